/*
 * Computes the absorption figures in plain C++ to check a result against. One pass reads the
 * selected lines and folds each into the figures of its key. If the request has a credit part, a
 * second query adds its sums to the same hash. The comparison then walks the expected keys against
 * the result, and after that the keys only the result holds, writing one text per mismatch.
 */
#include "reference.h"

#include "common/amount.h"
#include "db/dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace vartash;
using namespace vartash::absorption;

namespace reference {

namespace {

// Code point by code point.
int compareCodePoints(const QString &a, const QString &b) {
    // Compares UCS-4 because QString's own order goes by UTF-16 units, where a surrogate pair such
    // as U+10000 sorts before U+FFFD.
    const QList<uint> x = a.toUcs4(), y = b.toUcs4();
    for (qsizetype i = 0; i < x.size() && i < y.size(); ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    // With an equal prefix the shorter text comes first: "96/05" before "96/05/05".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// The date window's order: a "yy/..." text takes its century (13 for 60..99, 14 for 00..59) in front, then code
// points compare.
QString inCenturyOrder(const QString &date) {
    const auto digit = [&date](int i) { return date.at(i) >= u'0' && date.at(i) <= u'9'; };
    // Any other shape stays as it is: "1396/05/05" has no slash at index 2. The size test must
    // come first, since at() needs a valid index.
    if (date.size() < 3 || date.at(2) != u'/' || !digit(0) || !digit(1)) return date;
    // "96/05/05" becomes "1396/05/05" and "02/01/01" becomes "1402/01/01"; bare, 02 would sort
    // before 96.
    return (date.at(0) >= u'6' ? QStringLiteral("13") : QStringLiteral("14")) + date;
}

// Sizes every list from the request, so that compute can index measures, categories and credit
// without checking bounds.
KeyFigures zeroFigures(const AbsorptionRequest &r) {
    KeyFigures z;
    z.measures.resize(r.measures.size());
    for (qsizetype m = 0; m < r.measures.size(); ++m)
        z.measures[m].categories.resize(size_t(r.measures[m].categories()));
    z.credit.resize(r.credit ? size_t(r.credit->amountColumns.size()) : 0);
    return z;
}

bool select(const QSqlDatabase &db, const QString &table, const vartash::db::Condition &where, QSqlQuery &q,
            QString *error) {
    const QString sql = QStringLiteral("SELECT * FROM ") + vartash::db::quoteIdentifier(db, table) +
                        where.whereClause(vartash::db::dialectOf(db));
    return vartash::db::execBound(q, sql, where.values(), error);
}

} // namespace

// On failure *out is not rolled back: it is empty if the first query fails to run, but may hold
// line figures after a later error.
bool compute(const QSqlDatabase &db, const AbsorptionRequest &r, QHash<Key, KeyFigures> *out, QString *error) {
    out->clear();
    const KeyFigures zero = zeroFigures(r);
    QSqlQuery q(db);
    if (!select(db, r.table, r.lines, q, error)) return false;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        QVariantList keyValues;
        for (const QString &c : r.keyColumns) keyValues << rec.value(c);
        // Takes the key's figures so far, or zeros for a new key, and puts them back to get a
        // reference. It is used only within this turn, as a later insert may move the entries.
        KeyFigures &f = out->insert(Key::fromValues(keyValues), out->value(Key::fromValues(keyValues), zero)).value();

        const qint64 id = rec.value(QStringLiteral("ID")).toLongLong();
        QVariantList edge;
        for (const QString &c : r.edgeColumns) edge << rec.value(c);
        // Runs before the test for a null cod, so such a line still adds to lineCount and can be
        // the first or last line.
        ++f.lineCount;
        // The query sets no order, so the lowest ID is searched for; 0 means no line yet. IDs 5,
        // 3, 9 give first 3 and last 9.
        if (!f.firstId || id < f.firstId) {
            f.firstId = id;
            f.firstLine = r.edgeColumns.isEmpty() ? QVariantList() : edge;
        }
        if (id > f.lastId) {
            f.lastId = id;
            f.lastLine = r.edgeColumns.isEmpty() ? QVariantList() : edge;
        }

        const QVariant cod = rec.value(QStringLiteral("cod"));
        if (cod.isNull()) continue; // a line without a heading code counts nowhere
        const HeadingCode code = HeadingCode::fromVariant(cod);
        const qint64 amount = amountFromVariant(rec.value(QStringLiteral("mablag")));
        // A line outside the window isn't dropped here, because entries of undated categories
        // still take it.
        bool inWindow = true;
        if (r.dateWindow) {
            const QVariant t = rec.value(QStringLiteral("tarikh"));
            const QString date = inCenturyOrder(t.toString());
            // Both bounds are inclusive, and a null date lies outside every window.
            inWindow = !t.isNull() && compareCodePoints(date, inCenturyOrder(r.dateWindow->from)) >= 0 &&
                       compareCodePoints(date, inCenturyOrder(r.dateWindow->to)) <= 0;
        }
        for (int m = 0; m < r.measures.size(); ++m) {
            const Measure &ms = r.measures[m];
            bool pass = true;
            for (const ColumnTest &t : ms.tests) {
                const QVariant v = rec.value(t.column);
                // The null test matters when t.text is empty, since a null QString equals an empty
                // one.
                pass = pass && !v.isNull() && v.toString() == t.text;
            }
            if (!pass) continue;
            // Categories add every matching entry, the total only the first that may count. With
            // amount 100 and two entries of category 0, signs -1 then +1, the category ends at 0
            // and the total at -100.
            bool counted = false;
            for (const RuleEntry &e : ms.rule.entries()) {
                if (!e.set.contains(code)) continue;
                // An entry skipped here leaves counted false, so a later one can still decide the
                // total.
                if (!inWindow && !ms.undatedCategories.contains(e.category)) continue;
                const qint64 signedAmount = e.sign < 0 ? -amount : amount;
                f.measures[m].categories[size_t(e.category)] += signedAmount;
                // An empty totalCategories lets every category into the total.
                const bool inTotal = ms.totalCategories.isEmpty() || ms.totalCategories.contains(e.category);
                if (inTotal && !counted) {
                    f.measures[m].total += signedAmount;
                    counted = true;
                }
            }
        }
    }
    // next() returns false at the end and on an error alike; only lastError tells them apart.
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return false;
    }

    if (r.credit) {
        QSqlQuery c(db);
        if (!select(db, r.credit->table, r.credit->rows, c, error)) return false;
        while (c.next()) {
            const QSqlRecord rec = c.record();
            QVariantList keyValues;
            for (const QString &k : r.credit->keyColumns) keyValues << rec.value(k);
            const Key key = Key::fromValues(keyValues);
            // A key with credit rows but no lines gets an entry too, with zero line figures.
            KeyFigures &f = out->insert(key, out->value(key, zero)).value();
            for (int j = 0; j < r.credit->amountColumns.size(); ++j)
                f.credit[size_t(j)] += amountFromVariant(rec.value(r.credit->amountColumns[j]));
        }
    }
    return true;
}

namespace {

// Null goes unquoted, so it differs from the text "<null>": ("96/05/05",<null>).
QString keyText(const Key &k) {
    QStringList parts;
    for (int i = 0; i < k.size(); ++i)
        parts << (k.isNull(i) ? QStringLiteral("<null>") : QLatin1Char('"') + k.text(i) + QLatin1Char('"'));
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

void compareOne(const Key &key, const KeyFigures &e, const KeyFigures &a, QStringList &out) {
    const QString k = keyText(key);
    if (e.lineCount != a.lineCount) out << QStringLiteral("%1 lines %2 != %3").arg(k).arg(e.lineCount).arg(a.lineCount);
    if (e.firstId != a.firstId || e.lastId != a.lastId)
        out << QStringLiteral("%1 first/last %2/%3 != %4/%5")
                   .arg(k)
                   .arg(e.firstId)
                   .arg(e.lastId)
                   .arg(a.firstId)
                   .arg(a.lastId);
    if (e.firstLine != a.firstLine || e.lastLine != a.lastLine)
        out << QStringLiteral("%1 first or last line columns differ").arg(k);
    // value(m) gives a default entry if the actual side has fewer measures, where indexing would
    // run past the end.
    for (int m = 0; m < e.measures.size(); ++m) {
        for (int c = 0; c < int(e.measures[m].categories.size()); ++c)
            if (e.measures[m].category(c) != a.measures.value(m).category(c))
                out << QStringLiteral("%1 measure %2 category %3: %4 != %5")
                           .arg(k)
                           .arg(m)
                           .arg(c)
                           .arg(e.measures[m].category(c))
                           .arg(a.measures.value(m).category(c));
        if (e.measures[m].total != a.measures.value(m).total)
            out << QStringLiteral("%1 measure %2 total: %3 != %4")
                       .arg(k)
                       .arg(m)
                       .arg(e.measures[m].total)
                       .arg(a.measures.value(m).total);
    }
    if (e.credit != a.credit) out << QStringLiteral("%1 credit sums differ").arg(k);
}

} // namespace

QStringList differences(const QHash<Key, KeyFigures> &expected, const AbsorptionResult &actual) {
    QStringList out;
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        compareOne(it.key(), it.value(), actual.at(it.key()), out);
    // Asks for a key meant to match no line, to get what the result returns for an absent key;
    // compareOne takes its loop bounds from these figures.
    const KeyFigures zero = actual.at(Key{QStringLiteral("\x01no such key")});
    for (auto it = actual.byKey().constBegin(); it != actual.byKey().constEnd(); ++it)
        if (!expected.contains(it.key())) compareOne(it.key(), zero, it.value(), out);
    // The texts follow hash order, so their sequence isn't fixed.
    return out;
}

} // namespace reference
