// The chapter split of the chapter absorption reports: the paid figures of a key overall and once for each of the
// eight chapters that have a paid slot, taken from the absorption engine in the same pass.
#pragma once

#include "absorption/absorption.h"
#include "common/money_arithmetic.h"
#include "common/paid_amount_rule.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace vartash::reports::chapters {

// One of the ten chapter slots of a credit row, in chapter order.
struct ChapterSlot {
    QString chapter; // "10100" ...
    QString column;  // `fasl_aval` ...
    int counted;     // index among the eight counted chapters; -1 for 40100 and 50100, whose slot is always 0
};
const QList<ChapterSlot> &chapterSlots();
// The eight chapters a line is classified into a second time, in chapter order.
QStringList countedChapters();

struct ChapterFigures {
    PaidAmounts overall;                 // every line of the key, whatever its chapter
    std::array<qint64, 8> chapters = {}; // paid amount per counted chapter
    AmountSum chaptersTotal() const;     // the eight together, exactly: lines of other chapters are not in it
    qint64 slot(const ChapterSlot &slot) const { return slot.counted < 0 ? 0 : chapters[size_t(slot.counted)]; }
};

// The measures of a chapter split: the overall paid rule first, then one per counted chapter limited to the lines
// whose `riz_fasl` is that chapter exactly. `narrowed` chapters count 164 <= code < 166 instead of 164..166.
QList<absorption::Measure> chapterMeasures(PaidVariants variants, const QStringList &narrowed = {});
// The split of one key of a computation made with chapterMeasures().
ChapterFigures chapterFigures(const absorption::KeyFigures &figures);

// The ten slot columns with their values as stored (plain integer text).
QList<QPair<QString, QVariant>> slotValues(const ChapterFigures &figures);
// The four categories and a total paid, as stored.
QList<QPair<QString, QVariant>> paidValues(const PaidAmounts &paid, qint64 totalPaid);

} // namespace vartash::reports::chapters
