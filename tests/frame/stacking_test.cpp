// Every window opened from a window that stays on top opens above it, with the sample data loaded and the program's
// windows driven as a user drives them: the contractual cover's commands, and a report's preview opened while a
// report's prompt is open. What is checked is what the window system is told: the layer of the windows that stay
// on top, and the window each one is kept above; a modal window is above every window of the program.
#include "app/program_windows.h"
#include "box_watchdog.h"
#include "builtin_values.h"
#include "startup_support.h"
#include "waits.h"

#include "covers/contractual/contractual_cover_window.h"
#include "db/sample_data.h"
#include "frame/mainwindow/main_window.h"
#include "frame/messages/messages.h"
#include "frame/mainwindow/navigation.h"
#include "report/report_preview.h"
#include "ui/app_style.h"
#include "ui/search_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QMessageBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QScreen>
#include <QPushButton>
#include <QSet>
#include <QShortcutEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;

namespace stacking_test {

const QString kClerk = QStringLiteral("علي رضايي");

// How long the window system may take to answer (the keys handed to a window, a window mapped at its size) before its
// silence counts as a fault. A bound, not a pause: every wait ends as the answer comes, and on a busy machine the
// window manager and the X server answer seconds late. A check that needs a moment without an answer (a click not
// undone) keeps its own short pause.
constexpr int kWindowSystemAnswersMs = vartash::testing::kFaultBoundMs;

QString nameOf(const QWidget *w) {
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
             : QStringLiteral("none");
}

// Whether the window system keeps `window` above `lower`, directly or through the windows it is tied to.
bool keptAboveWindow(const QWidget *window, const QWidget *lower) {
    const QWindow *target = lower->windowHandle();
    for (const QWindow *w = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr; w;
         w = w->transientParent())
        if (w == target) return true;
    return false;
}

// What is wrong with how `window` stands over `opener`: it must be in the layer of the windows that stay on top as
// its opener is (told to the window system, not only kept by the widget), and tied to its opener; when modal, the
// modal window the user is in too.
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
    // Tied to another window (the main window), a window manager keeps it with that window, under its opener.
    if (modal && !keptAboveWindow(window, opener))
        faults << QStringLiteral("%1 is not kept above %2").arg(name, nameOf(opener));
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
            // A window destroyed and another built where it stood is a window of its own.
            if (!modal || !modal->isVisible() || m_seen.contains(QPointer<QWidget>(modal))) return;
            m_seen.append(modal);
            // The handler answers it, after waiting as long as the window system takes.
            const vartash::testing::ArmedBoxAnswer answering;
            m_handler(modal);
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget *)> m_handler;
    QList<QPointer<QWidget>> m_seen;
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(window, kWindowSystemAnswersMs)) << nameOf(window).toStdString();
        return window;
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
};

// Every command of the contractual cover (which stays on top) that opens a window: the window opens above the cover,
// a modal one as the window the user is in, and a question asked from that window above it in turn. The user presses
// the command as the window system hands the cover the keys, before the program hears of it: to the program another
// window is still the one the user is in.
TEST_F(Stacking, everyWindowTheContractualCoverOpensStandsAboveIt) {
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("the window the user was in"));
    elsewhere.show();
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
        // The user is in the other window and presses the cover's command.
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere, kWindowSystemAnswersMs)) << c.command;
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
        // Nothing left holds the cover: the user clicks in the other window, then in the cover, and it takes the keys.
        ASSERT_TRUE(cover->isVisible());
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere, kWindowSystemAnswersMs)) << c.command;
        cover->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(cover, kWindowSystemAnswersMs)) << c.command;
    }

    // Opened again from a plain window, the contract register leaves the layer it was lent.
    elsewhere.hide();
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

bool inOnTopLayer(const QWidget *window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && window->windowHandle() &&
           window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

QList<QWidget *> shownWindows() {
    QList<QWidget *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            shown << w;
    return shown;
}

// What a maximised main window, raised by a click or by the window system as a window closes, would cover: every
// other window of the program shown must be kept above it, or stay on top.
QStringList coveredByTheMainWindow(QWidget *main) {
    QStringList faults;
    for (QWidget *w : shownWindows())
        if (w != main && !inOnTopLayer(w) && !keptAboveWindow(w, main))
            faults << nameOf(w) + QStringLiteral(" may go under the main window");
    return faults;
}

// The program as a user has it: the main window shown, windows opened from its entries as a click on them opens
// them (the main window is the window the user is in).
class StackingFromTheMainWindow : public Stacking {
protected:
    void SetUp() override {
        Stacking::SetUp();
        if (HasFatalFailure()) return;
        main = registry.windowAs<MainWindow>(ui::WindowId::MainWindow);
        ASSERT_NE(main, nullptr);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main, kWindowSystemAnswersMs));
    }
    void TearDown() override {
        for (QWidget *w : shownWindows()) w->hide();
    }

    // As a click on the entry: the main window is the window the user is in, unless the window system has not told
    // so yet (`told` false: the window the user left is still the active one).
    void fromMain(const QString &entry, bool told = true) {
        if (told) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(main, kWindowSystemAnswersMs));
        }
        QAction *action = main->navigationAction(entry);
        ASSERT_TRUE(action && action->isEnabled()) << entry.toStdString();
        main->triggerEntry(entry);
        QCoreApplication::processEvents();
    }

    // Sends the signed-in user a warning to leave the program, as another workstation would; the main window's next
    // poll reads it. What went wrong, or nothing.
    QString sendWarningToSelf() {
        QString error;
        const frame::SignedInUserRow self{env.session.userName(), {}, {}, QStringLiteral("PC")};
        if (!frame::writeMessage(env.session.perYear(), frame::composeWarning(env.session, env.clock, self), &error))
            return error.isEmpty() ? QStringLiteral("the warning was not sent") : error;
        return {};
    }

    MainWindow *main = nullptr;
};

// The windows the main window's entries open without holding the run, each with the window it opens.
QList<QPair<QString, QString>> modelessEntries(const QString &edition) {
    QList<QPair<QString, QString>> entries;
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.command != NavigationCommand::OpenWindow || entry.mode != OpenMode::Modeless || entry.hidden ||
            entry.alwaysDisabled)
            continue;
        const QString target = navigationTargetFor(entry, edition);
        if (!target.isEmpty()) entries.append({entry.id, target});
    }
    return entries;
}

// What a closed window still runs: its timers left running (a delayed start, a tick).
QStringList runningAfterClose(const QWidget *window) {
    QStringList running;
    for (const QTimer *timer : window->findChildren<QTimer *>())
        if (timer->isActive())
            running << nameOf(window) + QStringLiteral(" closed, its timer %1 (%2 ms) runs on")
                                            .arg(timer->objectName())
                                            .arg(timer->interval());
    return running;
}

// Every window an entry of the main window opens (its side menu, quick bar and menus), opened while windows that stay
// on top are shown, the contractual cover with the contract register it opened and report 1's prompt, is in front:
// in the layer of the windows that stay on top, the window the user is in, kept above the main window and not above
// a window on top, even while the window system still names the window the user left the active one; closed again,
// no window of the program is left to go under the main window.
TEST_F(StackingFromTheMainWindow, aWindowOpenedFromTheMainWindowIsInFrontOfTheWindowsOnTop) {
    const QList<QPair<QString, QString>> entries = modelessEntries(env.session.edition.id);
    ASSERT_FALSE(entries.isEmpty());
    QStringList boxes;
    // The window being opened, when it runs its report by itself: its preview is its work, not a box.
    QWidget *runningByItself = nullptr;
    ModalWatch watch([&](QWidget *modal) {
        const bool itsPreview =
            runningByItself && qobject_cast<report::ReportPreview *>(modal) &&
            modal->parentWidget() == runningByItself &&
            ui::windowRow(*ui::windowIdNamed(runningByItself->objectName())).kind == ui::WindowKind::SelfRunningReport;
        if (!itsPreview) boxes << nameOf(modal);
        closeModal(modal);
    });

    // The windows on top as the user left them.
    fromMain(QStringLiteral("v_rokesh_peymani"));
    QWidget *cover = registry.window(ui::WindowId::ContractualCover);
    ASSERT_TRUE(cover->isVisible() && inOnTopLayer(cover));
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("contractsButton")), Qt::LeftButton);
    QWidget *contracts = registry.window(ui::WindowId::ContractRegister);
    ASSERT_TRUE(contracts->isVisible() && inOnTopLayer(contracts));
    fromMain(QStringLiteral("r1"));
    QWidget *prompt = registry.window(ui::WindowId::SourceRepresentative);
    ASSERT_TRUE(prompt->isVisible() && inOnTopLayer(prompt));
    const QList<QWidget *> onTop{cover, contracts, prompt};

    // How the window opened stands in front: looked at as it takes the keys, and again once the entry is done if it is
    // still open.
    const auto inFrontFaults = [&](QWidget *opened) {
        QStringList faults;
        if (!inOnTopLayer(opened)) faults << QStringLiteral("opens under the windows on top");
        if (QApplication::activeWindow() != opened)
            faults << QStringLiteral("the window the user is in is ") + nameOf(QApplication::activeWindow());
        // Tied to a window on top it was not opened from, it could never go under that window again.
        for (QWidget *w : onTop) {
            if (keptAboveWindow(w, opened)) faults << nameOf(w) + QStringLiteral(" is kept above it");
            if (keptAboveWindow(opened, w)) faults << QStringLiteral("kept above ") + nameOf(w);
        }
        if (!keptAboveWindow(opened, main)) faults << QStringLiteral("may go under the main window");
        return faults;
    };
    for (const auto &[entry, target] : entries) {
        QWidget *opened = registry.window(target);
        ASSERT_NE(opened, nullptr) << target.toStdString();
        if (onTop.contains(opened)) continue;
        // A window that starts its work by itself a moment after it shows (a report's delayed start) may have run it,
        // shown its preview and closed by the time the entry is done on a busy machine: it is looked at as it takes
        // the keys, whenever that is.
        QStringList faults;
        bool shown = false;
        bool tookTheKeys = false;
        const vartash::testing::WindowEvents events(opened, [&](QEvent::Type type) {
            shown = shown || type == QEvent::Show;
            if (type != QEvent::WindowActivate || tookTheKeys || !opened->isVisible()) return;
            tookTheKeys = true;
            faults << inFrontFaults(opened);
        });
        runningByItself = opened;
        fromMain(entry, false);
        if (!vartash::testing::waitUntil([&] { return tookTheKeys || (shown && !opened->isVisible()); }))
            faults << (shown ? QStringLiteral("never the window the user is in, the keys go to ") +
                                   nameOf(QApplication::activeWindow())
                             : QStringLiteral("did not open"));
        else if (!tookTheKeys)
            faults << QStringLiteral("closed before it was ever the window the user is in");
        else if (opened->isVisible())
            for (const QString &fault : inFrontFaults(opened))
                if (!faults.contains(fault)) faults << fault;
        runningByItself = nullptr;
        opened->hide();
        faults << runningAfterClose(opened);
        faults << coveredByTheMainWindow(main);
        for (QWidget *w : onTop)
            if (!w->isVisible() || !inOnTopLayer(w)) faults << nameOf(w) + QStringLiteral(" left its place");
        EXPECT_TRUE(faults.isEmpty()) << entry.toStdString() << " (" << target.toStdString() << "):\n"
                                      << faults.join(u'\n').toStdString();
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();

    // The windows on top closed, a window opened while they were shown no longer covers every other window.
    fromMain(QStringLiteral("v_sabt"));
    QWidget *browser = registry.window(ui::WindowId::ExpenseBrowser);
    ASSERT_TRUE(browser->isVisible() && inOnTopLayer(browser));
    for (QWidget *w : onTop) w->hide();
    EXPECT_FALSE(inOnTopLayer(browser));
    EXPECT_TRUE(keptAboveWindow(browser, main));
}

// Every window that runs its report by itself a moment after it shows, opened from its entry of the main window and
// closed with Esc at once: nothing of it runs on, and no preview opens afterwards.
TEST_F(StackingFromTheMainWindow, aSelfRunningWindowClosedBeforeItsStartRunsNothing) {
    QStringList faults;
    QStringList reached;
    for (const NavigationEntry &entry : navigationEntries()) {
        const QString target = navigationTargetFor(entry, env.session.edition.id);
        const std::optional<ui::WindowId> id = ui::windowIdNamed(target);
        if (entry.command != NavigationCommand::OpenWindow || entry.hidden || entry.alwaysDisabled || !id ||
            ui::windowRow(*id).kind != ui::WindowKind::SelfRunningReport || reached.contains(target))
            continue;
        QAction *action = main->navigationAction(entry.id);
        if (!action || !action->isEnabled()) continue;
        reached << target;
        QWidget *window = registry.window(target);
        ASSERT_NE(window, nullptr) << target.toStdString();
        const QList<QWidget *> before = shownWindows();
        bool closed = false;
        const auto escAtOnce = [&] {
            if (closed) return;
            closed = true;
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
            if (window->isVisible()) {
                faults << nameOf(window) + QStringLiteral(": Esc did not close it");
                window->hide();
            }
        };
        {
            // Esc comes on the first turn of the event loop after the window shows, before any of its timers comes
            // due (its delayed start), however late a busy machine brings that turn; the user is in the window then,
            // as this platform hands every window shown the keys (its answer, queued, would come after the timers).
            const vartash::testing::WindowEvents shown(window, [&](QEvent::Type type) {
                if (type != QEvent::Show) return;
                QMetaObject::invokeMethod(
                    window,
                    [&] {
                        if (closed || !window->isVisible()) return;
                        QApplication::setActiveWindow(window);
                        escAtOnce();
                    },
                    Qt::QueuedConnection);
            });
            ModalWatch watch([&](QWidget *modal) {
                if (modal == window)
                    escAtOnce();
                else
                    faults << nameOf(window) + QStringLiteral(": closed, it shows ") + nameOf(modal);
                if (modal != window) closeModal(modal);
            });
            fromMain(entry.id);
            if (window->isVisible()) escAtOnce();
        }
        if (!closed) faults << entry.id + QStringLiteral(": ") + target + QStringLiteral(" did not open");
        faults << runningAfterClose(window);
        QCoreApplication::processEvents();
        for (QWidget *w : shownWindows())
            if (!before.contains(w)) {
                faults << nameOf(window) + QStringLiteral(": closed, it opened ") + nameOf(w);
                w->hide();
            }
    }
    // «7-قراردادهاي تحويل قطعي» and «13- مانده اعتبار و تخصيص تخريب…» among them.
    EXPECT_GE(reached.size(), 5) << reached.join(u' ').toStdString();
    if (qEnvironmentVariableIsSet("VARTASH_LIST_OPENERS")) printf("%s\n", qPrintable(reached.join(u' ')));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A window opened and closed from the main window's quick bar, each holding the run until closed, while the trust
// cover opened from the side menu is shown: the trust cover is not left under the main window.
TEST_F(StackingFromTheMainWindow, closingAWindowLeavesNoWindowUnderTheMainWindow) {
    fromMain(QStringLiteral("v_rokesh_amani"));
    QWidget *trust = registry.window(ui::WindowId::TrustCover);
    ASSERT_TRUE(trust->isVisible());
    std::vector<const NavigationEntry *> modal;
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::QuickBar))
        if (entry->command == NavigationCommand::OpenWindow && entry->mode == OpenMode::Modal &&
            !navigationTargetFor(*entry, env.session.edition.id).isEmpty())
            modal.push_back(entry);
    ASSERT_FALSE(modal.empty());
    for (const NavigationEntry *entry : modal) {
        QStringList faults;
        bool opened = false;
        ModalWatch watch([&](QWidget *window) {
            if (window->objectName() == navigationTargetFor(*entry, env.session.edition.id)) {
                opened = true;
                if (!keptAboveWindow(window, main) && !inOnTopLayer(window))
                    faults << QStringLiteral("opens where the main window may cover it");
            }
            closeModal(window);
        });
        fromMain(entry->id);
        EXPECT_TRUE(opened) << entry->id.toStdString();
        if (!trust->isVisible()) faults << QStringLiteral("the trust cover closed");
        faults << coveredByTheMainWindow(main);
        EXPECT_TRUE(faults.isEmpty()) << entry->id.toStdString() << ":\n" << faults.join(u'\n').toStdString();
    }
}

// Esc in the main window asks to leave the program only while no other window is open: with a cover open, the keys
// go back to the cover and nothing is asked; the cover closed, the question comes.
TEST_F(StackingFromTheMainWindow, escInTheMainWindowAsksToLeaveOnlyWithNoOtherWindowOpen) {
    main->setProgramEnd([] {});
    fromMain(QStringLiteral("v_rokesh_peymani"));
    QWidget *cover = registry.window(ui::WindowId::ContractualCover);
    ASSERT_TRUE(cover->isVisible());
    QAction *exit = main->navigationAction(QStringLiteral("kh_off"));
    ASSERT_TRUE(exit && exit->shortcut() == QKeySequence(Qt::Key_Escape));
    QStringList asked;
    ModalWatch watch([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) asked << box->text();
        closeModal(modal);
    });
    for (const bool coverOpen : {true, false}) {
        if (!coverOpen) cover->hide();
        asked.clear();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main, kWindowSystemAnswersMs));
        // The key as the main window's shortcuts hand it to the entry.
        QShortcutEvent esc(exit->shortcut(), 0);
        QCoreApplication::sendEvent(exit, &esc);
        EXPECT_EQ(asked.size(), coverOpen ? 0 : 1) << coverOpen << ": " << asked.join(u'\n').toStdString();
        if (coverOpen) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == cover; }, kWindowSystemAnswersMs))
                << nameOf(QApplication::activeWindow()).toStdString();
        }
    }
}

// Pictures of the screen as the user meets the windows above, with the window manager's stacking printed, for a
// person to look at (opt-in as the laptop pictures: set VARTASH_SCREENSHOT_DIR and run under a window manager with
// QT_QPA_PLATFORM=xcb). In this suite, so that no ctest entry of skipped tests alone counts as passed.
TEST_F(StackingFromTheMainWindow, picturesUnderAWindowManager) {
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set VARTASH_SCREENSHOT_DIR to a folder to take them";
    QDir().mkpath(folder);
    const auto look = [&](const QString &name) {
        QTest::qWait(500);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
        QProcess stack;
        stack.start(
            QStringLiteral("sh"),
            {QStringLiteral("-c"),
             QStringLiteral(
                 "for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //;s/,//g'); do "
                 "echo -n \"$w \"; xprop -id $w WM_NAME _NET_WM_STATE WM_TRANSIENT_FOR | tr '\\n' ' '; echo; done")});
        stack.waitForFinished();
        printf("== %s, bottom to top, the user in %s\n%s", qPrintable(name),
               qPrintable(nameOf(QApplication::activeWindow())), stack.readAllStandardOutput().constData());
    };
    fromMain(QStringLiteral("v_rokesh_peymani"));
    QWidget *cover = registry.window(ui::WindowId::ContractualCover);
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("contractsButton")), Qt::LeftButton);
    // A message received in the contract register, the register clicked once it came: the message stays above it.
    QWidget *contracts = registry.window(ui::WindowId::ContractRegister);
    contracts->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == contracts; }, kWindowSystemAnswersMs);
    ASSERT_TRUE(sendWarningToSelf().isEmpty());
    main->checkMessages();
    QTest::qWait(300);
    contracts->raise();
    contracts->activateWindow();
    look(QStringLiteral("a-message-received-in-the-contract-register-clicked"));
    for (QMessageBox *box : main->findChildren<QMessageBox *>(QStringLiteral("ReceivedMessage"))) box->close();
    contracts->hide();
    // The cover's search, the cover clicked once it opened: the search stays above it, whole.
    cover->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == cover; }, kWindowSystemAnswersMs);
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("searchButton")), Qt::LeftButton);
    QTest::qWait(300);
    cover->raise();
    cover->activateWindow();
    look(QStringLiteral("the-cover-search-after-a-click-on-the-cover"));
    registry.window(ui::WindowId::ContractualCoverSearch)->hide();
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("contractsButton")), Qt::LeftButton);
    fromMain(QStringLiteral("v_rokesh_amani"));
    look(QStringLiteral("trust-cover-over-the-contractual-cover"));
    fromMain(QStringLiteral("r1"));
    fromMain(QStringLiteral("v_sabt"));
    look(QStringLiteral("expense-browser-over-the-prompt"));
    for (QWidget *w : shownWindows())
        if (w != main && w != registry.window(ui::WindowId::TrustCover)) w->hide();
    QTimer::singleShot(800, [&] {
        look(QStringLiteral("raw-remittances-over-the-trust-cover"));
        if (QWidget *m = QApplication::activeModalWidget()) m->hide();
    });
    fromMain(QStringLiteral("Action4"));
    main->raise();
    main->activateWindow();
    look(QStringLiteral("trust-cover-after-the-raw-remittances-closed"));
}

// The windows of the screen as the window manager stacks them, bottom to top, by their window ids.
QList<WId> windowManagerStacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    const QString listed = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    if (const qsizetype hash = listed.indexOf(u'#'); hash >= 0)
        for (const QString &id : listed.mid(hash + 1).split(u',', Qt::SkipEmptyParts))
            ids << id.trimmed().toULongLong(nullptr, 16);
    return ids;
}

// The window the window system shows for `w` (the widget's own id may name one made before it was shown again).
WId xid(const QWidget *w) {
    return w->windowHandle() ? w->windowHandle()->winId() : 0;
}

bool underAWindowManager() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
}

// What is wrong with where the window manager keeps `opened`, opened from `opener`: it must stand above its opener,
// the topmost window of the program, and hold the keys.
QStringList stackedFaults(QWidget *opened, QWidget *opener) {
    const auto faultsNow = [&] {
        const QList<WId> order = windowManagerStacking();
        const qsizetype at = order.indexOf(xid(opened));
        if (at < 0) return QStringList{nameOf(opened) + QStringLiteral(" is not on the screen")};
        QStringList faults;
        if (at < order.indexOf(xid(opener))) faults << QStringLiteral("it stands under ") + nameOf(opener);
        for (QWidget *w : shownWindows())
            if (w != opened && order.indexOf(xid(w)) > at) faults << QStringLiteral("covered by ") + nameOf(w);
        if (QApplication::activeWindow() != opened)
            faults << QStringLiteral("the keys go to ") + nameOf(QApplication::activeWindow());
        return faults;
    };
    // The window manager maps it, stacks it and gives it the keys, however late; then nothing the program or the
    // window manager still had to do about the opening undoes that.
    QStringList faults;
    if (!QTest::qWaitFor([&] { return (faults = faultsNow()).isEmpty(); }, kWindowSystemAnswersMs)) return faults;
    QTest::qWait(200);
    return faultsNow();
}

// The program on a laptop's screen under a window manager: ctest runs the suite on a virtual screen of 1024x768 and
// one of 1366x768, each under a window manager (tests/support/under_window_manager.sh); anywhere else it skips.
class StackingUnderAWindowManager : public StackingFromTheMainWindow {
protected:
    void SetUp() override {
        if (!underAWindowManager()) GTEST_SKIP() << "runs under a window manager (QT_QPA_PLATFORM=xcb)";
        StackingFromTheMainWindow::SetUp();
        if (HasFatalFailure()) return;
        // Messages arrive when a test asks (a warning sent to the signed-in user would come at any step).
        for (QTimer *poll : main->findChildren<QTimer *>())
            if (poll->interval() == MainWindow::kMessagePollMs) poll->stop();
    }
};

// Windows opened one from another, each from the window the one before opened, modal or not: the window manager
// keeps each above the window it was opened from, the topmost window of the program, holding the keys. Pictures of
// each step are saved when VARTASH_SCREENSHOT_DIR names a folder.
TEST_F(StackingUnderAWindowManager, aWindowOpenedFromAnotherStandsAboveIt) {
    using ui::WindowId;
    const auto press = [](const char *button) {
        return [button](QWidget *opener) {
            auto *pressed = opener->findChild<QPushButton *>(QString::fromLatin1(button));
            ASSERT_NE(pressed, nullptr) << button;
            QTest::mouseClick(pressed, Qt::LeftButton);
        };
    };
    struct Case {
        const char *pair;
        WindowId opener;
        std::function<void(QWidget *)> open;
        WindowId opens;
    };
    const std::vector<Case> cases = {
        {"main window > contractual cover", WindowId::MainWindow,
         [this](QWidget *) { fromMain(QStringLiteral("v_rokesh_peymani")); }, WindowId::ContractualCover},
        {"contractual cover > contract register", WindowId::ContractualCover, press("contractsButton"),
         WindowId::ContractRegister},
        {"contractual cover > clearance sheet", WindowId::ContractualCover, press("clearanceButton"),
         WindowId::Clearance},
        {"clearance sheet > clearance search", WindowId::Clearance, press("searchButton"), WindowId::ClearanceSearch},
    };
    const QString folder = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    if (!folder.isEmpty()) QDir().mkpath(folder);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QStringList faults;
    // A question on leaving a window (unsaved typing) is answered No; the cases' watches leave boxes to it.
    ModalWatch boxes([](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal)) closeModal(modal);
    });
    // A modal window holds the run until it closes: the cases after it run while it is open.
    std::function<void(size_t)> run = [&](size_t i) {
        if (i == cases.size()) return;
        const Case &c = cases[i];
        QWidget *opener = registry.window(c.opener);
        QWidget *opened = registry.window(c.opens);
        bool came = false;
        const auto look = [&] {
            came = true;
            for (const QString &fault : stackedFaults(opened, opener))
                faults << QString::fromLatin1(c.pair) + QStringLiteral(": ") + fault;
            if (!folder.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(folder).filePath(QStringLiteral("%1x%2-%3.png")
                                              .arg(screen.width())
                                              .arg(screen.height())
                                              .arg(QString::fromLatin1(c.pair).replace(u' ', u'-'))));
            run(i + 1);
        };
        ModalWatch watch([&](QWidget *modal) {
            if (modal != opened || came) return;
            look();
            closeModal(modal);
        });
        // As the user clicks in it: the opener is the window the user is in.
        opener->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(opener, kWindowSystemAnswersMs)) << c.pair;
        c.open(opener);
        QCoreApplication::processEvents();
        if (!came && opened->isVisible()) look();
        if (!came) faults << QString::fromLatin1(c.pair) + QStringLiteral(": did not open");
    };
    run(0);
    EXPECT_TRUE(faults.isEmpty()) << screen.width() << "x" << screen.height() << ":\n"
                                  << faults.join(u'\n').toStdString();
}

} // namespace stacking_test

namespace stacking_test {

// One way into another window: a window's control, pressed as the user presses it.
struct Control {
    QString name; // what the user presses: the button's or the entry's name
    std::function<void()> press;
};

// The controls of `window` a user presses: the main window's entries that open a window of the remittance covers or
// the signed-in users list; any other window's buttons, as it shows them.
QList<Control> controlsOf(QWidget *window, MainWindow *main, const QString &edition) {
    QList<Control> controls;
    if (window == main) {
        QSet<QString> targets;
        for (const NavigationEntry &entry : navigationEntries()) {
            if (entry.command != NavigationCommand::OpenWindow || entry.hidden || entry.alwaysDisabled) continue;
            const QString target = navigationTargetFor(entry, edition);
            const std::optional<ui::WindowId> id = ui::windowIdNamed(target);
            if (!id || targets.contains(target) ||
                (ui::windowRow(*id).owner != ui::Subsystem::Covers && *id != ui::WindowId::SignedInUsers))
                continue;
            QAction *action = main->navigationAction(entry.id);
            if (!action || !action->isEnabled()) continue;
            targets.insert(target);
            controls.append({entry.id, [main, id = entry.id] { main->triggerEntry(id); }});
        }
        return controls;
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (!button->isVisible() || !button->isEnabled() || button->window() != window) continue;
        const QString name = button->objectName().isEmpty() ? button->text() : button->objectName();
        controls.append({name, [button = QPointer<QPushButton>(button)] {
                             if (button && button->isVisible() && button->isEnabled())
                                 QTest::mouseClick(button, Qt::LeftButton);
                         }});
    }
    return controls;
}

QWidget *transientOf(const QWidget *window) {
    const QWindow *parent = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (parent && w->windowHandle() == parent) return w;
    return nullptr;
}

QWidget *topmostShown() {
    const QList<QWidget *> shown = shownWindows();
    const QList<WId> order = windowManagerStacking();
    QWidget *top = nullptr;
    qsizetype at = -1;
    for (QWidget *w : shown)
        if (const qsizetype i = order.indexOf(xid(w)); i > at) {
            at = i;
            top = w;
        }
    return top;
}

// The window the window manager keeps `window` above (WM_TRANSIENT_FOR), as it reads it: 0 when none.
WId tiedByTheWindowManager(const QWidget *window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(xid(window)), QStringLiteral("WM_TRANSIENT_FOR")});
    xprop.waitForFinished();
    const QString said = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype hash = said.indexOf(QStringLiteral("window id # "));
    return hash < 0 ? 0 : said.mid(hash + 12).trimmed().toULongLong(nullptr, 16);
}

// The size the window system shows the window at, as it reads it; invalid when it cannot be read.
QSize sizeOnTheScreen(const QWidget *window) {
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(xid(window))});
    xwininfo.waitForFinished();
    QSize size(-1, -1);
    for (const QString &line : QString::fromLatin1(xwininfo.readAllStandardOutput()).split(u'\n')) {
        const QString said = line.trimmed();
        if (said.startsWith(QStringLiteral("Width:"))) size.setWidth(said.section(u':', 1).trimmed().toInt());
        if (said.startsWith(QStringLiteral("Height:"))) size.setHeight(said.section(u':', 1).trimmed().toInt());
    }
    return size;
}

// Whether `child` is shown through a scrolled view inside `window` (a grid's cells, a scrolled body's fields): the
// view shows it by scrolling, and only the view itself must be inside the window.
bool scrolledInto(const QWidget *child, const QWidget *window) {
    for (const QWidget *w = child->parentWidget(); w && w != window; w = w->parentWidget())
        if (const auto *view = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
            view && view->viewport() == w)
            return true;
    return false;
}

// What of `window` the window system does not show: once the window system has settled on a size, and the window's
// own has followed it, every control the window places must be inside it, whole. The sizes read back, in each fault,
// are the window system's.
QStringList wholeFaults(QWidget *window) {
    QSize shown;
    if (!QTest::qWaitFor(
            [&] {
                shown = sizeOnTheScreen(window);
                return !window->isVisible() || shown == window->size();
            },
            kWindowSystemAnswersMs))
        return {QStringLiteral("shown %1x%2, laid out for %3x%4")
                    .arg(shown.width())
                    .arg(shown.height())
                    .arg(window->width())
                    .arg(window->height())};
    if (!window->isVisible()) return {}; // a notice gone by itself
    QStringList faults;
    const QRect visible(QPoint(0, 0), shown);
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow() || !child->isVisibleTo(window) || scrolledInto(child, window)) continue;
        const QRect at(child->mapTo(window, QPoint(0, 0)), child->size());
        if (visible.contains(at)) continue;
        faults << QStringLiteral("%1 at %2..%3 x %4..%5, shown %6x%7")
                      .arg(nameOf(child))
                      .arg(at.left())
                      .arg(at.right())
                      .arg(at.top())
                      .arg(at.bottom())
                      .arg(shown.width())
                      .arg(shown.height());
    }
    return faults;
}

// A warning to leave the program received while the user is in `window` (sent by `send`, read by the main window's
// poll): it comes up above that window, tied to it and holding the keys, and once read with Esc gives the keys back
// to it. What went wrong, each fault headed by the window's name.
QStringList receivedMessageFaults(MainWindow *main, const std::function<QString()> &send, QWidget *window) {
    QStringList faults;
    const QString where = nameOf(window) + QStringLiteral(": a message received: ");
    // Answered here, however long the window manager takes.
    const vartash::testing::ArmedBoxAnswer answering;
    // As the user clicks in it.
    window->activateWindow();
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, kWindowSystemAnswersMs))
        faults << where + QStringLiteral("the window never held the keys");
    const auto shownBoxes = [main] {
        QList<QMessageBox *> shown;
        for (QMessageBox *box : main->findChildren<QMessageBox *>(QStringLiteral("ReceivedMessage")))
            if (box->isVisible()) shown << box;
        return shown;
    };
    const QList<QMessageBox *> before = shownBoxes();
    if (const QString error = send(); !error.isEmpty()) return faults << where + error;
    main->checkMessages();
    QMessageBox *box = nullptr;
    for (QMessageBox *shown : shownBoxes())
        if (!before.contains(shown)) box = shown;
    if (!box) return faults << where + QStringLiteral("no message shown");
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == box && topmostShown() == box; },
                         kWindowSystemAnswersMs))
        faults << where + QStringLiteral("the window on top is ") + nameOf(topmostShown()) +
                      QStringLiteral(", the keys go to ") + nameOf(QApplication::activeWindow());
    if (!keptAboveWindow(box, window)) faults << where + QStringLiteral("kept above ") + nameOf(transientOf(box));
    // The window manager keeps it there too: a click on the window does not cover it.
    if (!window->isModal() && box->isVisible()) {
        window->raise();
        window->activateWindow();
        QTest::qWait(100);
        const QList<WId> order = windowManagerStacking();
        if (order.indexOf(xid(box)) < order.indexOf(xid(window)))
            faults << where + QStringLiteral("a click on the window covers it");
        box->activateWindow();
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, kWindowSystemAnswersMs);
    }
    QTest::keyClick(box, Qt::Key_Escape);
    if (box->isVisible()) {
        faults << where + QStringLiteral("Esc did not close it");
        box->close();
    }
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, kWindowSystemAnswersMs))
        faults << where + QStringLiteral("read, the keys go to ") + nameOf(QApplication::activeWindow());
    // Any other message that came with it (two sent in the same second read alike) is read too.
    for (QMessageBox *shown : shownBoxes())
        if (!before.contains(shown)) shown->close();
    return faults;
}

bool isSearchWindow(const QWidget *window) {
    const std::optional<ui::WindowId> id = ui::windowIdNamed(window->objectName());
    return id && ui::windowRow(*id).kind == ui::WindowKind::SearchWindow;
}

// A search window opened from `opener`: the window manager keeps it above its opener (a click on the opener does not
// cover it).
QStringList searchFaults(QWidget *search, QWidget *opener) {
    QStringList faults;
    if (search->isModal() || !opener->isVisible()) return faults;
    if (tiedByTheWindowManager(search) != xid(opener))
        faults << QStringLiteral("the window manager keeps it above no window of its opener");
    // As a click on the opener's title bar.
    opener->raise();
    opener->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == opener; }, kWindowSystemAnswersMs);
    QTest::qWait(100);
    const QList<WId> order = windowManagerStacking();
    if (order.indexOf(xid(search)) < order.indexOf(xid(opener)))
        faults << QStringLiteral("a click on its opener covers it");
    search->activateWindow();
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == search; }, kWindowSystemAnswersMs);
    return faults;
}

// Walks the windows of the program as a user meets them, from the main window down: every control of a window that
// opens another window is pressed; the window it opens must come up above every window of the program, whole, and take
// the keys, and once closed (Esc, or its own control) give the keys back to the window it was opened from. Each window's
// controls are walked once, to `depth` windows from the main window.
class OpenerWalk {
public:
    // `send` sends the signed-in user a warning, read by the main window's next poll: the walk receives one in every
    // window of the program it opens.
    OpenerWalk(MainWindow *main, QString edition, int depth, std::function<QString()> send)
        : m_main(main), m_edition(std::move(edition)), m_depth(depth), m_send(std::move(send)) {}

    QStringList pairs;  // opener > control > window, as found
    QStringList faults; // what went wrong, with the pair

    void walk(QWidget *window, int level) {
        const QString key = window->objectName();
        if (level >= m_depth || m_walked.contains(key)) return;
        // The controls as the window shows them now: a control may show others (a panel of commands).
        for (;;) {
            const QList<Control> controls = controlsOf(window, m_main, m_edition);
            const auto next = std::find_if(controls.cbegin(), controls.cend(),
                                           [&](const Control &c) { return !m_tried[key].contains(c.name); });
            if (next == controls.cend()) break;
            // A control closed it: its opener opens it again for the controls left.
            if (!window->isVisible()) {
                m_cutShort.insert(key);
                return;
            }
            m_tried[key].insert(next->name);
            press(window, *next, level);
        }
        m_walked.insert(key);
    }

private:
    // Presses a control of `opener`, and looks at what it opened, modal or not.
    void press(QWidget *opener, const Control &control, int level) {
        for (;;) {
            QPointer<QWidget> opened = pressOnce(opener, control, level);
            if (!opened || !m_cutShort.remove(opened->objectName()) || !opener->isVisible()) return;
        }
    }

    QWidget *pressOnce(QWidget *opener, const Control &control, int level) {
        const QString how = nameOf(opener) + QStringLiteral(" > ") + control.name;
        QList<QWidget *> before = shownWindows();
        QPointer<QWidget> modalOpened;
        {
            ModalWatch watch([&](QWidget *modal) {
                // A message the walk receives in a window opened meanwhile is that window's check.
                if (modal == opener || before.contains(modal) || modal->objectName() == kReceivedMessage) return;
                modalOpened = modal;
                look(opener, how, modal, level + 1);
            });
            ClosePopups popups;
            if (!activate(opener, how)) return nullptr;
            control.press();
            QCoreApplication::processEvents();
        }
        if (modalOpened || !opener->isVisible()) {
            if (modalOpened) keysBack(opener, how);
            return modalOpened;
        }
        for (QWidget *w : shownWindows()) {
            if (before.contains(w)) continue;
            look(opener, how, w, level + 1);
            keysBack(opener, how);
            return w;
        }
        return nullptr;
    }

    struct ClosePopups {
        QTimer timer;
        ClosePopups() {
            timer.setInterval(5);
            QObject::connect(&timer, &QTimer::timeout, [] {
                if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
            });
            timer.start();
        }
    };

    // As the user clicks in it: the window manager hands it the keys before the program hears of the press. Pressed
    // before the window system answered, a control would act in a window the user cannot yet be in.
    bool activate(QWidget *window, const QString &how) {
        if (QApplication::activeWindow() == window) return true;
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window, kWindowSystemAnswersMs)) return true;
        faults << how + QStringLiteral(": the window never held the keys, they go to ") +
                      nameOf(QApplication::activeWindow());
        return false;
    }

    // A window just opened from `opener`: above every window of the program and holding the keys; walked in turn,
    // then closed.
    void look(QWidget *opener, const QString &how, QWidget *window, int level) {
        const QString pair = how + QStringLiteral(" > ") + nameOf(window);
        pairs << pair;
        const bool inFront = QTest::qWaitFor(
            [&] {
                return !window->isVisible() || (QApplication::activeWindow() == window && topmostShown() == window);
            },
            kWindowSystemAnswersMs);
        // A notice that closes itself once its work is done is looked at only while it is shown.
        if (!inFront && window->isVisible())
            faults << pair + QStringLiteral(": the window on top is ") + nameOf(topmostShown()) +
                          QStringLiteral(", the keys go to ") + nameOf(QApplication::activeWindow());
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->text().contains(kExitQuestionStem))
            faults << pair + QStringLiteral(": asks to leave the program");
        // Tied to the window it was opened from, so that a click on that window never covers it; a window that handed
        // its work to another and closed is not the window the user is in.
        if (window->isVisible() && opener->isVisible() && !keptAboveWindow(window, opener))
            faults << pair + QStringLiteral(": not kept above ") + nameOf(opener) + QStringLiteral(" but above ") +
                          nameOf(transientOf(window));
        if (window->isVisible())
            for (const QString &fault : wholeFaults(window)) faults << pair + QStringLiteral(": not whole: ") + fault;
        if (window->isVisible() && isSearchWindow(window))
            for (const QString &fault : searchFaults(window, opener)) faults << pair + QStringLiteral(": ") + fault;
        if (const std::optional<ui::WindowId> id = ui::windowIdNamed(window->objectName())) {
            // A notice comes and goes by itself; every other window the user works in.
            if (window->isVisible() && ui::windowRow(*id).kind != ui::WindowKind::Notice)
                for (const QString &fault : receivedMessageFaults(m_main, m_send, window))
                    faults << pair + QStringLiteral(": ") + fault;
            walk(window, level);
            // Closed by one of its own controls before every control was pressed: opened again from its opener by
            // the caller, whose walk goes on with the controls left.
        }
        close(window, pair);
    }

    // Esc, as the user leaves a window; a question on leaving is answered "leave without saving". Only a window that
    // opens on the way is answered: the window it was opened from, modal too, is the user's again once it closes.
    void close(QWidget *window, const QString &pair) {
        if (!window->isVisible()) return;
        const QList<QWidget *> before = shownWindows();
        ModalWatch answer([&](QWidget *modal) {
            if (before.contains(modal)) return;
            if (auto *box = qobject_cast<QMessageBox *>(modal); box && box->text().contains(kExitQuestionStem))
                faults << pair + QStringLiteral(": Esc asks to leave the program");
            closeModal(modal);
        });
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::processEvents();
        if (window->isVisible()) {
            faults << pair + QStringLiteral(": Esc did not close it");
            closeModal(window);
        }
    }

    // The window closed, the keys are back in the window it was opened from.
    void keysBack(QWidget *opener, const QString &how) {
        if (!opener->isVisible()) return;
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == opener; }, kWindowSystemAnswersMs))
            faults << how + QStringLiteral(": closed, the keys go to ") + nameOf(QApplication::activeWindow());
    }

    inline static const QString kExitQuestionStem = QStringLiteral("مايل به خروج از برنامه");
    inline static const QString kReceivedMessage = QStringLiteral("ReceivedMessage");
    MainWindow *m_main;
    QString m_edition;
    int m_depth;
    std::function<QString()> m_send;
    QSet<QString> m_walked;
    QSet<QString> m_cutShort;
    QHash<QString, QSet<QString>> m_tried;
};

// Every window reached from the main window's remittance covers and its signed-in users list, down to three windows
// away from a cover (cover > register > search > what the search opens), comes up in front and whole, holding the keys,
// and gives them back to its opener as it closes.
TEST_F(StackingUnderAWindowManager, everyWindowGivesTheKeysBackToItsOpener) {
    OpenerWalk walk(main, env.session.edition.id, 4, [this] { return sendWarningToSelf(); });
    walk.walk(main, 0);
    if (qEnvironmentVariableIsSet("VARTASH_LIST_OPENERS")) printf("%s\n", qPrintable(walk.pairs.join(u'\n')));
    // A walk that finds fewer windows than the program opens from there checks nothing of the ones it missed.
    EXPECT_GE(walk.pairs.size(), 73) << walk.pairs.join(u'\n').toStdString();
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(u'\n').toStdString();
}

// A warning to leave the program received while the user works in a window, whatever its kind: the covers and the
// windows opened from the main window that do not hold the run, the contract register a cover opened, and the
// clearance sheet the contractual cover opened (it holds the run); it comes up above that window, holding the keys,
// and gives them back to it once read.
TEST_F(StackingUnderAWindowManager, aMessageReceivedStandsAboveTheWindowTheUserIsIn) {
    using ui::WindowId;
    QStringList faults;
    const auto receive = [&](QWidget *window) {
        faults << receivedMessageFaults(
            main, [this] { return sendWarningToSelf(); }, window);
    };
    const std::vector<std::pair<QString, WindowId>> fromTheMainWindow = {
        {QStringLiteral("v_rokesh_peymani"), WindowId::ContractualCover},
        {QStringLiteral("v_rokesh_amani"), WindowId::TrustCover},
        {QStringLiteral("v_rokesh_movaghat"), WindowId::TemporaryCover},
        {QStringLiteral("v_tozie"), WindowId::CreditDistribution},
        {QStringLiteral("v_sabt"), WindowId::ExpenseBrowser},
    };
    ModalWatch boxes([](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal) && modal->objectName() != QStringLiteral("ReceivedMessage"))
            closeModal(modal);
    });
    for (const auto &[entry, id] : fromTheMainWindow) {
        fromMain(entry);
        QWidget *window = registry.window(id);
        if (!window->isVisible()) {
            faults << entry + QStringLiteral(": did not open");
            continue;
        }
        receive(window);
        if (id != WindowId::ContractualCover) window->hide();
    }

    // The register the cover opened, which does not hold the run, and the clearance sheet, which does.
    QWidget *cover = registry.window(WindowId::ContractualCover);
    cover->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cover, kWindowSystemAnswersMs));
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("contractsButton")), Qt::LeftButton);
    QWidget *contracts = registry.window(WindowId::ContractRegister);
    if (contracts->isVisible())
        receive(contracts);
    else
        faults << QStringLiteral("the contract register did not open");
    contracts->hide();

    cover->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cover, kWindowSystemAnswersMs));
    QWidget *sheet = registry.window(WindowId::Clearance);
    bool sheetOpened = false;
    {
        ModalWatch watch([&](QWidget *modal) {
            if (modal != sheet) return;
            sheetOpened = true;
            receive(modal);
            closeModal(modal);
        });
        QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("clearanceButton")), Qt::LeftButton);
    }
    EXPECT_TRUE(sheetOpened) << "the clearance sheet did not open";
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A search opened from a window closes with it, and the keys go where they would with no search open: the contract
// register's search as the register closes (back to the cover), each cover's search as its cover closes.
TEST_F(StackingUnderAWindowManager, aSearchClosesWithTheWindowItSearchesFor) {
    using ui::WindowId;
    ModalWatch boxes([](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal)) closeModal(modal);
    });
    QStringList faults;
    const auto searchFrom = [&](QWidget *opener, const char *button, WindowId searchId) -> QWidget * {
        opener->activateWindow();
        // As the user clicks in it: the window the user is in once the window manager says so.
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == opener; }, kWindowSystemAnswersMs))
            faults << nameOf(opener) + QStringLiteral(": never held the keys");
        QTest::mouseClick(opener->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        QWidget *search = registry.window(searchId);
        if (!search->isVisible()) faults << nameOf(search) + QStringLiteral(": did not open");
        return search;
    };
    // As the user closes it from its title bar, its search open.
    const auto closeAndCheck = [&](QWidget *closing, QWidget *search, QWidget *keysTo) {
        const QString tiedTo = nameOf(transientOf(search));
        closing->close();
        if (closing->isVisible()) faults << nameOf(closing) + QStringLiteral(": did not close");
        if (!QTest::qWaitFor([&] { return !search->isVisible(); }, kWindowSystemAnswersMs))
            faults << nameOf(closing) + QStringLiteral(" closed, its search stays open (tied to ") + tiedTo + u')';
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == keysTo; }, kWindowSystemAnswersMs))
            faults << nameOf(closing) + QStringLiteral(" closed with its search open, the keys go to ") +
                          nameOf(QApplication::activeWindow());
    };
    fromMain(QStringLiteral("v_rokesh_peymani"));
    QWidget *cover = registry.window(WindowId::ContractualCover);
    QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("contractsButton")), Qt::LeftButton);
    QWidget *contracts = registry.window(WindowId::ContractRegister);
    ASSERT_TRUE(contracts->isVisible());
    closeAndCheck(contracts, searchFrom(contracts, "BitBtn11", WindowId::ContractSearch), cover);
    for (const auto &[entry, id, searchId] :
         {std::tuple{QStringLiteral("v_rokesh_peymani"), WindowId::ContractualCover, WindowId::ContractualCoverSearch},
          std::tuple{QStringLiteral("v_rokesh_amani"), WindowId::TrustCover, WindowId::TrustCoverSearch},
          std::tuple{QStringLiteral("v_rokesh_movaghat"), WindowId::TemporaryCover, WindowId::TemporaryCoverSearch}}) {
        fromMain(entry);
        QWidget *opener = registry.window(id);
        closeAndCheck(opener, searchFrom(opener, "searchButton", searchId), main);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The user's own mouse and keyboard, as the X server takes them through its test extension: the window manager sees the
// click first, as it sees a real one, and acts on a title bar the program never hears of; keys and clicks reach the
// program dated by the server, as the user's do. Loaded from the system's X libraries as the test runs; without them
// it clicks nothing (ready() false).
class ServerMouse {
public:
    ServerMouse() {
        m_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        m_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!m_x11 || !m_xtst) return;
        m_open = reinterpret_cast<OpenDisplay>(dlsym(m_x11, "XOpenDisplay"));
        m_close = reinterpret_cast<CloseDisplay>(dlsym(m_x11, "XCloseDisplay"));
        m_sync = reinterpret_cast<Sync>(dlsym(m_x11, "XSync"));
        m_motion = reinterpret_cast<Motion>(dlsym(m_xtst, "XTestFakeMotionEvent"));
        m_button = reinterpret_cast<Button>(dlsym(m_xtst, "XTestFakeButtonEvent"));
        m_key = reinterpret_cast<Key>(dlsym(m_xtst, "XTestFakeKeyEvent"));
        m_keycode = reinterpret_cast<Keycode>(dlsym(m_x11, "XKeysymToKeycode"));
        m_focus = reinterpret_cast<Focus>(dlsym(m_x11, "XGetInputFocus"));
        m_root = reinterpret_cast<Root>(dlsym(m_x11, "XDefaultRootWindow"));
        m_create = reinterpret_cast<Create>(dlsym(m_x11, "XCreateSimpleWindow"));
        m_destroy = reinterpret_cast<Destroy>(dlsym(m_x11, "XDestroyWindow"));
        m_atom = reinterpret_cast<InternAtom>(dlsym(m_x11, "XInternAtom"));
        m_send = reinterpret_cast<SendEvent>(dlsym(m_x11, "XSendEvent"));
        m_property = reinterpret_cast<Property>(dlsym(m_x11, "XGetWindowProperty"));
        m_free = reinterpret_cast<Free>(dlsym(m_x11, "XFree"));
        m_translate = reinterpret_cast<Translate>(dlsym(m_x11, "XTranslateCoordinates"));
        m_geometry = reinterpret_cast<Geometry>(dlsym(m_x11, "XGetGeometry"));
        if (m_open && m_close && m_sync && m_motion && m_button && m_key && m_keycode && m_focus && m_root &&
            m_create && m_destroy && m_atom && m_send && m_property && m_free && m_translate && m_geometry)
            m_display = m_open(nullptr);
    }
    ~ServerMouse() {
        if (m_display) m_close(m_display);
        for (void *library : {m_xtst, m_x11})
            if (library) dlclose(library);
    }
    ServerMouse(const ServerMouse &) = delete;
    ServerMouse &operator=(const ServerMouse &) = delete;

    bool ready() const { return m_display; }
    // A left click at a point of the screen, `afterMs` after what the server had before (no hand is so fast that the
    // server dates two of its moves alike); returns once the server has it.
    void click(const QPoint &at, unsigned long afterMs = 0) {
        m_motion(m_display, -1, at.x(), at.y(), afterMs);
        m_button(m_display, 1, 1, 0);
        m_button(m_display, 1, 0, 0);
        m_sync(m_display, 0);
    }
    // A key pressed and released (an X keysym: 0xff1b Esc, 0xffc3 F6, 0xffc4 F7), `afterMs` after what the server had
    // before; returns once the server has it.
    void type(unsigned long keysym, unsigned long afterMs = 0) {
        const unsigned int code = m_keycode(m_display, keysym);
        m_key(m_display, code, 1, afterMs);
        m_key(m_display, code, 0, 0);
        m_sync(m_display, 0);
    }
    // Whether the X server hands the keys to the window `window` within the bound, asked of the server alone: the
    // program's own events wait meanwhile, as they wait in a program slower than its user.
    bool keysGoTo(WId window, int boundMs) {
        QDeadlineTimer bound(boundMs);
        for (;;) {
            unsigned long holder = 0;
            int revert = 0;
            m_focus(m_display, &holder, &revert);
            if (holder == window) return true;
            if (bound.hasExpired()) return false;
            QThread::msleep(5);
        }
    }
    // Where `widget` stands on the screen as the X server has its window, wherever the window manager put it: the
    // program may not have heard yet of a move, and a click aimed by what it knows would land on a neighbour.
    QRect onScreen(const QWidget *widget) {
        const QWidget *window = widget->window();
        const QPoint inWindow = widget->mapTo(window, QPoint(0, 0));
        int x = 0, y = 0;
        unsigned long child = 0;
        if (!m_translate(m_display, xid(window), m_root(m_display), inWindow.x(), inWindow.y(), &x, &y, &child))
            return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        return QRect(QPoint(x, y), widget->size());
    }
    // Where a window of the program stands and how large it is, as the X server has it: once the program's own idea is
    // the same, it has heard of every move and resize the window manager made, and its controls stand where they show.
    QRect placed(const QWidget *window) {
        unsigned long root = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (!m_geometry(m_display, xid(window), &root, &x, &y, &width, &height, &border, &depth)) return {};
        return QRect(onScreen(window).topLeft(), QSize(static_cast<int>(width), static_cast<int>(height)));
    }
    // The middle of the close button the window manager draws at the right end of a window's title bar, where the X
    // server has the window and the frame the window manager gave it.
    QPoint closeButtonOf(const QWidget *window) {
        const QRect client = onScreen(window);
        unsigned long type = 0, count = 0, after = 0;
        int format = 0;
        unsigned char *data = nullptr;
        m_property(m_display, xid(window), m_atom(m_display, "_NET_FRAME_EXTENTS", 0), 0, 4, 0, 0, &type, &format,
                   &count, &after, &data);
        long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
        if (data && format == 32 && count == 4) std::memcpy(extents, data, sizeof extents);
        if (data) m_free(data);
        const long titleHeight = extents[2];
        return QPoint(static_cast<int>(client.right() + extents[1] - titleHeight / 2),
                      static_cast<int>(client.top() - titleHeight / 2));
    }
    // The window the X server hands the keys to.
    unsigned long keysHolder() {
        unsigned long holder = 0;
        int revert = 0;
        m_focus(m_display, &holder, &revert);
        return holder;
    }
    // Whether the window manager has handled everything the program asked of it so far, within the bound: an unmapped
    // window of the test asks it the frame it would give the window, and it answers in its order of requests.
    bool windowManagerCaughtUp(int boundMs) {
        const unsigned long root = m_root(m_display);
        const unsigned long probe = m_create(m_display, root, 0, 0, 1, 1, 0, 0, 0);
        const unsigned long extents = m_atom(m_display, "_NET_FRAME_EXTENTS", 0);
        ClientMessage request{};
        request.type = 33; // ClientMessage
        request.sendEvent = 1;
        request.display = m_display;
        request.window = probe;
        request.messageType = m_atom(m_display, "_NET_REQUEST_FRAME_EXTENTS", 0);
        request.format = 32;
        m_send(m_display, root, 0, (1L << 19) | (1L << 20), &request); // substructure notify and redirect
        m_sync(m_display, 0);
        QDeadlineTimer bound(boundMs);
        bool answered = false;
        while (!answered && !bound.hasExpired()) {
            unsigned long type = 0, count = 0, after = 0;
            int format = 0;
            unsigned char *data = nullptr;
            m_property(m_display, probe, extents, 0, 4, 0, 0, &type, &format, &count, &after, &data);
            if (data) m_free(data);
            answered = type != 0;
            if (!answered) QThread::msleep(5);
        }
        m_destroy(m_display, probe);
        m_sync(m_display, 0);
        return answered;
    }

private:
    // The X library's client message event, padded as its event union is.
    struct ClientMessage {
        int type;
        unsigned long serial;
        int sendEvent;
        void *display;
        unsigned long window;
        unsigned long messageType;
        int format;
        long data[5];
        long pad[12];
    };
    using OpenDisplay = void *(*)(const char *);
    using CloseDisplay = int (*)(void *);
    using Sync = int (*)(void *, int);
    using Motion = int (*)(void *, int, int, int, unsigned long);
    using Button = int (*)(void *, unsigned int, int, unsigned long);
    using Key = int (*)(void *, unsigned int, int, unsigned long);
    using Keycode = unsigned char (*)(void *, unsigned long);
    using Focus = int (*)(void *, unsigned long *, int *);
    using Root = unsigned long (*)(void *);
    using Create = unsigned long (*)(void *, unsigned long, int, int, unsigned int, unsigned int, unsigned int,
                                     unsigned long, unsigned long);
    using Destroy = int (*)(void *, unsigned long);
    using InternAtom = unsigned long (*)(void *, const char *, int);
    using SendEvent = int (*)(void *, unsigned long, int, long, void *);
    using Property = int (*)(void *, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long *,
                             int *, unsigned long *, unsigned long *, unsigned char **);
    using Free = int (*)(void *);
    using Translate = int (*)(void *, unsigned long, unsigned long, int, int, int *, int *, unsigned long *);
    using Geometry = int (*)(void *, unsigned long, unsigned long *, int *, int *, unsigned int *, unsigned int *,
                             unsigned int *, unsigned int *);
    void *m_x11 = nullptr;
    void *m_xtst = nullptr;
    void *m_display = nullptr;
    OpenDisplay m_open = nullptr;
    CloseDisplay m_close = nullptr;
    Sync m_sync = nullptr;
    Motion m_motion = nullptr;
    Button m_button = nullptr;
    Key m_key = nullptr;
    Keycode m_keycode = nullptr;
    Focus m_focus = nullptr;
    Root m_root = nullptr;
    Create m_create = nullptr;
    Destroy m_destroy = nullptr;
    InternAtom m_atom = nullptr;
    SendEvent m_send = nullptr;
    Property m_property = nullptr;
    Free m_free = nullptr;
    Translate m_translate = nullptr;
    Geometry m_geometry = nullptr;
};

// Whether a click on `widget` would do something of its own (press a button, open a menu, move the cursor into a field
// or a grid) beyond bringing its window forward.
bool actsOnAClick(const QWidget *widget, const QWidget *window) {
    for (const QWidget *w = widget; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QMenuBar *>(w) ||
            qobject_cast<const QToolBar *>(w) || qobject_cast<const QAbstractScrollArea *>(w) ||
            qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
            qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QTabBar *>(w))
            return true;
    return false;
}

// A point of the screen on `window` that no other shown window covers, where the program has it or where the X
// server has it (`placed`: a window the window manager just moved): on its title bar (clear of its buttons at either
// end), or in its body on nothing that acts on a click. Null when there is none.
QPoint clearPoint(QWidget *window, bool titleBar, const std::function<QRect(const QWidget *)> &placed) {
    const QRect frame = window->frameGeometry();
    const int titleHeight = window->geometry().top() - frame.top();
    const QRect area = titleBar ? QRect(frame.left() + 120, frame.top() + titleHeight / 4, frame.width() - 240,
                                        std::max(1, titleHeight / 2))
                                : window->geometry();
    for (int y = area.top(); y <= area.bottom(); y += 8)
        for (int x = area.left(); x <= area.right(); x += 16) {
            const QPoint at(x, y);
            const QList<QWidget *> shown = shownWindows();
            // Another window's frame as the window manager draws it: its title bar above it even where the program
            // has not heard yet of the frame the window manager gave it, and a margin for its border.
            if (std::any_of(shown.cbegin(), shown.cend(), [&](const QWidget *w) {
                    return w != window && w->frameGeometry()
                                              .united(w->geometry().adjusted(0, -titleHeight, 0, 0))
                                              .united(placed(w).adjusted(0, -titleHeight, 0, 0))
                                              .adjusted(-8, -8, 8, 8)
                                              .contains(at);
                }))
                continue;
            if (!titleBar) {
                QWidget *under = QApplication::widgetAt(at);
                if (!under || under->window() != window || actsOnAClick(under, window)) continue;
            }
            return at;
        }
    return {};
}

// The trust cover's search closed with Esc, then a click on the main window (its title bar, which the window manager
// alone hears of, or its body) before the window manager hands the keys back to the cover, as it does, or long after:
// the click wins every time, and the keys stay in the main window. So it does when the user closes the search with the
// keyboard's Esc, its cancel button or its show button (the row handed back to the cover) and clicks the main window's
// title bar at once, faster than the program: the program handles the closing only once the window manager has given
// the main window the keys.
TEST_F(StackingUnderAWindowManager, aClickAfterAWindowClosesAlwaysKeepsTheKeys) {
    ServerMouse mouse;
    if (!mouse.ready()) GTEST_SKIP() << "clicks through the X server's test extension (libXtst)";
    enum class When { BeforeThePick, AfterThePick, LongAfterThePick, TheProgramLate };
    enum class Closed { ByTheTest, ByTheKeyboardsEsc, ByTheCancelButton, ByTheShowButton, ByItsTitleBarsCloseButton };
    struct Case {
        const char *name;
        bool titleBar;
        When when;
        Closed closed = Closed::ByTheTest;
    };
    const Case cases[] = {
        {"title bar, before the window manager's pick", true, When::BeforeThePick},
        {"body, before the window manager's pick", false, When::BeforeThePick},
        {"title bar, as the window manager's pick comes", true, When::AfterThePick},
        {"body, as the window manager's pick comes", false, When::AfterThePick},
        {"title bar, long after the window manager's pick", true, When::LongAfterThePick},
        {"body, long after the window manager's pick", false, When::LongAfterThePick},
        {"the keyboard's Esc, the title bar at once, the program late", true, When::TheProgramLate,
         Closed::ByTheKeyboardsEsc},
        {"the keyboard's Esc, the body as the keys come back", false, When::AfterThePick, Closed::ByTheKeyboardsEsc},
        {"the cancel button, the title bar at once, the program late", true, When::TheProgramLate,
         Closed::ByTheCancelButton},
        {"the show button (its row handed back), the title bar at once, the program late", true, When::TheProgramLate,
         Closed::ByTheShowButton},
        {"the show button (its row handed back), the body as the keys come back", false, When::AfterThePick,
         Closed::ByTheShowButton},
        {"its title bar's close button, the title bar at once, the program late", true, When::TheProgramLate,
         Closed::ByItsTitleBarsCloseButton},
    };
    // Title bar and body take turns: two clicks on the title bar in quick succession would be a double click, which
    // the window manager answers by restoring the maximised main window.
    ModalWatch boxes([](QWidget *modal) {
        if (qobject_cast<QMessageBox *>(modal)) closeModal(modal);
    });
    fromMain(QStringLiteral("v_rokesh_amani"));
    QWidget *cover = registry.window(ui::WindowId::TrustCover);
    QWidget *search = registry.window(ui::WindowId::TrustCoverSearch);
    ASSERT_TRUE(cover->isVisible());
    QStringList faults;
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        cover->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == cover; }, kWindowSystemAnswersMs))
            << c.name;
        QTest::mouseClick(cover->findChild<QPushButton *>(QStringLiteral("searchButton")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == search; }, kWindowSystemAnswersMs))
            << c.name << ": the search holds no keys, " << nameOf(QApplication::activeWindow()).toStdString();
        // Its rows are in, one of them chosen, whatever the worker that reads them still had to do: its show button
        // hands that row back.
        auto *rows = qobject_cast<ui::SearchWindow *>(search);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rows->searchPending() && rows->cursor()->position() >= 0; },
                                    kWindowSystemAnswersMs))
            << c.name << ": the search shows no row";
        // The search stands where it opens (centred) once the window manager has framed it: only then is it known
        // which points of the main window it leaves clear.
        (void)mouse.windowManagerCaughtUp(kWindowSystemAnswersMs);
        // And the program has heard where and how large: its buttons, laid out for the size it knows, stand where the
        // X server shows them (a click aimed before could land on a neighbour of the button).
        ASSERT_TRUE(QTest::qWaitFor([&] { return mouse.placed(search) == search->geometry(); }, kWindowSystemAnswersMs))
            << c.name << ": the program does not hear where the search stands";
        QCoreApplication::processEvents();
        const QPoint at = clearPoint(main, c.titleBar, [&](const QWidget *w) { return mouse.onScreen(w); });
        ASSERT_FALSE(at.isNull()) << c.name << ": no clear point on the main window";
        const auto closeAsTheUser = [&] {
            if (c.closed == Closed::ByTheKeyboardsEsc) return mouse.type(0xff1b);
            if (c.closed == Closed::ByItsTitleBarsCloseButton) {
                mouse.click(mouse.closeButtonOf(search));
            } else {
                // The middle of the button where it stands on the screen (the window may stand partly off it).
                const QWidget *button = search->findChild<QPushButton *>(
                    QLatin1String(c.closed == Closed::ByTheCancelButton ? "BitBtn6" : "BitBtn3"));
                mouse.click(mouse.onScreen(button).intersected(button->screen()->geometry()).center());
            }
            // The window manager holds the pointer while it looks at a press in a window, and the server's test device
            // would date the release where the pointer goes next, off the button, as no user's mouse does: the next
            // move waits for the window manager, not for the program.
            (void)mouse.windowManagerCaughtUp(kWindowSystemAnswersMs);
        };
        if (c.when == When::TheProgramLate) {
            closeAsTheUser();
            mouse.click(at, 1);
            if (!mouse.keysGoTo(xid(main), kWindowSystemAnswersMs)) {
                faults << name + QStringLiteral(": the window manager gave the main window no keys");
                continue;
            }
            if (!QTest::qWaitFor([&] { return !search->isVisible(); }, kWindowSystemAnswersMs))
                faults << name + QStringLiteral(": the search did not close");
            if (!mouse.windowManagerCaughtUp(kWindowSystemAnswersMs))
                faults << name + QStringLiteral(": the window manager did not answer");
            // As the X server has it: the program may not have heard yet.
            const unsigned long holder = mouse.keysHolder();
            const QList<QWidget *> shown = shownWindows();
            const auto holding =
                std::find_if(shown.cbegin(), shown.cend(), [&](QWidget *w) { return xid(w) == holder; });
            if (holder != xid(main) ||
                !QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }, kWindowSystemAnswersMs))
                faults << name + QStringLiteral(": the click was undone, the keys go to ") +
                              (holding != shown.cend() ? nameOf(*holding) : QStringLiteral("no window of the program"));
            continue;
        }
        if (c.closed == Closed::ByTheTest) {
            QTest::keyClick(search->focusWidget() ? search->focusWidget() : search, Qt::Key_Escape);
        } else {
            closeAsTheUser();
            (void)QTest::qWaitFor([&] { return !search->isVisible(); }, kWindowSystemAnswersMs);
        }
        ASSERT_FALSE(search->isVisible()) << c.name;
        if (c.when != When::BeforeThePick &&
            !QTest::qWaitFor([&] { return QApplication::activeWindow() == cover; }, kWindowSystemAnswersMs))
            faults << name + QStringLiteral(": the search closed, the keys go to ") +
                          nameOf(QApplication::activeWindow());
        if (c.when == When::LongAfterThePick) QTest::qWait(400);
        mouse.click(at);
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }, kWindowSystemAnswersMs)) {
            faults << name + QStringLiteral(": the click gave the main window no keys, they go to ") +
                          nameOf(QApplication::activeWindow());
            continue;
        }
        // Whatever the program or the window manager still had to do about the closed search is done by now.
        QTest::qWait(300);
        if (QApplication::activeWindow() != main)
            faults << name + QStringLiteral(": the click was undone, the keys go to ") +
                          nameOf(QApplication::activeWindow());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A row of the project agreement deleted, its question answered with a click on «بله», and the next F6 and F7 typed at
// once, faster than the program: the window system sends those keys to the question, which the program then closes
// before it reads them. They reach the agreement all the same, whose delete asks its code again.
TEST_F(StackingUnderAWindowManager, keysTypedAtOnceAfterAQuestionIsAnsweredReachTheWindowBeneath) {
    ServerMouse mouse;
    if (!mouse.ready()) GTEST_SKIP() << "clicks through the X server's test extension (libXtst)";
    QWidget *agreement = openActive(ui::WindowId::ProjectAgreement);
    ASSERT_NE(agreement, nullptr);
    const int rows = env.countRows(QStringLiteral("atbar_ablagi"));
    ASSERT_GE(rows, 2);
    int prompts = 0;
    QString fault;
    ModalWatch answer([&](QWidget *modal) {
        if (auto *prompt = qobject_cast<QInputDialog *>(modal)) {
            if (++prompts > 1) return prompt->reject();
            prompt->setTextValue(vartash::testing::confirmationCode());
            return prompt->accept();
        }
        auto *question = qobject_cast<QMessageBox *>(modal);
        QAbstractButton *yes = question ? question->button(QMessageBox::Yes) : nullptr;
        if (!yes || prompts != 1) return closeModal(modal);
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == question; }, kWindowSystemAnswersMs)) {
            fault = QStringLiteral("the question holds no keys, they go to ") + nameOf(QApplication::activeWindow());
            return closeModal(modal);
        }
        // «بله» stands where the X server shows it once the program has heard where the window manager put the box.
        if (!QTest::qWaitFor([&] { return mouse.placed(question) == question->geometry(); }, kWindowSystemAnswersMs)) {
            fault = QStringLiteral("the program does not hear where the question stands");
            return closeModal(modal);
        }
        QCoreApplication::processEvents();
        // All three reach the window system before the program handles the first.
        mouse.click(mouse.onScreen(yes).center());
        mouse.type(0xffc3); // F6
        mouse.type(0xffc4); // F7
    });
    agreement->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == agreement; }, kWindowSystemAnswersMs));
    QTest::keyClick(agreement, Qt::Key_F6);
    QTest::keyClick(agreement, Qt::Key_F7);
    ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return env.countRows(QStringLiteral("atbar_ablagi")) == rows - 1; },
                                kWindowSystemAnswersMs))
        << "the row was not deleted";
    EXPECT_TRUE(QTest::qWaitFor([&] { return prompts == 2; }, kWindowSystemAnswersMs))
        << "the F6 and F7 typed at once after «بله» were lost: no code prompt, the keys go to "
        << nameOf(QApplication::activeWindow()).toStdString();
    EXPECT_EQ(env.countRows(QStringLiteral("atbar_ablagi")), rows - 1);
}

// Two covers opened from the main window, one closed with Esc: the keys go to the cover still open, not to the main
// window, which takes them only when no other window is open.
TEST_F(StackingUnderAWindowManager, theMainWindowTakesTheKeysOnlyWhenNoOtherWindowIsOpen) {
    ModalWatch answer([](QWidget *modal) { closeModal(modal); });
    fromMain(QStringLiteral("v_rokesh_peymani"));
    QWidget *contractual = registry.window(ui::WindowId::ContractualCover);
    fromMain(QStringLiteral("v_rokesh_amani"));
    QWidget *trust = registry.window(ui::WindowId::TrustCover);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == trust; }, kWindowSystemAnswersMs));
    for (QWidget *closing : {trust, contractual}) {
        QTest::keyClick(closing->focusWidget() ? closing->focusWidget() : closing, Qt::Key_Escape);
        ASSERT_FALSE(closing->isVisible()) << nameOf(closing).toStdString();
        QWidget *expected = closing == trust ? contractual : static_cast<QWidget *>(main);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == expected; }, kWindowSystemAnswersMs))
            << nameOf(closing).toStdString() << " closed, the keys go to "
            << nameOf(QApplication::activeWindow()).toStdString();
    }
}

} // namespace stacking_test
