/*
 * Builds the criteria panel and turns its contents into a petty-cash printout. acceptChoices()
 * checks the dates; compute() then gathers the boxes into criteria, lets PettyCashRules::run()
 * read and sum the lines, stores the scratch columns, and hands the same run to the template of
 * the chosen pair. The edits are found by their position within a criterion, so the order of names
 * given to addCriterionBox() decides what compute() reads.
 */
#include "expenses/petty_cash/petty_cash_window.h"

#include "expenses/petty_cash_templates.h"
#include "expenses/petty_cash/petty_cash_texts.h"
#include "reports/typed_key.h"
#include "ui/date_range.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>

namespace vartash::expenses {

PettyCashWindow::PettyCashWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kPettyCashWindowName, texts::kPettyCashCaption, std::move(context), parent) {
    const CriteriaPanel panel = makeCriteriaPanel(texts::kPettyCashPrompt);
    QWidget *inputs = panel.widget;
    QGridLayout *grid = panel.grid;
    // Makes the click handler of a pick button. The handler keeps the mode as a bare pointer, so a
    // mode has to be a string literal or otherwise outlive the window. The registry is looked up
    // at the click, not while the window is being built.
    const auto picker = [this](const char *mode) {
        return [this, mode] { pickIntoWindow(this->context().registry, this, QString::fromLatin1(mode)); };
    };
    // The default style clears a criterion's edits when it is unticked. That is why compute() can
    // read source, plan and project without asking ticked(): an unticked one is empty and narrows
    // nothing.
    const CriterionStyle emptied;
    // Edit8 is index 0, read as the source code, and Edit9 is index 1, read as its title. The
    // title is used for the scope text and not for choosing lines.
    m_source = addCriterionBox(inputs, grid, "CheckBox1", texts::kPettyCashSourceBox, {"Edit8", "Edit9"}, emptied,
                               picker("TForm10.Button12"));
    m_plan = addCriterionBox(inputs, grid, "CheckBox2", texts::kPettyCashPlanBox, {"Edit14"}, emptied,
                             picker("TForm9.Button13"));
    m_project = addCriterionBox(inputs, grid, "CheckBox3", texts::kPettyCashProjectBox, {"Edit16"}, emptied,
                                picker("TForm13.Button12"));
    // Unticking the dates keeps what was typed, and what is typed still narrows the list.
    m_dates = addCriterionBox(inputs, grid, "CheckBox4", texts::kPettyCashFromBox, {"Edit3", "Edit5"},
                              CriterionStyle{.emptyWhenUnticked = false});
    // kPettyCashTo stands between the two dates.
    const int datesRow = grid->rowCount() - 1;
    auto *toLabel = new QLabel(texts::kPettyCashTo, inputs);
    toLabel->setObjectName(QStringLiteral("Label5"));
    // addCriterionBox() placed the two dates in columns 1 and 2. The second is taken out and put
    // back in column 3, which frees column 2 for the label.
    grid->removeWidget(m_dates.edits.at(1));
    grid->addWidget(toLabel, datesRow, 2);
    grid->addWidget(m_dates.edits.at(1), datesRow, 3);
    for (QLineEdit *edit : m_dates.edits) edit->setLayoutDirection(Qt::LeftToRight);
    ui::moveFocusOnEnter(m_dates.edits.at(0), m_dates.edits.at(1));

    auto *pairRow = new QHBoxLayout;
    auto *pairLabel = new QLabel(texts::kPettyCashPairLabel, inputs);
    pairLabel->setObjectName(QStringLiteral("Label3"));
    m_pair = new QComboBox(inputs);
    m_pair->setObjectName(QStringLiteral("ComboBox1"));
    // Since the box is editable, its text need not be one of the items, so compute() works from
    // the text and not from the current index.
    m_pair->setEditable(true);
    m_pair->addItems({texts::kPairPettyCash, texts::kPairPrepayment, texts::kPairOnAccount});
    m_pair->setCurrentIndex(0);
    pairRow->addWidget(pairLabel);
    pairRow->addWidget(m_pair, 1);
    panel.layout->addLayout(pairRow);
    buildInputPanel(inputs, texts::kPettyCashAccept, texts::kPettyCashCancel);
}

void PettyCashWindow::showEvent(QShowEvent *event) {
    // The dates are cleared each time the window is shown. They also count while unticked, so a
    // date left from an earlier showing would narrow the next list unnoticed.
    for (QLineEdit *edit : m_dates.edits) edit->clear();
    ui::ReportWindow::showEvent(event);
}

bool PettyCashWindow::acceptChoices() {
    // The typed dates narrow the list whether or not their box is ticked, read by the date rule like every date box.
    if (!ui::readTypedDateBoxes(this, m_dates.edits)) return false;
    // The order of the bounds is checked once both dates have been read. The helper returns true
    // when it refuses, hence the negation.
    return !ui::refuseReversedRange(this, m_dates.edits.at(0), m_dates.edits.at(1));
}

std::optional<ui::ReportPrint> PettyCashWindow::compute(const ui::ReportProgress &progress) {
    // A pair text that is none of the three prints nothing, and so computes and writes nothing either.
    const std::optional<PettyCashPair> pair = pettyCashPairFromText(m_pair->currentText());
    if (!pair) return std::nullopt;
    // The source chooses the lines by its stored code ("01" and "۱" are source 1); a text that is no code finds none.
    const PettyCashCriteria criteria{.source = reports::typedCodeKey(m_source.text(0)).value_or(m_source.text(0)),
                                     .sourceTitle = m_source.text(1),
                                     .plan = m_plan.text(),
                                     .project = m_project.text(),
                                     .from = m_dates.text(0),
                                     .to = m_dates.text(1),
                                     .pair = *pair};
    const QSqlDatabase db = context().perYear();
    QString error;
    const std::optional<PettyCashRun> run = PettyCashRules::run(db, criteria, progress, &error);
    if (!run) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // Written after the whole run has succeeded, so a refused sum or a failed read leaves the
    // table as it was. If the write fails nothing is printed.
    const absorption::WriteBackResult written =
        absorption::writeBack(db, QStringLiteral("zir_form_sabt_hazina"), run->writes);
    if (!written.ok()) {
        showDatabaseError(written.error);
        return std::nullopt;
    }
    // The pair is not among the parameters; it reaches the printout through the template that
    // templateName() selects. t3 holds just the source, plan and project, and is empty when none
    // was given.
    const QVariantMap parameters = {
        {QStringLiteral("t"), ui::printedDate(criteria.from)},
        {QStringLiteral("t2"), ui::printedDate(criteria.to)},
        {QStringLiteral("t3"), PettyCashRules::scopeText(criteria.sourceTitle, criteria.plan, criteria.project)},
        {QStringLiteral("given"), run->given},
        {QStringLiteral("settled"), run->settled},
        {QStringLiteral("remaining"), run->remaining}};
    return makePrint(balanceReportTemplate(PettyCashRules::templateName(*pair)), run->rows, parameters);
}

} // namespace vartash::expenses

#include "moc_petty_cash_window.cpp"
