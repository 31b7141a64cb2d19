/*
 * Hands one window registry to the registration function of each window family, along with
 * callbacks that lead back to the session. The callbacks read settings, rights and databases when
 * they are called, so a window sees the state of that moment and not that of program start.
 * Callbacks about settings or the user capture the session by reference, while those about
 * databases hold a copy of the window context. When there are no connections, a database callback
 * returns a default QSqlDatabase, which Qt reports as invalid.
 */
#include "app/program_windows.h"

#include "basedata/definitions/definitions_registration.h"
#include "basedata/lookup/lookup_registration.h"
#include "basedata/pick_lists/pick_list_registration.h"
#include "contracts/contract_windows.h"
#include "covers/contractual/contractual_cover_window.h"
#include "credits/credit_windows.h"
#include "db/connections.h"
#include "expenses/expenses_context.h"
#include "expenses/tracking/tracking_window.h"
#include "frame/frame_windows.h"
#include "frame/startup/session_context.h"
#include "notifications/notification_registration.h"
#include "reports/absorption/absorption_reports.h"
#include "reports/analysis/analysis_reports.h"
#include "reports/chapters/chapter_reports.h"
#include "reports/counties/county_reports.h"
#include "reports/counties_years/counties_years_reports.h"
#include "reports/projects/project_reports.h"
#include "reports/remittances/remittance_reports.h"
#include "frame/startup/session.h"
#include "db/settings.h"
#include "common/persian_date.h"

#include <QApplication>

namespace vartash {

void registerProgramWindows(ui::WindowRegistry &registry, frame::Session &session) {
    registerFrameWindows(registry, session, systemClock(), [] { QApplication::quit(); });
    // Every data window sees the session through the one context; the databases are asked at each use.
    const ui::WindowContext window = frame::makeWindowContext(session);
    basedata::registerLookupEditors(registry, {window});
    // The context is captured by copy because `window` is a local of this function, while the
    // registered callback can be called after it has returned.
    basedata::registerPickLists(registry, window, [window](db::DatabaseRole role) {
        db::Connections *databases = window.databases();
        return databases ? databases->database(role) : QSqlDatabase();
    });
    // The per-year connection is looked up again at each call, so nothing here ties a registered
    // window to the connection that was current when the program started.
    const auto perYear = [window] {
        db::Connections *databases = window.databases();
        return databases ? databases->perYear() : QSqlDatabase();
    };
    // The contexts hold the registry's address, so the registry must not be moved or destroyed
    // while something made from them can still use it.
    reports::registerAbsorptionReports(registry, {perYear, &registry, {}});
    reports::registerChapterReports(
        registry, {perYear, &registry, {}},
        [&session](const QString &key, const QVariant &fallback) { return session.settings->value(key, fallback); });
    reports::registerProjectReports(
        registry, {perYear, &registry, {}},
        {[&session] { return session.edition.id; },
         [&session] { return reports::treasuryFormTexts(*session.settings, session.edition.id); }});
    reports::registerCountyReports(registry, {perYear, &registry, {}}, [&session] {
        return session.settings->value(reports::kParentMinistrySetting).toString();
    });
    covers::CoverContext cover;
    cover.form = window;
    cover.settingList = [&session](const QString &key) {
        return session.settings ? session.settings->stringList(key) : QStringList();
    };
    covers::registerCoverWindows(registry, cover);
    credits::registerCreditWindows(registry, {window});
    // The members are filled by position: the two empty braces leave the second and third at their
    // defaults, so that the restricted-user callback lands in the fourth. A member added or
    // reordered in the struct has to be matched here.
    expenses::registerExpenseWindows(
        registry, {window,
                   {},
                   {},
                   [&session] {
                       return session.settings ? session.settings->value(expenses::kRestrictedUserSetting).toString()
                                               : QString();
                   },
                   [&session](const QString &key) {
                       return session.settings ? session.settings->value(key).toString() : QString();
                   }});
    expenses::registerTrackingWindows(registry, window, [&session](const QString &key) {
        return session.settings ? session.settings->value(key) : QVariant();
    });
    notifications::registerNotificationWindows(registry, {window, perYear}, {perYear, &registry, {}});
    contracts::registerContractWindows(
        registry, {window,
                   {},
                   {},
                   [&session](const QString &typed) {
                       // Without settings the && stops at once and yields false, so no typed code
                       // is accepted in that case.
                       return session.settings && session.settings->matchesSecret(db::Secret::ContractCode, typed);
                   },
                   [&session] {
                       return session.settings ? session.settings->value(contracts::kRestrictedUserSetting).toString()
                                               : QString();
                   },
                   {},
                   [&session](const QString &key) {
                       return session.settings ? session.settings->value(key).toString() : QString();
                   }});
    // The administrator test is a callback and follows the session, while the settings object
    // itself is passed along instead of a reader for single keys.
    basedata::definitions::registerDefinitionWindows(
        registry, {{window}, [&session] { return session.isAdministrator(); }, session.settings});
    reports::registerCountiesYearsReports(
        registry, {perYear, &registry, {}},
        reports::countyYearDatabases(
            [&session] { return static_cast<const db::InstallationSettings *>(session.settings.get()); }, perYear,
            [window](const QString &year) {
                db::Connections *databases = window.databases();
                return databases ? databases->earlierYear(year) : QSqlDatabase();
            }));

    // The analysis reports work with two databases: the per-year one in their report context and
    // the contracts one through this second callback.
    reports::registerAnalysisReports(registry, {{perYear, &registry, {}}, [window] {
                                                    db::Connections *databases = window.databases();
                                                    return databases ? databases->contracts() : QSqlDatabase();
                                                }});
    // The user's rights are put together at each call, so a change of the signed-in user after
    // registration is reflected in the next letter user returned.
    reports::registerRemittanceReports(registry, {{perYear, &registry, {}}, window, [&session] {
                                                      return reports::remittances::LetterUser{
                                                          session.user.rights.tabe, session.user.rights.shahrstan,
                                                          session.isAdministrator()};
                                                  }});
}

} // namespace vartash
