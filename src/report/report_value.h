#pragma once
// Values inside templates are QVariants holding qint64 (whole rials), double (percentages),
// QString, bool or nothing; these helpers apply the amount rules (unreadable text counts 0).
#include <QString>
#include <QVariant>

namespace vartash::report {

bool isNumberType(const QVariant &value);
// A number, or a text that reads wholly as one ("12", "-5", "3.25"; blanks around allowed).
bool isNumeric(const QVariant &value);
// qint64 or double; empty, null or unreadable text gives qint64 0.
QVariant toNumber(const QVariant &value);
double toDouble(const QVariant &value);
bool toBool(const QVariant &value);
// Plain text of a value: integers without separators, doubles with all their decimals.
QString toText(const QVariant &value);
bool isZero(const QVariant &value);

} // namespace vartash::report
