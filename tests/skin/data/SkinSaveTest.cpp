// Writing skins back: SaveToFile then LoadFromFile gives an equal model; StoreToDisk output reloads;
// unsafe names are refused before anything is written; a failed write keeps the old file.

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/data/SkinDescription.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "win32/AtomicFile.h"

using skintest::PictureSpec;
using skintest::SkinBuilder;

namespace {

PictureSpec Picture(int width, int height, std::uint32_t color) {
  PictureSpec spec;
  spec.width = width;
  spec.height = height;
  spec.background = color;
  spec.fills.push_back({RECT{1, 1, 3, 2}, 0x102030});
  return spec;
}

// A skin that uses every section and a record of every type word.
SkinBuilder RichSkin() {
  SkinBuilder builder;
  builder.Set("VERSION", {{"skinname", "Rich"}, {"skinauthor", "Me"}, {"authorurl", "u"}, {"skincomments", "c"}})
      .Picture("form.bmp", Picture(30, 20, 0xFF00FF), "picture")
      .Picture("mask.bmp", Picture(30, 20, 0), "mask")
      .ActivePicture("a0.bmp", Picture(8, 6, 0x00FF00))
      // Corner points inside the client rectangle and hit-test points set: the corrections after
      // reading then change nothing, so a written skin reads back the same.
      .Set("FORMINFO", {{"clientrect", "3,4,27,18"},
                        {"lefttoppoint", "3,4"},
                        {"righttoppoint", "27,4"},
                        {"leftbottompoint", "3,18"},
                        {"rightbottompoint", "27,18"},
                        {"hittestlefttoppoint", "2,2"},
                        {"hittestrighttoppoint", "28,2"},
                        {"hittestleftbottompoint", "2,19"},
                        {"hittestrightbottompoint", "28,19"},
                        {"stretchtype", "stvert"},
                        {"inactiveeffect", "ieinvert"},
                        {"statusbarname", "status bar"},
                        {"cursorindex", "2"},
                        {"buttonsrect", "-1,2,3,4"}})
      .Set("POPUPWINDOW", {{"windowpictureindex", "0"}, {"itemsrect", "1,1,5,5"}})
      .Set("HINTWINDOW", {{"fontname", "Verdana"}, {"fontstyle", "fsitalic"}})
      .Set("SKINCOLORS", {{"cbtnface", "12632256"}, {"cwindow", "-2147483643"}})
      .Area("FileList:1,2,3,4")
      .Area("Preview Area:5,6,7,8");
  int i = 0;
  for (const char* word :
       {"menuitem", "mainmenubaritem", "mainmenuitem", "stdbutton", "mainmenubarbutton", "button", "caption",
        "trackbar", "gauge", "framegauge", "frameregulator", "label", "bitlabel", "switch", "animate", "userobject"})
    builder.Object(std::string("obj") + std::to_string(i++), word, {{"skinrect", "1,2,3,4"}, {"hint", "h"}});
  for (const char* word :
       {"slider",     "bevel",     "panel",    "expanel",      "menubutton", "button",   "checkradio",
        "gauge",      "splitter",  "trackbar", "label",        "stdlabel",   "bitlabel", "frameregulator",
        "framegauge", "animate",   "updown",   "switch",       "grid",       "tab",      "mainmenubar",
        "controlbar", "memo",      "edit",     "checklistbox", "listbox",    "combobox", "scrollbar",
        "spinedit",   "scrollbox", "treeview", "listview",     "richedit"})
    builder.Control(std::string("ctl ") + word, word,
                    {{"fontname", "Tahoma"}, {"skinrect", "2,3,4,5"}, {"fontstyle", "fsbold"}, {"pictureindex", "0"}});
  return builder;
}

}  // namespace

TEST(SkinSave, SaveThenLoadGivesAnEqualModel) {
  testsupport::TempDir dir;
  bool loaded = false;
  auto original = skintest::LoadSkin(RichSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(16u, original->ObjectRecords.size());
  ASSERT_EQ(33u, original->ControlRecords.size());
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
  skin.skinname = "new";
  skin.SaveToFile(dir / "skin.ini");
  const std::string saved = testsupport::ReadFile(dir / "skin.ini");
  EXPECT_EQ(std::string::npos, saved.find("stale"));
  EXPECT_NE(std::string::npos, saved.find("skinname=new"));

  platform::SetAtomicSaveHook([](platform::AtomicSaveStage, const std::string&) { return true; });
  skin.skinname = "newer";
  EXPECT_ANY_THROW(skin.SaveToFile(dir / "skin.ini"));
  platform::SetAtomicSaveHook({});
  EXPECT_EQ(saved, testsupport::ReadFile(dir / "skin.ini"));
}

TEST(SkinSave, StoreToDiskOutputReloads) {
  testsupport::TempDir source;
  testsupport::TempDir target;
  bool loaded = false;
  SkinBuilder builder = RichSkin();
  PictureSpec jpeg = Picture(9, 7, 0x808080);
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
  EXPECT_EQ(original->PictureBitmap->ToPicture().pixels, reloaded->PictureBitmap->ToPicture().pixels);
}

TEST(SkinSave, StoreToDiskRefusesUnsafeNamesBeforeWritingAnything) {
  testsupport::TempDir dir;
  bool loaded = false;
  auto skin = skintest::LoadSkin(RichSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  testsupport::TempDir target;
  for (const char* name : {"../escape.bmp", "/tmp/escape.bmp", "a/../../escape.bmp"}) {
    skin->picture = name;
    EXPECT_ANY_THROW(skin->StoreToDisk(target.path())) << name;
    EXPECT_FALSE(std::filesystem::exists(target / "skin.ini")) << name;
  }
}

TEST(SkinSave, AddAndDeleteActivePictures) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir / "extra.JPG", skintest::EncodePicture(Picture(4, 3, 0x0000FF)));
  TspSkinData skin(nullptr);
  skin.AddBitMap(dir / "extra.JPG");  // BMP content under a JPEG-looking name
  ASSERT_EQ(1u, skin.ActivePictures.size());
  EXPECT_EQ("extra.JPG", (*skin.ActivePictureNames)[0]);
  EXPECT_EQ(4, skin.ActivePictures[0]->Width());
  EXPECT_ANY_THROW(skin.AddBitMap(dir / "missing.bmp"));
  EXPECT_EQ(1, skin.ActivePictureNames->Count());
  EXPECT_THROW(skin.DeleteBitMap(1), EListError);
  skin.DeleteBitMap(0);
  EXPECT_TRUE(skin.ActivePictures.empty());
  EXPECT_EQ(0, skin.ActivePictureNames->Count());
}
