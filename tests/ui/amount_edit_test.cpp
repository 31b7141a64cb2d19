// An amount box never reads a fraction as more whole rials, however the text arrives.
#include "ui/amount_edit.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace vartash::ui;
using vartash::ui::testing::typeText;

namespace {

enum class Arrival { Typed, Pasted, SetByCode };

struct FractionCase {
    const char *text;
    const char *shown;            // while the box still has the text
    std::optional<qint64> amount; // nullopt: refused
};

void PrintTo(const FractionCase &c, std::ostream *os) {
    *os << "'" << c.text << "'";
}

void put(AmountEdit &edit, Arrival arrival, const QString &text) {
    switch (arrival) {
    case Arrival::Typed:
        typeText(&edit, text);
        break;
    case Arrival::Pasted:
        QGuiApplication::clipboard()->setText(text);
        edit.paste();
        break;
    case Arrival::SetByCode:
        edit.setText(text);
        break;
    }
}

class AmountFraction : public ::testing::TestWithParam<FractionCase> {};

TEST_P(AmountFraction, onlyAZeroFractionIsAcceptedWhetherTypedPastedOrSet) {
    const FractionCase c = GetParam();
    for (Arrival arrival : {Arrival::Typed, Arrival::Pasted, Arrival::SetByCode}) {
        SCOPED_TRACE(int(arrival));
        AmountEdit edit;
        const QPalette before = edit.palette();
        put(edit, arrival, QString::fromUtf8(c.text));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(edit.tryAmount(), c.amount);
        EXPECT_EQ(edit.hasValidAmount(), c.amount.has_value());
        EXPECT_EQ(edit.amount(), c.amount.value_or(0));
        // A refused text colours the box; an accepted one leaves it as it was.
        EXPECT_EQ(edit.palette().color(QPalette::Base) != before.color(QPalette::Base), !c.amount.has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountFraction,
    ::testing::Values(FractionCase{"1500.00", "1,500.00", 1500}, FractionCase{"1,500.00", "1,500.00", 1500},
                      FractionCase{"۱۵۰۰٫۰", "1,500.0", 1500}, // Persian digits and decimal separator
                      FractionCase{"۱۲۳٫۵", "123.5", std::nullopt}, FractionCase{"1500.5", "1,500.5", std::nullopt},
                      FractionCase{"1,234,567.05", "1,234,567.05", std::nullopt},
                      FractionCase{"12.3.0", "12.3.0", std::nullopt}, FractionCase{"2500", "2,500", 2500},
                      FractionCase{".5", "0.5", std::nullopt}));

TEST(AmountFraction, leavingTheBoxDropsAZeroFractionAndAFixedTextLosesItsColour) {
    AmountEdit edit;
    const QColor base = edit.palette().color(QPalette::Base);
    typeText(&edit, QStringLiteral("1500.5"));
    ASSERT_FALSE(edit.hasValidAmount());
    QTest::keyClick(&edit, Qt::Key_Backspace); // "1,500." is a whole amount again
    EXPECT_TRUE(edit.hasValidAmount());
    EXPECT_EQ(edit.palette().color(QPalette::Base), base);
    typeText(&edit, QStringLiteral("00"));
    emit edit.editingFinished();
    EXPECT_EQ(edit.text(), QStringLiteral("1,500"));
    EXPECT_EQ(edit.amount(), 1500);
}

} // namespace
