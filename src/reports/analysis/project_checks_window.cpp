/*
 * Two dialogs that drive the database rules and show what comes back. The first runs its check
 * from the accept button, feeds the gauge from the rule's progress callback and puts the returned
 * strings in a list. The second offers a radio button per check mode; its `compute` reads the
 * chosen mode, runs the rules for the typed dates and turns the rows into a print. In both, an
 * empty result from the rules means failure, and the text left in `error` is shown instead of any
 * output.
 */
#include "reports/analysis/project_checks_window.h"
#include "db/transaction.h"

#include "reports/analysis/analysis_templates.h"
#include "reports/analysis/analysis_texts.h"
#include "reports/analysis/negative_chapters_window.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::reports::analysis {

WithoutAgreementWindow::WithoutAgreementWindow(ui::WindowContext context, QWidget *parent)
    : CommandWindow(ui::WindowId::WithoutAgreement, parent), m_context(std::move(context)),
      m_list(new QListWidget(this)), m_gauge(new QProgressBar(this)) {
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(texts::kWithoutAgreementCaption, this);
    title->setObjectName(QStringLiteral("Label1"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto *buttons = new QHBoxLayout;
    auto *accept = new QPushButton(texts::kAccept, this);
    accept->setObjectName(QStringLiteral("BitBtn1"));
    accept->setDefault(true);
    auto *cancel = new QPushButton(texts::kCancel, this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    // The range 0 to 1 with value 0 draws an empty bar; a range of 0 to 0 would make Qt show its
    // moving busy indicator.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    layout->addWidget(m_gauge);
    m_list->setObjectName(QStringLiteral("ListBox1"));
    m_list->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(m_list, 1);
    connect(accept, &QPushButton::clicked, this, &WithoutAgreementWindow::check);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 420);
}

// Showing the window again empties the gauge but leaves the list, so the projects of the last
// check stay until the next one clears them.
void WithoutAgreementWindow::showEvent(QShowEvent *event) {
    m_gauge->setValue(0);
    QDialog::showEvent(event);
}

void WithoutAgreementWindow::check() {
    // Cleared before the run, so a failed check leaves an empty list and not the projects of an
    // earlier one.
    m_list->clear();
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    QString error;
    const auto projects = ProjectsWithoutAgreementRules::run(
        m_context.perYear(),
        [this](qint64 done, qint64 total) {
            // A total of 0 is raised to 1 to keep the bar out of its busy state. The range is set
            // before the value because QProgressBar ignores a value outside its current range.
            m_gauge->setRange(0, int(std::max<qint64>(total, 1)));
            m_gauge->setValue(int(done));
        },
        &error);
    if (!projects) {
        ui::showWarning(this, db::reportFailureText(error));
        return;
    }
    m_list->addItems(*projects);
}

ProjectChecksWindow::ProjectChecksWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kProjectChecksWindow, texts::kChecksCaption, std::move(context), parent) {
    auto *choices = new QWidget;
    auto *layout = new QVBoxLayout(choices);
    layout->setContentsMargins(0, 0, 0, 0);
    // The order must follow `CheckMode`, since `mode()` casts the button's index to the enum: the
    // third button has index 2, which is `NegativeAllocation`.
    const QStringList captions = {texts::kModeMultiSource, texts::kModeNegativeCredit, texts::kModeNegativeAllocation,
                                  texts::kModeNegativeChapter};
    for (int i = 0; i < captions.size(); ++i) {
        auto *radio = new QRadioButton(captions.at(i), choices);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        layout->addWidget(radio);
        m_modes << radio;
    }
    // The buttons share one parent, so Qt keeps them exclusive; checking the first gives `mode()`
    // a choice from the start.
    m_modes.first()->setChecked(true);
    buildWalkAllPanel(choices, MissingBound::RefuseOne);
}

CheckMode ProjectChecksWindow::mode() const {
    for (int i = 0; i < m_modes.size(); ++i)
        if (m_modes.at(i)->isChecked()) return CheckMode(i);
    return CheckMode::MultiSource;
}

std::optional<ui::ReportPrint> ProjectChecksWindow::compute(const ui::ReportProgress &progress) {
    // Read once and used throughout, so that the rows, the title and the template belong to the
    // same mode.
    const CheckMode chosen = mode();
    if (chosen == CheckMode::NegativeChapter) {
        // The negative chapter balances print on their own before the credit rows are recomputed.
        if (!context().registry || !context().registry->runCommand(kNegativeChaptersWindow, kNegativeChaptersRun)) {
            NegativeChaptersWindow window(context(), this);
            window.runCommand(kNegativeChaptersRun);
        }
    }
    const ui::ReportDates typed = dates();
    QString error;
    const auto rows = ProjectChecksRules::run(context().perYear(), chosen, typed, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    // This mode still recomputes the credit rows above but prints none of them. The return must
    // stay ahead of `titles`, which has three entries while this mode's index is 3.
    if (chosen == CheckMode::NegativeChapter) return std::nullopt;
    static const QString titles[] = {texts::kTitleMultiSource, texts::kTitleNegativeCredit,
                                     texts::kTitleNegativeAllocation};
    const QVariantMap parameters = {{QStringLiteral("t"), ui::printedDate(typed.from)},
                                    {QStringLiteral("t2"), ui::printedDate(typed.to)},
                                    {QStringLiteral("t3"), titles[int(chosen)]}};
    return makePrint(analysisTemplate(chosen == CheckMode::MultiSource ? QStringLiteral("multi_source_projects")
                                      : chosen == CheckMode::NegativeCredit
                                          ? QStringLiteral("negative_credit_projects")
                                          : QStringLiteral("negative_allocation_projects")),
                     *rows, parameters);
}

} // namespace vartash::reports::analysis

#include "moc_project_checks_window.cpp"
