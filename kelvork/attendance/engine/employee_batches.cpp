#include "employee_batches.h"

#include <algorithm>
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

#include "row_order.h"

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

// The tables a batch is calculated into; once the batch is done its rows are moved on and the
// emptied tables serve a later batch (memory the run has touched costs less than fresh memory).
struct BatchTables {
    WorkingTables tables;
    std::vector<RunProblem> problems;
};

// How many rows the run's tables (and its problem list) hold.
struct TableSizes {
    std::size_t records = 0, periods = 0, abnor = 0, stat = 0, day = 0, problems = 0;
};

// Employees calculated together by one thread into tables of their own: neighbours in the chosen
// list, or, while the punches are read, the employees in the order their rows came in.
struct Batch {
    std::vector<std::size_t> employees; // positions in the chosen list, in the order calculated
    std::exception_ptr error;
    bool done = false; // guarded by the run's mutex; its rows are moved on by then
};

// Where the rows of one employee lie in the run's tables, which take the employees' rows in the
// order they are calculated: from the sizes before his rows to the sizes after them.
struct Placed {
    TableSizes begin, end;
    bool calculated = false; // false: he was passed over (and has no rows)
};

class BatchRun {
public:
    // With `streamed`, batches are formed as EmployeeIn is called (and by ReadingDone); otherwise
    // every batch is formed and ready at once. The rows go to `tables`, which must be empty, in
    // whatever order the batches end; HandOver puts them in order.
    BatchRun(const RunShared& shared, const std::vector<const EmployeeRow*>& chosen,
             std::vector<EmployeeRows>& groups, int threads, WorkingTables& tables, bool streamed)
        : shared_(shared)
        , chosen_(chosen)
        , groups_(groups)
        , tables_(tables)
        , batchOf_(chosen.size())
        , queued_(chosen.size(), false)
        , placed_(chosen.size())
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
    // more, after `refill` has given them their rows again; their first rows are let go.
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

    // Asks the callbacks before each employee in the chosen order, calculating batches itself
    // while it waits for an employee's, then puts the rows of the employees before a cancel in the
    // orders they are shown in and lets the others go.
    void HandOver(std::vector<RunProblem>& problems, RunSummary& summary)
    {
        EmployeeCalculator calculator(shared_);
        std::size_t end = 0;
        for (; end < chosen_.size(); ++end) {
            Batch& batch = *batches_[batchOf_[end]];
            WaitFor(batch, calculator);
            if (batch.error)
                std::rethrow_exception(batch.error);
            if (!BeforeEmployee(shared_, chosen_, end, summary))
                break;
        }
        if (end < chosen_.size())
            StopTaking(); // cancelled: the batches being calculated end, no other begins
        for (std::size_t i = 0; i < end; ++i) {
            if (placed_[i].calculated)
                ++summary.employeesCalculated;
            else
                ++summary.employeesPassedOver;
        }
        PutInOrder(end, problems);
    }

private:
    // Makes `employees` a batch ready to be calculated. Called with the mutex held (or before the
    // threads start).
    void FormBatch(std::vector<std::size_t> employees)
    {
        for (std::size_t i : employees)
            batchOf_[i] = batches_.size();
        auto batch = std::make_unique<Batch>();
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

    // Takes the next ready batch, calculates it and moves its rows on. With `wait`, waits for a
    // batch to become ready and is false only when the run stops; without, false when none is
    // ready now.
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
        std::unique_ptr<BatchTables> out = TakeTables();
        try {
            Calculate(*batch, calculator, *out);
        } catch (...) {
            batch->error = std::current_exception();
        }
        GiveBack(std::move(out));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch->done = true;
        }
        done_.notify_all();
        return true;
    }

    // No batch is taken from now on; returns once the other threads have ended (their
    // calculators, whose texts the rows share, let go with them).
    void StopTaking()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        ready_changed_.notify_all();
        for (std::thread& t : helpers_)
            t.join();
        helpers_.clear();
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

    // Calculates the batch's employees into `out`, then moves their rows on to the run's tables.
    void Calculate(Batch& batch, EmployeeCalculator& calculator, BatchTables& out)
    {
        WorkingTables& t = out.tables;
        std::size_t punches = 0;
        for (std::size_t i : batch.employees)
            punches += groups_[i].punches.size();
        t.MemRecord2.rows.reserve(punches);
        std::vector<std::pair<TableSizes, bool>> ends;
        ends.reserve(batch.employees.size());
        for (std::size_t i : batch.employees) {
            const bool calculated = calculator.Calculate(*chosen_[i], groups_[i], t, out.problems);
            ends.emplace_back(SizesOf(t, out.problems), calculated);
        }
        std::lock_guard<std::mutex> lock(moving_);
        TableSizes from;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            Placed& placed = placed_[batch.employees[k]];
            const TableSizes& to = ends[k].first;
            placed.calculated = ends[k].second;
            placed.begin = SizesOf(tables_, problems_);
            MoveOn(t.MemRecord2.rows, from.records, to.records, tables_.MemRecord2.rows);
            MoveOn(t.MemUClass, from.periods, to.periods, tables_.MemUClass);
            MoveOn(t.MemAbnor.rows, from.abnor, to.abnor, tables_.MemAbnor.rows);
            MoveOn(t.MemStat.table.rows, from.stat, to.stat, tables_.MemStat.table.rows);
            MoveOn(t.MemDay, from.day, to.day, tables_.MemDay);
            MoveOn(out.problems, from.problems, to.problems, problems_);
            placed.end = SizesOf(tables_, problems_);
            from = to;
        }
    }

    static TableSizes SizesOf(const WorkingTables& t, const std::vector<RunProblem>& problems)
    {
        return {t.MemRecord2.rows.size(),    t.MemUClass.size(), t.MemAbnor.rows.size(),
                t.MemStat.table.rows.size(), t.MemDay.size(),    problems.size()};
    }

    template <typename Row>
    static void MoveOn(std::vector<Row>& from, std::size_t begin, std::size_t end, std::vector<Row>& to)
    {
        for (std::size_t r = begin; r < end; ++r)
            to.push_back(std::move(from[r]));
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

    // The positions of the rows of `employees`, one employee after another; `part` picks a table.
    template <typename Part>
    std::vector<std::size_t> RowsOf(const std::vector<std::size_t>& employees, Part part) const
    {
        std::vector<std::size_t> rows;
        for (std::size_t i : employees)
            for (std::size_t r = part(placed_[i].begin); r < part(placed_[i].end); ++r)
                rows.push_back(r);
        return rows;
    }

    // Puts the rows of the first `count` employees in the orders the run's tables are shown in and
    // lets the other rows go (those of employees after a cancel, and the first rows of employees
    // calculated again). The punch list, the largest, is put in the chosen order on a second
    // thread meanwhile. The totals and the abnormalities are numbered in the chosen order, as if
    // the employees had been calculated one after another, then sorted as shown. The periods go
    // straight into their shown order ("Udept;Ucode;OnTime"): the employees by department and
    // number, ties in the chosen order. Rows are let go on this thread only (rows of one employee
    // share texts); the other thread only moves rows.
    void PutInOrder(std::size_t count, std::vector<RunProblem>& problems)
    {
        std::vector<std::size_t> inTurn;
        for (std::size_t i = 0; i < count; ++i)
            if (placed_[i].calculated)
                inTurn.push_back(i);
        std::size_t records = 0;
        const auto orderRecords = [&] {
            records = PutRowsFirst(tables_.MemRecord2.rows,
                                   RowsOf(inTurn, [](const TableSizes& s) { return s.records; }));
        };
        std::thread recordsThread;
        try {
            recordsThread = std::thread(orderRecords);
        } catch (const std::system_error&) {
            orderRecords();
        }
        // An employee's periods all carry his department and number; were that ever not so, they
        // would go in the chosen order and the sort put them in place.
        std::vector<std::size_t> byOwner;
        for (std::size_t i : inTurn)
            if (placed_[i].end.periods > placed_[i].begin.periods)
                byOwner.push_back(i);
        const auto owner = [&](std::size_t i) -> const MemUClassRow& {
            return tables_.MemUClass[placed_[i].begin.periods];
        };
        bool oneOwnerEach = true;
        for (std::size_t i : byOwner)
            for (std::size_t r = placed_[i].begin.periods; r < placed_[i].end.periods && oneOwnerEach; ++r)
                oneOwnerEach = tables_.MemUClass[r].Udept == owner(i).Udept &&
                    tables_.MemUClass[r].Ucode == owner(i).Ucode;
        if (oneOwnerEach)
            std::stable_sort(byOwner.begin(), byOwner.end(), [&](std::size_t a, std::size_t b) {
                return std::tie(owner(a).Udept, owner(a).Ucode) < std::tie(owner(b).Udept, owner(b).Ucode);
            });
        const std::size_t periods =
            PutRowsFirst(tables_.MemUClass, RowsOf(byOwner, [](const TableSizes& s) { return s.periods; }));
        const std::size_t abnor =
            PutRowsFirst(tables_.MemAbnor.rows, RowsOf(inTurn, [](const TableSizes& s) { return s.abnor; }));
        const std::size_t stat = PutRowsFirst(tables_.MemStat.table.rows,
                                              RowsOf(inTurn, [](const TableSizes& s) { return s.stat; }));
        const std::size_t day =
            PutRowsFirst(tables_.MemDay, RowsOf(inTurn, [](const TableSizes& s) { return s.day; }));
        for (std::size_t r : RowsOf(inTurn, [](const TableSizes& s) { return s.problems; }))
            problems.push_back(std::move(problems_[r]));
        LetGoAfter(tables_.MemUClass, periods);
        LetGoAfter(tables_.MemAbnor.rows, abnor);
        LetGoAfter(tables_.MemStat.table.rows, stat);
        LetGoAfter(tables_.MemDay, day);
        NumberInOrder(tables_.MemAbnor);
        NumberInOrder(tables_.MemStat.table);
        SortAfterRun(tables_); // not MemRecord2, which is only moved on the other thread meanwhile
        if (recordsThread.joinable())
            recordsThread.join();
        LetGoAfter(tables_.MemRecord2.rows, records);
        NumberInOrder(tables_.MemRecord2);
    }

    template <typename Row>
    static void LetGoAfter(std::vector<Row>& rows, std::size_t count)
    {
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(count), rows.end());
    }

    template <typename Row>
    static void NumberInOrder(NumberedTable<Row>& table)
    {
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            table.rows[r].Lsh = static_cast<int>(r) + 1;
        table.nextLsh = static_cast<int>(table.rows.size()) + 1;
    }

    const RunShared& shared_;
    const std::vector<const EmployeeRow*>& chosen_;
    std::vector<EmployeeRows>& groups_;
    WorkingTables& tables_;
    std::size_t size_ = 1; // employees a batch
    // Guarded by the mutex (read without it once every batch is done):
    std::vector<std::unique_ptr<Batch>> batches_;
    std::vector<std::size_t> batchOf_; // the latest batch of each employee
    std::vector<bool> queued_;         // the employee is in a batch or in forming_
    std::vector<std::size_t> forming_; // employees in, not yet in a batch
    std::vector<std::unique_ptr<BatchTables>> spare_;
    std::deque<std::size_t> ready_; // batches ready and not taken, in the order they became ready
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable done_;
    std::condition_variable ready_changed_;
    // Guarded by `moving_` while batches are calculated: the run's tables (tables_), the problems
    // in the order the employees were calculated, and where each employee's rows are.
    std::mutex moving_;
    std::vector<RunProblem> problems_;
    std::vector<Placed> placed_;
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
    run.HandOver(problems, summary);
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
    run.HandOver(problems, summary);
    return true;
}

} // namespace kelvork::engine
