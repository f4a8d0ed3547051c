// The dock tree (clients docked from code, their bands and their grabbers) and the dock site's
// side: its two switches and the manager it makes on request.
#include "vcl/DockTree.h"

#include <algorithm>

#include "vcl/Canvas.h"
#include "win32/Rects.h"

void TDockTree::InsertControl(TControl* control) {
  if (!control || control == dockSite_) return;
  if (std::find(clients_.begin(), clients_.end(), control) == clients_.end()) clients_.push_back(control);
  control->SetAlign(alNone);
  if (control->Parent() != dockSite_) control->SetParent(dockSite_);
  dockSite_->Realign();
  dockSite_->Invalidate();
}

void TDockTree::RemoveControl(TControl* control) {
  if (std::find(clients_.begin(), clients_.end(), control) == clients_.end()) return;
  // Leaving the site tells the tree through ControlLeft, which lays the others out.
  control->SetParent(nullptr);
  ControlLeft(control);
}

void TDockTree::ControlLeft(TControl* control) {
  const auto found = std::find(clients_.begin(), clients_.end(), control);
  if (found == clients_.end()) return;
  clients_.erase(found);
  if (dockSite_->ComponentState().Contains(csDestroying)) return;
  dockSite_->Realign();
  dockSite_->Invalidate();
}

void TDockTree::ResetBounds(const TRect& area) {
  std::vector<TControl*> shown;
  for (TControl* c : clients_)
    if (c->Visible() && c->Parent() == dockSite_) shown.push_back(c);
  if (shown.empty()) return;
  const bool across = area.right - area.left >= area.bottom - area.top;
  const int count = int(shown.size());
  const int extent = std::max(0, across ? area.right - area.left : area.bottom - area.top);
  for (int i = 0; i < count; ++i) {
    TRect band = area;
    const int from = extent * i / count, to = extent * (i + 1) / count;
    if (across) {
      band.left = area.left + from;
      band.right = area.left + to;
    } else {
      band.top = area.top + from;
      band.bottom = area.top + to;
    }
    AdjustDockRect(shown[std::size_t(i)], band);
    // A band narrower than its grabber leaves the client empty, never inside out.
    band.right = std::max(band.right, band.left);
    band.bottom = std::max(band.bottom, band.top);
    shown[std::size_t(i)]->SetBoundsRect(band);
  }
}

void TDockTree::AdjustDockRect(TControl*, TRect& rect) {
  if (GrabberOnLeft()) rect.left += kGrabberSize;
  else rect.top += kGrabberSize;
}

TRect TDockTree::GrabberBand(TControl* control) {
  const TRect bounds = control->BoundsRect();
  TRect inner = bounds;
  AdjustDockRect(control, inner);
  // Each edge the adjustment moved in moves out as far.
  return Rect(bounds.left - (inner.left - bounds.left), bounds.top - (inner.top - bounds.top),
              bounds.right + (bounds.right - inner.right), bounds.bottom + (bounds.bottom - inner.bottom));
}

void TDockTree::PaintDockFrame(TCanvas* canvas, TControl*, const TRect& rect) {
  // The classic grabber: two raised bars along the strip.
  const bool left = GrabberOnLeft();
  for (int i = 0; i < 2; ++i) {
    TRect bar = left ? Rect(rect.left + 3 + i * 4, rect.top + 2, rect.left + 6 + i * 4, rect.bottom - 2)
                     : Rect(rect.left + 2, rect.top + 3 + i * 4, rect.right - 2, rect.top + 6 + i * 4);
    Frame3D(canvas, bar, clBtnHighlight, clBtnShadow, 1);
  }
}

void TDockTree::PositionDockRect(TControl*, TControl*, TAlign, TRect& dockRect) {
  dockRect = dockSite_->ClientRect();
  const TPoint origin = dockSite_->ClientToScreen(Point(0, 0));
  OffsetRect(&dockRect, origin.x, origin.y);
}

void TDockTree::PaintSite(HDC dc) {
  TCanvas canvas;
  canvas.SetHandle(dc);
  for (TControl* c : clients_)
    if (c->Visible()) PaintDockFrame(&canvas, c, GrabberBand(c));
  canvas.SetHandle(nullptr);
}

void TWinControl::SetDockSite(bool value) {
  dockSite_ = value;
  if (!value) FreeDockManager();
}

void TWinControl::SetUseDockManager(bool value) {
  useDockManager_ = value;
  if (!value) FreeDockManager();
}

TDockTree* TWinControl::DockManager() {
  if (!dockManager_ && dockSite_ && useDockManager_) dockManager_ = CreateDockManager();
  return dockManager_.get();
}

std::unique_ptr<TDockTree> TWinControl::CreateDockManager() {
  if (!dockSite_ || !useDockManager_) return nullptr;
  return std::make_unique<TDockTree>(this);
}

void TWinControl::FreeDockManager() {
  // Moved out first: a manager's destructor may reach the site again.
  std::unique_ptr<TDockTree> going = std::move(dockManager_);
}
