/*
 * Runs the treasury absorption for the typed dates and prints it in one of two layouts, chosen by
 * the edition id. The choice is made before the run, because it also decides which sums the rules
 * check. The general layout needs just the rows and the dates, while the form also takes fixed
 * texts and three ratios worked out here from the row totals.
 */
#include "reports/projects/treasury_absorption_window.h"

#include "db/settings.h"
#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"

namespace vartash::reports {

TreasuryFormTexts treasuryFormTexts(const db::InstallationSettings &settings, const QString &editionId) {
    return {settings.value(QStringLiteral("TreasuryForm/office")).toString(),
            settings.value(QStringLiteral("TreasuryForm/agency_row")).toString(),
            settings.clientOrganisationName(editionId)};
}

TreasuryAbsorptionWindow::TreasuryAbsorptionWindow(ui::WindowContext context, TreasuryEdition edition, QWidget *parent)
    : ui::ReportWindow(kTreasuryAbsorptionWindow, texts::kTreasuryCaption, std::move(context), parent),
      m_edition(std::move(edition)) {
    // Unlike the other report windows this one may go behind others.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    buildWalkAllPanel(nullptr, MissingBound::RefuseOne);
}

std::optional<ui::ReportPrint> TreasuryAbsorptionWindow::compute(const ui::ReportProgress &progress) {
    const ui::ReportDates typed = dates();
    QString error;
    // Without an id callback the edition is empty, which differs from the treasury's id and so
    // leads to the general print.
    const QString edition = m_edition.editionId ? m_edition.editionId() : QString();
    const bool form = edition == TreasuryAbsorptionRules::treasuryEdition();
    const auto rows = TreasuryAbsorptionRules::run(context().perYear(), typed, progress, &error,
                                                   form ? TreasuryAbsorptionRules::Print::Form
                                                        : TreasuryAbsorptionRules::Print::General);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    QVariantMap parameters{{QStringLiteral("t"), ui::printedDate(typed.from)},
                           {QStringLiteral("t2"), ui::printedDate(typed.to)}};
    if (!form)
        return makePrint(projectTemplate(QStringLiteral("treasury_general")), projectRowsDataset(*rows), parameters);

    // The rows' totals are added exactly and only their ratios are printed, so no sum is ever cut.
    AmountSum credit, allocation, received, paid;
    for (const ProjectRowFigures &row : *rows) {
        credit.add(row.jamAtabr);
        allocation.add(row.jamTajhsis);
        received.add(row.jamDaryafti);
        paid.add(row.jamPardakht);
    }
    // Asked for only when the form is printed; without a callback its three texts stay empty.
    const TreasuryFormTexts fixed = m_edition.formTexts ? m_edition.formTexts() : TreasuryFormTexts{};
    parameters.insert(QStringLiteral("treasury_office"), fixed.office);
    parameters.insert(QStringLiteral("agency_row"), fixed.agencyRow);
    parameters.insert(QStringLiteral("organisation"), fixed.organisation);
    // Each ratio sets the paid total against another total, and a total of 0 gives an empty text.
    // With 2 paid of 3, 20000 / 3 is 6666 hundredths with rest 2, which rounds to 66.67 percent.
    parameters.insert(QStringLiteral("ratio_credit"), TreasuryAbsorptionRules::ratio(paid.wide(), credit.wide()));
    parameters.insert(QStringLiteral("ratio_allocation"),
                      TreasuryAbsorptionRules::ratio(paid.wide(), allocation.wide()));
    parameters.insert(QStringLiteral("ratio_received"), TreasuryAbsorptionRules::ratio(paid.wide(), received.wide()));
    return makePrint(projectTemplate(QStringLiteral("treasury_form")), projectRowsDataset(*rows), parameters);
}

} // namespace vartash::reports

#include "moc_treasury_absorption_window.cpp"
