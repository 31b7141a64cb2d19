/*
 * Offers a date window with three prints and turns the chosen one into a report. The constructor
 * builds the radio buttons and hands them to the base window's panel, print() translates them into
 * a rules value, and compute() runs the rules and picks template, rows and heading from that
 * value.
 */
#include "reports/absorption/plans_in_all_sources_window.h"

#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/absorption/plan_rows.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace vartash::reports {

PlansInAllSourcesWindow::PlansInAllSourcesWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPlansInAllSourcesWindow, texts::kPlansInAllSourcesCaption, std::move(context), parent) {
    auto *choices = new QWidget;
    auto *layout = new QHBoxLayout(choices);
    m_bySource = new QRadioButton(texts::kBySource, choices);
    m_bySource->setObjectName(QStringLiteral("RadioButton1"));
    m_allSources = new QRadioButton(texts::kInAllSources, choices);
    m_allSources->setObjectName(QStringLiteral("RadioButton2"));
    m_provincial = new QRadioButton(texts::kProvincialOnly, choices);
    m_provincial->setObjectName(QStringLiteral("RadioButton3"));
    // The buttons share the parent `choices`, and Qt keeps radio buttons of one parent mutually
    // exclusive, so no button group is needed.
    for (QRadioButton *button : {m_bySource, m_allSources, m_provincial}) layout->addWidget(button);
    m_bySource->setChecked(true);
    buildWalkAllPanel(choices, MissingBound::Refuse);
}

// By source is the answer when neither of the other two buttons is checked, which matches the
// default set in the constructor.
PlansInAllSourcesRules::Print PlansInAllSourcesWindow::print() const {
    if (m_allSources->isChecked()) return PlansInAllSourcesRules::Print::AllSources;
    if (m_provincial->isChecked()) return PlansInAllSourcesRules::Print::Provincial;
    return PlansInAllSourcesRules::Print::BySource;
}

std::optional<ui::ReportPrint> PlansInAllSourcesWindow::compute(const ui::ReportProgress &progress) {
    const ui::ReportDates typed = dates();
    QString error;
    // Read once, so that the sum check, the template, the rows and the heading follow the same
    // choice.
    const PlansInAllSourcesRules::Print choice = print();
    const auto rows = PlansInAllSourcesRules::run(context().perYear(), typed, progress, &error, choice);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The all-sources and provincial prints share the by-plan template and differ only in their
    // rows and heading.
    const QString name = choice == PlansInAllSourcesRules::Print::BySource
                             ? QStringLiteral("plans_in_all_sources_by_source")
                             : QStringLiteral("plans_in_all_sources_by_plan");
    const QString heading =
        choice == PlansInAllSourcesRules::Print::Provincial ? texts::kHeadingProvincial : texts::kHeadingAllSources;
    // run() returns the computed rows of all three prints, so the provincial filter and the print
    // order are applied here.
    return makePrint(absorptionTemplate(name), planRowsDataset(PlansInAllSourcesRules::printRows(*rows, choice)),
                     {{QStringLiteral("t"), ui::printedDate(typed.from)},
                      {QStringLiteral("t2"), ui::printedDate(typed.to)},
                      {QStringLiteral("heading"), heading}});
}

} // namespace vartash::reports

#include "moc_plans_in_all_sources_window.cpp"
