#include "reports/absorption/line_figures.h"

#include "common/amount.h"
#include "common/heading_code.h"
#include "db/dialect.h"
#include "db/transaction.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <vector>

namespace vartash::reports {

namespace {

struct Match {
    int category;
    int sign;
};

// Every line's code is classified once per distinct value, not once per line.
class CodeClassifier {
public:
    explicit CodeClassifier(const CodeRule &rule) : m_rule(rule) {}
    const std::vector<Match> &matches(const QVariant &cod)
    {
        if (cod.isNull())
            return m_none;
        const HeadingCode code = HeadingCode::fromVariant(cod);
        auto it = m_cache.find(code.value);
        if (it == m_cache.end()) {
            std::vector<Match> found;
            m_rule.forEachMatch(code, [&](int category, int sign) { found.push_back({category, sign}); });
            it = m_cache.insert(code.value, found);
        }
        return *it;
    }

private:
    const CodeRule &m_rule;
    QHash<double, std::vector<Match>> m_cache;
    std::vector<Match> m_none;
};

QString selectSql(const QSqlDatabase &db, const QString &table, const QStringList &columns,
                  const db::Condition &selection)
{
    const db::Dialect dialect = db::dialectOf(db);
    QStringList quoted;
    for (const QString &column : columns)
        quoted << db::quoteIdentifier(dialect, column);
    return QStringLiteral("SELECT %1 FROM %2%3")
        .arg(quoted.join(QStringLiteral(", ")), db::quoteIdentifier(dialect, table), selection.whereClause(dialect));
}

bool runSelect(QSqlQuery &query, const QString &sql, const db::Condition &selection, QString *error)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    selection.bind(query);
    if (!query.exec()) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    return true;
}

FigureKey keyOf(const QSqlQuery &query, int count)
{
    FigureKey key;
    key.reserve(count);
    for (int i = 0; i < count; ++i)
        key << query.value(i).toString();
    return key;
}

} // namespace

std::optional<QHash<FigureKey, PaidAmounts>> paidByKey(const QSqlDatabase &db, const LineRequest &request,
                                                       QString *error)
{
    QStringList columns = request.keyColumns;
    const int keys = int(columns.size());
    columns << QStringLiteral("cod") << QStringLiteral("mablag") << QStringLiteral("tarikh");
    QSqlQuery query(db);
    if (!runSelect(query, selectSql(db, QStringLiteral("zir_form_sabt_hazina"), columns, request.selection),
                   request.selection, error))
        return std::nullopt;

    CodeClassifier classifier(request.rule);
    QHash<FigureKey, std::array<qint64, PaidCategoryCount>> sums;
    while (query.next()) {
        if (request.dateWindow) {
            const QString date = query.value(keys + 2).toString();
            if (date < request.from || date > request.to)
                continue;
        }
        const std::vector<Match> &matches = classifier.matches(query.value(keys));
        if (matches.empty())
            continue;
        const qint64 amount = amountFromVariant(query.value(keys + 1));
        auto it = sums.find(keyOf(query, keys));
        if (it == sums.end())
            it = sums.insert(keyOf(query, keys), {});
        for (const Match &m : matches)
            (*it)[m.category] += m.sign * amount;
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QHash<FigureKey, PaidAmounts> result;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        PaidAmounts paid;
        paid.t_p = it.value()[PettyCash];
        paid.p_p = it.value()[Prepayment];
        paid.a_h = it.value()[OnAccount];
        paid.h_g = it.value()[DefiniteExpense];
        paid.heldApart = it.value()[HeldApart];
        result.insert(it.key(), paid);
    }
    return result;
}

std::optional<QHash<FigureKey, QVector<qint64>>> creditByKey(const QSqlDatabase &db, const CreditRequest &request,
                                                             QString *error)
{
    const int keys = int(request.keyColumns.size());
    QSqlQuery query(db);
    if (!runSelect(query, selectSql(db, request.table, request.keyColumns + request.amountColumns, request.selection),
                   request.selection, error))
        return std::nullopt;
    QHash<FigureKey, QVector<qint64>> result;
    while (query.next()) {
        auto it = result.find(keyOf(query, keys));
        if (it == result.end())
            it = result.insert(keyOf(query, keys), QVector<qint64>(request.amountColumns.size(), 0));
        for (int i = 0; i < request.amountColumns.size(); ++i)
            (*it)[i] += amountFromVariant(query.value(keys + i));
    }
    if (query.lastError().isValid()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return result;
}

std::optional<QVector<SourceRow>> readSources(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT ID, Cod, Manb FROM Manb ORDER BY Cod, ID"))) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QVector<SourceRow> sources;
    while (query.next())
        sources.append({query.value(0).toLongLong(),
                        query.value(1).isNull() ? QString() : plainAmount(amountFromVariant(query.value(1))),
                        query.value(2).toString()});
    return sources;
}

bool writeFigures(const QSqlDatabase &db, const QString &table, const QList<FigureWrite> &rows, QString *error)
{
    const db::Dialect dialect = db::dialectOf(db);
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    QHash<QString, QSqlQuery> statements;
    for (const FigureWrite &row : rows) {
        QStringList assignments;
        for (const auto &value : row.values)
            assignments << db::quoteIdentifier(dialect, value.first) + QStringLiteral(" = ?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(db::quoteIdentifier(dialect, table), assignments.join(QStringLiteral(", ")),
                                     db::quoteIdentifier(dialect, QStringLiteral("ID")));
        auto it = statements.find(sql);
        if (it == statements.end()) {
            QSqlQuery prepared(db);
            if (!prepared.prepare(sql)) {
                if (error)
                    *error = prepared.lastError().text();
                return false;
            }
            it = statements.insert(sql, prepared);
        }
        QSqlQuery &query = *it;
        int at = 0;
        for (const auto &value : row.values)
            query.bindValue(at++, value.second);
        query.bindValue(at, row.id);
        if (!query.exec()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
    }
    statements.clear();
    if (!transaction.commit()) {
        if (error)
            *error = transaction.error();
        return false;
    }
    return true;
}

} // namespace vartash::reports
