#include "db/row_reader.h"

#include "db/transaction.h"

#include <QDateTime>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>

#include <atomic>
#include <sqlite3.h>

#if defined(Q_OS_UNIX)
#include <dlfcn.h>
#endif

namespace vartash::db {

namespace {

std::atomic<int> throughQtOnly{0};

// The connection's SQLite handle, when its driver hands one over.
sqlite3 *handleOf(const QSqlDatabase &db) {
    const QSqlDriver *driver = db.driver();
    if (!driver || !db.isOpen()) return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

#if defined(Q_OS_UNIX)
// Every SQLite function the reader calls, and the one the driver opens its handles with.
#define VARTASH_SQLITE_FUNCTIONS(X)                                                                                    \
    X(sqlite3_open_v2)                                                                                                 \
    X(sqlite3_libversion_number)                                                                                       \
    X(sqlite3_prepare_v2)                                                                                              \
    X(sqlite3_bind_parameter_count)                                                                                    \
    X(sqlite3_bind_null)                                                                                               \
    X(sqlite3_bind_int64)                                                                                              \
    X(sqlite3_bind_double)                                                                                             \
    X(sqlite3_bind_text16)                                                                                             \
    X(sqlite3_bind_blob)                                                                                               \
    X(sqlite3_step)                                                                                                    \
    X(sqlite3_finalize)                                                                                                \
    X(sqlite3_column_type)                                                                                             \
    X(sqlite3_column_int64)                                                                                            \
    X(sqlite3_column_int)                                                                                              \
    X(sqlite3_column_double)                                                                                           \
    X(sqlite3_column_text16)                                                                                           \
    X(sqlite3_column_bytes16)                                                                                          \
    X(sqlite3_column_blob)                                                                                             \
    X(sqlite3_column_bytes)                                                                                            \
    X(sqlite3_errmsg16)

struct LinkedFunction {
    const char *name;
    void *address; // where the program's own calls go
};

#define VARTASH_LINKED_FUNCTION(name) LinkedFunction{#name, reinterpret_cast<void *>(&::name)},
const LinkedFunction kLinked[] = {VARTASH_SQLITE_FUNCTIONS(VARTASH_LINKED_FUNCTION)};
#undef VARTASH_LINKED_FUNCTION
#undef VARTASH_SQLITE_FUNCTIONS

// Whether the plugin in pluginFile runs its handles with the program's own SQLite. A library the plugin loaded
// RTLD_LOCAL depends on is reached by its calls through the global scope first (then its own dependencies; first
// the latter when it was loaded with deep binding): only where both give, for every function, the address the
// program calls is there one SQLite for both. A plugin with SQLite of its own (hidden, or exported from the
// plugin) has none of them among its dependencies; a second SQLite loaded beside the plugin's gives two addresses.
bool pluginSharesLinkedSqlite(const QString &pluginFile) {
    void *plugin = dlopen(QFile::encodeName(pluginFile).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!plugin) return false;
    bool shared = true;
    for (const LinkedFunction &f : kLinked) {
        if (!f.address || dlsym(RTLD_DEFAULT, f.name) != f.address || dlsym(plugin, f.name) != f.address) {
            shared = false;
            break;
        }
    }
    dlclose(plugin);
    return shared && sqlite3_libversion_number() == SQLITE_VERSION_NUMBER;
}
#endif

// Whether the handles of this driver may be used with the program's SQLite functions. The answer for the first
// driver's plugin is kept; a driver of another plugin reads through Qt.
bool runsLinkedSqlite(const QSqlDriver *driver) {
#if defined(Q_OS_UNIX)
    const auto fileOf = [](const QSqlDriver *d) {
        Dl_info info{};
        return dladdr(static_cast<const void *>(d->metaObject()), &info) && info.dli_fname
                   ? QString::fromLocal8Bit(info.dli_fname)
                   : QString();
    };
    static const QString pluginFile = fileOf(driver);
    static const bool shared = !pluginFile.isEmpty() && pluginSharesLinkedSqlite(pluginFile);
    return shared && fileOf(driver) == pluginFile;
#else
    Q_UNUSED(driver);
    return false;
#endif
}

// What the driver binds as null: an empty value, and a null text, bytes, date or time.
bool isNullValue(const QVariant &value) {
    if (value.isNull()) return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    case QMetaType::QDate:
        return !static_cast<const QDate *>(value.constData())->isValid();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(value.constData())->isValid();
    default:
        return false;
    }
}

} // namespace

struct RowReader::Direct {
    sqlite3 *handle = nullptr;
    sqlite3_stmt *statement = nullptr;
    QSql::NumericalPrecisionPolicy precision = QSql::LowPrecisionDouble;

    ~Direct() {
        if (statement) sqlite3_finalize(statement);
    }

    // The failure as the driver reports it, in the house's words for a busy database.
    QString failure(int code, const QString &what) const {
        const auto *message = static_cast<const QChar *>(sqlite3_errmsg16(handle));
        return sqlErrorText(
            QSqlError(what, message ? QString(message) : QString(), QSqlError::StatementError, QString::number(code)));
    }

    // A value bound as the driver binds it: null, a whole number, a double, bytes, or text.
    int bind(int index, const QVariant &value) const {
        const auto text = [&](const QString &t) {
            return sqlite3_bind_text16(statement, index, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        };
        if (isNullValue(value)) return sqlite3_bind_null(statement, index);
        switch (value.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            return sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::Int:
        case QMetaType::Bool:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(statement, index, value.toLongLong());
        case QMetaType::Double:
            return sqlite3_bind_double(statement, index, value.toDouble());
        case QMetaType::QDateTime:
            return text(value.toDateTime().toString(Qt::ISODateWithMs));
        case QMetaType::QTime:
            return text(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        default:
            return text(value.toString());
        }
    }
};

RowReader::ThroughQtOnly::ThroughQtOnly() {
    ++throughQtOnly;
}

RowReader::ThroughQtOnly::~ThroughQtOnly() {
    --throughQtOnly;
}

bool RowReader::readsDirectly(const QSqlDatabase &db) {
    return throughQtOnly.load() == 0 && handleOf(db) && runsLinkedSqlite(db.driver());
}

sqlite3 *linkedSqliteHandle(const QSqlDatabase &db) {
    sqlite3 *handle = handleOf(db);
    return handle && runsLinkedSqlite(db.driver()) ? handle : nullptr;
}

RowReader::RowReader(const QSqlDatabase &db) : m_db(db) {}

RowReader::~RowReader() = default;

bool RowReader::exec(const QString &sql, const QVariantList &binds, QString *error) {
    m_error.clear();
    m_direct.reset();
    m_query.reset();
    if (!readsDirectly(m_db)) {
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_query->setForwardOnly(true);
        return execBound(*m_query, sql, binds, error);
    }
    m_direct = std::make_unique<Direct>();
    Direct &d = *m_direct;
    d.handle = handleOf(m_db);
    d.precision = m_db.driver()->numericalPrecisionPolicy();
    const QByteArray text = sql.toUtf8();
    int code = sqlite3_prepare_v2(d.handle, text.constData(), int(text.size()), &d.statement, nullptr);
    QString failed;
    if (code != SQLITE_OK) {
        failed = d.failure(code, QStringLiteral("Unable to execute statement"));
    } else if (sqlite3_bind_parameter_count(d.statement) != binds.size()) {
        failed = QStringLiteral("Parameter count mismatch");
    } else {
        for (int i = 0; i < binds.size() && failed.isEmpty(); ++i)
            if ((code = d.bind(i + 1, binds[i])) != SQLITE_OK)
                failed = d.failure(code, QStringLiteral("Unable to bind parameters"));
    }
    if (failed.isEmpty()) return true;
    // A statement that did not start is not stepped by a later next().
    m_direct.reset();
    if (error) *error = failed;
    return false;
}

bool RowReader::next() {
    if (m_query) {
        if (m_query->next()) return true;
        if (m_query->lastError().isValid()) m_error = sqlErrorText(m_query->lastError());
        return false;
    }
    if (!m_direct || !m_direct->statement) return false;
    Direct &d = *m_direct;
    const int code = sqlite3_step(d.statement);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) m_error = d.failure(code, QStringLiteral("Unable to fetch row"));
    // Done with: the statement goes at once, not when the reader does.
    sqlite3_finalize(d.statement);
    d.statement = nullptr;
    return false;
}

QVariant RowReader::value(int column) const {
    if (m_query) return m_query->value(column);
    const Direct &d = *m_direct;
    switch (sqlite3_column_type(d.statement, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(d.statement, column));
    case SQLITE_FLOAT:
        switch (d.precision) {
        case QSql::LowPrecisionInt32:
            return sqlite3_column_int(d.statement, column);
        case QSql::LowPrecisionInt64:
            return qint64(sqlite3_column_int64(d.statement, column));
        default:
            return sqlite3_column_double(d.statement, column);
        }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(d.statement, column)),
                          sqlite3_column_bytes(d.statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        break;
    }
    const auto *text = static_cast<const QChar *>(sqlite3_column_text16(d.statement, column));
    return QString(text, sqlite3_column_bytes16(d.statement, column) / int(sizeof(QChar)));
}

qint64 RowReader::integer(int column) const {
    if (m_direct && sqlite3_column_type(m_direct->statement, column) == SQLITE_INTEGER)
        return sqlite3_column_int64(m_direct->statement, column);
    return value(column).toLongLong();
}

} // namespace vartash::db
