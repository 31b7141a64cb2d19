/*
 * Shows contract rows in a grid and lets the user narrow, sort, print or choose one. Typing,
 * sorting, the find action and showing the window all end in runSearch, which sets the cursor's
 * filter and order from the window's state and reopens it. applyOpenOptions picks the mode and has
 * to run before the window is shown, since showEvent performs the first search. In expenses mode
 * the criteria are hidden, the filter is the opener's project, and the chosen contract goes to the
 * expense browser; otherwise the choice opens the window named by kRegisterName. Cancelling closes
 * the cursor, and the next show reopens it.
 */
#include "contracts/contract_search_window.h"

#include "contracts/contract_lists.h"
#include "contracts/contract_report.h"
#include "contracts/contract_texts.h"
#include "db/record_cursor.h"
#include "expenses/expense_browser.h"
#include "ui/data_grid.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

const QString kRegisterName = u"TForm42"_s;

// A criterion's edit box and its caption; an empty label puts the box directly beside the previous
// one.
struct CriterionBox {
    const char *name;
    QString label;
};

} // namespace

ContractSearchWindow::ContractSearchWindow(ContractsContext context, QWidget *parent)
    : QDialog(parent), m_contracts(std::move(context)) {
    setObjectName(kName);
    setWindowTitle(texts::kSearchCaption);
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    m_cursor = new db::RecordCursor(m_contracts.contracts(), u"gharardadha"_s, this);
    m_cursor->setReadOnly(true);

    auto *outer = new QVBoxLayout(this);
    m_grid = new ui::DataGrid(this);
    m_grid->view()->setObjectName(u"DBGrid1"_s);
    m_grid->setRecordCursor(m_cursor);
    m_grid->setColumns({{u"proje"_s, texts::kColProject},
                        {u"barname"_s, texts::kColPlan},
                        {u"sharkat"_s, texts::kColCompanyCode},
                        {u"onvan_sharkat"_s, texts::kColCompany},
                        {u"onvan_paymankar"_s, texts::kColContractor},
                        {u"manb"_s, texts::kColSourceCode},
                        {u"onvan_manb"_s, texts::kColSourceTitle},
                        {u"k_g"_s, texts::kColCode},
                        {u"garardad"_s, texts::kColContract},
                        {u"t_garardad"_s, texts::kColContractDate},
                        {u"onvan_barname"_s, texts::kColPlanTitle},
                        {u"onvan_proje"_s, texts::kColProjectTitle},
                        {u"mozo"_s, texts::kColSubject},
                        {u"m_1peyman"_s, texts::kColInitial, u"#,"_s},
                        {u"azafekar"_s, texts::kColExtraWork, u"#,"_s},
                        {u"jam_kol"_s, texts::kColGrandTotal, u"#,"_s},
                        {u"onvan_shahrestan"_s, texts::kColPlace}});
    m_grid->view()->installEventFilter(this);
    // A double click chooses in both modes, unlike Enter in the grid, which eventFilter limits to
    // expenses mode.
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this] { accept(); });
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *sorts = new QMenu(this);
    sorts->setObjectName(u"PopupMenu2"_s);
    const QList<QPair<QString, QPair<QString, QString>>> sortItems = {
        {u"N3"_s, {texts::kSortContract, u"garardad"_s}},
        {u"N4"_s, {texts::kSortProject, u"proje"_s}},
        {u"N5"_s, {texts::kSortCompany, u"sharkat"_s}}};
    for (const auto &[name, item] : sortItems) {
        QAction *action = sorts->addAction(item.first);
        action->setObjectName(name);
        // The column is copied into the lambda because `item` refers to a local list that is gone
        // by the time the menu is used.
        connect(action, &QAction::triggered, this, [this, column = item.second] { sortBy(column); });
    }
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this, sorts](const QPoint &at) { sorts->popup(m_grid->view()->mapToGlobal(at)); });
    outer->addWidget(m_grid, 1);

    // The criteria, each running the search as it changes.
    m_criteriaPanel = new QWidget(this);
    m_criteriaPanel->setObjectName(u"Panel1"_s);
    auto *grid = new QGridLayout(m_criteriaPanel);
    const QList<QList<CriterionBox>> rows = {
        {{"Edit1", texts::kCritProject}, {"Edit2", {}}},
        {{"Edit3", texts::kCritPlan}, {"Edit4", {}}},
        {{"Edit5", texts::kCritSource}, {"Edit6", texts::kCritSubject}},
        {{"Edit7", texts::kCritContract}, {"Edit8", texts::kCritFrom}, {"Edit9", texts::kCritTo}},
        {{"Edit10", texts::kCritInitial}, {"Edit11", texts::kCritExtraWork}, {"Edit12", texts::kCritGrandTotal}},
        {{"Edit13", texts::kCritCompany}, {"Edit16", {}}, {"Edit14", texts::kCritContractor}},
        {{"Edit15", texts::kCritSupervisor}, {"Edit36", texts::kCritHandover}}};
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (const CriterionBox &c : rows[r]) {
            // A labelled box takes two grid columns and an unlabelled one takes one: in the first
            // row the label is at 0, Edit1 at 1 and Edit2 at 2.
            if (!c.label.isEmpty()) grid->addWidget(new QLabel(c.label, m_criteriaPanel), r, column++);
            auto *edit = new QLineEdit(m_criteriaPanel);
            edit->setObjectName(QString::fromLatin1(c.name));
            m_boxes.insert(edit->objectName(), edit);
            // Connected for each box, so every keystroke queries the database. It also drops the
            // opener's project filter, which would otherwise keep overriding the criteria in
            // runSearch.
            connect(edit, &QLineEdit::textChanged, this, [this] {
                m_useOpenerFilter = false;
                runSearch();
            });
            grid->addWidget(edit, r, column++);
        }
    }
    // Needs the loop above to have filled m_boxes; eventFilter uses it to move from the from-date
    // to the to-date on Enter.
    m_boxes.value(u"Edit8"_s)->installEventFilter(this);
    m_pickTarget = new ui::WidgetPickTarget(this);
    auto *handoverPick = new QPushButton(u"F1"_s, m_criteriaPanel);
    handoverPick->setObjectName(u"BitBtn14"_s);
    handoverPick->setAutoDefault(false);
    connect(handoverPick, &QPushButton::clicked, this, [this] {
        if (m_contracts.form.registry)
            ui::askPickList(*m_contracts.form.registry, {.mode = u"TForm84.Button2"_s, .target = m_pickTarget});
    });
    // Row and column follow from the table above: seven rows put the button in row 6, and the rows
    // with three labelled boxes fill columns 0 to 5, so it lands in column 6, past every box.
    grid->addWidget(handoverPick, rows.size() - 1, grid->columnCount());
    outer->addWidget(m_criteriaPanel);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &name, const QString &caption, auto action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default, so Enter in a criterion box would press one
        // of them. Only applyLayout names a default button, and only for expenses mode.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    m_find = button(u"BitBtn5"_s, texts::kFindButton, [this] { runSearch(); });
    m_accept = button(u"BitBtn3"_s, texts::kShowButton, [this] { accept(); });
    button(u"BitBtn6"_s, texts::kCancelButton, [this] { reject(); });
    button(u"BitBtn1"_s, texts::kPrintButton, [this] { print(); });
    outer->addLayout(buttons);

    auto *find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::Key_F9));
    connect(find, &QAction::triggered, this, [this] { runSearch(); });
    addAction(find);
    resize(900, 526);
}

ContractSearchWindow::~ContractSearchWindow() {
    // The constructor allocates the pick target and this class holds it by pointer, so it is
    // released here.
    delete m_pickTarget;
}

ContractCriteria ContractSearchWindow::criteria() const {
    // Every name asked for here must be one the constructor put into m_boxes. For an unknown name
    // value() returns a null pointer, which is dereferenced at once.
    const auto t = [this](const char *name) { return m_boxes.value(QString::fromLatin1(name))->text(); };
    ContractCriteria c;
    c.project = t("Edit1");
    c.projectTitle = t("Edit2");
    c.plan = t("Edit3");
    c.planTitle = t("Edit4");
    c.sourceTitle = t("Edit5");
    c.subject = t("Edit6");
    c.contract = t("Edit7");
    c.fromDate = t("Edit8");
    c.toDate = t("Edit9");
    c.initialAmount = t("Edit10");
    c.extraWork = t("Edit11");
    c.grandTotal = t("Edit12");
    c.company = t("Edit13");
    c.contractor = t("Edit14");
    c.supervisor = t("Edit15");
    c.companyCode = t("Edit16");
    c.handoverType = t("Edit36");
    return c;
}

void ContractSearchWindow::applyOpenOptions(const ui::OpenOptions &options) {
    // A missing mode counts as normal, and any value other than kExpenses takes the branch that
    // searches by the criteria.
    m_mode = options.values.value(searchopen::kMode, searchopen::kNormal).toString();
    if (m_mode == searchopen::kExpenses) {
        m_openerFilter = db::Condition::equals(u"proje"_s, options.values.value(searchopen::kProject).toString());
        // Stays set until a criterion changes or the window is opened in another mode. No search
        // runs here; the filter takes effect at the next runSearch.
        m_useOpenerFilter = true;
    } else {
        m_useOpenerFilter = false;
    }
    applyLayout();
}

void ContractSearchWindow::applyLayout() {
    const bool expenses = m_mode == searchopen::kExpenses;
    m_criteriaPanel->setVisible(!expenses);
    m_find->setVisible(!expenses);
    m_accept->setDefault(expenses);
    // The smaller height makes up for the hidden criteria panel; the width the user has set is
    // kept.
    resize(width(), expenses ? 352 : 526);
}

void ContractSearchWindow::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and leave rows and sort order alone. A show by the program takes the database
    // connection anew, returns to ID order and searches again, because reject closed the cursor.
    // The criteria texts are not cleared, so they still apply.
    if (!event->spontaneous()) {
        m_cursor->setDatabase(m_contracts.contracts());
        m_order = u"ID"_s;
        runSearch();
        m_grid->view()->setFocus();
    }
    QDialog::showEvent(event);
}

void ContractSearchWindow::runSearch() {
    // The opener's filter replaces the criteria entirely; the two are never combined.
    m_cursor->setFilter(m_useOpenerFilter ? m_openerFilter : contractSearchCondition(criteria()));
    m_cursor->setOrderBy({m_order});
    if (!m_cursor->open()) ui::showWarning(this, m_cursor->lastError());
}

void ContractSearchWindow::sortBy(const QString &column) {
    // The chosen order survives further searches and lasts until the program next shows the
    // window.
    m_order = column;
    runSearch();
}

bool ContractSearchWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Returning true consumes the key. Passed on, Enter would also reach the dialog, which
        // answers it by pressing its default button.
        if (enter && watched == m_boxes.value(u"Edit8"_s)) {
            m_boxes.value(u"Edit9"_s)->setFocus();
            return true;
        }
        if (enter && watched == m_grid->view()) {
            // Enter chooses only for the expense browser; in the register's search it does nothing.
            if (m_mode == searchopen::kExpenses) accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContractSearchWindow::accept() {
    // Without a current row there is nothing to choose, so the window stays open.
    if (m_cursor->position() < 0) return;
    const ui::RightsOutcome outcome = m_contracts.form.rights({ui::Right::Delete, ui::RightsVariant::Common});
    const bool linesReadOnly = !ui::allowsWrite(outcome);
    ui::WindowRegistry *registry = m_contracts.form.registry;
    // Hidden first, because this window stays on top and would cover whatever opens next.
    // QDialog::accept is not called and the cursor stays open, so the current row can still be
    // read below.
    hide();
    if (!registry) return;
    if (m_mode == searchopen::kExpenses) {
        // The browser receives the contract number, the company and the contractor, along with
        // whether its lines must be read-only; when there is no browser the choice has no effect.
        if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry))
            browser->acceptContract(m_cursor->text(u"garardad"_s), m_cursor->text(u"onvan_sharkat"_s),
                                    m_cursor->text(u"onvan_paymankar"_s), linesReadOnly);
        return;
    }
    // A refused delete right leaves the expense lines read-only whichever window asked.
    if (linesReadOnly)
        if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry)) browser->makeLinesReadOnly();
    // The row is passed by its identity rather than its contract number, since one number can have
    // several rows, one for each credit source.
    registry->open(kRegisterName, {false, false, {{u"ID"_s, m_cursor->identity()}}});
}

// Also runs for Escape and for the window's close button, which QDialog routes through this
// virtual method.
void ContractSearchWindow::reject() {
    m_cursor->close();
    QDialog::reject();
    if (m_mode != searchopen::kExpenses || !m_contracts.form.registry) return;
    ui::WindowRegistry *registry = m_contracts.form.registry;
    // Focus returns only to a browser that has already been built; cancelling goes no further when
    // there is none.
    if (!registry->isBuilt(expenses::kExpenseBrowserName)) return;
    if (expenses::ExpenseBrowser *browser = expenses::expenseBrowser(*registry)) browser->focusContract();
}

void ContractSearchWindow::print() {
    QList<QVariantMap> rows;
    // Prints what the cursor holds, in the current filter and order. Rows are not reduced to one
    // for each contract here, so a number with three rows prints three lines.
    for (int i = 0; i < m_cursor->rowCount(); ++i) {
        QVariantMap row;
        for (const QString &field : m_cursor->fieldNames()) row.insert(field, m_cursor->valueAt(i, field));
        rows << row;
    }
    report::ReportData data;
    // Without a column list the dataset takes its columns from the first row, so an empty search
    // gives a dataset with neither columns nor rows.
    data.setDataset(u"rows"_s, contractDataset(rows));
    ui::printReport(this, m_contracts.form, contractTemplate(u"contract_list"_s), data);
}

} // namespace vartash::contracts
