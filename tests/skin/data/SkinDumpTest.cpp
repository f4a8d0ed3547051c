// The skin-dump tool: prints the model of a skin (INI file or compressed stored skin) that loads, and
// exits non-zero with the reason for one that does not.

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/SkinDescription.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {
// The tool is built into the program folder beside this test.
const std::string kTool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skin-dump").string();
}  // namespace

// Runs the built tool as a separate process on skins written to a temporary folder, and checks its
// exit code, standard output and error text. The exit code is 0 for a skin that loads, 1 for one
// that does not and 2 when no argument is given. The same model must come out whether a skin is
// read from its INI file or from its packed form.
TEST(SkinDump, PrintsTheModelOfASkinThatLoads) {
  testsupport::TempDir dir;
  skintest::SkinBuilder builder;
  builder.Object("Add Files", "button", {{"skinrect", "1,2,3,4"}}).Area("FileList:5,6,7,8");
  builder.ActivePicture("a.bmp", skintest::PictureSpec{});
  const auto result = testsupport::RunProcess({kTool, builder.Write(dir.path())});
  ASSERT_EQ(0, result.exitCode) << result.errors;
  EXPECT_NE(std::string::npos, result.output.find("object 0 [Add Files] class: button TspDataSkinButton"));
  EXPECT_NE(std::string::npos, result.output.find("object 0 [Add Files] skinrect: 1,2,3,4"));
  EXPECT_NE(std::string::npos, result.output.find("[SKINAREAS] 0: FileList:5,6,7,8"));
  EXPECT_NE(std::string::npos, result.output.find("[PICTURES] active 0: a.bmp 16x16"));
}

TEST(SkinDump, ExitsNonZeroWithTheReason) {
  testsupport::TempDir dir;
  skintest::SkinBuilder missing;
  // Takes out a whole section that the loader requires, so the reason must name the section.
  missing.Remove("SKINCONTROLS");
  auto result = testsupport::RunProcess({kTool, missing.Write(dir.path(), "missing.ini")});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.errors.find("required section missing: [SKINCONTROLS]")) << result.errors;

  skintest::SkinBuilder broken;
  // A rectangle needs four numbers; with two, the reason must name both the section and the key.
  broken.Control("e", "edit", {{"clientrect", "1,2"}});
  result = testsupport::RunProcess({kTool, broken.Write(dir.path(), "broken.ini")});
  EXPECT_EQ(1, result.exitCode);
  EXPECT_NE(std::string::npos, result.errors.find("[e] clientrect")) << result.errors;

  // A call without arguments has its own code, so a caller can tell wrong use from a skin that
  // fails to load.
  result = testsupport::RunProcess({kTool});
  EXPECT_EQ(2, result.exitCode);
}

TEST(SkinDump, ReadsACompressedStoredSkinAsTheFolderItWasPackedFrom) {
  testsupport::TempDir dir;
  skintest::SkinBuilder builder = skintest::RichSkin();
  // The odd size of 30x5 makes this picture easy to recognise in the output checked below.
  builder.Picture("roll.bmp", skintest::MarkedPicture(30, 5, 0x0000FF), "rolluppicture");
  const std::string ini = builder.Write(dir.path());
  TspCompressedStoredSkin stored(nullptr);
  ASSERT_TRUE(stored.LoadFromIniFile(ini));
  stored.SaveToCompressFile(dir / "Packed.SKN");

  const auto fromIni = testsupport::RunProcess({kTool, ini});
  const auto fromSkn = testsupport::RunProcess({kTool, dir / "Packed.SKN"});
  ASSERT_EQ(0, fromIni.exitCode) << fromIni.errors;
  ASSERT_EQ(0, fromSkn.exitCode) << fromSkn.errors;
  // Comparing the complete outputs covers every field that the tool prints, not just a few chosen
  // ones.
  EXPECT_EQ(fromIni.output, fromSkn.output);
  EXPECT_NE(std::string::npos, fromSkn.output.find("[PICTURES] rolluppicture: roll.bmp 30x5"));

  const std::string bytes = testsupport::ReadFile(dir / "Packed.SKN");
  // Keeping only the first half leaves a stored length larger than the bytes that follow, which
  // the tool must report instead of printing a partial model.
  testsupport::WriteFile(dir / "cut.skn", bytes.substr(0, bytes.size() / 2));
  const auto cut = testsupport::RunProcess({kTool, dir / "cut.skn"});
  EXPECT_EQ(1, cut.exitCode);
  EXPECT_NE(std::string::npos, cut.errors.find("bytes long but only")) << cut.errors;
}

// The listing that compares two builds' skin formats.
TEST(SkinDump, RecordKeysPrintsTheListingOfTheRecordTables) {
  const auto result = testsupport::RunProcess({kTool, "--record-keys"});
  ASSERT_EQ(0, result.exitCode) << result.errors;
  // The output must equal the library's own text exactly, with nothing printed before or after it.
  EXPECT_EQ(SkinData::DescribeRecordTables(), result.output);
}
