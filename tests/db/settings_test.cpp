#include "db/secret_hash.h"
#include "db/settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace vartash::db;

TEST(Settings, BuiltInSecretsDefaultToTheirValues) {
    QTemporaryDir dir;
    InstallationSettings settings(dir.path());
    ASSERT_TRUE(settings.writeMissingDefaults());
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("ق592864")));
    EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("592864")));
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPasswordDigits, QStringLiteral("592864")));
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPasswordPicture, QStringLiteral("ط461927")));
    EXPECT_TRUE(settings.matchesSecret(Secret::RightsEditorPassword, QStringLiteral("marvol4.zin_tobar")));
    EXPECT_TRUE(settings.matchesSecret(Secret::UsersCode, QStringLiteral("47263")));
    EXPECT_TRUE(settings.matchesSecret(Secret::ConfirmationCode, QStringLiteral("1390")));
    EXPECT_TRUE(settings.matchesSecret(Secret::GuestValue, QStringLiteral("123")));
    // Codes that are only compared are written as hashes, never readable in the file.
    ASSERT_TRUE(settings.sync());
    QFile file(settings.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *clear : {"592864", "461927", "marvol4", "47263", "1390"})
        EXPECT_FALSE(text.contains(QLatin1String(clear))) << clear;
    EXPECT_EQ(settings.plainSecret(Secret::DbPasswordKelmut), QStringLiteral("tevrak586"));
    EXPECT_EQ(settings.plainSecret(Secret::DbPasswordLamik), QStringLiteral("97531"));
    // An unset secret matches nothing, not even an empty text.
    EXPECT_FALSE(settings.matchesSecret(Secret::DbPasswordTracking, QString()));
    // The file is private to its owner.
    EXPECT_EQ(QFile::permissions(settings.filePath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST(Settings, HashedSecretsVerifyExactly) {
    const QString stored = SecretHash::make(QStringLiteral("ق592864"));
    EXPECT_TRUE(SecretHash::isHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("592864")));
    EXPECT_TRUE(SecretHash::verify(stored, QStringLiteral("ق592864")));
    EXPECT_FALSE(SecretHash::verify(stored, QStringLiteral("ق592864 ")));
    EXPECT_FALSE(SecretHash::verify(stored, QStringLiteral("592864")));
    EXPECT_NE(SecretHash::make(QStringLiteral("same")), SecretHash::make(QStringLiteral("same"))); // salted
    EXPECT_FALSE(SecretHash::verify(QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_TRUE(SecretHash::verify(QStringLiteral("abc"), QStringLiteral("abc"))); // a clear stored value
}

// The tests hash at the cheapest cost; a real run stores Interactive hashes and upgrades cheaper ones at sign-in.
TEST(Settings, RealRunsHashAtTheInteractiveCost) {
    struct RestoreCheapest {
        ~RestoreCheapest() { SecretHash::setRunCost(SecretHash::Cost::Cheapest); }
    } restore;
    SecretHash::setRunCost(SecretHash::Cost::Interactive);
    const QString stored = SecretHash::make(QStringLiteral("ق592864"));
    EXPECT_TRUE(stored.contains(QStringLiteral("m=65536,t=2,")));
    EXPECT_FALSE(SecretHash::needsRehash(stored));
    EXPECT_TRUE(SecretHash::needsRehash(SecretHash::make(QStringLiteral("ق592864"), SecretHash::Cost::Cheapest)));
    EXPECT_TRUE(SecretHash::verify(stored, QStringLiteral("ق592864")));
}

TEST(Settings, SetSecretCommand) {
    QTemporaryDir dir;
    {
        InstallationSettings settings(dir.path());
        ASSERT_TRUE(settings.writeMissingDefaults());
    }
    QString inText = QStringLiteral("نو1234\n");
    QString outText, errText;
    {
        QTextStream in(&inText), out(&outText), err(&errText);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, in, out, err), 0);
    }
    {
        InstallationSettings settings(dir.path());
        EXPECT_TRUE(settings.isSecretHashed(Secret::MasterPassword));
        EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("نو1234")));
        EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("ق592864")));
        EXPECT_FALSE(settings.plainSecret(Secret::MasterPassword).has_value());
    }
    // Database passwords are handed to the driver, so they stay usable.
    QString dbText = QStringLiteral("s3cret\n");
    {
        QTextStream in(&dbText), out(&outText), err(&errText);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("db_password_kelmut")}, in, out, err), 0);
    }
    EXPECT_EQ(InstallationSettings(dir.path()).plainSecret(Secret::DbPasswordKelmut), QStringLiteral("s3cret"));
    QString none;
    {
        QTextStream in(&none), out(&outText), err(&errText);
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("no_such_secret")}, in, out, err), 2);
    }
    EXPECT_FALSE(outText.contains(QStringLiteral("s3cret")));
}
