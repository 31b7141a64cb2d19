// The negative chapter balances: a small please-wait panel whose run (started by the data checks) computes,
// previews the flagged projects and closes.
#pragma once

#include "ui/report_window.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QDialog>

class QProgressBar;

namespace vartash::reports::analysis {

inline const QString kNegativeChaptersWindow = ui::windowName(ui::WindowId::NegativeChapters);
inline const QString kNegativeChaptersRun = QStringLiteral("BitBtn3");

class NegativeChaptersWindow : public QDialog, public ui::CommandReceiver {
    Q_OBJECT
public:
    explicit NegativeChaptersWindow(ui::WindowContext context, QWidget *parent = nullptr);

    // "BitBtn3": shows the panel, computes, previews, closes.
    bool runCommand(const QString &command) override;

private:
    bool run();

    ui::WindowContext m_context;
    QProgressBar *m_gauge;
};

} // namespace vartash::reports::analysis
