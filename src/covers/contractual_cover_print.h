#pragma once
// What the contractual cover print shows: the cover found by remittance number and date, its contract, plan credit
// and project rows, the credit status, and the figures the templates print beside them. Everything a print needs is
// gathered here without widgets; the window only asks for the two values and shows the previews.
#include "covers/cover_credit_status.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vartash::covers {

struct ContractualCoverPrintData {
    QVariantMap cover;      // the `rokesh_peymani` row
    QVariantMap contract;   // its `gharardadha` row by project, number and code; empty when missing
    QVariantMap planCredit; // the first `sabt_takhsis` row of the cover's plan; empty when missing
    QVariantMap project;    // its `list_proje` row; empty when missing
    CoverCreditFigures status;
};

struct ContractualCoverPrintResult {
    enum class Outcome { Found, NotFound, Failed };
    Outcome outcome = Outcome::NotFound;
    ContractualCoverPrintData data;
    QString error; // the driver's message when Failed
};

class ContractualCoverPrint {
public:
    // The cover whose `havale` and `tarikh` equal the typed texts exactly (the first by `ID`), with its rows and
    // its credit status. The contracts database may be closed: the contract cells then print empty.
    static ContractualCoverPrintResult load(const QSqlDatabase &perYear, const QSqlDatabase &contracts,
                                            const QString &remittance, const QString &date);

    // A remittance split over two places of credit prints the split pair (office, then contractor's copy).
    static bool isSplit(const QVariant &firstPlaceAmount);
    // The template resource paths to show, in order.
    static QStringList templatesFor(const ContractualCoverPrintData &data);

    // The figures printed beside the stored ones: remainders, paid with this statement, deduction percentages,
    // with the credit status, under the names the templates read from the organisation row. A figure past 64 bits
    // gives nothing to print: the map is empty and `error` names the figure and the cover.
    static QVariantMap figures(const ContractualCoverPrintData &data, QString *error = nullptr);
    // A deduction as a percentage of the gross amount at two decimals, as the sheet's shares are kept, with the
    // paper's decimal sign "/"; empty unless both are positive.
    static QString deductionPercent(qint64 deduction, qint64 gross);
    // The warning shown when the project has more sources than the cover has room for; empty when none is left out.
    static QString sourcesLeftOutWarning(const CoverCreditFigures &status);

    // The datasets a cover template reads besides the organisation row (which the caller adds with figures()).
    static void addDatasets(report::ReportData &reportData, const ContractualCoverPrintData &data);
};

// The resource path of a cover template by its file name without ".json"; resources are registered on first use.
QString coverTemplate(const QString &name);

} // namespace vartash::covers
