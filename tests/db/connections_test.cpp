/*
 * Checks how an edition, the installation settings and a server name become a connection target,
 * and what a failed open reports. The settings live in a temporary folder, and the engine is set
 * to SQL Server wherever a per-year target or a contracts target is built from them. A target has
 * two text forms: the ODBC text for the driver, which holds the password, and a description, which
 * must not. The last test alone opens a connection, to a local port with no listener, so no SQL
 * Server is needed.
 */
#include "db/connections.h"
#include "db/editions.h"
#include "db/settings.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vartash::db;

namespace {

// One row of expected results for an edition. The user and password are compared only when
// integrated is false, so vorn's "sa" is checked through the display text alone. A null caption
// means that the window caption is not compared.
struct EditionCase {
    const char *id;
    const char *display;    // the template text as the start-up window built it (password masked)
    const char *dataSource; // the server the driver is given
    bool integrated;
    const char *user;
    const char *password;
    const char *caption;
};

} // namespace

TEST(Editions, EachEditionBuildsItsPerYearConnection) {
    QTemporaryDir dir;
    InstallationSettings settings(dir.path());
    settings.setValue(QStringLiteral("Engine/per_year"), QStringLiteral("sqlserver"));
    settings.setValue(QStringLiteral("Catalogs/per_year_vorn"), QStringLiteral("Etebarat96"));
    settings.setValue(QStringLiteral("Catalogs/per_year_kelmut"), QStringLiteral("Etebarat96"));
    settings.setValue(QStringLiteral("Catalogs/per_year_zorib"), QStringLiteral("Etebarat96"));
    settings.setValue(QStringLiteral("Catalogs/per_year_qavu"), QStringLiteral("Etebarat96"));
    settings.setValue(QStringLiteral("Catalogs/per_year_lamik"), QStringLiteral("Etebarat96"));
    settings.setValue(QStringLiteral("Captions/organisation_zorib"), QStringLiteral("سازمان زوريب"));
    // Runs after the values above are set; the checks below rely on those values still standing
    // afterwards, while the passwords they expect come from this call.
    ASSERT_TRUE(settings.writeMissingDefaults()); // the shipped database passwords

    const EditionCase cases[] = {
        {"vorn",
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;User ID=sa;"
         "Initial Catalog=Etebarat96;Data Source=srv1",
         "srv1", true, "sa", "", "كامپيوتر شخصي"},
        {"kelmut",
         "Provider=SQLOLEDB.1;Password=****;Persist Security Info=True;User ID=Tarvesh;Initial Catalog=Etebarat96;"
         "Data Source=srv1\\SQL2008",
         "srv1\\SQL2008", false, "Tarvesh", "tevrak586", nullptr},
        {"zorib",
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=Etebarat96;"
         "Data Source=srv1",
         "srv1", true, "", "", "سازمان زوريب"},
        {"qavu",
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=sa;Initial Catalog=Etebarat96;Data Source=srv1",
         "srv1", false, "sa", "", nullptr},
        {"lamik",
         "Provider=SQLOLEDB.1;Password=****;Persist Security Info=True;User ID=Tarvesh;Initial Catalog=Etebarat96;"
         "Data Source=srv1",
         "srv1", false, "Tarvesh", "97531", nullptr},
    };
    // Ties the table to the edition list: a new edition fails here until it has a row above and
    // this count is raised.
    ASSERT_EQ(editions().size(), 5);
    for (const EditionCase &c : cases) {
        SCOPED_TRACE(c.id);
        const Edition *e = findEdition(QString::fromLatin1(c.id));
        ASSERT_TRUE(e);
        EXPECT_EQ(templateDisplayText(*e, settings, QStringLiteral("srv1")), QString::fromUtf8(c.display));
        QString error;
        // The server text carries a line end, as text read from a file may. It must be gone from
        // the result: "srv1\r\n" gives "srv1", and for kelmut "srv1\SQL2008", because that edition
        // adds its instance name.
        const auto target = perYearTarget(e, settings, QStringLiteral("srv1\r\n"), &error);
        ASSERT_TRUE(target) << error.toStdString();
        EXPECT_EQ(target->server.text(), QString::fromUtf8(c.dataSource));
        EXPECT_EQ(target->catalog, QStringLiteral("Etebarat96"));
        EXPECT_EQ(target->integratedSecurity, c.integrated);
        if (!c.integrated) {
            EXPECT_EQ(target->userId, QString::fromLatin1(c.user));
            EXPECT_EQ(target->password, QString::fromLatin1(c.password));
        }
        // The password is in the driver's text only, never in what may be shown.
        if (*c.password) { // NOLINT
            // Rows with an empty password skip both checks: contains() is true for an empty
            // string, so the second one would fail for them.
            EXPECT_TRUE(target->odbcConnectionText().contains(QString::fromLatin1(c.password)));
            EXPECT_FALSE(target->describe().contains(QString::fromLatin1(c.password)));
        }
        if (c.caption) {
            EXPECT_EQ(mainWindowCaption(*e, settings), QString::fromUtf8(c.caption));
        }
    }
    // The contracts connection: kelmut's own login and instance; vorn's fixed Windows-authenticated text, which the
    // other editions keep.
    settings.setValue(QStringLiteral("Engine/contracts"), QStringLiteral("sqlserver"));
    // Here the setting already includes the instance, and the result must equal it as written,
    // unlike the per-year server, to which kelmut's instance is added.
    settings.setValue(QStringLiteral("Servers/kelmut_contracts_server"), QStringLiteral("fs1\\sql2008"));
    settings.setValue(QStringLiteral("Servers/vorn_contracts_server"), QStringLiteral("maker-pc"));
    QString error;
    const auto kelmut = contractsTarget(findEdition(QStringLiteral("kelmut")), settings, &error);
    ASSERT_TRUE(kelmut) << error.toStdString();
    EXPECT_EQ(kelmut->server.text(), QStringLiteral("fs1\\sql2008"));
    EXPECT_EQ(kelmut->catalog, QStringLiteral("gharardadha"));
    EXPECT_EQ(kelmut->userId, QStringLiteral("Tarvesh"));
    EXPECT_EQ(kelmut->password, QStringLiteral("tevrak586"));
    // vorn is in the list with the three editions that share its text, so all four must give the
    // server set in vorn's key, with Windows authentication.
    for (const char *id : {"vorn", "zorib", "qavu", "lamik"}) {
        const auto fixed = contractsTarget(findEdition(QString::fromLatin1(id)), settings, &error);
        ASSERT_TRUE(fixed) << id;
        EXPECT_TRUE(fixed->integratedSecurity) << id;
        EXPECT_EQ(fixed->server.text(), QStringLiteral("maker-pc")) << id;
    }

    // Features and files the edition table gives.
    EXPECT_TRUE(findEdition(QStringLiteral("kelmut"))->features.logoPictureVisible);
    EXPECT_TRUE(findEdition(QStringLiteral("vorn"))->features.monitoringAction);
    EXPECT_FALSE(findEdition(QStringLiteral("qavu"))->features.monitoringAction);
    EXPECT_TRUE(findEdition(QStringLiteral("zorib"))->features.treasuryAbsorptionTemplate);
    // Only the end of the path is compared, because the folder before it is a new temporary one on
    // each run.
    EXPECT_TRUE(serverNameFilePath(*findEdition(QStringLiteral("vorn")), settings)
                    .endsWith(QStringLiteral("/data/Server Name.txt")));
    EXPECT_EQ(ribbonCaption(*findEdition(QStringLiteral("qavu")), settings),
              settings.clientMinistryName(QStringLiteral("qavu")));
    EXPECT_NE(ribbonCaption(*findEdition(QStringLiteral("qavu")), settings),
              mainWindowCaption(*findEdition(QStringLiteral("qavu")), settings));
}

TEST(Editions, OnlyTheExactWholeTextSelectsAnEdition) {
    // The edition text is matched with its case and without trimming, unlike a server name: "vorn
    // " and "kelmut\n" select nothing, so a caller must pass the bare identifier.
    for (const char *text : {"Kelmut", "kelmut\n", "kelmut\r\n", " kelmut", "", "KELMUT", "vorn "})
        EXPECT_EQ(findEdition(QString::fromLatin1(text)), nullptr) << text;
    EXPECT_NE(findEdition(QStringLiteral("kelmut")), nullptr);
    QTemporaryDir dir;
    InstallationSettings settings(dir.path());
    QString error;
    // The null that findEdition returns for unknown text may be passed straight on: the result is
    // no target, with a message in error.
    EXPECT_FALSE(perYearTarget(nullptr, settings, QStringLiteral("srv"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ServerName, AcceptsHostInstanceAndPortOnly) {
    struct Case {
        const char *text;
        bool ok;
        const char *normalised;
    };
    // Outer white space is dropped, and "." and "(local)" both become "localhost". Characters that
    // have a meaning in connection text (; = ' { }) refuse the whole name, as do inner spaces, a
    // second backslash and a port above 65535, such as 99999.
    const Case cases[] = {
        {"srv1", true, "srv1"},
        {"  192.168.1.20\r\n", true, "192.168.1.20"},
        {"db-01.example.local\\SQLEXPRESS", true, "db-01.example.local\\SQLEXPRESS"},
        {"srv1,1433", true, "srv1,1433"},
        {".", true, "localhost"},
        {"(local)", true, "localhost"},
        {"srv1;Password=x", false, ""},
        {"srv1;", false, ""},
        {"srv1 x", false, ""},
        {"srv1=1", false, ""},
        {"srv'1", false, ""},
        {"{srv1}", false, ""},
        {"srv1,99999", false, ""},
        {"", false, ""},
        {"srv1\\a\\b", false, ""},
    };
    for (const Case &c : cases) {
        const auto parsed = parseServerName(QString::fromLatin1(c.text));
        EXPECT_EQ(bool(parsed), c.ok) << c.text;
        // Keeps a wrongly refused name from being dereferenced; the mismatch has already been
        // reported above.
        if (parsed && c.ok) {
            EXPECT_EQ(parsed->text(), QString::fromLatin1(c.normalised)) << c.text;
        }
    }
    // A refused name gives a message and no connection.
    QTemporaryDir dir;
    InstallationSettings settings(dir.path());
    settings.setValue(QStringLiteral("Engine/per_year"), QStringLiteral("sqlserver"));
    QString error;
    // The name is refused whole, not cut at the semicolon: "srv" alone would have been a valid
    // server.
    EXPECT_FALSE(
        perYearTarget(findEdition(QStringLiteral("vorn")), settings, QStringLiteral("srv;Database=master"), &error));
    EXPECT_FALSE(error.isEmpty());
    // kelmut adds its own instance: a file that names one is refused.
    EXPECT_FALSE(perYearTarget(findEdition(QStringLiteral("kelmut")), settings, QStringLiteral("srv\\other"), &error));
}

TEST(ServerName, OdbcValuesCannotAddKeys) {
    ConnectionTarget target;
    target.engine = Engine::SqlServer;
    target.server = *parseServerName(QStringLiteral("srv1"));
    target.catalog = QStringLiteral("cat");
    target.userId = QStringLiteral("Tarvesh");
    target.password = QStringLiteral("a;b}c");
    target.odbcDriver = QStringLiteral("FreeTDS");
    // ODBC encloses a value in braces and doubles a closing brace inside it, so a;b}c is written
    // {a;b}}c}. Without the braces the semicolon would end PWD and the rest would be read as
    // another key.
    EXPECT_TRUE(target.odbcConnectionText().contains(QStringLiteral("PWD={a;b}}c}")));
}

TEST(UnreachableServer, GivesTheDriversMessageQuickly) {
    // A local port that nothing listens on: bind one, note it, close it.
    quint16 port = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        // Zeroing leaves sin_port at 0, which asks the system to choose a free port; getsockname
        // then tells which one it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len), 0);
        port = ntohs(addr.sin_port);
        ::close(fd);
    }
    ConnectionTarget target;
    target.engine = Engine::SqlServer;
    target.server = *parseServerName(QStringLiteral("127.0.0.1,%1").arg(port));
    target.catalog = QStringLiteral("gharardadha");
    target.userId = QStringLiteral("Tarvesh");
    target.password = QStringLiteral("tevrak586");
    target.loginTimeoutSeconds = 2;
    QString error;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(openConnection(QStringLiteral("unreachable"), target, &error));
    // Clears the name from Qt's process-wide connection list, so that nothing stays registered
    // after the failed open.
    QSqlDatabase::removeDatabase(QStringLiteral("unreachable"));
    // Milliseconds: the limit is 20 seconds, well above the 2-second login timeout, to leave room
    // for a slow machine.
    EXPECT_LT(timer.elapsed(), 20000);
    EXPECT_TRUE(error.startsWith(QStringLiteral("اتصال به پايگاه داده برقرار نشد")));
    // The opening sentence checked above has 31 characters, so more than 40 means that at least 10
    // others follow it.
    EXPECT_GT(error.size(), 40) << error.toStdString(); // the driver's own words follow
    // The driver's words are passed on to the user, so neither the password nor its key may appear
    // in them.
    EXPECT_FALSE(error.contains(QStringLiteral("tevrak586")));
    EXPECT_FALSE(error.contains(QStringLiteral("PWD")));
}
