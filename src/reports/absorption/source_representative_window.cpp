/*
 * Builds the input panel and the print of the credit-source representative window. The constructor
 * creates four radio buttons and hands them to the base window's panel; group() later turns the
 * checked one into the group to print. compute() passes that group and the typed dates to the
 * rules' run(), then builds the print from the sources it returns. The choice lives only in the
 * buttons' checked state, so group() has to be read after the constructor has filled the pointers.
 */
#include "reports/absorption/source_representative_window.h"

#include "reports/absorption/absorption_templates.h"
#include "reports/absorption/absorption_texts.h"

#include <QHBoxLayout>
#include <QRadioButton>

namespace vartash::reports {

namespace {

// The shared parent is what makes the buttons exclusive: Qt unchecks the other radio buttons of
// the same parent when one is checked.
QRadioButton *radio(QWidget *parent, const char *name, const QString &text) {
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

SourceRepresentativeWindow::SourceRepresentativeWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kSourceRepresentativeWindow, texts::kSourceRepresentativeCaption, std::move(context), parent) {
    auto *choices = new QWidget;
    auto *layout = new QHBoxLayout(choices);
    // The numbers in the object names do not follow the order on screen: the first button is
    // RadioButton3. A lookup by object name depends on them.
    m_all = radio(choices, "RadioButton3", texts::kAllSources);
    m_provincial = radio(choices, "RadioButton1", texts::kProvincialSources);
    m_notified = radio(choices, "RadioButton2", texts::kNotifiedSources);
    m_other = radio(choices, "RadioButton4", texts::kOtherSources);
    for (QRadioButton *button : {m_all, m_provincial, m_notified, m_other}) layout->addWidget(button);
    // One button starts checked, so the exclusive set has a choice before the user touches it.
    m_all->setChecked(true);
    buildWalkAllPanel(choices, MissingBound::Refuse);
}

// The dates are unticked on each show event, before the base class handles it.
void SourceRepresentativeWindow::showEvent(QShowEvent *event) {
    untickDates();
    ui::ReportWindow::showEvent(event);
}

SourceRepresentativeRules::Group SourceRepresentativeWindow::group() const {
    if (m_provincial->isChecked()) return SourceRepresentativeRules::Group::Provincial;
    if (m_notified->isChecked()) return SourceRepresentativeRules::Group::Notified;
    if (m_other->isChecked()) return SourceRepresentativeRules::Group::Other;
    // Also the fallback if no button is checked.
    return SourceRepresentativeRules::Group::All;
}

std::optional<ui::ReportPrint> SourceRepresentativeWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const ui::ReportDates typed = dates();
    QString error;
    const auto sources = SourceRepresentativeRules::run(db, typed, progress, &error, group());
    if (!sources) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // The dates go to the template as the parameters t (from) and t2 (to), in their printed form.
    const QVariantMap parameters = {{QStringLiteral("t"), ui::printedDate(typed.from)},
                                    {QStringLiteral("t2"), ui::printedDate(typed.to)}};
    return makePrint(absorptionTemplate(QStringLiteral("source_representative")),
                     SourceRepresentativeRules::printRows(*sources, group()), parameters);
}

} // namespace vartash::reports

#include "moc_source_representative_window.cpp"
