/*
 * Fills the program's databases with one small, linked set of Persian sample records, so that its
 * windows have something to show. loadSampleData reads the fiscal year from the per-year database,
 * then runs one load function for each database: per-year, contracts and, where the edition has
 * it, tracking. Each function first looks for one known row and returns true when it finds it;
 * otherwise it writes its rows through a Loader inside its own Transaction. The databases share
 * codes, titles and amounts only as repeated literals, so a figure changed in one place has to be
 * changed in the others too.
 */
#include "db/sample_data.h"

#include "common/persian_date.h"
#include "db/condition.h"
#include "db/connections.h"
#include "db/editions.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <functional>

namespace vartash::db {

namespace {

using Row = QList<QPair<QString, QVariant>>;

// The name audit stamps carry for the built-in administrator, who loads the sample.
const QString kAdministratorStamp = QStringLiteral("مدير سيستم");

// Writes the rows of one database and remembers the first failure. After a failed insert `ok`
// stays false and further calls do nothing, so a load function can make a long run of inserts and
// test `ok` once before it commits. The time stamp is counted from `written`, so each new Loader
// starts again at 08:00:00.
struct Loader {
    Loader(QSqlDatabase database, QString *failure, QString dateOfDay)
        : db(std::move(database)), error(failure), stampDate(std::move(dateOfDay)) {}

    // A copy of a QSqlDatabase refers to the same connection, so rows written through this one
    // belong to the transaction that the load function opened on its own handle.
    QSqlDatabase db;
    // Borrowed from the caller, not owned; it has to outlive the Loader. It is handed to insertRow
    // as it is, and since nothing more is inserted after a failure, the words of the first failure
    // stay in it.
    QString *error;
    QString stampDate; // the date of the day the sample is loaded on, as new rows are stamped with it
    bool ok = true;
    // Counts the rows handed to insertRow so far, over all tables of this database, and serves
    // only to space the time stamps.
    int written = 0;

    // Writes a row stamped as a row written now is: the administrator's name, the date of the day and a time of
    // its own, each where the table has the column and the row does not give it already.
    void insert(const QString &table, Row row) {
        // Once one row has failed, the rest are passed over. Without this, later inserts would go
        // on after the failure, and one that succeeded would set `ok` back to true and let an
        // incomplete load reach its commit.
        if (!ok) return;
        const auto given = [&row](const QString &column) {
            // The names are compared exactly, letter case included, so a row must spell a stamp
            // column just as it is spelled below for its own value to be kept.
            for (const auto &[name, value] : std::as_const(row))
                if (name == column) return true;
            return false;
        };
        const auto stamp = [&](const QString &column, const QVariant &value) {
            // A table unknown to the schema gets no stamps, and a column the table lacks is never
            // added, so the same three stamps can be tried on every table. The value is appended
            // to this function's own copy of the row, which leaves the caller's row as it was.
            if (const Table *t = findTable(table); t && t->column(column) && !given(column))
                row << qMakePair(column, value);
        };
        stamp(QStringLiteral("user_sabt"), kAdministratorStamp);
        // The tables spell the date column in two ways, so both are tried. A column of type
        // DateTime is left out because stampDate is text such as "05/01/15"; a row that needs such
        // a column filled has to give the value itself.
        for (const QString &dateColumn : {QStringLiteral("date_sabt"), QStringLiteral("data_sabt")})
            if (const Table *t = findTable(table);
                t && t->column(dateColumn) && t->column(dateColumn)->type != ColumnType::DateTime)
                stamp(dateColumn, stampDate);
        // One row after another, some seconds apart, from the start of the working day.
        stamp(QStringLiteral("time_sabt"), QTime(8, 0).addSecs(written * 37).toString(QStringLiteral("HH:mm:ss")));
        // Counted after the time stamp is made, so the first row gets 08:00:00, the second
        // 08:00:37 and the hundredth 09:01:03 (99 × 37 = 3663 seconds). QTime wraps at midnight,
        // so from row 1558 on the times would start again just after 00:00:00 and no longer rise
        // with the order of writing.
        ++written;
        // A negative result from insertRow is taken as the failure, and 0 counts as success. This
        // is the only place where `ok` changes.
        ok = insertRow(db, table, row, error) >= 0;
    }
};

// Decodes the bytes of a literal as UTF-8, so the compiler has to store narrow literals in UTF-8;
// under another character set the Persian text would come out garbled.
QString S(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The row with 0 in every column of its table that `isFigure` names and the row does not give: a sum of nothing is
// stored as 0, as the windows and the roll-up store it.
Row withZeroFigures(const QString &table, Row row, const std::function<bool(const QString &)> &isFigure) {
    // With no schema entry there is no list of columns to go through, so the row goes back
    // unchanged and the insert that follows decides what becomes of it.
    const Table *shape = findTable(table);
    if (!shape) return row;
    for (const Column &column : shape->columns) {
        const bool given =
            std::any_of(row.cbegin(), row.cend(), [&column](const auto &value) { return value.first == column.name; });
        // Only columns the row leaves out are filled, so a figure given by the caller is never
        // replaced, not even by a column that matches isFigure. A column that is neither given nor
        // matched stays out of the row altogether.
        if (!given && isFigure(column.name)) row << qMakePair(column.name, QVariant(qint64(0)));
    }
    return row;
}

// A project's credit, allocation and receipts over its chapter credits by slot (allocation and receipts as shares).
struct CreditTotals {
    // All three start at 0, so a project without chapter credits has totals of 0 and not undefined
    // values.
    qint64 credit = 0, allocation = 0, received = 0;
};
CreditTotals creditTotals(const QList<QPair<int, qint64>> &chapterSlots) {
    CreditTotals t;
    for (const auto &[slot, amount] : chapterSlots) {
        t.credit += amount;
        // The shares are taken slot by slot in whole numbers and then added, so that the totals
        // equal the sums of the slot columns creditRow writes. Taking the share of the sum could
        // differ: two slots of 6 give 4 + 4 = 8, while 12 × 8 / 10 gives 9. Multiplying before
        // dividing matters as well, since 8 / 10 alone is 0 in whole numbers.
        t.allocation += amount * 8 / 10;
        t.received += amount * 6 / 10;
    }
    return t;
}

// One project credit row: chapter credits by slot, allocation and receipts as shares of them.
Row creditRow(const QString &plan, const QString &planTitle, const QString &project, const QString &projectTitle,
              const QString &county, const QString &source, const QString &sourceTitle,
              const QList<QPair<int, qint64>> &chapterSlots) {
    // The row carries the titles beside the codes, so a title changed in the plan, source or
    // project list does not reach a row already written.
    Row r = {{QStringLiteral("barname"), plan},          {QStringLiteral("onvan_barname"), planTitle},
             {QStringLiteral("proje"), project},         {QStringLiteral("onvan_proje"), projectTitle},
             {QStringLiteral("shahrstan"), county},      {QStringLiteral("cod_manb"), source},
             {QStringLiteral("onvan_manb"), sourceTitle}};
    // The slot number becomes the end of the column name: {2, 8500000000} gives atbar2 =
    // 8,500,000,000, takhsis2 = 6,800,000,000 and daryafti2 = 5,100,000,000. A slot may stand only
    // once in the list, as a second entry would name the same columns again. Slots that are not
    // listed are left out of the row, not set to 0.
    for (const auto &[slot, amount] : chapterSlots) {
        r << qMakePair(QStringLiteral("atbar%1").arg(slot), QVariant(amount));
        r << qMakePair(QStringLiteral("takhsis%1").arg(slot), QVariant(amount * 8 / 10));
        r << qMakePair(QStringLiteral("daryafti%1").arg(slot), QVariant(amount * 6 / 10));
    }
    // The totals come from the same list and must use the same shares as the loop above. For slots
    // 2 and 9 of project 1002 (8,500,000,000 and 400,000,000) they are 8,900,000,000,
    // 7,120,000,000 and 5,340,000,000. Change the 8/10 or 6/10 in one of the two functions and the
    // totals no longer match their columns.
    const CreditTotals totals = creditTotals(chapterSlots);
    r << qMakePair(QStringLiteral("jam_atabr"), QVariant(totals.credit));
    r << qMakePair(QStringLiteral("jam_tajhsis"), QVariant(totals.allocation));
    r << qMakePair(QStringLiteral("jam_daryafti"), QVariant(totals.received));
    r << qMakePair(QStringLiteral("tozihat"), QVariant(QString()));
    return r;
}

// The fiscal year as the organisation record holds it ("05" when it holds none).
QString fiscalYearOf(const QSqlDatabase &db) {
    // Stays empty when the query fails, when the table has no row and when the value itself is
    // empty, and all three end in the fallback. The query gets no place for its error text, so a
    // failure here does not stop the load. Only the first row is read.
    QString sal;
    QSqlQuery year(db);
    if (execBound(year,
                  QStringLiteral("SELECT ") + quoteIdentifier(db, QStringLiteral("sal")) + QStringLiteral(" FROM ") +
                      quoteIdentifier(db, QStringLiteral("masolin")),
                  {}, nullptr) &&
        year.next())
        sal = year.value(0).toString();
    return sal.isEmpty() ? QStringLiteral("05") : sal;
}

// Loads the per-year database in one transaction. The tables are written from the lookup lists
// towards the rows that repeat their values: chapters, sources and counties, then plans and
// projects, then the expense lines, notifications and cover sheets. The local lists are also the
// source of later rows, which often pick an entry by its position, so their order matters as much
// as their content.
bool loadPerYear(QSqlDatabase db, const QString &sal, const QString &dateOfDay, QString *error) {
    QSqlQuery probe(db);
    if (!execBound(probe,
                   QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(db, QStringLiteral("Tarh")) +
                       Condition::equals(QStringLiteral("tarh"), QStringLiteral("30146306")).whereClause(dialectOf(db)),
                   Condition::equals(QStringLiteral("tarh"), QStringLiteral("30146306")).values(dialectOf(db)),
                   error) ||
        !probe.next())
        return false;
    // The sample plan stands for the whole load: it is written in the same transaction as the
    // other rows, so one look at it is enough. It follows that deleting other sample rows does not
    // bring them back on the next call, while deleting this plan makes the next call insert every
    // row again.
    if (probe.value(0).toLongLong() > 0) return true; // already loaded

    Transaction tx(db);
    if (!tx.isActive()) {
        if (error) *error = tx.error();
        return false;
    }
    // Made after the transaction has begun and on the same connection, so its inserts fall inside
    // that transaction.
    Loader l(db, error, dateOfDay);
    // A day of the fiscal year as a cheque date is written: the year in four digits.
    const auto chequeDay = [&sal](const QString &monthDay) {
        // monthDay brings its own leading slash, as in "/04/25". When fourDigitYear gives back an
        // empty text, the year is used as the organisation record holds it, so the date still has
        // a year part.
        const QString year = fourDigitYear(sal);
        return (year.isEmpty() ? sal : year) + monthDay;
    };

    // The expense lines below name their chapter by code and look the title up here, so a code
    // they use has to be in this list. Two codes, 40100 and 50100, share one title, so a title
    // does not identify a chapter.
    const QList<QPair<QString, QString>> chapters = {
        {QStringLiteral("10100"), QStringLiteral("مطالعه براي احداث ساختمان و مستحدثات")},
        {QStringLiteral("10200"), QStringLiteral("ساير اعتبار ساختماني و مستحدثات پيماني")},
        {QStringLiteral("10300"), QStringLiteral("ساير اعتبار ساختماني و مستحدثات اماني")},
        {QStringLiteral("20100"), QStringLiteral("ماشين آلات و تجهيزات")},
        {QStringLiteral("30100"), QStringLiteral("ساير دارائيهاي ثابت")},
        {QStringLiteral("40100"), QStringLiteral("افزايش موجودي انبار و اقلام گرانبها")},
        {QStringLiteral("50100"), QStringLiteral("افزايش موجودي انبار و اقلام گرانبها")},
        {QStringLiteral("60100"), QStringLiteral("زمين")},
        {QStringLiteral("70100"), QStringLiteral("حق الزحمه كاركنان طرح")},
        {QStringLiteral("70200"), QStringLiteral("ساير دارائيهاي توليد نشده")},
    };
    for (const auto &[code, title] : chapters)
        l.insert(QStringLiteral("Fosol"), {{QStringLiteral("Cod"), code}, {QStringLiteral("Fasl"), title}});

    // Projects and plan rows take their source title by position while they write the code as a
    // literal: sources[0] goes with "1" and sources[1] with "2". Reordering this list would pair
    // codes with the wrong titles.
    const QList<QPair<int, QString>> sources = {
        {1, S("اعتبارات استاني")}, {2, S("اعتبارات ملي")}, {3, S("درآمد اختصاصي")}};
    for (const auto &[code, title] : sources)
        l.insert(QStringLiteral("Manb"), {{QStringLiteral("Cod"), code}, {QStringLiteral("Manb"), title}});

    // A county's code is its position plus one, and the contracts database repeats these codes as
    // literals ("1" for the first, "2" for the second). Projects also pick their county by
    // position, so a new county belongs at the end.
    const QStringList counties = {S("اروميه"), S("خوي"), S("مهاباد"), S("مياندوآب"), S("سلماس")};
    // The school of the first project is in the second education district of Urmia, the county its credit row
    // names as the office writes it, with the district's number in Persian digits.
    const QString urmiaDistrict2 = S("ناحيه ۲ اروميه");
    // The first two counties go into group 1 and the other three into group 2, the number and the
    // title being chosen by the same test so that they agree.
    for (int i = 0; i < counties.size(); ++i)
        l.insert(QStringLiteral("shahr"), {{QStringLiteral("Cod"), i + 1},
                                           {QStringLiteral("Shahr"), counties[i]},
                                           {QStringLiteral("goroh"), i < 2 ? 1 : 2},
                                           {QStringLiteral("onvan_goroh"), i < 2 ? S("گروه شمال") : S("گروه جنوب")}});

    // These rows fill the heading list only. The expense lines carry heading code and title
    // themselves and nothing here looks one up, so a title changed in this list has to be changed
    // in the lines as well.
    const QList<QPair<int, QString>> headings = {
        {1, S("صورت وضعيت")},      {12, S("پيش پرداخت")}, {14, S("علي الحساب")}, {16, S("تنخواه گردان")},
        {34, S("كسر پيش پرداخت")}, {50, S("حق بيمه")},    {102, S("ماليات")}};
    for (const auto &[code, title] : headings)
        l.insert(QStringLiteral("Sarfasl"), {{QStringLiteral("Cod"), code}, {QStringLiteral("Sarfasl"), title}});

    l.insert(QStringLiteral("list_asnad"),
             {{QStringLiteral("Cod"), 1}, {QStringLiteral("onvan_asnad"), S("اسناد خزانه")}});
    l.insert(QStringLiteral("list_asnad"), {{QStringLiteral("Cod"), 2}, {QStringLiteral("onvan_asnad"), S("نقدي")}});

    const QStringList statuses = {
        QStringLiteral("تحويل موقت"),   QStringLiteral("تحويل موقت خاتمه پيمان"),
        QStringLiteral("تحويل قطعي"),   QStringLiteral("تحويل قطعي خاتمه پيمان"),
        QStringLiteral("ماده48 پيمان"), QStringLiteral("ماده46 پيمان"),
    };
    // The code is the position plus one, so the first status gets 1. The first contract in
    // loadContracts stores that 1 together with the same title, which ties the order of the list
    // to it.
    for (int i = 0; i < statuses.size(); ++i)
        l.insert(QStringLiteral("vazyat_proje"),
                 {{QStringLiteral("Cod"), i + 1}, {QStringLiteral("vazyat"), statuses[i]}});
    // The contracts refer to this code as payman "1" and repeat its title, in another database and
    // therefore without a lookup.
    l.insert(QStringLiteral("ajrae_payman"), {{QStringLiteral("Cod"), 1}, {QStringLiteral("ajra_pay"), S("پيماني")}});
    l.insert(QStringLiteral("ajrae_payman"), {{QStringLiteral("Cod"), 2}, {QStringLiteral("ajra_pay"), S("اماني")}});
    l.insert(QStringLiteral("nazer"),
             {{QStringLiteral("Cod"), 1}, {QStringLiteral("nazer"), S("مهندسين مشاور پارس آب")}});
    l.insert(QStringLiteral("cod_hazine"), {{QStringLiteral("cod_hazine"), QStringLiteral("101")},
                                            {QStringLiteral("onvan_hazine"), S("هزينه هاي ساختماني")}});

    // Companies and contractors 1 and 2 are named again by code and title in loadContracts, and by
    // title in the expense lines. Company 1 goes with contractor 1 and company 2 with contractor 2
    // in those rows, so the pairs have to be changed together.
    l.insert(QStringLiteral("sharkat"),
             {{QStringLiteral("Cod"), 1}, {QStringLiteral("sharkat"), S("شركت ساختماني آذر بنا")}});
    l.insert(QStringLiteral("sharkat"),
             {{QStringLiteral("Cod"), 2}, {QStringLiteral("sharkat"), S("شركت راه و ساختمان سهند")}});
    l.insert(QStringLiteral("paymankar"), {{QStringLiteral("Cod"), 1}, {QStringLiteral("paymankar"), S("محمد رضايي")}});
    l.insert(QStringLiteral("paymankar"), {{QStringLiteral("Cod"), 2}, {QStringLiteral("paymankar"), S("علي اكبري")}});

    // This code has to stay the one the probe at the head of the function asks for. If the two
    // differed, the probe would not find the loaded plan and each call would insert the sample
    // anew.
    const QString plan1 = QStringLiteral("30146306"), plan1Title = S("تخريب و بازسازي مدارس فرسوده");
    const QString plan2 = QStringLiteral("30508072"), plan2Title = S("احداث و تكميل فضاهاي ورزشي");
    l.insert(QStringLiteral("Tarh"), {{QStringLiteral("tarh"), plan1},
                                      {QStringLiteral("Nam"), plan1Title},
                                      {QStringLiteral("cod"), QStringLiteral("1")}});
    l.insert(QStringLiteral("Tarh"), {{QStringLiteral("tarh"), plan2},
                                      {QStringLiteral("Nam"), plan2Title},
                                      {QStringLiteral("cod"), QStringLiteral("2")}});

    // One sample project with the titles of its plan and source beside their codes, since the rows
    // built from it store both.
    struct Project {
        QString code, title, county, plan, planTitle, source, sourceTitle;
        // Pairs of slot and amount, where the slot is the number at the end of the credit columns
        // (2 for atbar2) and not a chapter code such as 10200.
        QList<QPair<int, qint64>> chapterSlots;
    };
    // Later rows refer to these projects by position: the expense lines through Line::project, the
    // notifications through projects[2], the cover sheets through projects[0] and projects[1]. The
    // contracts database names the first two by their codes 1001 and 1002. A new project therefore
    // goes at the end, and its credits have to be added to the plan rows by hand.
    const QList<Project> projects = {
        {QStringLiteral("1001"),
         S("بازسازي دبستان شهيد بهشتي اروميه"),
         urmiaDistrict2,
         plan1,
         plan1Title,
         QStringLiteral("1"),
         sources[0].second,
         {{2, 12000000000}, {4, 1500000000}}},
        {QStringLiteral("1002"),
         S("احداث هنرستان فني خوي"),
         counties[1],
         plan1,
         plan1Title,
         QStringLiteral("1"),
         sources[0].second,
         {{2, 8500000000}, {9, 400000000}}},
        {QStringLiteral("2001"),
         S("تكميل سالن ورزشي چند منظوره مهاباد"),
         counties[2],
         plan2,
         plan2Title,
         QStringLiteral("2"),
         sources[1].second,
         {{2, 20000000000}, {8, 3000000000}}},
    };
    for (const Project &p : projects) {
        // Each project is written twice: here as an entry of the project list, then as a credit
        // row that repeats its code, title and county beside the figures.
        l.insert(QStringLiteral("list_proje"), {{QStringLiteral("cod_proje"), p.code},
                                                {QStringLiteral("onvan_proje"), p.title},
                                                {QStringLiteral("shahrstan"), p.county},
                                                {QStringLiteral("tarh"), p.plan},
                                                {QStringLiteral("manb"), p.source}});
        l.insert(QStringLiteral("atbar_ablagi"),
                 creditRow(p.plan, p.planTitle, p.code, p.title, p.county, p.source, p.sourceTitle, p.chapterSlots));
    }
    // The plan rows as the roll-up builds them from the project rows, every chapter without credit at 0.
    static const QRegularExpression slot(QStringLiteral("^(atbar|takhsis|daryafti)\\d+$"));
    // The pattern is anchored at both ends and asks for digits, so it takes atbar2 but neither
    // jam_atabr nor a bare atbar; the totals therefore have to be given in the row. `slot` is
    // static, which is what lets the inner lambda use it without capturing it.
    const auto planRow = [&l](Row row) {
        l.insert(QStringLiteral("sabt_takhsis"),
                 withZeroFigures(QStringLiteral("sabt_takhsis"), std::move(row),
                                 [](const QString &column) { return slot.match(column).hasMatch(); }));
    };
    // These constants are the sums over the projects of the first plan. Slot 2 holds
    // 12,000,000,000 + 8,500,000,000 = 20,500,000,000, of which 8/10 is 16,400,000,000 and 6/10 is
    // 12,300,000,000. With slots 4 and 9 the credit total is 20,500,000,000 + 1,500,000,000 +
    // 400,000,000 = 22,400,000,000. Nothing computes them here, so a change to a project's credits
    // has to be repeated in them.
    planRow({{QStringLiteral("barname"), plan1},
             {QStringLiteral("onvan_barname"), plan1Title},
             {QStringLiteral("cod_manb"), QStringLiteral("1")},
             {QStringLiteral("onvan_manb"), sources[0].second},
             {QStringLiteral("atbar2"), qint64(20500000000)},
             {QStringLiteral("atbar4"), qint64(1500000000)},
             {QStringLiteral("atbar9"), qint64(400000000)},
             {QStringLiteral("takhsis2"), qint64(16400000000)},
             {QStringLiteral("takhsis4"), qint64(1200000000)},
             {QStringLiteral("takhsis9"), qint64(320000000)},
             {QStringLiteral("daryafti2"), qint64(12300000000)},
             {QStringLiteral("daryafti4"), qint64(900000000)},
             {QStringLiteral("daryafti9"), qint64(240000000)},
             {QStringLiteral("jam_atabr"), qint64(22400000000)},
             {QStringLiteral("jam_tajhsis"), qint64(17920000000)},
             {QStringLiteral("jam_daryafti"), qint64(13440000000)}});
    // The second plan has a single project, so its figures are that project's own: 20,000,000,000
    // + 3,000,000,000 = 23,000,000,000 of credit, 18,400,000,000 allocated and 13,800,000,000
    // received.
    planRow({{QStringLiteral("barname"), plan2},
             {QStringLiteral("onvan_barname"), plan2Title},
             {QStringLiteral("cod_manb"), QStringLiteral("2")},
             {QStringLiteral("onvan_manb"), sources[1].second},
             {QStringLiteral("atbar2"), qint64(20000000000)},
             {QStringLiteral("atbar8"), qint64(3000000000)},
             {QStringLiteral("takhsis2"), qint64(16000000000)},
             {QStringLiteral("takhsis8"), qint64(2400000000)},
             {QStringLiteral("daryafti2"), qint64(12000000000)},
             {QStringLiteral("daryafti8"), qint64(1800000000)},
             {QStringLiteral("jam_atabr"), qint64(23000000000)},
             {QStringLiteral("jam_tajhsis"), qint64(18400000000)},
             {QStringLiteral("jam_daryafti"), qint64(13800000000)}});

    // One expense line before it is widened into a table row. It holds only what differs from line
    // to line; the loop below adds the project's titles, the chapter title and the parties of the
    // contract.
    struct Line {
        // A position in `projects`, not a project code; it is used as an index without a check.
        int project;
        // An empty contract marks a payment made outside any contract, such as petty cash.
        QString date, remittance, contract, chapter;
        double heading;
        QString headingTitle;
        qint64 amount;
    };
    // Amounts are positive even where the heading is a deduction, so the heading tells the
    // direction. Remittance 5188 has two lines: a statement of 3,250,000,000 and a prepayment
    // deduction of 450,000,000, which leaves the 2,800,000,000 its cover sheet shows as payable.
    // The settlements are smaller than what they settle: 180,000,000 against 250,000,000 of petty
    // cash leaves 70,000,000 open, and 150,000,000 against 400,000,000 of in-kind debt leaves
    // 250,000,000.
    const QList<Line> lines = {
        {0, sal + QStringLiteral("/02/10"), QStringLiteral("5101"), QStringLiteral("1401-12"), QStringLiteral("10200"),
         12, S("پيش پرداخت"), 1800000000},
        {0, sal + QStringLiteral("/04/22"), QStringLiteral("5188"), QStringLiteral("1401-12"), QStringLiteral("10200"),
         1, S("صورت وضعيت"), 3250000000},
        {0, sal + QStringLiteral("/04/22"), QStringLiteral("5188"), QStringLiteral("1401-12"), QStringLiteral("10200"),
         34, S("كسر پيش پرداخت"), 450000000},
        {1, sal + QStringLiteral("/03/05"), QStringLiteral("5142"), QStringLiteral("1402-07"), QStringLiteral("10200"),
         14, S("علي الحساب"), 900000000},
        {2, sal + QStringLiteral("/05/18"), QStringLiteral("5230"), QString(), QStringLiteral("70100"), 16,
         S("تنخواه گردان"), 120000000},
        // Petty cash handed out and partly settled, for the petty-cash report.
        {2, sal + QStringLiteral("/03/01"), QStringLiteral("5150"), QString(), QStringLiteral("70100"), 18,
         S("تنخواه واگذاري"), 250000000},
        {2, sal + QStringLiteral("/06/12"), QStringLiteral("5260"), QString(), QStringLiteral("70100"), 19,
         S("تسويه تنخواه"), 180000000},
        // In-kind debt and part of its settlement, and the prepayment of an older contract still owed.
        {0, sal + QStringLiteral("/05/02"), QStringLiteral("5201"), QString(), QStringLiteral("10200"), 158,
         S("بدهي جنسي"), 400000000},
        {0, sal + QStringLiteral("/06/10"), QStringLiteral("5240"), QString(), QStringLiteral("10200"), 159,
         S("تسويه بدهي جنسي"), 150000000},
        {0, sal + QStringLiteral("/03/12"), QStringLiteral("5150"), QStringLiteral("1390-05"), QStringLiteral("10200"),
         12, S("پيش پرداخت"), 700000000},
    };
    // The titles have to be the same words as in the company rows above and in the contracts
    // database, since the lines store the title and not the code.
    const QStringList companies = {S("شركت ساختماني آذر بنا"), S("شركت راه و ساختمان سهند")};
    // What a line copies from its contract (the rows of the contracts database below): the contract code within
    // the project, the company and the contractor.
    struct ContractParties {
        QString code, company, contractor;
    };
    // Keyed by contract number. The code counts contracts within one project, so 1401-12 and
    // 1402-07 are both "1" in different projects, while 1390-05 is the second contract of project
    // 1001. These values have to agree with k_g and the titles that loadContracts writes.
    const QHash<QString, ContractParties> contractParties = {
        {QStringLiteral("1401-12"), {QStringLiteral("1"), companies[0], S("محمد رضايي")}},
        {QStringLiteral("1402-07"), {QStringLiteral("1"), companies[1], S("علي اكبري")}},
        {QStringLiteral("1390-05"), {QStringLiteral("2"), companies[0], S("محمد رضايي")}},
    };
    // The statement type the lines of a statement's remittance carry from the office's other records, so that the
    // expense browser reaches the remittance's contractual cover sheet.
    const QHash<QString, QString> statementOfRemittance = {{QStringLiteral("5188"), S("صورت وضعيت موقت")}};
    for (const Line &ln : lines) {
        // QHash::value gives a default entry for a key it does not hold, so a line without a
        // contract gets empty code, company and contractor.
        const ContractParties parties = contractParties.value(ln.contract);
        const Project &p = projects[ln.project];
        // Stays empty when no chapter has the line's code. The search does not stop at a match, so
        // if a code stood twice in the list the last title would win.
        QString chapterTitle;
        for (const auto &[code, title] : chapters)
            if (code == ln.chapter) chapterTitle = title;
        // The line's date is used both as the payment date and as the remittance date, and the
        // payee is the county text of the project. The statement type is looked up by remittance
        // number alone, so both lines of 5188 get it and the others get an empty text.
        l.insert(QStringLiteral("zir_form_sabt_hazina"),
                 {{QStringLiteral("proje"), p.code},
                  {QStringLiteral("onvan_proje"), p.title},
                  {QStringLiteral("manb"), p.source},
                  {QStringLiteral("onvan_manb"), p.sourceTitle},
                  {QStringLiteral("barname"), p.plan},
                  {QStringLiteral("onvan_barname"), p.planTitle},
                  {QStringLiteral("riz_fasl"), ln.chapter},
                  {QStringLiteral("onvan_riz_fasl"), chapterTitle},
                  {QStringLiteral("giranda"), p.county},
                  {QStringLiteral("tarikh"), ln.date},
                  {QStringLiteral("mablag"), ln.amount},
                  {QStringLiteral("cod"), ln.heading},
                  {QStringLiteral("sarfasl"), ln.headingTitle},
                  {QStringLiteral("noe_pardakht"), S("نقدي")},
                  {QStringLiteral("sharh_pardakht"), S("پرداخت بابت ") + ln.headingTitle + S(" پروژه ") + p.title},
                  {QStringLiteral("havala"), ln.remittance},
                  {QStringLiteral("t_havale"), ln.date},
                  {QStringLiteral("gharardad"), ln.contract},
                  {QStringLiteral("k_g"), parties.code},
                  {QStringLiteral("sherkat"), parties.company},
                  {QStringLiteral("peymankar"), parties.contractor},
                  {QStringLiteral("noe_sorat_vaziyat"), statementOfRemittance.value(ln.remittance)}});
    }
    // A note the expense browser's notes button shows for the first project.
    l.insert(QStringLiteral("payam"), {{QStringLiteral("proje"), projects[0].code},
                                       {QStringLiteral("onvan_proje"), projects[0].title},
                                       {QStringLiteral("payam"), S("صورت وضعيت دوم پيمانكار در دست رسيدگي است")}});
    // Two credit notifications of the sports hall, the last one carrying the totals of both, and the credit
    // distribution of the schools plan over three counties.
    const Project &hall = projects[2];
    // Each notification is six amounts by position: the credits of three chapters, then the
    // receipts of the same three. The row below reads them as n[0] to n[5], so an amount of
    // nothing has to be written as 0 to keep the places.
    const QList<QList<qint64>> notices = {{9000000000LL, 0, 1000000000LL, 6000000000LL, 0, 500000000LL},
                                          {5000000000LL, 0, 0, 2000000000LL, 0, 0}};
    for (int i = 0; i < notices.size(); ++i) {
        const QList<qint64> &n = notices[i];
        // The two row totals are computed from the six amounts: the first notification gets
        // 9,000,000,000 + 0 + 1,000,000,000 = 10,000,000,000 of credit and 6,500,000,000 of
        // receipts, the second 5,000,000,000 and 2,000,000,000. The notification number comes from
        // the position, giving 1/1450 and 2/1450.
        Row row = {{QStringLiteral("tarh"), hall.plan},
                   {QStringLiteral("proje"), hall.code},
                   {QStringLiteral("manb"), hall.source},
                   {QStringLiteral("onvan_tarh"), hall.planTitle},
                   {QStringLiteral("onvan_proje"), hall.title},
                   {QStringLiteral("onvan_manb"), hall.sourceTitle},
                   {QStringLiteral("tarikh"), sal + (i == 0 ? QStringLiteral("/02/10") : QStringLiteral("/06/01"))},
                   {QStringLiteral("ablagh"), QStringLiteral("%1/1450").arg(i + 1)},
                   {QStringLiteral("atbar_fasl_aval"), n[0]},
                   {QStringLiteral("atbar_fasl_dovom"), n[1]},
                   {QStringLiteral("atbar_fasl_haftom"), n[2]},
                   {QStringLiteral("jam_atbar"), n[0] + n[1] + n[2]},
                   {QStringLiteral("daryafti_fasl_aval"), n[3]},
                   {QStringLiteral("daryafti_fasl_dovom"), n[4]},
                   {QStringLiteral("daryafti_fasl_haftom"), n[5]},
                   {QStringLiteral("jam_daryafti"), n[3] + n[4] + n[5]}};
        // Only the last notification carries the running totals, and these are constants:
        // 9,000,000,000 + 5,000,000,000 = 14,000,000,000 for the first chapter, 15,000,000,000 in
        // all, and 8,500,000,000 received. If a notification is added, the test moves to it by
        // itself but the constants have to be summed again.
        if (i + 1 == notices.size())
            row += Row{{QStringLiteral("jam_atbar_fasl_aval"), 14000000000LL},
                       {QStringLiteral("jam_atbar_fasl_dovom"), 0},
                       {QStringLiteral("jam_atbar_fasl_haftom"), 1000000000LL},
                       {QStringLiteral("jam_atbar_kol"), 15000000000LL},
                       {QStringLiteral("jam_daryafti_fasl_aval"), 8000000000LL},
                       {QStringLiteral("jam_daryafti_fasl_dovom"), 0},
                       {QStringLiteral("jam_daryafti_fasl_haftom"), 500000000LL},
                       {QStringLiteral("jam_daryafti_kol"), 8500000000LL}};
        l.insert(QStringLiteral("zir_form_ablagh"), row);
    }
    // Shares out chapter 10200 alone: 12,000,000,000 for the first county and 8,500,000,000 for
    // the second make 20,500,000,000, the sum the plan row holds in atbar2. That is why the totals
    // here are lower than the plan's whole credit of 22,400,000,000.
    Row distribution = {{QStringLiteral("barname"), plan1},
                        {QStringLiteral("onvan_barname"), plan1Title},
                        {QStringLiteral("manb"), QStringLiteral("1")},
                        {QStringLiteral("onvan_manb"), sources[0].second},
                        {QStringLiteral("mablagh_tarh_10200"), 20500000000LL},
                        {QStringLiteral("shahr01_10200"), 12000000000LL},
                        {QStringLiteral("shahr02_10200"), 8500000000LL},
                        {QStringLiteral("proje_10200"), 20500000000LL},
                        {QStringLiteral("jam_shahr01"), 12000000000LL},
                        {QStringLiteral("jam_shahr02"), 8500000000LL},
                        {QStringLiteral("jam_kol"), 20500000000LL},
                        {QStringLiteral("jam_tarh"), 20500000000LL}};
    // The sums of the chapters and counties with no amount are 0, as the distribution window stores them.
    l.insert(QStringLiteral("tozie_tarh"),
             withZeroFigures(QStringLiteral("tozie_tarh"), distribution, [](const QString &column) {
                 // Only the sums by chapter and by county are set to 0. A plan or county amount
                 // for another chapter matches neither prefix and stays out of the row, and the
                 // sums given above keep their values.
                 return column.startsWith(QStringLiteral("proje_")) || column.startsWith(QStringLiteral("jam_shahr"));
             }));
    // A raw remittance of the first contract and an inquiry letter.
    l.insert(QStringLiteral("havale_kham"), {{QStringLiteral("sh_havale"), QStringLiteral("5188")},
                                             {QStringLiteral("t_havale"), sal + QStringLiteral("/04/22")},
                                             {QStringLiteral("manb"), S("استاني")},
                                             {QStringLiteral("gharardad"), QStringLiteral("1401-12")},
                                             {QStringLiteral("erja"), S("دفتر مديركل")},
                                             {QStringLiteral("tarh"), projects[0].plan},
                                             {QStringLiteral("proje"), projects[0].code},
                                             {QStringLiteral("onvan_proje"), projects[0].title},
                                             {QStringLiteral("sherkat"), companies[0]},
                                             {QStringLiteral("noe_havale"), S("صورت وضعيت موقت")},
                                             {QStringLiteral("kol_karkard"), qint64(5000000000)},
                                             {QStringLiteral("karkard_ghabl"), qint64(3250000000)},
                                             {QStringLiteral("mizan_motalebat"), qint64(1750000000)}});
    // The cover sheets of three remittances: the first contract's second statement, the technical school's
    // payment on account and the county's petty cash, so each cover window opens on a sheet.
    l.insert(QStringLiteral("rokesh_peymani"), {{QStringLiteral("tarh"), projects[0].plan},
                                                {QStringLiteral("onvan_tarh"), projects[0].planTitle},
                                                {QStringLiteral("proje"), projects[0].code},
                                                {QStringLiteral("onvan_proje"), projects[0].title},
                                                {QStringLiteral("k_g"), QStringLiteral("1")},
                                                {QStringLiteral("garardad"), QStringLiteral("1401-12")},
                                                {QStringLiteral("havale"), QStringLiteral("5188")},
                                                {QStringLiteral("tarikh"), sal + QStringLiteral("/04/22")},
                                                {QStringLiteral("sorat_vazyat"), S("صورت وضعيت موقت")},
                                                {QStringLiteral("shomare_sorat_vazyat"), QStringLiteral("2")},
                                                {QStringLiteral("cod_manb1"), projects[0].source},
                                                // The credit place as the save finds it: the first line's source
                                                // and its title.
                                                {QStringLiteral("cod_tamin_atbar"), projects[0].source},
                                                {QStringLiteral("onvan_mahal"), projects[0].sourceTitle},
                                                {QStringLiteral("fasl_pardakht"), QStringLiteral("10200")},
                                                {QStringLiteral("kol_karkard_vazyat"), qint64(5000000000)},
                                                {QStringLiteral("kol_karkard_gabli"), qint64(1750000000)},
                                                // The figures are those the sheet's own columns make: the gross
                                                // amount is the cumulative work less the previous work, and the
                                                // remaining credit after it is the remaining before less the total.
                                                {QStringLiteral("mablag_navije"), qint64(3250000000)},
                                                {QStringLiteral("jam_kol_sorat_vazyat"), qint64(3250000000)},
                                                {QStringLiteral("pish_pardakht_jary"), qint64(450000000)},
                                                {QStringLiteral("jam_kosorat"), qint64(450000000)},
                                                {QStringLiteral("mablag_gabel_pardakht"), qint64(2800000000)},
                                                {QStringLiteral("pish_pardakht"), qint64(1800000000)},
                                                {QStringLiteral("mande_e_p_feli"), qint64(5050000000)},
                                                {QStringLiteral("mande_e_p_ghabli"), qint64(1800000000)},
                                                // The cheques of the payment, dated as the cover completes a
                                                // cheque date: with the year in four digits (as the trust cover
                                                // does too; the temporary cover keeps "yy/mm/dd").
                                                {QStringLiteral("chek_bime"), QStringLiteral("318245")},
                                                {QStringLiteral("t_chek_bime"), chequeDay(QStringLiteral("/04/25"))},
                                                {QStringLiteral("chek_maliat"), QStringLiteral("318246")},
                                                {QStringLiteral("t_chek_maliat"), chequeDay(QStringLiteral("/04/25"))},
                                                {QStringLiteral("chek_khales"), QStringLiteral("318247")},
                                                {QStringLiteral("t_chek_khales"), chequeDay(QStringLiteral("/04/28"))},
                                                {QStringLiteral("bank"), S("بانك ملي ايران")},
                                                {QStringLiteral("shobe_bank"), S("شعبه مركزي اروميه")},
                                                {QStringLiteral("shaba"), QStringLiteral("IR820170000000110987654321")},
                                                {QStringLiteral("shobe"), S("شعبه مركزي تامين اجتماعي اروميه")},
                                                {QStringLiteral("vaziat_proje"), S("تحويل موقت")}});
    // Repeats remittance 5142 from the expense lines: the same contract, date and 900,000,000, so
    // the sheet and the line have to be changed together. No percentage or deduction applies,
    // which is why the payment on account and the total are the same amount.
    l.insert(QStringLiteral("rokesh_movaghat"),
             {{QStringLiteral("tarh"), projects[1].plan},
              {QStringLiteral("onvan_tarh"), projects[1].planTitle},
              {QStringLiteral("proje"), projects[1].code},
              {QStringLiteral("onvan_proje"), projects[1].title},
              {QStringLiteral("k_g"), QStringLiteral("1")},
              {QStringLiteral("garardad"), QStringLiteral("1402-07")},
              {QStringLiteral("havala"), QStringLiteral("5142")},
              {QStringLiteral("t_havala"), sal + QStringLiteral("/03/05")},
              {QStringLiteral("fasl_pardakhti"), QStringLiteral("10200")},
              {QStringLiteral("ala_hesab"), qint64(900000000)},
              {QStringLiteral("mablagh_avaliye"), qint64(900000000)},
              {QStringLiteral("jam"), qint64(900000000)},
              {QStringLiteral("darsad_p"), qint64(0)},
              {QStringLiteral("sharh_pardakht"), S("علي الحساب پيمانكار ") + projects[1].title},
              {QStringLiteral("chek_bime"), QStringLiteral("318190")},
              {QStringLiteral("t_chek_bime"), sal + QStringLiteral("/03/08")},
              {QStringLiteral("chek_maliat"), QStringLiteral("318191")},
              {QStringLiteral("t_chek_maliat"), sal + QStringLiteral("/03/08")}});
    // The credit figures are computed by the same function as the project's credit row, so the two
    // cannot drift apart: 8,900,000,000 of credit, 7,120,000,000 allocated and 5,340,000,000
    // received. With deductions of 0 the payable amount equals the remittance, 120,000,000.
    l.insert(QStringLiteral("rokesh_amani"),
             {{QStringLiteral("tarh"), projects[1].plan},
              {QStringLiteral("onvan_tarh"), projects[1].planTitle},
              {QStringLiteral("proje"), projects[1].code},
              {QStringLiteral("onvan_proje"), projects[1].title},
              {QStringLiteral("havala"), QStringLiteral("5230")},
              {QStringLiteral("t_havala"), sal + QStringLiteral("/05/18")},
              {QStringLiteral("manb"), projects[1].source},
              {QStringLiteral("onvan_manb"), projects[1].sourceTitle},
              {QStringLiteral("fasl_pardakhti"), QStringLiteral("70100")},
              {QStringLiteral("mablagh_havala_pardakhti"), qint64(120000000)},
              // The credit figures the save copies from the project's first credit row.
              {QStringLiteral("atbar"), creditTotals(projects[1].chapterSlots).credit},
              {QStringLiteral("takhsis"), creditTotals(projects[1].chapterSlots).allocation},
              {QStringLiteral("daryafti"), creditTotals(projects[1].chapterSlots).received},
              {QStringLiteral("jam_kosorat"), qint64(0)},
              {QStringLiteral("mablagh_ghabel_pardakht"), qint64(120000000)},
              {QStringLiteral("jam"), qint64(120000000)},
              {QStringLiteral("sharh_pardakht"), S("تنخواه گردان ") + projects[1].title},
              {QStringLiteral("chek_bime"), QStringLiteral("318260")},
              {QStringLiteral("t_chek_bime"), chequeDay(QStringLiteral("/05/20"))}});
    // The clearance sheet of the first contract: the tax office and the insurance have cleared the contractor, the
    // article 38 insurance has sent its debt notice, the temporary deposit waits.
    l.insert(QStringLiteral("mofasa_hesab"), {{QStringLiteral("proje"), projects[0].code},
                                              {QStringLiteral("onvan_proje"), projects[0].title},
                                              {QStringLiteral("k_g"), QStringLiteral("1")},
                                              {QStringLiteral("mablagh_darai"), qint64(19200000000)},
                                              {QStringLiteral("bedehi_sh_darai"), QStringLiteral("4521")},
                                              {QStringLiteral("bedehi_t_darai"), sal + QStringLiteral("/05/10")},
                                              {QStringLiteral("mofasa_sh_darai"), QStringLiteral("6187")},
                                              {QStringLiteral("mofasa_t_darai"), sal + QStringLiteral("/06/14")},
                                              {QStringLiteral("mablagh_bime"), qint64(19200000000)},
                                              {QStringLiteral("bedehi_sh_bime"), QStringLiteral("28716")},
                                              {QStringLiteral("bedehi_t_bime"), sal + QStringLiteral("/05/03")},
                                              {QStringLiteral("mofasa_sh_bime"), QStringLiteral("31902")},
                                              {QStringLiteral("mofasa_t_bime"), sal + QStringLiteral("/06/20")},
                                              {QStringLiteral("mablagh_made38"), qint64(1200000000)},
                                              {QStringLiteral("bedehi_sh_made38"), QStringLiteral("7703")},
                                              {QStringLiteral("bedehi_t_made38"), sal + QStringLiteral("/05/21")},
                                              {QStringLiteral("mablagh_seporde_m"), qint64(960000000)}});
    // The letter has its own fixed dates, which do not follow the fiscal year. The row gives
    // data_sabt itself, so the Loader's stamping passes over it, and the date goes in whatever
    // type the column has.
    l.insert(QStringLiteral("main_information"), {{QStringLiteral("radif"), 1},
                                                  {QStringLiteral("shomare_name"), QStringLiteral("87/1024")},
                                                  {QStringLiteral("tarikh_name"), QStringLiteral("87/03/12")},
                                                  {QStringLiteral("moteghazi"), S("علي اكبري")},
                                                  {QStringLiteral("noe_vahed"), S("كارگاه توليدي")},
                                                  {QStringLiteral("estelam"), S("موافقت اصولي")},
                                                  {QStringLiteral("goroh"), S("صنايع غذايي")},
                                                  {QStringLiteral("cod_zabte"), S("ضابطه حريم رودخانه")},
                                                  {QStringLiteral("mokhtasat_n"), S("37°33'12\"")},
                                                  {QStringLiteral("mokhtasat_e"), S("45°04'30\"")},
                                                  {QStringLiteral("organ"), S("اداره كل حفاظت محيط زيست")},
                                                  {QStringLiteral("shahrstan2"), S("خوي")},
                                                  {QStringLiteral("karshenas"), S("رضا محمدي")},
                                                  {QStringLiteral("vazeyat"), S("در دست بررسي")},
                                                  {QStringLiteral("molahezat"), S("بازديد ميداني انجام شد")},
                                                  {QStringLiteral("address"), S("اروميه، شهرك صنعتي، خيابان سوم")},
                                                  {QStringLiteral("data_sabt"), l.stampDate}});
    // One test covers all inserts above, as the Loader keeps the first failure and its words in
    // *error. It has to come before the commit; otherwise the rows written before the failure
    // would be kept, and the plan among them would make the next call take the load for complete.
    if (!l.ok) return false;
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    return true;
}

// Loads the contracts the per-year rows refer to. It has a probe and a transaction of its own
// because it works on another database: if it fails, the per-year sample is already committed, and
// the next call finds that one loaded and tries only what is still lacking.
bool loadContracts(QSqlDatabase db, const QString &dateOfDay, QString *error) {
    QSqlQuery probe(db);
    // Both the clause and the bound values are taken from this one condition, so the values fit
    // the places the clause leaves for them.
    const Condition known = Condition::equals(QStringLiteral("garardad"), QStringLiteral("1401-12"));
    if (!execBound(probe,
                   QStringLiteral("SELECT COUNT(*) FROM ") + quoteIdentifier(db, QStringLiteral("gharardadha")) +
                       known.whereClause(dialectOf(db)),
                   known.values(dialectOf(db)), error) ||
        !probe.next())
        return false;
    // Contract 1401-12 stands for all three contracts, which are written in one transaction with
    // it.
    if (probe.value(0).toLongLong() > 0) return true;
    Transaction tx(db);
    if (!tx.isActive()) {
        if (error) *error = tx.error();
        return false;
    }
    Loader l(db, error, dateOfDay);
    // The amounts add up within the row: 18,000,000,000 for the contract and 1,200,000,000 of
    // extra work give jam_kol1 = 19,200,000,000, and with both supplements at 0 the overall total
    // is the same. The codes of company, contractor, county and status are those given to the
    // lookup rows in the per-year database.
    l.insert(QStringLiteral("gharardadha"), {{QStringLiteral("proje"), QStringLiteral("1001")},
                                             {QStringLiteral("onvan_proje"), S("بازسازي دبستان شهيد بهشتي اروميه")},
                                             {QStringLiteral("barname"), QStringLiteral("30146306")},
                                             {QStringLiteral("onvan_barname"), S("تخريب و بازسازي مدارس فرسوده")},
                                             {QStringLiteral("manb"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_manb"), S("اعتبارات استاني")},
                                             {QStringLiteral("k_g"), QStringLiteral("1")},
                                             {QStringLiteral("sharkat"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_sharkat"), S("شركت ساختماني آذر بنا")},
                                             {QStringLiteral("paymankar"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_paymankar"), S("محمد رضايي")},
                                             {QStringLiteral("payman"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_payman"), S("پيماني")},
                                             {QStringLiteral("shahrestan"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_shahrestan"), S("اروميه")},
                                             {QStringLiteral("garardad"), QStringLiteral("1401-12")},
                                             {QStringLiteral("t_garardad"), QStringLiteral("01/08/14")},
                                             {QStringLiteral("mozo"), S("بازسازي و مقاوم سازي ساختمان آموزشي")},
                                             {QStringLiteral("m_1peyman"), qint64(18000000000)},
                                             {QStringLiteral("azafekar"), qint64(1200000000)},
                                             {QStringLiteral("jam_kol1"), qint64(19200000000)},
                                             // The register's running totals of the two supplements, which have
                                             // no amounts yet.
                                             {QStringLiteral("jam_kol2"), qint64(0)},
                                             {QStringLiteral("jam_kol3"), qint64(0)},
                                             {QStringLiteral("jam_kol"), qint64(19200000000)},
                                             {QStringLiteral("vazeyat_proje"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_vazeyat_proje"), S("تحويل موقت")}});
    // k_g is "1" again because the code counts within the project, and this is the first contract
    // of project 1002. There is no extra work, so the total equals the contract amount of
    // 9,500,000,000.
    l.insert(QStringLiteral("gharardadha"), {{QStringLiteral("proje"), QStringLiteral("1002")},
                                             {QStringLiteral("onvan_proje"), S("احداث هنرستان فني خوي")},
                                             {QStringLiteral("barname"), QStringLiteral("30146306")},
                                             {QStringLiteral("onvan_barname"), S("تخريب و بازسازي مدارس فرسوده")},
                                             {QStringLiteral("manb"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_manb"), S("اعتبارات استاني")},
                                             {QStringLiteral("k_g"), QStringLiteral("1")},
                                             {QStringLiteral("sharkat"), QStringLiteral("2")},
                                             {QStringLiteral("onvan_sharkat"), S("شركت راه و ساختمان سهند")},
                                             {QStringLiteral("paymankar"), QStringLiteral("2")},
                                             {QStringLiteral("onvan_paymankar"), S("علي اكبري")},
                                             {QStringLiteral("payman"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_payman"), S("پيماني")},
                                             {QStringLiteral("shahrestan"), QStringLiteral("2")},
                                             {QStringLiteral("onvan_shahrestan"), S("خوي")},
                                             {QStringLiteral("garardad"), QStringLiteral("1402-07")},
                                             {QStringLiteral("t_garardad"), QStringLiteral("02/03/01")},
                                             {QStringLiteral("mozo"), S("احداث ساختمان هنرستان")},
                                             {QStringLiteral("m_1peyman"), qint64(9500000000)},
                                             {QStringLiteral("jam_kol1"), qint64(9500000000)},
                                             {QStringLiteral("jam_kol2"), qint64(0)},
                                             {QStringLiteral("jam_kol3"), qint64(0)},
                                             {QStringLiteral("jam_kol"), qint64(9500000000)}});
    // An older contract handed over provisionally, of handover type 5, with a prepayment still owed.
    l.insert(QStringLiteral("gharardadha"), {{QStringLiteral("proje"), QStringLiteral("1001")},
                                             {QStringLiteral("onvan_proje"), S("بازسازي دبستان شهيد بهشتي اروميه")},
                                             {QStringLiteral("barname"), QStringLiteral("30146306")},
                                             {QStringLiteral("onvan_barname"), S("تخريب و بازسازي مدارس فرسوده")},
                                             {QStringLiteral("manb"), QStringLiteral("1")},
                                             {QStringLiteral("onvan_manb"), S("اعتبارات استاني")},
                                             {QStringLiteral("k_g"), QStringLiteral("2")},
                                             {QStringLiteral("onvan_sharkat"), S("شركت ساختماني آذر بنا")},
                                             {QStringLiteral("onvan_paymankar"), S("محمد رضايي")},
                                             {QStringLiteral("vagozari"), QStringLiteral("5")},
                                             {QStringLiteral("onvan_shahrestan"), S("اروميه")},
                                             {QStringLiteral("garardad"), QStringLiteral("1390-05")},
                                             {QStringLiteral("t_garardad"), QStringLiteral("90/05/10")},
                                             {QStringLiteral("m_1peyman"), qint64(6000000000)},
                                             {QStringLiteral("jam_kol1"), qint64(6000000000)},
                                             {QStringLiteral("jam_kol2"), qint64(0)},
                                             {QStringLiteral("jam_kol3"), qint64(0)},
                                             {QStringLiteral("jam_kol"), qint64(6000000000)},
                                             {QStringLiteral("onvan_vazeyat_proje"), S("تحويل موقت")},
                                             {QStringLiteral("t_vazyat"), QStringLiteral("95/02/01")}});
    // As in the per-year load, the inserts are judged together here, and a failed one keeps the
    // commit from being reached.
    if (!l.ok) return false;
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    return true;
}

// A few payment documents of the tracking table, at different departments.
bool loadTracking(QSqlDatabase db, const QString &dateOfDay, QString *error) {
    // countRows reports a failure as a negative number, so three results have to be told apart:
    // below 0 the count failed, above 0 the sample is there, and exactly 0 lets the load go on.
    // Testing only for "not 0" would take a failed count for a loaded sample.
    const qint64 known = countRows(db, QStringLiteral("monitor"),
                                   Condition::equals(QStringLiteral("havale"), QStringLiteral("1401-501")), error);
    if (known < 0) return false;
    if (known > 0) return true;
    Transaction tx(db);
    Loader l(db, error, dateOfDay);
    // radif, payee, remittance, contract, type, entry date, review state, credits state
    const QList<QStringList> documents = {
        {QStringLiteral("1"), S("شركت ساختماني آذر بنا"), QStringLiteral("1401-501"), QStringLiteral("1401-12"),
         S("وضعيت"), QStringLiteral("05/09/20"), QStringLiteral("2"), QStringLiteral("1")},
        {QStringLiteral("2"), S("شركت راه و ساختمان سهند"), QStringLiteral("1401-502"), QStringLiteral("1402-07"),
         S("پيش پرداخت"), QStringLiteral("05/09/21"), QStringLiteral("2"), QStringLiteral("2")},
        {QStringLiteral("3"), S("محمد رضايي"), QStringLiteral("1401-503"), QString(), S("تنخواه"),
         QStringLiteral("05/09/22"), QString(), QString()},
    };
    // The fields are read by position, in the order given above the list, so each document needs
    // all eight, with an empty text where it has none. The entry date comes from the document and
    // is therefore not replaced by the Loader's stamp; the user and the time are still stamped
    // where the table has those columns.
    for (const QStringList &d : documents)
        l.insert(QStringLiteral("monitor"), {{QStringLiteral("radif"), d[0].toLongLong()},
                                             {QStringLiteral("sherkat"), d[1]},
                                             {QStringLiteral("havale"), d[2]},
                                             {QStringLiteral("gharardad"), d[3]},
                                             {QStringLiteral("noe_sanad"), d[4]},
                                             {QStringLiteral("sal"), QStringLiteral("05")},
                                             {QStringLiteral("date_sabt"), d[5]},
                                             {QStringLiteral("residgi"), d[6]},
                                             {QStringLiteral("etebarat"), d[7]},
                                             {QStringLiteral("t"), 0}});
    if (!l.ok) return false;
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    return true;
}

} // namespace

// Runs the loads one after another and stops at the first that fails. Each database commits on its
// own, so a failure in a later one leaves the earlier ones loaded; calling again is the way to go
// on, since a loaded database is recognised and passed over. `error` has to point to a string,
// because the failure branches write to it without a test.
bool loadSampleData(Connections &connections, QString *error) {
    QSqlDatabase perYear = connections.perYear();
    if (!perYear.isOpen()) {
        *error = connections.lastError();
        return false;
    }
    // Every sample row is stamped as if written on a day early in the fiscal year.
    const QString sal = fiscalYearOf(perYear);
    // With a fiscal year of "05" this is "05/01/15". The same date goes to all three loads, so
    // rows of different databases carry the same day unless a row brings its own.
    const QString dateOfDay = sal + QStringLiteral("/01/15");
    // The per-year load comes first because the other databases repeat its codes; if it fails,
    // neither of them is opened from here.
    if (!loadPerYear(perYear, sal, dateOfDay, error)) return false;
    QSqlDatabase contracts = connections.contracts();
    if (!contracts.isOpen()) {
        *error = connections.lastError();
        return false;
    }
    if (!loadContracts(contracts, dateOfDay, error)) return false;
    // Only editions with tracking reach the tracking database.
    if (!connections.edition() || !connections.edition()->features.monitoringAction) return true;
    // Asked for only after the edition has been tested. Without an edition, or in one without
    // tracking, the function has already returned true with two databases loaded, which counts as
    // a complete sample.
    QSqlDatabase tracking = connections.tracking();
    if (!tracking.isOpen()) {
        *error = connections.lastError();
        return false;
    }
    return loadTracking(tracking, dateOfDay, error);
}

} // namespace vartash::db
