#pragma once
// A report template as data: page, bands, groups and items, read from a JSON file
// (usually a Qt resource under ":/<subsystem>/templates/"). See templates/README.md for the format.
#include "report/display_format.h"
#include "report/expression.h"

#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <optional>

namespace vartash::report {

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,
    GroupHeader,
    Master,
    GroupFooter,
    Summary,
    PageFooter,
    Overlay
};
QString bandKindName(BandKind kind);

struct FontShape {
    QString family = QStringLiteral("Noto Naskh Arabic");
    double sizePt = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontShape &o) const = default;
};

enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };
enum class TextDirection { Auto, RightToLeft, LeftToRight };

struct TextPart {
    QString literal; // when expression is null
    Expression expression;
};

struct TemplateItem {
    enum Kind { Text, Picture, Line, Frame };
    Kind kind = Text;
    QString name;
    QRectF rect;             // mm inside the band; x from the left edge of the printable area
    QVector<TextPart> parts; // Text
    FontShape font;
    // The item's font names its face: its figures print in that face wherever they fit, not in the face of figures.
    bool namesFace = false;
    Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter;
    TextDirection direction = TextDirection::Auto;
    bool wrap = false;
    bool stretch = false;  // grows downwards to show all its wrapped lines
    bool toBottom = false; // reaches down to the bottom of a band that grew
    DisplayFormat format;
    double rotation = 0.0; // degrees, counter-clockwise
    QColor color = Qt::black;
    QColor fill; // invalid: no background
    int frameSides = 0;
    double frameWidth = 0.2; // mm
    QColor frameColor = Qt::black;
    Expression visible;      // optional condition
    Expression pictureValue; // Picture: an image from a field or parameter
    QString pictureFile;     // Picture: a resource or file path
    bool keepAspect = true;
};

struct TemplateBand {
    BandKind kind = BandKind::Master;
    double height = 0.0; // mm
    QVector<TemplateItem> items;
    Expression visible; // the band prints only when true
};

struct TemplateGroup {
    QString name;
    Expression key;
    bool newPage = false;      // every group after the first starts a page
    bool repeatHeader = false; // the header is printed again at the top of a continued page
    std::optional<TemplateBand> header;
    std::optional<TemplateBand> footer;
};

struct PageShape {
    QString sizeName = QStringLiteral("A4");
    QSizeF sizeMm = {210.0, 297.0}; // after orientation
    bool landscape = false;
    QMarginsF marginsMm = {10, 10, 10, 10};
    QRectF printableMm() const;
};

// Which commands the preview offers: print, export, email, zoom, find, navigate.
struct PreviewShape {
    QSet<QString> buttons = {QStringLiteral("print"), QStringLiteral("export"), QStringLiteral("email"),
                             QStringLiteral("zoom"),  QStringLiteral("find"),   QStringLiteral("navigate")};
    int copies = 1;
    // The spreadsheet export of a layout made for it proposes this file name ("4.xlsx") and, with
    // `openSpreadsheet`, hands the written file to the desktop's spreadsheet program.
    QString spreadsheetFileName;
    bool openSpreadsheet = false;
    // A page designed as a whole (a cover, a letter, an order): a band of its content (title, column header, rows,
    // groups, summary) at least half as tall as the printable page.
    // A word processor or a spreadsheet would get its texts as loose cells without their frames, so it is written
    // only as pages (PDF, pictures).
    bool form = false;
    bool offers(const QString &button) const { return buttons.contains(button); }
};

// A table wider than its page: the columns designed beyond the page's left edge (negative x) continue on the
// pages that follow each page, beside the columns that identify a row, which every such page repeats.
struct ContinuedColumns {
    double repeatLeft = 0.0; // x range of the repeated columns (row number, code, title), mm
    double repeatRight = 0.0;
    // y range, inside its band, of a table set in a form band: what lies above or below prints whole on each
    // page. Without it the column header, master, group and summary bands are the table.
    std::optional<std::pair<double, double>> rows;
};

class ReportTemplate {
public:
    // path: a file or a resource (":/covers/templates/letter_a.json").
    static ReportTemplate load(const QString &path, QString *error);
    static ReportTemplate fromJson(const QByteArray &json, QString *error);

    bool isValid() const { return m_valid; }

    QString name;
    QString title;
    PageShape page;
    PreviewShape preview;
    QString masterDataset;
    Expression rowCondition; // rows failing it are neither printed nor summed
    bool titleBeforeHeader = true;
    std::optional<TemplateBand> reportTitle, pageHeader, columnHeader, master, summary, pageFooter, overlay;
    QVector<TemplateGroup> groups; // outermost first
    std::optional<ContinuedColumns> continuedColumns;
    QVector<AggregateInfo> aggregates; // every SUM/COUNT/... of the template, indexed by id
    bool masterShowsTotals = false;    // the master band prints sums (laid out again once its row counts)

private:
    bool m_valid = false;
};

// Splits "text [expr] text" into literal and expression parts; "[[" stands for "[".
QVector<TextPart> parseTextParts(const QString &text, const ParseScope &scope, QString *error);

} // namespace vartash::report
