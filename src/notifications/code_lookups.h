// The titles of the plan, source and project codes the notification and distribution windows look up.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::notifications {

// The title of the first row with that code; nullopt when no row has it (or it could not be read: *error set).
std::optional<QString> planTitle(const QSqlDatabase &db, const QString &plan, QString *error = nullptr);
// Source codes are numbers, typed in any of the three digit scripts and read by the kit's code rule: "۰۲" finds
// source 2. Any other text finds nothing.
std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &source, QString *error = nullptr);
std::optional<QString> projectTitle(const QSqlDatabase &db, const QString &project, QString *error = nullptr);

// A typed source code as the rows hold it (`manb`, the code as text): the number it reads as, in Latin digits without
// leading zeros ("۰۲" → "2"), so that the code looked up and the code the rows are written and found by are one;
// nullopt for a text that is no code.
std::optional<QString> sourceCode(const QString &typed);

} // namespace vartash::notifications
