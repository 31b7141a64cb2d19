#pragma once
// The consolidated review report: for every chosen contract, what the supervisor and the review office last stated
// (read from the review database), what was paid on the contract by kind of document, and the project's paid amounts
// and credit. The figures are computed first, then written into the contract rows' report columns in one
// transaction, and the print is made from them.
#include "common/money_arithmetic.h"
#include "contracts/contract_report.h"
#include "db/condition.h"
#include "report/report_data.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vartash::contracts {

// The contract selection as the window's controls state it.
struct ReviewFilter {
    struct Box {
        bool ticked = false;
        QString text;
        bool counts() const { return ticked && !text.isEmpty(); }
    };
    bool custom = false; // custom filtering by the boxes; otherwise the default one by plan choice
    int planChoice = -1; // default filtering: index of the plan choice, -1 when none is chosen
    Box plan, county, project, company;
};

// The contract rows a filter chooses; nullopt when the ticked boxes make no single selection (the run is refused).
std::optional<db::Condition> reviewContractCondition(const ReviewFilter &filter);

// One document of the review database, as read.
struct ReviewDocument {
    QString type;          // type_sanad
    QString finality;      // movaghat_ghati
    QString entry;         // vorod, the entry date, ordered in century order
    qint64 supervisor = 0; // mablaghe_nazer
    qint64 approved = 0;   // mablagh_taied

    // The amount approved by the review, or the supervisor's when the review approved nothing above 0.
    qint64 reviewed() const { return approved > 0 ? approved : supervisor; }
};

// The latest document of each kind: the statement (the last final one, else the last provisional one) and the
// four others (the last one whatever its finality). Documents are taken in the order of their entry dates, in
// century order.
struct LatestReviewDocuments {
    std::optional<ReviewDocument> statement, adjustment, currency, material, subsidy;
};
LatestReviewDocuments latestReviewDocuments(QList<ReviewDocument> documents);

// Reads the documents of one contract at a time through one prepared statement.
class ReviewDocumentReader {
public:
    explicit ReviewDocumentReader(const QSqlDatabase &review);
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // nullopt on a database error (error() says why).
    std::optional<QList<ReviewDocument>> documentsOf(const QString &contractNumber);

private:
    QSqlQuery m_query;
    QString m_error;
};

// The debt of a contract row: over the five pairs of reviewed and paid amounts, reviewed minus paid, each pair
// counting only when its reviewed amount is above 0. Exact (it may pass 64 bits).
WideAmount reviewDebt(const QVariantMap &row);

// The figures printed beside a contract row's stored ones: the contract sum (the three initial amounts and the
// three supplements), the debt and the credit less what was paid; `error` names the first past 64 bits.
struct ReviewPrintedFigures {
    qint64 contractSum = 0, debt = 0, remainingCredit = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ReviewPrintedFigures reviewPrintedFigures(const QVariantMap &row);

struct ConsolidatedReviewRun {
    QString error;           // the driver's message or a printed figure past 64 bits; nothing was written then
    QList<QVariantMap> rows; // one line per contract, in print order, with the computed columns
    int rowsWritten = 0;
    bool ok() const { return error.isEmpty(); }
};

// Computes and writes every row the condition chooses; `onlyWithCredit` keeps out of the print (not out of the
// computation) the contracts whose project has no credit above 0.
ConsolidatedReviewRun runConsolidatedReview(const QSqlDatabase &contracts, const QSqlDatabase &perYear,
                                            const QSqlDatabase &review, const db::Condition &rows, bool onlyWithCredit,
                                            const ContractProgress &progress = {});

// The columns the templates print, in order, with the computed contract sum, debt and remaining credit.
report::ReportDataset consolidatedReviewDataset(const QList<QVariantMap> &rows);
// The resource path of one of the review and tender templates ("tender_report" ...).
QString reviewTemplatePath(const QString &name);
// The resource of the paged template or of the spreadsheet one.
QString consolidatedReviewTemplate(bool spreadsheet);

} // namespace vartash::contracts
