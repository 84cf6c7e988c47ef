/*
 * Runs jobs one at a time on a single worker thread and returns their results to the runner's
 * thread. start queues the job onto `worker_`, which lives in `thread_`. The Apply the job returns
 * is then queued back to the runner, where `busy_` is cleared. The shared JobContext gives the job
 * its database, opened lazily on the worker thread, progress reporting through the runner's signal
 * and the cancel flag.
 */
#include "job_runner.h"

#include <QThread>

namespace termdesk {

kelvork::Database* JobContext::database(QString* error)
{
    if (!db_) {
        auto db = std::make_unique<kelvork::Database>();
        // On failure `db_` stays empty, so the next call tries to open it again.
        if (const auto st = db->open(connection_); !st.ok()) {
            *error = st.message();
            return nullptr;
        }
        db_ = std::move(db);
    }
    return db_.get();
}

// Emitted on the worker thread; receivers in the GUI thread get it queued.
void JobContext::progress(int done, int total) { emit runner_->progress(done, total); }

JobRunner::JobRunner(const QString& connection, QObject* parent)
    : QObject(parent)
    , thread_(new QThread(this))
    , worker_(new QObject)
{
    context_.runner_ = this;
    context_.connection_ = connection;
    worker_->moveToThread(thread_);
    // `worker_` has no parent because moveToThread requires that, so it is deleted on its own
    // thread once the thread ends.
    connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

JobRunner::~JobRunner()
{
    // The connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(
        worker_, [this] { context_.db_.reset(); }, Qt::BlockingQueuedConnection);
    // The blocking call above runs only after any job already queued, so quitting here cannot
    // interrupt a job.
    thread_->quit();
    thread_->wait();
}

bool JobRunner::start(Job job)
{
    if (busy_)
        return false;
    busy_ = true;
    // Each job starts with a fresh cancel flag, so an earlier cancel does not stop it.
    context_.cancel_ = false;
    emit busyChanged(true);
    QMetaObject::invokeMethod(
        worker_,
        [this, job = std::move(job)] {
            Apply apply = job(context_);
            QMetaObject::invokeMethod(
                this,
                [this, apply = std::move(apply)] {
                    // `busy_` is cleared before `apply` runs, so `apply` may start the next job;
                    // busyChanged then reports whatever `busy_` has become.
                    busy_ = false;
                    if (apply)
                        apply();
                    emit busyChanged(busy_);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace termdesk
