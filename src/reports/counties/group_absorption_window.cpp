/*
 * Offers two radio buttons, per source or cumulative, and turns the choice into a printed report.
 * The constructor builds the inputs; compute reads the choice and the ministry's name, lets
 * GroupAbsorptionRules work out the counties, and hands their rows to a template. One report value
 * steers the calculation, the template and the row layout, so the three agree.
 */
#include "reports/counties/group_absorption_window.h"

#include "reports/counties/county_templates.h"
#include "reports/county_texts.h"
#include "ui/message_box.h"
#include "ui/report_window_texts.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports {

GroupAbsorptionWindow::GroupAbsorptionWindow(ui::WindowContext context, std::function<QString()> parentMinistry,
                                             QWidget *parent)
    : ui::ReportWindow(kGroupAbsorptionWindow, county_texts::kCountyBalanceCaption, std::move(context), parent),
      m_parentMinistry(std::move(parentMinistry)) {
    auto *inputs = new QWidget;
    auto *layout = new QVBoxLayout(inputs);
    auto *prompt = new QLabel(county_texts::kGroupPrompt, inputs);
    prompt->setObjectName(QStringLiteral("Label1"));
    m_perSource = new QRadioButton(county_texts::kPerSource, inputs);
    m_perSource->setObjectName(QStringLiteral("RadioButton1"));
    m_cumulative = new QRadioButton(county_texts::kCumulative, inputs);
    m_cumulative->setObjectName(QStringLiteral("RadioButton2"));
    layout->addWidget(prompt);
    layout->addWidget(m_perSource);
    layout->addWidget(m_cumulative);
    // One button starts checked, so there is a choice even when the user touches neither.
    m_perSource->setChecked(true);
    buildInputPanel(inputs, ui::texts::kReportKeyAccept, ui::texts::kReportKeyCancel);
}

std::optional<ui::ReportPrint> GroupAbsorptionWindow::compute(const ui::ReportProgress &progress) {
    const GroupReport report = m_cumulative->isChecked() ? GroupReport::Cumulative : GroupReport::PerSource;
    QString error, notice;
    // Calling an empty std::function throws, so a window made without the callback goes on with an
    // empty name. The name is fetched once: the rules and the print's ministry value get the same
    // text.
    const QString ministry = m_parentMinistry ? m_parentMinistry() : QString();
    const auto counties = GroupAbsorptionRules::run(context().perYear(), report, progress, &error, ministry, &notice);
    if (!counties) {
        showDatabaseError(error);
        return std::nullopt;
    }
    if (!notice.isEmpty()) ui::showInformation(this, notice);
    return makePrint(countyTemplate(report == GroupReport::Cumulative ? QStringLiteral("group_absorption_cumulative")
                                                                      : QStringLiteral("group_absorption_by_source")),
                     GroupAbsorptionRules::printRows(*counties, report), {{QStringLiteral("ministry"), ministry}});
}

} // namespace vartash::reports

#include "moc_group_absorption_window.cpp"
