// Which paths, options and codes of a right-to-left message go on lines of their own.
#include "common/bidi_text.h"

#include <gtest/gtest.h>

using namespace vartash;
using namespace Qt::StringLiterals;

namespace {

// The stretches as their texts, for readable failures.
QStringList stretches(const QString &text) {
    QStringList out;
    // A span's start and length must count positions in the message as passed in, isolate marks
    // included, because sliced() requires both to lie inside the text.
    for (const TextSpan &span : leftToRightLines(text)) out << text.sliced(span.start, span.length);
    return out;
}

} // namespace

TEST(LeftToRightLines, onlyWhatALineCouldBreakInsideGetsALineOfItsOwn) {
    // leftToRight wraps its text in isolate marks, so the expected stretches below contain those
    // marks as well.
    const QString ini = leftToRight(u"/tmp/home/vartash.ini"_s);
    const QString option = leftToRight(u"--set-secret NAME"_s);
    // A full stop right after a path moves with it, so it is not left alone on the next line. Two
    // isolates parted only by a Persian comma form one stretch, while words between them make two.
    // The last case opens an isolate with U+2066 and never closes it; the stretch then runs to the
    // end of the text.
    const struct {
        const char *name;
        QString text;
        QStringList expected;
    } cases[] = {
        {"a path, and the full stop after it", u"فايل تنظيمات "_s + ini + u". برنامه اجرا نمي شود"_s, {ini + u"."_s}},
        {"a path opening the message", ini + u" خوانده نشد"_s, {ini}},
        {"an option at the end", u"با دستور "_s + option, {option}},
        {"a path and an option apart", u"فايل "_s + ini + u" را با دستور "_s + option + u" بسازيد"_s, {ini, option}},
        {"a list of keys stays together",
         u"كليد "_s + leftToRight(u"Secrets/a"_s) + u"، "_s + leftToRight(u"DataFilesCreated"_s) + u" نيست"_s,
         {leftToRight(u"Secrets/a"_s) + u"، "_s + leftToRight(u"DataFilesCreated"_s)}},
        {"names no line breaks inside stay in the sentence",
         u"فايل "_s + leftToRight(u"id.txt"_s) + u" و "_s + leftToRight(u"XDG_RUNTIME_DIR"_s),
         {}},
        {"a message without isolates", u"فايل تنظيمات خوانده نشد"_s, {}},
        {"an isolate left open runs to the end", u"فايل "_s + QChar(0x2066) + u"/a/b"_s, {QChar(0x2066) + u"/a/b"_s}},
    };
    for (const auto &c : cases) EXPECT_EQ(stretches(c.text), c.expected) << c.name;
}

TEST(LeftToRightLines, aStretchLosesItsMarksButNotALetterOfThePath) {
    const QString path = u"/tmp/home/vartash.ini"_s;
    // The full stop stands outside the isolate and must survive: only the marks go.
    EXPECT_EQ(withoutIsolateMarks(leftToRight(path) + u"."_s), path + u"."_s);
    EXPECT_EQ(withoutIsolateMarks(u"a/b"_s), u"a/b"_s);
}
