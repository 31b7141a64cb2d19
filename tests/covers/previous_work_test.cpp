// Previous work by statement type: the code sets, the dispatcher, the source guard and the line scope, summed
// through the absorption engine.
#include "cover_fixture.h"
#include "covers/contractual/contract_payments.h"
#include "covers/contractual/previous_work.h"
#include "db/sample_data.h"
#include "name_typings.h"
#include "template_installation.h"

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// An entry of the statement-type list by its position (1-based, as the office counts them).
QString entry(int position) {
    return statementTypeList().at(position - 1);
}

CoverSheet sheetOf(const QString &project, const QString &type, const QString &contract = u"G-1"_s) {
    CoverSheet s;
    s.setText(sheetcol::project, project);
    s.setText(sheetcol::contract, contract);
    s.setText(sheetcol::statementType, type);
    return s;
}

} // namespace

TEST(PreviousWorkData, ListSetsAndDispatcherRowsAreComplete) {
    EXPECT_EQ(statementTypeList().size(), 107);
    EXPECT_EQ(statementTypeList().count(QString()), 20);
    EXPECT_EQ(previousWorkSets().size(), 35);
    EXPECT_EQ(dispatcherRows().size(), 40);
    // Every text a row names is an entry of the list, except the temporary material difference of a previous
    // contractor on a supplement, which can only be typed.
    int notListed = 0;
    for (const DispatcherRow &row : dispatcherRows()) {
        EXPECT_GE(row.set, 0);
        EXPECT_LT(row.set, 35);
        for (const QString &t : row.texts) notListed += statementTypeList().contains(t) ? 0 : 1;
    }
    EXPECT_EQ(notListed, 1);
}

TEST(PreviousWorkData, TextsNamedByTwoRowsResolveToTheLaterSet) {
    // The final types of a previous contractor on a supplement run two sets; the later one stands.
    EXPECT_EQ(PreviousWork::setsFor(entry(96)).size(), 2);
    EXPECT_EQ(PreviousWork::setsFor(entry(93)).size(), 1);
    EXPECT_FALSE(PreviousWork::resultingSet(QString()).has_value());
    EXPECT_FALSE(PreviousWork::resultingSet(entry(58)).has_value()); // left without a set
    EXPECT_TRUE(PreviousWork::sourceGuardHolds(u"1"_s));
    EXPECT_TRUE(PreviousWork::sourceGuardHolds(u"05"_s));
    EXPECT_FALSE(PreviousWork::sourceGuardHolds(u"0"_s));
    EXPECT_FALSE(PreviousWork::sourceGuardHolds(QString()));
}

// A statement type selects the set of its text however it is typed or copied: every typing of every text a row
// names gives the sets of the text, and a text no row names stays without one.
TEST(PreviousWorkData, EveryTypingOfAStatementTypeSelectsTheSetsOfItsText) {
    QStringList named;
    for (const DispatcherRow &row : dispatcherRows()) named << row.texts;
    for (const QString &text : named) {
        // The rows naming the text itself: no two texts of the list are taken for one.
        QList<int> sets;
        for (const DispatcherRow &row : dispatcherRows())
            if (row.texts.contains(text)) sets << row.set;
        for (const QString &typed : vartash::testing::typingsOf(text))
            EXPECT_EQ(PreviousWork::setsFor(typed), sets) << text.toStdString() << " typed " << typed.toStdString();
    }
    for (const QString &typed : vartash::testing::typingsOf(entry(58)))
        EXPECT_FALSE(PreviousWork::resultingSet(typed).has_value()) << typed.toStdString();
}

class PreviousWorkLines : public CoverYear {
protected:
    std::optional<qint64> previousWork(const CoverSheet &sheet, LineScope scope = LineScope::Project) {
        const LineFiguresResult r = loadLineFigures(db, sheet, scope);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.figures.previousWork;
    }
};

TEST_F(PreviousWorkLines, SumsTheCodeSetOfTheStatementType) {
    for (double code : {3.0, 4.0, 11.0, 41.0, 2.0}) line(u"P1"_s, code, 1000 * qint64(code));
    line(u"P1"_s, 5.5, 7);
    line(u"P1"_s, 7, 9);
    line(u"P1"_s, 4.0, 0);
    line(u"P2"_s, 3, 100000); // another project
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(4))), 3000 + 4000 + 11000 + 41000);
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(1))), 2000);
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(5))), 7);              // 4 < code < 7: 5.5 counts, 4 and 7 do not
    EXPECT_FALSE(previousWork(sheetOf(u"P1"_s, entry(13))).has_value()); // a separator
}

TEST_F(PreviousWorkLines, PreviousContractorAndSupplementTexts) {
    line(u"P1"_s, 139, 1);
    line(u"P1"_s, 150, 10);
    line(u"P1"_s, 142, 100);
    line(u"P1"_s, 101.3, 1000);
    line(u"P1"_s, 131.3, 2000);
    line(u"P1"_s, 101.1, 4000);
    line(u"P1"_s, 101, 8000);
    line(u"P1"_s, 133.2, 16000);
    line(u"P1"_s, 74, 32000);
    line(u"P1"_s, 83, 64000);
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(96))), 100);   // final: the 142 lines
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(93))), 11);    // temporary: 139 and 150
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(25))), 3000);  // supplement 3: 101.3 and 131.3
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(63))), 0);     // 133.2 is not in supplement 2's set
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(19))), 96000); // the entry with its trailing blank
    EXPECT_FALSE(entry(19).trimmed() == entry(19));
}

// A first line failing the source guard leaves the previous work as it was; a scope without lines has done no work.
TEST_F(PreviousWorkLines, TheSourceGuardLeavesItUnchangedAndAnEmptyScopeMakesItNothing) {
    line(u"P1"_s, 1, 500, u"0"_s);
    line(u"P1"_s, 1, 700, u"1"_s);
    line(u"P2"_s, 1, 500, QString());
    line(u"P2"_s, 1, 700, u"1"_s);
    line(u"P3"_s, 1, 500, u"1"_s);
    EXPECT_FALSE(previousWork(sheetOf(u"P1"_s, entry(1))).has_value());
    EXPECT_FALSE(previousWork(sheetOf(u"P2"_s, entry(1))).has_value());
    EXPECT_EQ(previousWork(sheetOf(u"P9"_s, entry(1))), 0);
    EXPECT_EQ(previousWork(sheetOf(u"P3"_s, entry(1))), 500);
}

TEST_F(PreviousWorkLines, ProjectScopeTakesEveryContractAndContractScopeEveryProject) {
    line(u"P1"_s, 1, 1, u"1"_s, u"G-1"_s);
    line(u"P1"_s, 1, 10, u"1"_s, u"G-2"_s);
    line(u"P2"_s, 1, 100, u"1"_s, u"G-1"_s);
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(1), u"G-1"_s)), 11);
    EXPECT_EQ(previousWork(sheetOf(u"P1"_s, entry(1), u"G-1"_s), LineScope::Contract), 101);
}

TEST(SampleCoverSheets, TheirStatementTypesAreOnTheListAndTheLinesReachTheirSheets) {
    vartash::testing::CopiedInstallation installation;
    QString error;
    ASSERT_TRUE(installation.open(QStringLiteral("sample_covers"), &error)) << error.toStdString();
    ASSERT_TRUE(db::loadSampleData(*installation.connections, &error)) << error.toStdString();
    const QSqlDatabase perYear = installation.connections->perYear();
    QSqlQuery sheets(perYear);
    ASSERT_TRUE(sheets.exec(QStringLiteral("SELECT havale, sorat_vazyat FROM rokesh_peymani")));
    int sheetCount = 0;
    while (sheets.next()) {
        const QString type = sheets.value(1).toString();
        EXPECT_TRUE(statementTypeList().contains(type)) << type.toStdString();
        EXPECT_TRUE(PreviousWork::resultingSet(type).has_value()) << type.toStdString();
        ++sheetCount;
    }
    EXPECT_GE(sheetCount, 1);
    // The expense browser's contractual cover item acts on a line with a contract code, a contract and a statement
    // type, and finds the sheet of that contract code, contract and project.
    QSqlQuery lines(perYear);
    ASSERT_TRUE(lines.exec(QStringLiteral("SELECT k_g, gharardad, proje, noe_sorat_vaziyat FROM zir_form_sabt_hazina "
                                          "WHERE noe_sorat_vaziyat <> '' AND k_g <> '' AND gharardad <> ''")));
    int reaching = 0;
    while (lines.next()) {
        EXPECT_TRUE(statementTypeList().contains(lines.value(3).toString()));
        const db::Condition sheet = db::Condition::equals(QStringLiteral("k_g"), lines.value(0).toString()) &&
                                    db::Condition::equals(QStringLiteral("garardad"), lines.value(1).toString()) &&
                                    db::Condition::equals(QStringLiteral("proje"), lines.value(2).toString());
        EXPECT_EQ(db::countRows(perYear, QStringLiteral("rokesh_peymani"), sheet, &error), 1) << error.toStdString();
        ++reaching;
    }
    EXPECT_GE(reaching, 1);
}
