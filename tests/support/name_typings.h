// One name as the office's files hold it and as users type or paste it, and names that are not it: the table every
// place that finds, compares or groups by a name is walked with. The stored forms mix Arabic and Persian yeh and kaf,
// alef maksura, a joiner or a blank between the word's parts, the digits of three scripts, a tatweel and a no-break
// space; the typings add what a Persian keyboard types and what copied text brings unseen: a direction mark, a
// zero-width space, a narrow no-break space, a word joiner.
#pragma once

#include <QString>
#include <QStringList>

namespace vartash::testing {

struct NameTypings {
    QStringList same;    // stored copies of the one name, in the order they are stored
    QStringList others;  // stored names that are not it (another number, another word)
    QStringList typings; // what a user types or pastes for it
    QString word;        // the first word alone, held by every stored name
};

inline const NameTypings &nameTypings() {
    using namespace Qt::StringLiterals;
    static const NameTypings t = [] {
        const QString zwnj(QChar(0x200C)), rlm(QChar(0x200F)), zwsp(QChar(0x200B)), nbsp(QChar(0x00A0)),
            nnbsp(QChar(0x202F)), tatweel(QChar(0x0640)), wordJoiner(QChar(0x2060));
        NameTypings n;
        n.same = {u"شركت پي"_s + zwnj + u"سازان نور ۲"_s, u"شرکت پی"_s + zwnj + u"سازان نور 2"_s,
                  u"شركت پي سازان نور ٢"_s, u"شركت پى"_s + zwnj + u"سازان نور ۲ "_s,
                  u"شرک"_s + tatweel + u"ت پی سازان نور"_s + nbsp + u"۲"_s};
        n.others = {u"شركت پي"_s + zwnj + u"سازان نور ۳"_s, u"شركت پي"_s + zwnj + u"سازان نوري ۲"_s};
        n.typings = {u"شرکت پی"_s + zwnj + u"سازان نور 2"_s,
                     u"شرکت پی سازان نور ۲"_s,
                     u"شرکت پیسازان نور ٢"_s,
                     rlm + u"شركت پي"_s + zwnj + u"سازان نور 2"_s,
                     n.same.first(),
                     u"شرکت پی"_s + zwsp + u"سازان نور 2"_s,
                     u"شرکت پی سازان نور"_s + nbsp + u"۲"_s,
                     u"شرکت پی سازان نور"_s + nnbsp + u"2"_s,
                     u"شرکـت پی سازان نور ۲"_s,
                     u"شرکت"_s + wordJoiner + u"پی سازان نور ۲"_s};
        n.word = u"شرکت"_s;
        return n;
    }();
    return t;
}

} // namespace vartash::testing
