// The worker component: a holder of handlers and a priority that never runs anything itself.
#include "contracts/handover_lists/thread_worker.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using vartash::contracts::ThreadWorker;

TEST(ThreadWorkerComponent, NewReadsNormalPriorityAndNoThreadAndKeepsAWrittenPriority) {
    ThreadWorker worker;
    EXPECT_EQ(worker.speed(), ThreadWorker::Priority::Normal);
    EXPECT_FALSE(worker.isBusy());
    EXPECT_FALSE(worker.isSuspended());
    EXPECT_FALSE(worker.shouldStop());
    worker.setSpeed(ThreadWorker::Priority::TimeCritical);
    EXPECT_EQ(worker.speed(), ThreadWorker::Priority::TimeCritical);
    worker.setSpeed(ThreadWorker::Priority::Idle);
    EXPECT_EQ(worker.speed(), ThreadWorker::Priority::Idle);
}

TEST(ThreadWorkerComponent, BoundHandlersRunOnlyWhenTheOwnerCallsThem) {
    int executed = 0, ended = 0, failed = 0;
    {
        ThreadWorker worker;
        worker.onExecute = [&] { ++executed; };
        worker.onEndExecute = [&] { ++ended; };
        worker.onError = [&] { ++failed; };
        QCoreApplication::processEvents();
        EXPECT_FALSE(worker.isBusy());
        worker.onExecute(); // the owner's start: runs to completion inside the call
        EXPECT_EQ(executed, 1);
    }
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(failed, 0);
}
