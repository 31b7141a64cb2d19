/*
 * Turns a typed code into the title stored for it, by an equality search in one table that takes a
 * single row. Only source codes pass through the number rule first; plan and project codes are
 * searched for as given.
 */
#include "notifications/code_lookups.h"

#include "common/amount.h"
#include "db/condition.h"

#include <QSqlQuery>

namespace vartash::notifications {

using db::Condition;

namespace {

std::optional<QString> firstTitle(const QSqlDatabase &db, const QString &table, const QString &titleColumn,
                                  const Condition &where, QString *error) {
    QSqlQuery query(db);
    const db::Select select{.table = table, .columns = {titleColumn}, .where = where, .orderBy = {}, .limit = 1};
    // A failed query and a missing row both end as nullopt, so only the error text can tell a
    // caller which it was. A row whose title is NULL still counts as found and gives an empty
    // string.
    if (!select.exec(db, query, error) || !query.next()) return std::nullopt;
    return query.value(0).toString();
}

} // namespace

std::optional<QString> planTitle(const QSqlDatabase &db, const QString &plan, QString *error) {
    return firstTitle(db, QStringLiteral("Tarh"), QStringLiteral("Nam"),
                      Condition::equals(QStringLiteral("tarh"), plan), error);
}

std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &source, QString *error) {
    const std::optional<qint64> code = readTypedCode(source);
    // Text that is no code returns before any query runs, so the error text stays untouched.
    if (!code) return std::nullopt;
    return firstTitle(db, QStringLiteral("Manb"), QStringLiteral("Manb"),
                      Condition::equals(QStringLiteral("Cod"), QVariant::fromValue(*code)), error);
}

std::optional<QString> projectTitle(const QSqlDatabase &db, const QString &project, QString *error) {
    return firstTitle(db, QStringLiteral("list_proje"), QStringLiteral("onvan_proje"),
                      Condition::equals(QStringLiteral("cod_proje"), project), error);
}

std::optional<QString> sourceCode(const QString &typed) {
    const std::optional<qint64> code = readTypedCode(typed);
    if (!code) return std::nullopt;
    return QString::number(*code);
}

} // namespace vartash::notifications
