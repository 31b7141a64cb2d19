// The shared notices, the code prompt, the window registry and the themes, driven as a user would.
#include "ui/app_style.h"
#include "ui/confirmation_prompt.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_registry.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vartash::ui;
using vartash::ui::testing::whenModalShown;

namespace {

// Gives an empty text when the window has no Label1, so the caller's comparison fails instead of
// the test crashing.
QString labelText(QWidget *window) {
    auto *label = window->findChild<QLabel *>(QStringLiteral("Label1"));
    return label ? label->text() : QString();
}

// When the button is missing, the assertion leaves this helper alone; the caller runs on.
void pressButton(QWidget *window, const QString &objectName) {
    auto *button = window->findChild<QPushButton *>(objectName);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(Notices, accessRestrictedShowsItsTextsAndClosesOnItsButton) {
    WindowRegistry registry;
    registerNoticeWindows(registry);
    QString caption, text, button;
    bool onTop = false;
    // Arranged before the notice is opened, since showAccessRestricted does not come back until
    // the notice is closed. The texts are copied out before the button is pressed and compared
    // afterwards.
    whenModalShown([&](QWidget *modal) {
        caption = modal->windowTitle();
        text = labelText(modal);
        onTop = modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        button = modal->findChild<QPushButton *>(QStringLiteral("Button1"))->text();
        pressButton(modal, QStringLiteral("Button1"));
    });
    showAccessRestricted(&registry);
    EXPECT_EQ(caption, QStringLiteral("محدوديت سرويس"));
    EXPECT_EQ(text, QStringLiteral("سطح دستيابي شما محدود است  !"));
    EXPECT_EQ(button, QStringLiteral("قبول"));
    EXPECT_TRUE(onTop);
    // The button hides the notice; the registry can still give the window out by name.
    EXPECT_FALSE(registry.window(kAccessRestrictedName)->isVisible());
}

TEST(Notices, pleaseWaitFillsInFourStepsAndClosesItself) {
    WindowRegistry registry;
    registerNoticeWindows(registry);
    showPleaseWait(&registry); // returns at once: callers do not wait for it
    auto *notice = registry.windowAs<PleaseWaitNotice>(kPleaseWaitName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("ثبت اطلاعات"));
    EXPECT_EQ(labelText(notice), QStringLiteral("لطفا کمي صبر کنيد"));
    // Checked before the event loop has had a chance to run, so the gauge cannot be full yet.
    EXPECT_LT(notice->gaugeValue(), 100);
    // Keeps events running until the notice hides by itself, or fails when the time bound passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, vartash::testing::kFaultBoundMs));
    EXPECT_EQ(notice->gaugeValue(), 100);

    // A second showing starts again from an empty gauge.
    showPleaseWait(&registry);
    // The pointer from the first showing is used again, so this also shows that the same notice
    // came back with its gauge reset from 100 to 0.
    EXPECT_EQ(notice->gaugeValue(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, vartash::testing::kFaultBoundMs));
}

// Without a registry the owner window keeps the notice as its child. The second call has to find
// that child again, otherwise two would pile up under the owner.
TEST(Notices, pleaseWaitWithoutRegistryBelongsToItsWindow) {
    QWidget owner;
    showPleaseWait(nullptr, &owner);
    showPleaseWait(nullptr, &owner);
    EXPECT_EQ(owner.findChildren<PleaseWaitNotice *>().size(), 1);
}

struct CodeCase {
    const char *expected;
    const char *typed;
    bool accept; // press OK (else Cancel)
    // Separate from accept, because a wrong code confirmed with OK must still fail.
    bool passes;
};

// GoogleTest finds this function through the namespace of CodeCase, so both must stay in the same
// one. Without it a failing case would be printed as raw bytes.
void PrintTo(const CodeCase &c, std::ostream *os) {
    *os << "expected '" << c.expected << "' typed '" << c.typed << "'" << (c.accept ? "" : " cancelled");
}

class ConfirmationCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ConfirmationCode, onlyTheExactCodePasses) {
    const CodeCase c = GetParam();
    QString caption, prompt;
    // Starts as Normal, so the check for Password below cannot succeed unless the dialog was
    // really read.
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    // Runs while confirmCode is waiting in its dialog: it copies the texts, types the code and
    // ends the dialog with Return or Escape, which lets confirmCode return.
    whenModalShown([&](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        prompt = dialog->labelText();
        echo = dialog->textEchoMode();
        auto *edit = dialog->findChild<QLineEdit *>();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, c.accept ? Qt::Key_Return : Qt::Key_Escape);
    });
    EXPECT_EQ(confirmCode(nullptr, QString::fromUtf8(c.expected)), c.passes);
    EXPECT_EQ(caption, QStringLiteral("رمز عبور را وارد كنيد"));
    EXPECT_EQ(prompt, QStringLiteral(": رمز عبور"));
    EXPECT_EQ(echo, QLineEdit::Password);
}

// A trailing space is enough to fail, so the typed text is not trimmed, and the right code still
// fails when the prompt is cancelled.
INSTANTIATE_TEST_SUITE_P(Cases, ConfirmationCode,
                         ::testing::Values(CodeCase{"4321", "4321", true, true}, CodeCase{"4321", "1234", true, false},
                                           CodeCase{"4321", "4321 ", true, false}, CodeCase{"4321", "", true, false},
                                           CodeCase{"4321", "4321", false, false}, CodeCase{"", "", true, false}));

namespace {
// Stands for a window that takes opening options. Factories return it as a plain QWidget, so the
// registry has to discover the receiver side for itself.
class ReceivingWindow : public QWidget, public OpenOptionsReceiver {
public:
    void applyOpenOptions(const OpenOptions &options) override {
        received = options;
        // Counts the deliveries, so a test can tell options handed over once from options handed
        // over again.
        ++calls;
    }
    OpenOptions received;
    int calls = 0;
};
} // namespace

TEST(WindowRegistry, buildsOnFirstUseAndKeepsTheWindowForTheRun) {
    WindowRegistry registry;
    int built = 0;
    // Registering stores the factory without running it; built stays 0 until the window is first
    // asked for.
    registry.registerWindow(QStringLiteral("TForm23"), [&](WindowRegistry &) {
        ++built;
        return new ReceivingWindow;
    });
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("TForm23")));
    EXPECT_FALSE(registry.isRegistered(QStringLiteral("TForm99")));
    EXPECT_FALSE(registry.isBuilt(QStringLiteral("TForm23")));
    EXPECT_EQ(built, 0);

    QWidget *first = registry.window(QStringLiteral("TForm23"));
    ASSERT_NE(first, nullptr);
    // The factory gives no object name, so the name seen here was set by the registry.
    EXPECT_EQ(first->objectName(), QStringLiteral("TForm23"));
    EXPECT_TRUE(registry.isBuilt(QStringLiteral("TForm23")));
    EXPECT_EQ(registry.window(QStringLiteral("TForm23")), first);
    // The return value tells the openings apart: 1 for this modeless one, 0 for a closed modal one
    // and -1 for a name that is not registered.
    EXPECT_EQ(registry.open(QStringLiteral("TForm23")), 1);
    EXPECT_TRUE(first->isVisible());
    // Without WA_DeleteOnClose, closing merely hides the widget, so the next open shows the same
    // object and the factory is not run again.
    first->close();
    registry.open(QStringLiteral("TForm23"));
    EXPECT_EQ(registry.window(QStringLiteral("TForm23")), first);
    EXPECT_EQ(built, 1);

    EXPECT_EQ(registry.open(QStringLiteral("TForm99")), -1);
    EXPECT_EQ(registry.window(QStringLiteral("TForm99")), nullptr);
}

TEST(WindowRegistry, handsTheOpeningOptionsOverBeforeShowing) {
    WindowRegistry registry;
    registry.registerWindow(QStringLiteral("TForm42"), [](WindowRegistry &) { return new ReceivingWindow; });
    OpenOptions options;
    options.readOnly = true;
    options.values.insert(QStringLiteral("edition"), QStringLiteral("kelmut"));
    registry.open(QStringLiteral("TForm42"), options);
    // The cast relies on the factory registered above. Asking for the window delivers no options,
    // so calls stays at 1.
    auto *window = static_cast<ReceivingWindow *>(registry.window(QStringLiteral("TForm42")));
    EXPECT_EQ(window->calls, 1);
    EXPECT_TRUE(window->received.readOnly);
    EXPECT_EQ(window->received.values.value(QStringLiteral("edition")).toString(), QStringLiteral("kelmut"));
}

TEST(WindowRegistry, modalOpeningReturnsWhenTheWindowHides) {
    WindowRegistry registry;
    registry.registerWindow(QStringLiteral("TForm18"), [](WindowRegistry &) { return new ReceivingWindow; });
    bool wasModal = false;
    // Needed before the modal open, which blocks until the window hides. Closing it from here is
    // what lets open return its 0.
    whenModalShown([&](QWidget *modal) {
        wasModal = modal->objectName() == QStringLiteral("TForm18");
        modal->close();
    });
    EXPECT_EQ(registry.open(QStringLiteral("TForm18"), OpenOptions{.modal = true, .readOnly = false, .values = {}}), 0);
    EXPECT_TRUE(wasModal);
    // Opened modeless later, it is not modal any more.
    registry.open(QStringLiteral("TForm18"));
    EXPECT_FALSE(registry.window(QStringLiteral("TForm18"))->isModal());
}

TEST(WindowRegistry, aFactoryMayRegisterFurtherWindows) {
    WindowRegistry registry;
    // The factory adds 200 names, TForm100 to TForm299, while the registry is still in the middle
    // of building TForm1. The registry must therefore not lean on a reference into its table that
    // such growth could move.
    registry.registerWindow(QStringLiteral("TForm1"), [](WindowRegistry &r) {
        // The main window registers the windows of its navigation while it is built.
        for (int n = 100; n < 300; ++n)
            r.registerWindow(QStringLiteral("TForm%1").arg(n), [](WindowRegistry &) { return new QWidget; });
        return new QWidget;
    });
    QWidget *main = registry.window(QStringLiteral("TForm1"));
    ASSERT_NE(main, nullptr);
    // A second request returns the same pointer, so the entry of TForm1 was kept properly although
    // the table grew during the build.
    EXPECT_EQ(registry.window(QStringLiteral("TForm1")), main);
    EXPECT_TRUE(registry.isRegistered(QStringLiteral("TForm299")));
    // Being registered from inside a factory does not build a window either.
    EXPECT_FALSE(registry.isBuilt(QStringLiteral("TForm299")));
}

TEST(WindowRegistry, aWindowDeletedOnCloseIsBuiltAgain) {
    WindowRegistry registry;
    int built = 0;
    registry.registerWindow(QStringLiteral("TForm25"), [&](WindowRegistry &) {
        ++built;
        auto *w = new QWidget;
        // Qt destroys such a widget after it is closed, so the registry has to notice that its
        // pointer is gone and build a new window on the next request.
        w->setAttribute(Qt::WA_DeleteOnClose);
        return w;
    });
    registry.open(QStringLiteral("TForm25"));
    registry.window(QStringLiteral("TForm25"))->close();
    // The deletion is posted as an event, and no event loop runs here to deliver it. Without this
    // line the window would still exist at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registry.isBuilt(QStringLiteral("TForm25")));
    EXPECT_NE(registry.window(QStringLiteral("TForm25")), nullptr);
    EXPECT_EQ(built, 2);
}

TEST(ColorThemes, fiveThemesInMenuOrderWithTheirColours) {
    const auto themes = colorThemes();
    // An assertion rather than an expectation, because the loop and the checks below index up to
    // themes[4].
    ASSERT_EQ(themes.size(), 5u);
    const QStringList captions{QStringLiteral("&آبي آسماني"), QStringLiteral("&طوسي"), QStringLiteral("&فيروزه اي"),
                               QStringLiteral("&قهوه اي"), QStringLiteral("&بژ")};
    const QStringList actions{"skay", "silver", "firoze", "ghahvei", "bej"};
    for (int i = 0; i < 5; ++i) {
        // Theme numbers start at 1 and the list at 0, so themes[3], whose colours are checked
        // below, is theme number 4.
        EXPECT_EQ(themes[i].number, i + 1);
        EXPECT_EQ(themes[i].caption, captions[i]);
        EXPECT_EQ(themes[i].actionName, actions[i]);
        EXPECT_EQ(themes[i].gradientBaseColor, QColor(Qt::white));
    }
    EXPECT_EQ(themes[3].groupColor, QColor(0x9D, 0xCE, 0xCE));
    EXPECT_EQ(themes[3].gradientColor, QColor(0xDC, 0x85, 0x0E));
    EXPECT_EQ(themes[3].panelsColor, QColor(0xFE, 0xF7, 0xED));
    EXPECT_EQ(themes[3].windowColor, QColor(0xFE, 0xF2, 0xE0));
}

TEST(ColorThemes, onlyTheExactStoredTextChoosesATheme) {
    // The numbers 1 to 5 as plain text each lead to the theme of that number.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(themeForText(QString::number(n))->number, n);
    // Numbers outside the range, padded numbers, a Persian digit and a word give null, so callers
    // have to test the pointer before using it.
    for (const char *other : {"", "0", "6", " 1", "1 ", "۱", "true"})
        EXPECT_EQ(themeForText(QString::fromUtf8(other)), nullptr) << other;
}

// Builds a marked group holding a marked panel, and an unmarked widget beside them, to show which
// part of the theme each one receives.
TEST(ColorThemes, applyingColoursTheWindowAndTheMarkedParts) {
    QWidget window;
    auto *group = new QWidget(&window);
    group->setProperty(kThemeRoleProperty, QString::fromLatin1(kThemeRoleGroup));
    auto *panel = new QWidget(group);
    panel->setProperty(kThemeRoleProperty, QString::fromLatin1(kThemeRolePanel));
    auto *plain = new QWidget(&window);

    applyColorTheme(&window, *themeForText(QStringLiteral("3")));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0xE8FBE6));
    // The panel sits inside the group, whose background is a gradient, yet it shows the plain
    // window colour: it has to be given its own instead of inheriting.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0xE8FBE6));
    EXPECT_EQ(group->palette().color(QPalette::Base), QColor(0xE2E2E2));
    // A brush without a gradient gives null here, so the pointer is asserted before its stops are
    // read. They run from white to the theme's gradient colour.
    const QGradient *gradient = group->palette().brush(QPalette::Window).gradient();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->stops().front().second, QColor(Qt::white));
    EXPECT_EQ(gradient->stops().back().second, QColor(0x5AADAD));
    EXPECT_EQ(plain->palette().color(QPalette::Window), QColor(0xE8FBE6)); // inherits the window's colour
}

TEST(ApplicationStyle, rightToLeftWithAPersianFont) {
    applyApplicationStyle(*qApp);
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Noto Sans Arabic"));
    // QApplication::font() repeats the family that was asked for, whereas QFontInfo names the font
    // really matched. This check fails when the Arabic font is not available and another takes its
    // place.
    const QFontInfo info(QApplication::font());
    EXPECT_TRUE(info.family().contains(QStringLiteral("Arabic"))) << info.family().toStdString();
}

TEST(ApplicationStyle, shortcutLettersKeepTheWordJoinedAndStillWork) {
    applyApplicationStyle(*qApp);
    // Drawn without the underline, a caption with "&" looks exactly like the word itself.
    auto render = [](const QString &caption) {
        // A fresh button with fixed font, size and direction, so that two images can differ only
        // through the caption.
        QPushButton button(caption);
        button.setLayoutDirection(Qt::RightToLeft);
        button.setFont(persianFont());
        button.resize(160, 32);
        return button.grab().toImage();
    };
    for (const QString &word : {QStringLiteral("جستجو"), QStringLiteral("كاربران"), QStringLiteral("    پيام")}) {
        // Finds the first character that is not a space, so the sign lands directly before a
        // letter. The third word starts with four spaces, which puts it at index 4.
        const int at = word.indexOf(QRegularExpression(QStringLiteral("\\S")));
        QString withShortcut = word;
        withShortcut.insert(at, QLatin1Char('&'));
        // Compares whole images: a letter that lost its joined form beside the sign would change
        // the pixels.
        EXPECT_EQ(render(withShortcut), render(word)) << word.toStdString();
    }

    // Alt with the letter still presses the button.
    QDialog dialog;
    auto *search = new QPushButton(QStringLiteral("&جستجو"), &dialog);
    int pressed = 0;
    QObject::connect(search, &QPushButton::clicked, [&pressed] { ++pressed; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, vartash::testing::kFaultBoundMs));
    // Qt has no named key for this letter; its key code is the Unicode value of the character. The
    // text is sent along with the key, as a real keyboard does.
    const auto letter = static_cast<Qt::Key>(QChar(u'ج').unicode());
    QTest::sendKeyEvent(QTest::Press, &dialog, letter, QStringLiteral("ج"), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, &dialog, letter, QStringLiteral("ج"), Qt::AltModifier);
    // A button pressed by its shortcut is clicked a moment later, as the user sees it go down.
    EXPECT_TRUE(QTest::qWaitFor([&pressed] { return pressed == 1; }, vartash::testing::kFaultBoundMs));
}

TEST(ApplicationStyle, qtDialogsSpeakPersianAndKeepPathsLeftToRight) {
    applyApplicationStyle(*qApp);
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("؟"), QMessageBox::Yes | QMessageBox::No);
    // The sign for the shortcut letter is removed first, since Qt may put one into standard button
    // texts.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("بله"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("خیر"));

    QFileDialog dialog;
    // A native dialog has no Qt child widgets, so the parts looked up below would not be found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.show();
    // These are the object names Qt gives to the parts of its own file dialog. They would take
    // over the dialog's right-to-left direction, so left-to-right has to be set on them
    // separately.
    for (const char *name : {"lookInCombo", "fileNameEdit", "treeView", "listView"}) {
        auto *part = dialog.findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(part->layoutDirection(), Qt::LeftToRight) << name;
    }
    EXPECT_EQ(dialog.layoutDirection(), Qt::RightToLeft);
    dialog.hide();
}

TEST(ApplicationStyle, everyBoxDrawsItsButtonCaptionsWholeInsideTheButton) {
    applyApplicationStyle(*qApp);
    const QString text = QStringLiteral("آبا مايل به خروج از برنامه هستيد ؟");
    // Pairs a name for the failure messages with a call that opens one kind of box and blocks
    // until it is closed.
    const std::vector<std::pair<const char *, std::function<void()>>> boxes = {
        {"information", [&text] { showInformation(nullptr, text); }},
        {"warning", [&text] { showWarning(nullptr, text); }},
        {"yes or no", [&text] { askYesNo(nullptr, text); }},
        {"save, discard or stay", [&text] { askSaveDiscardStay(nullptr, text); }},
    };
    for (const auto &[name, ask] : boxes) {
        QStringList captions;
        // Set up anew for each box, before ask() opens it. The checks run while the box is on
        // screen, since the buttons must be laid out and painted to be measured.
        whenModalShown([&captions, name](QWidget *modal) {
            const auto buttons = modal->findChildren<QPushButton *>();
            for (QPushButton *button : buttons) {
                const QString caption = button->text().remove(QLatin1Char('&'));
                captions << caption;
                // Beside an icon a right-to-left caption is drawn against the button's edge and cut (a desktop
                // theme gives the icons: run under xvfb with QT_QPA_PLATFORM=xcb to see it).
                EXPECT_TRUE(button->icon().isNull()) << name << " " << caption.toStdString();
                const vartash::ui::testing::PaintedText painted(button);
                // Compares the letters painted with those of the caption regardless of order, so a
                // shortened or dropped letter is noticed.
                EXPECT_EQ(painted.sortedLetters(), painted.sortedLetters(caption)) << name;
                for (const auto &run : painted.runs()) {
                    // Each painted run has to lie between 0 and the button's width; a run that
                    // crosses either edge would be cut off on screen.
                    EXPECT_GE(run.left, 0.0) << name << " " << caption.toStdString();
                    EXPECT_LE(run.right, button->width()) << name << " " << caption.toStdString();
                }
            }
            // Rejecting closes each kind of box in the same way, whichever buttons it has, and
            // lets ask() return.
            static_cast<QDialog *>(modal)->reject();
        });
        ask();
        // Guards against an empty pass: if the handler did not run or found no buttons, none of
        // the checks inside it would have been made.
        EXPECT_FALSE(captions.isEmpty()) << name;
    }
}

// The effect is visible just through lastRequestedLayout, where the second request takes the place
// of the first.
TEST(KeyboardLayout, activationIsARecordedNoOp) {
    keyboard::activate(keyboard::kPersianLayout);
    EXPECT_EQ(keyboard::lastRequestedLayout(), QStringLiteral("00000429"));
    keyboard::activate(keyboard::kEnglishLayout);
    EXPECT_EQ(keyboard::lastRequestedLayout(), QStringLiteral("00000409"));
}
