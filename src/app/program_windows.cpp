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
    basedata::registerLookupEditors(registry, window);
    basedata::registerPickLists(registry, window);
    reports::registerAbsorptionReports(registry, window);
    reports::registerChapterReports(registry, window, [&session](const QString &key, const QVariant &fallback) {
        return session.settings->value(key, fallback);
    });
    reports::registerProjectReports(
        registry, window,
        {[&session] { return session.edition.id; },
         [&session] { return reports::treasuryFormTexts(*session.settings, session.edition.id); }});
    reports::registerCountyReports(registry, window,
                                   [window] { return window.setting(reports::kParentMinistrySetting); });
    covers::registerCoverWindows(registry, {window, {}});
    credits::registerCreditWindows(registry, window);
    expenses::registerExpenseWindows(registry, {window});
    expenses::registerTrackingWindows(registry, {window});
    notifications::registerNotificationWindows(registry, window);
    contracts::registerContractWindows(registry, {window, [&session](const QString &typed) {
                                                      return session.settings && session.settings->matchesSecret(
                                                                                     db::Secret::ContractCode, typed);
                                                  }});
    basedata::definitions::registerDefinitionWindows(registry,
                                                     {window, [&session] { return session.isAdministrator(); }});
    reports::registerCountiesYearsReports(
        registry, window,
        reports::countyYearDatabases(
            [&session] { return static_cast<const db::InstallationSettings *>(session.settings.get()); },
            [window] { return window.perYear(); }, [window](const QString &year) { return window.earlierYear(year); }));
    reports::registerAnalysisReports(registry, window);
    reports::registerRemittanceReports(registry, {window, [&session] {
                                                      return reports::remittances::LetterUser{
                                                          session.user.rights.tabe, session.user.rights.shahrstan,
                                                          session.isAdministrator()};
                                                  }});
}

} // namespace vartash
