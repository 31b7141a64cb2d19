// The contract lists and the party statement on the sample data, whose contracts and lines run from 1390 to 1405:
// dates compare in century order, so the contracts and payments of the 1400s are listed and figured.
#include "contracts/final_contract/final_contract_rules.h"
#include "contracts/handover_lists/handover_lists_rules.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "contracts/final_contract/yearly_prepayment_rules.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/installation.h"
#include "db/sample_data.h"
#include "template_installation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vartash;
using namespace vartash::contracts;
using namespace Qt::StringLiterals;

namespace {

// Runs the contract lists and the party statement on a fresh load of the sample data, to show that
// two-digit years rank by century, so that 05/07/01 comes after 95/12/29. SetUp opens the copied
// installation, loads the rows and takes two handles: contracts reaches the contract table
// gharardadha, perYear the payment lines. A case first inserts or updates the rows it needs, then
// calls a rule with these handles, and last checks the returned rows or reads a column back from
// the database.
class SampleData : public ::testing::Test, protected vartash::testing::CopiedInstallation {
protected:
    void SetUp() override {
        QString error;
        // A fatal failure here ends SetUp and keeps the case body from running on unopened
        // handles; TearDown is still called.
        ASSERT_TRUE(open(u"centuries"_s, &error)) << error.toStdString();
        ASSERT_TRUE(db::loadSampleData(*connections, &error)) << error.toStdString();
        perYear = connections->perYear();
        contracts = connections->contracts();
    }
    void TearDown() override {
        // The handles are dropped before close(), because Qt expects no QSqlDatabase copy to be in
        // use when its connection is removed.
        perYear = contracts = QSqlDatabase();
        close();
    }

    // The listed rows by contract number: number -> row.
    static QMap<QString, QVariantMap> byNumber(const QList<QVariantMap> &rows) {
        QMap<QString, QVariantMap> out;
        // insert() replaces an earlier row of the same number, so duplicates collapse, and keys()
        // comes back sorted by number whatever order the list had.
        for (const QVariantMap &row : rows) out.insert(row.value(u"garardad"_s).toString(), row);
        return out;
    }
    QVariant stored(const QString &number, const QString &column) {
        // When firstValue yields nothing, the result is a null QVariant with empty text, so a
        // comparison fails with a message instead of dereferencing an empty optional.
        return db::firstValue(contracts, u"gharardadha"_s, column, db::Condition::equals(u"garardad"_s, number))
            .value_or(QVariant());
    }

    QSqlDatabase perYear, contracts;
};

} // namespace

TEST_F(SampleData, listsWithAFloorOfThe1300sTakeTheContractsOfThe1400s) {
    // The 1401 contract, handed over provisionally, owes its 1,800,000,000 prepayment.
    const HandoverListRun undelivered = runUndeliveredList(contracts, perYear);
    ASSERT_TRUE(undelivered.ok()) << undelivered.error.toStdString();
    EXPECT_TRUE(byNumber(undelivered.rows).contains(u"1401-12"_s));

    const HandoverListRun debt = runPrepaymentDebtList(contracts, perYear, DebtOrder::ByContract);
    ASSERT_TRUE(debt.ok()) << debt.error.toStdString();
    ASSERT_TRUE(byNumber(debt.rows).contains(u"1401-12"_s));
    EXPECT_EQ(stored(u"1401-12"_s, u"t3"_s).toString(), u"1800000000"_s);

    // A final-statement payment of 1405 on the 1401 contract.
    ASSERT_GT(db::insertRow(perYear, u"zir_form_sabt_hazina"_s,
                            {{u"tarikh"_s, u"05/07/01"_s},
                             {u"havala"_s, u"5300"_s},
                             {u"gharardad"_s, u"1401-12"_s},
                             {u"cod"_s, 2},
                             {u"mablag"_s, qint64(2'500'000'000)}}),
              0);
    // The payment above must be stored before this run. Its year 05 would fall below a floor of
    // the 1300s if dates were compared as plain text.
    const FinalContractRun payments = runFinalContractList(contracts, perYear, FinalContractList::Payments);
    ASSERT_TRUE(payments.ok()) << payments.error.toStdString();
    EXPECT_TRUE(byNumber(payments.rows).contains(u"1401-12"_s));

    // The open-ended "89" list runs on past 1399; the 1390 contract is before its floor.
    const YearlyPrepaymentRun yearly = runYearlyPrepayment(contracts, perYear, u"89"_s);
    ASSERT_TRUE(yearly.ok()) << yearly.error.toStdString();
    const QMap<QString, QVariantMap> listed = byNumber(yearly.rows);
    ASSERT_TRUE(listed.contains(u"1401-12"_s));
    // Year 90 lies after the start of the 89 list, so the 1390 contract is expected here beside
    // the one of 1401.
    EXPECT_TRUE(listed.contains(u"1390-05"_s));
    // The 2,500,000,000 payment inserted above has code 2 and does not enter t1, which stays at
    // the prepayment alone.
    EXPECT_EQ(stored(u"1401-12"_s, u"t1"_s).toString(), u"1800000000"_s);
    // A closed year of the 1300s takes none of the 1400s.
    const YearlyPrepaymentRun of90 = runYearlyPrepayment(contracts, perYear, u"90"_s);
    ASSERT_TRUE(of90.ok()) << of90.error.toStdString();
    EXPECT_EQ(byNumber(of90.rows).keys(), QStringList{u"1390-05"_s});
}

TEST_F(SampleData, worksListTakesARangeAcross1400) {
    // Every sample contract handed over by type 5, so that the range alone chooses.
    ASSERT_EQ(db::updateWhere(contracts, u"gharardadha"_s, {{u"vagozari"_s, u"5"_s}, {u"onvan_paymankar"_s, u"ب"_s}},
                              db::Condition()),
              3);
    const auto numbers = [this](const QString &from, const QString &to) {
        const HandoverListRun run = runWorksList(contracts, perYear, from, to);
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void and this
        // lambda returns the numbers.
        EXPECT_TRUE(run.ok()) << run.error.toStdString();
        return byNumber(run.rows).keys();
    };
    // From 1385 to 1405. As plain text 85 is greater than 05, and the range would be empty.
    EXPECT_EQ(numbers(u"85/01/01"_s, u"05/12/29"_s), (QStringList{u"1390-05"_s, u"1401-12"_s, u"1402-07"_s}));
    EXPECT_EQ(numbers(u"85/01/01"_s, u"95/12/29"_s), QStringList{u"1390-05"_s});
    EXPECT_EQ(numbers(u"02/01/01"_s, u"05/12/29"_s), QStringList{u"1402-07"_s});
}

TEST_F(SampleData, partyStatementWithholdsByCenturyOrderAndSortsByIt) {
    QString error;
    const std::optional<QVariant> company =
        db::firstValue(perYear, u"zir_form_sabt_hazina"_s, u"sherkat"_s, db::Condition::equals(u"havala"_s, u"5188"_s));
    // *company is dereferenced below, so an empty optional has to stop the case here.
    ASSERT_TRUE(company);
    // A payment of 1394, before the thresholds, to the same company.
    ASSERT_GT(db::insertRow(perYear, u"zir_form_sabt_hazina"_s,
                            {{u"tarikh"_s, u"94/06/01"_s},
                             {u"havala"_s, u"4990"_s},
                             {u"gharardad"_s, u"1390-05"_s},
                             {u"sherkat"_s, *company},
                             {u"cod"_s, 1},
                             {u"mablag"_s, qint64(2'000'000'000)}}),
              0);
    const auto rows = PaymentStatementRules::partyRows(perYear, StatementParty::Company, company->toString(),
                                                       u"94/01/01"_s, u"05/12/29"_s, &error);
    ASSERT_TRUE(rows) << error.toStdString();
    QStringList order;
    for (const StatementRow &row : *rows) order << row.remittance;
    // Sorted as text, 94/06/01 would come after 05/04/22 and put 4990 behind 5188.
    EXPECT_EQ(order, (QStringList{u"4990"_s, u"5101"_s, u"5150"_s, u"5188"_s}));
    // A missing remittance would skip its figures silently in this loop; the order check above is
    // what reports it.
    for (const StatementRow &row : *rows) {
        if (row.remittance == u"5188"_s) {
            EXPECT_EQ(row.date, u"05/04/22"_s);
            EXPECT_EQ(row.gross, 3'250'000'000);
            // Nothing is withheld in 1405. At the 3 % of the 1394 payment the tax would be
            // 97,500,000.
            EXPECT_EQ(row.tax, 0);
        }
        if (row.remittance == u"4990"_s) {
            EXPECT_EQ(row.tax, 60'000'000); // 3 %
        }
    }
}
