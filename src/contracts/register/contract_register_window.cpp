/*
 * Runs the contract register: one row of gharardadha is shown at a time through m_rows, and bound
 * boxes, running totals and pick lists write into that cursor's pending row. Moving or searching
 * cancels the pending row first, then shows the new one through rememberShownRow. A new row begins
 * with three unbound key boxes; checkDuplicateKey either jumps to an existing contract with that
 * key or appends a row and has checkProject fill in its titles. Saving passes through validate and
 * beforePost, while deletion has its own path with a code, a right and a question. The window also
 * prints the claims list and runs the article lists, which can work while it is hidden.
 */
#include "contracts/register/contract_register_window.h"

#include "common/amount.h"
#include "contracts/contract_lists.h"
#include "contracts/contract_texts.h"
#include "db/column_contents.h"
#include "db/dialect.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/pick_list_dialog.h"
#include "ui/pick_target.h"
#include "ui/print_report.h"
#include "ui/search_window.h"
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::contracts {

namespace {

using ui::FieldKind;
using ui::FieldShape;
using Command = ui::RecordForm::Command;

// The insert right also guards deleting, opening the further details and copying to other sources,
// so changing this request changes who may do any of these.
const ui::RightsRequest kInsertRight{ui::Right::Insert, ui::RightsVariant::Common};

// The columns a new row may take over from the row shown.
const QStringList &copyBufferColumns() {
    // The contract state (v_gharardad), the claims amount (mizan_motalebat), the fields of the
    // details panel and the user, date and time stamp are not in this list, so a copied row starts
    // without the previous row's values for them.
    static const QStringList columns = {u"proje"_s,
                                        u"onvan_proje"_s,
                                        u"barname"_s,
                                        u"onvan_barname"_s,
                                        u"manb"_s,
                                        u"onvan_manb"_s,
                                        u"k_g"_s,
                                        u"sharkat"_s,
                                        u"onvan_sharkat"_s,
                                        u"paymankar"_s,
                                        u"onvan_paymankar"_s,
                                        u"adres"_s,
                                        u"vagozari"_s,
                                        u"onvan_vagozari"_s,
                                        u"payman"_s,
                                        u"onvan_payman"_s,
                                        u"shahrestan"_s,
                                        u"onvan_shahrestan"_s,
                                        u"modate_ajra"_s,
                                        u"minos"_s,
                                        u"polos"_s,
                                        u"or"_s,
                                        u"sal"_s,
                                        u"zemanatname"_s,
                                        u"onvan_zemanatname"_s,
                                        u"nazer"_s,
                                        u"onvan_nazer"_s,
                                        u"rotbe"_s,
                                        u"vazeyat_proje"_s,
                                        u"onvan_vazeyat_proje"_s,
                                        u"shomare_vazyat"_s,
                                        u"t_vazyat"_s,
                                        u"garardad"_s,
                                        u"t_garardad"_s,
                                        u"m_1peyman"_s,
                                        u"azafekar"_s,
                                        u"m_1peyman2"_s,
                                        u"azafekar2"_s,
                                        u"m_1peyman3"_s,
                                        u"azafekar3"_s,
                                        u"jam_kol1"_s,
                                        u"jam_kol2"_s,
                                        u"jam_kol3"_s,
                                        u"jam_kol"_s};
    return columns;
}

// Boxes the restricted user may not change.
const QStringList &restrictedBoxes() {
    // The status boxes DBEdit38, DBEdit40 and DBEdit41 are absent, so the restricted user can
    // still update a contract's status. DBComboBox1 is a combo box and not a line edit, which
    // applyRestrictedUser handles separately.
    static const QStringList names = {u"DBEdit1"_s,     u"DBEdit4"_s,  u"DBEdit6"_s,  u"DBEdit54"_s, u"DBEdit13"_s,
                                      u"DBEdit15"_s,    u"DBEdit17"_s, u"DBEdit18"_s, u"DBEdit20"_s, u"DBEdit22"_s,
                                      u"DBEdit24"_s,    u"DBEdit25"_s, u"DBEdit30"_s, u"DBEdit31"_s, u"DBEdit32"_s,
                                      u"DBEdit33"_s,    u"DBEdit35"_s, u"DBEdit42"_s, u"DBEdit43"_s, u"DBEdit56"_s,
                                      u"DBComboBox1"_s, u"DBEdit44"_s, u"DBEdit47"_s, u"DBEdit48"_s};
    return names;
}

// Pick buttons the restricted user's edit closes (all but the statuses').
const QStringList &restrictedPicks() {
    // BitBtn20 is the button left out; it stands beside the status box DBEdit38. The names must
    // match those given to addPick in buildWindow, as the state rule compares object names.
    static const QStringList names = {u"BitBtn16"_s, u"BitBtn21"_s, u"BitBtn12"_s, u"BitBtn13"_s, u"BitBtn14"_s,
                                      u"BitBtn15"_s, u"BitBtn17"_s, u"BitBtn18"_s, u"BitBtn19"_s};
    return names;
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter, so both are
// accepted.
bool isEnter(QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isF1(QEvent *event) {
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
}

} // namespace

// The base receives context before it is moved into m_contracts, so the initialiser order matters.
// After the move the body works with m_contracts.
ContractRegisterWindow::ContractRegisterWindow(ContractsContext context, QWidget *parent)
    : RecordForm(context, parent), m_contracts(std::move(context)) {
    setObjectName(kName);
    setWindowTitle(texts::kRegisterCaption);
    m_rows = new db::RecordCursor(m_contracts.contracts(), u"gharardadha"_s, this);
    // Moving to another row drops what was typed, as stepping through the register always did.
    m_rows->setPendingPolicy(db::RecordCursor::PendingPolicy::Drop);
    setRecordCursor(m_rows);
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setCloseOnEscape(true);
    // However the key was entered (key boxes, a copied row, the bound boxes), a second row with it is refused.
    addUniqueKey({u"proje"_s, u"k_g"_s, u"manb"_s});
    // The target is given both this window and the cursor, and makes two methods callable under
    // the names Button7 and Button2. It must exist before buildWindow, which creates the pick
    // buttons whose clicks pass it on in askPick.
    m_pickTarget = new ui::WidgetPickTarget(this, m_rows);
    m_pickTarget->setAction(u"Button7"_s, [this] { checkDuplicateKey(); });
    m_pickTarget->setAction(u"Button2"_s, [this] { checkProject(); });
    buildWindow();

    setCommandHandler(Command::New, [this] { startNewRow(); });
    setCommandHandler(Command::Edit, [this] { startEditing(); });
    setCommandHandler(Command::Search, [this] { openSearch(); });
    setRightsRequest(Command::Delete, kInsertRight);
    // Delete gets an empty key sequence here. The keyboard route to deletion is the F7 entry of
    // the popup menu, which leads to deleteShownRow with its code question.
    setCommandKey(Command::Delete, QKeySequence());

    // list is captured by value, because the loop variable is gone by the time the command runs.
    for (ArticleList list : {ArticleList::Article48, ArticleList::Article46, ArticleList::Article48Sheet})
        setNamedCommand(articleListItem(list), [this, list] { return runArticleList(list); });
    connect(m_rows, &db::RecordCursor::rowsReloaded, this, [this] { updateRowCount(); });
    connect(m_rows, &db::RecordCursor::posted, this, [this] { updateRowCount(); });
}

// m_pickTarget was built with pointers to this window and to m_rows. Deleting it in the destructor
// body means both still exist at that moment, since Qt removes the child objects later, in the
// base destructor.
ContractRegisterWindow::~ContractRegisterWindow() {
    delete m_pickTarget;
}

// Searches all descendants by object name and returns null when there is no such widget or it is
// not a QLineEdit. applyRestrictedUser relies on that null to recognise the combo box; other
// callers use the result directly, so a renamed box would crash them.
QLineEdit *ContractRegisterWindow::box(const QString &name) const {
    return findChild<QLineEdit *>(name);
}

QString ContractRegisterWindow::boxText(const QString &name) const {
    const QLineEdit *edit = box(name);
    return edit ? edit->text() : QString();
}

// Edit mode covers both a stored row being changed and a new row being typed. The pick buttons,
// the delete button and several Enter steps depend on this test.
bool ContractRegisterWindow::isEntryState() const {
    return mode() == Mode::Edit && !isReadOnly();
}

// The action is connected with this window as receiver, which is what lets buildWindow drop it
// again with disconnect(this).
QPushButton *ContractRegisterWindow::toolButton(const QString &name, const QString &caption,
                                                std::function<void()> action) {
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Buttons in a dialog may become the default button and be pressed by Enter. Enter moves
    // between boxes here, so that is switched off.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(action));
    return button;
}

// An empty mode stands for the project list, which opens as a search window through pickProject;
// any other mode names a pick list for askPick.
QPushButton *ContractRegisterWindow::pickButton(const QString &name, QLineEdit *beside, const QString &mode) {
    auto *button = toolButton(name, u"..."_s, [this, mode] {
        if (mode.isEmpty())
            pickProject();
        else
            askPick(mode);
    });
    button->setMaximumWidth(28);
    m_pickButtons.append(button);
    if (beside) beside->installEventFilter(this);
    // eventFilter reads this property to open the same list on F1 as the button opens on a click.
    // The property stores "project" where mode is empty, because an empty property there means
    // that the box has no list.
    if (beside) beside->setProperty("contractPickMode", mode.isEmpty() ? u"project"_s : mode);
    // The rule is a stored function that reads m_picksLocked when it is evaluated, so startEditing
    // and startNewRow change the flag first and call updateCommandStates afterwards.
    addStateRule(button, [this, button] {
        return isEntryState() && !(m_picksLocked && restrictedPicks().contains(button->objectName()));
    });
    return button;
}

// The order of the steps matters. buildFields creates the bound boxes first; the extra work
// labels, key boxes, pick buttons, totals and Enter chain then find them by object name, and a
// lookup made earlier would return null.
void ContractRegisterWindow::buildWindow() {
    // The fields are taller than a small screen in the program's font: they scroll, the tool bar stays in view.
    auto *frame = new QVBoxLayout(this);
    auto *outer = new QVBoxLayout(ui::scrollBody(this, frame));
    auto *heading = new QLabel(texts::kRegisterHeading, this);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 3);
    heading->setFont(font);
    outer->addWidget(heading);

    // Describes a field with its own label. The names are Latin-1 literals, so the tables below
    // stay short; kind and editable need stating just where they differ from an editable text
    // field.
    const auto t = [](const char *name, const char *column, const QString &label, FieldKind kind = FieldKind::Text,
                      bool editable = true) {
        return FieldShape{.objectName = QString::fromLatin1(name),
                          .column = QString::fromLatin1(column),
                          .label = label,
                          .kind = kind,
                          .editable = editable};
    };
    // Describes a field that shares the row of the one listed before it, so the order in the lists
    // below is also the layout. It has no label, and title can supply the name that messages use
    // for it.
    const auto beside = [](const char *name, const char *column, bool editable = true, FieldKind kind = FieldKind::Text,
                           const QString &title = {}) {
        return FieldShape{.objectName = QString::fromLatin1(name),
                          .column = QString::fromLatin1(column),
                          .kind = kind,
                          .editable = editable,
                          .besideThePrevious = true,
                          .title = title};
    };
    // The extra work beside each contract amount is named in messages with the amount it belongs to.
    const auto extraWork = [](const QString &amountLabel) {
        return ui::fieldTitleFromLabel(texts::kLabelExtraWork) + u" "_s + ui::fieldTitleFromLabel(amountLabel);
    };
    const FieldKind A = FieldKind::Amount;
    QGridLayout *right = buildFields({
        t("DBEdit1", "proje", texts::kLabelProject),
        beside("DBEdit3", "onvan_proje"),
        t("DBEdit4", "barname", texts::kLabelPlan),
        beside("DBEdit5", "onvan_barname"),
        t("DBEdit6", "manb", texts::kLabelSource),
        beside("DBEdit8", "onvan_manb"),
        t("DBEdit54", "k_g", texts::kLabelContractCode),
        t("DBEdit13", "sharkat", texts::kLabelCompany),
        beside("DBEdit14", "onvan_sharkat", false),
        t("DBEdit15", "paymankar", texts::kLabelContractor),
        beside("DBEdit16", "onvan_paymankar", false),
        t("DBEdit17", "adres", texts::kLabelAddress),
        t("DBEdit18", "vagozari", texts::kLabelHandover),
        beside("DBEdit19", "onvan_vagozari"),
        t("DBEdit20", "payman", texts::kLabelMethod),
        beside("DBEdit21", "onvan_payman", false),
        t("DBEdit22", "shahrestan", texts::kLabelCounty),
        beside("DBEdit23", "onvan_shahrestan"),
        t("DBEdit24", "modate_ajra", texts::kLabelPeriod),
        t("DBEdit25", "minos", texts::kLabelCoefficient + u" "_s + texts::kLabelMinus),
        t("DBEdit30", "polos", texts::kLabelPlus),
        t("DBEdit31", "or", texts::kLabelOr),
        t("DBEdit32", "sal", texts::kLabelPriceYear),
    });
    QGridLayout *left = buildFields({
        t("DBEdit33", "zemanatname", texts::kLabelGuarantee),
        beside("DBEdit34", "onvan_zemanatname"),
        t("DBEdit35", "nazer", texts::kLabelSupervisor),
        beside("DBEdit36", "onvan_nazer"),
        t("DBEdit37", "rotbe", texts::kLabelGrade),
        t("DBEdit38", "vazeyat_proje", texts::kLabelStatus),
        beside("DBEdit39", "onvan_vazeyat_proje", false),
        t("DBEdit40", "shomare_vazyat", texts::kLabelStatusNumber),
        t("DBEdit41", "t_vazyat", texts::kLabelStatusDate, FieldKind::Date),
        t("DBEdit42", "garardad", texts::kLabelContractNumber),
        t("DBEdit43", "t_garardad", texts::kLabelContractDate, FieldKind::Date),
        FieldShape{.objectName = u"DBComboBox1"_s,
                   .column = u"v_gharardad"_s,
                   .label = texts::kLabelContractState,
                   .kind = FieldKind::Pick,
                   .choices = {QString(), texts::kFullyPaid}},
        t("DBEdit56", "mizan_motalebat", texts::kLabelClaims, A),
        t("DBEdit44", "m_1peyman", texts::kLabelInitial, A),
        beside("DBEdit45", "azafekar", true, A, extraWork(texts::kLabelInitial)),
        t("DBEdit47", "m_1peyman2", texts::kLabelSupplement1, A),
        beside("DBEdit49", "azafekar2", true, A, extraWork(texts::kLabelSupplement1)),
        t("DBEdit48", "m_1peyman3", texts::kLabelSupplement2, A),
        beside("DBEdit50", "azafekar3", true, A, extraWork(texts::kLabelSupplement2)),
    });
    // Each extra work box has its own label, so it is not taken for the contract amount beside it.
    for (const char *name : {"DBEdit45", "DBEdit49", "DBEdit50"}) {
        QWidget *box = findChild<QWidget *>(QString::fromLatin1(name));
        // The position has to be read before removeWidget, since the layout forgets it afterwards.
        // The new label takes the box's old cell and the box moves one column on: a box at column
        // 2 leaves its label there and ends up at column 3.
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        left->getItemPosition(left->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        left->removeWidget(box);
        left->addWidget(new QLabel(texts::kLabelExtraWork, this), row, column);
        left->addWidget(box, row, column + 1);
    }

    // The key boxes stand where the bound key boxes stand while a new row's key is typed.
    const auto keyBox = [this](const QString &name, QGridLayout *layout, const QString &over) {
        // The box is bound to no column. It shares the grid cell of the bound box it covers and
        // starts hidden; showKeyBoxes later shows one of the two and hides the other, so the
        // layout does not jump.
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->installEventFilter(this);
        QWidget *bound = findChild<QWidget *>(over);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(bound), &row, &column, &rowSpan, &columnSpan);
        layout->addWidget(edit, row, column, rowSpan, columnSpan);
        edit->hide();
        return edit;
    };
    m_keyProject = keyBox(u"Edit3"_s, right, u"DBEdit1"_s);
    m_keyCode = keyBox(u"Edit2"_s, right, u"DBEdit54"_s);
    m_keySource = keyBox(u"Edit4"_s, right, u"DBEdit6"_s);

    // Pick buttons, at the end of their box's row.
    const int rightPicks = right->columnCount();
    // Both column counts are taken before the first pick button is added. Counting inside addPick
    // would see the buttons already placed and push each later one a column further out.
    const int leftPicks = left->columnCount();
    const auto addPick = [=, this](QGridLayout *layout, const QString &name, const QString &boxName,
                                   const QString &mode) {
        // Finds the row of the bound box in its grid and puts the button into the column reserved
        // for that grid. pickButton also receives the box, so that F1 in it opens the same list.
        QWidget *bound = findChild<QWidget *>(boxName);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        layout->getItemPosition(layout->indexOf(bound), &row, &column, &rowSpan, &columnSpan);
        layout->addWidget(pickButton(name, qobject_cast<QLineEdit *>(bound), mode), row,
                          layout == right ? rightPicks : leftPicks);
    };
    // The empty mode makes this the project button, which calls pickProject instead of askPick.
    addPick(right, u"BitBtn16"_s, u"DBEdit1"_s, QString());
    addPick(right, u"BitBtn21"_s, u"DBEdit6"_s, u"TForm10.Button14"_s);
    addPick(right, u"BitBtn12"_s, u"DBEdit13"_s, u"TForm77.Button1"_s);
    addPick(right, u"BitBtn13"_s, u"DBEdit15"_s, u"TForm78.Button1"_s);
    addPick(right, u"BitBtn14"_s, u"DBEdit18"_s, u"TForm84.Button1"_s);
    addPick(right, u"BitBtn15"_s, u"DBEdit20"_s, u"TForm80.Button1"_s);
    addPick(right, u"BitBtn17"_s, u"DBEdit22"_s, u"TForm11.Button1"_s);
    addPick(left, u"BitBtn18"_s, u"DBEdit33"_s, u"TForm81.Button1"_s);
    addPick(left, u"BitBtn19"_s, u"DBEdit35"_s, u"TForm82.Button1"_s);
    addPick(left, u"BitBtn20"_s, u"DBEdit38"_s, u"TForm83.Button1"_s);
    // F1 in the key boxes opens their lists too.
    m_keyProject->setProperty("contractPickMode", u"project"_s);
    m_keySource->setProperty("contractPickMode", u"TForm10.Button14"_s);

    // Totals of the three lines and the grand total, following every keystroke.
    auto *totals = new QGridLayout;
    // Edit5 to Edit7 show the sums of the three amount lines and Edit8 the grand total; the
    // indexes 0 to 3 below depend on this order.
    QList<QLineEdit *> shown;
    for (const char *name : {"Edit5", "Edit6", "Edit7", "Edit8"}) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        shown << edit;
    }
    const auto amountBoxes = [this](std::initializer_list<const char *> names) {
        QList<QWidget *> list;
        for (const char *n : names) list << findChild<QWidget *>(QString::fromLatin1(n));
        return list;
    };
    // Each line adds a contract amount and its extra work into its own column. With 1000 in
    // DBEdit44 and 200 in DBEdit45, jam_kol1 becomes 1200.
    addRunningTotal({amountBoxes({"DBEdit44", "DBEdit45"}), shown[0], u"jam_kol1"_s});
    addRunningTotal({amountBoxes({"DBEdit47", "DBEdit49"}), shown[1], u"jam_kol2"_s});
    addRunningTotal({amountBoxes({"DBEdit48", "DBEdit50"}), shown[2], u"jam_kol3"_s});
    // The grand total is not a plain sum of the boxes made here: the six amounts go as text to
    // contractTotals, whose grand figure is used. They must stay in the order amount, extra work,
    // line by line, because the function receives them by position.
    addRunningTotal({amountBoxes({"DBEdit44", "DBEdit45", "DBEdit47", "DBEdit49", "DBEdit48", "DBEdit50"}), shown[3],
                     u"jam_kol"_s, u"#,"_s, [](const QList<qint64> &v) {
                         QStringList texts;
                         for (qint64 x : v) texts << plainAmount(x);
                         return contractTotals(texts).grand;
                     }});
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(new QLabel(texts::kLabelSum, this), i, 0);
        totals->addWidget(shown[i], i, 1);
    }
    totals->addWidget(new QLabel(texts::kLabelGrandTotal, this), 3, 0);
    totals->addWidget(shown[3], 3, 1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(right);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addLayout(left);
    leftColumn->addLayout(totals);
    auto *contractButtons = new QHBoxLayout;
    contractButtons->addWidget(toolButton(u"BitBtn24"_s, texts::kClaimsButton, [this] { printClaims(); }));
    QPushButton *copy = toolButton(u"BitBtn25"_s, texts::kCopyButton, [this] { copyToOtherSources(); });
    // Copying needs a row to copy from, so the button is off while the cursor is closed or stands
    // on no row (position -1).
    addStateRule(copy, [this] { return !isReadOnly() && m_rows->isOpen() && m_rows->position() >= 0; });
    contractButtons->addWidget(copy);
    leftColumn->addLayout(contractButtons);
    leftColumn->addStretch();
    columns->addLayout(leftColumn);
    outer->addLayout(columns);

    // The row's stamp and the number of rows.
    auto *stamp = new QHBoxLayout;
    const auto stampLabel = [this, stamp](const QString &caption, const QString &name, const QString &column) {
        stamp->addWidget(new QLabel(caption, this));
        auto *value = new QLabel(this);
        value->setObjectName(name);
        // The stamp labels are bound like the boxes, so they follow the row shown, but being
        // labels they cannot be typed in.
        bindField(value, column);
        stamp->addWidget(value);
    };
    stampLabel(texts::kStampUser, u"DBEdit27"_s, u"user_sabt"_s);
    stampLabel(texts::kStampDate, u"DBEdit28"_s, u"date_sabt"_s);
    stampLabel(texts::kStampTime, u"DBEdit29"_s, u"time_sabt"_s);
    m_rowCount = new QLabel(this);
    m_rowCount->setObjectName(u"Label_count"_s);
    stamp->addWidget(m_rowCount);
    stamp->addStretch();
    outer->addLayout(stamp);

    // Further details, shown by the kMoreButton button.
    m_details = new QGroupBox(this);
    m_details->setObjectName(u"Panel5"_s);
    auto *detailsLayout = new QVBoxLayout(m_details);
    // These fields belong to the same row as the others and are bound even while the panel is
    // hidden. beforePost hides the panel, so it closes again with a save.
    detailsLayout->addLayout(buildFields({
        t("DBEdit2", "sh_eghtesadi", texts::kLabelEconomic),
        t("DBEdit7", "shahr", texts::kLabelCity),
        t("DBEdit9", "khiyaban", texts::kLabelStreet),
        t("DBEdit10", "tel", texts::kLabelTel),
        t("DBEdit11", "cod_posti", texts::kLabelPostal),
        t("DBEdit12", "mozo", texts::kLabelSubject),
        t("DBEdit55", "shenase_meli", texts::kLabelNationalId),
    }));
    detailsLayout->addWidget(toolButton(u"BitBtn23"_s, texts::kExitMore, [this] { m_details->hide(); }));
    m_details->hide();
    outer->addWidget(m_details);

    // The tool bar.
    auto *bar = new QHBoxLayout;
    // As with the step buttons, cancel comes before the move so that typed values are dropped and
    // not carried along or stored.
    bar->addWidget(toolButton(u"BitBtn7"_s, u"|<"_s, [this] {
        m_rows->cancel();
        m_rows->first();
        rememberShownRow();
    }));
    QPushButton *previous = toolButton(u"BitBtn2"_s, texts::kPreviousButton, [this] { movePrevious(); });
    QPushButton *next = toolButton(u"BitBtn3"_s, texts::kNextButton, [this] { moveNext(); });
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(toolButton(u"BitBtn8"_s, u">|"_s, [this] {
        m_rows->cancel();
        m_rows->last();
        rememberShownRow();
    }));
    // The step buttons are greyed out at the ends. The F3 and F4 menu entries have no such rule
    // and reach the messages in moveNext and movePrevious.
    addStateRule(previous, [this] { return m_rows->isOpen() && m_rows->position() > 0; });
    addStateRule(next, [this] { return m_rows->isOpen() && m_rows->position() >= 0 && !m_rows->atLast(); });
    QPushButton *add = toolButton(u"BitBtn5"_s, texts::kNewButton, [] {});
    QPushButton *edit = toolButton(u"BitBtn6"_s, texts::kEditButton, [] {});
    QPushButton *save = toolButton(u"BitBtn9"_s, texts::kSaveButton, [] {});
    // toolButton has connected an empty action with this window as receiver. It is removed before
    // attachButton ties the button to its command; calling disconnect(this) after attachButton
    // could also cut the command's own connection.
    add->disconnect(this);
    edit->disconnect(this);
    save->disconnect(this);
    attachButton(Command::New, add);
    attachButton(Command::Edit, edit);
    attachButton(Command::Save, save);
    QPushButton *remove = toolButton(u"btn6"_s, texts::kDeleteButton, [this] { deleteShownRow(); });
    // Deletion is offered only in edit mode, so a row merely being looked at cannot be deleted by
    // one stray click.
    addStateRule(remove, [this] { return isEntryState() && m_rows->isOpen() && m_rows->position() >= 0; });
    QPushButton *search = toolButton(u"BitBtn11"_s, texts::kSearchButton, [] {});
    search->disconnect(this);
    attachButton(Command::Search, search);
    QPushButton *more = toolButton(u"BitBtn22"_s, texts::kMoreButton, [this] { showFurtherDetails(); });
    QPushButton *exit = toolButton(u"BitBtn27"_s, texts::kExitButton, [] {});
    exit->disconnect(this);
    attachButton(Command::Close, exit);
    for (QPushButton *b : {add, edit, save, remove, search, more, exit}) bar->addWidget(b);
    frame->addLayout(bar);

    // The window's menu: moving with F3 and F4 also past the ends, where it says so.
    setPopupMenu(u"PopupMenu1"_s,
                 {{u"N1"_s, texts::kMenuNext, std::nullopt, [this] { moveNext(); }, QKeySequence(Qt::Key_F3)},
                  {u"N2"_s, texts::kMenuPrevious, std::nullopt, [this] { movePrevious(); }, QKeySequence(Qt::Key_F4)},
                  {u"N3"_s, texts::kMenuNew, Command::New, {}, QKeySequence(Qt::Key_F5)},
                  {u"N4"_s, texts::kMenuDelete, std::nullopt,
                   [this, remove] {
                       // The menu entry has no state rule of its own, so it borrows the button's.
                       // F7 does nothing while the delete button is disabled.
                       if (remove->isEnabled()) deleteShownRow();
                   },
                   QKeySequence(Qt::Key_F7)},
                  {u"N5"_s, texts::kMenuSearch, Command::Search, {}, QKeySequence(Qt::Key_F9)},
                  {u"N6"_s, texts::kMenuExit, Command::Close, {}, QKeySequence(Qt::Key_Escape)}});

    // Enter walks the entry order; the boxes before the company box have steps of their own (eventFilter).
    QList<QWidget *> chain;
    // The order is that of data entry, not of the numbers: the status DBEdit38 comes before the
    // grade DBEdit37, and each amount is followed by its extra work, as in DBEdit47 then DBEdit49.
    // The chain ends with the boxes of the details panel.
    for (const char *name :
         {"DBEdit13", "DBEdit15", "DBEdit17", "DBEdit18", "DBEdit20", "DBEdit22", "DBEdit24", "DBEdit25",
          "DBEdit30", "DBEdit31", "DBEdit32", "DBEdit33", "DBEdit35", "DBEdit38", "DBEdit37", "DBEdit40",
          "DBEdit41", "DBEdit42", "DBEdit43", "DBEdit44", "DBEdit45", "DBEdit47", "DBEdit49", "DBEdit48",
          "DBEdit50", "DBEdit2",  "DBEdit7",  "DBEdit9",  "DBEdit10", "DBEdit11", "DBEdit12", "DBEdit55"})
        chain << box(QString::fromLatin1(name));
    setEnterChain(chain, false);
    // These boxes need this window's own filter for their special Enter steps. DBEdit38 is also in
    // the chain above, because its step merely clears a title and then lets Enter go on.
    for (const char *name : {"DBEdit1", "DBEdit3", "DBEdit5", "DBEdit8", "DBEdit4", "DBEdit54", "DBEdit56", "DBEdit38"})
        box(QString::fromLatin1(name))->installEventFilter(this);

    // The focused box stands out; the project box writes in red, the company box in green, the rest in blue.
    setStyleSheet(u"QLineEdit { color: blue; } QLineEdit#DBEdit1 { color: red; } QLineEdit#DBEdit13 { color: green; }"
                  " QLineEdit:focus { background: rgb(255, 174, 136); color: black; }"_s);
    resize(805, 690);
}

// ---------------------------------------------------------------- opening

void ContractRegisterWindow::showEvent(QShowEvent *event) {
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored. Resetting the key boxes then would throw away a key being typed, so the reset
    // is kept for shows made by the program.
    if (!event->spontaneous()) {
        m_details->hide();
        showKeyBoxes(false);
        // The connection is set again on each such show and before the base handler runs, so that
        // the base works with the contracts database of the moment.
        m_rows->setDatabase(m_contracts.contracts());
    }
    RecordForm::showEvent(event);
    if (!event->spontaneous()) updateRowCount();
}

void ContractRegisterWindow::afterOpen() {
    RecordForm::afterOpen();
    updateRowCount();
}

void ContractRegisterWindow::updateRowCount() {
    m_rowCount->setText(texts::kRowCount + u" "_s + formatAmount(m_rows->rowCount(), u"#,"));
}

// Takes values handed over by other windows and has two uses for them: a project chosen from the
// credit rows is written into the entry, anything else is treated as a contract to look up.
void ContractRegisterWindow::receiveOpenValues(const QVariantMap &values) {
    // The project credit rows' list hands its choice back here.
    if (values.value(ui::searchkeys::kChosenMode).toString() == u"TForm58.Button11"_s) {
        const QVariantMap row = values.value(ui::searchkeys::kChosenRow).toMap();
        // While a new key is typed the project goes into the key box and checkDuplicateKey fetches
        // the titles later. Otherwise the four columns go straight into the row, but only in entry
        // state. Outside it the choice is ignored, and the return below keeps it from being taken
        // for a contract to locate.
        if (m_keyProject->isVisible()) {
            m_keyProject->setText(row.value(u"proje"_s).toString());
            m_keyProject->setFocus();
        } else if (isEntryState()) {
            for (const QString &column : {u"proje"_s, u"onvan_proje"_s, u"barname"_s, u"onvan_barname"_s})
                m_rows->setValue(column, row.value(column));
            box(u"DBEdit1"_s)->setFocus();
        }
        return;
    }
    locateFromValues(values);
}

void ContractRegisterWindow::locateFromValues(const QVariantMap &values) {
    QList<QPair<QString, QVariant>> keys;
    // ID comes first because the test below looks at the first key alone. With id 7 and proje 12
    // the keys are ID=7 and proje=12, and the search goes by ID alone; without an ID the remaining
    // keys given are used together.
    for (const QString &column : {u"ID"_s, u"proje"_s, u"k_g"_s, u"garardad"_s, u"manb"_s}) {
        auto it = values.constFind(column);
        // The identity may arrive as "ID" or "id", and QVariantMap keys are case-sensitive.
        if (it == values.cend() && column == u"ID"_s) it = values.constFind(u"id"_s);
        if (it != values.cend()) keys.append({column, *it});
    }
    if (keys.isEmpty()) return;
    // Values can arrive before the register was opened, so the cursor is opened here; if that
    // fails there is nothing to search in.
    if (!m_rows->isOpen()) {
        m_rows->setDatabase(m_contracts.contracts());
        if (!m_rows->open()) return;
    }
    // A pending row and its key boxes are given up before the search, so the window never shows a
    // found contract behind the boxes of an unfinished key.
    m_rows->cancel();
    showKeyBoxes(false);
    // A contract that cannot be found leaves the register where it stands.
    if (keys.first().first == u"ID"_s)
        m_rows->locate(u"ID"_s, keys.first().second.toLongLong());
    else
        m_rows->locate(keys);
    rememberShownRow();
}

// ---------------------------------------------------------------- moving

void ContractRegisterWindow::rememberShownRow() {
    // Called after the shown row has changed: the totals boxes are recalculated from its amounts,
    // and the buttons are enabled or disabled for its position.
    recomputeTotals();
    updateCommandStates();
}

void ContractRegisterWindow::moveNext() {
    // The cancel runs before the end test, so pressing F3 on the last row also drops what was
    // typed. Without a row the position is negative, and the last-row message appears as well.
    m_rows->cancel();
    if (m_rows->position() < 0 || m_rows->atLast()) {
        ui::showInformation(this, texts::kLastRow);
        return;
    }
    m_rows->next();
    rememberShownRow();
}

void ContractRegisterWindow::movePrevious() {
    m_rows->cancel();
    // Zero is the first row and a negative position means no row; both end in the same message.
    if (m_rows->position() <= 0) {
        ui::showInformation(this, texts::kFirstRow);
        return;
    }
    m_rows->previous();
    rememberShownRow();
}

// ---------------------------------------------------------------- new row and its key

void ContractRegisterWindow::showKeyBoxes(bool shown) {
    // Switches the three pairs together, so either the unbound key boxes or the bound ones are
    // visible. receiveOpenValues tests the visibility of m_keyProject to know which state the
    // window is in.
    for (const char *name : {"DBEdit1", "DBEdit54", "DBEdit6"}) box(QString::fromLatin1(name))->setVisible(!shown);
    m_keyProject->setVisible(shown);
    m_keyCode->setVisible(shown);
    m_keySource->setVisible(shown);
}

// Collects the current row's values, appends a row and shows the empty key boxes, then offers to
// copy. Answering no leaves the key boxes open for the Enter steps of eventFilter; answering yes
// fills the row and goes back to the bound boxes.
void ContractRegisterWindow::startNewRow() {
    m_picksLocked = false;
    QVariantMap buffer;
    // A row still being inserted may have no position yet, but it too can serve as the source of a
    // copy. In an empty register neither test holds, and the copy question is not asked.
    const bool onRow = m_rows->position() >= 0 || m_rows->state() == db::RecordCursor::State::Insert;
    if (onRow)
        for (const QString &column : copyBufferColumns()) buffer.insert(column, m_rows->value(column));
    // A row being typed is stored through the save path first; a refused save keeps the window where it is.
    if (m_rows->state() != db::RecordCursor::State::Insert && !m_rows->append()) return;
    // This is reached only when a pending row exists; after a refused append the mode, the key
    // boxes and the focus stay as they were.
    setMode(Mode::Edit);
    m_keyProject->clear();
    m_keyCode->clear();
    m_keySource->clear();
    showKeyBoxes(true);
    m_keyProject->setFocus();
    updateCommandStates();
    if (!onRow || !ui::askYesNo(this, texts::kCopyPreviousQuestion)) return;
    // The values were read before append, because afterwards value() answers for the new row. The
    // copy includes proje, k_g and manb, so the unique key would refuse it unchanged; the focus
    // goes to the source box, where the key can be made different.
    for (auto it = buffer.cbegin(); it != buffer.cend(); ++it) m_rows->setValue(it.key(), it.value());
    showKeyBoxes(false);
    box(u"DBEdit6"_s)->setFocus();
}

// Decides what the typed key means. A key that exists leads to that contract, so it is not entered
// twice; an unknown key is written into a fresh row, whose project is then checked.
void ContractRegisterWindow::checkDuplicateKey() {
    // The key boxes are read as the row's code columns store them (Latin digits, no blanks around).
    const auto keyText = [](const QString &column, const QLineEdit *box) {
        return db::lookupText(u"gharardadha"_s, column, box->text());
    };
    const QString project = keyText(u"proje"_s, m_keyProject);
    const QString code = keyText(u"k_g"_s, m_keyCode);
    const QString source = keyText(u"manb"_s, m_keySource);
    // The source's title a pick wrote into the pending row goes with the new row.
    const QVariant sourceTitle = m_rows->value(u"onvan_manb"_s);
    // The key texts and the source title were read above because cancel discards the pending row.
    // That row has to go before locate moves the cursor to a possible match.
    if (m_rows->state() == db::RecordCursor::State::Insert) m_rows->cancel();
    const bool found = m_rows->locate({{u"proje"_s, project}, {u"k_g"_s, code}, {u"manb"_s, source}});
    showKeyBoxes(false);
    if (found) {
        rememberShownRow();
        box(u"DBEdit13"_s)->setFocus();
        return;
    }
    if (!m_rows->append()) return;
    m_rows->setValue(u"proje"_s, project);
    m_rows->setValue(u"k_g"_s, code);
    m_rows->setValue(u"manb"_s, source);
    // checkProject below replaces this title when it knows the project. When it does not, or when
    // its lookup fails, the picked title stays in the row.
    if (!sourceTitle.isNull()) m_rows->setValue(u"onvan_manb"_s, sourceTitle);
    box(u"DBEdit13"_s)->setFocus();
    checkProject();
}

// Completes the row from the per-year database. There are three outcomes: a failed lookup shows
// the error, an empty map means the project and source are unknown, and otherwise four title and
// plan columns are overwritten. In the first two cases the row is left untouched.
void ContractRegisterWindow::checkProject() {
    // The row's own project and source are looked up, whichever way they were typed (in any digits, with blanks
    // around: the row then holds them as the other rows do).
    const QString project = db::lookupText(u"gharardadha"_s, u"proje"_s, m_rows->text(u"proje"_s));
    const QString source = db::lookupText(u"gharardadha"_s, u"manb"_s, m_rows->text(u"manb"_s));
    QString error;
    const std::optional<QVariantMap> titles = projectCreditTitles(m_contracts.perYear(), project, source, &error);
    if (!titles) {
        ui::showWarning(this, error);
        return;
    }
    if (titles->isEmpty()) {
        ui::showWarning(this, texts::kUnknownProject);
        return;
    }
    // Writes back just where the normalised text differs from the row. A project typed as " 12 "
    // is looked up and then stored as "12", while one already stored that way is not written
    // again.
    if (project != m_rows->text(u"proje"_s)) m_rows->setValue(u"proje"_s, project);
    if (source != m_rows->text(u"manb"_s)) m_rows->setValue(u"manb"_s, source);
    for (const QString &column : {u"onvan_proje"_s, u"barname"_s, u"onvan_barname"_s, u"onvan_manb"_s})
        m_rows->setValue(column, titles->value(column));
    box(u"DBEdit13"_s)->setFocus();
}

// ---------------------------------------------------------------- edit

void ContractRegisterWindow::startEditing() {
    // The lock from an earlier edit is lifted before anything else and set again below if it
    // applies. If the cursor refuses to edit, the window stays in its present mode.
    m_picksLocked = false;
    if (!m_rows->edit()) return;
    setMode(Mode::Edit);
    const QString restricted = m_contracts.setting(kRestrictedUserSetting);
    // An empty setting means that nobody is restricted. Without that test, a session with an empty
    // user name would match it.
    if (!restricted.isEmpty() && context().session().userName == restricted) applyRestrictedUser();
    updateCommandStates();
    box(u"DBEdit1"_s)->setFocus();
}

// Makes the listed boxes read-only and raises m_picksLocked for the buttons' state rules. The
// rules show the change after the updateCommandStates call that follows in startEditing.
void ContractRegisterWindow::applyRestrictedUser() {
    m_picksLocked = true;
    for (const QString &name : restrictedBoxes()) {
        // box() finds line edits only, so for DBComboBox1 it returns null and the combo branch
        // takes over. Combo boxes have no setReadOnly, hence the other call.
        if (auto *edit = box(name))
            edit->setReadOnly(true);
        else if (auto *combo = findChild<QComboBox *>(name))
            setFieldEditable(combo, false);
    }
}

// ---------------------------------------------------------------- save

bool ContractRegisterWindow::validate() {
    // The project is the one column tested for being empty here. It comes first so that the user
    // is not asked to confirm a save that cannot go through.
    if (m_rows->text(u"proje"_s).trimmed().isEmpty()) {
        ui::showWarning(this, texts::kIncomplete);
        return false;
    }
    // This is a notice and not a refusal: whatever the extra work amounts are, the save goes on to
    // the question below.
    if (extraWorkNeedsReview(m_rows->text(u"onvan_vazeyat_proje"_s),
                             {m_rows->text(u"azafekar"_s), m_rows->text(u"azafekar2"_s), m_rows->text(u"azafekar3"_s)}))
        ui::showInformation(this, texts::kExtraWorkWarning);
    if (!ui::askYesNo(this, texts::kSaveQuestion)) return false;
    // A stored row whose contract number changed needs the code, however the row was reached.
    if (m_rows->state() == db::RecordCursor::State::Edit) {
        // valueAt gives the stored value at this position, text() the one being edited. A stored
        // null counts as empty text, so an empty box over a null is no change, whereas going from
        // "15" to "16" or to nothing asks for the code.
        const QVariant stored = m_rows->valueAt(m_rows->position(), u"garardad"_s);
        const QString storedText = stored.isNull() ? QString() : stored.toString();
        if (storedText != m_rows->text(u"garardad"_s)) {
            const std::optional<QString> typed = ui::askPassword(this, texts::kCodeCaption, texts::kCodePrompt);
            // The tests run left to right: no typed text, then no checking function set, then a
            // mismatch. The middle one must precede the call, and it means that without a checking
            // function the number cannot be changed.
            if (!typed || !m_contracts.contractCodeMatches || !m_contracts.contractCodeMatches(*typed)) {
                ui::showWarning(this, texts::kWrongCode);
                return false;
            }
        }
    }
    return true;
}

// Runs on the way to storing the row, after validate has agreed. Setting chek to a null value here
// makes it part of the same save.
void ContractRegisterWindow::beforePost() {
    m_details->hide();
    m_rows->setValue(u"chek"_s, QVariant());
}

void ContractRegisterWindow::afterSave() {
    updateRowCount();
}

// ---------------------------------------------------------------- delete

void ContractRegisterWindow::deleteShownRow() {
    // With neither a stored position nor a row being inserted there is nothing to delete, so the
    // user is not troubled for the code.
    if (m_rows->position() < 0 && m_rows->state() != db::RecordCursor::State::Insert) return;
    // Three hurdles follow one another: the code, the right and the question. The row is touched
    // only once all three are passed.
    const std::optional<QString> typed = ui::askPassword(this, texts::kCodeCaption, texts::kCodePrompt);
    if (!typed || !m_contracts.contractCodeMatches || !m_contracts.contractCodeMatches(*typed)) {
        ui::showWarning(this, texts::kWrongCode);
        return;
    }
    if (!rightsAllow(kInsertRight)) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    m_rows->cancel();
    // The totals and buttons are renewed only if a row was removed, but the count is written in
    // either case.
    if (m_rows->remove()) rememberShownRow();
    updateRowCount();
}

// ---------------------------------------------------------------- further details, search, pick lists

void ContractRegisterWindow::showFurtherDetails() {
    if (rightsAllow(kInsertRight)) m_details->show();
}

// Typed changes are dropped before the search opens, even when there is no registry to open it
// with. This window is passed along together with its name as caller.
void ContractRegisterWindow::openSearch() {
    m_rows->cancel();
    if (!context().registry) return;
    context().registry->open(ui::WindowId::ContractSearch,
                             {false, false, {{u"caller"_s, kName}, {u"searchMode"_s, u"normal"_s}}, this});
}

// The chosen entry comes back through m_pickTarget and not as a return value, so nothing is read
// from the row after this call.
void ContractRegisterWindow::askPick(const QString &mode) {
    if (!context().registry) return;
    ui::askPickList(*context().registry, {.mode = mode, .target = m_pickTarget});
}

// The mode string must equal the one receiveOpenValues compares with; if one is changed without
// the other, the choice is treated as a contract to locate.
void ContractRegisterWindow::pickProject() {
    if (!context().registry) return;
    context().registry->open(ui::WindowId::ProjectSearch,
                             {false, false, {{ui::searchkeys::kMode, u"TForm58.Button11"_s}}, this});
}

// Handles F1 and Enter for the boxes that carry this filter. Returning true swallows the key, and
// whatever is not settled here goes on to the base filter, which also has to see other events.
bool ContractRegisterWindow::eventFilter(QObject *watched, QEvent *event) {
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && isF1(event)) {
        const QString mode = edit->property("contractPickMode").toString();
        // The two key boxes with a list are accepted by name, apart from the entry state, but like
        // any other box they must be visible.
        if (!mode.isEmpty() && (edit->isVisible() && (isEntryState() || edit == m_keyProject || edit == m_keySource))) {
            if (mode == u"project"_s)
                pickProject();
            else
                askPick(mode);
            return true;
        }
    }
    if (edit && isEnter(event)) {
        if (edit == m_keyProject) {
            m_keyCode->setFocus();
            return true;
        }
        if (edit == m_keyCode) {
            // With an empty code the focus stays, and the key is swallowed all the same. Enter
            // therefore cannot skip the code or, below, the source, although it can leave an empty
            // project.
            if (!m_keyCode->text().isEmpty()) m_keySource->setFocus();
            return true;
        }
        if (edit == m_keySource) {
            if (!m_keySource->text().isEmpty()) checkDuplicateKey();
            return true;
        }
        const QString name = edit->objectName();
        if (name == u"DBEdit4"_s || name == u"DBEdit54"_s) {
            // From the contract code Enter moves on even when the box is empty; from the plan box
            // it moves only once something has been typed.
            if (name == u"DBEdit54"_s || !edit->text().isEmpty()) box(u"DBEdit6"_s)->setFocus();
            return true;
        }
        if (name == u"DBEdit56"_s) {
            box(u"DBEdit17"_s)->setFocus();
            return true;
        }
        // An emptied status would otherwise keep its old title. There is no return here, so Enter
        // continues to the base filter and the entry chain.
        if (name == u"DBEdit38"_s && edit->text().isEmpty() && isEntryState())
            m_rows->setValue(u"onvan_vazeyat_proje"_s, QVariant()); // then on along the entry order
        // Enter in the project box or in one of these title boxes looks the project up again,
        // which also moves the focus to the company box if it is found. With no project, or
        // outside entry state, the key goes to the base filter.
        if ((name == u"DBEdit1"_s || name == u"DBEdit3"_s || name == u"DBEdit5"_s || name == u"DBEdit8"_s) &&
            isEntryState() && !boxText(u"DBEdit1"_s).isEmpty()) {
            checkProject();
            return true;
        }
    }
    return RecordForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the contract's other sources and the lists

void ContractRegisterWindow::copyToOtherSources() {
    // The button has a state rule too; the test is repeated so that the method does not depend on
    // how it was reached.
    if (isReadOnly() || m_rows->position() < 0) return;
    if (!rightsAllow(kInsertRight)) return;
    if (!ui::askYesNo(this, texts::kCopyQuestion)) return;
    // The identity is kept because refresh reads the rows again and the cursor may then stand
    // elsewhere.
    const QVariant id = m_rows->identity();
    QVariantMap shown;
    for (const QString &column : copiedColumns()) shown.insert(column, m_rows->value(column));
    ui::showPleaseWait(context().registry, this);
    QString error;
    // The contracts:: prefix is needed: the member function of the same name hides the free one
    // inside this class. A negative result is a failure; zero copied rows is not, and still leads
    // to the refresh.
    if (contracts::copyToOtherSources(m_contracts.contracts(), m_rows->text(u"garardad"_s), shown, &error) < 0) {
        ui::showWarning(this, error);
        return;
    }
    // Other unsaved changes of the row shown go, as the rows are read again.
    m_rows->cancel();
    m_rows->refresh();
    // A row without an identity cannot be found again, so the cursor then stays wherever refresh
    // left it.
    if (!id.isNull()) m_rows->locate(m_rows->identityColumn(), id);
    rememberShownRow();
}

// Reads its rows straight from the contracts database. The row on screen plays no part, and
// unsaved values in it are not in the cursor-independent list.
void ContractRegisterWindow::printClaims() {
    const PrintRows rows = claimsListRows(m_contracts.contracts());
    if (!rows.ok()) {
        ui::showWarning(this, rows.error);
        return;
    }
    report::ReportData data;
    data.setDataset(u"rows"_s, contractDataset(rows.rows));
    ui::printReport(this, context(), contractTemplate(u"claims_list"_s), data);
}

// Runs one article list with optional progress and prints it; the result is false if the list
// could not be made or the print reports failure. The contracts and the per-year database are both
// passed to the run.
bool ContractRegisterWindow::runArticleList(ArticleList list) {
    // The main window's gauge shows the progress when the main window is there.
    QProgressBar *gauge = nullptr;
    // isBuilt is asked first, so window() is called only for a main window that already exists.
    // The gauge may still be null if the main window has no such bar, and each use below tests it.
    if (context().registry && context().registry->isBuilt(ui::WindowId::MainWindow))
        gauge = context().registry->window(ui::WindowId::MainWindow)->findChild<QProgressBar *>(u"Gauge1"_s);
    if (gauge) {
        gauge->setValue(0);
        gauge->show();
    }
    const ArticleListRun run = contracts::runArticleList(
        m_contracts.contracts(), m_contracts.perYear(), list, [gauge](qint64 done, qint64 total) {
            if (!gauge) return;
            // QProgressBar counts in int while the callback delivers 64-bit numbers, so the row
            // totals have to fit into an int.
            gauge->setMaximum(int(total));
            gauge->setValue(int(done));
            // Lets the gauge repaint during the loop but holds back keys and clicks, which could
            // otherwise start another command or close the window in the middle of the run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    // The gauge is put away before the result is looked at, so a failed run does not leave it on
    // the main window.
    if (gauge) {
        gauge->setValue(0);
        gauge->hide();
    }
    if (!run.ok()) {
        ui::showWarning(this, run.error);
        return false;
    }
    report::ReportData data;
    // These names choose the dataset's columns and so must match the ones the template asks for.
    QStringList columns = {
        u"barname"_s,       u"onvan_barname"_s, u"proje"_s,      u"onvan_proje"_s,         u"onvan_shahrestan"_s,
        u"onvan_sharkat"_s, u"garardad"_s,      u"t_garardad"_s, u"onvan_vazeyat_proje"_s, u"jam_kol_peyman"_s,
        u"pish"_s};
    data.setDataset(u"rows"_s, contractDataset(run.rows, columns));
    data.setParameter(u"title"_s, run.title);
    // The list can be started as a named command while this window is hidden. The active window
    // then serves as the parent of the print.
    QWidget *parent = isVisible() ? static_cast<QWidget *>(this) : QApplication::activeWindow();
    // The one template of both article lists carries the list's own title, on the page and as its name.
    return ui::printReport(parent, context(), contractTemplate(run.templateName), data, run.title);
}

} // namespace vartash::contracts

#include "moc_contract_register_window.cpp"
