// The link image, link label and button label: what a click opens, the hand cursor, the
// underline rules, the glyph of each state, the pressed shift, when a skin is seen and what the
// labels forget when it goes.
#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/LinkLabels.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ImgList.h"
#include "vcl/Picture.h"
#include "win32/CursorService.h"
#include "win32/Fonts.h"
#include "win32/LauncherService.h"

namespace linklabelstest {

using skintest::PixelAt;

// Several tests compare caption ink with pixel limits, so every run has to measure and draw with
// the same font file.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
// A TColor holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// blue.
constexpr TColor kWhite = TColor(0xFFFFFF), kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00),
                 kBlue = TColor(0xFF0000), kYellow = TColor(0x00FFFF), kMagenta = TColor(0xFF00FF),
                 kCyan = TColor(0xFFFF00), kBlack = TColor(0);

// A glyph strip of `colors.size()` glyphs of 12 x 12: each a solid square inside a magenta frame,
// the frame being the strip's transparent colour.
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> colors) {
  auto strip = std::make_unique<TBitmap>();
  // Each 12-pixel cell holds an 8 x 8 square inset by 2. The frame also covers the cell's
  // bottom-left pixel, and a probe at the centre still hits solid colour when the glyph shifts by
  // one.
  strip->SetSize(12 * int(colors.size()), 12);
  TCanvas* c = strip->Canvas();
  c->Brush()->SetColor(kMagenta);
  c->FillRect(Rect(0, 0, strip->Width(), 12));
  int x = 0;
  for (TColor color : colors) {
    c->Brush()->SetColor(color);
    c->FillRect(Rect(x + 2, 2, x + 10, 10));
    x += 12;
  }
  return strip;
}

// Compares channel by channel, because smoothed text rarely has the exact font colour. With the
// default tolerance 0x2020E0 counts as red: its channels are off by 31, 32 and 32.
bool Near(TColor a, TColor b, int tolerance = 40) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

struct Ink {
  // The start values lie outside any surface used here, so the first ink pixel sets both ends. If
  // nothing is found, right stays below left and count stays 0, so callers check count before
  // trusting the width.
  int left = 1 << 20, right = -1, count = 0;
  int longestRun = 0;  // the longest horizontal run of ink on one row
};
// Scans the rectangle row by row, right and bottom excluded. A row reading ##.### gives count 5,
// left 0, right 5 and longestRun 3, as a gap or a new row starts the run again.
Ink FindInk(const std::shared_ptr<platform::gdi::Surface>& s, TRect r, const std::function<bool(TColor)>& ink) {
  Ink found;
  for (int y = r.top; y < r.bottom; ++y) {
    int run = 0;
    for (int x = r.left; x < r.right; ++x) {
      if (!ink(PixelAt(s, x, y))) {
        run = 0;
        continue;
      }
      found.left = std::min(found.left, x);
      found.right = std::max(found.right, x);
      ++found.count;
      found.longestRun = std::max(found.longestRun, ++run);
    }
  }
  return found;
}

class LinkLabels : public skintest::ControlTest {
 protected:
  void SetUp() override {
    // The override is set before the base set-up, so that whatever that creates already uses the
    // pinned font.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
    ControlTest::SetUp();
    // The input drives the host that the base set-up provides, so it is made after it and released
    // before the base tear-down.
    input = std::make_unique<platform::host::HeadlessInput>(host());
    Form()->SetColor(kWhite);
  }
  void TearDown() override {
    input.reset();
    ControlTest::TearDown();
    platform::SetFontOverride("");
  }
  // The record gives red text at rest and green under the mouse. A label looks its record up when
  // the skin is set or relayed, not when it paints, so this must be called before SetSkinData or
  // be followed by a relay.
  TspDataSkinStdLabelControl* StdLabelRecord() {
    auto* r = skin.AddControl<TspDataSkinStdLabelControl>("stdlabel");
    r->fontname = "Arial";
    r->fontheight = 16;
    r->fontcolor = kRed;
    r->activefontcolor = kGreen;
    return r;
  }
  POINT ScreenPoint(TControl* control, int x, int y) {
    const TPoint p = control->ClientToScreen(Point(x, y));
    return POINT{p.x, p.y};
  }
  // Reads the bounds at the time of the call, so a label that has sized itself to its caption is
  // scanned at its present size and not at the 10 x 10 it was added with. The area is one pixel
  // wider and higher than the control.
  TRect Area(TControl* control) {
    return Bounds(control->Left(), control->Top(), control->Width() + 1, control->Height() + 1);
  }
  // Aims at the middle of the control and pumps the messages, so the hot state and the cursor are
  // up to date when the caller checks them.
  void Hover(TControl* control) {
    input->MoveMouse(ScreenPoint(control, control->Width() / 2, control->Height() / 2));
    Pump();
  }
  // The point lies below and to the right of where the tests place their controls, so none of them
  // stays hot.
  void MoveAway() {
    input->MoveMouse(ScreenPoint(Form(), 300, 230));
    Pump();
  }

  skintest::MemorySkin skin;
  std::unique_ptr<platform::host::HeadlessInput> input;
  // Opened links are collected in this service's list, which the click tests compare with the
  // expected targets.
  platform::ScopedService<platform::RecordingLauncher> launcher;
};

// --- Clicks and the launcher -------------------------------------------------------------------

struct ClickCase {
  const char* name;
  bool image;  // the link image, else the link label
  std::string url;
  // The launches expected, in order. The two kinds of control differ without a URL: the label
  // launches nothing, while the image still makes one call.
  std::vector<std::string> opened;
};

// Each row runs as its own test with a new fixture, so events and launches of one case cannot leak
// into the next.
class LinkClicks : public LinkLabels, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LinkClicks, AClickFiresOnClickAndOpensWhatTheControlOpens) {
  const ClickCase& c = GetParam();
  TControl* control = nullptr;
  if (c.image) {
    // The controls start at 10 x 10 and the click goes to (5, 5), which is inside them whether or
    // not they grow to their content.
    auto* image = Add<TspSkinLinkImage>(Bounds(20, 20, 10, 10));
    image->Picture()->Assign(skintest::SolidBitmap(40, 20, kBlue).get());
    image->URL = c.url;
    image->OnClick = events.Notify("OnClick");
    control = image;
  } else {
    auto* label = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
    label->SetCaption("Tarnwick on the web");
    label->URL = c.url;
    label->OnClick = events.Notify("OnClick");
    control = label;
  }
  // The event log writes the sender's name, which is where the expected entry OnClick(link) comes
  // from.
  control->SetName("link");
  Pump();
  input->Click(ScreenPoint(control, 5, 5));
  Pump();
  // Comparing the whole list also catches a click that fires twice or in the wrong control.
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"OnClick(link)"});
  EXPECT_EQ(launcher->opened, c.opened) << "each link reaches the launcher once, as one argument";
}

// The URL with a space and an ampersand would come out changed if it were split or escaped on its
// way to the launcher.
INSTANTIATE_TEST_SUITE_P(
    Targets, LinkClicks,
    ::testing::Values(ClickCase{"label_without_url", false, "", {}},
                      ClickCase{"label_with_url", false, "https://tarnwick.example/a b?x=1&y=2",
                                {"https://tarnwick.example/a b?x=1&y=2"}},
                      ClickCase{"image_without_url", true, "", {""}},
                      ClickCase{"image_with_url", true, "https://tarnwick.example/", {"https://tarnwick.example/"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkLabels, ThePointerOverALinkIsTheHand) {
  auto* label = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
  label->SetCaption("Tarnwick on the web");
  auto* image = Add<TspSkinLinkImage>(Bounds(20, 80, 10, 10));
  image->Picture()->Assign(skintest::SolidBitmap(40, 20, kBlue).get());
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 140, 100, 30));
  Pump();
  const HCURSOR hand = Screen->Cursors(crHandPoint);
  // If both cursors had the same handle, the comparisons below would prove nothing.
  ASSERT_NE(hand, Screen->Cursors(crDefault));
  for (TControl* link : {static_cast<TControl*>(label), static_cast<TControl*>(image)}) {
    ::SetCursor(nullptr);
    // The cursor is cleared before each hover, so a hand left by the previous link cannot make
    // this one pass.
    Hover(link);
    EXPECT_EQ(GetCursor(), hand) << link->ClassName();
  }
  ::SetCursor(nullptr);
  Hover(button);
  EXPECT_NE(GetCursor(), hand) << "a button label shows the hand only in the web style";
  button->SetWebStyle(true);
  // The pointer already rests on the button and the style change alone moves nothing. Leaving and
  // coming back makes the cursor be chosen again.
  MoveAway();
  Hover(button);
  EXPECT_EQ(GetCursor(), hand);
}

// --- The link label's look ---------------------------------------------------------------------

struct UnderlineCase {
  const char* name;
  bool skinned;
  bool useUnderLine;
  bool enabled;
  // What the picture should show, which is not always useUnderLine: the disabled unskinned row has
  // the flag off and still expects a line.
  bool underlined;
};

class LinkUnderlines : public LinkLabels, public ::testing::WithParamInterface<UnderlineCase> {};

TEST_P(LinkUnderlines, TheUnderlineFollowsUseUnderLineExceptOnADisabledUnskinnedLabel) {
  const UnderlineCase& c = GetParam();
  // The record has to exist before SetSkinData below, which is when the label looks for it.
  if (c.skinned) StdLabelRecord();
  auto* label = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
  label->SetCaption("Tarnwick on the web");
  if (c.skinned) label->SetSkinData(&skin.Skin());
  label->SetUseUnderLine(c.useUnderLine);
  label->SetEnabled(c.enabled);
  auto pixels = Capture();
  // Anything clearly darker than the white form counts as ink, whatever its colour, so enabled,
  // disabled and skinned captions are measured alike. The tolerance of 60 leaves out the palest
  // smoothed edges.
  const Ink ink = FindInk(pixels, Area(label), [](TColor color) { return !Near(color, kWhite, 60); });
  ASSERT_GT(ink.count, 30) << "the caption is drawn";
  // A letter's stroke is short; only an underline runs along most of the caption.
  if (c.underlined) {
    // An underline also runs below the gaps between words. For ink 120 pixels wide an underlined
    // caption needs a run above 90, and one without a line must stay below 40; values in between
    // fail both ways.
    EXPECT_GT(ink.longestRun, (ink.right - ink.left) * 3 / 4);
  } else {
    EXPECT_LT(ink.longestRun, (ink.right - ink.left) / 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, LinkUnderlines,
                         ::testing::Values(UnderlineCase{"enabled", false, true, true, true},
                                           UnderlineCase{"enabled_without_underline", false, false, true, false},
                                           UnderlineCase{"disabled_unskinned", false, false, false, true},
                                           UnderlineCase{"skinned_without_underline", true, false, true, false},
                                           UnderlineCase{"disabled_skinned_without_underline", true, false, false,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The unskinned label goes from black to its DefaultActiveFontColor, the skinned one from the
// record's fontcolor to its activefontcolor. Each is tested at rest, under the mouse and after the
// pointer has left.
TEST_F(LinkLabels, UnderTheMouseALinkLabelTakesTheActiveColour) {
  auto* plain = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
  plain->SetCaption("Unskinned link");
  plain->DefaultActiveFontColor = kBlue;
  StdLabelRecord();
  auto* skinned = Add<TspSkinLinkLabel>(Bounds(20, 80, 10, 10));
  skinned->SetCaption("Skinned link");
  skinned->SetSkinData(&skin.Skin());
  struct Look {
    TspSkinLinkLabel* label;
    TColor rest, hot;
  };
  for (const Look& look : {Look{plain, kBlack, kBlue}, Look{skinned, kRed, kGreen}}) {
    SCOPED_TRACE(look.label->Caption());
    // Takes a new capture on each call, so the same lambda shows the label before and after the
    // mouse moves.
    auto count = [&](TColor color) {
      return FindInk(Capture(), Area(look.label), [color](TColor c) { return Near(c, color); }).count;
    };
    EXPECT_GT(count(look.rest), 20);
    Hover(look.label);
    EXPECT_TRUE(look.label->Hot());
    EXPECT_GT(count(look.hot), 20);
    // No pixel of the resting colour may remain, which shows that the caption is repainted whole
    // and not drawn over.
    EXPECT_EQ(count(look.rest), 0);
    MoveAway();
    EXPECT_FALSE(look.label->Hot());
    EXPECT_EQ(count(look.hot), 0);
  }
}

// --- The button label --------------------------------------------------------------------------

TEST_F(LinkLabels, AFourGlyphButtonLabelShowsTheGlyphOfItsState) {
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 20, 60, 40));
  button->SetGlyph(Strip({kRed, kGreen, kBlue, kYellow}).get());
  // Splits the 48-pixel strip into four cells of 12.
  button->SetNumGlyphs(4);
  // The button's centre in form coordinates, (50, 40). The squares are solid and not smoothed, so
  // the colours can be compared exactly.
  auto centre = [&] { return PixelAt(Capture(), 20 + 30, 20 + 20); };
  EXPECT_EQ(centre(), kRed) << "at rest: glyph 1";
  Hover(button);
  EXPECT_EQ(centre(), kYellow) << "under the mouse: glyph 4";
  input->Press(ScreenPoint(button, 30, 20));
  Pump();
  ASSERT_TRUE(button->Pressed());
  // The probe moves by one pixel with the content. Blue also shows that the pressed state wins
  // over the hot one, since the mouse is still on the button.
  EXPECT_EQ(PixelAt(Capture(), 20 + 31, 20 + 21), kBlue) << "pressed under the mouse: glyph 3, shifted";
  input->Release(ScreenPoint(button, 30, 20));
  Pump();
  EXPECT_FALSE(button->Pressed());
  // The pointer leaves before the button is disabled, so glyph 2 comes from the disabled state
  // alone.
  MoveAway();
  button->SetEnabled(false);
  EXPECT_EQ(centre(), kGreen) << "disabled: glyph 2";
  // A strip of two has no hot or pressed glyph: the first shows under the mouse.
  button->SetEnabled(true);
  button->SetNumGlyphs(2);
  button->SetGlyph(Strip({kRed, kGreen}).get());
  Hover(button);
  EXPECT_EQ(centre(), kRed);
}

TEST_F(LinkLabels, AButtonLabelShowsAValidImageOfItsListInPlaceOfTheGlyph) {
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 20, 60, 40));
  button->SetGlyph(Strip({kRed}).get());
  TImageList images(nullptr);
  images.SetWidth(12);
  images.SetHeight(12);
  // Magenta is the mask colour, so only the cyan square of the image is drawn.
  images.AddMasked(Strip({kCyan}).get(), kMagenta);
  button->SetImageList(&images);
  // The list holds one image, so 1 is just past its end and -1 selects none. Both fall back to the
  // red glyph.
  for (int index : {1, -1}) {
    button->SetImageIndex(index);
    EXPECT_EQ(PixelAt(Capture(), 50, 40), kRed) << "index " << index << " names no image: the glyph";
  }
  button->SetImageIndex(0);
  EXPECT_EQ(PixelAt(Capture(), 50, 40), kCyan);
}

struct ShiftCase {
  const char* name;
  bool webStyle;
  // How many pixels the content moves right while the button is pressed.
  int shift;
};

class ButtonLabelShifts : public LinkLabels, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ButtonLabelShifts, PressingShiftsTheContentUnlessInTheWebStyle) {
  const ShiftCase& c = GetParam();
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 20, 120, 40));
  button->SetGlyph(Strip({kBlue}).get());
  button->SetCaption("Convert");
  button->SetWebStyle(c.webStyle);
  // Picks out the glyph alone: the caption is not blue, and the strip's magenta frame differs from
  // blue in its red channel even if it were drawn.
  auto blue = [](TColor color) { return Near(color, kBlue, 10); };
  const Ink rest = FindInk(Capture(), Area(button), blue);
  ASSERT_GT(rest.count, 0);
  input->Press(ScreenPoint(button, 60, 20));
  Pump();
  const Ink pressed = FindInk(Capture(), Area(button), blue);
  // Only the left edges are compared, so the test does not depend on where the layout puts the
  // glyph and caption: 50 at rest must become 51 when flat and stay 50 in the web style.
  EXPECT_EQ(pressed.left - rest.left, c.shift);
  input->Release(ScreenPoint(button, 60, 20));
  Pump();
  // Releasing the button has to bring the content back to where it started.
  EXPECT_EQ(FindInk(Capture(), Area(button), blue).left, rest.left);
}

INSTANTIATE_TEST_SUITE_P(Styles, ButtonLabelShifts,
                         ::testing::Values(ShiftCase{"flat", false, 1}, ShiftCase{"web", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkLabels, AWebStyleButtonLabelUnderlinesItsCaptionOnlyUnderTheMouse) {
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 20, 160, 40));
  button->SetCaption("Open the output folder");
  button->SetWebStyle(true);
  button->DefaultActiveFontColor = kBlue;
  // Measures ink of any colour, so the change to the active colour under the mouse does not affect
  // the result.
  auto longest = [&] {
    return FindInk(Capture(), Area(button), [](TColor color) { return !Near(color, kWhite, 60); }).longestRun;
  };
  // At rest the longest run is a stroke of a letter, well under 30 pixels. The underline follows
  // the whole caption and passes 80.
  EXPECT_LT(longest(), 30);
  Hover(button);
  EXPECT_GT(longest(), 80);
}

// --- Skins -------------------------------------------------------------------------------------

TEST_F(LinkLabels, AButtonLabelSeesARecordAddedAfterItsLastChangeOnlyWhenTheRelayBringsIt) {
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 20, 120, 40));
  button->SetCaption("Convert");
  button->SetSkinData(&skin.Skin());
  // The skin has no record yet, and this failed lookup is what the button keeps until the next
  // skin change.
  EXPECT_EQ(button->SkinRecordIndex(), -1);
  auto red = [&] { return FindInk(Capture(), Area(button), [](TColor c) { return Near(c, kRed); }).count; };
  EXPECT_EQ(red(), 0);
  StdLabelRecord();
  button->Repaint();
  EXPECT_EQ(red(), 0) << "painting does not look the record up";
  // The relay makes the button look again, now with the record present, and its caption turns red
  // without SetSkinData being called a second time.
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_NE(button->SkinRecordIndex(), -1);
  EXPECT_GT(red(), 20);
}

TEST_F(LinkLabels, TheLabelsFitOnlyAStandardLabelRecord) {
  auto* link = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 60, 100, 30));
  // Both records carry the same name but are of different classes. A match by name is therefore
  // not enough: ClientRecordFits has to tell them apart by class.
  const TspDataSkinStdLabelControl stdLabel("stdlabel");
  const TspDataSkinLabelControl label("stdlabel");
  for (TspSkinClient* client : {static_cast<TspSkinClient*>(link), static_cast<TspSkinClient*>(button)}) {
    EXPECT_EQ(client->ClientRecordName(), "stdlabel");
    EXPECT_TRUE(client->ClientRecordFits(stdLabel));
    EXPECT_FALSE(client->ClientRecordFits(label));
  }
}

TEST_F(LinkLabels, AFreedSkinOrImageListIsForgotten) {
  // The skin and the image list have no owner component, so the pointers here decide when they are
  // destroyed, while the labels still live.
  auto owned = std::make_unique<TspSkinData>(nullptr);
  owned->Empty = false;
  owned->ControlRecords.push_back(std::make_unique<TspDataSkinStdLabelControl>("stdlabel"));
  auto images = std::make_unique<TImageList>(nullptr);
  images->SetWidth(12);
  images->SetHeight(12);
  images->AddMasked(Strip({kCyan}).get(), kMagenta);
  auto* link = Add<TspSkinLinkLabel>(Bounds(20, 20, 10, 10));
  link->SetCaption("Link");
  link->SetSkinData(owned.get());
  auto* button = Add<TspSkinButtonLabel>(Bounds(20, 60, 100, 30));
  button->SetCaption("Button");
  button->SetImageList(images.get());
  button->SetImageIndex(0);
  button->SetSkinData(owned.get());
  // Shows that the record was found first; otherwise the -1 after the skin has gone would prove
  // nothing.
  EXPECT_NE(button->SkinRecordIndex(), -1);
  Capture();
  // The skin and the list are freed while both controls still refer to them. The checks below
  // expect each control to have dropped its pointer, and the button its record index as well.
  owned.reset();
  images.reset();
  EXPECT_EQ(link->SkinData(), nullptr);
  EXPECT_EQ(button->SkinData(), nullptr);
  EXPECT_EQ(button->ImageList(), nullptr);
  EXPECT_EQ(button->SkinRecordIndex(), -1);
  // Both paint again without what went.
  link->Invalidate();
  button->Invalidate();
  // Black ink means the button painted its caption in the unskinned colour, with neither the
  // record nor the image left to use.
  EXPECT_GT(FindInk(Capture(), Area(button), [](TColor c) { return Near(c, kBlack); }).count, 10);
}

}  // namespace linklabelstest
