// Memory blocks under HGLOBAL handles: a table of live blocks, so that a stale handle is refused
// instead of read.
#include "win32/GlobalMemory.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "win32/LastError.h"

namespace {

// The size is the one asked for, so it may be 0 although one byte is held.
struct Block {
  std::unique_ptr<std::byte[]> bytes;
  SIZE_T size = 0;
  int locks = 0;
};

struct Blocks {
  std::mutex lock;  // a leaf
  std::unordered_map<HGLOBAL, Block> live;
};

Blocks& TheBlocks() {
  static auto* blocks = new Blocks;  // threads may outlive static destruction
  return *blocks;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T bytes) {
  Block block;
  // The trailing parentheses zero the bytes whatever the ignored flags say. At least one byte is
  // allocated, so an empty block still gets a handle of its own.
  block.bytes.reset(new (std::nothrow) std::byte[bytes ? bytes : 1]());
  if (!block.bytes) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block.size = bytes;
  // The handle is the address of the bytes. It is read before the move, which empties the block's
  // pointer but leaves the bytes in place.
  HGLOBAL handle = block.bytes.get();
  std::lock_guard hold(TheBlocks().lock);
  TheBlocks().live.emplace(handle, std::move(block));
  return handle;
}

void* GlobalLock(HGLOBAL memory) {
  std::lock_guard hold(TheBlocks().lock);
  auto it = TheBlocks().live.find(memory);
  if (it == TheBlocks().live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++it->second.locks;
  return it->second.bytes.get();
}

// After two locks the first unlock returns TRUE and the second FALSE with ERROR_SUCCESS; the last
// error tells that from an invalid handle.
BOOL GlobalUnlock(HGLOBAL memory) {
  std::lock_guard hold(TheBlocks().lock);
  auto it = TheBlocks().live.find(memory);
  if (it == TheBlocks().live.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  if (it->second.locks > 0) return TRUE;
  SetLastError(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  std::lock_guard hold(TheBlocks().lock);
  auto it = TheBlocks().live.find(memory);
  return it == TheBlocks().live.end() ? 0 : it->second.size;
}

// Returns null on success and the handle on failure. The lock count does not delay freeing.
HGLOBAL GlobalFree(HGLOBAL memory) {
  std::lock_guard hold(TheBlocks().lock);
  if (!TheBlocks().live.erase(memory)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return memory;
  }
  return nullptr;
}
