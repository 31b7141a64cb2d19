/*
 * Fills an empty per-year database with seeded pseudo-random rows and hands out one shared
 * connection for each line count. Generation runs from sources to project credit rows, then plan
 * and source totals, then expense lines, and the later steps reuse the pairs the credit step
 * remembered. Every random choice comes from one generator in a fixed order, so adding, removing
 * or moving a draw changes all the data after it. The open functions generate only when the file
 * is missing.
 */
#include "year_generator.h"

#include "db/schema.h"
#include "db/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <set>

using namespace Qt::StringLiterals;

namespace vartash::bench {

namespace {

// Holds indexes, not codes. The code functions turn the same index into the same text each time,
// so an expense line matches its credit row exactly, odd letters and trailing blanks included.
struct CreditRow {
    int plan;
    int project;
    int source;
};

// Heading codes the lines carry: every set of the paid-amount rule and its variants, the previous-years and
// contract codes, sub-codes, and codes in no set. The first ones are the common payments.
const double kCodes[] = {
    1,     2,     18,    19,  12,   13,    14,   15,  70,   101.5, 102.1, 160,  167, 3,     5,   7,     9,     10,
    11,    11.5,  16,    17,  20,   25,    28.5, 29,  34,   35,    36,    37,   38,  39,    40,  41,    42,    46,
    47,    48,    48.1,  49,  50,   50.2,  51,   55,  62.5, 63,    64,    64.5, 65,  66,    67,  68,    69,    71,
    75,    78.5,  79,    80,  88.1, 89,    90,   91,  92,   93,    94,    101,  106, 109.3, 110, 110.3, 110.5, 111,
    111.5, 113.5, 114.5, 125, 127,  127.2, 141,  143, 145,  147,   150,   152,  158, 159,   164, 165,   166,   168,
    169,   170,   170.5, 171, 172,  173,   174,  175, 176,  177,   178,   179,  180, 181,   0,   -3};
// A line picks its chapter here with a literal 10, so the table and that number must change
// together.
const char *const kChapters[] = {"10100", "10200", "10300", "20100", "30100",
                                 "40100", "50100", "60100", "70100", "70200"};

// The first 14 indexes give the fixed codes and later ones count on from 1000, so index 14 gives
// 1014. All are digits only, which the numeric Cod column in generateYear relies on.
QString sourceCode(int i) {
    static const QStringList fixed = {u"1"_s,  u"47"_s, u"53"_s, u"55"_s,     u"56"_s,       u"58"_s,       u"62"_s,
                                      u"64"_s, u"65"_s, u"66"_s, u"520000"_s, u"40601067"_s, u"90200200"_s, u"2"_s};
    return i < fixed.size() ? fixed[i] : QString::number(1000 + i);
}

// Plan numbers, with twins that differ only by ي/ی or by a trailing blank.
QString planCode(int i) {
    // Index 43 gives 30301ي and index 44 steps back to the same number for 30301ی. Index 45
    // repeats index 40 with a blank, "30280 ". The recursion ends after one step, because i - 5
    // then has remainder 0.
    switch (i % 40) {
    case 3:
        return QString::number(30000 + i * 7) + u"ي"_s;
    case 4:
        return QString::number(30000 + (i - 1) * 7) + u"ی"_s;
    case 5:
        return planCode(i - 5) + u" "_s;
    case 6:
        return QString::number(i % 9 + 1) + u"ض"_s + QString::number(200 + i);
    default:
        return QString::number(30000 + i * 7);
    }
}

// Project codes, with twins that differ only by a trailing blank or by ك/ک.
QString projectCode(int i) {
    // Index 7 gives "1000006 ", the twin of index 6, while 8 and 9 both carry 1000008 with the two
    // letter forms.
    switch (i % 97) {
    case 7:
        return projectCode(i - 1) + u" "_s;
    case 8:
        return QString::number(1000000 + i) + u"ک"_s;
    case 9:
        return QString::number(1000000 + i - 1) + u"ك"_s;
    default:
        return QString::number(1000000 + i);
    }
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Runs the prepared statement with the values bound so far. *error is written only on failure, and
// the next row's binding starts again at the first placeholder.
bool exec(QSqlQuery &q, QString *error) {
    if (q.exec()) return true;
    *error = q.lastError().text();
    return false;
}

} // namespace

bool generateYear(const QSqlDatabase &db, const YearShape &shape, QString *error) {
    const db::SchemaResult schema = db::ensureSchema(db, db::DatabaseRole::PerYear);
    if (!schema.ok()) {
        *error = schema.error;
        return false;
    }
    QRandomGenerator rng(shape.seed);
    // Gives 0 to n - 1, so n must be positive.
    const auto pick = [&](int n) { return int(rng.bounded(quint32(n))); };
    // The argument is in thousandths: chance(5) is true about once in 200 draws. It uses up a draw
    // whether true or false.
    const auto chance = [&](int perThousand) { return int(rng.bounded(1000u)) < perThousand; };

    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }

    QSqlQuery q(db);
    q.prepare(u"INSERT INTO Manb (Cod, Manb) VALUES (?, ?)"_s);
    for (int s = 0; s < shape.sources; ++s) {
        q.addBindValue(sourceCode(s).toLongLong());
        q.addBindValue(u"منبع "_s + sourceCode(s));
        if (!exec(q, error)) return false;
    }

    // Project credit rows: each project in one to three sources.
    QVector<CreditRow> credit;
    q.prepare(u"INSERT INTO atbar_ablagi (barname, proje, cod_manb, shahrstan, jam_atabr, jam_tajhsis, jam_daryafti, "
              "atbar1, atbar2, atbar3, atbar4, atbar5, atbar6, atbar7, atbar8, atbar9, atbar10) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Collects each plan and source pair once, however many projects share it. Being ordered, it
    // also gives the plan rows, and the draws made for them, the same order in every run.
    std::set<std::pair<int, int>> planSources;
    for (int p = 0; p < shape.projects; ++p) {
        // Projects go round the plans in turn: with 300 plans, projects 1 and 301 both belong to
        // plan 1.
        const int plan = p % shape.plans;
        const int n = 1 + pick(3);
        std::set<int> used;
        for (int k = 0; k < n; ++k) {
            const int source = pick(shape.sources);
            // A repeated source is skipped, not drawn again, so draws of 4, 4 and 9 leave two
            // rows. The first draw is always kept, so every project has at least one credit row.
            if (!used.insert(source).second) continue;
            credit.push_back({plan, p, source});
            planSources.insert({plan, source});
            const qint64 atbar = qint64(pick(1000000)) * 1000;
            q.addBindValue(planCode(plan));
            q.addBindValue(projectCode(p));
            q.addBindValue(sourceCode(source));
            q.addBindValue(u"شهرستان "_s + QString::number(p % 14));
            q.addBindValue(chance(5) ? QVariant(u"نامعلوم"_s) : QVariant(atbar));
            q.addBindValue(atbar / 2);
            q.addBindValue(atbar / 3);
            for (int c = 0; c < 10; ++c) q.addBindValue(c == pick(10) ? atbar : qint64(0));
            if (!exec(q, error)) return false;
        }
    }

    q.prepare(u"INSERT INTO sabt_takhsis (barname, cod_manb, jam_atabr, jam_tajhsis, jam_daryafti) "
              "VALUES (?, ?, ?, ?, ?)"_s);
    for (const auto &[plan, source] : planSources) {
        // Widened before multiplying, because 999999 * 10000 does not fit in 32 bits.
        const qint64 atbar = qint64(pick(1000000)) * 10000;
        q.addBindValue(planCode(plan));
        q.addBindValue(sourceCode(source));
        q.addBindValue(atbar);
        q.addBindValue(atbar / 2);
        q.addBindValue(atbar / 4);
        if (!exec(q, error)) return false;
    }

    q.prepare(u"INSERT INTO zir_form_sabt_hazina (barname, proje, manb, riz_fasl, giranda, tarikh, mablag, cod, "
              "noe_pardakht, gharardad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Six lines in ten take one of the first 13 codes, 1 to 167 in table order. The rest draw from
    // the whole table, so reordering it changes which codes are common.
    const int codeCount = int(std::size(kCodes));
    for (int i = 0; i < shape.lines; ++i) {
        // Plan, project and source come from one credit row, so they agree unless changed below.
        // The list must not be empty, which needs at least one project.
        const CreditRow &row = credit[pick(int(credit.size()))];
        QString project = projectCode(row.project);
        QString source = sourceCode(row.source);
        if (chance(3)) project += u" "_s; // a line whose project has no credit row of its own
        if (chance(2)) source = sourceCode(pick(shape.sources));
        q.addBindValue(planCode(row.plan));
        q.addBindValue(project);
        q.addBindValue(source);

        QVariant chapter = QString::fromLatin1(kChapters[pick(10)]);
        if (chance(15)) chapter = chance(500) ? QVariant(QMetaType::fromType<QString>()) : QVariant(u"99999"_s);
        q.addBindValue(chapter);
        // The same remainder as in the credit rows, so a line names its project's county.
        q.addBindValue(u"شهرستان "_s + QString::number(row.project % 14));

        const int month = 1 + pick(12), day = 1 + pick(month <= 6 ? 31 : 30);
        QVariant date = u"96/"_s + twoDigits(month) + u"/"_s + twoDigits(day);
        // About one date in a hundred loses its padding: 96/03/07 becomes 96/3/7, which sorts as
        // text after 96/12/30.
        if (chance(10))
            date = u"96/%1/%2"_s.arg(month).arg(day);
        else if (chance(5))
            date = chance(500) ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString());
        q.addBindValue(date);

        // Amounts: mostly whole rials, a few texts the house rule reads or refuses, fractions and nulls.
        QVariant amount = qint64(1 + pick(500000)) * 1000;
        // Must come before the odd values below, while the amount is still a whole number.
        if (chance(10)) amount = -amount.toLongLong();
        if (chance(20)) {
            switch (pick(6)) {
            case 0:
                amount = QVariant(QMetaType::fromType<qint64>());
                break;
            case 1:
                amount = u"نامعلوم"_s;
                break;
            case 2:
                amount = u"1,250,000"_s;
                break;
            case 3:
                amount = u"۱۲۳۴۰۰۰"_s;
                break;
            case 4:
                amount = 12.5;
                break;
            default:
                amount = QString();
                break;
            }
        }
        q.addBindValue(amount);

        // Common payments first: a skewed pick over the code list.
        QVariant code = kCodes[chance(600) ? pick(13) : pick(codeCount)];
        if (chance(5)) code = chance(500) ? QVariant(QMetaType::fromType<double>()) : QVariant(u"x"_s);
        q.addBindValue(code);
        q.addBindValue(chance(20) ? u"اسناد خزانه"_s : u"عادي"_s);
        // Projects 700 apart share a contract: 5 and 705 both give G-5.
        q.addBindValue(chance(300) ? QVariant(u"G-"_s + QString::number(row.project % 700))
                                   : QVariant(QMetaType::fromType<QString>()));
        if (!exec(q, error)) return false;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        return false;
    }
    return true;
}

QSqlDatabase openGeneratedYear(const QString &folder) {
    return openGeneratedYear(folder, YearShape{}.lines);
}

// The line count alone names the connection and the file: 50000 gives bench_year_50000 and
// year_50000.sqlite.
QSqlDatabase openGeneratedYear(const QString &folder, int lines) {
    // One connection a file a run, however many benchmarks ask.
    const bool full = lines == YearShape{}.lines;
    const QString connection = full ? QStringLiteral("bench_year") : QStringLiteral("bench_year_%1").arg(lines);
    // Returns before the folder is looked at, so the first call for a line count decides which
    // file later calls get.
    if (QSqlDatabase::contains(connection)) return QSqlDatabase::database(connection);
    const QString path =
        QDir(folder).filePath(full ? QStringLiteral("year_1m.sqlite") : QStringLiteral("year_%1.sqlite").arg(lines));
    // Checked before opening, since SQLite creates a missing file.
    const bool exists = QFileInfo::exists(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open()) qFatal("cannot open %s", qPrintable(path));
    QString error;
    YearShape shape;
    shape.lines = lines;
    // An existing file is kept as it is, so a changed seed, shape default or generator takes
    // effect only once the file is deleted.
    if (!exists && !generateYear(db, shape, &error)) qFatal("generating the year failed: %s", qPrintable(error));
    // A year generated before an index was declared gets it now, as an installation's upgrade would.
    if (!db::ensureIndexes(db, db::DatabaseRole::PerYear).ok()) qFatal("cannot create the indexes");
    return db;
}

} // namespace vartash::bench
