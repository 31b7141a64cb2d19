// A figure too wide for its cell or box, in a right-to-left window: it shows its leading digits and then the cut mark,
// never a part of itself that reads as another number, and it shows whole as a tool tip on hover and on focus. A box
// of a grid that scrolls sideways widens with its figure instead.
#include "ui/amount_edit.h"
#include "ui/cut_figures.h"
#include "ui/data_grid.h"
#include "sideways_moves.h"
#include "ui_test_support.h"
#include "waits.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QHelpEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vartash::ui;
using vartash::ui::testing::dismissToolTip;
using vartash::ui::testing::PaintedText;

namespace {

const QString kFigure = QStringLiteral("-123,456,789,012,345,678");

// The letters drawn, left to right, without the marks that only hold the direction of a run.
QString drawnLeftToRight(QList<PaintedText::Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.left < b.left; });
    QString drawn;
    for (const PaintedText::Run &run : std::as_const(runs)) drawn += run.text;
    drawn.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return drawn;
}

bool insideOf(const QList<PaintedText::Run> &runs, int width) {
    return std::all_of(runs.cbegin(), runs.cend(),
                       [width](const auto &r) { return r.left >= -1 && r.right <= width + 1; });
}

// What a part of a figure cut by its view's edge draws: the whole figure, nothing, the mark alone where no digit fits
// beside it, or leading digits and the mark. True when it drew the figure cut.
bool drawsAsCut(const QString &drawn, const QString &figure, const std::string &where) {
    if (drawn == figure || drawn.isEmpty()) return false;
    EXPECT_TRUE(drawn.endsWith(kCutMark)) << where;
    EXPECT_TRUE(figure.startsWith(drawn.chopped(1))) << where;
    return true;
}

QString tipOnHover(QWidget *target, const QPoint &at) {
    dismissToolTip();
    QHelpEvent help(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    dismissToolTip();
    return tip;
}

// The program's windows run right to left.
class CutFigures : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        installCutFigureGuard(*qApp);
    }
    void TearDown() override {
        dismissToolTip();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_F(CutFigures, aFigureThatDoesNotFitKeepsItsLeadingGroupsAndEndsInTheMark) {
    const QFontMetrics metrics(QApplication::font());
    const auto room = [&metrics](const QString &text) { return metrics.horizontalAdvance(text + kCutMark); };
    const struct {
        QString figure;
        int room;
        QString shown; // the letters drawn
    } cases[] = {
        {kFigure, metrics.horizontalAdvance(kFigure), kFigure},
        {kFigure, room(QStringLiteral("-123,456,78")), QStringLiteral("-123,456,") + kCutMark},
        {QStringLiteral("123,456"), room(QStringLiteral("12")), QStringLiteral("12") + kCutMark},
        {QStringLiteral("999999999999"), room(QStringLiteral("99999")), QStringLiteral("99999") + kCutMark},
        {QStringLiteral("1405/01/15"), room(QStringLiteral("1405/0")), QStringLiteral("1405/") + kCutMark},
        {kFigure, metrics.horizontalAdvance(kCutMark) - 1, QString(kCutMark)},
    };
    for (const auto &c : cases) {
        QString shown = fittedFigure(c.figure, metrics, c.room);
        EXPECT_LE(metrics.horizontalAdvance(shown), std::max(c.room, metrics.horizontalAdvance(kCutMark)));
        shown.removeIf([](QChar ch) { return ch.category() == QChar::Other_Format; });
        EXPECT_EQ(shown, c.shown) << c.figure.toStdString() << " in " << c.room;
    }
    EXPECT_TRUE(readsAsFigure(u" -1,234 "));
    EXPECT_TRUE(readsAsFigure(u"۱۴۰۵/۰۱/۱۵"));
    for (const QStringView text : {u"", u"-", u"1401-12", u"12 3", u"A12", u"طرح 12"})
        EXPECT_FALSE(readsAsFigure(text)) << text.toString().toStdString();
}

TEST_F(CutFigures, aGridCellTooNarrowForItsFigureShowsTheMarkAfterTheDigitsAndTheWholeFigureOnHoverAndFocus) {
    QStandardItemModel model(1, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("f0"), QStringLiteral("f1")});
    model.setItem(0, 0, new QStandardItem(kFigure));
    model.setItem(0, 1, new QStandardItem(QStringLiteral("12")));
    QWidget window;
    auto *grid = new DataGrid(&window);
    grid->setModel(&model);
    (new QVBoxLayout(&window))->addWidget(grid);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    QCoreApplication::processEvents();
    QTableView *view = grid->view();
    // Shown as the window opens: the column is as wide as its figure.
    const QModelIndex figure = view->model()->index(0, 0);
    const QModelIndex beside = view->model()->index(0, 1);
    // Drawn whole, and left to right with its sign before its digits, as a box shows it.
    EXPECT_EQ(drawnLeftToRight(PaintedText(view->viewport(), view->visualRect(figure)).runs()), kFigure);
    EXPECT_TRUE(tipOnHover(view->viewport(), view->visualRect(figure).center()).isEmpty());

    // The user narrows the column.
    view->setColumnWidth(0, view->fontMetrics().horizontalAdvance(QStringLiteral("-123,456,789")));
    const QRect cell = view->visualRect(figure);
    const PaintedText painted(view->viewport(), cell);
    const QString drawn = drawnLeftToRight(painted.runs());
    ASSERT_TRUE(drawn.endsWith(kCutMark)) << drawn.toStdString();
    EXPECT_TRUE(kFigure.startsWith(drawn.chopped(1))) << drawn.toStdString();
    EXPECT_TRUE(drawn.chopped(1).endsWith(u',')) << drawn.toStdString();
    EXPECT_TRUE(insideOf(painted.runs(), cell.width()));
    EXPECT_TRUE(tipOnHover(view->viewport(), cell.center()).contains(kFigure));

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
    view->setFocus();
    view->setCurrentIndex(beside);
    dismissToolTip();
    view->setCurrentIndex(figure);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible() && QToolTip::text().contains(kFigure); },
                                vartash::testing::kFaultBoundMs));
    // The cell beside it shows its figure whole: the keyboard reaching it shows nothing more.
    dismissToolTip();
    view->setCurrentIndex(beside);
    QCoreApplication::processEvents();
    EXPECT_FALSE(QToolTip::isVisible());
}

// A window of one grid over `figures` columns, each cell of its rows the figure of its column.
struct FigureGrid {
    FigureGrid(const QStringList &figures, int rows) : model(rows, int(figures.size())) {
        for (int c = 0; c < figures.size(); ++c) {
            model.setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("f%1").arg(c)));
            for (int r = 0; r < rows; ++r) model.setItem(r, c, new QStandardItem(figures[c]));
        }
        grid = new DataGrid(&window);
        grid->setModel(&model);
        (new QVBoxLayout(&window))->addWidget(grid);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
        QCoreApplication::processEvents();
    }
    QTableView *view() const { return grid->view(); }

    QStandardItemModel model;
    QWidget window;
    DataGrid *grid;
};

// A negative figure in a grid reads as the same figure in an amount box: its sign first, then its digits.
TEST_F(CutFigures, aNegativeFigureInAGridCellShowsItsSignWhereAnAmountBoxShowsIt) {
    const QStringList figures = {kFigure, QStringLiteral("-1"), QStringLiteral("-1,234"), QStringLiteral("-12.5")};
    FigureGrid shown(figures, 1);
    for (int c = 0; c < figures.size(); ++c) {
        const QModelIndex cell = shown.view()->model()->index(0, c);
        AmountEdit box;
        box.setNegativeAllowed(true);
        box.setText(figures[c]);
        box.resize(box.fontMetrics().horizontalAdvance(figures[c]) + 40, 24);
        const QString inBox = drawnLeftToRight(PaintedText(&box).runs());
        EXPECT_EQ(inBox, figures[c]);
        EXPECT_EQ(drawnLeftToRight(PaintedText(shown.view()->viewport(), shown.view()->visualRect(cell)).runs()),
                  inBox);
    }
}

// The cells of the row that the view's edge cuts through, each with the part of it in view.
QList<std::pair<QModelIndex, QRect>> cellsCutByTheEdge(const QTableView *view, int row) {
    QList<std::pair<QModelIndex, QRect>> cut;
    const QRect inView = view->viewport()->rect();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        const QModelIndex index = view->model()->index(row, c);
        const QRect cell = view->visualRect(index);
        const QRect shown = cell & inView;
        if (!shown.isEmpty() && shown.width() < cell.width()) cut.append({index, shown});
    }
    return cut;
}

// A column only partly in view shows the leading digits of its figure and the cut mark in the part in view, or the
// whole figure where that part has room for it, and shows the figure whole on hover; in either direction, as the
// grid opens and after a sideways scroll.
TEST_F(CutFigures, aCellTheViewsEdgeCutsThroughShowsTheMarkInWhatIsInViewAndTheWholeFigureOnHover) {
    const QScreen *screen = QApplication::primaryScreen();
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        // More columns than the screen is wide, each narrower figure than the one before it.
        QStringList figures;
        const int perScreen = screen->size().width() / QFontMetrics(QApplication::font()).horizontalAdvance(kFigure);
        for (int c = 0; c < 2 * perScreen + 4; ++c) figures << (c % 2 ? kFigure : QStringLiteral("1,234,567,890"));
        FigureGrid shown(figures, 2);
        QTableView *view = shown.view();
        // Scrolled by pixels, the view's start edge cuts through a column too.
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QScrollBar *bar = view->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << direction;
        int cutSeen = 0;
        for (const int at : {0, 37, 90, bar->maximum() / 2 + 53}) {
            bar->setValue(at);
            QCoreApplication::processEvents();
            for (const auto &[index, part] : cellsCutByTheEdge(view, 0)) {
                const QString figure = index.data().toString();
                const PaintedText painted(view->viewport(), part);
                const QString drawn = drawnLeftToRight(painted.runs());
                const std::string where = QStringLiteral("column %1 at %2, direction %3, drawn \"%4\"")
                                              .arg(index.column())
                                              .arg(at)
                                              .arg(int(direction))
                                              .arg(drawn)
                                              .toStdString();
                EXPECT_TRUE(insideOf(painted.runs(), part.width())) << where;
                if (!drawsAsCut(drawn, figure, where)) continue;
                EXPECT_TRUE(tipOnHover(view->viewport(), part.center()).contains(figure)) << where;
                ++cutSeen;
            }
        }
        EXPECT_GT(cutSeen, 0) << direction;
    }
}

// After each sideways move a user makes (the scroll bar's arrows, its handle dragged, the wheel, Left and Right, Tab),
// what the screen holds of a grid of figures wider than its window is what a fresh paint of it shows, in either
// direction: a cell drawn cut by the view's edge is painted again once the edge has moved, not left with a mark in
// mid-view or a figure missing its leading digits.
TEST_F(CutFigures, afterEverySidewaysMoveTheScreenHoldsWhatAFreshPaintOfTheGridShows) {
    const QScreen *screen = QApplication::primaryScreen();
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        QStringList figures;
        const int perScreen = screen->size().width() / QFontMetrics(QApplication::font()).horizontalAdvance(kFigure);
        for (int c = 0; c < 2 * perScreen + 4; ++c) figures << (c % 3 ? kFigure : QStringLiteral("1,234,567,890"));
        FigureGrid shown(figures, 6);
        QTableView *view = shown.view();
        ASSERT_GT(view->horizontalScrollBar()->maximum(), 0) << direction;
        int looks = 0;
        QStringList stale;
        vartash::ui::testing::makeSidewaysMoves(view, 7, [&](const QString &move) {
            ++looks;
            if (const std::optional<QRect> at = vartash::ui::testing::differsFromFreshPaint(view->viewport()))
                stale << QStringLiteral("%1: %2x%3 at %4,%5")
                             .arg(move)
                             .arg(at->width())
                             .arg(at->height())
                             .arg(at->x())
                             .arg(at->y());
        });
        EXPECT_GT(looks, 4 * perScreen) << direction;
        EXPECT_TRUE(stale.isEmpty()) << "direction " << direction << ", " << stale.size()
                                     << " pictures differ from a fresh paint:\n"
                                     << stale.join(u'\n').toStdString();
    }
}

// A row of amount boxes, each as wide as its figure, in a scroll area narrower than the row: what the viewport's edge
// leaves in view of a box is its whole figure, its leading digits and the cut mark, or nothing; one shown cut shows
// whole on hover; and a box the scroll brings into view is painted whole, not left with what it showed at the edge.
TEST_F(CutFigures, aBoxTheEdgeOfAScrollAreaCutsThroughShowsTheMarkInWhatIsInViewAndIsPaintedWholeOnceScrolledIn) {
    const QStringList figures = {QStringLiteral("12,345"), kFigure,
                                 QStringLiteral("-1"),     QStringLiteral("-123"),
                                 QStringLiteral("1,234"),  QStringLiteral("1405/01/15")};
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        QWidget window;
        auto *scroll = new QScrollArea(&window);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *contents = new QWidget;
        auto *row = new QHBoxLayout(contents);
        QList<AmountEdit *> boxes;
        for (int i = 0; i < 4; ++i) {
            for (const QString &figure : figures) {
                auto *box = new AmountEdit(contents);
                box->setNegativeAllowed(true);
                box->setText(figure);
                box->setFixedWidth(box->fontMetrics().horizontalAdvance(figure) + 16);
                row->addWidget(box);
                boxes << box;
            }
        }
        scroll->setWidget(contents);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.resize(contents->sizeHint().width() / 3, 80);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
        QCoreApplication::processEvents();
        QWidget *viewport = scroll->viewport();
        QScrollBar *bar = scroll->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);

        // The full-width paints each box gets, as the scroll moves it.
        struct Paints : QObject {
            QHash<QObject *, int> whole;
            bool eventFilter(QObject *watched, QEvent *event) override {
                if (event->type() == QEvent::Paint &&
                    static_cast<QPaintEvent *>(event)->rect() == static_cast<QWidget *>(watched)->rect())
                    ++whole[watched];
                return false;
            }
        } paints;
        for (AmountEdit *box : boxes) box->installEventFilter(&paints);

        int cutSeen = 0;
        QList<AmountEdit *> atEdgeBefore;
        // Scrolled by a few pixels at a time, boxes cross the edges and come wholly into view.
        for (int at = 0; at <= bar->maximum(); at += 13) {
            paints.whole.clear();
            bar->setValue(at);
            QCoreApplication::processEvents();
            const QRect inView = viewport->rect();
            for (AmountEdit *box : std::as_const(atEdgeBefore)) {
                const QRect place(box->mapTo(viewport, QPoint(0, 0)), box->size());
                if (inView.contains(place)) {
                    EXPECT_GT(paints.whole.value(box), 0)
                        << box->text().toStdString() << " scrolled into view at " << at;
                }
            }
            atEdgeBefore.clear();
            for (AmountEdit *box : std::as_const(boxes)) {
                const QRect place(box->mapTo(viewport, QPoint(0, 0)), box->size());
                const QRect part = place & inView;
                if (part.isEmpty() || part.width() == place.width()) continue;
                atEdgeBefore << box;
                const QString figure = box->text();
                const PaintedText painted(viewport, part);
                const QString drawn = drawnLeftToRight(painted.runs());
                const std::string where = QStringLiteral("%1 at %2, direction %3, drawn \"%4\"")
                                              .arg(figure)
                                              .arg(at)
                                              .arg(int(direction))
                                              .arg(drawn)
                                              .toStdString();
                EXPECT_TRUE(insideOf(painted.runs(), part.width())) << where;
                if (!drawsAsCut(drawn, figure, where)) continue;
                EXPECT_TRUE(tipOnHover(box, box->mapFrom(viewport, part.center())).contains(figure)) << where;
                EXPECT_EQ(cutFigureInBox(box), figure) << where;
                ++cutSeen;
            }
        }
        EXPECT_GT(cutSeen, 0) << direction;
        // Wholly in view, a box shows its figure as Qt does.
        for (AmountEdit *box : std::as_const(boxes)) {
            if (viewport->rect().contains(QRect(box->mapTo(viewport, QPoint(0, 0)), box->size()))) {
                EXPECT_FALSE(cutFigureInBox(box).has_value()) << box->text().toStdString();
            }
        }
    }
}

// Rows of amount boxes in a scroll area narrower than them, some figures cut by the viewport's sides and some short
// enough to show whole beside them: after every sideways move, by the arrows' steps and by odd strides both ways, and
// after a move down, the screen holds what a fresh paint of the viewport shows. Only the boxes whose cut the move
// changed are painted again, and a box is drawn from kept pictures of its frame and its laid-out figure.
TEST_F(CutFigures, afterEverySidewaysMoveTheScreenHoldsWhatAFreshPaintOfTheBoxesShows) {
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        QApplication::setLayoutDirection(direction);
        QWidget window;
        auto *scroll = new QScrollArea(&window);
        auto *contents = new QWidget;
        auto *grid = new QGridLayout(contents);
        grid->setSpacing(1);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 12; ++column) {
                auto *box = new AmountEdit(contents);
                box->setNegativeAllowed(true);
                box->setText(row == 2 ? QStringLiteral("0") : row % 2 ? kFigure : kFigure.mid(1));
                widenToFigure(box);
                grid->addWidget(box, row, column);
            }
        }
        scroll->setWidget(contents);
        (new QVBoxLayout(&window))->addWidget(scroll);
        window.resize(contents->sizeHint().width() / 3, contents->sizeHint().height() / 2);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
        vartash::ui::testing::settlePaints();
        QScrollBar *bar = scroll->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        QStringList stale;
        const auto look = [&](const QString &move) {
            if (const std::optional<QRect> at = vartash::ui::testing::differsFromFreshPaint(scroll->viewport()))
                stale << QStringLiteral("%1: %2x%3 at %4,%5")
                             .arg(move)
                             .arg(at->width())
                             .arg(at->height())
                             .arg(at->x())
                             .arg(at->y());
        };
        for (const int stride : {bar->singleStep(), 13, 7}) {
            for (const int sign : {1, -1}) {
                for (int i = 0; i < 12; ++i) {
                    bar->setValue(bar->value() + sign * stride);
                    look(QStringLiteral("stride %1, step %2").arg(sign * stride).arg(i));
                }
            }
        }
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        look(QStringLiteral("down"));
        bar->setValue(bar->value() + 11);
        look(QStringLiteral("sideways after down"));
        EXPECT_TRUE(stale.isEmpty()) << "direction " << direction << ", " << stale.size()
                                     << " pictures differ from a fresh paint:\n"
                                     << stale.join(u'\n').toStdString();
    }
}

// A figure typed into a cell of a right-to-left grid is laid out as an amount box lays it out: left to right, its sign
// before its digits, where the cell showed its figure.
TEST_F(CutFigures, aNegativeFigureTypedIntoAGridCellShowsItsSignBeforeItsDigits) {
    const struct {
        QString shown;
        QString typed;
    } cases[] = {
        {QStringLiteral("-1,234"), QStringLiteral("-456")},
        {QStringLiteral("12"), QStringLiteral("-7")},
        {QStringLiteral("-1"), QStringLiteral("-1,234,567")},
    };
    FigureGrid grid({cases[0].shown, cases[1].shown, cases[2].shown, QStringLiteral("نام")}, 1);
    QTableView *view = grid.view();
    for (int c = 0; c < int(std::size(cases)); ++c) {
        const QModelIndex cell = view->model()->index(0, c);
        view->setCurrentIndex(cell);
        view->edit(cell);
        QCoreApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << c;
        editor->selectAll();
        QTest::keyClicks(editor, cases[c].typed);
        EXPECT_EQ(editor->text(), cases[c].typed);
        // Drawn sign first, on the side of the cell where the grid draws the figure, so it does not jump as the
        // editor opens: the trailing side of a right-to-left cell.
        const PaintedText typed(editor);
        EXPECT_EQ(drawnLeftToRight(typed.runs()), cases[c].typed) << c;
        ASSERT_FALSE(typed.runs().isEmpty());
        const auto rightEdge = [](const QList<PaintedText::Run> &runs) {
            double right = 0;
            for (const PaintedText::Run &run : runs) right = std::max(right, run.right);
            return right;
        };
        EXPECT_GT(rightEdge(typed.runs()), editor->width() - 10) << c;
        const PaintedText cellShown(view->viewport(), view->visualRect(cell));
        ASSERT_FALSE(cellShown.runs().isEmpty());
        EXPECT_GT(rightEdge(cellShown.runs()), view->visualRect(cell).width() - 10) << c;
        view->closePersistentEditor(cell);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // A cell of words is typed into as the window reads.
    const QModelIndex words = view->model()->index(0, 3);
    view->setCurrentIndex(words);
    view->edit(words);
    QCoreApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(words));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->layoutDirection(), Qt::RightToLeft);
}

TEST_F(CutFigures, aBoxTooNarrowForItsFigureShowsTheMarkUntilTheUserTypesInIt) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *figure = new QLineEdit(kFigure, &window);
    auto *title = new QLineEdit(QStringLiteral("تخريب و بازسازي مدارس فرسوده"), &window);
    auto *other = new QLineEdit(&window);
    for (QLineEdit *box : {figure, title}) box->setFixedWidth(box->fontMetrics().horizontalAdvance(kFigure) / 2);
    row->addWidget(figure);
    row->addWidget(title);
    row->addWidget(other);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
    other->setFocus();

    const PaintedText painted(figure);
    const QString drawn = drawnLeftToRight(painted.runs());
    ASSERT_TRUE(drawn.endsWith(kCutMark)) << drawn.toStdString();
    EXPECT_TRUE(kFigure.startsWith(drawn.chopped(1))) << drawn.toStdString();
    EXPECT_TRUE(insideOf(painted.runs(), figure->width()));
    EXPECT_TRUE(tipOnHover(figure, figure->rect().center()).contains(kFigure));
    // A text that is no figure is left as the box shows it.
    EXPECT_FALSE(drawnLeftToRight(PaintedText(title).runs()).contains(kCutMark));
    EXPECT_TRUE(tipOnHover(title, title->rect().center()).isEmpty());

    // Reached by the keyboard, the box keeps the mark and shows the whole figure beside it; typed in, it shows the
    // text around the cursor as any box does.
    dismissToolTip();
    figure->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible() && QToolTip::text().contains(kFigure); },
                                vartash::testing::kFaultBoundMs));
    EXPECT_TRUE(drawnLeftToRight(PaintedText(figure).runs()).endsWith(kCutMark));
    QTest::keyClick(figure, Qt::Key_End);
    EXPECT_FALSE(drawnLeftToRight(PaintedText(figure).runs()).contains(kCutMark));
    // Made wide enough, it shows the figure whole.
    other->setFocus();
    figure->setFixedWidth(figure->fontMetrics().horizontalAdvance(kFigure) + 20);
    QCoreApplication::processEvents(); // the window grows to hold it
    EXPECT_EQ(drawnLeftToRight(PaintedText(figure).runs()), kFigure);
    EXPECT_FALSE(cutFigureInBox(figure).has_value());
}

TEST_F(CutFigures, aBoxWidenedToItsFigureGrowsWithItAndNarrowsBackToItsOwnMinimum) {
    QWidget window;
    auto *row = new QHBoxLayout(&window);
    auto *box = new QLineEdit(&window);
    box->setMinimumWidth(40);
    box->setMaximumWidth(1000);
    widenToFigure(box);
    row->addWidget(box);
    row->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, vartash::testing::kFaultBoundMs));
    box->setText(kFigure);
    QCoreApplication::processEvents();
    EXPECT_GE(box->minimumWidth(), box->fontMetrics().horizontalAdvance(kFigure));
    EXPECT_FALSE(cutFigureInBox(box).has_value());
    EXPECT_EQ(drawnLeftToRight(PaintedText(box).runs()), kFigure);
    box->setText(QStringLiteral("12"));
    EXPECT_EQ(box->minimumWidth(), 40);
}

} // namespace
