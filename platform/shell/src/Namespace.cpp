// The namespace's tree: the desktop's folders, "Computer" with its mounts, and the file system below.
#include "Namespace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "shell/MountTable.h"
#include "win32/Paths.h"
#include "win32/Utf8.h"

namespace platform::shell::detail {
namespace {

// Defines the tree that the shell shows and ties it to the disk. ParsePath turns a path into a
// chain of items that starts at a desktop folder or at Computer and a mount, and Resolve turns a
// chain back into a path; names, attributes and icons are worked out from such chains. Resolve
// looks at the text of the items alone, while existence, folders and mounts are looked up afresh,
// so the answers follow the state of the disk at the time of the call. An empty chain is the
// desktop.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsBelowOrAt(const std::string& path, const std::string& folder) {
  // The general test below would look for a slash after the root's own and so fail for "/etc".
  if (folder == "/") return !path.empty() && path.front() == '/';
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

// True when the folder holds a subfolder (a link to one counts); false when it cannot be read.
bool HasSubfolder(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (!folder) return false;
  bool found = false;
  while (!found) {
    const dirent* entry = ::readdir(folder);
    if (!entry) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (entry->d_type == DT_DIR) {
      found = true;
    } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // Some file systems do not tell an entry's type, and a link must be followed to learn what
      // it leads to, so these two cases cost a stat.
      struct stat info {};
      found = ::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
  }
  ::closedir(folder);
  return found;
}

std::string BaseName(const std::string& path) {
  if (path == "/") return "/";
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  // Avoids a double slash at the root: "/" and "etc" give "/etc".
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ParentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // "/a/b" gives "/a", and "/a" gives "/" rather than an empty text.
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The result is for display: once bytes have been replaced the text may no longer name the file,
// which is why items keep the raw bytes.
std::string ShownText(const std::string& bytes) { return utf8::FromCodePoints(utf8::ToCodePoints(bytes)); }

std::string DesktopDirectory() { return WithoutTrailingSlash(XdgUserFolder("DESKTOP")); }

std::vector<DesktopFolderEntry> DesktopFolders() {
  std::vector<DesktopFolderEntry> folders;
  const std::string home = WithoutTrailingSlash(HomeFolder());
  if (IsDirectory(home)) folders.push_back({"Home", home});
  for (const char* kind : {"DESKTOP", "DOCUMENTS", "MUSIC", "PICTURES", "VIDEOS", "DOWNLOAD"}) {
    const std::string path = WithoutTrailingSlash(XdgUserFolder(kind));
    if (!IsDirectory(path)) continue;
    // Two XDG kinds may point to one folder, or to home, and the first one listed keeps it.
    // DesktopRank sorts the desktop by the order made here.
    if (std::any_of(folders.begin(), folders.end(), [&](const DesktopFolderEntry& e) { return e.path == path; }))
      continue;
    folders.push_back({ShownText(BaseName(path)), path});
  }
  return folders;
}

// Walks the chain step by step, and each item must fit what came before it. Computer, Mount
// "/mnt/disk" and Entry "a" give "/mnt/disk/a"; a Mount without Computer, or an Entry directly on
// the desktop, gives the default Node, which is Invalid. Nothing is read from the disk, so the
// path need not exist.
Node Resolve(const Items& absolute) {
  Node node{NodeKind::Desktop, {}};
  for (std::size_t i = 0; i < absolute.size(); ++i) {
    const Item& item = absolute[i];
    switch (item.kind) {
      case ItemKind::DesktopFolder:
        if (i != 0 || item.text.empty() || item.text.front() != '/') return {};
        node = {NodeKind::FileSystem, item.text};
        break;
      case ItemKind::Computer:
        if (i != 0) return {};
        node = {NodeKind::Computer, {}};
        break;
      case ItemKind::Mount:
        if (node.kind != NodeKind::Computer || item.text.empty() || item.text.front() != '/') return {};
        node = {NodeKind::FileSystem, item.text};
        break;
      case ItemKind::Entry:
        // With slashes, "." and ".." refused, an entry is exactly one step down and cannot lead
        // out of the folder before it.
        if (node.kind != NodeKind::FileSystem || item.text.empty() || item.text == "." || item.text == ".." ||
            item.text.find('/') != std::string::npos)
          return {};
        node.path = JoinPath(node.path, item.text);
        break;
    }
  }
  return node;
}

std::string NameOf(const Items& absolute, DWORD flags) {
  const bool forParsing = (flags & SHGDN_FORPARSING) != 0;
  const bool inFolder = (flags & SHGDN_INFOLDER) != 0;
  if (absolute.empty()) return forParsing ? DesktopDirectory() : std::string(kDesktopName);
  const Item& last = absolute.back();
  if (last.kind == ItemKind::Computer) return forParsing ? kComputerParsingName : kComputerName;
  if (forParsing) {
    if (inFolder) return last.kind == ItemKind::Entry ? last.text : BaseName(last.text);
    const Node node = Resolve(absolute);
    return node.path;
  }
  switch (last.kind) {
    case ItemKind::DesktopFolder: {
      for (const DesktopFolderEntry& entry : DesktopFolders())
        if (entry.path == last.text) return entry.name;
      return ShownText(BaseName(last.text));
    }
    case ItemKind::Mount: {
      const auto mount = MountOf(last.text);
      // After a drive has been unmounted MountOf finds the mount around it, whose label would be
      // wrong here, so the directory must match exactly.
      const std::string label = mount && mount->directory == last.text ? MountLabel(*mount) : std::string();
      return ShownText(label.empty() ? BaseName(last.text) : label);
    }
    default:
      return ShownText(last.text);
  }
}

ULONG AttributesOf(const Items& absolute) {
  const Node node = Resolve(absolute);
  switch (node.kind) {
    case NodeKind::Invalid:
      return 0;
    case NodeKind::Desktop:
    case NodeKind::Computer:
      return SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR;
    case NodeKind::FileSystem:
      break;
  }
  ULONG attributes = SFGAO_FILESYSTEM;
  struct stat linkInfo {};
  // lstat looks at a link itself and IsDirectory at its target, so a link to a folder gets both
  // the link and the folder attribute.
  const bool exists = ::lstat(node.path.c_str(), &linkInfo) == 0;
  if (exists && S_ISLNK(linkInfo.st_mode)) attributes |= SFGAO_LINK;
  if (IsDirectory(node.path)) {
    attributes |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
    if (HasSubfolder(node.path)) attributes |= SFGAO_HASSUBFOLDER;
  }
  if (exists && ::access(node.path.c_str(), W_OK) != 0) attributes |= SFGAO_READONLY;
  const Item& last = absolute.back();
  if (last.kind == ItemKind::Entry) {
    if (last.text.front() == '.') attributes |= SFGAO_HIDDEN;
    // A rename changes the parent's list of entries, so the right to write to the parent counts,
    // not the right to write to the item. Mounts and desktop folders do not get this attribute.
    if (::access(ParentPath(node.path).c_str(), W_OK) == 0) attributes |= SFGAO_CANRENAME;
  }
  if (last.kind == ItemKind::Mount) {
    if (const auto mount = MountOf(last.text); mount && mount->directory == last.text && IsRemovableDevice(mount->source))
      attributes |= SFGAO_REMOVABLE;
  }
  return attributes;
}

bool ParsePath(const std::string& text, Items& absolute) {
  absolute.clear();
  if (text == kComputerParsingName) {
    absolute.push_back({ItemKind::Computer, {}});
    return true;
  }
  if (text.empty() || text.front() != '/') return false;
  // Lexically clean: no empty, "." or ".." parts (".." would leave the folder the chain names).
  std::string path;
  // For "/a//b/../c/" the parts grow to a and b, shrink to a, and end as a and c, giving "/a/c". A
  // ".." at the root is ignored. Links are not followed, so ".." after a link removes the link's
  // name.
  std::vector<std::string> parts;
  for (std::size_t start = 1; start <= text.size();) {
    std::size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  path = "/";
  for (const std::string& part : parts) path = JoinPath(path, part);
  struct stat info {};
  // lstat lets a link whose target is gone still count as existing.
  if (::lstat(path.c_str(), &info) != 0) return false;

  std::string base;
  for (const DesktopFolderEntry& folder : DesktopFolders()) {
    // The deepest folder wins: with home and its Music folder on the desktop, "/home/user/Music/a"
    // starts at Music and not at home.
    if (IsBelowOrAt(path, folder.path) && folder.path.size() > base.size()) base = folder.path;
  }
  if (!base.empty()) {
    absolute.push_back({ItemKind::DesktopFolder, base});
  } else {
    const auto mount = MountOf(path);
    base = mount ? mount->directory : "/";
    absolute.push_back({ItemKind::Computer, {}});
    absolute.push_back({ItemKind::Mount, base});
  }
  if (path.size() > base.size()) {
    // Skips the base and the slash after it. The root is itself that slash, so there only one
    // character goes.
    const std::string rest = path.substr(base == "/" ? 1 : base.size() + 1);
    for (std::size_t start = 0; start < rest.size();) {
      std::size_t end = rest.find('/', start);
      if (end == std::string::npos) end = rest.size();
      absolute.push_back({ItemKind::Entry, rest.substr(start, end - start)});
      start = end + 1;
    }
  }
  return true;
}

ShellIcon IconOf(const Items& absolute, bool open) {
  if (absolute.empty()) return open ? ShellIcon::OpenFolder : ShellIcon::Folder;
  const Item& last = absolute.back();
  if (last.kind == ItemKind::Computer) return ShellIcon::Computer;
  if (last.kind == ItemKind::Mount) return ShellIcon::Drive;
  if (last.kind == ItemKind::DesktopFolder && last.text == WithoutTrailingSlash(HomeFolder())) return ShellIcon::Home;
  const Node node = Resolve(absolute);
  if (node.kind == NodeKind::Invalid) return ShellIcon::File;
  if (IsDirectory(node.path)) return open ? ShellIcon::OpenFolder : ShellIcon::Folder;
  const std::size_t dot = last.text.rfind('.');
  // A dot in first place marks a hidden file and not an extension: ".mp4" gets the plain file
  // icon, while "Clip.MP4" gets the video icon.
  if (dot != std::string::npos && dot > 0) {
    std::string extension = last.text.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 16> videos = {"avi", "mp4", "mkv", "mov", "wmv", "mpg",
                                                                "mpeg", "m4v", "webm", "flv", "vob", "ts",
                                                                "3gp", "ogv", "asf", "rm"};
    if (std::find(videos.begin(), videos.end(), extension) != videos.end()) return ShellIcon::VideoFile;
  }
  return ShellIcon::File;
}

}  // namespace platform::shell::detail
