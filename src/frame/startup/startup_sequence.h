// The start-up steps without the window: edition, server name, connections and the date of the day.
#pragma once

#include "frame/startup/session.h"

#include <QString>

namespace vartash {
class Clock;
}

namespace vartash::frame {

struct StartupOutcome {
    bool ok = false;
    QString message; // Persian message to show when !ok (the data layer's text where it failed)
};

// Reads a small start file whole, as it is (no trimming, line breaks kept). False with a Persian message when the
// file cannot be read.
bool readStartFile(const QString &path, QString *text, QString *error);

// Runs the start-up sequence on a session whose installationDir and settings are set: reads "id.txt", chooses the
// edition (exact whole text), reads and validates its server name file, opens the per-year database, reads the
// organisation record and writes the date of the day to it once, already in its final form. Stops at the first
// failing step; the session keeps what was settled before it. connectionPrefix keeps connection names apart
// when several sessions live in one process.
StartupOutcome runStartupSequence(Session &session, const Clock &clock,
                                  const QString &connectionPrefix = QStringLiteral("vartash"));

} // namespace vartash::frame
