// What a bulk change over the credit, expense and contract tables reports back.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vartash::db {
class Condition;
}

namespace vartash::credits {

struct BulkOutcome {
    enum class Status {
        Changed,      // rows were rewritten and kept
        NothingFound, // no row matched; nothing was written
        Refused,      // a check failed before anything was written; `message` tells the user why
        Failed        // the driver refused a statement; `message` is its text and nothing was kept
    };
    Status status = Status::Changed;
    int changed = 0; // rows rewritten over every table
    QString message;

    bool ok() const { return status == Status::Changed; }
    static BulkOutcome refused(const QString &why) { return {Status::Refused, 0, why}; }
    static BulkOutcome failed(const QString &error) { return {Status::Failed, 0, error}; }
};

// Progress of a bulk change in percent (0 to 100); may be empty.
using Progress = std::function<void(int percent)>;

// A text column equal to a typed code; an empty code also matches a missing value, as an empty field reads.
db::Condition codeIs(const QString &column, const QString &code);

// The rows of `table` inside `scope` that share the values of `keyColumns` with another row of the scope, each key
// written as its values joined by " / "; nullopt with *error when the query failed.
std::optional<QStringList> sharedKeys(const QSqlDatabase &db, const QString &table, const db::Condition &scope,
                                      const QStringList &keyColumns, QString *error);

// The title of the credit source whose numeric `Cod` is `code`; nullopt when the code is no whole number or no
// source has it (and *error empty), or on a driver error (*error set).
std::optional<QString> sourceTitle(const QSqlDatabase &db, const QString &code, QString *error);
// A typed source code as the rows hold it: its plain digits when it reads as a code ("02" and "۲" are "2"), the text
// as typed otherwise (it then finds no source).
QString sourceCodeKey(const QString &typed);

// The title of the plan `tarh` = code (exact text); nullopt as for sources.
std::optional<QString> planTitle(const QSqlDatabase &db, const QString &code, QString *error);

} // namespace vartash::credits
