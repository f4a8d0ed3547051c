// The list routines, the folder object and root resolution over a temporary home.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ShellTestSupport.h"
#include "skin/shell/ShellFolders.h"
#include "vcl/Strings.h"

namespace shellfolderstest {

// A one-item list with the given bytes after the count.
LPITEMIDLIST OneItem(const std::string& bytes) {
  // Room for a 2-byte count, the given bytes and a 2-byte terminator. "\x04name" has 5 bytes, so 9
  // are allocated and the count is 7. Only the low count byte is written below, so the block must
  // come zeroed and the item must stay under 256 bytes. The caller frees the list.
  LPITEMIDLIST list = AllocIdList(int(bytes.size()) + 4);
  auto* at = reinterpret_cast<BYTE*>(list);
  at[0] = BYTE(bytes.size() + 2);
  std::memcpy(at + 2, bytes.data(), bytes.size());
  return list;
}

std::string Bytes(LPCITEMIDLIST list) {
  // Includes the terminator, so equal strings mean equal lists from start to end.
  return std::string(reinterpret_cast<const char*>(list), std::size_t(IdListSize(list)));
}

// Gives each test a temporary home and the shell unit over it. Tests turn paths into item lists,
// wrap those in folder objects, and free the lists themselves.
class ShellFolders : public ::testing::Test {
 protected:
  // Declared before the unit, so the home exists when the unit is built and is still there when
  // the unit is destroyed.
  shelltest::ShellTree tree;
  ShellControlsUnit unit;

  std::unique_ptr<TspShellFolder> ObjectOf(const std::string& path) {
    std::shared_ptr<IShellFolder> desktop;
    SHGetDesktopFolder(desktop);
    LPITEMIDLIST list = nullptr;
    // An ASSERT cannot be used in a function that returns a value, so a failure is only recorded
    // here.
    EXPECT_EQ(desktop->ParseDisplayName(nullptr, nullptr, path, nullptr, &list, nullptr), S_OK) << path;
    auto object = FolderObjectFromIdList(list);
    // The object is used long after this line, so it may not hold on to the list it was made from.
    FreeIdList(list);
    return object;
  }
  void TearDown() override { EXPECT_EQ(std::filesystem::current_path(), tree.StartDirectory()); }
};

TEST_F(ShellFolders, ListRoutines) {
  LPITEMIDLIST desktop = DesktopIdList();
  // The desktop is the empty list: a terminator of 2 bytes and no items.
  EXPECT_EQ(IdListSize(desktop), 2);
  EXPECT_EQ(IdListSize(nullptr), 0);
  EXPECT_EQ(ItemIdCount(desktop), 0);
  LPITEMIDLIST x = OneItem("\x04name");
  LPITEMIDLIST joined = JoinIdLists(desktop, x);
  EXPECT_EQ(Bytes(joined), Bytes(x));
  LPITEMIDLIST fromNone = JoinIdLists(nullptr, x);
  EXPECT_EQ(Bytes(fromNone), Bytes(x));
  LPITEMIDLIST two = JoinIdLists(x, x);
  EXPECT_EQ(ItemIdCount(two), 2);
  // Each item takes 7 bytes and the joined list keeps a single terminator: 2 * 7 + 2 = 16.
  EXPECT_EQ(IdListSize(two), 2 * 7 + 2);
  LPITEMIDLIST last = LastItemIdOf(two);
  EXPECT_EQ(Bytes(last), Bytes(x));
  // The result points into the same list, 7 bytes on, so it is not freed on its own.
  EXPECT_EQ(reinterpret_cast<BYTE*>(NextItemId(two)), reinterpret_cast<BYTE*>(two) + 7);

  auto none = IdListAncestors(desktop);
  EXPECT_TRUE(none.empty());
  // Ancestors run from the outermost inwards and leave out the list itself. One item yields just
  // the desktop; two yield the desktop and then the first item.
  auto ofOne = IdListAncestors(x);
  ASSERT_EQ(ofOne.size(), 1u);
  EXPECT_EQ(IdListSize(ofOne[0]), 2);
  auto ofTwo = IdListAncestors(two);
  ASSERT_EQ(ofTwo.size(), 2u);
  EXPECT_EQ(Bytes(ofTwo[1]), Bytes(x));
  // Shortens the list in place, so the pointer stays valid and is still freed below.
  RemoveLastItemId(two);
  EXPECT_EQ(Bytes(two), Bytes(x));
  RemoveLastItemId(nullptr);
  for (auto* list : {desktop, x, joined, fromNone, two, last}) FreeIdList(list);
  FreeIdListAncestors(ofOne);
  FreeIdListAncestors(ofTwo);
  EXPECT_TRUE(ofTwo.empty());
}

TEST_F(ShellFolders, AnObjectWithoutParentHangsBelowTheDesktopObject) {
  ASSERT_NE(DesktopFolderObject(), nullptr);
  EXPECT_EQ(DesktopFolderObject()->ParentFolder(), nullptr);
  EXPECT_EQ(DesktopFolderObject()->DisplayName(), "Desktop");
  auto home = ObjectOf(tree.Home());
  EXPECT_EQ(home->ParentFolder(), DesktopFolderObject());
  // Depth counts from the desktop's children, so a direct child has 0.
  EXPECT_EQ(home->Depth(), 0);
  // The desktop adds no items of its own, so for its child both lists are the same.
  EXPECT_EQ(Bytes(home->AbsoluteIdList()), Bytes(home->RelativeIdList()));
  EXPECT_EQ(home->DisplayName(), "Home");
  EXPECT_EQ(home->PathName(), tree.Home());
  EXPECT_EQ(home->FullObjectName(), tree.Home());
}

TEST_F(ShellFolders, NamesKindsAndFolderness) {
  // A real directory with a subfolder, named like an archive in capitals. It must still not count
  // as a folder.
  tree.MakeFolder("home/Documents/a.ZIP/inner");
  tree.MakeFolder("home/Documents/plain/inner");
  LPITEMIDLIST computer = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
  auto computerObject = FolderObjectFromIdList(computer);
  FreeIdList(computer);
  // Computer has no path on disk, so PathName falls back to the display name while FullObjectName
  // stays empty.
  EXPECT_EQ(computerObject->PathName(), "Computer");
  EXPECT_EQ(computerObject->PathName(), computerObject->DisplayName());
  EXPECT_EQ(computerObject->FullObjectName(), "");
  EXPECT_TRUE(computerObject->IsFolder());
  EXPECT_FALSE(ObjectOf(tree.Path("home/Documents/a.ZIP"))->IsFolder());
  auto plain = ObjectOf(tree.Path("home/Documents/plain"));
  EXPECT_TRUE(plain->IsFolder());
  EXPECT_TRUE(plain->SubFolders());
  EXPECT_TRUE(plain->Capabilities().Contains(TspShellFolderCapability::fcCanRename));
  EXPECT_TRUE(plain->Properties().Contains(TspShellFolderProperty::fpFileSystem));
  EXPECT_FALSE(ObjectOf(tree.Path("home/Documents/plain/inner"))->SubFolders());
  // The shell's folder flag 0x20 and its hidden flag 0x80 combine to 0xA0.
  EXPECT_EQ(ObjectTypesToEnumFlags({TShellObjectType::otFolders, TShellObjectType::otHidden}), 0xA0u);
}

TEST_F(ShellFolders, StrRetTextDropsDirectionMarksOnlyBeforeDigits) {
  struct Case {
    // A mark goes only when a digit follows it, so both go in the date and time. One before a
    // letter or at the end of the text stays.
    const char* given;
    const char* shown;
  } cases[] = {{"?12/01/2026 ?10:00", "12/01/2026 10:00"}, {"?a", "?a"}, {"?", "?"}, {"plain", "plain"}};
  for (const Case& row : cases) {
    STRRET text{};
    text.uType = STRRET_CSTR;
    std::strcpy(text.cStr, row.given);
    EXPECT_EQ(StrRetText(nullptr, text), row.shown) << row.given;
  }
  LPITEMIDLIST item = OneItem("\x04offset");
  STRRET offset{};
  offset.uType = STRRET_OFFSET;
  // The text begins after the 2-byte count and the one byte in front of the name, at byte 3.
  offset.uOffset = 3;
  EXPECT_EQ(StrRetText(item, offset), "offset");
  FreeIdList(item);
  EXPECT_EQ(ItemDisplayName(nullptr, nullptr, SHGDN_NORMAL), "parentfolder = nil");
}

TEST_F(ShellFolders, RootTextsResolveOrRaiseAndKeepThePreviousRoot) {
  std::unique_ptr<TspShellFolder> previous;
  std::string root = "rfmycomputer";
  // The arguments are the current object, the root text to fall back on, and the new text. The
  // lower-case name shows that letter case does not matter.
  previous = CreateRootFolderObject(previous, "", root);
  ASSERT_TRUE(previous);
  EXPECT_EQ(previous->PathName(), "Computer");
  TspShellFolder* kept = previous.get();
  root = "rfFonts";
  try {
    CreateRootFolderObject(previous, "rfmycomputer", root);
    ADD_FAILURE() << "rfFonts resolved";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "Error setting path: \"rfFonts\"");
  }
  // On failure the text is put back to the fallback and the old object stays in place, so both
  // still describe the same root.
  EXPECT_EQ(root, "rfmycomputer");
  EXPECT_EQ(previous.get(), kept);
  root = tree.Path("home/Documents");
  auto documents = CreateRootFolderObject(previous, "rfmycomputer", root);
  // On success the old object is given up, leaving the caller's pointer empty.
  EXPECT_EQ(previous, nullptr);
  EXPECT_EQ(documents->PathName(), tree.Path("home/Documents"));
  root = "rfPersonal";
  EXPECT_EQ(CreateRootFolderObject(documents, "", root)->PathName(), tree.Path("home/Documents"));
  root = "";
  EXPECT_THROW(CreateRootFolderObject(documents, "x", root), Exception);
  // An empty text is refused as well, and the fallback comes back in the same way.
  EXPECT_EQ(root, "x");
}

TEST_F(ShellFolders, RenamingAGrandchildKeepsItsListRootedAtTheDesktop) {
  tree.Write("home/Documents/child/old.txt", "x");
  auto documents = ObjectOf(tree.Path("home/Documents"));
  LPITEMIDLIST relative = nullptr;
  ASSERT_EQ(documents->FolderInterface()->ParseDisplayName(nullptr, nullptr, "child", nullptr, &relative, nullptr), S_OK);
  // Built by hand to get a real chain of parents. Locals are destroyed in reverse order, so each
  // object goes before the parent it points to.
  TspShellFolder child(documents.get(), BindFolderInterface(documents->FolderInterface(), relative, nullptr), relative);
  FreeIdList(relative);
  ASSERT_EQ(child.FolderInterface()->ParseDisplayName(nullptr, nullptr, "old.txt", nullptr, &relative, nullptr), S_OK);
  // No interface is passed, because this is a file and has nothing to list.
  TspShellFolder grandchild(&child, nullptr, relative);
  FreeIdList(relative);
  EXPECT_EQ(child.Depth(), 1);  // documents is the desktop object's child
  EXPECT_EQ(grandchild.Depth(), 2);
  EXPECT_TRUE(grandchild.Rename("new.txt"));
  EXPECT_EQ(grandchild.DisplayName(), "new.txt");
  EXPECT_EQ(grandchild.PathName(), tree.Path("home/Documents/child/new.txt"));
  // One item each for Documents, child and the file. The renamed item must still be joined to its
  // parent's full list.
  EXPECT_EQ(ItemIdCount(grandchild.AbsoluteIdList()), 3);
  tree.Write("home/Documents/child/taken.txt", "keep");
  try {
    grandchild.Rename("taken.txt");
    ADD_FAILURE() << "renamed over an existing file";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "Rename to taken.txt failed");
  }
  // The refused rename leaves the object with its earlier name.
  EXPECT_EQ(grandchild.DisplayName(), "new.txt");
}

TEST_F(ShellFolders, ColumnDetails) {
  tree.Write("home/Videos/clip.avi", std::string(3000, 'v'));
  auto clip = ObjectOf(tree.Path("home/Videos/clip.avi"));
  try {
    clip->GetDetails(1);
    ADD_FAILURE() << "details before loading";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message, "clip.avi: Missing call to LoadColumnDetails");
  }
  // A root without a details interface: the entry's own data.
  TspShellFolder bare(nullptr, nullptr, clip->AbsoluteIdList());
  clip->LoadColumnDetails(&bare, nullptr, 4);
  EXPECT_EQ(clip->GetDetails(1), "3000");
  EXPECT_EQ(clip->GetDetails(2), ".avi");
  EXPECT_FALSE(clip->GetDetails(3).empty());
  EXPECT_EQ(clip->GetDetails(4), "32");
  clip->SetDetails(4, "replaced");
  // Columns count from 1, so setting column 4 replaces the last text instead of adding one.
  EXPECT_EQ(clip->DetailTexts()->Count(), 4);
  EXPECT_EQ(clip->GetDetails(4), "replaced");
  clip->SetDetails(6, "added");
  // Column 6 lies past the end, so the text is added as the fifth and no gap is filled.
  EXPECT_EQ(clip->DetailTexts()->Count(), 5);

  // Through the folder's details: the shell's own texts.
  auto videos = ObjectOf(tree.Path("home/Videos"));
  LPITEMIDLIST last = LastItemIdOf(clip->AbsoluteIdList());
  // Takes only the last item, since the list has to be relative to the parent given here.
  TspShellFolder inFolder(videos.get(), nullptr, last);
  FreeIdList(last);
  inFolder.LoadColumnDetails(videos.get(), nullptr, 3);
  // The same 3000 bytes that read "3000" above are now given in whole kilobytes: 3000 / 1024 is
  // about 2.9, shown as 3.
  EXPECT_EQ(inFolder.GetDetails(1), "3 KB");
  EXPECT_EQ(inFolder.GetDetails(2), "AVI file");
}

}  // namespace shellfolderstest
