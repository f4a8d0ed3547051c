// The live skin objects of a skinned form: drawing rules, mouse rules and caption-button commands.
#include "skin/forms/SkinObjects.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "skin/data/Geometry.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/SkinImage.h"
#include "skin/draw/SkinText.h"
#include "skin/draw/StylePainter.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Bitmap.h"
#include "win32/Gdi.h"

using SPUtils::IsNullRect;

// Drops the pointer when the skin data component is removed, so that it does not dangle.
void TspSkinComponent::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == skinData_) skinData_ = nullptr;
}

TspActiveSkinObject::TspActiveSkinObject(TspSkinnedForm* form, const TspDataSkinObject* record)
    : TspHostedObject(&form->ObjectHost(), record),
      cursorindex(ObjectRecord().cursorindex),
      rollup(ObjectRecord().rollup),
      skinrectinapicture(ObjectRecord().skinrectinapicture),
      skinForm_(form),
      skin_(form->SkinData()) {
  if (!record) return;
  hint = record->hint;
  // An index outside ActivePictures leaves the object without an active picture. Clearing
  // activeskinrect with it makes the hover code, which tests that rectangle, skip its redraws.
  const int index = record->activepictureindex;
  if (skin_ && index >= 0 && index < int(skin_->ActivePictures.size()))
    FActiveBitmap = skin_->ActivePictures[size_t(index)].get();
  else
    activeskinrect = TRect{};
  if (skin_) formPicture_ = rollup ? skin_->RollUpPictureBitmap.get() : skin_->PictureBitmap.get();
}

// The source is stretched to fill ObjectRect when the sizes differ. A missing picture or null
// source draws nothing and leaves the canvas as it was.
void TspActiveSkinObject::CopyImage(TCanvas* canvas, TBitmap* picture, const TRect& source) const {
  if (!picture || picture->Empty() || IsNullRect(source)) return;
  canvas->CopyRect(ObjectRect, picture->Canvas(), source);
}

// The first state that applies wins: inactive form, running morph, active image, normal image.
// normalInActive tells that the normal rectangle lies in the active picture instead of the form
// picture.
void TspActiveSkinObject::DrawStates(TCanvas* canvas, bool update, const TRect& normal, const TRect& active,
                                     bool normalInActive) {
  const TRect& inactiveskinrect = ObjectRecord().inactiveskinrect;
  // Without an active picture there is no inactive image to show: the normal one stands.
  if (FIsEnabled && FActiveBitmap && !skinForm_->GetFormActive() && !IsNullRect(inactiveskinrect)) {
    CopyImage(canvas, FActiveBitmap, inactiveskinrect);
    return;
  }
  // A morph needs an active image to go toward; without one the plain states show.
  if (EnableMorphing() && FActiveBitmap && !IsNullRect(active) &&
      ((FIsActive && FMorphFactor != 1.0) || (!FIsActive && FMorphFactor != 0.0))) {
    const int w = SPUtils::RectWidth(ObjectRect), h = SPUtils::RectHeight(ObjectRect);
    if (w <= 0 || h <= 0) return;
    // Both ends of the morph are first scaled to the object's size, so the two effect bitmaps
    // match pixel for pixel. ApplyMorph leaves its result in fromEffect, which is the one drawn.
    TBitmap from(w, h), to(w, h);
    TBitmap* normalPicture = normalInActive ? FActiveBitmap : formPicture_;
    if (normalPicture && !normalPicture->Empty())
      from.Canvas()->CopyRect(TRect{0, 0, w, h}, normalPicture->Canvas(), normal);
    to.Canvas()->CopyRect(TRect{0, 0, w, h}, FActiveBitmap->Canvas(), active);
    TspEffectBmp fromEffect(from.Handle()), toEffect(to.Handle());
    SPUtils::ApplyMorph(&fromEffect, &toEffect, FMorphFactor, morphkind);
    fromEffect.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
    return;
  }
  if (FIsActive && !IsNullRect(active)) {
    CopyImage(canvas, FActiveBitmap, active);
    return;
  }
  // The form's background already shows the normal image of an object cut from the form picture.
  if (!update && !normalInActive) return;
  CopyImage(canvas, normalInActive ? FActiveBitmap : formPicture_, normal);
}

void TspActiveSkinObject::Draw(TCanvas* canvas, bool update) {
  DrawStates(canvas, update, skinrect, activeskinrect, skinrectinapicture);
}

void TspActiveSkinObject::MouseDown(int x, int y, TMouseButton button) {
  skinForm_->MouseDownEvent(IDName, x, y, ObjectRect, button);
}

void TspActiveSkinObject::MouseUp(int x, int y, TMouseButton button) {
  // A button released outside the object raises no event here, although the press did.
  if (FMouseInside) skinForm_->MouseUpEvent(IDName, x, y, ObjectRect, button);
}

void TspActiveSkinObject::MouseMove(int x, int y) { skinForm_->MouseMoveEvent(IDName, x, y, ObjectRect); }

// Records the pointer and raises the event without touching FIsActive or drawing, unlike
// MouseEnter and MouseLeave.
void TspActiveSkinObject::NoteHover(bool inside) {
  FMouseInside = inside;
  if (inside)
    skinForm_->MouseEnterEvent(IDName);
  else
    skinForm_->MouseLeaveEvent(IDName);
}

void TspActiveSkinObject::MouseEnter() {
  FMouseInside = true;
  FIsActive = true;
  // Without an active image the look does not change on hover, so only the flags and the event
  // matter.
  if (!IsNullRect(activeskinrect)) Redraw();
  skinForm_->MouseEnterEvent(IDName);
}

void TspActiveSkinObject::MouseLeave() {
  FMouseInside = false;
  FIsActive = false;
  if (!IsNullRect(activeskinrect)) Redraw();
  skinForm_->MouseLeaveEvent(IDName);
}

TspSkinButtonObject::TspSkinButtonObject(TspSkinnedForm* form, const TspDataSkinButton* record)
    : TspActiveSkinObject(form, record) {}

// The disabled image comes before the down image, and the base states come last. A grouped button
// (groupindex not -1) shows its down image wherever the pointer is; an ungrouped one only while
// the pointer is inside.
void TspSkinButtonObject::Draw(TCanvas* canvas, bool update) {
  const TspDataSkinButton& rec = ButtonRecord();
  if (!FIsEnabled && !IsNullRect(rec.disableskinrsect)) {
    CopyImage(canvas, FActiveBitmap, rec.disableskinrsect);
  } else if (FIsDown && !IsNullRect(rec.downrect) && (rec.groupindex != -1 || FMouseInside)) {
    CopyImage(canvas, FActiveBitmap, rec.downrect);
  } else {
    TspActiveSkinObject::Draw(canvas, update);
  }
}

// Sets the pressed state and brings the screen in line with it. Three cases follow: a menu button
// without a down image, another button without one, and a button that has one.
void TspSkinButtonObject::SetDown(bool value) {
  FIsDown = value;
  const bool morph = EnableMorphing();
  const int groupindex = ButtonRecord().groupindex;
  const TRect& downrect = ButtonRecord().downrect;
  // Releases the pressed button of the same group and stops at the first one found, which relies
  // on a group having at most one down. Buttons with the same IDName are left alone. The nested
  // SetDown(false) cannot come back here, since only a press releases the group.
  auto releaseGroup = [this, groupindex] {
    if (groupindex == -1) return;
    for (int i = 0; i < skinForm_->ObjectCount(); ++i) {
      auto* other = dynamic_cast<TspSkinButtonObject*>(skinForm_->Object(i));
      if (other && other != this && other->IDName != IDName && other->ButtonRecord().groupindex == groupindex &&
          other->FIsDown) {
        other->SetDown(false);
        break;
      }
    }
  };
  if (FLinkedMenuItem && IsNullRect(downrect)) {
    if (value) {
      // With no down image, the active look stands in for the pressed one. Setting the factor to 1
      // shows it in full instead of partway through a fade.
      FMouseInside = FIsActive = true;
      if (morph) FMorphFactor = 1;
      skinForm_->DrawSkinObject(this);
    } else {
      // MouseLeave may have cleared FIsActive without drawing while the button was down, so the
      // change becomes visible here. With morphing, this draw uses the current factor and Redraw
      // then starts the fade.
      skinForm_->DrawSkinObject(this);
      if (morph) Redraw();
    }
    return;
  }
  if (IsNullRect(downrect)) {
    if (value) releaseGroup();
    return;
  }
  if (value) {
    // The factor is set to full although the down image covers it, so that a later release fades
    // from the complete active look.
    if (morph) FMorphFactor = 1;
    skinForm_->DrawSkinObject(this);
    releaseGroup();
    return;
  }
  // A grouped or menu button goes back to its normal look on release. A plain button keeps
  // FIsActive, so it returns to the active image if the pointer is still over it.
  if (groupindex != -1 || FLinkedMenuItem) FIsActive = false;
  // With morphing, Redraw only starts the timer, so the down image is replaced by a direct draw
  // first. Without morphing, Redraw does the drawing itself.
  if (morph) skinForm_->DrawSkinObject(this);
  Redraw();
}

// A menu button holds its look for as long as it is down; the fade can go on once FIsDown is
// cleared.
bool TspSkinButtonObject::CanMorphing() const {
  return !(FLinkedMenuItem && FIsDown) && TspActiveSkinObject::CanMorphing();
}

void TspSkinButtonObject::TrackMenu() { skinForm_->PopupObjectMenu(FLinkedMenuItem, ObjectRect, FMenuUpward); }

void TspSkinButtonObject::MouseDown(int x, int y, TMouseButton button) {
  if (!FIsEnabled) return;
  if (button == mbLeft && !FIsDown) {
    // The pressed state is set before the menu is popped up, so the button already has its down
    // look by then.
    SetDown(true);
    TrackMenu();
  }
  TspActiveSkinObject::MouseDown(x, y, button);
}

void TspSkinButtonObject::MouseUp(int x, int y, TMouseButton button) {
  if (!FIsEnabled) return;
  // Only a plain button comes up with the mouse. A grouped one stays down until another in its
  // group is pressed, and a menu button keeps FIsDown past the mouse release.
  if (button == mbLeft && !FLinkedMenuItem && FIsDown && ButtonRecord().groupindex == -1) SetDown(false);
  TspActiveSkinObject::MouseUp(x, y, button);
}

void TspSkinButtonObject::MouseEnter() {
  const TspDataSkinButton& rec = ButtonRecord();
  FMouseInside = true;
  FIsActive = true;
  if (IsNullRect(rec.downrect) || !FIsDown) {
    if (!IsNullRect(activeskinrect)) Redraw();
  } else if (rec.groupindex == -1) {
    Redraw();
  }
  skinForm_->MouseEnterEvent(IDName);
}

void TspSkinButtonObject::MouseLeave() {
  const TRect& downrect = ButtonRecord().downrect;
  const int groupindex = ButtonRecord().groupindex;
  FMouseInside = false;
  // A menu button showing the active look as its pressed state is not redrawn, so that look stays
  // while the button is down. SetDown(false) draws the change later.
  if (FIsDown && FLinkedMenuItem && IsNullRect(downrect)) {
    FIsActive = false;
  } else if (!FIsDown || IsNullRect(downrect) || (groupindex == -1 && !FLinkedMenuItem)) {
    FIsActive = false;
    // The fade back starts from the full active look.
    if (FIsDown && EnableMorphing()) FMorphFactor = 1;
    // A plain button with a down image is redrawn even if it has no active image, because leaving
    // takes the down image away. A grouped or menu button that is down with a down image skips
    // this whole branch and stays active.
    if (!IsNullRect(activeskinrect) || (!IsNullRect(downrect) && groupindex == -1)) Redraw();
  }
  skinForm_->MouseLeaveEvent(IDName);
}

TspSkinStdButtonObject::TspSkinStdButtonObject(TspSkinnedForm* form, const TspDataSkinStdButton* record)
    : TspSkinButtonObject(form, record), command(StdRecord().command), hasSkin_(record != nullptr) {}

namespace {
// The record of a caption button of the built-in frame: a one-pixel image in every state, which
// the frame's layout places and the built-in look paints over.
const TspDataSkinStdButton* BuiltInRecord(TStdCommand command) {
  // Built on the first call and kept for the rest of the program, so buttons can hold plain
  // pointers to these shared records. A command absent from the list makes at() throw.
  static const auto records = [] {
    std::map<TStdCommand, std::unique_ptr<TspDataSkinStdButton>> made;
    for (TStdCommand c : {cmClose, cmMaximize, cmMinimize, cmSysMenu, cmDefault, cmRollUp, cmMinimizeToTray}) {
      auto r = std::make_unique<TspDataSkinStdButton>("");
      r->command = c;
      // The rectangles are there to be non-null: the hover and press code tests them before it
      // redraws, and null ones would leave the button without feedback.
      r->skinrect = r->activeskinrect = r->downrect = TRect{0, 0, 1, 1};
      r->skinrectinapicture = true;
      made[c] = std::move(r);
    }
    return made;
  }();
  return records.at(command).get();
}
}  // namespace

TspSkinStdButtonObject::TspSkinStdButtonObject(TspSkinnedForm* form, const std::string& name, TStdCommand cmd)
    : TspSkinStdButtonObject(form, BuiltInRecord(cmd)) {
  // Drawn in the built-in look: no skin picture, and placed by the frame's layout.
  hasSkin_ = false;
  IDName = name;
  // The base constructor clears this rectangle when the record names no usable active picture. It
  // is set again so that MouseEnter and MouseLeave still redraw the button.
  activeskinrect = TRect{0, 0, 1, 1};
  ObjectRect = TRect{};
  formPicture_ = nullptr;
}

// Tells whether the command would undo a state the form is already in, such as maximize on a
// maximized window. Commands without such a state give false.
bool TspSkinStdButtonObject::RestoreStateOf(const TspSkinnedForm* form, TStdCommand command) {
  switch (command) {
    case cmMaximize: return form->WindowState() == wsMaximized;
    case cmMinimize: return form->WindowState() == wsMinimized;
    case cmRollUp: return form->RolledUp();
    default: return false;
  }
}

bool TspSkinStdButtonObject::RestoreState() const { return RestoreStateOf(skinForm_, command); }

// When the form icon stands in for the button, there is no second image to fade to.
bool TspSkinStdButtonObject::CanMorphing() const {
  if (command == cmSysMenu && skinForm_->ShowIcon() && skinrectinapicture) return false;
  return TspSkinButtonObject::CanMorphing();
}

void TspSkinStdButtonObject::Draw(TCanvas* canvas, bool update) {
  if (!hasSkin_) {
    DefaultDraw(canvas);
    return;
  }
  if (command == cmSysMenu && skinForm_->ShowIcon() && skinrectinapicture) {
    skinForm_->DrawFormIcon(canvas, ObjectRect.left, ObjectRect.top);
    return;
  }
  const TspDataSkinStdButton& rec = StdRecord();
  const bool restore = RestoreState();
  // The restore images need an enabled button, a form in the matching state and a restorerect. A
  // maximize button on a window of normal size, for instance, takes the ordinary button drawing
  // here.
  if (!FIsEnabled || (!skinForm_->GetFormActive() && !IsNullRect(rec.inactiveskinrect) && !restore) ||
      IsNullRect(rec.restorerect) || !restore) {
    TspSkinButtonObject::Draw(canvas, update);
    return;
  }
  // The inactive restore image comes before the pressed one. If neither applies, DrawStates picks
  // from the rest and can still choose inactiveskinrect.
  if (!skinForm_->FormActiveFlag() && !IsNullRect(rec.restoreinactiverect)) {
    CopyImage(canvas, FActiveBitmap, rec.restoreinactiverect);
  } else if (FIsDown && !IsNullRect(rec.restoredownrect) && FMouseInside) {
    CopyImage(canvas, FActiveBitmap, rec.restoredownrect);
  } else {
    // Both restore images lie in the active picture.
    DrawStates(canvas, true, rec.restorerect, rec.restoreactiverect, true);
  }
}

void TspSkinStdButtonObject::DefaultDraw(TCanvas* canvas) {
  if (command == cmSysMenu && skinForm_->ShowIcon() && SPUtils::RectWidth(ObjectRect) > 0 &&
      SPUtils::RectHeight(ObjectRect) > 0) {
    skinForm_->DrawFormIcon(canvas, ObjectRect.left, ObjectRect.top);
    return;
  }
  const bool restore = RestoreState();
  // A held button looks pressed only while the pointer is over it, so dragging off shows that a
  // release there will not count. The painter calls back with the position and ink colour for the
  // glyph, and cmDefault draws none.
  StylePainter::DrawCaptionButton(canvas, ObjectRect,
                                  {.hot = FMouseInside, .pressed = FIsDown && FMouseInside, .disabled = !FIsEnabled},
                                  [this, restore](TCanvas* c, int x, int y, TColor ink) {
    switch (command) {
      case cmClose: SPUtils::DrawCloseImage(c, x, y, ink); break;
      case cmMaximize: (restore ? SPUtils::DrawRestoreImage : SPUtils::DrawMaximizeImage)(c, x, y, ink); break;
      case cmMinimize: (restore ? SPUtils::DrawRestoreImage : SPUtils::DrawMinimizeImage)(c, x, y, ink); break;
      case cmSysMenu: SPUtils::DrawSysMenuImage(c, x, y, ink); break;
      case cmRollUp: (restore ? SPUtils::DrawRestoreRollUpImage : SPUtils::DrawRollUpImage)(c, x, y, ink); break;
      case cmMinimizeToTray: SPUtils::DrawMTImage(c, x, y, ink); break;
      case cmDefault: break;
    }
  });
}

// Maximize and roll-up are toggles, so the same button also restores. The system menu does nothing
// here because its menu opens on the press, in MouseDown.
void TspSkinStdButtonObject::RunCommand(TspSkinnedForm* form, TStdCommand command) {
  switch (command) {
    case cmClose: form->OwnerForm()->Close(); break;
    case cmMaximize: form->SetWindowState(form->WindowState() == wsMaximized ? wsNormal : wsMaximized); break;
    case cmMinimize:
      if (form->AlwaysMinimizeToTray) {
        form->MinimizeToTray();
        break;
      }
      // A second minimize brings the window back only when SupportNCArea() is true; otherwise the
      // command asks for wsMinimized each time.
      form->SetWindowState(form->SupportNCArea() && form->WindowState() == wsMinimized ? wsNormal : wsMinimized);
      break;
    case cmRollUp: form->SetRollUpState(!form->RolledUp()); break;
    case cmMinimizeToTray: form->MinimizeToTray(); break;
    case cmSysMenu:
    case cmDefault: break;
  }
}

void TspSkinStdButtonObject::DoCommand() { RunCommand(skinForm_, command); }

void TspSkinStdButtonObject::DblClick() {
  if (command == cmSysMenu) skinForm_->OwnerForm()->Close();
}

// Replaces the base handler without calling it, so a press on these buttons does not raise the
// form's MouseDownEvent, though the release goes on to the base MouseUp.
void TspSkinStdButtonObject::MouseDown(int, int, TMouseButton button) {
  if (!FIsEnabled || button != mbLeft || FIsDown) return;
  // The menu is fetched on each press and must be linked before SetDown, which chooses its path by
  // FLinkedMenuItem.
  if (command == cmSysMenu) FLinkedMenuItem = skinForm_->GetSystemMenu();
  SetDown(true);
  if (command == cmSysMenu) TrackMenu();
}

void TspSkinStdButtonObject::MouseUp(int x, int y, TMouseButton button) {
  // The close runs last: the form may be gone after it.
  if (command == cmClose) {
    // FIsActive is read before the base call, which can change the button's state and raises the
    // form's event. Leaving a held close button clears FIsActive, so letting go outside does not
    // close the form.
    const bool run = FIsActive && button == mbLeft;
    TspSkinButtonObject::MouseUp(x, y, button);
    if (run) DoCommand();
    return;
  }
  // For the other commands the form changes state first and the button is released afterwards, so
  // its redraw already sees the new restore state.
  if (FIsActive && button == mbLeft) DoCommand();
  TspSkinButtonObject::MouseUp(x, y, button);
}

TspSkinCaptionObject::TspSkinCaptionObject(TspSkinnedForm* form, TspDataSkinCaption* record)
    : TspActiveSkinObject(form, record), defaultcaption(Record().defaultcaption) {}

bool TspSkinCaptionObject::EnableAnimation() const {
  // A strip without frames or without its picture has nothing to show.
  return skin_ && skin_->EnableSkinEffects && !skin_->Empty && !IsNullRect(Record().animateskinrect) &&
         Record().framecount > 0 && FActiveBitmap && !FActiveBitmap->Empty();
}

// Each tick adds 25 to the elapsed count, whatever interval the timer really has. With
// animateinterval 50, a drawn frame leaves 25, the next tick raises it to 50, and the one after
// that moves to the next frame.
bool TspSkinCaptionObject::AnimationStep() {
  if (!EnableAnimation()) return false;
  if (FAnimElapsed < Record().animateinterval) {
    FAnimElapsed += 25;
    return true;
  }
  // The frame number runs one past the strip at both ends. With framecount 4, activation climbs to
  // 5 and deactivation falls to 0; both lie outside 1 to 4, so Draw then shows the plain caption.
  // Returning false there lets the host stop its timer.
  if (FIsActive && FAnimFrame <= Record().framecount) {
    ++FAnimFrame;
  } else if (!FIsActive && FAnimFrame > 0) {
    --FAnimFrame;
  } else {
    return false;
  }
  skinForm_->DrawSkinObject(this);
  FAnimElapsed = 25;
  return true;
}

bool TspSkinCaptionObject::HasActiveImage() const {
  return !IsNullRect(activeskinrect) && FActiveBitmap && !FActiveBitmap->Empty();
}

// Places skinrect against the skin's corner points to find how it is stretched. 0 means no
// stretching, 1 a piece along the top, 2 along the bottom, 3 a piece reaching from the top past
// the lower left point, and 4 the rest. Compose treats 1 and 2 as horizontal, 3 and 4 as vertical.
int TspSkinCaptionObject::StretchKind() const {
  if (SPUtils::RectWidth(ObjectRect) == SPUtils::RectWidth(skinrect) &&
      SPUtils::RectHeight(ObjectRect) == SPUtils::RectHeight(skinrect))
    return 0;
  if (!skin_) return 0;
  if (skinrect.top <= skin_->lefttoppoint.y && skinrect.bottom < skin_->righttoppoint.y) return 1;
  if (skinrect.top >= skin_->leftbottompoint.y && skinrect.bottom > skin_->rightbottompoint.y) return 2;
  if (skinrect.top <= skin_->lefttoppoint.y && skinrect.bottom > skin_->leftbottompoint.y) return 3;
  return 4;
}

// Builds the caption background at ObjectRect's size from one source rectangle. The picture must
// not be null; the callers in Draw check that first.
void TspSkinCaptionObject::Compose(TBitmap& image, TBitmap* picture, const TRect& source, bool horizontalOnly) const {
  const int w = SPUtils::RectWidth(ObjectRect), h = SPUtils::RectHeight(ObjectRect);
  image.SetSize(w, h);
  const int kind = StretchKind();
  // With horizontalOnly, kinds 3 and 4 get no end offsets and fall through to the plain stretch
  // below.
  const bool vertical = !horizontalOnly && (kind == 3 || kind == 4);
  int a = 0, b = 0;
  if (skin_ && (horizontalOnly || skinForm_->CanScale())) {
    if (kind == 1) {
      // The offsets are the parts of skinrect outside the corner points. With skinrect from 10 to
      // 290 and corner points at x = 40 and x = 250, a is 30 and b is 40.
      a = skin_->lefttoppoint.x - skinrect.left, b = skinrect.right - skin_->righttoppoint.x;
    } else if (kind == 2) {
      a = skin_->leftbottompoint.x - skinrect.left, b = skinrect.right - skin_->rightbottompoint.x;
    } else if (vertical && kind == 3) {
      a = skin_->lefttoppoint.y - skinrect.top, b = skinrect.bottom - skin_->leftbottompoint.y;
    } else if (vertical && kind == 4) {
      a = skin_->righttoppoint.y - skinrect.top, b = skinrect.bottom - skin_->rightbottompoint.y;
    }
    // A corner point outside skinrect gives a negative offset, which counts as no fixed end.
    a = std::max(a, 0), b = std::max(b, 0);
  }
  if (a == 0 && b == 0) {
    image.Canvas()->CopyRect(TRect{0, 0, w, h}, picture->Canvas(), source);
  } else if (vertical) {
    SPUtils::CreateVSkinImage(a, b, &image, picture, source, w, h, Record().stretcheffect);
  } else {
    SPUtils::CreateHSkinImage(a, b, &image, picture, source, w, h, Record().stretcheffect);
  }
}

// A strip taller than skinrect is read top to bottom, any other left to right. A strip 100 high
// with 4 frames has fh = 25, so frame 3 covers 50 to 75 from its top. Pixels left over from the
// division are not used. framecount must be above 0, which EnableAnimation checks before Draw gets
// here.
TRect TspSkinCaptionObject::AnimationFrameRect() const {
  const TspDataSkinCaption& rec = Record();
  const TRect& a = rec.animateskinrect;
  const int n = std::clamp(FAnimFrame, 1, rec.framecount);
  if (SPUtils::RectHeight(a) > SPUtils::RectHeight(skinrect)) {
    const int fh = SPUtils::RectHeight(a) / rec.framecount;
    return TRect{a.left, a.top + (n - 1) * fh, a.right, a.top + n * fh};
  }
  const int fw = SPUtils::RectWidth(a) / rec.framecount;
  return TRect{a.left + (n - 1) * fw, a.top, a.left + n * fw, a.bottom};
}

// Paints over what the canvas already holds. DrawText returns early when a caption painter is set,
// so either the text or the painter's work appears, not both.
void TspSkinCaptionObject::DrawStraight(TCanvas* canvas) {
  DrawText(canvas, ObjectRect.left, ObjectRect.top, FIsActive);
  if (skinForm_->OnCaptionPaint) skinForm_->OnCaptionPaint(canvas, ObjectRect, FIsActive);
}

// Shows a composed image; a caption painter draws over it so that its painting stays visible.
void TspSkinCaptionObject::DrawImage(TCanvas* canvas, TBitmap& image, bool active, bool inactiveEffect) {
  // The effect reads skin_ without a check, so a caller may pass inactiveEffect only when there is
  // a skin; dimmed in Draw includes that test.
  if (inactiveEffect) {
    TspEffectBmp effect(image.Handle());
    SPUtils::ApplyInActiveEffect(&effect, skin_->inactiveeffect);
    effect.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
  } else {
    canvas->Draw(ObjectRect.left, ObjectRect.top, &image);
  }
  if (skinForm_->OnCaptionPaint) skinForm_->OnCaptionPaint(canvas, ObjectRect, active);
}

void TspSkinCaptionObject::MouseDown(int x, int y, TMouseButton button) {
  // Without non-client support the form is moved by its own drag code, which has to start from
  // here. A maximized window is not dragged.
  if (!skinForm_->SupportNCArea() && skinForm_->WindowState() != wsMaximized) skinForm_->StartDragg(x, y);
  skinForm_->MouseDownEvent(IDName, x, y, ObjectRect, button);
}

void TspSkinCaptionObject::MouseUp(int x, int y, TMouseButton button) {
  if (!skinForm_->SupportNCArea()) skinForm_->EndDragg();
  skinForm_->MouseUpEvent(IDName, x, y, ObjectRect, button);
}

// Hover changes neither FIsActive nor the picture: for a caption, Draw takes FIsActive from the
// form's activation.
void TspSkinCaptionObject::MouseEnter() {
  FMouseInside = true;
  skinForm_->MouseEnterEvent(IDName);
}

void TspSkinCaptionObject::MouseLeave() {
  FMouseInside = false;
  skinForm_->MouseLeaveEvent(IDName);
}

void TspSkinCaptionObject::SetTextValue(const std::string& text) {
  SimpleSetTextValue(text);
  Redraw();
}

// The form's own caption is used until a text has been set, and always when defaultcaption is on.
std::string TspSkinCaptionObject::ShownText() const {
  return defaultcaption || !textSet_ ? skinForm_->OwnerForm()->Caption() : FShownText;
}

void TspSkinCaptionObject::DrawText(TCanvas* canvas, int dx, int dy, bool active) {
  const TspDataSkinCaption& rec = Record();
  std::string text = ShownText();
  // A caption painter takes the text's place; it is called where the caption is shown.
  if (skinForm_->OnCaptionPaint) return;
  // An MDI main form names its maximized child, whose own caption bar is hidden.
  if (defaultcaption || !textSet_) text += skinForm_->MaximizedChildCaptionSuffix();
  if (text.empty() || IsNullRect(rec.textrect)) return;
  TRect t = rec.textrect;
  // Keeps the right margin of the skin when the caption is wider. With skinrect 200 wide,
  // textrect.right at 180 and ObjectRect 500 wide, the text area ends at 480.
  t.right = SPUtils::RectWidth(ObjectRect) - (SPUtils::RectWidth(skinrect) - rec.textrect.right);
  if (!IsNullRect(rec.framerect)) {
    // The frame's borders are taken off the text area. A framerect 50 wide whose frametextrect
    // ends at 45 takes 5 from the right.
    t.left += rec.frametextrect.left;
    t.top += rec.frametextrect.top;
    t.right -= SPUtils::RectWidth(rec.framerect) - rec.frametextrect.right;
  }
  TFont* font = canvas->Font();
  font->SetName(rec.fontname);
  font->SetHeight(rec.fontheight);
  font->SetStyle(rec.fontstyle);
  font->SetColor(active ? rec.activefontcolor : rec.fontcolor);
  // Has to follow the font settings and come before the measuring, because w and h below must
  // belong to the text that is finally drawn.
  SPUtils::CorrectTextbyWidthW(canvas, text, SPUtils::RectWidth(t));
  const int w = canvas->TextWidth(text), h = SPUtils::CalcTextHeightW(canvas, text);
  int y = t.top + SPUtils::RectHeight(t) / 2 - h / 2;
  int x = rec.alignment == taRightJustify ? t.right - w
          : rec.alignment == taCenter     ? t.left + SPUtils::RectWidth(t) / 2 - w / 2
                                          : t.left;
  // The offset is 0 when drawing into a composed image and ObjectRect's corner when drawing
  // straight on the canvas.
  x += dx, y += dy;
  canvas->Brush()->SetStyle(bsClear);
  if (!IsNullRect(rec.framerect) && FActiveBitmap && !FActiveBitmap->Empty()) {
    const TRect& source = active && !IsNullRect(rec.activeframerect) ? rec.activeframerect : rec.framerect;
    const int offset = skin_ ? skin_->buttonsoffset : 0;
    // A full frame spans the caption less the button offset at each side. Otherwise the frame
    // grows with the text: a framerect 60 wide with a frametextrect 40 wide and text of 100 gives
    // 120.
    const int fw = rec.fullframe ? SPUtils::RectWidth(ObjectRect) - 2 * offset
                                 : SPUtils::RectWidth(rec.framerect) + w - SPUtils::RectWidth(rec.frametextrect);
    if (fw > 0) {
      TBitmap frame;
      SPUtils::CreateHSkinImage(rec.frameleftoffset, rec.framerightoffset, &frame, FActiveBitmap, source, fw,
                                SPUtils::RectHeight(rec.framerect), false);
      if (rec.fullframe)
        canvas->Draw(dx + offset, y - rec.frametextrect.top, &frame);
      else
        canvas->Draw(x - rec.frametextrect.left, y - rec.frametextrect.top, &frame);
    }
  }
  auto out = [&](int px, int py, TColor colour) {
    font->SetColor(colour);
    TRect r{px, py, px + w, py + h};
    SPUtils::SPDrawSkinText(canvas, text, r, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  };
  // Light and shadow go one pixel up-left and down-right before the text, so the text itself ends
  // on top.
  if (rec.light) out(x - 1, y - 1, active ? rec.activelightcolor : rec.lightcolor);
  if (rec.shadow) out(x + 1, y + 1, active ? rec.activeshadowcolor : rec.shadowcolor);
  out(x, y, active ? rec.activefontcolor : rec.fontcolor);
}

// Tries the looks in order: animation frame, text alone, active image or morph, then normal image.
// Pictures are composed off screen with their text, so that text and background fade together.
void TspSkinCaptionObject::Draw(TCanvas* canvas, bool update) {
  FIsActive = skinForm_->GetFormActive();
  const bool clientMode = !skinForm_->SupportNCArea();
  const int w = SPUtils::RectWidth(ObjectRect), h = SPUtils::RectHeight(ObjectRect);
  const bool formPicture = formPicture_ && !formPicture_->Empty();
  // Dimming needs an inactive form, the form's automatic rendering and a skin to take the effect
  // from.
  const bool dimmed = !FIsActive && skinForm_->GetAutoRenderingInActiveImage() && skin_;
  // An animation frame shows the text in the colours of the state being left.
  if (EnableAnimation() && FAnimFrame >= 1 && FAnimFrame <= Record().framecount && w > 0 && h > 0) {
    TBitmap image;
    Compose(image, FActiveBitmap, AnimationFrameRect(), !clientMode);
    DrawText(image.Canvas(), 0, 0, !FIsActive);
    DrawImage(canvas, image, !FIsActive, false);
    return;
  }
  // With non-client support and no active image, only the text is added to what is already on the
  // canvas.
  if (!clientMode && !HasActiveImage()) {
    DrawStraight(canvas);
    return;
  }
  if (HasActiveImage() && w > 0 && h > 0 && (FIsActive || (FMorphFactor != 0 && EnableMorphing()))) {
    TBitmap active;
    Compose(active, FActiveBitmap, activeskinrect, false);
    DrawText(active.Canvas(), 0, 0, true);
    // The active image is shown alone when the morph is complete, or when morphing is off and
    // never began. Any other factor needs the normal image too; without a form picture the code
    // goes on to the plain drawing below.
    if (FIsActive && ((FMorphFactor == 0 && !EnableMorphing()) || FMorphFactor == 1.0)) {
      DrawImage(canvas, active, true, false);
      return;
    }
    if (formPicture) {
      TBitmap normal;
      Compose(normal, formPicture_, skinrect, false);
      DrawText(normal.Canvas(), 0, 0, false);
      TspEffectBmp from(normal.Handle()), to(active.Handle());
      SPUtils::ApplyMorph(&from, &to, FMorphFactor, morphkind);
      // The effect is applied after the blend, so a caption fading out is dimmed as a whole and
      // ends with the same look as the dimmed normal image.
      if (dimmed) SPUtils::ApplyInActiveEffect(&from, skin_->inactiveeffect);
      from.Draw(canvas->Handle(), ObjectRect.left, ObjectRect.top);
      if (skinForm_->OnCaptionPaint) skinForm_->OnCaptionPaint(canvas, ObjectRect, FIsActive);
      return;
    }
  }
  // Without update the background is taken to be in place already, so only the text or the caption
  // painter is drawn.
  if (!update) {
    DrawStraight(canvas);
    return;
  }
  if (w <= 0 || h <= 0 || !formPicture) return;
  TBitmap image;
  Compose(image, formPicture_, skinrect, false);
  DrawText(image.Canvas(), 0, 0, FIsActive);
  DrawImage(canvas, image, FIsActive, dimmed);
}
