// The rights editor TForm18: users, their rights, department and reduced menu typed into the kit's grid form over
// `user_pas`; sets a new password but never shows one.
#pragma once

#include "frame/startup/session.h"
#include "ui/grid_form.h"
#include "ui/window_catalogue.h"

#include <optional>

class QCheckBox;
class QPushButton;

namespace vartash::frame {

class RightsEditorWindow : public ui::GridForm {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::RightsEditor);

    explicit RightsEditorWindow(Session &session, QWidget *parent = nullptr);

    // The row the grid stands on (the new row being typed included); -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);

    // The commands of the buttons, callable as the buttons call them.
    void newUser();
    void deleteUser();
    void saveUser();
    void exitEditor();
    void setNewPassword();

    // The editor is guarded by its own passwords, asked before it opens; an opener's read-only flags and the
    // guest's do not apply to it.
    void applyOpenOptions(const ui::OpenOptions &options) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool validate() override;
    bool checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) override;
    bool writeExtraRows(const QSqlDatabase &db, QString *error) override;
    void afterSave() override;

private:
    // Saves the row being typed; a row the table did not take returns to what the table holds.
    bool store();
    void toggle(const QString &column);
    void updateButtons();
    // The confirmation code, then the new password; nullopt when either prompt was cancelled or the code was wrong.
    std::optional<QString> askNewPassword();

    Session &m_session;
    QCheckBox *m_reducedMenu;
    QPushButton *m_toggleInsert;
    QPushButton *m_toggleRead;
    QPushButton *m_toggleDelete;
    QPushButton *m_toggleAll;
    // The password a new user is written with, held only while his row is saved.
    QString m_newUserPassword;
};

} // namespace vartash::frame
