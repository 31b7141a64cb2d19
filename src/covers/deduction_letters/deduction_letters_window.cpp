/*
 * Lets the user pick a kind of cover and one letter of it, then sends that letter to the preview.
 * Choices pass through chooseKind() and chooseRow(), which grey out whatever does not apply;
 * runPrint() turns them into a LetterRequest and printLetter() prepares and shows it. Trust
 * transfer and tax letters take a detour through TrustLetterDialog, whose accept callback
 * completes the request saved in m_dialogRequest. An opener supplies the cover ids and box texts
 * through applyOpenOptions(). The request carries an id and no box texts, so the letter prints
 * what is stored.
 */
#include "covers/deduction_letters/deduction_letters_window.h"

#include "covers/deduction_letters/deduction_letters_texts.h"
#include "ui/message_box.h"
#include "ui/scroll_body.h"
#include "ui/window_catalogue.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

// Grey marks what cannot be used now, and the light colour marks the two boxes of the chosen row.
const QColor kGrey(0xd4, 0xd0, 0xc8);
const QColor kLight(0xff, 0xff, 0xe1);

// The strings become object names, and the two box names are also the keys under which an opener
// supplies texts, so renaming one here breaks that match.
struct RowShape {
    const char *choice, *first, *second;
    LetterKind letter;
};

// The position in this list is the row index used by chooseRow() and runPrint(). Only contractual
// covers have a deposit row.
QList<RowShape> rowsOf(CoverKind kind) {
    switch (kind) {
    case CoverKind::Trust:
        return {{"RadioButton9", "Edit7", "Edit8", LetterKind::Insurance},
                {"RadioButton8", "Edit9", "Edit10", LetterKind::Transfer},
                {"RadioButton7", "Edit11", "Edit12", LetterKind::Tax}};
    case CoverKind::Temporary:
        return {{"RadioButton12", "Edit13", "Edit14", LetterKind::Insurance},
                {"RadioButton11", "Edit15", "Edit16", LetterKind::Transfer},
                {"RadioButton10", "Edit17", "Edit18", LetterKind::Tax}};
    default:
        return {{"RadioButton4", "Edit1", "Edit2", LetterKind::Insurance},
                {"RadioButton5", "Edit3", "Edit4", LetterKind::Transfer},
                {"RadioButton6", "Edit5", "Edit6", LetterKind::Tax},
                {"RadioButton13", "Edit19", "Edit20", LetterKind::Deposit}};
    }
}

// Base colours the inside of text boxes and Button the face of buttons, so setting both lets one
// helper serve either widget.
void paint(QWidget *w, const QColor &base) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Button, base);
    w->setPalette(p);
}

// Text that is not recognised falls back to the contractual kind.
CoverKind kindFromText(const QString &text) {
    if (text == u"trust"_s) return CoverKind::Trust;
    if (text == u"temporary"_s) return CoverKind::Temporary;
    return CoverKind::Contractual;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// The trust letters' dialog

TrustLetterDialog::TrustLetterDialog(QWidget *parent) : CommandWindow(ui::WindowId::TrustLetters, parent) {
    auto *outer = new QVBoxLayout(this);
    // Builds one page of labelled boxes and appends them to the given list in label order. Names
    // run on from firstName, so the first page holds Edit1 to Edit6 and the second Edit7 to Edit9.
    // Later code finds the boxes by their position in the list.
    const auto page = [this, outer](const QStringList &labels, int firstName, QList<QLineEdit *> &edits) {
        auto *w = new QWidget(this);
        auto *grid = new QGridLayout(w);
        for (int i = 0; i < labels.size(); ++i) {
            auto *edit = new QLineEdit(w);
            edit->setObjectName(u"Edit%1"_s.arg(firstName + i));
            grid->addWidget(new QLabel(labels[i], w), i, 0);
            grid->addWidget(edit, i, 1);
            edits << edit;
        }
        outer->addWidget(w);
        return w;
    };
    const QString contract = deduction_texts::kContractNumberLabel, date = deduction_texts::kContractDateLabel,
                  title = deduction_texts::kProjectTitleLabel;
    m_firstPage = page({deduction_texts::kCountyLabel, contract, date, deduction_texts::kCompanyLabel,
                        deduction_texts::kContractorLabel, title},
                       1, m_first);
    m_secondPage = page({contract, date, title}, 7, m_second);
    auto *accept = new QPushButton(deduction_texts::kAccept, this);
    accept->setObjectName(u"acceptButton"_s);
    // A dialog presses an auto-default button when Enter is hit in a text box. Turning this off on
    // both buttons leaves Enter to the handlers below, which move from box to box.
    accept->setAutoDefault(false);
    auto *cancel = new QPushButton(deduction_texts::kCancel, this);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    for (QList<QLineEdit *> *edits : {&m_first, &m_second})
        for (int i = 0; i < edits->size(); ++i) {
            QLineEdit *edit = edits->at(i);
            // The chain ends within its own page: Enter in the last box of either page presses
            // accept and does not run into the hidden page.
            QLineEdit *next = i + 1 < edits->size() ? edits->at(i + 1) : nullptr;
            connect(edit, &QLineEdit::returnPressed, this, [next, accept] {
                if (next)
                    next->setFocus();
                else
                    accept->click();
            });
        }
    // Accepting passes the values on without closing the dialog here, so the preview can open
    // above it and the particulars remain for another try.
    connect(accept, &QPushButton::clicked, this, [this] {
        if (onAccept) onAccept(particulars());
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        clearAll();
        reject();
    });
    // Needs both pages and their boxes, so it comes after they are built.
    setMode(1, {});
}

// Any mode but 2 is taken as 1. Page 1 has all six particulars for the transfer letter, page 2 the
// three of the tax letter. Only the boxes of the page being shown are filled; the other page keeps
// its earlier texts, which particulars() does not read in this mode.
void TrustLetterDialog::setMode(int mode, const TrustLetterParticulars &start) {
    m_mode = mode == 2 ? 2 : 1;
    m_firstPage->setVisible(m_mode == 1);
    m_secondPage->setVisible(m_mode == 2);
    if (m_mode == 1) {
        // The order must match the labels given to the first page in the constructor, because
        // texts and boxes are paired by index.
        const QStringList values = {start.county,  start.contract,   start.contractDate,
                                    start.company, start.contractor, start.projectTitle};
        for (int i = 0; i < m_first.size(); ++i) m_first[i]->setText(values[i]);
    } else {
        const QStringList values = {start.contract, start.contractDate, start.projectTitle};
        for (int i = 0; i < m_second.size(); ++i) m_second[i]->setText(values[i]);
    }
}

TrustLetterParticulars TrustLetterDialog::particulars() const {
    if (m_mode == 1)
        return {m_first[0]->text(), m_first[1]->text(), m_first[2]->text(),
                m_first[3]->text(), m_first[4]->text(), m_first[5]->text()};
    // County, company and contractor stay empty in this mode. prepare() takes those three from the
    // dialog for the transfer letter only, so the tax letter keeps the contract's values.
    TrustLetterParticulars p;
    p.contract = m_second[0]->text();
    p.contractDate = m_second[1]->text();
    p.projectTitle = m_second[2]->text();
    return p;
}

// The first box depends on the mode, so setMode() has to be called before the dialog is shown.
void TrustLetterDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    (m_mode == 1 ? m_first : m_second).first()->setFocus();
}

void TrustLetterDialog::clearAll() {
    for (QLineEdit *e : m_first + m_second) e->clear();
}

// ---------------------------------------------------------------------------------------------------------------
// The letters window

DeductionLettersWindow::DeductionLettersWindow(CoverContext context, QWidget *parent)
    : PrintWindow(ui::WindowId::DeductionLetters, parent), m_cover(std::move(context)) {
    // Unlike the other print windows it keeps its close box, and stays above the cover window that opened it.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    resize(312, 719);
    // Six kinds of letters are taller than a small screen: they scroll, the buttons stay in view.
    auto *outer = new QVBoxLayout(ui::scrollBody(this, addPanel()));
    // Read once for the row titles, so a capital name changed later does not alter titles already
    // built.
    const QString capital = settings().capitalName;

    const QList<QPair<CoverKind, QString>> kinds = {{CoverKind::Contractual, deduction_texts::kContractualKind},
                                                    {CoverKind::Trust, deduction_texts::kTrustKind},
                                                    {CoverKind::Temporary, deduction_texts::kTemporaryKind}};
    // Qt makes radio buttons under one parent exclusive by default. Separate groups keep the kind,
    // the bank and the letter rows independent, so choosing a bank does not undo the chosen kind.
    auto *kindGroup = new QButtonGroup(this);
    const QStringList kindNames = {u"RadioButton1"_s, u"RadioButton2"_s, u"RadioButton3"_s};
    for (int k = 0; k < kinds.size(); ++k) {
        const CoverKind kind = kinds[k].first;
        auto *title = new QHBoxLayout;
        auto *kindChoice = new QRadioButton(kinds[k].second, this);
        kindChoice->setObjectName(kindNames[k]);
        kindGroup->addButton(kindChoice);
        m_kindChoices.insert(int(kind), kindChoice);
        title->addWidget(kindChoice);
        if (kind == CoverKind::Contractual) {
            // The bank of the letters, kept as the user left it between showings.
            m_melli = new QRadioButton(deduction_texts::kMelliBank, this);
            m_melli->setObjectName(u"melliBank"_s);
            m_mellat = new QRadioButton(deduction_texts::kMellatBank, this);
            m_mellat->setObjectName(u"mellatBank"_s);
            auto *banks = new QButtonGroup(this);
            banks->addButton(m_melli);
            banks->addButton(m_mellat);
            // Mellat is the starting choice, matching the default bank of LetterRequest.
            m_mellat->setChecked(true);
            title->addStretch();
            title->addWidget(m_melli);
            title->addWidget(m_mellat);
        }
        outer->addLayout(title);
        connect(kindChoice, &QRadioButton::toggled, this, [this, kind](bool on) {
            // The signal also fires for the button being switched off, and acting on that would
            // bring back the kind just left.
            if (on) chooseKind(kind);
        });

        auto *rowGroup = new QButtonGroup(this);
        const QList<RowShape> shapes = rowsOf(kind);
        for (int r = 0; r < shapes.size(); ++r) {
            const RowShape &shape = shapes[r];
            auto *frame = new QGroupBox(this);
            auto *grid = new QGridLayout(frame);
            QString rowTitle = shape.letter == LetterKind::Insurance
                                   ? deduction_texts::kInsurancePrefix + u" "_s + capital
                               : shape.letter == LetterKind::Transfer ? deduction_texts::kCountyInsurance
                               : shape.letter == LetterKind::Tax      ? deduction_texts::kTax
                                                                      : deduction_texts::kDeposits;
            grid->addWidget(new QLabel(rowTitle, frame), 0, 0);
            // The salary box sits in the contractual insurance row, but it also switches the
            // payment identifier letter, as printPaymentId() reads it too.
            if (kind == CoverKind::Contractual && r == 0) {
                m_salary = new QCheckBox(deduction_texts::kSalaryLetter, frame);
                m_salary->setObjectName(u"salaryLetter"_s);
                grid->addWidget(m_salary, 0, 1);
            }
            Row row;
            row.letter = shape.letter;
            row.choice = new QRadioButton(deduction_texts::kChequeLabel, frame);
            row.choice->setObjectName(QString::fromLatin1(shape.choice));
            row.first = new QLineEdit(frame);
            row.first->setObjectName(QString::fromLatin1(shape.first));
            row.second = new QLineEdit(frame);
            row.second->setObjectName(QString::fromLatin1(shape.second));
            // Registered by name so that applyOpenOptions() can fill a box from a name and a text.
            m_fields.insert(row.first->objectName(), row.first);
            m_fields.insert(row.second->objectName(), row.second);
            grid->addWidget(row.choice, 1, 0);
            grid->addWidget(row.first, 1, 1);
            grid->addWidget(new QLabel(deduction_texts::kRemittanceLabel, frame), 2, 0);
            grid->addWidget(row.second, 2, 1);
            rowGroup->addButton(row.choice);
            QLineEdit *second = row.second;
            connect(row.first, &QLineEdit::returnPressed, second, [second] { second->setFocus(); });
            connect(row.choice, &QRadioButton::toggled, this, [this, kind, r](bool on) {
                if (on) chooseRow(kind, r);
            });
            // Rows are appended in the order of rowsOf(), which keeps the captured index r valid
            // as a position in this list.
            m_rows[int(kind)] << row;
            outer->addWidget(frame);
        }
    }

    QPushButton *paymentId = addSecondRun({deduction_texts::kInsurancePaymentId, u"paymentIdButton"_s});
    connect(paymentId, &QPushButton::clicked, this, &DeductionLettersWindow::printPaymentId);
    addButtons({deduction_texts::kPrint, u"printButton"_s}, {deduction_texts::kExit, u"exitButton"_s});
    // The letters go straight to the preview: there is no long run for a gauge to follow.
    progress()->hide();

    m_dialog = new TrustLetterDialog(this);
    m_dialog->onAccept = [this](const TrustLetterParticulars &p) {
        // Working on a copy leaves m_dialogRequest without particulars, so accepting again after a
        // correction starts from the same saved request.
        LetterRequest request = m_dialogRequest;
        request.particulars = p;
        printLetter(request);
    };
    chooseKind(CoverKind::Contractual);
    m_kindChoices.value(int(CoverKind::Contractual))->setChecked(true);
}

LetterSettings DeductionLettersWindow::settings() const {
    // Built anew on each call, so every print asks the lookup again. No base directory is passed,
    // so relative letterhead paths start from the working directory.
    return LetterSettings::fromLookup(m_cover.settingList);
}

void DeductionLettersWindow::applyOpenOptions(const ui::OpenOptions &options) {
    const QVariantMap &v = options.values;
    // The boxes show what this opener hands over only: figures an earlier opener gave are let go.
    for (QLineEdit *edit : std::as_const(m_fields)) edit->clear();
    if (v.contains(letterkeys::kind)) {
        const CoverKind kind = kindFromText(v.value(letterkeys::kind).toString());
        // A missing id becomes 0, which prepare() answers with "not found".
        m_ids[int(kind)] = v.value(letterkeys::id).toLongLong();
        m_kindChoices.value(int(kind))->setChecked(true);
        // Called directly as well, because setChecked() emits nothing when that kind is already
        // selected and the boxes would keep their earlier state.
        chooseKind(kind);
    }
    // Handled after the kind, so this id wins if both name a contractual cover. It lets an opener
    // for another kind supply the cover that the payment identifier button prints.
    if (v.contains(letterkeys::contractualId))
        m_ids[int(CoverKind::Contractual)] = v.value(letterkeys::contractualId).toLongLong();
    const QVariantMap fields = v.value(letterkeys::fields).toMap();
    // Names without a matching box are skipped, so an opener may hand over more fields than the
    // window shows.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (QLineEdit *edit = m_fields.value(it.key())) edit->setText(it.value().toString());
}

// Enables the letter choices of this kind only and locks every text box, including those of the
// new kind, until chooseRow() opens a pair.
void DeductionLettersWindow::chooseKind(CoverKind kind) {
    m_kind = kind;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        for (Row &row : it.value()) {
            const bool mine = it.key() == int(kind);
            row.choice->setEnabled(mine);
            paint(row.choice, mine ? QColor(Qt::white) : kGrey);
            for (QLineEdit *e : {row.first, row.second}) {
                e->setEnabled(false);
                paint(e, kGrey);
            }
        }
    // Bold type marks the active kind, and setting it on each button also clears it from the
    // previous one.
    for (auto it = m_kindChoices.cbegin(); it != m_kindChoices.cend(); ++it) {
        QFont f = it.value()->font();
        f.setBold(it.key() == int(kind));
        it.value()->setFont(f);
    }
}

void DeductionLettersWindow::chooseRow(CoverKind kind, int chosen) {
    // This is a copy of the list, but its entries point to the real widgets, so the changes below
    // reach the window.
    const QList<Row> &rows = m_rows.value(int(kind));
    for (int r = 0; r < rows.size(); ++r)
        for (QLineEdit *e : {rows[r].first, rows[r].second}) {
            e->setEnabled(r == chosen);
            paint(e, r == chosen ? kLight : kGrey);
        }
    // Focus is set after the loop because a disabled box cannot take it.
    rows[chosen].first->setFocus();
}

qint64 DeductionLettersWindow::coverId(CoverKind kind) const {
    // A kind no opener has given an id for yields 0, which prints as "not found" and does not
    // touch the database.
    return m_ids.value(int(kind), 0);
}

void DeductionLettersWindow::runPrint() {
    int chosen = -1;
    // Each kind has its own button group, so several kinds can have a row checked at once. Looking
    // only at the rows of m_kind keeps a leftover choice of another kind out of the print.
    const QList<Row> &rows = m_rows.value(int(m_kind));
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].choice->isChecked()) chosen = r;
    if (chosen < 0) return; // no row of the chosen kind: nothing to print
    LetterRequest request;
    request.cover = m_kind;
    request.letter = rows[chosen].letter;
    request.coverId = coverId(m_kind);
    request.bank = m_melli->isChecked() ? LetterBank::Melli : LetterBank::Mellat;
    // The salary box counts only for this combination. If it is ticked while the contractual tax
    // row is chosen, the ordinary tax letter prints.
    if (m_kind == CoverKind::Contractual && request.letter == LetterKind::Insurance && m_salary->isChecked())
        request.letter = LetterKind::SalaryInsurance;
    if (m_kind == CoverKind::Trust && (request.letter == LetterKind::Transfer || request.letter == LetterKind::Tax)) {
        // The trust cover names no contract of its own: its particulars are confirmed in the dialog first.
        QString error;
        // The cover is looked up before the dialog opens, so the user does not type particulars
        // for a record that is missing or cannot be read.
        const std::optional<TrustLetterParticulars> start =
            DeductionLetterPrint::trustParticulars(m_cover.perYear(), m_cover.contracts(), request.coverId, &error);
        if (!start) {
            ui::showWarning(this, error.isEmpty() ? DeductionLetterPrint::notFoundMessage() : error);
            return;
        }
        // Must be saved before exec(), because the accept callback reads it while exec() is still
        // running.
        m_dialogRequest = request;
        m_dialog->setMode(request.letter == LetterKind::Transfer ? 1 : 2, *start);
        m_dialog->exec();
        // Printing has already happened inside exec() if the user accepted, so going on to
        // printLetter() would show the letter again without the typed particulars.
        return;
    }
    printLetter(request);
}

// Does not depend on the selected kind: with trust covers on screen it still uses the contractual
// id and the bank chosen in the contractual heading.
void DeductionLettersWindow::printPaymentId() {
    LetterRequest request;
    request.cover = CoverKind::Contractual;
    request.letter = m_salary->isChecked() ? LetterKind::SalaryPaymentId : LetterKind::PaymentId;
    request.coverId = coverId(CoverKind::Contractual);
    request.bank = m_melli->isChecked() ? LetterBank::Melli : LetterBank::Mellat;
    printLetter(request);
}

void DeductionLettersWindow::printLetter(const LetterRequest &request) {
    const QSqlDatabase perYear = m_cover.perYear();
    const LetterPrint letter = DeductionLetterPrint::prepare(perYear, m_cover.contracts(), request, settings());
    // Covers both a failed query, shown with its own error text, and a missing record, which has
    // one fixed message.
    if (letter.outcome != LetterPrint::Outcome::Ready) {
        ui::showWarning(this, letter.outcome == LetterPrint::Outcome::Failed ? letter.error
                                                                             : DeductionLetterPrint::notFoundMessage());
        return;
    }
    // While the trust dialog is open it is the modal window on top, so the preview is opened as
    // its child and not behind it.
    QWidget *parent = m_dialog->isVisible() ? static_cast<QWidget *>(m_dialog) : this;
    ui::previewWithOrganisation(perYear, letter.organisation, letter.data, letter.templatePath, previewReport, parent);
}

void registerDeductionLetters(ui::WindowRegistry &registry, const CoverContext &context) {
    // The context is captured by value, so the factory can run long after the caller's own object
    // is gone.
    registry.registerWindow(kDeductionLettersWindow, [context](ui::WindowRegistry &) -> QWidget * {
        return new DeductionLettersWindow(context);
    });
    // The dialog belongs to the letters window, so this hands out that existing one and creates
    // none. Without a letters window the result is null.
    registry.registerWindow(ui::WindowId::TrustLetters, [](ui::WindowRegistry &registry) -> QWidget * {
        auto *letters = registry.windowAs<DeductionLettersWindow>(ui::WindowId::DeductionLetters);
        return letters ? letters->trustDialog() : nullptr;
    });
}

} // namespace vartash::covers

#include "moc_deduction_letters_window.cpp"
