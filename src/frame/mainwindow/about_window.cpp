/*
 * Builds a small fixed dialog of label lines above one exit button, and closes it on almost any
 * click. The constructor creates the labels and then installs the dialog as their event filter. A
 * press on a label therefore ends in eventFilter, and one on the bare surface in mousePressEvent;
 * both accept the dialog.
 */
#include "frame/mainwindow/about_window.h"

#include "frame/mainwindow/main_window_texts.h"
#include "ui/app_style.h"
#include "ui/window_catalogue.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vartash::frame {

namespace {
// The information lines all start at the right edge, whichever script they begin with.
constexpr Qt::Alignment kInfoLine = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(ui::windowName(ui::WindowId::About));
    setWindowTitle(mainwin::kAboutCaptionPrefix + QLatin1Char(' ') + mainwin::kAboutMaker);
    // This call replaces the whole flag set, so the title bar and close button have to be named
    // again. The fixed-size hint takes effect on Windows only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(mainwin::kAboutMaker, this);
    name->setObjectName(QStringLiteral("SystemName"));
    QFont nameFont = ui::persianFont(24);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto *version = new QLabel(mainwin::kAboutVersion, this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setAlignment(kInfoLine);
    layout->addWidget(version);
    auto *update = new QLabel(mainwin::kAboutUpdateDate + mainwin::kAboutUpdate, this);
    update->setObjectName(QStringLiteral("UpdateLabel"));
    update->setAlignment(kInfoLine);
    layout->addWidget(update);
    auto *network = new QLabel(mainwin::kAboutNetwork, this);
    network->setObjectName(QStringLiteral("NetworkLabel"));
    network->setAlignment(kInfoLine);
    layout->addWidget(network);
    auto *database = new QLabel(mainwin::kAboutDatabase, this);
    database->setObjectName(QStringLiteral("DatabaseLabel"));
    database->setAlignment(kInfoLine);
    layout->addWidget(database);

    auto *buttons = new QHBoxLayout;
    auto *exit = new QPushButton(mainwin::kAboutExit, this);
    exit->setObjectName(QStringLiteral("BitBtn1"));
    // As the default button it answers Enter, so the dialog can be closed from the keyboard
    // without moving the focus.
    exit->setDefault(true);
    exit->setAutoDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    // A click on the window or its captions closes it, as Esc does.
    for (QLabel *label : findChildren<QLabel *>()) label->installEventFilter(this);
}

void AboutWindow::mousePressEvent(QMouseEvent *event) {
    QDialog::mousePressEvent(event);
    // Accepting gives the result Accepted, whereas Esc goes through QDialog's reject. The result
    // says how the window was closed and nothing more.
    accept();
}

// Watches only the labels that exist when the constructor ends; a label added later needs the
// filter installed on it separately.
bool AboutWindow::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        // Returning true stops the press here, so it does not travel on to mousePressEvent and
        // accept the dialog a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vartash::frame

#include "moc_about_window.cpp"
