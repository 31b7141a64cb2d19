/*
 * Builds one ready-made installation per test program and copies it into the folders of tests,
 * which saves each of them the cost of creating databases and hashing passwords. A request first
 * compares the stamp stored in the template with that of the running program. On a mismatch it
 * rebuilds the template in a side folder under a lock file shared between processes, then renames
 * it into place, and only then copies. A QCoreApplication must exist beforehand, since both the
 * stamp and the template's place come from the program's path. Failures travel up as false with
 * the reason in *error.
 */
#include "template_installation.h"

#include "builtin_values.h"
#include "db/installation.h"
#include "db/secret_hash.h"
#include "db/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSettings>

namespace vartash::testing {

namespace {

// QFile::copy refuses to overwrite, so a second copy into the same folder fails at the first file
// already there. Hidden entries are included, which brings the template's stamp along too.
bool copyFolder(const QString &from, const QString &to, QString *error) {
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) {
                *error = QStringLiteral("cannot make %1").arg(target);
                return false;
            }
        } else if (!QFile::copy(path, target)) {
            *error = QStringLiteral("cannot copy %1 to %2").arg(path, target);
            return false;
        }
    }
    return true;
}

// The template keeps the built-in values but hashes them at the cheapest cost the stored scheme allows, so that the
// many tests that sign in or answer a prompt do not each pay a deliberately slow check.
bool cheapenHashes(db::Installation &installation, QString *error) {
    const QHash<QString, QString> plain{
        {QStringLiteral("master_password"), masterPassword()},
        {QStringLiteral("master_password_digits"), masterPasswordDigits()},
        {QStringLiteral("master_password_picture"), masterPasswordPicture()},
        {QStringLiteral("rights_editor_password"), rightsEditorPassword()},
        {QStringLiteral("users_code"), usersCode()},
        {QStringLiteral("confirmation_code"), confirmationCode()},
        {QStringLiteral("guest_value"), guestValue()},
        {QStringLiteral("contract_code"), contractCode()},
    };
    {
        QSettings ini(installation.settings().filePath(), QSettings::IniFormat);
        for (const db::Secret secret : db::allSecrets()) {
            const QString key = db::secretKey(secret);
            if (!db::SecretHash::isHash(ini.value(key).toString())) continue;
            const auto value = plain.constFind(db::secretName(secret));
            // Checking the old hash first proves that the plain text belongs to it. A secret
            // missing from the table above, or one whose default has changed, stops the build here
            // rather than leaving a template whose passwords no test can type.
            if (value == plain.cend() || !db::SecretHash::verify(ini.value(key).toString(), *value)) {
                *error = QStringLiteral("the built-in value of %1 is not the one the tests type").arg(key);
                return false;
            }
            ini.setValue(key, db::SecretHash::make(*value, db::SecretHash::Cost::Cheapest));
        }
        ini.sync();
    }
    // The administrator's row keeps its empty password, which never signs in.
    return true;
}

// The template belongs to this build of the test program: a rebuilt program (a changed schema, other defaults)
// builds it again.
QString programStamp() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The path matters as well as the time: templateRoot() uses the bare file name, so programs of
    // the same name in different folders share one template folder.
    return program.absoluteFilePath() + QLatin1Char('\n') + QString::number(program.lastModified().toMSecsSinceEpoch());
}

QString templateRoot() {
    const QString base = QStringLiteral(VARTASH_TEST_TEMPLATE_DIR);
    return QDir(base).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

bool readStamp(const QString &folder, QString *stamp) {
    QFile file(QDir(folder).filePath(QStringLiteral(".template-stamp")));
    if (!file.open(QIODevice::ReadOnly)) return false;
    *stamp = QString::fromUtf8(file.readAll());
    return true;
}

bool ensureTemplate(const QString &folder, QString *error) {
    const QString stamp = programStamp();
    QString found;
    // Needs no lock: the folder gets its name only by the rename below, with the stamp already
    // inside, so a matching stamp means a finished template.
    if (readStamp(folder, &found) && found == stamp) return true;
    // The lock file lies beside the template folder, not in it, so its parent must exist before
    // locking and the lock survives the folder's removal.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    // Test programs run side by side: one builds, the others wait for it.
    QLockFile lock(folder + QStringLiteral(".lock"));
    // Two minutes, in milliseconds: a build that takes longer may have its lock taken over by a
    // waiting program.
    lock.setStaleLockTime(120000);
    if (!lock.lock()) {
        *error = QStringLiteral("cannot lock %1").arg(lock.fileName());
        return false;
    }
    // Looks again, because another program may have finished the same template while this one
    // waited.
    if (readStamp(folder, &found) && found == stamp) return true;
    QDir(folder).removeRecursively();
    const QString building = folder + QStringLiteral(".building");
    // Clears what an interrupted build may have left.
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building)) {
        *error = QStringLiteral("cannot make %1").arg(building);
        return false;
    }
    {
        // The inner block destroys the installation before its folder is stamped and renamed.
        auto installation = db::Installation::openOrCreate(building, error);
        if (!installation || !cheapenHashes(*installation, error)) return false;
    }
    QFile stampFile(QDir(building).filePath(QStringLiteral(".template-stamp")));
    if (!stampFile.open(QIODevice::WriteOnly) || stampFile.write(stamp.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write %1").arg(stampFile.fileName());
        return false;
    }
    // Closing flushes the stamp to disk before the folder moves.
    stampFile.close();
    if (!QDir().rename(building, folder)) {
        *error = QStringLiteral("cannot move %1 to %2").arg(building, folder);
        return false;
    }
    return true;
}

} // namespace

bool copyTemplateInstallation(const QString &homeDir, QString *error) {
    const QString folder = templateRoot();
    if (!ensureTemplate(folder, error) || !copyFolder(folder, homeDir, error)) return false;
    QFile::remove(QDir(homeDir).filePath(QStringLiteral(".template-stamp")));
    return true;
}

bool CopiedInstallation::copy(QString *error) {
    if (!dir.isValid()) {
        *error = QStringLiteral("cannot make a temporary folder: %1").arg(dir.errorString());
        return false;
    }
    return copyTemplateInstallation(dir.path(), error);
}

bool CopiedInstallation::open(const QString &prefix, QString *error) {
    if (!copy(error)) return false;
    installation = db::Installation::openOrCreate(dir.path(), error);
    if (!installation) return false;
    // Connection names are global to the program: each copy takes names of its own.
    static int counter = 0;
    // The counter is shared by all prefixes: "a" then "b" give "a1" and "b2".
    connections = std::make_shared<db::Connections>(installation->edition(), installation->settings(),
                                                    installation->serverNameText(),
                                                    QStringLiteral("%1%2").arg(prefix).arg(++counter));
    return true;
}

// Only this object's share of the connections is dropped; a copy of the shared pointer held
// elsewhere keeps them alive.
void CopiedInstallation::close() {
    connections.reset();
    installation.reset();
}

} // namespace vartash::testing
