// The skinned control bar and cool bar: record lookup, the skinned non-client frame, background,
// band frames, and the cool bar's grips, images and texts in place of the rebar's painting.
#include "skin/controls/SkinBars.h"

#include <algorithm>

#include "skin/controls/NonClientPaint.h"
#include "skin/controls/SkinControl.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "vcl/ControlMessages.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/Rebar.h"
#include "win32/Text.h"
#include "win32/Windows.h"

namespace {

// The client rectangle proposed by WM_NCCALCSIZE.
RECT* ProposedClient(const TMessage& message) {
  // With a nonzero WParam, LParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
  // proposed window; otherwise it points to a plain RECT. The pointer leads into the sender's
  // data, so changing the rectangle is itself the answer.
  if (message.WParam) return &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0];
  return reinterpret_cast<RECT*>(message.LParam);
}

}  // namespace

// --- the shared binding ---------------------------------------------------------------------------

template <class Base>
TspSkinBarBinding<Base>::TspSkinBarBinding(TComponent* owner, bool skinBevel) : Base(owner), skinBevel_(skinBevel) {}

template <class Base>
TspSkinBarBinding<Base>::~TspSkinBarBinding() {
  // Otherwise the skin would keep a pointer to a destroyed bar and notify it later.
  if (skinData_) skinData_->RemoveFreeNotification(this);
}

template <class Base>
bool TspSkinBarBinding<Base>::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinControlBar*>(&record) != nullptr;
}

// Null is allowed and detaches the skin. ChangeSkinData runs even when the same skin is set again,
// so such a call refreshes the bar.
template <class Base>
void TspSkinBarBinding<Base>::SetSkinData(TspSkinData* value) {
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  ChangeSkinData();
}

template <class Base>
void TspSkinBarBinding<Base>::SetSkinBevel(bool value) {
  if (value == skinBevel_) return;
  skinBevel_ = value;
  GetSkinData();
  // The frame's thickness is settled in WM_NCCALCSIZE, so the window is created anew to ask for it
  // again. Without a fitting record the bevel has no effect on the frame and the flag is merely
  // stored.
  if (Skinned() && this->HandleAllocated()) this->RecreateWnd();
}

template <class Base>
void TspSkinBarBinding<Base>::Notification(TComponent* component, TOperation operation) {
  Base::Notification(component, operation);
  // The look is loaded again with no skin, so that it keeps nothing from the one being destroyed.
  if (operation == opRemove && component == skinData_) {
    skinData_ = nullptr;
    look_.Load(nullptr, SkinDataName);
  }
}

template <class Base>
void TspSkinBarBinding<Base>::CreateParams(TCreateParams& params) {
  Base::CreateParams(params);
  // The system's border and sunken edge are removed with or without a skin; otherwise they would
  // stand beside the frame that PaintFrame draws.
  params.Style &= ~DWORD(WS_BORDER);
  params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

template <class Base>
void TspSkinBarBinding<Base>::PaintFrame(HDC dc) {
  look_.PaintFrame(dc, this->Width(), this->Height());
}

// A true result means the message is fully answered and the caller must return. False sends it on
// to the bar's own switch and then to the base class.
template <class Base>
bool TspSkinBarBinding<Base>::DispatchFrame(TMessage& message) {
  switch (message.Msg) {
    case WM_NCCALCSIZE:
      GetSkinData();
      if (!Skinned()) return false;
      // The look shrinks the proposed rectangle by its frame. Without the bevel the rectangle
      // stays as it is, so the client area fills the whole window.
      if (skinBevel_) look_.CalcClient(*ProposedClient(message));
      message.Result = 0;
      return true;
    case WM_NCPAINT:
      GetSkinData();
      if (!Skinned()) return false;
      if (skinBevel_ && this->HandleAllocated())
        SkinControls::PaintOnWindowDC(this->Handle(), [this](HDC dc) { PaintFrame(dc); });
      message.Result = 0;
      return true;
    case WM_SIZE:
      // The base has had the message from here on, so each path below returns true; false would
      // make the caller dispatch it a second time.
      Base::Dispatch(message);
      GetSkinData();
      if (!Skinned()) return true;
      // The frame follows the window's edges, so a new size needs it painted again.
      if (skinBevel_ && this->HandleAllocated()) SendMessage(this->Handle(), WM_NCPAINT, 0, 0);
      // A stretched background looks different at every size.
      if (look_.Stretched()) SkinControls::CheckControlsBackground(this);
      return true;
    case CM_BENCPAINT:
      return SkinControls::AnswerFramePaint(message, [this](HDC dc) {
        GetSkinData();
        // Without a record the plain bar's own frame stays.
        if (skinBevel_ && Skinned()) PaintFrame(dc);
      });
    default:
      return false;
  }
}

// The template's members are defined in this source file, so other files can link against these
// two instantiations alone. Another base class needs its own line here.
template class TspSkinBarBinding<TCustomControlBar>;
template class TspSkinBarBinding<TCoolBar>;

// --- TspSkinControlBar ------------------------------------------------------------------------------

TspSkinControlBar::TspSkinControlBar(TComponent* owner) : TspSkinBarBinding(owner, false) { SetBevelKind(bkNone); }

void TspSkinControlBar::ChangeSkinData() {
  GetSkinData();
  // The skin changes the client area through the bevel, so without it a repaint is enough.
  if (skinBevel_ && HandleAllocated()) RecreateWnd();
  Repaint();
}

void TspSkinControlBar::Paint() {
  GetSkinData();
  if (!Skinned()) {
    TCustomControlBar::Paint();
    return;
  }
  const int W = ClientWidth(), H = ClientHeight();
  if (W < 1 || H < 1) return;
  // Shared by both branches below: frames go around visible children, on top of a background
  // already painted on the same canvas.
  auto paintBands = [this](TCanvas* canvas) {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* child = Controls(i);
      if (child->Visible()) PaintControlFrame(canvas, child, BandRect(child));
    }
  };
  if (look_.Stretched()) {
    look_.PaintBackground(Canvas(), W, H);
    paintBands(Canvas());
    return;
  }
  // Background and band frames are put together off screen and reach the window in a single draw.
  TBitmap face;
  face.SetSize(W, H);
  look_.PaintBackground(face.Canvas(), W, H);
  paintBands(face.Canvas());
  Canvas()->Draw(0, 0, &face);
}

void TspSkinControlBar::PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect) {
  GetSkinData();
  if (!Skinned()) {
    TCustomControlBar::PaintControlFrame(canvas, control, rect);
    return;
  }
  look_.PaintBandFrame(canvas, rect);
}

void TspSkinControlBar::Dispatch(TMessage& message) {
  if (DispatchFrame(message)) return;
  switch (message.Msg) {
    case WM_ERASEBKGND:
      GetSkinData();
      if (!Skinned()) break;
      // Paint covers the whole client area, so reporting the background as erased avoids a flash
      // of the plain colour before it.
      message.Result = 1;
      return;
    default:
      break;
  }
  TCustomControlBar::Dispatch(message);
}

// --- TspSkinCoolBar ---------------------------------------------------------------------------------

TspSkinCoolBar::TspSkinCoolBar(TComponent* owner) : TspSkinBarBinding(owner, true) {}

void TspSkinCoolBar::ChangeSkinData() {
  GetSkinData();
  // Unlike the control bar, this one creates its window anew at every skin change, whatever the
  // bevel setting.
  if (HandleAllocated()) RecreateWnd();
}

void TspSkinCoolBar::AlignControls(TControl* control, TRect& rect) {
  TCoolBar::AlignControls(control, rect);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

// Grip, image and text before every shown band's control; a band without a control is placed by
// the window's band rectangle.
void TspSkinCoolBar::PaintBands(HDC dc) {
  TCanvas canvas;
  // The device context is borrowed from the caller. The canvas has to let go of it at the end,
  // before it is destroyed.
  canvas.SetHandle(dc);
  const bool vertical = Vertical();
  TCustomImageList* images = Images();
  for (int i = 0; i < Bands()->Count(); ++i) {
    TCoolBand* band = Bands()->Items(i);
    if (!band->Visible()) continue;
    // The caption size is the room before the control, along the bar, that grip, image and text
    // share.
    const int cs = GetCaptionSize(band);
    TRect bounds;
    if (TWinControl* control = band->Control()) {
      // A band whose control is hidden gets no grip or caption either.
      if (!control->Visible()) continue;
      bounds = control->BoundsRect();
    } else {
      RECT r{};
      // RB_GETRECT returns zero on failure, and the band is then skipped. Otherwise the caption
      // size is added to the leading edge, so that bounds starts where a control would and the
      // code below serves both cases.
      if (!SendMessage(Handle(), RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r))) continue;
      bounds = r;
      (vertical ? bounds.top : bounds.left) += cs;
    }
    const int L = bounds.left, T = bounds.top, W = bounds.right - bounds.left, H = bounds.bottom - bounds.top;
    // An index outside the image list counts as no image, and no gap is left for one.
    const bool hasImage = images && band->ImageIndex() >= 0 && band->ImageIndex() < images->Count();
    const bool hasText = ShowText() && !band->Text().empty();
    canvas.Font()->Assign(Font());
    canvas.Font()->SetColor(SkinControls::SkinColor(skinData_, &TspSkinColors::cbtntext, clBtnText));
    canvas.Brush()->SetStyle(bsClear);
    if (!vertical) {
      // With L 100 and a caption size of 60, the grip spans 41 to 45 and the image starts at 47. A
      // 16 pixel wide image puts the text at 64, and the text's rectangle ends at the control's
      // edge, 100.
      const TRect grip = Rect(L - cs + 1, T, L - cs + 5, T + H);
      look_.DrawGrip(&canvas, grip, false);
      int x = grip.right + 2;
      if (hasImage) {
        // Centred across the bar: in a band 30 high, a 16 pixel image sits 7 below the top.
        images->Draw(&canvas, x, grip.top + (H - images->Height()) / 2, band->ImageIndex(), true);
        x += images->Width() + 1;
      }
      if (hasText) {
        RECT text{x, T, L, T + H};
        DrawText(canvas.Handle(), band->Text().c_str(), int(band->Text().size()), &text, DT_SINGLELINE | DT_VCENTER);
      }
    } else {
      // The same layout turned by a quarter: grip, image and text follow each other downwards and
      // end at the control's top edge. The text is also centred across the width.
      const TRect grip = Rect(L, T - cs + 1, L + W, T - cs + 5);
      look_.DrawGrip(&canvas, grip, true);
      int y = grip.bottom + 2;
      if (hasImage) {
        images->Draw(&canvas, grip.left + (W - images->Width()) / 2, y, band->ImageIndex(), true);
        y += images->Height() + 1;
      }
      if (hasText) {
        RECT text{L, y, L + W, T};
        DrawText(canvas.Handle(), band->Text().c_str(), int(band->Text().size()), &text,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      }
    }
  }
  canvas.SetHandle(nullptr);
}

void TspSkinCoolBar::Dispatch(TMessage& message) {
  if (DispatchFrame(message)) return;
  switch (message.Msg) {
    case WM_ERASEBKGND: {
      GetSkinData();
      if (!Skinned()) break;
      const int W = ClientWidth(), H = ClientHeight();
      // With no device context or an empty client area there is nothing to fill, and the base is
      // not asked either.
      if (!message.WParam || W < 1 || H < 1) return;
      TCanvas canvas;
      canvas.SetHandle(reinterpret_cast<HDC>(message.WParam));
      if (look_.Stretched()) {
        look_.PaintBackground(&canvas, W, H);
      } else {
        TBitmap face;
        face.SetSize(W, H);
        look_.PaintBackground(face.Canvas(), W, H);
        canvas.Draw(0, 0, &face);
      }
      canvas.SetHandle(nullptr);
      return;
    }
    case WM_PAINT: {
      GetSkinData();
      if (!Skinned() || !HandleAllocated()) break;
      // A nonzero WParam is a device context supplied by the sender. It is painted on directly,
      // without BeginPaint, and stays the sender's.
      if (message.WParam) {
        PaintBands(reinterpret_cast<HDC>(message.WParam));
        return;
      }
      PAINTSTRUCT ps;
      // BeginPaint validates the update region; without it WM_PAINT would keep coming. It also
      // sends any pending WM_ERASEBKGND, so the background handled above lies beneath the bands.
      // The rebar's own painting is not called.
      HDC dc = BeginPaint(Handle(), &ps);
      PaintBands(dc);
      EndPaint(Handle(), &ps);
      return;
    }
    default:
      break;
  }
  TCoolBar::Dispatch(message);
}
