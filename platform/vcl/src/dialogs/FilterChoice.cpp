// The dialogs' filter choice: the description of the filter in use in a sunken box with a drop
// button; clicks and arrow keys step through the entries.
#include <algorithm>

#include "DialogControls.h"
#include "vcl/ControlInput.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Screen.h"

namespace platform::dialogs {

// Shows one entry of a list at a time and lets clicks and the up and down keys walk through it,
// wrapping at both ends. SetItems fills the list and picks the entry, Step moves on and reports it
// through OnChange, and Paint draws the outcome. An override text, while set, is drawn in place of
// the entry, and the next step drops it. Setting items or the override from code repaints without
// raising OnChange.
FilterChoice::FilterChoice(TComponent* owner) : DialogControl(owner) {
  SetColor(clWindow);
  SetParentColor(false);
}

void FilterChoice::SetItems(std::vector<std::string> descriptions, int index) {
  items_ = std::move(descriptions);
  // An index out of range goes to the nearest entry, so index_ is a valid subscript while items_
  // is not empty: with 3 items, 7 becomes 2 and -1 becomes 0.
  index_ = items_.empty() ? 0 : std::clamp(index, 0, int(items_.size()) - 1);
  Invalidate();
}

void FilterChoice::SetOverrideText(const std::string& text) {
  override_ = text;
  Invalidate();
}

void FilterChoice::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS;
      return;
    default:
      break;
  }
  DialogControl::Dispatch(message);
}

void FilterChoice::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = ClientRect();
  DrawEdge(canvas->Handle(), &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  canvas->Brush()->SetColor(clWindow);
  canvas->FillRect(rect);
  // The drop button: it shows that a click changes the entry.
  const int buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
  TRect button = Rect(rect.right - buttonWidth, rect.top, rect.right, rect.bottom);
  DrawFrameControl(canvas->Handle(), &button, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
  TRect text = Rect(rect.left + 2, rect.top, button.left - 2, rect.bottom);
  canvas->Font()->Assign(Font());
  const std::string caption = !override_.empty() ? override_ : items_.empty() ? std::string() : items_[size_t(index_)];
  if (Focused()) {
    canvas->Brush()->SetColor(clHighlight);
    canvas->FillRect(text);
    canvas->Font()->SetColor(clHighlightText);
  } else {
    canvas->Font()->SetColor(clWindowText);
  }
  DrawPlainText(canvas, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void FilterChoice::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft) {
    if (CanFocus()) SetFocus();
    Step(shift.Contains(ssShift) ? -1 : 1);
  }
  DialogControl::MouseDown(button, shift, x, y);
}

void FilterChoice::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_DOWN || key == VK_UP) {
    Step(key == VK_DOWN ? 1 : -1);
    key = 0;
    return;
  }
  DialogControl::KeyDown(key, shift);
}

void FilterChoice::Step(int delta) {
  // A lone entry has nowhere to go, yet with an override showing the step goes through: index_
  // stays 0, the override is cleared and OnChange is raised.
  if (items_.size() < 2 && override_.empty()) return;
  const int count = int(items_.size());
  if (count == 0) return;
  // The remainder of a negative number is negative in C++, so count is added before the second
  // one: from index 0 of 3, a step of -1 gives -1, then 2.
  index_ = ((index_ + delta) % count + count) % count;
  override_.clear();
  Invalidate();
  if (OnChange) OnChange(this);
}

}  // namespace platform::dialogs
