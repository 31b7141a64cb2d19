#pragma once
// The contract register: one contract row at a time in bound boxes, stepping through the rows, a new row started
// by typing its key (project, contract code, credit source) or by copying the row shown, the pick lists by mode,
// the save with its checks and stamp, the delete behind the contract code, the running totals, the copy of a
// contract's status and amounts to its other sources and the claims list. It also runs the article-46/48 lists
// for the main window, by name.
#include "contracts/contract_context.h"
#include "contracts/contract_lists.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vartash::ui {
class WidgetPickTarget;
}

namespace vartash::contracts {

class ContractRegisterWindow : public ui::RecordForm {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::ContractRegister);

    explicit ContractRegisterWindow(ContractsContext context, QWidget *parent = nullptr);
    ~ContractRegisterWindow() override;

    db::RecordCursor *rows() const { return m_rows; }

    // The steps other windows and the pick lists run by name.
    void startNewRow();
    void checkDuplicateKey(); // Button7
    void checkProject();      // Button2
    void rememberShownRow();  // Button16
    void moveNext();
    void movePrevious();
    void deleteShownRow();
    void copyToOtherSources();
    void printClaims();
    bool runArticleList(ArticleList list);
    void showFurtherDetails();

protected:
    bool validate() override;
    void beforePost() override;
    void afterSave() override;
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    QPushButton *toolButton(const QString &name, const QString &caption, std::function<void()> action);
    QPushButton *pickButton(const QString &name, QLineEdit *beside, const QString &mode);
    void askPick(const QString &mode);
    void pickProject();
    void showKeyBoxes(bool shown);
    void startEditing();
    void applyRestrictedUser();
    void updateRowCount();
    void openSearch();
    void locateFromValues(const QVariantMap &values);
    QLineEdit *box(const QString &name) const;
    QString boxText(const QString &name) const;
    bool isEntryState() const;

    ContractsContext m_contracts;
    db::RecordCursor *m_rows = nullptr;
    ui::WidgetPickTarget *m_pickTarget = nullptr;
    QLineEdit *m_keyProject = nullptr; // Edit3
    QLineEdit *m_keyCode = nullptr;    // Edit2
    QLineEdit *m_keySource = nullptr;  // Edit4
    QGroupBox *m_details = nullptr;    // Panel5
    QLabel *m_rowCount = nullptr;
    QList<QPushButton *> m_pickButtons;
    bool m_picksLocked = false; // the restricted user's edit keeps most lists closed until the next new row
};

} // namespace vartash::contracts
