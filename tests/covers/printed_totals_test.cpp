// Every total a cover paper prints has its parts printed beside it: each cover template laid out over a sheet with
// every part of its figures set, the parts read back from the page make the total read back from the page.
#include "common/amount.h"
#include "covers/contractual/sheet_formulas.h"
#include "covers/contractual_cover_print.h"
#include "covers/sheet/sheet_cover_print.h"
#include "covers/sheet/sheet_credit_status.h"
#include "report/report_export.h"
#include "report/report_layout.h"
#include "ui/report_window.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vartash;
using namespace vartash::covers;
using namespace Qt::StringLiterals;

namespace {

// Checks that a reader can add up each cover paper from what is printed on it. coverWithEveryPart
// makes a row in which the parts have distinct amounts and the totals follow from them, laidOut
// puts that row through the paper's own print code and template, and textsOnThePage reads the
// result back. The test then finds each printed total, looks up its parts by their formatted
// amounts and applies the same formula to what it found. A second layout with the seldom-used
// parts at zero checks that their lines disappear.
enum class Paper { Contractual, Trust, Temporary };

// A cover row whose every part has an amount of its own, and whose figures are what those parts make, in their order.
QVariantMap coverWithEveryPart(const QList<RowFormula> &formulas, const QStringList &zero) {
    QVariantMap cover;
    // Each new part is 1,000,003 above the one before: 11,000,003, then 12,000,006, then
    // 13,000,009. Distinct amounts are needed because the test finds a part on the page by its
    // amount alone.
    qint64 next = 10'000'000;
    for (const RowFormula &formula : formulas)
        for (const QString &part : formula.parts)
            if (!cover.contains(part)) {
                // Moves on even for a part that is set to zero, so the other parts keep the same
                // amounts with and without it.
                next += 1'000'003;
                cover.insert(part, zero.contains(part) ? 0 : next);
            }
    // Runs after all parts are set and in the order of the list. A part that is itself the column
    // of an earlier formula has by then been replaced by its computed figure, so a later total
    // builds on that and not on the amount given above.
    for (const RowFormula &formula : formulas) {
        QList<qint64> parts;
        for (const QString &part : formula.parts) parts << amountFromVariant(cover.value(part));
        if (const std::optional<WideAmount> figure = rowFormulaValue(formula, parts))
            cover.insert(formula.column, qint64(*figure));
    }
    return cover;
}

// The contractual paper has its own print class, while trust and temporary share SheetCoverPrint
// and differ by kind. In both branches the figures become the single row of masolin, whose columns
// are simply the keys of that map.
report::ReportDocument laidOut(Paper paper, const QString &name, const QVariantMap &cover) {
    report::ReportData data;
    QVariantMap org;
    if (paper == Paper::Contractual) {
        ContractualCoverPrintData d;
        d.cover = cover;
        ContractualCoverPrint::addDatasets(data, d);
        org = ContractualCoverPrint::figures(d);
    } else {
        const SheetKind kind = paper == Paper::Trust ? SheetKind::Trust : SheetKind::Temporary;
        const SheetCoverPrintData d{cover, {}, {}};
        SheetCoverPrint::addDatasets(data, kind, d);
        org = SheetCoverPrint::figures(kind, d);
    }
    report::ReportDataset masolin(org.keys());
    masolin.addRow(org);
    data.setDataset(u"masolin"_s, masolin);
    return report::layoutReport(ui::loadReportTemplate(coverTemplate(name)), data);
}

// Keeps text elements only and trims them, so amounts and labels can be compared as whole strings.
QStringList textsOnThePage(const report::ReportDocument &document) {
    QStringList texts;
    for (const report::ReportPage &page : document.pages)
        for (const report::PageElement &e : page.elements)
            if (e.kind == report::PageElement::Text) texts << e.text.trimmed();
    return texts;
}

struct PaperCase {
    QString name;
    Paper paper;
    QList<RowFormula> formulas;
    // The parts a sheet seldom has, printed on a line of their own only when set.
    QMap<QString, QString> setOnly; // column -> the label of its line
};

QList<PaperCase> paperCases() {
    const QMap<QString, QString> statementParts = {{u"kasr_p_sanavati"_s, u"كسر مي شود پيش پرداخت سنواتي"_s}};
    // A copy, so the two lines added below apply to the split contractor paper and not to the
    // other statement papers.
    QMap<QString, QString> splitContractorParts = statementParts;
    splitContractorParts.insert(u"sod"_s, u"جبران تاخیر تادیه بدهی ها"_s);
    splitContractorParts.insert(u"afzode_9"_s, u"%9"_s);
    return {
        {u"contractual_cover_office"_s, Paper::Contractual, sheetFormulas(), statementParts},
        {u"contractual_cover_contractor"_s, Paper::Contractual, sheetFormulas(), statementParts},
        {u"contractual_cover_split_office"_s, Paper::Contractual, sheetFormulas(), statementParts},
        {u"contractual_cover_split_contractor"_s, Paper::Contractual, sheetFormulas(), splitContractorParts},
        {u"trust_cover_office"_s, Paper::Trust, trustCoverFormulas(), {}},
        {u"trust_cover_contractor"_s, Paper::Trust, trustCoverFormulas(), {}},
        {u"temporary_cover"_s, Paper::Temporary, temporaryCoverFormulas(), {{u"tankha"_s, u": تنخواه"_s}}},
    };
}

} // namespace

TEST(PrintedTotals, EveryPrintedTotalHasItsPartsOnThePaperAndTheyMakeIt) {
    const QString png = qEnvironmentVariable("VARTASH_REPORT_PNG");
    for (const PaperCase &c : paperCases()) {
        SCOPED_TRACE(c.name.toStdString());
        const QVariantMap cover = coverWithEveryPart(c.formulas, {});
        const report::ReportDocument document = laidOut(c.paper, c.name, cover);
        ASSERT_TRUE(document.errors.isEmpty()) << document.errors.join(u'\n').toStdString();
        ASSERT_EQ(document.pages.size(), 1);
        // The message is evaluated only when the check fails, so first() is not called on an empty
        // list.
        EXPECT_TRUE(document.unfitTexts.isEmpty()) << document.unfitTexts.first().text.toStdString();
        const QStringList texts = textsOnThePage(document);
        int totalsChecked = 0;
        for (const RowFormula &formula : c.formulas) {
            const qint64 total = amountFromVariant(cover.value(formula.column));
            if (!texts.contains(formatAmount(total, u"#,"))) continue; // a figure the paper does not print
            ++totalsChecked;
            QList<qint64> printed;
            for (const QString &part : formula.parts) {
                const QString shown = formatAmount(amountFromVariant(cover.value(part)), u"#,");
                const qsizetype at = texts.indexOf(shown);
                EXPECT_GE(at, 0) << formula.column.toStdString() << " prints without its part " << part.toStdString();
                // A part missing from the page is replaced by a hugely negative amount, so the
                // recomputed total is wrong too and the failure shows in both checks.
                printed << (at >= 0 ? amountFromVariant(QString(texts.at(at)).remove(u','))
                                    : std::numeric_limits<qint64>::min() / 4);
            }
            const std::optional<WideAmount> made = rowFormulaValue(formula, printed);
            EXPECT_TRUE(made && *made == WideAmount(total)) << formula.column.toStdString();
        }
        // Totals that are not on the page are skipped above, so without this a paper that printed
        // none of them would pass.
        EXPECT_GE(totalsChecked, 2);
        if (c.paper == Paper::Temporary) {
            // The status row with this remittance counted is the total row's paid and received with the sheet's total.
            QVariantMap withStatus = cover;
            withStatus.insert(u"p_pardakhti"_s, qint64(3'000'007));
            withStatus.insert(u"p_daryafti"_s, qint64(90'000'011));
            const QStringList row = textsOnThePage(laidOut(c.paper, c.name, withStatus));
            // The remittance counts as paid: 3,000,007 already paid plus the sheet's jam. The
            // balance is 90,000,011 received less that sum.
            const qint64 paid = 3'000'007 + amountFromVariant(cover.value(u"jam"_s));
            EXPECT_TRUE(row.contains(formatAmount(paid, u"#,"))) << "paid with this remittance";
            EXPECT_TRUE(row.contains(formatAmount(90'000'011 - paid, u"#,"))) << "received less paid with it";
        }
        // Checked against the first layout, where each of these parts has an amount.
        for (const QString &label : c.setOnly) EXPECT_TRUE(texts.contains(label)) << label.toStdString();

        // A sheet without such a part prints no line for it.
        const report::ReportDocument without =
            laidOut(c.paper, c.name, coverWithEveryPart(c.formulas, c.setOnly.keys()));
        ASSERT_EQ(without.pages.size(), 1);
        // Dropping the lines must not leave a text that no longer fits. For the trust papers,
        // which have no such parts, this layout equals the first.
        EXPECT_TRUE(without.unfitTexts.isEmpty());
        for (const QString &label : c.setOnly)
            EXPECT_FALSE(textsOnThePage(without).contains(label)) << label.toStdString();

        // Draws the full sheet, not the one without the seldom-used parts, and only when the
        // environment names a folder.
        if (!png.isEmpty()) {
            QString error;
            QStringList written;
            report::exportImages(document, png + u"/"_s + c.name + u".png"_s, "PNG", 110, &written, &error);
        }
    }
}
