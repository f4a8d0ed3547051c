// The folder object of every level of the namespace, its enumerator and its items' context menu.
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "Namespace.h"
#include "shell/MountTable.h"
#include "win32/LauncherService.h"
#include "win32/Log.h"

namespace platform::shell::detail {
namespace {

// Implements the folder object that serves the desktop, Computer and directories alike, with the
// enumerator and the context menu it hands out. A Folder holds its absolute chain; a caller's list
// is decoded and appended to it, and Resolve says where the result leads. EnumObjects collects a
// folder's items in one go and unsorted, CompareIDs gives their order, and BindToObject makes the
// Folder for a level further down. Lists and texts handed out come from the shell's allocator and
// belong to the caller.
constexpr Logger kLog("shell");

// Copies the text with its closing zero. When memory runs out pOleStr is null, which
// GetDisplayNameOf turns into an error.
void SetText(STRRET* name, const std::string& text) {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  name->uType = STRRET_WSTR;
  name->pOleStr = static_cast<char*>(allocator->Alloc(text.size() + 1));
  if (name->pOleStr) std::memcpy(name->pOleStr, text.c_str(), text.size() + 1);
}

Items Concat(const Items& first, const Items& second) {
  Items all = first;
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

// Folder tests follow links, while the sizes and times shown are those of the link itself.
bool StatPath(const std::string& path, struct stat& info, bool follow) {
  return (follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0;
}

bool IsFolderPath(const std::string& path) {
  struct stat info {};
  return StatPath(path, info, true) && S_ISDIR(info.st_mode);
}

// Hands out a fixed snapshot: the chains are collected before it is made, so Reset goes over the
// same items again and does not show files created since.
class ItemEnumerator final : public IEnumIDList {
 public:
  explicit ItemEnumerator(std::vector<Items> items) : items_(std::move(items)) {}
  HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) override {
    if (!items) return E_INVALIDARG;
    ULONG given = 0;
    while (given < count && next_ < items_.size()) {
      items[given] = EncodeList(items_[next_++]);
      if (!items[given]) break;
      ++given;
    }
    if (fetched) *fetched = given;
    // S_FALSE tells that fewer items came than were asked for. With three items, Next(2) gives two
    // and S_OK, and a second Next(2) gives one and S_FALSE.
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    // Stops at the end, so next_ does not pass the number of items.
    next_ = std::min(items_.size(), next_ + count);
    return next_ < items_.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

 private:
  std::vector<Items> items_;
  std::size_t next_ = 0;
};

// "open" through the launcher (the item's folder as working directory), and "rename", which the
// view runs itself by editing the item's label.
class ItemMenu final : public IContextMenu2 {
 public:
  ItemMenu(std::vector<Items> items, bool canRename) : items_(std::move(items)), canRename_(canRename) {}

  HRESULT QueryContextMenu(std::vector<ContextMenuEntry>& menu, UINT idCmdFirst, UINT idCmdLast, UINT flags) override {
    UINT used = 0;
    if (idCmdFirst <= idCmdLast) menu.push_back({idCmdFirst + used++, "&Open", true});
    // Rename needs the caller's flag and room in the id range. With the range 100 to 101, Open
    // gets 100 and Rename 101.
    if (canRename_ && (flags & CMF_CANRENAME) && idCmdFirst + used <= idCmdLast)
      menu.push_back({idCmdFirst + used++, "Rena&me", false});
    // The code of the result is the number of ids used, which tells the caller where its next ids
    // may start.
    return MAKE_HRESULT(0, 0, used);
  }
  HRESULT GetCommandString(UINT_PTR offset, UINT, std::string& name) override {
    // The offsets count from idCmdFirst in the order in which QueryContextMenu adds the commands,
    // so the two methods must change together.
    if (offset == 0) {
      name = "open";
    } else if (offset == 1 && canRename_) {
      name = "rename";
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }
  HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) override {
    if (!info) return E_INVALIDARG;
    std::string verb;
    // lpVerb holds either a small number, the command's offset, or a pointer to the verb's text.
    // The macro tells them apart by whether the high bits are zero.
    if (IS_INTRESOURCE(info->lpVerb)) {
      if (FAILED(GetCommandString(reinterpret_cast<UINT_PTR>(info->lpVerb), GCS_VERBA, verb))) return E_INVALIDARG;
    } else {
      verb = info->lpVerb;
    }
    if (strcasecmp(verb.c_str(), "open") != 0) return E_NOTIMPL;  // rename is the view's
    HRESULT result = S_OK;
    for (const Items& item : items_) {
      const Node node = Resolve(item);
      // The desktop and Computer have no path to open. One failure does not stop the items after
      // it, but the call as a whole then reports E_FAIL.
      if (node.kind != NodeKind::FileSystem) {
        result = E_FAIL;
        continue;
      }
      const std::string folder = info->lpDirectory && *info->lpDirectory ? info->lpDirectory : ParentPath(node.path);
      if (!Service<LauncherService>().Open(node.path, folder)) result = E_FAIL;
    }
    return result;
  }
  HRESULT HandleMenuMsg(UINT, WPARAM, LPARAM) override { return S_OK; }

 private:
  std::vector<Items> items_;
  bool canRename_;
};

std::string SizeText(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return std::string();
  // Rounds up, so a single byte shows as 1 KB and only an empty file as 0 KB; 1234567 bytes give
  // 1206.
  const unsigned long long kilobytes = (static_cast<unsigned long long>(info.st_size) + 1023) / 1024;
  std::string digits = std::to_string(kilobytes);
  // Works from the right, so a comma put in does not shift the places still to come: 1234567 gets
  // one at 4 and then one at 1, giving 1,234,567.
  for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
  return digits + " KB";
}

std::string TypeText(const Items& absolute, bool folder) {
  // The chain must not be empty; GetDetailsOf and CompareSiblings see to that.
  const Item& last = absolute.back();
  if (last.kind == ItemKind::Computer) return "System folder";
  if (last.kind == ItemKind::Mount) return "Drive";
  if (folder) return "Folder";
  const std::size_t dot = last.text.rfind('.');
  // A leading or a final dot makes no extension. For "a.tar.gz" the last dot counts, giving "GZ
  // file".
  if (dot == std::string::npos || dot == 0 || dot + 1 == last.text.size()) return "File";
  std::string extension = ShownText(last.text.substr(dot + 1));
  for (char& c : extension) c = char(std::toupper(static_cast<unsigned char>(c)));
  return extension + " file";
}

std::string ModifiedText(const struct stat& info) {
  std::tm local{};
  const std::time_t when = info.st_mtime;
  if (!::localtime_r(&when, &local)) return std::string();
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

class Folder final : public IShellFolder2, public IShellDetails, public std::enable_shared_from_this<Folder> {
 public:
  // node_ is worked out from absolute_ and not from the parameter, which has been moved from by
  // then. This needs absolute_ to be declared before node_, since members are set up in that
  // order.
  explicit Folder(Items absolute) : absolute_(std::move(absolute)), node_(Resolve(absolute_)) {}

  HRESULT ParseDisplayName(HWND, void*, const std::string& name, ULONG* eaten, LPITEMIDLIST* item,
                           ULONG* attributes) override {
    if (!item) return E_INVALIDARG;
    *item = nullptr;
    Items relative;
    // Within a directory a relative name is split here into entries; any other name must be one
    // that ParsePath accepts.
    if (node_.kind == NodeKind::FileSystem && !name.empty() && name.front() != '/') {
      for (std::size_t start = 0; start < name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        // A ".." could lead above this folder, and a list can only name what is below it.
        if (part == "..") return E_INVALIDARG;
        if (!part.empty() && part != ".") relative.push_back({ItemKind::Entry, part});
        start = end + 1;
      }
      struct stat info {};
      // The check does not follow a final link, so a link whose target is gone can still be named.
      // A name such as "." leaves no items and fails as well.
      if (relative.empty() || !StatPath(Resolve(Concat(absolute_, relative)).path, info, false))
        return HRESULT_FROM_WIN32(2);  // ERROR_FILE_NOT_FOUND
    } else {
      Items absolute;
      if (!ParsePath(name, absolute)) return HRESULT_FROM_WIN32(2);
      // The chain must begin with this folder's own. From the root mount under Computer a file in
      // a home folder on the desktop is refused, because ParsePath starts its chain at that home
      // folder.
      if (absolute.size() < absolute_.size() || !std::equal(absolute_.begin(), absolute_.end(), absolute.begin()))
        return E_INVALIDARG;  // not below this folder
      relative.assign(absolute.begin() + long(absolute_.size()), absolute.end());
    }
    *item = EncodeList(relative);
    if (!*item) return E_OUTOFMEMORY;
    if (eaten) *eaten = ULONG(name.size());
    // The caller passes in the attributes it asks about and gets back those of them that the item
    // has.
    if (attributes) *attributes &= AttributesOf(Concat(absolute_, relative));
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD flags, std::shared_ptr<IEnumIDList>& items) override {
    std::vector<Items> found;
    const bool folders = flags & SHCONTF_FOLDERS, others = flags & SHCONTF_NONFOLDERS;
    const bool hidden = flags & SHCONTF_INCLUDEHIDDEN;
    switch (node_.kind) {
      case NodeKind::Desktop:
        // The desktop and Computer hold nothing but folders, so without SHCONTF_FOLDERS their
        // lists are empty.
        if (folders) {
          for (const DesktopFolderEntry& entry : DesktopFolders()) found.push_back({{ItemKind::DesktopFolder, entry.path}});
          found.push_back({{ItemKind::Computer, {}}});
        }
        break;
      case NodeKind::Computer:
        if (folders) {
          // A mount can also sit on a single file; such a mount is left out.
          for (const MountEntry& mount : CurrentMounts())
            if (IsFolderPath(mount.directory)) found.push_back({{ItemKind::Mount, mount.directory}});
        }
        break;
      case NodeKind::FileSystem:
        // A folder that cannot be listed (no permission, gone, a dead mount) lists nothing.
        if (DIR* folder = ::opendir(node_.path.c_str())) {
          while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name == "." || name == ".." || (!hidden && name.front() == '.')) continue;
            struct stat info {};
            // Follows links, so a link to a folder is listed with the folders. A link without a
            // target fails the stat and goes with the other items.
            const bool isFolder = ::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
            if (isFolder ? folders : others) found.push_back({{ItemKind::Entry, name}});
          }
          ::closedir(folder);
        }
        break;
      case NodeKind::Invalid:
        return E_FAIL;
    }
    items = std::make_shared<ItemEnumerator>(std::move(found));
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST item, void*, REFIID iid, std::shared_ptr<IUnknown>& object) override {
    object.reset();
    Items relative;
    if (!DecodeList(item, relative)) return E_INVALIDARG;
    Items absolute = Concat(absolute_, relative);
    const Node node = Resolve(absolute);
    if (node.kind == NodeKind::Invalid || (node.kind == NodeKind::FileSystem && !IsFolderPath(node.path)))
      return E_NOINTERFACE;
    // Answer uses shared_from_this, so the new folder must already be owned by a shared_ptr.
    auto folder = std::make_shared<Folder>(std::move(absolute));
    return folder->Answer(iid, object);
  }

  HRESULT CompareIDs(LPARAM column, LPCITEMIDLIST first, LPCITEMIDLIST second) override {
    Items a, b;
    if (!DecodeList(first, a) || !DecodeList(second, b)) return E_INVALIDARG;
    // Collects the items that both lists share, so it ends as the chain of the folder where the
    // lists part. The first pair that differs is then compared within that folder.
    Items prefix = absolute_;
    std::size_t level = 0;
    while (level < a.size() && level < b.size() && a[level] == b[level]) prefix.push_back(a[level++]);
    int order = 0;
    if (level == a.size() || level == b.size()) {
      // One list is the start of the other, or they are equal: the shorter comes first, and equal
      // lists give 0.
      order = int(a.size() > b.size()) - int(a.size() < b.size());
    } else {
      order = CompareSiblings(prefix, a[level], b[level], int(column & 0xFFFF));
    }
    // The order travels in the low 16 bits as a signed number: -1 becomes 0xFFFF, which the caller
    // casts back to short.
    return MAKE_HRESULT(0, 0, unsigned(std::uint16_t(short(order))));
  }

  HRESULT CreateViewObject(HWND, REFIID iid, std::shared_ptr<IUnknown>& object) override {
    object.reset();
    if (iid == IID_IShellDetails) return Answer(iid, object);
    return E_NOINTERFACE;
  }

  HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* items, ULONG* attributes) override {
    if (!attributes) return E_INVALIDARG;
    // Starts with every bit set, so the loop leaves the attributes that all items share. A count
    // of 0 asks about the folder itself.
    ULONG common = count == 0 ? AttributesOf(absolute_) : ~ULONG(0);
    for (UINT i = 0; i < count; ++i) {
      Items relative;
      if (!items || !DecodeList(items[i], relative)) return E_INVALIDARG;
      common &= AttributesOf(Concat(absolute_, relative));
    }
    *attributes = common;
    return S_OK;
  }

  HRESULT GetUIObjectOf(HWND, UINT count, LPCITEMIDLIST* items, REFIID iid, std::shared_ptr<IUnknown>& object) override {
    object.reset();
    if (!(iid == IID_IContextMenu || iid == IID_IContextMenu2)) return E_NOINTERFACE;
    if (count == 0 || !items) return E_INVALIDARG;
    std::vector<Items> chains;
    // A new name can go to one item only, so a selection of several gets no Rename.
    bool canRename = count == 1;
    for (UINT i = 0; i < count; ++i) {
      Items relative;
      if (!DecodeList(items[i], relative)) return E_INVALIDARG;
      chains.push_back(Concat(absolute_, relative));
      canRename = canRename && (AttributesOf(chains.back()) & SFGAO_CANRENAME);
    }
    object = std::make_shared<ItemMenu>(std::move(chains), canRename);
    return S_OK;
  }

  HRESULT GetDisplayNameOf(LPCITEMIDLIST item, DWORD flags, STRRET* name) override {
    Items relative;
    if (!name || !DecodeList(item, relative)) return E_INVALIDARG;
    const Items absolute = Concat(absolute_, relative);
    if (Resolve(absolute).kind == NodeKind::Invalid) return E_INVALIDARG;
    SetText(name, NameOf(absolute, flags));
    return name->pOleStr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST item, const std::string& name, DWORD, LPITEMIDLIST* newItem) override {
    if (newItem) *newItem = nullptr;
    Items relative;
    if (!DecodeList(item, relative) || relative.size() != 1 || relative[0].kind != ItemKind::Entry ||
        node_.kind != NodeKind::FileSystem)
      return E_INVALIDARG;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.size() > 255)
      return HRESULT_FROM_WIN32(123);  // ERROR_INVALID_NAME
    // RENAME_NOREPLACE would refuse a file's own name as already taken, so an unchanged name is
    // answered here as done.
    if (name == relative[0].text) {
      if (newItem) *newItem = EncodeList(relative);
      return S_OK;
    }
    const std::string from = JoinPath(node_.path, relative[0].text), to = JoinPath(node_.path, name);
    // Never over an existing item: a rename must not delete another file.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      // Saved at once, because the logging may change errno.
      const int error = errno;
      kLog.printf("cannot rename \"%s\" to \"%s\": %s", from.c_str(), name.c_str(), std::strerror(error));
      // Only a taken name gets an error of its own; any other cause is reported as access denied.
      return HRESULT_FROM_WIN32(DWORD(error == EEXIST ? 183 : 5));  // ERROR_ALREADY_EXISTS, ERROR_ACCESS_DENIED
    }
    if (newItem) *newItem = EncodeList({{ItemKind::Entry, name}});
    return S_OK;
  }

  HRESULT GetDetailsOf(LPCITEMIDLIST item, UINT column, SHELLDETAILS* details) override {
    if (!details) return E_INVALIDARG;
    // The positions are the column numbers that the switch below and CompareSiblings use, so all
    // three must change together.
    static constexpr struct {
      const char* heading;
      int fmt;
      int width;
    } columns[] = {{"Name", LVCFMT_LEFT, 25}, {"Size", LVCFMT_RIGHT, 10}, {"Type", LVCFMT_LEFT, 12},
                   {"Modified", LVCFMT_LEFT, 16}};
    // A caller can learn the number of columns by asking for higher ones until this fails.
    if (column >= std::size(columns)) return E_FAIL;
    details->fmt = columns[column].fmt;
    details->cxChar = columns[column].width;
    if (!item) {
      SetText(&details->str, columns[column].heading);
      return S_OK;
    }
    Items relative;
    if (!DecodeList(item, relative) || relative.empty()) return E_INVALIDARG;
    const Items absolute = Concat(absolute_, relative);
    const Node node = Resolve(absolute);
    if (node.kind == NodeKind::Invalid) return E_INVALIDARG;
    std::string text;
    struct stat info {};
    // Reads the link's own data, so a link shows its own time and, not being a regular file, no
    // size.
    const bool known = node.kind == NodeKind::FileSystem && StatPath(node.path, info, false);
    switch (column) {
      case 0:
        text = NameOf(absolute, SHGDN_INFOLDER);
        break;
      case 1:
        if (known) text = SizeText(info);
        break;
      case 2:
        text = TypeText(absolute, node.kind != NodeKind::FileSystem || IsFolderPath(node.path));
        break;
      default:
        if (known) text = ModifiedText(info);
        break;
    }
    SetText(&details->str, text);
    return S_OK;
  }

  HRESULT Answer(REFIID iid, std::shared_ptr<IUnknown>& object) {
    if (iid == IID_IShellFolder || iid == IID_IShellFolder2) {
      // IUnknown is reached through both base classes, so the cast has to choose one before the
      // conversion.
      object = std::static_pointer_cast<IShellFolder2>(shared_from_this());
    } else if (iid == IID_IShellDetails) {
      object = std::static_pointer_cast<IShellDetails>(shared_from_this());
    } else {
      return E_NOINTERFACE;
    }
    return S_OK;
  }

 private:
  // Two items of one folder: the desktop keeps its own order; Computer orders its mounts by path;
  // a file-system folder puts folders first, then names by the locale's collation.
  static int CompareSiblings(const Items& parent, const Item& a, const Item& b, int column) {
    const Node parentNode = Resolve(parent);
    if (parentNode.kind == NodeKind::Desktop) return DesktopRank(a) - DesktopRank(b);
    if (parentNode.kind != NodeKind::FileSystem) return Sign(a.text.compare(b.text));
    const std::string pathA = JoinPath(parentNode.path, a.text), pathB = JoinPath(parentNode.path, b.text);
    const bool folderA = IsFolderPath(pathA), folderB = IsFolderPath(pathB);
    if (folderA != folderB) return folderA ? -1 : 1;
    // If a stat fails the zeros stay, and the item sorts with size and time 0.
    struct stat infoA {}, infoB {};
    StatPath(pathA, infoA, false);
    StatPath(pathB, infoB, false);
    int order = 0;
    if (column == 1) order = Sign(infoA.st_size - infoB.st_size);
    if (column == 2) {
      const Items chainA = Concat(parent, {a}), chainB = Concat(parent, {b});
      order = Sign(strcoll(TypeText(chainA, folderA).c_str(), TypeText(chainB, folderB).c_str()));
    }
    if (column == 3) order = Sign(infoA.st_mtime - infoB.st_mtime);
    if (order == 0) order = Sign(std::strcoll(a.text.c_str(), b.text.c_str()));
    // The locale may rank two different names as equal. Comparing the bytes settles it, so 0 comes
    // only for the same name.
    if (order == 0) order = Sign(a.text.compare(b.text));
    return order;
  }
  static int DesktopRank(const Item& item) {
    // Computer goes last. Folders on the desktop take their position from 0 up, and one that is no
    // longer listed gets 999, just before Computer.
    if (item.kind == ItemKind::Computer) return 1000;
    const auto folders = DesktopFolders();
    for (std::size_t i = 0; i < folders.size(); ++i)
      if (folders[i].path == item.text) return int(i);
    return 999;
  }
  template <class T>
  static int Sign(T value) {
    // Works in the value's own type: a difference of 5 GB between two sizes would not fit an int,
    // but its sign does.
    return (value > 0) - (value < 0);
  }

  Items absolute_;
  Node node_;
};

}  // namespace

// The empty chain makes the root of the tree, from which the other folders are reached through
// BindToObject.
std::shared_ptr<IShellFolder> MakeDesktopFolder() { return std::make_shared<Folder>(Items{}); }

}  // namespace platform::shell::detail

HRESULT SHGetDesktopFolder(std::shared_ptr<IShellFolder>& desktop) {
  desktop = platform::shell::detail::MakeDesktopFolder();
  return S_OK;
}
