// The refusal of a report whose figures cannot be kept, in the report's own words: every refused key named with the
// captions the print gives it ("شماره طرح «12» منبع «ملي»"), in the order the print lists them, with the figures of
// each key as the print heads them. A user reads from it which lines of the report to look at; it names no table or
// column of the database.
#pragma once

#include "common/bidi_text.h"
#include "common/money_arithmetic.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace vartash {

// One key a report refuses: its parts as (caption, printed value), and the figures of it that do not fit.
struct RefusedKey {
    QList<QPair<QString, QString>> parts;
    QStringList figures;
    // What the message adds after the name: why rows the print never shows are refused ("كه هيچ شهرستاني ندارد").
    QString note = {};

    // The key as the message names it: each part its caption and its value in guillemets; a part the row leaves
    // empty (an untitled group) is left out unless every part is empty.
    QString named() const {
        QStringList words;
        const bool allEmpty =
            std::all_of(parts.cbegin(), parts.cend(), [](const auto &part) { return part.second.isEmpty(); });
        for (const auto &[caption, value] : parts)
            if (allEmpty || !value.isEmpty())
                words << (caption.isEmpty() ? QStringLiteral("«%1»").arg(value)
                                            : QStringLiteral("%1 «%2»").arg(caption, value));
        return words.join(u' ');
    }
};

// A refused figure with the exact value it came to, which reads left to right inside the message.
inline QString figureAt(const QString &caption, WideAmount value) {
    return QStringLiteral("%1 (%2)").arg(caption, leftToRight(formatWideAmount(value, u"#,")));
}

// Why the figures are refused: past the digits of an amount column, or past the largest number a figure holds.
enum class RefusedBecause { PastColumn, Past64Bits };

// Adds `key` to the list, merging it with an equal key already there (its figures are added once each).
inline void addRefused(QList<RefusedKey> &keys, const RefusedKey &key) {
    for (RefusedKey &listed : keys)
        if (listed.parts == key.parts) {
            for (const QString &figure : key.figures)
                if (!listed.figures.contains(figure)) listed.figures << figure;
            return;
        }
    keys << key;
}

// The refusal naming every key in the given order; `digits` is what the amount column holds. `nothingWritten` tells
// that the run stopped before writing (else the print alone is refused).
inline QString refusalText(RefusedBecause because, const QList<RefusedKey> &keys, bool nothingWritten = true,
                           int digits = kAmountColumnDigits) {
    QStringList named;
    for (const RefusedKey &key : keys) {
        const QString figures = key.figures.join(QStringLiteral(" و "));
        // A row its caller could not name is told by its figures alone.
        const QString name =
            key.note.isEmpty() ? key.named() : QStringLiteral("%1 %2").arg(key.named(), key.note).trimmed();
        named << (figures.isEmpty() || name.isEmpty() ? figures + name : QStringLiteral("%1 در %2").arg(figures, name));
    }
    const QString why = because == RefusedBecause::PastColumn
                            ? QStringLiteral("از %1 رقم بيشتر مي شود و در ستون مبلغ جا نمي گيرد").arg(digits)
                            : QStringLiteral("از بزرگترين عدد قابل نگهداري بيشتر است");
    const QString outcome = nothingWritten ? QStringLiteral("چيزي ثبت نشد") : QStringLiteral("گزارش نشان داده نشد");
    return QStringLiteral("اين ارقام گزارش %1: %2. مبالغ ثبت شده را بررسي كنيد؛ %3")
        .arg(why, named.join(QStringLiteral("؛ ")), outcome);
}

} // namespace vartash
