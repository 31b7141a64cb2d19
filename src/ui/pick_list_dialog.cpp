#include "ui/pick_list_dialog.h"

#include "common/amount.h"
#include "ui/code_box.h"
#include "ui/data_grid.h"
#include "ui/keyboard_layout.h"
#include "ui/keys_back.h"
#include "ui/message_box.h"
#include "ui/pick_list_texts.h"
#include "ui/window_registry.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace vartash::ui {

namespace {

const char *const kInvalidProperty = "invalid";
constexpr QSize kDesignedSize{520, 420};

const QString kInvalidStyle = QStringLiteral("QLineEdit { background-color: #ffd6d6; }");

} // namespace

PickListDialog::PickListDialog(PickListDefinition definition, QList<PickMode> modes, DatabaseProvider databases,
                               QWidget *parent)
    : QDialog(parent), m_definition(std::move(definition)), m_databases(std::move(databases)) {
    setObjectName(m_definition.name);
    setWindowTitle(m_definition.caption);
    // Accept and cancel are the only ways out: no close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    for (PickMode &mode : modes) m_modes.insert(mode.name, std::move(mode));

    m_cursor = new db::RecordCursor(QSqlDatabase(), m_definition.table, this);
    m_cursor->setReadOnly(true);
    m_cursor->setOrderBy(m_definition.order);

    auto *layout = new QVBoxLayout(this);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);
    buildFilters();
    m_grid = new DataGrid(this);
    m_grid->view()->setObjectName(QStringLiteral("vagzariDBGrid"));
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setRecordCursor(m_cursor);
    m_grid->setColumns(m_definition.columns);
    m_body->addWidget(m_grid, 1);
    buildSortChoices();

    m_buttons = new QHBoxLayout;
    m_accept = new QPushButton(texts::kPickAccept, this);
    m_accept->setObjectName(QStringLiteral("BitBtn1"));
    m_accept->setDefault(true);
    m_cancel = new QPushButton(texts::kPickCancel, this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));
    m_cancel->setAutoDefault(false);
    m_buttons->addWidget(m_accept);
    m_buttons->addWidget(m_cancel);
    m_buttons->addStretch();
    layout->addLayout(m_buttons);

    connect(m_accept, &QPushButton::clicked, this, &PickListDialog::acceptCurrent);
    connect(m_cancel, &QPushButton::clicked, this, &PickListDialog::reject);
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] { m_accept->click(); });
    resize(kDesignedSize);
}

void PickListDialog::showEvent(QShowEvent *event) {
    // A dialog border, as the lists were designed: the window manager offers no resizing edge, and the list is as
    // large as designed, or as its controls need, or as a grid that widened it.
    if (!event->spontaneous()) setFixedSize(size().expandedTo(kDesignedSize).expandedTo(layout()->totalMinimumSize()));
    QDialog::showEvent(event);
}

void PickListDialog::buildFilters() {
    if (m_definition.filters.isEmpty()) return;
    auto *box = new QGroupBox(texts::kPickFilterCaption, this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(box);
    for (const PickFilterEdit &filter : std::as_const(m_definition.filters)) {
        auto *edit = new QLineEdit(box);
        edit->setObjectName(filter.objectName);
        edit->installEventFilter(this);
        // A text is read as its column reads one: Persian digits typed on the Persian layout find a code's Latin
        // ones, and a name stays as typed, matched as names are.
        if (filter.kind != PickFilterEdit::Kind::NumberEquals) readAsColumn(edit, m_definition.table, filter.column);
        form->addRow(new QLabel(filter.label, box), edit);
        m_filterEdits << edit;
        connect(edit, &QLineEdit::textChanged, this, [this, filter] {
            if (filter.persianKeyboard) keyboard::activate(keyboard::kPersianLayout);
            if (!m_settingTexts) rebuildFilter();
        });
    }
    m_body->addWidget(box);
}

void PickListDialog::buildSortChoices() {
    if (m_definition.sortChoices.isEmpty()) return;
    auto *box = new QGroupBox(m_definition.sortCaption, this);
    auto *row = new QHBoxLayout(box);
    for (const PickSortChoice &choice : std::as_const(m_definition.sortChoices)) {
        auto *button = new QRadioButton(choice.caption, box);
        button->setObjectName(choice.objectName);
        row->addWidget(button);
        m_sortButtons << button;
        connect(button, &QRadioButton::clicked, this, [this, order = choice.order] { applySort(order); });
    }
    m_sortButtons.first()->setChecked(true);
    m_cursor->setOrderBy(m_definition.sortChoices.first().order);
    m_body->addWidget(box);
}

const PickMode *PickListDialog::mode(const QString &name) const {
    const auto it = m_modes.constFind(name);
    return it == m_modes.constEnd() ? nullptr : &it.value();
}

QLineEdit *PickListDialog::filterEdit(const QString &objectName) const {
    for (QLineEdit *edit : m_filterEdits)
        if (edit->objectName() == objectName) return edit;
    return nullptr;
}

std::optional<PickChoice> PickListDialog::ask(const PickRequest &request) {
    if (isVisible()) return std::nullopt;
    m_request = request;
    m_choice.reset();

    m_settingTexts = true;
    for (const auto &[name, text] : request.filterTexts) {
        if (QLineEdit *edit = filterEdit(name)) edit->setText(text);
    }
    m_settingTexts = false;

    db::Condition filter;
    if (request.tableFilter) {
        filter = *request.tableFilter;
        m_filterFromEdits = false;
    } else if (!request.filterTexts.isEmpty() || !m_definition.clearsFilterOnClose) {
        filter = editsCondition();
        m_filterFromEdits = true;
    } else {
        m_filterFromEdits = false;
    }

    m_cursor->setDatabase(m_databases ? m_databases(m_definition.database) : QSqlDatabase());
    m_cursor->setFilter(filter);
    if (!m_cursor->open()) {
        showWarning(parentWidget(), m_cursor->lastError());
        return std::nullopt;
    }
    if (m_definition.persianKeyboardOnShow) keyboard::activate(keyboard::kPersianLayout);
    prepareShow();
    if (m_definition.focusGridOnShow) m_grid->view()->setFocus(Qt::OtherFocusReason);
    // Above the window asking it (the modal window the user is in, else the window whose key or button asked, else
    // the window the user is in), in the layer of the windows that stay on top while one is shown, and out of it
    // again when none is.
    QPointer<QWidget> caller = request.target ? request.target->askingWindow() : nullptr;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this) caller = modal;
    if (!caller || caller == this || !caller->isVisible() || caller->isMinimized()) caller = workingWindow(this);
    openAboveEveryWindow(this, caller);
    exec();
    // The request ends with the showing: its target lives no longer than the asking, and a list opened later on its
    // own serves no caller.
    m_request = PickRequest{};
    // Closed, the list no longer holds its caller: the caller is the window the user is in again.
    keepAbove(this, nullptr);
    if (caller && caller->isVisible()) handKeysBack(caller, this);

    if (!m_choice || request.mode.isEmpty()) return m_choice;
    const PickMode *asked = mode(request.mode);
    if (asked && request.target && request.target->pickCallerName() == asked->caller)
        applyPickMode(*asked, *m_choice, *request.target);
    return m_choice;
}

PickChoice PickListDialog::currentChoice() const {
    PickChoice choice;
    if (m_cursor->position() < 0) return choice;
    const QSqlRecord row = m_cursor->record();
    for (int i = 0; i < row.count(); ++i) choice.values.insert(row.fieldName(i), row.value(i));
    choice.code = choice.text(m_definition.codeColumn);
    choice.title = choice.text(m_definition.titleColumn);
    return choice;
}

void PickListDialog::acceptCurrent() {
    if (!m_request.mode.isEmpty()) {
        const PickMode *asked = mode(m_request.mode);
        const bool served = asked && m_request.target && m_request.target->pickCallerName() == asked->caller;
        if (asked && m_request.target && !served)
            qWarning("pick list %s: mode %s asked by %s", qPrintable(objectName()), qPrintable(m_request.mode),
                     qPrintable(m_request.target->pickCallerName()));
        // A mode this list has no steps for is a list without a caller: accept does nothing.
        if (!served && !m_definition.closesWithoutMode) return;
    }
    // Nothing picked is nothing chosen: accepted on no row (an empty list, no row current) the list closes as
    // cancelled, and the boxes it fills stay as they were.
    if (m_cursor->position() < 0) {
        reject();
        return;
    }
    m_choice = currentChoice();
    finish(QDialog::Accepted);
}

void PickListDialog::reject() {
    m_choice.reset();
    finish(QDialog::Rejected);
}

void PickListDialog::finish(int result) {
    beforeClose();
    m_cursor->cancel();
    m_cursor->close();
    done(result);
}

db::Condition PickListDialog::editsCondition() {
    db::Condition condition;
    for (int i = 0; i < m_filterEdits.size(); ++i) {
        QLineEdit *edit = m_filterEdits[i];
        const PickFilterEdit &filter = m_definition.filters[i];
        const QString text = edit->text();
        bool invalid = false;
        if (!text.isEmpty()) {
            switch (filter.kind) {
            case PickFilterEdit::Kind::Contains:
                // Read as the column's declaration reads a typed value: a code box keeps a blank typed after the
                // code until it is left, and the code is found while the user is still in the box.
                condition &= db::Condition::typedContains(m_definition.table, filter.column, text);
                break;
            case PickFilterEdit::Kind::ContainsAnyLetterForm:
                condition &= db::Condition::typedContainsAnyLetterForm(m_definition.table, filter.column, text);
                break;
            case PickFilterEdit::Kind::NumberEquals:
                if (const auto number = readTypedCode(text)) {
                    condition &= db::Condition::equals(filter.column, *number);
                } else {
                    condition &= !db::Condition(); // finds nothing
                    invalid = true;
                }
                break;
            }
        }
        if (edit->property(kInvalidProperty).toBool() != invalid) {
            edit->setProperty(kInvalidProperty, invalid);
            edit->setStyleSheet(invalid ? kInvalidStyle : QString());
        }
    }
    return condition;
}

void PickListDialog::rebuildFilter() {
    m_filterFromEdits = true;
    m_cursor->setFilter(editsCondition());
    if (m_cursor->isOpen() && !m_cursor->refresh()) showWarning(this, m_cursor->lastError());
}

void PickListDialog::applySort(const QStringList &order) {
    m_cursor->setOrderBy(order);
    if (m_cursor->isOpen() && !m_cursor->refresh()) showWarning(this, m_cursor->lastError());
}

bool PickListDialog::eventFilter(QObject *watched, QEvent *event) {
    const int index = m_filterEdits.indexOf(qobject_cast<QLineEdit *>(watched));
    if (index >= 0 && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        if (m_definition.filters[index].persianKeyboard) keyboard::activate(keyboard::kPersianLayout);
        // A key in an edit replaces a caller's filter by the edits' own, even when it changes no text.
        if (event->type() == QEvent::KeyPress && !m_filterFromEdits) rebuildFilter();
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<PickChoice> askPickList(WindowRegistry &registry, const PickRequest &request) {
    auto *list = registry.windowAs<PickListDialog>(request.listName());
    if (!list) {
        qWarning("no pick list %s", qPrintable(request.listName()));
        return std::nullopt;
    }
    return list->ask(request);
}

} // namespace vartash::ui

#include "moc_pick_list_dialog.cpp"
