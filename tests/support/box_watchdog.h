// A box nobody answers fails the test that opened it instead of holding the run for ever. Every test executable
// watches the modal boxes (Qt's boxes and dialogs, the kit's notices): one open for longer than boxPatienceMs() while
// no answer is armed is reported as a failure with its text and closed as Esc would close it; later boxes of a test
// that failed so are closed without waiting. Helpers that answer boxes (whenModalShown, ModalCatcher) arm an answer
// while they wait; a test that answers a box its own way, slowly, holds an ArmedBoxAnswer meanwhile.
#pragma once

#include "waits.h"

class QObject;

namespace vartash::testing {

// How long a box may wait for an answer nobody armed, in milliseconds: a box nobody will answer is a fault, and one a
// test answers its own way may come late on a busy machine.
inline int &boxPatienceMs() {
    static int patience = kFaultBoundMs;
    return patience;
}

// How many answers are armed now.
inline int &armedBoxAnswers() {
    static int count = 0;
    return count;
}

class ArmedBoxAnswer {
public:
    ArmedBoxAnswer() { ++armedBoxAnswers(); }
    ~ArmedBoxAnswer() { --armedBoxAnswers(); }
    ArmedBoxAnswer(const ArmedBoxAnswer &) = delete;
    ArmedBoxAnswer &operator=(const ArmedBoxAnswer &) = delete;
};

// Starts the watch; test_main does it once the application exists.
void watchUnansweredBoxes();

// The owner of what the running test armed to run later (an answer to a box it waits for): whatever of it is left is
// deleted as the test ends, so an answer armed for a box that never came cannot answer a later test's box with what
// the ended test held (its fixture, gone by then).
QObject *runningTestsAnswers();

} // namespace vartash::testing
