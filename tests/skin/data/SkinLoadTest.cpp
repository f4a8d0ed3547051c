// Loading skins written by the test-support library: record classes and values per type word, the
// [FORMINFO] corrections, exact lookups, areas, pictures read by content, and load errors that keep
// the previous skin.

#include <gtest/gtest.h>

#include "skin/data/ControlRecords.h"
#include "skin/data/CursorSlots.h"
#include "skin/data/Geometry.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/SkinDescription.h"
#include "skin/data/WindowRecords.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "vcl/Alignment.h"
#include "vcl/Bitmap.h"

using skintest::PictureSpec;
using skintest::SkinBuilder;
using SPUtils::SetPoint;
using SPUtils::SetRect;

namespace {

// Builds skins on disk with SkinBuilder, loads them into a TspSkinData and checks the resulting
// records, rectangles, pictures and words. The Load helper writes the builder's files into the
// fixture's folder and checks the loaded flag, so a test can change the builder and load again.
// Many expected values differ from the text in the file, because they show how the loader
// corrects, ignores or replaces input.
class SkinLoad : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<TspSkinData> Load(const SkinBuilder& builder, bool expectLoaded = true) {
    bool loaded = false;
    auto skin = skintest::LoadSkin(builder.Write(dir.path()), &loaded);
    EXPECT_EQ(expectLoaded, loaded);
    return skin;
  }
};

// Settings not named here keep their defaults; a caller can change them afterwards, as the JPEG
// pictures below do with the format.
PictureSpec Solid(int width, int height, std::uint32_t color) {
  PictureSpec spec;
  spec.width = width;
  spec.height = height;
  spec.background = color;
  return spec;
}

}  // namespace

TEST_F(SkinLoad, SectionsHoldingOnlyUnknownKeysGiveAnEmptySkinWithBlackColours) {
  SkinBuilder builder;
  auto skin = Load(builder);
  // Empty tells whether a skin was loaded, not whether it has content: this one has no records and
  // no picture, yet counts as loaded.
  EXPECT_FALSE(skin->Empty);
  EXPECT_FALSE(skin->Loading);
  EXPECT_TRUE(skin->ControlRecords.empty());
  EXPECT_TRUE(skin->PictureBitmap->Empty());
  EXPECT_EQ(0, skin->SkinColors->cbtnface);
  EXPECT_EQ(0, skin->SkinColors->c3ddkshadow);
  EXPECT_EQ(-1, skin->bgpictureindex);
  // The value for an absent inactiveeffect key; an unknown word gives a different one, as a later
  // test shows.
  EXPECT_EQ(ieBrightness, skin->inactiveeffect);
  EXPECT_EQ("test skin", skin->skinname);
}

TEST_F(SkinLoad, EachTypeWordMakesItsRecordClassAndReadsItsSection) {
  SkinBuilder builder;
  // Two details are checked further down: the minus sign of -5 is dropped when the rectangle is
  // read, and the upper-case key is still found.
  builder.Control("edit1", "edit", {{"fontheight", "9"}, {"skinrect", "-5,10,20,30"}, {"STRETCHTYPE", "stvert"}})
      .Control("mine", "nosuchtype", {{"fontheight", "9"}})
      .Control("nocolon", "")
      .Control("b:x", "button")  // type "x:button": later colons stay in the type, no record
      .Control("tab", "tab", {{"focusoffsetx", "3"}, {"updown", "hupdown"}})
      .Object("Close", "stdbutton", {{"command", "cmclose"}, {"restorerect", "1,2,3,4"}})
      .Object("Cap", "caption", {{"fontname", "Tahoma"}, {"alignment", "taleftjustify"}, {"shadow", "1"}})
      .Object("Sym", "bitlabel", {{"symbolslinecount", "2"}, {"symbolsline0", "0123"}, {"symbolsline1", "4567"}});
  // A line without a colon adds nothing: overwrite the "nocolon:" line written above.
  builder.Set("SKINCONTROLS", "1", "nocolonatall");
  auto skin = Load(builder);
  // Only the edit and tab lines make records. Lines with an unknown type are left out without an
  // error and leave no gap, so tab is at index 1.
  ASSERT_EQ(2u, skin->ControlRecords.size());
  // The cast proves the class made for the type word, and the ASSERT after it guards the reads
  // that follow.
  auto* edit = dynamic_cast<TspDataSkinEditControl*>(skin->ControlRecords[0].get());
  ASSERT_TRUE(edit);
  EXPECT_EQ("edit1", edit->IDName);
  EXPECT_EQ(9, edit->fontheight);
  EXPECT_EQ("5,10,20,30", SetRect(edit->skinrect));
  EXPECT_EQ(spstVert, edit->stretchtype);
  EXPECT_EQ(-1, skin->GetControlIndex("b"));
  EXPECT_EQ(-1, skin->GetControlIndex("mine"));
  auto* tab = dynamic_cast<TspDataSkinTabControl*>(skin->ControlRecords[1].get());
  ASSERT_TRUE(tab);
  EXPECT_EQ(3, tab->focusoffsetx);
  EXPECT_EQ("hupdown", tab->updown);

  ASSERT_EQ(3u, skin->ObjectRecords.size());
  auto* close = dynamic_cast<TspDataSkinStdButton*>(skin->ObjectRecords[0].get());
  ASSERT_TRUE(close);
  EXPECT_EQ(cmClose, close->command);
  // The section has no groupindex key, so this is the read default; the same goes for
  // animateinterval and transparentcolor below.
  EXPECT_EQ(-1, close->groupindex);
  auto* caption = dynamic_cast<TspDataSkinCaption*>(skin->ObjectRecords[1].get());
  ASSERT_TRUE(caption);
  EXPECT_EQ("Tahoma", caption->fontname);
  EXPECT_EQ(taLeftJustify, caption->alignment);
  EXPECT_TRUE(caption->shadow);
  EXPECT_EQ(25, caption->animateinterval);
  auto* symbols = dynamic_cast<TspDataSkinBitLabel*>(skin->ObjectRecords[2].get());
  ASSERT_TRUE(symbols);
  // The count must be right before index 1 is used.
  ASSERT_EQ(2, symbols->symbols->Count());
  EXPECT_EQ("4567", (*symbols->symbols)[1]);
  EXPECT_EQ(16711935, symbols->transparentcolor);
}

// The text is split at the first colon and spaces are kept on both sides, so " a : button" gives "
// a " and " button".
TEST_F(SkinLoad, ObjectTypeKeepsLaterColonsAndNamesMayHoldSpaces) {
  std::string name, type;
  TspSkinData::GetObjectTypeName("Add Files:button:x", name, type);
  EXPECT_EQ("Add Files", name);
  EXPECT_EQ("button:x", type);
  // name and type still hold the earlier results here, so the empty strings prove that text
  // without a colon clears both.
  TspSkinData::GetObjectTypeName("nothing", name, type);
  EXPECT_EQ("", name);
  EXPECT_EQ("", type);
  TspSkinData::GetObjectTypeName(" a : button", name, type);
  EXPECT_EQ(" a ", name);
  EXPECT_EQ(" button", type);
}

TEST_F(SkinLoad, LookupsAreExactCaseSensitiveAndFindTheFirst) {
  SkinBuilder builder;
  builder.Control("button", "button", {{"fontheight", "1"}})
      .Control("button", "checkradio")
      .Control("", "label")
      .Object("Add Files", "button")
      .Area("FileList:1,2,3,4");
  auto skin = Load(builder);
  // Two controls share this name, and the lower index wins.
  EXPECT_EQ(0, skin->GetControlIndex("button"));
  EXPECT_EQ(-1, skin->GetControlIndex("Button"));
  EXPECT_EQ(-1, skin->GetControlIndex("button "));
  // An empty name is a valid name: it finds the third control, which was added without one.
  EXPECT_EQ(2, skin->GetControlIndex(""));
  EXPECT_EQ(0, skin->GetIndex("Add Files"));
  EXPECT_EQ(-1, skin->GetIndex("add files"));
  EXPECT_EQ(0, skin->GetAreaIndex("FileList"));
  EXPECT_EQ(-1, skin->GetAreaIndex("filelist"));
  // Lookups on a skin that was never loaded give -1, so callers need not test Empty first.
  TspSkinData never(nullptr);
  EXPECT_TRUE(never.Empty);
  EXPECT_EQ(-1, never.GetControlIndex("button"));
  EXPECT_EQ(-1, never.GetIndex(""));
}

// Unlike a control line, an area line without a colon still adds a record, with an empty name and
// a zero rectangle, so later areas keep their positions. Spaces after the commas are accepted.
TEST_F(SkinLoad, AreasWithAndWithoutColon) {
  SkinBuilder builder;
  builder.Area("a:1,2,3,4").Area("no colon").Area("Preview Area:10, 20, 30, 40");
  auto skin = Load(builder);
  ASSERT_EQ(3u, skin->AreaRecords.size());
  EXPECT_EQ("a", skin->AreaRecords[0]->IDName);
  EXPECT_EQ("1,2,3,4", SetRect(skin->AreaRecords[0]->AreaBounds));
  EXPECT_EQ("", skin->AreaRecords[1]->IDName);
  EXPECT_EQ("0,0,0,0", SetRect(skin->AreaRecords[1]->AreaBounds));
  EXPECT_EQ("10,20,30,40", SetRect(skin->AreaRecords[2]->AreaBounds));
}

TEST_F(SkinLoad, MaskCorrectionsOfFormInfo) {
  SkinBuilder builder;
  builder.Picture("mask.bmp", Solid(40, 30, 0), "mask")
      .Set("FORMINFO", {{"clientrect", "5,6,35,25"},
                        {"lefttoppoint", "5,6"},
                        {"righttoppoint", "35,6"},
                        {"leftbottompoint", "5,25"},
                        {"rightbottompoint", "35,25"},
                        {"hittestlefttoppoint", "0,9"},
                        {"hittestrighttoppoint", "30,2"}});
  auto skin = Load(builder);
  // With a mask and no maskrectarea key, the area is taken from the client rectangle.
  EXPECT_EQ("5,6,35,25", SetRect(skin->maskrectarea));
  // The point 0,9 is replaced by the matching corner 5,6, and the absent left bottom point becomes
  // 5,25, while 30,2 stays as given.
  EXPECT_EQ("5,6", SetPoint(skin->hittestlefttoppoint));
  EXPECT_EQ("30,2", SetPoint(skin->hittestrighttoppoint));
  EXPECT_EQ("5,25", SetPoint(skin->hittestleftbottompoint));

  builder.Set("FORMINFO", "maskrectarea", "10,2,20,40");
  skin = Load(builder);
  // The given area is widened to hold the client rectangle 5,6,35,25: left min(10,5)=5, top
  // min(2,6)=2, right max(20,35)=35, bottom max(40,25)=40.
  EXPECT_EQ("5,2,35,40", SetRect(skin->maskrectarea));

  // Without a mask picture no correction is made, and both the area and the hit test points stay
  // zero.
  SkinBuilder unmasked;
  unmasked.Set("FORMINFO", {{"clientrect", "5,6,35,25"}});
  skin = Load(unmasked);
  EXPECT_EQ("0,0,0,0", SetRect(skin->maskrectarea));
  EXPECT_EQ("0,0", SetPoint(skin->hittestlefttoppoint));
}

// The pull depends on the left top and right bottom points: 2,3 and 99,98 differ in x and y, so
// all four points move to the corners of 10,10,90,90. With 99,3 the y values are equal and 2,3
// stays.
TEST_F(SkinLoad, CornerPointsArePulledIntoTheClientRectWhenTheyDifferBothWays) {
  SkinBuilder builder;
  builder.Set("FORMINFO", {{"clientrect", "10,10,90,90"},
                           {"lefttoppoint", "2,3"},
                           {"righttoppoint", "95,4"},
                           {"leftbottompoint", "1,99"},
                           {"rightbottompoint", "99,98"}});
  auto skin = Load(builder);
  EXPECT_EQ("10,10", SetPoint(skin->lefttoppoint));
  EXPECT_EQ("90,10", SetPoint(skin->righttoppoint));
  EXPECT_EQ("10,90", SetPoint(skin->leftbottompoint));
  EXPECT_EQ("90,90", SetPoint(skin->rightbottompoint));

  builder.Set("FORMINFO", "rightbottompoint", "99,3");  // same y as lefttoppoint: no pull
  skin = Load(builder);
  EXPECT_EQ("2,3", SetPoint(skin->lefttoppoint));
}

TEST_F(SkinLoad, PicturesAreReadByContentAndNamesFoundWithoutRegardToCase) {
  // One JPEG is stored under two extensions, .JPG and .jpeg, and both must load.
  PictureSpec jpeg = Solid(12, 8, 0x2040C0);
  jpeg.format = PictureSpec::Format::Jpeg;
  SkinBuilder builder;
  builder.Picture("Form.BMP", Solid(20, 10, 0xFF0000))
      .Set("PICTURES", "picture", "form.bmp")  // written in another case
      .Picture("inactive.JPG", jpeg, "inactivepicture")
      .Picture("Sub/roll.bmp", Solid(5, 4, 0x00FF00))
      .Set("PICTURES", "rolluppicture", "sub\\ROLL.bmp")
      .ActivePicture("a0.bmp", Solid(3, 2, 0x0000FF))
      .ActivePicture("a1.jpeg", jpeg);
  auto skin = Load(builder);
  EXPECT_EQ(20, skin->PictureBitmap->Width());
  EXPECT_EQ(10, skin->PictureBitmap->Height());
  EXPECT_EQ("form.bmp", skin->picture);  // kept as written
  EXPECT_EQ(12, skin->InActivePictureBitmap->Width());
  EXPECT_EQ(5, skin->RollUpPictureBitmap->Width());
  EXPECT_EQ("sub\\ROLL.bmp", skin->rolluppicture);
  ASSERT_EQ(2u, skin->ActivePictures.size());
  EXPECT_EQ(3, skin->ActivePictures[0]->Width());
  EXPECT_EQ(8, skin->ActivePictures[1]->Height());
  EXPECT_EQ("a1.jpeg", (*skin->ActivePictureNames)[1]);
  const auto pixels = skin->PictureBitmap->ToPicture();
  // The mask keeps the lower 24 bits, so the top byte of the pixel does not affect the colour
  // comparison.
  EXPECT_EQ(0xFF0000u, pixels.at(3, 3) & 0xFFFFFF);
}

// Needs a file system that keeps pic.bmp and PIC.bmp apart. "Pic.bmp" equals neither name exactly
// but matches both without regard to case, so the loader has no single choice.
TEST_F(SkinLoad, SeveralCaseInsensitiveMatchesAreALoadError) {
  SkinBuilder builder;
  builder.Picture("pic.bmp", Solid(2, 2, 0)).Picture("PIC.bmp", Solid(2, 2, 0)).Set("PICTURES", "picture", "Pic.bmp");
  // A separate folder, and a direct call instead of the helper, because the load is expected to
  // throw.
  testsupport::TempDir dir2;
  bool loaded = false;
  try {
    skintest::LoadSkin(builder.Write(dir2.path()), &loaded);
    // Reached only when the load did not throw.
    ADD_FAILURE() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string::npos, e.Message.find("several files")) << e.Message;
  }
  builder.Set("PICTURES", "picture", "pic.bmp");  // the exact name wins
  EXPECT_EQ(2, Load(builder)->PictureBitmap->Width());
}

// Values below 1 are raised to 1, and others are kept, as 7 shows.
TEST_F(SkinLoad, StartCursorIndexBelowOneIsOne) {
  SkinBuilder builder;
  builder.Set("CURSORS", "startcursorindex", "0");
  EXPECT_EQ(1, Load(builder)->startcursorindex);
  builder.Set("CURSORS", "startcursorindex", "7");
  EXPECT_EQ(7, Load(builder)->startcursorindex);
}

TEST_F(SkinLoad, WordsAndFlagsInSkinSections) {
  SkinBuilder builder;
  builder.Set("FORMINFO", {{"stretchtype", "STFULL"}, {"inactiveeffect", "glow"}, {"buttonsinleft", "true"}})
      .Set("SKINCOLORS", "cbtnface", "-2147483633")
      .Set("POPUPWINDOW", {{"windowpictureindex", "0"}, {"itemsrect", "1,2,3,4"}})
      .Set("HINTWINDOW", {{"fontstyle", "fsbold"}});
  auto skin = Load(builder);
  // Words are matched with regard to case, so "STFULL" counts as unknown and gives spstHorz.
  // mdibgstretchtype has no key at all and gets its default, spstFull.
  EXPECT_EQ(spstHorz, skin->stretchtype);
  EXPECT_EQ(spstFull, skin->mdibgstretchtype);
  // The unknown word "glow" gives ieGrayScale, whereas an absent key gives ieBrightness.
  EXPECT_EQ(ieGrayScale, skin->inactiveeffect);
  // The word "true" does not switch a flag on; the flags set elsewhere in these tests use "1".
  EXPECT_FALSE(skin->buttonsinleft);
  // -2147483633 is 0x8000000F as a signed number, the system colour value of clBtnFace, so
  // negative colours must be read unchanged.
  EXPECT_EQ(clBtnFace, skin->SkinColors->cbtnface);
  EXPECT_EQ(0, skin->PopupWindow->windowpictureindex);
  EXPECT_EQ("1,2,3,4", SetRect(skin->PopupWindow->itemsrect));
  // The section exists but has no fontheight, so the read default of 14 applies key by key and not
  // only to absent sections.
  EXPECT_EQ(14, skin->HintWindow->fontheight);
  EXPECT_EQ(TFontStyles{fsBold}, skin->HintWindow->fontstyle);
}
