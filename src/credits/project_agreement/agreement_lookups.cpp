#include "credits/project_agreement/agreement_lookups.h"

#include "common/amount.h"
#include "credits/bulk_outcome.h"
#include "db/condition.h"
#include "db/dialect.h"

#include <QSqlQuery>

namespace vartash::credits {

using db::Condition;
using namespace Qt::StringLiterals;

std::optional<QString> AgreementLookups::plan(const QString &code) const {
    if (code.isEmpty()) return std::nullopt;
    QString error;
    return planTitle(m_db, code, &error);
}

std::optional<ProjectDefinition> AgreementLookups::project(const QString &code) const {
    if (code.isEmpty()) return std::nullopt;
    QSqlQuery query(m_db);
    const db::Select select{.table = u"list_proje"_s,
                            .columns = {u"onvan_proje"_s, u"shahrstan"_s},
                            .where = Condition::equals(u"cod_proje"_s, code),
                            .orderBy = {u"ID"_s},
                            .limit = 1};
    if (!select.exec(m_db, query) || !query.next()) return std::nullopt;
    return ProjectDefinition{query.value(0), query.value(1)};
}

std::optional<QString> AgreementLookups::source(const QString &code) const {
    QString error;
    return sourceTitle(m_db, code, &error);
}

bool AgreementLookups::keyTaken(const QString &project, const QString &plan, const QString &source,
                                const QVariant &ownId, QString *error) const {
    Condition same = Condition::equals(u"proje"_s, project) && Condition::equals(u"barname"_s, plan) &&
                     Condition::equals(u"cod_manb"_s, source);
    if (!ownId.isNull()) same &= Condition::notEquals(u"ID"_s, ownId);
    return db::countRows(m_db, u"atbar_ablagi"_s, same, error) > 0;
}

std::optional<std::array<qint64, 3>> AgreementLookups::distributedTotals(const QString &plan, const QString &source,
                                                                         QString *error) const {
    const Condition pair = Condition::equals(u"barname"_s, plan) && Condition::equals(u"cod_manb"_s, source);
    const db::Dialect d = db::dialectOf(m_db);
    QStringList sums;
    for (const QString &column : {u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s})
        sums << u"SUM(%1)"_s.arg(db::quoteIdentifier(d, column));
    QSqlQuery query(m_db);
    if (!db::execBound(query,
                       u"SELECT %1 FROM %2%3"_s.arg(sums.join(u", "_s), db::quoteIdentifier(d, u"atbar_ablagi"_s),
                                                    pair.whereClause(d)),
                       pair.values(d), error))
        return std::nullopt;
    std::array<qint64, 3> totals{};
    if (query.next())
        for (int i = 0; i < 3; ++i) totals[size_t(i)] = amountFromVariant(query.value(i));
    return totals;
}

qint64 AgreementLookups::rowCount(QString *error) const {
    return db::countRows(m_db, u"atbar_ablagi"_s, Condition(), error);
}

} // namespace vartash::credits
