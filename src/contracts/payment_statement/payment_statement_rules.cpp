#include "contracts/payment_statement/payment_statement_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/persian_date.h"
#include "common/statement_amounts.h"
#include "contracts/payment_statement/payment_statement_texts.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vartash::contracts {
namespace {

using absorption::Key;
using absorption::KeyFigures;

const QStringList kRemittanceKey = {u"tarikh"_s, u"gharardad"_s, u"havala"_s};

struct Found {
    Key key;
    KeyFigures figures;
};

QList<Found> keysOf(const absorption::AbsorptionResult &result) {
    QList<Found> found;
    found.reserve(result.byKey().size());
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it) found.append({it.key(), it.value()});
    return found;
}

StatementRow rowOf(const Key &key, const KeyFigures &first) {
    StatementRow row;
    row.date = key.text(0);
    row.contract = key.text(1);
    row.remittance = key.text(2);
    row.subject = first.firstLine.value(0).toString();
    return row;
}

// A typed text as a bound value: an empty box is the empty text, never null, so it compares as typed.
QString typed(const QString &text) {
    return text.isNull() ? u""_s : text;
}

} // namespace

QString partyColumn(StatementParty party) {
    return party == StatementParty::Company ? u"sherkat"_s : u"peymankar"_s;
}

std::optional<QList<StatementRow>> PaymentStatementRules::partyRows(const QSqlDatabase &db, StatementParty party,
                                                                    const QString &name, const QString &from,
                                                                    const QString &to, QString *error) {
    using C = db::Condition;
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const C ofParty = C::equals(partyColumn(party), typed(name)) && C::dateBetween(u"tarikh"_s, from, to) &&
                      C::notEquals(u"gharardad"_s, u""_s);

    // The remittances are those of the lines paid; each then sums every line of its date, contract and number.
    absorption::AbsorptionRequest paid;
    paid.keyColumns = kRemittanceKey;
    paid.lines = ofParty && C::compare(u"mablag"_s, C::Op::Greater, 0);
    paid.measures = {absorption::Measure::codes(statementAmountRule())};
    paid.edgeColumns = {u"onvan_proje"_s};
    const absorption::AbsorptionResult remittances = absorption::computeAbsorption(db, paid);
    if (!remittances.ok()) {
        *error = remittances.error();
        return std::nullopt;
    }
    absorption::AbsorptionRequest all;
    all.keyColumns = kRemittanceKey;
    all.lines = ofParty;
    all.measures = paid.measures;
    all.lineIdentities = false;
    const absorption::AbsorptionResult sums = absorption::computeAbsorption(db, all);
    if (!sums.ok()) {
        *error = sums.error();
        return std::nullopt;
    }

    QList<Found> found = keysOf(remittances);
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (const int byDate = compareDates(a.key.texts().at(0), b.key.texts().at(0))) return byDate < 0;
        const QString &ah = a.key.texts().at(2), &bh = b.key.texts().at(2);
        if (ah != bh) return ah < bh;
        return a.figures.firstId < b.figures.firstId;
    });
    QList<StatementRow> rows;
    rows.reserve(found.size());
    for (const Found &f : std::as_const(found)) {
        StatementRow row = rowOf(f.key, f.figures);
        const absorption::MeasureFigures &m = sums.at(f.key).measures.value(0);
        row.gross = m.category(StatementGross);
        row.second = m.category(StatementValueAddedTax);
        row.tax = taxWithheld(row.date, row.gross);
        rows.append(row);
    }
    return rows;
}

std::optional<ContractStatement> PaymentStatementRules::contractRows(const QSqlDatabase &db, const QString &number,
                                                                     QString *error) {
    absorption::AbsorptionRequest request;
    request.keyColumns = kRemittanceKey;
    request.lines = db::Condition::equals(u"gharardad"_s, typed(number));
    request.measures = {absorption::Measure::codes(statementAmountRule()),
                        absorption::Measure::codes(depositCategoryRule())};
    request.edgeColumns = {u"onvan_proje"_s, u"barname"_s, u"proje"_s};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    if (!result.ok()) {
        *error = result.error();
        return std::nullopt;
    }
    QList<Found> found = keysOf(result);
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        const int byDate = compareDates(a.key.texts().at(0), b.key.texts().at(0));
        return byDate != 0 ? byDate < 0 : a.figures.firstId < b.figures.firstId;
    });
    ContractStatement statement;
    for (const Found &f : std::as_const(found)) {
        StatementRow row = rowOf(f.key, f.figures);
        row.gross = f.figures.measures.value(0).category(StatementGross);
        row.second = insurancePremium(row.gross);
        statement.rows.append(row);
    }
    const absorption::SummedFigures all = result.sum();
    if (!all.ok()) {
        *error = all.error;
        return std::nullopt;
    }
    const absorption::MeasureFigures totals = all.measures.value(1);
    statement.totals = DepositFigures::fromCategories([&totals](int c) { return totals.category(c); });
    statement.plan = all.lastLine.value(1).toString();
    statement.project = all.lastLine.value(2).toString();
    return statement;
}

bool PaymentStatementRules::store(const QSqlDatabase &db, const QList<StatementRow> &rows, QString *error) {
    const QString table = db::quoteIdentifier(db, u"sorat_riz_sherkat"_s);
    QStringList columns;
    for (const QString &c : {u"tarikh"_s, u"havala"_s, u"sh_gharardad"_s, u"mozo"_s, u"mablagh_nakhales"_s,
                             u"arzesh_afzode"_s, u"maliyat"_s})
        columns << db::quoteIdentifier(db, c);
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery query(db);
    if (!query.exec(u"DELETE FROM "_s + table)) {
        *error = query.lastError().text();
        return false;
    }
    if (!query.prepare(u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?)"_s.arg(table, columns.join(u", "_s)))) {
        *error = query.lastError().text();
        return false;
    }
    for (const StatementRow &row : rows) {
        query.addBindValue(row.date);
        query.addBindValue(row.remittance);
        query.addBindValue(row.contract);
        query.addBindValue(row.subject);
        query.addBindValue(absorption::storedAmount(row.gross));
        query.addBindValue(absorption::storedAmount(row.second));
        query.addBindValue(absorption::storedAmount(row.tax));
        if (!query.exec()) {
            *error = query.lastError().text(); // the transaction rolls back as it leaves scope
            return false;
        }
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

QList<StatementRow> PaymentStatementRules::printedPartyRows(const QList<StatementRow> &rows) {
    QList<StatementRow> printed;
    for (const StatementRow &row : rows)
        if (row.gross > 0 || row.second > 0) printed.append(row);
    std::stable_sort(printed.begin(), printed.end(),
                     [](const StatementRow &a, const StatementRow &b) { return a.contract < b.contract; });
    return printed;
}

QList<StatementRow> PaymentStatementRules::printedContractRows(const QList<StatementRow> &rows) {
    QList<StatementRow> printed;
    for (const StatementRow &row : rows)
        if (row.second > 0) printed.append(row);
    return printed;
}

QString statementTotalText(qint64 total) {
    return total > 0 ? formatAmount(total, u"#,") : statement_texts::kNoTotal;
}

} // namespace vartash::contracts
