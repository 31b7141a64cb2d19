// Negative chapter balances: receipts per chapter against payments in the legacy numbering, the flags, the chapters
// left with the last project's figures and the printed list.
#include "analysis_fixture.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "reports/analysis/negative_chapters_window.h"

#include <QSqlRecord>

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

class NegativeChapters : public AnalysisDatabase {
public:
    void SetUp() override {
        AnalysisDatabase::SetUp();
        for (const char *code : {"10100", "20100", "60100"}) chapterIds[code] = insert("Fosol", {{"Cod", code}});
    }
    void paidIn(const QString &project, const QString &chapter, double code, qint64 amount,
                const QString &source = QStringLiteral("1")) {
        line({{"proje", project}, {"riz_fasl", chapter}, {"cod", code}, {"mablag", amount}, {"manb", source}});
    }
    void runWindow() {
        NegativeChaptersWindow window(context);
        ASSERT_TRUE(window.runCommand(kNegativeChaptersRun));
        ASSERT_FALSE(printed.empty());
    }
    QStringList printedRows() const {
        QStringList out;
        const report::ReportDataset *rows = printed.back().data.dataset(QStringLiteral("rows"));
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->value(i, "cod_proje").toString() + "|" + rows->value(i, "p_p").toString() + "|" +
                       rows->value(i, "jam_pardakht").toString();
        return out;
    }
    // Every value of the organisation record, in column order.
    QVariantList organisation() {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec("SELECT * FROM masolin"));
        QVariantList out;
        while (query.next())
            for (int c = 0; c < query.record().count(); ++c) out << query.value(c);
        return out;
    }
    QHash<QString, qint64> chapterIds;
};

} // namespace

TEST_F(NegativeChapters, ProjectsPaidBeyondTheirChapterReceiptsAreListed) {
    listProject("NEG");
    creditRow("NEG", "1", {{"daryafti4", 100}});
    paidIn("NEG", "20100", 1, 150);
    listProject("EXACT");
    creditRow("EXACT", "1", {{"daryafti4", 60}});
    creditRow("EXACT", "2", {{"daryafti4", 40}});
    paidIn("EXACT", "20100", 1, 100);
    listProject("NEW");
    paidIn("NEW", "10100", 170, 500); // 170 does not count here
    listProject("TWO");
    paidIn("TWO", "10100", 1, 10);
    paidIn("TWO", "60100", 2, 30);
    listProject("SOURCE2");
    paidIn("SOURCE2", "10100", 1, 10, "2");
    // The chapter's last line by `ID` decides the source, whatever the earlier lines hold.
    listProject("LAST2");
    paidIn("LAST2", "10100", 1, 10, "1");
    paidIn("LAST2", "10100", 1, 10, "2");
    listProject("FIRST2");
    paidIn("FIRST2", "10100", 1, 10, "2");
    paidIn("FIRST2", "10100", 1, 10, "1");
    const QVariantList organisationBefore = organisation();
    runWindow();
    EXPECT_EQ(organisation(), organisationBefore) << "a run writes nothing into the organisation record";
    EXPECT_EQ(printedRows(), QStringList({"NEG|20100|-50", "TWO|60100|-30", "FIRST2|10100|-20"}));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM list_proje WHERE cod_proje = 'LAST2'"), -20);
    EXPECT_TRUE(value("SELECT manb FROM list_proje WHERE cod_proje = 'LAST2'").isNull());
    EXPECT_EQ(value("SELECT manb FROM list_proje WHERE cod_proje = 'FIRST2'").toString(), QStringLiteral("1"));
    EXPECT_EQ(value("SELECT manb FROM list_proje WHERE cod_proje = 'NEG'").toString(), QStringLiteral("1"));
    EXPECT_EQ(amount("SELECT jam_pardakht FROM list_proje WHERE cod_proje = 'SOURCE2'"), -10)
        << "the remainder is kept, only the flag is withheld";
    EXPECT_TRUE(value("SELECT manb FROM list_proje WHERE cod_proje = 'SOURCE2'").isNull());
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("10/1")));
}

TEST_F(NegativeChapters, ChaptersKeepTheLastProjectAndEveryRunResetsTheFlags) {
    listProject("A");
    creditRow("A", "1", {{"daryafti1", 100}, {"daryafti8", 70}});
    paidIn("A", "10100", 13, 40);
    paidIn("A", "10100", 14, 10);
    paidIn("A", "10100", 5, 200);
    runWindow();
    EXPECT_EQ(amount(QStringLiteral("SELECT daryafti FROM Fosol WHERE ID = %1").arg(chapterIds["10100"])), 100);
    EXPECT_EQ(amount(QStringLiteral("SELECT t_p FROM Fosol WHERE ID = %1").arg(chapterIds["10100"])), 30);
    EXPECT_EQ(amount(QStringLiteral("SELECT h_g FROM Fosol WHERE ID = %1").arg(chapterIds["10100"])), 10);
    EXPECT_EQ(amount(QStringLiteral("SELECT mande FROM Fosol WHERE ID = %1").arg(chapterIds["10100"])), 100 - 240);
    // A chapter without lines: 0 paid and 0 remainder, not the receipts.
    EXPECT_EQ(value(QStringLiteral("SELECT jam_pardakht FROM Fosol WHERE ID = %1").arg(chapterIds["60100"])).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("SELECT mande FROM Fosol WHERE ID = %1").arg(chapterIds["60100"])).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(printedRows(), QStringList{"A|10100|-140"});

    QSqlQuery(db).exec("DELETE FROM zir_form_sabt_hazina");
    runWindow();
    EXPECT_TRUE(printedRows().isEmpty());
    EXPECT_TRUE(value("SELECT manb FROM list_proje").isNull());
}

// A chapter whose paid sum passes the 64-bit range (corrupt amounts) fails the run naming the project and chapter,
// whether the database found it or an amount stored as text took it past; nothing is flagged then.
TEST_F(NegativeChapters, AChapterSumPastTheRangeFailsNamingItsKey) {
    const qint64 huge = 5'000'000'000'000'000'000;
    const QList<QVariant> secondAmounts = {huge, QStringLiteral("5,000,000,000,000,000,000")};
    for (const QVariant &second : secondAmounts) {
        SCOPED_TRACE(second.toString().toStdString());
        QSqlQuery(db).exec("DELETE FROM zir_form_sabt_hazina");
        QSqlQuery(db).exec("DELETE FROM list_proje");
        listProject("OK");
        creditRow("OK", "1", {{"daryafti4", 10}});
        paidIn("OK", "20100", 1, 50);
        listProject("BIG");
        paidIn("BIG", "20100", 1, huge);
        line({{"proje", "BIG"}, {"riz_fasl", "20100"}, {"cod", 1}, {"mablag", second}, {"manb", "1"}});
        QString error;
        EXPECT_FALSE(NegativeChaptersRules::run(db, {}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("جمع پرداختي در كد پروژه «BIG» فصل «20100»"))) << error.toStdString();
        EXPECT_TRUE(value("SELECT jam_pardakht FROM list_proje WHERE cod_proje = 'OK'").isNull());
    }
}

// Every project and chapter whose paid sum passes the range is named, in the order the print goes: projects in their
// table's order (not their codes'), each project's chapters by code.
TEST_F(NegativeChapters, EveryKeyPastTheRangeIsNamedInPrintOrder) {
    const qint64 huge = 5'000'000'000'000'000'000;
    for (const char *project : {"9", "2"}) {
        listProject(QString::fromLatin1(project));
        for (const char *chapter : {"20100", "10100"})
            for (int i = 0; i < 2; ++i) paidIn(QString::fromLatin1(project), QString::fromLatin1(chapter), 1, huge);
    }
    QString error;
    EXPECT_FALSE(NegativeChaptersRules::run(db, {}, &error));
    expectNamedInOrder(error, {QStringLiteral("كد پروژه «9» فصل «10100»"), QStringLiteral("كد پروژه «9» فصل «20100»"),
                               QStringLiteral("كد پروژه «2» فصل «10100»"), QStringLiteral("كد پروژه «2» فصل «20100»")});
    EXPECT_TRUE(value("SELECT jam_pardakht FROM list_proje WHERE cod_proje = '9'").isNull());
}

// Amounts the house rule reads as 0 count 0 in a chapter's paid sum, which stays exact past the precision of a
// double: fractions between -1 and 1 and a text without digits beside a sum past 2^53 (a floating sum would keep
// only its even neighbour); then values past 64 bits too (stored as 1e20, or as a text with a word after it).
TEST_F(NegativeChapters, AmountsThatReadZeroCountZeroInTheChapterSums) {
    const qint64 past53 = 9'007'199'254'740'995;
    listProject("ZERO");
    creditRow("ZERO", "1", {{"daryafti4", 100}});
    listProject("HUGE");
    creditRow("HUGE", "1", {{"daryafti4", 10}});
    const auto paidLines = [this](const char *project, const QVariantList &amounts) {
        for (const QVariant &amount : amounts)
            line({{"proje", project}, {"riz_fasl", "20100"}, {"cod", 1}, {"mablag", amount}, {"manb", "1"}});
    };
    paidLines("ZERO", {past53, 0.6, -0.4, QStringLiteral("بدون مبلغ")});
    const struct {
        QVariantList added;
        qint64 huge;
    } stages[] = {{{50}, 10 - 50},
                  {{QStringLiteral("1,000"), 1e20, QStringLiteral("99999999999999999999"),
                    QStringLiteral("99999999999999999999 ريال")},
                   10 - 1050}};
    for (const auto &stage : stages) {
        paidLines("HUGE", stage.added);
        QString error;
        ASSERT_TRUE(NegativeChaptersRules::run(db, {}, &error)) << error.toStdString();
        EXPECT_EQ(amount("SELECT jam_pardakht FROM list_proje WHERE cod_proje = 'ZERO'"), 100 - past53);
        EXPECT_EQ(amount("SELECT jam_pardakht FROM list_proje WHERE cod_proje = 'HUGE'"), stage.huge);
    }
}
