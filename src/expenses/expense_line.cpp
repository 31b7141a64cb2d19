/*
 * Turns one database row into an `ExpenseLine`, finding each value by column name, so the query
 * may order its columns freely. A column that is missing or null gives an empty text.
 */
#include "expenses/expense_line.h"

#include "common/amount.h"

namespace vartash::expenses {

ExpenseLine ExpenseLine::fromRecord(const QSqlRecord &r) {
    const auto text = [&r](const char *column) { return r.value(QString::fromLatin1(column)).toString(); };
    ExpenseLine line;
    line.id = r.value(QStringLiteral("ID")).toLongLong();
    line.project = text("proje");
    line.projectTitle = text("onvan_proje");
    line.source = text("manb");
    line.sourceTitle = text("onvan_manb");
    line.plan = text("barname");
    line.planTitle = text("onvan_barname");
    line.chapter = text("riz_fasl");
    line.county = text("giranda");
    line.contract = text("gharardad");
    line.contractCode = text("k_g");
    line.date = text("tarikh");
    line.amount = amountFromVariant(r.value(QStringLiteral("mablag")));
    // Stays a QVariant so that a null code is still distinguishable from 0.
    line.code = r.value(QStringLiteral("cod"));
    line.description = text("sharh_pardakht");
    // `document` comes from `sharh`, while `description` comes from `sharh_pardakht`.
    line.document = text("sharh");
    line.remittance = text("havala");
    line.remittanceDate = text("t_havale");
    line.statementType = text("noe_sorat_vaziyat");
    line.stampUser = text("user_sabt");
    return line;
}

} // namespace vartash::expenses
