#pragma once
// The expense entry window: one line of the browser's lines entered or edited with up to three split lines, the
// lookups of chapter, heading and contract, the save with its warnings and, where the edition tracks payment
// documents, the hand-off to the tracking table.
#include "expenses/entry/expense_entry_save.h"
#include "expenses/expenses_context.h"
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

#include <QHash>
#include <QSqlRecord>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class QVBoxLayout;

namespace vartash::ui {
class PersianDateEdit;
class AmountEdit;
} // namespace vartash::ui

namespace vartash::expenses {

class ExpenseBrowser;

inline const QString kExpenseEntryName = ui::windowName(ui::WindowId::ExpenseEntry);
// Settings: the social-security account named by the deposit wording of heading 36, and the document type named
// after the parent ministry in the tracking panel.
inline const QString kSocialSecurityAccountSetting = QStringLiteral("Expenses/social_security_account");
inline const QString kMinistryDocumentTypeSetting = QStringLiteral("Tracking/ministry_document_type");

class ExpenseEntryWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit ExpenseEntryWindow(ExpensesContext context, QWidget *parent = nullptr);
    ~ExpenseEntryWindow() override;

    bool isAvailable(Command command) const override;

    // The steps behind the keys, as a user starts them.
    void newLine();
    void moveLine(int step);
    void deleteLine();
    void acceptHandOff();
    void cancelHandOff();

protected:
    bool validate() override;
    bool writeExtraRows(const QSqlDatabase &db, QString *error) override;
    QList<QSqlDatabase> otherDatabasesWritten() const override;
    void afterSave() override;
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SplitFields {
        QLineEdit *code;
        QLineEdit *title;
        QLineEdit *amount;
        QComboBox *type;
    };
    void buildLineFields();
    void buildSplits();
    void buildWarningPanel();
    void buildTrackingPanel();
    void buildButtons();
    void buildPickKeys();
    void buildKeyboardFlow();
    bool onEnter(QWidget *field);
    bool onArrow(QWidget *field, bool up);
    void focusField(QWidget *field);
    bool chapterLookup(bool moveOn);
    bool headingLookup(bool moveOn = true);
    bool splitLookup(int index);
    bool contractCheck();
    bool dateCheck();
    void setTitleLists(const QString &code, bool keepDescriptionList);
    void refreshSplits();
    void clearSplits();
    SplitLines splitValues() const;
    void fillPlacement(bool appended);
    bool startFreshLine();
    void enterEditState();
    void pickInto(const QString &mode);
    void prepareTracking(const ExpenseLine &line);
    void showWarnings(const NegativeBalanceWarning &warning);
    bool leaveRefusedByTracking();
    void unlockPlacement(int which, bool on);
    void setLineValue(const QString &column, const QVariant &value);
    bool trackingEnabled() const;
    bool trackingShownHere() const;

    ExpensesContext m_expenses;
    ExpenseBrowser *m_browser = nullptr;
    bool m_newMode = false;
    bool m_filling = false;
    bool m_touched = false;
    QMetaObject::Connection m_touchWatch; // marks the line as typed into by the user
    QString m_today;
    EntrySaveInput m_pending;

    QLineEdit *m_chapter = nullptr; // the line's fields the window's own steps read or move to
    QLineEdit *m_heading = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_outsideScope = nullptr;
    QLineEdit *m_costCode = nullptr;
    QLineEdit *m_contract = nullptr;
    QLineEdit *m_contractCode = nullptr;
    QComboBox *m_paymentType = nullptr;
    std::array<QPair<QLineEdit *, QLineEdit *>, 3> m_placement{}; // project, source, plan: code and title
    QList<QWidget *> m_enterOrder;
    QHash<QWidget *, QPair<QWidget *, QWidget *>> m_arrows; // up and down; null is no move
    QList<QPair<QWidget *, QString>> m_pickModes;           // F1 in the field asks the list of this mode
    std::array<SplitFields, 3> m_splits{};
    QLineEdit *m_sum = nullptr;
    QComboBox *m_title = nullptr;
    QComboBox *m_description = nullptr;
    ui::PersianDateEdit *m_date = nullptr;
    std::array<QCheckBox *, 3> m_unlocks{};
    QVBoxLayout *m_body = nullptr;      // the scrolling fields, above the command buttons
    QPushButton *m_newMarker = nullptr; // Button3: opened for a new line
    QPushButton *m_pickFlag = nullptr;  // Button10: the placement was picked here

    QFrame *m_warning = nullptr;
    std::array<QWidget *, 4> m_warningRows{};
    std::array<QLabel *, 4> m_warningAmounts{};
    QLabel *m_warningChapter = nullptr;
    QPushButton *m_warningButton = nullptr;

    QFrame *m_tracking = nullptr;
    QLineEdit *m_payee = nullptr;
    QLabel *m_trackingRemittance = nullptr;
    QComboBox *m_documentType = nullptr;
    QLineEdit *m_trackingContract = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_remark = nullptr;
    QTableWidget *m_trackingGrid = nullptr;
    QVariant m_trackingRowId;
    QString m_trackingRowRemittance;
    QString m_sourceTitle;
};

} // namespace vartash::expenses
