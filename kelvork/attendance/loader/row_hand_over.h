#pragma once
// Rows read on one thread and turned into the core's rows on another. A connection answers only
// on the thread that opened it, so that thread steps the statement and keeps each row's values
// (copies of the driver's own, which share their text); a second thread reads the values into
// plain rows meanwhile. Reading a big table then costs the reading thread little more than the
// statement itself.

#include <QVariant>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "database.h"

namespace kelvork::loader {

class RowHandOver {
public:
    // `columns` values a row; rows go over in batches of `rowsPerBatch`, at most `batchesAhead`
    // of them waiting, so a slow reader of values holds the statement back instead of memory
    // filling up.
    explicit RowHandOver(int columns, std::size_t rowsPerBatch = 2048, std::size_t batchesAhead = 8);

    // Reading side. Keeps the values of `query`'s current row; false once the other side gave up.
    bool Add(const Query& query);
    // No more rows come: hands over what is kept.
    void Finish();

    // Converting side. The next batch of rows (values of a row one after another) into `batch`,
    // whose old contents are given back for reuse; false when every row was handed over.
    bool Next(std::vector<QVariant>& batch);
    // The converting side stops taking rows (it failed): the reading side stops at its next Add.
    void Abandon();

    int Columns() const { return columns_; }

private:
    void HandOverFilling(std::unique_lock<std::mutex>& lock);

    const int columns_;
    const std::size_t valuesPerBatch_;
    const std::size_t batchesAhead_;
    std::vector<QVariant> filling_; // only the reading side touches it

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<QVariant>> full_;
    std::vector<std::vector<QVariant>> spare_;
    bool finished_ = false;
    bool abandoned_ = false;
};

} // namespace kelvork::loader
