/*
 * Collects up to four criteria in a window and turns them into a print of the chapters. Each
 * criterion is a row built by addCriterion(): its boxes open when its tick goes on and are emptied
 * when it goes off, so an unticked row reaches criteria() as an empty code. compute() takes one
 * copy of the criteria, has the rules compute and write the chapter figures, shows their notice
 * and hands the print rows to the template. Showing the window clears criteria, so code that fills
 * the boxes has to do it after show().
 */
#include "reports/counties_years/chapter_representative_window.h"

#include "reports/absorption/absorption_texts.h"
#include "reports/counties_years/counties_years_templates.h"
#include "reports/county_texts.h"
#include "reports/typed_key.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/report_window_texts.h"
#include "ui/code_box.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vartash::reports {

using namespace county_texts;

ChapterRepresentativeWindow::ChapterRepresentativeWindow(ui::WindowContext context, QWidget *parent)
    : ui::ReportWindow(kChapterRepresentativeWindow, kChapterRepCaption, std::move(context), parent) {
    auto *panel = new QWidget;
    m_source = addCriterion(panel, 0, "CheckBox4", kChapterRepSource, "Edit11", "cod_manb", "BitBtn5", "Edit15",
                            QStringLiteral("TForm10.Button10"));
    m_plan = addCriterion(panel, 1, "CheckBox2", kChapterRepPlan, "Edit10", "barname", "BitBtn2", "Edit16",
                          QStringLiteral("TForm9.Button10"));
    m_project = addCriterion(panel, 2, "CheckBox3", kChapterRepProject, "Edit12", "proje", "BitBtn6", "Edit17",
                             QStringLiteral("TForm13.Button5"));
    // The county has no title box: m_county.title stays null, and code that handles every
    // criterion alike must test for it.
    m_county = addCriterion(panel, 3, "CheckBox5", kCountyLabel, "Edit18", "shahrstan", "BitBtn7", nullptr,
                            QStringLiteral("TForm11.Button6"));
    buildWalkAllPanel(panel, MissingBound::CountAllLines);
    // The run has no date window: the date controls stay out of sight.
    setDateControlsVisible(false);
    promptLabel()->setText(kChapterRepPrompt);
    connect(newButton(), &QPushButton::clicked, this, [this] {
        // A run in progress keeps its criteria: the button acts in the idle state alone.
        if (state() != State::Idle) return;
        clearCriteria();
        // clearCriteria() leaves the source tick as it was, so the code box may be disabled here,
        // and a disabled box cannot take the focus.
        if (m_source.code->isEnabled()) m_source.code->setFocus();
    });
}

// The first call gives the panel its grid and the later ones find it there. The panel is the
// parent of the widgets and so owns them; the returned struct holds plain pointers.
ChapterRepresentativeWindow::Criterion
ChapterRepresentativeWindow::addCriterion(QWidget *panel, int row, const char *box, const QString &label,
                                          const char *code, const char *column, const char *pickName, const char *title,
                                          const QString &mode) {
    auto *grid = qobject_cast<QGridLayout *>(panel->layout());
    if (!grid) grid = new QGridLayout(panel);
    Criterion c;
    c.box = new QCheckBox(label, panel);
    c.box->setObjectName(QString::fromLatin1(box));
    c.code = new QLineEdit(panel);
    ui::readAsColumn(c.code, QStringLiteral("atbar_ablagi"), QString::fromLatin1(column));
    c.code->setObjectName(QString::fromLatin1(code));
    c.code->setMaxLength(50);
    auto *button = new QPushButton(ui::texts::kReportPick, panel);
    button->setObjectName(QString::fromLatin1(pickName));
    c.pick = button;
    grid->addWidget(c.box, row, 0);
    grid->addWidget(c.code, row, 1);
    grid->addWidget(button, row, 2);
    if (title) {
        c.title = new QLineEdit(panel);
        c.title->setObjectName(QString::fromLatin1(title));
        grid->addWidget(c.title, row, 3);
    }
    // Copies the struct, that is its pointers, because the local one is gone by the time the box
    // is toggled. It must therefore come after every member is set, the title included.
    auto apply = [c](bool on) {
        for (QWidget *w : {static_cast<QWidget *>(c.code), c.pick, static_cast<QWidget *>(c.title)})
            if (w) w->setEnabled(on);
        if (on) {
            c.code->setFocus();
        } else {
            c.code->clear();
            if (c.title) c.title->clear();
        }
    };
    connect(c.box, &QCheckBox::toggled, this, apply);
    // A new check box starts unticked and signals changes only, so the disabled state is set by
    // hand once.
    apply(false);
    connect(button, &QPushButton::clicked, this, [this, mode] { this->pick(mode); });
    return c;
}

void ChapterRepresentativeWindow::pick(const QString &mode) {
    ui::PickRequest request{.mode = mode};
    // The project list shows the projects of the plan typed, when one is.
    if (mode == QStringLiteral("TForm13.Button5") && !m_plan.code->text().isEmpty())
        request.tableFilter = db::Condition::equals(QStringLiteral("tarh"), m_plan.code->text());
    pickWhileIdle(request);
}

// Unticking empties a row through its toggled signal, but a box that is already unticked sends
// none, hence the explicit clears. The source keeps its tick, and the county keeps both tick and
// code.
void ChapterRepresentativeWindow::clearCriteria() {
    m_plan.box->setChecked(false);
    m_project.box->setChecked(false);
    m_plan.code->clear();
    m_plan.title->clear();
    m_project.code->clear();
    m_project.title->clear();
    m_source.code->clear();
    m_source.title->clear();
}

void ChapterRepresentativeWindow::showEvent(QShowEvent *event) {
    clearCriteria();
    ui::ReportWindow::showEvent(event);
}

void ChapterRepresentativeWindow::reject() {
    // Cancelling while a run is on leaves the criteria alone; the base class still gets the call.
    if (state() == State::Idle) clearCriteria();
    ui::ReportWindow::reject();
}

void ChapterRepresentativeWindow::showForProject(const QString &code, const QString &title) {
    // Comes first because showEvent() clears the project row; filled earlier, the code and title
    // would be lost.
    show();
    m_project.box->setChecked(true);
    m_project.code->setText(code);
    m_project.title->setText(title);
    raise();
    activateWindow();
}

ChapterCriteria ChapterRepresentativeWindow::criteria() const {
    // The source code goes on in its key form when it reads as one, else as typed. The values are
    // matched by position, so they follow the field order of ChapterCriteria.
    return {typedCodeKey(m_source.code->text()).value_or(m_source.code->text()), m_source.title->text(),
            m_plan.code->text(), m_project.code->text(), m_county.code->text()};
}

bool ChapterRepresentativeWindow::acceptChoices() {
    // The source chooses the rows: a code that is no whole number names no source.
    if (!typedCodeKey(m_source.code->text())) {
        ui::showWarning(this, reports::texts::kUnknownSource);
        m_source.code->setFocus();
        return false;
    }
    return true;
}

std::optional<ui::ReportPrint> ChapterRepresentativeWindow::compute(const ui::ReportProgress &) {
    // One copy serves both the run and the subtitle, so the print names the criteria it was
    // computed with.
    const ChapterCriteria chosen = criteria();
    QString error, notice;
    const auto chapters = ChapterRepresentativeRules::run(context().perYear(), chosen, &error, &notice);
    if (!chapters) {
        showDatabaseError(error);
        return std::nullopt;
    }
    if (!notice.isEmpty()) ui::showInformation(this, notice);
    // The chapter figures are already written at this point: a refusal here stops the print, not
    // the update.
    const auto rows = ChapterRepresentativeRules::printRows(*chapters, &error);
    if (!rows) {
        showDatabaseError(error);
        return std::nullopt;
    }
    return makePrint(countiesYearsTemplate(QStringLiteral("chapter_representative")), *rows,
                     {{QStringLiteral("t"), ChapterRepresentativeRules::subtitle(chosen)}});
}

} // namespace vartash::reports

#include "moc_chapter_representative_window.cpp"
