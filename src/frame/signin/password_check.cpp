/*
 * Checks a typed password on a single worker thread and delivers the answer by signal on the
 * object's own thread. A shared generation counter ties it together: each start or invalidation
 * raises it, and a check whose number is no longer current is skipped or its answer dropped.
 */
#include "frame/signin/password_check.h"

#include "db/secret_hash.h"

#include <QMetaObject>
#include <QPromise>
#include <QThreadPool>

namespace vartash::frame {

TypedPasswordCheck::TypedPasswordCheck(QObject *parent)
    : QObject(parent), m_pool(new QThreadPool(this)), m_generation(std::make_shared<std::atomic<quint64>>(0)) {
    setObjectName(QStringLiteral("passwordCheck"));
    m_pool->setObjectName(QStringLiteral("passwordCheckWorker"));
    m_pool->setMaxThreadCount(1);
}

TypedPasswordCheck::~TypedPasswordCheck() {
    // Raising the counter first lets checks still waiting skip their hash, so the wait covers at
    // most the one already running.
    invalidate();
    m_pool->waitForDone();
}

bool TypedPasswordCheck::matches(const QString &typed, const StoredTexts &stored) {
    if (typed.isEmpty()) return false;
    return db::SecretHash::verify(stored.masterPassword, typed) || db::SecretHash::verify(stored.userPassword, typed);
}

void TypedPasswordCheck::invalidate() {
    ++*m_generation;
}

void TypedPasswordCheck::start(const QString &name, const QString &typed, const StoredTexts &stored) {
    // If this check gets 5 and the text changes while it runs, the counter becomes 6 and the
    // answer for 5 is never emitted.
    const quint64 generation = ++*m_generation;
    auto promise = std::make_shared<QPromise<void>>();
    m_latest = promise->future();
    m_latestName = name;
    m_latestTyped = typed;
    promise->start();
    m_pool->start([this, promise, generation, latest = m_generation, name, typed, stored] {
        // A check overtaken while it waited for the worker costs nothing.
        if (latest->load() == generation) {
            const bool found = matches(typed, stored);
            // Delivered on the GUI thread; the object waits for this worker before it goes, and the queued call
            // dies with it.
            QMetaObject::invokeMethod(
                this,
                [this, generation, name, typed, found] {
                    // Tested again because the text may have changed during the hash or while this
                    // call stood in the queue.
                    if (m_generation->load() == generation) emit checked(name, typed, found);
                },
                Qt::QueuedConnection);
        }
        // Reached by skipped checks too; otherwise waitFor could block for ever on the future.
        promise->finish();
    });
}

void TypedPasswordCheck::waitFor(const QString &name, const QString &typed) {
    // Other texts than the latest check's return at once, as its answer would be of no use to the
    // caller.
    if (m_latest.isValid() && m_latestName == name && m_latestTyped == typed) m_latest.waitForFinished();
}

} // namespace vartash::frame

#include "moc_password_check.cpp"
