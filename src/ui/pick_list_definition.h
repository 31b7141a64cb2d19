// One pick list as data: its table and database, the grid's columns and order, the filter edits, and the few
// switches in which the lists differ.
#pragma once

#include "db/connections.h"
#include "ui/data_grid.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vartash::ui {

// A filter edit: whenever its text changes the list's filter is rebuilt from every edit, one condition for each
// edit that is not empty, all of them required.
struct PickFilterEdit {
    enum class Kind {
        Contains, // the text anywhere in the column, read by the column's declaration (a code as codes are stored:
                  // Latin digits, no blanks around)
        ContainsAnyLetterForm, // the same for names and titles, with ي/ی and ك/ک alike (a declared name matched as
                               // names are)
        NumberEquals,          // the column equals the typed number; text that is no number finds nothing
    };
    QString objectName; // "Edit1"
    QString label;
    QString column;
    Kind kind = Kind::Contains;
    bool persianKeyboard = false; // asks for the Persian layout when typed into or clicked
};

// A radio button that orders the rows; the first is chosen at start and the choice is kept between uses.
struct PickSortChoice {
    QString objectName;
    QString caption;
    QStringList order;
};

struct PickListDefinition {
    QString name;    // the window name, TForm9
    QString caption; // empty for most lists
    QString table;
    db::DatabaseRole database = db::DatabaseRole::PerYear;
    QString codeColumn;
    QString titleColumn;
    QList<GridColumn> columns;
    QStringList order; // empty: the table's own order
    QList<PickFilterEdit> filters;
    QString sortCaption = {};
    QList<PickSortChoice> sortChoices = {};
    bool persianKeyboardOnShow = false;
    bool focusGridOnShow = false;
    // Closing drops the filter: the next use shows every row until a filter edit changes, while the edits keep
    // their texts. Without it the next use opens filtered by the edits again.
    bool clearsFilterOnClose = false;
    // Accept closes the list even when asked in a mode it has no steps for.
    bool closesWithoutMode = false;
};

} // namespace vartash::ui
