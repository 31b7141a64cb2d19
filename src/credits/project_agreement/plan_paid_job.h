// The paid total of a plan and source worked out on a thread of its own, over a connection of its own to the same
// database, so the agreement window stays responsive while a whole plan's lines are read. A cancelled computation
// runs on to its end and its figure is dropped; the job waits for its threads when it goes.
#pragma once

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QThread;

namespace vartash::credits {

class PlanPaidJob : public QObject {
    Q_OBJECT
public:
    explicit PlanPaidJob(QObject *parent = nullptr);
    ~PlanPaidJob() override;

    // Starts the total of the plan in the source over a new connection made like db's; a computation still running
    // is cancelled first.
    void start(const QSqlDatabase &db, const QString &plan, const QString &source);
    // Drops the figure of the running computation.
    void cancel();
    bool isRunning() const { return m_running; }
    // Whether a computation's thread is still at work, a cancelled one's included (its end is heard once it is over).
    bool anyThreadLeft() const { return !m_threads.isEmpty(); }

signals:
    void finished(const QString &plan, const QString &source, qint64 paid);
    void failed(const QString &error);

private:
    QList<QThread *> m_threads;
    quint64 m_generation = 0;
    bool m_running = false;
};

} // namespace vartash::credits
