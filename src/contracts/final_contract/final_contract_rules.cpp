#include "contracts/final_contract/final_contract_rules.h"

#include "contracts/contract_texts.h"
#include "contracts/final_contract/final_contract_texts.h"

#include <QHash>

#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// Every heading code, for measures that only test a line's text.
CodeRule anyCode() {
    constexpr double far = std::numeric_limits<double>::max();
    return CodeRule().add(CodeSet::closed(-far, far), 0, +1);
}

// The lines that carry a final-statement text, each text matched as a title: the statement is typed into the line.
db::Condition finalTextLines() {
    QList<db::Condition> texts;
    for (const QString &text : texts::kFinalStatementTexts)
        texts << db::Condition::nameEquals(u"zir_form_sabt_hazina"_s, u"sorat_vazyat"_s, text);
    return db::Condition::anyOf(texts);
}

// The date of each contract number's last positive line in table order, read in one pass over the walked rows.
std::optional<QHash<QString, QString>> lastLineDates(const QSqlDatabase &contracts, const QSqlDatabase &lines,
                                                     const db::Condition &rows, QString *error) {
    ContractReportRequest request;
    request.rows = rows;
    request.rowColumns = {u"t"_s};
    request.lines = positiveLines();
    request.measures = {absorption::Measure::codes(anyCode())};
    request.edgeColumns = {u"tarikh"_s};
    const ContractReportResult result = runContractReport(contracts, lines, request);
    if (!result.ok()) {
        *error = result.error;
        return std::nullopt;
    }
    QHash<QString, QString> dates;
    for (auto it = result.figures.cbegin(); it != result.figures.cend(); ++it) {
        const QVariant date = it->lastLine.value(0);
        dates.insert(it.key(), date.isNull() ? QString() : date.toString());
    }
    return dates;
}

} // namespace

bool isListed(const QVariantMap &row) {
    return row.value(u"t"_s).toString() == listedMarker();
}

QString listedMarker() {
    return u"p"_s;
}

db::Condition positiveLines() {
    return db::Condition::compare(u"mablag"_s, db::Condition::Op::Greater, 0);
}

MarkedListRun runMarkedList(const QSqlDatabase &contracts, const QSqlDatabase &lines,
                            const ContractReportRequest &request, const ContractProgress &progress) {
    const ContractReportResult result = runContractReport(contracts, lines, request, progress);
    MarkedListRun run;
    if (!result.ok()) {
        run.error = result.error;
        return run;
    }
    run.walked = int(result.rows.size());
    QList<QVariantMap> chosen;
    for (const QVariantMap &row : result.rows)
        if (isListed(row)) chosen << row;
    run.rows = lastRowOfEachContract(chosen);
    return run;
}

db::Condition finalContractRows(FinalContractList list) {
    switch (list) {
    case FinalContractList::Provisional:
        return db::Condition::nameEquals(u"gharardadha"_s, u"onvan_vazeyat_proje"_s, texts::kStatusProvisional);
    case FinalContractList::Final:
        return db::Condition::nameEquals(u"gharardadha"_s, u"onvan_vazeyat_proje"_s, texts::kStatusFinal);
    case FinalContractList::Payments:
        break;
    }
    return db::Condition::dateCompare(u"t_garardad"_s, db::Condition::Op::GreaterOrEqual, u"87/01/01"_s);
}

CodeRule finalStatementCodes() {
    CodeRule rule;
    for (double code : {2.0, 102.1, 102.2, 103.2, 102.4, 102.5, 102.6, 102.7}) rule.add(CodeSet::single(code), 0, +1);
    return rule;
}

CodeRule statementTotalCodes() {
    CodeRule rule;
    // 70 belongs to both the year's and the earlier years' statement lists that the total joins; it counts once.
    for (double code : {1.0, 2.0, 40.0, 70.0, 71.0, 81.0, 153.0}) rule.add(CodeSet::single(code), 0, +1);
    for (const auto &[low, high] :
         {std::pair{101.0, 103.0}, {115.0, 116.0}, {131.0, 132.0}, {134.0, 135.0}, {139.0, 140.0}, {142.0, 143.0}})
        rule.add(CodeSet::closedOpen(low, high), 0, +1);
    return rule;
}

QStringList finalContractColumns() {
    return {u"garardad"_s, u"proje"_s, u"onvan_sharkat"_s, u"onvan_proje"_s, u"t2"_s, u"t1"_s};
}

FinalContractRun runFinalContractList(const QSqlDatabase &contracts, const QSqlDatabase &lines, FinalContractList list,
                                      const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = finalContractRows(list);
    request.rowColumns = {u"onvan_vazeyat_proje"_s, u"t_garardad"_s, u"proje"_s, u"onvan_proje"_s,
                          u"onvan_sharkat"_s,       u"t"_s,          u"t1"_s,    u"t2"_s};
    request.lines = positiveLines();
    if (list == FinalContractList::Payments) {
        request.measures = {absorption::Measure::codes(finalStatementCodes()),
                            absorption::Measure::codes(statementTotalCodes())};
        request.columns = {
            {u"t"_s,
             [](const QVariantMap &, const absorption::KeyFigures &f) -> QVariant {
                 return f.measures.value(0).total > 0 ? listedMarker() : QString();
             }},
            // Only a listed row takes the total; the others keep what they held.
            {u"t1"_s,
             [](const QVariantMap &row, const absorption::KeyFigures &f) -> QVariant {
                 return isListed(row) ? absorption::storedAmount(f.measures.value(1).total) : row.value(u"t1"_s);
             }},
        };
    } else {
        // Only the lines with a final-statement text are read; a contract with none of them is listed.
        request.lines = positiveLines() && finalTextLines();
        request.measures = {absorption::Measure::codes(anyCode())};
        request.columns = {{u"t"_s, [](const QVariantMap &, const absorption::KeyFigures &f) -> QVariant {
                                return f.lineCount > 0 ? QString() : listedMarker();
                            }}};
        if (list == FinalContractList::Final) {
            QString error;
            const auto dates = lastLineDates(contracts, lines, request.rows, &error);
            if (!dates) return {error, {}, 0};
            // The date of the contract's last positive line, empty when it has none; a row not listed keeps its own.
            request.columns << ContractColumn{u"t2"_s, [dates](const QVariantMap &row, const absorption::KeyFigures &) {
                                                  return isListed(row) ? QVariant(dates->value(contractNumberOf(row)))
                                                                       : row.value(u"t2"_s);
                                              }};
        }
    }

    return runMarkedList(contracts, lines, request, progress);
}

} // namespace vartash::contracts
