/*
 * Works out the credit and payments of each chapter in Fosol under the chosen criteria, stores
 * them there and lays them out for the print. run loads the chapters, turns the criteria into one
 * condition for credit rows and another for payment lines, and sums both under one snapshot. Sums
 * past 64 bits, figures wider than their column and totals the print could not hold each refuse
 * the run before anything is written. printRows serves both as the last of these checks and as the
 * source of the printed rows.
 */
#include "reports/counties_years/chapter_representative_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "reports/absorption/line_figures.h"
#include "reports/absorption/names_taken_as_one.h"
#include "common/refusal_text.h"
#include "reports/counties_years/county_absorption_rules.h"
#include "reports/county_texts.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <memory>

namespace vartash::reports {

namespace {

using namespace county_texts;

// Each criterion with a text narrows by its column of `table`, read as that column reads a typed text (the county as
// a name); the columns differ between credit rows and lines.
db::Condition narrowed(const ChapterCriteria &c, const QString &table, const QString &source, const QString &plan,
                       const QString &project, const QString &county) {
    // The parts are joined with AND and an empty text adds none, so criteria left wholly empty
    // narrow nothing.
    db::Condition where;
    const QList<QPair<QString, QString>> parts = {
        {source, c.sourceCode}, {plan, c.plan}, {project, c.project}, {county, c.county}};
    for (const auto &[column, value] : parts)
        if (!value.isEmpty()) where &= db::Condition::typedEquals(table, column, value);
    return where;
}

std::optional<QVector<ChapterFigures>> readChapters(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // This order is also the order of the print and of the refusals; ID settles it between rows
    // with the same code.
    if (!query.exec(QStringLiteral("SELECT ID, Cod, Fasl, atbar, takhsis, daryafti FROM Fosol ORDER BY Cod, ID"))) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    QVector<ChapterFigures> chapters;
    while (query.next()) {
        ChapterFigures c;
        c.id = query.value(0).toLongLong();
        // NULL is kept as a null QString. The code is later the key under which the chapter's
        // payments are looked up.
        c.cod = query.value(1).isNull() ? QString() : query.value(1).toString();
        c.fasl = query.value(2).toString();
        // The stored credit figures matter: a chapter for which run computes no credit is printed
        // with these.
        c.atbar = amountFromVariant(query.value(3));
        c.takhsis = amountFromVariant(query.value(4));
        c.daryafti = amountFromVariant(query.value(5));
        chapters.append(c);
    }
    return chapters;
}

} // namespace

db::Condition ChapterRepresentativeRules::creditRows(const ChapterCriteria &criteria) {
    return narrowed(criteria, QStringLiteral("atbar_ablagi"), QStringLiteral("cod_manb"), QStringLiteral("barname"),
                    QStringLiteral("proje"), QStringLiteral("shahrstan"));
}

db::Condition ChapterRepresentativeRules::lines(const ChapterCriteria &criteria) {
    return narrowed(criteria, QStringLiteral("zir_form_sabt_hazina"), QStringLiteral("manb"), QStringLiteral("barname"),
                    QStringLiteral("proje"), QStringLiteral("giranda"));
}

QString ChapterRepresentativeRules::subtitle(const ChapterCriteria &criteria) {
    QString out;
    bool any = false;
    auto add = [&](const QString &code, const QString &first, const QString &after, const QString &shown) {
        if (code.isEmpty()) return;
        // The first criterion present takes its opening caption, later ones their joining caption.
        // With only plan and project given, the result is kSubPlan, the plan, kSubAndProject, the
        // project.
        out += (any ? after : first) + shown;
        any = true;
    };
    // Nothing can come before the source, so both captions are the same. Its code decides whether
    // it appears, but its title is what is shown.
    add(criteria.sourceCode, kSubSource, kSubSource, criteria.sourceTitle);
    add(criteria.plan, kSubPlan, kSubAndPlan, criteria.plan);
    add(criteria.project, kSubProject, kSubAndProject, criteria.project);
    add(criteria.county, kSubCounty, kSubAndCounty, criteria.county);
    return out;
}

namespace {

// A chapter as the print names it: its code and its title.
RefusedKey chapterKey(const ChapterFigures &chapter) {
    return {{{QStringLiteral("كد فصل"), chapter.cod}, {QStringLiteral("عنوان فصل"), chapter.fasl}}, {}};
}

} // namespace

std::optional<QVector<ChapterFigures>> ChapterRepresentativeRules::run(const QSqlDatabase &db,
                                                                       const ChapterCriteria &criteria, QString *error,
                                                                       QString *notice) {
    auto chapters = readChapters(db, error);
    if (!chapters) return std::nullopt;
    // Only the county is matched as a name, so without a county criterion there is nothing to tell
    // about names taken as one.
    if (notice && !criteria.county.isEmpty()) {
        const auto counties =
            readListRows(db, QStringLiteral("shahr"), QStringLiteral("Cod"), QStringLiteral("Shahr"), error);
        if (!counties) return std::nullopt;
        *notice = namesTakenAsOne(kCountyTable, *counties, criteria.county);
    }

    // Payments and credit are read in one snapshot, which ends before the figures are written.
    auto snapshot = std::make_unique<absorption::ReadSnapshot>(db);
    if (!snapshot->ok()) {
        if (error) *error = snapshot->error();
        return std::nullopt;
    }
    absorption::AbsorptionRequest paid;
    paid.keyColumns = {QStringLiteral("riz_fasl")};
    paid.lines = lines(criteria);
    paid.measures = {absorption::Measure::paid(PaidVariant::A | PaidVariant::B)};
    const absorption::AbsorptionResult payments = absorption::computeAbsorption(db, paid);

    absorption::AbsorptionRequest credit;
    // An empty IN list matches no line: this request is for the credit alone.
    credit.lines = db::Condition::in(QStringLiteral("ID"), {});
    QStringList amounts;
    // The order fixes where each sum lands: atbar1 to atbar10 at 0 to 9, takhsis at 10 to 19,
    // daryafti at 20 to 29.
    for (const char *prefix : {"atbar", "takhsis", "daryafti"})
        for (int n = 1; n <= 10; ++n) amounts << QString::fromLatin1(prefix) + QString::number(n);
    credit.credit = absorption::CreditRequest{QStringLiteral("atbar_ablagi"), {}, creditRows(criteria), amounts};
    const absorption::AbsorptionResult credits = absorption::computeAbsorption(db, credit);
    // Overflowed keys are let through to the refusal below, which names them; any other failure
    // ends the run here.
    for (const auto *r : {&payments, &credits})
        if (!r->ok() && r->overflowedKeys().isEmpty()) {
            if (error) *error = r->error();
            return std::nullopt;
        }
    snapshot.reset();
    if (!payments.ok() || !credits.ok()) {
        // Sums past 64 bits: every chapter whose payments pass, in print order; the credit is summed over all
        // chapters' rows at once, so it names every chapter's credit.
        QList<RefusedKey> refused;
        if (!credits.ok())
            refused << RefusedKey{{{QString(), QStringLiteral("همه فصلها")}},
                                  {QStringLiteral("اعتبار يا تخصيص يا دريافتي")}};
        for (const ChapterFigures &c : std::as_const(*chapters))
            if (payments.overflowedKeys().contains(absorption::Key{c.cod}))
                refused << RefusedKey{chapterKey(c).parts, {QStringLiteral("پرداختي")}};
        // Payments may carry a chapter code that Fosol lacks. Such an overflow stops the run too,
        // and is named by its code alone after the listed chapters.
        for (const absorption::Key &key : payments.overflowedKeys())
            if (std::none_of(chapters->cbegin(), chapters->cend(),
                             [&](const ChapterFigures &c) { return absorption::Key{c.cod} == key; }))
                refused << RefusedKey{{{QStringLiteral("كد فصل"), key.text(0)}}, {QStringLiteral("پرداختي")}};
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    // The credit request has no key columns, so its one row of sums stands under the empty key.
    const std::vector<qint64> sums = credits.at(absorption::Key{}).credit;

    QList<FigureWrite> writes;
    for (ChapterFigures &c : *chapters) {
        QList<QPair<QString, QVariant>> values;
        const int n = CountyAbsorptionRules::chapterIndex(c.cod);
        // Each chapter index from 1 to 10 picks one column of each group: index 3 reads sums 2, 12
        // and 22. A chapter without an index keeps the credit read from Fosol, and its three
        // credit columns are not written.
        if (n > 0 && sums.size() == 30) {
            c.creditComputed = true;
            c.atbar = sums[size_t(n - 1)];
            c.takhsis = sums[size_t(10 + n - 1)];
            c.daryafti = sums[size_t(20 + n - 1)];
            values = {{QStringLiteral("atbar"), plainAmount(c.atbar)},
                      {QStringLiteral("takhsis"), plainAmount(c.takhsis)},
                      {QStringLiteral("daryafti"), plainAmount(c.daryafti)}};
        }
        // Payments were grouped by riz_fasl, so the chapter's code is the key. The payment columns
        // are written for every chapter, whether or not its credit was computed.
        c.paid = payments.at(absorption::Key{c.cod}).measures.value(0).paid();
        values << QPair<QString, QVariant>{QStringLiteral("t_p"), plainAmount(c.paid.t_p)}
               << QPair<QString, QVariant>{QStringLiteral("p_p"), plainAmount(c.paid.p_p)}
               << QPair<QString, QVariant>{QStringLiteral("a_h"), plainAmount(c.paid.a_h)}
               << QPair<QString, QVariant>{QStringLiteral("h_g"), plainAmount(c.paid.h_g)}
               << QPair<QString, QVariant>{QStringLiteral("jam_pardakht"), plainAmount(c.paid.jam_pardakht())};
        writes.append({c.id, values});
    }
    const QHash<QString, QString> &captions = absorptionColumnCaptions();
    // One write was appended for each chapter, in order, so write i belongs to chapter i.
    const QList<RefusedKey> wide = figuresPastColumns(QStringLiteral("Fosol"), writes, captions,
                                                      [&](qsizetype i) { return chapterKey(chapters->at(i)); });
    if (!wide.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    // What the print works out is checked too before anything is written.
    if (!printRows(*chapters, error)) return std::nullopt;
    if (!writeFigures(db, QStringLiteral("Fosol"), writes, error)) return std::nullopt;
    return chapters;
}

// run calls this for its checks alone and drops the rows. A refusal gives no rows at all, never a
// partial print.
std::optional<report::ReportDataset> ChapterRepresentativeRules::printRows(const QVector<ChapterFigures> &chapters,
                                                                           QString *error) {
    report::ReportDataset rows({QStringLiteral("cod"), QStringLiteral("Fasl"), QStringLiteral("atbar"),
                                QStringLiteral("takhsis"), QStringLiteral("daryafti"), QStringLiteral("t_p"),
                                QStringLiteral("p_p"), QStringLiteral("a_h"), QStringLiteral("h_g"),
                                QStringLiteral("jam_pardakht"), QStringLiteral("mande")});
    QList<RefusedKey> refused;
    // The totals line adds up every column the chapters print.
    std::array<AmountSum, 9> totals;
    for (const ChapterFigures &c : chapters) {
        // The printed remainder; those past 64 bits, of every chapter, stop the print.
        const AmountSum mande = AmountSum(c.daryafti).subtract(c.paid.jam_pardakht());
        if (!mande.fits()) {
            refused << RefusedKey{chapterKey(c).parts, {figureAt(QStringLiteral("مانده از دريافتي"), mande.wide())}};
            // The chapter is left out of the totals as well, which does no harm because the print
            // is refused anyway.
            continue;
        }
        // The order matches the number columns of the dataset and the captions in captionOf; the
        // remainder has to stay last, at index 8.
        const std::array<qint64, 9> row = {c.atbar,       c.takhsis,  c.daryafti, c.paid.t_p,
                                           c.paid.p_p,    c.paid.a_h, c.paid.h_g, c.paid.jam_pardakht(),
                                           *mande.value()};
        for (size_t i = 0; i < row.size(); ++i) totals[i].add(row[i]);
        rows.addRow(QVariantList{c.cod, c.fasl, c.atbar, c.takhsis, c.daryafti, c.paid.t_p, c.paid.p_p, c.paid.a_h,
                                 c.paid.h_g, c.paid.jam_pardakht(), *mande.value()});
    }
    // The shared captions cover the first eight columns; the remainder's is supplied here.
    const auto captionOf = [](size_t column) {
        return column < 8 ? printedSumCaptions()[column] : QStringLiteral("مانده از دريافتي");
    };
    RefusedKey totalsLine{{{QString(), QStringLiteral("جمع")}}, {}};
    // Every row can fit while a column's total does not, so the totals are tested apart from the
    // chapters.
    for (size_t i = 0; i < totals.size(); ++i)
        if (!totals[i].fits()) totalsLine.figures << figureAt(captionOf(i), totals[i].wide());
    if (!totalsLine.figures.isEmpty()) refused << totalsLine;
    if (!refused.isEmpty()) {
        if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    return rows;
}

} // namespace vartash::reports
