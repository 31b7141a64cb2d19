#include "report/report_layout.h"

#include "common/persian_date.h"
#include "report/report_value.h"

#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QPixmap>
#include <QTextLayout>

#include <cmath>

namespace vartash::report {

QFont makeFont(const FontSpec &fontStyle) {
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

double pxToMm(double px) {
    return px * 25.4 / kMeasureDpi;
}
double mmToPx(double mm) {
    return mm * kMeasureDpi / 25.4;
}

// Measures on an image of a fixed high resolution, so the layout does not depend on the screen.
class TextMeasurer {
public:
    TextMeasurer() : m_device(1, 1, QImage::Format_RGB32) {
        const int dpm = qRound(kMeasureDpi / 0.0254);
        m_device.setDotsPerMeterX(dpm);
        m_device.setDotsPerMeterY(dpm);
    }

    double lineHeightMm(const FontSpec &fontStyle) {
        auto it = m_lineHeights.constFind(key(fontStyle));
        if (it != m_lineHeights.constEnd()) return *it;
        const double h = pxToMm(QFontMetricsF(makeFont(fontStyle), &m_device).lineSpacing());
        m_lineHeights.insert(key(fontStyle), h);
        return h;
    }

    QStringList wrap(const QString &text, const FontSpec &fontStyle, double widthMm, bool rightToLeft) {
        QStringList lines;
        const QFont font = makeFont(fontStyle);
        for (const QString &paragraph : text.split(u'\n')) {
            if (paragraph.isEmpty()) {
                lines << QString();
                continue;
            }
            QTextLayout layout(paragraph, font, &m_device);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
            layout.setTextOption(option);
            layout.beginLayout();
            while (true) {
                QTextLine line = layout.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(qMax(1.0, mmToPx(widthMm)));
                lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
        }
        return lines;
    }

private:
    static QString key(const FontSpec &s) {
        return s.family + u'|' + QString::number(s.sizePt) + (s.bold ? u'b' : u'-') + (s.italic ? u'i' : u'-');
    }
    QImage m_device;
    QHash<QString, double> m_lineHeights;
};

TextMeasurer &measurer() {
    static TextMeasurer instance;
    return instance;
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

struct Accumulator {
    qint64 intSum = 0;
    double doubleSum = 0.0;
    bool isDouble = false;
    qint64 count = 0;
    QVariant min;
    QVariant max;

    void add(const QVariant &raw, bool wantsRange) {
        const QVariant v = toNumber(raw);
        ++count;
        if (!isDouble && v.typeId() == QMetaType::LongLong) {
            qint64 r = 0;
            if (!__builtin_add_overflow(intSum, v.toLongLong(), &r)) {
                intSum = r;
            } else {
                isDouble = true;
                doubleSum = double(intSum) + v.toDouble();
            }
        } else {
            if (!isDouble) {
                isDouble = true;
                doubleSum = double(intSum);
            }
            doubleSum += v.toDouble();
        }
        if (wantsRange) {
            if (!min.isValid() || toDouble(v) < toDouble(min)) min = v;
            if (!max.isValid() || toDouble(v) > toDouble(max)) max = v;
        }
    }

    QVariant result(const QString &function) const {
        if (function == u"COUNT") return QVariant(count);
        if (function == u"MIN") return min;
        if (function == u"MAX") return max;
        const QVariant sum = isDouble ? QVariant(doubleSum) : QVariant(intSum);
        if (function == u"AVG") return count ? QVariant(toDouble(sum) / double(count)) : QVariant();
        return sum;
    }
};

using Totals = QVector<QVariant>; // one value per aggregate id

struct Finals {
    QVector<Totals> pages;
    QVector<QVector<Totals>> groups; // [level][instance]
    Totals report;
};

class LayoutPass : public EvalContext {
public:
    LayoutPass(const ReportTemplate &t, const ReportData &d, const Finals *previous, int totalPages)
        : m_t(t), m_d(d), m_previous(previous), m_totalPages(totalPages) {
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
        m_finals.report = results(m_reportAcc, AggregateScope::Report, -1);
        m_document.name = m_t.name;
        m_document.title = m_t.title;
        m_document.page = m_t.page;
        m_document.preview = m_t.preview;
        return m_document;
    }

    Finals finals() const { return m_finals; }

    // EvalContext
    QVariant identifier(const QString &qualifier, const QString &name) const override {
        if (qualifier.isEmpty()) {
            if (!name.endsWith(u'#')) {
                if (m_master) {
                    const int c = m_master->columnIndex(name);
                    if (c >= 0) return m_master->value(m_row, c);
                }
                const QString key = name.toLower();
                auto it = m_d.parameters.constFind(key);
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
        if (name == u"page") return QVariant(qint64(m_pageIndex + 1));
        if (name == u"totalpages") return QVariant(qint64(m_totalPages > 0 ? m_totalPages : m_pageIndex + 1));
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

    Totals results(const QVector<Accumulator> &acc, AggregateScope scope, int level) const {
        Totals out(acc.size());
        for (int id = 0; id < acc.size(); ++id) {
            const AggregateInfo &info = m_t.aggregates.at(id);
            if (info.scope == scope && (level < 0 || info.groupLevel == level))
                out[id] = acc.at(id).result(info.function);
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
        acc.add(info.argument ? evaluateNode(*info.argument, *this) : QVariant(qint64(1)), range);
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
        m_document.pages.append(page);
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
    }

    void nextPage() {
        closePage();
        startPage(false);
    }

    // A band that does not fit starts a new page (unless the page holds nothing but its headers).
    void placeBand(const TemplateBand &band, int groupLevel, bool isMasterRow = false) {
        QVector<PageElement> elements;
        double height = renderBand(band, groupLevel, &elements);
        if (height >= 0 && m_y + height > m_limit + kEpsilon && m_y > m_bodyTop + kEpsilon) {
            nextPage();
            elements.clear();
            height = renderBand(band, groupLevel, &elements);
        }
        if (isMasterRow) {
            // The row counts once its page is known, so a row pushed over counts on the next page.
            accumulateRow();
            accumulatePage();
            if (height >= 0 && m_t.masterShowsTotals) {
                elements.clear();
                height = renderBand(band, groupLevel, &elements);
            }
        }
        if (height < 0) return;
        append(elements, height);
    }

    void placeFixed(const TemplateBand &band, int groupLevel) {
        QVector<PageElement> elements;
        const double height = renderBand(band, groupLevel, &elements);
        if (height >= 0) append(elements, height);
    }

    void append(QVector<PageElement> &elements, double height) {
        ++m_bandInstance;
        ReportPage &page = m_document.pages.last();
        const QPointF offset(m_printable.left(), m_printable.top() + m_y);
        for (PageElement &e : elements) {
            e.rect.translate(offset);
            e.bandInstance = m_bandInstance;
            page.elements.append(std::move(e));
        }
        m_y += height;
    }

    // Returns the band's height, or -1 when the band does not print.
    double renderBand(const TemplateBand &band, int, QVector<PageElement> *out) {
        if (!band.visible.isNull() && !toBool(band.visible.evaluate(*this))) return -1.0;
        double height = band.height;
        const qsizetype first = out->size();
        QVector<int> growToBottom;
        for (const TemplateItem &item : band.items) {
            if (!item.visible.isNull() && !toBool(item.visible.evaluate(*this))) continue;
            PageElement e;
            e.band = band.kind;
            e.rect = item.rect;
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
                renderText(item, &e);
                break;
            }
            height = qMax(height, e.rect.bottom());
            if (item.toBottom) growToBottom << int(out->size());
            out->append(std::move(e));
        }
        for (int index : growToBottom) {
            QRectF &r = (*out)[index].rect;
            r.setBottom(height);
        }
        Q_UNUSED(first);
        return height;
    }

    void renderText(const TemplateItem &item, PageElement *e) {
        e->kind = PageElement::Text;
        e->font = item.font;
        e->align = item.align;
        e->rotation = item.rotation;
        e->color = item.color;
        QString text;
        if (item.parts.size() == 1 && !item.parts.first().expression.isNull()) {
            const QVariant v = item.parts.first().expression.evaluate(*this);
            text = item.format.apply(v);
            // A number field, or a text the item formats as a number, is a number in spreadsheets; any other
            // text (a mobile number "0912...", a twelve-digit code) stays text exactly as stored.
            const bool number = isNumberType(v) || (!item.format.pattern.isEmpty() && isNumeric(v));
            if (number && !text.isEmpty()) {
                e->value = toNumber(v);
                const int decimals = item.format.decimals();
                if (e->value.typeId() == QMetaType::Double && decimals >= 0) {
                    // Files get the number as shown, not the binary tail of a quotient.
                    const double scale = std::pow(10.0, decimals);
                    e->value = std::round(e->value.toDouble() * scale) / scale;
                }
                e->numberFormat = item.format.spreadsheetFormat();
            }
        } else {
            for (const TextPart &part : item.parts)
                text += part.expression.isNull() ? part.literal : item.format.apply(part.expression.evaluate(*this));
        }
        e->text = text;
        e->rightToLeft = item.direction == TextDirection::RightToLeft ||
                         (item.direction == TextDirection::Auto && hasRightToLeftLetters(text));
        e->lineHeight = measurer().lineHeightMm(item.font);
        const bool rotated = qAbs(std::fmod(item.rotation, 180.0)) > 45.0;
        // A little room to spare: at screen resolutions glyphs come out slightly wider than measured.
        const double width = (rotated ? item.rect.height() : item.rect.width()) - 2 * kTextPaddingX - kWrapReserve;
        if (item.wrap && !text.isEmpty())
            e->lines = measurer().wrap(text, item.font, width, e->rightToLeft);
        else
            e->lines = text.split(u'\n');
        if (item.stretch && !rotated) {
            const double needed = e->lines.size() * e->lineHeight + 2 * kTextPaddingY;
            if (needed > e->rect.height()) e->rect.setHeight(needed);
        }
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
    QVector<Accumulator> m_reportAcc;
    QVector<Accumulator> m_pageAcc;
    QVector<QVector<Accumulator>> m_groupAcc;
    QVector<int> m_groupInstance;
    Finals m_finals;
    ReportDocument m_document;
    QHash<QString, QImage> m_images;
};

} // namespace

ReportDocument layoutReport(const ReportTemplate &reportTemplate, const ReportData &data) {
    LayoutPass first(reportTemplate, data, nullptr, 0);
    ReportDocument document = first.run();
    Finals finals = first.finals();
    // Later passes know the page count and every total; repeat if growing texts changed the paging.
    for (int pass = 0; pass < 3; ++pass) {
        const int pages = int(document.pages.size());
        LayoutPass next(reportTemplate, data, &finals, pages);
        document = next.run();
        finals = next.finals();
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
