// The contract's payment statement sums its remittances exactly and refuses a total past 64 bits.
#include "common/refusal_text.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "contracts/payment_statement/payment_statement_texts.h"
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

// Every row is checked against its columns once: the lines each statement prints by the names the print gives them,
// in its order, and the rows its filter leaves out by the party or contract the print heads, never by a date or
// contract no printed line shows.
TEST(PaymentStatementRefusal, RowsLeftOutOfThePrintAreNamedByItsHeading) {
    using contracts::StatementRow;
    using contracts::statement_texts::kUnlistedPayment;
    const qint64 wide = 2'000'000'000'000'000'000;
    const auto row = [](const char16_t *date, const char16_t *contract, qint64 gross, qint64 second) {
        StatementRow r;
        r.date = QString::fromUtf16(date);
        r.contract = QString::fromUtf16(contract);
        r.remittance = r.date;
        r.gross = gross;
        r.second = second;
        return r;
    };
    const auto named = [](QList<QPair<QString, QString>> parts, QStringList figures, QString note = {}) {
        return RefusedKey{std::move(parts), std::move(figures), std::move(note)};
    };
    const QString gross = u"مبلغ ناخالص پرداختي"_s, vat = u"ماليات بر ارزش افزوده"_s, date = u"تاريخ پرداخت"_s,
                  contract = u"شماره قرارداد"_s;

    // Printed: a gross amount or a value added tax above 0, by contract number; left out: neither above 0.
    const QList<StatementRow> party = {row(u"95/01/01", u"C3", wide, 0),      row(u"95/01/02", u"C1", 0, wide + 1),
                                       row(u"95/01/03", u"C2", -wide, 0),     row(u"95/01/04", u"C4", 0, -wide - 1),
                                       row(u"95/01/05", u"C0", -wide - 2, 5), row(u"95/01/06", u"C5", 0, 0)};
    const QString heading = u"ليست صورت وضعيت هاي پيمانكار :"_s;
    EXPECT_EQ(contracts::PaymentStatementRules::partyRefusal(party, contracts::StatementParty::Contractor, u"پ"_s),
              refusalText(
                  RefusedBecause::PastColumn,
                  {named({{date, u"95/01/05"_s}, {contract, u"C0"_s}}, {figureAt(gross, -wide - 2)}),
                   named({{date, u"95/01/02"_s}, {contract, u"C1"_s}}, {figureAt(vat, wide + 1)}),
                   named({{date, u"95/01/01"_s}, {contract, u"C3"_s}}, {figureAt(gross, wide)}),
                   named({{heading, u"پ"_s}}, {figureAt(gross, -wide), figureAt(vat, -wide - 1)}, kUnlistedPayment)}));

    // Printed: a premium above 0, numbered in order; left out: the rest.
    const QList<StatementRow> insurance = {row(u"95/02/01", u"G3", wide, 1), row(u"95/02/02", u"G3", -wide, -1),
                                           row(u"95/02/03", u"G3", 1000, 66), row(u"95/02/04", u"G3", wide + 1, 0)};
    EXPECT_EQ(contracts::PaymentStatementRules::contractRefusal(insurance, u"G3"_s),
              refusalText(RefusedBecause::PastColumn,
                          {named({{u"رديف"_s, u"1"_s}, {date, u"95/02/01"_s}}, {figureAt(gross, wide)}),
                           named({{u"قرارداد"_s, u"G3"_s}}, {figureAt(gross, -wide), figureAt(gross, wide + 1)},
                                 kUnlistedPayment)}));
}
