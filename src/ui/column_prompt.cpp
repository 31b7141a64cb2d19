/*
 * Runs a modal one-line prompt whose OK is vetted by a callback before the box may close. The
 * callback reads the typed text by its table and column, and leaves the accepted stored form in a
 * local that the prompt returns once the box is accepted.
 */
#include "ui/column_prompt.h"

#include "db/column_contents.h"
#include "ui/amount_edit.h"
#include "ui/message_box.h"

#include <QInputDialog>

#include <functional>

namespace vartash::ui {

namespace {

// An input box whose OK runs a check first: a refused text keeps the box open with the text as typed.
class CheckedTextBox : public QInputDialog {
public:
    CheckedTextBox(QWidget *parent, std::function<bool(const QString &)> check)
        : QInputDialog(parent), m_check(std::move(check)) {}

    void done(int result) override {
        // Returning without the base call leaves exec() running, so the box stays open. Cancel
        // skips the check.
        if (result == QDialog::Accepted && !m_check(textValue())) return;
        QInputDialog::done(result);
    }

private:
    std::function<bool(const QString &)> m_check;
};

} // namespace

std::optional<QString> askColumnValue(QWidget *parent, const QString &table, const QString &column,
                                      const QString &caption, const QString &prompt, const QString &objectName) {
    std::optional<QString> stored;
    CheckedTextBox box(parent, [&](const QString &typed) {
        stored.reset();
        // Blank or all-space text is accepted with nothing stored, so the caller gets nullopt, as
        // for a cancel.
        if (typed.trimmed().isEmpty()) return true;
        const db::TypedValue value = db::readTyped(table, column, typed);
        if (!value.ok()) {
            showInformation(&box, db::dateRefusalText(fieldTitleFromLabel(prompt), typed, value.check));
            return false;
        }
        if (!value.stored.isEmpty()) stored = value.stored;
        return true;
    });
    if (!objectName.isEmpty()) box.setObjectName(objectName);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    if (execAboveEveryWindow(box) != QDialog::Accepted) return std::nullopt;
    return stored;
}

} // namespace vartash::ui
