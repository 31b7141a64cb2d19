// A figure (an amount, a total, a code, a date) too wide for its cell or box is never shown cut so that it reads as
// another number: it shows its leading digits and then a cut mark that no digit can be taken for, held left to right
// so that a right-to-left window does not move the mark in front of the digits; the whole figure shows as a tool tip
// on hover and as the cell or box takes the focus. Other texts are shown as Qt shows them.
#pragma once

#include <QChar>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QApplication;
class QFontMetrics;
class QLineEdit;

namespace vartash::ui {

// What stands after a figure's leading digits where the rest was cut off.
inline constexpr QChar kCutMark = QChar(0x2026);

// Digits with at most a sign, thousands and decimal separators or date slashes.
bool readsAsFigure(QStringView text);

// The figure as it fits `room` pixels: whole when it fits; otherwise its leading digits, up to and with the last
// thousands separator that fits where one does, then the cut mark.
QString fittedFigure(const QString &figure, const QFontMetrics &metrics, int room);

// Shows `figure` whole as a tool tip over `area` (in `owner`'s coordinates), for a cell or box that shows it cut.
void showWholeFigure(QWidget *owner, const QRect &area, const QString &figure);

// Cells of a grid: a figure its column cannot show whole, or that the view's edge cuts through, is drawn with the cut
// mark in what is in view and shown whole on hover. Every figure is drawn left to right, its sign before its digits.
// After every sideways scroll of the view, the cells the edges cut through, before the scroll or after it, are
// painted again: Qt moves what the view showed and paints only the strip it uncovers, which would leave a cell's
// drawing for the old edge where the scroll moved it.
class FigureCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // The whole figure of a cell that cannot show it whole; nullopt for a cell that shows its text whole or shows no
    // figure.
    std::optional<QString> cutFigure(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // A line edit typing a figure into its cell is laid out left to right where the cell shows its figure, as an
    // amount box is, so that a negative's sign stands before its digits while it is typed.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    // Records a cell drawn cut by its view's edge with the view's edge follower (see cut_figures.cpp), made for the
    // view as the delegate first paints in it.
    void followEdges(const QStyleOptionViewItem &cell, const QModelIndex &index, bool drawnAtEdge) const;
    // A figure drawn otherwise than Qt draws a cell: fitted to `room` pixels of `rect`, the cell or the part of it
    // the view's edge leaves in view; `whole` when it fits there all the same.
    struct Cut {
        QString figure;
        QRect rect;
        int room = 0;
        bool whole = false;
    };
    std::optional<Cut> measure(QStyleOptionViewItem &option, const QModelIndex &index) const;
    QString fitted(const QStyleOptionViewItem &cell, const QString &figure, int room) const;

    static constexpr qsizetype kFittedKept = 4096;
    mutable QPointer<const QWidget> m_followedView;
    mutable QPointer<QObject> m_follower;
    mutable QFont m_fittedFont;
    mutable QHash<std::pair<int, QString>, QString> m_fitted;
};

// The whole figure of the view's cell, when the cell shows it cut (the view's delegate being a FigureCellDelegate).
std::optional<QString> cutFigureInCell(const QAbstractItemView *view, const QModelIndex &index);

// The rule over every line edit of the run: a box the user is not editing draws a figure too wide for it, or cut
// through by the edge of a scroll area's view (or of any other ancestor), with the cut mark after the leading digits
// that fit the part in view, and shows it whole on hover and as it takes the focus. The user edits a box from the first key it takes
// as typing or as moving its cursor, or the first click in it, until it loses the focus; a box that only holds the
// focus, or a read-only one, keeps the mark. A second call does nothing.
void installCutFigureGuard(QApplication &app);

// The whole figure of a box that cannot show it whole, for its width or for its ancestors' edges; nullopt for a box
// that shows it whole or shows no figure.
std::optional<QString> cutFigureInBox(const QLineEdit *box);

// A box of a grid that scrolls sideways rather than cut a figure: the box is at least as wide as the figure it
// shows, so its column widens with the widest figure in it (and narrows back, never below the box's own minimum).
void widenToFigure(QLineEdit *box);

} // namespace vartash::ui
