// The skinned scroll box: ranges from the visible children, scrolling them with the linked bars,
// growth compensation, the focus on a click, and the non-client frame and background.
#include "skin/boxctrls/ScrollBox.h"

#include <algorithm>

#include "skin/controls/BarSkin.h"
#include "skin/controls/NonClientPaint.h"
#include "skin/controls/ScrollBar.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using BS = TspSkinBorderStyle;

namespace {

// Pixels an arrow of a linked bar moves the children.
constexpr int kScrollBoxLine = 8;

}  // namespace

// Scrolls its child controls with up to two linked bars and paints its own frame and background.
// UpdateRange measures the visible children, sets a bar's range and shows or hides the bar; a move
// of the bar comes back through BarChanged, which shifts the children by the difference. Both
// record in lastPosition the offset at which the children now stand, and the next shift depends on
// it. Size changes enter through SetBounds for an aligned box and through WM_SIZE for an unaligned
// one.
TspSkinScrollBox::TspSkinScrollBox(TComponent* owner) : TspSkinCustomControl(owner) {
  IncludeControlStyle(csAcceptsControls);
  SetColor(clWindow);
  SetSkinDataName("scrollbox");
  SetBounds(Left(), Top(), 150, 150);
}

TspSkinScrollBox::~TspSkinScrollBox() {
  // The bars outlive the box: they forget its handlers.
  Unlink(vBar_);
  Unlink(hBar_);
}

bool TspSkinScrollBox::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinCustomControl*>(&record) != nullptr;
}

void TspSkinScrollBox::Unlink(Axis& axis) {
  if (!axis.bar) return;
  // The handlers capture this box, so they must be cleared while the bar can still be reached.
  axis.bar->OnChange = nullptr;
  axis.bar->OnLastChange = nullptr;
  axis.bar->RemoveFreeNotification(this);
  axis.bar = nullptr;
}

void TspSkinScrollBox::Link(Axis& axis, TspSkinScrollBar* bar) {
  if (bar == axis.bar) return;
  Unlink(axis);
  axis.bar = bar;
  axis.lastPosition = 0;
  if (bar) {
    bar->FreeNotification(this);
    bar->SetCanFocused(false);
    // The axis is captured by reference, which holds because Link is given the members vBar_ and
    // hBar_, and these live as long as the box.
    bar->OnChange = [this, &axis](TObject*) { BarChanged(axis); };
    bar->OnLastChange = [this](TObject*) { Invalidate(); };
    bar->SetEnabled(true);
    bar->SetVisible(false);
    // The position the bar already has is the starting point, so linking a bar that is not at 0
    // does not make the children jump.
    axis.lastPosition = bar->Position();
  }
  UpdateRange(axis);
}

void TspSkinScrollBox::SetVScrollBar(TspSkinScrollBar* value) { Link(vBar_, value); }
void TspSkinScrollBox::SetHScrollBar(TspSkinScrollBar* value) { Link(hBar_, value); }

void TspSkinScrollBox::SetBorderStyle(TspSkinBorderStyle value) {
  if (value == borderStyle_) return;
  borderStyle_ = value;
  // The border takes its room from the client area, which a new window measures afresh through
  // WM_NCCALCSIZE.
  if (HandleAllocated()) RecreateWnd();
}

void TspSkinScrollBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation != opRemove) return;
  // The bar is being destroyed, so the pointer is only dropped; Unlink would still call into it.
  if (component == static_cast<TComponent*>(vBar_.bar)) vBar_.bar = nullptr;
  if (component == static_cast<TComponent*>(hBar_.bar)) hBar_.bar = nullptr;
}

void TspSkinScrollBox::UpdateScrollRange() {
  UpdateRange(hBar_);
  UpdateRange(vBar_);
}

void TspSkinScrollBox::ScrollControls(const Axis& axis, int delta) {
  // A positive delta moves the view forward, so the children go the opposite way: 8 shifts them 8
  // pixels up or left.
  if (axis.vertical)
    ScrollBy(0, -delta);
  else
    ScrollBy(-delta, 0);
  // A stretched background does not scroll with the children.
  if (SkinRecordIndex != -1 && Face.ClientStretch) Repaint();
}

void TspSkinScrollBox::HScrollControls(int delta) { ScrollControls(hBar_, delta); }
void TspSkinScrollBox::VScrollControls(int delta) { ScrollControls(vBar_, delta); }

void TspSkinScrollBox::HScroll(int position) {
  // A page size of 0 is what UpdateRange sets when the content fits, so there is nothing to
  // scroll.
  if (hBar_.bar && hBar_.bar->PageSize() != 0) hBar_.bar->SetPosition(position);
}

void TspSkinScrollBox::VScroll(int position) {
  TspSkinScrollBar* bar = vBar_.bar;
  if (!bar || bar->PageSize() == 0) return;
  // Stops where the last page begins: with Max 349 and a page of 300, a request for 200 ends at
  // 49.
  bar->SetPosition(std::min(position, bar->Max() - bar->PageSize()));
}

void TspSkinScrollBox::BarChanged(Axis& axis) {
  if (!axis.bar) return;
  const int position = axis.bar->Position();
  // Moving from 24 to 40 scrolls by 16. When SetRange in UpdateRange triggers this handler,
  // lastPosition is up to date afterwards and follow finds nothing left to move.
  ScrollControls(axis, position - axis.lastPosition);
  axis.lastPosition = position;
}

void TspSkinScrollBox::UpdateRange(Axis& axis) {
  TspSkinScrollBar* bar = axis.bar;
  // The guard stops the recursion from below, where showing a bar and realigning can resize this
  // box and lead back here.
  if (!bar || rangeGuard_ || !Parent()) return;
  const int view = axis.vertical ? ClientHeight() : ClientWidth();
  int extent = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* child = Controls(i);
    // Hidden children do not count, nor does anything left of or above the origin, as the extent
    // starts at 0.
    if (!child->Visible()) continue;
    extent = std::max(extent, axis.vertical ? child->Top() + child->Height() : child->Left() + child->Width());
  }
  const int p = bar->Position();
  bool show = false;
  // The children stand at the last position the box scrolled them to; whatever the range leaves
  // the bar at, they follow, so a position the new range clamps never leaves an empty band.
  auto follow = [&] {
    const int now = bar->Position();
    if (now != axis.lastPosition) ScrollControls(axis, now - axis.lastPosition);
    axis.lastPosition = now;
  };
  // The children are already shifted by the scrolling, so extent + p is the full length: at
  // position 100 with the last edge at 250 the content is 350 long, and a view of 300 needs the
  // bar.
  if (view < extent + p) {
    show = true;
    // The bar counts pixels: an arrow steps a few, the track what shows.
    bar->SetSmallChange(kScrollBoxLine);
    bar->SetLargeChange(std::max(1, view));
    const int max = p + extent - 1;
    // Say p is 100 and the view 300. If the box has just grown by 50 and the last edge is at 250,
    // the position goes back to 50, and 50 + 300 reaches the end at 350. If instead the content
    // shrank so that the edge is at 220, the gap of 80 is taken back and the position becomes 20.
    // Neither step goes below 0.
    if (p > 0 && extent < view && axis.growth > 0) {
      // The box grew while scrolled: the growth pulls the content back first.
      bar->SetRange(0, max, p - std::min(axis.growth, p), view);
    } else if (axis.growth == 0 && max < bar->Max() && p > 0 && extent < view) {
      // The content shrank while scrolled: no empty band is left at the end.
      bar->SetRange(0, max, p - std::min(p, view - extent), view);
    } else {
      bar->SetRange(0, max, p, view);
    }
    // Growth counts for one update only; kept, it would pull the content back again at the next
    // one.
    axis.growth = 0;
    follow();
  } else {
    axis.growth = 0;
    // An empty range puts the bar at 0, and follow then brings children that were still shifted
    // back to their places.
    bar->SetRange(0, 0, 0, 0);
    follow();
  }
  if (show != bar->Visible()) {
    // Must be set before SetVisible, and is cleared on an exception too, since a guard left on
    // would stop all later range updates.
    rangeGuard_ = true;
    try {
      bar->SetVisible(show);
      if (Align() != alNone) {
        // The parent goes first: the bar takes or frees room beside the box, and only then is the
        // box's size right for laying out its own children.
        Parent()->Realign();
        Realign();
      }
    } catch (...) {
      rangeGuard_ = false;
      throw;
    }
    rangeGuard_ = false;
  }
  if (vBar_.bar && hBar_.bar && hBar_.bar->Both() != vBar_.bar->Visible()) hBar_.bar->SetBoth(vBar_.bar->Visible());
}

void TspSkinScrollBox::AdjustClientRect(TRect& R) {
  TspSkinCustomControl::AdjustClientRect(R);
  const bool h = hBar_.bar && hBar_.bar->Visible(), v = vBar_.bar && vBar_.bar->Visible();
  // Aligned children are laid out in the whole scrolled content, not just the visible part: at
  // position 50 with Max 349 and a client height of 300, the rectangle starts at -50 and is 349
  // high. A hidden bar adds no offset.
  const int left = h ? -hBar_.bar->Position() : 0, top = v ? -vBar_.bar->Position() : 0;
  const int width = h ? std::max(hBar_.bar->Max(), ClientWidth()) : ClientWidth();
  const int height = v ? std::max(vBar_.bar->Max(), ClientHeight()) : ClientHeight();
  R = Rect(left, top, left + width, top + height);
}

void TspSkinScrollBox::SetBounds(int left, int top, int width, int height) {
  const int oldWidth = Width(), oldHeight = Height();
  // Known before the window is sized, so that the WM_SIZE the sizing sends uses it already.
  hBar_.growth = oldWidth != 0 && width > oldWidth ? width - oldWidth : 0;
  vBar_.growth = oldHeight != 0 && height > oldHeight ? height - oldHeight : 0;
  TspSkinCustomControl::SetBounds(left, top, width, height);
  if (Align() != alNone) {
    UpdateRange(hBar_);
    UpdateRange(vBar_);
  }
}

TBitmap* TspSkinScrollBox::BackgroundPicture() const {
  // The index comes from the skin record, so it is checked against the pictures now loaded. With
  // no usable picture, PaintBackground falls back to the record's client piece.
  if (SkinRecordIndex == -1 || !skinData_ || bgPictureIndex_ < 0 ||
      bgPictureIndex_ >= int(skinData_->ActivePictures.size()))
    return nullptr;
  TBitmap* picture = skinData_->ActivePictures[std::size_t(bgPictureIndex_)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

void TspSkinScrollBox::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  // Reset first, because ClientRecordFits also accepts records of other kinds, which carry no
  // background index and must not keep the last one.
  bgPictureIndex_ = -1;
  if (auto* r = SkinRecordAs<TspDataSkinScrollBoxControl>())
    bgPictureIndex_ = r->bgpictureindex;
}

void TspSkinScrollBox::ChangeSkinData() {
  TspSkinCustomControl::ChangeSkinData();
  // Another skin may have a frame of another width, so the window is made anew to measure its
  // client area again.
  if (HandleAllocated()) RecreateWnd();
  for (TspSkinScrollBar* bar : {vBar_.bar, hBar_.bar})
    if (bar && bar->Parent()) bar->Parent()->Realign();
}

void TspSkinScrollBox::CreateParams(TCreateParams& params) {
  TspSkinCustomControl::CreateParams(params);
  // Without these styles a change of size does not invalidate the whole client area.
  params.WindowClass.style &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TspSkinScrollBox::CreateControlDefaultImage(TBitmap* B) {
  B->Canvas()->Brush()->SetColor(Color());
  B->Canvas()->Brush()->SetStyle(bsSolid);
  B->Canvas()->FillRect(Rect(0, 0, B->Width(), B->Height()));
}

void TspSkinScrollBox::PaintFrame(HDC dc) {
  GetSkinData();
  TCanvas canvas;
  canvas.SetHandle(dc);
  const int W = Width(), H = Height();
  if (SkinRecordIndex == -1 || !Face.SkinPicture) {
    TRect r = Rect(0, 0, W, H);
    // One pixel wide, to match the pixel that WM_NCCALCSIZE takes off each side; bvNone draws
    // nothing.
    if (borderStyle_ == BS::bvFrame) Frame3D(&canvas, r, clBtnShadow, clBtnShadow, 1);
    if (borderStyle_ == BS::bvRaised) Frame3D(&canvas, r, clBtnShadow, clBtnHighlight, 1);
    if (borderStyle_ == BS::bvLowered) Frame3D(&canvas, r, clBtnHighlight, clBtnShadow, 1);
  } else {
    int w = W, h = H;
    CalcSize(w, h);
    const auto& f = Face;
    TBitmap left, top, right, bottom;
    SPUtils::CreateSkinBorderImages(f.NinePart(), &left, &top, &right, &bottom, f.SkinPicture, f.SkinPictureRect, W,
                                    H);
    // Top and bottom pieces span the full width, so the side pieces start below the top one.
    canvas.Draw(0, 0, &top);
    canvas.Draw(0, top.Height(), &left);
    canvas.Draw(W - right.Width(), top.Height(), &right);
    canvas.Draw(0, H - bottom.Height(), &bottom);
  }
  // The canvas only borrows the caller's DC and lets go of it before it is destroyed.
  canvas.SetHandle(nullptr);
}

void TspSkinScrollBox::PaintBackground(TCanvas* canvas) {
  const int W = ClientWidth(), H = ClientHeight();
  if (W < 1 || H < 1) return;
  // Declared out here because tile may point to it until PaintTiles has run.
  TBitmap piece;
  TBitmap* tile = BackgroundPicture();
  if (!tile) {
    // The record's client piece.
    if (!SkinControls::CopyClientPiece(&piece, Face.SkinPicture, Face.SkinPictureRect, Face.ClientPartRect)) return;
    tile = &piece;
  }
  SkinControls::PaintTiles(canvas, tile, W, H, Face.ClientStretch, Face.ClientStretchType);
}

void TspSkinScrollBox::Paint() {
  GetSkinData();
  if (SkinRecordIndex == -1) {
    TspSkinCustomControl::Paint();
    return;
  }
  PaintBackground(Canvas());
}

void TspSkinScrollBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (CanFocused && !ComponentState().Contains(csDesigning) && !Focused()) {
        // Marks the time inside SetFocus, during which CN_COMMAND messages are dropped.
        focusing_ = true;
        ::SetFocus(Handle());
        focusing_ = false;
        // A box that could not take the focus swallows the click.
        if (!Focused()) return;
      }
      break;
    case CN_COMMAND:
      if (focusing_) return;
      break;
    default:
      break;
  }
  TspSkinCustomControl::WndProc(message);
}

void TspSkinScrollBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE: {
      GetSkinData();
      auto* r = reinterpret_cast<RECT*>(message.LParam);
      // With WParam set, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the new
      // window rectangle; otherwise it points to a single RECT.
      if (message.WParam) r = &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0];
      if (SkinRecordIndex == -1) {
        if (borderStyle_ != BS::bvNone) InflateRect(r, -1, -1);
      } else if (HasFrame()) {
        const TRect& skin = Face.SkinPictureRect;
        const TRect& client = Face.ClientPartRect;
        // Takes the skin's margins off each side: a client part from 5 to 95 in a picture 100 wide
        // adds 5 on the left and 95 - 100 = -5 on the right.
        r->left += client.left;
        r->top += client.top;
        r->right += client.right - RectWidth(skin);
        r->bottom += client.bottom - RectHeight(skin);
      }
      message.Result = 0;
      return;
    }
    case WM_NCPAINT:
      GetSkinData();
      if (HasFrame()) SkinControls::PaintOnWindowDC(Handle(), [this](HDC dc) { PaintFrame(dc); });
      message.Result = 0;
      return;
    case CM_BENCPAINT: {
      const bool answered = SkinControls::AnswerFramePaint(message, [this](HDC dc) {
        GetSkinData();
        if (HasFrame()) PaintFrame(dc);
      });
      if (answered) return;
      break;
    }
    case WM_SIZE:
      TspSkinCustomControl::Dispatch(message);
      // The frame follows the window's outer size, so it is painted again at once after each
      // resize.
      if (HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 0, 0);
      // An unaligned box learns its new size here.
      if (Align() == alNone) {
        UpdateRange(vBar_);
        UpdateRange(hBar_);
      }
      return;
    case CM_VISIBLECHANGED:
      TspSkinCustomControl::Dispatch(message);
      for (TspSkinScrollBar* bar : {vBar_.bar, hBar_.bar})
        if (bar) bar->SetVisible(Visible());
      // Shown again, only the bars the content needs stay.
      if (Visible()) UpdateScrollRange();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}
