// The trust and temporary cover prints: slots in all four figures, the rules of each print, the templates.
#include "common/amount.h"
#include "common/typed_date.h"
#include "cover_fixture.h"
#include "covers/sheet/sheet_cover_print.h"
#include "covers/sheet/sheet_cover_print_window.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui_test_support.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Fills the fixture database with one project of four credit rows, a trust cover H1 and a
// temporary cover H2, then checks what the two cover prints make of them. A test either loads a
// cover and reads its map of figures, or drives the print window: it sets the remittance and date,
// clicks the show button and catches template and data in the previewReport hook. Where that hook
// lays the template out, the expected texts are looked for among the elements that reach the
// paper. Tests that need other sources add projects of their own, so the rows of P1 stay common
// ground.
class SheetCoverPrintTest : public CoverYear {
protected:
    void SetUp() override {
        CoverYear::SetUp();
        // Source A comes as two credit rows so that its slot has to add them: credit 100 + 10 =
        // 110, allocation 50 + 5 = 55, received 10 + 1 = 11. With B and C the project holds 610
        // credit, 305 allocation and 61 received, sums that later tests repeat as literals.
        // Changing an amount here changes those too.
        for (const auto &[code, title, credit] : {std::tuple{u"1"_s, u"A"_s, 100}, std::tuple{u"1"_s, u"A"_s, 10},
                                                  std::tuple{u"2"_s, u"B"_s, 200}, std::tuple{u"3"_s, u"C"_s, 300}})
            db::insertRow(db, u"atbar_ablagi"_s,
                          {{u"proje"_s, u"P1"_s},
                           {u"cod_manb"_s, code},
                           {u"onvan_manb"_s, title},
                           {u"jam_atabr"_s, qint64(credit)},
                           {u"jam_tajhsis"_s, qint64(credit / 2)},
                           {u"jam_daryafti"_s, qint64(credit / 10)}});
        db::insertRow(db, u"masolin"_s, {{u"zihsab1"_s, u"SIGN-1"_s}, {u"masol2"_s, u"SIGN-M2"_s}});
        // The stored 5000 received and 1200 paid disagree with the rows of P1, which give 61
        // received and have no expense lines yet. A trust print that took its total row from the
        // cover would therefore be noticed. The 1000 is the cover's own remittance, which the
        // print adds to the paid figure.
        db::insertRow(db, u"rokesh_amani"_s,
                      {{u"havala"_s, u"H1"_s},
                       {u"t_havala"_s, u"05/01/02"_s},
                       {u"proje"_s, u"P1"_s},
                       {u"mablagh_havala_pardakhti"_s, qint64(1000)},
                       {u"p_daryafti"_s, qint64(5000)},
                       {u"p_pardakhti"_s, qint64(1200)}});
        // These remainders are not what the credit rows would give, so finding them on the paper
        // shows that the temporary print takes them from the cover.
        db::insertRow(db, u"rokesh_movaghat"_s,
                      {{u"havala"_s, u"H2"_s},
                       {u"t_havala"_s, u"05/01/03"_s},
                       {u"proje"_s, u"P1"_s},
                       {u"p_mande"_s, qint64(-77)},
                       {u"t_mande"_s, qint64(4321)}});
    }
    // Books a line on P1 under a source title. The kind defaults to treasury documents, so a test
    // about cash has to pass its kind. The code is a double because fractional codes such as 124.1
    // follow rules of their own.
    void expense(const QString &title, double code, qint64 amount, const QString &kind = u"اسناد خزانه"_s) {
        db::insertRow(db, u"zir_form_sabt_hazina"_s,
                      {{u"proje"_s, u"P1"_s},
                       {u"onvan_manb"_s, title},
                       {u"cod"_s, code},
                       {u"mablag"_s, amount},
                       {u"noe_pardakht"_s, kind}});
    }
    // The outcome is checked with EXPECT because an ASSERT cannot stand in a function that returns
    // a value. When a cover is not found the error is reported and the figures are still built
    // from the data that came back, so read the first failure and not the mismatches after it.
    QVariantMap figures(SheetKind kind, const QString &remittance, const QString &date) {
        const SheetCoverPrintResult r = SheetCoverPrint::load(db, kind, remittance, date);
        EXPECT_EQ(r.outcome, SheetCoverPrintResult::Outcome::Found) << r.error.toStdString();
        return SheetCoverPrint::figures(kind, r.data);
    }
};

// The five lines tell the paid rules apart by sign and by print. In the trust slots codes 1 and
// 160 add, 159 and 176 subtract and 124.1 takes no part, which gives A 1000 + 50 = 1050, B -30 and
// C -7.
TEST_F(SheetCoverPrintTest, SlotsCarryAllFourFiguresAndEachPrintKeepsItsOwnRule) {
    expense(u"A"_s, 1, 1000);
    expense(u"A"_s, 160, 50);
    expense(u"B"_s, 159, 30);
    expense(u"C"_s, 176, 7);
    expense(u"C"_s, 124.1, 11);
    const QVariantMap trust = figures(SheetKind::Trust, u"H1"_s, u"05/01/02"_s);
    // The last entry of a list is read from mande_manb and is the paid sum of the source, not a
    // remainder: A has received 11 and still shows 1050.
    const QStringList expected[] = {{u"A"_s, u"110"_s, u"55"_s, u"11"_s, u"1050"_s},
                                    {u"B"_s, u"200"_s, u"100"_s, u"20"_s, u"-30"_s},
                                    {u"C"_s, u"300"_s, u"150"_s, u"30"_s, u"-7"_s}};
    // Slot keys count from 1 and the array from 0, hence s + 1. The sources stand in the slots in
    // the order A, B, C.
    for (int s = 0; s < 3; ++s) {
        const QString n = QString::number(s + 1);
        EXPECT_EQ(
            (QStringList{trust.value(u"manb"_s + n).toString(), trust.value(u"atbar_manb"_s + n).toString(),
                         trust.value(u"takhsis_manb"_s + n).toString(), trust.value(u"daryafti_manb"_s + n).toString(),
                         trust.value(u"mande_manb"_s + n).toString()}),
            expected[s]);
    }
    const QVariantMap temporary = figures(SheetKind::Temporary, u"H2"_s, u"05/01/03"_s);
    EXPECT_EQ(temporary.value(u"mande_manb3"_s).toString(), u"0"_s); // 176 takes no part here
    EXPECT_EQ(temporary.value(u"atbar"_s).toString(), u"11"_s);      // 124.1: prior-year paid
    EXPECT_EQ(temporary.value(u"daryafti"_s).toString(), u"11"_s);   // and prior-year settled
    EXPECT_EQ(temporary.value(u"pardakhti"_s).toString(), u"0"_s);   // 176 settles nothing here
    // The test asks for the key and not for its value: value() on a missing key gives an invalid
    // variant, which would read like an empty figure.
    EXPECT_FALSE(trust.contains(u"atbar"_s));
}

// Both windows go through the same steps on one instance, first a refused cover and then a stored
// one, so a refusal must leave the window able to print. Layout and both exports run on the real
// templates, which shows that templates and figures fit together.
TEST_F(SheetCoverPrintTest, TheWindowsRefuseAnUnknownCoverAndPrintTheStoredRemaindersWithTitlesAndSignatures) {
    QTemporaryDir out;
    for (SheetKind kind : {SheetKind::Trust, SheetKind::Temporary}) {
        SheetCoverPrintWindow window(kind, [this] { return db; });
        EXPECT_EQ(window.objectName(), kind == SheetKind::Trust ? u"TForm92"_s : u"TForm93"_s);
        QStringList names, texts;
        // The hook runs during the click, so names and texts are filled once click() returns. Both
        // lists are made anew for each window; otherwise a text of the trust papers could satisfy
        // a check on the temporary one.
        window.previewReport = [&](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            names << t.name;
            const report::ReportDocument document = report::layoutReport(t, d);
            EXPECT_EQ(document.pages.size(), 1);
            for (const report::ReportPage &page : document.pages)
                for (const report::PageElement &e : page.elements) texts << e.text;
            QString error;
            EXPECT_TRUE(report::exportPdf(document, out.filePath(t.name + u".pdf"_s), &error));
            EXPECT_TRUE(report::exportXlsx(document, out.filePath(t.name + u".xlsx"_s), &error));
        };
        QString message;
        // The handler has to be in place before the click, because the message box opens inside
        // it. Closing the box from the handler lets the test go on without a user.
        ui::testing::whenModalShown([&message](QWidget *modal) {
            message = qobject_cast<QMessageBox *>(modal)->text();
            modal->close();
        });
        // H9 is on no cover, while the date is that of H1, so the trust window has to refuse on
        // the number although the date matches. The boxes are filled through the open options here
        // and through setCover below, which exercises both ways in.
        window.applyOpenOptions({true, false, {{u"havala"_s, u"H9"_s}, {u"t_havala"_s, u"05/01/02"_s}}});
        window.findChild<QPushButton *>(u"showButton"_s)->click();
        EXPECT_EQ(message, u"چنين ركوردي وجود ندارد"_s);
        EXPECT_TRUE(names.isEmpty());
        if (kind == SheetKind::Trust) {
            window.setCover(u"H1"_s, u"05/01/02"_s);
            window.findChild<QPushButton *>(u"showButton"_s)->click();
            // One click on the trust window previews two papers, the office one first. Their texts
            // land in the same list, which is why the contractor's caption is looked for together
            // with the office figures.
            EXPECT_EQ(names, (QStringList{u"trust_cover_office"_s, u"trust_cover_contractor"_s}));
            // Received 11 + 20 + 30 over the source rows, nothing paid yet, 1,000 with this remittance.
            for (const QString &t : {u"روكش حواله اماني"_s, u"SIGN-1"_s, u"SIGN-M2"_s, u"با احتساب اين صورت وضعيت"_s,
                                     u"1,000"_s, u"-939"_s, u"نسخه مربوط به پيمانكار"_s})
                EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        } else {
            window.setCover(u"H2"_s, u"05/01/03"_s);
            window.findChild<QPushButton *>(u"showButton"_s)->click();
            EXPECT_EQ(names, QStringList{u"temporary_cover"_s});
            for (const QString &t : {u"روكش حواله موقت"_s, u"-77"_s, u"4,321"_s, u"وضعيت طرح در كل منايع"_s})
                EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        }
    }
}

// Codes 16, 18 and 1 add and 19 subtracts, so the paid sum is 1,189,999,999,999,999,999. That fits
// a qint64, which ends near 9.2 × 10^18, but lies far above 2^53, up to which a double holds whole
// numbers exactly. A sum or a conversion that went through a double would be off in the last
// digits.
TEST_F(SheetCoverPrintTest, TheTrustTotalRowIsTheSumOfTheSourceRowsWhateverThePaymentKindOfTheLines) {
    // Lines as the expense entry writes them, with the payment kind "cash" as a text; figures as wide as the
    // amount columns hold.
    const QString cash = u"نقدي"_s;
    expense(u"A"_s, 16, 120000000000000000, cash);
    expense(u"A"_s, 18, 250000000000000000, cash);
    expense(u"B"_s, 19, 180000000000000000, cash);
    expense(u"C"_s, 1, 999999999999999999);
    const QVariantMap trust = figures(SheetKind::Trust, u"H1"_s, u"05/01/02"_s);
    qint64 paid = 0, received = 0;
    // The expected totals are built from the slots. The paid sum is then compared with written-out
    // amounts, so slots and total row cannot agree on a wrong figure.
    for (const QString &n : {u"1"_s, u"2"_s, u"3"_s}) {
        paid += amountFromVariant(trust.value(u"mande_manb"_s + n));
        received += amountFromVariant(trust.value(u"daryafti_manb"_s + n));
    }
    EXPECT_EQ(paid, 120000000000000000 + 250000000000000000 - 180000000000000000 + 999999999999999999);
    EXPECT_EQ(amountFromVariant(trust.value(u"slots_pardakhti"_s)), paid);
    EXPECT_EQ(amountFromVariant(trust.value(u"slots_mande"_s)), received - paid);
    EXPECT_EQ(amountFromVariant(trust.value(u"slots_atbar"_s)), 610);
    EXPECT_EQ(amountFromVariant(trust.value(u"slots_takhsis"_s)), 305);
    // The lines booked here carry no remittance number, so H1 counts as not booked and its 1000 is
    // added on top of the paid sum.
    EXPECT_EQ(amountFromVariant(trust.value(u"slots_pardakhti_ba"_s)), paid + 1000);

    // The printed total row carries those sums, not the stored cash figure of the cover.
    SheetCoverPrintWindow window(SheetKind::Trust, [this] { return db; });
    QStringList texts;
    window.previewReport = [&](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
        // The contractor paper is passed over, so a figure found below stands on the office paper.
        if (t.name != u"trust_cover_office"_s) return;
        for (const report::ReportPage &page : report::layoutReport(t, d).pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
    };
    window.setCover(u"H1"_s, u"05/01/02"_s);
    window.findChild<QPushButton *>(u"showButton"_s)->click();
    // In order: credit, allocation, received, paid, the remainder, then paid and remainder with
    // this remittance. With 61 received both remainders are large negative amounts, so the check
    // covers the sign and the grouping of digits too.
    const qint64 totalRow[] = {610, 305, received, paid, received - paid, paid + 1000, received - paid - 1000};
    for (qint64 figure : totalRow) EXPECT_TRUE(texts.contains(formatAmount(figure, u"#,"))) << figure;
    // contains() compares whole element texts, so a longer number with 1,200 inside it would not
    // count as a find.
    EXPECT_FALSE(texts.contains(u"1,200"_s)); // the cover's stored cash figure
}

// Here the total row differs from the sum of the three slots in both directions. For P2 the slots
// show 900, 100 and 100 million while the lines come to 1,000 million. For P1 source D brings
// amounts that no slot shows: credit 610 + 1000 = 1610, received 61 + 100 = 161, paid 40 + 5 = 45.
TEST_F(SheetCoverPrintTest, TheTrustTotalRowCountsEveryLineAndCreditRowOnce) {
    // P2 has one source: its two empty slots each show the untitled line, the total row counts it once.
    db::insertRow(db, u"atbar_ablagi"_s,
                  {{u"proje"_s, u"P2"_s},
                   {u"cod_manb"_s, u"1"_s},
                   {u"onvan_manb"_s, u"A"_s},
                   {u"jam_atabr"_s, qint64(6'000'000'000)},
                   {u"jam_daryafti"_s, qint64(5'340'000'000)}});
    db::insertRow(db, u"rokesh_amani"_s,
                  {{u"havala"_s, u"H3"_s}, {u"t_havala"_s, u"05/01/04"_s}, {u"proje"_s, u"P2"_s}});
    // expense() books on P1, so the lines of P2 are inserted directly. They leave the payment kind
    // unset and must be counted all the same.
    for (const auto &[title, code, amount] :
         {std::tuple{u"A"_s, 14.0, qint64(900'000'000)}, std::tuple{QString(), 1.0, qint64(100'000'000)}})
        db::insertRow(db, u"zir_form_sabt_hazina"_s,
                      {{u"proje"_s, u"P2"_s}, {u"onvan_manb"_s, title}, {u"cod"_s, code}, {u"mablag"_s, amount}});
    // P1 gets a fourth source, which no slot shows and the warning says the total holds.
    db::insertRow(db, u"atbar_ablagi"_s,
                  {{u"proje"_s, u"P1"_s},
                   {u"cod_manb"_s, u"4"_s},
                   {u"onvan_manb"_s, u"D"_s},
                   {u"jam_atabr"_s, qint64(1000)},
                   {u"jam_tajhsis"_s, qint64(500)},
                   {u"jam_daryafti"_s, qint64(100)}});
    expense(u"A"_s, 1, 40);
    expense(u"D"_s, 1, 5);

    // slotPaid2 is what the second slot shows as paid: the untitled 100 million for P2, and 0 for
    // source B of P1, which has no lines in this test. It proves that the slot does repeat the
    // line, so that the single count in paid means something.
    struct Case {
        const char *name;
        QString remittance, date;
        qint64 slotPaid2, credit, received, paid;
    };
    for (const Case &c :
         {Case{"untitled line", u"H3"_s, u"05/01/04"_s, 100'000'000, 6'000'000'000, 5'340'000'000, 1'000'000'000},
          Case{"fourth source", u"H1"_s, u"05/01/02"_s, 0, 1610, 161, 45}}) {
        SCOPED_TRACE(c.name);
        const QVariantMap trust = figures(SheetKind::Trust, c.remittance, c.date);
        EXPECT_EQ(amountFromVariant(trust.value(u"mande_manb2"_s)), c.slotPaid2);
        EXPECT_EQ(amountFromVariant(trust.value(u"slots_atbar"_s)), c.credit);
        EXPECT_EQ(amountFromVariant(trust.value(u"slots_daryafti"_s)), c.received);
        EXPECT_EQ(amountFromVariant(trust.value(u"slots_pardakhti"_s)), c.paid);
        EXPECT_EQ(amountFromVariant(trust.value(u"slots_mande"_s)), c.received - c.paid);
    }

    // The print of P2 shows the total row with the line counted once.
    SheetCoverPrintWindow window(SheetKind::Trust, [this] { return db; });
    QStringList texts;
    window.previewReport = [&](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
        if (t.name != u"trust_cover_office"_s) return;
        for (const report::ReportPage &page : report::layoutReport(t, d).pages)
            for (const report::PageElement &e : page.elements) texts << e.text;
    };
    window.setCover(u"H3"_s, u"05/01/04"_s);
    window.findChild<QPushButton *>(u"showButton"_s)->click();
    // 5,340 million received less 1,000 million paid leaves 4,340 million. Adding up the slots
    // would give 1,100 million, the text that must be absent.
    EXPECT_TRUE(texts.contains(u"1,000,000,000"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"4,340,000,000"_s));
    EXPECT_FALSE(texts.contains(u"1,100,000,000"_s));
}

// The date box finds a cover by the date it reads as (its stored form first), then by the text exactly as typed, so
// a cover kept with a four-digit year is still found; a Persian-digit text that is no date is refused by its reason.
TEST_F(SheetCoverPrintTest, TheDateFindsTheCoverByItsStoredFormThenAsTyped) {
    // A cover an older version stored with a four-digit year.
    db::insertRow(db, u"rokesh_amani"_s,
                  {{u"havala"_s, u"H3"_s}, {u"t_havala"_s, u"1405/01/04"_s}, {u"proje"_s, u"P1"_s}}, nullptr,
                  db::WriteValues::AsStored);
    // H1 is stored as 05/01/02 and is reached through three sets of digits, a four-digit year and
    // a run of six digits. For H3, 1405/01/04 reads as 05/01/04, which finds nothing, and then
    // matches the stored text itself. The same date in Persian digits misses both ways. 05/13/40
    // in Latin digits is no date but is still searched as typed, so it ends in the no-record
    // message and not in a reason.
    const struct {
        QString remittance, date;
        bool printed;
        QString message;
    } cases[] = {
        {u"H1"_s, u"05/01/02"_s, true, {}},
        {u"H1"_s, u"۰۵/۰۱/۰۲"_s, true, {}},
        {u"H1"_s, u"٠٥/٠١/٠٢"_s, true, {}},
        {u"H1"_s, u"1405/01/02"_s, true, {}},
        {u"H1"_s, u"050102"_s, true, {}},
        {u"H3"_s, u"1405/01/04"_s, true, {}}, // kept in an older shape: found as typed
        {u"H3"_s, u"۱۴۰۵/۰۱/۰۴"_s, false, u"چنين ركوردي وجود ندارد"_s},
        {u"H1"_s, u"05/13/40"_s, false, u"چنين ركوردي وجود ندارد"_s},
        // Refused by the box's name and what was typed.
        {u"H1"_s, u"۰۵/۱۳/۴۰"_s, false,
         u"«در تاريخ»: «۰۵/۱۳/۴۰» پذيرفته نشد؛ "_s + readTypedDate(u"05/13/40").check.message.trimmed()},
    };
    // One window serves the whole table, so a case also checks that the refusal or print before it
    // left nothing behind.
    SheetCoverPrintWindow window(SheetKind::Trust, [this] { return db; });
    int printed = 0;
    window.previewReport = [&printed](const report::ReportTemplate &, const report::ReportData &, QWidget *) {
        ++printed;
    };
    for (const auto &c : cases) {
        printed = 0;
        QString message;
        // A handler is set just for the cases that expect a box. In the others message stays
        // empty, which is what the table holds for them.
        if (!c.message.isEmpty())
            ui::testing::whenModalShown([&message](QWidget *modal) {
                message = qobject_cast<QMessageBox *>(modal)->text();
                modal->close();
            });
        window.setCover(c.remittance, c.date);
        window.findChild<QPushButton *>(u"showButton"_s)->click();
        // A trust cover previews two papers per click, so the count is compared with zero and not
        // with one.
        EXPECT_EQ(printed > 0, c.printed) << c.date.toStdString();
        EXPECT_EQ(message, c.message) << c.date.toStdString();
        EXPECT_EQ(window.findChild<QLineEdit *>(u"Edit3"_s)->text(), c.date); // the typed text stays
    }
}

// The row «با احتساب اين صورت وضعيت» of each paper counts the cover's remittance once: added to the project's paid
// figure while its line is not booked, in place of its booked line once it is (the line found by the project, the
// remittance number and its date; another remittance's line on the same day stays counted).
TEST_F(SheetCoverPrintTest, TheRowWithThisRemittanceCountsItOnceWhetherOrNotItsLineIsBooked) {
    // P3 has received 10,000,000, so with 3,200,000 paid the row must leave 6,800,000 in all four
    // cases.
    db::insertRow(db, u"atbar_ablagi"_s,
                  {{u"proje"_s, u"P3"_s}, {u"cod_manb"_s, u"1"_s}, {u"jam_daryafti"_s, qint64(10'000'000)}});
    // Expense lines spell the remittance date column t_havale, while the cover tables use
    // t_havala. The lines of H7 and H8 share project and day, so only the remittance number tells
    // them apart.
    const auto paidLine = [this](const QString &remittance, qint64 amount) {
        db::insertRow(db, u"zir_form_sabt_hazina"_s,
                      {{u"proje"_s, u"P3"_s},
                       {u"cod"_s, 14.0},
                       {u"mablag"_s, amount},
                       {u"havala"_s, remittance},
                       {u"t_havale"_s, u"05/02/07"_s}});
    };
    paidLine(u"H7"_s, 2'300'000); // paid before, under another remittance
    struct Case {
        const char *name;
        SheetKind paper;
        bool booked;
    };
    for (const Case &c :
         {Case{"trust, not booked", SheetKind::Trust, false}, Case{"trust, booked", SheetKind::Trust, true},
          Case{"temporary, not booked", SheetKind::Temporary, false},
          Case{"temporary, booked", SheetKind::Temporary, true}}) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the line and covers of H8 are removed before a case
        // writes its own. A booked line left from the trust case would raise the paid figure of
        // the next, unbooked one. The line of H7 stays.
        for (const QString &table : {u"zir_form_sabt_hazina"_s, u"rokesh_amani"_s, u"rokesh_movaghat"_s})
            ASSERT_TRUE(QSqlQuery(db).exec(u"DELETE FROM "_s + table + u" WHERE havala = 'H8'"_s));
        if (c.booked) paidLine(u"H8"_s, 900'000);
        // Not booked, 2,300,000 + 900,000 makes 3,200,000. Booked, the 900,000 is already inside,
        // and adding it again would give 4,100,000.
        const qint64 paid = c.booked ? 3'200'000 : 2'300'000; // the project's paid figure, as its cover stores it
        // The two tables name the remittance amount differently, mablagh_havala_pardakhti and jam.
        // The trust row leaves out the project's received and paid figures, which its print works
        // out from credit rows and lines; the temporary row carries them as stored figures.
        db::insertRow(db, SheetCoverPrint::coverTable(c.paper),
                      c.paper == SheetKind::Trust
                          ? QList<QPair<QString, QVariant>>{{u"havala"_s, u"H8"_s},
                                                            {u"t_havala"_s, u"05/02/07"_s},
                                                            {u"proje"_s, u"P3"_s},
                                                            {u"mablagh_havala_pardakhti"_s, qint64(900'000)}}
                          : QList<QPair<QString, QVariant>>{{u"havala"_s, u"H8"_s},
                                                            {u"t_havala"_s, u"05/02/07"_s},
                                                            {u"proje"_s, u"P3"_s},
                                                            {u"jam"_s, qint64(900'000)},
                                                            {u"p_daryafti"_s, qint64(10'000'000)},
                                                            {u"p_pardakhti"_s, paid}});
        SheetCoverPrintWindow window(c.paper, [this] { return db; });
        QStringList row;
        window.previewReport = [&row](const report::ReportTemplate &t, const report::ReportData &d, QWidget *) {
            if (t.name == u"trust_cover_contractor"_s) return;
            for (const report::ReportPage &page : report::layoutReport(t, d).pages) {
                const auto caption = std::find_if(page.elements.cbegin(), page.elements.cend(), [](const auto &e) {
                    return e.text == u"با احتساب اين صورت وضعيت"_s;
                });
                if (caption == page.elements.cend()) continue;
                // The cells of the row are found by position: texts whose vertical centre lies
                // less than one unit from that of the caption. This matters because a booked line
                // makes 3,200,000 the plain paid figure as well, so finding it elsewhere on the
                // paper would prove nothing about this row.
                for (const report::PageElement &e : page.elements)
                    if (e.kind == report::PageElement::Text &&
                        qAbs(e.rect.center().y() - caption->rect.center().y()) < 1)
                        row << e.text;
            }
        };
        window.setCover(u"H8"_s, u"05/02/07"_s);
        window.findChild<QPushButton *>(u"showButton"_s)->click();
        // Paid 2,300,000 before this remittance, 3,200,000 with it; received 10,000,000.
        EXPECT_TRUE(row.contains(u"3,200,000"_s)) << row.join(u'|').toStdString();
        EXPECT_TRUE(row.contains(u"6,800,000"_s)) << row.join(u'|').toStdString();
    }
}
