// The edit over the platform's edit class: editing by keys (tables of keys to text, selection
// and events), subclasses that drop editing messages, read-only, the clipboard, the mouse, the
// standard context menu, colours asked of the parent and painting into a given DC.
#include <functional>

#include "ControlsGuiSupport.h"
#include "vcl/Bitmap.h"
#include "vcl/Clipbrd.h"
#include "vcl/MenuPresenter.h"
#include "vcl/StdCtrls.h"
#include "win32/Edit.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/ScopedSaveDC.h"
#include "win32/Service.h"

namespace ctltest {
namespace {

using platform::host::kControl;
using platform::host::kNoModifier;
using platform::host::kShift;

// Character positions and ink columns depend on the glyph shapes, so the fixture runs its tests
// with one fixed face instead of whatever font the machine would choose.
constexpr const char* kPinnedFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Drops one message before the edit sees it (the Delete key only, of WM_KEYDOWN), as a
// subclass that filters editing paths does.
class DroppingEdit : public TEdit {
 public:
  explicit DroppingEdit(TComponent* owner) : TEdit(owner) {}
  // Stays 0 until a test sets it, so the edit can be filled by typing before the filter starts.
  UINT drop = 0;
  void WndProc(TMessage& message) override {
    // Returning without the base call means the edit does nothing for the message. For WM_KEYDOWN
    // just VK_DELETE is stopped, so Home, arrows and letters still work; another message is
    // dropped whatever its WParam.
    if (message.Msg == drop && (drop != WM_KEYDOWN || message.WParam == VK_DELETE)) return;
    TEdit::WndProc(message);
  }
};

class EditGui : public ControlsGui {
 protected:
  void SetUp() override {
    ControlsGui::SetUp();
    // The base fixture is set up first. A fatal failure here makes googletest skip the test body,
    // so no test runs on glyphs of another font.
    ASSERT_TRUE(platform::SetFontOverride(kPinnedFont)) << "fonts-liberation is missing";
  }
  void TearDown() override {
    // Runs in the reverse order of SetUp, the font call before the base fixture's teardown.
    // googletest calls it even when the ASSERT in SetUp failed.
    platform::SetFontOverride("");
    ControlsGui::TearDown();
  }
  // Builds a new form and edit on each call, so a table test starts every row with fresh text,
  // selection and undo state. The text goes in before the focus, and the queue is emptied after
  // both steps so that later keys meet a shown, focused edit.
  template <class T = TEdit>
  T* MakeEdit(const std::string& text = "") {
    TestForm* form = MakeForm(300, 200);
    T* edit = Add<T>(form, "edit", Bounds(10, 10, 200, 24));
    edit->SetText(text);
    Pump();
    edit->SetFocus();
    Pump();
    return edit;
  }

 public:
  // Keys and Type are public because the tables' lambdas reach them through an EditGui&, and a
  // derived test class may not use a protected member through a reference to its base. The presses
  // are queued together and pumped once at the end.
  void Keys(UINT key, unsigned modifiers = kNoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) input().Key(key, modifiers);
    Pump();
  }
  void Type(const std::string& text) {
    input().Type(text);
    Pump();
  }

 protected:
  // The screen point in the middle of the character boundary `at` of the edit's text.
  POINT PointAt(TCustomEdit* edit, int at) {
    // EM_POSFROMCHAR packs client coordinates, x in the low word and y in the high word. The y is
    // the top of the line, so 5 is added to land inside the text instead of on its edge.
    const LRESULT pos = SendMessage(edit->Handle(), EM_POSFROMCHAR, WPARAM(at), 0);
    return Screen(edit, GET_X_LPARAM(pos), GET_Y_LPARAM(pos) + 5);
  }
};

// One row of the key table. The setup may be null and runs on the edit after it is shown and
// focused; the last three fields are the state expected after the keys, with the selection counted
// in characters, not bytes.
struct EditCase {
  const char* name;
  std::function<void(TEdit*)> setup;
  std::function<void(EditGui&)> keys;
  std::string text;
  int selStart;
  int selLength;
};

TEST_F(EditGui, KeysEditTextSelectionAndCaretAsATableSays) {
  // The start expected is the lower end of the selection, wherever the caret is: Shift+Home after
  // "abc" gives start 0, length 3. In the multi-byte row Left stops before the x at 2 and
  // Backspace removes one whole three-byte character, leaving the caret at 1; counted in bytes it
  // would be 2. In the first undo row Home ends the typing run of "ab", so Ctrl+Z takes back just
  // the X.
  const EditCase cases[] = {
      {"typing", nullptr, [](EditGui& t) { t.Type("abc"); }, "abc", 3, 0},
      {"backspace at the end", nullptr, [](EditGui& t) { t.Type("abc"), t.Keys(VK_BACK); }, "ab", 2, 0},
      {"backspace at the start does nothing", nullptr,
       [](EditGui& t) { t.Type("abc"), t.Keys(VK_HOME), t.Keys(VK_BACK); }, "abc", 0, 0},
      {"delete at the start", nullptr, [](EditGui& t) { t.Type("abc"), t.Keys(VK_HOME), t.Keys(VK_DELETE); }, "bc", 0, 0},
      {"delete at the end does nothing", nullptr, [](EditGui& t) { t.Type("abc"), t.Keys(VK_DELETE); }, "abc", 3, 0},
      {"shift+home selects back to the start", nullptr, [](EditGui& t) { t.Type("abc"), t.Keys(VK_HOME, kShift); },
       "abc", 0, 3},
      {"shift+left extends by one each", nullptr, [](EditGui& t) { t.Type("abcd"), t.Keys(VK_LEFT, kShift, 2); },
       "abcd", 2, 2},
      {"shift+end from the start", nullptr,
       [](EditGui& t) { t.Type("abcd"), t.Keys(VK_HOME), t.Keys(VK_RIGHT), t.Keys(VK_END, kShift); }, "abcd", 1, 3},
      {"typing replaces the selection", nullptr,
       [](EditGui& t) { t.Type("abcd"), t.Keys(VK_LEFT, kShift, 2), t.Type("X"); }, "abX", 3, 0},
      {"the limit stops typing", [](TEdit* e) { e->SetMaxLength(3); }, [](EditGui& t) { t.Type("abcde"); }, "abc", 3, 0},
      {"upper case", [](TEdit* e) { e->SetCharCase(ecUpperCase); }, [](EditGui& t) { t.Type("aBc"); }, "ABC", 3, 0},
      {"lower case", [](TEdit* e) { e->SetCharCase(ecLowerCase); }, [](EditGui& t) { t.Type("aBc"); }, "abc", 3, 0},
      {"a multi-byte character is one caret step", nullptr,
       [](EditGui& t) { t.Type("\xC3\xA9\xE2\x82\xAC" "x"), t.Keys(VK_LEFT), t.Keys(VK_BACK); }, "\xC3\xA9x", 1, 0},
      {"undo takes back the last typing run", nullptr,
       [](EditGui& t) { t.Type("ab"), t.Keys(VK_HOME), t.Type("X"), t.Keys('Z', kControl); }, "ab", 0, 0},
      {"undo of a deletion", nullptr,
       [](EditGui& t) { t.Type("abc"), t.Keys(VK_BACK), t.Keys('Z', kControl); }, "abc", 3, 0},
      {"ctrl+left jumps a word", nullptr, [](EditGui& t) { t.Type("one two"), t.Keys(VK_LEFT, kControl); },
       "one two", 4, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TEdit* edit = MakeEdit();
    // Calling an empty std::function throws, so rows with a null setup have to be skipped here.
    if (c.setup) c.setup(edit);
    c.keys(*this);
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->SelStart(), c.selStart);
    EXPECT_EQ(edit->SelLength(), c.selLength);
  }
}

TEST_F(EditGui, TextFollowsEveryKeystrokeAndOnChangeFiresOnlyOnRealChanges) {
  TEdit* edit = MakeEdit("");
  std::vector<std::string> seen;
  // The handler reads Text() itself, so the recorded values also show that the text is already
  // updated when the event runs. Typing "ab" and one Backspace must give three events, one per
  // keystroke.
  edit->OnChange = [&](TObject*) { seen.push_back(edit->Text()); };
  Type("ab");
  Keys(VK_BACK);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "a"}));
  seen.clear();
  Keys(VK_HOME);
  Keys(VK_BACK);  // nothing to delete
  edit->SetText("a");  // the text it has
  EXPECT_TRUE(seen.empty());
  edit->SetText("xyz");
  EXPECT_EQ(seen, (std::vector<std::string>{"xyz"}));
  EXPECT_EQ(edit->SelStart(), 0) << "set text puts the caret at its start";
  // The typing above had modified the edit. Setting the text in code clears the flag, and the next
  // typed character sets it again.
  EXPECT_FALSE(edit->Modified());
  Type("q");
  EXPECT_TRUE(edit->Modified());
}

// Pairs a key path with the message it must pass through. If the edit did the work directly from
// the key, without sending itself that message, the drop would not stop it and the text or the
// clipboard would change.
struct DropCase {
  const char* name;
  UINT drop;
  std::function<void(EditGui&)> keys;
};

TEST_F(EditGui, ASubclassThatDropsAnEditingMessageBlocksEveryKeyPathToIt) {
  // Backspace is listed under WM_CHAR because its editing comes with the character, while the
  // Delete key has no character and acts on WM_KEYDOWN.
  const DropCase cases[] = {
      {"ctrl+v", WM_PASTE, [](EditGui& t) { t.Keys('V', kControl); }},
      {"shift+insert", WM_PASTE, [](EditGui& t) { t.Keys(VK_INSERT, kShift); }},
      {"typing", WM_CHAR, [](EditGui& t) { t.Type("zz"); }},
      {"backspace", WM_CHAR, [](EditGui& t) { t.Keys(VK_BACK); }},
      {"ctrl+x", WM_CUT, [](EditGui& t) { t.Keys('X', kControl); }},
      {"shift+delete", WM_CUT, [](EditGui& t) { t.Keys(VK_DELETE, kShift); }},
      {"delete key", WM_KEYDOWN, [](EditGui& t) { t.Keys(VK_DELETE); }},
      {"ctrl+z", WM_UNDO, [](EditGui& t) { t.Keys('Z', kControl); }},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set afresh for each row, and different from the selected "lo", so a cut that got through
    // would show in the clipboard and a paste would show in the text.
    Clipboard()->SetAsText("PASTED");
    auto* edit = MakeEdit<DroppingEdit>("");
    // Typed instead of set in code, because the Ctrl+Z row needs an edit with something to undo.
    Type("hello");
    Keys(VK_LEFT, kShift, 2);  // "lo" selected, and an undo waiting
    // Has to come after the typing: in the WM_CHAR rows an earlier filter would have swallowed
    // "hello" itself.
    edit->drop = c.drop;
    c.keys(*this);
    EXPECT_EQ(edit->Text(), "hello");
    EXPECT_EQ(Clipboard()->AsText(), "PASTED") << "nothing was cut";
  }
  // WM_CLEAR has no key; the class library's ClearSelection is its path.
  auto* edit = MakeEdit<DroppingEdit>("hello");
  edit->SelectAll();
  edit->drop = WM_CLEAR;
  edit->ClearSelection();
  EXPECT_EQ(edit->Text(), "hello");
}

TEST_F(EditGui, AReadOnlyEditRefusesEveryEditingPath) {
  Clipboard()->SetAsText("PASTED");
  TEdit* edit = MakeEdit("hello");
  edit->SetReadOnly(true);
  // With the whole text selected each of the paths below has something to replace, cut or delete,
  // so an unchanged text means a refusal and not a lack of work.
  edit->SelectAll();
  // Covers typed keys, clipboard keys, undo, the library call and a replacement sent straight to
  // the window. The text is checked after each one, so a failure is caught at the path that caused
  // it.
  for (auto keys : std::vector<std::function<void()>>{
           [&] { Type("x"); }, [&] { Keys(VK_BACK); }, [&] { Keys(VK_DELETE); }, [&] { Keys('V', kControl); },
           [&] { Keys(VK_INSERT, kShift); }, [&] { Keys('X', kControl); }, [&] { Keys(VK_DELETE, kShift); },
           [&] { Keys('Z', kControl); }, [&] { edit->ClearSelection(); },
           [&] { SendMessage(edit->Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("R")); }}) {
    keys();
    EXPECT_EQ(edit->Text(), "hello");
  }
  // Copying needs the selection made before the loop, so the refused keys must also have left that
  // in place.
  Keys('C', kControl);
  EXPECT_EQ(Clipboard()->AsText(), "hello") << "copying still works";
}

// Made read-only, or writable again, after it shows: the window keeps being shown and keeps its
// enabled state, which the edit's own copy of the style did not know had changed.
TEST_F(EditGui, ReadOnlyChangedAfterShowingKeepsTheWindowShownAndItsEnabledState) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    TEdit* edit = MakeEdit("hello");
    // This changes the window's style after creation. The read-only switch that follows must work
    // from the window's present state, or it would put the old enabled bit back.
    edit->SetEnabled(enabled);
    for (const bool readOnly : {true, false}) {
      edit->SetReadOnly(readOnly);
      EXPECT_TRUE(IsWindowVisible(edit->Handle()));
      EXPECT_EQ(IsWindowEnabled(edit->Handle()) != 0, enabled);
      // Reads the bit from the window itself, so the switch has to reach the live window in both
      // directions and not just the control's property.
      EXPECT_EQ((GetWindowLong(edit->Handle(), GWL_STYLE) & ES_READONLY) != 0, readOnly);
    }
  }
}

TEST_F(EditGui, PasteIntoASingleLineEditKeepsTheFirstLine) {
  Clipboard()->SetAsText("a\r\nb");
  TEdit* edit = MakeEdit("");
  Keys('V', kControl);
  EXPECT_EQ(edit->Text(), "a");
  edit->SetText("x\ny");
  EXPECT_EQ(edit->Text(), "x") << "set text is cut at its first break too";
  // A three-byte and a four-byte UTF-8 character. The second takes a surrogate pair in UTF-16, so
  // a conversion that handled one code unit at a time would damage it.
  Clipboard()->SetAsText("\xE2\x82\xAC\xF0\x9F\x99\x82");
  edit->SelectAll();
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->Text(), "\xE2\x82\xAC\xF0\x9F\x99\x82") << "no character is lost";
}

TEST_F(EditGui, APasswordEditRefusesCopyAndCut) {
  // The clipboard starts with known text, so a refused copy or cut can be told from one that
  // cleared it or put the password there.
  Clipboard()->SetAsText("before");
  TEdit* edit = MakeEdit("secret");
  edit->SetPasswordChar('*');
  edit->SelectAll();
  edit->CopyToClipboard();
  edit->CutToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "before");
  EXPECT_EQ(edit->Text(), "secret");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
}

TEST_F(EditGui, AClickPlacesTheCaretADragSelectsADoubleClickTakesAWord) {
  TEdit* edit = MakeEdit("hello world");
  input().Click(PointAt(edit, 2));
  Pump();
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 0);
  // Press at boundary 1, move to 4, release: the selection starts at 1 and is 4 - 1 = 3 long. The
  // queue is pumped after each step, so the edit handles the press before the move.
  input().Press(PointAt(edit, 1));
  Pump();
  input().MoveMouse(PointAt(edit, 4));
  Pump();
  input().Release(PointAt(edit, 4));
  Pump();
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 3);
  // Puts a second between the drag and the next presses, so they start a new click sequence
  // instead of joining the old one.
  clock().Advance(1000);
  // Boundary 8 lies between the "o" and the "r" of "world", which covers characters 6 to 10, so
  // the word has to grow in both directions from the click.
  POINT inWorld = PointAt(edit, 8);
  input().DoubleClick(inWorld);
  Pump();
  EXPECT_EQ(edit->SelText(), "world");
}

TEST_F(EditGui, TheCaretBlinksOnTheOneClockAndShowsAtOnceAfterAMove) {
  TEdit* edit = MakeEdit("abc");
  edit->SetSelStart(1);
  Pump();
  const POINT at = PointAt(edit, 1);
  // Samples one screen pixel on the caret's line, after pumping so that pending blinks and paints
  // are done. The mask drops the top byte and leaves the colour.
  auto pixel = [&] {
    Pump();
    return host().CaptureScreen()->Pixel(at.x, at.y) & 0xFFFFFF;
  };
  const std::uint32_t on = pixel();
  clock().Advance(GetCaretBlinkTime());
  const std::uint32_t off = pixel();
  EXPECT_NE(on, off);
  clock().Advance(GetCaretBlinkTime());
  EXPECT_EQ(pixel(), on);
  clock().Advance(GetCaretBlinkTime());
  // Fatal on purpose: the check after the move proves something only if the caret was hidden just
  // before it.
  ASSERT_EQ(pixel(), off);
  // Right and then Left bring the caret back to boundary 1, so the same pixel can be sampled. The
  // clock does not advance, so a blink can't be what shows it.
  input().Key(VK_RIGHT);
  input().Key(VK_LEFT);
  EXPECT_EQ(pixel(), on) << "a move shows the caret at once";
  // Typing moves it along with the text.
  Type("x");
  // The x went in at boundary 1 and made "axbc", so the caret belongs at boundary 2. GetCaretPos
  // and EM_POSFROMCHAR both answer in client coordinates and can be compared directly.
  POINT caret;
  GetCaretPos(&caret);
  EXPECT_EQ(caret.x, GET_X_LPARAM(SendMessage(edit->Handle(), EM_POSFROMCHAR, 2, 0)));
}

TEST_F(EditGui, ShiftF10ShowsTheStandardMenuEnabledAsSelectionAndClipboardSay) {
  // Takes the place of the menu presenter for this scope and records each menu with its items, so
  // the test can read them and click one itself.
  platform::ScopedService<platform::RecordingMenuPresenter> presenter;
  // With an empty clipboard Paste must be disabled. The text was set in code and nothing is
  // selected, which rules out Undo, Cut, Copy and Delete as well.
  Clipboard()->Clear();
  TEdit* edit = MakeEdit("text");
  Keys(VK_END);
  Keys(VK_F10, kShift);
  ASSERT_EQ(presenter->shown.size(), 1u);
  EXPECT_EQ(presenter->shown[0].items,
            (std::vector<std::string>{"Undo (disabled)", "-", "Cut (disabled)", "Copy (disabled)", "Paste (disabled)",
                                      "Delete (disabled)", "-", "Select All"}));
  // Makes every item usable: the clipboard holds text, and Q typed over the selected last "t"
  // gives "texQ" and an undo. Shift+Home then selects back from the end, and Shift+Right moves the
  // caret end from 0 to 1, leaving "exQ" selected.
  Clipboard()->SetAsText("x");
  Keys(VK_LEFT, kShift);
  Type("Q");
  Keys(VK_HOME, kShift);
  Keys(VK_RIGHT, kShift);
  Keys(VK_APPS);
  ASSERT_EQ(presenter->shown.size(), 2u);
  EXPECT_EQ(presenter->shown[1].items,
            (std::vector<std::string>{"Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}));
  // The items act on the edit.
  presenter->shown.back().menu->Items()->Items(3)->Click();
  // Item 3 is Copy, as the separator counts: Undo 0, separator 1, Cut 2, Copy 3.
  EXPECT_EQ(Clipboard()->AsText(), "exQ");

  // An edit with its own menu shows that one.
  auto* own = new TPopupMenu(edit);
  // The menu is owned by the edit and the item by the menu, so neither is deleted here.
  auto* item = new TMenuItem(own);
  item->SetCaption("Mine");
  own->Items()->Add(item);
  edit->SetPopupMenu(own);
  Keys(VK_F10, kShift);
  ASSERT_EQ(presenter->shown.size(), 3u);
  EXPECT_EQ(presenter->shown[2].items, (std::vector<std::string>{"Mine"}));
}

// Paints the edit into a bitmap prefilled in yellow, as its parent's image would be.
class TransparentEdit : public TEdit {
 public:
  explicit TransparentEdit(TComponent* owner) : TEdit(owner) {}
  // Chooses the answer to the colour message: true gives the null brush below, false lets TEdit
  // answer with its own brush.
  bool nullBrush = true;
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) {
      // A nonzero result says the background is erased, so nothing is filled and the pixels
      // already there stay.
      message.Result = 1;
      return;
    }
    if (message.Msg == CN_CTLCOLOREDIT && nullBrush) {
      // The parent's colour question comes back to the control with the DC in WParam. Transparent
      // mode keeps text output from filling the cells behind the glyphs, which the null brush
      // alone would not prevent. The text colour is set here because the early return skips
      // TEdit's own answer.
      SetBkMode(reinterpret_cast<HDC>(message.WParam), TRANSPARENT);
      SetTextColor(reinterpret_cast<HDC>(message.WParam), ColorToRGB(Font()->Color()));
      message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
      return;
    }
    TEdit::Dispatch(message);
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TEdit::CreateParams(params);
    // Added after the base call, which fills in the params and could otherwise overwrite the bit.
    params.ExStyle |= WS_EX_TRANSPARENT;
  }
};

class Faced : public TEdit {
 public:
  explicit Faced(TComponent* owner) : TEdit(owner) {}
  // Doesn't call the base, so the 4 by 4 square is all that gets drawn: 16 pixels for the test to
  // count.
  void PaintWindow(HDC dc) override {
    RECT r{0, 0, 4, 4};
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
};

// Pixel counts by colour. Ink is whatever is neither yellow nor white, which includes the blended
// edges of glyphs; firstInkColumn stays -1 when there is none.
struct Painted {
  int yellow = 0, white = 0, ink = 0;
  int firstInkColumn = -1;
};

// Fills a bitmap with yellow, has the control paint over it through WM_PAINT with the bitmap's DC
// in wParam, and sorts the resulting pixels. Yellow left over shows where the control painted
// nothing.
Painted PaintToBitmap(TWinControl* control, int width, int height) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas()->Brush()->SetColor(clYellow);
  bitmap.Canvas()->FillRect(Rect(0, 0, width, height));
  {
    HDC dc = bitmap.Canvas()->Handle();
    // Restores the DC's state at the end of the block, before the canvas is used again to read
    // pixels, so fonts, colours or clipping the control selected don't stay behind.
    platform::ScopedSaveDC save(dc);
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  }
  Painted result;
  // Columns are the outer loop, so the first ink pixel met is also in the leftmost inked column.
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const TColor c = bitmap.Canvas()->Pixels(x, y);
      if (c == Rgb(clYellow)) ++result.yellow;
      else if (c == Rgb(clWhite)) ++result.white;
      else {
        ++result.ink;
        if (result.firstInkColumn < 0) result.firstInkColumn = x;
      }
    }
  }
  return result;
}

TEST_F(EditGui, ANullBrushLeavesTheParentsPixelsASolidOneFillsAndPaintGoesIntoTheGivenDC) {
  auto* edit = MakeEdit<TransparentEdit>("Wide text");
  edit->SetBorderStyle(bsNone);
  edit->SetSelStart(0);
  Pump();
  const int width = edit->ClientWidth(), height = edit->ClientHeight();
  Painted clear = PaintToBitmap(edit, width, height);
  EXPECT_GT(clear.ink, 20) << "the glyphs are drawn into the DC in wParam";
  EXPECT_EQ(clear.white, 0) << "nothing was filled";
  EXPECT_GT(clear.yellow, width * height / 2);
  // The same edit is painted again with just the brush answer changed, so the missing yellow comes
  // from the fill.
  edit->nullBrush = false;
  Painted solid = PaintToBitmap(edit, width, height);
  EXPECT_EQ(solid.yellow, 0) << "the control's brush filled it all";
  EXPECT_GT(solid.ink, 20);
}

TEST_F(EditGui, MarginsAndAlignmentMoveTheText) {
  auto* edit = MakeEdit<TransparentEdit>("ab");
  edit->SetBorderStyle(bsNone);
  edit->SetSelStart(0);
  Pump();
  const int width = edit->ClientWidth(), height = edit->ClientHeight();
  SendMessage(edit->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  // The distance from the text origin to the first inked column of the "a". The later expectations
  // add it, because they work out where the text starts, not where its ink does.
  const int atZero = PaintToBitmap(edit, width, height).firstInkColumn;
  SendMessage(edit->Handle(), EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(10, 0));
  EXPECT_EQ(PaintToBitmap(edit, width, height).firstInkColumn, atZero + 10);
  const LRESULT end = SendMessage(edit->Handle(), EM_POSFROMCHAR, 2, 0);
  // The position after the last character includes the left margin of 10, which is taken off to
  // leave the width of the text alone.
  const int textWidth = GET_X_LPARAM(end) - 10;
  // Worked for a width of 200, text 14 wide and atZero 1: right gives 200 - 14 + 1 = 187, centre
  // gives 10 + (200 - 10 - 14) / 2 + 1 = 99. The right margin is still 0, as the second
  // EM_SETMARGINS set just the left one.
  for (auto [style, expected] : {std::pair<DWORD, int>{ES_RIGHT, width - textWidth + atZero},
                                 std::pair<DWORD, int>{ES_CENTER, 10 + (width - 10 - textWidth) / 2 + atZero}}) {
    // The two low bits hold the alignment. They are cleared first, or the second pass would
    // combine ES_CENTER with the ES_RIGHT left by the first.
    SetWindowLong(edit->Handle(), GWL_STYLE, LONG((GetWindowLong(edit->Handle(), GWL_STYLE) & ~3) | style));
    EXPECT_EQ(PaintToBitmap(edit, width, height).firstInkColumn, expected) << style;
  }
}

TEST_F(EditGui, ASubclassOverridingPaintWindowReplacesTheNativeFace) {
  auto* edit = MakeEdit<Faced>("text");
  Painted painted = PaintToBitmap(edit, edit->ClientWidth(), edit->ClientHeight());
  EXPECT_EQ(painted.ink, 16) << "only the subclass's square, no text";
}

TEST_F(EditGui, RecreatingTheWindowKeepsTextSelectionModifiedReadOnlyAndLimit) {
  TEdit* edit = MakeEdit("");
  // Typed so that Modified becomes true, and done before the edit turns read-only, which would
  // refuse it. The limit of 6 leaves the five characters whole.
  Type("hello");
  edit->SetSelStart(1);
  edit->SetSelLength(2);
  edit->SetMaxLength(6);
  edit->SetReadOnly(true);
  HWND before = edit->Handle();
  edit->RecreateWnd();
  // A different handle shows that a new window was made, so the state checked below was carried
  // over and not simply left alone.
  EXPECT_NE(edit->Handle(), before);
  EXPECT_EQ(edit->Text(), "hello");
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 2);
  EXPECT_TRUE(edit->Modified());
  EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(SendMessage(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 6);
}

TEST_F(EditGui, EveryControlOfAClassGetsTheClassStyleAndCtl3DChoosesTheBorder) {
  TestForm* form = MakeForm();
  auto* first = Add<TEdit>(form, "first", Bounds(10, 10, 100, 24));
  auto* second = Add<TEdit>(form, "second", Bounds(10, 40, 100, 24));
  for (TEdit* edit : {first, second}) {
    EXPECT_TRUE(GetClassLong(edit->Handle(), GCL_STYLE) & CS_DBLCLKS) << edit->Name();
    EXPECT_TRUE(GetWindowLong(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  }
  // The handle is asked for again after this, so the checks look at the current window even if the
  // change of border replaced it. The flat look swaps the sunken client edge for a plain
  // WS_BORDER.
  form->SetCtl3D(false);
  EXPECT_FALSE(first->Ctl3D()) << "ParentCtl3D follows the form";
  EXPECT_FALSE(GetWindowLong(first->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(GetWindowLong(first->Handle(), GWL_STYLE) & WS_BORDER);
}

TEST_F(EditGui, TheColourAnswerIsFontColourOnColourWithTheControlsBrush) {
  TEdit* edit = MakeEdit("x");
  edit->SetColor(clAqua);
  edit->Font()->SetColor(clRed);
  HDC dc = GetDC(edit->Handle());
  // Sent to the form, as an edit asks its parent. The form passes the question to the control,
  // whose answer is the two colours set in the DC and the brush returned.
  const LRESULT brush = SendMessage(form_->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(edit->Handle()));
  EXPECT_NE(brush, 0);
  EXPECT_EQ(GetTextColor(dc), ColorToRGB(clRed));
  EXPECT_EQ(GetBkColor(dc), ColorToRGB(clAqua));
  LOGBRUSH logBrush;
  // Reads the brush's colour back. The brush belongs to the control, so the test releases the DC
  // but doesn't delete the brush.
  GetObject(reinterpret_cast<HGDIOBJ>(brush), sizeof logBrush, &logBrush);
  EXPECT_EQ(logBrush.lbColor, ColorToRGB(clAqua));
  ReleaseDC(edit->Handle(), dc);
}

}  // namespace
}  // namespace ctltest
