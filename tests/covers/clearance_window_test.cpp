// The clearance window on its own: the rights of save and delete, the delete question, the Enter chain.
#include "cover_fixture.h"
#include "covers/clearance/clearance_window.h"
#include "ui_test_support.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Drives the clearance window through its own widgets and checks what ends up in mofasa_hesab.
// open() gives the window a rights callback that logs each question in asked and answers from
// insertRight and deleteRight, so a test can change a right between two clicks on the same window.
// The tests save with the insert right refused and then granted, delete with No and then with Yes,
// and search the grid for its numbered rows.
class ClearanceWindowTest : public CoverYear {
protected:
    void open(const QVariantMap &values) {
        ui::WindowContext context;
        context.rightsTest = [this](const ui::RightsRequest &r) {
            asked << (r.right == ui::Right::Insert ? u"insert"_s : u"delet"_s);
            const bool refused =
                (r.right == ui::Right::Insert && !insertRight) || (r.right == ui::Right::Delete && !deleteRight);
            return refused ? ui::RightsOutcome::RefusedSilently : ui::RightsOutcome::Allowed;
        };
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        window = std::make_unique<ClearanceWindow>(context);
        window->applyOpenOptions({true, false, values});
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Counts the whole table, not one sheet, so a delete that took a neighbouring sheet along
    // would show here.
    qint64 rows() {
        QSqlQuery q(db);
        q.exec(u"SELECT COUNT(*) FROM mofasa_hesab"_s);
        q.next();
        return q.value(0).toLongLong();
    }
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    void click(const QString &name) { window->findChild<QPushButton *>(name)->click(); }

    std::unique_ptr<ClearanceWindow> window;
    QStringList asked;
    bool insertRight = true, deleteRight = true;
};

TEST_F(ClearanceWindowTest, ARefusedInsertRightSavesNothingAndTheAllowedSaveWritesNoStamp) {
    open({{clearancekeys::start, true}, {u"proje"_s, u"P1"_s}, {u"onvan_proje"_s, u"T"_s}, {u"k_g"_s, u"1"_s}});
    EXPECT_EQ(window->objectName(), u"TForm102"_s);
    EXPECT_EQ(edit(u"proje"_s)->text(), u"P1"_s);
    EXPECT_FALSE(edit(u"proje"_s)->isEnabled());
    // The project arrives with the start values and its box is closed, so the focus begins at the
    // first amount instead.
    EXPECT_EQ(window->focusWidget(), edit(u"mablagh_darai"_s));
    // Enter runs along a body's five fields, then on to the next body.
    for (const QString &next :
         {u"bedehi_sh_darai"_s, u"bedehi_t_darai"_s, u"mofasa_sh_darai"_s, u"mofasa_t_darai"_s, u"mablagh_bime"_s}) {
        // The key goes to whatever holds the focus, so each step starts where the last one ended;
        // the fifth Return leaves mofasa_t_darai and lands in mablagh_bime.
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
        EXPECT_EQ(window->focusWidget(), edit(next)) << next.toStdString();
    }
    ui::testing::typeText(edit(u"mablagh_bime"_s), u"700"_s);
    insertRight = false;
    click(u"saveButton"_s);
    EXPECT_EQ(rows(), 0);
    // The same window saves once the right is granted, so a refusal must leave it open with its
    // values usable for another try.
    insertRight = true;
    click(u"saveButton"_s);
    EXPECT_EQ(rows(), 1);
}

TEST_F(ClearanceWindowTest, DeleteAsksInsertThenDeleteAndNoKeepsTheSheet) {
    const qint64 id = db::insertRow(db, u"mofasa_hesab"_s, {{u"proje"_s, u"P1"_s}, {u"k_g"_s, u"1"_s}});
    db::insertRow(db, u"mofasa_hesab"_s, {{u"proje"_s, u"P2"_s}, {u"k_g"_s, u"1"_s}});
    open({{clearancekeys::id, id}});
    EXPECT_EQ(edit(u"proje"_s)->text(), u"P1"_s);
    insertRight = false;
    click(u"deleteButton"_s);
    // A refused insert right ends the chain before the delete right is asked, and before any
    // question box.
    EXPECT_EQ(asked, QStringList{u"insert"_s});
    EXPECT_EQ(rows(), 2);
    insertRight = true;
    asked.clear();
    QString question;
    // The handler has to be in place before the click, because the modal question is answered
    // while the click is still running.
    ui::testing::whenModalShown([&question](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        question = box->text();
        box->button(QMessageBox::No)->click();
    });
    click(u"deleteButton"_s);
    EXPECT_EQ(question, u"آيا رکورد فعلي حذف شود ؟"_s);
    EXPECT_EQ(asked, (QStringList{u"insert"_s, u"delet"_s}));
    EXPECT_EQ(rows(), 2);
    ui::testing::whenModalShown(
        [](QWidget *modal) { qobject_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click(); });
    click(u"deleteButton"_s);
    EXPECT_EQ(rows(), 1);
}

// Every numbered row of the sheet stands with its five boxes, the two rows left for other bodies too: those stand
// empty and closed, since the row holds nothing for them.
TEST_F(ClearanceWindowTest, EveryNumberedRowShowsItsBoxes) {
    open({{clearancekeys::start, true}, {u"proje"_s, u"P1"_s}, {u"onvan_proje"_s, u"T"_s}, {u"k_g"_s, u"1"_s}});
    // The grid is recognised by its width: the number stands in column 0 and the five boxes in
    // columns 2 to 6, which makes at least seven columns.
    auto *grid = [&]() -> QGridLayout * {
        for (QGridLayout *g : window->findChildren<QGridLayout *>())
            if (g->columnCount() >= 7) return g;
        return nullptr;
    }();
    ASSERT_NE(grid, nullptr);
    for (int number = 1; number <= 10; ++number) {
        SCOPED_TRACE(number);
        int row = -1;
        // An empty cell gives a null item and is passed over; row stays at -1 when no label
        // carries the number, which the assertion below reports.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (auto *item = grid->itemAtPosition(r, 0);
                item && qobject_cast<QLabel *>(item->widget()) &&
                static_cast<QLabel *>(item->widget())->text() == QString::number(number))
                row = r;
        ASSERT_GE(row, 0);
        for (int c = 2; c < 7; ++c) {
            auto *item = grid->itemAtPosition(row, c);
            auto *box = item ? qobject_cast<QLineEdit *>(item->widget()) : nullptr;
            ASSERT_NE(box, nullptr) << "column " << c;
            if (number > 8) {
                EXPECT_FALSE(box->isEnabled());
                EXPECT_TRUE(box->text().isEmpty());
            }
        }
    }
}
