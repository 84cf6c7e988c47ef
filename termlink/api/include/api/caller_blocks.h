// Every block the library hands to a caller (lists, serial numbers, templates, realtime
// records) is allocated here, and CKT_FreeMemory releases it here.
#pragma once

#include <cstddef>

#include "protocol/block_allocator.h"

namespace termlink {

// The allocator the readers of protocol/ fill caller blocks with.
const BlockAllocator& callerBlocks();

// A new block holding a copy of the `bytes` bytes at `data`; null when `bytes` is 0 or the block
// cannot be allocated.
void* copyToCallerBlock(const void* data, std::size_t bytes);

// Releases a block handed out by this library; null is ignored.
void releaseCallerBlock(void* block);

}  // namespace termlink
