// Every box a window asks, the kit's and those of Qt's static functions, opens above the window asking it and above
// every window of the program that stays on top, and takes the keyboard; with no such window shown it stays out of
// that layer.
#include "ui/app_style.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace ui = vartash::ui;
using namespace Qt::StringLiterals;
using vartash::ui::testing::whenModalShown;

struct BoxCase {
    const char *name;
    std::function<void(QWidget *caller)> ask;
};

const QList<BoxCase> &boxCases() {
    static const QList<BoxCase> cases = {
        {"information", [](QWidget *caller) { ui::showInformation(caller, u"ثبت شد"_s); }},
        {"warning", [](QWidget *caller) { ui::showWarning(caller, u"ثبت نشد"_s); }},
        {"yes or no", [](QWidget *caller) { ui::askYesNo(caller, u"حذف شود ؟"_s); }},
        {"unsaved changes", [](QWidget *caller) { ui::askSaveDiscardStay(caller, u"تغييرات ثبت شود ؟"_s); }},
        {"password", [](QWidget *caller) { ui::askPassword(caller, u"رمز"_s, u": رمز عبور"_s); }},
        {"text", [](QWidget *caller) { ui::askText(caller, u"جستجو"_s, u": شماره"_s); }},
        {"file to open", [](QWidget *caller) { ui::askOpenFileName(caller, u"تصوير"_s, QString(), u"*.jpg"_s); }},
        {"Qt's warning", [](QWidget *caller) { QMessageBox::warning(caller, u"گزارش"_s, u"چاپ نشد"_s); }},
        {"Qt's text", [](QWidget *caller) { QInputDialog::getText(caller, u"جستجو"_s, u": شماره"_s); }},
        {"Qt's file to save", [](QWidget *caller) { QFileDialog::getSaveFileName(caller, u"صدور"_s); }},
    };
    return cases;
}

// A window of the program that stays on top (a report's dialog, the credit distribution window), and the plain
// window the user works in.
TEST(BoxesAbove, everyBoxOpensAboveItsCallerAndEveryWindowOnTopWithTheKeyboard) {
    ui::applyApplicationStyle(*qApp); // the boxes Qt's static functions show are readied as they are shown
    for (const bool onTopShown : {true, false}) {
        QWidget onTop(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
        onTop.resize(400, 300);
        if (onTopShown) onTop.show();
        QWidget caller(nullptr, Qt::Window);
        caller.resize(600, 400);
        caller.show();
        caller.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&caller, vartash::testing::kFaultBoundMs));

        for (const BoxCase &c : boxCases()) {
            const std::string name = std::string(c.name) + (onTopShown ? " over a window on top" : "");
            bool asked = false;
            whenModalShown([&](QWidget *box) {
                asked = true;
                EXPECT_EQ(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTopShown) << name;
                ASSERT_NE(box->windowHandle(), nullptr) << name;
                // The window system was told, not only the widget.
                EXPECT_EQ(box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTopShown) << name;
                EXPECT_EQ(box->windowHandle()->transientParent(), caller.windowHandle()) << name;
                EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; },
                                            vartash::testing::kFaultBoundMs))
                    << name;
                QWidget *focus = QApplication::focusWidget();
                EXPECT_TRUE(focus && box->isAncestorOf(focus)) << name << ": the keyboard is elsewhere";
                QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
                if (box->isVisible()) qobject_cast<QDialog *>(box)->reject();
            });
            c.ask(&caller);
            EXPECT_TRUE(asked) << name;
        }
    }
}

} // namespace
