#pragma once
// What a template reads: datasets of rows and named parameters, handed in by the caller.
// The engine never opens a database itself; a window fills these from its queries or computations.
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

namespace vartash::report {

// A table of rows with named columns; column names match case-insensitively, as the databases do.
class ReportDataset {
public:
    ReportDataset() = default;
    explicit ReportDataset(const QStringList &columns);

    // Copies every row of a model (a QSqlQueryModel over a query, or any in-memory model);
    // column names come from the horizontal header.
    static ReportDataset fromModel(const QAbstractItemModel &model);

    void addRow(const QVariantList &values);
    void addRow(QVariantList &&values); // taken over, not copied
    void addRow(const QVariantMap &namedValues);
    void clearRows() { m_rows.clear(); }

    const QStringList &columns() const { return m_columns; }
    int columnIndex(const QString &name) const;
    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &column) const;
    const QVariantList &row(int row) const { return m_rows.at(row); }

private:
    QStringList m_columns;
    QHash<QString, int> m_index;
    QVector<QVariantList> m_rows;
};

struct ReportData {
    QHash<QString, ReportDataset> datasets; // keyed by lower-case name
    QVariantMap parameters;                 // keyed by lower-case name
    QDateTime printTime = QDateTime::currentDateTime();

    void setDataset(const QString &name, const ReportDataset &dataset);
    const ReportDataset *dataset(const QString &name) const;
    void setParameter(const QString &name, const QVariant &value);
    // One-row dataset's columns become parameters (for the organisation record `masolin`).
    void setParametersFromRow(const ReportDataset &dataset, int row = 0);
    QVariant parameter(const QString &name) const;

    // Data file of the command-line renderer and the tests:
    // {"parameters": {...}, "datasets": {"name": {"columns": [...], "rows": [[...], ...]}},
    //  "printTime": "2026-12-14T10:00:00"}. A parameter {"image": "file.png"} is loaded as a picture,
    // the path relative to baseDir.
    static ReportData fromJson(const QByteArray &json, const QString &baseDir, QString *error);
};

} // namespace vartash::report
