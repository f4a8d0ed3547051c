// TIniFile and TMemIniFile: both follow the one set of INI rules; each is tested through the same
// cases, plus what is particular to each (immediate writes, UpdateFile).
#include <gtest/gtest.h>

#include <filesystem>
#include <locale>
#include <memory>

#include "testsupport/TempDir.h"
#include "vcl/IniFiles.h"
#include "win32/AtomicFile.h"
#include "win32/LogCapture.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Fixture for the rules both classes share: each typed test runs once per class in the type list,
// on a folder of its own. Call Flush before reading the file back, since only TIniFile has written
// it by then.
template <class Ini>
class IniFileContract : public ::testing::Test {
 protected:
  // `dir` must stay declared before `file`, whose initialiser uses it.
  testsupport::TempDir dir;
  std::string file = dir / "t.ini";

  std::unique_ptr<Ini> Open() { return std::make_unique<Ini>(file); }
  // Writes reach the file at once for TIniFile and at UpdateFile for TMemIniFile.
  void Flush(Ini& ini) { ini.UpdateFile(); }
};

using IniClasses = ::testing::Types<TIniFile, TMemIniFile>;
TYPED_TEST_SUITE(IniFileContract, IniClasses);

// Section and key names match regardless of case, and spaces around a value are trimmed. $1F, 0x10
// and 0X0a read as 31, 16 and 10; any nonzero number is true; a decimal comma is read like a
// point. An empty value is returned as it is by ReadString but gives the default in ReadInteger.
TYPED_TEST(IniFileContract, TypedReadsWithDefaults) {
  WriteFile(this->file,
            "[Video]\r\nWidth = 320 \r\nHexA=$1F\r\nHexB=0x10\r\nHexC=0X0a\r\nBad=12px\r\nOn=2\r\nOff=0\r\n"
            "Rate=23.97\r\nComma=29,97\r\nNoRate=fast\r\nEmpty=\r\n");
  platform::LogCapture log;
  auto ini = this->Open();
  EXPECT_EQ(ini->ReadInteger("video", "WIDTH", 0), 320);
  EXPECT_EQ(ini->ReadInteger("Video", "HexA", 0), 31);
  EXPECT_EQ(ini->ReadInteger("Video", "HexB", 0), 16);
  EXPECT_EQ(ini->ReadInteger("Video", "HexC", 0), 10);
  EXPECT_EQ(ini->ReadInteger("Video", "Bad", 7), 7);
  EXPECT_EQ(ini->ReadInteger("Video", "Missing", 8), 8);
  EXPECT_EQ(ini->ReadInteger("Video", "Empty", 9), 9);
  EXPECT_TRUE(ini->ReadBool("Video", "On", false));
  EXPECT_FALSE(ini->ReadBool("Video", "Off", true));
  EXPECT_TRUE(ini->ReadBool("Video", "Missing", true));
  EXPECT_EQ(ini->ReadFloat("Video", "Rate", 0), 23.97);
  EXPECT_EQ(ini->ReadFloat("Video", "Comma", 0), 29.97);
  EXPECT_EQ(ini->ReadFloat("Video", "NoRate", 15.0), 15.0);
  EXPECT_EQ(ini->ReadString("Video", "Empty", "d"), "");
  EXPECT_EQ(ini->ReadString("Audio", "Empty", "d"), "d");
  // Each rejected value leaves one line.
  EXPECT_EQ(log.lines.size(), 2u);
}

// The limit counts bytes, not characters. In U the first é fills bytes 2047 and 2048, so a cut at
// 2047 would leave half of it; the value stops at 2046 instead.
TYPED_TEST(IniFileContract, ValuesAreCutAt2047BytesOnACharacterBoundary) {
  const std::string longAscii(3000, 'x');
  std::string utf8(2046, 'y');
  utf8 += "\xC3\xA9\xC3\xA9";  // "éé": the first é straddles the limit
  WriteFile(this->file, "[S]\r\nA=" + longAscii + "\r\nU=" + utf8 + "\r\nExact=" + std::string(2047, 'z') + "\r\n");
  platform::LogCapture log;
  auto ini = this->Open();
  EXPECT_EQ(ini->ReadString("S", "A", ""), std::string(2047, 'x'));
  EXPECT_EQ(ini->ReadString("S", "U", ""), std::string(2046, 'y'));
  EXPECT_EQ(ini->ReadString("S", "Exact", "").size(), 2047u);
  // A and U were cut and logged; a value of exactly 2047 bytes passes whole and unlogged.
  EXPECT_EQ(log.lines.size(), 2u);
}

// Listings keep the file's order and spelling, and include both g and G although lookups treat
// them as one key. A section holding only a comment is listed by ReadSections, yet SectionExists
// denies it because it has no keys.
TYPED_TEST(IniFileContract, SectionListingsAndExistence) {
  WriteFile(this->file, "[Params]\r\ng=250\r\nb=1\r\nG=300\r\n[Empty]\r\n;note\r\n[Other]\r\nx=1\r\n");
  auto ini = this->Open();
  TStringList keys;
  ini->ReadSection("params", keys);
  EXPECT_EQ(keys.Text(), "g\r\nb\r\nG\r\n");
  TStringList values;
  ini->ReadSectionValues("PARAMS", values);
  EXPECT_EQ(values.Text(), "g=250\r\nb=1\r\nG=300\r\n");
  TStringList sections;
  ini->ReadSections(sections);
  EXPECT_EQ(sections.Text(), "Params\r\nEmpty\r\nOther\r\n");
  EXPECT_TRUE(ini->SectionExists("other"));
  EXPECT_FALSE(ini->SectionExists("Empty"));
  EXPECT_FALSE(ini->SectionExists("None"));
  EXPECT_TRUE(ini->ValueExists("Params", "B"));
  EXPECT_FALSE(ini->ValueExists("Params", "c"));
}

// A rewritten key keeps its place and its spelling in the file, so writing Y changes the line of
// y. New keys go to the end of their section, and a new section to the end of the file. The LF
// input comes out as CRLF throughout.
TYPED_TEST(IniFileContract, WritesKeepOrderAndUseCrLf) {
  WriteFile(this->file, "[A]\nx=1\ny=2\n[B]\nz=3\n");
  auto ini = this->Open();
  ini->WriteInteger("A", "Y", 20);
  ini->WriteBool("A", "flag", true);
  ini->WriteFloat("C", "Rate", 23.97);
  ini->WriteString("B", "name", "Clip: 1/2");
  ini->DeleteKey("A", "x");
  this->Flush(*ini);
  EXPECT_EQ(ReadFile(this->file), "[A]\r\ny=20\r\nflag=1\r\n[B]\r\nz=3\r\nname=Clip: 1/2\r\n[C]\r\nRate=23.97\r\n");
  ini->EraseSection("b");
  this->Flush(*ini);
  EXPECT_EQ(ReadFile(this->file), "[A]\r\ny=20\r\nflag=1\r\n[C]\r\nRate=23.97\r\n");
}

// A line break inside a value or an equals sign inside a key would change how the file is parsed,
// so both are refused. The Flush afterwards shows that no part of them was left pending.
TYPED_TEST(IniFileContract, RefusedValueRaisesAndChangesNothing) {
  WriteFile(this->file, "[A]\r\nx=1\r\n");
  platform::LogCapture log;
  auto ini = this->Open();
  EXPECT_THROW(ini->WriteString("A", "x", "two\nlines"), EIniFileException);
  EXPECT_THROW(ini->WriteString("A", "k=v", "1"), EIniFileException);
  this->Flush(*ini);
  EXPECT_EQ(ReadFile(this->file), "[A]\r\nx=1\r\n");
}

// A numeric punctuation with a comma must not reach the file: writes are locale-independent.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TYPED_TEST(IniFileContract, FloatsAreWrittenWithAPointUnderACommaLocale) {
  // The locale owns the facet and deletes it, so `new` needs no matching delete here. The global
  // locale affects the whole process and is put back before the file is checked.
  std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  {
    // The inner scope ends the object's life while the comma locale is still in force, so whatever
    // it writes is covered by the test.
    auto ini = this->Open();
    ini->WriteFloat("S", "Rate", 14.985);
    this->Flush(*ini);
  }
  std::locale::global(previous);
  EXPECT_EQ(ReadFile(this->file), "[S]\r\nRate=14.985\r\n");
  auto ini = this->Open();
  EXPECT_EQ(ini->ReadFloat("S", "Rate", 0), 14.985);
}

TEST(TIniFile, WriteToAMissingFolderRaisesUnableToWrite) {
  testsupport::TempDir dir;
  platform::LogCapture log;
  // Opening a file in a missing folder does not raise; the first write does, with the full path in
  // the message.
  TIniFile ini(dir / "missing/x.ini");
  try {
    ini.WriteString("S", "k", "v");
    FAIL() << "no exception";
  } catch (const EIniFileException& error) {
    EXPECT_EQ(error.Message, "Unable to write to " + (dir / "missing/x.ini"));
  }
  // The failed write leaves nothing behind in the object either, so the read gives its default.
  EXPECT_EQ(ini.ReadString("S", "k", "none"), "none");
}

// Reads on the same object see the pending value at once, while the file keeps the old one until
// UpdateFile.
TEST(TMemIniFile, NothingReachesTheFileBeforeUpdateFile) {
  testsupport::TempDir dir;
  const std::string file = dir / "m.ini";
  WriteFile(file, "[S]\r\nk=old\r\n");
  TMemIniFile ini(file);
  ini.WriteString("S", "k", "new");
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=old\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "new");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=new\r\n");
}

// UpdateFile writes the object's contents as the whole file and merges nothing, so starting empty
// also removes the Stale section from disk.
TEST(TMemIniFile, EmptyStartIgnoresTheOldContents) {
  testsupport::TempDir dir;
  const std::string file = dir / "m.ini";
  WriteFile(file, "[Stale]\r\nk=1\r\n");
  TMemIniFile ini(file, TMemIniStart::Empty);
  EXPECT_FALSE(ini.SectionExists("Stale"));
  ini.WriteString("Fresh", "k", "2");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(file), "[Fresh]\r\nk=2\r\n");
}

TEST(TMemIniFile, InterruptedUpdateRaisesAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  const std::string file = dir / "m.ini";
  WriteFile(file, "[S]\r\nk=old\r\n");
  platform::LogCapture log;
  // A hook that returns true interrupts the save. It is shared by the process, so the previous one
  // is put back before the checks that follow.
  auto previous = platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  TMemIniFile ini(file);
  ini.WriteString("S", "k", "new");
  EXPECT_THROW(ini.UpdateFile(), EIniFileException);
  platform::SetAtomicSaveHook(previous);
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=old\r\n");
  // m.ini is the only entry left in the folder, so the interrupted save has cleaned up any
  // temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A folder under the file's name exists but cannot be read as a file, which raises; a missing file
// simply counts as empty.
TEST(TMemIniFile, UnreadableFileRaises) {
  testsupport::TempDir dir;
  platform::LogCapture log;
  std::filesystem::create_directory(dir / "folder.ini");
  EXPECT_THROW(TMemIniFile(dir / "folder.ini"), EIniFileException);
  EXPECT_NO_THROW(TMemIniFile(dir / "missing.ini"));
}

// SetStrings parses the lines as INI text, and GetStrings gives them back in order. Rename with
// the Empty start switches the file name and drops the sections held in memory.
TEST(TMemIniFile, StringsRoundTripAndRename) {
  testsupport::TempDir dir;
  TMemIniFile ini(dir / "a.ini");
  TStringList lines;
  lines.SetText("[S]\nk=v\n[T]\nx=1");
  ini.SetStrings(lines);
  EXPECT_EQ(ini.ReadString("t", "X", ""), "1");
  TStringList back;
  ini.GetStrings(back);
  EXPECT_EQ(back.Text(), "[S]\r\nk=v\r\n[T]\r\nx=1\r\n");
  ini.Rename(dir / "b.ini", TMemIniStart::Empty);
  EXPECT_EQ(ini.FileName(), dir / "b.ini");
  EXPECT_FALSE(ini.SectionExists("S"));
}

}  // namespace
