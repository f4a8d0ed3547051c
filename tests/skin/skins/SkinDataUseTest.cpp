// What the program's dialogs and main window rely on of the skin data, checked against the skins
// the program ships: exact lookups, loads that keep the previous skin, the text table, dates and
// rectangle helpers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "skin/data/Dates.h"
#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinDescription.h"
#include "skintest/RecordingCursorSlots.h"
#include "testsupport/TempDir.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace fs = std::filesystem;

namespace skindatause {

const fs::path kSkins = fs::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";

TEST(SkinDataUse, ControlLookupIsExactAndCaseSensitive) {
  skintest::RecordingCursorSlots slots;
  TspSkinData skin(nullptr);
  EXPECT_EQ(-1, skin.GetControlIndex("button")) << "an empty skin finds nothing";
  ASSERT_TRUE(skin.LoadFromFile((kSkins / "Skin.ini").string()));
  EXPECT_GE(skin.GetControlIndex("button"), 0);
  EXPECT_GE(skin.GetControlIndex("HeadButton"), 0);
  for (const char* near : {"Button", "BUTTON", "button ", "headbutton", "tab2", ""})
    EXPECT_EQ(-1, skin.GetControlIndex(near)) << '"' << near << '"';
}

// A copy of the dialog skin, changed by `spoil`, loaded over the main skin: a load that fails
// either way leaves the main skin exactly as it was.
struct SpoiltLoad {
  const char* what;
  std::function<std::string(const std::string& folder)> spoil;  // returns the INI path to load
  bool raises;
};

void CopySkin(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(kSkins)) fs::copy_file(entry.path(), folder + entry.path().filename().string());
}

const SpoiltLoad kSpoilt[] = {
    {"a file that does not exist", [](const std::string& folder) { return folder + "Nothing.ini"; }, false},
    {"a file without [SKINCONTROLS]",
     [](const std::string& folder) {
       TMemIniFile ini(folder + "Skin.ini");
       ini.EraseSection("SKINCONTROLS");
       ini.UpdateFile();
       return folder + "Skin.ini";
     },
     false},
    {"a picture that does not decode",
     [](const std::string& folder) {
       std::ofstream(folder + "controls.bmp", std::ios::binary | std::ios::trunc) << "BM not a bitmap";
       return folder + "Skin.ini";
     },
     true},
};

TEST(SkinDataUse, AFailedLoadKeepsThePreviousSkin) {
  skintest::RecordingCursorSlots slots;
  for (const SpoiltLoad& c : kSpoilt) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    CopySkin(dir.path());
    TspSkinData skin(nullptr);
    ASSERT_TRUE(skin.LoadFromFile((kSkins / "MainSkin.ini").string()));
    const std::string before = SkinData::DescribeSkin(skin);
    const std::string path = c.spoil(dir.path());
    if (c.raises) {
      EXPECT_THROW(skin.LoadFromFile(path), Exception);
    } else {
      EXPECT_FALSE(skin.LoadFromFile(path));
    }
    EXPECT_EQ(before, SkinData::DescribeSkin(skin));
  }
}

TEST(SkinDataUse, TextsComeFromTheAttachedTableOrTheBuiltInOnes) {
  TspResourceStrData table(nullptr);  // starts with the default lines
  table.ResStrings()->Clear();
  table.ResStrings()->Add("MI_CLOSECAPTION=Shut");
  EXPECT_EQ("Shut", SkinData::SkinText(&table, "mi_closecaption")) << "keys ignore case";
  EXPECT_EQ("", SkinData::SkinText(&table, "EDIT_UNDO")) << "a key the table lacks gives no text";
  EXPECT_FALSE(SkinData::SkinText(nullptr, "EDIT_UNDO").empty()) << "without a table the built-in text is used";
  EXPECT_EQ(SkinData::BuiltInText("EDIT_UNDO"), SkinData::SkinText(nullptr, "edit_undo"));
}

TEST(SkinDataUse, CalendarAndRectangleHelpers) {
  EXPECT_EQ(29, SPUtils::DaysPerMonth(2024, 2));
  EXPECT_EQ(28, SPUtils::DaysPerMonth(2023, 2));
  EXPECT_TRUE(SPUtils::IsNullRect(TRect{5, 5, 5, 20})) << "width 0";
  EXPECT_TRUE(SPUtils::IsNullRect(TRect{5, 5, 20, 5})) << "height 0";
  EXPECT_FALSE(SPUtils::IsNullRect(TRect{5, 5, 6, 6}));
}

}  // namespace skindatause
