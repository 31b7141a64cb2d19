// The guarantee-letter list, which alone among the pick lists adds rows to its table: "ویرایش" asks the
// confirmation code and opens an edit grid on a new letter, stored when the user leaves its row.
#pragma once

#include "ui/window_context.h"
#include "ui/pick_list_dialog.h"

class QPushButton;

namespace vartash::basedata {

class GuaranteeLetterList : public ui::PickListDialog {
    Q_OBJECT
public:
    GuaranteeLetterList(ui::WindowContext context, DatabaseProvider databases, QWidget *parent = nullptr);

    // "ویرایش": the confirmation code, then a new row with the next code and number, its title to type.
    void addLetter();

protected:
    void prepareShow() override;
    void beforeClose() override;

private:
    bool storeRow(db::RecordCursor &cursor);

    ui::WindowContext m_context;
    ui::DataGrid *m_editGrid;
    QPushButton *m_editButton;
};

} // namespace vartash::basedata
