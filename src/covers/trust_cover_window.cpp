/*
 * Runs the window in which covers of `rokesh_amani` are found, started, edited, deleted and
 * printed. The constructor binds the boxes to the cursor `m_covers` and wires buttons, keys and
 * named commands, but the covers are not read before the window is shown and the cursor gets the
 * per-year database. A new cover goes from three entry boxes through a lookup that either shows
 * the matching row or appends one and fills it from the project's credit row. The cursor's state,
 * Browse or Insert above all, decides what the commands may do. Printing stores the credit status
 * in the row and saves before it opens the print window.
 */
#include "covers/trust_cover_window.h"

#include "common/amount.h"
#include "covers/cover_searches.h"
#include "covers/deduction_letters_window.h"
#include "covers/sheet_cover_print_window.h"
#include "covers/sheet_credit_status.h"
#include "db/condition.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

const QString kUnknownProject = u"چنين پروژه اي در ثبت موافقتنامه پروژه ثبت نشده است!"_s;
const QString kIncomplete = u"لطفا اطلاعات را كامل كنيد"_s;
const QString kFirstRecord = u"اولين رکورد ! رکورد ديگري وجود ندارد"_s;
const QString kLastRecord = u"آخرين رکورد ! رکورد ديگري وجود ندارد"_s;
// Told when a delete is asked for with no current record; the two texts above stop a move at
// either end.
const QString kNoOtherRecord = u"رکورد ديگري وجود ندارد"_s;
const QString kDeleteQuestion = u"آيا رکورد فعلي حذف شود ؟"_s;

// The project's first credit row by `ID`: its project, plan and titles, and its three totals.
std::optional<QVariantMap> firstCreditRow(const QSqlDatabase &db, const QString &project, QString *error) {
    // The column list also supplies the keys of the returned map, so a caller can read just the
    // columns named here.
    db::Select select{u"atbar_ablagi"_s,
                      {u"proje"_s, u"onvan_proje"_s, u"barname"_s, u"onvan_barname"_s, u"jam_atabr"_s, u"jam_tajhsis"_s,
                       u"jam_daryafti"_s},
                      db::Condition::equals(u"proje"_s, project),
                      {u"ID"_s},
                      1};
    QSqlQuery q(db);
    // Callers tell three results apart: nullopt for a failed query, an empty map for a project
    // without a credit row, and a filled map for a hit.
    if (!select.exec(db, q, error)) return std::nullopt;
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < select.columns.size(); ++i) row.insert(select.columns[i], q.value(i));
    return row;
}

} // namespace

// The base is built before the members, so `context.form` is read before `context` is moved into
// `m_cover`. The cursor starts on an empty QSqlDatabase; showEvent gives it the real one.
TrustCoverWindow::TrustCoverWindow(CoverContext context, QWidget *parent)
    : RecordForm(context.form, parent), m_cover(std::move(context)),
      m_covers(new db::RecordCursor(QSqlDatabase(), u"rokesh_amani"_s, this)) {
    // The name is also sent as `caller` by openYearlyAnalysis, and it equals the name the window
    // is registered under.
    setObjectName(kTrustCoverWindow);
    setWindowTitle(u"روکش اماني"_s);
    setLayoutDirection(Qt::RightToLeft);
    setRecordCursor(m_covers);
    setPleaseWaitOnSave(true);
    setRightsRequest(Command::Delete, std::nullopt); // the delete command asks its own, after the code
    setRightsRequest(Command::Search, std::nullopt);

    auto *outer = new QVBoxLayout(this);
    auto *heading = new QLabel(u"روکش حواله اماني"_s, this);
    heading->setAlignment(Qt::AlignCenter);
    outer->addWidget(heading);

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(u"شماره طرح :"_s, this), 0, 0);
    header->addWidget(edit(u"tarh"_s, false), 0, 1);
    header->addWidget(edit(u"onvan_tarh"_s, false), 0, 2, 1, 3);
    header->addWidget(new QLabel(u"شماره پروژه :"_s, this), 1, 0);
    header->addWidget(edit(u"proje"_s, false, u"DBEdit42"_s), 1, 1);
    header->addWidget(edit(u"onvan_proje"_s, false, u"DBEdit43"_s), 1, 2, 1, 2);
    auto *f1 = new QPushButton(u"F1"_s, this);
    f1->setObjectName(u"projectPickButton"_s);
    // In a dialog an auto-default button can take the Enter key, which here leads from one entry
    // box to the next.
    f1->setAutoDefault(false);
    header->addWidget(f1, 1, 4);
    header->addWidget(new QLabel(u" شماره حواله :"_s, this), 2, 0);
    header->addWidget(edit(u"havala"_s, false), 2, 1);
    header->addWidget(new QLabel(u" تاريخ :"_s, this), 2, 2);
    header->addWidget(edit(u"t_havala"_s, false), 2, 3);
    // The three boxes of a new cover, laid over the bound ones.
    m_entryProject = new QLineEdit(this);
    m_entryProject->setObjectName(u"Edit15"_s);
    m_entryRemittance = new QLineEdit(this);
    m_entryRemittance->setObjectName(u"Edit16"_s);
    m_entryDate = new QLineEdit(this);
    m_entryDate->setObjectName(u"Edit17"_s);
    // These share the grid cells of the bound project, remittance and date boxes. QGridLayout
    // allows that, and showEntryBoxes keeps one box of each pair visible.
    header->addWidget(m_entryProject, 1, 1);
    header->addWidget(m_entryRemittance, 2, 1);
    header->addWidget(m_entryDate, 2, 3);
    m_count = new QLabel(this);
    m_count->setObjectName(u"recordCount"_s);
    header->addWidget(m_count, 3, 0, 1, 2);
    outer->addLayout(header);

    auto *amounts = new QGridLayout;
    amounts->addWidget(new QLabel(u"شرح"_s, this), 0, 0, 1, 2);
    amounts->addWidget(new QLabel(u"کسورات"_s, this), 0, 2, 1, 2);
    // The label goes into `col` and the box into the column after it, so the two halves of the
    // grid start at 0 and 2: pair(1, 2, ...) fills columns 2 and 3 of row 1.
    const auto pair = [&](int row, int col, const QString &label, QWidget *w) {
        amounts->addWidget(new QLabel(label, this), row, col);
        amounts->addWidget(w, row, col + 1);
    };
    pair(1, 0, u"مبلغ حواله پرداختي :"_s, edit(u"mablagh_havala_pardakhti"_s, true));
    pair(2, 0, u"شرح پرداخت :"_s, edit(u"sharh_pardakht"_s, false));
    pair(3, 0, u"فصل پرداختي :"_s, edit(u"fasl_pardakhti"_s, false));
    pair(1, 2, u"10% کسور وجه الضمان"_s, edit(u"10_kosor_vajhe_zaman"_s, true));
    pair(2, 2, u"بيمه"_s, edit(u"bime"_s, true));
    pair(3, 2, u"ماليات"_s, edit(u"maliat"_s, true));
    pair(4, 2, u"بدهي"_s, edit(u"bedehi"_s, true));
    // The title of the debt takes the label and box columns of the left half, in the same row as
    // the debt amount on the right.
    amounts->addWidget(edit(u"onvan_bedehi"_s, false), 4, 0, 1, 2);
    // The totals are shown as the deductions are typed and written into the row only while it is edited.
    const auto display = [this](const QString &name) {
        // A plain box that is not bound to a column, unlike those made by edit(); its text comes
        // from the running totals registered below.
        auto *d = new QLineEdit(this);
        d->setObjectName(name);
        d->setReadOnly(true);
        return d;
    };
    auto *deductionsTotal = display(u"jam_kosorat"_s);
    auto *total = display(u"jam"_s);
    auto *net = display(u"mablagh_ghabel_pardakht"_s);
    pair(5, 2, u"جمع کسورات"_s, deductionsTotal);
    pair(5, 0, u"جمع"_s, total);
    pair(6, 0, u"مبلغ قابل پرداخت "_s, net);
    outer->addLayout(amounts);
    // The order matters: after the amount these become v[1] to v[4] in the function for the net.
    const QList<QWidget *> deductions = {fieldFor(u"10_kosor_vajhe_zaman"_s), fieldFor(u"bime"_s),
                                         fieldFor(u"maliat"_s), fieldFor(u"bedehi"_s)};
    QWidget *amount = fieldFor(u"mablagh_havala_pardakhti"_s);
    addRunningTotal({deductions, deductionsTotal, u"jam_kosorat"_s});
    addRunningTotal({{amount}, total, u"jam"_s});
    // The net is the amount less the four deductions: 1,000,000 with 100,000, 70,000, 50,000 and
    // 30,000 gives 750,000. Deductions above the amount give a negative net. The function reads
    // exactly five values, so a deduction added to the list must be added here as well.
    addRunningTotal({QList<QWidget *>{amount} + deductions, net, u"mablagh_ghabel_pardakht"_s, u"#,"_s,
                     [](const QList<qint64> &v) { return v[0] - v[1] - v[2] - v[3] - v[4]; }});

    // The deductions panel with the stored status block.
    m_deductions = new QGroupBox(this);
    m_deductions->setObjectName(u"deductionsPanel"_s);
    auto *panel = new QGridLayout(m_deductions);
    const auto panelPair = [&](int row, int col, const QString &label, QWidget *w) {
        panel->addWidget(new QLabel(label, m_deductions), row, col);
        panel->addWidget(w, row, col + 1);
    };
    // edit() creates its box as a child of the window; adding it to the panel's layout makes it a
    // child of `m_deductions`, so it hides and shows with the panel.
    panelPair(0, 0, u"شماره چک بيمه :"_s, edit(u"chek_bime"_s, false));
    panelPair(0, 2, u" تاريخ :"_s, edit(u"t_chek_bime"_s, false));
    panelPair(1, 0, u"شماره چک ماليات :"_s, edit(u"chek_maliat"_s, false));
    panelPair(1, 2, u" تاريخ :"_s, edit(u"t_chek_maliat"_s, false));
    auto *accounts = new QComboBox(m_deductions);
    accounts->setEditable(true);
    accounts->setObjectName(u"hesab_bime_shahrstan"_s);
    // `settingList` may be unset, and the list then starts empty; since the box is editable, an
    // account can still be typed.
    accounts->addItems(m_cover.settingList ? m_cover.settingList(settingkeys::insuranceAccounts) : QStringList());
    bindField(accounts, u"hesab_bime_shahrstan"_s);
    auto *branches = new QComboBox(m_deductions);
    branches->setEditable(true);
    branches->setMaxVisibleItems(20);
    branches->setObjectName(u"shobe"_s);
    branches->addItems(m_cover.settingList ? m_cover.settingList(settingkeys::branches) : QStringList());
    bindField(branches, u"shobe"_s);
    panelPair(2, 0, u"شماره حساب بيمه شهرستان "_s, accounts);
    panelPair(2, 2, u"شعبه :"_s, branches);
    panelPair(3, 0, u"شماره سند :"_s, edit(u"sanad"_s, false));
    const QStringList heads = {u"اعتبار"_s, u"تخصيص"_s, u"دريافتي"_s, u"پرداختي"_s, u"پرداختي اسناد"_s, u"مانده"_s};
    for (int c = 0; c < heads.size(); ++c) panel->addWidget(new QLabel(heads[c], m_deductions), 4, c + 1);
    // Runs parallel to `heads`, so a title and its suffix must stay at the same index. Column 0 of
    // the grid holds the row captions, hence the `c + 1`.
    const QStringList suffixes = {u"atbar"_s,     u"takhsis"_s,         u"daryafti"_s,
                                  u"pardakhti"_s, u"pardakhti_asnad"_s, u"mande"_s};
    // Prefix and suffix together form the column name in the cover row, which is also the key in
    // `m_status`. For the plan's row, `t_` and `mande` give the key `t_mande`, shown by the label
    // `status_t_mande` in row 5, column 6.
    for (const auto &[row, prefix, caption] :
         {std::tuple{5, u"t_"_s, u"وضعيت طرح در کليه فصول"_s}, std::tuple{6, u"p_"_s, u"وضعيت پروژه در کليه فصول"_s}}) {
        panel->addWidget(new QLabel(caption, m_deductions), row, 0);
        for (int c = 0; c < suffixes.size(); ++c) {
            auto *value = new QLabel(m_deductions);
            value->setObjectName(u"status_"_s + prefix + suffixes[c]);
            m_status.insert(prefix + suffixes[c], value);
            panel->addWidget(value, row, c + 1);
        }
    }
    auto *panelSave = new QPushButton(u" ثبت  F2"_s, m_deductions);
    panelSave->setObjectName(u"panelSaveButton"_s);
    auto *panelPrint = new QPushButton(u"چاپ"_s, m_deductions);
    panelPrint->setObjectName(u"panelPrintButton"_s);
    auto *panelExit = new QPushButton(u"خروج"_s, m_deductions);
    panelExit->setObjectName(u"panelExitButton"_s);
    for (QPushButton *b : {panelSave, panelPrint, panelExit}) b->setAutoDefault(false);
    panel->addWidget(panelSave, 7, 0);
    panel->addWidget(panelPrint, 7, 1);
    panel->addWidget(panelExit, 7, 2);
    outer->addWidget(m_deductions);
    m_deductions->hide();
    connect(panelSave, &QPushButton::clicked, this, [this] { run(Command::Save); });
    connect(panelPrint, &QPushButton::clicked, this, [this] { openLetters(); });
    // Leaving the panel just hides it; the record is neither saved nor cancelled.
    connect(panelExit, &QPushButton::clicked, m_deductions, &QWidget::hide);

    auto *bar = new QHBoxLayout;
    // Returns the button so that the save and delete buttons can be tied to their commands with
    // attachButton; the other callers ignore the result.
    const auto button = [this, bar](const QString &name, const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    // The numbers are the codes of move(): 0 first, 1 last, 2 next, 3 previous.
    button(u"firstButton"_s, u"|<"_s, [this] { move(0); });
    button(u"previousButton"_s, u"قبل F4"_s, [this] { move(3); });
    button(u"nextButton"_s, u"بعد F3"_s, [this] { move(2); });
    button(u"lastButton"_s, u">|"_s, [this] { move(1); });
    button(u"BitBtn5"_s, u"جديد F5"_s, [this] { run(Command::New); });
    attachButton(Command::Save, button(u"BitBtn16"_s, u" ثبت  F2"_s, [this] { run(Command::Save); }));
    button(u"editButton"_s, u"ويرايش F6"_s, [this] { run(Command::Edit); });
    attachButton(Command::Delete, button(u"deleteButton"_s, u"حذف F7"_s, [this] { run(Command::Delete); }));
    button(u"searchButton"_s, u"جستجو F9"_s, [this] { run(Command::Search); });
    button(u"deductionsButton"_s, u"کسورات"_s, [this] { showDeductionsPanel(); });
    button(u"printButton"_s, u"چاپ روكش"_s, [this] { print(); });
    button(u"contractsButton"_s, u"قراردادها"_s, [this] { openContracts(); });
    button(u"analysisButton"_s, u"آناليز سنواتي"_s, [this] { openYearlyAnalysis(); });
    button(u"exitButton"_s, u"خروج Esc"_s, [this] { run(Command::Close); });
    outer->addLayout(bar);
    // F4 and F3 call move() directly instead of going through run(). The key's step is copied into
    // the lambda, because the loop variable is gone by the time the key is pressed.
    for (const auto &[key, how] : {std::pair{Qt::Key_F4, 3}, std::pair{Qt::Key_F3, 2}})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, how = how] { move(how); });

    setCommandHandler(Command::New, [this] { startNewCover(); });
    setCommandHandler(Command::Edit, [this] { editCommand(); });
    setCommandHandler(Command::Delete, [this] { deleteCover(); });
    // A row chosen in the search comes back through receiveOpenValues.
    setCommandHandler(Command::Search, [this] {
        if (m_cover.form.registry)
            m_cover.form.registry->open(kTrustSearch, {false, false, {{ui::searchkeys::kMode, kTrustSearch}}});
    });
    setCommandKey(Command::New, QKeySequence(Qt::Key_F5));
    setCommandKey(Command::Delete, QKeySequence(Qt::Key_F7));
    setCommandKey(Command::Search, QKeySequence(Qt::Key_F9));
    connect(f1, &QPushButton::clicked, this, [this] {
        if (m_cover.form.registry) ui::askPickList(*m_cover.form.registry, {.mode = u"TForm13.Button6"_s});
    });

    // The new cover's entry boxes: project, remittance number, remittance date, then the lookup.
    connect(m_entryProject, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryProject->text().isEmpty()) m_entryRemittance->setFocus();
    });
    connect(m_entryRemittance, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryProject->text().isEmpty() && !m_entryRemittance->text().isEmpty()) m_entryDate->setFocus();
    });
    connect(m_entryDate, &QLineEdit::returnPressed, this, [this] {
        // The lookup needs all three values as its key, so Enter does nothing here while one of
        // the boxes is empty.
        if (!m_entryProject->text().isEmpty() && !m_entryRemittance->text().isEmpty() && !m_entryDate->text().isEmpty())
            lookUpOrAppend();
    });
    // The commands other windows run by name.
    setNamedCommand(u"BitBtn5"_s, [this] { return run(Command::New); });
    // Reports true whatever the lookup found, whereas `BitBtn5` and `BitBtn16` hand back the
    // result of run().
    setNamedCommand(u"Button8"_s, [this] {
        lookUpOrAppend();
        return true;
    });
    setNamedCommand(u"Button7"_s, [this] {
        recomputeTotals();
        return true;
    });
    setNamedCommand(u"BitBtn16"_s, [this] { return run(Command::Save); });
    showEntryBoxes(false);
    // Keeps the status labels on the current record however it was reached, by a move, a search or
    // a lookup.
    connect(m_covers, &db::RecordCursor::currentChanged, this, [this] { loadStatusBlock(); });
}

// The object name may differ from the column, as with `DBEdit42` for `proje`. The binding goes by
// column, which is the name to pass to fieldFor.
QLineEdit *TrustCoverWindow::edit(const QString &column, bool amount, const QString &objectName) {
    QLineEdit *e = amount ? new ui::AmountEdit(this) : new QLineEdit(this);
    e->setObjectName(objectName.isEmpty() ? column : objectName);
    bindField(e, column);
    return e;
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. It must not reopen the cursor, or a cover being edited would be lost.
void TrustCoverWindow::showEvent(QShowEvent *event) {
    // Each showing reads the covers again from the per-year database.
    if (!event->spontaneous()) {
        m_covers->close();
        // The database is asked for at each such showing rather than kept, and it is set before
        // the base class handles the event.
        m_covers->setDatabase(m_cover.perYear());
    }
    RecordForm::showEvent(event);
}

void TrustCoverWindow::afterOpen() {
    RecordForm::afterOpen();
    // A row chosen while the cursor was closed is located now. The exchange resets the id to 0, so
    // the choice is used once and a later showing does not jump back to it.
    if (const qint64 id = std::exchange(m_chosenId, 0)) m_covers->locate(u"ID"_s, id);
    m_deductions->hide();
    showEntryBoxes(false);
    refreshCount();
    loadStatusBlock();
}

// An id of 0 means that nothing was chosen. With the cursor still closed there is nothing to
// search, so the id waits in `m_chosenId` for afterOpen.
void TrustCoverWindow::receiveOpenValues(const QVariantMap &values) {
    const qint64 id = chosenSearchRow(values);
    if (!id) return;
    if (m_covers->isOpen())
        m_covers->locate(u"ID"_s, id);
    else
        m_chosenId = id;
}

void TrustCoverWindow::refreshCount() {
    m_count->setText(u"تعداد ركوردها :"_s + u" "_s + formatAmount(m_covers->rowCount(), u"#,"_s));
}

// Each key of `m_status` is a column of the cover, so the labels can be filled in one loop; a
// closed cursor blanks them all.
void TrustCoverWindow::loadStatusBlock() {
    for (auto it = m_status.cbegin(); it != m_status.cend(); ++it) {
        const QString text = m_covers->isOpen() ? m_covers->text(it.key()) : QString();
        it.value()->setText(text);
        // Of the labels just `t_mande` and `p_mande` match. A shortfall turns the text dark red
        // and other values green, and the colour is set again on each load because the label is
        // reused from cover to cover.
        if (it.key().endsWith(u"mande"_s)) {
            QPalette p = it.value()->palette();
            p.setColor(QPalette::WindowText,
                       SheetCreditStatusRun::isShortfall(amountFromVariant(text)) ? QColor(128, 0, 0) : Qt::darkGreen);
            it.value()->setPalette(p);
        }
    }
}

// Swaps the three entry boxes with the bound boxes in the same cells. The entry boxes are emptied
// when shown, not when hidden, so a new cover starts blank.
void TrustCoverWindow::showEntryBoxes(bool shown) {
    for (QLineEdit *e : {m_entryProject, m_entryRemittance, m_entryDate}) {
        e->setVisible(shown);
        if (shown) e->clear();
    }
    for (const QString &c : {u"proje"_s, u"havala"_s, u"t_havala"_s})
        if (QWidget *w = fieldFor(c)) w->setVisible(!shown);
}

void TrustCoverWindow::startNewCover() {
    // The rights test on `insert` has run.
    editCommand();
    // A started cover that never got its project is used again rather than stored empty.
    if (m_covers->state() != db::RecordCursor::State::Insert) m_covers->append();
    setMode(Mode::Edit);
    // The boxes are made visible and cleared before the first of them gets the focus.
    showEntryBoxes(true);
    m_entryProject->setFocus();
}

// A restricted user is turned away without a message. A position below 0 means there is no current
// record, so the cursor is left alone, yet the form still goes into edit mode. A row already being
// inserted or edited keeps its state.
void TrustCoverWindow::editCommand() {
    if (m_cover.isRestrictedUser()) return;
    if (m_covers->state() == db::RecordCursor::State::Browse && m_covers->position() >= 0) m_covers->edit();
    setMode(Mode::Edit);
}

// A pending row is cancelled first, including the one startNewCover appended. The typed values
// survive because they are held in the entry boxes and not in the row.
void TrustCoverWindow::lookUpOrAppend() {
    if (m_covers->state() != db::RecordCursor::State::Browse) m_covers->cancel();
    // A cover with the same project, remittance number and date is shown instead of being started
    // a second time.
    if (m_covers->locate({{u"proje"_s, m_entryProject->text()},
                          {u"havala"_s, m_entryRemittance->text()},
                          {u"t_havala"_s, m_entryDate->text()}})) {
        showEntryBoxes(false);
        fieldFor(u"havala"_s)->setFocus();
        return;
    }
    // The row is appended before the project is checked. If the check fails, the row stays pending
    // with `manb` empty, which is how move() recognises a cover it may drop; startNewCover uses
    // such a row again.
    m_covers->append();
    setMode(Mode::Edit);
    lookUpProject();
}

bool TrustCoverWindow::lookUpProject() {
    QString error;
    const std::optional<QVariantMap> row = firstCreditRow(m_cover.perYear(), m_entryProject->text(), &error);
    // A failed query says nothing about the project, so the typed number stays and Enter can
    // repeat the lookup. An unknown project, handled next, clears the box.
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showWarning(this, kUnknownProject);
        m_entryProject->clear();
        m_entryProject->setFocus();
        return false;
    }
    // `manb` keeps the project number as typed in the entry box.
    m_covers->setValue(u"manb"_s, m_entryProject->text());
    m_covers->setValue(u"havala"_s, m_entryRemittance->text());
    m_covers->setValue(u"t_havala"_s, m_entryDate->text());
    m_covers->setValue(u"onvan_proje"_s, row->value(u"onvan_proje"_s));
    // The credit table keeps the plan under `barname` and its title under `onvan_barname`; the
    // cover stores them as `tarh` and `onvan_tarh`.
    m_covers->setValue(u"tarh"_s, row->value(u"barname"_s));
    m_covers->setValue(u"onvan_tarh"_s, row->value(u"onvan_barname"_s));
    // Taken from the credit row and not from the entry box, so `proje` has the number as
    // registered while `manb` has it as typed.
    m_covers->setValue(u"proje"_s, row->value(u"proje"_s));
    showEntryBoxes(false);
    fieldFor(u"mablagh_havala_pardakhti"_s)->setFocus();
    return true;
}

// Tests the row and not the entry box: `proje` is filled when lookUpProject succeeds, so a cover
// whose project was never found is refused.
bool TrustCoverWindow::validate() {
    if (m_covers->text(u"proje"_s).isEmpty()) {
        ui::showWarning(this, kIncomplete);
        return false;
    }
    return true;
}

void TrustCoverWindow::beforePost() {
    // The hidden credit figures are those of the project's first credit row by `ID`.
    QString error;
    const std::optional<QVariantMap> row = firstCreditRow(m_cover.perYear(), m_covers->text(u"proje"_s), &error);
    // After a failed query the three figures keep their earlier values, and nothing here stops the
    // save. For a project without a credit row the map is empty, and invalid values are written
    // instead.
    if (!row) return;
    m_covers->setValue(u"atbar"_s, row->value(u"jam_atabr"_s));
    m_covers->setValue(u"takhsis"_s, row->value(u"jam_tajhsis"_s));
    m_covers->setValue(u"daryafti"_s, row->value(u"jam_daryafti"_s));
}

// The checks run in order: the confirmation code, the rights, the question, then whether there is
// a record at all. The first one that fails ends the command with nothing deleted.
void TrustCoverWindow::deleteCover() {
    if (!ui::confirmCode(this, m_cover.form.confirmationCodeMatches)) return;
    // Deleting asks for the insert right as well as the delete right.
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert}) || !rightsAllow(ui::RightsRequest{ui::Right::Delete}))
        return;
    if (!ui::askYesNo(this, kDeleteQuestion)) return;
    // The only cover may be deleted as well.
    if (m_covers->position() < 0) {
        ui::showWarning(this, kNoOtherRecord);
        return;
    }
    if (!m_covers->remove()) ui::showWarning(this, m_covers->lastError());
    // Runs after a refused delete too, which leaves the count as it was.
    refreshCount();
}

// `how` is 0 for first, 1 for last and 2 for next; other values mean previous. The jumps to the
// first and last cover never warn, while a single step past either end does.
void TrustCoverWindow::move(int how) {
    if (!m_covers->isOpen()) return;
    // The end tests are skipped for a row still being inserted: on the last stored cover "next"
    // warns and stays, but from a pending cover it goes on to the cursor's next().
    const bool pending = m_covers->state() == db::RecordCursor::State::Insert;
    switch (how) {
    case 0:
        m_covers->first();
        break;
    case 1:
        m_covers->last();
        break;
    case 2:
        if (!pending && m_covers->atLast()) {
            ui::showWarning(this, kLastRecord);
            return;
        }
        m_covers->next();
        break;
    default:
        if (!pending && m_covers->atFirst()) {
            ui::showWarning(this, kFirstRecord);
            return;
        }
        // A started cover that never got its project is dropped rather than stored.
        if (pending && m_covers->text(u"manb"_s).isEmpty()) {
            // The key press is used up by dropping the new cover; it does not also step back. The
            // entry boxes belonged to that cover, so the bound boxes return.
            m_covers->cancel();
            showEntryBoxes(false);
            return;
        }
        m_covers->previous();
    }
}

// Without a current record the status is skipped and the print window still opens. When the status
// cannot be worked out, the error is told and neither the save nor the print follows.
void TrustCoverWindow::print() {
    if (m_covers->isOpen() && m_covers->position() >= 0) {
        const SheetCreditStatusResult status =
            SheetCreditStatusRun::trust(m_cover.perYear(), m_covers->text(u"proje"_s), m_covers->text(u"tarh"_s));
        if (!status.ok()) {
            ui::showWarning(this, status.error);
            return;
        }
        // Values can be written only into a row open for change; a row being inserted or edited
        // already is, so edit() is called from Browse alone.
        if (m_covers->state() == db::RecordCursor::State::Browse) m_covers->edit();
        for (const auto &[column, value] : status.status.trustColumns()) m_covers->setValue(column, value);
        // The new figures changed the row but not the current record, so the labels are refreshed
        // by hand.
        loadStatusBlock();
    }
    // A refused save is told and the print goes on with the stored cover.
    save();
    // The print window receives the remittance number and date of the cover, not its row id.
    if (m_cover.form.registry)
        m_cover.form.registry->open(kTrustCoverPrintWindow, {true,
                                                             false,
                                                             {{u"havala"_s, m_covers->text(u"havala"_s)},
                                                              {u"t_havala"_s, m_covers->text(u"t_havala"_s)}}});
}

// The panel opens first and stays open even if the save is refused, since the result is not
// tested. The status block is read after the save, and the focus goes to the insurance cheque
// number.
void TrustCoverWindow::showDeductionsPanel() {
    m_deductions->show();
    save();
    loadStatusBlock();
    fieldFor(u"chek_bime"_s)->setFocus();
}

void TrustCoverWindow::openLetters() {
    if (!m_cover.form.registry) return;
    const QString account = m_covers->text(u"hesab_bime_shahrstan"_s), remittance = m_covers->text(u"havala"_s);
    // A row still being inserted has no stored identity, so 0 is sent in its place.
    const qint64 id = m_covers->state() == db::RecordCursor::State::Insert ? 0 : m_covers->identity().toLongLong();
    // The fields are filled from the current row: `Edit7` and `Edit9` get the insurance account,
    // `Edit8`, `Edit10` and `Edit12` the remittance number, and `Edit11` the tax cheque number.
    m_cover.form.registry->open(kDeductionLettersWindow,
                                {true,
                                 false,
                                 {{letterkeys::kind, u"trust"_s},
                                  {letterkeys::id, id},
                                  {letterkeys::fields, QVariantMap{{u"Edit7"_s, account},
                                                                   {u"Edit8"_s, remittance},
                                                                   {u"Edit9"_s, account},
                                                                   {u"Edit10"_s, remittance},
                                                                   {u"Edit11"_s, m_covers->text(u"chek_maliat"_s)},
                                                                   {u"Edit12"_s, remittance}}}}});
}

void TrustCoverWindow::openContracts() {
    const QString project = m_covers->text(u"proje"_s);
    // Without a project there is nothing to look contracts up by, so the command ends without a
    // message.
    if (project.isEmpty() || !m_cover.form.registry) return;
    m_cover.form.registry->open(u"TForm42"_s, {false, false, {{u"proje"_s, project}, {u"computeTotals"_s, true}}});
}

void TrustCoverWindow::openYearlyAnalysis() {
    if (!m_cover.form.registry) return;
    QVariantMap values = {{u"caller"_s, objectName()}, {u"mode"_s, u"trust"_s}};
    // The project, the plan and their titles go along under their own column names, read from the
    // row as it stands, saved or not.
    for (const QString &column : {u"proje"_s, u"onvan_proje"_s, u"tarh"_s, u"onvan_tarh"_s})
        values.insert(column, m_covers->text(column));
    m_cover.form.registry->open(u"TForm89"_s, {true, false, values});
}

void registerTrustCoverWindow(ui::WindowRegistry &registry, const CoverContext &context) {
    // The lambda keeps its own copy of the context, because it runs later, when the reference
    // passed in may no longer be valid. Each call builds a new window.
    registry.registerWindow(kTrustCoverWindow,
                            [context](ui::WindowRegistry &) -> QWidget * { return new TrustCoverWindow(context); });
}

} // namespace vartash::covers
