/*
 * Turns the payment lines of one project or contract into a single row of amounts. `run` asks the
 * absorption calculation for sums by category, maps them to columns through
 * `yearlyAnalysisRows()`, adds the totals in wide integers and tests the figures against their
 * columns. Only when they fit does it write the row, and after the commit it looks up the company
 * and supervisor in the contracts database. The same row table drives the sums, the stored columns
 * and the captions used in a refusal, so these have to change together.
 */
#include "reports/analysis/yearly_analysis_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/yearly_analysis_rule.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "reports/analysis/analysis_tables.h"
#include "reports/analysis/analysis_texts.h"
#include "common/refusal_text.h"

namespace vartash::reports::analysis {

namespace {

// The analysed project as the print names it, and the contract when the analysis is by contract.
QList<QPair<QString, QString>> analysedKey(const YearlyAnalysisRequest &request) {
    QList<QPair<QString, QString>> key{{texts::kProjectNumber, request.project}};
    if (request.byContract) key.append({texts::kContractNumber, request.key});
    return key;
}

// The written figures as the print heads them (its row, then its column), in the print's order; the late-payment row,
// which only the screen shows, last.
QList<QPair<QString, QString>> printedFigures() {
    using namespace texts;
    // The first part is a key of `yearlyAnalysisRows()`, the second its caption. The two entries
    // with an empty key have no analysis row behind them and are recognised by caption in the loop
    // below. `run` tests for fit just the columns this list yields, so a new analysis row needs
    // its key here too.
    const QList<QPair<QString, QString>> rows = {{QStringLiteral("sorat"), kStatement},
                                                 {QStringLiteral("tadil"), kAdjustment},
                                                 {QStringLiteral("tafavot_m"), kMaterial},
                                                 {QStringLiteral("tafavot_h_m"), kCarriage},
                                                 {QStringLiteral("taligh"), kSuspension},
                                                 {QStringLiteral("zarar"), kDamages},
                                                 {QStringLiteral("shakhes"), kIndex},
                                                 {QStringLiteral("pish"), kPrepayment},
                                                 {QStringLiteral("alal"), kOnAccount},
                                                 {QStringLiteral("sayer"), kOther},
                                                 {QString(), kStock},
                                                 {QString(), kTotal},
                                                 {QStringLiteral("hagh_bime"), kInsurance},
                                                 {QStringLiteral("vat3"), kVat3},
                                                 {QStringLiteral("vat4"), kVat4},
                                                 {QStringLiteral("vat5"), kVat5},
                                                 {QStringLiteral("vat6"), kVat6},
                                                 {QStringLiteral("vat8"), kVat8},
                                                 {QStringLiteral("vat9"), kVat9},
                                                 {QStringLiteral("arz"), kCurrency},
                                                 {QStringLiteral("hadaf"), kSubsidies},
                                                 {QStringLiteral("sod"), kLatePayment.trimmed()}};
    const auto head = [](const QString &column, const QString &row) {
        return QStringLiteral("%1 %2").arg(column, row);
    };
    QList<QPair<QString, QString>> figures;
    for (const auto &[key, caption] : rows) {
        if (caption == kStock) {
            figures.append({QStringLiteral("mojodi_jensi"), kStock});
        } else if (caption == kTotal) {
            // Here the arguments are swapped: the word for the total comes first and the column
            // heading second, while ordinary rows put the column heading first.
            figures.append({QStringLiteral("sum_sanavati"), head(kTotal, kPriorHead)});
            figures.append({QStringLiteral("sum_jary"), head(kTotal, kCurrentPaidHead)});
            figures.append({QStringLiteral("sum_sum"), kTotalPaidHead});
        } else {
            for (const YearlyAnalysisRow &row : yearlyAnalysisRows())
                if (row.key == key) {
                    // A row may have no prior-year column; it then yields two figures, current and
                    // total.
                    if (!row.priorColumn.isEmpty()) figures.append({row.priorColumn, head(kPriorHead, caption)});
                    figures.append({row.currentColumn, head(kCurrentPaidHead, caption)});
                    figures.append({row.totalColumn, head(kTotalPaidHead, caption)});
                }
        }
    }
    return figures;
}

} // namespace

// This list decides which amounts `run` stores and returns. A name added here must also be put
// into `wide` there, because a missing key would silently read as a default value.
QStringList YearlyAnalysisRules::amountColumns() {
    QStringList columns;
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        if (!row.priorColumn.isEmpty()) columns << row.priorColumn;
        columns << row.currentColumn << row.totalColumn;
    }
    columns << QStringLiteral("sum_sanavati") << QStringLiteral("sum_jary") << QStringLiteral("sum_sum")
            << QStringLiteral("mojodi_jensi");
    return columns;
}

// Returns nothing when the calculation fails, a figure is refused or the database write fails.
// `error` may be null, in which case the refusals raised here go without a text.
std::optional<YearlyAnalysisResult> YearlyAnalysisRules::run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                             const YearlyAnalysisRequest &request, QString *error) {
    absorption::AbsorptionRequest r;
    // `request.key` must hold the kind of number that `byContract` says, as it is compared with
    // `gharardad` or with `proje` accordingly.
    r.lines =
        db::Condition::equals(request.byContract ? QStringLiteral("gharardad") : QStringLiteral("proje"), request.key);
    // The category count comes from the same rule header as the category numbers read below, so
    // both follow one numbering.
    absorption::Measure measure = absorption::Measure::codes(yearlyAnalysisRule());
    measure.categoryCount = yearlyAnalysisCategoryCount();
    r.measures = {measure};
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, r);
    if (!computed.ok()) {
        if (error)
            *error = computed.overflowedKeys().isEmpty()
                         ? computed.error()
                         : refusalText(RefusedBecause::Past64Bits, {RefusedKey{analysedKey(request), {}}});
        return std::nullopt;
    }
    const absorption::KeyFigures &figures = computed.at(absorption::Key()); // one key: every line of the project
    // The list of measures can be empty, and `first()` must not be called on an empty QList, so a
    // default set of figures stands in.
    const absorption::MeasureFigures m =
        figures.measures.isEmpty() ? absorption::MeasureFigures{} : figures.measures.first();

    YearlyAnalysisResult result;
    result.lineCount = figures.lineCount;
    // Each figure is added in 128 bits and held to the 18 digits of its column: one that does not fit is refused,
    // named, before anything is written.
    QHash<QString, WideAmount> wide;
    AmountSum prior, current;
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        // A negative `priorCategory` marks a row without prior years, which counts as 0 there.
        // With prior 300 and current 200 the row total is 500; with no prior category and current
        // 200 it is 200.
        const qint64 s = row.priorCategory >= 0 ? m.category(row.priorCategory) : 0;
        const qint64 j = m.category(row.currentCategory);
        if (!row.priorColumn.isEmpty()) wide.insert(row.priorColumn, s);
        wide.insert(row.currentColumn, j);
        wide.insert(row.totalColumn, AmountSum(s).add(j).wide());
        prior.add(s);
        current.add(j);
    }
    wide.insert(QStringLiteral("sum_sanavati"), prior.wide());
    wide.insert(QStringLiteral("sum_jary"), current.wide());
    // The grand total is prior plus current, added on a copy so that `prior` keeps its own sum.
    // Two rows of 300 and 200, and 0 and 50, give 300, 250 and 550. The stock figure below is
    // stored beside these totals and is not added to them.
    wide.insert(QStringLiteral("sum_sum"), AmountSum(prior).add(current.wide()).wide());
    wide.insert(QStringLiteral("mojodi_jensi"), m.category(yearlyAnalysisStockCategory()));

    // Every figure its column cannot hold is named as the print heads it, in the order the print lists them.
    RefusedKey refused{analysedKey(request), {}};
    for (const auto &[column, caption] : printedFigures())
        if (const WideAmount figure = wide.value(column); !fitsAmountColumn(figure))
            refused.figures << figureAt(caption, figure);
    if (!refused.figures.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, {refused});
        return std::nullopt;
    }
    QList<QPair<QString, QVariant>> values;
    for (const QString &column : amountColumns()) {
        // Narrowing to 64 bits relies on the fit test above: 18 digits stay below the 64-bit limit
        // of about 9.2 times 10 to the 18th. The result keeps the plain integer for screen and
        // print, while the table gets the form made by `storedAmount`.
        const qint64 figure = qint64(wide.value(column));
        result.row.insert(column, figure);
        values.append({column, absorption::storedAmount(figure)});
    }
    const QList<QPair<QString, QString>> titles = {{QStringLiteral("proje"), request.project},
                                                   {QStringLiteral("onvan_proje"), request.projectTitle},
                                                   {QStringLiteral("tarh"), request.plan},
                                                   {QStringLiteral("onvan_tarh"), request.planTitle}};
    for (const auto &[column, text] : titles) {
        values.append({column, text});
        result.row.insert(column, text);
    }

    {
        // The table holds one row that every run overwrites; the first run creates it.
        db::Transaction transaction(db);
        // The count decides between insert and update, so it is taken inside the same transaction
        // as the write. A negative count signals failure, and the early returns leave the block
        // without reaching `commit()`.
        const qint64 rows = db::countRows(db, QStringLiteral("analiz_sanavati"), db::Condition(), error);
        if (rows < 0) return std::nullopt;
        if (rows == 0) {
            if (db::insertRow(db, QStringLiteral("analiz_sanavati"), values, error) < 0) return std::nullopt;
        } else if (db::updateWhere(db, QStringLiteral("analiz_sanavati"), values, db::Condition(), error) < 0) {
            return std::nullopt;
        }
        if (!transaction.commit()) {
            if (error) *error = transaction.error();
            return std::nullopt;
        }
    }

    // The lookup is skipped when no line matched, leaving both names empty. It runs after the
    // commit, so the stored row does not depend on it. The contract number is matched against
    // `garardad` here, whereas the payment lines call it `gharardad`.
    if (result.lineCount > 0) {
        const db::Condition which = request.byContract ? db::Condition::equals(QStringLiteral("garardad"), request.key)
                                                       : db::Condition::equals(QStringLiteral("proje"), request.key);
        QString contractError;
        const QVariantMap contract = firstContractRow(
            contracts, which, {QStringLiteral("onvan_sharkat"), QStringLiteral("onvan_nazer")}, &contractError);
        result.company = contract.value(QStringLiteral("onvan_sharkat")).toString();
        result.supervisor = contract.value(QStringLiteral("onvan_nazer")).toString();
    }
    return result;
}

} // namespace vartash::reports::analysis
