// The organisation record editor TForm23: officials' names, fiscal year, SMS settings and the logo of `masolin`.
#pragma once

#include "frame/session.h"

#include <QDialog>
#include <QHash>
#include <QSqlDatabase>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vartash::frame {

class OrganisationRecordWindow : public QDialog {
    Q_OBJECT
public:
    explicit OrganisationRecordWindow(Session &session, QWidget *parent = nullptr);

    bool isEditing() const { return m_editing; }
    // The logo file chooser; replaceable so that tests need no file dialog. Returns "" when cancelled.
    void setLogoChooser(std::function<QString(QWidget *)> chooser) { m_chooseLogo = std::move(chooser); }
    // The logo as stored or as loaded but not yet saved.
    QByteArray logo() const { return m_logo; }

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void load();
    void setEditing(bool editing);
    void edit();
    void save();
    void cancel();
    void chooseLogo();
    void showLogo();
    void showSettingsFields();
    QSqlDatabase database() const;

    Session &m_session;
    QHash<QString, QLineEdit *> m_fields;  // column -> edit
    QCheckBox *m_sendSms;
    QLineEdit *m_spare;                    // DBEdit12: bound to nothing
    QLabel *m_picture;
    QPushButton *m_edit;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QPushButton *m_logoButton;
    qint64 m_id = 0;
    bool m_loaded = false;
    bool m_editing = false;
    QByteArray m_logo;
    std::function<QString(QWidget *)> m_chooseLogo;
};

} // namespace vartash::frame
