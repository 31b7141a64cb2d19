#pragma once
// The cells of a word processor's table read back from an OpenDocument text or an RTF file as written: each cell's
// lines, the face, size and weight they are set in, whether the cell may wrap, and the room between its paddings.
#include "report/report_table.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace vartash::report::test {

inline QByteArray packageEntry(const QString &zip, const QString &entry) {
    QProcess process;
    process.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

inline double mmOf(const QString &length) {
    return length.endsWith(QStringLiteral("mm")) ? length.chopped(2).toDouble() : length.toDouble();
}

struct FigureCell {
    QStringList lines;
    QString face;
    double points = 0.0;
    bool bold = false;
    bool noWrap = false;
    double roomMm = 0.0; // between the paddings and the side borders
    // The table's columns are laid out as wide as written: an OpenDocument table set between the margins (LibreOffice
    // widens the narrow columns of one aligned right at the cost of the wide ones), any RTF table.
    bool widthsKept = true;
    QString value; // ODT: the number a float cell holds
};

// The width in mm of a side border as an OpenDocument cell style writes it ("0.30mm solid #000000"), 0 for none.
inline double borderMm(const QString &border) {
    return border.isEmpty() ? 0.0 : border.section(QStringLiteral("mm"), 0, 0).toDouble();
}

inline QVector<FigureCell> odtFigureCells(const QByteArray &content) {
    struct Paragraph {
        QString face;
        double points = 0.0;
        bool bold = false;
    };
    QHash<QString, QString> faces;             // font-face name -> family
    QHash<QString, double> columns;            // column style -> width
    QHash<QString, double> paddings;           // cell style -> padding and side borders
    QHash<QString, bool> tablesBetweenMargins; // table style -> set between the margins
    bool widthsKept = false;
    QHash<QString, bool> noWraps;         // cell style -> no wrapping
    QHash<QString, Paragraph> paragraphs; // paragraph style -> face, size, weight
    QVector<double> tableColumns;
    QVector<FigureCell> cells;
    QString style;
    int column = 0;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QStringView name = xml.name();
        if (name == u"font-face") {
            faces.insert(a.value(QStringLiteral("style:name")).toString(),
                         a.value(QStringLiteral("svg:font-family")).toString().remove(u'\''));
        } else if (name == u"style") {
            style = a.value(QStringLiteral("style:name")).toString();
        } else if (name == u"table-column-properties") {
            columns.insert(style, mmOf(a.value(QStringLiteral("style:column-width")).toString()));
        } else if (name == u"table-cell-properties") {
            paddings.insert(style, 2 * mmOf(a.value(QStringLiteral("fo:padding")).toString()) +
                                       borderMm(a.value(QStringLiteral("fo:border-left")).toString()) +
                                       borderMm(a.value(QStringLiteral("fo:border-right")).toString()));
            noWraps.insert(style, a.value(QStringLiteral("fo:wrap-option")) == u"no-wrap");
        } else if (name == u"table-properties") {
            tablesBetweenMargins.insert(style, a.value(QStringLiteral("table:align")) == u"margins");
        } else if (name == u"text-properties" && a.hasAttribute(QStringLiteral("fo:font-size"))) {
            paragraphs.insert(style, {faces.value(a.value(QStringLiteral("style:font-name")).toString()),
                                      a.value(QStringLiteral("fo:font-size")).toString().chopped(2).toDouble(),
                                      a.value(QStringLiteral("fo:font-weight")) == u"bold"});
        } else if (name == u"table") {
            tableColumns.clear();
            widthsKept = tablesBetweenMargins.value(a.value(QStringLiteral("table:style-name")).toString());
        } else if (name == u"table-column") {
            tableColumns << columns.value(a.value(QStringLiteral("table:style-name")).toString());
        } else if (name == u"table-row") {
            column = 0;
        } else if (name == u"covered-table-cell") {
            ++column;
        } else if (name == u"table-cell") {
            const QString cellStyle = a.value(QStringLiteral("table:style-name")).toString();
            const int span = qMax(1, a.value(QStringLiteral("table:number-columns-spanned")).toInt());
            FigureCell cell;
            cell.noWrap = noWraps.value(cellStyle);
            if (a.value(QStringLiteral("office:value-type")) == u"float")
                cell.value = a.value(QStringLiteral("office:value")).toString();
            cell.widthsKept = widthsKept;
            cell.roomMm = -paddings.value(cellStyle);
            for (int c = column; c < column + span; ++c) cell.roomMm += tableColumns.value(c);
            ++column; // the columns it spans over follow as covered cells
            while (!(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"table-cell") && !xml.atEnd()) {
                if (!xml.isStartElement() || xml.name() != u"p") continue;
                const Paragraph paragraph =
                    paragraphs.value(xml.attributes().value(QStringLiteral("text:style-name")).toString());
                cell.face = paragraph.face;
                cell.points = paragraph.points;
                cell.bold = paragraph.bold;
                cell.lines << xml.readElementText();
            }
            cells << cell;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

inline QString rtfDecoded(QString text) {
    static const QRegularExpression escaped(QStringLiteral("\\\\u(-?\\d+)\\?"));
    text.replace(QStringLiteral("\\line "), QStringLiteral("\n"));
    for (auto m = escaped.globalMatch(QString(text)); m.hasNext();) {
        const auto code = m.next();
        text.replace(code.captured(0), QChar(ushort(code.captured(1).toShort())));
    }
    return text.replace(QStringLiteral("\\\\"), QStringLiteral("\\"))
        .replace(QStringLiteral("\\{"), QStringLiteral("{"))
        .replace(QStringLiteral("\\}"), QStringLiteral("}"));
}

inline QVector<FigureCell> rtfFigureCells(const QByteArray &rtf) {
    static const QRegularExpression face(QStringLiteral("\\{\\\\f(\\d+)\\\\fnil\\\\fcharset\\d+ ([^;]*);\\}"));
    static const QRegularExpression gap(QStringLiteral("\\\\trgaph(\\d+)"));
    static const QRegularExpression sideBorder(QStringLiteral("\\\\clbrdr[lr]\\\\brdrs\\\\brdrw(\\d+)"));
    static const QRegularExpression paragraph(
        QStringLiteral("^\\\\pard\\\\intbl\\\\(?:rtl|ltr)par(?:\\\\q[lcr])?\\\\f(\\d+)\\\\fs(\\d+)[^{]*\\{([^ ]*) "
                       "(.*)\\}\\\\cell$"));
    static const QRegularExpression bold(QStringLiteral("\\\\a?b(?![a-z])"));
    constexpr double kTwipsPerMm = 1440 / 25.4;
    QHash<int, QString> faces;
    QVector<FigureCell> row;
    QVector<FigureCell> cells;
    int next = 0;
    for (const QString &line : QString::fromLatin1(rtf).split(u'\n')) {
        for (auto m = face.globalMatch(line); m.hasNext();) {
            const auto f = m.next();
            faces.insert(f.captured(1).toInt(), f.captured(2));
        }
        if (line.startsWith(QStringLiteral("\\trowd"))) {
            const double padding = gap.match(line).captured(1).toDouble() / kTwipsPerMm;
            const QStringList definitions = line.split(QStringLiteral("\\cellx"));
            row.clear();
            next = 0;
            double edge = 0;
            for (int k = 0; k + 1 < definitions.size(); ++k) {
                FigureCell cell;
                cell.noWrap = definitions.at(k).contains(QStringLiteral("\\clNoWrap"));
                const double end = definitions.at(k + 1).section(u'\\', 0, 0).toDouble() / kTwipsPerMm;
                cell.roomMm = end - edge - 2 * padding;
                for (auto b = sideBorder.globalMatch(definitions.at(k)); b.hasNext();)
                    cell.roomMm -= b.next().captured(1).toDouble() / kTwipsPerMm;
                edge = end;
                row << cell;
            }
        } else if (const auto m = paragraph.match(line); m.hasMatch() && next < row.size()) {
            FigureCell cell = row.at(next++);
            cell.face = faces.value(m.captured(1).toInt());
            cell.points = m.captured(2).toDouble() / 2;
            cell.bold = bold.match(m.captured(3)).hasMatch();
            cell.lines = rtfDecoded(m.captured(4)).split(u'\n');
            cells << cell;
        }
    }
    return cells;
}

// Where a figure or a code written in a cell could break inside a group of digits: a line break anywhere but after a
// separator, a cell that may wrap, a table whose columns the word processor lays out anew, or a line wider than the
// room between the cell's paddings and side borders in the face, size and weight it is set in (a word processor
// breaks such a line wherever it ends). Empty when it stays whole.
inline QString figureBreaks(const FigureCell &cell) {
    for (int i = 0; i + 1 < cell.lines.size(); ++i)
        if (!cell.lines.at(i).endsWith(u',')) return QStringLiteral("a line break after \"%1\"").arg(cell.lines.at(i));
    if (!cell.noWrap) return QStringLiteral("a cell that wraps");
    if (!cell.widthsKept) return QStringLiteral("a table whose columns a word processor lays out anew");
    FontShape font;
    font.family = cell.face;
    font.sizePt = cell.points;
    font.bold = cell.bold;
    for (const QString &line : cell.lines) {
        const double width = textWidthMm(line, font);
        if (width > cell.roomMm)
            return QStringLiteral("\"%1\" %2 mm wide at %3 pt in %4 mm")
                .arg(line)
                .arg(width)
                .arg(cell.points)
                .arg(cell.roomMm);
    }
    return {};
}

} // namespace vartash::report::test
