/*
 * Gives the definition editors one rights test, one re-read and one Enter step, working on the
 * caller's window context or cursor and keeping no state. The re-reading functions note the row's
 * ID before the refresh and look it up afterwards, since a position can mean another row once the
 * table is read again.
 */
#include "basedata/definitions/editor_steps.h"

#include "db/record_cursor.h"
#include "ui/notices.h"

#include <QPushButton>

namespace vartash::basedata::definitions {

namespace {

const QString kIdentity = QStringLiteral("ID");

ui::RightsOutcome insertRights(const ui::WindowContext &form) {
    return form.rights(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

} // namespace

bool insertRightsGranted(const ui::WindowContext &form) {
    return insertRights(form) == ui::RightsOutcome::Allowed;
}

bool insertRightsAllow(const ui::WindowContext &form, QWidget *parent) {
    const ui::RightsOutcome outcome = insertRights(form);
    if (outcome == ui::RightsOutcome::RefusedNotice) ui::showAccessRestricted(form.registry, parent);
    return outcome == ui::RightsOutcome::Allowed;
}

bool reloadKeepingRow(db::RecordCursor &cursor) {
    const QVariant keep = cursor.identity();
    if (!cursor.refresh()) return false;
    // A row that has vanished meanwhile is no failure: the result tells whether the re-read
    // worked.
    if (!keep.isNull()) cursor.locate(kIdentity, keep);
    return true;
}

bool stepToNextRow(db::RecordCursor &cursor) {
    // A row still being inserted counts as past the last, so Enter there appends.
    const bool pastLast = cursor.state() == db::RecordCursor::State::Insert || cursor.atLast();
    if (pastLast ? !cursor.append() : !cursor.next()) return false;
    // Taken after the move, so it names the row stepped to, not the one left.
    const QVariant keep = cursor.state() == db::RecordCursor::State::Insert ? QVariant() : cursor.identity();
    if (!cursor.refresh()) return false;
    if (!keep.isNull()) return cursor.locate(kIdentity, keep);
    // A fresh row has no ID to return to, so the blank row is started again behind the rows just
    // read.
    cursor.last();
    return cursor.append();
}

QPushButton *plainButton(QWidget *parent, const QString &objectName, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

} // namespace vartash::basedata::definitions
