/*
 * Answers whether an action may go on, is refused with or without a notice, or opens its window
 * read-only. The session overloads choose the rights row and bypasses, and then hand over to the
 * pure rule, which depends on nothing but its arguments. Showing the notice is left to the caller.
 */
#include "frame/rights/rights.h"

namespace vartash::frame {

// Exactly these two spellings count; any other text, an empty flag included, is not withheld.
// ExactTrue does not use this test and demands "true" itself.
bool isWithheld(const QString &flag) {
    return flag == QLatin1String("false") || flag == QLatin1String("False");
}

namespace {

bool passesCommonBypass(const SessionBypasses &b) {
    return b.administrator || b.masterPassword;
}
bool passesDigitsBypass(const SessionBypasses &b) {
    return b.administrator || b.masterDigits;
}

} // namespace

RightsOutcome evaluateRights(const UserRightsRow &rights, const SessionBypasses &bypasses, RightsVariant variant,
                             Right right, ReadOnlyBypass readOnlyBypass) {
    // Only Common, DigitsBypass and ReadOnlyOpening use this flag. WithTabe, NoBypass, Silent and
    // ExactTrue read insert even when the delete right is asked for.
    const QString &flag = right == Right::Delete ? rights.delet : rights.insert;
    switch (variant) {
    case RightsVariant::Common:
        return isWithheld(flag) && !passesCommonBypass(bypasses) ? RightsOutcome::RefusedNotice
                                                                 : RightsOutcome::Allowed;
    case RightsVariant::DigitsBypass:
        return isWithheld(flag) && !passesDigitsBypass(bypasses) ? RightsOutcome::RefusedNotice
                                                                 : RightsOutcome::Allowed;
    case RightsVariant::WithTabe:
        // The order matters: a withheld insert refuses even an administrator, while tabe "true"
        // refuses only those without a digits bypass.
        if (isWithheld(rights.insert)) return RightsOutcome::RefusedNotice;
        if (rights.tabe == QLatin1String("true") && !passesDigitsBypass(bypasses)) return RightsOutcome::RefusedNotice;
        return RightsOutcome::Allowed;
    case RightsVariant::NoBypass:
        return isWithheld(rights.insert) ? RightsOutcome::RefusedNotice : RightsOutcome::Allowed;
    case RightsVariant::Silent:
        return isWithheld(rights.insert) ? RightsOutcome::RefusedSilently : RightsOutcome::Allowed;
    case RightsVariant::ExactTrue:
        // Both conditions of the bypass: the administrator's label is only given with the master password.
        if (rights.insert != QLatin1String("true") && !(bypasses.administrator && bypasses.masterPassword))
            return RightsOutcome::RefusedNotice;
        return RightsOutcome::Allowed;
    case RightsVariant::ReadOnlyOpening: {
        const bool passes =
            readOnlyBypass == ReadOnlyBypass::AsDigits ? passesDigitsBypass(bypasses) : passesCommonBypass(bypasses);
        return isWithheld(flag) && !passes ? RightsOutcome::ReadOnly : RightsOutcome::Allowed;
    }
    // Looks at the bypass alone; a user whose insert is "true" still gets ReadOnly without one.
    case RightsVariant::ReadOnlyUnlessMaster:
        return passesCommonBypass(bypasses) ? RightsOutcome::Allowed : RightsOutcome::ReadOnly;
    }
    // Reached only by a value outside the enumeration, which is refused.
    return RightsOutcome::RefusedNotice;
}

RightsOutcome evaluateRights(const Session &session, RightsVariant variant, Right right,
                             ReadOnlyBypass readOnlyBypass) {
    if (!session.user.signedIn || session.user.guest) {
        // tabe is "true" because that is its restricting value, unlike the other two. The row
        // still passes through the variant's own rule, so Silent, for example, refuses without a
        // notice here too.
        UserRightsRow none;
        none.insert = none.delet = QStringLiteral("false");
        none.tabe = QStringLiteral("true");
        return evaluateRights(none, SessionBypasses{}, variant, right, readOnlyBypass);
    }
    return evaluateRights(session.user.rights, session.user.bypasses, variant, right, readOnlyBypass);
}

RightsOutcome evaluateRights(const Session &session, const ui::RightsRequest &request) {
    return evaluateRights(session, request.variant, request.right, request.readOnlyBypass);
}

} // namespace vartash::frame
