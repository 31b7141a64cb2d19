// The paid column of the project agreement window: what the expense lines have paid, by the base paid-amount rule,
// per project, source and chapter, and per plan and source. A figure is computed when a row first needs it (the
// absorption engine answers one project in one source in a pass over that project's lines alone) and then kept,
// so opening the window reads no line of the other rows, and a row shows the same figures each time it comes back.
#pragma once

#include "absorption/absorption.h"

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace vartash::credits {

class PaidColumnFigures {
public:
    // Forgets every figure computed so far; the next ones are read from db.
    void reset(const QSqlDatabase &db);

    // The eight paid chapters of a project in a source (its lines of every plan), zero where none. False with
    // *error when the lines cannot be read.
    bool byChapter(const QString &project, const QString &source, QMap<QString, qint64> *paid, QString *error);
    // Every line of the plan in the source: every project and chapter.
    bool planSourceTotal(const QString &plan, const QString &source, qint64 *paid, QString *error);
    // The plan-and-source total kept so far, false when it has not been computed since the last reset; and one
    // computed elsewhere (on a worker's own connection), kept as if computed here.
    bool keptPlanSourceTotal(const QString &plan, const QString &source, qint64 *paid) const;
    void keepPlanSourceTotal(const QString &plan, const QString &source, qint64 paid);

    // How many rows and plan totals were computed since the last reset.
    int computedRows() const { return int(m_byProject.size() + m_byPlan.size()); }

private:
    QSqlDatabase m_db;
    QHash<absorption::Key, QMap<QString, qint64>> m_byProject; // (project, source)
    QHash<absorption::Key, qint64> m_byPlan;                   // (plan, source)
};

// The paid total of every line of a plan in a source, read through db: false with *error when the lines cannot be
// read.
bool planSourcePaid(const QSqlDatabase &db, const QString &plan, const QString &source, qint64 *paid, QString *error);

// The sum of a row's paid chapters: lines of other chapters, or without one, are not part of it. None past the
// 64-bit range (byChapter refuses such a row already).
std::optional<qint64> paidTotal(const QMap<QString, qint64> &byChapter);

} // namespace vartash::credits
