/*
 * Runs the search over the expense lines. definitionFor() describes the columns and criteria as
 * data for the base search window; the constructor then limits what the cursor reads and adds the
 * pick and empty-records buttons, the print, check and repair buttons and the grid's menu. The
 * criteria reach the other steps as currentFilter(), which both the empty-records listing and the
 * print's total build on. rowButtons() and the criteria groups are matched by position, so the two
 * lists have to change together. Editing and deleting in the grid both wait for unlockGrid(),
 * which sets m_unlocked.
 */
#include "expenses/search/expense_search_window.h"

#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "expenses/expense_texts.h"
#include "expenses/search/expense_search_rules.h"
#include "expenses/search/expense_search_texts.h"
#include "ui/confirmation_prompt.h"
#include "ui/data_grid.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>

// Q_INIT_RESOURCE declares an external function, so Qt requires it to be used outside any
// namespace. That is why this helper stands in the global scope, above the namespace that calls
// it.
static void registerExpenseSearchTemplates() {
    Q_INIT_RESOURCE(expense_search_templates);
}

using namespace Qt::StringLiterals;

namespace vartash::expenses {

namespace t = search_texts;

namespace {

// A criterion row's buttons: the pick list it opens by mode and the empty-records button with its column and how
// many of the row's edits, from the first, it empties. The rows follow the criteria groups' order.
struct RowButtons {
    QString checkBox;
    QString pickButton;
    QString pickMode;
    QString emptyButton;
    QString emptyColumn;
    int emptiedEdits = 0;
};

// Entry i describes the buttons of criteria group i; buildCriteriaButtons() reads both by that
// index. An empty button name means the row has no such button: the amount row (CheckBox8) has no
// pick list, and the company row (CheckBox16) has neither button.
const QList<RowButtons> &rowButtons() {
    static const QList<RowButtons> rows = {
        {u"CheckBox5"_s, u"BitBtn16"_s, u"TForm13.Button7"_s, u"BitBtn10"_s, u"proje"_s, 1},
        {u"CheckBox1"_s, u"BitBtn2"_s, u"TForm9.Button12"_s, u"BitBtn11"_s, u"barname"_s, 1},
        {u"CheckBox8"_s, {}, {}, u"BitBtn12"_s, u"mablag"_s, 1},
        {u"CheckBox7"_s, {}, {}, u"BitBtn13"_s, u"havala"_s, 1},
        {u"CheckBox4"_s, {}, {}, u"BitBtn17"_s, u"riz_fasl"_s, 1},
        {u"CheckBox13"_s, u"BitBtn7"_s, u"TForm10.Button15"_s, u"BitBtn22"_s, u"manb"_s, 1},
        {u"CheckBox2"_s, {}, {}, u"BitBtn18"_s, u"sharh"_s, 1},
        {u"CheckBox9"_s, u"BitBtn9"_s, u"TForm11.Button11"_s, u"BitBtn24"_s, u"giranda"_s, 1},
        {u"CheckBox16"_s, {}, {}, {}, {}, 0},
        {u"CheckBox3"_s, {}, {}, u"BitBtn19"_s, u"sorat_vazyat"_s, 1},
        {u"CheckBox10"_s, {}, {}, u"BitBtn20"_s, u"kharaj_shomol"_s, 1},
        {u"CheckBox11"_s, {}, {}, u"BitBtn14"_s, u"t_havale"_s, 1},
        {u"CheckBox12"_s, {}, {}, u"BitBtn25"_s, u"sharh_pardakht"_s, 1},
        {u"CheckBox17"_s, {}, {}, {}, {}, 0},
        {u"CheckBox18"_s, {}, {}, {}, {}, 0},
        {u"CheckBox14"_s, u"BitBtn8"_s, u"TForm56.Button3"_s, u"BitBtn15"_s, u"cod_hazine"_s, 1},
        // The heading code's button leaves the heading title as typed.
        {u"CheckBox15"_s, u"BitBtn4"_s, u"TForm12.Button4"_s, u"BitBtn21"_s, u"cod"_s, 1},
        {u"CheckBox6"_s, {}, {}, u"BitBtn23"_s, u"tarikh"_s, 2},
        {u"CheckBox19"_s, u"BitBtn29"_s, u"TForm157.Button5"_s, {}, {}, 0},
    };
    return rows;
}

constexpr int kBatchRows = 200;

QString searchTemplate() {
    // The comma expression registers the resources and yields true. Being the initialiser of a
    // local static, it runs once, at the first call, and so before the returned path is used.
    static const bool registered = (registerExpenseSearchTemplates(), true);
    Q_UNUSED(registered);
    return u":/expenses/templates/expense_search_list.json"_s;
}

} // namespace

// Called while the base class is still being built, so the window pointer may only be stored here.
// The hand-over lambda uses it later, when a line is passed to the browser; calling a member of
// the window in this function would come too early.
ui::SearchDefinition ExpenseSearchWindow::definitionFor(ExpenseSearchWindow *window) {
    using M = ui::CriterionMatch;
    ui::SearchDefinition d;
    d.windowName = kExpenseSearchName;
    d.caption = t::kCaption;
    d.table = u"zir_form_sabt_hazina"_s;
    d.columns = {{u"barname"_s, t::kColPlan},
                 {u"manb"_s, t::kColSourceCode},
                 {u"onvan_manb"_s, t::kColSource},
                 {u"proje"_s, t::kColProject},
                 {u"sherkat"_s, t::kColCompany},
                 {u"giranda"_s, t::kColCounty},
                 {u"riz_fasl"_s, t::kColChapter},
                 {u"tarikh"_s, t::kColDate},
                 {u"mablag"_s, t::kColAmount, u"#,"_s},
                 {u"gharardad"_s, t::kColContract},
                 {u"noe_pardakht"_s, t::kColPaymentType},
                 {u"r"_s, t::kColIdCode},
                 {u"cod"_s, t::kColCode},
                 {u"sarfasl"_s, t::kColHeading},
                 {u"kharaj_shomol"_s, t::kColOutsideScope},
                 {u"sharh"_s, t::kColDocument},
                 {u"sorat_vazyat"_s, t::kColStatement},
                 {u"havala"_s, t::kColRemittance},
                 {u"t_havale"_s, t::kColRemittanceDate},
                 {u"sharh_pardakht"_s, t::kColDescription},
                 {u"onvan_barname"_s, t::kColPlanTitle},
                 {u"onvan_proje"_s, t::kColProjectTitle},
                 {u"cod_hazine"_s, t::kColExpenseCode},
                 {u"onvan_hazine"_s, t::kColExpenseTitle},
                 {u"peymankar"_s, t::kColContractor}};
    // Codes and keys compare exactly; names and titles typed in Persian match either letter form; the amount and
    // the heading code must read as numbers; the remittance date is found by the date rule; the payment dates wait for
    // the next search.
    const auto one = [](const QString &box, const QString &caption, const QString &edit, const QString &column,
                        M match) {
        // Builds a row with a single edit; the empty third value is the text that the second
        // payment date fills with kUntil. Rows with two edits are written out in the list below.
        return ui::CriteriaGroup{box, caption, {{edit, column, {}, match}}};
    };
    // The order counts: groupBox(row) and groupEdits(row) are asked with the index of the matching
    // rowButtons() entry. A criterion inserted here without an entry at the same place there would
    // give the rows after it the wrong buttons. Heading code and payment date have two edits, and
    // the two payment edits bound the same column from below and above.
    d.groups = {
        one(u"CheckBox5"_s, t::kCritProject, u"Edit4"_s, u"proje"_s, M::EqualsText),
        one(u"CheckBox1"_s, t::kCritPlan, u"Edit1"_s, u"barname"_s, M::ContainsCode),
        one(u"CheckBox8"_s, t::kCritAmount, u"Edit8"_s, u"mablag"_s, M::WholeNumberEquals),
        one(u"CheckBox7"_s, t::kCritRemittance, u"Edit6"_s, u"havala"_s, M::EqualsText),
        one(u"CheckBox4"_s, t::kCritChapter, u"Edit3"_s, u"riz_fasl"_s, M::EqualsText),
        one(u"CheckBox13"_s, t::kCritSource, u"Edit27"_s, u"manb"_s, M::EqualsText),
        one(u"CheckBox2"_s, t::kCritDocument, u"Edit7"_s, u"sharh"_s, M::EqualsText),
        one(u"CheckBox9"_s, t::kCritCounty, u"Edit35"_s, u"giranda"_s, M::EqualsText),
        one(u"CheckBox16"_s, t::kCritCompany, u"Edit37"_s, u"sherkat"_s, M::ContainsTitle),
        one(u"CheckBox3"_s, t::kCritStatement, u"Edit2"_s, u"sorat_vazyat"_s, M::ContainsCode),
        one(u"CheckBox10"_s, t::kCritOutsideScope, u"Edit21"_s, u"kharaj_shomol"_s, M::ContainsTitle),
        one(u"CheckBox11"_s, t::kCritRemittanceDate, u"Edit23"_s, u"t_havale"_s, M::DateEquals),
        one(u"CheckBox12"_s, t::kCritDescription, u"Edit24"_s, u"sharh_pardakht"_s, M::ContainsTitle),
        one(u"CheckBox17"_s, t::kCritProjectTitle, u"Edit38"_s, u"onvan_proje"_s, M::ContainsTitle),
        one(u"CheckBox18"_s, t::kCritContract, u"Edit42"_s, u"gharardad"_s, M::EqualsText),
        one(u"CheckBox14"_s, t::kCritExpenseCode, u"Edit29"_s, u"cod_hazine"_s, M::EqualsText),
        {u"CheckBox15"_s,
         t::kCritHeadingCode,
         {{u"Edit30"_s, u"cod"_s, {}, M::NumberEquals}, {u"Edit44"_s, u"sarfasl"_s, {}, M::ContainsTitle}}},
        {u"CheckBox6"_s,
         t::kCritPaymentDate,
         {{u"Edit5"_s, u"tarikh"_s, {}, M::AtLeast, false}, {u"Edit9"_s, u"tarikh"_s, t::kUntil, M::AtMost, false}}},
        one(u"CheckBox19"_s, t::kCritPaymentType, u"ComboBox3"_s, u"noe_pardakht"_s, M::EqualsText),
    };
    d.captions = {t::kFindButton, {}, t::kShowButton, t::kCancelButton};
    // The browser takes the line itself; this window decides whether it closes (the rights test).
    d.modes = {{kExpenseBrowserName, kExpenseBrowserName, std::nullopt,
                [window](const QVariantMap &row) { window->showInBrowser(row); }, false}};
    // The double click stays free for the grid, where unlockGrid() makes it start an edit.
    d.doubleClickChooses = false;
    // A year holds a million lines: a contained text is looked for once the typing pauses, off the window's thread.
    d.typingPauseMs = 300;
    return d;
}

// The base class is initialised before m_expenses, so it and the perYear lambda take their copies
// of the context before the last initialiser moves it away. Code in the body has to use
// m_expenses, since the parameter has been moved from.
ExpenseSearchWindow::ExpenseSearchWindow(ExpensesContext context, QWidget *parent)
    : ui::SearchWindow(
          definitionFor(this), context, [context] { return context.perYear(); }, parent),
      m_expenses(std::move(context)) {
    // Only what the grid, the print and the hand-over show is read: a broad search reads half as much.
    QStringList columns;
    // The list follows the definition, so a column added there is read without a change here. A
    // field that is not a grid column is not asked for by this list.
    for (const ui::GridColumn &column : definition().columns) columns << column.field;
    cursor()->setColumns(columns);
    // The grid reads the found lines a screenful at a time, so a broad search shows its first lines at once.
    cursor()->setBatchSize(kBatchRows);
    grid()->setRowCountShown(false);
    m_pickTarget = new ui::WidgetPickTarget(this);
    criteriaPanel()->setObjectName(u"GroupBox1"_s);
    // The cast is unchecked: it relies on the base window using a QVBoxLayout as its top layout.
    auto *main = static_cast<QVBoxLayout *>(layout());
    main->insertWidget(0, new QLabel(t::kCriteriaHeading, this));
    buildCriteriaButtons();

    auto *choice = new QHBoxLayout;
    // Radio buttons with the same parent exclude each other in Qt, so one pointer is enough: when
    // m_byHeadings is not checked, the print takes the total by lines.
    m_byHeadings = new QRadioButton(t::kByHeadings, this);
    m_byHeadings->setObjectName(u"RadioButton1"_s);
    m_byHeadings->setChecked(true);
    auto *byLines = new QRadioButton(t::kByLines, this);
    byLines->setObjectName(u"RadioButton2"_s);
    choice->addWidget(m_byHeadings);
    choice->addWidget(byLines);
    choice->addStretch();
    // Puts the choice just above the last item of the layout. With four items, for example, it is
    // inserted at index 3 and the old last item moves to index 4.
    main->insertLayout(main->count() - 1, choice);

    addButton(u"BitBtn1"_s, t::kPrintButton, [this] { print(); });
    addButton(u"BitBtn26"_s, t::kNegativeAndMultiSource, [this] { openCheck(kNegativeAndMultiSourceName); });
    addButton(u"BitBtn27"_s, t::kWithoutAgreement, [this] { openCheck(kWithoutAgreementName); });
    addButton(u"BitBtn28"_s, t::kRepairButton, [this] { repairProject(); });

    addGridMenuItem(u"N1"_s, t::kEditPage, [this] { unlockGrid(); });
    addGridMenuItem(u"N2"_s, t::kDeleteLine, [this] { deleteLine(); });
    QList<QPair<QString, QString>> sorts = texts::kLineSorts;
    sorts.append({t::kSortCompany, u"sherkat"_s});
    // N1 and N2 are taken by the two items above, so the sorts count on from N3. The company sort
    // was appended last and gets the highest number: with five entries in kLineSorts they would be
    // N3 to N7, and the company N8.
    int item = 3;
    for (const auto &[caption, column] : sorts)
        addGridMenuItem(u"N%1"_s.arg(item++), caption, [this, column] {
            setOrder({column == u"tarikh"_s ? db::byDate(column) : column}); // the date in century order
        });

    // Edits typed into the unlocked grid are written when the row is left, after the rights test.
    cursor()->setSaveHandler([this](db::RecordCursor &lines) {
        // Returning false here skips post(), so without the right the edited row is not written by
        // this handler.
        if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return false;
        return lines.post();
    });
}

// The window owns the pick target and frees it here. The header only forward-declares the type, so
// the delete has to stand in this file, where the full type is included.
ExpenseSearchWindow::~ExpenseSearchWindow() {
    delete m_pickTarget;
}

// Adds the buttons of each criteria row, keeps the edits that the print needs, and finally folds
// the long column of rows into two. It needs the groups to be laid out already, one per grid row,
// because a button is placed by the index of its group.
void ExpenseSearchWindow::buildCriteriaButtons() {
    QGridLayout *grid = criteriaLayout();
    // Read once, before a button is added: columnCount() grows with the added widgets, so asking
    // again inside the loop would push later rows further to the right.
    const int pickColumn = grid->columnCount();
    for (int row = 0; row < rowButtons().size(); ++row) {
        const RowButtons &buttons = rowButtons().at(row);
        QCheckBox *box = groupBox(row);
        const QList<QLineEdit *> edits = groupEdits(row);
        // The county and the payment dates are named on the print.
        if (buttons.checkBox == u"CheckBox9"_s) m_county = edits.at(0);
        // print() reads these pointers without a null test, so the CheckBox9 and CheckBox6 entries
        // have to stay in rowButtons(), and the CheckBox6 group has to keep two edits.
        if (buttons.checkBox == u"CheckBox6"_s) {
            m_fromDate = edits.at(0);
            m_toDate = edits.at(1);
        }
        if (!buttons.pickButton.isEmpty()) {
            auto *pick = new QPushButton(t::kPickButton, criteriaPanel());
            pick->setObjectName(buttons.pickButton);
            // In a Qt dialog an auto-default button can be pressed by Enter; this keeps Enter in a
            // criterion from opening a pick list.
            pick->setAutoDefault(false);
            // The button starts disabled to match an unticked box. toggled is sent only on a
            // change, so a box already ticked at this point would leave its button disabled.
            pick->setEnabled(false);
            pick->setFixedWidth(36);
            connect(box, &QCheckBox::toggled, pick, &QWidget::setEnabled);
            connect(pick, &QPushButton::clicked, this, [this, mode = buttons.pickMode, criterion = edits.at(0)] {
                if (!m_expenses.registry) return;
                const auto chosen = ui::askPickList(*m_expenses.registry, {.mode = mode, .target = m_pickTarget});
                // The result is used here only to move the focus, and only for the payment type:
                // after a choice its edit gets the focus back. What was picked travels through the
                // target handed to askPickList().
                if (chosen && mode == u"TForm157.Button5"_s) criterion->setFocus(Qt::OtherFocusReason);
            });
            grid->addWidget(pick, row, pickColumn);
        }
        if (!buttons.emptyButton.isEmpty()) {
            auto *empty = new QPushButton(u"..."_s, criteriaPanel());
            empty->setObjectName(buttons.emptyButton);
            empty->setToolTip(t::kEmptyRecordsHint);
            empty->setAutoDefault(false);
            empty->setVisible(false);
            empty->setFixedWidth(28);
            connect(box, &QCheckBox::toggled, empty, &QWidget::setVisible);
            connect(empty, &QPushButton::clicked, this, [this, name = buttons.emptyButton] { listEmpty(name); });
            grid->addWidget(empty, row, pickColumn + 1);
            // Stores the edits that listEmpty() has to clear, counted from the first. For the
            // payment dates the count is 2, so both go; for the heading code it is 1, so Edit30 is
            // emptied and Edit44 keeps its text.
            m_emptyButtons.append({buttons.emptyButton, buttons.emptyColumn, edits.mid(0, buttons.emptiedEdits)});
        }
    }
    // Nineteen rows in two columns, so that the grid keeps most of the window.
    const int half = int(rowButtons().size() + 1) / 2;
    // The second half starts right of the first half's criteria, pick and empty columns. With 19
    // rows half is 10: rows 0 to 9 stay, row 10 moves to row 0 and row 18 to row 8, each shifted
    // by width columns.
    const int width = pickColumn + 2;
    // The widgets are collected before they are moved, since removing and adding items changes the
    // indexes that the loop over the grid counts on.
    QList<std::tuple<QWidget *, int, int, int, int>> moved;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (row >= half && grid->itemAt(i)->widget())
            moved.append({grid->itemAt(i)->widget(), row, column, rows, columns});
    }
    for (const auto &[widget, row, column, rows, columns] : moved) {
        grid->removeWidget(widget);
        grid->addWidget(widget, row - half, column + width, rows, columns);
    }
}

// The name is matched against the buttons made by buildCriteriaButtons(); an unknown one changes
// nothing. For example, with a county typed, BitBtn11 clears Edit1 and lists the lines that meet
// the county criterion and have barname empty.
void ExpenseSearchWindow::listEmpty(const QString &buttonName) {
    for (const EmptyButton &button : std::as_const(m_emptyButtons)) {
        if (button.objectName != buttonName) continue;
        // The edits are cleared before the filter is rebuilt. Otherwise the old text would still
        // be part of the filter, asking the field to hold a value and to be empty at once.
        for (QLineEdit *edit : button.clears) edit->clear();
        // The other criteria as they stand, and this field empty.
        rebuildFilter();
        applyFilter(db::Condition::allOf({currentFilter(), emptyFieldCondition(button.column)}));
        return;
    }
}

// Prints the found lines with one total. The search is settled first so that the filter, the total
// and the printed lines belong to the same criteria; if no list is open after that, nothing is
// printed.
void ExpenseSearchWindow::print() {
    settleSearch(); // the lines of the criteria as typed
    if (!cursor()->isOpen()) return;
    QString error;
    // The total is asked for with the filter, not added up from the grid, so it does not depend on
    // how many lines have been fetched. On failure the print stops and m_lastTotal keeps the
    // figure of the print before.
    const std::optional<SearchTotals> totals = searchTotals(m_expenses.perYear(), currentFilter(), &error);
    if (!totals) {
        ui::showWarning(this, error);
        return;
    }
    m_lastTotal = m_byHeadings->isChecked() ? totals->byHeadings : totals->byLines;
    const QString county = m_county->text();
    report::ReportData data;
    // The grid may hold only the first batches, and the report needs all the lines. With 450 lines
    // found and 200 loaded, two more rounds bring 400 and then 450. A fetch that returns false
    // also ends the loop.
    while (cursor()->canFetchMore() && cursor()->fetchMore()) {}
    data.setDataset(u"rows"_s, ui::datasetOfCursor(*cursor(), false));
    // The figures go to the template directly: another workstation printing meanwhile cannot change them.
    data.setParameter(u"total"_s, QString::number(m_lastTotal));
    data.setParameter(u"fromDate"_s, m_fromDate->text());
    data.setParameter(u"toDate"_s, m_toDate->text());
    // Without a county the parameter is empty, so the leading words are not printed with nothing
    // after them.
    data.setParameter(u"inCounty"_s, county.isEmpty() ? QString() : t::kInCounty + county);
    grid()->hide();
    ui::printReport(this, m_expenses, searchTemplate(), data);
    grid()->show();
}

void ExpenseSearchWindow::showInBrowser(const QVariantMap &row) {
    // Without the right the notice is shown and this window stays; the browser still shows the line, since its
    // own writes test their rights.
    if (rightsAllow(ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common})) hide();
    ui::WindowRegistry *registry = m_expenses.registry;
    if (!registry || !registry->isRegistered(kExpenseBrowserName)) return;
    // The browser is opened first and looked up afterwards, as the lookup may return null; then no
    // line is handed over.
    registry->open(kExpenseBrowserName, {.opener = this});
    if (ExpenseBrowser *browser = expenseBrowser(*registry))
        browser->showLine(row.value(u"proje"_s).toString(), row.value(u"manb"_s).toString(),
                          row.value(u"gharardad"_s).toString(), row.value(u"ID"_s).toLongLong());
}

// The code is asked first and the right tested second, and nothing changes until both have passed.
// Nothing in this class sets m_unlocked back, so the grid stays unlocked as long as the window
// object lives, even if it is closed and shown again.
void ExpenseSearchWindow::unlockGrid() {
    if (!ui::confirmCode(this, m_expenses.confirmationCodeMatches)) {
        ui::showWarning(this, t::kWrongCode);
        return;
    }
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return;
    m_unlocked = true;
    cursor()->setPendingPolicy(db::RecordCursor::PendingPolicy::Post);
    grid()->setRecordCursor(cursor(), true);
    // From here a double click, the platform's edit key or simply typing over a cell starts an
    // edit.
    grid()->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
}

void ExpenseSearchWindow::deleteLine() {
    if (!m_unlocked) {
        ui::showWarning(this, t::kDeleteNeedsEdit);
        return;
    }
    // Unlocking tested the Insert right; deleting asks for the Delete right of its own, so a user
    // may be able to edit lines but not delete them.
    deleteChosenRow({false, ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common}, t::kDeleteQuestion});
}

void ExpenseSearchWindow::repairProject() {
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common})) return;
    // A cancelled prompt and an empty answer both go on as an empty project number.
    const QString project =
        ui::askText(this, t::kRepairCaption, t::kRepairPrompt, {}, u"ProjectNumberPrompt"_s).value_or(QString());
    const PlanRepair repair = repairProjectPlans(m_expenses.perYear(), project);
    // The switch names each outcome and has no default, so a compiler that checks enum switches
    // can point here when a new outcome is added.
    switch (repair.outcome) {
    case PlanRepair::NoNumber:
        ui::showWarning(this, t::kNoSuchProject);
        return;
    case PlanRepair::NoAgreement:
        ui::showWarning(this, t::kNoAgreement);
        return;
    case PlanRepair::Failed:
        ui::showWarning(this, repair.error);
        return;
    case PlanRepair::Repaired:
        // The repair changes rows in the database, so an open list is read again to show the new
        // plans. A closed one has nothing to refresh.
        if (cursor()->isOpen()) cursor()->refresh();
        ui::showInformation(this, t::kRepaired);
        return;
    }
}

// Without a registry, or with a name not registered in it, the button does nothing.
void ExpenseSearchWindow::openCheck(const QString &name) {
    ui::WindowRegistry *registry = m_expenses.registry;
    // The checks are windows of the analysis reports, reached by name and shown modally.
    if (registry && registry->isRegistered(name)) registry->open(name, {true, false, {}, this});
}

void ExpenseSearchWindow::changeEvent(QEvent *event) {
    // Qt sends this event both when the window becomes active and when it stops being active. The
    // second test keeps the layout from being switched as the user leaves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ui::keyboard::activate(ui::keyboard::kPersianLayout);
    ui::SearchWindow::changeEvent(event);
}

// The text still in an open cell editor has to reach the cursor first, otherwise isModified()
// would not see it. If the write fails its error is shown, and then the base class closes the
// window.
void ExpenseSearchWindow::reject() {
    // An edit typed into the unlocked grid is written, not lost, when the window closes.
    grid()->commitTypedCell();
    if (cursor()->isModified() && !cursor()->post()) ui::showWarning(this, cursor()->lastError());
    ui::SearchWindow::reject();
}

} // namespace vartash::expenses

#include "moc_expense_search_window.cpp"
