// The in-kind account: projects from the in-kind lines, their project-list columns written, the two runs'
// choices and the first contract row of each project; run by name through the never-shown window.
#include "contracts/handover_lists/handover_lists_texts.h"
#include "contracts/handover_lists/in_kind_window.h"
#include "handover_lists_fixture.h"

using namespace contracts_test;
using namespace vartash::contracts;

namespace {

// The project list and the expense lines both live in the year database, while the contract rows
// come from the other one, so a run needs both handles.
class InKind : public ListsDb {
protected:
    void project(const QString &code, const QList<QPair<QString, QVariant>> &more = {}) {
        QString error;
        QList<QPair<QString, QVariant>> values = {{u"cod_proje"_s, code}, {u"onvan_proje"_s, u"پروژه "_s + code}};
        values += more;
        EXPECT_GT(db::insertRow(year, u"list_proje"_s, values, &error), 0) << error.toStdString();
    }
    // code is a double so that sub-codes such as 159.1 can be given.
    void inKindLine(const QString &project, double code, qint64 amount) {
        QString error;
        EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                {{u"proje"_s, project}, {u"cod"_s, code}, {u"mablag"_s, amount}}, &error),
                  0)
            << error.toStdString();
    }
    // Gives a_h, then the debt, the settled amount and the remainder. A NULL reads as an empty
    // string and an unknown project gives an empty list, so an unwritten row and a missing one can
    // be told apart.
    QStringList projectColumns(const QString &code) {
        QSqlQuery q(year);
        q.prepare(u"SELECT a_h, atbar, takhsis, daryafti FROM list_proje WHERE cod_proje = ?"_s);
        q.addBindValue(code);
        q.exec();
        QStringList values;
        if (q.next())
            for (int i = 0; i < 4; ++i) values << q.value(i).toString();
        return values;
    }
    // -1 marks a failed query, which then cannot be taken for an empty table.
    int projectRows() {
        QSqlQuery q(year);
        q.exec(u"SELECT COUNT(*) FROM list_proje"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }
    static QStringList codes(const InKindAccount &account) {
        QStringList out;
        for (const QVariantMap &r : account.rows) out << r.value(u"cod_proje"_s).toString();
        return out;
    }

    // Debt comes from code 158 and settlement from 159, 159.1, 161 and 161.1; the remainder is
    // debt less settlement. P1 gives 1000 - 1000 = 0, P2 gives 0 - 500 = -500 and P3 gives 0 - 250
    // = -250.
    void typicalYear() {
        project(u"P1"_s); // fully settled
        inKindLine(u"P1"_s, 158, 1000);
        inKindLine(u"P1"_s, 159, 600);
        inKindLine(u"P1"_s, 159.1, 300);
        inKindLine(u"P1"_s, 161, 100);
        inKindLine(u"P1"_s, 12, 77); // not in kind
        project(u"P2"_s);            // settled without a debt line
        inKindLine(u"P2"_s, 159, 300);
        inKindLine(u"P2"_s, 161.1, 200);
        project(u"P3"_s); // only a sub-code line
        inKindLine(u"P3"_s, 159.1, 250);
        inKindLine(u"P9"_s, 158, 5000);                                             // no project-list row
        // It has no in-kind lines but already carries 999 in a_h, the value a run writes. Choosing
        // projects by that column alone would list it.
        project(u"P5"_s, {{u"a_h"_s, 999}, {u"atbar"_s, 50}, {u"daryafti"_s, 50}}); // left by another report
        // Two contracts for one project: K1, inserted first, is the one the account shows.
        contract({{u"proje"_s, u"P2"_s}, {u"garardad"_s, u"K1"_s}, {u"onvan_sharkat"_s, u"شركت يك"_s}});
        contract({{u"proje"_s, u"P2"_s}, {u"garardad"_s, u"K2"_s}, {u"onvan_sharkat"_s, u"شركت دو"_s}});
    }
};

} // namespace

// AllProjects lists the projects that have in-kind lines and a row in the project list; Remaining
// drops those that come to 0.
TEST_F(InKind, projectsComeFromTheLinesAndEachRunListsItsOwn) {
    typicalYear();
    const InKindAccount all = runInKindAccount(year, contracts, InKindRun::AllProjects);
    ASSERT_TRUE(all.ok()) << all.error.toStdString();
    EXPECT_EQ(codes(all), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    EXPECT_EQ(all.projectsWritten, 3);
    EXPECT_EQ(projectColumns(u"P1"_s), (QStringList{u"999"_s, u"1000"_s, u"1000"_s, u"0"_s}));
    EXPECT_EQ(projectColumns(u"P2"_s), (QStringList{u"999"_s, u"0"_s, u"500"_s, u"-500"_s}));
    EXPECT_EQ(projectColumns(u"P3"_s), (QStringList{u"999"_s, u"0"_s, u"250"_s, u"-250"_s}));
    // P5 reads as it was seeded, with takhsis still NULL: the run does not clear projects it does
    // not cover.
    EXPECT_EQ(projectColumns(u"P5"_s), (QStringList{u"999"_s, u"50"_s, QString(), u"50"_s}));
    // These are P1, P2, P3 and P5. The line for P9 does not create a project row.
    EXPECT_EQ(projectRows(), 4);
    const QVariantMap p2 = all.rows[1];
    EXPECT_EQ(p2.value(u"garardad"_s).toString(), u"K1"_s);
    EXPECT_EQ(p2.value(u"onvan_sharkat"_s).toString(), u"شركت يك"_s);
    EXPECT_EQ(p2.value(u"daryafti"_s).toString(), u"-500"_s);
    // P1 has no contract, so its contract columns are null, but it is listed all the same.
    EXPECT_TRUE(all.rows[0].value(u"garardad"_s).isNull());

    const InKindAccount remaining = runInKindAccount(year, contracts, InKindRun::Remaining);
    ASSERT_TRUE(remaining.ok()) << remaining.error.toStdString();
    // A negative remainder counts as remaining; the 0 of P1 does not.
    EXPECT_EQ(codes(remaining), (QStringList{u"P2"_s, u"P3"_s}));
}

TEST_F(InKind, theMainWindowRunsItByNameWithoutShowingIt) {
    typicalYear();
    // Hides the fixture's registry of the same name, so this test works with the one window it
    // registers itself.
    ui::WindowRegistry registry;
    const ui::WindowContext context = listsContext();
    registry.registerWindow(InKindAccountWindow::kName,
                            [context](ui::WindowRegistry &) { return new InKindAccountWindow(context); });
    // Button6 is the run over remaining projects and Button1, further down, the one over all of
    // them. Button2 has no run behind it: it returns false and the number of prints stays at two.
    EXPECT_TRUE(registry.runCommand(u"TForm105"_s, u"Button6"_s));
    EXPECT_FALSE(registry.window(u"TForm105"_s)->isVisible());
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printedColumn(u"cod_proje"_s), (QStringList{u"P2"_s, u"P3"_s}));
    const QStringList texts = printedTexts();
    // -750 is the total of the remainders, -500 for P2 and -250 for P3.
    for (const QString &t : {texts::kInKindCaption, texts::kInKindNumber, u"-750"_s, u"شركت يك"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();

    EXPECT_TRUE(registry.runCommand(u"TForm105"_s, u"Button1"_s));
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printedColumn(u"cod_proje"_s).size(), 3);
    EXPECT_FALSE(registry.runCommand(u"TForm105"_s, u"Button2"_s));
    EXPECT_EQ(printed.size(), 2u);
}

TEST_F(InKind, aDatabaseErrorIsShownAndNothingPrints) {
    typicalYear();
    QSqlQuery(year).exec(u"DROP TABLE list_proje"_s);
    // Must exist before the run, so that it is there when the error message comes up. One message
    // is expected, not one for each project.
    ui::testing::ModalCatcher catcher;
    InKindAccountWindow window(listsContext());
    EXPECT_FALSE(window.runCommand(InKindAccountWindow::kAllProjects));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(catcher.texts().size(), 1);
}

// A debt of 5,000,000,000,000,000,000 against a settlement of −5,000,000,000,000,000,000 leaves a remaining debt past
// 64 bits: the run is refused with the figure and the project named, and no project row is written.
TEST_F(InKind, aRemainingDebtPastSixtyFourBitsIsRefusedAndNothingIsWritten) {
    typicalYear();
    project(u"P7"_s);
    inKindLine(u"P7"_s, 158, 5'000'000'000'000'000'000);
    // Each line fits in 64 bits by itself; it is subtracting this negative settlement that gives
    // 1e19.
    inKindLine(u"P7"_s, 159, -5'000'000'000'000'000'000);
    const InKindAccount account = runInKindAccount(year, contracts, InKindRun::AllProjects);
    EXPECT_TRUE(account.error.contains(u"مانده بدهي"_s) && account.error.contains(u"P7"_s))
        << account.error.toStdString();
    EXPECT_TRUE(account.rows.isEmpty());
    // The figures of P1 are acceptable on their own, so its NULL columns show that the refusal
    // covers the whole run and not just P7.
    EXPECT_EQ(projectColumns(u"P1"_s), (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(projectColumns(u"P7"_s), (QStringList{QString(), QString(), QString(), QString()}));
}

// A figure wider than its column, and the print's totals line past 64 bits, refuse the run in the print's words
// before any project row is written.
TEST_F(InKind, aFigurePastItsColumnOrATotalPast64BitsIsRefusedBeforeWriting) {
    // In the first case 2 × 6e17 = 1.2e18 has 19 digits. In the second each debt of 9.5e17 fits
    // its column, but ten of them and the 1000 of P1 make 9,500,000,000,000,001,000, above the
    // 64-bit limit of about 9.22e18. The 5000 of P9 is not in that sum, as P9 has no row in the
    // project list.
    const struct {
        const char *name;
        int projects;
        int linesEach;
        qint64 amount;
        QString figure;
        QString named;
        QString because;
    } cases[] = {
        {"a debt past its column", 1, 2, 600'000'000'000'000'000,
         u"مبلغ بدهي (\u20661,200,000,000,000,000,000\u2069)"_s, u"در شماره پروژه «Q0»"_s, u"18 رقم"_s},
        {"the debts' total", 10, 1, 950'000'000'000'000'000, u"مبلغ بدهي (\u20669,500,000,000,000,001,000\u2069)"_s,
         u"در «جمع»"_s, u"بزرگترين عدد"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing both tables, lines from the first case would still count and the total
        // named in the second would differ.
        QSqlQuery(year).exec(u"DELETE FROM list_proje"_s);
        QSqlQuery(year).exec(u"DELETE FROM zir_form_sabt_hazina"_s);
        typicalYear();
        for (int p = 0; p < c.projects; ++p) {
            project(u"Q%1"_s.arg(p));
            for (int l = 0; l < c.linesEach; ++l) inKindLine(u"Q%1"_s.arg(p), 158, c.amount);
        }
        const InKindAccount account = runInKindAccount(year, contracts, InKindRun::AllProjects);
        EXPECT_TRUE(account.error.contains(c.figure)) << account.error.toStdString();
        EXPECT_TRUE(account.error.contains(c.named)) << account.error.toStdString();
        EXPECT_TRUE(account.error.contains(c.because)) << account.error.toStdString();
        EXPECT_TRUE(account.rows.isEmpty());
        // Q0 exists in both cases and takes part in the refusal; P1 stands for the projects whose
        // own figures are acceptable.
        for (const QString &code : {u"P1"_s, u"Q0"_s})
            EXPECT_EQ(projectColumns(code), (QStringList{QString(), QString(), QString(), QString()}))
                << code.toStdString();
    }
}
