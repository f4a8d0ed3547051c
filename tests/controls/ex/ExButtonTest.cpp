// Ex buttons on the headless host: grouped buttons, clicks that must not happen, the dialog keys
// and the default role, modal results, caption placement and the raised caption the labels share.
#include <algorithm>
#include <memory>
#include <set>

#include "ExGuiSupport.h"
#include "ex/ExButton.h"
#include "ex/ExLabel.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/Input.h"

namespace extest {
namespace {

// Drives buttons with simulated mouse and keyboard input and checks their state, their click
// events and the pixels they paint. Tests that use MakeButton call MakeForm first, since the
// button is added to form_; its click handler then appends to the shared log, which is compared as
// an ordered list. Outside the modal test, Pump follows the input before state is read, so that
// queued messages have been handled. The drawing tests paint a control into a bitmap and reduce it
// to ink rows, cropped text or single pixels.
class ExButtons : public ExGui {
 protected:
  // The handler keeps the pointer `name`, not a copy of the text, so the string must outlive the
  // button; the tests pass literals. A click on "ok" logs "ok.click".
  TExButton* MakeButton(const char* name, TRect bounds, const std::string& caption) {
    auto* button = Add<TExButton>(form_.get(), name, bounds);
    button->SetCaption(caption);
    button->OnClick = [this, name](TObject*) { log.push_back(std::string(name) + ".click"); };
    return button;
  }
  void ClickAt(TControl* control, int x, int y) {
    const POINT at = Screen(control, x, y);
    input().MoveMouse(at);
    input().Click(at);
    Pump();
  }
  // The rows of `bitmap` holding pixels of `color`: first and last, or {-1, -1}.
  static std::pair<int, int> InkRows(TBitmap& bitmap, TColor color) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < bitmap.Height(); ++y) {
      if (Count(bitmap, color, TRect{0, y, bitmap.Width(), y + 1}) == 0) continue;
      if (rows.first < 0) rows.first = y;
      rows.second = y;
    }
    return rows;
  }
  // The pixels of the listed colours, cropped to the box that holds them all.
  static std::string CroppedInk(TBitmap& bitmap, const Legend& legend) {
    // The box starts inside out, so the first ink pixel sets all four sides: with ink at (4, 7)
    // alone it becomes {4, 7, 5, 8}. Without ink the right side stays 0, which the check after the
    // loops turns into an empty string.
    TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
    for (int y = 0; y < bitmap.Height(); ++y) {
      for (int x = 0; x < bitmap.Width(); ++x) {
        const TColor pixel = bitmap.Canvas()->Pixels(x, y);
        // Legend entries may be system colour references, while a pixel read back is plain RGB;
        // comparing them unresolved would miss the ink.
        const bool ink = std::any_of(legend.begin(), legend.end(),
                                     [&](const auto& entry) { return TColor(ColorToRGB(entry.second)) == pixel; });
        if (!ink) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
    if (box.right <= box.left) return {};
    return Map(bitmap, legend, box);
  }
};

TEST_F(ExButtons, GroupedButtonsStayExclusiveAndADownOneNeedsAllowAllUpToRise) {
  MakeForm();
  TExButton* first = MakeButton("first", Bounds(10, 10, 75, 25), "One");
  TExButton* second = MakeButton("second", Bounds(100, 10, 75, 25), "Two");
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  Pump();

  ClickAt(first, 10, 10);
  EXPECT_TRUE(first->Down());
  ClickAt(second, 10, 10);
  EXPECT_TRUE(second->Down());
  EXPECT_FALSE(first->Down()) << "pressing the second raises the first";

  // Clicking the button that is already down still fires its click event, hence the third log
  // entry, though its state stays the same.
  ClickAt(second, 10, 10);
  EXPECT_TRUE(second->Down()) << "AllowAllUp is off";
  EXPECT_EQ(log, (ctltest::Log{"first.click", "second.click", "second.click"}));

  // Set on one member and read from the other. The same click that left the button down before now
  // raises it, and the group is left with no button down.
  second->SetAllowAllUp(true);
  EXPECT_TRUE(first->AllowAllUp()) << "the group shares the setting";
  ClickAt(second, 10, 10);
  EXPECT_FALSE(second->Down());
  EXPECT_FALSE(first->Down());
}

TEST_F(ExButtons, DownWithoutAGroupHasNoEffect) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "Solo");
  button->SetDown(true);
  EXPECT_FALSE(button->Down());
  button->SetGroupIndex(2);
  button->SetDown(true);
  EXPECT_TRUE(button->Down());
}

TEST_F(ExButtons, AReleaseOnTheRowBelowTheButtonDoesNotClick) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "Edge");
  Pump();
  // Client rows run from 0 to h - 1, so h is the first row outside: with a client height of 25,
  // row 25 misses and row 24 hits.
  const int h = button->ClientHeight();
  input().MoveMouse(Screen(button, 10, 10));
  input().Press(Screen(button, 10, 10));
  Pump();
  // Shows that the press arrived; otherwise the empty log below would prove nothing.
  EXPECT_TRUE(button->ShownDown());
  input().MoveMouse(Screen(button, 10, h));
  input().Release(Screen(button, 10, h));
  Pump();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(button->ShownDown());
  // One row higher is still inside.
  input().MoveMouse(Screen(button, 10, h - 1));
  input().Click(Screen(button, 10, h - 1));
  Pump();
  EXPECT_EQ(log, (ctltest::Log{"button.click"}));
}

TEST_F(ExButtons, ADragOffTheButtonNeitherClicksNorLeavesItDownOrHot) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "Drag");
  button->SetHotTrack(true);
  int leaves = 0;
  button->OnMouseLeave = [&](TObject*) { ++leaves; };
  Pump();
  input().MoveMouse(Screen(button, 20, 10));
  input().Press(Screen(button, 20, 10));
  Pump();
  EXPECT_TRUE(button->MouseOver());
  input().MoveMouse(Screen(button, 200, 100));
  Pump();
  EXPECT_FALSE(button->ShownDown()) << "the pressed look follows the pointer";
  input().Release(Screen(button, 200, 100));
  Pump();
  // A further move outside, after the release, gives a second leave event or a stale hot state the
  // chance to show; the count must still be 1.
  input().MoveMouse(Screen(button, 210, 110));
  Pump();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(button->ShownDown());
  EXPECT_FALSE(button->Dragging());
  EXPECT_FALSE(button->MouseOver());
  EXPECT_EQ(leaves, 1);
}

TEST_F(ExButtons, EnterClicksTheFocusedButtonOrElseTheDefaultOneAndEscapeTheCancelOne) {
  MakeForm();
  // The edit takes the focus away from the buttons later on, so that the default role can fall
  // back to `ok`.
  auto* edit = Add<TEdit>(form_.get(), "edit", Bounds(10, 50, 100, 22));
  TExButton* ok = MakeButton("ok", Bounds(10, 10, 75, 25), "OK");
  ok->SetDefault(true);
  TExButton* cancel = MakeButton("cancel", Bounds(100, 10, 75, 25), "Cancel");
  cancel->Cancel = true;
  TExButton* other = MakeButton("other", Bounds(190, 10, 75, 25), "Other");
  Pump();

  other->SetFocus();
  Pump();
  EXPECT_TRUE(other->DefaultRole());
  EXPECT_FALSE(ok->DefaultRole()) << "the role follows the focus to another button";
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(log, (ctltest::Log{"other.click"}));

  log.clear();
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ok->DefaultRole());
  EXPECT_FALSE(other->DefaultRole());
  input().Key(VK_RETURN);
  Pump();
  EXPECT_EQ(log, (ctltest::Log{"ok.click"}));

  log.clear();
  // The focus is still in the edit, so Escape finds the button through its Cancel property rather
  // than through the focus.
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(log, (ctltest::Log{"cancel.click"}));
}

TEST_F(ExButtons, SpaceClicksOnRelease) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "Space");
  button->SetFocus();
  Pump();
  input().KeyDown(VK_SPACE, " ");
  Pump();
  EXPECT_TRUE(button->ShownDown());
  EXPECT_TRUE(log.empty());
  input().KeyUp(VK_SPACE);
  Pump();
  EXPECT_FALSE(button->ShownDown());
  EXPECT_EQ(log, (ctltest::Log{"button.click"}));
}

TEST_F(ExButtons, ModalResultClosesAModalFormWithThatResult) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(50, 50, 300, 200);
  auto* button = new TExButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, 75, 25);
  button->ModalResult = mrRetry;
  // The script is set before ShowModal, which does not return until the form closes. Its lambda
  // works out the screen position when it runs, not here, and the captured button is still alive
  // then, being owned by the form.
  host().SetScript({[&] {
    const POINT at = button->ClientToScreen(Point(10, 10));
    input().MoveMouse(at);
    input().Click(at);
  }});
  EXPECT_EQ(form->ShowModal(), mrRetry);
  EXPECT_TRUE(host().ScriptDone());
}

TEST_F(ExButtons, ACaptionTallerThanTheButtonStaysCentred) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "1\n2\n3\n4\n5");
  button->Font()->SetColor(clRed);
  // Without antialiasing the glyph pixels are exactly red; blended edge pixels would not match and
  // would shift the ink rows found.
  button->Font()->SetQuality(fqNonAntialiased);
  Pump();
  TBitmap bitmap;
  PaintWindowed(button, bitmap);
  const auto [top, bottom] = InkRows(bitmap, clRed);
  ASSERT_GE(top, 0) << "the middle lines show";
  // Compares the blank rows above the ink with those below: at height 25, ink in rows 1 to 22
  // leaves 1 and 2. Glyphs need not fill their lines evenly, so a difference of up to 3 rows
  // passes.
  EXPECT_LE(std::abs(top - (button->Height() - 1 - bottom)), 3) << top << ".." << bottom;
}

TEST_F(ExButtons, TheRaisedCaptionIsTheRaisedLabelsDrawing) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 90, 30), "Raised");
  auto* label = Add<TExLabel>(form_.get(), "label", Bounds(10, 60, 90, 30));
  label->SetAutoSize(false);
  label->SetBoundsRect(Bounds(10, 60, 90, 30));
  label->SetCaption("Raised");
  label->SetAlignment(taCenter);
  label->SetLayout(tlTop);
  for (TControl* control : {static_cast<TControl*>(button), static_cast<TControl*>(label)}) {
    TFont* font = control == button ? button->Font() : label->Font();
    font->SetColor(clRed);
    font->SetHeight(-14);
    font->SetQuality(fqNonAntialiased);
  }
  button->SetTextStyle(tsRaised);
  button->SetTextHighlightColor(clYellow);
  button->SetTextShadowColor(clBlue);
  label->SetTextStyle(tsRaised);
  label->SetHighlightColor(clYellow);
  label->SetShadowColor(clBlue);
  Pump();
  const Legend legend{{'r', clRed}, {'y', clYellow}, {'b', clBlue}};
  TBitmap buttonBitmap, labelBitmap;
  PaintWindowed(button, buttonBitmap);
  PaintGraphic(label, labelBitmap);
  const std::string fromButton = CroppedInk(buttonBitmap, legend);
  // Two empty strings would compare equal, so the button must have ink first; the highlight and
  // shadow letters then show that both raised copies are drawn.
  ASSERT_FALSE(fromButton.empty());
  EXPECT_NE(fromButton.find('y'), std::string::npos);
  EXPECT_NE(fromButton.find('b'), std::string::npos);
  // Cropping drops the position, so the label's top layout and the button's own placement do not
  // matter; the glyphs and the offsets of their copies must match pixel for pixel.
  EXPECT_EQ(fromButton, CroppedInk(labelBitmap, legend));
  // Centred or bottom-aligned, the label's copies keep their offsets.
  for (TTextLayout layout : {tlCenter, tlBottom}) {
    label->SetLayout(layout);
    PaintGraphic(label, labelBitmap);
    EXPECT_EQ(fromButton, CroppedInk(labelBitmap, legend)) << int(layout);
  }
}

TEST_F(ExButtons, TheHotTrackLookRingsTheButtonOnlyWhileThePointerIsOver) {
  MakeForm();
  TExButton* button = MakeButton("button", Bounds(10, 10, 75, 25), "Hot");
  button->SetHotTrack(true);
  button->SetHotTrackColorType(htctActual);
  button->SetHotTrackColor(clRed);
  Pump();
  EXPECT_TRUE(button->Transparent());
  TBitmap bitmap;
  PaintWindowed(button, bitmap);
  EXPECT_EQ(Count(bitmap, clRed), 0);
  input().MoveMouse(Screen(button, 20, 10));
  Pump();
  PaintWindowed(button, bitmap);
  // The inner ring of the track colour: the second ring of the face, three pixels in.
  EXPECT_EQ(bitmap.Canvas()->Pixels(2, 12), TColor(ColorToRGB(LightenBy(clRed, 30))));
  EXPECT_EQ(bitmap.Canvas()->Pixels(3, 1), TColor(ColorToRGB(cl3DDkShadow)));
}

// Reaches the pattern a down grouped button lays over its face.
class PatternedButton : public TExButton {
 public:
  using TExButton::TExButton;
  using TExButton::BuildDownPattern;
};

TEST_F(ExButtons, TheDownPatternDithersALightFaceAndTintsADarkOneEvenly) {
  struct Case {
    TColor face;
    int colours;  // in the 8 x 8 pattern
  };
  MakeForm();
  for (const Case& c : {Case{clBtnFace, 2}, Case{clSilver, 2}, Case{TColor(RGB(0x24, 0x29, 0x33)), 1},
                        Case{clBlack, 1}}) {
    SCOPED_TRACE(ColorToString(c.face));
    // The button is made anew for each face and deleted at the end of the round, so the form does
    // not collect several components named "patterned".
    auto* button = Add<PatternedButton>(form_.get(), "patterned", TRect{10, 10, 90, 35});
    button->SetColor(c.face);
    const std::unique_ptr<TBitmap> pattern = button->BuildDownPattern();
    // The set reduces the 64 pixels to their distinct colours: two mean a dither, one an even
    // tint.
    std::set<TColor> seen;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) seen.insert(pattern->Canvas()->Pixels(x, y));
    EXPECT_EQ(int(seen.size()), c.colours);
    if (c.colours == 1) {
      // A quarter of the way to the highlight: set apart from the face, still dark under light text.
      EXPECT_NE(*seen.begin(), TColor(ColorToRGB(c.face)));
      EXPECT_TRUE(IsDarkColor(*seen.begin()));
    }
    delete button;
  }
}

}  // namespace
}  // namespace extest
