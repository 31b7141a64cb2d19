// The main window TForm1: the frame of the whole system, built from the navigation table.
#pragma once

#include "frame/mainwindow/background_picture_window.h"
#include "frame/messages/messages.h"
#include "frame/mainwindow/navigation.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vartash {
class Clock;
}

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::frame {

struct Session;
class CategoryPanel;

class MainWindow : public QMainWindow, public BackgroundPictureHost {
    Q_OBJECT
public:
    static constexpr int kLastPicture = 36;
    static constexpr int kMessagePollMs = 15000;

    MainWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the program does when the user confirms exit (quits the application unless a test replaces it).
    void setProgramEnd(std::function<void()> end) { m_programEnd = std::move(end); }
    // The password change of the users entries, supplied by the rights module; without it those entries are disabled.
    void setPasswordChange(std::function<void(QWidget *)> change);
    // The clock of the status bar and the messages (tests fix it).
    void setClock(const Clock *clock);

    // Navigation as built from the table.
    QAction *navigationAction(const QString &entryId) const { return m_actions.value(entryId); }
    CategoryPanel *categoryPanel(const QString &objectName) const;
    QMenu *popUpMenu(const QString &entryId) const { return m_menus.value(entryId); }
    QMenu *windowMenu() const { return m_windowMenu; }
    // Re-reads which targets are registered: an entry comes alive once its window is registered.
    void refreshNavigation();

    // Status bar panels 1..5 as shown.
    QString statusPanelText(int panel) const;
    QString fiscalYearText() const;
    bool reducedMenu() const { return m_reducedMenu; }

    // Background picture (TForm1.Image1) and its stretch; the picture window writes them.
    bool showBackgroundPicture(const QString &fileName) override;
    QString backgroundPictureFile() const { return m_backgroundFile; }
    bool backgroundStretch() const override { return m_stretch; }
    void setBackgroundStretch(bool stretch) override;
    int pictureNumber() const { return m_pictureNumber; }
    // The prefix of the numbered pictures (the picture list file's text), as loaded at the first show.
    QString picturePrefix() const { return m_picturePrefix; }

    // Theme: store the user's choice and apply it at once.
    void chooseTheme(int number);
    int appliedTheme() const { return m_appliedTheme; }

    // The schema upgrade "&ایجاد فیلد" (administrator only); returns the text it reported.
    QString runSchemaUpgrade();

    // Messages picked up for the signed-in user during this run (also shown as they arrive).
    const QList<MessageRow> &receivedMessages() const { return m_received; }
    void checkMessages();

    // Triggers the entry as a click on it would.
    void triggerEntry(const QString &entryId);
    // The entries of the category panels drawn as chosen: each while a window or menu it opened (it or an entry of
    // its menu) is open, shown under other windows or not; in the order of the navigation.
    QStringList chosenPanelEntries() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildNavigation();
    QAction *actionFor(const NavigationEntry &entry);
    QMenu *menuFor(const NavigationEntry &entry);
    void runEntry(const NavigationEntry &entry);
    void openTarget(const NavigationEntry &entry);
    void showPopUp(const NavigationEntry &entry);
    bool entryTargetRegistered(const NavigationEntry &entry) const;
    void showChosen(const NavigationEntry &entry, QWidget *opened);
    // Forgets the windows and menus no longer open and draws the entries anew.
    void refreshChosen();

    void runShowSequence();
    void loadPicturePrefix();
    void showUserPicture();
    void applyStoredTheme();
    void readOrganisationRecord();
    void updateStatusBar();
    void updateClock();
    void applyReducedMenu();
    void placeLayout();
    void stepPicture(int delta);
    void updatePictureButtons();
    void renderBackground();

    void askExit();
    void signInAnew();
    void standBy();
    void presentMessage(const MessageRow &row);

    Session &m_session;
    ui::WindowRegistry &m_registry;
    const Clock *m_clock;
    std::function<void()> m_programEnd;
    std::function<void(QWidget *)> m_passwordChange;

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<CategoryPanel *> m_panels;
    QMenu *m_windowMenu = nullptr;
    QMenu *m_themeMenu = nullptr;
    QMenu *m_topBandMenu = nullptr;
    // The windows and menus opened from the side menu, each with the top-level entry that opened it last.
    struct ChosenOpen {
        QString entry;
        QPointer<QWidget> opened;
    };
    QList<ChosenOpen> m_chosenOpen;

    QLabel *m_logo = nullptr;                 // Img2
    QLabel *m_yearCaption = nullptr;          // Label7
    QLabel *m_year = nullptr;                 // Label1
    QLabel *m_bandPicture = nullptr;          // Image2
    QLabel *m_bandRight = nullptr;            // Image4
    QWidget *m_topBand = nullptr;             // Panel2
    QWidget *m_centre = nullptr;              // Panel1
    QLabel *m_background = nullptr;           // Image1
    QPushButton *m_nextPicture = nullptr;     // BitBtn1
    QPushButton *m_previousPicture = nullptr; // BitBtn2
    QProgressBar *m_gauge = nullptr;          // Gauge1
    QWidget *m_panelGroup = nullptr;          // CategoryPanelGroup1
    QLabel *m_statusPanels[5] = {};
    QTimer *m_clockTimer = nullptr; // Timer1
    QTimer *m_messageTimer = nullptr;

    QPixmap m_backgroundPixmap;
    QString m_backgroundFile;
    bool m_stretch = true;
    int m_pictureNumber = 0;
    QString m_picturePrefix;
    bool m_prefixLoaded = false;
    int m_appliedTheme = 0;
    bool m_reducedMenu = false;
    QString m_fiscalYear;
    QList<MessageRow> m_received;
    bool m_endingProgram = false;
};

} // namespace vartash::frame
