/*
 * Checks the table definitions, the SQL generated from them and the databases an installation
 * builds with them. The fixture tests work on live SQLite connections: they reopen the
 * installation, write a row to each table, or drop columns and see whether the schema code puts
 * them back. The registry and quoting tests compare names, widths and SQL text without an
 * installation. The last tests build their own folders and show how the edition id, the engine
 * settings and the server name file decide whether a connection opens. Connection handles are
 * shared, so handles and queries are released before their connection goes.
 */
#include "db_fixture.h"

#include "common/amount.h"
#include "db/condition.h"
#include "db/schema_upgrade.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace vartash::db;

namespace {

// A file that cannot be opened gives an empty array, which differs from the 32 bytes of any real
// hash, even that of an empty file.
QByteArray fileHash(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Chooses a value by column type that a careless conversion would damage. An identity column gets
// an invalid variant, and the round trip test leaves such columns out so that the database assigns
// the number.
QVariant sampleValue(const Column &c, int salt) {
    switch (c.type) {
    case ColumnType::Identity:
        return {};
    case ColumnType::Integer:
        return 7 + salt;
    case ColumnType::BigInt:
        return qint64(9007199254740993LL) + salt;
    case ColumnType::Decimal:
        // With a salt of 3 this is 123456789012345675. Doubles of that size lie 16 apart, so a
        // detour through one would change the last digits.
        return qint64(123456789012345678LL) - salt; // 18 digits survive
    case ColumnType::Text:
    case ColumnType::FixedText: {
        // Arabic and Persian letter forms, an apostrophe and a trailing blank; cut to the column width.
        QString s = QStringLiteral("ي ی ك ک 'x ") + QString::number(salt);
        // With a one-digit salt the text has 12 characters. A width of 50 keeps them all, while a
        // width of 10 ends it after the x.
        return s.left(c.width);
    }
    case ColumnType::DateTime:
        return QStringLiteral("12:34:56");
    case ColumnType::Float:
        return 50.2 + salt;
    case ColumnType::Image:
        // The length is given because the fourth byte is zero; without it the array would stop
        // after three bytes.
        return QByteArray("\xff\xd8\xff\x00jpeg", 8);
    }
    return {};
}

} // namespace

TEST_F(EmbeddedInstallation, CreatesEveryTableAndTheStartRowsOnceOnly) {
    // Every database of the embedded installation holds every table of its role.
    for (DatabaseRole role :
         {DatabaseRole::PerYear, DatabaseRole::Contracts, DatabaseRole::Tracking, DatabaseRole::Review}) {
        QSqlDatabase db = connections->database(role);
        ASSERT_TRUE(db.isOpen()) << connections->lastError().toStdString();
        for (const Table *t : tablesOf(role)) {
            const QStringList present = existingColumns(db, t->name);
            // This compares the number of columns, so a missing or surplus column fails while a
            // wrong type does not show here.
            ASSERT_EQ(present.size(), t->columns.size()) << t->name.toStdString();
        }
    }
    QSqlDatabase year88 = connections->earlierYear(QStringLiteral("88"));
    ASSERT_TRUE(year88.isOpen());
    EXPECT_EQ(existingColumns(year88, QStringLiteral("zir_form_sabt_hazina")).size(),
              findTable(QStringLiteral("zir_form_sabt_hazina"))->columns.size());
    // Lets go of this copy of the handle, so that it does not outlive the connections that are
    // reset further down.
    year88 = QSqlDatabase();

    EXPECT_EQ(tableRowCount(perYear, QStringLiteral("masolin")), 1);
    QSqlQuery sal(perYear);
    ASSERT_TRUE(sal.exec(QStringLiteral("SELECT sal FROM masolin")) && sal.next());
    EXPECT_EQ(sal.value(0).toString(), installation->settings().fiscalYear());
    EXPECT_EQ(sal.value(0).toString().size(), 2);
    QSqlQuery admin(perYear);
    ASSERT_TRUE(execBound(
        admin,
        QStringLiteral("SELECT \"ac_kardis\", \"insert\", \"delet\" FROM \"user_pas\"") +
            Condition::equals(QStringLiteral("user name"), QStringLiteral("admin")).whereClause(Dialect::Sqlite),
        {QStringLiteral("admin")}));
    ASSERT_TRUE(admin.next());
    EXPECT_EQ(admin.value(0).toString(), QStringLiteral("true"));
    EXPECT_EQ(admin.value(1).toString(), QStringLiteral("true"));

    // A second start changes nothing: same settings file, same rows, no table or column added.
    sal = QSqlQuery();
    admin = QSqlQuery();
    // The path and the hash are taken now because the installation that supplies the path is
    // destroyed before the second start.
    const QString ini = installation->settings().filePath();
    const QByteArray iniBefore = fileHash(ini);
    // The order matters: first the queries, then this handle, then the connections, and last the
    // installation whose settings they were built from. Qt expects no query or handle to be in use
    // when a connection is removed.
    perYear = QSqlDatabase();
    connections.reset();
    installation.reset();
    QString error;
    installation = Installation::openOrCreate(dir.path(), &error);
    ASSERT_TRUE(installation) << error.toStdString();
    EXPECT_EQ(fileHash(ini), iniBefore);
    connections = std::make_unique<Connections>(installation->edition(), installation->settings(),
                                                installation->serverNameText(), QStringLiteral("second"));
    perYear = connections->perYear();
    EXPECT_EQ(tableRowCount(perYear, QStringLiteral("masolin")), 1);
    EXPECT_EQ(tableRowCount(perYear, QStringLiteral("user_pas")), 1);
    // The second start has already happened, so a direct call must find nothing to create or add.
    const SchemaResult again = ensureSchema(perYear, DatabaseRole::PerYear);
    EXPECT_TRUE(again.ok());
    EXPECT_TRUE(again.createdTables.isEmpty());
    EXPECT_TRUE(again.addedColumns.isEmpty());
}

TEST_F(EmbeddedInstallation, EveryTableRoundTripsARow) {
    // The review database is read only for the program; the test writes through a connection of its own. The values
    // are stored as they are: the round trip is the storage's, not what a typed value is read as.
    auto reviewTarget = *connections->connectionTarget(DatabaseRole::Review);
    QString reviewError;
    // A negative result from insertRow means failure, which is what the read-only connection must
    // give here.
    EXPECT_LT(insertRow(connections->review(), QStringLiteral("asnad"),
                        {{QStringLiteral("radif"), QStringLiteral("1")}}, &reviewError),
              0);
    // `reviewTarget` is a copy, so clearing the flag affects only the connection opened next and
    // leaves the program's own review connection read only.
    reviewTarget.readOnly = false;
    ASSERT_TRUE(openConnection(QStringLiteral("writable_review"), reviewTarget, &reviewError))
        << reviewError.toStdString();
    for (const Table &t : allTables()) {
        QSqlDatabase db = t.database == DatabaseRole::Review ? QSqlDatabase::database(QStringLiteral("writable_review"))
                                                             : connections->database(t.database);
        ASSERT_TRUE(db.isOpen());
        QList<QPair<QString, QVariant>> row;
        for (const Column &c : t.columns)
            if (c.type != ColumnType::Identity) row << qMakePair(c.name, sampleValue(c, 3));
        QString error;
        const qint64 id = insertRow(db, t.name, row, &error, WriteValues::AsStored);
        // Only a negative number is a failure; zero is accepted.
        ASSERT_GE(id, 0) << t.name.toStdString() << ": " << error.toStdString();

        const QString idColumn = t.identityColumn();
        // A table without an identity column has no number to search by, so its row is looked up
        // by the value written to its first column.
        const Condition where = idColumn.isEmpty() ? Condition::equals(row.first().first, row.first().second)
                                                   : Condition::equals(idColumn, id);
        QSqlQuery q(db);
        const Select select{t.name, {}, where, {}, 0};
        ASSERT_TRUE(select.exec(db, q, &error)) << error.toStdString();
        ASSERT_TRUE(q.next()) << t.name.toStdString();
        const QSqlRecord rec = q.record();
        for (const auto &[name, value] : row) {
            // The driver may hand a value back in another variant type than it was given, so the
            // column's declared type decides how the two are compared.
            const Column *c = t.column(name);
            const QVariant got = rec.value(name);
            const std::string where_ = (t.name + QLatin1Char('.') + name).toStdString();
            switch (c->type) {
            case ColumnType::Decimal:
            case ColumnType::BigInt:
                // Both sides are compared as whole 64-bit numbers, so a change in the last digit
                // is noticed.
                EXPECT_EQ(vartash::amountFromVariant(got), value.toLongLong()) << where_;
                break;
            case ColumnType::Integer:
                EXPECT_EQ(got.toLongLong(), value.toLongLong()) << where_;
                break;
            case ColumnType::Float:
                // 50.2 plus the salt of 3 has no exact binary form, so the comparison allows the
                // few units of rounding that EXPECT_DOUBLE_EQ accepts.
                EXPECT_DOUBLE_EQ(got.toDouble(), value.toDouble()) << where_;
                break;
            case ColumnType::Image:
                EXPECT_EQ(got.toByteArray(), value.toByteArray()) << where_;
                break;
            default:
                // Text, fixed text and date-time values arrive here. They must match character for
                // character, so folding a Persian letter into its Arabic form or trimming a blank
                // would fail.
                EXPECT_EQ(got.toString(), value.toString()) << where_;
                break;
            }
        }
    }
}

TEST(SchemaRegistry, NamesAndCountsAsTheTablesDefineThem) {
    struct Case {
        const char *table;
        int columns;
    };
    // Column counts the definitions state outright.
    for (const Case &c :
         {Case{"Tarh", 63}, Case{"list_proje", 20}, Case{"tozie_tarh", 154}, Case{"tozie_tarh_takhsis", 154},
          Case{"rokesh_peymani", 90}, Case{"mofasa_hesab", 44}, Case{"asnad", 68}}) {
        const Table *t = findTable(QString::fromUtf8(c.table));
        // findTable gives a null pointer for an unknown name, so the test has to stop before the
        // pointer is used.
        ASSERT_TRUE(t) << c.table;
        EXPECT_EQ(t->columns.size(), c.columns) << c.table;
    }
    const Table *credit = findTable(QStringLiteral("atbar_ablagi"));
    // The spelling differs within this table: slot 17 is atabr17, whereas the sample data test
    // reads atbar1 to atbar10. Code that builds these names from a number cannot use one prefix
    // throughout.
    EXPECT_TRUE(credit->column(QStringLiteral("atabr17")));
    EXPECT_FALSE(credit->column(QStringLiteral("atbar17")));
    EXPECT_EQ(credit->column(QStringLiteral("tozihat"))->width, 4000); // the widest declaration wins
    EXPECT_TRUE(findTable(QStringLiteral("Tarh"))->column(QStringLiteral("jam_pardakht_sevoml")));
    EXPECT_TRUE(findTable(QStringLiteral("monitor"))->column(QStringLiteral("v_time_baygani")));
    EXPECT_EQ(findTable(QStringLiteral("monitor"))->database, DatabaseRole::Tracking);
    EXPECT_EQ(findTable(QStringLiteral("gharardadha"))->database, DatabaseRole::Contracts);
    EXPECT_TRUE(findTable(QStringLiteral("tozie_tarh"))->column(QStringLiteral("shahr14_70200")));
    EXPECT_FALSE(findTable(QStringLiteral("tozie_tarh"))->column(QStringLiteral("shahr01_40100")));
    EXPECT_FALSE(findTable(QStringLiteral("sarfasl"))); // names are exact
}

TEST(SchemaRegistry, SqlServerDdlText) {
    const Table *masolin = findTable(QStringLiteral("masolin"));
    const QString ddl = createTableSql(*masolin, Dialect::SqlServer);
    // The trailing comma and blank belong to the expected text: they show that the identity column
    // comes first and carries its primary key inline, with more columns after it.
    EXPECT_TRUE(
        ddl.startsWith(QStringLiteral("CREATE TABLE [masolin] ([ID] int IDENTITY(1,1) NOT NULL PRIMARY KEY, ")));
    EXPECT_TRUE(ddl.contains(QStringLiteral("[date] nvarchar(50)")));
    // One piece of text holding two columns also fixes their order.
    EXPECT_TRUE(ddl.contains(QStringLiteral("[image] image, [im] image")));
    EXPECT_TRUE(ddl.contains(QStringLiteral("[jam_atbar] decimal(18,0)")));
    EXPECT_TRUE(ddl.contains(QStringLiteral("[payam] nvarchar(2000)")));

    const QString users = createTableSql(*findTable(QStringLiteral("user2")), Dialect::SqlServer);
    // The whole statement is compared here. `user2` has no identity column, so no primary key may
    // appear, and names such as `user` and `computer-name` are valid only within brackets.
    EXPECT_EQ(users, QStringLiteral("CREATE TABLE [user2] ([user] nvarchar(50), [password] nvarchar(50), "
                                    "[date_sabt] nvarchar(50), [time_sabt] datetime, [computer-name] nvarchar(50), "
                                    "[vahed] nvarchar(50))"));
    const QString cover = createTableSql(*findTable(QStringLiteral("rokesh_peymani")), Dialect::SqlServer);
    // A name that begins with a digit is also valid only within brackets.
    EXPECT_TRUE(cover.contains(QStringLiteral("[5beme_karfarma] decimal(18,0)")));
    EXPECT_TRUE(cover.contains(QStringLiteral("[date_sabt] char(10)")));
    EXPECT_TRUE(cover.contains(QStringLiteral("[darsad_pardakhti_p_p] float")));
    // Precision is kept per column: 19 digits here, against 18 for the decimal columns checked
    // above.
    EXPECT_TRUE(createTableSql(*findTable(QStringLiteral("sharkat")), Dialect::SqlServer)
                    .contains(QStringLiteral("[code_company] decimal(19,0)")));
    EXPECT_TRUE(createTableSql(*findTable(QStringLiteral("atbar_ablagi")), Dialect::SqlServer)
                    .contains(QStringLiteral("[tozihat] nvarchar(4000)")));

    // The added column has neither NOT NULL nor a default, so a table that already holds rows
    // accepts it and those rows get NULL.
    EXPECT_EQ(addColumnSql(*findTable(QStringLiteral("gharardadha")),
                           *findTable(QStringLiteral("gharardadha"))->column(QStringLiteral("t_3")),
                           Dialect::SqlServer),
              QStringLiteral("ALTER TABLE [gharardadha] ADD [t_3] decimal(18,0)"));
    // A name with a closing bracket cannot break out of its quotes.
    EXPECT_EQ(quoteIdentifier(Dialect::SqlServer, QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    // SQLite follows the same rule with double quotes: the inner quote is doubled, so the name
    // cannot end early.
    EXPECT_EQ(quoteIdentifier(Dialect::Sqlite, QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

// On a SQLite connection every name is quoted, whatever brackets or quotes it holds, and names the column it says.
TEST(Quoting, sqliteConnectionsQuoteEveryName) {
    {
        // The handle and the queries on it live in this inner block, so they are gone before
        // removeDatabase is called on the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("quoting"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        ASSERT_TRUE(db.open());
        for (const QString &name :
             {QStringLiteral("a[b]"), QStringLiteral("[x]"), QStringLiteral("\"q\""), QStringLiteral("user name")}) {
            SCOPED_TRACE(name.toStdString());
            // The overload that takes a connection must agree with the one that takes a dialect. A
            // name that already has quotes is quoted again: "q" becomes """q""".
            const QString quoted = quoteIdentifier(db, name);
            EXPECT_EQ(quoted, quoteIdentifier(Dialect::Sqlite, name));
            QSqlQuery q(db);
            // An alias tests the quoting without a table, since the result's field name shows
            // which name SQLite understood.
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT 1 AS ") + quoted)) << q.lastError().text().toStdString();
            // (Qt's SQLite driver drops double quotes from the names of result columns.)
            EXPECT_EQ(q.record().fieldName(0), QString(name).remove(QLatin1Char('"')));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("quoting"));
}

TEST_F(EmbeddedInstallation, SchemaUpgradeAddsOnlyWhatIsMissing) {
    QSqlDatabase contracts = connections->contracts();
    QSqlQuery q(perYear);
    // An older per-year database: `shahr` without `tel1`, `analiz_sanavati` without the three late-payment columns.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE shahr DROP COLUMN tel1")));
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE analiz_sanavati DROP COLUMN sod_jam")));
    QSqlQuery c(contracts);
    ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE gharardadha DROP COLUMN t_7")));

    // Dropping a column leaves the file's user_version as it was, so the upgrade has to find the
    // gaps by looking at the columns and not by that number.
    const SchemaResult first = runSchemaUpgrade(*connections);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    // The list is compared in order. `shahr` was altered first, yet `analiz_sanavati` is reported
    // before it, and the contracts database comes after the per-year one.
    EXPECT_EQ(first.addedColumns, (QStringList{QStringLiteral("analiz_sanavati.sod_jam"), QStringLiteral("shahr.tel1"),
                                               QStringLiteral("gharardadha.t_7")}));
    const SchemaResult second = runSchemaUpgrade(*connections);
    EXPECT_TRUE(second.ok());
    EXPECT_TRUE(second.addedColumns.isEmpty());
    EXPECT_TRUE(existingColumns(perYear, QStringLiteral("shahr")).contains(QStringLiteral("tel1")));
}

TEST_F(EmbeddedInstallation, AStartChecksAFileInFullUnlessThisSchemaCheckedItLast) {
    const auto userVersion = [](const QSqlDatabase &db) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        return q.value(0).toInt();
    };
    // The start left the schema's number in the file.
    const int mark = userVersion(perYear);
    // SQLite gives a new file a user_version of 0, so a mark of 0 could not be told from a file
    // that was never checked.
    EXPECT_NE(mark, 0);
    // A file another build of the program checked last (another number) is checked table by table again.
    QSqlQuery q(perYear);
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE shahr DROP COLUMN tel1")));
    // The two numbers stand for a file without a mark and for one with a higher mark. Both must
    // lead to a full check, so testing for a lower number would not be enough.
    for (const int other : {0, mark + 1}) {
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(other)));
        const SchemaResult checked = ensureSchema(perYear, DatabaseRole::PerYear);
        ASSERT_TRUE(checked.ok()) << checked.error.toStdString();
        EXPECT_EQ(userVersion(perYear), mark);
        EXPECT_TRUE(existingColumns(perYear, QStringLiteral("shahr")).contains(QStringLiteral("tel1")));
        // The check has just restored the column, so it is dropped again to give the next number
        // something to find.
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE shahr DROP COLUMN tel1")));
    }
}

TEST(Installation, EditionFromIdFileSelectsItsStartFiles) {
    struct Case {
        const char *id;
        bool known;
        const char *serverFile; // relative to the installation folder
    };
    // Ids are matched exactly: the capital letter alone makes Kelmut unknown although kelmut is
    // known, and a line break counts as part of the id.
    for (const Case &c : {Case{"kelmut", true, "shared/Server Name.txt"}, Case{"qavu", true, "data/Server Name.txt"},
                          Case{"Kelmut", false, ""}, Case{"vorn\n", false, ""}}) {
        SCOPED_TRACE(c.id);
        // Declared first so that it is destroyed last, after the connections and the installation
        // that use files in the folder.
        QTemporaryDir dir;
        QFile id(dir.filePath(QStringLiteral("id.txt")));
        // Opened without the text flag, so the line break is written as the single byte given, and
        // closed below so that the id is on disk before the installation reads it.
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write(c.id);
        id.close();
        QString error;
        auto inst = Installation::openOrCreate(dir.path(), &error);
        // An unknown id does not make openOrCreate fail. The installation comes back with a null
        // edition, and the trouble shows in startFileError and in the refused connection.
        ASSERT_TRUE(inst) << error.toStdString();
        EXPECT_EQ(inst->editionIdText(), QString::fromLatin1(c.id));
        EXPECT_EQ(inst->edition() != nullptr, c.known);
        Connections connections(inst->edition(), inst->settings(), inst->serverNameText(), QStringLiteral("edition"));
        if (c.known) {
            EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(c.serverFile))));
            EXPECT_TRUE(connections.perYear().isOpen()) << connections.lastError().toStdString();
        } else {
            EXPECT_FALSE(inst->startFileError().isEmpty());
            // perYear() has to be called before lastError is read, because this attempt is what
            // must leave the message.
            EXPECT_FALSE(connections.perYear().isOpen());
            EXPECT_FALSE(connections.lastError().isEmpty());
        }
    }
}

TEST(Installation, ServerInstallationMakesNoDatabaseAndRefusesABadServerName) {
    QTemporaryDir dir;
    {
        // The settings are written and their object destroyed before openOrCreate runs on the same
        // folder, so the installation starts with the server engine already chosen.
        InstallationSettings settings(dir.path());
        for (const char *key : {"per_year", "contracts", "tracking", "review", "earlier_years"})
            settings.setValue(QStringLiteral("Engine/") + QLatin1String(key), QStringLiteral("sqlserver"));
        ASSERT_TRUE(settings.sync());
    }
    // Opening a file does not create its folder, so `data` has to exist first.
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile server(dir.filePath(QStringLiteral("data/Server Name.txt")));
    ASSERT_TRUE(server.open(QIODevice::WriteOnly));
    // A semicolon separates the settings of a connection string, so this text would bring in a
    // database setting along with the server name.
    server.write("srv1;Database=master");
    server.close();
    QString error;
    auto inst = Installation::openOrCreate(dir.path(), &error);
    // Opening the installation still succeeds with such a name; the refusal comes when a
    // connection is asked for.
    ASSERT_TRUE(inst) << error.toStdString();
    // With a fiscal year of 88 the file looked for is data/etebarat88.sqlite, which must not
    // appear when the per-year engine is a server.
    EXPECT_FALSE(QFile::exists(
        dir.filePath(QStringLiteral("data/etebarat") + inst->settings().fiscalYear() + QStringLiteral(".sqlite"))));
    Connections connections(inst->edition(), inst->settings(), inst->serverNameText(), QStringLiteral("server"));
    EXPECT_FALSE(connections.perYear().isOpen());
    // Only the file name is expected in the message, so the wording around it can change freely.
    EXPECT_TRUE(connections.lastError().contains(QStringLiteral("Server Name.txt")));
}
