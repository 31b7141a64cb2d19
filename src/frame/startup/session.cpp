/*
 * Supplies the administrator's label and the per-year database, an invalid handle while the
 * session has no connections.
 */
#include "frame/startup/session.h"

#include "db/connections.h"
#include "frame/frame_texts.h"

namespace vartash::frame {

QString administratorLabel() {
    return texts::kAdministratorLabel;
}

QSqlDatabase Session::perYear() const {
    return databases ? databases->perYear() : QSqlDatabase();
}

} // namespace vartash::frame
