// The seventeen pick lists of the base data, and the two that the inquiry-letter register uses, as data.
#pragma once

#include "ui/pick_list_definition.h"

#include <QList>
#include <QString>

namespace vartash::basedata {

// Every pick list, in a stable order.
const QList<ui::PickListDefinition> &pickListDefinitions();
// The list of a window name; nullptr for none.
const ui::PickListDefinition *findPickList(const QString &name);

} // namespace vartash::basedata
