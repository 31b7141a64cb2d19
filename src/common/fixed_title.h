// A category text against a title the program looks for (a project status, a statement type, a payment kind): the
// two are the same title when their matched forms as names are (common/name_fold.h), so that a status typed on a
// Persian keyboard, copied with a direction mark or written otherwise in a list the office edits selects what the
// title selects. Stored texts stay as they are.
#pragma once

#include "common/name_fold.h"

#include <QStringList>
#include <QStringView>

namespace vartash {

inline bool isTitle(QStringView text, QStringView title) {
    return nameAsMatched(text) == nameAsMatched(title);
}

// The place of `text` among `titles`, -1 when it is none of them.
inline qsizetype indexOfTitle(QStringView text, const QStringList &titles) {
    const QString matched = nameAsMatched(text);
    for (qsizetype i = 0; i < titles.size(); ++i)
        if (nameAsMatched(titles.at(i)) == matched) return i;
    return -1;
}

inline bool isOneOfTitles(QStringView text, const QStringList &titles) {
    return indexOfTitle(text, titles) >= 0;
}

} // namespace vartash
