#include "absorption/absorption.h"

#include <limits>

#include "common/amount.h"
#include "common/money_arithmetic.h"
#include "common/persian_date.h"
#include "db/dialect.h"
#include "db/row_reader.h"
#include "db/schema.h"
#include "db/server_session.h"
#include "db/transaction.h"
#include "common/refusal_text.h"

#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstring>
#include <limits>

namespace vartash::absorption {

using db::Dialect;

// ---------------------------------------------------------------------------------------------------------------
// Keys

Key Key::fromValues(const QVariantList &values) {
    Key k;
    k.m_texts.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        if (values[i].isNull()) {
            k.m_texts << QString();
            k.m_nulls |= quint64(1) << i;
        } else {
            k.m_texts << values[i].toString();
        }
    }
    k.m_hash = hashOf(k.m_texts, k.m_nulls);
    return k;
}

size_t Key::hashOf(const QStringList &texts, quint64 nulls) {
    return qHashMulti(0, texts, nulls);
}

bool Key::operator==(const Key &other) const {
    // QString's own == also calls a null and an empty text equal; the null mask keeps them apart.
    return m_hash == other.m_hash && m_nulls == other.m_nulls && m_texts == other.m_texts;
}

size_t qHash(const Key &key, size_t seed) {
    return qHashMulti(seed, key.hash());
}

namespace {

bool isWholeNumberText(QStringView text) {
    const QStringView digits = text.startsWith(u'-') ? text.mid(1) : text;
    return !digits.isEmpty() &&
           std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Two whole-number texts by their values, however many digits they have: <0, 0 or >0.
int compareWholeNumberTexts(QStringView a, QStringView b) {
    const auto split = [](QStringView text) {
        const bool minus = text.startsWith(u'-');
        QStringView digits = minus ? text.mid(1) : text;
        while (digits.size() > 1 && digits.front() == u'0') digits = digits.mid(1);
        return std::pair{minus && digits != u"0", digits};
    };
    const auto [negativeA, digitsA] = split(a);
    const auto [negativeB, digitsB] = split(b);
    if (negativeA != negativeB) return negativeA ? -1 : 1;
    const int magnitude =
        digitsA.size() != digitsB.size() ? (digitsA.size() < digitsB.size() ? -1 : 1) : digitsA.compare(digitsB);
    return negativeA ? -magnitude : magnitude;
}

// A date as the lines store it: two digits each of year, month and day between slashes.
bool isStoredDateText(QStringView text) {
    if (text.size() != 8 || text[2] != u'/' || text[5] != u'/') return false;
    for (int i : {0, 1, 3, 4, 6, 7})
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

// One part of two keys in print order: <0, 0 or >0.
int comparePart(const Key &a, const Key &b, int i) {
    if (a.isNull(i) || b.isNull(i)) return int(b.isNull(i)) - int(a.isNull(i));
    const QString ta = a.text(i), tb = b.text(i);
    const bool numberA = isWholeNumberText(ta), numberB = isWholeNumberText(tb);
    if (numberA != numberB) return numberA ? -1 : 1;
    int order = 0;
    if (numberA)
        order = compareWholeNumberTexts(ta, tb);
    else if (isStoredDateText(ta) && isStoredDateText(tb))
        order = compareDates(ta, tb);
    // Equal by value ("07" and "7"): the texts decide, so that no two keys stand in each other's place.
    return order != 0 ? order : QString::compare(ta, tb);
}

} // namespace

bool printOrderLess(const Key &a, const Key &b) {
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (const int order = comparePart(a, b, i); order != 0) return order < 0;
    return a.size() < b.size();
}

// ---------------------------------------------------------------------------------------------------------------
// Measures and figures

Measure Measure::paid(PaidVariants variants, const QList<RuleAmendment> &amendments) {
    Measure m;
    m.rule = paidAmountRule(variants).amended(amendments);
    m.categoryCount = PaidCategoryCount;
    m.totalCategories = {PettyCash, Prepayment, OnAccount, DefiniteExpense};
    return m;
}

Measure Measure::codes(const CodeRule &rule) {
    Measure m;
    m.rule = rule;
    return m;
}

Measure &Measure::where(const QString &column, const QString &text) {
    tests << ColumnTest{column, text};
    return *this;
}

Measure &Measure::ignoringDateWindow(const QList<int> &categories) {
    if (categories.isEmpty()) {
        for (int c = 0; c < this->categories(); ++c) undatedCategories << c;
    } else {
        undatedCategories << categories;
    }
    return *this;
}

Measure &Measure::within(const DateWindow &own) {
    window = own;
    return *this;
}

int Measure::categories() const {
    return std::max(categoryCount, rule.categoryCount());
}

PaidAmounts MeasureFigures::paid() const {
    PaidAmounts p;
    p.t_p = category(PettyCash);
    p.p_p = category(Prepayment);
    p.a_h = category(OnAccount);
    p.h_g = category(DefiniteExpense);
    p.heldApart = category(HeldApart);
    return p;
}

namespace {

// A measure's counted categories added up (every one when `counted` is empty), as a paid measure's four make its
// jam_pardakht.
template <class Figure> WideAmount countedCategories(const std::vector<Figure> &categories, const QList<int> &counted) {
    AmountSum sum;
    for (size_t c = 0; c < categories.size(); ++c)
        if (counted.isEmpty() || counted.contains(int(c))) sum.add(categories[c]);
    return sum.wide(); // held to 64 bits by the caller
}

// The figures of keys summed in 128 bits, each figure checked only once every key is in.
class WideFigures {
public:
    explicit WideFigures(const KeyFigures &shape) : m_figures(shape) {
        for (const MeasureFigures &m : shape.measures) {
            m_categories.emplace_back(m.categories.cbegin(), m.categories.cend());
            m_totals.push_back(m.total);
        }
        m_credit.assign(shape.credit.cbegin(), shape.credit.cend());
    }

    void add(const KeyFigures &o) {
        for (size_t m = 0; m < m_categories.size() && m < size_t(o.measures.size()); ++m) {
            const MeasureFigures &b = o.measures[qsizetype(m)];
            for (size_t c = 0; c < m_categories[m].size() && c < b.categories.size(); ++c)
                m_categories[m][c] += b.categories[c];
            m_totals[m] += b.total;
        }
        for (size_t c = 0; c < m_credit.size() && c < o.credit.size(); ++c) m_credit[c] += o.credit[c];
        m_figures.lineCount += o.lineCount;
        if (o.firstId && (!m_figures.firstId || o.firstId < m_figures.firstId)) {
            m_figures.firstId = o.firstId;
            m_figures.firstLine = o.firstLine;
        }
        if (o.lastId > m_figures.lastId) {
            m_figures.lastId = o.lastId;
            m_figures.lastLine = o.lastLine;
        }
    }

    // The figures, or why one of them does not fit 64 bits (`source`: what was summed). `counted` gives per measure
    // the categories that also have to add up within them (empty: every category), when known.
    QString settle(KeyFigures &out, const QString &source, const QList<QList<int>> &counted = {}) const {
        for (size_t m = 0; m < m_categories.size(); ++m) {
            for (size_t c = 0; c < m_categories[m].size(); ++c)
                if (!fitsIn64Bits(m_categories[m][c]))
                    return amountOutOfRangeText(categoryName(int(m), int(c)), source, m_categories[m][c]);
            const WideAmount categories =
                m < size_t(counted.size()) ? countedCategories(m_categories[m], counted[qsizetype(m)]) : 0;
            if (!fitsIn64Bits(categories)) return amountOutOfRangeText(categoriesName(int(m)), source, categories);
            if (!fitsIn64Bits(m_totals[m])) return amountOutOfRangeText(totalName(int(m)), source, m_totals[m]);
        }
        for (size_t c = 0; c < m_credit.size(); ++c)
            if (!fitsIn64Bits(m_credit[c])) return amountOutOfRangeText(creditName(int(c)), source, m_credit[c]);
        out = m_figures;
        for (size_t m = 0; m < m_categories.size(); ++m) {
            MeasureFigures &f = out.measures[qsizetype(m)];
            for (size_t c = 0; c < m_categories[m].size(); ++c) f.categories[c] = qint64(m_categories[m][c]);
            f.total = qint64(m_totals[m]);
        }
        for (size_t c = 0; c < m_credit.size(); ++c) out.credit[c] = qint64(m_credit[c]);
        return QString();
    }

    static QString categoryName(int measure, int category) {
        return QStringLiteral("مبلغ دسته %1 از سنجه %2").arg(category + 1).arg(measure + 1);
    }
    static QString totalName(int measure) { return QStringLiteral("جمع سنجه %1").arg(measure + 1); }
    static QString categoriesName(int measure) {
        return QStringLiteral("جمع دسته‌های سنجه %1").arg(measure + 1);
    }
    static QString creditName(int column) { return QStringLiteral("جمع ستون اعتبار %1").arg(column + 1); }

private:
    KeyFigures m_figures; // counts, first and last line
    std::vector<std::vector<WideAmount>> m_categories;
    std::vector<WideAmount> m_totals;
    std::vector<WideAmount> m_credit;
};

} // namespace

QString KeyFigures::add(const KeyFigures &o) {
    WideFigures sum(*this);
    sum.add(o);
    return sum.settle(*this, QStringLiteral("جمع دو کلید"));
}

const KeyFigures &AbsorptionResult::at(const Key &key) const {
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.constEnd() ? m_zero : it.value();
}

QString AbsorptionResult::overflowRefusal(const QStringList &captions) const {
    QList<RefusedKey> refused;
    for (const Key &key : m_overflowed) {
        RefusedKey named;
        for (int i = 0; i < key.size() && i < captions.size(); ++i)
            if (!captions[i].isEmpty()) named.parts.append({captions[i], key.text(i)});
        addRefused(refused, named);
    }
    return refused.isEmpty() ? QString() : refusalText(RefusedBecause::Past64Bits, refused);
}

SummedFigures AbsorptionResult::sum(const std::function<bool(const Key &)> &accept) const {
    WideFigures wide(m_zero);
    int keys = 0;
    for (auto it = m_byKey.constBegin(); it != m_byKey.constEnd(); ++it)
        if (!accept || accept(it.key())) {
            wide.add(it.value());
            ++keys;
        }
    SummedFigures out;
    static_cast<KeyFigures &>(out) = m_zero;
    out.error = wide.settle(out, QStringLiteral("جمع %1 کلید").arg(keys), m_countedCategories);
    return out;
}

// ---------------------------------------------------------------------------------------------------------------
// Read snapshot

namespace {

QMutex &snapshotMutex() {
    static QMutex m;
    return m;
}

QSet<QString> &activeSnapshots() {
    static QSet<QString> s;
    return s;
}

} // namespace

ReadSnapshot::ReadSnapshot(const QSqlDatabase &db) : m_db(db) {
    {
        QMutexLocker lock(&snapshotMutex());
        if (activeSnapshots().contains(m_db.connectionName()))
            return; // the caller's snapshot on this connection holds already
    }
    m_snapshotIsolation = db::snapshotIsolationAllowed(m_db);
    if (m_snapshotIsolation) {
        // Without it a read transaction on the server sees other workstations' commits between its queries. A
        // database that does not allow it still gets its reports, read as committed statement by statement.
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SNAPSHOT"))) {
            m_error = db::sqlErrorText(q.lastError());
            return;
        }
    }
    if (!m_db.transaction()) {
        m_error = m_db.lastError().text();
        return;
    }
    m_owner = true;
    QMutexLocker lock(&snapshotMutex());
    activeSnapshots().insert(m_db.connectionName());
}

ReadSnapshot::~ReadSnapshot() {
    if (!m_owner) return;
    {
        QMutexLocker lock(&snapshotMutex());
        activeSnapshots().remove(m_db.connectionName());
    }
    // Nothing was written: ending the read transaction either way keeps the data as it is.
    m_db.rollback();
    if (m_snapshotIsolation) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The engine

// The engine's own records live outside the file's anonymous namespace: the engine is named outside this file (a
// friend of the request), so the types of its members are too.

// A line whose amount is stored as anything but a whole number, as counted: its code's class, its amount read by
// the house rule and what the grouped read of the database already summed for it (the stored value cast to a whole
// number).
struct OddLine {
    bool inWindow = true;
    int cls = -1;
    qint64 value = 0;
    qint64 counted = 0;
};

// A distinct heading code's effect on every measure, worked out once.
struct CodeClass {
    std::vector<std::vector<int>> coefficients; // [measure][category]: sum of the signs of the matching entries
    std::vector<int> totalCategory;             // [measure]: category of the first matching total entry, -1 none
    std::vector<int> totalSign;
    std::vector<int> undatedTotalSign; // [measure]: the same among undated categories, for lines outside
};

namespace {

bool isTextColumn(const QString &table, const QString &column) {
    const db::Table *t = db::findTable(table);
    const db::Column *c = t ? t->column(column) : nullptr;
    return !c || c->type == db::ColumnType::Text;
}

QString identityOf(const QString &table) {
    const db::Table *t = db::findTable(table);
    const QString id = t ? t->identityColumn() : QString();
    return id.isEmpty() ? QStringLiteral("ID") : id;
}

// The halves the database sums amounts in: a / 2^32 and a % 2^32 each stay far inside 64 bits for any count of lines.
const QString kHalf = QStringLiteral("CAST(4294967296 AS bigint)");

// Wide enough for any sum of 64-bit amounts or a product with a line count.
using Wide = WideAmount;

bool fitsIn64(Wide value) {
    return fitsIn64Bits(value);
}

// Adds to a 64-bit sum unless the result would pass the range; false then, with the sum left as it was.
bool addWithin64(qint64 &sum, Wide value) {
    const Wide result = Wide(sum) + value;
    if (!fitsIn64(result)) return false;
    sum = qint64(result);
    return true;
}

// Parts of a key's figures carried past 64 bits, by the figure's slot (Engine::categorySlot ...).
using Carried = QHash<int, Wide>;

// The database's refusal of a sum past its integer range (SQLite: "integer overflow"; SQL Server: "Arithmetic
// overflow error").
bool isOverflowError(const QString &error) {
    return error.contains(QLatin1String("overflow"), Qt::CaseInsensitive);
}

} // namespace

class Engine {
public:
    Engine(const QSqlDatabase &db, const AbsorptionRequest &request)
        : m_db(db), m_req(request), m_dialect(db::dialectOf(db)) {
        for (const Measure &m : m_req.measures) {
            std::vector<char> undated(size_t(m.categories()), 0);
            for (int c : m.undatedCategories)
                if (c >= 0 && c < m.categories()) undated[size_t(c)] = 1;
            m_undated.push_back(std::move(undated));
        }
        // On SQLite a text key column that the lines' condition holds to one text is not read per row: every line's
        // value is that text, compared exactly.
        for (const QString &column : m_req.keyColumns) {
            const db::Table *table = db::findTable(m_req.table);
            const db::Column *declared = table ? table->column(column) : nullptr;
            m_fixedKeys.push_back(m_dialect == Dialect::Sqlite && declared && declared->type == db::ColumnType::Text
                                      ? m_req.lines.fixedText(column)
                                      : std::nullopt);
        }
    }

    AbsorptionResult run() {
        AbsorptionResult result;
        result.m_zero = zeroFigures();
        for (const Measure &m : m_req.measures) result.m_countedCategories << m.totalCategories;
        if (const QString unknown = unknownColumn(); !unknown.isEmpty()) {
            result.m_error = QStringLiteral("ستون %1 در جدول وجود ندارد").arg(unknown);
            return result;
        }
        ReadSnapshot snapshot(m_db);
        if (!snapshot.ok()) {
            result.m_error = snapshot.error();
            return result;
        }
        QString error;
        const bool inDatabase = m_req.sumInDatabase && sumsInDatabasePossible();
        bool linesDone = inDatabase && sumLinesInDatabase(result, {}, Shape::Plain, &error);
        if (!linesDone && (!inDatabase || isOverflowError(error))) {
            // A sum the database could not hold on the way is summed again per code, each key's figures exactly.
            result.m_byKey.clear();
            m_overflowed.clear();
            error.clear();
            linesDone = sumLines(result, &error) && readEdges(result, &error);
        }
        if (!linesDone || !sumCredit(result, &error)) {
            result.m_byKey.clear();
            result.m_error = error.isEmpty() ? QStringLiteral("خطا در محاسبه جذب") : error;
            return result;
        }
        settleCarried(result);
        for (auto it = result.m_byKey.cbegin(); it != result.m_byKey.cend(); ++it)
            if (!countedCategoriesFit(it.value())) overflowed(it.key());
        if (!m_overflowed.isEmpty()) {
            // The other keys keep their figures; the request still fails, naming the keys to be mended.
            for (const Key &key : std::as_const(m_overflowed)) result.m_byKey.remove(key);
            putOverflowedInPrintOrder();
            result.m_overflowed = m_overflowed;
            result.m_error = overflowMessage();
        }
        return result;
    }

    // Each key's figures as the database returns them, none kept; a request the database cannot sum is computed
    // whole first.
    QString stream(const KeyVisitor &each) {
        if (!m_req.sumInDatabase || !sumsInDatabasePossible() || m_req.credit) {
            const AbsorptionResult whole = run();
            // Where the only fault is a key past the range, the others are handed over as a streamed read hands them.
            if (!whole.ok() && whole.overflowedKeys().isEmpty()) return whole.error();
            for (auto it = whole.byKey().cbegin(); it != whole.byKey().cend(); ++it) each(it.key(), it.value());
            return whole.error();
        }
        if (const QString unknown = unknownColumn(); !unknown.isEmpty())
            return QStringLiteral("ستون %1 در جدول وجود ندارد").arg(unknown);
        ReadSnapshot snapshot(m_db);
        if (!snapshot.ok()) return snapshot.error();
        AbsorptionResult unused;
        unused.m_zero = zeroFigures();
        QString error;
        // The keys handed over, by their hashes: few bytes a key, kept for a second read that must not hand them
        // again.
        std::vector<size_t> handed;
        const KeyVisitor first = [&](const Key &key, const KeyFigures &figures) {
            handed.push_back(key.hash());
            each(key, figures);
        };
        if (!sumLinesInDatabase(unused, first, Shape::Plain, &error)) {
            if (!isOverflowError(error)) return error.isEmpty() ? QStringLiteral("خطا در محاسبه جذب") : error;
            // A sum passed the database's range on the way (it refuses the whole read there, whatever the sum comes
            // to): summed again in halves, which the database always holds, in the same order. The keys handed over
            // before the refusal are passed by; should another key share a hash with one of them, the count tells
            // and the stream fails rather than leave that key out.
            std::sort(handed.begin(), handed.end());
            qsizetype passedBy = 0;
            const KeyVisitor rest = [&](const Key &key, const KeyFigures &figures) {
                if (std::binary_search(handed.cbegin(), handed.cend(), key.hash()))
                    ++passedBy;
                else
                    each(key, figures);
            };
            error.clear();
            if (!sumLinesInDatabase(unused, rest, Shape::InHalves, &error))
                return error.isEmpty() ? QStringLiteral("خطا در محاسبه جذب") : error;
            if (passedBy != qsizetype(handed.size()))
                return QStringLiteral("جمع مبالغ پس از گذشتن از بزرگترین عدد قابل نگهداری دوباره خوانده شد و "
                                      "کلیدهای آن با بار نخست یکی نبود؛ گزارش را دوباره اجرا کنید.");
        }
        putOverflowedInPrintOrder();
        return m_overflowed.isEmpty() ? QString() : overflowMessage();
    }

private:
    // The keys are found in the order of the read or of a hash table, which may change from run to run.
    void putOverflowedInPrintOrder() { std::sort(m_overflowed.begin(), m_overflowed.end(), printOrderLess); }

    // The failure that names the keys one of whose sums passed the 64-bit range.
    QString overflowMessage() const {
        QStringList named;
        for (const Key &key : m_overflowed)
            named << (key.size() ? QStringLiteral("«%1»").arg(key.texts().join(QStringLiteral(" / ")))
                                 : QStringLiteral("«همه سطرها»"));
        return QStringLiteral("جمع مبالغ %1 از بزرگترين عدد قابل نگهداري بيشتر است؛ مبالغ ثبت شده را بررسي كنيد")
            .arg(named.join(QStringLiteral("، ")));
    }

    QString quote(const QString &name) const { return db::quoteIdentifier(m_dialect, name); }

    // SQLite reads a quoted name that is no column as a text constant, which would group every line under it;
    // names are checked against the registry first.
    QString unknownColumn() const {
        const auto check = [](const QString &table, const QStringList &columns) -> QString {
            const db::Table *t = db::findTable(table);
            if (!t) return QString(); // a table the registry does not hold: the database itself answers
            for (const QString &c : columns)
                if (!t->column(c)) return table + QLatin1Char('.') + c;
            return QString();
        };
        QStringList lineColumns = m_req.keyColumns + m_req.edgeColumns;
        for (const Measure &m : m_req.measures)
            for (const ColumnTest &t : m.tests) lineColumns << t.column;
        QString unknown = check(m_req.table, lineColumns);
        if (unknown.isEmpty() && m_req.credit)
            unknown = check(m_req.credit->table, m_req.credit->keyColumns + m_req.credit->amountColumns);
        return unknown;
    }

    KeyFigures zeroFigures() const {
        KeyFigures z;
        for (const Measure &m : m_req.measures) {
            MeasureFigures f;
            f.categories.assign(size_t(m.categories()), 0);
            z.measures << f;
        }
        if (m_req.credit) z.credit.assign(size_t(m_req.credit->amountColumns.size()), 0);
        return z;
    }

    // A key column as the query hands it back. On the server a text key is read as its UTF-16 bytes, because the
    // server's comparisons ignore trailing blanks even under a binary collation.
    QString keyExpression(const QString &table, const QString &column) const {
        if (m_dialect == Dialect::SqlServer && isTextColumn(table, column))
            return QStringLiteral("CAST(%1 AS varbinary(8000))").arg(quote(column));
        return quote(column);
    }

    // Whether two rows' key columns hold the same values of the same types (a null apart from the empty text).
    static bool sameValues(const QVariantList &a, const QVariantList &b) {
        if (a.size() != b.size()) return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].typeId() != b[i].typeId() || a[i].isNull() != b[i].isNull() || a[i] != b[i]) return false;
        return true;
    }

    static QVariant keyValue(const QVariant &v) {
        if (v.isNull() || v.typeId() != QMetaType::QByteArray) return v;
        const QByteArray b = v.toByteArray();
        QString s(b.size() / 2, Qt::Uninitialized);
        std::memcpy(s.data(), b.constData(), size_t(s.size()) * 2); // little-endian UTF-16, as the server stores it
        return s;
    }

    QString exactEquals(const QString &column) const {
        if (m_dialect == Dialect::SqlServer)
            return QStringLiteral("CAST(%1 AS varbinary(8000)) = CAST(? AS varbinary(8000))").arg(quote(column));
        return quote(column) + QStringLiteral(" = ?"); // SQLite's default BINARY collation is exact
    }

    QString windowExpression(const DateWindow &w, QVariantList &binds) const {
        // Dates compare in century order. A window inside one century compares the stored texts themselves (they
        // sort as their keys there, and the other century's fall outside); one across the century compares keys.
        const bool oneCentury = isOneCenturyDateRange(w.from, w.to);
        const QString tarikh = quote(QStringLiteral("tarikh"));
        const QString operand = oneCentury ? tarikh : db::dateOrderKeySql(m_dialect, tarikh);
        const QString from = oneCentury ? w.from : dateOrderKey(w.from), to = oneCentury ? w.to : dateOrderKey(w.to);
        if (m_dialect == Dialect::Sqlite) {
            binds << from << to;
            return QStringLiteral("CASE WHEN %1 >= ? AND %1 <= ? THEN 1 ELSE 0 END").arg(operand);
        }
        // The server pads the shorter text with blanks; the length decides between texts equal that way.
        binds << from << from << from << to << to << to;
        const QString t = oneCentury ? operand + db::binaryCollation(m_dialect) : operand;
        return QStringLiteral("CASE WHEN (%1 > ? OR (%1 = ? AND DATALENGTH(%2) >= DATALENGTH(?))) AND "
                              "(%1 < ? OR (%1 = ? AND DATALENGTH(%2) <= DATALENGTH(?))) THEN 1 ELSE 0 END")
            .arg(t, operand);
    }

    // The distinct columns that measures test, with the texts each is compared with.
    void collectTests() {
        m_testRefs.clear();
        m_measureWindow.clear();
        for (const Measure &m : m_req.measures) {
            int at = -1;
            if (m.window) {
                for (int i = 0; i < int(m_windows.size()) && at < 0; ++i)
                    if (m_windows[i].from == m.window->from && m_windows[i].to == m.window->to) at = i;
                if (at < 0) {
                    m_windows << *m.window;
                    at = int(m_windows.size()) - 1;
                }
            }
            m_measureWindow << at;
        }
        for (const Measure &m : m_req.measures) {
            QList<QPair<int, int>> refs;
            for (const ColumnTest &t : m.tests) {
                int col = int(m_testColumns.indexOf(t.column));
                if (col < 0) {
                    m_testColumns << t.column;
                    m_testTexts << QStringList();
                    col = int(m_testColumns.size()) - 1;
                }
                int value = int(m_testTexts[col].indexOf(t.text));
                if (value < 0) {
                    m_testTexts[col] << t.text;
                    value = int(m_testTexts[col].size()) - 1;
                }
                refs << qMakePair(col, value + 1); // 0 in the query means "none of the texts"
            }
            m_testRefs << refs;
        }
    }

    // What the main pass knows of the lines whose amount is stored other than as a whole number: nothing (it counts
    // them itself), or, from their pass read first, that there are none or some.
    enum class OddAmounts { Unknown, None, Some };

    // How the main pass sums. Plain: one SUM per group, the measures' own date windows summed beside it (the lines
    // of a window as a sum of their own), so the groups are those of a covering index and the database sums without
    // sorting. In halves: the exact form, for when a plain sum passes the 64-bit range (the database refuses it):
    // each group's amounts in two halves and the own windows as groups, so that the key past the range is named and
    // the others kept.
    enum class Shape { Plain, InHalves };

    // The main pass groups by key, tests, code and the request's window; unless told, it counts the lines whose
    // amount is stored other than as a whole number. The odd pass reads those lines, grouped by their stored amount,
    // to be read in C++: before the main pass where their index tells, after it only when it counted any.
    QString linesSql(QVariantList &binds, bool oddPass, OddAmounts odd, Shape shape) const {
        const int nk = int(m_req.keyColumns.size());
        const int nt = int(m_testColumns.size());
        QStringList inner, groups;
        for (int i = 0; i < nk; ++i) {
            if (m_fixedKeys[size_t(i)]) continue;
            inner << keyExpression(m_req.table, m_req.keyColumns[i]) + QStringLiteral(" AS k%1").arg(i);
            groups << QStringLiteral("k%1").arg(i);
        }
        for (int i = 0; i < nt; ++i) {
            QString expr = QStringLiteral("CASE");
            for (int v = 0; v < m_testTexts[i].size(); ++v) {
                expr +=
                    QStringLiteral(" WHEN ") + exactEquals(m_testColumns[i]) + QStringLiteral(" THEN %1").arg(v + 1);
                binds << m_testTexts[i][v];
            }
            inner << expr + QStringLiteral(" ELSE 0 END AS t%1").arg(i);
            groups << QStringLiteral("t%1").arg(i);
        }
        inner << quote(QStringLiteral("cod")) + QStringLiteral(" AS c");
        groups << QStringLiteral("c");
        if (m_req.dateWindow) {
            inner << windowExpression(*m_req.dateWindow, binds) + QStringLiteral(" AS w");
            groups << QStringLiteral("w");
        }
        for (int i = 0; i < int(m_windows.size()); ++i) {
            inner << windowExpression(m_windows[i], binds) + QStringLiteral(" AS v%1").arg(i);
            if (shape == Shape::InHalves) groups << QStringLiteral("v%1").arg(i);
        }
        const QString amount = quote(QStringLiteral("mablag"));
        if (m_dialect == Dialect::Sqlite) {
            // Whole numbers are summed by the database; any other stored value (text, fraction) forms a group of
            // its own and is read in C++ by the house rule, so "1,000" or a Persian-digit text counts as it should.
            // Without any, the amounts are summed as they are.
            inner << (odd == OddAmounts::None ? amount : wholeAmountsOnly()) + QStringLiteral(" AS a");
            if (oddPass || odd == OddAmounts::Unknown)
                inner << QStringLiteral("CASE WHEN typeof(%1) IN ('integer', 'null') THEN NULL ELSE %1 END AS o")
                             .arg(amount);
        } else {
            inner << QStringLiteral("CAST(%1 AS bigint) AS a").arg(amount);
            inner << QStringLiteral("CAST(NULL AS int) AS o");
        }
        inner << quote(identityOf(m_req.table)) + QStringLiteral(" AS i");
        binds << m_req.lines.values(m_dialect);

        QStringList outer = groups;
        const bool ids = m_req.lineIdentities || !m_req.edgeColumns.isEmpty();
        // In halves: the high part above 2^32 and the rest, neither of which can pass the 64-bit range; their sum is
        // checked in C++.
        const bool halves = shape == Shape::InHalves;
        outer << (halves ? QStringLiteral("SUM(a / %1)").arg(kHalf) : QStringLiteral("SUM(a)"))
              << QStringLiteral("COUNT(*)") << (ids ? QStringLiteral("MIN(i)") : QStringLiteral("0"))
              << (ids ? QStringLiteral("MAX(i)") : QStringLiteral("0"));
        QString where = m_req.lines.whereClause(m_dialect);
        QString from = quote(m_req.table);
        if (m_req.readTableThrough && m_dialect == Dialect::Sqlite) from += QStringLiteral(" NOT INDEXED");
        // Then, where asked: the odd pass's amount or the main pass's count of odd lines, and the low halves.
        if (oddPass) {
            where = oddLinesWhere();
            from = oddLinesSource();
            outer << QStringLiteral("o");
            groups << QStringLiteral("o");
        } else if (odd == OddAmounts::Unknown) {
            outer << QStringLiteral("SUM(CASE WHEN o IS NULL THEN 0 ELSE 1 END)");
        }
        if (halves) outer << QStringLiteral("SUM(a % %1)").arg(kHalf);
        // Plain: per own window, the amounts of its lines (the odd pass: how many of them, each of the group's amount).
        if (!halves)
            for (int i = 0; i < int(m_windows.size()); ++i)
                outer << (oddPass ? QStringLiteral("SUM(v%1)")
                                  : QStringLiteral("SUM(CASE WHEN v%1 = 1 THEN a ELSE 0 END)"))
                             .arg(i);
        return QStringLiteral("SELECT %1 FROM (SELECT %2 FROM %3%4) x GROUP BY %5")
            .arg(outer.join(QStringLiteral(", ")), inner.join(QStringLiteral(", ")), from, where,
                 groups.join(QStringLiteral(", ")));
    }

    // The request's lines whose amount is stored as anything but a whole number or null (SQLite only).
    QString oddLinesWhere() const {
        const QString odd = db::oddAmountCondition();
        const QString lines = m_req.lines.sql(m_dialect);
        return lines.isEmpty() ? QStringLiteral(" WHERE ") + odd
                               : QStringLiteral(" WHERE (") + lines + QStringLiteral(") AND ") + odd;
    }

    // The table the odd lines are read from: through the partial index that holds only them, where the file has it,
    // rather than through a whole index of the year.
    QString oddLinesSource() const {
        if (m_req.fewLines || !oddLinesIndexed()) return quote(m_req.table);
        return quote(m_req.table) + QStringLiteral(" INDEXED BY ") + quote(db::oddAmountsIndex().name);
    }

    // Whether the file holds the index of the lines with odd amounts for the request's table (asked once).
    bool oddLinesIndexed() const {
        if (!m_oddLinesIndexed) {
            const db::Index &odd = db::oddAmountsIndex();
            m_oddLinesIndexed = m_dialect == Dialect::Sqlite && m_req.table == odd.table && db::indexExists(m_db, odd);
        }
        return *m_oddLinesIndexed;
    }

    // How the summed-in-database pass reads the amounts, decided by the lines whose amount is stored as anything but
    // a whole number (read apart first): with none, as they are; with some, as whole numbers, so that every sum stays
    // an integer sum, each such line then set right by its difference to the house rule's reading.
    enum class OddReading {
        None,   // no such line: the amounts are summed as they are
        Cast,   // each counts its cast (CAST(... AS INTEGER)), which costs less per line than testing its type
        AsZero, // each counts 0: their casts lie too far from what they read (see readOddLines)
    };

    // The stored amount where it is a whole number, 0 for anything else (text, fraction): always an integer.
    QString wholeAmountsOnly() const {
        return QStringLiteral("CASE WHEN typeof(%1) = 'integer' THEN %1 ELSE 0 END")
            .arg(quote(QStringLiteral("mablag")));
    }

    // The request's lines whose amount is stored as anything but a whole number, per key: the code's class, the
    // amount as the house rule reads it, whether the line lies in the date window and the whole number the grouped
    // read sums for it; they are few, read apart, and none at all lets it sum the amounts as they are. The grouped
    // read sums the database's cast, unless the casts of the lines the house rule reads otherwise add up to more than
    // the widest amount a column holds (18 digits): a value past 64 bits ("99999999999999999999", 1e20) reads 0 but
    // casts to the end of the range, and a sum with it would pass the range where the amounts as read do not. Those
    // lines then count 0 in the grouped read.
    bool readOddLines(QHash<Key, QList<OddLine>> &odd, OddReading *reading, QString *error) {
        const int nk = int(m_req.keyColumns.size());
        QStringList columns;
        QVariantList binds;
        for (int i = 0; i < nk; ++i) columns << keyExpression(m_req.table, m_req.keyColumns[i]);
        columns << (m_req.dateWindow ? windowExpression(*m_req.dateWindow, binds) : QStringLiteral("1"))
                << quote(QStringLiteral("cod")) << quote(QStringLiteral("mablag")) << wholeAmount();
        binds << m_req.lines.values(m_dialect);
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3 AND %4 IS NOT NULL")
                                .arg(columns.join(QStringLiteral(", ")), oddLinesSource(), oddLinesWhere(),
                                     quote(QStringLiteral("cod")));
        if (!db::execBound(q, sql, binds, error)) return false;
        bool any = false;
        Wide misread = 0; // the casts of the lines read otherwise, each by its size
        QVariantList keyValues;
        while (q.next()) {
            const int cls = classOf(q.value(nk + 1));
            if (cls < 0) continue;
            any = true;
            const qint64 value = amountFromVariant(q.value(nk + 2));
            const qint64 counted = q.value(nk + 3).toLongLong();
            if (value != counted) misread += counted < 0 ? -Wide(counted) : Wide(counted);
            // A line that reads as its cast and as 0 needs setting right under neither reading.
            if (value == counted && value == 0) continue;
            keyValues.clear();
            for (int i = 0; i < nk; ++i) keyValues << keyValue(q.value(i));
            odd[Key::fromValues(keyValues)] << OddLine{q.value(nk).toInt() == 1, cls, value, counted};
        }
        if (q.lastError().isValid()) {
            *error = q.lastError().text();
            return false;
        }
        constexpr qint64 widestAmount = 999'999'999'999'999'999; // 18 digits, as decimal(18,0) holds
        *reading = !any ? OddReading::None : misread <= widestAmount ? OddReading::Cast : OddReading::AsZero;
        if (*reading == OddReading::AsZero)
            for (QList<OddLine> &lines : odd)
                for (OddLine &line : lines) line.counted = 0;
        return true;
    }

    // The amount as a whole number, as SQLite casts it: the value itself for a whole number, a fraction cut, a
    // text's leading digits, a value past the 64-bit range the range's end.
    QString wholeAmount() const { return QStringLiteral("CAST(%1 AS INTEGER)").arg(quote(QStringLiteral("mablag"))); }

    CodeClass classify(const HeadingCode &code) const {
        CodeClass cls;
        for (const Measure &m : m_req.measures) {
            std::vector<int> coef(size_t(m.categories()), 0);
            int totalCategory = -1, totalSign = 0, undatedSign = 0;
            for (const RuleEntry &e : m.rule.entries()) {
                if (e.category < 0 || !e.set.contains(code)) continue;
                const int sign = e.sign < 0 ? -1 : 1;
                coef[size_t(e.category)] += sign;
                if (!m.totalCategories.isEmpty() && !m.totalCategories.contains(e.category)) continue;
                if (totalCategory < 0) {
                    totalCategory = e.category;
                    totalSign = sign;
                }
                if (!undatedSign && m.undatedCategories.contains(e.category)) undatedSign = sign;
            }
            cls.coefficients.push_back(std::move(coef));
            cls.totalCategory.push_back(totalCategory);
            cls.totalSign.push_back(totalSign);
            cls.undatedTotalSign.push_back(undatedSign);
        }
        return cls;
    }

    // Index into m_classes of a heading code as the query returned it; -1 for a null code, which counts nowhere.
    int classOf(const QVariant &cod) {
        if (cod.isNull()) return -1;
        if (cod.typeId() == QMetaType::QString) {
            const QString text = cod.toString();
            auto it = m_textClasses.constFind(text);
            if (it != m_textClasses.constEnd()) return it.value();
            m_classes.push_back(classify(HeadingCode::fromVariant(cod)));
            return *m_textClasses.insert(text, int(m_classes.size()) - 1);
        }
        const double value = cod.toDouble();
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        auto it = m_numberClasses.constFind(bits);
        if (it != m_numberClasses.constEnd()) return it.value();
        m_classes.push_back(classify(HeadingCode::fromVariant(cod)));
        return *m_numberClasses.insert(bits, int(m_classes.size()) - 1);
    }

    bool sumLines(AbsorptionResult &result, QString *error) {
        collectTests();
        const qsizetype overflowedBefore = m_overflowed.size();
        if (sumLinesShaped(result, Shape::Plain, error)) return true;
        if (!isOverflowError(*error)) return false;
        // A plain sum the database could not hold: summed again in halves, where the key it belongs to is found.
        result.m_byKey.clear();
        m_carried.clear();
        m_overflowed.resize(overflowedBefore);
        error->clear();
        return sumLinesShaped(result, Shape::InHalves, error);
    }

    // A request by keys over many lines reads the lines with odd amounts first, through the index that holds only them, and its main
    // pass then knows whether it must test each amount. Otherwise (one group of lines, such as a plan's or a
    // contract's, which an index finds at once; SQL Server; a file not yet checked) the main pass counts them and they
    // are read after it, only when there are any.
    bool sumLinesShaped(AbsorptionResult &result, Shape shape, QString *error) {
        if (!m_req.fewLines && oddLinesIndexed() && !m_req.keyColumns.isEmpty()) {
            bool any = false;
            if (!sumPass(result, true, OddAmounts::Some, shape, &any, error)) return false;
            return sumPass(result, false, any ? OddAmounts::Some : OddAmounts::None, shape, nullptr, error);
        }
        bool oddLines = false;
        if (!sumPass(result, false, OddAmounts::Unknown, shape, &oddLines, error)) return false;
        return !oddLines || sumPass(result, true, OddAmounts::Unknown, shape, nullptr, error);
    }

    bool sumPass(AbsorptionResult &result, bool oddPass, OddAmounts odd, Shape shape, bool *oddLines, QString *error) {
        QVariantList binds;
        const QString sql = linesSql(binds, oddPass, odd, shape);
        // A row per key, tested texts and code: often nearly a row per line, read straight from SQLite there.
        db::RowReader q(m_db);
        if (!q.exec(sql, binds, error)) return false;

        const int nk = int(m_req.keyColumns.size());
        const int nt = int(m_testColumns.size());
        const int nr = int(std::count(m_fixedKeys.cbegin(), m_fixedKeys.cend(), std::nullopt)); // key columns read
        const int cCol = nr + nt;
        const int wCol = m_req.dateWindow ? cCol + 1 : -1;
        const int vCol = cCol + (m_req.dateWindow ? 2 : 1);
        const int nv = int(m_windows.size());
        const bool halves = shape == Shape::InHalves;
        const int sumCol = vCol + (halves ? nv : 0);
        const bool oddColumn = oddPass || odd == OddAmounts::Unknown;
        const int oddCol = sumCol + 4;                      // when oddColumn
        const int lowCol = sumCol + (oddColumn ? 5 : 4);    // in halves
        const int windowSumCol = lowCol + (halves ? 1 : 0); // plain: the own windows' sums
        const bool windowed = m_req.dateWindow.has_value();
        const int nm = int(m_req.measures.size());

        QVariantList keyValues;
        keyValues.reserve(nk);
        Key lastKey;
        KeyFigures *figures = nullptr;
        std::vector<int> tests(size_t(nt), 0);
        std::vector<char> inOwnWindow(size_t(nv), 0);
        std::vector<Wide> ownWindowSum(size_t(nv), 0);
        QVariantList lastValues; // the previous row's key columns as read: a key's rows mostly follow each other
        while (q.next()) {
            keyValues.clear();
            for (int i = 0, read = 0; i < nk; ++i)
                keyValues << (m_fixedKeys[size_t(i)] ? QVariant(*m_fixedKeys[size_t(i)]) : keyValue(q.value(read++)));
            if (!figures || !sameValues(keyValues, lastValues)) {
                Key key = Key::fromValues(keyValues);
                if (!figures || key != lastKey) {
                    auto it = result.m_byKey.find(key);
                    if (it == result.m_byKey.end()) it = result.m_byKey.insert(key, result.m_zero);
                    figures = &it.value();
                    lastKey = std::move(key);
                }
                std::swap(lastValues, keyValues);
            }
            for (int i = 0; i < nt; ++i) tests[size_t(i)] = int(q.integer(nr + i));
            const int cls = classOf(q.value(cCol));
            const bool inRequestWindow = !windowed || q.integer(wCol) == 1;
            const qint64 count = q.integer(sumCol + 1);
            Wide wide =
                halves ? Wide(q.integer(sumCol)) * (Wide(1) << 32) + q.integer(lowCol) : Wide(q.integer(sumCol));
            const qint64 oddAmount = oddPass ? amountFromVariant(q.value(oddCol)) : 0;
            bool anyWindowSum = false;
            for (int i = 0; i < nv; ++i) {
                if (halves) {
                    inOwnWindow[size_t(i)] = q.integer(vCol + i) == 1;
                } else {
                    const qint64 value = q.integer(windowSumCol + i);
                    ownWindowSum[size_t(i)] = oddPass ? Wide(oddAmount) * value : Wide(value);
                    anyWindowSum = anyWindowSum || ownWindowSum[size_t(i)] != 0;
                }
            }
            if (oddPass) {
                // These lines are counted by the main pass, which sums them as 0.
                wide = Wide(oddAmount) * count;
                if (oddLines) *oddLines = true;
            } else {
                if (oddLines && oddColumn && q.integer(oddCol) > 0) *oddLines = true;
                const qint64 minId = q.integer(sumCol + 2);
                const qint64 maxId = q.integer(sumCol + 3);
                figures->lineCount += count;
                if (!figures->firstId || minId < figures->firstId) figures->firstId = minId;
                figures->lastId = std::max(figures->lastId, maxId);
            }
            if (cls < 0 || (wide == 0 && !anyWindowSum)) continue;
            const CodeClass &cc = m_classes[size_t(cls)];
            Carried *carried = nullptr; // the key's, looked up once it is needed
            const auto add = [&](int slot, qint64 &figure, Wide value) {
                if (addWithin64(figure, value)) return;
                if (!carried) carried = &m_carried[lastKey];
                (*carried)[slot] += value;
            };
            for (int m = 0; m < nm; ++m) {
                bool pass = true;
                for (const auto &ref : m_testRefs[m]) pass = pass && tests[size_t(ref.first)] == ref.second;
                if (!pass) continue;
                MeasureFigures &mf = figures->measures[m];
                const int own = m_measureWindow[m];
                if (own < 0 || halves) {
                    const bool inWindow = own < 0 ? inRequestWindow : bool(inOwnWindow[size_t(own)]);
                    countLine(cc, m, inWindow, wide, mf, true, true, add);
                    continue;
                }
                // Plain: the group's lines in the measure's window and the rest, each counted as its lines would be.
                const Wide inside = ownWindowSum[size_t(own)];
                countLine(cc, m, true, inside, mf, true, true, add);
                countLine(cc, m, false, wide - inside, mf, true, true, add);
            }
        }
        if (!q.error().isEmpty()) {
            *error = q.error();
            return false;
        }
        return true;
    }

    bool sumsInDatabasePossible() const {
        for (const Measure &m : m_req.measures)
            if (!m.tests.isEmpty() || m.window) return false;
        return true;
    }

    // The condition of a code set on the column alias `c`, its values bound.
    static QString setCondition(const CodeSet &set, QVariantList &binds) {
        switch (set.kind) {
        case CodeSet::Kind::Single:
            binds << set.low;
            return QStringLiteral("c = ?");
        case CodeSet::Kind::Range:
            binds << set.low << set.high;
            return QStringLiteral("(c %1 ? AND c %2 ?)")
                .arg(set.lowBound == CodeSet::Bound::Closed ? QStringLiteral(">=") : QStringLiteral(">"),
                     set.highBound == CodeSet::Bound::Closed ? QStringLiteral("<=") : QStringLiteral("<"));
        case CodeSet::Kind::Text:
            // The code's text has at most two decimals and no trailing zeros: "50.2" is the code rounded to 50.2.
            binds << HeadingCode::fromText(set.text).value;
            return QStringLiteral("ROUND(c, 2) = ?");
        }
        return QStringLiteral("0 = 1");
    }

    // A list of codes as bound marks.
    static QString codeList(const QList<double> &codes, QVariantList &binds) {
        QStringList marks;
        for (double code : codes) {
            marks << QStringLiteral("?");
            binds << code;
        }
        return marks.join(u", ");
    }

    // The amount `a` (or the part of it that `term` names), added or subtracted.
    static QString signedTerm(const QString &term, bool subtracted) { return subtracted ? u'-' + term : term; }

    // The branches of a CASE for single codes listed by sign: [0] adds the amount `term`, [1] subtracts it.
    static QString signedListsWhen(const QList<double> (&singles)[2], const QString &term, QVariantList &binds) {
        QString when;
        for (int s = 0; s < 2; ++s)
            if (!singles[s].isEmpty())
                when += QStringLiteral(" WHEN c IN (%1) THEN %2").arg(codeList(singles[s], binds), signedTerm(term, s));
        return when;
    }

    // A line's amount `term` signed by the first of the entries that holds its code, 0 where none does. The single
    // codes come first, in one list per sign, each with the sign of the first entry that holds it (an earlier range
    // may); the ranges and texts follow in their order, so a code that is in no list meets them as it would the
    // whole rule.
    static QString firstMatchValue(const QList<RuleEntry> &entries, const QString &term, QVariantList &binds) {
        if (entries.isEmpty()) return QStringLiteral("0");
        QList<double> singles[2]; // [0] adds, [1] subtracts
        for (const RuleEntry &e : entries) {
            if (e.set.kind != CodeSet::Kind::Single) continue;
            const HeadingCode code(e.set.low);
            const auto first = std::find_if(entries.cbegin(), entries.cend(),
                                            [&](const RuleEntry &f) { return f.set.contains(code); });
            QList<double> &list = singles[first->sign < 0 ? 1 : 0];
            if (!list.contains(e.set.low)) list << e.set.low;
        }
        QString value = QStringLiteral("CASE") + signedListsWhen(singles, term, binds);
        for (const RuleEntry &e : entries)
            if (e.set.kind != CodeSet::Kind::Single)
                value +=
                    QStringLiteral(" WHEN %1 THEN %2").arg(setCondition(e.set, binds), signedTerm(term, e.sign < 0));
        return value + QStringLiteral(" ELSE 0 END");
    }

    // Whether some code may lie in both sets. Singles are tested exactly; ranges by their bounds; a text holds the
    // codes that round to it, within half a hundredth of its value; anything less plain counts as overlapping.
    static bool mayOverlap(const CodeSet &a, const CodeSet &b) {
        using Kind = CodeSet::Kind;
        if (a.kind == Kind::Single) return b.contains(HeadingCode(a.low));
        if (b.kind == Kind::Single) return a.contains(HeadingCode(b.low));
        if (a.kind == Kind::Text && b.kind == Kind::Text)
            return HeadingCode::fromText(a.text).value == HeadingCode::fromText(b.text).value;
        const auto below = [](const CodeSet &x, const CodeSet &y) { // every code of x lies under every code of y
            const double top = x.kind == Kind::Text ? HeadingCode::fromText(x.text).value + 0.01 : x.high;
            const double bottom = y.kind == Kind::Text ? HeadingCode::fromText(y.text).value - 0.01 : y.low;
            const bool open = x.kind == Kind::Range && x.highBound == CodeSet::Bound::Open;
            const bool openBelow = y.kind == Kind::Range && y.lowBound == CodeSet::Bound::Open;
            return top < bottom || (top == bottom && (open || openBelow));
        };
        return !below(a, b) && !below(b, a);
    }

    // A line's amount `term` times the signs of every entry that holds its code, added up (a code in two entries of
    // the category counts twice, or not at all with opposite signs), 0 where none does. Where no code lies in two
    // entries, that is the one CASE of the first match.
    static QString allMatchesValue(const QList<RuleEntry> &entries, const QString &term, QVariantList &binds) {
        bool disjoint = true;
        for (qsizetype i = 0; disjoint && i < entries.size(); ++i)
            for (qsizetype j = i + 1; disjoint && j < entries.size(); ++j)
                disjoint = !mayOverlap(entries[i].set, entries[j].set);
        if (disjoint) return firstMatchValue(entries, term, binds);
        QList<double> singles[2];
        bool distinct = true; // each single code in one entry only: one CASE of two lists does
        for (const RuleEntry &e : entries)
            if (e.set.kind == CodeSet::Kind::Single) {
                if (singles[0].contains(e.set.low) || singles[1].contains(e.set.low)) distinct = false;
                singles[e.sign < 0 ? 1 : 0] << e.set.low;
            }
        QStringList terms;
        if (distinct && !(singles[0].isEmpty() && singles[1].isEmpty()))
            terms << QStringLiteral("CASE") + signedListsWhen(singles, term, binds) + QStringLiteral(" ELSE 0 END");
        for (const RuleEntry &e : entries)
            if (!distinct || e.set.kind != CodeSet::Kind::Single)
                terms << QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END")
                             .arg(setCondition(e.set, binds), signedTerm(term, e.sign < 0));
        return terms.isEmpty() ? QStringLiteral("0") : terms.join(u" + ");
    }

    // One row per key: the line count, the first and last `ID`, per measure its total (a SUM of the amount times
    // the sign of the first matching entry) and, when asked, its categories, then the edge columns of the first
    // and the last line, joined by their `ID`. On SQLite the few lines whose amount is stored as text or a fraction
    // are read apart first and classified in C++ as the per-code pass reads them.
    // With `each`, the keys go to it as they come and the result stays empty. In halves, each figure is summed as
    // two (the amounts over 2^32 and their rest), which no database sum can pass the range with, and put together
    // in C++: for when a plain sum passed the range on the way (the database refuses it), whatever its result.
    bool sumLinesInDatabase(AbsorptionResult &result, const KeyVisitor &each, Shape shape, QString *error) {
        const int nk = int(m_req.keyColumns.size());
        const bool halves = shape == Shape::InHalves;
        const bool codesFirst = m_req.codesFirst;
        QStringList inner, groups, outer;
        for (int i = 0; i < nk; ++i) {
            inner << keyExpression(m_req.table, m_req.keyColumns[i]) + QStringLiteral(" AS k%1").arg(i);
            groups << QStringLiteral("k%1").arg(i);
        }
        outer = groups;
        // What each figure's SUM is taken over: the amount `a`, or its two halves (summed per code first: the
        // halves' sums `h` and `l`).
        const QStringList terms =
            !halves      ? QStringList{QStringLiteral("a")}
            : codesFirst ? QStringList{QStringLiteral("h"), QStringLiteral("l")}
                         : QStringList{QStringLiteral("(a / %1)").arg(kHalf), QStringLiteral("(a % %1)").arg(kHalf)};
        const auto figure = [&](const std::function<QString(const QString &)> &sumOf) {
            for (const QString &term : terms) outer << sumOf(term); // binds in the order of the text
        };
        const auto zero = [&] {
            for (qsizetype t = 0; t < terms.size(); ++t) outer << QStringLiteral("0");
        };
        QVariantList binds;
        const bool windowed = m_req.dateWindow.has_value();
        for (const Measure &m : m_req.measures) {
            // The total: the first counted entry's sign; outside the date window, the first counted entry's whose
            // category ignores the window.
            QList<RuleEntry> counted, undatedCounted;
            for (const RuleEntry &e : m.rule.entries())
                if (e.category >= 0 && (m.totalCategories.isEmpty() || m.totalCategories.contains(e.category))) {
                    counted << e;
                    if (m.undatedCategories.contains(e.category)) undatedCounted << e;
                }
            if (!m_req.totalsInDatabase) {
                zero();
            } else if (!windowed) {
                figure([&](const QString &t) {
                    return QStringLiteral("SUM(%1)").arg(firstMatchValue(counted, t, binds));
                });
            } else {
                figure([&](const QString &t) {
                    const QString inside = firstMatchValue(counted, t, binds);
                    return QStringLiteral("SUM(CASE WHEN w = 1 THEN %1 ELSE %2 END)")
                        .arg(inside, firstMatchValue(undatedCounted, t, binds));
                });
            }
            if (!m_req.categoriesInDatabase) continue;
            // Each category: every entry of it that holds the code, with the date window unless it ignores it.
            for (int c = 0; c < m.categories(); ++c) {
                QList<RuleEntry> ofCategory;
                for (const RuleEntry &e : m.rule.entries())
                    if (e.category == c) ofCategory << e;
                if (ofCategory.isEmpty()) {
                    zero();
                    continue;
                }
                figure([&](const QString &t) {
                    const QString value = allMatchesValue(ofCategory, t, binds);
                    return windowed && !m.undatedCategories.contains(c)
                               ? QStringLiteral("SUM(CASE WHEN w = 1 THEN %1 ELSE 0 END)").arg(value)
                               : QStringLiteral("SUM(%1)").arg(value);
                });
            }
        }
        // The first and last line's `ID` join their columns; neither is read when the caller spares them. The first
        // line's alone may come from the grouped read itself, when an index carries them.
        const int ne = int(m_req.edgeColumns.size());
        const bool firstLines = ne > 0 && m_req.firstLines;
        const bool lastLines = ne > 0 && m_req.lineIdentities;
        const bool firstLinesBeside = !codesFirst && firstLines && !lastLines && firstLinesInIndex();
        const bool firstIds = (m_req.lineIdentities && m_req.firstLines) || firstLines;
        // Summed per code first, each row of the grouped read stands for the lines of one key and code: `n` of them,
        // `i` the first's `ID` and `j` the last's.
        outer << (codesFirst ? QStringLiteral("SUM(n)") : QStringLiteral("COUNT(*)"))
              << (firstIds ? QStringLiteral("MIN(i) AS mi") : QStringLiteral("0"))
              << (m_req.lineIdentities ? (codesFirst ? QStringLiteral("MAX(j) AS ma") : QStringLiteral("MAX(i) AS ma"))
                                       : QStringLiteral("0"));
        const QString code = quote(QStringLiteral("cod"));
        const QString amount = quote(QStringLiteral("mablag"));
        inner << code + QStringLiteral(" AS c");
        if (windowed) inner << windowExpression(*m_req.dateWindow, binds) + QStringLiteral(" AS w");
        QHash<Key, QList<OddLine>> oddLines;
        if (m_dialect == Dialect::Sqlite) {
            OddReading reading = OddReading::None;
            if (!readOddLines(oddLines, &reading, error)) return false;
            // Amounts stored as anything but whole numbers count as whole numbers in the sums, which their own read
            // then sets right; without any, the amounts are summed as they are.
            inner << (reading == OddReading::None   ? amount
                      : reading == OddReading::Cast ? wholeAmount()
                                                    : wholeAmountsOnly()) +
                         QStringLiteral(" AS a");
        } else {
            inner << QStringLiteral("CAST(%1 AS bigint) AS a").arg(amount);
        }
        inner << quote(identityOf(m_req.table)) + QStringLiteral(" AS i");
        if (firstLinesBeside) {
            // SQLite takes a grouped query's plain columns from the row that holds its one MIN().
            for (int e = 0; e < ne; ++e) {
                inner << quote(m_req.edgeColumns[e]) + QStringLiteral(" AS e%1").arg(e);
                outer << QStringLiteral("e%1").arg(e);
            }
        }
        binds << m_req.lines.values(m_dialect);
        QString lines =
            QStringLiteral("(SELECT %1 FROM %2%3)")
                .arg(inner.join(QStringLiteral(", ")), quote(m_req.table), m_req.lines.whereClause(m_dialect));
        if (codesFirst) {
            QStringList byCode = groups;
            byCode << QStringLiteral("c");
            if (windowed) byCode << QStringLiteral("w");
            const QString sums = halves ? QStringLiteral("SUM(a / %1) AS h, SUM(a % %1) AS l").arg(kHalf)
                                        : QStringLiteral("SUM(a) AS a");
            lines = QStringLiteral("(SELECT %1, %2, COUNT(*) AS n%3%4 FROM %5 y GROUP BY %1)")
                        .arg(byCode.join(u", "), sums, firstIds ? QStringLiteral(", MIN(i) AS i") : QString(),
                             m_req.lineIdentities ? QStringLiteral(", MAX(i) AS j") : QString(), lines);
        }
        QString sql = QStringLiteral("SELECT %1 FROM %2 x%3")
                          .arg(outer.join(QStringLiteral(", ")), lines,
                               groups.isEmpty() ? QString() : QStringLiteral(" GROUP BY ") + groups.join(u", "));
        if ((firstLines && !firstLinesBeside) || lastLines) {
            QStringList edges, joins;
            const QString table = quote(m_req.table), id = quote(identityOf(m_req.table));
            if (firstLines) {
                for (const QString &c : m_req.edgeColumns) edges << QStringLiteral("l.") + quote(c);
                joins << QStringLiteral(" JOIN %1 l ON l.%2 = g.mi").arg(table, id);
            }
            if (lastLines) {
                for (const QString &c : m_req.edgeColumns) edges << QStringLiteral("z.") + quote(c);
                joins << QStringLiteral(" JOIN %1 z ON z.%2 = g.ma").arg(table, id);
            }
            // SQLite then looks the lines up in `ID` order, a page at a time, not all over the file.
            if (m_dialect == Dialect::Sqlite)
                sql += firstLines ? QStringLiteral(" ORDER BY mi") : QStringLiteral(" ORDER BY ma");
            sql = QStringLiteral("SELECT g.*, %1 FROM (%2) g%3")
                      .arg(edges.join(QStringLiteral(", ")), sql, joins.join(QString()));
        }
        if (each && nk > 0 && m_dialect == Dialect::Sqlite && m_req.keyOrder) {
            // Streamed keys come in text order: free after the grouping alone, one sort after the first-line join.
            QStringList order;
            for (int i = 0; i < nk; ++i) order << QStringLiteral("k%1").arg(i);
            sql += QStringLiteral(" ORDER BY ") + order.join(u", ");
        }
        // A row per key: hundreds of thousands of them for the largest reports, read straight from SQLite there.
        db::RowReader q(m_db);
        if (!q.exec(sql, binds, error)) return false;
        QVariantList keyValues;
        KeyFigures figures = result.m_zero; // filled afresh for every row; streamed, it is handed over and reused
        Carried carried;                    // the parts of the row's figures past 64 bits
        while (q.next()) {
            keyValues.clear();
            carried.clear();
            for (int i = 0; i < nk; ++i) keyValues << keyValue(q.value(i));
            int col = nk;
            const auto read = [&](int slot, qint64 &value) {
                if (!halves) {
                    value = q.integer(col++);
                    return;
                }
                value = 0;
                carryInto(carried, slot, value, Wide(q.integer(col)) * (Wide(1) << 32) + q.integer(col + 1));
                col += 2;
            };
            for (int m = 0; m < figures.measures.size(); ++m) {
                MeasureFigures &mf = figures.measures[m];
                read(totalSlot(m), mf.total);
                if (m_req.categoriesInDatabase)
                    for (size_t c = 0; c < mf.categories.size(); ++c) read(categorySlot(m, int(c)), mf.categories[c]);
            }
            figures.lineCount = q.integer(col);
            if (figures.lineCount == 0) continue; // no line at all: the empty key of an empty selection
            figures.firstId = q.integer(col + 1);
            figures.lastId = q.integer(col + 2);
            col += 3;
            if (firstLines) {
                figures.firstLine.clear();
                for (int e = 0; e < ne; ++e) figures.firstLine << q.value(col++);
            }
            if (lastLines) {
                figures.lastLine.clear();
                for (int e = 0; e < ne; ++e) figures.lastLine << q.value(col++);
            }
            Key key = Key::fromValues(keyValues);
            if (!oddLines.isEmpty())
                if (const auto odd = oddLines.constFind(key); odd != oddLines.cend())
                    addOddLines(*odd, figures, carried);
            if (!settle(figures, carried) || !countedCategoriesFit(figures))
                overflowed(key); // its figures are not kept or handed over; the request fails naming it
            else if (each)
                each(key, figures);
            else
                result.m_byKey.insert(std::move(key), figures);
        }
        if (!q.error().isEmpty()) {
            *error = q.error();
            return false;
        }
        return true;
    }

    // Whether a declared index holds every column the grouped read needs, the first line's included, so that the
    // database reads them all from the index in key order (SQLite only).
    bool firstLinesInIndex() const {
        if (m_dialect != Dialect::Sqlite) return false;
        QStringList needed = m_req.keyColumns + m_req.edgeColumns + m_req.lines.columns();
        needed << QStringLiteral("cod") << QStringLiteral("mablag");
        if (m_req.dateWindow) needed << QStringLiteral("tarikh");
        for (const db::Index &ix : db::allIndexes()) {
            if (ix.table != m_req.table || !ix.where.isEmpty()) continue; // a partial index holds a few lines only
            const QStringList held = ix.columnsOn(m_dialect);
            if (!std::all_of(needed.cbegin(), needed.cend(),
                             [&](const QString &c) { return c == identityOf(m_req.table) || held.contains(c); }))
                continue;
            // A file made before the index was declared may lack it; its rows would then be read line by line.
            if (db::indexExists(m_db, ix)) return true;
        }
        return false;
    }

    // Adds a key's odd lines to each measure as the per-code pass would: counted by its code's class, inside the
    // date window or outside it; what a figure cannot hold in 64 bits on the way is carried.
    void addOddLines(const QList<OddLine> &lines, KeyFigures &figures, Carried &carried) const {
        const auto add = [&](int slot, qint64 &figure, Wide value) { carryInto(carried, slot, figure, value); };
        for (const OddLine &line : lines) {
            const CodeClass &cc = m_classes[size_t(line.cls)];
            // The grouped read counted the cast in the line's place; the difference makes it the house rule's amount.
            const Wide difference = Wide(line.value) - line.counted;
            for (int m = 0; m < figures.measures.size(); ++m)
                countLine(cc, m, line.inWindow, difference, figures.measures[m], m_req.categoriesInDatabase,
                          m_req.totalsInDatabase, add);
        }
    }

    // An amount (one line's, or a group's) counted into a measure by its code's class: into every category whose
    // entries hold the code, inside the date window or where the category ignores it; into the total by the first
    // counted entry's sign, the undated one outside the window. Each addition goes to `add(slot, figure, value)`.
    template <class Add>
    void countLine(const CodeClass &cc, int m, bool inWindow, Wide amount, MeasureFigures &mf, bool categories,
                   bool total, const Add &add) const {
        if (categories) {
            const std::vector<int> &coef = cc.coefficients[size_t(m)];
            const std::vector<char> &undated = m_undated[size_t(m)];
            for (size_t c = 0; c < coef.size() && c < mf.categories.size(); ++c)
                if (coef[c] && (inWindow || undated[c]))
                    add(categorySlot(m, int(c)), mf.categories[c], Wide(coef[c]) * amount);
        }
        const int sign = inWindow ? cc.totalSign[size_t(m)] : cc.undatedTotalSign[size_t(m)];
        if (total && sign) add(totalSlot(m), mf.total, Wide(sign) * amount);
    }

    // A figure among a key's figures: a measure's category or total, or a credit column.
    static constexpr int kSlotsPerMeasure = 1 << 16;
    static int categorySlot(int measure, int category) { return measure * kSlotsPerMeasure + category; }
    static int totalSlot(int measure) { return measure * kSlotsPerMeasure + kSlotsPerMeasure - 1; }
    static int creditSlot(int column) { return -1 - column; }
    static qint64 &figureAt(KeyFigures &f, int slot) {
        if (slot < 0) return f.credit[size_t(-1 - slot)];
        MeasureFigures &m = f.measures[slot / kSlotsPerMeasure];
        const int c = slot % kSlotsPerMeasure;
        return c == kSlotsPerMeasure - 1 ? m.total : m.categories[size_t(c)];
    }

    // Adds to a figure in 64 bits while the sum stays inside them; what would not is carried apart in 128 bits, so
    // that a figure passing the range on the way, but not at the end, still comes out exact.
    static void carryInto(Carried &carried, int slot, qint64 &figure, Wide value) {
        if (!addWithin64(figure, value)) carried[slot] += value;
    }

    // Puts the carried parts into their figures; false when a figure does not fit 64 bits with them.
    static bool settle(KeyFigures &figures, const Carried &carried) {
        bool fits = true;
        for (auto it = carried.cbegin(); it != carried.cend(); ++it)
            if (!addWithin64(figureAt(figures, it.key()), it.value())) fits = false;
        return fits;
    }

    // Whether each measure's counted categories add up within 64 bits, as a paid measure's four do in its
    // jam_pardakht: a key whose do not is refused, so that every caller may add them.
    bool countedCategoriesFit(const KeyFigures &figures) const {
        for (int m = 0; m < figures.measures.size() && m < m_req.measures.size(); ++m)
            if (!fitsIn64(countedCategories(figures.measures[m].categories, m_req.measures[m].totalCategories)))
                return false;
        return true;
    }

    // Every key's carried parts, once all its lines and credit rows are in; a key that does not fit is named.
    void settleCarried(AbsorptionResult &result) {
        for (auto it = m_carried.cbegin(); it != m_carried.cend(); ++it) {
            const auto figures = result.m_byKey.find(it.key());
            if (figures != result.m_byKey.end() && !settle(*figures, it.value())) overflowed(it.key());
        }
        m_carried.clear();
    }

    // A key one of whose sums passed the 64-bit range: named in the result's error, left out of its figures.
    void overflowed(const Key &key) {
        if (!m_overflowed.contains(key)) m_overflowed << key;
    }

    // Chosen columns of the first and last line of each key, read by `ID` in batches.
    bool readEdges(AbsorptionResult &result, QString *error) {
        if (m_req.edgeColumns.isEmpty()) return true;
        // The last line is read only for callers that keep line identities, as where it is joined.
        QList<qint64> ids;
        for (const KeyFigures &f : std::as_const(result.m_byKey)) {
            if (!f.firstId) continue;
            ids << f.firstId;
            if (m_req.lineIdentities) ids << f.lastId;
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

        QHash<qint64, QVariantList> lines;
        QStringList cols{quote(identityOf(m_req.table))};
        for (const QString &c : m_req.edgeColumns) cols << quote(c);
        constexpr int batch = 500;
        for (qsizetype from = 0; from < ids.size(); from += batch) {
            const qsizetype n = std::min<qsizetype>(batch, ids.size() - from);
            QVariantList binds;
            QStringList marks;
            for (qsizetype i = 0; i < n; ++i) {
                binds << ids[from + i];
                marks << QStringLiteral("?");
            }
            QSqlQuery q(m_db);
            q.setForwardOnly(true);
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                    .arg(cols.join(QStringLiteral(", ")), quote(m_req.table), cols.first(),
                                         marks.join(QStringLiteral(", ")));
            if (!db::execBound(q, sql, binds, error)) return false;
            while (q.next()) {
                QVariantList values;
                for (int i = 1; i < cols.size(); ++i) values << q.value(i);
                lines.insert(q.value(0).toLongLong(), values);
            }
        }
        for (KeyFigures &f : result.m_byKey) {
            if (!f.firstId) continue;
            f.firstLine = lines.value(f.firstId);
            if (m_req.lineIdentities) f.lastLine = lines.value(f.lastId);
        }
        return true;
    }

    // Credit sums: one forward pass over the few columns of the selected credit rows.
    bool sumCredit(AbsorptionResult &result, QString *error) {
        if (!m_req.credit) return true;
        const CreditRequest &cr = *m_req.credit;
        if (cr.keyColumns.size() != m_req.keyColumns.size()) {
            *error = QStringLiteral("ستونهاي كليد اعتبار با ستونهاي كليد هزينه برابر نيست");
            return false;
        }
        QStringList cols;
        for (const QString &c : cr.keyColumns) cols << keyExpression(cr.table, c);
        for (const QString &c : cr.amountColumns) cols << quote(c);
        if (cols.isEmpty()) cols << QStringLiteral("1");
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(cols.join(QStringLiteral(", ")), quote(cr.table), cr.rows.whereClause(m_dialect));
        if (!db::execBound(q, sql, cr.rows.values(m_dialect), error)) return false;
        const int nk = int(cr.keyColumns.size());
        const int na = int(cr.amountColumns.size());
        QVariantList keyValues;
        while (q.next()) {
            keyValues.clear();
            for (int i = 0; i < nk; ++i) keyValues << keyValue(q.value(i));
            auto it = result.m_byKey.find(Key::fromValues(keyValues));
            if (it == result.m_byKey.end()) it = result.m_byKey.insert(Key::fromValues(keyValues), result.m_zero);
            for (int j = 0; j < na; ++j) {
                const qint64 amount = amountFromVariant(q.value(nk + j));
                if (!addWithin64(it->credit[size_t(j)], amount)) m_carried[it.key()][creditSlot(j)] += amount;
            }
        }
        if (q.lastError().isValid()) {
            *error = q.lastError().text();
            return false;
        }
        return true;
    }

    QSqlDatabase m_db;
    const AbsorptionRequest &m_req;
    Dialect m_dialect;
    QList<Key> m_overflowed; // keys one of whose sums passed the 64-bit range
    mutable std::optional<bool> m_oddLinesIndexed;
    QHash<Key, Carried> m_carried; // the per-code pass's figures past 64 bits on the way, settled at its end
    QStringList m_testColumns;
    QList<QStringList> m_testTexts;
    QList<QList<QPair<int, int>>> m_testRefs;        // per measure: (tested column, 1-based text index)
    QList<DateWindow> m_windows;                     // the distinct own windows of the measures
    QList<int> m_measureWindow;                      // per measure: index into m_windows, -1 for the request's
    std::vector<std::vector<char>> m_undated;        // [measure][category]: the category ignores the date window
    std::vector<std::optional<QString>> m_fixedKeys; // [key column]: the one text the lines hold there (SQLite)
    std::vector<CodeClass> m_classes;
    QHash<QString, int> m_textClasses;
    QHash<quint64, int> m_numberClasses;
};

AbsorptionResult computeAbsorption(const QSqlDatabase &db, const AbsorptionRequest &request) {
    return Engine(db, request).run();
}

QString streamAbsorption(const QSqlDatabase &db, const AbsorptionRequest &request, const KeyVisitor &each) {
    return Engine(db, request).stream(each);
}

// ---------------------------------------------------------------------------------------------------------------
// Write-back

QVariant storedAmount(qint64 value) {
    return plainAmount(value);
}

QString amountPastItsColumn(const QString &table, const QList<WriteBackRow> &rows,
                            const QHash<QString, QString> &captions) {
    const db::Table *t = db::findTable(table);
    if (!t) return QString();
    // The user reads the report's words, never the table's: each refused row by the name its report gives it.
    QList<RefusedKey> refused;
    int digits = kAmountColumnDigits;
    for (const WriteBackRow &row : rows) {
        RefusedKey key{row.named, {}, row.note};
        for (const auto &[column, value] : row.values) {
            const db::Column *c = t->column(column);
            if (!c || c->type != db::ColumnType::Decimal || value.isNull()) continue;
            const std::optional<qint64> amount =
                value.typeId() == QMetaType::QString ? tryParseAmount(value.toString())
                : value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
                    ? std::optional<qint64>(value.toLongLong())
                    : std::nullopt;
            if (!amount || fitsAmountColumn(*amount, c->width)) continue;
            digits = c->width;
            key.figures << figureAt(captions.value(column, QStringLiteral("رقم محاسبه شده")), *amount);
        }
        if (!key.figures.isEmpty()) addRefused(refused, key);
    }
    return refused.isEmpty() ? QString() : refusalText(RefusedBecause::PastColumn, refused, true, digits);
}

WriteBackResult writeBack(const QSqlDatabase &db, const QString &table, const QList<WriteBackRow> &rows,
                          const QHash<QString, QString> &captions) {
    WriteBackResult result;
    // An amount its column cannot hold is refused before anything is written.
    result.error = amountPastItsColumn(table, rows, captions);
    if (!result.ok()) return result;
    db::Transaction transaction(db);
    if (!transaction.isActive()) {
        result.error = transaction.error();
        return result;
    }
    result = writeBackWithin(db, table, rows, captions);
    if (!result.ok()) return result; // the transaction rolls back as it leaves scope
    if (!transaction.commit()) return {0, transaction.error()};
    return result;
}

WriteBackResult writeBackWithin(const QSqlDatabase &db, const QString &table, const QList<WriteBackRow> &rows,
                                const QHash<QString, QString> &captions) {
    WriteBackResult result;
    result.error = amountPastItsColumn(table, rows, captions);
    if (!result.ok()) return result;
    db::RepeatedStatement update(db); // rows of the same columns share one prepared statement
    for (const WriteBackRow &row : rows) {
        const int n = update.update(table, row.values, row.where, &result.error);
        if (n < 0) return {0, result.error};
        result.rowsChanged += n;
    }
    return result;
}

} // namespace vartash::absorption
