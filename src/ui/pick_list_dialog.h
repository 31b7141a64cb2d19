// The pick list: a modal window over one table whose read-only grid offers the rows to choose from. A window asks
// it for a choice, plainly or in a mode named "<list>.<token>"; accept (its button, Enter, a double click) closes
// the list and, in a mode, writes the choice into the asking window as the mode says; cancel (its button, Esc), and
// accept on no row, close it choosing nothing and writing nothing.
//
//   ui::WidgetPickTarget target(this, m_cursor);              // controls found by objectName
//   ui::askPickList(*context.registry, {.mode = "TForm10.Button3", .target = &target});
//   auto choice = ui::askPickList(registry, {.list = windowName(WindowId::CountyList)}); // a plain choice
#pragma once

#include "db/condition.h"
#include "db/record_cursor.h"
#include "ui/pick_list_definition.h"
#include "ui/pick_mode.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vartash::ui {

class DataGrid;
class WindowRegistry;

struct PickRequest {
    QString list = {}; // TForm13; may stay empty when a mode is named
    QString mode = {}; // "TForm13.Button5"; empty asks for a plain choice
    PickTarget *target = nullptr;
    // A filter of the caller's that holds until the first change of a filter edit replaces it.
    std::optional<db::Condition> tableFilter = std::nullopt;
    // Texts put into filter edits (by objectName) before the list shows; the filter is built from the edits.
    QList<QPair<QString, QString>> filterTexts = {};

    QString listName() const { return list.isEmpty() ? PickMode::listOf(mode) : list; }
};

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    using DatabaseProvider = std::function<QSqlDatabase(db::DatabaseRole)>;

    PickListDialog(PickListDefinition definition, QList<PickMode> modes, DatabaseProvider databases,
                   QWidget *parent = nullptr);

    // Shows the list modally. The choice on accept (in a mode, already written into the request's target), nothing
    // on cancel or when the table could not be opened (the driver's message was shown).
    std::optional<PickChoice> ask(const PickRequest &request);

    const PickListDefinition &definition() const { return m_definition; }
    const PickMode *mode(const QString &name) const;
    db::RecordCursor *cursor() const { return m_cursor; }
    DataGrid *grid() const { return m_grid; }
    // The filter edit of an objectName (nullptr when the list has none of that name).
    QLineEdit *filterEdit(const QString &objectName) const;
    // Cancel: nothing chosen, the list closes.
    void reject() override;

protected:
    // What the list is being asked for, while it is shown.
    const PickRequest &request() const { return m_request; }
    // The choice of the grid's current row.
    PickChoice currentChoice() const;
    // Room under the grid and in the button row, for lists that add their own controls.
    QBoxLayout *bodyLayout() const { return m_body; }
    QBoxLayout *buttonLayout() const { return m_buttons; }
    // Called after the table opened, before the list shows; and before the table closes.
    virtual void prepareShow() {}
    virtual void beforeClose() {}

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildFilters();
    void buildSortChoices();
    void acceptCurrent();
    void finish(int result);
    db::Condition editsCondition();
    void rebuildFilter();
    void applySort(const QStringList &order);

    PickListDefinition m_definition;
    QHash<QString, PickMode> m_modes;
    DatabaseProvider m_databases;
    db::RecordCursor *m_cursor;
    DataGrid *m_grid;
    QBoxLayout *m_body;
    QBoxLayout *m_buttons;
    QPushButton *m_accept;
    QPushButton *m_cancel;
    QList<QLineEdit *> m_filterEdits;
    QList<QRadioButton *> m_sortButtons;
    PickRequest m_request;
    std::optional<PickChoice> m_choice;
    bool m_filterFromEdits = false;
    bool m_settingTexts = false;
};

// Asks the registered list that the request names; nothing when no such list is registered.
std::optional<PickChoice> askPickList(WindowRegistry &registry, const PickRequest &request);

} // namespace vartash::ui
