#include "ui/cut_figures.h"

#include "common/bidi_text.h"
#include "db/schema.h"
#include "ui/number_cell.h"
#include "ui/line_start.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vartash::ui {

namespace {

bool isSeparator(QChar c) {
    return c == u',' || c == QChar(0x066C) || c == u'.' || c == QChar(0x066B) || c == u'/';
}

// The tool tip of a cut figure: the figure, and under it what the cell or box says of itself.
QString tipText(const QString &figure, const QString &own) {
    return own.isEmpty() ? leftToRight(figure) : leftToRight(figure) + u'\n' + own;
}

// As a line edit describes itself to the style when it paints.
QStyleOptionFrame boxOption(const QLineEdit *box) {
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (box->isReadOnly()) option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// Where a line edit draws its text: inside its frame, its text margins and the two pixels it keeps on either side.
QRect textArea(const QLineEdit *box, const QStyleOptionFrame &option) {
    constexpr int kBoxMargin = 2;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).adjusted(kBoxMargin, 0, -kBoxMargin, 0);
}

// What a box shows inside its frame, all that a cut at its sides changes: the frame is drawn alike however the box is
// cut, and a scroll moves it as it was.
QRect insideFrame(const QLineEdit *box) {
    const QStyleOptionFrame option = boxOption(box);
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
}

// The width a line edit needs beyond its text's own to show it whole: the text cursor and the pixel before it.
int cursorRoom(const QLineEdit *box) {
    return 1 + box->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, box);
}

// The part of `widget` its ancestors leave in view, in its own coordinates: what a scroll area's viewport, or any
// other parent narrower than its child, does not clip away.
QRect shownPart(const QWidget *widget) {
    QRect shown = widget->rect();
    QPoint offset; // the widget's origin in the coordinates of the ancestor reached
    for (const QWidget *child = widget; !child->isWindow() && child->parentWidget() && !shown.isEmpty();
         child = child->parentWidget()) {
        offset += child->pos();
        shown &= child->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

// The figure as it fits `room` pixels, its texts measured by `advance`.
template <typename Advance> QString fitFigure(const QString &figure, int room, const Advance &advance) {
    if (advance(figure) <= room) return figure;
    const QString text = figure.trimmed();
    const QString mark(kCutMark);
    // The longest leading part that fits before the mark, found by halving: a part is never narrower than a shorter
    // one, and a figure is measured a few times rather than once for each of its letters.
    qsizetype keep = 0;
    qsizetype tooLong = text.size();
    while (tooLong - keep > 1) {
        const qsizetype middle = keep + (tooLong - keep) / 2;
        if (advance(text.left(middle) + mark) <= room)
            keep = middle;
        else
            tooLong = middle;
    }
    // Whole groups of digits where a separator fits: the part reads as the figure's leading digits, never as a
    // figure of its own.
    for (qsizetype at = keep; at > 1; --at) {
        if (isSeparator(text.at(at - 1)) && text.at(at - 2).isDigit()) {
            keep = at;
            break;
        }
    }
    return leftToRight(text.left(keep) + mark);
}

// A box's figure measured and fitted once for its font and room: a scroll paints the boxes at the view's edges again
// at every step, and shaping a figure's text costs more than drawing it.
class BoxMeasures {
public:
    int width(const QLineEdit *box, const QString &text) {
        return cached(m_widths, box, text, 0, [&] { return box->fontMetrics().horizontalAdvance(text); });
    }
    QString fitted(const QLineEdit *box, const QString &figure, int room) {
        // Each leading part is measured once: a part fits one room as another, as the view's edge moves.
        return cached(m_fitted, box, figure, room,
                      [&] { return fitFigure(figure, room, [&](const QString &part) { return width(box, part); }); });
    }

private:
    struct Key {
        QFont font;
        int dpi = 0; // the screen's resolution
        QString text;
        int room = 0;
        bool operator==(const Key &other) const {
            return room == other.room && dpi == other.dpi && text == other.text && font == other.font;
        }
        friend size_t qHash(const Key &key, size_t seed = 0) {
            return qHashMulti(seed, key.font, key.dpi, key.text, key.room);
        }
    };
    template <typename T, typename Measure>
    T cached(QHash<Key, T> &cache, const QLineEdit *box, const QString &text, int room, const Measure &measure) {
        const Key key{box->font(), box->logicalDpiX(), text, room};
        if (const auto found = cache.constFind(key); found != cache.cend()) return *found;
        if (cache.size() >= kKept) cache.clear();
        return *cache.insert(key, measure());
    }
    static constexpr qsizetype kKept = 4096;
    QHash<Key, int> m_widths;
    QHash<Key, QString> m_fitted;
};

BoxMeasures &boxMeasures() {
    static BoxMeasures measures;
    return measures;
}

// A figure a box cannot show as Qt would draw it: fitted into `area`, the box's text area or the part of it in view.
struct BoxCut {
    QString figure;
    QRect area;
};

// What the box shows of its figure when `shown` of it is in view: nothing to draw otherwise than Qt does when the
// figure fits the box and stands wholly inside the part in view. Only the sides count: a box cut at its top or
// bottom still shows every digit's column.
std::optional<BoxCut> boxCut(const QLineEdit *box, const QRect &shown) {
    if (box->echoMode() != QLineEdit::Normal) return std::nullopt;
    const QString text = box->text();
    if (!readsAsFigure(text)) return std::nullopt;
    const QRect area = textArea(box, boxOption(box));
    // As the box itself decides whether it shows its text whole.
    const int width = boxMeasures().width(box, text) + cursorRoom(box);
    const bool fits = width <= area.width();
    if (shown.left() <= 0 && shown.right() >= box->width() - 1) {
        if (fits) return std::nullopt;
        return BoxCut{text, area};
    }
    QRect part = area;
    part.setLeft(std::max(part.left(), shown.left()));
    part.setRight(std::min(part.right(), shown.right()));
    // With only the frame in view the part is empty, and no text is drawn.
    if (fits && part.width() > 0) {
        const QRect at =
            QStyle::alignedRect(box->layoutDirection(), box->alignment(), QSize(width, area.height()), area);
        if (at.left() >= part.left() && at.right() <= part.right()) return std::nullopt;
    }
    return BoxCut{text, part};
}

// The frame and background of each box drawn cut, as the style draws them, kept while the box looks the same: a
// scroll paints the boxes at the view's edges again at every step. The picture is set down only where it stands
// alone, the same over any background (inside the frame, where the style fills the box), so that it gives there the
// very pixels the style would draw; a paint reaching elsewhere has the style draw the frame.
class BoxFrames {
public:
    void draw(QPainter &painter, const QLineEdit *box, const QStyleOptionFrame &option, const QRegion &painted) {
        const QTransform &device = painter.deviceTransform();
        const bool pixelForPixel = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
                                   device.dy() == std::floor(device.dy());
        if (pixelForPixel) {
            auto found = m_frames.find(box);
            if (found == m_frames.end() || !found->drawnFor(box, option)) {
                if (m_frames.size() >= kKept) m_frames.clear();
                found = m_frames.insert(box, picture(box, option));
            }
            if ((painted - found->alone).isEmpty()) {
                painter.drawImage(QPoint(0, 0), found->image);
                return;
            }
        }
        box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, box);
    }
    // A box whose style, palette or size changes is drawn afresh.
    void forget(const QObject *box) {
        if (!m_frames.isEmpty()) m_frames.remove(box);
    }

private:
    struct Picture {
        QPointer<const QLineEdit> box;
        const QStyle *style = nullptr;
        QString sheet;
        QSize size;
        QRect rect;
        QStyle::State state;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int lineWidth = 0;
        qint64 palette = 0;
        QImage image;
        QRegion alone; // where the picture is the same over any background
        bool drawnFor(const QLineEdit *other, const QStyleOptionFrame &option) const {
            return box == other && style == other->style() && size == other->size() && rect == option.rect &&
                   state == option.state && direction == option.direction && lineWidth == option.lineWidth &&
                   palette == option.palette.cacheKey() && sheet == other->styleSheet();
        }
    };

    static Picture picture(const QLineEdit *box, const QStyleOptionFrame &option) {
        Picture made{box,
                     box->style(),
                     box->styleSheet(),
                     box->size(),
                     option.rect,
                     option.state,
                     option.direction,
                     option.lineWidth,
                     option.palette.cacheKey(),
                     {},
                     {}};
        // Drawn over black and over white: a pixel the same over both is the same over any background, the style's
        // drawing blending each pixel with what lies under it by a weight of its own.
        const auto drawnOver = [&](Qt::GlobalColor under) {
            QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(under);
            QPainter painter(&image);
            // As a painter on the box starts.
            painter.setPen(QPen(box->palette().brush(box->foregroundRole()), 1));
            painter.setBrush(box->palette().brush(box->backgroundRole()));
            painter.setFont(box->font());
            box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, box);
            return image;
        };
        const QImage overBlack = drawnOver(Qt::black);
        const QImage overWhite = drawnOver(Qt::white);
        for (int y = 0; y < overBlack.height(); ++y) {
            const auto *black = reinterpret_cast<const QRgb *>(overBlack.constScanLine(y));
            const auto *white = reinterpret_cast<const QRgb *>(overWhite.constScanLine(y));
            for (int x = 0; x < overBlack.width();) {
                if (black[x] != white[x]) {
                    ++x;
                    continue;
                }
                const int from = x;
                while (x < overBlack.width() && black[x] == white[x]) ++x;
                made.alone += QRect(from, y, x - from, 1);
            }
        }
        made.image = overBlack.convertToFormat(QImage::Format_RGB32);
        return made;
    }

    static constexpr qsizetype kKept = 512;
    QHash<const QObject *, Picture> m_frames;
};

BoxFrames &boxFrames() {
    static BoxFrames frames;
    return frames;
}

// A line of a figure laid out once for its font, and drawn as QPainter::drawText draws a single line aligned in a
// rectangle: a scroll draws the figures cut at the view's edges again at every step, and drawText shapes its text
// anew each time. A text drawText would lay out otherwise (spaces, tabs, breaks, mnemonics, several length variants,
// a font with lines of its own) or a painter that scales or turns is left to drawText.
class LaidOutFigures {
public:
    void draw(QPainter &painter, const QRect &area, Qt::Alignment side, const QString &text) {
        const QFont &font = painter.font();
        const bool plain =
            !text.isEmpty() && painter.transform().isIdentity() && !font.underline() && !font.overline() &&
            !font.strikeOut() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
                return c.isSpace() || c == u'&' || c == QChar(0x9c) || c.category() == QChar::Other_Control;
            });
        if (!plain) {
            painter.drawText(area, int(side | Qt::AlignVCenter), text);
            return;
        }
        const Key key{font, painter.device()->logicalDpiY(), text};
        auto found = m_laidOut.constFind(key);
        if (found == m_laidOut.cend()) {
            if (m_laidOut.size() >= kKept) m_laidOut.clear();
            found = m_laidOut.insert(key, laidOut(font, text));
        }
        const QTextLine line = (*found)->lineAt(0);
        // Centred on the line's ascent and descent, as drawText centres a line.
        const qreal top = (area.height() - (line.ascent() + line.descent())) / 2;
        qreal left = 0;
        if (side & Qt::AlignRight)
            left = area.width() - line.horizontalAdvance();
        else if (side & Qt::AlignHCenter)
            left = (area.width() - line.horizontalAdvance()) / 2;
        line.draw(&painter, QPointF(area.x() + left, area.y() + top));
    }

private:
    struct Key {
        QFont font;
        int dpi = 0;
        QString text;
        bool operator==(const Key &other) const { return dpi == other.dpi && text == other.text && font == other.font; }
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.font, key.dpi, key.text); }
    };

    // As drawText lays a line out left to right: one line, wide beyond any text, at the top.
    static std::shared_ptr<QTextLayout> laidOut(const QFont &font, const QString &text) {
        auto layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0., 0.));
        layout->endLayout();
        return layout;
    }

    static constexpr qsizetype kKept = 4096;
    QHash<Key, std::shared_ptr<QTextLayout>> m_laidOut;
};

LaidOutFigures &laidOutFigures() {
    static LaidOutFigures figures;
    return figures;
}

void paintCutFigure(QLineEdit *box, const BoxCut &cut, const QRegion &painted) {
    QPainter painter(box);
    boxFrames().draw(painter, box, boxOption(box), painted);
    // A sliver of a box at a scroll area's edge, too narrow even for the mark, shows no text.
    const QFontMetrics metrics = box->fontMetrics();
    if (cut.area.width() < metrics.horizontalAdvance(kCutMark)) return;
    painter.setClipRect(cut.area);
    painter.setFont(box->font());
    painter.setPen(box->palette().color(QPalette::Text));
    painter.setLayoutDirection(Qt::LeftToRight);
    const Qt::Alignment side =
        QStyle::visualAlignment(box->layoutDirection(), box->alignment()) & Qt::AlignHorizontal_Mask;
    laidOutFigures().draw(painter, cut.area, side, boxMeasures().fitted(box, cut.figure, cut.area.width()));
}

bool crossesSide(const QWidget *widget, const QRect &shown) {
    return !shown.isEmpty() && (shown.left() > 0 || shown.right() < widget->width() - 1);
}

// Follows the boxes an ancestor's side cuts through, so that the screen shows after each move of a scroll area's
// contents what a fresh paint shows. Qt moves what the viewport showed and paints only the strip it uncovers, while a
// box cut by a side is drawn for that side: moved, its drawing would show a cut mark in mid-view, or a figure without
// its leading digits. After a move, a box is painted again where the sides cut it elsewhere than where it was drawn,
// or no more: those drawn cut, kept with the sides they were drawn for, and those the viewport's sides cut now, found
// by their places in the contents rather than by a walk over every box.
class EdgeBoxes {
public:
    // A box painted while `shown` of it was in view, its figure drawn cut for it or as Qt draws it.
    void painted(QLineEdit *box, const QRect &shown, bool drawnCut) {
        if (crossesSide(box, shown))
            m_drawn.insert(box, Drawn{box, shown.left(), shown.right(), drawnCut});
        else if (!m_drawn.isEmpty())
            m_drawn.remove(box);
    }
    // A widget was placed, sized, added or taken away: the places known of boxes are looked for again.
    void placesChanged() { ++m_generation; }

    void contentsMoved(QWidget *contents) {
        const QWidget *viewport = contents->parentWidget();
        // The viewport's part in view, in the contents' coordinates.
        const QRect inView = shownPart(viewport).translated(-contents->pos());
        QList<QLineEdit *> candidates;
        for (auto drawn = m_drawn.begin(); drawn != m_drawn.end();) {
            if (!drawn->box) {
                drawn = m_drawn.erase(drawn);
                continue;
            }
            if (contents->isAncestorOf(drawn->box)) candidates << drawn->box;
            ++drawn;
        }
        if (!inView.isEmpty()) {
            const Places &places = placesIn(contents);
            for (const int edge : {inView.left(), inView.right()}) {
                // The boxes standing over the edge: their left sides within the widest box's width before it.
                auto at = std::lower_bound(places.boxes.cbegin(), places.boxes.cend(), edge - places.widest,
                                           [](const Place &place, int x) { return place.rect.left() < x; });
                for (; at != places.boxes.cend() && at->rect.left() <= edge; ++at)
                    if (at->box && at->rect.right() >= edge && !candidates.contains(at->box)) candidates << at->box;
            }
        }
        for (QLineEdit *box : std::as_const(candidates)) {
            if (!box->isVisible()) continue;
            const QRect shown = shownPart(box);
            const auto drawn = m_drawn.constFind(box);
            if (shown.isEmpty()) {
                // Out of view: the strip a scroll uncovers paints it.
                if (drawn != m_drawn.cend()) m_drawn.remove(box);
                continue;
            }
            if (!crossesSide(box, shown)) {
                // Wholly in view after a side cut it: painted whole.
                if (drawn != m_drawn.cend()) box->update();
                continue;
            }
            // Cut by a side: painted again inside its frame where its figure is drawn cut, now or as it was drawn;
            // as Qt draws it, no side changes it.
            const bool drawnCut = drawn != m_drawn.cend() && drawn->cut;
            if (drawnCut && drawn->left == shown.left() && drawn->right == shown.right()) continue;
            if (drawnCut || boxCut(box, shown)) box->update(insideFrame(box));
        }
    }

private:
    struct Drawn {
        QPointer<QLineEdit> box;
        int left = 0; // the sides of the part in view it was drawn for, in its own coordinates
        int right = 0;
        bool cut = false; // drawn cut for those sides, or as Qt draws it
    };
    struct Place {
        QRect rect; // in the contents' coordinates
        QPointer<QLineEdit> box;
    };
    struct Places {
        quint64 generation = 0;
        QList<Place> boxes; // by their left sides
        int widest = 0;
    };

    const Places &placesIn(QWidget *contents) {
        Places &places = m_places[contents];
        if (places.generation == m_generation) return places;
        places.generation = m_generation;
        places.boxes.clear();
        places.widest = 0;
        for (QLineEdit *box : contents->findChildren<QLineEdit *>()) {
            const QRect rect(box->mapTo(contents, QPoint(0, 0)), box->size());
            places.boxes.append(Place{rect, box});
            places.widest = std::max(places.widest, rect.width());
        }
        std::sort(places.boxes.begin(), places.boxes.end(),
                  [](const Place &a, const Place &b) { return a.rect.left() < b.rect.left(); });
        return places;
    }

    QHash<const QLineEdit *, Drawn> m_drawn;
    QHash<const QWidget *, Places> m_places;
    quint64 m_generation = 1;
};

EdgeBoxes &edgeBoxes() {
    static EdgeBoxes boxes;
    return boxes;
}

// The widget a scroll area shows and moves as it scrolls.
bool isScrolledContents(const QWidget *widget) {
    const QWidget *viewport = widget->parentWidget();
    const auto *area = viewport ? qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget()) : nullptr;
    return area && area->viewport() == viewport;
}

// Set on a box from the user's first key or click in it until it loses the focus.
constexpr char kEditingProperty[] = "vartashEditingFigure";

// A key a line edit takes as typing into it or as moving its cursor; Enter, Tab, Esc, Up, Down, function keys and
// copying leave a box as it was and so do not start an edit.
bool startsEditing(const QKeyEvent *key) {
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
        key->matches(QKeySequence::Redo))
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The line edit a key or click goes to: the box itself, or the one an editable combo box types into.
QLineEdit *editedBox(QObject *watched) {
    if (auto *box = qobject_cast<QLineEdit *>(watched)) return box;
    if (auto *combo = qobject_cast<QComboBox *>(watched)) return combo->lineEdit();
    return nullptr;
}

bool isEditing(const QLineEdit *box) {
    return box->property(kEditingProperty).toBool() && !box->isReadOnly() && isTypedInto(box);
}

void setEditing(QLineEdit *box, bool editing) {
    if (box->property(kEditingProperty).toBool() == editing) return;
    box->setProperty(kEditingProperty, editing);
    box->update();
}

class CutFigureGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        // Whether the user edits a box is followed whatever it shows: a figure typed on may outgrow the box.
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            QLineEdit *box = editedBox(watched);
            if (box && !box->isReadOnly() && isTypedInto(box) &&
                (type != QEvent::KeyPress || startsEditing(static_cast<QKeyEvent *>(event))))
                setEditing(box, true);
            return false;
        }
        if (type == QEvent::FocusOut) {
            // Its own context menu leaves the box as the user had it.
            QLineEdit *box = editedBox(watched);
            if (box && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) setEditing(box, false);
            return false;
        }
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ParentChange) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget) return false;
            if (type == QEvent::Move && isScrolledContents(widget))
                edgeBoxes().contentsMoved(widget);
            else
                edgeBoxes().placesChanged();
            if (type == QEvent::Resize) boxFrames().forget(watched);
            return false;
        }
        if (type == QEvent::ChildAdded || type == QEvent::ChildRemoved) {
            if (static_cast<QChildEvent *>(event)->child()->isWidgetType()) edgeBoxes().placesChanged();
            return false;
        }
        if (type == QEvent::StyleChange || type == QEvent::PaletteChange) {
            boxFrames().forget(watched);
            return false;
        }
        if (type != QEvent::Paint && type != QEvent::ToolTip && type != QEvent::FocusIn) return false;
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box) return false;
        if (type == QEvent::Paint) {
            // The box the user edits shows the text where the cursor is, as any box does; a box that only holds the
            // focus, or a read-only one, still shows the figure's leading digits and the mark.
            if (isEditing(box)) return false;
            // Painted whole, the box is wholly in view: what its ancestors clip is only looked for otherwise.
            const QRect painted = static_cast<QPaintEvent *>(event)->rect();
            const QRect shown = painted == box->rect() ? painted : shownPart(box);
            const std::optional<BoxCut> cut = boxCut(box, shown);
            edgeBoxes().painted(box, shown, cut.has_value());
            if (!cut) return false;
            paintCutFigure(box, *cut, static_cast<QPaintEvent *>(event)->region());
            return true;
        }
        const std::optional<QString> figure = cutFigureInBox(box);
        if (!figure) return false;
        if (type == QEvent::ToolTip) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), tipText(*figure, box->toolTip()), box,
                               box->rect());
            return true;
        }
        // Once the focus has settled: a tool tip is taken away by any focus event that follows it.
        QMetaObject::invokeMethod(
            box,
            [box] {
                if (!box->hasFocus()) return;
                if (const std::optional<QString> whole = cutFigureInBox(box)) showWholeFigure(box, box->rect(), *whole);
            },
            Qt::QueuedConnection);
        return false;
    }
};

class FigureWidth : public QObject {
public:
    explicit FigureWidth(QLineEdit *box) : QObject(box), m_box(box), m_least(box->minimumWidth()) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &FigureWidth::fit);
        fit();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish) fit();
        return false;
    }

private:
    void fit() {
        int wanted = m_least;
        if (const QString text = m_box->text(); !text.isEmpty()) {
            const int frame = m_box->width() - textArea(m_box, boxOption(m_box)).width();
            wanted = std::max(wanted, m_box->fontMetrics().horizontalAdvance(text) + cursorRoom(m_box) + frame);
        }
        if (m_box->minimumWidth() != wanted) m_box->setMinimumWidth(wanted);
    }

    QLineEdit *m_box;
    int m_least;
};

// A cell a figure is typed into: one of a column of whole numbers or one that shows a figure.
bool isFigureCell(const QModelIndex &index) {
    if (const db::Column *column = cellColumn(index)) {
        switch (column->type) {
        case db::ColumnType::Identity:
        case db::ColumnType::Integer:
        case db::ColumnType::Decimal:
        case db::ColumnType::BigInt:
        case db::ColumnType::Float:
            return true;
        default:
            break;
        }
    }
    return readsAsFigure(index.data(Qt::EditRole).toString()) || readsAsFigure(index.data(Qt::DisplayRole).toString());
}

// Follows the moves of a view that figure delegates draw in, so that the screen shows after each what a fresh paint
// shows. Qt scrolls a view by moving what its viewport showed and paints only the strip the move uncovers, while a
// cell the view's edge cuts through is drawn for that edge: moved, its drawing would show a cut mark in mid-view, or
// a figure without its leading digits and sign. Once the view has scrolled sideways, the columns drawn cut by an edge
// since the last such scroll, and those an edge cuts through now, are painted again; a move by rows leaves every
// edge where it was and repaints nothing more.
class MoveFollower : public QObject {
public:
    static MoveFollower *of(QAbstractItemView *view) {
        if (QObject *known = view->property(kFollowerProperty).value<QObject *>())
            return static_cast<MoveFollower *>(known);
        auto *follower = new MoveFollower(view);
        view->setProperty(kFollowerProperty, QVariant::fromValue<QObject *>(follower));
        return follower;
    }

    void drawnAtEdge(int column) { m_columns.insert(column); }

    // The view's current cell is followed through whatever selection model the view has now.
    void followCurrent() {
        QItemSelectionModel *selection = m_view->selectionModel();
        if (selection == m_selection) return;
        if (m_selection) disconnect(m_selection, nullptr, this, nullptr);
        m_selection = selection;
        if (selection) connect(selection, &QItemSelectionModel::currentChanged, this, &MoveFollower::currentMoved);
    }

private:
    static constexpr char kFollowerProperty[] = "vartashMoveFollower";

    explicit MoveFollower(QAbstractItemView *view) : QObject(view), m_view(view) {
        // Connected after the view's own handling of its scroll bar: the view has moved when this runs.
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &MoveFollower::scrolled);
    }

    void scrolled() {
        QWidget *viewport = m_view->viewport();
        auto *table = qobject_cast<QTableView *>(m_view);
        if (!table) {
            // A view without columns is painted again whole.
            m_columns.clear();
            viewport->update();
            return;
        }
        const int width = viewport->width();
        const auto repaint = [&](int column) {
            if (column < 0 || table->isColumnHidden(column)) return;
            viewport->update(
                QRect(table->columnViewportPosition(column), 0, table->columnWidth(column), viewport->height()));
        };
        for (const int column : std::as_const(m_columns)) repaint(column);
        m_columns.clear();
        for (const int x : {0, width - 1}) {
            const int column = table->columnAt(x);
            if (column < 0) continue;
            const int left = table->columnViewportPosition(column);
            if (left < 0 || left + table->columnWidth(column) > width) repaint(column);
        }
    }

    // A right-to-left table with its grid draws each cell a pixel to the right of the rectangle it repaints for it:
    // the focus frame of the cell the keyboard left would stay on that pixel, and that of the cell it reached would
    // lack it.
    void currentMoved(const QModelIndex &current, const QModelIndex &previous) {
        if (!m_view->isRightToLeft()) return;
        for (const QModelIndex &cell : {current, previous})
            if (cell.isValid()) m_view->viewport()->update(m_view->visualRect(cell).adjusted(0, 0, 1, 0));
    }

    QAbstractItemView *m_view;
    QPointer<QItemSelectionModel> m_selection;
    QSet<int> m_columns; // drawn cut by an edge since the last scroll
};

} // namespace

bool readsAsFigure(QStringView text) {
    text = text.trimmed();
    if (text.startsWith(u'-') || text.startsWith(u'+')) text = text.mid(1);
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!isSeparator(c))
            return false;
    }
    return digit;
}

QString fittedFigure(const QString &figure, const QFontMetrics &metrics, int room) {
    return fitFigure(figure, room, [&](const QString &text) { return metrics.horizontalAdvance(text); });
}

void showWholeFigure(QWidget *owner, const QRect &area, const QString &figure) {
    // Just under the cell or box, where it covers neither the figure nor the caption beside it.
    QToolTip::showText(owner->mapToGlobal(QPoint(area.left(), area.center().y())), leftToRight(figure), owner);
}

std::optional<FigureCellDelegate::Cut> FigureCellDelegate::measure(QStyleOptionViewItem &option,
                                                                   const QModelIndex &index) const {
    initStyleOption(&option, index);
    if (!(option.features & QStyleOptionViewItem::HasDisplay) || !readsAsFigure(option.text)) return std::nullopt;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style keeps this margin on either side of a cell's text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const auto roomIn = [&](const QStyleOptionViewItem &cell) {
        return style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
    };
    const QRect textArea = roomIn(option);
    const int width = option.fontMetrics.horizontalAdvance(option.text);
    // A cell the view's edge cuts through shows only what stands inside the view.
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    QRect shown = option.rect;
    if (view) {
        const QRect inView = view->viewport()->rect();
        shown.setLeft(std::max(shown.left(), inView.left()));
        shown.setRight(std::min(shown.right(), inView.right()));
    }
    if (shown.left() == option.rect.left() && shown.right() == option.rect.right()) {
        if (width <= textArea.width()) return std::nullopt;
        return Cut{option.text, option.rect, textArea.width(), false};
    }
    if (shown.width() <= 0) return std::nullopt;
    // Where the figure stands in its cell: all of it inside the view, it is drawn as it is.
    if (width <= textArea.width()) {
        const QRect at =
            QStyle::alignedRect(option.direction, option.displayAlignment, QSize(width, textArea.height()), textArea);
        if (at.left() >= shown.left() && at.right() <= shown.right()) return std::nullopt;
    }
    // Otherwise it is fitted to the part of the cell in view, as to a column that narrow.
    QStyleOptionViewItem part = option;
    part.rect = shown;
    const int room = roomIn(part).width();
    return Cut{option.text, shown, room, width <= room};
}

std::optional<QString> FigureCellDelegate::cutFigure(const QStyleOptionViewItem &option,
                                                     const QModelIndex &index) const {
    QStyleOptionViewItem cell = option;
    const std::optional<Cut> cut = measure(cell, index);
    return cut && !cut->whole ? std::optional<QString>(cut->figure) : std::nullopt;
}

QString FigureCellDelegate::fitted(const QStyleOptionViewItem &cell, const QString &figure, int room) const {
    // A page of cut figures is painted again at every scroll and move: each figure is fitted once for its room.
    if (cell.font != m_fittedFont || m_fitted.size() > kFittedKept) {
        m_fitted.clear();
        m_fittedFont = cell.font;
    }
    const std::pair<int, QString> key{room, figure};
    if (const auto found = m_fitted.constFind(key); found != m_fitted.cend()) return *found;
    // The cell is laid out left to right: the marks that hold a cut figure so in a right-to-left line are left out.
    return *m_fitted.insert(key, withoutIsolateMarks(fittedFigure(figure, cell.fontMetrics, room)));
}

void FigureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QStyleOptionViewItem cell = option;
    const std::optional<Cut> cut = measure(cell, index);
    const QWidget *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    followEdges(cell, index, cut && cut->rect != option.rect);
    if (cut) {
        cell.rect = cut->rect;
        // A sliver of a cell at the view's edge, too narrow even for the mark, shows no text.
        if (cut->whole)
            cell.text = cut->figure;
        else if (cut->room < cell.fontMetrics.horizontalAdvance(kCutMark))
            cell.text.clear();
        else
            cell.text = fitted(cell, cut->figure, cut->room);
        cell.textElideMode = Qt::ElideNone;
    }
    if (cut || readsAsFigure(cell.text)) {
        // Laid out left to right where the cell's direction would have put it, as a box shows it: a right-to-left
        // cell would put a negative figure's sign after its digits.
        cell.displayAlignment = QStyle::visualAlignment(cell.direction, cell.displayAlignment);
        cell.direction = Qt::LeftToRight;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

void FigureCellDelegate::followEdges(const QStyleOptionViewItem &cell, const QModelIndex &index,
                                     bool drawnAtEdge) const {
    // Delegates are made for one view: the follower is looked up once, at the first cell painted.
    if (cell.widget != m_followedView || !m_follower) {
        auto *view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(cell.widget));
        if (!view) return;
        m_followedView = view;
        m_follower = MoveFollower::of(view);
    }
    static_cast<MoveFollower *>(m_follower.data())->followCurrent();
    if (drawnAtEdge) static_cast<MoveFollower *>(m_follower.data())->drawnAtEdge(index.column());
}

bool FigureCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) {
    if (event && view && event->type() == QEvent::ToolTip) {
        if (const std::optional<QString> figure = cutFigure(option, index)) {
            QToolTip::showText(event->globalPos(), tipText(*figure, index.data(Qt::ToolTipRole).toString()),
                               view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void FigureCellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !isFigureCell(index)) return;
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const Qt::Alignment side =
        QStyle::visualAlignment(cell.direction, cell.displayAlignment) & Qt::AlignHorizontal_Mask;
    line->setLayoutDirection(Qt::LeftToRight);
    line->setAlignment(side | Qt::AlignAbsolute | Qt::AlignVCenter);
}

std::optional<QString> cutFigureInCell(const QAbstractItemView *view, const QModelIndex &index) {
    const auto *delegate = qobject_cast<const FigureCellDelegate *>(view->itemDelegateForIndex(index));
    if (!delegate || !index.isValid()) return std::nullopt;
    // The cell as the view describes it to its delegate.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~QStyle::State_MouseOver;
    option.font = view->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.widget = view;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.locale = view->locale();
    option.rect = view->visualRect(index);
    return delegate->cutFigure(option, index);
}

std::optional<QString> cutFigureInBox(const QLineEdit *box) {
    const std::optional<BoxCut> cut = boxCut(box, shownPart(box));
    return cut ? std::optional<QString>(cut->figure) : std::nullopt;
}

void installCutFigureGuard(QApplication &app) {
    static QPointer<CutFigureGuard> installed;
    if (installed) return;
    installed = new CutFigureGuard(&app);
    app.installEventFilter(installed);
}

void widenToFigure(QLineEdit *box) {
    if (box) new FigureWidth(box);
}

} // namespace vartash::ui

#include "moc_cut_figures.cpp"
