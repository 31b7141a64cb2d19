// The organisation record editor TForm23: officials' names, fiscal year, SMS settings and the logo of `masolin`,
// built on the kit's record form.
#pragma once

#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace vartash::frame {

// The fiscal year as stored from what was typed: exactly two digits, Persian and Arabic-Indic ones written as ASCII
// (the digits of every stored date); nullopt for anything else.
std::optional<QString> fiscalYearToStore(const QString &typed);

class OrganisationRecordWindow : public ui::RecordForm {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::OrganisationRecord);

    explicit OrganisationRecordWindow(ui::WindowContext context, QWidget *parent = nullptr);

    bool isEditing() const { return mode() == Mode::Edit; }
    // The logo file chooser; replaceable so that tests need no file dialog. Returns "" when cancelled.
    void setLogoChooser(std::function<QString(QWidget *)> chooser) { m_chooseLogo = std::move(chooser); }
    // The logo as stored or as loaded but not yet saved.
    QByteArray logo() const { return m_logo; }

protected:
    void showEvent(QShowEvent *event) override;
    void afterOpen() override;
    void beforePost() override;

private:
    void chooseLogo();
    void showLogo();
    void showSettingsFields();
    void hideSettingsFields();

    db::RecordCursor *m_cursor;
    QLineEdit *m_spare; // DBEdit12: bound to nothing
    QLabel *m_picture;
    QByteArray m_logo;
    bool m_logoChosen = false;
    std::function<QString(QWidget *)> m_chooseLogo;
};

} // namespace vartash::frame
