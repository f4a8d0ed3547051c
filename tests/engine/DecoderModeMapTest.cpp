// The decoder-mode table: lookups, normalised extensions, the file's layout and safe saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/DecoderModeMap.h"
#include "testsupport/FilePermissions.h"
#include "testsupport/TempDir.h"
#include "win32/AtomicFile.h"
#include "win32/LogCapture.h"
#include "win32/Paths.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The arguments come in a different order from the item's own fields, which the braces fill as
// extension, note, mode. The note comes last here so that tests concerned only with the mode can
// leave it out.
TDecoderModeMapItem Item(const std::string& extension, TDecoderMode mode, const std::string& note = "") {
  return {extension, note, mode};
}

// Walks the table by index, so the result shows the table's own order as well as its keys. EXPECT
// does not end the loop: after a failed GetItem the list would still grow, with whatever the item
// last held.
std::vector<std::string> Extensions(const TDecoderModeMap& map) {
  std::vector<std::string> extensions;
  TDecoderModeMapItem item;
  for (int i = 0; i < map.GetCount(); ++i) {
    EXPECT_TRUE(map.GetItem(i, item));
    extensions.push_back(item.Extension);
  }
  return extensions;
}

TEST(TDecoderModeMap, UnlistedExtensionsGetTheDefaultMode) {
  TDecoderModeMap map;
  EXPECT_EQ(map.GetDefaultMode(), dmBuiltInFirst);
  map.SetItem(Item(".avi", dmBuiltInOnly));
  // Set after the item on purpose: a new default reaches the extensions that are not listed, while
  // .avi keeps the mode stored with it.
  map.SetDefaultMode(dmDirectShowOnly);
  EXPECT_EQ(map.GetDecoderMode(".mkv"), dmDirectShowOnly);
  EXPECT_EQ(map.GetDecoderMode(".avi"), dmBuiltInOnly);
  // An empty extension can never be a key, since SetItem refuses it, so its lookup falls through
  // to the default instead of failing.
  EXPECT_EQ(map.GetDecoderMode(""), dmDirectShowOnly);
}

TEST(TDecoderModeMap, KeysAreNormalisedSoLookupsMatchBeforeAReload) {
  struct Case {
    const char* stored;
    const char* looked;
  };
  // Between them the pairs need all three steps on both sides: lower case, a leading dot added
  // where it is missing, and surrounding blanks removed. " .Avi " and "avi" both become ".avi".
  const Case cases[] = {{".AVI", ".avi"}, {"avi", ".avi"}, {".avi", "AVI"}, {" .Avi ", ".aVi"}};
  for (const Case& c : cases) {
    TDecoderModeMap map;
    ASSERT_TRUE(map.SetItem(Item(c.stored, dmDirectShowFirst)));
    EXPECT_EQ(map.GetDecoderMode(c.looked), dmDirectShowFirst) << c.stored << " / " << c.looked;
    TDecoderModeMapItem item;
    ASSERT_TRUE(map.GetItem(0, item));
    // The item comes back under the normalised key, not the spelling it was stored with.
    EXPECT_EQ(item.Extension, ".avi");
    // Removal has to normalise too, or an entry stored as " .Avi " could not be removed as ".aVi".
    EXPECT_TRUE(map.RemoveItem(c.looked));
    EXPECT_EQ(map.GetCount(), 0);
  }
}

TEST(TDecoderModeMap, SetItemReplacesAndRefusesWhatCannotBeStored) {
  TDecoderModeMap map;
  map.SetItem(Item(".avi", dmBuiltInOnly, "old"));
  // Normalises to the key already there, so note and mode are both replaced and the count stays at
  // 1.
  map.SetItem(Item(".AVI", dmDirectShowOnly, "new"));
  EXPECT_EQ(map.GetCount(), 1);
  TDecoderModeMapItem item;
  ASSERT_TRUE(map.GetItem(0, item));
  EXPECT_EQ(item.Note, "new");
  EXPECT_EQ(item.DecoderMode, dmDirectShowOnly);
  platform::LogCapture log;
  // The first three leave no name once blanks and the dot are gone. The others hold characters
  // that would break the file's layout, where an extension is written both as a key before "=" and
  // as a section name in brackets. Blanks around a name are trimmed, but a trailing line break is
  // refused.
  for (const char* bad : {"", "  ", ".", ".a=b", ".a]", ".a b", ".x\n"}) {
    std::string why;
    EXPECT_FALSE(map.SetItem(Item(bad, dmBuiltInOnly), &why)) << bad;
    EXPECT_NE(why.find("extension name"), std::string::npos) << why;
  }
  std::string why;
  // A note takes one line of the file, so a break would cut it short. The extension is valid here,
  // yet the whole item is refused and the earlier .avi entry stays as it was.
  EXPECT_FALSE(map.SetItem(Item(".avi", dmBuiltInOnly, "two\nlines"), &why));
  EXPECT_EQ(why, "The note cannot be stored: it may not hold line breaks.");
  EXPECT_EQ(map.GetCount(), 1);
  ASSERT_TRUE(map.GetItem(0, item));
  EXPECT_EQ(item.Note, "new");
  // One line for each refusal: seven extensions and one note.
  EXPECT_EQ(log.lines.size(), 8u);
  EXPECT_FALSE(map.RemoveItem(".mkv"));
}

TEST(TDecoderModeMap, ItemsInAscendingByteOrderAndBoundsChecked) {
  TDecoderModeMap map;
  // Stored out of order, so that the sorted result cannot come from insertion order. Digits
  // precede letters in byte order, which puts .3gp first, and "o" before "p" puts .mov ahead of
  // .mpg.
  for (const char* extension : {".mpg", ".avi", ".mov", ".3gp"}) map.SetItem(Item(extension, dmBuiltInFirst));
  EXPECT_EQ(Extensions(map), (std::vector<std::string>{".3gp", ".avi", ".mov", ".mpg"}));
  TDecoderModeMapItem item;
  // Four items have the indices 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(map.GetItem(4, item));
  EXPECT_FALSE(map.GetItem(-1, item));
}

TEST(TDecoderModeMap, SaveWritesTheLayoutAndLoadsBackTheSame) {
  testsupport::TempDir dir;
  TDecoderModeMap map;
  map.SetDefaultMode(dmDirectShowFirst);
  map.SetItem(Item(".MPG", dmBuiltInOnly, "MPEG video"));
  map.SetItem(Item(".avi", dmDirectShowOnly, ""));
  ASSERT_TRUE(map.SaveToFile(dir / "DecoderMode.cfg"));
  // The [Ext] section lists the keys with empty values, then each extension has a section of its
  // own in the same order. Modes are written as numbers: dmDirectShowFirst as 1, dmBuiltInOnly as
  // 2, dmDirectShowOnly as 3. An empty note still gets its line, and .avi precedes .mpg although
  // it was stored second.
  EXPECT_EQ(ReadFile(dir / "DecoderMode.cfg"),
            "[Default]\r\nDefaultDecoderMode=1\r\n[Ext]\r\n.avi=\r\n.mpg=\r\n"
            "[.avi]\r\nNote=\r\nDecoderMode=3\r\n[.mpg]\r\nNote=MPEG video\r\nDecoderMode=2\r\n");
  TDecoderModeMap back;
  ASSERT_TRUE(back.LoadFromFile(dir / "DecoderMode.cfg"));
  EXPECT_EQ(back.GetDefaultMode(), dmDirectShowFirst);
  EXPECT_EQ(Extensions(back), Extensions(map));
  EXPECT_EQ(back.GetDecoderMode(".mpg"), dmBuiltInOnly);
  TDecoderModeMapItem item;
  // Index 1 is .mpg, because .avi sorts before it.
  back.GetItem(1, item);
  EXPECT_EQ(item.Note, "MPEG video");
}

TEST(TDecoderModeMap, LoadKeepsTheFirstOfRepeatedExtensionsAndOddModes) {
  testsupport::TempDir dir;
  // Written unlike the program's own output: other letter case in section and key names, bare LF
  // line ends, an extension without its dot, and one extension twice in two spellings.
  WriteFile(dir / "d.cfg",
            "[default]\ndefaultdecodermode=2\n[EXT]\n.avi=\n.AVI=\nmkv=\n.odd=\n"
            "[.avi]\nNote=first\nDecoderMode=1\n[.AVI]\nNote=second\n[mkv]\nDecoderMode=3\n[.odd]\nDecoderMode=7\n");
  TDecoderModeMap map;
  // Must be gone after the load, which replaces the table and does not merge into it.
  map.SetItem(Item(".old", dmBuiltInOnly));
  platform::LogCapture log;
  ASSERT_TRUE(map.LoadFromFile(dir / "d.cfg"));
  // .AVI folds into the .avi already read. mkv gains its dot in the table, while its settings are
  // still found under the [mkv] spelling that the file uses.
  EXPECT_EQ(Extensions(map), (std::vector<std::string>{".avi", ".mkv", ".odd"}));
  EXPECT_EQ(map.GetDefaultMode(), dmBuiltInOnly);
  EXPECT_EQ(map.GetDecoderMode(".avi"), dmDirectShowFirst);
  EXPECT_EQ(map.GetDecoderMode(".mkv"), dmDirectShowOnly);
  EXPECT_EQ(int(map.GetDecoderMode(".odd")), 7);  // stored as read; the reader then tries nothing
  // The whole load logs a single line, although the file holds both a repeated extension and a
  // mode outside 0 to 3.
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST(TDecoderModeMap, MissingFileEmptiesTheTableAndKeepsTheDefault) {
  testsupport::TempDir dir;
  TDecoderModeMap map;
  map.SetDefaultMode(dmDirectShowOnly);
  map.SetItem(Item(".avi", dmBuiltInOnly));
  // A failed load still clears the entries, so a caller that carries on gets the kept default for
  // .avi too, not the mode stored before.
  EXPECT_FALSE(map.LoadFromFile(dir / "none.cfg"));
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetDefaultMode(), dmDirectShowOnly);
}

TEST(TDecoderModeMap, InterruptedSaveKeepsTheOldFileAndReportsFailure) {
  testsupport::TempDir dir;
  const std::string file = dir / "DecoderMode.cfg";
  // Differs from what the map below would write, whose default is still dmBuiltInFirst, so even a
  // partial overwrite would show.
  WriteFile(file, "[Default]\r\nDefaultDecoderMode=3\r\n");
  TDecoderModeMap map;
  map.SetItem(Item(".avi", dmBuiltInOnly));
  platform::LogCapture log;
  // Returning true makes the save stop before its rename. The previous hook is put back before the
  // second save, which has to fail for a reason of its own.
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  std::string why;
  EXPECT_FALSE(map.SaveToFile(file, &why));
  platform::SetAtomicSaveHook(previous);
  EXPECT_EQ(why, "Unable to write to " + file + ": interrupted before the rename");
  EXPECT_EQ(ReadFile(file), "[Default]\r\nDefaultDecoderMode=3\r\n");
  // The folder does not exist, so this save already fails at creating the temporary file. The
  // reason replaces the text left in why by the first failure.
  EXPECT_FALSE(map.SaveToFile(dir / "missing/DecoderMode.cfg", &why));
  EXPECT_NE(why.find("missing/DecoderMode.cfg: cannot create a temporary file"), std::string::npos) << why;
}

TEST(TDecoderModeMap, GlobalTableStartsEmptyAndLivesInTheDataFolder) {
  testsupport::DataFolderScope data;
  // Gives CreateGlobal something to clear; on a table that is already empty the check below would
  // prove nothing.
  GlobalDecoderModeMap.SetItem(Item(".avi", dmDirectShowOnly));
  TDecoderModeMap::CreateGlobal();
  EXPECT_EQ(GlobalDecoderModeMap.GetCount(), 0);
  EXPECT_EQ(GlobalDecoderModeMap.GetDefaultMode(), dmBuiltInFirst);
  EXPECT_EQ(DecoderModeFileName(), data / "DecoderMode.cfg");
}

TEST(TDecoderModeMap, ModeTextsOfTheOptionsDialog) {
  EXPECT_STREQ(DecoderModeText(dmBuiltInFirst), "Built-in Decoder -> DirectShow Decoder");
  EXPECT_STREQ(DecoderModeText(dmDirectShowOnly), "DirectShow Decoder Only");
  // A value outside the enumeration gives an empty string and not a null pointer, which
  // EXPECT_STREQ would tell apart.
  EXPECT_STREQ(DecoderModeText(TDecoderMode(9)), "");
}

// The table compiled in is the one shipped beside the program, entry for entry.
TEST(TDecoderModeMap, TheBuiltInTableIsTheShippedFile) {
  TDecoderModeMap shipped, builtIn;
  ASSERT_TRUE(shipped.LoadFromFile(platform::ProgramFolder() + "DecoderMode.cfg"));
  builtIn.LoadBuiltIn();
  // Without this, two empty tables would agree and the loop would compare nothing.
  ASSERT_GT(shipped.GetCount(), 0);
  ASSERT_EQ(builtIn.GetCount(), shipped.GetCount());
  EXPECT_EQ(builtIn.GetDefaultMode(), shipped.GetDefaultMode());
  TDecoderModeMapItem a, b;
  // Both tables keep the same byte order, so equal indices must hold equal extensions. The counts
  // were asserted equal first, which makes each index valid in both.
  for (int i = 0; i < shipped.GetCount(); ++i) {
    ASSERT_TRUE(shipped.GetItem(i, a));
    ASSERT_TRUE(builtIn.GetItem(i, b));
    EXPECT_EQ(b.Extension, a.Extension);
    EXPECT_EQ(b.Note, a.Note);
    EXPECT_EQ(b.DecoderMode, a.DecoderMode);
  }
}

// Each damaged table is kept: a second one does not replace the first one set aside, whatever
// stands under that name.
TEST(TDecoderModeMap, EachDamagedTableIsKeptBesideTheEarlierOnes) {
  testsupport::TempDir dir;
  const std::string path = dir / "DecoderMode.cfg";
  // A folder that is not empty takes the second name, so it can be neither replaced by a file nor
  // removed by a plain delete. The first damaged file goes to .bad; the second finds .bad and
  // .bad2 taken and goes to .bad3.
  std::filesystem::create_directories(path + ".bad2/inside");
  for (const char* noise : {"first noise", "second noise"}) {
    WriteFile(path, noise);
    TDecoderModeMap map;
    const DecoderModeTableLoad load = LoadDecoderModeTable(map, path);
    EXPECT_EQ(load.state, DecoderModeTableLoad::Restored);
    EXPECT_EQ(load.why, "it holds no default decoding mode");
    EXPECT_GT(map.GetCount(), 0);
  }
  EXPECT_EQ(ReadFile(path + ".bad"), "first noise");
  EXPECT_TRUE(std::filesystem::is_directory(path + ".bad2/inside"));
  EXPECT_EQ(ReadFile(path + ".bad3"), "second noise");
}

// Where the damaged file cannot be set aside (a folder without write permission), the built-in
// table is still what the run uses and the file is left untouched.
TEST(TDecoderModeMap, ADamagedTableThatCannotBeSetAsideStillGivesTheBuiltInOne) {
  testsupport::TempDir dir;
  const std::string folder = dir / "locked";
  const std::string path = folder + "/DecoderMode.cfg";
  std::filesystem::create_directories(folder);
  WriteFile(path, "noise");
  // Without the write permission the file can still be read, but no name in the folder can be
  // created, renamed or removed.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Declared after dir and so destroyed before it: the folder is writable again when the temporary
  // tree is deleted, also when an ASSERT leaves the test early.
  struct Unlock {
    std::string folder;
    ~Unlock() { std::filesystem::permissions(folder, std::filesystem::perms::owner_all); }
  } unlock{folder};
  // A thread with superuser rights writes into read-only folders regardless of their permissions,
  // and the move would then succeed. The test stops here if that cannot be switched off.
  testsupport::ObeyFilePermissions ordinary;
  ASSERT_TRUE(ordinary.Active()) << "this thread writes into read-only folders";
  TDecoderModeMap map;
  const DecoderModeTableLoad load = LoadDecoderModeTable(map, path);
  EXPECT_EQ(load.state, DecoderModeTableLoad::Restored);
  EXPECT_EQ(load.why, "it holds no default decoding mode");
  // The state is Restored as when the file was moved, so the empty name is what tells a caller
  // that no copy was set aside.
  EXPECT_TRUE(load.keptAs.empty());
  EXPECT_GT(map.GetCount(), 0);
  EXPECT_EQ(ReadFile(path), "noise");
}

}  // namespace
