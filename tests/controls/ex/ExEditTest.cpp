// The Ex memo and edit and the frame controller on the headless host: state colours, the custom
// and hot frames on screen, the memo's caret and Enter, the legacy frame properties, the edit's
// drop button and validation, and the controller's pushes to memos, edits, panels and plain edits.
#include "ExGuiSupport.h"
#include "ex/ExEdit.h"
#include "ex/ExPanel.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"
#include "vcl/SysUtils.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/Screen.h"

namespace extest {
namespace {

// Drives the memo, the edit and the frame controller on a form under the headless host and
// compares what they paint, report and pass on with fixed expectations. Typically a test makes the
// form, adds controls, sets properties or sends input, and then calls Pump so that the queued
// messages are handled before focus, events or pixels are checked. WindowPixel pumps by itself and
// reads from a capture of the whole form, so covered or misplaced controls show up as wrong
// colours. The tests of old stream descriptions and of the ini file component need no form and
// hold their components in TOwnedComponent.
class ExEdits : public ExGui {
 protected:
  // A pixel of the control's window (frame included) as composed on the form, as 0x00BBGGRR.
  TColor WindowPixel(TWinControl* control, int x, int y) {
    Pump();
    auto shot = host().CaptureWindow(form_->Handle());
    if (!shot) return TColor(-1);
    RECT form{}, window{};
    GetWindowRect(form_->Handle(), &form);
    GetWindowRect(control->Handle(), &window);
    x += window.left - form.left;
    y += window.top - form.top;
    // A point outside the capture gives TColor(-1), the same as a missing capture, so a wrong
    // position fails the colour comparison and does not read past the surface.
    if (x < 0 || y < 0 || x >= shot->width() || y >= shot->height()) return TColor(-1);
    const std::uint32_t rgb = shot->Pixel(x, y) & 0xFFFFFF;
    // The surface holds red in the high byte and TColor holds it in the low one, so the outer
    // bytes change places: 0xFF0000 becomes 0x0000FF, which is clRed.
    return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
  }
  // System colours such as clBtnShadow are indices, not RGB values; they must be resolved before
  // they can equal a captured pixel.
  static TColor Rgb(TColor color) { return TColor(ColorToRGB(color)); }
};

// --- state colours --------------------------------------------------------------------------------

TEST_F(ExEdits, TheFocusColourFollowsColourOnlyWhileTheyWereEqual) {
  MakeForm();
  struct Case {
    const char* name;
    TColor focus;
    TColor expected;
  };
  // In the first case the focus colour equals the memo's starting colour, so the change to yellow
  // carries it along; in the second aqua differs and stays.
  const Case cases[] = {{"equal", clWindow, clYellow}, {"different", clAqua, clAqua}};
  for (const Case& c : cases) {
    auto* memo = Add<TExMemo>(form_.get(), c.name, Rect(0, 0, 100, 60));
    memo->SetFocusColor(c.focus);
    // The focus colour has to be set before this call, because what counts is whether the two were
    // equal at the moment the colour changes.
    memo->SetColor(clYellow);
    EXPECT_EQ(memo->FocusColor(), c.expected) << c.name;
    memo->SetFocus();
    Pump();
    EXPECT_EQ(memo->Color(), c.expected) << c.name << ": the focused memo shows its focus colour";
    // Color() now gives the focus colour in the second case, while NormalColor() still gives the
    // yellow that was set.
    EXPECT_EQ(memo->NormalColor(), clYellow) << c.name;
  }
}

TEST_F(ExEdits, DisablingShowsTheDisabledColourAndEnablingRestoresTheStateColour) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 100, 60));
  auto* other = Add<TExEdit>(form_.get(), "other", Rect(0, 70, 100, 20));
  memo->SetColor(clWhite);
  memo->SetFocusColor(clYellow);
  memo->SetDisabledColor(clSilver);
  // The memo has no focus yet, so enabling it again must bring back white and not the focus
  // colour.
  memo->SetEnabled(false);
  EXPECT_EQ(memo->Color(), clSilver);
  memo->SetEnabled(true);
  EXPECT_EQ(memo->Color(), clWhite);
  memo->SetFocus();
  Pump();
  EXPECT_EQ(memo->Color(), clYellow);
  memo->SetEnabled(false);
  memo->SetEnabled(true);
  // Focus is set again explicitly, so the check does not depend on the focus surviving the time
  // the memo was disabled.
  memo->SetFocus();
  Pump();
  EXPECT_EQ(memo->Color(), clYellow) << "enabled again with the focus: the focus colour";
  other->SetFocus();
  Pump();
  EXPECT_EQ(memo->Color(), clWhite) << "leaving restores the normal colour";
  EXPECT_EQ(memo->NormalColor(), clWhite) << "the control's own changes never become the normal colour";
}

// --- frames ---------------------------------------------------------------------------------------

TEST_F(ExEdits, TheCustomFrameIsDrawnForBothFramingPreferencesWhileVisualStylesAreInactive) {
  MakeForm();
  // With ThemeFramesOn() false, both preferences must end in the same drawn frame: one ring in the
  // frame colour with the control's own colour inside it.
  for (TFramingPreference preference : {fpXPThemes, fpCustomFraming}) {
    auto* edit = Add<TExEdit>(form_.get(), preference == fpXPThemes ? "themes" : "custom", Rect(0, 0, 80, 22));
    edit->SetFramingPreference(preference);
    edit->SetFrameColor(clRed);
    edit->SetFrameVisible(true);
    EXPECT_FALSE(edit->ThemeFramesOn());
    EXPECT_EQ(WindowPixel(edit, 0, 0), Rgb(clRed)) << preference;
    EXPECT_EQ(WindowPixel(edit, edit->Width() - 1, edit->Height() - 1), Rgb(clRed)) << preference;
    EXPECT_EQ(WindowPixel(edit, 1, 1), Rgb(edit->Color())) << preference << ": the rest of the border is the face";
    // The next round puts its edit at the same place, so this one must go first or the two would
    // overlap in the capture.
    delete edit;
  }
}

TEST_F(ExEdits, TheHotFrameShowsWithTheFocusAndUnderTheMouse) {
  MakeForm();
  auto* edit = Add<TExEdit>(form_.get(), "edit", Rect(10, 10, 80, 22));
  auto* other = Add<TExEdit>(form_.get(), "other", Rect(10, 50, 80, 22));
  edit->SetFrameHotTrack(true);
  EXPECT_TRUE(edit->FrameVisible()) << "hot tracking shows the frame";
  edit->SetFrameColor(clRed);
  edit->SetFrameHotColor(clBlue);
  edit->SetFrameHotStyle(fsFlatBold);
  // Focus and pointer are both parked on the other edit, since either one over here would already
  // make the frame hot.
  other->SetFocus();
  input().MoveMouse(Screen(other, 5, 5));
  Pump();
  EXPECT_EQ(WindowPixel(edit, 0, 0), Rgb(clRed));
  EXPECT_EQ(WindowPixel(edit, 1, 1), Rgb(edit->Color())) << "the plain frame is one ring";
  edit->SetFocus();
  Pump();
  EXPECT_EQ(WindowPixel(edit, 0, 0), Rgb(clBlue));
  EXPECT_EQ(WindowPixel(edit, 1, 1), Rgb(clBlue)) << "the bold hot frame is two rings";
  // The pointer is still over the other edit, so taking the focus away is enough to bring back the
  // plain red frame.
  other->SetFocus();
  Pump();
  EXPECT_EQ(WindowPixel(edit, 0, 0), Rgb(clRed));
  // The focus stays on the other edit, which leaves the pointer as the sole cause of the hot
  // frame.
  input().MoveMouse(Screen(edit, 5, 5));
  Pump();
  EXPECT_EQ(WindowPixel(edit, 0, 0), Rgb(clBlue)) << "under the mouse";
}

TEST_F(ExEdits, TheDetailsMemosLoweredFrameTakesItsShadesFromItsFaceColour) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "details", Rect(0, 0, 120, 80));
  memo->SetColor(TColor(0xEAEAEA));
  memo->SetFrameStyle(fsLowered);
  memo->SetFrameHotStyle(fsNone);
  memo->SetFrameVisible(true);
  TBitmap expected;
  // The reference bitmap has the memo's size and is painted by the shared frame routine, so no
  // shade is written into the test. A pixel the routine left alone would stay lime and not match
  // the memo.
  Fill(expected, 120, 80, clLime);
  PaintTintedFrameStyleSides(expected.Canvas(), TRect{0, 0, 120, 80}, TColor(0xEAEAEA), kAllSides, fsLowered);
  const TColor outer = expected.Canvas()->Pixels(0, 0);
  // Without this check the test would also pass if the frame took the plain system shadow and
  // ignored the face colour.
  ASSERT_NE(outer, Rgb(clBtnShadow)) << "the tinted shade is not the system shadow";
  EXPECT_EQ(WindowPixel(memo, 0, 0), outer);
  EXPECT_EQ(WindowPixel(memo, 119, 79), expected.Canvas()->Pixels(119, 79));
}

// --- the memo's caret and keys --------------------------------------------------------------------

TEST_F(ExEdits, TheCaretMovesWithinTheLineAndReportsLineAndColumn) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 200, 60));
  std::vector<std::pair<int, int>> reports;
  memo->OnLineColChange = [&](TObject*, int line, int column) { reports.emplace_back(line, column); };
  memo->Lines()->SetText("first\n0123456789\nthird");
  memo->MoveCaretToLine(2);
  EXPECT_EQ(memo->CaretLine(), 2);
  EXPECT_EQ(memo->CaretColumn(), 1);
  // Emptied here so that the check below sees just what the refused move to column 50 reports.
  reports.clear();
  memo->MoveCaretToColumn(50);
  EXPECT_EQ(memo->CaretColumn(), 1) << "past the end + 1: nothing";
  EXPECT_TRUE(reports.empty());
  memo->MoveCaretToColumn(11);
  EXPECT_EQ(memo->CaretColumn(), 11);
  EXPECT_EQ(memo->CaretLine(), 2) << "after the last character, still on its line";
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), std::make_pair(2, 11));
}

TEST_F(ExEdits, MovingToALineScrollsItToTheTop) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 200, 50));
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
  memo->Lines()->SetText(text);
  memo->MoveCaretToLine(20);
  EXPECT_EQ(memo->CaretLine(), 20);
  EXPECT_EQ(int(memo->Perform(EM_GETFIRSTVISIBLELINE, 0, 0)), 19);
}

TEST_F(ExEdits, TabOnEnterMovesTheFocusAndNeverBreaksTheLine) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 200, 60));
  auto* next = Add<TExEdit>(form_.get(), "next", Rect(0, 70, 100, 22));
  // The edit added after the memo is the next stop in the tab order, which is where Enter should
  // lead.
  memo->TabOnEnter = true;
  memo->SetFocus();
  Pump();
  input().Type("ab");
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(memo->Text(), "ab");
  EXPECT_TRUE(next->Focused()) << "Enter moved on like Tab";
}

TEST_F(ExEdits, TypingReportsTheCaretAndTheClipboardState) {
  MakeForm();
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 200, 60));
  int lineCols = 0;
  // Starts as true so that the later false can come only from the event having fired.
  bool selection = true;
  memo->OnLineColChange = [&](TObject*, int, int) { ++lineCols; };
  memo->OnClipboardChange = [&](TObject*, bool hasSelection, bool) { selection = hasSelection; };
  memo->SetFocus();
  Pump();
  input().Type("xyz");
  Pump();
  // At least one report for each of the three characters typed; the caret then stands at column 4,
  // one past the third.
  EXPECT_GE(lineCols, 3);
  EXPECT_EQ(memo->CaretColumn(), 4);
  EXPECT_FALSE(selection);
  memo->SelectAll();
  // With Shift held the arrow keeps a selection, where a bare arrow would drop it, so the report
  // after this key must say that there is one.
  input().Key(VK_RIGHT, platform::host::kShift);
  Pump();
  EXPECT_TRUE(selection);
}

// --- legacy properties ------------------------------------------------------------------------------

class OldFrameData : public TPersistent {
 public:
  // A property is written only if its function is set: the last argument of DefineProperty tells
  // whether there is data. Leaving one empty thus makes a description that lacks that property.
  // The read side is null because this class is just written, and the real controls do the
  // reading.
  std::function<void(TWriter&)> flat, focusStyle, flatStyle;
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty("FrameFlat", nullptr, flat, bool(flat));
    filer.DefineProperty("FrameFocusStyle", nullptr, focusStyle, bool(focusStyle));
    filer.DefineProperty("FrameFlatStyle", nullptr, flatStyle, bool(flatStyle));
  }
};

TEST(ExLegacyFrame, OldDescriptionsLoadIntoTheHotFrame) {
  OldFrameData old;
  old.flat = [](TWriter& w) { w.WriteBoolean(true); };
  // The old flat style is fsBump, yet neither style expected below is: with the flat flag set, the
  // frame becomes fsStatus and the hot frame fsLowered.
  old.flatStyle = [](TWriter& w) { w.WriteString("fsBump"); };
  TMemoryStream stream;
  WritePropertiesToStream(stream, old);
  for (int kind = 0; kind < 2; ++kind) {
    // Writing and the first read both leave the position at the end, so the stream is rewound
    // before each read.
    stream.SetPosition(0);
    if (kind == 0) {
      TOwnedComponent<TExMemo> memo(new TExMemo(nullptr));
      ReadPropertiesFromStream(stream, *memo);
      EXPECT_TRUE(memo->FrameHotTrack());
      EXPECT_EQ(memo->FrameStyle(), fsStatus);
      EXPECT_EQ(memo->FrameHotStyle(), fsLowered);
    } else {
      TOwnedComponent<TExFrameController> controller(new TExFrameController(nullptr));
      ReadPropertiesFromStream(stream, *controller);
      EXPECT_TRUE(controller->FrameHotTrack());
      EXPECT_EQ(controller->FrameStyle(), fsStatus);
      EXPECT_EQ(controller->FrameHotStyle(), fsLowered);
    }
  }
  OldFrameData focus;
  // The focus style goes over to the hot style unchanged, and without the flat flag in the stream
  // hot tracking stays off.
  focus.focusStyle = [](TWriter& w) { w.WriteString("fsGroove"); };
  TMemoryStream second;
  WritePropertiesToStream(second, focus);
  second.SetPosition(0);
  TOwnedComponent<TExEdit> edit(new TExEdit(nullptr));
  ReadPropertiesFromStream(second, *edit);
  EXPECT_EQ(edit->FrameHotStyle(), fsGroove);
  EXPECT_FALSE(edit->FrameHotTrack());

  OldFrameData bad;
  // A name that is no frame style must raise a read error and not fall back silently to some
  // default.
  bad.focusStyle = [](TWriter& w) { w.WriteString("fsWobbly"); };
  TMemoryStream third;
  WritePropertiesToStream(third, bad);
  third.SetPosition(0);
  EXPECT_THROW(ReadPropertiesFromStream(third, *edit), EReadError);
}

// --- the edit ---------------------------------------------------------------------------------------

class DropEdit : public TExCustomEdit {
 public:
  using TExCustomEdit::TExCustomEdit;
  using TExCustomEdit::ButtonState;
  using TExCustomEdit::OnCloseUp;
  using TExCustomEdit::OnDropDown;
  using TExCustomEdit::OnValidateError;
  void ShowButton() { SetDropButtonVisible(true); }
};

TEST_F(ExEdits, TheDropButtonTakesAStripOfTheFrameAndAPressDropsDownThenClosesUp) {
  MakeForm();
  auto* edit = Add<DropEdit>(form_.get(), "drop", Rect(10, 10, 120, 22));
  // Measured before the button appears, so the strip's width can be checked as the difference.
  const int plainClient = edit->ClientWidth();
  edit->ShowButton();
  Pump();
  const int strip = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(edit->ClientWidth(), plainClient - strip);
  std::vector<std::string> events;
  edit->OnDropDown = [&](TObject*) {
    // The state is recorded inside the event: "down?" would show that the event came before the
    // button counted as pressed.
    events.push_back(edit->ButtonState() == TDropButtonState::Down ? "down" : "down?");
  };
  edit->OnCloseUp = [&](TObject*) { events.push_back("up"); };
  // The button lies outside the client area, to its right. The conversion just adds an offset, so
  // it also works past the edge: with a strip of 17 pixels the point is 8 pixels into it.
  const POINT onButton = edit->ClientToScreen(Point(edit->ClientWidth() + strip / 2, edit->ClientHeight() / 2));
  input().Click(onButton, platform::host::HeadlessInput::Button::Right);
  Pump();
  EXPECT_TRUE(events.empty()) << "a right press on the button is ignored";
  input().Click(onButton);
  Pump();
  // One full click gives exactly one drop-down followed by one close-up, after which the button is
  // up again and the edit has the focus.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(edit->ButtonState(), TDropButtonState::Up);
  EXPECT_TRUE(edit->Focused());
  events.clear();
  input().Key(VK_DOWN, platform::host::kAlt);
  Pump();
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "Alt+Down drops down too";
  events.clear();
  input().Click(Screen(edit, 5, 5));
  Pump();
  EXPECT_TRUE(events.empty()) << "the text part is the text";
}

TEST_F(ExEdits, RightAlignmentAndTheValidationEvent) {
  MakeForm();
  auto* edit = Add<DropEdit>(form_.get(), "edit", Rect(0, 0, 100, 22));
  edit->SetAlignment(taRightJustify);
  EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_STYLE) & ES_RIGHT);
  EXPECT_EQ(edit->GetControlsAlignment(), taRightJustify);
  // The mask asks for three digits, keeps literals in the text and shows "_" for blanks. Typing a
  // single "1" leaves two places open, so validation must fail.
  edit->SetEditMask("000;1;_");
  edit->SetFocus();
  Pump();
  input().Type("1");
  // The message comes by reference, and the text put in here is what the exception must carry.
  edit->OnValidateError = [](TObject*, std::string& message) { message = "Three digits, please"; };
  try {
    edit->ValidateEdit();
    // Reached only when ValidateEdit returns normally, which would otherwise let the test pass
    // without having checked anything.
    ADD_FAILURE() << "an incomplete text raises";
  } catch (const EDBEditError& error) {
    EXPECT_EQ(std::string(error.what()), "Three digits, please");
  }
  EXPECT_GE(host().bellCount, 1);
}

// --- the frame controller ---------------------------------------------------------------------------

TEST_F(ExEdits, SuspendedPushesWaitForTheLastResumeAndAnExtraResumePushesAgain) {
  MakeForm();
  auto* controller = new TExFrameController(form_.get());
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 100, 60));
  memo->SetFrameController(controller);
  // Suspensions nest: three calls need three resumes. After the second the count is still 1, so
  // the memo keeps fsFlat, and the third pushes all the changes held back.
  for (int i = 0; i < 3; ++i) controller->SuspendPushes();
  controller->SetFrameColor(clRed);
  controller->SetFrameStyle(fsGroove);
  controller->SetDisabledColor(clGray);
  EXPECT_EQ(memo->FrameColor(), clBtnShadow) << "nothing pushed while suspended";
  controller->ResumePushes();
  controller->ResumePushes();
  EXPECT_EQ(memo->FrameStyle(), fsFlat);
  controller->ResumePushes();
  EXPECT_EQ(memo->FrameColor(), clRed);
  EXPECT_EQ(memo->FrameStyle(), fsGroove);
  EXPECT_EQ(memo->DisabledColor(), clGray);
  // Changed on the memo itself, so the controller does not know of it and still holds red.
  memo->SetFrameColor(clGreen);
  // The count is already 0 here. It must stay there and not go negative, yet the push still runs
  // and overwrites the memo's green.
  controller->ResumePushes();
  EXPECT_EQ(controller->UpdateCount(), 0);
  EXPECT_EQ(memo->FrameColor(), clRed) << "an extra resume pushes everything again";
}

TEST_F(ExEdits, TheControllersColourCarriesItsFocusColourAndLeavesWhatAControlLacks) {
  MakeForm();
  auto* controller = new TExFrameController(form_.get());
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 0, 100, 60));
  auto* plain = Add<TEdit>(form_.get(), "plain", Rect(0, 70, 100, 22));
  memo->SetFrameController(controller);
  // A plain edit is linked from the controller's side, while the memo above takes the controller
  // as a property.
  controller->LinkControl(plain);
  controller->SetColor(clYellow);
  EXPECT_EQ(controller->FocusColor(), clYellow) << "equal before: both change";
  EXPECT_EQ(memo->Color(), clYellow);
  EXPECT_EQ(memo->FocusColor(), clYellow);
  EXPECT_EQ(plain->Color(), clYellow) << "a plain edit publishes its colour";
  // From here on the controller's focus colour differs from its colour; the plain edit must keep
  // its yellow through this push.
  controller->SetFocusColor(clAqua);
  controller->SetFrameHotTrack(true);
  EXPECT_EQ(memo->FocusColor(), clAqua);
  EXPECT_TRUE(memo->FrameHotTrack());
  EXPECT_TRUE(memo->FrameVisible()) << "hot tracking shows the frame, pushed as well";
  EXPECT_EQ(plain->Color(), clYellow) << "and it has no focus colour to take";
}

TEST_F(ExEdits, ALinkedPanelTakesTheControllersFrameAndAFreedControllerIsForgotten) {
  MakeForm();
  auto* controller = new TExFrameController(form_.get());
  // These settings are made while the controller's frames are still invisible, so linking the
  // panel below must not change its border.
  controller->SetFrameStyle(fsGroove);
  controller->SetFrameSides({sdTop, sdBottom});
  controller->SetFrameColor(clMaroon);
  controller->SetColor(clCream);
  auto* panel = Add<TExPanel>(form_.get(), "panel", Rect(0, 0, 100, 60));
  panel->SetFrameController(controller);
  EXPECT_EQ(panel->BorderOuter(), fsRaised) << "a controller without frames leaves panels alone";
  // Making the frames visible is itself a change that pushes, so the panel now takes the settings
  // made before it was linked.
  controller->SetFrameVisible(true);
  EXPECT_EQ(panel->BorderOuter(), fsGroove);
  EXPECT_EQ(panel->BorderSides(), (TSides{sdTop, sdBottom}));
  EXPECT_EQ(panel->FlatColor(), clMaroon);
  EXPECT_EQ(panel->FlatColorAdjustment(), 0);
  EXPECT_EQ(panel->Color(), clCream);
  // The border's shade is worked out from the colour the controller passed on, not taken from the
  // system shadow.
  EXPECT_EQ(panel->BorderShadow(), DarkenBy(clCream, 50));
  auto* memo = Add<TExMemo>(form_.get(), "memo", Rect(0, 70, 100, 60));
  memo->SetFrameController(controller);
  // Deleted while both controls are linked; each must drop its pointer, as later calls on them
  // would otherwise reach freed memory.
  delete controller;
  EXPECT_EQ(panel->FrameController(), nullptr);
  EXPECT_EQ(memo->FrameController(), nullptr);
  panel->SetBorderOuter(fsFlat);  // no freed controller is touched (the address sanitizer watches)
  // The memo goes after its controller, so its destructor must cope with a link that has already
  // been cleared.
  delete memo;
}

TEST(ExRegIniFile, DefaultsAndTheReopenFlag) {
  TOwnedComponent<TExRegIniFile> place(new TExRegIniFile(nullptr));
  EXPECT_EQ(place->PathType(), ptIniFile);
  EXPECT_EQ(place->RegKey(), hkeyCurrentUser);
  EXPECT_EQ(place->RegAccess(), TExRegAccess{keyAllAccess});
  // A new component starts out marked for reopening, before any property has been changed.
  EXPECT_TRUE(place->NeedsReopen());
  TOwnedComponent<TExFrameController> controller(new TExFrameController(nullptr));
  controller->SetRegIniFile(place.get());
  // Locals are destroyed in reverse order, so the controller would normally go first. Resetting
  // here forces the other order, in which the controller must clear its reference.
  place.reset();
  EXPECT_EQ(controller->RegIniFile(), nullptr);
}

}  // namespace
}  // namespace extest
