/*
 * Runs the window over the table `monitor`: a grid, a range panel, a filter bar, a panel for new
 * documents and the menus that move a document through the departments. The panels' controls are
 * turned into one condition, which m_cursor applies to the list. State moves and text edits set
 * values on the cursor's current row and postRow stores them, while a new document is inserted
 * past the cursor, which then reads again. Each showing by the program starts in showEvent with a
 * freshly opened, unfiltered table. Closing goes through leave, which settles an unsaved change
 * first.
 */
#include "expenses/tracking/tracking_window.h"

#include "db/record_cursor.h"
#include "expenses/tracking/tracking_companies_window.h"
#include "expenses/tracking/tracking_texts.h"
#include "expenses/tracking/tracking_type_window.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_range.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/window_registry.h"
#include "ui/code_box.h"
#include "ui/column_prompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace tt = tracking_texts;

namespace {

// One 16 by 16 picture per state: empty, entered, approved, warned, returned.
QIcon stateIcon(const QString &state) {
    // The keys are the state texts as they stand in the department columns. State "3", for
    // example, gives the red 0xdc2626, and a text that is not listed gets the light grey of the
    // empty state.
    static const QHash<QString, QColor> colours = {{u"1"_s, QColor(0x3b, 0x82, 0xf6)},
                                                   {u"2"_s, QColor(0x16, 0xa3, 0x4a)},
                                                   {u"3"_s, QColor(0xdc, 0x26, 0x26)},
                                                   {u"4"_s, QColor(0x93, 0x33, 0xea)}};
    // Kept for the life of the program and used without a lock, so stateIcon belongs on the GUI
    // thread, where pixmaps are painted anyway.
    static QHash<QString, QIcon> cache;
    // Unlisted states share the empty key: "" and "7" both lead to the same grey icon. The cache
    // therefore never holds more than five icons, whatever the column contains.
    const QString key = colours.contains(state) ? state : QString();
    if (!cache.contains(key)) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::darkGray, 1));
        painter.setBrush(colours.value(key, QColor(0xe5, 0xe7, 0xeb)));
        // The circle runs from 1.5 to 14.5 and the pen, one pixel wide, adds half a pixel on each
        // side. The drawing covers 1 to 15 and leaves a clear pixel at every edge of the 16 by 16
        // picture.
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        cache.insert(key, QIcon(pixmap));
    }
    return cache.value(key);
}

// Shows a department's state as its picture in place of the number.
class StateIconDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model, text included, so it has to run first;
    // called last, it would put the number back. The state is trimmed before the lookup, so "2 "
    // finds the picture of "2". Clearing the text changes the drawing alone, and the model keeps
    // its value.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->icon = stateIcon(index.data(Qt::DisplayRole).toString().trimmed());
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
        option->decorationAlignment = Qt::AlignCenter;
        option->text.clear();
    }
};

// Both ends are included, and one-digit numbers are padded: 3 becomes "03". The padding is needed
// twice, since presetRange finds its entry by the two-digit text of the date and
// filterFromControls joins the texts into a bound.
QComboBox *twoDigitList(QWidget *parent, const QString &name, int from, int to) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    for (int i = from; i <= to; ++i) box->addItem(u"%1"_s.arg(i, 2, 10, QLatin1Char('0')));
    return box;
}

// Starts on the last year of the list, or on no entry when the list is empty. presetRange leaves
// the years alone, so this choice stays in the range until the user changes it.
QComboBox *yearList(QWidget *parent, const QString &name, const QString &fiscalYear) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(trackingYearList(fiscalYear));
    box->setCurrentIndex(box->count() - 1);
    return box;
}

// The departments in the grid's order, which puts cheque issue before accounts.
const QList<TrackingDepartment> &gridOrder() {
    using D = TrackingDepartment;
    // The secretariat stands here twice, once for documents coming in and once for those going
    // out. This list decides both the state columns and which of them get pictures; the menus
    // follow trackingDepartments() instead, so a new department must be added here as well to show
    // in the grid.
    static const QList<D> order = {D::SecretariatIn, D::Review,         D::Credits,     D::ChequeIssue, D::Accounts,
                                   D::Pms,           D::SecretariatOut, D::Comptroller, D::Archive};
    return order;
}

// Opened this way, a window returns its result to the caller, which pickCompany and changeType
// compare with QDialog::Accepted before they read the choice.
ui::OpenOptions modalOpening(QWidget *opener) {
    ui::OpenOptions options;
    options.modal = true;
    options.opener = opener;
    return options;
}

// The switch has no default, which lets the compiler warn when a new action lacks a prefix. The
// prefixes also name the submenus, as in "enter_menu", so changing one renames objects that may be
// looked up by name.
QString actionPrefix(TrackingAction action) {
    switch (action) {
    case TrackingAction::Enter:
        return u"enter"_s;
    case TrackingAction::Approve:
        return u"approve"_s;
    case TrackingAction::Warning:
        return u"warning"_s;
    case TrackingAction::Return:
        return u"return"_s;
    case TrackingAction::Clear:
        return u"clear"_s;
    }
    return {};
}

} // namespace

// Joins the action prefix, an underscore and the department's state column. The names are distinct
// as long as no two departments share a state column.
QString trackingActionName(TrackingAction action, TrackingDepartment department) {
    return actionPrefix(action) + u'_' + trackingColumns(department).state;
}

// The base class is initialised first and receives `context` while it is still whole; then it is
// moved into m_context. The body must read m_context, because the parameter is empty or
// unspecified from there on.
TrackingWindow::TrackingWindow(ExpensesContext context, QWidget *parent)
    : GridForm(context, kTrackingTable, parent), m_context(std::move(context)), m_cursor(recordCursor()),
      m_grid(grid()) {
    setObjectName(kTrackingWindowName);
    setWindowTitle(tt::kMonitorCaption);
    resize(1100, 640);

    // Enter, approve and clear leave the row changed; moving off it stores the change.
    m_cursor->setPendingPolicy(db::RecordCursor::PendingPolicy::Post);
    // The department columns carry their own user, date and time; `date_sabt` is the document's date.
    setStamp(Stamp::None);
    // Delete asks its question before the rights test (deleteRow); leaving asks about the pending change first.
    setCommandHandler(Command::Delete, [this] { deleteRow(); });
    // The command carries no rights request of its own, so the rightsAllow call in deleteRow is
    // the test for deleting and has to stay there.
    setRightsRequest(Command::Delete, std::nullopt);
    setCommandHandler(Command::Close, [this] {
        if (leave()) closeTable();
    });

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    bar->setObjectName(u"MainMenu1"_s);
    layout->setMenuBar(bar);
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"PopupMenu1"_s);

    layout->addWidget(buildRangePanel());
    layout->addWidget(buildFilterBar());
    layout->addWidget(buildNewDocumentPanel());

    m_grid->setEditable(false);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    QList<ui::GridColumn> columns = {{u"radif"_s, tt::kColRow},      {u"sherkat"_s, tt::kColPayee},
                                     {u"t2"_s, tt::kColSource},      {u"gharardad"_s, tt::kColContractShort},
                                     {u"noe_sanad"_s, tt::kColType}, {u"havale"_s, tt::kColRemittance},
                                     {u"sal"_s, tt::kColYear},       {u"date_sabt"_s, tt::kColPaymentDate}};
    for (TrackingDepartment d : gridOrder()) {
        const TrackingDepartmentColumns &c = trackingColumns(d);
        columns.append({c.state, d == TrackingDepartment::Pms ? tt::kDeptPmsGrid : c.menuCaption, {}, 60});
    }
    columns.append({u"tozihat"_s, tt::kColComment});
    m_grid->setColumns(columns);
    // The columns are known once the table is read; the icons are put on them again at every reading.
    auto *icons = new StateIconDelegate(m_grid);
    // Column positions are looked up by field name at each reading, not remembered. A missing
    // model or field gives -1 and is skipped. One delegate serves all nine columns; the grid is
    // its parent and deletes it, since setting a delegate on a column does not pass ownership.
    connect(m_cursor, &db::RecordCursor::rowsReloaded, this, [this, icons] {
        const auto *shown = qobject_cast<ui::GridColumnsModel *>(m_grid->model());
        for (TrackingDepartment d : gridOrder()) {
            const int column = shown ? shown->columnOfField(trackingColumns(d).state) : -1;
            if (column >= 0) m_grid->setItemDelegateForColumn(column, icons);
        }
    });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // it through the grid would shift the menu by the size of the headers.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_grid->viewport()->mapToGlobal(at)); });
    layout->addWidget(m_grid, 1);
    layout->addLayout(addRowCountLine(u"rowCountValue"_s));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(u"Button5"_s, tt::kRawEditButton, [this] { openRawEditor(); }));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    buildMenus();
    // Payees and comments are typed in Persian: a click into their boxes asks for the Persian layout.
    for (QWidget *box : QList<QWidget *>{m_filterPayee, m_filterRemittance, m_filterContract, m_filterComment, m_payee,
                                         m_number, m_contract, m_comment})
        box->installEventFilter(this);
    // The bar shows the same action objects as the popup menu, so disabling one takes effect in
    // both. They are copied here once: buildMenus must have run before, and an action added to
    // m_menu later would be missing from the bar.
    for (QAction *action : m_menu->actions()) bar->addAction(action);
}

// The window owns the action, as QMenu::addAction takes no ownership of an existing one. `run` is
// moved into the connection and lives as long as the action does.
QAction *TrackingWindow::addAction(QMenu *menu, const QString &objectName, const QString &caption,
                                   std::function<void()> run) {
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    menu->addAction(action);
    return action;
}

void TrackingWindow::buildMenus() {
    const QList<std::pair<TrackingAction, QString>> stateMenus = {{TrackingAction::Enter, tt::kMenuEnter},
                                                                  {TrackingAction::Approve, tt::kMenuApprove},
                                                                  {TrackingAction::Warning, tt::kMenuWarning},
                                                                  {TrackingAction::Clear, tt::kMenuClear}};
    for (const auto &[action, caption] : stateMenus) {
        QMenu *sub = m_menu->addMenu(caption);
        sub->setObjectName(actionPrefix(action) + u"_menu"_s);
        for (const TrackingDepartmentColumns &d : trackingDepartments()) {
            // The lambda keeps its own copies of the department and the action, since it runs long
            // after both loops have ended.
            QAction *item = addAction(sub, trackingActionName(action, d.department), d.menuCaption,
                                      [this, dept = d.department, action] { runStateAction(dept, action); });
            // Only the credits and PMS departments are moved from this window.
            item->setEnabled(d.department == TrackingDepartment::Credits || d.department == TrackingDepartment::Pms);
        }
    }
    // Return is offered for the credits department alone, as a direct entry and not as a submenu,
    // which is why it is absent from the list above.
    addAction(m_menu, trackingActionName(TrackingAction::Return, TrackingDepartment::Credits), tt::kMenuReturn,
              [this] { runStateAction(TrackingDepartment::Credits, TrackingAction::Return); });

    QMenu *edit = m_menu->addMenu(tt::kMenuEdit);
    edit->setObjectName(u"edit_menu"_s);
    addAction(edit, u"EditRemittance"_s, tt::kMenuEditRemittance,
              [this] { editText(u"havale"_s, tt::kEditRemittanceTitle, tt::kEditRemittancePrompt); });
    addAction(edit, u"EditDate"_s, tt::kMenuEditDate,
              [this] { editText(u"date_sabt"_s, tt::kEditDateTitle, tt::kEditDatePrompt); });
    addAction(edit, u"EditComment"_s, tt::kMenuEditComment,
              [this] { editText(u"tozihat"_s, tt::kEditCommentTitle, tt::kCommentPrompt); });
    addAction(edit, u"EditContract"_s, tt::kMenuEditContract, [this] { pickContract(); });
    addAction(edit, u"EditSource"_s, tt::kMenuEditSource, [this] { pickSource(); });
    addAction(edit, u"EditCompany"_s, tt::kMenuEditCompany, [this] { pickCompany(); });
    addAction(edit, u"EditType"_s, tt::kMenuEditType, [this] { changeType(); });

    // Opening the panel again sets the end of the range back to the day's month and day. The start
    // is kept once a range has been accepted.
    addAction(m_menu, u"ShowRange"_s, tt::kMenuFilter, [this] {
        presetRange();
        m_rangePanel->show();
    });
    addAction(m_menu, u"NewDocument"_s, tt::kMenuNewDocument, [this] { showNewDocumentPanel(); });
    m_menu->addAction(commandAction(Command::Refresh, u"Refresh"_s, tt::kMenuRefresh));
    m_menu->addAction(commandAction(Command::Delete, u"DeleteRow"_s, tt::kMenuDelete));
    m_menu->addAction(commandAction(Command::Close, u"ExitWindow"_s, tt::kMenuExit));
}

QWidget *TrackingWindow::buildRangePanel() {
    m_rangePanel = new QGroupBox(tt::kRangePanelTitle, this);
    m_rangePanel->setObjectName(u"Panel1"_s);
    auto *row = new QHBoxLayout(m_rangePanel);
    const QString fiscalYear = m_context.fiscalYear();
    m_fromYear = yearList(m_rangePanel, u"FromYear"_s, fiscalYear);
    m_fromMonth = twoDigitList(m_rangePanel, u"FromMonth"_s, 1, 12);
    m_fromDay = twoDigitList(m_rangePanel, u"FromDay"_s, 1, 31);
    m_toYear = yearList(m_rangePanel, u"ToYear"_s, fiscalYear);
    m_toMonth = twoDigitList(m_rangePanel, u"ToMonth"_s, 1, 12);
    m_toDay = twoDigitList(m_rangePanel, u"ToDay"_s, 1, 31);
    for (QComboBox *box : {m_fromYear, m_fromMonth, m_fromDay}) row->addWidget(box);
    row->addSpacing(24);
    for (QComboBox *box : {m_toYear, m_toMonth, m_toDay}) row->addWidget(box);
    auto *accept = new QPushButton(tt::kAccept, m_rangePanel);
    accept->setObjectName(u"RangeAccept"_s);
    auto *cancel = new QPushButton(tt::kCancel, m_rangePanel);
    cancel->setObjectName(u"RangeCancel"_s);
    for (QPushButton *b : {accept, cancel}) {
        // Push buttons in a dialog are auto-default, so Enter typed in an edit box would press one
        // of them. The buttons of the new-document panel are set in the same way.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    connect(accept, &QPushButton::clicked, this, &TrackingWindow::acceptRange);
    connect(cancel, &QPushButton::clicked, this, &TrackingWindow::cancelRange);
    return m_rangePanel;
}

QWidget *TrackingWindow::buildFilterBar() {
    auto *bar = new QGroupBox(tt::kFilterBarTitle, this);
    bar->setObjectName(u"FilterBar"_s);
    auto *row = new QHBoxLayout(bar);
    // Holds the addresses of the member pointers, so one loop can create the four boxes and store
    // each in its member.
    const QList<std::tuple<QLineEdit **, QString, QString>> boxes = {
        {&m_filterPayee, u"FilterPayee"_s, tt::kColPayee},
        {&m_filterRemittance, u"FilterRemittance"_s, tt::kColRemittance},
        {&m_filterContract, u"FilterContract"_s, tt::kColContractShort},
        {&m_filterComment, u"FilterComment"_s, tt::kColComment}};
    for (const auto &[edit, name, label] : boxes) {
        row->addWidget(new QLabel(label, bar));
        *edit = new QLineEdit(bar);
        (*edit)->setObjectName(name);
        // Compares addresses of members, not boxes, to pick the two that hold numbers. These are
        // matched exactly by the list condition, the other two anywhere in the text.
        if (edit == &m_filterRemittance || edit == &m_filterContract) ui::readCodeDigits(*edit);
        row->addWidget(*edit);
        // Every keystroke reads the list again. The condition also takes the range shown in the
        // range panel, even if the user has not accepted it yet.
        connect(*edit, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    }
    return bar;
}

QWidget *TrackingWindow::buildNewDocumentPanel() {
    m_newPanel = new QGroupBox(tt::kNewDocumentTitle, this);
    m_newPanel->setObjectName(u"Panel2"_s);
    auto *form = new QFormLayout(m_newPanel);
    // The returned layout has no parent until form->addRow adopts it. The lambda reads m_newPanel
    // when it is called, so the panel must exist before its first use.
    auto withButton = [this](QLineEdit *edit, const QString &buttonName, std::function<void()> run) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        auto *button = new QPushButton(u"..."_s, m_newPanel);
        button->setObjectName(buttonName);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        row->addWidget(button);
        return row;
    };
    m_payee = new QLineEdit(m_newPanel);
    m_payee->setObjectName(u"Edit2"_s);
    form->addRow(tt::kPayeeLabel, withButton(m_payee, u"PayeeButton"_s, [this] {
                     // The target lives on the stack and ends with this handler, so the pick list
                     // must be finished with it when askPickList returns.
                     ui::WidgetPickTarget target(this, m_cursor);
                     if (m_context.registry)
                         ui::askPickList(*m_context.registry, {.mode = u"TForm77.Button2"_s, .target = &target});
                 }));
    m_type = new QComboBox(m_newPanel);
    m_type->setObjectName(u"TypeBox"_s);
    // The same function fills the list of the type changer; a type added there is offered both for
    // new documents and for existing ones.
    m_type->addItems(trackingDocumentTypes(m_context.setting(kTrackingMinistryTypeSetting)));
    form->addRow(tt::kTypeLabel, m_type);
    m_number = new QLineEdit(m_newPanel);
    ui::readCodeDigits(m_number);
    m_number->setObjectName(u"Edit3"_s);
    form->addRow(tt::kNumberLabel, m_number);
    m_year = yearList(m_newPanel, u"YearBox"_s, m_context.fiscalYear());
    form->addRow(tt::kYearLabel, m_year);
    m_contract = new QLineEdit(m_newPanel);
    ui::readCodeDigits(m_contract);
    m_contract->setObjectName(u"Edit4"_s);
    form->addRow(tt::kContractLabel, withButton(m_contract, u"ContractButton"_s, [this] {
                     ui::WidgetPickTarget target(this, m_cursor);
                     if (m_context.registry)
                         ui::askPickList(*m_context.registry, {.mode = u"TForm123.Button1"_s, .target = &target});
                 }));
    m_comment = new QComboBox(m_newPanel);
    m_comment->setObjectName(u"CommentBox"_s);
    m_comment->setEditable(true);
    m_comment->addItems(trackingStockComments());
    // Filling the box has selected the first stock comment. Without this line it would be stored
    // with each document whose comment the user leaves alone.
    m_comment->setCurrentIndex(-1);
    form->addRow(tt::kCommentLabel, m_comment);
    auto *row = new QHBoxLayout;
    auto *accept = new QPushButton(tt::kAccept, m_newPanel);
    accept->setObjectName(u"NewAccept"_s);
    auto *cancel = new QPushButton(tt::kCancel, m_newPanel);
    cancel->setObjectName(u"NewCancel"_s);
    for (QPushButton *b : {accept, cancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    form->addRow(row);
    connect(accept, &QPushButton::clicked, this, &TrackingWindow::acceptNewDocument);
    connect(cancel, &QPushButton::clicked, m_newPanel, &QWidget::hide);
    return m_newPanel;
}

// Does not look at which object was clicked, so a box gets the Persian layout simply by having
// this filter installed. The event is passed on; returning true here would swallow the click and
// the box would get no cursor.
bool TrackingWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) ui::keyboard::activate(ui::keyboard::kPersianLayout);
    return GridForm::eventFilter(watched, event);
}

void TrackingWindow::showEvent(QShowEvent *event) {
    GridForm::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Going on would reopen the table and throw away the user's filter and position.
    if (event->spontaneous()) return;
    // A window object that is shown again must ask about unsaved changes again; with the flag
    // still set from the last closing, leave would return at once.
    m_leaving = false;
    m_newPanel->hide();
    openTable();
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    presetRange();
    m_rangePanel->show();
}

// Closes the cursor before anything else, so a database that cannot be opened leaves an empty
// window and not the old rows. The actions that need a row test for an open cursor and then do
// nothing. Ordering by `id` is what makes the last row the one with the largest id.
void TrackingWindow::openTable() {
    m_cursor->close();
    m_condition = db::Condition();
    m_filtered = false;
    QString error;
    const QSqlDatabase db = trackingDatabase(m_context, &error);
    if (!db.isOpen()) {
        showError(error);
        return;
    }
    m_cursor->setDatabase(db);
    m_cursor->setFilter(m_condition);
    m_cursor->setOrderBy({u"id"_s});
    if (!m_cursor->open()) showError(m_cursor->lastError());
}

void TrackingWindow::presetRange() {
    // The date of the day is "yy/mm/dd".
    const QString today = m_context.dateOfDay();
    // For "03/07/15", the two characters from position 3 are the month "07" and those from
    // position 6 the day "15".
    const QString month = today.mid(3, 2);
    const QString day = today.mid(6, 2);
    m_toMonth->setCurrentText(month);
    m_toDay->setCurrentText(day);
    // Until a range has been accepted, both ends are set to the same month and day. Afterwards the
    // start is the user's own and stays.
    if (!m_rangeChosen) {
        m_fromMonth->setCurrentText(month);
        m_fromDay->setCurrentText(day);
    }
}

TrackingFilter TrackingWindow::filterFromControls() const {
    // Both bounds have the form "yy/mm/dd", and the padding makes them sort as dates when compared
    // as text: "03/07/15" comes before "03/11/02", while "03/7/15" would come after it.
    return {m_fromYear->currentText() + u'/' + m_fromMonth->currentText() + u'/' + m_fromDay->currentText(),
            m_toYear->currentText() + u'/' + m_toMonth->currentText() + u'/' + m_toDay->currentText(),
            m_filterPayee->text(),
            m_filterRemittance->text(),
            m_filterContract->text(),
            m_filterComment->text()};
}

void TrackingWindow::applyFilter() {
    // Typing in the filter bar is possible even when the database could not be opened; there is
    // nothing to read then.
    if (!m_cursor->database().isValid()) return;
    m_condition = trackingListCondition(filterFromControls());
    m_filtered = true;
    m_cursor->setFilter(m_condition);
    // A closed cursor is opened and an open one read again; the whole test is true when the call
    // that was made has failed.
    if (!m_cursor->isOpen() ? !m_cursor->open() : !m_cursor->refresh()) showError(m_cursor->lastError());
}

void TrackingWindow::acceptRange() {
    const TrackingFilter range = filterFromControls();
    // A reversed range ends here with the panel still open and the list unchanged. The filter, the
    // m_rangeChosen flag and the hiding of the panel all wait for a range that passes.
    if (ui::refuseReversedRange(this, range.from, range.to, m_fromYear)) return;
    m_rangeChosen = true;
    applyFilter();
    m_rangePanel->hide();
    m_cursor->last();
}

// Leaves the condition as it was: after the first opening the list still shows the whole table,
// later the last filter applied.
void TrackingWindow::cancelRange() {
    m_cursor->first();
    m_rangePanel->hide();
}

void TrackingWindow::showNewDocumentPanel() {
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    // Empties the payee alone. Number, type, year, contract and comment still hold what was last
    // entered, also after a cancel, which merely hides the panel.
    m_payee->clear();
    m_newPanel->show();
    m_payee->setFocus();
}

void TrackingWindow::acceptNewDocument() {
    if (!m_cursor->database().isOpen() || !writeAllowed()) return;
    // A pending change of the current row is stored first, as moving off it would.
    if (m_cursor->isModified() && !postRow()) return;
    // The fields are filled by position and all are QString, so two swapped values would still
    // compile. The order is that of NewTrackingDocument: payee, remittance, comment, contract,
    // type, year.
    const NewTrackingDocument document{m_payee->text(),    m_number->text(),      m_comment->currentText(),
                                       m_contract->text(), m_type->currentText(), m_year->currentText()};
    QString error;
    const std::optional<qint64> id = insertTrackingDocument(m_cursor->database(), document, stamp(), &error);
    if (!id) {
        showError(error);
        return;
    }
    // The insert bypasses the cursor, so the rows must be read again before the new one can be
    // located by its id. The current filter still applies: a document outside it is stored but not
    // in the list.
    m_cursor->refresh();
    m_cursor->locate(m_cursor->identityColumn(), *id);
    m_newPanel->hide();
}

// A stamp function given in the context goes first; otherwise the stamp is made from the session's
// user, the date of the day and the system clock. New documents and state moves both take their
// stamp here.
AuditStamp TrackingWindow::stamp() const {
    if (m_context.auditStamp) return m_context.auditStamp();
    return AuditStamp::make(m_context.session().userName, m_context.dateOfDay(), systemClock());
}

void TrackingWindow::runStateAction(TrackingDepartment department, TrackingAction action) {
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return;
    // The rules work on a copy of the row's state and return the column values to write, so a
    // refused move has changed nothing. The right to write is tested after that, which means a
    // user without it still sees why a move is refused.
    const TrackingOutcome outcome =
        applyTrackingAction(department, action, TrackingRowState::fromRecord(m_cursor->record()), stamp());
    if (outcome.refused()) {
        if (!outcome.message.isEmpty()) ui::showWarning(this, outcome.message);
        return;
    }
    if (!writeAllowed()) return;
    for (const TrackingWrite &w : outcome.writes) m_cursor->setValue(w.column, w.value);
    // For such actions the row stays changed but unstored. Moving to another row stores it, and
    // closing the window first asks about it.
    if (!outcome.postsAtOnce) return;
    if (!postRow()) return;
    if (outcome.asksReason) {
        ui::keyboard::activate(ui::keyboard::kPersianLayout);
        const QString reason =
            ui::askText(this, tt::kWarningReasonTitle, tt::kCommentPrompt, {}, u"ReasonPrompt"_s).value_or(QString());
        // The warning is already stored at this point. A cancelled prompt and a blank one both
        // give an empty reason, which keeps the warning and leaves the old comment in place; a
        // reason is stored by a second write.
        if (!reason.isEmpty()) {
            m_cursor->setValue(u"tozihat"_s, reason);
            postRow();
        }
    }
    m_cursor->refresh();
}

// A cancelled or refused entry ends before the rights test, and nothing is set on the row. The
// value is set only after both, so a user without the right leaves no pending change behind.
void TrackingWindow::editText(const QString &column, const QString &title, const QString &prompt) {
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return;
    // What is typed is read by what the column holds: a remittance number as codes are stored, a date by the date
    // rule or refused.
    const std::optional<QString> typed =
        ui::askColumnValue(this, kTrackingTable, column, title, prompt, u"EditPrompt"_s);
    if (!typed) return;
    if (!writeAllowed()) return;
    m_cursor->setValue(column, *typed);
    postRow();
}

// The right is tested before the list opens, since the pick can write to the row. Saving is tied
// to the action "saveRow" of the target, so this method itself posts nothing when that action is
// not run.
void TrackingWindow::pickContract() {
    if (!m_context.registry || m_cursor->position() < 0 || !writeAllowed()) return;
    ui::WidgetPickTarget target(this, m_cursor);
    target.setAction(u"saveRow"_s, [this] {
        if (postRow()) m_cursor->refresh();
    });
    ui::askPickList(*m_context.registry, {.mode = u"TForm123.Button16"_s, .target = &target});
}

void TrackingWindow::pickSource() {
    if (!m_context.registry || m_cursor->position() < 0 || !writeAllowed()) return;
    // Puts the row into editing before the pick list gets the cursor as its target. This method
    // does not post: a picked source stays pending until the row is left or the window closes.
    m_cursor->edit();
    ui::WidgetPickTarget target(this, m_cursor);
    ui::askPickList(*m_context.registry, {.mode = u"TForm10.Button34"_s, .target = &target});
}

void TrackingWindow::pickCompany() {
    ui::WindowRegistry *registry = m_context.registry;
    if (!registry || m_cursor->position() < 0 || !writeAllowed()) return;
    ui::OpenOptions options = modalOpening(this);
    options.values.insert(kTrackingTokenKey, u"Button1"_s);
    if (registry->open(kTrackingCompaniesName, options) != QDialog::Accepted) return;
    // The registry is asked for the window after it has closed, so the choice can still be read
    // from it. If none of the expected type is found, the row stays as it was.
    auto *companies = registry->windowAs<TrackingCompaniesWindow>(kTrackingCompaniesName);
    if (!companies) return;
    m_cursor->setValue(u"sherkat"_s, companies->chosenName());
    if (postRow()) m_cursor->refresh();
}

// Works like pickCompany, but without reading the rows again after the write. The right is tested
// before the dialog opens, so the user does not choose a type in vain.
void TrackingWindow::changeType() {
    ui::WindowRegistry *registry = m_context.registry;
    if (!registry || m_cursor->position() < 0 || !writeAllowed()) return;
    if (registry->open(kTrackingTypeChangerName, modalOpening(this)) != QDialog::Accepted) return;
    auto *changer = registry->windowAs<TrackingTypeWindow>(kTrackingTypeChangerName);
    if (!changer) return;
    m_cursor->setValue(u"noe_sanad"_s, changer->chosenType());
    postRow();
}

// The order is question, right, removal. Answering No ends the method before any rights test, and
// a failed removal is reported with the cursor's own message.
void TrackingWindow::deleteRow() {
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return;
    if (!ui::askYesNo(this, tt::kDeleteQuestion)) return;
    if (!rightsAllow(ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common})) return;
    if (!m_cursor->remove()) showError(m_cursor->lastError());
}

void TrackingWindow::openRawEditor() {
    // A wrong or cancelled code ends here, before the registry is asked to open the editor.
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) return;
    if (m_context.registry) m_context.registry->open(kTrackingRawEditorName, modalOpening(this));
}

// Returns whether closing may go on. The flag lets a second call in the same closing, such as the
// one from closeEvent after the Close command, pass without asking twice.
bool TrackingWindow::leave() {
    if (m_leaving) return true;
    m_leaving = true;
    // Nothing typed, nothing to ask about.
    if (!m_cursor->isModified()) {
        // Cancelling also ends an editing state that was begun without a change, as pickSource can
        // do when nothing is picked.
        m_cursor->cancel();
        return true;
    }
    if (ui::askYesNo(this, tt::kLeaveQuestion)) {
        if (m_cursor->isModified() && !postRow()) {
            // The row could not be stored, so the window stays open with the change still in it.
            // Resetting the flag makes the next attempt ask again.
            m_leaving = false;
            return false;
        }
    } else {
        m_cursor->cancel();
    }
    return true;
}

// Covers closing by the title bar, which does not pass through the Close command. Ignoring the
// event keeps the window open.
void TrackingWindow::closeEvent(QCloseEvent *event) {
    if (!leave()) {
        event->ignore();
        return;
    }
    GridForm::closeEvent(event);
}

// Edits and state moves need the same Insert right as new documents; deleting has a right of its
// own.
bool TrackingWindow::writeAllowed() {
    return rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

// Any outcome but Saved counts as failure, so callers stop their remaining steps on false and show
// no message of their own.
bool TrackingWindow::postRow() {
    // The save path tells a refused or failed write itself.
    return save() == ui::SaveOutcome::Saved;
}

// An empty message opens no box, so a failure without a text from the driver or the cursor passes
// silently.
void TrackingWindow::showError(const QString &message) {
    if (!message.isEmpty()) ui::showWarning(this, message);
}

} // namespace vartash::expenses

#include "moc_tracking_window.cpp"
