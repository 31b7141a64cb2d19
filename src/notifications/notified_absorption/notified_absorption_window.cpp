/*
 * Turns the typed date window into one print: the rules compute and store the figures for the
 * whole run, and the result they hand back is reshaped into the dataset and parameters of the
 * template.
 */
#include "notifications/notified_absorption/notified_absorption_window.h"

#include "notifications/distribution_printout.h"
#include "notifications/notification_texts.h"
#include "notifications/notified_absorption/notified_absorption_rules.h"

namespace vartash::notifications {

NotifiedAbsorptionWindow::NotifiedAbsorptionWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kNotifiedAbsorptionWindow, texts::kNotifiedAbsorptionCaption, std::move(context), parent) {
    buildWalkAllPanel(nullptr, MissingBound::RefuseOne);
}

std::optional<ui::ReportPrint> NotifiedAbsorptionWindow::compute(const ui::ReportProgress &progress) {
    // Read once, so the dates printed in the heading are the same ones the figures were computed
    // for.
    const ui::ReportDates typed = dates();
    QString error;
    const auto run = NotifiedAbsorptionRules::run(context().perYear(), typed, progress, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The run's rows are already written here; the two dates join the source figures in one map,
    // where a repeated key would be replaced.
    QVariantMap parameters = NotifiedAbsorptionRules::summaryParameters(*run);
    parameters.insert(QStringLiteral("t"), ui::printedDate(typed.from));
    parameters.insert(QStringLiteral("t2"), ui::printedDate(typed.to));
    return makePrint(notificationTemplatePath(QStringLiteral("notified_absorption")),
                     NotifiedAbsorptionRules::dataset(*run), parameters);
}

} // namespace vartash::notifications

#include "moc_notified_absorption_window.cpp"
