// TListView on the headless host: the job list's shape (report, owner data, owner drawing, row
// selection), the header takeover a WndProc override sees, selection events and label editing.
#include <functional>
#include <set>

#include "ControlsGuiSupport.h"
#include "vcl/ListView.h"
#include "win32/DropFiles.h"
#include "win32/Gdi.h"
#include "win32/Header.h"
#include "win32/Input.h"
#include "win32/ListView.h"

namespace ctltest {
namespace {

// Records the header announcements and dropped files its WndProc sees before the inherited one.
class WatchedListView : public TListView {
 public:
  using TListView::TListView;
  std::vector<std::string> seen;
  std::vector<HWND> headers;
  std::vector<std::string> dropped;
  void WndProc(TMessage& message) override {
    // A parent hears of a new child window through this message, with the child's handle in
    // LParam. Keeping handles as well as class names lets a test compare them with the header the
    // list reports.
    if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE) {
      char name[81] = {};
      GetClassName(reinterpret_cast<HWND>(message.LParam), name, 80);
      seen.push_back(name);
      headers.push_back(reinterpret_cast<HWND>(message.LParam));
    }
    if (message.Msg == WM_DROPFILES) {
      const HDROP drop = reinterpret_cast<HDROP>(message.WParam);
      // The index 0xFFFFFFFF asks for the number of files instead of a name. The paths are copied
      // out here because DragFinish releases the memory behind the handle.
      for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0); ++i) {
        char path[260] = {};
        DragQueryFile(drop, i, path, sizeof path);
        dropped.push_back(path);
      }
      DragFinish(drop);
      // The inherited WndProc must not get the message any more, since its drop handle has just
      // been released.
      return;
    }
    TListView::WndProc(message);
  }
};

class ListViewGui : public ControlsGui {
 protected:
  // Everything is set before HandleNeeded, so the window is made with its final styles and
  // columns. The three columns take 270 of the 320 pixels. Tests that edit labels have to switch
  // read-only off again.
  WatchedListView* MakeList(bool ownerData) {
    TestForm* form = MakeForm(360, 260);
    auto* list = Add<WatchedListView>(form, "list", Bounds(10, 10, 320, 220));
    list->SetViewStyle(vsReport);
    list->SetOwnerData(ownerData);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    for (const char* caption : {"File", "Format", "State"}) {
      TListColumn* column = list->Columns()->Add();
      column->SetCaption(caption);
      column->SetWidth(90);
    }
    list->HandleNeeded();
    return list;
  }
};

TEST_F(ListViewGui, OwnerDataAndOwnerDrawingPaintOnlyTheVisibleRowsOnTheListsSurface) {
  WatchedListView* list = MakeList(true);
  list->SetOwnerDraw(true);
  // Keeps the selected row shown while the list has no focus, so row 2 can be recognised by
  // odSelected in the draw handler.
  list->SetHideSelection(false);
  // A set sorts the indexes, so its first and last elements are the lowest and highest row asked
  // for.
  std::set<int> fetched;
  list->OnData = [&](TObject*, TListItem* item) {
    fetched.insert(item->Index());
    item->SetCaption("clip" + std::to_string(item->Index()) + ".avi");
    item->SubItems()->Add("MP4");
  };
  std::vector<std::pair<int, TRect>> drawn;
  list->OnDrawItem = [&](TCustomListView* sender, TListItem* item, TRect rect, TOwnerDrawState state) {
    drawn.emplace_back(item->Index(), rect);
    EXPECT_EQ(state.Contains(odSelected), item->Index() == 2) << "row " << item->Index();
    // The job list's progress bar: an inverted block over what is there.
    PatBlt(sender->Canvas()->Handle(), rect.left + 4, rect.top + 1, 10, 3, DSTINVERT);
  };
  list->Items()->SetCount(100000);
  // Row 2 is on the first page, which the check that more than three rows are visible confirms, so
  // its selected state really is drawn.
  list->SetItemIndex(2);
  host().PumpUntilIdle();
  const int page = list->VisibleRowCount();
  ASSERT_GT(page, 3);
  ASSERT_FALSE(fetched.empty());
  EXPECT_EQ(*fetched.begin(), 0);
  // Rows 0 to page - 1 fit whole, and index page is the one that may show in part at the bottom.
  // Nothing beyond it may be fetched.
  EXPECT_LE(*fetched.rbegin(), page) << "a page of OnData calls for 100,000 items";
  ASSERT_GE(int(drawn.size()), page);
  for (const auto& [index, rect] : drawn) {
    const TRect bounds = list->Items()->Item(index)->DisplayRect(drBounds);
    EXPECT_EQ(rect.top, bounds.top);
    EXPECT_EQ(rect.right, bounds.right);
  }
  // The list holds no texts of its own in this mode: the caption is built by OnData from the index
  // when it is asked for.
  EXPECT_EQ(list->Items()->Item(7)->Caption(), "clip7.avi");
  EXPECT_EQ(list->Selected()->Index(), 2);
  EXPECT_EQ(list->SelCount(), 1);
  // Scrolling by rows of item 0's height, as a skinned bar does.
  const TRect first = list->Items()->Item(0)->DisplayRect(drBounds);
  // Scroll takes pixels, so three rows are given as three times the measured row height, and item
  // 3 comes to the top.
  list->Scroll(0, 3 * (first.bottom - first.top));
  EXPECT_EQ(list->TopItem()->Index(), 3);
  // Forgets the first page, so the check below sees just what the repaint after scrolling asks
  // for: no row above the new top.
  fetched.clear();
  host().PumpUntilIdle();
  ASSERT_FALSE(fetched.empty());
  EXPECT_GE(*fetched.begin(), 3);
}

TEST_F(ListViewGui, AWndProcOverrideSeesEachNewHeaderAnnounced) {
  WatchedListView* list = MakeList(false);
  host().PumpUntilIdle();
  // Each window the control made announced its one header.
  ASSERT_FALSE(list->seen.empty());
  EXPECT_EQ(list->seen.back(), "SysHeader32");
  // The later checks are relative to this number, as the control may have made more than one
  // window by now.
  const std::size_t made = list->headers.size();
  EXPECT_EQ(ListView_GetHeader(list->Handle()), list->headers.back());
  EXPECT_EQ(Header_GetItemCount(list->headers.back()), 3);
  list->RecreateWnd();
  list->HandleNeeded();
  ASSERT_EQ(list->headers.size(), made + 1);
  EXPECT_EQ(ListView_GetHeader(list->Handle()), list->headers.back());
  EXPECT_EQ(Header_GetItemCount(list->headers.back()), 3) << "the columns come back";
  // With the headers off no further one is announced, so the count stays at made + 1 and the
  // window reports a null header.
  list->SetShowColumnHeaders(false);
  list->HandleNeeded();
  EXPECT_EQ(list->headers.size(), made + 1);
  EXPECT_EQ(ListView_GetHeader(list->Handle()), nullptr);
}

// Column texts given to an item that is already in the window reach it as they change, without
// an Update of their own: cleared, added, and changed in place.
TEST_F(ListViewGui, AnItemsColumnTextsReachTheWindowAsTheyChange) {
  WatchedListView* list = MakeList(false);
  TListItem* item = list->Items()->Add();
  item->SetCaption("a.avi");
  // Reads the text back from the window itself and not from the item object. Column 0 is the
  // caption, and column n shows SubItems entry n - 1.
  const auto column = [&](int sub) {
    char text[64] = {};
    LVITEM data{};
    data.iSubItem = sub;
    data.pszText = text;
    data.cchTextMax = int(sizeof text);
    SendMessage(list->Handle(), LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&data));
    return std::string(text);
  };
  item->SubItems()->Add("MPEG-4");
  item->SubItems()->Add("Waiting");
  EXPECT_EQ(column(1), "MPEG-4");
  EXPECT_EQ(column(2), "Waiting");
  // Entry 1 of SubItems is the second one, so the change shows in column 2.
  item->SubItems()->Put(1, "Done");
  EXPECT_EQ(column(2), "Done");
  // After Clear just one text is added back. Column 2 has to be emptied in the window too, or it
  // would go on showing "Done".
  item->SubItems()->Clear();
  item->SubItems()->Add("FLV");
  EXPECT_EQ(column(1), "FLV");
  EXPECT_EQ(column(2), "") << "a column the item no longer has shows nothing";
  EXPECT_EQ(column(0), "a.avi");
}

TEST_F(ListViewGui, SelectionEventsColumnClicksAndRecreationKeepTheSelection) {
  WatchedListView* list = MakeList(false);
  list->SetMultiSelect(true);
  for (int i = 0; i < 8; ++i) {
    TListItem* item = list->Items()->Add();
    item->SetCaption("Item " + std::to_string(i));
    item->SubItems()->Add("sub");
    item->Update();
  }
  std::vector<std::string> events;
  list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    events.push_back((selected ? "+" : "-") + std::to_string(item->Index()));
  };
  TListColumn* clicked = nullptr;
  list->OnColumnClick = [&](TObject*, TListColumn* column) { clicked = column; };
  host().PumpUntilIdle();
  const TRect row1 = list->Items()->Item(1)->DisplayRect(drBounds);
  const TRect row4 = list->Items()->Item(4)->DisplayRect(drBounds);
  // With columns 90 wide, x 150 lies in the second one, away from the caption. The click counts as
  // a hit on the item because MakeList turned row selection on.
  input().Click(Screen(list, 150, row1.top + 2));
  input().KeyDown(VK_SHIFT);
  input().Click(Screen(list, 150, row4.top + 2));
  input().KeyUp(VK_SHIFT);
  host().PumpUntilIdle();
  // The Shift click extends the range from 1 to 4 without first dropping item 1, so there is no
  // "-1" and no second "+1".
  EXPECT_EQ(events, (std::vector<std::string>{"+1", "+2", "+3", "+4"})) << "row select hits the sub-item column";
  std::vector<int> walked;
  // A null start begins at the top. Each found item is the start of the next search, and null ends
  // the walk.
  for (TListItem* item = list->GetNextItem(nullptr, sdAll, TItemStates{isSelected}); item;
       item = list->GetNextItem(item, sdAll, TItemStates{isSelected})) {
    walked.push_back(item->Index());
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(list->ItemFocused()->Index(), 4);
  list->RecreateWnd();
  list->HandleNeeded();
  EXPECT_EQ(list->SelCount(), 4) << "the selection outlives the window";
  EXPECT_EQ(list->Items()->Item(3)->Caption(), "Item 3");
  EXPECT_EQ(list->FindCaption(0, "item 6", false, true, false)->Index(), 6);
  // The header is fetched after RecreateWnd, because the one belonging to the former window is
  // gone.
  HWND header = ListView_GetHeader(list->Handle());
  RECT column{};
  Header_GetItemRect(header, 1, &column);
  // Twenty pixels into the column keeps the click off the divider at its left edge, where a press
  // would resize instead of click.
  POINT p{column.left + 20, 5};
  ClientToScreen(header, &p);
  input().Click(p);
  host().PumpUntilIdle();
  EXPECT_EQ(clicked, list->Columns()->Items(1));
  // Files dropped on the list arrive there.
  DragAcceptFiles(list->Handle(), TRUE);
  // The drop arrives as WM_DROPFILES in the WndProc override, which keeps the paths in the order
  // given. Accepting is tied to a window handle and was therefore switched on after the
  // recreation.
  input().Drop(Screen(list, 100, 120), {"/v/a.avi", "/v/b.mov"});
  host().PumpUntilIdle();
  EXPECT_EQ(list->dropped, (std::vector<std::string>{"/v/a.avi", "/v/b.mov"}));
}

TEST_F(ListViewGui, LabelEditingFollowsReadOnlyAndOnEdited) {
  WatchedListView* list = MakeList(false);
  TListItem* item = list->Items()->Add();
  item->SetCaption("old");
  EXPECT_FALSE(item->EditCaption()) << "a read-only list edits no label";
  list->SetReadOnly(false);
  list->HandleNeeded();
  // The handler receives the text by reference and may change it before it is stored: typing gives
  // "new", and the caption becomes "new!".
  list->OnEdited = [](TObject*, TListItem*, std::string& text) { text += "!"; };
  // The item is fetched again by index after the change of read-only. Typing then replaces "old"
  // whole, as the edit starts with its text selected.
  ASSERT_TRUE(list->Items()->Item(0)->EditCaption());
  EXPECT_TRUE(list->IsEditing());
  input().Type("new");
  input().Key(VK_RETURN);
  host().PumpUntilIdle();
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(list->Items()->Item(0)->Caption(), "new!");
}


// The folder list's shape: owner data, icons first, columns made when the report view is chosen,
// and a skinned list's header takeover, which happens only while ShowColumnHeaders is on.
class FolderList : public TListView {
 public:
  explicit FolderList(TComponent* owner) : TListView(owner) { SetOwnerData(true); }
  std::vector<HWND> takenOver;
  // Widths proposed for the header, noted before the takeover adds its four pixels.
  std::vector<int> asked;
  // Columns are rebuilt after the inherited call and just for the report view. Clearing first
  // keeps a second visit to the report at four columns instead of eight.
  void SetViewStyle(TViewStyle value) override {
    TListView::SetViewStyle(value);
    if (value != vsReport) return;
    Columns()->BeginUpdate();
    Columns()->Clear();
    for (const char* caption : {"Name", "Size", "Type", "Modified"}) Columns()->Add()->SetCaption(caption);
    Columns()->EndUpdate();
  }
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_PARENTNOTIFY && LOWORD(message.WParam) == WM_CREATE) {
      char name[81] = {};
      GetClassName(reinterpret_cast<HWND>(message.LParam), name, 80);
      if (std::string(name) == "SysHeader32" && ShowColumnHeaders()) TakeOver(reinterpret_cast<HWND>(message.LParam));
    }
    TListView::WndProc(message);
  }
  // The replacement procedure uses members of this object, and the header can still get messages
  // while the base class tears the window down. The previous procedure goes back first, so none of
  // them reaches members that no longer exist.
  ~FolderList() override {
    if (header_ && IsWindow(header_)) SetWindowProc(header_, previous_);
  }

 private:
  void TakeOver(HWND header) {
    // The earlier header gets its procedure back before header_ and previous_ are overwritten, and
    // just if its window still exists.
    if (header_ && IsWindow(header_)) SetWindowProc(header_, previous_);
    header_ = header;
    takenOver.push_back(header);
    previous_ = SetWindowProc(header, [this](HWND window, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
      // Sent before a new size takes effect, so raising cx here changes the size the header really
      // gets: a proposed 320 becomes 324. Moves without a size change are left alone. The message
      // ends here and does not reach the previous procedure.
      if (msg == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE)) {
          asked.push_back(pos->cx);
          pos->cx += 4;
        }
        return 0;
      }
      return CallWindowProc(previous_, window, msg, wParam, lParam);
    });
  }
  HWND header_ = nullptr;
  WNDPROC previous_ = nullptr;
};

TEST_F(ListViewGui, AFolderListTakesOverItsHeaderOnlyWhileColumnHeadersShow) {
  TestForm* form = MakeForm(360, 260);
  auto* list = Add<FolderList>(form, "folders", Bounds(10, 10, 320, 220));
  // An owner-data list is told just the number of items, and no OnData handler is needed for what
  // this test checks.
  list->Items()->SetCount(40);
  list->HandleNeeded();
  Pump();
  EXPECT_TRUE(list->takenOver.empty()) << "icons have no header";
  EXPECT_EQ(ListView_GetHeader(list->Handle()), nullptr);

  auto width = [](HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
  };
  list->SetViewStyle(vsReport);
  list->HandleNeeded();
  Pump();
  ASSERT_EQ(list->takenOver.size(), 1u);
  HWND header = list->takenOver.back();
  EXPECT_EQ(ListView_GetHeader(list->Handle()), header);
  EXPECT_EQ(Header_GetItemCount(header), 4);
  ASSERT_FALSE(list->asked.empty());
  // The window's real width is compared with the last proposal, which shows that the four added
  // pixels were applied and not merely requested.
  EXPECT_EQ(width(header), list->asked.back() + 4);

  // Headers off: the list makes none, so nothing is taken over; back on, the new one is.
  list->SetShowColumnHeaders(false);
  list->HandleNeeded();
  Pump();
  EXPECT_EQ(ListView_GetHeader(list->Handle()), nullptr);
  EXPECT_EQ(list->takenOver.size(), 1u);
  // The old header went with its window, so its handle is dead. The takeover therefore has nothing
  // to restore when the next header comes.
  EXPECT_FALSE(IsWindow(header));
  list->SetShowColumnHeaders(true);
  list->HandleNeeded();
  Pump();
  ASSERT_EQ(list->takenOver.size(), 2u);
  EXPECT_EQ(ListView_GetHeader(list->Handle()), list->takenOver.back());
  EXPECT_EQ(Header_GetItemCount(list->takenOver.back()), 4) << "the columns come back";
  // No Pump comes between the new bounds and the checks: the header is expected to be resized
  // within SetBounds.
  list->asked.clear();
  list->SetBounds(10, 10, 280, 200);
  ASSERT_FALSE(list->asked.empty());
  EXPECT_EQ(width(list->takenOver.back()), list->asked.back() + 4);
  // Back to icons and to the report again: a new header, taken over the same way.
  list->SetViewStyle(vsIcon);
  // HandleNeeded comes after both changes, and the count goes from two to three: passing through
  // icons adds no takeover of its own.
  list->SetViewStyle(vsReport);
  list->HandleNeeded();
  Pump();
  ASSERT_EQ(list->takenOver.size(), 3u);
  EXPECT_FALSE(IsWindow(list->takenOver[1]));
  EXPECT_EQ(ListView_GetHeader(list->Handle()), list->takenOver.back());
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

// Items whose Data is a heap block freed in OnDeletion: each block freed once, whichever way its
// item goes (the address sanitizer reports a leak or a second free).
class OwnedDataList : public ListViewGui {
 protected:
  struct Payload {
    int id;
  };
  // With window false the HandleNeeded call is left out, for the cases where items go before the
  // list has a window. The items own their payloads until OnDeletion frees them.
  TListView* MakeOwningList(int count, bool window) {
    TestForm* form = MakeForm(360, 260);
    auto* list = Add<TListView>(form, "owning", Bounds(10, 10, 320, 220));
    list->SetViewStyle(vsReport);
    list->Columns()->Add()->SetCaption("Name");
    list->OnDeletion = [this](TObject*, TListItem* item) {
      auto* payload = static_cast<Payload*>(item->Data);
      // Setting Data to null below turns a second announcement of the same item into a failed
      // check, and the early return of the assertion keeps it from freeing the block twice.
      ASSERT_NE(payload, nullptr) << "announced once, while its data is there";
      freed.push_back(payload->id);
      delete payload;
      item->Data = nullptr;
    };
    for (int i = 0; i < count; ++i) {
      TListItem* item = list->Items()->Add();
      item->SetCaption("clip " + std::to_string(i));
      item->Data = new Payload{i};
    }
    if (window) list->HandleNeeded();
    return list;
  }
  // Holds payload ids in the order of deletion. It is destroyed before form_, which belongs to a
  // base class, so the tests drop the form themselves while the handler can still write here.
  std::vector<int> freed;
};

TEST_F(OwnedDataList, EachItemsDataIsFreedOnceWhateverDeletesIt) {
  struct Case {
    const char* path;
    bool window;
    std::function<void(TListView*)> act;
    std::vector<int> freed;
  } cases[] = {
      {"Clear with a window", true, [](TListView* list) { list->Items()->Clear(); }, {0, 1, 2, 3}},
      {"Clear before there is a window", false, [](TListView* list) { list->Items()->Clear(); }, {0, 1, 2, 3}},
      {"Delete one by one from the front", true,
       [](TListView* list) {
         while (list->Items()->Count() > 0) list->Items()->Delete(0);
       },
       {0, 1, 2, 3}},
      {"Delete one by one from the back, without a window", false,
       [](TListView* list) {
         while (list->Items()->Count() > 0) list->Items()->Delete(list->Items()->Count() - 1);
       },
       {3, 2, 1, 0}},
      {"the control freed", true, [](TListView* list) { list->Free(); }, {0, 1, 2, 3}},
      {"the control freed before it had a window", false, [](TListView* list) { list->Free(); }, {0, 1, 2, 3}},
      {"the form freed with the control on it", true, [this](TListView*) { form_.reset(); }, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    freed.clear();
    TListView* list = MakeOwningList(4, c.window);
    // Several cases destroy the list or its form, so the pointer must not be used after this call.
    c.act(list);
    EXPECT_EQ(freed, c.freed);
    // Frees whatever the case left standing. In the last case the form is already gone and this
    // does nothing, so an unchanged log holds for every path.
    form_.reset();
    EXPECT_EQ(freed, c.freed) << "nothing announced twice";
  }
}

TEST_F(OwnedDataList, ANewWindowForTheListFreesNothing) {
  TListView* list = MakeOwningList(3, true);
  list->SetViewStyle(vsList);  // a new window
  // Changing the view and the selection mode may replace the window and its native items, but the
  // item objects and their data live on, so OnDeletion must stay silent.
  list->SetMultiSelect(true);
  EXPECT_TRUE(freed.empty());
  EXPECT_EQ(ListView_GetItemCount(list->Handle()), 3);
  list->Items()->Delete(1);
  EXPECT_EQ(freed, std::vector<int>{1});
  form_.reset();
  // Item 1 went by itself; freeing the form then releases the remaining two in list order, 0 and
  // 2.
  EXPECT_EQ(freed, (std::vector<int>{1, 0, 2}));
}

}  // namespace
}  // namespace ctltest
