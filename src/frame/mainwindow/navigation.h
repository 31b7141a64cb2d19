// The navigation of the main window as data: every entry of the quick bar, the six category panels, their pop-up
// menus, the theme menu, the top-band picture's menu and the window's own pop-up menu. The main window is built from
// this table and holds no per-entry code beyond the few commands of its own (exit, themes, ...).
#pragma once

#include "ui/rights_request.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vartash::frame {

// Where an entry stands. Sub-entries of a pop-up name their parent entry and stand in PopUp.
enum class NavigationPlace {
    QuickBar,        // ActionToolBar8
    BaseDataPanel,   // CategoryPanel1 "اطلاعات اوليه"
    DataEntryPanel,  // CategoryPanel6 "ورود اطلاعات"
    ReportsPanel,    // CategoryPanel2 "گزارشات"
    FacilitiesPanel, // CategoryPanel4 "تسهيلات"
    HelpPanel,       // CategoryPanel5 "راهنماي برنامه"
    ExitPanel,       // CategoryPanel3 "خروج از برنامه"
    PopUp,           // inside the pop-up menu of its parent entry
    ThemeMenu,       // PopupActionBar2, opened by the two theme entries
    TopBandPicture,  // PopupMenu4 of the centred top-band picture Image2
    WindowMenu,      // PopupActionBar1, the window's own pop-up menu
    RibbonMenu       // the application menu of the ribbon
};

// How the target window is opened.
enum class OpenMode {
    None,      // no window (a command of the main window, or nothing)
    Modeless,  // shown and left open
    Modal,     // shown modally; the main window waits
    PopUp,     // the entry opens a pop-up menu of its sub-entries
    FireButton // the target's button is fired without the window being shown
};

// What the entry does when triggered.
enum class NavigationCommand {
    OpenWindow,           // open `target` through the window registry
    PopUp,                // show the sub-entries as a pop-up menu
    ThemeMenu,            // show the theme menu
    SetTheme,             // store and apply the theme numbered by `value`
    PasswordChange,       // the password change of the users entries
    Repaint,              // repaint the main window
    Exit,                 // exit question
    SignInAnew,           // hide the main window and show an empty sign-in window
    StandBy,              // switch the monitor off (a stand-in on this platform)
    Minimise,             // minimise the main window
    SchemaUpgrade,        // add the missing columns of the current edition's databases
    ComputedContractList, // the lists computed over the contracts window (come with the contracts work)
    Reuse,                // an item of a menu that reuses the entry named by `reuses`
    Nothing               // the entry has no handler and is shown disabled
};

// The check made on the way to the target.
enum class AccessRule {
    None,
    RightsTest,       // rights test `rightsVariant` on `right`; a refusal stops
    ReadOnlyByRights, // variant 7 or 8: the target's table `readOnlyTable` opens read-only when the test says so
    NamedUsers,       // only the sign-in names of a setting and the built-in administrator
    EditionOnly,      // only for the editions of `editions`; otherwise the entry does nothing
    EditionTarget     // `editionTarget` for the editions of `editions`, `target` for the others
};

// One entry of the navigation.
struct NavigationEntry {
    QString id;     // the action's or item's name; becomes the QAction's objectName
    QString parent; // id of the entry whose pop-up holds this one; empty at top level
    NavigationPlace place = NavigationPlace::QuickBar;
    QString caption; // exactly as users know it (with its "&" mnemonic)
    NavigationCommand command = NavigationCommand::OpenWindow;
    QString target; // objectName of the target window in the registry
    OpenMode mode = OpenMode::None;

    AccessRule access = AccessRule::None;
    ui::RightsVariant rightsVariant = ui::RightsVariant::Common; // the test made on the way
    ui::Right right = ui::Right::Insert;                         // the right it reads
    QString readOnlyTable;                                       // the target's table made read-only by variant 7 or 8
    QStringList editions;                                        // editions of EditionOnly / EditionTarget
    QString editionTarget;                                       // target for those editions

    bool gridReadOnly = false;    // the target's grid DBGrid1 is made read-only for everyone
    QStringList readOnlyControls; // further controls of the target made read-only
    QStringList disabledControls; // controls of the target disabled before it shows
    QStringList hiddenControls;   // controls of the target hidden before it shows
    QString valueControl;         // control of the target that receives `value` before it shows
    QString value;                // handed value, or the theme number of SetTheme
    QString fireButton;           // command run by name for FireButton entries (the target's button of that name)
    bool pleaseWaitFirst = false; // the please-wait notice is shown before the target works

    QString reuses;                     // for Reuse: the id of the entry whose action this item carries
    QString shortcut;                   // key sequence text ("F9", "Esc", "F1")
    bool disabledInReducedMenu = false; // disabled when the user's `menu` is exactly "True"
    bool hidden = false;                // present but not shown (and disabled)
    bool alwaysDisabled = false;        // present, visible and disabled
    int popUpX = -1;                    // screen point of a pop-up where one is fixed; -1 for the mouse position
    int popUpY = -1;
};

// The whole navigation, in display order.
const std::vector<NavigationEntry> &navigationEntries();

// The entry of that id, or nullptr.
const NavigationEntry *findNavigationEntry(const QString &id);

// The entries whose parent is `parentId` (top-level entries of a place when parentId is empty and place matches).
std::vector<const NavigationEntry *> navigationChildren(const QString &parentId);
std::vector<const NavigationEntry *> navigationEntriesAt(NavigationPlace place);

// The window an entry opens under the edition `editionId` (empty when it opens none there).
QString navigationTargetFor(const NavigationEntry &entry, const QString &editionId);

// What an entry asks of its target window, handed over as the values of the registry's open options (a window
// implementing ui::OpenOptionsReceiver gets them before it shows). Keys: "entry" (the entry id), "gridReadOnly"
// (bool: DBGrid1 read-only for everyone), "readOnlyTable" with "tableReadOnly" (the table a rights variant made
// read-only), "readOnlyControls", "disabledControls", "hiddenControls" (control names), "values" (control name ->
// text set before showing); the keys are ui::openkeys.
QVariantMap navigationRequest(const NavigationEntry &entry, bool tableReadOnly);

// Captions of the six category panels, in their display order.
struct CategoryPanelInfo {
    QString objectName;
    QString caption;
    NavigationPlace place;
    bool hiddenInReducedMenu;
};
const std::vector<CategoryPanelInfo> &categoryPanels();

} // namespace vartash::frame
