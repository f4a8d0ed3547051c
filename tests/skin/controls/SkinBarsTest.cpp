// The skinned control bar and cool bar: the plain look without a record, the skinned frame and its
// insets, the background tiled or stretched, band frames, grips, band texts, recreation on a skin
// change, and a skin freed before the bar.
#include <gtest/gtest.h>

#include <memory>

#include "skin/controls/SkinBars.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/Rebar.h"

namespace skinbarstest {

using skintest::PixelAt;
using skintest::Rgb;

// Each piece of the test pictures has its own colour, so a single pixel tells which piece was
// drawn there.
constexpr TColor kRed = TColor(0x0000FF), kBlue = TColor(0xFF0000), kGreen = TColor(0x00FF00);
constexpr TColor kYellow = TColor(0x00FFFF), kMagenta = TColor(0xFF00FF), kCyan = TColor(0xFFFF00);
constexpr TColor kOrange = TColor(0x0080FF), kPurple = TColor(0x800080), kTeal = TColor(0x808000);

// Counts the windows a bar makes.
template <class Bar>
class Counting : public Bar {
 public:
  using Bar::Bar;
  // Goes up once per CreateWnd call, the first creation included, so tests compare it with an
  // earlier reading.
  int windows = 0;

 protected:
  void CreateWnd() override {
    ++windows;
    Bar::CreateWnd();
  }
};

// Counts WM_CHECKPARENTBG, windowed or not.
template <class Base>
class BackgroundProbe : public Base {
 public:
  using Base::Base;
  int checks = 0;
  // Counts the message and passes it on, so the probe behaves as its base does. Dispatch is
  // overridden rather than a window procedure because a graphic control has no window.
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_CHECKPARENTBG) ++checks;
    Base::Dispatch(message);
  }
};

class SkinBars : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Picture 0, 80 x 40: the bar's face (0,0)-(40,40), red with a blue client (4,4)-(36,36)
    // whose top-left 2 x 2 pixels are yellow; the band item (40,0)-(80,20), green with a magenta
    // grip zone (40,0)-(51,20); the grips (40,20)-(46,40) (vertical) and (50,20)-(80,26) cyan.
    auto picture = skintest::SolidBitmap(80, 40, kRed);
    TCanvas* c = picture->Canvas();
    // Later fills paint over earlier ones, so the order matters: blue before its yellow corner,
    // green before the magenta grip zone.
    auto fill = [c](TRect r, TColor color) {
      c->Brush()->SetColor(color);
      c->FillRect(r);
    };
    fill(Rect(4, 4, 36, 36), kBlue);
    fill(Rect(4, 4, 6, 6), kYellow);
    fill(Rect(40, 0, 80, 20), kGreen);
    fill(Rect(40, 0, 51, 20), kMagenta);
    fill(Rect(40, 20, 46, 40), kCyan);
    fill(Rect(50, 20, 80, 26), kCyan);
    skin.AddPicture(std::move(picture));
    // Picture 1: a 10 x 10 orange background; picture 2: empty.
    skin.AddPicture(skintest::SolidBitmap(10, 10, kOrange));
    // Index 2 therefore exists but has nothing to draw, unlike an index beyond the list.
    skin.AddPicture(std::make_unique<TBitmap>());
    // Highlight and shadow colour the raised grip lines of the cool bar, and the button text
    // colour its band captions.
    skin.Skin().SkinColors = std::make_unique<TspSkinColors>();
    skin.Skin().SkinColors->cbtnhighlight = kPurple;
    skin.Skin().SkinColors->cbtnshadow = kTeal;
    skin.Skin().SkinColors->cbtntext = kRed;
  }
  // Adds the record to the fixture's skin and returns it, so a test can change single fields
  // before it hands the skin to a bar.
  TspDataSkinControlBar* Record(const std::string& name = "controlbar") {
    auto* r = skin.AddControl<TspDataSkinControlBar>(name);
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 40, 40);
    r->clientrect = Rect(4, 4, 36, 36);
    // The four points leave a margin of 4 pixels on every side of the 40 x 40 face, matching
    // clientrect.
    r->lefttoppoint = TPoint{4, 4};
    r->righttoppoint = TPoint{36, 4};
    r->leftbottompoint = TPoint{4, 36};
    r->rightbottompoint = TPoint{36, 36};
    r->itemrect = Rect(40, 0, 80, 20);
    // No background picture, so the client piece of the face itself is tiled.
    r->bgpictureindex = -1;
    return r;
  }
  // The client's pixel (x, y) of a windowed control in a capture of its window.
  static TColor ClientPixel(const std::shared_ptr<platform::gdi::Surface>& pixels, TWinControl* control, int x, int y) {
    // A capture starts at the window's corner, not the client's. The point goes to screen
    // coordinates and back by the window's origin: with a frame of 4 pixels, client (0,0) is pixel
    // (4,4).
    RECT window{};
    GetWindowRect(control->Handle(), &window);
    POINT p{x, y};
    ClientToScreen(control->Handle(), &p);
    return PixelAt(pixels, p.x - window.left, p.y - window.top);
  }

  skintest::MemorySkin skin;
};

// ---- control bar ----

TEST_F(SkinBars, WithoutAUsableRecordTheControlBarPaintsAsThePlainOne) {
  struct Case {
    const char* what;
    bool withSkin;
    bool panelRecord;
  } cases[] = {{"no skin", false, false}, {"a skin without the record", true, false}, {"a record of another class", true, true}};
  for (const auto& c : cases) {
    // Made anew for each case and declared before the bar, which is deleted at the end of the pass
    // while this skin still exists.
    skintest::MemorySkin other;
    if (c.panelRecord) other.AddControl<TspDataSkinPanelControl>("controlbar");
    // A plain bar and a skinned one of the same size, each with a child at the same place, so any
    // difference in layout or painting comes from the skinned class.
    auto* plain = Add<TControlBar>(Bounds(10, 10, 160, 60));
    auto* child = Add<TCustomControl>(Bounds(20, 10, 40, 20), plain);
    auto* bar = Add<TspSkinControlBar>(Bounds(10, 90, 160, 60));
    auto* twin = Add<TCustomControl>(Bounds(20, 10, 40, 20), bar);
    if (c.withSkin) bar->SetSkinData(&other.Skin());
    EXPECT_FALSE(bar->Skinned()) << c.what;
    EXPECT_EQ(twin->BoundsRect(), child->BoundsRect()) << c.what;
    auto pixels = Capture();
    // Each origin is the client corner in the form's coordinates, so the two bars are compared
    // pixel by pixel from the same starting point.
    const TPoint plainOrigin = Form()->ScreenToClient(plain->ClientToScreen(Point(0, 0)));
    const TPoint barOrigin = Form()->ScreenToClient(bar->ClientToScreen(Point(0, 0)));
    // Counting gives one failure with a number instead of up to 7500 failures for the 150 x 50
    // pixels.
    int differences = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 150; ++x)
        if (PixelAt(pixels, plainOrigin.x + x, plainOrigin.y + y) != PixelAt(pixels, barOrigin.x + x, barOrigin.y + y))
          ++differences;
    EXPECT_EQ(differences, 0) << c.what;
    delete plain;
    delete bar;
  }
}

TEST_F(SkinBars, TheSkinBevelFrameTakesTheRecordsMarginsAndNeverANegativeClient) {
  Record();
  struct Case {
    const char* what;
    bool bevel;
    int width, height;
    // The frame takes 4 pixels from each side: 120 x 50 leaves 112 x 42. For 6 x 5 the sums would
    // be -2 and -3, and both are held at 0.
    SIZE client;
  } cases[] = {
      {"no bevel: the whole window", false, 120, 50, {120, 50}},
      {"bevel: the margins go", true, 120, 50, {112, 42}},
      {"bevel on a bar smaller than the margins", true, 6, 5, {0, 0}},
  };
  for (const auto& c : cases) {
    auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, c.width, c.height));
    bar->SetSkinBevel(c.bevel);
    bar->SetSkinData(&skin.Skin());
    Pump();
    RECT client{};
    GetClientRect(bar->Handle(), &client);
    EXPECT_EQ((SIZE{client.right, client.bottom}), c.client) << c.what;
    // The smallest bar is all margin and has no client to look at, so only its size is checked.
    if (c.width > 10) {
      auto pixels = Capture(bar);
      // With the frame the window's corner is the red frame, else the client piece's yellow tile.
      EXPECT_EQ(PixelAt(pixels, 0, 0), c.bevel ? kRed : kYellow) << c.what;
      // Without the frame the far corner is (119,49), which is (23,17) within its 32 x 32 tile and
      // so blue, clear of the yellow corner.
      EXPECT_EQ(PixelAt(pixels, c.width - 1, c.height - 1), c.bevel ? kRed : kBlue) << c.what;
    }
    delete bar;
  }
}

TEST_F(SkinBars, TheClientPieceIsTiledWithTheLastTilesCutAndABadPictureIndexTilesItToo) {
  auto* record = Record();
  // No picture, an index past the three pictures, and the empty picture: all three fall back to
  // the client piece.
  for (int index : {-1, 7, 2}) {
    record->bgpictureindex = index;
    auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, 70, 40));
    bar->SetSkinData(&skin.Skin());
    auto pixels = Capture(bar);
    // 32 x 32 tiles: at 0, 32 and 64 across, 0 and 32 down; the last ones show only their start.
    for (TPoint p : {TPoint{0, 0}, TPoint{32, 0}, TPoint{64, 32}, TPoint{65, 33}})
      EXPECT_EQ(PixelAt(pixels, p.x, p.y), kYellow) << "index " << index << " at " << p.x << "," << p.y;
    // These points lie outside the 2 x 2 yellow corner of their tile: (63,31) is the last pixel of
    // the first tile, and (66,0) is (2,0) in the third.
    for (TPoint p : {TPoint{2, 2}, TPoint{63, 31}, TPoint{69, 39}, TPoint{66, 0}})
      EXPECT_EQ(PixelAt(pixels, p.x, p.y), kBlue) << "index " << index << " at " << p.x << "," << p.y;
    delete bar;
  }
  // Index 1 is a usable picture, so it replaces the client piece. It is orange all over, so any
  // client pixel would do.
  record->bgpictureindex = 1;
  auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, 70, 40));
  bar->SetSkinData(&skin.Skin());
  EXPECT_EQ(PixelAt(Capture(bar), 65, 35), kOrange) << "a background picture";
}

TEST_F(SkinBars, EveryVisibleChildGetsABandFrameWithItsGripZone) {
  Record();
  auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, 200, 60));
  bar->SetSkinData(&skin.Skin());
  auto* child = Add<TCustomControl>(Bounds(40, 10, 50, 20), bar);
  auto* hidden = Add<TCustomControl>(Bounds(130, 10, 40, 20), bar);
  // The hidden child keeps its place in the bar, which lets the test look at the spot where its
  // band would be.
  hidden->SetVisible(false);
  Pump();
  const TRect band = TCustomControlBar::BandRect(child);
  // A band reaches 11 pixels to the left of its child for the grip and 2 on the other sides: a
  // child of 50 x 20 gets a band of 63 x 24.
  ASSERT_EQ(band, Rect(child->Left() - 11, child->Top() - 2, child->Left() + child->Width() + 2,
                       child->Top() + child->Height() + 2));
  auto pixels = Capture(bar);
  const int middle = (band.top + band.bottom) / 2;
  EXPECT_EQ(ClientPixel(pixels, bar, band.left, middle), kMagenta) << "the grip zone's first column";
  // The grip zone is 11 columns wide, offsets 0 to 10, both in the picture and on the bar, so it
  // is not stretched with the band.
  EXPECT_EQ(ClientPixel(pixels, bar, band.left + 10, middle), kMagenta) << "its last";
  EXPECT_EQ(ClientPixel(pixels, bar, band.left + 20, band.top), kGreen) << "the top strip";
  EXPECT_EQ(ClientPixel(pixels, bar, band.right - 1, middle), kGreen) << "the right strip";
  EXPECT_EQ(ClientPixel(pixels, bar, band.left + 20, band.bottom - 1), kGreen) << "the bottom strip";
  const TRect gone = TCustomControlBar::BandRect(hidden);
  // Two pixels in from the left would be inside the magenta grip zone if a band were drawn here.
  const TColor behind = ClientPixel(pixels, bar, gone.left + 2, (gone.top + gone.bottom) / 2);
  EXPECT_NE(behind, kMagenta) << "a hidden child has no band";
}

TEST_F(SkinBars, ResizingAStretchedBackgroundTellsEveryChild) {
  auto* record = Record();
  for (bool stretch : {false, true}) {
    // A stretched background changes everywhere when the bar is resized, so children that show it
    // through have to be told; a tiled one keeps its place.
    record->stretcheffect = stretch;
    auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, 200, 60));
    bar->SetSkinData(&skin.Skin());
    auto* windowed = Add<BackgroundProbe<TCustomControl>>(Bounds(20, 5, 30, 20), bar);
    auto* windowless = Add<BackgroundProbe<TGraphicControl>>(Bounds(80, 5, 30, 20), bar);
    Pump();
    // Setting up may already have sent the message, so the counts start again just before the
    // resize.
    windowed->checks = windowless->checks = 0;
    bar->SetWidth(260);
    // Only whether the message came is checked, not how often. The probe with a window and the one
    // without must agree.
    EXPECT_EQ(windowed->checks > 0, stretch) << "stretch " << stretch;
    EXPECT_EQ(windowless->checks > 0, stretch) << "stretch " << stretch;
    delete bar;
  }
}

TEST_F(SkinBars, FramePaintRequestsPaintOnlyWithARecord) {
  for (bool withRecord : {false, true}) {
    // Each pass has its own skin, with or without the record, and the bar is deleted before that
    // skin goes.
    skintest::MemorySkin own;
    if (withRecord) {
      own.AddPicture(skintest::SolidBitmap(40, 40, kRed));
      auto* r = own.AddControl<TspDataSkinControlBar>("controlbar");
      r->pictureindex = 0;
      r->skinrect = Rect(0, 0, 40, 40);
      r->clientrect = Rect(4, 4, 36, 36);
      r->lefttoppoint = TPoint{4, 4};
      r->righttoppoint = TPoint{36, 4};
      r->leftbottompoint = TPoint{4, 36};
      r->rightbottompoint = TPoint{36, 36};
    }
    auto* bar = Add<TspSkinControlBar>(Bounds(10, 10, 60, 30));
    bar->SetSkinBevel(true);
    bar->SetSkinData(&own.Skin());
    auto target = skintest::SolidBitmap(60, 30, clWhite);
    const LRESULT answer =
        SendMessage(bar->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(target->Canvas()->Handle()), kBeNcPaintParam);
    // The request is answered in both cases; only the painting depends on the record.
    EXPECT_EQ(answer, kBeNcPaintParam);
    EXPECT_EQ(skintest::PixelOf(*target, 0, 0), withRecord ? kRed : Rgb(clWhite)) << "record " << withRecord;
    // The client of the 60 x 30 bar runs from (4,4) to (56,26), so (30,15) is in the middle of it.
    EXPECT_EQ(skintest::PixelOf(*target, 30, 15), Rgb(clWhite)) << "the client is left out";
    // The same message with another lParam is not a frame request, so it gets the default answer
    // of 0.
    EXPECT_EQ(SendMessage(bar->Handle(), CM_BENCPAINT, 0, 5), 0) << "another request goes on";
    delete bar;
  }
}

TEST_F(SkinBars, ASkinFreedBeforeTheShownBarsIsForgotten) {
  // Built by hand on the heap so that the test decides when the skin is freed.
  auto own = std::make_unique<TspSkinData>(nullptr);
  own->Empty = false;
  own->ActivePictures.push_back(skintest::SolidBitmap(40, 40, kRed));
  auto* r = new TspDataSkinControlBar("controlbar");
  // The record is handed to the skin first; `r` still points to it, so the rectangles can be
  // filled in afterwards.
  own->ControlRecords.emplace_back(r);
  r->skinrect = Rect(0, 0, 40, 40);
  r->clientrect = Rect(4, 4, 36, 36);
  auto* controlBar = Add<TspSkinControlBar>(Bounds(10, 10, 100, 40));
  controlBar->SetSkinBevel(true);
  controlBar->SetSkinData(own.get());
  auto* coolBar = Add<TspSkinCoolBar>(Bounds(10, 60, 100, 40));
  coolBar->SetSkinData(own.get());
  Pump();
  // Makes sure that the record was in use, as the checks for an unskinned bar at the end would
  // otherwise prove nothing.
  ASSERT_TRUE(controlBar->Skinned());
  own.reset();
  EXPECT_EQ(controlBar->SkinData(), nullptr);
  EXPECT_EQ(coolBar->SkinData(), nullptr);
  // A resize and a repaint after the skin has gone go through the code that would use a leftover
  // pointer.
  controlBar->SetWidth(120);
  coolBar->Invalidate();
  Capture();
  EXPECT_FALSE(controlBar->Skinned());
  EXPECT_FALSE(coolBar->Skinned());
}

// ---- cool bar ----

class SkinCoolBars : public SkinBars {
 protected:
  // Pass false when the test has already added a record of its own, so that no second "controlbar"
  // record joins it.
  TspSkinCoolBar* CoolBar(bool withRecord = true) {
    if (withRecord) Record();
    auto* bar = Add<TspSkinCoolBar>(Bounds(10, 10, 300, 40));
    // Takes the bar out of the form's alignment, so that it is not docked to an edge.
    bar->SetAlign(alNone);
    bar->SetSkinData(&skin.Skin());
    return bar;
  }
};

TEST_F(SkinCoolBars, ABandWithoutTextOrImageGetsTheGripAndItsControlStartsAfterTheGripRoom) {
  auto* bar = CoolBar();
  // Putting a control into the bar creates its band, which is why one band is counted below
  // without a call to Add().
  auto* control = Add<TCustomControl>(Bounds(0, 0, 60, 24), bar);
  bar->UpdateBands();
  Pump();
  ASSERT_EQ(bar->Bands()->Count(), 1);
  // With neither text nor image the caption size is only the room for the grip, 9 pixels, and the
  // control starts right after it at x 9.
  EXPECT_EQ(bar->GetCaptionSize(bar->Bands()->Items(0)), 4 + 5);
  EXPECT_EQ(control->Left(), 9);
  auto pixels = Capture(bar);
  const int y = control->Top() + control->Height() / 2;
  // The grip zone runs from x 1 to 5; two raised lines from x 2: highlight then shadow, twice.
  EXPECT_EQ(ClientPixel(pixels, bar, 2, y), kPurple);
  EXPECT_EQ(ClientPixel(pixels, bar, 3, y), kTeal);
  EXPECT_EQ(ClientPixel(pixels, bar, 4, y), kPurple);
  EXPECT_EQ(ClientPixel(pixels, bar, 5, y), kTeal);
}

TEST_F(SkinCoolBars, OnlyBothGripRectanglesDrawTheSkinsGrip) {
  auto* record = Record();
  struct Case {
    const char* what;
    TRect h, v;
    TColor at1;
  } cases[] = {
      {"no grip rectangles", {}, {}, kPurple},
      {"only the horizontal one", Rect(50, 20, 80, 26), {}, kPurple},
      {"only the vertical one", {}, Rect(40, 20, 46, 40), kPurple},
      {"both", Rect(50, 20, 80, 26), Rect(40, 20, 46, 40), kCyan},
  };
  for (const auto& c : cases) {
    // The skin's grip needs both rectangles, even though this horizontal bar shows only one kind.
    // With one missing, the raised lines are drawn and x 2 is the first highlight.
    record->hgriprect = c.h;
    record->vgriprect = c.v;
    auto* bar = CoolBar(false);
    auto* control = Add<TCustomControl>(Bounds(0, 0, 60, 24), bar);
    bar->UpdateBands();
    auto pixels = Capture(bar);
    EXPECT_EQ(ClientPixel(pixels, bar, 2, control->Top() + 5), c.at1) << c.what;
    delete bar;
  }
}

TEST_F(SkinCoolBars, ChangingTheSkinAlwaysMakesTheWindowAgain) {
  Record();
  for (bool bevel : {false, true}) {
    auto* bar = Add<Counting<TspSkinCoolBar>>(Bounds(10, 10, 300, 40));
    // Both settings are tried because the window has to be made again even when no bevel changes
    // the frame.
    bar->SetSkinBevel(bevel);
    // Creates the window now, so that the first creation is not counted as a result of the skin
    // change.
    bar->HandleNeeded();
    const int before = bar->windows;
    bar->SetSkinData(&skin.Skin());
    // Exactly one more window, so a change of skin must not recreate it twice. Removing the skin
    // below costs one more.
    EXPECT_EQ(bar->windows, before + 1) << "bevel " << bevel;
    bar->SetSkinData(nullptr);
    EXPECT_EQ(bar->windows, before + 2) << "bevel " << bevel;
    delete bar;
  }
}

TEST_F(SkinCoolBars, BandTextsTakeTheSkinsButtonTextColour) {
  auto* bar = CoolBar();
  bar->Font()->SetHeight(16);
  auto* control = Add<TCustomControl>(Bounds(0, 0, 60, 24), bar);
  bar->Bands()->Items(0)->SetText("WWW");
  bar->UpdateBands();
  Pump();
  const int cs = bar->GetCaptionSize(bar->Bands()->Items(0));
  // More than the 9 pixels of a bare grip, so room for the text has been added.
  ASSERT_GT(cs, 9);
  auto pixels = Capture(bar);
  int textPixels = 0;
  for (int y = control->Top(); y < control->Top() + control->Height(); ++y)
    for (int x = 7; x < control->Left(); ++x)
      if (ClientPixel(pixels, bar, x, y) == kRed) ++textPixels;
  // Only pixels of the exact colour count and blended edges do not, so a low threshold is used
  // instead of an exact number.
  EXPECT_GT(textPixels, 10);
}

TEST_F(SkinCoolBars, ABandWithoutAControlShowsItsGripAndImage) {
  auto* bar = CoolBar();
  auto images = std::make_unique<TImageList>(nullptr);
  images->SetWidth(8);
  images->SetHeight(8);
  auto glyph = skintest::SolidBitmap(8, 8, kGreen);
  images->Add(glyph.get(), nullptr);
  bar->SetImages(images.get());
  TCoolBand* band = bar->Bands()->Add();
  band->SetImageIndex(0);
  Pump();
  RECT r{};
  // Without a control there is nothing to take positions from, so the rebar is asked for the
  // rectangle of band 0.
  ASSERT_TRUE(SendMessage(bar->Handle(), RB_GETRECT, 0, reinterpret_cast<LPARAM>(&r)));
  auto pixels = Capture(bar);
  const int y = (r.top + r.bottom) / 2;
  EXPECT_EQ(ClientPixel(pixels, bar, r.left + 2, y), kPurple) << "the grip";
  // The image follows the grip (x 5) after 2 pixels.
  EXPECT_EQ(ClientPixel(pixels, bar, r.left + 8, y), kGreen) << "the image";
  // The bar lives on after this test body, while the list is freed at its end, so the bar lets go
  // of it first.
  bar->SetImages(nullptr);
}

TEST_F(SkinCoolBars, AnImageListFreedBeforeTheBarIsForgotten) {
  auto* bar = CoolBar();
  auto images = std::make_unique<TImageList>(nullptr);
  bar->SetImages(images.get());
  // The band asks for image 0, so painting would look into the list if the bar still held it.
  bar->Bands()->Add()->SetImageIndex(0);
  Pump();
  images.reset();
  EXPECT_EQ(bar->Images(), nullptr);
  bar->Invalidate();
  // The band's image index is still 0, so this repaint has to cope with an index that has no list
  // behind it.
  Capture(bar);
}

}  // namespace skinbarstest
