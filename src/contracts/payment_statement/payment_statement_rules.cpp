#include "contracts/payment_statement/payment_statement_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/persian_date.h"
#include "common/refusal_text.h"
#include "common/statement_amounts.h"
#include "contracts/payment_statement/payment_statement_texts.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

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

const QString kWorkTable = u"sorat_riz_sherkat"_s;

// A remittance as the print names its line: by its date and contract number.
QList<QPair<QString, QString>> remittanceName(const QString &date, const QString &contract) {
    return {{statement_texts::kColDate, date}, {statement_texts::kColContract, contract}};
}

// The refusal of the remittances whose sums passed 64 bits; empty when none of `rows` (keys of lines that make a row
// of the statement) passed. Such a sum is no figure, so whether the print would list its line is not known: it is
// named by the print's heading (the party or the contract), which every page shows, never by a date or contract of a
// line the print may leave out.
QString overflowRefusal(const absorption::AbsorptionResult &result, const QSet<Key> &rows, const RefusedKey &heading) {
    for (const Key &key : result.overflowedKeys())
        if (rows.contains(key)) return refusalText(RefusedBecause::Past64Bits, {heading});
    return QString();
}

// The row's figures as the work table gets them, the row named as the print names its line.
absorption::WriteBackRow storedFigures(const StatementRow &row, QList<QPair<QString, QString>> named,
                                       QString note = {}) {
    return {db::Condition(),
            {{u"mablagh_nakhales"_s, absorption::storedAmount(row.gross)},
             {u"arzesh_afzode"_s, absorption::storedAmount(row.second)},
             {u"maliyat"_s, absorption::storedAmount(row.tax)}},
            std::move(named),
            std::move(note)};
}

// A remittance the print leaves out, named by what the print heads (its party or its contract).
RefusedKey unlistedPayment(const QString &caption, const QString &value) {
    return {{{caption, value}}, {}, statement_texts::kUnlistedPayment};
}

// The party statement's heading before the party's name.
QString partyHeadingCaption(StatementParty party) {
    return (party == StatementParty::Company ? statement_texts::kCompanyHeading : statement_texts::kContractorHeading)
        .trimmed();
}

// Whether every figure of the rows fits its column of the work table, told by the values alone: the refusal that
// names the rows is built only when one does not.
bool figuresFitTheirColumns(const QList<StatementRow> &rows) {
    static const int digits = [] {
        int narrowest = kAmountColumnDigits;
        const db::Table *table = db::findTable(kWorkTable);
        for (const QString &column : {u"mablagh_nakhales"_s, u"arzesh_afzode"_s, u"maliyat"_s})
            if (const db::Column *c = table ? table->column(column) : nullptr)
                narrowest = std::min(narrowest, c->width);
        return narrowest;
    }();
    return std::all_of(rows.cbegin(), rows.cend(), [](const StatementRow &row) {
        return fitsAmountColumn(row.gross, digits) && fitsAmountColumn(row.second, digits) &&
               fitsAmountColumn(row.tax, digits);
    });
}

// The lines each statement prints; every other row is stored all the same.
bool printsOnPartyStatement(const StatementRow &row) {
    return row.gross > 0 || row.second > 0;
}
bool printsOnInsuranceStatement(const StatementRow &row) {
    return row.second > 0;
}

// The sums of the print's totals line that pass 64 bits, as the refusal; empty when they fit.
QString totalsRefusal(const QList<QPair<QString, AmountSum>> &totals) {
    RefusedKey line{{{QString(), statement_texts::kTotalsLine}}, {}};
    for (const auto &[caption, sum] : totals)
        if (!sum.fits()) line.figures << figureAt(caption, sum.wide());
    return line.figures.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, {line});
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
    const RefusedKey ofTheParty{{{partyHeadingCaption(party), name}}, {}};

    // The remittances are those of the lines paid; each then sums every line of its date, contract and number.
    absorption::AbsorptionRequest paid;
    paid.keyColumns = kRemittanceKey;
    paid.lines = ofParty && C::compare(u"mablag"_s, C::Op::Greater, 0);
    paid.measures = {absorption::Measure::codes(statementAmountRule())};
    paid.edgeColumns = {u"onvan_proje"_s};
    const absorption::AbsorptionResult remittances = absorption::computeAbsorption(db, paid);
    if (!remittances.ok()) {
        const QList<Key> &past = remittances.overflowedKeys();
        *error = past.isEmpty() ? remittances.error()
                                : overflowRefusal(remittances, {past.cbegin(), past.cend()}, ofTheParty);
        return std::nullopt;
    }
    absorption::AbsorptionRequest all;
    all.keyColumns = kRemittanceKey;
    all.lines = ofParty;
    all.measures = paid.measures;
    all.lineIdentities = false;
    const absorption::AbsorptionResult sums = absorption::computeAbsorption(db, all);
    QList<Found> found = keysOf(remittances);
    if (!sums.ok()) {
        // Only a remittance of the statement counts: lines of no paid remittance make no row.
        QSet<Key> rowKeys;
        for (const Found &f : std::as_const(found)) rowKeys.insert(f.key);
        *error = sums.overflowedKeys().isEmpty() ? sums.error() : overflowRefusal(sums, rowKeys, ofTheParty);
        if (!error->isEmpty()) return std::nullopt;
    }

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
        const QList<Key> &past = result.overflowedKeys();
        *error = past.isEmpty() ? result.error()
                                : overflowRefusal(result, {past.cbegin(), past.cend()},
                                                  RefusedKey{{{statement_texts::kContractHeading, number}}, {}});
        return std::nullopt;
    }
    QList<Found> found = keysOf(result);
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        const int byDate = compareDates(a.key.texts().at(0), b.key.texts().at(0));
        return byDate != 0 ? byDate < 0 : a.figures.firstId < b.figures.firstId;
    });
    ContractStatement statement;
    // The contract's totals, added up in 128 bits over its remittances; the last line gives the plan and project.
    std::vector<AmountSum> totals(DepositCategoryCount);
    absorption::KeyFigures last;
    for (const Found &f : std::as_const(found)) {
        StatementRow row = rowOf(f.key, f.figures);
        row.gross = f.figures.measures.value(0).category(StatementGross);
        row.second = insurancePremium(row.gross);
        statement.rows.append(row);
        const absorption::MeasureFigures &categories = f.figures.measures.value(1);
        for (int c = 0; c < DepositCategoryCount; ++c) totals[size_t(c)].add(categories.category(c));
        if (f.figures.lastId >= last.lastId) last = f.figures;
    }
    const auto wide = [&totals](DepositCategory c) { return totals[size_t(c)]; };
    const AmountSum payments = AmountSum(wide(DepositStatements).wide())
                                   .add(wide(DepositSubsidies).wide())
                                   .add(wide(DepositCurrency).wide())
                                   .add(wide(DepositAdjustment).wide())
                                   .add(wide(DepositMaterial).wide())
                                   .subtract(wide(DepositTwice).wide());
    // The payment totals as the print heads them, each past 64 bits refused before anything is stored.
    RefusedKey printed{{{statement_texts::kContractHeading, number}}, {}};
    for (const auto &[caption, sum] : {std::pair{statement_texts::kTotalStatements, wide(DepositStatements)},
                                       std::pair{statement_texts::kTotalAdjustment, wide(DepositAdjustment)},
                                       std::pair{statement_texts::kTotalMaterial, wide(DepositMaterial)},
                                       std::pair{statement_texts::kTotalSubsidies, wide(DepositSubsidies)},
                                       std::pair{statement_texts::kTotalCurrency, wide(DepositCurrency)},
                                       std::pair{statement_texts::kTotalAll, payments}})
        if (!sum.fits()) printed.figures << figureAt(caption, sum.wide());
    if (!printed.figures.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, {printed});
        return std::nullopt;
    }
    statement.totals =
        DepositFigures::fromCategories([&totals](int c) { return clampedTo64Bits(totals[size_t(c)].wide()); });
    statement.plan = last.lastLine.value(1).toString();
    statement.project = last.lastLine.value(2).toString();
    return statement;
}

QString PaymentStatementRules::partyRefusal(const QList<StatementRow> &rows, StatementParty party,
                                            const QString &name) {
    if (!figuresFitTheirColumns(rows)) {
        // The lines as the print lists them, then the rows it leaves out, which are stored all the same: those are
        // named by the print's heading, as no line of it shows their dates or contracts.
        const RefusedKey heading = unlistedPayment(partyHeadingCaption(party), name);
        QList<absorption::WriteBackRow> stored;
        for (const StatementRow &row : printedPartyRows(rows))
            stored << storedFigures(row, remittanceName(row.date, row.contract));
        for (const StatementRow &row : rows)
            if (!printsOnPartyStatement(row)) stored << storedFigures(row, heading.parts, heading.note);
        const QString pastColumn =
            absorption::amountPastItsColumn(kWorkTable, stored,
                                            {{u"mablagh_nakhales"_s, statement_texts::kColGross},
                                             {u"maliyat"_s, statement_texts::kColTax},
                                             {u"arzesh_afzode"_s, statement_texts::kColValueAddedTax}});
        if (!pastColumn.isEmpty()) return pastColumn;
    }
    AmountSum gross, tax, valueAdded;
    for (const StatementRow &row : rows)
        if (printsOnPartyStatement(row)) {
            gross.add(row.gross);
            tax.add(row.tax);
            valueAdded.add(row.second);
        }
    return totalsRefusal({{statement_texts::kColGross, gross},
                          {statement_texts::kColTax, tax},
                          {statement_texts::kColValueAddedTax, valueAdded}});
}

QString PaymentStatementRules::contractRefusal(const QList<StatementRow> &rows, const QString &number) {
    if (!figuresFitTheirColumns(rows)) {
        // The lines by their number and date as the print lists them, then the rows without a premium, which the
        // print leaves out: those are named by the contract the print heads, as no line of it shows their dates.
        const QList<StatementRow> printed = printedContractRows(rows);
        const RefusedKey contract = unlistedPayment(statement_texts::kContractHeading, number);
        QList<absorption::WriteBackRow> stored;
        for (qsizetype i = 0; i < printed.size(); ++i)
            stored << storedFigures(printed[i], {{statement_texts::kColLine, QString::number(i + 1)},
                                                 {statement_texts::kColDate, printed[i].date}});
        for (const StatementRow &row : rows)
            if (!printsOnInsuranceStatement(row)) stored << storedFigures(row, contract.parts, contract.note);
        const QString pastColumn = absorption::amountPastItsColumn(
            kWorkTable, stored,
            {{u"mablagh_nakhales"_s, statement_texts::kColGross}, {u"arzesh_afzode"_s, statement_texts::kColPremium}});
        if (!pastColumn.isEmpty()) return pastColumn;
    }
    AmountSum premiums;
    for (const StatementRow &row : rows)
        if (printsOnInsuranceStatement(row)) premiums.add(row.second);
    return totalsRefusal({{statement_texts::kColPremium, premiums}});
}

std::optional<QList<StatementRow>> PaymentStatementRules::runParty(const QSqlDatabase &db, StatementParty party,
                                                                   const QString &name, const QString &from,
                                                                   const QString &to, QString *error) {
    auto rows = partyRows(db, party, name, from, to, error);
    if (!rows) return std::nullopt;
    if (*error = partyRefusal(*rows, party, name); !error->isEmpty() || !store(db, *rows, error)) return std::nullopt;
    return rows;
}

std::optional<ContractStatement> PaymentStatementRules::runContract(const QSqlDatabase &db, const QString &number,
                                                                    QString *error) {
    auto statement = contractRows(db, number, error);
    if (!statement) return std::nullopt;
    if (*error = contractRefusal(statement->rows, number); !error->isEmpty() || !store(db, statement->rows, error))
        return std::nullopt;
    return statement;
}

bool PaymentStatementRules::store(const QSqlDatabase &db, const QList<StatementRow> &rows, QString *error) {
    const QString table = db::quoteIdentifier(db, kWorkTable);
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
        if (printsOnPartyStatement(row)) printed.append(row);
    std::stable_sort(printed.begin(), printed.end(),
                     [](const StatementRow &a, const StatementRow &b) { return a.contract < b.contract; });
    return printed;
}

QList<StatementRow> PaymentStatementRules::printedContractRows(const QList<StatementRow> &rows) {
    QList<StatementRow> printed;
    for (const StatementRow &row : rows)
        if (printsOnInsuranceStatement(row)) printed.append(row);
    return printed;
}

QString statementTotalText(qint64 total) {
    return total > 0 ? formatAmount(total, u"#,") : statement_texts::kNoTotal;
}

} // namespace vartash::contracts
