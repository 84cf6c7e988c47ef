/*
 * Passes rows between two threads as batches of raw QVariants, valuesPerBatch_ values each. Add
 * fills filling_ without the lock and, once it is full, waits for room in full_ before queueing
 * it. Next takes the oldest batch and gives the caller's emptied vector back to spare_ for a later
 * filling_. Finish queues what remains, so Next returns false once full_ drains.
 */
#include "row_hand_over.h"

#include <utility>

namespace kelvork::loader {

RowHandOver::RowHandOver(int columns, std::size_t rowsPerBatch, std::size_t batchesAhead)
    : columns_(columns)
    , valuesPerBatch_(rowsPerBatch * static_cast<std::size_t>(columns))
    , batchesAhead_(batchesAhead)
{
    filling_.reserve(valuesPerBatch_);
}

bool RowHandOver::Add(const Query& query)
{
    for (int c = 0; c < columns_; ++c)
        filling_.push_back(query.value(c));
    if (filling_.size() < valuesPerBatch_)
        return true;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return abandoned_ || full_.size() < batchesAhead_; });
    if (abandoned_)
        return false;
    HandOverFilling(lock);
    return true;
}

void RowHandOver::Finish()
{
    std::unique_lock lock(mutex_);
    if (!filling_.empty() && !abandoned_)
        HandOverFilling(lock);
    finished_ = true;
    changed_.notify_all();
}

void RowHandOver::HandOverFilling(std::unique_lock<std::mutex>&)
{
    full_.push_back(std::move(filling_));
    if (spare_.empty()) {
        filling_ = {};
        filling_.reserve(valuesPerBatch_);
    } else {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

bool RowHandOver::Next(std::vector<QVariant>& batch)
{
    // The old values are let go here, outside the lock.
    batch.clear();
    std::unique_lock lock(mutex_);
    // A vector from the first call, which has no room for a batch, is not kept.
    if (batch.capacity() >= valuesPerBatch_)
        spare_.push_back(std::move(batch));
    changed_.wait(lock, [this] { return !full_.empty() || finished_; });
    if (full_.empty())
        return false;
    batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return true;
}

void RowHandOver::Abandon()
{
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    // A Next that waits after this still needs Finish before it can return false.
    full_.clear();
    changed_.notify_all();
}

} // namespace kelvork::loader
