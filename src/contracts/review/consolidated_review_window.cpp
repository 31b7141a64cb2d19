/*
 * Collects the choices for the consolidated review report, has the figures computed and stored,
 * and prints them. The constructor builds the panel and wires it so that ticking a box opens its
 * row and changing the filtering mode swaps which controls are usable. filter() turns the state of
 * the controls into a ReviewFilter, and both acceptChoices() and compute() pass that through
 * reviewContractCondition, which decides whether it is a usable selection. compute() then runs the
 * report, which writes to the contract rows, before anything is printed.
 */
#include "contracts/review/consolidated_review_window.h"

#include "contracts/review/consolidated_review_texts.h"
#include "db/connections.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/code_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::contracts {

namespace {

QRadioButton *radio(QWidget *parent, const QString &name, const QString &caption) {
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// The base class is initialised before m_contracts, so contractReportContext(context) still reads
// a full context and only afterwards is it moved into the member. The body must use m_contracts,
// because the parameter is moved from by then.
ConsolidatedReviewWindow::ConsolidatedReviewWindow(ContractsContext context, QWidget *parent)
    : ui::ReportWindow(kName, QString(), contractReportContext(context), parent), m_contracts(std::move(context)) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(review_texts::kReviewPrompt, inputs);
    prompt->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(prompt);

    auto *format = new QHBoxLayout;
    auto *formatLabel = new QLabel(review_texts::kFormatLabel, inputs);
    formatLabel->setObjectName(QStringLiteral("Label3"));
    m_paged = radio(inputs, QStringLiteral("RadioButton1"), review_texts::kFormatPaged);
    QRadioButton *sheet = radio(inputs, QStringLiteral("RadioButton2"), review_texts::kFormatSheet);
    // The radio buttons share one parent widget, and Qt would treat them as a single exclusive
    // set. The separate groups for format, mode and plan keep a choice in one from clearing the
    // choice in another.
    auto *formatGroup = new QButtonGroup(this);
    formatGroup->addButton(m_paged);
    formatGroup->addButton(sheet);
    m_paged->setChecked(true);
    format->addWidget(formatLabel);
    format->addWidget(m_paged);
    format->addWidget(sheet);
    layout->addLayout(format);

    m_defaultMode = radio(inputs, QStringLiteral("RadioButton3"), review_texts::kDefaultFiltering);
    m_customMode = radio(inputs, QStringLiteral("RadioButton4"), review_texts::kCustomFiltering);
    auto *modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_defaultMode);
    modeGroup->addButton(m_customMode);
    m_defaultMode->setChecked(true);
    layout->addWidget(m_defaultMode);

    auto *plans = new QGridLayout;
    auto *planGroup = new QButtonGroup(this);
    // These names run parallel to kPlanChoices: position i gives the object name, the caption and
    // the planChoice value that filter() reports. A plan added or moved in one list has to be
    // added or moved in the other.
    const QStringList planNames = {QStringLiteral("RadioButton5"), QStringLiteral("RadioButton6"),
                                   QStringLiteral("RadioButton7"), QStringLiteral("RadioButton8"),
                                   QStringLiteral("RadioButton9"), QStringLiteral("RadioButton11")};
    for (int i = 0; i < planNames.size(); ++i) {
        QRadioButton *plan = radio(inputs, planNames.at(i), review_texts::kPlanChoices.at(i));
        planGroup->addButton(plan, i);
        // Two plans to a grid row: index 3 lands in row 1, column 1. None is checked here, so
        // planChoice stays -1 until the user picks one.
        plans->addWidget(plan, i / 2, i % 2);
        m_plans << plan;
    }
    layout->addLayout(plans);
    layout->addWidget(m_customMode);

    auto *rows = new QWidget(inputs);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    m_plan = addFilterRow(rows, QStringLiteral("CheckBox4"), review_texts::kPlanBox, QStringLiteral("Edit1"),
                          QStringLiteral("BitBtn9"));
    m_county = addFilterRow(rows, QStringLiteral("CheckBox2"), review_texts::kCountyBox, QStringLiteral("Edit18"),
                            QStringLiteral("BitBtn7"));
    m_project = addFilterRow(rows, QStringLiteral("CheckBox3"), review_texts::kProjectBox, QStringLiteral("Edit12"),
                             QStringLiteral("BitBtn6"));
    m_company = addFilterRow(rows, QStringLiteral("CheckBox5"), review_texts::kCompanyBox, QStringLiteral("Edit2"),
                             QStringLiteral("BitBtn10"));
    // The plan and project are codes; the county and company are chosen by their names.
    ui::readCodeDigits(m_plan.edit);
    ui::readCodeDigits(m_project.edit);
    int r = 0;
    // The rows are copied, but a row holds only pointers, so the copies refer to the same widgets.
    // This order sets the order on screen.
    for (const FilterRow &row : {m_plan, m_county, m_project, m_company}) {
        grid->addWidget(row.box, r, 0);
        grid->addWidget(row.edit, r, 1);
        grid->addWidget(row.pick, r, 2);
        ++r;
    }
    layout->addWidget(rows);

    m_onlyWithCredit = new QCheckBox(review_texts::kOnlyWithCredit, inputs);
    m_onlyWithCredit->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(m_onlyWithCredit);

    connect(m_company.box, &QCheckBox::toggled, this, [this](bool on) {
        // The company stands alone: the other rows are switched off when it is ticked.
        if (!on) return;
        // Unticking emits toggled for each row that was ticked, and the connection made in
        // addFilterRow then clears and disables its edit. No text of the other rows survives the
        // choice of a company.
        for (const FilterRow &row : {m_plan, m_county, m_project}) row.box->setChecked(false);
    });
    // One signal covers both directions, because the two mode buttons are exclusive and choosing
    // either of them toggles this one.
    connect(m_defaultMode, &QRadioButton::toggled, this, [this] { applyMode(); });
    connect(m_plan.pick, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm9.Button23")}); });
    connect(m_county.pick, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm11.Button15")}); });
    connect(m_project.pick, &QPushButton::clicked, this, [this] {
        // The project list opens narrowed to the county chosen here.
        pickWhileIdle({.mode = QStringLiteral("TForm13.Button14"),
                       .filterTexts = {{QStringLiteral("Edit3"), m_county.edit->text()}}});
    });
    connect(m_company.pick, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm77.Button5")}); });
    // The default mode was checked before its signal was connected, so the first state has to be
    // applied by hand. Without this call the plan, county and project boxes would start out
    // enabled in default mode.
    applyMode();
    buildInputPanel(inputs, review_texts::kAccept, review_texts::kCancel);
}

// Makes the three widgets of a filter row and ties the edit and pick button to the box; placing
// them in the grid is left to the caller. The row starts switched off by a direct call, since a
// new box is already unticked and emits nothing. The lambda captures the row by value because the
// local is gone when the signal arrives.
ConsolidatedReviewWindow::FilterRow ConsolidatedReviewWindow::addFilterRow(QWidget *parent, const QString &boxName,
                                                                           const QString &caption,
                                                                           const QString &editName,
                                                                           const QString &pickName) {
    FilterRow row{new QCheckBox(caption, parent), new QLineEdit(parent), new QPushButton(review_texts::kPick, parent)};
    row.box->setObjectName(boxName);
    row.edit->setObjectName(editName);
    row.pick->setObjectName(pickName);
    row.edit->setAutoFillBackground(true);
    switchRow(row, false);
    connect(row.box, &QCheckBox::toggled, this, [this, row](bool on) { switchRow(row, on); });
    return row;
}

// Switching off also empties the edit, so an unticked row holds no leftover value and ticking it
// again starts from an empty field.
void ConsolidatedReviewWindow::switchRow(const FilterRow &row, bool on) {
    if (!on) row.edit->clear();
    row.edit->setEnabled(on);
    row.pick->setEnabled(on);
    QPalette palette = row.edit->palette();
    // A row that is off takes the palette's button colour as its background, which makes it look
    // unavailable; switching it on restores white.
    palette.setColor(QPalette::Base, on ? QColor(Qt::white) : palette.color(QPalette::Button));
    row.edit->setPalette(palette);
}

// Enables the controls of the current mode and disables those of the other. The edits and pick
// buttons are not touched, as they follow their own boxes, and the company box is left available
// in both modes. Boxes keep their ticks when the mode changes.
void ConsolidatedReviewWindow::applyMode() {
    const bool custom = m_customMode->isChecked();
    for (const FilterRow &row : {m_plan, m_county, m_project}) row.box->setEnabled(custom);
    for (QRadioButton *plan : std::as_const(m_plans)) plan->setEnabled(!custom);
}

// Reports the controls as they stand, including boxes disabled by the mode, and judges nothing.
// planChoice is the position in m_plans: with the third plan checked it is 2, and with none
// checked it keeps its initial -1.
ReviewFilter ConsolidatedReviewWindow::filter() const {
    ReviewFilter f;
    f.custom = m_customMode->isChecked();
    for (int i = 0; i < m_plans.size(); ++i)
        if (m_plans.at(i)->isChecked()) f.planChoice = i;
    const auto box = [](const FilterRow &row) { return ReviewFilter::Box{row.box->isChecked(), row.edit->text()}; };
    f.plan = box(m_plan);
    f.county = box(m_county);
    f.project = box(m_project);
    f.company = box(m_company);
    return f;
}

// Tests the selection before the run: a filter that yields no condition brings up the warning and
// false. An empty condition result is the only ground for refusal here.
bool ConsolidatedReviewWindow::acceptChoices() {
    if (reviewContractCondition(filter())) return true;
    ui::showWarning(this, review_texts::kFilterRefused);
    return false;
}

// Returns nullopt on every path, success included, because the print is made inside this method.
// The return value therefore says nothing about whether the run succeeded.
std::optional<ui::ReportPrint> ConsolidatedReviewWindow::compute(const ui::ReportProgress &progress) {
    // The condition is built again from the controls rather than kept from acceptChoices(), and
    // the check below guards the dereference of rows.
    const std::optional<db::Condition> rows = reviewContractCondition(filter());
    if (!rows) return std::nullopt;
    const QSqlDatabase review = m_contracts.database(db::DatabaseRole::Review);
    const ConsolidatedReviewRun run = runConsolidatedReview(m_contracts.contracts(), m_contracts.perYear(), review,
                                                            *rows, m_onlyWithCredit->isChecked(), progress);
    if (!run.ok()) {
        showDatabaseError(run.error);
        return std::nullopt;
    }
    // By now the figures are already stored in the contract rows, so closing the preview without
    // printing does not take them back.
    report::ReportData data;
    data.setDataset(QStringLiteral("rows"), consolidatedReviewDataset(run.rows));
    // Printed through the kit, which adds the organisation record and shows the preview.
    ui::printReport(this, m_contracts, consolidatedReviewTemplate(!m_paged->isChecked()), data);
    return std::nullopt;
}

void registerConsolidatedReviewWindow(ui::WindowRegistry &registry, const ContractsContext &context) {
    // The factory gives each window its own copy of the context, with a pointer to the registry in
    // it, so the registry has to outlive the windows.
    registerContractReportWindow<ConsolidatedReviewWindow>(registry, context);
}

} // namespace vartash::contracts

#include "moc_consolidated_review_window.cpp"
