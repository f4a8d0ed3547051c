// The frame controller's pushes to its linked controls, its setters and the storage component.
#include "ex/ExFrameController.h"

#include <algorithm>

#include "vcl/Controls.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"

namespace {

// Holds one set of frame settings and writes it into the controls linked to it. A setter stores
// its value first and then pushes the setting's id; PushToAll walks the linked controls and
// PushToControl lets each read the value back from the controller. Pushes can be suspended, and
// the matching resume sends everything at once. Old property names in saved forms are turned into
// the present settings on reading, and a small storage component marks itself for reopening when
// its place changes.
constexpr const char* kFrameStyleNames[] = {"fsNone",       "fsFlat",    "fsGroove",   "fsBump",
                                            "fsLowered",    "fsButtonDown", "fsRaised", "fsButtonUp",
                                            "fsStatus",     "fsPopup",   "fsFlatBold"};

// The index found becomes the enum value, so the name table has to keep the order of TFrameStyle.
// The match is exact, including case, and an unknown name throws.
TFrameStyle ReadFrameStyleIdent(TReader& reader) {
  const std::string name = reader.ReadString();
  for (int i = 0; i < int(std::size(kFrameStyleNames)); ++i)
    if (name == kFrameStyleNames[i]) return TFrameStyle(i);
  throw EReadError("Invalid property value");
}

// The order in which a push of everything writes the settings.
constexpr TExFrameSettingId kPushOrder[] = {
    fidParentColor, fidColor,         fidDisabledColor, fidFocusColor,   fidFlatButtonColor,
    fidFlatButtons, fidFrameColor,    fidFrameHotColor, fidFrameHotTrack, fidFrameHotStyle,
    fidFrameSides,  fidFrameStyle,    fidFrameVisible,  fidFramingPreference};

}  // namespace

// Registers old property names for reading only: without a writer and with no data to save, they
// vanish when the form is saved again. The target is captured by value because callers pass a
// temporary, while the reader may run after this call has returned.
void DefineLegacyFrameProperties(TFiler& filer, const TLegacyFrameTarget& target) {
  filer.DefineProperty(
      "FrameFlat",
      [target](TReader& reader) {
        const bool flat = reader.ReadBoolean();
        target.setHotTrack(flat);
        if (flat) {
          target.setStyle(fsStatus);
          target.setHotStyle(fsLowered);
        }
      },
      nullptr, false);
  filer.DefineProperty(
      "FrameFocusStyle", [target](TReader& reader) { target.setHotStyle(ReadFrameStyleIdent(reader)); }, nullptr,
      false);
  // Reads and drops the value so that the stream moves on to the next property.
  filer.DefineProperty("FrameFlatStyle", [](TReader& reader) { ReadFrameStyleIdent(reader); }, nullptr, false);
}

// TExRegIniFile

void TExRegIniFile::SetPath(const std::string& value) {
  if (value == path_) return;
  path_ = value;
  // Only marks the change; nothing is opened here, so several changes in a row cost no more than
  // one.
  reopen_ = true;
}

void TExRegIniFile::SetPathType(TExPathType value) {
  if (value == pathType_) return;
  pathType_ = value;
  reopen_ = true;
}

void TExRegIniFile::SetRegKey(TExRegKey value) {
  if (value == regKey_) return;
  regKey_ = value;
  reopen_ = true;
}

void TExRegIniFile::SetRegAccess(TExRegAccess value) {
  if (value == regAccess_) return;
  regAccess_ = value;
  reopen_ = true;
}

// TExFrameController

TExFrameController::~TExFrameController() = default;

template <class T>
void TExFrameController::Change(T& field, T value, TExFrameSettingId id) {
  if (field == value) return;
  // Stored before the push, since the controls fetch the value through the controller's getters.
  field = value;
  PushToAll(id);
}

void TExFrameController::SetColor(TColor value) {
  if (value == color_) return;
  // A focus colour equal to the old colour moves along, as in the framed edit. Only the colour is
  // pushed: an edit whose own two colours are equal makes the same move in its ColorChanged.
  if (color_ == focusColor_) focusColor_ = value;
  color_ = value;
  parentColor_ = false;
  PushToAll(fidColor);
}

void TExFrameController::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  PushToAll(fidParentColor);
  // A control that took its parent's colour still shows it after the flag is cleared, so the
  // controller's own colour is sent again.
  if (!value) PushToAll(fidColor);
}

void TExFrameController::SetDisabledColor(TColor value) { Change(disabledColor_, value, fidDisabledColor); }
void TExFrameController::SetFlatButtonColor(TColor value) { Change(flatButtonColor_, value, fidFlatButtonColor); }
void TExFrameController::SetFlatButtons(bool value) { Change(flatButtons_, value, fidFlatButtons); }
void TExFrameController::SetFocusColor(TColor value) { Change(focusColor_, value, fidFocusColor); }
void TExFrameController::SetFrameColor(TColor value) { Change(frameColor_, value, fidFrameColor); }
void TExFrameController::SetFrameHotColor(TColor value) { Change(frameHotColor_, value, fidFrameHotColor); }
void TExFrameController::SetFrameHotStyle(TFrameStyle value) { Change(frameHotStyle_, value, fidFrameHotStyle); }
void TExFrameController::SetFrameSides(TSides value) { Change(frameSides_, value, fidFrameSides); }
void TExFrameController::SetFrameStyle(TFrameStyle value) { Change(frameStyle_, value, fidFrameStyle); }
void TExFrameController::SetFrameVisible(bool value) { Change(frameVisible_, value, fidFrameVisible); }
void TExFrameController::SetFramingPreference(TFramingPreference value) {
  Change(framingPreference_, value, fidFramingPreference);
}

void TExFrameController::SetFrameHotTrack(bool value) {
  if (value == frameHotTrack_) return;
  frameHotTrack_ = value;
  if (value) {
    // These setters push on their own, so controls get visibility and sides before the hot
    // tracking itself.
    SetFrameVisible(true);
    if (!ComponentState().Contains(csLoading)) SetFrameSides(kAllSides);
  }
  PushToAll(fidFrameHotTrack);
}

void TExFrameController::SetRegIniFile(TExRegIniFile* value) {
  if (value == regIniFile_) return;
  if (regIniFile_) regIniFile_->RemoveFreeNotification(this);
  regIniFile_ = value;
  if (regIniFile_) regIniFile_->FreeNotification(this);
}

void TExFrameController::LinkControl(TComponent* component) {
  // Null and repeated links are ignored, so a control is in the list at most once.
  if (!component || IsLinked(component)) return;
  linked_.push_back(component);
  // Goes straight to the control, past the check of updateCount_, so a new link gets its settings
  // even while pushes are suspended.
  PushToControl(component, fidAll);
}

void TExFrameController::UnlinkControl(TComponent* component) {
  // Compares pointers only and does nothing for an unknown one, so it can be called with a
  // component that is already being destroyed.
  linked_.erase(std::remove(linked_.begin(), linked_.end(), component), linked_.end());
}

bool TExFrameController::IsLinked(const TComponent* component) const {
  return std::find(linked_.begin(), linked_.end(), component) != linked_.end();
}

void TExFrameController::ResumePushes() {
  // Nested suspensions count: from 2 the counter drops to 1 and nothing is sent, from 1 it reaches
  // 0 and all settings go out. A resume without a suspend is set back to 0 and pushes too.
  if (--updateCount_ > 0) return;
  updateCount_ = 0;
  PushToAll(fidAll);
}

void TExFrameController::PushToAll(TExFrameSettingId id) {
  if (updateCount_ > 0 || linked_.empty()) return;
  // A push may make a control unlink (a setter that recreates it); walk a copy.
  const std::vector<TComponent*> linked = linked_;
  for (TComponent* component : linked)
    if (IsLinked(component)) PushToControl(component, id);
}

void TExFrameController::PushToControl(TComponent* component, TExFrameSettingId id) {
  auto* control = dynamic_cast<TControl*>(component);
  if (!control) return;
  if (auto* notify = dynamic_cast<IFrameSettingsNotify*>(component)) {
    // Such a control fetches what it needs by itself, so it gets one call whether a single setting
    // or all of them changed.
    notify->ApplyFrameSettings(this);
    return;
  }
  auto* target = dynamic_cast<IExFrameProperties*>(component);
  auto write = [&](TExFrameSettingId one) {
    if (target) {
      if (target->PublishesFrameSetting(one)) target->WriteFrameSetting(one, *this);
    } else if (one == fidParentColor) {
      // A control without the frame interface can take only the two colour settings; other ids
      // pass it by.
      control->SetParentColor(parentColor_);
    } else if (one == fidColor) {
      control->SetColor(color_);
    }
  };
  if (id != fidAll) {
    write(id);
    return;
  }
  // The order matters because some setters change other settings. Hot tracking in the framed edit
  // switches the frame on and selects all sides, so sides and visibility are written later and the
  // controller's values win.
  for (TExFrameSettingId one : kPushOrder) {
    // Setting a colour turns a control's parent colour off, which would undo the fidParentColor
    // just written.
    if (one == fidColor && parentColor_) continue;
    write(one);
  }
}

void TExFrameController::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TExFrameController*>(source);
  if (!other) {
    TComponent::Assign(source);
    return;
  }
  // The fields are copied directly, since setters such as SetFrameHotTrack would alter others on
  // the way. One push follows at the end, or with the outer resume if pushes were already
  // suspended. The linked controls and the storage component are not copied. A new setting has to
  // be added here as well as in kPushOrder.
  SuspendPushes();
  color_ = other->color_;
  parentColor_ = other->parentColor_;
  disabledColor_ = other->disabledColor_;
  flatButtonColor_ = other->flatButtonColor_;
  flatButtons_ = other->flatButtons_;
  focusColor_ = other->focusColor_;
  frameColor_ = other->frameColor_;
  frameHotColor_ = other->frameHotColor_;
  frameHotStyle_ = other->frameHotStyle_;
  frameHotTrack_ = other->frameHotTrack_;
  frameSides_ = other->frameSides_;
  frameStyle_ = other->frameStyle_;
  frameVisible_ = other->frameVisible_;
  framingPreference_ = other->framingPreference_;
  ResumePushes();
}

void TExFrameController::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  DefineLegacyFrameProperties(filer, {[this](bool on) { SetFrameHotTrack(on); },
                                      [this](TFrameStyle style) { SetFrameStyle(style); },
                                      [this](TFrameStyle style) { SetFrameHotStyle(style); }});
}

void TExFrameController::Loaded() {
  TComponent::Loaded();
  // Controls linked while the form was being read got the values known by then; this push gives
  // them the final ones.
  PushAllSettings();
}

void TExFrameController::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == regIniFile_) regIniFile_ = nullptr;
  // Takes out linked controls that are destroyed, so later pushes don't reach a dead pointer.
  UnlinkControl(component);
}
