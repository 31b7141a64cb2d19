/*
 * Lets the user pick which contracts to list with their remaining balance, and turns that choice
 * into a print. acceptChoices checks the dates; compute then gathers the boxes into a
 * RemainderRequest, has ContractRemaindersRules::run work out the contract lines and dataset turn
 * them into print rows, and joins those to the template and title that optionPrint gives. The
 * radio buttons stand in the order of RemainderOption, and option() depends on that. The status
 * line is shared state: compute writes to it and showEvent empties it.
 */
#include "reports/analysis/contract_remainders_window.h"

#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/analysis_widgets.h"
#include "ui/date_edit.h"
#include "ui/date_range.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/code_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports::analysis {

namespace {

// The two things that the chosen option decides after the rows are computed.
struct OptionPrint {
    QString templateName;
    QString title;
};

// Five of the six options share the contract_remainders template; Claims alone prints through
// contract_claims. The switch has no default branch, so a compiler can warn when a new enumerator
// is not handled here.
OptionPrint optionPrint(RemainderOption option) {
    switch (option) {
    case RemainderOption::All:
        return {QStringLiteral("contract_remainders"), texts::kTitleAll};
    case RemainderOption::WithoutArticles:
        return {QStringLiteral("contract_remainders"), texts::kTitleWithout4846};
    case RemainderOption::OnlyArticles:
        return {QStringLiteral("contract_remainders"), texts::kTitleOnly4846};
    case RemainderOption::NotFullyPaid:
        return {QStringLiteral("contract_remainders"), texts::kTitleNotFullyPaid};
    case RemainderOption::Claims:
        return {QStringLiteral("contract_claims"), texts::kTitleClaims};
    case RemainderOption::NotPaidWithoutArticles:
        return {QStringLiteral("contract_remainders"), texts::kTitleClaims};
    }
    // Reached only when the value matches no enumerator; the template name and title are then
    // empty.
    return {};
}

} // namespace

ContractRemaindersWindow::ContractRemaindersWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kContractRemaindersWindow, texts::kRemaindersCaption, context, parent) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *prompt = new QLabel(texts::kRemaindersPrompt, inputs);
    prompt->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(prompt);
    auto *options = new QGridLayout;
    // The order must match RemainderOption, because option() casts the index of the checked button
    // to the enum. A caption inserted in the middle would shift every option after it.
    const QStringList captions = {texts::kOptionAll,          texts::kOptionWithout4846, texts::kOptionOnly48,
                                  texts::kOptionNotFullyPaid, texts::kOptionClaims,      texts::kOptionNotPaidNot4846};
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), inputs);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        // Two columns, filled row by row: the fourth button (i = 3) lands in row 1, column 1.
        options->addWidget(radio, i / 2, i % 2);
        m_options << radio;
    }
    // Radio buttons under one parent exclude each other, so checking one here means that there is
    // a selection from the start.
    m_options.first()->setChecked(true);
    layout->addLayout(options);

    auto *criteria = new QGridLayout;
    m_sourceBox = new QCheckBox(texts::kSourceCheck, inputs);
    m_sourceBox->setObjectName(QStringLiteral("CheckBox1"));
    m_sourceTitle = namedEdit(inputs, QStringLiteral("Edit2"));
    m_sourceCode = namedEdit(inputs, QStringLiteral("Edit3"));
    ui::readCodeDigits(m_sourceCode);
    // The code travels with the title but is never shown; the user sees only the title, while
    // compute reads the code from this edit.
    m_sourceCode->hide();
    QPushButton *pickSource = pickButton(inputs, QStringLiteral("BitBtn1"));
    criteria->addWidget(m_sourceBox, 0, 0);
    criteria->addWidget(m_sourceTitle, 0, 1, 1, 3);
    criteria->addWidget(pickSource, 0, 4);
    m_planBox = new QCheckBox(texts::kPlanCheck, inputs);
    m_planBox->setObjectName(QStringLiteral("CheckBox2"));
    m_plan = namedEdit(inputs, QStringLiteral("Edit1"));
    ui::readCodeDigits(m_plan);
    QPushButton *pickPlan = pickButton(inputs, QStringLiteral("BitBtn2"));
    criteria->addWidget(m_planBox, 1, 0);
    criteria->addWidget(m_plan, 1, 1, 1, 3);
    criteria->addWidget(pickPlan, 1, 4);
    m_dateBox = new QCheckBox(texts::kPaymentDateCheck, inputs);
    m_dateBox->setObjectName(QStringLiteral("CheckBox3"));
    m_from = namedDateEdit(inputs, QStringLiteral("Edit4"));
    m_to = namedDateEdit(inputs, QStringLiteral("Edit5"));
    criteria->addWidget(m_dateBox, 2, 0);
    criteria->addWidget(m_from, 2, 1);
    criteria->addWidget(new QLabel(texts::kUntil, inputs), 2, 2);
    criteria->addWidget(m_to, 2, 3);
    criteria->addWidget(new QLabel(texts::kExample + QStringLiteral(" 92/01/01 - 92/04/30"), inputs), 3, 1, 1, 3);
    layout->addLayout(criteria);
    m_status = new QLabel(inputs);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(m_status);

    // The hidden code edit is bound together with the title, so that both belong to the same check
    // box.
    bindCriterion(m_sourceBox, {m_sourceTitle, m_sourceCode}, pickSource);
    bindCriterion(m_planBox, {m_plan}, pickPlan);
    bindCriterion(m_dateBox, {m_from, m_to});
    ui::moveFocusOnEnter(m_from, m_to);
    connect(pickSource, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm10.Button30")}); });
    connect(pickPlan, &QPushButton::clicked, this,
            [this] { pickWhileIdle({.mode = QStringLiteral("TForm9.Button20")}); });
    buildInputPanel(inputs, texts::kAccept, texts::kExitPlain);
}

// Empties the plan, the source title and the last status when the window is shown. The chosen
// option and the dates are kept. The hidden source code is not cleared either, but compute sets
// bySource from the title.
void ContractRemaindersWindow::showEvent(QShowEvent *event) {
    m_plan->clear();
    m_sourceTitle->clear();
    m_status->clear();
    ui::ReportWindow::showEvent(event);
}

QString ContractRemaindersWindow::status() const {
    return m_status->text();
}

// Maps the position of the checked button to the enum value, e.g. the button at index 3 gives
// NotFullyPaid. All is the fallback when no button is checked.
RemainderOption ContractRemaindersWindow::option() const {
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked()) return RemainderOption(i);
    return RemainderOption::All;
}

// The range is compared only after both boxes pass their own check. refuseReversedRange returns
// true when it refuses, hence the negation.
bool ContractRemaindersWindow::acceptChoices() {
    return ui::checkDateBoxes({m_from, m_to}) && !ui::refuseReversedRange(this, m_from, m_to);
}

std::optional<ui::ReportPrint> ContractRemaindersWindow::compute(const ui::ReportProgress &progress) {
    m_status->setText(texts::kComputing);
    // setText only schedules a paint, and the computation below keeps this thread busy; repaint
    // draws the text at once.
    m_status->repaint();
    RemainderRequest request;
    request.option = option();
    // The title, not the check box, decides whether the source counts.
    request.bySource = !m_sourceTitle->text().isEmpty();
    request.sourceCode = m_sourceCode->text();
    request.plan = m_plan->text();
    request.from = m_from->text();
    request.to = m_to->text();
    QString error;
    const QSqlDatabase contracts = context().contracts();
    const auto lines = ContractRemaindersRules::run(context().perYear(), contracts, request, progress, &error);
    if (!lines) {
        m_status->setText(texts::kRunFailed);
        showDatabaseError(error);
        return std::nullopt;
    }
    // run has already completed its write of `jam_gh` by this point, so a remainder that is
    // refused here stops the print but does not undo the stored amounts.
    const auto rows = ContractRemaindersRules::dataset(request.option, *lines, &error);
    if (!rows) {
        m_status->setText(texts::kRunFailed);
        showDatabaseError(error);
        return std::nullopt;
    }
    const OptionPrint print = optionPrint(request.option);
    auto made = makePrint(analysisTemplate(print.templateName), *rows, {{QStringLiteral("title"), print.title}});
    // Cleared only on success; both failure paths above return earlier and leave their text
    // standing.
    m_status->clear();
    return made;
}

} // namespace vartash::reports::analysis

#include "moc_contract_remainders_window.cpp"
