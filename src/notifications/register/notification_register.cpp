#include "notifications/register/notification_register.h"

#include "common/amount.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vartash::notifications {

using db::Condition;

db::Condition selectionFilter(const SelectionKey &key) {
    return Condition::equals(QStringLiteral("tarh"), key.plan) &&
           Condition::equals(QStringLiteral("manb"), key.source) &&
           Condition::equals(QStringLiteral("proje"), key.project);
}

const std::array<QString, 3> &creditColumns() {
    static const std::array<QString, 3> columns{QStringLiteral("atbar_fasl_aval"), QStringLiteral("atbar_fasl_dovom"),
                                                QStringLiteral("atbar_fasl_haftom")};
    return columns;
}

const std::array<QString, 3> &receivedColumns() {
    static const std::array<QString, 3> columns{QStringLiteral("daryafti_fasl_aval"),
                                                QStringLiteral("daryafti_fasl_dovom"),
                                                QStringLiteral("daryafti_fasl_haftom")};
    return columns;
}

namespace {

struct Walk {
    SelectionTotals totals;
    QVariant lastId;
};

std::optional<Walk> walkSelection(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    QStringList columns{QStringLiteral("ID"), QStringLiteral("jam_atbar"), QStringLiteral("jam_daryafti")};
    for (const QString &c : creditColumns()) columns << c;
    for (const QString &c : receivedColumns()) columns << c;
    const db::Select select{.table = kNotificationTable,
                            .columns = columns,
                            .where = selectionFilter(key),
                            .orderBy = {QStringLiteral("ID")},
                            .limit = 0};
    QSqlQuery query(db);
    if (!select.exec(db, query, error)) return std::nullopt;
    Walk walk;
    while (query.next()) {
        const QSqlRecord r = query.record();
        walk.lastId = r.value(0);
        walk.totals.creditRows += amountFromVariant(r.value(1));
        walk.totals.receivedRows += amountFromVariant(r.value(2));
        for (int i = 0; i < 3; ++i) {
            walk.totals.credit[size_t(i)] += amountFromVariant(r.value(3 + i));
            walk.totals.received[size_t(i)] += amountFromVariant(r.value(6 + i));
        }
    }
    return walk;
}

} // namespace

std::optional<SelectionTotals> readSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    const auto walk = walkSelection(db, key, error);
    if (!walk) return std::nullopt;
    return walk->totals;
}

std::optional<SelectionTotals> writeSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error) {
    const auto walk = walkSelection(db, key, error);
    if (!walk) return std::nullopt;
    if (walk->lastId.isNull()) return walk->totals;
    const SelectionTotals &t = walk->totals;
    const qint64 creditAll = t.credit[0] + t.credit[1] + t.credit[2];
    const qint64 receivedAll = t.received[0] + t.received[1] + t.received[2];
    // Written as numbers, as the amount columns hold them.
    const QList<QPair<QString, QVariant>> values{{QStringLiteral("jam_atbar_fasl_aval"), t.credit[0]},
                                                 {QStringLiteral("jam_atbar_fasl_dovom"), t.credit[1]},
                                                 {QStringLiteral("jam_atbar_fasl_haftom"), t.credit[2]},
                                                 {QStringLiteral("jam_atbar_kol"), creditAll},
                                                 {QStringLiteral("jam_daryafti_fasl_aval"), t.received[0]},
                                                 {QStringLiteral("jam_daryafti_fasl_dovom"), t.received[1]},
                                                 {QStringLiteral("jam_daryafti_fasl_haftom"), t.received[2]},
                                                 {QStringLiteral("jam_daryafti_kol"), receivedAll}};
    if (db::updateWhere(db, kNotificationTable, values, Condition::equals(QStringLiteral("ID"), walk->lastId), error) <
        0)
        return std::nullopt;
    return walk->totals;
}

} // namespace vartash::notifications
