/*
 * Holds the values a report reads: tables of rows under named columns, and single named
 * parameters. Column, dataset and parameter names are lowered both when stored and when looked up.
 * Tables are filled row by row by a caller, from a Qt item model, or from JSON, whose raw text is
 * adjusted before parsing and whose values then become variants one at a time. Stored rows are
 * exactly as wide as the column list, and the cell readers rely on that. A lookup that finds
 * nothing gives an invalid QVariant, -1 or a null pointer.
 */
#include "report/report_data.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace vartash::report {

ReportDataset::ReportDataset(const QStringList &columns) : m_columns(columns) {
    // Of two columns whose names differ only in case, the later one takes the index entry; the
    // earlier stays reachable by number.
    for (int i = 0; i < columns.size(); ++i) m_index.insert(columns.at(i).toLower(), i);
}

ReportDataset ReportDataset::fromModel(const QAbstractItemModel &model) {
    QStringList columns;
    for (int c = 0; c < model.columnCount(); ++c)
        columns << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    ReportDataset result(columns);
    result.m_rows.reserve(model.rowCount());
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList values;
        values.reserve(columns.size());
        // The edit role gives the model's underlying value, so numbers and dates are not taken as
        // text formatted for display.
        for (int c = 0; c < columns.size(); ++c) values << model.data(model.index(r, c), Qt::EditRole);
        result.m_rows.append(values);
    }
    return result;
}

void ReportDataset::addRow(const QVariantList &values) {
    // The explicit copy is a temporary, so this picks the rvalue overload; passing `values` itself
    // would call this same method without end.
    addRow(QVariantList(values));
}

void ReportDataset::addRow(QVariantList &&values) {
    // Cut or filled with nulls to the columns; a row of the right width is kept as it is (a resize would copy it).
    if (values.size() != m_columns.size()) values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

void ReportDataset::addRow(const QVariantMap &namedValues) {
    QVariantList row;
    // Columns that the map does not name stay invalid variants, and names that match no column are
    // dropped.
    row.resize(m_columns.size());
    for (auto it = namedValues.begin(); it != namedValues.end(); ++it) {
        const int c = columnIndex(it.key());
        if (c >= 0) row[c] = it.value();
    }
    m_rows.append(row);
}

int ReportDataset::columnIndex(const QString &name) const {
    // Names are mostly written in lower case already, as the columns are kept.
    auto it = m_index.constFind(name);
    // Only a name that misses as written pays for the lowered copy.
    if (it == m_index.constEnd()) it = m_index.constFind(name.toLower());
    return it == m_index.constEnd() ? -1 : *it;
}

QVariant ReportDataset::value(int row, int column) const {
    // The -1 of an unknown column name ends here too, so the overload taking a name needs no check
    // of its own.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size()) return {};
    return m_rows.at(row).at(column);
}

QVariant ReportDataset::value(int row, const QString &column) const {
    return value(row, columnIndex(column));
}

void ReportData::setDataset(const QString &name, const ReportDataset &dataset) {
    datasets.insert(name.toLower(), dataset);
}

const ReportDataset *ReportData::dataset(const QString &name) const {
    auto it = datasets.constFind(name.toLower());
    // The pointer leads into the hash itself: it must not be kept across a later change to
    // `datasets`.
    return it == datasets.constEnd() ? nullptr : &it.value();
}

void ReportData::setParameter(const QString &name, const QVariant &value) {
    parameters.insert(name.toLower(), value);
}

void ReportData::setParametersFromRow(const ReportDataset &dataset, int row) {
    // A row out of range still sets every column's parameter, to an invalid value, replacing what
    // was there.
    for (int c = 0; c < dataset.columns().size(); ++c) setParameter(dataset.columns().at(c), dataset.value(row, c));
}

QVariant ReportData::parameter(const QString &name) const {
    return parameters.value(name.toLower());
}

static QVariant jsonToVariant(const QJsonValue &value, const QString &baseDir) {
    if (value.isObject() && value.toObject().contains(QStringLiteral("image"))) {
        const QString file = value.toObject().value(QStringLiteral("image")).toString();
        QImage image(QDir(baseDir).absoluteFilePath(file));
        // A picture that cannot be loaded becomes an empty value and does not stop the reading.
        return image.isNull() ? QVariant() : QVariant(image);
    }
    if (value.isDouble()) {
        // The reader keeps a whole number within the 64-bit range exactly, past 2^53 too.
        const QVariant exact = value.toVariant();
        if (exact.typeId() == QMetaType::LongLong) return exact;
        const double d = value.toDouble();
        // 2.0 becomes the integer 2; 2.5 is cut to 2 by the cast, no longer compares equal, and
        // stays a double.
        if (d == double(qint64(d)) && qAbs(d) < 9e15) return QVariant(qint64(d));
        return d;
    }
    // Left to toVariant(), a JSON null would become a valid variant holding a null pointer, not an
    // invalid one.
    if (value.isNull() || value.isUndefined()) return {};
    return value.toVariant();
}

// The JSON text with each whole number past the 64-bit range written as a string of its digits. The reader would
// keep such a number only as a double, a neighbour of it; as text it is what a database column of more digits
// gives, so a template shows it as it is and refuses to compute with it.
static QByteArray quoteWholeNumbersPastTheRange(const QByteArray &json) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    QByteArray out;
    out.reserve(json.size());
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            out += c;
            // An escaped character is copied along with its backslash, so the quote in \" does not
            // end the string.
            if (c == '\\' && i + 1 < json.size())
                out += json.at(++i);
            else if (c == '"')
                inString = false;
            continue;
        }
        // The opening quote is itself copied by the branch below, as it is neither a minus nor a
        // digit.
        if (c == '"') inString = true;
        if (c != '-' && !isDigit(c)) {
            out += c;
            continue;
        }
        // A number: sign, digits, then perhaps a fraction and an exponent.
        qsizetype end = i + 1;
        while (end < json.size() && (isDigit(json.at(end)) || QByteArrayView(".eE+-").contains(json.at(end)))) ++end;
        const QByteArray token = json.mid(i, end - i);
        const QByteArrayView digits = QByteArrayView(token).sliced(c == '-' ? 1 : 0);
        // 1.5 and 1e30 are not whole and pass unchanged; a lone minus has no digits and is left
        // for the parser to refuse.
        const bool whole = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isDigit);
        bool fits = false;
        // 9223372036854775807 still fits and stays a number; 9223372036854775808 does not, and is
        // quoted.
        token.toLongLong(&fits);
        if (whole && !fits)
            out += '"' + token + '"';
        else
            out += token;
        // The loop's own increment then lands on the first character after the number.
        i = end - 1;
    }
    return out;
}

ReportData ReportData::fromJson(const QByteArray &json, const QString &baseDir, QString *error) {
    ReportData data;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(quoteWholeNumbersPastTheRange(json), &parseError);
    if (!doc.isObject()) {
        if (error) *error = parseError.errorString();
        return data;
    }
    const QJsonObject root = doc.object();
    // A missing or mistyped section reads as an empty object, so either section may be left out.
    const QJsonObject params = root.value(QStringLiteral("parameters")).toObject();
    for (auto it = params.begin(); it != params.end(); ++it)
        data.setParameter(it.key(), jsonToVariant(it.value(), baseDir));
    const QJsonObject sets = root.value(QStringLiteral("datasets")).toObject();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        const QJsonObject set = it.value().toObject();
        QStringList columns;
        for (const QJsonValue &c : set.value(QStringLiteral("columns")).toArray()) columns << c.toString();
        ReportDataset dataset(columns);
        for (const QJsonValue &r : set.value(QStringLiteral("rows")).toArray()) {
            QVariantList row;
            for (const QJsonValue &v : r.toArray()) row << jsonToVariant(v, baseDir);
            // Short rows are filled and long ones cut here, so a set without "columns" keeps its
            // row count but no values.
            dataset.addRow(row);
        }
        data.setDataset(it.key(), dataset);
    }
    // Without this key the time at which `data` was constructed stays.
    if (root.contains(QStringLiteral("printTime")))
        data.printTime = QDateTime::fromString(root.value(QStringLiteral("printTime")).toString(), Qt::ISODate);
    // Clears any message left from an earlier call, so an empty string means success.
    if (error) error->clear();
    return data;
}

} // namespace vartash::report
