/*
 * Works out what has been paid under each notified project, plan and source, stores those figures
 * and shapes them for the print. A run reads the notifications and the existing target rows, then
 * sums the payments in three passes, within one read snapshot. The rows to write are first
 * gathered in memory, and the run is refused if a figure is too wide for its column or a printed
 * sum passes 64 bits. Only then does one transaction write them. The finished run feeds both the
 * dataset of printed rows and the summary parameters, which come from its last row.
 */
#include "notifications/notified_absorption/notified_absorption_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/legacy_numbering.h"
#include "common/refusal_text.h"
#include "db/condition.h"
#include "db/transaction.h"
#include "reports/absorption/line_figures.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vartash::notifications {

using absorption::Key;
using db::Condition;
using namespace Qt::StringLiterals;

namespace {

// Joins key texts with a character no code holds.
QString pair(const QString &a, const QString &b) {
    // Without the separator, project 1 under plan 23 and project 12 under plan 3 would both give
    // 123.
    return a + QChar(0x1F) + b;
}

// Leaves the county and the paid figures unset; run fills them in for the notifications whose
// target rows exist.
std::optional<QVector<NotifiedRow>> readNotifications(const QSqlDatabase &db, QString *error) {
    const db::Select select{.table = u"zir_form_ablagh"_s,
                            .columns = {u"tarh"_s, u"proje"_s, u"manb"_s, u"onvan_tarh"_s, u"onvan_proje"_s,
                                        u"jam_atbar"_s, u"jam_daryafti"_s},
                            .where = {},
                            .orderBy = {u"ID"_s},
                            .limit = 0};
    QSqlQuery query(db);
    if (!select.exec(db, query, error)) return std::nullopt;
    QVector<NotifiedRow> out;
    while (query.next()) {
        NotifiedRow row;
        row.plan = query.value(0).toString();
        row.project = query.value(1).toString();
        row.source = query.value(2).toString();
        row.planTitle = query.value(3).toString();
        row.projectTitle = query.value(4).toString();
        row.credit = amountFromVariant(query.value(5));
        row.received = amountFromVariant(query.value(6));
        out << row;
    }
    // The order of plan and project, compared exactly as texts; notifications in their own order within.
    std::stable_sort(out.begin(), out.end(), [](const NotifiedRow &a, const NotifiedRow &b) {
        // This is text order, not number order: plan 10 comes before plan 9. printedSumsPastRange
        // closes a group as soon as the plan or project changes, so equal keys must stand
        // together. The stable sort keeps them in ID order.
        if (a.plan != b.plan) return a.plan < b.plan;
        return a.project < b.project;
    });
    return out;
}

// The keys of the rows of `table` whose `filterColumn` is one of `values`, each with the text of `extra`.
std::optional<QHash<QString, QString>> existingRows(const QSqlDatabase &db, const QString &table,
                                                    const QStringList &keyColumns, const QString &filterColumn,
                                                    const QVariantList &values, const QString &extra, QString *error) {
    QHash<QString, QString> found;
    // With no values nothing can match, so the query is skipped and the result is empty, which is
    // not a failure.
    if (values.isEmpty()) return found;
    QStringList columns = keyColumns;
    if (!extra.isEmpty()) columns << extra;
    const db::Select select{
        .table = table, .columns = columns, .where = Condition::in(filterColumn, values), .orderBy = {}, .limit = 0};
    QSqlQuery query(db);
    if (!select.exec(db, query, error)) return std::nullopt;
    const bool numericKey = table == u"Manb"_s; // source codes are numbers, whatever form the driver gives
    while (query.next()) {
        QStringList key;
        for (int i = 0; i < keyColumns.size(); ++i)
            key << (numericKey ? QString::number(amountFromVariant(query.value(i))) : query.value(i).toString());
        // Uses the separator of pair(), so the key columns must be named in the order in which the
        // caller gives pair() its texts.
        const QString joined = key.join(QChar(0x1F));
        // The first row read for a key wins; a later duplicate does not change its extra text. The
        // extra column follows the key columns, so its index is their count: 2 for the county of a
        // project.
        if (!found.contains(joined))
            found.insert(joined, extra.isEmpty() ? QString() : query.value(int(keyColumns.size())).toString());
    }
    return found;
}

// The four categories of a key, "0" each when the key's last line by `ID` has no plan.
PaidAmounts figuresOf(const absorption::KeyFigures &figures) {
    // The first edge column is barname, the one runPasses asks for; a null or empty text there
    // counts as no plan.
    const bool lastHasPlan = !figures.lastLine.isEmpty() && !figures.lastLine.first().toString().isEmpty();
    if (!lastHasPlan || figures.measures.isEmpty()) return {};
    // Each pass asks for a single measure, so the first one holds the whole result.
    const absorption::MeasureFigures &m = figures.measures.first();
    return legacyPaidFromCategories(m.category(0), m.category(1), m.category(2), m.category(3));
}

// The stored figures; the total paid is 0 for a notification without a plan.
QList<QPair<QString, QVariant>> paidValues(const PaidAmounts &paid, bool withTotal) {
    // The four categories are stored as computed either way; only the total is replaced by 0.
    return {{u"t_p"_s, absorption::storedAmount(paid.t_p)},
            {u"p_p"_s, absorption::storedAmount(paid.p_p)},
            {u"a_h"_s, absorption::storedAmount(paid.a_h)},
            {u"h_g"_s, absorption::storedAmount(paid.h_g)},
            {u"jam_pardakht"_s, absorption::storedAmount(withTotal ? paid.jam_pardakht() : 0)}};
}

// The order of the list follows the set's hashing and may vary. It feeds IN conditions, where
// order has no effect.
QVariantList asList(const QSet<QString> &set) {
    QVariantList list;
    for (const QString &s : set) list << s;
    return list;
}

// Each result is keyed by one text alone, so a project's figures count its payments whatever plan
// they are under.
struct Passes {
    absorption::AbsorptionResult byProject;
    absorption::AbsorptionResult byPlan;
    absorption::AbsorptionResult bySource;
};

// The lines of each project, of each plan and of each source, under the legacy numbering.
std::optional<Passes> runPasses(const QSqlDatabase &db, const QVector<NotifiedRow> &rows, const ReportDates &dates,
                                const ReportProgress &progress, QString *error) {
    // Sets, so that a key named by several notifications is asked for once.
    QSet<QString> projects, plans, sources;
    for (const NotifiedRow &r : rows) {
        projects << r.project;
        plans << r.plan;
        sources << r.source;
    }
    absorption::Measure measure = absorption::Measure::codes(legacyNumberingRule());
    measure.categoryCount = PaidCategoryCount;
    // These categories are summed without regard to the date window that pass() may set; the
    // others follow it.
    measure.ignoringDateWindow(legacyUndatedCategories());
    // Runs one grouping: the payment lines whose keyColumn holds one of the keys, summed for each
    // key.
    const auto pass = [&](const QString &keyColumn, const QSet<QString> &keys) {
        absorption::AbsorptionRequest request;
        request.keyColumns = {keyColumn};
        request.lines = Condition::in(keyColumn, asList(keys));
        request.measures = {measure};
        // When no dates are in force the request has no window, and payments of any date count.
        if (dates.inForce()) request.dateWindow = absorption::DateWindow{dates.from, dates.to};
        // figuresOf reads this column from a key's last line to see whether it has a plan. Without
        // it the figures would come out as zeros.
        request.edgeColumns = {u"barname"_s};
        return absorption::computeAbsorption(db, request);
    };
    Passes passes;
    passes.byProject = pass(u"proje"_s, projects);
    if (progress) progress(2, 5);
    // The payment lines hold the plan in barname, while the notifications hold it in tarh.
    passes.byPlan = pass(u"barname"_s, plans);
    if (progress) progress(3, 5);
    passes.bySource = pass(u"manb"_s, sources);
    // A key whose payments pass 64 bits is named as the print heads it; any other fault is the driver's.
    QList<RefusedKey> refused;
    const QList<QPair<const absorption::AbsorptionResult *, QString>> named = {
        {&passes.byProject, QStringLiteral("شماره پروژه")},
        {&passes.byPlan, QStringLiteral("شماره طرح")},
        {&passes.bySource, QStringLiteral("منبع")}};
    for (const auto &[result, caption] : named) {
        if (result->ok()) continue;
        // A fault without overflowed keys ends the run at once. Overflows are collected over the
        // three passes, so that one message names them together.
        if (result->overflowedKeys().isEmpty()) {
            *error = result->error();
            return std::nullopt;
        }
        for (const Key &key : result->overflowedKeys())
            addRefused(refused, {{{caption, key.text(0)}}, {QStringLiteral("پرداختي")}});
    }
    if (!refused.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    return passes;
}

// The rows to write, one per target row; a row named by several notifications takes the last one's figures.
class Writes {
public:
    // `named` is the row as a refusal names it.
    void add(const QString &table, const QString &key, const Condition &where,
             const QList<QPair<QString, QVariant>> &values, const RefusedKey &named) {
        // The table is part of the id because keys of different tables may be equal. 0x1E keeps it
        // apart from the 0x1F inside a key.
        const QString id = table + QChar(0x1E) + key;
        if (const auto it = m_index.constFind(id); it != m_index.cend()) {
            // Only the values change; the position, condition and name stay those of the first
            // notification. If source 7 is notified with no plan and again under plan 12, the
            // empty plan sorts first with a total of 0, and the row of plan 12 then replaces it.
            m_rows[*it].values = values;
            return;
        }
        m_index.insert(id, int(m_rows.size()));
        m_rows.append({table, where, values, named});
    }
    // The figures wider than their column, each row named as the print heads it; empty when all fit.
    QList<RefusedKey> pastColumns() const {
        QList<RefusedKey> refused;
        for (const Row &row : m_rows) {
            // Each row is checked as a list of one write, so the callback can ignore the index it
            // gets.
            const QList<RefusedKey> wide =
                reports::figuresPastColumns(row.table, {reports::FigureWrite{0, row.values}},
                                            reports::absorptionColumnCaptions(), [&](qsizetype) { return row.named; });
            for (const RefusedKey &key : wide) addRefused(refused, key);
        }
        return refused;
    }
    // All in one transaction; the rows changed, or nullopt with *error (nothing written then).
    std::optional<int> write(const QSqlDatabase &db, QString *error) const {
        db::Transaction transaction(db);
        int changed = 0;
        for (const Row &row : m_rows) {
            // A negative count means failure, and leaving before the commit also drops the updates
            // of the earlier rows. A count of 0 is accepted.
            const int n = db::updateWhere(db, row.table, row.values, row.where, error);
            if (n < 0) return std::nullopt;
            // The condition need not be unique, so one update may change several rows and the
            // total can exceed the number of gathered rows.
            changed += n;
        }
        if (!transaction.commit()) {
            *error = transaction.error();
            return std::nullopt;
        }
        return changed;
    }

private:
    struct Row {
        QString table;
        Condition where;
        QList<QPair<QString, QVariant>> values;
        RefusedKey named;
    };
    QList<Row> m_rows;
    // Holds positions in m_rows rather than pointers, since appending can move the rows. Rows are
    // not removed, so a position stays valid.
    QHash<QString, int> m_index;
};

// The list of figures is left empty here; the check that finds one out of range adds it.
RefusedKey projectKeyOf(const NotifiedRow &row) {
    return {{{QStringLiteral("شماره طرح"), row.plan}, {QStringLiteral("شماره پروژه"), row.project}}, {}};
}

// What the print adds up past 64 bits: the footer of each project and of each plan (credit, shown again as
// allocation, received, and the remainder of credit after the payments of the footer's last row), then the totals
// line with the source's payments; in the order the print closes them.
QList<RefusedKey> printedSumsPastRange(const QVector<NotifiedRow> &rows) {
    // A sum that no longer fits 64 bits is still available through wide(), so the refusal can show
    // its amount.
    struct Group {
        AmountSum credit, received;
    };
    // Matches the print, where the total is 0 without a plan. Figures that were not looked up
    // count as 0 too.
    const auto paidOf = [](const std::optional<PaidAmounts> &paid, const NotifiedRow &row) -> qint64 {
        return paid && !row.plan.isEmpty() ? paid->jam_pardakht() : 0;
    };
    QList<RefusedKey> refused;
    const auto past = [&](const Group &group, qint64 paid, RefusedKey key) {
        if (!group.credit.fits()) key.figures << figureAt(QStringLiteral("اعتبار"), group.credit.wide());
        if (!group.received.fits()) key.figures << figureAt(QStringLiteral("دريافتي"), group.received.wide());
        const WideAmount remainder = group.credit.wide() - WideAmount(paid);
        // The remainder is tested only when both sums fit. It can still pass the range by itself:
        // a credit of 9223372036854775807 with payments of -1 leaves 9223372036854775808.
        if (key.figures.isEmpty() && !fitsIn64Bits(remainder))
            key.figures << figureAt(QStringLiteral("مانده از تخصيص"), remainder);
        if (!key.figures.isEmpty()) refused << key;
    };
    Group plan, project, totals;
    // For plan/project rows 12/3, 12/3 and 12/4, project 3 closes at the second row, project 4 and
    // then plan 12 at the third, and the totals follow the loop.
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const NotifiedRow &row = rows[k];
        for (Group *group : {&plan, &project, &totals}) {
            group->credit.add(row.credit);
            group->received.add(row.received);
        }
        const bool last = k + 1 == rows.size();
        // Testing for the last row first keeps rows[k + 1] from being read past the end, here and
        // in the next condition.
        const bool planCloses = last || rows[k + 1].plan != row.plan;
        // A change of plan closes the project even if the next row has the same project code: 12/3
        // followed by 13/3 makes two groups.
        if (planCloses || rows[k + 1].project != row.project) {
            // Payments are taken from the closing row and not added up, as each row already
            // carries the figures of the whole key and adding would count them once per
            // notification.
            past(project, paidOf(row.projectPaid, row), projectKeyOf(row));
            project = {};
        }
        if (planCloses) {
            past(plan, paidOf(row.planPaid, row), {{{QStringLiteral("شماره طرح"), row.plan}}, {}});
            plan = {};
        }
    }
    if (!rows.isEmpty())
        past(totals, paidOf(rows.last().sourcePaid, rows.last()), {{{QString(), QStringLiteral("جمع")}}, {}});
    return refused;
}

} // namespace

// The error pointer must be valid, because failures are written through it unchecked; the progress
// callback may be empty. Running again recomputes the figures and overwrites the stored ones.
std::optional<NotifiedRun> NotifiedAbsorptionRules::run(const QSqlDatabase &db, const ReportDates &dates,
                                                        const ReportProgress &progress, QString *error) {
    std::optional<QVector<NotifiedRow>> rows;
    std::optional<Passes> passes;
    std::optional<QHash<QString, QString>> projects, plans, sources;
    {
        // Spans the reads of notifications, target rows and payments; the end of the block closes
        // it before the write transaction starts.
        absorption::ReadSnapshot snapshot(db);
        if (!snapshot.ok()) {
            *error = snapshot.error();
            return std::nullopt;
        }
        rows = readNotifications(db, error);
        if (!rows) return std::nullopt;
        QSet<QString> projectCodes, planCodes;
        QVariantList sourceNumbers;
        for (const NotifiedRow &r : std::as_const(*rows)) {
            projectCodes << r.project;
            planCodes << r.plan;
            bool ok = false;
            const qint64 number = r.source.trimmed().toLongLong(&ok);
            // Source texts that are not whole numbers are left out, and a repeated number is
            // listed once.
            if (ok && !sourceNumbers.contains(number)) sourceNumbers << number;
        }
        // The filter looks at the project code alone. Whether the row is under the right plan is
        // settled later, by looking up the joined key.
        projects = existingRows(db, u"list_proje"_s, {u"cod_proje"_s, u"tarh"_s}, u"cod_proje"_s, asList(projectCodes),
                                u"shahrstan"_s, error);
        if (projects)
            plans = existingRows(db, u"Tarh"_s, {u"tarh"_s, u"cod"_s}, u"tarh"_s, asList(planCodes), {}, error);
        // If the project read failed, plans and sources both stay unset, so the one test below
        // catches a failure of any of the three reads.
        if (plans) sources = existingRows(db, u"Manb"_s, {u"Cod"_s}, u"Cod"_s, sourceNumbers, {}, error);
        if (!sources) return std::nullopt;
        if (progress) progress(1, 5);
        passes = runPasses(db, *rows, dates, progress, error);
        if (!passes) return std::nullopt;
    }

    // Only a notification whose project row exists under its plan writes, into that row, its plan row of the
    // notification's source and its source row.
    NotifiedRun run;
    Writes writes;
    // A copy, because the county and figures are added to it. A notification whose project row is
    // not found still goes to the print, with these left unset.
    for (NotifiedRow row : std::as_const(*rows)) {
        const QString projectKey = pair(row.project, row.plan);
        if (projects->contains(projectKey)) {
            row.county = projects->value(projectKey);
            const bool withTotal = !row.plan.isEmpty();
            row.projectPaid = figuresOf(passes->byProject.at(Key{row.project}));
            writes.add(u"list_proje"_s, projectKey,
                       Condition::equals(u"cod_proje"_s, row.project) && Condition::equals(u"tarh"_s, row.plan),
                       paidValues(*row.projectPaid, withTotal), projectKeyOf(row));
            // The figures cover the plan over its sources together: if plan 12 has rows for
            // sources 1 and 2, both store the same payments.
            if (plans->contains(pair(row.plan, row.source))) {
                row.planPaid = figuresOf(passes->byPlan.at(Key{row.plan}));
                writes.add(u"Tarh"_s, pair(row.plan, row.source),
                           Condition::equals(u"tarh"_s, row.plan) && Condition::equals(u"cod"_s, row.source),
                           paidValues(*row.planPaid, withTotal),
                           {{{QStringLiteral("شماره طرح"), row.plan}, {QStringLiteral("منبع"), row.source}}, {}});
            }
            bool ok = false;
            const qint64 number = row.source.trimmed().toLongLong(&ok);
            // existingRows keeps source keys as plain number texts, so the notified text is
            // brought to the same form: 007 is looked up as 7.
            if (ok && sources->contains(QString::number(number))) {
                row.sourcePaid = figuresOf(passes->bySource.at(Key{row.source}));
                writes.add(u"Manb"_s, QString::number(number), Condition::equals(u"Cod"_s, QVariant::fromValue(number)),
                           paidValues(*row.sourcePaid, withTotal), {{{QStringLiteral("منبع"), row.source}}, {}});
            }
        }
        run.rows << row;
    }
    // Everything that can refuse the run, before anything is written: a figure wider than its column, then what the
    // print adds up.
    if (const QList<RefusedKey> wide = writes.pastColumns(); !wide.isEmpty()) {
        *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    if (const QList<RefusedKey> past = printedSumsPastRange(run.rows); !past.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, past);
        return std::nullopt;
    }
    const std::optional<int> changed = writes.write(db, error);
    if (!changed) return std::nullopt;
    // Counts the rows the updates changed, not the notifications read.
    run.rowsWritten = *changed;
    if (progress) progress(5, 5);
    return run;
}

// Columns and values are matched by position: eight from the notification, five project figures
// and five plan figures, 18 together. A change in one list needs the same change in the other.
report::ReportDataset NotifiedAbsorptionRules::dataset(const NotifiedRun &run) {
    QStringList columns{u"tarh"_s, u"onvan_tarh"_s, u"proje"_s,     u"onvan_proje"_s,
                        u"manb"_s, u"shahrstan"_s,  u"jam_atbar"_s, u"jam_daryafti"_s};
    const QStringList paid{u"t_p"_s, u"p_p"_s, u"a_h"_s, u"h_g"_s, u"jam_pardakht"_s};
    for (const QString &prefix : {u"project_"_s, u"plan_"_s})
        for (const QString &c : paid) columns << prefix + c;
    report::ReportDataset rows(columns);
    const auto figures = [](const std::optional<PaidAmounts> &p, bool withTotal) {
        // Figures that were not looked up stay empty, which sets them apart from payments that
        // came to 0.
        if (!p) return QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
        return QVariantList{p->t_p, p->p_p, p->a_h, p->h_g, withTotal ? p->jam_pardakht() : 0};
    };
    for (const NotifiedRow &r : run.rows) {
        QVariantList values{r.plan, r.planTitle, r.project, r.projectTitle, r.source, r.county, r.credit, r.received};
        const bool withTotal = !r.plan.isEmpty();
        values << figures(r.projectPaid, withTotal) << figures(r.planPaid, withTotal);
        rows.addRow(values);
    }
    return rows;
}

QVariantMap NotifiedAbsorptionRules::summaryParameters(const NotifiedRun &run) {
    const QStringList names{u"source_t_p"_s, u"source_p_p"_s, u"source_a_h"_s, u"source_h_g"_s,
                            u"source_jam_pardakht"_s};
    QVariantMap parameters;
    // Each name first gets an empty value, so the parameters exist even when there are no rows or
    // the last row has no source figures.
    for (const QString &name : names) parameters.insert(name, QVariant());
    if (run.rows.isEmpty() || !run.rows.last().sourcePaid) return parameters;
    const NotifiedRow &last = run.rows.last();
    const PaidAmounts &p = *last.sourcePaid;
    // Follows the order of the names above. The total is 0 when the last row has no plan, by the
    // same rule as in dataset().
    const QList<qint64> values{p.t_p, p.p_p, p.a_h, p.h_g, last.plan.isEmpty() ? 0 : p.jam_pardakht()};
    for (int i = 0; i < names.size(); ++i) parameters.insert(names.at(i), values.at(i));
    return parameters;
}

} // namespace vartash::notifications
