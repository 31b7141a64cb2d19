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

// The same typings made of any title the program looks for (a status, a statement type, a payment kind): the title
// itself, as a Persian keyboard types it (ی ک and Persian digits), in Arabic letters with Arabic-Indic digits, its
// blanks as a non-joiner, a no-break space, a narrow no-break space, a zero-width space, a word joiner or nothing, a
// tatweel in its first word, a direction mark before it and a blank after it.
inline QStringList typingsOf(const QString &title) {
    const QString keyboard = [&title] {
        QString t = title;
        t.replace(QChar(0x064A), QChar(0x06CC))
            .replace(QChar(0x0649), QChar(0x06CC))
            .replace(QChar(0x0643), QChar(0x06A9));
        for (QChar &c : t)
            if (c >= u'0' && c <= u'9') c = QChar(0x06F0 + (c.unicode() - u'0'));
        return t;
    }();
    QString arabic = title;
    arabic.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
    for (QChar &c : arabic)
        if (c >= u'0' && c <= u'9') c = QChar(0x0660 + (c.unicode() - u'0'));
    QStringList t = {title, keyboard, arabic};
    for (const QChar blank : {QChar(0x200C), QChar(0x00A0), QChar(0x202F), QChar(0x200B), QChar(0x2060)})
        t << QString(keyboard).replace(u' ', blank);
    t << QString(keyboard).remove(u' ');
    if (keyboard.size() > 1) t << keyboard.left(1) + QChar(0x0640) + keyboard.mid(1);
    t << QChar(0x200F) + title << title + u' ';
    return t;
}

} // namespace vartash::testing
