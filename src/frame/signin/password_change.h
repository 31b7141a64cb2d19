// The password change the main window offers to the signed-in user (its users actions), beside the user store it
// writes through.
#pragma once

#include "frame/startup/session.h"

class QWidget;

namespace vartash::frame {

// The administrator signed in with the master password, or anybody who types the users code, gets the rights
// editor; a user who types his current password sets a new one. Returns true when a password was changed.
bool runPasswordChange(QWidget *parent, Session &session);

// Asks the new password a second time; true when both answers are the same. A cancelled box ends it silently, a
// different answer with a message, so a typo never becomes a password nobody knows.
bool confirmNewPassword(QWidget *parent, const QString &fresh);

} // namespace vartash::frame
