// The raw-remittance register: one row per remittance as it arrives, with the contract copied from the contract
// list, the previous work from the contract's lines, the claim, the search, the sorts, the totals and the list.
#pragma once

#include "ui/record_form.h"
#include "ui/window_catalogue.h"

class QLabel;
class QLineEdit;

namespace vartash::ui {
class DataGrid;
}

namespace vartash::reports::remittances {

inline const QString kRawRemittanceWindow = ui::windowName(ui::WindowId::RawRemittance);
inline const QString kContractListWindow = ui::windowName(ui::WindowId::ContractList);
inline const QString kContractListMode = QStringLiteral("TForm138.Button1");
inline const QString kExpenseCodeMode = QStringLiteral("TForm56.Button2");

class RawRemittanceWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit RawRemittanceWindow(ui::WindowContext context, QWidget *parent = nullptr);

    bool isAvailable(Command command) const override;
    // The totals per kind of source over the rows the search shows.
    void recomputeSourceTotals();

protected:
    void afterOpen() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool insertAllowed();
    void removeCurrent();
    void pickContract();
    void pickExpenseCode();
    void computePreviousWork();
    bool computeClaim();
    void applySearch();
    void sortBy(const QString &column);
    void print();

    db::RecordCursor *m_cursor;
    ui::DataGrid *m_grid;
    QLineEdit *m_percent;        // Edit6
    QList<QLineEdit *> m_search; // contract, company, contractor, source, expense title
    QLabel *m_provincial;
    QLabel *m_national;
    QLabel *m_other;
};

} // namespace vartash::reports::remittances
