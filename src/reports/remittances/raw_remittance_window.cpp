/*
 * Runs the raw-remittance register: an entry form, a search panel, a grid, three source totals and
 * the command buttons, all working on the one cursor over havale_kham. Picking a contract leads to
 * computePreviousWork, which writes karkard_ghabl into the current row; Enter in the percentage
 * box then makes computeClaim write mizan_motalebat from the total and previous work. The search
 * boxes and the sort menu set the cursor's filter or order and refresh it if it is open. The
 * source totals are recomputed after opening, after a delete and on a double click in the grid.
 */
#include "reports/remittances/raw_remittance_window.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "db/connections.h"
#include "reports/remittances/raw_remittance_rules.h"
#include "reports/remittances/remittance_templates.h"
#include "reports/remittances/remittance_texts.h"
#include "ui/data_grid.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/scroll_body.h"
#include "ui/code_box.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>

namespace vartash::reports::remittances {

namespace {

// Shared by the grid's three amount columns and the source totals, so that both write figures the
// same way.
const QString kNoneFormat = QStringLiteral("#,");

QPushButton *commandButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog Qt lets Enter press an auto-default button, while here Enter belongs to the
    // field chain and the claim.
    button->setAutoDefault(false);
    return button;
}

// One right serves the Delete command's request, both pick buttons and the claim; removeCurrent
// asks for the Delete right on top of it.
ui::RightsRequest insertRight() {
    return {ui::Right::Insert, ui::RightsVariant::Common};
}

} // namespace

RawRemittanceWindow::RawRemittanceWindow(ui::WindowContext context, QWidget *parent)
    : ui::RecordForm(std::move(context), parent), m_grid(new ui::DataGrid(this)), m_percent(new QLineEdit(this)),
      m_provincial(new QLabel(this)), m_national(new QLabel(this)), m_other(new QLabel(this)) {
    setObjectName(kRawRemittanceWindow);
    setWindowTitle(texts::kRawCaption);
    // CustomizeWindowHint with only the title hint leaves out the system menu and the close
    // button, so the exit button and Escape are the window's own ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The parameter `context` was moved into the base above, so this-> is needed to reach the
    // stored one.
    m_cursor = new db::RecordCursor(this->context().perYear(), QStringLiteral("havale_kham"), this);
    setRecordCursor(m_cursor);

    using ui::FieldKind;
    QGridLayout *fields = buildFields({
        {.objectName = "DBEdit1", .column = "sh_havale", .label = texts::kRawNumber},
        // Every remittance carries its date, which its lists are kept and sorted by: none is stored without it.
        {.objectName = "DBEdit2",
         .column = "t_havale",
         .label = texts::kRawDate,
         .kind = FieldKind::Date,
         .required = true},
        {.objectName = "DBComboBox1",
         .column = "noe_havale",
         .label = texts::kRawType,
         .kind = FieldKind::Pick,
         .choices = RawRemittanceRules::remittanceTypes()},
        {.objectName = "DBComboBox2",
         .column = "manb",
         .label = texts::kRawSourceKind,
         .kind = FieldKind::Pick,
         .choices = {texts::kProvincial, texts::kNational, texts::kOtherSources}},
        {.objectName = "DBEdit3", .column = "gharardad", .label = texts::kRawContract},
        {.objectName = "DBEdit4", .column = "onvan_hazine", .label = texts::kRawExpenseCode, .editable = false},
        {.objectName = "DBComboBox3",
         .column = "erja",
         .label = texts::kRawReferral,
         .kind = FieldKind::Pick,
         .choices = {texts::kFinalReview, texts::kDirectorOffice}},
        {.objectName = "DBEdit5", .column = "t_erja", .label = texts::kRawReferralDate, .kind = FieldKind::Date},
        {.objectName = "DBEdit6", .column = "kol_karkard", .label = texts::kRawTotalWork, .kind = FieldKind::Amount},
        {.objectName = "DBEdit7",
         .column = "karkard_ghabl",
         .label = texts::kRawPreviousWork,
         .kind = FieldKind::Amount},
        {.objectName = "DBEdit8", .column = "mizan_motalebat", .label = texts::kRawClaim, .kind = FieldKind::Amount},
        {.objectName = "DBEdit9", .column = "tarh", .label = texts::kRawPlan, .editable = false},
        {.objectName = "DBEdit10", .column = "onvan_tarh", .editable = false, .besideThePrevious = true},
        {.objectName = "DBEdit11", .column = "proje", .label = texts::kRawProject, .editable = false},
        {.objectName = "DBEdit12", .column = "onvan_proje", .editable = false, .besideThePrevious = true},
        {.objectName = "DBEdit13", .column = "sherkat", .label = texts::kRawCompany, .editable = false},
        {.objectName = "DBEdit14", .column = "t_gharardad", .label = texts::kRawContractDate, .editable = false},
        {.objectName = "DBEdit15", .column = "noe_vaziyat", .label = texts::kRawStatus, .editable = false},
        {.objectName = "DBEdit16", .column = "onvan_paymankar", .label = texts::kRawContractor, .editable = false},
    });
    m_percent->setObjectName(QStringLiteral("Edit6"));
    m_percent->setMaxLength(10);
    // Read once before anything is added, because the label placed next would itself raise
    // rowCount() and push the box one row lower.
    const int percentRow = fields->rowCount();
    fields->addWidget(new QLabel(texts::kRawPercent, this), percentRow, 0);
    fields->addWidget(m_percent, percentRow, 1);
    auto *contractPick = commandButton(this, QStringLiteral("BitBtn20"), QStringLiteral("F1"));
    auto *codePick = commandButton(this, QStringLiteral("BitBtn2"), QStringLiteral("F1"));
    // Rows 4 and 5 are counted by hand: sh_havale is on row 0, which puts gharardad on 4 and
    // onvan_hazine on 5. A field added above them needs these numbers raised, or the buttons stand
    // beside the wrong boxes.
    fields->addWidget(contractPick, 4, 2);
    fields->addWidget(codePick, 5, 2);
    connect(contractPick, &QPushButton::clicked, this, &RawRemittanceWindow::pickContract);
    connect(codePick, &QPushButton::clicked, this, &RawRemittanceWindow::pickExpenseCode);
    // F1 in the contract number asks the contract list, as its button does.
    auto *f1 = new QAction(fieldFor(QStringLiteral("gharardad")));
    f1->setShortcut(Qt::Key_F1);
    // Keeps F1 to the moments when the contract field itself has the focus; the default context
    // would answer it throughout the window.
    f1->setShortcutContext(Qt::WidgetShortcut);
    fieldFor(QStringLiteral("gharardad"))->addAction(f1);
    // Goes through the button's click, which does nothing on a disabled button, so key and button
    // stay in step.
    connect(f1, &QAction::triggered, contractPick, &QPushButton::click);

    QList<QWidget *> chain;
    for (const char *column : {"sh_havale", "t_havale", "noe_havale", "manb", "gharardad", "onvan_hazine", "erja",
                               "t_erja", "kol_karkard", "karkard_ghabl"})
        chain << fieldFor(QString::fromLatin1(column));
    // The percentage stands between the previous work and the claim, since the claim needs both
    // amounts and the percentage first.
    chain << m_percent << fieldFor(QStringLiteral("mizan_motalebat"));
    setEnterChain(chain, true);

    // The search panel.
    auto *searchBox = new QGroupBox(texts::kFilterPanel, this);
    auto *searchLayout = new QGridLayout(searchBox);
    // This is also the index order of m_search and the member order of RawRemittanceSearch, which
    // showEvent and applySearch fill by position. Swapping two entries here would send each text
    // to the other's column.
    const QList<QPair<QString, QString>> searchFields = {{QStringLiteral("Edit1"), texts::kColContract},
                                                         {QStringLiteral("Edit2"), texts::kColCompany},
                                                         {QStringLiteral("Edit3"), texts::kColContractor},
                                                         {QStringLiteral("Edit4"), texts::kFilterSource},
                                                         {QStringLiteral("Edit5"), texts::kColExpenseTitle}};
    for (const auto &[name, label] : searchFields) {
        auto *edit = new QLineEdit(searchBox);
        edit->setObjectName(name);
        if (name == QStringLiteral("Edit1")) ui::readCodeDigits(edit); // the contract number
        // The box is appended to m_search only at the end of the pass, so the size is still its
        // own row: 0 for the contract, 4 for the expense title.
        searchLayout->addWidget(new QLabel(label, searchBox), int(m_search.size()), 0);
        searchLayout->addWidget(edit, int(m_search.size()), 1);
        // textChanged fires for clear() and setText() as well as for typing, which is why the New
        // handler blocks signals while it empties boxes.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            applySearch();
        });
        m_search << edit;
    }
    auto *totals = new QGridLayout;
    const QList<QPair<QString, QLabel *>> totalLabels = {
        {texts::kTotalProvincial, m_provincial}, {texts::kTotalNational, m_national}, {texts::kTotalOther, m_other}};
    const QStringList totalNames = {QStringLiteral("Label_provincial"), QStringLiteral("Label_national"),
                                    QStringLiteral("Label_other")};
    for (int i = 0; i < totalLabels.size(); ++i) {
        totals->addWidget(new QLabel(totalLabels[i].first, this), i, 0);
        totalLabels[i].second->setObjectName(totalNames[i]);
        totals->addWidget(totalLabels[i].second, i, 1);
    }

    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRecordCursor(m_cursor, false);
    m_grid->setColumns({{"sh_havale", texts::kColNumber},
                        {"t_havale", texts::kColDate},
                        {"manb", texts::kColSourceKind},
                        {"gharardad", texts::kColContract},
                        {"erja", texts::kColReferral},
                        {"t_erja", texts::kColReferralDate},
                        {"onvan_paymankar", texts::kColContractor},
                        {"sherkat", texts::kColCompany},
                        {"tarh", texts::kColPlan},
                        {"onvan_tarh", texts::kColPlanTitle},
                        {"proje", texts::kColProject},
                        {"onvan_proje", texts::kColProjectTitle},
                        {"t_gharardad", texts::kColContractDate},
                        {"noe_vaziyat", texts::kColStatus},
                        {"kol_karkard", texts::kColTotalWork, kNoneFormat},
                        {"karkard_ghabl", texts::kColPreviousWork, kNoneFormat},
                        {"mizan_motalebat", texts::kColClaim, kNoneFormat},
                        {"onvan_hazine", texts::kColExpenseTitle}});
    m_grid->setReadOnly(true);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    // applySearch does not recompute the totals itself; a double click brings them in line with
    // the rows the search has left.
    connect(m_grid->view(), &QTableView::doubleClicked, this, &RawRemittanceWindow::recomputeSourceTotals);
    // The sorts of the grid's pop-up menu.
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *sortMenu = new QMenu(this);
    sortMenu->setObjectName(QStringLiteral("PopupMenu1"));
    // Captions and sortColumns() are matched by index, contract with gharardad first and amount
    // with mablagh last. The loop runs over the captions, so a caption without a column would read
    // past the end of the other list.
    const QStringList sortCaptions = {texts::kSortContract, texts::kSortNumber, texts::kSortDate,
                                      texts::kSortCompany,  texts::kSortSource, texts::kSortReferralDate,
                                      texts::kSortAmount};
    const QStringList sortColumns = RawRemittanceRules::sortColumns();
    for (int i = 0; i < sortCaptions.size(); ++i) {
        QAction *action = sortMenu->addAction(sortCaptions[i]);
        action->setObjectName(QStringLiteral("Sort_") + sortColumns[i]);
        // The column name is copied into the lambda, because sortColumns ends with the constructor
        // while the action lives on with the menu.
        connect(action, &QAction::triggered, this, [this, column = sortColumns[i]] { sortBy(column); });
    }
    // For a scroll area such as the table view Qt reports the point in viewport coordinates, so it
    // is mapped through the viewport; mapping through the view would shift the menu by the size of
    // the headers.
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this, sortMenu](const QPoint &at) { sortMenu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });

    auto *buttons = new QHBoxLayout;
    auto *newButton = commandButton(this, QStringLiteral("RzBitBtn4"), texts::kNewCaption);
    auto *saveButton = commandButton(this, QStringLiteral("RzBitBtn7"), texts::kSaveCaption);
    auto *deleteButton = commandButton(this, QStringLiteral("RzBitBtn5"), texts::kDeleteCaption);
    auto *printButton = commandButton(this, QStringLiteral("RzBitBtn1"), texts::kPrintCaption);
    auto *exitButton = commandButton(this, QStringLiteral("RzBitBtn6"), texts::kExitCaption);
    for (QPushButton *b : {newButton, saveButton, deleteButton, printButton, exitButton}) buttons->addWidget(b);
    attachButton(Command::New, newButton);
    attachButton(Command::Save, saveButton);
    attachButton(Command::Delete, deleteButton);
    attachButton(Command::Close, exitButton);
    setCommandKey(Command::New, Qt::Key_F5);
    setCommandKey(Command::Save, Qt::Key_F2);
    setCommandKey(Command::Delete, Qt::Key_F7);
    setCommandKey(Command::Close, Qt::Key_Escape);
    auto *printKey = new QAction(this);
    printKey->setShortcut(Qt::Key_F12);
    addAction(printKey);
    connect(printKey, &QAction::triggered, printButton, &QPushButton::click);
    connect(printButton, &QPushButton::clicked, this, &RawRemittanceWindow::print);

    // Delete asks `insert`, as the register always did, and `delet` as every delete does.
    setRightsRequest(Command::Delete, insertRight());
    setCommandHandler(Command::Delete, [this] { removeCurrent(); });
    // Empties only the contract and company searches, indexes 0 and 1; the other three texts stay
    // and keep restricting the list.
    setCommandHandler(Command::New, [this] {
        showPleaseWait(this->context().registry, this);
        for (QLineEdit *edit : {m_search.at(0), m_search.at(1)}) {
            // Without the blocker each clear() of a filled box would run applySearch and refresh
            // the cursor; the one call after the loop does it once for both. The blocker ends with
            // each pass, so typing is heard again afterwards.
            const QSignalBlocker quiet(edit);
            edit->clear();
        }
        m_percent->clear();
        applySearch();
        // Comes after applySearch, so that its refresh does not run over a row just appended. If
        // the append fails, mode and focus stay as they were, though the searches and the
        // percentage are already cleared.
        if (!m_cursor->append()) return;
        setMode(Mode::Edit);
        fieldFor(QStringLiteral("sh_havale"))->setFocus();
    });
    // The rights test answers first, also on a table opened read-only.
    setCommandHandler(Command::Save, [this] { save(); });
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setAuditStampEnabled(false);
    // Lets eventFilter see Enter in this box. Qt calls the filter installed last first, so this
    // follows setEnterChain and comes before a filter the chain may have put on the box.
    m_percent->installEventFilter(this);

    // The fields and the grid scroll on a small screen; the buttons stay in view.
    auto *frame = new QVBoxLayout(this);
    auto *layout = new QVBoxLayout(ui::scrollBody(this, frame));
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 3);
    auto *side = new QVBoxLayout;
    side->addWidget(searchBox);
    side->addLayout(totals);
    side->addStretch();
    top->addLayout(side, 2);
    layout->addLayout(top);
    m_grid->setMinimumHeight(220);
    layout->addWidget(m_grid, 1);
    frame->addLayout(buttons);
    // 1100 by 900 is a ceiling for each dimension, not a fixed size: a size hint of 800 by 950
    // opens the window at 800 by 900.
    resize(QSize(1100, 900).boundedTo(sizeHint()));
}

bool RawRemittanceWindow::isAvailable(Command command) const {
    // The buttons stay live on a read-only table, so that the rights test can say why nothing happens.
    const bool open = m_cursor && m_cursor->isOpen();
    switch (command) {
    case Command::New:
    case Command::Save:
        return open;
    case Command::Delete:
        // Deleting needs a current row as well as an open table; a position below 0 counts as no
        // row.
        return open && m_cursor->position() >= 0;
    // The Edit command is not offered, since showEvent and the New handler switch to Edit mode
    // themselves.
    case Command::Edit:
        return false;
    default:
        return ui::RecordForm::isAvailable(command);
    }
}

void RawRemittanceWindow::afterOpen() {
    // The base goes first, so that the totals are summed when its own work on the opened table is
    // done.
    ui::RecordForm::afterOpen();
    recomputeSourceTotals();
}

void RawRemittanceWindow::showEvent(QShowEvent *event) {
    // The percentage belongs to no column of the record, so a figure left from an earlier showing
    // would otherwise enter the next claim.
    m_percent->clear();
    // Set before the base handler, so that rows it may load already come under the search texts.
    // applySearch would also refresh a cursor that is already open.
    m_cursor->setFilter(RawRemittanceRules::searchCondition(
        {m_search[0]->text(), m_search[1]->text(), m_search[2]->text(), m_search[3]->text(), m_search[4]->text()}));
    ui::RecordForm::showEvent(event);
    // The register's fields are typed into as they stand; only a read-only table keeps them closed.
    setMode(isReadOnly() ? Mode::View : Mode::Edit);
}

bool RawRemittanceWindow::insertAllowed() {
    return rightsAllow(insertRight());
}

void RawRemittanceWindow::removeCurrent() {
    if (!rightsAllow(ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common})) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    // Pending changes to the row are dropped first, so that remove() starts from the Browse state.
    if (m_cursor->state() != db::RecordCursor::State::Browse) m_cursor->cancel();
    // A failed delete is reported with the cursor's own error, and the totals are recomputed
    // either way from the rows it then holds.
    if (!m_cursor->remove()) ui::showWarning(this, m_cursor->lastError());
    recomputeSourceTotals();
}

void RawRemittanceWindow::pickContract() {
    if (!insertAllowed()) return;
    // Without a registry no list can be asked, but the previous work is still computed for the
    // contract already in the row.
    if (context().registry) {
        // The target lives on the stack and ends with this block, so askPickList must have
        // finished with it when it returns.
        ui::WidgetPickTarget target(this, m_cursor);
        ui::askPickList(*context().registry,
                        {.mode = kContractListMode,
                         .target = &target,
                         .filterTexts = {{QStringLiteral("Edit1"), QString()}, {QStringLiteral("Edit3"), QString()}}});
    }
    // Accepted or not, the previous work follows the contract now in the row.
    fieldFor(QStringLiteral("erja"))->setFocus();
    computePreviousWork();
}

void RawRemittanceWindow::pickExpenseCode() {
    if (!insertAllowed() || !context().registry) return;
    ui::WidgetPickTarget target(this, m_cursor);
    ui::askPickList(*context().registry, {.mode = kExpenseCodeMode, .target = &target});
}

// Reads contract and type from the current row and ends in one of three ways. A failed sum shows a
// warning and keeps the field; a type outside the eight keeps it silently; otherwise the figure
// replaces what karkard_ghabl held, even a value typed by hand. A final material remittance, for
// instance, gets the contract's MaterialDifferenceWork sum.
void RawRemittanceWindow::computePreviousWork() {
    QString error;
    const auto work =
        RawRemittanceRules::previousWork(m_cursor->database(), m_cursor->text(QStringLiteral("gharardad")), &error);
    if (!work) {
        ui::showWarning(this, error);
        return;
    }
    const auto figure = RawRemittanceRules::previousWorkFor(*work, m_cursor->text(QStringLiteral("noe_havale")));
    if (!figure) return;
    m_cursor->setValue(QStringLiteral("karkard_ghabl"), QString::number(*figure));
    setMode(Mode::Edit);
    recomputeTotals();
}

// Returns true only when a claim was written, so a missing right and a refused percentage both
// hold Enter in the box. With total work 5000, previous work 2000 and "-5" typed, the difference
// 3000 is taken at 95 percent and 2850 goes into mizan_motalebat.
bool RawRemittanceWindow::computeClaim() {
    if (!insertAllowed()) return false;
    QString refusal;
    const std::optional<qint64> claim =
        RawRemittanceRules::claim(m_cursor->amount(QStringLiteral("kol_karkard")),
                                  m_cursor->amount(QStringLiteral("karkard_ghabl")), m_percent->text(), &refusal);
    if (!claim) {
        // The percentage stays as typed, to be corrected; the claim is left as it was.
        ui::showWarning(this, refusal);
        m_percent->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_cursor->setValue(QStringLiteral("mizan_motalebat"), QString::number(*claim));
    setMode(Mode::Edit);
    return true;
}

bool RawRemittanceWindow::eventFilter(QObject *watched, QEvent *event) {
    // The type test must come first, since the cast to QKeyEvent is valid only for key events. The
    // claim is computed inside the condition below, after the key test, so other keys never start
    // it. Returning true swallows Enter and the focus stays; after a written claim the event goes
    // on to the base class.
    if (watched == m_percent && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A refused claim stops there; a computed one moves on to the claim.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !computeClaim()) return true;
    }
    return ui::RecordForm::eventFilter(watched, event);
}

void RawRemittanceWindow::applySearch() {
    m_cursor->setFilter(RawRemittanceRules::searchCondition(
        {m_search[0]->text(), m_search[1]->text(), m_search[2]->text(), m_search[3]->text(), m_search[4]->text()}));
    // A closed cursor only keeps the filter for when it is opened. On an open one this runs at
    // each change of a search box, so every letter typed re-reads the rows.
    if (m_cursor->isOpen()) m_cursor->refresh();
}

void RawRemittanceWindow::sortBy(const QString &column) {
    // Date columns are wrapped so that they sort in century order and not as plain text: t_havale
    // goes in as db::byDate("t_havale"), sherkat under its bare name.
    m_cursor->setOrderBy({RawRemittanceRules::isDateColumn(column) ? db::byDate(column) : column});
    if (m_cursor->isOpen()) m_cursor->refresh();
}

// Sums the rows the cursor holds, so the totals cover the rows on hand and not the whole table.
// Rows of 500 provincial, 200 national and 300 provincial give 800, 200 and 0. The summed column,
// mablagh, has no box or grid column in this window and is read straight from the cursor.
void RawRemittanceWindow::recomputeSourceTotals() {
    QList<QPair<QString, qint64>> rows;
    for (int r = 0; r < m_cursor->rowCount(); ++r)
        rows << qMakePair(m_cursor->valueAt(r, QStringLiteral("manb")).toString(),
                          amountFromVariant(m_cursor->valueAt(r, QStringLiteral("mablagh"))));
    const SourceKindTotals totals = RawRemittanceRules::sourceKindTotals(rows);
    // A total that does not fit an amount column is shown as none, and named.
    QStringList unfit;
    // Each total travels with its label and its kind's name, so the three are treated alike and a
    // warning can say which one did not fit.
    for (const auto &[total, label, kind] : {std::tuple{totals.provincial, m_provincial, texts::kProvincial},
                                             std::tuple{totals.national, m_national, texts::kNational},
                                             std::tuple{totals.other, m_other, texts::kOtherSources}}) {
        // A blank label stands for a total past the column; a sum of zero is still a figure and
        // goes through formatAmount.
        label->setText(total ? formatAmount(*total, kNoneFormat) : QString());
        if (!total) unfit << amountPastColumnText(texts::kSourceKindTotal.arg(kind));
    }
    // The messages are gathered first, so that several oversized totals give one warning with a
    // line for each.
    if (!unfit.isEmpty()) ui::showWarning(this, unfit.join(u'\n'));
}

void RawRemittanceWindow::print() {
    report::ReportData data;
    // The dataset comes from the same cursor that feeds the grid, so no second query is built here
    // for printing.
    data.setDataset(QStringLiteral("rows"), ui::datasetOfCursor(*m_cursor, false));
    ui::printReport(this, context(), remittanceTemplate(QStringLiteral("raw_remittances")), data);
}

} // namespace vartash::reports::remittances

#include "moc_raw_remittance_window.cpp"
