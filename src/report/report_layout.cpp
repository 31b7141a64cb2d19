#include "report/report_layout.h"

#include "common/money_arithmetic.h"
#include "common/persian_date.h"
#include "report/quotient.h"
#include "report/report_value.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vartash::report {

QFont makeFont(const FontShape &fontStyle) {
    QFont font(fontStyle.family);
    font.setPointSizeF(fontStyle.sizePt);
    font.setBold(fontStyle.bold);
    font.setItalic(fontStyle.italic);
    font.setUnderline(fontStyle.underline);
    // Unhinted metrics scale with the resolution, so the preview, the printer and the PDF break lines alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

namespace {

constexpr double kMeasureDpi = 720.0;
constexpr double kEpsilon = 0.001;
constexpr double kWrapReserve = 1.0; // mm
constexpr double kEdge = 0.05;       // mm: items closer than this touch
// The smallest type a text is shrunk to so it fits its cell; smaller type no longer reads well on paper.
constexpr double kMinFontPt = 6.5;
constexpr double kFontStep = 0.5;
// The smallest type of a figure that fits its cell neither on one line at the smallest size of texts nor broken
// after its thousands separators: the digits of a figure read at a smaller size than letters.
constexpr double kMinFigurePt = 5.0;
// The smallest type of a code (digits in a cell without a figure format, as a heading's or a county's code) that
// fits its cell neither at the smallest size of texts nor of figures: a code cannot break, and what is left of a
// code cut at its cell's edges reads as another code.
constexpr double kMinCodePt = 3.5;
// Figures (amounts, counts, codes of digits) print in a condensed Latin face of their own, whatever the face of
// the Persian text: a column is measured for one face of figures, and its short lines keep a figure inside a low row.
// An item whose font names its face keeps its figures in that face (a template whose cells were sized for it), but for
// a figure broken onto lines, which takes the short lines of this one.
const QString &figureFamily() {
    static const QString family = QStringLiteral("DejaVu Sans Condensed");
    return family;
}
// Lines of a text stand in boxes of the font's line spacing, which leaves room above and below the letters: lines
// whose boxes overhang the cell by less than this share of one line still read whole.
constexpr double kLineOverhang = 0.25;

double pxToMm(double px) {
    return px * 25.4 / kMeasureDpi;
}

// Measures on an image of a fixed high resolution, so the layout does not depend on the screen. Fitting tries a
// text at several sizes and both passes of the layout lay out every text again, so each font keeps the widths it
// has measured: a text is shaped once per font and size. One measurer serves one layout, on the thread it runs on.
class TextMeasurer {
public:
    TextMeasurer() : m_device(1, 1, QImage::Format_RGB32) {
        const int dpm = qRound(kMeasureDpi / 0.0254);
        m_device.setDotsPerMeterX(dpm);
        m_device.setDotsPerMeterY(dpm);
    }

    double lineHeightMm(const FontShape &fontStyle) { return font(fontStyle).lineHeight; }

    double widthMm(const QString &text, const FontShape &fontStyle) { return widthMm(text, font(fontStyle)); }

    // At least the width of a text of figures (digits, separators and signs), counted from its length without
    // shaping it; infinity for any other text.
    double widthBoundMm(const QString &text, const FontShape &fontStyle) {
        for (QChar c : text)
            if (!isFigureChar(c)) return std::numeric_limits<double>::infinity();
        Font &f = font(fontStyle);
        if (f.figureAdvance < 0.0) measureFigures(f);
        const qsizetype n = text.size();
        return pxToMm(n * f.figureAdvance + qMax<qsizetype>(0, n - 1) * f.figurePairExcess);
    }

    // Breaks every paragraph only at blanks, so a word, an amount or a code is never cut in two; a word
    // wider than the width keeps a line of its own. Blanks inside a line stay as written.
    QStringList wrap(const QString &text, const FontShape &fontStyle, double widthMm) {
        Font &f = font(fontStyle);
        QStringList lines;
        for (const QString &paragraph : text.split(u'\n')) {
            qsizetype lineStart = -1;
            qsizetype lineEnd = -1;
            qsizetype i = 0;
            while (i < paragraph.size()) {
                while (i < paragraph.size() && paragraph.at(i).isSpace()) ++i;
                if (i >= paragraph.size()) break;
                qsizetype end = i;
                while (end < paragraph.size() && !paragraph.at(end).isSpace()) ++end;
                if (lineStart < 0) {
                    lineStart = i;
                } else if (this->widthMm(paragraph.mid(lineStart, end - lineStart), f) > widthMm) {
                    lines << paragraph.mid(lineStart, lineEnd - lineStart);
                    lineStart = i;
                }
                lineEnd = end;
                i = end;
            }
            lines << (lineStart < 0 ? QString() : paragraph.mid(lineStart, lineEnd - lineStart));
        }
        return lines;
    }

private:
    struct Font {
        Font(const FontShape &s, const QPaintDevice *device)
            : shape(s), metrics(makeFont(s), device), lineHeight(pxToMm(metrics.lineSpacing())) {}
        FontShape shape;
        QFontMetricsF metrics;
        double lineHeight;             // mm
        QHash<QString, double> widths; // mm, of every text measured in this font
        // px: the widest figure character, and the most a pair of them is wider than its two characters alone
        double figureAdvance = -1.0;
        double figurePairExcess = 0.0;
    };

    static bool isFigureChar(QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || u == u',' || u == u'.' || u == u'-' || u == u'+' || u == u'/' || u == u'%';
    }

    void measureFigures(Font &f) {
        const QString chars = QStringLiteral("0123456789,.-+/%");
        QVector<double> advance;
        for (QChar c : chars) advance << f.metrics.horizontalAdvance(QString(c));
        double widest = 0.0;
        double excess = 0.0;
        for (int a = 0; a < chars.size(); ++a) {
            widest = qMax(widest, advance.at(a));
            for (int b = 0; b < chars.size(); ++b) {
                const double pair = f.metrics.horizontalAdvance(QString(chars.at(a)) + chars.at(b));
                excess = qMax(excess, pair - advance.at(a) - advance.at(b));
            }
        }
        // A hair to spare for rounding in the shaper.
        f.figureAdvance = widest + 0.01;
        f.figurePairExcess = excess + 0.01;
    }

    double widthMm(const QString &text, Font &f) {
        auto it = f.widths.constFind(text);
        if (it != f.widths.constEnd()) return *it;
        const double w = pxToMm(f.metrics.horizontalAdvance(text));
        f.widths.insert(text, w);
        return w;
    }

    // Fonts are told apart as they are measured: by face, size, weight and slant.
    Font &font(const FontShape &s) {
        auto same = [&](const Font &f) {
            return f.shape.sizePt == s.sizePt && f.shape.bold == s.bold && f.shape.italic == s.italic &&
                   f.shape.family == s.family;
        };
        if (m_last && same(*m_last)) return *m_last;
        for (const std::unique_ptr<Font> &f : m_fonts) {
            if (same(*f)) return *(m_last = f.get());
        }
        m_fonts.push_back(std::make_unique<Font>(s, &m_device));
        return *(m_last = m_fonts.back().get());
    }

    QImage m_device;
    std::vector<std::unique_ptr<Font>> m_fonts;
    Font *m_last = nullptr;
};

// The lines of a text as written; a text of one line is its only line, sharing its characters.
QStringList linesOf(const QString &text) {
    return text.contains(u'\n') ? text.split(u'\n') : QStringList{text};
}

// Whether a text reads as a number in thousands groups: "-1,234,567", "12,345/5".
bool isGroupedFigure(const QString &text) {
    auto digitsFrom = [&](qsizetype i) {
        qsizetype n = 0;
        while (i + n < text.size() && text.at(i + n).unicode() >= u'0' && text.at(i + n).unicode() <= u'9') ++n;
        return n;
    };
    qsizetype i = !text.isEmpty() && (text.front() == u'-' || text.front() == u'+') ? 1 : 0;
    const qsizetype lead = digitsFrom(i);
    if (lead < 1 || lead > 3) return false;
    i += lead;
    int groups = 0;
    while (i < text.size() && text.at(i) == u',' && digitsFrom(i + 1) == 3) {
        i += 4;
        ++groups;
    }
    if (groups == 0) return false;
    if (i < text.size() && (text.at(i) == u'/' || text.at(i) == u'.')) {
        const qsizetype decimals = digitsFrom(i + 1);
        if (decimals == 0) return false;
        i += 1 + decimals;
    }
    return i == text.size();
}

// Whether a text reads as a share: a number with a percent sign before or after it, "%12", "-3.5%", "12/5%".
bool isShare(const QString &text) {
    if (text.size() < 2 || (text.front() != u'%') == (text.back() != u'%')) return false;
    QStringView number = text.front() == u'%' ? QStringView(text).mid(1) : QStringView(text).chopped(1);
    if (number.startsWith(u'-') || number.startsWith(u'+')) number = number.mid(1);
    const auto digits = [](QStringView part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    const qsizetype point = std::max(number.indexOf(u'.'), number.indexOf(u'/'));
    return digits(number.left(point < 0 ? number.size() : point)) && (point < 0 || digits(number.mid(point + 1)));
}

bool hasRightToLeftLetters(const QString &text) {
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        if (d == QChar::DirR || d == QChar::DirAL) return true;
    }
    return false;
}

QImage toImage(const QVariant &value) {
    if (value.typeId() == QMetaType::QImage) return value.value<QImage>();
    if (value.typeId() == QMetaType::QPixmap) return value.value<QPixmap>().toImage();
    if (value.typeId() == QMetaType::QByteArray) return QImage::fromData(value.toByteArray());
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
        QImage image;
        image.load(value.toString());
        return image;
    }
    return {};
}

// One aggregate's running values. Whole values are summed in 128 bits and quotients (divisions in the expression)
// exactly, so the order of the rows never matters: only a result is held to the range of its own kind, and a sum
// past 64 bits or past what a quotient keeps (or a decimal sum past a double's) leaves SUM without a value, while
// COUNT, MIN, MAX and AVG (the values' exact mean, a decimal once a decimal value came) of the same values stand.
// MIN and MAX compare the values exactly. A value that reads as a whole number past 64 bits leaves every function
// but COUNT without a value.
struct Accumulator {
    WideAmount wholeSum = 0;
    std::optional<Quotient> quotientSum = Quotient(); // of the quotients; nullopt once it passes what one keeps
    bool hasQuotient = false;
    double decimalSum = 0.0; // of the quotients and decimals, as decimals
    bool isDouble = false;   // a decimal value came: the sum goes on as a decimal
    qint64 count = 0;
    QVariant min;
    QVariant max;
    QString refused; // the first value past the 64-bit range, as its text

    void add(const QVariant &raw, bool wantsRange) {
        ++count;
        if (isOutOfRangeWhole(raw)) {
            if (refused.isEmpty()) refused = toText(raw).trimmed();
            return;
        }
        const QVariant v = toNumber(raw);
        if (v.typeId() == QMetaType::LongLong) {
            wholeSum += v.toLongLong();
        } else {
            decimalSum += toDouble(v);
            if (const Quotient *q = quotientOf(v)) {
                hasQuotient = true;
                if (quotientSum) quotientSum = quotientSum->plus(*q);
            } else {
                isDouble = true;
            }
        }
        if (wantsRange) {
            if (!min.isValid() || compareNumbers(v, min) < 0) min = v;
            if (!max.isValid() || compareNumbers(v, max) > 0) max = v;
        }
    }

    double decimalTotal() const { return double(wholeSum) + decimalSum; }
    // The exact sum of whole values and quotients, and their mean; nullopt past what a quotient keeps.
    std::optional<Quotient> exactTotal() const {
        if (!hasQuotient) return Quotient::of(wholeSum, 1);
        return quotientSum ? quotientSum->plus(*Quotient::of(wholeSum, 1)) : std::nullopt;
    }
    std::optional<Quotient> exactMean() const {
        const std::optional<Quotient> total = exactTotal();
        return total && count ? total->dividedBy(Quotient::whole(count)) : std::nullopt;
    }

    // Why the function's own result has no value: empty when it has one, else the message for it.
    QString failure(const QString &function, const QString &source) const {
        if (function == u"COUNT") return {};
        if (!refused.isEmpty()) return outOfRangeMessage(QStringLiteral("%1(%2)").arg(function, refused), source);
        if (function != u"SUM" && function != u"AVG") return {};
        if (isDouble) return std::isfinite(decimalTotal()) ? QString() : decimalOutOfRangeMessage(function, source);
        if (function == u"SUM" && !hasQuotient)
            return fitsIn64Bits(wholeSum) ? QString() : outOfRangeMessage(function, source);
        const std::optional<Quotient> figure = function == u"SUM" ? exactTotal() : exactMean();
        if (function == u"AVG" && !count) return {};
        if (!figure) return quotientTermsPastMessage(function, source);
        return figure->fitsIn64Bits() ? QString() : outOfRangeMessage(function, source);
    }

    QVariant result(const QString &function) const {
        if (function == u"COUNT") return QVariant(count);
        if (!failure(function, QString()).isEmpty()) return {};
        if (function == u"MIN") return min;
        if (function == u"MAX") return max;
        if (function == u"AVG") {
            if (!count) return {};
            // The mean of whole numbers and quotients is their exact quotient, within the range as its terms are.
            if (!isDouble) return quotientValue(*exactMean());
            return decimalTotal() / double(count);
        }
        if (isDouble) return decimalTotal();
        if (!hasQuotient) return QVariant(qint64(wholeSum));
        const Quotient total = *exactTotal();
        return total.denominator() == 1 ? QVariant(qint64(total.numerator())) : quotientValue(total);
    }
};

using Totals = QVector<QVariant>; // one value per aggregate id

bool isPageBand(BandKind kind) {
    return kind == BandKind::ReportTitle || kind == BandKind::PageHeader || kind == BandKind::PageFooter ||
           kind == BandKind::Overlay;
}

// Whether an item belongs to the table whose columns continue on following pages: every item of the column
// header, master, group and summary bands, or only those within the table's rows of a form band.
bool isTableItem(const ContinuedColumns &columns, BandKind kind, const TemplateItem &item) {
    if (isPageBand(kind)) return false;
    if (!columns.rows) return true;
    const QRectF r = item.rect.normalized();
    return r.top() >= columns.rows->first - kEdge && r.bottom() <= columns.rows->second + kEdge;
}

// The columns of a table one page holds: `left`..`right` of the table as designed, moved `shift` to the right
// on its page (beside the repeated columns on a continued page).
struct ColumnGroup {
    double left = 0.0;
    double right = 0.0;
    double shift = 0.0;
};

// Cuts a table wider than the page into groups of whole columns: the page as designed, then as many columns
// beyond its left edge as fit beside the repeated ones on each continued page. A page is cut only where no
// text of a master row stands across the cut; a header over several columns is cut with them. Empty when the
// table fits its page.
QVector<ColumnGroup> planColumnGroups(const ReportTemplate &t, double pageWidth) {
    if (!t.continuedColumns) return {};
    const ContinuedColumns &columns = *t.continuedColumns;
    QVector<QRectF> cells, texts;
    double leftmost = 0.0;
    auto visit = [&](const std::optional<TemplateBand> &band) {
        if (!band) return;
        for (const TemplateItem &item : band->items) {
            if (!isTableItem(columns, band->kind, item)) continue;
            const QRectF r = item.rect.normalized();
            leftmost = qMin(leftmost, r.left());
            if (item.kind != TemplateItem::Text) continue;
            texts << r;
            if (band->kind == BandKind::Master) cells << r;
        }
    };
    for (const auto *band : {&t.columnHeader, &t.master, &t.summary}) visit(*band);
    for (const TemplateGroup &group : t.groups) {
        visit(group.header);
        visit(group.footer);
    }
    if (leftmost >= -kEdge) return {};
    if (cells.isEmpty()) cells = texts;
    QVector<double> edges;
    for (const QRectF &r : std::as_const(cells)) edges << r.left() << r.right();
    std::sort(edges.begin(), edges.end());
    edges.erase(std::remove_if(edges.begin(), edges.end(),
                               [&](double x) {
                                   return std::any_of(cells.begin(), cells.end(), [&](const QRectF &r) {
                                       return r.left() < x - kEdge && r.right() > x + kEdge;
                                   });
                               }),
                edges.end());
    // The leftmost cut that leaves at most `room` beside `right`; a column wider than that goes alone.
    auto cutBefore = [&](double right, double room) -> std::optional<double> {
        std::optional<double> nearest;
        for (double x : std::as_const(edges)) {
            if (x >= right - kEdge) break;
            if (x >= right - room - kEdge) return x;
            nearest = x;
        }
        return nearest;
    };
    QVector<ColumnGroup> groups;
    const std::optional<double> first = cutBefore(pageWidth, pageWidth);
    if (!first) return {};
    groups.append({*first, pageWidth, 0.0});
    while (groups.last().left > leftmost + kEdge) {
        const double right = groups.last().left;
        const std::optional<double> left = cutBefore(right, columns.repeatLeft);
        if (!left) break;
        groups.append({*left, right, columns.repeatLeft - right});
    }
    return groups;
}

struct Finals {
    QVector<Totals> pages;
    QVector<QVector<Totals>> groups; // [level][instance]
    Totals report;
};

class LayoutPass : public EvalContext {
public:
    LayoutPass(const ReportTemplate &t, const ReportData &d, const Finals *previous, int totalPages,
               TextMeasurer *measurer, const LayoutOptions &options)
        : m_t(t), m_d(d), m_previous(previous), m_totalPages(totalPages), m_measurer(*measurer),
          m_fitTexts(options.fitTexts), m_firstPass(previous == nullptr) {
        m_printable = t.page.printableMm();
        if (!t.masterDataset.isEmpty()) m_master = d.dataset(t.masterDataset);
        const int n = int(t.aggregates.size());
        m_reportAcc.resize(n);
        m_pageAcc.resize(n);
        m_groupAcc.resize(t.groups.size());
        for (auto &level : m_groupAcc) level.resize(n);
        m_groupInstance.fill(-1, t.groups.size());
        m_finals.groups.resize(t.groups.size());
        m_limit = m_printable.height() - (t.pageFooter ? t.pageFooter->height : 0.0);
        m_columnGroups = planColumnGroups(t, m_printable.width());
        if (m_columnGroups.size() < 2) m_columnGroups.clear();
    }

    ReportDocument run() {
        QVector<int> rows;
        if (m_master) {
            rows.reserve(m_master->rowCount());
            for (int r = 0; r < m_master->rowCount(); ++r) {
                m_row = r;
                if (m_t.rowCondition.isNull() || toBool(m_t.rowCondition.evaluate(*this))) rows << r;
            }
        }
        // The first page header reads the first row, as later headers read the row that opens their page.
        m_row = rows.isEmpty() ? -1 : rows.first();
        startPage(true);
        const int levels = int(m_t.groups.size());
        QVector<QString> previousKeys(levels);
        for (int k = 0; k < rows.size(); ++k) {
            m_row = rows.at(k);
            QVector<QString> keys(levels);
            for (int level = 0; level < levels; ++level) keys[level] = toText(m_t.groups.at(level).key.evaluate(*this));
            int breakLevel = k == 0 ? 0 : levels;
            for (int level = 0; k > 0 && level < levels; ++level) {
                if (keys.at(level) != previousKeys.at(level)) {
                    breakLevel = level;
                    break;
                }
            }
            if (k > 0 && breakLevel < levels) {
                m_row = rows.at(k - 1); // a footer shows the last row of its group
                for (int level = levels - 1; level >= breakLevel; --level) closeGroup(level);
                m_row = rows.at(k);
            }
            if (breakLevel < levels) {
                bool newPage = false;
                for (int level = breakLevel; level < levels; ++level) {
                    ++m_groupInstance[level];
                    m_groupAcc[level].fill(Accumulator());
                    newPage = newPage || (k > 0 && m_t.groups.at(level).newPage);
                }
                if (newPage && m_y > m_bodyTop + kEpsilon) {
                    m_inGroups = false; // the new group's header follows; nothing to repeat
                    nextPage();
                }
                for (int level = breakLevel; level < levels; ++level)
                    if (m_t.groups.at(level).header) placeBand(*m_t.groups.at(level).header, level);
            }
            m_inGroups = levels > 0;
            ++m_line;
            if (m_t.master) {
                placeBand(*m_t.master, levels - 1, true);
            } else {
                accumulateRow();
                accumulatePage();
            }
            previousKeys = keys;
        }
        if (!rows.isEmpty()) {
            m_row = rows.last();
            for (int level = levels - 1; level >= 0; --level) closeGroup(level);
        }
        m_inGroups = false;
        if (m_t.summary) placeBand(*m_t.summary, -1);
        closePage();
        if (!m_columnGroups.isEmpty()) continueColumns();
        m_finals.report = results(m_reportAcc, AggregateScope::Report, -1);
        m_document.name = m_t.name;
        m_document.title = m_t.title;
        m_document.page = m_t.page;
        m_document.preview = m_t.preview;
        m_document.errors = m_errors;
        return std::move(m_document);
    }

    Finals takeFinals() { return std::move(m_finals); }

    // The most elements a page held, and the room a pass laying out the same pages takes for each page at once.
    qsizetype pageSize() const { return m_pageSize; }
    void expectPageSize(qsizetype elements) { m_pageSize = elements; }

    // EvalContext
    QVariant identifier(const QString &qualifier, const QString &name) const override {
        if (qualifier.isEmpty()) {
            if (!name.endsWith(u'#')) {
                if (m_master) {
                    const int c = m_master->columnIndex(name);
                    if (c >= 0) return m_master->value(m_row, c);
                }
                // Parameters are kept by their names in lower case, as they are mostly written.
                auto it = m_d.parameters.constFind(name);
                if (it == m_d.parameters.constEnd()) it = m_d.parameters.constFind(name.toLower());
                if (it != m_d.parameters.constEnd()) return *it;
            }
            return variable(name);
        }
        if (m_master && qualifier.compare(m_t.masterDataset, Qt::CaseInsensitive) == 0)
            return m_master->value(m_row, name);
        if (const ReportDataset *other = m_d.dataset(qualifier)) return other->value(0, name);
        return m_d.parameter(name);
    }

    QVariant parameter(const QString &name) const override { return m_d.parameter(name); }

    void evaluationFailed(const QString &message) const override {
        if (!m_errors.contains(message)) m_errors << message;
    }

    QVariant aggregate(int id) const override {
        const AggregateInfo &info = m_t.aggregates.at(id);
        switch (info.scope) {
        case AggregateScope::Running:
            return m_reportAcc.at(id).result(info.function);
        case AggregateScope::Report:
            if (m_previous && id < m_previous->report.size()) return m_previous->report.at(id);
            return m_reportAcc.at(id).result(info.function);
        case AggregateScope::Page:
            if (m_previous && m_pageIndex < m_previous->pages.size()) return m_previous->pages.at(m_pageIndex).at(id);
            return m_pageAcc.at(id).result(info.function);
        case AggregateScope::Group: {
            const int level = info.groupLevel;
            const int instance = m_groupInstance.value(level, -1);
            if (m_previous && level < m_previous->groups.size() && instance >= 0 &&
                instance < m_previous->groups.at(level).size())
                return m_previous->groups.at(level).at(instance).at(id);
            if (instance < 0) return Accumulator().result(info.function);
            return m_groupAcc.at(level).at(id).result(info.function);
        }
        }
        return {};
    }

private:
    QVariant variable(const QString &rawName) const {
        QString name = rawName.toLower();
        if (name.endsWith(u'#')) name.chop(1);
        if (name == u"page") return QVariant(qint64(m_pageIndex * groupCount() + m_columnGroup + 1));
        if (name == u"totalpages")
            return QVariant(qint64(m_totalPages > 0 ? m_totalPages : (m_pageIndex + 1) * groupCount()));
        if (name == u"line") return QVariant(qint64(m_line));
        if (name == u"printdate") {
            // The program's own calendar, so a print date agrees with every other date it shows.
            const PersianYmd p = toPersian(m_d.printTime.date());
            return QStringLiteral("%1/%2/%3")
                .arg(p.year, 4, 10, QLatin1Char('0'))
                .arg(p.month, 2, 10, QLatin1Char('0'))
                .arg(p.day, 2, 10, QLatin1Char('0'));
        }
        if (name == u"printtime") return m_d.printTime.time().toString(u"HH:mm:ss");
        return {};
    }

    // The totals of a scope that has ended; one without a value is told why.
    Totals results(const QVector<Accumulator> &acc, AggregateScope scope, int level) const {
        Totals out(acc.size());
        for (int id = 0; id < acc.size(); ++id) {
            const AggregateInfo &info = m_t.aggregates.at(id);
            if (info.scope == scope && (level < 0 || info.groupLevel == level)) {
                out[id] = acc.at(id).result(info.function);
                const QString failure = acc.at(id).failure(info.function, info.source);
                if (!failure.isEmpty()) evaluationFailed(failure);
            }
        }
        return out;
    }

    void accumulateRow() {
        for (int id = 0; id < m_t.aggregates.size(); ++id) {
            const AggregateInfo &info = m_t.aggregates.at(id);
            if (info.scope == AggregateScope::Report || info.scope == AggregateScope::Running)
                addValue(m_reportAcc[id], info);
            else if (info.scope == AggregateScope::Group && info.groupLevel >= 0)
                addValue(m_groupAcc[info.groupLevel][id], info);
        }
    }

    void accumulatePage() {
        for (int id = 0; id < m_t.aggregates.size(); ++id) {
            const AggregateInfo &info = m_t.aggregates.at(id);
            if (info.scope == AggregateScope::Page) addValue(m_pageAcc[id], info);
        }
    }

    void addValue(Accumulator &acc, const AggregateInfo &info) {
        const bool range = info.function == u"MIN" || info.function == u"MAX";
        const QVariant v = info.argument ? evaluateNode(*info.argument, *this, info.source) : QVariant(qint64(1));
        acc.add(v, range);
        // A running total is shown row by row: each of its values must stand. Any other is told when its scope
        // ends, whatever it passed on the way.
        if (info.scope != AggregateScope::Running) return;
        const QString failure = acc.failure(info.function, info.source);
        if (!failure.isEmpty()) evaluationFailed(failure);
    }

    void closeGroup(int level) {
        const TemplateGroup &group = m_t.groups.at(level);
        if (group.footer) placeBand(*group.footer, level);
        auto &store = m_finals.groups[level];
        while (store.size() <= m_groupInstance.at(level)) store.append(Totals());
        store[m_groupInstance.at(level)] = results(m_groupAcc.at(level), AggregateScope::Group, level);
    }

    void startPage(bool first) {
        ReportPage page;
        page.sizeMm = m_t.page.sizeMm;
        // A page holds about as many elements as the fullest before it: room for that many is taken once, so the
        // page's elements are not moved as it fills (room left unused is never touched). The first pass keeps no
        // page's elements, so each page reuses the room of the one before.
        if (m_firstPass)
            page.elements = std::move(m_freeElements);
        else
            page.elements.reserve(m_pageSize);
        m_document.pages.append(std::move(page));
        m_pageIndex = int(m_document.pages.size()) - 1;
        m_pageAcc.fill(Accumulator());
        m_y = 0.0;
        if (first && m_t.titleBeforeHeader && m_t.reportTitle) placeFixed(*m_t.reportTitle, -1);
        if (m_t.pageHeader) placeFixed(*m_t.pageHeader, -1);
        if (first && !m_t.titleBeforeHeader && m_t.reportTitle) placeFixed(*m_t.reportTitle, -1);
        if (m_t.columnHeader) placeFixed(*m_t.columnHeader, -1);
        if (!first && m_inGroups) {
            for (int level = 0; level < m_t.groups.size(); ++level) {
                const TemplateGroup &g = m_t.groups.at(level);
                if (g.repeatHeader && g.header) placeFixed(*g.header, level);
            }
        }
        m_bodyTop = m_y;
    }

    void closePage() {
        if (m_t.pageFooter) {
            const double saved = m_y;
            m_y = m_limit;
            placeFixed(*m_t.pageFooter, -1);
            m_y = saved;
        }
        if (m_t.overlay) {
            const double saved = m_y;
            m_y = 0.0;
            placeFixed(*m_t.overlay, -1);
            m_y = saved;
        }
        while (m_finals.pages.size() <= m_pageIndex) m_finals.pages.append(Totals());
        m_finals.pages[m_pageIndex] = results(m_pageAcc, AggregateScope::Page, -1);
        QVector<PageElement> &elements = m_document.pages.last().elements;
        m_pageSize = qMax(m_pageSize, elements.size());
        if (m_firstPass) {
            // Only the count of pages and the totals of the first pass are read: its pages need no elements.
            elements.clear();
            m_freeElements = std::move(elements);
        }
    }

    void nextPage() {
        closePage();
        startPage(false);
    }

    // A band that does not fit starts a new page (unless the page holds nothing but its headers).
    void placeBand(const TemplateBand &band, int groupLevel, bool isMasterRow = false) {
        QVector<PageElement> elements;
        double height = renderWithin(band, groupLevel, &elements, m_limit - m_bodyTop);
        if (height >= 0 && m_y + height > m_limit + kEpsilon && m_y > m_bodyTop + kEpsilon) {
            nextPage();
            elements.clear();
            height = renderWithin(band, groupLevel, &elements, m_limit - m_bodyTop);
        }
        if (isMasterRow) {
            // The row counts once its page is known, so a row pushed over counts on the next page.
            accumulateRow();
            accumulatePage();
            if (height >= 0 && m_t.masterShowsTotals) {
                elements.clear();
                height = renderWithin(band, groupLevel, &elements, m_limit - m_bodyTop);
            }
        }
        if (height < 0) return;
        // A band taller than a whole page (a form whose titles grew) continues on the next page, broken at the
        // lowest level that cuts none of its items, once a text would leave the page: blank room or frames
        // reaching below it are left as they are.
        auto textBelow = [&](double room) {
            return std::any_of(elements.begin(), elements.end(), [&](const PageElement &e) {
                return e.kind == PageElement::Text && !e.text.isEmpty() && e.rect.bottom() > room + kEdge;
            });
        };
        while (m_y <= m_bodyTop + kEpsilon && height > m_limit - m_y + kEpsilon && textBelow(m_limit - m_y)) {
            const std::optional<double> at = breakLevel(elements, m_limit - m_y);
            if (!at) break;
            QVector<PageElement> above, below;
            QVector<std::pair<qsizetype, UnfitText::Kind>> unfitAbove, unfitBelow;
            QHash<qsizetype, qsizetype> placeBelow;
            for (qsizetype i = 0; i < elements.size(); ++i) {
                PageElement &e = elements[i];
                if (e.rect.normalized().top() >= *at - kEdge) {
                    placeBelow.insert(i, below.size());
                    e.rect.translate(0.0, -*at);
                    below.append(std::move(e));
                } else {
                    placeBelow.insert(i, -1 - above.size());
                    above.append(std::move(e));
                }
            }
            for (const auto &[index, kind] : std::as_const(m_unfit)) {
                const qsizetype to = placeBelow.value(index);
                if (to >= 0)
                    unfitBelow.append({to, kind});
                else
                    unfitAbove.append({-1 - to, kind});
            }
            m_unfit = unfitAbove;
            append(above, *at);
            nextPage();
            m_unfit = unfitBelow;
            elements = std::move(below);
            height -= *at;
        }
        append(elements, height);
    }

    // The lowest level within `room` that no element reaches across, below the band's top.
    static std::optional<double> breakLevel(const QVector<PageElement> &elements, double room) {
        std::optional<double> best;
        for (const PageElement &candidate : elements) {
            const double y = candidate.rect.normalized().top();
            if (y < kEdge || y > room + kEpsilon || (best && y <= *best)) continue;
            const bool clear = std::none_of(elements.begin(), elements.end(), [&](const PageElement &e) {
                const QRectF r = e.rect.normalized();
                return r.top() < y - kEdge && r.bottom() > y + kEdge;
            });
            if (clear) best = y;
        }
        return best;
    }

    // A page band of a report whose table continues on following pages is laid out once for each of those
    // pages, so each shows its own page number.
    void placeFixed(const TemplateBand &band, int groupLevel) {
        const bool eachPage = !m_columnGroups.isEmpty() && isPageBand(band.kind);
        const double top = m_y;
        double bottom = top;
        for (int g = 0; g < (eachPage ? groupCount() : 1); ++g) {
            m_columnGroup = g;
            m_y = top;
            QVector<PageElement> elements;
            const double height = renderWithin(band, groupLevel, &elements, m_limit - m_y);
            if (height < 0) continue;
            if (eachPage)
                for (PageElement &e : elements) e.columnGroup = g;
            append(elements, height);
            bottom = qMax(bottom, m_y);
        }
        m_columnGroup = 0;
        m_y = bottom;
    }

    int groupCount() const { return qMax(1, int(m_columnGroups.size())); }

    // Moves an element of the table onto continued page `g`: the part of it within that page's columns, where
    // the page places them. False when no part of it is there.
    bool placeOnColumnGroup(PageElement &e, int g) const {
        struct Span {
            double left, right, shift;
        };
        const ColumnGroup &group = m_columnGroups.at(g);
        QVector<Span> spans{{group.left, group.right, group.shift}};
        if (g > 0) spans.append({m_t.continuedColumns->repeatLeft, m_t.continuedColumns->repeatRight, 0.0});
        const double origin = m_printable.left();
        const double a = qMin(e.rect.left(), e.rect.right()) - origin;
        const double b = qMax(e.rect.left(), e.rect.right()) - origin;
        const bool upright = b - a < kEdge; // a vertical line
        double lo = std::numeric_limits<double>::max();
        double hi = std::numeric_limits<double>::lowest();
        for (const Span &s : std::as_const(spans)) {
            const double l = qMax(a, s.left);
            const double r = qMin(b, s.right);
            if (upright ? (a < s.left - kEdge || a > s.right + kEdge) : r - l < kEdge) continue;
            lo = qMin(lo, l + s.shift);
            hi = qMax(hi, r + s.shift);
        }
        if (lo > hi) return false;
        if (e.kind == PageElement::Line && e.rect.left() > e.rect.right()) std::swap(lo, hi);
        e.rect.setLeft(lo + origin);
        e.rect.setRight(hi + origin);
        return true;
    }

    // Turns each page of rows into one page for each group of columns, the page of the first group followed by
    // its continued pages: the pages to be read side by side come out together, with the same rows, headers
    // and page totals. The whole-width pages stay for the exports that write one table.
    void continueColumns() {
        const int count = groupCount();
        QVector<ReportPage> pages;
        QVector<UnfitText> unfit;
        for (int p = 0; p < m_document.pages.size(); ++p) {
            for (int g = 0; g < count; ++g) {
                const int pageIndex = int(pages.size());
                ReportPage page;
                page.sizeMm = m_document.pages.at(p).sizeMm;
                for (const PageElement &source : std::as_const(m_document.pages.at(p).elements)) {
                    if (source.columnGroup >= 0 && source.columnGroup != g) continue;
                    PageElement e = source;
                    if (e.columnGroup == PageElement::kByColumn) {
                        if (!placeOnColumnGroup(e, g)) continue;
                        // A header over columns of several pages prints over each page's part of them.
                        if (e.kind == PageElement::Text && e.rect.width() < source.rect.width() - kEdge) {
                            double widest = 0.0;
                            for (const QString &line : std::as_const(e.lines))
                                widest = qMax(widest, m_measurer.widthMm(line, e.font));
                            if (widest > e.rect.width() - 2 * kTextPaddingX + kEpsilon)
                                unfit.append({UnfitText::Cut, pageIndex, e.rect, e.text});
                        }
                    }
                    page.elements.append(std::move(e));
                }
                pages.append(std::move(page));
            }
        }
        for (int i = 0; i < m_document.unfitTexts.size(); ++i) {
            const UnfitText &source = m_document.unfitTexts.at(i);
            const int tag = m_unfitGroups.at(i);
            // Listed on each page that prints it: a text outside the table prints on every continued page, and a
            // column repeated on them prints on each.
            for (int g = 0; g < count; ++g) {
                if (tag >= 0 && g != tag) continue;
                UnfitText u = source;
                if (tag == PageElement::kByColumn) {
                    PageElement probe;
                    probe.rect = source.rect;
                    if (!placeOnColumnGroup(probe, g)) continue;
                    u.rect = probe.rect;
                }
                u.page = u.page * count + g;
                unfit.append(u);
            }
        }
        QVector<ReportPage> whole = m_document.pages;
        for (ReportPage &page : whole) page.elements.removeIf([](const PageElement &e) { return e.columnGroup > 0; });
        m_document.wholeWidthPages = std::move(whole);
        m_document.pages = std::move(pages);
        m_document.unfitTexts = std::move(unfit);
    }

    // Renders a band; one that would outgrow the room a page gives it is rendered again with every growing
    // text at the smallest size, so long titles together do not push the rest of a form off its page.
    double renderWithin(const TemplateBand &band, int groupLevel, QVector<PageElement> *out, double room) {
        double height = renderBand(band, groupLevel, out);
        if (height > room + kEpsilon) {
            m_growSmallest = true;
            out->clear();
            height = renderBand(band, groupLevel, out);
            m_growSmallest = false;
        }
        return height;
    }

    void append(QVector<PageElement> &elements, double height) {
        ++m_bandInstance;
        ReportPage &page = m_document.pages.last();
        const QPointF offset(m_printable.left(), m_printable.top() + m_y);
        for (const auto &[index, kind] : std::as_const(m_unfit)) {
            const PageElement &e = elements.at(index);
            m_document.unfitTexts.append({kind, m_pageIndex, e.rect.translated(offset), e.text});
            m_unfitGroups.append(e.columnGroup);
        }
        m_unfit.clear();
        // A band lands here only once it fits its page or the page can give it no more room (it holds nothing
        // but its headers, or the band's place is fixed), so a text reaching below the body, or below the sheet's
        // printable bottom for a footer, is cut for the reader.
        for (const PageElement &e : elements) {
            const bool fixedPlace = e.band == BandKind::PageFooter || e.band == BandKind::Overlay;
            if (e.kind == PageElement::Text && !e.text.isEmpty() &&
                m_y + e.rect.bottom() > (fixedPlace ? m_printable.height() : m_limit) + kEdge) {
                m_document.unfitTexts.append({UnfitText::Cut, m_pageIndex, e.rect.translated(offset), e.text});
                m_unfitGroups.append(e.columnGroup);
            }
        }
        for (PageElement &e : elements) {
            e.rect.translate(offset);
            e.bandInstance = m_bandInstance;
            page.elements.append(std::move(e));
        }
        m_y += height;
    }

    // Returns the band's height, or -1 when the band does not print.
    double renderBand(const TemplateBand &band, int, QVector<PageElement> *out) {
        m_unfit.clear();
        if (!band.visible.isNull() && !toBool(band.visible.evaluate(*this))) return -1.0;
        out->reserve(out->size() + band.items.size());
        double height = band.height;
        QVector<int> growToBottom;
        QVector<int> reachBottom; // reach the band's bottom as designed, and keep reaching it when a text grows it
        bool textGrew = false;
        const qsizetype first = out->size();
        QVector<QRectF> designed; // each element's rect as the template places it
        QVector<Growth> growths;  // texts that grew below their designed bottom
        for (int i = 0; i < band.items.size(); ++i) {
            const TemplateItem &item = band.items.at(i);
            if (!item.visible.isNull() && !toBool(item.visible.evaluate(*this))) continue;
            PageElement e;
            e.band = band.kind;
            e.rect = item.rect;
            if (!m_columnGroups.isEmpty() && isTableItem(*m_t.continuedColumns, band.kind, item))
                e.columnGroup = PageElement::kByColumn;
            e.frameSides = item.frameSides;
            e.frameWidth = item.frameWidth;
            e.frameColor = item.frameColor;
            e.fill = item.fill;
            switch (item.kind) {
            case TemplateItem::Line:
                e.kind = PageElement::Line;
                break;
            case TemplateItem::Frame:
                e.kind = PageElement::Frame;
                break;
            case TemplateItem::Picture:
                e.kind = PageElement::Picture;
                e.keepAspect = item.keepAspect;
                e.image = item.pictureValue.isNull() ? fileImage(item.pictureFile)
                                                     : toImage(item.pictureValue.evaluate(*this));
                break;
            case TemplateItem::Text:
                if (renderText(band, i, out->size(), &e)) {
                    textGrew = true;
                    growths.append({item.rect.top(), item.rect.bottom(), e.rect.height() - item.rect.height(), 0.0});
                }
                break;
            }
            designed.append(item.rect);
            if (item.toBottom)
                growToBottom << int(out->size());
            else if (qAbs(qMax(item.rect.top(), item.rect.bottom()) - band.height) < kEdge)
                reachBottom << int(out->size());
            out->append(std::move(e));
        }
        shiftBelowGrowths(&growths, designed, out->data() + first);
        for (qsizetype k = first; k < out->size(); ++k) height = qMax(height, out->at(k).rect.bottom());
        if (textGrew) growToBottom += reachBottom;
        for (int index : growToBottom) {
            QRectF &r = (*out)[index].rect;
            r.setBottom(height);
        }
        return height;
    }

    struct Growth {
        double top = 0.0;
        double bottom = 0.0; // designed bottom
        double extra = 0.0;  // how far the text reaches below it
        double shift = 0.0;  // how far the texts above it moved it down
    };

    // A text that grew pushes down what the band holds below it, so a wrapped title in a form moves the rows
    // under it instead of covering them; what stands level with it (its label, the frames of its row) grows with
    // it, as does a frame or a line that reaches below it.
    static void shiftBelowGrowths(QVector<Growth> *growths, const QVector<QRectF> &designed, PageElement *elements) {
        if (growths->isEmpty()) return;
        std::sort(growths->begin(), growths->end(), [](const Growth &a, const Growth &b) { return a.top < b.top; });
        auto shiftAt = [&](double y) {
            double s = 0.0;
            for (const Growth &g : std::as_const(*growths))
                if (g.bottom <= y + kEdge) s = qMax(s, g.shift + g.extra);
            return s;
        };
        for (Growth &g : *growths) g.shift = shiftAt(g.top);
        for (qsizetype k = 0; k < designed.size(); ++k) {
            const QRectF &d = designed.at(k);
            QRectF &r = elements[k].rect;
            const double top = d.top() + shiftAt(d.top());
            r.setBottom(d.bottom() + shiftAt(d.bottom()));
            r.setTop(top);
        }
    }

    // Where a text may spread when it does not fit its cell: the free room beside it in its band (no other
    // item level with it there) and whether it may grow downwards (not in the page footer or an overlay, whose
    // place on the page is fixed).
    struct Room {
        double left = 0.0;
        double right = 0.0;
        bool down = false;
    };

    Room roomOf(const TemplateBand &band, int index) const {
        const QRectF r = band.items.at(index).rect;
        Room room{0.0, m_printable.width(), band.kind != BandKind::PageFooter && band.kind != BandKind::Overlay};
        for (int i = 0; i < band.items.size(); ++i) {
            if (i == index) continue;
            const QRectF o = band.items.at(i).rect.normalized();
            const bool level = o.top() < r.bottom() - kEdge && o.bottom() > r.top() + kEdge;
            if (!level) continue;
            if (o.right() <= r.left() + kEdge) {
                room.left = qMax(room.left, o.right());
            } else if (o.left() >= r.right() - kEdge) {
                room.right = qMin(room.right, o.left());
            } else {
                // Overlapping or enclosing: the text keeps inside it, and never beyond its own edge on a side
                // where the other item reaches further.
                room.left = qMax(room.left, o.left() < r.left() ? r.left() : o.left());
                room.right = qMin(room.right, o.right() > r.right() ? r.right() : o.right());
            }
        }
        room.left = qMin(room.left, r.left());
        room.right = qMax(room.right, r.right());
        return room;
    }

    // Fits the text to its cell: the template's size if it fits, else the largest size down to the readable
    // minimum at which it fits, else a cell widened into free room beside it, else a title wrapped at its
    // blanks or a figure broken after its thousands separators (within the cell, or growing it downwards where
    // nothing lies below). A figure or a code is never cut: one that cannot break is set smaller still, and one
    // that fits no way prints as a marker. Returns whether the cell grew downwards; a text that still does not
    // fit is listed as unfit (`outIndex`: the element's place among the band's elements).
    bool renderText(const TemplateBand &band, int index, qsizetype outIndex, PageElement *e) {
        const TemplateItem &item = band.items.at(index);
        e->kind = PageElement::Text;
        e->font = item.font;
        e->align = item.align;
        e->rotation = item.rotation;
        e->color = item.color;
        QString text;
        bool wholeText = false; // a whole number handed over as a text, in a cell that formats it as a figure
        if (item.parts.size() == 1 && !item.parts.first().expression.isNull()) {
            const QVariant v = item.parts.first().expression.evaluate(*this);
            text = item.format.apply(v);
            wholeText = v.typeId() == QMetaType::QString && item.format.showsFigures() && isWholeText(text);
            // A number field, or a text the item formats as a number, is a number in spreadsheets; any other
            // text (a mobile number "0912...", a twelve-digit code) stays text exactly as stored.
            const bool number = isNumberType(v) || (!item.format.pattern.isEmpty() && isNumeric(v));
            if (number && !text.isEmpty()) {
                e->value = shownNumber(v, item.format.decimals());
                e->numberFormat = numberFormatOf(item);
            }
        } else {
            for (const TextPart &part : item.parts)
                text += part.expression.isNull() ? part.literal : item.format.apply(part.expression.evaluate(*this));
        }
        e->text = text;
        e->rightToLeft = item.direction == TextDirection::RightToLeft ||
                         (item.direction == TextDirection::Auto && hasRightToLeftLetters(text));
        e->lineHeight = m_measurer.lineHeightMm(item.font);
        e->lines = linesOf(text);
        if (text.isEmpty()) return false;

        const bool rotated = qAbs(std::fmod(item.rotation, 180.0)) > 45.0;
        const double boxWidth = rotated ? item.rect.height() : item.rect.width();
        const double boxHeight = rotated ? item.rect.width() : item.rect.height();
        // A number, or a text that reads as one in thousands groups (an amount a template formats itself), or a whole
        // number that arrives as a text where the cell formats it (an ODBC installation hands decimals over as
        // texts): fitted alike, so the same digits print at the same size whichever way they came.
        // A whole number in a cell without a figure format, whether it came as a number or as a text, is a code (a
        // postal code's box, a plan's or a heading's code): it prints as texts do, in the cell's face, and as a
        // marker only where no size down to the smallest of codes holds it. It stays a number in spreadsheets.
        const bool code = !item.format.showsFigures() && isWholeText(text);
        // A share with its percent sign is a figure too: what is left of it cut at its cell's edges reads as
        // another share.
        const bool figure = !code && (e->value.isValid() || isGroupedFigure(text) || wholeText || isShare(text));
        const bool words = !figure && text.trimmed().contains(u' ');
        QVector<double> sizes{item.font.sizePt};
        for (double pt = item.font.sizePt - kFontStep; pt >= kMinFontPt - kEpsilon; pt -= kFontStep) sizes << pt;

        FontShape font = item.font;
        if ((e->value.isValid() || wholeText) && !code && !item.namesFace) font.family = figureFamily();
        QStringList lines;
        // A little room to spare: at screen resolutions glyphs come out slightly wider than measured.
        auto usable = [](double width) { return width - 2 * kTextPaddingX - kWrapReserve; };
        auto widest = [&](const QStringList &ls) {
            double w = 0.0;
            for (const QString &l : ls) w = qMax(w, m_measurer.widthMm(l, font));
            return w;
        };
        // Whether no line is wider than `width`: a text of figures well within it is not measured.
        auto fitsWidth = [&](const QStringList &ls, double width) {
            for (const QString &l : ls)
                if (m_measurer.widthBoundMm(l, font) > width && m_measurer.widthMm(l, font) > width) return false;
            return true;
        };
        auto linesHeight = [&](int count) { return count * m_measurer.lineHeightMm(font) + 2 * kTextPaddingY; };
        // The most a growing cell may take without its band leaving a page's body.
        const double pageRoom =
            m_growSmallest ? -1.0 : m_limit - m_bodyTop - item.rect.top() - (band.height - item.rect.bottom());
        auto fitsHeight = [&](int count, double height) {
            return count <= 1 || (item.stretch && linesHeight(count) <= pageRoom + kEpsilon) ||
                   linesHeight(count) <= height + kLineOverhang * m_measurer.lineHeightMm(font);
        };
        // The size, width and wrapping `lines` and `font` were last laid out for, so a size found is not laid
        // out again.
        struct Laid {
            double pt = -1.0;
            double width = -1.0;
            bool wrap = false;
        } laid;
        auto setLines = [&](double pt, double width, bool wrap) {
            if (laid.pt == pt && laid.width == width && laid.wrap == wrap && font.sizePt == pt) return;
            font.sizePt = pt;
            lines = wrap ? m_measurer.wrap(text, font, usable(width)) : linesOf(text);
            laid = {pt, width, wrap};
        };
        auto layOut = [&](double pt, double width, bool wrap) {
            setLines(pt, width, wrap);
            return fitsWidth(lines, usable(width) + kEpsilon) && fitsHeight(int(lines.size()), boxHeight);
        };
        // The largest of `sizes` at which `fits` holds, or -1. The template's size is tried first, then the
        // rest by halving: a text that fits at one size fits at every smaller one.
        auto largestFitting = [&](auto fits) -> int {
            if (fits(sizes.first())) return 0;
            qsizetype lo = 1, hi = sizes.size();
            while (lo < hi) {
                const qsizetype mid = (lo + hi) / 2;
                if (fits(sizes.at(mid)))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo < sizes.size() ? int(lo) : -1;
        };
        // Lays the text out at the largest size at which it fits `width`, else at the smallest; whether it fits.
        auto fitAt = [&](double width, bool wrap) {
            const int at = largestFitting([&](double pt) { return layOut(pt, width, wrap); });
            setLines(sizes.at(at < 0 ? int(sizes.size()) - 1 : at), width, wrap);
            return at >= 0;
        };
        // Puts the laid lines into the cell, which grows to hold them where it stretches; whether it grew.
        auto place = [&] {
            e->font = font;
            e->lines = lines;
            e->lineHeight = m_measurer.lineHeightMm(font);
            if (!item.stretch || rotated) return false;
            const double needed = lines.size() * e->lineHeight + 2 * kTextPaddingY;
            if (needed <= e->rect.height()) return false;
            e->rect.setHeight(needed);
            return true;
        };
        const bool wrapAsDesigned = item.wrap && !figure;
        if (m_firstPass && (rotated || (!item.stretch && !words && !figure))) return false;
        if (!m_fitTexts) {
            setLines(item.font.sizePt, boxWidth, wrapAsDesigned);
            return place();
        }
        bool fitted = fitAt(boxWidth, wrapAsDesigned);

        if (!fitted && item.stretch && wrapAsDesigned) {
            // Too long for a page even at the smallest size: it stretches at that size, as far as it must.
            setLines(sizes.last(), boxWidth, true);
            fitted = fitsWidth(lines, usable(boxWidth) + kEpsilon);
        }
        Room room;
        if (!fitted && !rotated) {
            room = roomOf(band, index);
            const double wider = room.right - room.left;
            if (wider > boxWidth + kEpsilon && fitAt(wider, wrapAsDesigned)) {
                widen(e, room, qMax(boxWidth, widest(lines) + 2 * kTextPaddingX + kWrapReserve));
                fitted = true;
            }
        }
        if (!fitted && figure && font.bold) {
            // Bold digits are wider: a figure loses its weight rather than a digit.
            font.bold = false;
            laid = {};
            fitted = fitAt(boxWidth, false);
            if (!fitted) {
                font.bold = true;
                laid = {};
            }
        }
        bool grew = false;
        if (!fitted && figure && !rotated) {
            // Still too wide for one line at the smallest size: the figure breaks after thousands separators onto
            // the fewest lines that fit its cell's width, at that size and in its weight as designed; where its
            // cell is too low for them, its row grows to hold them (not in a page footer or an overlay, whose
            // place is fixed). Each line but the last ends in its separator, so the figure reads on to the next.
            // It is set in the face of figures, whose lines are short, also where the template formats it as a
            // text or its item names a face of its own.
            const QVector<qsizetype> breaks = groupBreaks(text);
            font.family = figureFamily();
            font.sizePt = sizes.last();
            laid = {};
            for (int count = 2; count <= int(breaks.size()) + 1; ++count) {
                lines = figureLines(text, breaks, count, font);
                if (!fitsWidth(lines, usable(boxWidth) + kEpsilon)) continue;
                if (fitsHeight(count, boxHeight)) {
                    fitted = true;
                } else if (room.down) {
                    e->rect.setHeight(qMax(e->rect.height(), linesHeight(count)));
                    fitted = grew = true;
                }
                break;
            }
        }
        if (!fitted && figure) {
            // A figure that cannot break (its digits are not grouped) or whose cell cannot give its lines room
            // goes below the smallest size of texts, down to the smallest at which digits still read, on one line
            // and without its weight.
            font.bold = false;
            for (double pt = kMinFontPt - kFontStep; !fitted && pt >= kMinFigurePt - kEpsilon; pt -= kFontStep) {
                font.sizePt = pt;
                laid = {};
                lines = linesOf(text);
                fitted = fitsWidth(lines, usable(boxWidth) + kEpsilon);
            }
            if (!fitted) font.bold = item.font.bold;
        }
        // What is left of a figure or a code cut at its cell's edges would read as another number: a marker stands
        // in its place, and the cell is listed so the preview can say which cells hold one.
        auto printMarker = [&] {
            font.sizePt = sizes.last();
            laid = {};
            QString marker = QStringLiteral("####");
            while (marker.size() > 1 && m_measurer.widthMm(marker, font) > usable(boxWidth)) marker.chop(1);
            lines = QStringList{marker};
            if (place()) grew = true;
            m_unfit.append({outIndex, UnfitText::Marked});
            return grew;
        };
        if (!fitted && figure) return printMarker();
        if (!fitted && code) {
            // A code too wide for its cell at the smallest size of texts goes smaller still, on one line in its
            // cell's face and without its weight, down to the smallest at which its digits still read; a code
            // too wide even then prints as a marker.
            font.bold = false;
            for (double pt = kMinFontPt - kFontStep; !fitted && pt >= kMinCodePt - kEpsilon; pt -= kFontStep) {
                font.sizePt = pt;
                laid = {};
                lines = linesOf(text);
                fitted = fitsWidth(lines, usable(boxWidth) + kEpsilon);
            }
            if (!fitted) {
                font.bold = item.font.bold;
                return printMarker();
            }
        }
        if (!fitted && words) {
            fitted = fitAt(boxWidth, true);
            if (!fitted && room.down) {
                // Every word on a line of its own still fits at some size: the cell grows to hold the lines, at
                // the largest size that keeps its band within a page's body, else at the smallest, so a long
                // title shrinks before it runs off the page.
                auto wrapsWithin = [&](double pt) {
                    setLines(pt, boxWidth, true);
                    return fitsWidth(lines, usable(boxWidth) + kEpsilon);
                };
                if (wrapsWithin(sizes.last())) {
                    const int at = largestFitting([&](double pt) {
                        return wrapsWithin(pt) && linesHeight(int(lines.size())) <= pageRoom + kEpsilon;
                    });
                    setLines(sizes.at(at < 0 ? int(sizes.size()) - 1 : at), boxWidth, true);
                    e->rect.setHeight(qMax(e->rect.height(), linesHeight(int(lines.size()))));
                    fitted = grew = true;
                }
            }
        }
        if (!fitted) setLines(sizes.last(), boxWidth, wrapAsDesigned);
        if (place()) grew = true;
        if (!fitted) m_unfit.append({outIndex, UnfitText::Cut});
        if (breaksInsideWord(text, lines, figure)) m_unfit.append({outIndex, UnfitText::Split});
        return grew;
    }

    // Where a figure may break: after each thousands separator that stands between two digits.
    static QVector<qsizetype> groupBreaks(const QString &text) {
        QVector<qsizetype> breaks;
        for (qsizetype i = 1; i + 1 < text.size(); ++i)
            if (text.at(i) == u',' && text.at(i - 1).isDigit() && text.at(i + 1).isDigit()) breaks << i + 1;
        return breaks;
    }

    // A figure on `count` lines, broken at `count - 1` of `breaks` so that its widest line is as narrow as can be;
    // the figure on one line when it has too many groups to choose among (no whole number has).
    QStringList figureLines(const QString &text, const QVector<qsizetype> &breaks, int count, const FontShape &font) {
        constexpr qsizetype kMostBreaks = 16;
        QStringList best{text};
        if (breaks.size() > kMostBreaks) return best;
        double bestWidth = std::numeric_limits<double>::infinity();
        // Each choice of breaks is a set of bits, one bit a break.
        for (quint32 choice = 0; choice < (quint32(1) << breaks.size()); ++choice) {
            if (std::popcount(choice) != count - 1) continue;
            QStringList lines;
            double width = 0.0;
            qsizetype start = 0;
            for (qsizetype b = 0; b <= breaks.size(); ++b) {
                if (b < breaks.size() && !(choice & (quint32(1) << b))) continue;
                const qsizetype end = b < breaks.size() ? breaks.at(b) : text.size();
                lines << text.mid(start, end - start);
                width = qMax(width, m_measurer.widthMm(lines.last(), font));
                start = end;
            }
            if (width < bestWidth - kEpsilon) {
                bestWidth = width;
                best = std::move(lines);
            }
        }
        return best;
    }

    // Widens a cell to `width` within its free room: from the side its text leans away from first.
    static void widen(PageElement *e, const Room &room, double width) {
        QRectF &r = e->rect;
        double extra = width - r.width();
        if (extra <= 0) return;
        const double leftRoom = r.left() - room.left;
        const double rightRoom = room.right - r.right();
        double toLeft = 0.0;
        if (e->align & Qt::AlignHCenter)
            toLeft = extra / 2;
        else if (!(e->align & Qt::AlignLeft))
            toLeft = extra; // right-aligned texts keep their right edge
        toLeft = qBound(extra - rightRoom, toLeft, leftRoom);
        r.setLeft(r.left() - toLeft);
        r.setRight(r.right() + (extra - toLeft));
    }

    // Whether a line break of the laid-out text falls between two letters or digits of one word; a figure may
    // break after a thousands separator.
    static bool breaksInsideWord(const QString &text, const QStringList &lines, bool figure) {
        qsizetype pos = 0;
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.isEmpty()) continue;
            const qsizetype at = text.indexOf(line, pos);
            if (at < 0) return false;
            pos = at + line.size();
            if (pos < text.size() && pos > 0 && !text.at(pos).isSpace() && !text.at(pos - 1).isSpace() &&
                !(figure && text.at(pos - 1) == u','))
                return true;
        }
        return false;
    }

    // The spreadsheet format of an item's numbers, worked out once and shared by all its elements.
    const QString &numberFormatOf(const TemplateItem &item) {
        auto it = m_numberFormats.find(&item);
        if (it == m_numberFormats.end()) it = m_numberFormats.insert(&item, item.format.spreadsheetFormat());
        return *it;
    }

    QImage fileImage(const QString &path) {
        auto it = m_images.constFind(path);
        if (it != m_images.constEnd()) return *it;
        QImage image(path);
        m_images.insert(path, image);
        return image;
    }

    const ReportTemplate &m_t;
    const ReportData &m_d;
    const Finals *m_previous;
    int m_totalPages;
    TextMeasurer &m_measurer;
    bool m_fitTexts;
    // The first pass only counts the pages and sums the totals: it fits only the texts that may grow their band.
    bool m_firstPass;
    const ReportDataset *m_master = nullptr;
    QRectF m_printable;
    double m_limit = 0.0;
    double m_y = 0.0;
    double m_bodyTop = 0.0;
    int m_row = -1;
    int m_line = 0;
    int m_pageIndex = -1;
    int m_bandInstance = 0;
    bool m_inGroups = false;
    bool m_growSmallest = false;  // growing texts take the smallest size: their band outgrew its page
    mutable QStringList m_errors; // of the expressions that could not be worked out, each once
    QVector<Accumulator> m_reportAcc;
    QVector<Accumulator> m_pageAcc;
    QVector<QVector<Accumulator>> m_groupAcc;
    QVector<int> m_groupInstance;
    Finals m_finals;
    ReportDocument m_document;
    qsizetype m_pageSize = 0;            // elements of the fullest page closed so far
    QVector<PageElement> m_freeElements; // the first pass: room of a closed page, for the next one
    QHash<QString, QImage> m_images;
    QHash<const TemplateItem *, QString> m_numberFormats;
    QVector<std::pair<qsizetype, UnfitText::Kind>> m_unfit; // texts of the band being rendered that do not fit
    QVector<ColumnGroup> m_columnGroups;                    // of a table wider than its page; empty when it fits
    int m_columnGroup = 0;                                  // the continued page a page band is laid out for
    QVector<int> m_unfitGroups;                             // the columnGroup of each unfit text's element
};

} // namespace

ReportDocument layoutReport(const ReportTemplate &reportTemplate, const ReportData &data,
                            const LayoutOptions &options) {
    TextMeasurer measurer;
    LayoutPass first(reportTemplate, data, nullptr, 0, &measurer, options);
    ReportDocument document = first.run();
    Finals finals = first.takeFinals();
    qsizetype pageSize = first.pageSize();
    // Later passes know the page count and every total; repeat if growing texts changed the paging.
    for (int pass = 0; pass < 3; ++pass) {
        const int pages = int(document.pages.size());
        LayoutPass next(reportTemplate, data, &finals, pages, &measurer, options);
        next.expectPageSize(pageSize);
        document = next.run();
        finals = next.takeFinals();
        pageSize = next.pageSize();
        if (document.pages.size() == pages) break;
    }
    return document;
}

QString ReportDocument::dump() const {
    auto num = [](double v) { return QString::number(v, 'f', 1); };
    auto align = [](Qt::Alignment a) {
        QString h = (a & Qt::AlignLeft)      ? QStringLiteral("left")
                    : (a & Qt::AlignHCenter) ? QStringLiteral("center")
                    : (a & Qt::AlignJustify) ? QStringLiteral("justify")
                                             : QStringLiteral("right");
        return h;
    };
    QString out;
    out += QStringLiteral("report %1 pages=%2\n").arg(name).arg(pages.size());
    for (int p = 0; p < pages.size(); ++p) {
        const ReportPage &page = pages.at(p);
        out += QStringLiteral("page %1 %2x%3\n").arg(p + 1).arg(num(page.sizeMm.width()), num(page.sizeMm.height()));
        for (const PageElement &e : page.elements) {
            out += QStringLiteral("  %1#%2 ").arg(bandKindName(e.band)).arg(e.bandInstance);
            switch (e.kind) {
            case PageElement::Text:
                out += QStringLiteral("text %1,%2 %3x%4 %5 %6%7 %8pt%9 \"%10\"")
                           .arg(num(e.rect.x()), num(e.rect.y()), num(e.rect.width()), num(e.rect.height()),
                                align(e.align), e.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"),
                                e.rotation != 0.0 ? QStringLiteral(" rot=") + num(e.rotation) : QString(),
                                num(e.font.sizePt), e.font.bold ? QStringLiteral(" bold") : QString(),
                                e.lines.join(QStringLiteral("\" \"")));
                if (e.frameSides) out += QStringLiteral(" frame=%1").arg(e.frameSides);
                break;
            case PageElement::Line:
                out += QStringLiteral("line %1,%2 -> %3,%4")
                           .arg(num(e.rect.left()), num(e.rect.top()), num(e.rect.right()), num(e.rect.bottom()));
                break;
            case PageElement::Frame:
                out += QStringLiteral("frame %1,%2 %3x%4")
                           .arg(num(e.rect.x()), num(e.rect.y()), num(e.rect.width()), num(e.rect.height()));
                break;
            case PageElement::Picture:
                out += QStringLiteral("picture %1,%2 %3x%4 image=%5x%6")
                           .arg(num(e.rect.x()), num(e.rect.y()), num(e.rect.width()), num(e.rect.height()))
                           .arg(e.image.width())
                           .arg(e.image.height());
                break;
            }
            out += u'\n';
        }
    }
    return out;
}

} // namespace vartash::report
