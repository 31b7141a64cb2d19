/*
 * Shows one row of main_information at a time and lets the user start, edit, save, delete and step
 * through letters. The fields and the commands share one record cursor, and the form's mode
 * together with the cursor's state decides what is enabled. Starting a letter appends a row and
 * shows a separate number box; Enter there either opens the stored letter with that number or
 * appends a row carrying it. Moving, deleting and taking a number first cancel pending changes on
 * the cursor. Each showing sets the county filter anew, and the same user source supplies the
 * county written before a row is posted.
 */
#include "reports/remittances/letter_register_window.h"

#include "common/amount.h"
#include "db/connections.h"
#include "reports/remittances/remittance_texts.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/scroll_body.h"
#include "ui/code_box.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::reports::remittances {

namespace {

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a dialog, Enter would press an auto-default button; here Enter is needed for walking
    // through the fields and for taking the letter number.
    button->setAutoDefault(false);
    return button;
}

} // namespace

LetterRegisterWindow::LetterRegisterWindow(ui::WindowContext context, std::function<LetterUser()> user, QWidget *parent)
    : ui::RecordForm(std::move(context), parent), m_user(std::move(user)), m_number(new QLineEdit(this)),
      m_count(new QLabel(this)) {
    setObjectName(kLetterRegisterWindow);
    ui::readCodeDigits(m_number);
    m_cursor = new db::RecordCursor(this->context().perYear(), QStringLiteral("main_information"), this);
    m_cursor->setOrderBy({QStringLiteral("radif"), QStringLiteral("id")});
    setRecordCursor(m_cursor);

    using ui::FieldKind;
    QGridLayout *fields = buildFields({
        {.objectName = "DBEdit12", .column = "radif", .label = texts::kLetterRow, .editable = false},
        {.objectName = "DBEdit1", .column = "shomare_name", .label = texts::kLetterNumber},
        {.objectName = "DBEdit2", .column = "tarikh_name", .label = texts::kLetterDate},
        {.objectName = "DBEdit21", .column = "moteghazi", .label = texts::kLetterApplicant},
        {.objectName = "DBEdit5", .column = "noe_vahed", .label = texts::kLetterUnitType},
        {.objectName = "DBEdit3", .column = "estelam", .label = texts::kLetterInquiry},
        {.objectName = "DBEdit4", .column = "goroh", .label = texts::kLetterGroup},
        {.objectName = "DBEdit6", .column = "cod_zabte", .label = texts::kLetterCriterion},
        {.objectName = "DBEdit8", .column = "mokhtasat_n", .label = texts::kLetterN},
        {.objectName = "DBEdit9", .column = "mokhtasat_e", .label = texts::kLetterE},
        {.objectName = "DBEdit10", .column = "organ", .label = texts::kLetterOrgan},
        {.objectName = "DBEdit11", .column = "shahrstan2", .label = texts::kLetterCounty},
        {.objectName = "DBEdit13", .column = "tarefe", .label = texts::kLetterFee, .kind = FieldKind::Amount},
        {.objectName = "DBEdit14", .column = "karshenas", .label = texts::kLetterExpert},
        {.objectName = "DBEdit15", .column = "vazeyat", .label = texts::kLetterStatus},
        {.objectName = "DBEdit16", .column = "molahezat", .label = texts::kLetterRemarks},
        {.objectName = "DBEdit17", .column = "address", .label = texts::kLetterAddress},
        {.objectName = "DBText1", .column = "user_sabt", .label = texts::kLetterSavedBy, .kind = FieldKind::ShownOnly},
        {.objectName = "DBText2", .column = "data_sabt", .label = texts::kLetterSavedOn, .kind = FieldKind::ShownOnly},
        {.objectName = "DBText3", .column = "time_sabt", .label = texts::kLetterSavedAt, .kind = FieldKind::ShownOnly},
        {.objectName = "DBText4",
         .column = "shahrstan_sabt",
         .label = texts::kLetterUnit,
         .kind = FieldKind::ShownOnly},
    });
    // Edit1 stands in the letter number's place while a new letter is started.
    m_number->setObjectName(QStringLiteral("Edit1"));
    m_number->setMaxLength(50);
    m_number->hide();
    // The cell is given by number, so it has to be changed along with the field list if
    // shomare_name moves to another place in the layout.
    fields->addWidget(m_number, 1, 2);
    m_number->installEventFilter(this);

    // The three pick lists that write into the letter, enabled with the fields.
    const QList<std::tuple<QString, QString, QString>> picks = {
        {QStringLiteral("BitBtn16"), QStringLiteral("noe_vahed"), QStringLiteral("TForm36.Button1")},
        {QStringLiteral("BitBtn15"), QStringLiteral("cod_zabte"), QStringLiteral("TForm38.TForm8")},
        {QStringLiteral("BitBtn10"), QStringLiteral("shahrstan2"), QStringLiteral("TForm11.Button2")}};
    for (const auto &[name, column, pickMode] : picks) {
        QPushButton *button = makeButton(this, name, QStringLiteral("F1"));
        QWidget *field = fieldFor(column);
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        // Only the row is used: the button goes into column 3 of whatever row its field was given,
        // so it follows the field when the list above is reordered.
        fields->getItemPosition(fields->indexOf(field), &row, &col, &rowSpan, &colSpan);
        fields->addWidget(button, row, 3);
        // The mode name is copied into the lambda because the list of picks is gone by the time
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, modeName = pickMode] { pick(modeName); });
        addStateRule(button, [this] { return this->mode() == Mode::Edit && !isReadOnly(); });
        auto *f1 = new QAction(field);
        f1->setShortcut(Qt::Key_F1);
        // F1 is bound three times in this window. The widget context makes each binding work only
        // while its own field has the focus, so they do not clash. The action goes through the
        // button's click, which does nothing on a disabled button, so F1 obeys the same state
        // rule.
        f1->setShortcutContext(Qt::WidgetShortcut);
        field->addAction(f1);
        connect(f1, &QAction::triggered, button, &QPushButton::click);
    }
    // This field needs the filter for its double click whatever kind of widget it is. If the loop
    // below installs it again, Qt keeps a single installation, so events do not arrive twice.
    fieldFor(QStringLiteral("shahrstan2"))->installEventFilter(this);

    for (const QString &column : boundColumns()) {
        QWidget *edit = fieldFor(column);
        if (!qobject_cast<QLineEdit *>(edit)) continue;
        m_edits << edit;
        edit->installEventFilter(this);
        paintFocus(edit, false);
    }
    // The number box is bound to no column, so the loop above does not reach it; it has to be in
    // m_edits for eventFilter to colour it.
    m_edits << m_number;
    paintFocus(m_number, false);

    QList<QWidget *> chain;
    for (const char *column :
         {"shomare_name", "tarikh_name", "moteghazi", "noe_vahed", "estelam", "goroh", "cod_zabte", "mokhtasat_n",
          "mokhtasat_e", "organ", "shahrstan2", "tarefe", "karshenas", "vazeyat", "molahezat", "address"})
        chain << fieldFor(QString::fromLatin1(column));
    setEnterChain(chain, false);
    setFieldCheck(fieldFor(QStringLiteral("shomare_name")),
                  [this] { return !m_cursor->text(QStringLiteral("shomare_name")).isEmpty(); });
    setFieldCheck(fieldFor(QStringLiteral("tarikh_name")), [this] { return checkLetterDate(); });

    // Up and Down move between the rows of the layout (by column; an empty one is no move).
    const QList<std::tuple<const char *, const char *, const char *>> arrows = {
        {"shomare_name", "", "noe_vahed"},
        {"tarikh_name", "", "noe_vahed"},
        {"moteghazi", "", "estelam"},
        {"noe_vahed", "shomare_name", "goroh"},
        {"estelam", "moteghazi", "cod_zabte"},
        {"goroh", "noe_vahed", "mokhtasat_n"},
        {"cod_zabte", "estelam", "organ"},
        {"mokhtasat_n", "goroh", "shahrstan2"},
        {"mokhtasat_e", "goroh", "shahrstan2"},
        {"organ", "cod_zabte", "tarefe"},
        {"shahrstan2", "mokhtasat_n", "karshenas"},
        {"tarefe", "organ", "vazeyat"},
        {"karshenas", "shahrstan2", "molahezat"},
        {"vazeyat", "tarefe", "molahezat"},
        {"molahezat", "karshenas", "address"},
        {"address", "molahezat", ""}};
    // An empty column name gives a null widget, which eventFilter reads as no move in that
    // direction.
    const auto field = [this](const char *column) { return *column ? fieldFor(QString::fromLatin1(column)) : nullptr; };
    // The moves need not be mirrored: Down from tarikh_name goes to noe_vahed, but Up from
    // noe_vahed goes to shomare_name, because each field has a single target per direction.
    for (const auto &[column, up, down] : arrows) m_arrows.insert(field(column), {field(up), field(down)});

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(texts::kLetterCount, this));
    m_count->setObjectName(QStringLiteral("Label19"));
    countRow->addWidget(m_count);
    countRow->addStretch();

    auto *bar = new QHBoxLayout;
    QPushButton *save = makeButton(this, QStringLiteral("BitBtn9"), texts::kLetterSave);
    QPushButton *edit = makeButton(this, QStringLiteral("BitBtn6"), texts::kLetterEdit);
    QPushButton *remove = makeButton(this, QStringLiteral("btn6"), texts::kLetterDelete);
    QPushButton *add = makeButton(this, QStringLiteral("BitBtn5"), texts::kLetterNew);
    QPushButton *next = makeButton(this, QStringLiteral("BitBtn3"), texts::kLetterNext);
    QPushButton *previous = makeButton(this, QStringLiteral("BitBtn2"), texts::kLetterPrevious);
    QPushButton *first = makeButton(this, QStringLiteral("BitBtn7"), QStringLiteral("|<"));
    QPushButton *last = makeButton(this, QStringLiteral("BitBtn8"), QStringLiteral(">|"));
    QPushButton *special = makeButton(this, QStringLiteral("BitBtn11"), texts::kLetterSpecial);
    QPushButton *exit = makeButton(this, QStringLiteral("BitBtn1"), texts::kLetterExit);
    for (QPushButton *b : {save, edit, remove, add, next, previous, first, last, special, exit}) bar->addWidget(b);
    attachButton(Command::Save, save);
    attachButton(Command::Edit, edit);
    attachButton(Command::Delete, remove);
    attachButton(Command::New, add);
    attachButton(Command::Next, next);
    attachButton(Command::Previous, previous);
    attachButton(Command::Close, exit);
    // Edit and Close get no handler here and keep the form's own behaviour; the commands below
    // need steps of their own before or instead of it.
    setCommandHandler(Command::New, [this] { startLetter(); });
    setCommandHandler(Command::Save, [this] { saveLetter(); });
    setCommandHandler(Command::Delete, [this] { deleteLetter(); });
    setCommandHandler(Command::Next, [this] { move(true); });
    setCommandHandler(Command::Previous, [this] { move(false); });
    // First and last are plain buttons outside the command set, so isAvailable does not govern
    // them, and they cancel pending changes themselves just as move does.
    connect(first, &QPushButton::clicked, this, [this] {
        m_cursor->cancel();
        m_cursor->first();
    });
    connect(last, &QPushButton::clicked, this, [this] {
        m_cursor->cancel();
        m_cursor->last();
    });
    connect(special, &QPushButton::clicked, this, [this] {
        if (this->context().registry) this->context().registry->open(kExpenseSearchWindow, {.opener = this});
    });
    setPopupMenu(
        QStringLiteral("PopupMenu1"),
        {{.objectName = "N1", .caption = texts::kMenuSave, .command = Command::Save, .key = Qt::Key_F2},
         {.objectName = "N2", .caption = texts::kMenuEdit, .command = Command::Edit, .key = Qt::Key_F6},
         {.objectName = "N3", .caption = texts::kMenuDelete, .command = Command::Delete, .key = Qt::Key_F7},
         {.objectName = "N4", .caption = texts::kMenuNew, .command = Command::New, .key = Qt::Key_F5},
         {.objectName = "N5", .caption = texts::kMenuNext, .command = Command::Next, .key = Qt::Key_F3},
         {.objectName = "N6", .caption = texts::kMenuPrevious, .command = Command::Previous, .key = Qt::Key_F4},
         {.objectName = "N7",
          .caption = texts::kMenuSpecial,
          .action = [special] { special->click(); },
          .key = Qt::Key_F9},
         {.objectName = "N8", .caption = texts::kMenuExit, .command = Command::Close, .key = Qt::Key_Escape}});

    setNextCode(QStringLiteral("radif"));
    // These three columns are also shown as DBText1 to DBText3. The fourth shown value,
    // shahrstan_sabt, is not part of the stamp and is filled in by beforePost.
    setAuditStampColumns(QStringLiteral("user_sabt"), QStringLiteral("data_sabt"), QStringLiteral("time_sabt"));
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setDeleteQuestion(QString());

    // The fields are taller than a small screen in the program's font: they scroll, the command bar stays in view.
    auto *frame = new QVBoxLayout(this);
    auto *layout = new QVBoxLayout(ui::scrollBody(this, frame));
    layout->addLayout(fields);
    layout->addLayout(countRow);
    frame->addLayout(bar);
    resize(771, 585);
}

// Edit and the two moves need a current row, while Save and Delete need only an open cursor in
// edit mode. Edit also wants a row that has a radif or a shomare_name, so a wholly blank one
// cannot be opened for typing. Other commands are left to the form.
bool LetterRegisterWindow::isAvailable(Command command) const {
    const bool open = m_cursor && m_cursor->isOpen();
    const bool onRow = open && m_cursor->position() >= 0;
    switch (command) {
    case Command::Save:
    case Command::Delete:
        // Both follow the fields: enabled exactly while the letter can be typed into.
        return open && mode() == Mode::Edit && !isReadOnly();
    case Command::Edit:
        return onRow && !isReadOnly() &&
               (!m_cursor->text(QStringLiteral("radif")).isEmpty() ||
                !m_cursor->text(QStringLiteral("shomare_name")).isEmpty());
    case Command::Next:
        return onRow && !m_cursor->atLast();
    case Command::Previous:
        return onRow && !m_cursor->atFirst();
    default:
        return ui::RecordForm::isAvailable(command);
    }
}

QString LetterRegisterWindow::shownCount() const {
    return m_count->text();
}

void LetterRegisterWindow::showEvent(QShowEvent *event) {
    // The user is asked again at each showing, so a change of user or county takes effect the next
    // time the window is shown. Without a county tie a default condition replaces any filter set
    // earlier.
    const std::optional<QString> county = LetterRules::visibleCounty(m_user ? m_user() : LetterUser{});
    m_cursor->setFilter(county ? db::Condition::equals(QStringLiteral("shahrstan_sabt"), *county) : db::Condition());
    showNumberBox(false);
    ui::RecordForm::showEvent(event);
}

void LetterRegisterWindow::afterOpen() {
    ui::RecordForm::afterOpen();
    setMode(Mode::View);
    // The count is written nowhere else in this class, so it changes only when afterOpen runs, and
    // it covers the rows left by the county filter.
    m_count->setText(formatAmount(m_cursor->rowCount(), u"#,"));
}

void LetterRegisterWindow::showNumberBox(bool typing) {
    QWidget *number = fieldFor(QStringLiteral("shomare_name"));
    number->setVisible(!typing);
    m_number->setVisible(typing);
}

void LetterRegisterWindow::startLetter() {
    // A current letter without a number has to be completed before another is started. An empty
    // register has no current letter, so there the test must not stand in the way of the first
    // one.
    if (m_cursor->text(QStringLiteral("shomare_name")).isEmpty() && !m_cursor->isEmpty()) {
        ui::showWarning(this, texts::kCompleteData);
        return;
    }
    if (!m_cursor->append()) return;
    setMode(Mode::Edit);
    showNumberBox(true);
    m_number->clear();
    m_number->setFocus();
}

void LetterRegisterWindow::takeLetterNumber() {
    const QString number = m_number->text();
    if (number.isEmpty()) return;
    // Drops the row startLetter appended, because the number decides which row is wanted. The
    // refresh then brings in letters stored since the last read before the search. A number that
    // is found leads to that letter; one that is not found gets a newly appended row with the
    // number already set.
    m_cursor->cancel();
    if (m_cursor->refresh() && m_cursor->locate(QStringLiteral("shomare_name"), number)) {
        // The letter exists already: it is shown for editing instead of starting a second one.
        showNumberBox(false);
        m_cursor->edit();
        setMode(Mode::Edit);
        fieldFor(QStringLiteral("tarikh_name"))->setFocus();
        return;
    }
    if (!m_cursor->append()) return;
    m_cursor->setValue(QStringLiteral("shomare_name"), number);
    setMode(Mode::Edit);
    showNumberBox(false);
    fieldFor(QStringLiteral("tarikh_name"))->setFocus();
}

bool LetterRegisterWindow::checkLetterDate() {
    auto *box = qobject_cast<QLineEdit *>(fieldFor(QStringLiteral("tarikh_name")));
    const LetterDate date = LetterRules::readLetterDate(box->text());
    if (date.message) {
        // The refused text stays in its box to be corrected.
        ui::showWarning(this, *date.message);
        box->setFocus();
        // During a save a second warning follows the first, saying that the date is what is still
        // wanted; when the check runs as the user leaves the field, the first is enough.
        if (m_saving) ui::showWarning(this, texts::kEnterLetterDate);
        return false;
    }
    // A date taken is shown, and so stored, in the form every stored date has.
    if (box->text() != date.stored) box->setText(date.stored);
    return true;
}

void LetterRegisterWindow::saveLetter() {
    // Raised only while save() runs, so that checkLetterDate can tell a check made by saving from
    // one made while moving between the fields.
    m_saving = true;
    save();
    m_saving = false;
}

void LetterRegisterWindow::beforePost() {
    // This is the column showEvent filters by, so the value written decides which county-tied
    // users will see the letter. It is set whether the row is new or edited.
    m_cursor->setValue(QStringLiteral("shahrstan_sabt"), m_user ? m_user().county : QString());
}

void LetterRegisterWindow::deleteLetter() {
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    // The state is read before the cancel, since cancelling ends the insertion. For a letter that
    // was never stored the cancel is the whole deletion, and removing a row after it would hit a
    // stored letter.
    const bool appended = m_cursor->state() == db::RecordCursor::State::Insert;
    m_cursor->cancel();
    if (appended) return;
    // The last remaining letter is not deleted: with two rows one can go, with one row the warning
    // is shown. Edits pending on it have been dropped by then all the same.
    if (m_cursor->rowCount() <= 1) {
        ui::showWarning(this, texts::kNoOtherRecord);
        return;
    }
    if (!m_cursor->remove()) ui::showWarning(this, m_cursor->lastError());
}

void LetterRegisterWindow::move(bool forward) {
    // Moving away drops what was not saved, as it always has.
    m_cursor->cancel();
    // Tested after the cancel, because dropping an appended row can change which row is current
    // and so whether there is a further one.
    if (forward ? m_cursor->atLast() : m_cursor->atFirst()) {
        ui::showWarning(this, texts::kNoOtherRecordAtEnd);
        return;
    }
    forward ? m_cursor->next() : m_cursor->previous();
}

void LetterRegisterWindow::pick(const QString &mode) {
    if (!context().registry) return;
    // The target lives on the stack, so its address is good only until askPickList returns and
    // must not be kept beyond that.
    ui::WidgetPickTarget target(this, m_cursor);
    ui::askPickList(*context().registry, {.mode = mode, .target = &target});
}

void LetterRegisterWindow::paintFocus(QWidget *edit, bool focused) {
    edit->setStyleSheet(focused ? QStringLiteral("QLineEdit { background: blue; color: white; }")
                                : QStringLiteral("QLineEdit { background: white; color: blue; }"));
}

bool LetterRegisterWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    // Colouring does not consume the focus event: it goes on to the form's filter and the edit
    // itself, which still need it.
    if (widget && m_edits.contains(widget) && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        paintFocus(widget, event->type() == QEvent::FocusIn);
    if (event->type() == QEvent::MouseButtonDblClick && widget == fieldFor(QStringLiteral("shahrstan2")) &&
        mode() == Mode::Edit) {
        pick(QStringLiteral("TForm11.Button2"));
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad's Enter are different keys in Qt. The event ends here, so the form
        // does not also treat it as a step to the next field.
        if (widget == m_number && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            takeLetterNumber();
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_arrows.contains(widget)) {
            // The key is consumed even without a target, so Down in address leaves the focus where
            // it is.
            if (QWidget *to = key == Qt::Key_Up ? m_arrows.value(widget).first : m_arrows.value(widget).second)
                to->setFocus();
            return true;
        }
    }
    return ui::RecordForm::eventFilter(watched, event);
}

} // namespace vartash::reports::remittances

#include "moc_letter_register_window.cpp"
