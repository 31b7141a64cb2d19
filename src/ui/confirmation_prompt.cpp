/*
 * Asks for a secret in a masked box and tests the answer. The overload taking a code wraps it in a
 * matcher and passes it to the other, so both go through askPassword().
 */
#include "ui/confirmation_prompt.h"

#include "ui/kit_texts.h"
#include "ui/message_box.h"

#include <QInputDialog>
#include <QLineEdit>

namespace vartash::ui {

std::optional<QString> askPassword(QWidget *parent, const QString &caption, const QString &prompt) {
    QInputDialog dialog(parent);
    dialog.setObjectName(kPasswordPromptName);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(QString());
    if (execAboveEveryWindow(dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

bool confirmCode(QWidget *parent, const std::function<bool(const QString &)> &matches) {
    const std::optional<QString> answer = askPassword(parent, texts::kConfirmationCaption, texts::kConfirmationPrompt);
    // The order matters: a cancelled box has no answer to dereference, and calling an empty
    // std::function would throw.
    return answer && matches && matches(*answer);
}

bool confirmCode(QWidget *parent, const QString &expectedCode) {
    // An unset code must not let an empty answer through.
    return confirmCode(
        parent, [&expectedCode](const QString &typed) { return !expectedCode.isEmpty() && typed == expectedCode; });
}

} // namespace vartash::ui
