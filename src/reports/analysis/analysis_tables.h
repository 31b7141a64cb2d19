// How the analysis reports read and write their tables: plain database work, no widgets, shared by the rules.
#pragma once

#include "absorption/absorption.h"
#include "db/condition.h"
#include "reports/absorption/line_figures.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vartash::reports::analysis {

// The first contract row found by the condition (lowest `ID`), as column -> value; empty when there is none or the
// database cannot be read (`*error` then holds the driver's message).
QVariantMap firstContractRow(const QSqlDatabase &contracts, const db::Condition &where, const QStringList &columns,
                             QString *error);

// Writes the rows of several tables in one transaction: on any failure nothing is left changed (*error holds the
// driver's message). An amount its column cannot hold is refused first, naming each such row by its `named` and
// each figure by its caption.
struct TableWrite {
    QString table;
    QList<absorption::WriteBackRow> rows;
    QHash<QString, QString> captions = {}; // column -> the print's heading, for a refusal
};
bool writeTables(const QSqlDatabase &db, const QList<TableWrite> &writes, QString *error);
// Drops the rows whose columns already hold what they would be given, `stored[i]` being row i's columns as read:
// a repeated run then writes only what changed. A value stored another way (a fraction, a text) is written again.
void dropUnchanged(TableWrite &write, const QList<QVariantMap> &stored);

// Hands `each` the figures of every key of the request, streamed, so that no table of every key is built. When the
// stream fails (a sum past the database's range, say), `restart` drops what was handed and the whole computation
// hands every key again: the run then fails, or goes on, as the whole computation decides. False with *error when
// it fails.
// `keyCaptions` are the print's captions of the key's parts: the keys whose paid total passed 64 bits are then named
// with them, in the order `printOrder` puts them in (the engine's, without one).
bool eachKeyFigures(const QSqlDatabase &db, const absorption::AbsorptionRequest &request,
                    const absorption::KeyVisitor &each, const std::function<void()> &restart, QString *error,
                    const QStringList &keyCaptions = {},
                    const std::function<bool(const absorption::Key &, const absorption::Key &)> &printOrder = {});

// Reads every row of a query (bound values) as column -> value maps, in the query's order.
std::optional<QList<QVariantMap>> readRows(const QSqlDatabase &db, const db::Select &select, QString *error);
// The same rows as values in the order of the select's columns, which a read of thousands of rows builds faster.
std::optional<QList<QVariantList>> readRowValues(const QSqlDatabase &db, const db::Select &select, QString *error);

} // namespace vartash::reports::analysis
