/*
 * Reads the expense lines of `zir_form_sabt_hazina` between two dates and turns them into report
 * rows. The work balance goes by the registration date: compute() reads the lines in `ID` order,
 * counts the funded remittances in that order, and only then sorts and numbers the lines. The VAT
 * list goes by `tarikh`, narrows the heading codes in the query and checks each row again in code.
 * Both return no value when the query fails.
 */
#include "reports/remittances/work_balance_rules.h"

#include "common/amount.h"
#include "common/fixed_title.h"
#include "common/persian_date.h"
#include "common/remittance_codes.h"
#include "reports/remittances/remittance_texts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vartash::reports::remittances {

namespace {

// Dates of these lists are stored with a two-digit year ("05/01/15") or a four-digit one ("1403/02/02"), so a text
// range on the typed two-digit ends would also take "1xxx/..." texts of other years: the ends and the stored texts
// compare by their order keys, in which both spellings of a day are one.
db::Condition onOrderKeysBetween(const QString &column, const QString &from, const QString &to) {
    // Both ends are included, so the same day given twice selects the lines of that day.
    return db::Condition::dateCompare(column, db::Condition::Op::GreaterOrEqual, from) &&
           db::Condition::dateCompare(column, db::Condition::Op::LessOrEqual, to);
}

// Serves both as the select list and, after `radif`, as the columns of the report rows, so a
// column added here reaches both.
const QStringList kLineColumns = {QStringLiteral("ID"),
                                  QStringLiteral("proje"),
                                  QStringLiteral("onvan_manb"),
                                  QStringLiteral("riz_fasl"),
                                  QStringLiteral("date_sabt"),
                                  QStringLiteral("time_sabt"),
                                  QStringLiteral("user_sabt"),
                                  QStringLiteral("tarikh"),
                                  QStringLiteral("havala"),
                                  QStringLiteral("mablag"),
                                  QStringLiteral("cod"),
                                  QStringLiteral("sarfasl"),
                                  QStringLiteral("sharh_pardakht"),
                                  QStringLiteral("barname"),
                                  QStringLiteral("manb")};

} // namespace

QStringList WorkBalanceRules::sortChoices() {
    return {texts::kSortByDate,    texts::kSortByTime,       texts::kSortByPlan,
            texts::kSortByProject, texts::kSortBySource,     texts::kSortByChapter,
            texts::kSortByAmount,  texts::kSortByRemittance, texts::kSortById};
}

std::optional<QString> WorkBalanceRules::sortColumn(const QString &choice) {
    // Runs parallel to sortChoices(): the entry at an index is the column of the choice at that
    // index, so the fourth choice, project, gives `proje`. A new choice must go in at the same
    // place in both lists.
    static const QStringList columns = {
        QStringLiteral("date_sabt"), QStringLiteral("time_sabt"), QStringLiteral("barname"),
        QStringLiteral("proje"),     QStringLiteral("manb"),      QStringLiteral("riz_fasl"),
        QStringLiteral("mablag"),    QStringLiteral("havala"),    QStringLiteral("ID")};
    const int index = int(indexOfTitle(choice, sortChoices())); // the box can be typed into
    if (index < 0) return std::nullopt;
    return columns.at(index);
}

db::Condition WorkBalanceRules::registeredBetween(const QString &from, const QString &to) {
    return onOrderKeysBetween(QStringLiteral("date_sabt"), from, to);
}

// Compares each line only with its neighbour, so the result depends on the order of the list.
// Numbers 120, 120, 121, 122 with codes 5, 7, 7, 1 give 2: the first line counts, the second
// repeats 120, the third brings 121, and the last is left out for its code 1. A number that
// returns after another one counts again.
qint64 WorkBalanceRules::fundedRemittances(const QList<QPair<QString, double>> &remittanceAndCode) {
    if (remittanceAndCode.isEmpty()) return 0;
    qint64 count = remittanceAndCode.first().first.isEmpty() ? 0 : 1;
    for (int i = 1; i < remittanceAndCode.size(); ++i) {
        const QString previous = QString::number(parseAmount(remittanceAndCode.at(i - 1).first));
        if (remittanceAndCode.at(i).first != previous && remittanceAndCode.at(i).second != 1) ++count;
    }
    return count;
}

std::optional<WorkBalance> WorkBalanceRules::compute(const QSqlDatabase &db, const QString &from, const QString &to,
                                                     const QString &orderColumn, QString *error) {
    db::Select select;
    select.table = QStringLiteral("zir_form_sabt_hazina");
    select.columns = kLineColumns;
    select.where = registeredBetween(from, to);
    // fundedRemittances() needs the lines in this order, and the sort below falls back on it for
    // equal values.
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    QList<QSqlRecord> lines;
    QList<QPair<QString, double>> remittances;
    while (query.next()) {
        lines << query.record();
        remittances << qMakePair(query.value(QStringLiteral("havala")).toString(),
                                 query.value(QStringLiteral("cod")).toDouble());
    }
    WorkBalance balance;
    balance.fundedRemittances = fundedRemittances(remittances);
    if (!orderColumn.isEmpty() && orderColumn != QStringLiteral("ID")) {
        const bool numeric = orderColumn == QStringLiteral("mablag");
        const bool date = orderColumn == QStringLiteral("date_sabt");
        // The stable sort keeps lines with equal values in `ID` order. Amounts compare as numbers,
        // because as text 10 would come before 9, and registration dates go through dateLess()
        // because their years may have two or four digits. The other columns compare as text.
        std::stable_sort(lines.begin(), lines.end(), [&](const QSqlRecord &a, const QSqlRecord &b) {
            const QVariant x = a.value(orderColumn), y = b.value(orderColumn);
            if (numeric) return amountFromVariant(x) < amountFromVariant(y);
            if (date) return dateLess(x.toString(), y.toString());
            return QString::compare(x.toString(), y.toString()) < 0;
        });
    }
    QStringList columns = kLineColumns;
    columns.prepend(QStringLiteral("radif"));
    balance.rows = report::ReportDataset(columns);
    int number = 0;
    for (const QSqlRecord &line : lines) {
        // Numbered after the sort, so `radif` runs from 1 in the order listed. It must come first,
        // as it does in `columns`.
        QVariantList values{++number};
        for (const QString &column : kLineColumns) values << line.value(column);
        balance.rows.addRow(values);
    }
    return balance;
}

std::optional<report::ReportDataset> WorkBalanceRules::vatLines(const QSqlDatabase &db, const QString &county,
                                                                const QString &from, const QString &to,
                                                                QString *error) {
    db::Select select;
    select.table = QStringLiteral("zir_form_sabt_hazina");
    select.columns = {QStringLiteral("proje"),     QStringLiteral("onvan_proje"), QStringLiteral("sherkat"),
                      QStringLiteral("gharardad"), QStringLiteral("tarikh"),      QStringLiteral("sarfasl"),
                      QStringLiteral("mablag"),    QStringLiteral("cod")};
    const QString giranda = QStringLiteral("giranda");
    // An empty county selects the lines whose `giranda` is null or empty, not the lines of all
    // counties. The code range takes 160 but not 169 and only limits what is fetched.
    select.where = onOrderKeysBetween(QStringLiteral("tarikh"), from, to) &&
                   (county.isEmpty() ? db::Condition::isNullOrEmpty(giranda)
                                     : db::Condition::typedEquals(select.table, giranda, county)) &&
                   db::Condition::compare(QStringLiteral("cod"), db::Condition::Op::GreaterOrEqual, 160) &&
                   db::Condition::compare(QStringLiteral("cod"), db::Condition::Op::Less, 169);
    select.orderBy = {QStringLiteral("ID")};
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!select.exec(db, query, error)) return std::nullopt;
    report::ReportDataset rows(select.columns);
    while (query.next()) {
        // isVatCode() has the final say on a line within the range. The 7 is the position of `cod`
        // in select.columns and must follow it if the columns are rearranged.
        if (!isVatCode(HeadingCode::fromVariant(query.value(7)))) continue;
        QVariantList values;
        for (int c = 0; c < select.columns.size(); ++c) values << query.value(c);
        rows.addRow(values);
    }
    return rows;
}

} // namespace vartash::reports::remittances
