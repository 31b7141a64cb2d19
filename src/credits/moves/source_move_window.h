// The change of a project's credit source: the project's expense lines within a date range, its credit rows and
// its contracts move from one source to another.
#pragma once

#include "credits/credit_windows.h"
#include "ui/command_window.h"

class QLineEdit;
class QProgressBar;

namespace vartash::ui {
class PersianDateEdit;
}

namespace vartash::credits {

class SourceMoveWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    explicit SourceMoveWindow(ui::WindowContext context, QWidget *parent = nullptr);

    void moveProject(); // the move button

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pick(const QString &mode);

    ui::WindowContext m_context;
    QLineEdit *m_project = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    ui::PersianDateEdit *m_first = nullptr;
    ui::PersianDateEdit *m_last = nullptr;
    QProgressBar *m_progress = nullptr;
};

} // namespace vartash::credits
