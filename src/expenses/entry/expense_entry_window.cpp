/*
 * Edits one expense line and its up to three split lines directly on the expense browser's own row
 * cursor, so what is typed here goes into that cursor's edit buffer. Each opening takes the cursor
 * from the browser and either appends a row with the browser's placement or puts the current row
 * into edit. A save runs through validate, which checks the line and prepares m_pending, then
 * writeExtraRows inside the transaction, then afterSave, which shows balance and party warnings,
 * readies the tracking question and starts the next line. Enter, arrow and F1 behaviour comes from
 * tables filled once while the widgets are built. Closing drops an unsaved edit and gives the
 * cursor back to the browser.
 */
#include "expenses/entry/expense_entry_window.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/persian_date.h"
#include "db/condition.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "expenses/contract_parties.h"
#include "expenses/expense_browser.h"
#include "expenses/expense_entry_texts.h"
#include "expenses/flagged_party.h"
#include "expenses/tracking/tracking_hand_off.h"
#include "expenses/tracking/tracking_states.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/column_fit.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/scroll_body.h"
#include "ui/code_box.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSqlError>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace {

// Background of a split line whose code box is empty; refreshSplits turns the line white as soon
// as a code is there.
const QColor kSplitIdle(236, 235, 230);
const QColor kLockedGrey(238, 238, 238);

// Works on a copy of the widget's palette and replaces just the Base role, so the text and
// selection colours stay as they were.
void paint(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// The heading code as the title lists compare it: 34, not 34.0.
QString codeText(const QVariant &code) {
    // A code read from the database can arrive as a double; QString::number turns 34.0 into "34",
    // the text setTitleLists compares with. A value that does not convert to a number is passed on
    // as its own text.
    bool ok = false;
    const double value = code.toDouble(&ok);
    return ok ? QString::number(value) : code.toString();
}

// With NoInsert a text typed by the user stays in the edit box and is not added to the list, so
// the suggestions remain those the program put there.
QComboBox *editableCombo(QWidget *parent, const QString &name) {
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

} // namespace

// The base class is initialised before the members, so it reads context before the move into
// m_expenses leaves it empty; the two must keep that order.
ExpenseEntryWindow::ExpenseEntryWindow(ExpensesContext context, QWidget *parent)
    : RecordForm(context, parent), m_expenses(std::move(context)) {
    setObjectName(kExpenseEntryName);
    setWindowTitle(entry_texts::kEntryCaption);
    setStayInEditAfterSave(true);
    // Leaving the entry discards the line not yet saved, as its exit always has.
    setAskBeforeDroppingEdits(false);
    setCommandKey(Command::Next, QKeySequence(Qt::Key_F3));
    setCommandKey(Command::Previous, QKeySequence(Qt::Key_F4));
    // An empty key sequence leaves Edit and Search without a shortcut here; the window puts its
    // row into edit by itself through enterEditState.
    setCommandKey(Command::Edit, {});
    setCommandKey(Command::Search, {});
    // New, Next, Previous and Delete get handlers of their own because each has to settle the
    // row's pending edit before the cursor may move. Save has no handler here: it takes the base
    // form's path, which this class joins through validate, writeExtraRows and afterSave.
    setCommandHandler(Command::New, [this] { newLine(); });
    setCommandHandler(Command::Next, [this] { moveLine(1); });
    setCommandHandler(Command::Previous, [this] { moveLine(-1); });
    // The delete asks its own code and question (the restricted user's own lines need no code).
    setCommandHandler(Command::Delete, [this] { deleteLine(); });
    // Closing by command goes through reject, so an unanswered tracking question can hold it back
    // and the cursor is released.
    setCommandHandler(Command::Close, [this] { reject(); });

    // The fields are taller than a small screen in the program's font: they scroll, the command buttons stay in view.
    auto *frame = new QVBoxLayout(this);
    // The builders below add their parts to m_body, so it has to exist before the first of them
    // runs. Only buildButtons adds to the outer layout instead.
    m_body = new QVBoxLayout(ui::scrollBody(this, frame));
    auto *layout = m_body;
    // Flags whose visibility is the state; they take no room on screen.
    m_newMarker = new QPushButton(this);
    m_newMarker->setObjectName(u"Button3"_s);
    m_newMarker->setFixedSize(0, 0);
    m_newMarker->hide();
    // validate reads the visibility of this button as placementChanged: while it is visible, the
    // save leaves the line its own project, source and plan instead of the browser's. Opening and
    // closing the window both hide it.
    m_pickFlag = new QPushButton(this);
    m_pickFlag->setObjectName(u"Button10"_s);
    m_pickFlag->setFixedSize(0, 0);
    m_pickFlag->hide();
    // The order counts: buildLineFields finds the line's boxes, and buildSplits connects to the
    // amount box and ends by building the keyboard tables, which hold pointers to both groups. A
    // pointer taken before its widget exists would stay null in those tables.
    buildLineFields();
    buildSplits();
    buildWarningPanel();
    buildTrackingPanel();
    buildButtons();
    buildPickKeys();
    resize(667, 538);
    Q_UNUSED(layout);
}

ExpenseEntryWindow::~ExpenseEntryWindow() = default;

// Creates the editors tied to columns of the expense row, then looks them up again by column name
// to keep typed pointers for the lookups and keyboard tables. The title, payment type and
// description are editable lists, so they are built and bound by hand after the grid.
void ExpenseEntryWindow::buildLineFields() {
    auto *layout = m_body;
    QGridLayout *grid = buildFields({
        {.objectName = u"DBEdit2"_s, .column = u"riz_fasl"_s, .label = entry_texts::kChapterLabel},
        {.objectName = u"DBEdit18"_s, .column = u"onvan_riz_fasl"_s, .editable = false, .besideThePrevious = true},
        {.objectName = u"DBEdit22"_s,
         .column = u"tarikh"_s,
         .label = entry_texts::kDateLabel,
         .kind = ui::FieldKind::Date},
        {.objectName = u"DBEdit5"_s, .column = u"cod"_s, .label = entry_texts::kHeadingLabel},
        {.objectName = u"DBEdit4"_s,
         .column = u"mablag"_s,
         .label = entry_texts::kAmountLabel,
         .kind = ui::FieldKind::Amount},
        {.objectName = u"DBEdit7"_s, .column = u"kharaj_shomol"_s, .label = entry_texts::kKharajLabel},
        {.objectName = u"DBEdit8"_s, .column = u"sharh"_s, .label = entry_texts::kDocumentLabel},
        {.objectName = u"DBEdit9"_s, .column = u"sorat_vazyat"_s, .label = entry_texts::kStatementLabel},
        {.objectName = u"DBEdit10"_s, .column = u"havala"_s, .label = entry_texts::kRemittanceLabel},
        {.objectName = u"DBEdit11"_s,
         .column = u"t_havale"_s,
         .label = entry_texts::kRemittanceDateLabel,
         .kind = ui::FieldKind::Date},
        {.objectName = u"DBEdit21"_s, .column = u"cod_hazine"_s, .label = entry_texts::kCostCodeLabel},
        {.objectName = u"DBEdit24"_s, .column = u"onvan_hazine"_s, .editable = false, .besideThePrevious = true},
        {.objectName = u"DBEdit23"_s, .column = u"gharardad"_s, .label = entry_texts::kContractLabel},
        {.objectName = u"DBEdit3"_s,
         .column = u"k_g"_s,
         .label = entry_texts::kContractCodeLabel,
         .besideThePrevious = true},
        {.objectName = u"DBEdit13"_s, .column = u"proje"_s, .label = entry_texts::kProjectLabel},
        {.objectName = u"DBEdit15"_s, .column = u"onvan_proje"_s, .besideThePrevious = true},
        {.objectName = u"DBEdit14"_s, .column = u"manb"_s, .label = entry_texts::kSourceLabel},
        {.objectName = u"DBEdit16"_s, .column = u"onvan_manb"_s, .besideThePrevious = true},
        {.objectName = u"DBEdit1"_s, .column = u"barname"_s, .label = entry_texts::kPlanLabel},
        {.objectName = u"DBEdit20"_s, .column = u"onvan_barname"_s, .besideThePrevious = true},
    });
    layout->addLayout(grid);
    m_title = editableCombo(this, u"DBedit6"_s);
    m_title->addItems(entry_texts::kFirstTitles);
    // Filling an empty list selects its first entry; index -1 takes that back, so no title shows
    // until the row or the user supplies one.
    m_title->setCurrentIndex(-1);
    bindField(m_title, u"sarfasl"_s);
    auto *paymentType = editableCombo(this, u"DBComboBox1"_s);
    bindField(paymentType, u"noe_pardakht"_s);
    m_description = editableCombo(this, u"DBEdit12"_s);
    bindField(m_description, u"sharh_pardakht"_s);
    auto *more = new QGridLayout;
    more->addWidget(new QLabel(entry_texts::kPaymentTypeLabel, this), 0, 0);
    more->addWidget(m_title, 0, 1);
    more->addWidget(paymentType, 0, 2);
    more->addWidget(new QLabel(entry_texts::kDescriptionLabel, this), 1, 0);
    more->addWidget(m_description, 1, 1, 1, 2);
    layout->addLayout(more);

    // The cast gives null when a column's editor is not a line edit, so a field changed to another
    // kind above must have its pointer here changed too.
    const auto lineEdit = [this](const QString &column) { return qobject_cast<QLineEdit *>(fieldFor(column)); };
    m_chapter = lineEdit(u"riz_fasl"_s);
    m_date = qobject_cast<ui::PersianDateEdit *>(fieldFor(u"tarikh"_s));
    m_heading = lineEdit(u"cod"_s);
    m_amount = lineEdit(u"mablag"_s);
    m_outsideScope = lineEdit(u"kharaj_shomol"_s);
    m_costCode = lineEdit(u"cod_hazine"_s);
    m_contract = lineEdit(u"gharardad"_s);
    m_contractCode = lineEdit(u"k_g"_s);
    m_paymentType = paymentType;
    // Pairs of code and title in the order project, source, plan. The same index picks the unlock
    // box in m_unlocks and is what unlockPlacement receives, so the three orders have to stay
    // alike.
    m_placement = {{{lineEdit(u"proje"_s), lineEdit(u"onvan_proje"_s)},
                    {lineEdit(u"manb"_s), lineEdit(u"onvan_manb"_s)},
                    {lineEdit(u"barname"_s), lineEdit(u"onvan_barname"_s)}}};
    // Codes typed on the Persian layout are kept in the Latin digits every lookup compares with.
    for (QLineEdit *code : {m_heading, m_contract, m_placement[0].first, m_placement[1].first, m_placement[2].first})
        ui::readCodeDigits(code);

    // The placement stays locked until its box is ticked.
    const QStringList unlockLabels{entry_texts::kProjectLabel, entry_texts::kSourceLabel, entry_texts::kPlanLabel};
    auto *locks = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_unlocks[i] = new QCheckBox(unlockLabels[i], this);
        m_unlocks[i]->setObjectName(u"CheckBox%1"_s.arg(i + 1));
        connect(m_unlocks[i], &QCheckBox::toggled, this, [this, i](bool on) { unlockPlacement(i, on); });
        locks->addWidget(m_unlocks[i]);
        // The lock is set directly because a new box starts unticked and toggled is sent only on a
        // change, so unlockPlacement would not run for it.
        for (QWidget *editor : {m_placement[size_t(i)].first, m_placement[size_t(i)].second})
            setFieldEditable(editor, false);
    }
    layout->addLayout(locks);
}

// Code and title of one placement part open and close together, in editing and in colour. The
// values in them are left alone: unticking the box locks what was typed and does not bring the
// former value back.
void ExpenseEntryWindow::unlockPlacement(int which, bool on) {
    const auto &[code, title] = m_placement[size_t(which)];
    for (QWidget *editor : {code, title}) {
        setFieldEditable(editor, on);
        paint(editor, on ? QColor(Qt::white) : kLockedGrey);
    }
    if (on) code->setFocus();
}

// Lays the split lines out in a grid: row 0 holds the captions, split i stands in row i + 1, and
// the sum takes row 4 under the amount column. These boxes are bound to no column; their texts
// reach the database through splitValues and writeSplits.
void ExpenseEntryWindow::buildSplits() {
    auto *grid = new QGridLayout;
    const std::array<std::array<QString, 4>, 3> names{{{u"Edit10"_s, u"Edit6"_s, u"Edit7"_s, u"ComboBox3"_s},
                                                       {u"Edit3"_s, u"Edit4"_s, u"Edit5"_s, u"ComboBox4"_s},
                                                       {u"Edit13"_s, u"Edit12"_s, u"Edit11"_s, u"ComboBox5"_s}}};
    // Each column of the split lines says what it holds: the boxes alone read as stray copies of the line's fields.
    const std::array<QString, 4> captions{entry_texts::kSplitCodeCaption, entry_texts::kSplitTitleCaption,
                                          entry_texts::kSplitAmountCaption, entry_texts::kPaymentTypeLabel};
    for (int c = 0; c < 4; ++c) grid->addWidget(new QLabel(captions[size_t(c)], this), 0, c);
    for (int i = 0; i < 3; ++i) {
        SplitFields &split = m_splits[i];
        split.code = new QLineEdit(this);
        ui::readCodeDigits(split.code);
        split.title = new QLineEdit(this);
        auto *amount = new ui::AmountEdit(this);
        amount->setFieldTitle(entry_texts::kSplitAmountName.arg(i + 1));
        split.amount = amount;
        split.type = editableCombo(this, names[i][3]);
        split.code->setObjectName(names[i][0]);
        split.title->setObjectName(names[i][1]);
        split.amount->setObjectName(names[i][2]);
        grid->addWidget(split.code, i + 1, 0);
        grid->addWidget(split.title, i + 1, 1);
        grid->addWidget(split.amount, i + 1, 2);
        grid->addWidget(split.type, i + 1, 3);
        connect(split.code, &QLineEdit::textChanged, this, [this] { refreshSplits(); });
        connect(split.amount, &QLineEdit::textChanged, this, [this] { refreshSplits(); });
    }
    m_sum = new QLineEdit(this);
    m_sum->setObjectName(u"Edit8"_s);
    m_sum->setReadOnly(true);
    grid->addWidget(new QLabel(entry_texts::kSumLabel, this), 4, 1);
    grid->addWidget(m_sum, 4, 2);
    m_body->addLayout(grid);
    connect(m_amount, &QLineEdit::textChanged, this, [this] { refreshSplits(); });
    // Called from here because its tables need the line's fields, the split boxes and the sum box,
    // and this is the first point where all of them exist.
    buildKeyboardFlow();
}

// Fills the tables that eventFilter, onEnter, onArrow and the F1 action read. A new field that
// should take part in Enter, arrow or F1 handling has to be entered here, and its widget must also
// be among those watched below.
void ExpenseEntryWindow::buildKeyboardFlow() {
    const auto at = [this](const QString &column) { return fieldFor(column); };
    QWidget *document = at(u"sharh"_s);
    QWidget *statement = at(u"sorat_vazyat"_s);
    QWidget *remittance = at(u"havala"_s);
    QWidget *remittanceDate = at(u"t_havale"_s);
    const SplitFields &first = m_splits[0];
    const SplitFields &second = m_splits[1];
    const SplitFields &third = m_splits[2];
    // The sum under the splits: the line's amount and the split amounts as their boxes hold them after their checks.
    addRunningTotal({.sources = {m_amount, first.amount, second.amount, third.amount}, .display = m_sum});
    // The fields in the order Enter walks them.
    m_enterOrder = {m_chapter,      m_date,      m_heading,   m_paymentType, m_amount,       first.code, first.type,
                    first.amount,   second.code, second.type, second.amount, third.code,     third.type, third.amount,
                    m_outsideScope, document,    statement,   remittance,    remittanceDate, m_costCode, m_description};
    // The arrow keys: field -> (up, down); null is no move.
    m_arrows = {{m_chapter, {nullptr, m_heading}},
                {m_date, {nullptr, m_amount}},
                {m_heading, {m_chapter, first.code}},
                {m_amount, {m_chapter, first.amount}},
                {first.code, {m_heading, second.code}},
                {first.amount, {m_amount, second.amount}},
                {second.code, {first.code, third.code}},
                {second.amount, {first.amount, third.amount}},
                {m_sum, {first.amount, third.amount}},
                {third.code, {second.code, m_outsideScope}},
                {third.amount, {second.amount, m_outsideScope}},
                {m_outsideScope, {third.code, remittance}},
                {document, {third.code, remittance}},
                {statement, {third.code, remittanceDate}},
                {remittance, {m_outsideScope, m_costCode}},
                {remittanceDate, {statement, m_costCode}},
                {m_costCode, {remittance, m_description}},
                {m_contract, {remittance, m_description}},
                {m_contractCode, {remittance, m_description}},
                {m_description, {m_costCode, nullptr}}};
    // F1 in a field asks its pick list in this window's mode.
    m_pickModes = {{m_chapter, u"TForm15.Button2"_s},
                   {m_heading, u"TForm12.Button1"_s},
                   {first.code, u"TForm12.Button3"_s},
                   {second.code, u"TForm12.Button2"_s},
                   {third.code, u"TForm12.Button5"_s},
                   {m_paymentType, u"TForm157.Button1"_s},
                   {first.type, u"TForm157.Button2"_s},
                   {second.type, u"TForm157.Button3"_s},
                   {third.type, u"TForm157.Button4"_s},
                   {m_costCode, u"TForm56.Button1"_s},
                   {m_placement[0].first, u"TForm13.Button9"_s},
                   {m_placement[1].first, u"TForm10.Button8"_s},
                   {m_placement[2].first, u"TForm9.Button14"_s}};
    // Every field and the splits' boxes report their keys here; an editable list's own line edit as well.
    QList<QWidget *> watched;
    for (const QString &column : boundColumns()) watched << fieldFor(column);
    for (const SplitFields &split : m_splits) watched << split.code << split.title << split.amount << split.type;
    watched << m_sum;
    for (QWidget *w : std::as_const(watched)) {
        w->installEventFilter(this);
        // The tables hold the list itself, not its inner line edit, so eventFilter maps a key seen
        // on the inner edit back to the list that owns it.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
}

// Builds the panel afterSave shows when a balance has gone negative. Each of the four rows is a
// widget of its own, so showWarnings can hide a row with its label texts and its amount in one
// call.
void ExpenseEntryWindow::buildWarningPanel() {
    m_warning = new QFrame(this);
    m_warning->setObjectName(u"AdvSmoothPanel1"_s);
    m_warning->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(m_warning);
    layout->addWidget(new QLabel(entry_texts::kWarningCaption, m_warning));
    layout->addWidget(new QLabel(entry_texts::kWarningLine, m_warning));
    const std::array<std::pair<QString, QString>, 4> texts{{{entry_texts::kRow1Start, entry_texts::kRow1End},
                                                            {entry_texts::kRow2Start, entry_texts::kRow2Middle},
                                                            {entry_texts::kRow3Start, entry_texts::kRow3End},
                                                            {entry_texts::kRow4Start, entry_texts::kRow4End}}};
    for (int i = 0; i < 4; ++i) {
        auto *row = new QWidget(m_warning);
        row->setObjectName(u"WarningRow%1"_s.arg(i + 1));
        auto *line = new QHBoxLayout(row);
        line->addWidget(new QLabel(texts[i].first, row));
        m_warningAmounts[i] = new QLabel(row);
        m_warningAmounts[i]->setObjectName(u"WarningAmount%1"_s.arg(i + 1));
        line->addWidget(m_warningAmounts[i]);
        line->addWidget(new QLabel(texts[i].second, row));
        // The second row is a longer sentence than the others: start, amount, middle text, the
        // line's chapter, then the end text.
        if (i == 1) {
            m_warningChapter = new QLabel(row);
            m_warningChapter->setObjectName(u"WarningChapter"_s);
            line->addWidget(m_warningChapter);
            line->addWidget(new QLabel(entry_texts::kRow2End, row));
        }
        m_warningRows[i] = row;
        layout->addWidget(row);
    }
    m_warningButton = new QPushButton(u"OK"_s, m_warning);
    m_warningButton->setObjectName(u"AdvSmoothButton1"_s);
    // Dismissing the warning hands the focus to the heading code of the line now being entered,
    // since the save has already moved on from the line that caused the warning.
    connect(m_warningButton, &QPushButton::clicked, this, [this] {
        m_warning->hide();
        focusField(m_heading);
    });
    layout->addWidget(m_warningButton);
    m_body->addWidget(m_warning);
    m_warning->hide();
}

// Builds the question about passing the saved payment on to document tracking. prepareTracking
// fills it from the line just saved, and while it is visible moveLine and reject refuse to leave.
void ExpenseEntryWindow::buildTrackingPanel() {
    m_tracking = new QFrame(this);
    m_tracking->setObjectName(u"Panel4"_s);
    m_tracking->setFrameShape(QFrame::Box);
    auto *layout = new QGridLayout(m_tracking);
    layout->addWidget(new QLabel(entry_texts::kTrackingQuestion, m_tracking), 0, 0, 1, 4);
    m_payee = new QLineEdit(m_tracking);
    m_payee->setObjectName(u"Edit19"_s);
    m_trackingRemittance = new QLabel(m_tracking);
    m_trackingRemittance->setObjectName(u"Label44"_s);
    m_documentType = new QComboBox(m_tracking);
    m_documentType->setObjectName(u"ComboBox2"_s);
    m_trackingContract = new QLineEdit(m_tracking);
    m_trackingContract->setObjectName(u"Edit21"_s);
    m_year = new QComboBox(m_tracking);
    m_year->setObjectName(u"ComboBox10"_s);
    m_remark = new QComboBox(m_tracking);
    m_remark->setObjectName(u"ComboBox1"_s);
    m_remark->addItems(trackingStockComments());
    // Starts without a remark, as filling the list has just selected its first entry.
    m_remark->setCurrentIndex(-1);
    const QList<std::pair<QString, QWidget *>> rows{{entry_texts::kPayeeLabel, m_payee},
                                                    {entry_texts::kTrackingRemittanceLabel, m_trackingRemittance},
                                                    {entry_texts::kDocumentTypeLabel, m_documentType},
                                                    {entry_texts::kTrackingContractLabel, m_trackingContract},
                                                    {entry_texts::kYearLabel, m_year},
                                                    {entry_texts::kRemarkLabel, m_remark}};
    // Row 0 holds the question, so the six fields take rows 1 to 6 and r ends at 7. The table
    // beside them therefore spans r - 1 = 6 rows, and the two buttons stand in row 7 below; adding
    // a field shifts all of this by itself.
    int r = 1;
    for (const auto &[label, widget] : rows) {
        layout->addWidget(new QLabel(label, m_tracking), r, 0);
        layout->addWidget(widget, r++, 1);
    }
    m_trackingGrid = new QTableWidget(0, 5, m_tracking);
    m_trackingGrid->setObjectName(u"DBGrid1"_s);
    m_trackingGrid->setHorizontalHeaderLabels(entry_texts::kTrackingColumns);
    m_trackingGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Contract and remittance numbers are shown whole, never cut at the grid's edge.
    ui::keepColumnsWideEnough(m_trackingGrid);
    layout->addWidget(m_trackingGrid, 1, 2, r - 1, 2);
    auto *accept = new QPushButton(entry_texts::kAccept, m_tracking);
    accept->setObjectName(u"BitBtn18"_s);
    auto *cancel = new QPushButton(entry_texts::kCancel, m_tracking);
    cancel->setObjectName(u"BitBtn19"_s);
    // In a dialog an auto-default button answers the Enter key; switching that off keeps Enter for
    // walking the fields. The command buttons are treated the same way.
    for (QPushButton *b : {accept, cancel}) b->setAutoDefault(false);
    connect(accept, &QPushButton::clicked, this, &ExpenseEntryWindow::acceptHandOff);
    connect(cancel, &QPushButton::clicked, this, &ExpenseEntryWindow::cancelHandOff);
    layout->addWidget(accept, r, 0);
    layout->addWidget(cancel, r, 1);
    m_body->addWidget(m_tracking);
    m_tracking->hide();
}

// Creates the command buttons and ties each to its command through attachButton, so a click takes
// the same path as the command's key.
void ExpenseEntryWindow::buildButtons() {
    auto *row = new QHBoxLayout;
    const QList<std::tuple<Command, QString, QString>> buttons{
        {Command::Save, u"BitBtn1"_s, entry_texts::kSaveCaption},
        {Command::New, u"BitBtn2"_s, entry_texts::kNewCaption},
        {Command::Next, u"BitBtn3"_s, entry_texts::kNextCaption},
        {Command::Previous, u"BitBtn4"_s, entry_texts::kPreviousCaption},
        {Command::Delete, u"BitBtn5"_s, entry_texts::kDeleteCaption},
        {Command::Close, u"BitBtn6"_s, entry_texts::kExitCaption}};
    for (const auto &[command, name, caption] : buttons) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        attachButton(command, button);
        row->addWidget(button);
    }
    // The cast relies on the constructor having installed a QVBoxLayout on the window; another
    // kind of outer layout there would make it invalid.
    static_cast<QVBoxLayout *>(layout())->addLayout(row); // outside the scrolling body
}

// One F1 action serves the whole window: it finds the field holding the focus and opens the pick
// list of that field's mode. With the focus on a field that has no mode, nothing happens.
void ExpenseEntryWindow::buildPickKeys() {
    auto *pick = new QAction(this);
    pick->setShortcut(QKeySequence(Qt::Key_F1));
    pick->setShortcutContext(Qt::WindowShortcut);
    connect(pick, &QAction::triggered, this, [this] {
        QWidget *focused = focusWidget();
        for (const auto &[target, mode] : std::as_const(m_pickModes)) {
            // The ancestor test also accepts a focus held by a child of the field, such as the
            // inner edit of an editable list.
            if (focused == target || target->isAncestorOf(focused)) {
                pickInto(mode);
                return;
            }
        }
    });
    addAction(pick);
}

// The pick works on this window and its current row through the target object, so it needs both
// the registry and a cursor. The split colours are redone afterwards because three of the modes
// belong to the split code boxes.
void ExpenseEntryWindow::pickInto(const QString &mode) {
    if (!m_expenses.registry || !recordCursor()) return;
    ui::WidgetPickTarget target(this, recordCursor());
    ui::askPickList(*m_expenses.registry, {.mode = mode, .target = &target});
    refreshSplits();
}

// ---------------------------------------------------------------- opening

void ExpenseEntryWindow::receiveOpenValues(const QVariantMap &values) {
    // Any mode other than "new", a missing one included, opens the browser's current row for
    // editing.
    m_newMode = values.value(u"mode"_s).toString() == u"new"_s;
    m_browser = m_expenses.registry ? expenseBrowser(*m_expenses.registry) : nullptr;
    // The window shares the browser's cursor instead of opening its own, so moving here moves the
    // browser too. Without a registry or browser the cursor is null, which is why the commands
    // test it first.
    setRecordCursor(m_browser ? m_browser->lines() : nullptr, false);
    // The former watch is dropped before a new one is made; otherwise each opening would add one
    // more connection to the same cursor.
    disconnect(m_touchWatch);
    if (recordCursor()) {
        m_touchWatch = connect(recordCursor(), &db::RecordCursor::fieldChanged, this, [this] {
            // Values the window fills in itself, under m_filling, do not count as the user's work.
            // newLine uses m_touched to decide between saving the line and dropping it.
            if (!m_filling) m_touched = true;
        });
    }
}

// Brings the window to its starting state on each opening and then either appends a line or puts
// the current one into edit.
void ExpenseEntryWindow::showEvent(QShowEvent *event) {
    RecordForm::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Resetting then would clear the splits and start over in the middle of an entry.
    if (event->spontaneous()) return;
    m_today = normaliseToday(m_expenses.dateOfDay(), m_expenses.fiscalYear());
    m_tracking->hide();
    m_pickFlag->hide();
    m_warning->hide();
    m_unlocks[0]->setChecked(false);
    m_unlocks[1]->setChecked(false);
    m_newMarker->setVisible(m_newMode);
    setMode(Mode::Edit);
    db::RecordCursor *lines = recordCursor();
    if (!lines || !lines->isOpen()) return;
    if (m_newMode) {
        startFreshLine();
    } else {
        // The row must be in edit before fillPlacement sets values on it.
        enterEditState();
        fillPlacement(false);
        focusField(m_chapter);
    }
    // The split boxes are not bound to the row, so texts left from an earlier opening would
    // otherwise stay and be saved with this line.
    clearSplits();
}

void ExpenseEntryWindow::afterOpen() {
    // The browser's cursor stays where the browser stood.
}

// Turns a browsed row into an edited one and leaves a row already in insert or edit as it is; with
// no current row (a negative position) nothing is put into edit. Clearing m_touched makes the
// present contents the starting point, so only later changes count as an edit.
void ExpenseEntryWindow::enterEditState() {
    db::RecordCursor *lines = recordCursor();
    if (lines->state() == db::RecordCursor::State::Browse && lines->position() >= 0) lines->edit();
    m_touched = false;
}

// Writes to the row's edit buffer, not to the box on screen. Callers whose change must show follow
// it with loadFields.
void ExpenseEntryWindow::setLineValue(const QString &column, const QVariant &value) {
    recordCursor()->setValue(column, value);
}

// Copies the browser's placement into the row. An appended line takes plan and county from the
// credit row of its project and source, while an existing line takes the plan from the browser's
// balance cells and needs no query.
void ExpenseEntryWindow::fillPlacement(bool appended) {
    if (!m_browser) return;
    // The rollback restores m_filling however the function ends, so the user's next change is
    // counted again.
    QScopedValueRollback filling(m_filling, true);
    const ExpensePlacement p = m_browser->placement();
    setLineValue(u"proje"_s, p.project);
    setLineValue(u"onvan_proje"_s, p.projectTitle);
    setLineValue(u"manb"_s, p.source);
    setLineValue(u"onvan_manb"_s, p.sourceTitle);
    if (appended) {
        QString error;
        const std::optional<QVariantMap> credit =
            ExpenseEntrySave::creditPlacement(m_expenses.perYear(), p.project, p.source, &error);
        // A failed read is reported but does not stop the entry: the plan, its title and the
        // county are then set to empty texts, the same as when the project has no credit row.
        if (!credit) ui::showWarning(this, error);
        const QVariantMap row = credit.value_or(QVariantMap());
        setLineValue(u"barname"_s, row.value(u"barname"_s).toString());
        setLineValue(u"onvan_barname"_s, row.value(u"onvan_barname"_s).toString());
        setLineValue(u"giranda"_s, row.value(u"shahrstan"_s).toString());
        // The browser's contract fills an empty field only, so a contract the new row already
        // carries is kept.
        if (recordCursor()->text(u"gharardad"_s).isEmpty() && !p.contract.isEmpty())
            setLineValue(u"gharardad"_s, p.contract);
    } else {
        const BalanceCells &cells = m_browser->balance();
        setLineValue(u"barname"_s, cells.text(u"Edit63"_s));
        setLineValue(u"onvan_barname"_s, cells.text(u"Edit64"_s));
    }
    // The placement alone does not make an edit: a fresh line on which nothing else was entered is
    // dropped by newLine without trying to save it.
    m_touched = false;
}

// Appends a row and prepares the window for it. The placement is filled before loadFields so that
// the boxes show it. When the cursor refuses the append, the result is false and boxes, splits and
// focus stay untouched.
bool ExpenseEntryWindow::startFreshLine() {
    db::RecordCursor *lines = recordCursor();
    if (!lines) return false;
    if (!lines->append()) return false;
    fillPlacement(true);
    loadFields();
    clearSplits();
    focusField(m_chapter);
    return true;
}

// ---------------------------------------------------------------- keyboard

bool ExpenseEntryWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::KeyPress && widget) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys are credited to the field the tables know: when the watched widget is in neither
        // table but its parent is a list, the list is taken as the owner.
        QWidget *owner = widget;
        if (!m_enterOrder.contains(owner) && !m_arrows.contains(owner) && widget->parentWidget() &&
            qobject_cast<QComboBox *>(widget->parentWidget()))
            owner = widget->parentWidget();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter is consumed here whatever onEnter returns, so a field that refused its value is
        // not left by the key's usual handling. The two contract boxes are not part of the Enter
        // order but have a check of their own.
        if (enter && (m_enterOrder.contains(owner) || owner == m_contract || owner == m_contractCode)) {
            onEnter(owner);
            return true;
        }
        // Lists keep the Up and Down keys for moving through their own entries, so they are left
        // out even if the arrow table has a row for them.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && m_arrows.contains(owner) &&
            !qobject_cast<QComboBox *>(owner)) {
            onArrow(owner, key->key() == Qt::Key_Up);
            return true;
        }
    }
    return RecordForm::eventFilter(watched, event);
}

void ExpenseEntryWindow::focusField(QWidget *field) {
    // As the Tab key does: the text is selected, so typing replaces it (a masked date starts at its first digit).
    if (field) field->setFocus(Qt::TabFocusReason);
}

// A field without a row in the table yields a pair of nulls and so no move. From the cost code,
// for example, Up goes to the remittance and Down to the description.
bool ExpenseEntryWindow::onArrow(QWidget *from, bool up) {
    const QPair<QWidget *, QWidget *> moves = m_arrows.value(from);
    QWidget *to = up ? moves.first : moves.second;
    if (!to) return false;
    focusField(to);
    return true;
}

// Decides what Enter does in each field: codes run their lookup, which moves the focus itself,
// dates are checked, the description saves, and the remaining fields just pass to the next one.
// False means that the step was refused.
bool ExpenseEntryWindow::onEnter(QWidget *from) {
    if (from == m_contract || from == m_contractCode) return contractCheck();
    if (from == m_chapter) return chapterLookup(true);
    if (from == m_date) {
        // Enter does not pass an empty date, even when the check itself accepts it.
        if (!dateCheck() || m_date->isEmptyDate()) return false;
    } else if (auto *date = qobject_cast<ui::PersianDateEdit *>(from)) {
        if (!date->check()) return false; // the remittance date: refused where it was typed, kept for correcting
    } else if (from == m_heading) {
        return headingLookup();
    } else if (from == m_splits[0].code || from == m_splits[1].code || from == m_splits[2].code) {
        return splitLookup(from == m_splits[0].code ? 0 : from == m_splits[1].code ? 1 : 2);
    } else if (from == m_description) {
        // Enter in the description saves; the save ends on a fresh line.
        return run(Command::Save);
    }
    // Fields that need no lookup go on to the next entry of the order: the payment type at index 3
    // leads to the amount at 4, and the first split's amount at 7 to the second split's code at 8.
    // A field outside the order gives -1 and stays where it is.
    const int index = m_enterOrder.indexOf(from);
    if (index >= 0 && index + 1 < m_enterOrder.size()) m_enterOrder.at(index + 1)->setFocus(Qt::TabFocusReason);
    return true;
}

// ---------------------------------------------------------------- lookups

bool ExpenseEntryWindow::chapterLookup(bool moveOn) {
    // Replaces the typed chapter with the stored code and its title. validate calls this with
    // moveOn false, so that the title is right however the box was left and the focus does not
    // jump to the date during a save.
    db::RecordCursor *lines = recordCursor();
    if (!lines) return false;
    // Chapter codes are held as text: a code typed in Persian or Arabic-Indic digits is looked up in Latin digits,
    // its leading zeros kept; any other text is looked up as typed.
    const QString typed = typedCodeText(m_chapter->text());
    QString error;
    const std::optional<QVariantMap> row =
        db::Select{u"Fosol"_s, {u"Cod"_s, u"Fasl"_s}, db::Condition::equals(u"Cod"_s, typed), {u"ID"_s}, 1}.firstRow(
            m_expenses.perYear(), &error);
    // No value means the read failed; an empty map further down means the read worked but found no
    // such chapter. The two must stay apart, because a failed read leaves the typed code in place
    // while an unknown code is cleared.
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showInformation(this, entry_texts::kNoSuchChapter);
        // Code and title are emptied together, so the row cannot keep the title of an earlier
        // chapter beside a code that does not exist.
        setLineValue(u"riz_fasl"_s, QString());
        setLineValue(u"onvan_riz_fasl"_s, QString());
        loadFields();
        focusField(m_chapter);
        return false;
    }
    setLineValue(u"riz_fasl"_s, row->value(u"Cod"_s).toString());
    setLineValue(u"onvan_riz_fasl"_s, row->value(u"Fasl"_s).toString());
    loadFields();
    if (moveOn) focusField(m_date);
    return true;
}

bool ExpenseEntryWindow::dateCheck() {
    return m_date->check(false);
}

namespace {
// The heading row of a typed code (digits of any script), compared as a number; an empty map when the text is no
// number or no row has it.
std::optional<QVariantMap> headingRow(const QSqlDatabase &perYear, const QString &typed, QString *error) {
    const std::optional<qint64> code = readTypedCode(typed);
    if (!code) return QVariantMap();
    return db::Select{u"Sarfasl"_s, {u"Cod"_s, u"Sarfasl"_s}, db::Condition::equals(u"Cod"_s, *code), {u"ID"_s}, 1}
        .firstRow(perYear, error);
}
} // namespace

// Looks up the typed heading, stores its code and title in the row and offers the suggestion lists
// that belong to it. As with the chapter, validate passes moveOn false to leave the focus alone.
bool ExpenseEntryWindow::headingLookup(bool moveOn) {
    const QString typed = m_heading->text();
    QString error;
    const std::optional<QVariantMap> row = headingRow(m_expenses.perYear(), typed, &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showInformation(this, entry_texts::kNoSuchHeading);
        // The heading code is held as a number, so it is cleared with a null of type double and
        // not with an empty text.
        setLineValue(u"cod"_s, QVariant(QMetaType::fromType<double>()));
        setLineValue(u"sarfasl"_s, QString());
        loadFields();
        focusField(m_heading);
        return false;
    }
    // Read before anything changes: a line that already has a payment description keeps its
    // present suggestions, and one without starts from an emptied list.
    const bool keepDescriptions = !recordCursor()->text(u"sharh_pardakht"_s).isEmpty();
    setLineValue(u"cod"_s, row->value(u"Cod"_s).toDouble());
    setLineValue(u"sarfasl"_s, row->value(u"Sarfasl"_s).toString());
    // setTitleLists puts back the texts the boxes show, which at this point can still be the
    // former title. loadFields has to follow it, so that the boxes end up with the values just set
    // in the row.
    setTitleLists(codeText(row->value(u"Cod"_s)), keepDescriptions);
    loadFields();
    if (moveOn) focusField(m_paymentType);
    return true;
}

// Offers suggestions for headings 34 and 36; any other code leaves the title list empty. With
// keepDescriptionList set, the description entries stay and the new ones are added after them.
void ExpenseEntryWindow::setTitleLists(const QString &code, bool keepDescriptionList) {
    // Changing the lists must not change the texts the line holds.
    const QString title = m_title->currentText();
    const QString description = m_description->currentText();
    // Clearing and refilling a list passes through other texts on the way. Both lists are bound to
    // columns, so without the block those passing texts could be taken for changes to the line.
    m_title->blockSignals(true);
    m_description->blockSignals(true);
    m_title->clear();
    if (!keepDescriptionList) m_description->clear();
    if (code == u"34"_s) {
        m_title->addItems(entry_texts::kTitles34);
        m_description->addItems(entry_texts::kDescriptions34);
    } else if (code == u"36"_s) {
        m_title->addItems(entry_texts::kTitles36);
        const QString account = m_expenses.setting(kSocialSecurityAccountSetting);
        // The social security deposit text is completed with the account number from the settings,
        // so it is added singly ahead of the fixed descriptions.
        m_description->addItem(entry_texts::kSocialSecurityDeposit.arg(account));
        m_description->addItems(entry_texts::kDescriptions36Fixed);
    }
    // Clearing the title list emptied its text and adding entries selected the first of them; the
    // remembered texts undo both before signals are let through again.
    m_title->setEditText(title);
    m_description->setEditText(description);
    m_title->blockSignals(false);
    m_description->blockSignals(false);
}

// Works like headingLookup, but the result goes into the split's own boxes and not into the row,
// since splits become rows only at the save.
bool ExpenseEntryWindow::splitLookup(int index) {
    SplitFields &split = m_splits[index];
    // Enter on an empty split code means there are no further splits: the focus skips the
    // remaining split boxes and goes to the field after them.
    if (split.code->text().trimmed().isEmpty()) {
        focusField(m_outsideScope);
        return true;
    }
    QString error;
    const std::optional<QVariantMap> row = headingRow(m_expenses.perYear(), split.code->text(), &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showInformation(this, entry_texts::kNoSuchSplitHeading);
        split.code->clear();
        split.title->clear();
        split.code->setFocus();
        return false;
    }
    // The stored code replaces the typed one in the form codeText gives it, so 34.0 from the
    // database appears as 34.
    split.code->setText(codeText(row->value(u"Cod"_s)));
    split.title->setText(row->value(u"Sarfasl"_s).toString());
    split.type->setFocus();
    return true;
}

bool ExpenseEntryWindow::contractCheck() {
    db::RecordCursor *lines = recordCursor();
    if (!lines) return false;
    // The typed number reaches the line before it is looked up.
    m_description->setFocus();
    // A contract counts as registered only under the line's own project and source. The contracts
    // table spells its number column garardad, while the expense row spells it gharardad.
    const db::Condition where = db::Condition::equals(u"proje"_s, lines->text(u"proje"_s)) &&
                                db::Condition::equals(u"manb"_s, lines->text(u"manb"_s)) &&
                                db::Condition::equals(u"garardad"_s, lines->text(u"gharardad"_s));
    QString error;
    const std::optional<QVariantMap> row =
        db::Select{u"gharardadha"_s, {u"garardad"_s}, where, {u"ID"_s}, 1}.firstRow(m_expenses.contracts(), &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showInformation(this, entry_texts::kUnregisteredContract);
        // An unregistered number is reported but stays in the row; the focus goes to the contract
        // code beside it.
        focusField(m_contractCode);
        return false;
    }
    setLineValue(u"gharardad"_s, row->value(u"garardad"_s).toString());
    loadFields();
    focusField(m_description);
    return true;
}

// ---------------------------------------------------------------- splits and sum

SplitLines ExpenseEntryWindow::splitValues() const {
    // Takes the texts as they stand in the boxes, incomplete lines included; splitRefusal and
    // splitsToWrite decide later what they amount to.
    SplitLines lines;
    for (int i = 0; i < 3; ++i)
        lines[i] = {m_splits[i].code->text(), m_splits[i].title->text(), m_splits[i].amount->text(),
                    m_splits[i].type->currentText()};
    return lines;
}

void ExpenseEntryWindow::refreshSplits() {
    for (const SplitFields &split : m_splits) {
        // The code alone decides the colour: a line with an amount but no code still looks idle.
        const QColor colour = split.code->text().isEmpty() ? kSplitIdle : QColor(Qt::white);
        for (QWidget *w : {static_cast<QWidget *>(split.code), static_cast<QWidget *>(split.title),
                           static_cast<QWidget *>(split.amount), static_cast<QWidget *>(split.type)})
            paint(w, colour);
    }
}

void ExpenseEntryWindow::clearSplits() {
    for (SplitFields &split : m_splits) {
        split.code->clear();
        split.title->clear();
        split.amount->clear();
        split.type->setCurrentIndex(-1);
        // A payment type may have been typed and not picked, so its text is emptied along with the
        // selection.
        split.type->setEditText(QString());
    }
    refreshSplits();
}

// ---------------------------------------------------------------- the save

bool ExpenseEntryWindow::trackingEnabled() const {
    // Decides whether a save needs the tracking database and whether afterSave prepares the
    // tracking panel.
    return m_expenses.features().monitoringAction;
}

bool ExpenseEntryWindow::trackingShownHere() const {
    // Governs just the display of the panel: with tracking enabled but this false, prepareTracking
    // still runs, yet the panel stays hidden and so cannot hold up leaving the window.
    return m_expenses.session().editionId == u"kelmut"_s;
}

// Runs before anything is written. It checks the line, its splits and the tracking connection in
// turn, then gathers what the save needs in m_pending and copies it into the row's edit buffer.
// Each failing step reports its own message and returns false, so the steps after it do not run.
bool ExpenseEntryWindow::validate() {
    db::RecordCursor *lines = recordCursor();
    if (!lines || !m_browser) return false;
    for (QLabel *amount : m_warningAmounts) amount->clear();
    m_warningChapter->clear();
    // An empty chapter is not looked up, as that would report an unknown chapter; the refusal
    // below gives the message for an incomplete line instead.
    if (!lines->text(u"riz_fasl"_s).isEmpty() && !chapterLookup(false)) return false;
    // A heading code left by a click or a Tab never ran its lookup: the title is filled here, however the box was
    // left. A line whose code and title are as stored keeps its title as it was written.
    const bool headingTyped = lines->state() == db::RecordCursor::State::Insert ||
                              lines->text(u"cod"_s) != lines->valueAt(lines->position(), u"cod"_s).toString() ||
                              lines->text(u"sarfasl"_s).isEmpty();
    // A new row, a changed code or a missing title calls for the lookup. For a stored line with
    // code 34 and a title worded by hand, none of these holds, so saving another field leaves that
    // title alone.
    if (!m_heading->text().trimmed().isEmpty() && headingTyped && !headingLookup(false)) return false;
    const QString refusal = ExpenseEntrySave::refusal(*lines);
    if (!refusal.isEmpty()) {
        ui::showInformation(this, refusal);
        // The refusal comes as a text alone, so comparing it tells which field is concerned. An
        // unknown heading leads to the heading box and an incomplete line leaves the focus where
        // it is; what remains is the date check's message, for which the date is emptied to be
        // typed again. A new kind of refusal would need its own branch here, or it would clear the
        // date.
        if (refusal == entry_texts::kNoSuchHeading) {
            focusField(m_heading);
        } else if (refusal != entry_texts::kIncompleteLine) {
            setLineValue(u"tarikh"_s, QString());
            loadFields();
            focusField(m_date);
        }
        return false;
    }
    // A split line the save cannot write exactly refuses the whole payment: the line and its splits go together.
    int refusedLine = 0;
    bool amountRefused = false;
    const QString splitsRefused = splitRefusal(splitValues(), &refusedLine, &amountRefused);
    if (!splitsRefused.isEmpty()) {
        ui::showInformation(this, splitsRefused);
        const SplitFields &split = m_splits[refusedLine];
        (amountRefused ? static_cast<QWidget *>(split.amount) : split.code)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Where the edition tracks payment documents a save needs the tracking database; elsewhere it never opens it.
    if (trackingEnabled()) {
        const QSqlDatabase tracking = m_expenses.tracking();
        if (!tracking.isOpen()) {
            ui::showWarning(this, tracking.lastError().text());
            return false;
        }
    }
    // Placement, splits and audit stamp are taken once and kept, because writeExtraRows and
    // afterSave use them later. The main row and its splits thus share one stamp. Without a stamp
    // function a default stamp is used.
    m_pending = {m_browser->placement(), m_pickFlag->isVisible(), splitValues(),
                 m_expenses.auditStamp ? m_expenses.auditStamp() : AuditStamp{}};
    QString error;
    // The line carries the company and contractor of its own contract, whichever contract the browser stands on.
    const QString project = m_pending.placementChanged ? lines->text(u"proje"_s) : m_pending.placement.project;
    // The line's own contract decides the parties; the one selected in the browser is used only
    // when the line names none.
    QString contract = lines->text(u"gharardad"_s);
    if (contract.isEmpty()) contract = m_pending.placement.contract;
    const std::optional<ContractParties> parties = contractParties(m_expenses.contracts(), project, contract, &error);
    if (!parties) {
        ui::showWarning(this, error);
        return false;
    }
    m_pending.placement.company = parties->company;
    m_pending.placement.contractor = parties->contractor;
    // The copies made by the save are not edits by the user, so they must not set m_touched.
    QScopedValueRollback filling(m_filling, true);
    // Comes last, so the save's copies reach the row's buffer only after the checks above have
    // passed.
    if (!ExpenseEntrySave::applyCopies(m_expenses.perYear(), *lines, m_pending, &error)) {
        ui::showWarning(this, error);
        return false;
    }
    return true;
}

// Runs inside the save's transaction with the main row already written, as the splits repeat that
// row's values. The contract marks are cleared only if the splits went in. Whichever step fails,
// its message is left in error and the result is false.
bool ExpenseEntryWindow::writeExtraRows(const QSqlDatabase &db, QString *error) {
    int written = 0;
    // The project's contract marks go with the line: both databases are kept or neither.
    return ExpenseEntrySave::writeSplits(db, recordCursor()->record(), m_pending, &written, error) &&
           ExpenseEntrySave::clearContractMarks(db::TransactionOverDatabases::connectionWithin(m_expenses.contracts()),
                                                recordCursor()->text(u"proje"_s), error);
}

// Names the contracts database so that the save's transaction covers it as well; writeExtraRows
// clears marks there, and they have to stand or fall with the line.
QList<QSqlDatabase> ExpenseEntryWindow::otherDatabasesWritten() const {
    return {m_expenses.contracts()};
}

// Everything needed from the saved row is read or shown before startFreshLine, because from then
// on the cursor stands on an empty new row. A step added here that reads the saved line has to
// come before that call.
void ExpenseEntryWindow::afterSave() {
    db::RecordCursor *lines = recordCursor();
    const ExpenseLine saved = ExpenseLine::fromRecord(lines->record());
    // Kept in a member because the tracking question may be answered long after the cursor has
    // left this line.
    m_sourceTitle = lines->text(u"onvan_manb"_s);
    const QString payee = lines->text(u"sherkat"_s);
    // The tracking question is prepared only for a line saved under the browser's own placement.
    // It reads the company from the cursor, so it has to run while the saved row is still current.
    if (!m_pending.placementChanged && trackingEnabled()) prepareTracking(saved);
    Q_UNUSED(payee);

    // The balance cells must include the line just written before they are tested for negative
    // remainders.
    m_browser->recompute();
    showWarnings(negativeBalanceWarning(m_browser->balance(), saved));

    // The check goes by project, source and contract together, so a line without a contract has
    // nothing to look up. A failed check is only reported: the payment is already stored.
    if (!saved.contract.isEmpty()) {
        const FlaggedPartyResult flagged = checkFlaggedParties(m_expenses.perYear(), m_expenses.contracts(),
                                                               saved.project, saved.source, saved.contract);
        if (flagged.ok())
            showPartyWarnings(m_expenses.registry, this, saved, flagged.warnings);
        else
            ui::showWarning(this, flagged.error);
    }
    ui::showPleaseWait(m_expenses.registry, this);
    // The window stands on a fresh line for the next payment.
    startFreshLine();
    // startFreshLine has put the focus on the chapter; while a warning is open, the focus belongs
    // on its button.
    if (m_warning->isVisible()) m_warningButton->setFocus();
}

// An empty amount means that balance is not negative and its row is hidden. If just the chapter's
// remainder is below zero, row 2 appears alone; if all four are empty, the whole panel stays
// hidden.
void ExpenseEntryWindow::showWarnings(const NegativeBalanceWarning &warning) {
    const std::array<QString, 4> amounts{warning.projectRemaining, warning.chapterRemaining, warning.contractRemaining,
                                         warning.contractProjectRemaining};
    for (int i = 0; i < 4; ++i) {
        m_warningAmounts[i]->setText(amounts[i]);
        m_warningRows[i]->setVisible(!amounts[i].isEmpty());
    }
    m_warningChapter->setText(warning.chapter);
    m_warning->setVisible(warning.shown());
}

// ---------------------------------------------------------------- tracking

void ExpenseEntryWindow::prepareTracking(const ExpenseLine &line) {
    // These are starting values from the saved line. A tracking row already recorded for the
    // remittance replaces the payee and the remittance further down.
    m_payee->setText(recordCursor()->text(u"sherkat"_s));
    m_trackingContract->setText(line.contract);
    m_trackingRemittance->setText(line.remittance);
    // The row found for the previous payment is forgotten first; if nothing is found this time,
    // its id would otherwise go into the next hand-off.
    m_trackingRowId = QVariant();
    m_trackingRowRemittance.clear();

    // The year list runs from 88 to the fiscal year, which is offered first.
    const QString fiscal = m_expenses.fiscalYear();
    QStringList years = trackingYearList(fiscal);
    // The fiscal year is taken out before it is put in front, so it does not appear twice.
    years.removeAll(fiscal);
    years.prepend(fiscal);
    m_year->clear();
    m_year->addItems(years);
    m_year->setCurrentIndex(0);
    m_documentType->clear();
    m_documentType->addItems(trackingDocumentTypes(m_expenses.setting(kMinistryDocumentTypeSetting)));
    m_documentType->setCurrentIndex(-1);

    QString error;
    const std::optional<QList<QSqlRecord>> rows =
        trackingRowsOfRemittance(m_expenses.tracking(), line.remittance, fiscal, &error);
    // Emptied before the error test, so a failed read does not leave the rows of an earlier
    // remittance in the table.
    m_trackingGrid->setRowCount(0);
    if (!rows) {
        // The early return also skips showing the panel, so after a failed read there is no
        // question that would block leaving the window.
        ui::showWarning(this, error);
        return;
    }
    static const QStringList columns{u"sherkat"_s, u"gharardad"_s, u"havale"_s, u"sal"_s, u"date_sabt"_s};
    m_trackingGrid->setRowCount(int(rows->size()));
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < columns.size(); ++c)
            m_trackingGrid->setItem(r, c, new QTableWidgetItem(rows->at(r).value(columns[c]).toString()));
    // The first row found becomes the one the hand-off refers to: its id and remittance are kept
    // for acceptHandOff, and its company and year are offered in the boxes.
    if (!rows->isEmpty()) {
        const QSqlRecord &found = rows->first();
        m_trackingRowId = found.value(u"id"_s);
        m_trackingRowRemittance = found.value(u"havale"_s).toString();
        m_payee->setText(found.value(u"sherkat"_s).toString());
        const int year = m_year->findText(found.value(u"sal"_s).toString());
        // findText gives -1 for a year missing from the list; the fiscal year at index 0 then
        // stays selected.
        if (year >= 0) m_year->setCurrentIndex(year);
        m_trackingRemittance->setText(m_trackingRowRemittance);
    }
    if (trackingShownHere()) m_tracking->show();
}

// Joins what the user chose in the panel with the row id, remittance and source title kept since
// the save, because the cursor has moved to a new line by now.
void ExpenseEntryWindow::acceptHandOff() {
    HandOffInput input{m_payee->text(),
                       m_trackingContract->text(),
                       m_documentType->currentText(),
                       m_year->currentText(),
                       m_trackingRowRemittance,
                       m_trackingRowId,
                       m_remark->currentText(),
                       m_sourceTitle,
                       m_expenses.session().userName,
                       normaliseToday(m_expenses.dateOfDay(), m_expenses.fiscalYear()),
                       m_expenses.auditStamp ? m_expenses.auditStamp().time : QTime::currentTime()};
    const QStringList missing = missingHandOffItems(input);
    if (!missing.isEmpty()) {
        // Each missing item gets its own message and the panel stays open to be completed.
        for (const QString &message : missing) ui::showInformation(this, message);
        return;
    }
    // A tracking change passes the rights test of the window's other writes.
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return;
    const HandOffOutcome outcome = handOff(m_expenses.tracking(), input);
    for (const QString &message : outcome.messages) ui::showInformation(this, message);
    // After a failure or a missing row the panel stays open, so the user can try again or cancel;
    // the other outcomes close it.
    if (outcome.kind == HandOffOutcome::Kind::Failed || outcome.kind == HandOffOutcome::Kind::Missing) return;
    m_tracking->hide();
}

// Hiding the panel is the whole answer: no tracking row is touched, and the window may be left
// again.
void ExpenseEntryWindow::cancelHandOff() {
    m_tracking->hide();
}

// True tells the caller to stop. moveLine and reject ask this first, before they touch the row's
// edit, so a refused move or close loses nothing.
bool ExpenseEntryWindow::leaveRefusedByTracking() {
    if (!m_tracking->isVisible()) return false;
    ui::showInformation(this, entry_texts::kAnswerTrackingFirst);
    return true;
}

// ---------------------------------------------------------------- commands

bool ExpenseEntryWindow::isAvailable(Command command) const {
    // Moving between lines needs just an open cursor and so works in a read-only window, while
    // Save and New also need write access. Delete needs a current row on top of that.
    db::RecordCursor *lines = recordCursor();
    const bool open = lines && lines->isOpen() && !isReadOnly();
    switch (command) {
    case Command::Next:
    case Command::Previous:
        return lines && lines->isOpen();
    case Command::Delete:
        return open && lines->position() >= 0;
    case Command::Save:
    case Command::New:
        return open;
    default:
        return RecordForm::isAvailable(command);
    }
}

void ExpenseEntryWindow::newLine() {
    db::RecordCursor *lines = recordCursor();
    if (!lines) return;
    const bool pending =
        lines->state() == db::RecordCursor::State::Insert || lines->state() == db::RecordCursor::State::Edit;
    // A line counts as worth saving only if the user changed something after it was filled. A
    // fresh line holding just the browser's placement is cancelled instead.
    if (pending && m_touched) {
        // An edited line is written only through the save, which itself ends on a fresh line.
        switch (saveWithOutcome()) {
        // afterSave has already appended the next line, so going on to startFreshLine would append
        // a second one.
        case SaveOutcome::Saved:
            return;
        // A refused line is given up: its edit is cancelled, the user is told, and the new line
        // follows after the switch.
        case SaveOutcome::Refused:
            lines->cancel();
            ui::showInformation(this, ui::texts::kPendingEditDropped);
            break;
        // A failed write keeps the edit in the window, so the user can try again without retyping.
        case SaveOutcome::Failed:
            return;
        }
    } else if (pending) {
        lines->cancel();
    }
    startFreshLine();
}

// Steps to the next or previous line and puts it into edit. An unanswered tracking question stops
// the move before the current edit is touched.
void ExpenseEntryWindow::moveLine(int step) {
    if (leaveRefusedByTracking()) return;
    db::RecordCursor *lines = recordCursor();
    if (!lines) return;
    // An unsaved edit is dropped here without a question; newLine, in contrast, tries to save it.
    if (lines->state() != db::RecordCursor::State::Browse) lines->cancel();
    const bool moved = step > 0 ? lines->next() : lines->previous();
    const QString restricted = m_expenses.restrictedUserName();
    // The restricted user may stand only on lines recorded under that name. If a step lands on
    // someone else's line, the opposite step goes back to where the user was; it does not search
    // further for the next own line. An empty restricted name means the rule is off.
    if (moved && !restricted.isEmpty() && m_expenses.session().userName == restricted &&
        lines->text(u"user_sabt"_s) != restricted) {
        if (step > 0)
            lines->previous();
        else
            lines->next();
        ui::showWarning(this, entry_texts::kRestrictedRecord);
    }
    enterEditState();
    loadFields();
    refreshSplits();
}

// Asks for the confirmation code and a yes before deleting. The restricted user skips the code but
// can delete own lines only; on another user's line the command ends without a message.
void ExpenseEntryWindow::deleteLine() {
    db::RecordCursor *lines = recordCursor();
    if (!lines) return;
    const QString restricted = m_expenses.restrictedUserName();
    const bool restrictedUser = !restricted.isEmpty() && m_expenses.session().userName == restricted;
    if (restrictedUser) {
        if (lines->text(u"user_sabt"_s) != restricted) return;
    } else if (!ui::confirmCode(this, m_expenses.confirmationCodeMatches)) {
        return;
    }
    if (!ui::askYesNo(this, entry_texts::kDeleteQuestion)) return;
    // A line still being inserted is not in the table yet, so cancelling it is all the deletion it
    // needs.
    if (lines->state() == db::RecordCursor::State::Insert) {
        lines->cancel();
    } else {
        // A pending edit is dropped first, so that remove works on the stored row.
        lines->cancel();
        if (!lines->remove()) {
            ui::showWarning(this, lines->lastError());
            return;
        }
    }
    // The cursor now stands on another row or on none, so the edit state and the boxes are brought
    // in line with it.
    enterEditState();
    loadFields();
    refreshSplits();
}

// Closes the window unless the tracking question is still open. The pending edit has to be
// cancelled before the cursor is released, because afterwards recordCursor gives null and the
// browser would be left with a half-edited row.
void ExpenseEntryWindow::reject() {
    if (leaveRefusedByTracking()) return;
    m_pickFlag->hide();
    m_newMarker->hide();
    m_warning->hide();
    if (db::RecordCursor *lines = recordCursor()) {
        if (lines->state() != db::RecordCursor::State::Browse) lines->cancel();
    }
    // The browser's lines are its own again: their implicit stores no longer run this window's save.
    setRecordCursor(nullptr, false);
    RecordForm::reject();
}

} // namespace vartash::expenses

#include "moc_expense_entry_window.cpp"
