// A user signed in as the sign-in window leaves the session, for tests that start past the sign-in: the run's
// session (frame::Session) for windows built through the session's context, the facts alone for windows given a
// bare window context.
#pragma once

#include "frame/startup/session.h"
#include "ui/window_context.h"

#include <QString>

namespace vartash::testing {

// `name` signed in holding the insert and delete rights given ("true" / "false" as the users table stores them);
// the other rights and the bypasses stay as the test set them.
inline void signIn(frame::Session &session, const QString &name, const QString &insert, const QString &delet) {
    session.user.signedIn = true;
    session.user.name = name;
    session.user.rights.insert = insert;
    session.user.rights.delet = delet;
}

// `name` signed in with a whole rights row, as read from the users table; nothing of an earlier user stays.
inline void signIn(frame::Session &session, const QString &name, const frame::UserRightsRow &rights) {
    session.user = frame::SignedInUser{};
    session.user.signedIn = true;
    session.user.name = name;
    session.user.rights = rights;
}

// What a window reads of the session of a signed-in user on a given day (and fiscal year).
inline ui::SessionFacts signedInFacts(const QString &userName, const QString &dateOfDay,
                                      const QString &fiscalYear = QString()) {
    ui::SessionFacts facts;
    facts.userName = userName;
    facts.dateOfDay = dateOfDay;
    facts.fiscalYear = fiscalYear;
    facts.signedIn = true;
    return facts;
}

} // namespace vartash::testing
