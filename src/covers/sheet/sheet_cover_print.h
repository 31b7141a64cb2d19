#pragma once
// The trust and temporary cover prints: the cover found by remittance number and date, its project's PMS code, and
// the credit status of the project's source slots (credit, allocation, received, paid), with the temporary print's
// prepayment figures. The project's and the plan's status come from the cover row as its record window stored it.
#include "covers/cover_credit_status.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vartash::covers {

enum class SheetKind { Trust, Temporary };

struct SheetCoverPrintData {
    QVariantMap cover;   // the `rokesh_amani` or `rokesh_movaghat` row
    QVariantMap project; // its `list_proje` row; empty when missing
    CoverCreditFigures status;
    // What the project's paid figure already holds of this remittance: its own lines (the project's lines of the
    // cover's remittance number and date) by the rule of the paid figure the row «با احتساب اين صورت وضعيت» starts
    // from; 0 while the remittance is not booked.
    qint64 thisRemittanceBooked = 0;
};

struct SheetCoverPrintResult {
    enum class Outcome { Found, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    SheetCoverPrintData data;
    QString error;
};

class SheetCoverPrint {
public:
    static QString coverTable(SheetKind kind);
    // The cover whose `havala` and `t_havala` equal the typed texts exactly (the first by `ID`), with its figures.
    static SheetCoverPrintResult load(const QSqlDatabase &perYear, SheetKind kind, const QString &remittance,
                                      const QString &date);
    // The temporary print's rule over the slots: the cover-sheet rule without 176; its prepayment figures likewise.
    static const CodeRule &temporaryPrepaymentRule();
    // What the templates read from the organisation row, for this print only. A figure past 64 bits gives nothing
    // to print: the map is empty and `error` names the figure and the cover.
    static QVariantMap figures(SheetKind kind, const SheetCoverPrintData &data, QString *error = nullptr);
    static QStringList templatesFor(SheetKind kind);
    static void addDatasets(report::ReportData &reportData, SheetKind kind, const SheetCoverPrintData &data);
};

} // namespace vartash::covers
