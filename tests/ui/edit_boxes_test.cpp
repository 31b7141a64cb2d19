// Amount, date and code boxes as typed, and the grid's titles, formats and row count.
#include "ui/amount_edit.h"
#include "ui/code_box.h"
#include "ui/data_grid.h"
#include "ui/date_edit.h"
#include "ui_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace vartash::ui;
using vartash::ui::testing::typeText;
using vartash::ui::testing::whenModalShown;

struct TypedAmount {
    const char *typed;
    bool negativeAllowed;
    const char *shown;
    qint64 amount;
};

void PrintTo(const TypedAmount &c, std::ostream *os) {
    *os << "typed '" << c.typed << "'" << (c.negativeAllowed ? " signed" : "");
}

class AmountTyping : public ::testing::TestWithParam<TypedAmount> {};

TEST_P(AmountTyping, separatorsAppearAsTyped) {
    const TypedAmount c = GetParam();
    AmountEdit edit;
    edit.setNegativeAllowed(c.negativeAllowed);
    typeText(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(edit.amount(), c.amount);
}

INSTANTIATE_TEST_SUITE_P(Cases, AmountTyping,
                         ::testing::Values(TypedAmount{"1234567", false, "1,234,567", 1234567},
                                           TypedAmount{"999", false, "999", 999},
                                           TypedAmount{"1000", false, "1,000", 1000},
                                           TypedAmount{"۱۲۳۴۵", false, "12,345", 12345}, // Persian keyboard digits
                                           TypedAmount{"٤٥٦٧", false, "4,567", 4567},    // Arabic-Indic digits
                                           TypedAmount{"12a3", false, "12a3", 0}, // refused as typed, never read as 123
                                           // zeros typed first stay; the rule reads the text as it stands
                                           TypedAmount{"0012", false, "0012", 12}, TypedAmount{"0", false, "0", 0},
                                           TypedAmount{"", false, "", 0}, TypedAmount{"-5000", false, "-5,000", 0},
                                           TypedAmount{"-5000", true, "-5,000", -5000},
                                           // the nineteenth digit is kept and refused, never cut away
                                           TypedAmount{"1234567890123456789", false, "123,456,789,012,345,6789", 0}));

TEST(AmountEdit, typingInTheMiddleKeepsTheCursorBehindTheTypedDigit) {
    AmountEdit edit;
    typeText(&edit, QStringLiteral("1234"));
    ASSERT_EQ(edit.text(), QStringLiteral("1,234"));
    edit.setCursorPosition(2); // between "1," and "234"
    typeText(&edit, QStringLiteral("9"));
    EXPECT_EQ(edit.text(), QStringLiteral("19,234"));
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("1,234"));
}

TEST(AmountEdit, setAmountShowsSeparatorsAndSignalsTheValue) {
    AmountEdit edit;
    qint64 signalled = -1;
    QObject::connect(&edit, &AmountEdit::amountChanged, [&](qint64 v) { signalled = v; });
    edit.setAmount(-2500000);
    EXPECT_EQ(edit.text(), QStringLiteral("-2,500,000"));
    EXPECT_EQ(signalled, -2500000);
}

// Typed key by key, a code box holds the code's Latin digits; blanks before it go at once, blanks after it when Enter
// is pressed, while a blank inside stays (the next key may follow it), so the code stays as typed for correcting.
TEST(CodeBox, typedKeyByKeyHoldsLatinDigitsWithoutBlanksAroundOnceEntered) {
    const QList<std::pair<QString, QString>> cases = {{QStringLiteral(" ۱۰۰۲ "), QStringLiteral("1002")},
                                                      {QStringLiteral("٤٥-۶ ۷"), QStringLiteral("45-6 7")},
                                                      {QStringLiteral("' or 1=1 --"), QStringLiteral("' or 1=1 --")}};
    for (const auto &[typed, held] : cases) {
        QLineEdit box;
        readCodeDigits(&box);
        typeText(&box, typed);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.text().toStdString(), held.toStdString()) << typed.toStdString();
    }
}

TEST(PersianDateEdit, digitsAloneAreReadAsTheStoredForm) {
    PersianDateEdit edit;
    typeText(&edit, QStringLiteral("960512"));
    EXPECT_EQ(edit.date(), QStringLiteral("96/05/12"));
    edit.clear();
    EXPECT_TRUE(edit.isEmptyDate());
    EXPECT_EQ(edit.date(), QString());
}

TEST(PersianDateEdit, aFailedCheckShowsItsMessageAndKeepsTheTypedText) {
    QWidget window;
    auto *edit = new PersianDateEdit(&window);
    window.show();
    QString confirmed;
    QObject::connect(edit, &PersianDateEdit::dateConfirmed, [&](const QString &d) { confirmed = d; });

    QString message;
    whenModalShown([&](QWidget *modal) {
        message = static_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    typeText(edit, QStringLiteral("961301"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(message.contains(QStringLiteral("13"))) << message.toStdString();
    EXPECT_EQ(edit->text(), QStringLiteral("961301"));
    EXPECT_TRUE(confirmed.isEmpty());
    // Checked again (as a save does), the same first reason is given over the same text.
    const QString first = message;
    message.clear();
    whenModalShown([&](QWidget *modal) {
        message = static_cast<QMessageBox *>(modal)->text();
        modal->close();
    });
    EXPECT_FALSE(edit->check());
    EXPECT_EQ(message, first);
    EXPECT_EQ(edit->text(), QStringLiteral("961301"));

    edit->clear();

    typeText(edit, QStringLiteral("050923"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(confirmed, QStringLiteral("05/09/23"));

    edit->clear();
    EXPECT_TRUE(edit->check()); // an empty box passes where a date may be left empty
}

// What is pasted or typed stays whole in the box: blanks around a date are dropped, any other text past it is
// refused naming the box and showing the text as it came, and nothing is cut to another date.
TEST(PersianDateEdit, aPastedOrTypedTextIsReadWholeAndTextPastTheDateIsRefused) {
    const QString kTitle = QStringLiteral("تاريخ");
    const struct {
        QString text;
        bool paste;
        QString shown;   // after the check; the text itself when refused
        QString message; // empty: accepted
    } cases[] = {
        {QStringLiteral(" 1401/02/03 "), true, QStringLiteral("01/02/03"), {}},
        {QStringLiteral(" 1401/02/03 "), false, QStringLiteral("01/02/03"), {}},
        {QStringLiteral("1402/05/1099 abc"), true, QStringLiteral("1402/05/1099 abc"),
         QStringLiteral("«تاريخ»: «1402/05/1099 abc» پذيرفته نشد؛ پس از روز 1099 متن ديگري آمده است: abc")},
        {QStringLiteral("1402/05/10 abc"), false, QStringLiteral("1402/05/10 abc"),
         QStringLiteral("«تاريخ»: «1402/05/10 abc» پذيرفته نشد؛ پس از روز 10 متن ديگري آمده است: abc")},
        {QStringLiteral("02/5/1"), false, QStringLiteral("02/5/1"),
         QStringLiteral("«تاريخ»: «02/5/1» پذيرفته نشد؛ ماه 5 را دو رقمي بنويسيد: 05")},
    };
    QWidget window;
    auto *edit = new PersianDateEdit(&window);
    edit->setFieldTitle(kTitle);
    window.show();
    vartash::ui::testing::ModalCatcher catcher;
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + (c.paste ? QStringLiteral(" pasted") : QStringLiteral(" typed"))).toStdString());
        edit->clear();
        edit->setFocus();
        if (c.paste) {
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keySequence(edit, QKeySequence::Paste);
        } else {
            typeText(edit, c.text);
        }
        ASSERT_EQ(edit->text(), c.text);
        catcher.seen.clear();
        EXPECT_EQ(edit->check(), c.message.isEmpty());
        EXPECT_EQ(catcher.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(edit->date(), c.message.isEmpty() ? c.shown : c.text.trimmed());
    }
    // A box that must hold a date says by its name that none is there.
    edit->setText(QStringLiteral("  "));
    catcher.seen.clear();
    EXPECT_FALSE(edit->check(false));
    EXPECT_EQ(catcher.texts(), QStringList{QStringLiteral("«تاريخ» وارد نشده است")});
}

class DataGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid_test"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Manb (ID INTEGER PRIMARY KEY, cod NVARCHAR(50), "
                                          "onvan NVARCHAR(50), atbar DECIMAL(18,0))")));
        // 1,300 rows: more than a query model reads at once.
        ASSERT_TRUE(
            q.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                                  "INSERT INTO Manb (cod, onvan, atbar) SELECT i, 'منبع ' || i, i * 1000 FROM n")));
    }
    void TearDown() override {
        model.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("grid_test"));
    }
    QSqlDatabase db;
    std::unique_ptr<QSqlQueryModel> model;
};

TEST_F(DataGridTest, columnsShowTheirTitlesFormatsAndOrder) {
    model = std::make_unique<QSqlQueryModel>();
    model->setQuery(QStringLiteral("SELECT ID, cod, onvan, atbar FROM Manb ORDER BY ID"), db);
    DataGrid grid;
    grid.setModel(model.get());
    grid.setColumns({{QStringLiteral("onvan"), QStringLiteral("عنوان")},
                     {QStringLiteral("atbar"), QStringLiteral("اعتبار"), QStringLiteral("#,")},
                     {QStringLiteral("cod"), QStringLiteral("كد")}});
    QTableView *view = grid.view();
    QHeaderView *header = view->horizontalHeader();
    EXPECT_TRUE(view->isColumnHidden(0)); // ID is not listed
    EXPECT_EQ(header->logicalIndex(0), 2);
    EXPECT_EQ(header->logicalIndex(1), 3);
    EXPECT_EQ(header->logicalIndex(2), 1);
    EXPECT_EQ(view->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("اعتبار"));
    EXPECT_EQ(view->model()->index(1233, 3).data().toString(), QString()); // not fetched yet
    grid.countRows();
    EXPECT_EQ(view->model()->index(1233, 3).data().toString(), QStringLiteral("1,234,000"));
    EXPECT_EQ(view->model()->index(1233, 2).data().toString(), QStringLiteral("منبع 1234"));
}

TEST_F(DataGridTest, rowCountLineCountsEveryRowWithSeparators) {
    model = std::make_unique<QSqlQueryModel>();
    DataGrid grid;
    auto *caption = grid.findChild<QLabel *>(QStringLiteral("rowCountCaption"));
    auto *value = grid.findChild<QLabel *>(QStringLiteral("rowCountValue"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("تعداد ركوردها :"));
    EXPECT_EQ(value->text(), QStringLiteral("0"));
    model->setQuery(QStringLiteral("SELECT * FROM Manb"), db);
    grid.setModel(model.get());
    EXPECT_EQ(grid.countRows(), 1300);
    EXPECT_EQ(value->text(), QStringLiteral("1,300"));

    model->setQuery(QStringLiteral("SELECT * FROM Manb WHERE ID > 1298"), db);
    EXPECT_EQ(value->text(), QStringLiteral("2"));
    model->setQuery(QStringLiteral("SELECT * FROM Manb WHERE ID < 0"), db);
    EXPECT_EQ(value->text(), QStringLiteral("0"));
}
