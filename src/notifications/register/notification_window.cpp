#include "notifications/register/notification_window.h"

#include "basedata/pick_lists/projects_of_plan.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/typed_date.h"
#include "db/column_contents.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "notifications/code_lookups.h"
#include "notifications/notification_texts.h"
#include "ui/amount_edit.h"
#include "ui/column_total.h"
#include "ui/cut_figures.h"
#include "ui/grid_editor.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::notifications {

using namespace Qt::StringLiterals;

namespace {

// The typed columns in the order of the Enter chain.
const QStringList &chainColumns() {
    static const QStringList columns{u"tarikh"_s,          u"ablagh"_s,         creditColumns()[0],
                                     creditColumns()[1],   creditColumns()[2],  receivedColumns()[0],
                                     receivedColumns()[1], receivedColumns()[2]};
    return columns;
}

// The typed amount columns with their names in messages: the grid's headings over their column captions.
const QList<QPair<QString, QString>> &amountColumnTitles() {
    static const QList<QPair<QString, QString>> titles = [] {
        QList<QPair<QString, QString>> out;
        const QStringList chapters{texts::kFirst, texts::kSecond, texts::kSeventh};
        for (int i = 0; i < 3; ++i)
            out.append({creditColumns()[size_t(i)],
                        u"%1 %2 %3"_s.arg(texts::kHeadNotified, texts::kHeadChapter, chapters.at(i))});
        for (int i = 0; i < 3; ++i)
            out.append({receivedColumns()[size_t(i)],
                        u"%1 %2 %3"_s.arg(texts::kHeadReceived, texts::kHeadChapter, chapters.at(i))});
        return out;
    }();
    return titles;
}

// The grid's amounts: whole rials of the decimal(18,0) columns, signs taken as in every grid of the program.
constexpr AmountRules kGridAmounts{.negativeAllowed = true, .maxDigits = ui::AmountEdit::kMaxDigits};

// A row's amounts of one side (credit or received) added exactly, typed texts read as they will be stored.
AmountSum rowSum(const db::RecordCursor &rows, const std::array<QString, 3> &columns) {
    AmountSum sum;
    for (const QString &column : columns) {
        const QVariant value = rows.value(column);
        sum.add(value.typeId() == QMetaType::QString ? readTypedAmount(value.toString(), kGridAmounts).value.value_or(0)
                                                     : rows.amount(column));
    }
    return sum;
}

// The row-total columns are computed at save: their cells open no editor, and show their figures as the grid's other
// cells do.
class ShownOnlyDelegate : public ui::FigureCellDelegate {
public:
    using FigureCellDelegate::FigureCellDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override {
        return nullptr;
    }
};

} // namespace

NotificationWindow::NotificationWindow(ui::WindowContext context, QWidget *parent)
    : GridForm(context, kNotificationTable, parent), m_context(std::move(context)) {
    setObjectName(kNotificationWindow);
    setWindowTitle(texts::kRegisterCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_rows = recordCursor();
    m_grid = grid();
    m_rows->setDatabase(m_context.perYear());
    m_rows->setOrderBy({u"ID"_s});
    // Every store, the implicit ones of a move in the grid too, runs the save path with its rights test; the rows
    // never carried a stamp.
    setStamp(Stamp::None);
    // The row sums stored beside the amounts.
    const auto listed = [](const std::array<QString, 3> &columns) {
        return QStringList(columns.cbegin(), columns.cend());
    };
    addRowTotal({u"jam_atbar"_s, listed(creditColumns())});
    addRowTotal({u"jam_daryafti"_s, listed(receivedColumns())});
    connect(m_rows, &db::RecordCursor::pendingDropped, this,
            [this](const QString &) { ui::showWarning(this, ui::texts::kPendingEditDropped); });

    auto *layout = new QVBoxLayout(this);
    auto *keys = new QGridLayout;
    m_plan = box(u"Edit1"_s, false);
    m_planTitle = box(u"DBEdit15"_s, true);
    m_source = box(u"Edit3"_s, false);
    m_sourceTitle = box(u"DBEdit16"_s, true);
    m_project = box(u"Edit2"_s, false);
    m_projectTitle = box(u"DBEdit2"_s, true);
    QPushButton *planPick = button(u"BitBtn1"_s, u"F1"_s);
    QPushButton *projectPick = button(u"BitBtn3"_s, u"F1"_s);
    connect(planPick, &QPushButton::clicked, this, &NotificationWindow::pickPlan);
    connect(projectPick, &QPushButton::clicked, this, &NotificationWindow::pickProject);
    keys->addWidget(new QLabel(texts::kPlanLabel, this), 0, 0);
    keys->addWidget(m_plan, 0, 1);
    keys->addWidget(planPick, 0, 2);
    keys->addWidget(m_planTitle, 0, 3);
    keys->addWidget(new QLabel(texts::kSourceLabel, this), 1, 0);
    keys->addWidget(m_source, 1, 1);
    keys->addWidget(m_sourceTitle, 1, 3);
    keys->addWidget(new QLabel(texts::kProjectLabel, this), 2, 0);
    keys->addWidget(m_project, 2, 1);
    keys->addWidget(projectPick, 2, 2);
    keys->addWidget(m_projectTitle, 2, 3);
    layout->addLayout(keys);
    connect(m_plan, &QLineEdit::returnPressed, this, &NotificationWindow::lookUpPlan);
    connect(m_source, &QLineEdit::returnPressed, this, &NotificationWindow::lookUpSource);
    connect(m_project, &QLineEdit::returnPressed, this, &NotificationWindow::chooseProject);
    m_plan->installEventFilter(this);
    m_project->installEventFilter(this);

    const QString chapter = texts::kHeadChapter + u" "_s;
    QList<ui::GridColumn> columns{{u"tarikh"_s, texts::kHeadDate, QString(), 88},
                                  {u"ablagh"_s, texts::kHeadNumber, QString(), 88},
                                  {creditColumns()[0], chapter + texts::kFirst, u"#,"_s, 88},
                                  {creditColumns()[1], chapter + texts::kSecond, u"#,"_s, 88},
                                  {creditColumns()[2], chapter + texts::kSeventh, u"#,"_s, 88},
                                  {u"jam_atbar"_s, texts::kSum, u"#,"_s, 88},
                                  {receivedColumns()[0], chapter + texts::kFirst, u"#,"_s, 88},
                                  {receivedColumns()[1], chapter + texts::kSecond, u"#,"_s, 88},
                                  {receivedColumns()[2], chapter + texts::kSeventh, u"#,"_s, 88},
                                  {u"jam_daryafti"_s, texts::kSum, u"#,"_s, 88}};
    // The date is read as every date box reads it; an amount's refusal names its half, since both have a «فصل دوم».
    columns[0].typedDate = true;
    for (ui::GridColumn &column : columns)
        for (const auto &[field, title] : amountColumnTitles())
            if (column.field == field) column.messageTitle = title;
    m_grid->setColumns(columns);
    connect(m_grid, &ui::GridEditor::enterPressed, this, [this](const QString &) { enterInGrid(); });
    // F7 deletes in the grid only; the question comes before the rights test (deleteRow).
    setCommandHandler(Command::Delete, [this] { deleteRow(); });
    setRightsRequest(Command::Delete, std::nullopt);
    commandAction(Command::Delete, QString(), texts::kDeleteItem);
    setCommandScope(Command::Delete, m_grid);
    // F2 is the save at the end of the chain.
    setCommandHandler(Command::Save, [this] { saveRow(); });
    setCommandHandler(Command::Close, [this] { closeSelection(); });
    auto *backKey = new QAction(texts::kBackItem, m_grid);
    backKey->setShortcut(Qt::Key_Escape);
    backKey->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(backKey, &QAction::triggered, this, [this] { m_plan->setFocus(Qt::OtherFocusReason); });
    m_grid->addAction(backKey);

    // The headings stand over their four columns and each total under its column, wherever the grid's columns
    // widen to their figures or scroll sideways.
    auto *heads = new ui::ColumnAlignedBar(m_grid, this);
    heads->setObjectName(u"headings"_s);
    const struct {
        const char *name;
        QString caption;
        QString first, last;
    } headings[] = {{"Label4", texts::kHeadNotified, creditColumns()[0], u"jam_atbar"_s},
                    {"Label5", texts::kHeadReceived, receivedColumns()[0], u"jam_daryafti"_s}};
    for (const auto &h : headings) {
        auto *heading = new QLabel(h.caption, this);
        heading->setObjectName(QString::fromLatin1(h.name));
        heading->setAlignment(Qt::AlignCenter);
        heading->setFrameShape(QFrame::StyledPanel);
        heads->place(heading, h.first, h.last);
    }
    layout->addWidget(heads);
    layout->addWidget(m_grid, 1);

    auto *totals = new ui::ColumnAlignedBar(m_grid, this);
    totals->setObjectName(u"totals"_s);
    auto *sumLabel = new QLabel(texts::kSumLabel, this);
    sumLabel->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    totals->place(sumLabel, u"tarikh"_s, u"ablagh"_s);
    const QStringList totalled{creditColumns()[0],   creditColumns()[1],   creditColumns()[2],   u"jam_atbar"_s,
                               receivedColumns()[0], receivedColumns()[1], receivedColumns()[2], u"jam_daryafti"_s};
    int next = 0;
    for (const char *name : {"Edit9", "Edit10", "Edit11", "Edit12", "Edit15", "Edit14", "Edit13", "Edit16"}) {
        QLineEdit *total = box(QString::fromLatin1(name), true);
        m_totals << total;
        totals->place(total, totalled.at(next++));
    }
    layout->addWidget(totals);

    auto *bar = new QHBoxLayout;
    QPushButton *first = button(u"BitBtn7"_s, texts::kFirst);
    QPushButton *last = button(u"BitBtn8"_s, texts::kLastButton);
    QPushButton *specific = button(u"BitBtn11"_s, texts::kSpecificRecordButton);
    // The search and print buttons have no work behind them in this window.
    QPushButton *search = button(u"BitBtn9"_s, texts::kSearchButton);
    QPushButton *print = button(u"BitBtn12"_s, texts::kPrintButton);
    search->setEnabled(false);
    print->setEnabled(false);
    QPushButton *exit = button(u"BitBtn10"_s, texts::kExitButton);
    connect(first, &QPushButton::clicked, this, [this] {
        if (m_rows->isOpen()) m_rows->first();
    });
    connect(last, &QPushButton::clicked, this, [this] {
        if (m_rows->isOpen()) m_rows->last();
    });
    connect(specific, &QPushButton::clicked, this, [this] { m_plan->setFocus(Qt::OtherFocusReason); });
    // Its caption promises F9, the search key.
    setCommandHandler(Command::Search, [specific] { specific->click(); });
    connect(exit, &QPushButton::clicked, this, &NotificationWindow::reject);
    for (QPushButton *b : {first, last, specific, search, print, exit}) bar->addWidget(b);
    layout->addLayout(bar);
}

QLineEdit *NotificationWindow::box(const QString &name, bool readOnly) {
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    if (readOnly) edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QPushButton *NotificationWindow::button(const QString &name, const QString &caption) {
    return addButton(name, caption);
}

// ---------------------------------------------------------------- showing and closing

void NotificationWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    m_rows->setDatabase(m_context.perYear());
    m_rows->cancel();
    m_rows->close();
    m_selectionOpen = false;
    m_key = {};
    m_chainStep = 0;
    for (QLineEdit *edit : {m_plan, m_planTitle, m_source, m_sourceTitle, m_project, m_projectTitle}) edit->clear();
    for (QLineEdit *total : std::as_const(m_totals)) total->clear();
    resize(951, 622);
    m_plan->setFocus(Qt::OtherFocusReason);
}

void NotificationWindow::closeSelection() {
    // Closing drops what was typed and not saved, as closing the table does.
    m_selectionOpen = false;
    closeTable();
}

bool NotificationWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (watched == m_plan) {
            pickPlan();
            return true;
        }
        if (watched == m_project) {
            pickProject();
            return true;
        }
    }
    return GridForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- lookups

void NotificationWindow::lookUpPlan() {
    // A plan typed in Persian or Arabic-Indic digits is the plan of its Latin digits; the box then shows them, since
    // the selection is chosen and written by its text.
    const QString plan = db::codeAsStored(m_plan->text());
    const std::optional<QString> title = planTitle(m_context.perYear(), plan);
    if (title && plan != m_plan->text()) m_plan->setText(plan);
    if (!title) {
        ui::showWarning(this, texts::kNoSuchRecord);
        m_planTitle->clear();
        m_plan->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_planTitle->setText(*title);
    // Most notifications come from the national source: the plan proposes it.
    m_source->setText(u"2"_s);
    lookUpSource();
}

void NotificationWindow::lookUpSource() {
    const std::optional<QString> code = sourceCode(m_source->text());
    const std::optional<QString> title = code ? sourceTitle(m_context.perYear(), *code) : std::nullopt;
    if (!title) {
        ui::showWarning(this, texts::kNoSuchRecord);
        m_sourceTitle->clear();
        m_source->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The selection is chosen and written by the code found ("۰۲" is source 2, its rows hold "2").
    m_source->setText(*code);
    m_sourceTitle->setText(*title);
    m_project->setFocus(Qt::OtherFocusReason);
}

void NotificationWindow::chooseProject() {
    const QString project = db::codeAsStored(m_project->text()); // read as the plan is
    const std::optional<QString> title = projectTitle(m_context.perYear(), project);
    if (title && project != m_project->text()) m_project->setText(project);
    if (!title) {
        ui::showWarning(this, texts::kNoSuchRecord);
        m_project->setFocus(Qt::OtherFocusReason);
    } else {
        m_projectTitle->setText(*title);
        m_grid->commitCell();
        dropBlankRow();
        // A row being typed belongs to the selection it was typed in: it is stored there before the selection
        // changes, or dropped with a word when its save is refused.
        const bool pending = m_rows->state() == db::RecordCursor::State::Edit ||
                             (m_rows->state() == db::RecordCursor::State::Insert && m_rows->isModified());
        if (pending && !storeRow(false)) {
            m_rows->cancel();
            ui::showWarning(this, ui::texts::kPendingEditDropped);
        }
        m_key = {m_plan->text(), typedSource(), m_project->text()};
        m_keyTitles = {m_planTitle->text(), m_projectTitle->text(), m_sourceTitle->text()};
        m_rows->setDatabase(m_context.perYear());
        m_rows->setFilter(selectionFilter(m_key));
        if (!m_rows->open()) {
            m_selectionOpen = m_rows->isOpen();
            return;
        }
        m_selectionOpen = true;
        const QStringList fields = m_rows->fieldNames();
        for (const char *shown : {"jam_atbar", "jam_daryafti"}) {
            const int column = fields.indexOf(QString::fromLatin1(shown));
            if (column >= 0) m_grid->setItemDelegateForColumn(column, new ShownOnlyDelegate(m_grid));
        }
    }
    if (m_projectTitle->text().isEmpty() || !m_selectionOpen) return;
    refreshTotals(true);
    if (m_rows->isEmpty())
        offerEmptyRow();
    else
        m_rows->last();
    m_chainStep = 0;
    focusChainColumn(0);
}

void NotificationWindow::pickPlan() {
    if (!m_context.registry) return;
    ui::WidgetPickTarget target(this);
    target.setAction(u"Button1"_s, [this] { lookUpPlan(); });
    ui::askPickList(*m_context.registry, {.mode = u"TForm9.Button7"_s, .target = &target});
}

void NotificationWindow::pickProject() {
    if (!m_context.registry) return;
    QString error;
    const std::optional<db::Condition> filter =
        basedata::projectsOfPlanFilter(m_context.perYear(), m_plan->text(), &error);
    if (!filter) {
        ui::showWarning(this, error);
        return;
    }
    ui::WidgetPickTarget target(this);
    target.setAction(u"MenuItem55"_s, [this] { chooseProject(); });
    ui::askPickList(*m_context.registry, {.mode = u"TForm13.Button4"_s, .target = &target, .tableFilter = *filter});
}

// ---------------------------------------------------------------- the grid

QString NotificationWindow::chainColumn() const {
    return chainColumns().at(m_chainStep);
}

void NotificationWindow::focusChainColumn(int step) {
    m_chainStep = step;
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->focusField(chainColumns().at(step));
}

void NotificationWindow::enterInGrid() {
    if (!m_selectionOpen) return;
    if (m_chainStep == chainColumns().size() - 1) {
        saveRow();
        return;
    }
    const int next = m_chainStep + 1;
    if (next == chainColumns().size() - 1) fillKeysAndTitles(true);
    focusChainColumn(next);
}

void NotificationWindow::fillKeysAndTitles(bool fromBoxes) {
    // The chain and its save take the boxes as they stand; a row stored on the way elsewhere keeps its selection.
    const QStringList values = fromBoxes
                                   ? QStringList{m_plan->text(),      m_project->text(),      typedSource(),
                                                 m_planTitle->text(), m_projectTitle->text(), m_sourceTitle->text()}
                                   : QStringList{m_key.plan,           m_key.project,        m_key.source,
                                                 m_keyTitles.value(0), m_keyTitles.value(1), m_keyTitles.value(2)};
    const QStringList columns{u"tarh"_s, u"proje"_s, u"manb"_s, u"onvan_tarh"_s, u"onvan_proje"_s, u"onvan_manb"_s};
    for (int i = 0; i < columns.size(); ++i)
        if (m_rows->text(columns.at(i)) != values.at(i)) m_rows->setValue(columns.at(i), values.at(i));
}

QString NotificationWindow::typedSource() const {
    return sourceCode(m_source->text()).value_or(m_source->text());
}

// The date as the row holds it, when it is new to the row (a row's stored date of an older shape stays as it is
// while its other cells are changed).
std::optional<QString> NotificationWindow::changedDate() const {
    const QString date = m_rows->text(u"tarikh"_s);
    const bool changed = m_rows->state() == db::RecordCursor::State::Insert ||
                         date != m_rows->valueAt(m_rows->position(), u"tarikh"_s).toString();
    if (!changed || date.trimmed().isEmpty()) return std::nullopt;
    return date;
}

// A typed date is read by the rule of every date box and a typed amount by the kit's rule (signs taken, as in every
// grid): a text either refuses stops the save, naming its column, with nothing written.
bool NotificationWindow::validate() {
    if (const std::optional<QString> date = changedDate()) {
        const TypedDate typed = readTypedDate(*date);
        if (!typed.ok()) {
            ui::showWarning(
                this, ui::texts::kAmountRefusedInField.arg(texts::kHeadDate, *date, typed.check.message.trimmed()));
            m_grid->focusField(u"tarikh"_s);
            return false;
        }
    }
    for (const auto &[column, title] : amountColumnTitles()) {
        const QVariant value = m_rows->value(column);
        if (value.isNull() || value.typeId() != QMetaType::QString) continue;
        const TypedAmount typed = readTypedAmount(value.toString(), kGridAmounts);
        if (typed.ok()) continue;
        ui::showWarning(
            this, ui::texts::kAmountRefusedInField.arg(title, value.toString(), amountRefusalText(typed.refusal)));
        m_grid->focusField(column);
        return false;
    }
    // The row sums are stored beside the amounts: one past its column's digits stops the save, naming it.
    for (const bool credit : {true, false}) {
        const std::array<QString, 3> &columns = credit ? creditColumns() : receivedColumns();
        const AmountSum sum = rowSum(*m_rows, columns);
        if (sum.fitsColumn()) continue;
        ui::showWarning(this,
                        amountOutOfRangeText(
                            credit ? u"جمع اعتبار ابلاغي رديف" : u"جمع دريافتي رديف",
                            u"ابلاغ طرح %1، منبع %2، پروژه %3"_s.arg(m_key.plan, m_key.source, m_key.project), sum));
        m_grid->focusField(columns[0]);
        return false;
    }
    return true;
}

// The typed date is stored in its stored form, the typed amounts as the numbers they read as, and the row sums as
// numbers beside them.
void NotificationWindow::fillRowSums() {
    if (const std::optional<QString> date = changedDate()) m_rows->setValue(u"tarikh"_s, readTypedDate(*date).stored);
    for (const auto &[column, title] : amountColumnTitles()) {
        const QVariant value = m_rows->value(column);
        if (value.typeId() != QMetaType::QString) continue;
        const TypedAmount typed = readTypedAmount(value.toString(), kGridAmounts);
        m_rows->setValue(column, typed.value ? QVariant(*typed.value) : QVariant());
    }
    // The row sums follow, worked out by the form from the amounts as stored (declared with the grid).
}

bool NotificationWindow::mayWrite(ui::Right right, bool tell) {
    const ui::RightsRequest request{.right = right};
    return tell ? rightsAllow(request) : rightsGranted(request);
}

void NotificationWindow::beforePost() {
    fillKeysAndTitles(m_explicitSave);
    fillRowSums();
}

bool NotificationWindow::writeExtraRows(const QSqlDatabase &db, QString *error) {
    return writeSelectionTotals(db, m_key, error).has_value();
}

void NotificationWindow::afterSave() {
    if (!m_explicitSave) ui::runLaterWhileShown(this, 0, [this] { refreshTotals(false); });
}

// Keys, titles and row sums, the row and the selection totals in one transaction; false leaves the row as it was
// typed.
bool NotificationWindow::storeRow(bool explicitSave) {
    QScopedValueRollback explicitly(m_explicitSave, explicitSave);
    return save() == ui::SaveOutcome::Saved;
}

bool NotificationWindow::saveRow() {
    // A refused cell keeps its text and the keyboard, and the row stays where it is.
    if (!m_grid->commitCell(ui::GridEditor::Refused::Kept)) return false;
    if (m_rows->state() == db::RecordCursor::State::Browse && !m_rows->isModified() && m_rows->position() < 0)
        return false;
    const bool wasNew = m_rows->state() == db::RecordCursor::State::Insert;
    const int savedAt = m_rows->position();
    if (!storeRow(true)) return false;
    const QVariant saved = m_rows->identity();
    m_rows->refresh();
    refreshTotals(false);
    const int row = m_rows->find({{u"ID"_s, saved}});
    if (!wasNew && row >= 0 && row + 1 < m_rows->rowCount())
        m_rows->moveTo(row + 1);
    else if (!wasNew && row < 0 && savedAt + 1 < m_rows->rowCount())
        m_rows->moveTo(savedAt + 1);
    else
        offerEmptyRow();
    focusChainColumn(0);
    return true;
}

void NotificationWindow::deleteRow() {
    if (!m_selectionOpen || (m_rows->isEmpty())) return;
    m_grid->commitCell();
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (m_rows->state() == db::RecordCursor::State::Insert) {
        m_rows->cancel();
        return;
    }
    if (!mayWrite(ui::Right::Delete, true)) return;
    const QVariant id = m_rows->identity();
    QString error;
    const bool done = m_rows->inTransaction([&](QString *failure) {
        return db::deleteWhere(m_rows->database(), kNotificationTable, db::Condition::equals(u"ID"_s, id), failure) >=
                   0 &&
               writeSelectionTotals(m_rows->database(), m_key, failure).has_value();
    });
    if (!done) return;
    refreshTotals(false);
    if (m_rows->isEmpty()) offerEmptyRow();
}

void NotificationWindow::refreshTotals(bool write) {
    QString error;
    std::optional<SelectionTotals> totals;
    // Writing the totals is a write of the window: it follows the rights of its saves, silently.
    if (write && mayWrite(ui::Right::Insert, false)) {
        db::Transaction transaction(m_rows->database());
        totals = writeSelectionTotals(m_rows->database(), m_key, &error);
        if (totals && !transaction.commit()) error = transaction.error();
    } else {
        totals = readSelectionTotals(m_rows->database(), m_key, &error);
    }
    if (!error.isEmpty()) ui::showWarning(this, error);
    if (totals)
        showTotals(*totals);
    else // no figure rather than the last one shown
        for (QLineEdit *total : std::as_const(m_totals)) total->clear();
}

void NotificationWindow::showTotals(const SelectionTotals &t) {
    const QList<qint64> values{t.credit[0],   t.credit[1],   t.credit[2],   t.creditRows,
                               t.received[0], t.received[1], t.received[2], t.receivedRows};
    for (int i = 0; i < values.size(); ++i) m_totals.at(i)->setText(formatAmount(values.at(i), u"#,##0"));
}

void NotificationWindow::offerEmptyRow() {
    if (m_rows->state() != db::RecordCursor::State::Insert) m_rows->append();
}

void NotificationWindow::dropBlankRow() {
    if (m_rows->state() == db::RecordCursor::State::Insert && !m_rows->isModified()) m_rows->cancel();
}

} // namespace vartash::notifications

#include "moc_notification_window.cpp"
