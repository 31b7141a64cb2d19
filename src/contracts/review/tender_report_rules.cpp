/*
 * Works out, for one project, what was paid on its contracts by payment group and on its credit
 * sources, stores those figures in two databases and lays them out for printing. runTenderReport()
 * reads and computes everything first, then checks the figures against their columns, and only
 * then writes both tables under one transaction. A step that fails puts its message in run.error
 * and ends the run there. tenderReportDataset() takes the finished run and flattens contracts and
 * sources into one table, told apart by a section number.
 */
#include "contracts/review/tender_report_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/contract_payment_groups.h"
#include "common/money_arithmetic.h"
#include "common/refusal_text.h"
#include "contracts/review/consolidated_review_texts.h"
#include "db/transaction.h"

#include <QSet>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

namespace rt = review_texts;

// A credit row of the project as the print's list of sources names it: by its title, or its code when it has none.
QList<QPair<QString, QString>> sourceName(const QString &project, const QVariantMap &source) {
    // A title made only of blanks counts as missing and gives way to the code, while a real title
    // is shown untrimmed.
    const QString title = source.value(u"onvan_manb"_s).toString();
    return {{rt::kTenderProject, project},
            {rt::kTenderSource, title.trimmed().isEmpty() ? source.value(u"cod_manb"_s).toString() : title}};
}

// The contract numbers of the project that have a line whose statement designation marks the final statement.
std::optional<QSet<QString>> finalStatementPaid(const QSqlDatabase &perYear, const QString &project, QString *error) {
    // Groups the project's marked lines by contract number. No measure is requested, because only
    // the existence of such a line matters and not its amount.
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"gharardad"_s};
    request.lines = db::Condition::equals(u"proje"_s, project) &&
                    db::Condition::contains(u"sorat_vazyat"_s, review_texts::kFinalMark);
    request.lineIdentities = false;
    const absorption::AbsorptionResult result = absorption::computeAbsorption(perYear, request);
    // nullopt and an empty set mean different things to the caller: the first stops the run, the
    // second marks every contract as not paid.
    if (!result.ok()) {
        *error = result.error();
        return std::nullopt;
    }
    // Lines without a contract number can form a group of their own with a null key; it belongs to
    // no contract and is skipped.
    QSet<QString> numbers;
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it)
        if (!it.key().isNull(0) && it.value().lineCount > 0) numbers.insert(it.key().text(0));
    return numbers;
}

// The project's credit rows with what was paid on each source under the base paid-amount rule.
std::optional<QList<QVariantMap>> sourcesOf(const QSqlDatabase &perYear, const QString &project, QString *error) {
    // The ID is read because the write-back finds each credit row by it, and ordering by it fixes
    // the order of the sources both in the print and in a refusal.
    const db::Select select{u"atbar_ablagi"_s,
                            {u"ID"_s, u"cod_manb"_s, u"onvan_manb"_s, u"jam_atabr"_s},
                            db::Condition::equals(u"proje"_s, project),
                            {u"ID"_s}};
    const auto records = select.records(perYear, error);
    if (!records) return std::nullopt;
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"manb"_s};
    request.lines = db::Condition::equals(u"proje"_s, project);
    request.measures = {absorption::Measure::paid()};
    request.lineIdentities = false;
    // The result is not checked straight away. It can fail because a source's sum overflowed, and
    // that matters only when the project has a credit row for the source. The loop finds those
    // cases, and the check after it catches the remaining failures.
    const absorption::AbsorptionResult sums = absorption::computeAbsorption(perYear, request);
    QList<QVariantMap> sources;
    QList<RefusedKey> pastRange; // paid or remaining credit past 64 bits, in the print's order of the sources
    for (const QSqlRecord &record : *records) {
        QVariantMap source;
        for (int i = 0; i < record.count(); ++i) source.insert(record.fieldName(i), record.value(i));
        // A credit row with a null code is not looked up among the sums: its paid amount is 0 and
        // its remaining credit is the whole of jam_atabr.
        const QVariant code = source.value(u"cod_manb"_s);
        const absorption::Key key{code.toString()};
        // This test comes before the sum is read, since an overflowed key has no figure to use.
        // Going on with the next source instead of returning lets one message name every refused
        // source.
        if (!code.isNull() && sums.overflowedKeys().contains(key)) {
            addRefused(pastRange, {sourceName(project, source), {rt::kTenderPaid}});
            continue;
        }
        const qint64 paid = code.isNull() ? 0 : sums.at(key).measures.value(0).paid().jam_pardakht();
        // The remaining credit is printed only; past 64 bits the report stops before anything is written.
        const AmountSum remaining = AmountSum(amountFromVariant(source.value(u"jam_atabr"_s))).subtract(paid);
        // Only the 64-bit range is tested, not the sign. A credit of 1,000 with 300 paid leaves
        // 700, and with 1,200 paid it leaves -200, which passes as well.
        if (!remaining.fits()) {
            addRefused(pastRange, {sourceName(project, source), {figureAt(rt::kTenderRemaining, remaining.wide())}});
            continue;
        }
        // The two figures part ways here: jam_pardakht is later written back to the credit row,
        // while mande_atbar is kept as text for the print and never stored.
        source.insert(u"jam_pardakht"_s, absorption::storedAmount(paid));
        source.insert(u"mande_atbar"_s, remaining.text());
        sources.append(source);
    }
    if (!pastRange.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, pastRange);
        return std::nullopt;
    }
    // Lines of a source the project has no credit row of are printed nowhere: their sums refuse nothing.
    if (!sums.ok() && sums.overflowedKeys().isEmpty()) {
        *error = sums.error();
        return std::nullopt;
    }
    return sources;
}

} // namespace

// Progress is reported in four steps, and the callback may be empty. The contracts and sources of
// the result are filled only after the commit, so a run that ends early returns an error and no
// rows to print.
TenderReportRun runTenderReport(const QSqlDatabase &contracts, const QSqlDatabase &perYear, const QString &project,
                                const ContractProgress &progress) {
    TenderReportRun run;
    if (progress) progress(0, 4);
    // The final mark is looked for only in lines of this project, unlike the payment sums below,
    // which take in the contract's lines under other projects too.
    const auto finalPaid = finalStatementPaid(perYear, project, &run.error);
    if (!finalPaid) return run;

    ContractReportRequest request;
    request.rows = db::Condition::equals(u"proje"_s, project);
    request.rowColumns = {u"proje"_s,          u"onvan_proje"_s,         u"barname"_s,        u"onvan_barname"_s,
                          u"onvan_sharkat"_s,  u"onvan_paymankar"_s,     u"t_garardad"_s,     u"jam_kol"_s,
                          u"onvan_vagozari"_s, u"onvan_vazeyat_proje"_s, u"mizan_motalebat"_s};
    // Every line of the contract counts, whatever its project.
    request.measures = {absorption::Measure::codes(contractPaymentGroupsRule())};
    ContractReportResult read = runContractReport(contracts, perYear, request);
    if (!read.ok()) {
        run.error = read.error;
        return run;
    }
    if (progress) progress(1, 4);
    // The sources are read and computed before any write, so a refused source also keeps the
    // contract rows unchanged.
    const auto sources = sourcesOf(perYear, project, &run.error);
    if (!sources) return run;
    if (progress) progress(2, 4);

    QList<absorption::WriteBackRow> contractWrites;
    // The rows are changed in place, so the values that go to the database are the same ones the
    // print shows later.
    for (QVariantMap &row : read.rows) {
        const QString number = contractNumberOf(row);
        // The figures are looked up by contract number, not by row: two rows with the same number
        // both receive the full sums of the contract. Index 0 is the single measure requested
        // above.
        const absorption::MeasureFigures m = read.figuresOf(number).measures.value(0);
        const ContractPayments paid = ContractPayments::fromSums([&m](int group) { return m.category(group); });
        // The column numbers are fixed by meaning, not by position: t_2 holds subsidies and t_4
        // price adjustment. The captions used in refusals repeat this mapping and have to change
        // with it. The column t holds a text and not an amount, so it has no caption.
        const QList<QPair<QString, QVariant>> values = {
            {u"t"_s, finalPaid->contains(number) ? rt::kFinalPaid : rt::kFinalNotPaid},
            {u"t_1"_s, absorption::storedAmount(paid.statements)},
            {u"t_2"_s, absorption::storedAmount(paid.subsidyTargeting)},
            {u"t_3"_s, absorption::storedAmount(paid.currencyDifference)},
            {u"t_4"_s, absorption::storedAmount(paid.priceAdjustment)},
            {u"t_5"_s, absorption::storedAmount(paid.materialDifference)},
            {u"t_6"_s, absorption::storedAmount(paid.prepaymentDebt)},
        };
        for (const auto &[column, value] : values) row.insert(column, value);
        // The row is addressed by its ID, so rows that share a contract number are written one by
        // one. The last part names the contract in a refusal message.
        contractWrites.append(
            {db::Condition::equals(u"ID"_s, row.value(u"ID"_s)), values, {{rt::kTenderContract, number}}});
    }
    QList<absorption::WriteBackRow> sourceWrites;
    for (const QVariantMap &source : *sources)
        sourceWrites.append({db::Condition::equals(u"ID"_s, source.value(u"ID"_s)),
                             {{u"jam_pardakht"_s, source.value(u"jam_pardakht"_s)}},
                             sourceName(project, source)});

    // Both writes' figures are checked against their columns before the first of them.
    static const QHash<QString, QString> captions = {
        {u"t_1"_s, rt::kTenderStatements},   {u"t_2"_s, rt::kTenderSubsidies}, {u"t_3"_s, rt::kTenderCurrency},
        {u"t_4"_s, rt::kTenderAdjustment},   {u"t_5"_s, rt::kTenderMaterial},  {u"t_6"_s, rt::kTenderPrepaymentDebt},
        {u"jam_pardakht"_s, rt::kTenderPaid}};
    run.error = absorption::amountPastItsColumn(u"gharardadha"_s, contractWrites, captions);
    // Runs only when the contract figures passed, as the assignment would otherwise overwrite
    // their message with the result for the sources.
    if (run.ok()) run.error = absorption::amountPastItsColumn(u"atbar_ablagi"_s, sourceWrites, captions);
    if (!run.ok()) return run;
    // The contract rows and the credit rows live in two databases: both are written or neither.
    db::TransactionOverDatabases transaction({contracts, perYear});
    if (!transaction.isActive()) {
        run.error = transaction.error();
        return run;
    }
    // The write has to use the connection handed out by the transaction, so that it belongs to the
    // unit of work that is committed below.
    if (const auto written =
            absorption::writeBackWithin(transaction.connection(contracts), u"gharardadha"_s, contractWrites);
        !written.ok()) {
        run.error = written.error;
        return run;
    }
    if (progress) progress(3, 4);
    // If this second write fails, the function returns without committing, and the contract rows
    // written just before are not kept either.
    if (const auto written =
            absorption::writeBackWithin(transaction.connection(perYear), u"atbar_ablagi"_s, sourceWrites);
        !written.ok()) {
        run.error = written.error;
        return run;
    }
    // The commit can fail too, and its error is reported like that of a write. The final progress
    // step is therefore announced only after it.
    if (!transaction.commit()) {
        run.error = transaction.error();
        return run;
    }
    if (progress) progress(4, 4);
    // All rows of the project were written, but the print gets a list reduced by contract, so a
    // contract with several rows does not repeat its card.
    run.contracts = lastRowOfEachContract(read.rows);
    run.sources = *sources;
    return run;
}

// Puts two kinds of rows into one table of 22 columns: the section number, the 19 card columns and
// the 2 source columns. Each row fills its own part and pads the other with null values, because
// values are matched to names by position. Contracts come first as section 1, then sources as
// section 2.
report::ReportDataset tenderReportDataset(const TenderReportRun &run) {
    static const QStringList cardColumns = {u"garardad"_s,
                                            u"proje"_s,
                                            u"onvan_proje"_s,
                                            u"barname"_s,
                                            u"onvan_barname"_s,
                                            u"onvan_sharkat"_s,
                                            u"onvan_paymankar"_s,
                                            u"t_garardad"_s,
                                            u"jam_kol"_s,
                                            u"onvan_vagozari"_s,
                                            u"onvan_vazeyat_proje"_s,
                                            u"t_1"_s,
                                            u"t_2"_s,
                                            u"t_3"_s,
                                            u"t_4"_s,
                                            u"t_5"_s,
                                            u"t"_s,
                                            u"t_6"_s,
                                            u"mizan_motalebat"_s};
    // Every row below must add its values in this same order; a column added to cardColumns is
    // picked up by both loops without further changes.
    QStringList names = QStringList{u"section"_s} + cardColumns;
    names << u"onvan_manb"_s << u"mande_atbar"_s;
    report::ReportDataset dataset(names);
    for (const QVariantMap &row : run.contracts) {
        QVariantList values{1};
        for (const QString &c : cardColumns) values << row.value(c);
        values << QVariant() << QVariant();
        dataset.addRow(values);
    }
    for (const QVariantMap &source : run.sources) {
        QVariantList values{2};
        for (qsizetype i = 0; i < cardColumns.size(); ++i) values << QVariant();
        // The title is printed as stored; the fallback to the source's code applies only to names
        // in refusal messages.
        values << source.value(u"onvan_manb"_s) << source.value(u"mande_atbar"_s);
        dataset.addRow(values);
    }
    return dataset;
}

} // namespace vartash::contracts
