// What the user sees of a text and of a window: a box the user is not in shows the beginning of a long title, a grid
// column never cuts its widest figure, and a window opens inside the screen with its title bar.
#include "ui/data_grid.h"
#include "ui/line_start.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vartash::ui;

namespace {

const QString kLongTitle = QStringLiteral("تخريب و بازسازي مدارس فرسوده در شهرستانهاي استان و احداث فضاهاي آموزشي");

TEST(LineStart, aBoxTheUserIsNotInShowsTheBeginningOfItsTextAndTheFocusedBoxKeepsItsCursor) {
    installLineStartGuard(*qApp);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *readOnly = new QLineEdit(&window);
    readOnly->setReadOnly(true);
    auto *other = new QLineEdit(&window);
    auto *typed = new QLineEdit(&window);
    for (QLineEdit *edit : {readOnly, other, typed}) {
        edit->setFixedWidth(120);
        layout->addWidget(edit);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typed->setFocus();
    // Set by the program, as a record is loaded: the cursor lands after the last letter.
    for (QLineEdit *edit : {readOnly, other, typed}) edit->setText(kLongTitle);
    window.grab(); // painted as the screen would
    EXPECT_EQ(readOnly->cursorPosition(), 0);
    EXPECT_EQ(other->cursorPosition(), 0);
    EXPECT_EQ(typed->cursorPosition(), kLongTitle.size()); // where the user types stays theirs

    // Left, the box shows its beginning too.
    other->setFocus();
    window.grab();
    EXPECT_EQ(typed->cursorPosition(), 0);
}

TEST(ColumnFit, aColumnNarrowerThanItsWidestFigureWidensAndAWideOneStays) {
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("mablag"), QStringLiteral("onvan")});
    const QString figure = QStringLiteral("1,800,000,000");
    model.appendRow({new QStandardItem(QStringLiteral("12")), new QStandardItem(QStringLiteral("a"))});
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns({{.field = QStringLiteral("mablag"), .title = QStringLiteral("مبلغ"), .width = 30},
                     {.field = QStringLiteral("onvan"), .title = QStringLiteral("عنوان"), .width = 300}});
    grid.resize(700, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // The figure comes with rows loaded after the grid is on screen.
    model.appendRow({new QStandardItem(figure), new QStandardItem(QStringLiteral("b"))});
    QCoreApplication::processEvents();
    QTableView *view = grid.view();
    EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance(figure));
    EXPECT_EQ(view->columnWidth(1), 300);
}

TEST(WindowRegistry, aWindowOpensInsideTheScreenAndComesBackInsideIt) {
    WindowRegistry registry;
    registry.registerWindow(QStringLiteral("TFormTall"), [](WindowRegistry &) {
        auto *window = new QWidget;
        window->resize(400, 5000); // a fixed size taller than any screen
        return window;
    });
    QWidget *window = registry.window(QStringLiteral("TFormTall"));
    const QRect area = window->screen()->availableGeometry();
    registry.open(QStringLiteral("TFormTall"));
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    EXPECT_GE(window->geometry().top(), area.top());
    window->hide();

    window->move(area.left() - 100, area.top() - 300); // dragged partly off the screen
    registry.open(QStringLiteral("TFormTall"));
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    window->hide();
}

} // namespace
