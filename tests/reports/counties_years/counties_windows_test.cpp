// The three windows driven as a user would: choices, refusals, the year switch, the criteria and what is printed.
#include "counties_fixture.h"
#include "reports/counties_years/chapter_representative_window.h"
#include "reports/counties_years/county_absorption_window.h"
#include "reports/county_texts.h"
#include "reports/counties_years/payment_detail_window.h"
#include "ui/kit_texts.h"
#include "ui/pick_list_dialog.h"
#include "ui/report_window_texts.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

// Gives the windows two databases: db, whose stored year is 1393, and a second one for 1388. The
// windows get at them through the callbacks in `years`, which also log the years asked for. The
// helpers press buttons and fill boxes by object name, and the print helpers look at the latest
// print.
class CountiesWindows : public CountiesDatabase {
protected:
    void SetUp() override {
        CountiesDatabase::SetUp();
        // The connection name is built from the fixture's own, so the two connections do not
        // collide in Qt's global list.
        earlierName = name + QStringLiteral("_88");
        earlier = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), earlierName);
        // An in-memory SQLite database belongs to its connection and vanishes when that is closed,
        // so nothing carries over to the next test.
        earlier.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(earlier.open());
        for (const char *table : {"masolin", "atbar_ablagi", "zir_form_sabt_hazina", "list_proje", "shahr"}) {
            QSqlQuery query(earlier);
            ASSERT_TRUE(
                query.exec(db::createTableSql(*db::findTable(QString::fromLatin1(table)), db::Dialect::Sqlite)));
        }
        QSqlQuery query(earlier);
        query.exec("INSERT INTO masolin (sal) VALUES ('1388')");
        // The county شهر كهن exists only in this database, so its name in a print proves which
        // year was read.
        query.exec("INSERT INTO atbar_ablagi (barname, proje, shahrstan, cod_manb, jam_atabr) "
                   "VALUES ('1', 'old', 'شهر كهن', '7', 88)");
        db.exec("UPDATE masolin SET sal = '1393'");
        years.years = [] { return QStringList{"93", "92", "88"}; };
        // Only "88" leads to the earlier database; any other year, "92" included, gets the current
        // one. Each request is logged, so a test can tell when and how often a window asks.
        years.database = [this](const QString &year) {
            askedYears << year;
            return year == QStringLiteral("88") ? earlier : db;
        };
    }
    void TearDown() override {
        // The order matters: Qt expects no QSqlDatabase object to hold the connection when it is
        // removed, so the member is closed and then replaced by an empty handle first.
        earlier.close();
        earlier = QSqlDatabase();
        QSqlDatabase::removeDatabase(earlierName);
        CountiesDatabase::TearDown();
    }
    // The name must belong to an existing button, since the search result is used without a check.
    // The word `template` is needed because W is a template parameter.
    template <class W> static void click(W &window, const char *name) {
        window.template findChild<QAbstractButton *>(QString::fromLatin1(name))->click();
    }
    // setText replaces the whole content of the box, so passing an empty string clears it.
    template <class W> static void type(W &window, const char *name, const QString &text) {
        auto *edit = window.template findChild<QLineEdit *>(QString::fromLatin1(name));
        edit->setText(text);
    }
    // Presses the button that starts the report and waits until the window is idle again. When a
    // message is expected, answerMessage has to be called beforehand, because the message box
    // opens during the run.
    template <class W> bool accept(W &window) {
        click(window, "BitBtn3");
        return waitIdle(window);
    }
    // Looks at the most recent print, so at least one report must have been printed before this is
    // called.
    QString printedParameter(const QString &key) const { return printed.back().data.parameter(key).toString(); }
    QString printedOrganisation(const QString &column) const {
        return printed.back().data.dataset(QStringLiteral("masolin"))->value(0, column).toString();
    }

    QString earlierName;
    QSqlDatabase earlier;
    CountyYearDatabases years;
    QStringList askedYears;
};

} // namespace

// The dates run from 93/01/15, so the payment of 5 on 93/01/10 falls outside and only the 50 of
// 93/10/10 is counted. The county criterion drops p2, which lies in the other county.
TEST_F(CountiesWindows, CountyWithCreditBasisPrintsTheSingleCountyMemberAndTheDates) {
    addProjectRow("1", "p1", "شهر الف", "7", 100);
    addProjectRow("1", "p2", "شهر ب", "7", 100);
    addProjectLine("p1", "7", 18, 5, {{"tarikh", "93/01/10"}});
    addProjectLine("p1", "7", 18, 50, {{"tarikh", "93/10/10"}});
    CountyAbsorptionWindow window(context, years);
    window.show();
    click(window, "RadioButton2");
    click(window, "CheckBox3");
    type(window, "Edit2", "شهر الف");
    click(window, "CheckBox1");
    type(window, "Edit7", "93/01/15");
    type(window, "Edit8", "93/12/29");
    ASSERT_TRUE(accept(window));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(window.lastMember(), 4);
    EXPECT_EQ(printedColumn("proje"), QStringList{"p1"});
    EXPECT_EQ(printedColumn("t_p"), QStringList{"50"});
    EXPECT_EQ(printedParameter("title"), county_texts::kTitleInCounty + "شهر الف");
    // Dates are typed with a two-digit year and printed with the century added.
    EXPECT_EQ(printedOrganisation("t"), QStringLiteral("1393/01/15"));
    EXPECT_TRUE(printed.back().reportTemplate.preview.offers("export"));

    // Without the county: the by-counties member over every row.
    click(window, "CheckBox3");
    // The second click has unticked the county box. Its text is still there, but without the tick
    // it no longer narrows anything, so both projects are printed.
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(window.lastMember(), 3);
    EXPECT_EQ(printedColumn("proje"), (QStringList{"p1", "p2"}));
}

TEST_F(CountiesWindows, RefusalsAndChaptersWithoutTemplate) {
    addProjectRow("1", "p1", "شهر", "7", 100);
    addProjectLine("p1", "7", 18, 5, {{"riz_fasl", "40100"}});
    CountyAbsorptionWindow window(context, years);
    window.show();
    // With the dates ticked, an end date alone is refused. The plain click is used instead of
    // accept because no run should start: the window must be idle straight after the message.
    click(window, "CheckBox1");
    type(window, "Edit8", "93/12/29");
    answerMessage();
    click(window, "BitBtn3");
    EXPECT_EQ(messages, QStringList{ui::texts::kReportDatePrompt});
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Idle);
    EXPECT_TRUE(printed.empty());

    // The date box stays ticked, but with both dates empty the run goes ahead without a range.
    type(window, "Edit8", "");
    click(window, "CheckBox4");
    window.findChild<QComboBox *>("ComboBox1")->setCurrentText("40100");
    ASSERT_TRUE(accept(window));
    EXPECT_TRUE(printed.empty());
    // Chapter 40100 has no template, so nothing is printed, yet the figures have already been
    // worked out and written to the credit rows.
    EXPECT_EQ(amount("SELECT t_p FROM atbar_ablagi"), 5);
}

TEST_F(CountiesWindows, AReversedRangeRunsNothingAndARangeAcrossTheCenturyPrintsBothYearsWithTheirCentury) {
    addProjectRow("1", "p1", "شهر", "7", 100);
    addProjectLine("p1", "7", 18, 5, {{"tarikh", "95/06/10"}});
    addProjectLine("p1", "7", 18, 50, {{"tarikh", "05/02/10"}});
    CountyAbsorptionWindow window(context, years);
    window.show();
    click(window, "CheckBox1");
    // The years are compared with their century: 05 stands for 1405 and 95 for 1395, so this range
    // runs backwards. Comparing the typed text would get it wrong, as "05" sorts before "95".
    type(window, "Edit7", "05/01/01");
    type(window, "Edit8", "95/12/29");
    answerMessage();
    click(window, "BitBtn3");
    EXPECT_EQ(messages, QStringList{ui::texts::kReversedDateRange});
    EXPECT_EQ(window.state(), ui::ReportWindow::State::Idle);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(amount("SELECT t_p FROM atbar_ablagi"), 0); // nothing computed, nothing written

    type(window, "Edit7", "95/01/01");
    type(window, "Edit8", "05/12/29");
    ASSERT_TRUE(accept(window));
    ASSERT_EQ(printed.size(), 1u);
    // Still the one message from the refused attempt: the range from 1395 to 1405 is accepted
    // without a word.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(printedOrganisation("t"), QStringLiteral("1395/01/01"));
    EXPECT_EQ(printedOrganisation("t2"), QStringLiteral("1405/12/29"));
}

TEST_F(CountiesWindows, TheYearBoxChoosesTheDatabaseAndItsYearIsPrinted) {
    addProjectRow("1", "p1", "شهر الف", "7", 100);
    CountyAbsorptionWindow window(context, years);
    window.show();
    // Choosing this report swaps the panels, and the year box is reached on the second one. It
    // starts on 93, the first year in the list.
    click(window, "RadioButton5");
    EXPECT_FALSE(window.findChild<QWidget *>("Panel1")->isVisible());
    EXPECT_TRUE(window.findChild<QWidget *>("Panel2")->isVisible());
    auto *year = window.findChild<QComboBox *>("ComboBox2");
    EXPECT_EQ(year->currentText(), QStringLiteral("93"));
    year->setCurrentText("88");
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(window.lastMember(), 44);
    EXPECT_EQ(printedColumn("shahrstan"), QStringList{"شهر كهن"});
    // The printed year comes from the organisation record of the chosen database, not from the
    // text in the box. The choice of 92 below shows this: it leads to the current database and so
    // prints 1393.
    EXPECT_EQ(printedOrganisation("sal"), QStringLiteral("1388"));
    year->setCurrentText("92");
    click(window, "RadioButton7");
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(window.lastMember(), 43);
    EXPECT_EQ(printedColumn("shahrstan"), QStringList{"شهر الف"});
    EXPECT_EQ(printedOrganisation("sal"), QStringLiteral("1393"));
    // One request for each run. The 93 shown at the start is not in the list, so the database is
    // fetched when the report is run and not when the box is filled.
    EXPECT_EQ(askedYears, (QStringList{"88", "92"}));
}

TEST_F(CountiesWindows, AnUnreachableYearShowsTheDriversMessageAndWritesNothing) {
    addProjectRow("1", "p1", "شهر", "7", 100, 0, 0, {{"t_p", 77}});
    // A default-constructed QSqlDatabase is not valid and cannot be opened, which stands for a
    // year that cannot be reached.
    years.database = [](const QString &) {
        QSqlDatabase none;
        return none;
    };
    CountyAbsorptionWindow window(context, years);
    window.show();
    click(window, "RadioButton5");
    answerMessage();
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(printed.empty());
    // The row was given 77 beforehand, so any recalculation or reset of the paid figures would
    // show. The run must stop before it touches them.
    EXPECT_EQ(amount("SELECT t_p FROM atbar_ablagi"), 77);
}

TEST_F(CountiesWindows, ChapterRepresentativeCriteriaSubtitleAndTheBrowsersWayIn) {
    insert("Fosol", {{"Cod", "10200"}, {"Fasl", "فصل"}});
    addProjectRow("1", "p1", "شهر", "7", 0, 0, 0, {{"atbar2", 100}});
    addProjectRow("2", "p2", "شهر", "8", 0, 0, 0, {{"atbar2", 1000}});
    addProjectLine("p1", "7", 18, 10, {{"riz_fasl", "10200"}});
    ChapterRepresentativeWindow window(context);
    window.show();
    click(window, "CheckBox4");
    click(window, "CheckBox2"); // ticked and left empty: narrows nothing
    type(window, "Edit11", "7");
    ASSERT_TRUE(accept(window));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("atbar"), QStringList{"100"});
    // The code was typed by hand and brought no source title with it, so the subtitle ends after
    // its prefix.
    EXPECT_EQ(printedOrganisation("t"), county_texts::kSubSource);
    EXPECT_EQ(amount("SELECT jam_pardakht FROM Fosol"), 10);

    window.hide();
    // Opening the window for a project has to drop the earlier criteria. If the typed source 7
    // survived, it would shut out the row of p2, which belongs to source 8, and the credit would
    // not be 1000.
    window.showForProject("p2", "پروژه دو");
    EXPECT_TRUE(window.findChild<QCheckBox *>("CheckBox3")->isChecked());
    EXPECT_FALSE(window.findChild<QCheckBox *>("CheckBox2")->isChecked());
    EXPECT_TRUE(window.findChild<QLineEdit *>("Edit11")->text().isEmpty());
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(printedColumn("atbar"), QStringList{"1000"});
    EXPECT_EQ(printedOrganisation("t"), county_texts::kSubProject + "p2");
}

TEST_F(CountiesWindows, PaymentDetailPrintsTheCriteriaAndAnUnknownProjectEmptiesTheStrip) {
    // These stored values are markers. They must not reach the print, which takes both columns
    // from the status callback or leaves them empty.
    db.exec("UPDATE masolin SET atbar = '999', shahrstan = 'ديروز'");
    addProjectLine("p1", "7", 11, 100, {{"riz_fasl", "10200"}});
    addProjectLine("p1", "7", 175, 1000, {{"riz_fasl", "10200"}});
    addProjectLine("p1", "8", 11, 10000, {{"riz_fasl", "10200"}});
    addProjectLine("p2", "7", 11, 100000, {{"riz_fasl", "10200"}});
    QStringList statusAsked;
    // The callback stands in for the project status lookup and logs its arguments, so the test can
    // see that it is asked once, for the project and source in the boxes.
    PaymentDetailWindow window(context, [&statusAsked](const QString &project, const QString &source) {
        statusAsked << project + "/" + source;
        return ProjectStatus{{"atbar", "5,000"}, {"shahrstan", "شهر"}};
    });
    window.setProjectAndSource("p1", "7");
    window.show();
    ASSERT_TRUE(accept(window));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("mablag"), (QStringList{"100", "1000"}));
    // The line of code 175 is printed but does not count towards the net paid, so the total is 100
    // and not 1100.
    EXPECT_EQ(printedOrganisation("t"), QStringLiteral("100"));
    EXPECT_EQ(printedOrganisation("atbar"), QStringLiteral("5,000"));
    EXPECT_EQ(statusAsked, QStringList{"p1/7"});

    type(window, "Edit2", "nothing");
    click(window, "CheckBox2"); // the source off
    answerMessage();
    // The unknown project does not stop the report. After the message its box is emptied and the
    // run goes on without a project.
    ASSERT_TRUE(accept(window));
    EXPECT_EQ(messages, QStringList{county_texts::kNoSuchProject});
    EXPECT_TRUE(window.findChild<QLineEdit *>("Edit2")->text().isEmpty());
    // With neither project nor source, the three lines of code 11 are summed: 100 + 10,000 +
    // 100,000 = 110,100. The 1000 of code 175 is again left out.
    EXPECT_EQ(printedOrganisation("t"), QStringLiteral("110100"));
    EXPECT_EQ(printedOrganisation("atbar"), QString());
    EXPECT_EQ(printedOrganisation("shahrstan"), QString());
}

// A source code typed into any of the three windows is read as its number ("07", "۷" are source 7); a code that is
// no whole number is refused before anything is read or written.
TEST_F(CountiesWindows, ATypedSourceCodeIsReadAsItsNumberInEachWindow) {
    insert("Fosol", {{"Cod", "10200"}, {"Fasl", "فصل"}});
    // One project under two sources, so the source code alone decides which row and line are
    // chosen.
    addProjectRow("1", "p1", "شهر", "7", 100, 0, 0, {{"atbar2", 100}});
    addProjectRow("1", "p1", "شهر", "8", 1000, 0, 0, {{"atbar2", 1000}});
    addProjectLine("p1", "7", 11, 10, {{"riz_fasl", "10200"}});
    addProjectLine("p1", "8", 11, 20, {{"riz_fasl", "10200"}});
    CountyAbsorptionWindow county(context, years);
    ChapterRepresentativeWindow chapters(context);
    QStringList statusAsked;
    PaymentDetailWindow detail(context, [&statusAsked](const QString &project, const QString &source) {
        statusAsked << project + "/" + source;
        return ProjectStatus{};
    });
    county.show();
    click(county, "CheckBox2");
    chapters.show();
    click(chapters, "CheckBox4");
    detail.show();
    // The accepted forms are a plain digit, a leading zero, a Persian digit after a space and
    // Arabic digits. The last two are refused, one for its letter and the other for its decimal
    // point.
    for (const QString typed : {"7", "07", " ۷", "٠٧", "7a", "7.0"}) {
        const bool refused = !readTypedCode(typed);
        // The value 55 is set again on each pass. It must survive a refusal, and on an accepted
        // code it must give way to the 10 paid from source 7.
        db.exec("UPDATE Fosol SET jam_pardakht = 55");
        printed.clear();
        messages.clear();
        statusAsked.clear();

        type(county, "Edit10", typed);
        if (refused) answerMessage();
        // The windows run in a fixed order, county, chapter and payment detail, and the indices 0,
        // 1 and 2 into the prints below rely on it.
        ASSERT_TRUE(accept(county));
        type(chapters, "Edit11", typed);
        if (refused) answerMessage();
        ASSERT_TRUE(accept(chapters));
        detail.setProjectAndSource("p1", typed);
        if (refused) answerMessage();
        ASSERT_TRUE(accept(detail));

        if (refused) {
            EXPECT_TRUE(printed.empty()) << typed.toStdString();
            // One identical message from each of the three windows.
            EXPECT_EQ(messages, QStringList(3, QStringLiteral("جنين منبع اعتباري وجود ندارد"))) << typed.toStdString();
            EXPECT_EQ(amount("SELECT jam_pardakht FROM Fosol"), 55);
            EXPECT_TRUE(statusAsked.isEmpty());
            continue;
        }
        ASSERT_EQ(printed.size(), 3u) << typed.toStdString();
        // Reads a column from a chosen print instead of the latest, since each pass produces
        // three.
        const auto column = [this](size_t print, const QString &name) {
            QStringList out;
            const report::ReportDataset *rows = printed.at(print).data.dataset(QStringLiteral("rows"));
            for (int i = 0; i < rows->rowCount(); ++i) out << rows->value(i, name).toString();
            return out;
        };
        EXPECT_EQ(column(0, "cod_manb"), QStringList{"7"}) << typed.toStdString();
        EXPECT_EQ(column(1, "atbar"), QStringList{"100"}) << typed.toStdString();
        EXPECT_EQ(amount("SELECT jam_pardakht FROM Fosol"), 10) << typed.toStdString();
        EXPECT_EQ(column(2, "mablag"), QStringList{"10"}) << typed.toStdString();
        // The status lookup receives the number that was read, not the text as typed, so "07" also
        // arrives as 7.
        EXPECT_EQ(statusAsked, QStringList{"p1/7"}) << typed.toStdString();
    }
}

TEST_F(CountiesWindows, TheCountyPickListWritesTheCountyIntoItsBox) {
    insert("shahr", {{"Cod", 1}, {"Shahr", "شهر الف"}});
    ui::PickListDefinition list;
    list.name = QStringLiteral("TForm11");
    list.table = QStringLiteral("shahr");
    list.codeColumn = QStringLiteral("Cod");
    list.titleColumn = QStringLiteral("Shahr");
    list.columns = {{QStringLiteral("Shahr"), QStringLiteral("Shahr")}};
    // The mode tells the dialog what to do with the chosen row: write its title, the Shahr column,
    // into Edit2 of the calling window.
    const ui::PickMode mode{QStringLiteral("TForm11.Button10"),
                            QStringLiteral("TForm71"),
                            {ui::pick::always({ui::pick::toControl(QStringLiteral("Edit2"), ui::pick::title())})}};
    // Declared before the window, so it is destroyed after it: locals go in reverse order, and the
    // registry outlives the window that uses it.
    ui::WindowRegistry registry;
    registry.registerWindow(list.name, [this, list, mode](ui::WindowRegistry &) -> QWidget * {
        return new ui::PickListDialog(list, {mode}, [this](db::DatabaseRole) { return db; });
    });
    context.registry = &registry;
    CountyAbsorptionWindow window(context, years);
    window.show();
    click(window, "CheckBox3");
    // The key press is arranged before the click, because the click opens a modal dialog and does
    // not return until that is closed. Return accepts the only row in the list.
    ui::testing::whenModalShown([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Return); });
    click(window, "BitBtn2");
    EXPECT_EQ(window.findChild<QLineEdit *>("Edit2")->text(), QStringLiteral("شهر الف"));
}
