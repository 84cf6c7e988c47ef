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
#include <tuple>
#include <utility>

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

// The tables a batch is calculated into; its rows are moved to the run's tables at the end.
struct BatchTables {
    WorkingTables tables;
    std::vector<RunProblem> problems;
};

// Employees calculated together by one thread into tables of their own: neighbours in the chosen
// list, or, while the punches are read, the employees in the order their rows came in.
struct Batch {
    std::vector<std::size_t> employees; // positions in the chosen list, in the order calculated
    std::unique_ptr<BatchTables> out;
    // The sizes of the batch's tables and problems after each employee.
    struct End {
        std::size_t records = 0, periods = 0, abnor = 0, stat = 0, day = 0, problems = 0;
        bool calculated = false;
    };
    std::vector<End> ends;
    std::exception_ptr error;
    bool done = false; // guarded by the run's mutex
};

// Where the rows of one employee are: the batch and the employee's place in it.
struct Place {
    std::size_t batch = static_cast<std::size_t>(-1);
    std::size_t k = 0;
};

class BatchRun {
public:
    // With `streamed`, batches are formed as EmployeeIn is called (and by ReadingDone); otherwise
    // every batch is formed and ready at once.
    BatchRun(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
             std::vector<EmployeeRows>& groups, int threads, const WorkingTables& tables, bool streamed)
        : shared_(shared)
        , chosen_(chosen)
        , groups_(groups)
        , tables_(tables)
        , places_(chosen.size())
        , queued_(chosen.size(), false)
    {
        // Batches small enough for the threads to share the work evenly, large enough to be cheap.
        size_ = std::clamp<std::size_t>(chosen.size() / (static_cast<std::size_t>(threads) * 16), 1, 64);
        if (!streamed) {
            for (std::size_t first = 0; first < chosen.size(); first += size_) {
                std::vector<std::size_t> employees;
                for (std::size_t i = first; i < std::min(chosen.size(), first + size_); ++i)
                    employees.push_back(i);
                FormBatch(std::move(employees));
            }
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

    // The punches of employee `i` (a position in the chosen list) are all in: he joins the batch
    // being formed, which is ready to be calculated once it is full.
    void EmployeeIn(std::size_t i)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queued_[i])
                return;
            queued_[i] = true;
            forming_.push_back(i);
            if (forming_.size() < size_)
                return;
            FormBatch(std::exchange(forming_, {}));
        }
        ready_changed_.notify_one();
    }

    // Every punch is in: the employees not yet in a batch form the last ones.
    void ReadingDone()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < chosen_.size(); ++i) {
                if (!queued_[i]) {
                    queued_[i] = true;
                    forming_.push_back(i);
                }
            }
            FormBatchesOf(std::exchange(forming_, {}));
        }
        ready_changed_.notify_all();
    }

    // Once every batch is calculated, the employees for whom `again` is true are calculated once
    // more, after `refill` has given them their rows again; their first results are let go.
    void CalculateAgain(const std::function<bool(std::size_t i)>& again,
                        const std::function<void(std::size_t i)>& refill)
    {
        EmployeeCalculator calculator(shared_);
        WaitForAll(calculator);
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < chosen_.size(); ++i) {
            if (again(i)) {
                refill(i);
                changed.push_back(i);
            }
        }
        if (changed.empty())
            return;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            FormBatchesOf(std::move(changed));
        }
        ready_changed_.notify_all();
        WaitForAll(calculator);
    }

    // Hands the employees' rows over in the chosen order, calculating batches itself while it
    // waits; before each employee the callbacks are asked, and the rows of the employees before a
    // cancel are the only ones handed over.
    void HandOver(WorkingTables& tables, std::vector<RunProblem>& problems, RunSummary& summary)
    {
        EmployeeCalculator calculator(shared_);
        std::size_t end = 0;
        for (; end < chosen_.size(); ++end) {
            Batch& batch = *batches_[places_[end].batch];
            WaitFor(batch, calculator);
            if (batch.error)
                std::rethrow_exception(batch.error);
            if (!BeforeEmployee(shared_, chosen_, end, summary))
                break;
        }
        for (std::size_t i = 0; i < end; ++i) {
            const Batch& batch = *batches_[places_[i].batch];
            if (batch.ends[places_[i].k].calculated)
                ++summary.employeesCalculated;
            else
                ++summary.employeesPassedOver;
        }
        MoveRows(end, tables, problems);
    }

private:
    // Makes `employees` a batch ready to be calculated. Called with the mutex held (or before the
    // threads start).
    void FormBatch(std::vector<std::size_t> employees)
    {
        auto batch = std::make_unique<Batch>();
        for (std::size_t k = 0; k < employees.size(); ++k)
            places_[employees[k]] = {batches_.size(), k};
        batch->employees = std::move(employees);
        ready_.push_back(batches_.size());
        batches_.push_back(std::move(batch));
    }
    void FormBatchesOf(std::vector<std::size_t> employees)
    {
        for (std::size_t first = 0; first < employees.size(); first += size_) {
            const auto from = employees.begin() + static_cast<std::ptrdiff_t>(first);
            FormBatch({from, from + static_cast<std::ptrdiff_t>(std::min(size_, employees.size() - first))});
        }
    }

    // Takes the next ready batch and calculates it. With `wait`, waits for a batch to become ready
    // and is false only when the run stops; without, false when none is ready now.
    bool TakeBatch(EmployeeCalculator& calculator, bool wait)
    {
        Batch* batch = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wait)
                ready_changed_.wait(lock, [&] { return stop_ || !ready_.empty(); });
            if (stop_ || ready_.empty())
                return false;
            batch = batches_[ready_.front()].get();
            ready_.pop_front();
        }
        try {
            Calculate(*batch, calculator);
        } catch (...) {
            batch->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch->done = true;
        }
        done_.notify_all();
        return true;
    }

    // Empty tables for a batch, with the run's MemStat definition.
    std::unique_ptr<BatchTables> TakeTables()
    {
        auto out = std::make_unique<BatchTables>();
        out->tables.MemStat.leaveClassNames = tables_.MemStat.leaveClassNames;
        out->tables.MemStat.leaveClassIds = tables_.MemStat.leaveClassIds;
        return out;
    }

    void Calculate(Batch& batch, EmployeeCalculator& calculator)
    {
        batch.out = TakeTables();
        WorkingTables& t = batch.out->tables;
        std::vector<RunProblem>& problems = batch.out->problems;
        std::size_t punches = 0;
        for (std::size_t i : batch.employees)
            punches += groups_[i].punches.size();
        t.MemRecord2.rows.reserve(punches);
        batch.ends.reserve(batch.employees.size());
        for (std::size_t i : batch.employees) {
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

    void WaitForAll(EmployeeCalculator& calculator)
    {
        while (TakeBatch(calculator, false)) { }
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] {
            return std::all_of(batches_.begin(), batches_.end(), [](const auto& b) { return b->done; });
        });
    }

    // The rows of employee `i` in his batch's tables: from the end before his to his own.
    std::pair<const Batch::End*, const Batch::End*> RangeOf(std::size_t i) const
    {
        static const Batch::End kStart {};
        const Batch& batch = *batches_[places_[i].batch];
        const std::size_t k = places_[i].k;
        return {k == 0 ? &kStart : &batch.ends[k - 1], &batch.ends[k]};
    }
    WorkingTables& TablesOf(std::size_t i) const { return batches_[places_[i].batch]->out->tables; }

    // Moves the rows of the first `count` employees over and puts the tables in the orders they
    // are shown in. The punch list, the largest, goes over on a second thread meanwhile, in the
    // chosen order like the totals, the abnormalities and the problems. The periods go over in
    // the order they are shown in ("Udept;Ucode;OnTime"): the employees ordered by department and
    // number, ties in the chosen order, which is the order the sort then finds.
    void MoveRows(std::size_t count, WorkingTables& tables, std::vector<RunProblem>& problems)
    {
        const auto moveRecords = [&] {
            for (std::size_t i = 0; i < count; ++i) {
                const auto [begin, end] = RangeOf(i);
                if (!end->calculated)
                    continue;
                auto& from = TablesOf(i).MemRecord2.rows;
                for (std::size_t r = begin->records; r < end->records; ++r)
                    tables.MemRecord2.Append(std::move(from[r]));
            }
        };
        std::thread records;
        try {
            records = std::thread(moveRecords);
        } catch (const std::system_error&) {
            moveRecords();
        }
        std::vector<std::size_t> byOwner;
        byOwner.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto [begin, end] = RangeOf(i);
            if (end->calculated && end->periods > begin->periods)
                byOwner.push_back(i);
        }
        const auto owner = [&](std::size_t i) -> const MemUClassRow& {
            return TablesOf(i).MemUClass[RangeOf(i).first->periods];
        };
        std::stable_sort(byOwner.begin(), byOwner.end(), [&](std::size_t a, std::size_t b) {
            const MemUClassRow& x = owner(a);
            const MemUClassRow& y = owner(b);
            return std::tie(x.Udept, x.Ucode) < std::tie(y.Udept, y.Ucode);
        });
        for (std::size_t i : byOwner) {
            const auto [begin, end] = RangeOf(i);
            auto& from = TablesOf(i).MemUClass;
            for (std::size_t r = begin->periods; r < end->periods; ++r)
                tables.MemUClass.push_back(std::move(from[r]));
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto [begin, end] = RangeOf(i);
            if (!end->calculated)
                continue;
            WorkingTables& from = TablesOf(i);
            for (std::size_t r = begin->abnor; r < end->abnor; ++r)
                tables.MemAbnor.Append(std::move(from.MemAbnor.rows[r]));
            for (std::size_t r = begin->stat; r < end->stat; ++r)
                tables.MemStat.table.Append(std::move(from.MemStat.table.rows[r]));
            for (std::size_t r = begin->day; r < end->day; ++r)
                tables.MemDay.push_back(std::move(from.MemDay[r]));
            auto& fromProblems = batches_[places_[i].batch]->out->problems;
            for (std::size_t r = begin->problems; r < end->problems; ++r)
                problems.push_back(std::move(fromProblems[r]));
        }
        SortAfterRun(tables); // not MemRecord2, which the other thread fills
        if (records.joinable())
            records.join();
    }

    const RunShared& shared_;
    const std::vector<const EmployeeRow*>& chosen_;
    std::vector<EmployeeRows>& groups_;
    const WorkingTables& tables_;
    std::size_t size_ = 1; // employees a batch
    // Guarded by the mutex (read without it once every batch is done):
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<Place> places_;
    std::vector<bool> queued_;         // the employee is in a batch or in forming_
    std::vector<std::size_t> forming_; // employees in, not yet in a batch
    std::deque<std::size_t> ready_;    // batches ready and not taken, in the order they became ready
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
        SortAfterRun(tables);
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
        SortAfterRun(tables);
        return true;
    }
    BatchRun run(shared, chosen, groups, threads, tables, true);
    if (!feed.Read([&](std::size_t i) { run.EmployeeIn(i); }))
        return false; // the run stops: its threads end without handing anything over
    feed.BeforeCalculation();
    run.ReadingDone();
    run.CalculateAgain([&](std::size_t i) { return feed.ChangedAfterIn(i, i + 1); },
                       [&](std::size_t i) { feed.Refill(i, i + 1); });
    run.HandOver(tables, problems, summary);
    return true;
}

} // namespace kelvork::engine
