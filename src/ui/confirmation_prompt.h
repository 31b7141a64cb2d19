// Input boxes for codes and passwords: always with password echo, never remembering what was typed.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vartash::ui {

inline const QString kPasswordPromptName = QStringLiteral("PasswordPrompt");

// Asks for a secret with the given caption and prompt; nullopt when the box is cancelled.
std::optional<QString> askPassword(QWidget *parent, const QString &caption, const QString &prompt);

// The confirmation code asked before deletes, edit unlocks and guarded actions. True only when
// the answer equals `expectedCode` exactly; any other answer, an empty expected code or a
// cancelled box ends the action, and no message is shown.
bool confirmCode(QWidget *parent, const QString &expectedCode);
// The same with a matcher that knows the code; a missing matcher refuses every answer.
bool confirmCode(QWidget *parent, const std::function<bool(const QString &)> &matches);

} // namespace vartash::ui
