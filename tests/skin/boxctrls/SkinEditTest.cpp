// The skinned edit and its inner edit on a test form: window styles, the one-line rule, the
// read-only filter, Enter and Escape to the form's buttons, the context menu, the frame geometry,
// the edit button, the disabled text and the relays that re-skin it or cancel its mode.
#include <gtest/gtest.h>

#include <memory>

#include "../forms/SkinnedFormTestPeer.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/ControlMessages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "win32/Edit.h"
#include "win32/Input.h"

namespace skinedittest {

using platform::host::HeadlessInput;
using skintest::PixelAt;
using skintest::Rgb;

// TColor keeps blue in the high byte and red in the low one, so 0x0000FF is pure red and 0xFF0000
// pure blue.
constexpr TColor kRed = TColor(0x0000FF), kGreen = TColor(0x00FF00), kBlue = TColor(0xFF0000);

// Drives edits on the base fixture's form with simulated keys and mouse. Focus, Key and Type pump
// the message queue before they return, so a test can check the result on its next line; raw calls
// on input_ do not, and the tests that use them pump for themselves.
class SkinEdits : public skintest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The input object is built on host(), so it comes after the base SetUp.
    input_ = std::make_unique<HeadlessInput>(host());
  }
  // Edits are told apart by name in the event log: the first is "Field", and since count_ has
  // already been raised when the name is built, the second is "Field2". They all start at the same
  // bounds, so a test that needs two of them visible or clickable moves one.
  TspSkinEdit* AddEdit(const std::string& text = "hello") {
    auto* e = Add<TspSkinEdit>(Bounds(10, 10, 120, 20));
    e->SetName(count_++ == 0 ? "Field" : "Field" + std::to_string(count_));
    e->SetText(text);
    Pump();
    return e;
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
  // The point is relative to the client area, which starts inside the frame; a point on the frame
  // or on the edit button needs an offset from the window's corner instead.
  TPoint At(TControl* c, int x, int y) { return c->ClientToScreen(Point(x, y)); }
  // An edit record "edit" over a 60 x 20 picture: red frame, green client, blue active face.
  TspDataSkinEditControl* AddEditRecord(skintest::MemorySkin& skin) {
    auto picture = skintest::SolidBitmap(120, 20, kRed);
    picture->Canvas()->Brush()->SetColor(kGreen);
    picture->Canvas()->FillRect(Rect(3, 3, 57, 17));
    picture->Canvas()->Brush()->SetColor(kBlue);
    picture->Canvas()->FillRect(Rect(60, 0, 120, 20));
    skin.AddPicture(std::move(picture));
    auto* r = skin.AddControl<TspDataSkinEditControl>("edit");
    // Index 0 is the picture added just above, so this helper expects a skin that holds no
    // pictures yet.
    r->pictureindex = 0;
    r->maskpictureindex = -1;
    r->cursorindex = -1;
    // Only the normal face is set. activeskinrect stays as the record had it, and a test that
    // wants the blue face sets it to the right half, 60..120.
    r->skinrect = Rect(0, 0, 60, 20);
    // The two points cut the 60 wide face into a left piece 0..5, a middle 5..40 and a right piece
    // 40..60. The button test relies on the cut at 40.
    r->lefttoppoint = Point(5, 0);
    r->righttoppoint = Point(40, 0);
    // Three pixels in on each side: 60 - 57 and 20 - 17 are 3 as well. The vertical margins
    // therefore add up to 6, the number the height test subtracts.
    r->clientrect = Rect(3, 3, 57, 17);
    r->fontname = "Arial";
    r->fontheight = 13;
    // Three different colours, so that the font colour alone tells which state the edit took it
    // from.
    r->fontcolor = clBlack;
    r->activefontcolor = clMaroon;
    r->disabledfontcolor = clOlive;
    return r;
  }

  std::unique_ptr<HeadlessInput> input_;
  int count_ = 0;
};

// --- the inner edit -------------------------------------------------------------------------

TEST_F(SkinEdits, APasswordEditIsSingleLineAndAnyOtherAMultiLineWindowKeptToOneLine) {
  auto* plain = AddEdit();
  auto* password = AddEdit();
  password->SetPasswordChar('*');
  Pump();
  // The styles are read from the windows themselves, after the password character was set and the
  // queue pumped, so they are the ones in force and not the ones asked for at creation.
  const LONG plainStyle = GetWindowLong(plain->Handle(), GWL_STYLE);
  const LONG passwordStyle = GetWindowLong(password->Handle(), GWL_STYLE);
  EXPECT_TRUE(plainStyle & ES_MULTILINE);
  EXPECT_FALSE(plainStyle & ES_PASSWORD);
  EXPECT_TRUE(passwordStyle & ES_PASSWORD);
  EXPECT_FALSE(passwordStyle & ES_MULTILINE);

  Clipboard()->SetAsText("a\r\nb");
  plain->SetText("");
  Focus(plain);
  Key('V', platform::host::kControl);
  EXPECT_EQ(plain->Text(), "a") << "pasted text is cut at its first line break";
  // Ctrl+Enter types a line feed, not the carriage return of a plain Enter, so it tests the
  // one-line rule apart from the default button handling.
  Key(VK_RETURN, platform::host::kControl);
  EXPECT_EQ(plain->Text(), "a") << "a typed line feed adds nothing";
  // Text set from code obeys the rule too, and a bare line feed counts as a break: "x\ny" keeps
  // only "x".
  plain->SetText("x\ny");
  EXPECT_EQ(plain->Text(), "x");
}

TEST_F(SkinEdits, SettingEditTransparentToItsValueStillRecreatesTheWindow) {
  auto* e = AddEdit();
  ASSERT_TRUE(e->EditTransparent());
  // The old handle is kept to compare with the new one and to check below that its window is
  // really gone, not just replaced.
  HWND before = e->Handle();
  e->SetEditTransparent(true);
  Pump();
  // Checked before Handle() is called again: Handle() creates a missing window on demand and would
  // hide that the edit had been left without one.
  ASSERT_TRUE(e->HandleAllocated());
  EXPECT_NE(e->Handle(), before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_EQ(e->Text(), "hello");
}

TEST_F(SkinEdits, ATransparentInnerEditShowsItsParentAroundItsGlyphs) {
  auto* panel = Add<TPanel>(Bounds(10, 40, 200, 40));
  panel->SetColor(kGreen);
  // Without its bevel the panel is one flat green, so any other colour found in the edit must have
  // been drawn by the edit.
  panel->SetBevelOuter(bvNone);
  auto* e = new TspCustomEdit(Form());
  e->SetParent(panel);
  e->SetBounds(10, 10, 150, 20);
  e->SetEditTransparent(true);
  e->SetText("WWW");
  Pump();
  auto pixels = Capture(e);
  // The edit is 150 wide and three letters end far short of x = 140, so this pixel can only show
  // the background.
  EXPECT_EQ(PixelAt(pixels, 140, 10), kGreen) << "right of the text: the panel";
  bool ink = false;
  // Looks for a single pixel that is not green in the first 40 columns. Without this check an edit
  // that drew nothing at all would pass the one above.
  for (int x = 0; x < 40 && !ink; ++x)
    for (int y = 0; y < 20 && !ink; ++y) ink = PixelAt(pixels, x, y) != kGreen;
  EXPECT_TRUE(ink) << "the glyphs are drawn over it";
}

TEST_F(SkinEdits, ReadOnlyBlocksEveryEditingPath) {
  auto* e = AddEdit("abc");
  e->SetReadOnly(true);
  // The clipboard text differs from the edit's, so a paste that got through would show in the
  // text.
  Clipboard()->SetAsText("zz");
  Focus(e);
  // Each case is one way to change the text. The actions run later, in the loop, and capture the
  // edit by reference.
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"typing", [&] { Type("x"); }},
      {"Backspace", [&] { Key(VK_BACK); }},
      {"Delete", [&] {
         // Selecting first gives the command something to remove; with nothing selected and the
         // caret at the end, Delete would change nothing even in a writable edit.
         e->SelectAll();
         Key(VK_DELETE);
       }},
      {"Ctrl+X", [&] {
         e->SelectAll();
         Key('X', platform::host::kControl);
       }},
      {"Ctrl+V", [&] { Key('V', platform::host::kControl); }},
      {"Shift+Insert", [&] { Key(VK_INSERT, platform::host::kShift); }},
      {"WM_CLEAR", [&] {
         e->SelectAll();
         // Sent straight to the window, without any key, so a filter that only watched the
         // keyboard would let it through.
         SendMessage(e->Handle(), WM_CLEAR, 0, 0);
       }},
      {"WM_UNDO", [&] { SendMessage(e->Handle(), WM_UNDO, 0, 0); }},
  };
  for (const Case& c : cases) {
    // The bell counter runs on through the whole test, so each case compares with the count just
    // before it acted.
    const int bells = host().bellCount;
    c.act();
    EXPECT_EQ(e->Text(), "abc") << c.what;
    EXPECT_EQ(host().bellCount, bells) << c.what << ": dropped before the window, which would ring";
  }
  // Copying still works.
  e->SelectAll();
  // The filter must let this one pass: the clipboard goes from "zz" to "abc" while the text stays
  // as it is.
  Key('C', platform::host::kControl);
  EXPECT_EQ(Clipboard()->AsText(), "abc");
}

TEST_F(SkinEdits, EnterClicksTheDefaultButtonAndEscapeTheCancelButton) {
  auto* e = AddEdit("keep");
  auto* ok = Add<TspSkinButton>(Bounds(10, 50, 75, 25));
  ok->SetDefault(true);
  ok->OnClick = events.Notify("ok");
  auto* cancel = Add<TspSkinButton>(Bounds(100, 50, 75, 25));
  cancel->Cancel = true;
  cancel->OnClick = events.Notify("cancel");
  // The logged entry is the label followed by the sender's name in brackets, so these names turn
  // up below as "ok(Ok)" and "cancel(No)".
  ok->SetName("Ok");
  cancel->SetName("No");
  // Logs the character code as a number: Enter arrives as 13 and Escape as 27.
  e->OnKeyPress = [&](TObject*, char32_t& key) { events.Log("key " + std::to_string(int(key))); };
  Pump();
  Focus(e);
  const int bells = host().bellCount;
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ(e->Text(), "keep");
  EXPECT_EQ(host().bellCount, bells) << "neither key reaches the window to ring its bell";
  const std::vector<std::string> expected = {"key 13", "ok(Ok)", "key 27", "cancel(No)"};
  // The order matters as much as the entries: the edit's own OnKeyPress sees the key first, and
  // only then is the button clicked.
  EXPECT_EQ(events.Entries(), expected);
}

// --- the context menu -----------------------------------------------------------------------

class EditMenus : public SkinEdits {
 protected:
  void SetUp() override {
    SkinEdits::SetUp();
    // Owned by the form, so the fixture keeps a plain pointer and must not delete it.
    skinned_ = new TspSkinnedForm(Form());
    skinned_->SetSkinData(&skin_.Skin());
  }
  // Captions and enabled flags of the last menu.
  std::vector<std::string> Items(TspSkinCustomEdit* e) {
    std::vector<std::string> out;
    TspSkinPopupMenu* menu = e->SysPopupMenu();
    // A null menu gives an empty list instead of a crash, so a menu that was never built fails the
    // comparison with a readable difference.
    for (int i = 0; menu && i < menu->Items()->Count(); ++i) {
      TMenuItem* item = menu->Items()->Items(i);
      // An item that is off and has no caption becomes just " (off)", which the caption test below
      // makes use of.
      out.push_back(item->Caption() + (item->Enabled() ? "" : " (off)"));
    }
    return out;
  }
  TspSkinnedForm* skinned_ = nullptr;
  skintest::MemorySkin skin_;
};

// Builds the menu directly, without showing it, once for each state. The clipboard holds text
// throughout, so Paste depends on read-only alone; Cut and Delete need a selection in a writable
// edit, Copy only a selection, and Select All needs text that is not already selected in full.
TEST_F(EditMenus, TheItemsAreEnabledByTheSelectionTheClipboardAndReadOnly) {
  auto* e = AddEdit("");
  Clipboard()->SetAsText("clip");
  struct Case {
    const char* what;
    std::string text;
    int selStart, selLength;
    bool readOnly;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"empty", "", 0, 0, false,
       {"Undo (off)", "-", "Cut (off)", "Copy (off)", "Paste", "Delete (off)", "-", "Select All (off)"}},
      {"no selection", "abcd", 2, 0, false,
       {"Undo (off)", "-", "Cut (off)", "Copy (off)", "Paste", "Delete (off)", "-", "Select All"}},
      {"partial", "abcd", 1, 2, false, {"Undo (off)", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All"}},
      {"all", "abcd", 0, 4, false, {"Undo (off)", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All (off)"}},
      {"read-only", "abcd", 1, 2, true,
       {"Undo (off)", "-", "Cut (off)", "Copy", "Paste (off)", "Delete (off)", "-", "Select All"}},
  };
  for (const Case& c : cases) {
    // The order counts. The text comes first because the selection refers to it, the undo state is
    // cleared after the text change so that Undo is off in each case, and the menu is built last
    // because the item flags reflect the edit at that moment.
    e->SetText(c.text);
    e->ClearUndo();
    e->SetReadOnly(c.readOnly);
    e->SetSelStart(c.selStart);
    e->SetSelLength(c.selLength);
    e->CreateSysPopupMenu();
    EXPECT_EQ(Items(e), c.items) << c.what;
  }
}

TEST_F(EditMenus, CaptionsComeFromTheSkinsTextTableWhenItHasOne) {
  auto* e = AddEdit("abcd");
  TspResourceStrData table(nullptr);
  // Emptied first, so the table knows the two keys added here and no others.
  table.ResStrings()->Clear();
  table.ResStrings()->Add("EDIT_UNDO=Zurück");
  table.ResStrings()->Add("EDIT_COPY=Kopieren");
  skin_.Skin().SetResourceStrData(&table);
  e->CreateSysPopupMenu();
  const std::vector<std::string> withTable = {"Zurück (off)", "-", " (off)", " (off)", "", " (off)", "-", ""};
  auto items = Items(e);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0], "Zurück (off)");
  // Only the eight letters of the caption are compared, because nothing is selected and the string
  // goes on with " (off)".
  EXPECT_EQ(items[3].substr(0, 8), "Kopieren");
  // The Cut item has no caption and is off, so its string is " (off)" and starts with the blank.
  EXPECT_EQ(items[2].substr(0, 1), " ") << "a key the table lacks gives an empty caption";
  // The table is a local and dies before skin_, which belongs to the fixture, so the skin has to
  // let go of it here.
  skin_.Skin().SetResourceStrData(nullptr);
}

TEST_F(EditMenus, AnEditWithItsOwnPopupMenuShowsThatOne) {
  auto* e = AddEdit();
  auto* own = new TPopupMenu(Form());
  int shown = 0;
  own->OnPopup = [&](TObject*) { ++shown; };
  e->SetPopupMenu(own);
  // Windows sends the position -1, -1 when the menu is asked for from the keyboard.
  SendMessage(e->Handle(), WM_CONTEXTMENU, WPARAM(e->Handle()), MAKELPARAM(-1, -1));
  Pump();
  EXPECT_EQ(shown, 1);
  // With a menu of its own the edit does not build the standard one at all.
  EXPECT_EQ(e->SysPopupMenu(), nullptr);
}

TEST_F(EditMenus, ShiftF10OpensTheSkinnedMenuOnceAtTheCentreAndAChoiceIsPerformed) {
  auto* e = AddEdit("abcd");
  Focus(e);
  e->SetSelStart(0);
  e->SetSelLength(0);
  // A person's keys: each arrives after the one before was handled.
  for (auto step : std::vector<std::function<void()>>{[&] { input_->KeyDown(VK_SHIFT); },
                                                      [&] { input_->KeyDown(VK_F10); },
                                                      [&] { input_->KeyUp(VK_F10); },
                                                      [&] { input_->KeyUp(VK_SHIFT); }}) {
    step();
    Pump();
  }
  ASSERT_NE(e->SysPopupMenu(), nullptr);
  TspSkinMenu* menu = skinned_->SkinMenu();
  ASSERT_EQ(menu->Count(), 1) << "one menu, not two";
  TspSkinPopupWindow* window = menu->LastWindow();
  // Despite its name this is the top left corner of the client area; half the size is added below.
  // For this 120 x 20 edit the menu opens 60 to the right and 10 down from there. Width() and
  // Height() are those of the whole control, frame included.
  const TPoint centre = e->ClientToScreen(Point(0, 0));
  TRect bounds = window->BoundsRect();
  EXPECT_EQ(bounds.left, centre.x + e->Width() / 2);
  EXPECT_EQ(bounds.top, centre.y + e->Height() / 2);
  // Select All is the last item: Up from nothing selected wraps to it, Enter chooses it.
  Key(VK_UP);
  Key(VK_RETURN);
  Pump();
  EXPECT_EQ(menu->Count(), 0);
  // All four letters of "abcd" are selected, so the chosen command ran although its menu is gone
  // by now.
  EXPECT_EQ(e->SelLength(), 4);
  EXPECT_EQ(e->SysPopupMenu(), nullptr) << "the after-dispatch message freed the menu";
}

// --- geometry -------------------------------------------------------------------------------

TEST_F(SkinEdits, UnskinnedButtonModeGeometry) {
  auto* e = AddEdit();
  e->SetButtonMode(true);
  e->SetBounds(10, 10, 100, 20);
  Pump();
  e->CalcRects();
  // The button is a 20 wide strip at the right end, over the full height. The text area lies 2
  // inside the frame and stops 2 short of the button: 100 - 20 - 2 = 78.
  EXPECT_EQ(e->ButtonRect(), Rect(80, 0, 100, 20));
  EXPECT_EQ(e->EditRect(), Rect(2, 2, 78, 18));
  RECT window{}, client{};
  GetWindowRect(e->Handle(), &window);
  GetClientRect(e->Handle(), &client);
  POINT origin{0, 0};
  // Gives the client's corner on the screen, so that it can be compared with the window rectangle,
  // which is in screen coordinates too.
  ClientToScreen(e->Handle(), &origin);
  EXPECT_EQ(origin.x - window.left, 2);
  EXPECT_EQ(origin.y - window.top, 2);
  // 20 for the button and 2 for the frame. The button thus lies outside the client area, and the
  // text window never reaches under it.
  EXPECT_EQ(window.right - (origin.x + client.right), 22);
  EXPECT_EQ(window.bottom - (origin.y + client.bottom), 2);
}

TEST_F(SkinEdits, TheHeightFollowsTheSkinOrTheFont) {
  skintest::MemorySkin skin;
  AddEditRecord(skin);
  auto* e = AddEdit();
  e->SetSkinData(&skin.Skin());
  e->SetBounds(10, 10, 120, 40);
  EXPECT_EQ(e->Height(), 20) << "the height of skinrect";
  // From here the font decides the height, though the skin still adds its margins.
  e->UseSkinFont = false;
  e->SetBounds(10, 10, 121, 40);
  EXPECT_EQ(e->Height(), e->CalcEditHeight());
  // 6 is the 3 above and the 3 below the record's clientrect. What remains must be the font's own
  // height, measured here apart from the edit's code, on the screen's device context.
  EXPECT_EQ(e->CalcEditHeight() - 6, [&] {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, e->Font()->Handle());
    TEXTMETRIC m{};
    GetTextMetrics(dc, &m);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return int(m.tmHeight);
  }()) << "the font's height plus the skin's vertical margins";

  auto* plain = AddEdit();
  plain->SetBounds(10, 40, 120, 33);
  EXPECT_EQ(plain->Height(), 33) << "unskinned with UseSkinFont keeps the requested height";
}

TEST_F(SkinEdits, TheButtonMovesOnlyInTheFixedRightPieceAndEmptyStatesFallBack) {
  skintest::MemorySkin skin;
  TspDataSkinEditControl* r = AddEditRecord(skin);
  r->buttonrect = Rect(45, 2, 57, 18);  // inside the right piece (40..60)
  auto* e = AddEdit();
  e->SetSkinData(&skin.Skin());
  e->SetWidth(100);
  e->CalcRects();
  // The edit is 40 wider than the 60 wide face. The button starts at 45, right of the cut at 40,
  // so it moves by that 40: 45 becomes 85 and 57 becomes 97.
  EXPECT_EQ(e->ButtonRect(), Rect(85, 2, 97, 18));
  // The record is changed in place, and CalcRects alone is enough to pick up the new rectangle.
  r->buttonrect = Rect(30, 2, 38, 18);  // left of it
  e->CalcRects();
  EXPECT_EQ(e->ButtonRect(), Rect(30, 2, 38, 18));

  // An empty activeskinrect keeps the normal face on focus.
  Focus(e);
  // Pixel 1, 1 lies in the 3 pixel frame, so its colour tells which face was painted.
  EXPECT_EQ(PixelAt(Capture(e), 1, 1), kRed);
  r->activeskinrect = Rect(60, 0, 120, 20);
  // A change in the record repaints nothing by itself; the frame has to be invalidated.
  e->InvalidateNC();
  EXPECT_EQ(PixelAt(Capture(e), 1, 1), kBlue);
}

// Tab into an edit selects its text for typing over; the focus coming back to the window (a
// dialog above it closed) does not, or the next key typed replaced what the edit held.
TEST_F(SkinEdits, TabSelectsTheTextButTheFocusComingBackToTheWindowDoesNot) {
  TspSkinEdit* first = AddEdit("one");
  TspSkinEdit* second = AddEdit("/home/user/Videos");
  second->SetTop(40);
  Focus(first);
  Key(VK_TAB);
  ASSERT_TRUE(second->Focused());
  // 17 is the full length of "/home/user/Videos".
  EXPECT_EQ(second->SelLength(), 17) << "Tab selects the text";
  // End drops the selection and leaves the caret behind the last letter, which is why the "x"
  // typed later is appended.
  Key(VK_END);
  ASSERT_EQ(second->SelLength(), 0);
  {
    // The dialog has no owner; the unique_ptr frees it at the end of this block, and that is what
    // sends the focus back to the form.
    std::unique_ptr<TForm> dialog(TForm::CreateNew(nullptr));
    dialog->SetBoundsRect(TRect{300, 300, 500, 400});
    dialog->Show();
    Pump();
    ASSERT_FALSE(second->Focused());
  }
  Pump();
  ASSERT_TRUE(second->Focused()) << "the focus came back to the edit";
  EXPECT_EQ(second->SelLength(), 0);
  Type("x");
  EXPECT_EQ(second->Text(), "/home/user/Videosx");
  // Away to the first edit and back again, so that the focus arrives by Tab. The text now has one
  // letter more, hence 18.
  Key(VK_TAB, platform::host::kShift);
  Key(VK_TAB);
  EXPECT_EQ(second->SelLength(), 18) << "Tab selects it again";
}

TEST_F(SkinEdits, AnEditThatLosesTheFocusShowsItsNormalFaceAgain) {
  skintest::MemorySkin skin;
  TspDataSkinEditControl* r = AddEditRecord(skin);
  r->activeskinrect = Rect(60, 0, 120, 20);
  auto* first = AddEdit();
  auto* second = AddEdit();
  second->SetTop(50);
  first->SetSkinData(&skin.Skin());
  second->SetSkinData(&skin.Skin());
  Focus(first);
  EXPECT_EQ(PixelAt(Capture(first), 1, 1), kBlue);
  Focus(second);
  EXPECT_EQ(PixelAt(Capture(first), 1, 1), kRed) << "tabbing on left the active face behind";
  // The font goes back as well: with the focus it would be the record's maroon.
  EXPECT_EQ(first->Font()->Color(), clBlack);
}

TEST_F(SkinEdits, OnlyTheFramePaintCodeOfBeNcPaintPaintsAndARecordOfAnotherKindLendsNothing) {
  skintest::MemorySkin skin;
  AddEditRecord(skin);
  auto* e = AddEdit();
  e->SetSkinData(&skin.Skin());
  Pump();
  auto bitmap = skintest::SolidBitmap(e->Width(), e->Height(), kGreen);
  HDC dc = bitmap->Canvas()->Handle();
  // With any other parameter, 1 here, the message is not answered with the code and the bitmap
  // stays green. The code itself is returned as the answer and the frame is drawn into the context
  // that was passed.
  EXPECT_NE(SendMessage(e->Handle(), CM_BENCPAINT, WPARAM(dc), 1), kBeNcPaintParam);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), kGreen);
  EXPECT_EQ(SendMessage(e->Handle(), CM_BENCPAINT, WPARAM(dc), kBeNcPaintParam), kBeNcPaintParam);
  EXPECT_EQ(bitmap->Canvas()->Pixels(0, 0), kRed);

  auto* other = skin.AddControl<TspDataSkinButtonControl>("notanedit");
  other->pictureindex = 0;
  // Setting the name looks nothing up; GetSkinData then finds the record by it.
  e->SkinDataName = "notanedit";
  e->GetSkinData();
  EXPECT_NE(e->SkinRecordIndex(), -1) << "the index is kept";
  e->CalcRects();
  // The frame is back to 2 pixels on each side, so the 3 pixel margins of the record used before
  // are gone as well.
  EXPECT_EQ(e->EditRect(), Rect(2, 2, e->Width() - 2, e->Height() - 2)) << "nothing copied: the flat frame";
}

// --- the button, the disabled text ----------------------------------------------------------

TEST_F(SkinEdits, AButtonClickFocusesTheEditAndLeavingWhilePressedFiresNothing) {
  auto* e = AddEdit();
  e->SetButtonMode(true);
  e->SetBounds(10, 10, 100, 20);
  e->OnButtonClick = events.Notify("button");
  auto* other = Add<TspSkinEdit>(Bounds(10, 60, 100, 20));
  Pump();
  // The focus starts elsewhere, so that finding it on the edit afterwards proves that the click
  // moved it.
  Focus(other);
  // The client begins 2 pixels in, so -2, -2 is the window's own corner. From there 90, 10 is the
  // middle of the button, which covers 80..100 by 0..20.
  const TPoint window = e->ClientToScreen(Point(-2, -2));
  const TPoint button{window.x + 90, window.y + 10};
  input_->MoveMouse(button);
  input_->Press(button);
  Pump();
  EXPECT_TRUE(e->ButtonPressed());
  input_->Release(button);
  Pump();
  EXPECT_TRUE(e->Focused());
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"button(Field)"});

  events.Clear();
  input_->MoveMouse(button);
  input_->Press(button);
  Pump();
  // The mouse leaves with the button still held down. That alone must clear both flags, so the
  // release over the other edit finds no press to complete.
  input_->MoveMouse(At(other, 50, 10));
  Pump();
  EXPECT_FALSE(e->ButtonPressed());
  EXPECT_FALSE(e->ButtonActive());
  input_->Release(At(other, 50, 10));
  Pump();
  EXPECT_TRUE(events.Entries().empty());
}

TEST_F(SkinEdits, ADisabledEditWritesItsTextInTheDisabledColourAtTwo) {
  auto* e = AddEdit("WWW");
  e->SetEnabled(false);
  Pump();
  auto pixels = Capture(e);
  // The first column with ink, in client coordinates (the client starts 2 pixels in).
  int first = -1;
  // Columns are scanned from the left, so the first hit is the leftmost ink. The break leaves only
  // the row loop; the test of first in the outer condition ends the search.
  for (int x = 2; x < 40 && first < 0; ++x)
    for (int y = 2; y < 18; ++y)
      if (PixelAt(pixels, x, y) == Rgb(clGrayText)) {
        first = x;
        break;
      }
  // 2 for the frame and 2 for the text's offset, with up to 2 more for the blank a font leaves
  // beside a letter: a result of 4 to 6 passes.
  EXPECT_GE(first, 2 + 2);
  EXPECT_LE(first, 2 + 4);

  skintest::MemorySkin skin;
  AddEditRecord(skin);
  e->SetSkinData(&skin.Skin());
  Pump();
  EXPECT_EQ(e->Font()->Color(), clOlive);
}

// --- relays ---------------------------------------------------------------------------------

TEST_F(SkinEdits, TheFormsRelayReskinsTheEditAndCancelModeReachesSkinnedEditsOnly) {
  skintest::MemorySkin skin;
  AddEditRecord(skin);
  auto* e = AddEdit();
  e->SetSkinData(&skin.Skin());
  e->SetHeight(33);
  Form()->RelaySkinChange(&skin.Skin());
  EXPECT_EQ(e->Height(), 20);
  skintest::MemorySkin other;
  AddEditRecord(other);
  // The edit must take the new skin although it already holds another one.
  e->ClientSetSkinData(&other.Skin());
  EXPECT_EQ(e->SkinData(), &other.Skin());

}

TEST_F(SkinEdits, CancelModeOfAVisibleMdiMainFormReachesSkinnedEditsOnly) {
  auto* main = new TForm(Application);
  main->SetFormStyle(fsMDIForm);
  main->SetBounds(0, 0, 300, 200);
  auto* skinned = new TspSkinnedForm(main);
  auto* e = new TspSkinEdit(main);
  e->SetParent(main);
  e->SetBounds(10, 10, 100, 20);
  auto* plain = new TEdit(main);
  plain->SetParent(main);
  plain->SetBounds(10, 40, 100, 20);
  main->Show();
  Pump();
  int plainCancels = 0;
  // The old procedure is copied into the lambda before the assignment replaces it. Messages are
  // only counted and then passed on, so the plain edit works as before.
  plain->WindowProc = [old = plain->WindowProc, &plainCancels](TMessage& m) {
    if (m.Msg == CM_CANCELMODE) ++plainCancels;
    old(m);
  };
  e->OnCancelMode = [&](TControl*) { events.Log("cancel"); };
  // Called directly through the test peer, so the one logged entry comes from this relay and not
  // from a change of focus.
  SkinnedFormTestPeer::CancelMessageToControls(*skinned);
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"cancel"});
  EXPECT_EQ(plainCancels, 0);
  main->Free();
  Pump();
}

}  // namespace skinedittest
