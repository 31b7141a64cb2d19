// The deduction letters window and its trust dialog, driven as a user would, and the thirteen letters rendered.
#include "cover_fixture.h"
#include "covers/deduction_letters/deduction_letter_print.h"
#include "covers/deduction_letters/deduction_letters_window.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"
#include "ui_test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Drives the deduction letters window over the fixture's database and checks which letter it
// prints, what text lands on the page and that the masolin row stays as stored. The fixture
// inserts cover rows; the tests then either ask DeductionLetterPrint::prepare for the print data
// directly or open the window with its preview replaced by a recorder. The recorder lays each
// report out through printedTexts and appends to shown and texts, which the tests read after each
// click. The last test needs no window: it lays out and exports the template of each cover and
// letter pairing over made-up rows.
QStringList printedTexts(const report::ReportTemplate &t, const report::ReportData &data, int *pages = nullptr) {
    const report::ReportDocument document = report::layoutReport(t, data);
    if (pages) *pages = int(document.pages.size());
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements) texts << e.text;
    return texts;
}

// Matches part of an element's text, since a letter may print a value inside a longer sentence. An
// empty list gives false.
bool anyContains(const QStringList &texts, const QString &part) {
    return std::any_of(texts.cbegin(), texts.cend(), [&part](const QString &t) { return t.contains(part); });
}

// Answers both LetterSettings and the window's context from one fixed table, so the expected
// accounts do not depend on an installation. A key outside the table gives an empty list.
QStringList settingOf(const QString &key) {
    static const QHash<QString, QStringList> values = {
        {u"DeductionLetters/paying_account_1"_s, {u"ACC-ONE"_s}},
        {u"DeductionLetters/paying_account_2"_s, {u"ACC-TWO"_s}},
        {u"DeductionLetters/mellat_name"_s, {u"بانك ملت"_s}},
        {u"DeductionLetters/melli_name"_s, {u"بانك ملي"_s}},
        {u"DeductionLetters/capital"_s, {u"CAPITAL"_s}},
        {u"Covers/insurance_accounts"_s, {u"COUNTY-1"_s, u"COUNTY-2"_s}},
    };
    return values.value(key);
}

} // namespace

class DeductionLettersTest : public CoverYear {
protected:
    void SetUp() override {
        CoverYear::SetUp();
        // The organisation row holds figures of an earlier print; a letter must neither show nor change them.
        ASSERT_GT(
            db::insertRow(
                db, u"masolin"_s,
                {{u"t"_s, u"OLD"_s}, {u"t2"_s, u"999"_s}, {u"zihsab1"_s, u"SIGN-1"_s}, {u"zihsab2"_s, u"SIGN-2"_s}}),
            0);
    }

    // Inserts a contractual cover and returns the id that prepare looks it up by. Only the source
    // code and the two retention columns vary between tests; the amount 4321000 is fixed because a
    // later test looks for it on the page.
    qint64 contractual(const QString &source, const QVariant &ten = 0, const QVariant &five = 0) {
        return db::insertRow(db, u"rokesh_peymani"_s,
                             {{u"proje"_s, u"P1"_s},
                              {u"garardad"_s, u"G-1"_s},
                              {u"k_g"_s, u"1"_s},
                              {u"havale"_s, u"H-7"_s},
                              {u"cod_tamin_atbar"_s, source},
                              {u"10vaj_zaman"_s, ten},
                              {u"5vaj_zaman"_s, five},
                              {u"6beme"_s, qint64(4321000)},
                              {u"chek_seporde"_s, u"CH-55"_s}},
                             nullptr, db::WriteValues::AsStored); // a code stored with a blank stays as it was
    }

    // The source code 46 sits on the atbar_ablagi row and not on the cover. The two rows are tied
    // by the project P9, so without the first insert the letter would have no code to choose its
    // account by.
    qint64 trust() {
        db::insertRow(db, u"atbar_ablagi"_s, {{u"proje"_s, u"P9"_s}, {u"cod_manb"_s, u"46"_s}});
        return db::insertRow(db, u"rokesh_amani"_s,
                             {{u"proje"_s, u"P9"_s}, {u"onvan_proje"_s, u"TRUST-PROJECT"_s}, {u"bime"_s, qint64(700)}});
    }

    // Builds the print data without a window. The second database is a default-constructed one,
    // the bank is fixed to Mellat and the accounts come from settingOf.
    LetterPrint prepare(CoverKind kind, LetterKind letter, qint64 id) {
        return DeductionLetterPrint::prepare(db, QSqlDatabase(), {kind, letter, id, LetterBank::Mellat, {}},
                                             LetterSettings::fromLookup(settingOf));
    }

    // Joins both columns so that one comparison catches a change to either. A failed query or an
    // empty table gives an empty string, which cannot equal OLD/999.
    QString storedT() {
        QSqlQuery q(db);
        q.exec(u"SELECT t || '/' || t2 FROM masolin"_s);
        return q.next() ? q.value(0).toString() : QString();
    }

    void openWindow(const QVariantMap &values) {
        CoverContext c;
        c.databaseOverride = ui::ownDatabases([this] { return db; });
        c.settingList = settingOf;
        window = std::make_unique<DeductionLettersWindow>(c);
        // Takes the place of the preview, so a click on print returns at once and the test can
        // read the result. Each print appends one entry to both lists, so the entries at the same
        // index belong to the same letter.
        window->previewReport = [this](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            shown << t.name;
            texts << printedTexts(t, d).join(u"|"_s);
        };
        window->applyOpenOptions({true, false, values});
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // Finds a child by object name, taking it for a radio button unless another type is given.
    // findChild gives null when either the name or the type does not match, so line edits, check
    // boxes and push buttons must name their type.
    template <class T = QRadioButton> T *w(const QString &name) { return window->findChild<T *>(name); }

    // Created by openWindow; a test that only calls prepare leaves it null.
    std::unique_ptr<DeductionLettersWindow> window;
    QStringList shown, texts;
};

TEST_F(DeductionLettersTest, PayingAccountAndRetentionReachTheLetterAndTheOrganisationRowKeepsItsValues) {
    // The code is matched as the whole stored text. A leading blank before 38, or 38.5, falls
    // through to the second account, so trimming the code or cutting it to an integer would break
    // the last two cases.
    const struct {
        QString source;
        QString account;
    } accounts[] = {{u"38"_s, u"ACC-ONE"_s}, {u"52"_s, u"ACC-ONE"_s},  {u"46"_s, u"ACC-ONE"_s},
                    {u"57"_s, u"ACC-ONE"_s}, {u" 38"_s, u"ACC-TWO"_s}, {u"38.5"_s, u"ACC-TWO"_s}};
    for (const auto &c : accounts) {
        const LetterPrint p = prepare(CoverKind::Contractual, LetterKind::Tax, contractual(c.source));
        ASSERT_EQ(p.outcome, LetterPrint::Outcome::Ready) << p.error.toStdString();
        EXPECT_EQ(p.organisation.value(u"t"_s).toString(), c.account) << c.source.toStdString();
    }
    // The ten percent column wins when both are set: 1000 and 500 give 10 and 1000. A null ten
    // falls to the five percent column, giving 5 and 300. With both at zero the two texts are
    // empty rather than 0, which also keeps the stored OLD and 999 off the letter.
    const struct {
        QVariant ten, five;
        QString percent, amount;
    } retentions[] = {
        {qint64(1000), qint64(500), u"10"_s, u"1000"_s}, {0, 0, u""_s, u""_s}, {QVariant(), 300, u"5"_s, u"300"_s}};
    for (const auto &c : retentions) {
        const LetterPrint p = prepare(CoverKind::Contractual, LetterKind::Deposit, contractual(u"1"_s, c.ten, c.five));
        ASSERT_EQ(p.outcome, LetterPrint::Outcome::Ready);
        EXPECT_EQ(p.organisation.value(u"t"_s).toString(), c.percent);
        EXPECT_EQ(p.organisation.value(u"t2"_s).toString(), c.amount);
    }
    // The trust cover's account comes from its project's first credit row.
    const LetterPrint t = prepare(CoverKind::Trust, LetterKind::Insurance, trust());
    EXPECT_EQ(t.organisation.value(u"t"_s).toString(), u"ACC-ONE"_s);
    // Ten letters have been prepared by now, and the accounts and percents went only into each
    // print's own organisation values.
    EXPECT_EQ(storedT(), u"OLD/999"_s);
    // No cover has the id 0 or 4242. Both must be reported as not found instead of giving a letter
    // with empty fields.
    EXPECT_EQ(prepare(CoverKind::Contractual, LetterKind::Tax, 0).outcome, LetterPrint::Outcome::NotFound);
    EXPECT_EQ(prepare(CoverKind::Contractual, LetterKind::Tax, 4242).outcome, LetterPrint::Outcome::NotFound);
}

TEST_F(DeductionLettersTest, TheWindowPrintsTheChosenRowsLetterAndLetterEOfTheContractualCover) {
    // Both retention columns are set, so the deposit letter below must show 10 percent and 25,000,
    // not the 12000 of the other column.
    const qint64 cover = contractual(u"38"_s, qint64(25000), qint64(12000));
    const qint64 trustCover = trust();
    // The same id is handed over twice: once as the row of the chosen kind and once as the
    // contractual cover. The second one matters when the kind changes to trust further down.
    openWindow({{letterkeys::kind, u"contractual"_s},
                {letterkeys::id, cover},
                {letterkeys::contractualId, cover},
                {letterkeys::fields, QVariantMap{{u"Edit19"_s, u"CH-55"_s}, {u"Edit20"_s, u"H-7"_s}}}});
    EXPECT_EQ(window->objectName(), u"TForm90"_s);
    EXPECT_TRUE(w(u"mellatBank"_s)->isChecked());
    EXPECT_EQ(w<QLineEdit>(u"Edit19"_s)->text(), u"CH-55"_s);
    // The handed-over text is shown at once, but the field can be edited only after its row is
    // chosen, which RadioButton13 does below.
    EXPECT_FALSE(w<QLineEdit>(u"Edit19"_s)->isEnabled());
    w<QPushButton>(u"printButton"_s)->click(); // no row chosen: nothing
    EXPECT_TRUE(shown.isEmpty());

    w(u"RadioButton13"_s)->click();
    EXPECT_TRUE(w<QLineEdit>(u"Edit19"_s)->isEnabled());
    EXPECT_FALSE(w(u"RadioButton9"_s)->isEnabled());
    w<QPushButton>(u"printButton"_s)->click();
    ASSERT_EQ(shown, QStringList{u"letter_contractual_deposit"_s});
    EXPECT_TRUE(texts.last().contains(u"10 وجه الضمان  %"_s)) << texts.last().toStdString();
    EXPECT_TRUE(texts.last().contains(u"25,000"_s));
    EXPECT_TRUE(texts.last().contains(u"SIGN-2"_s));

    // The salary box changes only the first row's letter and letter E.
    w<QCheckBox>(u"salaryLetter"_s)->setChecked(true);
    w(u"RadioButton4"_s)->click();
    w<QPushButton>(u"printButton"_s)->click();
    EXPECT_EQ(shown.last(), u"letter_salary_insurance"_s);
    // Cleared again because the box also changes letter E; left checked, the payment-identifier
    // print below would use another template.
    w<QCheckBox>(u"salaryLetter"_s)->setChecked(false);

    // With the trust kind chosen, the payment-identifier letter is still the contractual cover's; the figures the
    // contractual cover handed over are not shown to the trust cover.
    window->applyOpenOptions({true, false, {{letterkeys::kind, u"trust"_s}, {letterkeys::id, trustCover}}});
    EXPECT_TRUE(w(u"RadioButton2"_s)->isChecked());
    for (const char *box : {"Edit19", "Edit20"}) EXPECT_EQ(w<QLineEdit>(QString::fromLatin1(box))->text(), QString());
    w<QPushButton>(u"paymentIdButton"_s)->click();
    EXPECT_EQ(shown.last(), u"letter_payment_id"_s);
    // 4,321,000 is the contractual cover's 6beme, while the trust cover holds 700, so the amount
    // tells which row was read. The second set of open options carries no contractual id, so the
    // one given at opening has to outlive it.
    EXPECT_TRUE(texts.last().contains(u"4,321,000"_s)) << texts.last().toStdString();
    EXPECT_EQ(storedT(), u"OLD/999"_s);
}

TEST_F(DeductionLettersTest, TheCommandsReadPaymentIdPrintExitUnderTheLetterRowsAndExitCloses) {
    openWindow({});
    auto *paymentId = w<QPushButton>(u"paymentIdButton"_s);
    auto *print = w<QPushButton>(u"printButton"_s);
    auto *exit = w<QPushButton>(u"exitButton"_s);
    // Maps each button's corner to window coordinates, because a widget's own position is relative
    // to its parent and the buttons need not share one.
    const auto x = [this](QWidget *button) { return button->mapTo(window.get(), QPoint()).x(); };
    // Right to left, as the office reads them.
    EXPECT_GT(x(paymentId), x(print));
    EXPECT_GT(x(print), x(exit));
    // The letter rows scroll above the commands, which stay in view.
    auto *rows = w<QScrollArea>(u"bodyScroll"_s);
    ASSERT_TRUE(rows->widget()->isAncestorOf(w<QLineEdit>(u"Edit18"_s)));
    // The bottom edge of the scroll area must lie at or above the top of the print button; y grows
    // downwards.
    EXPECT_LE(rows->mapTo(window.get(), QPoint(0, rows->height())).y(), print->mapTo(window.get(), QPoint()).y());
    exit->click();
    EXPECT_FALSE(window->isVisible());
    // Exit ends the dialog with Accepted, so a caller that checks the result does not see a
    // rejection.
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(DeductionLettersTest, AnUnsavedCoverPrintsNothingAndSaysSo) {
    openWindow({{letterkeys::kind, u"temporary"_s}, {letterkeys::id, 0}});
    w(u"RadioButton10"_s)->click();
    QString message;
    // Registered before the click, because a modal box holds the click until it closes. The
    // handler closes whichever modal appears; anything other than a message box leaves the text
    // empty and fails the check below.
    ui::testing::whenModalShown([&message](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) message = box->text();
        modal->close();
    });
    w<QPushButton>(u"printButton"_s)->click();
    EXPECT_EQ(message, u"چنين ركوردي وجود ندارد"_s);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DeductionLettersTest, TheTrustDialogPrintsEachAcceptWithTheCorrectionsAndCancelEmptiesItsFields) {
    openWindow({{letterkeys::kind, u"trust"_s}, {letterkeys::id, trust()}});
    w(u"RadioButton8"_s)->click();
    // Fetched before it is shown, so the handler can compare it with the modal that appears. The
    // same object is inspected again after it has closed.
    TrustLetterDialog *dialog = window->trustDialog();
    // All input happens in here, while the click on print is still held by the modal dialog. It
    // has to end with cancel, since accepting does not close the dialog and the click would not
    // return.
    ui::testing::whenModalShown([this, dialog](QWidget *modal) {
        ASSERT_EQ(modal, dialog);
        EXPECT_EQ(modal->objectName(), u"TForm139"_s);
        auto *county = dialog->findChild<QLineEdit *>(u"Edit1"_s);
        EXPECT_EQ(dialog->focusWidget(), county);
        EXPECT_EQ(dialog->findChild<QLineEdit *>(u"Edit6"_s)->text(), u"TRUST-PROJECT"_s);
        county->setText(u"FIRST-COUNTY"_s);
        // Accepting prints and leaves the dialog open, so the county can be corrected and printed
        // again; the two accepts give two entries in shown.
        dialog->findChild<QPushButton *>(u"acceptButton"_s)->click();
        county->setText(u"SECOND-COUNTY"_s);
        QTest::keyClick(dialog->findChild<QLineEdit *>(u"Edit6"_s), Qt::Key_Return); // Enter on the last accepts
        dialog->findChild<QPushButton *>(u"cancelButton"_s)->click();
    });
    w<QPushButton>(u"printButton"_s)->click();
    ASSERT_EQ(shown, (QStringList{u"letter_trust_transfer"_s, u"letter_trust_transfer"_s}));
    EXPECT_TRUE(texts[0].contains(u"FIRST-COUNTY"_s));
    EXPECT_TRUE(texts[1].contains(u"SECOND-COUNTY"_s));
    EXPECT_FALSE(dialog->isVisible());
    // Looks at every line edit, so the project title filled in from the row must go as well as the
    // county that was typed.
    for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
}

TEST(DeductionLetterTemplates, EachOfTheThirteenLettersFitsOneA5PageWithItsCopiesAndExports) {
    // Not every pairing exists: the deposit, payment-identifier and salary letters belong to the
    // contractual cover alone. The text is a phrase expected on that letter's page.
    const struct {
        CoverKind cover;
        LetterKind letter;
        QString text;
    } cases[] = {
        {CoverKind::Contractual, LetterKind::Insurance, u"سازمان تامين اجتماعي - شعبه شماره "_s},
        {CoverKind::Contractual, LetterKind::Transfer, u"پيوست چك شماره"_s},
        {CoverKind::Contractual, LetterKind::Tax, u"موضوع : ارسال چك مالياتي"_s},
        {CoverKind::Contractual, LetterKind::Deposit, u"ارسال چك به شماره"_s},
        {CoverKind::Trust, LetterKind::Insurance, u"سازمان تامين اجتماعي - شعبه شماره "_s},
        {CoverKind::Trust, LetterKind::Transfer, u"پيوست چك شماره"_s},
        {CoverKind::Trust, LetterKind::Tax, u"موضوع : ارسال چك مالياتي"_s},
        {CoverKind::Temporary, LetterKind::Insurance, u"سازمان تامين اجتماعي - شعبه شماره "_s},
        {CoverKind::Temporary, LetterKind::Transfer, u"تلگرافي به حساب جاري شماره"_s},
        {CoverKind::Temporary, LetterKind::Tax, u"موضوع : ارسال چك مالياتي"_s},
        {CoverKind::Contractual, LetterKind::PaymentId, u"جهت دريافت شناسه واريزي به مبلغ :"_s},
        {CoverKind::Contractual, LetterKind::SalaryInsurance, u"سازمان تامين اجتماعي - شعبه شماره "_s},
        {CoverKind::Contractual, LetterKind::SalaryPaymentId, u"جهت دريافت شناسه واريزي به مبلغ :"_s},
    };
    QTemporaryDir dir;
    // A set, so two pairings that shared one template would leave fewer than thirteen names at the
    // end.
    QSet<QString> names;
    for (const auto &c : cases) {
        const QString path = DeductionLetterPrint::templateFor(c.cover, c.letter);
        SCOPED_TRACE(path.toStdString());
        names << path;
        const report::ReportTemplate t = ui::loadReportTemplate(path);
        // The number of copies is held both in the template and in defaultCopies, and a change to
        // one must be made in the other.
        EXPECT_EQ(t.preview.copies, DeductionLetters::defaultCopies(c.cover, c.letter));
        EXPECT_FALSE(t.preview.offers(u"edit"_s));
        // One row with three columns serves all thirteen templates, so a letter has to lay out on
        // a single page even when its other fields are not supplied.
        report::ReportDataset letter({u"mablagh"_s, u"chek_bime"_s, u"shobe"_s});
        letter.addRow(QVariantList{qint64(1234567), u"CH-9"_s, u"12"_s});
        report::ReportDataset masolin({u"zihsab1"_s, u"zihsab2"_s, u"t"_s, u"t2"_s});
        masolin.addRow(QVariantList{u"SIGN-1"_s, u"SIGN-2"_s, u"10"_s, u"5000"_s});
        report::ReportData data;
        data.setDataset(u"letter"_s, letter);
        data.setDataset(u"masolin"_s, masolin);
        int pages = 0;
        const QStringList texts = printedTexts(t, data, &pages);
        EXPECT_EQ(pages, 1);
        EXPECT_TRUE(anyContains(texts, c.text));
        EXPECT_TRUE(anyContains(texts, u"SIGN-1"_s));
        // Laid out again because printedTexts gives back only the texts, while the export needs
        // the document.
        const report::ReportDocument document = report::layoutReport(t, data);
        QString error;
        EXPECT_TRUE(report::exportPdf(document, dir.filePath(t.name + u".pdf"_s), &error)) << error.toStdString();
    }
    EXPECT_EQ(names.size(), 13);
}
