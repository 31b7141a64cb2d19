/*
 * Shows the yearly analysis of one project or contract in a grid of read-only edits and prints it.
 * The opening options fill `m_request`, so they must be applied before the window is shown: the
 * show event runs the analysis at once. Its outcome goes to `m_result`, from which `showRow` fills
 * the edits by column name and `compute` builds the print without calculating again. An empty
 * `m_result` means that there is nothing to print.
 */
#include "reports/analysis/yearly_analysis_window.h"
#include "db/transaction.h"

#include "common/amount.h"
#include "common/yearly_analysis_rule.h"
#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "ui/message_box.h"
#include "ui/scroll_body.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

namespace vartash::reports::analysis {

namespace {

// Keys are those of `yearlyAnalysisRows()`. A key missing from the table gives an empty caption,
// so its row would appear on screen with amounts but no description.
QString screenCaption(const QString &key) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("sorat"), texts::kStatement},     {QStringLiteral("tadil"), texts::kAdjustment},
        {QStringLiteral("tafavot_m"), texts::kMaterial},  {QStringLiteral("tafavot_h_m"), texts::kCarriage},
        {QStringLiteral("taligh"), texts::kSuspension},   {QStringLiteral("zarar"), texts::kDamages},
        {QStringLiteral("shakhes"), texts::kIndex},       {QStringLiteral("pish"), texts::kPrepayment},
        {QStringLiteral("alal"), texts::kOnAccount},      {QStringLiteral("sayer"), texts::kOther},
        {QStringLiteral("hagh_bime"), texts::kInsurance}, {QStringLiteral("vat3"), texts::kVat3},
        {QStringLiteral("vat4"), texts::kVat4},           {QStringLiteral("vat5"), texts::kVat5},
        {QStringLiteral("vat6"), texts::kVat6},           {QStringLiteral("vat8"), texts::kVat8},
        {QStringLiteral("vat9"), texts::kVat9},           {QStringLiteral("hadaf"), texts::kSubsidies},
        {QStringLiteral("arz"), texts::kCurrency},        {QStringLiteral("sod"), texts::kLatePayment},
    };
    return captions.value(key);
}

// The edits whose negative values are shown in maroon: the rows from statements to other payments, the in-kind
// account, the totals, and the totals of the currency difference and of the 9 % VAT.
QSet<QString> colouredColumns() {
    QSet<QString> columns = {QStringLiteral("mojodi_jensi"), QStringLiteral("sum_sanavati"),
                             QStringLiteral("sum_jary"),     QStringLiteral("sum_sum"),
                             QStringLiteral("arz_jam"),      QStringLiteral("arzesh_afzode_sum9")};
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        // The loop relies on the order of `yearlyAnalysisRows()`: rows ahead of `hagh_bime` are
        // coloured in all their columns, and those from it onwards only where the set above names
        // a column. Moving a row across that point changes its colouring.
        if (row.key == QStringLiteral("hagh_bime")) break;
        for (const QString &c : {row.priorColumn, row.currentColumn, row.totalColumn})
            if (!c.isEmpty()) columns << c;
    }
    return columns;
}

QLineEdit *amountEdit(QWidget *parent, const QString &column) {
    auto *edit = new QLineEdit(parent);
    // The edit carries the name of its column, the same name under which `m_edits` and the result
    // row know the amount.
    edit->setObjectName(column);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignLeft);
    edit->setMinimumWidth(120);
    return edit;
}

} // namespace

YearlyAnalysisWindow::YearlyAnalysisWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kYearlyAnalysisWindow, texts::kYearlyCaption, std::move(context), parent) {
    // The years' rows scroll on a small screen; the buttons, below the panel, stay in view.
    auto *rows = new QWidget;
    auto *frame = new QVBoxLayout(rows);
    frame->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(ui::scrollBody(rows, frame));

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new QLabel(texts::kProjectNumberLabel, this));
    m_project = new QLineEdit(this);
    m_project->setObjectName(QStringLiteral("proje"));
    m_project->setReadOnly(true);
    m_projectTitle = new QLineEdit(this);
    m_projectTitle->setObjectName(QStringLiteral("onvan_proje"));
    m_projectTitle->setReadOnly(true);
    titleRow->addWidget(m_project);
    titleRow->addWidget(m_projectTitle, 1);
    layout->addLayout(titleRow);

    auto *grid = new QGridLayout;
    int line = 0;
    const QStringList heads = {texts::kDescriptionHead, texts::kPriorHead, texts::kCurrentHead, texts::kTotalPaidHead};
    for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads.at(c), this), line, c, Qt::AlignCenter);
    ++line;
    // Adds one line to the grid and moves `line` on, which it shares with the code around it. An
    // empty column name leaves its cell blank instead of shifting the rest: for an empty prior
    // column, the current amount still goes to grid column 2 and the total to column 3.
    auto addRow = [&](const QString &caption, const QStringList &columns) {
        grid->addWidget(new QLabel(caption, this), line, 0);
        for (int c = 0; c < columns.size(); ++c) {
            if (columns.at(c).isEmpty()) continue;
            QLineEdit *edit = amountEdit(this, columns.at(c));
            // The first edit made for a column is the one registered, and `showRow` fills
            // registered edits only.
            if (!m_edits.contains(columns.at(c))) m_edits.insert(columns.at(c), edit);
            grid->addWidget(edit, line, c + 1);
        }
        ++line;
    };
    for (const YearlyAnalysisRow &row : yearlyAnalysisRows()) {
        addRow(screenCaption(row.key), {row.priorColumn, row.currentColumn, row.totalColumn});
        if (row.key == QStringLiteral("sayer")) {
            // The in-kind account has no year split: both edits show the one value.
            grid->addWidget(new QLabel(texts::kStock, this), line, 0);
            QLineEdit *first = amountEdit(this, QStringLiteral("mojodi_jensi"));
            // `mojodi_jensi_2` is a name for the second edit and not a column of the result;
            // `showRow` recognises both edits by their common prefix and reads `mojodi_jensi` for
            // them.
            QLineEdit *second = amountEdit(this, QStringLiteral("mojodi_jensi_2"));
            m_edits.insert(QStringLiteral("mojodi_jensi"), first);
            m_edits.insert(QStringLiteral("mojodi_jensi_2"), second);
            grid->addWidget(first, line, 1);
            grid->addWidget(second, line, 2);
            ++line;
        }
    }
    // Added after the loop so that the totals close the grid; the stock line was already placed
    // right after `sayer`.
    addRow(texts::kTotal, {QStringLiteral("sum_sanavati"), QStringLiteral("sum_jary"), QStringLiteral("sum_sum")});
    layout->addLayout(grid);

    buildInputPanel(rows, InputPanel{.acceptCaption = texts::kPrint,
                                     .cancelCaption = texts::kExit,
                                     .acceptName = QStringLiteral("BitBtn12"),
                                     .cancelName = QStringLiteral("BitBtn10"),
                                     .gauge = false,
                                     .resizable = true});
}

void YearlyAnalysisWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariantMap &v = options.values;
    // Reads an option as text and turns to the alternative key when the first is missing or empty.
    auto text = [&v](const QString &key, const QString &alt = {}) {
        const QString found = v.value(key).toString();
        return found.isEmpty() && !alt.isEmpty() ? v.value(alt).toString() : found;
    };
    const QString mode = text(yearlykeys::kMode, yearlykeys::kBy);
    // Any mode other than the contract mode, including none at all, means an analysis by project.
    m_request.byContract = mode == yearlykeys::kContractMode;
    m_request.project = text(yearlykeys::kProject);
    m_request.projectTitle = text(yearlykeys::kProjectTitle);
    m_request.plan = text(yearlykeys::kPlan, yearlykeys::kPlanAlt);
    m_request.planTitle = text(yearlykeys::kPlanTitle, yearlykeys::kPlanTitleAlt);
    // By project the key is the project number itself. By contract it is the contract number,
    // while `project` is still kept for the headings, the stored row and any refusal text.
    m_request.key = m_request.byContract ? text(yearlykeys::kContract, yearlykeys::kContractAlt) : m_request.project;
}

// The analysis runs on each show event, so reopening the window reads the lines again and
// overwrites the stored row.
void YearlyAnalysisWindow::showEvent(QShowEvent *event) {
    ui::ReportWindow::showEvent(event);
    analyse();
}

bool YearlyAnalysisWindow::analyse() {
    QString error;
    const QSqlDatabase contracts = context().contracts();
    // A failed run empties `m_result`, which stops `compute` from printing an earlier analysis.
    // The edits are not touched in that case and keep the text they had.
    m_result = YearlyAnalysisRules::run(context().perYear(), contracts, m_request, &error);
    if (!m_result) {
        ui::showWarning(this, db::reportFailureText(error));
        return false;
    }
    showRow();
    return true;
}

// Needs a successful analysis, since it reads `m_result` without testing it; `analyse` calls it
// after that test.
void YearlyAnalysisWindow::showRow() {
    m_project->setText(m_result->row.value(QStringLiteral("proje")).toString());
    m_projectTitle->setText(m_result->row.value(QStringLiteral("onvan_proje")).toString());
    const QSet<QString> coloured = colouredColumns();
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it) {
        const bool stock = it.key().startsWith(QStringLiteral("mojodi_jensi"));
        // Both stock edits read the one stored column, and the others read the column they are
        // named after. Stock is written as bare digits, the remaining amounts through
        // `formatAmount`.
        const qint64 value = m_result->row.value(stock ? QStringLiteral("mojodi_jensi") : it.key()).toLongLong();
        it.value()->setText(stock ? QString::number(value) : formatAmount(value, u"#,"));
        const bool maroon = value < 0 && (stock || coloured.contains(it.key()));
        // The empty style sheet matters on a later show: it takes the maroon off an edit whose
        // amount is no longer negative. For example, -1500 in `sum_jary` turns maroon, and 1500 on
        // the next run clears it.
        it.value()->setStyleSheet(maroon ? QStringLiteral("color: maroon;") : QString());
    }
}

// Prints the figures of the last successful analysis, the same ones the screen shows, so the
// progress argument goes unused.
std::optional<ui::ReportPrint> YearlyAnalysisWindow::compute(const ui::ReportProgress &) {
    if (!m_result) return std::nullopt;
    // The column names come from the row itself, in the sorted key order of QVariantMap and not in
    // the order of `amountColumns()`.
    report::ReportDataset rows(QStringList(m_result->row.keys()));
    rows.addRow(m_result->row);
    QString error;
    // Company and supervisor are not part of the stored row, so they travel as print parameters.
    // The template depends on the same `byContract` flag that chose the lines.
    auto made = buildPrint(
        context().perYear(),
        m_request.byContract ? QStringLiteral("yearly_by_contract") : QStringLiteral("yearly_by_project"), rows,
        {{QStringLiteral("onvan_sharkat"), m_result->company}, {QStringLiteral("onvan_nazer"), m_result->supervisor}},
        &error);
    // A print that could not be built is reported here, and the empty result still goes back to
    // the caller.
    if (!made) showDatabaseError(error);
    return made;
}

} // namespace vartash::reports::analysis

#include "moc_yearly_analysis_window.cpp"
