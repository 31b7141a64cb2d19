// What the report rules share with the windows that run them, used here without any widget.
#include "common/report_run.h"
#include "no_case_ran.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

using namespace vartash;

// The century turns at 60: year 59 becomes 1459, while 60 becomes 1360. Month and day keep their
// digits, unpadded. An empty text, a four-digit year and a year that is not a number come back
// unchanged.
TEST(ReportRun, PrintedDatesTakeTheCenturyOfTheirTwoDigitYear) {
    const QList<QPair<QString, QString>> cases = {{"05/01/01", "1405/01/01"},
                                                  {"96/01/01", "1396/01/01"},
                                                  {"59/12/29", "1459/12/29"},
                                                  {"60/1/5", "1360/1/5"},
                                                  {"", ""},
                                                  {"1405/01/01", "1405/01/01"},
                                                  {"x5/01/01", "x5/01/01"}};
    for (const auto &c : cases) EXPECT_EQ(printedDate(c.first), c.second) << c.first.toStdString();
}

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has to run first, because it takes options such as the test filter out of the
    // arguments.
    return vartash::testing::runAllTestsSayingWhenNoCaseRan();
}
