// The credit-source representative: figures against the reference, percentages, the printed groups, the dates.
#include "reports/absorption/source_representative_rules.h"
#include "reports/absorption/source_representative_window.h"
#include "reports_fixture.h"
#include "../absorption/year_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::testing;

namespace {

class SourceRepresentative : public ReportsDatabase {
protected:
    // Drives the window: optional dates, a group, accept; returns when the preview has been shown.
    void runWindow(const QString &radio, const QString &from = {}, const QString &to = {}, bool tick = false) {
        // The window lives for one call, so no choice or date carries over to the next. What
        // remains for the caller to check is the database and the fixture's printed list.
        SourceRepresentativeWindow window(context);
        window.show();
        if (tick) window.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
        // Dates are set with setText because the boxes are disabled while the date box is unticked
        // and would not take typed keys. This allows a case with dates present but not in force.
        window.findChild<QLineEdit *>(QStringLiteral("Edit7"))->setText(from);
        window.findChild<QLineEdit *>(QStringLiteral("Edit8"))->setText(to);
        window.findChild<QRadioButton *>(radio)->click();
        window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
        // A failure here returns from the helper and not from the test, so callers still check the
        // number of prints themselves.
        ASSERT_TRUE(waitIdle(window));
    }
};

} // namespace

// Source 11 is spread over two plans to show that figures add up per source: credit 2000 + 1000 =
// 3000, allocation 400 + 600 = 1000, received 300 + 700 = 1000.
TEST_F(SourceRepresentative, HandWrittenLinesGiveTheCategoriesTotalAndPercentage) {
    addSource(11, QStringLiteral("منبع يازده"));
    addSource(12, QStringLiteral("بي تخصيص"));
    addPlanRow(QStringLiteral("100"), QStringLiteral("11"), 2000, 400, 300);
    addPlanRow(QStringLiteral("200"), QStringLiteral("11"), 1000, 600, 700);
    // Code 19 is subtracted from code 18 and code 176 counts as negative: 1000 - 400 = 600 goes to
    // t_p, -100 to h_g, and the total paid is 500.
    addLine(QStringLiteral("100"), QStringLiteral("11"), 18, 1000);
    addLine(QStringLiteral("200"), QStringLiteral("11"), 19, 400);
    addLine(QStringLiteral("200"), QStringLiteral("11"), 176, 100);
    addLine(QStringLiteral("200"), QStringLiteral("11"), 40, 5000);  // never counted here
    addLine(QStringLiteral("200"), QStringLiteral("11 "), 18, 7000); // another source by its trailing blank
    // Allocation 0 would make the percentage a division by zero, so this source pins down the
    // empty result while its payment of 80 is still totalled.
    addPlanRow(QStringLiteral("300"), QStringLiteral("12"), 50, 0, 0);
    addLine(QStringLiteral("300"), QStringLiteral("12"), 5, 80);

    runWindow(QStringLiteral("RadioButton3"));
    EXPECT_EQ(amount("SELECT t_p FROM Manb WHERE Cod = 11"), 600);
    EXPECT_EQ(amount("SELECT p_p FROM Manb WHERE Cod = 11"), 0);
    EXPECT_EQ(amount("SELECT a_h FROM Manb WHERE Cod = 11"), 0);
    EXPECT_EQ(amount("SELECT h_g FROM Manb WHERE Cod = 11"), -100);
    EXPECT_EQ(amount("SELECT jam_pardakht FROM Manb WHERE Cod = 11"), 500);
    EXPECT_EQ(amount("SELECT atbar FROM Manb WHERE Cod = 11"), 3000);
    EXPECT_EQ(amount("SELECT takhsis FROM Manb WHERE Cod = 11"), 1000);
    EXPECT_EQ(amount("SELECT daryafti FROM Manb WHERE Cod = 11"), 1000);
    // 500 paid of an allocation of 1000. A whole percentage is stored without decimals.
    EXPECT_EQ(value("SELECT darsad FROM Manb WHERE Cod = 11").toString(), QStringLiteral("50"));
    // Allocation 0 with payments: the percentage is empty, stored and printed.
    EXPECT_EQ(amount("SELECT jam_pardakht FROM Manb WHERE Cod = 12"), 80);
    EXPECT_TRUE(value("SELECT darsad FROM Manb WHERE Cod = 12").toString().isEmpty());

    ASSERT_EQ(printed.size(), 1u);
    const report::ReportDocument document = report::layoutReport(printed[0].reportTemplate, printed[0].data);
    const QString dump = document.dump();
    EXPECT_TRUE(dump.contains(QStringLiteral("50"))) << dump.toStdString();
    EXPECT_EQ(printedColumn(QStringLiteral("Cod")), (QStringList{QStringLiteral("11"), QStringLiteral("12")}));
    const report::ReportDataset *rows = printed[0].data.dataset(QStringLiteral("rows"));
    // Row 1 is source 12, as the printed codes checked above show.
    EXPECT_TRUE(rows->value(1, QStringLiteral("darsad")).toString().isEmpty());
}

// The percentage of allocation paid is stored at the precision it prints with, halves away from zero as every shown
// figure rounds, and a percentage below 1 prints its leading zero.
TEST_F(SourceRepresentative, PercentagesAreStoredExactlyAndPrintTheirLeadingZero) {
    // The stored text uses a point as decimal mark and the printed one a slash, so the two forms
    // are listed separately.
    struct Case {
        qint64 code, allocation, paid;
        QString stored, printed;
    };
    // 2 of 3 is 66.666... and gives 66.67; 3 of 20000 is 0.015 and goes up to 0.02; 1 of 800 is
    // 0.125 and goes up to 0.13. In the case of code 24 the amount paid times 100 no longer fits
    // in 64 bits, so the percentage cannot be worked out in a plain qint64, and the result still
    // rounds to 100.
    const QList<Case> cases = {{21, 3, 2, "66.67", "66/67"},
                               {22, 10000, 38, "0.38", "0/38"},
                               {23, 20000, 3, "0.02", "0/02"}, // 0.015
                               {24, 999999999999999999, 999999999999999998, "100", "100"},
                               {25, 800, 1, "0.13", "0/13"}}; // 0.125, where the even hundredth gave 0.12
    // All cases share one plan and one run. They are kept apart by their source code alone.
    for (const Case &c : cases) {
        const QString source = QString::number(c.code);
        addSource(c.code, QStringLiteral("منبع ") + source);
        addPlanRow(QStringLiteral("1"), source, 999999999999999999, c.allocation);
        addLine(QStringLiteral("1"), source, 18, c.paid);
    }
    runWindow(QStringLiteral("RadioButton3"));
    ASSERT_EQ(printed.size(), 1u);
    const report::ReportDataset *rows = printed[0].data.dataset(QStringLiteral("rows"));
    const report::ReportDocument document = report::layoutReport(printed[0].reportTemplate, printed[0].data);
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    // Row i belongs to case i because the print is in ascending code order and the cases are
    // listed with rising codes, 21 to 25. A new case has to keep that order.
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(value(QStringLiteral("SELECT darsad FROM Manb WHERE Cod = %1").arg(c.code)).toString(), c.stored);
        EXPECT_EQ(rows->value(i, QStringLiteral("darsad")).toString(), c.stored);
        EXPECT_TRUE(texts.contains(c.printed)) << c.printed.toStdString();
    }
}

// The radio button chooses which sources are printed, not which are computed. RadioButton3 prints
// the sources that have a plan row here, so 40601067 is missing from it although RadioButton2
// lists it.
TEST_F(SourceRepresentative, GroupsFilterOnlyThePrint) {
    addSource(520000, QStringLiteral("ابلاغي يك"));
    addSource(40601067, QStringLiteral("ابلاغي دو"));
    addSource(90200200, QStringLiteral("ساير"));
    addSource(1, QStringLiteral("استاني"));
    addSource(5, QStringLiteral("بي اعتبار"));
    // Plan rows and sources are added out of code order, so the expected lists also prove the
    // sorting. It is numeric: 520000 comes before 40601067, which a comparison as text would
    // reverse.
    addPlanRow(QStringLiteral("1"), QStringLiteral("90200200"), 10);
    addPlanRow(QStringLiteral("1"), QStringLiteral("1"), 10);
    addPlanRow(QStringLiteral("1"), QStringLiteral("520000"), 10);
    // Source 5 has a payment but no plan row. It appears in none of the expected prints, which
    // makes it the witness that unprinted sources are computed too.
    addLine(QStringLiteral("1"), QStringLiteral("5"), 18, 9);

    const QList<QPair<QString, QStringList>> cases = {{"RadioButton3", {"1", "520000", "90200200"}},
                                                      {"RadioButton1", {"1"}},
                                                      {"RadioButton2", {"520000", "40601067"}},
                                                      {"RadioButton4", {"90200200"}}};
    for (const auto &c : cases) {
        // The fixture collects every preview, so the list is emptied to let printedColumn and the
        // size check see this case alone.
        printed.clear();
        runWindow(c.first);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printedColumn(QStringLiteral("Cod")), c.second) << c.first.toStdString();
        // Every source is computed whatever is printed.
        EXPECT_EQ(amount("SELECT jam_pardakht FROM Manb WHERE Cod = 5"), 9);
    }
}

// The dates have two separate uses: they are printed whether or not the box is ticked, but they
// limit the lines only when it is.
TEST_F(SourceRepresentative, DatesArePrintedWithTheirCenturyAndFilterOnlyWhenTicked) {
    addSource(11, QStringLiteral("منبع"));
    addPlanRow(QStringLiteral("1"), QStringLiteral("11"), 10, 10);
    // The amounts 100, 20 and 3 have no digit place in common, so a total tells which lines were
    // counted: 123 is all of them, 120 the first two, 23 the last two.
    addLine(QStringLiteral("1"), QStringLiteral("11"), 18, 100, QStringLiteral("96/01/01"));
    addLine(QStringLiteral("1"), QStringLiteral("11"), 18, 20, QStringLiteral("96/01/31"));
    addLine(QStringLiteral("1"), QStringLiteral("11"), 18, 3, QStringLiteral("96/02/01"));

    struct Case {
        bool tick;
        QString from, to, t, t2;
        qint64 paid;
    };
    // The line of 96/01/31 is counted both as upper bound (120) and as lower bound (23), so both
    // ends are inclusive. Year 96 prints as 1396 and year 05 as 1405, and an empty date stays
    // empty instead of gaining a century.
    const QList<Case> cases = {{false, "96/01/01", "96/01/31", "1396/01/01", "1396/01/31", 123},
                               {true, "96/01/01", "96/01/31", "1396/01/01", "1396/01/31", 120},
                               {true, "96/01/31", "96/02/01", "1396/01/31", "1396/02/01", 23},
                               {false, "05/01/01", "", "1405/01/01", "", 123}};
    for (const Case &c : cases) {
        printed.clear();
        runWindow(QStringLiteral("RadioButton3"), c.from, c.to, c.tick);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(amount("SELECT jam_pardakht FROM Manb WHERE Cod = 11"), c.paid) << c.from.toStdString();
        // The printed organisation row mixes two origins: t and t2 come from this run, while
        // nam_dasgah2 is still the value stored by SetUp.
        const report::ReportDataset *organisation = printed[0].data.dataset(QStringLiteral("masolin"));
        EXPECT_EQ(organisation->value(0, QStringLiteral("t")).toString(), c.t);
        EXPECT_EQ(organisation->value(0, QStringLiteral("t2")).toString(), c.t2);
        EXPECT_EQ(organisation->value(0, QStringLiteral("nam_dasgah2")).toString(), QStringLiteral("دفتر بودجه"));
    }
    // The print parameters are never written into the shared organisation record.
    EXPECT_EQ(value("SELECT t FROM masolin").toString(), QStringLiteral("stale"));
}

// Compares the rules with the slow line-by-line reference on generated data. The seed is fixed, so
// a mismatch comes back on the next run and can be studied.
TEST_F(SourceRepresentative, SeededLinesMatchTheReferenceWithAndWithoutDates) {
    const QStringList sources = {"11", "12", "13", "520000"};
    for (const QString &s : sources) addSource(s.toLongLong(), QStringLiteral("منبع ") + s);
    addPlanRow(QStringLiteral("1"), QStringLiteral("11"), 1000, 500);
    // The sources "11 " and "99" have lines but no row in Manb. Their payments must not end up
    // under any listed source, least of all "11 " under "11".
    seedLines(*this, {"1", "2", "3"}, sources + QStringList{"11 ", "99"}, 1500, 7);
    for (const ui::ReportDates &dates : {ui::ReportDates{}, ui::ReportDates{true, "05/03/01", "05/08/15"}}) {
        QString error;
        // The rules are called directly, without a window, so that the figures can be compared
        // category by category and not just by their stored total.
        const auto result = SourceRepresentativeRules::run(db, dates, {}, &error);
        ASSERT_TRUE(result) << error.toStdString();
        for (const SourceFigures &source : *result) {
            const QString code = source.code;
            const PaidAmounts expected = referencePaid(
                db,
                [code](const QSqlQuery &q) {
                    // Codes are compared as numbers because some have a fraction, such as 48.1. A
                    // NULL code would read as 0 here, hence the isNull test; referencePaid drops
                    // those lines itself.
                    const double cod = q.value(2).toDouble();
                    const bool excluded = !q.value(2).isNull() && (cod == 0 || cod == 36 || cod == 40 || cod == 41 ||
                                                                   cod == 42 || cod == 47 || cod == 48.1);
                    return q.value(1).toString() == code && !excluded;
                },
                PaidVariant::A, dates);
            // The returned figures are compared whole, and the stored total is then looked up by
            // ID, so a right result written to the wrong row is caught too.
            EXPECT_EQ(source.paid, expected) << code.toStdString();
            EXPECT_EQ(amount(QStringLiteral("SELECT jam_pardakht FROM Manb WHERE ID = %1").arg(source.id)),
                      expected.jam_pardakht());
        }
    }
}

// The writes of a run are all or nothing: when the second source fails, the first one must get its
// earlier value back.
TEST_F(SourceRepresentative, DatabaseErrorWritesNothingAndShowsTheDriverMessage) {
    addSource(11, QStringLiteral("منبع"));
    addSource(12, QStringLiteral("منبع دو"));
    addPlanRow(QStringLiteral("1"), QStringLiteral("11"), 10, 10);
    addLine(QStringLiteral("1"), QStringLiteral("11"), 18, 100);
    // 7 is a marker that no correct run would give: source 11 would get 100 from its one line.
    // Finding 7 afterwards means its write was undone.
    QSqlQuery(db).exec(QStringLiteral("UPDATE Manb SET jam_pardakht = 7"));
    // The second source's write fails after the first source was written.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Manb WHEN OLD.Cod = 12 BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
    // Queued before the run starts, because the error is shown in a message box that needs an
    // answer before the window can become idle again.
    answerMessage();
    SourceRepresentativeWindow window(context);
    window.show();
    window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    ASSERT_TRUE(waitIdle(window));
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("disk full")));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM Manb WHERE Cod = 11"), 7);
}

// Another workstation saves a line of 1 rial and raises the plan's allocation by 1 in one transaction, over and over;
// every run must pair the allocation with the payments of the same moment, so all is paid: 100 percent.
class SourceRepresentativeSnapshot : public YearFile {};

// After the writer's save number n there are n lines of 1 rial and an allocation of n, so a run
// that reads both from one moment finds them equal. Reading the lines after save 41 and the
// allocation after save 42 would give 41 against 42.
TEST_F(SourceRepresentativeSnapshot, AWriteBetweenTheReadsLeavesTheFiguresConsistent) {
    // Write-ahead mode lets the writer commit while the report reads, as a server does.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    QString error;
    ASSERT_GE(db::insertRow(db, QStringLiteral("Manb"), {{QStringLiteral("Cod"), 11}}, &error), 0);
    // The start is consistent as well: allocation 0 and no lines yet. The very large credit leaves
    // room for every allocation the writer sets.
    ASSERT_GE(db::insertRow(db, QStringLiteral("sabt_takhsis"),
                            {{QStringLiteral("barname"), QStringLiteral("100")},
                             {QStringLiteral("cod_manb"), QStringLiteral("11")},
                             {QStringLiteral("jam_atabr"), Q_INT64_C(999999999999999999)},
                             {QStringLiteral("jam_tajhsis"), 0}},
                            &error),
              0);

    // The writer keeps saving until the report has run several times over its saves, however fast either side is.
    std::atomic<bool> writing{true};
    // Counted by the report loop and read by the writer thread, so it has to be atomic, as does
    // the writing flag that goes the other way.
    std::atomic<int> runs{0};
    std::thread writer([&] {
        {
            // A Qt database connection may be used only in the thread that created it, so the
            // writer opens its own under a separate name. The inner block destroys the handle
            // before the thread reports that it is done.
            QSqlDatabase w = openYearFile(path, name + QStringLiteral("_writer"));
            // At least 400 saves are tried, then more until the report has finished 5 runs: after
            // 3 runs at save 401 the writer carries on. The upper limit ends the loop even if the
            // count never gets there.
            for (int n = 1; n <= 100000 && (n <= 400 || runs < 5); ++n) {
                // The new line and the raised allocation are committed together. As two separate
                // commits, a reader could rightly see them one apart and the comparison would mean
                // nothing.
                w.transaction();
                db::insertRow(w, QStringLiteral("zir_form_sabt_hazina"),
                              {{QStringLiteral("barname"), QStringLiteral("100")},
                               {QStringLiteral("manb"), QStringLiteral("11")},
                               {QStringLiteral("cod"), 18},
                               {QStringLiteral("mablag"), 1}});
                db::updateWhere(w, QStringLiteral("sabt_takhsis"), {{QStringLiteral("jam_tajhsis"), n}},
                                db::Condition::equals(QStringLiteral("barname"), QStringLiteral("100")));
                if (!w.commit()) w.rollback();
            }
            w.close();
        }
        writing = false;
    });

    QStringList mismatches;
    do {
        const auto sources = SourceRepresentativeRules::run(db, {}, {}, &error);
        if (!sources) {
            mismatches << error;
            // Leaving the loop stops the counting, and the writer would go on to its upper limit
            // waiting for 5 runs while join below waits for it. The large count releases it.
            runs = 1 << 20; // lets the writer stop
            break;
        }
        const SourceFigures &source = sources->first();
        // Before the first save the allocation is 0 and the percentage is empty, so 100 is
        // demanded only once something is allocated. A mismatch is kept as
        // allocation/paid/percentage for the failure message.
        if (source.takhsis != source.paid.jam_pardakht() || (source.takhsis > 0 && source.darsad != u"100"))
            mismatches
                << QStringLiteral("%1/%2/%3").arg(source.takhsis).arg(source.paid.jam_pardakht()).arg(source.darsad);
        ++runs;
    } while (writing);
    // The thread must have ended before its connection is removed, since Qt requires that no
    // handle to a connection is still open at that point.
    writer.join();
    QSqlDatabase::removeDatabase(name + QStringLiteral("_writer"));
    // Guards against an empty success: with one or two runs the reads might never have met a save.
    EXPECT_GT(runs, 2);
    EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join(u' ').toStdString();
}
