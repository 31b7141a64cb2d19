// The sample data as the windows find it: every figure a window declares as made of its row's own columns holds on
// every stored row, and every window that saves a row leaves a sample row saved with no key as it was.
#include "app/program_windows.h"
#include "startup_support.h"

#include "common/amount.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "db/schema.h"
#include "ui/grid_form.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace vartash;
using namespace vartash::frame::testing;
using namespace Qt::StringLiterals;

namespace {

class SampleFormulas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.start());
        env.addUser(u"علي رضايي"_s, u"p1"_s);
        ASSERT_TRUE(env.signInAs(u"علي رضايي"_s, u"p1"_s));
        registerProgramWindows(registry, env.session);
        QString error;
        ASSERT_TRUE(db::loadSampleData(*env.session.databases, &error)) << error.toStdString();
    }

    FrameEnvironment env;
    ui::WindowRegistry registry;
};

// The figures a data window declares, with the table of its rows; none for any other window.
std::pair<QList<ui::RowTotal>, QString> declaredFigures(QWidget *window) {
    if (auto *form = qobject_cast<ui::RecordForm *>(window); form && form->recordCursor())
        return {form->rowTotals(), form->recordCursor()->table()};
    if (auto *grid = qobject_cast<ui::GridForm *>(window); grid && grid->recordCursor())
        return {grid->rowTotals(), grid->recordCursor()->table()};
    return {};
}

} // namespace

TEST_F(SampleFormulas, everySampleRowHoldsTheFiguresItsPartsMake) {
    QStringList faults;
    QStringList walked;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName) || row.kind == ui::WindowKind::Frame) continue;
        const auto [figures, table] = declaredFigures(registry.window(row.objectName));
        if (figures.isEmpty()) continue;
        const db::Table *shape = db::findTable(table);
        ASSERT_NE(shape, nullptr) << table.toStdString();
        QSqlQuery q(env.session.databases->database(shape->database));
        ASSERT_TRUE(q.exec(u"SELECT * FROM \"%1\""_s.arg(table))) << table.toStdString();
        int rows = 0;
        while (q.next()) {
            ++rows;
            const QSqlRecord stored = q.record();
            for (const ui::RowTotal &figure : figures) {
                QList<qint64> parts;
                for (const QString &part : figure.parts) parts << amountFromVariant(stored.value(part));
                const std::optional<WideAmount> made = rowFormulaValue(figure, parts);
                const QVariant held = stored.value(figure.column);
                const bool holds =
                    made ? !held.isNull() && WideAmount(amountFromVariant(held)) == *made : held.isNull();
                if (!holds)
                    faults << u"%1 %2 row %3: %4 holds «%5», its parts make «%6»"_s.arg(
                        row.objectName, table, stored.value(u"ID"_s).toString(), figure.column, held.toString(),
                        made ? wideAmountText(*made) : QString());
            }
        }
        walked << u"%1 (%2 rows)"_s.arg(table).arg(rows);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // The sample's cover sheets are among the rows walked.
    for (const QString &table : {u"rokesh_peymani"_s, u"rokesh_amani"_s, u"rokesh_movaghat"_s})
        EXPECT_TRUE(walked.join(u' ').contains(table + u" ("_s) && !walked.join(u' ').contains(table + u" (0 rows)"_s))
            << walked.join(u", "_s).toStdString();
}

// The sample holds what its own windows' saves make of it: every window that saves a row (a record or a grid window),
// opened on each sample row of its table and saved with no key typed, leaves every column of the row as it was (but
// the stamp of the save).
TEST_F(SampleFormulas, everySampleRowSavedWithNoKeyKeepsEveryColumn) {
    // The columns a save writes whatever the row held: who saved it and when.
    const QStringList stampColumns = {u"user_sabt"_s, u"date_sabt"_s, u"data_sabt"_s, u"time_sabt"_s};
    // A box a save asks (a question, a notice) is answered as it stands and noted, so that the walk goes on.
    QStringList asked;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&asked] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            asked << box->text();
            // A save that asks to be confirmed goes ahead.
            box->done(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            asked << dialog->objectName();
            dialog->reject();
        }
    });
    answering.start(5);
    const auto storedRow = [](const QSqlDatabase &db, const QString &table, const QVariant &id) {
        QSqlQuery q(db);
        q.prepare(u"SELECT * FROM \"%1\" WHERE ID = ?"_s.arg(table));
        q.addBindValue(id);
        return q.exec() && q.next() ? q.record() : QSqlRecord();
    };
    QStringList faults, walked;
    for (const ui::WindowRow &row : ui::windowCatalogue()) {
        if (!registry.isRegistered(row.objectName) || row.kind == ui::WindowKind::Frame) continue;
        // A record window saves its row through its edit and save commands, a grid window through its save.
        QWidget *form = registry.window(row.objectName);
        db::RecordCursor *cursor = nullptr;
        std::function<void()> save;
        if (auto *record = qobject_cast<ui::RecordForm *>(form); record && record->recordCursor()) {
            cursor = record->recordCursor();
            save = [record] {
                if (record->isAvailable(ui::RecordForm::Command::Edit)) record->run(ui::RecordForm::Command::Edit);
                record->run(ui::RecordForm::Command::Save);
            };
        } else if (auto *grid = qobject_cast<ui::GridForm *>(form); grid && grid->recordCursor()) {
            cursor = grid->recordCursor();
            save = [grid] { grid->run(ui::GridForm::Command::Save); };
        }
        if (!cursor) continue;
        form->show();
        QApplication::processEvents();
        if (!cursor->isOpen() || cursor->rowCount() == 0 || !cursor->hasField(u"ID"_s)) {
            form->close();
            continue;
        }
        const db::Table *shape = db::findTable(cursor->table());
        ASSERT_NE(shape, nullptr) << cursor->table().toStdString();
        const QSqlDatabase database = env.session.databases->database(shape->database);
        const int rows = cursor->rowCount();
        for (int at = 0; at < rows; ++at) {
            // Each row as the user comes to it: the window opened afresh, moved to the row, then edited and saved.
            if (at > 0) {
                form->close();
                QApplication::processEvents();
                form->show();
                QApplication::processEvents();
            }
            cursor->moveTo(at);
            const QVariant id = cursor->identity();
            const QSqlRecord before = storedRow(database, cursor->table(), id);
            save();
            QApplication::processEvents();
            const QSqlRecord after = storedRow(database, cursor->table(), id);
            if (after.isEmpty()) {
                faults << u"%1 %2 row %3: gone after the save"_s.arg(row.objectName, cursor->table(), id.toString());
                continue;
            }
            for (int i = 0; i < before.count(); ++i) {
                const QString column = before.fieldName(i);
                if (stampColumns.contains(column)) continue;
                if (before.value(i) != after.value(column) || before.isNull(i) != after.isNull(column))
                    faults << u"%1 %2 row %3: %4 «%5» became «%6»"_s.arg(
                        row.objectName, cursor->table(), id.toString(), column,
                        before.isNull(i) ? u"NULL"_s : before.value(i).toString(),
                        after.isNull(column) ? u"NULL"_s : after.value(column).toString());
            }
        }
        walked << u"%1 %2 (%3 rows)"_s.arg(row.objectName, cursor->table()).arg(rows);
        form->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString()
                                  << "\nasked: " << asked.join(u" | "_s).toStdString();
    // The covers and the contract register are among the windows walked.
    for (const QString &table : {u"rokesh_peymani"_s, u"rokesh_amani"_s, u"rokesh_movaghat"_s, u"gharardadha"_s})
        EXPECT_TRUE(walked.join(u' ').contains(u' ' + table + u" ("_s)) << walked.join(u", "_s).toStdString();
}
