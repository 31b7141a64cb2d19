#pragma once
// What the contract register computes besides entering rows: the running totals, the extra-work warning, the copy
// of a contract's status and amounts to its rows of the other credit sources, the claims list, the remaining
// prepayment `pish` and the article-46/48 lists. No widgets: the windows call these.
#include "contracts/contract_report.h"
#include "report/report_data.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace vartash::contracts {

// The status titles the contract reports compare, exactly as stored.
QStringList handedOverStatuses();

struct ContractTotals {
    qint64 line1 = 0; // initial amount + its extra work
    qint64 line2 = 0; // supplement 1 + its extra work
    qint64 line3 = 0; // supplement 2 + its extra work
    qint64 grand = 0;
};
// From the six amount texts as typed (empty or unreadable counts 0), in the order m_1peyman, azafekar,
// m_1peyman2, azafekar2, m_1peyman3, azafekar3. Each sum is exact whatever its amounts are; one beyond 64 bits
// stops at the end of the range it passed.
ContractTotals contractTotals(const QStringList &amountTexts);

// The warning before a save: extra work above 0 on a contract already handed over or terminated.
bool extraWorkNeedsReview(const QString &statusTitle, const QStringList &extraWorkTexts);

// The 13 columns copied to every row of a contract number.
QStringList copiedColumns();
// Writes the copied columns of `shown` into every row of `number`, in one statement; -1 with *error on failure.
int copyToOtherSources(const QSqlDatabase &contracts, const QString &number, const QVariantMap &shown, QString *error);

// The claims list: rows with claims above 0, ascending by claim, one line a contract number.
struct PrintRows {
    QString error;
    QList<QVariantMap> rows;
    bool ok() const { return error.isEmpty(); }
};
PrintRows claimsListRows(const QSqlDatabase &contracts);

// The titles a contract takes from its project's credit row (`onvan_proje`, `barname`, `onvan_barname`,
// `onvan_manb`) for the project and source; an empty map when no credit row has them; nullopt with *error on a
// database error.
std::optional<QVariantMap> projectCreditTitles(const QSqlDatabase &db, const QString &project, const QString &source,
                                               QString *error);

enum class ArticleList {
    Article48,      // main window item N481: titled, template 15/8
    Article46,      // N461: titled, template 15/8
    Article48Sheet, // N482: template 15/10, for the spreadsheet
};
// Its item's name ("N481" ...), the contract rows it walks, the title printed on 15/8 (empty for 15/10).
QString articleListItem(ArticleList list);
db::Condition articleListRows(ArticleList list);
QString articleListTitle(ArticleList list);

struct ArticleListRun {
    QString error;
    QList<QVariantMap> rows; // one line a contract number, `pish` and the sheet's grand contract sum set
    QString templateName;    // "article_list" or "article_list_excel"
    QString title;
    bool ok() const { return error.isEmpty(); }
};
// Reads the lines once, writes `pish` of every walked row in one transaction, and hands back what prints.
ArticleListRun runArticleList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, ArticleList list,
                              const ContractProgress &progress = {});

// The template's resource path ("claims_list", "article_list", "article_list_excel", "contract_list").
QString contractTemplate(const QString &name);

} // namespace vartash::contracts
