// Every window opened from a window that stays on top opens above it, with the sample data loaded and the program's
// windows driven as a user drives them: the contractual cover's commands, and a report's preview opened while a
// report's prompt is open. What is checked is what the window system is told: the layer of the windows that stay
// on top, and the window each one is kept above; a modal window is above every window of the program.
#include "app/program_windows.h"
#include "startup_support.h"

#include "covers/contractual/contractual_cover_window.h"
#include "db/sample_data.h"
#include "report/report_preview.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace stacking_test {

const QString kClerk = QStringLiteral("علي رضايي");

QString nameOf(const QWidget *w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
             : QStringLiteral("none");
}

// What is wrong with how `window` stands over `opener`: it must be in the layer of the windows that stay on top as
// its opener is (told to the window system, not only kept by the widget), and tied to its opener, or when modal, the
// modal window the user is in.
QStringList stackingFaults(QWidget *window, QWidget *opener, bool modal) {
    QStringList faults;
    const QString name = nameOf(window);
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        faults << name + QStringLiteral(" is not in the layer of its opener");
    const QWindow *handle = window->windowHandle();
    if (!handle || !handle->flags().testFlag(Qt::WindowStaysOnTopHint))
        faults << name + QStringLiteral(": the window system is not told it stays on top");
    // A modal window is above every window, its opener included, as the window shown last in the layer; a modeless
    // one is tied to its opener, which it must not fall behind when the opener is clicked.
    if (!modal && (!handle || handle->transientParent() != opener->windowHandle()))
        faults << QStringLiteral("%1 is not kept above %2").arg(name, nameOf(opener));
    if (modal && (!window->isModal() || QApplication::activeModalWidget() != window))
        faults << name + QStringLiteral(" is not the modal window the user is in");
    return faults;
}

// Hands each modal window to `handler` once, as it comes up (a box inside a modal window included); the handler
// closes it.
class ModalWatch : public QObject {
public:
    explicit ModalWatch(std::function<void(QWidget *)> handler) : m_handler(std::move(handler)) {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || m_seen.contains(modal)) return;
            m_seen.insert(modal);
            m_handler(modal);
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget *)> m_handler;
    QSet<QWidget *> m_seen;
    QTimer m_timer;
};

void closeModal(QWidget *modal) {
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        QAbstractButton *button = box->button(QMessageBox::Discard);
        if (!button) button = box->button(QMessageBox::No);
        if (!button) button = box->button(QMessageBox::Ok);
        if (button) {
            button->click();
            return;
        }
    }
    if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    else
        modal->hide();
}

class Stacking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        env.addUser(kClerk, QStringLiteral("p1"));
        ASSERT_TRUE(env.signInAs(kClerk, QStringLiteral("p1")));
        ui::applyApplicationStyle(*qApp);
        registerProgramWindows(registry, env.session);
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    }

    // Opens a window from the registry as the user's working window.
    QWidget *openActive(ui::WindowId id) {
        QWidget *window = registry.window(id);
        EXPECT_NE(window, nullptr);
        if (!window) return nullptr;
        registry.open(id);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << nameOf(window).toStdString();
        return window;
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
};

// Every command of the contractual cover (which stays on top) that opens a window: the window opens above the cover,
// a modal one as the window the user is in, and a question asked from that window above it in turn.
TEST_F(Stacking, everyWindowTheContractualCoverOpensStandsAboveIt) {
    QWidget *cover = openActive(ui::WindowId::ContractualCover);
    ASSERT_NE(cover, nullptr);
    ASSERT_TRUE(cover->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const auto press = [cover](const QString &button) {
        auto *pressed = cover->findChild<QPushButton *>(button);
        ASSERT_NE(pressed, nullptr) << button.toStdString();
        if (!pressed->isVisible()) cover->findChild<QPushButton *>(QStringLiteral("deductionsButton"))->click();
        ASSERT_TRUE(pressed->isVisible() && pressed->isEnabled()) << button.toStdString();
        QTest::mouseClick(pressed, Qt::LeftButton);
    };
    // The yearly analysis by contract, as chosen in the command's menu.
    auto *contractual = qobject_cast<covers::ContractualCoverWindow *>(cover);
    ASSERT_NE(contractual, nullptr);
    contractual->analysisChoice = [](QMenu &menu) {
        return menu.findChild<QAction *>(QStringLiteral("analysisByContract"));
    };

    struct Case {
        const char *command; // the cover's button
        const char *opens;   // the window's object name; empty: any modal window
        bool modal;
    };
    const Case cases[] = {
        {"contractsButton", "TForm42", false}, // the contract register
        {"searchButton", "", false},           // the cover's search
        {"clearanceButton", "TForm102", true}, // the clearance status, and its closing question
        {"printButton", "", true},             // the cover print
        {"analysisButton", "", true},          // the yearly analysis
        {"panelPrintButton", "", true},        // the deduction letters
        {"interBankButton", "", true},         // the payment order's preview
    };
    for (const Case &c : cases) {
        const QString command = QString::fromLatin1(c.command);
        QStringList faults;
        int modals = 0;
        bool askedOnLeaving = false;
        ModalWatch watch([&](QWidget *modal) {
            ++modals;
            if (modal->objectName() == QStringLiteral("TForm102")) {
                faults << stackingFaults(modal, cover, true);
                // Typed into, then left: the question whether to keep the typing opens above the clearance window.
                auto *amount = modal->findChild<QLineEdit *>(QStringLiteral("mablagh_darai"));
                if (amount) {
                    amount->setFocus();
                    QTest::keyClicks(amount, QStringLiteral("25"));
                }
                QPointer<QWidget> clearance = modal;
                ModalWatch question([&](QWidget *box) {
                    askedOnLeaving = true;
                    faults << stackingFaults(box, clearance, true);
                    closeModal(box);
                });
                modal->findChild<QPushButton *>(QStringLiteral("exitButton"))->click();
                if (clearance && clearance->isVisible()) closeModal(clearance);
                return;
            }
            // A box telling why nothing opened is a fault of the sample, not of the stacking.
            if (auto *box = qobject_cast<QMessageBox *>(modal)) faults << QStringLiteral("a box: ") + box->text();
            faults << stackingFaults(modal, cover, true);
            closeModal(modal);
        });
        const QSet<QWidget *> shownBefore = [] {
            QSet<QWidget *> shown;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible()) shown.insert(w);
            return shown;
        }();
        press(command);
        QCoreApplication::processEvents();
        if (c.modal) {
            EXPECT_GE(modals, 1) << c.command << ": no modal window opened";
        } else {
            QWidget *opened = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != cover && !shownBefore.contains(w) &&
                    (!*c.opens || w->objectName() == QLatin1String(c.opens)))
                    opened = w;
            ASSERT_NE(opened, nullptr) << c.command << ": no window opened";
            faults << stackingFaults(opened, cover, false);
            opened->hide();
        }
        if (command == QLatin1String("clearanceButton")) {
            EXPECT_TRUE(askedOnLeaving) << "leaving the typed clearance sheet asked nothing";
        }
        EXPECT_TRUE(faults.isEmpty()) << c.command << ":\n" << faults.join(u'\n').toStdString();
        ASSERT_TRUE(cover->isVisible());
        cover->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(cover));
    }

    // Opened again from a plain window, the contract register leaves the layer it was lent.
    cover->hide();
    QWidget *contracts = registry.window(ui::WindowId::ContractRegister);
    registry.open(ui::WindowId::ContractRegister);
    EXPECT_FALSE(contracts->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(contracts->windowHandle()->transientParent(), nullptr);
    contracts->hide();
}

// The report's prompt stays on top while the user runs another report from the menu: its preview opens above the
// prompt, in its layer and as the window the user is in, so that it is seen and the prompt waits under it.
TEST_F(Stacking, aPreviewOpensAboveAReportPromptThatStaysOnTop) {
    QWidget *prompt = openActive(ui::WindowId::SourceRepresentative);
    ASSERT_NE(prompt, nullptr);
    ASSERT_TRUE(prompt->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QStringList faults;
    bool previewed = false;
    ModalWatch watch([&](QWidget *modal) {
        if (auto *preview = qobject_cast<report::ReportPreview *>(modal)) {
            previewed = true;
            faults << stackingFaults(preview, prompt, true);
        } else {
            faults << QStringLiteral("unexpected ") + nameOf(modal);
        }
        closeModal(modal);
    });
    registry.runCommand(ui::WindowId::InKind, QStringLiteral("Button1"));
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(prompt->isVisible());
    prompt->hide();
}

} // namespace stacking_test
