// What the base-data windows need from the running session, handed in so they depend on no frame code.
#pragma once

#include "ui/window_context.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::basedata {

struct BaseDataContext {
    // The session as the kit sees it: audit stamp, rights test, confirmation code, registry, facts.
    ui::WindowContext form;
    // The per-year database, opened on first use; asked at every opening so a window follows a re-pointing.
    std::function<QSqlDatabase()> perYear;
};

} // namespace vartash::basedata
