// A cell of a column of numbers takes what is typed as the number it reads as, the Persian decimal and thousands signs
// included, or refuses it naming the column, the cell's value kept.
#include "db/condition.h"
#include "db/record_cursor.h"
#include "schema_file.h"
#include "ui/data_grid.h"
#include "ui/number_cell.h"
#include "ui_test_support.h"

#include <QTableView>

#include <gtest/gtest.h>

using namespace vartash;
using namespace Qt::StringLiterals;

// Types each case through writeTypedCell into the same cell of the same row, so a case starts from
// the value the last accepted one left there. The row begins at 2.5, and by the first refused text
// it holds 7.5.
TEST(NumberCell, aFloatingNumberCellTakesThePersianDecimalSignAndRefusesAnyOtherText) {
    QString error;
    QSqlDatabase db = vartash::testing::openWithTables(u"number_cell"_s, u":memory:"_s, {u"rokesh_peymani"_s}, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GE(db::insertRow(db, u"rokesh_peymani"_s, {{u"havale"_s, u"1"_s}, {u"darsad_pardakhti_p_p_s"_s, 2.5}}), 0);
    db::RecordCursor cursor(db, u"rokesh_peymani"_s);
    ASSERT_TRUE(cursor.open());
    ui::DataGrid grid;
    grid.setRecordCursor(&cursor, true);
    grid.setColumns({{u"darsad_pardakhti_p_p_s"_s, u"درصد"_s}, {u"havale"_s, u"حواله"_s}});
    QAbstractItemModel *model = grid.view()->model();
    // The column is asked for by field name, since the model's order of columns need not be the
    // order given to setColumns.
    const QModelIndex cell =
        model->index(0, qobject_cast<ui::GridColumnsModel *>(model)->columnOfField(u"darsad_pardakhti_p_p_s"_s));
    // The second case has spaces at both ends, a thousands sign and a decimal sign, and reads as
    // 1250.25. The refused ones have a trailing letter and a second decimal sign.
    const struct {
        const char *typed;
        std::optional<double> number; // nullopt: refused
    } cases[] = {{"۷٫۵", 7.5}, {" ۱٬۲۵۰٫۲۵ ", 1250.25}, {"7.5", 7.5}, {"7٫5x", std::nullopt}, {"۷٫۵٫۱", std::nullopt}};
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const QVariant before = cursor.value(u"darsad_pardakhti_p_p_s"_s);
        // A new catcher for each case, so the count of messages below is of this case alone.
        ui::testing::ModalCatcher catcher;
        const ui::CellTyping typing = ui::writeTypedCell(&grid, model, cell, typed);
        if (c.number) {
            EXPECT_EQ(typing, ui::CellTyping::Written);
            EXPECT_TRUE(catcher.texts().isEmpty());
            // The type is checked as well as the value, because a text "7.5" left in the cell
            // would also convert to 7.5.
            EXPECT_EQ(cursor.value(u"darsad_pardakhti_p_p_s"_s).typeId(), QMetaType::Double);
            EXPECT_EQ(cursor.value(u"darsad_pardakhti_p_p_s"_s).toDouble(), *c.number);
        } else {
            EXPECT_EQ(typing, ui::CellTyping::Refused);
            ASSERT_EQ(catcher.texts().size(), 1);
            EXPECT_TRUE(catcher.texts().first().contains(u"«درصد»"_s)) << catcher.texts().first().toStdString();
            EXPECT_EQ(cursor.value(u"darsad_pardakhti_p_p_s"_s), before);
        }
    }
}
