// The shell allocator and our items as byte chains.
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "Namespace.h"

namespace {

// Provides the shell's memory allocator and converts chains of items to and from their byte form.
// In that form an item is a two-byte length, low byte first, then a kind byte and the text, and a
// zero length ends the list. EncodeList takes its block from the allocator of SHGetMalloc, so
// whoever receives a list frees it there.
class ProcessAllocator final : public IMalloc {
 public:
  void* Alloc(std::size_t size) override { return std::malloc(size ? size : 1); }
  void* Realloc(void* block, std::size_t size) override { return std::realloc(block, size ? size : 1); }
  void Free(void* block) override { std::free(block); }
  std::size_t GetSize(void* block) override { return block ? ::malloc_usable_size(block) : 0; }
};

}  // namespace

HRESULT SHGetMalloc(IMalloc** allocator) {
  static ProcessAllocator theAllocator;
  if (!allocator) return E_INVALIDARG;
  *allocator = &theAllocator;
  return S_OK;
}

namespace platform::shell::detail {

bool DecodeList(LPCITEMIDLIST list, Items& items) {
  items.clear();
  if (!list) return false;
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  for (;;) {
    const std::uint16_t count = std::uint16_t(at[0] | (at[1] << 8));
    if (count == 0) return true;
    // The length counts its own two bytes and the kind byte, so 3 is the least possible: Computer
    // is 3 0 2. No total size is passed in, so a list must end with the zero length.
    if (count < 3) return false;
    const BYTE kind = at[2];
    if (kind < BYTE(ItemKind::DesktopFolder) || kind > BYTE(ItemKind::Entry)) return false;
    items.push_back({ItemKind(kind), std::string(reinterpret_cast<const char*>(at + 3), count - 3u)});
    at += count;
  }
}

LPITEMIDLIST EncodeList(const Items& items) {
  // Two bytes for the end mark, which alone stands for the empty chain, the desktop. An entry "ab"
  // adds 5, making 7 bytes.
  std::size_t size = 2;
  for (const Item& item : items) {
    // The length field has 16 bits, so a text may have at most 65532 bytes.
    if (item.text.size() + 3 > 0xFFFF) return nullptr;
    size += item.text.size() + 3;
  }
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  BYTE* block = static_cast<BYTE*>(allocator->Alloc(size));
  if (!block) return nullptr;
  BYTE* at = block;
  for (const Item& item : items) {
    const std::size_t count = item.text.size() + 3;
    at[0] = BYTE(count & 0xFF);
    at[1] = BYTE(count >> 8);
    at[2] = BYTE(item.kind);
    if (!item.text.empty()) std::memcpy(at + 3, item.text.data(), item.text.size());
    at += count;
  }
  at[0] = at[1] = 0;
  return reinterpret_cast<LPITEMIDLIST>(block);
}

}  // namespace platform::shell::detail
