// Grid columns as wide as what they show: a column narrower than its widest figure cuts the figure's leading digits
// ("0,000,000" for 1,800,000,000) once the grid is scrolled sideways. A figure a column still cannot show whole is
// drawn with the cut mark and shown whole on hover and as its cell becomes current (see cut_figures.h).
#pragma once

class QTableView;

namespace vartash::ui {

// Widens the view's shown columns to their header and their cells (never narrows one, never past a limit that keeps
// a long title from pushing every other column out of sight), as it is shown and each time its rows are loaded; a
// changed value widens its own column only, when it needs more room than the column has. A view that draws its cells
// as Qt does gets a FigureCellDelegate to draw them. The view's window grows with them, within the screen's free
// area, so that the columns show without scrolling sideways wherever the screen has room: as the view is shown, and
// whenever a column had to widen.
void keepColumnsWideEnough(QTableView *view);

} // namespace vartash::ui
