#include "reports/analysis/contract_remainders_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/fixed_title.h"
#include "common/yearly_analysis_rule.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "reports/analysis/analysis_texts.h"
#include "common/refusal_text.h"
#include "reports/chapters/first_rows.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::reports::analysis {

using absorption::storedAmount;

namespace {

// An empty contract number (a text, not null): lines carrying it have no contract.
const QString kNoContract = QStringLiteral("");

db::Condition selection(const RemainderRequest &request) {
    db::Condition c;
    if (request.bySource) c &= db::Condition::equals(QStringLiteral("manb"), request.sourceCode);
    if (!request.plan.isEmpty()) c &= db::Condition::equals(QStringLiteral("barname"), request.plan);
    if (!request.to.isEmpty()) c &= db::Condition::dateBetween(QStringLiteral("tarikh"), request.from, request.to);
    return c && db::Condition::notEquals(QStringLiteral("gharardad"), kNoContract);
}

// The contract's lines that do not hold `figure` yet: a null, or anything below or above it. Each of the three is a
// seek in the index of contract and figure, so a contract whose lines all hold it costs no read of its lines and a
// repeated run writes nothing.
db::Condition staleLines(const QString &contract, qint64 figure) {
    using db::Condition;
    const QString column = QStringLiteral("jam_gh");
    const Condition of = Condition::equals(QStringLiteral("gharardad"), contract);
    return Condition::anyOf({of && Condition::isNull(column),
                             of && Condition::compare(column, Condition::Op::Less, figure),
                             of && Condition::compare(column, Condition::Op::Greater, figure)});
}

// Writes each contract's work done into those of its selected lines that do not hold it yet, in one transaction. The
// hundreds of contracts share one statement, prepared once: their conditions differ in their values only.
bool writeWorkDone(const QSqlDatabase &db, const db::Condition &selected, const QList<ContractLine> &lines,
                   QString *error) {
    if (lines.isEmpty()) return true;
    const db::Dialect dialect = db::dialectOf(db);
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error) *error = transaction.error();
        return false;
    }
    QSqlQuery update(db);
    const ContractLine &first = lines.first();
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?%3")
                            .arg(db::quoteIdentifier(dialect, QStringLiteral("zir_form_sabt_hazina")),
                                 db::quoteIdentifier(dialect, QStringLiteral("jam_gh")),
                                 (selected && staleLines(first.gharardad, first.jamGh)).whereClause(dialect));
    if (!update.prepare(sql)) {
        if (error) *error = db::sqlErrorText(update.lastError());
        return false;
    }
    const QVariantList selectedValues = selected.values(dialect);
    for (const ContractLine &line : lines) {
        int at = 0;
        update.bindValue(at++, storedAmount(line.jamGh));
        for (const QVariant &value : selectedValues) update.bindValue(at++, value);
        for (const QVariant &value : staleLines(line.gharardad, line.jamGh).values(dialect))
            update.bindValue(at++, value);
        if (!update.exec()) {
            if (error) *error = db::sqlErrorText(update.lastError());
            return false; // the transaction rolls back as it leaves scope
        }
    }
    if (!transaction.commit()) {
        if (error) *error = transaction.error();
        return false;
    }
    return true;
}

bool article(const ContractLine &line) {
    return isOneOfTitles(line.status, {texts::kArticle48, texts::kArticle46});
}

bool fullyPaid(const ContractLine &line) {
    return line.settlement == texts::kFullyPaid;
}

// The totals each page's footer carries, which run on from the first printed line: each figure named at the first
// contract where it passes 64 bits, as a page may end there.
QList<RefusedKey> runningTotalsPastRange(RemainderOption option, const report::ReportDataset &rows) {
    struct Running {
        QString column, caption;
        AmountSum sum = {};
        bool named = false;
    };
    QList<Running> totals;
    if (option == RemainderOption::Claims)
        totals = {{QStringLiteral("mizan_motalebat"), texts::kOptionClaims}}; // as the claims print heads it
    else
        totals = {{QStringLiteral("jam_kol"), texts::kContractAmount},
                  {QStringLiteral("jam_gh"), texts::kWorkDone},
                  {QStringLiteral("mande"), texts::kContractRemainder}};
    QList<RefusedKey> refused;
    for (int r = 0; r < rows.rowCount(); ++r) {
        RefusedKey key{{{texts::kRunningTotalUpTo, rows.value(r, QStringLiteral("gharardad")).toString()}}, {}};
        for (Running &total : totals) {
            total.sum.add(amountFromVariant(rows.value(r, total.column)));
            if (!total.named && !total.sum.fits()) {
                key.figures << figureAt(total.caption, total.sum.wide());
                total.named = true;
            }
        }
        if (!key.figures.isEmpty()) refused << key;
    }
    return refused;
}

} // namespace

std::optional<QList<ContractLine>> ContractRemaindersRules::run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                                const RemainderRequest &request,
                                                                const ReportProgress &progress, QString *error) {
    const db::Condition selected = selection(request);
    // The last selected line of each contract (by `ID`) carries what the contract's line prints.
    absorption::AbsorptionRequest chosen;
    chosen.keyColumns = {QStringLiteral("gharardad")};
    chosen.lines = selected;
    chosen.edgeColumns = {QStringLiteral("proje"), QStringLiteral("onvan_proje"), QStringLiteral("sherkat"),
                          QStringLiteral("barname"), QStringLiteral("jam_gh")};
    const bool computesWork = request.option != RemainderOption::Claims;
    // Without criteria the selection is every line with a contract: one pass gives both the lines and the sums.
    const bool wholeYear = !request.bySource && request.plan.isEmpty() && request.to.isEmpty();
    const absorption::Measure statement = absorption::Measure::codes(contractStatementRule());
    if (computesWork && wholeYear) chosen.measures = {statement};
    // Hundreds of contracts of hundreds of lines each: the database sums the work done, one row per contract comes
    // back with its last line; the contracts are sorted below.
    chosen.sumInDatabase = true;
    chosen.categoriesInDatabase = !chosen.measures.isEmpty();
    chosen.totalsInDatabase = false;
    chosen.firstLines = false;
    chosen.keyOrder = false;
    // The contracts whose work done passes 64 bits, by number in the print's order.
    const auto failed = [error](const absorption::AbsorptionResult &result) {
        if (!error) return;
        QList<absorption::Key> keys = result.overflowedKeys();
        std::sort(keys.begin(), keys.end(),
                  [](const absorption::Key &a, const absorption::Key &b) { return a.text(0) < b.text(0); });
        QList<RefusedKey> refused;
        for (const absorption::Key &key : std::as_const(keys))
            refused << RefusedKey{{{texts::kContractNumber, key.text(0)}}, {texts::kWorkDone}};
        *error = refused.isEmpty() ? result.error() : refusalText(RefusedBecause::Past64Bits, refused);
    };
    const absorption::AbsorptionResult selection = absorption::computeAbsorption(db, chosen);
    if (!selection.ok()) {
        failed(selection);
        return std::nullopt;
    }
    QList<ContractLine> out;
    for (auto it = selection.byKey().cbegin(); it != selection.byKey().cend(); ++it) {
        if (it.value().lastLine.size() < 5) continue;
        const QVariantList &last = it.value().lastLine;
        ContractLine line;
        line.gharardad = it.key().text(0);
        line.proje = last.at(0).toString();
        line.onvanProje = last.at(1).toString();
        line.sherkat = last.at(2).toString();
        line.barname = last.at(3).toString();
        line.jamGh = amountFromVariant(last.at(4));
        out.append(line);
    }
    // Contracts in the order of their numbers, compared as text.
    std::sort(out.begin(), out.end(),
              [](const ContractLine &a, const ContractLine &b) { return a.gharardad < b.gharardad; });

    if (computesWork && !out.isEmpty()) {
        absorption::AbsorptionResult separate;
        if (!wholeYear) {
            // The statement sum of each contract over all its lines of the year, selected or not.
            absorption::AbsorptionRequest sums;
            sums.keyColumns = {QStringLiteral("gharardad")};
            sums.lines = db::Condition::notEquals(QStringLiteral("gharardad"), kNoContract);
            sums.measures = {statement};
            separate = absorption::computeAbsorption(db, sums);
            if (!separate.ok()) {
                failed(separate);
                return std::nullopt;
            }
        }
        const absorption::AbsorptionResult &computed = wholeYear ? selection : separate;
        for (ContractLine &line : out) {
            const absorption::KeyFigures &f = computed.at(absorption::Key{line.gharardad});
            line.jamGh = f.measures.isEmpty() ? 0 : f.measures.first().category(0);
        }
    }

    // Each contract's first contract row, read for hundreds of contracts at a time; a contract without one (or
    // without a contracts database) reads zeros.
    QStringList numbers;
    for (const ContractLine &line : std::as_const(out)) numbers << line.gharardad;
    QHash<QString, QVariantList> rows;
    if (contracts.isValid() && contracts.isOpen())
        rows = chapters::firstRowsByKey(contracts, QStringLiteral("gharardadha"), QStringLiteral("garardad"),
                                        {QStringLiteral("jam_kol"), QStringLiteral("onvan_vazeyat_proje"),
                                         QStringLiteral("v_gharardad"), QStringLiteral("mizan_motalebat")},
                                        numbers, error)
                   .value_or(QHash<QString, QVariantList>());
    qint64 done = 0;
    for (ContractLine &line : out) {
        const QVariantList row = rows.value(line.gharardad);
        line.jamKol = amountFromVariant(row.value(0));
        line.status = row.value(1).toString();
        line.settlement = row.value(2).toString();
        line.claims = amountFromVariant(row.value(3));
        if (progress) progress(++done, out.size());
    }
    // The work done is written only once it fits its column and the print has been found to show every remainder
    // and every running total.
    if (computesWork) {
        const db::Table *table = db::findTable(QStringLiteral("zir_form_sabt_hazina"));
        const db::Column *column = table ? table->column(QStringLiteral("jam_gh")) : nullptr;
        const int digits = column ? column->width : kAmountColumnDigits;
        QList<RefusedKey> wide;
        for (const ContractLine &line : std::as_const(out))
            if (!fitsAmountColumn(line.jamGh, digits))
                addRefused(wide, {{{texts::kProjectShort, line.proje}, {texts::kContractNumber, line.gharardad}},
                                  {figureAt(texts::kWorkDone, line.jamGh)}});
        if (!wide.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::PastColumn, wide, true, digits);
            return std::nullopt;
        }
    }
    if (!dataset(request.option, out, error)) return std::nullopt;
    if (computesWork && !out.isEmpty() && !writeWorkDone(db, selected, out, error)) return std::nullopt;
    return out;
}

bool ContractRemaindersRules::printed(RemainderOption option, const ContractLine &line) {
    switch (option) {
    case RemainderOption::All:
        return true;
    case RemainderOption::WithoutArticles:
        return !article(line) && line.claims < 1;
    case RemainderOption::OnlyArticles:
        return article(line);
    case RemainderOption::NotFullyPaid:
        return !fullyPaid(line) && line.claims < 1;
    case RemainderOption::Claims:
        return !article(line) && !fullyPaid(line) && line.claims > 0;
    case RemainderOption::NotPaidWithoutArticles:
        return !article(line) && !fullyPaid(line) && line.claims < 1;
    }
    return false;
}

std::optional<report::ReportDataset>
ContractRemaindersRules::dataset(RemainderOption option, const QList<ContractLine> &lines, QString *error) {
    report::ReportDataset rows({QStringLiteral("proje"), QStringLiteral("onvan_proje"), QStringLiteral("gharardad"),
                                QStringLiteral("sherkat"), QStringLiteral("barname"), QStringLiteral("jam_kol"),
                                QStringLiteral("jam_gh"), QStringLiteral("mande"), QStringLiteral("mizan_motalebat")});
    QList<RefusedKey> pastRange; // contracts whose remainder passes 64 bits, in print order
    for (const ContractLine &line : lines) {
        if (!printed(option, line)) continue;
        const AmountSum mande = AmountSum(line.jamKol).subtract(line.jamGh);
        if (!mande.fits()) {
            addRefused(pastRange, {{{texts::kProjectShort, line.proje}, {texts::kContractNumber, line.gharardad}},
                                   {figureAt(texts::kContractRemainder, mande.wide())}});
            continue;
        }
        rows.addRow(QVariantList{line.proje, line.onvanProje, line.gharardad, line.sherkat, line.barname, line.jamKol,
                                 line.jamGh, *mande.value(), line.claims});
    }
    if (pastRange.isEmpty()) pastRange = runningTotalsPastRange(option, rows);
    if (!pastRange.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, pastRange);
        return std::nullopt;
    }
    return rows;
}

} // namespace vartash::reports::analysis
