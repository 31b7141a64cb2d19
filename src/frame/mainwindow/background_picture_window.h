// The background picture window TForm60: the user picks a numbered picture of the shared folder or any picture
// file; the main window shows it at once and the user's row keeps it for the next sign-in.
#pragma once

#include "ui/command_window.h"

#include <functional>

class QCheckBox;
class QPlainTextEdit;

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::frame {

struct Session;

// What the picture window asks of the window that shows the background picture (the main window).
class BackgroundPictureHost {
public:
    virtual ~BackgroundPictureHost() = default;
    virtual bool showBackgroundPicture(const QString &fileName) = 0;
    virtual bool backgroundStretch() const = 0;
    virtual void setBackgroundStretch(bool stretch) = 0;
};

class BackgroundPictureWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    // Picture numbers and their buttons; picture 21 has none.
    struct PictureButton {
        int number;
        const char *buttonName;
    };
    static const PictureButton kPictureButtons[35];

    BackgroundPictureWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent = nullptr);

    // Replaces the picture open dialog (tests); returns the chosen path, empty when cancelled.
    void setFileChooser(std::function<QString(QWidget *)> chooser) { m_chooseFile = std::move(chooser); }

    // A numbered picture: shown on the main window and stored; false when the file cannot be read or stored.
    bool choosePicture(int number);
    // "عكس جديد ...": any picture file; a cancelled dialog changes nothing.
    bool chooseAnyPicture();

protected:
    void showEvent(QShowEvent *event) override;

private:
    BackgroundPictureHost *host() const;
    bool applyPicture(const QString &fileName);

    Session &m_session;
    ui::WindowRegistry &m_registry;
    QPlainTextEdit *m_prefix; // Memo1
    QCheckBox *m_stretch;     // CheckBox1
    std::function<QString(QWidget *)> m_chooseFile;
};

} // namespace vartash::frame
