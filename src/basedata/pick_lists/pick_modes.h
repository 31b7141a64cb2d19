// The modes in which windows ask the pick lists, "<list>.<token>": for each, the window served and what the
// choice fills there, in the order in which each list has always tested them.
#pragma once

#include "ui/pick_mode.h"

#include <QList>
#include <QString>

namespace vartash::basedata {

// The steps a caller builds itself and a mode only names.
namespace pick_actions {
// Stores the payment-tracking row that the contract pick filled, through the window's save path.
inline const QString kSaveRow = QStringLiteral("saveRow");
} // namespace pick_actions

// Every mode of every list.
const QList<ui::PickMode> &pickModes();
// The modes of one list, in its order.
QList<ui::PickMode> pickModesOf(const QString &list);

// Per list, in the order of the lists (defined with the lists they belong to).
QList<ui::PickMode> smallListModes();
QList<ui::PickMode> planSourceProjectModes();

} // namespace vartash::basedata
