// Item identifier lists, the folder object of a shown item, root resolution and the unit's start-up.
#include "skin/shell/ShellFolders.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "vcl/Strings.h"
#include "win32/Shell.h"
#include "win32/Windows.h"

// Builds and edits shell item identifier lists, wraps an item in a folder object, and turns a root
// name or path into such an object. The list functions work on raw bytes from the shell allocator,
// and what they return belongs to the caller, who hands it to FreeIdList. A TspShellFolder keeps
// its item's list twice, relative to its parent and absolute, and puts its questions about name,
// attributes and details to the parent's interface. Detail texts are loaded by LoadColumnDetails
// before GetDetails can read them. ShellControlsUnit creates the shared desktop object that serves
// as default parent, so it should exist before folder objects are made.
const char* const SShellDefaultNameStr = "Unable to retrieve folder details for \"%s\". Error code $%x";
const char* const SCallLoadDetails = "%s: Missing call to LoadColumnDetails";
const char* const SRenamedFailedError = "Rename to %s failed";
const char* const SErrorSettingPath = "Error setting path: \"%s\"";

namespace {

// Throws instead of returning null, so callers can use the result without a check.
IMalloc* Allocator() {
  IMalloc* allocator = nullptr;
  if (FAILED(SHGetMalloc(&allocator)) || !allocator) throw EOleError("The shell allocator is not available");
  return allocator;
}

// Puts the item's length together from two bytes, low byte first, so the address need not be
// aligned: 0x14 followed by 0x01 gives 276. The length covers the whole item, these two bytes
// included, and a length of 0 marks the end of the list.
std::uint16_t ItemCount(const BYTE* at) { return std::uint16_t(at[0] | (at[1] << 8)); }

std::shared_ptr<IShellFolder> Desktop() {
  std::shared_ptr<IShellFolder> desktop;
  if (FAILED(SHGetDesktopFolder(desktop)) || !desktop) throw EOleError("The desktop folder is not available");
  return desktop;
}

ShellControlsUnit* runningUnit = nullptr;
// Owned here and handed out as a plain pointer by DesktopFolderObject. It stays null until a
// ShellControlsUnit has made it, and is null again once that unit has gone.
std::unique_ptr<TspShellFolder> desktopObject;

struct RootName {
  const char* name;
  int csidl;
};
// An entry's position is cast to TspRootFolder in RootFolderOf and used as an index again in
// CreateRootFolderObject. The order must therefore match the enumeration; inserting or moving a
// row would make a name open another folder.
constexpr RootName kRootNames[] = {
    {"rfDesktop", 0x00},      {"rfMyComputer", 0x11},          {"rfNetwork", 0x12},        {"rfRecycleBin", 0x0A},
    {"rfAppData", 0x1A},      {"rfCommonDesktopDirectory", 0x19}, {"rfCommonPrograms", 0x17}, {"rfCommonStartMenu", 0x16},
    {"rfCommonStartup", 0x18}, {"rfControlPanel", 0x03},        {"rfDesktopDirectory", 0x10}, {"rfFavorites", 0x06},
    {"rfFonts", 0x14},        {"rfInternet", 0x01},            {"rfPersonal", 0x05},       {"rfPrinters", 0x04},
    {"rfPrintHood", 0x1B},    {"rfPrograms", 0x02},            {"rfRecent", 0x08},         {"rfSendTo", 0x09},
    {"rfStartMenu", 0x0B},    {"rfStartup", 0x07},             {"rfTemplates", 0x15}};

// Takes the object by reference on purpose: callers pass the call that fills it as the first
// argument, and a reference is read after that call whatever order the arguments are evaluated in.
// A copy could still hold the old pointer. A successful result whose object has another type gives
// null.
template <class Interface>
std::shared_ptr<Interface> Ask(HRESULT result, const std::shared_ptr<IUnknown>& object) {
  return SUCCEEDED(result) ? std::dynamic_pointer_cast<Interface>(object) : nullptr;
}

// Binds an interface of an item: the folder's own object, its UI object, its view object, then the
// desktop's; a later answer replaces an earlier one.
template <class Interface>
std::shared_ptr<Interface> BindInterface(const std::shared_ptr<IShellFolder>& folder, LPCITEMIDLIST item, HWND window,
                                         REFIID iid) {
  std::shared_ptr<Interface> found;
  std::shared_ptr<IUnknown> object;
  if (folder) {
    found = Ask<Interface>(folder->BindToObject(item, nullptr, iid, object), object);
    if (!found) {
      if (auto answer = Ask<Interface>(folder->GetUIObjectOf(window, 1, &item, iid, object), object)) found = answer;
      if (auto answer = Ask<Interface>(folder->CreateViewObject(window, iid, object), object)) found = answer;
    }
  }
  // Last resort, reached when the folder is null or none of its three answers had the right type.
  // The desktop reads the item as a list that starts at the desktop.
  if (!found) found = Ask<Interface>(Desktop()->BindToObject(item, nullptr, iid, object), object);
  return found;
}

}  // namespace

// ---- Lists.

LPITEMIDLIST AllocIdList(int size) {
  // A size of 0 gives null, which lets CopyIdList pass a null list straight through. The block is
  // zeroed, so two untouched bytes at its end already form the terminator that JoinIdLists relies
  // on.
  if (size <= 0) return nullptr;
  void* block = Allocator()->Alloc(std::size_t(size));
  if (block) std::memset(block, 0, std::size_t(size));
  return static_cast<LPITEMIDLIST>(block);
}

// Steps over one item by its own length. On the terminator the length is 0 and the same address
// comes back, so a loop must test for the end itself. The list must not be null.
LPITEMIDLIST NextItemId(LPCITEMIDLIST list) {
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  return reinterpret_cast<LPITEMIDLIST>(const_cast<BYTE*>(at + ItemCount(at)));
}

// Cuts the list in place by turning the last item's length into a terminator; the block keeps its
// size. With items of 10 and 6 bytes the walk goes 0, 10, 16 and stops with last at 10, so bytes
// 10 and 11 become 0 and one item is left. Null and empty lists are left alone.
void RemoveLastItemId(LPITEMIDLIST list) {
  if (!list || ItemCount(reinterpret_cast<BYTE*>(list)) == 0) return;
  BYTE* at = reinterpret_cast<BYTE*>(list);
  BYTE* last = at;
  while (ItemCount(at) != 0) {
    last = at;
    at += ItemCount(at);
  }
  last[0] = last[1] = 0;
}

int ItemIdCount(LPCITEMIDLIST list) {
  if (!list) return 0;
  int count = 0;
  for (const BYTE* at = reinterpret_cast<const BYTE*>(list); ItemCount(at) != 0; at += ItemCount(at)) ++count;
  return count;
}

// Counts bytes with the two of the terminator: items of 10 and 6 bytes give 18, an empty list
// gives 2, and null gives 0.
int IdListSize(LPCITEMIDLIST list) {
  if (!list) return 0;
  int size = 2;
  for (const BYTE* at = reinterpret_cast<const BYTE*>(list); ItemCount(at) != 0; at += ItemCount(at))
    size += ItemCount(at);
  return size;
}

LPITEMIDLIST CopyIdList(LPCITEMIDLIST list) {
  const int size = IdListSize(list);
  LPITEMIDLIST copy = AllocIdList(size);
  if (copy) std::memcpy(copy, list, std::size_t(size));
  return copy;
}

// Drops the first list's terminator and keeps the second's: sizes 18 and 8 give 16 + 8 = 24 bytes.
// A null list counts as empty, so two nulls give an empty list and not null.
LPITEMIDLIST JoinIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  const int firstSize = first ? IdListSize(first) - 2 : 0;
  const int secondSize = second ? IdListSize(second) : 2;
  LPITEMIDLIST joined = AllocIdList(firstSize + secondSize);
  if (!joined) return nullptr;
  BYTE* at = reinterpret_cast<BYTE*>(joined);
  if (firstSize > 0) std::memcpy(at, first, std::size_t(firstSize));
  // Without a second list nothing is copied here, and the zeroed last two bytes close the list.
  if (second) std::memcpy(at + firstSize, second, std::size_t(secondSize));
  return joined;
}

void FreeIdList(LPITEMIDLIST list) {
  if (list) Allocator()->Free(list);
}

// Walks until the item after the current one is the terminator, then copies from there, which
// takes one item and its terminator. An empty list gives a copy of the empty list. The caller
// frees the result.
LPITEMIDLIST LastItemIdOf(LPCITEMIDLIST list) {
  if (!list) return nullptr;
  const BYTE* at = reinterpret_cast<const BYTE*>(list);
  while (ItemCount(at) != 0 && ItemCount(at + ItemCount(at)) != 0) at += ItemCount(at);
  return CopyIdList(reinterpret_cast<LPCITEMIDLIST>(at));
}

// Shortens one working copy step by step and puts a copy of each stage at the front, so the result
// runs from the top down. For a list A, B, C it holds the empty list, then A, then A with B; the
// list itself is not included. The caller releases the result with FreeIdListAncestors.
std::vector<LPITEMIDLIST> IdListAncestors(LPCITEMIDLIST list) {
  std::vector<LPITEMIDLIST> ancestors;
  LPITEMIDLIST prefix = CopyIdList(list);
  if (!prefix) return ancestors;
  for (int count = ItemIdCount(prefix); count > 0; --count) {
    RemoveLastItemId(prefix);
    ancestors.insert(ancestors.begin(), CopyIdList(prefix));
  }
  FreeIdList(prefix);
  return ancestors;
}

void FreeIdListAncestors(std::vector<LPITEMIDLIST>& lists) {
  for (LPITEMIDLIST list : lists) FreeIdList(list);
  lists.clear();
}

// Compares through the desktop, so both lists must be absolute. A null list equals only another
// null.
bool SameIdLists(LPCITEMIDLIST first, LPCITEMIDLIST second) {
  if (!first || !second) return first == second;
  return Desktop()->CompareIDs(0, first, second) == 0;
}

LPITEMIDLIST DesktopIdList() {
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &list)) || !list)
    throw EOleError("The desktop's location is not available");
  return list;
}

// Moves the three lowest bits of the set up by five places: 1 becomes 32, 3 becomes 96 and 7
// becomes 224. Higher members of the set are dropped by the mask.
DWORD ObjectTypesToEnumFlags(TShellObjectTypes types) { return DWORD(types.Bits() & 7) * 32; }

// ---- Free routines.

int ShellImageIndex(LPCITEMIDLIST absolute, bool large, bool open) {
  SHFILEINFO info{};
  UINT flags = SHGFI_PIDL | SHGFI_SYSICONINDEX;
  if (open) flags |= SHGFI_OPENICON;
  if (!large) flags |= SHGFI_SMALLICON;
  // With SHGFI_PIDL the first argument is read as an identifier list although its type is that of
  // a path, hence the cast. The info starts zeroed and the call's result is not looked at, so if
  // nothing is filled in the index is 0.
  SHGetFileInfo(reinterpret_cast<const char*>(absolute), 0, &info, sizeof info, flags);
  return info.iIcon;
}

// Takes over what the shell left in the structure: an allocated string is freed and its pointer
// cleared, so the same structure must not be read for its text twice. The offset form counts from
// the start of the item and gives an empty text without one.
std::string StrRetText(LPCITEMIDLIST item, STRRET& text) {
  std::string result;
  switch (text.uType) {
    case STRRET_WSTR:
      if (text.pOleStr) {
        result = text.pOleStr;
        Allocator()->Free(text.pOleStr);
        text.pOleStr = nullptr;
      }
      break;
    case STRRET_OFFSET:
      if (item) result = reinterpret_cast<const char*>(item) + text.uOffset;
      break;
    case STRRET_CSTR:
      // The buffer may be full without a closing zero, so the length is bounded by its size.
      result.assign(text.cStr, strnlen(text.cStr, sizeof text.cStr));
      break;
    default:
      break;
  }
  // Direction marks before dates and sizes that a narrow text shows as "?".
  if (result.size() >= 2 && result[0] == '?' && result[1] >= '0' && result[1] <= '9') std::erase(result, '?');
  return result;
}

std::string ItemDisplayName(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item, DWORD flags) {
  if (!parent) return "parentfolder = nil";
  STRRET name{};
  std::string text;
  if (SUCCEEDED(parent->GetDisplayNameOf(item, flags, &name))) text = StrRetText(item, name);
  // A name that starts with "::{" is a class identifier, not something to show, so the ordinary
  // name is asked for instead. If that fails the result is empty, because the text was cleared
  // first.
  if (text.rfind("::{", 0) == 0) {
    STRRET normal{};
    text.clear();
    if (SUCCEEDED(parent->GetDisplayNameOf(item, SHGDN_NORMAL, &normal))) text = StrRetText(item, normal);
  }
  return text;
}

TspShellFolderCapabilities CapabilitiesOf(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item) {
  TspShellFolderCapabilities result;
  if (!parent) return result;
  // The variable carries the wanted bits in and the item's bits out, so it is filled right before
  // the call. A failed call leaves the set empty.
  ULONG attributes = 0x177;
  if (FAILED(parent->GetAttributesOf(1, &item, &attributes))) return result;
  using C = TspShellFolderCapability;
  const std::pair<ULONG, C> bits[] = {{SFGAO_CANCOPY, C::fcCanCopy},     {SFGAO_CANDELETE, C::fcCanDelete},
                                      {SFGAO_CANLINK, C::fcCanLink},     {SFGAO_CANMOVE, C::fcCanMove},
                                      {SFGAO_CANRENAME, C::fcCanRename}, {SFGAO_DROPTARGET, C::fcDropTarget},
                                      {SFGAO_HASPROPSHEET, C::fcHasPropSheet}};
  for (const auto& [bit, member] : bits)
    if (attributes & bit) result.Include(member);
  return result;
}

TspShellFolderProperties PropertiesOf(const std::shared_ptr<IShellFolder>& parent, LPCITEMIDLIST item) {
  TspShellFolderProperties result;
  if (!parent) return result;
  using P = TspShellFolderProperty;
  ULONG attributes = 0xF0000;
  if (SUCCEEDED(parent->GetAttributesOf(1, &item, &attributes))) {
    // A hidden item shows ghosted, as one that was cut does.
    if (attributes & SFGAO_HIDDEN) result.Include(P::fpCut);
    if (attributes & SFGAO_LINK) result.Include(P::fpIsLink);
    if (attributes & SFGAO_READONLY) result.Include(P::fpReadOnly);
    if (attributes & SFGAO_SHARE) result.Include(P::fpShared);
  }
  attributes = 0;
  if (SUCCEEDED(parent->GetAttributesOf(1, &item, &attributes))) {
    if (attributes & SFGAO_FILESYSTEM) result.Include(P::fpFileSystem);
    if (attributes & SFGAO_FILESYSANCESTOR) result.Include(P::fpFileSystemAncestor);
    if (attributes & SFGAO_REMOVABLE) result.Include(P::fpRemovable);
    if (attributes & SFGAO_VALIDATE) result.Include(P::fpValidate);
  }
  return result;
}

std::shared_ptr<IShellFolder> BindFolderInterface(const std::shared_ptr<IShellFolder>& folder, LPCITEMIDLIST item,
                                                  HWND window) {
  return BindInterface<IShellFolder>(folder, item, window, IID_IShellFolder);
}

// Fetches a single item and stops, which answers the question without listing the whole folder.
// Next gives S_OK only when it delivered the item asked for; the first item is freed whether or
// not the test passed, as FreeIdList accepts null.
bool FolderHasChildren(const std::shared_ptr<IShellFolder>& folder, DWORD flags) {
  if (!folder) return false;
  std::shared_ptr<IEnumIDList> items;
  if (FAILED(folder->EnumObjects(nullptr, flags, items)) || !items) return false;
  LPITEMIDLIST first = nullptr;
  ULONG fetched = 0;
  const bool found = items->Next(1, &first, &fetched) == S_OK && fetched == 1;
  FreeIdList(first);
  return found;
}

// Runs a verb through the item's context menu without showing it. A missing folder, parent or menu
// ends the call silently, and the outcome of the command is not reported.
void InvokeVerb(TspShellFolder* folder, const std::string& verb) {
  if (!folder) return;
  auto parent = folder->ParentShellFolder();
  if (!parent) return;
  LPCITEMIDLIST item = folder->RelativeIdList();
  std::shared_ptr<IUnknown> object;
  auto menu = Ask<IContextMenu>(parent->GetUIObjectOf(nullptr, 1, &item, IID_IContextMenu, object), object);
  if (!menu) return;
  CMINVOKECOMMANDINFO info{};
  info.cbSize = 36;
  info.fMask = CMIC_MASK_ASYNCOK;
  info.lpVerb = verb.c_str();
  info.nShow = SW_SHOWNORMAL;
  menu->InvokeCommand(&info);
}

// Binds the list from the desktop and makes the desktop object the parent, so the new object's
// relative list is the complete path from the desktop rather than one item. The constructor copies
// the list, and the caller still owns its own.
std::unique_ptr<TspShellFolder> FolderObjectFromIdList(LPCITEMIDLIST absolute) {
  auto desktop = Desktop();
  auto folder = BindFolderInterface(desktop, absolute, nullptr);
  // When nothing binds, the desktop's interface stands in, so the object's folder interface is not
  // null.
  if (!folder) folder = desktop;
  return std::make_unique<TspShellFolder>(DesktopFolderObject(), folder, absolute);
}

bool RootFolderOf(const std::string& root, TspRootFolder& kind) {
  for (std::size_t i = 0; i < std::size(kRootNames); ++i) {
    if (strcasecmp(root.c_str(), kRootNames[i].name) == 0) {
      kind = TspRootFolder(i);
      return true;
    }
  }
  return false;
}

// Reads the root first as one of the known names, then as a path; an empty root matches neither
// and fails through the initial E_FAIL. If the root can't be resolved, it is put back to the
// previous one before the exception leaves, and the previous object stays in place. That object is
// released once the new one has been made.
std::unique_ptr<TspShellFolder> CreateRootFolderObject(std::unique_ptr<TspShellFolder>& previous,
                                                       const std::string& previousRoot, std::string& root) {
  LPITEMIDLIST list = nullptr;
  HRESULT result = E_FAIL;
  TspRootFolder kind{};
  if (RootFolderOf(root, kind)) {
    result = SHGetSpecialFolderLocation(nullptr, kRootNames[int(kind)].csidl, &list);
  } else if (!root.empty()) {
    result = Desktop()->ParseDisplayName(nullptr, nullptr, root, nullptr, &list, nullptr);
  }
  if (FAILED(result) || !list) {
    // The message is built before the root is put back, as it has to quote the text that failed.
    const std::string message = Format(SErrorSettingPath, root.c_str());
    root = previousRoot;
    throw Exception(message);
  }
  std::unique_ptr<TspShellFolder> made;
  try {
    made = FolderObjectFromIdList(list);
  } catch (...) {
    // The list belongs to this function, so it is freed on this path as well before the exception
    // goes on.
    FreeIdList(list);
    throw;
  }
  FreeIdList(list);
  previous.reset();
  return made;
}

// ---- The folder object.

TspShellFolder::TspShellFolder(TspShellFolder* parent, std::shared_ptr<IShellFolder> folder, LPCITEMIDLIST item)
    : folderInterface_(std::move(folder)), detailTexts_(std::make_unique<TStringList>()) {
  relativeIdList_ = CopyIdList(item);
  if (parent) {
    absoluteIdList_ = JoinIdLists(parent->AbsoluteIdList(), item);
  } else {
    LPITEMIDLIST desktop = DesktopIdList();
    absoluteIdList_ = JoinIdLists(desktop, item);
    FreeIdList(desktop);
  }
  // Counts the ancestors above the parent: a child of the desktop object adds nothing, and a child
  // of that child adds 1.
  for (TspShellFolder* ancestor = parent ? parent->ParentFolder() : nullptr; ancestor; ancestor = ancestor->ParentFolder())
    ++depth_;
  // While the desktop object itself is being made, DesktopFolderObject still returns null, so its
  // parent is null. That null ends the walks over the ancestors.
  parentFolder_ = parent ? parent : DesktopFolderObject();
}

TspShellFolder::~TspShellFolder() {
  FreeIdList(relativeIdList_);
  FreeIdList(absoluteIdList_);
}

// Distinguishes a missing parent from a parent without an interface: the first means the desktop,
// the second gives null, which callers must check. Falling back to the desktop in the second case
// would read a relative list from the wrong folder.
std::shared_ptr<IShellFolder> TspShellFolder::ParentShellFolder() const {
  if (parentFolder_ && parentFolder_->FolderInterface()) return parentFolder_->FolderInterface();
  if (parentFolder_) return nullptr;
  return Desktop();
}

std::string TspShellFolder::DisplayName() const {
  return ItemDisplayName(ParentShellFolder(), relativeIdList_, SHGDN_INFOLDER);
}

std::string TspShellFolder::PathName() const { return ItemDisplayName(Desktop(), absoluteIdList_, SHGDN_FORPARSING); }

// Gives the path in the file system, and an empty string for items that have none. ExecuteDefault
// and the file list use that emptiness as a test.
std::string TspShellFolder::FullObjectName() const {
  char path[260] = {};
  return SHGetPathFromIDList(absoluteIdList_, path) ? std::string(path) : std::string();
}

int TspShellFolder::ImageIndex(bool large) const { return ShellImageIndex(absoluteIdList_, large, false); }

bool TspShellFolder::IsFolder() const {
  auto parent = ParentShellFolder();
  if (!parent) return false;
  ULONG attributes = SFGAO_FOLDER;
  LPCITEMIDLIST item = relativeIdList_;
  if (FAILED(parent->GetAttributesOf(1, &item, &attributes)) || !(attributes & SFGAO_FOLDER)) return false;
  // Compressed archives count as files.
  const std::string name = FullObjectName();
  // The ending is compared without regard to case, so "/home/a/Docs.ZIP" is a file even if the
  // shell reports it as a folder.
  return !(name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".zip") == 0);
}

bool TspShellFolder::SubFolders() const {
  auto parent = ParentShellFolder();
  if (!parent) return false;
  ULONG attributes = SFGAO_HASSUBFOLDER;
  LPCITEMIDLIST item = relativeIdList_;
  return SUCCEEDED(parent->GetAttributesOf(1, &item, &attributes)) && (attributes & SFGAO_HASSUBFOLDER);
}

TspShellFolderCapabilities TspShellFolder::Capabilities() const { return CapabilitiesOf(ParentShellFolder(), relativeIdList_); }

TspShellFolderProperties TspShellFolder::Properties() const { return PropertiesOf(ParentShellFolder(), relativeIdList_); }

// Returns false when the item may not be renamed and throws when the shell refuses. After success
// both lists are replaced, so pointers obtained earlier from RelativeIdList or AbsoluteIdList are
// no longer valid.
bool TspShellFolder::Rename(const std::string& newName) {
  if (!Capabilities().Contains(TspShellFolderCapability::fcCanRename)) return false;
  auto parent = ParentShellFolder();
  LPITEMIDLIST renamed = nullptr;
  if (!parent || FAILED(parent->SetNameOf(nullptr, relativeIdList_, newName, SHGDN_NORMAL, &renamed)) || !renamed)
    throw Exception(Format(SRenamedFailedError, newName.c_str()));
  FreeIdList(relativeIdList_);
  FreeIdList(absoluteIdList_);
  // Takes ownership of the list the shell returned; the absolute list is rebuilt from it so that
  // the two keep naming the same item.
  relativeIdList_ = renamed;
  absoluteIdList_ = parentFolder_ ? JoinIdLists(parentFolder_->AbsoluteIdList(), renamed) : CopyIdList(renamed);
  // The old texts describe the item before the rename. Emptying them makes the next
  // LoadColumnDetails read again.
  detailTexts_->Clear();
  return true;
}

bool TspShellFolder::ExecuteDefault() {
  const std::string path = FullObjectName();
  if (path.empty()) return false;
  const std::size_t slash = path.rfind('/');
  // The working folder is the part before the last slash: "/home/a/b.txt" gives "/home/a". For
  // "/b.txt" that part would be empty, so "/" is used.
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  // ShellExecute reports success by a value above 32.
  return reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", path.c_str(), nullptr, folder.c_str(), SW_SHOW)) > 32;
}

// Finds the source of column details once and keeps it, filling detailsInterface_ or
// folder2Interface_ on the way. IShellFolder2 is tried only when IShellDetails was not found, last
// by asking the folder's own interface for it. If nothing is found the result stays null and the
// next call searches again.
std::shared_ptr<IUnknown> TspShellFolder::GetDetailInterface() {
  if (detailInterface_ || !folderInterface_) return detailInterface_;
  detailsInterface_ = BindInterface<IShellDetails>(folderInterface_, absoluteIdList_, ViewWindow, IID_IShellDetails);
  if (!detailsInterface_) {
    folder2Interface_ = BindInterface<IShellFolder2>(folderInterface_, absoluteIdList_, ViewWindow, IID_IShellFolder2);
    if (!folder2Interface_) folder2Interface_ = std::dynamic_pointer_cast<IShellFolder2>(folderInterface_);
  }
  if (folder2Interface_) {
    detailInterface_ = folder2Interface_;
  } else if (detailsInterface_) {
    detailInterface_ = std::dynamic_pointer_cast<IUnknown>(detailsInterface_);
  }
  return detailInterface_;
}

std::shared_ptr<IShellDetails> TspShellFolder::GetShellDetails() {
  // The search fills both fields, so it has to run before either is read.
  if (!detailInterface_) GetDetailInterface();
  return detailsInterface_;
}

std::shared_ptr<IShellFolder2> TspShellFolder::GetShellFolder2() {
  if (!detailInterface_) GetDetailInterface();
  return folder2Interface_;
}

// Fills the texts for columns 1 to columnCount, where column n is stored at position n - 1; column
// 0, the name, is not among them. The texts come from the root folder's interfaces, or else from
// the file system. Nothing is read when enough texts are already there, which makes repeated calls
// during sorting and drawing cheap.
void TspShellFolder::LoadColumnDetails(TspShellFolder* rootFolder, HWND window, int columnCount) {
  if (!rootFolder || detailTexts_->Count() >= columnCount) return;
  detailTexts_->Clear();
  ViewWindow = window;
  auto fromDetails = [&](auto&& details) {
    for (int column = 1; column <= columnCount; ++column) {
      SHELLDETAILS answer{};
      if (SUCCEEDED(details->GetDetailsOf(relativeIdList_, UINT(column), &answer))) {
        detailTexts_->Add(StrRetText(relativeIdList_, answer.str));
      } else {
        // A column that fails still takes its place, otherwise the later texts would move to the
        // wrong column.
        detailTexts_->Add("");
      }
    }
  };
  if (auto folder2 = rootFolder->GetShellFolder2()) {
    fromDetails(folder2);
  } else if (auto details = rootFolder->GetShellDetails()) {
    fromDetails(details);
  } else if (rootFolder->Properties().Contains(TspShellFolderProperty::fpFileSystem)) {
    const std::string path = PathName();
    struct stat info {};
    // Uses lstat, so a symbolic link is described itself and not its target.
    if (::lstat(path.c_str(), &info) != 0)
      throw EInvalidPath(Format(SShellDefaultNameStr, DisplayName().c_str(), unsigned(errno)));
    const bool directory = S_ISDIR(info.st_mode);
    for (int column = 1; column <= columnCount && column <= 4; ++column) {
      std::string text;
      if (column == 1) {
        // A directory has no size to show and is marked with -1.
        text = std::to_string(directory ? -1LL : static_cast<long long>(info.st_size));
      } else if (column == 2) {
        const std::string name = path.substr(path.rfind('/') + 1);
        const std::size_t dot = name.rfind('.');
        // Takes the text from the last dot on: "a.tar.gz" gives ".gz", ".profile" gives
        // ".profile", and a name without a dot gives an empty text.
        if (dot != std::string::npos) text = name.substr(dot);
      } else if (column == 3) {
        std::tm local{};
        const std::time_t when = info.st_mtime;
        if (!directory && ::localtime_r(&when, &local)) {
          TDateTime date = 0, time = 0;
          // The C structure counts years from 1900 and months from 0, so 124 and 4 become 2024 and
          // 5.
          if (TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, date) &&
              TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0, time))
            text = DateTimeToStr(date + time);
        }
        // Directories, and files whose time can't be converted, get the text of the date value -1.
        if (text.empty()) text = DateTimeToStr(-1.0);
      } else {
        // The bits add up to one decimal number: a file that can't be written and whose name
        // starts with a dot gives 32 + 1 + 2 = 35, a writable directory without the dot gives 16.
        unsigned attributes = directory ? 0x10u : 0x20u;
        if (::access(path.c_str(), W_OK) != 0) attributes |= 0x1;
        if (path.substr(path.rfind('/') + 1).rfind('.', 0) == 0) attributes |= 0x2;
        text = std::to_string(attributes);
      }
      detailTexts_->Add(text);
    }
  }
}

// The index starts at 1. Asking before anything was loaded throws, while an index outside the
// loaded range gives an empty text; callers that can't be sure compare with the count first.
std::string TspShellFolder::GetDetails(int index) const {
  if (detailTexts_->Count() == 0) throw Exception(Format(SCallLoadDetails, DisplayName().c_str()));
  if (index < 1 || index > detailTexts_->Count()) return std::string();
  return detailTexts_->Strings(index - 1);
}

void TspShellFolder::SetDetails(int index, const std::string& value) {
  if (index >= 1 && index <= detailTexts_->Count()) {
    detailTexts_->Put(index - 1, value);
  } else {
    // An index out of range inserts at the nearest end: with three texts, 7 becomes min(6, 3) = 3
    // and appends, and 0 becomes -1, raised to 0, and goes to the front.
    detailTexts_->Insert(std::max(0, std::min(index - 1, detailTexts_->Count())), value);
  }
}

// ---- The unit.

ShellControlsUnit::ShellControlsUnit() {
  if (runningUnit) throw EInvalidOperation("The shell controls have started already");
  runningUnit = this;
  try {
    LPITEMIDLIST desktop = DesktopIdList();
    desktopObject = std::make_unique<TspShellFolder>(nullptr, Desktop(), desktop);
    FreeIdList(desktop);
  } catch (const EOleError&) {
    // Without the desktop's location the objects simply have no default parent.
  }
}

ShellControlsUnit::~ShellControlsUnit() {
  // Pointers handed out by DesktopFolderObject end here, so objects that have it as parent must be
  // gone before.
  desktopObject.reset();
  runningUnit = nullptr;
}

TspShellFolder* DesktopFolderObject() { return desktopObject.get(); }
