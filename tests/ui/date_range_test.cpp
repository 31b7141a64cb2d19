// The refusal of a reversed date range that every window with two date boxes shares: century order across the
// 1399/1400 boundary, open ends, and the message shown only when it refuses.
#include "ui/date_range.h"
#include "ui/kit_texts.h"
#include "ui_test_support.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vartash::ui;
using vartash::ui::testing::ModalCatcher;

TEST(ReversedDateRange, refusedOnlyWhenTheStartComesAfterTheEndInCenturyOrderAndSaysSoOnce) {
    struct Case {
        const char *from;
        const char *to;
        bool refused;
    } cases[] = {
        {"05/01/01", "95/12/29", true},    {"99/01/01", "05/12/30", false}, // across 1399/1400
        {"00/01/01", "99/12/29", true},    {"99/12/29", "00/01/01", false}, {"59/12/29", "60/01/01", true},
        {"60/01/01", "59/12/29", false},   {"05/01/02", "05/01/01", true},  {"05/01/01", "05/01/01", false},
        {"", "95/01/01", false},           {"05/01/01", "", false},         {"1405/01/01", "95/12/29", true},
        {"1395/01/01", "05/01/01", false},
    };
    QWidget window;
    auto *from = new QLineEdit(&window);
    auto *to = new QLineEdit(&window);
    for (const Case &c : cases) {
        ModalCatcher catcher;
        from->setText(QString::fromLatin1(c.from));
        to->setText(QString::fromLatin1(c.to));
        EXPECT_EQ(refuseReversedRange(&window, from, to), c.refused) << c.from << " .. " << c.to;
        EXPECT_EQ(catcher.texts(), c.refused ? QStringList{texts::kReversedDateRange} : QStringList())
            << c.from << " .. " << c.to;
    }
}
