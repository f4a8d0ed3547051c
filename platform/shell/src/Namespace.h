// Inside the shell layer: our items and where a list leads in the file system.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "shell/ShellApi.h"

namespace platform::shell::detail {

// The kind byte of an item.
enum class ItemKind : BYTE {
  DesktopFolder = 1,  // a folder of the desktop (home, an XDG folder): its path
  Computer = 2,       // "Computer": no bytes
  Mount = 3,          // a mount point under "Computer": its path
  Entry = 4,          // a directory entry: its name
};

struct Item {
  ItemKind kind;
  std::string text;
  friend bool operator==(const Item&, const Item&) = default;
};
using Items = std::vector<Item>;

// A list's items; false for a malformed list (an item without its kind byte, an unknown kind).
bool DecodeList(LPCITEMIDLIST list, Items& items);
// A new list from the allocator; null when it cannot be had.
LPITEMIDLIST EncodeList(const Items& items);

enum class NodeKind { Desktop, Computer, FileSystem, Invalid };
struct Node {
  NodeKind kind = NodeKind::Invalid;
  std::string path;  // the file-system path, for FileSystem
};
// Where an absolute chain of items leads (a chain that no enumeration makes is Invalid).
Node Resolve(const Items& absolute);

struct DesktopFolderEntry {
  std::string name;  // shown
  std::string path;  // no trailing "/"
};
// Home, then the XDG desktop, documents, music, pictures, videos and downloads folders that exist
// and are not home itself, each once.
std::vector<DesktopFolderEntry> DesktopFolders();
// The XDG desktop folder, the desktop's parsing name.
std::string DesktopDirectory();

inline constexpr const char* kComputerParsingName = "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";
inline constexpr const char* kComputerName = "Computer";
inline constexpr const char* kDesktopName = "Desktop";

// The name shown for the last item of an absolute chain (UTF-8; invalid bytes as U+FFFD), or
// with `forParsing` its parsing name: the exact path bytes, Computer's class name.
std::string NameOf(const Items& absolute, DWORD flags);
// Every attribute of the item at the end of an absolute chain.
ULONG AttributesOf(const Items& absolute);
// The chain of an absolute path that exists (through the deepest desktop folder holding it, else
// Computer and the mount holding it), or of Computer's parsing name; false otherwise.
bool ParsePath(const std::string& path, Items& absolute);
// The shell icon of an item.
ShellIcon IconOf(const Items& absolute, bool open);
// Text as UTF-8 with invalid bytes replaced.
std::string ShownText(const std::string& bytes);

// A new folder object of the desktop.
std::shared_ptr<IShellFolder> MakeDesktopFolder();

std::string JoinPath(const std::string& folder, const std::string& name);
std::string ParentPath(const std::string& path);

}  // namespace platform::shell::detail
