/*
 * Builds a report template out of JSON. A file's bytes are parsed to an object, and a loader then
 * walks that object and writes straight into the template through a reference. Texts are split
 * into literals and expressions, and the expressions of the bands share one list of aggregates
 * held by the template. Order matters: the default font, the styles and the group names must be
 * known before a band is read. A mistake does not stop the walk; the first message is kept, and
 * the template counts as valid when there is none.
 */
#include "report/report_template.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

namespace vartash::report {

// The names equal the keys under "bands" in the JSON, except for the group bands, which the loader
// reads as "header" and "footer" of a group. The switch has no default, so a compiler can warn
// when a new kind is left out; a value outside the enum gives a null string.
QString bandKindName(BandKind kind) {
    switch (kind) {
    case BandKind::ReportTitle:
        return QStringLiteral("reportTitle");
    case BandKind::PageHeader:
        return QStringLiteral("pageHeader");
    case BandKind::ColumnHeader:
        return QStringLiteral("columnHeader");
    case BandKind::GroupHeader:
        return QStringLiteral("groupHeader");
    case BandKind::Master:
        return QStringLiteral("master");
    case BandKind::GroupFooter:
        return QStringLiteral("groupFooter");
    case BandKind::Summary:
        return QStringLiteral("summary");
    case BandKind::PageFooter:
        return QStringLiteral("pageFooter");
    case BandKind::Overlay:
        return QStringLiteral("overlay");
    }
    return QString();
}

// Measured from the sheet's corner, so the origin is the left and top margin, not zero: A4 upright
// with 10 mm margins gives x 10, y 10, width 190, height 277.
QRectF PageShape::printableMm() const {
    return QRectF(marginsMm.left(), marginsMm.top(), sizeMm.width() - marginsMm.left() - marginsMm.right(),
                  sizeMm.height() - marginsMm.top() - marginsMm.bottom());
}

// One pass over the text: plain characters gather in a literal, which is stored when an expression
// starts or the text ends. "No. [n] of" gives three parts, an empty text none. A failure returns
// no parts at all, never a half-read list. A "]" outside an expression is plain text.
QVector<TextPart> parseTextParts(const QString &text, const ParseScope &scope, QString *error) {
    QVector<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // Tested before the single bracket, which would otherwise open an expression here. "[[a]"
        // gives the literal "[a]".
        if (c == u'[' && i + 1 < text.size() && text.at(i + 1) == u'[') {
            literal += u'[';
            i += 2;
            continue;
        }
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket, skipping quoted texts inside the expression.
        qsizetype j = i + 1;
        bool quoted = false;
        // A "]" between single quotes does not end the expression, so [f(']')] is read whole. A
        // doubled quote flips the state twice and leaves it as it was. A quote that is never
        // closed runs to the end and is reported as a missing bracket.
        while (j < text.size() && (quoted || text.at(j) != u']')) {
            if (text.at(j) == u'\'') quoted = !quoted;
            ++j;
        }
        if (j >= text.size()) {
            if (error) *error = QStringLiteral("\"]\" missing in \"%1\"").arg(text);
            return {};
        }
        // The literal goes in before the expression to keep the order of the text. Empty literals
        // are not stored, so "[a][b]" gives two parts.
        if (!literal.isEmpty()) {
            parts.append({literal, {}});
            literal.clear();
        }
        QString err;
        TextPart part;
        // The brackets stay out: for "[ab]" at i = 0 the closing one is at j = 3, and mid(1, 2)
        // takes "ab".
        part.expression = Expression::parse(text.mid(i + 1, j - i - 1), &err, scope);
        if (!err.isEmpty()) {
            if (error) *error = err;
            return {};
        }
        parts.append(part);
        i = j + 1;
    }
    if (!literal.isEmpty()) parts.append({literal, {}});
    // Clears what an earlier call may have left, because callers take a non-empty message as a
    // failure.
    if (error) error->clear();
    return parts;
}

namespace {

// Works on a template owned by the caller, which must outlive it. The readers hand back a default
// or partial value after a failure so that the walk can go on; whoever uses the result has to look
// at error first.
class Loader {
public:
    explicit Loader(ReportTemplate &t) : m_t(t) {}

    QString error;

    // Only the first message is kept, since later ones may merely follow from it.
    void fail(const QString &message) {
        if (error.isEmpty()) error = message;
    }

    // A missing colour is no mistake and gives the fallback. A text that names no colour is
    // reported, and the invalid colour is returned.
    QColor color(const QJsonValue &v, const QColor &fallback) {
        if (!v.isString()) return fallback;
        QColor c = QColor::fromString(v.toString());
        if (!c.isValid()) fail(QStringLiteral("bad colour \"%1\"").arg(v.toString()));
        return c;
    }

    // Changes only the keys that are present and takes the rest from base, which is a copy:
    // {"bold": true} on a 10 pt font gives 10 pt bold. A missing font object leaves base as it is.
    FontShape font(const QJsonValue &v, FontShape base) {
        const QJsonObject o = v.toObject();
        if (o.contains(QStringLiteral("family"))) base.family = o.value(QStringLiteral("family")).toString();
        if (o.contains(QStringLiteral("size"))) base.sizePt = o.value(QStringLiteral("size")).toDouble(base.sizePt);
        base.bold = o.value(QStringLiteral("bold")).toBool(base.bold);
        base.italic = o.value(QStringLiteral("italic")).toBool(base.italic);
        base.underline = o.value(QStringLiteral("underline")).toBool(base.underline);
        return base;
    }

    // A missing rect arrives here as an empty array and is reported too, so each item that is not
    // a line needs one.
    QRectF rect(const QJsonValue &v, const QString &where) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4) {
            fail(QStringLiteral("%1: \"rect\" needs [x, y, width, height] in mm").arg(where));
            return {};
        }
        return QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
    }

    // [from, to] with from < to, or nothing after a failure.
    std::optional<std::pair<double, double>> range(const QJsonValue &v, const QString &where) {
        const QJsonArray a = v.toArray();
        if (a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble() || a.at(0).toDouble() >= a.at(1).toDouble()) {
            fail(QStringLiteral("%1 needs [from, to] in mm, from below to").arg(where));
            return std::nullopt;
        }
        return std::make_pair(a.at(0).toDouble(), a.at(1).toDouble());
    }

    // Filled in a local value first, so the template gets either complete settings or none.
    void continuedColumns(const QJsonValue &v) {
        const QJsonObject o = v.toObject();
        const auto repeat = range(o.value(QStringLiteral("repeat")), QStringLiteral("\"continuedColumns.repeat\""));
        if (!repeat) return;
        ContinuedColumns c;
        c.repeatLeft = repeat->first;
        c.repeatRight = repeat->second;
        if (o.contains(QStringLiteral("rows"))) {
            c.rows = range(o.value(QStringLiteral("rows")), QStringLiteral("\"continuedColumns.rows\""));
            // Leaving "rows" out is allowed and keeps the range empty; giving a bad one drops the
            // whole setting.
            if (!c.rows) return;
        }
        m_t.continuedColumns = c;
    }

    // Takes "all", "none", one side's name or an array of sides. "all" and "none" work only as a
    // plain string; inside an array they are unknown sides. A missing value gives 0, no frame.
    int frame(const QJsonValue &v) {
        if (v.isString()) {
            const QString s = v.toString();
            if (s == u"all") return FrameAll;
            if (s == u"none" || s.isEmpty()) return 0;
            return sides(QJsonArray{s});
        }
        return sides(v.toArray());
    }

    // The sides are bits, so ["left", "top"] gives 1 | 2 = 3, and naming a side twice changes
    // nothing.
    int sides(const QJsonArray &a) {
        int result = 0;
        for (const QJsonValue &s : a) {
            const QString n = s.toString();
            if (n == u"left")
                result |= FrameLeft;
            else if (n == u"right")
                result |= FrameRight;
            else if (n == u"top")
                result |= FrameTop;
            else if (n == u"bottom")
                result |= FrameBottom;
            else
                fail(QStringLiteral("unknown frame side \"%1\"").arg(n));
        }
        return result;
    }

    // Anything but a non-blank string gives a null expression without an error. Where an
    // expression is required, as for a group's key, the caller has to test isNull itself.
    Expression expression(const QJsonValue &v, const ParseScope &scope, const QString &where) {
        if (!v.isString() || v.toString().trimmed().isEmpty()) return {};
        QString err;
        Expression e = Expression::parse(v.toString(), &err, scope);
        if (!err.isEmpty()) fail(where + QStringLiteral(": ") + err);
        return e;
    }

    // Lays the item's own keys over those of its style, so the item wins. Styles do not chain: a
    // "style" key inside a style is not followed.
    QJsonObject withStyle(QJsonObject o) {
        const QString style = o.value(QStringLiteral("style")).toString();
        if (style.isEmpty()) return o;
        if (!m_styles.contains(style)) {
            fail(QStringLiteral("unknown style \"%1\"").arg(style));
            return o;
        }
        QJsonObject merged = m_styles.value(style).toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Fonts are merged key by key. With {"size": 9, "bold": true} in the style and
            // {"size": 12} in the item the result is 12 pt bold; replacing the object whole would
            // lose the bold.
            if (it.key() == u"font" && merged.value(QStringLiteral("font")).isObject()) {
                QJsonObject f = merged.value(QStringLiteral("font")).toObject();
                const QJsonObject own = it.value().toObject();
                for (auto fi = own.begin(); fi != own.end(); ++fi) f.insert(fi.key(), fi.value());
                merged.insert(QStringLiteral("font"), f);
            } else {
                merged.insert(it.key(), it.value());
            }
        }
        return merged;
    }

    // The style is merged first, so every key below may come from it. Lines, frames and pictures
    // return as soon as their own keys are read; what follows them is for texts.
    TemplateItem item(const QJsonObject &raw, const ParseScope &scope, const QString &where) {
        const QJsonObject o = withStyle(raw);
        TemplateItem it;
        it.name = o.value(QStringLiteral("name")).toString();
        // Error messages point to the item by its name, or by its text where it has none.
        const QString here = where + QStringLiteral(" item ") +
                             (it.name.isEmpty() ? o.value(QStringLiteral("text")).toString() : it.name);
        const QString type = o.value(QStringLiteral("type")).toString(QStringLiteral("text"));
        if (type == u"line") {
            it.kind = TemplateItem::Line;
            const QJsonArray from = o.value(QStringLiteral("from")).toArray();
            const QJsonArray to = o.value(QStringLiteral("to")).toArray();
            if (from.size() != 2 || to.size() != 2)
                fail(here + QStringLiteral(": a line needs \"from\" and \"to\" as [x, y]"));
            // The rect holds the two end points, not a box: from [50, 10] to [0, 10] has width -50
            // and height 0. Normalizing it could turn a slanting line the other way. Missing
            // coordinates read as 0.
            it.rect = QRectF(QPointF(from.at(0).toDouble(), from.at(1).toDouble()),
                             QPointF(to.at(0).toDouble(), to.at(1).toDouble()));
            // A line has no frame, so its thickness and colour are kept in the frame fields.
            it.frameWidth = o.value(QStringLiteral("width")).toDouble(0.2);
            it.frameColor = color(o.value(QStringLiteral("color")), Qt::black);
            it.visible = expression(o.value(QStringLiteral("visible")), scope, here);
            return it;
        }
        it.rect = rect(o.value(QStringLiteral("rect")), here);
        it.frameSides = frame(o.value(QStringLiteral("frame")));
        it.frameWidth = o.value(QStringLiteral("frameWidth")).toDouble(0.2);
        it.frameColor = color(o.value(QStringLiteral("frameColor")), Qt::black);
        it.fill = color(o.value(QStringLiteral("fill")), QColor());
        it.visible = expression(o.value(QStringLiteral("visible")), scope, here);
        if (type == u"frame") {
            it.kind = TemplateItem::Frame;
            // A frame item without "frame" gets all four sides, while an explicit "none" stays
            // without any. Below, "width" takes precedence over "frameWidth".
            if (!o.contains(QStringLiteral("frame"))) it.frameSides = FrameAll;
            if (o.contains(QStringLiteral("width"))) it.frameWidth = o.value(QStringLiteral("width")).toDouble();
            return it;
        }
        if (type == u"picture") {
            it.kind = TemplateItem::Picture;
            it.pictureValue = expression(o.value(QStringLiteral("value")), scope, here);
            it.pictureFile = o.value(QStringLiteral("file")).toString();
            it.keepAspect = o.value(QStringLiteral("keepAspect")).toBool(true);
            // Tests the parsed expression, so a blank "value" counts as missing. Both may be
            // given.
            if (it.pictureValue.isNull() && it.pictureFile.isEmpty())
                fail(here + QStringLiteral(": a picture needs \"value\" or \"file\""));
            return it;
        }
        if (type != u"text") {
            fail(here + QStringLiteral(": unknown item type \"%1\"").arg(type));
            return it;
        }
        it.kind = TemplateItem::Text;
        QString err;
        it.parts = parseTextParts(o.value(QStringLiteral("text")).toString(), scope, &err);
        if (!err.isEmpty()) fail(here + QStringLiteral(": ") + err);
        // The font is built in three layers: the template's default, then the style, then the
        // item's own keys.
        it.font = font(o.value(QStringLiteral("font")), m_defaultFont);
        // Looks at the merged object, so a family set by the style counts as named, but one that
        // comes only from the template's default font does not.
        it.namesFace = o.value(QStringLiteral("font")).toObject().contains(QStringLiteral("family"));
        const QString align = o.value(QStringLiteral("align")).toString(QStringLiteral("right"));
        Qt::Alignment h = Qt::AlignRight;
        if (align == u"left")
            h = Qt::AlignLeft;
        else if (align == u"center")
            h = Qt::AlignHCenter;
        else if (align == u"justify")
            h = Qt::AlignJustify;
        else if (align != u"right")
            fail(here + QStringLiteral(": unknown align \"%1\"").arg(align));
        const QString valign = o.value(QStringLiteral("valign")).toString(QStringLiteral("center"));
        Qt::Alignment v = Qt::AlignVCenter;
        if (valign == u"top")
            v = Qt::AlignTop;
        else if (valign == u"bottom")
            v = Qt::AlignBottom;
        it.align = h | v;
        const QString dir = o.value(QStringLiteral("direction")).toString(QStringLiteral("auto"));
        it.direction = dir == u"rtl"   ? TextDirection::RightToLeft
                       : dir == u"ltr" ? TextDirection::LeftToRight
                                       : TextDirection::Auto;
        it.wrap = o.value(QStringLiteral("wrap")).toBool(false);
        it.stretch = o.value(QStringLiteral("stretch")).toBool(false);
        // Growing needs wrapped lines, so stretch changes the default of wrap to true. An explicit
        // "wrap": false still holds.
        if (it.stretch) it.wrap = o.value(QStringLiteral("wrap")).toBool(true);
        it.toBottom = o.value(QStringLiteral("toBottom")).toBool(false);
        it.format.pattern = o.value(QStringLiteral("format")).toString();
        const QString dec = o.value(QStringLiteral("decimalSeparator")).toString(QStringLiteral("/"));
        // Only the first character is used. An empty text falls back to "/", as it has no first
        // character to take.
        it.format.decimalSeparator = dec.isEmpty() ? QChar(u'/') : dec.at(0);
        it.format.hideZeros = o.value(QStringLiteral("hideZeros")).toBool(false);
        it.rotation = o.value(QStringLiteral("rotation")).toDouble(0.0);
        it.color = color(o.value(QStringLiteral("color")), Qt::black);
        return it;
    }

    // A missing or null band gives nullopt, which differs from a band without items: that one
    // still has its height.
    std::optional<TemplateBand> band(const QJsonValue &v, BandKind kind, const ParseScope &scope,
                                     const QString &where) {
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        const QJsonObject o = v.toObject();
        TemplateBand b;
        b.kind = kind;
        // The default of -1 marks a missing height, so 0 remains a valid one.
        b.height = o.value(QStringLiteral("height")).toDouble(-1);
        if (b.height < 0) fail(where + QStringLiteral(": \"height\" missing"));
        b.visible = expression(o.value(QStringLiteral("visible")), scope, where);
        for (const QJsonValue &i : o.value(QStringLiteral("items")).toArray())
            b.items.append(item(i.toObject(), scope, where));
        return b;
    }

    void page(const QJsonObject &o) {
        PageShape &p = m_t.page;
        p.sizeName = o.value(QStringLiteral("size")).toString(QStringLiteral("A4"));
        QSizeF size;
        if (p.sizeName.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0) {
            size = QSizeF(o.value(QStringLiteral("width")).toDouble(), o.value(QStringLiteral("height")).toDouble());
            if (size.width() <= 0 || size.height() <= 0)
                fail(QStringLiteral("a custom page needs \"width\" and \"height\" in mm"));
        } else {
            // These names must match in case, unlike "custom" above. LastPageSize serves as the
            // mark for no match, as none of the four names leads to it.
            const QPageSize::PageSizeId id = p.sizeName == u"A3"       ? QPageSize::A3
                                             : p.sizeName == u"A5"     ? QPageSize::A5
                                             : p.sizeName == u"A4"     ? QPageSize::A4
                                             : p.sizeName == u"Letter" ? QPageSize::Letter
                                                                       : QPageSize::LastPageSize;
            if (id == QPageSize::LastPageSize)
                fail(QStringLiteral("unknown page size \"%1\"").arg(p.sizeName));
            else
                size = QPageSize::size(id, QPageSize::Millimeter);
        }
        p.landscape = o.value(QStringLiteral("orientation")).toString() == u"landscape";
        // Sorting the sides instead of swapping them leaves a custom page that is already wide as
        // it is: both 100 x 200 and 200 x 100 become 200 x 100. Without landscape the sides stay
        // as given.
        if (p.landscape) size = QSizeF(qMax(size.width(), size.height()), qMin(size.width(), size.height()));
        p.sizeMm = size;
        // One number sets all four margins, an array sets them in the order left, top, right,
        // bottom. Without the key the 10 mm of PageShape stay.
        const QJsonValue m = o.value(QStringLiteral("margins"));
        if (m.isArray()) {
            const QJsonArray a = m.toArray();
            if (a.size() == 4)
                p.marginsMm = QMarginsF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble());
            else
                fail(QStringLiteral("\"margins\" needs [left, top, right, bottom]"));
        } else if (m.isDouble()) {
            const double d = m.toDouble();
            p.marginsMm = QMarginsF(d, d, d, d);
        }
    }

    // The order of the steps counts: the name stands in for a missing title, items need the
    // default font and the styles, and the form test at the end needs the page size.
    void load(const QJsonObject &root) {
        m_t.name = root.value(QStringLiteral("name")).toString();
        m_t.title = root.value(QStringLiteral("title")).toString(m_t.name);
        page(root.value(QStringLiteral("page")).toObject());
        m_defaultFont = font(root.value(QStringLiteral("font")), FontShape());
        m_styles = root.value(QStringLiteral("styles")).toObject();
        if (root.contains(QStringLiteral("preview"))) {
            const QJsonObject pv = root.value(QStringLiteral("preview")).toObject();
            if (pv.contains(QStringLiteral("buttons"))) {
                // A given list replaces the default buttons instead of adding to them, so an empty
                // array offers none.
                m_t.preview.buttons.clear();
                for (const QJsonValue &b : pv.value(QStringLiteral("buttons")).toArray())
                    m_t.preview.buttons.insert(b.toString());
            }
            // Zero and negative numbers become one copy.
            m_t.preview.copies = qMax(1, pv.value(QStringLiteral("copies")).toInt(1));
            const QJsonObject sheet = pv.value(QStringLiteral("spreadsheet")).toObject();
            m_t.preview.spreadsheetFileName = sheet.value(QStringLiteral("fileName")).toString();
            m_t.preview.openSpreadsheet = sheet.value(QStringLiteral("open")).toBool(false);
        }
        m_t.masterDataset = root.value(QStringLiteral("dataset")).toString();
        m_t.titleBeforeHeader = root.value(QStringLiteral("titleBeforeHeader")).toBool(true);
        if (root.contains(QStringLiteral("continuedColumns")))
            continuedColumns(root.value(QStringLiteral("continuedColumns")));

        ParseScope scope;
        scope.aggregates = &m_t.aggregates;
        const QJsonArray groups = root.value(QStringLiteral("groups")).toArray();
        // Gathered before any expression is parsed, because the bands are read before the groups
        // themselves. An unnamed group adds an empty name, so that a name's position stays equal
        // to its group's level.
        for (const QJsonValue &g : groups) scope.groupNames << g.toObject().value(QStringLiteral("name")).toString();
        // Gets no list of aggregates: the condition decides which rows are summed, so it cannot
        // rest on a sum itself.
        m_t.rowCondition =
            expression(root.value(QStringLiteral("condition")),
                       ParseScope{nullptr, AggregateScope::Report, -1, scope.groupNames}, QStringLiteral("condition"));

        const QJsonObject bands = root.value(QStringLiteral("bands")).toObject();
        // The last group is the innermost: 1 with two groups, and -1 without groups, the level the
        // bands outside groups use too.
        const int innermost = int(groups.size()) - 1;
        // Each band gets its own copy of the scope with its default range and level, but the
        // copied pointer leads to the one list of the template, so aggregate ids run on across the
        // bands.
        auto bandScope = [&](AggregateScope def, int level) {
            ParseScope s = scope;
            s.defaultScope = def;
            s.groupLevel = level;
            return s;
        };
        // Without this check a misspelt band would silently not print. Group headers and footers
        // are not in the list because they belong under "groups".
        static const QStringList known = {QStringLiteral("reportTitle"),  QStringLiteral("pageHeader"),
                                          QStringLiteral("columnHeader"), QStringLiteral("master"),
                                          QStringLiteral("summary"),      QStringLiteral("pageFooter"),
                                          QStringLiteral("overlay")};
        for (auto it = bands.begin(); it != bands.end(); ++it)
            if (!known.contains(it.key())) fail(QStringLiteral("unknown band \"%1\"").arg(it.key()));
        m_t.reportTitle = band(bands.value(QStringLiteral("reportTitle")), BandKind::ReportTitle,
                               bandScope(AggregateScope::Report, -1), QStringLiteral("reportTitle"));
        m_t.pageHeader = band(bands.value(QStringLiteral("pageHeader")), BandKind::PageHeader,
                              bandScope(AggregateScope::Page, -1), QStringLiteral("pageHeader"));
        m_t.columnHeader = band(bands.value(QStringLiteral("columnHeader")), BandKind::ColumnHeader,
                                bandScope(AggregateScope::Page, -1), QStringLiteral("columnHeader"));
        // Must stay right before the master band is read: the list growing from here on, say from
        // 2 to 3, shows that the band itself uses an aggregate. Reading another band in between
        // would falsify masterShowsTotals.
        const qsizetype before = m_t.aggregates.size();
        m_t.master = band(bands.value(QStringLiteral("master")), BandKind::Master,
                          bandScope(AggregateScope::Running, innermost), QStringLiteral("master"));
        m_t.masterShowsTotals = m_t.aggregates.size() > before;
        m_t.summary = band(bands.value(QStringLiteral("summary")), BandKind::Summary,
                           bandScope(AggregateScope::Report, -1), QStringLiteral("summary"));
        m_t.pageFooter = band(bands.value(QStringLiteral("pageFooter")), BandKind::PageFooter,
                              bandScope(AggregateScope::Page, -1), QStringLiteral("pageFooter"));
        m_t.overlay = band(bands.value(QStringLiteral("overlay")), BandKind::Overlay,
                           bandScope(AggregateScope::Page, -1), QStringLiteral("overlay"));
        // The index is the group's level, 0 for the outermost, and matches its place in
        // groupNames.
        for (int level = 0; level < groups.size(); ++level) {
            const QJsonObject g = groups.at(level).toObject();
            TemplateGroup group;
            group.name = g.value(QStringLiteral("name")).toString();
            const QString where = QStringLiteral("group ") + group.name;
            // Like the row condition, the key is parsed without the list of aggregates, since
            // totals of a group depend on where the key starts it.
            group.key = expression(g.value(QStringLiteral("key")),
                                   ParseScope{nullptr, AggregateScope::Report, -1, scope.groupNames}, where);
            if (group.key.isNull()) fail(where + QStringLiteral(": \"key\" missing"));
            group.newPage = g.value(QStringLiteral("newPage")).toBool(false);
            group.repeatHeader = g.value(QStringLiteral("repeatHeader")).toBool(false);
            group.header = band(g.value(QStringLiteral("header")), BandKind::GroupHeader,
                                bandScope(AggregateScope::Group, level), where + QStringLiteral(" header"));
            group.footer = band(g.value(QStringLiteral("footer")), BandKind::GroupFooter,
                                bandScope(AggregateScope::Group, level), where + QStringLiteral(" footer"));
            m_t.groups.append(group);
        }
        // Half of this height is the limit for a form: A4 upright with 10 mm margins prints 277
        // mm, so a band of 138.5 mm or more makes one.
        const double printableHeight = m_t.page.printableMm().height();
        const auto isFormBand = [&](const std::optional<TemplateBand> &b) {
            return b && b->height >= printableHeight / 2;
        };
        // The bands that carry the content; an overlay as tall as the page only draws over every page.
        m_t.preview.form = isFormBand(m_t.reportTitle) || isFormBand(m_t.columnHeader) || isFormBand(m_t.master) ||
                           isFormBand(m_t.summary);
        for (const TemplateGroup &g : std::as_const(m_t.groups))
            m_t.preview.form = m_t.preview.form || isFormBand(g.header) || isFormBand(g.footer);
        // Rows come from the dataset, so groups and a master band have no meaning without one. A
        // report with neither may leave it out.
        if (!m_t.groups.isEmpty() && m_t.masterDataset.isEmpty()) fail(QStringLiteral("groups need \"dataset\""));
        if (m_t.master && m_t.masterDataset.isEmpty()) fail(QStringLiteral("the master band needs \"dataset\""));
    }

private:
    ReportTemplate &m_t;
    // This and m_styles are set once in load, before the first item is read.
    FontShape m_defaultFont;
    QJsonObject m_styles;
};

} // namespace

// After a failure the template comes back partly filled, or empty when the JSON is no object, so
// callers must ask isValid or look at the error. On success the error is set to an empty text.
ReportTemplate ReportTemplate::fromJson(const QByteArray &json, QString *error) {
    ReportTemplate t;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        if (error) *error = QStringLiteral("template is not a JSON object: ") + parseError.errorString();
        return t;
    }
    Loader loader(t);
    loader.load(doc.object());
    // Set only after the whole walk, when no further message can come.
    t.m_valid = loader.error.isEmpty();
    if (error) *error = loader.error;
    return t;
}

ReportTemplate ReportTemplate::load(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read template %1: %2").arg(path, file.errorString());
        return {};
    }
    ReportTemplate t = fromJson(file.readAll(), error);
    // fromJson writes the error on every path, so a text found here is from this read and not left
    // over from an earlier one. The path is put in front because fromJson does not know it.
    if (error && !error->isEmpty()) *error = path + QStringLiteral(": ") + *error;
    return t;
}

} // namespace vartash::report
