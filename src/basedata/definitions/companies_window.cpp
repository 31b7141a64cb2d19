/*
 * Shows and edits the companies in one of two forms: a plain editable grid with a masked password
 * column, or a read-only grid beside detail boxes and a panel for the portal credentials. Grid,
 * boxes and commands share one record cursor, so a value typed anywhere ends up in the same edit
 * buffer. Commands that re-read or print commit the open grid cell first. Each showing reopens the
 * cursor on the current per-year database and, in the credentials form, locks the detail boxes
 * again. Saving goes through the base form, with checkInTransaction() deciding whether the row may
 * be written.
 */
#include "basedata/definitions/companies_window.h"

#include "basedata/definitions/company_rules.h"
#include "basedata/definitions/definitions_printouts.h"
#include "basedata/definitions/definitions_texts.h"
#include "basedata/lookup/lookup_printout.h"
#include "basedata/lookup/lookup_texts.h"
#include "common/amount.h"
#include "db/record_cursor.h"
#include "report/report_template.h"
#include "ui/print_report.h"
#include "ui/confirmation_prompt.h"
#include "ui/data_grid.h"
#include "ui/grid_editor.h"
#include "ui/keyboard_layout.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"
#include "ui/code_box.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vartash::basedata::definitions {

namespace lookup_texts = vartash::basedata::texts;

namespace {

// These names tie the cursor, the grid columns, the bound boxes and the queries together, so they
// have to match the table's columns exactly. The order buttons also build their object names from
// them: kCode gives "order_Cod".
const QString kCode = QStringLiteral("Cod");
const QString kName = QStringLiteral("sharkat");
const QString kStatus = QStringLiteral("vaziyat");
const QString kPortalCode = QStringLiteral("code_company");
const QString kUserName = QStringLiteral("user_company");
const QString kPassword = QStringLiteral("pas");
const QString kUnreadableStyle = QStringLiteral("background-color: #ffc8c8;");

// The password column of the plain editor: asterisks in the grid, typed with password echo.
class PasswordCellDelegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's parent, which ties their lifetimes together, and also the object
    // whose enterPressed signal the delegate raises.
    explicit PasswordCellDelegate(ui::GridEditor *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Only the painted text changes, one asterisk for each character: "abcd" is drawn as "****"
    // and an empty value as nothing. The model keeps the real value, which the editor needs.
    QString displayText(const QVariant &value, const QLocale &) const override {
        return QString(value.toString().size(), QLatin1Char('*'));
    }

    // Loading and storing the text is left to QStyledItemDelegate, which works through the line
    // edit's user property, so the echo mode affects the display and not the value that is saved.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
        auto *edit = new QLineEdit(parent);
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(50);
        return edit;
    }

    // The view routes the editor's events through here. Enter commits the value, closes the editor
    // and then reports the key, in that order, because onGridEnter() may leave the row and needs
    // the password in the model by then. Returning true keeps the base class from handling the
    // same key a second time.
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                emit m_grid->enterPressed(kPassword);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ui::GridEditor *m_grid;
};

} // namespace

// The base class is initialised first, so GridForm receives the context before it is moved into
// m_context. The cursor and the grid come from the base as well and are only referred to here.
CompaniesWindow::CompaniesWindow(Kind kind, DefinitionsContext context, QWidget *parent)
    : GridForm(context, QStringLiteral("sharkat"), parent), m_kind(kind), m_context(std::move(context)),
      m_cursor(recordCursor()), m_grid(grid()) {
    const bool credentials = m_kind == Kind::Credentials;
    setObjectName(credentials ? ui::windowName(ui::WindowId::CompanyCredentials)
                              : ui::windowName(ui::WindowId::Companies));
    setWindowTitle(texts::kCompaniesCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (credentials)
        resize(715, 658);
    else
        resize(653, 596);

    m_cursor->setOrderBy({m_order});
    // A new company's code is proposed with the row and taken again as the largest + 1 when it is written.
    if (credentials) setNextCode(kCode);
    // The panel's save asks the rights itself; the typed grid never did.
    setRightsRequest(Command::Save, std::nullopt);
    // Delete asks its rights before the confirmation code (deleteCompany).
    setRightsRequest(Command::Delete, std::nullopt);

    // No grid shows a portal password.
    QList<ui::GridColumn> columns = {
        {kCode, texts::kCompanyCodeGridTitle}, {kName, texts::kCompanyNameTitle}, {kStatus, texts::kStatusTitle}};
    if (credentials)
        columns << ui::GridColumn{kPortalCode, texts::kPortalCodeTitle}
                << ui::GridColumn{kUserName, texts::kPortalUserTitle};
    else
        columns << ui::GridColumn{kPassword, texts::kPortalPasswordTitle};
    m_grid->setColumns(columns);
    // Each form has one place for typing: the plain form uses the grid cells, the credentials form
    // the boxes bound to the cursor.
    m_grid->setEditable(!credentials);
    if (!credentials) {
        // The password column is known once the table is read; it is masked again at every reading.
        auto *passwordCells = new PasswordCellDelegate(m_grid);
        // If the model is of another type or does not have the field, the column is -1 and no
        // delegate is set. Setting the same delegate again at a later reading does no harm, and
        // since the view does not take ownership of it, the parent given above is what frees it.
        connect(m_cursor, &db::RecordCursor::rowsReloaded, this, [this, passwordCells] {
            auto *columnsModel = qobject_cast<ui::GridColumnsModel *>(m_grid->model());
            const int column = columnsModel ? columnsModel->columnOfField(kPassword) : -1;
            if (column >= 0) m_grid->setItemDelegateForColumn(column, passwordCells);
        });
        connect(m_grid, &ui::GridEditor::enterPressed, this, &CompaniesWindow::onGridEnter);
    }
    buildLayout();
}

// The context is asked at each call, so showEvent() gives the cursor the connection that is
// current at that opening.
QSqlDatabase CompaniesWindow::database() const {
    return m_context.perYear();
}

// ---------------------------------------------------------------- layout

QPushButton *CompaniesWindow::addButton(const QString &objectName, const QString &caption,
                                        void (CompaniesWindow::*command)()) {
    // A null `command` becomes an empty function; wrapping it in the lambda would call through a
    // null member pointer on a click. The print button relies on this, since its menu does the
    // work.
    return GridForm::addButton(objectName, caption,
                               command ? std::function<void()>([this, command] { (this->*command)(); })
                                       : std::function<void()>());
}

QLineEdit *CompaniesWindow::addFilterBox(const QString &objectName, const QString &caption) {
    auto *edit = new QLineEdit(m_filterBox);
    edit->setObjectName(objectName);
    auto *lines = static_cast<QGridLayout *>(m_filterBox->layout());
    // An empty QGridLayout already reports one row, so the first box lands in row 1, the next in
    // row 2, and so on.
    const int row = lines->rowCount();
    lines->addWidget(new QLabel(caption, m_filterBox), row, 0);
    lines->addWidget(edit, row, 1);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] {
        // The comparison runs when the text changes, by which time buildLayout() has stored the
        // returned box in m_codeFilter. The code box is left out because it takes digits, for
        // which the layout need not be switched.
        if (edit != m_codeFilter) ui::keyboard::activate(ui::keyboard::kPersianLayout);
        applyFilter();
    });
    return edit;
}

void CompaniesWindow::buildLayout() {
    const bool credentials = m_kind == Kind::Credentials;
    auto *heading = new QLabel(texts::kCompaniesHeading, this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont headingFont = heading->font();
    headingFont.setPointSize(headingFont.pointSize() + 4);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    // Pop-up entries and their keys; F7 runs the same rights test as the delete button.
    m_menu = new QMenu(this);
    setCommandHandler(Command::Refresh, [this] { reorganise(); });
    setCommandHandler(Command::Delete, [this] { deleteCompany(); });
    m_menu->addAction(commandAction(Command::Refresh, QStringLiteral("N3"), lookup_texts::kReorganiseEntry));
    m_menu->addAction(commandAction(Command::Delete, QStringLiteral("N8"), lookup_texts::kDeleteEntry));
    if (credentials) {
        QAction *show = m_menu->addAction(texts::kShowCredentials, this, [this] { showCredentials(); });
        show->setObjectName(QStringLiteral("N12"));
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(mapToGlobal(pos)); });
    // A scroll area reports the menu position in the coordinates of its viewport, unlike a plain
    // widget. Mapping through the grid itself would shift the menu by the size of the headers.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_grid->viewport()->mapToGlobal(pos)); });

    // Filters and order options (none by the password).
    m_filterBox = new QGroupBox(texts::kFilterHeading, this);
    // This has to be a QGridLayout and has to be in place before the first addFilterBox(), which
    // casts the layout without checking it.
    m_filterBox->setLayout(new QGridLayout);
    m_codeFilter = addFilterBox(QStringLiteral("Edit1"), texts::kCompanyCodeTitle);
    ui::readCodeDigits(m_codeFilter);
    m_nameFilter =
        addFilterBox(QStringLiteral("Edit2"), credentials ? texts::kCompanyFilterLabel : texts::kCompanyNameTitle);
    m_statusFilter = addFilterBox(QStringLiteral("Edit3"), texts::kStatusTitle);
    if (credentials) {
        m_portalCodeFilter = addFilterBox(QStringLiteral("Edit5"), texts::kPortalCodeTitle);
        ui::readCodeDigits(m_portalCodeFilter);
        m_userFilter = addFilterBox(QStringLiteral("Edit6"), texts::kPortalUserTitle);
    }
    auto *orderBox = new QGroupBox(texts::kOrderHeading, this);
    auto *orderLines = new QVBoxLayout(orderBox);
    QList<QPair<QString, QString>> orders = {
        {texts::kCompanyCodeTitle, kCode}, {texts::kCompanyNameTitle, kName}, {texts::kStatusTitle, kStatus}};
    if (credentials)
        orders << qMakePair(texts::kPortalCodeTitle, kPortalCode) << qMakePair(texts::kPortalUserTitle, kUserName);
    for (const auto &[caption, column] : std::as_const(orders)) {
        auto *radio = new QRadioButton(caption, orderBox);
        radio->setObjectName(QStringLiteral("order_") + column);
        // The button is checked before its signal is connected, so building the window does not
        // run applyOrder().
        radio->setChecked(column == m_order);
        if (column == kCode) m_codeOrder = radio;
        const QString ordered = column;
        // Choosing another order toggles two buttons, the old one off and the new one on. Reacting
        // to "on" alone gives one refresh per choice.
        connect(radio, &QRadioButton::toggled, this, [this, ordered](bool on) {
            if (on) applyOrder(ordered);
        });
        orderLines->addWidget(radio);
    }

    auto *side = new QVBoxLayout;
    if (credentials) {
        // The current company; the password masked. Read-only until unlocked; the status as the settings allow.
        m_edits = addBoxes();
        auto *details = new QGridLayout;
        const auto detail = [this, details](QWidget *box, const QString &name, const QString &caption) {
            box->setObjectName(name);
            const int row = details->rowCount();
            details->addWidget(new QLabel(caption, this), row, 0);
            details->addWidget(box, row, 1);
        };
        const auto lineEdit = [this, &detail](const QString &name, const QString &caption, const QString &field) {
            auto *edit = new QLineEdit(this);
            detail(edit, name, caption);
            m_edits->bind(edit, field);
            // unlock() opens exactly the boxes in this list. The status box is bound further down
            // without joining it, so the confirmation code does not override what showEvent()
            // decided about the status.
            m_detailEdits << edit;
            return edit;
        };
        m_codeEdit = lineEdit(QStringLiteral("DBEdit8"), texts::kCompanyCodeGridTitle, kCode);
        // The company's number is a number column: typed on the Persian layout, with blanks around, it is the number
        // the grid's cell would store, not a text beside the numbers.
        ui::readCodeDigits(m_codeEdit);
        lineEdit(QStringLiteral("DBEdit9"), texts::kCompanyNameTitle, kName);
        m_statusBox = new QComboBox(this);
        m_statusBox->setEditable(true);
        // The empty first entry lets a status be taken away again, and because the box is
        // editable, other values than the listed one can be typed.
        m_statusBox->addItems({QString(), texts::kStatusValue});
        detail(m_statusBox, QStringLiteral("DBComboBox1"), texts::kStatusTitle);
        m_edits->bind(m_statusBox, kStatus);
        lineEdit(QStringLiteral("DBEdit4"), texts::kPortalCodeTitle, kPortalCode);
        lineEdit(QStringLiteral("DBEdit5"), texts::kPortalUserTitle, kUserName);
        lineEdit(QStringLiteral("DBEdit6"), texts::kPortalPasswordTitle, kPassword)->setEchoMode(QLineEdit::Password);
        // saveRow() also returns true when the row has no pending change, so the notice appears
        // then too; it stays away only when the save did not succeed.
        m_edits->setWalkEnd([this] {
            if (saveRow()) ui::showPleaseWait(m_context.registry, this);
        });
        side->addLayout(details);
        // This call creates m_panel, so it has to come before the panel is added to the layout.
        buildCredentialsPanel();
        side->addWidget(m_panel);
    }
    side->addWidget(m_filterBox);
    side->addWidget(orderBox);
    side->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_grid, 1);
    middle->addLayout(side);

    m_printMenu = new QMenu(this);
    const auto printEntry = [this](const QString &name, const QString &caption, void (CompaniesWindow::*run)()) {
        QAction *action = m_printMenu->addAction(caption, this, run);
        action->setObjectName(name);
    };
    printEntry(QStringLiteral("N11"), texts::kPrintCompanyList, &CompaniesWindow::printList);
    printEntry(QStringLiteral("N9"), texts::kPrintCurrentSheet, &CompaniesWindow::printCurrentSheet);
    printEntry(QStringLiteral("N1"), texts::kPrintAllSheets, &CompaniesWindow::printAllSheets);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("BitBtn4"), lookup_texts::kNewRowButton, &CompaniesWindow::newCompany));
    if (credentials)
        buttons->addWidget(
            addButton(QStringLiteral("BitBtn8"), lookup_texts::kEditUnlockButton, &CompaniesWindow::unlock));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn6"), lookup_texts::kDeleteButton, &CompaniesWindow::deleteCompany));
    buttons->addWidget(
        addButton(QStringLiteral("BitBtn1"), lookup_texts::kReorganiseButton, &CompaniesWindow::reorganise));
    QPushButton *print = addButton(QStringLiteral("BitBtn7"), lookup_texts::kPrintButton, nullptr);
    print->setMenu(m_printMenu);
    buttons->addWidget(print);
    buttons->addWidget(addButton(QStringLiteral("BitBtn5"), lookup_texts::kCloseButton, &CompaniesWindow::closeEditor));

    // The fields are taller than a small screen in the program's font: they scroll, the buttons stay in view.
    auto *frame = new QVBoxLayout(this);
    auto *layout = new QVBoxLayout(ui::scrollBody(this, frame));
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(addRowCountLine(QStringLiteral("Label7")));
    frame->addLayout(buttons);
}

void CompaniesWindow::buildCredentialsPanel() {
    // The panel shows the same cursor fields as the detail boxes but binds them in a set of its
    // own. That is why showEvent() can lock all the detail boxes without locking the panel, which
    // is guarded by the confirmation code in showCredentials() instead.
    m_panel = new QGroupBox(this);
    m_panel->setObjectName(QStringLiteral("Panel3"));
    m_panelEdits = addBoxes();
    auto *lines = new QGridLayout(m_panel);
    const auto edit = [this, lines](const QString &name, const QString &caption, const QString &field) {
        auto *box = new QLineEdit(m_panel);
        box->setObjectName(name);
        const int row = lines->rowCount();
        lines->addWidget(new QLabel(caption, m_panel), row, 0);
        lines->addWidget(box, row, 1);
        m_panelEdits->bind(box, field);
        return box;
    };
    edit(QStringLiteral("DBEdit11"), texts::kCompanyNameTitle, kName);
    m_panelCode = edit(QStringLiteral("DBEdit12"), texts::kPortalCodeTitle, kPortalCode);
    ui::readCodeDigits(m_panelCode);
    m_panelUser = edit(QStringLiteral("DBEdit10"), texts::kPortalUserTitle, kUserName);
    QLineEdit *password = edit(QStringLiteral("DBEdit7"), texts::kPortalPasswordTitle, kPassword);
    // This check gives an early answer while the user is still typing. It does not replace the one
    // in checkInTransaction(), because another workstation can save the same code between the two.
    m_panelEdits->setEnterCheck(m_panelCode, [this] { return checkPortalCodeOnEnter(); });
    m_panelEdits->setWalkEnd([this] {
        if (saveRow()) ui::showPleaseWait(m_context.registry, this);
    });
    // Right-click on the user name or password draws a random code for it.
    for (const auto &[box, field, entry] : {std::tuple{m_panelUser, kUserName, QStringLiteral("N14")},
                                            std::tuple{password, kPassword, QStringLiteral("MenuItem35")}}) {
        auto *menu = new QMenu(box);
        QAction *random = menu->addAction(texts::kRandomEntry);
        random->setObjectName(entry);
        const QString drawn = field;
        connect(random, &QAction::triggered, this, [this, drawn] { drawRandom(drawn); });
        // The custom policy replaces the line edit's standard menu, so right-click on these two
        // boxes offers the random entry and not cut, copy and paste.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, menu,
                [menu, box](const QPoint &pos) { menu->popup(box->mapToGlobal(pos)); });
    }
    QPushButton *save = GridForm::addButton(
        QStringLiteral("BitBtn3"), texts::kCredentialsSave, [this] { saveCredentials(); }, m_panel);
    QPushButton *close = GridForm::addButton(QStringLiteral("BitBtn2"), texts::kCredentialsClose, {}, m_panel);
    // Closing discards the edit: cancel() drops the row's pending changes, including those typed
    // in the detail boxes, which share the cursor. hideCredentials() alone only hides the panel
    // and leaves the changes pending.
    connect(close, &QPushButton::clicked, this, [this] {
        m_cursor->cancel();
        hideCredentials();
    });
    const int row = lines->rowCount();
    lines->addWidget(save, row, 0);
    lines->addWidget(close, row, 1);
    m_panel->hide();
}

// ---------------------------------------------------------------- opening and closing

void CompaniesWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    m_newRow = false;
    if (m_panel) m_panel->hide();
    // The cursor is closed before it gets a database, so rows read over an earlier connection are
    // not carried into this showing. Order and database must both be set before open() reads the
    // table.
    m_cursor->close();
    m_cursor->setDatabase(database());
    m_cursor->setOrderBy({m_order});
    m_cursor->open();
    // The boxes exist only in the credentials form. All are locked first and the status box is
    // then set on its own; in the reverse order the general lock would undo the status permission.
    // A missing administrator callback counts as "not an administrator", and a missing audit stamp
    // gives an empty user name.
    if (m_edits) {
        m_edits->setAllEditable(false);
        const bool administrator = m_context.administratorSignedIn && m_context.administratorSignedIn();
        const QString user = m_context.auditStamp ? m_context.auditStamp().user : QString();
        m_edits->setEditable(m_statusBox,
                             maySetCompanyStatus(administrator, user, m_context.setting(kStatusUserSetting)));
    }
}

void CompaniesWindow::closeEditor() {
    run(Command::Close);
}

// ---------------------------------------------------------------- the save path

bool CompaniesWindow::rightsAllow() {
    // The same Insert right is asked for adding a company, for the panel's save and for deleting.
    return GridForm::rightsAllow(ui::RightsRequest{ui::Right::Insert, ui::RightsVariant::Common});
}

// Every write of a company passes here, inside its transaction: the credential checks against the rows all
// workstations saved (a wrong length stops the write; a value another company holds is emptied), and the company
// code, which must not be another company's.
bool CompaniesWindow::checkInTransaction(const QSqlDatabase &db, QString *error, bool *refused) {
    // The caller can tell three results apart: true lets the write go on, false with `refused` set
    // means the user has already been told why, and false without it means that a query failed and
    // `error` has the reason.
    if (m_kind == Kind::Credentials) {
        const std::optional<CredentialsVerdict> verdict = checkCredentials(
            db,
            {m_cursor->identity(), m_cursor->text(kPortalCode), m_cursor->text(kUserName), m_cursor->text(kPassword)},
            error);
        if (!verdict) return false;
        if (!verdict->refusal.isEmpty()) {
            ui::showInformation(this, verdict->refusal);
            *refused = true;
            return false;
        }
        // These messages do not stop the write. The user learns what was wrong, the fields
        // concerned are set to null in the edit buffer, and the rest of the row is still saved.
        for (const QString &message : verdict->messages) ui::showInformation(this, message);
        if (verdict->clearPortalCode) m_cursor->setValue(kPortalCode, QVariant());
        if (verdict->clearUserName) m_cursor->setValue(kUserName, QVariant());
        // A company code typed as text is written as the whole number it reads as.
        if (const std::optional<qint64> code = readTypedCode(m_cursor->text(kPortalCode)))
            m_cursor->setValue(kPortalCode, plainAmount(*code));
    }
    // companyCodeAllowed() returns false both for a duplicate, which it reports itself, and for a
    // failed query, which fills `error`. The empty text is what marks the duplicate, so `error`
    // must be empty when the check starts.
    if (!companyCodeAllowed(error)) {
        *refused = error->isEmpty();
        return false;
    }
    return true;
}

// A code typed for a new row, or changed on a written one, must not be another company's. A row keeping its own
// code is not checked again.
bool CompaniesWindow::companyCodeAllowed(QString *error) {
    const QVariant code = m_cursor->value(kCode);
    if (m_cursor->state() == db::RecordCursor::State::Edit && m_cursor->position() >= 0) {
        // valueAt() gives the code as it stands in the row that was read, while value() gives the
        // one in the edit buffer. Nullness is compared separately, so a code that was cleared does
        // not pass as unchanged merely because it reads as the same amount as the stored one.
        const QVariant stored = m_cursor->valueAt(m_cursor->position(), kCode);
        if (amountFromVariant(stored) == amountFromVariant(code) && stored.isNull() == code.isNull()) return true;
    }
    // A row being inserted has no identity to leave out of the search, so any company holding the
    // code counts. An edited row passes its identity, so that it is not reported as a duplicate of
    // itself.
    const QVariant self = m_cursor->state() == db::RecordCursor::State::Insert ? QVariant() : m_cursor->identity();
    const std::optional<bool> taken = companyCodeTaken(m_cursor->database(), code, self, error);
    if (!taken) return false;
    if (*taken) {
        ui::showInformation(
            this, ui::texts::kDuplicateKey.arg(
                      QStringLiteral("«%1» : %2").arg(texts::kCompanyCodeGridTitle, code.toString().trimmed())));
        return false;
    }
    return true;
}

bool CompaniesWindow::saveRow() {
    if (!m_cursor->isOpen()) return false;
    // The open cell is committed before the state is read. Otherwise a value still being typed
    // would not be in the buffer yet, and the row could look unchanged and be passed over.
    m_grid->commitCell();
    if (m_cursor->state() == db::RecordCursor::State::Browse || m_cursor->state() == db::RecordCursor::State::Inactive)
        return true;
    // When the save is refused or fails, the refresh is skipped, so this method does not replace
    // what the user typed with the stored row.
    if (save() != ui::SaveOutcome::Saved) return false;
    m_cursor->refresh();
    return true;
}

bool CompaniesWindow::isCurrentRow() const {
    // A row being inserted may not have a position among the rows read, so the state is tested
    // beside the position.
    return m_cursor->isOpen() && (m_cursor->position() >= 0 || m_cursor->state() == db::RecordCursor::State::Insert);
}

bool CompaniesWindow::saveCredentials() {
    if (!isCurrentRow() || !rightsAllow()) return false;
    // The checks run on the saved values too, so a code another company took meanwhile is caught.
    if (m_cursor->state() == db::RecordCursor::State::Browse) m_cursor->edit();
    // By now the cursor is no longer browsing. Without the edit() above, saveRow() would take its
    // early return and report an unchanged row as saved without running the checks.
    const bool saved = saveRow();
    if (saved) m_newRow = false;
    return saved;
}

bool CompaniesWindow::checkPortalCodeOnEnter() {
    const QString typed = m_panelCode->text().trimmed();
    // An empty code is allowed, as a company need not have one, and there is nothing to look up.
    if (typed.isEmpty()) return true;
    QString error;
    const QVariant self = m_newRow ? QVariant() : m_cursor->identity();
    const std::optional<bool> taken = portalCodeTaken(m_cursor->database(), typed, self, &error);
    // When the lookup itself fails, the typed code stays in the box, since nothing is known
    // against it.
    if (!taken) {
        ui::showWarning(this, error);
        return false;
    }
    if (*taken) {
        ui::showInformation(this, texts::kPortalCodeTaken);
        // The code is removed from both the cursor and the box, so that a later save cannot pick
        // up the refused value from either, and the focus goes back for another try.
        m_cursor->setValue(kPortalCode, QVariant());
        m_panelCode->clear();
        m_panelCode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- commands

void CompaniesWindow::newCompany() {
    if (!m_cursor->isOpen() || !rightsAllow()) return;
    m_grid->commitCell();
    // The plain form just appends a row in the grid and puts the focus on its code. The steps
    // below belong to the credentials form, which first returns to the unfiltered list in code
    // order.
    if (m_kind == Kind::Plain) {
        if (m_cursor->append()) m_grid->focusField(kCode);
        return;
    }
    hideCredentials();
    for (QLineEdit *box : {m_codeFilter, m_nameFilter, m_statusFilter, m_portalCodeFilter, m_userFilter}) {
        // Without the blocker, clearing a filled box would run applyFilter() and re-read the
        // table, up to five times in a row. Because that method is bypassed, the warning colour
        // and the cursor's filter are reset by hand here.
        const QSignalBlocker quiet(box);
        box->clear();
        box->setStyleSheet(QString());
    }
    // setChecked() runs applyOrder() if another order was chosen and does nothing if this one
    // already was. The next two lines leave the same order set in both cases.
    m_codeOrder->setChecked(true);
    m_order = kCode;
    m_cursor->setOrderBy({m_order});
    m_cursor->setFilter(db::Condition());
    // If the table cannot be re-read or the row cannot be appended, the method stops here, so no
    // code is proposed into a row that does not exist.
    if (!m_cursor->refresh() || !m_cursor->append()) return;
    proposeNextCode();
    m_codeEdit->setFocus(Qt::OtherFocusReason);
    m_newRow = true;
}

void CompaniesWindow::unlock() {
    // A code that does not match leaves the boxes locked without a message from here. After a
    // match they stay open for typing until showEvent() locks them at the next showing.
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) return;
    for (QLineEdit *edit : std::as_const(m_detailEdits)) m_edits->setEditable(edit, true);
}

void CompaniesWindow::deleteCompany() {
    if (!isCurrentRow() || !rightsAllow()) return;
    m_grid->commitCell();
    // The credentials form asks for the confirmation code before the yes/no question, while the
    // plain form asks only the question. The panel is hidden first, so it is closed even if the
    // user then gives up.
    if (m_kind == Kind::Credentials) {
        hideCredentials();
        if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) return;
    }
    if (!ui::askYesNo(this, lookup_texts::kDeleteQuestion)) return;
    if (m_cursor->state() == db::RecordCursor::State::Insert) {
        m_cursor->cancel(); // an unwritten row has nothing to delete
        return;
    }
    // Re-read first and delete only the row the user confirmed.
    const QVariant keep = m_cursor->identity();
    m_cursor->cancel();
    if (!m_cursor->refresh()) return;
    if (!keep.isNull() && m_cursor->locate(m_cursor->identityColumn(), keep)) m_cursor->remove();
}

void CompaniesWindow::reorganise() {
    if (!m_cursor->isOpen()) return;
    hideCredentials();
    if (m_kind == Kind::Plain) ui::showPleaseWait(m_context.registry, this);
    m_grid->commitCell();
    reread();
}

void CompaniesWindow::showCredentials() {
    if (!m_panel) return;
    // A wrong code also closes a panel that was already open from an earlier, correct entry.
    if (!ui::confirmCode(this, m_context.confirmationCodeMatches)) {
        ui::showInformation(this, lookup_texts::kWrongCodeMessage);
        hideCredentials();
        return;
    }
    m_panel->show();
}

void CompaniesWindow::hideCredentials() {
    if (m_panel) m_panel->hide();
}

void CompaniesWindow::drawRandom(const QString &field) {
    if (!isCurrentRow()) return;
    // Into the edit buffer only; nothing is written until the row is saved.
    m_cursor->setValue(field, randomPortalCode());
}

void CompaniesWindow::applyFilter() {
    // The plain form has no boxes for portal code and user name, so empty texts stand in for them
    // and one companyFilter() serves both forms.
    CompanyFilterTexts typed{m_codeFilter->text(), m_nameFilter->text(), m_statusFilter->text(),
                             m_portalCodeFilter ? m_portalCodeFilter->text() : QString(),
                             m_userFilter ? m_userFilter->text() : QString()};
    const CompanyFilter filter = companyFilter(typed);
    // A number box holding no number finds nothing; the box says why.
    m_codeFilter->setStyleSheet(filter.codeReadable ? QString() : kUnreadableStyle);
    m_codeFilter->setProperty("unreadable", !filter.codeReadable);
    if (m_portalCodeFilter) {
        m_portalCodeFilter->setStyleSheet(filter.portalCodeReadable ? QString() : kUnreadableStyle);
        m_portalCodeFilter->setProperty("unreadable", !filter.portalCodeReadable);
    }
    // The condition is set even while the cursor is closed; only the re-reading depends on it
    // being open. The open cell is committed before the refresh, so that its text is not still
    // sitting in an editor when the rows are replaced.
    m_cursor->setFilter(filter.condition);
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

void CompaniesWindow::applyOrder(const QString &column) {
    // The order is remembered in the window as well as in the cursor, because showEvent() sets it
    // again at each opening and printAllSheets() uses it for a query of its own.
    m_order = column;
    m_cursor->setOrderBy({m_order});
    if (m_cursor->isOpen()) {
        m_grid->commitCell();
        m_cursor->refresh();
    }
}

void CompaniesWindow::onGridEnter(const QString &field) {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    const QStringList walk = {kCode, kName, kStatus};
    // Enter walks from code to name to status. On the code, step is 0 and the focus goes to the
    // name; on the status, step is 2, the last one, so the walk goes on to the next row. The
    // password is not in the list and gives -1, which also leads to the next row.
    const int step = walk.indexOf(field);
    if (step >= 0 && step < walk.size() - 1) {
        m_grid->focusField(walk.at(step + 1));
        return;
    }
    // If there is no moving on, for example because the step is refused, the focus stays where it
    // is.
    if (!stepToNextRow()) return;
    m_grid->focusField(kCode);
}

// ---------------------------------------------------------------- prints

void CompaniesWindow::printList() {
    if (!m_cursor->isOpen()) return;
    hideCredentials();
    m_grid->commitCell();
    registerDefinitionTemplates();
    // The organisation record is added by the print helper.
    const QString dateOfDay = m_context.auditStamp ? m_context.auditStamp().date : QString();
    // Only the code and name columns are handed over, so neither form prints portal data in this
    // list.
    ui::printReport(this, m_context, kCompanyListTemplate,
                    listPrintData(*m_cursor, {kCode, kName}, QSqlRecord(), dateOfDay));
    m_cursor->refresh();
}

void CompaniesWindow::printCurrentSheet() {
    // A row that is still being inserted and has no position yet is not printed.
    if (!m_cursor->isOpen() || m_cursor->position() < 0) return;
    m_grid->commitCell();
    printSheets({m_cursor->record()});
}

void CompaniesWindow::printAllSheets() {
    if (!m_cursor->isOpen()) return;
    m_grid->commitCell();
    QString error;
    // The sheets come from a query of their own with an empty condition, so the filter boxes do
    // not narrow them, unlike the rows on screen; only the chosen order is kept. The query reads
    // stored rows, so a change not yet saved does not appear.
    const db::Select select{.table = m_cursor->table(), .columns = {}, .where = db::Condition(), .orderBy = {m_order}};
    const std::optional<QList<QSqlRecord>> all = select.records(m_cursor->database(), &error);
    if (!all) {
        ui::showWarning(this, error);
        return;
    }
    QList<QSqlRecord> companies;
    for (const QSqlRecord &company : *all) {
        // In the credentials form a company without a portal code gets no sheet, while the plain
        // form prints one for every company.
        if (m_kind == Kind::Plain || hasPortalCode(company)) companies << company;
    }
    printSheets(companies);
}

void CompaniesWindow::printSheets(const QList<QSqlRecord> &companies) {
    hideCredentials();
    // When printAllSheets() finds no company with a portal code, the list is empty and the method
    // ends without a report or a message.
    if (companies.isEmpty()) return;
    registerDefinitionTemplates();
    QString error;
    // The sheet names the organisation when the setting does not.
    const QSqlRecord organisation = readOrganisationRecord(m_cursor->database(), &error);
    // Failure is recognised by the error text and not by the record, so an organisation record
    // that is merely empty does not stop the print.
    if (!error.isEmpty()) {
        ui::showWarning(this, error);
        return;
    }
    SheetNotice notice{m_context.setting(kSheetOrganisationSetting), m_context.setting(kSheetWebAddressSetting)};
    // The setting wins over the table: the name from the organisation record is used only when the
    // setting is empty.
    if (notice.organisationName.isEmpty())
        notice.organisationName = organisation.value(QStringLiteral("nam_dasgah1")).toString();
    const QString dateOfDay = m_context.auditStamp ? m_context.auditStamp().date : QString();
    ui::printReport(this, m_context, m_kind == Kind::Credentials ? kKioskSheetTemplate : kInformationSheetTemplate,
                    sheetPrintData(companies, organisation, dateOfDay, notice));
    m_cursor->refresh();
}

} // namespace vartash::basedata::definitions

#include "moc_companies_window.cpp"
