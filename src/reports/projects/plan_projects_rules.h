// The projects of one plan: every project credit row of the plan (in source mode, of one source), its payments in
// the four categories and the total paid, printed per row or per project under one of six templates.
#pragma once

#include "reports/projects/project_rows.h"

namespace vartash::reports {

class PlanProjectsRules {
public:
    enum class Basis { Received, Credit, Allocation };
    enum class Layout { ByProject, ByCounty, Grouped };

    // The template of a layout and remainder basis (file name without ".json").
    static QString templateName(Layout layout, Basis basis);
    // The print's title: over every source, or in the source of the given title.
    static QString heading(bool sourceMode, const QString &sourceTitle);
    // The source line after an accept: the source title in source mode, empty outside it, and in source mode
    // without a title the line as it was.
    static QString sourceLine(const QString &previous, bool sourceMode, const QString &sourceTitle);

    // Computes and writes the plan's rows (in source mode only those of `source`, and only its lines count); the
    // rows come back in the order of the layout: county text for rows by county, project otherwise. Nothing is
    // written when the print's totals (its remainder taken from `basis`) would pass 64 bits.
    static std::optional<QVector<ProjectRowFigures>> run(const QSqlDatabase &db, const QString &plan,
                                                         const std::optional<QString> &source, Layout layout,
                                                         const ReportProgress &progress, QString *error,
                                                         Basis basis = Basis::Received);
};

} // namespace vartash::reports
