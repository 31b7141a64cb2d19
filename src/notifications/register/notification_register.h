// The credit notification register: the notifications of one plan, source and project (the selection), their row
// sums, and the selection totals kept in the selection's last row.
#pragma once

#include "db/condition.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace vartash::notifications {

inline const QString kNotificationTable = QStringLiteral("zir_form_ablagh");

struct SelectionKey {
    QString plan;
    QString source;
    QString project;
};

// The rows of one selection, as bound conditions.
db::Condition selectionFilter(const SelectionKey &key);

// The typed amount columns of a notification, chapter one, two and seven: credit, then received.
const std::array<QString, 3> &creditColumns();
const std::array<QString, 3> &receivedColumns();

// Sums over a selection: the three credit chapters and the stored credit row totals, the same for received.
struct SelectionTotals {
    std::array<qint64, 3> credit{};
    qint64 creditRows = 0; // sum of the stored `jam_atbar`
    std::array<qint64, 3> received{};
    qint64 receivedRows = 0; // sum of the stored `jam_daryafti`
};

// Walks the selection in table order, sums it and writes the totals into its last row (earlier rows keep theirs);
// run it inside the transaction of the write that changed the selection. nullopt with *error on a database error.
std::optional<SelectionTotals> writeSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error);

// The same sums, read only.
std::optional<SelectionTotals> readSelectionTotals(const QSqlDatabase &db, const SelectionKey &key, QString *error);

} // namespace vartash::notifications
