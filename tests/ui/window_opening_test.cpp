// How the registry opens a window: above the window it is opened from, in the layer of the windows that stay on top
// when that window is in it, and out of it again when opened from a plain window or when that window closes, a
// window's own place in that layer kept; and with the keyboard in the first field that takes input, or in none,
// never in a read-only box.
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "waits.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vartash::ui;

namespace window_opening_test {

QWidget *windowWithBox(Qt::WindowFlags flags = Qt::Window) {
    auto *window = new QWidget(nullptr, flags);
    auto *layout = new QVBoxLayout(window);
    auto *edit = new QLineEdit(window);
    edit->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(edit);
    window->resize(300, 200);
    return window;
}

// Whether the window is in the layer of the windows that stay on top, as the widget and the window system have it.
bool onTop(const QWidget *window) {
    const bool widget = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    const bool system = window->windowHandle() && window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    EXPECT_EQ(widget, system) << window->objectName().toStdString() << ": the window system is told otherwise";
    return widget;
}

const QWindow *keptAbove(const QWidget *window) {
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

class WindowOpening : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerWindow(QStringLiteral("TFormTop"),
                                [](WindowRegistry &) { return windowWithBox(Qt::Window | Qt::WindowStaysOnTopHint); });
        registry.registerWindow(QStringLiteral("TFormPlain"), [](WindowRegistry &) { return windowWithBox(); });
        registry.registerWindow(QStringLiteral("TFormCalled"), [](WindowRegistry &) { return windowWithBox(); });
        registry.registerWindow(QStringLiteral("TFormOwnTop"),
                                [](WindowRegistry &) { return windowWithBox(Qt::Window | Qt::WindowStaysOnTopHint); });
    }
    void TearDown() override {
        for (const QString &name : registry.registeredNames())
            if (registry.isBuilt(name)) registry.window(name)->hide();
    }

    QWidget *openActive(const QString &name) {
        QWidget *window = registry.window(name);
        registry.open(name);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, vartash::testing::kFaultBoundMs)) << name.toStdString();
        return window;
    }

    WindowRegistry registry;
};

TEST_F(WindowOpening, aWindowOpenedFromOneOnTopJoinsItsLayerAboveItAndLeavesItWhenOpenedFromAPlainOne) {
    QWidget *top = openActive(QStringLiteral("TFormTop"));
    QWidget *called = registry.window(QStringLiteral("TFormCalled"));
    QWidget *ownTop = registry.window(QStringLiteral("TFormOwnTop"));

    // From the window on top: in its layer, kept above it.
    for (QWidget *window : {called, ownTop}) {
        registry.open(window->objectName());
        EXPECT_TRUE(onTop(window)) << window->objectName().toStdString();
        EXPECT_EQ(keptAbove(window), top->windowHandle()) << window->objectName().toStdString();
        window->hide();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top, vartash::testing::kFaultBoundMs));
    }

    // From a plain window: out of the layer it was lent, kept above the plain window; a window on top by its own
    // design stays.
    top->hide();
    QWidget *plain = openActive(QStringLiteral("TFormPlain"));
    registry.open(QStringLiteral("TFormCalled"));
    EXPECT_FALSE(onTop(called));
    EXPECT_EQ(keptAbove(called), plain->windowHandle());
    registry.open(QStringLiteral("TFormOwnTop"));
    EXPECT_TRUE(onTop(ownTop));

    // Already open beneath it and opened again from the window on top: it comes into the layer where it is.
    registry.open(QStringLiteral("TFormTop"));
    // Opened from the plain window, it is kept above it; the user clicks in it.
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == top; }, vartash::testing::kFaultBoundMs));
    ASSERT_TRUE(called->isVisible());
    registry.open(QStringLiteral("TFormCalled"));
    EXPECT_TRUE(onTop(called));
    EXPECT_EQ(keptAbove(called), top->windowHandle());
    EXPECT_TRUE(plain->isVisible());
    EXPECT_FALSE(onTop(plain));

    // The window on top closed, the window opened from it no longer covers every other window, and is kept above
    // the window the closed one was opened from.
    const QWindow *topOpener = keptAbove(top);
    top->hide();
    EXPECT_TRUE(called->isVisible());
    EXPECT_FALSE(onTop(called));
    EXPECT_EQ(keptAbove(called), topOpener);
}

// The main window's menus open windows from a plain window while others stay on top: the window opened joins their
// layer, above the main window and tied to no window on top, even while the window on top is still the active window,
// and leaves the layer once no window on top is left; a window tied to nothing stays above the main window.
TEST_F(WindowOpening, aWindowOpenedFromAPlainWindowWhileOneStaysOnTopJoinsTheLayerUntilNoneIsLeft) {
    const QString mainName = windowName(WindowId::MainWindow);
    registry.registerWindow(mainName, [](WindowRegistry &) { return windowWithBox(); });
    QWidget *main = openActive(mainName);
    QWidget *top = openActive(QStringLiteral("TFormTop"));
    EXPECT_EQ(keptAbove(top), main->windowHandle());
    QWidget *plain = registry.window(QStringLiteral("TFormPlain"));
    QWidget *ownTop = registry.window(QStringLiteral("TFormOwnTop"));

    OpenOptions fromMain;
    fromMain.opener = main;
    for (QWidget *window : {plain, ownTop}) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(
            top, vartash::testing::kFaultBoundMs)); // the window system has not told the main window is active
        registry.open(window->objectName(), fromMain);
        EXPECT_TRUE(onTop(window)) << window->objectName().toStdString();
        EXPECT_EQ(keptAbove(window), main->windowHandle()) << window->objectName().toStdString();
        top->activateWindow();
    }
    // A window on top by its own design holds the layer for the others; one that joined it does not.
    top->hide();
    EXPECT_TRUE(onTop(plain));
    ownTop->hide();
    EXPECT_FALSE(onTop(plain));
    EXPECT_EQ(keptAbove(plain), main->windowHandle());

    // Opened with no window on top, it stays out of the layer, above the main window.
    plain->hide();
    registry.open(QStringLiteral("TFormPlain"), fromMain);
    EXPECT_FALSE(onTop(plain));
    EXPECT_EQ(keptAbove(plain), main->windowHandle());
}

TEST_F(WindowOpening, aModalWindowOpenedFromOneOnTopIsAboveItAndTheWindowTheUserIsIn) {
    ASSERT_TRUE(onTop(openActive(QStringLiteral("TFormTop"))));
    QWidget *called = registry.window(QStringLiteral("TFormCalled"));
    bool checked = false;
    QTimer::singleShot(0, called, [&] {
        EXPECT_TRUE(onTop(called));
        EXPECT_EQ(QApplication::activeModalWidget(), called);
        // A box it asks opens above it in turn.
        QDialog box(called);
        QTimer::singleShot(0, &box, [&] {
            EXPECT_TRUE(onTop(&box));
            EXPECT_EQ(keptAbove(&box), called->windowHandle());
            box.reject();
        });
        box.exec();
        checked = true;
        called->hide();
    });
    OpenOptions modal;
    modal.modal = true;
    registry.open(QStringLiteral("TFormCalled"), modal);
    EXPECT_TRUE(checked);
}

// A notice shown while the user works in a window closes before the window system has answered its showing; the
// answer, late, hands the keys to the notice already closed: they go back to the window the user works in.
TEST_F(WindowOpening, keysHandedLateToAWindowAlreadyClosedGoBackToTheWindowThatHeldThem) {
    QWidget *plain = openActive(QStringLiteral("TFormPlain"));
    QWidget *notice = registry.window(QStringLiteral("TFormCalled"));
    // The user typing on before the answer comes: a window no longer shown still never keeps the keys.
    for (const bool typedMeanwhile : {false, true}) {
        SCOPED_TRACE(typedMeanwhile ? "a key typed meanwhile" : "nothing typed meanwhile");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activeWindow() == plain; }, vartash::testing::kFaultBoundMs));
        // The keys left the window once; where they are at the end is what the user meets.
        bool left = false;
        const QMetaObject::Connection watch =
            QObject::connect(qApp, &QGuiApplication::focusWindowChanged,
                             [&](QWindow *to) { left = left || to != plain->windowHandle(); });
        notice->show();
        notice->hide();
        if (typedMeanwhile) QTest::keyClick(plain->findChild<QLineEdit *>(), Qt::Key_A);
        EXPECT_TRUE(QTest::qWaitFor([&] { return left && QApplication::activeWindow() == plain; },
                                    vartash::testing::kFaultBoundMs))
            << "the keys go to "
            << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
        QObject::disconnect(watch);
    }
}

// A window closed holding the keys: they go to the window it was opened from. Another window that takes them, by the
// window manager's pick or the user's click, keeps them, whether it takes them before the program hands them back, as
// they come back, or a moment later.
TEST_F(WindowOpening, keysAnotherWindowTakesAsAWindowClosesStayThere) {
    struct Case {
        const char *name;
        bool beforeHandBack; // taken before the program had a turn to hand the keys back
        bool click;          // the user clicks in the other window first
        int waitMs;          // after the keys came back, before the other window takes them
    };
    const Case cases[] = {
        {"taken before the hand-back", true, false, 0},
        {"taken as the keys come back", false, false, 0},
        {"taken a moment later", false, false, 150},
        {"the user's click", false, true, 0},
    };
    const auto holdsTheKeys = [](QWidget *window) {
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, vartash::testing::kFaultBoundMs);
    };
    const auto activeName = [] {
        return QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                            : std::string("none");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own for each case, as the other windows of the program.
        const QString otherName = QStringLiteral("TFormOther%1").arg(&c - cases);
        registry.registerWindow(otherName, [](WindowRegistry &) { return windowWithBox(); });
        QWidget *other = openActive(otherName);
        ASSERT_TRUE(holdsTheKeys(other));
        QWidget *opener = openActive(QStringLiteral("TFormPlain"));
        ASSERT_TRUE(holdsTheKeys(opener));
        QWidget *closing = registry.window(QStringLiteral("TFormCalled"));
        OpenOptions fromOpener;
        fromOpener.opener = opener;
        registry.open(closing->objectName(), fromOpener);
        ASSERT_TRUE(holdsTheKeys(closing));
        ASSERT_EQ(keptAbove(closing), opener->windowHandle());
        closing->hide();
        if (!c.beforeHandBack) {
            ASSERT_TRUE(holdsTheKeys(opener)) << "the keys go to " << activeName();
            if (c.waitMs) QTest::qWait(c.waitMs);
        }
        if (c.click) QTest::mouseClick(other->findChild<QLineEdit *>(), Qt::LeftButton);
        other->activateWindow();
        EXPECT_TRUE(holdsTheKeys(other)) << "the keys go to " << activeName();
        // Whatever the program still had to do about the closed window is done by now.
        QTest::qWait(100);
        EXPECT_EQ(QApplication::activeWindow(), other) << "the keys go to " << activeName();
        for (QWidget *window : {other, opener}) window->hide();
    }
}

// A window of boxes, some read-only, optionally in a scroll body, and a button; `focused` names a box the window
// puts the cursor in itself as it shows.
class BoxesWindow : public QWidget {
public:
    BoxesWindow(const QList<bool> &readOnly, bool body, bool button, QString focused) : m_focused(std::move(focused)) {
        auto *frame = new QVBoxLayout(this);
        QWidget *holder = body ? scrollBody(this, frame) : this;
        auto *layout = body ? new QVBoxLayout(holder) : frame;
        for (int i = 0; i < readOnly.size(); ++i) {
            auto *edit = new QLineEdit(QStringLiteral("12,345"), holder);
            edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
            edit->setReadOnly(readOnly[i]);
            layout->addWidget(edit);
        }
        if (button) {
            auto *ok = new QPushButton(QStringLiteral("قبول"), this);
            ok->setObjectName(QStringLiteral("Button1"));
            frame->addWidget(ok);
        }
        resize(300, 240);
    }

protected:
    void showEvent(QShowEvent *event) override {
        QWidget::showEvent(event);
        if (auto *edit = findChild<QLineEdit *>(m_focused)) edit->setFocus();
    }

private:
    QString m_focused;
};

TEST_F(WindowOpening, aWindowOpensWithTheKeyboardInItsFirstControlThatTakesInputOrInNone) {
    struct Case {
        const char *name;
        QList<bool> readOnly; // per box, in order
        bool body;
        bool button;
        const char *focused;  // put there by the window itself
        const char *expected; // where the keyboard is; empty: no control of the window
    };
    const Case cases[] = {
        {"a read-only total first", {true, false, false}, false, false, "", "Edit2"},
        {"a read-only total first in a scroll body", {true, false, false}, true, false, "", "Edit2"},
        {"nothing but read-only boxes", {true, true}, false, false, "", ""},
        {"nothing but read-only boxes in a scroll body", {true, true}, true, true, "", ""},
        {"read-only boxes and a button", {true, true}, false, true, "", ""},
        {"the window's own choice", {false, false}, false, false, "Edit2", "Edit2"},
        {"the window's own choice of a read-only box", {false, true}, false, false, "Edit2", "Edit1"},
    };
    for (const Case &c : cases) {
        const QString name = QStringLiteral("TFormBoxes%1").arg(&c - cases);
        registry.registerWindow(name, [&c](WindowRegistry &) {
            return new BoxesWindow(c.readOnly, c.body, c.button, QString::fromLatin1(c.focused));
        });
        QWidget *window = openActive(name);
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        const QString at = focus && focus != window ? focus->objectName() : QString();
        EXPECT_EQ(at, QString::fromLatin1(c.expected)) << c.name;
        if (focus) {
            EXPECT_TRUE(focus == window || takesInput(focus)) << c.name;
        }
        window->hide();
    }
}

} // namespace window_opening_test
