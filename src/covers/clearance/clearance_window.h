#pragma once
// The clearance status of a contract (TForm102): for one project and contract code, the amount, debt notice and
// clearance certificate of each of the eight bodies that must clear the contractor. A sheet started by the cover
// window is written by the first save only; leaving discards whatever was not saved.
#include "ui/record_form.h"
#include "ui/window_catalogue.h"

namespace vartash::covers {

inline const QString kClearanceWindow = ui::windowName(ui::WindowId::Clearance);
inline const QString kClearanceSearchWindow = ui::windowName(ui::WindowId::ClearanceSearch);

// Open values of the clearance window: `id` stands on a stored sheet; `start` with `proje`, `onvan_proje` and
// `k_g` starts a new one.
namespace clearancekeys {
inline const QString id = QStringLiteral("id");
inline const QString start = QStringLiteral("start");
} // namespace clearancekeys

class ClearanceWindow : public ui::RecordForm {
    Q_OBJECT
public:
    explicit ClearanceWindow(ui::WindowContext context, std::function<QSqlDatabase()> perYear = {},
                             QWidget *parent = nullptr);
    // The suffixes of the eight bodies' columns, in the sheet's order.
    static QStringList bodies();
    // Moves to the sheet of that `ID` (the search window's choice); pending typing is saved first.
    bool showSheet(qint64 id);

    bool isAvailable(Command command) const override;

protected:
    void afterOpen() override;
    void receiveOpenValues(const QVariantMap &values) override;
    void showEvent(QShowEvent *event) override;

private:
    void deleteSheet();
    db::RecordCursor *m_sheets;
    std::function<QSqlDatabase()> m_perYear;
    QVariantMap m_opening;
};

void registerClearanceWindow(ui::WindowRegistry &registry, const ui::WindowContext &context,
                             std::function<QSqlDatabase()> perYear = {});

} // namespace vartash::covers
