// Ex labels on the headless host with the virtual clock: the shared blink list and its phases,
// angle and rotation rules, text styles against the base label's drawing, curved and framed
// labels, link labels with the recording launcher, and the legacy frame sides.
#include <algorithm>

#include "ExGuiSupport.h"
#include "ex/ExLabel.h"
#include "ex/ExLegacyProperties.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Stream.h"
#include "vcl/Timer.h"
#include "win32/Icons.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/Screen.h"

namespace extest {
namespace {

// Checks Ex labels by what they paint and by what they read back. A test makes its form first and
// then hangs labels on it through MakeLabel, which fixes the size and uses black text without
// anti-aliasing on white, so that Ink can paint a label into a bitmap and count one exact colour.
// Blinking is driven by the host's virtual clock through AdvanceTime, and the phases live in one
// list shared by the labels, reached as BlinkingControls. Link tests add recorders for the
// launcher and the message boxes and click through simulated input, with Pump running the messages
// before anything is checked.
class ExLabels : public ExGui {
 protected:
  TExLabel* MakeLabel(const char* name, TRect bounds, const std::string& caption) {
    auto* label = Add<TExLabel>(form_.get(), name, bounds);
    label->SetAutoSize(false);
    // Given again once autosizing is off, so that a size the label took from its text before that
    // does not last, and the caption set next cannot change it.
    label->SetBoundsRect(bounds);
    label->SetCaption(caption);
    label->Font()->SetColor(clBlack);
    // Whole pixels of the text colour: comparisons need no anti-aliasing.
    label->Font()->SetQuality(fqNonAntialiased);
    label->SetColor(clWhite);
    return label;
  }
  // Pixels of `color` in the label as it paints now.
  int Ink(TControl* label, TColor color) {
    // A new bitmap for every call, filled with lime before the label paints, so no pixel of an
    // earlier look is counted. Asking for lime would count the ground the label left bare.
    TBitmap bitmap;
    PaintGraphic(label, bitmap);
    return Count(bitmap, color);
  }
};

// --- blinking -------------------------------------------------------------------------------------

TEST_F(ExLabels, TheLabelSetLastGivesTheIntervalsOfAllAndAFreshListStartsAt500) {
  MakeForm();
  form_->BeginLoading();
  TExLabel* first = MakeLabel("first", Rect(10, 10, 80, 30), "one");
  // The intervals belong to the shared list, not to the label. While the form loads both labels
  // set them, and the second one's 200 and 200 replace the 300 and 100 given here, so the first
  // label reads 200 too.
  first->SetBlinkIntervalOff(300);
  first->SetBlinkIntervalOn(100);
  TExLabel* second = MakeLabel("second", Rect(10, 40, 80, 60), "two");
  second->SetBlinkIntervalOff(200);
  second->SetBlinkIntervalOn(200);
  form_->EndLoading();
  EXPECT_EQ(first->BlinkIntervalOff(), 200);
  EXPECT_EQ(first->BlinkIntervalOn(), 200);
  ASSERT_NE(BlinkingControls, nullptr);
  // Neither label blinks here, so being in the list does not depend on blinking.
  EXPECT_EQ(BlinkingControls->Count(), 2);

  // The list lasts as long as one label is left in it. The second delete below empties it, and the
  // global pointer is then null, which is why a test has to check the pointer before using the
  // list.
  delete first;
  EXPECT_NE(BlinkingControls, nullptr);
  delete second;
  EXPECT_EQ(BlinkingControls, nullptr) << "the list and its timer go with the last label";
  TExLabel* fresh = MakeLabel("fresh", Rect(10, 10, 80, 30), "three");
  // The 200s set before did not survive: intervals live and die with the list, and the label that
  // brings a new one into being finds 500 for both.
  EXPECT_EQ(fresh->BlinkIntervalOff(), 500);
  EXPECT_EQ(fresh->BlinkIntervalOn(), 500);
  EXPECT_EQ(BlinkingControls->Phase(), 1);
}

TEST_F(ExLabels, At200And200TheColourChangesEvery200Milliseconds) {
  MakeForm();
  TExLabel* label = MakeLabel("blink", Rect(10, 10, 90, 30), "Converting");
  TExLabel* still = MakeLabel("still", Rect(10, 40, 90, 60), "Idle");
  label->SetBlinkColor(clRed);
  label->SetBlinkIntervalOff(200);
  label->SetBlinkIntervalOn(200);
  label->SetBlinking(true);
  Pump();
  // The list is in phase 1 from the start, yet the text is still black. A label that begins to
  // blink keeps its normal colour until the phases have changed.
  ASSERT_GT(Ink(label, clBlack), 20);
  EXPECT_EQ(Ink(label, clRed), 0);
  // The timer started at the off interval of a fresh list, 500: the first tick ends phase 1.
  host().AdvanceTime(499);
  EXPECT_EQ(label->CurrentTextColor(), clBlack);
  host().AdvanceTime(1);
  EXPECT_EQ(BlinkingControls->Phase(), 0);
  EXPECT_EQ(label->CurrentTextColor(), clBlack);
  struct Step {
    DWORD ms;
    TColor color;
  };
  // Counted from the tick that began phase 0, the text is black up to 199 ms, red from 200, black
  // again from 400 and red from 600. Splitting 200 into 199 and 1 pins each change to its exact
  // millisecond.
  for (const Step& step : {Step{199, clBlack}, Step{1, clRed}, Step{199, clRed}, Step{1, clBlack}, Step{200, clRed}}) {
    host().AdvanceTime(step.ms);
    EXPECT_EQ(label->CurrentTextColor(), step.color);
    EXPECT_GT(Ink(label, step.color), 20);
    // The other colour has to be gone altogether, which shows that the whole text is drawn in one
    // colour and not partly in each.
    EXPECT_EQ(Ink(label, step.color == clRed ? clBlack : clRed), 0);
  }
  EXPECT_EQ(still->CurrentTextColor(), clBlack) << "a label that does not blink ignores the phases";
  // The composed window shows it too.
  Pump();
  auto pixels = host().CaptureWindow(form_->Handle());
  // The capture starts at the window's top left corner, frame and title included, while the label
  // knows its place in the client area. Both are taken to screen coordinates, and their difference
  // is the label's offset within the capture.
  const TPoint origin = label->ClientToScreen(Point(0, 0));
  RECT window{};
  GetWindowRect(form_->Handle(), &window);
  int red = 0;
  for (int y = 0; y < label->Height(); ++y) {
    for (int x = 0; x < label->Width(); ++x) red += ctltest::PixelAt(pixels, origin.x - window.left + x, origin.y - window.top + y) == clRed;
  }
  EXPECT_GT(red, 20);
}

TEST_F(ExLabels, BlinkingOffInTheOnPhaseRestoresTheNormalColourAtOnce) {
  MakeForm();
  TExLabel* label = MakeLabel("blink", Rect(10, 10, 90, 30), "Stop");
  label->SetBlinkColor(clRed);
  // Neither value shortens the first wait. The timer still runs out the 500 ms of the fresh list,
  // then 100 ms of phase 0, so the label turns red after 600 ms and would stay so for 300 more.
  label->SetBlinkIntervalOff(100);
  label->SetBlinkIntervalOn(300);
  label->SetBlinking(true);
  host().AdvanceTime(500 + 100);  // phase 0, then phase 1
  ASSERT_EQ(label->CurrentTextColor(), clRed);
  label->SetBlinking(false);
  EXPECT_EQ(label->CurrentTextColor(), clBlack);
  EXPECT_EQ(Ink(label, clRed), 0);
  // A label still blinking would go through two full rounds of 300 + 100 ms here and stand 200 ms
  // into another red phase. Black at this moment therefore means that blinking has really ended.
  host().AdvanceTime(1000);
  EXPECT_EQ(label->CurrentTextColor(), clBlack);
  EXPECT_EQ(label->Perform(CM_BLINKQUERY, 0, 0), 0);
}

// An idle program is not woken for labels that never change: the shared timer runs only while
// some label blinks, and the phases go on from where they stopped.
TEST_F(ExLabels, TheSharedTimerRunsOnlyWhileALabelBlinks) {
  MakeForm();
  TExLabel* first = MakeLabel("first", Rect(10, 10, 90, 30), "one");
  TExLabel* second = MakeLabel("second", Rect(10, 40, 90, 60), "two");
  ASSERT_NE(BlinkingControls, nullptr);
  // The list owns this timer, so the pointer is good only while the list exists. The first label
  // is never deleted in this test and keeps it alive to the end.
  TTimer* timer = BlinkingControls->Timer();
  EXPECT_FALSE(timer->Enabled()) << "labels that do not blink need no timer";
  host().AdvanceTime(2000);
  EXPECT_EQ(BlinkingControls->Phase(), 1);

  first->SetBlinking(true);
  EXPECT_TRUE(timer->Enabled());
  host().AdvanceTime(500);
  EXPECT_EQ(BlinkingControls->Phase(), 0);
  // The second label starts before the first one stops. In the other order there would be a moment
  // with no blinking label, and the timer would be switched off in between.
  second->SetBlinking(true);
  first->SetBlinking(false);
  EXPECT_TRUE(timer->Enabled()) << "the second label still blinks";
  second->SetBlinking(false);
  EXPECT_FALSE(timer->Enabled());
  host().AdvanceTime(2000);
  EXPECT_EQ(BlinkingControls->Phase(), 0) << "no phase passes while nothing blinks";

  // Started again, the timer counts the interval of the phase it stopped in.
  second->SetBlinking(true);
  host().AdvanceTime(499);
  EXPECT_EQ(BlinkingControls->Phase(), 0);
  host().AdvanceTime(1);
  EXPECT_EQ(BlinkingControls->Phase(), 1);
  // A blinking label that goes stops the timer at the next tick at the latest.
  delete second;
  host().AdvanceTime(500);
  // Checked before the timer is touched: if the list had gone with the second label, the pointer
  // taken at the start would dangle.
  ASSERT_NE(BlinkingControls, nullptr);
  EXPECT_FALSE(timer->Enabled());
}

// --- angle and rotation ---------------------------------------------------------------------------

TEST_F(ExLabels, AnglesAreKeptWithinACircle) {
  MakeForm();
  TExLabel* label = MakeLabel("turned", Rect(10, 10, 90, 30), "Turn");
  struct Case {
    int set, stored;
  };
  // Whole turns are taken off or added until the angle lies from 0 to 359: -30 + 360 is 330, 725 -
  // 2 * 360 is 5, and a full 360 becomes 0.
  for (const Case& c : {Case{-30, 330}, Case{725, 5}, Case{360, 0}, Case{90, 90}}) {
    label->SetAngle(c.set);
    EXPECT_EQ(label->Angle(), c.stored) << c.set;
  }
}

TEST_F(ExLabels, AnAngleTurnsTheLabelFlatAndFlatRotationResetsTheAngle) {
  MakeForm();
  TExLabel* label = MakeLabel("turned", Rect(10, 10, 90, 30), "Turn");
  // A raster face on purpose, so that the change of font made by the angle can be seen.
  label->Font()->SetName("MS Sans Serif");
  ASSERT_EQ(label->Rotation(), roNone);
  label->SetAngle(45);
  EXPECT_EQ(label->Rotation(), roFlat);
  EXPECT_EQ(label->Font()->Name(), "Verdana") << "a raster face cannot turn";
  // Moved off the centre first, as otherwise the reset to cpCenter below could not be told from a
  // value that was never changed.
  label->SetCenterPoint(cpLowerLeft);
  // The label is already flat at this point. Setting the same rotation again still counts and puts
  // both the angle and the centre point back.
  label->SetRotation(roFlat);
  EXPECT_EQ(label->Angle(), 0);
  EXPECT_EQ(label->CenterPoint(), cpCenter);
  // A raster font chosen later drops the angle.
  label->SetAngle(30);
  // The rule works from both sides: an angle given to a raster face changes the face, but a raster
  // face given to a turned label keeps the face and gives up the angle.
  label->Font()->SetName("Fixedsys");
  EXPECT_EQ(label->Angle(), 0);
}

TEST_F(ExLabels, LoadedTurnsAnAngledLabelFlat) {
  MakeForm();
  form_->BeginLoading();
  TExLabel* label = MakeLabel("turned", Rect(10, 10, 90, 30), "Turn");
  label->Font()->SetName("MS Sans Serif");
  label->SetAngle(90);
  EXPECT_EQ(label->Font()->Name(), "MS Sans Serif") << "no font change while loading";
  // The end of loading is where the rules put off during it are applied. Until then the order in
  // which the font and the angle are read cannot make one undo the other.
  form_->EndLoading();
  EXPECT_EQ(label->Rotation(), roFlat);
  EXPECT_EQ(label->Font()->Name(), "Verdana");
}

TEST_F(ExLabels, AQuarterTurnStandsTheTextUpright) {
  MakeForm();
  TExLabel* label = MakeLabel("turned", Rect(10, 10, 120, 40), "Upright text");
  label->SetAutoSize(true);
  // Measured while the text still lies flat. With autosizing on, a quarter turn must swap exactly
  // these two numbers.
  const int width = label->Width(), height = label->Height();
  ASSERT_GT(width, height);
  label->SetAngle(90);
  EXPECT_EQ(label->Width(), height);
  EXPECT_EQ(label->Height(), width);
  TBitmap bitmap;
  PaintGraphic(label, bitmap);
  // Start values that any ink pixel replaces: the minimums lie beyond the bitmap and the maximums
  // below zero. If right is still -1 after the loop, nothing was drawn.
  int left = 1000, right = -1, top = 1000, bottom = -1;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Turned text is anti-aliased: any pixel but the background is ink.
      if (bitmap.Canvas()->Pixels(x, y) == clWhite) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  // An upright line of text is much taller than wide. Asking for twice the width leaves room for
  // the soft edges and still fails for text that was not turned.
  EXPECT_GT(bottom - top, 2 * (right - left)) << "the ink runs upward";
}

// --- text styles against the base label ------------------------------------------------------------

struct AccelCase {
  // Becomes the last part of the test's name, where googletest accepts letters, digits and
  // underscores but no spaces or hyphens. It also has to be unique within the suite.
  const char* name;
  bool showAccelChar;
  bool enabled;
  TTextStyle style;
};

class ExLabelLikeBase : public ExLabels, public ::testing::WithParamInterface<AccelCase> {};

// The plain and the disabled look are the base label's, whatever the text style.
TEST_P(ExLabelLikeBase, DrawsWhatTheBaseLabelDraws) {
  const AccelCase& c = GetParam();
  MakeForm();
  TExLabel* ex = MakeLabel("ex", Rect(10, 10, 90, 30), "&File");
  // Set up step by step as MakeLabel does for the Ex label, with the same 80 by 20 size, font
  // quality and colours. A change to MakeLabel has to be repeated here, or the two pictures differ
  // for reasons that have nothing to do with the drawing.
  auto* base = Add<TLabel>(form_.get(), "base", Rect(10, 40, 90, 60));
  base->SetAutoSize(false);
  base->SetBoundsRect(Rect(10, 40, 90, 60));
  base->SetCaption("&File");
  base->Font()->SetColor(clBlack);
  base->Font()->SetQuality(fqNonAntialiased);
  base->SetColor(clWhite);
  for (TCustomLabel* label : std::initializer_list<TCustomLabel*>{ex, base}) {
    label->SetShowAccelChar(c.showAccelChar);
    label->SetEnabled(c.enabled);
  }
  ex->SetTextStyle(c.style);
  TBitmap mine, theirs;
  PaintGraphic(ex, mine);
  PaintGraphic(base, theirs);
  // Highlight and shadow are in the legend because the disabled look is drawn in these system
  // colours and not in the label's own black.
  const Legend legend{{'.', clWhite}, {'#', clBlack}, {'h', clBtnHighlight}, {'s', clBtnShadow}};
  EXPECT_EQ(Map(mine, legend), Map(theirs, legend));
}

// The two styled cases are disabled on purpose. There the style must have no effect, whereas an
// enabled raised or shadowed label draws with colours of its own, which the base label does not
// have.
INSTANTIATE_TEST_SUITE_P(Styles, ExLabelLikeBase,
                         ::testing::Values(AccelCase{"accel", true, true, tsNormal},
                                           AccelCase{"noaccel", false, true, tsNormal},
                                           AccelCase{"disabled_raised", true, false, tsRaised},
                                           AccelCase{"disabled_shadow", true, false, tsShadow}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExLabels, AnAmpersandUnderlinesTheNextLetterOnlyWithShowAccelChar) {
  MakeForm();
  TExLabel* marked = MakeLabel("marked", Rect(10, 10, 90, 30), "&File");
  TExLabel* plain = MakeLabel("plain", Rect(10, 40, 90, 60), "File");
  TBitmap a, b;
  PaintGraphic(marked, a);
  PaintGraphic(plain, b);
  // The only difference is one row under the F.
  int rowOfDifference = -1, differences = 0, rightmost = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Canvas()->Pixels(x, y) == b.Canvas()->Pixels(x, y)) continue;
      ++differences;
      if (rowOfDifference < 0) rowOfDifference = y;
      EXPECT_EQ(y, rowOfDifference);
      rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_GT(differences, 3);
  EXPECT_LT(rightmost, 10) << "the underline is under the F only";
  marked->SetShowAccelChar(false);
  PaintGraphic(marked, a);
  // With the prefix not interpreted, the ampersand is drawn as one more character, so the text
  // holds more black than plain "File".
  EXPECT_GT(Count(a, clBlack), Count(b, clBlack)) << "the ampersand shows as itself";
}

TEST_F(ExLabels, DisabledRaisedTextIsEmbossedNotRaised) {
  MakeForm();
  TExLabel* label = MakeLabel("raised", Rect(10, 10, 90, 30), "Raised");
  label->SetTextStyle(tsRaised);
  // Yellow and blue occur nowhere else in this label, so counting them tells whether the raised
  // edges were drawn. Once the label is disabled both must vanish and the system shadow colour
  // takes over.
  label->SetHighlightColor(clYellow);
  label->SetShadowColor(clBlue);
  TBitmap enabled, disabled;
  PaintGraphic(label, enabled);
  EXPECT_GT(Count(enabled, clYellow), 10);
  EXPECT_GT(Count(enabled, clBlue), 10);
  label->SetEnabled(false);
  PaintGraphic(label, disabled);
  EXPECT_EQ(Count(disabled, clYellow), 0);
  EXPECT_EQ(Count(disabled, clBlue), 0);
  EXPECT_GT(Count(disabled, clBtnShadow), 10);
}

TEST_F(ExLabels, ShadowStyleDrawsTheShadowBelowAndRightOfTheText) {
  MakeForm();
  TExLabel* label = MakeLabel("shadow", Rect(10, 10, 90, 30), "I");
  label->SetTextStyle(tsShadow);
  label->SetShadowColor(clBlue);
  label->SetShadowDepth(3);
  TBitmap bitmap;
  PaintGraphic(label, bitmap);
  // Each text pixel's shadow lies three pixels right and down (where the text does not cover it).
  int checked = 0;
  // The loops stop three short of the edges, so that the pixel looked up at (x + 3, y + 3) is
  // still inside the bitmap. A text pixel at (4, 5), for example, asks for blue or black at (7,
  // 8).
  for (int y = 0; y + 3 < bitmap.Height(); ++y) {
    for (int x = 0; x + 3 < bitmap.Width(); ++x) {
      if (bitmap.Canvas()->Pixels(x, y) != clBlack) continue;
      const TColor below = bitmap.Canvas()->Pixels(x + 3, y + 3);
      EXPECT_TRUE(below == clBlue || below == clBlack) << x << "," << y;
      ++checked;
    }
  }
  // Without this a label that painted no text would pass, as the check inside the loop would never
  // run.
  EXPECT_GT(checked, 5);
}

// --- frames and curved text -----------------------------------------------------------------------

TEST_F(ExLabels, ACurvedLabelWithoutCaptionPaintsFramesAndBackgroundOnly) {
  MakeForm();
  TExLabel* label = MakeLabel("curve", Rect(10, 10, 40, 20), "");
  label->SetRotation(roCurve);
  label->SetBorderOuter(fsFlat);
  label->SetFlatColor(clRed);
  label->SetBorderWidth(1);
  label->SetBorderColor(clBlue);
  label->SetColor(clYellow);
  TBitmap bitmap;
  PaintGraphic(label, bitmap);
  // Lime stands for pixels the label did not paint. It appears in none of the expected rows, so a
  // gap between frames and background would show.
  const Legend legend{{'.', clLime}, {'r', clRed}, {'b', clBlue}, {'y', clYellow}};
  // The label is 30 by 10. The red flat frame takes the outermost ring and the blue border the
  // next one, which leaves 30 - 4 = 26 yellow columns and 10 - 4 = 6 yellow rows.
  std::vector<std::string> rows{std::string(30, 'r'), "r" + std::string(28, 'b') + "r"};
  for (int y = 2; y < 8; ++y) rows.push_back("rb" + std::string(26, 'y') + "br");
  rows.push_back("r" + std::string(28, 'b') + "r");
  rows.push_back(std::string(30, 'r'));
  EXPECT_EQ(Map(bitmap, legend), Expect(rows, legend));
  // With a caption, glyphs land inside.
  label->SetCaption("Arc");
  // SetBounds takes a width and a height, so this is 80 by 80. The label of 30 by 10 used above
  // would leave hardly any room for an arc.
  label->SetBounds(10, 10, 80, 80);
  PaintGraphic(label, bitmap);
  EXPECT_GT(Count(bitmap, clBlack), 5);
}

TEST_F(ExLabels, TextStaysInsideTheFramesOnTheFramedSides) {
  MakeForm();
  // The caption is far wider than the 50 pixels of the label, so the text would reach into any
  // column that is not kept free for the frame.
  TExLabel* label = MakeLabel("framed", Rect(10, 10, 60, 24), "WWWWWWWWWWWW");
  label->SetBorderOuter(fsLowered);
  label->SetBorderSides({sdLeft});
  TBitmap bitmap;
  PaintGraphic(label, bitmap);
  for (int y = 0; y < bitmap.Height(); ++y) {
    // A lowered frame is two pixels thick. With only the left side framed, columns 0 and 1 are the
    // frame's and the text may begin at column 2.
    for (int x = 0; x < 2; ++x) EXPECT_NE(bitmap.Canvas()->Pixels(x, y), clBlack) << x << "," << y;
  }
  EXPECT_GT(Count(bitmap, clBlack, TRect{2, 0, 6, 14}), 0) << "the text starts right after the frame";
}

// --- link labels ----------------------------------------------------------------------------------

class ExLinks : public ExLabels {
 protected:
  // Makes the form as well, so link tests do not call MakeForm themselves.
  TExURLLabel* MakeLink(const std::string& url, const std::string& caption) {
    MakeForm();
    auto* link = Add<TExURLLabel>(form_.get(), "link", Rect(10, 10, 150, 30));
    link->SetAutoSize(false);
    link->SetBoundsRect(Rect(10, 10, 150, 30));
    link->Font()->SetQuality(fqNonAntialiased);
    link->SetURL(url);
    link->SetCaption(caption);
    Pump();
    return link;
  }
  void ClickOn(TControl* control) {
    // The point is five pixels into the control and is turned into screen coordinates, as the
    // input works on the whole screen. The pump that follows lets the click handlers run before
    // the caller looks at the result.
    input().Click(Screen(control, 5, 5));
    Pump();
  }
  // Being members, both recorders are in place before the test body makes its link and stay until
  // the fixture goes. What a link opens ends up in lists the tests can read.
  platform::ScopedService<platform::RecordingLauncher> launcher;
  platform::ScopedService<platform::RecordingMessageBox> boxes;
};

struct LinkCase {
  const char* name;
  std::string url, caption;
  // The targets the click must hand to the launcher. An empty list means that nothing is opened
  // and the link stays unvisited.
  std::vector<std::string> opened;
};

class ExLinkTargets : public ExLinks, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(ExLinkTargets, AClickOpensTheUrlOrElseTheCaption) {
  const LinkCase& c = GetParam();
  TExURLLabel* link = MakeLink(c.url, c.caption);
  int clicks = 0;
  link->OnClick = [&](TObject*) { ++clicks; };
  ClickOn(link);
  // OnClick runs whether or not there is something to open, so the count is one in the cases with
  // no target too.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(launcher->opened, c.opened);
  EXPECT_EQ(link->Visited(), !c.opened.empty());
  EXPECT_TRUE(launcher->openedWith.empty());
}

// The URL wins over the caption, so "Web site" is not opened in the first case. A URL of blanks
// counts as none and the caption steps in; if that is blank as well, nothing is opened.
INSTANTIATE_TEST_SUITE_P(
    Targets, ExLinkTargets,
    ::testing::Values(LinkCase{"url", "https://tarnwick.example/", "Web site", {"https://tarnwick.example/"}},
                      LinkCase{"caption", "", "https://tarnwick.example/support", {"https://tarnwick.example/support"}},
                      LinkCase{"blank_url", "   ", "mailto:help@tarnwick.example", {"mailto:help@tarnwick.example"}},
                      LinkCase{"nothing", "", "", {}}, LinkCase{"blanks", "  ", "  ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedOpenCase {
  const char* name;
  std::string target;
  bool asksForAProgram;
};

class ExLinkFailures : public ExLinks, public ::testing::WithParamInterface<FailedOpenCase> {};

TEST_P(ExLinkFailures, OnlyAPageAsksForAProgramAndNothingIsShown) {
  const FailedOpenCase& c = GetParam();
  TExURLLabel* link = MakeLink(c.target, "Help");
  // Has to be set before the click. The launcher still records the attempt, so the target appears
  // in its list although the opening failed.
  launcher->fail = true;
  ClickOn(link);
  EXPECT_EQ(launcher->opened, std::vector<std::string>{c.target});
  EXPECT_EQ(launcher->openedWith, c.asksForAProgram ? std::vector<std::string>{"*.htm"} : std::vector<std::string>{});
  EXPECT_FALSE(link->Visited());
  EXPECT_TRUE(boxes->calls.empty());
}

// The test is on the ending .htm in any mix of cases, and the question put to the launcher is the
// pattern "*.htm" each time. A name ending in .html does not match and gets no second attempt.
INSTANTIATE_TEST_SUITE_P(Targets, ExLinkFailures,
                         ::testing::Values(FailedOpenCase{"upper", "/help/INDEX.HTM", true},
                                           FailedOpenCase{"lower", "/help/index.htm", true},
                                           FailedOpenCase{"mixed", "manual.Htm", true},
                                           FailedOpenCase{"html", "/help/index.html", false},
                                           FailedOpenCase{"text", "/help/readme.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExLinks, AVisitedLinkShowsTheVisitedColourUnderlinedWithTheHandCursor) {
  TExURLLabel* link = MakeLink("https://tarnwick.example/", "Tarnwick on the web");
  EXPECT_EQ(link->Cursor(), crExHandCursor);
  // LoadCursor hands out the same handle when a resource is loaded again, which is what lets this
  // test compare cursors by handle.
  HCURSOR hand = LoadCursor(GetModuleHandle(nullptr), "EXCOMMON_HANDCURSOR");
  ASSERT_NE(hand, nullptr);
  // The leading colons pick the global screen object. The bare name is the helper that turns a
  // control's point into a screen point.
  EXPECT_EQ(::Screen->Cursors(crExHandCursor), hand);
  EXPECT_NE(hand, LoadCursor(nullptr, IDC_ARROW));
  // The hand is what the pointer shows over the link.
  const TPoint over = link->ClientToScreen(Point(2, link->Height() / 2));
  input().MoveMouse(POINT{over.x, over.y});
  Pump();
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_TRUE(link->Font()->Style().Contains(fsUnderline));
  EXPECT_EQ(link->Font()->Color(), clHighlight);
  link->SetColor(clWhite);
  EXPECT_GT(Ink(link, clHighlight), 20);
  ClickOn(link);
  ASSERT_TRUE(link->Visited());
  EXPECT_EQ(link->Font()->Color(), clPurple);
  EXPECT_EQ(Ink(link, clHighlight), 0);
  EXPECT_GT(Ink(link, clPurple), 20);
  // The link is already visited, so the new colour must show in the next paint without another
  // click.
  link->SetVisitedColor(clGreen);
  EXPECT_GT(Ink(link, clGreen), 20);
}

// --- legacy properties ----------------------------------------------------------------------------

// An object that stores what an old form description held for a label.
class OldLabelData : public TPersistent {
 public:
  std::function<void(TWriter&)> write;
  // There is no reader, because the object is only written here. The final true stores the
  // property without a condition, so `write` has to be set before the object goes to a stream.
  void DefineProperties(TFiler& filer) override { filer.DefineProperty("FrameSides", nullptr, write, true); }
};

TEST_F(ExLabels, StoredFrameSidesAreReadAndDropped) {
  MakeForm();
  TExLabel* label = MakeLabel("old", Rect(10, 10, 90, 30), "Old");
  OldLabelData old;
  old.write = [](TWriter& writer) { WriteLegacyFrameSides(writer, {sdTop, sdBottom}); };
  TMemoryStream stream;
  WritePropertiesToStream(stream, old);
  // Writing leaves the stream at its end. Without going back to the start there would be nothing
  // to read.
  stream.SetPosition(0);
  ReadPropertiesFromStream(stream, *label);
  // Had the stored value been applied, only top and bottom would be left. All four sides show that
  // the label takes the property from the stream and leaves its own setting alone.
  EXPECT_TRUE(label->BorderSides() == kAllSides);
}

TEST(ExLegacyFrameSides, ReadBackAsWrittenAndRefuseWhatIsNoSide) {
  struct Case {
    const char* name;
    std::function<void(TWriter&)> write;
    bool valid;
    // Looked at only when `valid` is true; the refused cases leave it empty.
    TSides sides;
  };
  // An empty list is a valid value and means no sides. Refused are a name that is no side, a plain
  // number in place of a list, and a list whose end mark is missing.
  const Case cases[] = {
      {"two", [](TWriter& w) { WriteLegacyFrameSides(w, {sdLeft, sdRight}); }, true, {sdLeft, sdRight}},
      {"none", [](TWriter& w) { WriteLegacyFrameSides(w, {}); }, true, {}},
      {"unknown", [](TWriter& w) { w.WriteListBegin(), w.WriteString("sdMiddle"), w.WriteListEnd(); }, false, {}},
      {"number", [](TWriter& w) { w.WriteInteger(15); }, false, {}},
      {"unended", [](TWriter& w) { w.WriteListBegin(), w.WriteString("sdTop"); }, false, {}},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    TWriter writer(stream);
    c.write(writer);
    stream.SetPosition(0);
    TReader reader(stream);
    if (c.valid) {
      EXPECT_TRUE(ReadLegacyFrameSides(reader) == c.sides) << c.name;
    } else {
      EXPECT_THROW(ReadLegacyFrameSides(reader), EReadError) << c.name;
    }
  }
}

}  // namespace
}  // namespace extest
