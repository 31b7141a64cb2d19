/*
 * Drives a pick-list dialog from outside: finds its widgets by objectName and reads its model back
 * as text, so tests press the same buttons a user would.
 */
#include "pick_list_fixture.h"

#include "ui/data_grid.h"

#include <QPushButton>
#include <QTableView>

namespace picklist_testing {

void PickListFixture::clickButton(ui::PickListDialog &dialog, const char *name) {
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    // ASSERT_TRUE leaves only this helper: a missing button is reported by name and never clicked.
    ASSERT_TRUE(button) << name;
    button->click();
}

QAbstractItemView *PickListFixture::gridView(ui::PickListDialog &dialog) {
    return dialog.findChild<QTableView *>(QStringLiteral("vagzariDBGrid"));
}

QStringList PickListFixture::shownRows(ui::PickListDialog &dialog) {
    QStringList rows;
    const ui::GridColumnsModel *model = dialog.grid()->columnsModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // Cells are looked up by field, so they follow the definition's order.
        for (const ui::GridColumn &column : dialog.definition().columns)
            cells << model->index(r, model->columnOfField(column.field)).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace picklist_testing
