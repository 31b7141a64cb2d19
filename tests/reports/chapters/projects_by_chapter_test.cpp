// The projects of a source by chapter: the source check, the chapter split and its exceptions, the first-line rule
// of the total paid, the two layouts, and the figures against a line-by-line evaluation.
#include "chapters_fixture.h"
#include "reports/chapters/chapter_reports.h"
#include "reports/chapters/chapter_split.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/projects_by_chapter_rules.h"
#include "reports/chapters/projects_by_chapter_window.h"

#include "ui/window_registry.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace vartash;
using namespace vartash::reports::chapters;
using namespace vartash::reports::chapters::testing;

namespace {

// Checks the report that splits the payments of each project over chapters, mostly through the
// window and in two tests through the rules directly. Project rows in atbar_ablagi receive the
// results, computed from the payment lines in zir_form_sabt_hazina for one source, and the tests
// compare the stored columns, the print and the messages. The total paid depends on the order of a
// project's lines, so the order in which a test adds them matters. SetUp registers sources 7 and
// 8, and a code that is not registered is refused.
class ProjectsByChapter : public ChaptersDatabase {
protected:
    void SetUp() override {
        ChaptersDatabase::SetUp();
        addSource(7, QStringLiteral("ملي"));
        addSource(8, QStringLiteral("استاني"));
    }
    // The second choice of the window is the wide layout; the split is the same kind of run in
    // both.
    void runWindow(const QString &key, bool wide = false) {
        keyAfterRun = runOnKey<ProjectsByChapterWindow>(key, wide);
    }
    // Holds what is left in the key box after the last run, so a test can see whether the window
    // emptied it.
    QString keyAfterRun;
};

// What the window must write for a line, by the steps as written: the line of each project is classified once
// overall and once for its chapter.
struct SplitCase {
    const char *chapter;
    // A variant because codes can be whole or have a fraction, and the fraction matters: 110
    // counts nowhere while 110.5 counts in p_p.
    QVariant cod;
    QMap<QString, qint64> expected; // written columns that are not 0
};

} // namespace

// The line for project A would give figures if a run went through, so a t_p that is still NULL at
// the end shows that the refusal came before any write.
TEST_F(ProjectsByChapter, EmptyUnknownAndQuotedCodesWriteNothing) {
    addProjectRow(QStringLiteral("A"), QStringLiteral("7"));
    addChapterLine({QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("10100"), 18, 5});
    runWindow(QString());
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(messages.isEmpty());
    // The quote would break a statement built from the typed text. It must lead to the same
    // message as any other unknown code.
    for (const QString &unknown : {QStringLiteral("9"), QStringLiteral("7'"), QStringLiteral("ي")}) {
        answerMessage();
        runWindow(unknown);
    }
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(messages, QStringList(3, texts::kUnknownSource));
    EXPECT_TRUE(value("SELECT t_p FROM atbar_ablagi").isNull());
}

TEST_F(ProjectsByChapter, ChapterSplitAndItsExceptions) {
    // Each case is one payment of 100. Chapters 40100 and 50100 have no slot, yet their lines
    // count in the split and in jam_pardakht, which here is the overall total and not a sum of
    // chapters. Code 166 counts overall but is left out of the slots of 10300 and 30100, while
    // 20100 takes it. Codes 50 and 111.5 subtract, giving -100. A chapter with a trailing blank
    // matches no slot.
    const QList<SplitCase> cases = {
        {"40100", 20, {{"h_g", 100}, {"jam_pardakht", 100}}},
        {"50100", 18, {{"t_p", 100}, {"jam_pardakht", 100}}},
        {"10300", 166, {{"h_g", 100}, {"jam_pardakht", 100}}},
        {"30100", 166, {{"h_g", 100}, {"jam_pardakht", 100}}},
        {"20100", 166, {{"h_g", 100}, {"fasl_haftom", 100}, {"jam_pardakht", 100}}},
        {"10300", 165.5, {{"h_g", 100}, {"fasl_shishom", 100}, {"jam_pardakht", 100}}},
        {"10100", 171, {{"h_g", 100}, {"fasl_aval", 100}, {"jam_pardakht", 100}}},
        {"10100", 170.5, {{"h_g", 100}, {"fasl_aval", 100}, {"jam_pardakht", 100}}},
        {"10200", 12, {{"p_p", 100}, {"fasl_dovom", 100}, {"jam_pardakht", 100}}},
        {"60100", 110, {}},
        {"60100", 111, {}},
        {"70100", 110.5, {{"p_p", 100}, {"fasl_aval_d", 100}, {"jam_pardakht", 100}}},
        {"70200", 111.5, {{"p_p", -100}, {"fasl_dovom_d", -100}, {"jam_pardakht", -100}}},
        {"30100", 50.2, {{"h_g", 100}, {"fasl_aval_t", 100}, {"jam_pardakht", 100}}},
        {"30100", 50, {{"h_g", -100}, {"fasl_aval_t", -100}, {"jam_pardakht", -100}}},
        {"", 14, {{"a_h", 100}, {"jam_pardakht", 100}}},
        {"10100 ", 14, {{"a_h", 100}, {"jam_pardakht", 100}}},
    };
    // Every case gets a project of its own, so the figures of one line cannot hide those of
    // another.
    for (int i = 0; i < cases.size(); ++i) {
        const QString project = QStringLiteral("C%1").arg(i);
        addProjectRow(project, QStringLiteral("7"));
        addChapterLine({project, QStringLiteral("7"), QString::fromUtf8(cases[i].chapter), cases[i].cod, 100});
    }
    runWindow(QStringLiteral("7"));
    ASSERT_EQ(printed.size(), 1u);
    // A completed run leaves the key box empty.
    EXPECT_TRUE(keyAfterRun.isEmpty());
    QStringList columns = {"t_p", "p_p", "a_h", "h_g", "jam_pardakht"};
    for (const ChapterSlot &slot : chapterSlots()) columns << slot.column;
    for (int i = 0; i < cases.size(); ++i) {
        const QString project = QStringLiteral("C%1").arg(i);
        // Each written column is compared, and one that the case does not list must be 0. A
        // payment that lands in a second slot is caught this way too.
        for (const QString &column : columns)
            EXPECT_EQ(cell("atbar_ablagi", column, "proje", project),
                      QString::number(cases[i].expected.value(column, 0)))
                << cases[i].chapter << " " << cases[i].cod.toString().toStdString() << " " << column.toStdString();
    }
    // The print shows the computed rows in their order, the written figures with them.
    QStringList projects;
    for (int i = 0; i < cases.size(); ++i) projects << QStringLiteral("C%1").arg(i);
    EXPECT_EQ(printedColumn("proje"), projects);
    // Index 6 is the case of chapter 10100 with code 171, whose 100 belongs in fasl_aval.
    EXPECT_EQ(printedColumn("fasl_aval").at(6), QStringLiteral("100"));
}

TEST_F(ProjectsByChapter, TotalPaidFollowsTheFirstLineAndOnlyTheTypedSourceCounts) {
    addProjectRow(QStringLiteral("first-empty"), QStringLiteral("7"));
    // The last value empties the plan of the line. As it is the project's first line, the total
    // paid must become 0, although the split still gets 40 and 60 and the chapter 100.
    addChapterLine({QStringLiteral("first-empty"), QStringLiteral("7"), QStringLiteral("10100"), 18, 40, QString()});
    addChapterLine({QStringLiteral("first-empty"), QStringLiteral("7"), QStringLiteral("10100"), 20, 60});
    addProjectRow(QStringLiteral("later-empty"), QStringLiteral("7"));
    addChapterLine({QStringLiteral("later-empty"), QStringLiteral("7"), QStringLiteral("10100"), 18, 40});
    // Here the line without a plan comes second. The first line decides, so the total stays 40 +
    // 60 = 100.
    addChapterLine({QStringLiteral("later-empty"), QStringLiteral("7"), QStringLiteral("10100"), 20, 60, QString()});
    addProjectRow(QStringLiteral("no-lines"), QStringLiteral("7"));
    addProjectRow(QStringLiteral("other-source"), QStringLiteral("7"));
    addChapterLine({QStringLiteral("other-source"), QStringLiteral("8"), QStringLiteral("10100"), 18, 40});
    // The blank after the 7 makes this a different source text, so the project ends with zeros
    // like one without lines.
    addChapterLine({QStringLiteral("other-source"), QStringLiteral("7 "), QStringLiteral("10100"), 18, 40});
    addProjectRow(QStringLiteral("of-source-8"), QStringLiteral("8"));
    addChapterLine({QStringLiteral("of-source-8"), QStringLiteral("8"), QStringLiteral("10100"), 18, 40});

    runWindow(QStringLiteral("7"));
    EXPECT_EQ(cell("atbar_ablagi", "t_p", "proje", "first-empty"), "40");
    EXPECT_EQ(cell("atbar_ablagi", "h_g", "proje", "first-empty"), "60");
    EXPECT_EQ(cell("atbar_ablagi", "fasl_aval", "proje", "first-empty"), "100");
    EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "first-empty"), "0");
    EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "later-empty"), "100");
    // Projects of the typed source are written even when nothing counts for them; they get 0 in
    // place of NULL.
    for (const char *column : {"t_p", "fasl_aval", "jam_pardakht"}) {
        EXPECT_EQ(cell("atbar_ablagi", column, "proje", "no-lines"), "0");
        EXPECT_EQ(cell("atbar_ablagi", column, "proje", "other-source"), "0");
    }
    // The empty text stands for NULL, as cell gives another text when it finds no row. Projects of
    // source 8 are not touched by a run for source 7.
    EXPECT_EQ(cell("atbar_ablagi", "t_p", "proje", "of-source-8"), "");
    EXPECT_EQ(printedColumn("proje"), (QStringList{"first-empty", "later-empty", "no-lines", "other-source"}));
    EXPECT_EQ(printedColumn("jam_pardakht"), (QStringList{"0", "100", "0", "0"}));

    // A leading zero or Persian digits are source 7 for its rows and its lines alike: the same figures again.
    const QList<QVariantList> rows = tableRows(QStringLiteral("atbar_ablagi"));
    for (const QString &typed : {QStringLiteral("07"), QStringLiteral("۷")}) {
        SCOPED_TRACE(typed.toStdString());
        printed.clear();
        QSqlQuery query(db);
        // Only rows of source 7 are spoiled, because the run does not write the others and could
        // not bring them back to the copy taken above.
        ASSERT_TRUE(query.exec("UPDATE atbar_ablagi SET jam_pardakht = 9, fasl_aval = 9 WHERE cod_manb = '7'"));
        runWindow(typed);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printedColumn("jam_pardakht"), (QStringList{"0", "100", "0", "0"}));
        EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), rows);
    }
}

TEST_F(ProjectsByChapter, WideLayoutCarriesPlanTotalsPlaceAndGrowsWithItsRows) {
    // Project A has two places in list_proje. The one added first is printed.
    insert("list_proje", {{"cod_proje", "A"}, {"shahrstan", QStringLiteral("تبريز")}});
    insert("list_proje", {{"cod_proje", "A"}, {"shahrstan", QStringLiteral("مراغه")}});
    // Plan P1 exists under two sources. The print takes the row added first, with 5000 and 3000,
    // although it belongs to source 8 and the run is for source 7; the plan totals are looked up
    // by plan number alone.
    addPlanRow(QStringLiteral("P1"), QStringLiteral("8"), 5000, 4000, 3000);
    addPlanRow(QStringLiteral("P1"), QStringLiteral("7"), 9000, 9000, 9000);
    // Sixty rows are laid out on a single page, which shows that the page of the wide layout grows
    // with its rows instead of breaking.
    for (int i = 0; i < 60; ++i)
        addProjectRow(i == 0 ? QStringLiteral("A") : QStringLiteral("B%1").arg(i), QStringLiteral("7"));
    runWindow(QStringLiteral("7"), true);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].reportTemplate.name, QStringLiteral("projects_by_chapter_wide"));
    EXPECT_EQ(printedColumn("shahrstan").first(), QStringLiteral("تبريز"));
    EXPECT_EQ(printedColumn("plan_atabr").first(), QStringLiteral("5000"));
    EXPECT_EQ(printedColumn("plan_daryafti").first(), QStringLiteral("3000"));
    const report::ReportDocument document = report::layoutReport(printed[0].reportTemplate, printed[0].data);
    EXPECT_EQ(document.pages.size(), 1);
    EXPECT_TRUE(printed[0].reportTemplate.preview.openSpreadsheet);

    // A source without rows prints its heads.
    printed.clear();
    addSource(9, QStringLiteral("بي رديف"));
    runWindow(QStringLiteral("9"));
    ASSERT_EQ(printed.size(), 1u);
    const QStringList heads = printedTexts(report::BandKind::ColumnHeader);
    EXPECT_TRUE(heads.contains(QStringLiteral("محل اجرا")));
    EXPECT_TRUE(heads.contains(QStringLiteral("هزينه در فصل")));
    // The heading carries the title of the registered source, as there is no project row to take
    // it from.
    EXPECT_TRUE(printedTexts(report::BandKind::PageHeader)
                    .contains(QStringLiteral(": ليست پروژه ها بريز فصل در منبع اعتباري بي رديف")));
}

TEST_F(ProjectsByChapter, DatabaseErrorWritesNothingAndShowsTheDriversMessage) {
    addProjectRow(QStringLiteral("A"), QStringLiteral("7"));
    addProjectRow(QStringLiteral("B"), QStringLiteral("7"));
    addChapterLine({QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("10100"), 18, 5});
    addChapterLine({QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("10100"), 18, 5});
    QSqlQuery query(db);
    // The trigger refuses any update of row B, whichever columns it sets, while row A can be
    // written.
    ASSERT_TRUE(query.exec("CREATE TRIGGER refuse BEFORE UPDATE ON atbar_ablagi WHEN NEW.proje = 'B' "
                           "BEGIN SELECT RAISE(ABORT, 'row B is locked'); END"));
    answerMessage();
    runWindow(QStringLiteral("7"));
    EXPECT_TRUE(printed.empty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("row B is locked")));
    // Row A was free to be updated, so its NULL shows that all rows are written together or not at
    // all.
    EXPECT_EQ(cell("atbar_ablagi", "t_p", "proje", "A"), "");
}

// The steps as written: every project row walks every line; a line of the row's project and source counts when
// its source is the typed text, overall and in its chapter.
TEST_F(ProjectsByChapter, SeededLinesMatchTheStepByStepEvaluation) {
    // The last two names differ only in Arabic against Persian yeh and must stay two projects.
    const QStringList projects = {"A", "B", "C", "D", QStringLiteral("پروژه ي"), QStringLiteral("پروژه ی")};
    for (const QString &p : projects) addProjectRow(p, QStringLiteral("7"));
    const QVariantList codes = {18,  19,   12, 13,  63,    110.5, 111.5, 91,  14,    15,  5,   20,        28.5,
                                51,  64.5, 70, 105, 114.5, 141,   152,   164, 165.5, 166, 170, 170.5,     171,
                                176, 90,   48, 50,  50.2,  127.2, 89,    159, 36,    0,   200, QVariant()};
    // Chapters without a slot, an empty one and one with a trailing blank are mixed in, so many
    // lines count overall without reaching a chapter.
    const QStringList chapters = {"10100", "10200", "10300", "20100", "30100", "40100",
                                  "50100", "60100", "70100", "70200", "",      "10300 "};
    const QStringList sources = {"7", "7", "7", "8", "7 "};
    quint32 state = 29;
    auto next = [&state](quint32 bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    db.transaction();
    for (int i = 0; i < 1500; ++i) {
        // About one amount in 25 is a text that is no number, to compare how both sides read it.
        // The others lie between -10000 and 89999. The amount is drawn before the other values of
        // the line.
        const QVariant amount = next(25) == 0 ? QVariant(QStringLiteral("x")) : QVariant(qint64(next(100000)) - 10000);
        // About one line in nine has no plan, so the first-line rule can turn out either way for a
        // project.
        addChapterLine({projects.at(next(projects.size())), sources.at(next(sources.size())),
                        chapters.at(next(chapters.size())), codes.at(next(codes.size())), amount,
                        next(9) == 0 ? QString() : QStringLiteral("P1")});
    }
    db.commit();

    QString error;
    const auto rows = ProjectsByChapterRules::run(db, QStringLiteral("7"), QStringLiteral("7"), {}, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    ASSERT_EQ(rows->size(), projects.size());
    for (const ProjectChapterRow &row : *rows) {
        PaidAmountAccumulator overall(PaidVariant::B);
        std::vector<PaidAmountAccumulator> byChapter;
        // The chapters 10300 and 30100 get the additional variant D, which keeps code 166 out of
        // them. The explicit PaidVariants gives both branches of the conditional the same type.
        for (const QString &c : countedChapters())
            byChapter.emplace_back(c == "10300" || c == "30100" ? PaidVariant::B | PaidVariant::D
                                                                : PaidVariants(PaidVariant::B));
        bool first = true;
        bool firstHasPlan = false;
        QSqlQuery q(db);
        // The order by ID is part of the rule, since it decides which line of a project is the
        // first.
        q.exec("SELECT proje, manb, riz_fasl, cod, mablag, barname FROM zir_form_sabt_hazina ORDER BY ID");
        while (q.next()) {
            if (q.value(0).toString() != row.proje || q.value(1).toString() != row.codManb) continue;
            // The first line is judged by its plan alone, before its code or amount is looked at,
            // so a line that adds nothing can still decide the total.
            if (first) firstHasPlan = !q.value(5).toString().isEmpty();
            first = false;
            // The comparison above ties a line to the project row's source, this one to the typed
            // code. All rows here are of source 7, so the two agree.
            if (q.value(1).toString() != QStringLiteral("7")) continue;
            overall.addLine(q.value(3), q.value(4));
            for (int c = 0; c < 8; ++c)
                if (q.value(2).toString() == countedChapters().at(c))
                    byChapter[size_t(c)].addLine(q.value(3), q.value(4));
        }
        EXPECT_EQ(row.figures.overall, overall.result()) << row.proje.toStdString();
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(row.figures.chapters[size_t(c)], byChapter[size_t(c)].result().jam_pardakht())
                << row.proje.toStdString() << " " << c;
        // Without a plan on the first line the whole total is 0, while overall and the chapters
        // keep their figures.
        EXPECT_EQ(row.jamPardakht, firstHasPlan ? overall.result().jam_pardakht() : 0) << row.proje.toStdString();
        EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", row.proje), QString::number(row.jamPardakht));
    }
}

// A repeated run writes only the rows whose figures changed: one figure altered, emptied or stored as text brings
// its row back to the computed figures, stored as whole numbers; a row that holds them is not written again.
TEST_F(ProjectsByChapter, OnlyRowsWhoseFiguresChangedAreWritten) {
    // Each name tells what is done to the row between the runs. Every project starts with the same
    // figures: p_p and fasl_dovom 30, t_p and fasl_aval 40, and jam_pardakht 70.
    const QStringList projects = {"held", "altered", "emptied", "text", "total"};
    QList<qint64> ids;
    for (const QString &p : projects) {
        ids << addProjectRow(p, QStringLiteral("7"));
        addChapterLine({p, QStringLiteral("7"), QStringLiteral("10200"), 12, 30});
        addChapterLine({p, QStringLiteral("7"), QStringLiteral("10100"), 18, 40});
    }
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE written (row INTEGER)"));
    // The trigger notes each row that an UPDATE reaches, even if the values stay the same.
    // Comparing figures alone could not show such a needless write.
    ASSERT_TRUE(q.exec("CREATE TRIGGER noted AFTER UPDATE ON atbar_ablagi BEGIN INSERT INTO written VALUES (new.ID); "
                       "END"));
    // Reading also empties the notes, so each call reports only the writes since the one before.
    const auto writtenRows = [this] {
        QList<qint64> written;
        QSqlQuery read(db);
        EXPECT_TRUE(read.exec("SELECT row FROM written ORDER BY row"));
        while (read.next()) written << read.value(0).toLongLong();
        QSqlQuery(db).exec("DELETE FROM written");
        return written;
    };
    // A failed ASSERT returns from this lambda only; the test goes on after it.
    const auto run = [this] {
        QString error;
        ASSERT_TRUE(ProjectsByChapterRules::run(db, QStringLiteral("7"), QStringLiteral("7"), {}, &error))
            << error.toStdString();
    };

    run();
    // All rows are written by the first run because their figures were still NULL.
    EXPECT_EQ(writtenRows(), ids);
    const QList<QVariantList> figures = tableRows(QStringLiteral("atbar_ablagi"));
    run();
    EXPECT_TRUE(writtenRows().isEmpty());

    // One figure is changed in each of four rows, a different column each time: 30 to 31, 40 to
    // NULL, 30 to a text and 70 to 0. A comparison that skips one of these columns, or takes NULL
    // for equal, would leave its row unrepaired.
    ASSERT_TRUE(q.exec("UPDATE atbar_ablagi SET fasl_dovom = 31 WHERE proje = 'altered'"));
    ASSERT_TRUE(q.exec("UPDATE atbar_ablagi SET t_p = NULL WHERE proje = 'emptied'"));
    ASSERT_TRUE(q.exec("UPDATE atbar_ablagi SET p_p = 'x' WHERE proje = 'text'"));
    ASSERT_TRUE(q.exec("UPDATE atbar_ablagi SET jam_pardakht = 0 WHERE proje = 'total'"));
    // Throws away the notes made by the four updates above, which the trigger recorded as well.
    writtenRows();
    run();
    // All rows but the first, held, are written again.
    EXPECT_EQ(writtenRows(), ids.mid(1));
    EXPECT_EQ(tableRows(QStringLiteral("atbar_ablagi")), figures);
    // SQLite keeps a storage class with each value, so typeof tells a whole number from the same
    // digits kept as text or as a real.
    EXPECT_EQ(value("SELECT COUNT(*) FROM atbar_ablagi WHERE typeof(p_p) <> 'integer' OR typeof(t_p) <> 'integer' "
                    "OR typeof(fasl_dovom) <> 'integer' OR typeof(jam_pardakht) <> 'integer'")
                  .toInt(),
              0);
}

TEST_F(ProjectsByChapter, RegistryBuildsEachChapterWindowByItsName) {
    ui::WindowRegistry registry;
    reports::registerChapterReports(registry, context);
    // Each window must carry the name it was asked for as its object name, so two entries mixed up
    // in the registry would show here.
    for (const char *name : {"TForm104", "TForm115", "TForm158", "TForm152"}) {
        QWidget *window = registry.window(QString::fromLatin1(name));
        ASSERT_TRUE(window) << name;
        EXPECT_EQ(window->objectName(), QString::fromLatin1(name));
    }
}

// Figures that no column or no 64-bit sum holds: the window names every project row in the order it prints them, by
// project number and source title, in its own words, and writes and prints nothing.
TEST_F(ProjectsByChapter, EveryRefusedProjectIsNamedInPrintOrderAndNothingIsWritten) {
    // Two payments of kHalfPastColumn fit a 64-bit sum but not the column, and the total paid is
    // named. With the larger amount the sum itself passes 64 bits, and the chapter's heading is
    // looked for instead.
    const struct {
        const char *name;
        qint64 amount; // paid twice on every project
        QString figure;
    } cases[] = {{"past the column", reports::testing::kHalfPastColumn, QStringLiteral("جمع پرداختي")},
                 {"past 64 bits", reports::testing::kHalfPast64Bits, QStringLiteral("هزينه در فصل")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyTables({"atbar_ablagi", "zir_form_sabt_hazina"});
        // The projects are added as 9, 2, 5 and must be named in just that order. Unlike plans,
        // they have no sort key here, so sorting them by number would fail the check.
        for (const char *project : {"9", "2", "5"}) {
            addProjectRow(QString::fromLatin1(project), QStringLiteral("7"));
            for (int i = 0; i < 2; ++i)
                addChapterLine(
                    {QString::fromLatin1(project), QStringLiteral("7"), QStringLiteral("10100"), 18, c.amount});
        }
        // Messages collect over the whole test, so they are emptied before each case to make the
        // count of one hold.
        messages.clear();
        answerMessage();
        runWindow(QStringLiteral("7"));
        ASSERT_EQ(messages.size(), 1);
        SCOPED_TRACE(messages[0].toStdString());
        expectNamedInOrder(messages[0], {QStringLiteral("شماره پروژه «9» منبع «منبع 7»"),
                                         QStringLiteral("شماره پروژه «2» منبع «منبع 7»"),
                                         QStringLiteral("شماره پروژه «5» منبع «منبع 7»")});
        // The heading appears once for each of the three projects, so none is left out after the
        // first failure.
        EXPECT_EQ(messages[0].count(c.figure), 3);
        EXPECT_FALSE(messages[0].contains(QRegularExpression(QStringLiteral("[A-Za-z_]"))));
        EXPECT_TRUE(printed.empty());
        // The total of project 9 is still NULL, so nothing was written before the refusal.
        EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "9"), "");
    }
}
