// The titles of the plan, source and project codes the notification and distribution windows look up.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::notifications {

// The title of the first row with that code; nullopt when no row has it (or it could not be read: *error set).
std::optional<QString> planTitle(const QSqlDatabase &db, const QString &plan, QString *error = nullptr);
// Source codes are numbers: any other text finds nothing.
std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &source, QString *error = nullptr);
std::optional<QString> projectTitle(const QSqlDatabase &db, const QString &project, QString *error = nullptr);

} // namespace vartash::notifications
