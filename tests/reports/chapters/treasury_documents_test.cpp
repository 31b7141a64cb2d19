// Treasury documents by plan and by project: the inputs, the line selection by title and payment type, the
// window's own code sets, and what is written and printed.
#include "chapters_fixture.h"
#include "reports/chapters/chapters_texts.h"
#include "reports/chapters/treasury_documents_window.h"
#include "ui/pick_list_dialog.h"
#include "ui_test_support.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace vartash;
using namespace vartash::reports::chapters;
using namespace vartash::reports::chapters::testing;

namespace {

// A pick list's stand-in over the sources: records the mode it is asked in and closes at once.
class ModeRecorder : public ui::PickListDialog {
public:
    // The connection function ignores the role it is asked for and hands back the test's own
    // database, so the list never opens another connection. The asked list is borrowed and must
    // outlive the dialog.
    ModeRecorder(const QString &name, const QSqlDatabase &db, QStringList *asked)
        : ui::PickListDialog(sourceList(name), {}, [db](db::DatabaseRole) { return db; }), m_asked(asked) {}

protected:
    // Only notes the mode; the test's whenModalShown callback is what closes the list.
    void prepareShow() override { *m_asked << request().mode; }

private:
    // Static because the constructor calls it while initialising the base class, before this
    // object's own members exist.
    static ui::PickListDefinition sourceList(const QString &name) {
        ui::PickListDefinition list;
        list.name = name;
        list.table = QStringLiteral("Manb");
        list.codeColumn = QStringLiteral("Cod");
        list.titleColumn = QStringLiteral("Manb");
        list.columns = {{QStringLiteral("Cod"), QStringLiteral("كد")}};
        return list;
    }
    QStringList *m_asked;
};

// These two are both the defaults of planRow and line and the texts typed into the window, so a
// row or line made with defaults is one that runWindow(kSource, kBonds) selects.
const QString kSource = QStringLiteral("منبع ملي");
const QString kBonds = QStringLiteral("اسناد خزانه");

class TreasuryDocuments : public ChaptersDatabase {
protected:
    // Without a plan the window stays in its by-plan report; with one, RadioButton2 switches it to
    // the by-project report. The optional matters: an empty QString still switches the report and
    // leaves Edit3 blank, which is not the same as passing nothing. The switch is clicked before
    // the plan is typed because it also changes which controls are shown.
    void runWindow(const QString &source, const QString &type, const std::optional<QString> &plan = std::nullopt) {
        TreasuryDocumentsWindow window(context);
        window.show();
        if (plan) window.findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->click();
        ui::testing::typeText(window.findChild<QLineEdit *>(QStringLiteral("Edit1")), source);
        ui::testing::typeText(window.findChild<QLineEdit *>(QStringLiteral("Edit2")), type);
        if (plan) ui::testing::typeText(window.findChild<QLineEdit *>(QStringLiteral("Edit3")), *plan);
        window.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    }
    // Leaves jam_pardakht unset, so a NULL there later means the run did not write the row. The
    // source code is "1" whatever the title, so only the title tells two sources apart.
    qint64 planRow(const QString &plan, const QString &title = kSource) {
        return insert("sabt_takhsis", {{"barname", plan},
                                       {"onvan_barname", QStringLiteral("طرح ") + plan},
                                       {"cod_manb", "1"},
                                       {"onvan_manb", title}});
    }
    // Takes the type before the title, while addChapterLine wants the title first; both are
    // strings, so a swap would compile. Project "x" serves the by-plan tests, where the project
    // plays no part.
    void line(const QString &plan, const QVariant &cod, qint64 amount, const QString &type = kBonds,
              const QString &title = kSource, const QString &project = QStringLiteral("x")) {
        addChapterLine({project, "1", "10100", cod, amount, plan, title, type});
    }
};

} // namespace

TEST_F(TreasuryDocuments, MissingInputWarnsOnceAndWritesNothing) {
    // This row and line match the inputs, so a run that went ahead would store 10; the NULL
    // checked at the end shows that none did.
    planRow("1");
    line("1", 20, 10);
    // One field blank at a time: first the document type, then the source.
    for (const auto &[source, type] : QList<QPair<QString, QString>>{{kSource, ""}, {"", kBonds}}) {
        answerMessage();
        runWindow(source, type);
    }
    answerMessage();
    // An empty plan, not an absent one: the by-project report is chosen and its plan number is the
    // third missing input. Three runs with one warning each make the three messages expected
    // below.
    runWindow(kSource, kBonds, QString());
    EXPECT_EQ(messages, QStringList(3, texts::kMissingInput));
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis").isNull());
}

TEST_F(TreasuryDocuments, ByPlanCountsTheWindowsOwnCodesAndPrintsTotalsAboveZero) {
    struct Case {
        QVariant cod;
        qint64 expected;
    };
    // A line of 100 has three outcomes: added (100), subtracted (-100 for 50 and 176) or left out
    // (0 for 166 and 110). The pairs 50.2 and 50, 110.5 and 110 differ only in the fraction, so a
    // code cut to a whole number would fail here.
    const QList<Case> cases = {{50.2, 100},  {50, -100},   {110.5, 100}, {12, 100}, {166, 0},
                               {170.5, 100}, {165.5, 100}, {176, -100},  {110, 0},  {18, 100}};
    // One plan per code, named by its index, so a wrong figure points at a single code.
    for (int i = 0; i < cases.size(); ++i) {
        planRow(QString::number(i));
        line(QString::number(i), cases[i].cod, 100);
    }
    planRow("other");
    // Code 20 counts for a matching line, as the by-project test shows, so these two lines are
    // kept out by one thing each: the first by its payment type, the second by its source title.
    line("other", 20, 100, QStringLiteral("نقدي"));
    line("other", 20, 100, kBonds, QStringLiteral("منبع استانی"));
    planRow("other", QStringLiteral("منبع استانی"));
    runWindow(kSource, kBonds);
    ASSERT_EQ(printed.size(), 1u);
    QStringList expectedPrinted;
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cell("sabt_takhsis", "jam_pardakht", "barname", QString::number(i)),
                  QString::number(cases[i].expected))
            << cases[i].cod.toString().toStdString();
        // Plans at zero or below are stored but not printed, which leaves plans 0, 2, 3, 5, 6 and
        // 9.
        if (cases[i].expected > 0) expectedPrinted << QString::number(i);
    }
    // "0" and not NULL: a row of the chosen source is written even when no line counts for it.
    EXPECT_EQ(cell("sabt_takhsis", "jam_pardakht", "barname", "other"), "0");
    // The row of another source is not one of the source's rows.
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE onvan_manb = 'منبع استانی'").isNull());
    EXPECT_EQ(printedColumn("barname"), expectedPrinted);
    EXPECT_EQ(printed[0].reportTemplate.name, QStringLiteral("treasury_documents_by_plan"));
    EXPECT_EQ(printed[0].data.parameter("subtitle").toString(),
              QStringLiteral("منبع : ") + kSource + QStringLiteral(" - نوع اسناد : ") + kBonds);
    // Six printed plans of 100 each give 600. Adding in the two plans at -100 would give 400, so
    // the summary covers the printed rows only.
    EXPECT_TRUE(printedTexts(report::BandKind::Summary).contains(QStringLiteral("600")));
}

TEST_F(TreasuryDocuments, ByProjectCountsOnlyTheProjectsOfThePlan) {
    // A and B belong to plan P1, C to P2. A line counts only when its own plan and its project's
    // row both agree with the plan asked for.
    addProjectRow("A", "1", "P1", 0, kSource);
    addProjectRow("B", "1", "P1", 0, kSource);
    addProjectRow("C", "1", "P2", 0, kSource);
    line("P1", 20, 70, kBonds, kSource, "A");
    line("P1", 20, 30, kBonds, kSource, "A");
    line("P1", 20, 50, kBonds, kSource, "C"); // a project of another plan
    line("P2", 20, 40, kBonds, kSource, "C");
    // Code 50 is subtracted, so B ends at -5: stored, but kept off the print like the negative
    // plans of the other report.
    line("P1", 50, 5, kBonds, kSource, "B");
    runWindow(kSource, kBonds, QStringLiteral("P1"));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].reportTemplate.name, QStringLiteral("treasury_documents_by_project"));
    EXPECT_EQ(printed[0].reportTemplate.page.sizeName, QStringLiteral("Letter"));
    EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "A"), "100");
    EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "B"), "-5");
    // Empty, not "0": C's row belongs to P2 and is not touched, though a line of C names P1.
    EXPECT_EQ(cell("atbar_ablagi", "jam_pardakht", "proje", "C"), "");
    EXPECT_EQ(printedColumn("proje"), QStringList{"A"});
    EXPECT_TRUE(printed[0].data.parameter("subtitle").toString().endsWith(QStringLiteral(" شماره طرح : P1")));
}

// The source title is matched as a name (its rows and lines may hold other letter forms, blanks or a tatweel), its
// quotes literally; the document type as a title, however the line's kind was typed.
TEST_F(TreasuryDocuments, TheSourceTitleIsMatchedAsANameAndItsQuotesLiterally) {
    // The quotes are part of the title and would end an SQL text early if pasted in as they are.
    const QString quoted = QStringLiteral("منبع 'ويژه'");
    planRow("1", quoted);
    // Same name as the first with another form of yeh and a tatweel, so it must match; the third
    // lacks the quotes and is a different source.
    planRow("2", QStringLiteral("منبع 'ویـژه'"));
    planRow("3", QStringLiteral("منبع ويژه"));
    line("1", 20, 10, kBonds, quoted);
    line("2", 20, 20, kBonds, QStringLiteral("منبع 'ویژه'"));
    line("3", 20, 30, kBonds, QStringLiteral("منبع ويژه"));
    // The trailing blank in the type must not keep this line out. With the line of 20 above, plan
    // 2 comes to 20 + 40 = 60.
    line("2", 20, 40, kBonds + QStringLiteral(" "), quoted);
    runWindow(quoted, kBonds);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn("barname"), (QStringList{"1", "2"}));
    EXPECT_EQ(cell("sabt_takhsis", "jam_pardakht", "barname", "2"), "60");
    EXPECT_TRUE(value("SELECT jam_pardakht FROM sabt_takhsis WHERE barname = '3'").isNull());
}

TEST_F(TreasuryDocuments, PickButtonsAskTheirListsInTheirModes) {
    ui::WindowRegistry registry;
    QStringList asked;
    for (const QString &list : {QStringLiteral("TForm10"), QStringLiteral("TForm157"), QStringLiteral("TForm9")}) {
        // Each factory keeps its own copy of the list name but shares the one asked list, so the
        // modes land there in the order the buttons are clicked.
        registry.registerWindow(list, [this, list, &asked](ui::WindowRegistry &) -> QWidget * {
            return new ModeRecorder(list, db, &asked);
        });
    }
    // Set before the window is built, since the window receives its registry through the context.
    context.registry = &registry;
    TreasuryDocumentsWindow window(context);
    window.show();
    EXPECT_FALSE(window.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isVisible());
    window.findChild<QRadioButton *>(QStringLiteral("RadioButton2"))->click();
    EXPECT_TRUE(window.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isVisible());
    for (const char *button : {"BitBtn12", "BitBtn1", "BitBtn2"}) {
        // Armed before the click, because the click does not return until the modal list has
        // closed, and armed again for each button.
        ui::testing::whenModalShown([](QWidget *list) { list->close(); });
        window.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }
    EXPECT_EQ(asked, (QStringList{"TForm10.Button33", "TForm157.Button6", "TForm9.Button24"}));
}

// The window names every plan whose treasury payments cannot be kept, in the order of the rows it prints, and
// writes and prints nothing.
TEST_F(TreasuryDocuments, EveryRefusedPlanIsNamedAndNothingIsWritten) {
    // Each amount is half of a total that does not fit, so a single line is acceptable and only
    // the sum of a plan's two lines is refused.
    const struct {
        const char *name;
        qint64 amount; // paid twice on every plan
    } cases[] = {{"past the column", reports::testing::kHalfPastColumn},
                 {"past 64 bits", reports::testing::kHalfPast64Bits}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rows left from the first case would add to the second one's sums and repeat its plan
        // numbers.
        emptyTables({"sabt_takhsis", "zir_form_sabt_hazina"});
        // Deliberately not in sorted order: names sorted as text would come out P2, P5, P9 and
        // fail the order check below.
        for (const char *plan : {"P9", "P2", "P5"}) {
            planRow(QString::fromLatin1(plan));
            for (int i = 0; i < 2; ++i) line(QString::fromLatin1(plan), 20, c.amount);
        }
        messages.clear();
        answerMessage();
        runWindow(kSource, kBonds);
        ASSERT_EQ(messages.size(), 1);
        expectNamedInOrder(messages[0], {QStringLiteral("شماره طرح «P9»"), QStringLiteral("شماره طرح «P2»"),
                                         QStringLiteral("شماره طرح «P5»")});
        // The figure's name appears once for each of the three plans, all in a single message.
        EXPECT_EQ(messages[0].count(QStringLiteral("جمع پرداختي")), 3) << messages[0].toStdString();
        EXPECT_TRUE(printed.empty());
        EXPECT_EQ(cell("sabt_takhsis", "jam_pardakht", "barname", "P9"), "");
    }
}
