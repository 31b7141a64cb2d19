/*
 * Saves the signed-in user's theme and background picture path and reads the organisation record
 * and the picture list file. Both store functions write a single column of the user's row through
 * updateUserColumn and copy the value into the session only once the database has taken it, so a
 * failed write leaves the session as it was. Failures come back as false or nullopt, except for
 * the picture list, where they give an empty text.
 */
#include "frame/signin/user_settings.h"

#include "db/condition.h"
#include "frame/mainwindow/main_window_texts.h"
#include "frame/startup/session.h"
#include "frame/signin/user_store.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace vartash::frame {

namespace {

void setError(QString *error, const QString &text) {
    if (error) *error = text;
}

bool updateUserColumn(const QSqlDatabase &db, const QString &userName, const QString &column, const QString &value,
                      QString *error) {
    // The user's own row, found by its name exactly (another user's "Ali" is not "ali"), and it must be there.
    const int changed = db::updateWhere(db, users::kUsersTable, {{column, value}},
                                        db::Condition::equals(users::column::userName, userName), error);
    // A negative count is a failed statement. Zero means the statement ran but matched no row,
    // which must also fail, or the session would take a value that was stored nowhere.
    if (changed < 0) return false;
    if (changed == 0) {
        setError(error, QStringLiteral("ركورد كاربر \"%1\" در جدول كاربران پيدا نشد").arg(userName));
        return false;
    }
    return true;
}

} // namespace

// The name read from the row wins because updateUserColumn matches it exactly; the session's own
// name serves only while the rights hold none.
QString userRowName(const Session &session) {
    return session.user.rights.userName.isEmpty() ? session.userName() : session.user.rights.userName;
}

bool storeUserTheme(const QSqlDatabase &db, Session &session, int theme, QString *error) {
    const QString text = QString::number(theme);
    if (!updateUserColumn(db, userRowName(session), QStringLiteral("shahrstan"), text, error)) return false;
    session.user.rights.shahrstan = text;
    return true;
}

bool storeUserPicture(const QSqlDatabase &db, Session &session, const QString &path, QString *error) {
    // A path of 50 UTF-16 units passes and one of 51 is refused before the database is touched.
    if (path.size() > kPicturePathLimit) {
        setError(error, mainwin::kPictureNameTooLong);
        return false;
    }
    if (!updateUserColumn(db, userRowName(session), QStringLiteral("image"), path, error)) return false;
    session.user.rights.image = path;
    return true;
}

// Only the first row is read. An empty table gives a default view, not nullopt, which is kept for
// a failed query.
std::optional<OrganisationView> readOrganisationView(const QSqlDatabase &db, QString *error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM masolin"))) {
        setError(error, query.lastError().text());
        return std::nullopt;
    }
    OrganisationView view;
    if (query.next()) {
        const QSqlRecord record = query.record();
        view.fiscalYear = query.value(QStringLiteral("sal")).toString();
        // The query takes whatever columns the table has, so the two picture columns are looked up
        // before use and a missing one counts as empty.
        if (record.indexOf(QStringLiteral("image")) >= 0)
            view.logo = query.value(QStringLiteral("image")).toByteArray();
        QByteArray other;
        if (record.indexOf(QStringLiteral("im")) >= 0) other = query.value(QStringLiteral("im")).toByteArray();
        // With `image` empty and 10 bytes in `im` this is true while logo stays empty, so the flag
        // does not promise a logo to draw.
        view.hasLogoData = !view.logo.isEmpty() || !other.isEmpty();
    }
    return view;
}

QString readPicturePrefix(const QString &pictureListFile) {
    if (pictureListFile.isEmpty()) return {};
    QFile file(pictureListFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    // A byte-order mark written by a Windows editor is not part of the folder name.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

QString startPicturePath(const Session &session) {
    if (session.isAdministrator() || session.user.bypasses.pictureMasterPassword)
        return QDir(session.installationDir).filePath(QStringLiteral("data/Image/1.jpg"));
    return session.user.rights.image;
}

} // namespace vartash::frame
