// Contract remainders: the work done per contract into the selected lines, the selection and the six options.
#include "analysis_fixture.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/contract_remainders_window.h"

using namespace vartash;
using namespace vartash::reports;
using namespace vartash::reports::analysis;
using namespace vartash::reports::testing;

namespace {

class ContractRemainders : public AnalysisDatabase {
public:
    qint64 contractLine(const QString &contract, double code, qint64 amount, const QString &plan = "1") {
        return line({{"gharardad", contract}, {"proje", "P"}, {"cod", code}, {"mablag", amount}, {"barname", plan}});
    }
    void contract(const QString &number, const QString &status, const QString &settlement, qint64 claims) {
        insert("gharardadha", {{"garardad", number},
                               {"jam_kol", 1000},
                               {"onvan_vazeyat_proje", status},
                               {"v_gharardad", settlement},
                               {"mizan_motalebat", claims}});
    }
    void run(ContractRemaindersWindow &window, int option) {
        child<QRadioButton>(window, QStringLiteral("RadioButton%1").arg(option).toLatin1().constData())
            ->setChecked(true);
        click(window, "BitBtn3");
        ASSERT_TRUE(waitIdle(window));
    }
};

} // namespace

TEST_F(ContractRemainders, WorkDoneCountsEveryLineOfTheContractOnceAndIsWrittenIntoTheSelection) {
    const qint64 a = contractLine("C1", 1, 100, "1");
    const qint64 b = contractLine("C1", 134.2, 50, "1");
    const qint64 outside = contractLine("C1", 48, 30, "2");
    const qint64 outsideStatement = contractLine("C1", 134.2, 20, "2"); // outside the plan, still the contract's work
    const qint64 seventy = contractLine("C2", 70, 40, "1");
    const qint64 none = line({{"gharardad", ""}, {"cod", 1}, {"mablag", 5}, {"barname", "1"}});
    contract("C1", "", "", 0);
    ContractRemaindersWindow window(analysis);
    window.show();
    tick(window, "CheckBox2");
    setText(window, "Edit1", "1");
    run(window, 1);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", a, "jam_gh")), 170);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", b, "jam_gh")), 170);
    for (const qint64 id : {outside, outsideStatement})
        EXPECT_TRUE(storedIn("zir_form_sabt_hazina", id, "jam_gh").isNull()) << "outside the plan: summed, not written";
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", seventy, "jam_gh")), 40) << "70 counts once";
    EXPECT_TRUE(storedIn("zir_form_sabt_hazina", none, "jam_gh").isNull());
    EXPECT_EQ(printedColumn("gharardad"), QStringList({"C1", "C2"}));
    EXPECT_EQ(printedColumn("jam_gh"), QStringList({"170", "40"}));
    EXPECT_EQ(parameter("title"), texts::kTitleAll);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("شماره گزارش : 15/5")));
    EXPECT_EQ(window.status(), QString());

    // No box: every line with a contract.
    tick(window, "CheckBox2", false);
    run(window, 1);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", outside, "jam_gh")), 170);
    EXPECT_EQ(amountFromVariant(storedIn("zir_form_sabt_hazina", outsideStatement, "jam_gh")), 170);
    EXPECT_TRUE(storedIn("zir_form_sabt_hazina", none, "jam_gh").isNull());
}

TEST_F(ContractRemainders, OptionsSelectByStatusSettlementAndClaims) {
    contractLine("A48", 1, 10);
    contract("A48", texts::kArticle48, "", 0);
    contractLine("PAID", 1, 10);
    contract("PAID", "", texts::kFullyPaid, 0);
    contractLine("CLAIM", 1, 10);
    contract("CLAIM", "", "", 25);
    contractLine("PLAIN", 1, 10);
    contract("PLAIN", "", "", 0);
    ContractRemaindersWindow window(analysis);
    window.show();
    const QList<QPair<int, QStringList>> cases = {{1, {"A48", "CLAIM", "PAID", "PLAIN"}},
                                                  {2, {"PAID", "PLAIN"}},
                                                  {3, {"A48"}},
                                                  {4, {"A48", "PLAIN"}},
                                                  {6, {"PLAIN"}}};
    for (const auto &[option, expected] : cases) {
        run(window, option);
        EXPECT_EQ(printedColumn("gharardad"), expected) << option;
    }
    // The claims list keeps `jam_gh` as it stands.
    QSqlQuery(db).exec("UPDATE zir_form_sabt_hazina SET jam_gh = 7");
    run(window, 5);
    EXPECT_EQ(printedColumn("gharardad"), QStringList{"CLAIM"});
    EXPECT_EQ(amount("SELECT MIN(jam_gh) FROM zir_form_sabt_hazina"), 7);
    EXPECT_EQ(parameter("title"), texts::kTitleClaims);
}

TEST_F(ContractRemainders, ADatabaseErrorSaysSoInTheStatusLine) {
    contractLine("C1", 1, 10);
    ContractRemaindersWindow window(analysis);
    window.show();
    QSqlQuery(db).exec("DROP TABLE zir_form_sabt_hazina");
    answerMessage();
    run(window, 1);
    EXPECT_EQ(window.status(), texts::kRunFailed);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(printed.empty());
}
