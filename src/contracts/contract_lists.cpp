/*
 * Answers what the contract windows ask about amounts and statuses, and builds the rows their
 * lists print. The claims list and the article lists both go through runContractReport, after
 * which lastRowOfEachContract reduces neighbouring rows of one number to a single printed line.
 * claimsListRows only reads, whereas runArticleList also stores `pish` in the chosen rows, so
 * producing an article list changes the database. Errors come back as text, in the result or
 * through a pointer, and the caller has to show them.
 */
#include "contracts/contract_lists.h"

#include "common/fixed_title.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/prepayment_balance_rule.h"
#include "contracts/contract_texts.h"

#include <initializer_list>

// Stays outside the namespace: Q_INIT_RESOURCE declares a global function and does not work from
// inside one.
static void registerContractTemplates() {
    Q_INIT_RESOURCE(contract_templates);
}

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

// The terms added exactly, whatever their order; a sum beyond 64 bits stops at the end of the range it passed.
qint64 cappedSum(std::initializer_list<qint64> terms) {
    // The clamp comes once, after the last term. The 64-bit maximum + 5 - 5 therefore gives the
    // maximum; clamping after each term would give the maximum minus 5.
    AmountSum sum;
    for (qint64 term : terms) sum.add(term);
    return clampedTo64Bits(sum.wide());
}

} // namespace

QStringList handedOverStatuses() {
    return {texts::kStatusProvisional, texts::kStatusFinal,          texts::kStatusArticle48,
            texts::kStatusArticle46,   texts::kStatusProvisionalEnd, texts::kStatusFinalEnd};
}

ContractTotals contractTotals(const QStringList &amountTexts) {
    // QStringList::value gives an empty text past the end, so a list shorter than six counts its
    // missing amounts as 0 instead of failing.
    auto at = [&amountTexts](int i) { return parseAmount(amountTexts.value(i)); };
    ContractTotals t;
    t.line1 = cappedSum({at(0), at(1)});
    t.line2 = cappedSum({at(2), at(3)});
    t.line3 = cappedSum({at(4), at(5)});
    // Summed from the six amounts rather than from line1 to line3: a line that was clamped has
    // lost its excess, and adding it up again would carry that error into the grand total.
    t.grand = cappedSum({at(0), at(1), at(2), at(3), at(4), at(5)});
    return t;
}

bool extraWorkNeedsReview(const QString &statusTitle, const QStringList &extraWorkTexts) {
    // The status decides first; after that a single amount above 0 is enough. The texts "0", ""
    // and "250" ask for the review at the third, while negative amounts do not count.
    if (!isOneOfTitles(statusTitle, handedOverStatuses())) return false;
    for (const QString &text : extraWorkTexts)
        if (parseAmount(text) > 0) return true;
    return false;
}

QStringList copiedColumns() {
    return {u"vazeyat_proje"_s,  u"onvan_vazeyat_proje"_s,
            u"shomare_vazyat"_s, u"t_vazyat"_s,
            u"v_gharardad"_s,    u"mizan_motalebat"_s,
            u"azafekar"_s,       u"azafekar2"_s,
            u"azafekar3"_s,      u"jam_kol1"_s,
            u"jam_kol2"_s,       u"jam_kol3"_s,
            u"jam_kol"_s};
}

int copyToOtherSources(const QSqlDatabase &contracts, const QString &number, const QVariantMap &shown, QString *error) {
    QList<QPair<QString, QVariant>> values;
    // `shown` must hold every copied column: a missing key yields an invalid QVariant, which is
    // still handed to the update rather than skipped. The number is the only condition, so the
    // shown row is itself among those written.
    for (const QString &column : copiedColumns()) values.append({column, shown.value(column)});
    // The shown row's values go to the others as that row stores them.
    return db::updateWhere(contracts, u"gharardadha"_s, values, db::Condition::equals(u"garardad"_s, number), error,
                           false, db::WriteValues::AsStored);
}

PrintRows claimsListRows(const QSqlDatabase &contracts) {
    PrintRows out;
    ContractReportRequest request;
    request.rows = db::Condition::compare(u"mizan_motalebat"_s, db::Condition::Op::Greater, 0);
    request.orderBy = {u"mizan_motalebat"_s, u"ID"_s};
    // With no measures and no computed columns the run neither sums expense lines nor writes, so
    // an empty per-year connection is enough.
    const ContractReportResult result = runContractReport(contracts, QSqlDatabase(), request);
    out.error = result.error;
    out.rows = lastRowOfEachContract(result.rows);
    return out;
}

QString articleListItem(ArticleList list) {
    switch (list) {
    case ArticleList::Article48:
        return u"N481"_s;
    case ArticleList::Article46:
        return u"N461"_s;
    case ArticleList::Article48Sheet:
        return u"N482"_s;
    }
    return {};
}

db::Condition articleListRows(ArticleList list) {
    // The status comes from the list the office edits: matched as a title, however the list writes it.
    const auto status = [](const QString &title) {
        return db::Condition::nameEquals(u"gharardadha"_s, u"onvan_vazeyat_proje"_s, title);
    };
    // Article48 and Article48Sheet walk the same rows, those of either of two statuses; they
    // differ only in the template and the title.
    if (list == ArticleList::Article46) return status(texts::kStatusArticle46);
    return status(texts::kStatusArticle48) || status(texts::kStatusProvisionalEnd);
}

QString articleListTitle(ArticleList list) {
    switch (list) {
    case ArticleList::Article48:
        return texts::kStatusArticle48;
    case ArticleList::Article46:
        return texts::kStatusArticle46;
    case ArticleList::Article48Sheet:
        return {};
    }
    return {};
}

ArticleListRun runArticleList(const QSqlDatabase &contracts, const QSqlDatabase &perYear, ArticleList list,
                              const ContractProgress &progress) {
    ContractReportRequest request;
    request.rows = articleListRows(list);
    // Must name each column the sum below or the templates read; runContractReport adds ID and
    // garardad itself.
    request.rowColumns = {u"barname"_s,          u"onvan_barname"_s, u"proje"_s,      u"onvan_proje"_s,
                          u"onvan_shahrestan"_s, u"onvan_sharkat"_s, u"t_garardad"_s, u"onvan_vazeyat_proje"_s,
                          u"m_1peyman"_s,        u"m_1peyman2"_s,    u"m_1peyman3"_s, u"azafekar"_s,
                          u"azafekar2"_s,        u"azafekar3"_s};
    request.measures = {absorption::Measure::codes(prepaymentBalanceRule())};
    request.columns = {{u"pish"_s,
                        [](const QVariantMap &, const absorption::KeyFigures &figures) {
                            // Both balances, each line counted in every entry it matches.
                            const absorption::MeasureFigures m = figures.measures.value(0);
                            return absorption::storedAmount(
                                cappedSum({m.category(PriorYearsPrepayment), m.category(CurrentPrepayment)}));
                        },
                        texts::kArticleListPrepaymentCaption}};
    // The request keeps its default order of garardad, then ID. Rows of one contract are thus
    // neighbours, and the one kept below is that with the highest ID. `pish` has by then been
    // written to all of them, not just to the printed one.
    const ContractReportResult result = runContractReport(contracts, perYear, request, progress);
    ArticleListRun run;
    run.error = result.error;
    if (!result.ok()) return run;
    run.rows = lastRowOfEachContract(result.rows);
    for (QVariantMap &row : run.rows) {
        const auto amount = [&row](const char16_t *column) {
            return amountFromVariant(row.value(QString::fromUtf16(column)));
        };
        const qint64 sum = cappedSum({amount(u"m_1peyman"), amount(u"m_1peyman2"), amount(u"m_1peyman3"),
                                      amount(u"azafekar"), amount(u"azafekar2"), amount(u"azafekar3")});
        // Added after the run has written its columns, so this sum reaches the print but not the
        // table. Initial amounts 100, 0 and 10 with extra work 50, 0 and 0 give 160.
        row.insert(u"jam_kol_peyman"_s, plainAmount(sum));
    }
    run.templateName = list == ArticleList::Article48Sheet ? u"article_list_excel"_s : u"article_list"_s;
    run.title = articleListTitle(list);
    return run;
}

QString contractTemplate(const QString &name) {
    // A function-local static is initialised once, so the first call registers the templates
    // before any path is returned and later calls skip it.
    static const bool registered = (registerContractTemplates(), true);
    Q_UNUSED(registered);
    return u":/contracts/templates/"_s + name + u".json"_s;
}

std::optional<QVariantMap> projectCreditTitles(const QSqlDatabase &db, const QString &project, const QString &source,
                                               QString *error) {
    const db::Select select{QStringLiteral("atbar_ablagi"),
                            {QStringLiteral("onvan_proje"), QStringLiteral("barname"), QStringLiteral("onvan_barname"),
                             QStringLiteral("onvan_manb")},
                            db::Condition::equals(QStringLiteral("proje"), project) &&
                                db::Condition::equals(QStringLiteral("cod_manb"), source),
                            {},
                            1};
    return select.firstRow(db, error);
}

} // namespace vartash::contracts
