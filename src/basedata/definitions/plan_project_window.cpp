/*
 * Runs the plan editor and the project editor as one window, with m_kind choosing table, columns,
 * texts and the extra project parts. The grid and the detail boxes work on the same cursor, so a
 * value typed in one shows in the other. Showing the window opens the tables and clears rows
 * without a number; closing clears them again before the cursor is closed. The window's own saves
 * go through storeRow, with the number check and the project copies handled in the transaction of
 * the write. Commands first commit the open grid cell, so that they work on what was typed.
 */
#include "basedata/definitions/plan_project_window.h"

#include "basedata/definitions/definitions_printouts.h"
#include "basedata/definitions/definitions_texts.h"
#include "basedata/lookup/lookup_printout.h"
#include "basedata/lookup/lookup_texts.h"
#include "db/column_contents.h"
#include "db/record_cursor.h"
#include "report/report_template.h"
#include "ui/print_report.h"
#include "ui/confirmation_prompt.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace vartash::basedata::definitions {

namespace lookup_texts = vartash::basedata::texts;

namespace {

const QString kIdentity = QStringLiteral("ID");
const QString kCounty = QStringLiteral("shahrstan");
const QString kPms = QStringLiteral("pms");
const QString kPlanSource = QStringLiteral("cod");
const QString kUserColumn = QStringLiteral("user_sabt");
const QString kDateColumn = QStringLiteral("date_sabt");
const QString kTimeColumn = QStringLiteral("time_sabt");

// The number typed in an input box, read as the table's number column stores it (the box is typed on the Persian
// layout: its Persian digits are the Latin ones, blanks around are no part of it); nullopt when the box was
// cancelled or left without a number.
std::optional<QString> askNumber(QWidget *parent, const QString &caption, const QString &prompt,
                                 const NumberedTable &table) {
    const std::optional<QString> text = ui::askText(parent, caption, prompt);
    if (!text) return std::nullopt;
    const QString number = db::lookupText(table.table, table.numberColumn, *text);
    if (number.isEmpty()) return std::nullopt;
    return number;
}

} // namespace

// The base class is initialised before the members, so it receives the context before that is
// moved into m_context. The cursor and the grid are the base form's own; this window just keeps
// pointers to them.
PlanProjectWindow::PlanProjectWindow(Kind kind, DefinitionsContext context, QWidget *parent)
    : GridForm(context, (kind == Kind::Projects ? projectTable() : planTable()).table, parent), m_kind(kind),
      m_context(std::move(context)), m_cursor(recordCursor()), m_grid(grid()), m_edits(addBoxes()) {
    const bool projects = m_kind == Kind::Projects;
    setObjectName(projects ? ui::windowName(ui::WindowId::Projects) : ui::windowName(ui::WindowId::Plans));
    setWindowTitle(projects ? texts::kProjectCaption : texts::kPlanCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (projects)
        resize(793, 624);
    else
        resize(653, 640);

    // These tables never carried a stamp of their writes; the opening and the commands ask the rights.
    setStamp(Stamp::None);
    setRightsRequest(Command::Save, std::nullopt);
    setRightsRequest(Command::Delete, std::nullopt);
    // Closing also removes the rows left without a number.
    setCommandHandler(Command::Close, [this] { closeEditor(); });
    // The saved notice speaks of the row just stored, so it goes as soon as another row becomes
    // current.
    connect(m_cursor, &db::RecordCursor::currentChanged, this, [this] {
        showStamp();
        m_savedNotice->hide();
    });

    QList<ui::GridColumn> columns;
    if (projects)
        columns = {{table().numberColumn, texts::kProjectNumberTitle},
                   {table().titleColumn, texts::kProjectTitleTitle},
                   {kCounty, texts::kCountyTitle},
                   {kPms, texts::kPmsTitle}};
    else
        columns = {{kPlanSource, texts::kPlanSourceTitle},
                   {table().numberColumn, texts::kPlanNumberTitle},
                   {table().titleColumn, texts::kPlanTitleTitle}};
    m_grid->setColumns(columns);
    connect(m_grid, &ui::GridEditor::enterPressed, this, &PlanProjectWindow::onGridEnter);
    // A click anywhere on a grid cell also clears away one row whose number is null.
    connect(m_grid, &QAbstractItemView::clicked, this, &PlanProjectWindow::removeNullNumberRow);

    buildLayout();
}

// The one place that ties the kind to its table; the checks, the purge and the column lists all
// ask here and so agree on the number column.
const NumberedTable &PlanProjectWindow::table() const {
    return m_kind == Kind::Projects ? projectTable() : planTable();
}

// The context is asked at each call and the connection is not kept, so reopening the table picks
// up whatever database perYear gives then.
QSqlDatabase PlanProjectWindow::database() const {
    return m_context.perYear();
}

// ---------------------------------------------------------------- layout

QPushButton *PlanProjectWindow::addButton(const QString &objectName, const QString &caption,
                                          void (PlanProjectWindow::*command)()) {
    // Wraps a member function in a callable bound to this window, the form the base class takes.
    return GridForm::addButton(objectName, caption, [this, command] { (this->*command)(); });
}

void PlanProjectWindow::addOrderOption(const QString &caption, const QString &column, bool checked) {
    auto *radio = new QRadioButton(caption, this);
    radio->setObjectName(QStringLiteral("order_") + column);
    // Checked before the signal is connected, so building the layout neither sets m_order nor
    // reads any rows.
    radio->setChecked(checked);
    connect(radio, &QRadioButton::toggled, this, [this, column](bool on) {
        // Switching options fires toggled twice, for the button going off and for the one going
        // on; acting on both would read the table twice and could leave the old order in force.
        if (!on) return;
        m_order = column;
        m_cursor->setOrderBy({m_order});
        // While the table is closed the choice is just remembered; openTable applies m_order
        // again.
        if (m_cursor->isOpen()) {
            m_grid->commitCell();
            m_cursor->refresh();
        }
    });
    m_orderBox->layout()->addWidget(radio);
}

void PlanProjectWindow::buildLayout() {
    const bool projects = m_kind == Kind::Projects;

    // Pop-up entries; their keys work wherever the focus is in the window.
    m_menu = new QMenu(this);
    // Ties a key, its menu entry and its method together, so the key and the menu run the same
    // command.
    const auto command = [this](Command key, const QString &name, const QString &caption,
                                void (PlanProjectWindow::*run)()) {
        setCommandHandler(key, [this, run] { (this->*run)(); });
        m_menu->addAction(commandAction(key, name, caption));
    };
    command(Command::Refresh, QStringLiteral("N3"), lookup_texts::kReorganiseEntry, &PlanProjectWindow::reorganise);
    command(Command::Search, QStringLiteral("N6"), lookup_texts::kSearchEntry, &PlanProjectWindow::search);
    command(Command::Delete, QStringLiteral("N8"), lookup_texts::kDeleteEntry, &PlanProjectWindow::deleteRow);
    // The sort entry has no work behind it in these editors; its key sorts nothing either.
    setCommandHandler(Command::Sort, [] {});
    m_menu->addAction(commandAction(Command::Sort, QStringLiteral("sortEntry"), texts::kSortEntry));
    m_menu->addAction(lookup_texts::kCloseEntry, this, &PlanProjectWindow::closeEditor);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    // Order options.
    m_orderBox = new QGroupBox(texts::kOrderHeading, this);
    // The layout must be there before the first addOrderOption, which adds its button through
    // layout().
    m_orderBox->setLayout(new QVBoxLayout);
    if (projects) {
        addOrderOption(texts::kProjectTitleTitle, table().titleColumn, false);
        addOrderOption(texts::kProjectNumberTitle, table().numberColumn, false);
        addOrderOption(texts::kIdOrderOption, kIdentity, true);
        addOrderOption(texts::kPmsOrderOption, kPms, false);
        addOrderOption(texts::kCountyTitle, kCounty, false);
    } else {
        addOrderOption(texts::kIdOrderOption, kIdentity, true);
        addOrderOption(texts::kPlanNumberTitle, table().numberColumn, false);
        addOrderOption(texts::kPlanTitleTitle, table().titleColumn, false);
    }

    // Detail edits, in the order of their Enter walk.
    auto *details = new QGridLayout;
    // Makes one labelled box, binds it and records it. The order of these calls is the order of
    // the Enter walk, so moving a call changes where Enter goes.
    const auto detail = [this, details](const QString &name, const QString &caption, const QString &field) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        // Read once before anything is added, because the first addWidget would raise the count
        // and put the box a row below its label.
        const int row = details->rowCount();
        details->addWidget(new QLabel(caption, this), row, 0);
        details->addWidget(edit, row, 1);
        m_edits->bind(edit, field);
        m_detailEdits << edit;
        return edit;
    };
    // The county button, county list, title filter and detail cursors are created for projects
    // alone. Code that both kinds run must test these pointers first, as showEvent and
    // setDetailEditable do.
    if (projects) {
        m_pmsEdit = detail(QStringLiteral("DBEdit6"), texts::kPmsTitle, kPms);
        m_numberEdit = detail(QStringLiteral("DBEdit4"), texts::kProjectNumberTitle, table().numberColumn);
        m_titleEdit = detail(QStringLiteral("DBEdit5"), texts::kProjectTitleTitle, table().titleColumn);
        m_countyEdit = detail(QStringLiteral("DBEdit7"), texts::kCountyTitle, kCounty);
        m_countyButton =
            GridForm::addButton(QStringLiteral("BitBtn19"), QStringLiteral("..."), [this] { showCountyList(); });
        // The last row is the county's at this point, so the button lands beside that box; the
        // list then takes a new row beneath it.
        details->addWidget(m_countyButton, details->rowCount() - 1, 2);
        m_countyList = new QListWidget(this);
        m_countyList->setObjectName(QStringLiteral("ListBox1"));
        m_countyList->hide();
        connect(m_countyList, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem *item) { pickCounty(item->text()); });
        details->addWidget(m_countyList, details->rowCount(), 1);
    } else {
        m_numberEdit = detail(QStringLiteral("DBEdit1"), texts::kPlanNumberTitle, table().numberColumn);
        m_titleEdit = detail(QStringLiteral("DBEdit2"), texts::kPlanTitleTitle, table().titleColumn);
    }
    // Enter in the last visible box saves the row.
    m_edits->setWalkEnd([this] { saveFromEdits(); });
    setDetailEditable(projects); // the plan's edits open only with the unlock command
    m_savedNotice = new QLabel(texts::kProjectSaved, this);
    m_savedNotice->setObjectName(QStringLiteral("savedNotice"));
    m_savedNotice->hide();
    details->addWidget(m_savedNotice, details->rowCount(), 1);

    auto *side = new QVBoxLayout;
    side->addLayout(details);
    side->addWidget(m_orderBox);
    if (projects) {
        auto *filterBox = new QGroupBox(texts::kTitleFilterLabel, this);
        auto *filterLines = new QVBoxLayout(filterBox);
        m_titleFilter = new QLineEdit(filterBox);
        m_titleFilter->setObjectName(QStringLiteral("Edit3"));
        m_filterText = new QLineEdit(filterBox);
        m_filterText->setObjectName(QStringLiteral("Edit4"));
        m_filterText->setReadOnly(true);
        filterLines->addWidget(m_titleFilter);
        filterLines->addWidget(m_filterText);
        // Each change of the text re-reads the table, not just Enter.
        connect(m_titleFilter, &QLineEdit::textChanged, this, &PlanProjectWindow::applyTitleFilter);
        side->addWidget(filterBox);
    }
    side->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(side);

    // The project's credit rows and expense lines, shown only.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    if (projects) {
        // Created without a usable connection; openTable hands over the real one before opening
        // them.
        m_creditRows = new db::RecordCursor(QSqlDatabase(), QStringLiteral("atbar_ablagi"), this);
        m_expenseLines = new db::RecordCursor(QSqlDatabase(), QStringLiteral("zir_form_sabt_hazina"), this);
        auto *detailGrids = new QHBoxLayout;
        const auto detailGrid = [this, detailGrids](const QString &name, db::RecordCursor *cursor,
                                                    const QList<ui::GridColumn> &columns) {
            // Links the copies to the current project by number, the same key the push of the
            // copies uses: proje in the detail table equals the number column of the master row.
            cursor->setMaster(m_cursor, {{QStringLiteral("proje"), table().numberColumn}});
            cursor->setReadOnly(true);
            auto *grid = new ui::GridEditor(this);
            grid->setObjectName(name);
            // The grid is closed to typing as well as the cursor; the copies change through the
            // project's save path.
            grid->setEditable(false);
            grid->setRecordCursor(cursor);
            grid->setColumns(columns);
            detailGrids->addWidget(grid);
        };
        detailGrid(QStringLiteral("DBGrid2"), m_creditRows,
                   {{QStringLiteral("barname"), texts::kPlanNumberTitle},
                    {QStringLiteral("cod_manb"), texts::kPlanSourceTitle},
                    {QStringLiteral("onvan_proje"), texts::kProjectTitleTitle},
                    {kCounty, texts::kCountyTitle}});
        detailGrid(QStringLiteral("DBGrid3"), m_expenseLines,
                   {{QStringLiteral("tarikh"), QString()},
                    {QStringLiteral("onvan_proje"), texts::kProjectTitleTitle},
                    {QStringLiteral("giranda"), texts::kCountyTitle},
                    {QStringLiteral("mablag"), QString(), QStringLiteral("###,###,###")}});
        layout->addLayout(detailGrids, 1);
    }

    // The stamp of the current row and the row count.
    auto *stamp = new QHBoxLayout;
    const auto stampText = [this, stamp](const QString &caption, const QString &name) {
        stamp->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setMinimumWidth(70);
        stamp->addWidget(value);
        return value;
    };
    m_stampUser = stampText(lookup_texts::kStampUserLabel, QStringLiteral("DBText1"));
    m_stampDate = stampText(lookup_texts::kStampDateLabel, QStringLiteral("DBText2"));
    m_stampTime = stampText(lookup_texts::kStampTimeLabel, QStringLiteral("DBText3"));
    // The count is always the rows the grid shows.
    stamp->addLayout(addRowCountLine(QStringLiteral("Label7")));
    layout->addLayout(stamp);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("BitBtn4"), lookup_texts::kNewRowButton, &PlanProjectWindow::newRow));
    buttons->addWidget(addButton(QStringLiteral("BitBtn8"), texts::kSearchButton, &PlanProjectWindow::search));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn6"), lookup_texts::kDeleteButton, &PlanProjectWindow::deleteRow));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn9"), lookup_texts::kEditUnlockButton, &PlanProjectWindow::unlock));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn1"), lookup_texts::kReorganiseButton, &PlanProjectWindow::reorganise));
    buttons->addWidget(addButton(QStringLiteral("BitBtn7"), lookup_texts::kPrintButton, &PlanProjectWindow::print));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn5"), lookup_texts::kCloseButton, &PlanProjectWindow::closeEditor));
    layout->addLayout(buttons);
}

// ---------------------------------------------------------------- opening and closing

void PlanProjectWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_countyList) m_countyList->hide();
    m_savedNotice->hide();
    // Each showing reads the tables afresh. The purge has to follow, since it does nothing while
    // the cursor is closed.
    openTable();
    purgeBlankRows();
}

bool PlanProjectWindow::openTable() {
    // Closed first, so that the connection is exchanged while no rows are open on it.
    m_cursor->close();
    m_cursor->setDatabase(database());
    m_cursor->setOrderBy({m_order});
    // Both pointers are null in the plan editor, hence the test.
    for (db::RecordCursor *detail : {m_creditRows, m_expenseLines}) {
        if (detail) {
            detail->close();
            detail->setDatabase(database());
        }
    }
    if (!m_cursor->open()) return false;
    // The detail cursors follow the master, so they are opened after it. The result reports on the
    // master table alone.
    for (db::RecordCursor *detail : {m_creditRows, m_expenseLines}) {
        if (detail) detail->open();
    }
    showStamp();
    return true;
}

bool PlanProjectWindow::mayClean() const {
    // Only a user who may write here cleans up; for anyone else the rows stay, silently.
    return rightsGranted(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

void PlanProjectWindow::purgeBlankRows() {
    // Also makes a second call harmless after the cursor has been closed.
    if (!m_cursor->isOpen() || !mayClean()) return;
    QString error;
    // The rows are deleted in the database directly, not through the cursor, so the grid still
    // holds them until the refresh below. With nothing removed that re-read is saved.
    const int removed = purgeBlankNumbers(m_cursor->database(), table(), &error);
    if (removed < 0) {
        ui::showWarning(this, error);
        return;
    }
    if (removed > 0) m_cursor->refresh();
}

void PlanProjectWindow::closeEditor() {
    // A row being edited is dropped with the table; then rows left without a number go.
    m_grid->commitCell();
    // The pending row must be dropped before the purge, whose refresh would otherwise meet a row
    // in the middle of an edit. The purge in turn needs the cursor still open, so closing comes
    // last.
    m_cursor->cancel();
    purgeBlankRows();
    m_cursor->close();
    QDialog::done(QDialog::Rejected);
}

void PlanProjectWindow::closeEvent(QCloseEvent *event) {
    // Closing by the title bar takes the same path as the close button, so the purge is not
    // skipped.
    closeEditor();
    event->accept();
}

// ---------------------------------------------------------------- state shown

void PlanProjectWindow::showStamp() {
    // A new row without a position, or a closed table, shows an empty stamp and not the one of the
    // row before.
    const bool has = m_cursor->isOpen() && m_cursor->position() >= 0;
    m_stampUser->setText(has ? m_cursor->text(kUserColumn) : QString());
    m_stampDate->setText(has ? m_cursor->text(kDateColumn) : QString());
    m_stampTime->setText(has ? m_cursor->text(kTimeColumn) : QString());
}

// Covers the detail boxes and the county button, which also writes into the row. The grid has its
// own switch, set in unlock.
void PlanProjectWindow::setDetailEditable(bool editable) {
    m_edits->setAllEditable(editable);
    if (m_countyButton) m_countyButton->setEnabled(editable);
}

// Asks for the same right as mayClean, but for commands the user started; the silent test there
// suits work done unasked. A deletion is measured by the Insert right too.
bool PlanProjectWindow::rightsAllow() {
    return GridForm::rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

// Reads the cursor and not the grid, so a cell still being typed has to be committed before the
// call.
bool PlanProjectWindow::numberIsEmpty() const {
    return m_cursor->text(table().numberColumn).isEmpty();
}

// ---------------------------------------------------------------- the save path

// Every write of a row passes here: the number is checked against the database as it is now, excluding the row
// itself, in the transaction of the write.
bool PlanProjectWindow::checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) {
    const QString number = m_cursor->text(table().numberColumn);
    // A row without a number may be stored, as several of them do not clash; the purge removes
    // them later.
    if (number.isEmpty()) return true;
    const std::optional<QVariant> holder = rowHoldingNumber(db, table(), number, m_cursor->identity(), error);
    // A database error leaves refused untouched and reports through error. A taken number sets
    // refused instead, its message having been shown already, so the caller can tell the two
    // apart.
    if (!holder) return false;
    if (!holder->isNull()) {
        ui::showInformation(this, m_kind == Kind::Projects ? texts::kProjectTaken : texts::kPlanTaken);
        *refused = true;
        return false;
    }
    return true;
}

// A failure here rolls the row back with the rest; the typed row comes back as it was typed.
bool PlanProjectWindow::writeExtraRows(const QSqlDatabase &db, QString *error) {
    // Set by storeRow for the length of one save; saves that do not ask for it leave the copies
    // alone.
    if (!m_pushCopies) return true;
    // Takes the values from the cursor's row, so the copies get the title and county of this very
    // save.
    return writeProjectCopies(db, m_cursor->text(table().numberColumn), m_cursor->value(table().titleColumn),
                              m_cursor->value(kCounty), error)
        .has_value();
}

bool PlanProjectWindow::storeRow(bool pushCopies) {
    // The flag returns to its former value on leaving the function, whatever the outcome, so a
    // failed project save cannot make a later save push copies.
    QScopedValueRollback pushing(m_pushCopies, pushCopies);
    return save() == ui::SaveOutcome::Saved;
}

void PlanProjectWindow::saveFromEdits() {
    // The two kinds differ for an unchanged row: a project is saved and pushed again, a plan is
    // left as it is.
    if (m_kind == Kind::Projects) {
        saveProject();
        return;
    }
    if (m_cursor->state() == db::RecordCursor::State::Browse) return;
    if (storeRow(false)) {
        m_cursor->refresh();
        ui::showPleaseWait(m_context.registry, this);
    }
}

bool PlanProjectWindow::saveProject() {
    // No current row and none being inserted: there is nothing to save, so the method ends without
    // a message.
    if (!m_cursor->isOpen() || (m_cursor->position() < 0 && m_cursor->state() != db::RecordCursor::State::Insert))
        return false;
    m_grid->commitCell();
    // The copies are pushed again also when the row itself is unchanged.
    if (m_cursor->state() == db::RecordCursor::State::Browse) m_cursor->edit();
    if (!storeRow(true)) return false;
    // The order matters: the re-read can change the current row, which hides the notice, so the
    // notice is shown last. The detail grids are refreshed after the push to show the new copies.
    reread();
    // No null test is needed, as this method is reached for projects alone, where both cursors
    // exist.
    for (db::RecordCursor *detail : {m_creditRows, m_expenseLines}) detail->refresh();
    m_savedNotice->show();
    return true;
}

// ---------------------------------------------------------------- commands

void PlanProjectWindow::newRow() {
    if (!m_cursor->isOpen() || !rightsAllow()) return;
    m_grid->commitCell();
    // A pending row goes through the save path first; refused, it is dropped (the save said why).
    if (m_cursor->state() != db::RecordCursor::State::Browse && !storeRow(false)) m_cursor->cancel();
    // Switched before the box opens, because the number is typed on that layout.
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    const bool projects = m_kind == Kind::Projects;
    const std::optional<QString> number =
        askNumber(this, projects ? texts::kNewProjectCaption : texts::kNewPlanCaption,
                  projects ? texts::kProjectNumberPrompt : texts::kPlanNumberPrompt, table());
    if (!number) return; // a cancelled box adds no row
    QString error;
    // No row is excepted here, since the new one does not exist yet. This early check spares the
    // user filling in a row that cannot be saved; the save checks once more, as another
    // workstation may take the number in between.
    const std::optional<QVariant> holder = rowHoldingNumber(m_cursor->database(), table(), *number, QVariant(), &error);
    if (!holder) {
        ui::showWarning(this, error);
        return;
    }
    if (!holder->isNull()) {
        ui::showInformation(this, projects ? texts::kProjectTaken : texts::kPlanTaken);
        // The holder may have been saved by another workstation after this list was read.
        if (!m_cursor->locate(kIdentity, *holder) && m_cursor->refresh()) m_cursor->locate(kIdentity, *holder);
        // The cursor now stands on a project that already exists, so its boxes are locked until
        // the unlock command or the next new row opens them.
        if (projects) setDetailEditable(false);
        (projects ? m_pmsEdit : m_numberEdit)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The number goes in at once, so the row does not start out blank. In the project editor the
    // walk then starts at the PMS box, in the plan editor at the title.
    if (!m_cursor->append() || !m_cursor->setValue(table().numberColumn, *number)) return;
    if (projects) setDetailEditable(true);
    (projects ? m_pmsEdit : m_titleEdit)->setFocus(Qt::OtherFocusReason);
}

void PlanProjectWindow::search() {
    if (!m_cursor->isOpen()) return;
    const bool projects = m_kind == Kind::Projects;
    // Searching changes no data, so no rights are asked. A cancelled or empty box leaves the
    // current row where it is.
    const std::optional<QString> number =
        askNumber(this, projects ? texts::kSearchProjectCaption : texts::kSearchPlanCaption,
                  projects ? texts::kProjectNumberPrompt : texts::kPlanNumberPrompt, table());
    if (!number) return;
    m_grid->commitCell();
    if (!m_cursor->locate(table().numberColumn, *number))
        ui::showInformation(this, projects ? texts::kProjectNotFound : texts::kPlanNotFound);
}

void PlanProjectWindow::deleteRow() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    // Three gates in a row: the confirmation code, the right, then the yes or no question. The
    // code is asked first, so a wrong one ends the command before the rights test can show its
    // notice.
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches) || !rightsAllow()) return;
    if (!ui::askYesNo(this, lookup_texts::kDeleteQuestion)) return;
    if (m_cursor->state() == db::RecordCursor::State::Insert) {
        m_cursor->cancel(); // an unwritten row has nothing to delete
        return;
    }
    // Only this row: the plan's or project's credit rows and expense lines stay as they are.
    m_cursor->remove();
}

void PlanProjectWindow::unlock() {
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) return;
    // Opens the grid and the boxes together. For plans this is the one command that opens the
    // boxes; for projects they are open from the start.
    m_grid->setEditable(true);
    setDetailEditable(true);
}

void PlanProjectWindow::reorganise() {
    if (!m_cursor->isOpen()) return;
    ui::showPleaseWait(m_context.registry, this);
    m_grid->commitCell();
    reread();
}

void PlanProjectWindow::print() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    // The templates must be known before printReport names one of them.
    registerDefinitionTemplates();
    const bool projects = m_kind == Kind::Projects;
    // The printed order is not the grid's: for projects the PMS code comes first here and last in
    // the grid.
    const QStringList columns = projects ? QStringList{kPms, table().numberColumn, table().titleColumn, kCounty}
                                         : QStringList{kPlanSource, table().numberColumn, table().titleColumn};
    // The stamp function may be unset, and calling an empty std::function throws; the list is then
    // printed with an empty date.
    const QString dateOfDay = m_context.auditStamp ? m_context.auditStamp().date : QString();
    // The organisation record is added by the print helper.
    ui::printReport(this, m_context, projects ? kProjectListTemplate : kPlanListTemplate,
                    listPrintData(*m_cursor, columns, QSqlRecord(), dateOfDay));
    m_cursor->refresh();
}

// ---------------------------------------------------------------- the unlocked grid

void PlanProjectWindow::onGridEnter(const QString &field) {
    if (!m_cursor->isOpen()) return;
    // Comes before the number test, which reads the cursor and would otherwise judge the old
    // value.
    m_grid->commitCell();
    const QStringList walk = m_kind == Kind::Projects
                                 ? QStringList{table().numberColumn, table().titleColumn, kCounty}
                                 : QStringList{kPlanSource, table().numberColumn, table().titleColumn};
    // Enter does not leave an empty number: the message is shown and the focus goes back to the
    // same cell.
    if (field == table().numberColumn && numberIsEmpty()) {
        ui::showInformation(this, lookup_texts::kEmptyCodeMessage);
        m_grid->focusField(field);
        return;
    }
    // For projects, Enter on the title finds index 1 and moves to the county at index 2. The
    // county is the last step, so Enter there goes on to store the row. The PMS column is not in
    // the walk, gives -1 and stores the row as well.
    const int step = walk.indexOf(field);
    if (step >= 0 && step < walk.size() - 1) {
        m_grid->focusField(walk.at(step + 1));
        return;
    }
    // Reached from columns other than the number, where an empty number stops the store without a
    // message.
    if (numberIsEmpty()) return;
    commitGridRow();
}

void PlanProjectWindow::commitGridRow() {
    // The focus returns to the start of the walk on the new row, which is the source column for
    // plans and the number for projects. When the step fails, the focus stays, so the row can be
    // corrected.
    if (stepToNextRow()) m_grid->focusField(m_kind == Kind::Projects ? table().numberColumn : kPlanSource);
}

void PlanProjectWindow::removeNullNumberRow() {
    if (!m_cursor->isOpen() || !mayClean()) return;
    // Looks for a null number, whereas the purge also takes empty ones. The first match alone is
    // removed, so several such rows need several clicks.
    const int row = m_cursor->find({{table().numberColumn, QVariant()}});
    if (row < 0) return;
    // Noted before moveTo changes the current row, so that the user's row can be found again after
    // the removal. If that row was the one removed, the lookup finds nothing.
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->moveTo(row) || !m_cursor->remove()) return;
    if (!keep.isNull()) m_cursor->locate(kIdentity, keep);
}

// ---------------------------------------------------------------- projects: filter and county list

void PlanProjectWindow::applyTitleFilter() {
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    const QString typed = m_titleFilter->text();
    m_filterText->setText(projectTitleFilterText(typed));
    // Set even while the table is closed; the re-read below is what brings it into the grid when
    // the table is open.
    m_cursor->setFilter(projectTitleFilter(typed));
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

void PlanProjectWindow::showCountyList() {
    // Emptied first, so that opening the list again does not show each county twice.
    m_countyList->clear();
    QString error;
    const db::Select select{.table = QStringLiteral("shahr"),
                            .columns = {QStringLiteral("Shahr")},
                            .where = db::Condition(),
                            .orderBy = {kIdentity}};
    const std::optional<QList<QSqlRecord>> counties = select.records(database(), &error);
    if (!counties) {
        ui::showWarning(this, error);
        return;
    }
    for (const QSqlRecord &county : *counties) m_countyList->addItem(county.value(0).toString());
    m_countyList->show();
}

void PlanProjectWindow::pickCounty(const QString &county) {
    // Without a row there is nothing to put the county into, so the choice is ignored and the list
    // stays open.
    if (m_cursor->position() < 0 && m_cursor->state() != db::RecordCursor::State::Insert) return;
    m_cursor->setValue(kCounty, county);
    // The choice is saved at once and not left pending, so the new county also reaches the credit
    // rows and expense lines. The list closes whatever the save returned.
    saveProject();
    m_countyList->hide();
}

} // namespace vartash::basedata::definitions

#include "moc_plan_project_window.cpp"
