// The rights editor TForm18: users, their rights, department and reduced menu on the kit's grid; sets a new
// password but never shows one.
#pragma once

#include "frame/startup/session.h"
#include "ui/window_catalogue.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QPushButton;
class QTableView;

namespace vartash::ui {
class DataGrid;
}

namespace vartash::frame {

class RightsEditorModel;

class RightsEditorWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::RightsEditor);

    explicit RightsEditorWindow(Session &session, QWidget *parent = nullptr);

    RightsEditorModel *model() const { return m_model; }
    QTableView *grid() const;
    int currentRow() const;
    void setCurrentRow(int row);

    // The commands of the buttons, callable as the buttons call them.
    void newUser();
    void deleteUser();
    void save();
    void exitEditor();
    void setNewPassword();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void currentRowChanged(int current, int previous);
    bool post(int row);
    void toggle(const QString &column);
    void updateButtons();
    // The confirmation code, then the new password; nullopt when either prompt was cancelled or the code was wrong.
    std::optional<QString> askNewPassword();

    Session &m_session;
    RightsEditorModel *m_model;
    ui::DataGrid *m_grid;
    QCheckBox *m_reducedMenu;
    QPushButton *m_toggleInsert;
    QPushButton *m_toggleRead;
    QPushButton *m_toggleDelete;
    QPushButton *m_toggleAll;
    bool m_posting = false;
};

} // namespace vartash::frame
