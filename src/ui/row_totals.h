// Figures a row stores beside the amounts they are worked out from: a total of its amounts, or another combination of
// them (a net: one amount less the others). Every window that adds up the boxes or cells of a row declares its figures
// so, to its record form or grid form, which works them out again from the row as it is written: what a row stores as
// a figure always equals what its stored parts make. A part holds what its box took after the box's check (a refused
// box gives its row back what it held), so a refused text counts nowhere.
#pragma once

#include "common/money_arithmetic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

struct RowTotal {
    QString column;    // the column that stores the figure
    QStringList parts; // the row's columns it is worked out from, read as whole rials (empty counts 0)
    // Default: the sum of the parts, in their order. Worked out in 128 bits; a figure the column cannot hold is not
    // put into it and the save is refused naming it.
    std::function<WideAmount(const QList<qint64> &)> combine = {};
    QString title = {}; // the figure's name in that refusal; default: the caller's title for the column
};

// The figure the row's parts make as it stands.
WideAmount rowTotalValue(const db::RecordCursor &row, const RowTotal &total);

// Works the figures out in their order (a later one may read an earlier one) and writes each one that differs into
// the row. The first figure its column cannot hold is left out of the row and returned; nullptr when all fit.
const RowTotal *writeRowTotals(db::RecordCursor &row, const QList<RowTotal> &totals, WideAmount *tooWide = nullptr);

} // namespace vartash::ui
