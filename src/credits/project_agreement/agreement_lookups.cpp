/*
 * Reads definitions, key clashes and totals for the agreement windows from the database, with
 * nothing kept between calls. The definition lookups answer nullopt when they have nothing to give
 * and pass no error text on. The key check, the totals and the row count do report through *error,
 * which a caller needs in order to tell a failed read from a plain answer.
 */
#include "credits/project_agreement/agreement_lookups.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "credits/bulk_outcome.h"
#include "credits/credit_texts.h"
#include "db/condition.h"
#include "db/dialect.h"

#include <QSqlError>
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
    // Should a code occur in several rows, the one with the lowest ID gives the title and the
    // county.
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
    // A stored row would otherwise match its own key and be reported as taken; a null ownId leaves
    // the condition as it is.
    if (!ownId.isNull()) same &= Condition::notEquals(u"ID"_s, ownId);
    return db::countRows(m_db, u"atbar_ablagi"_s, same, error) > 0;
}

std::optional<std::array<qint64, 3>> AgreementLookups::distributedTotals(const QString &plan, const QString &source,
                                                                         QString *error) const {
    // The pair's few rows, each stored total read as stored amounts are read everywhere ("1,000" is 1000, "۱۲۳" is
    // 123, a fraction or a figure past 64 bits 0) and added exactly: the database's sum would add 0.6 as a fraction
    // and read texts by their leading Latin digits.
    const QStringList columns{u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s};
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!db::Select{u"atbar_ablagi"_s,
                    columns,
                    Condition::equals(u"barname"_s, plan) && Condition::equals(u"cod_manb"_s, source),
                    {}}
             .exec(m_db, query, error))
        return std::nullopt;
    // Each total is checked once every row is in, so that the order of the rows never decides it.
    std::array<AmountSum, 3> sums;
    while (query.next())
        for (int i = 0; i < 3; ++i) sums[size_t(i)].add(amountFromVariant(query.value(i)));
    // next() gives false at the end of the rows and on a read error alike, so without this check a
    // broken read would pass partial sums off as totals.
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    std::array<qint64, 3> totals{};
    for (int i = 0; i < 3; ++i) {
        // The sum is tested while still wide: narrowing it to qint64 first could turn an oversized
        // total into a plausible figure.
        if (!sums[size_t(i)].fitsColumn()) {
            if (error)
                *error = amountPastColumnText(texts::kDistributedTotal.arg(texts::kindHead(i)) + u' ' +
                                              texts::kRollUpPair.arg(plan, source));
            return std::nullopt;
        }
        totals[size_t(i)] = qint64(sums[size_t(i)].wide());
    }
    return totals;
}

qint64 AgreementLookups::rowCount(QString *error) const {
    return db::countRows(m_db, u"atbar_ablagi"_s, Condition(), error);
}

} // namespace vartash::credits
