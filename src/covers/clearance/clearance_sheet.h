#pragma once
// Finding or starting the clearance sheet of a cover's contract: one sheet per project and contract code. A new
// sheet is only prepared here; the clearance window writes it on its first save, so leaving at once stores nothing.
#include <QSqlDatabase>
#include <QString>

namespace vartash::covers {

struct ClearanceStart {
    enum class Outcome {
        Nothing, // the cover has no project
        Found,   // `id` is the stored sheet
        Started, // a new sheet with these values, not yet written
        Refused, // `message` says why (a contract code too long for the sheet)
        Failed,  // `message` is the driver's
    };
    Outcome outcome = Outcome::Nothing;
    qint64 id = 0;
    QString project, projectTitle, contractCode;
    QString message;
};

class ClearanceSheet {
public:
    static constexpr int kContractCodeWidth = 5;
    static ClearanceStart findOrStart(const QSqlDatabase &perYear, const QString &project, const QString &projectTitle,
                                      const QString &contractCode);
};

} // namespace vartash::covers
