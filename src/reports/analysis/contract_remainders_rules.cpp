#include "reports/analysis/contract_remainders_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/yearly_analysis_rule.h"
#include "reports/analysis/analysis_context.h"
#include "reports/analysis/analysis_texts.h"

#include <QHash>

namespace vartash::reports::analysis {

using absorption::storedAmount;
using absorption::WriteBackRow;

namespace {

// An empty contract number (a text, not null): lines carrying it have no contract.
const QString kNoContract = QStringLiteral("");

db::Condition selection(const RemainderRequest &request) {
    db::Condition c;
    if (request.bySource) c &= db::Condition::equals(QStringLiteral("manb"), request.sourceCode);
    if (!request.plan.isEmpty()) c &= db::Condition::equals(QStringLiteral("barname"), request.plan);
    if (!request.to.isEmpty())
        c &= db::Condition::compare(QStringLiteral("tarikh"), db::Condition::Op::GreaterOrEqual, request.from) &&
             db::Condition::compare(QStringLiteral("tarikh"), db::Condition::Op::LessOrEqual, request.to);
    return c && db::Condition::notEquals(QStringLiteral("gharardad"), kNoContract);
}

bool article(const ContractLine &line) {
    return line.status == texts::kArticle48 || line.status == texts::kArticle46;
}

bool fullyPaid(const ContractLine &line) {
    return line.settlement == texts::kFullyPaid;
}

} // namespace

std::optional<QList<ContractLine>> ContractRemaindersRules::run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                                const RemainderRequest &request,
                                                                const ui::ReportProgress &progress, QString *error) {
    const db::Condition selected = selection(request);
    // The last selected line of each contract (by `ID`) carries what the contract's line prints.
    const auto lines = readRows(db,
                                {QStringLiteral("zir_form_sabt_hazina"),
                                 {QStringLiteral("ID"), QStringLiteral("gharardad"), QStringLiteral("proje"),
                                  QStringLiteral("onvan_proje"), QStringLiteral("sherkat"), QStringLiteral("barname"),
                                  QStringLiteral("jam_gh")},
                                 selected,
                                 {QStringLiteral("gharardad"), QStringLiteral("ID")}},
                                error);
    if (!lines) return std::nullopt;
    QList<ContractLine> out;
    for (const QVariantMap &row : *lines) {
        const QString contract = row.value(QStringLiteral("gharardad")).toString();
        if (out.isEmpty() || out.last().gharardad != contract) out.append(ContractLine{});
        ContractLine &line = out.last();
        line.gharardad = contract;
        line.proje = row.value(QStringLiteral("proje")).toString();
        line.onvanProje = row.value(QStringLiteral("onvan_proje")).toString();
        line.sherkat = row.value(QStringLiteral("sherkat")).toString();
        line.barname = row.value(QStringLiteral("barname")).toString();
        line.jamGh = amountFromVariant(row.value(QStringLiteral("jam_gh")));
    }

    if (request.option != RemainderOption::Claims && !out.isEmpty()) {
        // The statement sum of each contract over all its lines of the year, selected or not.
        absorption::AbsorptionRequest sums;
        sums.keyColumns = {QStringLiteral("gharardad")};
        sums.lines = db::Condition::notEquals(QStringLiteral("gharardad"), kNoContract);
        sums.measures = {absorption::Measure::codes(contractStatementRule())};
        const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, sums);
        if (!computed.ok()) {
            if (error) *error = computed.error();
            return std::nullopt;
        }
        TableWrite write{QStringLiteral("zir_form_sabt_hazina"), {}};
        for (ContractLine &line : out) {
            const absorption::KeyFigures &f = computed.at(absorption::Key{line.gharardad});
            line.jamGh = f.measures.isEmpty() ? 0 : f.measures.first().category(0);
            write.rows.append(
                WriteBackRow{selected && db::Condition::equals(QStringLiteral("gharardad"), line.gharardad),
                             {{QStringLiteral("jam_gh"), storedAmount(line.jamGh)}}});
        }
        if (!writeTables(db, {write}, error)) return std::nullopt;
    }

    qint64 done = 0;
    for (ContractLine &line : out) {
        const QVariantMap row = firstContractRow(
            contracts, db::Condition::equals(QStringLiteral("garardad"), line.gharardad),
            {QStringLiteral("jam_kol"), QStringLiteral("onvan_vazeyat_proje"), QStringLiteral("v_gharardad"),
             QStringLiteral("mizan_motalebat")},
            error);
        line.jamKol = amountFromVariant(row.value(QStringLiteral("jam_kol")));
        line.status = row.value(QStringLiteral("onvan_vazeyat_proje")).toString();
        line.settlement = row.value(QStringLiteral("v_gharardad")).toString();
        line.claims = amountFromVariant(row.value(QStringLiteral("mizan_motalebat")));
        if (progress) progress(++done, out.size());
    }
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

report::ReportDataset ContractRemaindersRules::dataset(RemainderOption option, const QList<ContractLine> &lines) {
    report::ReportDataset rows({QStringLiteral("proje"), QStringLiteral("onvan_proje"), QStringLiteral("gharardad"),
                                QStringLiteral("sherkat"), QStringLiteral("barname"), QStringLiteral("jam_kol"),
                                QStringLiteral("jam_gh"), QStringLiteral("mande"), QStringLiteral("mizan_motalebat")});
    for (const ContractLine &line : lines)
        if (printed(option, line))
            rows.addRow(QVariantList{line.proje, line.onvanProje, line.gharardad, line.sherkat, line.barname,
                                     line.jamKol, line.jamGh, line.jamKol - line.jamGh, line.claims});
    return rows;
}

} // namespace vartash::reports::analysis
