// The payment-document tracking window: the documents of the tracking table with one state icon per department,
// the date range and the filter bar, new documents, the credits and PMS state changes, field edits and deletes.
#pragma once

#include "expenses/expenses_context.h"
#include "expenses/tracking/tracking_states.h"
#include "expenses/tracking/tracking_table.h"
#include "ui/grid_form.h"
#include "ui/window_catalogue.h"

#include <QHash>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;

namespace vartash::expenses {

inline const QString kTrackingWindowName = ui::windowName(ui::WindowId::Tracking);
inline const QString kTrackingCompaniesName = ui::windowName(ui::WindowId::TrackingCompanies);
inline const QString kTrackingTypeChangerName = ui::windowName(ui::WindowId::TrackingTypeChanger);
inline const QString kTrackingRawEditorName = ui::windowName(ui::WindowId::TrackingRawEditor);

// The setting that holds the document type named after the client organisation's parent ministry.
inline const QString kTrackingMinistryTypeSetting = QStringLiteral("Tracking/ministry_document_type");
// OpenOptions::values key naming the token a list is opened with ("Button1").
inline const QString kTrackingTokenKey = QStringLiteral("token");

// Registers the tracking window, its company list, type changer and raw editor.
void registerTrackingWindows(ui::WindowRegistry &registry, const ExpensesContext &context);

// objectName of a department's state action: "enter_etebarat", "approve_pms", "warning_..." , "clear_...".
QString trackingActionName(TrackingAction action, TrackingDepartment department);

class TrackingWindow : public ui::GridForm {
    Q_OBJECT
public:
    explicit TrackingWindow(ExpensesContext context, QWidget *parent = nullptr);

    db::RecordCursor *cursor() const { return m_cursor; }
    // The condition the list shows now (empty until a range was accepted or a filter box changed).
    db::Condition currentCondition() const { return m_condition; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildRangePanel();
    QWidget *buildFilterBar();
    QWidget *buildNewDocumentPanel();
    void buildMenus();
    QAction *addAction(QMenu *menu, const QString &objectName, const QString &caption, std::function<void()> run);

    void openTable();
    void presetRange();
    void acceptRange();
    void cancelRange();
    void applyFilter();
    TrackingFilter filterFromControls() const;

    void showNewDocumentPanel();
    void acceptNewDocument();

    void runStateAction(TrackingDepartment department, TrackingAction action);
    void editText(const QString &column, const QString &title, const QString &prompt);
    void pickContract();
    void pickSource();
    void pickCompany();
    void changeType();
    void deleteRow();
    void openRawEditor();
    bool leave();

    AuditStamp stamp() const;
    bool writeAllowed();
    bool postRow();
    void showError(const QString &message);

    ExpensesContext m_context;
    db::RecordCursor *m_cursor;
    ui::GridEditor *m_grid;
    QMenu *m_menu = nullptr;
    QGroupBox *m_rangePanel = nullptr;
    QGroupBox *m_newPanel = nullptr;
    QComboBox *m_fromYear = nullptr, *m_fromMonth = nullptr, *m_fromDay = nullptr;
    QComboBox *m_toYear = nullptr, *m_toMonth = nullptr, *m_toDay = nullptr;
    QLineEdit *m_filterPayee = nullptr, *m_filterRemittance = nullptr, *m_filterContract = nullptr,
              *m_filterComment = nullptr;
    QLineEdit *m_payee = nullptr, *m_number = nullptr, *m_contract = nullptr;
    QComboBox *m_type = nullptr, *m_year = nullptr, *m_comment = nullptr;
    db::Condition m_condition;
    bool m_rangeChosen = false;
    bool m_filtered = false;
    bool m_leaving = false;
};

} // namespace vartash::expenses
