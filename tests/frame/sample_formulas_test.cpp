// Every figure a window declares as made of its row's own columns holds on every stored row of the sample data: the
// figure stored is what its stored parts make, so that opening a sample row and saving it changes none of its figures.
#include "app/program_windows.h"
#include "startup_support.h"

#include "common/amount.h"
#include "db/connections.h"
#include "db/sample_data.h"
#include "db/schema.h"
#include "ui/grid_form.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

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
