/*
 * Exercises how an installation's secrets are stored, compared, replaced and refused, through
 * InstallationSettings, SecretHash and the set-secret command. Cases that touch a settings file
 * work in a temporary folder, fill it with writeMissingDefaults(), and mostly open a second
 * InstallationSettings on it afterwards, so that what they check has been through the file. The
 * hashing cost is state shared by the whole process: a test that raises it has to put it back, or
 * raise it in a child process only.
 */
#include "db/secret_hash.h"
#include "db/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vartash::db;

TEST(Settings, BuiltInSecretsDefaultToTheirValues) {
    QTemporaryDir dir;
    InstallationSettings settings(dir.path());
    ASSERT_TRUE(settings.writeMissingDefaults());
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("ق592864")));
    // The whole text has to match: the digits without their leading letter belong to the separate
    // MasterPasswordDigits secret.
    EXPECT_FALSE(settings.matchesSecret(Secret::MasterPassword, QStringLiteral("592864")));
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPasswordDigits, QStringLiteral("592864")));
    EXPECT_TRUE(settings.matchesSecret(Secret::MasterPasswordPicture, QStringLiteral("ط461927")));
    EXPECT_TRUE(settings.matchesSecret(Secret::RightsEditorPassword, QStringLiteral("marvol4.zin_tobar")));
    EXPECT_TRUE(settings.matchesSecret(Secret::UsersCode, QStringLiteral("47263")));
    EXPECT_TRUE(settings.matchesSecret(Secret::ConfirmationCode, QStringLiteral("1390")));
    EXPECT_TRUE(settings.matchesSecret(Secret::GuestValue, QStringLiteral("123")));
    // Codes that are only compared are written as hashes, never readable in the file.
    ASSERT_TRUE(settings.sync());
    // Read as raw bytes, because matchesSecret() also accepts a value stored in the clear and so
    // could not show the difference.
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
    // The trailing space counts: verify() does not trim what was typed.
    EXPECT_FALSE(SecretHash::verify(stored, QStringLiteral("ق592864 ")));
    EXPECT_FALSE(SecretHash::verify(stored, QStringLiteral("592864")));
    EXPECT_NE(SecretHash::make(QStringLiteral("same")), SecretHash::make(QStringLiteral("same"))); // salted
    // A stored text that is no hash is compared as it stands, and one differing letter is enough
    // to refuse it.
    EXPECT_FALSE(SecretHash::verify(QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_TRUE(SecretHash::verify(QStringLiteral("abc"), QStringLiteral("abc"))); // a clear stored value
}

// The tests hash at the cheapest cost; a real run stores Interactive hashes and upgrades cheaper ones at sign-in.
TEST(Settings, RealRunsHashAtTheInteractiveCost) {
    // The destructor puts the cost back on every way out of the test; without it, later tests in
    // this process would go on hashing at the Interactive cost.
    struct RestoreCheapest {
        ~RestoreCheapest() { SecretHash::setRunCost(SecretHash::Cost::Cheapest); }
    } restore;
    SecretHash::setRunCost(SecretHash::Cost::Interactive);
    const QString stored = SecretHash::make(QStringLiteral("ق592864"));
    // Argon2 writes its memory in KiB, so m=65536 is 64 MiB, worked over in t=2 passes.
    EXPECT_TRUE(stored.contains(QStringLiteral("m=65536,t=2,")));
    EXPECT_FALSE(SecretHash::needsRehash(stored));
    // The cost given here applies to this one hash; needsRehash() measures it against the run cost
    // set above and finds it too cheap.
    EXPECT_TRUE(SecretHash::needsRehash(SecretHash::make(QStringLiteral("ق592864"), SecretHash::Cost::Cheapest)));
    EXPECT_TRUE(SecretHash::verify(stored, QStringLiteral("ق592864")));
}

TEST(Settings, SetSecretCommand) {
    QTemporaryDir dir;
    {
        // The block ends this object before the command opens the same file, so no older copy of
        // the values is alive while it writes.
        InstallationSettings settings(dir.path());
        ASSERT_TRUE(settings.writeMissingDefaults());
    }
    // The newline only ends the input: the value matched below is stored without it.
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
        // A hash cannot be turned back into its text, so plainSecret() gives no value rather than
        // the stored hash.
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
        // Exit code 2 stands for a wrong command line; a secret that could not be hashed gives 1,
        // as the last test here expects.
        EXPECT_EQ(runSetSecretCommand(dir.path(), {QStringLiteral("no_such_secret")}, in, out, err), 2);
    }
    // outText has gathered the output of all three runs above, so an echo of the value by any of
    // them would show.
    EXPECT_FALSE(outText.contains(QStringLiteral("s3cret")));
    // A word past the name, or an option the command does not take, is refused naming it, and nothing is stored.
    const auto bytes = [&] {
        QFile file(QDir(dir.path()).filePath(InstallationSettings::fileName()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray kept = bytes();
    for (const QStringList &words : {QStringList{QStringLiteral("users_code"), QStringLiteral("foo")},
                                     QStringList{QStringLiteral("users_code"), QStringLiteral("--plainly")}}) {
        SCOPED_TRACE(words.join(QLatin1Char(' ')).toStdString());
        // A value is ready on the input, so a command that overlooked the second word would store
        // it and change the file's bytes.
        QString value = QStringLiteral("stray\n"), said;
        QTextStream in(&value), out(&outText), err(&said);
        EXPECT_EQ(runSetSecretCommand(dir.path(), words, in, out, err), 2);
        EXPECT_TRUE(said.contains(words.last())) << said.toStdString();
        EXPECT_EQ(bytes(), kept);
    }
}

// A shipped PBKDF2 hash still matches once and is then replaced by an Argon2id hash of the same value, in the file.
TEST(Settings, aShippedHashIsReplacedAtFirstUse) {
    QTemporaryDir dir;
    {
        InstallationSettings settings(dir.path());
        ASSERT_TRUE(settings.writeMissingDefaults());
        ASSERT_TRUE(settings.value(secretKey(Secret::UsersCode)).toString().startsWith(QStringLiteral("pbkdf2-")));
        // A wrong code must not trigger the replacement: only a successful match shows that the
        // typed text is the one to hash anew.
        EXPECT_FALSE(settings.matchesSecret(Secret::UsersCode, QStringLiteral("47264")));
        EXPECT_TRUE(settings.value(secretKey(Secret::UsersCode)).toString().startsWith(QStringLiteral("pbkdf2-")));
        // The match itself rewrites the entry. matchesSecret() can be called on a const object,
        // yet it may change the settings file.
        EXPECT_TRUE(settings.matchesSecret(Secret::UsersCode, QStringLiteral("47263")));
    }
    const InstallationSettings again(dir.path());
    const QString stored = again.value(secretKey(Secret::UsersCode)).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$"))) << stored.toStdString();
    EXPECT_TRUE(again.matchesSecret(Secret::UsersCode, QStringLiteral("47263")));
    EXPECT_FALSE(again.matchesSecret(Secret::UsersCode, QStringLiteral("47264")));
}

// A stored text that asks for more work than any hash this program writes is refused without being computed.
TEST(Settings, aPlantedCostIsNeverComputed) {
    const QString argon = SecretHash::make(QStringLiteral("x"), SecretHash::Cost::Cheapest);
    QString hugeMemory = argon;
    // In KiB, 4194304 asks for 4 GiB of memory.
    hugeMemory.replace(QRegularExpression(QStringLiteral("m=[0-9]+")), QStringLiteral("m=4194304"));
    QString manyPasses = argon;
    manyPasses.replace(QRegularExpression(QStringLiteral("t=[0-9]+")), QStringLiteral("t=100000"));
    const QString pbkdf2 = InstallationSettings::defaultSecret(Secret::UsersCode); // 20,000 rounds of "47263"
    QString manyRounds = pbkdf2;
    manyRounds.replace(QStringLiteral("$20000$"), QStringLiteral("$2000000$"));
    for (const auto &[stored, typed] :
         {std::pair{hugeMemory, QStringLiteral("x")}, std::pair{manyPasses, QStringLiteral("x")},
          std::pair{manyRounds, QStringLiteral("47263")}}) {
        SCOPED_TRACE(stored.toStdString());
        // replace() leaves the text alone when its pattern is not found. An unchanged hash would
        // rightly verify, so the test stops here if the hash format no longer fits the patterns.
        ASSERT_NE(stored, argon);
        ASSERT_NE(stored, pbkdf2);
        // A false result alone would prove little, since a changed cost gives a different hash and
        // fails anyway after all the work. The unmoved counter shows that the work was not done.
        const int before = SecretHash::computedChecks();
        EXPECT_FALSE(SecretHash::verify(stored, typed));
        EXPECT_EQ(SecretHash::computedChecks(), before);
    }
    // What this program writes is still checked.
    EXPECT_TRUE(SecretHash::verify(argon, QStringLiteral("x")));
    EXPECT_TRUE(SecretHash::verify(pbkdf2, QStringLiteral("47263")));
}

// Without the memory an Argon2id hash works in, no hash is made: the secret is refused saying why, and the one stored
// stays. The child process runs with its address space capped a little above what it already uses, far below the
// 64 MiB of a hash at the interactive cost.
TEST(Settings, aSecretThatCannotBeHashedForWantOfMemoryKeepsTheOneStored) {
    QTemporaryDir dir;
    {
        InstallationSettings settings(dir.path());
        ASSERT_TRUE(settings.writeMissingDefaults());
        ASSERT_TRUE(settings.setSecret(Secret::MasterPassword, QStringLiteral("before"), true));
        ASSERT_TRUE(settings.sync());
    }
    const QString why = QStringLiteral("حافظه کافی برای رمزنگاری نبود");
    // The address space cap and the raised cost die with the child, so the parent and the tests
    // after it keep their own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SecretHash::setRunCost(SecretHash::Cost::Interactive);
        long pages = 0;
        // The first field of statm is the process's whole virtual size in pages. If it cannot be
        // read, pages stays 0 and the child gives up below.
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        // getrlimit() fills in the hard limit too, so only the soft one is changed.
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        // With 50,000 pages of 4,096 bytes, the cap is 204,800,000 + 16,777,216 = 221,577,216
        // bytes. The 67,108,864 bytes of an Interactive hash do not fit in the 16 MiB left over.
        limit.rlim_cur = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + 16 * 1024 * 1024;
        // _exit() skips destructors, so the child does not remove the temporary folder the parent
        // still reads. The code 100 cannot be mistaken for missed expectations, whose bits add up
        // to 31 at most.
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(100);
        QString error;
        const bool made = !SecretHash::make(QStringLiteral("after"), &error).isEmpty();
        QString inText = QStringLiteral("after\n"), outText, errText;
        QTextStream in(&inText), out(&outText), err(&errText);
        const int code = runSetSecretCommand(dir.path(), {QStringLiteral("master_password")}, in, out, err);
        // One bit per expectation missed.
        const bool persian = errText.startsWith(QStringLiteral("رمز master_password به صورت درهم ساخته نشد"));
        ::_exit((made ? 1 : 0) | (error != why ? 2 : 0) | (code != 1 ? 4 : 0) | (!errText.contains(why) ? 8 : 0) |
                (!persian ? 16 : 0));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    // A status of 5, for example, is 1 + 4: a hash was made after all, and the command did not
    // return 1.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const InstallationSettings again(dir.path());
    // Checked in the parent, whose memory was never capped, so the stored hash can be computed.
    EXPECT_TRUE(again.matchesSecret(Secret::MasterPassword, QStringLiteral("before")));
    EXPECT_FALSE(again.matchesSecret(Secret::MasterPassword, QStringLiteral("after")));
}
