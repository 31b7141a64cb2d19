// What the contractual cover window does: opening, the lock, new sheets for a contract, save, edit, delete,
// navigation, the sequences of computations, the entry aids and the panels.
#include "common/amount.h"
#include "db/column_contents.h"
#include "covers/contractual/cheque_date.h"
#include "covers/contractual/contractual_cover_window.h"
#include "covers/contractual/contractual_cover_print_window.h"

#include "covers/clearance/clearance_window.h"
#include "covers/payment_statement/contract_payment_statement_window.h"
#include "covers/cover_lookups.h"
#include "covers/cover_searches.h"
#include "covers/sheet/sheet_cover_print_window.h"
#include "covers/temporary/temporary_cover_window.h"
#include "covers/trust/trust_cover_window.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "covers/contractual/cover_texts.h"
#include "covers/contractual/sliding_notice.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/message_box.h"
#include "ui/notices.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

const ui::RightsRequest kInsert{ui::Right::Insert, ui::RightsVariant::Common};
const ui::RightsRequest kDelete{ui::Right::Delete, ui::RightsVariant::Common};

// Focus colouring and the notice's place on the screen.
const QColor kFocusBackground(170, 247, 255);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QPoint kNoticePlace(340, 290);

QString nonNull(const QString &text) {
    return text.isNull() ? u""_s : text;
}

} // namespace

LineScope ContractualCoverWindow::lineScope() const {
    return m_contractScope && m_contractScope->isChecked() ? LineScope::Contract : LineScope::Project;
}

QString ContractualCoverWindow::columnText(const QString &column) const {
    return m_sheets->isOpen() ? m_sheets->text(column) : QString();
}

void ContractualCoverWindow::setColumn(const QString &column, const QVariant &value) {
    m_sheets->setValue(column, value);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening and the lock

void ContractualCoverWindow::showEvent(QShowEvent *event) {
    if (!event->spontaneous()) {
        // Re-pointed at each showing; the contract rows are closed and reopened with their filter cleared.
        m_sheets->close();
        m_sheets->setDatabase(m_cover.perYear());
        m_contracts->close();
        m_contracts->setFilter(db::Condition());
        m_contracts->setDatabase(m_cover.contracts());
        if (m_contracts->database().isOpen()) m_contracts->open();
    }
    RecordForm::showEvent(event);
    if (!event->spontaneous()) {
        // Typing reaches the row whenever a field is enabled; the lock decides which are.
        setMode(Mode::Edit);
        openingSteps();
    }
}

void ContractualCoverWindow::afterOpen() {
    RecordForm::afterOpen();
    m_atBeginning = true;
    if (const qint64 id = std::exchange(m_chosenId, 0)) m_sheets->locate(u"ID"_s, id);
}

void ContractualCoverWindow::receiveOpenValues(const QVariantMap &values) {
    // The expense browser's line: the window stands on that line's own sheet, not on the first of the table.
    if (values.contains(linekeys::contract) && values.contains(linekeys::contractCode)) {
        showForExpenseLine({values.value(linekeys::contractCode).toString(),
                            values.value(linekeys::contract).toString(), values.value(linekeys::project).toString(),
                            values.value(linekeys::remittance).toString(),
                            values.value(linekeys::statementType).toString()});
        return;
    }
    // The search's choice: shown now when the sheets are open, else once they are.
    const qint64 id = chosenSearchRow(values);
    if (!id) return;
    if (m_sheets->isOpen())
        m_sheets->locate(u"ID"_s, id);
    else
        m_chosenId = id;
}

void ContractualCoverWindow::openingSteps() {
    m_splitPanel->hide();
    m_deductionsPanel->hide();
    {
        const QScopedValueRollback opening(m_settingScope, true);
        m_projectScope->setChecked(true);
    }
    showHeaderBoxes(false);
    setLocked(true);
    lineFor(u"kol_karkard_gabli"_s)->setReadOnly(true);
    m_selection = db::Condition();
    m_selectionFromBrowser = false;
    const qint64 count = m_sheets->isOpen() ? m_sheets->rowCount() : 0;
    m_count->setText(texts::kRecordCount + u' ' + formatAmount(count, u"#,##0"));
    updateNavigation();
}

void ContractualCoverWindow::setLocked(bool locked) {
    m_locked = locked;
    for (QWidget *w : std::as_const(m_lockSet)) setFieldEditable(w, !locked);
    updateNavigation();
}

bool ContractualCoverWindow::isAvailable(Command command) const {
    const bool open = m_sheets->isOpen();
    switch (command) {
    case Command::Save:
    case Command::New:
    case Command::Search:
    case Command::Delete:
        return open;
    case Command::Edit:
        return open && m_sheets->position() >= 0;
    default:
        return RecordForm::isAvailable(command);
    }
}

void ContractualCoverWindow::updateNavigation() {
    const bool onRow = m_sheets->isOpen() && m_sheets->position() >= 0;
    m_previous->setEnabled(onRow && !m_sheets->atFirst());
    m_next->setEnabled(onRow && !m_sheets->atLast());
    // The main save and the delete follow the lock; the deductions panel's save is always there.
    m_save->setEnabled(!m_locked);
    m_delete->setEnabled(!m_locked);
}

void ContractualCoverWindow::showHeaderBoxes(bool entryBoxes) {
    m_newCode->setVisible(entryBoxes);
    m_newContract->setVisible(entryBoxes);
    m_fields.value(u"k_g"_s)->setVisible(!entryBoxes);
    m_fields.value(u"garardad"_s)->setVisible(!entryBoxes);
}

// ---------------------------------------------------------------------------------------------------------------
// A new sheet for a contract

void ContractualCoverWindow::startNewSheet() {
    m_splitPanel->hide();
    setLocked(false);
    const bool blankRow = m_sheets->state() == db::RecordCursor::State::Insert && columnText(u"proje"_s).isEmpty();
    if (!blankRow && (!columnText(u"proje"_s).isEmpty() || m_atBeginning || m_sheets->isEmpty())) {
        m_sheets->append();
        m_atBeginning = false;
    }
    m_newCode->clear();
    m_newContract->clear();
    m_newCode->setStyleSheet(QString());
    showHeaderBoxes(true);
    m_newCode->setFocus();
}

void ContractualCoverWindow::contractCodeEntered() {
    if (m_newCode->text().isEmpty()) return;
    m_newCode->setStyleSheet(u"background: white; color: green;"_s);
    m_newContract->setFocus();
}

void ContractualCoverWindow::contractNumberEntered() {
    // Codes are read as they are stored: Latin digits, without blanks around or invisible marks.
    const QString code = db::codeAsStored(m_newCode->text());
    const QString contract = db::codeAsStored(m_newContract->text());
    if (code.isEmpty() || contract.isEmpty()) return;
    if (m_sheets->state() != db::RecordCursor::State::Browse)
        m_sheets->cancel(); // the blank row, or anything typed and not written
    const int existing = m_sheets->find({{u"garardad"_s, contract}, {u"k_g"_s, code}});
    if (existing < 0) {
        createSheetFor(code, contract, true);
        return;
    }
    if (ui::askYesNo(this, texts::kSheetExists)) {
        m_sheets->moveTo(existing);
        showHeaderBoxes(false);
        lineFor(u"havale"_s)->setFocus();
        selectLines();
        return;
    }
    m_sheets->append();
    const ContractFacts facts = contractOf(contract, code);
    if (!facts.found) {
        ui::showWarning(this, texts::kContractMissing);
        return;
    }
    createSheetFor(code, contract, false);
}

void ContractualCoverWindow::createSheetFor(const QString &code, const QString &contract, bool appendFirst) {
    if (appendFirst) m_sheets->append();
    const ContractFacts facts = contractOf(contract, code);
    if (!facts.found) {
        if (appendFirst) {
            ui::showWarning(this, texts::kContractNotRegistered);
            m_newCode->clear();
            m_newContract->clear();
        }
        return;
    }
    setColumn(u"k_g"_s, code);
    setColumn(u"garardad"_s, contract);
    setColumn(u"onvan_proje"_s, facts.projectTitle);
    setColumn(u"tarh"_s, facts.plan);
    setColumn(u"proje"_s, facts.project);
    setColumn(u"onvan_tarh"_s, facts.planTitle);
    if (appendFirst) {
        m_selection = db::Condition::equals(u"proje"_s, nonNull(facts.project));
        m_selectionFromBrowser = false;
    }
    showHeaderBoxes(false);
    lineFor(u"havale"_s)->setFocus();
}

ContractFacts ContractualCoverWindow::contractOf(const QString &contract, const QString &code) {
    ContractFacts facts;
    if (!m_contracts->isOpen()) return facts;
    const int row = m_contracts->find({{u"garardad"_s, nonNull(contract)}, {u"k_g"_s, nonNull(code)}});
    if (row < 0) return facts;
    QSqlRecord record;
    for (const QString &name : m_contracts->fieldNames()) {
        QSqlField f(name);
        f.setValue(m_contracts->valueAt(row, name));
        record.append(f);
    }
    return ContractFacts::fromRecord(record);
}

void ContractualCoverWindow::headerContractEntered() {
    // The contract's Enter writes nothing: what its copies moved (the project status the retentions read) is made
    // again at once and left, with the copies, to the sheet's next write.
    if (runSequence(sequences::contractNumberEnter())) remakeFigures(true);
}

// ---------------------------------------------------------------------------------------------------------------
// Save, edit, delete, navigation

bool ContractualCoverWindow::remittanceDateGiven() {
    // The print finds a sheet by its remittance number and date: a sheet stored without the date could never be
    // printed, so every write asks for it first, naming the box.
    auto *date = qobject_cast<ui::PersianDateEdit *>(m_fields.value(u"tarikh"_s));
    m_dateRefused = date && !date->check(false);
    return !m_dateRefused;
}

bool ContractualCoverWindow::validate() {
    // A write the window makes itself (a computation, the save command after its own check) needs no contract
    // check; a change stored by a move passes the save command's. The date is asked of every write.
    if (!m_posting && columnText(u"garardad"_s).isEmpty()) {
        ui::showWarning(this, texts::kFillIn);
        return false;
    }
    if (!remittanceDateGiven()) return false;
    // A write by another way than the save command (closing with «ثبت», a move that stores the pending edit) takes
    // the figures whose inputs changed made again first, as the save command does.
    return m_posting || remakeFigures(true);
}

void ContractualCoverWindow::stampSheet() {
    if (!context().auditStamp) return;
    const AuditStamp stamp = context().auditStamp();
    setColumn(u"user_sabt"_s, stamp.user);
    setColumn(u"date_sabt"_s, stamp.date);
    setColumn(u"time_sabt"_s, stamp.timeText());
}

void ContractualCoverWindow::beforePost() {
    // The panel's figures go with this write, as if the panel had put them into the row.
    const QVariantMap figures = std::exchange(m_panelFigures, {});
    for (auto it = figures.cbegin(); it != figures.cend(); ++it)
        if (m_sheets->value(it.key()) != it.value()) setColumn(it.key(), it.value());
    // A percentage changed since its settlement was made (the panel's, worked out again from the lines) takes its
    // settlement with it into this write.
    if (m_staleInputs & StaleRates) {
        const QScopedValueRollback into(m_intoTheWrite, true);
        runSequence(sequences::prepaymentRates());
    }
    // A pending edit stored by a move (the window's own, a search's choice, a browser's line) is saved as the save
    // command saves it; only the window's own posts (a computation, the save command) leave the stamp to their steps.
    if (!m_posting || m_stampOnPost) stampSheet();
}

bool ContractualCoverWindow::post() {
    m_posting = true;
    const bool ok = save();
    m_posting = false;
    updateNavigation();
    return ok;
}

void ContractualCoverWindow::saveCommand() {
    m_lastSaveOk = false;
    if (columnText(u"garardad"_s).isEmpty()) {
        ui::showWarning(this, texts::kFillIn);
        return;
    }
    if (!remittanceDateGiven()) return;
    // No sheet is stored with figures made under a scope, a type or a mark the window no longer shows.
    if (!remakeFigures()) return;
    lookUpSourceTitle();
    ui::showPleaseWait(context().registry, this);
    // Stamped once the row's checks passed (beforePost): a save refused writes nothing, and the sheet goes on showing
    // the stamp of its last write.
    m_stampOnPost = true;
    m_lastSaveOk = post();
    m_stampOnPost = false;
}

void ContractualCoverWindow::editCommand() {
    // The rights test on `insert` has run; one configured user is refused without a message.
    if (m_cover.isRestrictedUser()) return;
    setLocked(false);
    m_fields.value(u"k_g"_s)->setFocus();
}

void ContractualCoverWindow::deleteCommand() {
    if (!ui::confirmCode(this, context().confirmationCodeMatches)) return;
    if (!rightsAllow(kInsert) || !rightsAllow(kDelete)) return;
    if (!ui::askYesNo(this, texts::kDeleteQuestion)) return;
    if (m_sheets->isEmpty() || m_sheets->position() < 0)
        ui::showWarning(this, texts::kNoOtherRecord);
    else
        m_sheets->remove();
    lineFor(u"kol_karkard_gabli"_s)->setReadOnly(true);
    updateNavigation();
}

void ContractualCoverWindow::move(int how) {
    switch (how) {
    case 0:
        m_sheets->first();
        m_atBeginning = true;
        break;
    case 1:
        m_sheets->last();
        m_atBeginning = false;
        break;
    case 2:
        if (m_sheets->position() < 0 || m_sheets->atLast())
            ui::showWarning(this, texts::kAtLast);
        else
            m_sheets->next();
        m_atBeginning = false;
        break;
    default:
        if (m_sheets->position() < 0 || m_sheets->atFirst()) {
            ui::showWarning(this, texts::kAtFirst);
            m_atBeginning = true;
        } else {
            m_sheets->previous();
        }
        break;
    }
    lineFor(u"kol_karkard_gabli"_s)->setReadOnly(true);
    updateNavigation();
}

void ContractualCoverWindow::unlockPreviousWork() {
    const bool right = ui::confirmCode(this, context().confirmationCodeMatches);
    lineFor(u"kol_karkard_gabli"_s)->setReadOnly(!right);
}

// ---------------------------------------------------------------------------------------------------------------
// The sequences

void ContractualCoverWindow::selectLines() {
    m_selection = scopeLines(lineScope(), CoverSheet::fromRecord(m_sheets->record()));
    m_selectionFromBrowser = false;
}

db::Condition ContractualCoverWindow::computationLines(const CoverSheet &sheet) const {
    if (m_selectionFromBrowser && m_sheets->identity().toLongLong() == m_browserSheetId) return m_selection;
    return scopeLines(lineScope(), sheet);
}

bool ContractualCoverWindow::runSequence(const QList<Step> &given, QVariantMap *computed) {
    if (!m_sheets->isOpen() || (m_sheets->position() < 0 && m_sheets->state() != db::RecordCursor::State::Insert))
        return false;
    // Whatever moves the gross (the refresh, a type, a scope, the cumulative work) carries it on through every figure
    // made from it.
    const QList<Step> steps = sequences::carriedOn(given);
    const bool writes = sequenceWrites(steps);
    if (writes && !rightsAllow(kInsert)) return false;
    CoverSheet sheet = CoverSheet::fromRecord(m_sheets->record());
    // A save step of a run may run another before it writes (the figures of a changed input): the outer run goes on
    // from the row that one left.
    CoverSheet *const outer = std::exchange(m_running, &sheet);
    SequenceRunner::Hooks hooks;
    hooks.windowStep = [this](Step s) { return windowStep(s); };
    hooks.lineFigures = [this](const CoverSheet &s) {
        return loadLineFigures(m_cover.perYear(), s, computationLines(s));
    };
    hooks.contract = [this](const CoverSheet &s) {
        return contractOf(s.text(sheetcol::contract), s.text(sheetcol::contractCode));
    };
    SequenceRunner runner(sheet, m_chain, hooks);
    const bool ok = runner.run(steps);
    m_running = outer;
    // A run stopped by a refusal or a driver error leaves the row as it was; one the window stopped keeps what the
    // steps before it computed, as it always has.
    if (!ok && !runner.error().isEmpty()) {
        ui::showWarning(this, runner.error());
        return false;
    }
    for (const QString &c : sheet.changedColumns()) {
        if (m_sheets->value(c) == sheet.value(c)) continue;
        if (computed)
            computed->insert(c, sheet.value(c));
        else
            setColumn(c, sheet.value(c));
    }
    if (!ok) return false;
    // The figures this run made from the sheet's inputs now follow them.
    if (!computed) {
        const auto runs = [&steps](const QList<Step> &all) {
            return std::all_of(all.begin(), all.end(), [&steps](Step s) { return steps.contains(s); });
        };
        if (runs({Step::PreviousWork})) m_staleInputs &= ~StaleType;
        if (runs(sequences::grossFigures())) m_staleInputs &= ~StaleGross;
        if (runs(sequences::prepaymentRates())) m_staleInputs &= ~StaleRates;
        if (runs({Step::PreviousWork, Step::PaymentSourceCopy, Step::PaidSoFar, Step::RemainingBefore,
                  Step::PrepaymentAnalysis, Step::PrepaymentSettlement}))
            m_staleInputs &= ~StaleScope;
        if (runs({Step::ValueAddedTax})) m_staleInputs &= ~StaleValueAddedTax;
        if (runs({Step::Retention10, Step::Retention5})) m_staleInputs &= ~StaleStatus;
    }
    return !writes || m_intoTheWrite || post();
}

std::optional<QVariantMap> ContractualCoverWindow::sheetForPrint() {
    if (!m_sheets->isOpen() || (m_sheets->position() < 0 && m_sheets->state() != db::RecordCursor::State::Insert))
        return std::nullopt;
    // The prints ask no right: a user who may not write still prints, from figures kept in memory.
    const bool mayWrite = ui::allowsWrite(context().rights(kInsert));
    if (mayWrite && !runSequence(sequences::deductions())) return std::nullopt;
    const QSqlRecord record = m_sheets->record();
    QVariantMap values;
    for (int i = 0; i < record.count(); ++i) values.insert(record.fieldName(i), record.value(i));
    values.insert(m_panelFigures);
    if (mayWrite) return values;
    CoverSheet sheet = CoverSheet::fromRecord(record);
    ChainState chain = m_chain;
    SequenceRunner runner(sheet, chain, {});
    if (!runner.run(sequences::deductions())) {
        ui::showWarning(this, runner.error());
        return std::nullopt;
    }
    for (const QString &column : sheet.changedColumns()) values.insert(column, sheet.value(column));
    return values;
}

bool ContractualCoverWindow::windowStep(Step step) {
    switch (step) {
    case Step::Save:
        run(Command::Save);
        if (m_running && m_lastSaveOk) *m_running = CoverSheet::fromRecord(m_sheets->record());
        return m_lastSaveOk;
    case Step::LineScopeSelection:
        selectLines();
        return true;
    case Step::Notice:
        m_notice->popUp(texts::kNoticeTitle, texts::kNoticeText, kNoticePlace);
        return true;
    case Step::FocusEmployerInsurance:
        m_fields.value(u"5beme_karfarma"_s)->setFocus();
        return true;
    case Step::CopiesFromContract: {
        const ContractFacts facts = contractOf(columnText(u"garardad"_s), columnText(u"k_g"_s));
        if (!facts.found) {
            ui::showWarning(this, texts::kContractNotFound);
            return false;
        }
        lineFor(u"havale"_s)->setFocus();
        const QList<QPair<QString, QString>> copies = {{u"tarh"_s, facts.plan},
                                                       {u"onvan_tarh"_s, facts.planTitle},
                                                       {u"proje"_s, facts.project},
                                                       {u"onvan_proje"_s, facts.projectTitle}};
        for (const auto &[column, value] : copies) {
            setColumn(column, value);
            if (m_running) m_running->setText(column, value);
        }
        return true;
    }
    default:
        return true; // the posts of the old steps become the one write at the end
    }
}

void ContractualCoverWindow::refreshCommand() {
    setColumn(u"sorat_vazyat"_s, m_statementType->currentText());
    runSequence(sequences::recomputationChain());
}

void ContractualCoverWindow::statementTypeChosen() {
    setColumn(u"sorat_vazyat"_s, m_statementType->currentText());
    runSequence(sequences::statementTypeChosen());
}

void ContractualCoverWindow::lineScopeChosen() {
    m_staleInputs |= StaleScope;
    remakeFigures();
}

bool ContractualCoverWindow::remakeFigures(bool intoTheWrite) {
    if (!m_staleInputs) return true;
    const QScopedValueRollback into(m_intoTheWrite, intoTheWrite);
    // Every figure read from the expense lines follows a new scope, as the refresh makes them; a new type moves the
    // previous work, as choosing it does; a new cumulative or previous work the gross; a new mark the value added tax,
    // a new status the retentions, a new percentage its settlement, and what is made of them. A moved gross carries
    // on through every figure made from it.
    if (m_staleInputs & StaleScope) {
        selectLines();
        setColumn(sheetcol::statementType, m_statementType->currentText());
        if (!runSequence(sequences::recomputationChain())) return false;
    } else if (m_staleInputs & StaleType) {
        if (!runSequence(sequences::statementTypeChosen())) return false;
    }
    if ((m_staleInputs & StaleGross) && !runSequence(sequences::grossFigures())) return false;
    if ((m_staleInputs & StaleValueAddedTax) && !runSequence(sequences::employerInsurance())) return false;
    if ((m_staleInputs & StaleStatus) && !runSequence(sequences::projectStatus())) return false;
    if ((m_staleInputs & StaleRates) && !runSequence(sequences::prepaymentRates())) return false;
    return true;
}

void ContractualCoverWindow::inputLeft(QWidget *left, QWidget *now) {
    // Only a move between the window's own boxes leaves an input: a message or a list popping up over it, or another
    // window taking the keys, does not, and the figures wait until the box is left within the window or saved.
    if (!m_staleInputs || m_running || m_leaving || !left || !now || left->window() != this || now->window() != this)
        return;
    const QScopedValueRollback leaving(m_leaving, true);
    // Made into the row as they are shown; the next save writes them.
    remakeFigures(true);
}

void ContractualCoverWindow::lookUpSourceTitle() {
    if (!m_sheets->isOpen()) return;
    if (columnText(u"cod_manb2"_s).isEmpty() && columnText(u"cod_tamin_atbar"_s).isEmpty())
        setColumn(u"cod_tamin_atbar"_s, m_sheets->value(u"cod_manb1"_s));
    const QString code = columnText(u"cod_tamin_atbar"_s);
    const std::optional<qint64> number = readTypedCode(code);
    if (code.isEmpty() || !number || !m_cover.perYear().isValid()) return;
    const Lookup<QVariant> title = CoverLookups::sourceTitle(m_cover.perYear(), *number);
    if (!title.ok()) {
        ui::showWarning(this, title.error);
        return;
    }
    if (!title.value.isNull()) setColumn(u"onvan_mahal"_s, title.value);
}

// ---------------------------------------------------------------------------------------------------------------
// The browser's way in

bool ContractualCoverWindow::showForExpenseLine(const ExpenseLineKey &line) {
    if (line.contractCode.isEmpty() || line.contract.isEmpty() || line.statementType.isEmpty()) return false;
    const QList<QPair<QString, QVariant>> key = {
        {u"k_g"_s, line.contractCode}, {u"garardad"_s, line.contract}, {u"proje"_s, nonNull(line.project)}};
    const Lookup<qint64> found =
        CoverLookups::contractualSheets(m_cover.perYear(), {line.project, line.contract, line.contractCode});
    if (!found.ok()) {
        ui::showWarning(this, found.error);
        return false;
    }
    if (found.value <= 0) return false;
    const bool alreadyShown = isVisible();
    show();
    raise();
    // A window already open re-reads its sheets: the line's sheet may have been saved since, on any workstation.
    if (alreadyShown && m_sheets->isOpen()) m_sheets->refresh();
    if (!m_sheets->locate(key)) {
        ui::showWarning(this, texts::kLineSheetMissing);
        return false;
    }
    m_selection = db::Condition::equals(u"proje"_s, nonNull(line.project)) &&
                  db::Condition::notEquals(u"havala"_s, nonNull(line.remittance));
    m_selectionFromBrowser = true;
    m_browserSheetId = m_sheets->identity().toLongLong();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Entry aids

bool ContractualCoverWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return RecordForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == m_newCode) {
        contractCodeEntered();
        return true;
    }
    if (enter && watched == m_newContract) {
        contractNumberEntered();
        return true;
    }
    if (enter && m_enter.contains(widget)) {
        // An amount the box refuses keeps the focus there, the box back to what it held.
        if (auto *amount = qobject_cast<ui::AmountEdit *>(widget); amount && !amount->checkAmount()) return true;
        const EnterAction action = m_enter.value(widget);
        if (action.before) action.before();
        if (!action.next.isEmpty()) {
            if (QWidget *next = m_fields.value(action.next)) next->setFocus();
        }
        if (action.after) action.after();
        return true;
    }
    if (enter && qobject_cast<QLineEdit *>(widget) && m_fields.values().contains(widget))
        return true; // fields without a place in the order keep the focus
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const bool up = key->key() == Qt::Key_Up;
        QString name = widget ? widget->objectName() : QString();
        const int title = int(QStringList{u"onvan_bedehi1"_s, u"onvan_bedehi2"_s, u"onvan_bedehi3"_s}.indexOf(name));
        if (title >= 0) {
            if (up)
                m_fields
                    .value(title == 0 ? u"seporde_movagat"_s : (title == 1 ? u"onvan_bedehi1"_s : u"onvan_bedehi2"_s))
                    ->setFocus();
            else if (title < 2)
                m_fields.value(title == 0 ? u"onvan_bedehi2"_s : u"onvan_bedehi3"_s)->setFocus();
            return true;
        }
        // The treasury-bond part of the insurance moves as the 5 % retention does.
        if (name == u"6beme_asnad"_s) name = u"5vaj_zaman"_s;
        const int at = int(m_deductionOrder.indexOf(name));
        if (at >= 0) {
            const int to = up ? at - 1 : at + 1;
            if (to >= 0 && to < m_deductionOrder.size()) m_fields.value(m_deductionOrder.at(to))->setFocus();
            runSequence(sequences::deductions());
            return true;
        }
    }
    return RecordForm::eventFilter(watched, event);
}

void ContractualCoverWindow::splitToBonds(const QString &cashColumn, const QString &bondColumn, bool insurance) {
    const qint64 cash = m_sheets->amount(cashColumn);
    const qint64 oldBond = m_sheets->amount(bondColumn);
    const std::optional<QString> typed = askAmount(insurance ? texts::kInsuranceBondCaption : texts::kBondCaption,
                                                   insurance ? texts::kInsuranceBondPrompt : texts::kBondPrompt);
    if (!typed) return;
    const TypedAmount bond = readTypedAmount(*typed);
    if (bond.isEmpty()) {
        ui::showWarning(this, texts::kNotAnAmount);
        return;
    }
    if (!bond.ok()) {
        ui::showWarning(this, texts::kBondRefused.arg(*typed, amountRefusalText(bond.refusal)));
        return;
    }
    // The typed part replaces the bond part; cash and bond together stay the retention, however often it is split.
    setColumn(bondColumn, *bond.value);
    setColumn(cashColumn, cash + oldBond - *bond.value);
    m_fields.value(bondColumn)->setFocus();
}

void ContractualCoverWindow::acceptSplit() {
    if (!post()) return;
    ui::showPleaseWait(context().registry, this);
    m_splitPanel->hide();
}

void ContractualCoverWindow::pickFundingSource() {
    if (!m_cover.pickSource || !m_sheets->isOpen()) return;
    const std::optional<SourceChoice> choice = m_cover.pickSource(this, u"TForm10.Button23"_s);
    if (!choice) return;
    setColumn(u"cod_tamin_atbar"_s, choice->code);
    lookUpSourceTitle();
}

void ContractualCoverWindow::pickSplitSource(const QString &column, const QString &mode) {
    if (!m_cover.pickSource || !m_sheets->isOpen()) return;
    if (const std::optional<SourceChoice> choice = m_cover.pickSource(this, mode)) setColumn(column, choice->title);
}

void ContractualCoverWindow::showDeductionsPanel() {
    if (!m_sheets->isOpen()) return;
    selectLines();
    const QString contract = columnText(u"garardad"_s);
    const QString code = columnText(u"k_g"_s);
    const int row = m_contracts->isOpen() ? m_contracts->find({{u"proje"_s, nonNull(columnText(u"proje"_s))},
                                                               {u"k_g"_s, nonNull(code)},
                                                               {u"garardad"_s, nonNull(contract)}})
                                          : -1;
    if (row >= 0) m_contracts->moveTo(row);
    // The contract's initial amount as its row holds it: 0 as 0, nothing for none.
    const QVariant initial = row >= 0 ? m_contracts->value(u"m_1peyman"_s) : QVariant();
    m_initialAmount->setText(initial.isNull() ? QString() : formatAmount(amountFromVariant(initial), u"#,##0"));
    m_deductionsPanel->show();
    // Laid out before the focus goes into it, so that the window's body scrolls the panel into view, not the place
    // it had while hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_fields.value(u"bime_shahrstan"_s)->setFocus();
    // On a sheet the user has already changed the figures join that change; on any other they wait for its next save.
    m_panelFigures.clear();
    runSequence(sequences::deductionsPanel(), m_sheets->isModified() ? nullptr : &m_panelFigures);
    // Every figure the panel fills in is grouped by thousands, as a typed one is, and 0 shows as the 0 it is.
    m_prepaymentShown->setText(formatAmount(panelAmount(u"pish_pardakht"_s), u"#,##0"));
    m_currentOnAccountShown->setText(formatAmount(panelAmount(u"alal_jary"_s), u"#,##0"));
    m_priorOnAccountShown->setText(formatAmount(panelAmount(u"alal_sanavati"_s), u"#,##0"));
    m_percentShown->clear();
}

qint64 ContractualCoverWindow::panelAmount(const QString &column) const {
    return m_panelFigures.contains(column) ? amountFromVariant(m_panelFigures.value(column)) : m_sheets->amount(column);
}

void ContractualCoverWindow::completeDate(const QString &column, const QString &nextColumn) {
    auto *edit = lineFor(column);
    const QString fiscalYear = m_cover.fiscalYear();
    const CompletedDate done = completeChequeDate(edit->text(), fiscalYear, toPersian(m_cover.clock->today()));
    if (done.tooLong)
        ui::showWarning(this, chequeDateTooLongMessage());
    else
        setColumn(column, done.text);
    if (QWidget *next = m_fields.value(nextColumn)) next->setFocus();
}

void ContractualCoverWindow::recolourFocus(QWidget *now) {
    for (QWidget *w : std::as_const(m_colourSet)) {
        const bool focused = w == now;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, focused ? kFocusBackground : QColor(Qt::white));
        const bool green = !focused && w->objectName() == u"seporde_movagat"_s;
        p.setColor(QPalette::Text, green ? kGreen : kMaroon);
        w->setPalette(p);
    }
}

// ---------------------------------------------------------------------------------------------------------------

void registerCoverWindows(ui::WindowRegistry &registry, const CoverContext &context) {
    registry.registerWindow(kContractualCoverWindow, [context](ui::WindowRegistry &) -> QWidget * {
        return new ContractualCoverWindow(context);
    });
    // The cover window prints through a print window of its own, which hands over its sheet; this one, opened by
    // name, prints a stored cover by its remittance.
    registry.registerWindow(ui::WindowId::ContractualCoverPrint, [context](ui::WindowRegistry &) -> QWidget * {
        return new ContractualCoverPrintWindow([context] { return context.perYear(); },
                                               [context] { return context.contracts(); });
    });
    registerDeductionLetters(registry, context);
    registerContractPaymentStatement(registry, context);
    registerCoverSearches(registry, context);
    registerSheetCoverPrints(registry, [context] { return context.perYear(); });
    registerTrustCoverWindow(registry, context);
    registerTemporaryCoverWindow(registry, context);
    registerClearanceWindow(registry, context);
}

} // namespace vartash::covers
