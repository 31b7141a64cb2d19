// An amount box takes a text exactly or refuses it, however the text arrives: typed, pasted or set by code.
#include "keyed_amounts.h"
#include "ui/amount_edit.h"
#include "ui/cut_figures.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace vartash::ui;
using vartash::ui::testing::dismissToolTip;
using vartash::ui::testing::ModalCatcher;
using vartash::ui::testing::PaintedText;
using vartash::ui::testing::typeText;

namespace {

enum class Arrival { Typed, Pasted, SetByCode };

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

// The digits and signs of a text, Latin, without separators: what typing shows is the same characters read.
QString comparable(const QString &text) {
    QString out;
    for (QChar c : text) {
        if (c == u',' || c == QChar(0x066C)) continue;
        const int digit = c.digitValue();
        out.append(c == QChar(0x066B) ? QChar(u'.') : digit >= 0 && digit <= 9 ? QChar(u'0' + digit) : c);
    }
    return out;
}

struct Case {
    QString text;
    std::optional<qint64> amount; // nullopt: refused
};

TEST(AmountEdit, eachTextIsTakenExactlyOrRefusedAsItStandsWhateverWayItCameIn) {
    const QList<Case> cases{
        {QStringLiteral("1500.00"), 1500},
        {QStringLiteral("1,500"), 1500},
        {QStringLiteral("۱٬۵۰۰"), 1500},
        {QStringLiteral("۱۲۳۴۵"), 12345},
        {QStringLiteral("٤٥٦٧"), 4567},
        {QStringLiteral("999999999999999999"), 999'999'999'999'999'999}, // 18 digits, the column's largest
        {QStringLiteral("999,999,999,999,999,999"), 999'999'999'999'999'999},
        {QStringLiteral("1000000000000000000"), std::nullopt}, // 19 digits
        {QStringLiteral("9223372036854775807"), std::nullopt}, // the 64-bit maximum
        {QStringLiteral("1500.5"), std::nullopt},
        {QStringLiteral("1,500.25"), std::nullopt},
        {QStringLiteral("۱۲۳٫۵"), std::nullopt},
        {QStringLiteral("12a3"), std::nullopt},
        {QStringLiteral("-50"), std::nullopt}, // negatives are off
        {QStringLiteral("1e5"), std::nullopt},
        {QStringLiteral("abc"), std::nullopt},
        // Separators only between thousands, one kind in a text; the box's own regrouping while the digits are typed
        // does not count against the separators the user types after them.
        {QStringLiteral("۱٬۲۳۴٬۵۶۷"), 1234567},
        {QStringLiteral("12,34"), std::nullopt},
        {QStringLiteral("1,2,3"), std::nullopt},
        {QStringLiteral("1,234٬567"), std::nullopt},
        {QStringLiteral("1,234,5"), std::nullopt},
        // A separator the user typed stays the user's when the box regroups the digits before it (Persian digits,
        // the Arabic separator), so the group typed after it is read against it.
        {QStringLiteral("۱,۲۳۴۵"), std::nullopt},
        {QStringLiteral("1٬2345"), std::nullopt},
        {QStringLiteral("۱٬۲۳۴"), 1234},
        // A blank typed between digits is not dropped by the regrouping of the digit before it.
        {QStringLiteral("7 7"), std::nullopt},
        {QStringLiteral(" 1234 "), 1234},
        // A first group that starts with 0 would read a decimal comma a thousand times too large.
        {QStringLiteral("0,500"), std::nullopt},
        {QStringLiteral("01,234"), std::nullopt},
        {QStringLiteral("00,500"), std::nullopt},
    };
    for (const Case &c : cases) {
        for (Arrival arrival : {Arrival::Typed, Arrival::Pasted, Arrival::SetByCode}) {
            SCOPED_TRACE(c.text.toStdString() + " way " + std::to_string(int(arrival)));
            AmountEdit edit;
            const QColor base = edit.palette().color(QPalette::Base);
            put(edit, arrival, c.text);
            EXPECT_EQ(edit.tryAmount(), c.amount);
            EXPECT_EQ(edit.amount(), c.amount.value_or(0));
            EXPECT_EQ(edit.refusal().isEmpty(), c.amount.has_value());
            EXPECT_EQ(edit.palette().color(QPalette::Base) != base, !c.amount.has_value());
            if (!c.amount) {
                // Nothing of a refused text is dropped or rewritten into another amount.
                if (arrival == Arrival::Typed)
                    EXPECT_EQ(comparable(edit.text()), comparable(c.text));
                else
                    EXPECT_EQ(edit.text(), c.text);
                EXPECT_EQ(edit.toolTip(), edit.refusal());
            }
        }
    }
}

// Each key typed stays where it was typed, a 0 before other digits too; the rule then takes the text or refuses it,
// naming the box, with the reason of the text as typed.
TEST(AmountEdit, everyCharacterTypedIsKeptAndTheRuleDecides) {
    for (const vartash::testing::KeyedAmount &c : vartash::testing::kKeyedAmounts) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        QWidget window;
        auto *edit = new AmountEdit(&window);
        edit->setFieldTitle(QStringLiteral("مبلغ"));
        for (qsizetype keys = 1; keys <= typed.size(); ++keys) {
            typeText(edit, typed.mid(keys - 1, 1));
            EXPECT_EQ(comparable(edit->text()), comparable(typed.left(keys))) << edit->text().toStdString();
        }
        EXPECT_EQ(edit->tryAmount(), c.stored);
        ModalCatcher catcher;
        EXPECT_EQ(edit->checkAmount(), c.stored.has_value());
        if (c.stored)
            EXPECT_TRUE(catcher.texts().isEmpty());
        else
            EXPECT_EQ(catcher.texts(),
                      QStringList{vartash::testing::leadingZeroRefusal(QStringLiteral("مبلغ"), typed)});
    }
    // A sign typed before a 0 stays too: where negatives are off the rule refuses it.
    AmountEdit edit;
    typeText(&edit, QStringLiteral("-0"));
    EXPECT_EQ(edit.text(), QStringLiteral("-0"));
    EXPECT_FALSE(edit.hasValidAmount());
}

TEST(AmountEdit, aValueSetByTheProgramGoesThroughTheSameCheck) {
    AmountEdit edit;
    edit.setAmount(std::numeric_limits<qint64>::max());
    EXPECT_FALSE(edit.hasValidAmount()); // more digits than the column holds
    edit.setAmount(999'999'999'999'999'999);
    EXPECT_EQ(edit.tryAmount(), 999'999'999'999'999'999);
    // A stored negative is shown and read as stored; typing a negative is still refused.
    edit.setAmount(-2500);
    EXPECT_EQ(edit.tryAmount(), -2500);
    edit.clear();
    typeText(&edit, QStringLiteral("-2500"));
    EXPECT_FALSE(edit.hasValidAmount());
}

TEST(AmountEdit, aBoxThatHeldAnAmountAndIsEmptiedStaysEmpty) {
    const QList<std::pair<const char *, std::function<void(AmountEdit &)>>> ways{
        {"cleared by code", [](AmountEdit &e) { e.clear(); }},
        {"set empty by code", [](AmountEdit &e) { e.setText(QString()); }},
        {"deleted by the user",
         [](AmountEdit &e) {
             e.selectAll();
             QTest::keyClick(&e, Qt::Key_Delete);
         }},
    };
    for (const auto &[way, empty] : ways) {
        SCOPED_TRACE(way);
        AmountEdit edit;
        edit.setAmount(125000);
        ASSERT_EQ(edit.text(), QStringLiteral("125,000"));
        empty(edit);
        EXPECT_EQ(edit.text(), QString()); // not "0": an empty box holds no amount
        EXPECT_EQ(edit.tryAmount(), 0);
    }
}

TEST(AmountEdit, theCheckNamesTheFieldAndLeavingTheBoxDropsOnlyAZeroFraction) {
    QWidget window;
    auto *edit = new AmountEdit(&window);
    edit->setFieldTitle(QStringLiteral("اعتبار"));
    typeText(edit, QStringLiteral("1500.5"));
    ASSERT_FALSE(edit->hasValidAmount());
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("1,500.5"));
    {
        ModalCatcher catcher;
        EXPECT_FALSE(checkAmountBoxes(&window));
        ASSERT_EQ(catcher.texts().size(), 1);
        EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("«اعتبار»")))
            << catcher.texts().first().toStdString();
        EXPECT_TRUE(catcher.texts().first().contains(QStringLiteral("«1500.5»")));
    }
    // Refused, the box is back to what it held before the text was typed: nothing.
    EXPECT_EQ(edit->text(), QString());
    typeText(edit, QStringLiteral("1500.5"));
    QTest::keyClick(edit, Qt::Key_Backspace); // "1,500." is a whole amount again
    EXPECT_TRUE(edit->hasValidAmount());
    typeText(edit, QStringLiteral("00"));
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QStringLiteral("1,500"));
    EXPECT_TRUE(checkAmountBoxes(&window));
}

// What a box counts is what it holds after its check: a text it refuses counts what the box held before it was
// typed (set by the program, taken by a check, or left taken), and the check puts that back into the box.
TEST(AmountEdit, aRefusedTextCountsAndGivesWayToWhatTheBoxHeldBeforeIt) {
    const struct {
        const char *what;
        std::function<void(AmountEdit &)> before; // what the box held, and how it came to hold it
        const char *typed;                        // refused
        std::optional<qint64> held;
        const char *shown; // the box after the check
    } cases[] = {
        {"empty", [](AmountEdit &) {}, "۳٫۲", std::nullopt, ""},
        {"set by the program", [](AmountEdit &e) { e.setAmount(450'000'000); }, "3.2", 450'000'000, "450,000,000"},
        {"a negative set by the program", [](AmountEdit &e) { e.setAmount(-2500); }, "12a", -2500, "-2,500"},
        {"taken by its check",
         [](AmountEdit &e) {
             typeText(&e, QStringLiteral("۷۰۰"));
             e.checkAmount();
         },
         "۷۰۰٫۵", 700, "700"},
        {"left taken",
         [](AmountEdit &e) {
             typeText(&e, QStringLiteral("25"));
             emit e.editingFinished();
         },
         "1,2,3", 25, "25"},
        // "3" reads while the rest is typed, but it was never the box's.
        {"held while a figure was typed", [](AmountEdit &e) { e.setAmount(9); }, "3٫۲", 9, "9"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *edit = new AmountEdit(&window);
        c.before(*edit);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, QString::fromUtf8(c.typed));
        ASSERT_FALSE(edit->hasValidAmount());
        EXPECT_EQ(edit->checkedValue(), c.held ? QVariant(*c.held) : QVariant());
        EXPECT_EQ(edit->amount(), 0); // the text as typed reads as nothing
        ModalCatcher catcher;
        EXPECT_FALSE(edit->checkAmount());
        EXPECT_EQ(catcher.texts().size(), 1);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(edit->hasValidAmount());
        EXPECT_EQ(edit->checkedValue(), c.held ? QVariant(*c.held) : QVariant());
    }
}

TEST(AmountEdit, aRefusedTypedTextIsQuotedAsTyped) {
    // The box regroups the digits typed before the refused character; the message quotes the keystrokes.
    for (const QString &typed :
         {QStringLiteral("۱۲۳٫۵"), QStringLiteral("123.۵"), QStringLiteral("1234567890123456789"),
          QStringLiteral("1.5"), QStringLiteral("12a"), QStringLiteral("۱٬۲۳۴x"), QStringLiteral("1234,5")}) {
        SCOPED_TRACE(typed.toStdString());
        QWidget window;
        auto *edit = new AmountEdit(&window);
        edit->setFieldTitle(QStringLiteral("مبلغ"));
        typeText(edit, typed);
        ModalCatcher catcher;
        EXPECT_FALSE(edit->checkAmount());
        ASSERT_EQ(catcher.texts().size(), 1);
        EXPECT_TRUE(catcher.texts().first().contains(u'«' + typed + u'»')) << catcher.texts().first().toStdString();
    }
}

TEST(AmountEdit, aBoxTooNarrowForItsAmountShowsTheCutMarkUntilTheUserEditsIt) {
    installCutFigureGuard(*qApp);
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *box = new AmountEdit(&window);
    auto *other = new QLineEdit(&window);
    row->addWidget(box);
    row->addWidget(other);
    box->setAmount(1234567890123456);
    const QString whole = box->text();
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(whole) / 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
    const auto marked = [box] {
        const PaintedText painted(box);
        QString drawn;
        for (const PaintedText::Run &run : painted.runs()) drawn += run.text;
        return drawn.contains(kCutMark);
    };

    // Each step follows the one before it, as a user goes through them.
    const struct {
        const char *step;
        std::function<void()> act;
        bool marked;
    } steps[] = {
        {"left alone", [&] { other->setFocus(Qt::TabFocusReason); }, true},
        {"reached by the keyboard", [&] { box->setFocus(Qt::TabFocusReason); }, true},
        {"Enter, which moves on rather than types", [&] { QTest::keyClick(box, Qt::Key_Return); }, true},
        {"copied", [&] { QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier); }, true},
        {"its cursor moved", [&] { QTest::keyClick(box, Qt::Key_End); }, false},
        {"a digit typed on", [&] { QTest::keyClick(box, Qt::Key_7); }, false},
        {"left for another box", [&] { other->setFocus(Qt::TabFocusReason); }, true},
        {"reached again", [&] { box->setFocus(Qt::BacktabFocusReason); }, true},
        {"clicked into", [&] { QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center()); }, false},
        {"read-only and left",
         [&] {
             other->setFocus(Qt::TabFocusReason);
             box->setReadOnly(true);
         },
         true},
        {"read-only, reached and its cursor moved",
         [&] {
             box->setFocus(Qt::TabFocusReason);
             QTest::keyClick(box, Qt::Key_Home);
             QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
         },
         true},
    };
    for (const auto &s : steps) {
        s.act();
        EXPECT_EQ(marked(), s.marked) << s.step;
    }
    EXPECT_EQ(box->amount(), 12345678901234567); // the digit typed on went in behind the others

    // A box that holds the focus without being edited shows the whole figure beside it.
    dismissToolTip();
    box->setReadOnly(false);
    other->setFocus(Qt::TabFocusReason);
    box->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible() && QToolTip::text().contains(box->text()); },
                                vartash::testing::kFaultBoundMs));
    dismissToolTip();
}

} // namespace
