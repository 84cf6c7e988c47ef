#pragma once
// Rows stepped on one thread and read on another. A connection answers only on the thread that
// opened it, so that thread steps the statement and keeps each row (RowCells); a second thread
// takes the rows a batch at a time and turns them into the core's rows meanwhile. Batches are
// used again once read, and at most a few wait, so a slow reader holds the statement back instead
// of memory filling up.
//
//   RowPipe pipe(6);
//   std::thread reader([&] { while (const RowCells* rows = pipe.Next()) use(*rows); });
//   while (q.next() && pipe.Add(q)) { }
//   pipe.Finish();
//   reader.join();

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "row_cells.h"

namespace kelvork::loader {

class RowPipe {
public:
    // The default lets the reading side fall some 60,000 rows behind (a few megabytes) before the
    // stepping side waits: a reading thread that shares its processor now and then catches up.
    explicit RowPipe(int columns, std::size_t rowsPerBatch = 4096, std::size_t batchesAhead = 16);

    // Stepping side. Keeps `query`'s current row; false once the reading side gave up.
    bool Add(const Query& query);
    // No more rows come: hands over the batch being filled.
    void Finish();

    // Reading side. The next batch, valid until the next call; null when every row was read.
    const RowCells* Next();
    // The reading side stops (it failed): the stepping side's next Add says so.
    void Abandon();

private:
    void handOverFilling(std::unique_lock<std::mutex>& lock);

    const int columns_;
    const std::size_t rowsPerBatch_;
    const std::size_t batchesAhead_;
    std::unique_ptr<RowCells> filling_; // only the stepping side touches it
    std::unique_ptr<RowCells> reading_; // only the reading side touches it

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<RowCells>> full_;
    std::vector<std::unique_ptr<RowCells>> spare_;
    bool finished_ = false;
    bool abandoned_ = false;
};

} // namespace kelvork::loader
