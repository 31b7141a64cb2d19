/*
 * Declares the five derived figures of the cover sheet, each as a target column, the columns it is
 * made from and the way they combine, and evaluates a declaration against a sheet. Each
 * declaration is a function-local static, built on the first call and handed out by reference
 * afterwards. sheetFigure only reads the sheet; storing the result is left to its caller.
 */
#include "covers/contractual/sheet_formulas.h"

namespace vartash::covers {

namespace sheetformula {

const RowFormula &gross() {
    static const RowFormula formula{
        sheetcol::gross, {sheetcol::cumulativeWork, sheetcol::previousWork}, firstLessTheRest};
    return formula;
}

const RowFormula &statementTotal() {
    static const RowFormula formula = [] {
        RowFormula f{sheetcol::statementTotal, {}, {}};
        for (const TaxColumn &c : valueAddedTaxColumns()) f.parts << c.column;
        // The prior prepayment must stay the last part, because the combine step finds it by
        // position. With taxes of 30 in all, no late compensation, a gross of 1000, an employer
        // insurance of 50 and a prepayment of 200, the total is 1080 - 200 = 880.
        f.parts << sheetcol::lateCompensation << sheetcol::gross << sheetcol::employerInsurance
                << sheetcol::priorPrepaymentOff;
        // Every part adds but the prior-years prepayment, the last, which is taken off.
        f.combine = [](const QList<qint64> &parts) -> std::optional<WideAmount> {
            AmountSum total;
            for (qsizetype i = 0; i + 1 < parts.size(); ++i) total.add(parts.at(i));
            return total.subtract(parts.constLast()).wide();
        };
        return f;
    }();
    return formula;
}

const RowFormula &remainingAfter() {
    static const RowFormula formula{
        sheetcol::remainingAfter, {sheetcol::remainingBefore, sheetcol::statementTotal}, firstLessTheRest};
    return formula;
}

const RowFormula &totalDeductions() {
    static const RowFormula formula{sheetcol::totalDeductions, deductionColumns(), {}};
    return formula;
}

const RowFormula &netPayable() {
    static const RowFormula formula{
        sheetcol::netPayable, {sheetcol::statementTotal, sheetcol::totalDeductions}, firstLessTheRest};
    return formula;
}

} // namespace sheetformula

const QList<RowFormula> &sheetFormulas() {
    static const QList<RowFormula> formulas = {sheetformula::gross(), sheetformula::statementTotal(),
                                               sheetformula::remainingAfter(), sheetformula::totalDeductions(),
                                               sheetformula::netPayable()};
    return formulas;
}

WideAmount sheetFigure(const RowFormula &formula, const CoverSheet &sheet) {
    QList<qint64> parts;
    parts.reserve(formula.parts.size());
    for (const QString &part : formula.parts) parts.append(sheet.amount(part));
    // A formula that yields no value for these parts counts as 0.
    return rowFormulaValue(formula, parts).value_or(0);
}

} // namespace vartash::covers
