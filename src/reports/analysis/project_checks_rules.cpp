#include "reports/analysis/project_checks_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/legacy_numbering.h"
#include "common/yearly_analysis_rule.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "reports/analysis/analysis_tables.h"
#include "common/refusal_text.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <QSqlError>
#include <QSqlQuery>

namespace vartash::reports::analysis {

using absorption::storedAmount;
using absorption::WriteBackRow;

std::optional<QStringList> ProjectsWithoutAgreementRules::run(const QSqlDatabase &db, const ReportProgress &progress,
                                                              QString *error) {
    // The lines whose project has no credit row, in line order; the codes are tested on their written form here.
    // Each project is looked up among the credit rows once, not once per line.
    const QString sql = QStringLiteral(
        "SELECT l.proje, l.cod FROM zir_form_sabt_hazina l WHERE l.proje IN (SELECT p.proje FROM (SELECT DISTINCT "
        "proje FROM zir_form_sabt_hazina WHERE proje IS NOT NULL AND proje <> '') p WHERE NOT EXISTS (SELECT 1 FROM "
        "atbar_ablagi a WHERE a.proje = p.proje)) ORDER BY l.ID");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!db::execBound(query, sql, {}, error)) return std::nullopt;
    const CodeRule &rule = paymentWithoutAgreementRule();
    QStringList projects;
    while (query.next()) {
        if (query.value(1).isNull()) continue;
        bool listed = false;
        rule.forEachMatch(HeadingCode::fromVariant(query.value(1)), [&](int, int) { listed = true; });
        if (listed) projects << query.value(0).toString();
    }
    if (query.lastError().isValid()) {
        if (error) *error = query.lastError().text();
        return std::nullopt;
    }
    if (progress) progress(1, 1);
    return projects;
}

namespace {

// A project's credit rows added up exactly; a sum is held to 64 bits only where it is written or printed.
struct ProjectSums {
    AmountSum atbar, takhsis, daryafti, jam_pardakht;
    int rows = 0;
    QString firstPlan;
    qint64 firstId = 0;
};

// The figures of a check's totals line ("جمع") over its printed rows that pass 64 bits, as the print heads them: the
// sum of each column (dataset name and heading), then the remainder of `base` less `paid`, its heading `left`.
QList<RefusedKey> totalsPastRange(const report::ReportDataset &print, const QList<QPair<QString, QString>> &summed,
                                  const QString &base, const QString &paid, const QString &left) {
    QHash<QString, AmountSum> sums;
    for (int r = 0; r < print.rowCount(); ++r)
        for (const auto &[column, caption] : summed) sums[column].add(amountFromVariant(print.value(r, column)));
    RefusedKey totals{{{QString(), QStringLiteral("جمع")}}, {}};
    for (const auto &[column, caption] : summed)
        if (!sums[column].fits()) totals.figures << figureAt(caption, sums[column].wide());
    const WideAmount remainder = sums[base].wide() - sums[paid].wide();
    if (!sums[base].fits() || !sums[paid].fits() || !fitsIn64Bits(remainder))
        totals.figures << figureAt(left, remainder);
    return totals.figures.isEmpty() ? QList<RefusedKey>() : QList<RefusedKey>{totals};
}

} // namespace

std::optional<report::ReportDataset> ProjectChecksRules::run(const QSqlDatabase &db, CheckMode mode,
                                                             const ReportDates &dates, const ReportProgress &progress,
                                                             QString *error) {
    absorption::AbsorptionRequest request;
    request.keyColumns = {QStringLiteral("proje"), QStringLiteral("manb")};
    absorption::Measure measure = absorption::Measure::codes(legacyNumberingRule(LegacyVariant::NewerTwos));
    measure.categoryCount = PaidCategoryCount;
    measure.ignoringDateWindow(legacyUndatedCategories());
    request.measures = {measure};
    if (dates.inForce()) request.dateWindow = absorption::DateWindow{dates.from, dates.to};
    request.edgeColumns = {QStringLiteral("barname")};
    // A project and source gather tens of codes: the database sums the categories, one row per key comes back;
    // the rows read the categories and the last line only.
    request.sumInDatabase = true;
    request.categoriesInDatabase = true;
    request.totalsInDatabase = false;
    request.firstLines = false;
    request.keyOrder = false;
    // Per key its paid amounts, kept only where the key's last line (by `ID`) has a plan: a credit row whose key has
    // no line, or whose last line has none, keeps zeros.
    QHash<absorption::Key, PaidAmounts> paidByKey;
    const bool summed = eachKeyFigures(
        db, request,
        [&](const absorption::Key &key, const absorption::KeyFigures &f) {
            if (!f.lastLine.isEmpty() && !f.lastLine.first().toString().isEmpty() && !f.measures.isEmpty())
                paidByKey.insert(key, f.measures.first().paid());
        },
        [&] { paidByKey.clear(); }, error, {QStringLiteral("شماره پروژه"), QStringLiteral("منبع")});
    if (!summed) return std::nullopt;

    // The credit row's columns; read in the order of their names, the order the multi-source check prints them in.
    const QStringList creditColumns = {
        QStringLiteral("ID"),           QStringLiteral("proje"),       QStringLiteral("cod_manb"),
        QStringLiteral("barname"),      QStringLiteral("onvan_proje"), QStringLiteral("onvan_manb"),
        QStringLiteral("shahrstan"),    QStringLiteral("jam_atabr"),   QStringLiteral("jam_tajhsis"),
        QStringLiteral("jam_daryafti"), QStringLiteral("t_p"),         QStringLiteral("p_p"),
        QStringLiteral("a_h"),          QStringLiteral("h_g"),         QStringLiteral("jam_pardakht"),
        QStringLiteral("chand_manb")};
    QStringList readColumns = creditColumns;
    std::sort(readColumns.begin(), readColumns.end());
    auto credits = readRowValues(
        db, {QStringLiteral("atbar_ablagi"), readColumns, {}, {QStringLiteral("proje"), QStringLiteral("ID")}}, error);
    if (!credits) return std::nullopt;
    const auto at = [&](const char *name) { return readColumns.indexOf(QLatin1String(name)); };
    const qsizetype idAt = at("ID"), projeAt = at("proje"), sourceAt = at("cod_manb"), planAt = at("barname"),
                    atbarAt = at("jam_atabr"), takhsisAt = at("jam_tajhsis"), daryaftiAt = at("jam_daryafti");
    // Read as values: cod_proje, and for the negative remainders ID, onvan_proje, shahrstan.
    QStringList projectColumns = {QStringLiteral("cod_proje")};
    if (mode != CheckMode::MultiSource)
        projectColumns << QStringLiteral("ID") << QStringLiteral("onvan_proje") << QStringLiteral("shahrstan");
    const auto projects =
        readRowValues(db, {QStringLiteral("list_proje"), projectColumns, {}, {QStringLiteral("ID")}}, error);
    if (!projects) return std::nullopt;

    // Per credit row its figures; the printed and written rows are made only for the rows printed or changed.
    QList<QPair<PaidAmounts, qint64>> computedPaid;
    computedPaid.reserve(credits->size());
    QHash<QString, ProjectSums> sums;
    qint64 done = 0;
    for (const QVariantList &row : *credits) {
        const QVariant &proje = row.at(projeAt);
        const QVariant &codManb = row.at(sourceAt);
        PaidAmounts paid;
        if (!proje.isNull() && !codManb.isNull())
            paid = paidByKey.value(absorption::Key{proje.toString(), codManb.toString()});
        paid.heldApart = 0;
        const bool planless = row.at(planAt).toString().isEmpty();
        const qint64 total = planless ? 0 : paid.jam_pardakht();
        computedPaid << qMakePair(paid, total);
        ProjectSums &s = sums[proje.toString()];
        s.atbar.add(amountFromVariant(row.at(atbarAt)));
        s.takhsis.add(amountFromVariant(row.at(takhsisAt)));
        s.daryafti.add(amountFromVariant(row.at(daryaftiAt)));
        s.jam_pardakht.add(total);
        const qint64 id = row.at(idAt).toLongLong();
        if (s.rows == 0 || id < s.firstId) {
            s.firstId = id;
            s.firstPlan = row.at(planAt).toString();
        }
        ++s.rows;
        if (progress) progress(++done, credits->size());
    }
    // The rows flagged as one of several sources: the multi-source check's, of the listed projects with two or more.
    QList<bool> flagged(credits->size(), false);
    if (mode == CheckMode::MultiSource) {
        QSet<QString> listed;
        for (const QVariantList &p : *projects) {
            const QString code = p.at(0).toString();
            if (!p.at(0).isNull() && sums.value(code).rows >= 2) listed << code;
        }
        for (qsizetype i = 0; i < credits->size(); ++i) {
            const QVariant &proje = credits->at(i).at(projeAt);
            flagged[i] = !proje.isNull() && listed.contains(proje.toString());
        }
    }

    // The credit rows that already hold their figures are left alone, so a repeated run writes little.
    TableWrite creditWrite{QStringLiteral("atbar_ablagi"), {}, absorptionColumnCaptions()};
    const qsizetype tpAt = at("t_p"), ppAt = at("p_p"), ahAt = at("a_h"), hgAt = at("h_g"), jamAt = at("jam_pardakht"),
                    flagAt = at("chand_manb");
    for (qsizetype i = 0; i < credits->size(); ++i) {
        const QVariantList &row = credits->at(i);
        const auto &[paid, total] = computedPaid.at(i);
        const QString flag = flagged.at(i) ? QStringLiteral("1") : QString();
        if (holdsAmount(row.at(tpAt), paid.t_p) && holdsAmount(row.at(ppAt), paid.p_p) &&
            holdsAmount(row.at(ahAt), paid.a_h) && holdsAmount(row.at(hgAt), paid.h_g) &&
            holdsAmount(row.at(jamAt), total) && holdsValue(row.at(flagAt), flag))
            continue;
        creditWrite.rows.append(WriteBackRow{db::Condition::equals(QStringLiteral("ID"), row.at(idAt)),
                                             {{QStringLiteral("t_p"), storedAmount(paid.t_p)},
                                              {QStringLiteral("p_p"), storedAmount(paid.p_p)},
                                              {QStringLiteral("a_h"), storedAmount(paid.a_h)},
                                              {QStringLiteral("h_g"), storedAmount(paid.h_g)},
                                              {QStringLiteral("jam_pardakht"), storedAmount(total)},
                                              {QStringLiteral("chand_manb"), flag}},
                                             {{QStringLiteral("شماره پروژه"), row.at(projeAt).toString()},
                                              {QStringLiteral("منبع"), row.at(sourceAt).toString()}}});
    }

    QList<TableWrite> writes;
    report::ReportDataset print;
    if (mode == CheckMode::MultiSource) {
        // The printed columns are the credit row's, in the order of their names (as read), with the computed
        // figures; the read rows are no longer needed and become the printed ones.
        print = report::ReportDataset(credits->isEmpty() ? creditColumns : readColumns);
        for (qsizetype i = 0; i < credits->size(); ++i) {
            if (!flagged.at(i)) continue;
            QVariantList values = std::move((*credits)[i]);
            const auto &[paid, total] = computedPaid.at(i);
            values[tpAt] = paid.t_p;
            values[ppAt] = paid.p_p;
            values[ahAt] = paid.a_h;
            values[hgAt] = paid.h_g;
            values[jamAt] = total;
            values[flagAt] = QStringLiteral("1");
            print.addRow(std::move(values));
        }
        writes << creditWrite;
    } else if (mode == CheckMode::NegativeCredit || mode == CheckMode::NegativeAllocation) {
        TableWrite projectWrite{QStringLiteral("list_proje"), {}, absorptionColumnCaptions()};
        QList<RefusedKey> pastRange; // projects whose sums pass 64 bits, in print order
        print = report::ReportDataset({QStringLiteral("barname"), QStringLiteral("cod_proje"),
                                       QStringLiteral("onvan_proje"), QStringLiteral("shahrstan"),
                                       QStringLiteral("atbar"), QStringLiteral("takhsis"), QStringLiteral("daryafti"),
                                       QStringLiteral("jam_pardakht")});
        for (const QVariantList &p : *projects) {
            const QVariant &code = p.at(0);
            const ProjectSums s = code.isNull() ? ProjectSums{} : sums.value(code.toString());
            // The four sums as the print heads them; those past 64 bits stop the run before anything is written,
            // every such project named.
            const std::array<std::pair<const AmountSum *, QString>, 4> named = {
                {{&s.atbar, QStringLiteral("اعتبار")},
                 {&s.takhsis, QStringLiteral("تخصيص")},
                 {&s.daryafti, QStringLiteral("دريافتي")},
                 {&s.jam_pardakht, QStringLiteral("جمع پرداختي")}}};
            const QList<QPair<QString, QString>> project = {{QStringLiteral("شماره پروژه"), code.toString()}};
            RefusedKey refused{project, {}};
            std::array<qint64, 4> f{};
            for (size_t i = 0; i < named.size(); ++i) {
                if (const std::optional<qint64> figure = named[i].first->value())
                    f[i] = *figure;
                else
                    refused.figures << figureAt(named[i].second, named[i].first->wide());
            }
            if (!refused.figures.isEmpty()) addRefused(pastRange, refused);
            if (!pastRange.isEmpty()) continue;
            const AmountSum &base = mode == CheckMode::NegativeCredit ? s.atbar : s.takhsis;
            const bool negative = base.wide() < s.jam_pardakht.wide();
            projectWrite.rows.append(
                WriteBackRow{db::Condition::equals(QStringLiteral("ID"), p.at(1)),
                             {{QStringLiteral("atbar"), storedAmount(f[0])},
                              {QStringLiteral("takhsis"), storedAmount(f[1])},
                              {QStringLiteral("daryafti"), storedAmount(f[2])},
                              {QStringLiteral("jam_pardakht"), storedAmount(f[3])},
                              {QStringLiteral("t_p"), negative ? QStringLiteral("1") : QStringLiteral("0")}},
                             project});
            if (negative) print.addRow(QVariantList{s.firstPlan, code, p.at(2), p.at(3), f[0], f[1], f[2], f[3]});
        }
        if (!pastRange.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::Past64Bits, pastRange);
            return std::nullopt;
        }
        writes << creditWrite << projectWrite;
    } else {
        writes << creditWrite;
    }
    // What the print adds up, before anything is written.
    if (mode != CheckMode::NegativeChapter) {
        const bool multiSource = mode == CheckMode::MultiSource;
        const QString credit = multiSource ? QStringLiteral("jam_atabr") : QStringLiteral("atbar");
        const QString allocation = multiSource ? QStringLiteral("jam_tajhsis") : QStringLiteral("takhsis");
        const QString received = multiSource ? QStringLiteral("jam_daryafti") : QStringLiteral("daryafti");
        const QString paid = QStringLiteral("jam_pardakht");
        const QList<RefusedKey> refused =
            totalsPastRange(print,
                            {{credit, QStringLiteral("اعتبار")},
                             {allocation, QStringLiteral("تخصيص")},
                             {received, QStringLiteral("دريافتي")},
                             {paid, QStringLiteral("جمع پرداختي")}},
                            multiSource ? credit : allocation, paid,
                            multiSource ? QStringLiteral("مانده از اعتبار") : QStringLiteral("مانده از تخصيص"));
        if (!refused.isEmpty()) {
            if (error) *error = refusalText(RefusedBecause::Past64Bits, refused);
            return std::nullopt;
        }
    }
    if (!writeTables(db, writes, error)) return std::nullopt;
    return print;
}

} // namespace vartash::reports::analysis
