// The amounts the tests type key by key into every kind of amount box and grid cell of the program, with the number
// each is stored as or nullopt when it is refused. A 0 typed before other digits stays where it was typed and the
// amount rule decides: "01,234" is a decimal comma (1.234) that would read a thousand times too large.
#pragma once

#include "common/amount.h"
#include "ui/kit_texts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>

#include <optional>

namespace vartash::testing {

struct KeyedAmount {
    const char *typed;
    std::optional<qint64> stored;
};

inline const QList<KeyedAmount> kKeyedAmounts{{"01,234", std::nullopt},
                                              {"00,500", std::nullopt},
                                              {"۰۱٬۲۳۴", std::nullopt},
                                              {"1,234", 1234},
                                              {"01234", 1234},
                                              {"۱۲۳۴۵", 12345},
                                              {"0", 0}};

// The message refusing a keyed amount in the box or column named `name`: the text as typed and the leading-zero
// reason, the only reason the table's refused cases have.
inline QString leadingZeroRefusal(const QString &name, const QString &typed) {
    return ui::texts::kAmountRefusedInField.arg(name, typed, amountRefusalText(TypedAmount::Refusal::ZeroFirstGroup));
}

// What typing a keyed amount and saving left: the number stored and no word about the text, or the text refused by
// `name` with the leading-zero reason and the stored value as it was.
inline void expectKeyedOutcome(const KeyedAmount &c, const QString &name, const QStringList &told,
                               const QVariant &before, const QVariant &after) {
    const QString typed = QString::fromUtf8(c.typed);
    if (c.stored) {
        EXPECT_FALSE(told.join(u'|').contains(u'«' + typed + u'»')) << told.join(u'|').toStdString();
        EXPECT_FALSE(after.isNull());
        EXPECT_EQ(amountFromVariant(after), *c.stored);
    } else {
        EXPECT_TRUE(told.contains(leadingZeroRefusal(name, typed))) << told.join(u'|').toStdString();
        EXPECT_EQ(after, before);
    }
}

} // namespace vartash::testing
