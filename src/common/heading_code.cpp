#include "heading_code.h"

#include "amount.h"

namespace vartash {

QString headingCodeText(double code) {
    // "###.##" shares the percentage display's rounding and zero rules; codes always use the point, and below 1 keep
    // the bare fraction (".5") their texts are compared in.
    QString text = percentText(code, u'.');
    if (text.startsWith(u"0.")) text.remove(0, 1);
    if (text.startsWith(u"-0.")) text.remove(1, 1);
    return text;
}

HeadingCode HeadingCode::fromVariant(const QVariant &cod) {
    if (cod.isNull() || !cod.isValid()) return HeadingCode();
    if (cod.typeId() == QMetaType::QString) return fromText(cod.toString());
    bool ok = false;
    const double value = cod.toDouble(&ok);
    return ok ? HeadingCode(value) : HeadingCode();
}

HeadingCode HeadingCode::fromText(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? HeadingCode(value) : HeadingCode();
}

} // namespace vartash
