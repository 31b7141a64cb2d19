#include "basedata/lookup/lookup_editor_window.h"

#include "basedata/lookup/lookup_printout.h"
#include "basedata/lookup/lookup_registration.h"
#include "basedata/lookup/lookup_rules.h"
#include "basedata/lookup/lookup_texts.h"
#include "common/amount.h"
#include "db/record_cursor.h"
#include "db/transaction.h"
#include "report/report_template.h"
#include "ui/print_report.h"
#include "ui/confirmation_prompt.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vartash::basedata {

namespace {

const QString kIdentity = QStringLiteral("ID");
const QString kUserColumn = QStringLiteral("user_sabt");
const QString kDateColumn = QStringLiteral("date_sabt");
const QString kTimeColumn = QStringLiteral("time_sabt");
// Caption and prompt of the search box, and what it says when nothing matches.
// The rights variants the editors ask: the common test, and the small editors' test that also reads `tabe`.
constexpr ui::RightsVariant kCommonTest = ui::RightsVariant::Common;
constexpr ui::RightsVariant kDigitsBypassTest = ui::RightsVariant::DigitsBypass;
constexpr ui::RightsVariant kTabeTest = ui::RightsVariant::WithTabe;

} // namespace

LookupEditorWindow::LookupEditorWindow(LookupMember member, BaseDataContext context, QWidget *parent)
    : QDialog(parent), m_member(std::move(member)), m_context(std::move(context)),
      m_cursor(new db::RecordCursor(QSqlDatabase(), m_member.table, this)), m_grid(new ui::GridEditor(this)),
      m_order(m_member.codeColumn) {
    setObjectName(m_member.windowName);
    setWindowTitle(m_member.caption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (m_member.generation == Generation::A)
        setFixedSize(653, 596);
    else
        setFixedSize(366, 548);

    m_cursor->setOrderBy({m_order});
    m_cursor->setSaveHandler([this](db::RecordCursor &cursor) { return storeRow(cursor); });
    connect(m_cursor, &db::RecordCursor::errorOccurred, this,
            [this](const QString &message) { ui::showWarning(this, message); });
    connect(m_cursor, &db::RecordCursor::currentChanged, this, [this] { showStamp(); });
    connect(m_cursor, &db::RecordCursor::posted, this, [this] { showStamp(); });

    QList<ui::GridColumn> columns;
    for (const LookupColumn &column : std::as_const(m_member.columns))
        columns << ui::GridColumn{column.field, column.title, column.amountFormat, column.width};
    m_grid->setRecordCursor(m_cursor);
    m_grid->setColumns(columns);
    m_grid->setAppendKeys(m_member.newRow == NewRowKind::GridKeys);
    connect(m_grid, &ui::GridEditor::enterPressed, this, [this] { onEnter(); });
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { cleanBlankCodes(); });

    buildLayout();
    // The fixed size never cuts the controls (their captions need their text's width).
    layout()->activate();
    setFixedSize(maximumSize().expandedTo(layout()->totalMinimumSize()));
}

// ---------------------------------------------------------------- layout

QPushButton *LookupEditorWindow::addButton(const QString &objectName, const QString &caption) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

void LookupEditorWindow::addCommand(const QString &objectName, const QString &caption, const QKeySequence &key,
                                    void (LookupEditorWindow::*command)()) {
    auto *action = new QAction(caption, this);
    action->setObjectName(objectName);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, command);
    addAction(action);
    m_menu->addAction(action);
}

void LookupEditorWindow::buildLayout() {
    const bool generationA = m_member.generation == Generation::A;
    auto *heading = new QLabel(m_member.heading, this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Pop-up entries; the keys work wherever the focus is in the window.
    m_menu = new QMenu(this);
    addCommand(QStringLiteral("N3"), texts::kReorganiseEntry, Qt::Key_F5, &LookupEditorWindow::reorganise);
    addCommand(QStringLiteral("sortEntry"), texts::kSortEntry, Qt::Key_F10, &LookupEditorWindow::sortByCurrentColumn);
    addCommand(QStringLiteral("searchEntry"), texts::kSearchEntry, Qt::Key_F9, &LookupEditorWindow::search);
    addCommand(QStringLiteral("N8"), texts::kDeleteEntry, Qt::Key_F7, &LookupEditorWindow::deleteRow);
    auto *close = m_menu->addAction(texts::kCloseEntry, this, &LookupEditorWindow::closeEditor);
    close->setObjectName(QStringLiteral("N2"));
    if (m_member.pageEditEntry) {
        auto *pageEdit = m_menu->addAction(texts::kPageEditEntry, this, &LookupEditorWindow::unlockPage);
        pageEdit->setObjectName(QStringLiteral("pageEditEntry"));
    }
    for (const SortChoice &choice : std::as_const(m_member.sortEntries)) {
        const QString column = choice.column;
        auto *entry = m_menu->addAction(choice.caption, this, [this, column] { applySort(column); });
        entry->setObjectName(choice.objectName);
    }
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    // Beside the grid: the chapter legend, the sort radio buttons or the contractors' filter.
    auto *side = new QVBoxLayout;
    if (m_member.chapterLegend) {
        auto *legend = new QGroupBox(texts::kChapterLegendTitle, this);
        legend->setObjectName(QStringLiteral("chapterLegend"));
        auto *lines = new QVBoxLayout(legend);
        for (const QString &text : texts::kChapterLegend) lines->addWidget(new QLabel(text, legend));
        side->addWidget(legend);
    }
    for (int i = 0; i < m_member.sortRadios.size(); ++i) {
        const SortChoice &choice = m_member.sortRadios.at(i);
        auto *radio = new QRadioButton(choice.caption, this);
        radio->setObjectName(choice.objectName);
        radio->setChecked(i == 0);
        const QString column = choice.column;
        connect(radio, &QRadioButton::toggled, this, [this, column](bool on) {
            if (on) applySort(column);
        });
        side->addWidget(radio);
    }
    if (m_member.contractorFilter) {
        auto *filter = new QGroupBox(texts::kFilterHeading, this);
        filter->setObjectName(QStringLiteral("filterBox"));
        auto *lines = new QVBoxLayout(filter);
        m_codeFilter = new QLineEdit(filter);
        m_codeFilter->setObjectName(QStringLiteral("Edit2"));
        m_nameFilter = new QLineEdit(filter);
        m_nameFilter->setObjectName(QStringLiteral("Edit3"));
        lines->addWidget(new QLabel(texts::kFilterCodeLabel, filter));
        lines->addWidget(m_codeFilter);
        lines->addWidget(new QLabel(texts::kFilterNameLabel, filter));
        lines->addWidget(m_nameFilter);
        connect(m_codeFilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
        connect(m_nameFilter, &QLineEdit::textChanged, this, [this] {
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            applyFilter();
        });
        side->addWidget(filter);
    }
    side->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    // A side column holding only its stretch is not shown, and nothing else would free it.
    if (side->count() > 1)
        middle->addLayout(side);
    else
        delete side;

    // The stamp of the current row and the row count.
    auto *stamp = new QHBoxLayout;
    auto stampText = [this, stamp](const QString &caption, const QString &name) {
        stamp->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setMinimumWidth(70);
        stamp->addWidget(value);
        return value;
    };
    m_stampUser = stampText(texts::kStampUserLabel, QStringLiteral("DBText1"));
    m_stampDate = stampText(texts::kStampDateLabel, QStringLiteral("DBText2"));
    m_stampTime = stampText(texts::kStampTimeLabel, QStringLiteral("DBText3"));
    stamp->addStretch();
    auto *countLine = new QHBoxLayout;
    countLine->addWidget(new QLabel(ui::texts::kRowCountLabel, this));
    m_countLabel = new QLabel(QStringLiteral("0"), this);
    m_countLabel->setObjectName(QStringLiteral("Label7"));
    countLine->addWidget(m_countLabel);
    countLine->addStretch();

    // The buttons of each generation, with their captions as users know them.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *buttons = new QGridLayout(panel);
    QList<QPushButton *> row;
    if (generationA) {
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn4"), texts::kNewRowButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::newRow);
        if (!m_member.editUnlockButton.isEmpty())
            connect(row.emplace_back(addButton(m_member.editUnlockButton, texts::kEditUnlockButton)),
                    &QPushButton::clicked, this, &LookupEditorWindow::unlockEdit);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn1"), texts::kReorganiseButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::reorganise);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn6"), texts::kDeleteButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::deleteRow);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn7"), texts::kPrintButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::print);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn5"), texts::kCloseButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::closeEditor);
    } else {
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn2"), texts::kSearchButtonB)), &QPushButton::clicked,
                this, &LookupEditorWindow::search);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn3"), texts::kSortButtonB)), &QPushButton::clicked,
                this, &LookupEditorWindow::sortByCurrentColumn);
        // These editors have no printout.
        row.emplace_back(addButton(QStringLiteral("BitBtn7"), texts::kPrintButtonB))->setEnabled(false);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn5"), texts::kCloseButtonB)), &QPushButton::clicked,
                this, &LookupEditorWindow::closeEditor);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn6"), texts::kDeleteButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::deleteWithCode);
        connect(row.emplace_back(addButton(QStringLiteral("BitBtn1"), texts::kReorganiseButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::reorganise);
        connect(row.emplace_back(addButton(m_member.editUnlockButton, texts::kEditUnlockButton)), &QPushButton::clicked,
                this, &LookupEditorWindow::unlockEdit);
    }
    const int perLine = generationA ? 6 : 3;
    for (int i = 0; i < row.size(); ++i) buttons->addWidget(row.at(i), i / perLine, i % perLine);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(stamp);
    layout->addLayout(countLine);
    layout->addWidget(panel);
}

// ---------------------------------------------------------------- opening and closing

QSqlDatabase LookupEditorWindow::database() const {
    return m_context.perYear();
}

void LookupEditorWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariantMap &values = options.values;
    if (values.contains(QStringLiteral("gridReadOnly")))
        m_grid->setEditable(!values.value(QStringLiteral("gridReadOnly")).toBool());
    if (values.contains(QStringLiteral("readOnlyTable"))) {
        m_cursor->close();
        m_cursor->setReadOnly(values.value(QStringLiteral("tableReadOnly")).toBool());
    }
    if (values.value(kOpenedFromExpenses).toBool()) {
        // Read-only where the common test with the six-digit bypass would refuse; the test shows nothing here.
        m_cursor->close();
        m_cursor->setReadOnly(rightsOutcome(kDigitsBypassTest) != ui::RightsOutcome::Allowed);
    }
}

void LookupEditorWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    if (!m_cursor->isOpen() || m_member.reopensAtEveryOpening) openTable();
    count();
    m_enterStep = 0;
    m_grid->setFocus(Qt::OtherFocusReason);
}

bool LookupEditorWindow::openTable() {
    m_cursor->setDatabase(database());
    m_cursor->setOrderBy({m_order});
    if (!m_cursor->open()) return false;
    showStamp();
    return true;
}

void LookupEditorWindow::closeEditor() {
    // A row being edited is dropped with the table.
    m_grid->commitCell();
    m_cursor->cancel();
    m_cursor->close();
    QDialog::done(QDialog::Rejected);
}

void LookupEditorWindow::reject() {
    closeEditor();
}

void LookupEditorWindow::closeEvent(QCloseEvent *event) {
    // The title-bar box only hides the window: the table stays open as last read.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

// ---------------------------------------------------------------- counting, stamp, rights

void LookupEditorWindow::count() {
    m_countLabel->setText(rowCountText(m_cursor->isOpen() ? m_cursor->rowCount() : 0));
}

void LookupEditorWindow::showStamp() {
    const bool has = m_cursor->isOpen() && m_cursor->hasField(kUserColumn);
    m_stampUser->setText(has ? m_cursor->text(kUserColumn) : QString());
    m_stampDate->setText(has ? m_cursor->text(kDateColumn) : QString());
    const QVariant time = has ? m_cursor->value(kTimeColumn) : QVariant();
    m_stampTime->setText(time.isNull() ? QString() : time.toString());
}

ui::RightsOutcome LookupEditorWindow::rightsOutcome(ui::RightsVariant variant) const {
    return m_context.form.rights(ui::RightsRequest{ui::Right::Insert, variant});
}

bool LookupEditorWindow::rightsAllow(ui::RightsVariant variant) {
    const ui::RightsOutcome outcome = rightsOutcome(variant);
    if (outcome == ui::RightsOutcome::RefusedNotice) ui::showAccessRestricted(m_context.form.registry, this);
    return outcome == ui::RightsOutcome::Allowed;
}

bool LookupEditorWindow::writeStamp(db::RecordCursor &cursor) {
    if (m_member.stamp == StampKind::None || !m_context.form.auditStamp) return true;
    AuditStamp stamp = m_context.form.auditStamp();
    if (m_member.stamp == StampKind::Gregorian)
        stamp.date = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    return cursor.setValue(kUserColumn, stamp.user) && cursor.setValue(kDateColumn, stamp.date) &&
           cursor.setValue(kTimeColumn, stamp.timeText());
}

// Every write of a row goes through here: the stamp, and for the contractors the proposed code taken again as
// the largest + 1 inside the insert's transaction, so two workstations never write the same new code.
bool LookupEditorWindow::storeRow(db::RecordCursor &cursor) {
    if (!writeStamp(cursor)) return false;
    const bool takesNextCode = m_member.newRow == NewRowKind::LargestPlusOne && m_proposedCode &&
                               cursor.state() == db::RecordCursor::State::Insert &&
                               !cursor.value(m_member.codeColumn).isNull() &&
                               amountFromVariant(cursor.value(m_member.codeColumn)) == *m_proposedCode;
    if (!takesNextCode) return cursor.post();
    db::Transaction transaction(cursor.database());
    QString error;
    const std::optional<qint64> code = nextCode(cursor.database(), m_member.table, m_member.codeColumn, &error);
    if (!transaction.isActive() || !code) {
        ui::showWarning(this, transaction.isActive() ? error : transaction.error());
        return false;
    }
    if (!cursor.setValue(m_member.codeColumn, *code) || !cursor.post()) return false;
    if (!transaction.commit()) {
        ui::showWarning(this, transaction.error());
        return false;
    }
    m_proposedCode.reset();
    return true;
}

// ---------------------------------------------------------------- commands

bool LookupEditorWindow::proposeCode() {
    QString error;
    const std::optional<qint64> code = nextCode(m_cursor->database(), m_member.table, m_member.codeColumn, &error);
    if (!code) {
        ui::showWarning(this, error);
        return false;
    }
    m_proposedCode = code;
    return m_cursor->setValue(m_member.codeColumn, plainAmount(*code));
}

void LookupEditorWindow::startBlankRow() {
    if (!m_cursor->append()) return;
    if (m_member.newRow == NewRowKind::LargestPlusOne) proposeCode();
}

void LookupEditorWindow::newRow() {
    if (!m_cursor->isOpen() || !rightsAllow(kCommonTest)) return;
    // A locked grid opens with the confirmation code first, so the new row can be typed into.
    if (!m_grid->isEditable()) {
        if (!ui::confirmCode(this, m_context.form.confirmationCodeMatches)) {
            ui::showInformation(this, texts::kWrongCodeMessage);
            return;
        }
        m_grid->setEditable(true);
    }
    m_grid->commitCell();
    startBlankRow();
    m_enterStep = 0;
    m_grid->focusField(m_member.codeColumn);
}

void LookupEditorWindow::unlockEdit() {
    if (ui::confirmCode(this, m_context.form.confirmationCodeMatches)) m_grid->setEditable(true);
}

void LookupEditorWindow::unlockPage() {
    if (ui::confirmCode(this, m_context.form.confirmationCodeMatches)) {
        m_grid->setEditable(true);
        return;
    }
    ui::showInformation(this, texts::kWrongCodeMessage);
    m_grid->setEditable(false);
}

void LookupEditorWindow::reorganise() {
    if (!m_cursor->isOpen()) return;
    ui::showPleaseWait(m_context.form.registry, this);
    m_grid->commitCell();
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->refresh()) return;
    if (!keep.isNull()) m_cursor->locate(kIdentity, keep);
    if (m_member.generation == Generation::A) count();
}

void LookupEditorWindow::deleteWithCode() {
    if (ui::confirmCode(this, m_context.form.confirmationCodeMatches)) deleteRow();
}

void LookupEditorWindow::deleteRow() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    if (m_member.generation == Generation::A) {
        if (!ui::confirmCode(this, m_context.form.confirmationCodeMatches)) {
            if (m_member.wrongDeleteCodeSaysSo) ui::showInformation(this, texts::kWrongCodeMessage);
            return;
        }
        if (!rightsAllow(kCommonTest)) return;
    } else if (!rightsAllow(kTabeTest)) {
        return;
    }
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (m_cursor->state() == db::RecordCursor::State::Insert) {
        m_cursor->cancel(); // an unwritten row has nothing to delete
        return;
    }
    if (m_member.deleteKind == DeleteKind::Direct) {
        m_cursor->remove();
        return;
    }
    // Re-read first, and delete only the row the user confirmed: when another workstation removed it meanwhile,
    // no other row takes its place.
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->refresh()) return;
    if (!keep.isNull() && m_cursor->locate(kIdentity, keep)) m_cursor->remove();
    count();
}

void LookupEditorWindow::search() {
    if (!m_cursor->isOpen()) return;
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, texts::kSearchCaption, texts::kSearchPrompt, QLineEdit::Normal, QString(), &ok);
    if (!ok || text.trimmed().isEmpty()) return;
    const int row = findLookupRow(*m_cursor, m_member.codeColumn, m_member.titleColumn, text, m_cursor->position());
    if (row < 0) {
        ui::showInformation(this, texts::kNothingFound);
        return;
    }
    m_cursor->moveTo(row);
}

void LookupEditorWindow::sortByCurrentColumn() {
    const QString field = m_grid->currentField();
    applySort(field.isEmpty() ? m_member.codeColumn : field);
}

void LookupEditorWindow::applySort(const QString &column) {
    m_order = column;
    m_cursor->setOrderBy({m_order});
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

void LookupEditorWindow::applyFilter() {
    bool codeReadable = true;
    m_cursor->setFilter(contractorFilter(m_codeFilter->text(), m_nameFilter->text(), &codeReadable));
    // A code that is no number finds nothing; the box says why.
    m_codeFilter->setStyleSheet(codeReadable ? QString() : QStringLiteral("background-color: #ffc8c8;"));
    m_codeFilter->setProperty("unreadable", !codeReadable);
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

void LookupEditorWindow::print() {
    if (m_member.printTemplate.isEmpty() || !m_cursor->isOpen()) return;
    m_grid->commitCell();
    registerLookupTemplates();
    // The organisation record is added by the print helper.
    const QString dateOfDay = m_context.form.auditStamp ? m_context.form.auditStamp().date : QString();
    ui::printReport(this, m_context.form, m_member.printTemplate,
                    lookupPrintData(m_member, *m_cursor, QSqlRecord(), dateOfDay));
}

// ---------------------------------------------------------------- row entry and clean-up

QStringList LookupEditorWindow::walkFields() const {
    QStringList fields;
    for (const LookupColumn &column : m_member.columns) {
        if (column.enterWalk) fields << column.field;
    }
    return fields;
}

bool LookupEditorWindow::codeIsEmpty() const {
    return m_cursor->text(m_member.codeColumn).trimmed().isEmpty();
}

void LookupEditorWindow::onEnter() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    const QStringList fields = walkFields();
    if (m_member.emptyCodeGuard && codeIsEmpty()) {
        // Nothing is written without an expense code.
        if (m_enterStep == 0) {
            ui::showInformation(this, texts::kEmptyCodeMessage);
            ui::keyboard::activate(ui::keyboard::kPersianLayout);
            m_grid->focusField(m_member.codeColumn);
        }
        return;
    }
    if (m_enterStep < fields.size() - 1) {
        ++m_enterStep;
        m_grid->focusField(fields.at(m_enterStep));
        return;
    }
    commitRow();
}

void LookupEditorWindow::commitRow() {
    const bool pastLast = m_cursor->state() == db::RecordCursor::State::Insert || m_cursor->atLast();
    if (pastLast) {
        if (!m_cursor->append()) return;
    } else if (!m_cursor->next()) {
        return;
    }
    if (m_member.generation == Generation::A) {
        // The table is read again, so other workstations' rows appear, and the cursor returns to its row.
        const QVariant keep = m_cursor->state() == db::RecordCursor::State::Insert ? QVariant() : m_cursor->identity();
        if (m_member.commitRecounts) count();
        if (!m_cursor->refresh()) return;
        if (keep.isNull() || m_cursor->isEmpty())
            m_cursor->last();
        else
            m_cursor->locate(kIdentity, keep);
        if (m_cursor->isEmpty()) startBlankRow();
    }
    m_enterStep = 0;
    m_grid->focusField(m_member.codeColumn);
}

void LookupEditorWindow::cleanBlankCodes() {
    if (!m_member.blankCodeCleanup || !m_cursor->isOpen()) return;
    const int row = m_cursor->find({{m_member.codeColumn, QVariant()}});
    if (row < 0) return;
    // Only a user who may delete here cleans up; for anyone else nothing happens, silently.
    const ui::RightsVariant variant = m_member.generation == Generation::A ? kCommonTest : kTabeTest;
    if (rightsOutcome(variant) != ui::RightsOutcome::Allowed || m_cursor->isReadOnly()) return;
    const QVariant keep = m_cursor->identity();
    if (!m_cursor->moveTo(row) || !m_cursor->remove()) return;
    if (!keep.isNull()) m_cursor->locate(kIdentity, keep);
}

} // namespace vartash::basedata
