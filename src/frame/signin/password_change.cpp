/*
 * Leads the signed-in user either to the rights editor or through a change of his own password.
 * The own change asks for the current password, checks it against the stored one, asks for the new
 * one twice and only then writes it. Each step that fails or is cancelled ends the run with false,
 * before anything is stored.
 */
#include "frame/signin/password_change.h"

#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/user_store.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui/window_registry.h"

namespace vartash::frame {

bool runPasswordChange(QWidget *parent, Session &session) {
    auto openEditor = [&session, parent] {
        if (!session.windows) return;
        ui::OpenOptions options;
        options.modal = true;
        options.opener = parent;
        session.windows->open(RightsEditorWindow::kName, options);
    };
    const SessionBypasses &bypasses = session.user.bypasses;
    // Both bypasses are needed here; with only one, the user goes through the password prompt like
    // anyone else.
    if (bypasses.administrator && bypasses.masterPassword) {
        openEditor();
        return false;
    }
    const auto current = ui::askPassword(parent, texts::kCurrentPassword, texts::kPasswordPrompt);
    if (!current) return false;
    // Tested before the user's own password, so a text that is both opens the editor.
    if (!current->isEmpty() && session.settings->matchesSecret(db::Secret::UsersCode, *current)) {
        openEditor();
        return false;
    }
    const QSqlDatabase db = session.perYear();
    const QString userName = session.user.rights.userName;
    const auto user = users::findByName(db, userName);
    QString error;
    // The error is filled only when the check itself could not be made; a password that merely
    // differs ends without a message.
    if (!session.user.signedIn || !user || !users::passwordMatches(user->storedPassword, *current, &error)) {
        if (!error.isEmpty()) ui::showWarning(parent, texts::kPasswordNotChecked + QStringLiteral(": ") + error);
        return false;
    }
    const auto fresh = ui::askPassword(parent, texts::kNewPassword, texts::kNewPasswordPrompt);
    // A cancelled box ends silently, while an accepted but empty one is told that the password is
    // rejected.
    if (!fresh || fresh->isEmpty()) {
        if (fresh) ui::showWarning(parent, texts::kPasswordRejected);
        return false;
    }
    if (!confirmNewPassword(parent, *fresh)) return false;
    if (!users::setPassword(db, userName, *fresh, &error)) {
        ui::showWarning(parent, error);
        return false;
    }
    ui::showInformation(parent, texts::kPasswordChanged);
    return true;
}

bool confirmNewPassword(QWidget *parent, const QString &fresh) {
    const auto again = ui::askPassword(parent, texts::kNewPasswordAgain, texts::kNewPasswordAgainPrompt);
    if (!again) return false;
    if (*again != fresh) {
        ui::showWarning(parent, texts::kPasswordsDiffer);
        return false;
    }
    return true;
}

} // namespace vartash::frame
