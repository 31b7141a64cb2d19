#include "frame/signin/sign_in_window.h"

#include "common/persian_date.h"
#include "db/dialect.h"
#include "db/server_session.h"
#include "db/settings.h"
#include "frame/frame_texts.h"
#include "frame/mainwindow/product_strip.h"
#include "frame/mainwindow/window_placement.h"
#include "frame/rights/rights_editor_window.h"
#include "frame/signin/password_check.h"
#include "frame/signin/sign_in_rules.h"
#include "frame/signin/user_store.h"
#include "ui/keyboard_layout.h"
#include "ui/message_box.h"
#include "ui/pacing.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"
#include "ui/window_timer.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>
#include <QVBoxLayout>

namespace vartash::frame {

namespace {

// Lets a click in the name field ask for the Persian keyboard, as the window always did.
class PersianOnClick : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::MouseButtonPress) ui::keyboard::activate(ui::keyboard::kPersianLayout);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

SignInWindow::SignInWindow(Session &session, const Clock &clock, QWidget *parent)
    : QWidget(parent), m_session(session), m_clock(clock) {
    setObjectName(ui::windowName(ui::WindowId::SignIn));
    setWindowTitle(texts::kApplicationTitle + QStringLiteral("                    ") + texts::kSignInCaptionHelp);
    setFixedSize(398, 435);

    auto *version = new QLabel(texts::kSignInVersion, this);
    version->setObjectName(QStringLiteral("versionLabel"));
    auto *year = new QLabel(texts::kSignInYear, this);
    year->setObjectName(QStringLiteral("yearLabel"));
    QFont headingFont = year->font();
    headingFont.setPointSize(headingFont.pointSize() + 6);
    headingFont.setBold(true);
    auto *title = new QLabel(texts::kApplicationTitle, this);
    title->setFont(headingFont);
    title->setAlignment(Qt::AlignCenter);

    ProductStrip *products = nullptr;
    if (m_session.settings)
        products = new ProductStrip(m_session.settings->stringList(ProductStrip::kTextsKey),
                                    m_session.settings->stringList(ProductStrip::kPicturesKey), this);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setMaxLength(db::kSignInBoxLength);
    m_name->installEventFilter(new PersianOnClick(m_name));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(db::kSignInBoxLength);

    m_accept = new QPushButton(texts::kSignInOk, this);
    m_accept->setObjectName(QStringLiteral("BitBtn2"));
    m_exit = new QPushButton(texts::kExitEsc, this);
    m_exit->setObjectName(QStringLiteral("BitBtn1"));

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("AdvSmoothProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto *form = new QFormLayout;
    form->addRow(texts::kSignInNameLabel, m_name);
    form->addRow(texts::kPasswordPrompt, m_password);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_accept);
    buttons->addWidget(m_exit);
    auto *heading = new QHBoxLayout;
    heading->addWidget(year);
    heading->addStretch();
    heading->addWidget(version);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addStretch();
    layout->addWidget(title);
    if (products) layout->addWidget(products);
    layout->addStretch();
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(m_progress);

    auto *enter = new QAction(texts::kSignInActionEnter, this);
    enter->setObjectName(QStringLiteral("Action1"));
    enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    enter->setShortcutContext(Qt::WindowShortcut);
    auto *help = new QAction(texts::kSignInActionHelp, this);
    help->setObjectName(QStringLiteral("Action2"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setShortcutContext(Qt::WindowShortcut);
    auto *leave = new QAction(texts::kSignInActionExit, this);
    leave->setObjectName(QStringLiteral("Action3"));
    leave->setShortcut(QKeySequence(Qt::Key_Escape));
    leave->setShortcutContext(Qt::WindowShortcut);
    addActions({enter, help, leave});
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_timer = new ui::WindowTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(ui::paceMs(kProgressTickMs));
    m_passwordPause = new ui::WindowTimer(this);
    m_passwordPause->setObjectName(QStringLiteral("passwordPause"));
    m_passwordPause->setSingleShot(true);
    m_passwordPause->setInterval(ui::paceMs(kPasswordPauseMs));
    m_passwordCheck = new TypedPasswordCheck(this);

    connect(m_name, &QLineEdit::textChanged, this, &SignInWindow::nameChanged);
    connect(m_password, &QLineEdit::textChanged, this, &SignInWindow::passwordChanged);
    connect(m_accept, &QPushButton::clicked, this, &SignInWindow::accept);
    connect(enter, &QAction::triggered, m_accept, &QPushButton::click);
    connect(m_exit, &QPushButton::clicked, this, [this] {
        m_closingForExit = true;
        emit exitRequested();
    });
    connect(leave, &QAction::triggered, m_exit, &QPushButton::click);
    connect(help, &QAction::triggered, this, &SignInWindow::showAbout);
    connect(m_timer, &QTimer::timeout, this, &SignInWindow::progressTick);
    connect(m_passwordPause, &QTimer::timeout, this, &SignInWindow::checkTypedPassword);
    connect(m_passwordCheck, &TypedPasswordCheck::checked, this,
            [this](const QString &name, const QString &typed, bool found) {
                // An answer for texts typed over since is not the box's.
                if (name == m_name->text() && typed == m_password->text()) showPasswordFound(found);
            });

    ui::keyboard::activate(ui::keyboard::kPersianLayout);
}

void SignInWindow::resetForSignIn() {
    m_timer->stop();
    m_name->clear();
    m_password->clear();
    // The change handlers run for empty fields too, so the colours and the default button follow.
    nameChanged(QString());
    passwordChanged(QString());
    m_progress->setValue(0);
    m_name->setFocus();
}

void SignInWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    centreOnScreen(this);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    // A shown sign-in window means nobody is signed in until it succeeds again.
    m_session.user = SignedInUser{};
    resetForSignIn();
    QString error;
    const QSqlDatabase db = m_session.perYear();
    if (db.isOpen() && users::deleteUnnamedUsers(db, &error) < 0)
        ui::showWarning(this, signInDatabaseFailure(m_session, error));
}

void SignInWindow::closeEvent(QCloseEvent *event) {
    // Closing the window ends the program, as its exit button does.
    QWidget::closeEvent(event);
    if (!m_closingForExit) {
        m_closingForExit = true;
        emit exitRequested();
    }
}

void SignInWindow::setTextColour(QLineEdit *edit, bool found) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, found ? foundColor() : notFoundColor());
    edit->setPalette(palette);
}

void SignInWindow::nameChanged(const QString &text) {
    const QSqlDatabase db = m_session.perYear();
    const bool found = (!text.isEmpty() && db.isOpen() && users::findByName(db, text).has_value()) ||
                       isAdministratorSignInName(m_session, text);
    if (found) {
        if (m_password->text().isEmpty()) m_accept->setDefault(false);
        setTextColour(m_name, true);
        m_password->setFocus();
    } else {
        if (!m_password->text().isEmpty()) m_accept->setDefault(true);
        setTextColour(m_name, false);
    }
}

void SignInWindow::passwordChanged(const QString &text) {
    // Until the check of the new text answers, the box shows it as not found; a found text turns blue once the
    // typing pauses and its check, on the worker, says so.
    m_passwordCheck->invalidate();
    showPasswordFound(false);
    if (text.isEmpty())
        m_passwordPause->stop();
    else
        m_passwordPause->start();
}

void SignInWindow::checkTypedPassword() {
    // The stored texts are read here, on the GUI thread and its connection; the worker gets copies.
    TypedPasswordCheck::StoredTexts stored;
    // A secret set while the program runs (the set-secret command) is the one the box shows as known, as the sign-in
    // takes it: the settings are read again when the file was replaced since.
    if (m_session.settings) m_session.settings->reload();
    if (m_session.settings)
        stored.masterPassword = m_session.settings->value(db::secretKey(db::Secret::MasterPassword)).toString();
    const QString name = m_name->text();
    const QSqlDatabase db = m_session.perYear();
    if (!name.isEmpty() && db.isOpen()) {
        if (const auto user = users::findByName(db, name)) stored.userPassword = user->storedPassword;
    }
    m_passwordCheck->start(name, m_password->text(), stored);
}

void SignInWindow::showPasswordFound(bool found) {
    const bool empty = m_password->text().isEmpty();
    if (found) {
        if (empty) m_accept->setDefault(false);
        setTextColour(m_password, true);
    } else {
        if (!empty) m_accept->setDefault(true);
        setTextColour(m_password, false);
    }
}

void SignInWindow::accept() {
    if (m_timer->isActive()) return;
    // The sign-in checks the texts itself: a pending check is not started, and one already under way for these
    // texts is waited for, so that its answers serve the sign-in instead of a second hash.
    m_passwordPause->stop();
    m_passwordCheck->waitFor(m_name->text(), m_password->text());
    // A secret changed while the program runs (the set-secret command) counts from this sign-in on.
    if (m_session.settings) m_session.settings->reload();
    const QString name = m_name->text();
    const QString password = m_password->text();

    if (isGuestEntry(m_session, name, password)) openGuestContracts();

    if (isRightsEditorPassword(m_session, password)) {
        if (m_session.windows) {
            ui::OpenOptions options;
            options.modal = true;
            options.opener = this;
            m_session.windows->open(RightsEditorWindow::kName, options);
        }
        return;
    }

    const SignInResult result = signIn(m_session, name, password, m_clock);
    if (result.status != SignInStatus::SignedIn) {
        ui::showWarning(this, result.message);
        // The box shows again what the texts are; the sign-in's answers are remembered for the check.
        if (!m_password->text().isEmpty()) m_passwordPause->start();
        return;
    }
    adviseSnapshotIsolation();
    m_timer->start();
}

void SignInWindow::adviseSnapshotIsolation() {
    // The administrator learns once a run that the server's database keeps reports from reading in one moment.
    static bool told = false;
    if (told || !m_session.isAdministrator()) return;
    const QSqlDatabase db = m_session.perYear();
    if (!db.isOpen() || db::dialectOf(db) != db::Dialect::SqlServer) return;
    if (db::checkSnapshotIsolation(db).value_or(false)) return;
    told = true;
    ui::showInformation(this, db::snapshotIsolationAdviceText());
}

void SignInWindow::openGuestContracts() {
    // The contracts window is opened read-only with its four writing buttons disabled; the guest holds no right
    // while it is open.
    const QString contracts = ui::windowName(ui::WindowId::ContractRegister);
    if (!m_session.windows || !m_session.windows->isRegistered(contracts)) return;
    ui::OpenOptions options;
    options.modal = true;
    options.readOnly = true;
    options.opener = this;
    options.values.insert(ui::openkeys::kGuest, true);
    options.values.insert(ui::openkeys::kDisabledControls,
                          QStringList{QStringLiteral("BitBtn5"), QStringLiteral("BitBtn6"), QStringLiteral("BitBtn9"),
                                      QStringLiteral("btn6")});
    m_session.user = SignedInUser{};
    m_session.user.guest = true;
    m_session.windows->open(contracts, options);
    m_session.user = SignedInUser{};
}

void SignInWindow::progressTick() {
    if (m_progress->value() < 100) {
        m_progress->setValue(qMin(100, m_progress->value() + kProgressStep));
        // The bar shows 100 once the step passes it; the next tick hands over.
        return;
    }
    m_timer->stop();
    hide();
    openMainWindow();
    emit signedIn();
}

void SignInWindow::openMainWindow() {
    if (m_session.windows) m_session.windows->open(ui::WindowId::MainWindow);
}

void SignInWindow::showAbout() {
    if (m_session.windows) {
        ui::OpenOptions options;
        options.modal = true;
        options.opener = this;
        m_session.windows->open(ui::WindowId::About, options);
    }
}

} // namespace vartash::frame

#include "moc_sign_in_window.cpp"
