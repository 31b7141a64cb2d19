#include "frame/mainwindow/main_window.h"

#include "common/persian_date.h"
#include "db/connections.h"
#include "db/schema.h"
#include "db/schema_upgrade.h"
#include "db/settings.h"
#include "frame/mainwindow/category_panel.h"
#include "frame/frame_texts.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/rights/rights_notice.h"
#include "frame/startup/session.h"
#include "frame/signin/sign_in_rules.h"
#include "frame/signin/user_settings.h"
#include "ui/app_style.h"
#include "ui/keys_back.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vartash::frame {

namespace {

// Sign-in window of the run, reached through the registry.
const QString kSignInWindow = ui::windowName(ui::WindowId::SignIn);
// Setting that names the sign-in names allowed to register project agreements.
const QString kAgreementUsersKey = QStringLiteral("MainWindow/agreement_users");

// A status bar panel that reads right to left even where its text starts with Latin letters (kStatusHelp); a
// plain label would take its reading order from the first letter.
class StatusPanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *event) override {
        Q_UNUSED(event);
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().adjusted(margin() + indent(), margin(), -margin(), -margin());
        const int flags = QStyle::visualAlignment(Qt::RightToLeft, Qt::AlignLeading | Qt::AlignVCenter) |
                          Qt::TextForceRightToLeft | Qt::TextSingleLine;
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(), text(), foregroundRole());
    }
};

} // namespace

MainWindow::MainWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_registry(registry), m_clock(&systemClock()) {
    setObjectName(ui::windowName(ui::WindowId::MainWindow));
    setWindowTitle(session.edition.mainWindowCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    m_programEnd = [] { QCoreApplication::quit(); };
    setWindowState(Qt::WindowMaximized);

    buildLayout();
    buildNavigation();

    m_clockTimer = new ui::WindowTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(250);
    connect(m_clockTimer, &QTimer::timeout, this, &MainWindow::updateClock);

    m_messageTimer = new ui::WindowTimer(this);
    m_messageTimer->setInterval(kMessagePollMs);
    connect(m_messageTimer, &QTimer::timeout, this, &MainWindow::checkMessages);

    // Windows registered later bring their entries to life.
    connect(&m_registry, &ui::WindowRegistry::windowBuilt, this, [this] { refreshNavigation(); });
    refreshNavigation();
}

MainWindow::~MainWindow() = default;

void MainWindow::setPasswordChange(std::function<void(QWidget *)> change) {
    m_passwordChange = std::move(change);
    refreshNavigation();
}

void MainWindow::setClock(const Clock *clock) {
    m_clock = clock ? clock : &systemClock();
    updateClock();
}

// ---------------------------------------------------------------- layout

void MainWindow::buildLayout() {
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainArea"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Top band: logo on the left, the year beside the centred picture, a picture on the right.
    m_topBand = new QWidget(central);
    m_topBand->setObjectName(QStringLiteral("Panel2"));
    m_topBand->setFixedHeight(72);
    m_topBand->setAutoFillBackground(true);
    {
        QPalette palette = m_topBand->palette();
        QLinearGradient gradient(0, 0, 1, 0);
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
        gradient.setColorAt(1, QColor(0x6F, 0x9F, 0xD8));
        palette.setBrush(QPalette::Window, gradient);
        palette.setColor(QPalette::WindowText, Qt::white);
        m_topBand->setPalette(palette);
    }
    auto *band = new QHBoxLayout(m_topBand);
    band->setContentsMargins(12, 4, 12, 4);
    m_bandRight = new QLabel(m_topBand);
    m_bandRight->setObjectName(QStringLiteral("Image4"));
    m_bandRight->setText(m_session.edition.ribbonCaption);
    QFont bandFont = ui::persianFont(12);
    bandFont.setBold(true);
    m_bandRight->setFont(bandFont);
    m_bandPicture = new QLabel(m_topBand);
    m_bandPicture->setObjectName(QStringLiteral("Image2"));
    m_bandPicture->setText(texts::kApplicationTitle);
    m_bandPicture->setFont(ui::persianFont(18));
    m_bandPicture->setContextMenuPolicy(Qt::CustomContextMenu);
    m_yearCaption = new QLabel(mainwin::kYearLabel, m_topBand);
    m_yearCaption->setObjectName(QStringLiteral("Label7"));
    m_yearCaption->setFont(bandFont);
    m_year = new QLabel(m_topBand);
    m_year->setObjectName(QStringLiteral("Label1"));
    m_year->setFont(bandFont);
    m_logo = new QLabel(m_topBand);
    m_logo->setObjectName(QStringLiteral("Img2"));
    m_logo->setFixedSize(64, 64);
    m_logo->setScaledContents(true);
    // Right to left: the first item stands at the right.
    band->addWidget(m_bandRight);
    band->addStretch(1);
    band->addWidget(m_bandPicture);
    band->addSpacing(16);
    band->addWidget(m_yearCaption);
    band->addWidget(m_year);
    band->addStretch(1);
    band->addWidget(m_logo);
    outer->addWidget(m_topBand);

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);

    // Category panels at the right (first in a right-to-left row).
    m_panelGroup = new QWidget(central);
    m_panelGroup->setObjectName(QStringLiteral("CategoryPanelGroup1"));
    m_panelGroup->setProperty(ui::kThemeRoleProperty, QString::fromLatin1(ui::kThemeRoleGroup));
    m_panelGroup->setAutoFillBackground(true);
    m_panelGroup->setMinimumWidth(175);
    auto *groupLayout = new QVBoxLayout(m_panelGroup);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    groupLayout->setSpacing(3);
    for (const CategoryPanelInfo &panelInfo : categoryPanels()) {
        auto *panel = new CategoryPanel(panelInfo.objectName, panelInfo.caption, m_panelGroup);
        panel->setProperty("navigationPlace", static_cast<int>(panelInfo.place));
        panel->setProperty("hiddenInReducedMenu", panelInfo.hiddenInReducedMenu);
        groupLayout->addWidget(panel);
        m_panels.append(panel);
        connect(panel, &CategoryPanel::expandedByUser, this, [this](CategoryPanel *opened) {
            // An accordion: one panel open at a time.
            for (CategoryPanel *other : std::as_const(m_panels)) {
                if (other != opened) other->setExpanded(false);
            }
        });
    }
    groupLayout->addStretch(1);
    // The group scrolls when an open panel is taller than the window.
    auto *groupScroll = new QScrollArea(central);
    groupScroll->setObjectName(QStringLiteral("CategoryPanelGroupScroll"));
    groupScroll->setWidget(m_panelGroup);
    groupScroll->setWidgetResizable(true);
    groupScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupScroll->setFrameShape(QFrame::NoFrame);
    groupScroll->setFixedWidth(195);
    middle->addWidget(groupScroll);

    // Centre: the background picture with its two stepping buttons.
    m_centre = new QWidget(central);
    m_centre->setObjectName(QStringLiteral("Panel1"));
    m_background = new QLabel(m_centre);
    m_background->setObjectName(QStringLiteral("Image1"));
    m_background->setAlignment(Qt::AlignCenter);
    m_background->setMinimumSize(100, 100);
    m_nextPicture = new QPushButton(QStringLiteral("◀"), m_centre);
    m_nextPicture->setObjectName(QStringLiteral("BitBtn1"));
    m_nextPicture->setFixedSize(30, 26);
    m_previousPicture = new QPushButton(QStringLiteral("▶"), m_centre);
    m_previousPicture->setObjectName(QStringLiteral("BitBtn2"));
    m_previousPicture->setFixedSize(30, 26);
    m_gauge = new QProgressBar(m_centre);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    m_gauge->hide();
    connect(m_nextPicture, &QPushButton::clicked, this, [this] { stepPicture(+1); });
    connect(m_previousPicture, &QPushButton::clicked, this, [this] { stepPicture(-1); });
    middle->addWidget(m_centre, 1);
    outer->addLayout(middle, 1);
    setCentralWidget(central);

    // Status bar: help, an empty panel, the clock, the date of the day, the user.
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    status->setSizeGripEnabled(false);
    const int widths[5] = {120, 200, 160, 170, 260};
    for (int i = 0; i < 5; ++i) {
        m_statusPanels[i] = new StatusPanel(status);
        m_statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        m_statusPanels[i]->setMinimumWidth(widths[i]);
        m_statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        status->addPermanentWidget(m_statusPanels[i], i == 1 ? 1 : 0);
    }
    m_statusPanels[0]->setText(mainwin::kStatusHelp);
    setStatusBar(status);
    updatePictureButtons();
}

void MainWindow::buildNavigation() {
    // Every entry becomes an action named after it; menus and toolbars are filled from the table.
    for (const NavigationEntry &entry : navigationEntries()) actionFor(entry);

    auto *quickBar = new QToolBar(this);
    quickBar->setObjectName(QStringLiteral("ActionToolBar8"));
    quickBar->setOrientation(Qt::Vertical);
    quickBar->setMovable(false);
    quickBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::QuickBar))
        quickBar->addAction(m_actions.value(entry->id));
    // The quick bar stands at the left edge of a right-to-left window.
    addToolBar(Qt::LeftToolBarArea, quickBar);

    for (CategoryPanel *panel : std::as_const(m_panels)) {
        const auto place = static_cast<NavigationPlace>(panel->property("navigationPlace").toInt());
        for (const NavigationEntry *entry : navigationEntriesAt(place)) panel->addEntry(m_actions.value(entry->id));
    }

    m_themeMenu = new QMenu(this);
    m_themeMenu->setObjectName(QStringLiteral("PopupActionBar2"));
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::ThemeMenu))
        m_themeMenu->addAction(m_actions.value(entry->id));

    m_topBandMenu = new QMenu(this);
    m_topBandMenu->setObjectName(QStringLiteral("PopupMenu4"));
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::TopBandPicture))
        m_topBandMenu->addAction(m_actions.value(entry->id));
    connect(m_bandPicture, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        refreshNavigation();
        m_topBandMenu->popup(m_bandPicture->mapToGlobal(point));
    });

    m_windowMenu = new QMenu(this);
    m_windowMenu->setObjectName(QStringLiteral("PopupActionBar1"));
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::WindowMenu))
        m_windowMenu->addAction(m_actions.value(entry->id));

    auto *ribbonMenu = menuBar()->addMenu(m_session.edition.ribbonCaption.isEmpty() ? texts::kApplicationTitle
                                                                                    : m_session.edition.ribbonCaption);
    ribbonMenu->setObjectName(QStringLiteral("Ribbon1"));
    for (const NavigationEntry *entry : navigationEntriesAt(NavigationPlace::RibbonMenu))
        ribbonMenu->addAction(m_actions.value(entry->id));

    // Shortcuts work wherever their entry stands.
    for (QAction *action : std::as_const(m_actions)) {
        if (!action->shortcut().isEmpty()) addAction(action);
    }
}

QAction *MainWindow::actionFor(const NavigationEntry &entry) {
    if (QAction *existing = m_actions.value(entry.id)) return existing;
    auto *action = new QAction(this);
    action->setObjectName(entry.id);
    QString caption = entry.caption;
    if (entry.command == NavigationCommand::Reuse && caption.isEmpty()) {
        if (const NavigationEntry *reused = findNavigationEntry(entry.reuses)) caption = reused->caption;
    }
    action->setText(caption);
    action->setIconText(caption);
    if (!entry.shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(entry.shortcut));
        action->setShortcutContext(Qt::WindowShortcut);
        // Its key asks to leave the program only while no other window is open (see eventFilter).
        if (entry.command == NavigationCommand::Exit) action->installEventFilter(this);
    }
    m_actions.insert(entry.id, action);
    // A top-level pop-up entry opens its menu when triggered (after its checks); nested ones cascade.
    if (entry.command == NavigationCommand::PopUp) {
        QMenu *menu = menuFor(entry);
        if (!entry.parent.isEmpty() || entry.place == NavigationPlace::WindowMenu) action->setMenu(menu);
    }
    const QString id = entry.id;
    connect(action, &QAction::triggered, this, [this, id] {
        if (const NavigationEntry *e = findNavigationEntry(id)) runEntry(*e);
    });
    return action;
}

QMenu *MainWindow::menuFor(const NavigationEntry &entry) {
    if (QMenu *existing = m_menus.value(entry.id)) return existing;
    auto *menu = new QMenu(entry.caption, this);
    menu->setObjectName(entry.id + QStringLiteral("Menu"));
    m_menus.insert(entry.id, menu);
    for (const NavigationEntry *child : navigationChildren(entry.id)) {
        menu->addAction(actionFor(*child));
    }
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::refreshNavigation);
    return menu;
}

CategoryPanel *MainWindow::categoryPanel(const QString &objectName) const {
    for (CategoryPanel *panel : m_panels) {
        if (panel->objectName() == objectName) return panel;
    }
    return nullptr;
}

bool MainWindow::entryTargetRegistered(const NavigationEntry &entry) const {
    const QString target = navigationTargetFor(entry, m_session.edition.id);
    // An edition that has no such window leaves the entry as it is: it simply does nothing there.
    return target.isEmpty() || m_registry.isRegistered(target);
}

void MainWindow::refreshNavigation() {
    for (const NavigationEntry &entry : navigationEntries()) {
        QAction *action = m_actions.value(entry.id);
        if (!action) continue;
        bool enabled = true;
        switch (entry.command) {
        case NavigationCommand::OpenWindow:
            enabled = entryTargetRegistered(entry);
            break;
        case NavigationCommand::PasswordChange:
            enabled = static_cast<bool>(m_passwordChange);
            break;
        case NavigationCommand::Reuse:
            break; // mirrors its entry below
        default:
            break;
        }
        if (entry.alwaysDisabled || entry.hidden) enabled = false;
        if (m_reducedMenu && entry.disabledInReducedMenu) enabled = false;
        action->setVisible(!entry.hidden);
        action->setEnabled(enabled);
    }
    for (const NavigationEntry &entry : navigationEntries()) {
        if (entry.command != NavigationCommand::Reuse) continue;
        QAction *reused = m_actions.value(entry.reuses);
        if (QAction *action = m_actions.value(entry.id)) action->setEnabled(reused && reused->isEnabled());
    }
}

void MainWindow::triggerEntry(const QString &entryId) {
    if (QAction *action = m_actions.value(entryId)) action->trigger();
}

QStringList MainWindow::chosenPanelEntries() const {
    QStringList chosen;
    for (const NavigationEntry &entry : navigationEntries()) {
        for (const CategoryPanel *panel : m_panels) {
            if (const EntryButton *button = panel->entryButton(entry.id); button && button->isChosen())
                chosen << entry.id;
        }
    }
    return chosen;
}

void MainWindow::showChosen(const NavigationEntry &entry, QWidget *opened) {
    // An entry of a menu stands for the entry that opened the menu.
    const NavigationEntry *top = &entry;
    while (!top->parent.isEmpty()) {
        const NavigationEntry *parent = findNavigationEntry(top->parent);
        if (!parent) break;
        top = parent;
    }
    if (opened) {
        // A window opened again belongs to the entry that opened it last.
        m_chosenOpen.removeIf([opened](const ChosenOpen &c) { return c.opened == opened; });
        m_chosenOpen.append({top->id, opened});
        opened->installEventFilter(this);
    }
    // Drawn chosen at once, before a modal window holds the run.
    QSet<QString> chosen{top->id};
    for (const ChosenOpen &c : std::as_const(m_chosenOpen))
        if (c.opened && c.opened->isVisible()) chosen.insert(c.entry);
    for (CategoryPanel *panel : std::as_const(m_panels)) panel->setChosenEntries(chosen);
}

void MainWindow::refreshChosen() {
    m_chosenOpen.removeIf([](const ChosenOpen &c) { return !c.opened || !c.opened->isVisible(); });
    QSet<QString> chosen;
    for (const ChosenOpen &c : std::as_const(m_chosenOpen)) chosen.insert(c.entry);
    for (CategoryPanel *panel : std::as_const(m_panels)) panel->setChosenEntries(chosen);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // The exit's key pressed here while another window of the program is open belongs to that window, where the user
    // works: it goes back there, and the program is not left with windows open. The entry clicked still asks.
    if (event->type() == QEvent::Shortcut && qobject_cast<QAction *>(watched)) {
        QWidget *other = ui::workingWindow(this);
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (other) break;
            const Qt::WindowType type = window->windowType();
            if (window != this && window->isVisible() && (type == Qt::Window || type == Qt::Dialog)) other = window;
        }
        if (other) {
            ui::handKeysBack(other, this);
            return true;
        }
    }
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        // Looked at once the hiding is over: a menu hides before the entry chosen in it opens its window, and a
        // window may hide only to show again as modal.
        const bool watchedOpen = std::any_of(m_chosenOpen.cbegin(), m_chosenOpen.cend(),
                                             [watched](const ChosenOpen &c) { return c.opened == watched; });
        if (watchedOpen) QTimer::singleShot(0, this, [this] { refreshChosen(); });
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- navigation

void MainWindow::runEntry(const NavigationEntry &entry) {
    switch (entry.command) {
    case NavigationCommand::OpenWindow:
        openTarget(entry);
        break;
    case NavigationCommand::PopUp:
    case NavigationCommand::ThemeMenu:
        showPopUp(entry);
        break;
    case NavigationCommand::SetTheme:
        chooseTheme(entry.value.toInt());
        break;
    case NavigationCommand::PasswordChange:
        if (m_passwordChange) m_passwordChange(this);
        break;
    case NavigationCommand::Repaint:
        update();
        repaint();
        break;
    case NavigationCommand::Exit:
        askExit();
        break;
    case NavigationCommand::SignInAnew:
        signInAnew();
        break;
    case NavigationCommand::StandBy:
        standBy();
        break;
    case NavigationCommand::Minimise:
        showMinimized();
        break;
    case NavigationCommand::SchemaUpgrade:
        runSchemaUpgrade();
        break;
    case NavigationCommand::Reuse:
        if (const NavigationEntry *reused = findNavigationEntry(entry.reuses)) runEntry(*reused);
        break;
    case NavigationCommand::ComputedContractList:
    case NavigationCommand::Nothing:
        break;
    }
}

void MainWindow::showPopUp(const NavigationEntry &entry) {
    if (entry.access == AccessRule::RightsTest && !checkRights(this, m_session, entry.rightsVariant, entry.right))
        return;
    if (entry.access == AccessRule::NamedUsers) {
        const QStringList allowed =
            m_session.settings ? m_session.settings->stringList(kAgreementUsersKey)
                               : db::InstallationSettings(m_session.installationDir).stringList(kAgreementUsersKey);
        if (!m_session.isAdministrator() && !allowed.contains(m_session.userName())) {
            ui::showInformation(this, mainwin::kRestrictedAccess);
            return;
        }
    }
    refreshNavigation();
    QMenu *menu = entry.command == NavigationCommand::ThemeMenu ? m_themeMenu : m_menus.value(entry.id);
    if (!menu) return;
    showChosen(entry, menu);
    // Fixed screen points mean nothing on screens of other sizes: the menu opens at the pointer.
    menu->popup(QCursor::pos());
}

void MainWindow::openTarget(const NavigationEntry &entry) {
    const QString target = navigationTargetFor(entry, m_session.edition.id);
    if (target.isEmpty() || !m_registry.isRegistered(target)) return;

    bool tableReadOnly = false;
    switch (entry.access) {
    case AccessRule::RightsTest:
        if (!checkRights(this, m_session, entry.rightsVariant, entry.right)) return;
        break;
    case AccessRule::ReadOnlyByRights:
        if (!checkRights(this, m_session, entry.rightsVariant, entry.right, &tableReadOnly)) return;
        break;
    default:
        break;
    }

    ui::OpenOptions options;
    options.modal = entry.mode == OpenMode::Modal;
    options.readOnly = tableReadOnly;
    options.values = navigationRequest(entry, tableReadOnly);
    // Opened from this window's entries, whichever window the window system still names the active one: a window
    // on top the user left to click an entry here must not lend the window its place.
    options.opener = this;

    if (entry.mode == OpenMode::FireButton) {
        if (entry.pleaseWaitFirst) ui::showPleaseWait(&m_registry, this);
        // The computation runs without its window being shown.
        m_registry.runCommand(target, entry.fireButton, options);
        return;
    }
    QWidget *window = m_registry.window(target);
    showChosen(entry, window);
    m_registry.open(target, options);
    // A modal window has closed by now, and a window may refuse to open.
    refreshChosen();
}

// ---------------------------------------------------------------- show sequence

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) runShowSequence();
}

void MainWindow::runShowSequence() {
    setWindowTitle(m_session.edition.mainWindowCaption);
    m_gauge->hide();
    loadPicturePrefix();
    for (CategoryPanel *panel : std::as_const(m_panels)) panel->setExpanded(false);

    // A picture that cannot be read leaves the centre empty; the rest of the sequence still runs.
    showUserPicture();
    applyStoredTheme();
    readOrganisationRecord();
    updateStatusBar();
    m_clockTimer->start();
    applyReducedMenu();
    refreshNavigation();
    placeLayout();
    updatePictureButtons();
    // Messages waiting at sign-in are shown once the window is on screen, so they stand above it.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) checkMessages();
    });
    m_messageTimer->start();
}

void MainWindow::loadPicturePrefix() {
    if (m_prefixLoaded) return;
    m_prefixLoaded = true;
    // A missing picture list only leaves the numbered pictures unreadable; the show goes on.
    m_picturePrefix = readPicturePrefix(m_session.edition.pictureListFile);
}

void MainWindow::showUserPicture() {
    const QString path = startPicturePath(m_session);
    if (path.isEmpty() || !showBackgroundPicture(path)) {
        m_backgroundPixmap = QPixmap();
        m_backgroundFile.clear();
        renderBackground();
    }
}

bool MainWindow::showBackgroundPicture(const QString &fileName) {
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    m_backgroundPixmap = QPixmap::fromImage(image);
    m_backgroundFile = fileName;
    renderBackground();
    return true;
}

void MainWindow::setBackgroundStretch(bool stretch) {
    m_stretch = stretch;
    renderBackground();
}

void MainWindow::renderBackground() {
    if (!m_background) return;
    if (m_backgroundPixmap.isNull()) {
        m_background->clear();
        return;
    }
    const QSize area = m_centre->size();
    if (m_stretch)
        m_background->setPixmap(m_backgroundPixmap.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        m_background->setPixmap(m_backgroundPixmap);
}

void MainWindow::applyStoredTheme() {
    // A user without a stored theme gets the first one, never the colours the previous user left behind.
    const ui::ColorTheme *theme = ui::themeForText(m_session.user.rights.shahrstan);
    if (!theme) theme = &ui::colorThemes().front();
    ui::applyColorTheme(this, *theme);
    m_appliedTheme = theme->number;
}

void MainWindow::chooseTheme(int number) {
    const ui::ColorTheme *theme = ui::themeForText(QString::number(number));
    if (!theme) return;
    QString error;
    if (!storeUserTheme(m_session.perYear(), m_session, number, &error)) ui::showWarning(this, error);
    // The colours change at once, as chosen, even if the row could not be written.
    ui::applyColorTheme(this, *theme);
    m_appliedTheme = number;
}

void MainWindow::readOrganisationRecord() {
    QString error;
    const std::optional<OrganisationView> view = readOrganisationView(m_session.perYear(), &error);
    if (!view) {
        m_fiscalYear = m_session.fiscalYear();
        m_year->setText(m_fiscalYear);
        ui::showWarning(this, error);
        return;
    }
    m_fiscalYear = view->fiscalYear;
    m_year->setText(m_fiscalYear);
    m_logo->setVisible(true);
    QPixmap logo;
    if (view->hasLogoData && !view->logo.isEmpty() && logo.loadFromData(view->logo))
        m_logo->setPixmap(logo);
    else if (!view->hasLogoData)
        m_logo->setVisible(false);
}

QString MainWindow::fiscalYearText() const {
    return m_year->text();
}

void MainWindow::updateStatusBar() {
    QFont font = statusBar()->font();
    font.setPointSize(9);
    statusBar()->setFont(font);
    m_statusPanels[0]->setText(mainwin::kStatusHelp);
    m_statusPanels[3]->setText(mainwin::kStatusDate + m_session.dateOfDay());
    m_statusPanels[4]->setText(mainwin::kStatusUser + m_session.userName());
    updateClock();
}

void MainWindow::updateClock() {
    m_statusPanels[2]->setText(mainwin::kStatusClock + m_clock->timeOfDay().toString(QStringLiteral("HH:mm:ss")));
}

QString MainWindow::statusPanelText(int panel) const {
    if (panel < 1 || panel > 5) return {};
    return m_statusPanels[panel - 1]->text();
}

void MainWindow::applyReducedMenu() {
    // Exactly "True" as the rights editor's check box writes it; "true" gives the full window.
    m_reducedMenu = m_session.user.rights.menu == QLatin1String("True");
    for (CategoryPanel *panel : std::as_const(m_panels)) {
        if (panel->property("hiddenInReducedMenu").toBool()) panel->setVisible(!m_reducedMenu);
    }
    // Entries of a hidden panel keep no shortcut alive either (F9 would otherwise reach the search).
    for (const CategoryPanelInfo &panelInfo : categoryPanels()) {
        if (!panelInfo.hiddenInReducedMenu) continue;
        for (const NavigationEntry *entry : navigationEntriesAt(panelInfo.place)) {
            if (QAction *action = m_actions.value(entry->id); action && !entry->shortcut.isEmpty())
                action->setShortcut(m_reducedMenu ? QKeySequence() : QKeySequence(entry->shortcut));
        }
    }
}

void MainWindow::placeLayout() {
    const int buttonTop = m_centre->height() - 40;
    m_nextPicture->move(m_centre->width() - 50, qMax(0, buttonTop));
    m_previousPicture->move(m_centre->width() - 85, qMax(0, buttonTop));
    m_background->setGeometry(m_centre->rect());
    m_gauge->setGeometry(20, qMax(0, m_centre->height() - 30), qMax(100, m_centre->width() - 140), 18);
    m_nextPicture->raise();
    m_previousPicture->raise();
    renderBackground();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    placeLayout();
}

void MainWindow::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refreshNavigation();
}

// ---------------------------------------------------------------- pictures

void MainWindow::updatePictureButtons() {
    m_previousPicture->setEnabled(m_pictureNumber > 1);
    m_nextPicture->setEnabled(m_pictureNumber < kLastPicture);
}

void MainWindow::stepPicture(int delta) {
    const int next = m_pictureNumber + delta;
    if (next < 1 || next > kLastPicture) {
        updatePictureButtons();
        return;
    }
    m_pictureNumber = next;
    updatePictureButtons();
    const QString fileName = m_picturePrefix + QString::number(m_pictureNumber) + QStringLiteral(".jpg");
    if (!showBackgroundPicture(fileName)) {
        ui::showWarning(this, mainwin::kPictureNotReadable + QLatin1Char('\n') + fileName);
        return;
    }
    QString error;
    if (!storeUserPicture(m_session.perYear(), m_session, fileName, &error)) {
        ui::showWarning(this, error);
        return;
    }
    ui::showPleaseWait(&m_registry, this);
    activateWindow();
}

// ---------------------------------------------------------------- exits and the rest

void MainWindow::askExit() {
    if (!ui::askYesNo(this, mainwin::kExitQuestion)) return;
    showMinimized();
    m_endingProgram = true;
    endSession(m_session);
    m_programEnd();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (m_endingProgram) {
        event->accept();
        return;
    }
    // The question has a single Yes button; dismissing it keeps the window, so the program never runs unseen.
    QMessageBox box(QMessageBox::Warning, windowTitle(), mainwin::kCloseQuestion, QMessageBox::Yes, this);
    if (ui::execAboveEveryWindow(box) == QMessageBox::Yes) {
        m_endingProgram = true;
        event->accept();
        endSession(m_session);
        m_programEnd();
        return;
    }
    event->ignore();
}

void MainWindow::signInAnew() {
    m_messageTimer->stop();
    endSession(m_session);
    hide();
    // The sign-in window empties its fields and reopens its tables every time it is shown.
    m_registry.open(kSignInWindow);
}

void MainWindow::standBy() {
    // Switching the monitor off is left to the desktop on this platform.
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event) {
    refreshNavigation();
    m_windowMenu->popup(event->globalPos());
}

QString MainWindow::runSchemaUpgrade() {
    // Changing the tables of every workstation is the administrator's work.
    if (!checkRights(this, m_session, RightsVariant::ExactTrue)) return {};
    db::SchemaResult result;
    if (m_session.databases) result = db::runSchemaUpgrade(*m_session.databases);
    const QStringList added = result.addedColumns + result.widenedColumns;
    const QString &failure = result.error;
    QString report;
    if (!added.isEmpty())
        report = mainwin::kSchemaUpgradeAdded + QLatin1Char('\n') + added.join(QLatin1Char('\n'));
    else if (failure.isEmpty())
        report = mainwin::kSchemaUpgradeNothing;
    if (!failure.isEmpty()) {
        report = report.isEmpty() ? failure : report + QStringLiteral("\n\n") + failure;
        ui::showWarning(this, report);
    } else {
        ui::showInformation(this, report);
    }
    return report;
}

// ---------------------------------------------------------------- messages

void MainWindow::checkMessages() {
    if (!m_session.user.signedIn && m_session.userName().isEmpty()) return;
    const QSqlDatabase db = m_session.perYear();
    if (!db.isOpen()) return;
    QString error;
    const auto rows = pendingMessagesFor(db, m_session.userName(), &error);
    if (!rows) return; // a poll that fails is tried again at the next tick
    for (const MessageRow &row : *rows) {
        // Shown only by the poll that marked it: a second poll, or a second workstation, finds it delivered.
        if (markDelivered(db, row, &error) <= 0) continue;
        m_received.append(row);
        presentMessage(row);
    }
}

void MainWindow::presentMessage(const MessageRow &row) {
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("ReceivedMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(row.alarm == kWarningKind ? mainwin::kWarningCaption : mainwin::kReceivedMessageCaption);
    const QString body = row.alarm == kWarningKind ? mainwin::kLeaveProgramWarning : row.text;
    box->setIcon(row.alarm == kWarningKind ? QMessageBox::Warning : QMessageBox::Information);
    box->setText(mainwin::kReceivedFrom + row.sender + QLatin1Char('\n') + body);
    box->setStandardButtons(QMessageBox::Ok);
    // Above the window the user is in, not above this one, which may stand under it. A window that holds the run
    // until it closes would leave the box unanswerable: the box then holds the run in turn.
    if (QApplication::activeModalWidget()) box->setWindowModality(Qt::ApplicationModal);
    ui::openAboveEveryWindow(box);
    box->show();
    box->raise();
    box->activateWindow();
}

} // namespace vartash::frame

#include "moc_main_window.cpp"
