#pragma once
// The heading code `cod` of an expense line: a floating-point number, also compared through its text.
#include <QString>
#include <QStringView>
#include <QVariant>

namespace vartash {

// Text of a code as the display pattern "###.##" writes it: point as separator, no grouping, at most two decimals,
// no trailing zeros, empty for 0 ("50.2", "127.2", "88.1", "139").
QString headingCodeText(double code);

struct HeadingCode {
    double value = 0; // for the numeric tests
    QString text;     // for the text tests

    HeadingCode() = default;
    explicit HeadingCode(double code) : value(code), text(headingCodeText(code)) {}

    // From a database value: null reads 0 with empty text; text is read as a number with a point.
    static HeadingCode fromVariant(const QVariant &cod);
    // From typed or stored text; unreadable text reads 0.
    static HeadingCode fromText(QStringView text);
};

} // namespace vartash
