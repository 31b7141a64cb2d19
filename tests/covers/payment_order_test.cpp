// The inter-bank payment order: the amount in digits and words, the empty-amount refusal, the boxes and the print.
#include "covers/contractual/payment_order.h"
#include "common/amount_words.h"
#include "db/settings.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

// Checks the payment order from its data to the printed page. PaymentOrder::data turns a cover
// row, a contract row and the identity read from the settings into report data, or gives nothing
// when the net payable is null, empty, not a number, zero or negative. The print test lays that
// data out over the order's template, compares the texts on the page and exports a PDF. The
// settings tests work in a temporary folder, so no installed settings are read or changed.
TEST(PaymentOrder, OnlyAPositiveNetPayablePrints) {
    const struct {
        QVariant net;
        bool prints;
    } cases[] = {{QVariant(), false}, {u""_s, false}, {0, false},     {-5, false},
                 {u"abc"_s, false},   {u"1"_s, true}, {1250000, true}};
    const QVariantMap contract = {{u"onvan_sharkat"_s, u"شركت"_s}};
    for (const auto &c : cases)
        EXPECT_EQ(PaymentOrder::data({{u"mablag_gabel_pardakht"_s, c.net}}, contract, {}).has_value(), c.prints)
            << c.net.toString().toStdString();
    EXPECT_EQ(PaymentOrder::emptyAmountMessage(), u"مبلغ قایل پرداخت خالی می باشد"_s);
}

TEST(PaymentOrder, BoxesHoldOneCharacterEachAndKeepAnOverflow) {
    // Four characters in six boxes leave the last two empty, so the result still has one entry for
    // each box.
    EXPECT_EQ(PaymentOrder::boxes(u"IR12"_s, 6), (QStringList{u"I"_s, u"R"_s, u"1"_s, u"2"_s, u""_s, u""_s}));
    // Six characters in four boxes: the first three hold one each and the last takes the rest,
    // 456, so no character is lost.
    EXPECT_EQ(PaymentOrder::boxes(u"123456"_s, 4), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"456"_s}));
}

TEST(PaymentOrder, PrintsTheNetInDigitsAndWordsTheIbanAndTheSheetsOwnContract) {
    QTemporaryDir home;
    db::InstallationSettings settings(home.path());
    settings.setValue(u"PaymentOrder/postal_code"_s, u"7134567890"_s);
    settings.setValue(u"PaymentOrder/account_number"_s, u"0101-555"_s);
    settings.setValue(u"PaymentOrder/condition_3"_s, u"شرط سوم"_s);
    const PaymentOrderIdentity identity = PaymentOrderIdentity::fromSettings(settings);

    const QVariantMap cover = {{u"mablag_gabel_pardakht"_s, u"1250000"_s},
                               {u"shaba"_s, u"060170000000123"_s},
                               {u"bank"_s, u"بانك ملي"_s},
                               {u"sanad"_s, u"44"_s},
                               {u"chek_khales"_s, u"9988"_s}};
    const QVariantMap contract = {{u"onvan_sharkat"_s, u"شركت الف"_s}, {u"onvan_paymankar"_s, u"پيمانكار ب"_s}};
    const std::optional<report::ReportData> data = PaymentOrder::data(cover, contract, identity);
    ASSERT_TRUE(data);
    const QString words = numberToPersianWords(1250000) + u"  ريال "_s;
    EXPECT_EQ(data->parameter(u"words"_s).toString(), words);

    const report::ReportTemplate t = ui::loadReportTemplate(PaymentOrder::templatePath());
    const report::ReportDocument document = report::layoutReport(t, *data);
    ASSERT_EQ(document.pages.size(), 1);
    QStringList texts;
    for (const report::PageElement &e : document.pages[0].elements) texts << e.text;
    // Compares whole elements, so the single characters pass only when each is printed alone, and
    // the two contract names must stand joined by a blank in one element.
    for (const QString &s :
         {u"فرم دستور پرداخت الکترونیکی بین بانکی"_s, u"1250000"_s, words, u"I"_s, u"R"_s, u"0"_s, u"6"_s,
          u"شركت الف پيمانكار ب"_s, u"0101-555"_s, u"9988"_s, u"7"_s, u"شرط سوم"_s, u"بانك ملي"_s})
        EXPECT_TRUE(texts.contains(s)) << "lacks " << s.toStdString();
    EXPECT_FALSE(texts.contains(u"1,250,000"_s));

    QString error;
    ASSERT_TRUE(report::exportPdf(document, home.filePath(u"order.pdf"_s), &error)) << error.toStdString();
    // An image is written only when the environment names a folder. Its result is not checked, so
    // a failed image does not fail the test.
    if (qEnvironmentVariableIsSet("VARTASH_REPORT_PNG")) {
        QStringList written;
        report::exportImages(document, qEnvironmentVariable("VARTASH_REPORT_PNG") + u"/payment_order.png"_s, "PNG", 90,
                             &written, &error);
    }
}

TEST(PaymentOrder, ANewInstallationListsTheOrganisationKeysOfThePrintedForms) {
    QTemporaryDir home;
    db::InstallationSettings settings(home.path());
    ASSERT_TRUE(settings.writeMissingDefaults());
    // Reads the file through a separate QSettings, so a default that existed only in memory would
    // not pass.
    for (const QString &key : {u"PaymentOrder/applicant_name"_s, u"PaymentOrder/condition_13"_s,
                               u"PaymentOrder/picture_3"_s, u"DeductionLetters/paying_account_1"_s})
        EXPECT_TRUE(QSettings(settings.filePath(), QSettings::IniFormat).contains(key)) << key.toStdString();
    // A value the installation set is kept.
    settings.setValue(u"PaymentOrder/telephone"_s, u"021-1"_s);
    ASSERT_TRUE(settings.writeMissingDefaults());
    EXPECT_EQ(settings.value(u"PaymentOrder/telephone"_s).toString(), u"021-1"_s);
}
