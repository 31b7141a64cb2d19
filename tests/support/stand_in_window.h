// A window another part of the program builds, stood in by one that only records what each opening hands it, so a
// test sees what a window passes on without building the real one.
#pragma once

#include "ui/window_registry.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <vector>

namespace vartash::testing {

class StandInWindow : public QDialog, public ui::OpenOptionsReceiver {
public:
    enum class WhenModal {
        StaysOpen, // a modal opening waits until the test (or its modal catcher) closes it
        Closes,    // a modal opening ends at once, as if the user closed the window
    };
    explicit StandInWindow(WhenModal whenModal = WhenModal::StaysOpen) : m_whenModal(whenModal) {}

    void applyOpenOptions(const ui::OpenOptions &options) override {
        opened.push_back(options);
        if (options.modal && m_whenModal == WhenModal::Closes) QTimer::singleShot(0, this, &QDialog::reject);
    }

    std::vector<ui::OpenOptions> opened; // one entry per opening, in order

private:
    WhenModal m_whenModal;
};

// Registers a stand-in under a window name and builds it at once, so the test holds it before anything opens it.
inline StandInWindow *standIn(ui::WindowRegistry &registry, const QString &name) {
    registry.registerWindow(name, [](ui::WindowRegistry &) -> QWidget * { return new StandInWindow; });
    return static_cast<StandInWindow *>(registry.window(name));
}

// Registers a stand-in that is built only when something opens it: *built stays nullptr until then.
inline void standInWhenOpened(ui::WindowRegistry &registry, const QString &name, StandInWindow **built,
                              StandInWindow::WhenModal whenModal = StandInWindow::WhenModal::StaysOpen) {
    *built = nullptr;
    registry.registerWindow(
        name, [built, whenModal](ui::WindowRegistry &) -> QWidget * { return *built = new StandInWindow(whenModal); });
}

} // namespace vartash::testing
