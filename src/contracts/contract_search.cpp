/*
 * Turns the typed search criteria into one condition, joining a term for each filled box so that a
 * row has to meet them all. Codes and titles match by containment, amounts and the company code by
 * equality. Text that does not parse as a number becomes a term no row meets, so a mistyped amount
 * empties the result instead of widening it.
 */
#include "contracts/contract_search.h"

#include "common/amount.h"

using namespace Qt::StringLiterals;
using vartash::db::Condition;

namespace vartash::contracts {

namespace {

// A condition no row meets, for a number that cannot be read.
Condition nothing(const QString &column) {
    // A column compared with an empty list of values matches no row.
    return Condition::in(column, {});
}

Condition number(const QString &column, const QString &text) {
    const std::optional<qint64> value = tryParseAmount(text);
    return value ? Condition::equals(column, QVariant(*value)) : nothing(column);
}

} // namespace

Condition contractSearchCondition(const ContractCriteria &c) {
    QList<Condition> terms;
    const auto code = [&terms](const QString &column, const QString &text) {
        if (!text.isEmpty()) terms << Condition::contains(column, text);
    };
    const auto title = [&terms](const QString &column, const QString &text) {
        if (!text.isEmpty()) terms << Condition::containsAnyLetterForm(column, text);
    };
    code(u"proje"_s, c.project);
    title(u"onvan_proje"_s, c.projectTitle);
    code(u"barname"_s, c.plan);
    title(u"onvan_barname"_s, c.planTitle);
    title(u"onvan_manb"_s, c.sourceTitle);
    title(u"mozo"_s, c.subject);
    code(u"garardad"_s, c.contract);
    // A null QString would be bound as SQL NULL, and BETWEEN with a NULL bound matches nothing.
    // The empty text sorts before any date, which leaves the range open at its start.
    if (!c.toDate.isEmpty())
        terms << Condition::between(u"t_garardad"_s, QVariant(c.fromDate.isNull() ? u""_s : c.fromDate),
                                    QVariant(c.toDate));
    if (!c.initialAmount.isEmpty()) terms << number(u"m_1peyman"_s, c.initialAmount);
    if (!c.extraWork.isEmpty()) terms << number(u"azafekar"_s, c.extraWork);
    if (!c.grandTotal.isEmpty()) terms << number(u"jam_kol"_s, c.grandTotal);
    title(u"onvan_sharkat"_s, c.company);
    title(u"onvan_paymankar"_s, c.contractor);
    title(u"onvan_nazer"_s, c.supervisor);
    if (!c.companyCode.isEmpty()) {
        // Company codes are stored as text: the number compares with the text it is written as.
        const std::optional<qint64> value = tryParseAmount(c.companyCode);
        // Typed text that parses to 12 is compared with the text "12", not with the characters
        // typed.
        terms << (value ? Condition::equals(u"sharkat"_s, QString::number(*value)) : nothing(u"sharkat"_s));
    }
    if (!c.handoverType.isEmpty()) terms << Condition::equals(u"onvan_vagozari"_s, c.handoverType);
    return Condition::allOf(terms);
}

} // namespace vartash::contracts
