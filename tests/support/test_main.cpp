// Every test executable runs inside one QApplication, so widget tests and
// code that needs an event loop work alike; the platform is offscreen.
#include "db/secret_hash.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Progress bars and self-closing notices fill at once: tests wait for what they do, not for how fast.
    if (qEnvironmentVariableIsEmpty("VARTASH_PACE_MS")) qputenv("VARTASH_PACE_MS", "1");
    // Throw-away installations: a password hash at the least cost the scheme allows, checked the same way.
    vartash::db::SecretHash::setRunCost(vartash::db::SecretHash::Cost::Cheapest);
    QApplication app(argc, argv);
    // Windows take their direction from the application, as they do in the program itself.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
