/*
 * Asks for one of two reports on payments by expense code, the representative list of codes or the
 * detail of one code, and prints it. The chosen kind drives the form: chooseRepresentative and
 * chooseDetail enable the criteria that belong to it and reset the others. acceptChoices checks
 * the kind and the dates, request() reads the boxes into an ExpenseCodesRequest, and compute
 * passes that to ExpenseCodesRules and selects the template. compute relies on acceptChoices
 * having refused a range with only one end filled.
 */
#include "reports/analysis/expense_codes_window.h"

#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/analysis_widgets.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/window_catalogue.h"
#include "ui/code_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports::analysis {

// Builds the form with neither kind chosen, so acceptChoices has to ask for one. The source, plan
// and project rows share one helper; the expense code row is laid out separately because it has a
// label in place of a check box.
ExpenseCodesWindow::ExpenseCodesWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kExpenseCodesWindow, texts::kExpenseCodesCaption, std::move(context), parent) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *kindLabel = new QLabel(texts::kKindPrompt, inputs);
    kindLabel->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(kindLabel);
    m_representative = new QRadioButton(texts::kKindRepresentative, inputs);
    m_representative->setObjectName(QStringLiteral("RadioButton1"));
    m_detail = new QRadioButton(texts::kKindDetail, inputs);
    m_detail->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(m_representative);
    layout->addWidget(m_detail);

    auto *grid = new QGridLayout;
    int row = 0;
    // Builds one criterion row and moves row on by one, so the calls below fill grid rows 0 to 2,
    // the code row takes 3 and the dates take 4. The check box and edits go out through pointers
    // to the members; the pick button is returned because only the constructor needs it.
    auto criterion = [&](const QString &caption, const char *box, const char *code, const char *title, const char *pick,
                         QCheckBox **boxOut, QLineEdit **codeOut, QLineEdit **titleOut) {
        auto *check = new QCheckBox(caption, inputs);
        check->setObjectName(QString::fromLatin1(box));
        QLineEdit *codeEdit = namedEdit(inputs, QString::fromLatin1(code));
        ui::readCodeDigits(codeEdit);
        QLineEdit *titleEdit = namedEdit(inputs, QString::fromLatin1(title), 150);
        QPushButton *pickButtonWidget = pickButton(inputs, QString::fromLatin1(pick));
        grid->addWidget(check, row, 0);
        grid->addWidget(codeEdit, row, 1);
        grid->addWidget(pickButtonWidget, row, 2);
        grid->addWidget(titleEdit, row, 3);
        ++row;
        bindCriterion(check, {codeEdit, titleEdit}, pickButtonWidget);
        *boxOut = check;
        *codeOut = codeEdit;
        *titleOut = titleEdit;
        return pickButtonWidget;
    };
    QPushButton *pickSource = criterion(texts::kSourceCodeCheck, "CheckBox1", "Edit4", "Edit5", "BitBtn1", &m_sourceBox,
                                        &m_sourceCode, &m_sourceTitle);
    QPushButton *pickPlan =
        criterion(texts::kPlanNumber, "CheckBox2", "Edit6", "Edit7", "BitBtn2", &m_planBox, &m_plan, &m_planTitle);
    QPushButton *pickProject = criterion(texts::kProjectNumber, "CheckBox3", "Edit9", "Edit10", "BitBtn5",
                                         &m_projectBox, &m_project, &m_projectTitle);
    // This row has no check box and no bindCriterion; the chosen kind alone switches it on and
    // off. That is why its label and pick button are members, unlike the pick buttons above.
    m_codeLabel = new QLabel(texts::kDetailCodeLabel, inputs);
    m_codeLabel->setObjectName(QStringLiteral("Label1"));
    m_code = namedEdit(inputs, QStringLiteral("edit8"));
    ui::readCodeDigits(m_code);
    m_codeTitle = namedEdit(inputs, QStringLiteral("Edit1"), 150);
    m_pickCode = pickButton(inputs, QStringLiteral("BitBtn16"));
    grid->addWidget(m_codeLabel, row, 0);
    grid->addWidget(m_code, row, 1);
    grid->addWidget(m_pickCode, row, 2);
    grid->addWidget(m_codeTitle, row, 3);
    ++row;
    m_dateBox = new QCheckBox(texts::kFromDatePlain, inputs);
    m_dateBox->setObjectName(QStringLiteral("CheckBox5"));
    m_from = namedDateEdit(inputs, QStringLiteral("Edit2"));
    m_to = namedDateEdit(inputs, QStringLiteral("Edit3"));
    grid->addWidget(m_dateBox, row, 0);
    grid->addWidget(m_from, row, 1);
    grid->addWidget(new QLabel(texts::kToColon, inputs), row, 2);
    grid->addWidget(m_to, row, 3);
    layout->addLayout(grid);
    bindCriterion(m_dateBox, {m_from, m_to});
    ui::moveFocusOnEnter(m_from, m_to);

    // Until a kind is chosen, neither group of criteria can be used. The date box is not in the
    // list because the dates apply to both kinds.
    for (QWidget *w :
         QList<QWidget *>{m_sourceBox, m_planBox, m_projectBox, m_codeLabel, m_code, m_codeTitle, m_pickCode})
        w->setEnabled(false);
    connect(m_representative, &QRadioButton::toggled, this, &ExpenseCodesWindow::chooseRepresentative);
    connect(m_detail, &QRadioButton::toggled, this, &ExpenseCodesWindow::chooseDetail);
    connect(pickSource, &QPushButton::clicked, this,
            [this] { pickInto(ui::windowName(ui::WindowId::SourceList), m_sourceCode, m_sourceTitle); });
    connect(pickPlan, &QPushButton::clicked, this,
            [this] { pickInto(ui::windowName(ui::WindowId::PlanList), m_plan, m_planTitle); });
    connect(pickProject, &QPushButton::clicked, this,
            [this] { pickInto(ui::windowName(ui::WindowId::ProjectList), m_project, m_projectTitle); });
    connect(m_pickCode, &QPushButton::clicked, this,
            [this] { pickInto(ui::windowName(ui::WindowId::ExpenseCodeList), m_code, m_codeTitle); });
    buildInputPanel(inputs, texts::kAcceptEnter, texts::kCancelEsc);
}

void ExpenseCodesWindow::chooseRepresentative(bool on) {
    // toggled is also emitted by the button that loses the selection; without this test, leaving a
    // kind would run its setup again.
    if (!on) return;
    for (QCheckBox *box : {m_sourceBox, m_planBox, m_projectBox}) box->setEnabled(true);
    for (QWidget *w : QList<QWidget *>{m_codeLabel, m_code, m_codeTitle, m_pickCode}) w->setEnabled(false);
    // Emptied so that a code from an earlier detail does not reappear when the user switches back.
    m_code->clear();
    m_codeTitle->clear();
}

void ExpenseCodesWindow::chooseDetail(bool on) {
    if (!on) return;
    for (QWidget *w : QList<QWidget *>{m_codeLabel, m_code, m_codeTitle, m_pickCode}) w->setEnabled(true);
    // Must come after the enabling loop, since a disabled widget does not take the focus.
    m_code->setFocus();
    // The detail is narrowed only by the expense code and the dates.
    for (QCheckBox *box : {m_sourceBox, m_planBox, m_projectBox}) {
        // request() looks at the check state and not at whether the box is enabled, so disabling
        // alone would leave an earlier source, plan or project filtering the detail.
        box->setChecked(false);
        box->setEnabled(false);
    }
}

// A cancelled pick leaves both edits untouched. Code and title are set together because request()
// reads the code while subtitle() depends on the title.
void ExpenseCodesWindow::pickInto(const QString &list, QLineEdit *code, QLineEdit *title) {
    const auto choice = pickWhileIdle({.list = list});
    if (!choice) return;
    code->setText(choice->code);
    title->setText(choice->title);
}

// The checks go from general to particular, and the first that fails ends the attempt: a kind is
// chosen, the dates pass their own check, the range has both ends or neither, and the range is not
// reversed. The last two apply only while the date box is checked.
bool ExpenseCodesWindow::acceptChoices() {
    if (!m_representative->isChecked() && !m_detail->isChecked()) {
        ui::showWarning(this, texts::kChooseKind);
        return false;
    }
    if (!ui::checkDateBoxes({m_from, m_to})) return false;
    // The two emptiness tests differ only when exactly one end is filled. Two empty ends pass, and
    // compute then prints no dates. The focus goes to the empty end.
    if (m_dateBox->isChecked() && m_from->text().isEmpty() != m_to->text().isEmpty()) {
        ui::showWarning(this, texts::kDatePrompt);
        (m_from->text().isEmpty() ? m_from : m_to)->setFocus();
        return false;
    }
    return !(m_dateBox->isChecked() && ui::refuseReversedRange(this, m_from, m_to));
}

// A criterion whose check box is off stays empty, which the rules read as no restriction, even if
// its edit still holds text. The expense code is taken only for the detail, so the representative
// covers all codes.
ExpenseCodesRequest ExpenseCodesWindow::request() const {
    ExpenseCodesRequest r;
    if (m_sourceBox->isChecked()) r.source = m_sourceCode->text();
    if (m_planBox->isChecked()) r.plan = m_plan->text();
    if (m_projectBox->isChecked()) r.project = m_project->text();
    if (m_detail->isChecked()) r.code = m_code->text();
    r.dates = {m_dateBox->isChecked(), m_from->text(), m_to->text()};
    return r;
}

// Each piece needs both its check box and a filled title edit. The source is then shown by its
// title, but the plan and project by their numbers. The source can be assigned rather than
// appended because it comes first.
QString ExpenseCodesWindow::subtitle() const {
    QString t;
    if (m_sourceBox->isChecked() && !m_sourceTitle->text().isEmpty()) t = texts::kInSource + m_sourceTitle->text();
    if (m_planBox->isChecked() && !m_planTitle->text().isEmpty()) t += texts::kPlanPiece + m_plan->text();
    if (m_projectBox->isChecked() && !m_projectTitle->text().isEmpty()) t += texts::kProjectPiece + m_project->text();
    return t;
}

std::optional<ui::ReportPrint> ExpenseCodesWindow::compute(const ui::ReportProgress &progress) {
    const ExpenseCodesRequest r = request();
    // Testing the start date is enough here: acceptChoices lets no range through with just one end
    // filled.
    const bool dated = m_dateBox->isChecked() && !m_from->text().isEmpty();
    QVariantMap parameters = {{QStringLiteral("t"), subtitle()},
                              {QStringLiteral("t2"), dated ? ui::printedDate(m_from->text()) : QString()},
                              {QStringLiteral("t3"), dated ? ui::printedDate(m_to->text()) : QString()}};
    const QSqlDatabase db = context().perYear();
    QString error;
    if (m_detail->isChecked()) {
        // The total is computed before the code is looked at, so it is also worked out for a
        // detail without a code and then covers all lines within the dates.
        const auto total = ExpenseCodesRules::detailTotal(db, r, &error);
        if (!total) {
            showDatabaseError(error);
            return std::nullopt;
        }
        parameters.insert(QStringLiteral("pardakhti"), *total);
        // With a code the detail ends inside this branch. An empty code falls through to the
        // representative below, which also updates `jam`, and `pardakhti` stays among its
        // parameters.
        if (!r.code.isEmpty()) {
            const auto lines = ExpenseCodesRules::detailLines(db, r, &error);
            if (!lines) {
                showDatabaseError(error);
                return std::nullopt;
            }
            return makePrint(analysisTemplate(QStringLiteral("expense_code_detail")), *lines, parameters);
        }
    }
    // Without a code the detail prints the representative of this run.
    const auto rows = ExpenseCodesRules::representative(db, r, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    return makePrint(analysisTemplate(QStringLiteral("expense_codes")), *rows, parameters);
}

} // namespace vartash::reports::analysis

#include "moc_expense_codes_window.cpp"
