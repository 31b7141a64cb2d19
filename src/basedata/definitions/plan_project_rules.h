// Rules of the plan and project editors that need no window: the number check against the database, the
// clean-up of rows without a number, the title filter and the push of a project's title and county into its
// credit rows and expense lines.
#pragma once

#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace vartash::basedata::definitions {

// The two master lists and their business keys.
struct NumberedTable {
    QString table;        // "Tarh" or "list_proje"
    QString numberColumn; // "tarh" or "cod_proje"
    QString titleColumn;  // "Nam" or "onvan_proje"
};
const NumberedTable &planTable();
const NumberedTable &projectTable();

// The identity of the row that holds the number exactly (letter forms and blanks count), other than the row
// `exceptId` (null: none excepted); a null QVariant when no such row exists. Reads the database as it is now, so a
// number another workstation saved a moment ago is found. nullopt with *error on a database error.
std::optional<QVariant> rowHoldingNumber(const QSqlDatabase &db, const NumberedTable &table, const QString &number,
                                         const QVariant &exceptId = QVariant(), QString *error = nullptr);

// Deletes every row whose number is null or empty; the number of rows deleted, or -1 with *error.
int purgeBlankNumbers(const QSqlDatabase &db, const NumberedTable &table, QString *error = nullptr);

// The project title filter: the typed text anywhere in the title, literally; an empty text filters nothing.
db::Condition projectTitleFilter(const QString &typed);
// The filter as the window shows it beside the box.
QString projectTitleFilterText(const QString &typed);

// What the push of copied titles changed.
struct CopiesPushed {
    int creditRows = 0;   // `atbar_ablagi` rows
    int expenseLines = 0; // `zir_form_sabt_hazina` rows
};

// Writes a project's title and county into its copies, in the transaction the caller holds: every project credit
// row with `proje` = the number gets `onvan_proje` and `shahrstan`, every expense line gets `onvan_proje` and
// `giranda`. The project numbers in them stay as they are. nullopt with *error on a database error.
std::optional<CopiesPushed> writeProjectCopies(const QSqlDatabase &db, const QString &projectNumber,
                                               const QVariant &title, const QVariant &county, QString *error = nullptr);

// The same in a transaction of its own: all of it, or nothing when a write fails.
std::optional<CopiesPushed> pushProjectCopies(const QSqlDatabase &db, const QString &projectNumber,
                                              const QVariant &title, const QVariant &county, QString *error = nullptr);

// The push for every project of `list_proje` in one transaction (the title refresh of the credit windows). Where a
// number is held by several projects, the one written last (highest `ID`) gives the copies.
std::optional<CopiesPushed> pushAllProjectCopies(const QSqlDatabase &db, QString *error = nullptr);

} // namespace vartash::basedata::definitions
