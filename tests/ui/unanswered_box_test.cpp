// A box nobody answers fails the test that opened it, with the box's text, and is closed as Esc closes it: the run
// goes on instead of waiting for ever.
#include "ui/message_box.h"
#include "ui_test_support.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(UnansweredBox, failsTheTestWithItsTextAndIsClosedAsEscClosesIt) {
    int &patience = vartash::testing::boxPatienceMs();
    const int kept = patience;
    patience = 100;
    bool answer = true;
    EXPECT_NONFATAL_FAILURE(answer = vartash::ui::askYesNo(nullptr, u"حذف شود ؟"_s), "حذف شود ؟");
    EXPECT_FALSE(answer); // Esc: No
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    patience = kept;
}

} // namespace
