#include "reports/analysis/negative_chapters_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/chapters.h"
#include "common/legacy_numbering.h"
#include "reports/analysis/analysis_context.h"

#include <QHash>

#include <array>

namespace vartash::reports::analysis {

using absorption::storedAmount;
using absorption::WriteBackRow;

std::optional<report::ReportDataset> NegativeChaptersRules::run(const QSqlDatabase &db, const ReportProgress &progress,
                                                                QString *error) {
    absorption::AbsorptionRequest request;
    request.keyColumns = {QStringLiteral("proje"), QStringLiteral("riz_fasl")};
    absorption::Measure measure = absorption::Measure::codes(legacyNumberingRule(LegacyVariant::Plain));
    measure.categoryCount = PaidCategoryCount;
    request.measures = {measure};
    request.edgeColumns = {QStringLiteral("barname"), QStringLiteral("manb")};
    // Tens of thousands of projects and chapters, each of tens of codes: the database sums the categories and joins
    // each key's last line, so one row per key comes back; the totals and first lines are not read.
    request.sumInDatabase = true;
    request.categoriesInDatabase = true;
    request.totalsInDatabase = false;
    request.firstLines = false;
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, request);
    if (!computed.ok()) {
        if (error) *error = computed.error();
        return std::nullopt;
    }

    QStringList receivedColumns;
    for (int slot = 1; slot <= 10; ++slot) receivedColumns << QStringLiteral("daryafti%1").arg(slot);
    const auto credits =
        readRows(db, {QStringLiteral("atbar_ablagi"), QStringList{QStringLiteral("proje")} + receivedColumns, {}, {}},
                 error);
    if (!credits) return std::nullopt;
    QHash<QString, std::array<qint64, 10>> received;
    for (const QVariantMap &row : *credits) {
        if (row.value(QStringLiteral("proje")).isNull()) continue;
        auto it = received.find(row.value(QStringLiteral("proje")).toString());
        if (it == received.end()) it = received.insert(row.value(QStringLiteral("proje")).toString(), {});
        for (int i = 0; i < 10; ++i) (*it)[size_t(i)] += amountFromVariant(row.value(receivedColumns.at(i)));
    }
    const auto chapterRows =
        readRows(db, {QStringLiteral("Fosol"), {QStringLiteral("ID"), QStringLiteral("Cod")}, {}, {QStringLiteral("Cod")}},
                 error);
    if (!chapterRows) return std::nullopt;
    const auto projects = readRows(db,
                                   {QStringLiteral("list_proje"),
                                    {QStringLiteral("ID"), QStringLiteral("cod_proje"), QStringLiteral("tarh"),
                                     QStringLiteral("onvan_proje")},
                                    {},
                                    {QStringLiteral("ID")}},
                                   error);
    if (!projects) return std::nullopt;

    TableWrite projectWrite{QStringLiteral("list_proje"), {}};
    TableWrite chapterWrite{QStringLiteral("Fosol"), {}};
    report::ReportDataset print({QStringLiteral("tarh"), QStringLiteral("cod_proje"), QStringLiteral("onvan_proje"),
                                 QStringLiteral("p_p"), QStringLiteral("jam_pardakht")});
    qint64 done = 0;
    for (const QVariantMap &project : *projects) {
        const QVariant code = project.value(QStringLiteral("cod_proje"));
        const std::array<qint64, 10> got = code.isNull() ? std::array<qint64, 10>{} : received.value(code.toString());
        QVariant flagRemainder, flagChapter, flagSource; // empty unless a chapter is negative
        QList<WriteBackRow> chapterFigures;
        for (const QVariantMap &chapterRow : *chapterRows) {
            const QString chapterCode = chapterRow.value(QStringLiteral("Cod")).toString();
            const Chapter *chapter = findChapter(chapterCode);
            const qint64 daryafti = chapter ? got[size_t(chapter->slot - 1)] : 0;
            PaidAmounts paid;
            qint64 total = 0, remainder = 0;
            QString lastSource;
            if (!code.isNull() && !chapterRow.value(QStringLiteral("Cod")).isNull()) {
                const absorption::KeyFigures &f = computed.at(absorption::Key{code.toString(), chapterCode});
                if (!f.lastLine.isEmpty() && !f.lastLine.at(0).toString().isEmpty()) {
                    paid = f.measures.first().paid();
                    paid.heldApart = 0;
                    total = paid.jam_pardakht();
                    remainder = daryafti - total;
                    lastSource = f.lastLine.at(1).toString();
                }
            }
            if (remainder < 0) {
                if (lastSource != QStringLiteral("2")) flagSource = QStringLiteral("1");
                flagRemainder = storedAmount(remainder);
                flagChapter = chapterCode;
            }
            chapterFigures.append(
                WriteBackRow{db::Condition::equals(QStringLiteral("ID"), chapterRow.value(QStringLiteral("ID"))),
                             {{QStringLiteral("daryafti"), storedAmount(daryafti)},
                              {QStringLiteral("t_p"), storedAmount(paid.t_p)},
                              {QStringLiteral("p_p"), storedAmount(paid.p_p)},
                              {QStringLiteral("a_h"), storedAmount(paid.a_h)},
                              {QStringLiteral("h_g"), storedAmount(paid.h_g)},
                              {QStringLiteral("jam_pardakht"), storedAmount(total)},
                              {QStringLiteral("mande"), storedAmount(remainder)}}});
        }
        // The chapters are left holding the figures of the last project.
        chapterWrite.rows = chapterFigures;
        projectWrite.rows.append(
            WriteBackRow{db::Condition::equals(QStringLiteral("ID"), project.value(QStringLiteral("ID"))),
                         {{QStringLiteral("jam_pardakht"), flagRemainder.isNull() ? QVariant() : flagRemainder},
                          {QStringLiteral("p_p"), flagChapter.isNull() ? QVariant() : flagChapter},
                          {QStringLiteral("manb"), flagSource.isNull() ? QVariant() : flagSource}}});
        if (!flagRemainder.isNull() && flagSource.toString() == QStringLiteral("1"))
            print.addRow(QVariantList{project.value(QStringLiteral("tarh")), code,
                                      project.value(QStringLiteral("onvan_proje")), flagChapter,
                                      parseAmount(flagRemainder.toString())});
        if (progress) progress(++done, projects->size());
    }
    if (!writeTables(db, {projectWrite, chapterWrite}, error)) return std::nullopt;
    return print;
}

} // namespace vartash::reports::analysis
