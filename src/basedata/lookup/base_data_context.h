// What the base-data windows need from the running session, handed in so they depend on no frame code.
#pragma once

#include "ui/form_context.h"

#include <QSqlDatabase>

#include <functional>

namespace vartash::basedata {

struct BaseDataContext {
    // Audit stamp (user and date of the day), rights test, confirmation code and registry.
    ui::FormContext form;
    // The per-year database, opened on first use; asked at every opening so a window follows a re-pointing.
    std::function<QSqlDatabase()> perYear;
};

} // namespace vartash::basedata
