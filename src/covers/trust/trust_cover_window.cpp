#include "covers/trust/trust_cover_window.h"

#include "common/amount.h"
#include "common/typed_date.h"
#include "db/column_contents.h"
#include "covers/contractual/cheque_date.h"
#include "covers/cover_lookups.h"
#include "covers/cover_searches.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "covers/sheet/sheet_cover_print_window.h"
#include "covers/sheet/sheet_credit_status.h"
#include "covers/trust/trust_cover_texts.h"
#include "db/condition.h"
#include "ui/amount_edit.h"
#include "ui/confirmation_prompt.h"
#include "ui/date_edit.h"
#include "ui/kit_texts.h"
#include "ui/message_box.h"
#include "ui/pick_list_dialog.h"
#include "ui/code_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

TrustCoverWindow::TrustCoverWindow(CoverContext context, QWidget *parent)
    : SheetCoverWindow(std::move(context),
                       {u"rokesh_amani"_s,
                        kTrustCoverWindow,
                        trust_texts::kCaption,
                        trust_texts::kPrintTitle,
                        kTrustCoverPrintWindow,
                        kTrustSearch,
                        u"trust"_s,
                        {u"atbar"_s, u"takhsis"_s, u"daryafti"_s, u"pardakhti"_s, u"pardakhti_asnad"_s, u"mande"_s},
                        {trust_texts::kCreditColumn, trust_texts::kAllocationColumn, trust_texts::kReceivedColumn,
                         trust_texts::kPaidColumn, trust_texts::kPaidByDocumentsColumn, trust_texts::kRemainderColumn},
                        linekeys::project},
                       parent) {
    QVBoxLayout *outer = this->outer();

    auto *header = new QGridLayout;
    header->addWidget(new QLabel(trust_texts::kPlanLabel, this), 0, 0);
    header->addWidget(edit(u"tarh"_s, false), 0, 1);
    header->addWidget(edit(u"onvan_tarh"_s, false), 0, 2, 1, 3);
    header->addWidget(new QLabel(trust_texts::kProjectLabel, this), 1, 0);
    header->addWidget(edit(u"proje"_s, false, u"DBEdit42"_s), 1, 1);
    header->addWidget(edit(u"onvan_proje"_s, false, u"DBEdit43"_s), 1, 2, 1, 2);
    auto *f1 = new QPushButton(u"F1"_s, this);
    f1->setObjectName(u"projectPickButton"_s);
    f1->setAutoDefault(false);
    header->addWidget(f1, 1, 4);
    header->addWidget(new QLabel(trust_texts::kRemittanceLabel, this), 2, 0);
    header->addWidget(edit(u"havala"_s, false), 2, 1);
    header->addWidget(new QLabel(trust_texts::kDateLabel, this), 2, 2);
    header->addWidget(dateBox(), 2, 3);
    // The three boxes of a new cover, laid over the bound ones.
    m_entryProject = entryBox(u"Edit15"_s, u"proje"_s);
    m_entryRemittance = entryBox(u"Edit16"_s, u"havala"_s);
    ui::readCodeDigits(m_entryRemittance);
    m_entryDate = entryBox(u"Edit17"_s, u"t_havala"_s);
    header->addWidget(m_entryProject, 1, 1);
    header->addWidget(m_entryRemittance, 2, 1);
    header->addWidget(m_entryDate, 2, 3);
    header->addWidget(m_count, 3, 0, 1, 2);
    outer->addLayout(header);

    auto *amounts = new QGridLayout;
    amounts->addWidget(new QLabel(trust_texts::kDescriptionHeading, this), 0, 0, 1, 2);
    amounts->addWidget(new QLabel(trust_texts::kDeductionsHeading, this), 0, 2, 1, 2);
    const auto pair = [&](int row, int col, const QString &label, QWidget *w) {
        amounts->addWidget(new QLabel(label, this), row, col);
        amounts->addWidget(w, row, col + 1);
    };
    pair(1, 0, trust_texts::kPaidRemittanceLabel, edit(u"mablagh_havala_pardakhti"_s, true));
    pair(2, 0, trust_texts::kPaymentDescriptionLabel, edit(u"sharh_pardakht"_s, false));
    pair(3, 0, trust_texts::kPaymentChapterLabel, edit(u"fasl_pardakhti"_s, false));
    pair(1, 2, trust_texts::kGuaranteeDeductionLabel, edit(u"10_kosor_vajhe_zaman"_s, true));
    pair(2, 2, trust_texts::kInsuranceLabel, edit(u"bime"_s, true));
    pair(3, 2, trust_texts::kTaxLabel, edit(u"maliat"_s, true));
    pair(4, 2, trust_texts::kDebtLabel, edit(u"bedehi"_s, true));
    amounts->addWidget(edit(u"onvan_bedehi"_s, false), 4, 0, 1, 2);
    // The boxes of the totals, bound to the figures the row stores, so that they show what the row holds (0 as 0);
    // never typed.
    pair(5, 2, trust_texts::kDeductionsTotalLabel, edit(u"jam_kosorat"_s, true));
    pair(5, 0, trust_texts::kTotalLabel, edit(u"jam"_s, true));
    pair(6, 0, trust_texts::kNetLabel, edit(u"mablagh_ghabel_pardakht"_s, true));
    for (const QString &column : {u"jam_kosorat"_s, u"jam"_s, u"mablagh_ghabel_pardakht"_s})
        setFieldEditable(fieldFor(column), false);
    outer->addLayout(amounts);
    // The totals follow the amounts as they are typed and are worked out again from the stored amounts whenever the
    // cover is written.
    for (const RowFormula &formula : trustCoverFormulas()) addRowTotal({formula});

    // The deductions panel with the stored status block.
    auto *accounts = new QComboBox(this);
    accounts->setEditable(true);
    accounts->setObjectName(u"hesab_bime_shahrstan"_s);
    accounts->addItems(m_cover.settingList ? m_cover.settingList(settingkeys::insuranceAccounts) : QStringList());
    bindField(accounts, u"hesab_bime_shahrstan"_s);
    auto *branches = new QComboBox(this);
    branches->setEditable(true);
    branches->setMaxVisibleItems(20);
    branches->setObjectName(u"shobe"_s);
    branches->addItems(m_cover.settingList ? m_cover.settingList(settingkeys::branches) : QStringList());
    bindField(branches, u"shobe"_s);
    outer->addWidget(buildDeductionsPanel(accounts, branches));
    buildCommandBar();

    connect(f1, &QPushButton::clicked, this, [this] {
        if (m_cover.registry) ui::askPickList(*m_cover.registry, {.mode = u"TForm13.Button6"_s});
    });

    // The new cover's entry boxes: project, remittance number, remittance date, then the lookup.
    connect(m_entryProject, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryProject->text().isEmpty()) m_entryRemittance->setFocus();
    });
    connect(m_entryRemittance, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryProject->text().isEmpty() && !m_entryRemittance->text().isEmpty()) m_entryDate->setFocus();
    });
    connect(m_entryDate, &QLineEdit::returnPressed, this, [this] {
        if (!m_entryProject->text().isEmpty() && !m_entryRemittance->text().isEmpty() && !m_entryDate->text().isEmpty())
            lookUpOrAppend();
    });
    // Enter leads through the cover in the office's order; the debt amount, the last, only totals.
    QList<QWidget *> chain;
    for (const QString &column :
         {u"proje"_s, u"havala"_s, u"t_havala"_s, u"mablagh_havala_pardakhti"_s, u"fasl_pardakhti"_s,
          u"sharh_pardakht"_s, u"10_kosor_vajhe_zaman"_s, u"bime"_s, u"maliat"_s, u"onvan_bedehi"_s, u"bedehi"_s})
        chain << fieldFor(column);
    setEnterChain(chain, false);
    // Enter in a cheque date completes it as on the contractual cover, then leads on: the insurance cheque's date
    // to the tax cheque's number, the tax cheque's date to the county insurance account.
    for (const auto &[column, next] :
         {std::pair{u"t_chek_bime"_s, u"chek_maliat"_s}, std::pair{u"t_chek_maliat"_s, u"hesab_bime_shahrstan"_s}}) {
        auto *box = qobject_cast<QLineEdit *>(fieldFor(column));
        connect(box, &QLineEdit::returnPressed, this, [this, box, next] {
            const CompletedDate done =
                completeChequeDate(box->text(), m_cover.fiscalYear(), toPersian(m_cover.clock->today()));
            if (done.tooLong)
                ui::showWarning(this, chequeDateTooLongMessage());
            else if (done.text != box->text())
                box->setText(done.text);
            if (QWidget *following = fieldFor(next)) following->setFocus();
        });
    }
    // The commands other windows run by name.
    setNamedCommand(u"Button8"_s, [this] {
        lookUpOrAppend();
        return true;
    });
    setNamedCommand(u"Button7"_s, [this] {
        followRowTotals();
        return true;
    });
    showEntryBoxes(false);
}

// The remittance date is read by the date rule and stored as "yy/mm/dd"; a refusal names the box.
QLineEdit *TrustCoverWindow::dateBox() {
    auto *box = new ui::PersianDateEdit(this);
    box->setObjectName(u"t_havala"_s);
    box->setFieldTitle(ui::fieldTitleFromLabel(trust_texts::kDateLabel));
    bindField(box, u"t_havala"_s);
    return box;
}

void TrustCoverWindow::startNewCover() {
    // The rights test on `insert` has run.
    editCommand();
    // A started cover that never got its project is used again rather than stored empty.
    if (m_covers->state() != db::RecordCursor::State::Insert) m_covers->append();
    setMode(Mode::Edit);
    showEntryBoxes(true);
    m_entryProject->setFocus();
}

bool TrustCoverWindow::lookUpOrAppend() {
    if (m_covers->state() != db::RecordCursor::State::Browse) m_covers->cancel();
    // A project is read as codes are stored: Latin digits, without blanks around or invisible marks.
    m_entryProject->setText(db::codeAsStored(m_entryProject->text()));
    // The date is read by the date rule: a cover is found by the date's stored form first, then (a cover kept in an
    // older shape) by the text as typed; a text in Persian digits that is no date finds nothing and is refused.
    const TypedDate typed = readTypedDate(m_entryDate->text());
    const auto refuseDate = [this, &typed] {
        ui::showWarning(this, ui::texts::kAmountRefusedInField.arg(ui::fieldTitleFromLabel(trust_texts::kDateLabel),
                                                                   m_entryDate->text().trimmed(),
                                                                   typed.check.message.trimmed()));
        m_entryDate->setFocus();
        return false;
    };
    const QStringList dates = dateLookupTexts(m_entryDate->text());
    if (dates.isEmpty()) return refuseDate();
    for (const QString &date : dates) {
        if (m_covers->locate({{u"proje"_s, m_entryProject->text()},
                              {u"havala"_s, m_entryRemittance->text()},
                              {u"t_havala"_s, date}})) {
            showEntryBoxes(false);
            fieldFor(u"havala"_s)->setFocus();
            return true;
        }
    }
    // A new cover stores the date in its stored form; a text that is no date starts none.
    if (!typed.ok() && !m_entryDate->text().trimmed().isEmpty()) return refuseDate();
    m_entryDate->setText(typed.stored);
    m_covers->append();
    setMode(Mode::Edit);
    return lookUpProject();
}

bool TrustCoverWindow::lookUpProject() {
    QString error;
    const std::optional<QVariantMap> row = firstCreditRow(m_cover.perYear(), m_entryProject->text(), &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showWarning(this, trust_texts::kUnknownProject);
        m_entryProject->clear();
        m_entryProject->setFocus();
        return false;
    }
    // `manb` keeps the project number as typed in the entry box.
    m_covers->setValue(u"manb"_s, m_entryProject->text());
    m_covers->setValue(u"havala"_s, m_entryRemittance->text());
    m_covers->setValue(u"t_havala"_s, m_entryDate->text());
    m_covers->setValue(u"onvan_proje"_s, row->value(u"onvan_proje"_s));
    m_covers->setValue(u"tarh"_s, row->value(u"barname"_s));
    m_covers->setValue(u"onvan_tarh"_s, row->value(u"onvan_barname"_s));
    m_covers->setValue(u"proje"_s, row->value(u"proje"_s));
    showEntryBoxes(false);
    fieldFor(u"mablagh_havala_pardakhti"_s)->setFocus();
    return true;
}

bool TrustCoverWindow::projectNumberEntered() {
    QString error;
    const auto *box = qobject_cast<QLineEdit *>(fieldFor(u"proje"_s));
    const std::optional<QVariantMap> row = firstCreditRow(m_cover.perYear(), box->text(), &error);
    if (!row) {
        ui::showWarning(this, error);
        return false;
    }
    if (row->isEmpty()) {
        ui::showWarning(this, trust_texts::kProjectWithoutContract);
        return false;
    }
    if (m_covers->state() == db::RecordCursor::State::Browse) m_covers->edit();
    m_covers->setValue(u"proje"_s, row->value(u"proje"_s));
    m_covers->setValue(u"onvan_proje"_s, row->value(u"onvan_proje"_s));
    m_covers->setValue(u"tarh"_s, row->value(u"barname"_s));
    m_covers->setValue(u"onvan_tarh"_s, row->value(u"onvan_barname"_s));
    fieldFor(u"havala"_s)->setFocus();
    return true;
}

bool TrustCoverWindow::eventFilter(QObject *watched, QEvent *event) {
    if (isEnterKey(event) && watched == fieldFor(u"proje"_s) && mode() == Mode::Edit) {
        projectNumberEntered();
        return true;
    }
    return SheetCoverWindow::eventFilter(watched, event);
}

bool TrustCoverWindow::fillFromExpenseLine(const QVariantMap &line) {
    if (m_covers->state() != db::RecordCursor::State::Browse) m_covers->cancel();
    showEntryBoxes(false);
    const QString project = line.value(linekeys::project).toString();
    if (m_covers->locate(u"proje"_s, project)) return false;
    // The new-cover step with its rights test; nothing is written for a user without the right to.
    if (!rightsAllow(ui::RightsRequest{ui::Right::Insert})) return false;
    editCommand();
    m_entryProject->setText(project);
    m_entryRemittance->setText(line.value(linekeys::remittance).toString());
    m_entryDate->setText(line.value(linekeys::remittanceDate).toString());
    if (!lookUpOrAppend()) {
        // A project without a credit row leaves no empty cover behind.
        m_covers->cancel();
        showEntryBoxes(false);
        return false;
    }
    m_covers->setValue(u"havala"_s, line.value(linekeys::remittance));
    m_covers->setValue(u"t_havala"_s, line.value(linekeys::remittanceDate));
    m_covers->setValue(u"mablagh_havala_pardakhti"_s, amountFromVariant(line.value(linekeys::amount)));
    m_covers->setValue(u"sharh_pardakht"_s, line.value(linekeys::description));
    m_covers->setValue(u"fasl_pardakhti"_s, line.value(linekeys::chapter));
    return save();
}

bool TrustCoverWindow::validate() {
    if (m_covers->text(u"proje"_s).isEmpty()) {
        ui::showWarning(this, trust_texts::kIncomplete);
        return false;
    }
    return remittanceDateGiven();
}

void TrustCoverWindow::beforePost() {
    // The hidden credit figures are those of the project's first credit row by `ID`.
    QString error;
    const std::optional<QVariantMap> row = firstCreditRow(m_cover.perYear(), m_covers->text(u"proje"_s), &error);
    if (!row) return;
    m_covers->setValue(u"atbar"_s, row->value(u"jam_atabr"_s));
    m_covers->setValue(u"takhsis"_s, row->value(u"jam_tajhsis"_s));
    m_covers->setValue(u"daryafti"_s, row->value(u"jam_daryafti"_s));
}

SheetCreditStatusResult TrustCoverWindow::computeStatus() const {
    return SheetCreditStatusRun::trust(m_cover.perYear(), m_covers->text(u"proje"_s), m_covers->text(u"tarh"_s));
}

QList<QPair<QString, QVariant>> TrustCoverWindow::statusColumns(const SheetCreditStatus &status) const {
    return status.trustColumns();
}

void TrustCoverWindow::showDeductionsPanel() {
    m_deductions->show();
    save();
    loadStatusBlock();
    revealDeductionsPanel(fieldFor(u"chek_bime"_s));
}

QVariantMap TrustCoverWindow::letterValues() const {
    return lettersFor(u"trust"_s, 7, m_covers->text(u"hesab_bime_shahrstan"_s));
}

void TrustCoverWindow::openContracts() {
    const QString project = m_covers->text(u"proje"_s);
    if (!project.isEmpty()) SheetCoverWindow::openContracts({{u"proje"_s, project}});
}

void registerTrustCoverWindow(ui::WindowRegistry &registry, const CoverContext &context) {
    registry.registerWindow(kTrustCoverWindow,
                            [context](ui::WindowRegistry &) -> QWidget * { return new TrustCoverWindow(context); });
}

} // namespace vartash::covers

#include "moc_trust_cover_window.cpp"
