// The skinned memos: the read-only filter, the context menu, the linked bars' ranges and scrolling
// (past 65535 lines too), the wheel, the disabled text, the text rectangle inside the skin's frame,
// frame and background pixels, hover and focus colours, the skin relays, and bars, skins and memos
// freed in any order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/SkinMemo.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinFrame.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/ScrollBarPoints.h"
#include "vcl/Clipbrd.h"
#include "vcl/ControlMessages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "win32/Edit.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

namespace skinmemotest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// Blue, green, red from the high byte down, so the yellow below is green and red together,
// 0x00FFFF.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);
constexpr TColor kYellow = TColor(0x00FFFF);

// "line 0" .. "line n-1", one per line.
std::string Numbered(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i) text += "\r\n";
    text += "line " + std::to_string(i);
  }
  return text;
}

// One form with a skinned menu host and two scroll bars that AddMemo links to each memo it makes.
// Tests act through the keyboard, the mouse or the bars, then compare the memo's window with what
// the bars report, so both ends of the link are checked.
class Memos : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Line heights and character widths depend on the font, so one font file is used for all of
    // them. If it cannot be set, the test stops here instead of failing later on odd measurements.
    ASSERT_TRUE(platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(50, 50, 520, 420);
    skinned_ = new TspSkinnedForm(Form());
    // The menu host: the memos' menus open in its skin.
    skinned_->SetSkinData(&skin_.Skin());
    // Placed 2 pixels beside and below the 200 x 150 memo that AddMemo puts at 10, 10, so neither
    // bar covers it.
    vBar = Add<TspSkinScrollBar>(Bounds(212, 10, 16, 150));
    vBar->SetKind(sbVertical);
    hBar = Add<TspSkinScrollBar>(Bounds(10, 162, 200, 16));
  }
  void TearDown() override {
    ControlTest::TearDown();
    // The override is not held in the fixture, so it has to be undone here or it would reach into
    // the tests that follow.
    platform::SetFontOverride("");
  }
  // Links the bars before it sets the text, so the bars get their ranges from that text. Names
  // count up from "Notes0" and show in the event log.
  template <class M>
  M* AddMemo(const std::string& text = "") {
    auto* m = Add<M>(Bounds(10, 10, 200, 150));
    m->SetName("Notes" + std::to_string(count_++));
    m->SetVScrollBar(vBar);
    m->SetHScrollBar(hBar);
    m->SetText(text);
    Pump();
    return m;
  }
  void Focus(TWinControl* c) {
    c->SetFocus();
    Pump();
  }
  void Key(UINT vk, unsigned modifiers = platform::host::kNoModifier) {
    input_->Key(vk, modifiers);
    Pump();
  }
  void Type(const std::string& text) {
    input_->Type(text);
    Pump();
  }
  // A person's keys: each arrives after the one before was handled.
  void Chord(UINT modifier, UINT vk) {
    input_->KeyDown(modifier);
    Pump();
    input_->KeyDown(vk);
    Pump();
    input_->KeyUp(vk);
    Pump();
    input_->KeyUp(modifier);
    Pump();
  }
  POINT At(TControl* c, int x, int y) {
    const TPoint p = c->ClientToScreen(Point(x, y));
    return POINT{p.x, p.y};
  }
  // Asks the window itself for the index of its top line, counted from 0, so the answer does not
  // lean on the bar it is compared with.
  int FirstLine(TWinControl* m) { return int(SendMessage(m->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
  // Captions and enabled flags of the memo's last menu.
  static std::vector<std::string> Items(TspSkinPopupMenu* menu) {
    std::vector<std::string> out;
    // A memo without a menu gives an empty list.
    for (int i = 0; menu && i < menu->Items()->Count(); ++i) {
      TMenuItem* item = menu->Items()->Items(i);
      out.push_back(item->Caption() + (item->Enabled() ? "" : " (off)"));
    }
    return out;
  }
  // A "memo" record over a 60 x 40 picture: a red frame 5 wide around a green client, the
  // active face the same in blue and yellow beside it.
  TspDataSkinMemoControl* AddMemoRecord() {
    auto picture = skintest::SolidBitmap(120, 40, kRed);
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(5, 5, 55, 35));
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(60, 0, 120, 40));
    picture->Canvas()->Brush()->SetColor(kYellow);
    picture->Canvas()->FillRect(Rect(65, 5, 115, 35));
    skin_.AddPicture(std::move(picture));
    auto* r = skin_.AddControl<TspDataSkinMemoControl>("memo");
    // The picture added just above is expected to be the first one in the skin.
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    r->skinrect = Rect(0, 0, 60, 40);
    r->activeskinrect = Rect(60, 0, 120, 40);
    // The four points cut off corners 5 by 5, matching the red border; what lies between them is
    // stretched or tiled to the memo's size.
    r->lefttoppoint = Point(5, 5);
    r->righttoppoint = Point(55, 5);
    r->leftbottompoint = Point(5, 35);
    r->rightbottompoint = Point(55, 35);
    r->clientrect = Rect(5, 5, 55, 35);
    r->fontname = "Arial";
    r->fontheight = 14;
    r->fontcolor = clBlack;
    r->activefontcolor = clMaroon;
    r->bgcolor = kGreen;
    // The active background is blue, but the active face has a yellow client in the picture. A
    // test can thus tell whether a memo took its background from the picture or from this colour.
    r->activebgcolor = kBlue;
    return r;
  }

  std::unique_ptr<HeadlessInput> input_;
  TspSkinnedForm* skinned_ = nullptr;
  TspSkinScrollBar* vBar = nullptr;
  TspSkinScrollBar* hBar = nullptr;
  skintest::MemorySkin skin_;
  int count_ = 0;
};

// --- the read-only filter and the context menu --------------------------------------------------

TEST_F(Memos, ReadOnlyBlocksTypingDeleteCutPasteClearAndUndoButCopies) {
  auto* m = AddMemo<TspSkinMemo>("abc def");
  Focus(m);
  m->SetSelStart(0);
  m->SetSelLength(3);
  Clipboard()->SetAsText("clip");
  m->SetReadOnly(true);
  Type("xy");
  Key(VK_BACK);
  Key(VK_DELETE);
  Key('X', platform::host::kControl);
  Key('V', platform::host::kControl);
  Key('Z', platform::host::kControl);
  // The same commands once more as plain messages, so that blocking the keys alone is not enough.
  for (UINT msg : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) SendMessage(m->Handle(), msg, 0, 0);
  Pump();
  EXPECT_EQ(m->Text(), "abc def");
  Key('C', platform::host::kControl);
  EXPECT_EQ(Clipboard()->AsText(), "abc") << "Ctrl+C copies";
  // The same keys edit once the memo may be written.
  m->SetReadOnly(false);
  // The selection made at the start is still there, because none of the blocked commands touched
  // it. Delete therefore removes "abc", and the "x" typed next goes in at the front.
  Key(VK_DELETE);
  EXPECT_EQ(m->Text(), " def");
  Type("x");
  EXPECT_EQ(m->Text(), "x def");
}

TEST_F(Memos, TheContextMenuFollowsTheSelectionTheClipboardAndEitherReadOnly) {
  Clipboard()->SetAsText("clip");
  auto* m = AddMemo<TspSkinMemo>("abcd");
  auto* m2 = AddMemo<TspSkinMemo2>("abcd");
  struct Case {
    const char* what;
    int selStart, selLength;
    bool readOnly;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"partial", 1, 2, false, {"Undo (off)", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}},
      {"all", 0, 4, false, {"Undo (off)", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All (off)"}},
      {"read-only", 1, 2, true,
       {"Undo (off)", "-", "Cut (off)", "Copy", "Paste (off)", "Delete (off)", "-", "Select All"}},
  };
  for (const Case& c : cases) {
    m->SetReadOnly(c.readOnly);
    m2->SetReadOnly(c.readOnly);
    // Both memos share the base class that builds the menu; the casts give the list one common
    // type.
    for (TspSkinMemoBase* memo : {static_cast<TspSkinMemoBase*>(m), static_cast<TspSkinMemoBase*>(m2)}) {
      memo->SetSelStart(c.selStart);
      memo->SetSelLength(c.selLength);
      SendMessage(memo->Handle(), WM_CONTEXTMENU, WPARAM(memo->Handle()), MAKELPARAM(20, 20));
      Pump();
      EXPECT_EQ(Items(memo->SysPopupMenu()), c.items) << c.what << " " << memo->Name();
      // Closes the open menu before the next memo asks for one.
      skinned_->SkinMenu()->CloseMenu(0);
      Pump();
    }
  }
  // The qualified call reads the flag of the inherited memo, not the skinned one's. The last case
  // has left both memos read-only, so the two answers show that only the second memo passes the
  // flag down to its window.
  EXPECT_FALSE(m->TMemo::ReadOnly()) << "the skinned memo's own flag leaves the window editable";
  EXPECT_TRUE(m2->TMemo::ReadOnly());
  m2->SetReadOnly(true);
  Focus(m2);
  Type("x");
  EXPECT_EQ(m2->Text(), "abcd") << "the window itself refuses";
}

TEST_F(Memos, AKeyboardMenuOpensAtTheCentreAndTheChosenCommandRunsBeforeTheMenuIsFreed) {
  auto* m = AddMemo<TspSkinMemo>("abcd");
  Focus(m);
  m->SetSelStart(0);
  m->SetSelLength(0);
  // The first round opens the menu with Shift+F10 and leaves it with Escape, the second opens it
  // with the menu key and chooses an item. The second round therefore also shows that a cancelled
  // menu does not stand in the way of the next.
  for (const bool apps : {false, true}) {
    if (apps) Key(VK_APPS);
    else Chord(VK_SHIFT, VK_F10);
    ASSERT_NE(m->SysPopupMenu(), nullptr);
    TspSkinMenu* menu = skinned_->SkinMenu();
    ASSERT_EQ(menu->Count(), 1);
    const TPoint origin = m->ClientToScreen(Point(0, 0));
    const TRect bounds = menu->LastWindow()->BoundsRect();
    EXPECT_EQ(bounds.left, origin.x + m->Width() / 2);
    EXPECT_EQ(bounds.top, origin.y + m->Height() / 2);
    if (!apps) {
      Key(VK_ESCAPE);
      continue;
    }
    // Select All is the last item: Up from nothing lit wraps to it, Enter chooses it.
    Key(VK_UP);
    Key(VK_RETURN);
    EXPECT_EQ(menu->Count(), 0);
    // The command's effect and the missing menu are checked together: freed too early, the menu
    // could not have passed its choice on.
    EXPECT_EQ(m->SelLength(), 4);
    EXPECT_EQ(m->SysPopupMenu(), nullptr) << "the after-dispatch message freed the menu";
  }
}


// --- the linked bars ------------------------------------------------------------------------------

TEST_F(Memos, AVerticalRangeThatFitsThePageDisablesItsBarSidewaysOnlyAPageOfAtLeastMaxDoes) {
  auto* m = AddMemo<TspSkinMemo>();
  struct Case {
    int bar, max, page;
    bool enabled;
  };
  // Lines are counted from 0, so a maximum of 9 means ten lines, which fit a page of 10; a maximum
  // of 10 is one line too many and turns the bar on. Sideways the page is compared with the
  // maximum itself: 99 of 100 leaves something to scroll, 100 of 100 does not.
  const Case cases[] = {
      {SB_VERT, 9, 10, false},  {SB_VERT, 10, 10, true},  {SB_VERT, 30, 10, true},
      {SB_HORZ, 100, 100, false}, {SB_HORZ, 100, 99, true}, {SB_HORZ, 100, 101, false},
  };
  for (const Case& c : cases) {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = c.max;
    info.nPage = UINT(c.page);
    info.nPos = 1;
    SetScrollInfo(m->Handle(), c.bar, &info, FALSE);
    // Copies the range just forced on the window to the linked bar.
    m->UpDateScrollRange();
    TspSkinScrollBar* bar = c.bar == SB_VERT ? vBar : hBar;
    EXPECT_EQ(bar->Enabled(), c.enabled) << c.bar << " " << c.max << " " << c.page;
    // A bar that is turned off is also set to zero, so no old range or position is left in it.
    EXPECT_EQ(bar->Max(), c.enabled ? c.max : 0);
    EXPECT_EQ(bar->PageSize(), c.enabled ? c.page : 0);
    EXPECT_EQ(bar->Position(), c.enabled ? 1 : 0);
  }
  // From the window's own layout: a few lines fit, many do not.
  m->SetText(Numbered(3));
  // Here the ranges come from the text alone: SetText brings the bar up to date without a call to
  // UpDateScrollRange.
  EXPECT_FALSE(vBar->Enabled());
  m->SetText(Numbered(40));
  EXPECT_TRUE(vBar->Enabled());
  EXPECT_EQ(vBar->Max(), 39);
}

TEST_F(Memos, DisablingScrollsBackToTheLeftEdgeAndDisablesBothBars) {
  auto* m = AddMemo<TspSkinMemo>();
  // Without wrapping, the line of 300 letters is wider than the memo and gives the horizontal bar
  // something to scroll.
  m->SetWordWrap(false);
  m->SetText(Numbered(40) + "\r\n" + std::string(300, 'w'));
  Pump();
  ASSERT_TRUE(hBar->Enabled());
  vBar->SetPosition(5);
  hBar->SetPosition(40);
  // Moving the bar has scrolled the window, so the 0 expected after disabling is a real change.
  EXPECT_EQ(GetScrollPos(m->Handle(), SB_HORZ), 40);
  m->SetEnabled(false);
  EXPECT_EQ(GetScrollPos(m->Handle(), SB_HORZ), 0);
  EXPECT_EQ(FirstLine(m), 5) << "only sideways";
  EXPECT_FALSE(vBar->Enabled());
  EXPECT_FALSE(hBar->Enabled());
  m->SetEnabled(true);
  EXPECT_TRUE(vBar->Enabled());
}

TEST_F(Memos, ABarScrollsAHundredThousandLinesToTheLineItNames) {
  auto* m = AddMemo<TspSkinMemo>(Numbered(100000));
  ASSERT_EQ(vBar->Max(), 99999);
  vBar->SetPosition(70000);
  EXPECT_EQ(FirstLine(m), 70000) << "all 32 bits of the position reach the window";
  EXPECT_EQ(vBar->Position(), 70000);
  vBar->SetPosition(65536 + 3);
  EXPECT_EQ(FirstLine(m), 65539);
}

// The bars step as the memo's own would: an arrow a line down or a character sideways, the track
// a page either way (a click in the track used to move one line, and sideways one pixel).
TEST_F(Memos, TheArrowsStepALineOrACharacterAndTheTrackPagesInBothMemos) {
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "TspSkinMemo2" : "TspSkinMemo");
    const std::string text = Numbered(100) + "\r\n" + std::string(300, 'x');
    TWinControl* m = second ? static_cast<TWinControl*>(AddMemo<TspSkinMemo2>(text))
                            : static_cast<TWinControl*>(AddMemo<TspSkinMemo>(text));
    // Clicks the forward arrow or the track beyond the thumb and returns how far the bar's
    // position moved, not where it ended: the track click gives one page although the position is
    // then 1 + page.
    auto click = [&](TspSkinScrollBar* bar, skintest::Forward part) {
      return skintest::ClickForward(*input_, bar, part, [&] { Pump(); });
    };
    const int page = vBar->PageSize();
    // A page must be longer than a line step, or the two clicks could not be told apart.
    ASSERT_GT(page, 2);
    EXPECT_EQ(click(vBar, skintest::Forward::Arrow), 1);
    EXPECT_EQ(FirstLine(m), 1);
    EXPECT_EQ(click(vBar, skintest::Forward::Track), page);
    EXPECT_EQ(FirstLine(m), 1 + page);
    // The memo's own step sideways: its font's average character.
    TEXTMETRIC metrics{};
    // The font is measured on the screen's device context, and the old font is selected again
    // before the context is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, m->Font()->Handle());
    GetTextMetrics(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const int charWidth = int(metrics.tmAveCharWidth);
    // More than one pixel, so that a step of a single pixel cannot pass for a step of one
    // character.
    ASSERT_GT(charWidth, 1);
    const int view = hBar->PageSize();
    ASSERT_GT(view, 100);
    EXPECT_EQ(click(hBar, skintest::Forward::Arrow), charWidth);
    EXPECT_EQ(GetScrollPos(m->Handle(), SB_HORZ), charWidth);
    EXPECT_EQ(click(hBar, skintest::Forward::Track), view);
    EXPECT_EQ(GetScrollPos(m->Handle(), SB_HORZ), charWidth + view);
    // Freed within the loop, so that the second memo takes over the same two bars.
    m->Free();
    Pump();
  }
}

TEST_F(Memos, TheWheelScrollsOneLinePerNotchAndTheBarFollows) {
  auto* m = AddMemo<TspSkinMemo2>(Numbered(100));
  Focus(m);
  // Negative notches scroll down. The top line goes from 0 to 1, two more notches make it 3, and
  // one notch back gives 2.
  input_->Wheel(At(m, 50, 50), -1);
  Pump();
  EXPECT_EQ(FirstLine(m), 1);
  EXPECT_EQ(vBar->Position(), 1);
  input_->Wheel(At(m, 50, 50), -2);
  Pump();
  EXPECT_EQ(FirstLine(m), 3);
  input_->Wheel(At(m, 50, 50), 1);
  Pump();
  EXPECT_EQ(FirstLine(m), 2);
  EXPECT_EQ(vBar->Position(), 2);
}

TEST_F(Memos, SelectingFromCodeOrTheMenuMovesTheBarWithTheText) {
  auto* m = AddMemo<TspSkinMemo>(Numbered(60));
  m->SelectAll();  // the caret goes to the end, and the text with it
  ASSERT_GT(FirstLine(m), 0);
  EXPECT_EQ(vBar->Position(), FirstLine(m));
  // Moves the caret to the start, and the window scrolls back to it. The bar has to follow
  // although nobody touched it.
  m->SetSelStart(0);
  EXPECT_EQ(FirstLine(m), 0);
  EXPECT_EQ(vBar->Position(), 0);
}

TEST_F(Memos, ASecondMemoGivesALinkedBarItsRangeAtOnce) {
  auto* m = AddMemo<TspSkinMemo2>(Numbered(60));
  auto* other = Add<TspSkinScrollBar>(Bounds(240, 10, 16, 150));
  other->SetKind(sbVertical);
  // A range of its own first, so that the 59 below, the last of 60 lines, can only have come from
  // the memo. Linking alone must bring it, with no change of text in between.
  other->SetRange(0, 5, 2, 1);
  m->SetVScrollBar(other);
  EXPECT_EQ(other->Max(), 59);
  EXPECT_TRUE(other->Enabled());
  EXPECT_EQ(vBar->OnChange, nullptr) << "the bar linked before is let go";
}

// --- painting -------------------------------------------------------------------------------------

TEST_F(Memos, ADisabledMemoDrawsOneLineLessThanAPage) {
  auto* m = AddMemo<TspSkinMemo>(Numbered(40));
  m->SetEnabled(false);
  Pump();
  int t = 0;
  {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, m->Font()->Handle());
    SIZE size{};
    // "Wq" has a tall letter and one that reaches below the baseline; its height serves as the
    // height of one line.
    GetTextExtentPoint32(screen, "Wq", 2, &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    t = size.cy;
  }
  ASSERT_GT(t, 0);
  const int shown = m->ClientHeight() / t - 1;
  auto pixels = Capture(m);
  const TRect text = m->TextRect();
  // A band of the text rectangle holds glyphs when any pixel there is not the background.
  const auto inked = [&](int line) {
    // Stops 2 pixels above the bottom edge, so the frame is not taken for ink.
    for (int y = text.top + line * t; y < text.top + (line + 1) * t && y < m->Height() - 2; ++y)
      for (int x = text.left; x < text.left + 40; ++x)
        if (PixelAt(pixels, x, y) != Rgb(clWindow)) return true;
    return false;
  };
  EXPECT_TRUE(inked(0));
  EXPECT_TRUE(inked(shown - 1));
  // There are 40 lines of text, so this band is empty because the drawing stopped and not because
  // the text ran out.
  EXPECT_FALSE(inked(shown)) << "h div t - 1 lines";
  // Gray text, as the window would not draw it.
  bool gray = false;
  for (int x = text.left; x < text.left + 40 && !gray; ++x)
    for (int y = text.top; y < text.top + t && !gray; ++y) gray = PixelAt(pixels, x, y) == Rgb(clGrayText);
  EXPECT_TRUE(gray);
}

TEST_F(Memos, TheTextStaysInsideTheSkinsClientRectangleAfterAResize) {
  AddMemoRecord();
  auto* m = AddMemo<TspSkinMemo>("text");
  m->SetSkinData(&skin_.Skin());
  for (const TRect bounds : {Bounds(10, 10, 200, 150), Bounds(10, 10, 320, 90), Bounds(10, 10, 30, 20)}) {
    m->SetBoundsRect(bounds);
    Pump();
    RECT format{};
    // The window's own formatting rectangle. It must agree with the memo's TextRect, since the
    // window lays out text by the one and the memo by the other.
    SendMessage(m->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    // 5 + 1 in, and 60 - 55 + 3 and 40 - 35 + 2 from the far edges; never turned inside out.
    const int left = 6, top = 6;
    // For 200 x 150 this gives 6, 6, 192, 143, and the smallest size, 30 x 20, still leaves 6..22
    // by 6..13.
    const RECT expected{left, top, std::max(left, w - 8), std::max(top, h - 7)};
    EXPECT_EQ(format, expected) << w << " x " << h;
    EXPECT_EQ(m->TextRect(), expected);
  }
}

TEST_F(Memos, FrameAndBackgroundComeFromTheRecordAndTheActiveFaceShowsOnFocus) {
  AddMemoRecord();
  auto* m = AddMemo<TspSkinMemo>();
  m->SetSkinData(&skin_.Skin());
  auto pixels = Capture(m);
  // One point near the corner, then one each on the right, bottom and left border of the 200 x 150
  // memo, all within the 5 pixel frame.
  for (TPoint p : {Point(1, 1), Point(198, 75), Point(100, 148), Point(2, 75)})
    EXPECT_EQ(PixelAt(pixels, p.x, p.y), kRed) << "the frame at " << p.x << "," << p.y;
  EXPECT_EQ(PixelAt(pixels, 100, 75), kGreen) << "the client piece tiled";
  // The last client pixel before the frame: 200 - 5 - 1 = 194 and 150 - 5 - 1 = 144. The frame
  // keeps its width while the client grows.
  EXPECT_EQ(PixelAt(pixels, 194, 144), kGreen);
  Focus(m);
  pixels = Capture(m);
  EXPECT_EQ(PixelAt(pixels, 1, 1), kBlue);
  // Yellow is the client of the active picture; the record's activebgcolor would have been blue.
  EXPECT_EQ(PixelAt(pixels, 100, 75), kYellow);
  EXPECT_EQ(m->Font()->Color(), clMaroon) << "the active font colour";
}

TEST_F(Memos, ATransparentMemoBlendsItsBackgroundOverItsParentsImageByAlphaBlendValue) {
  AddMemoRecord();
  auto* back = Add<TPanel>(Bounds(0, 0, 300, 200));
  back->SetBevelOuter(bvNone);
  back->SetColor(kBlue);
  // The memo is a child of the blue panel, so blue is what shows through it.
  auto* m = Add<TspSkinMemo>(Bounds(10, 10, 200, 150), back);
  m->SetSkinData(&skin_.Skin());
  m->SetTransparent(true);
  m->SetAlphaBlendValue(128);
  auto pixels = Capture(m);
  // Green weighs 128 / 255 over blue.
  const TColor mixed = PixelAt(pixels, 100, 75);
  EXPECT_EQ(GetRValue(mixed), 0);
  // 255 * 128 / 255 = 128 of the green, and the remaining 127 parts are the panel's blue. The
  // tolerance of 1 allows for rounding.
  EXPECT_NEAR(GetGValue(mixed), 128, 1);
  EXPECT_NEAR(GetBValue(mixed), 127, 1);
  const TColor frame = PixelAt(pixels, 1, 1);
  EXPECT_NEAR(GetRValue(frame), 128, 1) << "the frame is blended too";
  m->SetAlphaBlendValue(255);
  pixels = Capture(m);
  EXPECT_EQ(PixelAt(pixels, 100, 75), kGreen) << "255: the memo's own background alone";
  m->SetAlphaBlendValue(0);
  pixels = Capture(m);
  EXPECT_EQ(PixelAt(pixels, 100, 75), kBlue) << "0: the parent alone";
}

// --- hover and focus ------------------------------------------------------------------------------

TEST_F(Memos, HoverChangesTheSecondMemosBackgroundThoughTheWindowPaintsIt) {
  AddMemoRecord();
  auto* m = AddMemo<TspSkinMemo2>();
  m->SetSkinData(&skin_.Skin());
  m->OnMouseEnter = events.Notify("enter");
  m->OnMouseLeave = events.Notify("leave");
  EXPECT_EQ(PixelAt(Capture(m), 100, 75), kGreen);
  input_->MoveMouse(At(m, 100, 75));
  Pump();
  // Blue is activebgcolor, not the yellow of the active picture: this memo takes its background
  // colour from the record.
  EXPECT_EQ(PixelAt(Capture(m), 100, 75), kBlue);
  // 400, 300 is on the bare form, clear of the memo and both bars.
  input_->MoveMouse(At(Form(), 400, 300));
  Pump();
  EXPECT_EQ(PixelAt(Capture(m), 100, 75), kGreen);
  EXPECT_EQ(events.Entries(), (std::vector<std::string>{"enter(Notes0)", "leave(Notes0)"}));
}

TEST_F(Memos, FocusGivesTheSecondMemoTheActiveFontColourOnlyWithUseSkinFontColor) {
  AddMemoRecord();
  auto* m = AddMemo<TspSkinMemo2>("text");
  // Lies over the first memo and serves only to take the focus away from it.
  auto* other = AddMemo<TspSkinMemo2>();
  m->SetSkinData(&skin_.Skin());
  EXPECT_EQ(m->Font()->Color(), clBlack);
  Focus(m);
  EXPECT_EQ(m->Font()->Color(), clMaroon);
  Focus(other);
  EXPECT_EQ(m->Font()->Color(), clBlack);
  // With the flag off the colour belongs to the user: navy set by hand must outlast the focus
  // change that turned the font maroon before.
  m->UseSkinFontColor = false;
  m->Font()->SetColor(clNavy);
  Focus(m);
  EXPECT_EQ(m->Font()->Color(), clNavy);
}

// --- skin relays ----------------------------------------------------------------------------------

TEST_F(Memos, TheSkinnedFormsRelayReSkinsBothMemos) {
  TspDataSkinMemoControl* record = AddMemoRecord();
  auto* m = AddMemo<TspSkinMemo>();
  auto* m2 = AddMemo<TspSkinMemo2>();
  m->SetSkinData(&skin_.Skin());
  m2->SetSkinData(&skin_.Skin());
  // The record changes after both memos have taken their skin, so the new values can only appear
  // if the relay makes them read it again.
  record->fontcolor = clPurple;
  record->fontheight = 20;
  SkinnedFormTestPeer::UpDateSkinControls(*skinned_, &skin_.Skin(), Form());
  EXPECT_EQ(m->Font()->Color(), clPurple);
  EXPECT_EQ(m2->Font()->Color(), clPurple);
  EXPECT_EQ(m2->Font()->Height(), 20);
}

// --- freeing in any order -------------------------------------------------------------------------

TEST_F(Memos, BarsAndSkinsFreedFirstAreForgottenAndAFreedMemoLetsItsBarsGo) {
  for (const bool second : {false, true}) {
    // Owns the skin and nothing else, so the skin can be freed at a chosen moment while the memo
    // lives on.
    auto* owner = new TComponent(nullptr);
    auto* skin = new TspSkinData(owner);
    auto* v = Add<TspSkinScrollBar>(Bounds(212, 10, 16, 150));
    v->SetKind(sbVertical);
    auto* h = Add<TspSkinScrollBar>(Bounds(10, 162, 200, 16));
    TspSkinMemoBase* m = second ? static_cast<TspSkinMemoBase*>(Add<TspSkinMemo2>(Bounds(10, 10, 200, 150)))
                                : static_cast<TspSkinMemoBase*>(Add<TspSkinMemo>(Bounds(10, 10, 200, 150)));
    m->SetVScrollBar(v);
    m->SetHScrollBar(h);
    m->SetSkinData(skin);
    m->SetText(Numbered(50));
    Pump();
    // The bar goes while the memo is still linked to it, and the skin right after. The memo has to
    // clear both pointers by itself, as the next checks show.
    delete v;
    delete owner;  // the skin goes with its owner
    EXPECT_EQ(m->VScrollBar(), nullptr);
    EXPECT_EQ(m->SkinData(), nullptr);
    // Scrolling, re-skinning and painting are the paths that would use the bar or the skin. Each
    // has to cope with the null pointers.
    SendMessage(m->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    m->ChangeSkinData();
    Capture(m);
    delete m;
    // The reverse order: the memo is gone and its bar remains. Moving the bar would call a handler
    // still attached, which would then run on a freed memo.
    h->SetPosition(10);  // no handler of the freed memo runs
    EXPECT_EQ(h->OnChange, nullptr);
    delete h;
  }
}
}  // namespace skinmemotest
