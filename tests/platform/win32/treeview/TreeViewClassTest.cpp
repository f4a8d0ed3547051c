// The tree view window class: the notifications its parent gets for each way an item expands,
// collapses or is selected, with the parent's answers scripted; insertion at every place, deletion
// and expansion kept right in the shown rows and the scroll state.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "testsupport/GuiTest.h"
#include "win32/Input.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"

namespace {

// Marks a case driven by keys or the mouse, where there is no message result to compare. Its `act`
// returns the same value, and the loop then skips the check.
constexpr LRESULT kAnyResult = -1;

// Answers "?" when the tree does not know the item, so a bad handle shows up as a readable
// difference in a compared list.
std::string TextOf(HWND tree, HTREEITEM item) {
  char text[256] = {};
  TVITEM info;
  info.mask = TVIF_TEXT;
  info.hItem = item;
  info.pszText = text;
  info.cchTextMax = int(sizeof text);
  if (!SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&info))) return "?";
  return text;
}

// Fixture with a tree inside a parent window whose procedure passes WM_NOTIFY to OnNotify. That
// method logs each notice in `notices` and takes its answer from `refused`, `reenter` and `lazy`,
// which a test fills beforehand. Items are looked up by their text through `items`, so a test that
// uses the same text twice reaches only the item added last.
class TreeViewClass : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    input = std::make_unique<platform::host::HeadlessInput>(host());
    WNDCLASS windowClass;
    windowClass.lpszClassName = "TreeViewTestParent";
    // The procedure captures the fixture, so both the window and the class have to be gone before
    // the fixture is.
    windowClass.lpfnWndProc = [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (msg == WM_NOTIFY) return OnNotify(*reinterpret_cast<NMTREEVIEW*>(lParam));
      return DefWindowProc(window, msg, wParam, lParam);
    };
    RegisterClass(&windowClass);
    parent = CreateWindowEx(0, "TreeViewTestParent", "parent", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
    tree = CreateWindowEx(0, kTreeViewClassName, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                          10, 10, 200, 200, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(tree, nullptr);
  }
  // The order matters: the tree goes with its parent, a class can be unregistered only once its
  // windows are gone, and the input object, built on the host, is released before the base class
  // tears down.
  void TearDown() override {
    DestroyWindow(parent);
    UnregisterClass("TreeViewTestParent", nullptr);
    input.reset();
    GuiTest::TearDown();
  }

  // Records what the parent hears, by item text, and answers as the test scripts it.
  LRESULT OnNotify(const NMTREEVIEW& notice) {
    // Deletion reports its item in itemOld, so itemNew may be empty here; "-" also stands for a
    // selection that changes to nothing.
    const std::string newText = notice.itemNew.hItem ? TextOf(tree, notice.itemNew.hItem) : "-";
    switch (notice.hdr.code) {
      case TVN_ITEMEXPANDING: {
        const bool opening = notice.action == TVE_EXPAND;
        notices.push_back((opening ? "expanding:" : "collapsing:") + newText);
        // TRUE vetoes the change. Returning before the lazy fill keeps a refused item without
        // children.
        if (refused.count(newText)) return TRUE;
        // Sends the same request again from inside the question. The tree has to cope with the
        // item changing state before this handler returns, and must not ask a second time.
        if (reenter.count(newText)) SendMessage(tree, TVM_EXPAND, notice.action, LPARAM(notice.itemNew.hItem));
        // Lazily filled: an item gets its children when it first opens without any.
        auto fill = lazy.find(newText);
        // Children are added while the tree is still waiting for the answer, so it must look for
        // them after the notification, not before. The check for a first child keeps a reopened
        // item from being filled twice.
        if (opening && fill != lazy.end() && !SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, LPARAM(notice.itemNew.hItem))) {
          // Counts real fills, so a test can tell an item that was asked about again from one that
          // was filled again.
          ++fills[newText];
          for (const auto& [text, children] : fill->second) Add(notice.itemNew.hItem, text, TVI_LAST, children);
        }
        return FALSE;
      }
      case TVN_ITEMEXPANDED:
        notices.push_back((notice.action == TVE_EXPAND ? "expanded:" : "collapsed:") + newText);
        return 0;
      case TVN_SELCHANGING:
        notices.push_back("selchanging:" + newText);
        // The same set vetoes selection, so refusing an item blocks both its expansion and its
        // selection.
        return refused.count(newText) ? TRUE : FALSE;
      case TVN_SELCHANGED:
        notices.push_back("selchanged:" + newText);
        return 0;
      case TVN_DELETEITEM:
        // The item's text is read during the notice, so the tree has to send it while the item can
        // still be queried.
        notices.push_back("deleted:" + TextOf(tree, notice.itemOld.hItem));
        return 0;
    }
    return 0;
  }

  // Inserts an item and remembers its handle by text. A nonzero `children` announces children that
  // do not exist yet, which lets the item be expanded and so be filled on demand. A refused
  // insertion is remembered as null.
  HTREEITEM Add(HTREEITEM under, const std::string& text, HTREEITEM after = TVI_LAST, int children = 0) {
    TVINSERTSTRUCT insert;
    insert.hParent = under;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<char*>(text.c_str());
    insert.item.cChildren = children;
    auto made = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    items[text] = made;
    return made;
  }
  HTREEITEM Next(HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  std::vector<std::string> Children(HTREEITEM under) {
    std::vector<std::string> texts;
    // TVI_ROOT is a marker and not an item, so the top level is reached through TVGN_ROOT and
    // other levels through TVGN_CHILD.
    for (HTREEITEM item = under == TVI_ROOT ? Next(nullptr, TVGN_ROOT) : Next(under, TVGN_CHILD); item;
         item = Next(item, TVGN_NEXT))
      texts.push_back(TextOf(tree, item));
    return texts;
  }
  // Walks from the first root item, not from the first one in view, so the result does not depend
  // on the scroll position. Children of collapsed items are left out.
  std::vector<std::string> ShownRows() {
    std::vector<std::string> texts;
    for (HTREEITEM item = Next(nullptr, TVGN_ROOT); item; item = Next(item, TVGN_NEXTVISIBLE))
      texts.push_back(TextOf(tree, item));
    return texts;
  }
  // Returns just the two expansion bits, masked once more after the query so that other state,
  // such as the selection, cannot upset a comparison.
  UINT ExpansionOf(const std::string& text) {
    TVITEM info;
    info.mask = TVIF_STATE;
    info.hItem = items.at(text);
    info.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&info));
    return info.state & (TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  }
  // `at` throws for a text that was never added, where operator[] would quietly send a null
  // handle.
  LRESULT Expand(const std::string& text, WPARAM action) {
    return SendMessage(tree, TVM_EXPAND, action, reinterpret_cast<LPARAM>(items.at(text)));
  }
  LRESULT SelectItem(const std::string& text) {
    return SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items.at(text)));
  }
  SCROLLINFO Scroll(int bar) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(tree, bar, &info);
    return info;
  }
  RECT TextRect(const std::string& text) {
    RECT rect{};
    HTREEITEM item = items.at(text);
    // TVM_GETITEMRECT expects the item's handle at the start of the rectangle it is going to fill.
    // Copying the bytes avoids writing through a pointer of the wrong type.
    std::memcpy(static_cast<void*>(&rect), &item, sizeof item);
    // The 1 asks for the rectangle of the text alone; with 0 it would be that of the whole row,
    // and ButtonOf could not work back from it.
    SendMessage(tree, TVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // The button sits in the indent column just left of the label, so half an indent and one pixel
  // back hits it. With an indent of 16 and a label at 30 that would be 30 - 8 - 1 = 21. The result
  // is in screen coordinates, which the simulated mouse takes.
  POINT ButtonOf(const std::string& text) {
    const RECT label = TextRect(text);
    const int indent = int(SendMessage(tree, TVM_GETINDENT, 0, 0));
    POINT p{label.left - indent / 2 - 1, (label.top + label.bottom) / 2};
    ClientToScreen(tree, &p);
    return p;
  }
  // Pumps the host after the key, so its notifications are in `notices` when this returns.
  void Key(UINT key) {
    input->Key(key);
    host().PumpUntilIdle();
  }
  // a (a1, a2), b announced with children and filled when it opens (b1 announced too, filled
  // with b11; b2), c.
  void BuildLazyTree() {
    // Gives the three kinds of item the cases need: "a" with real children, "b" with announced
    // ones and "c" with none. Assigning `lazy` afresh also drops what an earlier script left
    // there.
    lazy = {{"b", {{"b1", 1}, {"b2", 0}}}, {"b1", {{"b11", 0}}}};
    Add(TVI_ROOT, "a");
    Add(items["a"], "a1");
    Add(items["a"], "a2");
    Add(TVI_ROOT, "b", TVI_LAST, 1);
    Add(TVI_ROOT, "c");
  }

  std::unique_ptr<platform::host::HeadlessInput> input;
  HWND parent = nullptr;
  HWND tree = nullptr;
  // Handles by the text given to Add. An entry is not removed with its item and does not follow a
  // rename.
  std::map<std::string, HTREEITEM> items;
  std::vector<std::string> notices;
  // Texts of items for which the parent answers TRUE to TVN_ITEMEXPANDING and TVN_SELCHANGING.
  std::set<std::string> refused;
  std::set<std::string> reenter;  // the parent expands these itself while asked
  // For each lazily filled item, its children as text and the cChildren value they are announced
  // with.
  std::map<std::string, std::vector<std::pair<std::string, int>>> lazy;
  std::map<std::string, int> fills;
};

// Table of single actions on a fresh tree, each with the exact notices in order, the result, the
// expansion bits and the shown rows afterwards. The main contrast is that TVM_EXPAND notifies only
// until TVIS_EXPANDEDONCE is set, while the button and the keys ask each time.
TEST_F(TreeViewClass, TheParentHearsOfExpansionAndSelectionAsDocumented) {
  using Rows = std::vector<std::string>;
  // `before` runs with nothing refused, and `refuse` takes effect just ahead of `act`, so a case
  // can prepare the very item whose change it then vetoes.
  struct Case {
    const char* behaviour;
    std::function<void()> before;  // not recorded
    std::set<std::string> refuse;
    std::function<LRESULT()> act;
    LRESULT result;
    Rows notices;
    const char* item;  // whose expansion state is checked
    UINT state;
    Rows shown;  // empty: not checked
  };
  // TVE_COLLAPSERESET is a modifier and has to be combined with TVE_COLLAPSE. It removes the
  // children, after which a lazy item can be filled again.
  const WPARAM reset = TVE_COLLAPSE | TVE_COLLAPSERESET;
  const Case cases[] = {
      {"the first TVM_EXPAND asks, expands, tells and sets TVIS_EXPANDEDONCE", nullptr, {},
       [&] { return Expand("a", TVE_EXPAND); }, TRUE, {"expanding:a", "expanded:a"}, "a",
       TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "a1", "a2", "b", "c"}},
      {"later TVM_EXPAND messages send nothing while TVIS_EXPANDEDONCE stays",
       [&] { Expand("a", TVE_EXPAND), Expand("a", TVE_COLLAPSE); }, {}, [&] { return Expand("a", TVE_EXPAND); }, TRUE,
       {}, "a", TVIS_EXPANDED | TVIS_EXPANDEDONCE, {}},
      {"collapsing by TVM_EXPAND after the first expansion sends nothing", [&] { Expand("a", TVE_EXPAND); }, {},
       [&] { return Expand("a", TVE_COLLAPSE); }, TRUE, {}, "a", TVIS_EXPANDEDONCE, {"a", "b", "c"}},
      {"a refused expansion answers zero and changes nothing", nullptr, {"a"}, [&] { return Expand("a", TVE_EXPAND); },
       FALSE, {"expanding:a"}, "a", 0, {"a", "b", "c"}},
      {"an item announced with cChildren 1 asks, and the children added there show", nullptr, {},
       [&] { return Expand("b", TVE_EXPAND); }, TRUE, {"expanding:b", "expanded:b"}, "b",
       TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "b", "b1", "b2", "c"}},
      {"a refused lazy item stays collapsed and unfilled", nullptr, {"b"}, [&] { return Expand("b", TVE_EXPAND); },
       FALSE, {"expanding:b"}, "b", 0, {"a", "b", "c"}},
      {"collapsing a collapsed item answers zero", nullptr, {}, [&] { return Expand("a", TVE_COLLAPSE); }, FALSE, {},
       "a", 0, {}},
      {"expanding an expanded item answers nonzero and sends nothing", [&] { Expand("a", TVE_EXPAND); }, {},
       [&] { return Expand("a", TVE_EXPAND); }, TRUE, {}, "a", TVIS_EXPANDED | TVIS_EXPANDEDONCE, {}},
      {"an item without children does not expand", nullptr, {}, [&] { return Expand("c", TVE_EXPAND); }, FALSE, {},
       "c", 0, {}},
      {"selecting an item under a collapsed parent expands the parent with its notifications", nullptr, {},
       [&] { return SelectItem("a2"); }, TRUE, {"expanding:a", "expanded:a", "selchanging:a2", "selchanged:a2"}, "a",
       TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "a1", "a2", "b", "c"}},
      {"a parent that refuses keeps the item from being selected", nullptr, {"a"}, [&] { return SelectItem("a2"); },
       FALSE, {"expanding:a"}, "a", 0, {"a", "b", "c"}},
      {"TVM_ENSUREVISIBLE expands the parent with its notifications", nullptr, {},
       [&] { return SendMessage(tree, TVM_ENSUREVISIBLE, 0, LPARAM(items.at("a1"))); }, FALSE,
       {"expanding:a", "expanded:a"}, "a", TVIS_EXPANDED | TVIS_EXPANDEDONCE, {}},
      {"TVE_COLLAPSERESET collapses, deletes the children and clears TVIS_EXPANDEDONCE",
       [&] { Expand("b", TVE_EXPAND); }, {}, [&] { return Expand("b", reset); }, TRUE, {"deleted:b1", "deleted:b2"}, "b",
       0, {"a", "b", "c"}},
      {"after TVE_COLLAPSERESET the next TVM_EXPAND asks again",
       [&] { Expand("b", TVE_EXPAND), Expand("b", reset); }, {}, [&] { return Expand("b", TVE_EXPAND); }, TRUE,
       {"expanding:b", "expanded:b"}, "b", TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "b", "b1", "b2", "c"}},
      {"a click on the button asks every time, expanded once or not",
       [&] { Expand("a", TVE_EXPAND), Expand("a", TVE_COLLAPSE); }, {},
       [&] {
         // A real click goes through hit testing, and the host must be pumped before the notices
         // can be compared.
         input->Click(ButtonOf("a"));
         host().PumpUntilIdle();
         return kAnyResult;
       },
       kAnyResult, {"expanding:a", "expanded:a"}, "a", TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "a1", "a2", "b", "c"}},
      {"Right on a collapsed item asks", [&] { SelectItem("b"), SetFocus(tree); }, {},
       [&] { return Key(VK_RIGHT), kAnyResult; }, kAnyResult, {"expanding:b", "expanded:b"}, "b",
       TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "b", "b1", "b2", "c"}},
      {"one press of the keypad's + asks once", [&] { SelectItem("a"), SetFocus(tree); }, {"a"},
       [&] { return Key(VK_ADD), kAnyResult; }, kAnyResult, {"expanding:a"}, "a", 0, {"a", "b", "c"}},
      {"the keypad's - collapses with notifications", [&] { SelectItem("a"), Expand("a", TVE_EXPAND), SetFocus(tree); },
       {}, [&] { return Key(VK_SUBTRACT), kAnyResult; }, kAnyResult, {"collapsing:a", "collapsed:a"}, "a",
       TVIS_EXPANDEDONCE, {"a", "b", "c"}},
      {"the keypad's * expands every level below, asking for each", [&] { SelectItem("b"), SetFocus(tree); }, {},
       [&] { return Key(VK_MULTIPLY), kAnyResult; }, kAnyResult,
       {"expanding:b", "expanded:b", "expanding:b1", "expanded:b1"}, "b1", TVIS_EXPANDED | TVIS_EXPANDEDONCE,
       {"a", "b", "b1", "b11", "b2", "c"}},
      {"a parent that expands the item itself while asked hears of it once", [&] { reenter = {"a"}; }, {},
       [&] { return Expand("a", TVE_EXPAND); }, TRUE, {"expanding:a", "expanded:a"}, "a",
       TVIS_EXPANDED | TVIS_EXPANDEDONCE, {"a", "a1", "a2", "b", "c"}},
      {"collapsing the selected item's parent selects the parent",
       [&] { SelectItem("a1"), SetFocus(tree); }, {}, [&] { return Key(VK_LEFT), Key(VK_LEFT), kAnyResult; },
       kAnyResult, {"selchanging:a", "selchanged:a", "collapsing:a", "collapsed:a"}, "a", TVIS_EXPANDEDONCE,
       {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    // Deleting TVI_ROOT empties the tree, which leaves the handles in `items` stale; they are
    // cleared before the tree is built again.
    SendMessage(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
    items.clear();
    // An earlier case's refusals would otherwise veto the preparation of this one, and its
    // re-entrant items would expand unasked.
    refused.clear();
    reenter.clear();
    BuildLazyTree();
    if (c.before) c.before();
    // Delivers what the preparation left waiting. The log is cleared after that, so it starts with
    // the action itself.
    host().PumpUntilIdle();
    notices.clear();
    refused = c.refuse;
    const LRESULT result = c.act();
    if (c.result != kAnyResult) {
      EXPECT_EQ(result, c.result);
    }
    EXPECT_EQ(notices, c.notices);
    EXPECT_EQ(ExpansionOf(c.item), c.state);
    // The three root rows show in each of these trees, so an empty list can safely mean that the
    // rows are not checked.
    if (!c.shown.empty()) {
      EXPECT_EQ(ShownRows(), c.shown);
    }
  }
}

// Goes through keys, the button, messages and the keypad's *, opening "b" again and again. A fill
// may happen only the first time, because the children stay in the tree while their parent is
// collapsed.
TEST_F(TreeViewClass, ALazyTreeIsFilledOncePerItemWhateverExpandsIt) {
  BuildLazyTree();
  host().PumpUntilIdle();
  SelectItem("b");
  SetFocus(tree);
  Key(VK_RIGHT);  // fills b
  Key(VK_RIGHT);  // to b1
  Key(VK_ADD);    // fills b1
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"a", "b", "b1", "b11", "b2", "c"}));
  Key(VK_LEFT);
  Key(VK_LEFT);  // to b
  Key(VK_LEFT);  // collapses b
  // "b" has been opened before, so the click asks the parent again, but its children are still
  // there and nothing is added.
  input->Click(ButtonOf("b"));
  host().PumpUntilIdle();
  Expand("b", TVE_COLLAPSE);
  Expand("b", TVE_EXPAND);
  // Expands everything under the selected "b", including "b1", which was collapsed above and must
  // not be filled a second time either.
  Key(VK_MULTIPLY);
  EXPECT_EQ(fills, (std::map<std::string, int>{{"b", 1}, {"b1", 1}}));
  EXPECT_EQ(Children(items["b"]), (std::vector<std::string>{"b1", "b2"}));
  // Three roots, a1 and a2, b1 and b2, and b11 make eight; a repeated fill would raise the count.
  EXPECT_EQ(TreeView_GetCount(tree), 8u);
}

// Checks sibling order for each kind of insertion, first under a collapsed parent and then with
// the rows on display, where the list of shown rows has to be updated in the middle as well as at
// the end.
TEST_F(TreeViewClass, InsertsAtTheFirstTheLastAfterAnItemAndSorted) {
  Add(TVI_ROOT, "middle");
  Add(TVI_ROOT, "last", TVI_LAST);
  Add(TVI_ROOT, "first", TVI_FIRST);
  Add(TVI_ROOT, "after middle", items["middle"]);
  EXPECT_EQ(Children(TVI_ROOT), (std::vector<std::string>{"first", "middle", "after middle", "last"}));

  HTREEITEM sorted = Add(TVI_ROOT, "sorted");
  // Sorting ignores case, so "alpha" comes before "Bravo" and "Echo" last. "Bravo" and "bravo"
  // compare equal and keep the order in which they were added.
  for (const char* text : {"delta", "Bravo", "alpha", "charlie", "bravo", "Echo"}) Add(sorted, text, TVI_SORT);
  EXPECT_EQ(Children(sorted), (std::vector<std::string>{"alpha", "Bravo", "bravo", "charlie", "delta", "Echo"}))
      << "case folded; an equal text goes after the ones there";
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"first", "middle", "after middle", "last", "sorted"}))
      << "children of a collapsed item do not show";
  // The vertical range counts rows from zero: five shown rows give a maximum of 4. The six sorted
  // children are hidden and do not count.
  EXPECT_EQ(Scroll(SB_VERT).nMax, 4);

  // From here on the parent is open, so insertions under it have to appear among the rows at once.
  Expand("sorted", TVE_EXPAND);
  Add(sorted, "aaa", TVI_FIRST);
  Add(TVI_ROOT, "zero", TVI_FIRST);
  Add(sorted, "zulu", TVI_LAST);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"zero", "first", "middle", "after middle", "last", "sorted", "aaa",
                                                   "alpha", "Bravo", "bravo", "charlie", "delta", "Echo", "zulu"}))
      << "rows inserted above others and after the last one both show in place";
  // Six root rows and eight children make 14, so the last index is 13.
  EXPECT_EQ(Scroll(SB_VERT).nMax, 13);
  EXPECT_EQ(TreeView_GetCount(tree), 14u);

  // The handle was never given out by the tree, so the insertion must answer null and not follow
  // it as a pointer.
  EXPECT_EQ(Add(reinterpret_cast<HTREEITEM>(std::intptr_t(0x1234)), "nowhere"), nullptr) << "an unknown parent";
}

// The horizontal range follows the widest shown row. Each step adds, removes, renames or hides a
// row and compares the range with one recorded earlier, so a width that is not recomputed shows
// up.
TEST_F(TreeViewClass, DeletionAndExpansionKeepTheRowsAndTheWidestRowRight) {
  HTREEITEM folder = Add(TVI_ROOT, "folder");
  Add(folder, "one");
  Add(folder, "three");
  Add(TVI_ROOT, "other");
  // The range with the folder closed, which the collapse near the end has to bring back.
  const int narrow = Scroll(SB_HORZ).nMax;
  Expand("folder", TVE_EXPAND);
  const int narrowOpen = Scroll(SB_HORZ).nMax;
  EXPECT_GT(narrowOpen, narrow) << "indented children are wider";
  const std::string wide = "a child whose text is far wider than every other row of this tree";
  Add(folder, wide, items["one"]);
  const int wideWidth = Scroll(SB_HORZ).nMax;
  EXPECT_GT(wideWidth, narrowOpen + 100) << "a wide row widens the tree as it is added";
  EXPECT_EQ(Scroll(SB_VERT).nMax, 4);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"folder", "one", wide, "three", "other"}));

  // A second row as wide: the width stays while either is there.
  HTREEITEM twin = Add(folder, wide, items["three"]);
  SendMessage(tree, TVM_DELETEITEM, 0, LPARAM(twin));
  EXPECT_EQ(Scroll(SB_HORZ).nMax, wideWidth) << "one row that wide is left";
  // The entry still holds the deleted twin's handle. The remaining wide row follows "one", so its
  // handle is fetched again from there.
  items[wide] = Next(items["one"], TVGN_NEXT);

  notices.clear();
  SendMessage(tree, TVM_DELETEITEM, 0, LPARAM(items[wide]));
  EXPECT_EQ(notices, std::vector<std::string>{"deleted:" + wide});
  EXPECT_EQ(Scroll(SB_HORZ).nMax, narrowOpen) << "the widest row gone, the width is the next widest";
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"folder", "one", "three", "other"}));
  EXPECT_EQ(Scroll(SB_VERT).nMax, 3);

  // A renamed row widens the tree; collapsing its parent narrows it again.
  std::string longer = wide + " and longer";
  // Only the item's text changes; its entry in `items` stays under "one", while notices from now
  // on carry the longer text.
  TVITEM rename;
  rename.mask = TVIF_TEXT;
  rename.hItem = items["one"];
  rename.pszText = longer.data();
  SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&rename));
  EXPECT_GT(Scroll(SB_HORZ).nMax, wideWidth);
  // The longest row is now hidden, not deleted, and must stop counting towards the width all the
  // same.
  Expand("folder", TVE_COLLAPSE);
  EXPECT_EQ(Scroll(SB_HORZ).nMax, narrow);
  EXPECT_EQ(ShownRows(), (std::vector<std::string>{"folder", "other"}));

  notices.clear();
  // Descendants are reported before the item that holds them, so a parent that frees data per item
  // still has the folder's own data while it handles the children.
  SendMessage(tree, TVM_DELETEITEM, 0, LPARAM(folder));
  EXPECT_EQ(notices, (std::vector<std::string>{"deleted:" + longer, "deleted:three", "deleted:folder"}))
      << "children first";
  EXPECT_EQ(ShownRows(), std::vector<std::string>{"other"});
  EXPECT_EQ(TreeView_GetCount(tree), 1u);

  for (int i = 0; i < 300; ++i) Add(TVI_ROOT, "row " + std::to_string(i));
  // "other" is still there, so 301 rows give a last index of 300.
  EXPECT_EQ(Scroll(SB_VERT).nMax, 300);
  SendMessage(tree, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  // "other" is row 0 of the list, so "row n" has index n + 1. If 12 rows were visible, the first
  // would have index 301 - 12 = 289, which is "row 288", or 300 - 12.
  EXPECT_EQ(TextOf(tree, Next(nullptr, TVGN_FIRSTVISIBLE)),
            "row " + std::to_string(300 - int(TreeView_GetVisibleCount(tree))));
  // The answer is TRUE only for scrolling without expanding anything. The row lies above the view,
  // so it becomes the top row and "other" stays just out of sight.
  EXPECT_EQ(SendMessage(tree, TVM_ENSUREVISIBLE, 0, LPARAM(items["row 0"])), TRUE) << "scrolled, nothing opened";
  EXPECT_EQ(TextOf(tree, Next(nullptr, TVGN_FIRSTVISIBLE)), "row 0") << "scrolled no further than needed";
  EXPECT_EQ(SendMessage(tree, TVM_ENSUREVISIBLE, 0, LPARAM(items["row 0"])), FALSE) << "already in view";
  // Emptying a scrolled tree has to reset the position as well as the range, or the next rows
  // would be drawn from an offset that no longer exists.
  SendMessage(tree, TVM_DELETEITEM, 0, LPARAM(TVI_ROOT));
  EXPECT_EQ(TreeView_GetCount(tree), 0u);
  EXPECT_EQ(Scroll(SB_VERT).nMax, 0);
  EXPECT_EQ(Scroll(SB_VERT).nPos, 0);
  EXPECT_TRUE(ShownRows().empty());
}

// Rows wider than the tree come into view by the sideways wheel and by the wheel with Shift held,
// three steps of the sideways bar's arrows a notch; where the rows fit, Shift leaves the wheel
// going down them.
TEST_F(TreeViewClass, TheSidewaysWheelAndShiftWithTheWheelScrollWideRowsSideways) {
  for (int i = 0; i < 40; ++i) Add(TVI_ROOT, "row " + std::to_string(i));
  SetFocus(tree);
  // A point inside the tree in screen coordinates, since the wheel is sent to a place on the
  // screen.
  const POINT over = [&] {
    POINT p{50, 50};
    ClientToScreen(tree, &p);
    return p;
  }();
  auto shiftWheel = [&](int steps) {
    input->KeyDown(VK_SHIFT);
    input->Wheel(over, steps);
    input->KeyUp(VK_SHIFT);
    host().PumpUntilIdle();
  };
  // One notch towards the user moves three rows down. The rows fit sideways, so holding Shift
  // changes nothing yet.
  shiftWheel(-1);
  EXPECT_EQ(Scroll(SB_HORZ).nPos, 0);
  EXPECT_EQ(Scroll(SB_VERT).nPos, 3) << "narrow rows: down them";
  Add(TVI_ROOT, "a row whose text is far wider than the tree that shows it, by half again");
  // The tree is 200 pixels wide, so a range above 300 leaves more than 100 to scroll, and the 24
  // and 48 expected below cannot be the result of hitting the end.
  ASSERT_GT(Scroll(SB_HORZ).nMax, 300);
  // One notch is three arrow steps of 8 pixels, hence 24. The Shift notch that follows adds as
  // much again and must leave the vertical position at 3.
  input->Wheel(over, 1, platform::host::HeadlessInput::WheelAxis::Horizontal);
  host().PumpUntilIdle();
  EXPECT_EQ(Scroll(SB_HORZ).nPos, 24) << "tilted right";
  shiftWheel(-1);
  EXPECT_EQ(Scroll(SB_HORZ).nPos, 48) << "turned towards the user with Shift";
  EXPECT_EQ(Scroll(SB_VERT).nPos, 3);
  // Both ways of scrolling back take off 24 each, so the position returns from 48 to 0.
  input->Wheel(over, -1, platform::host::HeadlessInput::WheelAxis::Horizontal);
  shiftWheel(1);
  EXPECT_EQ(Scroll(SB_HORZ).nPos, 0);
}

// Letters typed within a moment build one word ("tmp" finds "tmp", not "proc" for its "p"); a
// pause starts a new word, and a first letter steps on from the selected item.
TEST_F(TreeViewClass, LettersTypedWithinAMomentBuildOneWord) {
  // "tmp" is a prefix of "tmpfiles", so a single "t" can go to either, and the item it reaches
  // shows where the search began.
  for (const char* text : {"bin", "proc", "tmp", "tmpfiles", "usr"}) Add(TVI_ROOT, text);
  SelectItem("bin");
  struct Step {
    const char* typed;
    DWORD pauseBefore;
    const char* selected;
  };
  // The first "t" goes from "bin" to "tmp", and "m" and "p" extend the word without moving on.
  // After a pause, "t" steps on to "tmpfiles", and the next one wraps past the end back to "tmp".
  // "P" finds "proc" whatever its case. The last step comes soon enough to extend that word to one
  // that matches nothing, so the selection stays.
  const Step steps[] = {
      {"tmp", 0, "tmp"},       {"t", 1500, "tmpfiles"}, {"t", 1500, "tmp"},
      {"tmpf", 1500, "tmpfiles"}, {"P", 1500, "proc"},   {"px", 100, "proc"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.typed);
    // Time is the test's own clock, so no real waiting is involved. Letters are 200 apart, and the
    // extra 1500 is what ends a word, while the extra 100 does not.
    clock().Advance(step.pauseBefore);
    for (const char* c = step.typed; *c; ++c) {
      // Sends the character straight to the tree, so neither focus nor keyboard translation plays
      // a part.
      SendMessage(tree, WM_CHAR, WPARAM(*c), 0);
      clock().Advance(200);
    }
    EXPECT_EQ(TextOf(tree, Next(nullptr, TVGN_CARET)), step.selected);
  }
}

}  // namespace
