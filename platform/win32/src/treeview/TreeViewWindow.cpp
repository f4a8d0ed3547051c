// The tree view class's procedure: items under handles, the rows that show (children of expanded
// items), selection and expansion by the user with notifications the parent may refuse, painting
// with buttons, lines and the image lists it is given, the scroll state in rows and pixels and the
// window's bars shown while there is something to scroll, label editing in an "EDIT" child.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../common/ClassWindows.h"
#include "../common/LabelEdit.h"
#include "../common/TypeAhead.h"
#include "win32/Clock.h"
#include "win32/IniDocument.h"
#include "win32/Input.h"
#include "win32/ScopedSaveDC.h"
#include "win32/TreeView.h"
#include "win32/WindowFrame.h"

namespace platform::treeview {
namespace {

// The two bits the tree adds to its WM_GETDLGCODE answer, so that a dialog leaves the arrow keys
// and typed characters to it instead of using them to move between controls.
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantChars = 0x0080;
// Odd on purpose of the drawing: half of 9 is 4, so the box reaches four pixels to each side of
// its centre and the sign sits exactly on the middle pixel.
constexpr int kButtonSize = 9;
// One step of the sideways bar's arrows, in pixels.
constexpr int kSidewaysLine = 8;
// A click on the selected item's label edits it once the double-click time has passed.
constexpr UINT_PTR kEditTimer = 0x7EE1;

// One node of the tree, owned by its parent's kids or by roots_. Its address is the handle given
// to callers, which works because the unique_ptr can move within or between lists while the item
// itself stays in place.
struct Item {
  std::string text;
  int image = 0;
  int selectedImage = 0;
  // Holds the state image bits alone; Insert and TVM_SETITEM mask the rest away. The image index
  // is state >> 12, so 0x2000 means image 2 and 0 means none. Expanded and selected are put
  // together from the other fields when somebody asks.
  UINT state = 0;
  int children = 0;  // what TVIF_CHILDREN said: 1 shows a button before there are children
  LPARAM param = 0;
  Item* parent = nullptr;
  std::vector<std::unique_ptr<Item>> kids;
  bool expanded = false;
  // Set by the first expansion: later expansions asked for in code tell the parent nothing.
  bool expandedOnce = false;
  bool asking = false;  // its TVN_ITEMEXPANDING is out: a request from the parent then asks nothing
  int textWidth = -1;  // measured once per text and font
};

// Who asks for an expansion: the user and the reveal of an item (selecting it, making it visible)
// always ask the parent; TVM_EXPAND only until the item has been expanded once.
enum class ExpandBy { kUser, kReveal, kMessage };

// The state of one tree window, entered through Handle. A notification runs the parent's code,
// which may send messages back and delete items, so an Item pointer kept across one has to be
// looked up in live_ before it is read. rows_ and widest_ are caches rebuilt on demand, while
// shownCount_ is adjusted on the spot and must match the expansion flags.
class TreeViewWindow {
 public:
  explicit TreeViewWindow(HWND window) : window_(window) {
    style_ = DWORD(GetWindowLong(window, GWL_STYLE));
    // Two pixels of air are added to the font's row and the result never drops below 16: a font
    // row of 13 gives 16, one of 16 gives 18.
    itemHeight_ = std::max(16, FontRowHeight(nullptr, 16) + 2);
  }
  // The measuring DC exists only if some text was measured. The font and the image lists are just
  // handles received by message, so they are not destroyed here.
  ~TreeViewWindow() {
    if (measure_) DeleteDC(measure_);
  }
  TreeViewWindow(const TreeViewWindow&) = delete;
  TreeViewWindow& operator=(const TreeViewWindow&) = delete;
  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  HWND EditLabel(Item* item);
  void EndEdit(bool accept);

 private:
  HTREEITEM HandleOf(const Item* item) const { return reinterpret_cast<HTREEITEM>(const_cast<Item*>(item)); }
  // Compares the address with the known items and does not read through it, so null, TVI_ROOT or
  // the handle of an item already removed yields null instead of a bad access.
  Item* From(HTREEITEM handle) const {
    auto* item = reinterpret_cast<Item*>(handle);
    return live_.count(item) ? item : nullptr;
  }
  // A null parent stands for the top level, which lets inserting, deleting, sorting and walking
  // treat roots and children alike.
  std::vector<std::unique_ptr<Item>>& Siblings(Item* parent) { return parent ? parent->kids : roots_; }
  // A caller that fills branches on demand sets children to 1 while kids is still empty; the
  // button then lets the user open the item and trigger TVN_ITEMEXPANDING. Real kids give a button
  // whatever children says.
  bool HasButton(const Item* item) const { return !item->kids.empty() || item->children > 0; }
  int Level(const Item* item) const {
    int level = 0;
    for (const Item* p = item->parent; p; p = p->parent) ++level;
    return level;
  }
  // The rows that show, top to bottom: kept, and rebuilt only after the expansion or the order of
  // shown items changed; their number is kept exactly at every change.
  const std::vector<Item*>& Rows() const;
  void AddRows(const std::vector<std::unique_ptr<Item>>& items, std::vector<Item*>& rows) const;
  int RowCount() const { return shownCount_; }
  int RowOf(const Item* item) const;
  // Looks at the ancestors only: the item's own flag does not matter, and a shown item may still
  // be scrolled out of the window. A top-level item always counts as shown.
  bool IsShown(const Item* item) const {
    for (const Item* p = item->parent; p; p = p->parent)
      if (!p->expanded) return false;
    return true;
  }
  // The rows an expanded item shows below itself.
  int ShownUnder(const Item* item) const;
  void RowsChanged() {
    rowsValid_ = false;
    widestValid_ = false;
  }
  int FullRows() const;
  RECT Client() const {
    RECT client;
    GetClientRect(window_, &client);
    return client;
  }
  // Where the item's images and text start, in pixels before sideways scrolling. With a step of
  // 19, a child of a root starts at 19, or at 38 with TVS_LINESATROOT, which gives the roots a
  // column for their own lines and buttons.
  int Indent(const Item* item) const {
    const bool root = (style_ & TVS_LINESATROOT) != 0;
    return (Level(item) + (root ? 1 : 0)) * indent_;
  }
  RECT ItemRect(const Item* item, bool textOnly) const;

  HTREEITEM Insert(const TVINSERTSTRUCT* insert);
  void Delete(Item* item);
  void Forget(Item* item);
  // Takes a forgotten item (and its children) out of its parent's list and the rows.
  void Unlink(Item* item);
  // The place of an item among its siblings (their number when it is not there).
  static std::size_t IndexIn(const std::vector<std::unique_ptr<Item>>& list, const Item* item);
  bool Expand(Item* item, WPARAM action, ExpandBy by);
  // Expands the collapsed parents of an item, top down; false when the parent refused one.
  bool RevealParents(Item* item);
  void ExpandAll(Item* item);
  bool Select(Item* item, UINT action);
  LRESULT Notify(UINT code, UINT action, Item* oldItem, Item* newItem);
  LRESULT NotifyHeader(NMHDR& header);
  void FillItem(const Item* item, TVITEM& out) const;
  void SetTop(int top);
  void SetLeft(int left);
  void EnsureVisible(Item* item);
  void UpdateScroll();
  void SetBar(int bar, int max, int page, int position);
  void Invalidate() { InvalidateRect(window_, nullptr, TRUE); }
  UINT HitTest(POINT point, Item** hit) const;
  void OnButtonDown(int x, int y, bool doubleClick);
  void OnKeyDown(WPARAM key);
  void OnChar(char32_t c);
  void OnScroll(bool vertical, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc);
  int TextWidth(Item* item) const;
  int RowWidth(Item* item) const;
  int Widest() const;
  // Takes a shown row's width into the widest and the number of rows that wide.
  void CountWidth(int width) const;
  void CancelPendingEdit();

  HWND window_;
  DWORD style_ = 0;
  std::vector<std::unique_ptr<Item>> roots_;
  // The items from Insert until Forget. Membership is what makes a handle valid, and TVM_GETCOUNT
  // answers with its size.
  std::set<Item*> live_;
  // While rowsValid_ is false this may still hold pointers to deleted items, so read it through
  // Rows() or check the flag first.
  mutable std::vector<Item*> rows_;
  mutable bool rowsValid_ = true;
  int shownCount_ = 0;
  mutable int widest_ = 0;
  mutable int widestRows_ = 0;  // how many shown rows are that wide
  mutable bool widestValid_ = true;
  mutable HDC measure_ = nullptr;
  Item* selected_ = nullptr;
  TypeAhead typeAhead_;
  // The key whose characters come next: the keypad's signs expand and collapse, the same signs
  // typed elsewhere are part of a name.
  WPARAM lastKeyDown_ = 0;
  // The index in Rows() of the first row drawn, while left_ counts pixels. SetTop and SetLeft keep
  // both within what can be scrolled.
  int top_ = 0;
  int left_ = 0;
  int indent_ = 19;
  int itemHeight_ = 16;
  HFONT font_ = nullptr;
  HIMAGELIST images_ = nullptr;
  HIMAGELIST stateImages_ = nullptr;
  bool focused_ = false;
  bool redraw_ = true;
  // Showing or hiding a bar changes the client size and can bring WM_SIZE back into this window;
  // the flag makes the UpdateScroll called from there return at once.
  bool updatingScroll_ = false;
  HWND edit_ = nullptr;
  // The item whose label edit_ covers. It may be gone from live_ while Forget closes the edit, so
  // EndEdit looks it up before using it.
  Item* editing_ = nullptr;
  Item* pendingEdit_ = nullptr;  // clicked on its label while selected: edited when the timer fires
  // Set while EndEdit runs: its notification and the destruction of the edit, which may lose the
  // focus, can lead back into EndEdit.
  bool ending_ = false;
};

TreeViewWindow* FindWindowState(HWND window) { return ClassWindows<TreeViewWindow>::Find(window); }

// Walks depth first, each item before its children. With A expanded over A1 and A2, and B after
// it, the rows are A, A1, A2, B. Children of a collapsed item are skipped even where they are
// expanded themselves.
void TreeViewWindow::AddRows(const std::vector<std::unique_ptr<Item>>& items, std::vector<Item*>& rows) const {
  for (const auto& item : items) {
    rows.push_back(item.get());
    if (item->expanded) AddRows(item->kids, rows);
  }
}

// The reference is to the cache itself. An insertion, deletion or expansion, including one the
// parent makes during a notification, can change what it holds, so take what is needed before
// notifying.
const std::vector<Item*>& TreeViewWindow::Rows() const {
  if (!rowsValid_) {
    rows_.clear();
    rows_.reserve(std::size_t(shownCount_));
    AddRows(roots_, rows_);
    rowsValid_ = true;
  }
  return rows_;
}

// An expanded item with two children, one of them expanded over three more, gives 1 + 3 + 1 = 5. A
// collapsed item gives 0, so callers that change the flag must ask while the item is still, or
// already, expanded.
int TreeViewWindow::ShownUnder(const Item* item) const {
  if (!item->expanded) return 0;
  int count = 0;
  for (const auto& kid : item->kids) count += 1 + ShownUnder(kid.get());
  return count;
}

// Gives -1 for an item under a collapsed parent. The search is linear in the shown rows, and the
// cheaper IsShown test comes first so that a hidden item does not cause a rebuild.
int TreeViewWindow::RowOf(const Item* item) const {
  if (!IsShown(item)) return -1;
  const std::vector<Item*>& rows = Rows();
  auto it = std::find(rows.begin(), rows.end(), item);
  return it == rows.end() ? -1 : int(it - rows.begin());
}

// The division drops a row that is cut off at the bottom: 100 pixels with rows of 18 give 5. A
// very low window gives 0, which is why callers that scroll or page raise it to at least 1.
int TreeViewWindow::FullRows() const {
  const RECT client = Client();
  return std::max(0, int(client.bottom - client.top) / itemHeight_);
}

// The width is kept in the item, where -1 means it has to be measured. Hidden items are not
// measured until a width is asked for.
int TreeViewWindow::TextWidth(Item* item) const {
  if (item->textWidth >= 0) return item->textWidth;
  // One measuring DC for the window's life: a DC per row made inserting quadratic.
  if (!measure_) measure_ = CreateCompatibleDC(nullptr);
  // The earlier font is selected back afterwards so that font_ does not stay in this long-lived
  // DC; its owner could not properly delete a font that is still selected.
  HGDIOBJ previous = SelectObject(measure_, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
  SIZE size{};
  GetTextExtentPoint32(measure_, item->text.c_str(), int(item->text.size()), &size);
  SelectObject(measure_, previous);
  // Paint starts the text two pixels inside the label, so the four extra pixels leave two on each
  // side.
  item->textWidth = size.cx + 4;
  return item->textWidth;
}

// In client coordinates, so scrolling is already taken off: row 5 with top_ at 3 and rows of 18
// spans 36 to 54. The item must be shown, as a row of -1 would give a rectangle that belongs to no
// row; a shown item outside the window gets one outside the client.
RECT TreeViewWindow::ItemRect(const Item* item, bool textOnly) const {
  const int row = RowOf(item);
  RECT rect{0, (row - top_) * itemHeight_, Client().right, (row - top_ + 1) * itemHeight_};
  if (textOnly) {
    int x = Indent(item) - left_;
    // A state image takes room only in items that have one, but the normal image list indents the
    // text of every item. Paint advances its x by the same amounts, so hit tests and the label
    // edit land on the drawn text.
    int imageWidth = 0, imageHeight = 0;
    if (stateImages_ && ImageList_GetIconSize(stateImages_, &imageWidth, &imageHeight) && (item->state >> 12))
      x += imageWidth;
    if (images_ && ImageList_GetIconSize(images_, &imageWidth, &imageHeight)) x += imageWidth + 2;
    rect.left = x;
    rect.right = x + TextWidth(const_cast<Item*>(item));
  }
  return rect;
}

// An unknown parent handle refuses the item with null, whereas an unknown hInsertAfter, or one
// under another parent, just appends it.
HTREEITEM TreeViewWindow::Insert(const TVINSERTSTRUCT* insert) {
  if (!insert) return nullptr;
  Item* parent = nullptr;
  if (insert->hParent && insert->hParent != TVI_ROOT) {
    parent = From(insert->hParent);
    if (!parent) return nullptr;
  }
  auto made = std::make_unique<Item>();
  const TVITEM& source = insert->item;
  if (source.mask & TVIF_TEXT) made->text = source.pszText ? source.pszText : "";
  if (source.mask & TVIF_IMAGE) made->image = source.iImage;
  if (source.mask & TVIF_SELECTEDIMAGE) made->selectedImage = source.iSelectedImage;
  if (source.mask & TVIF_PARAM) made->param = source.lParam;
  if (source.mask & TVIF_CHILDREN) made->children = source.cChildren;
  // Expansion and selection cannot be set by inserting: they have to go through Expand and Select,
  // which keep the row count and tell the parent.
  if (source.mask & TVIF_STATE) made->state = source.state & source.stateMask & TVIS_STATEIMAGEMASK;
  made->parent = parent;
  auto& siblings = Siblings(parent);
  std::size_t at = siblings.size();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = 0;
  } else if (insert->hInsertAfter == TVI_SORT) {
    // Steps past each sibling that sorts before or equal to the new text, so an equal one goes
    // last: another "b" put into a, b, c lands at index 2. The place is right only if the siblings
    // are already in order.
    at = 0;
    const std::string key = FoldCase(made->text);
    while (at < siblings.size() && FoldCase(siblings[at]->text) <= key) ++at;
  } else if (insert->hInsertAfter && insert->hInsertAfter != TVI_LAST) {
    if (Item* after = From(insert->hInsertAfter); after && after->parent == parent) at = IndexIn(siblings, after) + 1;
  }
  // The pointer is taken now because made is empty once it has been moved into the list.
  Item* item = made.get();
  live_.insert(item);
  siblings.insert(siblings.begin() + std::ptrdiff_t(at), std::move(made));
  if (IsShown(item)) {
    ++shownCount_;
    // A row added after the last one keeps the rows; one anywhere else rebuilds them when next asked.
    bool last = true;
    // The new row is the bottom one only if the item and each of its ancestors are last in their
    // lists. A child appended to the first of two roots fails at that root, since the second
    // root's row comes below it.
    for (const Item* p = item; p && last; p = p->parent) last = Siblings(p->parent).back().get() == p;
    if (rowsValid_ && last) rows_.push_back(item);
    else rowsValid_ = false;
    // Adding can only widen the view or add one more row of the widest width, so a valid maximum
    // is updated in place. An invalid one is left alone, because Widest will count this row when
    // it rebuilds.
    if (widestValid_) CountWidth(RowWidth(item));
    UpdateScroll();
    Invalidate();
  } else if (parent->kids.size() == 1 && IsShown(parent)) {
    // A parent surely exists here, as an item without one counts as shown and took the branch
    // above.
    Invalidate();  // its parent's button appears
  }
  return HandleOf(item);
}

// Announces an item and its children and drops them from live_, but frees nothing: the memory
// stays good until the caller erases the item from its list. Each notice goes out while its item
// is still in live_, so the parent can still query the handle it is told about.
void TreeViewWindow::Forget(Item* item) {
  for (auto& kid : item->kids) Forget(kid.get());
  // The parent hears of each item before it goes, children first.
  NMTREEVIEW notice;
  notice.hdr.code = TVN_DELETEITEM;
  FillItem(item, notice.itemOld);
  NotifyHeader(notice.hdr);
  // Otherwise the timer would later find a pointer to a deleted item.
  if (item == pendingEdit_) CancelPendingEdit();
  live_.erase(item);
  // After the erase on purpose: EndEdit no longer finds the item and so closes the edit without
  // sending TVN_ENDLABELEDIT for it.
  if (item == editing_) EndEdit(false);
}

std::size_t TreeViewWindow::IndexIn(const std::vector<std::unique_ptr<Item>>& list, const Item* item) {
  // From both ends at once: the first and the last items, the ones callers add after and delete
  // most, cost a step or two.
  for (std::size_t front = 0, back = list.size(); front < back; ++front) {
    if (list[front].get() == item) return front;
    if (list[--back].get() == item) return back;
  }
  return list.size();
}

// Call it after Forget and while the item is still in its list. Everything read from the item or
// its children has to come first, because the erase at the end destroys them.
void TreeViewWindow::Unlink(Item* item) {
  if (IsShown(item)) {
    const int gone = 1 + ShownUnder(item);
    shownCount_ -= gone;
    // The last row going keeps the rows; a row narrower than the widest keeps the width.
    if (rowsValid_ && gone == 1 && !rows_.empty() && rows_.back() == item) rows_.pop_back();
    else rowsValid_ = false;
    // When a whole branch goes, its widths are not looked at one by one and the maximum is
    // recomputed later. For a single row the count decides: with two rows of 120, removing one
    // keeps 120 with a count of 1, and removing the other invalidates it.
    if (widestValid_ && gone > 1) widestValid_ = false;
    else if (widestValid_ && RowWidth(item) >= widest_ && --widestRows_ <= 0) widestValid_ = false;
  }
  auto& list = Siblings(item->parent);
  if (const std::size_t at = IndexIn(list, item); at < list.size()) list.erase(list.begin() + std::ptrdiff_t(at));
}

// A null item empties the tree. Otherwise the order is fixed: move the selection off the branch,
// announce the items, unlink them, then report the new selection and bring the scroll position
// back into range.
void TreeViewWindow::Delete(Item* item) {
  if (!item) {
    const bool hadSelection = selected_ != nullptr;
    // Cleared before the items are announced, so no TVN_DELETEITEM describes its item as selected.
    selected_ = nullptr;
    for (auto& root : roots_) Forget(root.get());
    roots_.clear();
    rows_.clear();
    rowsValid_ = widestValid_ = true;
    shownCount_ = widest_ = widestRows_ = 0;
    top_ = left_ = 0;
    if (hadSelection) Notify(TVN_SELCHANGED, TVC_UNKNOWN, nullptr, nullptr);
    UpdateScroll();
    Invalidate();
    return;
  }
  // Deleting the selected item (or one above it) selects a neighbour first: the next sibling, the
  // previous one, else the parent.
  bool selectionGoes = false;
  // Climbs from the selection to its root; meeting the item on the way means the selection sits on
  // it or inside its branch.
  for (Item* p = selected_; p; p = p->parent)
    if (p == item) selectionGoes = true;
  if (selectionGoes) {
    auto& siblings = Siblings(item->parent);
    // Among A, B and C, deleting B picks C and deleting C picks B. An only child falls back to its
    // parent, and the only root leaves nothing selected.
    Item* neighbour = item->parent;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].get() != item) continue;
      if (i + 1 < siblings.size()) neighbour = siblings[i + 1].get();
      else if (i > 0) neighbour = siblings[i - 1].get();
    }
    // Set directly and not through Select, so there is no TVN_SELCHANGING and the parent cannot
    // refuse. TVN_SELCHANGED follows once the item is unlinked, with no old item because that one
    // is gone.
    selected_ = neighbour;
    Forget(item);
    Unlink(item);
    Notify(TVN_SELCHANGED, TVC_UNKNOWN, nullptr, neighbour);
  } else {
    Forget(item);
    Unlink(item);
  }
  // Asking for the current position again clamps it to the smaller tree: with 10 full rows, going
  // from 20 rows to 15 pulls a top of 10 back to 5. SetTop does nothing more if the position still
  // fits, hence the explicit update after it.
  SetTop(top_);
  UpdateScroll();
  Invalidate();
}

LRESULT TreeViewWindow::NotifyHeader(NMHDR& header) { return NotifyParent(window_, header); }

// A null item gives a null handle and zeros. Text is not included; the label notifications add it
// themselves.
void TreeViewWindow::FillItem(const Item* item, TVITEM& out) const {
  out.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
  out.hItem = item ? HandleOf(item) : nullptr;
  out.lParam = item ? item->param : 0;
  out.state = item ? ((item->expanded ? TVIS_EXPANDED : 0) | (item->expandedOnce ? TVIS_EXPANDEDONCE : 0) |
                      (item == selected_ ? TVIS_SELECTED : 0))
                   : 0;
}

// Returns the parent's answer, where nonzero refuses for TVN_ITEMEXPANDING and TVN_SELCHANGING.
// The two items are described as they are at the time of the call, so whether it comes before or
// after a change matters.
LRESULT TreeViewWindow::Notify(UINT code, UINT action, Item* oldItem, Item* newItem) {
  NMTREEVIEW notice;
  notice.hdr.code = code;
  notice.action = action;
  FillItem(oldItem, notice.itemOld);
  FillItem(newItem, notice.itemNew);
  return NotifyHeader(notice.hdr);
}

// Opens, closes or toggles an item. The parent is asked first where by calls for it, then the flag
// and the row count change together, a selection inside a closed branch moves up to the item, and
// the parent is told. False means refused, deleted meanwhile, nothing to open, or already
// collapsed.
bool TreeViewWindow::Expand(Item* item, WPARAM action, ExpandBy by) {
  if (!item) return false;
  // TVE_TOGGLE consists of the collapse and expand bits together, so it serves as the mask that
  // strips TVE_COLLAPSERESET and as the value to compare with.
  const WPARAM kind = action & TVE_TOGGLE;
  const bool open = kind == TVE_TOGGLE ? !item->expanded : kind == TVE_EXPAND;
  if (!open && (action & TVE_COLLAPSERESET)) {
    // Collapsed with its children gone: the next expansion asks the parent again.
    if (item->expanded) Expand(item, TVE_COLLAPSE, by);
    if (item->expanded || !live_.count(item)) return false;
    // Collapsed, the children hold neither rows nor the selection; they go in order.
    std::vector<std::unique_ptr<Item>> kids = std::move(item->kids);
    // A moved-from vector is only promised to be valid, so it is cleared to be surely empty. From
    // here on the item has no children while the parent hears of each one; they are freed when the
    // local list goes.
    item->kids.clear();
    for (auto& kid : kids) Forget(kid.get());
    item->expandedOnce = false;
    Invalidate();
    return true;
  }
  // Expanding an expanded item succeeds; collapsing a collapsed one does not.
  if (open == item->expanded) return open;
  if (open && !HasButton(item)) return false;
  const UINT act = open ? UINT(TVE_EXPAND) : UINT(TVE_COLLAPSE);
  // A user who reopens an item makes the parent hear of it each time; a second TVM_EXPAND is
  // silent. The asking flag stops a loop when the parent answers TVN_ITEMEXPANDING by expanding
  // the same item itself.
  const bool notify = (by != ExpandBy::kMessage || !item->expandedOnce) && !item->asking;
  if (notify) {
    // The parent may fill the item's children here, or refuse.
    item->asking = true;
    const LRESULT refused = Notify(TVN_ITEMEXPANDING, act, nullptr, item);
    // The parent may have deleted the item in its handler, in which case not even the asking flag
    // may be written.
    if (!live_.count(item)) return false;
    item->asking = false;
    if (refused) return false;
  }
  // Looked at again because the parent may have opened or closed the item itself during the
  // notice. The row count was adjusted then, and doing it twice would leave it wrong.
  if (item->expanded != open) {
    const bool shown = IsShown(item);
    // The rows are subtracted before the flag is cleared and added after it is set, because
    // ShownUnder answers 0 for a collapsed item. In a hidden branch the flag changes without
    // touching the count.
    if (!open && shown) shownCount_ -= ShownUnder(item);
    item->expanded = open;
    if (open && shown) shownCount_ += ShownUnder(item);
    RowsChanged();
  }
  if (open) item->expandedOnce = true;
  if (!open) {
    // A collapsed branch cannot hold the selection.
    for (Item* p = selected_ ? selected_->parent : nullptr; p; p = p->parent) {
      if (p == item) {
        Select(item, TVC_UNKNOWN);
        break;
      }
    }
  }
  if (notify && live_.count(item)) Notify(TVN_ITEMEXPANDED, act, nullptr, item);
  SetTop(top_);
  UpdateScroll();
  Invalidate();
  return true;
}

// The closed ancestors are gathered from the inside out and opened in reverse, outermost first.
// Each opening may run parent code that deletes one of those still waiting, so each is looked up
// before use, and the item itself at the end.
bool TreeViewWindow::RevealParents(Item* item) {
  std::vector<Item*> closed;
  for (Item* p = item->parent; p; p = p->parent)
    if (!p->expanded) closed.push_back(p);
  for (auto it = closed.rbegin(); it != closed.rend(); ++it) {
    if (!live_.count(*it) || !Expand(*it, TVE_EXPAND, ExpandBy::kReveal)) return false;
  }
  return live_.count(item) != 0;
}

// Opens a whole branch, asking the parent for each closed item as if the user had opened it. A
// refusal leaves out that item's branch, and its siblings still get their turn.
void TreeViewWindow::ExpandAll(Item* item) {
  if (!live_.count(item)) return;
  if (!item->expanded && HasButton(item) && !Expand(item, TVE_EXPAND, ExpandBy::kUser)) return;
  if (!item->expanded) return;
  // By index: the parent may add or remove children while each expands.
  for (std::size_t i = 0; live_.count(item) && i < item->kids.size(); ++i) ExpandAll(item->kids[i].get());
}

// A null item clears the selection, and selecting the current one succeeds without a notice. The
// parents are opened before the parent window is asked, so a refused selection can still leave
// them expanded.
bool TreeViewWindow::Select(Item* item, UINT action) {
  if (item == selected_) return true;
  if (item && !RevealParents(item)) return false;
  if (Notify(TVN_SELCHANGING, action, selected_, item)) return false;
  if (item && !live_.count(item)) return false;
  // Read only now because the parent may have changed the selection while it was being asked.
  Item* old = selected_;
  selected_ = item;
  if (item) EnsureVisible(item);
  UpdateScroll();
  Invalidate();
  Notify(TVN_SELCHANGED, action, old, item);
  return true;
}

// With 20 rows and 6 that fit, the top row can be at most 14. Callers may pass any value, even far
// past the end, and rely on the clamp; a window lower than one row still scrolls to the last row.
void TreeViewWindow::SetTop(int top) {
  top = std::clamp(top, 0, std::max(0, RowCount() - std::max(1, FullRows())));
  if (top == top_) return;
  top_ = top;
  UpdateScroll();
  Invalidate();
}

// The right edge of the row's content before scrolling, plus two pixels. The parts are those
// ItemRect adds up, so the sideways range reaches the end of the longest label.
int TreeViewWindow::RowWidth(Item* item) const {
  int imageWidth = 0, stateWidth = 0, height = 0;
  if (images_ && ImageList_GetIconSize(images_, &imageWidth, &height)) imageWidth += 2;
  if (stateImages_ && (item->state >> 12)) ImageList_GetIconSize(stateImages_, &stateWidth, &height);
  return Indent(item) + stateWidth + imageWidth + TextWidth(item) + 2;
}

// Widths of 80, 120 and 120 leave a maximum of 120 with a count of 2. The count is what lets
// Unlink drop one of several widest rows without a new pass.
void TreeViewWindow::CountWidth(int width) const {
  if (width > widest_) {
    widest_ = width;
    widestRows_ = 1;
  } else if (width == widest_) {
    ++widestRows_;
  }
}

int TreeViewWindow::Widest() const {
  if (!widestValid_) {
    // Each row's text keeps its measure: this only adds up.
    widest_ = widestRows_ = 0;
    for (Item* item : Rows()) CountWidth(RowWidth(item));
    widestValid_ = true;
  }
  return widest_;
}

// With rows 300 wide in a client of 200 the range is 0 to 100; if everything fits it is just 0.
void TreeViewWindow::SetLeft(int left) {
  left = std::clamp(left, 0, std::max(0, Widest() - int(Client().right)));
  if (left == left_) return;
  left_ = left;
  UpdateScroll();
  Invalidate();
}

// Scrolls as little as possible: a row above the view becomes the first, one below becomes the
// last full row. With 10 full rows and top_ at 0, row 12 gives a top of 3, showing 3 to 12. If a
// parent refuses to open, nothing scrolls.
void TreeViewWindow::EnsureVisible(Item* item) {
  if (!RevealParents(item)) return;
  const int row = RowOf(item);
  if (row < top_) SetTop(row);
  else if (row >= top_ + std::max(1, FullRows())) SetTop(row - std::max(1, FullRows()) + 1);
}

// Does nothing while redraw_ is off, which keeps a long run of inserts from updating the bars each
// time.
void TreeViewWindow::UpdateScroll() {
  if (!redraw_ || updatingScroll_) return;
  updatingScroll_ = true;
  const int rows = RowCount();
  // Showing a bar takes room from the client, which may call for the other bar: settle in two rounds.
  for (int round = 0; round < 2; ++round) {
    const int widest = Widest();
    // A bar's maximum is inclusive, so 20 rows make a range of 0 to 19. The ranges are recorded
    // even with TVS_NOSCROLL; that style only skips showing the bars.
    SetBar(SB_VERT, std::max(0, rows - 1), FullRows(), top_);
    SetBar(SB_HORZ, std::max(0, widest - 1), std::max<int>(0, Client().right), left_);
    if (style_ & TVS_NOSCROLL) break;
    // The bars show while there is something to scroll, whatever styles the window was made with.
    const DWORD style = DWORD(GetWindowLong(window_, GWL_STYLE));
    // A bar is also kept while the view is scrolled away from the start, so that the user has a
    // way back.
    const bool needV = rows > FullRows() || top_ > 0;
    const bool needH = widest > Client().right || left_ > 0;
    const bool changeV = needV != ((style & WS_VSCROLL) != 0), changeH = needH != ((style & WS_HSCROLL) != 0);
    if (!changeV && !changeH) break;
    if (changeV) ShowScrollBar(window_, SB_VERT, needV);
    if (changeH) ShowScrollBar(window_, SB_HORZ, needH);
  }
  updatingScroll_ = false;
}

// Compares first, since most calls change nothing and would otherwise repaint the window and its
// frame for no reason.
void TreeViewWindow::SetBar(int bar, int max, int page, int position) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  GetScrollInfo(window_, bar, &info);
  if (info.nMin == 0 && info.nMax == max && info.nPage == UINT(page) && info.nPos == position) return;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = UINT(page);
  info.nPos = position;
  SetScrollInfo(window_, bar, &info, FALSE);
  // The bar shows its new state with the next paint: a bar drawn on every insert cost more than
  // the insert.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// Takes client coordinates. The item is handed back for a hit anywhere along its row, including
// the indent and the space right of the text, and stays null only for TVHT_NOWHERE.
UINT TreeViewWindow::HitTest(POINT point, Item** hit) const {
  *hit = nullptr;
  const std::vector<Item*>& rows = Rows();
  // A negative y needs its own test: integer division rounds towards zero, so -5 / 18 would be 0
  // and hit the top row.
  const int row = point.y < 0 ? -1 : top_ + point.y / itemHeight_;
  if (row < 0 || row >= int(rows.size())) return TVHT_NOWHERE;
  Item* item = rows[std::size_t(row)];
  *hit = item;
  const int x = point.x + left_;
  const int indent = Indent(item);
  const bool buttons = (style_ & TVS_HASBUTTONS) && (item->parent || (style_ & TVS_LINESATROOT));
  if (x < indent) {
    // The button owns the last indent step before the content. With a step of 19 and an indent of
    // 38, x from 19 to 37 hits it, which is easier to click than the drawn box.
    if (buttons && HasButton(item) && x >= indent - indent_) return TVHT_ONITEMBUTTON;
    return TVHT_ONITEMINDENT;
  }
  const RECT text = ItemRect(item, true);
  if (point.x >= text.right) return TVHT_ONITEMRIGHT;
  return point.x >= text.left ? TVHT_ONITEMLABEL : TVHT_ONITEMICON;
}

void TreeViewWindow::OnButtonDown(int x, int y, bool doubleClick) {
  if (edit_) EndEdit(true);
  CancelPendingEdit();
  // Noted before the focus is taken, so a click that merely brings the focus to the tree does not
  // start a label edit.
  const bool hadFocus = GetFocus() == window_;
  if (!hadFocus) SetFocus(window_);
  Item* item = nullptr;
  const UINT where = HitTest(POINT{x, y}, &item);
  if (!item) return;
  if (where == TVHT_ONITEMBUTTON) {
    Expand(item, TVE_TOGGLE, ExpandBy::kUser);
    return;
  }
  // Noted before Select, which would make it true for a first click as well.
  const bool wasSelected = item == selected_;
  Select(item, TVC_BYMOUSE);
  // Select may have been refused, or the item deleted by the parent. The pointer is only compared
  // here, and the item is used again only if it really is the selection.
  if (doubleClick && selected_ == item) {
    Expand(item, TVE_TOGGLE, ExpandBy::kUser);
    return;
  }
  // A second, slow click on the label of the focused selection edits it; a double click before the
  // timer fires toggles instead.
  if (!doubleClick && wasSelected && hadFocus && where == TVHT_ONITEMLABEL && (style_ & TVS_EDITLABELS)) {
    pendingEdit_ = item;
    SetTimer(window_, kEditTimer, GetDoubleClickTime(), nullptr);
  }
}

// A window timer keeps firing until it is killed, so WM_TIMER calls this too and the delay runs
// just once.
void TreeViewWindow::CancelPendingEdit() {
  if (!pendingEdit_) return;
  pendingEdit_ = nullptr;
  KillTimer(window_, kEditTimer);
}

// Starts an edit over the label unless the parent answers TVN_BEGINLABELEDIT with nonzero. An edit
// already open is accepted first, and that can run parent code which deletes the item, hence the
// lookup that follows.
HWND TreeViewWindow::EditLabel(Item* item) {
  if (edit_) EndEdit(true);
  CancelPendingEdit();
  if (!item || !live_.count(item)) return nullptr;
  if (GetFocus() != window_) SetFocus(window_);
  NMTVDISPINFO info;
  info.hdr.code = TVN_BEGINLABELEDIT;
  FillItem(item, info.item);
  info.item.mask |= TVIF_TEXT;
  info.item.pszText = item->text.data();
  if (NotifyHeader(info.hdr) != 0 || !IsWindow(window_) || !live_.count(item)) return nullptr;
  // Has to come before the rectangle is taken, as scrolling moves the label.
  EnsureVisible(item);
  RECT label = ItemRect(item, true);
  label.right = std::max(label.right, label.left + 60);
  editing_ = item;
  // The callback keeps the window handle and looks the tree up again, because the tree may be gone
  // when it runs. It also compares the edit, so a late call from an earlier edit does not end the
  // current one.
  const HWND tree = window_;
  edit_ = BeginLabelEdit(window_, label, item->text, font_, [tree](HWND edit, bool accept) {
    TreeViewWindow* owner = FindWindowState(tree);
    if (owner && owner->edit_ == edit) owner->EndEdit(accept);
  });
  if (!edit_) editing_ = nullptr;
  return edit_;
}

// Closes the edit and tells the parent, with the typed text or with a null text when cancelled.
// The item takes the text only if it was accepted and the parent answered nonzero. Nothing happens
// when no edit is open.
void TreeViewWindow::EndEdit(bool accept) {
  if (!edit_ || ending_) return;
  ending_ = true;
  const HWND edit = edit_;
  Item* item = live_.count(editing_) ? editing_ : nullptr;
  // Read before anything else, while the edit window still exists.
  std::string typed = LabelEditText(edit);
  if (item) {
    NMTVDISPINFO info;
    info.hdr.code = TVN_ENDLABELEDIT;
    FillItem(item, info.item);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = accept ? typed.data() : nullptr;
    info.item.cchTextMax = int(typed.size()) + 1;
    const LRESULT keep = NotifyHeader(info.hdr);
    if (accept && keep && live_.count(item)) {
      item->text = typed;
      UpdateScroll();
      Invalidate();
    }
  }
  // Cleared before the window is destroyed, so a callback raised by its destruction no longer
  // matches. The focus is also noted first, as it has left the edit by the time it could be given
  // back to the tree.
  edit_ = nullptr;
  editing_ = nullptr;
  const bool hadFocus = GetFocus() == edit;
  DestroyWindow(edit);
  if (hadFocus && IsWindow(window_)) SetFocus(window_);
  ending_ = false;
}

void TreeViewWindow::OnKeyDown(WPARAM key) {
  const std::vector<Item*>& rows = Rows();
  if (rows.empty()) return;
  const int row = selected_ ? RowOf(selected_) : -1;
  // One row less than a full view, so the last row before a page step stays in sight after it.
  const int page = std::max(1, FullRows() - 1);
  // The target is clamped to the rows, so a step past either end stops there. With nothing
  // selected row is -1, and both Down and Up land on the first row.
  auto go = [&](int to) {
    Item* target = rows[std::size_t(std::clamp(to, 0, int(rows.size()) - 1))];
    Select(target, TVC_BYKEYBOARD);
  };
  switch (key) {
    case VK_UP: go(row - 1); break;
    case VK_DOWN: go(row + 1); break;
    case VK_PRIOR: go(row - page); break;
    case VK_NEXT: go(row + page); break;
    case VK_HOME: go(0); break;
    case VK_END: go(int(rows.size()) - 1); break;
    // Left works in two steps: it closes an open item, and from a closed one goes to the parent.
    // Right mirrors it, opening first and then moving to the first child.
    case VK_LEFT:
      if (!selected_) go(0);
      else if (selected_->expanded) Expand(selected_, TVE_COLLAPSE, ExpandBy::kUser);
      else if (selected_->parent) Select(selected_->parent, TVC_BYKEYBOARD);
      break;
    case VK_RIGHT:
      if (!selected_) go(0);
      else if (!selected_->expanded && HasButton(selected_)) Expand(selected_, TVE_EXPAND, ExpandBy::kUser);
      else if (!selected_->kids.empty()) Select(selected_->kids.front().get(), TVC_BYKEYBOARD);
      break;
    // The keypad's keys; the characters they make are ignored in WM_CHAR, so one press asks once.
    case VK_ADD:
      if (selected_) Expand(selected_, TVE_EXPAND, ExpandBy::kUser);
      break;
    case VK_SUBTRACT:
      if (selected_) Expand(selected_, TVE_COLLAPSE, ExpandBy::kUser);
      break;
    case VK_MULTIPLY:
      if (selected_) ExpandAll(selected_);
      break;
    case VK_F1 + 1:  // F2
      if ((style_ & TVS_EDITLABELS) && selected_) EditLabel(selected_);
      break;
  }
}

void TreeViewWindow::OnChar(char32_t c) {
  // Taken and cleared in one go, so a keypad sign swallows only its own character and a later one
  // without a key press counts as typed text.
  const WPARAM key = std::exchange(lastKeyDown_, 0);
  if (key == VK_ADD || key == VK_SUBTRACT || key == VK_MULTIPLY) return;
  if (c <= 0x20) return;
  // Letters typed close together make one word; the first shown item from here that begins
  // with it is selected.
  const TypeAhead::Search search = typeAhead_.Type(c, GetTickCount());
  const std::vector<Item*>& rows = Rows();
  if (rows.empty()) return;
  const std::string word = FoldCase(search.text);
  const int from = selected_ ? RowOf(selected_) : -1;
  // Unless the search asks for the next match, it starts on the selected row, so typing more
  // letters can stay there as long as it fits. The loop below wraps: with 5 rows and row 3
  // selected, fromNext tries 4, 0, 1, 2, 3.
  const std::size_t first = search.fromNext || from < 0 ? std::size_t(from + 1) : std::size_t(from);
  for (std::size_t n = 0; n < rows.size(); ++n) {
    Item* item = rows[(first + n) % rows.size()];
    if (FoldCase(item->text.substr(0, word.size())) == word) {
      Select(item, TVC_BYKEYBOARD);
      return;
    }
  }
}

void TreeViewWindow::OnScroll(bool vertical, WPARAM wParam, LPARAM lParam) {
  // The edit stays over its label only while nothing moves.
  if (edit_) EndEdit(true);
  const WORD request = LOWORD(wParam);
  const int page = vertical ? std::max(1, FullRows()) : std::max(1, int(Client().right));
  const int line = vertical ? 1 : kSidewaysLine;
  int position = vertical ? top_ : left_;
  switch (request) {
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBPOSITION:
    // This request carries only 16 bits, up to 65535; SB_THUMBPOSITION32 takes its position from
    // lParam for longer trees.
    case SB_THUMBTRACK: position = HIWORD(wParam); break;
    case SB_THUMBPOSITION32: position = int(lParam); break;
    case SB_TOP: position = 0; break;
    // Any value past the end will do, as SetTop and SetLeft clamp it to the real end.
    case SB_BOTTOM: position = 1 << 30; break;
    default: return;
  }
  if (vertical) SetTop(position);
  else SetLeft(position);
}

// Draws from top_ down to the row that crosses the bottom edge, each from left to right: lines,
// button, state image, image, label. Its offsets must stay in step with ItemRect, RowWidth and
// HitTest.
void TreeViewWindow::Paint(HDC dc) {
  ScopedSaveDC save(dc);
  const RECT client = Client();
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  HBRUSH brush = nullptr;
  // The parent may set its own colours in the DC while it answers with a brush. The defaults are
  // therefore set before the question, and the text colour is read back after it for the
  // unselected rows.
  if (HWND parent = GetParent(window_))
    brush = reinterpret_cast<HBRUSH>(
        SendMessage(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window_)));
  if (!brush) brush = GetSysColorBrush(COLOR_WINDOW);
  const COLORREF text = GetTextColor(dc);
  FillRect(dc, &client, brush);
  SelectObject(dc, font_ ? HGDIOBJ(font_) : GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  const std::vector<Item*>& rows = Rows();
  HPEN linePen = CreatePen(PS_DOT, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN boxPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HPEN signPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  for (int row = top_; row < int(rows.size()) && (row - top_) * itemHeight_ < client.bottom; ++row) {
    Item* item = rows[std::size_t(row)];
    const int y = (row - top_) * itemHeight_;
    const int middle = y + itemHeight_ / 2;
    const int indent = Indent(item) - left_;
    const bool rootLevel = !item->parent;
    const bool lines = (style_ & TVS_HASLINES) && (!rootLevel || (style_ & TVS_LINESATROOT));
    // The middle of the indent step just before the content, where both the button and the
    // vertical line go: an indent of 38 with a step of 19 puts it at 29.
    const int centre = indent - indent_ / 2;
    if (lines) {
      SelectObject(dc, linePen);
      MoveToEx(dc, centre, middle, nullptr);
      LineTo(dc, indent, middle);
      const auto& siblings = item->parent ? item->parent->kids : roots_;
      const bool last = siblings.back().get() == item;
      // The very first row has nothing above it, so its vertical line starts in the middle. A last
      // sibling's line ends there, one pixel further because LineTo leaves out its end point.
      MoveToEx(dc, centre, (rootLevel && row == 0) ? middle : y, nullptr);
      LineTo(dc, centre, last ? middle + 1 : y + itemHeight_);
      // The ancestors' lines pass by when they have siblings below.
      int x = centre - indent_;
      for (Item* p = item->parent; p && (p->parent || (style_ & TVS_LINESATROOT)); p = p->parent, x -= indent_) {
        const auto& ps = p->parent ? p->parent->kids : roots_;
        if (ps.back().get() != p) {
          MoveToEx(dc, x, y, nullptr);
          LineTo(dc, x, y + itemHeight_);
        }
      }
    }
    const bool buttons = (style_ & TVS_HASBUTTONS) && (!rootLevel || (style_ & TVS_LINESATROOT));
    if (buttons && HasButton(item)) {
      const int half = kButtonSize / 2;
      // The extra pixel on the right and bottom makes up for Rectangle leaving out those edges, so
      // the box covers all nine pixels.
      RECT box{centre - half, middle - half, centre + half + 1, middle + half + 1};
      FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
      SelectObject(dc, boxPen);
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, box.left, box.top, box.right, box.bottom);
      SelectObject(dc, signPen);
      MoveToEx(dc, centre - 2, middle, nullptr);
      LineTo(dc, centre + 3, middle);
      // The horizontal stroke alone is a minus; a collapsed item gets the vertical one too and
      // shows a plus.
      if (!item->expanded) {
        MoveToEx(dc, centre, middle - 2, nullptr);
        LineTo(dc, centre, middle + 3);
      }
    }
    int x = indent;
    int width = 0, height = 0;
    if (stateImages_ && (item->state >> 12) && ImageList_GetIconSize(stateImages_, &width, &height)) {
      ImageList_Draw(stateImages_, int(item->state >> 12), dc, x, middle - height / 2, ILD_NORMAL);
      x += width;
    }
    if (images_ && ImageList_GetIconSize(images_, &width, &height)) {
      ImageList_Draw(images_, item == selected_ ? item->selectedImage : item->image, dc, x, middle - height / 2,
                     ILD_NORMAL);
      x += width + 2;
    }
    RECT label{x, y, x + TextWidth(item), y + itemHeight_};
    const bool showSelection = item == selected_ && (focused_ || (style_ & TVS_SHOWSELALWAYS));
    if (showSelection) {
      // One selection colour, focused or not: the focus rectangle alone tells the two apart, and a
      // button-face patch would stand out of a dark tree.
      FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, text);
    }
    RECT textRect = label;
    textRect.left += 2;
    DrawText(dc, item->text.c_str(), int(item->text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item == selected_ && focused_) DrawFocusRect(dc, &label);
  }
  // A stock pen is selected so that none of the three pens is still in the DC when they are
  // deleted; the saved state returns only when save goes out of scope.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(linePen);
  DeleteObject(boxPen);
  DeleteObject(signPen);
}

// Messages that are fully answered return from their case, while a break passes them on to
// DefWindowProc. Handles from outside go through From before they are used.
LRESULT TreeViewWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
      UpdateScroll();
      return 0;
    case WM_STYLECHANGED:
      style_ = DWORD(GetWindowLong(window_, GWL_STYLE));
      // TVS_LINESATROOT moves each row by one indent step, so the widths have to be added up
      // again.
      widestValid_ = false;
      Invalidate();
      break;
    case TVM_INSERTITEM:
      return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
    case TVM_DELETEITEM: {
      const auto handle = reinterpret_cast<HTREEITEM>(lParam);
      if (!handle || handle == TVI_ROOT) {
        Delete(nullptr);
        return TRUE;
      }
      Item* item = From(handle);
      if (!item) return FALSE;
      Delete(item);
      return TRUE;
    }
    case TVM_EXPAND:
      return Expand(From(reinterpret_cast<HTREEITEM>(lParam)), wParam, ExpandBy::kMessage) ? TRUE : FALSE;
    case TVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return FALSE;
      HTREEITEM handle = nullptr;
      // The caller passes the item handle in the first bytes of the rectangle that receives the
      // answer. It is copied out before the result overwrites it.
      std::memcpy(&handle, rect, sizeof(handle));
      Item* item = From(handle);
      if (!item || RowOf(item) < 0) return FALSE;
      *rect = ItemRect(item, wParam != 0);
      return TRUE;
    }
    case TVM_GETCOUNT:
      return LRESULT(live_.size());
    case TVM_GETINDENT:
      return indent_;
    case TVM_SETINDENT:
      indent_ = std::max(int(wParam), 4);
      widestValid_ = false;
      UpdateScroll();
      Invalidate();
      return 0;
    case TVM_SETIMAGELIST: {
      HIMAGELIST& slot = wParam == TVSIL_STATE ? stateImages_ : images_;
      HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      widestValid_ = false;
      int width = 0, height = 0;
      // Rows grow to the image height plus one; a smaller list set later does not shrink them
      // here.
      if (images_ && ImageList_GetIconSize(images_, &width, &height)) itemHeight_ = std::max(itemHeight_, height + 1);
      UpdateScroll();
      Invalidate();
      return reinterpret_cast<LRESULT>(previous);
    }
    case TVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : images_);
    case TVM_GETNEXTITEM: {
      Item* item = From(reinterpret_cast<HTREEITEM>(lParam));
      Item* found = nullptr;
      switch (wParam) {
        case TVGN_ROOT: found = roots_.empty() ? nullptr : roots_.front().get(); break;
        case TVGN_CARET: found = selected_; break;
        case TVGN_FIRSTVISIBLE: found = top_ < RowCount() ? Rows()[std::size_t(top_)] : nullptr; break;
        case TVGN_PARENT: found = item ? item->parent : nullptr; break;
        case TVGN_CHILD:
          // A zero handle asks for the first root, but an unknown nonzero one finds nothing.
          if (!item && lParam == 0) found = roots_.empty() ? nullptr : roots_.front().get();
          else if (item && !item->kids.empty()) found = item->kids.front().get();
          break;
        case TVGN_NEXT:
        case TVGN_PREVIOUS:
          if (item) {
            auto& siblings = Siblings(item->parent);
            // The index equals the list size when the item is not in its list, as for children
            // being announced during a TVE_COLLAPSERESET; the bounds below then find no neighbour.
            const std::size_t i = IndexIn(siblings, item);
            if (wParam == TVGN_NEXT && i + 1 < siblings.size()) found = siblings[i + 1].get();
            if (wParam == TVGN_PREVIOUS && i > 0 && i < siblings.size()) found = siblings[i - 1].get();
          }
          break;
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE:
          if (item) {
            const int row = RowOf(item);
            const int to = wParam == TVGN_NEXTVISIBLE ? row + 1 : row - 1;
            if (row >= 0 && to >= 0 && to < RowCount()) found = Rows()[std::size_t(to)];
          }
          break;
      }
      return reinterpret_cast<LRESULT>(found ? HandleOf(found) : nullptr);
    }
    case TVM_SELECTITEM: {
      Item* item = From(reinterpret_cast<HTREEITEM>(lParam));
      if (wParam == TVGN_FIRSTVISIBLE) {
        if (!item) return FALSE;
        // Opens the parents first so that the item has a row. Near the end of the tree the clamp
        // in SetTop can leave it below the first row, and the answer is still TRUE.
        EnsureVisible(item);
        if (RowOf(item) < 0) return FALSE;
        SetTop(RowOf(item));
        return TRUE;
      }
      // A zero handle clears the selection, whereas an unknown one fails and leaves it alone.
      if (lParam && !item) return FALSE;
      return Select(item, TVC_UNKNOWN) ? TRUE : FALSE;
    }
    case TVM_GETITEM: {
      auto* out = reinterpret_cast<TVITEM*>(lParam);
      Item* item = out ? From(out->hItem) : nullptr;
      if (!item) return FALSE;
      if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        // Leaves room for the terminator: a buffer of 5 gets "fold" from "folder".
        const std::size_t n = std::min(item->text.size(), std::size_t(out->cchTextMax - 1));
        std::copy_n(item->text.data(), n, out->pszText);
        out->pszText[n] = 0;
      }
      if (out->mask & TVIF_IMAGE) out->iImage = item->image;
      if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selectedImage;
      if (out->mask & TVIF_PARAM) out->lParam = item->param;
      // Tells whether the item has a button, so real children count even where the stored value is
      // 0.
      if (out->mask & TVIF_CHILDREN) out->cChildren = HasButton(item) ? 1 : 0;
      if (out->mask & TVIF_STATE)
        out->state = (item->state & TVIS_STATEIMAGEMASK) | (item->expanded ? TVIS_EXPANDED : 0) |
                     (item->expandedOnce ? TVIS_EXPANDEDONCE : 0) | (item == selected_ ? TVIS_SELECTED : 0);
      return TRUE;
    }
    case TVM_SETITEM: {
      const auto* in = reinterpret_cast<const TVITEM*>(lParam);
      Item* item = in ? From(in->hItem) : nullptr;
      if (!item) return FALSE;
      if (in->mask & TVIF_TEXT) {
        item->text = in->pszText ? in->pszText : "";
        item->textWidth = -1;
        widestValid_ = false;
      }
      if (in->mask & TVIF_IMAGE) item->image = in->iImage;
      if (in->mask & TVIF_SELECTEDIMAGE) item->selectedImage = in->iSelectedImage;
      if (in->mask & TVIF_PARAM) item->param = in->lParam;
      if (in->mask & TVIF_CHILDREN) item->children = in->cChildren;
      if ((in->mask & TVIF_STATE) && (in->stateMask & TVIS_STATEIMAGEMASK))
        item->state = (item->state & ~TVIS_STATEIMAGEMASK) | (in->state & TVIS_STATEIMAGEMASK);
      UpdateScroll();
      Invalidate();
      return TRUE;
    }
    case TVM_GETVISIBLECOUNT:
      return FullRows();
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      Item* item = nullptr;
      info->flags = HitTest(info->pt, &item);
      info->hItem = item ? HandleOf(item) : nullptr;
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: {
      Item* item = From(reinterpret_cast<HTREEITEM>(lParam));
      if (!item) return FALSE;
      // Both values are taken before the call, which may open parents and scroll.
      const bool hidden = !IsShown(item);
      const int before = top_;
      EnsureVisible(item);
      UpdateScroll();
      Invalidate();
      // Nonzero when the rows scrolled and no parent had to open.
      return !hidden && top_ != before ? TRUE : FALSE;
    }
    case TVM_SORTCHILDRENCB: {
      const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
      if (!sort || !sort->lpfnCompare) return FALSE;
      Item* parent = sort->hParent == TVI_ROOT || !sort->hParent ? nullptr : From(sort->hParent);
      if (sort->hParent && sort->hParent != TVI_ROOT && !parent) return FALSE;
      auto& siblings = Siblings(parent);
      std::stable_sort(siblings.begin(), siblings.end(), [sort](const auto& a, const auto& b) {
        return sort->lpfnCompare(a->param, b->param, sort->lParam) < 0;
      });
      // Only the order of the rows changes: each child carries its own branch along, so the number
      // of rows and the widest width stay right. Items that compare equal keep their order.
      rowsValid_ = false;
      Invalidate();
      return TRUE;
    }
    case WM_SETFONT:
    case WM_GETFONT:
    case WM_SETREDRAW:
      return *AnswerFontAndRedraw(
          msg, wParam, lParam, font_, &redraw_,
          [this](ViewChange change) {
            if (change == ViewChange::Font) {
              // Goes through hidden items as well, whose widths must not survive from the old font
              // until they are shown.
              for (Item* item : live_) item->textWidth = -1;
              widestValid_ = false;
              itemHeight_ = std::max(FontRowHeight(font_, 14) + 2, 16);
              if (int width = 0, height = 0; images_ && ImageList_GetIconSize(images_, &width, &height))
                itemHeight_ = std::max(itemHeight_, height + 1);
            }
            UpdateScroll();
          },
          [this] { Invalidate(); });
    case WM_SIZE:
      // A higher window fits more rows, so the top row may have to move up to keep the end of the
      // view filled.
      SetTop(top_);
      UpdateScroll();
      Invalidate();
      return 0;
    case WM_ERASEBKGND:
      // Reported as done because Paint fills the whole client with its brush.
      return 1;
    case WM_PAINT:
      return PaintMessage(window_, wParam, [this](HDC dc) { Paint(dc); });
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      Invalidate();
      return 0;
    case WM_GETDLGCODE:
      // While a label is edited, Return and Escape are the edit's, not the dialog's.
      return kWantArrows | kWantChars | (edit_ ? kLabelEditKeys : 0);
    case WM_TIMER:
      if (wParam != kEditTimer) break;
      // The selection may have moved by keyboard or message since the click, and then nothing is
      // edited.
      if (Item* item = pendingEdit_; item && item == selected_) EditLabel(item);
      CancelPendingEdit();
      return 0;
    case TVM_EDITLABEL:
      return reinterpret_cast<LRESULT>(EditLabel(From(reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(edit_);
    case TVM_ENDEDITLABELNOW:
      if (!edit_) return FALSE;
      EndEdit(wParam == 0);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), msg == WM_LBUTTONDBLCLK);
      return 0;
    case WM_KEYDOWN:
      lastKeyDown_ = wParam;
      OnKeyDown(wParam);
      return 0;
    case WM_CHAR:
      OnChar(char32_t(wParam));
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      OnScroll(msg == WM_VSCROLL, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      if (edit_) EndEdit(true);
      // Tilted right, or turned towards the user with Shift held where the rows are wider than
      // the tree, they move left by three steps of the sideways bar's arrows a notch; a wheel the
      // tree cannot follow goes up.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
      const int beforeTop = top_, beforeLeft = left_;
      const bool wide = Widest() > int(Client().right);
      if (msg == WM_MOUSEHWHEEL) SetLeft(left_ + notches * 3 * kSidewaysLine);
      else if (wide && (LOWORD(wParam) & MK_SHIFT)) SetLeft(left_ - notches * 3 * kSidewaysLine);
      else SetTop(top_ - notches * 3);
      if (top_ == beforeTop && left_ == beforeLeft) return DefWindowProc(window_, msg, wParam, lParam);
      return 0;
    }
    case WM_DESTROY:
      // The items go with the window, unannounced: a recreating owner keeps its own.
      selected_ = nullptr;
      // Destroyed together with its parent window, so it is only forgotten here; a late callback
      // from it then finds no matching edit.
      edit_ = nullptr;
      editing_ = nullptr;
      CancelPendingEdit();
      return 0;
  }
  return DefWindowProc(window_, msg, wParam, lParam);
}

LRESULT TreeViewProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  return ClassWindows<TreeViewWindow>::Dispatch(window, msg, wParam, lParam);
}

}  // namespace
}  // namespace platform::treeview

namespace platform {

void RegisterTreeViewClass() { RegisterControlClass(kTreeViewClassName, treeview::TreeViewProc); }

namespace {
// The class is there before any program code runs.
const bool kTreeViewClassRegistered = (RegisterTreeViewClass(), true);
}  // namespace

}  // namespace platform
