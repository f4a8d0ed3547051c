// What both menu buttons share: opening their menus, the images-menu face, and the tool-button
// faces with their drop-down part.
#include "skin/controls/ResizeButtonFace.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinMessages.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"
#include "vcl/ControlMessages.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace SkinMenuButtons {

// These records draw with the tool faces, and their drop-down part is the fixed ToolTrackPart
// instead of the record's trackbuttonrect.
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
  // The old grid is unhooked before the pointer changes, since afterwards nothing here could reach
  // its callbacks, which hold this object.
  Unhook();
  imagesMenu_ = value;
  if (value) {
    value->FreeNotification(&button_);
    // The button's face can show the grid's selected item, so a new selection has to repaint it.
    value->OnInternalChange = [this](TObject*) { button_.Repaint(); };
  }
  button_.Repaint();
}

// Only drops the pointer: the component is being destroyed, so there are no hooks worth removing.
void TspMenuTrack::Forget(TComponent* component) {
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (component == imagesMenu_) imagesMenu_ = nullptr;
}

// Opens whichever menus are set below the button's screen rect and returns true if at least one
// showed. onShow runs after each attempt, whether or not it opened. The popup menu reports its
// close by message to the button, the grid through the callback given here.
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
    // The pointer is tested again because the grid may have been removed through Forget during the
    // call. A grid that did not open must not keep the callback.
    if (!grid && imagesMenu_) imagesMenu_->OnInternalMenuClose = nullptr;
    opened = grid || opened;
    if (onShow) onShow(&button_);
  }
  return opened;
}

// Moves the track rect from the skin picture to a button of W x H without resizing it. Mode 2
// moves it right by the extra width, mode 3 down by the extra height, and mode 1 decides by the
// half it lies in. In mode 1, with a picture 80 wide and a button 120 wide, a left of 60 becomes
// 100, while a left of 20 stays.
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

// Null tells the button to draw its own caption and glyph.
TspImagesMenuItem* TspMenuTrack::FaceItem() const {
  if (!UseImagesMenuImage || !imagesMenu_) return nullptr;
  return imagesMenu_->GetSelectedItem();
}

TCustomImageList* TspMenuTrack::FaceImages() const { return imagesMenu_ ? imagesMenu_->Images() : nullptr; }

namespace {

// Inverted rects count as empty too, not just those of zero size.
bool EmptyRect(const TRect& r) { return RectWidth(r) <= 0 || RectHeight(r) <= 0; }

// One part (w x h) of a tool face from `source`, stretched or nine-part.
void RenderPart(TBitmap* part, const SkinControls::TspNinePartGeometry& face, const TRect& source, int w, int h,
                bool stretched) {
  // Sized before the early return, so the caller gets a part of the right size even without a
  // picture.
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
  // A missing hot picture falls back to the normal one and a missing pressed picture to the result
  // of that, so pick has a usable source even if the skin gives only the normal face.
  const TRect& active = EmptyRect(hot) ? normal : hot;
  const TRect& down = EmptyRect(pressed) ? active : pressed;
  auto pick = [&](bool trackPart) -> const TRect& {
    // While the menu is open in track mode only the drop-down part looks pressed; the main part
    // stays hot. This comes before the pressed test, which would press both.
    if (state.trackMode && state.menuOpen) return trackPart ? down : active;
    if (state.pressed) return down;
    return state.hot ? active : normal;
  };
  TBitmap part;
  // A button no wider than the track part has no room for two parts and is drawn as one.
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
  // Without a marker picture a plain arrow is drawn, and the open menu shows only in its colour.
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
    // With the menu open, the two parts get fixed looks and no focus; otherwise both share the
    // button's state. Outside track mode a single face spans both rects, which assumes that the
    // track part lies directly to the right of the main part.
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

// --- the menu-button half ----------------------------------------------------------------------

namespace SkinMenuButtons {

// Shared half of both menu buttons. A press goes from MouseDown through OpenFromInput to
// TrackMenu, which sets MenuOpen and opens the menus. MenuClosed undoes this, reached by
// WM_CLOSESKINMENU from a popup menu, by the grid's callback, or directly when nothing opened.
template <class Button, class Control>
TspMenuButtonOf<Button, Control>::TspMenuButtonOf(TComponent* owner, TspGridClose gridClose)
    : Button(owner), gridClose_(gridClose) {
  this->SetSkinDataName("toolmenubutton");
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::SetTrackButtonMode(bool value) {
  track_.TrackButtonMode = value;
  if (this->SkinRecordIndex == -1) this->Repaint();
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::GetSkinData() {
  // The base call goes first, because the track rect is read from the record that SkinRecordIndex
  // points to afterwards.
  Button::GetSkinData();
  ReadTrackButtonRect();
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::ReadTrackButtonRect() {
  // Cleared first, so that having no record, or one of another kind, leaves an empty rect and not
  // that of the previous skin.
  trackButtonRect_ = {};
  if (this->SkinRecordIndex == -1) return;
  if (auto* r = dynamic_cast<TspDataSkinMenuButtonControl*>(
          this->skinData_->ControlRecords[size_t(this->SkinRecordIndex)].get()))
    trackButtonRect_ = r->trackbuttonrect;
}

template <class Button, class Control>
TRect TspMenuButtonOf<Button, Control>::GetNewTrackButtonRect() const {
  return PlaceTrackRect(trackButtonRect_, this->Face, this->Width(), this->Height());
}

// Outside track mode a press anywhere opens the menu. In track mode the point must lie in the
// drop-down part, and PtInRect leaves out the right and bottom edges: for a part from 80 to 100, x
// = 80 hits and x = 100 does not.
template <class Button, class Control>
bool TspMenuButtonOf<Button, Control>::CanMenuTrack(int X, int Y) {
  if (!track_.HasMenu()) return false;
  if (!track_.TrackButtonMode) return true;
  GetSkinData();
  const TPoint p{X, Y};
  const TRect part = this->SkinRecordIndex != -1 && !IsToolButtonName(this->SkinDataName()) ? GetNewTrackButtonRect()
                                                                                          : ToolTrackPart();
  return PtInRect(&part, p);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::TrackMenu() {
  // Set before opening, since MenuClosed ignores calls while it is false and a close may arrive
  // during Open. The test after Open then sees whether that has already happened.
  track_.MenuOpen = true;
  if (!track_.Open(OnShowTrackMenu, [this] { MenuClosed(true); }) && track_.MenuOpen) {
    // Nothing showed, so no close will come: the button comes up now.
    MenuClosed(false);
  }
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::MenuClosed(bool grid) {
  // Makes a second close notice harmless, for instance when both a popup menu and a grid were
  // opened. The flag is cleared before SetDown and the events, so their handlers see the menu as
  // closed.
  if (!track_.MenuOpen) return;
  track_.MenuOpen = false;
  this->SetDown(false);
  const bool eventFirst = gridClose_ == TspGridClose::EventThenRepaint;
  if (eventFirst && OnHideTrackMenu) OnHideTrackMenu(this);
  // Only a grid's close resets the hot look; after a popup menu it stays as the mouse messages
  // left it.
  if (grid) {
    this->state_.HotLook = false;
    if (eventFirst)
      this->Repaint();
    else
      this->state_.ReDraw();
  }
  if (!eventFirst && OnHideTrackMenu) OnHideTrackMenu(this);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::OpenFromInput() {
  if (!this->Down()) this->SetDown(true);
  TrackMenu();
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The press does not reach the base class, so opening the menu does not start a click. In track
  // mode a press on the main part still does.
  if (button == mbLeft && CanMenuTrack(x, y)) {
    OpenFromInput();
    return;
  }
  Button::MouseDown(button, shift, x, y);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The release that belongs to the opening press arrives while the menu shows; passing it on
  // would let the base class handle it as the end of a click.
  if (track_.MenuOpen) return;
  Button::MouseUp(button, shift, x, y);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::Notification(TComponent* component, TOperation operation) {
  Button::Notification(component, operation);
  if (operation == opRemove) track_.Forget(component);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CLOSESKINMENU:
      MenuClosed(false);
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      if (track_.MenuOpen) {
        // The look stays pressed while the menu shows.
        Control::Dispatch(message);
        // Button's own handling is bypassed, and just the flag is kept up to date, so the right
        // look is there when the menu closes.
        this->state_.HotLook = message.Msg == CM_MOUSEENTER;
        return;
      }
      break;
    default:
      break;
  }
  Button::Dispatch(message);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::CreateRecordFace(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
  const auto& skin = this->skin_;
  const auto& face = this->Face;
  // The split face needs a track rect, a pressed picture and the skin bitmap; without one of them
  // the ordinary face is drawn. The whole button is drawn hot first, then the pressed track part
  // is copied over it.
  if (track_.MenuOpen && track_.TrackButtonMode && !IsNullRect(trackButtonRect_) && !IsNullRect(skin.DownSkinRect()) &&
      face.SkinPicture) {
    Button::CreateButtonImage(B, skin.ActiveSkinRect(), false, true);
    TRect source = trackButtonRect_;
    // The track rect is relative to the corner of a face, so it is shifted to the pressed one.
    // With a track rect of 60, 0, 80, 20 and a pressed face at 0, 40, the source is 60, 40, 80,
    // 60.
    OffsetRect(&source, skin.DownSkinRect().left, skin.DownSkinRect().top);
    B->Canvas()->CopyRect(GetNewTrackButtonRect(), face.SkinPicture->Canvas(), source);
  } else {
    Button::CreateButtonImage(B, R, ADown, AMouseIn);
  }
  // A menu-button record's faces leave the marker out: it goes on the track part, so that the
  // button shows that it drops something down.
  if (!skin.HasMenuMarker()) return;
  const TRect trackPart = GetNewTrackButtonRect();
  // Without a track part the marker takes the space between the client part and the right edge.
  const TRect marker =
      IsNullRect(trackPart) ? TRect{face.NewClientPartRect.right, 0, this->Width(), this->Height()} : trackPart;
  skin.DrawMenuMarker(B->Canvas(), face.SkinPicture, marker, AMouseIn, (ADown && AMouseIn) || track_.MenuOpen, false);
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::CreateToolFace(TBitmap* B, bool stretched, const TspToolFaceState& look,
                                                      bool down, bool focused) {
  const int w = this->Width();
  B->SetSize(w, this->Height());
  DrawToolButtonBackground(B, this->Face, this->skin_, look, stretched);
  TCanvas* canvas = B->Canvas();
  TFont* font = canvas->Font();
  const auto& skin = this->skin_;
  SkinControls::SetCaptionFont(font, this->UseSkinFont, skin.HaveRecord(), skin.FontName(), skin.FontHeight(),
                               skin.FontStyle(), this->DefaultFont(), this->skinData_);
  // Set after SetCaptionFont so that the colour for the current state is the one that remains; the
  // marker below reuses it.
  font->SetColor(
      skin.CaptionColor(this->Enabled(), this->UseSkinFontColor, this->DefaultFont()->Color(), look.pressed, look.hot));
  if (skin.ShowFocus() && focused) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(SkinControls::SkinColor(this->skinData_, &TspSkinColors::cbtnface, clBtnFace));
    canvas->DrawFocusRect(this->Face.NewClientPartRect);
    // Back to a clear brush, so that the caption drawn next does not fill its background.
    canvas->Brush()->SetStyle(bsClear);
  }
  const TRect client = this->ClientRect();
  // The content leaves the track part's width free in both modes, because the marker is drawn
  // there either way.
  this->DrawContent(canvas, TRect{client.left, client.top, client.right - kTrackSize, client.bottom}, look.pressed,
                    down, look.hot);
  TRect marker{w - kTrackSize, client.top, client.right, client.bottom};
  if (look.pressed || track_.MenuOpen) {
    marker.top += 2;
    // Moves the arrow while the button is pressed or its menu is open: on a button 100 wide the
    // marker then starts at 87 and 2 pixels lower.
    marker.left = w - 13;
  }
  DrawToolButtonMarker(canvas, this->Face, skin, marker, look, font->Color());
}

template <class Button, class Control>
void TspMenuButtonOf<Button, Control>::CreateDefaultFace(TBitmap* B, bool focused, TspPressedShift shift) {
  Control::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  const int w = this->Width(), h = this->Height();
  // Both flags are needed, so a button held down with the mouse moved off it shows as released.
  const bool pressed = this->Down() && this->HotLook();
  const TspToolFaceState look{.pressed = pressed, .hot = this->HotLook(), .menuOpen = track_.MenuOpen,
                              .trackMode = track_.TrackButtonMode};
  DrawDefaultMenuButtonFace(canvas, TRect{0, 0, w - kTrackSize, h}, TRect{w - kTrackSize, 0, w, h}, look, focused);
  SkinControls::SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, this->DefaultFont(), this->skinData_);
  if (!this->Enabled()) canvas->Font()->SetColor(clBtnShadow);
  // The content moves only for a real press, not for an open menu. With InTrackMode the button
  // must also be in track mode; with Always the press is enough.
  const bool shifted =
      pressed && !track_.MenuOpen && (track_.TrackButtonMode || shift == TspPressedShift::Always);
  this->DrawContent(canvas, TRect{0, 0, w - kTrackSize, h}, shifted, this->Down(), this->HotLook());
  TRect marker{w - kTrackSize, 0, w, h};
  if (pressed || track_.MenuOpen) {
    marker.top += 2;
    marker.left = w - 13;
  }
  SPUtils::DrawTrackArrowImage(canvas, marker, clBtnText);
}

// The member bodies live in this file, so another pair of base classes needs its own line here, or
// it will not link.
template class TspMenuButtonOf<TspSkinButton, TspSkinCustomControl>;
template class TspMenuButtonOf<TspSkinSpeedButton, TspGraphicSkinCustomControl>;

}  // namespace SkinMenuButtons
