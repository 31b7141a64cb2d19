// The base of the notices, and the two small notices every window uses: please-wait around a save or a long step,
// and access-restricted when a right is refused.
//
// Use Notice when a window only tells the user something (a message, a warning, a please-wait) and at most takes
// an acknowledgement: it asks nothing and runs nothing. A window that asks values and runs a command is a
// CommandWindow.
#pragma once

#include "ui/window_catalogue.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vartash::ui {

class WindowRegistry;

inline const QString kPleaseWaitName = ui::windowName(ui::WindowId::PleaseWait);
inline const QString kAccessRestrictedName = ui::windowName(ui::WindowId::AccessRestricted);

class Notice : public QDialog {
    Q_OBJECT
public:
    // A fixed dialog without title-bar buttons that stays above the window it speaks for.
    static constexpr Qt::WindowFlags kNoticeFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

protected:
    // Named after the window's catalogue row.
    explicit Notice(WindowId id, QWidget *parent = nullptr, Qt::WindowFlags flags = kNoticeFlags);
};

// Shown modeless; its gauge fills by 25 a tick and the notice closes itself at 100, whatever
// the caller does meanwhile. The tick only paces what the user sees (15 ms).
class PleaseWaitNotice : public Notice {
    Q_OBJECT
public:
    static constexpr int kTickMs = 15;
    static constexpr int kStep = 25;

    explicit PleaseWaitNotice(QWidget *parent = nullptr);
    int gaugeValue() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tick();
    QProgressBar *m_gauge;
    QTimer *m_timer;
};

// Shown modally; "قبول" closes it.
class AccessRestrictedNotice : public Notice {
    Q_OBJECT
public:
    explicit AccessRestrictedNotice(QWidget *parent = nullptr);
};

// Registers both notices under their window names.
void registerNoticeWindows(WindowRegistry &registry);

// Shows the access-restricted notice modally: the registry's when given, else a passing one.
void showAccessRestricted(WindowRegistry *registry, QWidget *parent = nullptr);
// Shows the please-wait notice modeless: the registry's when given, else one owned by `parent`.
void showPleaseWait(WindowRegistry *registry, QWidget *parent = nullptr);
// Shows it over the active window whenever a write waits more than a second for another workstation's lock
// (db::setOnLongWait); registerNoticeWindows does this for its registry.
void showPleaseWaitOnLongWaits(WindowRegistry *registry);

} // namespace vartash::ui
