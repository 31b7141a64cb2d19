// The search with criteria: a window over one table whose grid narrows while the user types into criteria, with
// totals of the filtered rows and a hand-back of the chosen row to the window that opened the search.
//
//   ui::SearchDefinition d;
//   d.windowName = windowName(WindowId::ProjectSearch);
//   d.table = "atbar_ablagi";  d.caption = ...;  d.captions = {...};
//   d.columns = {{"proje", "شماره پروژه"}, {"jam_atabr", "جمع اعتبار", "#,"}};
//   d.groups = {{"CheckBox1", "شماره طرح :", {{"Edit1", "barname"}, {"Edit3", "onvan_barname", {},
//                                             ui::CriterionMatch::ContainsTitle}}}};
//   d.totals = {{"jam_atabr", "Edit24", "اعتبار"}};
//   d.filters = {{"N1", "...", db::Condition::isNull("jam_atabr")}};
//   d.modes = {{"TForm58.Button12", windowName(WindowId::PaidProjectAgreement)},
//              {"TForm58.Button11", windowName(WindowId::ContractRegister)}};
//   auto *w = new ui::SearchWindow(d, context, perYear);
//
// Criteria come in groups: a group's check box enables its edits; unticking empties and greys them. A group without
// a check box is a plain row of criteria, always enabled. Every change
// of an edit, and the default button (Enter, F9), rebuild the filter from the non-empty edits in their order, each
// a bound condition joined by "and". A predefined filter replaces the filter until the next change of a criterion.
// Criteria texts, the filter and the order stay for the whole run; each showing reads the table again under them.
// An open range (AtLeast, AtMost) counts each bound typed; a criterion that is not live waits for the next search.
//
// Hand-back, by mode as the pick lists do: an opener names a mode in OpenOptions::values[searchkeys::kMode]
// (none: the first mode of the list). "Show" (or a double click) runs the mode's rights test, hides the search and
// opens the mode's caller through the registry with values[searchkeys::kChosenMode] = the mode's name and
// values[searchkeys::kChosenRow] = every column of the chosen row (a QVariantMap); the caller, an
// OpenOptionsReceiver, does with it what its mode says. A caller nobody registered yet makes "show" do nothing.
// A mode with its own hand-over function gets the chosen row there instead, after the search hides.
// While opened in a mode the search is a child window of its caller, so it stays usable over a modal caller.
#pragma once

#include "db/condition.h"
#include "db/record_cursor.h"
#include "ui/data_grid.h"
#include "ui/window_context.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace vartash::ui {

class BackgroundRows;

// Keys of OpenOptions::values between a search and the windows that open it or receive its choice.
namespace searchkeys {
inline const QString kMode = QStringLiteral("searchMode");             // opener -> search: the mode's name
inline const QString kChosenMode = QStringLiteral("searchChosenMode"); // search -> caller: the mode's name
inline const QString kChosenRow = QStringLiteral("searchChosenRow");   // search -> caller: column -> value
} // namespace searchkeys

// How a criterion's text becomes a condition.
enum class CriterionMatch {
    ContainsCode,      // the text anywhere in the column, letter for letter (codes, numbers, keys)
    ContainsTitle,     // the text anywhere, with ي/ی and ك/ک alike on both sides (names and titles)
    WholeNumberEquals, // the whole text is a number and the column equals it; any other text finds nothing
    EqualsText,        // the column holds exactly the text (a remittance number typed with letters finds nothing)
    WholeNumberAsText, // the whole text is a number and the column, stored as text, holds it written plainly
    DateRangeFrom,     // the start of a range closed by the DateRangeTo criterion after it in the same group
    DateRangeTo,       // with a text, the column lies between the start (none: '') and this text, both included,
                       // dates in century order
    NumberEquals,      // the whole text is a number, fraction allowed (a heading code); any other text finds nothing
    AtLeast,           // the column's date is this date or after it in century order (an open range's start: either
                       // bound may stay empty)
    AtMost,            // the column's date is this date or before it in century order (an open range's end)
    DateEquals,        // the column holds the date read by the date rule: its stored form, or the text as typed
                       // when written in Latin digits (a row kept in an older shape)
};

struct SearchCriterion {
    QString objectName; // the edit
    QString column;
    QString label = {}; // shown before the edit; may be empty
    CriterionMatch match = CriterionMatch::ContainsCode;
    // Whether typing rebuilds the filter; a criterion that does not takes effect at the next search.
    bool live = true;
};

// Edits enabled together by one check box; a group without a check box name has none and is always enabled.
struct CriteriaGroup {
    QString checkBoxName;
    QString caption;
    QList<SearchCriterion> criteria;
};

// The sum of a column over the filtered rows, shown with "#," in an edit of its own.
struct SearchTotal {
    QString column;
    QString objectName;
    QString label;
};

// A filter of the grid's menu that replaces the criteria's filter.
struct PredefinedFilter {
    QString objectName;
    QString caption;
    db::Condition condition;
};

// Where a chosen row goes: the caller window and the rights test asked before handing it over.
struct SearchMode {
    QString name;   // "TForm58.Button12"
    QString caller; // window name in the registry
    std::optional<RightsRequest> rights = std::nullopt;
    std::function<void(const QVariantMap &row)> handOver = {}; // set: used in place of opening the caller
    // Whether the search hides before the hand-over; a hand-over that decides for itself hides it when it should.
    bool hidesSearch = true;
};

struct SearchCaptions {
    QString find;   // the default button that rebuilds the filter (also F9)
    QString total;  // computes the totals
    QString show;   // hands the chosen row back
    QString cancel; // closes the window (also Esc)
};

struct SearchDefinition {
    QString windowName;
    QString caption;
    QString table;
    QList<GridColumn> columns;
    QList<CriteriaGroup> groups; // the filter visits their criteria in this order
    QList<SearchTotal> totals;
    QList<PredefinedFilter> filters;
    QList<SearchMode> modes; // the first serves an opening that names none
    SearchCaptions captions;
    bool doubleClickChooses = true; // a double click in the grid hands the row back
    // Over a large table: typing searches once the typing pauses this long (ms), and the found rows are read on a
    // worker thread's own connection, so that no keystroke waits on a scan; a result overtaken by newer typing is
    // dropped. 0: every keystroke searches at once.
    int typingPauseMs = 0;
};

class SearchWindow : public QDialog, public OpenOptionsReceiver {
    Q_OBJECT
public:
    // `database` is asked at every showing, so the window follows a re-pointed connection.
    SearchWindow(SearchDefinition definition, WindowContext context, std::function<QSqlDatabase()> database,
                 QWidget *parent = nullptr);
    ~SearchWindow() override;

    const SearchDefinition &definition() const { return m_definition; }
    db::RecordCursor *cursor() const { return m_cursor; }
    DataGrid *grid() const { return m_grid; }
    QString currentMode() const { return m_mode.name; }
    // The condition the grid shows now (criteria or a predefined filter).
    db::Condition currentFilter() const { return m_filter; }

    // Rebuilds the filter from the criteria and re-reads the grid.
    void rebuildFilter();
    // Whether typed criteria are still waiting for the pause or their rows for the worker.
    bool searchPending() const;
    // Searches for what is typed now without waiting for the pause; its rows may still be on their way.
    void searchTypedNow();
    // The same, then waits for the rows (a print, a test).
    void settleSearch();
    // The find button (Enter, F9): refuses an impossible date with the date check's message, then a date range whose
    // start comes after its end (reading nothing), else rebuilds.
    void search();
    void applyPredefinedFilter(const QString &objectName);
    // Shows the rows of this condition until the next change of a criterion (an opener's own starting rows).
    void applyFilter(const db::Condition &condition);
    // Orders the rows by these columns from now on.
    void setOrder(const QStringList &columns);
    // Sums the totals over the filtered rows; the grid is left on the last row.
    void computeTotals();
    // Hands the chosen row to the current mode's caller; false when refused or there is nothing to hand.
    bool handBack();

    // Deletes the chosen row after the confirmation code (when asked), the rights test (when given) and the
    // Yes/No question; false when any of them stopped it.
    struct DeleteSteps {
        bool askCode = false;
        std::optional<RightsRequest> rights = std::nullopt;
        QString question;
    };
    bool deleteChosenRow(const DeleteSteps &steps);

    // Hands the options over, then sizes the window to what it places (see sizeToWhatItPlaces).
    void applyOpenOptions(const OpenOptions &options) override;
    // Sizes the hidden window to what it places as its mode shows it (every criterion, the grid, the totals and the
    // buttons at the size they ask), within its room on the screen, so that the window manager maps it at that size
    // and no later resize has to undo a size set before; a shown window is left as it is.
    void sizeToWhatItPlaces();

signals:
    // The grid shows the rows of the current filter (read at once or handed over by the worker).
    void rowsShown();

protected:
    // For the window built on the kit: its own buttons and grid menu items, and what it does when opened in a
    // mode or closed.
    QPushButton *addButton(const QString &objectName, const QString &caption, std::function<void()> action);
    QAction *addGridMenuItem(const QString &objectName, const QString &caption, std::function<void()> action);
    virtual void modeChosen(const SearchMode &mode) { Q_UNUSED(mode); }
    virtual void cancelled() {}
    const WindowContext &context() const { return m_context; }
    QWidget *criteriaPanel() const { return m_criteriaPanel; }
    // The search (F9) and hand-back buttons, for a window that shows or makes either the default.
    QPushButton *findButton() const { return m_findButton; }
    QPushButton *handBackButton() const { return m_handBackButton; }
    QGridLayout *criteriaLayout() const { return m_criteriaLayout; }
    // A criteria group's check box (null for a group always on) and its criteria's edits, by the group's place in
    // the definition.
    QCheckBox *groupBox(int group) const { return m_groupBoxes.value(group); }
    QList<QLineEdit *> groupEdits(int group) const { return m_groupEdits.value(group); }
    bool rightsAllow(const std::optional<RightsRequest> &request);

    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void buildCriteria(QLayout *into);
    void setGroupTicked(int group, bool ticked);
    void buildFilter();
    void reread(bool inBackground = false);
    void rowsReadInBackground(quint64 generation, const db::RecordCursor::RowsRead &read);
    bool readsInBackground() const;
    std::optional<db::Condition> criterionCondition(int group, int index) const;
    // The stored form of a date criterion (empty for an empty box); nullopt, with the box marked, when impossible.
    std::optional<QString> criterionDate(QLineEdit *edit) const;
    // A criterion box's name in its refusals.
    QString criterionTitle(const QLineEdit *edit) const;
    // The start and end edits of each range among the criteria, with the column they bound.
    struct RangeEdits {
        QLineEdit *from;
        QLineEdit *to;
        QString column;
    };
    QList<RangeEdits> rangeEdits() const;
    void followCaller(const QString &caller);

    SearchDefinition m_definition;
    WindowContext m_context;
    std::function<QSqlDatabase()> m_database;
    db::RecordCursor *m_cursor = nullptr;
    DataGrid *m_grid = nullptr;
    QMenu *m_gridMenu = nullptr;
    QWidget *m_criteriaPanel = nullptr;
    QGridLayout *m_criteriaLayout = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QPushButton *m_findButton = nullptr;
    QPushButton *m_handBackButton = nullptr;
    QList<QCheckBox *> m_groupBoxes;
    QList<QList<QLineEdit *>> m_groupEdits;
    QHash<QString, QLineEdit *> m_totalEdits;
    QTimer *m_typingPause = nullptr;
    std::unique_ptr<BackgroundRows> m_background;
    quint64 m_generation = 0; // of the last read asked for: a result of an earlier one is stale
    bool m_reading = false;
    SearchMode m_mode;
    db::Condition m_filter;
    QStringList m_order;
    bool m_settingCriteria = false;
    // The first date criterion the last rebuild refused, and the date check's message for it.
    mutable QPointer<QLineEdit> m_refusedDate;
    mutable QString m_refusedDateMessage;
};

} // namespace vartash::ui
