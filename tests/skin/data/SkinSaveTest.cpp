// Writing skins back: SaveToFile then LoadFromFile gives an equal model; StoreToDisk output reloads;
// unsafe names are refused before anything is written; a failed write keeps the old file.

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/data/SkinDescription.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Strings.h"
#include "win32/AtomicFile.h"

using skintest::PictureSpec;
using skintest::SkinBuilder;

using skintest::MarkedPicture;
using skintest::RichSkin;

// The two models are compared through their text descriptions, so a difference shows up as
// readable text.
TEST(SkinSave, SaveThenLoadGivesAnEqualModel) {
  testsupport::TempDir dir;
  bool loaded = false;
  auto original = skintest::LoadSkin(RichSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  // Fixed counts make sure the comparison below is not between two skins that both lost their
  // records.
  ASSERT_EQ(16u, original->ObjectRecords.size());
  ASSERT_EQ(33u, original->ControlRecords.size());
  // Saved beside the original INI file, so the picture names in it still lead to the same files.
  original->SaveToFile(dir / "saved.ini");
  auto reloaded = skintest::LoadSkin(dir / "saved.ini", &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SkinData::DescribeSkin(*original), SkinData::DescribeSkin(*reloaded));
  // Negative numbers come back without their sign; the rest as written.
  EXPECT_EQ(1, reloaded->buttonsrect.left);
  EXPECT_EQ("status bar", reloaded->statusbarname);
  // Written once, whole: the file holds [VERSION] ver=2 and no leftovers of an older file.
  const std::string text = testsupport::ReadFile(dir / "saved.ini");
  EXPECT_NE(std::string::npos, text.find("ver=2"));
}

TEST(SkinSave, SaveReplacesAnExistingFileAndAFailedSaveKeepsIt) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "skin.ini", "[OLD]\nstale=1\n");
  TspSkinData skin(nullptr);
  // This skin was never loaded; saving needs no earlier load.
  skin.skinname = "new";
  skin.SaveToFile(dir / "skin.ini");
  const std::string saved = testsupport::ReadFile(dir / "skin.ini");
  EXPECT_EQ(std::string::npos, saved.find("stale"));
  EXPECT_NE(std::string::npos, saved.find("skinname=new"));

  // A hook that returns true makes the save fail, here at whichever stage asks first.
  platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  skin.skinname = "newer";
  EXPECT_ANY_THROW(skin.SaveToFile(dir / "skin.ini"));
  // The hook is not tied to this skin or test, so it has to be removed before anything else saves.
  // The expectation above does not stop the test, so this line is reached either way.
  platform::SetAtomicSaveHook({});
  // The whole text is compared, since a search for "skinname=new" would also match
  // "skinname=newer".
  EXPECT_EQ(saved, testsupport::ReadFile(dir / "skin.ini"));
}

// Source and target are separate folders, so a picture that was not stored cannot be found by
// accident on reloading.
TEST(SkinSave, StoreToDiskOutputReloads) {
  testsupport::TempDir source;
  testsupport::TempDir target;
  bool loaded = false;
  SkinBuilder builder = RichSkin();
  PictureSpec jpeg = MarkedPicture(9, 7, 0x808080);
  jpeg.format = PictureSpec::Format::Jpeg;
  builder.Picture("roll.jpg", jpeg, "rolluppicture");
  auto original = skintest::LoadSkin(builder.Write(source.path()), &loaded);
  ASSERT_TRUE(loaded);
  original->StoreToDisk(target.path());
  EXPECT_TRUE(std::filesystem::exists(target / "skin.ini"));
  // The JPEG is written as BMP under its recorded name; the loader reads it by content.
  EXPECT_EQ("BM", testsupport::ReadFile(target / "roll.jpg").substr(0, 2));
  auto reloaded = skintest::LoadSkin(target / "skin.ini", &loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(SkinData::DescribeSkin(*original), SkinData::DescribeSkin(*reloaded));
  // The pixels of the form picture are compared on their own, after the descriptions.
  EXPECT_EQ(original->PictureBitmap->ToPicture().pixels, reloaded->PictureBitmap->ToPicture().pixels);
}

TEST(SkinSave, StoreToDiskRefusesUnsafeNamesBeforeWritingAnything) {
  testsupport::TempDir dir;
  bool loaded = false;
  auto skin = skintest::LoadSkin(RichSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  testsupport::TempDir target;
  // A step up, an absolute path, and a path that first goes down: "a/../../escape.bmp" enters a,
  // returns to the target and then ends one level above it. A check of the first characters alone
  // would miss the last.
  for (const char* name : {"../escape.bmp", "/tmp/escape.bmp", "a/../../escape.bmp"}) {
    skin->picture = name;
    EXPECT_ANY_THROW(skin->StoreToDisk(target.path())) << name;
    EXPECT_FALSE(std::filesystem::exists(target / "skin.ini")) << name;
  }
}

TEST(SkinSave, AddAndDeleteActivePictures) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "extra.JPG", skintest::EncodePicture(MarkedPicture(4, 3, 0x0000FF)));
  TspSkinData skin(nullptr);
  // Only the file name is recorded, without its folder and with its case kept.
  skin.AddBitMap(dir / "extra.JPG");  // BMP content under a JPEG-looking name
  ASSERT_EQ(1u, skin.ActivePictures.size());
  EXPECT_EQ("extra.JPG", (*skin.ActivePictureNames)[0]);
  EXPECT_EQ(4, skin.ActivePictures[0]->Width());
  EXPECT_ANY_THROW(skin.AddBitMap(dir / "missing.bmp"));
  // The failed call added neither a picture nor a name, so the two lists still match index for
  // index.
  EXPECT_EQ(1, skin.ActivePictureNames->Count());
  // With one picture, index 1 is the first one out of range; the valid deletion that follows
  // removes both picture and name.
  EXPECT_THROW(skin.DeleteBitMap(1), EListError);
  skin.DeleteBitMap(0);
  EXPECT_TRUE(skin.ActivePictures.empty());
  EXPECT_EQ(0, skin.ActivePictureNames->Count());
}
