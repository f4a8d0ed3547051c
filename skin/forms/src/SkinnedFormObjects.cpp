// The skinned form's object kinds: building them from records, access by name, the morph and
// animation timers, object menus and skin cursors.
#include "skin/data/Geometry.h"
#include "skin/forms/SkinLabelObjects.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "skin/forms/SkinValueObjects.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Forms.h"

using SPUtils::IsNullRect;

// Turns skin records into live objects and then serves those objects by name. MakeObject picks the
// object kind from the record's dynamic type and hands ownership to the caller, with null for a
// record that gets no object. The named accessors look an object up through Find, and those that
// set a state, value or text choose between a quiet and a drawing update by applyingSkin_. A name
// that finds no object of the wanted kind is harmless: getters return a default and the rest do
// nothing. The remaining methods place object menus on the screen, reset hover and morph state,
// choose the form's cursor and pass events to optional handlers.
std::unique_ptr<TspActiveSkinObject> TspSkinnedForm::MakeObject(TspDataSkinObject* r) {
  // Menus use these records; the standard button is a kind of button and is tested first.
  if (dynamic_cast<TspDataSkinMenuItem*>(r) || dynamic_cast<TspDataSkinMainMenuItem*>(r) ||
      dynamic_cast<TspDataSkinMainMenuBarButton*>(r))
    return nullptr;
  if (auto* gauge = dynamic_cast<TspDataSkinGauge*>(r)) return std::make_unique<TspSkinGaugeObject>(this, gauge);
  if (auto* standard = dynamic_cast<TspDataSkinStdButton*>(r))
    return std::make_unique<TspSkinStdButtonObject>(this, standard);
  if (auto* button = dynamic_cast<TspDataSkinButton*>(r)) return std::make_unique<TspSkinButtonObject>(this, button);
  if (auto* caption = dynamic_cast<TspDataSkinCaption*>(r))
    return std::make_unique<TspSkinCaptionObject>(this, caption);
  if (auto* user = dynamic_cast<TspDataUserObject*>(r)) return std::make_unique<TspUserObject>(this, user);
  if (auto* sw = dynamic_cast<TspDataSkinSwitch*>(r)) return std::make_unique<TspSkinSwitchObject>(this, sw);
  if (auto* track = dynamic_cast<TspDataSkinTrackBar*>(r)) return std::make_unique<TspSkinTrackBarObject>(this, track);
  if (auto* label = dynamic_cast<TspDataSkinLabel*>(r)) return std::make_unique<TspSkinLabelObject>(this, label);
  if (auto* animate = dynamic_cast<TspDataSkinAnimate*>(r))
    return std::make_unique<TspSkinAnimateObject>(this, animate);
  if (auto* bit = dynamic_cast<TspDataSkinBitLabel*>(r)) return std::make_unique<TspSkinBitLabelObject>(this, bit);
  if (auto* regulator = dynamic_cast<TspDataSkinFrameRegulatorObject*>(r))
    return std::make_unique<TspSkinFrameRegulatorObject>(this, regulator);
  if (auto* frameGauge = dynamic_cast<TspDataSkinFrameGaugeObject*>(r))
    return std::make_unique<TspSkinFrameGaugeObject>(this, frameGauge);
  // A null record also ends here, since dynamic_cast of a null pointer gives null in every test
  // above. Callers must expect a null result.
  return nullptr;
}

// ---- Access by name ----

namespace {
template <typename Kind>
Kind* Find(const TspSkinnedForm* form, const std::string& idName) {
  // A null from ObjectByName passes through the cast, so a missing object and one of another kind
  // look the same to callers.
  return dynamic_cast<Kind*>(form->ObjectByName(idName));
}

// The quiet setter while a skin is applied, the drawing one otherwise.
template <typename Kind>
void SetValueOf(const TspSkinnedForm* form, const std::string& idName, int value, bool applying) {
  // Kind appears in no parameter, so each caller must name it. It needs both SimplySetValue and
  // SetValue taking an int, which is why switches choose their setter separately.
  Kind* object = Find<Kind>(form, idName);
  if (!object) return;
  if (applying)
    object->SimplySetValue(value);
  else
    object->SetValue(value);
}
}  // namespace

TSwitchState TspSkinnedForm::SwitchGetState(const std::string& idName) const {
  auto* sw = Find<TspSkinSwitchObject>(this, idName);
  // swsOff also stands for "no such switch"; a caller cannot tell the two apart.
  return sw ? sw->FSwitchState : swsOff;
}

void TspSkinnedForm::SwitchSetState(const std::string& idName, TSwitchState state) {
  auto* sw = Find<TspSkinSwitchObject>(this, idName);
  if (!sw) return;
  if (applyingSkin_)
    sw->SimpleSetState(state);
  else
    sw->SetState(state);
}

int TspSkinnedForm::TrackBarGetValue(const std::string& idName) const {
  auto* track = Find<TspSkinTrackBarObject>(this, idName);
  // As with switches, 0 may be the real value or mean that no track bar has this name.
  return track ? track->FTrackValue : 0;
}

void TspSkinnedForm::TrackBarSetValue(const std::string& idName, int value) {
  SetValueOf<TspSkinTrackBarObject>(this, idName, value, applyingSkin_);
}

void TspSkinnedForm::GaugeSetValue(const std::string& idName, int value) {
  SetValueOf<TspSkinGaugeObject>(this, idName, value, applyingSkin_);
}

void TspSkinnedForm::FrameGaugeSetValue(const std::string& idName, int value) {
  SetValueOf<TspSkinFrameGaugeObject>(this, idName, value, applyingSkin_);
}

int TspSkinnedForm::FrameRegulatorGetValue(const std::string& idName) const {
  auto* regulator = Find<TspSkinFrameRegulatorObject>(this, idName);
  return regulator ? regulator->FRegulatorValue : 0;
}

void TspSkinnedForm::FrameRegulatorSetValue(const std::string& idName, int value) {
  SetValueOf<TspSkinFrameRegulatorObject>(this, idName, value, applyingSkin_);
}

void TspSkinnedForm::LabelSetText(const std::string& idName, const std::string& text) {
  // Labels take the choice as a flag instead of having two setters: it is true outside skin
  // application and false during it.
  if (auto* label = Find<TspSkinLabelObject>(this, idName)) label->SetTextValue(text, !applyingSkin_);
}

void TspSkinnedForm::BitLabelSetText(const std::string& idName, const std::string& text) {
  if (auto* label = Find<TspSkinBitLabelObject>(this, idName)) label->SetTextValue(text, !applyingSkin_);
}

void TspSkinnedForm::AnimateStart(const std::string& idName) {
  if (auto* animate = Find<TspSkinAnimateObject>(this, idName)) animate->Start();
}

void TspSkinnedForm::AnimateStop(const std::string& idName) {
  if (auto* animate = Find<TspSkinAnimateObject>(this, idName)) animate->Stop();
}

void TspSkinnedForm::UserObjectDraw(const std::string& idName) {
  // Draws whether or not a skin is being applied; applyingSkin_ is not consulted here.
  if (auto* user = Find<TspUserObject>(this, idName)) DrawSkinObject(user);
}

void TspSkinnedForm::LinkMenu(const std::string& idName, TMenu* menu, bool popupUp) {
  TspActiveSkinObject* object = ObjectByName(idName);
  // A null menu gives a null item, so linking to null clears an earlier link.
  TMenuItem* items = menu ? menu->Items() : nullptr;
  if (auto* button = dynamic_cast<TspSkinButtonObject*>(object)) {
    button->FLinkedMenuItem = items;
    button->FMenuUpward = popupUp;
  } else if (auto* animate = dynamic_cast<TspSkinAnimateObject*>(object); animate && animate->buttonstyle) {
    animate->FLinkedMenuItem = items;
    animate->FMenuUpward = popupUp;
  }
}

// ---- Object menus ----

TRect TspSkinnedForm::ObjectRectToScreen(const TRect& r) const {
  // For a form that is not an MDI child this is already the screen position: at (100, 50), the
  // rectangle 10, 5, 40, 25 becomes 110, 55, 140, 75.
  TPoint origin{ownerForm_->Left(), ownerForm_->Top()};
  if (ownerForm_->FormStyle() == fsMDIChild) {
    // A child's Left and Top are within its parent: go through the window's own corner instead.
    const TPoint corner = skinActive_ ? TPoint{-geometry_.Frame.Client.left, -geometry_.Frame.Client.top}
                                      : TPoint{-3, -GetDefCaptionHeight() - 3};
    // The corner is negative because the frame lies outside the client area. With a client area
    // starting at (4, 30) in the frame, client point (-4, -30) is the window's outer corner.
    // Without a skin the offsets must match those CalcNCSize reserves for the default frame.
    origin = ownerForm_->ClientToScreen(corner);
  }
  return TRect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
}

void TspSkinnedForm::PopupObjectMenu(TMenuItem* item, const TRect& objectRect, bool popupUp) {
  // An item without children has nothing to show, so no menu is opened for it.
  if (!item || item->Count() == 0) return;
  const TRect r = ObjectRectToScreen(objectRect);
  // When the item belongs to a skin popup menu, that menu opens itself, and the form's own
  // skinMenu_ is left alone. An item with no parent menu fails the cast and takes the path below.
  if (auto* popup = dynamic_cast<TspSkinPopupMenu*>(item->GetParentMenu())) {
    popup->PopupFromRect(r, popupUp);
    return;
  }
  SkinMenuOpen();
  skinMenu_->Popup(nullptr, MenusSkinData(), 0, r, item, popupUp);
}

// ---- Timers ----

void TspSkinnedForm::UpDateActiveObjects() {
  // Fields are written directly, so nothing is redrawn here; the caller takes care of any repaint.
  for (auto& object : host_.Objects()) {
    if (auto* animate = dynamic_cast<TspSkinAnimateObject*>(object.get())) {
      animate->FMouseInside = animate->FIsActive = false;
      // Animations go back to index 1, not 0, and their morph factor is left untouched.
      animate->FFrameIndex = 1;
    } else if (!dynamic_cast<TspSkinCaptionObject*>(object.get())) {
      // Captions are skipped and keep their flags. For the other kinds, zeroing the factor drops a
      // morph that is partly done.
      object->FMouseInside = object->FIsActive = false;
      object->FMorphFactor = 0;
    }
  }
}

// ---- Cursors ----

void TspSkinnedForm::TestCursors() {
  if (!skinData_) return;
  // The skin's own index is the fallback, and the active object's index replaces it unless that is
  // -1. If both are -1 the default cursor is used. With a start index of 10, index 2 selects slot
  // 12.
  int index = skinData_->cursorindex;
  if (host_.Has(host_.ActiveIndex()) && host_.At(host_.ActiveIndex())->cursorindex != -1)
    index = host_.At(host_.ActiveIndex())->cursorindex;
  // The skin's cursors sit in the screen's cursor slots from its start index on.
  const TCursor cursor = index == -1 ? TCursor(crDefault) : TCursor(skinData_->startcursorindex + index);
  // Assigned only when it differs, so repeated calls with the same outcome leave the form's cursor
  // alone.
  if (ownerForm_->Cursor() != cursor) ownerForm_->SetCursor(cursor);
}

// ---- Events ----

void TspSkinnedForm::PaintEvent(const std::string& id, TCanvas* canvas, const TRect& r) {
  // With no handler assigned the event is simply dropped; the three forwarders below follow the
  // same rule.
  if (OnPaintEvent) OnPaintEvent(id, canvas, r);
}
void TspSkinnedForm::SwitchChangeStateEvent(const std::string& id, TSwitchState state) {
  if (OnSwitchChangeStateEvent) OnSwitchChangeStateEvent(id, state);
}
void TspSkinnedForm::TrackBarChangeValueEvent(const std::string& id, int value) {
  if (OnTrackBarChangeValueEvent) OnTrackBarChangeValueEvent(id, value);
}
void TspSkinnedForm::FrameRegulatorChangeValueEvent(const std::string& id, int value) {
  if (OnFrameRegulatorChangeValueEvent) OnFrameRegulatorChangeValueEvent(id, value);
}
