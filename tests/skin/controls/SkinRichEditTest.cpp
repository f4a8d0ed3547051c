// The skinned rich edit: what a skin change touches with and without SkinSupport, the linked bars
// mirroring the window's own (hidden bars disabled at 0 .. 0, also where the platform gives no
// scroll-bar information), line steps from the vertical bar's buttons within the range, pages from
// the tracks, and bars, skins and the edit freed in any order.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/HeadlessInput.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/draw/PlatformChecks.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "skintest/ScrollBarPoints.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/Screen.h"
#include "win32/WindowFrame.h"

namespace skinrichedittest {

using platform::host::HeadlessInput;

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? "\r\nline " : "line ") + std::to_string(i);
  return text;
}

// Counts the scroll requests the edit receives.
class CountingRichEdit : public TspSkinRichEdit {
 public:
  explicit CountingRichEdit(TComponent* owner) : TspSkinRichEdit(owner) {}
  void Dispatch(TMessage& message) override {
    // Counted before the message is passed on, so the base class still scrolls, and a request that
    // moves nothing is counted too.
    if (message.Msg == WM_VSCROLL) ++vscrolls;
    TspSkinRichEdit::Dispatch(message);
  }
  int vscrolls = 0;
};

// Takes GetScrollBarInfo out of the built-in "user32.dll" and binds the skin library again
// without it; puts it back at the end.
class WithoutScrollBarInfo {
 public:
  WithoutScrollBarInfo() {
    // The swap sits between exit and start so that the library binds again while the export is
    // missing.
    SPUtils::SPUtilsUnitExit();
    old_ = platform::SetBuiltinExport("user32.dll", "GetScrollBarInfo", nullptr);
    SPUtils::SPUtilsUnitStart();
  }
  ~WithoutScrollBarInfo() {
    // Same order as in the constructor. Without the second binding, later tests in this process
    // would run without the function.
    SPUtils::SPUtilsUnitExit();
    platform::SetBuiltinExport("user32.dll", "GetScrollBarInfo", old_);
    SPUtils::SPUtilsUnitStart();
  }

 private:
  FARPROC old_;
};

class RichEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
    Form()->SetBounds(50, 50, 500, 400);
    // The bars lie two pixels beyond the 200 x 150 edit that AddEdit places at (10, 10): x is 10 +
    // 200 + 2 and y is 10 + 150 + 2.
    vBar = Add<TspSkinScrollBar>(Bounds(212, 10, 16, 150));
    vBar->SetKind(sbVertical);
    hBar = Add<TspSkinScrollBar>(Bounds(10, 162, 200, 16));
  }
  // Word wrap is off so that a long line gives a horizontal range instead of breaking. The bars
  // are linked before the text is set, and Pump lets them catch up before a test reads them.
  CountingRichEdit* AddEdit(const std::string& text = "") {
    auto* e = Add<CountingRichEdit>(Bounds(10, 10, 200, 150));
    e->SetWordWrap(false);
    e->SetVScrollBar(vBar);
    e->SetHScrollBar(hBar);
    e->SetText(text);
    Pump();
    return e;
  }
  // Each value differs from what the tests set by hand and from the defaults they expect, so a
  // check shows which source won.
  TspDataSkinRichEdit* AddRecord() {
    auto* r = skin_.AddControl<TspDataSkinRichEdit>("richedit");
    r->fontname = "Courier New";
    r->fontheight = 20;
    r->fontstyle = {fsBold};
    r->fontcolor = clMaroon;
    r->bgcolor = clYellow;
    return r;
  }
  int FirstLine(TWinControl* e) { return int(SendMessage(e->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0)); }
  // PartRect is in the bar's client coordinates, while the simulated mouse takes screen points.
  POINT Centre(TspSkinScrollBar* bar, int part) {
    const TRect r = bar->PartRect(part);
    const TPoint p = bar->ClientToScreen(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    return POINT{p.x, p.y};
  }

  std::unique_ptr<HeadlessInput> input_;
  TspSkinScrollBar* vBar = nullptr;
  TspSkinScrollBar* hBar = nullptr;
  skintest::MemorySkin skin_;
};

TEST_F(RichEdits, WithoutSkinSupportASkinChangeTouchesOnlyTheCharacterSetAndTheBars) {
  AddRecord();
  TspResourceStrData table(nullptr);
  table.CharSet = 204;
  skin_.Skin().SetResourceStrData(&table);
  auto* e = AddEdit("text");
  e->Font()->SetName("Arial");
  e->Font()->SetColor(clNavy);
  e->SetColor(clAqua);
  e->SetSkinData(&skin_.Skin());
  EXPECT_EQ(e->Font()->Name(), "Arial");
  EXPECT_EQ(e->Font()->Color(), clNavy);
  EXPECT_EQ(e->Color(), clAqua);
  EXPECT_EQ(e->Font()->Charset(), 204);
  EXPECT_FALSE(vBar->Enabled()) << "the bars were brought in step";

  e->SkinSupport = true;
  // The skin was set while the flag was off, so the record has to be applied again for its font
  // and colours to show.
  e->ChangeSkinData();
  EXPECT_EQ(e->Font()->Name(), "Courier New");
  EXPECT_EQ(e->Font()->Height(), 20);
  EXPECT_EQ(e->Font()->Color(), clMaroon);
  EXPECT_TRUE(e->Font()->Style().Contains(fsBold));
  EXPECT_EQ(e->Color(), clYellow);
  // Unskinned with SkinSupport: the defaults.
  e->SetSkinData(nullptr);
  // The record has replaced the hand-set Arial with Courier New by now, so the Arial found below
  // comes from the defaults.
  e->ChangeSkinData();
  EXPECT_EQ(e->Color(), clWindow);
  EXPECT_EQ(e->Font()->Name(), "Arial");
  EXPECT_EQ(e->Font()->Height(), 14);
  // The table is a local and is destroyed before the fixture's skin, so the skin has to let go of
  // it first.
  skin_.Skin().SetResourceStrData(nullptr);
}

TEST_F(RichEdits, TextThatFitsDisablesTheBarAtZeroAndLongerTextGivesItTheWindowsRange) {
  auto* e = AddEdit("short");
  EXPECT_TRUE(e->VScrollDisabled());
  EXPECT_FALSE(vBar->Enabled());
  EXPECT_EQ(vBar->Min(), 0);
  EXPECT_EQ(vBar->Max(), 0);
  e->SetText(Lines(50));
  Pump();
  EXPECT_FALSE(e->VScrollDisabled());
  ASSERT_TRUE(vBar->Enabled());
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(e->Handle(), SB_VERT, &info);
  EXPECT_EQ(vBar->Max(), info.nMax);
  // Fifty lines are positions 0 to 49. The bar takes the window's range and page unscaled, so its
  // positions are line numbers.
  EXPECT_EQ(vBar->Max(), 49);
  EXPECT_EQ(vBar->PageSize(), int(info.nPage));
  EXPECT_FALSE(hBar->Enabled()) << "nothing wider than the edit";
  // Four lines fit in the height but the 200 letters do not fit in the width, so the two bars swap
  // states.
  e->SetText(Lines(3) + "\r\n" + std::string(200, 'w'));
  Pump();
  EXPECT_TRUE(hBar->Enabled());
  EXPECT_FALSE(vBar->Enabled());
}

// A click in the track pages the text, down and sideways, as the list view's bar does, not a line;
// the arrow keys and the wheel of a focused bar step a line.
TEST_F(RichEdits, TheTrackPagesAndTheBarsKeysStepALine) {
  auto* e = AddEdit(Lines(50) + "\r\n" + std::string(300, 'w'));
  ASSERT_TRUE(vBar->Enabled());
  ASSERT_TRUE(hBar->Enabled());
  auto click = [&](TspSkinScrollBar* bar) {
    return skintest::ClickForward(*input_, bar, skintest::Forward::Track, [&] { Pump(); });
  };
  const int page = vBar->PageSize();
  // With a page of one or two lines, paging could not be told from stepping, and the two wheel
  // steps back could reach the top.
  ASSERT_GT(page, 2);
  EXPECT_EQ(click(vBar), page);
  EXPECT_EQ(FirstLine(e), page);
  const int view = hBar->PageSize();
  ASSERT_GT(view, 100);
  EXPECT_EQ(click(hBar), view);
  EXPECT_EQ(GetScrollPos(e->Handle(), SB_HORZ), view);
  // Keys go to the focused window, so the bar has to accept the focus and hold it before VK_DOWN
  // can reach it.
  vBar->SetCanFocused(true);
  vBar->SetFocus();
  Pump();
  input_->Key(VK_DOWN);
  Pump();
  EXPECT_EQ(FirstLine(e), page + 1);
  input_->Wheel(Centre(vBar, TspSkinScrollBar::kThumb), 1);
  input_->Wheel(Centre(vBar, TspSkinScrollBar::kThumb), 1);
  Pump();
  EXPECT_EQ(FirstLine(e), page - 1);
  EXPECT_EQ(vBar->Position(), page - 1);
}

TEST_F(RichEdits, WithoutScrollBarInformationBothBarsStayDisabled) {
  // Declared before the edit, so the edit is created and first updates its bars with the function
  // already gone. The text would otherwise enable both bars.
  WithoutScrollBarInfo missing;
  auto* e = AddEdit(Lines(50) + "\r\n" + std::string(200, 'w'));
  e->UpDateScrollBars();
  EXPECT_TRUE(e->VScrollDisabled());
  EXPECT_TRUE(e->HScrollDisabled());
  EXPECT_FALSE(vBar->Enabled());
  EXPECT_FALSE(hBar->Enabled());
}

TEST_F(RichEdits, TheVerticalBarsButtonsStepALineOnlyWithinTheRange) {
  auto* e = AddEdit(Lines(20));
  ASSERT_TRUE(vBar->Enabled());
  const int last = vBar->Max() - vBar->PageSize() + 1;
  ASSERT_GT(last, 2);
  e->vscrolls = 0;
  input_->Click(Centre(vBar, TspSkinScrollBar::kDownButton));
  Pump();
  EXPECT_EQ(e->vscrolls, 0) << "nothing above the first line";
  input_->Click(Centre(vBar, TspSkinScrollBar::kUpButton));
  Pump();
  EXPECT_EQ(FirstLine(e), 1);
  EXPECT_EQ(vBar->Position(), 1);
  vBar->SetPosition(last);
  EXPECT_EQ(FirstLine(e), last);
  // Reset here because moving the bar to the last position may itself have sent scroll requests.
  e->vscrolls = 0;
  input_->Click(Centre(vBar, TspSkinScrollBar::kUpButton));
  Pump();
  EXPECT_EQ(e->vscrolls, 0) << "nothing past the last page";
  input_->Click(Centre(vBar, TspSkinScrollBar::kDownButton));
  Pump();
  EXPECT_EQ(FirstLine(e), last - 1);
  EXPECT_EQ(vBar->Position(), last - 1);
}

TEST_F(RichEdits, BarsAndSkinsFreedFirstAreForgottenAndAFreedEditLetsItsBarsGo) {
  // The skin is owned by a separate component, so it can be freed through its owner while the edit
  // still points to it.
  auto* owner = new TComponent(nullptr);
  auto* skin = new TspSkinData(owner);
  auto* e = AddEdit(Lines(50));
  e->SkinSupport = true;
  e->SetSkinData(skin);
  delete vBar;
  delete owner;  // the skin goes with its owner
  EXPECT_EQ(e->VScrollBar(), nullptr);
  EXPECT_EQ(e->SkinData(), nullptr);
  // Scrolling, applying the skin, updating the bars and painting would each use a stale pointer if
  // the edit had kept one to the freed bar or skin.
  SendMessage(e->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  e->ChangeSkinData();
  e->UpDateScrollBars();
  Capture(e);
  // The horizontal bar outlives the edit here, so the edit has to take its handler off the bar as
  // it goes.
  delete e;
  hBar->SetPosition(10);  // no handler of the freed edit runs
  EXPECT_EQ(hBar->OnChange, nullptr);
}

}  // namespace skinrichedittest
