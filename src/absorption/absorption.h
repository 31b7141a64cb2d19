#pragma once
// The absorption engine: every sum of expense lines by code rules, per key, in one aggregate query.
//
// A caller states which lines count (a bound condition), how they are grouped (key columns of the line), and what
// is summed (measures: a code rule, exact-text tests on line columns, whether the date window applies). The engine
// runs one query grouped by key and heading code inside one read transaction, classifies each distinct code once
// and hands back, per key, 64-bit sums per measure and category, the line count and chosen columns of the first
// and last line by `ID`. Credit sums of the credit rows can be asked in the same snapshot.
//
//   AbsorptionRequest r;
//   r.keyColumns = {"barname", "manb"};
//   r.lines = db::Condition::notEquals("manb", "2");
//   r.measures = {Measure::paid(PaidVariant::A | PaidVariant::B)};
//   r.dateWindow = DateWindow{"96/01/01", "96/06/31"};
//   r.credit = CreditRequest{"sabt_takhsis", {"barname", "cod_manb"}, {}, {"jam_atabr"}};
//   const AbsorptionResult res = computeAbsorption(db, r);
//   if (!res.ok()) showError(res.error());
//   const PaidAmounts p = res.at(Key{plan, source}).measures[0].paid();
//
// Amounts are whole rials as 64-bit integers: a null or unreadable amount counts 0. Every figure is summed exactly,
// in whatever order the lines come: a sum may pass the 64-bit range on the way, only its result is held to it. A
// key one of whose figures does not fit (nor the counted categories of a measure together, a paid measure's
// jam_pardakht) is refused and named. Keys, tests and dates compare exactly, code point by code point (letter forms
// and trailing blanks count). A null heading code counts in no category; "50.2" and "127.2" match on the code's text.
#include "common/code_set.h"
#include "common/paid_amount_rule.h"
#include "db/condition.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace vartash::absorption {

// The values of the key columns of one group, compared exactly; a null value is kept apart from the empty text.
class Key {
public:
    Key() : Key(QStringList()) {}
    Key(std::initializer_list<QString> texts) : Key(QStringList(texts)) {}
    explicit Key(const QStringList &texts) : m_texts(texts), m_hash(hashOf(m_texts, 0)) {}
    // From database values: a null value stays null, anything else is read as its text.
    static Key fromValues(const QVariantList &values);

    int size() const { return int(m_texts.size()); }
    QString text(int i) const { return m_texts.value(i); }
    bool isNull(int i) const { return (m_nulls >> i) & 1u; }
    const QStringList &texts() const { return m_texts; }
    quint64 nullMask() const { return m_nulls; }

    bool operator==(const Key &other) const;
    bool operator!=(const Key &other) const { return !(*this == other); }

    // The hash of the values, kept beside them: a table compares it before the texts, so that a probe passing other
    // keys does not read their texts.
    size_t hash() const { return m_hash; }

private:
    static size_t hashOf(const QStringList &texts, quint64 nulls);

    QStringList m_texts;
    quint64 m_nulls = 0;
    size_t m_hash = 0;
};
size_t qHash(const Key &key, size_t seed = 0);
// The order reports list keys in, part by part: a null first, then whole numbers by their value, then texts, dates
// ("yy/mm/dd") among them in century order and others code point by code point. Keys handed back in a list (those
// whose sums do not fit) come in this order, the same at every run.
bool printOrderLess(const Key &a, const Key &b);

// A line passes when its `column` holds exactly `text` (a null never does).
struct ColumnTest {
    QString column;
    QString text;
};

// Lines count when their `tarikh` lies between the bounds, both included, in century order (dateOrderKey).
struct DateWindow {
    QString from;
    QString to;
};

// One set of sums over the lines of a key: the categories of a code rule, limited by tests on line columns.
struct Measure {
    CodeRule rule;
    int categoryCount = 0;            // 0 = as many as the rule uses
    QList<int> totalCategories;       // categories whose sum is the total; empty = every category
    QList<ColumnTest> tests;          // all must pass
    QList<int> undatedCategories;     // categories that count every line whatever the date window
    std::optional<DateWindow> window; // the measure's own date window, in place of the request's

    // The paid-amount rule (base or variants, then the screen's own amendments); its total is the total paid.
    static Measure paid(PaidVariants variants = {}, const QList<RuleAmendment> &amendments = {});
    // A screen's own list; the total is the sum of every category.
    static Measure codes(const CodeRule &rule);
    Measure &where(const QString &column, const QString &text);
    // The given categories (none given: every category) ignore the date window.
    Measure &ignoringDateWindow(const QList<int> &categories = {});
    // Only lines inside this window count in the measure, whatever the request's window (several months of one
    // pass, each in its own measure).
    Measure &within(const DateWindow &own);

    int categories() const;
};

// Sums of amount columns of the credit rows per key, in the same snapshot as the lines.
struct CreditRequest {
    QString table;             // "atbar_ablagi", "sabt_takhsis" ...
    QStringList keyColumns;    // as many as the request's key columns, in the same order ("cod_manb" for "manb")
    db::Condition rows;        // which credit rows count
    QStringList amountColumns; // "jam_atabr", "atbar1" ...
};

struct AbsorptionRequest {
    QString table = QStringLiteral("zir_form_sabt_hazina");
    QStringList keyColumns; // none: all selected lines form one group, the empty key
    db::Condition lines;    // which lines count at all
    QList<Measure> measures;
    std::optional<DateWindow> dateWindow;
    QStringList edgeColumns; // columns read from the first and the last line of each key by `ID`
    // false: firstId and lastId stay 0, which spares reading them (no edge columns); the last line's edge columns are
    // not read then (lastLine stays empty).
    bool lineIdentities = true;
    std::optional<CreditRequest> credit;
    // For keys of a few lines each (one remittance, one day), or many codes per key: the database sums each
    // measure's total with the rule's sets written as bound conditions, so that one row per key comes back. The
    // categories stay 0 unless categoriesInDatabase; the edge columns are joined from the first line of each key
    // unless firstLines is off (on SQLite read beside the sums when an index carries them and the last line is not
    // asked), and from the last unless lineIdentities is off. Measures with tests or their own date windows keep the
    // usual per-code grouping.
    bool sumInDatabase = false;
    // With sumInDatabase, what the caller reads decides what the database sums, each figure a pass over every line.
    bool categoriesInDatabase = false; // every category too
    bool totalsInDatabase = true;      // false: the totals stay 0, for callers that read the categories
    bool firstLines = true; // false: the edge columns of the last line only (firstLine stays empty, firstId 0)
    // Streamed on SQLite, the keys come in the order of their key columns; false lets them come in any order, which
    // spares a sort of every key where the last lines are joined.
    bool keyOrder = true;
    // The lines are few and an index on the columns of `lines` finds them (one project in one source, one plan in
    // one source): the lines whose amount is stored other than as a whole number are read from that index too, after
    // the main pass and only when it counted any, rather than through the index of every such line of the year.
    bool fewLines = false;
    // The lines are a large share of the year that no index leads to (one source's, by project): SQLite reads the
    // table through in its stored order rather than walking an index and looking up each of its lines in the table.
    bool readTableThrough = false;
    // With sumInDatabase, for keys of thousands of lines whose index carries the key before the heading code (a
    // county's chapters): the database sums each key's lines per code (and date window) first, in the order of that
    // index, and works out the rule once per key and code rather than once per line. The figures are the same.
    bool codesFirst = false;
};

struct MeasureFigures {
    std::vector<qint64> categories;
    qint64 total = 0; // a line counts at most once in it, even when its code is in two counted categories

    qint64 category(int c) const { return c >= 0 && size_t(c) < categories.size() ? categories[size_t(c)] : 0; }
    // The four paid categories and the held-apart sum, for measures built with Measure::paid.
    PaidAmounts paid() const;
};

struct KeyFigures {
    QList<MeasureFigures> measures; // in the order of the request
    qint64 lineCount = 0;
    qint64 firstId = 0; // 0 when the key has no line
    qint64 lastId = 0;
    QVariantList firstLine; // values of edgeColumns; empty when the key has no line
    QVariantList lastLine;
    std::vector<qint64> credit; // per credit amount column

    // Adds another key's sums and counts, the first and last line over both. Each figure is summed exactly; when one
    // would pass the 64-bit range nothing is changed and the answer names it (empty text: added).
    [[nodiscard]] QString add(const KeyFigures &other);
};

// Figures summed over several keys. A figure whose sum passes the 64-bit range makes the whole sum fail: error()
// names it, and every figure reads 0.
struct SummedFigures : KeyFigures {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

class AbsorptionResult {
public:
    bool ok() const { return m_error.isEmpty(); }
    // The driver's message when the computation failed; the figures are then empty. When the only fault is a key
    // whose sum passed the 64-bit range (a corrupt amount), the message names that key, overflowedKeys() lists it,
    // and the figures of every other key are kept. Several such keys are named and listed in print order.
    QString error() const { return m_error; }
    const QList<Key> &overflowedKeys() const { return m_overflowed; }
    // The refusal of the keys whose sums passed the 64-bit range, in print order, each named by its parts under the
    // captions the print heads them with (one per key column; a part under an empty caption is left out), for a
    // report whose lines are its keys. Empty when no key passed.
    QString overflowRefusal(const QStringList &captions) const;

    // The figures of a key; a key without lines or credit rows reads zeros.
    const KeyFigures &at(const Key &key) const;
    const QHash<Key, KeyFigures> &byKey() const { return m_byKey; }
    // Figures summed over the keys the filter accepts (every key when none is given), each exactly: a figure past the
    // 64-bit range fails the sum (see SummedFigures), whatever order the keys come in.
    SummedFigures sum(const std::function<bool(const Key &)> &accept = {}) const;

private:
    friend class Engine;
    QHash<Key, KeyFigures> m_byKey;
    KeyFigures m_zero;
    QString m_error;
    QList<Key> m_overflowed;
    QList<QList<int>> m_countedCategories; // per measure: the categories of its total (empty: every one)
};

// Runs the computation inside one read transaction (or inside the caller's ReadSnapshot on the same connection).
AbsorptionResult computeAbsorption(const QSqlDatabase &db, const AbsorptionRequest &request);

// The same figures handed to `each` key by key. On SQLite they come in the order of their key columns' stored values
// (a null first, texts byte by byte) unless the request waives it (keyOrder); elsewhere in no stated order. A request summed in the database (sumInDatabase,
// no credit) keeps no entry per key, which is what a report over hundreds of thousands of keys needs; any other
// request is computed whole first. Returns the driver's message on failure, an empty text otherwise; a key one of
// whose sums passed the 64-bit range is not handed over, and the failure names it as the whole computation's does.
// A sum the database refuses on the way (its running total passed the range) is read again in a form it holds,
// without handing a key twice.
using KeyVisitor = std::function<void(const Key &, const KeyFigures &)>;
QString streamAbsorption(const QSqlDatabase &db, const AbsorptionRequest &request, const KeyVisitor &each);

// Holds one read transaction on a connection so that several computations see the same data. On SQL Server they
// see one moment only where the database allows snapshot isolation (checked when the connection opened).
class ReadSnapshot {
public:
    explicit ReadSnapshot(const QSqlDatabase &db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_owner = false;
    bool m_snapshotIsolation = false;
    QString m_error;
};

// One master row's figures to store: the row is found by `where`, each value written into its named column.
struct WriteBackRow {
    db::Condition where;
    QList<QPair<QString, QVariant>> values;
    // The row as its report names it, (caption, value) each ("شماره پروژه", "12"), for a refusal; a row left
    // unnamed is told by its figure alone.
    QList<QPair<QString, QString>> named = {};
    // What the refusal adds after the name (RefusedKey::note): why a row the print never shows is refused.
    QString note = {};
};

// Helper for the values: an amount as stored, plain integer text ("0" for zero).
QVariant storedAmount(qint64 value);

struct WriteBackResult {
    int rowsChanged = 0;
    QString error; // the driver's message; nothing was written then
    bool ok() const { return error.isEmpty(); }
};

// The amounts of the rows bound for a decimal column of `table` that have more digits than the column holds, told as
// the refusal in the report's words: each row by its name, each figure by its caption in `captions` (column -> the
// print's heading; a column without one is "رقم محاسبه شده"), rows in their given order. Empty when every amount fits.
QString amountPastItsColumn(const QString &table, const QList<WriteBackRow> &rows,
                            const QHash<QString, QString> &captions = {});

// Writes the rows in one transaction after the computation: on any failure nothing is left changed. An amount with
// more digits than its decimal column holds is refused first (amountPastItsColumn).
WriteBackResult writeBack(const QSqlDatabase &db, const QString &table, const QList<WriteBackRow> &rows,
                          const QHash<QString, QString> &captions = {});
// The same writes inside a transaction the caller holds (a run that writes several databases holds one over all of
// them, db::TransactionOverDatabases): nothing is committed here, and on a failure the caller's rollback undoes them.
WriteBackResult writeBackWithin(const QSqlDatabase &db, const QString &table, const QList<WriteBackRow> &rows,
                                const QHash<QString, QString> &captions = {});

} // namespace vartash::absorption
