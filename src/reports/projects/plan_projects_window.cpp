/*
 * Lets the user choose a plan, an optional source, a remainder basis and a layout, then runs and
 * prints the plan's projects. The two rows of radio buttons are read through layout() and basis(),
 * which feed both the run and the template name, so the figures checked and the form printed
 * agree. The source counts only while its mode box is ticked. Between runs the window keeps the
 * radio choices and the source line, while the plan and the source mode are reset at each showing.
 */
#include "reports/projects/plan_projects_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/projects/plan_lookup.h"
#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports {

namespace {

// The parent matters: Qt makes radio buttons exclusive among those of one parent, so each row must
// be given its own box.
QRadioButton *radio(QWidget *parent, QLayout *layout, const char *name, const QString &text) {
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

} // namespace

PlanProjectsWindow::PlanProjectsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPlanProjectsWindow, texts::kPlanProjectsCaption, std::move(context), parent),
      m_sourceLine(texts::kSourceLineAtFirst) {
    auto *options = new QWidget;
    auto *layout = new QVBoxLayout(options);
    m_source = addSourceInputs(options, layout, true, texts::kSourceBox);
    // Each row of radio buttons is its own exclusive group.
    auto *basisBox = new QWidget(options);
    auto *basisLayout = new QHBoxLayout(basisBox);
    m_ofReceived = radio(basisBox, basisLayout, "RadioButton1", texts::kRemainderOfReceived);
    m_ofCredit = radio(basisBox, basisLayout, "RadioButton2", texts::kRemainderOfCredit);
    m_ofAllocation = radio(basisBox, basisLayout, "RadioButton3", texts::kRemainderOfAllocation);
    auto *layoutBox = new QWidget(options);
    auto *layoutLayout = new QHBoxLayout(layoutBox);
    m_byProject = radio(layoutBox, layoutLayout, "RadioButton4", texts::kByProject);
    m_byCounty = radio(layoutBox, layoutLayout, "RadioButton5", texts::kByCounty);
    m_grouped = radio(layoutBox, layoutLayout, "RadioButton6", texts::kGroupedByProject);
    layout->addWidget(basisBox);
    layout->addWidget(layoutBox);
    // These two defaults make the first print "plan_projects_grouped_credit" unless the user
    // chooses otherwise.
    m_ofCredit->setChecked(true);
    m_grouped->setChecked(true);

    // Unticking the box from code takes this path too, so showEvent and reject need not disable
    // the inputs themselves.
    connect(m_source.mode, &QCheckBox::toggled, this, [this](bool on) {
        m_source.setEnabled(on);
        if (on) m_source.code->setFocus();
    });
    connect(m_source.pick, &QPushButton::clicked, this,
            [this] { openPickList(this, this->context(), QStringLiteral("TForm10.Button6")); });
    // The toggled signal comes only when the state changes, so the starting state has to be set by
    // hand.
    m_source.setEnabled(false);

    KeyPanel panel;
    panel.prompt = texts::kPlanPrompt;
    panel.label = texts::kPlanLabel;
    panel.pickList = ui::windowName(ui::WindowId::PlanList);
    panel.pickMode = QStringLiteral("TForm9.Button4");
    buildKeyPanel(panel, options);
}

PlanProjectsRules::Layout PlanProjectsWindow::layout() const {
    if (m_byProject->isChecked()) return PlanProjectsRules::Layout::ByProject;
    if (m_byCounty->isChecked()) return PlanProjectsRules::Layout::ByCounty;
    // Grouped is the answer whenever neither of the other two buttons is checked, in line with the
    // constructor's default.
    return PlanProjectsRules::Layout::Grouped;
}

PlanProjectsRules::Basis PlanProjectsWindow::basis() const {
    if (m_ofReceived->isChecked()) return PlanProjectsRules::Basis::Received;
    if (m_ofAllocation->isChecked()) return PlanProjectsRules::Basis::Allocation;
    // Credit is likewise the fallback of its row; it differs from the default argument of
    // PlanProjectsRules::run, which is Received, so compute passes the basis explicitly.
    return PlanProjectsRules::Basis::Credit;
}

void PlanProjectsWindow::showEvent(QShowEvent *event) {
    m_source.mode->setChecked(false);
    keyBox()->clear();
    titleBox()->clear();
    ui::ReportWindow::showEvent(event);
}

void PlanProjectsWindow::reject() {
    // A request to close is ignored unless the window is idle, so the window stays open while a
    // run is going on.
    if (state() != State::Idle) return;
    m_source.mode->setChecked(false);
    ui::ReportWindow::reject();
}

bool PlanProjectsWindow::acceptChoices() {
    // The old line is passed in because it is the result when the source is ticked but has no
    // title. Each call builds on the last, starting from kSourceLineAtFirst.
    m_sourceLine = PlanProjectsRules::sourceLine(m_sourceLine, m_source.mode->isChecked(), m_source.title->text());
    return true;
}

std::optional<ui::ReportPrint> PlanProjectsWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString plan = keyBox()->text();
    const auto planTitle = lookUpPlan(this, db, plan);
    if (!planTitle) return std::nullopt;
    const bool sourceMode = m_source.mode->isChecked();
    // The source chooses the rows by its stored code.
    std::optional<QString> source;
    // An unset source means every source to the rules. A ticked box whose code can't be read must
    // therefore end the run here, or the report would silently cover the whole plan.
    if (sourceMode) {
        source = m_source.readCode(this);
        if (!source) return std::nullopt;
    }
    QString error;
    const auto rows = PlanProjectsRules::run(db, plan, source, layout(), progress, &error, basis());
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The title is shown only once the run has succeeded; after a refusal or a database error the
    // box keeps what it had.
    titleBox()->setText(*planTitle);
    // The plan's number and title on the print come from the first row in print order, not from
    // the typed text, so a plan without project rows prints both empty.
    const QString first = rows->isEmpty() ? QString() : rows->first().barname;
    const QString firstTitle = rows->isEmpty() ? QString() : rows->first().onvanBarname;
    return makePrint(projectTemplate(PlanProjectsRules::templateName(layout(), basis())), projectRowsDataset(*rows),
                     {{QStringLiteral("heading"), PlanProjectsRules::heading(sourceMode, m_source.title->text())},
                      {QStringLiteral("source_line"), m_sourceLine},
                      {QStringLiteral("plan"), first},
                      {QStringLiteral("plan_title"), firstTitle}});
}

} // namespace vartash::reports

#include "moc_plan_projects_window.cpp"
