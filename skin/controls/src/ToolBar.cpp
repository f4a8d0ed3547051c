// The skinned tool bar: centring, horizontal scrolling with non-client arrows, captions, and what
// it hands down to its speed buttons and bevels.
#include "skin/controls/ToolBar.h"

#include <algorithm>

#include "skin/controls/Bevel.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/Geometry.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SPUtils::RectWidth;
using SkinControls::TspScrollArrows;

namespace {

// Calls f for the direct children that are of class T and passes over the rest; it does not
// descend into their own children.
template <class T, class F>
void ForEachChild(TWinControl* parent, F&& f) {
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* child = dynamic_cast<T*>(parent->Controls(i))) f(child);
}

}  // namespace

TspSkinToolBar::TspSkinToolBar(TComponent* owner) : TspSkinPanel(owner) {
  SetSkinDataName("toolpanel");
  SetDefaultHeight(0);
  SetHeight(25);
  SetBorderStyle(TspSkinBorderStyle::bvNone);
}

TspSkinToolBar::~TspSkinToolBar() {
  // The lists may outlive the bar, so each is told to stop notifying it.
  for (TCustomImageList* list : {images_, hotImages_, disabledImages_})
    if (list) list->RemoveFreeNotification(this);
}

void TspSkinToolBar::SetAdjustControls(bool value) {
  adjustControls_ = value;
  if (value) AdjustAllControls();
}

void TspSkinToolBar::SetCanScroll(bool value) {
  if (value == canScroll_) return;
  canScroll_ = value;
  if (value) {
    arrows_.ComputeRange();
    return;
  }
  // The content is moved back while Position still tells how far it was scrolled: at 40,
  // MoveContent(-40) shifts the children 40 pixels right, to their unscrolled places. Only then
  // are the arrows reset.
  if (arrows_.Position > 0) MoveContent(-arrows_.Position);
  arrows_.Reset();
}

void TspSkinToolBar::SetShowCaptions(bool value) {
  if (value == showCaptions_) return;
  showCaptions_ = value;
  if (AutoShowHideCaptions) ForEachChild<TspSkinSpeedButton>(this, [value](auto* b) { b->SetShowCaption(value); });
  // The bar changes width only when both widths are set; 0 in either one leaves it as it is.
  if (WidthWithCaptions != 0 && WidthWithoutCaptions != 0) SetWidth(value ? WidthWithCaptions : WidthWithoutCaptions);
}

void TspSkinToolBar::SetFlat(bool value) {
  flat_ = value;
  ForEachChild<TspSkinSpeedButton>(this, [value](auto* b) { b->SetFlat(value); });
}

// Puts a list into one of the three roles and keeps the free notification in step, so that
// Notification can clear the role when the list is destroyed.
void TspSkinToolBar::Watch(TCustomImageList*& field, TCustomImageList* value) {
  if (field == value) return;
  // One list may serve in two roles: it is forgotten only when no role holds it.
  TCustomImageList* old = field;
  // Assigned before the comparison that follows, which then sees only the roles still holding the
  // old list.
  field = value;
  if (old && old != images_ && old != hotImages_ && old != disabledImages_) old->RemoveFreeNotification(this);
  if (value) value->FreeNotification(this);
}

void TspSkinToolBar::SetImages(TCustomImageList* value) {
  Watch(images_, value);
  ForEachChild<TspSkinSpeedButton>(this, [](auto* b) { b->Repaint(); });
}

void TspSkinToolBar::SetHotImages(TCustomImageList* value) { Watch(hotImages_, value); }
void TspSkinToolBar::SetDisabledImages(TCustomImageList* value) { Watch(disabledImages_, value); }

void TspSkinToolBar::Notification(TComponent* component, TOperation operation) {
  TspSkinPanel::Notification(component, operation);
  if (operation != opRemove) return;
  // The loop does not stop at the first match, because the same list may fill several roles.
  for (TCustomImageList** list : {&images_, &hotImages_, &disabledImages_})
    if (component == static_cast<TComponent*>(*list)) *list = nullptr;
  // The inherited call may have cleared skinData_; the arrows must then let go of the look they
  // took from it.
  if (!skinData_) arrows_.LoadLook(nullptr);
}

void TspSkinToolBar::ChangeSkinData() {
  TspSkinPanel::ChangeSkinData();
  // The arrows live in the non-client area.
  if (HandleAllocated() && arrows_.ArrowsVisible()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
}

void TspSkinToolBar::SetSkinData(TspSkinData* value) {
  TspSkinPanel::SetSkinData(value);
  ForEachChild<TspSkinSpeedButton>(this, [value](auto* b) { b->SetSkinData(value); });
  ForEachChild<TspSkinBevel>(this, [value](auto* b) { b->SetSkinData(value); });
}

void TspSkinToolBar::GetSkinData() {
  TspSkinPanel::GetSkinData();
  // Without a matching record the arrows get no skin and fall back together with the bar.
  arrows_.LoadLook(SkinRecordIndex != -1 ? skinData_ : nullptr);
}

bool TspSkinToolBar::CentringArea(TRect& area) const {
  if (!adjustControls_) return false;
  const_cast<TspSkinToolBar*>(this)->GetSkinClientRect(area);
  return true;
}

void TspSkinToolBar::AdjustAllControls() {
  // Moving a child can make the bar align its controls again, which leads back here through
  // AlignControls; the flag cuts that loop.
  if (adjusting_) return;
  adjusting_ = true;
  TRect r;
  GetSkinClientRect(r);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Aligned children are placed by their alignment, and skinned ones centre themselves, so only
    // the plain unaligned ones are moved.
    if (child->Align() != alNone || dynamic_cast<TspSkinControl*>(child) ||
        dynamic_cast<TspGraphicSkinControl*>(child))
      continue;
    // In an area from 2 to 27 a child 21 high goes to 2 + 12 - 10 = 4; both halves are rounded
    // down.
    const int top = r.top + (r.bottom - r.top) / 2 - child->Height() / 2;
    if (child->Top() != top) child->SetTop(top);
  }
  adjusting_ = false;
}

void TspSkinToolBar::AdjustClientRect(TRect& R) {
  TspSkinPanel::AdjustClientRect(R);
  if (!Scrolled()) return;
  // While scrolled, the client rectangle starts left of the window and spans the whole range.
  // Position 30, Range 400 and a client width of 250 give -30 to 370.
  const int left = -arrows_.Position;
  R = Rect(left, 0, left + std::max(arrows_.Range, ClientWidth()), ClientHeight());
  if (SkinRecordIndex == -1) {
    R.top = 1;
    R.bottom = ClientHeight() - 1;
  } else if (!(BorderStyle() == TspSkinBorderStyle::bvNone && Face.SkinResizeMode == 1)) {
    // CalcSize takes its sizes by reference, so it is given copies and the bar's own size stays
    // untouched.
    int w = Width(), h = Height();
    CalcSize(w, h);
    R.top = Face.NewClientPartRect.top;
    R.bottom = Face.NewClientPartRect.bottom;
  }
}

void TspSkinToolBar::SetBounds(int left, int top, int width, int height) {
  // Must come before the inherited call: Width() and Height() still hold the old size here.
  if (canScroll_) arrows_.NoteResize(Width(), Height(), width, height);
  TspSkinPanel::SetBounds(left, top, width, height);
  if (adjustControls_) {
    // Skinned children centre themselves in their own SetBounds.
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
    }
    AdjustAllControls();
  }
  // The range is computed last, when the bar has its new size and the children stand in their
  // final places.
  if (canScroll_) arrows_.ComputeRange();
}

void TspSkinToolBar::AlignControls(TControl* control, TRect& rect) {
  TspSkinPanel::AlignControls(control, rect);
  if (adjustControls_) AdjustAllControls();
  if (canScroll_) arrows_.ComputeRange();
}

void TspSkinToolBar::MoveContent(int delta) {
  // A positive delta scrolls forward, which moves the children left, hence the sign.
  ScrollBy(-delta, 0);
  Repaint();
}

void TspSkinToolBar::CreateControlSkinImage(TBitmap* B) {
  if (!arrows_.First.Visible || Face.SkinResizeMode != 2 || !Face.SkinPicture) {
    TspSkinPanel::CreateControlSkinImage(B);
    return;
  }
  // Between the arrows only the middle of a three-part face shows.
  const TRect& skin = Face.SkinPictureRect;
  // The first two sizes are the fixed left and right ends of the face. A picture 100 wide with
  // corner points at 10 and 85 gives 10 and 15.
  SPUtils::CreateHSkinImage3(Face.LeftTopPoint.x, RectWidth(skin) - Face.RightTopPoint.x, B, Face.SkinPicture, skin,
                             Width(), SPUtils::RectHeight(skin), Face.ClientStretch);
}

void TspSkinToolBar::WndProc(TMessage& message) {
  const auto inherited = [&] { TspSkinPanel::WndProc(message); };
  // The arrows see the message first and get the inherited handler to call at the point they need
  // it; it runs here only if they did not take the message.
  if (!arrows_.WndProc(message, canScroll_, inherited)) inherited();
}

void TspSkinToolBar::Dispatch(TMessage& message) {
  const auto inherited = [&] { TspSkinPanel::Dispatch(message); };
  if (arrows_.Dispatch(message, canScroll_, [this] { GetSkinData(); }, inherited)) return;
  switch (message.Msg) {
    case WM_WINDOWPOSCHANGING:
      TspSkinPanel::Dispatch(message);
      // Runs after the inherited handling, and only with a window handle, to centre the plain
      // children again.
      if (HandleAllocated() && adjustControls_) AdjustAllControls();
      return;
    default:
      break;
  }
  TspSkinPanel::Dispatch(message);
}
