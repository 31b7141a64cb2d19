#include "ui/search_window.h"

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/typed_date.h"
#include "db/column_contents.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_range.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/screen_placement.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSqlError>
#include <QThread>
#include <QTimer>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include <atomic>

namespace vartash::ui {

// The worker thread of a search over a large table: it reads the first rows of a filter on a connection of its
// own to the window's database, opened on the worker's thread, and hands them to the window on the window's thread. A
// request overtaken by a newer one before the worker takes it up is not read at all.
class BackgroundRows {
public:
    BackgroundRows() : m_worker(new QObject) {
        m_worker->moveToThread(&m_thread);
        QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
        m_thread.setObjectName(QStringLiteral("search rows"));
        m_thread.start();
    }
    ~BackgroundRows() {
        // A read under way ends first; the connection is closed on the thread that opened it.
        m_latest.store(0);
        QMetaObject::invokeMethod(
            m_worker, [this] { closeConnection(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    using Done = std::function<void(quint64 generation, const db::RecordCursor::RowsRead &read)>;
    void read(const QSqlDatabase &source, quint64 generation, db::RecordCursor::RowsRead read, QObject *receiver,
              Done done) {
        m_latest.store(generation);
        QMetaObject::invokeMethod(
            m_worker,
            [this, sourceName = source.connectionName(), file = source.databaseName(), generation,
             read = std::move(read), receiver, done = std::move(done)]() mutable {
                if (m_latest.load() != generation) return; // typed over before it was read
                QString error;
                const QSqlDatabase db = connection(sourceName, file, &error);
                if (!db.isOpen())
                    read.error = error;
                else
                    read.run(db);
                QMetaObject::invokeMethod(
                    receiver, [done = std::move(done), generation, read = std::move(read)] { done(generation, read); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

private:
    // On the worker's thread: its own connection to the window's database, opened as every connection of the program
    // is (exact LIKE on SQLite, the lock timeout on SQL Server), and opened again when the window's connection points
    // elsewhere.
    QSqlDatabase connection(const QString &sourceName, const QString &file, QString *error) {
        if (!m_name.isEmpty() && (m_sourceName != sourceName || m_file != file)) closeConnection();
        if (m_name.isEmpty()) {
            m_name = QStringLiteral("search_rows_%1").arg(quintptr(this));
            m_sourceName = sourceName;
            m_file = file;
            if (!db::openCopyOfConnection(sourceName, m_name, error)) {
                closeConnection(); // the next read tries again
                return {};
            }
        }
        return QSqlDatabase::database(m_name, false);
    }
    void closeConnection() {
        if (m_name.isEmpty()) return;
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
        m_name.clear();
    }

    QThread m_thread;
    QObject *m_worker;
    std::atomic<quint64> m_latest{0};
    // The worker's connection; read and written on the worker's thread only.
    QString m_name, m_sourceName, m_file;
};

namespace {

const char *kRejectedProperty = "criterionRejected";

void markRejected(QLineEdit *edit, bool rejected) {
    if (edit->property(kRejectedProperty).toBool() == rejected) return;
    edit->setProperty(kRejectedProperty, rejected);
    // A text that cannot be a number is shown as such; it finds nothing.
    edit->setStyleSheet(rejected ? QStringLiteral("QLineEdit { background: #ffd6d6; }") : QString());
}

// Criteria whose texts are Persian dates.
bool isDateCriterion(CriterionMatch match) {
    return match == CriterionMatch::DateRangeFrom || match == CriterionMatch::DateRangeTo ||
           match == CriterionMatch::AtLeast || match == CriterionMatch::AtMost;
}

// A typed number with an optional fraction (a heading code such as "50.2"): the sign and the whole part read by the
// amount rule, the fraction's digits by the code rule, so Persian and Arabic-Indic digits read as everywhere else.
std::optional<double> typedDecimal(const QString &typed) {
    const QString text = typed.trimmed();
    qsizetype point = text.indexOf(u'.');
    if (point < 0) point = text.indexOf(QChar(0x066B)); // the Arabic decimal separator
    const TypedAmount whole = readTypedAmount(point < 0 ? text : text.left(point), {.negativeAllowed = true});
    if (!whole.ok() || !whole.value) return std::nullopt;
    QString number = text.startsWith(u'-') ? QStringLiteral("-") : QString();
    number += plainAmount(*whole.value < 0 ? -*whole.value : *whole.value);
    if (point >= 0) {
        const QString fraction = text.mid(point + 1);
        const std::optional<qint64> digits = readTypedCode(fraction);
        if (!digits || fraction.trimmed().size() != fraction.size()) return std::nullopt;
        number += u'.' + QString::number(*digits).rightJustified(fraction.size(), u'0');
    }
    return number.toDouble();
}

// A typed whole number (an amount, a number kept as text) by the amount rule; nullopt for any other text.
std::optional<qint64> typedWholeNumber(const QString &typed) {
    const TypedAmount amount = readTypedAmount(typed, {.negativeAllowed = true});
    return amount.ok() ? amount.value : std::nullopt;
}

} // namespace

SearchWindow::SearchWindow(SearchDefinition definition, WindowContext context, std::function<QSqlDatabase()> database,
                           QWidget *parent)
    : QDialog(parent), m_definition(std::move(definition)), m_context(std::move(context)),
      m_database(std::move(database)) {
    setObjectName(m_definition.windowName);
    setWindowTitle(m_definition.caption);
    // It closes only through its cancel button (or Esc), or with the window it searches for. A dialog, so that the
    // window manager keeps it above the window it is opened from (it is told so of no plain window), in the layer of
    // that window: a click on its opener never covers it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!m_definition.modes.isEmpty()) m_mode = m_definition.modes.first();

    m_cursor = new db::RecordCursor(m_database ? m_database() : QSqlDatabase(), m_definition.table, this);
    // Nothing is typed into this grid; a change that somehow appears is never written on a move.
    m_cursor->setPendingPolicy(db::RecordCursor::PendingPolicy::Drop);

    if (m_definition.typingPauseMs > 0) {
        m_typingPause = new WindowTimer(this);
        m_typingPause->setSingleShot(true);
        m_typingPause->setInterval(m_definition.typingPauseMs);
        // The typed criteria's rows are read in the background; any other change reads them at once.
        connect(m_typingPause, &QTimer::timeout, this, [this] {
            buildFilter();
            reread(true);
        });
    }

    auto *layout = new QVBoxLayout(this);
    buildCriteria(layout);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setRecordCursor(m_cursor);
    m_grid->setColumns(m_definition.columns);
    m_grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (m_definition.doubleClickChooses)
        connect(m_grid->view(), &QTableView::doubleClicked, this, [this] { handBack(); });
    m_gridMenu = new QMenu(this);
    m_grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_gridMenu->popup(m_grid->view()->viewport()->mapToGlobal(at)); });
    layout->addWidget(m_grid, 1);
    for (const PredefinedFilter &filter : std::as_const(m_definition.filters))
        addGridMenuItem(filter.objectName, filter.caption,
                        [this, name = filter.objectName] { applyPredefinedFilter(name); });

    auto *totals = new QHBoxLayout;
    for (const SearchTotal &total : std::as_const(m_definition.totals)) {
        totals->addWidget(new QLabel(total.label, this));
        auto *edit = new QLineEdit(this);
        edit->setObjectName(total.objectName);
        edit->setReadOnly(true);
        edit->setLayoutDirection(Qt::LeftToRight);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(edit);
        m_totalEdits.insert(total.column, edit);
    }
    layout->addLayout(totals);

    m_buttons = new QHBoxLayout;
    m_findButton = addButton(QStringLiteral("BitBtn5"), m_definition.captions.find, [this] { search(); });
    m_findButton->setDefault(true);
    m_findButton->setShortcut(QKeySequence(Qt::Key_F9));
    if (!m_definition.totals.isEmpty())
        addButton(QStringLiteral("BitBtn2"), m_definition.captions.total, [this] { computeTotals(); });
    m_handBackButton = addButton(QStringLiteral("BitBtn3"), m_definition.captions.show, [this] { handBack(); });
    addButton(QStringLiteral("BitBtn6"), m_definition.captions.cancel, [this] { reject(); });
    layout->addLayout(m_buttons);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::buildCriteria(QLayout *into) {
    m_criteriaPanel = new QWidget(this);
    auto *grid = new QGridLayout(m_criteriaPanel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_criteriaLayout = grid;
    int row = 0;
    for (const CriteriaGroup &group : std::as_const(m_definition.groups)) {
        const bool alwaysOn = group.checkBoxName.isEmpty();
        QCheckBox *box = nullptr;
        if (!alwaysOn) {
            box = new QCheckBox(group.caption, m_criteriaPanel);
            box->setObjectName(group.checkBoxName);
            grid->addWidget(box, row, 0);
        }
        const int index = int(m_groupBoxes.size());
        m_groupBoxes.append(box);
        QList<QLineEdit *> edits;
        QLineEdit *rangeStart = nullptr;
        int column = 1;
        for (const SearchCriterion &criterion : group.criteria) {
            if (!criterion.label.isEmpty()) grid->addWidget(new QLabel(criterion.label, m_criteriaPanel), row, column);
            ++column;
            auto *edit = new QLineEdit(m_criteriaPanel);
            if (criterion.match == CriterionMatch::DateRangeFrom || criterion.match == CriterionMatch::AtLeast)
                rangeStart = edit;
            // Enter in a range's start goes on to its end.
            if ((criterion.match == CriterionMatch::DateRangeTo || criterion.match == CriterionMatch::AtMost) &&
                rangeStart)
                connect(rangeStart, &QLineEdit::returnPressed, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
            edit->setObjectName(criterion.objectName);
            edit->setEnabled(alwaysOn);
            if (criterion.match == CriterionMatch::WholeNumberEquals ||
                criterion.match == CriterionMatch::WholeNumberAsText ||
                criterion.match == CriterionMatch::NumberEquals) {
                edit->setLayoutDirection(Qt::LeftToRight);
                edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (criterion.live)
                connect(edit, &QLineEdit::textChanged, this, [this] {
                    if (m_settingCriteria) return;
                    if (m_typingPause)
                        m_typingPause->start(); // searched once the typing pauses
                    else
                        rebuildFilter();
                });
            grid->addWidget(edit, row, column++);
            edits.append(edit);
        }
        m_groupEdits.append(edits);
        if (box) connect(box, &QCheckBox::toggled, this, [this, index](bool ticked) { setGroupTicked(index, ticked); });
        ++row;
    }
    into->addWidget(m_criteriaPanel);
}

void SearchWindow::setGroupTicked(int group, bool ticked) {
    const QList<QLineEdit *> &edits = m_groupEdits.at(group);
    if (ticked) {
        for (QLineEdit *edit : edits) edit->setEnabled(true);
        if (!edits.isEmpty()) edits.first()->setFocus(Qt::OtherFocusReason);
        return;
    }
    bool hadText = false;
    {
        QScopedValueRollback setting(m_settingCriteria, true);
        for (QLineEdit *edit : edits) {
            hadText = hadText || !edit->text().isEmpty();
            edit->clear();
            markRejected(edit, false);
            edit->setEnabled(false);
        }
    }
    if (hadText) rebuildFilter();
}

QString SearchWindow::criterionTitle(const QLineEdit *edit) const {
    // The box is named as the window shows it: its group's caption, then its own label when it has one.
    for (int g = 0; g < m_groupEdits.size(); ++g) {
        const qsizetype c = m_groupEdits.at(g).indexOf(const_cast<QLineEdit *>(edit));
        if (c < 0) continue;
        const CriteriaGroup &group = m_definition.groups.at(g);
        QStringList parts;
        for (const QString &label : {group.caption, group.criteria.at(c).label})
            if (const QString part = fieldTitleFromLabel(label); !part.isEmpty()) parts << part;
        return parts.join(u' ');
    }
    return {};
}

std::optional<QString> SearchWindow::criterionDate(QLineEdit *edit) const {
    if (edit->text().trimmed().isEmpty()) return QString();
    const TypedDate date = readTypedDate(edit->text());
    markRejected(edit, !date.ok());
    if (date.ok()) return date.stored;
    if (!m_refusedDate) {
        m_refusedDate = edit;
        m_refusedDateMessage = db::dateRefusalText(criterionTitle(edit), edit->text(), date.check);
    }
    return std::nullopt;
}

std::optional<db::Condition> SearchWindow::criterionCondition(int group, int index) const {
    const SearchCriterion &criterion = m_definition.groups.at(group).criteria.at(index);
    QLineEdit *edit = m_groupEdits.at(group).at(index);
    QString text = edit->text();
    // A code column's criterion is read as codes are stored: Persian digits and blanks around find what the plain
    // code finds; blanks alone restrict nothing.
    if (db::columnContents(m_definition.table, criterion.column) == db::ColumnContents::Code) {
        text = db::codeAsStored(text);
        if (text.isEmpty()) return std::nullopt;
    }
    // A name column's criterion is matched as names are, whatever digits and invisible marks either side holds.
    const bool name = db::columnContents(m_definition.table, criterion.column) == db::ColumnContents::Name;
    if (isDateCriterion(criterion.match)) {
        // A date typed with a four-digit year is searched in its stored form; an impossible one finds nothing.
        const std::optional<QString> date = criterionDate(edit);
        if (!date) return db::Condition::in(criterion.column, {});
        text = *date;
    }
    switch (criterion.match) {
    case CriterionMatch::DateRangeFrom:
        return std::nullopt; // counted by the range's end
    case CriterionMatch::DateRangeTo: {
        QString from;
        for (int c = index - 1; c >= 0; --c) {
            if (m_definition.groups.at(group).criteria.at(c).match == CriterionMatch::DateRangeFrom) {
                const std::optional<QString> start = criterionDate(m_groupEdits.at(group).at(c));
                if (!start) return db::Condition::in(criterion.column, {});
                from = *start;
                break;
            }
        }
        return db::Condition::dateBetween(criterion.column, from, text);
    }
    case CriterionMatch::ContainsCode: {
        if (name) return db::Condition::typedContains(m_definition.table, criterion.column, text);
        // A code typed in Persian or Arabic-Indic digits finds what its Latin digits find (and a row kept with the
        // digits as typed, as before).
        const QString latin = latinDigits(text);
        if (latin == text) return db::Condition::contains(criterion.column, text);
        return db::Condition::contains(criterion.column, text) || db::Condition::contains(criterion.column, latin);
    }
    case CriterionMatch::ContainsTitle:
        return db::Condition::typedContainsAnyLetterForm(m_definition.table, criterion.column, text);
    case CriterionMatch::EqualsText: {
        if (name) return db::Condition::typedEquals(m_definition.table, criterion.column, text);
        const QString latin = latinDigits(text);
        if (latin == text) return db::Condition::equals(criterion.column, text);
        return db::Condition::in(criterion.column, {text, latin});
    }
    case CriterionMatch::DateEquals: {
        // A text in Persian digits that is no date finds nothing and is marked.
        const QStringList dates = dateLookupTexts(text);
        markRejected(edit, dates.isEmpty());
        return db::Condition::in(criterion.column, QVariantList(dates.begin(), dates.end()));
    }
    case CriterionMatch::AtLeast:
        return db::Condition::dateCompare(criterion.column, db::Condition::Op::GreaterOrEqual, text);
    case CriterionMatch::AtMost:
        return db::Condition::dateCompare(criterion.column, db::Condition::Op::LessOrEqual, text);
    case CriterionMatch::NumberEquals:
        if (const std::optional<double> number = typedDecimal(text)) {
            markRejected(edit, false);
            return db::Condition::equals(criterion.column, QVariant(*number));
        }
        markRejected(edit, true);
        return db::Condition::in(criterion.column, {});
    case CriterionMatch::WholeNumberEquals:
    case CriterionMatch::WholeNumberAsText:
        if (const std::optional<qint64> number = typedWholeNumber(text)) {
            markRejected(edit, false);
            if (criterion.match == CriterionMatch::WholeNumberAsText)
                return db::Condition::equals(criterion.column, plainAmount(*number));
            return db::Condition::equals(criterion.column, QVariant::fromValue(*number));
        }
        markRejected(edit, true);
        return db::Condition::in(criterion.column, {});
    }
    return {};
}

QList<SearchWindow::RangeEdits> SearchWindow::rangeEdits() const {
    QList<RangeEdits> ranges;
    for (int g = 0; g < m_definition.groups.size(); ++g) {
        const QList<SearchCriterion> &criteria = m_definition.groups.at(g).criteria;
        int start = -1;
        for (int c = 0; c < criteria.size(); ++c) {
            const CriterionMatch match = criteria.at(c).match;
            if (match == CriterionMatch::DateRangeFrom || match == CriterionMatch::AtLeast) start = c;
            if ((match == CriterionMatch::DateRangeTo || match == CriterionMatch::AtMost) && start >= 0)
                ranges.append({m_groupEdits.at(g).at(start), m_groupEdits.at(g).at(c), criteria.at(c).column});
        }
    }
    return ranges;
}

void SearchWindow::search() {
    // An impossible date, then a range whose start comes after its end, is refused before anything is read.
    for (int g = 0; g < m_definition.groups.size(); ++g) {
        const QList<SearchCriterion> &criteria = m_definition.groups.at(g).criteria;
        for (int c = 0; c < criteria.size(); ++c) {
            if (!isDateCriterion(criteria.at(c).match)) continue;
            m_refusedDate = nullptr;
            if (!criterionDate(m_groupEdits.at(g).at(c))) {
                showInformation(this, m_refusedDateMessage);
                m_refusedDate->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    for (const RangeEdits &range : rangeEdits()) {
        // Compared in their stored forms, so a four-digit year counts as the year it is.
        if (refuseReversedRange(this, criterionDate(range.from).value_or(QString()),
                                criterionDate(range.to).value_or(QString()), range.from)) {
            markRejected(range.to, true);
            return;
        }
    }
    rebuildFilter();
}

void SearchWindow::rebuildFilter() {
    buildFilter();
    reread();
}

bool SearchWindow::searchPending() const {
    return (m_typingPause && m_typingPause->isActive()) || m_reading;
}

void SearchWindow::searchTypedNow() {
    if (!m_typingPause || !m_typingPause->isActive()) return;
    buildFilter();
    reread(true);
}

void SearchWindow::settleSearch() {
    searchTypedNow();
    while (m_reading) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void SearchWindow::buildFilter() {
    if (m_typingPause) m_typingPause->stop(); // what is typed so far is searched now
    m_refusedDate = nullptr;
    m_refusedDateMessage.clear();
    QList<db::Condition> parts;
    for (int g = 0; g < m_definition.groups.size(); ++g) {
        const QList<SearchCriterion> &criteria = m_definition.groups.at(g).criteria;
        for (int c = 0; c < criteria.size(); ++c) {
            QLineEdit *edit = m_groupEdits.at(g).at(c);
            if (edit->text().isEmpty()) {
                markRejected(edit, false);
                continue;
            }
            if (const std::optional<db::Condition> part = criterionCondition(g, c)) parts.append(*part);
        }
    }
    // While criteria are typed a range whose start comes after its end finds nothing; the find button says why.
    // The bounds compare in their stored forms, however their digits were typed; an impossible bound stays marked.
    for (const RangeEdits &range : rangeEdits()) {
        const std::optional<QString> from = criterionDate(range.from);
        const std::optional<QString> to = criterionDate(range.to);
        const bool reversed = from && to && isReversedDateRange(*from, *to);
        markRejected(range.to, reversed || !to);
        if (reversed) parts.append(db::Condition::in(range.column, {}));
    }
    m_filter = db::Condition::allOf(parts);
}

void SearchWindow::applyPredefinedFilter(const QString &objectName) {
    for (const PredefinedFilter &filter : std::as_const(m_definition.filters)) {
        if (filter.objectName == objectName) {
            if (m_typingPause) m_typingPause->stop(); // replaces what was typed, until the next change
            m_filter = filter.condition;
            reread();
            return;
        }
    }
}

void SearchWindow::applyFilter(const db::Condition &condition) {
    if (m_typingPause) m_typingPause->stop(); // replaces what was typed, until the next change
    m_filter = condition;
    reread();
}

void SearchWindow::setOrder(const QStringList &columns) {
    m_order = columns;
    reread();
}

void SearchWindow::reread(bool inBackground) {
    ++m_generation; // a read still on its way is stale from now on
    m_reading = false;
    if (inBackground && isVisible() && readsInBackground()) {
        // The grid keeps the rows it shows (and the filter they were read under) until the new ones arrive.
        if (!m_background) m_background = std::make_unique<BackgroundRows>();
        m_reading = true;
        m_background->read(m_cursor->database(), m_generation, m_cursor->firstRowsRead(m_filter, m_order), this,
                           [this](quint64 generation, const db::RecordCursor::RowsRead &read) {
                               rowsReadInBackground(generation, read);
                           });
        return;
    }
    m_cursor->setFilter(m_filter);
    m_cursor->setOrderBy(m_order);
    if (!isVisible()) return; // the next showing reads under the kept filter and order
    const bool ok = m_cursor->isOpen() ? m_cursor->refresh() : m_cursor->open();
    if (!ok) showWarning(this, m_cursor->lastError());
    emit rowsShown();
}

void SearchWindow::rowsReadInBackground(quint64 generation, const db::RecordCursor::RowsRead &read) {
    if (generation != m_generation || !m_reading) return; // overtaken by newer typing or another change
    m_reading = false;
    if (!m_cursor->isOpen()) return; // closed meanwhile: the next showing reads under the kept filter
    if (!m_cursor->adoptRows(read)) {
        showWarning(this, m_cursor->lastError());
        return;
    }
    emit rowsShown();
}

bool SearchWindow::readsInBackground() const {
    if (!m_typingPause || !m_cursor->isOpen()) return false;
    // A connection of another thread sees the same data only in a database file or on a server.
    const QSqlDatabase db = m_cursor->database();
    if (db.driverName() == QLatin1String("QODBC")) return true;
    const QString file = db.databaseName();
    return db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty() && file != QLatin1String(":memory:") &&
           !file.contains(QLatin1String("mode=memory"));
}

void SearchWindow::computeTotals() {
    if (!m_cursor->isOpen()) return;
    for (const SearchTotal &total : std::as_const(m_definition.totals)) {
        AmountSum sum; // shown exactly, past 64 bits too
        for (int row = 0; row < m_cursor->rowCount(); ++row)
            sum.add(amountFromVariant(m_cursor->valueAt(row, total.column)));
        m_totalEdits.value(total.column)->setText(formatWideAmount(sum.wide(), u"#,"));
    }
    m_cursor->last();
}

bool SearchWindow::rightsAllow(const std::optional<RightsRequest> &request) {
    if (!request) return true;
    const RightsOutcome outcome = m_context.rights(*request);
    if (outcome == RightsOutcome::RefusedNotice) showAccessRestricted(m_context.registry, this);
    return outcome == RightsOutcome::Allowed;
}

bool SearchWindow::handBack() {
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return false;
    if (!rightsAllow(m_mode.rights)) return false;
    QVariantMap row;
    const QSqlRecord record = m_cursor->record();
    for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
    if (m_mode.handOver) {
        if (m_mode.hidesSearch) hide();
        m_mode.handOver(row);
        return true;
    }
    // A caller that does not exist yet in this program: the button does nothing.
    if (!m_context.registry || !m_context.registry->isRegistered(m_mode.caller)) return false;
    hide();
    OpenOptions options;
    options.values.insert(searchkeys::kChosenMode, m_mode.name);
    options.values.insert(searchkeys::kChosenRow, row);
    m_context.registry->open(m_mode.caller, options);
    return true;
}

bool SearchWindow::deleteChosenRow(const DeleteSteps &steps) {
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return false;
    if (steps.askCode && !confirmCode(this, m_context.confirmationCodeMatches)) return false;
    if (!rightsAllow(steps.rights)) return false;
    if (!steps.question.isEmpty() && !askYesNo(this, steps.question)) return false;
    return m_cursor->remove();
}

void SearchWindow::followCaller(const QString &caller) {
    QWidget *callerWindow =
        m_context.registry && m_context.registry->isBuilt(caller) ? m_context.registry->window(caller) : nullptr;
    if (callerWindow == parentWidget() || callerWindow == this) return;
    const Qt::WindowFlags flags = windowFlags();
    const bool shown = isVisible();
    setParent(callerWindow, flags);
    if (shown) show();
}

void SearchWindow::applyOpenOptions(const OpenOptions &options) {
    const QString name = options.values.value(searchkeys::kMode).toString();
    for (const SearchMode &mode : std::as_const(m_definition.modes)) {
        if (mode.name == name || (name.isEmpty() && &mode == &m_definition.modes.first())) {
            m_mode = mode;
            break;
        }
    }
    followCaller(m_mode.caller);
    modeChosen(m_mode);
    sizeToWhatItPlaces();
}

void SearchWindow::sizeToWhatItPlaces() {
    // A shown window keeps the size the user sees; it is sized again as it opens next.
    if (isVisible()) return;
    // Measured in the look it shows with (its style and font), as the toolkit lays it out when it shows.
    ensurePolished();
    if (QLayout *placed = layout()) placed->activate();
    resize(sizeHint().expandedTo(minimumSizeHint()).boundedTo(roomOnScreen(this)).expandedTo(minimumSize()));
}

QPushButton *SearchWindow::addButton(const QString &objectName, const QString &caption, std::function<void()> action) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    m_buttons->addWidget(button);
    return button;
}

QAction *SearchWindow::addGridMenuItem(const QString &objectName, const QString &caption,
                                       std::function<void()> action) {
    QAction *item = m_gridMenu->addAction(caption);
    item->setObjectName(objectName);
    connect(item, &QAction::triggered, this, std::move(action));
    return item;
}

void SearchWindow::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        ++m_generation; // what the worker still reads is read again here
        m_reading = false;
        // Reconnected at every showing; the kept filter and order apply again.
        m_cursor->close();
        if (m_database) m_cursor->setDatabase(m_database());
        m_cursor->setFilter(m_filter);
        m_cursor->setOrderBy(m_order);
        if (!m_cursor->open()) showWarning(this, m_cursor->lastError());
        for (QLineEdit *edit : std::as_const(m_totalEdits)) edit->clear();
        // A search opens centred on the desktop every time, wherever it stood when it last closed, sized as it is
        // sized for this opening.
        placeOnScreen(this, Placement::Centre);
    }
    QDialog::showEvent(event);
}

void SearchWindow::reject() {
    if (m_typingPause) m_typingPause->stop();
    ++m_generation;
    m_reading = false;
    m_cursor->close();
    cancelled();
    QDialog::reject();
}

} // namespace vartash::ui

#include "moc_search_window.cpp"
