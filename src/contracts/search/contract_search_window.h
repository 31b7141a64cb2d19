#pragma once
// The contract search: the contract rows narrowed live by sixteen criteria, three sorts, and the chosen contract
// handed to the window that asked: the register shows it, the expense browser takes its number, company and
// contractor and runs its contract step. It prints the list it shows.
#include "contracts/contract_context.h"
#include "ui/search_window.h"
#include "ui/window_catalogue.h"

#include <QString>

namespace vartash::ui {
class WidgetPickTarget;
}

namespace vartash::contracts {

// Keys the openers hand over.
namespace searchopen {
inline const QString kMode = ui::searchkeys::kMode;      // "normal" (the register) or "hazine" (the browser)
inline const QString kProject = QStringLiteral("proje"); // the browser's project: the rows it starts with
inline const QString kNormal = QStringLiteral("normal");
inline const QString kExpenses = QStringLiteral("hazine");
} // namespace searchopen

class ContractSearchWindow : public ui::SearchWindow {
    Q_OBJECT
public:
    static inline const QString kName = ui::windowName(ui::WindowId::ContractSearch);

    explicit ContractSearchWindow(ContractsContext context, QWidget *parent = nullptr);
    ~ContractSearchWindow() override;

    void applyOpenOptions(const ui::OpenOptions &options) override;
    QString mode() const { return currentMode(); }

    void accept() override;
    void reject() override;
    void sortBy(const QString &column);
    void print();

protected:
    void modeChosen(const ui::SearchMode &mode) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static ui::SearchDefinition definitionFor(ContractSearchWindow *window);
    bool linesReadOnly() const;
    void handOverToRegister();
    void handOverToBrowser(const QVariantMap &row);

    ContractsContext m_contracts;
    ui::WidgetPickTarget *m_pickTarget = nullptr;
    QString m_project; // the browser's project, the rows its search starts with
};

} // namespace vartash::contracts
