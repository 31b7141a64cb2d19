#include "credits/project_agreement/paid_column.h"

#include "absorption/balance_sums.h"

namespace vartash::credits {

using absorption::Key;
using db::Condition;
using namespace Qt::StringLiterals;

namespace {

absorption::AbsorptionResult paidOf(const QSqlDatabase &db, const Condition &lines, const QStringList &keyColumns) {
    absorption::AbsorptionRequest request;
    request.keyColumns = keyColumns;
    request.lines = lines;
    request.measures = {absorption::Measure::paid()};
    request.lineIdentities = false;
    request.fewLines = true; // a project's or a plan's lines in one source, found through their index
    return absorption::computeAbsorption(db, request);
}

qint64 paidIn(const absorption::KeyFigures &figures) {
    return figures.measures.isEmpty() ? 0 : figures.measures.at(0).paid().jam_pardakht();
}

} // namespace

void PaidColumnFigures::reset(const QSqlDatabase &db) {
    m_db = db;
    m_byProject.clear();
    m_byPlan.clear();
}

bool PaidColumnFigures::byChapter(const QString &project, const QString &source, QMap<QString, qint64> *paid,
                                  QString *error) {
    const Key key{project, source};
    auto found = m_byProject.constFind(key);
    if (found == m_byProject.cend()) {
        const auto result = paidOf(m_db, Condition::equals(u"proje"_s, project) && Condition::equals(u"manb"_s, source),
                                   {u"riz_fasl"_s});
        if (!result.ok()) {
            if (error) *error = result.error();
            return false;
        }
        QMap<QString, qint64> chapters;
        for (const QString &chapter : absorption::paidColumnChapters())
            chapters.insert(chapter, paidIn(result.at(Key{chapter})));
        found = m_byProject.insert(key, chapters);
    }
    *paid = *found;
    return true;
}

bool PaidColumnFigures::planSourceTotal(const QString &plan, const QString &source, qint64 *paid, QString *error) {
    if (keptPlanSourceTotal(plan, source, paid)) return true;
    if (!planSourcePaid(m_db, plan, source, paid, error)) return false;
    keepPlanSourceTotal(plan, source, *paid);
    return true;
}

bool PaidColumnFigures::keptPlanSourceTotal(const QString &plan, const QString &source, qint64 *paid) const {
    const auto found = m_byPlan.constFind(Key{plan, source});
    if (found == m_byPlan.cend()) return false;
    *paid = *found;
    return true;
}

void PaidColumnFigures::keepPlanSourceTotal(const QString &plan, const QString &source, qint64 paid) {
    m_byPlan.insert(Key{plan, source}, paid);
}

bool planSourcePaid(const QSqlDatabase &db, const QString &plan, const QString &source, qint64 *paid, QString *error) {
    const auto result = paidOf(db, Condition::equals(u"barname"_s, plan) && Condition::equals(u"manb"_s, source), {});
    if (!result.ok()) {
        if (error) *error = result.error();
        return false;
    }
    *paid = paidIn(result.sum());
    return true;
}

qint64 paidTotal(const QMap<QString, qint64> &byChapter) {
    qint64 total = 0;
    for (qint64 paid : byChapter) total += paid;
    return total;
}

} // namespace vartash::credits
