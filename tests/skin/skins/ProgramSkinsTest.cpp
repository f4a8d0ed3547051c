// The program's two skins as the build installs them: they load, every name the program looks up
// resolves to a record of the right class, the faces have no degenerate spans, the cursor slots
// stay apart, and the generator is reproducible.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/ObjectRecords.h"
#include "skin/data/RecordKinds.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinPictures.h"
#include "skin/data/WindowRecords.h"
#include "skintest/DrawSupport.h"
#include "skintest/RecordingCursorSlots.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "vcl/IniFiles.h"
#include "win32/AsciiCase.h"
#include "win32/Rects.h"

namespace fs = std::filesystem;

namespace {

// Loads the installed main and dialog skins and checks their records against the names, classes
// and picture bounds the program depends on, then runs the generator twice and compares its output
// byte for byte. Paths start from the running test's own executable, so the working directory
// plays no part. Most checks follow one path: load a skin, turn a name into an index, test that
// index, then read the record and perhaps the pixels of the picture it points at. Checks that hold
// for both skins are parameterised by the ini path; the rest name their skin.
const fs::path kProgram = fs::read_symlink("/proc/self/exe").parent_path();
// The closing slash lets the file names be appended directly. These constants build on one another
// and are initialised from top to bottom, so their order matters.
const std::string kSkins = (kProgram / "Skin" / "Tarnwick").string() + "/";
const std::string kMain = kSkins + "MainSkin.ini";
const std::string kDialog = kSkins + "Skin.ini";

// Returns the skin even when loading failed: a fatal ASSERT needs a function returning void, so
// the failure is recorded with EXPECT and the caller goes on with the object it gets.
std::unique_ptr<TspSkinData> Load(const std::string& path) {
  auto skin = std::make_unique<TspSkinData>(nullptr);
  EXPECT_TRUE(skin->LoadFromFile(path)) << path;
  return skin;
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: spans 0 to
// 10 and 10 to 20 give 10 < 10, which is false. A null rectangle at the origin overlaps nothing
// that starts at 0 or beyond.
bool Overlap(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Shared edges count as inside, so a rectangle contains itself.
bool Contains(const TRect& outer, const TRect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// gtest makes a new fixture for each test, so the recorder exists before the body loads a skin and
// starts without entries from an earlier test.
class ProgramSkins : public ::testing::Test {
 protected:
  skintest::RecordingCursorSlots slots;
};

TEST_F(ProgramSkins, SkinDumpLoadsBothAndEachHoldsTheRequiredSections) {
  for (const std::string& path : {kMain, kDialog}) {
    // The dump tool runs as a process of its own, so its exit code and error text are checked
    // apart from the load done in this process further down.
    const auto result = testsupport::RunProcess({(kProgram / "skin-dump").string(), path});
    EXPECT_EQ(0, result.exitCode) << path << ": " << result.errors;
    // Reads the raw ini file, so a missing section is named here whatever the skin loader makes of
    // it.
    TMemIniFile ini(path);
    for (const char* section : {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"})
      EXPECT_TRUE(ini.SectionExists(section)) << path << " [" << section << "]";
    auto skin = Load(path);
    EXPECT_FALSE(skin->Empty);
    EXPECT_FALSE(skin->ObjectRecords.empty());
    EXPECT_FALSE(skin->ControlRecords.empty());
  }
}

TEST_F(ProgramSkins, MainSkinNamesEveryButtonObjectAndArea) {
  auto skin = Load(kMain);
  const char* buttons[] = {"Add Files", "Add Folder", "Clear Jobs",  "Menu",       "iPodMenu",    "Browse",  "Setting",
                           "EditProfile", "Preview", "StopPreview", "PausePreview", "StartPoint", "EndPoint", "DeleteFiles",
                           "Up",          "Down",    "Jump",        "Go",           "Stop",       "Option"};
  for (const char* id : buttons) {
    // A name that is not found gives a negative index, which has to be caught before it is
    // converted to std::size_t and used as a subscript.
    const int index = skin->GetIndex(id);
    ASSERT_GE(index, 0) << id;
    const auto& object = *skin->ObjectRecords[std::size_t(index)];
    EXPECT_EQ("button", SkinData::ObjectTypeWord(object)) << id;
    const auto& button = static_cast<const TspDataSkinButton&>(object);
    EXPECT_FALSE(button.hint.empty()) << id;
    // The active, pressed and disabled images must be as wide as the normal one. A button that
    // leaves one of them out has a rectangle of width 0 there and fails as well.
    for (const TRect& r : {button.activeskinrect, button.downrect, button.disableskinrsect})
      EXPECT_EQ(SPUtils::RectWidth(button.skinrect), SPUtils::RectWidth(r)) << id;
  }
  // Adding a comparison adds 0 or 1, so these are counts. Exactly one of each is wanted: a second
  // close button fails just as a missing one does.
  int captions = 0, closes = 0, minimizes = 0;
  for (const auto& object : skin->ObjectRecords) {
    const std::string word = SkinData::ObjectTypeWord(*object);
    captions += word == "caption";
    if (word == "stdbutton") {
      const auto command = static_cast<const TspDataSkinStdButton&>(*object).command;
      closes += command == cmClose;
      minimizes += command == cmMinimize;
    }
  }
  EXPECT_EQ(1, captions);
  EXPECT_EQ(1, closes);
  EXPECT_EQ(1, minimizes);
  for (const char* area : {"FileList", "OutputProfile", "PreviewTrackBar", "OutputFolder", "PreviewArea",
                           "HintMessageArea", "ConvertInfoArea"})
    EXPECT_GE(skin->GetAreaIndex(area), 0) << area;
}

TEST_F(ProgramSkins, MainFaceIsTheWholeUnscaledWindowWithoutCursors) {
  auto skin = Load(kMain);
  EXPECT_EQ(785, SkinData::BitmapWidth(skin->PictureBitmap.get()));
  EXPECT_EQ(521, SkinData::BitmapHeight(skin->PictureBitmap.get()));
  // With both corner points equal there is no span between them to stretch, in either direction.
  EXPECT_EQ(skin->lefttoppoint.x, skin->rightbottompoint.x);
  EXPECT_EQ(skin->lefttoppoint.y, skin->rightbottompoint.y);
  EXPECT_TRUE(skin->mask.empty());
  TMemIniFile ini(kMain);
  EXPECT_FALSE(ini.SectionExists("CURSORS"));
}

// Where nothing can give a minimized window back (no window manager) the form hides the minimize
// button; a glyph painted into the face would still show there. So the face's title is plain under
// the button, each row one colour, and the button's normal image, glyph and all, comes from its
// active picture at the same place.
TEST_F(ProgramSkins, TheMinimizeButtonIsNoPartOfTheMainFace) {
  auto skin = Load(kMain);
  const int index = skin->GetIndex("Minimize");
  ASSERT_GE(index, 0);
  const auto& button = static_cast<const TspDataSkinStdButton&>(*skin->ObjectRecords[std::size_t(index)]);
  EXPECT_TRUE(button.skinrectinapicture);
  // Both bounds are asserted before the index picks the sheet; going on with a bad one would read
  // outside the vector.
  ASSERT_GE(button.activepictureindex, 0);
  ASSERT_LT(button.activepictureindex, int(skin->ActivePictures.size()));
  TBitmap& face = *skin->PictureBitmap;
  TBitmap& sheet = *skin->ActivePictures[std::size_t(button.activepictureindex)];
  const TRect r = button.skinrect;
  // The same rectangle is read from the face and from the sheet, so it has to fit the sheet before
  // the pixel loops run.
  ASSERT_LE(int(r.right), SkinData::BitmapWidth(&sheet));
  ASSERT_LE(int(r.bottom), SkinData::BitmapHeight(&sheet));
  // Counts the pixels that differ from the first pixel of their own row. A title shaded from top
  // to bottom therefore still counts as plain, while a row of colours A A B A adds 1.
  int faceInk = 0, normalInk = 0;
  for (int y = int(r.top); y < int(r.bottom); ++y) {
    const TColor faceRow = skintest::PixelOf(face, int(r.left), y), sheetRow = skintest::PixelOf(sheet, int(r.left), y);
    for (int x = int(r.left); x < int(r.right); ++x) {
      faceInk += skintest::PixelOf(face, x, y) != faceRow;
      normalInk += skintest::PixelOf(sheet, x, y) != sheetRow;
    }
  }
  EXPECT_EQ(faceInk, 0) << "the face shows a minimize glyph of its own";
  EXPECT_GT(normalInk, 10) << "the button's normal image has no glyph";
  // No state image of any button on the same picture covers it.
  for (const auto& object : skin->ObjectRecords) {
    // The cast gives null for records that are not of this button class, which are skipped
    // together with buttons drawn from another picture, since equal coordinates there mean
    // different pixels.
    const auto* other = dynamic_cast<const TspDataSkinButton*>(object.get());
    if (!other || other->activepictureindex != button.activepictureindex) continue;
    for (const TRect& state : {other->activeskinrect, other->downrect, other->disableskinrsect})
      EXPECT_FALSE(Overlap(state, r)) << other->IDName;
  }
}

TEST_F(ProgramSkins, PreviewTrackBarLeavesRoomForTheTrimMarkersBelowIt) {
  auto skin = Load(kMain);
  const int index = skin->GetAreaIndex("PreviewTrackBar");
  ASSERT_GE(index, 0);
  const TRect bar = skin->AreaRecords[std::size_t(index)]->AreaBounds;
  EXPECT_EQ(541, bar.left);
  EXPECT_EQ(720, bar.right);
  // The markers and the span bar need 15 + 9 rows from the bar's top; nothing may lie there.
  const TRect band{bar.left, bar.top, bar.right, bar.top + 24};
  EXPECT_LE(band.bottom, SkinData::BitmapHeight(skin->PictureBitmap.get()));
  // Bottom edges are exclusive, so an object may begin exactly at bar.top + 24 without counting as
  // lying in the band.
  for (const auto& object : skin->ObjectRecords) {
    EXPECT_FALSE(Overlap(band, object->skinrect)) << object->IDName << " lies in the marker band";
  }
}

// Pairs a record name as it is looked up with the type word its record must report; several names
// may share one word, as hscrollbar and vscrollbar do.
struct ControlCase {
  const char* name;
  const char* word;  // the class the record must be
};

const ControlCase kControls[] = {
    {"button", "button"},         {"resizebutton", "button"},     {"checkbox", "checkradio"},
    {"radiobox", "checkradio"},   {"edit", "edit"},               {"tooledit", "edit"},
    {"spinedit", "spinedit"},     {"combobox", "combobox"},       {"listbox", "listbox"},
    {"listview", "listview"},     {"HeadButton", "button"},       {"treeview", "treeview"},
    {"memo", "memo"},             {"hscrollbar", "scrollbar"},    {"vscrollbar", "scrollbar"},
    {"bothhscrollbar", "scrollbar"}, {"hupdown", "updown"},       {"panel", "panel"},
    {"toolpanel", "panel"},       {"groupbox", "panel"},          {"bevel", "bevel"},
    {"stdlabel", "stdlabel"},     {"gauge", "gauge"},             {"htrackbar", "trackbar"},
    {"tab", "tab"},               {"toolbutton", "button"},       {"toolmenubutton", "menubutton"},
    {"vsplitter", "splitter"},    {"scrollbox", "scrollbox"},
};

// Adds the ini path as a parameter to the cursor recording fixture, so each TEST_P body runs once
// per skin and gets its file from GetParam().
class ProgramSkinControls : public ProgramSkins, public ::testing::WithParamInterface<std::string> {};

TEST_P(ProgramSkinControls, EveryRecordNameResolvesToItsClass) {
  auto skin = Load(GetParam());
  for (const ControlCase& c : kControls) {
    const int index = skin->GetControlIndex(c.name);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(c.word, SkinData::ControlTypeWord(*skin->ControlRecords[std::size_t(index)])) << c.name;
  }
  // The loop above has already asserted that "tab" is found, so this index is not negative. The
  // tab record refers to its updown record by name, not by index, and that second name must
  // resolve too.
  const auto& tab = static_cast<const TspDataSkinTabControl&>(*skin->ControlRecords[std::size_t(skin->GetControlIndex("tab"))]);
  EXPECT_GE(skin->GetControlIndex(tab.updown), 0) << "tab updown " << tab.updown;
}

TEST_P(ProgramSkinControls, EveryPictureIndexPointsIntoTheActivePictures) {
  auto skin = Load(GetParam());
  const int count = int(skin->ActivePictures.size());
  // Accepts 0 up to count - 1; with five pictures 4 is valid, while 5 and -1 are not.
  auto valid = [&](int index) { return index >= 0 && index < count; };
  for (const auto& control : skin->ControlRecords) {
    // A control without a skin rectangle draws no face from a picture, so its picture index is
    // left unchecked.
    if (!SPUtils::IsNullRect(control->skinrect)) {
      EXPECT_TRUE(valid(control->pictureindex)) << control->IDName;
    }
    // Unlike the face picture, a mask is optional: -1 is accepted as no mask, and any other value
    // has to be a real index.
    EXPECT_TRUE(control->maskpictureindex == -1 || valid(control->maskpictureindex)) << control->IDName;
  }
  for (const auto& object : skin->ObjectRecords) {
    if (!SPUtils::IsNullRect(object->activeskinrect)) {
      EXPECT_TRUE(valid(object->activepictureindex)) << object->IDName;
    }
  }
  EXPECT_TRUE(valid(skin->PopupWindow->windowpictureindex));
  EXPECT_TRUE(valid(skin->HintWindow->windowpictureindex));
  // A menu item without a valid active picture would have no height.
  bool menuItem = false;
  for (const auto& object : skin->ObjectRecords)
    if (SkinData::ObjectTypeWord(*object) == "menuitem") menuItem = valid(object->activepictureindex);
  EXPECT_TRUE(menuItem);
  // Menus find the item look by its exact name.
  EXPECT_GE(std::max(skin->GetIndex("MENUITEM"), skin->GetIndex("menuitem")), 0);
  EXPECT_NE(0, skin->SkinColors->cbtnface);
  // Picture names must already be in their folded form, so that folding one changes nothing, and
  // must pass the loader's own test for skin names.
  for (int i = 0; i < skin->ActivePictureNames->Count(); ++i) {
    const std::string name = skin->ActivePictureNames->Strings(i);
    EXPECT_TRUE(SkinData::IsSafeSkinName(name)) << name;
    EXPECT_EQ(platform::FoldCase(name), name);
  }
}

// A face stretches both ways (all four corner points set), or along one side only: across (the
// bottom points unset) or down (the right points unset), keeping the picture's other extent. Either
// way each span it stretches is a real one.
TEST_P(ProgramSkinControls, NoNinePartFaceHasAnEmptySpan) {
  auto skin = Load(GetParam());
  // A corner point counts as unset when both coordinates are 0; a point with just one zero
  // coordinate is a real one.
  const auto unset = [](const TPoint& p) { return p.x == 0 && p.y == 0; };
  for (const auto& control : skin->ControlRecords) {
    const auto* face = dynamic_cast<const TspDataSkinCustomControl*>(control.get());
    // Updown records are left out, as are records of other classes and those without a face,
    // because the spans measured below need a face rectangle.
    if (!face || SPUtils::IsNullRect(face->skinrect) || SkinData::ControlTypeWord(*face) == "updown") continue;
    // Corner points and the client rectangle are measured from the face's own top-left corner, so
    // they are compared with its width and height and not with skinrect.right and bottom.
    const int w = SPUtils::RectWidth(face->skinrect), h = SPUtils::RectHeight(face->skinrect);
    SCOPED_TRACE(face->IDName);
    // The right-top point must be set here; with all three points unset neither flag holds, and
    // the face fails the span checks below instead of passing as stretched one way.
    const bool across = unset(face->leftbottompoint) && unset(face->rightbottompoint) && !unset(face->righttoppoint);
    const bool down = unset(face->righttoppoint) && unset(face->rightbottompoint) && !unset(face->leftbottompoint);
    // Example: a face 25 wide with its left point at x = 5 and its right point at x = 20 has a
    // middle span of 15 and keeps 5 columns at the right. Equal points would leave 0 columns to
    // stretch.
    if (!down) {
      EXPECT_GT(face->righttoppoint.x - face->lefttoppoint.x, 0);
      EXPECT_LE(face->righttoppoint.x, w);
    }
    if (!across) {
      EXPECT_GT(face->leftbottompoint.y - face->lefttoppoint.y, 0);
      EXPECT_LE(face->leftbottompoint.y, h);
    }
    // The bottom-right point has a meaning only when the face stretches both ways, so its
    // distances to the other two corners are checked just then.
    if (!across && !down) {
      EXPECT_GT(face->rightbottompoint.x - face->leftbottompoint.x, 0);
      EXPECT_GT(face->rightbottompoint.y - face->righttoppoint.y, 0);
    }
    EXPECT_GT(SPUtils::RectWidth(face->clientrect), 0);
    EXPECT_GT(SPUtils::RectHeight(face->clientrect), 0);
    EXPECT_LE(face->clientrect.right, w);
    EXPECT_LE(face->clientrect.bottom, h);
    const int picture = face->pictureindex;
    ASSERT_LT(picture, int(skin->ActivePictures.size()));
    // Here the face rectangle is in picture coordinates. Its right and bottom are exclusive, so
    // they may equal the picture's size but not pass it.
    EXPECT_LE(face->skinrect.right, SkinData::BitmapWidth(skin->ActivePictures[std::size_t(picture)].get()));
    EXPECT_LE(face->skinrect.bottom, SkinData::BitmapHeight(skin->ActivePictures[std::size_t(picture)].get()));
  }
}

// Looks at the sign of the four edges and not at their order, so a null rectangle passes.
bool NonNegative(const TRect& r) { return r.left >= 0 && r.top >= 0 && r.right >= 0 && r.bottom >= 0; }

TEST_P(ProgramSkinControls, NamesAreUniqueAndNoRectangleIsNegative) {
  auto skin = Load(GetParam());
  // One set per kind, so an object, a control and an area may share a name. insert() reports false
  // in .second when the name was already there; the comparison is by exact spelling, so names
  // differing in case count as different.
  std::set<std::string> objects, controls, areas;
  for (const auto& object : skin->ObjectRecords) {
    EXPECT_TRUE(objects.insert(object->IDName).second) << "object " << object->IDName << " twice";
    EXPECT_TRUE(NonNegative(object->skinrect) && NonNegative(object->activeskinrect)) << object->IDName;
  }
  for (const auto& control : skin->ControlRecords) {
    EXPECT_TRUE(controls.insert(control->IDName).second) << "control " << control->IDName << " twice";
    EXPECT_TRUE(NonNegative(control->skinrect)) << control->IDName;
  }
  for (const auto& area : skin->AreaRecords) {
    EXPECT_TRUE(areas.insert(area->IDName).second) << "area " << area->IDName << " twice";
    EXPECT_TRUE(NonNegative(area->AreaBounds)) << area->IDName;
  }
}

// Pieces that are tiled or stretched across a whole bar or menu take only the skin's own colours:
// the tabs bar's background is the tab faces' background, not an empty piece that leaves the
// bar in the light system colour, and the menu separator takes nothing of the menu frame's dark
// column (which showed as dark ticks at both ends of every separator).
// A tab that has the keyboard shows it: the skin's focused tab face is the active one, so the
// focus frame must be drawn inside it, where the tab's edges leave room.
TEST_P(ProgramSkinControls, AFocusedTabIsFramed) {
  auto skin = Load(GetParam());
  const auto& tab = static_cast<const TspDataSkinTabControl&>(*skin->ControlRecords[std::size_t(skin->GetControlIndex("tab"))]);
  // A focused face cut from another place in the picture can show the focus by itself, so the
  // frame is required only where both rectangles are the same.
  if (!EqualRect(&tab.focustabrect, &tab.activetabrect)) return;
  EXPECT_TRUE(tab.showfocus) << "a focused tab looks like any active one";
  EXPECT_GT(tab.focusoffsetx, 0);
  EXPECT_GT(tab.focusoffsety, 0);
  // The offset is taken off at the top and again at the bottom, so twice its value must leave some
  // height: an offset of 3 in a tab 20 high leaves 14 rows.
  EXPECT_LT(2 * tab.focusoffsety, SPUtils::RectHeight(tab.activetabrect));
}

TEST_P(ProgramSkinControls, TheTabsBackgroundAndTheMenuDividerTakeOnlyTheirOwnPixels) {
  auto skin = Load(GetParam());
  const auto& tab = static_cast<const TspDataSkinTabControl&>(*skin->ControlRecords[std::size_t(skin->GetControlIndex("tab"))]);
  ASSERT_FALSE(SPUtils::IsNullRect(tab.tabsbgrect));
  EXPECT_EQ(SPUtils::RectHeight(tab.tabsbgrect), SPUtils::RectHeight(tab.tabrect)) << "one tile fills the bar's height";
  TBitmap& controls = *skin->ActivePictures[std::size_t(tab.pictureindex)];
  // The top-left pixel of the normal tab face serves as the background colour that each pixel of
  // the tabs bar piece must equal.
  const TColor around = skintest::PixelOf(controls, tab.tabrect.left, tab.tabrect.top);
  for (int y = tab.tabsbgrect.top; y < tab.tabsbgrect.bottom; ++y)
    for (int x = tab.tabsbgrect.left; x < tab.tabsbgrect.right; ++x)
      ASSERT_EQ(skintest::PixelOf(controls, x, y), around) << x << "," << y;

  const TspDataSkinMenuItem* item = nullptr;
  for (const auto& object : skin->ObjectRecords)
    if (SkinData::ObjectTypeWord(*object) == "menuitem") item = static_cast<const TspDataSkinMenuItem*>(object.get());
  ASSERT_NE(item, nullptr);
  TBitmap& menu = *skin->ActivePictures[std::size_t(item->activepictureindex)];
  // The corner pixel of the menu picture gives the frame colour that the divider must not contain.
  const TColor frame = skintest::PixelOf(menu, 0, 0);
  // Samples the last column of the divider's fixed left part: with left = 10 and an offset of 4
  // that is column 13. It must differ from the frame colour, or the two references could not tell
  // face and frame apart.
  const TColor face = skintest::PixelOf(menu, item->dividerrect.left + item->dividerleftoffset - 1,
                                        item->dividerrect.top);
  EXPECT_NE(face, frame);
  for (int y = item->dividerrect.top; y < item->dividerrect.bottom; ++y)
    for (int x = item->dividerrect.left; x < item->dividerrect.right; ++x)
      ASSERT_NE(skintest::PixelOf(menu, x, y), frame) << x << "," << y;
}

// The suffix follows the order of the values, index 0 being the main skin, so reordering them
// would swap the names. A suffix is needed in this form because gtest test names cannot hold the
// slashes and dots of a path.
INSTANTIATE_TEST_SUITE_P(BothSkins, ProgramSkinControls, ::testing::Values(kMain, kDialog),
                         [](const auto& info) { return info.index == 0 ? std::string("Main") : std::string("Dialog"); });

TEST_F(ProgramSkins, DialogFrameHasEveryEdgeAndExplicitHitTestCorners) {
  auto skin = Load(kDialog);
  EXPECT_FALSE(SPUtils::IsNullRect(skin->clientrect));
  EXPECT_TRUE(skin->mask.empty());
  // In contrast to the main face, the dialog frame needs a real span between its corners in both
  // directions, so that it can be drawn at different window sizes.
  EXPECT_GT(skin->righttoppoint.x, skin->lefttoppoint.x);
  EXPECT_GT(skin->leftbottompoint.y, skin->lefttoppoint.y);
  EXPECT_GT(skin->hittestrightbottompoint.x, 0);
  EXPECT_GT(skin->hittestrightbottompoint.y, 0);
  EXPECT_GT(skin->borderwidth, 0);
  EXPECT_GE(skin->bgpictureindex, 0);
  EXPECT_LT(skin->bgpictureindex, int(skin->ActivePictures.size()));
  bool close = false;
  for (const auto& object : skin->ObjectRecords)
    if (SkinData::ObjectTypeWord(*object) == "stdbutton") {
      const auto& b = static_cast<const TspDataSkinStdButton&>(*object);
      close = b.command == cmClose && b.skinrectinapicture;
      // Standard buttons must lie wholly within the skin's button rectangle; touching its edge is
      // allowed.
      EXPECT_TRUE(Contains(skin->buttonsrect, b.skinrect));
    }
  EXPECT_TRUE(close);
}

TEST_F(ProgramSkins, BothSkinsInEitherOrderKeepTheirCursorSlotsApart) {
  for (bool mainFirst : {true, false}) {
    // Entries recorded in the round before would otherwise be counted against the skins loaded in
    // this one.
    slots.slots.clear();
    TspSkinData main(nullptr), dialog(nullptr);
    if (mainFirst) {
      ASSERT_TRUE(main.LoadFromFile(kMain));
    }
    ASSERT_TRUE(dialog.LoadFromFile(kDialog));
    if (!mainFirst) {
      ASSERT_TRUE(main.LoadFromFile(kMain));
    }
    const int dialogCursors = dialog.CursorNames->Count();
    // The main skin fills no slot, so every filled slot is the dialog skin's, from its start on.
    EXPECT_EQ(0, main.CursorNames->Count());
    // Slots are keyed by index, so equal counts mean that no two cursor names ended up in one
    // slot. With 5 names the checks below then allow just the indexes from start to start + 4.
    EXPECT_EQ(std::size_t(dialogCursors), slots.slots.size());
    for (const auto& [index, cursor] : slots.slots) {
      EXPECT_GE(index, dialog.startcursorindex);
      EXPECT_LT(index, dialog.startcursorindex + dialogCursors);
      EXPECT_NE(nullptr, cursor);
    }
    EXPECT_EQ(0u, slots.slots.count(26000));
  }
}

// Every file below `root`, by relative path, with its bytes.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
  // The map sorts by relative path, so two trees compare equal whatever order the directory
  // iterator returns their files in.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Directories themselves are not recorded, so an empty one makes no difference to a
    // comparison.
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    // For an empty file this sets the fail bit on the string stream, but its text stays empty, so
    // the file is still recorded, with no bytes.
    bytes << in.rdbuf();
    files[fs::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

TEST(SkinGenerator, TwoRunsGiveIdenticalFilesEqualToTheInstalledSkinsAndToRes) {
  testsupport::TempDir first, second;
  // Each run writes to a temporary folder of its own, so the second cannot pick up or overwrite
  // files from the first.
  for (const auto* dir : {&first, &second}) {
    const auto run = testsupport::RunProcess(
        {(kProgram / "skingen").string(), "--res", (*dir / "res"), (*dir / "program")});
    ASSERT_EQ(0, run.exitCode) << run.errors;
  }
  const auto a = ReadTree(first / "program"), b = ReadTree(second / "program");
  ASSERT_FALSE(a.empty());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both maps on failure, with the raw
  // bytes of the pictures.
  EXPECT_TRUE(a == b) << "two runs differ";
  EXPECT_TRUE(a.count("Skin/Tarnwick/MainSkin.ini") && a.count("Skin/Tarnwick/Skin.ini"));
  const auto installed = ReadTree(kProgram / "Skin");
  for (const auto& [name, bytes] : a) {
    // Generated names start at the program folder, installed ones below its Skin folder, so the
    // first five characters are cut: "Skin/Tarnwick/Skin.ini" becomes "Tarnwick/Skin.ini".
    const std::string under = name.substr(std::string("Skin/").size());
    ASSERT_TRUE(installed.count(under)) << under << " is not installed";
    EXPECT_TRUE(installed.at(under) == bytes) << under << " differs from the installed file";
  }
  const auto res = ReadTree(first / "res"), res2 = ReadTree(second / "res");
  ASSERT_FALSE(res.empty());
  EXPECT_TRUE(res == res2) << "two runs differ in res/";
  for (const auto& [name, bytes] : res) {
    // This side comes from the source tree through a path set at build time, not from the
    // installed program, so a change in what the generator paints fails here until the stored
    // files are renewed.
    const fs::path kept = fs::path(TARNWICK_SOURCE_DIR) / "res" / name;
    std::ifstream in(kept, std::ios::binary);
    ASSERT_TRUE(in.good()) << "res/" << name << " is not kept; run tools/skingen with --res res";
    std::ostringstream stored;
    stored << in.rdbuf();
    EXPECT_TRUE(stored.str() == bytes) << "res/" << name << " differs from what the generator paints";
  }
}

}  // namespace
