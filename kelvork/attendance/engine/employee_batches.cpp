#include "employee_batches.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace kelvork::engine {

namespace {

// Asks the callbacks before employee `i`; false when the run is to stop there.
bool BeforeEmployee(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen, std::size_t i,
                    RunSummary& summary)
{
    const RunCallbacks& callbacks = shared.callbacks;
    if (callbacks.cancelRequested && callbacks.cancelRequested()) {
        summary.outcome = RunOutcome::Cancelled;
        return false;
    }
    if (callbacks.progress) {
        callbacks.progress(*chosen[i], static_cast<int>(i) + 1, static_cast<int>(chosen.size()));
    }
    return true;
}

void CalculateInTurn(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                     std::vector<EmployeeRows>& groups, WorkingTables& tables,
                     std::vector<RunProblem>& problems, RunSummary& summary)
{
    EmployeeCalculator calculator(shared);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!BeforeEmployee(shared, chosen, i, summary))
            return;
        if (calculator.Calculate(*chosen[i], groups[i], tables, problems)) {
            ++summary.employeesCalculated;
        } else {
            ++summary.employeesPassedOver;
        }
    }
}

// The tables a batch is calculated into. Emptied ones are used again for later batches: memory
// the run has touched already costs less than fresh memory.
struct BatchTables {
    WorkingTables tables;
    std::vector<RunProblem> problems;
};

// Neighbouring employees calculated by one thread into tables of their own.
struct Batch {
    std::size_t first = 0, last = 0; // positions in the chosen list
    std::unique_ptr<BatchTables> out;
    // The sizes of the batch's tables and problems after each employee.
    struct End {
        std::size_t records = 0, periods = 0, abnor = 0, stat = 0, day = 0, problems = 0;
        bool calculated = false;
    };
    std::vector<End> ends;
    std::exception_ptr error;
    // Guarded by the run's mutex:
    std::size_t missing = 0; // employees whose punches are not all in yet
    bool done = false;
};

class BatchRun {
public:
    // With `streamed`, a batch waits until EmployeeIn has been called for each of its employees
    // (or ReadingDone); otherwise every batch is ready at once.
    BatchRun(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
             std::vector<EmployeeRows>& groups, int threads, const WorkingTables& tables, bool streamed)
        : shared_(shared)
        , chosen_(chosen)
        , groups_(groups)
        , tables_(tables)
    {
        // Batches small enough for the threads to share the work evenly, large enough to be cheap.
        size_ = std::clamp<std::size_t>(chosen.size() / (static_cast<std::size_t>(threads) * 16), 1, 64);
        for (std::size_t first = 0; first < chosen.size(); first += size_) {
            auto batch = std::make_unique<Batch>();
            batch->first = first;
            batch->last = std::min(chosen.size(), first + size_);
            if (streamed)
                batch->missing = batch->last - batch->first;
            else
                ready_.push_back(batches_.size());
            batches_.push_back(std::move(batch));
        }
        for (int t = 1; t < threads; ++t) {
            try {
                helpers_.emplace_back([this] {
                    try {
                        EmployeeCalculator calculator(shared_);
                        while (TakeBatch(calculator, true)) { }
                    } catch (...) {
                        // No calculator for this thread: the others take its share.
                    }
                });
            } catch (const std::system_error&) {
                break; // fewer threads: the calling thread takes the rest
            }
        }
    }
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;
    ~BatchRun()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        ready_changed_.notify_all();
        for (std::thread& t : helpers_)
            t.join();
    }

    // The punches of employee `i` (a position in the chosen list) are all in: once all of its
    // batch's are, the batch is ready to be calculated.
    void EmployeeIn(std::size_t i)
    {
        Batch& batch = *batches_[i / size_];
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (batch.missing == 0 || --batch.missing != 0)
                return;
            ready_.push_back(i / size_);
        }
        ready_changed_.notify_one();
    }

    // Every punch is in: the batches still waiting are ready.
    void ReadingDone()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t b = 0; b < batches_.size(); ++b) {
                if (batches_[b]->missing != 0) {
                    batches_[b]->missing = 0;
                    ready_.push_back(b);
                }
            }
        }
        ready_changed_.notify_all();
    }

    // Hands the batches' rows over in order, calculating batches itself while it waits. A batch
    // for which `again` is true is calculated once more, after `refill` has given its employees
    // their rows again, and its first results are let go.
    void HandOver(WorkingTables& tables, std::vector<RunProblem>& problems, RunSummary& summary,
                  const std::function<bool(std::size_t first, std::size_t last)>& again = {},
                  const std::function<void(std::size_t first, std::size_t last)>& refill = {})
    {
        EmployeeCalculator calculator(shared_);
        for (std::unique_ptr<Batch>& batch : batches_) {
            WaitFor(*batch, calculator);
            if (again && again(batch->first, batch->last)) {
                // Its rows share texts with rows other threads are still making: they are let go
                // only once those threads have ended.
                discarded_.push_back(std::move(batch->out));
                batch->ends.clear();
                batch->error = nullptr;
                refill(batch->first, batch->last);
                try {
                    Calculate(*batch, calculator);
                } catch (...) {
                    batch->error = std::current_exception();
                }
            }
            if (batch->error)
                std::rethrow_exception(batch->error);
            if (!HandOverBatch(*batch, tables, problems, summary))
                return;
            GiveBack(std::move(batch->out));
            batch.reset();
        }
    }

private:
    // Takes the next ready batch and calculates it; false when every batch is taken (or the run
    // stops). With `wait`, waits for a batch to become ready; without, false when none is ready now.
    bool TakeBatch(EmployeeCalculator& calculator, bool wait)
    {
        std::size_t b = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wait)
                ready_changed_.wait(lock,
                                    [&] { return stop_ || !ready_.empty() || taken_ == batches_.size(); });
            if (stop_ || ready_.empty())
                return false;
            b = ready_.front();
            ready_.pop_front();
            ++taken_;
        }
        Batch& batch = *batches_[b];
        {
            try {
                Calculate(batch, calculator);
            } catch (...) {
                batch.error = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.done = true;
        }
        done_.notify_all();
        return true;
    }

    // Emptied tables for a batch: used ones when there are, else new ones.
    std::unique_ptr<BatchTables> TakeTables()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!spare_.empty()) {
                std::unique_ptr<BatchTables> out = std::move(spare_.back());
                spare_.pop_back();
                return out;
            }
        }
        auto out = std::make_unique<BatchTables>();
        out->tables.MemStat.leaveClassNames = tables_.MemStat.leaveClassNames;
        out->tables.MemStat.leaveClassIds = tables_.MemStat.leaveClassIds;
        return out;
    }

    void GiveBack(std::unique_ptr<BatchTables> out)
    {
        out->tables.Clear(); // keeps the room and the MemStat definition
        out->problems.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(out));
    }

    void Calculate(Batch& batch, EmployeeCalculator& calculator)
    {
        batch.out = TakeTables();
        WorkingTables& t = batch.out->tables;
        std::vector<RunProblem>& problems = batch.out->problems;
        std::size_t punches = 0;
        for (std::size_t i = batch.first; i < batch.last; ++i)
            punches += groups_[i].punches.size();
        t.MemRecord2.rows.reserve(punches);
        batch.ends.reserve(batch.last - batch.first);
        for (std::size_t i = batch.first; i < batch.last; ++i) {
            Batch::End end;
            end.calculated = calculator.Calculate(*chosen_[i], groups_[i], t, problems);
            end.records = t.MemRecord2.rows.size();
            end.periods = t.MemUClass.size();
            end.abnor = t.MemAbnor.rows.size();
            end.stat = t.MemStat.table.rows.size();
            end.day = t.MemDay.size();
            end.problems = problems.size();
            batch.ends.push_back(end);
        }
    }

    void WaitFor(Batch& batch, EmployeeCalculator& calculator)
    {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (batch.done)
                    return;
            }
            if (!TakeBatch(calculator, false))
                break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return batch.done; });
    }

    // Moves the batch's rows over employee by employee; false when the run was cancelled.
    bool HandOverBatch(Batch& batch, WorkingTables& tables, std::vector<RunProblem>& problems,
                       RunSummary& summary)
    {
        WorkingTables& from = batch.out->tables;
        std::vector<RunProblem>& fromProblems = batch.out->problems;
        Batch::End begin;
        for (std::size_t k = 0; k < batch.ends.size(); ++k) {
            const std::size_t i = batch.first + k;
            if (!BeforeEmployee(shared_, chosen_, i, summary))
                return false;
            const Batch::End& end = batch.ends[k];
            if (!end.calculated) {
                ++summary.employeesPassedOver;
                continue;
            }
            for (std::size_t r = begin.records; r < end.records; ++r)
                tables.MemRecord2.Append(std::move(from.MemRecord2.rows[r]));
            for (std::size_t r = begin.periods; r < end.periods; ++r)
                tables.MemUClass.push_back(std::move(from.MemUClass[r]));
            for (std::size_t r = begin.abnor; r < end.abnor; ++r)
                tables.MemAbnor.Append(std::move(from.MemAbnor.rows[r]));
            for (std::size_t r = begin.stat; r < end.stat; ++r)
                tables.MemStat.table.Append(std::move(from.MemStat.table.rows[r]));
            for (std::size_t r = begin.day; r < end.day; ++r)
                tables.MemDay.push_back(std::move(from.MemDay[r]));
            for (std::size_t r = begin.problems; r < end.problems; ++r)
                problems.push_back(std::move(fromProblems[r]));
            ++summary.employeesCalculated;
            begin = end;
        }
        return true;
    }

    const RunShared& shared_;
    const std::vector<const EmployeeRow*>& chosen_;
    std::vector<EmployeeRows>& groups_;
    const WorkingTables& tables_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<std::unique_ptr<BatchTables>> discarded_; // first results of batches calculated again
    std::size_t size_ = 1;                                // employees a batch
    // Guarded by the mutex:
    std::vector<std::unique_ptr<BatchTables>> spare_;
    std::deque<std::size_t> ready_; // batches ready and not taken, in the order they became ready
    std::size_t taken_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    std::condition_variable ready_changed_;
    std::vector<std::thread> helpers_; // last: started once everything above exists
};

} // namespace

void CalculateEmployees(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                        std::vector<EmployeeRows>& groups, int threads, WorkingTables& tables,
                        std::vector<RunProblem>& problems, RunSummary& summary)
{
    if (threads <= 1 || chosen.size() < 2) {
        CalculateInTurn(shared, chosen, groups, tables, problems, summary);
        return;
    }
    BatchRun run(shared, chosen, groups, threads, tables, false);
    run.HandOver(tables, problems, summary);
}

bool CalculateEmployeesWhileReading(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
                                    std::vector<EmployeeRows>& groups, int threads, EmployeeFeed& feed,
                                    WorkingTables& tables, std::vector<RunProblem>& problems,
                                    RunSummary& summary)
{
    if (threads <= 1 || chosen.size() < 2) {
        if (!feed.Read([](std::size_t) {}))
            return false;
        feed.BeforeCalculation();
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (feed.ChangedAfterIn(i, i + 1))
                feed.Refill(i, i + 1);
        }
        CalculateInTurn(shared, chosen, groups, tables, problems, summary);
        return true;
    }
    BatchRun run(shared, chosen, groups, threads, tables, true);
    if (!feed.Read([&](std::size_t i) { run.EmployeeIn(i); }))
        return false; // the run stops: its threads end without handing anything over
    feed.BeforeCalculation();
    run.ReadingDone();
    run.HandOver(
        tables, problems, summary,
        [&](std::size_t first, std::size_t last) { return feed.ChangedAfterIn(first, last); },
        [&](std::size_t first, std::size_t last) { feed.Refill(first, last); });
    return true;
}

} // namespace kelvork::engine
