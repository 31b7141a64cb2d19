/*
 * Works out the register's figures and search conditions without touching a widget. A remittance
 * type is turned into a work category, the category picks one of the sums the absorption
 * computation returns for a contract, and that sum is what the claim takes off the total work. The
 * claim and the source totals are computed wider than 64 bits and narrowed only after a check, so
 * an oversized figure comes back as nullopt and not as a wrapped number. The functions are static
 * and keep no state between calls.
 */
#include "reports/remittances/raw_remittance_rules.h"

#include "absorption/absorption.h"
#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/remittance_codes.h"
#include "common/refusal_text.h"
#include "reports/remittances/remittance_texts.h"

namespace vartash::reports::remittances {

// The position in this list is the index into kCategories in categoryOfType, so a type added or
// moved here needs the same change there.
QStringList RawRemittanceRules::remittanceTypes() {
    return {texts::kTypeStatementFinal,  texts::kTypeStatementTemporary, texts::kTypeAdjustmentTemporary,
            texts::kTypeAdjustmentFinal, texts::kTypeMaterialTemporary,  texts::kTypeMaterialFinal,
            texts::kTypeSubsidyFinal,    texts::kTypeSubsidyTemporary};
}

std::optional<int> RawRemittanceRules::categoryOfType(const QString &type) {
    const int index = int(remittanceTypes().indexOf(type));
    if (index < 0) return std::nullopt;
    // Runs parallel to remittanceTypes(), the temporary and final forms of a kind sharing one
    // category. The final adjustment, for example, stands at index 3 and gives AdjustmentWork.
    static constexpr int kCategories[] = {
        StatementWork,          StatementWork,          AdjustmentWork, AdjustmentWork,
        MaterialDifferenceWork, MaterialDifferenceWork, SubsidyWork,    SubsidyWork};
    return kCategories[index];
}

std::optional<PreviousWork> RawRemittanceRules::previousWork(const QSqlDatabase &db, const QString &contract,
                                                             QString *error) {
    absorption::AbsorptionRequest request;
    request.lines = db::Condition::equals(QStringLiteral("gharardad"), contract);
    request.measures = {absorption::Measure::codes(previousWorkRule())};
    // The same count bounds the copying loop below, and it must not pass the four slots of
    // PreviousWork::byCategory.
    request.measures[0].categoryCount = PreviousWorkCategoryCount;
    const absorption::AbsorptionResult result = absorption::computeAbsorption(db, request);
    // Two failures are told apart here: with no overflowed key the computation's own error text is
    // passed on, otherwise the refusal names the contract and the previous-work column.
    if (!result.ok()) {
        // The contract's earlier work as the register heads it, when its sum passes 64 bits.
        if (error)
            *error = result.overflowedKeys().isEmpty()
                         ? result.error()
                         : refusalText(RefusedBecause::Past64Bits,
                                       {{{{texts::kColContract, contract}}, {texts::kColPreviousWork}}});
        return std::nullopt;
    }
    const absorption::MeasureFigures figures = result.sum().measures.value(0);
    PreviousWork work;
    for (int c = 0; c < PreviousWorkCategoryCount; ++c) work.byCategory[size_t(c)] = figures.category(c);
    return work;
}

std::optional<qint64> RawRemittanceRules::previousWorkFor(const PreviousWork &work, const QString &type) {
    const auto category = categoryOfType(type);
    if (!category) return std::nullopt;
    return work.byCategory[size_t(*category)];
}

std::optional<qint64> RawRemittanceRules::claim(qint64 totalWork, qint64 previousWork, const QString &percentText,
                                                QString *refusal) {
    const TypedAmount percent = readTypedAmount(percentText, {.negativeAllowed = true});
    if (!percent.ok()) {
        if (refusal) *refusal = texts::kPercentRefused.arg(percentText);
        return std::nullopt;
    }
    // Every step in 128 bits: the difference of two 64-bit figures fits in 65, the factor in 61 (a percentage of 18
    // digits), their product in 126.
    using Wide = WideAmount;
    const Wide difference = Wide(totalWork) - previousWork;
    // Taking d + d * percent / 100 as the single fraction d * (100 + percent) / 100 leaves one
    // division and so one rounding. With total 1000, previous 400 and 10 percent, d is 600, the
    // numerator 66000 and the claim 660. An empty box leaves the factor at 100 and the claim equal
    // to d.
    const Wide numerator = difference * (100 + Wide(percent.value.value_or(0)));
    Wide quotient = numerator / 100;
    const Wide remainder = numerator % 100; // same sign as the numerator
    const Wide twice = remainder < 0 ? -remainder * 2 : remainder * 2;
    // Division cuts towards zero, so the correction steps away from zero, by the numerator's sign.
    // At 1 percent, d = 50 gives 5050, a tie on the even 50, which stays; d = 150 gives 15150, a
    // tie on the odd 151, which becomes 152, and d = -150 gives -152. The odd test compares with 0
    // because a negative odd quotient leaves -1.
    if (twice > 100 || (twice == 100 && (quotient % 2 != 0))) quotient += numerator < 0 ? -1 : 1;
    // Tested after rounding, on the figure that will be stored; the cast to qint64 below depends
    // on it.
    if (!fitsAmountColumn(quotient)) {
        if (refusal) *refusal = amountPastColumnText(texts::kClaimFigure.arg(percentText.trimmed()));
        return std::nullopt;
    }
    return qint64(quotient);
}

db::Condition RawRemittanceRules::searchCondition(const RawRemittanceSearch &search) {
    // Contractor, company, source, contract, expense title: the order the filter has always been joined in.
    const QList<QPair<QString, QString>> parts = {{QStringLiteral("onvan_paymankar"), search.contractor},
                                                  {QStringLiteral("sherkat"), search.company},
                                                  {QStringLiteral("manb"), search.source},
                                                  {QStringLiteral("gharardad"), search.contract},
                                                  {QStringLiteral("onvan_hazine"), search.expenseTitle}};
    QList<db::Condition> conditions;
    for (const auto &[column, text] : parts) {
        // A text of spaces only counts as empty, but any other text is passed on untrimmed.
        if (text.trimmed().isEmpty()) continue;
        // Names and titles match as names, the source either letter form; the contract number is a code, read as
        // codes are stored.
        conditions << (column == QStringLiteral("gharardad")
                           ? db::Condition::typedContains(QStringLiteral("havale_kham"), column, text)
                           : db::Condition::typedContainsAnyLetterForm(QStringLiteral("havale_kham"), column, text));
    }
    return db::Condition::allOf(conditions);
}

db::Condition RawRemittanceRules::contractListCondition(const QString &contract, const QString &company,
                                                        const QString &contractor) {
    QList<db::Condition> conditions;
    if (!company.isEmpty())
        conditions << db::Condition::typedContains(QStringLiteral("gharardadha"), QStringLiteral("onvan_sharkat"),
                                                   company);
    // The contract column is spelled garardad here and gharardad in searchCondition, since the two
    // conditions serve different tables.
    if (!contract.isEmpty()) conditions << db::Condition::contains(QStringLiteral("garardad"), contract);
    if (!contractor.isEmpty())
        conditions << db::Condition::typedContains(QStringLiteral("gharardadha"), QStringLiteral("onvan_paymankar"),
                                                   contractor);
    return db::Condition::allOf(conditions);
}

// RawRemittanceWindow pairs these with its menu captions by position, so both lists must change
// together.
QStringList RawRemittanceRules::sortColumns() {
    return {QStringLiteral("gharardad"), QStringLiteral("sh_havale"), QStringLiteral("t_havale"),
            QStringLiteral("sherkat"),   QStringLiteral("manb"),      QStringLiteral("t_erja"),
            QStringLiteral("mablagh")};
}

bool RawRemittanceRules::isDateColumn(const QString &column) {
    return column == QStringLiteral("t_havale") || column == QStringLiteral("t_erja");
}

SourceKindTotals RawRemittanceRules::sourceKindTotals(const QList<QPair<QString, qint64>> &kindAndAmount) {
    // Each kind's total is checked once all its rows are in, so that the order of the rows never decides it.
    AmountSum provincial, national, other;
    for (const auto &[kind, amount] : kindAndAmount) {
        // The match is exact: a row whose kind differs even by a space enters none of the three
        // totals.
        AmountSum *total = kind == texts::kProvincial     ? &provincial
                           : kind == texts::kNational     ? &national
                           : kind == texts::kOtherSources ? &other
                                                          : nullptr;
        if (total) total->add(amount);
    }
    const auto held = [](const AmountSum &sum) {
        return sum.fitsColumn() ? std::optional<qint64>(qint64(sum.wide())) : std::nullopt;
    };
    return SourceKindTotals{held(provincial), held(national), held(other)};
}

} // namespace vartash::reports::remittances
