// Entries of the main window open their windows through the registry, with the stated modality and rule.
#include "mainwin_expected_texts.h"
#include "mainwin_fixture.h"

#include "frame/mainwindow/category_panel.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace mainwin_test {
namespace {

// One row holds both the inputs and the expectations. entry, insert and administrator set up the
// run; target, modal, tableReadOnly and the value pair say what the opened window must have
// received. tableReadOnly is compared with the options' readOnly flag, while the request value of
// the same name is checked only in rows that give it as valueKey.
struct OpenCase {
    const char *entry;
    const char *target;
    bool modal;
    const char *insert; // the user's `insert`
    bool administrator;
    bool tableReadOnly;    // what the entry's rights rule decided
    const char *valueKey;  // a request value to check ("" for none)
    const char *valueText; // its expected text (lists joined by ",")
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of OpenCase. A failing row then prints as "a_fosol/true/admin" instead of a dump of bytes.
void PrintTo(const OpenCase &c, std::ostream *os) {
    *os << c.entry << "/" << c.insert << (c.administrator ? "/admin" : "");
}

// The fixture already brings the GoogleTest base class, so only WithParamInterface is added.
// TestWithParam would bring in that base a second time.
class NavigationOpenTest : public MainWindowTest, public ::testing::WithParamInterface<OpenCase> {};

// Turns one value of the request map into text, so that strings, bools and lists can all be
// compared with the plain valueText of a row.
QString requestText(const QVariantMap &request, const QString &key) {
    // The prefix "values." is 7 characters long, so mid(7) turns "values.Edit1" into "Edit1",
    // which is then looked up in the nested map. A missing map or key gives an empty string.
    if (key.startsWith(QLatin1String("values.")))
        return request.value(QStringLiteral("values")).toMap().value(key.mid(7)).toString();
    const QVariant value = request.value(key);
    // QVariant converts a string list to text only when it holds exactly one item, so lists are
    // joined here. The four controls of a_proje become "DBEdit6,DBEdit4,DBEdit5,DBEdit7", and
    // their order counts.
    if (value.metaType().id() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A key that is absent ends here as an empty string, which differs from "false". A row
    // expecting "false" therefore passes only if the request really carries the value.
    return value.toString();
}

TEST_P(NavigationOpenTest, OpensTheTargetAsStated) {
    const OpenCase &c = GetParam();
    const QString target = QString::fromLatin1(c.target);
    // The target is registered before the main window is shown, because an entry without a
    // registered target is disabled and the check on isEnabled() would stop the test.
    registerFake(target);
    setUserColumn(QStringLiteral("ali"), QStringLiteral("insert"), QString::fromLatin1(c.insert));
    signIn(QStringLiteral("ali"));
    // Set after signIn, so that the row's value is the one in force when the entry is triggered,
    // whatever signing in does to the session.
    session.user.bypasses.administrator = c.administrator;
    MainWindow *main = showMainWindow();

    QAction *action = main->navigationAction(QString::fromLatin1(c.entry));
    ASSERT_NE(action, nullptr);
    // Triggering a disabled action does nothing. Checking here names the cause directly instead of
    // leaving only a missing screen to report.
    ASSERT_TRUE(action->isEnabled());
    action->trigger();

    FakeScreen *screen = fake(target);
    // Registering a fake does not create it; the pointer stays null until the registry has built
    // the window.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shows, 1);
    // Modality is checked on both sides: how the screen was shown, and what the options passed to
    // it said.
    EXPECT_EQ(screen->shownModal, c.modal);
    EXPECT_EQ(screen->lastOptions.modal, c.modal);
    EXPECT_EQ(screen->lastOptions.readOnly, c.tableReadOnly);
    // The request names the entry that opened the window. Entries can share a target, as N87 and
    // N88 do with TForm150.
    EXPECT_EQ(screen->lastOptions.values.value(QStringLiteral("entry")).toString(), QString::fromLatin1(c.entry));
    if (*c.valueKey) {
        EXPECT_EQ(requestText(screen->lastOptions.values, QString::fromLatin1(c.valueKey)),
                  QString::fromLatin1(c.valueText));
    }
}

// Several rows work as pairs that differ in one input. Action4 is read-only with insert "false"
// and writable with "true"; v_sabt treats "false" and "False" alike; a_fosol is read-only even
// with "true" until administrator is set. N87 and N88 open the same window but pass "1" and "2"
// for Edit1.
INSTANTIATE_TEST_SUITE_P(
    Entries, NavigationOpenTest,
    ::testing::Values(OpenCase{"Action1", "TForm39", true, "true", false, false, "", ""},
                      OpenCase{"Action4", "TForm137", true, "false", false, true, "readOnlyTable", "ADOTable1"},
                      OpenCase{"Action4", "TForm137", true, "true", false, false, "tableReadOnly", "false"},
                      OpenCase{"v_sabt", "TForm53", false, "false", false, true, "tableReadOnly", "true"},
                      OpenCase{"v_sabt", "TForm53", false, "False", false, true, "tableReadOnly", "true"},
                      OpenCase{"a_fosol", "Tform2", false, "true", false, true, "readOnlyTable", "Fosol"},
                      OpenCase{"a_fosol", "Tform2", false, "true", true, false, "tableReadOnly", "false"},
                      OpenCase{"a_manb", "Tform4", false, "true", true, false, "gridReadOnly", "true"},
                      OpenCase{"a_proje", "Tform49", false, "true", false, false, "readOnlyControls",
                               "DBEdit6,DBEdit4,DBEdit5,DBEdit7"},
                      OpenCase{"a_proje", "Tform49", false, "true", false, false, "disabledControls", "BitBtn19"},
                      OpenCase{"v_rokesh_peymani", "TForm85", false, "true", false, false, "hiddenControls", ""},
                      OpenCase{"a_sabt_gharardad", "TForm42", true, "true", false, false, "", ""},
                      OpenCase{"N87", "TForm150", true, "true", false, false, "values.Edit1", "1"},
                      OpenCase{"N88", "TForm150", true, "true", false, false, "values.Edit1", "2"},
                      OpenCase{"MenuItem3", "TForm55", true, "true", false, false, "", ""},
                      OpenCase{"N94", "TForm158", true, "true", false, false, "", ""},
                      OpenCase{"r1", "TForm27", false, "true", false, false, "", ""},
                      OpenCase{"t_sazmandehi", "TForm62", true, "true", false, false, "", ""},
                      OpenCase{"N74", "TForm31", true, "true", false, false, "", ""},
                      OpenCase{"N75", "TForm68", true, "true", false, false, "", ""}),
    [](const ::testing::TestParamInfo<OpenCase> &info) {
        // Test names must be unique within the suite, and the two a_proje rows agree in entry,
        // insert and administrator. The index keeps them apart: "8_a_proje_true" and
        // "9_a_proje_true".
        return std::to_string(info.index) + "_" + info.param.entry + "_" + info.param.insert +
               (info.param.administrator ? "_admin" : "");
    });

// Compares the built window with the navigation table entry by entry. No targets are registered,
// since captions, visibility and position must hold even for entries that are disabled.
TEST_F(MainWindowTest, EveryEntryIsBuiltWithItsCaptionWhereItStands) {
    MainWindow *main = showMainWindow();
    for (const NavigationEntry &entry : navigationEntries()) {
        QAction *action = main->navigationAction(entry.id);
        ASSERT_NE(action, nullptr) << entry.id.toStdString();
        QString caption = entry.caption;
        // A Reuse entry without a caption shows that of the entry it reuses. One step is enough
        // and the result can be used directly, because EntriesAreWellFormed requires the reused
        // entry to exist and not to be a Reuse itself.
        if (entry.command == NavigationCommand::Reuse && caption.isEmpty())
            caption = findNavigationEntry(entry.reuses)->caption;
        EXPECT_EQ(action->text(), caption) << entry.id.toStdString();
        EXPECT_EQ(action->isVisible(), !entry.hidden) << entry.id.toStdString();
        // An entry with a parent must be an action of that parent's own pop-up menu.
        if (!entry.parent.isEmpty()) {
            EXPECT_TRUE(main->popUpMenu(entry.parent)->actions().contains(action)) << entry.id.toStdString();
        }
    }
    for (const CategoryPanelInfo &panelInfo : categoryPanels()) {
        for (const NavigationEntry *entry : navigationEntriesAt(panelInfo.place))
            EXPECT_NE(main->categoryPanel(panelInfo.objectName)->entryButton(entry->id), nullptr)
                << entry->id.toStdString();
    }
    const QList<QAction *> windowMenu = main->windowMenu()->actions();
    EXPECT_TRUE(windowMenu.contains(main->navigationAction(QStringLiteral("N91"))));
    EXPECT_TRUE(windowMenu.contains(main->navigationAction(QStringLiteral("N13"))));
    // The toolbox entry is a submenu, and its menu must be the very object that popUpMenu returns,
    // not a second menu with the same content.
    EXPECT_EQ(main->navigationAction(QStringLiteral("wm_toolbox"))->menu(),
              main->popUpMenu(QStringLiteral("wm_toolbox")));
    // Comparing the counts rules out surplus actions. Separators in a QMenu are actions as well,
    // so adding one would change this number.
    EXPECT_EQ(windowMenu.size(), static_cast<qsizetype>(navigationEntriesAt(NavigationPlace::WindowMenu).size()));
}

// Follows one entry from disabled to usable within the same main window; the action pointer taken
// at the start is used again after the window is reopened.
TEST_F(MainWindowTest, UnregisteredTargetStaysVisibleAndDisabledUntilItsWindowLands) {
    MainWindow *main = showMainWindow();
    QAction *report = main->navigationAction(QStringLiteral("r1"));
    EXPECT_TRUE(report->isVisible());
    EXPECT_FALSE(report->isEnabled());
    report->trigger(); // a disabled entry does nothing

    registerFake(QStringLiteral("TForm27"));
    // The entry is expected to be enabled only after the window has been hidden and opened again
    // through the registry, not straight after the registration.
    main->hide();
    registry.open(QStringLiteral("TForm1"));
    EXPECT_TRUE(report->isEnabled());
    report->trigger();
    ASSERT_NE(fake(QStringLiteral("TForm27")), nullptr);
    EXPECT_EQ(fake(QStringLiteral("TForm27"))->shows, 1);
}

// TForm42 is the only fake registered here, so the three list entries being enabled ties them to
// that window. r_help is visible but disabled, while r12 is hidden as well.
TEST_F(MainWindowTest, ContractListsFollowTheContractsWindowAndHelpStaysDisabled) {
    registerFake(QStringLiteral("TForm42"));
    MainWindow *main = showMainWindow();
    for (const char *id : {"N481", "N461", "N482"}) {
        EXPECT_TRUE(main->navigationAction(QString::fromLatin1(id))->isVisible()) << id;
        EXPECT_TRUE(main->navigationAction(QString::fromLatin1(id))->isEnabled()) << id;
    }
    EXPECT_TRUE(main->navigationAction(QStringLiteral("r_help"))->isVisible());
    EXPECT_FALSE(main->navigationAction(QStringLiteral("r_help"))->isEnabled());
    EXPECT_FALSE(main->navigationAction(QStringLiteral("r12"))->isVisible());
    EXPECT_FALSE(main->navigationAction(QStringLiteral("r12"))->isEnabled());
}

struct MonitoringCase {
    const char *edition;
    bool opens;
    const char *companies;
};

class NavigationEditionWindowTest : public MainWindowTest, public ::testing::WithParamInterface<MonitoringCase> {};

TEST_P(NavigationEditionWindowTest, MonitoringAndCompaniesFollowTheEdition) {
    const MonitoringCase &c = GetParam();
    session.edition.id = QString::fromLatin1(c.edition);
    // All three windows are registered for every edition. One that stays closed is then due to the
    // edition and not to a missing registration.
    for (const char *name : {"TForm111", "Tform73", "Tform136"}) registerFake(QString::fromLatin1(name));
    MainWindow *main = showMainWindow();
    QAction *monitoring = main->navigationAction(QStringLiteral("Action8"));
    EXPECT_EQ(monitoring->text(), mainwin_expected::kMonitoring);
    monitoring->trigger();
    FakeScreen *tracking = fake(QStringLiteral("TForm111"));
    // In editions without monitoring the screen is never built, so the null test must come first
    // to keep shows from being read through a null pointer.
    EXPECT_EQ(tracking != nullptr && tracking->shows == 1, c.opens);
    if (c.opens) {
        EXPECT_TRUE(tracking->shownModal);
    }

    main->navigationAction(QStringLiteral("a_sherkat"))->trigger();
    const QString companies = QString::fromLatin1(c.companies);
    ASSERT_NE(fake(companies), nullptr);
    EXPECT_EQ(fake(companies)->shows, 1);
    // Whichever companies window the row expects, the other one must not even have been built.
    const QString other =
        companies == QLatin1String("Tform73") ? QStringLiteral("Tform136") : QStringLiteral("Tform73");
    EXPECT_EQ(fake(other), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, NavigationEditionWindowTest,
    ::testing::Values(MonitoringCase{"vorn", true, "Tform73"}, MonitoringCase{"kelmut", true, "Tform73"},
                      MonitoringCase{"zorib", false, "Tform136"}, MonitoringCase{"qavu", false, "Tform136"},
                      MonitoringCase{"lamik", false, "Tform136"}),
    [](const ::testing::TestParamInfo<MonitoringCase> &info) { return std::string(info.param.edition); });

TEST_F(MainWindowTest, RefusedRightsShowTheNoticeAndOpenNothing) {
    // With the target registered, a window that fails to open in the second half is due to the
    // user's rights and not to a disabled entry.
    registerFake(QStringLiteral("TForm55"));
    setUserColumn(QStringLiteral("ali"), QStringLiteral("insert"), QStringLiteral("false"));
    signIn(QStringLiteral("ali"));
    MainWindow *main = showMainWindow();

    // "تغيير اطلاعات": variant 1 on insert before its pop-up opens.
    QString notice;
    // The handler has to be in place before the trigger: a modal dialog holds up the call until it
    // is closed, and accept() is what lets the test go on.
    whenModalShown([&notice](QWidget *modal) {
        notice = modal->objectName();
        qobject_cast<QDialog *>(modal)->accept();
    });
    main->navigationAction(QStringLiteral("t_taghir"))->trigger();
    EXPECT_EQ(notice, ui::kAccessRestrictedName);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Renumbering plans: variant 6 wants "true" exactly; the editor's "True" is not enough.
    setUserColumn(QStringLiteral("ali"), QStringLiteral("insert"), QStringLiteral("True"));
    signIn(QStringLiteral("ali"));
    // Without clearing, the name left from the first refusal would satisfy the second check even
    // if no notice appeared.
    notice.clear();
    whenModalShown([&notice](QWidget *modal) {
        notice = modal->objectName();
        qobject_cast<QDialog *>(modal)->accept();
    });
    main->navigationAction(QStringLiteral("MenuItem3"))->trigger();
    EXPECT_EQ(notice, ui::kAccessRestrictedName);
    EXPECT_EQ(fake(QStringLiteral("TForm55")), nullptr);
}

// The same window is asked twice, first as an ordinary user and then with the administrator flag,
// so both outcomes come from one unchanged entry.
TEST_F(MainWindowTest, ProjectAgreementsOnlyForNamedUsers) {
    MainWindow *main = showMainWindow();
    QString said;
    whenModalShown([&said](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Only the presence of a text is checked afterwards, so the message can be reworded
            // without touching this test.
            said = box->text();
            box->accept();
        }
    });
    main->navigationAction(QStringLiteral("a_m_proje"))->trigger();
    EXPECT_FALSE(said.isEmpty());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The flag changes in the running session, with no new sign-in and no new window. The entry
    // must therefore judge the user at each trigger.
    session.user.bypasses.administrator = true;
    main->navigationAction(QStringLiteral("a_m_proje"))->trigger();
    // The pop-up is still open after trigger() has returned, so it can be inspected here. It has
    // to be closed at the end, or it would remain the application's active pop-up.
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, main->popUpMenu(QStringLiteral("a_m_proje")));
    popup->close();
}

TEST_F(MainWindowTest, StockEntriesRunTheComputationWithoutShowingItsWindow) {
    // Shared by the test, the factory and the screen, so the list stays valid whichever of them is
    // destroyed first.
    auto clicks = std::make_shared<QStringList>();
    // The stock report runs its buttons' computations when asked by the command's name.
    struct StockScreen : FakeScreen, ui::CommandReceiver {
        using FakeScreen::FakeScreen;
        bool runCommand(const QString &command) override {
            // Names other than these two are declined with false and leave no trace in the list.
            if (command != QLatin1String("Button1") && command != QLatin1String("Button6")) return false;
            clicks->append(command);
            return true;
        }
        std::shared_ptr<QStringList> clicks;
    };
    // The factory is written out here so that the registry builds a screen that also receives
    // commands. It must set clicks before returning, because runCommand writes through that
    // pointer.
    registry.registerWindow(QStringLiteral("TForm105"), [clicks](ui::WindowRegistry &) -> QWidget * {
        auto *screen = new StockScreen(QStringLiteral("TForm105"));
        screen->clicks = clicks;
        return screen;
    });
    MainWindow *main = showMainWindow();
    main->navigationAction(QStringLiteral("N35"))->trigger();
    main->navigationAction(QStringLiteral("N38"))->trigger();
    // Exact list equality checks the mapping, the order and the count: N35 gives one Button1, then
    // N38 gives one Button6.
    EXPECT_EQ(*clicks, QStringList({"Button1", "Button6"}));
    EXPECT_FALSE(registry.window(QStringLiteral("TForm105"))->isVisible());
}

} // namespace
} // namespace mainwin_test
