// Painting of controls: a parent's image with the graphic siblings beneath a control, labels
// (auto-size, wrap, ellipsis, accelerators, the disabled look), bevels, images, and a small
// window composed on the headless host.
#include <algorithm>

#include "ControlsGuiSupport.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/LogCapture.h"
#include "win32/Rects.h"
#include "win32/ScopedSaveDC.h"

namespace ctltest {
namespace {

// SetUp hands this file to the platform as the font override. The label tests count ink pixels and
// stroke widths, so their limits hold only while the glyphs stay the same from machine to machine.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

class Painting : public ControlsGui {
 protected:
  void SetUp() override {
    ControlsGui::SetUp();
    // A fatal assertion here makes the test framework skip the test body but still run TearDown,
    // so a missing font gives one clear message instead of failures in every measurement.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
  }
  void TearDown() override {
    platform::SetFontOverride("");
    ControlsGui::TearDown();
  }
  static void Fill(TBitmap& bitmap, int width, int height, TColor color) {
    // 24 bits per pixel store a colour without a palette or rounding, which lets the tests compare
    // pixels for equality.
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    bitmap.Canvas()->Brush()->SetColor(color);
    bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  }
  // Paints a graphic control into the bitmap at (0, 0) as its parent would.
  static void PaintInto(TControl* control, TBitmap& bitmap) {
    // The handle travels in WPARAM, so the control draws there and needs no window of its own. No
    // offset or clip is set: the control's Left and Top play no part, and anything drawn past its
    // bounds shows in the bitmap. The ellipsis test relies on that. The saved state is restored on
    // return, before the caller reads pixels.
    HDC dc = bitmap.Canvas()->Handle();
    platform::ScopedSaveDC save(dc);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  // '#' for ink: anything but the white and yellow backgrounds.
  static std::string Map(TBitmap& bitmap) {
    std::string map;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        TColor c = bitmap.Canvas()->Pixels(x, y);
        // Both backgrounds count as blank because the ellipsis test puts a white label on a yellow
        // bitmap. Each row ends in a newline, the same layout Rows builds, so the two can be
        // compared as strings.
        map += c == Rgb(clWhite) || c == Rgb(clYellow) ? '.' : '#';
      }
      map += '\n';
    }
    return map;
  }
  // The rows given, then rows of dots up to `count`.
  static std::string Rows(std::vector<std::string> rows, int count) {
    std::string map;
    // The filler takes its width from the first row, so `rows` must not be empty. Two rows of ten
    // characters with a count of 10 give those two and eight rows of ten dots; rows past `count`
    // are dropped.
    for (int i = 0; i < count; ++i) map += (size_t(i) < rows.size() ? rows[size_t(i)] : std::string(rows[0].size(), '.')) + "\n";
    return map;
  }
  static int CountColor(TBitmap& bitmap, TColor color) {
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.Canvas()->Pixels(x, y) == Rgb(color);
    }
    return count;
  }
};

// The parent's background and face, then the visible graphic siblings below `control` that
// overlap it, each with the copy flag set: what a transparent control shows through.
void PaintParentImage(TControl* control, HDC dc) {
  // The control must have a parent. The caller places the origin at the control's top left and
  // clips to its size; the moves below are relative to that.
  TWinControl* parent = control->Parent();
  parent->SetControlState(parent->ControlState() + TControlState{csPaintCopy});
  {
    platform::ScopedSaveDC save(dc);
    // Shifts the parent so that the point under the control's top left lands on the caller's
    // origin. For a control at (15, 12) the shift is (-15, -12), added to whatever offset the DC
    // already has.
    OffsetViewportOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    // Given after the shift, so the rectangle is in the parent's client coordinates. Intersecting
    // can only narrow the region, so the caller's clip still holds.
    IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    parent->PaintWindow(dc);
  }
  TRect mine = control->BoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* sibling = parent->Controls(i);
    // Children are listed from the bottom up, so reaching the control means that the rest lie
    // above it and must not show through.
    if (sibling == control) break;
    TRect r = sibling->BoundsRect(), overlap;
    // Windowed siblings paint in windows of their own and are passed over. Rectangles that merely
    // touch have an empty intersection and count as not overlapping; only the result is used, not
    // `overlap` itself.
    if (dynamic_cast<TWinControl*>(sibling) || !sibling->Visible() || !IntersectRect(&overlap, &r, &mine)) continue;
    sibling->SetControlState(sibling->ControlState() + TControlState{csPaintCopy});
    // Saved anew in each pass, so one sibling's offset and clip are gone before the next is
    // placed. A sibling at (10, 10) beneath a control at (15, 12) is drawn at (-5, -2).
    platform::ScopedSaveDC save(dc);
    OffsetViewportOrgEx(dc, r.left - mine.left, r.top - mine.top, nullptr);
    IntersectClipRect(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    sibling->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    sibling->SetControlState(sibling->ControlState() - TControlState{csPaintCopy});
  }
  parent->SetControlState(parent->ControlState() - TControlState{csPaintCopy});
}

// A parent that draws a black line across its face at y 30.
class Backdrop : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

 protected:
  void Paint() override {
    Canvas()->Pen()->SetColor(clBlack);
    Canvas()->MoveTo(0, 30);
    // The line gives the parent image test a mark that comes from Paint and not from the
    // background erase.
    Canvas()->LineTo(Width(), 30);
  }
};

TShape* Box(TWinControl* parent, TRect bounds, TColor color) {
  auto* shape = new TShape(parent);
  shape->SetBoundsRect(bounds);
  shape->Brush()->SetColor(color);
  // Without an outline the probes meet the fill colour alone.
  shape->Pen()->SetStyle(psClear);
  // The parent is also the owner and frees the shape. Shapes stack in the order of these calls, a
  // later one above an earlier one.
  shape->SetParent(parent);
  return shape;
}

TEST_F(Painting, ParentImageHoldsTheParentAndTheSiblingsBeneathOnlyInAnOffsetClippedDC) {
  TOwnedComponent<Backdrop> parent(new Backdrop(nullptr));
  parent->SetBounds(0, 0, 60, 50);
  parent->SetColor(clRed);
  Box(parent.get(), Bounds(10, 10, 20, 20), clBlue);
  Box(parent.get(), Bounds(28, 16, 20, 20), clLime);
  TShape* target = Box(parent.get(), Bounds(15, 12, 30, 20), clPurple);
  Box(parent.get(), Bounds(20, 14, 10, 10), clYellow);  // above the target: left out
  TBitmap image;
  Fill(image, 50, 40, clWhite);
  HDC dc = image.Canvas()->Handle();
  {
    // The (5, 5) offset and the clip stand for a DC that is already placed, which shows that
    // PaintParentImage adds to the origin and keeps the clip. The block ends before the probes
    // because pixel coordinates would otherwise be shifted as well.
    platform::ScopedSaveDC save(dc);
    OffsetViewportOrgEx(dc, 5, 5, nullptr);
    IntersectClipRect(dc, 0, 0, target->Width(), target->Height());
    PaintParentImage(target, dc);
  }
  struct Probe {
    int x, y;
    TColor color;
    const char* what;
  };
  // A probe (x, y) looks at the parent's point (x + 10, y + 7): the target's (15, 12) less the
  // offset of (5, 5). So (6, 23) is the parent's (16, 30), on the black line just below the blue
  // shape. The clip spans x 5 to 34 and y 5 to 24.
  const Probe probes[] = {
      {5, 5, clBlue, "the first sibling under the target's top left"},
      {19, 10, clLime, "the second sibling over the first"},
      {10, 7, clBlue, "the sibling above the target is left out"},
      {30, 23, clLime, "the second sibling alone"},
      {25, 6, clRed, "the parent's background"},
      {6, 23, clBlack, "the parent's own face"},
      {0, 23, clWhite, "nothing outside the clip"},
      {40, 30, clWhite, "nothing outside the clip"},
      {36, 10, clWhite, "nothing right of the clip"},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(image.Canvas()->Pixels(probe.x, probe.y), Rgb(probe.color)) << probe.what << " at " << probe.x << "," << probe.y;
  }
  // The copy flag must not outlast the call, or later ordinary painting would run as if it were a
  // copy.
  EXPECT_FALSE(parent->ControlState().Contains(csPaintCopy));
  EXPECT_EQ(CountColor(image, clPurple), 0) << "the target itself is not painted";
}

struct BevelCase {
  const char* name;
  TBevelShape shape;
  TBevelStyle style;
  std::vector<std::pair<POINT, TColor>> pixels;  // in a 10 x 10 bevel on red
};

// Painting is a plain fixture, so the parameter comes in through the separate interface class.
class BevelLines : public Painting, public ::testing::WithParamInterface<BevelCase> {};

TEST_P(BevelLines, DrawTheShapeInShadowAndHighlight) {
  const BevelCase& c = GetParam();
  TOwnedComponent<TPanel> parent(new TPanel(nullptr));
  auto* bevel = new TBevel(parent.get());
  bevel->SetParent(parent.get());
  bevel->SetBounds(0, 0, 10, 10);
  bevel->SetShape(c.shape);
  bevel->SetStyle(c.style);
  TBitmap bitmap;
  // Red is neither the shadow nor the highlight colour, so a pixel still red afterwards is one the
  // bevel left alone.
  Fill(bitmap, 10, 10, clRed);
  PaintInto(bevel, bitmap);
  for (const auto& [at, color] : c.pixels) {
    EXPECT_EQ(bitmap.Canvas()->Pixels(at.x, at.y), Rgb(color)) << at.x << "," << at.y;
  }
}

// Short names for the table below. B must equal the colour the test fills with, since it stands
// for an untouched pixel.
constexpr TColor S = clBtnShadow, H = clBtnHighlight, B = clRed;

// Raised swaps the two colours of lowered. A frame is two outlines one pixel apart: lowered has
// shadow at 0 and 8, highlight at 1 and 9. The single lines are pairs too, so the lowered bottom
// line has shadow in row 8 and highlight in row 9. The names become part of the test names and
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BevelLines,
    ::testing::Values(
        BevelCase{"LoweredBox", bsBox, bsLowered, {{{0, 5}, S}, {{5, 0}, S}, {{9, 5}, H}, {{5, 9}, H}, {{0, 9}, S}, {{9, 0}, H}, {{5, 5}, B}}},
        BevelCase{"RaisedBox", bsBox, bsRaised, {{{0, 5}, H}, {{5, 0}, H}, {{9, 5}, S}, {{5, 9}, S}}},
        BevelCase{"LoweredFrame", bsFrame, bsLowered, {{{0, 5}, S}, {{5, 0}, S}, {{8, 5}, S}, {{5, 8}, S}, {{1, 5}, H}, {{9, 5}, H}, {{5, 9}, H}, {{5, 5}, B}}},
        BevelCase{"TopLine", bsTopLine, bsLowered, {{{0, 0}, S}, {{9, 0}, S}, {{5, 1}, H}, {{5, 2}, B}}},
        BevelCase{"BottomLine", bsBottomLine, bsLowered, {{{5, 8}, S}, {{5, 9}, H}, {{5, 7}, B}}},
        BevelCase{"LeftLine", bsLeftLine, bsRaised, {{{0, 5}, H}, {{1, 5}, S}, {{2, 5}, B}}},
        BevelCase{"RightLine", bsRightLine, bsLowered, {{{8, 5}, S}, {{9, 5}, H}, {{7, 5}, B}}},
        BevelCase{"Spacer", bsSpacer, bsLowered, {{{0, 0}, B}, {{9, 9}, B}}}),
    [](const ::testing::TestParamInfo<BevelCase>& info) { return std::string(info.param.name); });

TEST_F(Painting, ImageCentresStretchesAndSizesItself) {
  TOwnedComponent<TPanel> parent(new TPanel(nullptr));
  auto* image = new TImage(parent.get());
  image->SetParent(parent.get());
  image->SetBounds(0, 0, 10, 10);
  TBitmap picture;
  Fill(picture, 4, 2, clBlue);
  image->Picture()->SetBitmap(&picture);
  // A fresh white bitmap for each call keeps an earlier drawing from showing in the next map. The
  // image's settings do pile up from step to step.
  auto paint = [&] {
    TBitmap out;
    Fill(out, 10, 10, clWhite);
    PaintInto(image, out);
    return Map(out);
  };
  EXPECT_EQ(paint(), Rows({"####......", "####......"}, 10));
  image->SetCenter(true);
  // The spare space is halved: (10 - 4) / 2 = 3 on the left and (10 - 2) / 2 = 4 on top.
  EXPECT_EQ(image->DestRect(), Rect(3, 4, 7, 6));
  EXPECT_EQ(paint(), Rows({"..........", "..........", "..........", "..........", "...####...", "...####..."}, 10));
  // Centring is still on, yet the stretched picture fills the whole control and leaves nothing to
  // centre.
  image->SetStretch(true);
  EXPECT_EQ(image->DestRect(), Rect(0, 0, 10, 10));
  EXPECT_EQ(paint(), Rows(std::vector<std::string>(10, "##########"), 10));
  image->SetProportional(true);
  // The width limits the scale to 2.5, giving 10 x 5. The 5 spare rows are halved in whole
  // numbers, so the top is 2 and the bottom 7.
  EXPECT_EQ(image->DestRect(), Rect(0, 2, 10, 7)) << "the ratio kept and centred";
  image->SetAutoSize(true);
  // The control takes the picture's own 4 x 2, not the stretched size.
  EXPECT_EQ(image->BoundsRect(), Bounds(0, 0, 4, 2));
}

TEST_F(Painting, ATransparentImageLeavesItsKeyColourOut) {
  TOwnedComponent<TPanel> parent(new TPanel(nullptr));
  auto* image = new TImage(parent.get());
  image->SetParent(parent.get());
  image->SetBounds(0, 0, 4, 2);
  TBitmap picture;
  Fill(picture, 4, 2, clBlue);
  picture.Canvas()->SetPixels(0, 1, clRed);  // the bottom-left pixel picks the key
  // A second red pixel away from the corner shows that the key is matched by colour, not by
  // position.
  picture.Canvas()->SetPixels(3, 0, clRed);
  image->Picture()->SetBitmap(&picture);
  image->SetTransparent(true);
  // An opaque control promises to cover its whole area; one with holes must not, or what lies
  // behind it might be left unpainted.
  EXPECT_FALSE(image->ControlStyle().Contains(csOpaque));
  TBitmap out;
  Fill(out, 4, 2, clWhite);
  PaintInto(image, out);
  EXPECT_EQ(out.Canvas()->Pixels(0, 1), Rgb(clWhite));
  EXPECT_EQ(out.Canvas()->Pixels(3, 0), Rgb(clWhite));
  EXPECT_EQ(out.Canvas()->Pixels(1, 1), Rgb(clBlue));
}

class Labels : public Painting {
 protected:
  TCustomLabel* MakeLabel(const std::string& caption) {
    // The panel owns the label, so the returned pointer lives as long as `parent`. A second call
    // in the same test would free the first label.
    parent.reset(new TPanel(nullptr));
    auto* label = new TLabel(parent.get());
    label->SetParent(parent.get());
    label->Font()->SetName("Arial");
    // A negative height asks for the character height in pixels, without the internal leading.
    label->Font()->SetHeight(-12);
    label->SetCaption(caption);
    return label;
  }
  TSize Extent(TCustomLabel* label, const std::string& text) {
    TBitmap bitmap;
    // Measuring needs a DC with the label's font but no drawing room, so one pixel is enough.
    // TextExtent treats an ampersand as plain text, hence callers pass the caption as it should
    // appear.
    bitmap.SetSize(1, 1);
    bitmap.Canvas()->SetFont(label->Font());
    return bitmap.Canvas()->TextExtent(text);
  }
  TOwnedComponent<TPanel> parent;
};

TEST_F(Labels, AutoSizeMeasuresTheCaptionWithoutItsAcceleratorMark) {
  TCustomLabel* label = MakeLabel("&File here");
  TSize plain = Extent(label, "File here");
  EXPECT_EQ(label->Width(), plain.cx);
  EXPECT_EQ(label->Height(), plain.cy);
  label->SetShowAccelChar(false);
  label->SetCaption("&File");
  EXPECT_EQ(label->Width(), Extent(label, "&File").cx) << "without accelerators the mark is text";
  label->SetCaption("");
  EXPECT_EQ(label->Height(), plain.cy) << "an empty label keeps one line";
}

TEST_F(Labels, RightAlignedAutoSizeKeepsTheRightEdge) {
  TCustomLabel* label = MakeLabel("");
  // Off while the bounds are set, so that they hold as given: the right edge is 100 + 65 = 165.
  // Switching auto-size back on with an empty caption and then setting a text may each change the
  // width, and neither may move that edge.
  label->SetAutoSize(false);
  label->SetBounds(100, 5, 65, 17);
  label->SetAlignment(taRightJustify);
  label->SetAutoSize(true);
  label->SetCaption("ab");
  EXPECT_EQ(label->Left() + label->Width(), 165);
  EXPECT_EQ(label->Width(), Extent(label, "ab").cx);
}

TEST_F(Labels, WordWrapBreaksWithinTheWidth) {
  TCustomLabel* label = MakeLabel("alpha beta gamma delta");
  // Taken while the caption still stands on one line, as the unit for the wrapped height.
  int oneLine = label->Height();
  // With auto-size on, the label would go back to the width of its text. Once wrapping is set,
  // auto-size takes the 60 pixels as the limit and grows downwards.
  label->SetAutoSize(false);
  label->SetWidth(60);
  label->SetWordWrap(true);
  label->SetAutoSize(true);
  EXPECT_LE(label->Width(), 60);
  EXPECT_GE(label->Height(), 3 * oneLine);
}

TEST_F(Labels, EllipsisCutsTheCaptionInsideTheLabel) {
  TCustomLabel* label = MakeLabel("abcdefghijklmnopqrstuvwxyz");
  label->SetAutoSize(false);
  label->SetBounds(0, 0, 60, 16);
  label->SetTransparent(false);
  label->SetColor(clWhite);
  label->Font()->SetColor(clBlack);
  auto paint = [&] {
    TBitmap out;
    Fill(out, 100, 16, clYellow);
    PaintInto(label, out);
    // Column 62 lies just right of the 60-pixel label. PaintInto does not clip, so a background or
    // text running over would turn this yellow pixel into something else.
    return out.Canvas()->Pixels(62, 8) == Rgb(clYellow) ? Map(out) : std::string("painted outside");
  };
  std::string clipped = paint();
  label->SetEllipsisPosition(epEndEllipsis);
  std::string cut = paint();
  EXPECT_NE(cut, "painted outside");
  EXPECT_NE(cut, clipped);
  // The cut text ends in three dots: from the right, three narrow dark marks before a letter.
  TBitmap out;
  Fill(out, 100, 16, clYellow);
  PaintInto(label, out);
  auto dark = [&](int x) {
    for (int y = 0; y < 16; ++y) {
      // The low byte of a colour is red. It is 255 on both white and yellow and falls towards 0
      // under black text, so it alone tells ink from ground.
      if ((out.Canvas()->Pixels(x, y) & 0xFF) < 100) return true;
    }
    return false;
  };
  std::vector<int> widths;
  int run = 0;
  // Walks from the label's last column to the left and records the width of each unbroken run of
  // dark columns. A run that reaches column 0 is not recorded, which does not matter as only the
  // first four are needed.
  for (int x = 59; x >= 0; --x) {
    if (dark(x)) {
      ++run;
    } else if (run > 0) {
      widths.push_back(run);
      run = 0;
    }
  }
  // Three dots and at least one letter; the check also guards the indexing below.
  ASSERT_GE(widths.size(), 4u);
  EXPECT_LE(widths[0], 2);
  EXPECT_LE(widths[1], 2);
  EXPECT_LE(widths[2], 2);
  EXPECT_FALSE(label->AutoSize());
}

TEST_F(Labels, TheAcceleratorIsUnderlined) {
  // The letter has no descender, so ink at the foot of the label can be told from the letter
  // itself.
  TCustomLabel* label = MakeLabel("&M");
  label->SetTransparent(false);
  label->SetColor(clWhite);
  label->Font()->SetColor(clBlack);
  TBitmap out;
  Fill(out, label->Width(), label->Height(), clWhite);
  PaintInto(label, out);
  TSize size = Extent(label, "M");
  // Below the baseline there is ink only for the underline.
  int inkBelow = 0;
  for (int y = size.cy - 4; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) inkBelow += out.Canvas()->Pixels(x, y) != Rgb(clWhite);
  }
  // Half the letter's width is asked for, which stray edge pixels would not reach but a line under
  // the whole letter does.
  EXPECT_GT(inkBelow, size.cx / 2);
}

// On red, the highlight raises green (white ink), the shadow lowers red (grey ink), and black ink
// would take red below the shadow's half.
TEST_F(Labels, ADisabledLabelIsEmbossed) {
  TCustomLabel* label = MakeLabel("Wide");
  label->Font()->SetHeight(-20);
  label->SetTransparent(false);
  label->SetColor(clRed);
  auto count = [&](auto test) {
    TBitmap out;
    // Two spare columns and rows keep ink that reaches past the label's edge in view; they are red
    // like the label, so they add nothing to the counts.
    Fill(out, label->Width() + 2, label->Height() + 2, clRed);
    PaintInto(label, out);
    int n = 0;
    for (int y = 0; y < out.Height(); ++y) {
      for (int x = 0; x < out.Width(); ++x) {
        TColor c = out.Canvas()->Pixels(x, y);
        n += test(c & 0xFF, (c >> 8) & 0xFF) ? 1 : 0;
      }
    }
    return n;
  };
  // The limits are ranges because smoothed glyph edges mix the ink with the red ground. A pixel
  // half covered by white has green near 128 and is not yet counted as highlight.
  auto highlight = [](int r, int g) { return r == 255 && g > 150; };
  auto shadow = [](int r, int) { return r < 200 && r > 100; };
  auto black = [](int r, int) { return r < 60; };
  // The enabled label is the control case: it proves that the tests can see black and do not
  // mistake ordinary text for a highlight.
  EXPECT_EQ(count(highlight), 0);
  EXPECT_GT(count(black), 10);
  label->SetEnabled(false);
  EXPECT_GT(count(highlight), 10);
  EXPECT_GT(count(shadow), 10);
  EXPECT_EQ(count(black), 0);
}

// The window of the benchmark: a panel on top, labels, a bevel, an image and a paint box on a
// white face, built in code without a form.
class Sheet : public TCustomControl {
 public:
  explicit Sheet(TComponent* owner) : TCustomControl(owner) {
    IncludeControlStyle(csAcceptsControls);
    SetColor(clWhite);
  }
};

TEST_F(Painting, AFormlessWindowComposesItsControls) {
  TOwnedComponent<Sheet> sheet(new Sheet(nullptr));
  sheet->SetBounds(50, 60, 240, 140);
  auto* panel = new TPanel(sheet.get());
  panel->SetParent(sheet.get());
  panel->SetHeight(30);
  // Alignment stretches the panel over the sheet's 240 pixels and keeps the height of 30, as the
  // bounds check below expects.
  panel->SetAlign(alTop);
  panel->SetCaption("Panel");
  auto* label = new TLabel(sheet.get());
  label->SetParent(sheet.get());
  // The 10 x 10 size is only a start; the caption set below makes the label fit its text, and the
  // ink count uses the resulting size.
  label->SetBounds(10, 40, 10, 10);
  label->Font()->SetName("Arial");
  label->Font()->SetColor(clBlack);
  label->SetCaption("Label");
  auto* bevel = new TBevel(sheet.get());
  bevel->SetParent(sheet.get());
  bevel->SetBounds(10, 70, 100, 2);
  bevel->SetShape(bsTopLine);
  auto* image = new TImage(sheet.get());
  image->SetParent(sheet.get());
  image->SetBounds(120, 40, 16, 16);
  TBitmap picture;
  Fill(picture, 16, 16, clBlue);
  image->Picture()->SetBitmap(&picture);
  auto* box = new TPaintBox(sheet.get());
  box->SetParent(sheet.get());
  box->SetBounds(150, 40, 40, 40);
  // Drawing is in the box's own coordinates and covers only its top left quarter, x 150 to 169 and
  // y 40 to 59 on the sheet. That leaves (175, 65), inside the box, to show the sheet's white.
  box->OnPaint = [box](TObject*) {
    box->Canvas()->Brush()->SetColor(clLime);
    box->Canvas()->FillRect(Rect(0, 0, 20, 20));
  };
  // Creates the window along with its children; the messages must then be pumped so that painting
  // is done before the capture.
  sheet->HandleNeeded();
  Pump();
  auto pixels = host().CaptureWindow(sheet->Handle());
  ASSERT_TRUE(pixels);
  EXPECT_EQ(panel->BoundsRect(), Bounds(0, 0, 240, 30));
  EXPECT_EQ(PixelAt(pixels, 0, 0), Rgb(clBtnHighlight)) << "the panel's raised bevel";
  EXPECT_EQ(PixelAt(pixels, 239, 29), Rgb(clBtnShadow));
  EXPECT_EQ(PixelAt(pixels, 5, 15), Rgb(clBtnFace));
  EXPECT_EQ(PixelAt(pixels, 50, 70), Rgb(clBtnShadow)) << "the bevel's line";
  EXPECT_EQ(PixelAt(pixels, 50, 71), Rgb(clBtnHighlight));
  EXPECT_EQ(PixelAt(pixels, 125, 45), Rgb(clBlue)) << "the image";
  EXPECT_EQ(PixelAt(pixels, 155, 45), Rgb(clLime)) << "the paint box";
  EXPECT_EQ(PixelAt(pixels, 175, 65), Rgb(clWhite)) << "the sheet's face under the paint box";
  EXPECT_EQ(PixelAt(pixels, 5, 130), Rgb(clWhite));
  int ink = 0, captionInk = 0;
  for (int y = 40; y < 40 + label->Height(); ++y) {
    for (int x = 10; x < 10 + label->Width(); ++x) ink += PixelAt(pixels, x, y) != Rgb(clWhite);
  }
  // The caption is centred on the 240-pixel panel, so columns 90 to 149 surround its middle. Rows
  // 5 to 24 stay clear of the raised edges, which would count as ink.
  for (int y = 5; y < 25; ++y) {
    for (int x = 90; x < 150; ++x) captionInk += PixelAt(pixels, x, y) != Rgb(clBtnFace);
  }
  EXPECT_GT(ink, 20) << "the label's text";
  EXPECT_GT(captionInk, 20) << "the panel's caption";
  // Three columns past the label's right edge, where text wider than the measured size would show.
  EXPECT_EQ(PixelAt(pixels, 10 + label->Width() + 3, 45), Rgb(clWhite));
}

TEST_F(Painting, ControlCanvasesDrawOnTheWindowOutsidePaintMessages) {
  TOwnedComponent<Sheet> sheet(new Sheet(nullptr));
  sheet->SetBounds(50, 60, 120, 80);
  auto* box = new TPaintBox(sheet.get());
  box->SetParent(sheet.get());
  box->SetBounds(30, 20, 20, 10);
  sheet->HandleNeeded();
  // The first painting has to be over before the direct drawing starts, or its erase would wipe
  // that drawing out.
  Pump();
  sheet->Canvas()->Brush()->SetColor(clBlue);
  sheet->Canvas()->FillRect(Rect(0, 0, 10, 10));
  // A graphic control's canvas is its place on the parent, clipped to its bounds.
  box->Canvas()->Brush()->SetColor(clLime);
  // The rectangle overshoots on all four sides. Only x 30 to 49 and y 20 to 29 may turn lime; the
  // probes take two opposite corners inside and the pixels just beyond the left, right and bottom
  // edges.
  box->Canvas()->FillRect(Rect(-5, -5, 100, 100));
  Pump();
  auto pixels = host().CaptureWindow(sheet->Handle());
  ASSERT_TRUE(pixels);
  EXPECT_EQ(PixelAt(pixels, 5, 5), Rgb(clBlue));
  EXPECT_EQ(PixelAt(pixels, 30, 20), Rgb(clLime));
  EXPECT_EQ(PixelAt(pixels, 49, 29), Rgb(clLime));
  EXPECT_EQ(PixelAt(pixels, 50, 25), Rgb(clWhite));
  EXPECT_EQ(PixelAt(pixels, 29, 25), Rgb(clWhite));
  EXPECT_EQ(PixelAt(pixels, 40, 30), Rgb(clWhite));
}

TEST_F(Painting, AnExceptionInAHandlerIsLoggedAndTheWindowLivesOn) {
  struct Failing : TCustomControl {
    using TCustomControl::TCustomControl;
    int painted = 0;

   protected:
    void Paint() override {
      // Counted before the throw, so the test can tell a handler that failed from one that never
      // ran.
      ++painted;
      throw EInvalidOperation("paint failed");
    }
  };
  TOwnedComponent<Failing> window(new Failing(nullptr));
  window->SetName("failing");
  window->SetBounds(0, 0, 30, 30);
  // Must exist before the handle is made, since painting may fail from then on and the first line
  // captured is the one compared.
  platform::LogCapture log;
  window->HandleNeeded();
  Pump();
  // A lower bound, because the number of paint messages a failing window receives is not what is
  // tested.
  EXPECT_GE(window->painted, 1);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.front(), "failing: paint failed");
  EXPECT_TRUE(IsWindow(window->Handle()));
  // The exception leaves Paint in the middle of its work; a lock still held would block later use
  // of the canvas.
  EXPECT_EQ(window->Canvas()->LockCount(), 0) << "the canvas is given back";
}

TEST_F(Painting, ADoubleBufferedWindowPaintsIntoMemoryAndShowsTheSamePixels) {
  struct Drawn : TCustomControl {
    using TCustomControl::TCustomControl;
    std::vector<DWORD> eraseTargets, paintTargets;
    void Dispatch(TMessage& message) override {
      // The message carries the target DC in WParam. Its type is noted before the base class
      // handles it: OBJ_DC is a window's DC, OBJ_MEMDC one in memory.
      if (message.Msg == WM_ERASEBKGND) eraseTargets.push_back(GetObjectType(reinterpret_cast<HGDIOBJ>(message.WParam)));
      TCustomControl::Dispatch(message);
    }

   protected:
    void Paint() override {
      paintTargets.push_back(GetObjectType(Canvas()->Handle()));
      Canvas()->Brush()->SetColor(clRed);
      Canvas()->FillRect(Rect(5, 5, 20, 15));
    }
  };
  TOwnedComponent<Drawn> window(new Drawn(nullptr));
  window->SetBounds(0, 0, 30, 30);
  window->SetColor(clYellow);
  window->HandleNeeded();
  Pump();
  // The unbuffered picture is the reference for the comparison at the end, so it has to be
  // captured before the mode changes.
  auto direct = host().CaptureWindow(window->Handle());
  ASSERT_FALSE(window->paintTargets.empty());
  EXPECT_EQ(window->paintTargets.back(), DWORD(OBJ_DC));
  // Drops the records of the direct painting, so that the counts below cover the buffered pass
  // alone.
  window->eraseTargets.clear();
  window->paintTargets.clear();
  window->SetDoubleBuffered(true);
  window->Invalidate();
  Pump();
  auto buffered = host().CaptureWindow(window->Handle());
  // Only memory erases are counted, as an erase aimed at the window's own DC may come as well. The
  // painting check is stricter: exactly one, and in memory.
  EXPECT_EQ(std::count(window->eraseTargets.begin(), window->eraseTargets.end(), DWORD(OBJ_MEMDC)), 1) << "erased in memory";
  EXPECT_EQ(window->paintTargets, std::vector<DWORD>{OBJ_MEMDC}) << "painted in memory";
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) EXPECT_EQ(PixelAt(buffered, x, y), PixelAt(direct, x, y)) << x << "," << y;
  }
  // Two blank captures would also match each other, so one pixel inside the red rectangle and one
  // outside it prove that something was drawn.
  EXPECT_EQ(PixelAt(buffered, 6, 6), Rgb(clRed));
  EXPECT_EQ(PixelAt(buffered, 25, 25), Rgb(clYellow));
}

}  // namespace
}  // namespace ctltest
