// The rights test: one module for every variant the windows use.
#pragma once

#include "frame/startup/session.h"
#include "ui/rights_request.h"

namespace vartash::frame {

// The typed request and its one answer are the kit's, so that windows outside the frame ask in the same words.
using ui::ReadOnlyBypass;
using ui::Right;
using ui::RightsOutcome;
using ui::RightsVariant;

// A right counts as withheld when it is "false" in either spelling (the editor's toggles write "False").
bool isWithheld(const QString &flag);

// The pure rule: no widgets, no database. A read-only answer only ever opens a window read-only; it never allows a
// write.
RightsOutcome evaluateRights(const UserRightsRow &rights, const SessionBypasses &bypasses, RightsVariant variant,
                             Right right = Right::Insert, ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);

// Nobody signed in and the guest hold no right at all.
RightsOutcome evaluateRights(const Session &session, RightsVariant variant, Right right = Right::Insert,
                             ReadOnlyBypass readOnlyBypass = ReadOnlyBypass::AsCommon);
RightsOutcome evaluateRights(const Session &session, const ui::RightsRequest &request);

} // namespace vartash::frame
