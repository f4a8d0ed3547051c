// The namespace over a temporary home: the desktop's folders, Computer's mounts, enumeration,
// names, attributes, details, renaming, special folders, file information and the context menu.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ShellTestSupport.h"
#include "shell/ShellApi.h"
#include "win32/LauncherService.h"
#include "win32/Paths.h"
#include "win32/ServiceSlot.h"

namespace {

// Takes void* because item lists and the strings inside STRRET both go back to the shell's
// allocator. Null arrives here as well, from a List that is empty or was moved from.
void FreeList(void* list) {
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  allocator->Free(list);
}

// A list that frees itself.
struct List {
  // Tests pass its address as an out parameter. It has to be null at that moment, or the list it
  // held would be overwritten without being freed.
  LPITEMIDLIST list = nullptr;
  List() = default;
  explicit List(LPITEMIDLIST value) : list(value) {}
  ~List() { FreeList(list); }
  // Clearing the source leaves one owner, so the list is freed once. Declaring the moves also
  // removes the implicit copy, which would have freed it twice.
  List(List&& other) noexcept : list(other.list) { other.list = nullptr; }
  List& operator=(List&& other) noexcept {
    // The former list moves into the other object and is freed when that one is destroyed.
    std::swap(list, other.list);
    return *this;
  }
};

// Takes over the string: it is copied and then freed, while the pointer in name stays as it was.
// Call it once for each STRRET.
std::string Text(STRRET& name) {
  EXPECT_EQ(name.uType, STRRET_WSTR);
  std::string text = name.pOleStr ? name.pOleStr : "";
  FreeList(name.pOleStr);
  return text;
}

std::string NameOf(IShellFolder& folder, LPCITEMIDLIST item, DWORD flags) {
  STRRET name{};
  EXPECT_EQ(folder.GetDisplayNameOf(item, flags, &name), S_OK);
  return Text(name);
}

std::shared_ptr<IShellFolder> Desktop() {
  std::shared_ptr<IShellFolder> desktop;
  EXPECT_EQ(SHGetDesktopFolder(desktop), S_OK);
  return desktop;
}

// The caller owns the result. In Bind(Parse(path).list) the temporary List lives until the whole
// expression ends, so the pointer stays valid during the call.
List Parse(const std::string& path) {
  LPITEMIDLIST item = nullptr;
  EXPECT_EQ(Desktop()->ParseDisplayName(nullptr, nullptr, path, nullptr, &item, nullptr), S_OK) << path;
  return List(item);
}

// Gives a null pointer when binding fails or the object is no IShellFolder, because the cast of an
// empty pointer is empty. Tests check it before they use the folder.
std::shared_ptr<IShellFolder> Bind(LPCITEMIDLIST absolute) {
  std::shared_ptr<IUnknown> object;
  EXPECT_EQ(Desktop()->BindToObject(absolute, nullptr, IID_IShellFolder, object), S_OK);
  return std::dynamic_pointer_cast<IShellFolder>(object);
}

// The items of a folder, sorted by CompareIDs column 0.
std::vector<List> Children(IShellFolder& folder, DWORD flags) {
  std::shared_ptr<IEnumIDList> items;
  EXPECT_EQ(folder.EnumObjects(nullptr, flags, items), S_OK);
  std::vector<List> found;
  // The failed check above does not end the function, so a missing enumerator has to be caught
  // before the loop uses it.
  if (!items) return found;
  // Items are fetched one at a time, and each goes straight into a List that frees it.
  LPITEMIDLIST item = nullptr;
  ULONG fetched = 0;
  while (items->Next(1, &item, &fetched) == S_OK && fetched == 1) found.emplace_back(item);
  // CompareIDs returns its order in the code part of the HRESULT, where a value below zero puts a
  // before b.
  std::sort(found.begin(), found.end(), [&](const List& a, const List& b) {
    return HRESULT_CODE(folder.CompareIDs(0, a.list, b.list)) < 0;
  });
  return found;
}

// Names come in CompareIDs order and not in the order of enumeration, so tests can compare them
// with an exact vector.
std::vector<std::string> ChildNames(IShellFolder& folder, DWORD flags) {
  std::vector<std::string> names;
  for (const List& child : Children(folder, flags)) names.push_back(NameOf(folder, child.list, SHGDN_INFOLDER));
  return names;
}

// Passes zero in and still expects the item's flags back, so the tests need not name the flags
// they ask for.
ULONG AttributesOf(IShellFolder& folder, LPCITEMIDLIST item) {
  ULONG attributes = 0;
  EXPECT_EQ(folder.GetAttributesOf(1, &item, &attributes), S_OK);
  return attributes;
}

constexpr DWORD kFolders = SHCONTF_FOLDERS;
constexpr DWORD kAll = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;

TEST(ShellDesktop, HoldsHomeTheXdgFoldersThatExistAndComputer) {
  shelltest::ShellTree tree;
  auto desktop = Desktop();
  // The order is fixed and not alphabetical: Home comes first and Computer last.
  EXPECT_EQ(ChildNames(*desktop, kFolders),
            (std::vector<std::string>{"Home", "Desktop", "Documents", "Videos", "Computer"}));
  EXPECT_TRUE(ChildNames(*desktop, SHCONTF_NONFOLDERS).empty());
  List self(static_cast<LPITEMIDLIST>(nullptr));
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &self.list), S_OK);
  EXPECT_EQ(NameOf(*desktop, self.list, SHGDN_NORMAL), "Desktop");
  EXPECT_EQ(NameOf(*desktop, self.list, SHGDN_FORPARSING), tree.Home() + "/Desktop");
  // The current directory belongs to the whole process, so shell calls must leave it as they found
  // it.
  EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
}

TEST(ShellDesktop, DownloadsWithoutUserDirsIsTheXdgDefault) {
  shelltest::ShellTree tree;
  // The path is given, with its closing slash, although the folder is only made on the next line.
  EXPECT_EQ(platform::XdgUserFolder("DOWNLOAD"), tree.Home() + "/Downloads/");
  tree.MakeFolder("home/Downloads");
  // Index 4 held Computer in the test above, where home had no Downloads. With fewer than five
  // names at() throws, which fails the test instead of reading past the end.
  EXPECT_EQ(ChildNames(*Desktop(), kFolders).at(4), "Downloads");
}

TEST(ShellComputer, ListsRootAndTheMountsButNotPseudoFileSystems) {
  shelltest::ShellTree tree;
  List computer;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer.list), S_OK);
  auto desktop = Desktop();
  EXPECT_EQ(NameOf(*desktop, computer.list, SHGDN_NORMAL), "Computer");
  // rfind with position 0 can match only at the start, so this asks whether the name begins with
  // "::{", a form that is no file path.
  EXPECT_EQ(NameOf(*desktop, computer.list, SHGDN_FORPARSING).rfind("::{", 0), 0u);
  char path[260] = "x";
  // Computer has no folder on disk, so there is no path to give even though the item itself is
  // valid.
  EXPECT_FALSE(SHGetPathFromIDList(computer.list, path));
  auto folder = Bind(computer.list);
  ASSERT_TRUE(folder);
  std::vector<std::string> paths;
  for (const List& child : Children(*folder, kFolders)) paths.push_back(NameOf(*folder, child.list, SHGDN_FORPARSING));
  EXPECT_EQ(paths, (std::vector<std::string>{"/", tree.Path("disk")}));
}

TEST(ShellEnumeration, FoldersFirstThenNamesAndDotNamesOnlyWhenAsked) {
  shelltest::ShellTree tree;
  tree.Write("home/Documents/b.txt", "b");
  tree.Write("home/Documents/a.txt", "a");
  tree.Write("home/Documents/.hidden", "h");
  tree.MakeFolder("home/Documents/zeta");
  tree.MakeFolder("home/Documents/alpha");
  tree.MakeFolder("home/Documents/.config");
  auto folder = Bind(Parse(tree.Path("home/Documents")).list);
  ASSERT_TRUE(folder);
  // Names sort within each group, so "zeta" still comes before "a.txt" because it is a folder.
  EXPECT_EQ(ChildNames(*folder, kAll), (std::vector<std::string>{"alpha", "zeta", "a.txt", "b.txt"}));
  EXPECT_EQ(ChildNames(*folder, kFolders), (std::vector<std::string>{"alpha", "zeta"}));
  EXPECT_EQ(ChildNames(*folder, SHCONTF_NONFOLDERS), (std::vector<std::string>{"a.txt", "b.txt"}));
  // The dot names join their own group: ".config" leads the folders and ".hidden" leads the files.
  EXPECT_EQ(ChildNames(*folder, kAll | SHCONTF_INCLUDEHIDDEN),
            (std::vector<std::string>{".config", "alpha", "zeta", ".hidden", "a.txt", "b.txt"}));
}

TEST(ShellEnumeration, NonUtf8NamesShowReplacedAndOpenByTheirParsingName) {
  shelltest::ShellTree tree;
  const std::string raw = "caf\xE9";  // Latin-1, not UTF-8
  tree.MakeFolder("home/Videos/" + raw);
  tree.Write("home/Videos/" + raw + "/clip.avi", "x");
  auto videos = Bind(Parse(tree.Path("home/Videos")).list);
  const auto children = Children(*videos, kFolders);
  ASSERT_EQ(children.size(), 1u);
  // The lone byte E9 is not valid UTF-8 and shows as U+FFFD, the bytes EF BF BD. This name has
  // lost the original byte, so it cannot serve to open the folder.
  EXPECT_EQ(NameOf(*videos, children[0].list, SHGDN_INFOLDER), "caf\xEF\xBF\xBD");
  const std::string parsing = NameOf(*videos, children[0].list, SHGDN_FORPARSING);
  // The parsing name keeps the raw byte, which is what lets Parse and Bind reach the folder again
  // below.
  EXPECT_EQ(parsing, tree.Path("home/Videos/" + raw));
  auto inner = Bind(Parse(parsing).list);
  ASSERT_TRUE(inner);
  EXPECT_EQ(ChildNames(*inner, kAll), (std::vector<std::string>{"clip.avi"}));
}

TEST(ShellEnumeration, AFolderThatVanishedListsNothing) {
  shelltest::ShellTree tree;
  tree.Write("home/Documents/gone/file", "x");
  auto gone = Bind(Parse(tree.Path("home/Documents/gone")).list);
  ASSERT_TRUE(gone);
  // The folder is bound while it exists and removed afterwards. Children still expects S_OK from
  // EnumObjects, so a vanished folder has to look empty and not fail.
  std::filesystem::remove_all(tree.Path("home/Documents/gone"));
  EXPECT_TRUE(ChildNames(*gone, kAll).empty());
}

TEST(ShellEnumeration, ALinkToAFolderIsAFolderAndALoopIsNotFollowed) {
  shelltest::ShellTree tree;
  tree.MakeFolder("home/Documents/real/inner");
  // The link points to the parent of "real", so following it would go round through
  // real/back/real/back without end.
  std::filesystem::create_directory_symlink(tree.Path("home/Documents"), tree.Path("home/Documents/real/back"));
  auto real = Bind(Parse(tree.Path("home/Documents/real")).list);
  const auto children = Children(*real, kFolders);
  ASSERT_EQ(children.size(), 2u);
  // "back" sorts before "inner", so index 0 is the link and index 1 the ordinary folder.
  const ULONG link = AttributesOf(*real, children[0].list);
  EXPECT_EQ(NameOf(*real, children[0].list, SHGDN_INFOLDER), "back");
  EXPECT_TRUE(link & SFGAO_FOLDER);
  EXPECT_TRUE(link & SFGAO_LINK);
  EXPECT_FALSE(AttributesOf(*real, children[1].list) & SFGAO_LINK);
}

TEST(ShellAttributes, FolderSubfoldersHiddenAndRename) {
  shelltest::ShellTree tree;
  tree.MakeFolder("home/Documents/withsub/sub");
  tree.Write("home/Documents/filesonly/a.txt", "a");
  tree.Write("home/Documents/.secret", "s");
  auto documents = Bind(Parse(tree.Path("home/Documents")).list);
  struct Case {
    const char* name;
    ULONG set;
    ULONG clear;
  };
  // Each row names bits that must be on and bits that must be off. Bits in neither mask are left
  // open, as SFGAO_CANRENAME is for "filesonly".
  const Case cases[] = {
      {"withsub", SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_CANRENAME,
       SFGAO_HIDDEN | SFGAO_LINK},
      {"filesonly", SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_HASSUBFOLDER},
      {".secret", SFGAO_HIDDEN | SFGAO_FILESYSTEM | SFGAO_CANRENAME, SFGAO_FOLDER | SFGAO_FILESYSANCESTOR},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    LPITEMIDLIST item = nullptr;
    // The name is relative to the bound folder here, whereas the Parse helper goes through the
    // desktop with a full path.
    ASSERT_EQ(documents->ParseDisplayName(nullptr, nullptr, row.name, nullptr, &item, nullptr), S_OK);
    List owned(item);
    const ULONG attributes = AttributesOf(*documents, item);
    // Comparing with the whole mask requires every bit in it; a test for nonzero would pass with
    // just one.
    EXPECT_EQ(attributes & row.set, row.set);
    EXPECT_EQ(attributes & row.clear, 0u);
  }
}

TEST(ShellRename, RenamesInPlaceAndNeverReplacesAnotherItem) {
  shelltest::ShellTree tree;
  tree.Write("home/Documents/old.txt", "old");
  tree.Write("home/Documents/taken.txt", "keep me");
  auto documents = Bind(Parse(tree.Path("home/Documents")).list);
  List old;
  ASSERT_EQ(documents->ParseDisplayName(nullptr, nullptr, "old.txt", nullptr, &old.list, nullptr), S_OK);
  LPITEMIDLIST renamed = nullptr;
  // A plain POSIX rename would silently replace taken.txt, so the clash has to be noticed first.
  // The out pointer stays null on failure, leaving nothing to free.
  EXPECT_TRUE(FAILED(documents->SetNameOf(nullptr, old.list, "taken.txt", SHGDN_NORMAL, &renamed)));
  EXPECT_EQ(renamed, nullptr);
  std::ifstream kept(tree.Path("home/Documents/taken.txt"));
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
  // With a slash the new name would be a path into another folder, so it is refused. old.list
  // remains usable after both failures.
  EXPECT_TRUE(FAILED(documents->SetNameOf(nullptr, old.list, "a/b", SHGDN_NORMAL, &renamed)));
  ASSERT_EQ(documents->SetNameOf(nullptr, old.list, "new.txt", SHGDN_NORMAL, &renamed), S_OK);
  // The rename hands back a new list for the new name, and the caller has to free it as well as
  // the old one.
  List owned(renamed);
  EXPECT_EQ(NameOf(*documents, renamed, SHGDN_INFOLDER), "new.txt");
  EXPECT_TRUE(std::filesystem::exists(tree.Path("home/Documents/new.txt")));
  EXPECT_FALSE(std::filesystem::exists(tree.Path("home/Documents/old.txt")));
}

TEST(ShellDetails, FourColumnsFromTheEntry) {
  shelltest::ShellTree tree;
  tree.Write("home/Documents/notes.txt", std::string(1500, 'x'));
  tree.MakeFolder("home/Documents/sub");
  auto documents = Bind(Parse(tree.Path("home/Documents")).list);
  std::shared_ptr<IUnknown> object;
  ASSERT_EQ(documents->CreateViewObject(nullptr, IID_IShellDetails, object), S_OK);
  auto details = std::dynamic_pointer_cast<IShellDetails>(object);
  ASSERT_TRUE(details);
  // Returns one cell as text; Text also frees the string that GetDetailsOf allocated.
  auto column = [&](LPCITEMIDLIST item, UINT n) {
    SHELLDETAILS answer{};
    EXPECT_EQ(details->GetDetailsOf(item, n, &answer), S_OK);
    return Text(answer.str);
  };
  // A null item asks for the column's heading instead of a value.
  EXPECT_EQ(column(nullptr, 0) + column(nullptr, 1) + column(nullptr, 2) + column(nullptr, 3), "NameSizeTypeModified");
  SHELLDETAILS past{};
  // Columns run from 0 to 3, so 4 is the first index that has to fail.
  EXPECT_TRUE(FAILED(details->GetDetailsOf(nullptr, 4, &past)));
  List file, folder;
  ASSERT_EQ(documents->ParseDisplayName(nullptr, nullptr, "notes.txt", nullptr, &file.list, nullptr), S_OK);
  ASSERT_EQ(documents->ParseDisplayName(nullptr, nullptr, "sub", nullptr, &folder.list, nullptr), S_OK);
  EXPECT_EQ(column(file.list, 0), "notes.txt");
  // Sizes round up to whole kilobytes: 1500 / 1024 is about 1.46, shown as 2.
  EXPECT_EQ(column(file.list, 1), "2 KB");
  EXPECT_EQ(column(file.list, 2), "TXT file");
  // The time changes from run to run, so only the length is checked: 10 characters of date, a
  // space and 5 of time make 16.
  EXPECT_EQ(column(file.list, 3).size(), 16u);  // 2026-12-14 09:00
  EXPECT_EQ(column(folder.list, 1), "");
  EXPECT_EQ(column(folder.list, 2), "Folder");
}

TEST(ShellSpecialFolders, KindsOfThisSystemResolveAndOthersFail) {
  shelltest::ShellTree tree;
  struct Case {
    int csidl;
    std::string path;
  };
  const Case cases[] = {{CSIDL_PERSONAL, tree.Home() + "/Documents"},
                        {CSIDL_DESKTOPDIRECTORY, tree.Home() + "/Desktop"},
                        {CSIDL_APPDATA, tree.Path("config")}};
  for (const Case& row : cases) {
    List item;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, row.csidl, &item.list), S_OK) << row.csidl;
    // Starts zeroed, so the comparison below reads a terminated string even if the call fails,
    // since EXPECT_TRUE carries on.
    char path[260] = {};
    EXPECT_TRUE(SHGetPathFromIDList(item.list, path));
    EXPECT_EQ(std::string(path), row.path);
  }
  List fonts;
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, 0x14, &fonts.list)));
  // A failed lookup leaves the pointer null, so the List has nothing to release.
  EXPECT_EQ(fonts.list, nullptr);
  List templates;  // no Templates folder in this home
  EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_TEMPLATES, &templates.list)));
}

TEST(ShellFileInfo, OneSystemListPerSizeAndIconsByKind) {
  shelltest::ShellTree tree;
  tree.Write("home/Videos/clip.AVI", "v");
  tree.Write("home/Videos/readme", "r");
  SHFILEINFO info{};
  // The return value is the image list's handle as an integer, while the icon's index in that list
  // comes back through info.
  const auto small = SHGetFileInfo(tree.Path("home/Videos/clip.AVI").c_str(), 0, &info, sizeof info,
                                   SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  // The extension matches whatever its case: "AVI" counts as video, and "readme", with no
  // extension, gets the general file icon below.
  EXPECT_EQ(info.iIcon, int(platform::shell::ShellIcon::VideoFile));
  const auto large = SHGetFileInfo(tree.Path("home/Videos/readme").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX);
  EXPECT_EQ(info.iIcon, int(platform::shell::ShellIcon::File));
  // Zero means failure, so the test stops here before it casts the handle and asks it for sizes.
  ASSERT_NE(small, 0u);
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(small), platform::shell::SystemImageList(false));
  EXPECT_EQ(reinterpret_cast<HIMAGELIST>(large), platform::shell::SystemImageList(true));
  int cx = 0, cy = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(small), &cx, &cy);
  EXPECT_EQ(cx, 16);
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(large), &cx, &cy);
  EXPECT_EQ(cx, 32);
  EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(small)), 7);

  List home = Parse(tree.Home());
  // With SHGFI_PIDL the first argument is an item list and not a path, hence the cast to const
  // char*.
  SHGetFileInfo(reinterpret_cast<const char*>(home.list), 0, &info, sizeof info,
                SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME);
  // Home was parsed from its plain path and is still recognised, with its own icon and the name
  // "Home" in place of the folder's name on disk.
  EXPECT_EQ(info.iIcon, int(platform::shell::ShellIcon::Home));
  EXPECT_STREQ(info.szDisplayName, "Home");
  List folder = Parse(tree.Home() + "/Documents");
  SHGetFileInfo(reinterpret_cast<const char*>(folder.list), 0, &info, sizeof info,
                SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_OPENICON);
  // SHGFI_OPENICON selects the open form of the folder icon.
  EXPECT_EQ(info.iIcon, int(platform::shell::ShellIcon::OpenFolder));
  // A path that does not exist gives 0 instead of a list with a default icon.
  EXPECT_EQ(SHGetFileInfo(tree.Path("home/missing").c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX), 0u);
}

TEST(ShellContextMenu, OpenLaunchesInTheItemsFolderAndRenameIsOffered) {
  shelltest::ShellTree tree;
  tree.Write("home/Videos/clip.avi", "v");
  // Keeps what is launched in opened and openedIn, which the end of the test compares.
  platform::ScopedService<platform::RecordingLauncher> launcher;
  auto videos = Bind(Parse(tree.Path("home/Videos")).list);
  List clip;
  ASSERT_EQ(videos->ParseDisplayName(nullptr, nullptr, "clip.avi", nullptr, &clip.list, nullptr), S_OK);
  // The array only borrows the pointer; clip still owns the list and outlives the calls that use
  // it.
  LPCITEMIDLIST items[] = {clip.list};
  std::shared_ptr<IUnknown> object;
  ASSERT_EQ(videos->GetUIObjectOf(nullptr, 1, items, IID_IContextMenu, object), S_OK);
  auto menu = std::dynamic_pointer_cast<IContextMenu>(object);
  ASSERT_TRUE(menu);
  std::vector<ContextMenuEntry> entries;
  // Command ids start at 1, so Open is 1 and Rename is 2, and the returned code 2 covers both
  // entries.
  EXPECT_EQ(HRESULT_CODE(menu->QueryContextMenu(entries, 1, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME)), 2);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].caption, "&Open");
  EXPECT_EQ(entries[1].command, 2u);
  std::string verb;
  // Verbs are asked for by offset from the first id: command 2 less 1 gives offset 1, the rename
  // entry.
  ASSERT_EQ(menu->GetCommandString(entries[1].command - 1, GCS_VERBA, verb), S_OK);
  EXPECT_EQ(verb, "rename");
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof info;
  // lpVerb can carry a command offset in place of a string. Offset 0 is the first entry, Open.
  info.lpVerb = reinterpret_cast<const char*>(std::uintptr_t(0));
  EXPECT_EQ(menu->InvokeCommand(&info), S_OK);
  EXPECT_EQ(launcher->opened, (std::vector<std::string>{tree.Path("home/Videos/clip.avi")}));
  // The folder to run in is handed to the launcher along with the file, so the process's own
  // current directory need not change, as the last check confirms.
  EXPECT_EQ(launcher->openedIn, (std::vector<std::string>{tree.Path("home/Videos")}));
  EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory());
}

}  // namespace
