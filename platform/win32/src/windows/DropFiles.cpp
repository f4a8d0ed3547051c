// Dropped files: the window that accepts them, the drop handle WM_DROPFILES carries and its
// queries. A handle lives until DragFinish, or until its window goes without having taken it.
#include <cstring>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "Composition.h"
#include "InputState.h"
#include "WindowManager.h"
#include "win32/DropFiles.h"
#include "win32/RawInput.h"

namespace platform::detail {
namespace {

const Logger kDropLog("win32");

// A drop is frozen on arrival: moving the window afterwards changes neither the point nor whether
// it fell in the client area.
struct Drop {
  HWND window = nullptr;
  std::vector<std::string> paths;
  POINT point;  // client coordinates of the window
  bool inClient = false;
};

struct Drops {
  std::mutex lock;  // a leaf
  std::map<std::uintptr_t, Drop> live;
  // Raised by 4 before use, so the first handle is 0xD0004 and the next 0xD0008.
  std::uintptr_t next = 0xD0000;
};

// Allocated once and not destroyed at exit, so threads still running then can go on using the
// table.
Drops& AllDrops() {
  static Drops* drops = new Drops;
  return *drops;
}

bool AcceptsFiles(HWND window) { return (GetWindowLong(window, GWL_EXSTYLE) & LONG(WS_EX_ACCEPTFILES)) != 0; }

// Whether any window of the tree below `root` (itself included) accepts files.
bool TreeAccepts(HWND root) {
  if (AcceptsFiles(root)) return true;
  bool any = false;
  // Returning FALSE ends the enumeration, so the walk stops at the first window that accepts.
  EnumChildWindows(root, [&any](HWND child) {
    if (AcceptsFiles(child)) any = true;
    return any ? FALSE : TRUE;
  });
  return any;
}

}  // namespace
}  // namespace platform::detail

namespace platform::input {

using namespace platform::detail;

// The drop goes to the nearest accepting window, starting from the deepest one at the point and
// climbing through its parents.
void FilesDropped(HostWindow, POINT screen, const std::vector<std::string>& paths) {
  HWND target = WindowAtPoint(screen, nullptr, {});
  while (target && !AcceptsFiles(target)) {
    const HWND parent = GetAncestor(target, GA_PARENT);
    // A top-level window's parent is the desktop, which ends the climb with no target.
    target = parent == GetDesktopWindow() ? nullptr : parent;
  }
  if (!target) {
    kDropLog.printf("a drop of %zu file(s) at (%d, %d) found no window that accepts files", paths.size(),
                    int(screen.x), int(screen.y));
    return;
  }
  Drop drop;
  drop.window = target;
  drop.paths = paths;
  drop.point = screen;
  ScreenToClient(target, &drop.point);
  RECT client;
  GetClientRect(target, &client);
  drop.inClient = PtInRect(&client, drop.point) != FALSE;
  std::uintptr_t key;
  {
    Drops& drops = AllDrops();
    std::lock_guard lock(drops.lock);
    // Taken under the lock, so two drops cannot get the same key.
    key = drops.next += 4;
    drops.live.emplace(key, std::move(drop));
  }
  // When the message can't be posted nobody will learn the handle, so the drop is freed here. The
  // lock above must already be released, because DragFinish takes it again.
  if (!PostMessage(target, WM_DROPFILES, WPARAM(key), 0)) DragFinish(reinterpret_cast<HDROP>(key));
}

}  // namespace platform::input

namespace platform::detail {

// The host knows top-level windows only, so the root is registered if anything in its tree accepts
// files.
void HostSyncDrops(HWND root) {
  if (platform::host::Host* host = platform::CurrentHost()) {
    if (const auto id = platform::HostWindowOf(root)) host->AcceptDrops(id, TreeAccepts(root));
  }
}

// Drops a window never took go with it.
void ForgetDrops(HWND window) {
  Drops& drops = AllDrops();
  std::lock_guard lock(drops.lock);
  std::erase_if(drops.live, [window](const auto& entry) { return entry.second.window == window; });
}

}  // namespace platform::detail

using namespace platform::detail;

void DragAcceptFiles(HWND window, BOOL accept) {
  const LONG exStyle = GetWindowLong(window, GWL_EXSTYLE);
  if (!IsWindow(window)) return;
  // Both sides become bool because the masked style bit and a caller's nonzero value may be
  // different numbers.
  if (bool(exStyle & LONG(WS_EX_ACCEPTFILES)) != bool(accept))
    SetWindowLong(window, GWL_EXSTYLE, accept ? exStyle | LONG(WS_EX_ACCEPTFILES) : exStyle & ~LONG(WS_EX_ACCEPTFILES));
  platform::detail::HostSyncDrops(GetAncestor(window, GA_ROOT));
}

// Returns lengths without the terminator, so a caller sizing its buffer from a null-buffer call
// must add one.
UINT DragQueryFile(HDROP handle, UINT index, char* buffer, UINT size) {
  Drops& drops = AllDrops();
  std::lock_guard lock(drops.lock);
  auto it = drops.live.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == drops.live.end()) return 0;
  const auto& paths = it->second.paths;
  if (index == 0xFFFFFFFF) return UINT(paths.size());
  if (index >= paths.size()) return 0;
  const std::string& path = paths[index];
  if (!buffer) return UINT(path.size());
  if (size == 0) return 0;
  // A 10-byte path with a size of 5 copies 4 bytes and returns 4. Size 0 has already returned, so
  // the subtraction cannot wrap.
  const std::size_t count = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
  return UINT(count);
}

UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size) { return DragQueryFile(drop, index, buffer, size); }

// FALSE has two meanings: with an unknown handle or null pointer nothing is written, while for a
// drop outside the client area the point is still filled in.
BOOL DragQueryPoint(HDROP handle, POINT* point) {
  Drops& drops = AllDrops();
  std::lock_guard lock(drops.lock);
  auto it = drops.live.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == drops.live.end() || !point) return FALSE;
  *point = it->second.point;
  return it->second.inClient ? TRUE : FALSE;
}

// Erasing an absent key does nothing, so finishing a drop twice, or after ForgetDrops removed it,
// has no effect.
void DragFinish(HDROP handle) {
  Drops& drops = AllDrops();
  std::lock_guard lock(drops.lock);
  drops.live.erase(reinterpret_cast<std::uintptr_t>(handle));
}
