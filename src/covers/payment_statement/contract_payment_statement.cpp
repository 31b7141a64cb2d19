/*
 * Turns the contractual covers of a date range into statement sheets, each with its net, VAT and
 * levy, and passes them on as one list. `compute` reads the covers, then their lines in one
 * grouped query, works out and checks the figures, and last adds the contract party's particulars.
 * `store` and `reportData` both take that finished list: one writes three figures back by `ID`,
 * the other lays out the print rows. Neither recalculates the figures, so what is stored and what
 * is printed agree as long as both get the same list.
 */
#include "covers/payment_statement/contract_payment_statement.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/persian_date.h"
#include "common/refusal_text.h"
#include "covers/contractual_cover_print.h"
#include "covers/cover_figure_check.h"
#include "db/condition.h"
#include "db/transaction.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

enum Category { Net, ValueAdded };

// Both categories sit in one rule, so a single measure yields the net and the value-added base of
// a key together. The rule is built on the first call and shared afterwards.
const CodeRule &statementRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        for (double c : {1.0, 2.0, 180.0}) r.add(CodeSet::single(c), Net, +1);
        for (double c : {167.0, 168.0, 169.0, 175.0, 179.0}) r.add(CodeSet::single(c), ValueAdded, +1);
        return r;
    }();
    return rule;
}

// A null column and an empty one both become the empty string, so they compare alike in the sets
// and keys built from these texts.
QString text(const QVariant &v) {
    return v.isNull() ? u""_s : v.toString();
}

// Tenths of the fifth of V times `tenths`, to the nearest whole rial (the product passes 64 bits for a large V).
WideAmount shareOf(qint64 valueAddedBase, qint64 tenths) {
    // The division comes first and drops the remainder: V = 1004 gives 200, then 200 * 36 = 7200
    // and (7200 + 5) / 10 = 720. Multiplying first would give 722.88 and so another rial figure. A
    // negative V is rounded on its absolute value, so -1004 gives -720.
    const WideAmount scaled = WideAmount(valueAddedBase / 5) * tenths;
    return scaled >= 0 ? (scaled + 5) / 10 : -((-scaled + 5) / 10);
}

// This one list serves as the select's columns, the keys of `contractRow` and the dataset's last
// columns, so a name added here reaches all three; the template must know it too.
const QStringList kContractPartyColumns = {u"onvan_sharkat"_s, u"sh_eghtesadi"_s, u"shenase_meli"_s, u"shahr"_s,
                                           u"khiyaban"_s,      u"tel"_s,          u"cod_posti"_s,    u"mozo"_s};

// The page footer's sums over the sheets, named where one passes 64 bits; empty when it holds them all.
QString footerPastRange(const QList<StatementSheet> &sheets) {
    // The total is net plus VAT plus levy; the tax withheld is summed apart and not deducted from
    // it.
    AmountSum net, vatAndLevy, total, tax;
    for (const StatementSheet &s : sheets) {
        net.add(s.net);
        vatAndLevy.add(s.vat).add(s.levy);
        total.add(s.vat).add(s.levy).add(s.net);
        tax.add(s.taxWithheld);
    }
    // The refusal has a single key, the grand total, and lists under it just the sums that do not
    // fit.
    RefusedKey footer{{{QString(), u"جمع كل"_s}}, {}};
    const QList<QPair<QString, const AmountSum *>> figures = {{u"مبلغ خالص پرداختي"_s, &net},
                                                              {u"ارزش افزوده و عوارض"_s, &vatAndLevy},
                                                              {u"جمع كل"_s, &total},
                                                              {u"ماليات پرداختي"_s, &tax}};
    for (const auto &[caption, sum] : figures)
        if (!sum->fits()) footer.figures << figureAt(caption, sum->wide());
    return footer.figures.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, {footer});
}

} // namespace

QString ContractPaymentStatement::templatePath() {
    return coverTemplate(u"contract_payment_statement"_s);
}

// 36 tenths of the whole fifth: V = 1000 gives 200 * 3.6 = 720.
WideAmount ContractPaymentStatement::vatOf(qint64 valueAddedBase) {
    return shareOf(valueAddedBase, 36);
}

// 24 tenths of the same whole fifth: V = 1000 gives 200 * 2.4 = 480.
WideAmount ContractPaymentStatement::levyOf(qint64 valueAddedBase) {
    return shareOf(valueAddedBase, 24);
}

// Every failure returns an error with an empty sheet list, so a caller can't store or print half a
// result. A range without covers is no failure: it returns no sheets and no error.
StatementResult ContractPaymentStatement::compute(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                                  const QString &from, const QString &to) {
    StatementResult out;
    for (const QString &date : {from, to})
        if (const DateCheckResult check = checkPersianDate(date); !check.ok()) {
            out.error = check.message;
            return out;
        }
    // Opened before the first read and held until the function returns, so that the covers and
    // their lines are read under the same snapshot.
    absorption::ReadSnapshot snapshot(perYear);
    if (!snapshot.ok()) {
        out.error = snapshot.error();
        return out;
    }
    // The column order is fixed by the `q.value(0)` to `q.value(6)` reads below; a column put in
    // between shifts them.
    db::Select sheets{u"rokesh_peymani"_s,
                      {u"ID"_s, u"garardad"_s, u"k_g"_s, u"havale"_s, u"tarikh"_s, u"sorat_vazyat"_s, u"5malyat"_s},
                      db::Condition::dateBetween(u"tarikh"_s, from, to),
                      {u"ID"_s}};
    QSqlQuery q(perYear);
    q.setForwardOnly(true);
    if (!sheets.exec(perYear, q, &out.error)) return out;
    QSet<QString> contractNumbers, remittances;
    while (q.next()) {
        StatementSheet s;
        s.id = q.value(0).toLongLong();
        s.contract = text(q.value(1));
        s.contractCode = text(q.value(2));
        s.remittance = text(q.value(3));
        s.date = text(q.value(4));
        s.statementType = text(q.value(5));
        s.taxWithheld = amountFromVariant(q.value(6));
        contractNumbers << s.contract;
        remittances << s.remittance;
        out.sheets << s;
    }
    // Leaves before the line query, whose two value lists would otherwise be empty.
    if (out.sheets.isEmpty()) return out;

    // One grouped read of the lines of those contract numbers and remittances.
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"gharardad"_s, u"havala"_s};
    const auto list = [](const QSet<QString> &values) {
        QVariantList l;
        for (const QString &v : values) l << v;
        return l;
    };
    // The two lists are matched independently, so covers (A, 1) and (B, 2) also bring in lines of
    // (A, 2). Grouping by both key columns keeps those under a key of their own, which no sheet
    // looks up.
    request.lines =
        db::Condition::in(u"gharardad"_s, list(contractNumbers)) && db::Condition::in(u"havala"_s, list(remittances));
    request.lineIdentities = false;
    request.measures = {absorption::Measure::codes(statementRule())};
    const absorption::AbsorptionResult lines = absorption::computeAbsorption(perYear, request);
    if (!lines.ok()) {
        out.sheets.clear();
        // A cover past 64 bits is named as the other refusals of the run name it.
        out.error =
            lines.overflowedKeys().isEmpty() ? lines.error() : lines.overflowRefusal({u"قرارداد"_s, u"روكش حواله"_s});
        return out;
    }
    // The three figures are stored with the cover: one its column cannot hold stops the run before anything is
    // written.
    FigureCheck check;
    for (StatementSheet &s : out.sheets) {
        // The key's parts must stand in the order of `request.keyColumns`: contract number, then
        // remittance. The contract code takes no part, so covers that share both parts read the
        // same figures.
        const absorption::MeasureFigures &f = lines.at(absorption::Key{s.contract, s.remittance}).measures.value(0);
        const qint64 v = f.category(ValueAdded);
        const WideAmount vat = vatOf(v), levy = levyOf(v);
        check.setSource(u"روكش حواله "_s + s.remittance + u"، قرارداد "_s + s.contract);
        // The checks stop at the first figure that does not fit, so the refusal names that one
        // figure with its remittance and contract.
        if (!check.fits(u"مبلغ خالص پرداختي"_s, f.category(Net), kAmountColumnDigits) ||
            !check.fits(u"ارزش افزوده"_s, vat, kAmountColumnDigits) ||
            !check.fits(u"عوارض"_s, levy, kAmountColumnDigits)) {
            out.sheets.clear();
            out.error = check.refusal();
            return out;
        }
        s.net = f.category(Net);
        s.vat = qint64(vat);
        s.levy = qint64(levy);
    }
    // What the page footers add up, as one page holding every sheet would show it, before anything is written.
    if (const QString refused = footerPastRange(out.sheets); !refused.isEmpty()) {
        out.sheets.clear();
        out.error = refused;
        return out;
    }

    // Without an open contracts database the sheets keep an empty `contractRow`, and the statement
    // still prints, with blank party fields.
    if (contracts.isValid() && contracts.isOpen()) {
        QHash<QPair<QString, QString>, QVariantMap> seen;
        for (StatementSheet &s : out.sheets) {
            const QPair<QString, QString> key{s.contract, s.contractCode};
            if (!seen.contains(key)) {
                db::Select select{u"gharardadha"_s,
                                  kContractPartyColumns,
                                  db::Condition::equals(u"garardad"_s, s.contract) &&
                                      db::Condition::equals(u"k_g"_s, s.contractCode),
                                  {u"ID"_s},
                                  1};
                QSqlQuery c(contracts);
                if (!select.exec(contracts, c, &out.error)) {
                    out.sheets.clear();
                    return out;
                }
                // A contract that is not in the register is remembered as an empty row, so each
                // pair of number and code is queried once whether found or not.
                QVariantMap row;
                if (c.next())
                    for (int i = 0; i < kContractPartyColumns.size(); ++i)
                        row.insert(kContractPartyColumns[i], c.value(i));
                seen.insert(key, row);
            }
            s.contractRow = seen.value(key);
        }
    }
    return out;
}

// Writes net, VAT and levy only; the tax withheld was read from the cover and stays as it is. Any
// failing update returns before the commit.
QString ContractPaymentStatement::store(const QSqlDatabase &perYear, const QList<StatementSheet> &sheets) {
    db::Transaction t(perYear);
    // Without its transaction a failing row would leave the rows before it written.
    if (!t.isActive()) return t.error().isEmpty() ? QStringLiteral("تراكنش پايگاه داده آغاز نشد") : t.error();
    QString error;
    for (const StatementSheet &s : sheets) {
        if (db::updateWhere(perYear, u"rokesh_peymani"_s,
                            {{u"mablagh_khales"_s, s.net}, {u"arzesh"_s, s.vat}, {u"arzesh_avarez"_s, s.levy}},
                            db::Condition::equals(u"ID"_s, s.id), &error) < 0)
            return error;
    }
    if (!t.commit()) return t.error();
    return {};
}

report::ReportData ContractPaymentStatement::reportData(const QList<StatementSheet> &sheets) {
    QStringList columns = {u"garardad"_s, u"sorat_vazyat"_s, u"mablagh_khales"_s, u"arzesh"_s, u"arzesh_avarez"_s,
                           u"maliat"_s,   u"jam"_s};
    columns << kContractPartyColumns;
    report::ReportDataset rows(columns);
    for (const StatementSheet &s : sheets) {
        QVariantMap row = s.contractRow;
        // Gives every party column a text, so a missing register row or a null prints as blank.
        for (const QString &c : kContractPartyColumns) row[c] = text(row.value(c));
        row[u"garardad"_s] = s.contract;
        row[u"sorat_vazyat"_s] = s.statementType;
        row[u"mablagh_khales"_s] = s.net;
        row[u"arzesh"_s] = s.vat;
        row[u"arzesh_avarez"_s] = s.levy;
        row[u"maliat"_s] = s.taxWithheld; // a name the template's expressions read as one word
        // With net 1000, VAT 720 and levy 480 this prints 2200.
        row[u"jam"_s] = AmountSum(s.vat).add(s.levy).add(s.net).text(); // exact whatever the figures
        rows.addRow(row);
    }
    report::ReportData data;
    data.setDataset(u"rows"_s, rows);
    return data;
}

} // namespace vartash::covers
