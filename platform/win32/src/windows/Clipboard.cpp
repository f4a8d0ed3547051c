// The clipboard: the open rules and the data blocks over the host's clipboard, or one kept in the
// process without a host; the text shortcuts of win32/ClipboardText.h over the same store.
#include "win32/Clipboard.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "host/Host.h"
#include "win32/ClipboardText.h"
#include "win32/LastError.h"
#include "win32/Threads.h"

namespace platform {
namespace {

// Keeps one thread at a time as the clipboard's opener and moves text and pictures between global
// memory blocks and a store, which is the host's clipboard when there is one and this state
// otherwise. Pictures are stored as BMP files and converted to and from packed DIBs at the block
// functions. A program opens, then empties, sets or gets, then closes; closing frees the blocks
// handed out. The text shortcuts and the format query reach the store without opening.
struct ClipboardState {
  std::mutex lock;  // a leaf: the host is called outside it
  // 0 while the clipboard is closed.
  DWORD openThread = 0;
  std::vector<HGLOBAL> handedOut;  // by GetClipboardData, freed on closing
  // Without a host: a text or a picture (a BMP file), never both, as a host keeps them.
  std::optional<std::string> text;
  std::optional<std::string> picture;
};

ClipboardState& ClipboardStore() {
  static auto* state = new ClipboardState;  // threads may outlive static destruction
  return *state;
}

std::optional<std::string> ReadText() {
  if (host::Host* host = CurrentHost()) return host->ClipboardText();
  std::lock_guard hold(ClipboardStore().lock);
  return ClipboardStore().text;
}

void WriteText(const std::string& text) {
  if (host::Host* host = CurrentHost()) return host->SetClipboardText(text);
  std::lock_guard hold(ClipboardStore().lock);
  ClipboardStore().text = text;
  ClipboardStore().picture.reset();
}

std::optional<std::string> ReadPicture() {
  if (host::Host* host = CurrentHost()) return host->ClipboardImage();
  std::lock_guard hold(ClipboardStore().lock);
  return ClipboardStore().picture;
}

void WritePicture(const std::string& bmp) {
  if (host::Host* host = CurrentHost()) return host->SetClipboardImage(bmp);
  std::lock_guard hold(ClipboardStore().lock);
  ClipboardStore().picture = bmp;
  ClipboardStore().text.reset();
}

void Clear() {
  if (host::Host* host = CurrentHost()) return host->SetClipboardText("");
  std::lock_guard hold(ClipboardStore().lock);
  ClipboardStore().text.reset();
  ClipboardStore().picture.reset();
}

bool IsText(UINT format) { return format == CF_TEXT || format == CF_UNICODETEXT; }
bool IsPicture(UINT format) { return format == CF_DIB || format == CF_BITMAP; }

// The lock is released on return, so callers can go on to functions that take it again; the mutex
// is not recursive.
bool OpenedHere() {
  std::lock_guard hold(ClipboardStore().lock);
  if (ClipboardStore().openThread == GetCurrentThreadId()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

// Copies through memcpy because the offset may be unaligned; the caller must have checked that
// four bytes exist there.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}
std::uint16_t Read16(std::string_view bytes, std::size_t at) {
  std::uint16_t value;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}
void Append32(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kBitFields = 3, kAlphaBitFields = 6;

// The bytes of a packed DIB before its pixels: the info header, the masks that follow a 40-byte
// header, and the colour table; 0 when they do not fit in `dib`.
std::size_t InfoSize(std::string_view dib) {
  if (dib.size() < 12) return 0;
  const std::uint64_t header = Read32(dib, 0);
  // With the header known to fit, the field reads below stay inside the data.
  if (header < 12 || header > dib.size()) return 0;
  std::uint64_t colors = 0, entry = 4, masks = 0;
  if (header < 40) {
    if (header != 12) return 0;
    const unsigned bits = Read16(dib, 10);
    colors = bits <= 8 ? std::uint64_t(1) << bits : 0;
    entry = 3;
  } else {
    const unsigned bits = Read16(dib, 14);
    const std::uint32_t compression = Read32(dib, 16), used = Read32(dib, 32);
    // Larger headers hold the masks within themselves, so only the 40-byte one adds them.
    if (header == 40 && compression == kBitFields) masks = 12;
    if (header == 40 && compression == kAlphaBitFields) masks = 16;
    colors = used ? used : bits <= 8 ? std::uint64_t(1) << bits : 0;
  }
  // Summed in 64 bits so that a huge colour count cannot wrap past the size check. An 8-bit image
  // with a 40-byte header and no count given takes 40 + 256 * 4 = 1064 bytes.
  const std::uint64_t size = header + masks + colors * entry;
  return size <= dib.size() ? std::size_t(size) : 0;
}

// The caller owns the returned block.
HGLOBAL BlockOf(std::string_view bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!block) return nullptr;
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace

std::optional<std::string> PackedDibFromBmpFile(std::string_view bmp) {
  if (bmp.size() < kFileHeader || bmp[0] != 'B' || bmp[1] != 'M') return std::nullopt;
  const std::string_view dib = bmp.substr(kFileHeader);
  const std::size_t info = InfoSize(dib);
  const std::uint64_t pixels = Read32(bmp, 10);
  // The pixel offset counts from the start of the file and may leave a gap after the colour table.
  // With 40 info bytes and an offset of 64, bytes 54 to 63 are dropped, since a packed DIB has its
  // pixels right after the info.
  if (!info || pixels < kFileHeader + info || pixels > bmp.size()) return std::nullopt;
  std::string packed(dib.substr(0, info));
  packed.append(bmp.substr(std::size_t(pixels)));
  return packed;
}

std::optional<std::string> BmpFileFromPackedDib(std::string_view dib) {
  const std::size_t info = InfoSize(dib);
  // The BMP header stores the file size in 32 bits, so a larger result is refused.
  if (!info || kFileHeader + dib.size() > 0xFFFFFFFFu) return std::nullopt;
  std::string bmp = "BM";
  Append32(bmp, std::uint32_t(kFileHeader + dib.size()));
  Append32(bmp, 0);
  // Pixels follow the info directly: 14 + 40 = 54 for a 24-bit image without a colour table.
  Append32(bmp, std::uint32_t(kFileHeader + info));
  bmp.append(dib);
  return bmp;
}

std::optional<std::string> ClipboardText() { return ReadText(); }
void SetClipboardText(const std::string& text) { WriteText(text); }
void ClearClipboardText() { Clear(); }

}  // namespace platform

using namespace platform;

// Ownership goes by thread, and the window is ignored. Opening again on the same thread succeeds
// but is not counted, so one CloseClipboard ends it.
BOOL OpenClipboard(HWND) {
  std::lock_guard hold(ClipboardStore().lock);
  const DWORD me = GetCurrentThreadId();
  if (ClipboardStore().openThread && ClipboardStore().openThread != me) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  ClipboardStore().openThread = me;
  return TRUE;
}

BOOL CloseClipboard() {
  std::vector<HGLOBAL> handedOut;
  {
    std::lock_guard hold(ClipboardStore().lock);
    if (ClipboardStore().openThread != GetCurrentThreadId()) {
      SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
      return FALSE;
    }
    ClipboardStore().openThread = 0;
    // Taken out under the lock and freed after it; blocks from GetClipboardData are valid only
    // until this point.
    handedOut.swap(ClipboardStore().handedOut);
  }
  for (HGLOBAL block : handedOut) GlobalFree(block);
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!OpenedHere()) return FALSE;
  Clear();
  return TRUE;
}

// On success the content is copied and the block freed, so the caller must not use the handle
// again; on failure the caller still owns it.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!OpenedHere()) return nullptr;
  if (!data || (!IsText(format) && format != CF_DIB) || !GlobalSize(data)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  const std::string_view block(bytes, GlobalSize(data));
  std::optional<std::string> picture, text;
  if (format == CF_DIB) {
    picture = BmpFileFromPackedDib(block);
  } else {
    // Text ends at the first NUL, or at the end of the block if there is none.
    text.emplace(block.substr(0, block.find('\0')));
  }
  GlobalUnlock(data);
  if (format == CF_DIB && !picture) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GlobalFree(data);
  if (picture) {
    WritePicture(*picture);
  } else {
    WriteText(*text);
  }
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!OpenedHere()) return nullptr;
  std::optional<std::string> data;
  if (IsText(format)) {
    data = ReadText();
    // The stored text has no terminator, so the block gets one.
    if (data) data->push_back('\0');
  } else if (format == CF_DIB) {
    if (std::optional<std::string> bmp = ReadPicture()) data = PackedDibFromBmpFile(*bmp);
  }
  if (!data) return nullptr;
  HGLOBAL block = BlockOf(*data);
  if (!block) return nullptr;
  // Locked only now because the reads above take the same lock. Once listed, the block belongs to
  // the clipboard and the caller must not free it.
  std::lock_guard hold(ClipboardStore().lock);
  ClipboardStore().handedOut.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (IsText(format)) return ReadText().has_value();
  if (IsPicture(format)) return ReadPicture().has_value();
  return FALSE;
}
