/*
 * Holds the small decisions behind the letters, apart from windows and layout. Only
 * projectSourceCode() reads the database; its code is then given to payingAccountFor().
 */
#include "covers/deduction_letters/deduction_letters.h"

#include "common/amount.h"
#include "db/condition.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

int DeductionLetters::payingAccountFor(const QString &sourceCode) {
    // The comparison is on whole text, so "038" does not match "38" and gets account 2.
    static const QStringList first = {u"38"_s, u"52"_s, u"46"_s, u"57"_s};
    return first.contains(sourceCode) ? 1 : 2;
}

DeductionLetters::SourceCode DeductionLetters::projectSourceCode(const QSqlDatabase &perYear, const QString &project) {
    SourceCode out;
    db::Select select{u"atbar_ablagi"_s, {u"cod_manb"_s}, db::Condition::equals(u"proje"_s, project), {u"ID"_s}, 1};
    QSqlQuery q(perYear);
    if (!select.exec(perYear, q, &out.error)) return out;
    // A NULL code is treated like a missing row: the code stays empty and no error is set.
    if (q.next() && !q.value(0).isNull()) out.code = q.value(0).toString();
    return out;
}

DeductionLetters::Retention DeductionLetters::retention(const QVariant &tenPercent, const QVariant &fivePercent) {
    // With both amounts above 0 the 10 % one wins; a negative amount counts as none.
    const qint64 ten = amountFromVariant(tenPercent);
    if (ten > 0) return {u"10"_s, QString::number(ten)};
    const qint64 five = amountFromVariant(fivePercent);
    if (five > 0) return {u"5"_s, QString::number(five)};
    return {};
}

int DeductionLetters::defaultCopies(CoverKind cover, LetterKind letter) {
    switch (letter) {
    case LetterKind::Deposit:
        return 1;
    case LetterKind::PaymentId:
    case LetterKind::SalaryPaymentId:
        return 2;
    case LetterKind::Transfer:
        return cover == CoverKind::Contractual ? 2 : 3;
    default:
        return 3;
    }
}

} // namespace vartash::covers
