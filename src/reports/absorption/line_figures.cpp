/*
 * Computes, checks and writes back the figures of the absorption reports. Paid and credit figures
 * both come from computeAbsorption, which groups rows by the requested key columns; the functions
 * here shape the request and turn the result into hashes by key. Before a write,
 * figuresPastColumns finds the amounts too wide for their columns, and writeFigures hands the rows
 * on as updates by ID. PrintedSums watches the totals of a print for the 64-bit range, and
 * holdsValue and holdsAmount tell whether a stored field already has a given value.
 */
#include "reports/absorption/line_figures.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "db/schema.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports {

namespace {

// Keys with a null part match no master row, whose keys are texts.
std::optional<FigureKey> textKey(const absorption::Key &key) {
    if (key.nullMask() != 0) return std::nullopt;
    return key.texts();
}

// Whether the computation may go on: it succeeded, or its only fault is keys past the 64-bit range and the caller
// takes them.
bool goesOn(const absorption::AbsorptionResult &result, QString *error, QList<absorption::Key> *overflowed) {
    if (result.ok()) return true;
    // Passing a list is how the caller accepts overflowed keys. They are appended to what the list
    // holds and the error text is left alone, so such a caller must look at the list even when it
    // gets a result.
    if (overflowed && !result.overflowedKeys().isEmpty()) {
        *overflowed << result.overflowedKeys();
        return true;
    }
    if (error) *error = result.error();
    return false;
}

} // namespace

// Gives nullopt when the computation fails and an empty hash when no key has figures; callers must
// tell the two apart. Keys with a null part are left out.
std::optional<QHash<FigureKey, PaidAmounts>> paidByKey(const QSqlDatabase &db, const LineRequest &request,
                                                       QString *error, QList<absorption::Key> *overflowed) {
    absorption::AbsorptionRequest engine;
    engine.keyColumns = request.keyColumns;
    engine.lines = request.selection;
    // The only measure asked for, so its figures are read back at place 0 in the loop below.
    engine.measures = {absorption::Measure::paid(request.variants)};
    engine.lineIdentities = false; // only the paid figures are handed on
    // Without the flag, from and to are not looked at and the request carries no date limit.
    if (request.dateWindow) engine.dateWindow = absorption::DateWindow{request.from, request.to};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, engine);
    if (!goesOn(result, error, overflowed)) return std::nullopt;
    QHash<FigureKey, PaidAmounts> paid;
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it)
        if (const auto key = textKey(it.key())) paid.insert(*key, it.value().measures.value(0).paid());
    return paid;
}

std::optional<QHash<absorption::Key, QVector<qint64>>> creditByKeyWithNulls(const QSqlDatabase &db,
                                                                            const CreditRequest &request,
                                                                            QString *error,
                                                                            QList<absorption::Key> *overflowed) {
    // For a credit key of two columns the line key becomes manb, manb: it is there for its length
    // alone.
    absorption::AbsorptionRequest engine;
    // Only the credit rows are asked for: the line key has as many parts as the credit key, and no line counts.
    for (qsizetype i = 0; i < request.keyColumns.size(); ++i) engine.keyColumns << QStringLiteral("manb");
    engine.lines = db::Condition::in(QStringLiteral("ID"), {});
    engine.credit =
        absorption::CreditRequest{request.table, request.keyColumns, request.selection, request.amountColumns};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, engine);
    if (!goesOn(result, error, overflowed)) return std::nullopt;
    QHash<absorption::Key, QVector<qint64>> credit;
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it)
        credit.insert(it.key(), QVector<qint64>(it.value().credit.begin(), it.value().credit.end()));
    return credit;
}

// Runs creditByKeyWithNulls and drops the keys with a null part. A caller that has to account for
// those rows must use the other function.
std::optional<QHash<FigureKey, QVector<qint64>>> creditByKey(const QSqlDatabase &db, const CreditRequest &request,
                                                             QString *error, QList<absorption::Key> *overflowed) {
    const auto withNulls = creditByKeyWithNulls(db, request, error, overflowed);
    if (!withNulls) return std::nullopt;
    QHash<FigureKey, QVector<qint64>> credit;
    for (auto it = withNulls->cbegin(); it != withNulls->cend(); ++it)
        if (const auto key = textKey(it.key())) credit.insert(*key, it.value());
    return credit;
}

// The ID in the ordering settles the place of sources that share a Cod, so the list comes out in
// the same order each time. A null Cod becomes a null text instead of going through the amount
// conversion.
std::optional<QVector<SourceRow>> readSources(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, Cod, Manb FROM Manb ORDER BY Cod, ID"))) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QVector<SourceRow> sources;
    while (query.next())
        sources.append({query.value(0).toLongLong(),
                        query.value(1).isNull() ? QString() : plainAmount(amountFromVariant(query.value(1))),
                        query.value(2).toString()});
    return sources;
}

// Checks the amounts against the column widths the schema declares, without touching the database.
// A non-empty order lists the row indexes to check, and rows it leaves out are not checked; an
// empty one means all rows as given. Keys come back in the order they are first refused. A table
// the schema does not know gives an empty list.
QList<RefusedKey> figuresPastColumns(const QString &table, const QList<FigureWrite> &rows,
                                     const QHash<QString, QString> &captions,
                                     const std::function<RefusedKey(qsizetype)> &keyOf, const QList<qsizetype> &order) {
    QList<RefusedKey> refused;
    QHash<QString, qsizetype> placeOf;
    const db::Table *t = db::findTable(table);
    if (!t) return refused;
    const auto check = [&](qsizetype i) {
        RefusedKey key;
        for (const auto &[column, value] : rows[i].values) {
            const db::Column *c = t->column(column);
            // Only decimal columns have a width to pass, and a null has no digits to count.
            if (!c || c->type != db::ColumnType::Decimal || value.isNull()) continue;
            const std::optional<qint64> amount = tryParseAmount(value.toString());
            if (amount && !fitsAmountColumn(*amount, c->width))
                key.figures << figureAt(captions.value(column, column), *amount);
        }
        // Rows whose figures all fit leave here, so keyOf is called for refused rows only.
        if (key.figures.isEmpty()) return;
        // Only the parts are taken over, as assigning the whole key would lose the figures
        // gathered above.
        key.parts = keyOf(i).parts;
        // Rows of one key (the county rows of a group) are named once; found by name, as thousands may be refused.
        const QString named = key.named();
        // A later row of the same key adds just the figures not yet listed: if the first row gave
        // A and the second gives A and B, the one entry ends with A, B.
        if (const auto at = placeOf.constFind(named); at != placeOf.cend()) {
            for (const QString &figure : std::as_const(key.figures))
                if (!refused[*at].figures.contains(figure)) refused[*at].figures << figure;
            return;
        }
        // The size before the append is the index the new entry will get, so this must precede it.
        // An index is kept, not a pointer, because the list may move its entries as it grows.
        placeOf.insert(named, refused.size());
        refused << key;
    };
    if (order.isEmpty())
        for (qsizetype i = 0; i < rows.size(); ++i) check(i);
    else
        for (qsizetype i : order) check(i);
    return refused;
}

const QHash<QString, QString> &absorptionColumnCaptions() {
    static const QHash<QString, QString> captions = {{QStringLiteral("atbar"), QStringLiteral("اعتبار")},
                                                     {QStringLiteral("takhsis"), QStringLiteral("تخصيص")},
                                                     {QStringLiteral("daryafti"), QStringLiteral("دريافتي")},
                                                     {QStringLiteral("t_p"), QStringLiteral("تنخواه گردان")},
                                                     {QStringLiteral("p_p"), QStringLiteral("پيش پرداخت")},
                                                     {QStringLiteral("a_h"), QStringLiteral("علي الحساب")},
                                                     {QStringLiteral("h_g"), QStringLiteral("هزينه قطعي")},
                                                     {QStringLiteral("jam_pardakht"), QStringLiteral("جمع پرداختي")}};
    return captions;
}

// The order of this row is that of printedSumCaptions: sum i is named by caption i, so a change in
// one must be made in the other. The total paid is taken from each row's parts and summed as a
// figure of its own.
void PrintedSums::add(qint64 credit, qint64 allocation, qint64 received, const PaidAmounts &paid) {
    const std::array<qint64, 8> row = {credit,   allocation, received, paid.t_p,
                                       paid.p_p, paid.a_h,   paid.h_g, paid.jam_pardakht()};
    for (size_t i = 0; i < row.size(); ++i) m_sums[i].add(row[i]);
}

const std::array<QString, 8> &printedSumCaptions() {
    static const std::array<QString, 8> captions = {QStringLiteral("اعتبار"),     QStringLiteral("تخصيص"),
                                                    QStringLiteral("دريافتي"),    QStringLiteral("تنخواه گردان"),
                                                    QStringLiteral("پيش پرداخت"), QStringLiteral("علي الحساب"),
                                                    QStringLiteral("هزينه قطعي"), QStringLiteral("جمع پرداختي")};
    return captions;
}

// Names each sum that left the 64-bit range, with its wide value; an empty list means the totals
// can be printed.
QStringList PrintedSums::pastRange() const {
    const std::array<QString, 8> &captions = printedSumCaptions();
    QStringList past;
    for (size_t i = 0; i < m_sums.size(); ++i)
        if (!m_sums[i].fits()) past << figureAt(captions[i], m_sums[i].wide());
    // The remainder can leave the range while both its sums fit: 9e18 received against -9e18 paid
    // gives 1.8e19, past the limit of about 9.22e18. It is checked only when the sums themselves
    // fit.
    if (past.isEmpty() && !fitsIn64Bits(at(Received) - at(TotalPaid)))
        past << figureAt(QStringLiteral("مانده از دريافتي"), at(Received) - at(TotalPaid));
    return past;
}

// All rows go to writeBack in one call, each matched by its ID. The error text is set only on
// failure.
bool writeFigures(const QSqlDatabase &db, const QString &table, const QList<FigureWrite> &rows, QString *error) {
    QList<absorption::WriteBackRow> writes;
    writes.reserve(rows.size());
    for (const FigureWrite &row : rows)
        writes.append({db::Condition::equals(QStringLiteral("ID"), row.id), row.values});
    const absorption::WriteBackResult result = absorption::writeBack(db, table, writes);
    if (!result.ok() && error) *error = result.error;
    return result.ok();
}

// Compares by text, and a null matches only a null. A QVariant holding a null QString does not
// itself count as null in Qt 6, so that case is tested apart; an empty but non-null text is a
// value.
bool holdsValue(const QVariant &stored, const QVariant &given) {
    const bool givenNull = given.isNull() || (given.typeId() == QMetaType::QString && given.toString().isNull());
    if (givenNull || stored.isNull()) return givenNull && stored.isNull();
    if (stored.typeId() == QMetaType::QString) return stored.toString() == given.toString();
    // A whole number matches only its plain digits: stored 1200 equals "1200" but not "01200" or
    // "1200.0". A stored value of any other type, such as a double, never matches a non-null one.
    const bool whole = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int;
    return whole && QString::number(stored.toLongLong()) == given.toString();
}

// Whole numbers are compared directly, without making texts. A stored text must be exactly the
// digits of the given amount, and a stored null never matches, since an amount is never null.
bool holdsAmount(const QVariant &stored, qint64 given) {
    if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
        return stored.toLongLong() == given;
    return holdsValue(stored, QString::number(given));
}

} // namespace vartash::reports
