// Special folders, paths of lists, and file information with the shell's image lists.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Namespace.h"
#include "win32/Gdi.h"
#include "win32/Icons.h"
#include "win32/Paths.h"

using namespace platform::shell::detail;

namespace {

// Turns folder numbers, item lists and paths into one another, and describes items by icon, name,
// attributes and type. Input becomes a chain of items through ParsePath or DecodeList, and Resolve
// then tells where that chain leads. Icons are given as indexes into two image lists, one small
// and one large, which are built once on first use and shared by later callers. Failures come back
// as an HRESULT, FALSE or 0.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ask for an absolute path, so an unset, empty or relative value falls through to
  // .config in the home folder.
  if (config && *config == '/') return WithoutTrailingSlash(config);
  return WithoutTrailingSlash(platform::HomeFolder()) + "/.config";
}

void CopyText(char* to, std::size_t room, const std::string& text) {
  // Cuts text that does not fit: with room for 80, at most 79 bytes are copied and the zero goes
  // to index 79. The room must be at least 1, or the subtraction wraps round.
  const std::size_t length = std::min(room - 1, text.size());
  std::memcpy(to, text.data(), length);
  to[length] = 0;
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  Items chain;
  std::string path;
  switch (folder) {
    case CSIDL_DESKTOP:
      break;
    case CSIDL_DRIVES:
      chain.push_back({ItemKind::Computer, {}});
      break;
    case CSIDL_PERSONAL:
      path = platform::XdgUserFolder("DOCUMENTS");
      break;
    case CSIDL_DESKTOPDIRECTORY:
      path = platform::XdgUserFolder("DESKTOP");
      break;
    case CSIDL_TEMPLATES:
      path = platform::XdgUserFolder("TEMPLATES");
      break;
    case CSIDL_APPDATA:
      path = ConfigHome();
      break;
    default:
      return E_FAIL;  // no such folder on this system
  }
  // The desktop and Computer leave the path empty and keep the chain built above, which ParsePath
  // would clear. A folder that is not on the disk ends here as file not found.
  if (!path.empty() && !ParsePath(WithoutTrailingSlash(path), chain)) return HRESULT_FROM_WIN32(2);
  *item = EncodeList(chain);
  return *item ? S_OK : E_OUTOFMEMORY;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST item, char* path) {
  if (!path) return FALSE;
  path[0] = 0;
  Items chain;
  if (!DecodeList(item, chain)) return FALSE;
  const Node node = Resolve(chain);
  std::string found;
  if (node.kind == NodeKind::Desktop) found = DesktopDirectory();
  if (node.kind == NodeKind::FileSystem) found = node.path;
  // The caller's buffer must hold 260 bytes, so the longest path given is 259 bytes and the zero.
  // A longer one is refused, since a cut path would name something else. Computer has no path and
  // fails here too.
  if (found.empty() || found.size() >= 260) return FALSE;
  CopyText(path, 260, found);
  return TRUE;
}

namespace platform::shell {

HIMAGELIST SystemImageList(bool large) {
  static std::once_flag made;
  static HIMAGELIST lists[2] = {nullptr, nullptr};
  std::call_once(made, [] {
    // A name's position is its icon's index in the list, so the order must match the values of
    // ShellIcon, which SHGetFileInfo hands out as iIcon.
    static constexpr const char* icons[] = {"SHELL_FILE", "SHELL_FOLDER", "SHELL_OPENFOLDER", "SHELL_COMPUTER",
                                            "SHELL_DRIVE", "SHELL_HOME", "SHELL_VIDEOFILE"};
    for (int which = 0; which < 2; ++which) {
      const int size = which ? kIconSize : kSmallIconSize;
      lists[which] = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 4);
      for (const char* name : icons) {
        HICON icon = static_cast<HICON>(LoadImage(nullptr, name, IMAGE_ICON, size, size, 0));
        ICONINFO info{};
        if (icon && GetIconInfo(icon, &info)) {
          // The list keeps its own copy of the images, so the bitmaps that GetIconInfo made are
          // deleted right after.
          ImageList_Add(lists[which], info.hbmColor, info.hbmMask);
          if (info.hbmColor) DeleteObject(info.hbmColor);
          if (info.hbmMask) DeleteObject(info.hbmMask);
        } else {
          // Keeps the indexes in place: an empty image rather than a shifted list.
          HBITMAP blank = CreateBitmap(size, size, 1, 32, nullptr);
          ImageList_Add(lists[which], blank, nullptr);
          DeleteObject(blank);
        }
        if (icon) DestroyIcon(icon);
      }
    }
  });
  return lists[large ? 1 : 0];
}

}  // namespace platform::shell

DWORD_PTR SHGetFileInfo(const char* path, DWORD fileAttributes, SHFILEINFO* info, UINT, UINT flags) {
  Items chain;
  if (flags & SHGFI_PIDL) {
    if (!DecodeList(reinterpret_cast<LPCITEMIDLIST>(path), chain)) return 0;
  } else if (flags & SHGFI_USEFILEATTRIBUTES) {
    // Only the name and the given attributes count: nothing is read from the disk.
    if (!path || !*path) return 0;
    std::string name = WithoutTrailingSlash(path);
    // For "/a/b/" this leaves "b". A name without a slash stays whole, because npos + 1 is 0, and
    // "/" becomes empty, which is shown as "/" below.
    name = name.substr(name.rfind('/') + 1);
    const bool folder = fileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (info) {
      std::memset(info, 0, sizeof *info);
      info->iIcon = int(folder ? ((flags & SHGFI_OPENICON) ? platform::shell::ShellIcon::OpenFolder
                                                           : platform::shell::ShellIcon::Folder)
                               : IconOf({{ItemKind::Entry, name}}, false));
      CopyText(info->szDisplayName, sizeof info->szDisplayName, ShownText(name.empty() ? "/" : name));
    }
    return (flags & SHGFI_SYSICONINDEX) ? reinterpret_cast<DWORD_PTR>(platform::shell::SystemImageList(
                                              !(flags & SHGFI_SMALLICON)))
                                        : 1;
  } else if (!path || !ParsePath(path, chain)) {
    return 0;
  }
  // A list can decode well and still lead nowhere, such as an entry with no folder before it.
  if (Resolve(chain).kind == NodeKind::Invalid) return 0;
  const bool large = !(flags & SHGFI_SMALLICON);
  if (info) {
    // Fields whose flag is not set stay zero; the icon index is filled in regardless.
    std::memset(info, 0, sizeof *info);
    info->iIcon = int(IconOf(chain, flags & SHGFI_OPENICON));
    if (flags & SHGFI_DISPLAYNAME) CopyText(info->szDisplayName, sizeof info->szDisplayName, NameOf(chain, SHGDN_NORMAL));
    if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = AttributesOf(chain);
    if (flags & SHGFI_TYPENAME) {
      const bool folder = AttributesOf(chain) & SFGAO_FOLDER;
      CopyText(info->szTypeName, sizeof info->szTypeName, folder ? "Folder" : "File");
    }
    // This makes a new icon, which the caller must release with DestroyIcon.
    if (flags & SHGFI_ICON) info->hIcon = ImageList_GetIcon(platform::shell::SystemImageList(large), info->iIcon, 0);
  }
  if (flags & SHGFI_SYSICONINDEX) return reinterpret_cast<DWORD_PTR>(platform::shell::SystemImageList(large));
  return 1;
}
