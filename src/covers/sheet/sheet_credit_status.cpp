#include "covers/sheet/sheet_credit_status.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "covers/cover_credit_status.h"
#include "db/condition.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

const CodeRule &CoverPaidRules::trust() {
    static const CodeRule rule = CoverCreditStatus::paidRule().amended(
        {RuleAmendment::remove(CodeSet::single(171)),
         RuleAmendment::replaceSet(CodeSet::single(170), CodeSet::closed(170, 171))});
    return rule;
}

const CodeRule &CoverPaidRules::temporaryPrint() {
    static const CodeRule rule = CoverCreditStatus::paidRule().amended({RuleAmendment::remove(CodeSet::single(176))});
    return rule;
}

namespace {

struct CreditSums {
    qint64 credit = 0, allocation = 0, received = 0;
};

QString sumCredit(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QString &key,
                  CreditSums &out) {
    db::Select select{
        table, {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s}, db::Condition::equals(keyColumn, key), {}, 0};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString error;
    if (!select.exec(db, q, &error)) return error;
    while (q.next()) {
        out.credit += amountFromVariant(q.value(0));
        out.allocation += amountFromVariant(q.value(1));
        out.received += amountFromVariant(q.value(2));
    }
    return {};
}

struct PaidSums {
    qint64 cash = 0;     // lines without a payment kind
    qint64 treasury = 0; // lines of exactly the treasury-document kind
    qint64 all = 0;      // every line
};

QString sumPaid(const QSqlDatabase &db, const QString &keyColumn, const QString &key, PaidSums &out) {
    using namespace absorption;
    AbsorptionRequest request;
    request.keyColumns = {u"noe_pardakht"_s};
    request.lines = db::Condition::equals(keyColumn, key);
    request.lineIdentities = false;
    request.measures = {Measure::codes(CoverPaidRules::trust())};
    const AbsorptionResult result = computeAbsorption(db, request);
    if (!result.ok()) return result.error();
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it) {
        const qint64 paid = it.value().measures.value(0).category(0);
        out.all += paid;
        if (it.key().isNull(0))
            out.cash += paid;
        else if (it.key().text(0) == treasuryPaymentKind())
            out.treasury += paid;
    }
    return {};
}

SheetCreditStatusResult run(const QSqlDatabase &db, const QString &project, const QString &plan, bool trust) {
    SheetCreditStatusResult out;
    absorption::ReadSnapshot snapshot(db);
    if (!snapshot.ok()) {
        out.error = snapshot.error();
        return out;
    }
    CreditSums p, t;
    PaidSums pp, tp;
    for (const QString &e : {sumCredit(db, u"atbar_ablagi"_s, u"proje"_s, project, p),
                             sumCredit(db, u"sabt_takhsis"_s, u"barname"_s, plan, t),
                             sumPaid(db, u"barname"_s, plan, tp), sumPaid(db, u"proje"_s, project, pp)})
        if (!e.isEmpty()) {
            out.error = e;
            return out;
        }
    SheetCreditStatus &s = out.status;
    s.projectCredit = p.credit;
    s.projectAllocation = p.allocation;
    s.projectReceived = p.received;
    s.planCredit = t.credit;
    s.planAllocation = t.allocation;
    s.planReceived = t.received;
    if (trust) {
        s.projectPaid = pp.cash;
        s.projectPaidTreasury = pp.treasury;
        s.planPaid = tp.cash;
        s.planPaidTreasury = tp.treasury;
        s.projectRemaining = s.projectReceived - (s.projectPaidTreasury + s.projectPaid);
    } else {
        s.projectPaid = pp.all;
        s.planPaid = tp.all;
        s.projectRemaining = s.projectReceived - s.projectPaid;
        s.planRemaining = s.planReceived - s.planPaid;
    }
    return out;
}

QVariant digits(qint64 v) {
    return QString::number(v);
}

} // namespace

SheetCreditStatusResult SheetCreditStatusRun::trust(const QSqlDatabase &perYear, const QString &project,
                                                    const QString &plan) {
    return run(perYear, project, plan, true);
}

SheetCreditStatusResult SheetCreditStatusRun::temporary(const QSqlDatabase &perYear, const QString &project,
                                                        const QString &plan) {
    return run(perYear, project, plan, false);
}

QList<QPair<QString, QVariant>> SheetCreditStatus::trustColumns() const {
    return {{u"p_atbar"_s, digits(projectCredit)},      {u"p_takhsis"_s, digits(projectAllocation)},
            {u"p_daryafti"_s, digits(projectReceived)}, {u"t_atbar"_s, digits(planCredit)},
            {u"t_takhsis"_s, digits(planAllocation)},   {u"t_daryafti"_s, digits(planReceived)},
            {u"t_pardakhti"_s, digits(planPaid)},       {u"t_pardakhti_asnad"_s, digits(planPaidTreasury)},
            {u"p_pardakhti"_s, digits(projectPaid)},    {u"p_pardakhti_asnad"_s, digits(projectPaidTreasury)},
            {u"p_mande"_s, digits(projectRemaining)}};
}

QList<QPair<QString, QVariant>> SheetCreditStatus::temporaryColumns() const {
    return {{u"p_atbar"_s, digits(projectCredit)},      {u"p_takhsis"_s, digits(projectAllocation)},
            {u"p_daryafti"_s, digits(projectReceived)}, {u"p_pardakhti"_s, digits(projectPaid)},
            {u"p_mande"_s, digits(projectRemaining)},   {u"t_atbar"_s, digits(planCredit)},
            {u"t_takhsis"_s, digits(planAllocation)},   {u"t_daryafti"_s, digits(planReceived)},
            {u"t_pardakhti"_s, digits(planPaid)},       {u"t_mande"_s, digits(planRemaining)}};
}

TrustTotals CoverTotals::trust(const QVariant &amount, const QVariant &retention, const QVariant &insurance,
                               const QVariant &tax, const QVariant &debt) {
    TrustTotals t;
    t.deductions =
        amountFromVariant(retention) + amountFromVariant(insurance) + amountFromVariant(tax) + amountFromVariant(debt);
    t.total = amountFromVariant(amount);
    t.net = t.total - t.deductions;
    return t;
}

std::optional<qint64> CoverTotals::percentOf(qint64 part, qint64 whole) {
    if (whole == 0) return std::nullopt;
    __extension__ typedef __int128 Wide; // part × 100 passes 2^63
    Wide n = Wide(part) * 100;
    Wide d = whole;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negative = n < 0;
    const Wide a = negative ? -n : n;
    const Wide q = (2 * a + d) / (2 * d); // halves away from zero
    return qint64(negative ? -q : q);
}

QString CoverTotals::temporaryColumnFor(const QVariant &headingCode) {
    if (headingCode.isNull()) return {};
    bool ok = false;
    const double code = headingCode.toDouble(&ok);
    if (!ok) return {};
    if (code == 12) return u"pish_pardakht"_s;
    if (code == 14) return u"ala_hesab"_s;
    if (code == 16 || code == 18) return u"tankha"_s;
    return {};
}

TemporaryTotals CoverTotals::temporary(const QVariant &prepayment, const QVariant &onAccount, const QVariant &pettyCash,
                                       const QVariant &initialAmount) {
    TemporaryTotals t;
    const qint64 p = amountFromVariant(prepayment);
    t.total = p + amountFromVariant(onAccount) - amountFromVariant(pettyCash);
    t.percent = percentOf(p, amountFromVariant(initialAmount));
    return t;
}

} // namespace vartash::covers
