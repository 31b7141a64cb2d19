/*
 * Adds up what was paid under each expense code and sets it against the code's own amount, or
 * gives one total and the lines behind it. criteria and paidRequest translate the request into
 * conditions and measures for absorption::computeAbsorption, and totalPaid reduces the resulting
 * figures to one number. representative computes and checks everything before it writes, so a
 * total or remainder past 64 bits is refused while `jam` still holds its old values. Each public
 * method reports failure by returning nullopt.
 */
#include "reports/analysis/expense_codes_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/legacy_numbering.h"
#include "reports/analysis/analysis_tables.h"
#include "reports/analysis/analysis_texts.h"
#include "common/refusal_text.h"

#include <QSet>

#include <algorithm>

namespace vartash::reports::analysis {

using absorption::storedAmount;
using absorption::WriteBackRow;

namespace {

// An empty field adds no condition, so an empty request leaves the lines unrestricted. The dates
// are not part of this condition: paidRequest puts them into the date window, and detailLines,
// which uses only this condition, is therefore not narrowed by them.
db::Condition criteria(const ExpenseCodesRequest &request) {
    db::Condition c;
    if (!request.source.isEmpty()) c &= db::Condition::equals(QStringLiteral("manb"), request.source);
    if (!request.plan.isEmpty()) c &= db::Condition::equals(QStringLiteral("barname"), request.plan);
    if (!request.project.isEmpty()) c &= db::Condition::equals(QStringLiteral("proje"), request.project);
    if (!request.code.isEmpty()) c &= db::Condition::equals(QStringLiteral("cod_hazine"), request.code);
    return c;
}

// Shared by both totals so that they count payments by the same numbering rule; they differ in
// match, which is Text for representative and Number for detailTotal. The caller adds key columns
// if it wants the figures split.
absorption::AbsorptionRequest paidRequest(const ExpenseCodesRequest &request, LegacyMatch match) {
    absorption::AbsorptionRequest r;
    r.lines = criteria(request);
    absorption::Measure measure = absorption::Measure::codes(legacyNumberingRule(LegacyVariant::NewerTwos, match));
    measure.categoryCount = PaidCategoryCount;
    r.measures = {measure};
    r.lineIdentities = false; // the figures and the line count only
    // Without dates in force no window is set, rather than one with empty ends.
    if (request.dates.inForce()) r.dateWindow = absorption::DateWindow{request.dates.from, request.dates.to};
    return r;
}

// Every line counts in the categories; the total paid is their sum, in which 6, 10 and 14 cancel out.
qint64 totalPaid(const absorption::KeyFigures &f) {
    // Figures without a measure count as nothing paid; calling first() on an empty list is not
    // allowed.
    if (f.measures.isEmpty()) return 0;
    PaidAmounts paid = f.measures.first().paid();
    return paid.jam_pardakht();
}

// A code row as the print's line shows it: by its code, or by its title when it has no code.
QList<QPair<QString, QString>> codeRowName(const QString &code, const QString &title) {
    // The code wins even when there is also a title. A title of blanks only counts as missing, so
    // an empty code with the title "  " gives the untitled text.
    if (!code.isEmpty()) return {{texts::kExpenseCode, code}};
    if (!title.trimmed().isEmpty()) return {{texts::kExpenseKind, title}};
    return {{QString(), texts::kUntitledCodeRow}};
}

} // namespace

// Runs in a fixed order: compute the totals per code, read the code table, refuse overflowed
// totals, build the print rows and the updates side by side, refuse overflowed remainders, and
// only then write.
std::optional<report::ReportDataset> ExpenseCodesRules::representative(const QSqlDatabase &db,
                                                                       const ExpenseCodesRequest &request,
                                                                       const ReportProgress &progress, QString *error) {
    absorption::AbsorptionRequest r = paidRequest(request, LegacyMatch::Text);
    r.keyColumns = {QStringLiteral("cod_hazine")};
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, r);
    // An overflow does not return here, unlike other errors: the code table has to be read first,
    // so that the refusal can name the codes and follow their order.
    if (!computed.ok() && computed.overflowedKeys().isEmpty()) {
        if (error) *error = computed.error();
        return std::nullopt;
    }
    const auto &byKey = computed.byKey();
    // Tells "no line passed the criteria" from "this code has no lines". In the first case `jam`
    // is set to null for every code; in the second the code gets a stored zero.
    const bool anyLine = std::any_of(byKey.cbegin(), byKey.cend(), [](const auto &f) { return f.lineCount > 0; });
    const auto codes = readRows(db,
                                {QStringLiteral("cod_hazine"),
                                 {QStringLiteral("ID"), QStringLiteral("cod_hazine"), QStringLiteral("onvan_hazine"),
                                  QStringLiteral("mablagh")},
                                 {},
                                 {QStringLiteral("cod_hazine"), QStringLiteral("ID")}},
                                error);
    if (!codes) return std::nullopt;
    if (!computed.ok()) {
        // The codes whose paid total passed 64 bits, as the print lists them; a code of lines alone comes last.
        QList<RefusedKey> refused;
        // Keys found in the code table are remembered here, so that the second loop adds only
        // those that no row of the table carries.
        QSet<absorption::Key> named;
        for (const QVariantMap &code : *codes)
            if (const QVariant key = code.value(QStringLiteral("cod_hazine"));
                !key.isNull() && computed.overflowedKeys().contains(absorption::Key{key.toString()})) {
                addRefused(refused, {codeRowName(key.toString(), code.value(QStringLiteral("onvan_hazine")).toString()),
                                     {texts::kExpense}});
                named.insert(absorption::Key{key.toString()});
            }
        for (const absorption::Key &key : computed.overflowedKeys()) {
            if (named.contains(key)) continue;
            // The size is tested first because text(0) needs a key with at least one part.
            if (key.size() && !key.text(0).isEmpty())
                addRefused(refused, {{{texts::kExpenseCode, key.text(0)}}, {texts::kExpense}});
            else // lines of no code, which no line of the print shows
                addRefused(refused, {{}, {texts::kExpense}, texts::kLinesWithoutCode});
        }
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    TableWrite write{QStringLiteral("cod_hazine"), {}, {{QStringLiteral("jam"), QStringLiteral("هزينه")}}};
    QList<RefusedKey> pastRange; // remainders past 64 bits, in print order
    report::ReportDataset rows({QStringLiteral("cod_hazine"), QStringLiteral("onvan_hazine"), QStringLiteral("mablagh"),
                                QStringLiteral("jam"), QStringLiteral("mande")});
    qint64 done = 0;
    // Each code row gets an update, including rows that are not printed. After a remainder
    // overflows, the loop goes on so that the refusal can list all such codes, not just the first.
    for (const QVariantMap &code : *codes) {
        const QVariant key = code.value(QStringLiteral("cod_hazine"));
        // A null code would turn into an empty string and could pick up the total of lines without
        // a code, so it is given zero instead.
        const qint64 jam = anyLine && !key.isNull() ? totalPaid(computed.at(absorption::Key{key.toString()})) : 0;
        const QList<QPair<QString, QString>> named =
            codeRowName(key.toString(), code.value(QStringLiteral("onvan_hazine")).toString());
        // The update finds its row by ID, since a code may be null or appear in more than one row.
        write.rows.append(WriteBackRow{db::Condition::equals(QStringLiteral("ID"), code.value(QStringLiteral("ID"))),
                                       {{QStringLiteral("jam"), anyLine ? storedAmount(jam) : QVariant()}},
                                       named});
        const qint64 mablagh = amountFromVariant(code.value(QStringLiteral("mablagh")));
        // A code with neither an amount nor payments is left out of the print. With mablagh 0 and
        // jam 300 it stays in, and its remainder is -300.
        if (mablagh != 0 || jam != 0) {
            // The printed remainder; one past 64 bits stops the run before anything is written.
            const AmountSum mande = AmountSum(mablagh).subtract(jam);
            // A remainder that fits is added only while nothing has been refused, because after
            // the first refusal the rows will not be returned. For mablagh 1000 and jam 300 the
            // row carries 700.
            if (!mande.fits())
                pastRange << RefusedKey{named, {figureAt(QStringLiteral("مانده"), mande.wide())}};
            else if (pastRange.isEmpty())
                rows.addRow(
                    QVariantList{key, code.value(QStringLiteral("onvan_hazine")), mablagh, jam, *mande.value()});
        }
        if (progress) progress(++done, codes->size());
    }
    // This must stay ahead of writeTables, or a refused run would already have replaced the stored
    // totals.
    if (!pastRange.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, pastRange);
        return std::nullopt;
    }
    if (!writeTables(db, {write}, error)) return std::nullopt;
    return rows;
}

// Sets no key columns, so the result is read as one overall sum. An overflow is reported under the
// requested code; other failures pass on the computation's own text.
std::optional<qint64> ExpenseCodesRules::detailTotal(const QSqlDatabase &db, const ExpenseCodesRequest &request,
                                                     QString *error) {
    const absorption::AbsorptionResult computed =
        absorption::computeAbsorption(db, paidRequest(request, LegacyMatch::Number));
    if (!computed.ok()) {
        // The detail's one total, under the code it details.
        if (error)
            *error = computed.overflowedKeys().isEmpty()
                         ? computed.error()
                         : refusalText(RefusedBecause::Past64Bits,
                                       {{{{QStringLiteral("كد هزينه"), request.code}}, {QStringLiteral("جمع")}}});
        return std::nullopt;
    }
    return totalPaid(computed.sum());
}

std::optional<report::ReportDataset>
ExpenseCodesRules::detailLines(const QSqlDatabase &db, const ExpenseCodesRequest &request, QString *error) {
    const QStringList columns = {
        QStringLiteral("barname"),    QStringLiteral("proje"),       QStringLiteral("riz_fasl"),
        QStringLiteral("tarikh"),     QStringLiteral("havala"),      QStringLiteral("mablag"),
        QStringLiteral("cod"),        QStringLiteral("sarfasl"),     QStringLiteral("sharh_pardakht"),
        QStringLiteral("cod_hazine"), QStringLiteral("onvan_hazine")};
    // ID breaks ties, so lines of the same code come in a stable order; it is used for sorting
    // without being one of the printed columns.
    const auto lines = readRows(db,
                                {QStringLiteral("zir_form_sabt_hazina"),
                                 columns,
                                 criteria(request),
                                 {QStringLiteral("cod_hazine"), QStringLiteral("ID")}},
                                error);
    if (!lines) return std::nullopt;
    report::ReportDataset rows(columns);
    for (const QVariantMap &line : *lines) rows.addRow(line);
    return rows;
}

} // namespace vartash::reports::analysis
