// The dialogs' entry list: rows of folders and files with a glyph each, selection by pointer and
// keys (several with Ctrl and Shift when allowed), scrolling by the window's scroll bar, the
// wheel and the keys.
#include <algorithm>

#include "DialogControls.h"
#include "vcl/ClassicFileDialog.h"
#include "vcl/ControlInput.h"
#include "win32/Gdi.h"
#include "win32/WindowFrame.h"

namespace platform::dialogs {
namespace {

// Shows a folder's entries as rows of fixed height and keeps selection, focus and scroll position
// in step. Keys and clicks both end in Choose, which updates the selection, scrolls the focused
// row into view and tells the owner through OnSelectionChange. Every scroll goes through ScrollTo,
// which clamps the top row and refreshes the scroll bar. The selected_ flags run parallel to
// entries_, so whatever replaces the entries must resize them too. Setting entries or the item
// index from code fires no event; the caller follows up itself.
constexpr int kRowHeight = ClassicFileDialog::kRowHeight;
constexpr int kGlyphLeft = 4;
constexpr int kTextLeft = 24;
constexpr TColor kFolderColor = RGB(0xE8, 0xC4, 0x5C);

// A folder is a tabbed yellow box, a file a white page with a folded corner.
void DrawGlyph(TCanvas* canvas, int x, int y, bool folder) {
  canvas->Pen()->SetColor(clWindowText);
  if (folder) {
    canvas->Brush()->SetColor(kFolderColor);
    canvas->Rectangle(x, y + 3, x + 16, y + 14);
    canvas->Rectangle(x, y + 1, x + 7, y + 4);
  } else {
    canvas->Brush()->SetColor(clWhite);
    const TPoint page[] = {{x + 2, y}, {x + 10, y}, {x + 14, y + 4}, {x + 14, y + 15}, {x + 2, y + 15}};
    canvas->Polygon(page);
    canvas->MoveTo(x + 10, y);
    canvas->LineTo(x + 10, y + 4);
    canvas->LineTo(x + 14, y + 4);
  }
}

}  // namespace

EntryList::EntryList(TComponent* owner) : DialogControl(owner) {
  SetColor(clWindow);
  SetParentColor(false);
}

void EntryList::CreateParams(TCreateParams& params) {
  DialogControl::CreateParams(params);
  params.Style |= WS_VSCROLL;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void EntryList::CreateWnd() {
  DialogControl::CreateWnd();
  // UpdateScrollBar does nothing without a window, so entries set earlier reach the scroll bar
  // here.
  UpdateScrollBar();
}

void EntryList::SetEntries(std::vector<FolderEntry> entries) {
  entries_ = std::move(entries);
  selected_.assign(entries_.size(), false);
  // Clearing pressed_ as well keeps a click on the old entries from counting for a double click on
  // the new ones.
  focus_ = anchor_ = pressed_ = -1;
  top_ = 0;
  UpdateScrollBar();
  Invalidate();
}

void EntryList::SetItemIndex(int index) {
  // An index out of range clears the selection instead of failing.
  if (index < -1 || index >= int(entries_.size())) index = -1;
  selected_.assign(entries_.size(), false);
  focus_ = anchor_ = index;
  if (index >= 0) {
    selected_[size_t(index)] = true;
    ScrollIntoView(index);
  }
  Invalidate();
}

bool EntryList::Selected(int index) const {
  return index >= 0 && index < int(selected_.size()) && selected_[size_t(index)];
}

std::vector<int> EntryList::SelectedIndexes() const {
  std::vector<int> indexes;
  for (int i = 0; i < int(selected_.size()); ++i) {
    if (selected_[size_t(i)]) indexes.push_back(i);
  }
  return indexes;
}

// Counts whole rows and is at least 1, so paging moves even in a list lower than one row.
int EntryList::VisibleRows() { return std::max(1, ClientHeight() / kRowHeight); }

void EntryList::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      // Asks for the arrow keys, which would otherwise move the focus between the form's controls.
      message.Result = DLGC_WANTARROWS;
      return;
    case WM_VSCROLL: {
      const int page = VisibleRows();
      switch (LOWORD(message.WParam)) {
        case SB_LINEUP:
          ScrollTo(top_ - 1);
          break;
        case SB_LINEDOWN:
          ScrollTo(top_ + 1);
          break;
        case SB_PAGEUP:
          ScrollTo(top_ - page);
          break;
        case SB_PAGEDOWN:
          ScrollTo(top_ + page);
          break;
        case SB_TOP:
          ScrollTo(0);
          break;
        case SB_BOTTOM:
          // Deliberately past the end; ScrollTo clamps it to the last full page.
          ScrollTo(int(entries_.size()));
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
          SCROLLINFO info;
          // The drag position is read from the scroll bar because the message itself carries only
          // 16 bits of it.
          info.fMask = SIF_TRACKPOS;
          if (HandleAllocated() && GetScrollInfo(Handle(), SB_VERT, &info)) ScrollTo(info.nTrackPos);
          break;
        }
        default:
          break;
      }
      message.Result = 0;
      return;
    }
    default:
      break;
  }
  DialogControl::Dispatch(message);
}

void EntryList::Resize() {
  DialogControl::Resize();
  // A taller list may leave top_ beyond the new last page. ScrollTo returns early when top_ is
  // unchanged, so the scroll bar still needs its own update for the new page size.
  ScrollTo(top_);
  UpdateScrollBar();
}

void EntryList::ScrollTo(int top) {
  // With 20 entries and 8 visible rows the top row can be at most 12; a list that fits whole stays
  // at 0.
  const int last = std::max(0, int(entries_.size()) - VisibleRows());
  top = std::clamp(top, 0, last);
  if (top == top_) return;
  top_ = top;
  UpdateScrollBar();
  Invalidate();
}

void EntryList::ScrollIntoView(int index) {
  if (index < top_) {
    ScrollTo(index);
  } else if (index >= top_ + VisibleRows()) {
    // Scrolls just far enough to make the row the last whole one: index 10 with 8 visible rows
    // gives top 3.
    ScrollTo(index - VisibleRows() + 1);
  }
}

void EntryList::UpdateScrollBar() {
  if (!HandleAllocated()) return;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range ends at the last index, and the scroll bar takes the page off it: 19 - 8 + 1 = 12
  // for 20 entries and 8 rows, the same limit ScrollTo uses.
  info.nMax = std::max(0, int(entries_.size()) - 1);
  info.nPage = UINT(VisibleRows());
  info.nPos = top_;
  SetScrollInfo(Handle(), SB_VERT, &info, TRUE);
}

void EntryList::SelectionChanged() {
  Invalidate();
  if (OnSelectionChange) OnSelectionChange(this);
}

void EntryList::Choose(int index, TShiftState shift) {
  // Must come before the clamp, whose upper bound would be -1 for an empty list.
  if (entries_.empty()) return;
  index = std::clamp(index, 0, int(entries_.size()) - 1);
  if (MultiSelect && shift.Contains(ssShift) && anchor_ >= 0) {
    if (!shift.Contains(ssCtrl)) selected_.assign(entries_.size(), false);
    // The anchor stays put, so extending again starts from the same row: anchor 2 and a Shift
    // click on 5 select 2 to 5, a further one on 3 leaves 2 to 3. With Ctrl held too, the range is
    // added to what was selected.
    for (int i = std::min(anchor_, index); i <= std::max(anchor_, index); ++i) selected_[size_t(i)] = true;
  } else if (MultiSelect && shift.Contains(ssCtrl)) {
    // This can leave the focused row unselected, so focus alone does not prove selection.
    selected_[size_t(index)] = !selected_[size_t(index)];
    anchor_ = index;
  } else {
    selected_.assign(entries_.size(), false);
    selected_[size_t(index)] = true;
    anchor_ = index;
  }
  focus_ = index;
  ScrollIntoView(index);
  SelectionChanged();
}

void EntryList::KeyDown(WORD& key, TShiftState shift) {
  const int page = VisibleRows();
  const int current = focus_ < 0 ? -1 : focus_;
  // Targets may fall outside the list; Choose clamps them. Page Up from row 3 with a page of 8
  // gives -5 and lands on row 0.
  int target = -2;
  switch (key) {
    case VK_UP:
      target = current < 0 ? 0 : current - 1;
      break;
    case VK_DOWN:
      // Without a focused row, -1 + 1 picks the first one.
      target = current + 1;
      break;
    case VK_PRIOR:
      target = current - page;
      break;
    case VK_NEXT:
      target = current + page;
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = int(entries_.size()) - 1;
      break;
    case VK_BACK:
      // Cleared before the handler runs, marking the key as used.
      key = 0;
      if (OnGoUp) OnGoUp(this);
      return;
    default:
      DialogControl::KeyDown(key, shift);
      return;
  }
  key = 0;
  // Keys move the selection; Ctrl alone would only move the focus, which the rows do not show.
  shift.Exclude(ssCtrl);
  Choose(target, shift);
}

void EntryList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft || button == mbRight) {
    if (CanFocus()) SetFocus();
    const int index = y / kRowHeight + top_;
    // Division rounds towards zero, so a slightly negative y would pass for the top row without
    // this test.
    const bool onEntry = x >= 0 && y >= 0 && index < int(entries_.size());
    // A double click was told already (DblClick); its first click chose the entry.
    if (!shift.Contains(ssDouble)) {
      pressed_ = onEntry ? index : -1;
      if (onEntry) Choose(index, shift);
    }
  }
  DialogControl::MouseDown(button, shift, x, y);
}

void EntryList::DblClick() {
  DialogControl::DblClick();
  // The first click of the pair chose the entry under the pointer; blank space opens nothing.
  if (pressed_ >= 0 && pressed_ == focus_ && OnOpenEntry) OnOpenEntry(this);
}

bool EntryList::DoMouseWheelDown(TShiftState shift, TPoint mousePos) {
  if (!DialogControl::DoMouseWheelDown(shift, mousePos)) ScrollTo(top_ + Mouse()->WheelScrollLines());
  // True even at the end of the list, so the wheel counts as handled.
  return true;
}

bool EntryList::DoMouseWheelUp(TShiftState shift, TPoint mousePos) {
  if (!DialogControl::DoMouseWheelUp(shift, mousePos)) ScrollTo(top_ - Mouse()->WheelScrollLines());
  return true;
}

void EntryList::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(client);
  canvas->Font()->Assign(Font());
  const bool focused = Focused();
  // Goes one row past the whole ones to draw a row cut off at the bottom.
  for (int row = 0; row <= VisibleRows() && top_ + row < int(entries_.size()); ++row) {
    const int index = top_ + row;
    const FolderEntry& entry = entries_[size_t(index)];
    const int y = row * kRowHeight;
    TRect text = Rect(kTextLeft - 2, y, client.right, y + kRowHeight);
    const TSize extent = canvas->TextExtent(entry.name.empty() ? " " : entry.name);
    // The highlight hugs the name: two pixels on each side, never beyond the client area.
    text.right = std::min<int>(client.right, text.left + extent.cx + 4);
    if (selected_[size_t(index)]) {
      // Without the focus the selection stays visible in the button colour.
      canvas->Brush()->SetColor(focused ? clHighlight : clBtnFace);
      canvas->FillRect(text);
    }
    canvas->Font()->SetColor(selected_[size_t(index)] && focused ? clHighlightText : clWindowText);
    DrawGlyph(canvas, kGlyphLeft, y + 1, entry.folder);
    TRect label = text;
    label.left += 2;
    DrawPlainText(canvas, entry.name, label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused && index == focus_) canvas->DrawFocusRect(text);
  }
}

}  // namespace platform::dialogs
