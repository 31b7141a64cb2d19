/*
 * Runs one UPDATE that copies ten slot columns and a total from one kind of amount to another, in
 * the rows that match both plan and source. The conversion decides only which columns are read and
 * written; earlier figures in the target columns are overwritten and the columns read stay as they
 * are.
 */
#include "credits/conversion/agreement_conversion.h"

#include "credits/credit_texts.h"
#include "db/condition.h"
#include "db/dialect.h"

#include <QSqlQuery>

namespace vartash::credits {

using namespace Qt::StringLiterals;

BulkOutcome convertAgreements(const QSqlDatabase &db, const QString &plan, const QString &source,
                              Conversion conversion) {
    const BulkOutcome none{BulkOutcome::Status::NothingFound, 0, texts::kNoSuchPlan};
    // An empty plan ends here, before any SQL is built.
    if (plan.isEmpty()) return none;
    struct Stems {
        const char *from, *to, *fromTotal, *toTotal;
    };
    // The total columns are listed separately because their names don't follow from the slot
    // stems. CreditToReceived, for example, sets daryafti1 = atbar1 up to daryafti10 = atbar10,
    // then jam_daryafti = jam_atabr.
    const Stems stems =
        conversion == Conversion::CreditToAllocation ? Stems{"atbar", "takhsis", "jam_atabr", "jam_tajhsis"}
        : conversion == Conversion::CreditToReceived ? Stems{"atbar", "daryafti", "jam_atabr", "jam_daryafti"}
                                                     : Stems{"takhsis", "daryafti", "jam_tajhsis", "jam_daryafti"};
    const db::Dialect d = db::dialectOf(db);
    const auto q = [d](const QString &name) { return db::quoteIdentifier(d, name); };
    QStringList copies;
    for (int slot = 1; slot <= 10; ++slot)
        copies << u"%1 = %2"_s.arg(q(QString::fromLatin1(stems.to) + QString::number(slot)),
                                   q(QString::fromLatin1(stems.from) + QString::number(slot)));
    // The stored total is copied, not added up again from the slots.
    copies << u"%1 = %2"_s.arg(q(QString::fromLatin1(stems.toTotal)), q(QString::fromLatin1(stems.fromTotal)));
    const db::Condition rows =
        db::Condition::equals(u"barname"_s, plan) && db::Condition::equals(u"cod_manb"_s, source);
    QSqlQuery update(db);
    QString error;
    if (!db::execBound(update,
                       u"UPDATE %1 SET %2%3"_s.arg(q(u"atbar_ablagi"_s), copies.join(u", "_s), rows.whereClause(d)),
                       rows.values(d), &error))
        return BulkOutcome::failed(error);
    const int changed = update.numRowsAffected();
    if (changed <= 0) return none;
    return {BulkOutcome::Status::Changed, changed, texts::kTransferDone};
}

} // namespace vartash::credits
