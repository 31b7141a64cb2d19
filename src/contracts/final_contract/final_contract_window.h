#pragma once
// The self-running contract list windows: a wait notice with one gauge that, shortly after it is shown, walks its
// contract rows once, previews its list and closes. The final-contract lists and the yearly prepayment lists differ
// only in their computation, their template and the named year whose expense lines they read.
#include "contracts/contract_context.h"
#include "contracts/contract_report.h"
#include "report/report_data.h"
#include "ui/print_report.h"
#include "ui/self_running_report.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::contracts {

// What the list windows take from the session.
struct ContractListContext {
    ContractsContext contracts;
    // The installation's year map: "" for the per-year database in use, else the earlier year a named year reads
    // (default: the session's settings).
    std::function<QString(const QString &namedYear, const QString &screenDefault)> yearMap;
    // An earlier year's database; invalid, with the driver's message in *error, when it cannot be opened (default:
    // the session's earlier-year connections).
    std::function<QSqlDatabase(const QString &year, QString *error)> earlierYear;
    // Shows the laid-out list; default: the modal preview. Tests replace it to see what would print.
    ui::ReportPresenter preview;

    QString mappedYear(const QString &namedYear, const QString &screenDefault) const;
    QSqlDatabase earlierYearDatabase(const QString &year, QString *error) const;
};

// What one run hands to the preview: the template, the listed rows, the parameters (title, year label ...).
struct ContractListPrint {
    QString error; // the driver's message: nothing is previewed
    QString templatePath;
    report::ReportDataset rows;
    QVariantMap parameters;
};

// The named year a window reads its expense lines from, and the database the Part's own table gives it.
struct NamedYear {
    QString year;          // "89", "88", "87"; empty: always the per-year database in use
    QString screenDefault; // "current" or an earlier year
};

using ContractListRun = std::function<ContractListPrint(const QSqlDatabase &contracts, const QSqlDatabase &lines,
                                                        const QString &yearRead, const ContractProgress &progress)>;

class ContractListWindow : public ui::SelfRunningReport {
    Q_OBJECT
public:
    static constexpr int kStartDelayMs = 200;

    ContractListWindow(const QString &windowName, ContractListContext context, NamedYear namedYear, ContractListRun run,
                       QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    std::optional<ui::ReportPrint> compute(const ui::ReportProgress &progress) override;

private:
    ContractListContext m_context;
    NamedYear m_namedYear;
    ContractListRun m_run;
    QSqlDatabase m_lines;
    QString m_yearRead;
};

// The resource path of a list's template ("final_contract_final" ...), its resources registered.
QString contractListTemplate(const QString &name);

// The year label a list prints for the database it read ("سال 88").
QString yearLabel(const QString &yearRead);

// Registers the final-contract lists and the yearly prepayment lists under their window names.
void registerFinalContractWindows(ui::WindowRegistry &registry, const ContractListContext &context);

} // namespace vartash::contracts
