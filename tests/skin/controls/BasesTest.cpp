// The windowed and windowless skinned bases on a test form: record lookup and fallback, sizes the
// face forces, composed pixels, blending, regions, the parent-background relay and skin cursors.
#include <gtest/gtest.h>

#include "skin/controls/GraphicSkinControl.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinMessages.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"

namespace basestest {

using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps blue in the high byte and red in the low one (0x00BBGGRR), so 0x0000FF is red and
// 0xFF0000 is blue, the reverse of the web order.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);

// Counts what the tests watch.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  // Tests compare this count before and after an action, so the baseline has to be read once
  // queued paints have run.
  int paints = 0;
  int changes = 0;
  void ChangeSkinData() override {
    // Counted before the base runs, so a call is recorded whatever the base then does with the
    // record.
    ++changes;
    Base::ChangeSkinData();
  }

 protected:
  void Paint() override {
    ++paints;
    Base::Paint();
  }
};
using Windowed = Probe<TspSkinCustomControl>;
using Windowless = Probe<TspGraphicSkinCustomControl>;

// Holds one skin with picture 0 and two makers of records that cut their faces from it. A test
// adds records, then hangs probes on the form and reads pixels in form coordinates.
class SkinBases : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Picture 0: a red 40 x 30 face at (0, 0) with a blue client (10,10)-(30,20); a green 20 x 10
    // face at (50, 0).
    auto picture = skintest::SolidBitmap(80, 40, kRed);
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(10, 10, 30, 20));
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(50, 0, 70, 10));
    // The first picture added gets index 0, which the records below rely on. The move leaves the
    // local pointer empty, so the painting has to be finished by here.
    skin.AddPicture(std::move(picture));
  }
  // The four points cut the 40 x 30 face into nine parts: 10-pixel borders round a 20 x 10 client.
  // Corners keep their size and the middle grows, so on a 60 x 40 control the blue runs from (10,
  // 10) to (50, 30). The returned record can still be changed after a control uses it.
  TspDataSkinCustomControl* NinePart(const std::string& name) {
    auto* r = skin.AddControl<TspDataSkinCustomControl>(name);
    r->pictureindex = 0;
    // -1 stands for no mask, so the control stays a plain rectangle without a window region.
    r->maskpictureindex = -1;
    r->skinrect = Rect(0, 0, 40, 30);
    r->clientrect = Rect(10, 10, 30, 20);
    r->lefttoppoint = TPoint{10, 10};
    r->righttoppoint = TPoint{30, 10};
    r->leftbottompoint = TPoint{10, 20};
    r->rightbottompoint = TPoint{30, 20};
    r->cursorindex = -1;
    return r;
  }
  // Leaves the four corner points unset, so the face has no part that could stretch and a control
  // using it is forced to 20 x 10.
  TspDataSkinCustomControl* Fixed(const std::string& name) {
    auto* r = skin.AddControl<TspDataSkinCustomControl>(name);
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->skinrect = Rect(50, 0, 70, 10);
    r->cursorindex = -1;
    return r;
  }
  skintest::MemorySkin skin;
};

TEST_F(SkinBases, RecordLookupFallsBackToTheDefaultLook) {
  NinePart("panel");
  skin.AddControl<TspDataSkinBevel>("bevel");
  TspSkinData emptySkin(nullptr);
  struct Case {
    TspSkinData* data;
    const char* name;
    // Indexes follow the order in which records were added: "panel" is 0 and "bevel" is 1. -1
    // means that no record was found.
    int index;
    const char* what;
  } cases[] = {
      {nullptr, "panel", -1, "no skin"},
      {&emptySkin, "panel", -1, "a skin not yet loaded"},
      {&skin.Skin(), "absent", -1, "a missing name"},
      {&skin.Skin(), "Panel", -1, "names match case-sensitively"},
      {&skin.Skin(), "panel", 0, "the record"},
      {&skin.Skin(), "bevel", 1, "a record of another class is kept"},
  };
  for (const auto& c : cases) {
    auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
    // The name goes first because SetSkinData looks the record up by it; a name set afterwards
    // would wait for the next paint.
    control->SetSkinDataName(c.name);
    control->SetSkinData(c.data);
    auto pixels = Capture();
    EXPECT_EQ(control->SkinRecordIndex, c.index) << c.what;
    // Form point (40, 30) is (30, 20) inside the control, the middle of the stretched client, so
    // the nine-part face shows blue there.
    const TColor centre = PixelAt(pixels, 40, 30);
    // The bevel row keeps index 1 and still expects the default fill: finding a record is not
    // enough, it must also be of a class this control can draw.
    EXPECT_EQ(centre, c.index == 0 ? kBlue : Rgb(clBtnFace)) << c.what;
    delete control;
  }
}

TEST_F(SkinBases, AMissingPictureOrMaskPaintsTheDefaultFillAndCutsNoRegion) {
  auto* r = NinePart("panel");
  // The skin holds just picture 0, so indexes 7 and 9 lead nowhere. The record itself is still
  // found, which keeps a failed picture apart from a failed lookup.
  r->pictureindex = 7;
  r->maskpictureindex = 9;
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  control->SetSkinDataName("panel");
  control->SetSkinData(&skin.Skin());
  auto pixels = Capture();
  EXPECT_EQ(control->SkinRecordIndex, 0);
  EXPECT_EQ(control->Face.SkinPicture, nullptr);
  EXPECT_EQ(control->WindowRegion(), nullptr);
  // This point is (2, 2) in the control, which would be red if the face were drawn.
  EXPECT_EQ(PixelAt(pixels, 12, 12), Rgb(clBtnFace));
}

TEST_F(SkinBases, AnEmptySkinIsNotAppliedAndANewNameWaitsForTheNextPaint) {
  NinePart("panel");
  Fixed("other");
  TspSkinData emptySkin(nullptr);
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  control->SetSkinDataName("panel");
  control->SetSkinData(&emptySkin);
  // A skin that is not loaded is stored without a call to ChangeSkinData, so the count stays 0
  // until a loaded one arrives.
  EXPECT_EQ(control->changes, 0);
  control->SetSkinData(&skin.Skin());
  EXPECT_EQ(control->changes, 1);
  Pump();
  // Read after Pump, so that paints caused by setting the skin are not taken for paints caused by
  // the new name.
  const int paints = control->paints;
  control->SetSkinDataName("absent");
  Pump();
  EXPECT_EQ(control->paints, paints) << "setting the name alone repaints nothing";
  EXPECT_EQ(control->SkinRecordIndex, 0);
  // Painting looks the record up again, and this is where the changed name takes effect: the index
  // goes from 0 to -1.
  control->Repaint();
  auto pixels = Capture();
  EXPECT_EQ(control->SkinRecordIndex, -1);
  EXPECT_EQ(PixelAt(pixels, 40, 30), Rgb(clBtnFace));
}

TEST_F(SkinBases, TheFaceForcesSizesAndDefaultSizesApplyOnlyUnskinned) {
  Fixed("fixed");
  auto* horz = skin.AddControl<TspDataSkinCustomControl>("horz");
  horz->skinrect = Rect(0, 0, 40, 30);
  // Two points on the top edge let the width stretch between x 10 and x 30, while the height stays
  // at the face's 30. The "vert" record does the same the other way round and fixes the width at
  // 40.
  horz->lefttoppoint = TPoint{10, 0};
  horz->righttoppoint = TPoint{30, 0};
  horz->cursorindex = -1;
  auto* vert = skin.AddControl<TspDataSkinCustomControl>("vert");
  vert->skinrect = Rect(0, 0, 40, 30);
  vert->lefttoppoint = TPoint{0, 10};
  vert->leftbottompoint = TPoint{0, 20};
  vert->cursorindex = -1;
  struct Case {
    const char* name;
    // Sizes expected after the skin is set on a 60 x 45 control, and then after SetBounds asks for
    // 90 x 70. For "horz" the height is forced to 30 both times, giving 60 x 30 and 90 x 30.
    TSize afterChange, afterSetBounds;
  } cases[] = {
      {"fixed", {20, 10}, {20, 10}},
      {"horz", {60, 30}, {90, 30}},
      {"vert", {40, 45}, {40, 70}},
  };
  for (const auto& c : cases) {
    auto* control = Add<Windowed>(Bounds(10, 10, 60, 45));
    control->SetSkinDataName(c.name);
    control->SetSkinData(&skin.Skin());
    EXPECT_EQ((TSize{control->Width(), control->Height()}), c.afterChange) << c.name;
    // Asks for a size the face may not allow, to show that the forcing applies to later resizes
    // and not just to the moment the skin is set.
    control->SetBounds(5, 5, 90, 70);
    EXPECT_EQ((TSize{control->Width(), control->Height()}), c.afterSetBounds) << c.name;
    control->SetDefaultWidth(33);
    EXPECT_EQ(control->DefaultWidth(), 33);
    EXPECT_EQ(control->Width(), c.afterSetBounds.cx) << "a skinned control only stores DefaultWidth";
    delete control;
  }
  auto* plain = Add<Windowed>(Bounds(10, 10, 60, 45));
  plain->SetDefaultHeight(21);
  EXPECT_EQ(plain->Height(), 21) << "an unskinned control takes DefaultHeight";
}

TEST_F(SkinBases, AlphaBlendEndsShowTheFaceOrTheParent) {
  NinePart("panel");
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  control->SetSkinDataName("panel");
  control->SetSkinData(&skin.Skin());
  // Form point (11, 11) is (1, 1) in the control, inside the red corner. The opaque colour is
  // taken first as the reference for full alpha.
  const TColor opaque = PixelAt(Capture(), 11, 11);
  ASSERT_EQ(opaque, kRed);
  control->SetAlphaBlend(true);
  control->SetAlphaBlendValue(255);
  EXPECT_EQ(PixelAt(Capture(), 11, 11), opaque);
  control->SetAlphaBlendValue(0);
  EXPECT_EQ(PixelAt(Capture(), 11, 11), Rgb(clWhite)) << "the form's white shows through";
  control->SetAlphaBlendValue(128);
  const TColor mixed = PixelAt(Capture(), 11, 11);
  // Red over white leaves the red byte at 255 for any alpha. The green byte, next above it, comes
  // from the white alone: 255 * (255 - 128) / 255 = 127, with 1 allowed for rounding.
  EXPECT_EQ(mixed & 0xFF, 0xFFu);
  EXPECT_NEAR(int((mixed >> 8) & 0xFF), 127, 1);
}

TEST_F(SkinBases, BorderStripsPaintTheSameFaceAndBlendThroughTheOffscreenPath) {
  NinePart("panel");
  auto* strips = Add<Windowed>(Bounds(10, 10, 100, 60));
  strips->SetSkinDataName("panel");
  // Set before the skin, so that the first skinned paint already goes through the strip path.
  strips->BorderStripPaint = true;
  strips->SetSkinData(&skin.Skin());
  auto pixels = Capture();
  skintest::ControlTest::SaveShot(pixels, "border-strips");
  EXPECT_EQ(PixelAt(pixels, 12, 12), kRed);
  // The offsets add the control's own position of 10. Inside the 100 x 60 control the client spans
  // (10, 10)-(90, 50), so (50, 30) lies in it, while (2, 2) and (95, 55) lie in opposite corners.
  EXPECT_EQ(PixelAt(pixels, 10 + 50, 10 + 30), kBlue) << "the client tiles";
  EXPECT_EQ(PixelAt(pixels, 10 + 95, 10 + 55), kRed);
  strips->SetAlphaBlend(true);
  strips->SetAlphaBlendValue(0);
  EXPECT_EQ(PixelAt(Capture(), 10 + 50, 10 + 30), Rgb(clWhite));
}

TEST_F(SkinBases, AZeroSizeClientTileIsNotTiled) {
  auto* r = NinePart("panel");
  // Left equals right, so the client tile is 0 wide and a loop stepping by the tile's width would
  // not advance. The test passes when Capture returns and a paint was counted.
  r->clientrect = Rect(10, 10, 10, 20);
  auto* strips = Add<Windowed>(Bounds(10, 10, 100, 60));
  strips->SetSkinDataName("panel");
  strips->BorderStripPaint = true;
  strips->SetSkinData(&skin.Skin());
  Capture();
  EXPECT_GE(strips->paints, 1);
}

// A template because the two probes share no base of their own beyond the general control classes;
// the check needs no more than Left and Top to turn control points into form points.
template <class T>
void CheckVerticalStretch(SkinBases& test, T* control, const std::shared_ptr<platform::gdi::Surface>& pixels) {
  (void)test;
  // The blue client (20 x 10) stretched to 80 wide and repeated down: blue across the client.
  for (int y : {20, 29, 30, 45}) {
    // x 11 and 88 lie just inside the client's edges at 10 and 90. With tiles 10 high starting at
    // y 10, rows 29 and 30 sit on both sides of a seam.
    EXPECT_EQ(PixelAt(pixels, control->Left() + 11, control->Top() + y), kBlue) << "y " << y;
    EXPECT_EQ(PixelAt(pixels, control->Left() + 88, control->Top() + y), kBlue) << "y " << y;
  }
}

TEST_F(SkinBases, AVerticalClientStretchRepeatsDownwardsInBothFamilies) {
  auto* r = NinePart("panel");
  r->stretcheffect = true;
  r->stretchtype = spstVert;
  auto* windowed = Add<Windowed>(Bounds(5, 5, 100, 60));
  windowed->SetSkinDataName("panel");
  windowed->SetSkinData(&skin.Skin());
  auto* windowless = Add<Windowless>(Bounds(5, 100, 100, 60));
  windowless->SetSkinDataName("panel");
  windowless->SetSkinData(&skin.Skin());
  // One capture serves both controls, since they stand apart on the form: y 5 to 65 and y 100 to
  // 160.
  auto pixels = Capture();
  skintest::ControlTest::SaveShot(pixels, "stretch");
  CheckVerticalStretch(*this, windowed, pixels);
  CheckVerticalStretch(*this, windowless, pixels);
}

TEST_F(SkinBases, TheWindowRegionFollowsTheMask) {
  auto* r = Fixed("fixed");
  // Mask: the left half of the 20 x 10 face.
  std::vector<std::string> rows(10, std::string(10, '#') + std::string(10, '.'));
  // AddPicture returns the index of the new picture, which the record then names as its mask.
  r->maskpictureindex = skin.AddPicture(skintest::MaskFromPattern(rows));
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  control->SetSkinDataName("fixed");
  control->SetSkinData(&skin.Skin());
  // GetWindowRgn below asks the real window, so the window has to exist first.
  control->HandleNeeded();
  // GetWindowRgn copies into a region that must already exist. The copy belongs to the test, which
  // deletes it at the end.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(control->Handle(), probe), ERROR);
  RECT box{};
  GetRgnBox(probe, &box);
  // The face forces the window to 20 x 10 and the mask keeps its left half, so the region's box is
  // 10 x 10 rather than the 60 x 40 asked for.
  EXPECT_EQ(box, Rect(0, 0, 10, 10));
  for (int i = 0; i < 20; ++i) control->SetBounds(10, 10, 30 + i, 40);  // every old region freed once
  // Changing the record does nothing by itself; ChangeSkinData makes the control read it again and
  // drop the region.
  r->maskpictureindex = -1;
  control->ChangeSkinData();
  EXPECT_EQ(control->WindowRegion(), nullptr);
  EXPECT_EQ(GetWindowRgn(control->Handle(), probe), ERROR) << "the region is removed";
  DeleteObject(probe);
}

TEST_F(SkinBases, ParentBackgroundChangesReachOnlyBlendedControls) {
  NinePart("panel");
  auto* outer = Add<Windowed>(Bounds(10, 10, 200, 150));
  // Hidden, so that nothing but the relay makes its window.
  auto* inner = new Windowed(Form());
  // Hidden before it gets its parent, because a visible child of a showing window would get its
  // own window at once.
  inner->SetVisible(false);
  inner->SetBounds(10, 10, 50, 40);
  inner->SetParent(outer);
  auto* flat = Add<Windowless>(Bounds(70, 10, 50, 40), outer);
  flat->SetAlphaBlend(true);
  ASSERT_FALSE(inner->HandleAllocated()) << "no window is made before it is needed";
  const int outerPaints = outer->paints, flatPaints = flat->paints;
  // While outer is opaque the message stops there: no repaint, and no window made for inner.
  outer->Perform(WM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_EQ(outer->paints, outerPaints) << "an opaque control ignores it";
  EXPECT_FALSE(inner->HandleAllocated());
  outer->SetAlphaBlend(true);
  Pump();
  // The baselines are taken anew, because switching the blend on may itself repaint outer and what
  // lies on it.
  const int before = outer->paints, flatBefore = flat->paints;
  outer->Perform(WM_CHECKPARENTBG, 0, 0);
  Pump();
  EXPECT_GT(outer->paints, before);
  EXPECT_TRUE(inner->HandleAllocated()) << "the relay creates child windows on its way";
  EXPECT_GT(flat->paints, flatBefore) << "a blended windowless child repaints";
  (void)flatPaints;
  const int moved = flat->paints;
  flat->Perform(WM_MOVE, 0, 0);
  // Checked without a Pump, so the repaint has to happen inside Perform and not through a queued
  // paint.
  EXPECT_GT(flat->paints, moved);
  flat->SetAlphaBlend(false);
  const int opaque = flat->paints;
  flat->Perform(WM_MOVE, 0, 0);
  flat->Perform(WM_CHECKPARENTBG, 0, 0);
  EXPECT_EQ(flat->paints, opaque) << "an opaque windowless control does neither";
}

TEST_F(SkinBases, SkinCursorsCountFromTheSkinsStartIndex) {
  auto* r = NinePart("panel");
  // The skin's cursors are numbered from here: a record with cursorindex 2 gives the control
  // cursor 10 + 2 = 12.
  skin.Skin().startcursorindex = 10;
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  control->UseSkinCursor = true;
  control->SetCursor(crHandPoint);
  control->SetSkinDataName("panel");
  control->SetSkinData(&skin.Skin());
  // The record's cursorindex is -1, and with UseSkinCursor on this puts the default cursor in
  // place of the hand set earlier.
  EXPECT_EQ(control->Cursor(), crDefault);
  r->cursorindex = 2;
  control->ChangeSkinData();
  EXPECT_EQ(control->Cursor(), TCursor(12));
}

TEST_F(SkinBases, MouseEnterAndLeaveFireTheirEvents) {
  auto* control = Add<Windowed>(Bounds(10, 10, 60, 40));
  // The event log writes the sender's name in brackets, so the control needs one for the expected
  // entries.
  control->SetName("panel1");
  control->OnMouseEnter = events.Notify("OnMouseEnter");
  control->OnMouseLeave = events.Notify("OnMouseLeave");
  control->Perform(CM_MOUSEENTER, 0, 0);
  control->Perform(CM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"OnMouseEnter(panel1)", "OnMouseLeave(panel1)"}));
}

}  // namespace basestest
