/*
 * Passes RowCells batches between two threads by unique_ptr. The stepping side fills filling_ and
 * queues it in full_ once it holds rowsPerBatch_ rows, taking a spare or a new RowCells in its
 * place. The reading side keeps its batch in reading_ until the next Next clears it and moves it
 * to spare_.
 */
#include "row_pipe.h"

namespace kelvork::loader {

RowPipe::RowPipe(int columns, std::size_t rowsPerBatch, std::size_t batchesAhead)
    : columns_(columns)
    , rowsPerBatch_(rowsPerBatch)
    , batchesAhead_(batchesAhead)
    , filling_(std::make_unique<RowCells>(columns))
{
}

bool RowPipe::Add(const Query& query)
{
    filling_->Add(query);
    if (filling_->Rows() < rowsPerBatch_)
        return true;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return abandoned_ || full_.size() < batchesAhead_; });
    if (abandoned_)
        return false;
    handOverFilling(lock);
    return true;
}

void RowPipe::Finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (filling_->Rows() > 0)
        handOverFilling(lock);
    finished_ = true;
    lock.unlock();
    changed_.notify_all();
}

void RowPipe::handOverFilling(std::unique_lock<std::mutex>& lock)
{
    full_.push_back(std::move(filling_));
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    }
    // Waking the reader and making a new RowCells both happen unlocked; the caller gets the lock
    // back.
    lock.unlock();
    changed_.notify_all();
    if (!filling_)
        filling_ = std::make_unique<RowCells>(columns_);
    lock.lock();
}

const RowCells* RowPipe::Next()
{
    // The batch is cleared before locking, so clearing does not hold the lock.
    if (reading_)
        reading_->Clear();
    std::unique_lock<std::mutex> lock(mutex_);
    if (reading_)
        spare_.push_back(std::move(reading_));
    changed_.wait(lock, [&] { return !full_.empty() || finished_; });
    if (full_.empty())
        return nullptr;
    reading_ = std::move(full_.front());
    full_.pop_front();
    lock.unlock();
    changed_.notify_all();
    return reading_.get();
}

void RowPipe::Abandon()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        abandoned_ = true;
    }
    changed_.notify_all();
}

} // namespace kelvork::loader
