/*
 * Runs the covers' single-row and counting queries on whichever open database the caller passes.
 * The CoverLookups methods hand back value and driver message together in a Lookup, while the two
 * free functions pass on the optional from firstRow() and report through *error. Lookups by
 * ContractKey share one condition, so they agree on which rows a key names. Finding no row is not
 * an error.
 */
#include "covers/cover_lookups.h"

#include "db/condition.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace vartash::covers {

namespace {

db::Condition contractCondition(const ContractKey &key) {
    return db::Condition::equals(u"proje"_s, key.project) && db::Condition::equals(u"garardad"_s, key.contract) &&
           db::Condition::equals(u"k_g"_s, key.code);
}

// A null text names the empty one, as the cover's boxes show it.
ContractKey nonNull(ContractKey key) {
    // QString tells null from empty, and a null one can reach the driver as SQL NULL, which equals
    // nothing. The key was taken by value, so the caller's own stays unchanged.
    for (QString *t : {&key.project, &key.contract, &key.code})
        if (t->isNull()) *t = u""_s;
    return key;
}

} // namespace

Lookup<QVariantMap> CoverLookups::contractParties(const QSqlDatabase &contracts, const ContractKey &key) {
    Lookup<QVariantMap> out;
    db::Select select{
        u"gharardadha"_s, {u"onvan_sharkat"_s, u"onvan_paymankar"_s}, contractCondition(nonNull(key)), {u"ID"_s}, 1};
    QSqlQuery q(contracts);
    if (!select.exec(contracts, q, &out.error)) return out;
    // With no matching row the map stays empty and so does the error, so ok() alone does not prove
    // that the contract was found.
    if (q.next()) out.value = {{u"onvan_sharkat"_s, q.value(0)}, {u"onvan_paymankar"_s, q.value(1)}};
    return out;
}

Lookup<qint64> CoverLookups::contractRows(const QSqlDatabase &contracts, const ContractKey &key) {
    Lookup<qint64> out;
    out.value = db::countRows(contracts, u"gharardadha"_s, contractCondition(nonNull(key)), &out.error);
    // A negative count becomes 0, so check ok() before reading 0 as "no such contract".
    if (out.value < 0) out.value = 0;
    return out;
}

Lookup<qint64> CoverLookups::contractualSheets(const QSqlDatabase &perYear, const ContractKey &key) {
    Lookup<qint64> out;
    out.value = db::countRows(perYear, u"rokesh_peymani"_s, contractCondition(nonNull(key)), &out.error);
    if (out.value < 0) out.value = 0;
    return out;
}

Lookup<QVariant> CoverLookups::sourceTitle(const QSqlDatabase &perYear, qint64 code) {
    Lookup<QVariant> out;
    db::Select select{u"Manb"_s, {u"Manb"_s}, db::Condition::equals(u"Cod"_s, code), {u"ID"_s}, 1};
    QSqlQuery q(perYear);
    if (!select.exec(perYear, q, &out.error)) return out;
    // The result is null both when no row has the code and when the row's own title is NULL.
    if (q.next()) out.value = q.value(0);
    return out;
}

std::optional<QVariantMap> registeredContract(const QSqlDatabase &contracts, const QString &contract,
                                              const QString &code, QString *error) {
    // Matches by number and code alone, because the project is among the values this returns.
    const db::Select select{QStringLiteral("gharardadha"),
                            {QStringLiteral("barname"), QStringLiteral("onvan_barname"), QStringLiteral("proje"),
                             QStringLiteral("onvan_proje"), QStringLiteral("m_1peyman")},
                            db::Condition::equals(QStringLiteral("garardad"), contract) &&
                                db::Condition::equals(QStringLiteral("k_g"), code),
                            {},
                            1};
    return select.firstRow(contracts, error);
}

std::optional<QVariantMap> firstCreditRow(const QSqlDatabase &perYear, const QString &project, QString *error) {
    // The three totals belong to that one row and are not summed over the project: with rows of
    // 100 and 50 in `jam_atabr`, the result holds 100.
    const db::Select select{QStringLiteral("atbar_ablagi"),
                            {QStringLiteral("proje"), QStringLiteral("onvan_proje"), QStringLiteral("barname"),
                             QStringLiteral("onvan_barname"), QStringLiteral("jam_atabr"),
                             QStringLiteral("jam_tajhsis"), QStringLiteral("jam_daryafti")},
                            db::Condition::equals(QStringLiteral("proje"), project),
                            {QStringLiteral("ID")},
                            1};
    return select.firstRow(perYear, error);
}

} // namespace vartash::covers
