/*
 * Adds up the notifications of one plan, source and project and keeps the totals in the row with
 * the highest ID. The key becomes a filter, one walk over the matching rows gathers exact sums,
 * and these are narrowed to 64-bit figures or refused with a text. Reading and writing share that
 * walk, so both report the same sums. Writing then holds the chapter sums to the column's digits
 * and updates the last row, relying on the caller's transaction to keep the totals in step with
 * the changed rows.
 */
#include "notifications/register/notification_register.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vartash::notifications {

using db::Condition;

// The register window filters its grid with this same condition, so the totals cover the rows it
// lists.
db::Condition selectionFilter(const SelectionKey &key) {
    return Condition::equals(QStringLiteral("tarh"), key.plan) &&
           Condition::equals(QStringLiteral("manb"), key.source) &&
           Condition::equals(QStringLiteral("proje"), key.project);
}

// The order is relied on by position: index i here must be the same chapter in receivedColumns(),
// in the captions, in the suffixes of the total columns and in the window's total boxes.
const std::array<QString, 3> &creditColumns() {
    static const std::array<QString, 3> columns{QStringLiteral("atbar_fasl_aval"), QStringLiteral("atbar_fasl_dovom"),
                                                QStringLiteral("atbar_fasl_haftom")};
    return columns;
}

const std::array<QString, 3> &receivedColumns() {
    static const std::array<QString, 3> columns{QStringLiteral("daryafti_fasl_aval"),
                                                QStringLiteral("daryafti_fasl_dovom"),
                                                QStringLiteral("daryafti_fasl_haftom")};
    return columns;
}

namespace {

struct Walk {
    SelectionTotals totals;
    // Stays null when no row matched, which is how the writer recognises an empty selection.
    QVariant lastId;
};

// Where a selection's figures come from, as a refusal names it.
QString selectionText(const SelectionKey &key) {
    return QStringLiteral("ابلاغ طرح %1، منبع %2، پروژه %3").arg(key.plan, key.source, key.project);
}

// The caption of a chapter's column total ("جمع اعتبار ابلاغي فصل اول").
QString chapterTotalCaption(bool credit, int chapter) {
    // Indexed by position and not by chapter number: index 2 is chapter seven.
    static const QStringList chapters{QStringLiteral("اول"), QStringLiteral("دوم"), QStringLiteral("هفتم")};
    return QStringLiteral("جمع %1 فصل %2")
        .arg(credit ? QStringLiteral("اعتبار ابلاغي") : QStringLiteral("دريافتي"), chapters.at(chapter));
}

// The sum held to `digits` (64 bits when none); past it nullopt with *error naming the figure and the selection.
std::optional<qint64> held(const AmountSum &sum, const QString &figure, const SelectionKey &key, QString *error,
                           std::optional<int> digits = std::nullopt) {
    // The 64-bit test comes first, and the digit test applies only when a limit is given: with a
    // limit of 3 digits, 1000 fits 64 bits but is still refused.
    if (sum.fits() && (!digits || sum.fitsColumn(*digits))) return sum.value();
    if (error) *error = amountOutOfRangeText(figure, selectionText(key), sum, digits.value_or(kAmountColumnDigits));
    return std::nullopt;
}

// Walks the selection, adding every column exactly; a total past 64 bits is refused, naming it.
std::optional<Walk> walkSelection(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    // The reads below go by position: 0 is the ID, 1 and 2 the stored row totals, 3 to 5 the
    // credit chapters and 6 to 8 the received ones. Adding or moving a column here means changing
    // those offsets too.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("jam_atbar"), QStringLiteral("jam_daryafti")};
    for (const QString &c : creditColumns()) columns << c;
    for (const QString &c : receivedColumns()) columns << c;
    const db::Select select{.table = kNotificationTable,
                            .columns = columns,
                            .where = selectionFilter(key),
                            .orderBy = {QStringLiteral("ID")},
                            .limit = 0};
    QSqlQuery query(db);
    if (!select.exec(db, query, error)) return std::nullopt;
    Walk walk;
    AmountSum creditRows, receivedRows;
    std::array<AmountSum, 3> credit, received;
    while (query.next()) {
        const QSqlRecord r = query.record();
        // Overwritten on each row, so the ID order of the query leaves the highest ID here.
        walk.lastId = r.value(0);
        creditRows.add(amountFromVariant(r.value(1)));
        receivedRows.add(amountFromVariant(r.value(2)));
        for (int i = 0; i < 3; ++i) {
            credit[size_t(i)].add(amountFromVariant(r.value(3 + i)));
            received[size_t(i)].add(amountFromVariant(r.value(6 + i)));
        }
    }
    // Narrows one sum into its field of the totals. No digit limit is passed, so a total wider
    // than the amount column still passes the walk as long as it fits 64 bits.
    const auto take = [&](const AmountSum &sum, const QString &figure, qint64 &into) {
        const std::optional<qint64> value = held(sum, figure, key, error);
        if (value) into = *value;
        return value.has_value();
    };
    for (size_t i = 0; i < 3; ++i)
        if (!take(credit[i], chapterTotalCaption(true, int(i)), walk.totals.credit[i]) ||
            !take(received[i], chapterTotalCaption(false, int(i)), walk.totals.received[i]))
            return std::nullopt;
    // These add the row totals as stored, not the chapters again, so they can differ from the
    // chapter sums if a stored row total does.
    if (!take(creditRows, QStringLiteral("جمع اعتبار ابلاغي رديف ها"), walk.totals.creditRows) ||
        !take(receivedRows, QStringLiteral("جمع دريافتي رديف ها"), walk.totals.receivedRows))
        return std::nullopt;
    return walk;
}

} // namespace

// An empty selection gives zeros, not nullopt; nullopt means the query failed or a sum was
// refused.
std::optional<SelectionTotals> readSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    const auto walk = walkSelection(db, key, error);
    if (!walk) return std::nullopt;
    return walk->totals;
}

std::optional<SelectionTotals> writeSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    const auto walk = walkSelection(db, key, error);
    if (!walk) return std::nullopt;
    // With no row left there is nowhere to keep totals. This counts as success, so deleting a
    // selection's only row can still be committed.
    if (walk->lastId.isNull()) return walk->totals;
    const SelectionTotals &t = walk->totals;
    // Written as numbers, as the amount columns hold them; each held to the column's digits before anything is
    // written (the caller's transaction then leaves the selection as it was).
    QList<QPair<QString, QVariant>> values;
    for (const bool credit : {true, false}) {
        const std::array<qint64, 3> &chapters = credit ? t.credit : t.received;
        const QString prefix = credit ? QStringLiteral("jam_atbar_") : QStringLiteral("jam_daryafti_");
        const QStringList suffixes{QStringLiteral("fasl_aval"), QStringLiteral("fasl_dovom"),
                                   QStringLiteral("fasl_haftom")};
        // The grand total is built from the chapters, not from creditRows or receivedRows:
        // chapters of 100, 20 and 3 store 123.
        AmountSum all;
        for (int i = 0; i < 3; ++i) {
            const auto value =
                held(AmountSum(chapters[size_t(i)]), chapterTotalCaption(credit, i), key, error, kAmountColumnDigits);
            if (!value) return std::nullopt;
            values.append({prefix + suffixes.at(i), *value});
            all.add(*value);
        }
        // Tested on its own, since chapters that each fit can add up past the limit: in two
        // digits, 60 and 50 fit but 110 does not.
        const auto total = held(all, credit ? QStringLiteral("جمع كل اعتبار ابلاغي") : QStringLiteral("جمع كل دريافتي"),
                                key, error, kAmountColumnDigits);
        if (!total) return std::nullopt;
        values.append({prefix + QStringLiteral("kol"), *total});
    }
    // Only a negative result counts as failure. The row is picked by the ID just walked, so after
    // the last row is deleted the totals go to the one that has become last.
    if (db::updateWhere(db, kNotificationTable, values, Condition::equals(QStringLiteral("ID"), walk->lastId), error) <
        0)
        return std::nullopt;
    return walk->totals;
}

} // namespace vartash::notifications
