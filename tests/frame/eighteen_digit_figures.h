// Test support for the catalogue walks that look at figures: every amount of the data made an 18-digit figure, so a
// window that cuts, runs together or leaves unformatted a figure of the widest size shows it.
#pragma once

#include "db/connections.h"
#include "db/schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace vartash::frame::testing {

inline constexpr qint64 kEighteenDigitFigure = 123456789012345678;

// Amounts: decimal columns of 18 digits that are no code, row number or percentage, nor the notes a credit row keeps
// in a decimal column.
inline bool isAmountColumn(const db::Column &column) {
    if (column.type != db::ColumnType::Decimal || column.width < 18) return false;
    const QString name = column.name.toLower();
    return !name.startsWith(QLatin1String("cod")) && name != QLatin1String("radif") &&
           !name.startsWith(QLatin1String("darsad")) && name != QLatin1String("tozihat");
}

// Every amount of every table the databases hold made kEighteenDigitFigure, every third row's negative.
inline void fillEighteenDigitFigures(db::Connections &databases) {
    for (const db::DatabaseRole role : {db::DatabaseRole::PerYear, db::DatabaseRole::Contracts,
                                        db::DatabaseRole::Tracking, db::DatabaseRole::Review}) {
        const QSqlDatabase db = databases.database(role);
        if (!db.isOpen()) continue;
        const QStringList present = db.tables();
        for (const db::Table *table : db::tablesOf(role)) {
            if (!present.contains(table->name)) continue;
            QStringList sets;
            for (const db::Column &column : table->columns)
                if (isAmountColumn(column)) sets << u'"' + column.name + QStringLiteral("\" = ?");
            if (sets.isEmpty()) continue;
            for (const auto &[sign, rows] :
                 {std::pair{1, QStringLiteral("rowid % 3 <> 0")}, std::pair{-1, QStringLiteral("rowid % 3 = 0")}}) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3")
                                              .arg(table->name, sets.join(QStringLiteral(", ")), rows)))
                    << query.lastError().text().toStdString();
                for (qsizetype i = 0; i < sets.size(); ++i) query.addBindValue(sign * kEighteenDigitFigure);
                ASSERT_TRUE(query.exec())
                    << table->name.toStdString() << ": " << query.lastError().text().toStdString();
            }
        }
    }
}

} // namespace vartash::frame::testing
