// The tree view over the platform's tree class: vetoes that leave selection and expansion as they
// were, nodes whose children come on the first expansion, deletion moving the selection once, a
// subclass keeping its own image list, counts, sorting, the scroll state, the keys, recreation,
// label editing and the window's own scroll bars.
#include <functional>
#include <map>
#include <set>

#include "ControlsGuiSupport.h"
#include "vcl/ComCtrls.h"
#include "vcl/ImgList.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"

namespace ctltest {
namespace {

// Runs a tree view through selection, expansion, deletion, sorting, label editing and scrolling,
// and compares the nodes held by the control with what the window itself reports. MakeTree puts
// the tree on a form and connects handlers that append to events and answer with the two veto
// flags; Build then adds a small fixed set of nodes, and Node finds one by its text. Some tests
// replace a handler with their own, after which the flag or the record behind it no longer
// applies. The order of entries in events is part of what is checked, so tests clear it between
// parts.
class TreeGui : public ControlsGui {
 protected:
  TTreeView* MakeTree(TRect bounds = Bounds(10, 10, 200, 150)) {
    TestForm* form = MakeForm(400, 400);
    auto* tree = Add<TTreeView>(form, "tree", bounds);
    tree->OnChanging = [this](TObject*, TTreeNode* node, bool& allow) {
      events.push_back("changing:" + (node ? node->Text() : std::string("-")));
      // The flag is read when the event comes, so a test can switch the veto on and off on the
      // same tree.
      allow = !vetoChange;
    };
    tree->OnChange = [this](TObject*, TTreeNode* node) { events.push_back("change:" + (node ? node->Text() : std::string("-"))); };
    tree->OnExpanding = [this](TObject*, TTreeNode* node, bool& allow) {
      events.push_back("expanding:" + node->Text());
      allow = !vetoExpand;
    };
    tree->OnExpanded = [this](TObject*, TTreeNode* node) { events.push_back("expanded:" + node->Text()); };
    return tree;
  }
  // a (a1, a2 (a21)), b, c (c1)
  void Build(TTreeView* tree) {
    // In tree order these are a, a1, a2, a21, b, c and c1: seven nodes, with b at index 4.
    TTreeNodes* nodes = tree->Items();
    TTreeNode* a = nodes->Add(nullptr, "a");
    nodes->AddChild(a, "a1");
    TTreeNode* a2 = nodes->AddChild(a, "a2");
    nodes->AddChild(a2, "a21");
    nodes->Add(nullptr, "b");
    TTreeNode* c = nodes->Add(nullptr, "c");
    nodes->AddChild(c, "c1");
  }
  // Walks the nodes in tree order, under collapsed parents too, and returns the first with this
  // text or null. Callers use the result unchecked, so the text has to exist.
  TTreeNode* Node(TTreeView* tree, const std::string& text) {
    for (TTreeNode* node = tree->Items()->GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == text) return node;
    return nullptr;
  }
  int RowHeight(TTreeView* tree) {
    const TRect row = tree->Items()->GetFirstNode()->DisplayRect(false);
    return row.bottom - row.top;
  }
  POINT RowPoint(TTreeView* tree, TTreeNode* node, bool button = false) {
    const TRect text = node->DisplayRect(true);
    // The button stands in the indent before the text, so its point is 2 pixels and half an indent
    // to the left; otherwise the point is 3 pixels into the label.
    const int x = button ? text.left - 2 - tree->Indent() / 2 - (tree->Images() ? 0 : 0) : text.left + 3;
    return Screen(tree, x, (text.top + text.bottom) / 2);
  }
  std::vector<std::string> events;
  bool vetoChange = false;
  bool vetoExpand = false;
};

TEST_F(TreeGui, AVetoedChangeOrExpansionLeavesEverythingAsItWas) {
  TTreeView* tree = MakeTree();
  Build(tree);
  tree->SetSelected(Node(tree, "b"));
  EXPECT_EQ(events, (std::vector<std::string>{"changing:b", "change:b"}));
  events.clear();
  vetoChange = true;
  tree->SetSelected(Node(tree, "a"));
  input().Click(RowPoint(tree, Node(tree, "c")));
  Pump();
  EXPECT_EQ(tree->Selected(), Node(tree, "b"));
  EXPECT_EQ(events, (std::vector<std::string>{"changing:a", "changing:c"})) << "no change after a veto";
  events.clear();

  vetoExpand = true;
  Node(tree, "a")->Expand(false);
  tree->SetFocus();
  Pump();
  input().Key(VK_HOME);  // refused: stays on b
  EXPECT_EQ(tree->Selected(), Node(tree, "b"));
  vetoChange = false;
  input().Key(VK_HOME);
  Pump();
  EXPECT_EQ(tree->Selected(), Node(tree, "a"));
  events.clear();
  // Right on a collapsed node asks to expand it; refused, it must leave expanding:a without an
  // expanded:a.
  input().Key(VK_RIGHT);
  Pump();
  EXPECT_FALSE(Node(tree, "a")->Expanded());
  EXPECT_EQ(events, std::vector<std::string>{"expanding:a"});
  vetoExpand = false;
  input().Key(VK_RIGHT);
  Pump();
  EXPECT_TRUE(Node(tree, "a")->Expanded());
}

TEST_F(TreeGui, ANodeWithHasChildrenGetsItsChildrenOnTheFirstExpansion) {
  TTreeView* tree = MakeTree();
  TTreeNode* folder = tree->Items()->Add(nullptr, "folder");
  folder->SetHasChildren(true);
  int fills = 0;
  // Takes the place of the fixture's handler, so vetoExpand has no effect in this test.
  tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    allow = true;
    // The handler is asked again at later expansions by the user, so the count of children keeps
    // it from filling twice.
    if (node->Count() == 0) {
      ++fills;
      tree->Items()->AddChild(node, "inside 1");
      tree->Items()->AddChild(node, "inside 2");
    }
  };
  Pump();
  TVHITTESTINFO hit;
  const TRect text = folder->DisplayRect(true);
  // The point is half an indent and one pixel left of the text. The hit test confirms that it is
  // on the button before it is clicked, so a wrong point shows up as such.
  hit.pt = POINT{text.left - tree->Indent() / 2 - 1, (text.top + text.bottom) / 2};
  SendMessage(tree->Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  EXPECT_EQ(hit.flags, TVHT_ONITEMBUTTON) << "a button before any child";
  input().Click(Screen(tree, hit.pt.x, hit.pt.y));
  Pump();
  EXPECT_EQ(fills, 1);
  EXPECT_TRUE(folder->Expanded());
  EXPECT_EQ(folder->Count(), 2);
  EXPECT_EQ(TreeView_GetCount(tree->Handle()), 3u);
  input().Click(Screen(tree, hit.pt.x, hit.pt.y));
  Pump();
  EXPECT_FALSE(folder->Expanded());
  input().Click(Screen(tree, hit.pt.x, hit.pt.y));
  Pump();
  EXPECT_EQ(fills, 1) << "filled once";
}

TEST_F(TreeGui, ALazyTreeFillsEachLevelOnceWhateverExpandsItAndARefusalLeavesItUnfilled) {
  TTreeView* tree = MakeTree(Bounds(10, 10, 240, 300));
  // Three levels, each announced with children and filled only when it first opens.
  std::map<std::string, int> fills;
  std::set<std::string> refuse;
  tree->OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
    events.push_back("expanding:" + node->Text());
    allow = !refuse.count(node->Text());
    // A refused node is left unfilled, and one with children is not filled again.
    if (!allow || node->Count() > 0) return;
    ++fills[node->Text()];
    for (int i = 0; i < 2; ++i) {
      TTreeNode* child = tree->Items()->AddChild(node, node->Text() + "." + std::to_string(i));
      // Children of a root, whose Level is 0, are announced with children of their own; those one
      // level down are not, which ends the tree at the third level.
      child->SetHasChildren(node->Level() < 1);
    }
  };
  tree->OnCollapsing = [&](TObject*, TTreeNode* node, bool& allow) {
    events.push_back("collapsing:" + node->Text());
    allow = true;
  };
  tree->OnCollapsed = [&](TObject*, TTreeNode* node) { events.push_back("collapsed:" + node->Text()); };
  for (const char* text : {"by code", "by keys", "by star", "by click", "refused"})
    tree->Items()->Add(nullptr, text)->SetHasChildren(true);
  Pump();
  using Events = std::vector<std::string>;
  // Hands over the events since the last call and empties the record. A call whose result is
  // dropped just clears away what the setup raised.
  auto take = [&] {
    Pump();
    Events taken = events;
    events.clear();
    return taken;
  };

  TTreeNode* code = Node(tree, "by code");
  code->Expand(false);
  EXPECT_EQ(take(), (Events{"expanding:by code", "expanded:by code"})) << "the first TVM_EXPAND, once each";
  code->Collapse(false);
  EXPECT_EQ(take(), (Events{"collapsing:by code", "collapsed:by code"})) << "the window was silent: the tree tells";
  EXPECT_FALSE(code->Expanded());
  // The node is collapsed but already filled, so it asks again without filling; its two children
  // open for the first time here and are filled.
  code->Expand(true);
  EXPECT_EQ(take(), (Events{"expanding:by code", "expanded:by code", "expanding:by code.0", "expanded:by code.0",
                            "expanding:by code.1", "expanded:by code.1"}));
  EXPECT_TRUE(Node(tree, "by code.1")->Expanded());
  EXPECT_EQ(Node(tree, "by code.1")->Count(), 2) << "the third level";

  tree->SetSelected(Node(tree, "by keys"));
  tree->SetFocus();
  take();
  input().Key(VK_RIGHT);
  EXPECT_EQ(take(), (Events{"expanding:by keys", "expanded:by keys"}));
  input().Key(VK_DOWN);
  // Down has moved to the first child, which the plus key then opens and fills.
  input().Key(VK_ADD);
  EXPECT_EQ(take(), (Events{"changing:by keys.0", "change:by keys.0", "expanding:by keys.0", "expanded:by keys.0"}));
  EXPECT_EQ(Node(tree, "by keys.0")->Count(), 2);

  tree->SetSelected(Node(tree, "by star"));
  take();
  // The star key opens the node and what lies below it, so it raises the same kind of sequence as
  // Expand(true).
  input().Key(VK_MULTIPLY);
  EXPECT_EQ(take(), (Events{"expanding:by star", "expanded:by star", "expanding:by star.0", "expanded:by star.0",
                            "expanding:by star.1", "expanded:by star.1"}));

  TTreeNode* click = Node(tree, "by click");
  // Earlier parts have added rows above this node, so it is scrolled into view before a point on
  // it is worked out.
  click->MakeVisible();
  input().Click(RowPoint(tree, click, true));
  EXPECT_EQ(take(), (Events{"expanding:by click", "expanded:by click"}));
  EXPECT_TRUE(click->Expanded());
  input().Click(RowPoint(tree, click, true));
  input().Click(RowPoint(tree, click, true));
  EXPECT_EQ(take(), (Events{"collapsing:by click", "collapsed:by click", "expanding:by click", "expanded:by click"}))
      << "the user's expansions always ask";

  // Selecting a node under a collapsed parent opens the parent, and the node knows.
  Node(tree, "by code")->Collapse(false);
  take();
  // The node's own parent, by code.0, is still expanded from before, so by code alone has to open,
  // and it does so before the selection changes.
  tree->SetSelected(Node(tree, "by code.0.1"));
  EXPECT_EQ(take(), (Events{"expanding:by code", "expanded:by code", "changing:by code.0.1", "change:by code.0.1"}));
  EXPECT_TRUE(Node(tree, "by code")->Expanded());

  refuse = {"refused"};
  TTreeNode* refused = Node(tree, "refused");
  // The code path is refused here and its events dropped; the two keys and the click after it must
  // each ask once more.
  refused->Expand(false);
  tree->SetSelected(refused);
  tree->SetFocus();
  take();
  input().Key(VK_RIGHT);
  input().Key(VK_ADD);
  input().Click(RowPoint(tree, refused, true));
  EXPECT_EQ(take(), (Events{"expanding:refused", "expanding:refused", "expanding:refused"}));
  EXPECT_FALSE(refused->Expanded());
  EXPECT_EQ(refused->Count(), 0) << "unfilled";

  for (const auto& [text, count] : fills) EXPECT_EQ(count, 1) << text << " filled once";
  // Three for by code with .0 and .1, two for by keys with .0, three for by star with .0 and .1
  // and one for by click; refused is missing.
  EXPECT_EQ(fills.size(), 9u);
  EXPECT_EQ(TreeView_GetCount(tree->Handle()), UINT(tree->Items()->Count()));
}

TEST_F(TreeGui, DeletingTheSelectedNodeSelectsANeighbourOnce) {
  TTreeView* tree = MakeTree();
  Build(tree);
  std::vector<std::string> deleted;
  tree->OnDeletion = [&](TObject*, TTreeNode* node) { deleted.push_back(node->Text()); };
  Node(tree, "a")->Expand(true);
  tree->SetSelected(Node(tree, "a21"));
  events.clear();
  // Deleting the parent also takes the selected a21. Children are announced before their parent,
  // and the selection moves straight to a1 without asking OnChanging.
  Node(tree, "a2")->Delete();
  EXPECT_EQ(deleted, (std::vector<std::string>{"a21", "a2"}));
  EXPECT_EQ(events, std::vector<std::string>{"change:a1"}) << "the previous sibling, one change";
  EXPECT_EQ(tree->Selected(), Node(tree, "a1"));
  EXPECT_EQ(tree->Items()->Count(), 5);
  EXPECT_EQ(TreeView_GetCount(tree->Handle()), 5u);
  events.clear();
  Node(tree, "b")->Delete();
  EXPECT_TRUE(events.empty()) << "an unselected node leaves the selection alone";
  // The form is destroyed while the vector the handler writes to still exists. The remaining roots
  // go from last to first, each after its children: c1, c, a1, a.
  form_.reset();
  EXPECT_EQ(deleted, (std::vector<std::string>{"a21", "a2", "b", "c1", "c", "a1", "a"}))
      << "the rest go with the control, each once";
}

TEST_F(TreeGui, ASubclassThatSwallowsTheImageListKeepsItsOwn) {
  class OwnImages : public TTreeView {
   public:
    using TTreeView::TTreeView;
    HIMAGELIST own = nullptr;
    void WndProc(TMessage& message) override {
      if (message.Msg == TVM_SETIMAGELIST && message.WParam == TVSIL_NORMAL && own &&
          reinterpret_cast<HIMAGELIST>(message.LParam) != own) {
        // Sending own through the same WndProc ends after one round, because LParam then equals
        // own and the message goes on to the base class. Returning keeps the foreign list from
        // being set.
        message.Result = SendMessage(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(own));
        return;
      }
      TTreeView::WndProc(message);
    }
  };
  TestForm* form = MakeForm();
  auto* tree = Add<OwnImages>(form, "tree", Bounds(10, 10, 200, 150));
  TImageList system(form, 16, 16), other(form, 16, 16);
  tree->own = system.Handle();
  tree->HandleNeeded();
  tree->SetImages(&other);
  EXPECT_EQ(TreeView_GetImageList(tree->Handle(), TVSIL_NORMAL), system.Handle());
  tree->SetStateImages(&other);
  EXPECT_EQ(TreeView_GetImageList(tree->Handle(), TVSIL_STATE), other.Handle()) << "only the normal list is taken";
}

TEST_F(TreeGui, CountsScrollStateAndSorting) {
  TTreeView* tree = MakeTree();
  TTreeNode* root = tree->Items()->Add(nullptr, "root");
  // The children are added backwards, from child 48 down to child 0, so the sort below has
  // something to change.
  for (int i = 0; i < 49; ++i) tree->Items()->AddChild(root, "child " + std::to_string(48 - i));
  const int row = RowHeight(tree);
  tree->SetBounds(10, 10, 200, 10 * row + row / 2 + 4);  // 10 whole rows and a part
  Pump();
  EXPECT_EQ(TreeView_GetCount(tree->Handle()), 50u);
  EXPECT_EQ(SendMessage(tree->Handle(), TVM_GETCOUNT, 0, 0), 50);
  EXPECT_EQ(TreeView_GetVisibleCount(tree->Handle()), 10u);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(tree->Handle(), SB_VERT, &info);
  // nMax is the index of the last row that can be shown: 0 for the collapsed root, and 49 for the
  // open root with its 49 children.
  EXPECT_EQ(info.nMax, 0) << "one row shows";
  root->Expand(false);
  GetScrollInfo(tree->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax, 49);
  EXPECT_EQ(info.nPage, 10u);
  SendMessage(tree->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 25), 0);
  GetScrollInfo(tree->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 25);
  // Row 0 is the root, so row 25 is the child added with i = 24, whose text is 48 - 24 = 24.
  EXPECT_EQ(tree->TopItem()->Text(), "child 24");
  // This code takes the position from LParam. 45 would leave room below the last row, as the last
  // full page starts at 50 - 10 = 40.
  SendMessage(tree->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION32, 0), 45);
  GetScrollInfo(tree->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 40) << "the last page fills the window";

  // Shorter texts come first and equal lengths compare by character, which gives numeric order; by
  // characters alone child 10 would come before child 2.
  root->CustomSort([](TTreeNode* a, TTreeNode* b, LPARAM) { return a->Text().size() != b->Text().size() ? int(a->Text().size()) - int(b->Text().size()) : a->Text().compare(b->Text()); }, 0);
  EXPECT_EQ(root->GetFirstChild()->Text(), "child 0");
  EXPECT_EQ(root->Item(9)->Text(), "child 9");
  EXPECT_EQ(root->Item(10)->Text(), "child 10");
  // The window shows the same order.
  HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessage(tree->Handle(), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root->ItemId())));
  HTREEITEM second = reinterpret_cast<HTREEITEM>(SendMessage(tree->Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(first)));
  EXPECT_EQ(first, root->Item(0)->ItemId());
  EXPECT_EQ(second, root->Item(1)->ItemId());
}

TEST_F(TreeGui, KeyboardNavigation) {
  TTreeView* tree = MakeTree();
  Build(tree);
  tree->SetSelected(Node(tree, "a"));
  tree->SetFocus();
  Pump();
  struct Step {
    UINT key;
    const char* selected;
    bool aExpanded;
  };
  // Each step starts from the state the one before left. Right opens a closed node and then goes
  // to its first child; Left goes the other way, from a21 to a2, closing a2, then to a. With all
  // rows in view, the page keys reach c and a.
  const Step steps[] = {
      {VK_DOWN, "b", false},   {VK_UP, "a", false},     {VK_RIGHT, "a", true},    {VK_RIGHT, "a1", true},
      {VK_DOWN, "a2", true},   {VK_RIGHT, "a2", true},  {VK_RIGHT, "a21", true},  {VK_LEFT, "a2", true},
      {VK_LEFT, "a2", true},   {VK_LEFT, "a", true},    {VK_END, "c", true},      {VK_HOME, "a", true},
      {VK_SUBTRACT, "a", false}, {VK_NEXT, "c", false}, {VK_PRIOR, "a", false},
  };
  for (const Step& step : steps) {
    input().Key(step.key);
    Pump();
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), step.selected) << "after key " << step.key;
    EXPECT_EQ(Node(tree, "a")->Expanded(), step.aExpanded) << "after key " << step.key;
  }
  input().Type("c");
  Pump();
  EXPECT_EQ(tree->Selected()->Text(), "c") << "type-ahead by the first letter";
}

TEST_F(TreeGui, TypeAheadTakesTheSignsOfANameWhileTheKeypadsSignsStillFoldAndUnfold) {
  TTreeView* tree = MakeTree();
  TTreeNodes* nodes = tree->Items();
  for (const char* name : {"clips", "clips+old", "clips-2020", "clips*", "my", "my-clips"}) nodes->Add(nullptr, name);
  TTreeNode* parent = nodes->Add(nullptr, "parent");
  nodes->AddChild(parent, "child");
  tree->SetFocus();
  Pump();
  struct Case {
    const char* typed;
    const char* selected;
  };
  // The last case types a sign that starts no name, so the selection stays on parent.
  const Case cases[] = {
      {"clips-", "clips-2020"}, {"clips+", "clips+old"}, {"clips*", "clips*"}, {"my-", "my-clips"}, {"-", "parent"},
  };
  for (const Case& c : cases) {
    // From the last row, so that each word's first letter wraps round to the first of its kind.
    tree->SetSelected(parent);
    clock().Advance(2000);  // a new word
    input().Type(c.typed);
    Pump();
    ASSERT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Selected()->Text(), c.selected) << "typed " << c.typed;
  }

  tree->SetSelected(parent);
  clock().Advance(2000);
  // Sent as a key of the keypad and not as typed text: it opens the node and must not also begin a
  // type-ahead word with its sign.
  input().Key(VK_ADD);
  Pump();
  EXPECT_TRUE(parent->Expanded());
  EXPECT_EQ(tree->Selected(), parent) << "the keypad's sign selects nothing by its character";
  input().Key(VK_SUBTRACT);
  Pump();
  EXPECT_FALSE(parent->Expanded());
  EXPECT_EQ(tree->Selected(), parent);
}

TEST_F(TreeGui, RecreationKeepsNodesExpansionAndSelection) {
  TTreeView* tree = MakeTree();
  Build(tree);
  int data = 7;
  Node(tree, "a21")->SetData(&data);
  Node(tree, "a")->Expand(false);
  Node(tree, "a2")->Expand(false);
  tree->SetSelected(Node(tree, "a21"));
  events.clear();
  tree->SetShowLines(false);  // made again
  EXPECT_TRUE(events.empty()) << "rebuilding raises no events";
  EXPECT_EQ(TreeView_GetCount(tree->Handle()), 7u);
  EXPECT_EQ(tree->Selected(), Node(tree, "a21"));
  EXPECT_EQ(tree->Selected()->Data(), &data);
  EXPECT_TRUE(Node(tree, "a2")->Expanded());
  EXPECT_FALSE(Node(tree, "c")->Expanded());
  const TRect shown = Node(tree, "a21")->DisplayRect(true);
  EXPECT_GT(shown.right, shown.left) << "its row shows";
  tree->SetSelected(nullptr);
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(events.back(), "change:-");
}

TEST_F(TreeGui, LabelEditingCommitsThroughEditAndCancelsWithEscape) {
  TTreeView* tree = MakeTree();
  Build(tree);
  std::vector<std::string> edits;
  bool allowEdit = true;
  tree->OnEditing = [&](TObject*, TTreeNode* node, bool& allow) {
    edits.push_back("editing:" + node->Text());
    allow = allowEdit;
  };
  tree->OnEdited = [&](TObject*, TTreeNode* node, std::string& text) {
    edits.push_back("edited:" + node->Text() + ">" + text);
    text += "!";  // what OnEdited leaves wins
  };
  // The form's default and cancel button leave Return and Escape to the edit.
  auto* button = Add<Button>(form_.get(), "button", Bounds(300, 10, 60, 24), &log, "button");
  // If the edit let the keys through, this button would take them; log staying empty shows that it
  // did not.
  button->Default = button->Cancel = true;
  tree->SetSelected(Node(tree, "b"));
  tree->SetFocus();
  Pump();
  input().Key(VK_F1 + 1);  // F2
  Pump();
  ASSERT_TRUE(tree->IsEditing());
  // The typed text replaces the old label, which gives bee and not bbee, so the edit must open
  // with its text selected.
  input().Type("bee");
  input().Key(VK_RETURN);
  Pump();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(edits, (std::vector<std::string>{"editing:b", "edited:b>bee"}));
  TTreeNode* node = tree->Items()->Item(4);
  EXPECT_EQ(node->Text(), "bee!");
  char text[32] = {};
  // Asks the window for the text itself. The node and the window must both hold what OnEdited
  // left, not what was typed.
  TVITEM item;
  item.mask = TVIF_TEXT;
  item.hItem = node->ItemId();
  item.pszText = text;
  item.cchTextMax = int(sizeof text);
  SendMessage(tree->Handle(), TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "bee!") << "the window shows the edited text";
  EXPECT_EQ(GetFocus(), tree->Handle()) << "the focus comes back from the edit";

  edits.clear();
  ASSERT_TRUE(node->EditText());
  input().Type("lost");
  input().Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(node->Text(), "bee!");
  EXPECT_EQ(edits, std::vector<std::string>{"editing:bee!"}) << "a cancelled edit raises no OnEdited";

  edits.clear();
  allowEdit = false;
  // EditText reports whether an edit began, so a refusal from OnEditing must come back as false.
  EXPECT_FALSE(node->EditText());
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(edits, std::vector<std::string>{"editing:bee!"});

  // Editing is allowed again, so that ReadOnly alone is what stops the key; OnEditing is not even
  // asked.
  allowEdit = true;
  tree->SetReadOnly(true);
  tree->SetSelected(node);
  tree->SetFocus();
  Pump();
  edits.clear();
  input().Key(VK_F1 + 1);
  Pump();
  EXPECT_FALSE(tree->IsEditing()) << "a read-only tree edits no label";
  EXPECT_TRUE(edits.empty());
}

TEST_F(TreeGui, ASlowSecondClickOnTheSelectedLabelEditsAndLosingTheFocusCommits) {
  TTreeView* tree = MakeTree();
  Build(tree);
  auto* other = Add<TTreeView>(form_.get(), "other", Bounds(220, 10, 100, 100));
  Pump();
  // Ten milliseconds past the double-click time, so that a delayed edit has come due and two
  // clicks do not pair up.
  const UINT wait = GetDoubleClickTime() + 10;
  input().Click(RowPoint(tree, Node(tree, "b")));
  Pump();
  clock().Advance(wait);
  Pump();
  EXPECT_EQ(tree->Selected(), Node(tree, "b"));
  EXPECT_FALSE(tree->IsEditing()) << "the click that selects does not edit";

  input().Click(RowPoint(tree, Node(tree, "b")));
  Pump();
  EXPECT_FALSE(tree->IsEditing()) << "not before the double-click time";
  clock().Advance(wait);
  Pump();
  ASSERT_TRUE(tree->IsEditing());
  input().Type("x");
  Pump();
  // No key ends the edit: the focus going to another control must commit x, and the node is then
  // found by that new text.
  other->SetFocus();
  Pump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(Node(tree, "x"), tree->Selected()) << "losing the focus commits";

  // A double click on the selected label toggles it and edits nothing.
  tree->SetSelected(Node(tree, "a"));
  tree->SetFocus();
  Pump();
  clock().Advance(wait);
  input().DoubleClick(RowPoint(tree, Node(tree, "a")));
  Pump();
  // Lets the edit's delay pass, so an edit still pending after the double click would show up.
  clock().Advance(wait);
  Pump();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_TRUE(Node(tree, "a")->Expanded());
}

TEST_F(TreeGui, TheWindowsOwnBarsShowWhileThereIsSomethingToScroll) {
  TTreeView* tree = MakeTree(Bounds(10, 10, 160, 100));
  TTreeNode* root = tree->Items()->Add(nullptr, "root");
  for (int i = 0; i < 20; ++i) tree->Items()->AddChild(root, "child " + std::to_string(i));
  Pump();
  auto bars = [&] { return DWORD(GetWindowLong(tree->Handle(), GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL); };
  EXPECT_EQ(bars(), 0u) << "one row fits";
  root->Expand(false);
  Pump();
  EXPECT_EQ(bars(), DWORD(WS_VSCROLL));
  RECT client;
  GetClientRect(tree->Handle(), &client);
  EXPECT_LT(client.right, 160 - 4 - 10) << "the bar takes its room";
  tree->Items()->AddChild(root, "a child whose text is far too wide for the window");
  Pump();
  EXPECT_EQ(bars(), DWORD(WS_VSCROLL | WS_HSCROLL));
  // The wide child is hidden with the rest, so its width must stop counting and both bars go.
  root->Collapse(false);
  Pump();
  EXPECT_EQ(bars(), 0u);

  // A subclass that takes away the bars' room (as the skinned trees do) still finds the scroll
  // state in the window's scroll information.
  class NoRoom : public TTreeView {
   public:
    using TTreeView::TTreeView;
    void WndProc(TMessage& message) override {
      // Without the inherited answer the client area stays the whole window, 160 by 100, and the
      // platform sets aside no frame or bars.
      if (message.Msg == WM_NCCALCSIZE) return;
      TTreeView::WndProc(message);
    }
  };
  auto* bare = Add<NoRoom>(form_.get(), "bare", Bounds(200, 10, 160, 100));
  TTreeNode* top = bare->Items()->Add(nullptr, "top");
  for (int i = 0; i < 20; ++i) bare->Items()->AddChild(top, "row " + std::to_string(i));
  top->Expand(false);
  Pump();
  GetClientRect(bare->Handle(), &client);
  EXPECT_EQ(client.right, 160) << "no room taken";
  EXPECT_EQ(client.bottom, 100);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(bare->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax, 20);
  EXPECT_EQ(info.nPage, UINT(100 / RowHeight(bare)));
  SendMessage(bare->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
  GetScrollInfo(bare->Handle(), SB_VERT, &info);
  EXPECT_EQ(info.nPos, 7);
  // Row 0 is the top node, so row 7 is the child with the number 6.
  EXPECT_EQ(bare->TopItem()->Text(), "row 6");
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// Nodes whose Data is a heap block freed in OnDeletion: each freed once, whichever way it goes
// (the address sanitizer reports a leak or a second free).
TEST_F(TreeGui, EachNodesDataIsFreedOnceWhateverDeletesIt) {
  struct Payload {
    std::string name;
  };
  std::vector<std::string> freed;
  // Makes a new tree with three payloads on it. Without a window the nodes exist in the control
  // alone, and deleting them has to announce them just the same.
  auto make = [&](bool window) {
    TTreeView* tree = MakeTree();
    tree->OnDeletion = [&](TObject*, TTreeNode* node) {
      auto* payload = static_cast<Payload*>(node->Data());
      // A second announcement of the same node would find the null set below and stop here, before
      // the payload is touched.
      ASSERT_NE(payload, nullptr) << "announced once, while its data is there";
      freed.push_back(payload->name);
      delete payload;
      node->SetData(nullptr);
    };
    TTreeNode* a = tree->Items()->AddObject(nullptr, "a", new Payload{"a"});
    tree->Items()->AddChildObject(a, "a1", new Payload{"a1"});
    tree->Items()->AddObject(nullptr, "b", new Payload{"b"});
    if (window) tree->HandleNeeded();
    return tree;
  };
  using Names = std::vector<std::string>;
  // freed lists what the act itself must release, in order: last root first, children before their
  // parent. Recreating the window must release nothing, or a name would appear twice.
  struct Case {
    const char* path;
    bool window;
    std::function<void(TTreeView*)> act;
    Names freed;
  } cases[] = {
      {"Clear with a window", true, [](TTreeView* tree) { tree->Items()->Clear(); }, {"b", "a1", "a"}},
      {"Clear before there is a window", false, [](TTreeView* tree) { tree->Items()->Clear(); }, {"b", "a1", "a"}},
      {"Delete a parent", true, [](TTreeView* tree) { tree->Items()->GetFirstNode()->Delete(); }, {"a1", "a"}},
      {"the control freed", true, [](TTreeView* tree) { tree->Free(); }, {"b", "a1", "a"}},
      {"the control freed after a new window", true,
       [](TTreeView* tree) {
         tree->SetShowLines(false);
         tree->Free();
       },
       {"b", "a1", "a"}},
      {"the control freed before it had a window", false, [](TTreeView* tree) { tree->Free(); }, {"b", "a1", "a"}},
      {"the form freed with the control on it", true, [this](TTreeView*) { form_.reset(); }, {"b", "a1", "a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    freed.clear();
    TTreeView* tree = make(c.window);
    c.act(tree);
    EXPECT_EQ(freed, c.freed);
    // Frees what the act left, such as b after the parent a was deleted; where the form is already
    // gone this does nothing.
    form_.reset();
    EXPECT_EQ(freed.size(), 3u) << "the rest freed with the form, nothing twice";
  }
}

}  // namespace
}  // namespace ctltest
