/*
 * Caller memory comes from malloc and returns through free; callerBlocks pairs realloc growth with
 * that release, so grown blocks are freed the same way.
 */
#include "api/caller_blocks.h"

#include <cstdlib>
#include <cstring>

namespace termlink {
namespace {

void* resizeBlock(void* block, std::size_t bytes) { return std::realloc(block, bytes); }

}  // namespace

const BlockAllocator& callerBlocks() {
  static constexpr BlockAllocator allocator{&resizeBlock, &releaseCallerBlock};
  return allocator;
}

void* copyToCallerBlock(const void* data, std::size_t bytes) {
  // Zero bytes gives null, never a zero-size block.
  if (bytes == 0) return nullptr;
  void* block = std::malloc(bytes);
  if (block != nullptr) std::memcpy(block, data, bytes);
  return block;
}

void releaseCallerBlock(void* block) { std::free(block); }

}  // namespace termlink
