// What a report says when rows of a list it joins by a name hold one name more than once (common/name_fold.h,
// OneRowPerName): the rows it took as one, by code and title, and the row whose figures stand for them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::reports {

// The county table, as the notices name it.
inline const QString kCountyTable = QStringLiteral("جدول شهرستانها");

struct ListRow {
    QString code;
    QString title;
};

// The rows of a list in its order (by `ID`), each by its code (a number as stored, in plain digits) and its title.
std::optional<QList<ListRow>> readListRows(const QSqlDatabase &db, const QString &table, const QString &codeColumn,
                                           const QString &titleColumn, QString *error);

// One line per name `rows` (in the list's order) holds more than once, under a first line naming the list
// (`listCaption`, e.g. «جدول شهرستانها»), and a last one telling what to do; with `onlyName`, that name's rows alone.
// Empty when no such name is held more than once.
QString namesTakenAsOne(const QString &listCaption, const QList<ListRow> &rows,
                        const std::optional<QString> &onlyName = std::nullopt);

} // namespace vartash::reports
