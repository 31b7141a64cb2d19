#pragma once
// The worker component some report windows hold: three handler slots and a priority. It starts no thread and
// never calls a handler itself; the owning window calls a handler when it wants the work done, so a bound
// end-of-work handler can never run a computation a second time behind the window's back.
#include <QObject>

#include <functional>

namespace vartash::contracts {

class ThreadWorker : public QObject {
    Q_OBJECT
public:
    enum class Priority { Idle, Lowest, Lower, Normal, Higher, Highest, TimeCritical };
    Q_ENUM(Priority)

    using Handler = std::function<void()>;

    explicit ThreadWorker(QObject *parent = nullptr);

    Handler onExecute;
    Handler onEndExecute;
    Handler onError;

    Priority speed() const { return m_speed; }
    void setSpeed(Priority speed) { m_speed = speed; }

    // No worker thread ever exists, so these read false for the component's whole life.
    bool isBusy() const { return false; }
    bool isSuspended() const { return false; }
    bool shouldStop() const { return false; }

private:
    Priority m_speed = Priority::Normal;
};

} // namespace vartash::contracts
