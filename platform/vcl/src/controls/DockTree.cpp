// The dock tree (clients docked from code, their bands and their grabbers, the grabbers' close
// glyph and undocking by a drag) and the dock site's side: its two switches and the manager it makes
// on request.
#include "vcl/DockTree.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/Canvas.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "win32/Input.h"
#include "win32/Rects.h"

// Lays docked clients out as bands across a site, draws a grabber with a close glyph for each, and
// turns presses on a grabber into closing or floating its client. The constructor puts
// SiteWindowProc in front of the site's own handler, except at design time, and the destructor
// undoes that, so the site must outlive the tree. Layout, painting and hit testing all go through
// AdjustDockRect, so they agree on where a grabber lies. A press is held in pressed_ and, once it
// becomes a drag, in dragged_. The TWinControl methods make the tree on request and drop it when a
// switch goes off.
TDockTree::TDockTree(TWinControl* dockSite) : dockSite_(dockSite) {
  if (dockSite_->ComponentState().Contains(csDesigning)) return;
  previousWndProc_ = dockSite_->WindowProc;
  dockSite_->WindowProc = [this](TMessage& message) { SiteWindowProc(message); };
  hooked_ = true;
}

TDockTree::~TDockTree() {
  if ((pressed_ || dragged_) && GetCapture() == dockSite_->Handle()) ReleaseCapture();
  if (hooked_) dockSite_->WindowProc = previousWndProc_;
}

void TDockTree::SiteWindowProc(TMessage& message) {
  // The casts to short keep the sign: with the mouse captured, a pointer left of the site gives a
  // low word such as 0xFFF6, which must read as -10. Only the mouse cases use the point.
  const TPoint point = Point(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (TControl* client = GrabberAt(point)) {
        pressed_ = client;
        pressPoint_ = point;
        const TRect close = CloseButtonRect(client, GrabberBand(client));
        pressedClose_ = PtInRect(&close, point);
        SetCapture(dockSite_->Handle());
        message.Result = 0;
        return;
      }
      break;
    case WM_MOUSEMOVE:
      // The drag is kept as a window handle and looked up on each move, so a floating window
      // destroyed meanwhile is noticed instead of being reached through a stale pointer.
      if (dragged_) {
        // The window moves so that the point grabbed stays under the pointer; one that went ends
        // the drag.
        TWinControl* window = FindControl(dragged_);
        if (!window) {
          EndDrag();
        } else {
          const TPoint screen = dockSite_->ClientToScreen(point);
          window->SetBounds(screen.x - dragGrip_.x, screen.y - dragGrip_.y, window->Width(), window->Height());
        }
        message.Result = 0;
        return;
      }
      // A press that began on the close glyph does not turn into a drag, however far the pointer
      // goes.
      if (pressed_ && !pressedClose_ &&
          (std::abs(point.x - pressPoint_.x) > kDragThreshold || std::abs(point.y - pressPoint_.y) > kDragThreshold)) {
        TControl* client = pressed_;
        // Where the grabbed point of the band goes: the floating window keeps it under the pointer.
        const TRect band = GrabberBand(client);
        const TPoint screen = dockSite_->ClientToScreen(Point(point.x - (pressPoint_.x - band.left),
                                                              point.y - (pressPoint_.y - band.top)));
        // The press becomes the window's drag: the site keeps the capture until the button is up.
        pressed_ = nullptr;
        pressedClose_ = false;
        // Floating the client can cost the site its capture, so it is checked again before the
        // drag begins. The grip is measured from the window's outer corner, as SetBounds expects:
        // pointer at 300 and window at 292 give 8, and a pointer at 350 later puts the window at
        // 342.
        if (TForm* floating = Float(client, screen); floating && GetCapture() == dockSite_->Handle()) {
          dragged_ = floating->Handle();
          RECT window;
          GetWindowRect(dragged_, &window);
          const TPoint pointer = dockSite_->ClientToScreen(point);
          dragGrip_ = Point(pointer.x - window.left, pointer.y - window.top);
        } else if (GetCapture() == dockSite_->Handle()) {
          ReleaseCapture();
        }
        message.Result = 0;
        return;
      }
      if (pressed_) {
        message.Result = 0;
        return;
      }
      break;
    case WM_LBUTTONUP:
      if (dragged_) {
        EndDrag();
        message.Result = 0;
        return;
      }
      if (pressed_) {
        TControl* client = pressed_;
        const TRect box = CloseButtonRect(client, GrabberBand(client));
        // Closing needs both the press and the release on the glyph; sliding off it before letting
        // go cancels. This is worked out before EndPress clears the fields it reads.
        const bool close = pressedClose_ && PtInRect(&box, point);
        EndPress();
        if (close) {
          // The client is only hidden and stays in clients_, so it gets a band again in a later
          // layout once it is visible.
          client->SetVisible(false);
          dockSite_->Realign();
          dockSite_->Invalidate();
        }
        message.Result = 0;
        return;
      }
      break;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      if (pressed_) EndPress();
      if (dragged_) EndDrag();
      break;
    default:
      break;
  }
  if (previousWndProc_) previousWndProc_(message);
}

void TDockTree::EndPress() {
  // ReleaseCapture sends WM_CAPTURECHANGED back into SiteWindowProc before it returns. The fields
  // are cleared first so that the nested call finds no press to end, which is why the capture test
  // is taken up front.
  const bool captured = pressed_ && GetCapture() == dockSite_->Handle();
  pressed_ = nullptr;
  pressedClose_ = false;
  if (captured) ReleaseCapture();
}

void TDockTree::EndDrag() {
  dragged_ = nullptr;
  if (GetCapture() == dockSite_->Handle()) ReleaseCapture();
}

TControl* TDockTree::GrabberAt(TPoint point) {
  for (TControl* c : clients_) {
    if (!c->Visible() || c->Parent() != dockSite_) continue;
    const TRect band = GrabberBand(c), own = c->BoundsRect();
    // The band spans the client and its grabber, so leaving out the client's own rectangle leaves
    // just the strip.
    if (PtInRect(&band, point) && !PtInRect(&own, point)) return c;
  }
  return nullptr;
}

// The glyph's box has sides of kGrabberSize - 1 and sits at the top left of a left-hand grabber,
// or at the right end of a top one. Clicks and painting both use this box.
TRect TDockTree::CloseButtonRect(TControl*, const TRect& band) {
  if (GrabberOnLeft()) return Rect(band.left + 1, band.top + 1, band.left + kGrabberSize, band.top + kGrabberSize);
  return Rect(band.right - kGrabberSize - 1, band.top + 1, band.right - 2, band.top + kGrabberSize);
}

TForm* TDockTree::Float(TControl* control, TPoint screen) {
  if (std::find(clients_.begin(), clients_.end(), control) == clients_.end()) return nullptr;
  // Read before SetParent, because the bounds change with the new parent. The floating client area
  // takes the whole band's size, grabber strip included.
  const TRect band = GrabberBand(control);
  TForm* floating = TForm::CreateNew(control->Owner() ? control->Owner() : dockSite_->Owner());
  floating->SetBorderStyle(bsSizeToolWin);
  floating->SetCaption(control->Caption());
  floating->SetClientWidth(std::max(1, band.right - band.left));
  floating->SetClientHeight(std::max(1, band.bottom - band.top));
  // Leaving the site tells the tree through ControlLeft, which lays the others out.
  control->SetParent(floating);
  control->SetAlign(alClient);
  floating->HandleNeeded();
  // The client area's top left goes to `screen`: the frame's own width and caption lie before it.
  RECT window;
  GetWindowRect(floating->Handle(), &window);
  POINT origin{0, 0};
  ClientToScreen(floating->Handle(), &origin);
  // Moves the outer frame so that the client origin lands on `screen`. With the window at 100 and
  // its client origin at 108, the frame takes 8, so a target of 300 needs a left of 292.
  floating->SetBounds(screen.x - (origin.x - window.left), screen.y - (origin.y - window.top), floating->Width(),
                      floating->Height());
  floating->Show();
  return floating;
}

void TDockTree::InsertControl(TControl* control) {
  if (!control || control == dockSite_) return;
  // Inserting a client twice keeps its place in the order and only lays the site out again.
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
  // Does nothing if the parent change already reported the departure; otherwise it takes the
  // client off the list here.
  ControlLeft(control);
}

void TDockTree::ControlLeft(TControl* control) {
  const auto found = std::find(clients_.begin(), clients_.end(), control);
  if (found == clients_.end()) return;
  clients_.erase(found);
  // A site being destroyed is neither laid out nor repainted.
  if (dockSite_->ComponentState().Contains(csDestroying)) return;
  dockSite_->Realign();
  dockSite_->Invalidate();
}

void TDockTree::ResetBounds(const TRect& area) {
  std::vector<TControl*> shown;
  for (TControl* c : clients_)
    if (c->Visible() && c->Parent() == dockSite_) shown.push_back(c);
  if (shown.empty()) return;
  // A wide or square area is split into columns, a tall one into rows.
  const bool across = area.right - area.left >= area.bottom - area.top;
  const int count = int(shown.size());
  const int extent = std::max(0, across ? area.right - area.left : area.bottom - area.top);
  for (int i = 0; i < count; ++i) {
    TRect band = area;
    // Both edges come from the same formula, so rounding leaves no gap or overlap: an extent of
    // 100 for three clients gives edges at 0, 33, 66 and 100.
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

// Recovers the band from the client's current bounds by running AdjustDockRect on them and
// reversing the shift. With a left-hand grabber, bounds starting at 40 give a band starting at 40
// - kGrabberSize.
TRect TDockTree::GrabberBand(TControl* control) {
  const TRect bounds = control->BoundsRect();
  TRect inner = bounds;
  AdjustDockRect(control, inner);
  // Each edge the adjustment moved in moves out as far.
  return Rect(bounds.left - (inner.left - bounds.left), bounds.top - (inner.top - bounds.top),
              bounds.right + (bounds.right - inner.right), bounds.bottom + (bounds.bottom - inner.bottom));
}

void TDockTree::PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  // The classic grabber: two raised bars along the strip up to the close glyph, a cross.
  const bool left = GrabberOnLeft();
  const TRect close = CloseButtonRect(control, rect);
  for (int i = 0; i < 2; ++i) {
    // Each bar is 3 thick with a gap of 1: from an edge at 0 they cover 3 to 6 and 7 to 10. Bars
    // with no room left are skipped.
    TRect bar = left ? Rect(rect.left + 3 + i * 4, close.bottom + 2, rect.left + 6 + i * 4, rect.bottom - 2)
                     : Rect(rect.left + 2, rect.top + 3 + i * 4, close.left - 2, rect.top + 6 + i * 4);
    if (bar.right > bar.left && bar.bottom > bar.top) Frame3D(canvas, bar, clBtnHighlight, clBtnShadow, 1);
  }
  canvas->Pen()->SetColor(clBtnText);
  canvas->Pen()->SetWidth(1);
  canvas->MoveTo(close.left + 2, close.top + 2);
  canvas->LineTo(close.right - 2, close.bottom - 2);
  // LineTo leaves out its end pixel, so this stroke starts one pixel further in to mirror the
  // first. In a box from 0 to 10, they run from (2,2) to (7,7) and from (7,2) to (2,7).
  canvas->MoveTo(close.right - 3, close.top + 2);
  canvas->LineTo(close.left + 1, close.bottom - 2);
}

// The proposed place is the site's whole client area in screen coordinates, whatever the control
// or alignment.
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
  // The device context belongs to the caller, so it is taken off the canvas before the canvas
  // goes.
  canvas.SetHandle(nullptr);
}

void TWinControl::SetDockSite(bool value) {
  dockSite_ = value;
  // The switch is cleared first, so a DockManager call made while the old tree is going returns
  // null instead of building another.
  if (!value) FreeDockManager();
}

void TWinControl::SetUseDockManager(bool value) {
  useDockManager_ = value;
  if (!value) FreeDockManager();
}

TDockTree* TWinControl::DockManager() {
  // Made on first request, so even a paint of the site can create it. A tree made after a switch
  // was off starts with no clients.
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
