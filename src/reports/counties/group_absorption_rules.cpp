#include "reports/counties/group_absorption_rules.h"

#include "common/amount.h"
#include "db/dialect.h"
#include "db/transaction.h"
#include "reports/absorption/line_figures.h"
#include "common/refusal_text.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <tuple>

namespace vartash::reports {

namespace {

// A group number as the engine hands it back in a key ("3"); none when it reads as no whole number.
std::optional<qint64> groupOf(const QString &text) {
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double value = text.toDouble(&ok);
    if (ok && value == double(qint64(value))) return qint64(value);
    return std::nullopt;
}

// One UPDATE per table and batch of counties: the county's group where the row names the county and has none.
bool stampTable(const QSqlDatabase &db, const QString &table, const QString &countyColumn,
                const QList<QPair<QString, qint64>> &counties, QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    constexpr qsizetype batch = 150;
    for (qsizetype from = 0; from < counties.size(); from += batch) {
        QString cases;
        QVariantList binds;
        QList<db::Condition> named;
        for (qsizetype i = from; i < std::min(counties.size(), from + batch); ++i) {
            const db::Condition is = db::Condition::equals(countyColumn, counties[i].first);
            cases += QStringLiteral(" WHEN ") + is.sql(dialect) + QStringLiteral(" THEN ?");
            binds << is.values(dialect) << counties[i].second;
            named << is;
        }
        const db::Condition where = db::Condition::isNull(QStringLiteral("goroh")) && db::Condition::anyOf(named);
        binds << where.values(dialect);
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 = CASE%3 END%4")
                .arg(db::quoteIdentifier(dialect, table), db::quoteIdentifier(dialect, QStringLiteral("goroh")), cases,
                     where.whereClause(dialect));
        QSqlQuery query(db);
        if (!db::execBound(query, sql, binds, error)) return false;
    }
    return true;
}

QVariant percentValue(const std::optional<qint64> &value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

const QList<GroupColumn> &GroupAbsorptionRules::columns(GroupReport report) {
    const auto one = [](const char *code, bool estimated) {
        const QString text = QString::fromLatin1(code);
        return GroupColumn{{text}, {text}, estimated};
    };
    static const QList<GroupColumn> perSource = {one("1", true),   one("2", true),   one("38", false),
                                                 one("46", false), one("47", true),  one("52", true),
                                                 one("54", true),  one("57", false), one("58", true)};
    static const QList<GroupColumn> cumulative = {
        {{"1", "47", "54", "58"}, {"1", "47", "54", "58"}, true},
        {{"2", "52"}, {"2", "52"}, true},
        {{"38", "46", "57"}, {"38", "46"}, false}}; // what "57" pays is not counted, its allocation is
    return report == GroupReport::PerSource ? perSource : cumulative;
}

qint64 GroupAbsorptionRules::estimatedBase(qint64 groupCredit, qint64 provinceAllocation, qint64 provinceCredit) {
    if (provinceAllocation == 0 || provinceCredit == 0) return 0;
    const qint64 percent = *mulDiv(provinceAllocation, 100, provinceCredit);
    return *mulDiv(groupCredit, percent, 100);
}

bool GroupAbsorptionRules::stampGroups(const QSqlDatabase &db, QString *error) {
    const auto counties = readCounties(db, error);
    if (!counties) return false;
    QList<QPair<QString, qint64>> named;
    for (const CountyRow &county : *counties)
        if (county.group) named.append({county.name, *county.group});
    if (named.isEmpty()) return true;
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!stampTable(db, QStringLiteral("atbar_ablagi"), QStringLiteral("shahrstan"), named, error) ||
        !stampTable(db, QStringLiteral("zir_form_sabt_hazina"), QStringLiteral("giranda"), named, error))
        return false; // rolled back as the transaction leaves scope
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

std::optional<QVector<CountyGroupFigures>> GroupAbsorptionRules::run(const QSqlDatabase &db, GroupReport report,
                                                                     const ReportProgress &progress, QString *error) {
    if (!stampGroups(db, error)) return std::nullopt;

    // All figures from one snapshot, which ends before the write.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();
    // The credit rows' credit and allocation per group and source in one read, a row without a group or a source
    // kept apart: the province's per source, each group's per source and each group's in all are sums of these.
    CreditRequest creditRows;
    creditRows.table = QStringLiteral("atbar_ablagi");
    creditRows.keyColumns = {QStringLiteral("goroh"), QStringLiteral("cod_manb")};
    creditRows.amountColumns = {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis")};
    QList<absorption::Key> creditPast, paidPast; // keys whose sums pass the 64-bit range
    const auto credit = creditByKeyWithNulls(db, creditRows, error, &creditPast);
    if (!credit) return std::nullopt;
    const auto paid = paidTotals(db, {QStringLiteral("goroh"), QStringLiteral("manb")}, db::Condition(),
                                 countyRepresentativeVariants(), error, &paidPast);
    if (!paid) return std::nullopt;
    snapshot.release();

    // What the refusals name: the province first (every line's base depends on it), then the groups as printed, by
    // their numbers, each with the title its line prints; keys of no group last.
    QHash<qint64, QString> titleOf;
    for (const CountyRow &county : *counties)
        if (county.group && !county.groupTitle.isEmpty()) titleOf.insert(*county.group, county.groupTitle);
    const auto groupKey = [&](const std::optional<qint64> &group) {
        RefusedKey key;
        key.parts << qMakePair(QStringLiteral("رديف"), group ? QString::number(*group) : QString());
        if (group && titleOf.contains(*group)) key.parts << qMakePair(QStringLiteral("شهرستان"), titleOf.value(*group));
        return key;
    };
    struct Refusals {
        QList<RefusedKey> province;
        QMap<qint64, QList<RefusedKey>> groups;
        QList<RefusedKey> none;
        void add(const std::optional<qint64> &group, const RefusedKey &key) {
            addRefused(group ? groups[*group] : none, key);
        }
        QList<RefusedKey> inOrder() const {
            QList<RefusedKey> all = province;
            for (const QList<RefusedKey> &keys : groups) all << keys;
            return all << none;
        }
    };
    Refusals past64;
    const auto keyGroup = [](const absorption::Key &key) {
        return key.isNull(0) ? std::nullopt : groupOf(key.text(0));
    };
    const auto sourceFigure = [](const QString &figure, const absorption::Key &key) {
        return key.isNull(1) ? figure : QStringLiteral("%1 منبع %2").arg(figure, key.text(1));
    };
    for (const absorption::Key &key : std::as_const(creditPast)) {
        RefusedKey named = groupKey(keyGroup(key));
        named.figures << sourceFigure(QStringLiteral("اعتبار يا تخصيص"), key);
        past64.add(keyGroup(key), named);
    }
    for (const absorption::Key &key : std::as_const(paidPast)) {
        RefusedKey named = groupKey(keyGroup(key));
        named.figures << sourceFigure(QStringLiteral("پرداختی"), key);
        past64.add(keyGroup(key), named);
    }
    if (!creditPast.isEmpty() || !paidPast.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, past64.inOrder());
        return std::nullopt;
    }

    // Per group: credit and allocation in all (a credit row or line without a source still counts for its group) and
    // per source, paid in all and per source; per source, the province's credit and allocation, whatever the group.
    // The sums are kept in 128 bits while the keys come in, in no set order, and each is held to 64 bits only where a
    // figure uses it, so that the order of the keys never decides a figure or a refusal.
    struct Sums {
        WideAmount credit = 0, allocation = 0, paid = 0;
        QHash<QString, WideAmount> creditOf, allocationOf, paidOf;
    };
    QHash<qint64, Sums> byGroup;
    QHash<QString, std::array<WideAmount, 2>> provinceSums;
    for (auto it = credit->cbegin(); it != credit->cend(); ++it) {
        const absorption::Key &key = it.key();
        const qint64 rowsCredit = it.value()[0], rowsAllocation = it.value()[1];
        if (!key.isNull(1)) {
            std::array<WideAmount, 2> &province = provinceSums[key.text(1)];
            province[0] += rowsCredit;
            province[1] += rowsAllocation;
        }
        const auto group = key.isNull(0) ? std::nullopt : groupOf(key.text(0));
        if (!group) continue;
        Sums &s = byGroup[*group];
        s.credit += rowsCredit;
        s.allocation += rowsAllocation;
        if (!key.isNull(1)) {
            s.creditOf[key.text(1)] += rowsCredit;
            s.allocationOf[key.text(1)] += rowsAllocation;
        }
    }
    for (auto it = paid->cbegin(); it != paid->cend(); ++it) {
        const auto group = it.key().isNull(0) ? std::nullopt : groupOf(it.key().text(0));
        if (!group) continue;
        Sums &s = byGroup[*group];
        s.paid += it.value();
        if (!it.key().isNull(1)) s.paidOf[it.key().text(1)] += it.value();
    }
    // A column's sources together, exactly; held to 64 bits where a figure uses them.
    const auto provinceOf = [&](const QStringList &sources, int column) {
        AmountSum sum;
        for (const QString &source : sources) sum.add(provinceSums.value(source)[size_t(column)]);
        return sum.wide(); // held to 64 bits where a figure uses it
    };
    const auto sumOf = [](const QHash<QString, WideAmount> &values, const QStringList &sources) {
        AmountSum sum;
        for (const QString &source : sources) sum.add(values.value(source));
        return sum.wide();
    };

    const QList<GroupColumn> &cols = columns(report);
    QHash<qint64, GroupFigures> computed;
    // Every figure past 64 bits is named, of every group, before the run stops; nothing is written then.
    const auto figuresOf = [&](const std::optional<qint64> &group) -> std::optional<GroupFigures> {
        if (group && computed.contains(*group)) return computed.value(*group);
        const Sums s = group ? byGroup.value(*group) : Sums(); // a county without a group counts for none
        bool whole = true;
        const auto refuse = [&](const QString &figure, bool province) {
            whole = false;
            if (province)
                addRefused(past64.province, {{{QString(), QStringLiteral("استان")}}, {figure}});
            else
                past64.add(group, {groupKey(group).parts, {figure}});
        };
        const auto held = [&](WideAmount sum, const QString &figure, const QStringList &sources,
                              bool province) -> std::optional<qint64> {
            if (fitsIn64Bits(sum)) return qint64(sum);
            refuse(figureAt(QStringLiteral("%1 منابع %2").arg(figure, sources.join(QStringLiteral("، "))), sum),
                   province);
            return std::nullopt;
        };
        // The group's own figures, as the print heads them.
        GroupFigures f;
        const std::array<std::tuple<qint64 *, WideAmount, QString>, 3> own = {
            {{&f.credit, s.credit, QStringLiteral("اعتبار")},
             {&f.allocation, report == GroupReport::Cumulative ? s.allocation : 0, QStringLiteral("تخصيص")},
             {&f.paid, s.paid, QStringLiteral("پرداختی")}}};
        for (const auto &[into, sum, figure] : own) {
            if (fitsIn64Bits(sum))
                *into = qint64(sum);
            else
                refuse(figureAt(figure, sum), false);
        }
        for (const GroupColumn &col : cols) {
            const auto allocation =
                col.estimated
                    ? held(provinceOf(col.baseSources, 1), QStringLiteral("تخصيص"), col.baseSources, true)
                    : held(sumOf(s.allocationOf, col.baseSources), QStringLiteral("تخصيص"), col.baseSources, false);
            const auto colPaid =
                held(sumOf(s.paidOf, col.paidSources), QStringLiteral("پرداختی"), col.paidSources, false);
            std::optional<qint64> base = allocation;
            if (col.estimated) {
                const auto groupCredit =
                    held(sumOf(s.creditOf, col.baseSources), QStringLiteral("اعتبار"), col.baseSources, false);
                const auto provinceCredit =
                    held(provinceOf(col.baseSources, 0), QStringLiteral("اعتبار"), col.baseSources, true);
                base = groupCredit && provinceCredit && allocation
                           ? std::optional(estimatedBase(*groupCredit, *allocation, *provinceCredit))
                           : std::nullopt;
            }
            if (!allocation || !colPaid || !base) continue;
            // The percentage itself may pass 64 bits (a payment against a base of a few rials): refused, never
            // written as the range's end.
            std::optional<qint64> percent;
            if (*base != 0) {
                const WideAmount exact = WideAmount(*colPaid) * 100 / *base;
                if (!fitsIn64Bits(exact)) {
                    refuse(figureAt(QStringLiteral("درصد جذب منابع %1").arg(col.paidSources.join(QStringLiteral("، "))),
                                    exact),
                           false);
                    continue;
                }
                percent = qint64(exact);
            }
            f.a.append(*allocation);
            f.d.append(percent);
        }
        if (report == GroupReport::Cumulative) {
            const auto provincialPaid = held(sumOf(s.paidOf, cols.first().paidSources), QStringLiteral("پرداختی"),
                                             cols.first().paidSources, false);
            if (provincialPaid) f.provincialPaid = *provincialPaid;
        }
        if (!whole) return std::nullopt;
        if (group) computed.insert(*group, f);
        return f;
    };

    QVector<CountyGroupFigures> result;
    QList<FigureWrite> writes;
    for (qsizetype i = 0; i < counties->size(); ++i) {
        const CountyRow &county = counties->at(i);
        const std::optional<GroupFigures> figures = figuresOf(county.group);
        if (!figures) continue; // named in the refusal below
        const GroupFigures &f = *figures;
        result.append({county, f});
        FigureWrite write{county.id,
                          {{QStringLiteral("fasl_10100"), plainAmount(f.credit)},
                           {QStringLiteral("fasl_10200"), plainAmount(f.allocation)},
                           {QStringLiteral("fasl_10300"), plainAmount(f.paid)}}};
        for (qsizetype c = 0; c < f.a.size(); ++c) {
            write.values.append({QStringLiteral("a_manb%1").arg(c + 1), plainAmount(f.a[c])});
            write.values.append(
                {QStringLiteral("d_manb%1").arg(c + 1), f.d[c] ? QVariant(plainAmount(*f.d[c])) : QVariant()});
        }
        if (report == GroupReport::Cumulative)
            write.values.append({QStringLiteral("p_manb1"), plainAmount(f.provincialPaid)});
        writes.append(write);
        if (progress) progress(i + 1, counties->size());
    }
    if (const QList<RefusedKey> refused = past64.inOrder(); !refused.isEmpty()) {
        *error = refusalText(RefusedBecause::Past64Bits, refused);
        return std::nullopt;
    }
    // A figure wider than its column: every group named once, in print order, before anything is written.
    QHash<QString, QString> captions = {{QStringLiteral("fasl_10100"), QStringLiteral("اعتبار")},
                                        {QStringLiteral("fasl_10200"), QStringLiteral("تخصيص")},
                                        {QStringLiteral("fasl_10300"), QStringLiteral("پرداختی")}};
    for (qsizetype c = 0; c < cols.size(); ++c) {
        captions.insert(QStringLiteral("a_manb%1").arg(c + 1),
                        QStringLiteral("تخصيص منابع %1").arg(cols[c].baseSources.join(QStringLiteral("، "))));
        captions.insert(QStringLiteral("d_manb%1").arg(c + 1),
                        QStringLiteral("درصد جذب منابع %1").arg(cols[c].paidSources.join(QStringLiteral("، "))));
    }
    captions.insert(QStringLiteral("p_manb1"),
                    QStringLiteral("پرداختی منابع %1").arg(cols.first().paidSources.join(QStringLiteral("، "))));
    QList<qsizetype> order(writes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const std::optional<qint64> &ga = result[a].county.group, &gb = result[b].county.group;
        if (ga.has_value() != gb.has_value()) return ga.has_value();
        return ga && *ga < *gb;
    });
    const QList<RefusedKey> wide = figuresPastColumns(
        QStringLiteral("shahr"), writes, captions, [&](qsizetype i) { return groupKey(result[i].county.group); },
        order);
    if (!wide.isEmpty()) {
        *error = refusalText(RefusedBecause::PastColumn, wide);
        return std::nullopt;
    }
    if (!writeFigures(db, QStringLiteral("shahr"), writes, error)) return std::nullopt;
    return result;
}

report::ReportDataset GroupAbsorptionRules::printRows(const QVector<CountyGroupFigures> &counties, GroupReport report) {
    QStringList names{QStringLiteral("goroh"), QStringLiteral("onvan_goroh"), QStringLiteral("fasl_10100"),
                      QStringLiteral("fasl_10300")};
    const int percents = int(columns(report).size());
    for (int c = 1; c <= percents; ++c) names << QStringLiteral("d_manb%1").arg(c);
    report::ReportDataset rows(names);

    // The titled counties of each group, in group order; a group line shows its last titled county's title.
    QVector<CountyGroupFigures> titled;
    for (const CountyGroupFigures &c : counties)
        if (c.county.group && !c.county.groupTitle.isEmpty()) titled.append(c);
    std::stable_sort(titled.begin(), titled.end(), [](const CountyGroupFigures &a, const CountyGroupFigures &b) {
        return *a.county.group < *b.county.group;
    });
    for (qsizetype i = 0; i < titled.size(); ++i) {
        if (i + 1 < titled.size() && titled[i + 1].county.group == titled[i].county.group) continue;
        const CountyGroupFigures &last = titled[i];
        QVariantList values{*last.county.group, last.county.groupTitle, last.figures.credit, last.figures.paid};
        for (const auto &d : last.figures.d) values << percentValue(d);
        rows.addRow(values);
    }
    return rows;
}

} // namespace vartash::reports
