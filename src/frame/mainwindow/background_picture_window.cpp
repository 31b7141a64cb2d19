/*
 * Lets the user pick a background picture by numbered button or file dialog, and switch stretching
 * on or off. Both picture routes meet in applyPicture, which checks the path length, has the main
 * window show the file and only then stores the choice for the user. The main window is reached
 * through the registry as a BackgroundPictureHost, looked up anew at each use. The path prefix in
 * the text box is read from the session's picture list file when the window is shown with the box
 * empty.
 */
#include "frame/mainwindow/background_picture_window.h"

#include "frame/mainwindow/main_window.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"
#include "frame/signin/user_settings.h"
#include "ui/message_box.h"
#include "ui/notices.h"
#include "ui/window_catalogue.h"
#include "ui/window_registry.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVBoxLayout>

namespace vartash::frame {

// The order of the entries sets the place in the grid, and the number sets both the caption and
// the file name. Up to picture 20 the index is the number less one; from 22 on it is the number
// less two. The array size is repeated in the class declaration, so both must change together.
const BackgroundPictureWindow::PictureButton BackgroundPictureWindow::kPictureButtons[35] = {
    {1, "BitBtn25"},  {2, "BitBtn5"},   {3, "BitBtn4"},   {4, "BitBtn11"},  {5, "BitBtn10"},  {6, "BitBtn9"},
    {7, "BitBtn16"},  {8, "BitBtn15"},  {9, "BitBtn14"},  {10, "BitBtn3"},  {11, "BitBtn8"},  {12, "BitBtn13"},
    {13, "BitBtn21"}, {14, "BitBtn26"}, {15, "BitBtn20"}, {16, "BitBtn23"}, {17, "BitBtn19"}, {18, "BitBtn24"},
    {19, "BitBtn18"}, {20, "BitBtn6"},  {22, "BitBtn7"},  {23, "BitBtn12"}, {24, "BitBtn17"}, {25, "BitBtn22"},
    {26, "BitBtn27"}, {27, "BitBtn32"}, {28, "BitBtn31"}, {29, "BitBtn30"}, {30, "BitBtn29"}, {31, "BitBtn28"},
    {32, "BitBtn37"}, {33, "BitBtn36"}, {34, "BitBtn35"}, {35, "BitBtn34"}, {36, "BitBtn33"},
};

BackgroundPictureWindow::BackgroundPictureWindow(Session &session, ui::WindowRegistry &registry, QWidget *parent)
    : CommandWindow(ui::WindowId::BackgroundPicture, parent, kClosableDialog), m_session(session), m_registry(registry),
      m_prefix(new QPlainTextEdit(this)), m_stretch(new QCheckBox(mainwin::kStretchBox, this)) {
    // This is the default chooser; setFileChooser can replace it after construction.
    m_chooseFile = [](QWidget *owner) {
        return ui::askOpenFileName(owner, mainwin::kPictureWindowCaption, QString(), mainwin::kPictureFilter);
    };

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int index = 0;
    for (const PictureButton &picture : kPictureButtons) {
        auto *button = new QPushButton(QString::number(picture.number), this);
        button->setObjectName(QString::fromLatin1(picture.buttonName));
        button->setFixedSize(48, 36);
        const int number = picture.number;
        connect(button, &QPushButton::clicked, this, [this, number] { choosePicture(number); });
        // Seven buttons make a row: picture 22 has index 20 and lands in row 2, column 6. The 35
        // entries fill five rows exactly.
        grid->addWidget(button, index / 7, index % 7);
        ++index;
    }
    layout->addLayout(grid);

    m_prefix->setObjectName(QStringLiteral("Memo1"));
    m_prefix->setFixedHeight(48);
    // Keeps the path reading from left to right even if the program's layout runs from right to
    // left.
    m_prefix->setLayoutDirection(Qt::LeftToRight);
    layout->addWidget(m_prefix);

    m_stretch->setObjectName(QStringLiteral("CheckBox1"));
    // The clicked signal comes from the user only. The setChecked call in showEvent does not emit
    // it, so opening the window neither shows the wait notice nor writes the state back to the
    // main window.
    connect(m_stretch, &QCheckBox::clicked, this, [this](bool checked) {
        ui::showPleaseWait(&m_registry, this);
        if (BackgroundPictureHost *main = host()) main->setBackgroundStretch(checked);
    });
    layout->addWidget(m_stretch);

    auto *buttons = new QHBoxLayout;
    auto *anyPicture = new QPushButton(mainwin::kAnyPicture, this);
    anyPicture->setObjectName(QStringLiteral("BitBtn1"));
    connect(anyPicture, &QPushButton::clicked, this, [this] { chooseAnyPicture(); });
    auto *exit = new QPushButton(mainwin::kPictureExit, this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    // Accepting only closes the window, since each choice already took effect when it was made.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(anyPicture);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
}

BackgroundPictureHost *BackgroundPictureWindow::host() const {
    // BackgroundPictureHost is not a QObject class, so a dynamic_cast crosses from the widget to
    // the interface. The result is null if the registry returns no window or one that is not a
    // host, and callers test for that.
    return dynamic_cast<BackgroundPictureHost *>(m_registry.window(ui::WindowId::MainWindow));
}

void BackgroundPictureWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The box is set from the main window at each showing, so it follows changes made elsewhere.
    if (BackgroundPictureHost *main = host()) m_stretch->setChecked(main->backgroundStretch());
    // Filled once per run; later showings keep what the box holds.
    if (m_prefix->toPlainText().isEmpty()) m_prefix->setPlainText(readPicturePrefix(m_session.edition.pictureListFile));
}

// With the prefix "pics/" and number 5 the path becomes "pics/5.jpg". The number is not checked
// against the button table; a path the main window cannot show is refused in applyPicture.
bool BackgroundPictureWindow::choosePicture(int number) {
    // No separator is added: the prefix names the folder with its trailing separator.
    return applyPicture(m_prefix->toPlainText() + QString::number(number) + QStringLiteral(".jpg"));
}

bool BackgroundPictureWindow::chooseAnyPicture() {
    // The test guards against an empty function set through setFileChooser, because calling one
    // would throw. It then counts as a cancelled dialog.
    const QString fileName = m_chooseFile ? m_chooseFile(this) : QString();
    if (fileName.isEmpty()) return false;
    return applyPicture(fileName);
}

bool BackgroundPictureWindow::applyPicture(const QString &fileName) {
    // The length is counted in UTF-16 units, and a path of exactly the limit still passes.
    if (fileName.size() > kPicturePathLimit) {
        // Refused before anything is shown, so the picture on screen and the stored one stay alike.
        ui::showWarning(this, mainwin::kPictureNameTooLong);
        return false;
    }
    BackgroundPictureHost *main = host();
    if (!main || !main->showBackgroundPicture(fileName)) {
        // The shown picture and the stored choice stay as they were.
        ui::showWarning(this, mainwin::kPictureNotReadable + QLatin1Char('\n') + fileName);
        return false;
    }
    QString error;
    // Storing comes after showing, so a file that the main window could not show never becomes the
    // user's saved picture.
    if (!storeUserPicture(m_session.perYear(), m_session, fileName, &error)) {
        ui::showWarning(this, error);
        return false;
    }
    ui::showPleaseWait(&m_registry, this);
    return true;
}

} // namespace vartash::frame

#include "moc_background_picture_window.cpp"
