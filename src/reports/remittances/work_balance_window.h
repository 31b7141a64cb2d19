// The work balance on given days (modeless, on top, left through cancel) and the VAT list of a county.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"

class QComboBox;
class QLineEdit;

namespace vartash::reports::remittances {

inline const QString kWorkBalanceWindow = ui::windowName(ui::WindowId::WorkBalance);
inline const QString kVatListWindow = ui::windowName(ui::WindowId::VatList);

class WorkBalanceWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit WorkBalanceWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintDateBox(QLineEdit *box, bool focused);
    QList<QLineEdit *> m_dates; // Edit1, Edit2
    QComboBox *m_sort;
    QString m_lastOrder; // the order of the previous run; an unknown sort text keeps it
};

class VatListWindow : public ui::ReportWindow {
    Q_OBJECT
public:
    explicit VatListWindow(ui::WindowContext context, QWidget *parent = nullptr);

protected:
    bool acceptChoices() override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    void pickCounty();
    QList<QLineEdit *> m_boxes; // Edit2 (county), Edit3, Edit4 (dates)
};

} // namespace vartash::reports::remittances
