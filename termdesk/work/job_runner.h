#pragma once
// Runs the window's terminal work off the GUI thread, one job at a time, so the window stays
// responsive while a terminal answers slowly or a long list arrives.
//
//   runner.start([=](JobContext& c) -> JobRunner::Apply {
//       auto records = ...;                    // on the worker thread; c.progress(n, total)
//       return [=] { showRecords(records); };  // afterwards, on the GUI thread
//   });
//
// The worker keeps its own database connection (Qt's connections belong to one thread), opened
// on first use and closed with the runner.

#include "database.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace termdesk {

class JobContext {
public:
    // The database of `connection`, open; null with `error` set when it cannot be opened.
    kelvork::Database* database(QString* error);
    void progress(int done, int total);
    bool cancelled() const { return cancel_.load(); }

private:
    friend class JobRunner;
    class JobRunner* runner_ = nullptr;
    QString connection_;
    std::unique_ptr<kelvork::Database> db_;
    std::atomic<bool> cancel_ {false};
};

class JobRunner : public QObject {
    Q_OBJECT
public:
    using Apply = std::function<void()>;
    using Job = std::function<Apply(JobContext&)>;

    explicit JobRunner(const QString& connection, QObject* parent = nullptr);
    ~JobRunner() override; // waits for a job in work to end

    // False (and nothing started) while a job runs: a second click never runs it twice.
    bool start(Job job);
    bool busy() const { return busy_; }
    // Asks the job to stop at its next step; what the job already did stays done.
    void cancel() { context_.cancel_ = true; }

signals:
    void progress(int done, int total);
    void busyChanged(bool busy);

private:
    QThread* thread_;
    QObject* worker_;
    JobContext context_;
    bool busy_ = false;
};

} // namespace termdesk
