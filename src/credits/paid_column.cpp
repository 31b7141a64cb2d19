/*
 * Splits one grouped pass of the absorption engine into two lookup tables and answers the paid
 * figures from them. Until read has succeeded, and after it fails, the tables are empty and the
 * figures come out as zero.
 */
#include "credits/paid_column.h"

#include "absorption/balance_sums.h"

namespace vartash::credits {

using absorption::Key;
using namespace Qt::StringLiterals;

bool PaidColumnFigures::read(const QSqlDatabase &db, QString *error) {
    m_byProjectChapter.clear();
    m_byPlan.clear();
    absorption::AbsorptionRequest request;
    request.keyColumns = {u"proje"_s, u"manb"_s, u"barname"_s, u"riz_fasl"_s};
    request.measures = {absorption::Measure::paid()};
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    if (!result.ok()) {
        if (error) *error = result.error();
        return false;
    }
    for (auto it = result.byKey().cbegin(); it != result.byKey().cend(); ++it) {
        const Key &key = it.key();
        const qint64 paid = it.value().measures.at(0).paid().jam_pardakht();
        // A null column stays null in the new key instead of turning into empty text.
        const auto part = [&key](int i) { return key.isNull(i) ? QVariant() : QVariant(key.text(i)); };
        // Plans are summed together here: 100 under one plan and 50 under another, for the same
        // project, source and chapter, give 150, while m_byPlan keeps 100 and 50 apart.
        m_byProjectChapter[Key::fromValues({part(0), part(1), part(3)})] += paid;
        m_byPlan[Key::fromValues({part(2), part(1)})] += paid;
    }
    return true;
}

QMap<QString, qint64> PaidColumnFigures::byChapter(const QString &project, const QString &source) const {
    QMap<QString, qint64> out;
    for (const QString &chapter : absorption::paidColumnChapters())
        out.insert(chapter, m_byProjectChapter.value(Key{project, source, chapter}));
    return out;
}

qint64 PaidColumnFigures::projectTotal(const QString &project, const QString &source) const {
    qint64 total = 0;
    for (qint64 paid : byChapter(project, source)) total += paid;
    return total;
}

qint64 PaidColumnFigures::planSourceTotal(const QString &plan, const QString &source) const {
    return m_byPlan.value(Key{plan, source});
}

} // namespace vartash::credits
