// The refresh of copied titles: five buttons, each bringing one family of copies up to date, with its gauge.
#pragma once

#include "credits/credit_windows.h"

#include <QDialog>
#include <QWidget>

namespace vartash::credits {

class TitleRefreshWindow : public QDialog {
    Q_OBJECT
public:
    explicit TitleRefreshWindow(CreditsContext context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    CreditsContext m_context;
};

// The hidden window whose two commands store the plan sort key, "Button2" on the plan credit rows and "Button3" on
// the project credit rows, for reports that order by it.
class SortKeyCommands : public QWidget, public ui::CommandReceiver {
    Q_OBJECT
public:
    explicit SortKeyCommands(CreditsContext context);
    bool runCommand(const QString &command) override;

private:
    CreditsContext m_context;
};

} // namespace vartash::credits
