// Suites over every window of the catalogue on a laptop's two screens: ctest runs each such suite once on a 1024x768
// and once on a 1366x768 screen (the offscreen platform given that screen); on a smaller screen the suite skips.
#pragma once

#include "app/program_windows.h"
#include "startup_support.h"

#include "db/sample_data.h"
#include "ui/app_style.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace vartash::frame::testing {

class LaptopScreenSuite : public ::testing::Test {
protected:
    void SetUp() override {
        const QSize screen = QGuiApplication::primaryScreen()->size();
        if (screen.width() < 1024 || screen.height() < 768)
            GTEST_SKIP() << "the screen is smaller than a laptop's; ctest runs this suite on a 1024x768 and a "
                            "1366x768 screen";
        ui::applyApplicationStyle(*qApp);
    }
};

// The installation started, the administrator signed in, every window of the program registered and the sample
// data loaded, as `--sample-data` gives a first look.
inline void openWithSampleData(FrameEnvironment &env, ui::WindowRegistry &registry) {
    ASSERT_TRUE(env.start());
    ASSERT_TRUE(env.signInAs(env.adminName(), env.masterPassword()));
    registerProgramWindows(registry, env.session);
    QString error;
    ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
}

} // namespace vartash::frame::testing
