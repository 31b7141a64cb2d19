#include "ui/column_prompt.h"

#include "db/column_contents.h"
#include "ui/amount_edit.h"
#include "ui/message_box.h"

namespace vartash::ui {

std::optional<QString> askColumnValue(QWidget *parent, const QString &table, const QString &column,
                                      const QString &caption, const QString &prompt, const QString &objectName) {
    const std::optional<QString> typed = askText(parent, caption, prompt, {}, objectName);
    if (!typed || typed->trimmed().isEmpty()) return std::nullopt;
    const db::TypedValue value = db::readTyped(table, column, *typed);
    if (!value.ok()) {
        showInformation(parent, db::dateRefusalText(fieldTitleFromLabel(prompt), *typed, value.check));
        return std::nullopt;
    }
    if (value.stored.isEmpty()) return std::nullopt;
    return value.stored;
}

} // namespace vartash::ui
