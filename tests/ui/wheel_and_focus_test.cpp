// The kit's answers to a pointer and a cursor the user does not watch: a wheel over a box the user is not editing
// scrolls the page, a focused choice steps without running what a choice runs, the scroll body follows the cursor and
// opens using the screen, and a window opened from a modal window comes up above it taking the input.
#include "ui/scroll_body.h"
#include "ui/wheel_guard.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

using namespace vartash::ui;
using vartash::ui::testing::turnWheel;

namespace {

// A window taller than the offscreen screen: twenty boxes in its scroll body, a combo and a spin box among them.
struct TallWindow {
    TallWindow() {
        auto *frame = new QVBoxLayout(&window);
        QWidget *body = scrollBody(&window, frame);
        auto *fields = new QVBoxLayout(body);
        for (int i = 0; i < 20; ++i) {
            auto *edit = new QLineEdit(body);
            edit->setObjectName(QStringLiteral("Edit%1").arg(i));
            edit->setMinimumHeight(60);
            fields->addWidget(edit);
            if (i == 3) {
                combo = new QComboBox(body);
                combo->addItems({QStringLiteral("صورت وضعيت موقت"), QStringLiteral("صورت وضعيت قطعي"),
                                 QStringLiteral("صورت وضعيت اول")});
                fields->addWidget(combo);
                spin = new QSpinBox(body);
                spin->setValue(5);
                fields->addWidget(spin);
            }
        }
        scroll = window.findChild<QScrollArea *>(QStringLiteral("bodyScroll"));
    }
    QWidget window;
    QComboBox *combo = nullptr;
    QSpinBox *spin = nullptr;
    QScrollArea *scroll = nullptr;
};

TEST(WheelGuard, aWheelOverAnUnfocusedBoxScrollsThePageAndAFocusedChoiceStepsWithoutActivating) {
    installWheelGuard(*qApp);
    TallWindow tall;
    tall.window.show();
    QApplication::setActiveWindow(&tall.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tall.window, vartash::testing::kFaultBoundMs));
    QScrollBar *bar = tall.scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QSignalSpy activated(tall.combo, &QComboBox::activated);

    // Neither box has the focus: the values stay, the page scrolls down a notch each.
    for (QWidget *box : {static_cast<QWidget *>(tall.combo), static_cast<QWidget *>(tall.spin)}) {
        tall.scroll->ensureWidgetVisible(box);
        const int scrolled = bar->value();
        turnWheel(box, -1);
        EXPECT_GT(bar->value(), scrolled) << box->metaObject()->className();
    }
    EXPECT_EQ(tall.combo->currentIndex(), 0);
    EXPECT_EQ(tall.spin->value(), 5);
    EXPECT_EQ(tall.combo->focusPolicy(), Qt::StrongFocus); // a wheel does not hand it the focus either
    EXPECT_FALSE(tall.combo->hasFocus());

    // Chosen for editing, the boxes step; the combo's choice is no `activated`, which a click, Enter or a key is.
    tall.combo->setFocus();
    turnWheel(tall.combo, -1);
    EXPECT_EQ(tall.combo->currentIndex(), 1);
    turnWheel(tall.combo, 1);
    EXPECT_EQ(tall.combo->currentIndex(), 0);
    EXPECT_EQ(activated.count(), 0);
    QTest::keyClick(tall.combo, Qt::Key_Down);
    EXPECT_EQ(activated.count(), 1);
    tall.spin->setFocus();
    turnWheel(tall.spin, 1);
    EXPECT_EQ(tall.spin->value(), 6);

    // A disabled or read-only box changes for nobody.
    tall.spin->setReadOnly(true);
    turnWheel(tall.spin, 1);
    EXPECT_EQ(tall.spin->value(), 6);
}

TEST(ScrollBody, theCursorMovedByCodeIsScrolledIntoViewAndTheWindowOpensUsingTheScreen) {
    TallWindow tall;
    tall.window.show();
    QApplication::setActiveWindow(&tall.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tall.window, vartash::testing::kFaultBoundMs));
    // Opens as tall as the screen lets it, not two thirds of it.
    const QRect area = tall.window.screen()->availableGeometry();
    EXPECT_GT(tall.window.height(), area.height() * 3 / 4);
    EXPECT_LE(tall.window.height(), area.height());

    QWidget *viewport = tall.scroll->viewport();
    for (const char *name : {"Edit19", "Edit0", "Edit12"}) {
        auto *edit = tall.window.findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setFocus(); // as Enter moves it
        QCoreApplication::processEvents();
        const QRect seen(edit->mapTo(viewport, QPoint(0, 0)), edit->size());
        EXPECT_TRUE(viewport->rect().contains(seen)) << name;
    }
}

// A right-to-left form wider and taller than the screen: a row of four wide boxes over a text taller than the view.
TEST(ScrollBody, opensAtItsTopInItsFirstFieldAndShowsTheStartOfAFieldLargerThanTheView) {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto *frame = new QVBoxLayout(&window);
    QWidget *body = scrollBody(&window, frame);
    auto *fields = new QGridLayout(body);
    // Made first, so that the toolkit would hand it the focus.
    auto *tall = new QPlainTextEdit(body);
    tall->setMinimumHeight(1500);
    fields->addWidget(tall, 1, 0, 1, 4);
    QList<QLineEdit *> row;
    for (int column = 0; column < 4; ++column) {
        row << new QLineEdit(body);
        row.last()->setMinimumWidth(400);
        fields->addWidget(row.last(), 0, column);
    }
    auto *scroll = window.findChild<QScrollArea *>(QStringLiteral("bodyScroll"));
    QWidget *viewport = scroll->viewport();
    const auto shown = [viewport](QWidget *field) {
        return QRect(field->mapTo(viewport, QPoint(0, 0)), field->size());
    };

    // The form starts at its top right, in the first box of the row.
    for (int opening = 0; opening < 2; ++opening) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
        ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
        ASSERT_GT(scroll->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << opening;
        EXPECT_EQ(scroll->horizontalScrollBar()->value(), 0) << opening;
        EXPECT_EQ(QApplication::focusWidget(), row.first()) << opening;
        EXPECT_TRUE(viewport->rect().contains(shown(row.first()))) << opening;

        // Along the row to its far end, each box whole in view; the tall text shows its top, not its middle.
        for (QLineEdit *box : row) {
            box->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(viewport->rect().contains(shown(box)));
        }
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        tall->setFocus(Qt::TabFocusReason);
        EXPECT_GE(shown(tall).top(), 0);
        EXPECT_LT(shown(tall).top(), viewport->height() / 2);
        window.hide(); // the next opening starts at the top again
    }
}

// A stand-in for any window the registry opens: a box to click.
QWidget *plainWindow() {
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    auto *edit = new QLineEdit(window);
    edit->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(edit);
    window->resize(300, 200);
    return window;
}

TEST(WindowRegistry, aWindowOpenedFromAModalWindowIsModalInTurnAndOpenedPlainlyAfterwardsIsNot) {
    WindowRegistry registry;
    registry.registerWindow(QStringLiteral("TFormCaller"), [](WindowRegistry &) { return plainWindow(); });
    registry.registerWindow(QStringLiteral("TFormCalled"), [](WindowRegistry &) { return plainWindow(); });
    QWidget *called = registry.window(QStringLiteral("TFormCalled"));
    bool checked = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(registry.open(QStringLiteral("TFormCalled")), 1); // the caller's code goes on
        EXPECT_EQ(QApplication::activeModalWidget(), called);
        EXPECT_TRUE(QTest::qWaitForWindowActive(called, vartash::testing::kFaultBoundMs));
        EXPECT_EQ(QApplication::activeWindow(), called);
        ASSERT_NE(called->windowHandle(), nullptr);
        EXPECT_EQ(called->windowHandle()->transientParent(),
                  registry.window(QStringLiteral("TFormCaller"))->windowHandle());
        // A click through the window system reaches it: no window holds it.
        auto *edit = called->findChild<QLineEdit *>();
        QTest::mouseClick(called->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          edit->mapTo(called, edit->rect().center()));
        EXPECT_TRUE(edit->hasFocus());
        checked = true;
        called->hide();
        registry.window(QStringLiteral("TFormCaller"))->hide();
    });
    OpenOptions modal;
    modal.modal = true;
    registry.open(QStringLiteral("TFormCaller"), modal);
    EXPECT_TRUE(checked);

    EXPECT_EQ(registry.open(QStringLiteral("TFormCalled")), 1);
    EXPECT_FALSE(called->isModal());
    EXPECT_EQ(called->windowHandle()->transientParent(), nullptr);
    called->hide();
}

} // namespace
