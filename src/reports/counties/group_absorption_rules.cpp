#include "reports/counties/group_absorption_rules.h"

#include "common/amount.h"
#include "common/name_fold.h"
#include "db/column_contents.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "db/transaction.h"
#include "reports/absorption/line_figures.h"
#include "common/refusal_text.h"

#include <QHash>
#include <QMap>
#include <QSet>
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

// One UPDATE per table and batch of counties: the county's group where the row names the county and has none, the
// row's name and the county's each in its matched form (`counties` holds the matched forms, each once). The name is
// folded once per row, in the database, and compared under the column's binary collation, which the fold keeps.
bool stampTable(const QSqlDatabase &db, const QString &table, const QString &countyColumn,
                const QList<QPair<QString, qint64>> &counties, QString *error) {
    const db::Dialect dialect = db::dialectOf(db);
    const QString matched = db::nameAsMatchedSql(dialect, db::quoteIdentifier(dialect, countyColumn));
    constexpr qsizetype batch = 150;
    for (qsizetype from = 0; from < counties.size(); from += batch) {
        QString cases;
        QVariantList binds;
        QStringList names;
        QVariantList nameBinds;
        for (qsizetype i = from; i < std::min(counties.size(), from + batch); ++i) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            binds << counties[i].first << counties[i].second;
            names << QStringLiteral("?");
            nameBinds << counties[i].first;
        }
        binds << nameBinds;
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 = CASE %3%4 END WHERE %2 IS NULL AND %3 IN (%5)")
                .arg(db::quoteIdentifier(dialect, table), db::quoteIdentifier(dialect, QStringLiteral("goroh")),
                     matched, cases, names.join(QLatin1Char(',')));
        QSqlQuery query(db);
        if (!db::execBound(query, sql, binds, error)) return false;
    }
    return true;
}

// The counties whose group their rows are stamped with: every name of the county table whose rows have a group, by
// its matched form, in table order. A name held by several rows is stamped only when they all carry one group; rows of
// one name with different groups (or one with none) leave the name's rows with no group a run could give them: the
// refusal (`error`) names them, and nothing is stamped.
std::optional<QList<QPair<QString, qint64>>> groupedCounties(const QVector<CountyRow> &counties, QString *error) {
    QStringList names;
    for (const CountyRow &county : counties) names << county.name;
    const OneRowPerName one(names);
    QStringList disagreeing;
    for (const QList<qsizetype> &rows : one.heldMoreThanOnce()) {
        const std::optional<qint64> first = counties.at(rows.first()).group;
        if (std::all_of(rows.cbegin(), rows.cend(), [&](qsizetype row) { return counties.at(row).group == first; }))
            continue;
        QStringList held;
        for (qsizetype row : rows) {
            const CountyRow &county = counties.at(row);
            held << QStringLiteral("«%1» (كد %2) %3")
                        .arg(county.name, county.code.toString(),
                             county.group ? QStringLiteral("گروه %1").arg(*county.group) : QStringLiteral("بي گروه"));
        }
        disagreeing << held.join(QStringLiteral("، "));
    }
    if (!disagreeing.isEmpty()) {
        *error = QStringLiteral("جدول شهرستانها يك نام را در چند رديف با گروههاي مختلف دارد:\n%1\nگروه اعتبارها و "
                                "هزينه هاي اين نام معلوم نيست. گروه اين رديفها را يكي كنيد يا رديف اضافي را حذف "
                                "كنيد؛ چيزي ثبت نشد.")
                     .arg(disagreeing.join(QLatin1Char('\n')));
        return std::nullopt;
    }
    QList<QPair<QString, qint64>> named;
    for (qsizetype row = 0; row < counties.size(); ++row)
        if (one.stands(row) && counties.at(row).group)
            named.append({db::nameAsMatched(counties.at(row).name), *counties.at(row).group});
    return named;
}

bool stampCounties(const QSqlDatabase &db, const QList<QPair<QString, qint64>> &named, QString *error) {
    return named.isEmpty() ||
           (stampTable(db, QStringLiteral("atbar_ablagi"), QStringLiteral("shahrstan"), named, error) &&
            stampTable(db, QStringLiteral("zir_form_sabt_hazina"), QStringLiteral("giranda"), named, error));
}

// What a taken run leaves: the group numbers stamped and every county row's figures, together or not at all.
bool writeRun(const QSqlDatabase &db, const QList<QPair<QString, qint64>> &named, const QList<FigureWrite> &rows,
              QString *error) {
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!stampCounties(db, named, error)) return false; // rolled back as the transaction leaves scope
    db::RepeatedStatement update(db);
    for (const FigureWrite &row : rows)
        if (update.update(QStringLiteral("shahr"), row.values, db::Condition::equals(QStringLiteral("ID"), row.id),
                          error) < 0)
            return false;
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

QVariant percentValue(const std::optional<qint64> &value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

const QList<GroupColumn> &GroupAbsorptionRules::columns(GroupReport report) {
    const auto one = [](const char *code, bool estimated, const QString &caption) {
        const QString text = QString::fromLatin1(code);
        return GroupColumn{{text}, {text}, estimated, caption};
    };
    // The captions are the print's headings; the column of "46" is headed by the parent ministry's name.
    static const QList<GroupColumn> perSource = {
        one("1", true, QStringLiteral("استانی")),   one("2", true, QStringLiteral("ملي")),
        one("38", false, QStringLiteral("نفت")),    one("46", false, QString()),
        one("47", true, QStringLiteral("دو درصد")), one("52", true, QStringLiteral("ساير ملي")),
        one("54", true, QStringLiteral("ماده 12")), one("57", false, QStringLiteral("يارانه مسكن")),
        one("58", true, QStringLiteral("ماده 180"))};
    static const QList<GroupColumn> cumulative = {
        {{"1", "47", "54", "58"}, {"1", "47", "54", "58"}, true, QStringLiteral("استانی")},
        {{"2", "52"}, {"2", "52"}, true, QStringLiteral("ملي ابلاغي")},
        // what "57" pays is not counted, its allocation is
        {{"38", "46", "57"}, {"38", "46"}, false, QStringLiteral("ساير")}};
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
    const auto grouped = groupedCounties(*counties, error);
    if (!grouped) return false;
    const QList<QPair<QString, qint64>> &named = *grouped;
    if (named.isEmpty()) return true;
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    if (!stampCounties(db, named, error)) return false; // rolled back as the transaction leaves scope
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

std::optional<QVector<CountyGroupFigures>> GroupAbsorptionRules::run(const QSqlDatabase &db, GroupReport report,
                                                                     const ReportProgress &progress, QString *error,
                                                                     const QString &ministry, QString *notice) {
    // All figures from one snapshot, which ends before the write. Nothing is stamped before the run is taken: a row
    // without a group number counts for the group its county would stamp it with, and is stamped with the figures.
    CountySnapshot snapshot(db);
    if (!snapshot.ok()) {
        *error = snapshot.error();
        return std::nullopt;
    }
    const QVector<CountyRow> *counties = &snapshot.counties();
    const auto grouped = groupedCounties(*counties, error);
    if (!grouped) return std::nullopt;
    const QList<QPair<QString, qint64>> &stamped = *grouped;
    QHash<QString, qint64> stampOf; // by the county name's matched form
    for (const auto &[name, group] : stamped) stampOf.insert(name, group);
    // The credit rows' credit and allocation per group and source in one read, a row without a group or a source
    // kept apart: the province's per source, each group's per source and each group's in all are sums of these.
    CreditRequest creditRows;
    creditRows.table = QStringLiteral("atbar_ablagi");
    creditRows.keyColumns = {QStringLiteral("goroh"), QStringLiteral("cod_manb")};
    creditRows.amountColumns = {QStringLiteral("jam_atabr"), QStringLiteral("jam_tajhsis")};
    // The stamped rows here, the others by their county below.
    const db::Condition stampedRows = db::Condition::isNotNull(QStringLiteral("goroh"));
    creditRows.selection = stampedRows;
    QList<absorption::Key> creditPast, paidPast; // keys whose sums pass the 64-bit range
    const auto credit = creditByKeyWithNulls(db, creditRows, error, &creditPast);
    if (!credit) return std::nullopt;
    const auto paid = paidTotals(db, {QStringLiteral("goroh"), QStringLiteral("manb")}, stampedRows,
                                 countyRepresentativeVariants(), error, &paidPast);
    if (!paid) return std::nullopt;
    // The rows without a group number by their county (few once a run has stamped the year's rows).
    const db::Condition unstamped = db::Condition::isNull(QStringLiteral("goroh"));
    CreditRequest unstampedRows = creditRows;
    unstampedRows.keyColumns = {QStringLiteral("shahrstan"), QStringLiteral("cod_manb")};
    unstampedRows.selection = unstamped;
    QList<absorption::Key> unstampedCreditPast, unstampedPaidPast;
    const auto unstampedCredit = creditByKeyWithNulls(db, unstampedRows, error, &unstampedCreditPast);
    if (!unstampedCredit) return std::nullopt;
    const auto unstampedPaid = paidTotals(db, {QStringLiteral("giranda"), QStringLiteral("manb")}, unstamped,
                                          countyRepresentativeVariants(), error, &unstampedPaidPast);
    if (!unstampedPaid) return std::nullopt;
    snapshot.release();
    // The group a county's unstamped rows count for: the one the stamp will give them.
    const auto stampedGroup = [&](const absorption::Key &key) -> std::optional<qint64> {
        if (key.isNull(0)) return std::nullopt;
        const auto it = stampOf.constFind(db::nameAsMatched(key.text(0)));
        if (it == stampOf.cend()) return std::nullopt;
        return *it;
    };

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
    // A column as the print heads it; a source by the heading of its column, or by its group's own figure where no
    // column prints it.
    const QList<GroupColumn> &cols = columns(report);
    const auto captionOf = [&](const GroupColumn &col) {
        if (!col.caption.isEmpty()) return col.caption;
        return ministry.isEmpty() ? QStringLiteral("منبع %1").arg(col.baseSources.join(QStringLiteral("، ")))
                                  : ministry;
    };
    const auto columnFigure = [&](const QString &figure, const GroupColumn &col) {
        return QStringLiteral("%1 «%2»").arg(figure, captionOf(col));
    };
    const auto sourceFigure = [&](const QString &figure, const absorption::Key &key) {
        if (key.isNull(1)) return figure;
        for (const GroupColumn &col : cols)
            if (col.baseSources.contains(key.text(1)) || col.paidSources.contains(key.text(1)))
                return columnFigure(figure, col);
        return figure;
    };
    // A sum past the range names the group its rows count for; credit rows of no group count in the province's
    // figures alone, and lines of no group nowhere.
    // Rows stamped with a group no county has make no line of the print: they are told by what they are and why
    // they count, credit rows in the province's figures, lines for that group alone.
    QSet<qint64> countyGroups;
    for (const CountyRow &county : *counties)
        if (county.group) countyGroups.insert(*county.group);
    const auto strayRows = [](bool creditRows, qint64 group) {
        return RefusedKey{{{creditRows ? QStringLiteral("رديف هاي اعتبار ثبت شده با گروه")
                                       : QStringLiteral("هزينه هاي ثبت شده با گروه"),
                            QString::number(group)}},
                          {},
                          creditRows ? QStringLiteral("كه هيچ شهرستاني ندارد و در ارقام استان شمرده مي شوند")
                                     : QStringLiteral("كه هيچ شهرستاني ندارد")};
    };
    const auto addPast = [&](const QList<absorption::Key> &keys, const QString &figure, bool byCounty,
                             bool countsInProvince) {
        for (const absorption::Key &key : keys) {
            const std::optional<qint64> group = byCounty ? stampedGroup(key) : keyGroup(key);
            if (group && !countyGroups.contains(*group)) {
                RefusedKey stray = strayRows(countsInProvince, *group);
                stray.figures << sourceFigure(figure, key);
                past64.add(group, stray);
            } else if (group)
                past64.add(group, {groupKey(group).parts, {sourceFigure(figure, key)}});
            else if (countsInProvince)
                addRefused(past64.province, {{{QString(), QStringLiteral("استان")}}, {sourceFigure(figure, key)}});
        }
    };
    addPast(creditPast, QStringLiteral("اعتبار يا تخصيص"), false, true);
    addPast(unstampedCreditPast, QStringLiteral("اعتبار يا تخصيص"), true, true);
    addPast(paidPast, QStringLiteral("پرداختی"), false, false);
    addPast(unstampedPaidPast, QStringLiteral("پرداختی"), true, false);
    if (!past64.inOrder().isEmpty()) {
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
    for (auto it = unstampedCredit->cbegin(); it != unstampedCredit->cend(); ++it) {
        if (!it.key().isNull(1)) {
            std::array<WideAmount, 2> &province = provinceSums[it.key().text(1)];
            province[0] += it.value()[0];
            province[1] += it.value()[1];
        }
        const auto group = stampedGroup(it.key());
        if (!group) continue;
        Sums &s = byGroup[*group];
        s.credit += it.value()[0];
        s.allocation += it.value()[1];
        if (!it.key().isNull(1)) {
            s.creditOf[it.key().text(1)] += it.value()[0];
            s.allocationOf[it.key().text(1)] += it.value()[1];
        }
    }
    const auto addPaid = [&](const QHash<absorption::Key, qint64> &sums, bool byCounty) {
        for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
            const auto group = byCounty             ? stampedGroup(it.key())
                               : it.key().isNull(0) ? std::nullopt
                                                    : groupOf(it.key().text(0));
            if (!group) continue;
            Sums &s = byGroup[*group];
            s.paid += it.value();
            if (!it.key().isNull(1)) s.paidOf[it.key().text(1)] += it.value();
        }
    };
    addPaid(*paid, false);
    addPaid(*unstampedPaid, true);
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
        const auto held = [&](WideAmount sum, const QString &figure, const GroupColumn &col,
                              bool province) -> std::optional<qint64> {
            if (fitsIn64Bits(sum)) return qint64(sum);
            refuse(figureAt(columnFigure(figure, col), sum), province);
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
                col.estimated ? held(provinceOf(col.baseSources, 1), QStringLiteral("تخصيص"), col, true)
                              : held(sumOf(s.allocationOf, col.baseSources), QStringLiteral("تخصيص"), col, false);
            const auto colPaid = held(sumOf(s.paidOf, col.paidSources), QStringLiteral("پرداختی"), col, false);
            std::optional<qint64> base = allocation;
            if (col.estimated) {
                const auto groupCredit = held(sumOf(s.creditOf, col.baseSources), QStringLiteral("اعتبار"), col, false);
                const auto provinceCredit = held(provinceOf(col.baseSources, 0), QStringLiteral("اعتبار"), col, true);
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
                    refuse(figureAt(columnFigure(QStringLiteral("درصد جذب"), col), exact), false);
                    continue;
                }
                percent = qint64(exact);
            }
            f.a.append(*allocation);
            f.d.append(percent);
        }
        if (report == GroupReport::Cumulative) {
            const auto provincialPaid =
                held(sumOf(s.paidOf, cols.first().paidSources), QStringLiteral("پرداختی"), cols.first(), false);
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
        captions.insert(QStringLiteral("a_manb%1").arg(c + 1), columnFigure(QStringLiteral("تخصيص"), cols[c]));
        captions.insert(QStringLiteral("d_manb%1").arg(c + 1), columnFigure(QStringLiteral("درصد جذب"), cols[c]));
    }
    captions.insert(QStringLiteral("p_manb1"), columnFigure(QStringLiteral("پرداختی"), cols.first()));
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
    if (!writeRun(db, stamped, writes, error)) return std::nullopt;
    if (notice) *notice = countiesTakenAsOne(*counties);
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
