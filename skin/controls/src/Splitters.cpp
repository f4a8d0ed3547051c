// The skinned splitters: the face cut from a "splitter" record, and the skin library's own live
// splitter with its neighbour, limits, snapping and borrowed Escape key.
#include "skin/controls/Splitters.h"


#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "vcl/Forms.h"
#include "vcl/SplitterSizing.h"
#include "win32/Input.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
bool AlongWidth(TAlign align) { return align == alTop || align == alBottom; }
// The excluded alignments give the bar no edge to follow, so the Paint methods fall back to an
// unskinned look for them.
bool Faced(TAlign align) { return align != alNone && align != alClient && align != alCustom; }
}  // namespace

namespace SkinControls {

// Everything is reset first, so a failed lookup cannot leave pointers from an earlier skin. After
// any early return a null Record means there is no skinned face.
void SplitterFace::Lookup(TspSkinData* skin, const std::string& name) {
  *this = {};
  if (!skin || skin->Empty) return;
  RecordIndex = skin->GetControlIndex(name);
  if (RecordIndex == -1) return;
  // A record of another class leaves the unskinned face.
  Record = dynamic_cast<const TspDataSkinSplitterControl*>(skin->ControlRecords[std::size_t(RecordIndex)].get());
  if (!Record) return;
  const int index = Record->pictureindex;
  // A picture index out of range leaves Picture as reset but keeps Record, so Thickness still
  // answers from the record.
  if (index >= 0 && index < int(skin->ActivePictures.size())) Picture = skin->ActivePictures[std::size_t(index)].get();
}

// Returns the size across the bar. For a top or bottom alignment, a skinrect of 100 by 6 gives 6;
// for the others, one of 6 by 100 also gives 6.
int SplitterFace::Thickness(TAlign align, int defaultSize) const {
  if (!Record) return defaultSize;
  return AlongWidth(align) ? RectHeight(Record->skinrect) : RectWidth(Record->skinrect);
}

// Record and Picture are used unchecked, so callers must test Drawable() first, as both Paint
// methods do.
void SplitterFace::Paint(TCanvas* canvas, int width, int height, TAlign align) const {
  const TRect& s = Record->skinrect;
  TBitmap strip;
  if (AlongWidth(align)) {
    // The right-hand length is measured back from the source's right edge. With a source 100 wide,
    // a left point at 10 and a right point at 90, both ends are 10 long.
    SPUtils::CreateHSkinImage(Record->lefttoppoint.x, RectWidth(s) - Record->righttoppoint.x, &strip, Picture, s, width,
                              height, Record->stretcheffect);
  } else {
    SPUtils::CreateVSkinImage(Record->lefttoppoint.y, RectHeight(s) - Record->leftbottompoint.y, &strip, Picture, s,
                              width, height, Record->stretcheffect);
  }
  const TRect& g = Record->gripperrect;
  // An empty gripper rectangle means the record has no gripper, and the strip is drawn alone.
  if (RectWidth(g) > 0 && RectHeight(g) > 0 && !strip.Empty()) {
    TBitmap gripper;
    gripper.SetSize(RectWidth(g), RectHeight(g));
    gripper.Canvas()->CopyRect(Rect(0, 0, RectWidth(g), RectHeight(g)), Picture->Canvas(), g);
    if (Record->grippertransparent) {
      gripper.SetTransparent(true);
      // Fixed mode makes the bitmap use the record's colour instead of taking one from its own
      // pixels.
      gripper.SetTransparentMode(tmFixed);
      gripper.SetTransparentColor(Record->grippertransparentcolor);
    }
    // Each half is rounded down separately: a strip 101 wide and a gripper 20 wide give 50 - 10 =
    // 40 as the left position.
    strip.Canvas()->Draw(strip.Width() / 2 - gripper.Width() / 2, strip.Height() / 2 - gripper.Height() / 2, &gripper);
  }
  canvas->Draw(0, 0, &strip);
}

}  // namespace SkinControls

// --- TspSkinSplitter -------------------------------------------------------------------------------

TspSkinSplitter::TspSkinSplitter(TComponent* owner) : TSplitter(owner) { IncludeControlStyle(csOpaque); }

TspSkinSplitter::~TspSkinSplitter() {
  // Without this the skin data would later notify a splitter that no longer exists.
  if (skinData_) skinData_->RemoveFreeNotification(this);
}

void TspSkinSplitter::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  TControlStyle style = ControlStyle();
  if (value)
    style.Exclude(csOpaque);
  else
    style.Include(csOpaque);
  SetControlStyle(style);
  Invalidate();
}

void TspSkinSplitter::SetSkinData(TspSkinData* value) {
  // Only a different skin is unregistered. Assigning the same one again still goes on to
  // ChangeSkinData and so refreshes the face and size.
  if (skinData_ && skinData_ != value) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (skinData_) skinData_->FreeNotification(this);
  ChangeSkinData();
}

void TspSkinSplitter::GetSkinData() { face_.Lookup(skinData_, skinDataName_); }

void TspSkinSplitter::ChangeSkinData() {
  GetSkinData();
  // A transparent splitter shows no face, so it takes DefaultSize even when a record is found.
  const int size = transparent_ ? DefaultSize : face_.Thickness(Align(), DefaultSize);
  if (AlongWidth(Align()))
    SetHeight(size);
  else
    SetWidth(size);
  Invalidate();
}

bool TspSkinSplitter::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinSplitterControl*>(&record) != nullptr;
}

void TspSkinSplitter::Paint() {
  if (Width() < 1 || Height() < 1 || transparent_) return;
  // The face holds plain pointers into the skin data, so it is looked up again for each paint
  // rather than trusted from the last one.
  GetSkinData();
  if (!face_.Drawable() || !Faced(Align())) {
    TSplitter::Paint();
    return;
  }
  face_.Paint(Canvas(), Width(), Height(), Align());
}

void TspSkinSplitter::RequestAlign() {
  TSplitter::RequestAlign();
  // In the designer the record name follows the alignment and replaces whatever was set. At run
  // time the name is left alone.
  if (ComponentState().Contains(csDesigning)) skinDataName_ = AlongWidth(Align()) ? "hsplitter" : "vsplitter";
}

void TspSkinSplitter::Notification(TComponent* component, TOperation operation) {
  TSplitter::Notification(component, operation);
  if (operation == opRemove && component == skinData_) {
    skinData_ = nullptr;
    // The face points into the skin's records and pictures, so it has to go together with the
    // skin.
    face_ = {};
  }
}

// --- TspCustomSplitter -----------------------------------------------------------------------------

TspCustomSplitter::TspCustomSplitter(TComponent* owner) : TspSkinControl(owner) {
  SetParentColor(true);
  SetAlign(alLeft);
  SetWidth(3);
  SetCursor(crHSplit);
}

TspCustomSplitter::~TspCustomSplitter() {
  // Freed mid-drag: the borrowed key goes back, nothing more is told.
  GiveKeysBack();
  if (control_) control_->RemoveFreeNotification(this);
  control_ = nullptr;
}

void TspCustomSplitter::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->FillRect(ClientRect());
}

bool TspCustomSplitter::CanResize(int& newSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, newSize, accept);
  return accept;
}

bool TspCustomSplitter::DoCanResize(int& newSize) {
  const bool accept = CanResize(newSize);
  // Snapping comes after OnCanResize, so a size changed by the handler can snap too. With a
  // minimum of 30, a size of 30 becomes 0 and 31 stays.
  if (accept && newSize <= minSize_ && AutoSnap) newSize = 0;
  return accept;
}

void TspCustomSplitter::RequestAlign() {
  TspSkinControl::RequestAlign();
  if (ComponentState().Contains(csDesigning)) SetSkinDataName(AlongWidth(Align()) ? "hsplitter" : "vsplitter");
  // Only the two standard split cursors are swapped; any other cursor is kept.
  if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(AlongWidth(Align()) ? crVSplit : crHSplit);
}

void TspCustomSplitter::CalcSplitSize(int x, int y, int& newSize, int& split) const {
  // Dereferences control_, so this may be called only while a drag is on.
  SplitterSizing::CalcSplitSize(Align(), *control_, downPos_, x, y, minSize_, maxSize_, newSize, split);
}

void TspCustomSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseDown(button, shift, x, y);
  // A non-null control_ is what marks a drag in progress, so a second press during one is ignored.
  if (button != mbLeft || control_) return;
  TControl* neighbour = SplitterSizing::FindNeighbour(*this);
  if (!neighbour) return;
  downPos_ = Point(x, y);
  // Every top- and bottom-aligned sibling takes room here, shown or not.
  maxSize_ = SplitterSizing::MaxSize(*this, *neighbour, minSize_, SplitterSizing::HiddenChildren::CountedAlongWidth);
  control_ = neighbour;
  control_->FreeNotification(this);
  oldSize_ = AlongWidth(Align()) ? control_->Height() : control_->Width();
  // Seeds newSize_ from the press point, so that a release without any move has a value from this
  // drag to compare with oldSize_.
  CalcSplitSize(x, y, newSize_, split_);
  if (TCustomForm* form = GetParentForm(this)) {
    if (TWinControl* active = form->ActiveControl()) {
      activeControl_ = active;
      activeControl_->FreeNotification(this);
      // The focused control's handler is saved and replaced for the length of the drag. The
      // replacement captures this splitter, so GiveKeysBack must run before the splitter is gone.
      oldKeyDown_ = active->OnKeyDown;
      active->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState keyShift) {
        FocusKeyDown(sender, key, keyShift);
      };
    }
  }
}

void TspCustomSplitter::MouseMove(TShiftState shift, int x, int y) {
  TspSkinControl::MouseMove(shift, x, y);
  if (!control_ || !shift.Contains(ssLeft)) return;
  int newSize = 0, split = 0;
  CalcSplitSize(x, y, newSize, split);
  // A refused size leaves newSize_ at the last accepted one, and that is what MouseUp applies.
  if (!DoCanResize(newSize)) return;
  newSize_ = newSize;
  split_ = split;
  UpdateControlSize();
}

void TspCustomSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseUp(button, shift, x, y);
  if (!control_) return;
  UpdateControlSize();
  StopSizing();
}

void TspCustomSplitter::UpdateControlSize() {
  // Does nothing when the size has not changed, so MouseUp can call it again after the last move
  // without a second layout.
  if (!control_ || newSize_ == oldSize_) return;
  SplitterSizing::ResizeNeighbour(Align(), *Parent(), *control_, newSize_);
  Update();
  oldSize_ = newSize_;
  if (OnMoved) OnMoved(this);
}

void TspCustomSplitter::FocusKeyDown(TObject* sender, WORD& key, TShiftState shift) {
  // Escape ends the drag at the size already applied; the starting size is not restored. The key
  // does not reach the saved handler, while all others are passed on.
  if (key == VK_ESCAPE) {
    StopSizing();
    return;
  }
  if (oldKeyDown_) oldKeyDown_(sender, key, shift);
}

void TspCustomSplitter::GiveKeysBack() {
  if (!activeControl_) return;
  TWinControl* active = activeControl_;
  // Clearing the pointer first makes a repeated call harmless: the destructor, StopSizing and
  // Notification can each get here.
  activeControl_ = nullptr;
  active->RemoveFreeNotification(this);
  active->OnKeyDown = std::move(oldKeyDown_);
  oldKeyDown_ = nullptr;
}

void TspCustomSplitter::StopSizing() {
  if (!control_) return;
  control_->RemoveFreeNotification(this);
  // control_ must be null before the capture is released below. Releasing it brings
  // WM_CAPTURECHANGED back to Dispatch, which would otherwise call StopSizing again and fire
  // OnMoved twice.
  control_ = nullptr;
  // The borrowed handler may be the one running now: it is handed back after it returns.
  GiveKeysBack();
  if (MouseCapture()) SetMouseCapture(false);
  if (OnMoved) OnMoved(this);
}

void TspCustomSplitter::Notification(TComponent* component, TOperation operation) {
  TspSkinControl::Notification(component, operation);
  if (operation != opRemove) return;
  // This test comes before the one for control_. When the neighbour is also the focused control,
  // activeControl_ is then already null and GiveKeysBack does not touch the control being removed.
  if (component == activeControl_) {
    // Gone meanwhile: nothing to hand back to.
    activeControl_ = nullptr;
    oldKeyDown_ = nullptr;
  }
  // Losing the neighbour ends the drag without OnMoved, since there is nothing left to size.
  if (component == control_) {
    control_ = nullptr;
    GiveKeysBack();
  }
}

void TspCustomSplitter::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_CAPTURECHANGED:
      TspSkinControl::Dispatch(message);
      // LParam is the window gaining the capture. If that is this splitter itself, the drag goes
      // on.
      if (control_ && HWND(message.LParam) != Handle()) StopSizing();
      return;
    case CM_VISIBLECHANGED:
    case CM_CANCELMODE:
      TspSkinControl::Dispatch(message);
      // Becoming visible also sends CM_VISIBLECHANGED, so for that message the drag ends only if
      // the splitter is now hidden.
      if (control_ && (message.Msg == CM_CANCELMODE || !Visible())) StopSizing();
      return;
    default:
      break;
  }
  TspSkinControl::Dispatch(message);
}

// --- TspSkinSplitterEx -----------------------------------------------------------------------------

TspSkinSplitterEx::TspSkinSplitterEx(TComponent* owner) : TspCustomSplitter(owner) { SetSkinDataName("vsplitter"); }

void TspSkinSplitterEx::GetSkinData() {
  face_.Lookup(skinData_, SkinDataName());
  // A name that leads to a record of another class still has an index in face_, so Record decides
  // and the result is -1.
  SkinRecordIndex = face_.Record ? face_.RecordIndex : -1;
}

void TspSkinSplitterEx::ChangeSkinData() {
  GetSkinData();
  const int size = face_.Thickness(Align(), DefaultSize);
  if (AlongWidth(Align()))
    SetHeight(size);
  else
    SetWidth(size);
  Repaint();
}

bool TspSkinSplitterEx::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinSplitterControl*>(&record) != nullptr;
}

void TspSkinSplitterEx::Paint() {
  if (Width() < 1 || Height() < 1) return;
  GetSkinData();
  // Without a usable face the bar is filled with clBtnFace, not with Color() as the inherited
  // Paint does.
  if (!face_.Drawable() || !Faced(Align())) {
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(ClientRect());
    return;
  }
  face_.Paint(Canvas(), Width(), Height(), Align());
}
