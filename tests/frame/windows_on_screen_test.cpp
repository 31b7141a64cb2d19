// Every window of the catalogue on a laptop's screen. ctest runs this suite once on a 1024x768 and once on a
// 1366x768 screen (the offscreen platform given that screen; on a smaller screen the suite skips): each window is
// opened with the sample data loaded, and its frame and every control it shows lie inside the screen's free area, no
// control is cut by the edge of what holds it, and no grid hides columns behind a horizontal scroll bar while the
// screen has room to show them. A window whose fields scroll opens at the top of them, its first field in sight,
// and follows the cursor to its last; the keyboard is in a control that takes input. The previews the self-running
// reports open are held to the same. Every panel a window keeps for a command, opened, leaves the window and what it
// shows inside the screen as well. With every amount of the data an 18-digit figure, every amount a window shows,
// its panels open, is in the amount format and stands under its column's heading. Run under xvfb-run with a window
// manager and QT_QPA_PLATFORM=xcb, the frames measured are the window manager's own.
#include "app/program_windows.h"
#include "frame/startup/startup_window.h"
#include "laptop_screen.h"
#include "eighteen_digit_figures.h"
#include "startup_support.h"

#include "db/connections.h"
#include "db/sample_data.h"
#include "db/schema.h"
#include "ui/amount_edit.h"
#include "ui/app_style.h"
#include "ui/scroll_body.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"
#include "waits.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFile>
#include <QGridLayout>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;
using namespace Qt::StringLiterals;
using vartash::ui::testing::PaintedText;

namespace {

QString text(const QRect &r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString nameOf(const QWidget *w) {
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

bool onOffscreenPlatform() {
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Lets the window settle: rows loaded and columns fitted after showing, and under a window manager its frame.
void settle(QWidget *window) {
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    if (onOffscreenPlatform()) return;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, vartash::testing::kFaultBoundMs))
        << window->objectName().toStdString();
    QTest::qWait(150);
}

// A control inside the viewport of a scroll area may stand outside it: the user scrolls to it.
bool scrolledContent(const QWidget *control, const QWidget *window) {
    for (const QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w) return true;
    }
    return false;
}

// What a user of this screen would find out of reach in the window; empty when nothing is. `asOpened`: the window
// stands as it opened, when a grid has no reason to hide columns the screen has room for (a panel opened beside a
// grid may take its room).
QStringList outOfReach(const QWidget *window, bool asOpened = true) {
    QStringList faults;
    const QRect area = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (!area.contains(frame))
        faults << QStringLiteral("frame %1 outside the free area %2").arg(text(frame), text(area));
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible() || control->isWindow() || control->size().isEmpty()) continue;
        if (scrolledContent(control, window)) continue;
        if (!control->parentWidget()->rect().contains(control->geometry()))
            faults << QStringLiteral("%1 at %2 is cut by the edge of %3")
                          .arg(nameOf(control), text(control->geometry()), nameOf(control->parentWidget()));
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        if (!area.contains(global))
            faults << QStringLiteral("%1 at %2 is off the screen").arg(nameOf(control), text(global));
    }
    for (const QAbstractScrollArea *scroll : window->findChildren<QAbstractScrollArea *>()) {
        if (!asOpened) break;
        const QScrollBar *bar = scroll->horizontalScrollBar();
        if (!scroll->isVisible() || !bar->isVisible() || bar->maximum() <= bar->minimum()) continue;
        if (frame.width() < area.width())
            faults << QStringLiteral("%1 scrolls sideways while the screen has %2 px more room")
                          .arg(nameOf(scroll))
                          .arg(area.width() - frame.width());
    }
    return faults;
}

// Whether the field shows in the view of its scroll area: all of it, or where it is larger than the view, its top and
// the edge its text starts at.
bool inSight(const QScrollArea *scroll, const QWidget *field) {
    const QRect view = scroll->viewport()->rect();
    const QRect place(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
    const auto fits = [](int from, int length, int viewLength, int start) {
        return length <= viewLength ? from >= 0 && from + length <= viewLength : start >= 0 && start < viewLength;
    };
    const int startEdge = field->isRightToLeft() ? place.right() : place.left();
    return fits(place.top(), place.height(), view.height(), place.top()) &&
           fits(place.left(), place.width(), view.width(), startEdge);
}

// The fields of a scroll body, as the cursor can reach them.
QList<QWidget *> fieldsOf(const QWidget *body) {
    QList<QWidget *> fields;
    for (QWidget *child : body->findChildren<QWidget *>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && !child->focusProxy() && child->isEnabled() && child->isVisible())
            fields << child;
    }
    return fields;
}

// A window whose fields scroll opens at the top of its body with its first field in sight, and the cursor moved to
// its last field brings that field into sight; what is wrong, for each body the window has.
QStringList bodyOutOfSight(QWidget *window, int *bodies) {
    QStringList faults;
    for (QScrollArea *scroll : window->findChildren<QScrollArea *>(QStringLiteral("bodyScroll"))) {
        if (!scroll->isVisible()) continue;
        ++*bodies;
        const QScrollBar *down = scroll->verticalScrollBar();
        const QScrollBar *across = scroll->horizontalScrollBar();
        if (down->value() != down->minimum())
            faults << QStringLiteral("the body opens %1 px below its top").arg(down->value() - down->minimum());
        if (across->value() != across->minimum())
            faults << QStringLiteral("the body opens %1 px from its start").arg(across->value() - across->minimum());
        const QList<QWidget *> fields = fieldsOf(scroll->widget());
        if (fields.isEmpty()) continue;
        const auto top = [scroll](const QWidget *field) { return field->mapTo(scroll->widget(), QPoint(0, 0)).y(); };
        const auto bottom = [&](const QWidget *field) { return top(field) + field->height(); };
        QWidget *first =
            *std::min_element(fields.begin(), fields.end(), [&](QWidget *a, QWidget *b) { return top(a) < top(b); });
        if (!inSight(scroll, first)) faults << QStringLiteral("its first field %1 is out of sight").arg(nameOf(first));
        QWidget *focus = window->focusWidget();
        if (focus && scroll->widget()->isAncestorOf(focus) && !inSight(scroll, focus))
            faults << QStringLiteral("the cursor is in %1, out of sight").arg(nameOf(focus));
        QWidget *last = *std::max_element(fields.begin(), fields.end(),
                                          [&](QWidget *a, QWidget *b) { return bottom(a) < bottom(b); });
        last->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (!inSight(scroll, last))
            faults << QStringLiteral("the cursor moved to %1 leaves it out of sight").arg(nameOf(last));
    }
    return faults;
}

// The panels a window keeps hidden until a command shows them (a group or a frame of controls laid in the window,
// as the covers' deductions panel): each is shown, the panels inside a shown one as well; returned for hiding again.
QList<QWidget *> openPanels(QWidget *window) {
    QList<QWidget *> opened;
    for (bool more = true; more;) {
        more = false;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w->isVisible() || w->isWindow() || !w->parentWidget()->isVisible()) continue;
            if (!qobject_cast<QGroupBox *>(w) && !qobject_cast<QFrame *>(w)) continue;
            if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractScrollArea *>(w)) continue;
            if (w->findChildren<QAbstractButton *>().isEmpty() && w->findChildren<QLineEdit *>().isEmpty()) continue;
            w->show();
            opened << w;
            more = true;
        }
    }
    return opened;
}

class WindowsOnScreen : public LaptopScreenSuite {};

TEST_F(WindowsOnScreen, everyWindowOfTheCatalogueOpensWithEverythingInReach) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    ASSERT_NO_FATAL_FAILURE(openWithSampleData(env, registry));

    QStringList faults;
    QString opening;
    ModalCatcher catcher; // greetings are answered; the previews of the reports are looked at, then closed
    catcher.handler = [&](QWidget *modal) {
        settle(modal);
        for (const QString &fault : outOfReach(modal))
            faults << QStringLiteral("%1, %2 it opened: %3").arg(opening, nameOf(modal), fault);
        return false;
    };
    int opened = 0;
    int bodies = 0;
    int withPanels = 0;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName)) continue; // the start-up window: below
        opening = row.objectName;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        if (registry.open(row.objectName) < 0 || !window->isVisible()) continue;
        // A report that runs by itself is looked at as it waits to start, and started below: its timer would start it
        // on whichever turn of the loop comes after its delay, before the look on a busy machine.
        if (qobject_cast<ui::SelfRunningReport *>(window))
            if (auto *start = window->findChild<QTimer *>(QStringLiteral("Timer1"))) start->stop();
        ++opened;
        settle(window);
        for (const QString &fault : outOfReach(window)) faults << row.objectName + QStringLiteral(": ") + fault;
        // The keyboard is in a control that takes input, or in none: never in a read-only box.
        if (QWidget *focus = window->focusWidget(); focus && focus != window && !ui::takesInput(focus))
            faults << row.objectName + QStringLiteral(": opens with the keyboard in %1").arg(nameOf(focus));
        for (const QString &fault : bodyOutOfSight(window, &bodies))
            faults << row.objectName + QStringLiteral(": ") + fault;
        // Every panel the window keeps for a command, open: the window and all it shows stay within the screen.
        const QList<QWidget *> panels = openPanels(window);
        if (!panels.isEmpty()) {
            ++withPanels;
            settle(window);
            for (const QString &fault : outOfReach(window, false))
                faults << row.objectName + QStringLiteral(" with its panels open: ") + fault;
            for (QWidget *panel : panels) panel->hide();
        }
        // A list picked from has a dialog border: the window manager offers no edge to resize it by.
        if (row.kind == ui::WindowKind::PickList && window->minimumSize() != window->maximumSize())
            faults << row.objectName + QStringLiteral(": a pick list that can be resized");
        if (auto *report = qobject_cast<ui::SelfRunningReport *>(window)) report->run();
        window->hide();
    }
    EXPECT_GT(opened, 100);
    EXPECT_GE(bodies, 13);
    EXPECT_GE(withPanels, 5);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// ---------------------------------------------------------------- figures in their format, under their headings

// The expense browser shows its balance panel once a project and source are chosen and the lines refreshed.
void fillBalancePanel(QWidget *window, const QSqlDatabase &db) {
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(u"SELECT proje, manb FROM zir_form_sabt_hazina WHERE gharardad <> '' LIMIT 1"_s));
    ASSERT_TRUE(query.next());
    for (const auto &[box, text] :
         {std::pair{u"Edit33"_s, query.value(0).toString()}, std::pair{u"Edit34"_s, query.value(1).toString()},
          std::pair{u"Edit60"_s, QString()}}) {
        auto *edit = window->findChild<QLineEdit *>(box);
        ASSERT_NE(edit, nullptr);
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    auto *refresh = window->findChild<QAbstractButton *>(u"BitBtn8"_s);
    ASSERT_NE(refresh, nullptr);
    // The contract block is filled for a line with a contract: the lines are gone through until one has it.
    auto *lines = window->findChild<QAbstractItemView *>();
    ASSERT_NE(lines, nullptr);
    auto *contractTotal = window->findChild<QLineEdit *>(u"Edit35"_s);
    ASSERT_NE(contractTotal, nullptr);
    for (int row = 0; row < std::min(lines->model()->rowCount(), 40); ++row) {
        lines->setCurrentIndex(lines->model()->index(row, 0));
        refresh->click();
        QCoreApplication::processEvents();
        if (!contractTotal->text().isEmpty()) return;
    }
    ADD_FAILURE() << "no line of the project shows its contract";
}

QString readable(QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text.trimmed();
}

// A figure as a box or label shows it: digits with a sign, separators or slashes.
bool readsAsFigure(const QString &text) {
    static const QRegularExpression figure(u"^[-+]?[\\d,٬]*\\d[\\d,٬]*$"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    return figure.match(readable(text)).hasMatch();
}

// Digits without the thousands separators: of an amount box, more than three; of another box or a label, more digits
// than any code or number of the data has (its figures have 18), so that what it shows is an amount.
bool plainDigits(const QString &text, bool amountBox) {
    static const QRegularExpression plain(u"^-?\\d+$"_s, QRegularExpression::UseUnicodePropertiesOption);
    const QString shown = readable(text);
    if (!plain.match(shown).hasMatch()) return false;
    const qsizetype digits = shown.size() - (shown.startsWith(u'-') ? 1 : 0);
    return amountBox ? digits > 3 : digits >= 14;
}

// Whether the box or label shows an amount: an amount box, a figure with thousands separators, or one of more digits
// than a code has. Codes, dates and numbers are left to their own rules.
bool showsAmount(QWidget *widget, const QString &text) {
    if (!readsAsFigure(text)) return false;
    if (qobject_cast<ui::AmountEdit *>(widget)) return true;
    return text.contains(u',') || text.contains(QChar(0x066C)) || plainDigits(text, false);
}

// Where, across the window, a widget's text is painted: its runs from the leftmost to the rightmost.
std::optional<std::pair<int, int>> paintedSpan(QWidget *widget, const QWidget *window) {
    double left = 1e9, right = -1e9;
    const PaintedText painted(widget); // kept while its runs are walked
    for (const PaintedText::Run &run : painted.runs()) {
        if (readable(run.text).isEmpty()) continue;
        left = std::min(left, run.left);
        right = std::max(right, run.right);
    }
    if (left > right) return std::nullopt;
    const int x = widget->mapTo(window, QPoint(0, 0)).x();
    return std::pair{x + int(left), x + int(right)};
}

// What a figure is read under: a boxed figure by its box, a bare one by where its text is painted.
std::optional<std::pair<int, int>> figureSpan(QWidget *widget, const QWidget *window) {
    auto *box = qobject_cast<QLineEdit *>(widget);
    if (box && box->hasFrame()) {
        const int x = widget->mapTo(window, QPoint(0, 0)).x();
        return std::pair{x, x + widget->width()};
    }
    return paintedSpan(widget, window);
}

QWidget *shownWidget(QLayoutItem *item) {
    QWidget *w = item ? item->widget() : nullptr;
    return w && w->isVisible() ? w : nullptr;
}

// The amounts of a grid that have a row of headings above them (two or more labels, one a column, and nothing else
// in the row): each stands under the heading of its column, not beside it.
QStringList figuresBesideHeadings(QGridLayout *grid, QWidget *window) {
    QStringList faults;
    QHash<int, QLabel *> headings; // by column, of the last row of headings above
    for (int row = 0; row < grid->rowCount(); ++row) {
        QHash<int, QWidget *> cells;
        bool allHeadings = true;
        for (int column = 0; column < grid->columnCount(); ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            QWidget *w = shownWidget(item);
            if (!w) continue;
            int r, c, rowSpan, columnSpan;
            grid->getItemPosition(grid->indexOf(item), &r, &c, &rowSpan, &columnSpan);
            if (c != column) continue; // a cell spanned from its left
            cells.insert(column, w);
            auto *label = qobject_cast<QLabel *>(w);
            allHeadings = allHeadings && label && columnSpan == 1 && !readable(label->text()).isEmpty() &&
                          !readsAsFigure(label->text());
        }
        if (cells.size() >= 2 && allHeadings) {
            headings.clear();
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                headings.insert(it.key(), qobject_cast<QLabel *>(it.value()));
            continue;
        }
        for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
            QLabel *heading = headings.value(it.key());
            QWidget *w = it.value();
            const auto *box = qobject_cast<QLineEdit *>(w);
            const auto *label = qobject_cast<QLabel *>(w);
            const QString text = box ? box->text() : label ? label->text() : QString();
            if (!heading || !showsAmount(w, text)) continue;
            const auto figure = figureSpan(w, window);
            const auto head = paintedSpan(heading, window);
            if (!figure || !head) continue;
            if (figure->second < head->first || figure->first > head->second)
                faults << u"%1 \"%2\" at x %3..%4 is not under its heading \"%5\" at x %6..%7"_s.arg(nameOf(w), text)
                              .arg(figure->first)
                              .arg(figure->second)
                              .arg(heading->text())
                              .arg(head->first)
                              .arg(head->second);
        }
    }
    return faults;
}

// Every figure the window shows: in its format, and under its heading.
QStringList figuresOutOfFormat(QWidget *window, int *figures) {
    QStringList faults;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible()) continue;
        auto *box = qobject_cast<QLineEdit *>(w);
        auto *label = qobject_cast<QLabel *>(w);
        if (box && box->echoMode() != QLineEdit::Normal) continue;
        const QString text = box ? box->text() : label ? label->text() : QString();
        if (!showsAmount(w, text)) continue;
        ++*figures;
        if (plainDigits(text, qobject_cast<ui::AmountEdit *>(w) != nullptr))
            faults << u"%1 shows \"%2\" without the thousands separators"_s.arg(nameOf(w), text);
    }
    for (QGridLayout *grid : window->findChildren<QGridLayout *>()) faults << figuresBesideHeadings(grid, window);
    return faults;
}

TEST_F(WindowsOnScreen, everyFigureIsInTheAmountFormatUnderItsHeadingWithEveryPanelOpen) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    ASSERT_NO_FATAL_FAILURE(openWithSampleData(env, registry));
    ASSERT_NO_FATAL_FAILURE(fillEighteenDigitFigures(*env.session.databases));

    ModalCatcher catcher; // greetings and refusals are answered
    QStringList faults;
    int figures = 0;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName) || row.kind == ui::WindowKind::Frame) continue;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        // A report that runs by itself shows its figures on the printed page.
        if (qobject_cast<ui::SelfRunningReport *>(window)) continue;
        if (registry.open(row.objectName) < 0 || !window->isVisible()) continue;
        settle(window);
        if (row.id == ui::WindowId::ExpenseBrowser) {
            ASSERT_NO_FATAL_FAILURE(
                fillBalancePanel(window, env.session.databases->database(db::DatabaseRole::PerYear)));
        }
        const QList<QWidget *> panels = openPanels(window);
        settle(window);
        for (const QString &fault : figuresOutOfFormat(window, &figures)) faults << row.objectName + u": "_s + fault;
        for (QWidget *panel : panels) panel->hide();
        window->hide();
    }
    EXPECT_GT(figures, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The start-up window shows only when the start fails, with the reason: the message and the buttons fit it, and like a
// dialog it has no edge to resize it by.
TEST_F(WindowsOnScreen, theStartUpWindowShowsItsMessageWhole) {
    FrameEnvironment env;
    QFile::remove(env.home() + QStringLiteral("/id.txt"));
    ModalCatcher catcher;
    StartupWindow window(env.session, env.clock, nullptr, env.connectionPrefix());
    window.start();
    QTRY_VERIFY_WITH_TIMEOUT(!catcher.seen.isEmpty(), vartash::testing::kFaultBoundMs);
    settle(&window);
    EXPECT_TRUE(outOfReach(&window).isEmpty()) << outOfReach(&window).join(u'\n').toStdString();
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const auto *message = window.findChild<QLabel *>(QStringLiteral("messageLabel"));
    ASSERT_NE(message, nullptr);
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

} // namespace
