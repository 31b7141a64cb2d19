// Statement 15/2: the figures of each sheet, their storing, the window and the template.
#include "common/typed_date.h"
#include "cover_fixture.h"
#include "covers/payment_statement/contract_payment_statement.h"
#include "covers/payment_statement/contract_payment_statement_window.h"
#include "db/transaction.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui_test_support.h"
#include "write_lock_holder.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

class StatementTest : public CoverYear {
protected:
    qint64 sheet(const QString &contract, const QString &remittance, const QString &date) {
        return db::insertRow(db, u"rokesh_peymani"_s,
                             {{u"garardad"_s, contract},
                              {u"k_g"_s, u"1"_s},
                              {u"havale"_s, remittance},
                              {u"tarikh"_s, date},
                              {u"5malyat"_s, qint64(90)}});
    }
    void expense(const QString &contract, const QString &remittance, double code, qint64 amount,
                 const QString &contractCode = u"1"_s) {
        ASSERT_GT(db::insertRow(db, u"zir_form_sabt_hazina"_s,
                                {{u"gharardad"_s, contract},
                                 {u"havala"_s, remittance},
                                 {u"k_g"_s, contractCode},
                                 {u"cod"_s, code},
                                 {u"mablag"_s, amount}}),
                  0);
    }
    // The window run over the year by a user who may write, refused: what it told, nothing previewed.
    QString refusalOfTheWindow() {
        CoverContext context;
        context.databaseOverride = ui::ownDatabases([this] { return db; });
        context.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::Allowed; };
        ContractPaymentStatementWindow window(context);
        bool previewed = false;
        window.previewReport = [&previewed](const report::ReportTemplate &, const report::ReportData &, QWidget *) {
            previewed = true;
        };
        window.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"05/01/01"_s);
        window.findChild<QLineEdit *>(u"Edit2"_s)->setText(u"05/12/29"_s);
        QString told;
        ui::testing::whenModalShown([&told](QWidget *modal) {
            told = qobject_cast<QMessageBox *>(modal)->text();
            modal->close();
        });
        window.findChild<QPushButton *>(u"acceptButton"_s)->click();
        EXPECT_FALSE(previewed);
        return told;
    }
    QString stored(qint64 id) {
        QSqlQuery q(db);
        q.prepare(u"SELECT mablagh_khales, arzesh, arzesh_avarez FROM rokesh_peymani WHERE ID = ?"_s);
        q.addBindValue(id);
        q.exec();
        q.next();
        return u"%1/%2/%3"_s.arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    }
};

TEST(StatementShares, TheFifthOfTheBaseGivesVatAndLevyToTheNearestRial) {
    const struct {
        qint64 base, vat, levy;
    } cases[] = {{14, 7, 5}, {4, 0, 0}, {5, 4, 2}, {10, 7, 5}, {1000, 720, 480}, {-14, -7, -5}};
    for (const auto &c : cases) {
        EXPECT_EQ(ContractPaymentStatement::vatOf(c.base), c.vat) << c.base;
        EXPECT_EQ(ContractPaymentStatement::levyOf(c.base), c.levy) << c.base;
    }
}

TEST_F(StatementTest, EachSheetCountsItsContractsLinesOfItsRemittanceAndTheWindowStoresAndPrints) {
    const qint64 a = sheet(u"G-1"_s, u"H-1"_s, u"05/02/10"_s);
    const qint64 b = sheet(u"G-2"_s, u"H-1"_s, u"05/02/20"_s);
    const qint64 outside = sheet(u"G-1"_s, u"H-2"_s, u"05/03/01"_s);
    expense(u"G-1"_s, u"H-1"_s, 1, 1000);
    expense(u"G-1"_s, u"H-1"_s, 180, 500, u"2"_s); // another contract code of the same contract counts
    expense(u"G-1"_s, u"H-1"_s, 180.5, 7000);      // not a whole code
    expense(u"G-1"_s, u"H-1"_s, 167, 10);
    expense(u"G-1"_s, u"H-1"_s, 179, 4);
    expense(u"G-1"_s, u"H-1"_s, 167.1, 5000);
    expense(u"G-3"_s, u"H-1"_s, 1, 80000); // another contract's line of the same remittance
    expense(u"G-2"_s, u"H-1"_s, 168, 4);
    expense(u"G-1"_s, u"H-2"_s, 1, 3);

    CoverContext c;
    c.databaseOverride = ui::ownDatabases([this] { return db; });
    c.rightsTest = [](const ui::RightsRequest &r) {
        EXPECT_EQ(r.variant, ui::RightsVariant::Silent);
        return ui::RightsOutcome::Allowed;
    };
    ContractPaymentStatementWindow window(c);
    EXPECT_EQ(window.objectName(), u"TForm140"_s);
    QList<report::ReportData> printed;
    window.previewReport = [&printed](const report::ReportTemplate &, const report::ReportData &d, QWidget *) {
        printed << d;
    };
    window.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"05/02/01"_s);
    window.findChild<QLineEdit *>(u"Edit2"_s)->setText(u"05/02/31"_s);
    window.findChild<QPushButton *>(u"acceptButton"_s)->click();
    EXPECT_EQ(stored(a), u"1500/7/5"_s);
    EXPECT_EQ(stored(b), u"0/0/0"_s);
    EXPECT_EQ(stored(outside), u"//"_s);
    ASSERT_EQ(printed.size(), 1);
    const report::ReportDataset *rows = printed[0].dataset(u"rows"_s);
    ASSERT_EQ(rows->rowCount(), 2);
    EXPECT_EQ(rows->value(0, u"jam"_s).toLongLong(), 1512);

    // The dates are read by the date rule: the same range in Persian or Arabic-Indic digits or with a four-digit
    // year stores and prints the same; a date the rule refuses keeps its text, writes nothing and prints nothing.
    const struct {
        QString from, to, message;
    } cases[] = {
        {u"۰۵/۰۲/۰۱"_s, u"۰۵/۰۲/۳۱"_s, {}},
        {u"٠٥/٠٢/٠١"_s, u"1405/02/31"_s, {}},
        {u"050201"_s, u"1405/02/31"_s, {}},
        // A refusal names the box by its label and quotes what was typed.
        {u"05/02/01"_s, u"05/13/40"_s,
         u"«تا»: «05/13/40» پذيرفته نشد؛ "_s + readTypedDate(u"05/13/40").check.message.trimmed()},
        {u"۰۵/۱۳/۴۰"_s, u"05/02/31"_s,
         u"«از تاريخ»: «۰۵/۱۳/۴۰» پذيرفته نشد؛ "_s + readTypedDate(u"05/13/40").check.message.trimmed()},
        {u"1505/02/01"_s, u"05/02/31"_s,
         u"«از تاريخ»: «1505/02/01» پذيرفته نشد؛ "_s + readTypedDate(u"1505/02/01").check.message.trimmed()},
    };
    for (const auto &c : cases) {
        db::updateWhere(db, u"rokesh_peymani"_s, {{u"mablagh_khales"_s, QVariant()}},
                        db::Condition::equals(u"ID"_s, a));
        const qsizetype before = printed.size();
        window.findChild<QLineEdit *>(u"Edit1"_s)->setText(c.from);
        window.findChild<QLineEdit *>(u"Edit2"_s)->setText(c.to);
        QString message;
        if (!c.message.isEmpty())
            ui::testing::whenModalShown([&message](QWidget *modal) {
                message = qobject_cast<QMessageBox *>(modal)->text();
                modal->close();
            });
        window.findChild<QPushButton *>(u"acceptButton"_s)->click();
        EXPECT_EQ(message, c.message) << c.from.toStdString() << " " << c.to.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_EQ(stored(a), u"1500/7/5"_s) << c.from.toStdString();
            EXPECT_EQ(printed.size(), before + 1);
            EXPECT_EQ(window.findChild<QLineEdit *>(u"Edit1"_s)->text(), u"05/02/01"_s);
        } else {
            EXPECT_EQ(stored(a), u"/7/5"_s) << c.from.toStdString();
            EXPECT_EQ(printed.size(), before);
            EXPECT_TRUE(window.findChild<QLineEdit *>(u"Edit1"_s)->text() == c.from ||
                        window.findChild<QLineEdit *>(u"Edit2"_s)->text() == c.to);
        }
    }
}

TEST_F(StatementTest, WithoutTheInsertRightTheStatementPrintsFromMemoryAndStoresNothing) {
    const qint64 a = sheet(u"G-1"_s, u"H-1"_s, u"05/02/10"_s);
    expense(u"G-1"_s, u"H-1"_s, 2, 900);
    CoverContext c;
    c.databaseOverride = ui::ownDatabases([this] { return db; });
    c.rightsTest = [](const ui::RightsRequest &) { return ui::RightsOutcome::RefusedSilently; };
    ContractPaymentStatementWindow window(c);
    QStringList printed;
    window.previewReport = [&printed](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
        const report::ReportDocument doc = report::layoutReport(t, d);
        for (const report::ReportPage &page : doc.pages)
            for (const report::PageElement &e : page.elements) printed << e.text;
    };
    window.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"05/01/01"_s);
    window.findChild<QLineEdit *>(u"Edit2"_s)->setText(u"05/12/29"_s);
    window.accept();
    EXPECT_EQ(stored(a), u"//"_s);
    for (const QString &text :
         {u"900"_s, u"شماره گزارش : 15/2"_s, u"جمع كل به حروف :"_s, u"امضاء و مهر"_s, u"صورت پرداخت قراردادها"_s})
        EXPECT_TRUE(printed.contains(text)) << text.toStdString();
}

// A store whose transaction cannot begin (one already open on the connection) writes no row and says so.
TEST_F(StatementTest, StoreWritesNothingWithoutItsTransaction) {
    const qint64 a = sheet(u"G-1"_s, u"H-1"_s, u"05/02/10"_s);
    StatementSheet s;
    s.id = a;
    s.net = 1500;
    s.vat = 7;
    s.levy = 5;
    ASSERT_TRUE(db.transaction()); // SQLite cannot begin a second one on this connection
    EXPECT_FALSE(ContractPaymentStatement::store(db, {s}).isEmpty());
    EXPECT_EQ(stored(a), u"//"_s); // not even inside the transaction someone else opened
    db.rollback();
}

// Another workstation holding the file's write lock past every retry: the store says so in the program's words.
TEST_F(StatementTest, StoreBehindAnotherWorkstationsWriteLockSaysTheDatabaseIsBusyAndWritesNothing) {
    const qint64 a = sheet(u"G-1"_s, u"H-1"_s, u"05/02/10"_s);
    StatementSheet s;
    s.id = a;
    s.net = 1500;
    const db::WriteRetryPolicy policy = db::writeRetryPolicy();
    const auto restore = qScopeGuard([&] { db::setWriteRetryPolicy(policy); });
    db::setWriteRetryPolicy({2, 10});
    ASSERT_TRUE(QSqlQuery(db).exec(u"PRAGMA busy_timeout = 20"_s));
    {
        vartash::testing::WriteLockHolder other(db.databaseName(), std::chrono::seconds(10));
        ASSERT_TRUE(other.held());
        EXPECT_EQ(ContractPaymentStatement::store(db, {s}), db::databaseBusyText());
    }
    EXPECT_EQ(stored(a), u"//"_s);
}

// Figures near the top of the range: the fifth of a base of 9,000,000,000,000,000,000 times 36 passes 64 bits before
// it is divided (it once wrapped), and the share it gives is past its column's 18 digits; a net past them likewise.
// The run is refused with the figure and the cover named, and no cover's columns change.
TEST_F(StatementTest, FiguresPastTheirColumnsAreRefusedByNameAndNothingIsStored) {
    EXPECT_EQ(ContractPaymentStatement::vatOf(9'000'000'000'000'000'000), WideAmount(6'480'000'000'000'000'000));
    EXPECT_EQ(ContractPaymentStatement::levyOf(-9'000'000'000'000'000'000), -WideAmount(4'320'000'000'000'000'000));
    const struct {
        double code;
        QString figure;
    } cases[] = {{167, u"ارزش افزوده"_s}, {1, u"مبلغ خالص پرداختي"_s}};
    for (const auto &c : cases) {
        QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        QSqlQuery(db).exec(u"DELETE FROM rokesh_peymani"_s);
        const qint64 small = sheet(u"G-1"_s, u"H-1"_s, u"05/02/10"_s);
        const qint64 large = sheet(u"G-2"_s, u"H-2"_s, u"05/02/11"_s);
        expense(u"G-1"_s, u"H-1"_s, 1, 1000);
        for (int i = 0; i < 2; ++i) expense(u"G-2"_s, u"H-2"_s, c.code, 4'500'000'000'000'000'000);
        const StatementResult r = ContractPaymentStatement::compute(db, QSqlDatabase(), u"05/01/01"_s, u"05/12/29"_s);
        EXPECT_TRUE(r.sheets.isEmpty());
        EXPECT_TRUE(r.error.contains(c.figure)) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(u"H-2"_s)) << r.error.toStdString();

        // The window says so and stores nothing, not even the sheet whose figures fit.
        const QString told = refusalOfTheWindow();
        EXPECT_EQ(told, r.error);
        EXPECT_EQ(stored(small), u"//"_s);
        EXPECT_EQ(stored(large), u"//"_s);
    }
}

// The page footer's sums past 64 bits, as one page of every sheet shows them, refuse the run under «جمع كل» before any
// cover is stored: ten nets that each fit their column, or two taxes withheld.
TEST_F(StatementTest, FooterSumsPast64BitsAreRefusedAndNothingIsStored) {
    const struct {
        const char *name;
        int sheets;
        qint64 net, tax;
        QString figure;
    } cases[] = {
        {"the nets", 10, 950'000'000'000'000'000, 90, u"مبلغ خالص پرداختي (\u20669,500,000,000,000,000,000\u2069)"_s},
        {"the taxes withheld", 2, 1000, 5'000'000'000'000'000'000,
         u"ماليات پرداختي (\u206610,000,000,000,000,000,000\u2069)"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSqlQuery(db).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        QSqlQuery(db).exec(u"DELETE FROM rokesh_peymani"_s);
        QList<qint64> ids;
        for (int i = 0; i < c.sheets; ++i) {
            const QString contract = u"G-%1"_s.arg(i), remittance = u"H-%1"_s.arg(i);
            ids << sheet(contract, remittance, u"05/02/10"_s);
            QSqlQuery(db).exec(
                u"UPDATE rokesh_peymani SET \"5malyat\" = %1 WHERE ID = %2"_s.arg(c.tax).arg(ids.last()));
            expense(contract, remittance, 1, c.net);
        }
        const QString told = refusalOfTheWindow();
        EXPECT_TRUE(told.contains(c.figure)) << told.toStdString();
        EXPECT_TRUE(told.contains(u"در «جمع كل»"_s)) << told.toStdString();
        EXPECT_TRUE(told.contains(u"چيزي ثبت نشد"_s)) << told.toStdString();
        for (const qint64 id : ids) EXPECT_EQ(stored(id), u"//"_s);
    }
}
