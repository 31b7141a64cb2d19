#include "ui/confirmation_prompt.h"

#include "ui/kit_texts.h"

#include <QInputDialog>
#include <QLineEdit>

namespace vartash::ui {

std::optional<QString> askPassword(QWidget *parent, const QString &caption, const QString &prompt)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(kPasswordPromptName);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(QString());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool confirmCode(QWidget *parent, const QString &expectedCode)
{
    const std::optional<QString> answer = askPassword(parent, texts::kConfirmationCaption, texts::kConfirmationPrompt);
    // An unset code must not let an empty answer through.
    return answer && !expectedCode.isEmpty() && *answer == expectedCode;
}

} // namespace vartash::ui
