// How the blocks handed to a caller are allocated. The C boundary decides that (the caller
// releases every block with CKT_FreeMemory) and hands its allocator to the readers here, which
// fill the blocks: a list of 100,000 records is read straight into the block the caller gets,
// never copied into it afterwards.
#pragma once

#include <cstddef>

namespace termlink {

struct BlockAllocator {
  // Resizes `block` (null: a new one) to `bytes`, keeping its content; null when it cannot, and
  // the old block then stays as it was.
  void* (*resize)(void* block, std::size_t bytes);
  // Releases a block that is not handed out after all (null is ignored).
  void (*release)(void* block);
};

}  // namespace termlink
