/*
 * Derives the sort key of a plan number and answers a refresh with a key only when the stored one
 * is missing or differs.
 */
#include "common/plan_sort_key.h"

namespace vartash {

QString planSortKey(const QString &barname) {
    static const QChar kLetter(0x0636);
    if (barname.isEmpty() || barname.at(0) < u'0' || barname.at(0) > u'9') return barname;
    const qsizetype at = barname.indexOf(kLetter);
    if (at < 0) return barname;
    return barname.mid(at + 1) + barname.left(at);
}

std::optional<QString> planSortKeyToStore(const QString &barname, const QVariant &stored) {
    QString key = planSortKey(barname);
    // The null test comes first because a null QVariant converts to an empty string, which would
    // equal the key of an empty plan number.
    if (!stored.isNull() && stored.toString() == key) return std::nullopt;
    return key;
}

} // namespace vartash
