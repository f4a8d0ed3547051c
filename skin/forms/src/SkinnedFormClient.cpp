// The skinned form in client mode: applying the skin, the face composed from the picture with its
// objects and size grip, the hit-test, the fit to the picture, dragging by the mouse and the
// caption's double click; and the MDI client's background.
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/draw/SkinImage.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;
using SPUtils::PointInRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

void TspSkinnedForm::ChangeClientSkinData() {
  clientFace_.reset();
  if (!skinActive_) {
    // The objects draw from the skin's pictures: none outlives the skin in use.
    ClearObjects();
    TakeFormSize();
    CreateNewRegion(true);
    if (ownerForm_->HandleAllocated()) ownerForm_->Invalidate();
    return;
  }
  const bool scale = CanScale();
  if (RolledUp() && skinData_->RollUpPictureBitmap->Empty()) {
    // A skin without a rolled-up look shows the form unrolled, its children again.
    states_.DropRollUp();
    RestoreRollUpForm();
  }
  if (!RolledUp()) CheckSize();
  LoadObjects();
  CheckObjects();
  // The new skin's rolled-up picture and mask.
  if (RolledUp()) CreateRollUpForm();
  applyingSkin_ = true;
  // The application links its controls to areas here: LoadObjects dropped the links.
  if (OnChangeSkinData) OnChangeSkinData(this);
  TakeFormSize();
  if (!RolledUp()) {
    const TBitmap* picture = skinData_->PictureBitmap.get();
    if (scale)
      CreateNewForm(true);
    else if (picture->Width() == ownerForm_->ClientWidth() && picture->Height() == ownerForm_->ClientHeight())
      CreateNewForm(false);
  }
  CalcAllRealObjectRect();
  LinkControlsToAreas();
  ControlsToAreas();
  FormChangeActive(true);
  applyingSkin_ = false;
  host_.MouseTimer()->SetEnabled(true);
}

void TspSkinnedForm::ClientResized() {
  if (!skinActive_ || !skinData_ || RolledUp()) return;
  const TBitmap* picture = skinData_->PictureBitmap.get();
  // The form has no frame in client mode: its window size is its client size.
  if (CanScale())
    CreateNewForm(true);
  else if (formWidth_ == picture->Width() && formHeight_ == picture->Height())
    CreateNewForm(false);
}

void TspSkinnedForm::CheckSize() {
  if (!skinData_ || skinData_->Empty) return;
  const int pw = skinData_->PictureBitmap->Width(), ph = skinData_->PictureBitmap->Height();
  if (CanScale()) {
    if (MinWidth > 0 && MinHeight > 0) return;
    if (ownerForm_->ClientWidth() < pw) ownerForm_->SetClientWidth(pw);
    if (ownerForm_->ClientHeight() < ph) ownerForm_->SetClientHeight(ph);
    return;
  }
  // A face that does not stretch is the form's exact size; fixed before it is sized, so that the
  // window manager learns the new size as the fixed one.
  Sizeable = false;
  ownerForm_->SetClientWidth(pw);
  ownerForm_->SetClientHeight(ph);
}

void TspSkinnedForm::CreateRealBitMap(TBitmap* target, TBitmap* picture) {
  const TspSkinData& s = *skinData_;
  SPUtils::CreateSkinImage(
      {.Source = {s.lefttoppoint, s.righttoppoint, s.leftbottompoint, s.rightbottompoint, s.clientrect},
       .Target = geometry_.Frame,
       .Stretch = {s.leftstretch, s.topstretch, s.rightstretch, s.bottomstretch, s.stretcheffect, s.stretchtype}},
      target, picture, TRect{0, 0, picture->Width(), picture->Height()}, formWidth_, formHeight_);
}

void TspSkinnedForm::Paint(HDC dc) {
  if (formWidth_ == 0 || formHeight_ == 0) TakeFormSize();
  TCanvas canvas;
  canvas.SetHandle(dc);
  if (!skinData_ || skinData_->Empty) {
    TRect client{};
    GetClientRect(ownerForm_->Handle(), reinterpret_cast<RECT*>(&client));
    canvas.Brush()->SetColor(clBtnFace);
    canvas.Pen()->SetColor(clBlack);
    canvas.Rectangle(client);
    canvas.SetHandle(nullptr);
    return;
  }
  const TspSkinData& s = *skinData_;
  // The face goes straight onto the window's surface and the objects over it: a copy of the whole
  // face for each paint would cost as much as the face itself.
  TBitmap rolledFace;
  TBitmap* face = nullptr;
  TBitmap* rollUp = s.RollUpPictureBitmap.get();
  if (!RolledUp() || rollUp->Empty()) {
    TBitmap* picture = s.PictureBitmap.get();
    const bool stretches = s.lefttoppoint.x != 0 || s.lefttoppoint.y != 0 || s.rightbottompoint.x != 0 ||
                           s.rightbottompoint.y != 0;
    // Stretching the face, or turning its pixels into the window's own 32-bit layout, is most of a
    // paint: it is done once for each size and skin.
    const int faceWidth = stretches ? formWidth_ : picture->Width();
    const int faceHeight = stretches ? formHeight_ : picture->Height();
    if (!clientFace_ || clientFacePicture_ != picture || clientFace_->Width() != faceWidth ||
        clientFace_->Height() != faceHeight) {
      clientFace_ = std::make_unique<TBitmap>();
      if (stretches) {
        CalcRects();
        CreateRealBitMap(clientFace_.get(), picture);
      } else {
        clientFace_->Assign(picture);
      }
      clientFace_->SetPixelFormat(pf32bit);
      clientFacePicture_ = picture;
    }
    face = clientFace_.get();
  } else if (s.rollupleftpoint.x < s.rolluprightpoint.x) {
    SPUtils::CreateHSkinImage(s.rollupleftpoint.x, rollUp->Width() - s.rolluprightpoint.x, &rolledFace, rollUp,
                              TRect{0, 0, rollUp->Width(), rollUp->Height()}, ownerForm_->Width(), rollUp->Height(),
                              false);
    face = &rolledFace;
  } else {
    face = rollUp;
  }
  canvas.Draw(0, 0, face);
  // A hidden caption button whose image is its own stays off the face.
  for (auto& object : host_.Objects())
    if (object->rollup == RolledUp() && object->FIsVisible) object->Draw(&canvas, false);
  if (states_.State() == wsNormal) DrawSizeGrip(&canvas);
  canvas.SetHandle(nullptr);
}

void TspSkinnedForm::DrawSizeGrip(TCanvas* canvas) {
  const TspSkinData& s = *skinData_;
  if (s.statusbarname.empty()) return;
  const int index = s.GetControlIndex(s.statusbarname);
  if (index < 0) return;
  // Only a panel record has a grip; any other record draws none.
  auto* panel = dynamic_cast<TspDataSkinPanelControl*>(s.ControlRecords[size_t(index)].get());
  if (!panel || IsNullRect(panel->gripperrect)) return;
  if (panel->pictureindex < 0 || panel->pictureindex >= int(s.ActivePictures.size())) return;
  TBitmap* picture = s.ActivePictures[size_t(panel->pictureindex)].get();
  if (picture->Empty()) return;
  const TRect& g = panel->gripperrect;
  TBitmap grip(RectWidth(g), RectHeight(g));
  grip.Canvas()->CopyRect(TRect{0, 0, RectWidth(g), RectHeight(g)}, picture->Canvas(), g);
  if (panel->grippertransparent) {
    grip.SetTransparentMode(tmFixed);
    grip.SetTransparentColor(panel->grippertransparentcolor);
    grip.SetTransparent(true);
  }
  canvas->Draw(sizeGripRect_.left, sizeGripRect_.top, &grip);
}

int TspSkinnedForm::NewHitTest(TPoint p) {
  if (!Sizeable || IsMaximized() || RolledUp() || host_.ActiveIndex() != -1 || !skinData_ || skinData_->Empty)
    return HTCLIENT;
  if (!IsNullRect(sizeGripRect_) && PointInRect(sizeGripRect_, p)) return HTBOTTOMRIGHT;
  if (!NearEdge(p)) return HTCLIENT;
  const int code = EdgeCode(p);
  return code ? code : HTCLIENT;
}

void TspSkinnedForm::StartDragg(int x, int y) {
  dragActive_ = true;
  const TPoint screen = ownerForm_->ClientToScreen(TPoint{x, y});
  dragCursorPos_ = screen;
  // The form follows the pointer even where it runs ahead of the window.
  if (ownerForm_->HandleAllocated()) SetCapture(ownerForm_->Handle());
}

void TspSkinnedForm::EndDragg() {
  if (!dragActive_) return;
  dragActive_ = false;
  if (ownerForm_->HandleAllocated() && GetCapture() == ownerForm_->Handle()) ReleaseCapture();
}

void TspSkinnedForm::DragTo(TPoint screen) {
  if (IsMaximized()) return;
  const int dx = screen.x - dragCursorPos_.x, dy = screen.y - dragCursorPos_.y;
  dragCursorPos_ = screen;
  if (dx == 0 && dy == 0) return;
  int l = ownerForm_->Left() + dx, t = ownerForm_->Top() + dy;
  if (Magnetic) SnapPlacement(l, t, ownerForm_->Width(), ownerForm_->Height(), screen);
  ownerForm_->SetBounds(l, t, ownerForm_->Width(), ownerForm_->Height());
}

bool TspSkinnedForm::InForm(TPoint screen) const {
  return ownerForm_->HandleAllocated() && WindowFromPoint(POINT{screen.x, screen.y}) == ownerForm_->Handle();
}

void TspSkinnedForm::CheckWindowState() {
  if (!host_.Has(host_.ActiveIndex()) || !dynamic_cast<TspSkinCaptionObject*>(host_.At(host_.ActiveIndex())))
    return;
  // The press of the double click started a drag; the state changes, the place does not.
  EndDragg();
  if (RolledUp())
    SetRollUpState(false);
  else if (Sizeable)
    SetWindowState(states_.State() == wsNormal ? wsMaximized : wsNormal);
  else
    SetRollUpState(true);
}

void TspSkinnedForm::PaintBG3(HDC dc) {
  if (!skinData_ || skinData_->Empty) return;
  const TspSkinData& s = *skinData_;
  const int index = s.mdibgpictureindex;
  // An index past the pictures, or naming an empty one, leaves the workspace colour.
  if (index < 0 || index >= int(s.ActivePictures.size()) || s.ActivePictures[size_t(index)]->Empty()) {
    PaintMDIBGDefault(dc);
    return;
  }
  TBitmap* image = s.ActivePictures[size_t(index)].get();
  PaintBGImage(dc, image, s.mdibgstretcheffect, s.mdibgstretchtype, TRect{0, 0, image->Width(), image->Height()});
}

void TspSkinnedForm::PaintMDIBGDefault(HDC dc) { FillClient(dc, clAppWorkSpace, true); }
