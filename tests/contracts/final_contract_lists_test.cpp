// The handover and final-statement lists over a small contracts file and per-year file: which rows each list walks
// and marks, which it lists, and what the marked rows hold afterwards.
#include "contracts_fixture.h"

#include "contracts/contract_texts.h"
#include "contracts/final_contract/final_contract_rules.h"

namespace contracts_test {

namespace {

class FinalContractLists : public ContractsDb {
protected:
    qint64 row(const QString &number, const QString &status, const QString &date = u"88/01/01"_s,
               const QList<QPair<QString, QVariant>> &more = {}) {
        QList<QPair<QString, QVariant>> values = {{u"garardad"_s, number},
                                                  {u"onvan_vazeyat_proje"_s, status},
                                                  {u"t_garardad"_s, date},
                                                  {u"proje"_s, u"P"_s + number},
                                                  {u"onvan_sharkat"_s, u"شركت "_s + number}};
        return contract(values + more);
    }
    void textLine(const QString &number, const QString &statementText, qint64 amount, const QString &date = {}) {
        QString error;
        EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                                {{u"gharardad"_s, number},
                                 {u"cod"_s, 5},
                                 {u"mablag"_s, amount},
                                 {u"sorat_vazyat"_s, statementText},
                                 {u"tarikh"_s, date}},
                                &error),
                  0)
            << error.toStdString();
    }
    contracts::FinalContractRun run(contracts::FinalContractList list) {
        const contracts::FinalContractRun r = contracts::runFinalContractList(contracts, year, list);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r;
    }
    static QStringList numbers(const contracts::FinalContractRun &r) {
        QStringList out;
        for (const QVariantMap &row : r.rows) out << row.value(u"garardad"_s).toString();
        return out;
    }
};

} // namespace

TEST_F(FinalContractLists, ProvisionalListTakesContractsWithoutAFinalStatementTextHoweverItIsTyped) {
    const QString provisional = contracts::texts::kStatusProvisional;
    const qint64 withFinal = row(u"A1"_s, provisional);
    textLine(u"A1"_s, u"قطعي"_s, 100);
    const qint64 persianYeh = row(u"A2"_s, provisional); // "قطعی" as a Persian keyboard types it: the final text
    textLine(u"A2"_s, u"قطعی"_s, 100);
    const qint64 trailingBlank = row(u"A3"_s, provisional); // "ق " is a final text of its own
    textLine(u"A3"_s, u"ق "_s, 100);
    const qint64 zeroAmount = row(u"A4"_s, provisional); // only positive lines are read
    textLine(u"A4"_s, u"مابقي قطعي"_s, 0);
    const qint64 firstSource = row(u"A5"_s, provisional); // two credit sources of one contract print as one line
    const qint64 secondSource = row(u"A5"_s, provisional);
    const qint64 noCode = row(u"A7"_s, provisional); // the text decides, whatever the line's heading code
    QString error;
    EXPECT_GT(db::insertRow(year, u"zir_form_sabt_hazina"_s,
                            {{u"gharardad"_s, u"A7"_s}, {u"mablag"_s, 3}, {u"sorat_vazyat"_s, u"ق"_s}}, &error),
              0)
        << error.toStdString();
    const qint64 otherStatus = row(u"A6"_s, contracts::texts::kStatusFinal, u"88/01/01"_s, {{u"t"_s, u"p"_s}});

    const contracts::FinalContractRun r = run(contracts::FinalContractList::Provisional);
    EXPECT_EQ(numbers(r), (QStringList{u"A4"_s, u"A5"_s}));
    EXPECT_EQ(r.walked, 7);
    for (qint64 id : {withFinal, noCode, persianYeh}) EXPECT_EQ(stored(id, u"t"_s).toString(), u""_s);
    EXPECT_EQ(stored(trailingBlank, u"t"_s).toString(), u""_s);
    for (qint64 id : {zeroAmount, firstSource, secondSource}) EXPECT_EQ(stored(id, u"t"_s).toString(), u"p"_s);
    // A row another list marked is neither walked nor listed here.
    EXPECT_EQ(stored(otherStatus, u"t"_s).toString(), u"p"_s);
}

TEST_F(FinalContractLists, FinalListDatesEachListedContractByItsLastPositiveLine) {
    const QString finalStatus = contracts::texts::kStatusFinal;
    const qint64 paidOnly = row(u"B1"_s, finalStatus, u"88/01/01"_s, {{u"t2"_s, u"قديم"_s}});
    textLine(u"B1"_s, u"علي الحساب"_s, 10, u"88/02/01"_s);
    textLine(u"B1"_s, u""_s, 10, u"88/01/15"_s); // last in table order, though not the latest date
    textLine(u"B1"_s, u""_s, 0, u"88/09/09"_s);  // amount 0: not read
    const qint64 noLine = row(u"B2"_s, finalStatus, u"88/01/01"_s, {{u"t2"_s, u"قديم"_s}});
    const qint64 settled = row(u"B3"_s, finalStatus, u"88/01/01"_s, {{u"t"_s, u"p"_s}, {u"t2"_s, u"قديم"_s}});
    textLine(u"B3"_s, u"مابقي ق"_s, 5, u"88/03/03"_s);

    const contracts::FinalContractRun r = run(contracts::FinalContractList::Final);
    EXPECT_EQ(numbers(r), (QStringList{u"B1"_s, u"B2"_s}));
    EXPECT_EQ(stored(paidOnly, u"t2"_s).toString(), u"88/01/15"_s);
    EXPECT_EQ(r.rows.value(0).value(u"t2"_s).toString(), u"88/01/15"_s);
    EXPECT_EQ(stored(noLine, u"t2"_s).toString(), u""_s);
    // A contract with a final statement is cleared from the list and keeps its date.
    EXPECT_EQ(stored(settled, u"t"_s).toString(), u""_s);
    EXPECT_EQ(stored(settled, u"t2"_s).toString(), u"قديم"_s);
}

TEST_F(FinalContractLists, PaymentsListCountsFinalCodesAndTotalsTheStatementCodesOnce) {
    const QString any = contracts::texts::kStatusFinal;
    // Every code of the statement total adds 1, every other code 1000, so the total tells which counted.
    const qint64 counted = row(u"C1"_s, any, u"87/01/01"_s);
    line(u"C1"_s, 102.5, 1);
    for (double code : {1.0, 2.0, 40.0, 70.0, 71.0, 81.0, 153.0, 101.0, 102.9, 115.5, 131.0, 134.0, 139.0, 142.0})
        line(u"C1"_s, code, 1);
    for (double code : {103.0, 116.0, 132.0, 135.0, 140.0, 143.0, 100.0, 12.0, 13.0}) line(u"C1"_s, code, 1000);
    const qint64 zeroFinal = row(u"C2"_s, any, u"90/01/01"_s, {{u"t1"_s, u"77"_s}}); // a 102.5 line of 0 is not read
    line(u"C2"_s, 102.5, 0);
    line(u"C2"_s, 1, 500);
    const qint64 tooEarly = row(u"C3"_s, any, u"86/12/29"_s, {{u"t"_s, u"p"_s}});
    line(u"C3"_s, 2, 9);

    const contracts::FinalContractRun r = run(contracts::FinalContractList::Payments);
    EXPECT_EQ(numbers(r), QStringList{u"C1"_s});
    // 14 statement codes and the final line of 102.5; 70 counts once although both statement lists hold it.
    EXPECT_EQ(stored(counted, u"t1"_s).toString(), u"15"_s);
    EXPECT_EQ(stored(zeroFinal, u"t"_s).toString(), u""_s);
    EXPECT_EQ(stored(zeroFinal, u"t1"_s).toString(), u"77"_s);
    EXPECT_EQ(stored(tooEarly, u"t"_s).toString(), u"p"_s);
}

TEST_F(FinalContractLists, EveryFinalStatementCodeListsItsContract) {
    const QList<double> finalCodes = {2, 102.1, 102.2, 103.2, 102.4, 102.5, 102.6, 102.7};
    for (int i = 0; i < finalCodes.size(); ++i) {
        row(u"D%1"_s.arg(i), contracts::texts::kStatusFinal, u"88/01/01"_s);
        line(u"D%1"_s.arg(i), finalCodes[i], 10);
    }
    row(u"E1"_s, contracts::texts::kStatusFinal, u"88/01/01"_s);
    line(u"E1"_s, 102.3, 10);
    EXPECT_EQ(run(contracts::FinalContractList::Payments).rows.size(), finalCodes.size());
}

TEST_F(FinalContractLists, DatabaseErrorWritesNothing) {
    const qint64 id = row(u"F1"_s, contracts::texts::kStatusProvisional, u"88/01/01"_s, {{u"t"_s, u"x"_s}});
    QSqlQuery(year).exec(u"DROP TABLE zir_form_sabt_hazina"_s);
    const contracts::FinalContractRun r =
        contracts::runFinalContractList(contracts, year, contracts::FinalContractList::Provisional);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(stored(id, u"t"_s).toString(), u"x"_s);
}

} // namespace contracts_test
