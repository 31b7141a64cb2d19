/*
 * Looks for the stored clearance sheet of a project and contract code and, when there is none,
 * returns the values for a new one. It only reads the database; the outcome tells the caller which
 * of the other fields to use.
 */
#include "covers/clearance/clearance_sheet.h"

#include "db/condition.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

ClearanceStart ClearanceSheet::findOrStart(const QSqlDatabase &perYear, const QString &project,
                                           const QString &projectTitle, const QString &contractCode) {
    ClearanceStart out;
    if (project.isEmpty()) return out;
    // Should several sheets match, the one with the lowest `ID` is taken each time.
    db::Select select{u"mofasa_hesab"_s,
                      {u"ID"_s},
                      db::Condition::equals(u"proje"_s, project) && db::Condition::equals(u"k_g"_s, contractCode),
                      {u"ID"_s},
                      1};
    QSqlQuery q(perYear);
    if (!select.exec(perYear, q, &out.message)) {
        out.outcome = ClearanceStart::Outcome::Failed;
        return out;
    }
    if (q.next()) {
        out.outcome = ClearanceStart::Outcome::Found;
        out.id = q.value(0).toLongLong();
        return out;
    }
    // The sheet's contract code holds five characters; a longer one would be cut and name another contract.
    if (contractCode.size() > kContractCodeWidth) {
        // Checked only after the lookup, so it stops new sheets and not stored ones. A code of 5
        // characters passes, one of 6 is refused.
        out.outcome = ClearanceStart::Outcome::Refused;
        out.message = u"كد قرارداد بيش از پنج حرف است و در برگ مفاصا حساب جا نمي گيرد"_s;
        return out;
    }
    out.outcome = ClearanceStart::Outcome::Started;
    out.project = project;
    out.projectTitle = projectTitle;
    out.contractCode = contractCode;
    return out;
}

} // namespace vartash::covers
