// TspSkinFrame: the frame's background from the skin and the hand-over of the controls' skin.
#include "skin/forms/SkinFrame.h"

#include "skin/controls/SkinClient.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

TspSkinFrame::TspSkinFrame(TComponent* owner) : TspSkinComponent(owner) {
  frame_ = dynamic_cast<TFrame*>(owner);
  // The class library's frame neither scrolls nor sizes itself: nothing to switch off here.
  if (!frame_ || ComponentState().Contains(csDesigning)) return;
  savedWndProc_ = frame_->WindowProc;
  frame_->WindowProc = [this](TMessage& message) { NewWndProc(message); };
}

TspSkinFrame::~TspSkinFrame() {
  // A frame that is going destroys its components after its control part: nothing of it is left
  // to give the procedure back to.
  if (frame_ && savedWndProc_ && !frame_->ComponentState().Contains(csDestroying)) frame_->WindowProc = savedWndProc_;
}

void TspSkinFrame::Notification(TComponent* component, TOperation operation) {
  TspSkinComponent::Notification(component, operation);
  if (operation == opRemove && component == ctrlsSkinData_) ctrlsSkinData_ = nullptr;
}

void TspSkinFrame::SetSkinData(TspSkinData* value) {
  if (value) value->FreeNotification(this);
  TspSkinComponent::SetSkinData(value);
}

void TspSkinFrame::SetCtrlsSkinData(TspSkinData* value) {
  if (value == ctrlsSkinData_) return;
  ctrlsSkinData_ = value;
  if (value) value->FreeNotification(this);
  if (frame_) UpdateSkinCtrls(frame_);
}

void TspSkinFrame::UpdateSkinCtrls(TWinControl* frame) {
  // Every skinned control answers through the skin-client interface, the ones that the form's
  // relay passes by (cool bar, rich edit) included; a control on the skin already is left alone.
  for (int i = 0; i < frame->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(frame->Components(i));
    auto* client = dynamic_cast<TspSkinClient*>(control);
    if (client && client->ClientSkinData() != ctrlsSkinData_) client->ClientSetSkinData(ctrlsSkinData_);
  }
}

void TspSkinFrame::NewWndProc(TMessage& message) {
  if (frame_ && message.Msg == WM_ERASEBKGND) {
    // Erased here or not at all: the frame's own procedure would paint over the skin.
    if (DrawBackground) PaintBG(reinterpret_cast<HDC>(message.WParam));
    return;
  }
  savedWndProc_(message);
  // A stretched background changes under the controls with the size: blended ones show it anew.
  if (frame_ && message.Msg == WM_SIZE && DrawBackground && SkinData() && !SkinData()->Empty &&
      SkinData()->stretcheffect) {
    for (int i = 0; i < frame_->ControlCount(); ++i)
      if (auto* windowed = dynamic_cast<TWinControl*>(frame_->Controls(i)); windowed && windowed->HandleAllocated())
        SendMessage(windowed->Handle(), WM_CHECKPARENTBG, 0, 0);
  }
}

void TspSkinFrame::ChangeSkinData() {
  TspSkinComponent::ChangeSkinData();
  if (frame_ && !ComponentState().Contains(csDesigning)) frame_->Invalidate();
}

void TspSkinFrame::CheckControlsBackground() {
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* windowed = dynamic_cast<TWinControl*>(Components(i)); windowed && windowed->HandleAllocated())
      SendMessage(windowed->Handle(), WM_CHECKPARENTBG, 0, 0);
}

void TspSkinFrame::FillClient(HDC dc, const TRect& client) {
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clBtnFace);
  canvas.FillRect(client);
  canvas.SetHandle(nullptr);
}

void TspSkinFrame::PaintBG(HDC dc) {
  if (!frame_) return;
  const TRect client = frame_->ClientRect();
  TspSkinData* skin = SkinData();
  if (!skin || skin->Empty) {
    FillClient(dc, client);
    return;
  }
  const int index = skin->bgpictureindex;
  // An index past the pictures, or one naming an empty picture, paints as if there were none.
  if (index < 0 || index >= int(skin->ActivePictures.size()) || !skin->ActivePictures[size_t(index)] ||
      skin->ActivePictures[size_t(index)]->Empty()) {
    if (IsNullRect(skin->clientrect) || !skin->PictureBitmap || skin->PictureBitmap->Empty()) {
      FillClient(dc, client);
      return;
    }
    PaintImage(dc, skin->PictureBitmap.get(), skin->clientrect, client);
    return;
  }
  TBitmap* image = skin->ActivePictures[size_t(index)].get();
  PaintImage(dc, image, TRect{0, 0, image->Width(), image->Height()}, client);
}

void TspSkinFrame::PaintImage(HDC dc, TBitmap* image, const TRect& source, const TRect& client) {
  const int w = RectWidth(source), h = RectHeight(source);
  const int cw = RectWidth(client), ch = RectHeight(client);
  // An empty tile would never advance.
  if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return;
  TspSkinData& skin = *SkinData();
  TCanvas canvas;
  canvas.SetHandle(dc);
  TCanvas* from = image->Canvas();
  if (skin.stretcheffect) {
    switch (skin.stretchtype) {
      case spstFull: canvas.CopyRect(TRect{0, 0, cw, ch}, from, source); break;
      case spstHorz:
        for (int x = 0; x < cw; x += w) canvas.CopyRect(TRect{x, 0, x + w, ch}, from, source);
        break;
      case spstVert:
        for (int y = 0; y < ch; y += h) canvas.CopyRect(TRect{0, y, cw, y + h}, from, source);
        break;
    }
  } else {
    for (int col = 0; col <= cw / w; ++col)
      for (int row = 0; row <= ch / h; ++row)
        BitBlt(dc, col * w, row * h, w, h, from->Handle(), source.left, source.top, SRCCOPY);
  }
  canvas.SetHandle(nullptr);
}
