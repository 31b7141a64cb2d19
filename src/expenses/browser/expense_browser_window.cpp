/*
 * Runs the window in which expense lines are browsed by project, source and contract, with a
 * balance panel above the grid. The choice goes in order: the project is looked up, then the
 * source, then the contract, and the contract check opens the cursor filtered by the texts of
 * those boxes. The balance chains take the current line and the same boxes, write into one shared
 * set of cells and draw the panel from it. New and changed lines are left to the entry window,
 * while deletion, the document number and the bulk plan change are started here behind their own
 * checks. Keys are matched against three lists, the grid's, the window's and the loose actions',
 * before the base form sees them.
 */
#include "expenses/browser/expense_browser_window.h"

#include "common/fixed_title.h"
#include "db/column_contents.h"

#include "basedata/lookup/lookup_registration.h"
#include "common/amount.h"
#include "common/typed_date.h"
#include "db/record_cursor.h"
#include "expenses/browser/balance_panel.h"
#include "expenses/browser/bulk_plan_change.h"
#include "expenses/contract_parties.h"
#include "expenses/expense_texts.h"
#include "expenses/flagged_party.h"
#include "reports/counties_years/chapter_representative_window.h"
#include "reports/counties_years/payment_detail_window.h"
#include "ui/code_box.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_range.h"
#include "ui/keys_back.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/slide_in_notice.h"
#include "ui/window_timer.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

using db::Condition;

using db::firstValue;

// The lines' order term: the date sorts in century order.
QString orderTerm(const QString &column) {
    return column == u"tarikh"_s ? db::byDate(column) : column;
}

// A read-only box also gives up its focus policy, so Tab and mouse clicks pass over it; a direct
// setFocus call still reaches it, which refocusAfterEntry uses.
QLineEdit *makeEdit(QWidget *parent, const QString &name, bool readOnly = false) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The payment detail's status strip: the browser is filled with the project and source and refreshed, and its
// panel's figures are read by the organisation record's column names the printout shows them under.
reports::ProjectStatus projectStatus(ExpenseBrowser &browser, const QString &project, const QString &source) {
    // The fill must come first, since it filters the lines and runs the full chain that writes the
    // cells read below. It also changes what the browser itself shows. The county is that of the
    // line the fill ends on, and is empty when the project and source have no line.
    browser.fillProjectAndSource(project, source);
    const BalanceCells &cells = browser.balance();
    const std::optional<ExpenseLine> line = browser.currentLine();
    return {{u"atbar"_s, cells.text(u"Edit16"_s)},
            {u"takhsis"_s, cells.text(u"Edit19"_s)},
            {u"daryafti"_s, cells.text(u"Edit21"_s)},
            {u"pardakhti"_s, cells.text(u"Edit23"_s)},
            {u"mande"_s, cells.text(u"Edit24"_s)},
            {u"tankha"_s, cells.text(u"Edit46"_s)},
            {u"shahrstan"_s, line ? line->county : QString()}};
}

// With auto default off, Enter cannot press one of these buttons by itself if the window is placed
// in a dialog.
QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The base form is given the context before it is moved into the member, because bases are
// initialised first. The cursor and the grid come from the base form; this class keeps pointers to
// them and creates neither.
ExpenseBrowserWindow::ExpenseBrowserWindow(ExpensesContext context, QWidget *parent)
    : GridForm(context, kExpenseLinesTable, parent), m_context(std::move(context)), m_lines(recordCursor()),
      m_panel(new BalancePanel(this)), m_grid(grid()), m_notice(new ui::SlideInNotice(this)) {
    setObjectName(kExpenseBrowserName);
    setWindowTitle(texts::kBrowserCaption);
    m_lines->setDatabase(m_context.perYear());
    m_lines->setOrderBy({orderTerm(m_order)});
    // The document number is the only write of the browser's own and keeps the line's audit stamp.
    setStamp(Stamp::None);
    // F2, F5 and F10 are no keys of this window (F5 starts a new line); the delete keeps F7, the search F9.
    for (Command command : {Command::Save, Command::Refresh, Command::Sort}) setCommandKey(command, {});
    setCommandHandler(Command::Delete, [this] { removeCurrentLine(); });
    setCommandHandler(Command::Search, [this] { openSearch(); });
    setCommandHandler(Command::Close, [this] {
        m_filter = {};
        closeTable();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    auto *header = new QGridLayout;
    buildHeader(header);
    layout->addLayout(header);
    buildBulkPanel();
    layout->addWidget(m_bulk);
    buildGrid();
    layout->addWidget(m_grid, 1);
    layout->addLayout(addRowCountLine(u"rowCountValue"_s));
    auto *buttons = new QHBoxLayout;
    // The buttons and the grid are built before the menus exist. Their handlers therefore read the
    // menu members at the moment of the click and must not capture the menu pointers here.
    buildButtons(buttons);
    layout->addLayout(buttons);
    buildMenus();
    // Both signals are needed: one follows moves between lines, the other a reload, after which
    // the plan, its title and the county could belong to a row that is no longer current.
    connect(m_lines, &db::RecordCursor::currentChanged, this, &ExpenseBrowserWindow::showLineFields);
    connect(m_lines, &db::RecordCursor::rowsReloaded, this, &ExpenseBrowserWindow::showLineFields);
}

// The colouring listens to the application's focus changes. Focus can still move while the base
// classes take the child widgets apart, and the handler would then touch members that are already
// gone, so the connection is cut here first.
ExpenseBrowserWindow::~ExpenseBrowserWindow() {
    disconnect(m_fieldColouring);
}

// ---------------------------------------------------------------- building

void ExpenseBrowserWindow::buildHeader(QGridLayout *layout) {
    m_project = makeEdit(this, u"Edit33"_s);
    m_projectTitle = makeEdit(this, u"Edit48"_s, true);
    m_source = makeEdit(this, u"Edit34"_s);
    ui::readCodeDigits(m_source);
    m_sourceTitle = makeEdit(this, u"Edit49"_s, true);
    m_contract = makeEdit(this, u"Edit60"_s);
    ui::readCodeDigits(m_contract);
    m_company = makeEdit(this, u"Edit61"_s, true);
    m_contractor = makeEdit(this, u"Edit68"_s, true);
    // The company and contractor boxes are never shown. They carry the parties found by
    // contractCheck until placement reads them.
    m_company->hide();
    m_contractor->hide();
    m_plan = makeEdit(this, u"DBEdit13"_s, true);
    m_planTitle = makeEdit(this, u"DBEdit14"_s, true);
    m_county = makeEdit(this, u"DBEdit15"_s, true);
    auto *projectList = makeButton(this, u"projectListButton"_s, u"F1"_s);
    auto *sourceList = makeButton(this, u"sourceListButton"_s, u"F1"_s);
    auto *contractSearch = makeButton(this, u"contractSearchButton"_s, u"F1"_s);
    connect(projectList, &QPushButton::clicked, this, &ExpenseBrowserWindow::askProjectList);
    connect(sourceList, &QPushButton::clicked, this, &ExpenseBrowserWindow::askSourceList);
    connect(contractSearch, &QPushButton::clicked, this, &ExpenseBrowserWindow::openContractSearch);
    layout->addWidget(new QLabel(texts::kProjectLabel, this), 0, 0);
    layout->addWidget(m_project, 0, 1);
    layout->addWidget(projectList, 0, 2);
    layout->addWidget(m_projectTitle, 0, 3);
    layout->addWidget(new QLabel(texts::kSourceLabel, this), 0, 4);
    layout->addWidget(m_source, 0, 5);
    layout->addWidget(sourceList, 0, 6);
    layout->addWidget(m_sourceTitle, 0, 7);
    layout->addWidget(new QLabel(texts::kContractLabel, this), 0, 8);
    layout->addWidget(m_contract, 0, 9);
    layout->addWidget(contractSearch, 0, 10);
    layout->addWidget(new QLabel(texts::kPlanLabel, this), 1, 0);
    layout->addWidget(m_plan, 1, 1);
    layout->addWidget(m_planTitle, 1, 2, 1, 2);
    layout->addWidget(new QLabel(texts::kCountyLabel, this), 1, 4);
    layout->addWidget(m_county, 1, 5);
    // The chosen field stands out: light green while it has the focus, white otherwise, maroon text in all three.
    const auto colourFields = [this] {
        for (QLineEdit *edit : {m_project, m_source, m_contract})
            edit->setStyleSheet(edit->hasFocus() ? u"QLineEdit { background: rgb(221, 254, 184); color: maroon; }"_s
                                                 : u"QLineEdit { background: white; color: maroon; }"_s);
    };
    // Listening to the application rather than to each field lets one handler colour the field
    // that gains the focus and the one that loses it. The direct call afterwards sets the first
    // colours, before any focus change has happened.
    m_fieldColouring = connect(qApp, &QApplication::focusChanged, this, colourFields);
    colourFields();
    // Nothing is looked up while a field is being typed into; Enter starts the check. A project
    // that is found moves the focus to the source, and a source that is found moves it to the
    // contract.
    connect(m_project, &QLineEdit::returnPressed, this, &ExpenseBrowserWindow::projectLookup);
    connect(m_source, &QLineEdit::returnPressed, this, &ExpenseBrowserWindow::sourceConfirmation);
    connect(m_contract, &QLineEdit::returnPressed, this, &ExpenseBrowserWindow::contractCheck);
}

void ExpenseBrowserWindow::buildGrid() {
    // The lines are typed in the entry window only: no cell of the grid is ever typed into.
    m_grid->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setColumns({
        {u"proje"_s, texts::kColProject},
        {u"riz_fasl"_s, texts::kColChapter},
        {u"gharardad"_s, texts::kContractLabel},
        {u"tarikh"_s, texts::kColDate},
        {u"mablag"_s, texts::kColAmount, u"#,##0"_s},
        {u"cod"_s, texts::kColCode},
        {u"sarfasl"_s, texts::kColHeading},
        {u"sharh"_s, texts::kColDocument},
        {u"noe_pardakht"_s, texts::kColPaymentType},
        {u"kharaj_shomol"_s, texts::kColReference},
        {u"sorat_vazyat"_s, texts::kColStatement},
        {u"havala"_s, texts::kColRemittance},
        {u"t_havale"_s, texts::kColDate},
        {u"cod_hazine"_s, texts::kColExpenseCode},
        {u"onvan_hazine"_s, texts::kColExpenseTitle},
        {u"sharh_pardakht"_s, texts::kColDescription},
    });
    // The notice is put up before the refresh because the refresh runs inside this same call.
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        m_notice->popUp(texts::kProgramTitle, texts::kPleaseWaitNotice, mapToGlobal(rect().center()));
        refresh();
    });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_gridMenu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

void ExpenseBrowserWindow::buildBulkPanel() {
    m_bulk = new QFrame(this);
    m_bulk->setObjectName(u"Panel4"_s);
    m_bulk->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(m_bulk);
    m_bulkPlan = makeEdit(m_bulk, u"Edit69"_s);
    ui::readCodeDigits(m_bulkPlan);
    m_bulkContract = makeEdit(m_bulk, u"Edit78"_s);
    ui::readCodeDigits(m_bulkContract);
    m_bulkFrom = makeEdit(m_bulk, u"Edit70"_s);
    m_bulkTo = makeEdit(m_bulk, u"Edit71"_s);
    m_bulkFromSource = makeEdit(m_bulk, u"Edit79"_s);
    m_bulkFromCode = makeEdit(m_bulk, u"Edit81"_s);
    ui::readCodeDigits(m_bulkFromCode);
    m_bulkNewPlan = makeEdit(m_bulk, u"Edit72"_s);
    ui::readCodeDigits(m_bulkNewPlan);
    m_bulkToSource = makeEdit(m_bulk, u"Edit80"_s);
    m_bulkToCode = makeEdit(m_bulk, u"Edit82"_s);
    // The hidden boxes hold the source codes that belong to the visible titles. The bulk change is
    // built from these codes, so both boxes of a pair have to be filled together.
    m_bulkFromCode->hide();
    m_bulkToCode->hide();
    auto *fromList = makeButton(m_bulk, u"fromSourceListButton"_s, u"F1"_s);
    auto *toList = makeButton(m_bulk, u"toSourceListButton"_s, u"F1"_s);
    // The two list buttons differ in their mode string alone, which the pick list receives as its
    // mode.
    connect(fromList, &QPushButton::clicked, this, [this] { askBulkSource(u"TForm10.Button31"_s); });
    connect(toList, &QPushButton::clicked, this, [this] { askBulkSource(u"TForm10.Button32"_s); });
    // Two fields a row, each source box with its list button, the accept and cancel in the last row: the panel
    // stands above the grid, and in one column of seven rows it pushed the browser's buttons below a laptop's screen.
    const auto withList = [this](QWidget *box, QWidget *list) {
        auto *pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(box, 1);
        pair->addWidget(list);
        return pair;
    };
    // A field takes two grid columns, the label in the given one and the box in the next. Callers
    // therefore pass 0 or 2, and the boxes land in columns 1 and 3, the two that are stretched
    // below.
    const auto field = [&](int row, int column, const QString &label, QWidget *box, QWidget *list = nullptr) {
        grid->addWidget(new QLabel(label, m_bulk), row, column);
        if (list)
            grid->addLayout(withList(box, list), row, column + 1);
        else
            grid->addWidget(box, row, column + 1);
    };
    field(0, 0, texts::kPlanLabel, m_bulkPlan);
    field(0, 2, texts::kBulkContract, m_bulkContract);
    field(1, 0, texts::kBulkFromDate, m_bulkFrom);
    field(1, 2, texts::kBulkToDate, m_bulkTo);
    field(2, 0, texts::kBulkFromSource, m_bulkFromSource, fromList);
    field(2, 2, texts::kBulkNewPlan, m_bulkNewPlan);
    field(3, 0, texts::kBulkToSource, m_bulkToSource, toList);
    auto *accept = makeButton(m_bulk, u"bulkAccept"_s, texts::kAccept);
    auto *cancel = makeButton(m_bulk, u"bulkCancel"_s, texts::kCancel);
    connect(accept, &QPushButton::clicked, this, &ExpenseBrowserWindow::acceptBulkChange);
    // Cancel hides the panel and does nothing else; no change is written before accept.
    connect(cancel, &QPushButton::clicked, m_bulk, &QWidget::hide);
    auto *commands = new QHBoxLayout;
    commands->addWidget(accept);
    commands->addWidget(cancel);
    grid->addLayout(commands, 3, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Enter moves plan, contract, from date, to date, new plan.
    const QList<QLineEdit *> chain{m_bulkPlan, m_bulkContract, m_bulkFrom, m_bulkTo, m_bulkNewPlan};
    // The loop stops one short of the end: five boxes give four connections, and Enter in the new
    // plan box moves nowhere and does not start the change.
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(chain[i], &QLineEdit::returnPressed, chain[i + 1], qOverload<>(&QWidget::setFocus));
    m_bulk->hide();
}

void ExpenseBrowserWindow::buildButtons(QBoxLayout *layout) {
    // Creates a button, connects it and appends it to the row, so the order of the calls below is
    // the order on screen. The button is returned for the two callers that still need it.
    const auto button = [&](const QString &name, const QString &caption, auto handler) {
        QPushButton *b = makeButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, handler);
        layout->addWidget(b);
        return b;
    };
    button(u"BitBtn2"_s, texts::kNewLineButton, [this] { newLine(); });
    button(u"BitBtn4"_s, texts::kEditButton, [this] { editLine(); });
    button(u"BitBtn5"_s, texts::kNewPage, [this] { newPage(); });
    button(u"BitBtn8"_s, texts::kRefresh, [this] { refresh(); });
    button(u"BitBtn9"_s, texts::kSearchButton, [this] { openSearch(); });
    button(u"BitBtn13"_s, texts::kContractsButton, [this] { openContractRegister(); });
    // The reports and covers buttons start with an empty handler. Their menus open under the
    // button itself, whose pointer is known only after this call has returned, so the real handler
    // is connected further down.
    m_reportsButton = button(u"BitBtn12"_s, texts::kReportsButton, [] {});
    button(u"BitBtn11"_s, texts::kNotesButton, [this] { openNotes(); });
    button(u"BitBtn3"_s, texts::kExpenseCodingButton, [this] { openExpenseCoding(); });
    QPushButton *covers = button(u"BitBtn7"_s, texts::kCoversButton, [] {});
    button(u"BitBtn10"_s, texts::kExitButton, [this] { exitWindow(); });
    connect(m_reportsButton, &QPushButton::clicked, this, [this] { popUpMenu(m_reportsMenu, m_reportsButton); });
    connect(covers, &QPushButton::clicked, this, [this, covers] { popUpMenu(m_coversMenu, covers); });
}

// Builds one action and adds it to the menu, or leaves it as a loose action owned by the window
// when the menu is null. An empty key gives no shortcut and no entry in the key list. A null slot
// leaves the action unconnected, and callers that need an argument or a submenu connect the
// returned action themselves.
QAction *ExpenseBrowserWindow::addItem(QMenu *menu, const QString &objectName, const QString &caption,
                                       const QKeySequence &key, void (ExpenseBrowserWindow::*slot)(),
                                       QList<KeyItem> *keys) {
    auto *action = new QAction(caption, menu ? static_cast<QObject *>(menu) : this);
    action->setObjectName(objectName);
    if (!key.isEmpty()) {
        // Shown in the menu; the window dispatches the key itself, in the order grid menu, window menu, actions.
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
        if (keys) keys->append({key, action});
    }
    if (slot) connect(action, &QAction::triggered, this, slot);
    if (menu) menu->addAction(action);
    return action;
}

void ExpenseBrowserWindow::buildMenus() {
    using W = ExpenseBrowserWindow;
    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(u"PopupMenu1"_s);
    // The same key can mean different things by place: F12 here asks for the document number,
    // while outside the grid it reaches Action2 and opens the reports menu. An item joins the key
    // dispatch only through the list passed as the last argument.
    addItem(m_gridMenu, u"N1"_s, texts::kMenuEdit, Qt::Key_F4, &W::editWithConfirmation, &m_gridKeys);
    addItem(m_gridMenu, u"N2"_s, texts::kMenuNewLine, Qt::Key_F5, &W::newLine, &m_gridKeys);
    addItem(m_gridMenu, u"N3"_s, texts::kMenuDocumentNumber, Qt::Key_F12, &W::documentNumber, &m_gridKeys);
    QMenu *yearly = m_gridMenu->addMenu(texts::kMenuYearly);
    // The slot parameter takes a method without arguments, so the two yearly items pass none and
    // connect a lambda that carries their grouping.
    connect(addItem(yearly, u"N5"_s, texts::kMenuYearlyByProject, {}, nullptr, nullptr), &QAction::triggered, this,
            [this] { openYearlyAnalysis(u"project"_s); });
    connect(addItem(yearly, u"N6"_s, texts::kMenuYearlyByContract, {}, nullptr, nullptr), &QAction::triggered, this,
            [this] { openYearlyAnalysis(u"contract"_s); });
    m_sorts = new QActionGroup(this);
    // The object name is built from the column, and sortBy compares against the same "sort_"
    // prefix to set the check mark. The prefix has to change in both places together.
    for (const auto &[caption, column] : texts::kLineSorts) {
        QAction *sort = addItem(m_gridMenu, u"sort_"_s + column, caption, {}, nullptr, nullptr);
        sort->setCheckable(true);
        m_sorts->addAction(sort);
        connect(sort, &QAction::triggered, this, [this, column] { sortBy(column); });
    }
    addItem(m_gridMenu, u"N20"_s, texts::kSearch, Qt::Key_F9, &W::openSearch, &m_gridKeys);
    addItem(m_gridMenu, u"N21"_s, texts::kBack, Qt::Key_Escape, &W::exitWindow, &m_gridKeys);
    addItem(m_gridMenu, u"N22"_s, texts::kMenuDelete, Qt::Key_F7, &W::deleteWithConfirmation, &m_gridKeys);
    addItem(m_gridMenu, u"N23"_s, texts::kMenuBulkChange, {}, &W::openBulkPanel, nullptr);

    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(u"PopupMenu2"_s);
    addItem(m_windowMenu, u"MenuItem1"_s, texts::kWindowDelete, Qt::Key_F7, &W::deleteLine, &m_windowKeys);
    addItem(m_windowMenu, u"MenuItem2"_s, texts::kWindowNew, Qt::Key_F5, &W::newLine, &m_windowKeys);
    addItem(m_windowMenu, u"MenuItem3"_s, texts::kSearch, QKeySequence(Qt::CTRL | Qt::Key_F9), &W::openSearch,
            &m_windowKeys)
        ->setVisible(false);
    addItem(m_windowMenu, u"MenuItem4"_s, texts::kWindowExit, Qt::Key_Escape, &W::exitWindow, &m_windowKeys);
    addItem(m_windowMenu, u"MenuItem5"_s, texts::kWindowNextField, {}, nullptr, nullptr);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_windowMenu->popup(mapToGlobal(at)); });

    // These actions stand in no menu and are tried last. F4, F12 and F9 arrive here when the focus
    // is outside the grid; Escape is already taken by the window menu's list.
    addItem(nullptr, u"Action1"_s, texts::kMenuEdit, Qt::Key_F4, &W::editWithConfirmation, &m_actionKeys);
    connect(addItem(nullptr, u"Action2"_s, texts::kPrint, Qt::Key_F12, nullptr, &m_actionKeys), &QAction::triggered,
            this, [this] { popUpMenu(m_reportsMenu, m_reportsButton); });
    addItem(nullptr, u"Action3"_s, texts::kSearch, Qt::Key_F9, &W::openSearch, &m_actionKeys);
    addItem(nullptr, u"Action4"_s, texts::kBack, Qt::Key_Escape, &W::exitWindow, &m_actionKeys);

    m_coversMenu = new QMenu(this);
    m_coversMenu->setObjectName(u"PopupMenu3"_s);
    addItem(m_coversMenu, u"N31"_s, texts::kCoverContractual, {}, &W::openContractualCover, nullptr);
    addItem(m_coversMenu, u"N32"_s, texts::kCoverTrust, {}, &W::openTrustCover, nullptr);
    addItem(m_coversMenu, u"N33"_s, texts::kCoverTemporary, {}, &W::openTemporaryCover, nullptr);
    m_reportsMenu = new QMenu(this);
    m_reportsMenu->setObjectName(u"PopupMenu4"_s);
    addItem(m_reportsMenu, u"N41"_s, texts::kReportPaymentDetail, {}, &W::openPaymentDetail, nullptr);
    addItem(m_reportsMenu, u"N42"_s, texts::kReportDepositRefund, {}, &W::openDepositRefund, nullptr);
    addItem(m_reportsMenu, u"N43"_s, texts::kReportByChapter, {}, &W::openByChapter, nullptr);
}

// ---------------------------------------------------------------- life of the window

void ExpenseBrowserWindow::showEvent(QShowEvent *event) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and must keep the user's choice. A show asked for by the program starts with an
    // empty page.
    if (!event->spontaneous()) {
        m_bulk->hide();
        // Closing the cursor makes currentLine return nothing, so the showLineFields call below
        // empties the plan and county boxes too. The connection is then taken afresh from the
        // context for the next opening.
        m_lines->close();
        m_lines->setDatabase(m_context.perYear());
        resize(882, 696);
        m_cells.clearShown();
        renderCells();
        for (QLineEdit *edit : {m_project, m_projectTitle, m_source, m_sourceTitle}) edit->clear();
        showLineFields();
        // The focus is requested twice: at once, and again from the event loop after this show
        // event has been handled, provided the field is still shown.
        ui::runLaterWhileShown(m_project, 0, [project = m_project] { project->setFocus(); });
        m_project->setFocus();
    }
    GridForm::showEvent(event);
}

void ExpenseBrowserWindow::changeEvent(QEvent *event) {
    // The event arrives both when the window becomes active and when it stops being so. The second
    // test keeps the layout from being switched as the user leaves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keyboard::activate(ui::keyboard::kPersianLayout);
    GridForm::changeEvent(event);
}

// Leaving goes through the close command, so the handler set in the constructor drops the filter
// and closes the table on this route as well.
void ExpenseBrowserWindow::exitWindow() {
    run(Command::Close);
}

// Any one of four signs is enough: the read-only option, the table's read-only value, the guest
// value, or a guest signed in. An opening without them does not lift an earlier restriction.
void ExpenseBrowserWindow::applyOpenOptions(const ui::OpenOptions &options) {
    // Once read-only, the lines stay so for the rest of the run.
    if (options.readOnly || options.values.value(ui::openkeys::kTableReadOnly).toBool() ||
        options.values.value(ui::openkeys::kGuest).toBool() || m_context.guestSignedIn())
        setLinesReadOnly();
}

// Two flags are set. The form's own covers the base class, while m_readOnlyLines is what the
// browser's writes and its delete test and what openEntry passes on to the entry window.
void ExpenseBrowserWindow::setLinesReadOnly() {
    m_readOnlyLines = true;
    setReadOnly(true);
}

void ExpenseBrowserWindow::keyPressEvent(QKeyEvent *event) {
    const QKeySequence key(event->keyCombination());
    QWidget *focus = focusWidget();
    // Plain F1 opens the list of the field that has the focus. With the focus anywhere else it
    // falls through to the key lists and then to the base form.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        if (focus == m_project) return askProjectList();
        if (focus == m_source) return askSourceList();
        if (focus == m_contract) return openContractSearch();
    }
    const bool inGrid = focusInGrid();
    // The order decides which item wins when lists share a key. F7 in the grid finds
    // deleteWithConfirmation in the first list; F7 in a field skips that list and finds deleteLine
    // in the second. A handled key is accepted and goes no further.
    if ((inGrid && runKey(m_gridKeys, key)) || runKey(m_windowKeys, key) || runKey(m_actionKeys, key)) {
        event->accept();
        return;
    }
    // Enter belongs to the fields: it never presses a default button, not even one of the contract search, which
    // lives inside this window while it serves it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return QWidget::keyPressEvent(event);
    GridForm::keyPressEvent(event);
}

// Runs the first item whose key matches and reports whether there was one, so the caller stops at
// the first list that answers. Modifiers are part of the comparison: Ctrl+F9 does not match F9.
bool ExpenseBrowserWindow::runKey(const QList<KeyItem> &items, const QKeySequence &key) {
    for (const KeyItem &item : items) {
        if (item.key == key) {
            // Menu items act on their key even while hidden.
            item.action->trigger();
            return true;
        }
    }
    return false;
}

// The menu opens at the lower left corner of the given widget, or of the whole window when none is
// given.
void ExpenseBrowserWindow::popUpMenu(QMenu *menu, QWidget *under) {
    if (!under) under = this;
    menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

// ---------------------------------------------------------------- what other windows use

std::optional<ExpenseLine> ExpenseBrowserWindow::currentLine() const {
    // An open cursor may still stand on no row, which a position below 0 shows. Both cases come
    // back as no line, so callers have one test to make.
    if (!m_lines->isOpen() || m_lines->position() < 0) return std::nullopt;
    return ExpenseLine::fromRecord(m_lines->record());
}

// The values come from the boxes and not from the current line, so they are available while the
// grid is empty. They are matched by position and all are strings, so a swapped pair would compile
// unnoticed.
ExpensePlacement ExpenseBrowserWindow::placement() const {
    return {m_project->text(),  m_projectTitle->text(), m_source->text(),    m_sourceTitle->text(),
            m_contract->text(), m_company->text(),      m_contractor->text()};
}

// Follows the path a user takes with Enter, stopping at the first step that fails, with that
// step's warning already shown. It calls lookUpSource instead of sourceConfirmation, because the
// latter would clear the contract and open the contract search.
bool ExpenseBrowserWindow::showLine(const QString &project, const QString &source, const QString &contract, qint64 id) {
    m_project->setText(project);
    if (!projectLookup()) return false;
    m_source->setText(source);
    if (!lookUpSource()) return false;
    m_cells.clearShown();
    // The short chain runs before the contract is checked, so it takes the line that was current
    // before the new filter; the typed project and source are already the new ones.
    runChain(BalanceChain::Short);
    m_contract->setText(contract);
    if (!contractCheck()) return false;
    // An id of 0 or less means no particular line and leaves the cursor on the last one, where
    // applyGridFilter put it. A line that is not found does not change the result, which is true
    // once the contract is accepted.
    if (id > 0) m_lines->locate(m_lines->identityColumn(), id);
    return true;
}

// The parties passed in are provisional: contractCheck clears both boxes and fills them again from
// the contracts database. The read-only flag can be switched on here but not off, since false
// leaves the present state alone.
void ExpenseBrowserWindow::acceptContract(const QString &contract, const QString &company, const QString &contractor,
                                          bool linesReadOnly) {
    m_contract->setText(contract);
    m_company->setText(company);
    m_contractor->setText(contractor);
    if (linesReadOnly) setLinesReadOnly();
    contractCheck();
}

void ExpenseBrowserWindow::focusContract(const QWidget *closedSearch) {
    ui::handKeysBack(this, closedSearch);
    m_contract->setFocus();
}

// The codes are taken as given, without a lookup. Clearing the contract makes contractCheck take
// its empty branch, which lists the lines of the project and source and moves to the last one. The
// refresh comes after that, because the full chain works from the current line.
void ExpenseBrowserWindow::fillProjectAndSource(const QString &project, const QString &source) {
    m_project->setText(project);
    m_source->setText(source);
    m_contract->clear();
    contractCheck();
    refresh();
}

void ExpenseBrowserWindow::refresh() {
    runChain(BalanceChain::Full);
}

// The lines are read again before the chain runs, so that the current line handed to it carries
// the values just saved and not those from before the save.
void ExpenseBrowserWindow::recompute() {
    if (m_lines->isOpen()) m_lines->refresh();
    runChain(BalanceChain::Recompute);
}

// ---------------------------------------------------------------- balance panel

void ExpenseBrowserWindow::runChain(BalanceChain chain) {
    const BalanceInputs inputs{currentLine(), m_project->text(), m_source->text()};
    // Flagged parties are looked for in the full chain alone, and only for a line with a contract.
    // If that check fails, the method leaves before the balance rule runs, and the panel keeps its
    // earlier figures.
    if (chain == BalanceChain::Full && inputs.line && !inputs.line->contract.isEmpty()) {
        const ExpenseLine &line = *inputs.line;
        const FlaggedPartyResult flagged =
            checkFlaggedParties(m_context.perYear(), m_context.contracts(), line.project, line.source, line.contract);
        if (!flagged.ok()) {
            ui::showWarning(this, flagged.error);
            return;
        }
        showPartyWarnings(m_context.registry, this, line, flagged.warnings);
    }
    // The rule writes straight into the shared cells, and a run that ends in an error may have
    // written some of them. They are therefore drawn whatever the outcome, and before the
    // warnings, so the user reads a message beside the figures it concerns.
    const BalanceOutcome outcome = BalanceRule(m_context.perYear(), m_context.contracts()).run(chain, inputs, m_cells);
    renderCells();
    for (const QString &message : outcome.messages) ui::showWarning(this, message);
    if (!outcome.ok()) ui::showWarning(this, outcome.error);
}

void ExpenseBrowserWindow::renderCells() {
    m_panel->render(m_cells);
}

// Without a current line the three boxes are emptied, so that they do not go on showing the plan
// and county of the line that was there before.
void ExpenseBrowserWindow::showLineFields() {
    const std::optional<ExpenseLine> line = currentLine();
    m_plan->setText(line ? line->plan : QString());
    m_planTitle->setText(line ? line->planTitle : QString());
    m_county->setText(line ? line->county : QString());
}

// ---------------------------------------------------------------- choosing project, source and contract

bool ExpenseBrowserWindow::projectLookup() {
    QString error;
    // A project typed in Persian or Arabic-Indic digits, or with blanks around, is the project of its stored code,
    // and is shown so, since the lines are chosen by the box's text.
    const QString typed = m_project->text();
    const QString code = db::lookupText(u"list_proje"_s, u"cod_proje"_s, typed);
    const std::optional<QVariant> title = firstValue(m_context.perYear(), u"list_proje"_s, u"onvan_proje"_s,
                                                     Condition::equals(u"cod_proje"_s, code), &error);
    // The box is rewritten only for a project that exists. An unknown one stays as typed, so the
    // user can correct it.
    if (title && code != typed) m_project->setText(code);
    if (!title) {
        // No title can mean a failed query or a missing project. The error text tells them apart:
        // when it is empty the query ran and found nothing.
        ui::showWarning(this, error.isEmpty() ? texts::kNoSuchRecord : error);
        m_projectTitle->clear();
        m_project->setFocus();
        return false;
    }
    m_projectTitle->setText(title->toString());
    m_source->setFocus();
    return true;
}

bool ExpenseBrowserWindow::lookUpSource() {
    QString error;
    std::optional<QVariant> title;
    // The code box reads as every code box does ("2", "02" and "۲" are 2); the lines carry the code in its plain
    // digits, so a code that is found is shown so and the lines are chosen by that text.
    const std::optional<qint64> code = readTypedCode(m_source->text());
    // A text that is no code skips the query and leaves the title unset, so it ends in the same
    // warning as an unknown code.
    if (code) title = firstValue(m_context.perYear(), u"Manb"_s, u"Manb"_s, Condition::equals(u"Cod"_s, *code), &error);
    // A title can be present only when a code was read, which is what allows the dereference here.
    if (title) m_source->setText(plainAmount(*code));
    if (!title) {
        // An unknown code stops here: the chain never runs on an earlier choice's title.
        ui::showWarning(this, error.isEmpty() ? texts::kNoSuchRecord : error);
        m_sourceTitle->clear();
        m_source->setFocus();
        return false;
    }
    m_sourceTitle->setText(title->toString());
    return true;
}

bool ExpenseBrowserWindow::sourceConfirmation() {
    if (!lookUpSource()) return false;
    // The contract and its parties belonged to the earlier choice and must not be carried over to
    // the new source.
    m_contract->clear();
    m_company->clear();
    m_contractor->clear();
    m_contract->setFocus();
    // A source may exist with an empty title. The choice still counts as confirmed, but neither
    // the short chain nor the contract search is started.
    if (m_sourceTitle->text().isEmpty()) return true;
    // The short chain does not have to write every cell, and an unwritten cell keeps its text.
    // Without this step, figures of the previous project could stand beside the new ones.
    m_cells.clearShown();
    runChain(BalanceChain::Short);
    openContractSearch();
    return true;
}

bool ExpenseBrowserWindow::contractCheck() {
    const QString contract = m_contract->text();
    // The company and contractor are always those of the contract in the field, never of one chosen before.
    m_company->clear();
    m_contractor->clear();
    // An empty contract is a valid choice and lists the lines of every contract under the project
    // and source.
    if (contract.isEmpty()) {
        applyGridFilter(false);
        return true;
    }
    QString error;
    // There are three outcomes: no value for a failed read, a value with found unset for an
    // unknown contract, and the parties themselves. The first two leave before the filter is
    // touched, so the grid goes on listing what it listed before.
    const std::optional<ContractParties> found =
        contractParties(m_context.contracts(), m_project->text(), contract, &error);
    if (!found) {
        ui::showWarning(this, error);
        return false;
    }
    if (!found->found) {
        ui::showWarning(this, texts::kNoSuchContract);
        m_contract->setFocus();
        return false;
    }
    m_company->setText(found->company);
    m_contractor->setText(found->contractor);
    // A contract with one of these two statuses brings a warning but is not refused; its lines are
    // listed all the same.
    if (isOneOfTitles(found->status, {texts::kArticle48, texts::kArticle46}))
        ui::showWarning(this, texts::kContractStatusPrefix + found->status + u' ' + texts::kContractStatusSuffix);
    applyGridFilter(true);
    return true;
}

void ExpenseBrowserWindow::applyGridFilter(bool withContract) {
    // The filter compares the stored codes with the texts of the boxes. This is why the lookups
    // write the stored form back: "02" left in the source box would not match lines that carry
    // "2".
    m_filter = Condition::equals(u"proje"_s, m_project->text()) && Condition::equals(u"manb"_s, m_source->text());
    if (withContract) m_filter &= Condition::equals(u"gharardad"_s, m_contract->text());
    m_lines->setDatabase(m_context.perYear());
    m_lines->setFilter(m_filter);
    m_lines->setOrderBy({orderTerm(m_order)});
    // When the lines cannot be opened, the focus stays where it was. Otherwise the cursor goes to
    // the last line in the present order, which becomes the current line for the panel and the
    // commands.
    if (!m_lines->open()) return;
    m_lines->last();
    m_grid->setFocus();
}

void ExpenseBrowserWindow::askProjectList() {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this);
    ui::askPickList(*m_context.registry, {.mode = u"TForm13.Button8"_s, .target = &target});
}

void ExpenseBrowserWindow::askSourceList() {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this);
    // The action name is tied to sourceConfirmation, so a source picked from the list can be taken
    // through the same steps as one confirmed with Enter: the lookup, the short chain and the
    // contract search.
    target.setAction(u"MenuItem55"_s, [this] { sourceConfirmation(); });
    ui::askPickList(*m_context.registry, {.mode = u"TForm10.Button3"_s, .target = &target});
}

void ExpenseBrowserWindow::askBulkSource(const QString &mode) {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this);
    ui::askPickList(*m_context.registry, {.mode = mode, .target = &target});
}

void ExpenseBrowserWindow::openContractSearch() {
    // The search is opened non-modal, so this call does not wait for a contract to be chosen. The
    // project box is passed along as it stands, even when empty.
    openWindow(windows::kContractSearch,
               {{handover::kSearchMode, handover::kExpensesMode}, {handover::kProject, m_project->text()}}, false);
}

// ---------------------------------------------------------------- lines

int ExpenseBrowserWindow::openWindow(const QString &name, const QVariantMap &values, bool modal) {
    // Without a registry nothing opens and -1 comes back. The caller's name is inserted last, so
    // it replaces any value already given under that key.
    if (!m_context.registry) return -1;
    ui::OpenOptions options;
    options.modal = modal;
    options.values = values;
    options.values.insert(handover::kCaller, kExpenseBrowserName);
    options.opener = this;
    return m_context.registry->open(name, options);
}

QVariantMap ExpenseBrowserWindow::lineValues(const ExpenseLine &line) const {
    return {{handover::kProject, line.project},     {handover::kProjectTitle, line.projectTitle},
            {handover::kSource, line.source},       {handover::kPlan, line.plan},
            {handover::kPlanTitle, line.planTitle}, {handover::kContract, line.contract}};
}

bool ExpenseBrowserWindow::allowed(ui::Right right) {
    return rightsAllow(ui::RightsRequest{right, ui::RightsVariant::Common});
}

// A write of the browser's own passes the rights test and is refused on a read-only opening.
bool ExpenseBrowserWindow::mayWriteLines(ui::Right right) {
    // The right is tested before the read-only state, so a user without the right does not get the
    // message about a read-only opening.
    if (!allowed(right)) return false;
    if (!m_readOnlyLines) return true;
    ui::showAccessRestricted(m_context.registry, this);
    return false;
}

// The restricted user acts on its own lines without the code; every other user gives the code first.
bool ExpenseBrowserWindow::mayActOnOwnLine() {
    // An empty restricted name means there is no such user, and everybody is asked for the code.
    // The restricted user is not offered the code for someone else's line; that case, like having
    // no line, simply returns false.
    const QString restricted = m_context.restrictedUserName();
    if (!restricted.isEmpty() && m_context.session().userName == restricted) {
        const std::optional<ExpenseLine> line = currentLine();
        return line && line->stampUser == restricted;
    }
    return ui::confirmCode(this, m_context.confirmationCodeMatches);
}

// The entry window is opened modal with this window as its opener, and read-only lines make it
// read-only too. The focus is requested again afterwards, also when there is no registry and
// nothing was opened.
void ExpenseBrowserWindow::openEntry(const QString &mode) {
    ui::OpenOptions options;
    options.modal = true;
    options.readOnly = m_readOnlyLines;
    options.values = {{handover::kMode, mode}, {handover::kCaller, kExpenseBrowserName}};
    options.opener = this;
    if (m_context.registry) m_context.registry->open(windows::kEntry, options);
    refocusAfterEntry();
}

// The focus is sent to another box first because setting it on a widget that already has it
// changes nothing. The detour gives the grid a real change of focus, 100 ms later and only while
// the window is still shown.
void ExpenseBrowserWindow::refocusAfterEntry() {
    ui::runLaterWhileShown(this, 100, [this] {
        m_sourceTitle->setFocus();
        m_grid->setFocus();
    });
}

void ExpenseBrowserWindow::newLine() {
    m_bulk->hide();
    if (!allowed(ui::Right::Delete)) return;
    if (m_project->text().isEmpty() || m_source->text().isEmpty()) {
        ui::showWarning(this, texts::kEnterProjectAndSource);
        return;
    }
    // Setting a cell changes the stored text alone, so the panel has to be drawn again for Edit1
    // to appear empty while the entry window is open.
    m_cells.set(u"Edit1"_s, {});
    renderCells();
    openEntry(u"new"_s);
}

void ExpenseBrowserWindow::editLine() {
    if (!allowed(ui::Right::Delete)) return;
    if (m_project->text().isEmpty() || m_source->text().isEmpty()) {
        ui::showWarning(this, texts::kEnterPlanAndSource);
        return;
    }
    openEntry(u"edit"_s);
}

// The grid menu's edit item and F4 come through here; the edit button calls editLine directly.
void ExpenseBrowserWindow::editWithConfirmation() {
    if (mayActOnOwnLine()) editLine();
}

void ExpenseBrowserWindow::deleteLine() {
    runDelete(false);
}

void ExpenseBrowserWindow::deleteWithConfirmation() {
    runDelete(true);
}

// The delete handler takes no arguments, so the route is passed in a member for the length of the
// command. The rollback restores the previous value on every way out, and a later delete started
// by the command itself does not inherit this answer.
void ExpenseBrowserWindow::runDelete(bool asksCode) {
    const QScopedValueRollback asking(m_deleteAsksCode, std::optional<bool>(asksCode));
    run(Command::Delete);
}

// The focus often sits on a child of the grid, such as its viewport, so comparing with the grid
// itself is not enough.
bool ExpenseBrowserWindow::focusInGrid() const {
    QWidget *focus = focusWidget();
    return focus && (focus == m_grid || m_grid->isAncestorOf(focus));
}

// The delete command, after its rights test: in the grid the code (or the restricted user's own line) first, then
// the question.
void ExpenseBrowserWindow::removeCurrentLine() {
    // A set flag decides: true from the grid menu's delete asks, false from the window menu's does
    // not. When the command was started without either, the focus decides, so a delete with the
    // focus in the grid asks. The checks run from here down to the yes or no question, and nothing
    // is removed before the last of them.
    if (m_deleteAsksCode.value_or(focusInGrid()) && !mayActOnOwnLine()) return;
    if (!currentLine()) return;
    if (m_readOnlyLines) {
        ui::showAccessRestricted(m_context.registry, this);
        return;
    }
    if (!ui::askYesNo(this, texts::kDeleteLineQuestion)) return;
    m_lines->remove();
    m_grid->setFocus();
}

// Changes one field of the current line through the form's own cursor and save. If setting the
// value or saving it fails, the pending edit is cancelled, so the row is not left changed but
// unsaved.
void ExpenseBrowserWindow::documentNumber() {
    const std::optional<ExpenseLine> line = currentLine();
    if (!line) return;
    if (!mayWriteLines(ui::Right::Insert)) return;
    const std::optional<QString> typed =
        ui::askText(this, texts::kDocumentCaption, texts::kDocumentPrompt, line->document);
    // A cancelled prompt gives no value and an unchanged number needs no write; both leave the
    // line untouched.
    if (!typed || *typed == line->document) return;
    const QString &number = *typed;
    // Only the document number is written (the form writes no stamp): the line keeps its audit stamp.
    if (!m_lines->setValue(u"sharh"_s, number) || save() != ui::SaveOutcome::Saved) m_lines->cancel();
}

// Empties the window for a new choice. The cursor is closed before the line's fields are shown, so
// that they find no current line and go blank. The working cells keep their amounts, because
// clearShown empties the shown ones alone.
void ExpenseBrowserWindow::newPage() {
    m_bulk->hide();
    m_lines->close();
    m_filter = {};
    showLineFields();
    m_cells.clearShown();
    renderCells();
    for (QLineEdit *edit : {m_project, m_projectTitle, m_source, m_sourceTitle, m_contract, m_company, m_contractor})
        edit->clear();
    m_project->setFocus();
}

// The column is kept in m_order so that the next project or contract opens in the same order. With
// the lines closed, the new order waits for that opening; with them open, they are read again at
// once.
void ExpenseBrowserWindow::sortBy(const QString &column) {
    m_order = column;
    for (QAction *sort : m_sorts->actions()) sort->setChecked(sort->objectName() == u"sort_"_s + column);
    m_lines->setOrderBy({orderTerm(column)});
    if (m_lines->isOpen()) m_lines->refresh();
}

// ---------------------------------------------------------------- bulk plan change

void ExpenseBrowserWindow::openBulkPanel() {
    // The panel starts from the current line, with its date in both date boxes, so the range
    // begins as a single day. Without a line these boxes are emptied, and the change would be
    // refused until they are filled.
    const std::optional<ExpenseLine> line = currentLine();
    m_bulkPlan->setText(line ? line->plan : QString());
    m_bulkFrom->setText(line ? line->date : QString());
    m_bulkTo->setText(line ? line->date : QString());
    m_bulkContract->setText(line ? line->contract : QString());
    m_bulk->show();
    m_bulkPlan->setFocus();
}

void ExpenseBrowserWindow::acceptBulkChange() {
    if (!mayWriteLines(ui::Right::Insert)) return;
    // The request is filled by position with five strings; both sources start unset and are added
    // below when chosen.
    BulkPlanChange change{m_bulkPlan->text(),    m_bulkContract->text(), m_bulkFrom->text(), m_bulkTo->text(),
                          m_bulkNewPlan->text(), std::nullopt,           std::nullopt};
    // The visible title decides whether the change is limited to one source. Emptying that box
    // lifts the limit even while the hidden code box still holds its text.
    if (!m_bulkFromSource->text().isEmpty())
        change.fromSource = SourcePick{m_bulkFromCode->text(), m_bulkFromSource->text()};
    if (!m_bulkToCode->text().isEmpty()) change.toSource = SourcePick{m_bulkToCode->text(), m_bulkToSource->text()};
    // A refusal comes back before anything was written and ends in its own message in the cases
    // below. After any of them the panel stays open with its texts, ready to be corrected.
    const BulkPlanChangeResult result = runBulkPlanChange(m_context.perYear(), m_context.contracts(), change);
    switch (result.refusal) {
    case BulkPlanChangeResult::Refusal::MissingInput:
        ui::showWarning(this, texts::kEnterBulkInput);
        return;
    case BulkPlanChangeResult::Refusal::ImpossibleDate:
        // The date check's message for the first box that is no date, which takes the focus.
        ui::readTypedDateBoxes(this, {m_bulkFrom, m_bulkTo});
        return;
    case BulkPlanChangeResult::Refusal::ReversedDates:
        ui::showWarning(this, ui::texts::kReversedDateRange);
        m_bulkFrom->setFocus();
        return;
    case BulkPlanChangeResult::Refusal::CannotLeave:
        ui::showWarning(this, texts::kBulkCannotLeave);
        return;
    case BulkPlanChangeResult::Refusal::None:
        break;
    }
    // The lines are read again because moved ones may no longer fit their place or the filter.
    // This happens before the error is looked at, so the grid is current in both cases.
    if (m_lines->isOpen()) m_lines->refresh();
    if (!result.error.isEmpty()) {
        ui::showWarning(this, result.error);
        return;
    }
    // An update that ran but matched neither a line nor a contract row is no error, and the user
    // is told that no such record was found.
    ui::showWarning(this, result.changedAny() ? texts::kBulkChanged : texts::kNoSuchRecord);
}

// ---------------------------------------------------------------- other windows

void ExpenseBrowserWindow::openSearch() {
    openWindow(windows::kSearch, {}, true);
}

void ExpenseBrowserWindow::openNotes() {
    const std::optional<ExpenseLine> line = currentLine();
    if (!line || line->project.isEmpty()) return;
    openWindow(windows::kNotes, {{handover::kProject, line->project}, {handover::kProjectTitle, line->projectTitle}},
               true);
}

void ExpenseBrowserWindow::openExpenseCoding() {
    // The editor decides by the user's rights whether its table opens read-only.
    if (!m_context.registry) return;
    // The options come ready from the expense coding module, so the caller and the opener are
    // added to them here; openWindow would start from empty options and lose what they hold.
    ui::OpenOptions options = basedata::expenseCodingOpening();
    options.values.insert(handover::kCaller, kExpenseBrowserName);
    options.opener = this;
    m_context.registry->open(windows::kExpenseCoding, options);
}

void ExpenseBrowserWindow::openContractRegister() {
    const std::optional<ExpenseLine> line = currentLine();
    // The register is opened for one contract, so without a line or a contract the user is warned
    // and nothing opens.
    if (!line || line->contract.isEmpty()) {
        ui::showWarning(this, texts::kNoSuchContract);
        return;
    }
    openWindow(
        windows::kContractRegister,
        {{handover::kProject, line->project}, {handover::kContract, line->contract}, {handover::kSource, line->source}},
        true);
}

void ExpenseBrowserWindow::openYearlyAnalysis(const QString &by) {
    const std::optional<ExpenseLine> line = currentLine();
    // Without a current line the analysis still opens, with the grouping as its one value from
    // here.
    QVariantMap values = line ? lineValues(*line) : QVariantMap();
    values.insert(handover::kBy, by);
    openWindow(windows::kYearlyAnalysis, values, true);
}

void ExpenseBrowserWindow::openPaymentDetail() {
    if (!m_context.registry) return;
    // The project and source are set on the report before it is opened, so it already has them
    // when it appears.
    if (auto *report = m_context.registry->windowAs<reports::PaymentDetailWindow>(windows::kPaymentDetail)) {
        report->setProjectAndSource(m_project->text(), m_source->text());
        // The report keeps this callback and may call it after the browser is gone, so the browser
        // is held by a guarded pointer and an empty status is returned then. While the browser
        // lives, a call refills it with the report's project and source.
        report->setStatusSource(
            [browser = QPointer<ExpenseBrowserWindow>(this)](const QString &project, const QString &source) {
                return browser ? projectStatus(*browser, project, source) : reports::ProjectStatus();
            });
    }
    openWindow(
        windows::kPaymentDetail,
        {{handover::kProject, m_project->text()}, {handover::kSource, m_source->text()}, {handover::kBySource, true}},
        true);
}

void ExpenseBrowserWindow::openDepositRefund() {
    const std::optional<ExpenseLine> line = currentLine();
    // This report opens without a current line as well, with an empty contract.
    openWindow(windows::kDepositRefund, {{handover::kContract, line ? line->contract : QString()}}, true);
}

void ExpenseBrowserWindow::openByChapter() {
    if (!m_context.registry) return;
    const std::optional<ExpenseLine> line = currentLine();
    const QString project = line ? line->project : QString();
    const QString title = line ? line->projectTitle : QString();
    // A window the registry can hand over is told its project directly, and the method ends there.
    // Otherwise it is opened by name, with the same project and title passed as values.
    if (auto *report = m_context.registry->windowAs<reports::ChapterRepresentativeWindow>(windows::kByChapter)) {
        report->showForProject(project, title);
        return;
    }
    openWindow(windows::kByChapter,
               {{handover::kOneProject, true}, {handover::kProject, project}, {handover::kProjectTitle, title}}, false);
}

void ExpenseBrowserWindow::openContractualCover() {
    const std::optional<ExpenseLine> line = currentLine();
    // The cover needs the contract code, the contract and the statement type; if one is missing,
    // nothing happens and no message is shown.
    if (!line || line->contractCode.isEmpty() || line->contract.isEmpty() || line->statementType.isEmpty()) return;
    QString error;
    // The query only establishes that a cover row exists for this contract code, contract and
    // project. The ID it returns is not passed on.
    const auto found =
        firstValue(m_context.perYear(), u"rokesh_peymani"_s, u"ID"_s,
                   Condition::equals(u"k_g"_s, line->contractCode) &&
                       Condition::equals(u"garardad"_s, line->contract) && Condition::equals(u"proje"_s, line->project),
                   &error);
    // A failed query is reported, while a row that is simply missing ends the method without a
    // message.
    if (!error.isEmpty()) ui::showWarning(this, error);
    if (!found) return;
    openWindow(windows::kContractualCover,
               {{handover::kContractCode, line->contractCode},
                {handover::kContract, line->contract},
                {handover::kProject, line->project},
                {handover::kRemittance, line->remittance},
                {handover::kStatementType, line->statementType}},
               false);
}

// A current line is all this cover asks for; fields of the line that are empty are passed on
// empty. The amount is converted to text, as the value handed over is a string.
void ExpenseBrowserWindow::openTrustCover() {
    const std::optional<ExpenseLine> line = currentLine();
    if (!line) return;
    openWindow(windows::kTrustCover,
               {{handover::kProject, line->project},
                {handover::kRemittance, line->remittance},
                {handover::kRemittanceDate, line->remittanceDate},
                {handover::kAmount, plainAmount(line->amount)},
                {handover::kDescription, line->description},
                {handover::kChapter, line->chapter}},
               false);
}

void ExpenseBrowserWindow::openTemporaryCover() {
    const std::optional<ExpenseLine> line = currentLine();
    // Here the user is told when there is no line or when the contract code or contract is
    // missing. The statement type is not required for this cover.
    if (!line || line->contractCode.isEmpty() || line->contract.isEmpty()) {
        ui::showWarning(this, texts::kCoverIncomplete);
        return;
    }
    openWindow(windows::kTemporaryCover,
               {{handover::kContractCode, line->contractCode},
                {handover::kContract, line->contract},
                {handover::kRemittance, line->remittance},
                {handover::kRemittanceDate, line->remittanceDate},
                {handover::kChapter, line->chapter},
                {handover::kDescription, line->description},
                {handover::kCode, line->code},
                {handover::kAmount, plainAmount(line->amount)}},
               false);
}

// The cast gives null both when the registry has no window to return and when the window is not an
// ExpenseBrowser, so callers have to test the result before using it.
ExpenseBrowser *expenseBrowser(ui::WindowRegistry &registry) {
    return dynamic_cast<ExpenseBrowser *>(registry.window(kExpenseBrowserName));
}

} // namespace vartash::expenses

#include "moc_expense_browser_window.cpp"
