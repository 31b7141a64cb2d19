// What the base-data windows need from the running session, handed in so they depend on no frame code.
#pragma once

#include "db/connections.h"
#include "ui/window_context.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::basedata {

struct BaseDataContext {
    // The session as the kit sees it: audit stamp, rights test, confirmation code, registry, facts.
    ui::WindowContext form;
    // A database of the caller's own in place of the session's (tests); asked at every opening so a window follows a re-pointing; empty: the context's databases.
    std::function<QSqlDatabase()> perYearDatabase = {};

    QSqlDatabase perYear() const {
        if (perYearDatabase) return perYearDatabase();
        db::Connections *databases = form.databases();
        return databases ? databases->perYear() : QSqlDatabase();
    }
};

} // namespace vartash::basedata
