// The list view window class's notifications as its parent hears them, in order, with the
// parent's answers scripted: deleting all items or one, single and multiple selection set in code
// and by Ctrl-clicks; and the last column sized by its header filling the client width.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ListViewTestSupport.h"
#include "win32/Input.h"

namespace lvtest {
namespace {

using Notices = std::vector<std::string>;

// Checks a list view by the notifications its parent receives and by the state left behind. A
// handler on the parent window turns deletion and selection notices into short strings, appends
// them to a shared list and passes each to an optional script whose result goes back to the list
// view. The first test runs a table of cases through that recorder, and the second measures column
// widths and ignores it. The script must be in place before the action under test, and the
// recorded list emptied after any setup.
class ListViewNotifications : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    parent = std::make_unique<Parent>();
    parent->onNotify = [this](NMHDR* nm) -> LRESULT {
      // The cast comes before the code is known, so info may be read only in cases whose
      // notification carries an NMLISTVIEW.
      const auto* info = reinterpret_cast<NMLISTVIEW*>(nm);
      std::string name;
      switch (nm->code) {
        case LVN_DELETEALLITEMS: name = "deleteall"; break;
        case LVN_DELETEITEM: name = "delete:" + std::to_string(info->iItem) + "/" + std::to_string(info->lParam); break;
        case LVN_ITEMCHANGING:
        case LVN_ITEMCHANGED: {
          // XOR leaves the bits that differ: from 0 to LVIS_FOCUSED the selected bit is equal in
          // both, so the notice is neither recorded nor put to the script.
          if (!((info->uOldState ^ info->uNewState) & LVIS_SELECTED)) return 0;  // focus only
          const bool selecting = (info->uNewState & LVIS_SELECTED) != 0;
          // The sign is the new state: "changing:+2" asks to select item 2, "changed:-0" reports
          // item 0 deselected.
          name = std::string(nm->code == LVN_ITEMCHANGING ? "changing:" : "changed:") + (selecting ? "+" : "-") +
                 std::to_string(info->iItem);
          break;
        }
        default: return 0;
      }
      // Recorded before the script answers, so a change that is refused still shows in the
      // sequence.
      notices.push_back(name);
      return answer ? answer(name) : 0;
    };
  }
  void TearDown() override {
    // The window must go while notices and answer still exist, because destroying it can call the
    // handler that uses them. Left to the member destructors, parent would go last, being declared
    // first.
    parent.reset();
    GuiTest::TearDown();
  }
  HWND MakeList(DWORD style, int count) {
    HWND list = CreateWindowEx(0, kListViewClassName, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | style, 10, 10, 300, 200,
                               parent->window, nullptr, nullptr, nullptr);
    for (int c = 0; c < 2; ++c) {
      std::string text = "Column " + std::to_string(c);
      LVCOLUMN column;
      column.mask = LVCF_TEXT | LVCF_WIDTH;
      column.cx = 80;
      column.pszText = text.data();
      ListView_InsertColumn(list, c, &column);
    }
    for (int i = 0; i < count; ++i) {
      std::string text = "Item " + std::to_string(i);
      LVITEM item;
      item.mask = LVIF_TEXT | LVIF_PARAM;
      item.iItem = i;
      item.pszText = text.data();
      // Data differs from the index so that a deletion notice proves both: item 1 gives
      // "delete:1/101".
      item.lParam = 100 + i;
      ListView_InsertItem(list, &item);
    }
    return list;
  }
  static std::set<int> Selected(HWND list) {
    std::set<int> found;
    // Starting at -1 includes item 0; each search resumes after the last hit, and a negative
    // result ends the walk.
    for (int at = ListView_GetNextItem(list, -1, LVNI_SELECTED); at >= 0; at = ListView_GetNextItem(list, at, LVNI_SELECTED))
      found.insert(at);
    return found;
  }

  std::unique_ptr<Parent> parent;
  Notices notices;
  // Empty means every notification is answered 0, which lets the change or deletion go ahead.
  std::function<LRESULT(const std::string&)> answer;
};

// The whole sequence is compared, so an extra notice or a different order fails as well as a
// missing one. The item count and selection then show whether the list acted on the answer.
TEST_F(ListViewNotifications, TheParentHearsWhatTheDocumentationPromises) {
  auto select = [](HWND list, int index) { ListView_SetItemState(list, index, LVIS_SELECTED, LVIS_SELECTED); };
  struct Case {
    const char* behaviour;
    DWORD style;
    std::function<void(HWND)> before;  // not recorded
    std::function<LRESULT(const std::string&)> answer;
    std::function<void(HWND)> act;
    Notices notices;
    int count;
    std::set<int> selected;
  };
  const Case cases[] = {
      {"LVM_DELETEALLITEMS sends LVN_DELETEALLITEMS, then LVN_DELETEITEM for each item when answered FALSE", 0,
       nullptr, nullptr, [](HWND list) { ListView_DeleteAllItems(list); },
       {"deleteall", "delete:0/100", "delete:1/101", "delete:2/102"}, 0, {}},
      {"TRUE to LVN_DELETEALLITEMS suppresses the LVN_DELETEITEM of each item", 0, nullptr,
       [](const std::string& name) { return name == "deleteall" ? TRUE : FALSE; },
       [](HWND list) { ListView_DeleteAllItems(list); }, {"deleteall"}, 0, {}},
      {"LVM_DELETEITEM sends LVN_DELETEITEM with the item's data", 0, nullptr, nullptr,
       [](HWND list) { ListView_DeleteItem(list, 1); }, {"delete:1/101"}, 2, {}},
      {"an empty list deletes all items without a word", 0, [](HWND list) { ListView_DeleteAllItems(list); }, nullptr,
       [](HWND list) { ListView_DeleteAllItems(list); }, {}, 0, {}},
      {"under LVS_SINGLESEL selecting an item by LVM_SETITEMSTATE deselects the selected one", LVS_SINGLESEL,
       [&](HWND list) { select(list, 0); }, nullptr, [&](HWND list) { select(list, 2); },
       {"changing:-0", "changed:-0", "changing:+2", "changed:+2"}, 3, {2}},
      {"under LVS_SINGLESEL a refused deselection keeps the old selection alone", LVS_SINGLESEL,
       [&](HWND list) { select(list, 0); }, [](const std::string& name) { return name == "changing:-0" ? TRUE : FALSE; },
       [&](HWND list) { select(list, 2); }, {"changing:-0"}, 3, {0}},
      {"without LVS_SINGLESEL selecting adds to the selection", 0, [&](HWND list) { select(list, 0); }, nullptr,
       [&](HWND list) { select(list, 2); }, {"changing:+2", "changed:+2"}, 3, {0, 2}},
      {"under LVS_SINGLESEL a Ctrl-click moves the one selection", LVS_SINGLESEL, [&](HWND list) { select(list, 0); },
       nullptr,
       [&](HWND list) {
         platform::host::HeadlessInput input(host());
         RECT row{};
         ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
         input.KeyDown(VK_CONTROL);
         // The point is 20 pixels into the first column, which is 80 wide, and just below the top
         // edge of row 1, converted to screen coordinates for the input.
         input.Click(OnScreen(list, 20, row.top + 2));
         input.KeyUp(VK_CONTROL);
         host().PumpUntilIdle();
       },
       {"changing:-0", "changed:-0", "changing:+1", "changed:+1"}, 3, {1}},
      {"under LVS_SINGLESEL a Ctrl-click on the selected item deselects it", LVS_SINGLESEL,
       [&](HWND list) { select(list, 1); }, nullptr,
       [&](HWND list) {
         platform::host::HeadlessInput input(host());
         RECT row{};
         ListView_GetItemRect(list, 1, &row, LVIR_BOUNDS);
         input.KeyDown(VK_CONTROL);
         input.Click(OnScreen(list, 20, row.top + 2));
         input.KeyUp(VK_CONTROL);
         host().PumpUntilIdle();
       },
       {"changing:-1", "changed:-1"}, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    HWND list = MakeList(c.style, 3);
    host().PumpUntilIdle();
    // Setup runs unscripted; otherwise a case's refusal could block the very selection it starts
    // from.
    answer = nullptr;
    if (c.before) c.before(list);
    // Drops what inserting the items and the setup recorded, leaving only the notices of act.
    notices.clear();
    answer = c.answer;
    c.act(list);
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(ListView_GetItemCount(list), c.count);
    EXPECT_EQ(Selected(list), c.selected);
    // Destroying the list may notify too; those notices get the default answer, and the next case
    // clears them.
    answer = nullptr;
    DestroyWindow(list);
  }
}

TEST_F(ListViewNotifications, TheLastColumnSizedByItsHeaderFillsTheRestOfTheClientWidth) {
  HWND list = MakeList(0, 3);
  host().PumpUntilIdle();
  RECT client;
  GetClientRect(list, &client);
  ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
  // A client rectangle starts at 0, so right is its width; column 0 still has its 80 from
  // MakeList. A client 300 wide would leave 220.
  EXPECT_EQ(ListView_GetColumnWidth(list, 1), client.right - 80);
  ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
  const int first = ListView_GetColumnWidth(list, 0);
  EXPECT_LT(first, 80) << "any other column takes the width of its header or its widest text";
  // Column 0 now overshoots the client by 50, so the remaining width is negative and the last
  // column must fall back on its text.
  ListView_SetColumnWidth(list, 0, client.right + 50);
  ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
  EXPECT_GT(ListView_GetColumnWidth(list, 1), 20) << "with no room left, the header's text still fits";
}

}  // namespace
}  // namespace lvtest
