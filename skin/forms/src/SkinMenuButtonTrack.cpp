// What both menu buttons share: opening their menus, the images-menu face, and the tool-button
// faces with their drop-down part.
#include "skin/controls/ResizeButtonFace.h"
#include "skin/data/Geometry.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinMenuButtons {

bool IsToolButtonName(const std::string& name) {
  return name == "toolbutton" || name == "bigtoolbutton" || name == "resizebutton" || name == "resizetoolbutton";
}

TspMenuTrack::~TspMenuTrack() { Unhook(); }

void TspMenuTrack::Unhook() {
  // The grid outlives a button that goes: it must not call back into it.
  if (!imagesMenu_) return;
  imagesMenu_->OnInternalChange = nullptr;
  imagesMenu_->OnInternalMenuClose = nullptr;
}

void TspMenuTrack::SetSkinPopupMenu(TspSkinPopupMenu* value) {
  popupMenu_ = value;
  if (value) value->FreeNotification(&button_);
}

void TspMenuTrack::SetSkinImagesMenu(TspSkinImagesMenu* value) {
  if (value == imagesMenu_) return;
  Unhook();
  imagesMenu_ = value;
  if (value) {
    value->FreeNotification(&button_);
    value->OnInternalChange = [this](TObject*) { button_.Repaint(); };
  }
  button_.Repaint();
}

void TspMenuTrack::Forget(TComponent* component) {
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (component == imagesMenu_) imagesMenu_ = nullptr;
}

bool TspMenuTrack::Open(const TNotifyEvent& onShow, std::function<void()> imagesClosed) {
  const TPoint origin = button_.ClientToScreen(TPoint{0, 0});
  const TRect rect{origin.x, origin.y, origin.x + button_.Width(), origin.y + button_.Height()};
  bool opened = false;
  if (popupMenu_) {
    opened = popupMenu_->PopupFromRect2(&button_, rect, false);
    if (onShow) onShow(&button_);
  }
  if (imagesMenu_) {
    imagesMenu_->OnInternalMenuClose = [closed = std::move(imagesClosed)](TObject*) { closed(); };
    const bool grid = imagesMenu_->PopupFromRect(rect);
    if (!grid && imagesMenu_) imagesMenu_->OnInternalMenuClose = nullptr;
    opened = grid || opened;
    if (onShow) onShow(&button_);
  }
  return opened;
}

TRect PlaceTrackRect(const TRect& track, const SkinControls::TspNinePartGeometry& face, int W, int H) {
  const int sw = RectWidth(face.SkinPictureRect), sh = RectHeight(face.SkinPictureRect);
  const int dx = W - sw, dy = H - sh;
  TRect r = track;
  const bool right = face.SkinResizeMode == 2 || (face.SkinResizeMode == 1 && 2 * track.left >= sw);
  const bool bottom = face.SkinResizeMode == 3 || (face.SkinResizeMode == 1 && 2 * track.top >= sh);
  if (right) {
    r.left += dx;
    r.right += dx;
  }
  if (bottom) {
    r.top += dy;
    r.bottom += dy;
  }
  return r;
}

TspImagesMenuItem* TspMenuTrack::FaceItem() const {
  if (!UseImagesMenuImage || !imagesMenu_) return nullptr;
  return imagesMenu_->GetSelectedItem();
}

TCustomImageList* TspMenuTrack::FaceImages() const { return imagesMenu_ ? imagesMenu_->Images() : nullptr; }

namespace {

bool EmptyRect(const TRect& r) { return RectWidth(r) <= 0 || RectHeight(r) <= 0; }

// One part (w x h) of a tool face from `source`, stretched or nine-part.
void RenderPart(TBitmap* part, const SkinControls::TspNinePartGeometry& face, const TRect& source, int w, int h,
                bool stretched) {
  part->SetSize(w, h);
  if (!face.SkinPicture || w <= 0 || h <= 0) return;
  if (stretched) {
    SPUtils::CreateStretchImage(part, face.SkinPicture, source, face.ClientPartRect, true);
    return;
  }
  SkinControls::ComposeResizedFace(
      part, face.SkinPicture, source, face.SkinPictureRect,
      {face.LeftTopPoint, face.RightTopPoint, face.LeftBottomPoint, face.RightBottomPoint, face.ClientPartRect},
      {face.LeftStretch, face.TopStretch, face.RightStretch, face.BottomStretch, face.ClientStretch,
       face.ClientStretchType},
      w, h);
}

}  // namespace

void DrawToolButtonBackground(TBitmap* B, const SkinControls::TspNinePartGeometry& face,
                              const SkinControls::TspButtonSkin& skin, const TspToolFaceState& state, bool stretched) {
  const int w = B->Width(), h = B->Height();
  if (!state.background) return;
  const TRect& normal = face.SkinPictureRect;
  const TRect hot = skin.ActiveSkinRect(), pressed = skin.DownSkinRect();
  const TRect& active = EmptyRect(hot) ? normal : hot;
  const TRect& down = EmptyRect(pressed) ? active : pressed;
  auto pick = [&](bool trackPart) -> const TRect& {
    if (state.trackMode && state.menuOpen) return trackPart ? down : active;
    if (state.pressed) return down;
    return state.hot ? active : normal;
  };
  TBitmap part;
  if (state.trackMode && w > kTrackSize) {
    RenderPart(&part, face, pick(false), w - kTrackSize, h, stretched);
    B->Canvas()->Draw(0, 0, &part);
    RenderPart(&part, face, pick(true), kTrackSize, h, stretched);
    B->Canvas()->Draw(w - kTrackSize, 0, &part);
  } else {
    RenderPart(&part, face, pick(false), w, h, stretched);
    B->Canvas()->Draw(0, 0, &part);
  }
}

void DrawToolButtonMarker(TCanvas* canvas, const SkinControls::TspNinePartGeometry& face,
                          const SkinControls::TspButtonSkin& skin, const TRect& R, const TspToolFaceState& state,
                          TColor fontColor) {
  if (!skin.HasMenuMarker()) {
    SPUtils::DrawTrackArrowImage(canvas, R, state.menuOpen ? skin.DownFontColor() : fontColor);
    return;
  }
  skin.DrawMenuMarker(canvas, face.SkinPicture, R, state.hot, state.pressed || state.menuOpen, false);
}

void DrawDefaultMenuButtonFace(TCanvas* canvas, const TRect& main, const TRect& track, const TspToolFaceState& state,
                               bool focused) {
  using StylePainter::DrawButtonFace;
  if (state.trackMode) {
    if (state.menuOpen) {
      DrawButtonFace(canvas, main, {.hot = true});
      DrawButtonFace(canvas, track, {.pressed = true});
    } else {
      const StylePainter::TspStyleState look{.hot = state.hot, .pressed = state.pressed, .focused = focused};
      DrawButtonFace(canvas, main, look);
      DrawButtonFace(canvas, track, look);
    }
    return;
  }
  DrawButtonFace(canvas, TRect{main.left, main.top, track.right, track.bottom},
                 {.hot = state.hot, .pressed = state.pressed, .focused = focused});
}

}  // namespace SkinMenuButtons
