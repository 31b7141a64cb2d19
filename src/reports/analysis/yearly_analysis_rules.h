// The yearly analysis of one project or one contract: every line of it classified by the yearly payment analysis,
// written into the one row of `analiz_sanavati` (created when missing) in one transaction.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace vartash::reports::analysis {

struct YearlyAnalysisRequest {
    bool byContract = false;
    QString key; // the project number, or the contract number by contract
    QString project, projectTitle, plan, planTitle;
};

struct YearlyAnalysisResult {
    QVariantMap row; // every column written, amounts as 64-bit integers
    qint64 lineCount = 0;
    QString company;    // `onvan_sharkat` of the analysed contract (by project: the project's first contract)
    QString supervisor; // `onvan_nazer`
};

class YearlyAnalysisRules {
public:
    static std::optional<YearlyAnalysisResult> run(const QSqlDatabase &db, const QSqlDatabase &contracts,
                                                   const YearlyAnalysisRequest &request, QString *error);
    // The amount columns in the order of the stored row.
    static QStringList amountColumns();
};

} // namespace vartash::reports::analysis
