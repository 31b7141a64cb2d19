// What the user sees of a text and of a window: a box the user is not in shows the beginning of a long title, a grid
// column never cuts its widest figure, and a window opens inside the screen with its title bar, whatever size its own
// code gives it, and with its command buttons in as many rows as the screen's width asks.
#include "ui/button_rows.h"
#include "ui/data_grid.h"
#include "ui/line_start.h"
#include "ui/window_registry.h"
#include "waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, vartash::testing::kFaultBoundMs));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid, vartash::testing::kFaultBoundMs));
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

// A window sized by its own code each time it is shown, larger than the screen: it stays inside, title bar included.
class SizedOnShowing : public QWidget {
protected:
    void showEvent(QShowEvent *event) override {
        QWidget::showEvent(event);
        resize(screen()->availableGeometry().size() + QSize(60, 120));
    }
};

TEST(WindowRegistry, aWindowThatSizesItselfAsItIsShownStaysInsideTheScreen) {
    WindowRegistry registry;
    registry.registerWindow(QStringLiteral("TFormSized"), [](WindowRegistry &) { return new SizedOnShowing; });
    QWidget *window = registry.window(QStringLiteral("TFormSized"));
    for (int showing = 0; showing < 2; ++showing) {
        registry.open(QStringLiteral("TFormSized"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, vartash::testing::kFaultBoundMs));
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
            << window->frameGeometry().x() << "," << window->frameGeometry().y() << " "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        window->hide();
    }
}

TEST(ButtonRows, aBarWiderThanTheScreenWrapsIntoRowsAndANarrowOneStaysOneRow) {
    const QString caption = QStringLiteral("آناليز سنواتي طرح");
    for (const int count : {3, 14}) {
        WindowRegistry registry;
        registry.registerWindow(QStringLiteral("TFormBar"), [count, caption](WindowRegistry &) {
            auto *window = new QWidget;
            auto *layout = new QVBoxLayout(window);
            auto *bar = new ButtonRows(window);
            for (int i = 0; i < count; ++i) bar->addButton(new QPushButton(caption));
            layout->addWidget(bar);
            return window;
        });
        QWidget *window = registry.window(QStringLiteral("TFormBar"));
        registry.open(QStringLiteral("TFormBar"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, vartash::testing::kFaultBoundMs));
        const auto *bar = window->findChild<ButtonRows *>();
        const QRect area = window->screen()->availableGeometry();
        const int oneRow = count * bar->findChild<QPushButton *>()->sizeHint().width();
        if (oneRow < area.width() / 2) {
            EXPECT_EQ(bar->rowCount(), 1) << count;
        } else {
            ASSERT_GT(oneRow, area.width()); // the case needs a bar wider than the screen
            EXPECT_GT(bar->rowCount(), 1);
        }
        EXPECT_TRUE(area.contains(window->frameGeometry())) << count;
        for (const QPushButton *button : window->findChildren<QPushButton *>())
            EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size()))) << count;
        window->hide();
    }
}

} // namespace
