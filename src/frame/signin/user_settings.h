// The user's own settings kept in his `user_pas` row (colour theme, background picture) and what the main window
// reads of the organisation record. No widgets here.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace vartash::frame {

struct Session;

// `user_pas.image` holds at most this many characters.
inline constexpr int kPicturePathLimit = 50;

// The `user name` of the signed-in user's row (the typed name, or the administrator's row name).
QString userRowName(const Session &session);

// Stores the theme number ("1".."5") in the user's `shahrstan` and in the session.
bool storeUserTheme(const QSqlDatabase &db, Session &session, int theme, QString *error);

// Stores a picture path in the user's `image` and in the session; a path longer than the column is refused.
bool storeUserPicture(const QSqlDatabase &db, Session &session, const QString &path, QString *error);

// What the main window shows of the organisation record `masolin`.
struct OrganisationView {
    QString fiscalYear;       // `sal`
    QByteArray logo;          // `image` (JPEG)
    bool hasLogoData = false; // `image` or `im` holds data
};
std::optional<OrganisationView> readOrganisationView(const QSqlDatabase &db, QString *error);

// The whole text of the picture list file (the folder prefix of the numbered pictures); empty when unreadable.
QString readPicturePrefix(const QString &pictureListFile);

// The picture the show sequence starts on: the administrator's fixed first picture, or the user's stored one.
QString startPicturePath(const Session &session);

} // namespace vartash::frame
