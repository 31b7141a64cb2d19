#include "ui/button_rows.h"

#include "ui/screen_placement.h"

#include <QEvent>
#include <QGridLayout>
#include <QLayout>
#include <QStyle>

#include <algorithm>

namespace vartash::ui {

ButtonRows::ButtonRows(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
}

void ButtonRows::addButton(QWidget *button) {
    button->setParent(this);
    m_buttons << button;
    m_perRow = 0; // laid out anew
    arrange();
}

bool ButtonRows::event(QEvent *event) {
    // Polished before the window is sized for opening; shown again perhaps on another screen.
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) arrange();
    return QWidget::event(event);
}

int ButtonRows::widthFor(int perRow) const {
    // The grid's columns are as wide as their widest button.
    QList<int> columns(perRow, 0);
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        int &column = columns[i % perRow];
        column = std::max(column, m_buttons.at(i)->sizeHint().width());
    }
    int width = m_grid->horizontalSpacing() * (perRow - 1);
    for (int column : std::as_const(columns)) width += column;
    return width;
}

void ButtonRows::arrange() {
    if (m_buttons.isEmpty()) return;
    // What the window's own margins and the layouts around the bar leave of the room on the screen.
    int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    if (const QLayout *outer = window()->layout())
        margins = std::max(margins, outer->contentsMargins().left() + outer->contentsMargins().right());
    const int room = roomOnScreen(window()).width() - margins;
    const int count = int(m_buttons.size());
    int perRow = count;
    for (int rows = 1; rows <= count; ++rows) {
        perRow = (count + rows - 1) / rows;
        if (widthFor(perRow) <= room) break;
    }
    if (perRow == m_perRow) return;
    m_perRow = perRow;
    for (QWidget *button : std::as_const(m_buttons)) m_grid->removeWidget(button);
    for (int i = 0; i < count; ++i) m_grid->addWidget(m_buttons.at(i), i / perRow, i % perRow);
    m_rows = (count + perRow - 1) / perRow;
}

} // namespace vartash::ui
