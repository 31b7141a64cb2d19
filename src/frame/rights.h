// The rights test: one module for every variant the windows use.
#pragma once

#include "frame/session.h"

class QWidget;

namespace vartash::frame {

// The variants of the rights test, numbered as the house documentation numbers them.
enum class RightsVariant {
    Common = 1,              // refused on a withheld right; administrator or master password pass
    DigitsBypass = 2,        // as 1, but the six-digit form of the master password passes
    WithTabe = 3,            // `insert` withheld refuses always; `tabe` "true" refuses unless administrator / six digits
    NoBypass = 4,            // `insert` withheld refuses, nobody passes
    Silent = 5,              // `insert` withheld: the action does nothing, without a message
    ExactTrue = 6,           // `insert` not exactly "true" refuses unless administrator with master password
    ReadOnlyOpening = 7,     // condition of 1 (or 2): the target window opens read-only instead
    ReadOnlyUnlessMaster = 8 // always read-only unless administrator or master password
};

// Which right a test reads.
enum class Right { Insert, Delete };

// Which bypass the read-only opening (variant 7) follows: that of variant 1 or of variant 2.
enum class ReadOnlyBypass { AsCommon, AsDigits };

// What a window does with the answer.
enum class RightsOutcome {
    Allowed,          // go on
    RefusedNotice,    // show the access-restricted notice; stop
    RefusedSilently,  // stop without a message
    ReadOnly          // open the target window with its table read-only
};

// A right counts as withheld when it is "false" in either spelling (the editor's toggles write "False").
bool isWithheld(const QString &flag);

// The pure rule: no widgets, no database.
RightsOutcome evaluateRights(const UserRightsRow &rights, const SessionBypasses &bypasses, RightsVariant variant,
                             Right right = Right::Insert, ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);

RightsOutcome evaluateRights(const Session &session, RightsVariant variant, Right right = Right::Insert,
                             ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);

// For windows: runs the test and shows the access-restricted notice on RefusedNotice.
// Returns true when the action may go on (Allowed or ReadOnly; ask readOnly for which).
bool checkRights(QWidget *parent, const Session &session, RightsVariant variant, Right right = Right::Insert,
                 bool *readOnly = nullptr, ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);

} // namespace vartash::frame
