/*
 * Edits the project credit rows: a record cursor holds the rows, the bound fields show the current
 * one, and figures that are not part of it are worked out beside it. A new row or a find starts in
 * unbound entry fields; once the key is complete, the cursor is moved or a row appended. Steps
 * between rows end in afterMove(), which returns to the key fields and view mode and refreshes the
 * figures. Before that, pending changes are either dropped by cancelPending() or saved where
 * possible by settlePending(). Leaving the window rolls the project rows up into their plan rows.
 */
#include "credits/project_agreement/project_agreement_window.h"

#include "absorption/balance_sums.h"
#include "common/amount.h"
#include "credits/bulk_outcome.h"
#include "common/chapters.h"
#include "credits/project_agreement/agreement_lookups.h"
#include "credits/agreement_printout.h"
#include "credits/credit_rollup.h"
#include "credits/search/credit_searches.h"
#include "credits/credit_texts.h"
#include "db/record_cursor.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/search_window.h"
#include "ui/scroll_body.h"
#include "ui/code_box.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QHideEvent>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRowsReadAtOnce = 100;

// The row of a project, plan and source among every row, those not read yet included; -1 when there is none.
int rowOf(db::RecordCursor &rows, const QString &project, const QString &plan, const QString &source) {
    // The cursor holds only the rows fetched so far, so the rest are read in before the search;
    // otherwise a key further down would look absent and a duplicate row could be started. The
    // loop also ends when a fetch fails.
    while (rows.canFetchMore() && rows.fetchMore()) {}
    return rows.find({{u"proje"_s, project}, {u"barname"_s, plan}, {u"cod_manb"_s, source}});
}

// Amount fields of even slots are banded in light cyan; a focused field is blue with yellow letters. One sheet for
// the whole window, set once its fields exist, styles them all in one pass: a sheet of each field's own made the
// window take several times longer to build.
const QString kWindowStyle = u"QLineEdit[band=\"true\"] { background: rgb(217, 255, 255); } "
                             "QLineEdit:focus { background: blue; color: yellow; }"_s;
// Set on an entry field itself, this sheet and the next win over the window's focus rule, so a
// confirmed field stays white and green even when it gets the focus again.
const QString kEntryStyle = u"QLineEdit { background: blue; color: yellow; }"_s;
const QString kConfirmedStyle = u"QLineEdit { background: white; color: green; }"_s;

// The notes count in the credit total only when they read as a whole number, without separators: digits of any
// script, a sign before them.
qint64 notesAmount(const QString &text) {
    // The sign is taken off before the digits are read and put back at the end: "-250" is read as
    // 250 and counts as -250, while a text that does not read as a number counts as 0.
    QStringView digits = QStringView(text).trimmed();
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+')) digits = digits.mid(1);
    const std::optional<qint64> value = readTypedCode(digits);
    return !value ? 0 : negative ? -*value : *value;
}

// Kind 0 is credit, 1 allocation and 2 received, the order used for the amount fields and the
// totals too. Kind 1 with slot 4 gives "takhsis4". The slot here counts from 1, unlike the index
// into m_amounts.
QString slotColumn(int kind, int slot) {
    static const char *stems[] = {"atbar", "takhsis", "daryafti"};
    return QString::fromLatin1(stems[kind]) + QString::number(slot);
}

} // namespace

// The two variants differ in window name, paid column, pick list modes, search mode and width; the
// rest of the window is shared and asks m_variant where it matters.
AgreementVariant AgreementVariant::withoutPaidColumn() {
    return {kAgreementName,      false, u"TForm9.Button2"_s, u"TForm10.Button2"_s, u"TForm13.Button1"_s,
            kSearchForAgreement, 803};
}

AgreementVariant AgreementVariant::withPaidColumn() {
    return {kPaidAgreementName,      true, u"TForm9.Button22"_s, u"TForm10.Tform131"_s, u"TForm13.Tform131"_s,
            kSearchForPaidAgreement, 969};
}

// The base class gets a copy of the context and is built first, so moving the context into
// m_credits afterwards takes nothing away from it.
ProjectAgreementWindow::ProjectAgreementWindow(AgreementVariant variant, ui::WindowContext context)
    : RecordForm(context), m_variant(std::move(variant)), m_credits(std::move(context)) {
    setObjectName(m_variant.windowName);
    setWindowTitle(texts::kAgreementCaption);
    // Fixed dialog borders without title-bar buttons: it closes through its exit button or Esc.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The cursor is a child of the window and is deleted with it. showEvent() hands it the
    // database again if it is not open by then.
    m_rows = new db::RecordCursor(m_credits.perYear(), u"atbar_ablagi"_s, this);
    m_rows->setOrderBy({u"ID"_s});
    // A year holds thousands of credit rows: opening reads the first ones, and a step or a search reads on.
    m_rows->setBatchSize(kRowsReadAtOnce);
    setRecordCursor(m_rows);
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setCloseOnEscape(true);
    buildLayout();
}

// ---------------------------------------------------------------- layout

QLineEdit *ProjectAgreementWindow::keyField(const QString &name, const QString &column) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    bindField(edit, column);
    return edit;
}

QPushButton *ProjectAgreementWindow::button(const QString &name, const QString &caption,
                                            void (ProjectAgreementWindow::*slot)()) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    // In a dialog an auto-default button can be pressed by Enter, a key this window uses to step
    // from field to field.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
}

void ProjectAgreementWindow::addKey(const QKeySequence &key, void (ProjectAgreementWindow::*slot)()) {
    auto *action = new QAction(this);
    action->setShortcut(key);
    // The key works whichever field of the window has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, slot);
    addAction(action);
}

void ProjectAgreementWindow::buildLayout() {
    // The fields are taller than a small screen in the program's font: they scroll, the command bar stays in view.
    auto *frame = new QVBoxLayout(this);
    auto *layout = new QVBoxLayout(ui::scrollBody(this, frame));

    // Keys with their titles, and the entry fields that stand in for them while a key is typed.
    auto *keys = new QGridLayout;
    m_project = keyField(u"DBEdit6"_s, u"proje"_s);
    m_plan = keyField(u"DBEdit1"_s, u"barname"_s);
    m_source = keyField(u"DBEdit2"_s, u"cod_manb"_s);
    // The titles are columns of the row itself, so a lookup shows its result by writing to the
    // cursor. They are closed to typing because they have to follow the code beside them.
    m_projectTitle = keyField(u"DBEdit7"_s, u"onvan_proje"_s);
    m_planTitle = keyField(u"DBEdit3"_s, u"onvan_barname"_s);
    m_sourceTitle = keyField(u"DBEdit4"_s, u"onvan_manb"_s);
    for (QLineEdit *title : {m_projectTitle, m_planTitle, m_sourceTitle}) setFieldEditable(title, false);
    // The entry fields are not bound to the cursor, so typing a key here leaves the current row
    // untouched until completeNewRow() or completeFind() acts on it.
    m_entryProject = new QLineEdit(this);
    ui::readCodeDigits(m_entryProject);
    m_entryProject->setObjectName(u"Edit14"_s);
    m_entryPlan = new QLineEdit(this);
    ui::readCodeDigits(m_entryPlan);
    m_entryPlan->setObjectName(u"Edit19"_s);
    // New row and find have a source field each, in the same grid cell. Which of the two receives
    // Enter tells entryFieldEntered() whether to append a row or to look for one.
    m_entrySourceNew = new QLineEdit(this);
    m_entrySourceNew->setObjectName(u"Edit25"_s);
    m_entrySourceFind = new QLineEdit(this);
    m_entrySourceFind->setObjectName(u"Edit7"_s);
    const QList<QPair<QLineEdit *, QLineEdit *>> rows{
        {m_project, m_entryProject}, {m_plan, m_entryPlan}, {m_source, m_entrySourceNew}};
    const QList<QLineEdit *> titles{m_projectTitle, m_planTitle, m_sourceTitle};
    const QStringList pickNames{u"BitBtn16"_s, u"BitBtn12"_s, u"BitBtn13"_s};
    const QStringList pickModes{m_variant.projectPickMode, m_variant.planPickMode, m_variant.sourcePickMode};
    for (int i = 0; i < 3; ++i) {
        auto *tick = new QCheckBox(this);
        tick->setObjectName(u"CheckBox%1"_s.arg(i + 1));
        tick->hide();
        m_ticks << tick;
        auto *pick = new QPushButton(u"F1"_s, this);
        pick->setObjectName(pickNames.at(i));
        pick->setAutoDefault(false);
        // The handler runs long after this loop, so it captures its own copy of the mode.
        const QString mode = pickModes.at(i);
        connect(pick, &QPushButton::clicked, this, [this, mode] { askPickList(mode); });
        m_pickButtons << pick;
        keys->addWidget(tick, i, 0);
        // The bound field and its entry field share one cell; setEntry() shows one and hides the
        // other.
        keys->addWidget(rows.at(i).first, i, 1);
        keys->addWidget(rows.at(i).second, i, 1);
        keys->addWidget(pick, i, 2);
        keys->addWidget(titles.at(i), i, 3);
        rows.at(i).second->hide();
        // The filter lets eventFilter() see Enter and the arrow keys before the field does.
        rows.at(i).second->installEventFilter(this);
        rows.at(i).first->installEventFilter(this);
    }
    keys->addWidget(m_entrySourceFind, 2, 1);
    m_entrySourceFind->hide();
    m_entrySourceFind->installEventFilter(this);
    layout->addLayout(keys);

    // Ten chapter rows: code, title, credit, allocation, received (and paid).
    auto *grid = new QGridLayout;
    const QStringList heads{texts::kHeadChapterCode, texts::kHeadTitle, texts::kHeadCredit, texts::kHeadAllocation,
                            texts::kHeadReceived};
    for (int c = 0; c < heads.size(); ++c) grid->addWidget(new QLabel(heads.at(c), this), 0, c);
    if (m_variant.paidColumn) {
        m_paidHead = new QLabel(texts::kPaidHead, this);
        m_paidHead->setObjectName(u"Label24"_s);
        m_paidHead->setCursor(Qt::PointingHandCursor);
        m_paidHead->installEventFilter(this);
        grid->addWidget(m_paidHead, 0, 5);
    }
    QList<QWidget *> chain;
    for (const Chapter &chapter : chapters()) {
        // Slots count from 1, which leaves grid row 0 to the headings. The lists filled below are
        // read by position, slot 1 at index 0, so chapters() has to come in slot order.
        const int row = chapter.slot;
        grid->addWidget(new QLabel(chapter.code, this), row, 0);
        grid->addWidget(new QLabel(chapter.creditTitle, this), row, 1);
        QList<ui::AmountEdit *> amounts;
        for (int kind = 0; kind < 3; ++kind) {
            auto *amount = new ui::AmountEdit(this);
            const QString column = slotColumn(kind, chapter.slot);
            amount->setObjectName(column);
            amount->setFieldTitle(texts::slotAmountTitle(kind, chapter.code));
            if (chapter.slot % 2 == 0) amount->setProperty("band", true);
            bindField(amount, column);
            amount->installEventFilter(this);
            grid->addWidget(amount, row, 2 + kind);
            amounts << amount;
            // Enter thus goes across a chapter's credit, allocation and received fields before the
            // next chapter, and reaches the notes last.
            chain << amount;
        }
        m_amounts << amounts;
        if (m_variant.paidColumn) {
            auto *paid = new QLineEdit(this);
            // Slot 1 becomes "Edit26" and slot 10 "Edit35", just below the "Edit36" and "Edit37"
            // of the two paid totals.
            paid->setObjectName(u"Edit%1"_s.arg(25 + chapter.slot));
            paid->setLayoutDirection(Qt::LeftToRight);
            paid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Worked out from the expense lines for display: nothing typed here could be kept.
            paid->setReadOnly(true);
            grid->addWidget(paid, row, 5);
            m_paidCells << paid;
        }
    }
    layout->addLayout(grid);

    // The notes and the totals are rows of the chapters' grid, so that each total stands under its column however
    // wide the figures make it.
    const int notesRow = grid->rowCount();
    const int columns = m_variant.paidColumn ? 6 : 5;
    grid->addWidget(new QLabel(texts::kNotesLabel, this), notesRow, 0);
    m_notes = new QLineEdit(this);
    m_notes->setObjectName(u"DBEdit5"_s);
    bindField(m_notes, u"tozihat"_s);
    m_notes->installEventFilter(this);
    grid->addWidget(m_notes, notesRow, 1, 1, columns - 1);
    chain << m_notes;
    setEnterChain(chain, false);

    // Running totals of the row, and the distributed totals of its plan and source, under the amount columns.
    const int totalsRow = notesRow + 1;
    grid->addWidget(new QLabel(texts::kProjectTotals, this), totalsRow, 0, 1, 2);
    grid->addWidget(new QLabel(texts::kPlanDistributedTotals, this), totalsRow + 1, 0, 1, 2);
    const QStringList running{u"Edit3"_s, u"Edit4"_s, u"Edit5"_s};
    const QStringList distributed{u"Edit12"_s, u"Edit10"_s, u"Edit8"_s};
    const QStringList totalColumns{u"jam_atabr"_s, u"jam_tajhsis"_s, u"jam_daryafti"_s};
    for (int kind = 0; kind < 3; ++kind) {
        auto *runningEdit = new QLineEdit(this);
        runningEdit->setObjectName(running.at(kind));
        runningEdit->setReadOnly(true);
        grid->addWidget(runningEdit, totalsRow, 2 + kind);
        auto *planEdit = new QLineEdit(this);
        planEdit->setObjectName(distributed.at(kind));
        planEdit->setReadOnly(true);
        planEdit->setLayoutDirection(Qt::LeftToRight);
        planEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(planEdit, totalsRow + 1, 2 + kind);
        m_planTotals << planEdit;
        RunningTotal total{
            .sources = {},
            .display = runningEdit,
            .column = totalColumns.at(kind),
            .title =
                QStringList{texts::kColCreditTotal, texts::kColAllocationTotal, texts::kColReceivedTotal}.at(kind)};
        // Here the slot is an index from 0, so the ten sources are the same kind of amount in
        // chapter order.
        for (int slot = 0; slot < 10; ++slot) total.sources << m_amounts.at(slot).at(kind);
        if (kind == 0) {
            // The notes become the eleventh source of the credit total. The combine function takes
            // the chapters from values 0 to 9 and reads the notes from their text instead, so that
            // notesAmount() decides what counts: chapters adding up to 2000 with "500" in the
            // notes give 2500.
            total.sources << m_notes;
            QLineEdit *notes = m_notes;
            total.combine = [notes](const QList<qint64> &values) {
                AmountSum sum(notesAmount(notes->text()));
                for (int i = 0; i < 10; ++i) sum.add(values.at(i));
                return sum.wide(); // the form shows it exactly and refuses a save it does not fit
            };
        }
        addRunningTotal(total);
    }
    // In the variant without a paid column these pointers stay null and the job's signals are not
    // connected; later methods test m_planPaid or m_planPaidGauge to tell the variants apart.
    if (m_variant.paidColumn) {
        m_paidTotal = new QLineEdit(this);
        m_paidTotal->setObjectName(u"Edit36"_s);
        m_paidTotal->setReadOnly(true);
        grid->addWidget(m_paidTotal, totalsRow, 5);
        m_planPaid = new QLineEdit(this);
        m_planPaid->setObjectName(u"Edit37"_s);
        m_planPaid->setReadOnly(true);
        grid->addWidget(m_planPaid, totalsRow + 1, 5);
        // While the plan-and-source sum is read in the background: a gauge that only says it is running (one read
        // gives no count of lines done) and its cancel.
        auto *running = new QHBoxLayout;
        m_planPaidGauge = new QProgressBar(this);
        m_planPaidGauge->setObjectName(u"PlanPaidGauge"_s);
        // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
        m_planPaidGauge->setRange(0, 0);
        m_planPaidGauge->setTextVisible(false);
        m_planPaidGauge->setMaximumHeight(12);
        running->addWidget(m_planPaidGauge);
        m_planPaidCancel = new QPushButton(texts::kCancelPlain, this);
        m_planPaidCancel->setObjectName(u"PlanPaidCancel"_s);
        // Cancelling the sum leaves the focus in the field being edited.
        m_planPaidCancel->setFocusPolicy(Qt::NoFocus);
        connect(m_planPaidCancel, &QPushButton::clicked, this, &ProjectAgreementWindow::cancelPlanPaidSum);
        running->addWidget(m_planPaidCancel);
        grid->addLayout(running, totalsRow + 2, 5);
        showPlanPaidGauge(false);
        connect(&m_planPaidJob, &PlanPaidJob::finished, this, &ProjectAgreementWindow::planPaidSumArrived);
        connect(&m_planPaidJob, &PlanPaidJob::failed, this, [this](const QString &error) {
            showPlanPaidGauge(false);
            ui::showWarning(this, error);
        });
    }

    // The stamp of the row as stored, and the number of rows.
    auto *stamp = new QHBoxLayout;
    const QList<QPair<QString, QString>> stampFields{
        {texts::kStampUser, u"user_sabt"_s}, {texts::kStampDate, u"date_sabt"_s}, {texts::kStampTime, u"time_sabt"_s}};
    for (const auto &[caption, column] : stampFields) {
        stamp->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(u"stamp_"_s + column);
        bindField(value, column);
        stamp->addWidget(value);
    }
    stamp->addWidget(new QLabel(texts::kRecordCount, this));
    m_recordCount = new QLabel(this);
    m_recordCount->setObjectName(u"Label94"_s);
    stamp->addWidget(m_recordCount);
    layout->addLayout(stamp);

    auto *bar = new QHBoxLayout;
    // These buttons are tied to form commands, so they run the handlers set further down. The four
    // added after the loop call their methods directly.
    const struct {
        const char *name;
        QString caption;
        Command command;
    } formButtons[] = {
        {"BitBtn9", texts::kSaveButton, Command::Save},         {"BitBtn3", texts::kNextButton, Command::Next},
        {"BitBtn2", texts::kPreviousButton, Command::Previous}, {"BitBtn5", texts::kNewButton, Command::New},
        {"BitBtn6", texts::kEditButton, Command::Edit},         {"btn6", texts::kDeleteButton, Command::Delete}};
    for (const auto &formButton : formButtons) {
        auto *b = new QPushButton(formButton.caption, this);
        b->setObjectName(QString::fromLatin1(formButton.name));
        attachButton(formButton.command, b);
        bar->addWidget(b);
    }
    bar->addWidget(button(u"BitBtn14"_s, texts::kSearchButton, &ProjectAgreementWindow::openSearch));
    bar->addWidget(button(u"BitBtn15"_s, texts::kPrintButton, &ProjectAgreementWindow::print));
    bar->addWidget(button(u"BitBtn17"_s, texts::kPlanAgreementButton, &ProjectAgreementWindow::openPlanAgreement));
    bar->addWidget(button(u"BitBtn10"_s, texts::kExitButton, &ProjectAgreementWindow::exitWithRollUp));
    frame->addLayout(bar);

    // The commands: the form's own where they fit, the window's rules where they differ.
    // F3 and F4 answer at the ends too (with a message) while their buttons grey out there.
    addKey(QKeySequence(Qt::Key_F3), &ProjectAgreementWindow::nextRow);
    addKey(QKeySequence(Qt::Key_F4), &ProjectAgreementWindow::previousRow);
    setCommandHandler(Command::Next, [this] { nextRow(); });
    setCommandHandler(Command::Previous, [this] { previousRow(); });
    setCommandHandler(Command::New, [this] { startNewRowEntry(); });
    setCommandHandler(Command::Search, [this] { startFindEntry(); });
    setCommandHandler(Command::Save, [this] { storeWithChecks(); });
    setCommandHandler(Command::Delete, [this] { deleteRow(); });
    setRightsRequest(Command::Delete, std::nullopt); // asked after the code, as the delete says
    addKey(QKeySequence(Qt::Key_F8), &ProjectAgreementWindow::storeNow);
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F3), &ProjectAgreementWindow::firstRow);
    addKey(QKeySequence(Qt::SHIFT | Qt::Key_F4), &ProjectAgreementWindow::lastRow);
    addKey(QKeySequence(Qt::Key_F11), &ProjectAgreementWindow::reorganise);
    // A pick list has somewhere to write its choice while a row is being edited or a key is being
    // typed, so the buttons follow both conditions.
    for (QPushButton *pick : std::as_const(m_pickButtons))
        addStateRule(pick, [this] { return mode() == Mode::Edit || m_entry != Entry::None; });
    setStyleSheet(kWindowStyle);
}

// ---------------------------------------------------------------- modes and entry

void ProjectAgreementWindow::setEntry(Entry entry) {
    m_entry = entry;
    const bool typing = entry != Entry::None;
    for (QLineEdit *key : {m_project, m_plan, m_source}) key->setVisible(!typing);
    m_entryProject->setVisible(typing);
    m_entryPlan->setVisible(typing);
    m_entrySourceNew->setVisible(entry == Entry::NewRow);
    m_entrySourceFind->setVisible(entry == Entry::Find);
    for (QCheckBox *tick : std::as_const(m_ticks)) {
        tick->setVisible(typing);
        tick->setChecked(false);
    }
    if (typing) {
        for (QLineEdit *field : {m_entryProject, m_entryPlan, m_entrySourceNew, m_entrySourceFind}) {
            field->clear();
            field->setStyleSheet(kEntryStyle);
        }
    }
    // Comes last because the rule of the pick buttons reads m_entry.
    updateCommandStates();
}

void ProjectAgreementWindow::showKeyFields() {
    setEntry(Entry::None);
}

// Nothing is appended yet: the row comes into being in completeNewRow(), when all three codes are
// there. Unsaved changes of the current row are dropped here, whereas startFindEntry() tries to
// save them.
void ProjectAgreementWindow::startNewRowEntry() {
    cancelPending();
    setMode(Mode::View);
    setEntry(Entry::NewRow);
    // The distributed totals on show belong to the row left behind; they are filled again once the
    // new key is known.
    for (QLineEdit *total : std::as_const(m_planTotals)) total->clear();
    m_entryProject->setFocus(Qt::OtherFocusReason);
}

void ProjectAgreementWindow::startFindEntry() {
    settlePending();
    setMode(Mode::View);
    setEntry(Entry::Find);
    m_entryProject->setFocus(Qt::OtherFocusReason);
}

// Handles Enter in an entry field. A field is accepted when it and the ones before it are filled:
// a plan typed while the project is empty stays unconfirmed and the focus does not move. The first
// two fields hand the focus on, and the source field completes the entry.
void ProjectAgreementWindow::entryFieldEntered(QLineEdit *field) {
    const bool project = !m_entryProject->text().isEmpty();
    const bool plan = !m_entryPlan->text().isEmpty();
    const auto confirm = [this](int tick, QLineEdit *edit, QLineEdit *next) {
        m_ticks.at(tick)->setChecked(true);
        edit->setStyleSheet(kConfirmedStyle);
        next->setFocus(Qt::TabFocusReason);
    };
    if (field == m_entryProject && project) {
        confirm(0, m_entryProject, m_entryPlan);
    } else if (field == m_entryPlan && project && plan) {
        confirm(1, m_entryPlan, m_entry == Entry::NewRow ? m_entrySourceNew : m_entrySourceFind);
    } else if (field == m_entrySourceNew && project && plan && !field->text().isEmpty()) {
        completeNewRow();
    } else if (field == m_entrySourceFind && project && plan && !field->text().isEmpty()) {
        completeFind();
    }
}

void ProjectAgreementWindow::completeNewRow() {
    const QString project = m_entryProject->text();
    const QString plan = m_entryPlan->text();
    const QString source = sourceCodeKey(m_entrySourceNew->text());
    const int existing = rowOf(*m_rows, project, plan, source);
    // A key that is already there opens its row instead of starting a second one with the same
    // key.
    if (existing >= 0) {
        m_rows->moveTo(existing);
        afterMove();
        return;
    }
    // When no row can be appended, the entry fields stay up with what was typed.
    if (!m_rows->append()) return;
    showKeyFields();
    m_rows->setValue(u"proje"_s, project);
    m_rows->setValue(u"barname"_s, plan);
    m_rows->setValue(u"cod_manb"_s, source);
    setMode(Mode::Edit);
    // The lookups for plan and project read their codes back from the row, so the keys must be set
    // before them. A code without a definition is emptied with a warning, and the row stays open
    // for another one.
    lookUpPlan();
    lookUpSource(source);
    lookUpProject();
    // After the lookups, because these may have normalised or emptied the codes that the totals
    // are read by.
    refreshPlanTotals();
    refreshPaidColumn();
    m_amounts.at(0).at(0)->setFocus(Qt::OtherFocusReason);
}

void ProjectAgreementWindow::completeFind() {
    const int found =
        rowOf(*m_rows, m_entryProject->text(), m_entryPlan->text(), sourceCodeKey(m_entrySourceFind->text()));
    if (found >= 0) {
        m_rows->moveTo(found);
        afterMove();
        return;
    }
    // Clears the codes that found nothing, so the user starts over from the project while still in
    // find.
    setEntry(Entry::Find);
    ui::showWarning(this, texts::kFindNotFound);
    m_entryProject->setFocus(Qt::OtherFocusReason);
}

void ProjectAgreementWindow::askPickList(const QString &mode) {
    if (!context().registry) return;
    // The list writes its choice where the mode says; a source completes the entry or the find under way.
    ui::WidgetPickTarget target(this, m_rows);
    // A choice from the list bypasses the Enter key, so these two actions stand in for Enter in
    // the source field. The target is a local object: it must not be used after askPickList
    // returns.
    target.setAction(u"Button18"_s, [this] { completeNewRow(); });
    target.setAction(u"Button10"_s, [this] { completeFind(); });
    ui::askPickList(*context().registry, {.mode = mode, .target = &target});
}

// ---------------------------------------------------------------- key fields and lookups

QString ProjectAgreementWindow::keyText(const QString &column) const {
    return m_rows->isOpen() ? m_rows->text(column) : QString();
}

// Fills in the title for the row's plan code. When no title is found, the code goes along with it,
// so the row does not keep a code beside the title of another plan.
bool ProjectAgreementWindow::lookUpPlan() {
    if (const std::optional<QString> title = AgreementLookups(m_rows->database()).plan(keyText(u"barname"_s))) {
        m_rows->setValue(u"onvan_barname"_s, *title);
        return true;
    }
    m_rows->setValue(u"barname"_s, QVariant());
    m_rows->setValue(u"onvan_barname"_s, QVariant());
    ui::showWarning(this, texts::kNoSuchRecord);
    return false;
}

bool ProjectAgreementWindow::lookUpProject() {
    if (const auto found = AgreementLookups(m_rows->database()).project(keyText(u"proje"_s))) {
        m_rows->setValue(u"onvan_proje"_s, found->title);
        // The county belongs to the project's definition and is stored in the row together with
        // the title.
        m_rows->setValue(u"shahrstan"_s, found->county);
        return true;
    }
    m_rows->setValue(u"proje"_s, QVariant());
    m_rows->setValue(u"onvan_proje"_s, QVariant());
    ui::showWarning(this, texts::kNoSuchRecord);
    return false;
}

// Takes the code as a parameter, so the source as typed can be looked up before the row holds its
// normal form.
bool ProjectAgreementWindow::lookUpSource(const QString &code) {
    // Source codes are numbers: any other text finds nothing rather than reaching the database.
    if (const std::optional<QString> title = AgreementLookups(m_rows->database()).source(code)) {
        // The row keeps the code it was found by ("03" and "۳" are source 3, stored as "3").
        if (const QString key = sourceCodeKey(code); key != code) m_rows->setValue(u"cod_manb"_s, key);
        m_rows->setValue(u"onvan_manb"_s, *title);
        return true;
    }
    m_rows->setValue(u"cod_manb"_s, QVariant());
    m_rows->setValue(u"onvan_manb"_s, QVariant());
    ui::showWarning(this, texts::kNoSuchRecord);
    return false;
}

bool ProjectAgreementWindow::keyTakenElsewhere(const QString &project, const QString &plan, const QString &source,
                                               QString *error) const {
    return AgreementLookups(m_rows->database()).keyTaken(project, plan, source, m_rows->identity(), error);
}

// Enter in a bound key field looks its code up first and then checks the whole key, since the
// lookup may change or empty the code. The focus moves on once the check passes and, for project
// and plan, the title is filled; a failed lookup leaves that title empty.
void ProjectAgreementWindow::keyFieldEntered(QLineEdit *field) {
    const auto checkKey = [this] {
        const QString project = keyText(u"proje"_s), plan = keyText(u"barname"_s), source = keyText(u"cod_manb"_s);
        // An incomplete key cannot clash yet, so it passes and the user can go on to the next
        // code.
        if (project.isEmpty() || plan.isEmpty() || source.isEmpty()) return true;
        QString error;
        if (keyTakenElsewhere(project, plan, source, &error)) {
            // A clash drops all pending changes of the row, not just the code entered last.
            cancelPending();
            ui::showWarning(this, texts::kKeyTaken);
            return false;
        }
        // keyTakenElsewhere() answers false when the database fails as well; the error text tells
        // that case from a free key and holds the focus back.
        if (!error.isEmpty()) ui::showWarning(this, error);
        return error.isEmpty();
    };
    if (field == m_project) {
        lookUpProject();
        if (checkKey() && !m_projectTitle->text().isEmpty()) m_plan->setFocus(Qt::TabFocusReason);
    } else if (field == m_plan) {
        lookUpPlan();
        if (checkKey() && !m_planTitle->text().isEmpty()) m_source->setFocus(Qt::TabFocusReason);
    } else if (field == m_source) {
        lookUpSource(keyText(u"cod_manb"_s));
        if (checkKey()) {
            refreshPlanTotals();
            m_amounts.at(0).at(0)->setFocus(Qt::TabFocusReason);
        }
    }
}

// ---------------------------------------------------------------- saving and moving

bool ProjectAgreementWindow::validate() {
    // Cleared at the start of each check, so that afterwards it is true for a key clash alone.
    // storeWithChecks() and settlePending() read it to tell that refusal from the others.
    m_keyRefused = false;
    const QString project = keyText(u"proje"_s), plan = keyText(u"barname"_s), source = keyText(u"cod_manb"_s);
    if (project.isEmpty() || plan.isEmpty() || source.isEmpty()) {
        ui::showWarning(this, texts::kFillIn);
        return false;
    }
    QString error;
    if (keyTakenElsewhere(project, plan, source, &error)) {
        m_keyRefused = true;
        ui::showWarning(this, texts::kKeyTakenOnSave);
        return false;
    }
    if (!error.isEmpty()) {
        ui::showWarning(this, error);
        return false;
    }
    return true;
}

bool ProjectAgreementWindow::storeWithChecks() {
    const bool saved = save();
    // A row refused for its key is given up. After any other refusal the changes stay, so the user
    // can complete them and save again.
    if (!saved && m_keyRefused) cancelPending();
    return saved;
}

void ProjectAgreementWindow::storeNow() {
    // F8 works in every mode as a key, so outside editing it has to do nothing.
    if (mode() == Mode::Edit) storeWithChecks();
}

void ProjectAgreementWindow::afterSave() {
    // The distributed totals are summed from the stored rows, so a save can change them.
    refreshPlanTotals();
}

void ProjectAgreementWindow::cancelPending() {
    // Without a pending edit or insert there is nothing to take back, so it can be called before
    // any move.
    if (m_rows->isOpen() &&
        (m_rows->state() == db::RecordCursor::State::Edit || m_rows->state() == db::RecordCursor::State::Insert))
        m_rows->cancel();
}

// Ends a pending edit one way or the other before the window turns to something else. An untouched
// row is released without a save or a message; a changed one is saved, and dropped if the save
// does not succeed.
void ProjectAgreementWindow::settlePending() {
    if (!m_rows->isOpen()) return;
    const bool pending =
        m_rows->state() == db::RecordCursor::State::Edit || m_rows->state() == db::RecordCursor::State::Insert;
    if (!pending) return;
    if (!m_rows->isModified()) {
        m_rows->cancel();
        return;
    }
    if (save()) return;
    // validate() has already shown the clash, so the user is not told a second time that the
    // changes are gone.
    const bool told = m_keyRefused;
    cancelPending();
    if (!told) ui::showInformation(this, ui::texts::kPendingEditDropped);
}

// Brings the window into line with the cursor's current row. It expects pending changes to have
// been dealt with by the caller, and the figures come last because they are read by the row's key.
// The plan's paid sum is left blank until its heading is clicked again.
void ProjectAgreementWindow::afterMove() {
    showKeyFields();
    setMode(Mode::View);
    refreshPlanTotals();
    refreshPaidColumn();
    if (m_planPaid) {
        // The sum being read belongs to the row left behind.
        cancelPlanPaidSum();
        m_planPaid->clear();
    }
}

void ProjectAgreementWindow::nextRow() {
    if (!m_rows->isOpen()) return;
    // With no row to go to, the window stays on this one and its changes are saved if they can be.
    // A real step further down drops them instead.
    if (m_rows->atLast() || m_rows->position() < 0) {
        settlePending();
        ui::showInformation(this, texts::kAtLast);
        return;
    }
    cancelPending();
    m_rows->next();
    afterMove();
}

void ProjectAgreementWindow::previousRow() {
    if (!m_rows->isOpen()) return;
    cancelPending();
    if (m_rows->atFirst() || m_rows->position() < 0) {
        // The first row gives a message, and a row without a plan title is not stepped away from.
        // afterMove() runs in these cases too, since cancelling may have put back the stored key
        // that the figures depend on.
        ui::showInformation(this, texts::kAtFirst);
    } else if (!m_rows->text(u"onvan_barname"_s).isEmpty()) {
        m_rows->previous();
    }
    afterMove();
}

void ProjectAgreementWindow::firstRow() {
    // Settled before the move, because the pending changes belong to the row the cursor is on now.
    settlePending();
    m_rows->first();
    afterMove();
}

void ProjectAgreementWindow::lastRow() {
    settlePending();
    m_rows->last();
    afterMove();
}

void ProjectAgreementWindow::deleteRow() {
    // The code comes first, then the right, then the question; failing either of the first two
    // leaves the row and its editing as they were.
    if (!ui::confirmCode(this, context().confirmationCodeMatches)) return;
    if (!rightsAllow(ui::RightsRequest{ui::Right::Delete, ui::RightsVariant::Common})) return;
    if (ui::askYesNo(this, texts::kDeleteQuestion)) {
        // The last remaining row can go too.
        cancelPending();
        // Delete is offered in edit mode, so a change may be pending; it is cancelled first, and
        // the removal then acts on the row itself.
        m_rows->remove();
    }
    afterMove();
}

void ProjectAgreementWindow::reorganise() {
    cancelPending();
    // Rereads the rows and goes back to the first one. The paid figures kept in m_paid are not
    // reset here; that is done in afterOpen().
    m_rows->refresh();
    m_rows->first();
    refreshRecordCount();
    afterMove();
}

// ---------------------------------------------------------------- leaving, plan agreement, search, print

void ProjectAgreementWindow::exitWithRollUp() {
    // The roll-up is not done here but in leaving().
    run(Command::Close);
}

bool ProjectAgreementWindow::leaving() {
    // Every way out (the exit button, Esc, the window's close) rolls the project rows up into their plan rows, so
    // that the plan rows never stand apart from what was saved here.
    cancelPending();
    // The worker may still be reading; its figure is no longer wanted.
    cancelPlanPaidSum();
    const RollUpOutcome done = CreditRollUp(m_rows->database()).run(CreditRollUp::CleanUpFirst);
    // A failed roll-up is reported and answered with false, and the key fields are left as they
    // are.
    if (!done.ok()) {
        ui::showWarning(this, done.error);
        return false;
    }
    showKeyFields();
    return true;
}

void ProjectAgreementWindow::openPlanAgreement() {
    // The plan rows get their figures from the project rows, so the roll-up has to succeed before
    // the plan window shows them.
    const RollUpOutcome done = CreditRollUp(m_rows->database()).run();
    if (!done.ok()) {
        ui::showWarning(this, done.error);
        return;
    }
    if (context().registry) context().registry->open(kPlanAgreementName, {.opener = this});
}

void ProjectAgreementWindow::openSearch() {
    // The search may come back with another row, so pending changes are dealt with before it
    // opens. Its choice arrives in receiveOpenValues().
    settlePending();
    if (!context().registry) return;
    ui::OpenOptions options;
    options.values.insert(ui::searchkeys::kMode, m_variant.searchMode);
    options.opener = this;
    context().registry->open(kProjectSearchName, options);
}

void ProjectAgreementWindow::receiveOpenValues(const QVariantMap &values) {
    // Values without a chosen row, or arriving before the rows are open, are ignored.
    if (!values.contains(ui::searchkeys::kChosenRow) || !m_rows->isOpen()) return;
    // The chosen row comes as a map of its columns, of which only the ID is used to find it among
    // the rows here.
    const QVariant id = values.value(ui::searchkeys::kChosenRow).toMap().value(u"ID"_s);
    settlePending();
    m_rows->locate(u"ID"_s, id);
    afterMove();
}

void ProjectAgreementWindow::print() {
    if (!m_rows->isOpen() || m_rows->position() < 0) return;
    // Saving first lets the printout show the stored row, and a new row has its identity by the
    // time the next line asks for it.
    settlePending();
    const QVariant id = m_rows->identity();
    ui::printReport(this, context(), kProjectAgreementTemplate, agreementPrintData(*m_rows, QTime::currentTime()));
    // The cursor itself was handed over for the print data, so the window makes sure it stands on
    // the same row again.
    m_rows->locate(u"ID"_s, id);
}

// ---------------------------------------------------------------- figures

void ProjectAgreementWindow::refreshPlanTotals() {
    QString error;
    const auto totals =
        AgreementLookups(m_rows->database()).distributedTotals(keyText(u"barname"_s), keyText(u"cod_manb"_s), &error);
    if (!totals) {
        // No figure is shown rather than the previous row's.
        for (QLineEdit *total : std::as_const(m_planTotals)) total->clear();
        ui::showWarning(this, error);
        return;
    }
    // The three totals come as credit, allocation and received, the order in which m_planTotals
    // was filled.
    for (int i = 0; i < 3; ++i) m_planTotals.at(i)->setText(formatAmount((*totals)[size_t(i)], u"#,"));
}

void ProjectAgreementWindow::refreshRecordCount() {
    QString error;
    const qint64 rows = AgreementLookups(m_rows->database()).rowCount(&error);
    // A failed count is -1 and leaves the label empty instead of showing a negative number.
    m_recordCount->setText(rows < 0 ? QString() : formatAmount(rows, u"#,"));
}

void ProjectAgreementWindow::refreshPaidColumn() {
    if (!m_variant.paidColumn) return;
    // Only the row on screen: its project's lines in its source, computed the first time the row is shown.
    QMap<QString, qint64> paid;
    QString error;
    // When the read fails, paid stays empty, so the chapter cells below are blanked and do not
    // keep the previous row's figures.
    if (!m_paid.byChapter(keyText(u"proje"_s), keyText(u"cod_manb"_s), &paid, &error)) ui::showWarning(this, error);
    for (const Chapter &chapter : chapters()) {
        // Slot 1 is the cell at index 0. A chapter without an entry in the map shows blank, one
        // that is there with nothing paid shows its zero.
        QLineEdit *cell = m_paidCells.at(chapter.slot - 1);
        cell->setText(paid.contains(chapter.code) ? formatAmount(paid.value(chapter.code), u"#,") : QString());
    }
    const std::optional<qint64> total = paidTotal(paid);
    m_paidTotal->setText(total ? formatAmount(*total, u"#,") : QString());
}

// Runs on a click on the paid heading. A sum already kept is shown at once; otherwise the job
// reads it in the background and planPaidSumArrived() shows it.
void ProjectAgreementWindow::computePlanPaidSum() {
    if (!m_planPaid) return;
    const QString plan = keyText(u"barname"_s), source = keyText(u"cod_manb"_s);
    qint64 paid = 0;
    if (m_paid.keptPlanSourceTotal(plan, source, &paid)) {
        // A read still under way may be for another plan or source, and its gauge would go on
        // running beside the finished figure.
        cancelPlanPaidSum();
        m_planPaid->setText(formatAmount(paid, u"#,"));
        return;
    }
    m_planPaid->clear();
    // A second click while a sum is being read starts over: start() cancels the earlier run
    // itself.
    m_planPaidJob.start(m_rows->database(), plan, source);
    showPlanPaidGauge(true);
}

void ProjectAgreementWindow::cancelPlanPaidSum() {
    // The thread is not stopped, but its result will be dropped, so the gauge can go at once.
    m_planPaidJob.cancel();
    showPlanPaidGauge(false);
}

void ProjectAgreementWindow::planPaidSumArrived(const QString &plan, const QString &source, qint64 paid) {
    showPlanPaidGauge(false);
    // Kept under the pair it was computed for, which is right even if the row's key has changed
    // since the start. It is shown only when plan and source still match the fields, as a code can
    // be edited while the sum is being read.
    m_paid.keepPlanSourceTotal(plan, source, paid);
    if (plan == keyText(u"barname"_s) && source == keyText(u"cod_manb"_s))
        m_planPaid->setText(formatAmount(paid, u"#,"));
}

void ProjectAgreementWindow::showPlanPaidGauge(bool shown) {
    // leaving() cancels the sum in both variants, so this is reached without a gauge as well.
    if (!m_planPaidGauge) return;
    m_planPaidGauge->setVisible(shown);
    m_planPaidCancel->setVisible(shown);
}

// ---------------------------------------------------------------- window life and keys

void ProjectAgreementWindow::showEvent(QShowEvent *event) {
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; the size the user has then is kept.
    if (!event->spontaneous()) {
        // As tall as the screen lets the scroll body open, so that the totals under the chapters are in sight.
        resize(m_variant.width, std::max(666, height()));
        // Cursor rows already open are left alone, so showing the window again does not lose the
        // current row.
        if (!m_rows->isOpen() && m_credits.perYear().isValid()) m_rows->setDatabase(m_credits.perYear());
    }
    RecordForm::showEvent(event);
}

// Minimising the window sends a spontaneous event, and the sum goes on being read.
void ProjectAgreementWindow::hideEvent(QHideEvent *event) {
    // Closed, the window no longer waits for a plan's paid total: its figure is dropped.
    if (!event->spontaneous() && m_planPaid) cancelPlanPaidSum();
    RecordForm::hideEvent(event);
}

void ProjectAgreementWindow::afterOpen() {
    RecordForm::afterOpen();
    showKeyFields();
    refreshRecordCount();
    if (m_variant.paidColumn) {
        // Nothing is read here: each row's paid figures are computed when the row is first shown.
        m_paid.reset(m_rows->database());
        // A sum started before the reopening would otherwise arrive later and be kept among the
        // figures just reset.
        cancelPlanPaidSum();
        m_planPaid->clear();
    }
    refreshPlanTotals();
    // Needs the reset above, because the paid figures are read through the connection given there.
    refreshPaidColumn();
}

bool ProjectAgreementWindow::isAvailable(Command command) const {
    const bool onRow = m_rows && m_rows->isOpen() && m_rows->position() >= 0;
    // Deleting asks for more than a current row: the window must be editable and already in edit
    // mode. The other commands follow the form's own rules.
    if (command == Command::Delete) return onRow && !isReadOnly() && mode() == Mode::Edit;
    return RecordForm::isAvailable(command);
}

bool ProjectAgreementWindow::eventFilter(QObject *watched, QEvent *event) {
    // A label has no click signal, so the release of the mouse button on the heading stands in for
    // one.
    if (watched == m_paidHead && event->type() == QEvent::MouseButtonRelease) {
        computePlanPaidSum();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return RecordForm::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Returning true keeps Enter from going on to the field or the form, as the entry methods
    // place the focus themselves.
    if (enter && edit &&
        (edit == m_entryProject || edit == m_entryPlan || edit == m_entrySourceNew || edit == m_entrySourceFind)) {
        entryFieldEntered(edit);
        return true;
    }
    if (enter && edit && (edit == m_project || edit == m_plan || edit == m_source)) {
        keyFieldEntered(edit);
        return true;
    }
    // What is left goes to the form, including Enter in the amounts and the notes, which follow
    // the chain set in buildLayout().
    if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) return RecordForm::eventFilter(watched, event);
    const bool down = key->key() == Qt::Key_Down;
    QWidget *target = nullptr;
    // The first credit field is in the list only as the place below the source: Down on the source
    // has k = 2 and goes to index 3. For that field itself k is 3, so the grid branch handles it.
    const QList<QWidget *> keys{m_project, m_plan, m_source, m_amounts.at(0).at(0)};
    if (const int k = int(keys.indexOf(qobject_cast<QWidget *>(watched))); k >= 0 && k < 3) {
        target = down ? keys.at(k + 1) : (k > 0 ? keys.at(k - 1) : nullptr);
    } else if (watched == m_notes) {
        // Up from the notes goes to the last chapter's credit field, whichever column the focus
        // came from.
        target = down ? nullptr : m_amounts.at(9).at(0);
    } else {
        for (int slot = 0; slot < 10 && !target; ++slot) {
            // A watched object that is not an amount field casts to null and is found in no row,
            // so target stays null. Down on index 4, kind 1 goes to index 5, kind 1; past the last
            // chapter it goes to the notes, and Up from the first goes to the source.
            const int kind = int(m_amounts.at(slot).indexOf(qobject_cast<ui::AmountEdit *>(watched)));
            if (kind < 0) continue;
            if (down)
                target = slot == 9 ? static_cast<QWidget *>(m_notes) : m_amounts.at(slot + 1).at(kind);
            else
                target = slot == 0 ? static_cast<QWidget *>(m_source) : m_amounts.at(slot - 1).at(kind);
        }
    }
    // With no target, or a disabled one, the arrow key is left to the form.
    if (target && target->isEnabled()) {
        target->setFocus(Qt::TabFocusReason);
        return true;
    }
    return RecordForm::eventFilter(watched, event);
}

} // namespace vartash::credits

#include "moc_project_agreement_window.cpp"
