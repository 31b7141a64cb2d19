/*
 * Collects a project, two sources and a date range and passes them to moveProjectSource as one
 * SourceMove. A code is typed, or picked through a list that is given this window as its target.
 * The move button checks that the boxes are filled, then the dates, then runs the move with
 * progress and ends in a warning or a confirmation. The codes are cleared after a successful move
 * and at a new showing, while the dates are kept.
 */
#include "credits/moves/source_move_window.h"

#include "credits/credit_texts.h"
#include "credits/moves/relabel_rules.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/code_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vartash::credits {

using namespace Qt::StringLiterals;

SourceMoveWindow::SourceMoveWindow(ui::WindowContext context, QWidget *parent)
    : CommandWindow(ui::WindowId::SourceMove, parent), m_context(std::move(context)) {
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(texts::kSourceMoveHeading, this);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto *grid = new QGridLayout;
    const auto edit = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        return box;
    };
    m_project = edit(u"Edit1"_s);
    ui::readCodeDigits(m_project);
    m_from = edit(u"Edit2"_s);
    ui::readCodeDigits(m_from);
    m_to = edit(u"Edit3"_s);
    ui::readCodeDigits(m_to);
    const struct {
        QString label;
        QLineEdit *box;
        const char *pickName;
        const char *mode;
    } coded[] = {{texts::kMoveProjectLabel, m_project, "BitBtn12", "TForm13.Button13"},
                 {texts::kMoveFromLabel, m_from, "BitBtn1", "TForm10.Button28"},
                 {texts::kMoveToLabel, m_to, "BitBtn2", "TForm10.Button29"}};
    int row = 0;
    for (const auto &field : coded) {
        auto *pickButton = new QPushButton(u"F1"_s, this);
        pickButton->setObjectName(QString::fromLatin1(field.pickName));
        // A dialog presses an auto-default button on Enter; without this, Enter in a box could
        // open a pick list.
        pickButton->setAutoDefault(false);
        // The mode is copied into the handler because field refers to a local table that is gone
        // by the time the button is clicked.
        const QString mode = QString::fromLatin1(field.mode);
        connect(pickButton, &QPushButton::clicked, this, [this, mode] { pick(mode); });
        grid->addWidget(new QLabel(field.label, this), row, 0);
        grid->addWidget(field.box, row, 1);
        grid->addWidget(pickButton, row, 2);
        ++row;
    }
    m_first = new ui::PersianDateEdit(this);
    m_first->setObjectName(u"Edit4"_s);
    m_last = new ui::PersianDateEdit(this);
    m_last->setObjectName(u"Edit5"_s);
    // With m_last as the context object the connection ends when that box is destroyed.
    connect(m_first, &ui::PersianDateEdit::dateConfirmed, m_last, [this] { m_last->setFocus(); });
    // The loop leaves row at 3, so the dates take rows 3 and 4, below the three codes.
    grid->addWidget(new QLabel(texts::kMoveFirstDateLabel, this), row, 0);
    grid->addWidget(m_first, row++, 1);
    grid->addWidget(new QLabel(texts::kMoveLastDateLabel, this), row, 0);
    grid->addWidget(m_last, row++, 1);
    layout->addLayout(grid);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"suiProgressBar1"_s);
    m_progress->setRange(0, 100);
    layout->addWidget(m_progress);

    layout->addLayout(buttonBar(this, {{u"BitBtn3"_s, texts::kMoveButton, [this] { moveProject(); }},
                                       {u"BitBtn4"_s, texts::kCancelPlain, [this] { reject(); }}}));
}

void SourceMoveWindow::showEvent(QShowEvent *event) {
    // A show event sent by the window system, as after minimising, leaves the typed codes alone.
    if (!event->spontaneous()) {
        m_progress->setValue(0);
        // The dates stay, so several projects can be moved over the same range one after another.
        for (QLineEdit *box : {m_project, m_from, m_to}) box->clear();
    }
    CommandWindow::showEvent(event);
}

void SourceMoveWindow::pick(const QString &mode) {
    if (!m_context.registry) return;
    // The target lives on the stack, so it is valid only until askPickList returns.
    ui::WidgetPickTarget target(this);
    ui::askPickList(*m_context.registry, {.mode = mode, .target = &target});
}

// An empty first date passes this test, since it means no lower bound. The codes are tested as raw
// text; reading them as codes and looking them up is left to moveProjectSource.
void SourceMoveWindow::moveProject() {
    if (m_project->text().isEmpty() || m_from->text().isEmpty() || m_to->text().isEmpty() || m_last->isEmptyDate()) {
        ui::showWarning(this, texts::kCompleteInput);
        return;
    }
    if (!m_first->check(true) || !m_last->check(false)) return;
    // The values follow the field order of SourceMove. They are all strings, so swapping the two
    // sources would still compile and would move the rows the wrong way.
    const SourceMove move{m_project->text(), m_from->text(), m_to->text(), m_first->date(), m_last->date()};
    // Events are processed so that the bar repaints, without user input, so that no second move
    // can start inside this one.
    const BulkOutcome done = moveProjectSource(m_context.perYear(), m_context.contracts(), move, [this](int percent) {
        m_progress->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    m_progress->setValue(0);
    // On this path the codes stay in their boxes, ready to be corrected and run again.
    if (!done.ok()) {
        ui::showWarning(this, done.message);
        return;
    }
    ui::showInformation(this, texts::kMoveDone);
    for (QLineEdit *box : {m_project, m_from, m_to}) box->clear();
}

} // namespace vartash::credits

#include "moc_source_move_window.cpp"
