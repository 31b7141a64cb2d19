// The yearly prepayment lists: the contract rows of each named year, the paid (12) and settled (13) sums of their
// positive lines, and the rows left as they were.
#include "contracts_fixture.h"

#include "contracts/final_contract/yearly_prepayment_rules.h"

namespace contracts_test {

namespace {

// Stores contracts with known old values, adds payment lines, runs the yearly list by its year
// name and checks which contracts are listed and what the run wrote into t, t1 and t2. row() and
// line() have to come before listed(), since listed() performs the run. The values are then read
// back from the stored rows by the ids that row() returned.
class YearlyPrepaymentLists : public ContractsDb {
protected:
    // The old values 11 and 22 differ from the sums expected later, so a rewritten column can be
    // told from an untouched one.
    qint64 row(const QString &number, const QString &date) {
        return contract({{u"garardad"_s, number},
                         {u"t_garardad"_s, date},
                         {u"t"_s, u"قبلي"_s},
                         {u"t1"_s, u"11"_s},
                         {u"t2"_s, u"22"_s}});
    }
    QStringList listed(const QString &yearName) {
        const contracts::YearlyPrepaymentRun r = contracts::runYearlyPrepayment(contracts, year, yearName);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        QStringList out;
        for (const QVariantMap &row : r.rows) out << row.value(u"garardad"_s).toString();
        return out;
    }
};

} // namespace

TEST_F(YearlyPrepaymentLists, EachYearWalksItsOwnContractDates) {
    const QList<QPair<QString, QString>> dated = {
        {u"G1"_s, u"86/12/30"_s}, {u"G2"_s, u"87/01/01"_s}, {u"G3"_s, u"87/12/30"_s}, {u"G4"_s, u"88/01/01"_s},
        {u"G5"_s, u"88/12/30"_s}, {u"G6"_s, u"89/01/01"_s}, {u"G7"_s, u"90/01/01"_s}, {u"G8"_s, u"95/06/01"_s}};
    for (const auto &[number, date] : dated) {
        row(number, date);
        // Each contract gets a positive code 12 line, so the date alone decides whether it is
        // listed.
        line(number, 12, 100);
    }
    // Both ends of the year count: 87/01/01 and 87/12/30 are in, while 86/12/30 and 88/01/01 are
    // out.
    EXPECT_EQ(listed(u"87"_s), (QStringList{u"G2"_s, u"G3"_s}));
    EXPECT_EQ(listed(u"88"_s), (QStringList{u"G4"_s, u"G5"_s}));
    // The latest year has no upper bound: later contracts are listed too.
    EXPECT_EQ(listed(u"89"_s), (QStringList{u"G6"_s, u"G7"_s, u"G8"_s}));
}

TEST_F(YearlyPrepaymentLists, SumsPositivePaidAndSettledLinesAndLeavesUnlistedRowsAlone) {
    const qint64 both = row(u"H1"_s, u"89/02/01"_s);
    line(u"H1"_s, 12, 300);
    line(u"H1"_s, 12, 200);
    line(u"H1"_s, 13, 120);
    line(u"H1"_s, 12, -50); // amounts of 0 or less are ignored
    line(u"H1"_s, 14, 999); // other codes count nowhere
    const qint64 settledOnly = row(u"H2"_s, u"89/02/01"_s);
    line(u"H2"_s, 13, 40);
    const qint64 nothingPositive = row(u"H3"_s, u"89/02/01"_s);
    line(u"H3"_s, 12, 0);
    line(u"H3"_s, 13, -7);
    const qint64 otherYear = row(u"H4"_s, u"88/02/01"_s);
    line(u"H4"_s, 12, 5);

    // H3 is missing for want of a positive line, H4 because its date is in 88.
    EXPECT_EQ(listed(u"89"_s), (QStringList{u"H1"_s, u"H2"_s}));
    const auto values = [this](qint64 id) {
        return QStringList{stored(id, u"t"_s).toString(), stored(id, u"t1"_s).toString(),
                           stored(id, u"t2"_s).toString()};
    };
    // 300 + 200 = 500; had the -50 been counted, t1 would be 450.
    EXPECT_EQ(values(both), (QStringList{u"p"_s, u"500"_s, u"120"_s}));
    // With no code 12 line, t1 is written as 0 and does not keep its old 11.
    EXPECT_EQ(values(settledOnly), (QStringList{u"p"_s, u"0"_s, u"40"_s}));
    // H3 is dated within the list's range, so its old mark in t is cleared, yet t1 and t2 keep
    // their values.
    EXPECT_EQ(values(nothingPositive), (QStringList{u""_s, u"11"_s, u"22"_s}));
    EXPECT_EQ(values(otherYear), (QStringList{u"قبلي"_s, u"11"_s, u"22"_s}));
}

} // namespace contracts_test
