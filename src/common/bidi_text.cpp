#include "common/bidi_text.h"

#include <QTextBoundaryFinder>

namespace vartash {

namespace {

constexpr char16_t kFirstIsolate = 0x2066; // LRI; RLI and FSI follow it
constexpr char16_t kLastIsolate = 0x2068;
constexpr char16_t kPopIsolate = 0x2069;

bool opensIsolate(QChar c) {
    return c.unicode() >= kFirstIsolate && c.unicode() <= kLastIsolate;
}

// Where the isolate opened at `start` ends (just past its closing mark, or the end of the text).
qsizetype isolateEnd(const QString &text, qsizetype start) {
    int depth = 0;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (opensIsolate(text[i]))
            ++depth;
        else if (text[i].unicode() == kPopIsolate && --depth == 0)
            return i + 1;
    }
    return text.size();
}

// Whether a line may break somewhere inside `inner` (not only at its ends).
bool breaksInside(const QString &inner) {
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, inner);
    for (qsizetype at = lines.toNextBoundary(); at != -1; at = lines.toNextBoundary())
        if (at > 0 && at < inner.size()) return true;
    return false;
}

// Spaces and punctuation only: what parts the items of a list.
bool onlyParts(QStringView between) {
    for (QChar c : between)
        if (c.isLetterOrNumber() || c == QLatin1Char('\n') || opensIsolate(c)) return false;
    return true;
}

} // namespace

QList<TextSpan> leftToRightLines(const QString &text) {
    struct Group {
        qsizetype start;
        qsizetype end;
        bool breakable;
    };
    QList<Group> groups;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() != kFirstIsolate) continue;
        const qsizetype end = isolateEnd(text, i);
        const qsizetype innerEnd = end - (text[end - 1].unicode() == kPopIsolate ? 1 : 0);
        const bool breakable = breaksInside(text.mid(i + 1, innerEnd - i - 1));
        if (!groups.isEmpty() && onlyParts(QStringView(text).sliced(groups.last().end, i - groups.last().end))) {
            groups.last().end = end;
            groups.last().breakable = groups.last().breakable || breakable;
        } else {
            groups.append({i, end, breakable});
        }
        i = end - 1;
    }
    QList<TextSpan> spans;
    for (const Group &group : groups) {
        if (!group.breakable) continue;
        qsizetype end = group.end;
        while (end < text.size() && !text[end].isSpace() && !text[end].isLetterOrNumber() && !opensIsolate(text[end]))
            ++end;
        spans.append({group.start, end - group.start});
    }
    return spans;
}

QString withoutIsolateMarks(const QString &text) {
    QString plain;
    plain.reserve(text.size());
    for (QChar c : text)
        if (!opensIsolate(c) && c.unicode() != kPopIsolate) plain += c;
    return plain;
}

} // namespace vartash
