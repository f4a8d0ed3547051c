// The skinned password edit on a test form: cells and scrolling, alignment, keys, pasting, word and
// shift selection, the length limit, character case, a text kept from the window and the clipboard,
// and a skin freed under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "host/HeadlessInput.h"
#include "skin/boxctrls/PasswordEdit.h"
#include "skin/data/ControlRecords.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Clipbrd.h"
#include "win32/Input.h"

namespace passwordedittest {

using platform::host::HeadlessInput;
using platform::host::kControl;
using platform::host::kShift;

// Puts skinned password edits on the test form, drives them with simulated keys and mouse clicks,
// and checks text, selection, scroll position, events and drawn pixels. AddPassword makes a
// focused edit whose change handler writes to the shared event log, so a test can also show that
// an action fired nothing. Key and Type send input to whatever holds the focus and pump the
// messages before returning, so checks can follow directly. Tests that look at the drawing capture
// the control and compare pixels.
class PasswordEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // The text goes in before the change handler is attached, and the log is emptied at the end, so
  // a test sees only the events it causes itself. Focus must be set here because Key and Type name
  // no target.
  TspSkinPasswordEdit* AddPassword(const std::string& text = "") {
    auto* e = Add<TspSkinPasswordEdit>(Bounds(10, 10, 121, 21));
    // The counter keeps the names apart (Secret0, Secret1, ...) when one test adds several edits.
    e->SetName("Secret" + std::to_string(count_++));
    e->SetText(text);
    e->OnChange = [this, e](TObject*) { events.Log("change " + e->Text()); };
    Pump();
    e->SetFocus();
    Pump();
    events.Clear();
    return e;
  }
  void Key(UINT vk, unsigned modifiers = platform::host::kNoModifier) {
    input_->Key(vk, modifiers);
    Pump();
  }
  void Type(const std::string& text) {
    input_->Type(text);
    Pump();
  }

  std::unique_ptr<HeadlessInput> input_;
  int count_ = 0;
};

// The edit is 121 wide and its text area 117, so ten cells of 11 (110 pixels) fit and an eleventh
// (121) does not. FirstVisibleChar counts from 1.
TEST_F(PasswordEdits, CellsOfAFixedWidthAndTheTextScrollingWithTheCaret) {
  auto* e = AddPassword();
  EXPECT_EQ(e->EditRect(), Rect(2, 2, 119, 19));
  EXPECT_EQ(e->PasswordCharWidth(), 11);
  Type("0123456789");
  EXPECT_EQ(e->FirstVisibleChar(), 1) << "ten cells fit";
  Type("a");
  EXPECT_EQ(e->TextLength(), 11);
  EXPECT_EQ(e->FirstVisibleChar(), 2) << "the eleventh scrolls";
  // Home moves the caret to the first character, and the view has to follow it back.
  Key(VK_HOME);
  EXPECT_EQ(e->FirstVisibleChar(), 1);
}

// Each kind of glyph reads as its shape: the round one leaves its box's corners empty and shows
// clearly less ink than the square one, the triangle less again.
TEST_F(PasswordEdits, RoundSquareAndTriangleGlyphsDiffer) {
  auto* e = AddPassword("a");
  Key(VK_END);  // nothing selected: the glyph in the text colour on the field
  const int cw = e->PasswordCharWidth();
  // The box of the single glyph: one cell wide, but the full height of the text area.
  const TRect cell{e->GetCharX(0), e->EditRect().top, e->GetCharX(0) + cw, e->EditRect().bottom};
  const auto shape = [&](TspPasswordKind kind) {
    e->SetPasswordKind(kind);
    Pump();
    auto pixels = Capture(e);
    // The field's own colour, read near the right edge, far from the only glyph. Any cell pixel
    // that differs from it counts as ink.
    const auto back = skintest::PixelAt(pixels, e->EditRect().right - 3, (cell.top + cell.bottom) / 2);
    struct Shape {
      int ink = 0;
      // An inverted, empty box: the first ink pixel replaces all four sides through min and max.
      // With no ink at all it stays inverted.
      TRect box{1 << 20, 1 << 20, -1, -1};
    } s;
    for (int y = cell.top; y < cell.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x)
        if (skintest::PixelAt(pixels, x, y) != back) {
          ++s.ink;
          // Right and bottom are exclusive, hence the + 1; width times height then gives the pixel
          // count directly.
          s.box = TRect{std::min(s.box.left, x), std::min(s.box.top, y), std::max(s.box.right, x + 1),
                        std::max(s.box.bottom, y + 1)};
        }
    return std::make_pair(s, back);
  };
  const auto [square, back] = shape(pkRect);
  const auto round = shape(pkRoundRect).first;
  const auto triangle = shape(pkTriangle).first;
  ASSERT_GT(square.ink, 16);
  // Ink equal to the area of its own box means a solid rectangle without gaps.
  EXPECT_EQ(square.ink, (square.box.right - square.box.left) * (square.box.bottom - square.box.top));
  // Integer form of "less than 85 percent". A disc fills about 79 percent of the square around it,
  // so a true dot passes and a barely rounded square fails.
  EXPECT_LT(round.ink * 100, square.ink * 85) << "a dot, not a square";
  EXPECT_LT(triangle.ink, round.ink);
  // The last call of shape left the triangle set, so the round kind must be chosen again before
  // its corner is read.
  e->SetPasswordKind(pkRoundRect);
  Pump();
  auto pixels = Capture(e);
  EXPECT_EQ(skintest::PixelAt(pixels, round.box.left, round.box.top), back) << "the dot's corner is empty";
}

TEST_F(PasswordEdits, ACentredTextStartsHalfTheFreeWidthIn) {
  auto* e = AddPassword("abc");
  e->SetTextAlignment(taCenter);
  // Three cells take 33 of the 117 pixels; half of the remaining 84 is 42, so the text starts at 2
  // + 42 = 44.
  EXPECT_EQ(e->GetCharX(0), 2 + (117 - 3 * 11) / 2);
  e->SetTextAlignment(taRightJustify);
  // All the free width goes to the left: 2 + 84 = 86.
  EXPECT_EQ(e->GetCharX(0), 2 + 117 - 3 * 11);
}

TEST_F(PasswordEdits, BackspaceAtTheStartAndDeleteAtTheEndChangeNothing) {
  auto* e = AddPassword("abc");
  Key(VK_HOME);
  Key(VK_BACK);
  Key(VK_END);
  Key(VK_DELETE);
  EXPECT_EQ(e->Text(), "abc");
  EXPECT_TRUE(events.Entries().empty());
  // The caret is still at the end after the refused Delete, so Backspace takes the "c"; Home and
  // Delete then take the "a".
  Key(VK_BACK);
  EXPECT_EQ(e->Text(), "ab");
  Key(VK_HOME);
  Key(VK_DELETE);
  EXPECT_EQ(e->Text(), "b");
}

TEST_F(PasswordEdits, CtrlVAndShiftInsertPasteEveryCharacterButCtrlShiftVDoesNot) {
  struct Case {
    const char* what;
    UINT key;
    unsigned modifiers;
    int length;
  };
  // The pasted text has five characters but eight bytes in UTF-8, so a length of 5 shows that
  // characters are counted.
  const Case cases[] = {
      {"Ctrl+V", 'V', kControl, 5},
      {"Shift+Insert", VK_INSERT, kShift, 5},
      {"Ctrl+Shift+V", 'V', kControl | kShift, 0},
  };
  for (const Case& c : cases) {
    auto* e = AddPassword();
    Clipboard()->SetAsText("pä€ss");
    Key(c.key, c.modifiers);
    EXPECT_EQ(e->TextLength(), c.length) << c.what;
    if (c.length) {
      EXPECT_EQ(e->Text(), "pä€ss") << c.what;
    }
    // The next edit gets the same bounds, so the finished one is hidden first.
    e->SetVisible(false);
  }
}

TEST_F(PasswordEdits, WordAndShiftSelections) {
  auto* e = AddPassword("one two three");
  // Index 5 is the "w" of "two", whose word starts at index 4; 3 pixels further in, the point is
  // well inside the cell.
  const TPoint inTwo = e->ClientToScreen(Point(e->GetCharX(5) + 3, 10));
  input_->DoubleClick(inTwo);
  Pump();
  EXPECT_EQ(e->SelStart(), 4);
  EXPECT_EQ(e->SelLength(), 4) << "the word up to the start of the next";
  EXPECT_EQ(e->GetSelText(), "two ") << "the password's own characters, not the mask";

  e->SetText("ab\u00e9de");
  Key(VK_END);
  // The anchor stays at 5 while the caret walks left to 2, so SelStart reports the caret's end of
  // the selection. Shift+Right then moves the caret to 3 and leaves "de".
  Key(VK_LEFT, kShift);
  Key(VK_LEFT, kShift);
  Key(VK_LEFT, kShift);
  EXPECT_EQ(e->SelStart(), 2);
  EXPECT_EQ(e->SelLength(), 3);
  EXPECT_EQ(e->GetSelText(), "\u00e9de") << "a selection made leftwards, by characters";
  Key(VK_RIGHT, kShift);
  EXPECT_EQ(e->GetSelText(), "de");
  Key(VK_END);
  EXPECT_EQ(e->GetSelText(), "");
  // Selects "de" again from the end, so that the typed "x" replaces both characters.
  Key(VK_LEFT, kShift);
  Key(VK_LEFT, kShift);
  Type("x");
  EXPECT_EQ(e->Text(), "ab\u00e9x");
}

TEST_F(PasswordEdits, TheDefaultCursorIsTheIBeam) {
  auto* e = AddPassword();
  EXPECT_EQ(e->Cursor(), crIBeam);
  // The hand comes first so that crDefault is a real change; it must read back as the I-beam, not
  // as crDefault.
  for (const TCursor cursor : {crHandPoint, crDefault}) {
    SCOPED_TRACE(cursor);
    static_cast<TControl*>(e)->SetCursor(cursor);
    EXPECT_EQ(e->Cursor(), cursor == crDefault ? crIBeam : cursor);
  }
}

TEST_F(PasswordEdits, MaxLengthRefusesMoreAndCharCaseRecasesTheText) {
  auto* e = AddPassword();
  e->MaxLength = 4;
  Type("abcde");
  EXPECT_EQ(e->Text(), "abcd");
  // Drops the events from typing, leaving only the one from the change of case.
  events.Clear();
  e->SetCharCase(ecUpperCase);
  EXPECT_EQ(e->Text(), "ABCD");
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"change ABCD"});
  // Going back to ecNormal cannot restore the lower case, so the text stays "ABCD" and the second
  // upper-casing finds nothing to alter.
  e->SetCharCase(ecNormal);
  e->SetCharCase(ecUpperCase);
  EXPECT_EQ(events.Entries().size(), 1u) << "no change, no event";
}

TEST_F(PasswordEdits, TheTextStaysInTheControlAndNothingIsCopiedOrCut) {
  auto* e = AddPassword("secret");
  EXPECT_EQ(GetWindowTextLength(e->Handle()), 0);
  // A known text on the clipboard shows whether a copy or cut replaced it; selecting everything
  // gives both something to take.
  Clipboard()->SetAsText("before");
  e->SelectAll();
  Key('C', kControl);
  Key('X', kControl);
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(e->Text(), "secret");
}

TEST_F(PasswordEdits, ASkinFreedByItsOwnerLeavesTheBuiltInLook) {
  auto* e = AddPassword("abc");
  auto skin = std::make_unique<skintest::MemorySkin>();
  skin->AddPicture(skintest::SolidBitmap(60, 21, TColor(0x0000FF)));
  auto* r = skin->AddControl<TspDataSkinEditControl>("edit");
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->skinrect = Rect(0, 0, 60, 21);
  r->clientrect = Rect(3, 3, 57, 18);
  r->lefttoppoint = Point(3, 3);
  r->righttoppoint = Point(57, 3);
  r->leftbottompoint = Point(3, 18);
  r->rightbottompoint = Point(57, 18);
  // No record name is set on the edit, so the red corner also shows that it finds the "edit"
  // record by default.
  e->SetSkinData(&skin->Skin());
  Pump();
  EXPECT_EQ(skintest::PixelAt(Capture(e), 0, 0), TColor(0x0000FF));
  // The edit still refers to the skin at this point and must drop its pointer, or the repaint
  // below would read freed memory.
  skin.reset();
  EXPECT_EQ(e->SkinData(), nullptr);
  e->Repaint();
  EXPECT_EQ(skintest::PixelAt(Capture(e), 0, 0), skintest::Rgb(clBtnShadow));
}

}  // namespace passwordedittest
