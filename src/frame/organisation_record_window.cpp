/*
 * Edits the organisation's record, the row of masolin with the highest ID. Showing the window
 * loads that row into the edits, edit() unlocks the editable ones, and save() writes the values
 * back to the row remembered in m_id. Cancelling locks the edits and clears m_loaded, so that the
 * next show reads the database again. The kFields table drives building, loading, unlocking and
 * saving alike, while the logo travels separately as raw bytes in m_logo.
 */
#include "frame/organisation_record_window.h"

#include "common/flags.h"
#include "db/condition.h"
#include "db/dialect.h"
#include "frame/frame_texts.h"
#include "ui/message_box.h"
#include "frame/rights.h"
#include "ui/keyboard_layout.h"
#include "ui/notices.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace vartash::frame {

namespace {

const QString kTable = QStringLiteral("masolin");

// The column name is also the key into m_fields. The editable flag matters only to setEditing;
// save does not consult it and writes programing although its flag is false.
struct FieldSpec {
    const char *objectName;
    const char *column;
    bool editable;  // enabled in edit mode; the organisation names never are
};

// Order of the edits on the window and in the record.
const FieldSpec kFields[] = {
    {"DBEdit1", "nam_dasgah1", false}, {"DBEdit2", "nam_dasgah2", false}, {"DBEdit3", "masol1", true},
    {"DBEdit4", "masol2", true},       {"DBEdit5", "zihsab1", true},      {"DBEdit6", "zihsab2", true},
    {"DBEdit7", "modirkol1", true},    {"DBEdit8", "modirkol2", true},    {"DBEdit9", "sal", true},
    {"DBEdit13", "error_sms_tel", true}, {"DBEdit11", "programing", false},
};

// For example, "Pictures|*.jpg" becomes "Pictures (*.jpg)". value() yields an empty string for a
// missing part, where indexing would go out of range.
QString jpegFilter()
{
    // The designed filter is "description|pattern"; the file dialog wants "description (pattern)".
    const QStringList parts = texts::orgPictureFilter().split(QLatin1Char('|'));
    return parts.value(0) + QStringLiteral(" (") + parts.value(1) + QLatin1Char(')');
}

} // namespace

// Builds the window locked: the edits and the SMS box start disabled, and the save button stays
// hidden until edit mode. No data is read here; that waits for the first show.
OrganisationRecordWindow::OrganisationRecordWindow(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("TForm23"));
    setWindowTitle(texts::orgCaption());
    setLayoutDirection(Qt::RightToLeft);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    for (const FieldSpec &field : kFields) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setMaxLength(50);
        edit->setEnabled(false);
        m_fields.insert(QLatin1String(field.column), edit);
    }
    m_fields.value(QStringLiteral("programing"))->setVisible(false);
    m_sendSms = new QCheckBox(texts::orgSendSms(), this);
    m_sendSms->setObjectName(QStringLiteral("DBCheckBox1"));
    m_sendSms->setEnabled(false);
    m_spare = new QLineEdit(this);
    m_spare->setObjectName(QStringLiteral("DBEdit12"));
    m_spare->setEnabled(false);
    m_spare->setVisible(false);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Img2"));
    m_picture->setFixedSize(120, 120);
    m_picture->setScaledContents(true);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_picture->setVisible(false);
    m_logoButton = new QPushButton(QStringLiteral("..."), this);
    m_logoButton->setObjectName(QStringLiteral("BitBtn4"));

    m_edit = new QPushButton(texts::orgEdit(), this);
    m_edit->setObjectName(QStringLiteral("BitBtn1"));
    m_save = new QPushButton(texts::orgSave(), this);
    m_save->setObjectName(QStringLiteral("BitBtn3"));
    m_save->setDefault(true);
    m_save->setVisible(false);
    m_cancel = new QPushButton(texts::orgCancel(), this);
    m_cancel->setObjectName(QStringLiteral("BitBtn2"));

    // value() returns a null pointer for an unknown column, so names passed here must be spelled
    // as in kFields.
    auto field = [this](const char *column) { return m_fields.value(QLatin1String(column)); };
    auto *grid = new QGridLayout;
    int row = 0;
    // Places one label and two edits, then advances the shared row counter. The rows after the
    // pairs continue from the same counter, so the order of these calls is the order on the
    // window.
    auto addPair = [&](const QString &label, const char *first, const char *second) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field(first), row, 1);
        grid->addWidget(field(second), row, 2);
        ++row;
    };
    addPair(QStringLiteral("نام سازمان :"), "nam_dasgah1", "nam_dasgah2");
    addPair(QStringLiteral("مديركل :"), "modirkol1", "modirkol2");
    addPair(QStringLiteral("مسئول :"), "masol1", "masol2");
    addPair(QStringLiteral("ذيحساب :"), "zihsab1", "zihsab2");
    grid->addWidget(new QLabel(texts::orgFiscalYear(), this), row, 0);
    grid->addWidget(field("sal"), row, 1);
    grid->addWidget(m_sendSms, row, 2);
    ++row;
    grid->addWidget(new QLabel(texts::orgSmsPhone(), this), row, 0, 1, 2);
    grid->addWidget(field("error_sms_tel"), row, 2);
    ++row;
    grid->addWidget(field("programing"), row, 1);
    grid->addWidget(m_spare, row, 2);
    ++row;

    auto *pictureRow = new QHBoxLayout;
    pictureRow->addWidget(new QLabel(texts::orgPicture(), this));
    pictureRow->addWidget(m_picture);
    pictureRow->addWidget(m_logoButton);
    pictureRow->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addWidget(m_save);
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(pictureRow);
    layout->addLayout(buttons);

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    // Each action is added to the window as well as to the menu, so its shortcut works while the
    // popup menu is closed.
    auto addItem = [this, menu](const char *name, const QString &caption, const QKeySequence &key) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        return action;
    };
    QAction *editItem = addItem("N1", texts::orgMenuEdit(), QKeySequence(Qt::Key_F6));
    QAction *saveItem = addItem("N2", texts::orgMenuSave(), QKeySequence(Qt::Key_F8));
    QAction *exitItem = addItem("N3", texts::menuExit(), QKeySequence(Qt::Key_Escape));
    // The settings item is hidden from the menu but keeps its shortcut, so it lives on the window alone.
    auto *settingsItem = new QAction(texts::orgSettings(), this);
    settingsItem->setObjectName(QStringLiteral("N4"));
    settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10));
    settingsItem->setShortcutContext(Qt::WindowShortcut);
    addAction(settingsItem);
    // Without this policy Qt would not emit customContextMenuRequested, and the menu would never
    // open.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &at) { menu->popup(mapToGlobal(at)); });

    connect(m_edit, &QPushButton::clicked, this, &OrganisationRecordWindow::edit);
    connect(m_save, &QPushButton::clicked, this, &OrganisationRecordWindow::save);
    connect(m_cancel, &QPushButton::clicked, this, &OrganisationRecordWindow::cancel);
    connect(m_logoButton, &QPushButton::clicked, this, &OrganisationRecordWindow::chooseLogo);
    // F6 and Escape click their buttons and so take the same path as the mouse. F8 calls save
    // directly and does not depend on the save button being visible.
    connect(editItem, &QAction::triggered, m_edit, &QPushButton::click);
    connect(saveItem, &QAction::triggered, this, &OrganisationRecordWindow::save);
    connect(exitItem, &QAction::triggered, m_cancel, &QPushButton::click);
    connect(settingsItem, &QAction::triggered, this, &OrganisationRecordWindow::showSettingsFields);

    // The default chooser, which setLogoChooser can replace. A cancelled dialog returns an empty
    // path, which chooseLogo treats as no choice.
    m_chooseLogo = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, texts::orgPicture(), QString(), jpegFilter());
    };
}

// The false argument stops Qt from opening the connection when it is closed; this function only
// looks it up.
QSqlDatabase OrganisationRecordWindow::database() const
{
    return QSqlDatabase::database(m_session.connections.perYear, false);
}

// Show events also arrive when a minimised window is restored. The m_loaded test keeps such an
// event from overwriting unsaved edits with the stored record.
void OrganisationRecordWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_spare->setEnabled(false);
    QLineEdit *programing = m_fields.value(QStringLiteral("programing"));
    programing->setVisible(false);
    programing->setEnabled(false);
    ui::keyboard::activate(ui::keyboard::kPersianLayout);
    if (!m_loaded)
        load();
}

void OrganisationRecordWindow::load()
{
    const QSqlDatabase db = database();
    // The column order fixes the result positions used below: ID is 0, send_sms is 1, image is 2,
    // and the kFields columns follow from 3.
    QStringList columns{QStringLiteral("ID"), QStringLiteral("send_sms"), QStringLiteral("image")};
    for (const FieldSpec &field : kFields)
        columns << QLatin1String(field.column);
    db::Select select;
    select.table = kTable;
    select.columns = columns;
    select.orderBy = {QStringLiteral("ID DESC")};  // the editor stands on the last row
    QSqlQuery query(db);
    QString error;
    // m_loaded stays false on failure, so the next show tries again.
    if (!select.exec(db, query, &error)) {
        ui::showWarning(this, error);
        return;
    }
    m_loaded = true;
    // An empty table counts as loaded. The zero ID marks that there is no row to update, and save
    // refuses on it.
    if (!query.next()) {
        m_id = 0;
        return;
    }
    m_id = query.value(0).toLongLong();
    m_sendSms->setChecked(flags::isBoxChecked(query.value(1).toString()));
    m_logo = query.value(2).toByteArray();
    // Walks kFields in the order in which the columns were selected; its eleven entries take
    // positions 3 to 13. Changing the order in one loop only would put values into the wrong
    // edits.
    int i = 3;
    for (const FieldSpec &field : kFields)
        m_fields.value(QLatin1String(field.column))->setText(query.value(i++).toString());
    showLogo();
}

// Swaps the edit and save buttons, so that one of them is visible at a time, and locks or unlocks
// the editable fields. The organisation names and programing are not touched.
void OrganisationRecordWindow::setEditing(bool editing)
{
    m_editing = editing;
    m_edit->setVisible(!editing);
    m_save->setVisible(editing);
    for (const FieldSpec &field : kFields) {
        if (field.editable)
            m_fields.value(QLatin1String(field.column))->setEnabled(editing);
    }
    m_sendSms->setEnabled(editing);
}

void OrganisationRecordWindow::edit()
{
    if (!checkRights(this, m_session, RightsVariant::Common, Right::Insert))
        return;
    setEditing(true);
}

// Repeats the rights test of edit(), because F8 can reach this method without it. The window stays
// open and its edit mode is unchanged, whether or not the update succeeds.
void OrganisationRecordWindow::save()
{
    if (!checkRights(this, m_session, RightsVariant::Common, Right::Insert))
        return;
    if (m_id == 0) {
        ui::showWarning(this, QStringLiteral("مشخصات سازمان (جدول masolin) در بانك اطلاعاتي ثبت نشده است"));
        return;
    }
    ui::showPleaseWait(m_session.windows, this);
    QList<QPair<QString, QVariant>> values;
    for (const FieldSpec &field : kFields) {
        if (QLatin1String(field.column) == QLatin1String("nam_dasgah1")
            || QLatin1String(field.column) == QLatin1String("nam_dasgah2"))
            continue;  // never changed by this window
        // The programing edit is included even while hidden. It then still holds the text that
        // load put there, so the column keeps its value unless the settings fields were used.
        values.append({QLatin1String(field.column), m_fields.value(QLatin1String(field.column))->text()});
    }
    values.append({QStringLiteral("send_sms"), flags::boxText(m_sendSms->isChecked())});
    // An empty logo is written as a null that still carries the byte array type, so the column is
    // set to NULL.
    values.append({QStringLiteral("image"), m_logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                                               : QVariant(m_logo)});
    QString error;
    // A negative result means that the update failed; only then is the error text shown.
    if (db::updateWhere(database(), kTable, values, db::Condition::equals(QStringLiteral("ID"), m_id), &error) < 0)
        ui::showWarning(this, error);
}

void OrganisationRecordWindow::cancel()
{
    setEditing(false);
    QLineEdit *programing = m_fields.value(QStringLiteral("programing"));
    programing->setVisible(false);
    programing->setEnabled(false);
    // Unsaved changes are dropped: the next show reads the record again.
    m_loaded = false;
    // Calls the base class by name, because this class's reject() leads back to cancel() and would
    // recurse without end.
    QDialog::reject();
}

// QDialog calls this for Escape and for the title bar's close button, so those ways out reset the
// window just as the cancel button does.
void OrganisationRecordWindow::reject()
{
    cancel();
}

// Replaces m_logo only after the file has been read and decoded; a cancelled choice, an unreadable
// file or a failed decode leaves the current logo in place.
void OrganisationRecordWindow::chooseLogo()
{
    const QString path = m_chooseLogo ? m_chooseLogo(this) : QString();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui::showWarning(this, file.errorString());
        return;
    }
    const QByteArray data = file.readAll();
    // The decoded pixmap serves only as a test. What is kept is the file's own bytes, so the
    // picture is not compressed a second time.
    QPixmap probe;
    if (!probe.loadFromData(data, "JPEG")) {
        ui::showWarning(this, QStringLiteral("فايل انتخاب شده تصوير JPEG نيست"));
        return;
    }
    // The picture is stored with the next save; cancel drops it.
    m_logo = data;
    showLogo();
}

// Shows the frame even without a logo. Missing or undecodable bytes clear the label, so that no
// earlier picture remains in it.
void OrganisationRecordWindow::showLogo()
{
    m_picture->setVisible(true);
    QPixmap pixmap;
    if (!m_logo.isEmpty() && pixmap.loadFromData(m_logo))
        m_picture->setPixmap(pixmap);
    else
        m_picture->clear();
}

// Reached by Ctrl+Shift+F10. What is typed into programing goes to the record with the next save,
// whereas m_spare is not part of kFields and is neither loaded nor saved. cancel() and the next
// show hide programing again.
void OrganisationRecordWindow::showSettingsFields()
{
    QLineEdit *programing = m_fields.value(QStringLiteral("programing"));
    programing->setVisible(true);
    programing->setEnabled(true);
    m_spare->setVisible(true);
    m_spare->setEnabled(true);
}

} // namespace vartash::frame
