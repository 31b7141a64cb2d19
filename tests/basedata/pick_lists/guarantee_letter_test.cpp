// The guarantee-letter list's own new letters: the confirmation code, the next code and number, stored only when
// the user leaves the new row.
#include "pick_list_fixture.h"

#include "db/record_cursor.h"
#include "ui/data_grid.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

using namespace picklist_testing;

namespace {

class GuaranteeLetters : public PickListFixture {
protected:
    void SetUp() override {
        PickListFixture::SetUp();
        // Codes 1 to 10; the numbers are not in step with them.
        for (int code = 1; code <= 10; ++code)
            insert("zemanat_name", {{"ID", code == 10 ? 20 : code}, {"Cod", QString::number(code)}, {"zamanat", "z"}});
    }

    // Clicks "ویرایش" and answers its prompt with `code`.
    static void addLetter(ui::PickListDialog &list, const QString &code) {
        ui::testing::whenModalShown([code](QWidget *modal) {
            auto *prompt = qobject_cast<QInputDialog *>(modal);
            ASSERT_TRUE(prompt);
            EXPECT_EQ(prompt->findChild<QLineEdit *>()->echoMode(), QLineEdit::Password);
            prompt->setTextValue(code);
            prompt->accept();
        });
        list.findChild<QPushButton *>("BitBtn3")->click();
    }

    static QTableView *editGrid(ui::PickListDialog &list) { return list.findChild<QTableView *>("DBGrid1"); }

    // Types the title of the edit grid's current row, as the grid's editor would.
    static void typeTitle(ui::PickListDialog &list, const QString &title) {
        QTableView *grid = editGrid(list);
        grid->model()->setData(grid->currentIndex(), title);
    }

    QStringList letters() {
        QSqlQuery q(database);
        q.exec("SELECT ID, Cod, zamanat FROM zemanat_name WHERE CAST(Cod AS INTEGER) > 10 ORDER BY ID");
        QStringList rows;
        while (q.next()) rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return rows;
    }
};

TEST_F(GuaranteeLetters, WrongCodeHidesTheEditGridWithoutAMessage) {
    ask({.list = "TForm81"}, [](ui::PickListDialog &d) {
        EXPECT_FALSE(editGrid(d)->isVisibleTo(&d));
        addLetter(d, "0000");
        EXPECT_FALSE(editGrid(d)->isVisibleTo(&d));
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        EXPECT_EQ(d.cursor()->state(), db::RecordCursor::State::Browse);
        cancel(d);
    });
    EXPECT_TRUE(letters().isEmpty());
}

TEST_F(GuaranteeLetters, NewLetterTakesTheLargestCodeAndNumberPlusOneAndIsStoredWhenLeft) {
    ask({.list = "TForm81"}, [](ui::PickListDialog &d) {
        addLetter(d, "1234");
        ASSERT_TRUE(editGrid(d)->isVisibleTo(&d));
        EXPECT_EQ(d.cursor()->text("Cod"), "11"); // not "10" again, as the text order would give
        typeTitle(d, QString::fromUtf8("ضمانت جديد"));
        // Leaving the row stores it.
        editGrid(d)->setCurrentIndex(editGrid(d)->model()->index(0, editGrid(d)->currentIndex().column()));
        cancel(d);
    });
    EXPECT_EQ(letters(), QStringList{QString::fromUtf8("21|11|ضمانت جديد")});

    // A new letter whose row was never left is gone after the list closes, and the edit grid is hidden again.
    ask({.list = "TForm81"}, [](ui::PickListDialog &d) {
        addLetter(d, "1234");
        EXPECT_EQ(d.cursor()->text("Cod"), "12");
        typeTitle(d, QString::fromUtf8("رها شده"));
        cancel(d);
    });
    ask({.list = "TForm81"}, [](ui::PickListDialog &d) {
        EXPECT_FALSE(editGrid(d)->isVisibleTo(&d));
        EXPECT_EQ(d.cursor()->rowCount(), 11);
        cancel(d);
    });
    EXPECT_EQ(letters(), QStringList{QString::fromUtf8("21|11|ضمانت جديد")});
}

} // namespace
