// Every figure the windows of the catalogue show in their grids, boxes and totals, with every amount of the sample
// data made an 18-digit figure (every third row's negative) and one typed into every empty amount box, on a laptop's
// two screens: ctest runs this suite once on a 1024x768 and once on a 1366x768 screen (the offscreen platform given
// that screen; on a smaller screen the suite skips). A figure is drawn whole, or drawn cut with the cut mark after its leading digits and then shown whole as a
// tool tip on hover and when it takes the focus; a figure cut without the mark reads as another number. A grid's
// cells, and the boxes that a scroll area's edge cuts through, are looked at as the window opens and after a sideways
// scroll (and, for boxes, as the keyboard goes through them to the scroll area's far end). With
// VARTASH_SCREENSHOT_DIR set, the windows of the grids named below are also saved as pictures, as they opened.
#include "eighteen_digit_figures.h"
#include "laptop_screen.h"
#include "sideways_moves.h"

#include "db/connections.h"
#include "db/schema.h"
#include "ui/amount_edit.h"
#include "ui/self_running_report.h"
#include "ui/window_catalogue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vartash;
using namespace vartash::frame;
using namespace vartash::frame::testing;
using vartash::ui::testing::dismissToolTip;
using vartash::ui::testing::PaintedText;
using namespace Qt::StringLiterals;

// Named apart from the other files of the suite, which are built in one unit with it.
namespace figures_whole {
namespace {

const qint64 kFigure = kEighteenDigitFigure;
// What stands where a figure's digits were cut off.
const QChar kCutMark(0x2026);

// The windows whose grids of figures must be seen filled: the test proves nothing where they show none.
const ui::WindowId kFigureGrids[] = {
    ui::WindowId::CreditDistribution, ui::WindowId::AllocationDistribution,
    ui::WindowId::Notification,       ui::WindowId::ExpenseBrowser,
    ui::WindowId::PlanAgreement,      ui::WindowId::ProjectAgreement,
    ui::WindowId::ContractualCover,   ui::WindowId::TrustCover,
    ui::WindowId::TemporaryCover,     ui::WindowId::ContractRegister,
    ui::WindowId::RawRemittance,
};

bool readsAsFigure(const QString &text) {
    static const QRegularExpression figure(QStringLiteral(u"^\\s*[-+]?[\\d,٬.٫/]*\\d[\\d,٬.٫/]*\\s*$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return figure.match(text).hasMatch();
}

// The letters a user reads: marks that only steer the direction of a run draw nothing.
QString readable(QString text) {
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return text.trimmed();
}

// The allocation distribution has no sample row: it gets a copy of the credit distribution's.
void copyCreditDistribution(const QSqlDatabase &db) {
    QStringList columns;
    for (const db::Column &column : db::findTable(QStringLiteral("tozie_tarh"))->columns)
        if (column.type != db::ColumnType::Identity && column.name != QLatin1String("ID")) columns << column.name;
    const QString list = u'"' + columns.join(QStringLiteral("\", \"")) + u'"';
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO tozie_tarh_takhsis (%1) SELECT %1 FROM tozie_tarh").arg(list)))
        << query.lastError().text().toStdString();
}

// The keys of the first row of a table, as a user types them to bring its rows into a window's grid.
QStringList firstRowKeys(const QSqlDatabase &db, const QString &table, const QStringList &columns) {
    QSqlQuery query(db);
    query.exec(QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(columns.join(QStringLiteral("\", \"")), table));
    QStringList keys;
    if (query.next())
        for (int i = 0; i < columns.size(); ++i) keys << query.value(i).toString();
    return keys;
}

// Types into the window's box and presses Enter, as a user chooses a key.
void enter(QWidget *window, const QString &box, const QString &text) {
    auto *edit = ui::testing::child<QLineEdit>(window, box);
    if (!edit) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Windows whose grid shows rows only once a key is chosen: the key of the first sample row is typed.
void chooseRows(QWidget *window, ui::WindowId id, const QSqlDatabase &db) {
    if (id == ui::WindowId::Notification) {
        const QStringList keys =
            firstRowKeys(db, QStringLiteral("zir_form_ablagh"), {u"tarh"_s, u"manb"_s, u"proje"_s});
        ASSERT_EQ(keys.size(), 3);
        enter(window, u"Edit1"_s, keys[0]);
        enter(window, u"Edit3"_s, keys[1]);
        enter(window, u"Edit2"_s, keys[2]);
    } else if (id == ui::WindowId::ExpenseBrowser) {
        const QStringList keys = firstRowKeys(db, QStringLiteral("zir_form_sabt_hazina"), {u"proje"_s, u"manb"_s});
        ASSERT_EQ(keys.size(), 2);
        enter(window, u"Edit33"_s, keys[0]);
        enter(window, u"Edit34"_s, keys[1]);
        enter(window, u"Edit60"_s, QString());
    }
}

// Every amount box the user may type in and left empty by the data gets an 18-digit figure, as a user types one, so
// that the totals over them follow.
void typeEighteenDigitFigures(QWidget *window) {
    for (ui::AmountEdit *box : window->findChildren<ui::AmountEdit *>()) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || !box->text().isEmpty()) continue;
        box->setText(QString::number(kFigure));
        emit box->textEdited(box->text());
    }
    QCoreApplication::processEvents();
}

enum class Shown { Whole, MarkedCut, Cut, NoText };

// How the runs painted between `left` and `right` show `figure`: every letter of it inside the edges; or its leading
// part and then, to the right of it, the cut mark, inside the edges; anything else is a figure cut unmarked.
Shown judge(QList<PaintedText::Run> runs, const QString &figure, double left, double right, QString *drawn) {
    runs.removeIf([](const PaintedText::Run &run) { return readable(run.text).isEmpty(); });
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.left < b.left; });
    drawn->clear();
    bool inside = true;
    for (const PaintedText::Run &run : std::as_const(runs)) {
        *drawn += readable(run.text);
        inside = inside && run.left >= left - 1 && run.right <= right + 1;
    }
    const QString whole = readable(figure);
    if (runs.isEmpty()) return Shown::NoText; // a picture in its place
    if (!inside) return Shown::Cut;
    if (PaintedText::sortedLetters(*drawn) == PaintedText::sortedLetters(whole)) return Shown::Whole;
    if (drawn->endsWith(kCutMark) && drawn->size() > 1 && whole.startsWith(drawn->chopped(1))) return Shown::MarkedCut;
    return Shown::Cut;
}

bool tipShows(const QString &figure) {
    return QToolTip::isVisible() && readable(QToolTip::text()).contains(readable(figure));
}

// The tool tip a user gets by resting the pointer at `at` of `target`.
bool showsWholeOnHover(QWidget *target, const QPoint &at, const QString &figure) {
    dismissToolTip();
    QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &help);
    const bool shown = tipShows(figure);
    dismissToolTip();
    return shown;
}

// What the window's figures show that a user would misread, each fault naming the figure and where it stands.
class FigureCheck {
public:
    explicit FigureCheck(QWidget *window) : m_window(window) {
        m_window->activateWindow();
        QCoreApplication::processEvents();
    }

    QStringList faults;
    int checked = 0;

    void checkBox(QLineEdit *box) {
        const QString figure = box->text();
        // The box the window opened in is left first: what it shows to a user typing in it is the box's own.
        if (box->hasFocus()) box->clearFocus();
        ++checked;
        QString drawn;
        const Shown shown = judge(PaintedText(box).runs(), figure, 0, box->width(), &drawn);
        if (shown == Shown::Whole || shown == Shown::NoText) return;
        if (shown == Shown::Cut) return fault(box, figure, drawn, QStringLiteral("cut without a mark"));
        if (!showsWholeOnHover(box, box->rect().center(), figure))
            fault(box, figure, drawn, QStringLiteral("cut, and not shown whole on hover"));
        if (box->focusPolicy() == Qt::NoFocus || !box->isEnabled()) return;
        dismissToolTip();
        box->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (!tipShows(figure)) fault(box, figure, drawn, QStringLiteral("cut, and not shown whole on focus"));
        dismissToolTip();
    }

    void checkLabel(QLabel *label) {
        ++checked;
        QString drawn;
        if (judge(PaintedText(label).runs(), label->text(), 0, label->width(), &drawn) != Shown::Whole)
            fault(label, label->text(), drawn, QStringLiteral("cut"));
    }

    // The cells of the first rows that the view's edge cuts through, as the view stands: what is in view of each is
    // the whole figure, its leading digits and the cut mark, or no text; and a cut one shows whole on hover.
    void checkEdges(QAbstractItemView *view, const QString &when) {
        QAbstractItemModel *model = view->model();
        if (!model) return;
        const QRect inView = view->viewport()->rect();
        const int rows = std::min(model->rowCount(), 12);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QRect cell = view->visualRect(index);
                const QRect part = cell & inView;
                if (part.isEmpty() || part.width() == cell.width()) continue;
                const QString figure = index.data(Qt::DisplayRole).toString();
                if (!readsAsFigure(figure)) continue;
                ++edgeCells;
                QString drawn;
                const Shown shown = judge(PaintedText(view->viewport(), part).runs(), figure, 0, part.width(), &drawn);
                if (shown == Shown::Whole || shown == Shown::NoText) continue;
                const QString where = QStringLiteral("cell %1,%2 at the view's edge %3").arg(row).arg(column).arg(when);
                // A part too narrow for a digit shows the mark alone, which no one reads as a figure.
                if (shown == Shown::Cut && drawn != QString(kCutMark)) {
                    fault(view, figure, drawn, where + QStringLiteral(" cut without a mark"));
                    continue;
                }
                if (!showsWholeOnHover(view->viewport(), part.center(), figure))
                    fault(view, figure, drawn, where + QStringLiteral(" cut, and not shown whole on hover"));
            }
        }
    }

    int edgeCells = 0;

    // The figure boxes that the edge of a scroll area (or of any other parent) cuts through, as the window stands:
    // what is in view of each is its whole figure, its leading digits and the cut mark, or no text, as the user sees
    // it in the window; and a cut one shows whole on hover.
    void checkBoxEdges(const QString &when) {
        for (QLineEdit *box : m_window->findChildren<QLineEdit *>()) {
            if (!box->isVisible() || box->echoMode() != QLineEdit::Normal || !readsAsFigure(box->text())) continue;
            const QRect part = partInView(box);
            if (part.isEmpty() || part.width() == box->width()) continue;
            ++edgeBoxes;
            const QString figure = box->text();
            QString drawn;
            const QRect inWindow(box->mapTo(m_window, part.topLeft()), part.size());
            const Shown shown = judge(PaintedText(m_window, inWindow).runs(), figure, 0, part.width(), &drawn);
            if (shown == Shown::Whole || shown == Shown::NoText) continue;
            const QString where = QStringLiteral("box at the edge of its view %1").arg(when);
            if (shown == Shown::Cut && drawn != QString(kCutMark)) {
                fault(box, figure, drawn, where + QStringLiteral(" cut without a mark"));
                continue;
            }
            if (!showsWholeOnHover(box, part.center(), figure))
                fault(box, figure, drawn, where + QStringLiteral(" cut, and not shown whole on hover"));
        }
    }

    int edgeBoxes = 0;

    // The cells of the rows a user sees first, every column scrolled into view in turn.
    void checkGrid(QAbstractItemView *view) {
        QAbstractItemModel *model = view->model();
        if (!model) return;
        const int rows = std::min(model->rowCount(), 12);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString figure = index.data(Qt::DisplayRole).toString();
                if (!readsAsFigure(figure)) continue;
                view->scrollTo(index);
                const QRect cell = view->visualRect(index);
                if (cell.isEmpty()) continue; // a hidden column
                checkCell(view, index, figure, cell);
            }
        }
    }

private:
    // The part of `widget` that its parents up to the window leave in view, in its own coordinates.
    QRect partInView(const QWidget *widget) const {
        QRect part = widget->rect();
        for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            part &= QRect(widget->mapFrom(parent, QPoint(0, 0)), parent->size());
            if (parent == m_window) break;
        }
        return part;
    }

    void checkCell(QAbstractItemView *view, const QModelIndex &index, const QString &figure, const QRect &cell) {
        QString drawn;
        const Shown shown = judge(PaintedText(view->viewport(), cell).runs(), figure, 0, cell.width(), &drawn);
        if (shown == Shown::NoText) return;
        ++checked;
        const QString where = QStringLiteral("cell %1,%2").arg(index.row()).arg(index.column());
        if (shown == Shown::Whole) return;
        if (shown == Shown::Cut) return fault(view, figure, drawn, where + QStringLiteral(" cut without a mark"));
        if (!showsWholeOnHover(view->viewport(), cell.center(), figure))
            fault(view, figure, drawn, where + QStringLiteral(" cut, and not shown whole on hover"));
        dismissToolTip();
        view->setFocus(Qt::TabFocusReason);
        view->setCurrentIndex(index);
        QCoreApplication::processEvents();
        if (!tipShows(figure)) fault(view, figure, drawn, where + QStringLiteral(" cut, and not shown whole on focus"));
        dismissToolTip();
    }

    void fault(const QWidget *where, const QString &figure, const QString &drawn, const QString &what) {
        faults << QStringLiteral("%1 %2 (%3): \"%4\" drawn as \"%5\", %6")
                      .arg(m_window->objectName(), where->objectName(),
                           QString::fromLatin1(where->metaObject()->className()), figure, drawn, what);
    }

    QWidget *m_window;
};

// Tab from the first box of the scroll area to its last, the boxes at the view's edges looked at on the way.
void tabThroughBoxes(QScrollArea *scroll, FigureCheck &check) {
    const QList<QLineEdit *> boxes = scroll->widget()->findChildren<QLineEdit *>();
    const auto first = std::find_if(boxes.cbegin(), boxes.cend(), [](const QLineEdit *box) {
        return box->isVisible() && box->isEnabled() && (box->focusPolicy() & Qt::TabFocus);
    });
    if (first == boxes.cend()) return;
    (*first)->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    for (int step = 0; step < 2 * boxes.size(); ++step) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused || !scroll->widget()->isAncestorOf(focused)) break;
        QTest::keyClick(focused, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (step % 8 == 7)
            check.checkBoxEdges(QStringLiteral("after %1 Tabs in %2").arg(step + 1).arg(scroll->objectName()));
    }
    check.checkBoxEdges(QStringLiteral("after Tab to the far end of %1").arg(scroll->objectName()));
    dismissToolTip();
}

// Every figure the window shows: in its boxes, its labels and its grids.
FigureCheck checkFigures(QWidget *window) {
    FigureCheck check(window);
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        if (box->isVisible() && box->echoMode() == QLineEdit::Normal && readsAsFigure(box->text())) check.checkBox(box);
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible() && !label->wordWrap() && readsAsFigure(label->text())) check.checkLabel(label);
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisible()) continue;
        // As the window opened, then scrolled sideways halfway, then cell by cell.
        check.checkEdges(view, QStringLiteral("as opened"));
        if (QScrollBar *bar = view->horizontalScrollBar(); bar->maximum() > bar->minimum()) {
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
            QCoreApplication::processEvents();
            check.checkEdges(view, QStringLiteral("scrolled sideways"));
        }
        check.checkGrid(view);
    }
    // Boxes at the edges of the scroll areas, as the window opened, then with every sideways scroll halfway and at
    // its far end, then as the keyboard takes the user through the boxes of each to its far end.
    check.checkBoxEdges(QStringLiteral("as opened"));
    for (QScrollArea *scroll : window->findChildren<QScrollArea *>()) {
        QScrollBar *bar = scroll->horizontalScrollBar();
        if (!scroll->isVisible() || !scroll->widget() || bar->maximum() <= bar->minimum()) continue;
        for (const int at : {(bar->minimum() + bar->maximum()) / 2, bar->maximum(), bar->minimum()}) {
            bar->setValue(at);
            QCoreApplication::processEvents();
            check.checkBoxEdges(QStringLiteral("scrolled sideways to %1 in %2").arg(at).arg(scroll->objectName()));
        }
        tabThroughBoxes(scroll, check);
        bar->setValue(bar->minimum());
        QCoreApplication::processEvents();
    }
    return check;
}

class FiguresWhole : public LaptopScreenSuite {};

TEST_F(FiguresWhole, everyFigureOfEveryWindowIsShownWholeOrMarkedCutAndWholeOnHoverAndFocus) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    ASSERT_NO_FATAL_FAILURE(openWithSampleData(env, registry));
    ASSERT_NO_FATAL_FAILURE(copyCreditDistribution(env.session.databases->database(db::DatabaseRole::PerYear)));
    ASSERT_NO_FATAL_FAILURE(fillEighteenDigitFigures(*env.session.databases));
    const QString pictures = qEnvironmentVariable("VARTASH_SCREENSHOT_DIR");
    const QSize screen = QGuiApplication::primaryScreen()->size();

    ModalCatcher catcher; // greetings and refusals are answered
    QStringList faults;
    QMap<QString, int> checked;
    int edgeCells = 0;
    int edgeBoxes = 0;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName) || row.kind == ui::WindowKind::Frame) continue;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        // A report that runs by itself shows its figures on the printed page, not in a grid.
        if (qobject_cast<ui::SelfRunningReport *>(window)) continue;
        if (registry.open(row.objectName) < 0 || !window->isVisible()) continue;
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        chooseRows(window, row.id, env.session.databases->database(db::DatabaseRole::PerYear));
        typeEighteenDigitFigures(window);
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        if (!pictures.isEmpty() &&
            std::find(std::begin(kFigureGrids), std::end(kFigureGrids), row.id) != std::end(kFigureGrids)) {
            QDir().mkpath(pictures);
            window->grab().save(QDir(pictures).filePath(
                QStringLiteral("%1-%2x%3.png").arg(row.objectName).arg(screen.width()).arg(screen.height())));
        }
        const FigureCheck check = checkFigures(window);
        faults << check.faults;
        checked.insert(row.objectName, check.checked);
        edgeCells += check.edgeCells;
        edgeBoxes += check.edgeBoxes;
        window->hide();
    }
    for (const ui::WindowId id : kFigureGrids)
        EXPECT_GT(checked.value(ui::windowName(id)), 0) << ui::windowName(id).toStdString() << " showed no figure";
    // On the narrower screen grids scroll sideways: the edge is seen cutting through cells.
    if (screen.width() <= 1024) {
        EXPECT_GT(edgeCells, 0);
    }
    // The distribution windows' boxes scroll sideways at either size: the edge is seen cutting through boxes.
    EXPECT_GT(edgeBoxes, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " figures misread:\n" << faults.join(u'\n').toStdString();
}

// After every sideways move a user makes in a grid (the scroll bar's arrows, its handle dragged, the wheel, Left and
// Right, Tab), what the screen holds of the grid is what a fresh paint of it shows: every grid of the catalogue's
// windows that scrolls sideways, with every amount an 18-digit figure.
TEST_F(FiguresWhole, afterEverySidewaysMoveEveryGridShowsWhatAFreshPaintShows) {
    FrameEnvironment env;
    ui::WindowRegistry registry;
    ASSERT_NO_FATAL_FAILURE(openWithSampleData(env, registry));
    ASSERT_NO_FATAL_FAILURE(copyCreditDistribution(env.session.databases->database(db::DatabaseRole::PerYear)));
    ASSERT_NO_FATAL_FAILURE(fillEighteenDigitFigures(*env.session.databases));

    ModalCatcher catcher; // greetings and refusals are answered
    QStringList stale;
    QStringList moved; // the windows whose grids were moved sideways
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName) || row.kind == ui::WindowKind::Frame) continue;
        QWidget *window = registry.window(row.objectName);
        ASSERT_NE(window, nullptr) << row.objectName.toStdString();
        if (qobject_cast<ui::SelfRunningReport *>(window)) continue;
        if (registry.open(row.objectName) < 0 || !window->isVisible()) continue;
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        chooseRows(window, row.id, env.session.databases->database(db::DatabaseRole::PerYear));
        for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
        window->activateWindow();
        for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
            if (!view->isVisible() || view->window() != window) continue;
            bool looked = false;
            ui::testing::makeSidewaysMoves(view, 5, [&](const QString &move) {
                looked = true;
                if (!window->isVisible() || !view->isVisible()) return;
                if (const std::optional<QRect> at =
                        ui::testing::differsFromFreshPaint(view->viewport(), ui::testing::rowsPart(view)))
                    stale << QStringLiteral("%1 %2 after %3: %4x%5 at %6,%7")
                                 .arg(row.objectName, view->objectName(), move)
                                 .arg(at->width())
                                 .arg(at->height())
                                 .arg(at->x())
                                 .arg(at->y());
            });
            if (looked) moved << row.objectName;
        }
        window->hide();
    }
    // On the narrower screen the register's and the raw remittances' grids scroll sideways: the test proves
    // nothing where no grid is moved.
    if (QGuiApplication::primaryScreen()->size().width() <= 1024) {
        EXPECT_TRUE(moved.contains(ui::windowName(ui::WindowId::Notification))) << moved.join(u' ').toStdString();
        EXPECT_TRUE(moved.contains(ui::windowName(ui::WindowId::RawRemittance))) << moved.join(u' ').toStdString();
    }
    EXPECT_FALSE(moved.isEmpty());
    EXPECT_TRUE(stale.isEmpty()) << stale.size() << " pictures differ from a fresh paint:\n"
                                 << stale.join(u'\n').toStdString();
}

} // namespace
} // namespace figures_whole
