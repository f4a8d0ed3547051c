// The memo and the rich edit: lines with CR LF, word wrap on resize, the scroll state in the
// window's scroll information whatever the non-client answer, scroll requests, the wheel, the
// formatting rectangle, and the rich edit's bars that show only when the text does not fit.
#include "ControlsGuiSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"
#include "win32/Edit.h"
#include "win32/Fonts.h"
#include "win32/WindowFrame.h"

namespace ctltest {
namespace {

using platform::host::kControl;

// One fixed font file keeps line heights and wrapping the same on every machine that runs these
// tests.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Takes the memo's whole window for its client area, as the skinned memos do.
template <class Base>
class NoFrame : public Base {
 public:
  explicit NoFrame(TComponent* owner) : Base(owner) {}
  void Dispatch(TMessage& message) override {
    // Returning before the base class leaves the proposed window rectangle unchanged, and Windows
    // semantics take that rectangle as the client area. A memo 200 wide thus gets a client 200
    // wide, with nothing set aside for bars.
    if (message.Msg == WM_NCCALCSIZE) return;
    Base::Dispatch(message);
  }
};

class MemoGui : public ControlsGui {
 protected:
  void SetUp() override {
    ControlsGui::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures text with
    // some other font.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
  }
  void TearDown() override {
    platform::SetFontOverride("");
    ControlsGui::TearDown();
  }
  // Builds a new form with one control of class T on it and pumps, so the window has settled
  // before a test reads its metrics. The default size of 200 by 120 matters to callers: the scroll
  // state test computes its page from the 120.
  template <class T = TMemo>
  T* MakeMemo(TScrollStyle bars = ssVertical, TRect bounds = Bounds(10, 10, 200, 120)) {
    TestForm* form = MakeForm(400, 300);
    T* memo = Add<T>(form, "memo", bounds);
    memo->SetScrollBars(bars);
    Pump();
    return memo;
  }
  // The break goes before each line but the first, so a count of 3 gives "0", "1" and "2" with no
  // break at the end. The memo then has exactly count lines, and its last line index is count - 1.
  static std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + std::to_string(i);
    return text;
  }
  static SCROLLINFO Vertical(TWinControl* control) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(control->Handle(), SB_VERT, &info);
    return info;
  }
  // Takes the distance between the tops of the first two lines, so the inset of the text from the
  // window's edge cancels out. The memo needs at least two lines when this is called.
  static int LineHeight(TWinControl* control) {
    return GET_Y_LPARAM(SendMessage(control->Handle(), EM_POSFROMCHAR,
                                    WPARAM(SendMessage(control->Handle(), EM_LINEINDEX, 1, 0)), 0)) -
           GET_Y_LPARAM(SendMessage(control->Handle(), EM_POSFROMCHAR, 0, 0));
  }
};

TEST_F(MemoGui, LinesAndTextRoundTripWithCrLf) {
  TMemo* memo = MakeMemo();
  // Holds a lone LF, a lone CR and a CR LF pair. Each is one break, so four lines come out, and
  // the pair is not counted twice.
  memo->Lines()->SetText("a\nb\rc\r\nd");
  EXPECT_EQ(memo->Text(), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(memo->Lines()->Count(), 4);
  memo->Lines()->Add("e");
  memo->Lines()->Delete(0);
  EXPECT_EQ(memo->Text(), "b\r\nc\r\nd\r\ne");
  // The list's text ends every line with a break, the last one too, while the memo's own Text has
  // none after the "e".
  EXPECT_EQ(memo->Lines()->Text(), "b\r\nc\r\nd\r\ne\r\n");
  memo->SetText("x\r\ny\r\n");
  EXPECT_EQ(memo->Lines()->Count(), 2) << "a break at the end starts no counted line";
  // The window counts the empty line behind the last break, which the string list leaves out: 3
  // against 2.
  EXPECT_EQ(SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0), 3);

  Clipboard()->SetAsText("a\r\nb");
  memo->SetText("");
  memo->SetFocus();
  Pump();
  input().Key('V', kControl);
  Pump();
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Get(1), "b");
}

TEST_F(MemoGui, OnChangeFiresOnceForTypingAndForTextSetInCode) {
  // The multi-line window tells nothing of WM_SETTEXT; the memo tells it itself, once.
  TMemo* memo = MakeMemo();
  std::vector<std::string> seen;
  // Reads the text back inside the event, so every entry also shows that the new text was already
  // in place when the event fired.
  memo->OnChange = [&](TObject*) { seen.push_back(memo->Text()); };
  memo->SetText("one");
  memo->Lines()->Add("two");
  memo->SetText(memo->Text());  // the text it has
  memo->SetFocus();
  Pump();
  input().Type("x");
  Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "one\r\ntwo", "xone\r\ntwo"}));
}

TEST_F(MemoGui, ReturnAndTabAsTheMemoWantsThem) {
  TMemo* memo = MakeMemo();
  memo->SetFocus();
  Pump();
  // The memo is the only control added to the form, so the Tab comes back to it and the c still
  // arrives there.
  input().Type("a\rb\tc");
  Pump();
  EXPECT_EQ(memo->Text(), "a\r\nbc") << "Tab moves the focus unless WantTabs";
  memo->SetFocus();
  memo->WantTabs = true;
  memo->WantReturns = false;
  memo->SetText("");
  // With both flags turned round, the Return is dropped and the Tab becomes a character of the
  // text.
  input().Type("a\rb\tc");
  Pump();
  EXPECT_EQ(memo->Text(), "ab\tc");
}

TEST_F(MemoGui, WordWrapReflowsWhenTheWidthChanges) {
  TMemo* memo = MakeMemo(ssNone);
  memo->SetText("one two three four five six seven");
  auto lines = [&] { return SendMessage(memo->Handle(), EM_GETLINECOUNT, 0, 0); };
  EXPECT_EQ(lines(), 1);
  memo->SetWidth(60);
  Pump();
  // EM_GETLINECOUNT counts the lines as wrapped on the screen, so it grows when the width shrinks,
  // while Lines still sees one line in the text.
  EXPECT_GT(lines(), 3);
  EXPECT_EQ(memo->Lines()->Count(), 1) << "Lines are the text's own lines";
  memo->SetWidth(300);
  Pump();
  EXPECT_EQ(lines(), 1);
  memo->SetWordWrap(false);
  memo->SetWidth(60);
  Pump();
  EXPECT_EQ(lines(), 1);
}

TEST_F(MemoGui, ScrollStateStaysInTheWindowWhenASubclassTakesTheBarsRoom) {
  auto* memo = MakeMemo<NoFrame<TMemo>>(ssBoth);
  memo->SetText(NumberedLines(200));
  Pump();
  RECT client;
  GetClientRect(memo->Handle(), &client);
  EXPECT_EQ(client.right, 200) << "no room for bars or frame";
  const int page = 120 / LineHeight(memo);
  SCROLLINFO info = Vertical(memo);
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 199);
  EXPECT_EQ(int(info.nPage), page);
  EXPECT_EQ(info.nPos, 0);
  SendMessage(memo->Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(Vertical(memo).nPos, 200 - page);
  EXPECT_EQ(SendMessage(memo->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 200 - page);
}

TEST_F(MemoGui, ScrollRequestsMoveTheFirstVisibleLine) {
  TMemo* memo = MakeMemo(ssVertical);
  memo->SetWordWrap(false);
  memo->SetText(NumberedLines(100000));
  Pump();
  HWND window = memo->Handle();
  const int page = int(Vertical(memo).nPage);
  // With a page of one line, a page step could not be told from a line step.
  ASSERT_GT(page, 1);
  struct Step {
    WORD code;
    WORD position;
    LPARAM full;
    long long expected;
  };
  // The steps build on one another, so their order matters: 0, 1, 2, back to 1, a page down and up
  // again to 1, then 500, 600 and 70000. SB_ENDSCROLL moves nothing, the bottom stops a page short
  // of the end, and a line up at the top stays at 0.
  const Step steps[] = {
      {SB_LINEDOWN, 0, 0, 1},        {SB_LINEDOWN, 0, 0, 2},          {SB_LINEUP, 0, 0, 1},
      {SB_PAGEDOWN, 0, 0, 1 + page}, {SB_PAGEUP, 0, 0, 1},            {SB_THUMBPOSITION, 500, 0, 500},
      {SB_THUMBTRACK, 600, 0, 600},  {SB_THUMBPOSITION32, 0, 70000, 70000}, {SB_ENDSCROLL, 0, 0, 70000},
      {SB_BOTTOM, 0, 0, 100000 - page}, {SB_TOP, 0, 0, 0},           {SB_LINEUP, 0, 0, 0},
  };
  for (const Step& step : steps) {
    SendMessage(window, WM_VSCROLL, MAKEWPARAM(step.code, step.position), step.full);
    EXPECT_EQ(SendMessage(window, EM_GETFIRSTVISIBLELINE, 0, 0), step.expected) << step.code;
    EXPECT_EQ(Vertical(memo).nPos, step.expected) << step.code;
  }
  // The wheel scrolls three lines a step, down for a step toward the user.
  memo->SetFocus();
  Pump();
  input().Wheel(Screen(memo, 20, 20), -2);
  Pump();
  EXPECT_EQ(SendMessage(window, EM_GETFIRSTVISIBLELINE, 0, 0), 6);
}

TEST_F(MemoGui, TheFormattingRectangleMovesTheTextAndTheCaretLineIsReadBack) {
  TMemo* memo = MakeMemo(ssNone);
  memo->SetText("first\r\nsecond\r\nthird");
  HWND window = memo->Handle();
  RECT r;
  SendMessage(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  const LRESULT before = SendMessage(window, EM_POSFROMCHAR, 0, 0);
  // Moves only the left and top edges, so the text should shift by exactly 20 and 10 and the
  // rectangle read back should equal this one.
  RECT moved{r.left + 20, r.top + 10, r.right, r.bottom};
  SendMessage(window, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&moved));
  const LRESULT after = SendMessage(window, EM_POSFROMCHAR, 0, 0);
  EXPECT_EQ(GET_X_LPARAM(after) - GET_X_LPARAM(before), 20);
  EXPECT_EQ(GET_Y_LPARAM(after) - GET_Y_LPARAM(before), 10);
  RECT back;
  SendMessage(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back, moved);

  // The first line and its break take 7 characters, so "second" starts at index 7 and index 9 is
  // two characters into it. The -1 in the next two messages asks about the line of the caret.
  // EM_LINELENGTH takes a character index, not a line number, and 9 finds the 6 characters of
  // "second".
  memo->SetSelStart(9);  // "sec|ond"
  EXPECT_EQ(SendMessage(window, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
  EXPECT_EQ(SendMessage(window, EM_LINEINDEX, WPARAM(-1), 0), 7);
  EXPECT_EQ(SendMessage(window, EM_LINELENGTH, 9, 0), 6);
  SendMessage(window, EM_LINESCROLL, 0, 1);
  EXPECT_EQ(SendMessage(window, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "three lines fit: nothing to scroll";
}

TEST_F(MemoGui, RecreatingTheMemoKeepsItsState) {
  TMemo* memo = MakeMemo();
  memo->SetText("one\r\ntwo");
  memo->SetSelStart(5);
  memo->SetModified(true);
  // The new bar needs another window style, and the window is made anew for it. Text, selection
  // and the modified flag must be carried over, and the handle has to be asked for again
  // afterwards.
  memo->SetScrollBars(ssBoth);
  EXPECT_TRUE(GetWindowLong(memo->Handle(), GWL_STYLE) & WS_HSCROLL);
  EXPECT_EQ(memo->Text(), "one\r\ntwo");
  EXPECT_EQ(memo->SelStart(), 5);
  EXPECT_TRUE(memo->Modified());
}

TEST_F(MemoGui, TheRichEditShowsItsVerticalBarOnlyWhenTheTextDoesNotFit) {
  TRichEdit* rich = MakeMemo<TRichEdit>(ssBoth);
  rich->SetText("short");
  Pump();
  SCROLLBARINFO bar;
  GetScrollBarInfo(rich->Handle(), OBJID_VSCROLL, &bar);
  // The first state entry describes the bar as a whole, which tells whether it is shown at all
  // even though the control was created with both bars.
  EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  rich->SetText(NumberedLines(50));
  Pump();
  GetScrollBarInfo(rich->Handle(), OBJID_VSCROLL, &bar);
  EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  SCROLLINFO info = Vertical(rich);
  EXPECT_EQ(info.nMin, 0);
  // The range counts lines, not pixels: 50 lines give 0 to 49, and one line down moves the
  // position by 1.
  EXPECT_EQ(info.nMax, 49);
  EXPECT_GT(int(info.nPage), 1);
  SendMessage(rich->Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_EQ(SendMessage(rich->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(Vertical(rich).nPos, 1);
  // The skinned wrapper empties the range of an invisible bar without a redraw.
  EXPECT_TRUE(SetScrollRange(rich->Handle(), SB_HORZ, 0, 0, FALSE));
  // Goes back to the short text to check that the bar also disappears again, not only that it
  // appears.
  rich->SetText("short");
  Pump();
  GetScrollBarInfo(rich->Handle(), OBJID_VSCROLL, &bar);
  EXPECT_TRUE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
}

}  // namespace
}  // namespace ctltest
