// The paid column of the project agreement window: what the expense lines have paid, by the base paid-amount rule,
// per project, source and chapter, and per plan and source. Read once, when the window is shown, in one aggregate
// pass of the absorption engine; moving between rows then only looks the figures up, so they stay those of the
// moment the window was shown.
#pragma once

#include "absorption/absorption.h"

#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

namespace vartash::credits {

class PaidColumnFigures {
public:
    // Reads every line's paid amount grouped by project, source, plan and chapter; false with *error on failure.
    bool read(const QSqlDatabase &db, QString *error);

    // The eight paid chapters of a project in a source (its lines of every plan), zero where none.
    QMap<QString, qint64> byChapter(const QString &project, const QString &source) const;
    // Their sum: lines of other chapters, or without one, are not part of it.
    qint64 projectTotal(const QString &project, const QString &source) const;
    // Every line of the plan in the source: every project and chapter.
    qint64 planSourceTotal(const QString &plan, const QString &source) const;

private:
    QHash<absorption::Key, qint64> m_byProjectChapter; // (project, source, chapter)
    QHash<absorption::Key, qint64> m_byPlan;           // (plan, source)
};

} // namespace vartash::credits
