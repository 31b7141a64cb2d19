/*
 * Decides from the schema whether a column takes whole or floating numbers, and reads typed text
 * accordingly. numberToStore looks up the column's kind, passes the text to readTypedNumberAs and
 * wraps a refusal's reason in a sentence naming the column, the table and the text.
 */
#include "db/number_columns.h"

#include "common/amount.h"
#include "db/schema.h"

namespace vartash::db {

NumberKind numberKind(const QString &table, const QString &column) {
    const Table *found = findTable(table);
    const Column *declared = found ? found->column(column) : nullptr;
    if (!declared) return NumberKind::None;
    switch (declared->type) {
    case ColumnType::Integer:
    // Decimal counts as whole, so a typed fraction is refused for such a column, not rounded.
    case ColumnType::Decimal:
    case ColumnType::BigInt:
    case ColumnType::Identity:
        return NumberKind::Whole;
    case ColumnType::Float:
        return NumberKind::Floating;
    default:
        return NumberKind::None;
    }
}

std::optional<QVariant> readTypedNumberAs(NumberKind kind, QStringView typed, QString *refusal) {
    // Blank text succeeds: the optional is engaged and holds a null QVariant, which callers must
    // tell apart from nullopt, a refusal.
    if (typed.trimmed().isEmpty()) return QVariant();
    if (kind == NumberKind::Whole) {
        const TypedAmount whole = readTypedAmount(typed, {.negativeAllowed = true});
        if (whole.ok() && whole.value) return QVariant(*whole.value);
        if (refusal) *refusal = amountRefusalText(whole.refusal);
        return std::nullopt;
    }
    // Every kind but Whole is read here, None included, so a caller that must keep text out of
    // this path checks numberKind first.
    if (const std::optional<QString> number = readTypedNumber(typed)) return QVariant(number->toDouble());
    if (refusal) *refusal = QStringLiteral("عدد فقط رقم، يك مميز و جداكننده هزارگان مي پذيرد");
    return std::nullopt;
}

std::optional<QVariant> numberToStore(const QString &table, const QString &column, QStringView text, QString *refusal) {
    QString why;
    const std::optional<QVariant> number = readTypedNumberAs(numberKind(table, column), text, &why);
    // The caller's refusal is written only on failure; a number or a blank text leaves it
    // untouched.
    if (!number && refusal)
        *refusal =
            QStringLiteral("ستون %1 جدول %2 عدد مي گيرد و «%3» عدد نيست: %4").arg(column, table, text.toString(), why);
    return number;
}

} // namespace vartash::db
