// The rules of the plan, project and company editors, against a real database file and without windows.
#include "basedata/definitions/company_rules.h"
#include "basedata/definitions/definitions_texts.h"
#include "basedata/definitions/plan_project_rules.h"
#include "basedata/lookup/lookup_rules.h"
#include "definitions_fixture.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace definitions_test {
namespace {

namespace defs = basedata::definitions;
using DefinitionRules = DefinitionsDatabase;

TEST_F(DefinitionRules, numberCheckReadsTheDatabaseNowComparesExactlyAndExceptsTheRowItself) {
    // The returned ID is what rowHoldingNumber must answer with, so the check also proves that the
    // right row is named and not merely that one exists.
    const qint64 plan = insert(u"Tarh"_s, {{"tarh", "1001"}, {"Nam", "طرح"}});
    // Saved by another workstation after this one read its rows.
    const qint64 late = insert(other, u"Tarh"_s, {{"tarh", "10ض02"}});
    EXPECT_EQ(defs::rowHoldingNumber(db, defs::planTable(), u"1001"_s), QVariant(plan));
    EXPECT_EQ(defs::rowHoldingNumber(db, defs::planTable(), u"10ض02"_s), QVariant(late));
    // The row itself does not count against its own number.
    EXPECT_EQ(defs::rowHoldingNumber(db, defs::planTable(), u"1001"_s, plan), QVariant());
    // Exactly: no partial match, trailing blanks count.
    for (const QString &miss : {u"100"_s, u"1001 "_s, u"01001"_s, u""_s})
        EXPECT_EQ(defs::rowHoldingNumber(db, defs::planTable(), miss), QVariant()) << miss.toStdString();
    // The same function serves both tables: the table description passed in decides where it
    // looks. Here any non-null ID will do, while a free number gives a null QVariant, as shown
    // above.
    insert(u"list_proje"_s, {{"cod_proje", "1203"}});
    EXPECT_FALSE(defs::rowHoldingNumber(db, defs::projectTable(), u"1203"_s)->isNull());
}

// Of four rows, the one with a null number and the one with an empty number go. A number made of a
// single blank counts as a number and stays, as does 12.
TEST_F(DefinitionRules, purgeRemovesRowsWithNullOrEmptyNumbersOnly) {
    insert(u"list_proje"_s, {{"cod_proje", QVariant()}, {"onvan_proje", "بي شماره"}});
    insert(u"list_proje"_s, {{"cod_proje", ""}});
    insert(u"list_proje"_s, {{"cod_proje", " "}});
    insert(u"list_proje"_s, {{"cod_proje", "12"}});
    QString error;
    // The return value is the number of rows removed, here 2.
    EXPECT_EQ(defs::purgeBlankNumbers(db, defs::projectTable(), &error), 2) << error.toStdString();
    EXPECT_EQ(column(u"list_proje"_s, u"cod_proje"_s), (QStringList{u" "_s, u"12"_s}));
}

// The push for 1203 must reach its two credit rows and three expense lines, and leave the line of
// 1204 alone.
TEST_F(DefinitionRules, projectCopiesReachItsCreditRowsAndLinesOnly) {
    addProjectWithCopies();
    QString error;
    const auto pushed = defs::pushProjectCopies(db, u"1203"_s, u"عنوان نو"_s, u"جلفا"_s, &error);
    // ASSERT, since the result is dereferenced below and holds no counts after a failure.
    ASSERT_TRUE(pushed) << error.toStdString();
    EXPECT_EQ(pushed->creditRows, 2);
    EXPECT_EQ(pushed->expenseLines, 3);
    // Joining three columns gives one text for each row, which shows the new title and county and
    // that the project number itself has not changed.
    EXPECT_EQ(column(u"atbar_ablagi"_s, u"onvan_proje || '/' || shahrstan || '/' || proje"_s),
              QStringList(2, u"عنوان نو/جلفا/1203"_s));
    // In the expense lines the county is kept in giranda. The line of 1204 was stored last and so
    // stands last, with its old values.
    EXPECT_EQ(
        column(u"zir_form_sabt_hazina"_s, u"onvan_proje || '/' || giranda || '/' || proje"_s),
        (QStringList{u"عنوان نو/جلفا/1203"_s, u"عنوان نو/جلفا/1203"_s, u"عنوان نو/جلفا/1203"_s, u"ديگري/اهر/1204"_s}));
}

// RAISE(ABORT) undoes only the statement that fired the trigger. Credit rows changed by an earlier
// statement return to their old title only if the whole push runs in one transaction.
TEST_F(DefinitionRules, aFailedCopyLeavesNothingHalfDone) {
    addProjectWithCopies();
    // The expense lines cannot be written: the credit rows written before must be rolled back.
    QSqlQuery(db).exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON zir_form_sabt_hazina "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    QString error;
    EXPECT_FALSE(defs::pushProjectCopies(db, u"1203"_s, u"عنوان نو"_s, u"جلفا"_s, &error));
    // The database's own message must reach the caller, so the trigger's text is looked for in it.
    EXPECT_TRUE(error.contains(u"refused"_s)) << error.toStdString();
    EXPECT_EQ(count(u"atbar_ablagi"_s, u"onvan_proje = 'عنوان كهنه'"_s), 2);
    EXPECT_FALSE(defs::pushAllProjectCopies(db, &error));
    EXPECT_EQ(count(u"atbar_ablagi"_s, u"onvan_proje = 'عنوان كهنه'"_s), 2);
}

// Runs the push for the whole project list, including a number that stands there twice.
TEST_F(DefinitionRules, everyProjectPushesItsCopiesAndTheLatestOfADuplicatedNumberWins) {
    addProjectWithCopies();
    // Two list rows share number 1204. The line of 1204 must end up with the values of the one
    // stored later, آخر and كليبر.
    insert(u"list_proje"_s, {{"cod_proje", "1204"}, {"onvan_proje", "اول"}, {"shahrstan", "اهر"}});
    insert(u"list_proje"_s, {{"cod_proje", "1204"}, {"onvan_proje", "آخر"}, {"shahrstan", "كليبر"}});
    // The title is changed directly in the table, so the copies are out of date until the push
    // below brings them into line.
    QSqlQuery(db).exec(u"UPDATE list_proje SET onvan_proje = 'تازه' WHERE cod_proje = '1203'"_s);
    QString error;
    ASSERT_TRUE(defs::pushAllProjectCopies(db, &error)) << error.toStdString();
    EXPECT_EQ(column(u"zir_form_sabt_hazina"_s, u"onvan_proje || '/' || giranda"_s),
              (QStringList{u"تازه/مرند"_s, u"تازه/مرند"_s, u"تازه/مرند"_s, u"آخر/كليبر"_s}));
}

// Typed text is searched for as it stands: the wildcards of LIKE and the quote must have no
// special meaning.
TEST_F(DefinitionRules, titleFilterFindsTheTextLiterallyAndShowsItsExpression) {
    insert(u"list_proje"_s, {{"cod_proje", "1"}, {"onvan_proje", "مدرسه 50% پيشرفت"}});
    insert(u"list_proje"_s, {{"cod_proje", "2"}, {"onvan_proje", "مدرسه روستا"}});
    insert(u"list_proje"_s, {{"cod_proje", "3"}, {"onvan_proje", "راه O'Neil"}});
    // "%" finds only project 1, whose title holds that sign, and "_" finds none; as wildcards both
    // would match all three titles. An empty text sets no limit, so all three rows come back.
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {
        {u"مدرسه"_s, {u"1"_s, u"2"_s}},   {u"50%"_s, {u"1"_s}}, {u"%"_s, {u"1"_s}}, {u"_"_s, {}}, {u"O'N"_s, {u"3"_s}},
        {u""_s, {u"1"_s, u"2"_s, u"3"_s}}};
    for (const auto &c : cases) {
        const db::Condition filter = defs::projectTitleFilter(c.typed);
        QSqlQuery query(db);
        // The clause follows the table name directly and ORDER BY follows the clause, so it must
        // bring its own leading blank, and an empty filter must still leave a valid statement.
        query.prepare(u"SELECT cod_proje FROM list_proje"_s + filter.whereClause(db::Dialect::Sqlite) +
                      u" ORDER BY ID"_s);
        // Values are bound after prepare(), because preparing a QSqlQuery drops the values bound
        // before.
        filter.bind(query);
        ASSERT_TRUE(query.exec());
        QStringList found;
        while (query.next()) found << query.value(0).toString();
        EXPECT_EQ(found, c.found) << c.typed.toStdString();
    }
    // The expression shown to the user doubles the quote, as in a SQL text: O'N becomes '*O''N*'.
    // With nothing typed there is no expression.
    EXPECT_EQ(defs::projectTitleFilterText(u"O'N"_s), u"onvan_proje  Like  '*O''N*'"_s);
    EXPECT_EQ(defs::projectTitleFilterText(QString()), QString());
}

// The base data's filters on a name (the companies' name, the project title, the contractors' name) find it as a
// Persian keyboard types it: Persian yeh and kaf, any digits, a blank for the joiner.
TEST_F(DefinitionRules, nameFiltersFindTheNameAsAPersianKeyboardTypesIt) {
    // The contractors' table is not among those the fixture creates, so it is added here.
    ASSERT_TRUE(vartash::testing::createTables(db, {"paymankar"}).isEmpty());
    // The stored name mixes Arabic yeh and kaf, a Persian digit and a zero-width non-joiner
    // (U+200C), so each spelling typed below differs from it in at least one of these.
    const QString stored = u"شركت پي"_s + QChar(0x200C) + u"سازان نور ۲ شهيد بهشتي"_s;
    struct Filter {
        QString table, column;
        // The three filters have different parameters and results. Wrapped in this one signature,
        // from typed text to condition, they can share the loop below.
        std::function<db::Condition(const QString &)> of;
    };
    const QList<Filter> filters = {
        {u"list_proje"_s, u"onvan_proje"_s, [](const QString &typed) { return defs::projectTitleFilter(typed); }},
        {u"sharkat"_s, u"sharkat"_s,
         [](const QString &typed) { return defs::companyFilter({.name = typed}).condition; }},
        {u"paymankar"_s, u"paymankar"_s,
         [](const QString &typed) { return basedata::contractorFilter(QString(), typed); }},
    };
    for (const Filter &filter : filters) {
        SCOPED_TRACE(filter.table.toStdString());
        insert(db, filter.table, {{filter.column, stored}});
        // This second name also begins with شركت, so a search for شرکت پی must use the whole typed
        // text to leave it out.
        insert(db, filter.table, {{filter.column, u"شركت ديگر ۳"_s}});
        // In turn: a Latin digit, an Arabic-Indic digit, Persian kaf and yeh, Persian yeh alone,
        // and a blank in place of the non-joiner.
        for (const QString &typed : {u"نور 2"_s, u"نور ٢"_s, u"شرکت پی"_s, u"بهشتی"_s, u"پی سازان"_s}) {
            const db::Condition where = filter.of(typed);
            QSqlQuery query(db);
            query.prepare(u"SELECT %1 FROM %2"_s.arg(filter.column, filter.table) +
                          where.whereClause(db::Dialect::Sqlite));
            where.bind(query);
            ASSERT_TRUE(query.exec()) << query.lastError().text().toStdString();
            QStringList found;
            while (query.next()) found << query.value(0).toString();
            // The name must come back exactly as stored: the search may treat letters as equal,
            // but the data keeps its own form.
            EXPECT_EQ(found, QStringList{stored}) << typed.toStdString();
        }
    }
}

// With 1, 2 and 7 present the next code is 8, so the gap from 3 to 6 is not filled.
TEST_F(DefinitionRules, nextCompanyCodeIsTheLargestInTheTablePlusOne) {
    QString error;
    // An empty table starts the codes at 1.
    EXPECT_EQ(defs::nextCompanyCode(db, &error), 1);
    for (int code : {1, 2, 7}) insert(u"sharkat"_s, {{"Cod", code}});
    // A company without a code must not disturb the search for the largest one.
    insert(u"sharkat"_s, {{"Cod", QVariant()}});
    EXPECT_EQ(defs::nextCompanyCode(db, &error), 8);
}

// Draws many codes and counts how often each character appears, to show that the choice is even.
TEST_F(DefinitionRules, randomPortalCodesAreEightCharactersDrawnEvenlyFromDigitsAndCapitals) {
    EXPECT_EQ(defs::portalCodeAlphabet().size(), 36);
    QHash<QChar, int> seen;
    constexpr int draws = 4500; // 36000 characters, 1000 expected of each
    for (int i = 0; i < draws; ++i) {
        const QString code = defs::randomPortalCode();
        ASSERT_EQ(code.size(), 8);
        for (QChar c : code) {
            ASSERT_TRUE(defs::portalCodeAlphabet().contains(c)) << code.toStdString();
            ++seen[c];
        }
    }
    // All 36 characters must have turned up. With 36000 draws a count strays from 1000 by about 31
    // on average (its standard deviation), so the margin of 200 leaves a fair draw ample room,
    // while a character drawn twice as often would reach about 1950 and fail.
    ASSERT_EQ(seen.size(), 36);
    // "0" is no more likely than any other character (it used to come twice as often).
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        EXPECT_NEAR(it.value(), 1000, 200) << QString(it.key()).toStdString();
}

// Two outcomes are kept apart: a refusal text for a wrong length or a code that is no number, and
// a request to empty a value that another company already holds.
TEST_F(DefinitionRules, credentialChecksRefuseWrongLengthsAndEmptyValuesOtherCompaniesHold) {
    // The row being checked already holds code 500 and SELF0001. Its own values must not count as
    // taken, which is why its ID is passed along.
    const qint64 self = insert(u"sharkat"_s, {{"Cod", 1}, {"code_company", 500}, {"user_company", "SELF0001"}});
    // Written through the second connection, so the check must read the table as it is now.
    insert(other, u"sharkat"_s, {{"Cod", 2}, {"code_company", 600}, {"user_company", "TAKEN001"}});
    // A null row ID stands for a company not yet stored. The password "123" passes without a user
    // name, while "1234567" beside a valid user name is refused, so the password's length counts
    // only next to a user name. "5,00" is refused as a number instead of being read as 500.
    const struct {
        const char *name;
        defs::PortalCredentials credentials;
        // An empty text means that nothing is refused; a value can still be cleared in that case.
        QString refusal;
        bool clearCode;
        bool clearUser;
    } cases[] = {
        {"own values", {self, u"500"_s, u"SELF0001"_s, u"PASS0001"_s}, {}, false, false},
        {"nothing typed", {self, u""_s, u""_s, u""_s}, {}, false, false},
        {"code held", {self, u"600"_s, u"SELF0001"_s, u""_s}, {}, true, false},
        {"user held", {self, u"500"_s, u"TAKEN001"_s, u""_s}, {}, false, true},
        {"both held, new row", {QVariant(), u"600"_s, u"TAKEN001"_s, u""_s}, {}, true, true},
        {"7-character user", {self, u"500"_s, u"ABCDEFG"_s, u""_s}, defs::texts::kPortalUserLength, false, false},
        {"9-character user", {self, u""_s, u"ABCDEFGHI"_s, u""_s}, defs::texts::kPortalUserLength, false, false},
        {"7-character password",
         {self, u""_s, u"ABCDEFGH"_s, u"1234567"_s},
         defs::texts::kPortalPasswordLength,
         false,
         false},
        {"password without user", {self, u""_s, u""_s, u"123"_s}, {}, false, false},
        {"code no number", {self, u"5x"_s, u""_s, u""_s}, defs::texts::kNotANumber.arg(u"5x"_s), false, false},
        {"code with a separator",
         {self, u"5,00"_s, u""_s, u""_s},
         defs::texts::kNotANumber.arg(u"5,00"_s),
         false,
         false},
    };
    for (const auto &c : cases) {
        QString error;
        const auto verdict = defs::checkCredentials(db, c.credentials, &error);
        // An empty result would mean the check itself failed. A refusal is still a result, so it
        // is tested separately below.
        ASSERT_TRUE(verdict) << c.name << error.toStdString();
        EXPECT_EQ(verdict->refusal, c.refusal) << c.name;
        EXPECT_EQ(verdict->clearPortalCode, c.clearCode) << c.name;
        EXPECT_EQ(verdict->clearUserName, c.clearUser) << c.name;
        // The message about a held code must be there exactly when the code is to be cleared, and
        // the next line asks the same for the user name.
        EXPECT_EQ(verdict->messages.contains(defs::texts::kPortalCodeTaken), c.clearCode) << c.name;
        EXPECT_EQ(verdict->messages.contains(defs::texts::kPortalUserTaken), c.clearUser) << c.name;
    }
}

// Each case fills some of the filter's texts and lists the company codes that must remain, in the
// order of entry.
TEST_F(DefinitionRules, companyFilterComparesNumbersAsNumbersAndTheUserNameExactly) {
    // Codes 1 and 12 are chosen so that a comparison by text or prefix would show: typing 1 must
    // find only company 1.
    insert(u"sharkat"_s, {{"Cod", 1},
                          {"sharkat", "آذر بنا"},
                          {"vaziyat", "اجرائيات"},
                          {"code_company", 500},
                          {"user_company", "USER0001"},
                          {"pas", "SECRET01"}});
    insert(u"sharkat"_s, {{"Cod", 12}, {"sharkat", "سهند 100%"}, {"code_company", 600}, {"user_company", "USER0002"}});
    // "1x" and "1,2" cannot be read as numbers, so they find nothing instead of switching the
    // filter off, and the flag reports it. "۱۲" is read as 12. The user name must match in full
    // and in case: USER and user0001 find no row.
    const struct {
        defs::CompanyFilterTexts texts;
        QStringList found;
        bool codeReadable;
        bool portalReadable;
    } cases[] = {
        {{}, {u"1"_s, u"12"_s}, true, true},
        {{.code = u"1"_s}, {u"1"_s}, true, true},
        {{.code = u"1x"_s}, {}, false, true},
        {{.code = u"1,2"_s}, {}, false, true},
        {{.code = u"۱۲"_s}, {u"12"_s}, true, true},
        {{.name = u"100%"_s}, {u"12"_s}, true, true},
        {{.name = u"بنا"_s, .status = u"اجرا"_s}, {u"1"_s}, true, true},
        {{.portalCode = u"600"_s}, {u"12"_s}, true, true},
        {{.portalCode = u"6OO"_s}, {}, true, false},
        {{.userName = u"USER0001"_s}, {u"1"_s}, true, true},
        {{.userName = u"USER"_s}, {}, true, true},
        {{.userName = u"user0001"_s}, {}, true, true},
    };
    for (const auto &c : cases) {
        const defs::CompanyFilter filter = defs::companyFilter(c.texts);
        QSqlQuery query(db);
        // The Sqlite dialect must match the database under test, as the clause goes into the
        // statement as text.
        query.prepare(u"SELECT Cod FROM sharkat"_s + filter.condition.whereClause(db::Dialect::Sqlite) +
                      u" ORDER BY ID"_s);
        filter.condition.bind(query);
        ASSERT_TRUE(query.exec());
        QStringList found;
        while (query.next()) found << query.value(0).toString();
        EXPECT_EQ(found, c.found) << c.texts.code.toStdString() << c.texts.name.toStdString();
        // The two flags are separate: an unreadable company code leaves the portal code's flag
        // true, and the reverse.
        EXPECT_EQ(filter.codeReadable, c.codeReadable);
        EXPECT_EQ(filter.portalCodeReadable, c.portalReadable);
    }
}

TEST_F(DefinitionRules, sheetsGoToCompaniesWithACompanyCodeAndStatusToTheNamedUsers) {
    // Four forms of the company code: 500, zero, null and an empty text. Only the first counts as
    // having one.
    insert(u"sharkat"_s, {{"Cod", 1}, {"code_company", 500}});
    insert(u"sharkat"_s, {{"Cod", 2}, {"code_company", 0}});
    insert(u"sharkat"_s, {{"Cod", 3}, {"code_company", QVariant()}});
    insert(u"sharkat"_s, {{"Cod", 4}, {"code_company", ""}});
    QSqlQuery query(db);
    ASSERT_TRUE(query.exec(u"SELECT * FROM sharkat ORDER BY ID"_s));
    QStringList with;
    while (query.next())
        if (defs::hasPortalCode(query.record())) with << query.value(u"Cod"_s).toString();
    EXPECT_EQ(with, QStringList{u"1"_s});

    // The first argument true allows the change for whatever user, even when nobody is named in
    // the third.
    EXPECT_TRUE(defs::maySetCompanyStatus(true, u"هر كس"_s, QString()));
    EXPECT_TRUE(defs::maySetCompanyStatus(false, u"احمدي"_s, u"احمدي"_s));
    EXPECT_FALSE(defs::maySetCompanyStatus(false, u"رضايي"_s, u"احمدي"_s));
    // Two empty names are equal, yet the change is refused: an unnamed user must not pass because
    // no name has been set.
    EXPECT_FALSE(defs::maySetCompanyStatus(false, QString(), QString()));
}

} // namespace
} // namespace definitions_test
