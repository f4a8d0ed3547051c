// The edit and combo box classes' notifications as a plain parent hears them, in order: a change
// by the user, by WM_SETTEXT in a single-line and a multi-line edit, typing into a combo's edit;
// and the answers of EM_LINELENGTH past the text and CB_LIMITTEXT.
#include <functional>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win32/ComboBox.h"
#include "win32/Input.h"
#include "win32/Edit.h"

namespace wintest {
namespace {

// Compares the WM_COMMAND codes a parent receives from edits and combo boxes with the expected
// lists, then checks some line length and text limit answers. Make creates a control under a
// shared parent but does not start recording; the table test does that after creation, runs the
// row's action and reads the codes through Notifications. Controls in the second test send their
// answers as return values, so it needs no recording.
class EditNotifications : public ::testing::Test {
 protected:
  HWND Make(const char* className, DWORD style, const char* text = "") {
    // The parent is made on the first call and reused, so several controls can live under it with
    // the same id 7.
    if (!parent) parent = recorder.Make("parent", WS_POPUP | WS_VISIBLE, Rect(0, 0, 300, 200));
    HWND made = CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 100, parent,
                               reinterpret_cast<HMENU>(7), nullptr, nullptr);
    EXPECT_NE(made, nullptr);
    return made;
  }
  std::vector<WORD> Notifications() {
    std::vector<WORD> codes;
    // Order is kept and other messages are dropped. The id is not checked here, so codes from any
    // control under the parent would be mixed together.
    for (const Seen& seen : recorder.Take())
      if (seen.message == WM_COMMAND) codes.push_back(HIWORD(seen.wParam));
    return codes;
  }
  Recorder recorder;
  HWND parent = nullptr;
};

TEST_F(EditNotifications, TheParentHearsWhatTheDocumentationPromises) {
  const auto type = [](HWND edit) { SendMessage(edit, WM_CHAR, 'x', 0); };
  const auto setText = [](HWND edit) { SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new text")); };
  // The edit of a CBS_DROPDOWN combo is its child window, so typing has to be sent there and not
  // to the combo itself.
  const auto comboEdit = [](HWND combo) { return GetWindow(combo, GW_CHILD); };
  struct Case {
    const char* behaviour;
    const char* className;
    DWORD style;
    // A std::function lets rows hold plain lambdas as well as the one that captures type and
    // comboEdit.
    std::function<void(HWND)> act;
    std::vector<WORD> codes;
  };
  const Case cases[] = {
      {"a change by the user sends EN_UPDATE, then EN_CHANGE", kEditClassName, ES_AUTOHSCROLL, type,
       {EN_UPDATE, EN_CHANGE}},
      {"a change by the user in a multi-line edit sends EN_UPDATE, then EN_CHANGE", kEditClassName,
       ES_MULTILINE | ES_AUTOVSCROLL, type, {EN_UPDATE, EN_CHANGE}},
      {"WM_SETTEXT in a single-line edit sends EN_UPDATE and EN_CHANGE", kEditClassName, ES_AUTOHSCROLL, setText,
       {EN_UPDATE, EN_CHANGE}},
      {"WM_SETTEXT in a multi-line edit sends no EN_CHANGE", kEditClassName, ES_MULTILINE | ES_AUTOVSCROLL, setText,
       {EN_UPDATE}},
      {"WM_SETTEXT with the text the edit has sends nothing", kEditClassName, ES_AUTOHSCROLL,
       [](HWND edit) { SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab")); }, {}},
      {"EM_REPLACESEL past the limit sends the change, then EN_MAXTEXT", kEditClassName, ES_AUTOHSCROLL,
       [](HWND edit) {
         // The text is "ab", so a limit of 3 leaves room for one letter: "x" goes in and gives the
         // change pair, then the dropped "yz" gives EN_MAXTEXT.
         SendMessage(edit, EM_LIMITTEXT, 3, 0);
         SendMessage(edit, EM_SETSEL, 2, 2);
         SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xyz"));
       },
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"typing into a combo box's edit sends CBN_EDITUPDATE before CBN_EDITCHANGE", kComboBoxClassName, CBS_DROPDOWN,
       [&](HWND combo) { type(comboEdit(combo)); }, {CBN_EDITUPDATE, CBN_EDITCHANGE}},
      {"choosing an item of a combo box is a selection change alone", kComboBoxClassName, CBS_DROPDOWN,
       [](HWND combo) {
         // Both calls run while recording is on, so the empty list covers adding the item as well
         // as selecting it by code.
         SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
         SendMessage(combo, CB_SETCURSEL, 0, 0);
       },
       {}},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since the rows share the same expectation line.
    SCOPED_TRACE(c.behaviour);
    // Rows start from "ab": "new text" differs from it and counts as a change, while setting "ab"
    // again does not.
    HWND window = Make(c.className, c.style, "ab");
    recorder.Start();
    c.act(window);
    EXPECT_EQ(Notifications(), c.codes);
    // The control goes before the next row makes its own under the same parent. What its end may
    // send is left out by the next Start.
    DestroyWindow(window);
  }
}

TEST_F(EditNotifications, LineLengthPastTheTextAndTheComboLimitAnswerAsDocumented) {
  // The text has 3 + 2 + 5 = 10 characters, so 10 is the position just after the last letter and
  // 11 is the first one past the end.
  HWND edit = Make(kEditClassName, ES_MULTILINE, "one\r\nthree");
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 10, 0), 5) << "the end of the text is on the last line";
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 11, 0), 0) << "past the end";
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 1000, 0), 0);
  // In a single line of three letters, position 4 is already past the end and answers 0, while
  // position 0 gives the full length of 3.
  HWND single = Make(kEditClassName, ES_AUTOHSCROLL, "abc");
  EXPECT_EQ(SendMessage(single, EM_LINELENGTH, 4, 0), 0);
  EXPECT_EQ(SendMessage(single, EM_LINELENGTH, 0, 0), 3);

  HWND combo = Make(kComboBoxClassName, CBS_DROPDOWN);
  EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 4, 0), TRUE);
  HWND comboEdit = GetWindow(combo, GW_CHILD);
  // Asking the child edit shows that the combo passed the limit on and did not just answer TRUE.
  EXPECT_EQ(SendMessage(comboEdit, EM_GETLIMITTEXT, 0, 0), 4) << "the edit takes the limit";
  HWND list = Make(kComboBoxClassName, CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessage(list, CB_LIMITTEXT, 4, 0), TRUE) << "always TRUE, with no edit too";
}

}  // namespace
}  // namespace wintest
