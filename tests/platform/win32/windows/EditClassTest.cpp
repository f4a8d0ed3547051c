// The edit window classes without the class library: notifications to a plain parent, the
// selection and line messages, the limit, undo, read-only inside the procedure, and the scroll
// state of a multi-line edit.
#include "WindowTestSupport.h"
#include "win32/ClipboardText.h"
#include "win32/Edit.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"

namespace wintest {
namespace {

// Sends messages straight to one edit control and checks its text, selection, scroll state or the
// messages its parent receives. MakeEdit builds a recorded parent with the edit as its child and
// starts recording last, so a test sees what it causes itself and not the creation traffic.
// Notifications filters the recorded messages down to WM_COMMAND codes, while Text reads the
// content back through the window. Taking the record empties it, so a second call covers what was
// sent since the first.
class EditClass : public ::testing::Test {
 protected:
  HWND MakeEdit(DWORD style, const char* text = "", const char* className = kEditClassName) {
    parent = recorder.Make("parent", WS_POPUP | WS_VISIBLE, Rect(0, 0, 300, 200));
    // For a child window the menu argument carries the control id, here the 7 that Notifications
    // expects in the low word of WM_COMMAND.
    HWND edit = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 100, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_NE(edit, nullptr);
    recorder.Start();
    return edit;
  }
  // The notification codes the parent got, in order.
  std::vector<WORD> Notifications() {
    std::vector<WORD> codes;
    for (const Seen& seen : recorder.Take()) {
      if (seen.message == WM_COMMAND) {
        EXPECT_EQ(LOWORD(seen.wParam), 7) << "the control's id";
        codes.push_back(HIWORD(seen.wParam));
      }
    }
    return codes;
  }
  static std::string Text(HWND window) {
    // GetWindowText cuts longer text to 255 bytes plus the terminator, so compare short texts with
    // this.
    char buffer[256];
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
  }
  Recorder recorder;
  HWND parent = nullptr;
};

// An Alt combination the edit does not use goes to the default procedure with its key data, so that
// Alt+F4 typed in an edit closes its window as anywhere else (the data said no Alt, and nothing
// closed).
TEST_F(EditClass, AltF4InAnEditAsksItsWindowToClose) {
  // The recorder would otherwise skip WM_SYSCOMMAND. The handler on the next line answers it, so
  // the default procedure does not go on to close the parent.
  recorder.ignored.erase(WM_SYSCOMMAND);
  recorder.handlers[WM_SYSCOMMAND] = [](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(0); };
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "text");
  // Bit 29 is the context code that says Alt is down, and the low 1 is the repeat count.
  SendMessage(edit, WM_SYSKEYDOWN, VK_F4, LPARAM(1 | (1u << 29)));
  std::vector<WPARAM> commands;
  // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
  // before the comparison with SC_CLOSE.
  for (const Seen& seen : recorder.Take())
    if (seen.message == WM_SYSCOMMAND) commands.push_back(seen.wParam & 0xFFF0);
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_CLOSE}));
  EXPECT_EQ(Text(edit), "text");
}

TEST_F(EditClass, ChangesTellTheParentOnceEachAndTheLimitSaysMaxText) {
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "ab");
  SendMessage(edit, WM_CHAR, 'c', 0);
  // The typed letter made the text differ from "ab", so this call is a change. The same call again
  // changes nothing and sends nothing.
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"));
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"));
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  SendMessage(edit, EM_SETSEL, 2, 2);
  // With "ab" in place and a limit of 3, one letter of "xyz" fits: the text becomes "abx", and
  // EN_MAXTEXT follows the change pair for the part cut off.
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));
  EXPECT_EQ(Text(edit), "abx");
  EXPECT_EQ(Notifications(),
            (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
  // At the limit nothing can be inserted, so EN_MAXTEXT comes without an update or change.
  SendMessage(edit, WM_CHAR, 'q', 0);
  EXPECT_EQ(Text(edit), "abx");
  EXPECT_EQ(Notifications(), (std::vector<WORD>{EN_MAXTEXT}));
}

TEST_F(EditClass, SelectionAndLineMessagesCountCodePointsAndCrLf) {
  // Positions count code points: the letters are 0 to 2, the break 3 and 4, "hiver" 5 to 9. In
  // bytes it is 5 + 2 + 5 = 12.
  HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOHSCROLL, "\xC3\xA9t\xC3\xA9\r\nhiver");
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 12) << "bytes of UTF-8";
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 5) << "three letters and the break";
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 6, 0), 5);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 4, 0), 0);
  SendMessage(edit, EM_SETSEL, 1, 7);
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 7u);
  SendMessage(edit, EM_SETSEL, 0, 4);  // into the middle of the break
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, 5u) << "a break is never split";
  // Backspace removes the selection 0 to 5, the first line with its break.
  SendMessage(edit, WM_CHAR, '\b', 0);
  EXPECT_EQ(Text(edit), "hiver");
  EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), TRUE);
  SendMessage(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(edit), "\xC3\xA9t\xC3\xA9\r\nhiver");
  SendMessage(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(Text(edit), "hiver") << "undo undoes itself";
}

TEST_F(EditClass, ReadOnlyIsCheckedInsideForEveryChange) {
  // A known clipboard text gives the paste something to insert and shows whether the cut overwrote
  // it.
  platform::SetClipboardText("clip");
  HWND edit = MakeEdit(ES_AUTOHSCROLL, "keep");
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLong(edit, GWL_STYLE) & ES_READONLY);
  // Selecting everything gives cut, clear, backspace and delete something to remove, so unchanged
  // text proves a refusal.
  SendMessage(edit, EM_SETSEL, 0, -1);
  for (UINT message : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) SendMessage(edit, message, 0, 0);
  SendMessage(edit, WM_CHAR, 'x', 0);
  SendMessage(edit, WM_CHAR, '\b', 0);
  SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("r"));
  EXPECT_EQ(Text(edit), "keep");
  EXPECT_EQ(platform::ClipboardText().value_or(""), "clip");
  EXPECT_TRUE(Notifications().empty());
}

TEST_F(EditClass, AMultiLineEditKeepsItsScrollStateInTheWindow) {
  std::string text;
  // The break goes before each line but the first, so there are exactly 40 lines and the last
  // index, the expected nMax, is 39.
  for (int i = 0; i < 40; ++i) text += (i ? "\r\n" : "") + std::string("line ") + std::to_string(i);
  HWND edit = MakeEdit(ES_MULTILINE | WS_VSCROLL, text.c_str());
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(edit, SB_VERT, &info);
  EXPECT_EQ(info.nMax, 39);
  // Without a page larger than one line the page-down check below would say little, so the test
  // stops here.
  ASSERT_GT(info.nPage, 1u);
  SendMessage(edit, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), LRESULT(info.nPage));
  // The caret goes to the start first, since EM_SCROLLCARET scrolls to wherever the caret is.
  SendMessage(edit, EM_SETSEL, 0, 0);
  SendMessage(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(edit, EM_LINESCROLL, 0, 5);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), 5);
}

}  // namespace
}  // namespace wintest
