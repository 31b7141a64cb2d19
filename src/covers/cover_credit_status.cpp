/*
 * Works out the credit position of a project for the covers: credit, allocation and receipts per
 * source, amounts paid, prepayments and their settlements. Credit rows are read first, because
 * they give the three source slots their titles, and the paid sums from the absorption engine are
 * then matched to the slots by title. Code rules decide which expense lines count and with which
 * sign. Sums pass through a FigureCheck that has to be settled before the result is returned, and
 * parameters() finally turns the figures into the named texts of the templates.
 */
#include "covers/cover_credit_status.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/fixed_title.h"
#include "common/name_fold.h"
#include "covers/cover_figure_check.h"
#include "db/condition.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Each code becomes an entry of its own for exactly that number; ranges are added separately with
// the interval sets.
void addEach(CodeRule &rule, std::initializer_list<double> codes, int category, int sign) {
    for (double c : codes) rule.add(CodeSet::single(c), category, sign);
}

// Text codes are entered as written, apart from the numeric entries, and always with a plus sign.
void addTexts(CodeRule &rule, std::initializer_list<const char16_t *> codes, int category) {
    for (const char16_t *c : codes) rule.add(CodeSet::textCode(QString::fromUtf16(c)), category, +1);
}

QString textOf(const QVariant &value) {
    return value.isNull() ? u""_s : value.toString();
}

// What the figures of a project come from, as the refusals name it.
QString projectSource(const QString &project) {
    return u"پروژه "_s + project;
}

// The captions of a slot's figures on the cover.
QString slotFigure(const char16_t *what, int slot) {
    // Slots count from 0 in the code and from 1 in the captions.
    return QString::fromUtf16(what) + u" منبع "_s + QString::number(slot + 1);
}

// The credit rows of the project by `ID`: slot n takes every row of the n-th distinct source code. The sums are
// added to `check` (settled by the caller).
QString readCreditRows(const QSqlDatabase &db, const QString &project, CoverCreditFigures &f, FigureCheck &check) {
    // The ID order matters: it decides which three sources get a slot and which row gives a source
    // its title.
    db::Select select{u"atbar_ablagi"_s,
                      {u"cod_manb"_s, u"onvan_manb"_s, u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s},
                      db::Condition::equals(u"proje"_s, project),
                      {u"ID"_s}};
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString error;
    if (!select.exec(db, q, &error)) return error;
    QStringList codes;
    while (q.next()) {
        const QString code = textOf(q.value(0));
        // Codes are compared exactly, and the list also keeps those past the third so that a
        // source is reported as left out only once. Rows with codes A, B, A, C, D fill slots 0, 1
        // and 2 with A, B and C; the second A adds to slot 0, and D goes to the left-out list.
        int index = int(codes.indexOf(code));
        if (index < 0) {
            index = int(codes.size());
            codes << code;
            const QString title = textOf(q.value(1));
            // A left-out source without a title is named by its code, so the warning still has
            // something to show.
            if (index < 3)
                f.sourceSlots[size_t(index)].title = title;
            else
                f.sourcesLeftOut << (title.isEmpty() ? code : title);
        }
        const qint64 credit = amountFromVariant(q.value(2));
        const qint64 allocation = amountFromVariant(q.value(3));
        const qint64 received = amountFromVariant(q.value(4));
        // Sources past the third have no slot to add to, and the bound also keeps the array index
        // in range.
        if (index < 3) {
            CreditSlot &slot = f.sourceSlots[size_t(index)];
            check.add(slot.credit, slotFigure(u"اعتبار", index), credit);
            check.add(slot.allocation, slotFigure(u"تخصيص", index), allocation);
            check.add(slot.received, slotFigure(u"دريافتي", index), received);
        }
        // The project figures take every row, those of left-out sources included, so they can
        // exceed the sum of the three slots.
        check.add(f.projectCredit, u"اعتبار پروژه"_s, credit);
        check.add(f.projectAllocation, u"تخصيص پروژه"_s, allocation);
        check.add(f.projectReceived, u"دريافتي پروژه"_s, received);
    }
    return {};
}

// The first contract row of the project with the given contract code: its number and date.
QString readSupplement(const QSqlDatabase &db, const QString &project, const QString &code, QString &number,
                       QString &date) {
    db::Select select{u"gharardadha"_s,
                      {u"garardad"_s, u"t_garardad"_s},
                      db::Condition::equals(u"proje"_s, project) && db::Condition::equals(u"k_g"_s, code),
                      {u"ID"_s},
                      1};
    QSqlQuery q(db);
    QString error;
    if (!select.exec(db, q, &error)) return error;
    // When there is no such contract, the number and date stay as the caller passed them, and that
    // is no error.
    if (q.next()) {
        number = textOf(q.value(0));
        date = textOf(q.value(1));
    }
    return {};
}

// Plain digits without grouping, as the parameters carry texts and not numbers.
QString amountText(qint64 v) {
    return QString::number(v);
}

// The prepayment and in-kind figures of one key of the project's lines.
void addPrepayment(CoverCreditFigures &f, const absorption::MeasureFigures &pre, FigureCheck &check) {
    using P = CoverCreditStatus::PrepaymentCategory;
    // Added and not assigned, because the lines arrive split by title, and in compute() by payment
    // kind too; each call brings one part of the total.
    check.add(f.priorPrepaymentPaid, u"پرداختي پيش پرداخت سنواتي"_s, pre.category(P::PriorPaid));
    check.add(f.currentPrepaymentPaid, u"پرداختي پيش پرداخت جاري"_s, pre.category(P::CurrentPaid));
    check.add(f.priorPrepaymentSettled, u"تسويه پيش پرداخت سنواتي"_s, pre.category(P::PriorSettled));
    check.add(f.currentPrepaymentSettled, u"تسويه پيش پرداخت جاري"_s, pre.category(P::CurrentSettled));
    check.add(f.inKindPaid, u"پرداختي حساب موجودي جنسي"_s, pre.category(P::InKindPaid));
    check.add(f.inKindSettled, u"تسويه موجودي جنسي ميل گرد"_s, pre.category(P::InKindSettled));
}

// The paid figure of one source title into the slot of that title, the two matched as names: the lines' copy of a
// title and the credit row's may hold other letter forms. Two sources whose titles are one name share their lines,
// so the lines are counted once, in the first slot of the name, as every join by a name takes its first row. Slots
// with no source stand for no name: each of them shows the paid of the untitled lines.
void addSlotsPaid(CoverCreditFigures &f, const QString &title, qint64 paid, FigureCheck &check) {
    const QString matched = nameAsMatched(title);
    if (matched.isEmpty()) {
        // Every slot without a title gets the full amount. With one titled source and 500 paid on
        // untitled lines, slots 2 and 3 both show 500, so the slots must not be summed to get the
        // project's paid figure.
        for (size_t i = 0; i < f.sourceSlots.size(); ++i)
            if (nameAsMatched(f.sourceSlots[i].title).isEmpty())
                check.add(f.sourceSlots[i].paid, slotFigure(u"پرداختي", int(i)), paid);
        return;
    }
    QStringList titles;
    for (const CreditSlot &slot : f.sourceSlots) titles << slot.title;
    // A title that matches no slot, such as that of a fourth source, adds nothing here; its amount
    // still counts in the project's paid total.
    if (const std::optional<qsizetype> slot = OneRowPerName(titles).rowOf(title))
        check.add(f.sourceSlots[size_t(*slot)].paid, slotFigure(u"پرداختي", int(*slot)), paid);
}

} // namespace

// Compared as a title by compute(), so the lines need not hold exactly these letter forms.
QString treasuryPaymentKind() {
    return u"اسناد خزانه"_s;
}

// Net paid amount in one category: payment codes add and settlement codes take off. A line of 1000
// with code 12 and one of 300 with code 13 give 700. The rule is built once and shared by the
// project and plan sums.
const CodeRule &CoverCreditStatus::paidRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        // Open at 0 and closed at 11: code 0 does not count, code 11 does.
        r.add(CodeSet::openClosed(0, 11), 0, +1);
        addEach(r, {12, 14, 16, 18}, 0, +1);
        r.add(CodeSet::closedOpen(20, 29), 0, +1).add(CodeSet::closed(53, 62), 0, +1);
        addEach(r, {63, 64, 65, 66}, 0, +1);
        r.add(CodeSet::closed(70, 79), 0, +1);
        addEach(r, {90, 92, 93}, 0, +1);
        // Open intervals leave out both ends, so codes strictly between 101 and 111 count except
        // 110 itself.
        r.add(CodeSet::open(101, 110), 0, +1).add(CodeSet::open(110, 111), 0, +1).add(CodeSet::open(114, 115), 0, +1);
        addEach(r, {125, 126, 141, 142, 143, 144, 147, 148, 149, 150, 151, 152, 160}, 0, +1);
        r.add(CodeSet::closed(164, 166), 0, +1);
        addEach(r, {167, 168, 169, 170, 171, 173, 175, 178, 179, 180}, 0, +1);
        r.add(CodeSet::textCode(u"88.1"_s), 0, +1);

        // From here on the sign is minus. Several of these codes, such as 48, 89 and 94 or 13, 80,
        // 91 and 176, appear in the prepayment rule as settlements.
        addEach(r, {13, 15, 19, 48, 50, 67, 68, 69, 80, 89, 91, 94}, 0, -1);
        r.add(CodeSet::open(111, 112), 0, -1).add(CodeSet::open(113, 114), 0, -1);
        addEach(r, {127, 128, 129, 159, 176}, 0, -1);
        return r;
    }();
    return rule;
}

// Sorts lines into paid and settled categories for prior prepayments, current prepayments and
// in-kind stock. Every sign is plus, because paid and settled are kept as separate totals and the
// subtraction is left to whoever shows a remainder.
const CodeRule &CoverCreditStatus::prepaymentRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        addEach(r, {47, 88}, PriorPaid, +1);
        // The text code 124.1 is listed both here and among the prior settlements; a change to one
        // entry does not affect the other.
        addTexts(r, {u"88.1", u"124.1"}, PriorPaid);
        addEach(r, {124, 125, 126}, PriorPaid, +1);
        r.add(CodeSet::open(112, 113), PriorPaid, +1).add(CodeSet::open(137, 138), PriorPaid, +1);

        addEach(r, {12, 79}, CurrentPaid, +1);
        r.add(CodeSet::open(110, 111), CurrentPaid, +1);

        addEach(r, {48, 89, 94}, PriorSettled, +1);
        addTexts(r, {u"48.1", u"155.1", u"89.1", u"94.1", u"124.1", u"127", u"128", u"129"}, PriorSettled);
        // The interval between 113 and 114 is listed again under the current settlements, so the
        // two categories share it.
        r.add(CodeSet::open(138, 139), PriorSettled, +1)
            .add(CodeSet::open(145, 146), PriorSettled, +1)
            .add(CodeSet::open(113, 114), PriorSettled, +1);

        addEach(r, {13, 80, 91, 176}, CurrentSettled, +1);
        r.add(CodeSet::open(113, 114), CurrentSettled, +1);

        addEach(r, {158}, InKindPaid, +1);

        addEach(r, {159}, InKindSettled, +1);
        addTexts(r, {u"159.1", u"161", u"161.1"}, InKindSettled);
        return r;
    }();
    return rule;
}

// Counts codes strictly between 0 and 3, strictly between 101 and 103 except 102 itself, and code
// 40. Codes 1 and 2 are in, code 3 is out.
const CodeRule &CoverCreditStatus::statementPaymentsRule() {
    static const CodeRule rule = [] {
        CodeRule r;
        r.add(CodeSet::open(0, 3), 0, +1).add(CodeSet::open(101, 102), 0, +1).add(CodeSet::open(102, 103), 0, +1);
        addEach(r, {40}, 0, +1);
        return r;
    }();
    return rule;
}

CoverCreditStatusResult CoverCreditStatus::compute(const QSqlDatabase &perYear, const Input &input,
                                                   const QSqlDatabase &contracts) {
    using namespace absorption;
    CoverCreditStatusResult out;
    CoverCreditFigures &f = out.figures;
    const QString treasury = treasuryPaymentKind();

    // The whole result is replaced, so a failure never hands back figures that are only partly
    // filled.
    auto fail = [&out](const QString &error) {
        out = CoverCreditStatusResult{};
        out.error = error;
        return out;
    };

    {
        // The enclosing braces end the snapshot before the contracts database is read; the credit
        // rows and all three line sums are taken while it lives.
        ReadSnapshot snapshot(perYear);
        if (!snapshot.ok()) return fail(snapshot.error());
        FigureCheck check(projectSource(input.project));
        if (const QString e = readCreditRows(perYear, input.project, f, check); !e.isEmpty()) return fail(e);

        // The project's lines by source title and payment kind: the sourceSlots, cash and treasury, prepayment figures.
        AbsorptionRequest project;
        // The order is relied on below: key column 0 is the source title and column 1 the payment
        // kind. Likewise measure 0 is the paid sum and measure 1 the prepayment categories.
        project.keyColumns = {u"onvan_manb"_s, u"noe_pardakht"_s};
        project.lines = db::Condition::equals(u"proje"_s, input.project);
        project.lineIdentities = false;
        project.measures = {Measure::codes(paidRule()), Measure::codes(prepaymentRule())};
        const AbsorptionResult p = computeAbsorption(perYear, project);
        if (!p.ok()) return fail(p.error());
        // A line without a payment kind counts as cash. The column is a parameter because the kind
        // is column 1 in the project sum and column 0 in the plan sum.
        const auto isTreasury = [&](const Key &k, int column) {
            return !k.isNull(column) && isTitle(k.text(column), treasury);
        };
        for (auto it = p.byKey().cbegin(); it != p.byKey().cend(); ++it) {
            const Key &k = it.key();
            const qint64 paid = it.value().measures.value(0).category(0);
            if (isTreasury(k, 1))
                check.add(f.projectPaidTreasury, u"پرداختي اسناد خزانه پروژه"_s, paid);
            else
                check.add(f.projectPaidCash, u"پرداختي پروژه"_s, paid);
            // Cash and treasury amounts of one title arrive under separate keys and both go into
            // the same slot; only the project totals keep them apart. A null title is treated as
            // an untitled line.
            addSlotsPaid(f, k.isNull(0) ? u""_s : k.text(0), paid, check);
            addPrepayment(f, it.value().measures.value(1), check);
        }

        AbsorptionRequest plan;
        plan.keyColumns = {u"noe_pardakht"_s};
        plan.lines = db::Condition::equals(u"barname"_s, input.plan);
        plan.lineIdentities = false;
        plan.measures = {Measure::codes(paidRule())};
        const AbsorptionResult pl = computeAbsorption(perYear, plan);
        if (!pl.ok()) return fail(pl.error());
        // Figures added from here on belong to the plan, so a refusal names the plan and not the
        // project.
        check.setSource(u"طرح "_s + input.plan);
        for (auto it = pl.byKey().cbegin(); it != pl.byKey().cend(); ++it) {
            const qint64 paid = it.value().measures.value(0).category(0);
            if (isTreasury(it.key(), 0))
                check.add(f.planPaidTreasury, u"پرداختي اسناد خزانه طرح"_s, paid);
            else
                check.add(f.planPaidCash, u"پرداختي طرح"_s, paid);
        }
        // Project and plan figures are settled together, and the contract sum is not started when
        // one of them is refused.
        if (!check.settle()) return fail(check.refusal());

        AbsorptionRequest contract;
        // Selected by the contract number alone, without the project.
        contract.lines = db::Condition::equals(u"gharardad"_s, input.contract);
        contract.lineIdentities = false;
        contract.measures = {Measure::codes(statementPaymentsRule())};
        const AbsorptionResult c = computeAbsorption(perYear, contract);
        if (!c.ok()) return fail(c.error());
        // Without key columns there is a single total under the empty key. It is taken as it
        // comes, with nothing added to it, so it does not go through the check.
        f.statementPayments = c.at(Key()).measures.value(0).category(0);
    }

    // Supplements are optional: without an open contracts database their numbers and dates stay
    // empty and the result still succeeds.
    if (contracts.isValid() && contracts.isOpen()) {
        if (const QString e = readSupplement(contracts, input.project, u"2"_s, f.supplement1Number, f.supplement1Date);
            !e.isEmpty())
            return fail(e);
        if (const QString e = readSupplement(contracts, input.project, u"3"_s, f.supplement2Number, f.supplement2Date);
            !e.isEmpty())
            return fail(e);
    }
    return out;
}

// A shorter variant for callers with their own paid rule. It fills the slots, one paid total
// without the cash and treasury split, and, if a rule is given, the prepayments. Plan, contract
// and supplement figures keep their defaults.
CoverCreditStatusResult CoverCreditStatus::computeSlots(const QSqlDatabase &perYear, const QString &project,
                                                        const CodeRule &paid, const CodeRule *prepayment) {
    using namespace absorption;
    CoverCreditStatusResult out;
    CoverCreditFigures &f = out.figures;
    const auto fail = [&out](const QString &error) {
        out = CoverCreditStatusResult{};
        out.error = error;
        return out;
    };
    ReadSnapshot snapshot(perYear);
    if (!snapshot.ok()) return fail(snapshot.error());
    FigureCheck check(projectSource(project));
    if (const QString e = readCreditRows(perYear, project, f, check); !e.isEmpty()) return fail(e);
    AbsorptionRequest request;
    request.keyColumns = {u"onvan_manb"_s};
    request.lines = db::Condition::equals(u"proje"_s, project);
    request.lineIdentities = false;
    request.measures = {Measure::codes(paid)};
    // The prepayment rule may be null. The second measure then does not exist, which is why the
    // loop reads it under the same condition.
    if (prepayment) request.measures << Measure::codes(*prepayment);
    const AbsorptionResult r = computeAbsorption(perYear, request);
    if (!r.ok()) return fail(r.error());
    for (auto it = r.byKey().cbegin(); it != r.byKey().cend(); ++it) {
        const qint64 paidOfTitle = it.value().measures.value(0).category(0);
        // Several empty slots share the untitled lines; the project's figure counts them once.
        check.add(f.projectPaid, u"پرداختي پروژه"_s, paidOfTitle);
        addSlotsPaid(f, it.key().isNull(0) ? u""_s : it.key().text(0), paidOfTitle, check);
        if (prepayment) addPrepayment(f, it.value().measures.value(1), check);
    }
    // The sums count only after this succeeds; a refusal discards the slots and totals alike.
    if (!check.settle()) return fail(check.refusal());
    return out;
}

// The keys are the names the templates read and do not always describe the figure stored under
// them, so a change has to be checked against both sides.
QVariantMap CoverCreditFigures::parameters() const {
    QVariantMap m;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        m[u"manb"_s + n] = sourceSlots[size_t(i)].title;
        m[u"atbar_manb"_s + n] = amountText(sourceSlots[size_t(i)].credit);
        m[u"takhsis_manb"_s + n] = amountText(sourceSlots[size_t(i)].allocation);
        m[u"daryafti_manb"_s + n] = amountText(sourceSlots[size_t(i)].received);
        // This key carries the amount paid from the source, not what remains of it.
        m[u"mande_manb"_s + n] = amountText(sourceSlots[size_t(i)].paid);
    }
    m[u"jam_atbar"_s] = amountText(projectCredit);
    m[u"jam_takhsis"_s] = amountText(projectAllocation);
    m[u"jam_daryafti"_s] = amountText(projectReceived);
    m[u"pardakhti"_s] = amountText(projectPaidCash);
    m[u"pardakhti_asnad"_s] = amountText(projectPaidTreasury);
    m[u"tankha"_s] = amountText(planPaidCash);
    m[u"tankha_asnad"_s] = amountText(planPaidTreasury);
    // The short keys from here to mande carry prepayments: atbar and takhsis the prior and current
    // amounts paid, daryafti and mande their settlements. The project's credit, allocation and
    // receipts are under the keys beginning with jam.
    m[u"atbar"_s] = amountText(priorPrepaymentPaid);
    m[u"takhsis"_s] = amountText(currentPrepaymentPaid);
    m[u"daryafti"_s] = amountText(priorPrepaymentSettled);
    m[u"mande"_s] = amountText(currentPrepaymentSettled);
    m[u"mojodi"_s] = amountText(inKindPaid);
    m[u"mande_mojodi"_s] = amountText(inKindSettled);
    m[u"shahrstan"_s] = amountText(statementPayments);
    m[u"t"_s] = supplement1Number;
    m[u"t2"_s] = supplement1Date;
    m[u"t3"_s] = supplement2Number;
    m[u"t4"_s] = supplement2Date;
    return m;
}

} // namespace vartash::covers
