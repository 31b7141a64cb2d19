/*
 * Builds the context through which data windows reach the session. Its callbacks hold the session
 * by reference and read it at each call, while the registry pointer and the clock's address are
 * taken once, when the context is made. The session and the clock must therefore outlive the
 * context and its copies.
 */
#include "frame/startup/session_context.h"

#include "common/persian_date.h"
#include "db/settings.h"
#include "frame/rights/rights.h"

namespace vartash::frame {

ui::WindowContext makeWindowContext(Session &session, const Clock &clock) {
    ui::WindowContext context;
    context.connections = [&session] { return session.databases.get(); };
    context.facts = [&session] {
        ui::SessionFacts facts;
        facts.dateOfDay = session.dateOfDay();
        facts.fiscalYear = session.fiscalYear();
        facts.editionId = session.edition.id;
        // With no edition matched, the features keep the defaults of SessionFacts.
        if (session.editionRecord) facts.features = session.editionRecord->features;
        facts.userName = session.userName();
        facts.signedIn = session.user.signedIn;
        facts.guest = session.isGuest();
        return facts;
    };
    context.auditStamp = [&session, &clock] {
        return AuditStamp::make(session.user.name, session.organisation.dateOfDay, clock);
    };
    // The answer goes to the window as the rights module gives it: a read-only answer is never turned into a
    // permission to write.
    context.rightsTest = [&session](const ui::RightsRequest &request) { return evaluateRights(session, request); };
    context.confirmationCodeMatches = [&session](const QString &typed) {
        // Without settings no typed code matches, so the answer is a refusal.
        return session.settings && session.settings->matchesSecret(db::Secret::ConfirmationCode, typed);
    };
    // Copied now, unlike the callbacks: session.windows must be set before the context is made.
    context.registry = session.windows;
    context.settingValue = [&session](const QString &key) {
        return session.settings ? session.settings->value(key) : QVariant();
    };
    context.settingList = [&session](const QString &key) {
        return session.settings ? session.settings->stringList(key) : QStringList();
    };
    context.clock = &clock;
    return context;
}

ui::WindowContext makeWindowContext(Session &session) {
    return makeWindowContext(session, systemClock());
}

} // namespace vartash::frame
