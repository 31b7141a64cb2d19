// How long every template prints the sample's projects: sixty rows, their titles as the sample names its projects
// and plans, amounts as the sample's (13,500,000,000). Amount columns were once widened for fifteen digits by
// narrowing the title columns, and the sample's titles then took three to six lines and the lists two to five times
// their pages; a print takes no more pages than it did before that widening.
#include "report_test_support.h"
#include "template_fields.h"

#include "report/page_painter.h"
#include "report/report_preview.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace vartash;
using namespace vartash::report;
using namespace vartash::report::test;

namespace {

// The sample's three projects, twenty rows each, so that rows of one plan, source or county stand together.
constexpr int kSampleRows = 60;
constexpr int kRowsPerProject = 20;

// A value of the sample for `field` in row `row`.
QVariant sampleValue(const TemplateField &field, int row) {
    static const QStringList projects = {QStringLiteral("بازسازي دبستان شهيد بهشتي اروميه"),
                                         QStringLiteral("احداث هنرستان فني خوي"),
                                         QStringLiteral("تكميل سالن ورزشي چند منظوره مهاباد")};
    static const QStringList plans = {QStringLiteral("تخريب و بازسازي مدارس فرسوده"),
                                      QStringLiteral("تخريب و بازسازي مدارس فرسوده"),
                                      QStringLiteral("احداث و تكميل فضاهاي ورزشي")};
    static const QStringList counties = {QStringLiteral("ناحيه ۲ اروميه"), QStringLiteral("خوي"),
                                         QStringLiteral("مهاباد")};
    static const QStringList sources = {QStringLiteral("اعتبارات استاني"), QStringLiteral("اعتبارات استاني"),
                                        QStringLiteral("اعتبارات ملي")};
    static const QRegularExpression planTitle(QStringLiteral("barname|tarh|plan|^nam$"));
    static const QRegularExpression county(QStringLiteral("shahr|county|place|mahal"));
    static const QRegularExpression source(QStringLiteral("manb"));
    const int project = qMin(row / kRowsPerProject, 2);
    // An expense line's document number, a statement's number and the place of a petty cash line, which their
    // names read as titles.
    if (field.name.compare(u"sharh", Qt::CaseInsensitive) == 0) return QString::number(4100 + row);
    if (field.name.startsWith(u"shomare", Qt::CaseInsensitive)) return QString::number(project + 1);
    if (field.templateName.startsWith(u"petty_cash") && field.name == u"t") return counties.at(project);
    switch (field.kind) {
    case FieldKind::Amount:
        return qint64(13'500'000'000);
    case FieldKind::Percent:
        return 45.5;
    case FieldKind::Count:
        return qint64(row + 1);
    case FieldKind::Date:
        return QStringLiteral("1403/05/12");
    case FieldKind::Code: {
        const QString code = QStringLiteral("3014630") + QString::number(project + 1);
        return code.right(field.width > 0 ? qMin(field.width, 8) : 8);
    }
    case FieldKind::Title: {
        const QString name = field.name.toLower();
        const QStringList &titles = county.match(name).hasMatch()      ? counties
                                    : source.match(name).hasMatch()    ? sources
                                    : planTitle.match(name).hasMatch() ? plans
                                                                       : projects;
        const QString title = titles.at(project);
        return field.width > 0 ? title.left(field.width) : title;
    }
    }
    return {};
}

QJsonObject dataJson(const ReportData &data) {
    QJsonObject parameters;
    for (auto it = data.parameters.cbegin(); it != data.parameters.cend(); ++it)
        parameters.insert(it.key(), QJsonValue::fromVariant(it.value()));
    QJsonObject datasets;
    for (auto it = data.datasets.cbegin(); it != data.datasets.cend(); ++it) {
        QJsonArray rows;
        for (int r = 0; r < it.value().rowCount(); ++r) rows.append(QJsonArray::fromVariantList(it.value().row(r)));
        datasets.insert(it.key(),
                        QJsonObject{{QStringLiteral("columns"), QJsonArray::fromStringList(it.value().columns())},
                                    {QStringLiteral("rows"), rows}});
    }
    return {{QStringLiteral("printTime"), data.printTime.toString(Qt::ISODate)},
            {QStringLiteral("parameters"), parameters},
            {QStringLiteral("datasets"), datasets}};
}

// The pages each template printed the sample's rows on before its amount columns were widened for fifteen digits
// (the templates of that time laid out by the renderer of that time over the data this test makes).
const QHash<QString, int> &pagesBefore() {
    static const QHash<QString, int> pages = {{QStringLiteral("all_projects"), 3},
                                              {QStringLiteral("article_list"), 5},
                                              {QStringLiteral("article_list_excel"), 4},
                                              {QStringLiteral("chapter_list"), 2},
                                              {QStringLiteral("chapter_representative"), 3},
                                              {QStringLiteral("claims_list"), 5},
                                              {QStringLiteral("cod_hazine_list"), 2},
                                              {QStringLiteral("company_list"), 2},
                                              {QStringLiteral("company_payments"), 3},
                                              {QStringLiteral("company_sheet_information"), 1},
                                              {QStringLiteral("company_sheet_kiosk"), 1},
                                              {QStringLiteral("consolidated_review"), 3},
                                              {QStringLiteral("consolidated_review_excel"), 3},
                                              {QStringLiteral("contract_claims"), 3},
                                              {QStringLiteral("contract_list"), 6},
                                              {QStringLiteral("contract_payment_statement"), 6},
                                              {QStringLiteral("contract_remainders"), 3},
                                              {QStringLiteral("contractual_cover_contractor"), 60},
                                              {QStringLiteral("contractual_cover_office"), 60},
                                              {QStringLiteral("contractual_cover_split_contractor"), 60},
                                              {QStringLiteral("contractual_cover_split_office"), 60},
                                              {QStringLiteral("county_balance_by_chapter"), 3},
                                              {QStringLiteral("county_flat_projects"), 2},
                                              {QStringLiteral("county_flat_ungrouped"), 2},
                                              {QStringLiteral("county_overall"), 3},
                                              {QStringLiteral("county_overall_national"), 3},
                                              {QStringLiteral("county_projects_by_counties"), 4},
                                              {QStringLiteral("county_projects_single_county"), 3},
                                              {QStringLiteral("county_projects_ungrouped"), 5},
                                              {QStringLiteral("county_representatives"), 3},
                                              {QStringLiteral("county_representatives_by_source"), 3},
                                              {QStringLiteral("deposit_refund"), 60},
                                              {QStringLiteral("distribution"), 60},
                                              {QStringLiteral("expense_code_detail"), 3},
                                              {QStringLiteral("expense_codes"), 2},
                                              {QStringLiteral("expense_search_list"), 5},
                                              {QStringLiteral("final_contract_final"), 3},
                                              {QStringLiteral("final_contract_payments"), 3},
                                              {QStringLiteral("final_contract_provisional"), 2},
                                              {QStringLiteral("fund_request"), 3},
                                              {QStringLiteral("group_absorption_by_source"), 4},
                                              {QStringLiteral("group_absorption_cumulative"), 4},
                                              {QStringLiteral("in_kind_account"), 3},
                                              {QStringLiteral("insurance_statement"), 3},
                                              {QStringLiteral("letter_contractual_deposit"), 60},
                                              {QStringLiteral("letter_contractual_insurance"), 60},
                                              {QStringLiteral("letter_contractual_tax"), 60},
                                              {QStringLiteral("letter_contractual_transfer"), 60},
                                              {QStringLiteral("letter_payment_id"), 60},
                                              {QStringLiteral("letter_salary_insurance"), 60},
                                              {QStringLiteral("letter_salary_payment_id"), 60},
                                              {QStringLiteral("letter_temporary_insurance"), 60},
                                              {QStringLiteral("letter_temporary_tax"), 60},
                                              {QStringLiteral("letter_temporary_transfer"), 60},
                                              {QStringLiteral("letter_trust_insurance"), 60},
                                              {QStringLiteral("letter_trust_tax"), 60},
                                              {QStringLiteral("letter_trust_transfer"), 60},
                                              {QStringLiteral("list_asnad_list"), 2},
                                              {QStringLiteral("manb_list"), 2},
                                              {QStringLiteral("monthly_absorption"), 3},
                                              {QStringLiteral("multi_source_projects"), 3},
                                              {QStringLiteral("nazer_list"), 2},
                                              {QStringLiteral("negative_allocation_projects"), 3},
                                              {QStringLiteral("negative_chapters"), 2},
                                              {QStringLiteral("negative_credit_projects"), 3},
                                              {QStringLiteral("notified_absorption"), 1},
                                              {QStringLiteral("party_statement"), 3},
                                              {QStringLiteral("paymankar_list"), 2},
                                              {QStringLiteral("payment_detail"), 3},
                                              {QStringLiteral("payment_order"), 60},
                                              {QStringLiteral("petty_cash"), 3},
                                              {QStringLiteral("petty_cash_on_account"), 3},
                                              {QStringLiteral("petty_cash_prepayment"), 3},
                                              {QStringLiteral("plan_agreement"), 2},
                                              {QStringLiteral("plan_list"), 2},
                                              {QStringLiteral("plan_projects_allocation"), 5},
                                              {QStringLiteral("plan_projects_credit"), 5},
                                              {QStringLiteral("plan_projects_grouped_allocation"), 1},
                                              {QStringLiteral("plan_projects_grouped_credit"), 1},
                                              {QStringLiteral("plan_projects_grouped_received"), 1},
                                              {QStringLiteral("plan_projects_received"), 5},
                                              {QStringLiteral("plan_sources_by_chapter"), 3},
                                              {QStringLiteral("plans_by_chapter_credit"), 3},
                                              {QStringLiteral("plans_by_chapter_paid"), 5},
                                              {QStringLiteral("plans_in_all_sources_by_plan"), 1},
                                              {QStringLiteral("plans_in_all_sources_by_source"), 3},
                                              {QStringLiteral("plans_in_source_allocation"), 3},
                                              {QStringLiteral("plans_in_source_credit"), 3},
                                              {QStringLiteral("plans_in_source_received"), 3},
                                              {QStringLiteral("plans_in_source_spreadsheet"), 2},
                                              {QStringLiteral("plans_in_source_treasury"), 3},
                                              {QStringLiteral("pms_projects"), 3},
                                              {QStringLiteral("pms_projects_plan"), 3},
                                              {QStringLiteral("prepayment_balance"), 3},
                                              {QStringLiteral("prepayment_debts"), 1},
                                              {QStringLiteral("project_agreement"), 2},
                                              {QStringLiteral("project_list"), 2},
                                              {QStringLiteral("projects_by_chapter"), 4},
                                              {QStringLiteral("projects_by_chapter_wide"), 3},
                                              {QStringLiteral("projects_in_chapter"), 3},
                                              {QStringLiteral("raw_remittances"), 4},
                                              {QStringLiteral("sarfasl_list"), 2},
                                              {QStringLiteral("shahr_list"), 2},
                                              {QStringLiteral("source_projects"), 3},
                                              {QStringLiteral("source_representative"), 3},
                                              {QStringLiteral("temporary_cover"), 60},
                                              {QStringLiteral("tender_report"), 1},
                                              {QStringLiteral("treasury_documents_by_plan"), 2},
                                              {QStringLiteral("treasury_documents_by_project"), 2},
                                              {QStringLiteral("treasury_form"), 1},
                                              {QStringLiteral("treasury_general"), 1},
                                              {QStringLiteral("trust_cover_contractor"), 60},
                                              {QStringLiteral("trust_cover_office"), 60},
                                              {QStringLiteral("two_programmes"), 1},
                                              {QStringLiteral("undelivered_list"), 1},
                                              {QStringLiteral("undelivered_list_sheet"), 3},
                                              {QStringLiteral("vat_list"), 3},
                                              {QStringLiteral("work_balance"), 6},
                                              {QStringLiteral("works_list"), 3},
                                              {QStringLiteral("works_list_sheet"), 1},
                                              {QStringLiteral("yearly_by_contract"), 60},
                                              {QStringLiteral("yearly_by_project"), 60},
                                              {QStringLiteral("yearly_prepayment_list"), 2}};
    return pages;
}

// The templates that print the sample on more pages than before, and on how many: their figures did not fit before,
// printed cut at their cells' edges (a table now continued over a second page for its columns of amounts, the
// county's list whose figures were cut, statement 15/2 whose titles stood on each other). Each must still print
// more pages than before, so the list only shrinks.
const QHash<QString, int> &longerSinceTheirFiguresFit() {
    static const QHash<QString, int> pages = {{QStringLiteral("contract_payment_statement"), 7},
                                              {QStringLiteral("county_projects_single_county"), 4},
                                              {QStringLiteral("distribution"), 120},
                                              {QStringLiteral("plans_by_chapter_credit"), 6},
                                              {QStringLiteral("plans_by_chapter_paid"), 6},
                                              {QStringLiteral("projects_by_chapter"), 8}};
    return pages;
}

} // namespace

// Every compiled-in template over the sample's sixty rows prints on no more pages than before the widening. With
// VARTASH_LENGTH_DATA=<folder> each template's data is written there as <name>.json, for an earlier build's
// vartash_report_render to lay out.
TEST(TemplateLength, everyTemplatePrintsTheSampleOnNoMorePagesThanBeforeTheWidening) {
    const QString dataFolder = qEnvironmentVariable("VARTASH_LENGTH_DATA");
    QStringList longer, table;
    int compared = 0;
    for (const QString &path : templatePaths()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray json = file.readAll();
        QString error;
        const ReportTemplate reportTemplate = ReportTemplate::fromJson(json, &error);
        ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
        const ReportData data = templateData(QJsonDocument::fromJson(json).object(), reportTemplate.masterDataset,
                                             kSampleRows, sampleValue);
        const QString name = QFileInfo(path).completeBaseName();
        if (!dataFolder.isEmpty()) {
            QFile out(QDir(dataFolder).filePath(name + QStringLiteral(".json")));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << out.fileName().toStdString();
            out.write(QJsonDocument(dataJson(data)).toJson());
        }
        const ReportDocument document = layoutReport(reportTemplate, data);
        EXPECT_TRUE(document.errors.isEmpty())
            << path.toStdString() << ": " << document.errors.join(u' ').toStdString();
        const int pages = int(document.pages.size());
        const int before = pagesBefore().value(name, -1);
        table << QStringLiteral("%1 %2 %3").arg(name).arg(before).arg(pages);
        if (before < 0) continue; // a template of later days
        ++compared;
        const int allowed = longerSinceTheirFiguresFit().value(name, before);
        if (pages > allowed) longer << QStringLiteral("%1: %2 pages, %3 before").arg(name).arg(pages).arg(allowed);
        if (allowed > before && pages <= before)
            longer << QStringLiteral("%1: %2 pages, as before: take it off the list").arg(name).arg(pages);
    }
    // VARTASH_LENGTH_LIST=1 lists every template: its name, its pages before and now.
    if (qEnvironmentVariableIsSet("VARTASH_LENGTH_LIST"))
        for (const QString &line : std::as_const(table)) qInfo().noquote() << "PAGES" << line;
    EXPECT_GE(compared, 100) << "the templates' earlier lengths are known";
    EXPECT_TRUE(longer.isEmpty()) << longer.size() << " templates print the sample on more pages than before:\n"
                                  << longer.join(u'\n').toStdString();
}

namespace {

// Where the lines of a text stand on its page (mm): each line as wide as its letters, placed in its box by the
// text's alignment. None for a turned text.
QVector<QRectF> inkOf(const PageElement &e) {
    constexpr double kDpi = 600.0;
    const double px = kDpi / 25.4;
    if (qAbs(std::fmod(e.rotation, 180.0)) > 1.0) return {};
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return image;
    }();
    const QFontMetricsF metrics(QFont(makeFont(e.font), &device), &device);
    const QVector<QRectF> boxes = textLineBoxes(e, QRectF(0.0, 0.0, e.rect.width() * px, e.rect.height() * px), px);
    QVector<QRectF> ink;
    for (int i = 0; i < e.lines.size() && i < boxes.size(); ++i) {
        const QString &line = e.lines.at(i);
        const double width = metrics.horizontalAdvance(line);
        if (width <= 0.0) continue;
        const QRectF &box = boxes.at(i);
        const double left = (e.align & Qt::AlignLeft)      ? box.left()
                            : (e.align & Qt::AlignHCenter) ? box.center().x() - width / 2
                                                           : box.right() - width;
        const double baseline =
            box.top() + (box.height() - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent();
        const QRectF letters = metrics.tightBoundingRect(line).translated(left, baseline);
        ink << QRectF(e.rect.left() + letters.left() / px, e.rect.top() + letters.top() / px, letters.width() / px,
                      letters.height() / px);
    }
    return ink;
}

} // namespace

// Every compiled-in template over the sample's rows: no printed line stands on another (their letters overlap by
// less than a fifth of a millimetre). The consolidated review painted its captions «براساس قرارداد» and «براساس
// پروژه» under its column headings, and the payment detail its project's status headings on their figures: a
// heading reaching to the bottom of a band that grew stood over what lies below it.
TEST(TemplateOverlap, noPrintedLineStandsOnAnother) {
    QStringList failures;
    int lines = 0;
    for (const QString &path : templatePaths()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray json = file.readAll();
        QString error;
        const ReportTemplate reportTemplate = ReportTemplate::fromJson(json, &error);
        ASSERT_TRUE(reportTemplate.isValid()) << path.toStdString() << ": " << error.toStdString();
        const ReportDocument document =
            layoutReport(reportTemplate, templateData(QJsonDocument::fromJson(json).object(),
                                                      reportTemplate.masterDataset, kSampleRows, sampleValue));
        for (int p = 0; p < qMin(2, int(document.pages.size())); ++p) {
            QVector<std::pair<const PageElement *, QRectF>> placed;
            for (const PageElement &e : document.pages.at(p).elements)
                if (e.kind == PageElement::Text)
                    for (const QRectF &ink : inkOf(e)) placed.append({&e, ink});
            lines += int(placed.size());
            for (qsizetype i = 0; i < placed.size(); ++i)
                for (qsizetype j = i + 1; j < placed.size(); ++j) {
                    if (placed.at(i).first == placed.at(j).first) continue;
                    const QRectF both = placed.at(i).second.intersected(placed.at(j).second);
                    if (both.width() < 0.2 || both.height() < 0.2) continue;
                    const auto where = [](const PageElement *e) {
                        return QStringLiteral("\"%1\" at %2,%3")
                            .arg(e->text.left(40))
                            .arg(e->rect.x(), 0, 'f', 1)
                            .arg(e->rect.y(), 0, 'f', 1);
                    };
                    failures << path + QStringLiteral(" p") + QString::number(p + 1) + QStringLiteral(": ") +
                                    where(placed.at(i).first) + QStringLiteral(" on ") + where(placed.at(j).first);
                }
        }
    }
    EXPECT_GT(lines, 10000) << "the templates' lines are laid out";
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " lines stand on others, the first:\n"
                                    << failures.mid(0, 40).join(u'\n').toStdString();
}

// The consolidated review's amounts stand under two captions, «براساس قرارداد» and «براساس پروژه», each over the
// headings of its columns: a figure of each of those 22 columns too wide for its cell is named in the preview's
// notice by its caption and its heading as the page prints them. With the captions painted under the headings, the
// notice named each of them by its caption alone.
TEST(TemplateOverlap, theConsolidatedReviewsNoticeNamesEachColumnByItsCaptionAndHeading) {
    const QString path = QStringLiteral(":/contracts/templates/consolidated_review.json");
    QString error;
    const ReportTemplate reportTemplate = ReportTemplate::load(path, &error);
    ASSERT_TRUE(reportTemplate.isValid()) << error.toStdString();
    ASSERT_TRUE(reportTemplate.pageHeader && reportTemplate.master);
    // The captions, the headings under them and the field each heading's column prints.
    QList<std::pair<QRectF, QString>> captions;
    for (const TemplateItem &item : reportTemplate.pageHeader->items)
        if (item.kind == TemplateItem::Text && item.parts.size() == 1 &&
            item.parts.first().literal.startsWith(u"براساس"))
            captions.append({item.rect, item.parts.first().literal});
    ASSERT_EQ(captions.size(), 2);
    QHash<QString, QString> expected; // field -> the column as the notice names it
    for (const TemplateItem &heading : reportTemplate.pageHeader->items) {
        if (heading.kind != TemplateItem::Text || heading.parts.size() != 1) continue;
        const auto caption = std::find_if(captions.cbegin(), captions.cend(), [&](const auto &c) {
            return heading.rect.top() >= c.first.bottom() - 0.01 && heading.rect.left() >= c.first.left() - 0.01 &&
                   heading.rect.right() <= c.first.right() + 0.01;
        });
        if (caption == captions.cend()) continue;
        for (const TemplateItem &cell : reportTemplate.master->items) {
            if (cell.kind != TemplateItem::Text || cell.parts.size() != 1 ||
                qAbs(cell.rect.left() - heading.rect.left()) > 0.01)
                continue;
            const QString field = cell.parts.first().expression.source().trimmed();
            expected.insert(field, caption->second + QStringLiteral(" / ") +
                                       QString(heading.parts.first().literal).replace(u'\n', u' ').simplified());
        }
    }
    ASSERT_EQ(expected.size(), 22) << "the columns under the captions";
    // Three columns at a time over the three rows: the notice names its first ten cells.
    QStringList fields = expected.keys();
    fields.sort();
    QStringList missing;
    for (qsizetype first = 0; first < fields.size(); first += 3) {
        QHash<QString, QVariant> texts;
        for (const QString &field : fields.mid(first, 3))
            texts.insert(field.toLower(), QString(60, u'7')); // no cell holds sixty digits: each prints a marker
        ReportPreview preview(widestDocument(path, 15, false, texts));
        preview.show();
        const auto *notice = preview.findChild<QLabel *>(QStringLiteral("markerNotice"));
        ASSERT_TRUE(notice);
        for (const QString &field : fields.mid(first, 3))
            if (!notice->text().contains(QStringLiteral("ستون «%1»").arg(expected.value(field))))
                missing << field + u' ' + expected.value(field) + u'\n' + notice->text().section(u'\n', 1, 1);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " columns the notice does not name as printed:\n"
                                   << missing.join(u'\n').toStdString();
}
