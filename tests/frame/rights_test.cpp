// The rights test over every variant, as one table of cases.
#include "frame/rights/rights.h"

#include <gtest/gtest.h>

using namespace vartash::frame;

namespace {

// These are the callers the first table tries. Each stands for a set of session bypasses rather
// than a user row, so any of them can be paired with any rights text.
enum class Who { User, Administrator, MasterPassword, MasterDigits };

// Starts from a default-built SessionBypasses and sets just the flags the caller holds, so the
// User cases rely on those defaults granting nothing.
SessionBypasses bypassesOf(Who who) {
    SessionBypasses b;
    switch (who) {
    case Who::User:
        break;
    case Who::Administrator:
        b.administrator = true;
        // The administrator carries the master password flag as well. Variant 6 asks for both, so
        // v6_administrator is allowed while v6_master_password_alone, with one flag, is refused.
        // No case here tries an administrator without the master password.
        b.masterPassword = true;
        break;
    case Who::MasterPassword:
        b.masterPassword = true;
        break;
    case Who::MasterDigits:
        // The digits flag stands alone, without the master password. That keeps the two bypasses
        // apart: this caller passes in v2_digits and is refused in v1_digits_do_not_pass.
        b.masterDigits = true;
        break;
    }
    return b;
}

// The rows of kCases fill this struct by position, and three neighbouring fields share one type.
// Swapping or inserting a field among them would still compile and quietly change what the cases
// test.
struct RightsCase {
    const char *name;
    RightsVariant variant;
    Right right;
    // The column texts are kept as raw strings because their exact spelling is under test: "false"
    // and "False" withhold the right in variant 1, while "FALSE" and the empty text do not.
    const char *insert;
    const char *delet;
    // Filled in variant 3 rows alone; the other variants leave it empty.
    const char *tabe;
    Who who;
    RightsOutcome expected;
    // Being last and defaulted, this can be left out of a row. One pair depends on it:
    // v7_digits_as_common and v7_digits_as_digits have the same texts and caller, but the first
    // opens read-only and the second, with AsDigits, is allowed.
    ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon;
};

using O = RightsOutcome;
using V = RightsVariant;

// The first field becomes part of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores. A new variant needs rows for the spellings it accepts and
// for each bypass it honours or ignores.
const RightsCase kCases[] = {
    // Variant 1: withheld right refuses unless administrator or master password.
    {"v1_true_passes", V::Common, Right::Insert, "true", "true", "", Who::User, O::Allowed},
    {"v1_false_refused", V::Common, Right::Insert, "false", "true", "", Who::User, O::RefusedNotice},
    {"v1_False_withheld_too", V::Common, Right::Insert, "False", "true", "", Who::User, O::RefusedNotice},
    {"v1_FALSE_not_a_spelling", V::Common, Right::Insert, "FALSE", "true", "", Who::User, O::Allowed},
    {"v1_empty_passes", V::Common, Right::Insert, "", "", "", Who::User, O::Allowed},
    {"v1_delete_reads_delet", V::Common, Right::Delete, "true", "false", "", Who::User, O::RefusedNotice},
    {"v1_delete_ignores_insert", V::Common, Right::Delete, "false", "true", "", Who::User, O::Allowed},
    {"v1_administrator", V::Common, Right::Insert, "false", "false", "", Who::Administrator, O::Allowed},
    {"v1_master_password", V::Common, Right::Insert, "false", "false", "", Who::MasterPassword, O::Allowed},
    {"v1_digits_do_not_pass", V::Common, Right::Insert, "false", "false", "", Who::MasterDigits, O::RefusedNotice},
    // Variant 2: the six-digit form passes, the master password itself does not.
    {"v2_false_refused", V::DigitsBypass, Right::Insert, "false", "", "", Who::User, O::RefusedNotice},
    {"v2_digits", V::DigitsBypass, Right::Insert, "false", "", "", Who::MasterDigits, O::Allowed},
    {"v2_administrator", V::DigitsBypass, Right::Delete, "", "False", "", Who::Administrator, O::Allowed},
    {"v2_master_password_alone", V::DigitsBypass, Right::Insert, "false", "", "", Who::MasterPassword,
     O::RefusedNotice},
    // Variant 3: `insert` withheld refuses everyone; `tabe` "true" refuses unless administrator or six digits.
    {"v3_insert_false_administrator", V::WithTabe, Right::Insert, "false", "", "", Who::Administrator,
     O::RefusedNotice},
    {"v3_insert_False_user", V::WithTabe, Right::Insert, "False", "", "", Who::User, O::RefusedNotice},
    {"v3_tabe_true_user", V::WithTabe, Right::Insert, "true", "", "true", Who::User, O::RefusedNotice},
    {"v3_tabe_true_digits", V::WithTabe, Right::Insert, "true", "", "true", Who::MasterDigits, O::Allowed},
    {"v3_tabe_true_administrator", V::WithTabe, Right::Insert, "true", "", "true", Who::Administrator, O::Allowed},
    {"v3_tabe_True_not_exact", V::WithTabe, Right::Insert, "true", "", "True", Who::User, O::Allowed},
    {"v3_plain_user", V::WithTabe, Right::Insert, "true", "", "false", Who::User, O::Allowed},
    // Variant 4: no bypass.
    {"v4_false_administrator", V::NoBypass, Right::Insert, "false", "", "", Who::Administrator, O::RefusedNotice},
    {"v4_False_user", V::NoBypass, Right::Insert, "False", "", "", Who::User, O::RefusedNotice},
    {"v4_true", V::NoBypass, Right::Insert, "true", "", "", Who::User, O::Allowed},
    // Variant 5: silent.
    {"v5_false_silent", V::Silent, Right::Insert, "false", "", "", Who::User, O::RefusedSilently},
    {"v5_false_administrator_silent", V::Silent, Right::Insert, "false", "", "", Who::Administrator,
     O::RefusedSilently},
    {"v5_true", V::Silent, Right::Insert, "true", "", "", Who::User, O::Allowed},
    // Variant 6: exactly "true", or the administrator with the master password.
    {"v6_true", V::ExactTrue, Right::Insert, "true", "", "", Who::User, O::Allowed},
    {"v6_False_refused", V::ExactTrue, Right::Insert, "False", "", "", Who::User, O::RefusedNotice},
    {"v6_True_refused", V::ExactTrue, Right::Insert, "True", "", "", Who::User, O::RefusedNotice},
    {"v6_empty_refused", V::ExactTrue, Right::Insert, "", "", "", Who::User, O::RefusedNotice},
    {"v6_master_password_alone", V::ExactTrue, Right::Insert, "false", "", "", Who::MasterPassword, O::RefusedNotice},
    {"v6_administrator", V::ExactTrue, Right::Insert, "false", "", "", Who::Administrator, O::Allowed},
    // Variant 7: read-only opening in place of refusal, with the bypass of variant 1 or of variant 2.
    {"v7_false_read_only", V::ReadOnlyOpening, Right::Insert, "false", "", "", Who::User, O::ReadOnly},
    {"v7_False_read_only", V::ReadOnlyOpening, Right::Delete, "", "False", "", Who::User, O::ReadOnly},
    {"v7_true", V::ReadOnlyOpening, Right::Insert, "true", "", "", Who::User, O::Allowed},
    {"v7_master_password", V::ReadOnlyOpening, Right::Insert, "false", "", "", Who::MasterPassword, O::Allowed},
    {"v7_digits_as_common", V::ReadOnlyOpening, Right::Insert, "false", "", "", Who::MasterDigits, O::ReadOnly},
    {"v7_digits_as_digits", V::ReadOnlyOpening, Right::Insert, "false", "", "", Who::MasterDigits, O::Allowed,
     ReadOnlyBypass::AsDigits},
    // Variant 8: read-only for everyone but the administrator and the master password.
    {"v8_true_user_read_only", V::ReadOnlyUnlessMaster, Right::Insert, "true", "true", "", Who::User, O::ReadOnly},
    {"v8_administrator", V::ReadOnlyUnlessMaster, Right::Insert, "false", "", "", Who::Administrator, O::Allowed},
    {"v8_master_password", V::ReadOnlyUnlessMaster, Right::Insert, "", "", "", Who::MasterPassword, O::Allowed},
    {"v8_digits_read_only", V::ReadOnlyUnlessMaster, Right::Insert, "true", "", "", Who::MasterDigits, O::ReadOnly},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RightsCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const RightsCase &c, std::ostream *os) {
    *os << c.name;
}

class RightsTable : public ::testing::TestWithParam<RightsCase> {};

// Each case is evaluated twice from the same inputs, once with the row and bypasses passed
// directly and once through a session, so a difference between the two overloads shows up as a
// failure of the second check.
TEST_P(RightsTable, outcome) {
    const RightsCase &c = GetParam();
    UserRightsRow row;
    row.insert = QString::fromUtf8(c.insert);
    row.delet = QString::fromUtf8(c.delet);
    row.tabe = QString::fromUtf8(c.tabe);
    EXPECT_EQ(evaluateRights(row, bypassesOf(c.who), c.variant, c.right, c.readOnlyBypass), c.expected);

    // The session form gives the same answer for a signed-in user.
    Session session;
    // Needed for the two forms to agree: a session with nobody signed in is refused even when its
    // row says "true", as the last test of this group checks.
    session.user.signedIn = true;
    session.user.rights = row;
    session.user.bypasses = bypassesOf(c.who);
    EXPECT_EQ(evaluateRights(session, c.variant, c.right, c.readOnlyBypass), c.expected);
}

// The lambda replaces the default numeric suffix with the case's name, so a single row can be
// picked by a test filter, for example AllVariants/RightsTable.outcome/v6_True_refused.
INSTANTIATE_TEST_SUITE_P(AllVariants, RightsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RightsCase> &info) { return std::string(info.param.name); });

TEST(Rights, nobodySignedInHoldsNoRight) {
    Session session;
    // The row grants the insert right on purpose, so that the refusals below come from the missing
    // sign-in and not from a withheld column.
    session.user.rights.insert = QStringLiteral("true");
    EXPECT_EQ(evaluateRights(session, RightsVariant::Common), RightsOutcome::RefusedNotice);
    EXPECT_EQ(evaluateRights(session, RightsVariant::Silent), RightsOutcome::RefusedSilently);
    // The refusal keeps the form of its variant: a notice, silence, or here a read-only opening.
    EXPECT_EQ(evaluateRights(session, RightsVariant::ReadOnlyUnlessMaster), RightsOutcome::ReadOnly);
}

} // namespace

// The rights test as a window meets it through its context: what the rights module answers reaches the window
// unchanged, only "allowed" lets a write go on, and the guest holds no right at all.
#include "common/persian_date.h"
#include "frame/startup/session_context.h"

namespace {

// Guest is a state of its own, neither signed in nor the same as Nobody, and the session flags
// below are derived from it.
enum class Signed { User, Administrator, Guest, Nobody };

struct ContextCase {
    const char *name;
    RightsVariant variant;
    // One text serves both the insert and the delete column, which lets a case expect a single
    // outcome for both rights.
    const char *insert;
    Signed who;
    RightsOutcome expected;
};

// The guest and nobody rows all hold "true", so the rights text cannot be what refuses them.
// Compare v1_user_allowed with v1_guest_refused: same variant, same text, different sign-in.
const ContextCase kContextCases[] = {
    {"v1_user_allowed", V::Common, "true", Signed::User, O::Allowed},
    {"v1_withheld_refused", V::Common, "false", Signed::User, O::RefusedNotice},
    {"v5_withheld_silent", V::Silent, "false", Signed::User, O::RefusedSilently},
    {"v7_withheld_read_only", V::ReadOnlyOpening, "false", Signed::User, O::ReadOnly},
    {"v7_user_allowed", V::ReadOnlyOpening, "true", Signed::User, O::Allowed},
    {"v8_user_read_only", V::ReadOnlyUnlessMaster, "true", Signed::User, O::ReadOnly},
    {"v8_administrator_allowed", V::ReadOnlyUnlessMaster, "false", Signed::Administrator, O::Allowed},
    {"v1_guest_refused", V::Common, "true", Signed::Guest, O::RefusedNotice},
    {"v2_guest_refused", V::DigitsBypass, "true", Signed::Guest, O::RefusedNotice},
    {"v6_guest_refused", V::ExactTrue, "true", Signed::Guest, O::RefusedNotice},
    {"v7_guest_read_only", V::ReadOnlyOpening, "true", Signed::Guest, O::ReadOnly},
    {"v8_guest_read_only", V::ReadOnlyUnlessMaster, "true", Signed::Guest, O::ReadOnly},
    {"v1_nobody_refused", V::Common, "true", Signed::Nobody, O::RefusedNotice},
};

void PrintTo(const ContextCase &c, std::ostream *os) {
    *os << c.name;
}

class RightsThroughTheWindowContext : public ::testing::TestWithParam<ContextCase> {};

// Follows one session through makeWindowContext and asks the resulting context for both rights.
TEST_P(RightsThroughTheWindowContext, answerReachesTheWindowUnchangedAndOnlyAllowedWrites) {
    const ContextCase &c = GetParam();
    Session session;
    // A guest leaves this false and sets the guest flag instead; Nobody leaves both false.
    session.user.signedIn = c.who == Signed::User || c.who == Signed::Administrator;
    session.user.guest = c.who == Signed::Guest;
    session.user.rights.insert = QString::fromUtf8(c.insert);
    session.user.rights.delet = QString::fromUtf8(c.insert);
    // The guest keeps no bypass even when a stale one is left in the session.
    session.user.bypasses.administrator = c.who == Signed::Administrator || c.who == Signed::Guest;
    // With both flags set, a guest has what lets the administrator through in
    // v8_administrator_allowed, yet v8_guest_read_only still expects a read-only opening.
    session.user.bypasses.masterPassword = c.who == Signed::Administrator || c.who == Signed::Guest;
    const vartash::TestClock clock;
    // The session is filled completely before the context is made, and both session and clock are
    // declared earlier, so they outlive it.
    const vartash::ui::WindowContext context = makeWindowContext(session, clock);
    EXPECT_EQ(context.guestSignedIn(), c.who == Signed::Guest);
    for (const Right right : {Right::Insert, Right::Delete}) {
        const vartash::ui::RightsRequest request{right, c.variant};
        EXPECT_EQ(context.rights(request), c.expected);
        // A read-only answer is not a refusal to open, but it must still block writing: for
        // v7_withheld_read_only the expected value here is false, just as for the refusals.
        EXPECT_EQ(vartash::ui::allowsWrite(context.rights(request)), c.expected == O::Allowed);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RightsThroughTheWindowContext, ::testing::ValuesIn(kContextCases),
                         [](const ::testing::TestParamInfo<ContextCase> &info) {
                             // Names need to be unique within this table only, since the suite
                             // name already separates these cases from those of the first table.
                             return std::string(info.param.name);
                         });

} // namespace
