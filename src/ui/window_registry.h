// The registry through which menus and windows reach every other window by its name (objectName).
// A window is built on first use and kept for the whole run.
#pragma once

#include "ui/window_catalogue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QApplication;

namespace vartash::ui {

// How a window is opened; navigation tables hold these as data.
struct OpenOptions {
    bool modal = false;    // run until the window is hidden again
    bool readOnly = false; // the window shows its data without letting it change
    QVariantMap values;    // anything else the opener hands over (an edition choice, a key to show ...)
    // The window the user opens it from (a menu's window); none: the window the user is in. The window system may
    // not have told yet that the user went into it.
    QPointer<QWidget> opener;
};

// Keys of OpenOptions::values that the kit's forms apply themselves.
namespace openkeys {
inline const QString kEntry = QStringLiteral("entry");                       // the navigation entry's id
inline const QString kGridReadOnly = QStringLiteral("gridReadOnly");         // bool: the grid DBGrid1 read-only
inline const QString kReadOnlyTable = QStringLiteral("readOnlyTable");       // the table a rights test guarded
inline const QString kTableReadOnly = QStringLiteral("tableReadOnly");       // bool: that table opens read-only
inline const QString kReadOnlyControls = QStringLiteral("readOnlyControls"); // control names made read-only
inline const QString kDisabledControls = QStringLiteral("disabledControls"); // control names disabled
inline const QString kHiddenControls = QStringLiteral("hiddenControls");     // control names hidden
inline const QString kValues = QStringLiteral("values");                     // control name -> text set before showing
inline const QString kGuest = QStringLiteral("guest");                       // bool: opened for the guest
} // namespace openkeys

// Implemented by windows that take what the opener hands over; called before every show.
class OpenOptionsReceiver {
public:
    virtual ~OpenOptionsReceiver() = default;
    virtual void applyOpenOptions(const OpenOptions &options) = 0;
};

// Implemented by windows whose work other windows may start by name without showing them (a computation behind
// one of their buttons); no window clicks another window's controls.
class CommandReceiver {
public:
    virtual ~CommandReceiver() = default;
    // Runs the named command; false when the window has no such command or refused it.
    virtual bool runCommand(const QString &command) = 0;
};

// Asks the window manager to keep `target` above the window of `caller`, so that a window opened from another never
// opens behind it. Without a caller it is kept above the main window while that is shown (else tied to nothing): the
// main window, maximised and raised by a click or as another window closes, never covers a window of the program.
void keepAbove(QWidget *target, QWidget *caller);
// The same with the modal window the user is in, if any: a window it opens must not open behind it.
void keepAboveModalCaller(QWidget *target);
// The window a window or box about to open (`target`) is opened from, and kept above: the modal window the user is
// in, else the window named (the caller, the opener handed over) while it is shown, else the window the user is in.
// When it closes, the keys go back there.
QWidget *openingWindow(const QWidget *target, QWidget *named);
// The window the user is in: the modal window, else the active window; never `except` (nullptr: none).
QWidget *workingWindow(const QWidget *except = nullptr);
// Readies a box or dialog about to be shown (or being shown) so that it opens above every window of the program and
// takes the keyboard: tied to the window of `caller` (none: the window the user is in), in the layer of the windows
// that stay on top while any window of the program shown there is on screen (such a window stays drawn over every
// window outside that layer, clicked or not, and would hide a box waiting for an answer), and, once shown, raised
// and made the active window.
void openAboveEveryWindow(QWidget *dialog, QWidget *caller = nullptr);
// The window a window about to be shown, or shown, was tied to for this opening by whoever readied it, while that
// window is shown; none when nobody readied it.
QWidget *tiedForThisOpening(const QWidget *window);
// Whether the window stays drawn over every window outside the layer of those that stay on top.
bool staysOnTop(const QWidget *window);
// Puts the window in the layer of the windows that stay on top for this opening (`needed`) or takes it out again; a
// window that stays on top by its own design stays there either way.
void setOnTopLayer(QWidget *window, bool needed);
// Readies a window about to be shown (or shown again) from `opener` (nullptr: none) so that it opens in front: a
// modal one in the layer of the windows that stay on top while one is shown (shown last, it is above every window);
// a modeless one opened from a window that stays on top in that layer too and tied to its opener, or a window on top
// would hide it, holding the keyboard the user looks for; a modeless one opened from a plain window while a window
// of the program stays on top takes that layer too, shown last in it, until no such window is shown, and is kept
// above the main window.
void openAboveOpener(QWidget *window, QWidget *opener);
// Readies every window of the run as it is shown: above the window it is opened from (its parent, else the window
// the user is in), and with the keyboard in a control that takes input, or in none, never in a read-only box. A
// second call does nothing.
void installWindowOpeningGuard(QApplication &app);

class WindowRegistry : public QObject {
    Q_OBJECT
public:
    // Builds the window; the registry owns it afterwards and names it after its key.
    using Factory = std::function<QWidget *(WindowRegistry &registry)>;

    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    // Registers (or replaces, when not yet built) the factory of a window name.
    void registerWindow(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;
    // True once the window was built in this run (and still exists).
    bool isBuilt(const QString &name) const;
    QStringList registeredNames() const;

    // The same by the window's catalogue id.
    void registerWindow(WindowId id, Factory factory) { registerWindow(windowName(id), std::move(factory)); }
    bool isRegistered(WindowId id) const { return isRegistered(windowName(id)); }
    bool isBuilt(WindowId id) const { return isBuilt(windowName(id)); }
    QWidget *window(WindowId id) { return window(windowName(id)); }
    template <class T> T *windowAs(WindowId id) { return qobject_cast<T *>(window(id)); }
    int open(WindowId id, const OpenOptions &options = {}) { return open(windowName(id), options); }
    bool runCommand(WindowId id, const QString &command, const OpenOptions &options = {}) {
        return runCommand(windowName(id), command, options);
    }

    // The window of a name, built on first use; nullptr for a name nobody registered.
    QWidget *window(const QString &name);
    template <class T> T *windowAs(const QString &name) { return qobject_cast<T *>(window(name)); }

    // Shows the window of a name with the given options. Modeless: shown, raised and activated;
    // returns 1. Modal: returns when the window is hidden again, with a dialog's result code
    // (QDialog::Accepted / Rejected) or 0 for a plain widget. Unknown name: -1, nothing shown.
    int open(const QString &name, const OpenOptions &options = {});
    // Runs a command of the window of a name without showing it (the options are handed over first); false for an
    // unknown name, a window without commands or a command it does not have.
    bool runCommand(const QString &name, const QString &command, const OpenOptions &options = {});

signals:
    void windowBuilt(const QString &name, QWidget *window);

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> window;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace vartash::ui
