/*
 * Edits the masolin record with the highest ID: organisation names, officials, fiscal year, SMS
 * settings and a logo. The constructor builds the fields, buttons, menu and checks around a cursor
 * that has no database yet; showEvent supplies the per-year one before the base class handles the
 * show. The logo travels outside the bound fields: afterOpen copies it from the row into m_logo,
 * chooseLogo replaces that copy in memory, and beforePost writes it back only when m_logoChosen is
 * set. Two settings fields stay hidden until a shortcut reveals them, and are hidden again on each
 * show and on rejection.
 */
#include "frame/mainwindow/organisation_record_window.h"

#include "common/flags.h"
#include "db/connections.h"
#include "db/record_cursor.h"
#include "frame/frame_texts.h"
#include "ui/message_box.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vartash::frame {

namespace {

// These column names are needed in more than one place. The picture is read and written under the
// same name, and fieldFor looks up the other two by the name given in fieldList, so both sides
// must agree.
const QString kImage = QStringLiteral("image");
const QString kFiscalYear = QStringLiteral("sal");
const QString kProgramming = QStringLiteral("programing");

// For example, "Pictures|*.jpg" becomes "Pictures (*.jpg)". value() gives an empty string for a
// missing part, so a filter without a bar does not index past the list.
QString jpegFilter() {
    // The designed filter is "description|pattern"; the file dialog wants "description (pattern)".
    const QStringList parts = texts::kOrgPictureFilter.split(QLatin1Char('|'));
    return parts.value(0) + QStringLiteral(" (") + parts.value(1) + QLatin1Char(')');
}

QList<ui::FieldShape> fieldList() {
    using ui::FieldKind;
    // Order matters: besideThePrevious ties an entry to the one just before it, so moving one half
    // of a pair breaks the pairing.
    return {
        // The organisation names are shown, never changed here.
        {.objectName = QStringLiteral("DBEdit1"),
         .column = QStringLiteral("nam_dasgah1"),
         .label = texts::kOrgNameLabel,
         .editable = false},
        {.objectName = QStringLiteral("DBEdit2"),
         .column = QStringLiteral("nam_dasgah2"),
         .editable = false,
         .besideThePrevious = true},
        {.objectName = QStringLiteral("DBEdit7"),
         .column = QStringLiteral("modirkol1"),
         .label = texts::kOrgDirectorLabel},
        {.objectName = QStringLiteral("DBEdit8"), .column = QStringLiteral("modirkol2"), .besideThePrevious = true},
        {.objectName = QStringLiteral("DBEdit3"), .column = QStringLiteral("masol1"), .label = texts::kOrgOfficerLabel},
        {.objectName = QStringLiteral("DBEdit4"), .column = QStringLiteral("masol2"), .besideThePrevious = true},
        {.objectName = QStringLiteral("DBEdit5"),
         .column = QStringLiteral("zihsab1"),
         .label = texts::kOrgAccountantLabel},
        {.objectName = QStringLiteral("DBEdit6"), .column = QStringLiteral("zihsab2"), .besideThePrevious = true},
        {.objectName = QStringLiteral("DBEdit9"), .column = kFiscalYear, .label = texts::kOrgFiscalYear},
        {.objectName = QStringLiteral("DBCheckBox1"),
         .column = QStringLiteral("send_sms"),
         .label = texts::kOrgSendSms,
         .kind = FieldKind::Check,
         .besideThePrevious = true,
         .checkedText = flags::boxText(true),
         .uncheckedText = flags::boxText(false)},
        {.objectName = QStringLiteral("DBEdit13"),
         .column = QStringLiteral("error_sms_tel"),
         .label = texts::kOrgSmsPhone},
        // Shown only through the hidden settings item.
        {.objectName = QStringLiteral("DBEdit11"), .column = kProgramming, .editable = false},
    };
}

} // namespace

// Returns the year as two ASCII digits, or nullopt for anything else. Nothing is trimmed, so "4"
// and "4 " are both refused.
std::optional<QString> fiscalYearToStore(const QString &typed) {
    // size() counts UTF-16 units. Every digit accepted below takes one unit, so two units means
    // two digits.
    if (typed.size() != 2) return std::nullopt;
    QString stored;
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        // ASCII, Persian (U+06F0 on) and Arabic-Indic (U+0660 on) digits are accepted, even mixed.
        // The offset from the block's zero is added to '0': U+06F4 minus U+06F0 is 4, which gives
        // '4'.
        if (u >= u'0' && u <= u'9')
            stored += c;
        else if (u >= 0x06F0 && u <= 0x06F9)
            stored += QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            stored += QChar(u'0' + (u - 0x0660));
        else
            return std::nullopt;
    }
    return stored;
}

OrganisationRecordWindow::OrganisationRecordWindow(ui::WindowContext context, QWidget *parent)
    : RecordForm(std::move(context), parent) {
    setObjectName(kName);
    setWindowTitle(texts::kOrgCaption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // The database is the session's, reached when the window opens.
    m_cursor = new db::RecordCursor(QSqlDatabase(), QStringLiteral("masolin"), this);
    m_cursor->setOrderBy({QStringLiteral("ID DESC")}); // the editor stands on the last row
    setRecordCursor(m_cursor);
    // The fields must exist before any fieldFor call, including those in the show and hide
    // helpers.
    QGridLayout *fields = buildFields(fieldList());
    fieldFor(kProgramming)->setVisible(false);
    m_spare = new QLineEdit(this);
    m_spare->setObjectName(QStringLiteral("DBEdit12"));
    m_spare->setEnabled(false);
    m_spare->setVisible(false);
    // rowCount() - 1 is the last row the grid has at this point, so this depends on buildFields
    // having filled it first. The spare edit is not in fieldList and has no column of its own.
    fields->addWidget(m_spare, fields->rowCount() - 1, 2);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Img2"));
    m_picture->setFixedSize(120, 120);
    // The picture is stretched to the square without keeping its proportions: a 240 by 120 logo is
    // drawn as 120 by 120.
    m_picture->setScaledContents(true);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setVisible(false);
    auto *logoButton = new QPushButton(QStringLiteral("..."), this);
    logoButton->setObjectName(QStringLiteral("BitBtn4"));
    // Push buttons in a dialog are auto-default, so without this Enter could open the picture
    // chooser.
    logoButton->setAutoDefault(false);

    auto *editButton = new QPushButton(texts::kOrgEdit, this);
    editButton->setObjectName(QStringLiteral("BitBtn1"));
    auto *saveButton = new QPushButton(texts::kOrgSave, this);
    saveButton->setObjectName(QStringLiteral("BitBtn3"));
    auto *cancelButton = new QPushButton(texts::kOrgCancel, this);
    cancelButton->setObjectName(QStringLiteral("BitBtn2"));
    attachButton(Command::Edit, editButton, ButtonStyle::HideWhenUnavailable);
    attachButton(Command::Save, saveButton, ButtonStyle::HideWhenUnavailable);
    attachButton(Command::Close, cancelButton);

    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(new QLabel(texts::kOrgPicture, this));
    pictureRow->addWidget(m_picture);
    pictureRow->addWidget(logoButton);
    pictureRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(editButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pictureRow);
    layout->addLayout(buttons);

    // Save is F8 here; the settings item is hidden from the menu but keeps its shortcut.
    setPopupMenu(
        QStringLiteral("PopupMenu1"),
        {{.objectName = QStringLiteral("N1"),
          .caption = texts::kOrgMenuEdit,
          .command = Command::Edit,
          .key = QKeySequence(Qt::Key_F6)},
         // The save item asks the rights test even before editing, as it always did.
         {.objectName = QStringLiteral("N2"),
          .caption = texts::kOrgMenuSave,
          .action = [this] { isAvailable(Command::Save) ? run(Command::Save) : rightsAllow(ui::RightsRequest{}); },
          .key = QKeySequence(Qt::Key_F8)},
         {.objectName = QStringLiteral("N3"),
          .caption = texts::kMenuExit,
          .command = Command::Close,
          .key = QKeySequence(Qt::Key_Escape)},
         {.objectName = QStringLiteral("N4"),
          .caption = texts::kOrgSettings,
          .action = [this] { showSettingsFields(); },
          .key = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10),
          .shownInMenu = false}});
    // N2 carries an action instead of Command::Save, so the command's own key is emptied and F8
    // goes through N2, with its rights test.
    setCommandKey(Command::Save, QKeySequence());
    setStayInEditAfterSave(true);
    setPleaseWaitOnSave(true);
    setAuditStampEnabled(false);

    // The year is part of every date of the day: only two digits reach the row, and always as ASCII digits.
    auto *year = qobject_cast<QLineEdit *>(fieldFor(kFiscalYear));
    // Returning false refuses the value, after a warning and with the focus back in the field. The
    // text is read through QLineEdit, so this field has to stay a line edit.
    setFieldCheck(year, [this, year] {
        const std::optional<QString> stored = fiscalYearToStore(year->text());
        if (!stored) {
            ui::showWarning(this, texts::kOrgFiscalYearInvalid);
            year->setFocus();
            return false;
        }
        // setText moves the caret to the end and clears the undo history, so it is skipped when
        // the text is already in ASCII digits.
        if (*stored != year->text()) year->setText(*stored);
        return true;
    });

    connect(logoButton, &QPushButton::clicked, this, &OrganisationRecordWindow::chooseLogo);
    // A closed window shows the stored record again next time, settings fields hidden.
    connect(this, &QDialog::rejected, this, &OrganisationRecordWindow::hideSettingsFields);
    m_chooseLogo = [](QWidget *parent) {
        return ui::askOpenFileName(parent, texts::kOrgPicture, QString(), jpegFilter());
    };
}

void OrganisationRecordWindow::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window, and must not change the database. An open cursor keeps its connection too.
    if (!event->spontaneous() && !m_cursor->isOpen() && context().databases())
        m_cursor->setDatabase(context().databases()->perYear());
    hideSettingsFields();
    RecordForm::showEvent(event);
}

// Runs after the base class step and takes a fresh copy of the stored picture. Resetting
// m_logoChosen discards a chosen but unsaved picture.
void OrganisationRecordWindow::afterOpen() {
    RecordForm::afterOpen();
    m_logo = m_cursor->value(kImage).toByteArray();
    m_logoChosen = false;
    showLogo();
}

// Without a new choice the image column is left untouched. Empty data is written as a typed null,
// not as an empty byte array. The flag is not cleared here; afterOpen does that.
void OrganisationRecordWindow::beforePost() {
    // A picture chosen before editing is stored with this save.
    if (m_logoChosen)
        m_cursor->setValue(kImage, m_logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(m_logo));
}

// m_logo changes only after a path was given, the file opened and its data decoded. Leaving at any
// earlier step keeps the current picture.
void OrganisationRecordWindow::chooseLogo() {
    const QString path = m_chooseLogo ? m_chooseLogo(this) : QString();
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::showWarning(this, file.errorString());
        return;
    }
    const QByteArray data = file.readAll();
    QPixmap probe;
    // The probe only tests that the data decodes as JPEG. What gets stored is the file's own
    // bytes, not a re-encoded picture.
    if (!probe.loadFromData(data, "JPEG")) {
        ui::showWarning(this, texts::kOrgNotAJpeg);
        return;
    }
    // The picture is stored with the next save; cancel drops it.
    m_logo = data;
    m_logoChosen = true;
    showLogo();
}

void OrganisationRecordWindow::showLogo() {
    m_picture->setVisible(true);
    QPixmap pixmap;
    // No format is named here, unlike in chooseLogo, so a stored picture in another format Qt can
    // read is still shown. Empty or undecodable data clears the label but leaves m_logo as it is.
    if (!m_logo.isEmpty() && pixmap.loadFromData(m_logo))
        m_picture->setPixmap(pixmap);
    else
        m_picture->clear();
}

// Both fields are enabled as well as shown, because hideSettingsFields leaves them disabled.
void OrganisationRecordWindow::showSettingsFields() {
    QWidget *programming = fieldFor(kProgramming);
    programming->setVisible(true);
    programming->setEnabled(true);
    m_spare->setVisible(true);
    m_spare->setEnabled(true);
}

// Undoes showSettingsFields and may be called repeatedly, as happens when a rejected window is
// shown again.
void OrganisationRecordWindow::hideSettingsFields() {
    QWidget *programming = fieldFor(kProgramming);
    programming->setVisible(false);
    programming->setEnabled(false);
    m_spare->setVisible(false);
    m_spare->setEnabled(false);
}

} // namespace vartash::frame

#include "moc_organisation_record_window.cpp"
