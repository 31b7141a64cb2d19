#pragma once
// The contract search: the contract rows narrowed live by sixteen criteria, three sorts, and the chosen contract
// handed to the window that asked: the register shows it, the expense browser takes its number, company and
// contractor and runs its contract step. It prints the list it shows.
#include "contracts/contract_context.h"
#include "contracts/contract_search.h"
#include "ui/window_registry.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;
class QWidget;

namespace vartash::db {
class RecordCursor;
}
namespace vartash::ui {
class DataGrid;
class WidgetPickTarget;
}

namespace vartash::contracts {

// Keys the openers hand over.
namespace searchopen {
inline const QString kMode = QStringLiteral("searchMode");     // "normal" (the register) or "hazine" (the browser)
inline const QString kProject = QStringLiteral("proje");       // the browser's project: the rows it starts with
inline const QString kNormal = QStringLiteral("normal");
inline const QString kExpenses = QStringLiteral("hazine");
} // namespace searchopen

class ContractSearchWindow : public QDialog, public ui::OpenOptionsReceiver {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("TForm65");

    explicit ContractSearchWindow(ContractsContext context, QWidget *parent = nullptr);
    ~ContractSearchWindow() override;

    void applyOpenOptions(const ui::OpenOptions &options) override;
    db::RecordCursor *cursor() const { return m_cursor; }
    QString mode() const { return m_mode; }
    ContractCriteria criteria() const;

    void runSearch();
    void accept() override;
    void reject() override;
    void sortBy(const QString &column);
    void print();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLayout();
    QLineEdit *criterionBox(const QString &name) const { return m_boxes.value(name); }

    ContractsContext m_contracts;
    db::RecordCursor *m_cursor = nullptr;
    ui::DataGrid *m_grid = nullptr;
    ui::WidgetPickTarget *m_pickTarget = nullptr;
    QWidget *m_criteriaPanel = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_accept = nullptr;
    QHash<QString, QLineEdit *> m_boxes;
    QString m_mode = searchopen::kNormal;
    db::Condition m_openerFilter; // the browser's project, until a criterion changes
    bool m_useOpenerFilter = false;
    QString m_order = QStringLiteral("ID");
};

} // namespace vartash::contracts
