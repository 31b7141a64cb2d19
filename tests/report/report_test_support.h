#pragma once
// Shared helpers of the report tests: the demo template and data, golden files, texts of bands.
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_layout.h"
#include "report/report_template.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVector>
#include <gtest/gtest.h>

namespace vartash::report::test {

// The first text element of page `page` that prints `text`, or null.
inline const PageElement *findText(const ReportDocument &doc, int page, const QString &text) {
    for (const PageElement &e : doc.pages.at(page).elements)
        if (e.kind == PageElement::Text && e.text == text) return &e;
    return nullptr;
}

inline QString dataPath(const QString &name) {
    return QStringLiteral(VARTASH_TEST_DATA "/") + name;
}

inline ReportTemplate templateFromJson(const QByteArray &json) {
    QString error;
    ReportTemplate t = ReportTemplate::fromJson(json, &error);
    EXPECT_TRUE(t.isValid()) << error.toStdString();
    return t;
}

inline ReportData demoData() {
    QFile file(dataPath(QStringLiteral("demo_data.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    ReportData data = ReportData::fromJson(file.readAll(), QFileInfo(file).absolutePath(), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return data;
}

// Data whose master dataset "rows" holds the given rows of the given fields.
inline ReportData rowsData(const QStringList &fields, const QList<QVariantList> &values) {
    ReportDataset rows(fields);
    for (const QVariantList &row : values) rows.addRow(row);
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    return data;
}

// Rows of statement 15/2, one payment for each {net amount, VAT, levy, tax withheld}, with the contract's fields.
inline ReportData paymentStatementData(const QList<QList<qint64>> &amounts) {
    ReportDataset rows({QStringLiteral("garardad"), QStringLiteral("sorat_vazyat"), QStringLiteral("mablagh_khales"),
                        QStringLiteral("arzesh"), QStringLiteral("arzesh_avarez"), QStringLiteral("maliat"),
                        QStringLiteral("jam"), QStringLiteral("onvan_sharkat"), QStringLiteral("sh_eghtesadi"),
                        QStringLiteral("shenase_meli"), QStringLiteral("shahr"), QStringLiteral("khiyaban"),
                        QStringLiteral("tel"), QStringLiteral("cod_posti"), QStringLiteral("mozo")});
    for (const QList<qint64> &a : amounts)
        rows.addRow(QVariantList{QStringLiteral("1401"), QStringLiteral("موقت 1"), a[0], a[1], a[2], a[3],
                                 a[0] + a[1] + a[2], QStringLiteral("شركت نمونه"), QStringLiteral("411"),
                                 QStringLiteral("10101"), QStringLiteral("تبريز"), QStringLiteral("امام"),
                                 QStringLiteral("041"), QStringLiteral("5155"), QStringLiteral("ساختمان")});
    ReportData data;
    data.setDataset(QStringLiteral("rows"), rows);
    return data;
}

// One row of texts framed as a page frames them: on the right and bottom 0.8 mm wide, on the left and top 0.5 mm, a
// figure (1,234,567) all round in red, and one without a frame.
inline ReportDocument framedTextsDocument() {
    return layoutReport(templateFromJson(R"({"name": "frames", "dataset": "rows",
      "page": {"size": "A4", "orientation": "landscape", "margins": [10, 10, 10, 10]},
      "bands": {"master": {"height": 12, "items": [
        {"text": "راست و پايين", "rect": [200, 0, 60, 10], "frame": ["right", "bottom"], "frameWidth": 0.8},
        {"text": "چپ و بالا", "rect": [120, 0, 60, 10], "frame": ["left", "top"], "frameWidth": 0.5},
        {"text": "[a]", "rect": [40, 0, 60, 10], "frame": "all", "frameColor": "#ff0000", "format": "#,"},
        {"text": "بی کادر", "rect": [0, 0, 30, 10]}]}}})"),
                        rowsData({QStringLiteral("a")}, {{qint64(1'234'567)}}));
}

inline ReportTemplate demoTemplate() {
    QString error;
    ReportTemplate t = ReportTemplate::load(QStringLiteral(VARTASH_TEST_DATA "/demo_report.json"), &error);
    EXPECT_TRUE(t.isValid()) << error.toStdString();
    return t;
}

inline ReportDocument demoDocument() {
    return layoutReport(demoTemplate(), demoData());
}

// Compares with a checked-in file; VARTASH_UPDATE_GOLDEN=1 rewrites the file instead.
inline void expectGolden(const QByteArray &actual, const QString &name) {
    const QString path = dataPath(name);
    if (qEnvironmentVariableIntValue("VARTASH_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray expected = file.readAll();
    if (expected == actual) return;
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i)) {
            ADD_FAILURE() << name.toStdString() << " differs at line " << i + 1
                          << "\n expected: " << e.value(i).toStdString() << "\n actual:   " << a.value(i).toStdString();
            return;
        }
    }
}

// Texts of one kind of band on a page (0-based), in print order.
inline QStringList texts(const ReportDocument &doc, int page, BandKind band) {
    QStringList out;
    for (const PageElement &e : doc.pages.at(page).elements)
        if (e.kind == PageElement::Text && e.band == band) out << e.text;
    return out;
}

// Rows of one band kind on a page: texts grouped by printed band, in reading order (right first).
inline QList<QStringList> bandRows(const ReportDocument &doc, int page, BandKind band) {
    QList<QStringList> rows;
    int instance = -1;
    QList<const PageElement *> current;
    auto flush = [&] {
        if (current.isEmpty()) return;
        std::sort(current.begin(), current.end(), [](auto *a, auto *b) { return a->rect.right() > b->rect.right(); });
        QStringList row;
        for (auto *e : current) row << e->text;
        rows << row;
        current.clear();
    };
    for (const PageElement &e : doc.pages.at(page).elements) {
        if (e.kind != PageElement::Text || e.band != band) continue;
        if (e.bandInstance != instance) {
            flush();
            instance = e.bandInstance;
        }
        current << &e;
    }
    flush();
    return rows;
}

// A CSV file read as a spreadsheet reads it: ";" between cells, a quoted cell may hold ";", doubled quotes and
// line breaks; outside quotes a line feed, a carriage return alone or the pair ends a row; the byte order mark is
// skipped.
inline QVector<QStringList> readCsv(const QByteArray &bytes) {
    const QString text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row << cell;
            cell.clear();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !row.isEmpty()) rows << (row << cell);
    return rows;
}

} // namespace vartash::report::test
