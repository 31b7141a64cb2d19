// The list of signed-in users TForm19, with sending a message and recording a warning to leave the program.
#pragma once

#include "frame/messages/messages.h"
#include "ui/command_window.h"

class QTableWidget;

namespace vartash {
class Clock;
}

namespace vartash::ui {
class WindowRegistry;
}

namespace vartash::frame {

struct Session;

// Fills a read-only, whole-row grid with the four columns of the signed-in users.
void fillSignedInUsersGrid(QTableWidget *grid, const QList<SignedInUserRow> &rows);
// A grid of the signed-in users as both windows show it.
QTableWidget *makeSignedInUsersGrid(QWidget *parent);

class SignedInUsersWindow : public ui::CommandWindow {
    Q_OBJECT
public:
    SignedInUsersWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent = nullptr);

    void setClock(const Clock *clock) { m_clock = clock; }
    const QList<SignedInUserRow> &rows() const { return m_rows; }

    // "بروز رساني": reads the list again.
    void refresh();
    // "قطع اتصال": records a warning to the selected user; false when nothing was written.
    bool recordWarning();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool reload();

    Session &m_session;
    ui::WindowRegistry &m_registry;
    const Clock *m_clock;
    QTableWidget *m_grid; // DBGrid1
    QList<SignedInUserRow> m_rows;
};

} // namespace vartash::frame
