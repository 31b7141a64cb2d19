/*
 * Runs and prints the projects of one plan within one chapter. The constructor lays out the
 * chapter box, the source inputs and the plan key panel, and each showing of the window clears the
 * plan alone. A run goes through compute, which checks the plan, then reads the source code, then
 * hands both with the chapter to ChapterProjectsRules::run. The chapter's slot then decides which
 * rows' figures and which template the print gets. A step that fails ends the run with nullopt, so
 * nothing later in the chain is reached.
 */
#include "reports/projects/chapter_projects_window.h"

#include "common/amount.h"
#include "common/chapters.h"
#include "reports/absorption/absorption_texts.h"
#include "reports/projects/plan_lookup.h"
#include "reports/projects/project_templates.h"
#include "reports/projects/project_texts.h"
#include "ui/message_box.h"
#include "ui/window_catalogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::reports {

ChapterProjectsWindow::ChapterProjectsWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kChapterProjectsWindow, texts::kChapterProjectsCaption, std::move(context), parent) {
    // Unlike the other report windows this one may go behind others.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    auto *options = new QWidget;
    auto *layout = new QVBoxLayout(options);
    auto *chapterRow = new QHBoxLayout;
    auto *chapterLabel = new QLabel(texts::kChapterLabel, options);
    m_chapter = new QComboBox(options);
    m_chapter->setObjectName(QStringLiteral("ComboBox1"));
    m_chapter->setEditable(true);
    // The box is editable, so the list is only a help: a typed chapter may match no entry, and
    // compute has to cope with that through slot 0.
    for (const Chapter &chapter : chapters()) m_chapter->addItem(chapter.code);
    // Taking first() needs a chapter list with at least one entry.
    m_chapter->setCurrentText(chapters().first().code);
    chapterRow->addWidget(chapterLabel);
    chapterRow->addWidget(m_chapter, 1);
    layout->addLayout(chapterRow);
    // The source is a fixed part of this report, so there is no mode to switch here: compute reads
    // the code on every run.
    m_source = addSourceInputs(options, layout, false, texts::kSourceLabel);
    connect(m_source.pick, &QPushButton::clicked, this,
            [this] { openPickList(this, this->context(), QStringLiteral("TForm10.Button17")); });

    KeyPanel panel;
    panel.prompt = texts::kDetailsPrompt;
    panel.label = texts::kPlanLabel;
    panel.pickList = ui::windowName(ui::WindowId::PlanList);
    panel.pickMode = QStringLiteral("TForm9.Button11");
    buildKeyPanel(panel, options);
}

void ChapterProjectsWindow::showEvent(QShowEvent *event) {
    // The chapter and the source stay from the last run; the plan does not.
    keyBox()->clear();
    titleBox()->clear();
    ui::ReportWindow::showEvent(event);
}

std::optional<ui::ReportPrint> ChapterProjectsWindow::compute(const ui::ReportProgress &progress) {
    const QSqlDatabase db = context().perYear();
    const QString plan = keyBox()->text();
    // The chapter is held as text: typed in any script's digits, it is looked for in Latin digits.
    const QString chapter = typedCodeText(m_chapter->currentText());
    const auto planTitle = lookUpPlan(this, db, plan);
    // lookUpPlan has already told the user why, so the run ends without a second message.
    if (!planTitle) return std::nullopt;
    titleBox()->setText(*planTitle);
    // The source chooses the rows by its stored code.
    const std::optional<QString> source = m_source.readCode(this);
    if (!source) return std::nullopt;
    QString error;
    const auto rows = ChapterProjectsRules::run(db, plan, *source, chapter, progress, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    const int slot = ChapterProjectsRules::slotOf(chapter);
    if (slot == 0) return std::nullopt; // no chapter of that code: the figures are written, no template prints them
    const QVector<ProjectRowFigures> printed = ChapterProjectsRules::printRows(*rows);
    // Without a source title the whole line is left empty, so the prefix never stands alone on the
    // print.
    const QString sourceTitle = m_source.title->text();
    auto print = makePrint(
        projectTemplate(QStringLiteral("projects_in_chapter")), projectRowsDataset(printed, slot),
        {{QStringLiteral("t"), chapter},
         {QStringLiteral("source_line"), sourceTitle.isEmpty() ? QString() : texts::kSourceLinePrefix + sourceTitle},
         {QStringLiteral("plan"), printed.isEmpty() ? QString() : printed.first().barname},
         {QStringLiteral("plan_title"), printed.isEmpty() ? QString() : printed.first().onvanBarname}});
    // The template given to makePrint is the one common to the chapters; the slot's own template
    // replaces it here, and only when a print was made.
    if (print) print->reportTemplate = chapterTemplate(slot);
    return print;
}

} // namespace vartash::reports

#include "moc_chapter_projects_window.cpp"
