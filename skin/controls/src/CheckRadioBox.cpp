// The skinned check and radio box: check logic, keys, focus by click, the morph and its looks.
#include "skin/controls/CheckRadioBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ControlGeometry.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/Geometry.h"
#include "skin/data/SkinData.h"
#include "skin/data/WindowRecords.h"
#include "skin/draw/EffectBmp.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/StylePainter.h"
#include "vcl/ActnList.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"
#include "win32/Text.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinControls::detail::Empty;
using namespace SkinControls;

TspSkinCheckRadioBox::TspSkinCheckRadioBox(TComponent* owner)
    : TspSkinCustomControl(owner),
      morph_(morphFactor_, {.owner = [this] { return this; },
                            .hot = [this] { return mouseOver_ || IsFocused(); },
                            .morphing = [this] { return SkinRecordIndex != -1 && EnableMorphing(); },
                            .repaint = [this] { Repaint(); }}) {
  // The starting size goes through SetBounds with the current position, so just the width and
  // height change.
  SetBounds(Left(), Top(), 150, 25);
  SetSkinDataName("checkbox");
  // A box that takes the focus is a Tab stop; a radio group keeps one stop (UpdateGroupTabStops).
  SetTabStop(canFocused_);
}

// The callbacks given to morph_ capture this box, so the morph is stopped before the box's members
// are destroyed.
TspSkinCheckRadioBox::~TspSkinCheckRadioBox() { morph_.Stop(); }

void TspSkinCheckRadioBox::SetWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  // DrawFlat alone reads the wrap setting. The framed looks draw the caption on a single line, so
  // they need no repaint.
  if (flat_) Repaint();
}

void TspSkinCheckRadioBox::SetAllowGrayed(bool value) {
  allowGrayed_ = value;
  Repaint();
}

void TspSkinCheckRadioBox::SetImages(TCustomImageList* value) {
  images_ = value;
  // The list may belong to another owner. It reports its destruction to Notification, which then
  // clears images_.
  if (value) value->FreeNotification(this);
  Repaint();
}

void TspSkinCheckRadioBox::SetImageIndex(int value) {
  imageIndex_ = value;
  Repaint();
}

void TspSkinCheckRadioBox::SetCanFocused(bool value) {
  canFocused_ = value;
  // For a radio in a group this value is provisional: the group update that follows takes the stop
  // away again when another radio is the checked one.
  SetTabStop(value);
  UpdateGroupTabStops();
}

void TspSkinCheckRadioBox::SetFlat(bool value) {
  flat_ = value;
  Repaint();
}

void TspSkinCheckRadioBox::SetRadio(bool value) {
  radio_ = value;
  UpdateGroupTabStops();
  // A box left on the default record takes the skin's radio look with the radio's behaviour.
  const char* from = value ? "checkbox" : "radiobox";
  // Here from is the default name of the other kind. A record name chosen by the user of the box
  // matches neither case and is kept.
  if (SkinDataName() == from) {
    SetSkinDataName(value ? "radiobox" : "checkbox");
    if (SkinData() && !SkinData()->Empty) ChangeSkinData();
    return;
  }
  if (SkinRecordIndex == -1 && DrawDefault) Repaint();
}

void TspSkinCheckRadioBox::Click() {
  // The box fires OnClick itself as its state changes (FireClick): the class library's mouse click
  // runs only a linked action.
  TBasicAction* action = Action();
  if (!action) return;
  // The previous ActionComponent is put back after the call, so an execution nested in another one
  // leaves the outer source in place.
  TComponent* previous = action->ActionComponent;
  action->ActionComponent = this;
  action->Execute();
  action->ActionComponent = previous;
}

void TspSkinCheckRadioBox::FireClick() {
  // OnClick alone: a linked action only sets the box's caption and state.
  if (OnClick) {
    // The handler is copied before the call, so it stays alive even if it assigns a new OnClick to
    // the box while it runs.
    TNotifyEvent handler = OnClick;
    handler(this);
  }
}

// The call is not skipped when the value is unchanged. A check box fires OnClick each time, while
// a radio fires just on going from unchecked to checked, so radios cleared by UnCheckAll stay
// silent.
void TspSkinCheckRadioBox::SetChecked(bool value) {
  const bool becameChecked = value && !checked_;
  checked_ = value;
  // A grayed box set to false stays grayed.
  if (value || state_ == cbChecked) state_ = value ? cbChecked : cbUnchecked;
  Repaint();
  // This box's own state is stored before the others are cleared. Each of them gets
  // SetChecked(false), and since that leaves its checked_ false it does not start another round.
  if (checked_ && GroupIndex != 0) UnCheckAll();
  UpdateGroupTabStops();
  if (!radio_ || becameChecked) FireClick();
}

void TspSkinCheckRadioBox::SetState(TCheckBoxState value) {
  state_ = value;
  // Grayed counts as not checked here, although CheckImage shows it with the checked picture,
  // drawn lightened. OnClick fires on each call, even for the state the box already has.
  checked_ = value == cbChecked;
  Repaint();
  FireClick();
}

void TspSkinCheckRadioBox::UnCheckAll() {
  if (!Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* other = dynamic_cast<TspSkinCheckRadioBox*>(Parent()->Controls(i));
    // Check boxes count as well as radios if they share the parent and the index. Boxes that are
    // already unchecked are passed over, so they neither repaint nor fire.
    if (other && other != this && other->GroupIndex == GroupIndex && other->Checked()) other->SetChecked(false);
  }
}

// Index 0 means no group, and a check box is outside the arrow and Tab stop rules even when it has
// an index.
bool TspSkinCheckRadioBox::InGroup() const { return radio_ && GroupIndex != 0; }

std::vector<TspSkinCheckRadioBox*> TspSkinCheckRadioBox::GroupInTabOrder() {
  std::vector<TspSkinCheckRadioBox*> group;
  if (!InGroup() || !Parent()) return group;
  std::vector<TWinControl*> order;
  // The list comes in Tab order, which is also the order the arrows follow. It can hold controls
  // nested deeper in the parent, hence the parent test on each box below.
  Parent()->GetTabOrderList(order);
  for (TWinControl* control : order) {
    auto* box = dynamic_cast<TspSkinCheckRadioBox*>(control);
    if (box && box->Parent() == Parent() && box->InGroup() && box->GroupIndex == GroupIndex) group.push_back(box);
  }
  return group;
}

// Writes the Tab stop of each radio in the group, not just this one, so it has to run after a
// change to checked_, radio_ or canFocused_.
void TspSkinCheckRadioBox::UpdateGroupTabStops() {
  if (!InGroup()) {
    SetTabStop(canFocused_);
    return;
  }
  // The checked radio is the group's one stop; with none checked, each is a stop until one is.
  const std::vector<TspSkinCheckRadioBox*> group = GroupInTabOrder();
  const bool anyChecked = std::any_of(group.begin(), group.end(), [](auto* box) { return box->checked_; });
  for (TspSkinCheckRadioBox* box : group) box->SetTabStop(box->canFocused_ && (box->checked_ || !anyChecked));
}

bool TspSkinCheckRadioBox::StepInGroup(bool forward) {
  const std::vector<TspSkinCheckRadioBox*> group = GroupInTabOrder();
  const auto at = std::find(group.begin(), group.end(), this);
  // False means that this box is not in the list, and KeyDown then leaves the key alone. Once the
  // box is found the result is true, even if no other radio can take the focus.
  if (at == group.end()) return false;
  const std::size_t count = group.size(), start = std::size_t(at - group.begin());
  for (std::size_t step = 1; step < count; ++step) {
    // The index wraps at both ends. With four radios and start 0, going back tries (0 + 3) % 4 =
    // 3, then 2, then 1; going forward from 3 tries 0 first. The box itself is not reached, as
    // step stops below count.
    TspSkinCheckRadioBox* next = group[(start + (forward ? step : count - step)) % count];
    if (!next->canFocused_ || !next->CanFocus()) continue;
    // Radio buttons check as the arrows move through them.
    next->SetFocus();
    next->SetCheckState();
    return true;
  }
  return true;
}

void TspSkinCheckRadioBox::KeyDown(WORD& key, TShiftState shift) {
  // The base goes first, so a key that it sets to 0 matches no case below and does not move the
  // group.
  TspSkinCustomControl::KeyDown(key, shift);
  if (!InGroup() || !canFocused_ || shift.Contains(ssAlt) || shift.Contains(ssCtrl)) return;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // Setting the key to 0 marks it as used, so it is not handled again further on.
      if (StepInGroup(key == VK_RIGHT || key == VK_DOWN)) key = 0;
      break;
    default:
      break;
  }
}

// The step a user's click or key takes: a check box flips, a radio can only be switched on. A
// grayed box has checked_ false, so it goes to checked.
void TspSkinCheckRadioBox::SetCheckState() {
  if (!radio_) {
    SetChecked(!checked_);
  } else if (!checked_) {
    SetChecked(true);
  }
}

// The handle is tested before the focus is asked for, so a box without a window simply counts as
// not focused.
bool TspSkinCheckRadioBox::IsFocused() { return canFocused_ && HandleAllocated() && Focused(); }

bool TspSkinCheckRadioBox::EnableMorphing() const {
  return morphing_ && skinData_ && !skinData_->Empty && skinData_->EnableSkinEffects;
}

void TspSkinCheckRadioBox::ReDrawControl() {
  // With morphing on, the new look is handed to morph_, which works on morphFactor_ and repaints
  // through its callback. Otherwise one Invalidate shows the new look at once.
  if (EnableMorphing() && SkinRecordIndex != -1) {
    morph_.Start();
  } else {
    Invalidate();
  }
}

void TspSkinCheckRadioBox::GetSkinData() {
  TspSkinCustomControl::GetSkinData();
  if (SkinRecordIndex == -1) {
    // Without a record there is no second picture to blend with, so the morph is switched off and
    // its factor returned to the normal look.
    morphing_ = false;
    morphFactor_ = 0;
    haveRecord_ = false;
    return;
  }
  auto* r = dynamic_cast<TspDataSkinCheckRadioControl*>(skinData_->ControlRecords[std::size_t(SkinRecordIndex)].get());
  if (!r) return;
  haveRecord_ = true;
  fontName_ = r->fontname;
  fontStyle_ = r->fontstyle;
  fontHeight_ = r->fontheight;
  fontColor_ = r->fontcolor;
  activeFontColor_ = r->activefontcolor;
  frameFontColor_ = r->framefontcolor;
  unenabledFontColor_ = r->unenabledfontcolor;
  // A skin may leave out the active and disabled pieces. Each empty one borrows the normal piece
  // of the same check state here, so the drawing code can use these fields without testing them
  // again.
  activeSkinRect_ = Empty(r->activeskinrect) ? r->skinrect : r->activeskinrect;
  checkImageArea_ = r->checkimagearea;
  textArea_ = r->textarea;
  checkImageRect_ = r->checkimagerect;
  uncheckImageRect_ = r->uncheckimagerect;
  activeCheckImageRect_ = Empty(r->activecheckimagerect) ? r->checkimagerect : r->activecheckimagerect;
  activeUncheckImageRect_ = Empty(r->activeuncheckimagerect) ? r->uncheckimagerect : r->activeuncheckimagerect;
  unenabledCheckImageRect_ = Empty(r->unenabledcheckimagerect) ? r->checkimagerect : r->unenabledcheckimagerect;
  unenabledUncheckImageRect_ =
      Empty(r->unenableduncheckimagerect) ? r->uncheckimagerect : r->unenableduncheckimagerect;
  // The flat look is drawn without a blend, so the flag is cleared for it and ReDrawControl takes
  // the plain Invalidate path.
  morphing_ = r->morphing && !flat_;
  morphKind_ = r->morphkind;
}

void TspSkinCheckRadioBox::ChangeSkinData() {
  if (flat_) {
    GetSkinData();
    Repaint();
    return;
  }
  // A running morph is stopped before the record and its pictures are exchanged underneath it.
  morph_.Stop();
  TspSkinCustomControl::ChangeSkinData();
  // A box that is already hot or focused starts at the end of the morph, so the new skin shows its
  // active look without a transition.
  if (EnableMorphing() && SkinRecordIndex != -1 && (IsFocused() || mouseOver_)) morphFactor_ = 1;
}

void TspSkinCheckRadioBox::CheckParentBackground() {
  // The flat look is painted over a copy of the parent's picture, which is out of date once the
  // parent's background changes.
  if (flat_) Repaint();
}

void TspSkinCheckRadioBox::CalcSize(int& W, int& H) {
  // A flat box has no frame picture to fit, so the size it was given stands.
  if (flat_) return;
  TspSkinCustomControl::CalcSize(W, H);
  // The extra width over the skin's picture goes to the text. With a picture 100 wide and a box
  // 150 wide, dW is 50 and the text's right edge moves by 50.
  const int dW = W - RectWidth(Face.SkinPictureRect);
  textPlace_ = textArea_;
  textPlace_.right += dW;
  TRect area = checkImageArea_;
  // An image area right of the text stays at the right edge.
  if (textArea_.right < checkImageArea_.right) {
    area.left += dW;
    area.right += dW;
  }
  const int w = RectWidth(checkImageRect_), h = RectHeight(checkImageRect_);
  // The check picture is centred in its area: in an area 20 wide, a picture 13 wide starts (20 -
  // 13) / 2 = 3 in.
  const int x = area.left + (RectWidth(area) - w) / 2;
  const int y = area.top + (RectHeight(area) - h) / 2;
  checkImagePlace_ = Rect(x, y, x + w, y + h);
}

// The picture part for the box's state and look; grayed parts are drawn lightened.
TRect TspSkinCheckRadioBox::CheckImage() const {
  const bool on = state_ == cbGrayed || checked_;
  // Disabled is tested before hover, so a disabled box under the mouse keeps its disabled picture.
  // Focus alone does not select the active picture.
  if (!Enabled()) return on ? unenabledCheckImageRect_ : unenabledUncheckImageRect_;
  if (mouseOver_) return on ? activeCheckImageRect_ : activeUncheckImageRect_;
  return on ? checkImageRect_ : uncheckImageRect_;
}

// R chooses the frame and active the font colour. The check part does not follow active, as
// CheckImage reads the hover state itself; both images of a morph therefore carry the same part.
void TspSkinCheckRadioBox::CreateImage(TBitmap* B, const TRect& R, bool active) {
  if (Face.SkinPicture) {
    CreateSkinControlImage(B, Face.SkinPicture, R);
  } else {
    TspNinePartBinding<TspSkinControl>::CreateControlDefaultImage(B);
  }
  TCanvas* canvas = B->Canvas();
  const int imageH = RectHeight(checkImageRect_);
  const int centre = checkImagePlace_.top + RectHeight(checkImagePlace_) / 2;
  DrawPicturePart(canvas, checkImagePlace_.left, centre - imageH / 2, Face.SkinPicture, CheckImage(),
                  state_ == cbGrayed);
  SetCaptionFont(canvas->Font(), UseSkinFont, haveRecord_, fontName_, fontHeight_, fontStyle_, DefaultFont(),
                 skinData_);
  canvas->Font()->SetColor(!Enabled() ? unenabledFontColor_ : (active ? activeFontColor_ : fontColor_));
  canvas->Brush()->SetStyle(bsClear);
  // DrawText takes a rectangle it may write to, so it gets a copy and textPlace_ stays as CalcSize
  // left it.
  RECT r = textPlace_;
  const std::string text = Caption();
  DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void TspSkinCheckRadioBox::DrawDefaultMark(TCanvas* canvas, int h) const {
  // The mark is 14 by 14 and centred in height: for h = 25 it runs from 12 - 7 = 5 to 19. Its
  // right edge at 17 is what the text offsets of the built-in looks rely on.
  StylePainter::DrawCheck(
      canvas, Rect(3, h / 2 - 7, 17, h / 2 + 7), radio_ ? StylePainter::TspCheckKind::Radio : StylePainter::TspCheckKind::Check,
      {.hot = mouseOver_, .disabled = !Enabled(), .checked = checked_, .grayed = state_ == cbGrayed});
}

void TspSkinCheckRadioBox::DrawFlat(TBitmap* B) {
  TCanvas* canvas = B->Canvas();
  const int h = Height();
  const bool skinned = SkinRecordIndex != -1 && haveRecord_;
  int textLeft = 22;
  if (skinned) {
    const TRect part = CheckImage();
    DrawPicturePart(canvas, 3, h / 2 - RectHeight(part) / 2, Face.SkinPicture, part, state_ == cbGrayed);
    // The picture starts at 3, so 7 leaves a gap of 4 before the text: a part 13 wide ends at 16
    // and the text starts at 20.
    textLeft = RectWidth(part) + 7;
    SetCaptionFont(canvas->Font(), UseSkinFont, true, fontName_, fontHeight_, fontStyle_, DefaultFont(), skinData_);
    canvas->Font()->SetColor(Enabled() ? frameFontColor_ : unenabledFontColor_);
  } else {
    DrawDefaultMark(canvas, h);
    SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
    if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  }
  // An index outside the list means no image, and the text then keeps the whole width.
  const bool hasImage = images_ && imageIndex_ >= 0 && imageIndex_ < images_->Count();
  const int imageW = hasImage ? images_->Width() : 0;
  const std::string text = Caption();
  const UINT flags = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  // At least 1, so a very narrow box still gives the wrapping a valid width. For a box 150 wide
  // with the text at 22 and an image of 16, it is 150 - 22 - 16 - 2 = 110.
  RECT measure{0, 0, std::max(1, Width() - textLeft - imageW - 2), 0};
  // An empty caption is measured as one space, which gives textRect the height of a line.
  // DT_CALCRECT measures without drawing, with the same wrap flag as the real call below.
  DrawText(canvas->Handle(), text.empty() ? " " : text.c_str(), text.empty() ? 1 : int(text.size()), &measure,
           flags | DT_CALCRECT);
  const int th = measure.bottom - measure.top;
  const int top = std::max(0, h / 2 - th / 2);
  TRect textRect = Rect(textLeft, top, std::min(textLeft + (measure.right - measure.left), Width() - 2), top + th);
  TRect imageRect{};
  if (hasImage) {
    const int iy = h / 2 - images_->Height() / 2;
    images_->Draw(canvas, textRect.left, iy, imageIndex_, Enabled());
    imageRect = Rect(textRect.left, iy, textRect.left + imageW, iy + images_->Height());
    // The image takes the place where the text began, and the text moves right by the image and a
    // gap: 16 + 5 = 21 in the built-in look, 24 in the skinned one. The right edge still stops 2
    // short of the box.
    const int shift = imageW + (skinned ? 8 : 5);
    textRect.left += shift;
    textRect.right = std::min(textRect.right + shift, Width() - 2);
  }
  canvas->Brush()->SetStyle(bsClear);
  RECT r = textRect;
  if (!text.empty()) DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r, flags);
  if (!IsFocused()) return;
  TRect focus;
  if (!text.empty()) {
    // The focus frame goes round the text if there is one, otherwise round the image. With neither
    // there is nothing to frame and none is drawn.
    focus = Rect(textRect.left - 2, textRect.top - 1, textRect.right + 3, textRect.bottom + 1);
  } else if (hasImage) {
    focus = Rect(imageRect.left - 1, imageRect.top - 1, imageRect.right + 1, imageRect.bottom + 1);
  } else {
    return;
  }
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(skinned ? SkinColor(skinData_, &TspSkinColors::cbtnface, clBtnFace) : clBtnFace);
  canvas->DrawFocusRect(focus);
}

void TspSkinCheckRadioBox::Paint() {
  if (Width() < 1 || Height() < 1) return;
  // The record's values are read anew for each paint, before the choice of look below depends on
  // them.
  GetSkinData();
  if (flat_) {
    TBitmap b;
    b.SetSize(Width(), Height());
    // The parent's picture goes in first and the box over it. The finished bitmap is then copied
    // in one step, so no half-drawn state reaches the screen.
    SPUtils::GetParentImage(this, b.Canvas());
    DrawFlat(&b);
    Canvas()->Draw(0, 0, &b);
    return;
  }
  if (SkinRecordIndex == -1 || !haveRecord_) {
    TspSkinCustomControl::Paint();
    return;
  }
  int w = Width(), h = Height();
  // Run on copies of the size, for the text and check places it stores; CreateImage needs both.
  CalcSize(w, h);
  PaintOffscreen(
      this, Canvas(),
      [this](TBitmap* b) {
        const double k = morphFactor_;
        // Strictly between 0 and 1 both looks are drawn and blended. At either end one picture is
        // enough, and hover or focus decides which, not the factor.
        if (EnableMorphing() && k != 0 && k != 1) {
          TBitmap active;
          active.SetSize(b->Width(), b->Height());
          CreateImage(b, Face.SkinPictureRect, false);
          CreateImage(&active, activeSkinRect_, true);
          TspEffectBmp normal(b->Handle());
          TspEffectBmp hot(active.Handle());
          SPUtils::ApplyMorph(&normal, &hot, k, morphKind_);
          // The blended pixels are in normal, so they are written back over the bitmap that gets
          // painted.
          normal.Draw(b->Canvas()->Handle(), 0, 0);
        } else if (mouseOver_ || IsFocused()) {
          CreateImage(b, activeSkinRect_, true);
        } else {
          CreateImage(b, Face.SkinPictureRect, false);
        }
      },
      AlphaBlend(), AlphaBlendValue());
}

void TspSkinCheckRadioBox::CreateControlDefaultImage(TBitmap* B) {
  TspSkinCustomControl::CreateControlDefaultImage(B);
  TCanvas* canvas = B->Canvas();
  if (IsFocused() || mouseOver_) {
    canvas->Brush()->SetColor(clBtnShadow);
    canvas->FrameRect(Rect(0, 0, Width(), Height()));
  }
  DrawDefaultMark(canvas, Height());
  SetCaptionFont(canvas->Font(), false, false, {}, 0, {}, DefaultFont(), skinData_);
  if (!Enabled()) canvas->Font()->SetColor(clBtnShadow);
  canvas->Brush()->SetStyle(bsClear);
  // The text starts 2 past the mark's right edge at 17.
  RECT r{19, 0, Width(), Height()};
  const std::string text = Caption();
  DrawText(canvas->Handle(), text.c_str(), int(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void TspSkinCheckRadioBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A press can arrive with no mouse enter before it. It then counts as hover, because MouseUp
  // acts only while mouseOver_ is set.
  if (!mouseOver_) {
    mouseOver_ = true;
    ReDrawControl();
  }
  TspSkinCustomControl::MouseDown(button, shift, x, y);
}

void TspSkinCheckRadioBox::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinCustomControl::MouseUp(button, shift, x, y);
  // Leaving the box clears mouseOver_, so dragging off before the release cancels the click.
  if (button != mbLeft || !mouseOver_) return;
  // With allowGrayed_ the mouse leads a check box from unchecked to grayed, then to checked, then
  // back to unchecked. This first step sets state_ directly, as SetChecked has no way to ask for
  // grayed; the other two go through SetCheckState.
  if (allowGrayed_ && !radio_ && state_ == cbUnchecked) {
    state_ = cbGrayed;
    Repaint();
    FireClick();
  } else {
    SetCheckState();
  }
}

void TspSkinCheckRadioBox::ActionChange(TObject* sender, bool checkDefaults) {
  TspSkinCustomControl::ActionChange(sender, checkDefaults);
  // With checkDefaults set, a box that is already checked keeps its own value; in the other cases
  // it takes the action's.
  if (auto* action = dynamic_cast<TCustomAction*>(sender); action && (!checkDefaults || !checked_))
    SetChecked(action->Checked());
}

void TspSkinCheckRadioBox::Notification(TComponent* component, TOperation operation) {
  TspSkinCustomControl::Notification(component, operation);
  if (operation == opRemove && component == images_) images_ = nullptr;
}

void TspSkinCheckRadioBox::WndProc(TMessage& message) {
  if (canFocused_) {
    switch (message.Msg) {
      case WM_KEYDOWN:
        // Remembered until the key comes up, where the flag is read and cleared in one step.
        if (message.WParam == VK_SPACE) spacePressed_ = true;
        break;
      case WM_KEYUP:
        // As a push button: only the release of a Space this box saw go down changes it.
        if (message.WParam == VK_SPACE && std::exchange(spacePressed_, false) && IsFocused()) SetCheckState();
        break;
      case CM_WANTSPECIALKEY:
        // Within a radio group the arrows choose; elsewhere they are the dialog's.
        if (InGroup() && message.WParam >= VK_LEFT && message.WParam <= VK_DOWN) {
          // VK_LEFT to VK_DOWN are the consecutive codes 37 to 40, so the range test covers the
          // four arrows. The result 1 claims them for this box, and they then reach KeyDown.
          message.Result = 1;
          return;
        }
        break;
      default:
        // A true result means the message is dropped: it reaches neither the base nor the mouse
        // handlers.
        if (DropsForFocus(message)) return;
        break;
    }
  }
  TspSkinCustomControl::WndProc(message);
}

void TspSkinCheckRadioBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A Space still held while the focus changes is forgotten, so its later release does not
      // change the box.
      spacePressed_ = false;
      TspSkinCustomControl::Dispatch(message);
      if (canFocused_) ReDrawControl();
      return;
    case CM_DIALOGCHAR:
      // The accelerator works just for a box that can take the focus now. The focus moves first,
      // then the box changes as by a click, and the result 1 tells the sender that the character
      // is used.
      if (IsAccel(WORD(message.WParam), Caption()) && CanFocus() && canFocused_) {
        SetFocus();
        SetCheckState();
        message.Result = 1;
        return;
      }
      break;
    case CM_ENABLEDCHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (EnableMorphing()) {
        // A change of Enabled is shown at once: the morph is halted and its factor cleared, so no
        // half-blended picture remains.
        morph_.Stop();
        morphFactor_ = 0;
      }
      // Hover starts over as well; the next mouse enter or press sets it again.
      mouseOver_ = false;
      Repaint();
      return;
    case CM_TEXTCHANGED:
      TspSkinCustomControl::Dispatch(message);
      if (SkinRecordIndex != -1 || DrawDefault) Repaint();
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      TspSkinCustomControl::Dispatch(message);
      // The flag changes before ReDrawControl, since the morph asks for it through its hot
      // callback.
      mouseOver_ = message.Msg == CM_MOUSEENTER;
      ReDrawControl();
      return;
    case WM_MOVE:
      TspSkinCustomControl::Dispatch(message);
      // The parent's picture behind the box depends on the box's position, so moving it makes the
      // old pixels stale.
      Invalidate();
      return;
    default:
      break;
  }
  TspSkinCustomControl::Dispatch(message);
}

bool TspSkinCheckRadioBox::ClientRecordFits(const TspDataSkinControl& record) const {
  // Accepts a record by its actual type, the same type that GetSkinData casts to.
  return dynamic_cast<const TspDataSkinCheckRadioControl*>(&record) != nullptr;
}
