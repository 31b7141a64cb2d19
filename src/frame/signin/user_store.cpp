/*
 * Looks up users by name, checks typed passwords and writes new password texts. The stored text
 * from findByName goes to passwordMatches for the check and to needsUpgrade to learn whether it
 * should be replaced. Both writers hash first, then compare the hash with the column width, then
 * call storePassword; they part ways on a column that is too narrow, which setPassword reports as
 * a failure and upgradeStoredPassword accepts as success.
 */
#include "frame/signin/user_store.h"

#include "db/condition.h"
#include "db/schema.h"
#include "db/secret_hash.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace vartash::frame::users {

std::optional<StoredUser> findByName(const QSqlDatabase &db, const QString &name, QString *error) {
    db::Select select;
    select.table = kUsersTable;
    // The order here fixes the indexes 0 to 11 read below. A column inserted in the middle shifts
    // every later field, so add new ones at the end or renumber.
    select.columns = {column::userName, column::password,  column::insert, column::delet,
                      column::read,     column::all,       column::tabe,   column::menu,
                      column::image,    column::shahrstan, column::vahed,  column::acKardis};
    select.where = db::Condition::equals(column::userName, name);
    QSqlQuery query(db);
    if (!select.exec(db, query, error)) return std::nullopt;
    // No such user also gives nullopt, but without an error text of its own; that is how a caller
    // tells it from a failed query.
    if (!query.next()) return std::nullopt;
    // A NULL column becomes an empty string, so a NULL password is later refused by
    // passwordMatches just like an empty one.
    auto text = [&query](int i) { return query.value(i).toString(); };
    StoredUser user;
    user.rights.userName = text(0);
    user.storedPassword = text(1);
    user.rights.insert = text(2);
    user.rights.delet = text(3);
    user.rights.read = text(4);
    user.rights.all = text(5);
    user.rights.tabe = text(6);
    user.rights.menu = text(7);
    user.rights.image = text(8);
    user.rights.shahrstan = text(9);
    user.rights.vahed = text(10);
    user.rights.acKardis = text(11);
    return user;
}

bool passwordMatches(const QString &storedPassword, const QString &typed, QString *error) {
    if (storedPassword.isEmpty()) return false; // a user without a password never signs in
    return db::SecretHash::verify(storedPassword, typed, error);
}

// An empty stored text is not an old password but the lack of one, so it is never marked for
// replacement.
bool needsUpgrade(const QString &storedPassword) {
    return !storedPassword.isEmpty() && db::SecretHash::needsRehash(storedPassword);
}

namespace {

// Whether the password column takes the text; a width that cannot be read leaves the write to say so.
bool passwordColumnHolds(const QSqlDatabase &db, const QString &stored) {
    const std::optional<int> width = db::textColumnWidth(db, kUsersTable, column::password);
    return !width || stored.size() <= *width;
}

bool storePassword(const QSqlDatabase &db, const QString &userName, const QString &stored, QString *error) {
    const int changed = db::updateWhere(db, kUsersTable, {{column::password, stored}},
                                        db::Condition::equals(column::userName, userName), error);
    // Every row bearing the name is updated, and any count from zero up is success; only a
    // negative one is a failure.
    return changed >= 0;
}

} // namespace

// Does not check the password itself: call it only after passwordMatches accepted the same text,
// or a wrong password would replace the right one.
bool upgradeStoredPassword(const QSqlDatabase &db, const QString &userName, const QString &password, QString *error) {
    const QString stored = hashPassword(password, error);
    if (stored.isEmpty()) return false;
    if (!passwordColumnHolds(db, stored)) return true; // kept as it is until the schema upgrade widens the column
    return storePassword(db, userName, stored, error);
}

QString hashPassword(const QString &password, QString *error) {
    return db::SecretHash::make(password, error);
}

bool setPassword(const QSqlDatabase &db, const QString &userName, const QString &newPassword, QString *error) {
    // The reason is caught apart from *error so that it can follow the Persian prefix, and so that
    // a null error pointer still works.
    QString reason;
    const QString stored = hashPassword(newPassword, &reason);
    if (stored.isEmpty()) {
        if (error) *error = QStringLiteral("رمز عبور رمزنگاري نشد: ") + reason;
        return false;
    }
    if (!passwordColumnHolds(db, stored)) {
        if (error) *error = QStringLiteral("ستون رمز عبور جدول كاربران كوچك است؛ ابتدا «ایجاد فیلد» را اجرا كنيد");
        return false;
    }
    return storePassword(db, userName, stored, error);
}

int deleteUnnamedUsers(const QSqlDatabase &db, QString *error) {
    return db::deleteWhere(db, kUsersTable, db::Condition::isNullOrEmpty(column::userName), error);
}

} // namespace vartash::frame::users
