/*
 * Runs planSourcePaid on a worker thread and brings its result back as a signal. start() copies
 * the connection's settings, and the worker opens a connection of its own from them and fills an
 * Outcome shared with the finished handler. A generation number decides whether that handler still
 * reports.
 */
#include "credits/project_agreement/plan_paid_job.h"

#include "credits/project_agreement/paid_column.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QThread>

#include <memory>

namespace vartash::credits {

using namespace Qt::StringLiterals;

namespace {

// How to reach a database again from another thread: a connection belongs to the thread that made it.
struct ConnectionRecipe {
    QString driver, name, host, user, password, options;
    int port = -1;

    explicit ConnectionRecipe(const QSqlDatabase &db)
        : driver(db.driverName()), name(db.databaseName()), host(db.hostName()), user(db.userName()),
          password(db.password()), options(db.connectOptions()), port(db.port()) {}

    QSqlDatabase open(const QString &connection, QString *error) const {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection);
        db.setDatabaseName(name);
        db.setHostName(host);
        db.setUserName(user);
        db.setPassword(password);
        db.setConnectOptions(options);
        db.setPort(port);
        if (!db.open()) *error = db.lastError().text();
        return db;
    }
};

struct Outcome {
    bool ok = false;
    qint64 paid = 0;
    QString error;
};

} // namespace

PlanPaidJob::PlanPaidJob(QObject *parent) : QObject(parent) {}

PlanPaidJob::~PlanPaidJob() {
    // Destroying a QThread that still runs would abort the program. Threads whose handler has run
    // are no longer in the list, so none is deleted twice.
    for (QThread *thread : std::as_const(m_threads)) {
        thread->wait();
        delete thread;
    }
}

void PlanPaidJob::start(const QSqlDatabase &db, const QString &plan, const QString &source) {
    cancel();
    const quint64 generation = ++m_generation;
    m_running = true;
    // A cancelled run may still hold its connection, so each run gets a new name.
    static QAtomicInteger<quint64> connections = 0;
    const QString connection = u"plan_paid_%1"_s.arg(++connections);
    const ConnectionRecipe recipe(db);
    auto outcome = std::make_shared<Outcome>();
    QThread *thread = QThread::create([recipe, connection, plan, source, outcome] {
        {
            // The inner scope ends the life of own before removeDatabase, which needs the
            // connection out of use.
            QSqlDatabase own = recipe.open(connection, &outcome->error);
            if (own.isOpen()) outcome->ok = planSourcePaid(own, plan, source, &outcome->paid, &outcome->error);
        }
        QSqlDatabase::removeDatabase(connection);
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, generation, plan, source, outcome] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        // From 0, a first start() makes the generation 2; a cancel() makes it 3, and the handler
        // holding 2 stops here.
        if (generation != m_generation) return; // cancelled, or a later one started
        m_running = false;
        if (outcome->ok)
            emit finished(plan, source, outcome->paid);
        else
            emit failed(outcome->error);
    });
    thread->start(QThread::LowPriority);
}

void PlanPaidJob::cancel() {
    ++m_generation;
    m_running = false;
}

} // namespace vartash::credits

#include "moc_plan_paid_job.cpp"
