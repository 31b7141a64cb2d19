// A refusal of what was typed or pasted into a box names the box as the window shows it, never the column behind it:
// boxes that windows lay out themselves, beside a label, under headings or without a label, as the user meets them
// with the sample data loaded.
#include "laptop_screen.h"
#include "ui_test_support.h"

#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "waits.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace vartash;
using namespace vartash::frame::testing;
using ui::WindowId;

namespace {

// Plays a table of cases through real windows: each puts a value that must be refused into one
// box, triggers the check and compares the message with the expected wording. The window of a case
// is a function, called only when its turn comes; open builds one for a window id, and pressing
// wraps another so that a button is clicked after opening. The cases share one registry and one
// catcher, so the loop forgets earlier messages before typing, and clears the box and hides the
// window at the end.
TEST(RefusalsNameTheBox, WhatTheUserIsToldNamesTheBoxHeTypedIn) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    openWithSampleData(env, registry);
    // A fatal assertion inside a helper returns only from that helper, so the test has to look for
    // the failure itself before it goes on.
    if (HasFatalFailure()) return;
    ui::testing::ModalCatcher catcher;

    // Nine letters more than the 50 that the two number messages name as the limit.
    const QString letters59(59, QChar(0x0628)); // "ب" 59 times
    // The inner function runs long after open has returned, so id and values are copied into it.
    // The registry is held by reference and has to outlive the cases.
    const auto open = [&registry](WindowId id, QVariantMap values = {}) {
        return [&registry, id, values] {
            registry.open(id, {false, false, values});
            return registry.window(id);
        };
    };
    // Takes a pointer to the button's name and does not copy the text; string literals live long
    // enough for that.
    const auto pressing = [](const char *button, std::function<QWidget *()> opened) {
        return [button, opened] {
            QWidget *window = opened();
            // Searching for QAbstractButton lets the same helper press a push button, such as
            // editButton, and a radio button, such as RadioButton4.
            QTest::mouseClick(window->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
            return window;
        };
    };
    // The four clearance cases share this opener, and each of them opens the sheet again with
    // these values.
    const auto newSheet = open(WindowId::Clearance, {{QStringLiteral("start"), true},
                                                     {QStringLiteral("proje"), QStringLiteral("P-9")},
                                                     {QStringLiteral("onvan_proje"), QStringLiteral("T")},
                                                     {QStringLiteral("k_g"), QStringLiteral("1")}});
    // The last two members have defaults, so a row may leave them out: without run a typed value
    // is confirmed with Enter. For a pasted value run is not used.
    struct Case {
        const char *what;
        std::function<QWidget *()> window; // opens the window as the user has it when typing
        const char *box;
        QString text;
        bool pasted; // else typed, then Enter or `run`
        QString told;
        const char *run = nullptr;                       // the button that runs the window's work on the boxes
        QList<QPair<const char *, QString>> others = {}; // what the other boxes hold for it
    };
    // The move's other boxes filled, so that only the date stops it.
    const QList<QPair<const char *, QString>> projectMove = {{"Edit1", QStringLiteral("1")},
                                                             {"Edit2", QStringLiteral("1")},
                                                             {"Edit3", QStringLiteral("2")},
                                                             {"Edit4", QStringLiteral("03/01/01")},
                                                             {"Edit5", QStringLiteral("03/12/29")}};
    // The same five values as in projectMove, under the box names of the other window.
    const QList<QPair<const char *, QString>> planMove = {{"Edit3", QStringLiteral("1")},
                                                          {"Edit4", QStringLiteral("1")},
                                                          {"Edit5", QStringLiteral("2")},
                                                          {"Edit6", QStringLiteral("03/01/01")},
                                                          {"Edit13", QStringLiteral("03/12/29")}};
    // In 99/13/01 the month is what fails, and the message repeats the typed text and names month
    // 13. The title case is one letter over its limit, 256 against 255. Two rows use the same
    // label for boxes with different names, Edit4 and Edit6, since the wording follows the window
    // and not the code.
    const Case cases[] = {
        {"a debt letter's date on the clearance sheet", newSheet, "bedehi_t_darai", QStringLiteral("99/13/01"), false,
         QStringLiteral("«تاريخ اعلاميه بدهي دارائي»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است")},
        {"a clearance letter's date on the clearance sheet", newSheet, "mofasa_t_seporde_g", QStringLiteral("99/13/01"),
         false, QStringLiteral("«تاريخ مفاصا حساب سپرده قطعي»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است")},
        {"a debt letter's number on the clearance sheet", newSheet, "bedehi_sh_darai", letters59, true,
         QStringLiteral("«شماره اعلاميه بدهي دارائي» بيش از 50 حرف نمي پذيرد")},
        {"the project title on the clearance sheet", newSheet, "onvan_proje", QString(256, QChar(0x0628)), true,
         QStringLiteral("«عنوان پروژه» بيش از 255 حرف نمي پذيرد")},
        {"the statement number on the contractual cover", pressing("editButton", open(WindowId::ContractualCover)),
         "shomare_sorat_vazyat", letters59, true, QStringLiteral("«شماره صورت وضعيت» بيش از 50 حرف نمي پذيرد")},
        {"the first date of the project source move", open(WindowId::SourceMove), "Edit4", QStringLiteral("99/13/01"),
         false, QStringLiteral("«از تاريخ»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است")},
        {"the last date of the project source move", open(WindowId::SourceMove), "Edit5", QStringLiteral("99/13/01"),
         false, QStringLiteral("«لغايت»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است"), "BitBtn3", projectMove},
        {"the first date of the plan source move", pressing("RadioButton4", open(WindowId::Renumber)), "Edit6",
         QStringLiteral("99/13/01"), false,
         QStringLiteral("«از تاريخ»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است"), "BitBtn1", planMove},
        {"the last date of the plan source move", pressing("RadioButton4", open(WindowId::Renumber)), "Edit13",
         QStringLiteral("99/13/01"), false,
         QStringLiteral("«لغايت»: «99/13/01» پذيرفته نشد؛ ماه 13 خارج از محدوده است"), "BitBtn1", planMove},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *window = c.window();
        ASSERT_NE(window, nullptr);
        auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled());
        // The lists also hold a good value for the box under test, which is skipped here: when
        // Edit5 is tried, its 03/12/29 is left out and the other four boxes are filled.
        for (const auto &[other, text] : c.others)
            if (other != QLatin1String(c.box))
                window->findChild<QLineEdit *>(QString::fromLatin1(other))->setText(text);
        box->clear();
        box->setFocus();
        // Forgets whatever appeared while the window was opened and filled, so that the comparison
        // below sees only the answer to this input.
        catcher.seen.clear();
        if (c.pasted) {
            // Pasting brings the whole text in at once through the clipboard, so the length limit
            // meets it as one piece and not letter by letter.
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keySequence(box, QKeySequence::Paste);
        } else {
            ui::testing::typeText(box, c.text);
            if (c.run)
                QTest::mouseClick(window->findChild<QPushButton *>(QString::fromLatin1(c.run)), Qt::LeftButton);
            else
                QTest::keyClick(box, Qt::Key_Return);
        }
        // The message may come after the key or click has returned, so the test waits for it. The
        // comparison that follows then demands exactly one message.
        EXPECT_TRUE(vartash::testing::waitUntil([&] { return !catcher.seen.isEmpty(); }));
        EXPECT_EQ(catcher.texts(), QStringList{c.told});
        // The refused text is removed before the window is hidden, because later cases open the
        // same window id again.
        box->clear();
        window->hide();
    }
}

} // namespace
