// The department rules of the tracking table, without windows: one table of state changes, the stamps they write
// and the entry's hand-off.
#include "expenses/tracking/tracking_states.h"
#include "name_typings.h"

#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::expenses;

namespace {

using D = TrackingDepartment;
using A = TrackingAction;

// One stamp for all tests. The two-digit year and the single-digit minute and second show the
// conversion: 1405/09/23 and 14:05:09 are what must be written.
const AuditStamp stamp{QStringLiteral("ali"), QStringLiteral("05/09/23"), QTime(14, 5, 9)};

// A row with neither a message nor a new state is a refusal without text, except for Clear, where
// the empty state is the result.
struct StateCase {
    const char *name;
    D department;
    A action;
    TrackingRowState row;
    QString message;  // refusal text; empty = allowed
    QString newState; // allowed: the department's new state (empty = cleared)
    bool asksReason = false;
};

// The parameters follow how often the cases need them, with the source last; the braces below
// follow the field order of TrackingRowState. All are strings, so a swapped pair would compile and
// quietly test the wrong column.
TrackingRowState row(const QString &type, const QString &review = {}, const QString &credits = {},
                     const QString &cheque = {}, const QString &pmsState = {}, const QString &outgoing = {},
                     const QString &source = {}) {
    return {type, source, review, credits, cheque, pmsState, outgoing};
}

// A type that must pass through the checks, next to one that credits exempts from them. Both stand
// above the table because constants of one file are initialised in order and the table copies
// their values.
const QString statement = QStringLiteral("وضعيت");
const QString prepayment = QStringLiteral("پيش پرداخت");

// States are "1" entered, "2" approved, "3" warned, "4" returned and empty for none. Several rows
// break more than one rule on purpose, to fix the order of the checks: in warningBeforeEnter the
// cheque unit has approved too, yet the missing entry is what gets reported. A return is stopped
// by "1" or "2" in the cheque unit, for exempt types as well; an empty or unknown text such as "5"
// does not stop it. PMS grants no exemption by type, only by the treasury bonds source.
const StateCase cases[] = {
    // credits: enter
    {"exemptEntersWithoutReview", D::Credits, A::Enter, row(QStringLiteral("پيش پ")), {}, "1"},
    {"statementEnteredBeforeReview",
     D::Credits,
     A::Enter,
     row(statement, "1"),
     QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد رسيدگي رسيده باشد"),
     {}},
    {"statementEntersAfterReview", D::Credits, A::Enter, row(statement, "2"), {}, "1"},
    // credits: approve
    {"prepaymentApprovedWithoutEnter", D::Credits, A::Approve, row(prepayment), {}, "2"},
    {"statementApprovedWithoutEnter",
     D::Credits,
     A::Approve,
     row(statement, "2"),
     QStringLiteral("قبل از تائيد بايد ورود به واحد ثبت شود"),
     {}},
    {"statementApprovedAfterEnter", D::Credits, A::Approve, row(statement, "2", "1"), {}, "2"},
    // credits: warning, checks in order
    {"warningBeforeReview",
     D::Credits,
     A::Warning,
     row(statement, "", "", "2"),
     QStringLiteral("واحد قبل تائيد نشده است"),
     {}},
    {"warningBeforeEnter",
     D::Credits,
     A::Warning,
     row(statement, "2", "2", "2"),
     QStringLiteral("براي اخطار در واحد اول بايد ورود به واحد ثبت شود"),
     {}},
    {"warningAfterNextApproved",
     D::Credits,
     A::Warning,
     row(statement, "2", "1", "2"),
     QStringLiteral("حواله در واحد بعدي تائيد شده است . شما قادر به اخطار در واحد نيستيد"),
     {}},
    {"warningNextWarned", D::Credits, A::Warning, row(statement, "2", "1", "3"), {}, "3", true},
    {"warningNextEmpty", D::Credits, A::Warning, row(statement, "2", "1"), {}, "3", true},
    {"warningExemptSkipsChecks", D::Credits, A::Warning, row(QStringLiteral("قرارداد"), "", "", "2"), {}, "3", true},
    // credits: return, for every type
    {"returnNextEntered",
     D::Credits,
     A::Return,
     row(statement, "2", "1", "1"),
     QStringLiteral("سند در واحد بعدي قرار گرفته است قابل بازگشت از واحد شما نميباشد"),
     {}},
    {"returnExemptNextApproved",
     D::Credits,
     A::Return,
     row(prepayment, "", "", "2"),
     QStringLiteral("سند در واحد بعدي قرار گرفته است قابل بازگشت از واحد شما نميباشد"),
     {}},
    {"returnNextEmpty", D::Credits, A::Return, row(statement, "2", "2"), {}, "4"},
    {"returnNextOtherText", D::Credits, A::Return, row(statement, "2", "2", "5"), {}, "4"},
    {"creditsClear", D::Credits, A::Clear, row(statement, "", "2"), {}, {}},
    // PMS
    {"pmsTreasuryBondsEnter",
     D::Pms,
     A::Enter,
     row(statement, "", "", "", "", "", QStringLiteral("اسناد خزانه ")),
     {},
     "1"},
    // The source title as the office's list may write it otherwise: the same title.
    {"pmsTreasuryBondsTypedOtherwise",
     D::Pms,
     A::Enter,
     row(statement, "", "", "", "", "", QStringLiteral("اسناد\u200cخزانه")),
     {},
     "1"},
    {"pmsOtherSourceWaitsForTheCheque",
     D::Pms,
     A::Enter,
     row(statement, "", "", "", "", "", QStringLiteral("اسناد خزانه ۲")),
     QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد صدور چك رسيده باشد"),
     {}},
    {"pmsEnterAfterCheque", D::Pms, A::Enter, row(statement, "", "", "2"), {}, "1"},
    {"pmsExemptTypeStillChecked",
     D::Pms,
     A::Enter,
     row(prepayment, "", "", "1"),
     QStringLiteral("قبل از ورود به واحد بايد به تائيد واحد صدور چك رسيده باشد"),
     {}},
    {"pmsApproveBeforeEnter",
     D::Pms,
     A::Approve,
     row(prepayment),
     QStringLiteral("قبل از تائيد بايد ورود به واحد ثبت شود"),
     {}},
    {"pmsApproveAfterEnter", D::Pms, A::Approve, row(statement, "", "", "", "1"), {}, "2"},
    {"pmsWarningBeforeReview",
     D::Pms,
     A::Warning,
     row(statement, "1", "", "", "1"),
     QStringLiteral("واحد قبل تائيد نشده است"),
     {}},
    {"pmsWarningBeforeEnter",
     D::Pms,
     A::Warning,
     row(statement, "2", "", "", "2"),
     QStringLiteral("براي اخطار در واحد اول بايد ورود به واحد ثبت شود"),
     {}},
    {"pmsWarningOutgoingApproved",
     D::Pms,
     A::Warning,
     row(statement, "2", "", "", "1", "2"),
     QStringLiteral("حواله در واحد بعدي تائيد شده است . شما قادر به اخطار در واحد نيستيد"),
     {}},
    {"pmsWarningOutgoingWarned", D::Pms, A::Warning, row(statement, "2", "", "", "1", "3"), {}, "3", true},
    {"pmsHasNoReturn", D::Pms, A::Return, row(statement), QStringLiteral(""), {}},
    {"pmsClear", D::Pms, A::Clear, row(statement, "", "", "", "2"), {}, {}},
    // the other seven departments do not move
    {"reviewDoesNotMove", D::Review, A::Enter, row(statement), QStringLiteral(""), {}},
};

class TrackingStateRules : public ::testing::TestWithParam<StateCase> {};

// Each row takes one of three ways through the body: a refusal ends after the message check, a
// Clear after its nulls, and the remaining moves go on to the stamp checks.
TEST_P(TrackingStateRules, refusesWithItsMessageOrMovesTheState) {
    const StateCase &c = GetParam();
    const TrackingOutcome out = applyTrackingAction(c.department, c.action, c.row, stamp);
    const TrackingDepartmentColumns &d = trackingColumns(c.department);
    // The second half catches rows with no text at all, such as pmsHasNoReturn and
    // reviewDoesNotMove: still refusals, but with an empty message.
    const bool refusal = !c.message.isEmpty() || (c.newState.isEmpty() && c.action != A::Clear);
    if (refusal) {
        EXPECT_TRUE(out.refused());
        EXPECT_EQ(out.message, c.message);
        EXPECT_TRUE(out.writes.isEmpty());
        return;
    }
    // Fatal, because the checks below read the writes, which mean nothing for another kind of
    // outcome.
    ASSERT_EQ(out.kind, TrackingOutcome::Kind::Write);
    EXPECT_EQ(out.asksReason, c.asksReason);
    if (c.action == A::Clear) {
        // Clearing means writing NULL to the four columns. That the column is among the writes is
        // asserted first, since a null value by itself would not prove it.
        for (const QString &column : {d.state, d.user, d.date, d.time}) {
            ASSERT_TRUE(out.writesColumn(column)) << column.toStdString();
            EXPECT_TRUE(out.valueOf(column).isNull()) << column.toStdString();
        }
        // Clear leaves chek alone, whereas every other allowed move in the table writes NULL to
        // it.
        EXPECT_FALSE(out.writesColumn(QStringLiteral("chek")));
        return;
    }
    EXPECT_EQ(out.valueOf(d.state).toString(), c.newState);
    ASSERT_TRUE(out.writesColumn(QStringLiteral("chek")));
    EXPECT_TRUE(out.valueOf(QStringLiteral("chek")).isNull());
    EXPECT_EQ(out.valueOf(d.date).toString(), QStringLiteral("1405/09/23"));
    // Hours, minutes and seconds are padded to two digits.
    EXPECT_EQ(out.valueOf(d.time).toString(), QStringLiteral("14:05:09"));
    // The return stamps date and time but keeps the user who last moved the document.
    EXPECT_EQ(out.writesColumn(d.user), c.action != A::Return);
    if (c.action != A::Return) {
        EXPECT_EQ(out.valueOf(d.user).toString(), QStringLiteral("ali"));
    }
    // Warnings and returns are posted straight away, while entering and approving are not. Clear
    // has left the test before this point.
    EXPECT_EQ(out.postsAtOnce, c.action == A::Warning || c.action == A::Return);
}

// The name field becomes part of the test name, so it must be unique in the table and made of
// letters and digits; googletest rejects duplicates and names with spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TrackingStateRules, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The hand-off depends on the credits state: "1" is approved and stamped, "2" needs nothing more,
// and the other states tried here are refused.
TEST(TrackingHandOff, approvesEnteredRowsOnlyAndStampsTheUser) {
    const TrackingOutcome approved = approveCreditsFromEntry(row(statement, "2", "1"), stamp);
    ASSERT_EQ(approved.kind, TrackingOutcome::Kind::Write);
    EXPECT_EQ(approved.valueOf(QStringLiteral("etebarat")).toString(), QStringLiteral("2"));
    EXPECT_EQ(approved.valueOf(QStringLiteral("user_etebarat")).toString(), QStringLiteral("ali"));
    EXPECT_EQ(approved.valueOf(QStringLiteral("date_etebarat")).toString(), QStringLiteral("1405/09/23"));
    EXPECT_TRUE(approved.valueOf(QStringLiteral("chek")).isNull());
    EXPECT_TRUE(approved.writesColumn(QStringLiteral("chek")));

    // Already approved is neither a refusal nor a write, so the first user's stamp is not replaced
    // by this one.
    const TrackingOutcome already = approveCreditsFromEntry(row(statement, "2", "2"), stamp);
    EXPECT_EQ(already.kind, TrackingOutcome::Kind::Nothing);
    EXPECT_TRUE(already.writes.isEmpty());

    // The type is prepayment on purpose. In the table above it may be approved without having been
    // entered, but the hand-off makes no such exception.
    for (const QString &state : {QString(), QStringLiteral("3"), QStringLiteral("4")}) {
        const TrackingOutcome refused = approveCreditsFromEntry(row(prepayment, "2", state), stamp);
        EXPECT_TRUE(refused.refused());
        // The text ends in a space and is compared exactly. It is also a different sentence from
        // the one Approve gives for a missing entry.
        EXPECT_EQ(refused.message, QStringLiteral("قبل از تائيد واحد بايد ورود به واحد ثبت شود "));
    }
}

// 96 belongs to 1396 and 05 to 1405. A date whose year is not two digits comes back unchanged
// instead of being given a century.
TEST(TrackingDates, stampsTakeTheCenturyOfTheTwoDigitYear) {
    EXPECT_EQ(trackingStampDate(QStringLiteral("96/07/30")), QStringLiteral("1396/07/30"));
    EXPECT_EQ(trackingStampDate(QStringLiteral("05/01/02")), QStringLiteral("1405/01/02"));
    EXPECT_EQ(trackingStampDate(QStringLiteral("x5/01/02")), QStringLiteral("x5/01/02"));
}

TEST(TrackingLists, yearsRunFromEightyEightToTheFiscalYearAndExemptTypesHoweverTyped) {
    const QStringList years = trackingYearList(QStringLiteral("05"));
    // 88 to 99 makes twelve years and 00 to 05 another six, so index 11 is the last year before
    // the turn of the century.
    ASSERT_EQ(years.size(), 18);
    EXPECT_EQ(years.first(), QStringLiteral("88"));
    EXPECT_EQ(years.at(11), QStringLiteral("99"));
    EXPECT_EQ(years.last(), QStringLiteral("05"));
    // A fiscal year before the turn ends the list there, without running on into 00.
    EXPECT_EQ(trackingYearList(QStringLiteral("97")).last(), QStringLiteral("97"));

    const QStringList types = trackingDocumentTypes(QStringLiteral("M"));
    ASSERT_EQ(types.size(), 13);
    // The argument is placed in the list as it is, in seventh position.
    EXPECT_EQ(types.at(6), QStringLiteral("M"));
    int exempt = 0;
    for (const QString &t : types) exempt += isExemptTrackingType(t) ? 1 : 0;
    EXPECT_EQ(exempt, 9); // the list holds nine of the eleven exempt texts
    // A type typed into the raw editor is the type of the list, however it is typed.
    for (const QString &typed : vartash::testing::typingsOf(prepayment))
        EXPECT_TRUE(isExemptTrackingType(typed)) << typed.toStdString();
    // A further number after the text makes it another type, so tolerance for typing must not turn
    // into matching by prefix.
    EXPECT_FALSE(isExemptTrackingType(prepayment + QStringLiteral(" ۲")));
}

} // namespace
