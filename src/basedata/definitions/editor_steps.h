// Steps the plan, project and company editors share: the rights test of their writes, re-reading the table on
// the same row, and the move to the next row after Enter on a grid's last column.
#pragma once

#include "ui/window_context.h"

#include <QString>

class QPushButton;
class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::basedata::definitions {

// The common rights test on `insert`; without a test nothing is allowed. Silently: no notice.
bool insertRightsGranted(const ui::WindowContext &form);
// The same, showing the access-restricted notice when refused.
bool insertRightsAllow(const ui::WindowContext &form, QWidget *parent);

// Re-reads the rows (others' saves appear) and stands on the same row again by its identity.
bool reloadKeepingRow(db::RecordCursor &cursor);

// Enter on the last column: stores the row and moves to the next one; the table is read again and the cursor
// returns to that row, and after the last row a new blank row starts.
bool stepToNextRow(db::RecordCursor &cursor);

// A push button that Enter in the window does not press.
QPushButton *plainButton(QWidget *parent, const QString &objectName, const QString &caption);

} // namespace vartash::basedata::definitions
