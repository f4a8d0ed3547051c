// The windowed skinned bases: record lookup, off-screen and border-strip painting, the size the
// face allows, the window region from the mask and the parent-background relay.
#include "skin/controls/SkinControl.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinRegion.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

// Windowed children get the message through their window. The others have no window handle, so
// Perform hands it to them directly.
void SkinControls::CheckControlsBackground(TWinControl* control) {
  for (int i = 0; i < control->ControlCount(); ++i) {
    TControl* child = control->Controls(i);
    if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
      SendMessage(windowed->Handle(), WM_CHECKPARENTBG, 0, 0);
    } else {
      child->Perform(WM_CHECKPARENTBG, 0, 0);
    }
  }
}

// ---- TspSkinControl ----

void TspSkinControl::CheckParentBackground() {
  // A control that does not blend shows nothing of its parent, so the relay ends there. A blended
  // one repaints first, so that its children find the new face beneath them.
  if (!AlphaBlend()) return;
  Repaint();
  CheckControlsBackground();
}

void TspSkinControl::Dispatch(TMessage& message) {
  if (message.Msg != WM_PAINT) {
    TspSkinBinding<TCustomControl>::Dispatch(message);
    return;
  }
  // FinishBarFocus reads this flag to recognise an erase that arrives during WM_PAINT. It is
  // cleared on an exception too; left set, it would suppress every later erase.
  InWMPaint = true;
  try {
    TspSkinBinding<TCustomControl>::Dispatch(message);
  } catch (...) {
    InWMPaint = false;
    throw;
  }
  InWMPaint = false;
}

// The flag is up while SetFocus runs, so that DropsForFocus can discard a CN_COMMAND caused by the
// focus change itself. The result tells whether the focus really arrived, since another control
// may refuse to give it up.
bool TspSkinControl::FocusOnPress() {
  if (Focused()) return true;
  FocusingByClick = true;
  ::SetFocus(Handle());
  FocusingByClick = false;
  return Focused();
}

// True tells the caller to drop the message. For a mouse press the question has a side effect: it
// moves the focus here.
bool TspSkinControl::DropsForFocus(const TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return !FocusOnPress();
    case CN_COMMAND:
      return FocusingByClick;
    default:
      return false;
  }
}

// Keep this list in step with FinishBarFocus, whose default branch repaints and is meant for
// WM_SETFOCUS.
bool TspSkinControl::IsBarFocusMessage(UINT msg) {
  return msg == WM_ERASEBKGND || msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == CM_WANTSPECIALKEY;
}

void TspSkinControl::FinishBarFocus(TMessage& message, bool canFocus) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Outside WM_PAINT the face is painted straight onto the given device context. During
      // WM_PAINT this is skipped, as the painting follows anyway.
      if (!InWMPaint) PaintWindow(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case CM_WANTSPECIALKEY:
      if (canFocus && message.WParam >= VK_LEFT && message.WParam <= VK_DOWN) message.Result = 1;
      return;
    case WM_KILLFOCUS:
      // The focus moves only after this message: painted now, the face would keep its mark.
      if (canFocus) Invalidate();
      return;
    default:
      if (canFocus) Repaint();
      return;
  }
}

// ---- TspSkinCustomControl ----

void TspSkinCustomControl::FaceChanged() {
  // The region goes first, so that the repaint already covers the new outline.
  SetControlRegion();
  Repaint();
}

void TspSkinCustomControl::CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R) {
  Face.Compose(B, picture, R, Width(), Height(), !BorderStripPaint);
}

// Without a record or mask the window returns to its plain rectangle. windowRegion_ remembers that
// a region was set, so a window that had none is left alone.
void TspSkinCustomControl::SetControlRegion() {
  if (SkinRecordIndex != -1 && Face.SkinMaskPicture) {
    CreateControlRegion();
  } else if (windowRegion_) {
    if (HandleAllocated()) SetWindowRgn(Handle(), nullptr, TRUE);
    windowRegion_ = nullptr;
  }
}

void TspSkinCustomControl::CreateControlRegion() {
  int w = Width(), h = Height();
  CalcSize(w, h);
  const auto& f = Face;
  HRGN region = nullptr;
  switch (f.SkinResizeMode) {
    case 0:
      SPUtils::CreateSkinSimplyRegion(region, f.SkinMaskPicture);
      break;
    case 1: {
      const TspNinePart part = f.NinePart();
      SPUtils::CreateSkinRegion(region, part.Source, part.Target, f.SkinMaskPicture, Width(), Height());
      break;
    }
    case 2: {
      // The right corner keeps its distance from the right edge. With a picture 100 wide, a corner
      // at 80 and a control 250 wide, it lands at 230, still 20 from the edge. This mode stretches
      // sideways only, so the top points also stand in for the bottom ones.
      const TPoint right{Width() + f.RightTopPoint.x - RectWidth(f.SkinPictureRect), f.RightTopPoint.y};
      SPUtils::CreateSkinRegion(region,
                                {f.LeftTopPoint, f.RightTopPoint, f.LeftTopPoint, f.RightTopPoint, f.ClientPartRect},
                                {f.LeftTopPoint, right, f.LeftTopPoint, right, f.NewClientPartRect},
                                f.SkinMaskPicture, Width(), Height());
      break;
    }
    case 3: {
      // The same along the height: a corner at 90 in a picture 100 high lands at 290 in a control
      // 300 high.
      const TPoint bottom{f.LeftBottomPoint.x, Height() + f.LeftBottomPoint.y - RectHeight(f.SkinPictureRect)};
      SPUtils::CreateSkinRegion(
          region, {f.LeftTopPoint, f.LeftTopPoint, f.LeftBottomPoint, f.LeftBottomPoint, f.ClientPartRect},
          {f.LeftTopPoint, f.LeftTopPoint, bottom, bottom, f.NewClientPartRect}, f.SkinMaskPicture, Width(), Height());
      break;
    }
    default:
      // An empty face builds no region: the window keeps the one it holds.
      return;
  }
  windowRegion_ = region;
  if (HandleAllocated()) {
    // The window takes the region and frees the one it held.
    SetWindowRgn(Handle(), region, TRUE);
  } else if (region) {
    // No window yet: CreateWnd builds the region again.
    DeleteObject(region);
    windowRegion_ = nullptr;
  }
}

void TspSkinCustomControl::CreateWnd() {
  TspSkinControl::CreateWnd();
  GetSkinData();
  // A new window starts without a region, so it is set each time one is created, after the skin
  // data has been read.
  SetControlRegion();
}

void TspSkinCustomControl::Paint() {
  if (Width() < 1 || Height() < 1) return;
  GetSkinData();
  int w = Width(), h = Height();
  CalcSize(w, h);
  // Strip painting needs a record, a picture and resize mode 1, and no blending. Everything else
  // goes through the base's painting.
  if (SkinRecordIndex == -1 || !BorderStripPaint || Face.SkinResizeMode != 1 || AlphaBlend() || !Face.SkinPicture) {
    TspSkinControl::Paint();
    return;
  }
  PaintBorderStrips();
}

void TspSkinCustomControl::PaintBorderStrips() {
  const auto& f = Face;
  TBitmap left, top, right, bottom;
  SPUtils::CreateSkinBorderImages(f.NinePart(), &left, &top, &right, &bottom, f.SkinPicture, f.SkinPictureRect,
                                  Width(), Height());
  // Of the four strips, the top one alone is handed on to receive the control's own drawing, and
  // this happens before it reaches the screen.
  CreateControlSkinImage(&top);
  TCanvas* canvas = Canvas();
  const TRect& client = f.NewClientPartRect;
  const int tileW = RectWidth(f.ClientPartRect), tileH = RectHeight(f.ClientPartRect);
  // A zero-size client tile is not tiled.
  if (DrawSkinClient && tileW > 0 && tileH > 0 && RectWidth(client) > 0 && RectHeight(client) > 0) {
    TBitmap tile;
    tile.SetSize(tileW, tileH);
    // The client part is measured from the corner of the picture's rectangle, not of the bitmap.
    // With that rectangle at 200 and the client part at 5, copying starts at 205.
    const TRect src{f.SkinPictureRect.left + f.ClientPartRect.left, f.SkinPictureRect.top + f.ClientPartRect.top,
                    f.SkinPictureRect.left + f.ClientPartRect.right, f.SkinPictureRect.top + f.ClientPartRect.bottom};
    tile.Canvas()->CopyRect(Rect(0, 0, tileW, tileH), f.SkinPicture->Canvas(), src);
    HDC dc = canvas->Handle();
    const int saved = SaveDC(dc);
    // The loops below run one tile past the whole count to cover a remainder, and the clip cuts
    // off the excess. For a client 100 wide and tiles of 30, four tiles cover 120 and the last 20
    // are cut.
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    const int cw = RectWidth(client), ch = RectHeight(client);
    if (!f.ClientStretch) {
      for (int i = 0; i <= cw / tileW; ++i)
        for (int j = 0; j <= ch / tileH; ++j) canvas->Draw(client.left + i * tileW, client.top + j * tileH, &tile);
    } else if (f.ClientStretchType == spstFull) {
      canvas->StretchDraw(client, &tile);
    } else if (f.ClientStretchType == spstHorz) {
      // Tiles repeat across and are stretched to the client's full height; the last branch does
      // the reverse, repeating downwards at full width.
      for (int i = 0; i <= cw / tileW; ++i)
        canvas->StretchDraw(Rect(client.left + i * tileW, client.top, client.left + (i + 1) * tileW, client.bottom),
                            &tile);
    } else {
      for (int j = 0; j <= ch / tileH; ++j)
        canvas->StretchDraw(Rect(client.left, client.top + j * tileH, client.right, client.top + (j + 1) * tileH),
                            &tile);
    }
    // Lifts the clip again; the border strips lie outside the client rectangle and would otherwise
    // be cut away.
    RestoreDC(dc, saved);
  }
  canvas->Draw(0, 0, &top);
  // The side strips start below the top one. The bottom strip is placed from the lower edge and
  // drawn last, so it wins wherever strips overlap in a low control.
  canvas->Draw(0, top.Height(), &left);
  canvas->Draw(Width() - right.Width(), top.Height(), &right);
  canvas->Draw(0, Height() - bottom.Height(), &bottom);
}
