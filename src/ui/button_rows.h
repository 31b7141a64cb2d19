// A bar of command buttons that never makes its window wider than the screen: one row where the screen has room for
// it, else as few rows as the screen's width takes, the buttons shared evenly between them.
#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

namespace vartash::ui {

class ButtonRows : public QWidget {
public:
    explicit ButtonRows(QWidget *parent = nullptr);

    // Adds a button after the others (to its left, right to left); the bar becomes its parent.
    void addButton(QWidget *button);
    int rowCount() const { return m_rows; }

protected:
    bool event(QEvent *event) override;

private:
    // Lays the buttons out in the fewest rows that fit the window's room on the screen.
    void arrange();
    // The width of the buttons laid `perRow` to a row.
    int widthFor(int perRow) const;

    QGridLayout *m_grid;
    QList<QWidget *> m_buttons;
    int m_rows = 0;
    int m_perRow = 0;
};

} // namespace vartash::ui
