// The skinned frame: its background from the skin's form picture through the frame's taken-over
// window procedure (tiled, stretched by type, the client piece for a missing picture, the
// button face without a skin), and the hand-over of a second skin to the frame's controls.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "SkinnedFormTestSupport.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/GraphicSkinControl.h"
#include "skin/controls/SkinControl.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/forms/SkinFrame.h"

// These tests drive a skin component attached to a frame and read the outcome from pixels or call
// counts. The painting tests change one shared in-memory skin, send the frame an erase message
// aimed at a bitmap, and look at single pixels; a coordinate picture encodes each pixel's own
// position in its colour, so a result tells which source pixel landed there. The relay tests put
// controls on the frame and count the skin changes and background checks they receive. The
// component must be created after its frame, because it works on its owner.
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
// Both operators stay in the global namespace beside POINT: the gtest templates find them there by
// argument-dependent lookup, which would not look inside the unnamed namespace below.
inline std::ostream& operator<<(std::ostream& out, const POINT& p) { return out << "(" << p.x << "," << p.y << ")"; }

namespace {

using formtest::SkinnedFormGui;
using skintest::CoordinateColor;
using skintest::CoordinateOf;

// A windowed skinned control that counts the skin changes it goes through.
class CountingControl : public TspSkinControl {
 public:
  explicit CountingControl(TComponent* owner) : TspSkinControl(owner) {}
  void ChangeSkinData() override {
    ++changes;
    TspSkinControl::ChangeSkinData();
  }
  // Clearing formRelay makes the control one that a form's relay passes over, so a test can tell a
  // frame's relay from a form's.
  bool ClientReachedByFormRelay() const override { return formRelay; }
  // The base class is not called, so a check is only counted and has no other effect.
  void CheckParentBackground() override { ++backgroundChecks; }
  int changes = 0;
  int backgroundChecks = 0;
  bool formRelay = true;
};

class SkinFrame : public SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    form->Show();
    frame = new TFrame(form);
    frame->SetParent(form);
    frame->SetBounds(10, 10, 200, 120);
    component = new TspSkinFrame(frame);
    // Messages left from creating the windows are handled here, before a test starts to observe
    // anything.
    Pump();
  }
  // The skin's form picture is a coordinate picture; the active pictures are coordinate pictures
  // of the given sizes, and an empty one for size 0.
  TspSkinData& Skin(int bgpictureindex, bool stretch, TspStretchType type, TRect clientrect = TRect{10, 10, 40, 30}) {
    // Every call rewrites and returns the same skin object. A test can therefore call this again
    // without SetSkinData, and a component already holding the skin sees the new values at its
    // next paint.
    TspSkinData& s = memory.Skin();
    s.PictureBitmap = skintest::CoordinateBitmap(100, 100);
    s.clientrect = clientrect;
    s.bgpictureindex = bgpictureindex;
    s.stretcheffect = stretch;
    s.stretchtype = type;
    return s;
  }
  // What the frame's window procedure paints on WM_ERASEBKGND over white, and its answer.
  std::unique_ptr<TBitmap> Erase(LRESULT* answer = nullptr) {
    auto bitmap = skintest::SolidBitmap(frame->Width(), frame->Height(), clWhite);
    // SendMessage returns only after the window procedure has run, so the bitmap is finished here.
    // The message carries the device context to paint on in its WPARAM.
    const LRESULT result =
        SendMessage(frame->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(bitmap->Canvas()->Handle()), 0);
    if (answer) *answer = result;
    return bitmap;
  }
  static TColor At(TBitmap& b, int x, int y) { return skintest::PixelOf(b, x, y); }

  TFrame* frame = nullptr;
  TspSkinFrame* component = nullptr;
  skintest::MemorySkin memory;
};

TEST_F(SkinFrame, BackgroundPictureIsTiledFromTheTopLeftWithoutStretchEffect) {
  const int index = memory.AddPicture(skintest::CoordinateBitmap(30, 20));
  // The full stretch type is given on purpose while the effect is off: the type must then have no
  // influence.
  component->SetSkinData(&Skin(index, false, spstFull));
  // Starting from -1 shows that the 0 checked below really came from the window procedure.
  LRESULT answer = -1;
  auto b = Erase(&answer);
  EXPECT_EQ(answer, 0);
  // 200 x 120 client: 7 columns and 6 rows of 30 x 20, the last column cut.
  for (const TPoint p : {TPoint{0, 0}, TPoint{29, 19}, TPoint{30, 0}, TPoint{95, 47}, TPoint{199, 119}, TPoint{181, 100}})
    EXPECT_EQ(At(*b, p.x, p.y), CoordinateColor(p.x % 30, p.y % 20)) << p.x << "," << p.y;
}

TEST_F(SkinFrame, HorizontalStretchFillsTheHeightAndRepeatsAcross) {
  const int index = memory.AddPicture(skintest::CoordinateBitmap(30, 20));
  component->SetSkinData(&Skin(index, true, spstHorz));
  auto b = Erase();
  for (const int x : {0, 29, 30, 95, 199}) {
    EXPECT_EQ(CoordinateOf(At(*b, x, 0)), (TPoint{x % 30, 0})) << x;
    // The picture's last row reaches the frame's bottom: its 20 rows over 120.
    EXPECT_EQ(CoordinateOf(At(*b, x, 119)), (TPoint{x % 30, 19})) << x;
    // Each source row covers 120 / 20 = 6 frame rows, so frame row 60 shows source row 60 / 6 =
    // 10.
    EXPECT_EQ(CoordinateOf(At(*b, x, 60)).y, 10) << x;
  }
}

TEST_F(SkinFrame, VerticalAndFullStretchFillTheWidth) {
  const int index = memory.AddPicture(skintest::CoordinateBitmap(40, 30));
  component->SetSkinData(&Skin(index, true, spstVert));
  auto b = Erase();
  EXPECT_EQ(CoordinateOf(At(*b, 199, 0)), (TPoint{39, 0}));
  EXPECT_EQ(CoordinateOf(At(*b, 0, 31)), (TPoint{0, 1})) << "repeated down from y = 0";
  // Across, 40 columns fill 200, five pixels each: x 100 gives column 100 / 5 = 20. Downwards the
  // picture repeats every 30 rows, which is why y 31 gave row 1 above.
  EXPECT_EQ(CoordinateOf(At(*b, 100, 119)).x, 20);

  // The component keeps its skin; only the fields change, and the next erase must read them
  // afresh.
  Skin(index, true, spstFull);
  b = Erase();
  EXPECT_EQ(CoordinateOf(At(*b, 199, 119)), (TPoint{39, 29}));
  // Now both axes stretch: 100 / 5 = 20 across and 60 / (120 / 30) = 15 down.
  EXPECT_EQ(CoordinateOf(At(*b, 100, 60)), (TPoint{20, 15}));
}

struct FallbackCase {
  const char* name;
  int bgpictureindex;
  bool emptyPicture;
  TRect clientrect;
  bool clientPiece;  // else the button face
};

TEST_F(SkinFrame, MissingPictureFallsBackToTheClientPieceOrTheButtonFace) {
  const int index = memory.AddPicture(std::make_unique<TBitmap>());
  // The table below relies on this index: 0 names the picture without a size, and with one picture
  // present 3, 5 and 1 << 30 all lie past the end.
  ASSERT_EQ(index, 0);
  const FallbackCase cases[] = {
      {"no picture", -1, false, TRect{10, 10, 40, 30}, true},
      {"index past the pictures", 5, false, TRect{10, 10, 40, 30}, true},
      {"index far past", 1 << 30, false, TRect{10, 10, 40, 30}, true},
      {"empty picture", 0, true, TRect{10, 10, 40, 30}, true},
      {"empty client piece", -1, false, TRect{10, 10, 10, 30}, false},
      {"past the pictures, empty client piece", 3, false, TRect{}, false},
  };
  for (const FallbackCase& c : cases) {
    component->SetSkinData(&Skin(c.bgpictureindex, false, spstFull, c.clientrect));
    auto b = Erase();
    for (const TPoint p : {TPoint{0, 0}, TPoint{45, 33}, TPoint{199, 119}}) {
      // The client piece is 30 x 20 and starts at (10,10). Point (45,33) thus expects source pixel
      // (10 + 15, 10 + 13) = (25,23). The system colour is resolved to its RGB value because that
      // is what a bitmap pixel holds.
      const TColor expected = c.clientPiece ? CoordinateColor(10 + p.x % 30, 10 + p.y % 20) : TColor(ColorToRGB(clBtnFace));
      EXPECT_EQ(At(*b, p.x, p.y), expected) << c.name << " at " << p.x << "," << p.y;
    }
  }
}

TEST_F(SkinFrame, WithoutASkinTheFrameShowsTheButtonFace) {
  auto b = Erase();
  EXPECT_EQ(At(*b, 5, 5), TColor(ColorToRGB(clBtnFace)));
  // A skin object with nothing loaded must look the same as no skin at all.
  TspSkinData empty(nullptr);
  component->SetSkinData(&empty);
  b = Erase();
  EXPECT_EQ(At(*b, 199, 119), TColor(ColorToRGB(clBtnFace)));
}

TEST_F(SkinFrame, DrawBackgroundOffLeavesTheBackgroundUnerased) {
  component->SetSkinData(&Skin(-1, false, spstFull));
  component->DrawBackground = false;
  LRESULT answer = -1;
  auto b = Erase(&answer);
  // The answer is 0 whether or not anything was painted, so only the white pixels below show the
  // difference.
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(At(*b, 5, 5), clWhite);
  EXPECT_EQ(At(*b, 150, 100), clWhite);
}

TEST_F(SkinFrame, GoingComponentGivesTheFrameItsOwnProcedureBack) {
  component->SetSkinData(&Skin(-1, false, spstFull));
  // This proves that the component was painting before it goes; otherwise the checks after the
  // deletion would show nothing.
  ASSERT_EQ(At(*Erase(), 0, 0), CoordinateColor(10, 10));
  delete component;
  component = nullptr;
  auto b = Erase();
  EXPECT_NE(At(*b, 0, 0), CoordinateColor(10, 10));
  EXPECT_NE(At(*b, 0, 0), clWhite) << "the frame's own procedure erases";
}

TEST_F(SkinFrame, OnAnotherOwnerTheComponentOnlyStoresTheControlsSkin) {
  // Stored callables cannot be compared with each other, so the name of the held type stands for
  // the procedure. A replacement by the component would change it.
  auto before = form->WindowProc.target_type().name();
  auto* loose = new TspSkinFrame(form);
  EXPECT_EQ(loose->Frame(), nullptr);
  EXPECT_STREQ(form->WindowProc.target_type().name(), before);
  auto* control = new CountingControl(form);
  control->SetParent(form);
  TspSkinData other(nullptr);
  // Marked as not empty, so that emptiness cannot be the reason why the control below stays
  // without a skin.
  other.Empty = false;
  loose->SetCtrlsSkinData(&other);
  EXPECT_EQ(loose->CtrlsSkinData(), &other);
  EXPECT_EQ(control->SkinData(), nullptr);
  delete loose;
}

TEST_F(SkinFrame, ControlsSkinGoesToTheFramesSkinnedControlsOnce) {
  auto* control = new CountingControl(frame);
  control->SetParent(frame);
  // Reached only by a frame's relay, as the cool bar and the rich edit are.
  auto* frameOnly = new CountingControl(frame);
  frameOnly->SetParent(frame);
  frameOnly->formRelay = false;
  // Placed on the frame but owned by the form: not the frame's.
  auto* foreign = new CountingControl(form);
  foreign->SetParent(frame);
  auto* graphic = new TspGraphicSkinControl(frame);
  graphic->SetParent(frame);
  auto* bevel = new TspSkinBevel(frame);
  bevel->SetParent(frame);
  TspSkinData& skin = memory.Skin();
  component->SetCtrlsSkinData(&skin);
  EXPECT_EQ(graphic->SkinData(), &skin);
  EXPECT_EQ(bevel->SkinData(), &skin);
  EXPECT_EQ(control->SkinData(), &skin);
  EXPECT_EQ(frameOnly->SkinData(), &skin);
  EXPECT_EQ(foreign->SkinData(), nullptr);
  EXPECT_EQ(control->changes, 1);
  EXPECT_EQ(frameOnly->changes, 1);
  // The counts must stay at 1, since handing over the same pointer is no change.
  component->SetCtrlsSkinData(&skin);
  EXPECT_EQ(control->changes, 1) << "the same skin again re-skins nothing";
  EXPECT_EQ(frameOnly->changes, 1);
}

TEST_F(SkinFrame, ControlAlreadyOnTheSkinIsNotTouched) {
  TspSkinData& skin = memory.Skin();
  // The record must exist before any label takes the skin, because the label looks up its index at
  // that moment. As the first record it gets index 0.
  memory.AddControl<TspDataSkinStdLabelControl>("stdlabel");
  auto* onSkin = new TspSkinStdLabel(frame);
  onSkin->SetParent(frame);
  auto* elsewhere = new TspSkinStdLabel(frame);
  elsewhere->SetParent(frame);
  onSkin->SetSkinData(&skin);
  ASSERT_EQ(onSkin->SkinRecordIndex(), 0);
  // A look-up now would find nothing: the label shows whether it was re-skinned.
  onSkin->SkinDataName = "nosuch";
  auto* counting = new CountingControl(frame);
  counting->SetParent(frame);
  counting->SetSkinData(&skin);
  // Read after the control took the skin itself, so that change is not charged to the hand-over.
  const int changes = counting->changes;
  component->SetCtrlsSkinData(&skin);
  EXPECT_EQ(onSkin->SkinRecordIndex(), 0);
  EXPECT_EQ(counting->changes, changes);
  EXPECT_EQ(elsewhere->SkinData(), &skin);
  EXPECT_EQ(elsewhere->SkinRecordIndex(), 0);
}

TEST_F(SkinFrame, ResizingAStretchedBackgroundLetsTheControlsShowItAnew) {
  auto* control = new CountingControl(frame);
  control->SetParent(frame);
  control->SetBounds(5, 5, 40, 20);
  control->HandleNeeded();
  component->SetSkinData(&Skin(-1, false, spstFull));
  frame->SetBounds(10, 10, 220, 130);
  Pump();
  EXPECT_EQ(control->backgroundChecks, 0) << "a tiled background stays where it was";
  // Stretching ties what lies behind a control to the frame's size: x 110 falls on column 15 of
  // the 30-wide piece at width 220, but on 13.75 at width 240. Tiles start at the top left and do
  // not move.
  Skin(-1, true, spstFull);
  frame->SetBounds(10, 10, 240, 140);
  Pump();
  EXPECT_EQ(control->backgroundChecks, 1);
}

TEST_F(SkinFrame, SkinChangeRepaintsTheFrame) {
  component->SetSkinData(&Skin(-1, false, spstFull));
  Pump();
  RECT pending{};
  // Nothing may be pending beforehand, or the check after the skin change would pass without it.
  ASSERT_FALSE(GetUpdateRect(frame->Handle(), &pending, FALSE));
  component->ChangeSkinData();
  EXPECT_TRUE(GetUpdateRect(frame->Handle(), &pending, FALSE));
  Pump();
}

TEST_F(SkinFrame, GoingControlsSkinIsForgotten) {
  auto other = std::make_unique<TspSkinData>(nullptr);
  component->SetCtrlsSkinData(other.get());
  // The skin dies while the component still refers to it, so the component has to drop its pointer
  // by itself. The controls' skin and the frame's own skin are separate references, each tested in
  // turn.
  other.reset();
  EXPECT_EQ(component->CtrlsSkinData(), nullptr);
  auto own = std::make_unique<TspSkinData>(nullptr);
  component->SetSkinData(own.get());
  own.reset();
  EXPECT_EQ(component->SkinData(), nullptr);
  // Painting after the skin's end must not reach for it, and falls back to the button face.
  EXPECT_EQ(At(*Erase(), 5, 5), TColor(ColorToRGB(clBtnFace)));
}

}  // namespace
