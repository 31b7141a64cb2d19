#include "notifications/distribution/distribution_window.h"

#include "common/amount.h"
#include "db/record_cursor.h"
#include "notifications/code_lookups.h"
#include "notifications/distribution_printout.h"
#include "notifications/distribution/distribution_sums.h"
#include "notifications/notification_texts.h"
#include "report/report_preview.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/scroll_body.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::notifications {

using namespace Qt::StringLiterals;

namespace {

const QString kFocusedCell = u"QLineEdit { background: rgb(255, 255, 166); color: black; }"_s;
const QString kPlainCell = u"QLineEdit { background: white; color: black; }"_s;
const QString kEntryStyle = u"QLineEdit { background: blue; color: yellow; }"_s;
const QString kConfirmedStyle = u"QLineEdit { background: white; color: green; }"_s;

const QString kPlan = u"barname"_s;
const QString kPlanTitle = u"onvan_barname"_s;
const QString kSource = u"manb"_s;
const QString kSourceTitle = u"onvan_manb"_s;

bool isEnter(QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isF1(QEvent *event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
}

} // namespace

DistributionVariant DistributionVariant::credit() {
    return {kCreditDistributionWindow,
            u"tozie_tarh"_s,
            texts::kCreditWindowTitle,
            texts::kCreditHeadline,
            texts::kCreditPrintTitle,
            u"TForm9.Button8"_s,
            u"TForm10.Button9"_s,
            true,
            true};
}

DistributionVariant DistributionVariant::allocation() {
    return {kAllocationDistributionWindow,
            u"tozie_tarh_takhsis"_s,
            QString(),
            texts::kAllocationHeadline,
            texts::kAllocationHeadline,
            u"TForm9.Button9"_s,
            u"TForm10.Button11"_s,
            false,
            false};
}

DistributionWindow::DistributionWindow(DistributionVariant variant, ui::WindowContext context, QWidget *parent)
    : QDialog(parent), m_variant(std::move(variant)), m_context(std::move(context)) {
    setObjectName(m_variant.windowName);
    setWindowTitle(m_variant.windowTitle);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (m_variant.stayOnTop) flags |= Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);

    m_rows = new db::RecordCursor(m_context.perYear(), m_variant.table, this);
    m_rows->setOrderBy({u"ID"_s});
    // Every store of a pending edit runs the save path: without the insert right it is dropped, and the user told.
    m_rows->setSaveHandler([this](db::RecordCursor &cursor) {
        if (!mayWrite(false, false)) return false;
        return cursor.post();
    });
    connect(m_rows, &db::RecordCursor::pendingDropped, this,
            [this](const QString &) { ui::showWarning(this, ui::texts::kPendingEditDropped); });
    connect(m_rows, &db::RecordCursor::errorOccurred, this, [this](const QString &m) { ui::showWarning(this, m); });
    connect(m_rows, &db::RecordCursor::currentChanged, this, &DistributionWindow::loadRow);
    connect(m_rows, &db::RecordCursor::rowsReloaded, this, &DistributionWindow::loadRow);
    connect(m_rows, &db::RecordCursor::stateChanged, this, &DistributionWindow::updateButtons);
    buildLayout();
    buildKeys();
}

// ---------------------------------------------------------------- layout

QLineEdit *DistributionWindow::makeCell(const QString &name, const QString &column, bool input) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    m_cells.insert(column, edit);
    connect(edit, &QLineEdit::textChanged, this, [this, column](const QString &text) {
        if (!m_loading) cellEdited(column, text);
    });
    if (input) {
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setStyleSheet(kPlainCell);
        edit->installEventFilter(this);
    }
    return edit;
}

QPushButton *DistributionWindow::makeButton(const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void DistributionWindow::buildLayout() {
    // The grid of fourteen counties is wider than a small screen: it scrolls, the command bar stays in view.
    auto *frame = new QVBoxLayout(this);
    auto *layout = new QVBoxLayout(ui::scrollBody(this, frame));
    auto *headline = new QLabel(m_variant.headline, this);
    headline->setObjectName(u"Label1"_s);
    headline->setStyleSheet(u"QLabel { color: red; font-weight: bold; font-size: 16pt; }"_s);
    headline->setAlignment(Qt::AlignCenter);
    layout->addWidget(headline);

    // Plan and source with their titles; the entry fields of the find and new-row modes lie over them.
    auto *keys = new QGridLayout;
    QLineEdit *plan = makeCell(u"DBEdit144"_s, kPlan, false);
    QLineEdit *planTitle = makeCell(u"DBEdit147"_s, kPlanTitle, false);
    QLineEdit *source = makeCell(u"DBEdit145"_s, kSource, false);
    QLineEdit *sourceTitle = makeCell(u"DBEdit146"_s, kSourceTitle, false);
    for (QLineEdit *title : {planTitle, sourceTitle}) {
        title->setReadOnly(true);
        title->setFocusPolicy(Qt::NoFocus);
    }
    plan->setToolTip(texts::kPlanHint);
    plan->installEventFilter(this);
    source->installEventFilter(this);
    m_planEntry = new QLineEdit(this);
    m_planEntry->setObjectName(u"Edit19"_s);
    m_findSource = new QLineEdit(this);
    m_findSource->setObjectName(u"Edit7"_s);
    m_newSource = new QLineEdit(this);
    m_newSource->setObjectName(u"Edit25"_s);
    for (QLineEdit *entry : {m_planEntry, m_findSource, m_newSource}) {
        entry->hide();
        entry->installEventFilter(this);
    }
    QPushButton *planPick = makeButton(u"BitBtn16"_s, u"F1"_s);
    QPushButton *sourcePick = makeButton(u"BitBtn14"_s, u"F1"_s);
    connect(planPick, &QPushButton::clicked, this, &DistributionWindow::pickPlan);
    connect(sourcePick, &QPushButton::clicked, this, &DistributionWindow::pickSource);
    keys->addWidget(new QLabel(texts::kDistPlanLabel, this), 0, 0);
    keys->addWidget(plan, 0, 1);
    keys->addWidget(m_planEntry, 0, 1);
    keys->addWidget(planPick, 0, 2);
    keys->addWidget(planTitle, 0, 3);
    keys->addWidget(new QLabel(texts::kDistSourceLabel, this), 1, 0);
    keys->addWidget(source, 1, 1);
    keys->addWidget(m_findSource, 1, 1);
    keys->addWidget(m_newSource, 1, 1);
    keys->addWidget(sourcePick, 1, 2);
    keys->addWidget(sourceTitle, 1, 3);
    layout->addLayout(keys);

    // The grid: chapter, plan amount, fourteen counties, chapter sum; the totals row under it.
    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(1);
    grid->addWidget(new QLabel(texts::kHeadChapter, panel), 0, 0, 1, 2);
    grid->addWidget(new QLabel(texts::kHeadPlanAmount, panel), 0, 2);
    for (int county = 1; county <= kCounties; ++county)
        grid->addWidget(new QLabel(texts::kCountyCaption.arg(county), panel), 0, 2 + county);
    grid->addWidget(new QLabel(texts::kHeadProjectsAmount, panel), 0, 3 + kCounties);
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter) {
        const int row = 1 + chapter;
        grid->addWidget(new QLabel(chapterOrdinal(chapter), panel), row, 0);
        grid->addWidget(new QLabel(distributionChapters().at(chapter), panel), row, 1);
        QLineEdit *amount = makeCell(planAmountCellName(chapter), planAmountColumn(chapter), true);
        grid->addWidget(amount, row, 2);
        m_inputs << amount;
        for (int county = 1; county <= kCounties; ++county) {
            QLineEdit *c = makeCell(countyCellName(county, chapter), countyColumn(county, chapter), true);
            grid->addWidget(c, row, 2 + county);
            m_inputs << c;
        }
        grid->addWidget(makeCell(chapterSumCellName(chapter), chapterSumColumn(chapter), false), row, 3 + kCounties);
    }
    const int totalsRow = 1 + kDistributionChapters;
    grid->addWidget(new QLabel(texts::kSumLabel, panel), totalsRow, 0, 1, 2);
    grid->addWidget(makeCell(kPlanTotalCell, kPlanTotalColumn, false), totalsRow, 2);
    for (int county = 1; county <= kCounties; ++county)
        grid->addWidget(makeCell(countyTotalCellName(county), countyTotalColumn(county), false), totalsRow, 2 + county);
    grid->addWidget(makeCell(kCountiesTotalCell, kCountiesTotalColumn, false), totalsRow, 3 + kCounties);
    // The sums are the window's: they follow the typed amounts and take no typing of their own.
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (m_inputs.contains(it.value()) || it.key() == kPlan || it.key() == kSource) continue;
        it.value()->setReadOnly(true);
        it.value()->setFocusPolicy(Qt::NoFocus);
        it.value()->setLayoutDirection(Qt::LeftToRight);
    }
    for (QLineEdit *title : {planTitle, sourceTitle}) title->setLayoutDirection(Qt::RightToLeft);
    layout->addWidget(panel, 1);

    auto *bar = new QHBoxLayout;
    const struct {
        const char *name;
        QString caption;
        void (DistributionWindow::*slot)();
    } buttons[] = {{"BitBtn9", texts::kSaveButton, &DistributionWindow::save},
                   {"BitBtn5", texts::kNewButton, &DistributionWindow::startNewRow},
                   {"btn6", texts::kDeleteButton, &DistributionWindow::deleteRow},
                   {"BitBtn11", texts::kFindButton, &DistributionWindow::startFind},
                   {"BitBtn12", texts::kPrintButton, &DistributionWindow::print},
                   {"BitBtn7", QString(), &DistributionWindow::firstRow},
                   {"BitBtn3", texts::kNextButton, &DistributionWindow::nextRow},
                   {"BitBtn2", texts::kPreviousButton, &DistributionWindow::previousRow},
                   {"BitBtn8", QString(), &DistributionWindow::lastRow},
                   {"BitBtn10", texts::kExitButton, &DistributionWindow::exitWindow}};
    for (const auto &b : buttons) {
        QPushButton *button = makeButton(QString::fromLatin1(b.name), b.caption);
        connect(button, &QPushButton::clicked, this, b.slot);
        bar->addWidget(button);
    }
    m_next = findChild<QPushButton *>(u"BitBtn3"_s);
    m_previous = findChild<QPushButton *>(u"BitBtn2"_s);
    findChild<QPushButton *>(u"BitBtn7"_s)->setText(u"|<"_s);
    findChild<QPushButton *>(u"BitBtn8"_s)->setText(u">|"_s);
    // The edit button's row is always open for typing: F6 only puts the row into its edit state.
    QPushButton *editButton = makeButton(u"BitBtn6"_s, texts::kEditButton);
    connect(editButton, &QPushButton::clicked, this, [this] {
        if (m_entry == EntryMode::Browse && m_rows->position() >= 0) m_rows->edit();
    });
    bar->addWidget(editButton);
    frame->addLayout(bar);
}

void DistributionWindow::buildKeys() {
    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenu1"_s);
    QMenu *toolbox = m_popup->addMenu(texts::kToolbox);
    const struct {
        QString caption;
        QKeySequence key;
        std::function<void()> run;
    } items[] = {
        {texts::kMenuSave, QKeySequence(Qt::Key_F2), [this] { save(); }},
        {texts::kMenuNext, QKeySequence(Qt::Key_F3), [this] { nextRow(); }},
        {texts::kMenuPrevious, QKeySequence(Qt::Key_F4), [this] { previousRow(); }},
        {texts::kMenuNew, QKeySequence(Qt::Key_F5), [this] { startNewRow(); }},
        {texts::kMenuEdit, QKeySequence(Qt::Key_F6), [this] { findChild<QPushButton *>(u"BitBtn6"_s)->click(); }},
        {texts::kMenuDelete, QKeySequence(Qt::Key_F7), [this] { deleteRow(); }},
        {texts::kMenuChange, QKeySequence(Qt::Key_F8), [this] { save(); }},
        {texts::kMenuFind, QKeySequence(Qt::Key_F9), [this] { startFind(); }},
        {texts::kMenuFirst, QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { firstRow(); }},
        {texts::kMenuLast, QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { lastRow(); }},
        {texts::kMenuNextPage, QKeySequence(Qt::ALT | Qt::Key_F3), [this] { nextRow(); }},
        {texts::kMenuPreviousPage, QKeySequence(Qt::ALT | Qt::Key_F4), [this] { previousRow(); }},
        {texts::kMenuReorganise, QKeySequence(Qt::Key_F11), [this] { navigate([this] { return m_rows->refresh(); }); }},
        {texts::kSearchItem, QKeySequence(Qt::CTRL | Qt::Key_F9), [this] { startFind(); }},
        {texts::kMenuExit, QKeySequence(Qt::Key_Escape), [this] { exitWindow(); }},
    };
    for (const auto &item : items) {
        QAction *action = toolbox->addAction(item.caption);
        action->setShortcut(item.key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, item.run);
        addAction(action);
    }
}

void DistributionWindow::contextMenuEvent(QContextMenuEvent *event) {
    m_popup->popup(event->globalPos());
}

// ---------------------------------------------------------------- showing, loading, sums

void DistributionWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!m_rows->isOpen()) {
        m_rows->setDatabase(m_context.perYear());
        m_rows->open();
    }
    showEntryFields(EntryMode::Browse);
    m_entry = EntryMode::Browse;
    resize(998, 560);
    loadRow();
    if (m_variant.focusPlanOnShow) m_cells.value(kPlan)->setFocus(Qt::OtherFocusReason);
}

void DistributionWindow::loadRow() {
    m_loading = true;
    const bool hasRow =
        m_rows->isOpen() && (m_rows->position() >= 0 || m_rows->state() == db::RecordCursor::State::Insert);
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        it.value()->setText(hasRow ? m_rows->text(it.key()) : QString());
        if (!it.value()->isReadOnly()) it.value()->setEnabled(hasRow);
    }
    m_loading = false;
    recomputeSums();
    updateButtons();
}

void DistributionWindow::cellEdited(const QString &column, const QString &text) {
    if (m_rows->position() < 0 && m_rows->state() != db::RecordCursor::State::Insert) return;
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(text);
    if (m_rows->text(column) != text) m_rows->setValue(column, value);
    if (m_inputs.contains(m_cells.value(column))) recomputeSums();
}

void DistributionWindow::recomputeSums() {
    const DistributionSums sums =
        computeDistributionSums([this](const QString &column) { return m_cells.value(column)->text(); });
    QList<QPair<QString, qint64>> values;
    for (int chapter = 0; chapter < kDistributionChapters; ++chapter)
        values.append({chapterSumColumn(chapter), sums.chapterSums[size_t(chapter)]});
    for (int county = 1; county <= kCounties; ++county)
        values.append({countyTotalColumn(county), sums.countyTotals[size_t(county - 1)]});
    values.append({kCountiesTotalColumn, sums.countiesTotal});
    values.append({kPlanTotalColumn, sums.planTotal});
    // A row being edited keeps the sums of the moment it is stored; a row only viewed keeps its stored sums.
    const bool editing = m_entry == EntryMode::Browse && (m_rows->state() == db::RecordCursor::State::Edit ||
                                                          m_rows->state() == db::RecordCursor::State::Insert);
    m_loading = true;
    for (const auto &[column, sum] : values) {
        const QString text = plainAmount(sum);
        m_cells.value(column)->setText(text);
        if (editing && m_rows->text(column) != text) m_rows->setValue(column, text);
    }
    m_loading = false;
}

void DistributionWindow::updateButtons() {
    const bool open = m_rows->isOpen() && !m_rows->isEmpty();
    m_next->setEnabled(open && !m_rows->atLast());
    m_previous->setEnabled(open && !m_rows->atFirst());
}

// ---------------------------------------------------------------- keyboard

bool DistributionWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const int input = edit ? int(m_inputs.indexOf(edit)) : -1;
    if (input >= 0) {
        if (event->type() == QEvent::FocusIn) edit->setStyleSheet(kFocusedCell);
        if (event->type() == QEvent::FocusOut) edit->setStyleSheet(kPlainCell);
        if (isEnter(event)) {
            if (input + 1 < m_inputs.size()) m_inputs.at(input + 1)->setFocus(Qt::TabFocusReason);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (edit && isF1(event)) {
        if (edit == m_cells.value(kPlan) || edit == m_planEntry)
            pickPlan();
        else
            pickSource();
        return true;
    }
    if (edit && isEnter(event)) {
        if (edit == m_cells.value(kPlan)) {
            lookUpPlan();
            if (!m_cells.value(kPlanTitle)->text().isEmpty()) m_cells.value(kSource)->setFocus(Qt::TabFocusReason);
        } else if (edit == m_cells.value(kSource)) {
            lookUpSource();
            if (!m_cells.value(kSourceTitle)->text().isEmpty()) m_inputs.first()->setFocus(Qt::TabFocusReason);
        } else if (edit == m_planEntry && !edit->text().isEmpty()) {
            colourEntryFields(true);
            (m_entry == EntryMode::NewRow ? m_newSource : m_findSource)->setFocus(Qt::TabFocusReason);
        } else if (edit == m_findSource && !m_planEntry->text().isEmpty() && !edit->text().isEmpty()) {
            findRow();
        } else if (edit == m_newSource && !m_planEntry->text().isEmpty() && !edit->text().isEmpty()) {
            locateOrCreate();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lookups and pick lists

void DistributionWindow::lookUpPlan() {
    const std::optional<QString> title = planTitle(m_context.perYear(), m_cells.value(kPlan)->text());
    if (title) {
        m_cells.value(kPlanTitle)->setText(*title);
        return;
    }
    m_cells.value(kPlan)->clear();
    m_cells.value(kPlanTitle)->clear();
    ui::showWarning(this, texts::kNoSuchRecord);
}

void DistributionWindow::lookUpSource() {
    const std::optional<QString> title = sourceTitle(m_context.perYear(), m_cells.value(kSource)->text());
    if (title) {
        m_cells.value(kSourceTitle)->setText(*title);
        return;
    }
    m_cells.value(kPlanTitle)->clear();
    m_cells.value(kSourceTitle)->clear();
    ui::showWarning(this, texts::kNoSuchRecord);
}

void DistributionWindow::pickPlan() {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this, m_rows);
    ui::askPickList(*m_context.registry, {.mode = m_variant.planPickMode, .target = &target});
}

void DistributionWindow::pickSource() {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this, m_rows);
    target.setAction(u"Button24"_s, [this] { pickedSource(); });
    ui::askPickList(*m_context.registry, {.mode = m_variant.sourcePickMode, .target = &target});
}

// Only the new-row mode finds or adds a row for a picked source; elsewhere it is the source of what is shown.
void DistributionWindow::pickedSource() {
    const QString code = m_newSource->text();
    if (m_entry == EntryMode::NewRow) {
        locateOrCreate();
    } else if (m_entry == EntryMode::Find) {
        m_newSource->clear();
        m_findSource->setText(code);
        m_findSource->setFocus(Qt::OtherFocusReason);
    } else {
        m_newSource->clear();
        m_cells.value(kSource)->setText(code);
        lookUpSource();
    }
}

// ---------------------------------------------------------------- modes

void DistributionWindow::showEntryFields(EntryMode mode) {
    const bool entering = mode != EntryMode::Browse;
    m_cells.value(kPlan)->setVisible(!entering);
    m_cells.value(kSource)->setVisible(!entering);
    m_planEntry->setVisible(entering);
    m_findSource->setVisible(mode == EntryMode::Find);
    m_newSource->setVisible(mode == EntryMode::NewRow);
}

void DistributionWindow::colourEntryFields(bool confirmedPlan) {
    m_planEntry->setStyleSheet(confirmedPlan ? kConfirmedStyle : kEntryStyle);
    if (!confirmedPlan) m_findSource->setStyleSheet(kEntryStyle);
}

void DistributionWindow::setEntryMode(EntryMode mode) {
    m_entry = mode;
    // The blank row shows an empty grid; it is never stored.
    if (m_rows->state() != db::RecordCursor::State::Insert || m_rows->isModified()) m_rows->append();
    showEntryFields(mode);
    for (QLineEdit *entry : {m_planEntry, m_findSource, m_newSource}) entry->clear();
    colourEntryFields(false);
    m_newSource->setStyleSheet(kEntryStyle);
    m_planEntry->setFocus(Qt::OtherFocusReason);
    loadRow();
}

void DistributionWindow::leaveEntryMode() {
    if (m_entry == EntryMode::Browse) return;
    m_entry = EntryMode::Browse;
    if (m_rows->state() == db::RecordCursor::State::Insert) m_rows->cancel();
    showEntryFields(EntryMode::Browse);
    loadRow();
}

void DistributionWindow::startFind() {
    if (m_entry != EntryMode::Browse) leaveEntryMode();
    if (!amountsReadable()) return;
    if (!storeImplicitly()) return;
    setEntryMode(EntryMode::Find);
}

void DistributionWindow::findRow() {
    if (m_rows->state() == db::RecordCursor::State::Insert) m_rows->cancel();
    const int found = m_rows->find({{kPlan, m_planEntry->text()}, {kSource, m_findSource->text()}});
    if (found >= 0) {
        m_entry = EntryMode::Browse;
        showEntryFields(EntryMode::Browse);
        m_rows->moveTo(found);
        loadRow();
        return;
    }
    m_rows->append();
    loadRow();
    ui::showWarning(this, texts::kFindNotFound);
    for (QLineEdit *entry : {m_planEntry, m_findSource}) entry->clear();
    colourEntryFields(false);
    m_planEntry->setFocus(Qt::OtherFocusReason);
}

void DistributionWindow::startNewRow() {
    if (!mayWrite(false, true)) return;
    leaveEntryMode();
    m_rows->cancel();
    loadRow();
    // The check of the plan shown: a plan whose first county amount is still empty asks for the plan.
    const QString plan = m_cells.value(kPlan)->text();
    if (m_rows->isOpen() && m_rows->locate(kPlan, plan)) {
        loadRow();
        if (m_cells.value(countyColumn(1, 0))->text().isEmpty())
            ui::showWarning(this, texts::kEnterPlan);
        else
            ui::showPleaseWait(m_context.registry, this);
    }
    setEntryMode(EntryMode::NewRow);
}

void DistributionWindow::locateOrCreate() {
    if (m_rows->state() == db::RecordCursor::State::Insert) m_rows->cancel();
    const QString plan = m_planEntry->text();
    const QString source = m_newSource->text();
    m_entry = EntryMode::Browse;
    showEntryFields(EntryMode::Browse);
    const int found = m_rows->find({{kPlan, plan}, {kSource, source}});
    if (found >= 0) {
        m_rows->moveTo(found);
        loadRow();
    } else {
        m_rows->append();
        loadRow();
        m_cells.value(kPlan)->setText(plan);
        m_cells.value(kSource)->setText(source);
        lookUpPlan();
        lookUpSource();
    }
    m_inputs.first()->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- writes and moves

bool DistributionWindow::mayWrite(bool deleteRight, bool tell) {
    const ui::RightsOutcome outcome = m_context.rights({.right = deleteRight ? ui::Right::Delete : ui::Right::Insert});
    if (ui::allowsWrite(outcome)) return true;
    if (tell && outcome == ui::RightsOutcome::RefusedNotice) ui::showAccessRestricted(m_context.registry, this);
    return false;
}

// Amount cells take whole numbers only, as the amount columns do; a row with another text is not stored.
bool DistributionWindow::amountsReadable() {
    const bool pending = m_rows->state() == db::RecordCursor::State::Edit ||
                         (m_rows->state() == db::RecordCursor::State::Insert && m_rows->isModified());
    if (!pending) return true;
    for (QLineEdit *input : std::as_const(m_inputs)) {
        const QString text = input->text().trimmed();
        if (text.isEmpty() || tryParseAmount(text)) continue;
        ui::showWarning(this, texts::kNotANumber.arg(text));
        input->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// A pending edit goes through the save path before the window moves on; false when the move must not happen.
bool DistributionWindow::storeImplicitly() {
    const bool pending = m_rows->state() == db::RecordCursor::State::Edit ||
                         (m_rows->state() == db::RecordCursor::State::Insert && m_rows->isModified());
    if (!pending) {
        if (m_rows->state() == db::RecordCursor::State::Insert) m_rows->cancel();
        return true;
    }
    if (!mayWrite(false, false)) {
        m_rows->cancel();
        loadRow();
        ui::showWarning(this, ui::texts::kPendingEditDropped);
        return true;
    }
    return m_rows->post();
}

bool DistributionWindow::navigate(const std::function<bool()> &move) {
    leaveEntryMode();
    if (!amountsReadable()) return false;
    if (!storeImplicitly()) return false;
    const bool moved = move();
    loadRow();
    return moved;
}

void DistributionWindow::firstRow() {
    navigate([this] { return m_rows->first(); });
}

void DistributionWindow::previousRow() {
    navigate([this] { return m_rows->previous(); });
}

void DistributionWindow::nextRow() {
    navigate([this] { return m_rows->next(); });
}

void DistributionWindow::lastRow() {
    navigate([this] { return m_rows->last(); });
}

void DistributionWindow::save() {
    leaveEntryMode();
    ui::showPleaseWait(m_context.registry, this);
    if (!mayWrite(false, true)) return;
    if (!amountsReadable()) return;
    const QString plan = m_cells.value(kPlan)->text();
    const QString source = m_cells.value(kSource)->text();
    const bool pending =
        m_rows->state() == db::RecordCursor::State::Edit || m_rows->state() == db::RecordCursor::State::Insert;
    if (pending && !m_rows->post()) return;
    const int first = m_rows->find({{kPlan, plan}, {kSource, source}});
    if (first >= 0) m_rows->moveTo(first);
    loadRow();
}

void DistributionWindow::deleteRow() {
    leaveEntryMode();
    if (!mayWrite(true, true)) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (!m_rows->isOpen() || m_rows->isEmpty() || m_rows->position() < 0) {
        ui::showWarning(this, texts::kNoOtherRecord);
        return;
    }
    m_rows->cancel();
    m_rows->remove();
    loadRow();
}

void DistributionWindow::print() {
    leaveEntryMode();
    if (!amountsReadable() || !storeImplicitly()) return;
    if (m_rows->position() < 0) return;
    const QVariant printed = m_rows->identity();
    QString error;
    const std::optional<DistributionPrint> page =
        distributionPrint(m_context.perYear(), *m_rows, m_variant.printTitle, &error);
    if (!page) {
        ui::showWarning(this, error);
        return;
    }
    if (m_context.preview)
        m_context.preview(page->reportTemplate, page->data, this);
    else
        report::ReportPreview::preview(page->reportTemplate, page->data, this);
    // Back on the printed row, read anew.
    m_rows->refresh();
    const int row = m_rows->find({{u"ID"_s, printed}});
    if (row >= 0) m_rows->moveTo(row);
    loadRow();
}

void DistributionWindow::exitWindow() {
    m_entry = EntryMode::Browse;
    m_rows->cancel();
    m_rows->close();
    QDialog::reject();
}

void DistributionWindow::reject() {
    exitWindow();
}

} // namespace vartash::notifications
