// The skinned push and speed buttons on a test form: keys, mouse, groups, repeat, the modal
// result, the default-button look, morph and frames, faces and the action link.
#include <gtest/gtest.h>

#include <functional>

#include "host/HeadlessInput.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/ActnList.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace buttontest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// The bytes run blue, green, red from the high end: 0x00FFFF is green plus red, so yellow, and
// 0x808000 is half blue plus half green, so teal.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000),
                 kGray = TColor(0x808080), kYellow = TColor(0x00FFFF), kTeal = TColor(0x808000);

// Gives the tests a skin whose faces are flat colours, so one pixel tells which face was drawn,
// together with simulated input and a clock they move by hand.
class Buttons : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Needs the host, so it is made after the base SetUp and held by pointer rather than as a
    // plain member.
    input_ = std::make_unique<HeadlessInput>(host());
    // Faces of 40 x 20: normal red, hot green, down blue, disabled gray; a strip of two frames
    // (yellow, teal) below.
    auto picture = skintest::SolidBitmap(160, 40, kRed);
    const std::pair<TRect, TColor> parts[] = {{Rect(40, 0, 80, 20), kGreen},  {Rect(80, 0, 120, 20), kBlue},
                                              {Rect(120, 0, 160, 20), kGray}, {Rect(0, 20, 40, 40), kYellow},
                                              {Rect(40, 20, 80, 40), kTeal}};
    for (const auto& [r, c] : parts) {
      picture->Canvas()->Brush()->SetColor(c);
      picture->Canvas()->FillRect(r);
    }
    skin.AddPicture(std::move(picture));
  }
  // Sets the normal, hot and down faces but no disabled face, frames or morphing; tests switch
  // those on in the returned record. The default name is the one a new push button looks for, so
  // such a button needs nothing but the skin.
  TspDataSkinButtonControl* Record(const std::string& name = "button") {
    auto* r = skin.AddControl<TspDataSkinButtonControl>(name);
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 40, 20);
    // Leaves a 2-pixel rim that the caption does not reach, which is why the tests read the face
    // at (1, 1).
    r->clientrect = Rect(2, 2, 38, 18);
    r->activeskinrect = Rect(40, 0, 80, 20);
    r->downskinrect = Rect(80, 0, 120, 20);
    r->fontcolor = clBlack;
    r->activefontcolor = clBlack;
    r->downfontcolor = clBlack;
    r->disabledfontcolor = clWhite;
    r->fontheight = 12;
    r->fontname = "Arial";
    return r;
  }
  template <class B>
  TPoint Centre(B* b) {
    return b->ClientToScreen(Point(b->Width() / 2, b->Height() / 2));
  }
  // 30 pixels past the bottom right corner. Neighbouring controls have to keep clear of this
  // point, or moving there would enter them.
  TPoint Outside(TControl* b) { return b->ClientToScreen(Point(b->Width() + 30, b->Height() + 30)); }
  HeadlessInput& input() { return *input_; }
  void Move(TPoint p) {
    input().MoveMouse(p);
    Pump();
  }
  // Timer messages do not pile up: advance in small steps so that each due tick runs.
  void Tick(int ms) {
    // Stepping by 10 ms lets Tick(250) on a 100 ms timer run both due ticks; one jump of 250 would
    // merge them into one.
    for (int t = 0; t < ms; t += 10) {
      clock().Advance(10);
      Pump();
    }
  }
  // Pixels with a strong green part: none on a red face with black text.
  static int Light(const std::shared_ptr<platform::gdi::Surface>& pixels) {
    // The green byte has to exceed 128, so white text counts while red, black and the gray of 0x80
    // do not.
    int n = 0;
    for (int y = 0; y < pixels->height(); ++y)
      for (int x = 0; x < pixels->width(); ++x) n += ((PixelAt(pixels, x, y) >> 8) & 0xFF) > 128;
    return n;
  }

  skintest::MemorySkin skin;
  std::unique_ptr<HeadlessInput> input_;
};

TEST_F(Buttons, ANewButtonHasItsDefaults) {
  auto* b = new TspSkinButton(Form());
  EXPECT_EQ(b->Spacing(), 1);
  EXPECT_EQ(b->Margin(), -1);
  EXPECT_EQ(b->NumGlyphs(), 1);
  EXPECT_EQ(b->Width(), 75);
  EXPECT_EQ(b->Height(), 25);
  EXPECT_EQ(b->ImageIndex(), -1);
  EXPECT_EQ(b->SkinDataName(), "button");
  EXPECT_TRUE(b->CanFocused());
  // Being focusable and being a tab stop are separate states: a new button can take the focus
  // although Tab does not stop on it.
  EXPECT_FALSE(b->TabStop()) << "the constructor sets the field, not the setter";
  auto* s = new TspSkinSpeedButton(Form());
  EXPECT_EQ(s->Width(), 25);
  // The two families differ here: a speed button starts at image 0 and a push button at -1, no
  // image. The ImageIndexZero test further down relies on it.
  EXPECT_EQ(s->ImageIndex(), 0);
  EXPECT_EQ(s->SkinDataName(), "toolbutton");
}

TEST_F(Buttons, EnterClicksTheButtonThatAnswersItAndEscapeOnlyAFocusableCancelWithoutShifts) {
  auto* edit = Add<TEdit>(Bounds(10, 10, 80, 20));
  auto* ok = Add<TspSkinButton>(Bounds(10, 40, 75, 25));
  ok->SetName("ok");
  ok->SetDefault(true);
  ok->OnClick = events.Notify("click");
  auto* cancel = Add<TspSkinButton>(Bounds(100, 40, 75, 25));
  cancel->SetName("cancel");
  cancel->Cancel = true;
  cancel->OnClick = events.Notify("click");
  Pump();
  // The focus sits in the edit, so neither button gets the key directly and the form has to find
  // the one that answers it.
  edit->SetFocus();
  Pump();
  struct Case {
    UINT key;
    unsigned modifiers;
    // Set on the cancel button before the key is sent. In the last row it is false, and even a
    // plain Escape then clicks nothing.
    bool cancelFocusable;
    std::vector<std::string> clicks;
  } cases[] = {
      {VK_RETURN, platform::host::kNoModifier, true, {"click(ok)"}},
      {VK_RETURN, platform::host::kShift, true, {"click(ok)"}},
      {VK_RETURN, platform::host::kControl, true, {"click(ok)"}},
      {VK_ESCAPE, platform::host::kNoModifier, true, {"click(cancel)"}},
      {VK_ESCAPE, platform::host::kShift, true, {}},
      {VK_ESCAPE, platform::host::kControl, true, {}},
      {VK_ESCAPE, platform::host::kNoModifier, false, {}},
  };
  for (const auto& c : cases) {
    cancel->SetCanFocused(c.cancelFocusable);
    // The rows share the two buttons, so the log is emptied before the key to keep an earlier
    // row's click out of the comparison.
    events.Clear();
    input().Key(c.key, c.modifiers);
    Pump();
    EXPECT_EQ(events.Entries(), c.clicks) << "key " << c.key << " modifiers " << c.modifiers;
  }
  ok->SetEnabled(false);
  events.Clear();
  input().Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(events.Entries().empty()) << "a disabled default button ignores Enter";
}

// A push button clicks, and a check box changes, on the release of a Space that went down on it:
// Alt+Space (for the system menu) with Alt let go first, or a Space pressed elsewhere, must not
// press it on the release.
TEST_F(Buttons, OnlyTheReleaseOfASpaceThatWentDownOnTheButtonPressesIt) {
  auto* edit = Add<TEdit>(Bounds(10, 10, 80, 20));
  auto* push = Add<TspSkinButton>(Bounds(10, 40, 75, 25));
  push->SetName("push");
  push->OnClick = events.Notify("click");
  auto* box = Add<TspSkinCheckRadioBox>(Bounds(100, 40, 100, 20));
  box->SetName("box");
  box->OnClick = events.Notify("click");
  Pump();
  using Step = std::function<void(TWinControl*)>;
  auto down = [this](UINT key) {
    // Space goes with the character it types and the other keys with none. Steps receive the
    // control under test, so the same rows serve the push button and the check box.
    return Step([this, key](TWinControl*) { input().KeyDown(key, key == VK_SPACE ? " " : ""); });
  };
  auto up = [this](UINT key) { return Step([this, key](TWinControl*) { input().KeyUp(key); }); };
  const Step focusEdit = [edit](TWinControl*) { edit->SetFocus(); };
  const Step focusBack = [](TWinControl* control) { control->SetFocus(); };
  // The release presses just when the matching key down reached this control and it kept the focus
  // in between. The last row shows that a stray release leaves nothing behind: the full Space
  // after it presses once.
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool presses;
  } rows[] = {
      {"Space", {down(VK_SPACE), up(VK_SPACE)}, true},
      {"Alt+Space, Alt let go first", {down(VK_MENU), down(VK_SPACE), up(VK_MENU), up(VK_SPACE)}, false},
      {"Alt+Space, Space let go first", {down(VK_MENU), down(VK_SPACE), up(VK_SPACE), up(VK_MENU)}, false},
      {"Space pressed in the edit, let go on the control", {focusEdit, down(VK_SPACE), focusBack, up(VK_SPACE)}, false},
      {"Space held while the focus went away and back", {down(VK_SPACE), focusEdit, focusBack, up(VK_SPACE)}, false},
      {"Space again after one that was not the control's", {focusEdit, down(VK_SPACE), focusBack, up(VK_SPACE),
                                                            down(VK_SPACE), up(VK_SPACE)}, true},
  };
  for (TWinControl* control : {static_cast<TWinControl*>(push), static_cast<TWinControl*>(box)}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(control->Name() + ": " + row.name);
      // A row may start with the focus elsewhere after the previous control's turn, so it is put
      // back on the control under test.
      control->SetFocus();
      Pump();
      events.Clear();
      // The box keeps its state from one row to the next, so the expectation is relative: flipped
      // after a press, otherwise the same as before the row.
      const bool checked = box->Checked();
      for (const Step& step : row.steps) {
        step(control);
        // Messages are run after each step, so a focus change has taken effect before the next key
        // arrives.
        Pump();
      }
      const std::vector<std::string> pressed{"click(" + control->Name() + ")"};
      EXPECT_EQ(events.Entries(), row.presses ? pressed : std::vector<std::string>{});
      if (control == box) {
        EXPECT_EQ(box->Checked(), row.presses ? !checked : checked);
      }
      if (control == push) {
        // A button left down would mean that the key press was started and never ended, for
        // example when the focus went away with Space held.
        EXPECT_FALSE(push->Down()) << "the button stays down";
      }
    }
  }
}

TEST_F(Buttons, OnlyAFocusableButtonSetsTheModalResult) {
  auto* ok = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
  ok->ModalResult = mrOk;
  auto* plain = Add<TspSkinButton>(Bounds(100, 10, 75, 25));
  plain->ModalResult = mrCancel;
  plain->SetCanFocused(false);
  Pump();
  // The button that cannot take the focus is clicked first, while the form's result is still
  // mrNone; after the other click, its failure to set a result would not show.
  input().Click(Centre(plain));
  Pump();
  EXPECT_EQ(Form()->ModalResult, mrNone);
  input().Click(Centre(ok));
  Pump();
  EXPECT_EQ(Form()->ModalResult, mrOk);
  EXPECT_TRUE(ok->Focused()) << "a press focuses a focusable button";
}

// Code that knows only a TControl hooks the button's one click event, fired once a click.
TEST_F(Buttons, TheClickEventIsTheControlsOwn) {
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
  b->SetName("b");
  // Hooks the member through the base type. A second OnClick declared in the button class would
  // hide this one and leave the handler unused.
  static_cast<TControl*>(b)->OnClick = events.Notify("click");
  Pump();
  input().Click(Centre(b));
  Pump();
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(b)"});
}

TEST_F(Buttons, AReleaseOutsideNeitherClicksNorStaysDown) {
  // Push and speed buttons get the same sequence, because a windowed and a windowless control
  // receive the mouse in different ways.
  for (bool windowed : {true, false}) {
    SCOPED_TRACE(windowed ? "push button" : "speed button");
    TControl* control;
    if (windowed) {
      auto* b = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
      b->OnClick = events.Notify("click");
      control = b;
    } else {
      auto* s = new TspSkinSpeedButton(Form());
      s->SetParent(Form());
      s->SetBounds(10, 10, 75, 25);
      s->OnClick = events.Notify("click");
      control = s;
    }
    Pump();
    events.Clear();
    const TPoint centre = control->ClientToScreen(Point(30, 12));
    input().MoveMouse(centre);
    input().Press(centre);
    Pump();
    // Moves out before the release. The control pressed first still has to hear of the release
    // outside it, or it would stay down.
    input().MoveMouse(Outside(control));
    input().Release(Outside(control));
    Pump();
    EXPECT_TRUE(events.Entries().empty());
    // TControl has no Down, so each family is asked through its own class.
    if (auto* b = dynamic_cast<TspSkinButton*>(control)) {
      EXPECT_FALSE(b->Down());
    }
    if (auto* s = dynamic_cast<TspSkinSpeedButton*>(control)) {
      EXPECT_FALSE(s->Down());
    }
    delete control;
  }
}

TEST_F(Buttons, GroupedButtonsClickOnThePressAndReleaseOnlyWithAllowAllUp) {
  auto* a = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
  auto* b = Add<TspSkinButton>(Bounds(100, 10, 75, 25));
  a->SetName("a");
  b->SetName("b");
  // Made focusable first, so that the checks below show the group index switching it off again.
  a->SetCanFocused(true);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  EXPECT_FALSE(a->CanFocused()) << "a group turns focus off";
  EXPECT_FALSE(a->TabStop());
  a->OnClick = events.Notify("click");
  b->OnClick = events.Notify("click");
  Pump();
  // A press with no release: a button in a group changes state and clicks here, while an ungrouped
  // one waits for the release.
  input().Press(Centre(a));
  Pump();
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(a)"}) << "clicked on the press";
  input().Release(Centre(a));
  Pump();
  // Pressing b sends a up, as the two share group index 1 and one of them is down at a time.
  input().Click(Centre(b));
  Pump();
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  events.Clear();
  input().Click(Centre(b));
  Pump();
  EXPECT_TRUE(b->Down()) << "without AllowAllUp a second press keeps it down";
  // The second press changes no state, so it fires no click either.
  EXPECT_TRUE(events.Entries().empty());
  // Set on both members of the group, so the result does not depend on one button passing the
  // setting on to the other.
  b->SetAllowAllUp(true);
  a->SetAllowAllUp(true);
  input().Click(Centre(b));
  Pump();
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"click(b)"});
  a->SetDown(true);
  b->SetDown(true);
  // Setting Down by code with AllowAllUp on does not push the other members up, so a and b end up
  // down together.
  EXPECT_TRUE(a->Down()) << "with AllowAllUp making one down leaves the others";
}

TEST_F(Buttons, RepeatModeClicksWhileHeldAndPausesOffTheButton) {
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
  b->SetRepeatMode(true);
  b->SetRepeatInterval(100);
  int clicks = 0;
  b->OnClick = [&](TObject*) { ++clicks; };
  Pump();
  // The pointer enters the button before the press, as with a real mouse, and repeating pauses and
  // resumes with enter and leave.
  input().MoveMouse(Centre(b));
  input().Press(Centre(b));
  Pump();
  EXPECT_EQ(clicks, 0) << "no click before the first interval";
  // 250 ms hold two full intervals of 100, so two clicks; the remaining 50 ms give none.
  Tick(250);
  EXPECT_EQ(clicks, 2);
  Move(Outside(b));
  Tick(300);
  EXPECT_EQ(clicks, 2) << "paused off the button";
  Move(Centre(b));
  // A whole interval after coming back gives one click; the 300 ms spent outside are not made up
  // for.
  Tick(100);
  EXPECT_EQ(clicks, 3) << "resumed on re-entry";
  input().Release(Centre(b));
  Pump();
  EXPECT_EQ(clicks, 4) << "the release inside clicks once more";
  // Five more intervals without a click show that the release stopped the timer.
  Tick(500);
  EXPECT_EQ(clicks, 4);
}

TEST_F(Buttons, FacesFollowTheStateAndADisabledButtonNeverBlends) {
  auto* r = Record();
  // Morphing is on for the whole test, so a disabled button that blended two faces would show a
  // mixed colour instead of a flat one.
  r->morphing = true;
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 40, 20));
  b->SetSkinData(&skin.Skin());
  // Takes a new capture at each call and reads the rim outside the client, where the caption
  // cannot cover the face.
  auto at = [&] { return PixelAt(Capture(b), 1, 1); };
  EXPECT_EQ(at(), kRed);
  b->SetEnabled(false);
  // The record has no disabled face yet, so the button falls back on its other states and shows
  // the normal red one.
  EXPECT_EQ(at(), kRed) << "without a disabled face the other flags choose";
  b->SetCaption("WWW");
  EXPECT_GT(Light(Capture(b)), 0) << "the caption in the disabled font colour (white)";
  b->SetEnabled(true);
  EXPECT_EQ(Light(Capture(b)), 0) << "the caption in black";
  b->SetEnabled(false);
  // The record is changed in place while the button uses it, so a repaint is enough to bring in
  // the gray face.
  r->disabledskinrect = Rect(120, 0, 160, 20);
  b->Repaint();
  EXPECT_EQ(at(), kGray);
  // Half way through a morph a disabled button still shows one face.
  Move(Centre(b));
  // 40 ms are two steps of a morph that needs five, so an enabled button would show a blend of red
  // and green here.
  Tick(40);
  EXPECT_EQ(at(), kGray);
  b->SetEnabled(true);
  // Leaves and enters again so that the enabled button starts from a real mouse enter; 200 ms then
  // outlast the 100 ms morph.
  Move(Outside(b));
  Move(Centre(b));
  Tick(200);
  EXPECT_EQ(at(), kGreen);
}

// A skin drops its records while it reloads: a morph still running must not read the gone ones.
TEST_F(Buttons, RecordsDroppedMidMorphAreNotReadAgain) {
  Record()->morphing = true;
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 40, 20));
  b->SetSkinData(&skin.Skin());
  Move(Centre(b));
  Tick(40);
  // Makes sure a morph is possible and was started before the records go; otherwise the rest would
  // prove nothing.
  ASSERT_TRUE(b->EnableMorphing());
  skin.Skin().ControlRecords.clear();
  // The answer has to come from a new lookup, because a kept pointer to the record would now lead
  // to freed memory.
  EXPECT_FALSE(b->EnableMorphing());
  // Lets the ticks that were still due run after the records are gone, which is when a stale
  // pointer would be used.
  Tick(200);
  EXPECT_NE(PixelAt(Capture(b), 1, 1), kGreen) << "no face of the gone record";
}

TEST_F(Buttons, TheMorphMovesByAFifthEveryTwentyMillisecondsAndStopsAtItsEnd) {
  Record()->morphing = true;
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 40, 20));
  b->SetSkinData(&skin.Skin());
  Pump();
  Move(Centre(b));
  ASSERT_TRUE(b->IsMorphing());
  Tick(20);
  // Steps of 0.2 are not exact in floating point, so the values on the way are compared with a
  // tolerance and the two ends exactly.
  EXPECT_NEAR(b->MorphFactor(), 0.2, 1e-9);
  Tick(20);
  EXPECT_NEAR(b->MorphFactor(), 0.4, 1e-9);
  // From 0.4 three more steps reach 1.0. The limit of 6 makes a morph that does not stop fail the
  // test instead of hanging it.
  for (int i = 0; i < 6 && b->IsMorphing(); ++i) Tick(20);
  EXPECT_FALSE(b->IsMorphing());
  EXPECT_EQ(b->MorphFactor(), 1.0);
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kGreen);
  Move(Outside(b));
  Tick(200);
  // Leaving runs the same steps backwards, from 1.0 down to exactly 0.
  EXPECT_EQ(b->MorphFactor(), 0.0);
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kRed);
}

TEST_F(Buttons, TheFrameStripPlaysOnEnterAndAZeroFrameCountShowsNoFrame) {
  auto* r = Record();
  // The strip is 80 wide and holds two frames, so each is 40 wide: yellow at x 0 and teal at x 40.
  r->animateskinrect = Rect(0, 20, 80, 40);
  r->framecount = 2;
  r->animateinterval = 50;
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 40, 20));
  b->SetSkinData(&skin.Skin());
  Pump();
  Move(Centre(b));
  // Frames count from 1 and the first shows on the enter itself, before a timer tick. 0 means that
  // no frame is playing.
  EXPECT_EQ(b->AnimateFrame(), 1);
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kYellow) << "frame 1";
  Tick(50);
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kTeal) << "frame 2";
  Tick(200);
  EXPECT_EQ(b->AnimateFrame(), 0);
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kGreen) << "the hot face after the last frame";
  // Plays the strip out and leaves before the record changes, so the next enter starts with the
  // new count.
  Move(Outside(b));
  Tick(200);
  // The width of a frame comes from the strip's width and this count, which 0 cannot give; the
  // button then has to go straight to the hot face.
  r->framecount = 0;
  b->Repaint();
  Move(Centre(b));
  EXPECT_EQ(PixelAt(Capture(b), 1, 1), kGreen) << "no frame";
  Tick(200);
  EXPECT_EQ(b->AnimateFrame(), 0);
}

TEST_F(Buttons, TheDefaultLookFollowsTheFocus) {
  auto* edit = Add<TEdit>(Bounds(10, 10, 80, 20));
  auto* def = Add<TspSkinButton>(Bounds(10, 40, 75, 25));
  auto* other = Add<TspSkinButton>(Bounds(100, 40, 75, 25));
  def->SetCanFocused(true);
  other->SetCanFocused(true);
  def->SetDefault(true);
  Pump();
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(def->AnswersEnter());
  // The hot look comes from answering Enter and not from the mouse, which has not moved onto the
  // button.
  EXPECT_TRUE(def->HotLook()) << "the default button looks hot while a non-button has the focus";
  other->SetFocus();
  Pump();
  // A focused button answers Enter itself and takes the role from the default button; once the
  // edit has the focus, the role goes back.
  EXPECT_FALSE(def->AnswersEnter());
  EXPECT_TRUE(other->AnswersEnter());
  EXPECT_FALSE(def->HotLook());
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(def->AnswersEnter());
  EXPECT_FALSE(other->AnswersEnter());
}

// Tabbing through a row of buttons (the skinned message box's) leaves only the focused one
// looking focused: losing the focus redraws the face and the focus rectangle away.
TEST_F(Buttons, LosingTheFocusRedrawsTheButtonUnfocused) {
  auto* r = Record();
  r->showfocus = true;
  // Both ways of changing the face are tried: at once, and step by step on the timer.
  for (const bool morphing : {false, true}) {
    SCOPED_TRACE(morphing ? "morphing" : "not morphing");
    r->morphing = morphing;
    auto* a = Add<TspSkinButton>(Bounds(10, 40, 40, 20));
    auto* b = Add<TspSkinButton>(Bounds(60, 40, 40, 20));
    for (TspSkinButton* button : {a, b}) {
      button->SetCanFocused(true);
      button->SetCaption("No");
      button->SetSkinData(&skin.Skin());
    }
    // Parks the pointer at (130, 90), clear of both buttons, so that a green face below can come
    // from the focus alone.
    Move(Outside(b));
    Tick(200);
    // The picture of the unfocused button, compared pixel by pixel later, since one pixel of the
    // face would not reveal a leftover focus rectangle.
    const auto rest = Capture(a);
    a->SetFocus();
    Tick(200);
    ASSERT_EQ(PixelAt(Capture(a), 1, 1), kGreen) << "focused";
    b->SetFocus();
    Tick(200);
    const auto after = Capture(a);
    EXPECT_EQ(PixelAt(after, 1, 1), kRed);
    int differ = 0;
    for (int y = 0; y < rest->height(); ++y)
      for (int x = 0; x < rest->width(); ++x) differ += PixelAt(rest, x, y) != PixelAt(after, x, y);
    EXPECT_EQ(differ, 0) << "no focus rectangle left";
    EXPECT_EQ(PixelAt(Capture(b), 1, 1), kGreen);
    // The next round puts new buttons in the same places, so these have to go first.
    a->Free();
    b->Free();
  }
}

TEST_F(Buttons, AnActionLendsItsImageAndRunsOnlyForThePushButton) {
  auto* images = new TImageList(Form());
  images->SetWidth(8);
  images->SetHeight(8);
  auto image = skintest::SolidBitmap(8, 8, kBlue);
  images->Add(image.get(), nullptr);
  auto* list = new TActionList(Form());
  // The action holds just an index; the image itself is found through the list it belongs to.
  list->SetImages(images);
  auto* action = new TAction(Form());
  action->SetActionList(list);
  action->SetImageIndex(0);
  int executed = 0;
  action->OnExecute = [&](TObject*) { ++executed; };
  auto* b = Add<TspSkinButton>(Bounds(10, 10, 75, 25));
  b->SetAction(action);
  // The 8 x 8 image has been copied into the button's own glyph, which was empty before SetAction.
  EXPECT_EQ(b->Glyph()->Width(), 8) << "an empty glyph takes the action's image";
  auto* s = new TspSkinSpeedButton(Form());
  s->SetParent(Form());
  s->SetBounds(100, 10, 40, 25);
  s->SetAction(action);
  Pump();
  // Set to a known value so that the check after the speed button's click shows it left the form's
  // result alone.
  Form()->ModalResult = mrNone;
  input().Click(Centre(s));
  Pump();
  EXPECT_EQ(executed, 0) << "a speed button never runs the action itself";
  EXPECT_EQ(Form()->ModalResult, mrNone);
  input().Click(Centre(b));
  Pump();
  EXPECT_EQ(executed, 1);
  // From here the button has a handler and an action together. The next click has to run the
  // handler and leave executed at 1.
  b->OnClick = events.Notify("click");
  input().Click(Centre(b));
  Pump();
  EXPECT_EQ(executed, 1) << "a handler of the button's own wins over the action";
  EXPECT_EQ(events.Entries().size(), 1u);
}

// Reuses the faces, input and clock of the fixture above for the windowless button, whose default
// record name is "toolbutton".
class SpeedButtons : public Buttons {
 protected:
  TspSkinSpeedButton* Speed(TRect bounds) {
    auto* s = new TspSkinSpeedButton(Form());
    s->SetParent(Form());
    s->SetBoundsRect(bounds);
    return s;
  }
};

TEST_F(SpeedButtons, AFlatButtonShowsOnlyItsContentOverTheParentAndNeverMorphs) {
  // White differs from the faces in the skin, so a face drawn at rest would show against the form.
  Form()->SetColor(clWhite);
  auto* unskinned = Speed(Bounds(10, 10, 40, 20));
  unskinned->SetFlat(true);
  auto pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 11, 11), Rgb(clWhite)) << "no face without a record";
  // Morphing is switched on to show that Flat overrides it: the hot face appears at once, without
  // a blend.
  Record("toolbutton")->morphing = true;
  auto* skinned = Speed(Bounds(60, 10, 40, 20));
  skinned->SetFlat(true);
  skinned->SetSkinData(&skin.Skin());
  pixels = Capture();
  EXPECT_EQ(PixelAt(pixels, 61, 11), Rgb(clWhite)) << "no face with a record either";
  input().MoveMouse(Centre(skinned));
  Pump();
  EXPECT_FALSE(skinned->IsMorphing());
  EXPECT_EQ(PixelAt(Capture(), 61, 11), kGreen) << "the hot face at once";
}

TEST_F(SpeedButtons, HidingTheCaptionTakesTheNarrowWidthOnlyWhenBothAreSet) {
  auto* s = Speed(Bounds(10, 10, 80, 25));
  s->SetShowCaption(false);
  // Neither width has been set yet, so hiding the caption keeps the 80.
  EXPECT_EQ(s->Width(), 80);
  // The width changes when the caption is switched, so it is shown again before the two widths are
  // filled in.
  s->SetShowCaption(true);
  s->WidthWithCaption = 80;
  s->WidthWithoutCaption = 30;
  s->SetShowCaption(false);
  EXPECT_EQ(s->Width(), 30);
  s->SetShowCaption(true);
  EXPECT_EQ(s->Width(), 80);
}

TEST_F(SpeedButtons, ImageIndexZeroShowsTheListsFirstImage) {
  auto* images = new TImageList(Form());
  images->SetWidth(8);
  images->SetHeight(8);
  auto image = skintest::SolidBitmap(8, 8, kBlue);
  images->Add(image.get(), nullptr);
  auto* s = Speed(Bounds(10, 10, 25, 25));
  // A plain field that triggers nothing by itself, hence the Repaint. The image index is left at
  // its default of 0, which has to count as the first image and not as none.
  s->ImageList = images;
  s->Repaint();
  // The middle of the 25 x 25 button, well inside the centred 8 x 8 image.
  EXPECT_EQ(PixelAt(Capture(), 10 + 12, 10 + 12), kBlue);
}

TEST_F(SpeedButtons, AGroupedDownButtonDoesNotRedrawOnEnterOrLeave) {
  struct Probe : TspSkinSpeedButton {
    using TspSkinSpeedButton::TspSkinSpeedButton;
    int paints = 0;
    void Paint() override {
      ++paints;
      TspSkinSpeedButton::Paint();
    }
  };
  auto* s = new Probe(Form());
  s->SetParent(Form());
  s->SetBounds(10, 10, 40, 25);
  s->SetGroupIndex(1);
  // A grouped button that is down keeps its down face under the mouse, so entering or leaving has
  // nothing to redraw.
  s->SetDown(true);
  auto* disabled = new Probe(Form());
  disabled->SetParent(Form());
  disabled->SetBounds(100, 10, 40, 25);
  disabled->SetEnabled(false);
  Pump();
  // Read after Pump, so that the first paints and those from SetDown and SetEnabled are already
  // counted.
  const int before = s->paints, disabledBefore = disabled->paints;
  for (auto* p : {s, disabled}) {
    input().MoveMouse(Centre(p));
    Pump();
    // The point outside the first button is (80, 65), clear of the disabled one that starts at x
    // 100, so the two counts do not mix.
    input().MoveMouse(Outside(p));
    Pump();
  }
  EXPECT_EQ(s->paints, before);
  EXPECT_EQ(disabled->paints, disabledBefore);
}

}  // namespace buttontest
