// Paths, command-line options and codes inside a Persian (right-to-left) message: "/home/x/vartash.ini" would show as
// "home/x/vartash.ini/" and "--set-secret" as "set-secret--" without a left-to-right isolate around them.
#pragma once

#include <QList>
#include <QString>

namespace vartash {

// The text inside a left-to-right isolate (U+2066 ... U+2069): it keeps its own order within a right-to-left line
// and leaves the order of the words around it alone.
inline QString leftToRight(const QString &text) {
    return QChar(0x2066) + text + QChar(0x2069);
}

// A stretch [start, start + length) of a text.
struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextSpan &, const TextSpan &) = default;
};

// The stretches of a right-to-left message to show on lines of their own, left to right. An isolate keeps its order
// only while it stays on one line: a line may break inside "/home/x/vartash.ini" after its first slash, or inside
// "--set-secret NAME" after the hyphens, and the pieces then read across two right-to-left lines ("/" ending one
// line, "home/x/vartash.ini" opening the next). So each isolate a line could break inside gets a line of its own,
// with the isolates next to it that only spaces and punctuation part from it (a list of keys stays on one line) and
// the punctuation right after it ("." or "،"). Isolates no line breaks inside ("id.txt", "masolin") stay in the
// sentence. In the order of the text; empty for a text without such isolates.
QList<TextSpan> leftToRightLines(const QString &text);

// The text of one of those stretches without its isolate marks: on a left-to-right line of its own they are not
// needed, and what is copied from the line is then the plain path.
QString withoutIsolateMarks(const QString &text);

} // namespace vartash
