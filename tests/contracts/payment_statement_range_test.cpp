// The contract's payment statement sums its remittances exactly and refuses a total past 64 bits.
#include "contracts/payment_statement/payment_statement_rules.h"
#include "contracts_fixture.h"

using namespace contracts_test;

namespace {

class PaymentStatementRange : public ContractsDb {
protected:
    void remittance(const QString &number, qint64 amount) {
        QString error;
        ASSERT_GE(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                {{u"gharardad"_s, u"C1"_s},
                                 {u"havala"_s, number},
                                 {u"tarikh"_s, u"05/02/01"_s},
                                 {u"cod"_s, 101},
                                 {u"mablag"_s, amount}},
                                &error),
                  0)
            << error.toStdString();
    }
};

} // namespace

// Each remittance's statement figure fits; the contract's total of them is refused, named, once it does not.
TEST_F(PaymentStatementRange, TheTotalOfTheRemittancesIsRefusedPastTheRange) {
    const qint64 five = 5'000'000'000'000'000'000;
    remittance(u"1"_s, five);
    remittance(u"2"_s, five);
    remittance(u"3"_s, -five);
    QString error;
    const auto fits = contracts::PaymentStatementRules::contractRows(year, u"C1"_s, &error);
    ASSERT_TRUE(fits) << error.toStdString();
    EXPECT_EQ(fits->rows.size(), 3);
    remittance(u"4"_s, five);
    EXPECT_FALSE(contracts::PaymentStatementRules::contractRows(year, u"C1"_s, &error));
    EXPECT_TRUE(error.contains(u"10,000,000,000,000,000,000"_s)) << error.toStdString();
}
