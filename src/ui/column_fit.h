// Grid columns as wide as what they show: a column narrower than its widest figure cuts the figure's leading digits
// ("0,000,000" for 1,800,000,000) once the grid is scrolled sideways.
#pragma once

class QTableView;

namespace vartash::ui {

// Widens the view's shown columns to their header and their cells (never narrows one, never past a limit that keeps
// a long title from pushing every other column out of sight), as it is shown and each time its rows are loaded. The
// view's window grows with them, within the screen's free area, so that the columns show without scrolling sideways
// wherever the screen has room: as the view is shown, and whenever a column had to widen.
void keepColumnsWideEnough(QTableView *view);

} // namespace vartash::ui
