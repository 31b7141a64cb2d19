// The typed rights request a window makes and the one answer it gets back. The rule itself lives in the
// session's rights module; windows and the kit only name what they ask for.
#pragma once

namespace vartash::ui {

// Which right a test reads.
enum class Right { Insert, Delete };

// The variants of the rights test, numbered as the house documentation numbers them.
enum class RightsVariant {
    Common = 1,          // refused on a withheld right; administrator or master password pass
    DigitsBypass = 2,    // as 1, but the six-digit form of the master password passes
    WithTabe = 3,        // `insert` withheld refuses always; `tabe` "true" refuses unless administrator / six digits
    NoBypass = 4,        // `insert` withheld refuses, nobody passes
    Silent = 5,          // `insert` withheld: the action does nothing, without a message
    ExactTrue = 6,       // `insert` not exactly "true" refuses unless administrator with master password
    ReadOnlyOpening = 7, // condition of 1 (or 2): the target window opens read-only instead
    ReadOnlyUnlessMaster = 8 // always read-only unless administrator or master password
};

// Which bypass the read-only opening (variant 7) follows: that of variant 1 or of variant 2.
enum class ReadOnlyBypass { AsCommon, AsDigits };

// What a window does with the answer.
enum class RightsOutcome {
    Allowed,         // go on
    RefusedNotice,   // show the access-restricted notice; stop
    RefusedSilently, // stop without a message
    ReadOnly         // open the target window with its table read-only; never a permission to write
};

struct RightsRequest {
    Right right = Right::Insert;
    RightsVariant variant = RightsVariant::Common;
    ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon;
};

// Only a plain "allowed" lets a write or delete go on; a read-only answer is a refusal for a write.
constexpr bool allowsWrite(RightsOutcome outcome) {
    return outcome == RightsOutcome::Allowed;
}

} // namespace vartash::ui
