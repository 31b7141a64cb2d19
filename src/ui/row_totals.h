// Figures a row stores beside the amounts they are worked out from: a total of its amounts, or another combination of
// them (a net: one amount less the others, a percentage of one in another). Every window that works a figure out of
// the boxes or cells of its row declares it so, once, to its record form or grid form, which works it out again from
// the row whenever one of its parts changes (a key typed, a computation, a pick) and as the row is written: what a row
// stores as a figure always equals what its stored parts make, and what its box shows is what the row will store. A
// part holds what its box took after the box's check (a refused box gives its row back what it held), so a refused
// text counts nowhere. A figure the user may type is never declared: it stays as typed.
#pragma once

#include "common/money_arithmetic.h"
#include "common/row_formula.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace vartash::db {
class RecordCursor;
}

namespace vartash::ui {

struct RowTotal : RowFormula {
    QString title = {}; // the figure's name in the refusal of a figure too wide; default: the caller's title
    // A box that shows the figure without being bound to its column; a bound box of the column shows it anyway.
    QWidget *display = nullptr;
    QString format = QStringLiteral("#,");
};

// The figure the row's parts make as it stands.
std::optional<WideAmount> rowTotalValue(const db::RecordCursor &row, const RowTotal &total);
// Whether `column` is a part of one of the figures.
bool isRowTotalPart(const QList<RowTotal> &totals, const QString &column);

// Works the figures out in their order (a later one may read an earlier one) and writes each one that differs into
// the row. The first figure its column cannot hold is left out of the row and returned; nullptr when all fit.
const RowTotal *writeRowTotals(db::RecordCursor &row, const QList<RowTotal> &totals, WideAmount *tooWide = nullptr);

} // namespace vartash::ui
