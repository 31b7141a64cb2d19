// Every run that writes rows while it prepares its print or list checks all that can refuse it before it writes.
// Over a year whose every sum passes 64 bits each such run is refused, and the database files are left byte for byte
// as they were. The runs are found in the sources: a file on the rules side of a print that calls a write of the
// data layer is a run that writes, and one that no case below runs fails the test.
// A run that writes more than one database writes all of them or none: it waits for another workstation that holds
// the write lock of any one of its files as long as its busy timeout, and while the holder keeps it past that, or a
// reader keeps the commit of a file in a rollback journal out, it is refused with the program's busy text and every
// file is as it was. Other workstations read every file while the run works, and the
// run never holds one file while it waits for another. In a rollback journal SQLite commits the files as one, so a
// program killed anywhere in the run leaves every file whole or as it was; in write-ahead logging a program killed
// between its commits leaves a journal the next start finishes the run from. These runs are found in the sources
// too, by the databases their writes name.
#include "common/refusal_text.h"
#include "contracts/contract_lists.h"
#include "contracts/contract_report.h"
#include "contracts/final_contract/final_contract_rules.h"
#include "contracts/deposit_refund/deposit_refund_sheet.h"
#include "contracts/handover_lists/handover_lists_rules.h"
#include "contracts/handover_lists/in_kind_account.h"
#include "contracts/payment_statement/payment_statement_rules.h"
#include "contracts/review/consolidated_review_rules.h"
#include "contracts/review/tender_report_rules.h"
#include "credits/moves/relabel_rules.h"
#include "credits/title_refresh/title_refresh.h"
#include "covers/payment_statement/contract_payment_statement.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "db/run_journal.h"
#include "db/transaction.h"
#include "absorption/absorption.h"
#include "expenses/browser/bulk_plan_change.h"
#include "expenses/entry/expense_entry_save.h"
#include "expenses/fund_request/fund_request_rules.h"
#include "expenses/petty_cash/petty_cash_rules.h"
#include "expenses/prepayment_balance/prepayment_balance_rules.h"
#include "notifications/notified_absorption/notified_absorption_rules.h"
#include "reports/absorption/plan_sources_by_chapter_rules.h"
#include "reports/absorption/plans_in_all_sources_rules.h"
#include "reports/absorption/plans_in_source_rules.h"
#include "reports/absorption/source_representative_rules.h"
#include "reports/analysis/contract_remainders_rules.h"
#include "reports/analysis/expense_codes_rules.h"
#include "reports/analysis/negative_chapters_rules.h"
#include "reports/analysis/project_checks_rules.h"
#include "reports/analysis/yearly_analysis_rules.h"
#include "reports/chapters/plans_by_chapter_rules.h"
#include "reports/chapters/projects_by_chapter_rules.h"
#include "reports/chapters/treasury_documents_rules.h"
#include "reports/counties/balance_by_chapter_rules.h"
#include "reports/counties/group_absorption_rules.h"
#include "reports/counties/monthly_absorption_rules.h"
#include "reports/counties_years/chapter_representative_rules.h"
#include "reports/counties_years/county_absorption_rules.h"
#include "reports/projects/all_projects_rules.h"
#include "reports/projects/chapter_projects_rules.h"
#include "reports/projects/plan_projects_rules.h"
#include "reports/projects/pms_projects_rules.h"
#include "reports/projects/source_projects_rules.h"
#include "reports/projects/treasury_absorption_rules.h"
#include "reports/remittances/company_payments_rules.h"
#include "schema_file.h"
#include "write_lock_holder.h"

#include <QCryptographicHash>
#include <QSqlRecord>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vartash;

// The per-year, contracts and review databases of one run, as files.
struct Year {
    QSqlDatabase perYear, contracts, review;
};

namespace {

// Half of an amount that passes 64 bits when two of them are added: every sum over two rows or lines of one key.
constexpr qint64 kHalfPast64Bits = 5'000'000'000'000'000'000;
// An amount the eight lines of a key add up within the 18 digits of a column, and whose keys' sums pass 64 bits
// together.
constexpr qint64 kShareOfPast64Bits = 120'000'000'000'000'000;
constexpr int kKeysPast64Bits = 20;
// A little over half of what the 18 digits of an amount column hold.
constexpr qint64 kHalfPastColumn = 600'000'000'000'000'000;

struct WritingRun {
    const char *name;
    QStringList files; // the sources, under src/, whose writes the run goes through
    // The run as its window starts it; the refusal it gave, empty when it was taken.
    std::function<QString(const Year &)> run;
};

QString refusal(bool taken, const QString &error) {
    return taken ? QString() : (error.isEmpty() ? QStringLiteral("refused without a message") : error);
}

template <class Result> QString refusalOf(const Result &result) {
    return result.ok() ? QString() : result.error;
}

const ReportDates kNoDates;

// Whether a window's write-back was taken; its error in *error when not.
bool written(const absorption::WriteBackResult &result, QString *error) {
    if (!result.ok()) *error = result.error;
    return result.ok();
}

QList<WritingRun> writingRuns() {
    using namespace reports;
    using namespace reports::analysis;
    using namespace reports::chapters;
    const auto rules = [](const char *name, QStringList files, std::function<bool(const Year &, QString *)> run) {
        return WritingRun{name, std::move(files), [run](const Year &y) {
                              QString error;
                              const bool taken = run(y, &error);
                              return refusal(taken, error);
                          }};
    };
    const QString plan = QStringLiteral("7"), source = QStringLiteral("1"), project = QStringLiteral("12");
    return {
        rules("plans in all sources",
              {"reports/absorption/plans_in_all_sources_rules.cpp", "reports/absorption/plan_rows.cpp",
               "reports/absorption/line_figures.cpp", "absorption/absorption.cpp"},
              [](const Year &y, QString *e) {
                  return PlansInAllSourcesRules::run(y.perYear, kNoDates, {}, e).has_value();
              }),
        rules("plans in one source", {"reports/absorption/plans_in_source_rules.cpp"},
              [source](const Year &y, QString *e) {
                  return PlansInSourceRules::run(y.perYear, source, PlansInSourceRules::Rows::All, {}, e).has_value();
              }),
        rules("source representative", {"reports/absorption/source_representative_rules.cpp"},
              [](const Year &y, QString *e) {
                  return SourceRepresentativeRules::run(y.perYear, kNoDates, {}, e).has_value();
              }),
        rules("a plan's sources by chapter", {"reports/absorption/plan_sources_by_chapter_rules.cpp"},
              [plan](const Year &y, QString *e) {
                  return PlanSourcesByChapterRules::run(y.perYear, plan, e).has_value();
              }),
        rules("contract remainders", {"reports/analysis/contract_remainders_rules.cpp"},
              [](const Year &y, QString *e) {
                  return ContractRemaindersRules::run(y.perYear, y.contracts, {}, {}, e).has_value();
              }),
        rules("expense codes", {"reports/analysis/expense_codes_rules.cpp", "reports/analysis/analysis_tables.cpp"},
              [](const Year &y, QString *e) {
                  return ExpenseCodesRules::representative(y.perYear, {}, {}, e).has_value();
              }),
        rules("negative chapters", {"reports/analysis/negative_chapters_rules.cpp"},
              [](const Year &y, QString *e) { return NegativeChaptersRules::run(y.perYear, {}, e).has_value(); }),
        rules("project checks", {"reports/analysis/project_checks_rules.cpp"},
              [](const Year &y, QString *e) {
                  return ProjectChecksRules::run(y.perYear, CheckMode::NegativeChapter, kNoDates, {}, e).has_value();
              }),
        rules("project checks, negative credit", {"reports/analysis/project_checks_rules.cpp"},
              [](const Year &y, QString *e) {
                  return ProjectChecksRules::run(y.perYear, CheckMode::NegativeCredit, kNoDates, {}, e).has_value();
              }),
        rules("project checks, negative allocation", {"reports/analysis/project_checks_rules.cpp"},
              [](const Year &y, QString *e) {
                  return ProjectChecksRules::run(y.perYear, CheckMode::NegativeAllocation, kNoDates, {}, e).has_value();
              }),
        rules("yearly analysis", {"reports/analysis/yearly_analysis_rules.cpp"},
              [project](const Year &y, QString *e) {
                  YearlyAnalysisRequest request;
                  request.key = project;
                  request.project = project;
                  return YearlyAnalysisRules::run(y.perYear, y.contracts, request, e).has_value();
              }),
        rules(
            "plans by chapter", {"reports/chapters/plans_by_chapter_rules.cpp"},
            [source](const Year &y, QString *e) {
                return PlansByChapterRules::run(y.perYear, source, PlansByChapterRules::Mode::Paid, {}, e).has_value();
            }),
        rules("projects by chapter", {"reports/chapters/projects_by_chapter_rules.cpp"},
              [source](const Year &y, QString *e) {
                  return ProjectsByChapterRules::run(y.perYear, source, source, {}, e).has_value();
              }),
        rules("treasury documents", {"reports/chapters/treasury_documents_rules.cpp"},
              [](const Year &y, QString *e) {
                  TreasuryDocumentsRequest request;
                  request.sourceTitle = QStringLiteral("منبع 1");
                  request.documentType = QStringLiteral("نقدي");
                  return TreasuryDocumentsRules::run(y.perYear, request, {}, e).has_value();
              }),
        rules("county balance by chapter", {"reports/counties/balance_by_chapter_rules.cpp"},
              [](const Year &y, QString *e) {
                  return BalanceByChapterRules::runChapters(y.perYear, BalanceBase::Credit, std::nullopt, {}, e)
                      .has_value();
              }),
        rules(
            "county balance, overall", {"reports/counties/balance_by_chapter_rules.cpp"},
            [](const Year &y, QString *e) { return BalanceByChapterRules::runOverall(y.perYear, {}, e).has_value(); }),
        rules("county groups", {"reports/counties/group_absorption_rules.cpp"},
              [](const Year &y, QString *e) {
                  return GroupAbsorptionRules::run(y.perYear, GroupReport::PerSource, {}, e).has_value();
              }),
        rules("monthly county absorption", {"reports/counties/monthly_absorption_rules.cpp"},
              [](const Year &y, QString *e) {
                  return MonthlyAbsorptionRules::run(
                             y.perYear, MonthlyAbsorptionRules::defaultRanges(QStringLiteral("05/03/10")), {}, e)
                      .has_value();
              }),
        rules("chapter representative", {"reports/counties_years/chapter_representative_rules.cpp"},
              [](const Year &y, QString *e) { return ChapterRepresentativeRules::run(y.perYear, {}, e).has_value(); }),
        rules("county absorption", {"reports/counties_years/county_absorption_rules.cpp"},
              [](const Year &y, QString *e) { return CountyAbsorptionRules::run(y.perYear, {}, {}, e).has_value(); }),
        rules("all projects", {"reports/projects/all_projects_rules.cpp", "reports/projects/project_rows.cpp"},
              [](const Year &y, QString *e) { return AllProjectsRules::run(y.perYear, kNoDates, {}, e).has_value(); }),
        rules("projects of a plan", {"reports/projects/plan_projects_rules.cpp"},
              [plan](const Year &y, QString *e) {
                  return PlanProjectsRules::run(y.perYear, plan, std::nullopt, PlanProjectsRules::Layout::ByProject, {},
                                                e)
                      .has_value();
              }),
        rules("projects of a source", {"reports/projects/source_projects_rules.cpp"},
              [source](const Year &y, QString *e) {
                  return SourceProjectsRules::run(y.perYear, source, 1, {}, e).has_value();
              }),
        rules("projects of a chapter", {"reports/projects/chapter_projects_rules.cpp"},
              [plan, source](const Year &y, QString *e) {
                  return ChapterProjectsRules::run(y.perYear, plan, source, QStringLiteral("10200"), {}, e).has_value();
              }),
        rules("treasury absorption", {"reports/projects/treasury_absorption_rules.cpp"},
              [](const Year &y, QString *e) {
                  return TreasuryAbsorptionRules::run(y.perYear, kNoDates, {}, e).has_value();
              }),
        rules("PMS projects", {"reports/projects/pms_projects_rules.cpp"},
              [](const Year &y, QString *e) { return PmsProjectsRules::run(y.perYear, {}, e).has_value(); }),
        rules("company payments", {"reports/remittances/company_payments_rules.cpp"},
              [](const Year &y, QString *e) {
                  const auto rows = remittances::CompanyPaymentsRules::compute(y.perYear, QStringLiteral("05/01/01"),
                                                                               QStringLiteral("05/12/29"), e);
                  return rows && remittances::CompanyPaymentsRules::store(y.perYear, *rows, e);
              }),
        rules("notified absorption", {"notifications/notified_absorption/notified_absorption_rules.cpp"},
              [](const Year &y, QString *e) {
                  return notifications::NotifiedAbsorptionRules::run(y.perYear, kNoDates, {}, e).has_value();
              }),
        // These three windows write what their rules computed, as their cases do after the rules.
        rules("petty cash", {"expenses/petty_cash/petty_cash_rules.cpp", "expenses/petty_cash/petty_cash_window.cpp"},
              [](const Year &y, QString *e) {
                  const auto run = expenses::PettyCashRules::run(y.perYear, {}, {}, e);
                  return run && written(absorption::writeBack(y.perYear, "zir_form_sabt_hazina", run->writes), e);
              }),
        rules("prepayment balance",
              {"expenses/prepayment_balance/prepayment_balance_rules.cpp",
               "expenses/prepayment_balance/prepayment_balance_window.cpp"},
              [](const Year &y, QString *e) {
                  const auto run = expenses::PrepaymentBalanceRules::run(y.perYear, y.contracts, {}, {}, e);
                  return run && written(absorption::writeBack(y.contracts, "gharardadha", run->writes), e);
              }),
        rules("fund request",
              {"expenses/fund_request/fund_request_rules.cpp", "expenses/fund_request/fund_request_window.cpp"},
              [](const Year &y, QString *e) {
                  const auto run = expenses::FundRequestRules::run(y.perYear, 1, e);
                  return run && run->plans > 0 &&
                         written(absorption::writeBack(y.perYear, "sabt_takhsis", run->writes), e);
              }),
        {"article list",
         {"contracts/contract_lists.cpp", "contracts/contract_report.cpp"},
         [](const Year &y) {
             return refusalOf(contracts::runArticleList(y.contracts, y.perYear, contracts::ArticleList::Article48));
         }},
        {"final contract list",
         {"contracts/final_contract/final_contract_rules.cpp"},
         [](const Year &y) {
             return refusalOf(
                 contracts::runFinalContractList(y.contracts, y.perYear, contracts::FinalContractList::Provisional));
         }},
        {"undelivered contracts",
         {"contracts/handover_lists/handover_lists_rules.cpp"},
         [](const Year &y) { return refusalOf(contracts::runUndeliveredList(y.contracts, y.perYear)); }},
        {"prepayment debts",
         {"contracts/handover_lists/handover_lists_rules.cpp"},
         [](const Year &y) {
             return refusalOf(contracts::runPrepaymentDebtList(y.contracts, y.perYear, contracts::DebtOrder::AsStored));
         }},
        {"works handed over",
         {"contracts/handover_lists/handover_lists_rules.cpp"},
         [](const Year &y) {
             return refusalOf(contracts::runWorksList(y.contracts, y.perYear, QStringLiteral("05/01/01"),
                                                      QStringLiteral("05/12/29")));
         }},
        // Reads the contract's figures without writing; it goes through the contracts' shared run all the same.
        {"deposit refund sheet",
         {"contracts/deposit_refund/deposit_refund_sheet.cpp"},
         [](const Year &y) {
             const contracts::DepositRefundSheet sheet =
                 contracts::DepositRefundSheet::compute(y.contracts, y.perYear, QStringLiteral("1402-07"));
             return sheet.error;
         }},
        {"in-kind account",
         {"contracts/handover_lists/in_kind_account.cpp"},
         [](const Year &y) {
             return refusalOf(contracts::runInKindAccount(y.perYear, y.contracts, contracts::InKindRun::AllProjects));
         }},
        {"consolidated review",
         {"contracts/review/consolidated_review_rules.cpp"},
         [](const Year &y) {
             return refusalOf(
                 contracts::runConsolidatedReview(y.contracts, y.perYear, y.review, db::Condition(), false));
         }},
        {"tender report",
         {"contracts/review/tender_report_rules.cpp"},
         [project](const Year &y) { return refusalOf(contracts::runTenderReport(y.contracts, y.perYear, project)); }},
        rules("party payment statement", {"contracts/payment_statement/payment_statement_rules.cpp"},
              [](const Year &y, QString *e) {
                  return contracts::PaymentStatementRules::runParty(y.perYear, contracts::StatementParty::Company,
                                                                    QStringLiteral("شركت"), QStringLiteral("05/01/01"),
                                                                    QStringLiteral("05/12/29"), e)
                      .has_value();
              }),
        rules("insurance statement", {"contracts/payment_statement/payment_statement_rules.cpp"},
              [](const Year &y, QString *e) {
                  return contracts::PaymentStatementRules::runContract(y.perYear, QStringLiteral("1402-07"), e)
                      .has_value();
              }),
        {"contract payment statement",
         {"covers/payment_statement/contract_payment_statement.cpp"},
         [](const Year &y) {
             const covers::StatementResult result = covers::ContractPaymentStatement::compute(
                 y.perYear, y.contracts, QStringLiteral("05/01/01"), QStringLiteral("05/12/29"));
             if (!result.ok()) return result.error;
             const QString stored = covers::ContractPaymentStatement::store(y.perYear, result.sheets);
             return stored;
         }},
    };
}

// The sources under src/ (as paths below it, sorted) whose text `keep` keeps. The data layer and the window kit are
// the writers' own machinery and are left out.
QStringList sourcesWhere(const std::function<bool(const QString &file, const QString &text)> &keep) {
    const QString src = QStringLiteral(VARTASH_SOURCE_DIR "/src/");
    QStringList found;
    QDirIterator it(src, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(src.size());
        if (file.startsWith(QLatin1String("db/")) || file.startsWith(QLatin1String("ui/"))) continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) continue;
        if (keep(file, QString::fromUtf8(source.readAll()))) found << file;
    }
    found.sort();
    return found;
}

// The files that write figures they compute, rules and windows alike: each calls a write of the data layer (or a
// shared writer built on one) and computes what it writes, from the absorption engine's sums, the contracts' shared
// run, the plan and project rows, sums of its own, or the writes a run handed it. Each is a run that writes, a writer
// such runs share, or one of the writers below that is no run.
QStringList writingRunFiles() {
    static const QRegularExpression writes(
        QStringLiteral(R"(\b(writeBack|writeFigures|writeTables|computePlanRows|computeProjectRows|runContractReport|)"
                       R"(insertRow|updateWhere|deleteWhere|execBound)\(|\bRepeatedStatement\b|)"
                       R"("\s*(UPDATE|INSERT|DELETE)\s)"));
    static const QRegularExpression computes(
        QStringLiteral(R"(\b(computeAbsorption|streamAbsorption|runContractReport|computePlanRows|computeProjectRows|)"
                       R"(AmountSum|PaidAmountAccumulator|storedAmount)\b|(->|\.)writes\b)"));
    static const QRegularExpression registration(QStringLiteral(R"(_registration\.cpp$)"));
    return sourcesWhere([](const QString &file, const QString &text) {
        return !registration.match(file).hasMatch() && writes.match(text).hasMatch() && computes.match(text).hasMatch();
    });
}

// The files that write what they compute and are no run of a report: saves of what a user typed (their sums check
// the typed amounts) and commands over chosen rows, which print nothing from what they write.
const QSet<QString> &writersThatAreNoRun() {
    static const QSet<QString> files = {
        "credits/credit_rollup.cpp",                        // rolls a saved agreement's credit up into its plan rows
        "expenses/search/expense_search_rules.cpp",         // the search's change of plan over the lines it found
        "expenses/tracking/tracking_hand_off.cpp",          // a tracking row's approval
        "notifications/register/notification_register.cpp", // the register's save of a typed notification
        "notifications/register/notification_window.cpp",   // the same save, from its window
    };
    return files;
}

// The file's bytes as their SHA-256, in hex; empty when it cannot be read.
std::string fileHash(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace

// How the year's amounts pass 64 bits: on one key (two rows or lines of half past it), or only where the keys are
// added up (twenty keys, each of one row and line of each code, which fit their columns); or how they pass the 18
// digits of a column and no more: on one key, two rows or lines of a little over half of it.
enum class PastRange { OnOneKey, OverTheKeys, PastTheColumn };

class WritingRuns : public ::testing::Test {
protected:
    // Fresh files for each run, filled as `range` says.
    void open(PastRange range) {
        openEmpty();
        fillYear(range);
    }
    // Fresh files with the schema alone.
    void openEmpty() {
        close();
        files = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(files->isValid());
        static int counter = 0;
        const QString suffix = QString::number(++counter);
        year.perYear = vartash::testing::openSchemaFile(path("year"), QStringLiteral("writing_runs_year_") + suffix,
                                                        db::DatabaseRole::PerYear);
        year.contracts = vartash::testing::openSchemaFile(
            path("contracts"), QStringLiteral("writing_runs_contracts_") + suffix, db::DatabaseRole::Contracts);
        year.review = vartash::testing::openSchemaFile(path("review"), QStringLiteral("writing_runs_review_") + suffix,
                                                       db::DatabaseRole::Review);
        ASSERT_TRUE(year.perYear.isOpen() && year.contracts.isOpen() && year.review.isOpen());
    }
    void close() {
        for (QSqlDatabase *d : {&year.perYear, &year.contracts, &year.review}) {
            const QString name = d->connectionName();
            if (name.isEmpty()) continue;
            d->close();
            *d = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    }
    void TearDown() override { close(); }

    QString path(const char *name) const { return files->filePath(QLatin1String(name) + QStringLiteral(".sqlite")); }
    // One project "12" of plan "7" and source "1": its credit rows, an expense line of its contract "1402-07" and
    // the contract row, which every run over several databases changes; the per-year and contracts files kept in
    // the journal named ("delete" or "wal").
    void fillRunsOverDatabases(const char *journal) {
        openEmpty();
        for (const QSqlDatabase &d : {year.perYear, year.contracts}) {
            // Another workstation's lock is waited for briefly, so that a refusal comes quickly.
            ASSERT_TRUE(QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 20")));
            QSqlQuery mode(d);
            ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode = ") + QLatin1String(journal)) && mode.next());
            ASSERT_EQ(mode.value(0).toString(), QLatin1String(journal));
        }
        const QString project = QStringLiteral("12"), plan = QStringLiteral("7"), source = QStringLiteral("1");
        for (const int code : {1, 2})
            insert(year.perYear, QStringLiteral("Manb"),
                   {{"Cod", code}, {"Manb", QStringLiteral("منبع %1").arg(code)}});
        for (const char *code : {"7", "8"})
            insert(year.perYear, QStringLiteral("Tarh"), {{"tarh", code}, {"Nam", QStringLiteral("طرح")}});
        insert(year.perYear, QStringLiteral("list_proje"),
               {{"cod_proje", project}, {"onvan_proje", QStringLiteral("پروژه تازه")}, {"tarh", plan}});
        insert(year.perYear, QStringLiteral("sabt_takhsis"), {{"barname", plan}, {"cod_manb", source}});
        insert(year.perYear, QStringLiteral("atbar_ablagi"),
               {{"proje", project},
                {"onvan_proje", QStringLiteral("پروژه")},
                {"barname", plan},
                {"cod_manb", source},
                {"onvan_manb", QStringLiteral("منبع 1")},
                {"jam_atabr", 100}});
        insert(year.perYear, QStringLiteral("zir_form_sabt_hazina"),
               {{"proje", project},
                {"onvan_proje", QStringLiteral("پروژه")},
                {"barname", plan},
                {"manb", source},
                {"gharardad", QStringLiteral("1402-07")},
                {"tarikh", QStringLiteral("05/02/01")},
                {"cod", 2},
                {"mablag", 10}});
        insert(year.contracts, QStringLiteral("gharardadha"),
               {{"garardad", QStringLiteral("1402-07")},
                {"proje", project},
                {"onvan_proje", QStringLiteral("پروژه")},
                {"barname", plan},
                {"manb", source},
                {"chek", 1}});
    }
    // A connection to one of the files, as another program opens it.
    static QSqlDatabase openFile(const QString &file, const QString &name) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(file);
        d.open();
        QSqlQuery(d).exec(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        return d;
    }
    // The contracts and per-year files' contents, read by another program.
    QStringList readBoth(const QString &prefix) const {
        QStringList both;
        {
            const QSqlDatabase contracts = openFile(path("contracts"), prefix + QStringLiteral("_contracts"));
            const QSqlDatabase perYear = openFile(path("year"), prefix + QStringLiteral("_year"));
            both << contents(contracts) << contents(perYear);
        }
        QSqlDatabase::removeDatabase(prefix + QStringLiteral("_contracts"));
        QSqlDatabase::removeDatabase(prefix + QStringLiteral("_year"));
        return both;
    }
    // Every row of every table, with each value's type, as text.
    static QString contents(const QSqlDatabase &d) {
        QStringList rows;
        QSqlQuery tables(d);
        tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery q(d);
            if (!q.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table)))
                return q.lastError().text();
            while (q.next()) {
                QStringList values{table};
                for (int i = 0; i < q.record().count(); ++i)
                    values << QString::fromLatin1(q.value(i).typeName()) + QLatin1Char(':') + q.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }
    // Each file's bytes with those of its write-ahead log, where the commits of that mode go first.
    std::vector<std::string> hashes() const {
        std::vector<std::string> all;
        for (const char *file : {"year", "contracts", "review"})
            all.push_back(fileHash(path(file)) + fileHash(path(file) + QStringLiteral("-wal")));
        return all;
    }

    void insert(const QSqlDatabase &d, const QString &table, const QList<QPair<QString, QVariant>> &values) {
        QString error;
        ASSERT_GE(db::insertRow(d, table, values, &error), 0) << table.toStdString() << ": " << error.toStdString();
    }

    // Plans, projects, counties and contracts under one source and one chapter; the first key is plan "7", project
    // "12", county "شهر الف" and contract "1402-07", which the runs that take one are given.
    void fillYear(PastRange range) {
        const bool oneKey = range != PastRange::OverTheKeys, column = range == PastRange::PastTheColumn;
        const QVariant amount = column ? kHalfPastColumn : oneKey ? kHalfPast64Bits : kShareOfPast64Bits;
        const int keys = oneKey ? 1 : kKeysPast64Bits, copies = oneKey ? 2 : 1;
        // A contract comes to what its eight lines do, within its column; the contracts together pass 64 bits.
        const QVariant contractAmount = oneKey ? amount : kShareOfPast64Bits * 8;
        const QString source = QStringLiteral("1"), chapter = QStringLiteral("10200");
        insert(year.perYear, QStringLiteral("masolin"),
               {{"nam_dasgah1", QStringLiteral("اداره كل")}, {"date", QStringLiteral("05/03/10")}});
        insert(year.perYear, QStringLiteral("Manb"), {{"Cod", 1}, {"Manb", QStringLiteral("منبع 1")}});
        insert(year.perYear, QStringLiteral("Fosol"), {{"Cod", chapter}, {"Fasl", QStringLiteral("فصل")}});
        insert(year.perYear, QStringLiteral("cod_hazine"), {{"cod_hazine", QStringLiteral("18")}});
        for (int k = 0; k < keys; ++k) {
            const QString plan = QString::number(7 + k), project = QString::number(12 + k),
                          county = k == 0 ? QStringLiteral("شهر الف") : QStringLiteral("شهر %1").arg(k),
                          contract = QStringLiteral("1402-%1").arg(7 + k, 2, 10, QLatin1Char('0'));
            insert(year.perYear, QStringLiteral("Tarh"), {{"tarh", plan}, {"Nam", QStringLiteral("طرح")}});
            // A contractual cover of the contract's remittance.
            insert(year.perYear, QStringLiteral("rokesh_peymani"),
                   {{"garardad", contract},
                    {"havale", QString::number(5 + k)},
                    {"tarikh", QStringLiteral("05/02/01")},
                    {"5malyat", contractAmount}});
            insert(year.perYear, QStringLiteral("shahr"),
                   {{"Cod", k + 1}, {"Shahr", county}, {"goroh", k + 1}, {"onvan_goroh", QStringLiteral("گروه")}});
            insert(year.perYear, QStringLiteral("list_proje"),
                   {{"cod_proje", project},
                    {"onvan_proje", QStringLiteral("پروژه")},
                    {"tarh", plan},
                    {"manb", source},
                    {"shahrstan", county},
                    {"pms", QStringLiteral("9")}});
            QList<QPair<QString, QVariant>> credit = {{"barname", plan},       {"onvan_barname", QStringLiteral("طرح")},
                                                      {"cod_manb", source},    {"onvan_manb", QStringLiteral("منبع 1")},
                                                      {"jam_atabr", amount},   {"jam_tajhsis", amount},
                                                      {"jam_daryafti", amount}};
            for (int n = 1; n <= 10; ++n)
                for (const char *column : {"atbar", "takhsis", "daryafti"})
                    credit.append({QStringLiteral("%1%2").arg(QLatin1String(column)).arg(n), amount});
            QList<QPair<QString, QVariant>> projectCredit = credit;
            projectCredit << QPair<QString, QVariant>{"proje", project}
                          << QPair<QString, QVariant>{"shahrstan", county};
            // A plan has received none of its allocation: the fund request asks for all of it.
            for (auto &[column, value] : credit)
                if (column == QLatin1String("jam_daryafti")) value = 0;
            for (int copy = 0; copy < copies; ++copy) {
                insert(year.perYear, QStringLiteral("sabt_takhsis"), credit);
                insert(year.perYear, QStringLiteral("atbar_ablagi"), projectCredit);
                // Petty cash, definite expense, prior years, prepayment, on account, a statement, work done, in kind.
                for (const double code : {18.0, 170.5, 172.0, 12.0, 14.0, 2.0, 40.0, 158.0})
                    insert(year.perYear, QStringLiteral("zir_form_sabt_hazina"),
                           {{"proje", project},
                            {"barname", plan},
                            {"manb", source},
                            {"onvan_manb", QStringLiteral("منبع 1")},
                            {"riz_fasl", chapter},
                            {"giranda", county},
                            {"tarikh", QStringLiteral("05/02/01")},
                            {"mablag", amount},
                            {"cod", code},
                            {"cod_hazine", QStringLiteral("18")},
                            {"noe_pardakht", QStringLiteral("نقدي")},
                            {"havala", QString::number(5 + k)},
                            {"gharardad", contract},
                            {"sherkat", QStringLiteral("شركت")},
                            {"sorat_vazyat", QStringLiteral("ق")}});
                insert(year.perYear, QStringLiteral("zir_form_ablagh"),
                       {{"tarh", plan},
                        {"proje", project},
                        {"manb", source},
                        {"jam_atbar", amount},
                        {"jam_daryafti", amount}});
                // The contract under each handover status the contract lists walk.
                for (const char *status : {"ماده48 پيمان", "تحويل موقت"})
                    insert(year.contracts, QStringLiteral("gharardadha"),
                           {{"garardad", contract},
                            {"proje", project},
                            {"barname", plan},
                            {"manb", source},
                            {"jam_kol", contractAmount},
                            {"m_1peyman", contractAmount},
                            {"mizan_motalebat", amount},
                            {"onvan_vazeyat_proje", QString::fromUtf8(status)},
                            {"onvan_sharkat", QStringLiteral("شركت")},
                            {"onvan_paymankar", QStringLiteral("پيمانكار")},
                            {"vagozari", QStringLiteral("5")},
                            {"t_garardad", QStringLiteral("05/01/10")}});
            }
        }
    }

    std::unique_ptr<QTemporaryDir> files;
    Year year;
};

// The cases run as several ctest entries, one per suite, so that none comes near its time limit on a busy machine:
// the runs refused for sums past 64 bits (WritingRuns), the words of a refusal (WritingRunRefusalWords), and the runs
// over several databases: held or read beside (RunsOverSeveralDatabases), waiting for a file held
// (RunsOverSeveralDatabasesWaiting), and cut (RunsOverSeveralDatabasesCut).
class WritingRunRefusalWords : public WritingRuns {};
class RunsOverSeveralDatabases : public WritingRuns {};
class RunsOverSeveralDatabasesWaiting : public WritingRuns {};
class RunsOverSeveralDatabasesCut : public WritingRuns {};

// Past 64 bits on one key, every run stops with the refusal of the sums it cannot hold, before it writes.
TEST_F(WritingRuns, EveryRunThatWritesIsRefusedWithItsDatabasesUnchanged) {
    static const QRegularExpression past64(QStringLiteral("بزرگترين عدد|بزرگترین عدد"));
    for (const WritingRun &run : writingRuns()) {
        SCOPED_TRACE(run.name);
        open(PastRange::OnOneKey);
        const std::vector<std::string> before = hashes();
        const QString refused = run.run(year);
        EXPECT_TRUE(refused.contains(past64)) << "not refused for its sums: " << refused.toStdString();
        EXPECT_EQ(hashes(), before) << refused.toStdString();
    }
}

// The runs whose print's totals this year holds, so that they show their print here: they print one key the user
// chooses (a plan, a project, a contract, the source a fund request asks for), or count fewer of the year's lines (the project
// checks, PMS projects, petty cash, the prepayment balance and the in-kind account count some of the eight codes).
// Their own tests hold their totals lines.
const QSet<QString> &runsWhoseTotalsThisYearHolds() {
    static const QSet<QString> names = {"a plan's sources by chapter",
                                        "projects of a plan",
                                        "projects of a chapter",
                                        "project checks, negative credit",
                                        "project checks, negative allocation",
                                        "fund request",
                                        "insurance statement",
                                        "PMS projects",
                                        "petty cash",
                                        "prepayment balance",
                                        "in-kind account"};
    return names;
}

// The runs whose print adds nothing up (its lines are the rows as written), or that print nothing (the negative
// chapters of the project checks, which the negative chapters' own print shows).
const QSet<QString> &runsWhosePrintAddsNothingUp() {
    static const QSet<QString> names = {"projects by chapter",   "negative chapters", "yearly analysis",
                                        "project checks",        "article list",      "final contract list",
                                        "undelivered contracts", "prepayment debts",  "deposit refund sheet",
                                        "consolidated review",   "tender report"};
    return names;
}

// Where only what a print adds up passes 64 bits (its totals, a grand total of a line), every run is refused before
// it writes, in the print's own headings (no column or expression of the engine), its databases byte for byte as
// they were.
TEST_F(WritingRuns, ARunWhosePrintAddsUpPast64BitsIsRefusedBeforeItWrites) {
    static const QRegularExpression past64(QStringLiteral("بزرگترين عدد|بزرگترین عدد|18 رقم"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const WritingRun &run : writingRuns()) {
        SCOPED_TRACE(run.name);
        open(PastRange::OverTheKeys);
        const std::vector<std::string> before = hashes();
        const QString refused = run.run(year);
        const bool unchanged = hashes() == before;
        if (runsWhoseTotalsThisYearHolds().contains(QLatin1String(run.name)) ||
            runsWhosePrintAddsNothingUp().contains(QLatin1String(run.name))) {
            EXPECT_EQ(refused, QString());
            continue;
        }
        EXPECT_TRUE(refused.contains(past64)) << "not refused for its totals: " << refused.toStdString();
        EXPECT_FALSE(refused.contains(latin)) << "not in the print's words: " << refused.toStdString();
        EXPECT_TRUE(unchanged) << refused.toStdString();
    }
}

// Past the 18 digits of a column on one key (and within 64 bits), a run refused for a figure its column cannot hold
// names each such figure by the print's heading and the line of the print it stands on, or the print's heading and
// why the print leaves the line out; never by a bare figure or a column the print does not head.
TEST_F(WritingRunRefusalWords, AFigurePastItsColumnIsNamedAsThePrintShowsIt) {
    static const QRegularExpression pastColumn(QStringLiteral("18 رقم"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    // A refused line: its figures, each "caption (value)", then " در " and the line as the print names it.
    static const QRegularExpression named(QStringLiteral("\\) در [^()]*«[^«»]+»[^()]*$"));
    int refusedPastColumn = 0;
    for (const WritingRun &run : writingRuns()) {
        SCOPED_TRACE(run.name);
        open(PastRange::PastTheColumn);
        const std::vector<std::string> before = hashes();
        const QString refused = run.run(year);
        if (!refused.contains(pastColumn)) continue;
        ++refusedPastColumn;
        EXPECT_FALSE(refused.contains(QStringLiteral("رقم محاسبه شده"))) << refused.toStdString();
        EXPECT_FALSE(refused.contains(latin)) << refused.toStdString();
        // The refused lines stand between the reason and the advice, one after another (a refusal of one figure
        // names its line in words of its own).
        const QString lines = refused.section(QStringLiteral(": "), 1).section(QStringLiteral(". مبالغ"), 0, 0);
        if (refused.startsWith(QStringLiteral("اين ارقام گزارش")))
            for (const QString &line : lines.split(QStringLiteral("؛ ")))
                EXPECT_TRUE(named.match(line).hasMatch()) << "not named: " << line.toStdString();
        else
            EXPECT_TRUE(refused.contains(u'«')) << refused.toStdString();
        EXPECT_EQ(hashes(), before) << refused.toStdString();
    }
    EXPECT_GT(refusedPastColumn, 5);
}

TEST(WritingRunFiles, EveryRunThatWritesHasItsCase) {
    QSet<QString> covered;
    for (const WritingRun &run : writingRuns())
        for (const QString &file : run.files) covered.insert(file);
    const QStringList found = writingRunFiles();
    EXPECT_GT(found.size(), 20) << "the sources were not found under " VARTASH_SOURCE_DIR;
    for (const QString &file : found)
        EXPECT_TRUE(covered.contains(file) || writersThatAreNoRun().contains(file))
            << file.toStdString() << " writes what it computes and is run by no case";
    // A case names files that exist, so that a file renamed does not leave its run behind unseen; a writer that is
    // no run is still found, so that one turned into a run is not passed by.
    for (const QString &file : std::as_const(covered))
        EXPECT_TRUE(QFile::exists(QStringLiteral(VARTASH_SOURCE_DIR "/src/") + file)) << file.toStdString();
    for (const QString &file : writersThatAreNoRun())
        EXPECT_TRUE(found.contains(file)) << file.toStdString() << " no longer writes what it computes";
}

namespace {

const WritingRun &runNamed(const char *name) {
    static const QList<WritingRun> runs = writingRuns();
    for (const WritingRun &run : runs)
        if (QLatin1String(run.name) == QLatin1String(name)) return run;
    ADD_FAILURE() << "no run " << name;
    return runs.first();
}

} // namespace

// Runs refused by one fault each, over a small year: the refusal names what the user sees on the print (its
// headings, its lines as they show) and no key of the computation, and the database files are byte for byte as they
// were, both writes of a run that writes twice included.
TEST_F(WritingRunRefusalWords, ARefusalNamesWhatThePrintShowsAndLeavesTheFilesAsTheyWere) {
    const qint64 nearColumn = 900'000'000'000'000'000, fullColumn = 999'999'999'000'000'000;
    // An expense line of the year's first contract, project, plan and source, paid to the company.
    const auto line = [this](qint64 amount, const QString &remittance, QList<QPair<QString, QVariant>> more = {}) {
        QList<QPair<QString, QVariant>> values = {{"gharardad", QStringLiteral("1402-07")},
                                                  {"proje", QStringLiteral("12")},
                                                  {"barname", QStringLiteral("7")},
                                                  {"manb", QStringLiteral("1")},
                                                  {"sherkat", QStringLiteral("شركت")},
                                                  {"tarikh", QStringLiteral("05/02/01")},
                                                  {"havala", remittance},
                                                  {"cod", 2},
                                                  {"mablag", amount},
                                                  {"cod_hazine", QStringLiteral("18")}};
        for (const auto &[column, value] : more)
            for (auto &[c, v] : values)
                if (c == column) v = value;
        insert(year.perYear, QStringLiteral("zir_form_sabt_hazina"), values);
    };
    const auto twelveRemittances = [&] {
        for (int n = 1; n <= 12; ++n) line(nearColumn, QString::number(n));
    };
    const auto contractRow = [this](const QString &number) {
        insert(year.contracts, QStringLiteral("gharardadha"),
               {{"garardad", number},
                {"proje", QStringLiteral("12")},
                {"barname", QStringLiteral("7")},
                {"manb", QStringLiteral("1")},
                {"onvan_vazeyat_proje", QStringLiteral("ماده48 پيمان")}});
    };
    struct Case {
        const char *run;
        std::function<void()> fill;
        QStringList says;
    };
    const QList<Case> cases = {
        // Each remittance fits its column; the print's totals line under the gross amounts does not fit 64 bits.
        {"party payment statement",
         twelveRemittances,
         {QStringLiteral("مبلغ ناخالص پرداختي (%1) در «جمع»")
              .arg(leftToRight(QStringLiteral("10,800,000,000,000,000,000")))}},
        // The same remittances of one contract: its payment totals at the head of the print.
        {"insurance statement",
         twelveRemittances,
         {QStringLiteral("مبلغ كل پرداختي صورت وضعيت (%1)")
              .arg(leftToRight(QStringLiteral("10,800,000,000,000,000,000"))),
          QStringLiteral("مبلغ كل پرداختي (%1) در قرارداد «1402-07»")
              .arg(leftToRight(QStringLiteral("10,800,000,000,000,000,000")))}},
        // One remittance wider than the work table's column, named by its line on the print.
        {"insurance statement",
         [&] { line(kHalfPast64Bits, QStringLiteral("1")); },
         {QStringLiteral("مبلغ ناخالص پرداختي"), QStringLiteral("در رديف «1» تاريخ پرداخت «05/02/01»"),
          QStringLiteral("18 رقم")}},
        // Two contracts fit their columns; the source's paid amount, written second, does not fit its own.
        {"tender report",
         [&] {
             contractRow(QStringLiteral("1402-07"));
             contractRow(QStringLiteral("1402-08"));
             insert(year.perYear, QStringLiteral("atbar_ablagi"),
                    {{"proje", QStringLiteral("12")},
                     {"cod_manb", QStringLiteral("1")},
                     {"onvan_manb", QStringLiteral("منبع ملي")},
                     {"jam_atabr", 0}});
             line(fullColumn, QStringLiteral("1"));
             line(fullColumn, QStringLiteral("2"), {{"gharardad", QStringLiteral("1402-08")}});
         },
         {QStringLiteral("پرداختي (%1) در شماره پروژه «12» منبع «منبع ملي»")
              .arg(leftToRight(QStringLiteral("1,999,999,998,000,000,000"))),
          QStringLiteral("18 رقم")}},
        // A contract's lines past 64 bits, named by the contract number the lists print.
        {"article list",
         [&] {
             contractRow(QStringLiteral("1402-07"));
             for (const char *remittance : {"1", "2"}) line(kHalfPast64Bits, QLatin1String(remittance), {{"cod", 12}});
         },
         {QStringLiteral(": شماره قرارداد «1402-07»")}},
        // The prepayment balance groups by contract, source and plan; the print shows the number and the plan.
        {"prepayment balance",
         [&] {
             contractRow(QStringLiteral("1402-07"));
             for (const char *remittance : {"1", "2"}) line(kHalfPast64Bits, QLatin1String(remittance), {{"cod", 12}});
         },
         {QStringLiteral(": شماره قرارداد «1402-07» شماره طرح «7»")}},
        // The in-kind account, the consolidated review's projects and the covers of the contract payment statement
        // name what passed 64 bits by the headings of their prints.
        {"in-kind account",
         [&] {
             for (const char *remittance : {"1", "2"}) line(kHalfPast64Bits, QLatin1String(remittance), {{"cod", 158}});
         },
         {QStringLiteral(": شماره پروژه «12»")}},
        {"consolidated review",
         [&] {
             contractRow(QStringLiteral("1402-07"));
             for (const char *remittance : {"1", "2"})
                 line(kHalfPast64Bits, QLatin1String(remittance), {{"gharardad", QStringLiteral("1402-09")}});
         },
         {QStringLiteral(": پروژه «12»")}},
        {"contract payment statement",
         [&] {
             insert(year.perYear, QStringLiteral("rokesh_peymani"),
                    {{"garardad", QStringLiteral("1402-07")},
                     {"havale", QStringLiteral("1")},
                     {"tarikh", QStringLiteral("05/02/01")}});
             for (int copy = 0; copy < 2; ++copy) line(kHalfPast64Bits, QStringLiteral("1"));
         },
         {QStringLiteral(": قرارداد «1402-07» روكش حواله «1»")}},
        // A remittance whose lines pass 64 bits below zero has no figure and may show on no line of the print: it
        // is named by the contract the print heads, never by its own payment date.
        {"insurance statement",
         [&] {
             for (int copy = 0; copy < 2; ++copy)
                 line(-kHalfPast64Bits, QStringLiteral("1"), {{"tarikh", QStringLiteral("05/03/09")}});
         },
         {QStringLiteral(": قرارداد «1402-07»")}},
        // Lines of no expense code show on no line of the print, and are told as such.
        {"expense codes",
         [&] {
             for (const char *remittance : {"1", "2"})
                 line(kHalfPast64Bits, QLatin1String(remittance),
                      {{"cod_hazine", QVariant(QMetaType::fromType<QString>())}});
         },
         {QStringLiteral(": هزينه در سطرهاي هزينه اي كه كد هزينه ندارند")}},
        // A code row without a code shows its title.
        {"expense codes",
         [&] {
             insert(year.perYear, QStringLiteral("cod_hazine"),
                    {{"cod_hazine", QStringLiteral("")}, {"onvan_hazine", QStringLiteral("خدمات")}});
             for (const char *remittance : {"1", "2"})
                 line(kHalfPast64Bits, QLatin1String(remittance), {{"cod_hazine", QStringLiteral("")}});
         },
         {QStringLiteral(": هزينه در نوع هزينه «خدمات»")}},
    };
    static const QRegularExpression engineWords(QStringLiteral("[A-Za-z]|«»|سنجه|کلید| / "));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.run) + ": " + c.says.first().toStdString());
        openEmpty();
        c.fill();
        const std::vector<std::string> before = hashes();
        const QString refused = runNamed(c.run).run(year);
        for (const QString &text : c.says) EXPECT_TRUE(refused.contains(text)) << refused.toStdString();
        // A payment date no case's print shows.
        EXPECT_FALSE(refused.contains(QStringLiteral("05/03/09"))) << refused.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("چيزي ثبت نشد"))) << refused.toStdString();
        EXPECT_FALSE(refused.contains(engineWords)) << refused.toStdString();
        EXPECT_EQ(hashes(), before) << refused.toStdString();
    }
}

namespace {

struct RunOverDatabases {
    const char *name;
    QStringList files;  // the sources, under src/, whose writes the run goes through
    QStringList writes; // the database files it writes, as the fixture names them ("year", "contracts")
    // The run as its window starts it; the refusal it gave, empty when it was taken.
    std::function<QString(const Year &)> run;
};

QString outcome(const credits::BulkOutcome &done) {
    return done.ok() ? QString()
                     : (done.message.isEmpty() ? QStringLiteral("refused without a message") : done.message);
}

QList<RunOverDatabases> runsOverDatabases() {
    const QStringList both = {QStringLiteral("year"), QStringLiteral("contracts")};
    return {
        {"tender report",
         {"contracts/review/tender_report_rules.cpp"},
         both,
         [](const Year &f) { return contracts::runTenderReport(f.contracts, f.perYear, QStringLiteral("12")).error; }},
        {"project moved to another source",
         {"credits/moves/relabel_rules.cpp"},
         both,
         [](const Year &f) {
             return outcome(credits::moveProjectSource(f.perYear, f.contracts,
                                                       {QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("2"),
                                                        QString(), QStringLiteral("05/12/29")}));
         }},
        {"plan moved to another source",
         {"credits/moves/relabel_rules.cpp"},
         both,
         [](const Year &f) {
             credits::PlanRenumber request;
             request.operation = credits::Renumbering::MoveSource;
             request.plan = QStringLiteral("7");
             request.fromSource = QStringLiteral("1");
             request.toSource = QStringLiteral("2");
             request.lastDate = QStringLiteral("05/12/29");
             return outcome(credits::renumberPlan(f.perYear, f.contracts, request));
         }},
        {"project titles refreshed",
         {"credits/title_refresh/title_refresh.cpp"},
         both,
         [](const Year &f) { return outcome(credits::TitleRefresh(f.perYear, f.contracts).projects()); }},
        {"contract's lines moved to another plan",
         {"expenses/browser/bulk_plan_change.cpp"},
         both,
         [](const Year &f) {
             const expenses::BulkPlanChangeResult r = expenses::runBulkPlanChange(
                 f.perYear, f.contracts,
                 {QStringLiteral("7"), QStringLiteral("1402-07"), QStringLiteral("05/01/01"),
                  QStringLiteral("05/12/29"), QStringLiteral("8"), std::nullopt, std::nullopt});
             return r.refusal != expenses::BulkPlanChangeResult::Refusal::None ? QStringLiteral("refused as typed")
                                                                               : r.error;
         }},
        // The entry window saves through the window kit (its own tests hold it); the save without a form is run here.
        {"expense line saved",
         {"expenses/entry/expense_entry_save.cpp", "expenses/entry/expense_entry_window.cpp"},
         both,
         [](const Year &f) {
             db::RecordCursor line(f.perYear, QStringLiteral("zir_form_sabt_hazina"));
             if (!line.open() || !line.append()) return line.lastError();
             for (const auto &[column, value] : QList<QPair<QString, QVariant>>{
                      {"riz_fasl", "10100"}, {"tarikh", "05/02/01"}, {"cod", 11.0}, {"mablag", 1000}})
                 line.setValue(column, value);
             expenses::EntrySaveInput input;
             input.placement = {"12", "پروژه", "1", "منبع 1", "1402-07", "شركت", "پيمانكار"};
             return expenses::ExpenseEntrySave::save(line, input, f.contracts).message;
         }},
    };
}

// The database a connection's name stands for, as the sources name their connections; empty for a name that says
// none (a parameter `db`, a step's own).
QString databaseNamed(const QString &connection) {
    const QString name = connection.toLower();
    for (const char *role : {"contract", "tracking", "review", "earlier"})
        if (name.contains(QLatin1String(role))) return QLatin1String(role);
    return name.contains(QLatin1String("year")) ? QStringLiteral("year") : QString();
}

// The files that write more than one database: their writes (and write transactions) name the connections of two,
// they hold one transaction over several, or a window's save names the other databases it writes.
QStringList filesWritingSeveralDatabases() {
    static const QRegularExpression write(
        QStringLiteral(R"(\b(?:writeBack|writeBackWithin|writeFigures|writeTables|insertRow|updateWhere|deleteWhere|)"
                       R"(clearContractMarks)\(\s*([\w.>()-]+?)\s*,|)"
                       R"(\b(?:Transaction|RepeatedStatement)\s+\w+\(\s*([\w.>()-]+?)\s*\))"));
    static const QRegularExpression several(
        QStringLiteral(R"(\bTransactionOverDatabases\s+\w+\(|\botherDatabasesWritten\(\)\s+const\s+\{)"));
    return sourcesWhere([](const QString &, const QString &text) {
        QSet<QString> databases;
        for (auto m = write.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch call = m.next();
            const QString named = databaseNamed(call.captured(1).isEmpty() ? call.captured(2) : call.captured(1));
            if (!named.isEmpty()) databases.insert(named);
        }
        return databases.size() > 1 || several.match(text).hasMatch();
    });
}

} // namespace

// Every run that writes more than one database, with each of its files held in turn by another workstation, in
// either journal. A writer that lets go within the run's busy timeout (here once the run shows that it waits) is
// waited for, whichever file it holds, the first to be taken or a later one, and the run writes every file. Past the
// busy timeout a writer, or a reader in a rollback journal (which keeps every commit out, as on a network share),
// refuses the run with the busy text, every file byte for byte as it was; a reader of a write-ahead log keeps nothing
// out. With nothing held the same run writes every file it names, so that the refusal is the lock's.
TEST_F(RunsOverSeveralDatabases,
       ARunOverSeveralDatabasesWaitsForAnyOfItsFilesAsLongAsItsBusyTimeoutAndIsThenRefusedUntouched) {
    const db::WriteRetryPolicy policy = db::writeRetryPolicy();
    const auto restore = qScopeGuard([&] {
        db::setWriteRetryPolicy(policy);
        db::setOnLongWait({});
        db::setLongWaitMs(1000);
    });
    using Hold = vartash::testing::WriteLockHolder::Hold;
    const struct {
        const char *name;
        Hold hold;
        bool brief; // let go as soon as the run shows its wait, within the program's busy timeout
    } holds[] = {{"a writer past the busy timeout", Hold::Write, false},
                 {"a reader past the busy timeout", Hold::Read, false},
                 {"a writer for a moment", Hold::Write, true}};
    const QMap<QString, int> hashOf = {{QStringLiteral("year"), 0}, {QStringLiteral("contracts"), 1}};
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const char *journal : {"delete", "wal"}) {
            const auto writesAll = [&](const std::vector<std::string> &before) {
                const std::vector<std::string> after = hashes();
                for (const QString &file : run.writes)
                    EXPECT_NE(after.at(hashOf.value(file)), before.at(hashOf.value(file)))
                        << file.toStdString() << " not written";
            };
            for (const QString &held : run.writes) {
                for (const auto &hold : holds) {
                    SCOPED_TRACE(std::string(run.name) + ", " + journal + ", " + held.toStdString() + " held by " +
                                 hold.name);
                    fillRunsOverDatabases(journal);
                    // A brief hold is waited for as the program waits (its busy timeout and retries); past the
                    // timeout a short busy timeout and two quick tries keep the refusal quick.
                    db::setWriteRetryPolicy(hold.brief ? policy : db::WriteRetryPolicy{2, 10});
                    if (hold.brief) {
                        for (const QSqlDatabase &d : {year.perYear, year.contracts})
                            ASSERT_TRUE(
                                QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(db::kBusyTimeoutMs)));
                    }
                    const std::vector<std::string> before = hashes();
                    std::optional<vartash::testing::WriteLockHolder> other;
                    other.emplace(path(held.toLatin1().constData()), std::chrono::minutes(5), hold.hold);
                    ASSERT_TRUE(other->held());
                    int shown = 0;
                    db::setLongWaitMs(hold.brief ? 10 : 1000);
                    db::setOnLongWait([&] {
                        ++shown;
                        if (hold.brief) other.reset();
                    });
                    const QString refused = run.run(year);
                    db::setOnLongWait({});
                    other.reset();
                    if (hold.brief) {
                        EXPECT_EQ(refused, QString()) << refused.toStdString();
                        EXPECT_GT(shown, 0) << "the wait was never shown";
                        writesAll(before);
                    } else if (hold.hold == Hold::Read && qstrcmp(journal, "wal") == 0) {
                        EXPECT_EQ(refused, QString());
                        writesAll(before);
                    } else {
                        EXPECT_EQ(refused, db::databaseBusyText());
                        EXPECT_EQ(hashes(), before) << refused.toStdString();
                    }
                }
            }
            SCOPED_TRACE(std::string(run.name) + ", " + journal + ", nothing held");
            fillRunsOverDatabases(journal);
            const std::vector<std::string> before = hashes();
            EXPECT_EQ(run.run(year), QString());
            writesAll(before);
        }
    }
}

// Another workstation reads each file of a run while the run works, up to its commit: in either journal a reader
// that does not wait at all reads every file as it was before the run, and the run then writes every file it names.
TEST_F(RunsOverSeveralDatabases, OtherWorkstationsReadEveryFileWhileARunOverSeveralDatabasesWorks) {
    const auto unhooked = qScopeGuard([] { db::TransactionOverDatabases::setBeforeCommit({}); });
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const char *journal : {"delete", "wal"}) {
            SCOPED_TRACE(std::string(run.name) + ", " + journal);
            fillRunsOverDatabases(journal);
            const QStringList before = {contents(year.contracts), contents(year.perYear)};
            QStringList readBeside;
            db::TransactionOverDatabases::setBeforeCommit([&] {
                for (const char *file : {"contracts", "year"}) {
                    {
                        const QSqlDatabase reader = openFile(path(file), QStringLiteral("reader_beside"));
                        QSqlQuery(reader).exec(QStringLiteral("PRAGMA busy_timeout = 0")); // it never waits
                        readBeside << contents(reader);
                    }
                    QSqlDatabase::removeDatabase(QStringLiteral("reader_beside"));
                }
            });
            EXPECT_EQ(run.run(year), QString());
            db::TransactionOverDatabases::setBeforeCommit({});
            EXPECT_EQ(readBeside, before);
            EXPECT_NE(contents(year.contracts), before.at(0));
            EXPECT_NE(contents(year.perYear), before.at(1));
        }
    }
}

// While another workstation holds the write lock of one file of a run, the run waits for it (its busy timeout)
// without holding the other file: a third workstation takes the other file's write lock meanwhile. The run is then
// refused with the busy text and every file is as it was. In either journal, with either file held.
TEST_F(RunsOverSeveralDatabasesWaiting, ARunNeverHoldsOneFileWhileItWaitsForAnother) {
    const db::WriteRetryPolicy policy = db::writeRetryPolicy();
    const auto restore = qScopeGuard([&] {
        db::setWriteRetryPolicy(policy);
        db::setOnLongWait({});
        db::setLongWaitMs(1000);
    });
    db::setWriteRetryPolicy({1, 0});
    // The run tells of its wait from its first pause on.
    db::setLongWaitMs(0);
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const char *journal : {"delete", "wal"}) {
            for (const char *held : {"year", "contracts"}) {
                const char *other = qstrcmp(held, "year") == 0 ? "contracts" : "year";
                SCOPED_TRACE(std::string(run.name) + ", " + journal + ", " + held + " held");
                fillRunsOverDatabases(journal);
                for (const QSqlDatabase &d : {year.perYear, year.contracts})
                    ASSERT_TRUE(QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 300")));
                const std::vector<std::string> before = hashes();
                bool waited = false, otherTaken = false;
                QString refused;
                {
                    vartash::testing::WriteLockHolder holder(path(held), std::chrono::seconds(10));
                    ASSERT_TRUE(holder.held());
                    // As the run waits, a third workstation asks for the other file's write lock, without waiting.
                    db::setOnLongWait([&] {
                        if (waited) return;
                        waited = true;
                        const QString name = QStringLiteral("third_workstation");
                        {
                            const QSqlDatabase d = openFile(path(other), name);
                            QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout = 0"));
                            QSqlQuery q(d);
                            if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                                otherTaken = true;
                                q.exec(QStringLiteral("ROLLBACK"));
                            }
                        }
                        QSqlDatabase::removeDatabase(name);
                    });
                    refused = run.run(year);
                    db::setOnLongWait({});
                }
                EXPECT_TRUE(waited) << "the run never waited for " << held;
                EXPECT_TRUE(otherTaken) << other << " was held while the run waited for " << held;
                EXPECT_EQ(refused, db::databaseBusyText());
                EXPECT_EQ(hashes(), before);
            }
        }
    }
}

namespace {

// Where a stand-in for SQLite's file system kills the program in a commit over several files in a rollback journal:
// as the super-journal (the mark that the commit is not over) is about to go, once every file is written, or just
// after it went.
enum class CutAt { BeforeSuperJournalGoes, AfterSuperJournalWent };
sqlite3_vfs *g_ownFileSystem = nullptr;
sqlite3_vfs g_cuttingFileSystem{};
CutAt g_cutAt = CutAt::BeforeSuperJournalGoes;

int deleteAndCut(sqlite3_vfs *, const char *name, int syncFolder) {
    const bool superJournal = QByteArray(name).contains("-mj");
    if (superJournal && g_cutAt == CutAt::BeforeSuperJournalGoes) std::raise(SIGKILL);
    const int done = g_ownFileSystem->xDelete(g_ownFileSystem, name, syncFolder);
    if (superJournal && g_cutAt == CutAt::AfterSuperJournalWent) std::raise(SIGKILL);
    return done;
}

// Makes the stand-in the file system every connection opened from now on goes through.
void cutCommitsAt(CutAt at) {
    g_ownFileSystem = sqlite3_vfs_find(nullptr);
    g_cuttingFileSystem = *g_ownFileSystem;
    g_cuttingFileSystem.zName = "cutting";
    g_cuttingFileSystem.xDelete = deleteAndCut;
    g_cutAt = at;
    sqlite3_vfs_register(&g_cuttingFileSystem, 1);
}

} // namespace

// A program killed anywhere in a run over several files never leaves them split. Killed while the run works (as it
// comes to commit), in either journal, every file is as it was. In a rollback journal SQLite commits the files as
// one: killed once every file is written but before the commit's mark goes, the next program to read them finds
// their hot journals and puts every file back as it was; killed just after, every file holds the whole run.
TEST_F(RunsOverSeveralDatabasesCut, AProgramKilledAnywhereInARunLeavesEveryFileWholeOrAsItWas) {
    enum class Cut { WhileWorking, BeforeSuperJournalGoes, AfterSuperJournalWent };
    const struct {
        const char *name;
        Cut cut;
        const char *journal;
        bool whole; // every file holds the run after; else every file is as it was
    } cuts[] = {{"while the run works", Cut::WhileWorking, "delete", false},
                {"while the run works", Cut::WhileWorking, "wal", false},
                {"before the commit's mark goes", Cut::BeforeSuperJournalGoes, "delete", false},
                {"after the commit's mark went", Cut::AfterSuperJournalWent, "delete", true}};
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const auto &cut : cuts) {
            SCOPED_TRACE(std::string(run.name) + ", killed " + cut.name + ", " + cut.journal);
            fillRunsOverDatabases(cut.journal);
            ASSERT_EQ(run.run(year), QString());
            const QStringList whole = {contents(year.contracts), contents(year.perYear)};
            fillRunsOverDatabases(cut.journal);
            const QStringList before = {contents(year.contracts), contents(year.perYear)};
            close();
            EXPECT_EXIT(
                {
                    if (cut.cut == Cut::WhileWorking)
                        db::TransactionOverDatabases::setBeforeCommit([] { std::raise(SIGKILL); });
                    else
                        cutCommitsAt(cut.cut == Cut::BeforeSuperJournalGoes ? CutAt::BeforeSuperJournalGoes
                                                                            : CutAt::AfterSuperJournalWent);
                    Year cutRun;
                    cutRun.perYear = openFile(path("year"), QStringLiteral("cut_year"));
                    cutRun.contracts = openFile(path("contracts"), QStringLiteral("cut_contracts"));
                    cutRun.review = openFile(path("review"), QStringLiteral("cut_review"));
                    run.run(cutRun);
                    std::exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");
            EXPECT_EQ(readBoth(QStringLiteral("after_cut")), cut.whole ? whole : before);
        }
    }
}

// A program killed between the commits of a run over several files in write-ahead logging (where each file commits on
// its own): the first file holds the run, the next not, and the run's journal is left beside the first. The next
// start that opens a database of the folder finishes the run, or, where no start came between, the next write over
// its files, though another workstation holds the later file for a moment (let go once the wait is shown): every file
// then holds what the run, uncut, writes.
TEST_F(RunsOverSeveralDatabasesCut, ARunCutBetweenItsCommitsIsFinishedAtTheNextStartOrBeforeTheNextWrite) {
    const auto uncut = qScopeGuard([] {
        db::TransactionOverDatabases::setBetweenCommits({});
        db::setOnLongWait({});
        db::setLongWaitMs(1000);
    });
    enum class FinishedBy { TheNextStart, TheNextWrite };
    for (const RunOverDatabases &run : runsOverDatabases()) {
        for (const FinishedBy by : {FinishedBy::TheNextStart, FinishedBy::TheNextWrite}) {
            SCOPED_TRACE(std::string(run.name) +
                         (by == FinishedBy::TheNextStart ? ", the next start" : ", the next write"));
            fillRunsOverDatabases("wal");
            ASSERT_EQ(run.run(year), QString());
            const QStringList whole = {contents(year.contracts), contents(year.perYear)};

            fillRunsOverDatabases("wal");
            const QStringList before = {contents(year.contracts), contents(year.perYear)};
            close();
            // The program, started afresh on the files, is killed once the contracts file (the first by its name)
            // committed.
            EXPECT_EXIT(
                {
                    Year cut;
                    cut.perYear = openFile(path("year"), QStringLiteral("cut_year"));
                    cut.contracts = openFile(path("contracts"), QStringLiteral("cut_contracts"));
                    cut.review = openFile(path("review"), QStringLiteral("cut_review"));
                    db::TransactionOverDatabases::setBetweenCommits([] { std::raise(SIGKILL); });
                    run.run(cut);
                    std::exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");
            EXPECT_TRUE(QFile::exists(db::runJournalPath(path("contracts"))));
            const QStringList split = readBoth(QStringLiteral("split"));
            EXPECT_EQ(split.at(0), whole.at(0)) << "the first commit was not made";
            EXPECT_EQ(split.at(1), before.at(1)) << "the cut left the second commit made";

            if (by == FinishedBy::TheNextStart) {
                db::ConnectionTarget target;
                target.sqliteFile = path("year");
                QString error;
                ASSERT_TRUE(db::openConnection(QStringLiteral("next_start"), target, &error)) << error.toStdString();
                QSqlDatabase::database(QStringLiteral("next_start")).close();
                QSqlDatabase::removeDatabase(QStringLiteral("next_start"));
            } else {
                std::optional<vartash::testing::WriteLockHolder> other;
                other.emplace(path("year"), std::chrono::minutes(5));
                ASSERT_TRUE(other->held());
                int shown = 0;
                db::setLongWaitMs(10);
                db::setOnLongWait([&] {
                    ++shown;
                    other.reset();
                });
                const QString refused = db::unfinishedRunOver({path("contracts"), path("year")});
                EXPECT_EQ(refused, QString()) << refused.toStdString();
                db::setOnLongWait({});
                EXPECT_GT(shown, 0) << "the wait was never shown";
            }
            EXPECT_FALSE(QFile::exists(db::runJournalPath(path("contracts"))));
            EXPECT_EQ(readBoth(QStringLiteral("finished")), whole);
        }
    }
}

TEST(WritingRunFiles, EveryRunThatWritesSeveralDatabasesHasItsCase) {
    QSet<QString> covered;
    for (const RunOverDatabases &run : runsOverDatabases())
        for (const QString &file : run.files) covered.insert(file);
    const QStringList found = filesWritingSeveralDatabases();
    for (const QString &file : found)
        EXPECT_TRUE(covered.contains(file)) << file.toStdString() << " writes several databases and is run by no case";
    // A case's file that no longer writes several databases is found out as well, so that the table stays true.
    for (const QString &file : std::as_const(covered))
        EXPECT_TRUE(found.contains(file)) << file.toStdString() << " no longer writes several databases";
}
