/*
 * Passes the parent to QObject, which deletes the worker with it.
 */
#include "contracts/handover_lists/thread_worker.h"

namespace vartash::contracts {

ThreadWorker::ThreadWorker(QObject *parent) : QObject(parent) {}

} // namespace vartash::contracts

#include "moc_thread_worker.cpp"
