#include "reports/analysis/project_checks_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/legacy_numbering.h"
#include "common/yearly_analysis_rule.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "reports/analysis/analysis_tables.h"

#include <QHash>

#include <algorithm>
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

struct ProjectSums {
    qint64 atbar = 0, takhsis = 0, daryafti = 0, jam_pardakht = 0;
    int rows = 0;
    QString firstPlan;
    qint64 firstId = 0;
};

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
    const absorption::AbsorptionResult computed = absorption::computeAbsorption(db, request);
    if (!computed.ok()) {
        if (error) *error = computed.error();
        return std::nullopt;
    }

    const QStringList creditColumns = {
        QStringLiteral("ID"),           QStringLiteral("proje"),       QStringLiteral("cod_manb"),
        QStringLiteral("barname"),      QStringLiteral("onvan_proje"), QStringLiteral("onvan_manb"),
        QStringLiteral("shahrstan"),    QStringLiteral("jam_atabr"),   QStringLiteral("jam_tajhsis"),
        QStringLiteral("jam_daryafti"), QStringLiteral("t_p"),         QStringLiteral("p_p"),
        QStringLiteral("a_h"),          QStringLiteral("h_g"),         QStringLiteral("jam_pardakht"),
        QStringLiteral("chand_manb")};
    const auto credits = readRowValues(
        db, {QStringLiteral("atbar_ablagi"), creditColumns, {}, {QStringLiteral("proje"), QStringLiteral("ID")}},
        error);
    if (!credits) return std::nullopt;
    const auto at = [&](const char *name) { return creditColumns.indexOf(QLatin1String(name)); };
    const qsizetype idAt = at("ID"), projeAt = at("proje"), sourceAt = at("cod_manb"), planAt = at("barname"),
                    atbarAt = at("jam_atabr"), takhsisAt = at("jam_tajhsis"), daryaftiAt = at("jam_daryafti");
    const auto projects = readRows(db,
                                   {QStringLiteral("list_proje"),
                                    {QStringLiteral("ID"), QStringLiteral("cod_proje"), QStringLiteral("onvan_proje"),
                                     QStringLiteral("shahrstan")},
                                    {},
                                    {QStringLiteral("ID")}},
                                   error);
    if (!projects) return std::nullopt;

    TableWrite creditWrite{QStringLiteral("atbar_ablagi"), {}};
    creditWrite.rows.reserve(credits->size());
    // Per credit row its figures; the printed row is made only for the rows printed.
    QList<QPair<PaidAmounts, qint64>> computedPaid;
    computedPaid.reserve(credits->size());
    QHash<QString, ProjectSums> sums;
    qint64 done = 0;
    for (const QVariantList &row : *credits) {
        const QVariant &proje = row.at(projeAt);
        const QVariant &codManb = row.at(sourceAt);
        PaidAmounts paid;
        if (!proje.isNull() && !codManb.isNull()) {
            const absorption::KeyFigures &f = computed.at(absorption::Key{proje.toString(), codManb.toString()});
            // A row whose last line (by `ID`) has no plan, or that has no line, keeps zeros.
            if (!f.lastLine.isEmpty() && !f.lastLine.first().toString().isEmpty() && !f.measures.isEmpty())
                paid = f.measures.first().paid();
        }
        paid.heldApart = 0;
        const bool planless = row.at(planAt).toString().isEmpty();
        const qint64 total = planless ? 0 : paid.jam_pardakht();
        computedPaid << qMakePair(paid, total);
        creditWrite.rows.append(WriteBackRow{db::Condition::equals(QStringLiteral("ID"), row.at(idAt)),
                                             {{QStringLiteral("t_p"), storedAmount(paid.t_p)},
                                              {QStringLiteral("p_p"), storedAmount(paid.p_p)},
                                              {QStringLiteral("a_h"), storedAmount(paid.a_h)},
                                              {QStringLiteral("h_g"), storedAmount(paid.h_g)},
                                              {QStringLiteral("jam_pardakht"), storedAmount(total)},
                                              {QStringLiteral("chand_manb"), QString()}}});
        ProjectSums &s = sums[proje.toString()];
        s.atbar += amountFromVariant(row.at(atbarAt));
        s.takhsis += amountFromVariant(row.at(takhsisAt));
        s.daryafti += amountFromVariant(row.at(daryaftiAt));
        s.jam_pardakht += total;
        const qint64 id = row.at(idAt).toLongLong();
        if (s.rows == 0 || id < s.firstId) {
            s.firstId = id;
            s.firstPlan = row.at(planAt).toString();
        }
        ++s.rows;
        if (progress) progress(++done, credits->size());
    }

    QList<TableWrite> writes;
    report::ReportDataset print;
    if (mode == CheckMode::MultiSource) {
        QSet<QString> listed;
        for (const QVariantMap &p : *projects) {
            const QString code = p.value(QStringLiteral("cod_proje")).toString();
            if (!p.value(QStringLiteral("cod_proje")).isNull() && sums.value(code).rows >= 2) listed << code;
        }
        // The printed columns are the credit row's, in the order of their names, with the computed figures.
        QStringList printed = creditColumns;
        if (!credits->isEmpty()) std::sort(printed.begin(), printed.end());
        QList<qsizetype> readAt; // per printed column, where the read row holds it
        for (const QString &name : std::as_const(printed)) readAt << creditColumns.indexOf(name);
        print = report::ReportDataset(printed);
        const auto column = [&](const char *name) { return printed.indexOf(QLatin1String(name)); };
        const qsizetype tp = column("t_p"), pp = column("p_p"), ah = column("a_h"), hg = column("h_g"),
                        jam = column("jam_pardakht"), flag = column("chand_manb");
        for (qsizetype i = 0; i < credits->size(); ++i) {
            const QVariantList &row = credits->at(i);
            const QVariant &proje = row.at(projeAt);
            if (proje.isNull() || !listed.contains(proje.toString())) continue;
            creditWrite.rows[i].values.last().second = QStringLiteral("1");
            QVariantList values; // in the order of the names, as printed
            values.reserve(readAt.size());
            for (qsizetype c : std::as_const(readAt)) values << row.at(c);
            const auto &[paid, total] = computedPaid.at(i);
            values[tp] = paid.t_p;
            values[pp] = paid.p_p;
            values[ah] = paid.a_h;
            values[hg] = paid.h_g;
            values[jam] = total;
            values[flag] = QStringLiteral("1");
            print.addRow(values);
        }
        writes << creditWrite;
    } else if (mode == CheckMode::NegativeCredit || mode == CheckMode::NegativeAllocation) {
        TableWrite projectWrite{QStringLiteral("list_proje"), {}};
        print = report::ReportDataset({QStringLiteral("barname"), QStringLiteral("cod_proje"),
                                       QStringLiteral("onvan_proje"), QStringLiteral("shahrstan"),
                                       QStringLiteral("atbar"), QStringLiteral("takhsis"), QStringLiteral("daryafti"),
                                       QStringLiteral("jam_pardakht")});
        for (const QVariantMap &p : *projects) {
            const QVariant code = p.value(QStringLiteral("cod_proje"));
            const ProjectSums s = code.isNull() ? ProjectSums{} : sums.value(code.toString());
            const qint64 base = mode == CheckMode::NegativeCredit ? s.atbar : s.takhsis;
            const bool negative = base - s.jam_pardakht < 0;
            projectWrite.rows.append(
                WriteBackRow{db::Condition::equals(QStringLiteral("ID"), p.value(QStringLiteral("ID"))),
                             {{QStringLiteral("atbar"), storedAmount(s.atbar)},
                              {QStringLiteral("takhsis"), storedAmount(s.takhsis)},
                              {QStringLiteral("daryafti"), storedAmount(s.daryafti)},
                              {QStringLiteral("jam_pardakht"), storedAmount(s.jam_pardakht)},
                              {QStringLiteral("t_p"), negative ? QStringLiteral("1") : QStringLiteral("0")}}});
            if (negative)
                print.addRow(QVariantList{s.firstPlan, code, p.value(QStringLiteral("onvan_proje")),
                                          p.value(QStringLiteral("shahrstan")), s.atbar, s.takhsis, s.daryafti,
                                          s.jam_pardakht});
        }
        writes << creditWrite << projectWrite;
    } else {
        writes << creditWrite;
    }
    // The credit rows that already hold their figures are left alone, so a repeated run writes little.
    dropUnchanged(writes.first(), *credits, creditColumns);
    if (!writeTables(db, writes, error)) return std::nullopt;
    return print;
}

} // namespace vartash::reports::analysis
