// The skin-render tool: a generated skin's button record rendered at another size, read back from
// the BMP it writes, its region as a picture, and the reasons it gives when it cannot render.
#include <gtest/gtest.h>

#include <filesystem>

#include "skin/data/SkinPictures.h"
#include "skintest/DrawSupport.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"

namespace {

// Built from the running test's own location, so the tool must lie in the same directory as the
// test binary, while the working directory does not matter.
const std::string kTool = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skin-render").string();

// 0xRRGGBB as the pictures are described, 0x00BBGGRR as pixels read.
TColor AsColor(std::uint32_t rgb) { return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF)); }

// Written as 0xRRGGBB for the picture descriptions, so comparisons with pixels go through AsColor:
// kCorner 0xFF0000 reads back as 0x0000FF.
constexpr std::uint32_t kBorder = 0x404040, kFace = 0xC0E0FF, kCorner = 0xFF0000, kActive = 0x20A020;

// Writes a skin with two button records and returns the path of its ini file. "resizebutton" is
// complete, while "flat" has no points or client rectangle and serves the warning case.
std::string ButtonSkin(const std::string& folder) {
  skintest::SkinBuilder skin;
  // Two 60 x 30 faces side by side: the normal one with 5-pixel borders and a red corner mark, the
  // active one from x = 60 in a single colour, so a render shows at once which half was used.
  skintest::PictureSpec picture{120, 30, kBorder, {{Rect(5, 5, 55, 25), kFace}, {Rect(0, 0, 2, 2), kCorner},
                                                   {Rect(60, 0, 120, 30), kActive}}};
  // Black is inside the region. The two white pixels cut away opposite corners.
  skintest::PictureSpec mask{60, 30, 0x000000, {{Rect(0, 0, 1, 1), 0xFFFFFF}, {Rect(59, 29, 60, 30), 0xFFFFFF}}};
  // The order of these calls matters: the records below refer to the pictures by index, 0 for the
  // button and 1 for its mask.
  skin.ActivePicture("button.bmp", picture).ActivePicture("buttonmask.bmp", mask);
  skin.Control("resizebutton", "button",
               {{"pictureindex", "0"},
                {"maskpictureindex", "1"},
                {"skinrect", "0,0,60,30"},
                {"activeskinrect", "60,0,120,30"},
                {"lefttoppoint", "5,5"},
                {"righttoppoint", "55,5"},
                {"leftbottompoint", "5,25"},
                {"rightbottompoint", "55,25"},
                {"clientrect", "5,5,55,25"},
                {"stretcheffect", "1"},
                {"stretchtype", "stfull"}});
  skin.Control("flat", "button", {{"pictureindex", "0"}, {"skinrect", "0,0,60,30"}});
  return skin.Write(folder);
}

TEST(SkinRender, RendersAButtonRecordAtAnotherSize) {
  testsupport::TempDir dir;
  const std::string ini = ButtonSkin(dir.path());
  // The names are appended without a separator, so the directory's path has to end in one.
  const std::string face = dir.path() + "face.bmp", mask = dir.path() + "mask.bmp";
  // Options come first, then the ini file, the record's name, width, height and the output file.
  auto result = testsupport::RunProcess({kTool, "--mask", mask, ini, "resizebutton", "120", "30", face});
  // The checks below read the files the tool wrote, so there is no point in going on after a
  // failure.
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("region: "), std::string::npos) << result.output;
  auto bitmap = SkinData::LoadSkinBitmap(face);
  ASSERT_EQ(bitmap->Width(), 120);
  ASSERT_EQ(bitmap->Height(), 30);
  EXPECT_EQ(skintest::PixelOf(*bitmap, 0, 0), AsColor(kCorner));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 60, 15), AsColor(kFace));
  // The right border keeps its 5 pixels and starts at 115. If the whole picture were stretched by
  // 2, it would start at 110.
  EXPECT_EQ(skintest::PixelOf(*bitmap, 117, 15), AsColor(kBorder));
  EXPECT_EQ(skintest::PixelOf(*bitmap, 60, 2), AsColor(kBorder));
  auto region = SkinData::LoadSkinBitmap(mask);
  // The region picture uses the mask's colours: white outside, black inside. The cut corner is
  // still a single pixel, since (1, 0) is inside.
  EXPECT_EQ(skintest::PixelOf(*region, 0, 0), TColor(0xFFFFFF));  // cut away
  EXPECT_EQ(skintest::PixelOf(*region, 1, 0), TColor(0));
  // The other cut pixel moved with the right border from x = 59 to 119.
  EXPECT_EQ(skintest::PixelOf(*region, 119, 29), TColor(0xFFFFFF));
  EXPECT_EQ(skintest::PixelOf(*region, 118, 29), TColor(0));

  // Writes over the same face file, so the bitmap must be loaded again. The centre shows the
  // active colour only if the record's second rectangle was used.
  result = testsupport::RunProcess({kTool, "--state", "active", ini, "resizebutton", "80", "40", face});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  bitmap = SkinData::LoadSkinBitmap(face);
  EXPECT_EQ(skintest::PixelOf(*bitmap, 40, 20), AsColor(kActive));
}

TEST(SkinRender, RendersAFrameModeDialogWithItsRegion) {
  testsupport::TempDir dir;
  skintest::SkinBuilder skin;
  // The client leaves borders of 3 at the sides and bottom and a band of 10 rows on top. At 80 x
  // 60 the target client runs from (3, 10) to (77, 57).
  skin.Picture("frame.bmp", skintest::PictureSpec{40, 30, kBorder, {{Rect(3, 10, 37, 27), kFace}}}, "picture")
      .Picture("mask.bmp", skintest::PictureSpec{40, 30, 0x000000, {{Rect(0, 0, 1, 1), 0xFFFFFF}}}, "mask")
      .Set("FORMINFO", {{"lefttoppoint", "10,10"},
                        {"righttoppoint", "30,10"},
                        {"leftbottompoint", "10,27"},
                        {"rightbottompoint", "30,27"},
                        {"clientrect", "3,10,37,27"}});
  const std::string ini = skin.Write(dir.path());
  const std::string face = dir.path() + "face.bmp", mask = dir.path() + "mask.bmp";
  // "FRAME" selects the form's own pictures and points; this skin has no control record.
  auto result = testsupport::RunProcess({kTool, "--mask", mask, ini, "FRAME", "80", "60", face});
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  auto bitmap = SkinData::LoadSkinBitmap(face);
  ASSERT_EQ(bitmap->Width(), 80);
  ASSERT_EQ(bitmap->Height(), 60);
  EXPECT_EQ(skintest::PixelOf(*bitmap, 40, 4), AsColor(kBorder)) << "the caption band";
  EXPECT_EQ(skintest::PixelOf(*bitmap, 40, 30), AsColor(kFace)) << "the client background";
  // Right of 77 and below 57, so inside the bottom-right corner, which keeps its size.
  EXPECT_EQ(skintest::PixelOf(*bitmap, 78, 58), AsColor(kBorder));
  auto region = SkinData::LoadSkinBitmap(mask);
  EXPECT_EQ(skintest::PixelOf(*region, 0, 0), TColor(0xFFFFFF));
  EXPECT_EQ(skintest::PixelOf(*region, 1, 0), TColor(0));
  // The mask cuts only the top-left pixel, so the opposite corner stays inside.
  EXPECT_EQ(skintest::PixelOf(*region, 79, 59), TColor(0));
}

TEST(SkinRender, FailsWithTheReason) {
  testsupport::TempDir dir;
  const std::string ini = ButtonSkin(dir.path());
  const std::string face = dir.path() + "face.bmp";
  // The arguments stand without the program's name, which the loop puts in front. The reason is
  // searched as a part of the error text, so the wording around it is free.
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } table[] = {
      {{ini, "nosuchbutton", "120", "30", face}, "no control record \"nosuchbutton\""},
      {{dir.path() + "missing.ini", "resizebutton", "120", "30", face}, "does not load"},
      {{ini, "POPUPWINDOW", "120", "30", face}, "picture -1 is missing"},
      {{ini, "resizebutton", "0", "30", face}, "width must be"},
  };
  for (const auto& row : table) {
    std::vector<std::string> argv{kTool};
    argv.insert(argv.end(), row.args.begin(), row.args.end());
    const auto result = testsupport::RunProcess(argv);
    // Exit code 1 means that the request was understood and could not be rendered.
    EXPECT_EQ(result.exitCode, 1) << row.reason;
    EXPECT_NE(result.errors.find(row.reason), std::string::npos) << result.errors;
  }
  // A record whose pieces have no extent renders with a warning.
  const auto result = testsupport::RunProcess({kTool, ini, "flat", "90", "30", face});
  // The missing extents are not an error: the tool still succeeds and tells about them on the
  // error output.
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.errors.find("warning: top edge of \"flat\""), std::string::npos) << result.errors;
  // Too few arguments give 2, which keeps a wrong call apart from a failed render.
  EXPECT_EQ(testsupport::RunProcess({kTool, ini}).exitCode, 2);
}

}  // namespace
