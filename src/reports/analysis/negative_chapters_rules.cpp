#include "reports/analysis/negative_chapters_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/chapters.h"
#include "common/legacy_numbering.h"
#include "reports/analysis/analysis_tables.h"
#include "common/refusal_text.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace vartash::reports::analysis {

using absorption::storedAmount;
using absorption::WriteBackRow;

namespace {

// What a project's lines in one chapter paid, as the flags read it: only where the chapter's last line has a plan.
struct ChapterPaid {
    bool counted = false;
    bool lastSourceIs2 = false; // the last line's source is "2"
    PaidAmounts paid;
};

// The index of a text among the distinct texts met so far, a new one taking the next.
int indexOf(QHash<QString, int> &indexes, const QString &text) {
    auto it = indexes.constFind(text);
    if (it == indexes.cend()) it = indexes.insert(text, int(indexes.size()));
    return *it;
}

} // namespace

std::optional<report::ReportDataset> NegativeChaptersRules::run(const QSqlDatabase &db, const ReportProgress &progress,
                                                                QString *error) {
    QStringList receivedColumns;
    for (int slot = 1; slot <= 10; ++slot) receivedColumns << QStringLiteral("daryafti%1").arg(slot);
    const auto credits = readRows(
        db, {QStringLiteral("atbar_ablagi"), QStringList{QStringLiteral("proje")} + receivedColumns, {}, {}}, error);
    if (!credits) return std::nullopt;
    // Per project its received columns over its credit rows, added exactly; held to 64 bits where a chapter reads one.
    QHash<QString, std::array<AmountSum, 10>> received;
    for (const QVariantMap &row : *credits) {
        if (row.value(QStringLiteral("proje")).isNull()) continue;
        auto it = received.find(row.value(QStringLiteral("proje")).toString());
        if (it == received.end()) it = received.insert(row.value(QStringLiteral("proje")).toString(), {});
        for (int i = 0; i < 10; ++i) (*it)[size_t(i)].add(amountFromVariant(row.value(receivedColumns.at(i))));
    }
    const auto chapterRows = readRows(
        db, {QStringLiteral("Fosol"), {QStringLiteral("ID"), QStringLiteral("Cod")}, {}, {QStringLiteral("Cod")}},
        error);
    if (!chapterRows) return std::nullopt;
    const auto projects = readRows(
        db,
        {QStringLiteral("list_proje"),
         {QStringLiteral("ID"), QStringLiteral("cod_proje"), QStringLiteral("tarh"), QStringLiteral("onvan_proje"),
          QStringLiteral("jam_pardakht"), QStringLiteral("p_p"), QStringLiteral("manb")},
         {},
         {QStringLiteral("ID")}},
        error);
    if (!projects) return std::nullopt;

    // Each chapter's code, slot and row identity, looked up once rather than per project.
    struct ChapterColumn {
        QString code;
        bool nullCode = false;
        int slot = 0; // 0: not a known chapter
        QVariant id;
        int codeIndex = -1; // among the distinct chapter codes; -1 for a null code
    };
    QList<ChapterColumn> chapters;
    chapters.reserve(chapterRows->size());
    QHash<QString, int> chapterCodes; // distinct code -> index
    for (const QVariantMap &chapterRow : *chapterRows) {
        const QVariant cod = chapterRow.value(QStringLiteral("Cod"));
        const Chapter *chapter = findChapter(cod.toString());
        int codeIndex = -1;
        if (!cod.isNull()) codeIndex = indexOf(chapterCodes, cod.toString());
        chapters << ChapterColumn{cod.toString(), cod.isNull(), chapter ? chapter->slot : 0,
                                  chapterRow.value(QStringLiteral("ID")), codeIndex};
    }
    QHash<QString, int> projectCodes; // distinct project code -> index
    for (const QVariantMap &project : *projects) {
        const QVariant code = project.value(QStringLiteral("cod_proje"));
        if (!code.isNull()) indexOf(projectCodes, code.toString());
    }

    // Only the keys of a listed project and chapter are kept, in one flat table, rather than every key's figures.
    const qsizetype chapterCount = chapterCodes.size();
    std::vector<ChapterPaid> paidIn(size_t(projectCodes.size() * chapterCount));
    const auto keep = [&](const absorption::Key &key, const absorption::KeyFigures &f) {
        if (key.isNull(0) || key.isNull(1)) return;
        const auto project = projectCodes.constFind(key.text(0));
        const auto chapter = chapterCodes.constFind(key.text(1));
        if (project == projectCodes.cend() || chapter == chapterCodes.cend()) return;
        if (f.lastLine.isEmpty() || f.lastLine.at(0).toString().isEmpty()) return;
        ChapterPaid &out = paidIn[size_t(*project * chapterCount + *chapter)];
        out.counted = true;
        out.paid = f.measures.first().paid();
        out.lastSourceIs2 = f.lastLine.at(1).toString() == QStringLiteral("2");
    };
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
    request.keyOrder = false; // kept by index, not in order
    const auto restart = [&] { std::fill(paidIn.begin(), paidIn.end(), ChapterPaid{}); };
    // Refused keys as the print goes: projects in their table's order, each project's chapters in code order; a key
    // of no listed project or chapter last.
    const auto place = [](const QHash<QString, int> &indices, const absorption::Key &key, int part) {
        return key.isNull(part) ? indices.size() : indices.value(key.text(part), int(indices.size()));
    };
    const auto printOrder = [&](const absorption::Key &a, const absorption::Key &b) {
        return std::pair(place(projectCodes, a, 0), place(chapterCodes, a, 1)) <
               std::pair(place(projectCodes, b, 0), place(chapterCodes, b, 1));
    };
    if (!eachKeyFigures(db, request, keep, restart, error, {QStringLiteral("كد پروژه"), QStringLiteral("فصل")},
                        printOrder))
        return std::nullopt;

    struct ChapterFigures {
        qint64 daryafti = 0, total = 0, remainder = 0;
        PaidAmounts paid;
    };
    std::vector<ChapterFigures> figures(size_t(chapters.size()));

    // The flagged remainder is what the print lists under the chapter; the chapters hold a project's figures.
    TableWrite projectWrite{
        QStringLiteral("list_proje"), {}, {{QStringLiteral("jam_pardakht"), QStringLiteral("مانده")}}};
    projectWrite.rows.reserve(projects->size());
    QHash<QString, QString> chapterCaptions = absorptionColumnCaptions();
    chapterCaptions.insert(QStringLiteral("mande"), QStringLiteral("مانده از دريافتي"));
    TableWrite chapterWrite{QStringLiteral("Fosol"), {}, chapterCaptions};
    QList<RefusedKey> pastRange; // the projects' chapters whose figures pass 64 bits, in print order
    report::ReportDataset print({QStringLiteral("tarh"), QStringLiteral("cod_proje"), QStringLiteral("onvan_proje"),
                                 QStringLiteral("p_p"), QStringLiteral("jam_pardakht")});
    qint64 done = 0;
    for (const QVariantMap &project : *projects) {
        const QVariant code = project.value(QStringLiteral("cod_proje"));
        const std::array<AmountSum, 10> got =
            code.isNull() ? std::array<AmountSum, 10>{} : received.value(code.toString());
        const QPair<QString, QString> named{QStringLiteral("كد پروژه"), code.toString()};
        const qsizetype projectIndex = code.isNull() ? -1 : projectCodes.value(code.toString());
        QVariant flagRemainder, flagChapter, flagSource; // empty unless a chapter is negative
        for (qsizetype c = 0; c < chapters.size(); ++c) {
            const ChapterColumn &chapter = chapters.at(c);
            ChapterFigures &out = figures[size_t(c)];
            out = ChapterFigures{};
            // The received sum and the remainder as the print heads them; those past 64 bits stop the run before
            // anything is written, every project and chapter named.
            RefusedKey refused{{named, {QStringLiteral("فصل"), chapter.code}}, {}};
            bool received = true;
            if (chapter.slot) {
                const AmountSum &daryafti = got[size_t(chapter.slot - 1)];
                if (daryafti.fits())
                    out.daryafti = *daryafti.value();
                else
                    refused.figures << figureAt(QStringLiteral("دريافتي"), daryafti.wide());
                received = daryafti.fits();
            }
            bool lastSourceIs2 = false;
            if (projectIndex >= 0 && !chapter.nullCode) {
                const ChapterPaid &f = paidIn[size_t(projectIndex * chapterCount + chapter.codeIndex)];
                if (f.counted) {
                    out.paid = f.paid;
                    out.paid.heldApart = 0;
                    out.total = out.paid.jam_pardakht();
                    const AmountSum remainder = AmountSum(out.daryafti).subtract(out.total);
                    if (received && remainder.fits())
                        out.remainder = *remainder.value();
                    else if (received)
                        refused.figures << figureAt(QStringLiteral("مانده از دريافتي"), remainder.wide());
                    lastSourceIs2 = f.lastSourceIs2;
                }
            }
            if (!refused.figures.isEmpty()) addRefused(pastRange, refused);
            if (out.remainder < 0) {
                if (!lastSourceIs2) flagSource = QStringLiteral("1");
                flagRemainder = storedAmount(out.remainder);
                flagChapter = chapter.code;
            }
        }
        projectWrite.rows.append(
            WriteBackRow{db::Condition::equals(QStringLiteral("ID"), project.value(QStringLiteral("ID"))),
                         {{QStringLiteral("jam_pardakht"), flagRemainder.isNull() ? QVariant() : flagRemainder},
                          {QStringLiteral("p_p"), flagChapter.isNull() ? QVariant() : flagChapter},
                          {QStringLiteral("manb"), flagSource.isNull() ? QVariant() : flagSource}},
                         {named}});
        if (!flagRemainder.isNull() && flagSource.toString() == QStringLiteral("1"))
            print.addRow(QVariantList{project.value(QStringLiteral("tarh")), code,
                                      project.value(QStringLiteral("onvan_proje")), flagChapter,
                                      parseAmount(flagRemainder.toString())});
        if (progress) progress(++done, projects->size());
    }
    if (!pastRange.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, pastRange);
        return std::nullopt;
    }
    // The chapters are left holding the figures of the last project.
    if (!projects->isEmpty())
        for (qsizetype c = 0; c < chapters.size(); ++c) {
            const ChapterFigures &f = figures[size_t(c)];
            chapterWrite.rows.append(WriteBackRow{db::Condition::equals(QStringLiteral("ID"), chapters.at(c).id),
                                                  {{QStringLiteral("daryafti"), storedAmount(f.daryafti)},
                                                   {QStringLiteral("t_p"), storedAmount(f.paid.t_p)},
                                                   {QStringLiteral("p_p"), storedAmount(f.paid.p_p)},
                                                   {QStringLiteral("a_h"), storedAmount(f.paid.a_h)},
                                                   {QStringLiteral("h_g"), storedAmount(f.paid.h_g)},
                                                   {QStringLiteral("jam_pardakht"), storedAmount(f.total)},
                                                   {QStringLiteral("mande"), storedAmount(f.remainder)}},
                                                  {{QStringLiteral("فصل"), chapters.at(c).code}}});
        }
    // The projects that already hold their flags are left alone, so a repeated run writes little.
    dropUnchanged(projectWrite, *projects);
    if (!writeTables(db, {projectWrite, chapterWrite}, error)) return std::nullopt;
    return print;
}

} // namespace vartash::reports::analysis
