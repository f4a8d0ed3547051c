// The skinned form component: construction and the window-procedure take-over, applying a skin,
// the objects of the frame, window states and the skin-change relay to controls and components.
#include "skin/forms/SkinnedForm.h"

#include "skin/controls/GraphicSkinControl.h"
#include "skin/controls/SkinClient.h"
#include "skin/controls/SkinControl.h"
#include "skin/data/Geometry.h"
#include "skin/data/ResourceStrData.h"
#include "skin/draw/PlatformChecks.h"
#include "skin/forms/SkinHint.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "vcl/SysUtils.h"
#include "win32/Input.h"
#include "win32/WindowFrame.h"
#include "win32/Windows.h"

using SPUtils::IsNullRect;

namespace {
// Takes over a form's window procedure and gives the form a frame, caption and buttons made from
// the objects of a skin. Setting the skin or the skinned look leads to ChangeSkinData, which loads
// or clears the objects in host_, corrects the form's size, redraws it and raises
// OnChangeSkinData. The relay methods walk the form's controls and components so that the
// skin-aware ones follow. The mouse methods share the hovered and captured index of host_, with a
// polling timer that TestMouse puts to sleep when nothing moves. supportNCArea_ splits much of the
// code in two: when it is set the objects sit in the window's frame, otherwise on its client area.
TForm* OwnerAsForm(TComponent* owner) {
  auto* form = dynamic_cast<TForm*>(owner);
  if (!form) throw EInvalidCast("Invalid class typecast");
  return form;
}
}  // namespace

// An owner that is null or not a form throws from the initializer list, before the body has hooked
// anything.
TspSkinnedForm::TspSkinnedForm(TComponent* owner) : TComponent(owner), ownerForm_(OwnerAsForm(owner)) {
  logo_ = std::make_unique<TBitmap>();
  defCaptionFont_ = std::make_unique<TFont>();
  defCaptionFont_->SetName("Arial");
  defCaptionFont_->SetStyle(TFontStyles{fsBold});
  defCaptionFont_->SetHeight(14);
  defCaptionFont_->SetColor(clBtnText);
  defInActiveCaptionFont_ = std::make_unique<TFont>();
  // The copy comes before the colour: assigned afterwards, it would bring the active caption's
  // colour back.
  defInActiveCaptionFont_->Assign(defCaptionFont_.get());
  defInActiveCaptionFont_->SetColor(clBtnShadow);
  maskTop_ = std::make_unique<TBitmap>();
  maskBottom_ = std::make_unique<TBitmap>();
  maskLeft_ = std::make_unique<TBitmap>();
  maskRight_ = std::make_unique<TBitmap>();
  vistaOrLater_ = SPUtils::IsVistaOs();

  systemMenu_.Create(this);
  CreateSysTrayMenu();
  skinMenu_ = new TspSkinMenu(this, ownerForm_);

  // Every message of the window passes NewWndProc from here on; the window is made again once, so
  // that its creation passes it too (unless emptying the border icons already remade it).
  savedWndProc_ = ownerForm_->WindowProc;
  // The lambda holds this component, so the form must not keep the procedure once the component is
  // gone; the destructor gives the saved one back when the form lives on.
  ownerForm_->WindowProc = [this](TMessage& message) { NewWndProc(message); };
  TakeShortCuts();
  // The standard caption buttons never show: the frame draws its own.
  ownerForm_->SetBorderIcons(TBorderIcons{});
  ownerForm_->SetAutoSize(false);
  // A form without a window needs no remaking: the window it gets later is created with the hook
  // already in place.
  if (ownerForm_->HandleAllocated() && !createdThrough_) ownerForm_->RecreateWnd();
}

TspSkinnedForm::~TspSkinnedForm() {
  StopTimers();
  tray_.Detach();
  UnhookClientWindow();
  // csDestroying means that the whole form is going and takes this component with it; without the
  // flag only the component is removed and the form stays in use.
  if (ownerForm_->ComponentState().Contains(csDestroying))
    MdiChildGoing();
  else
    StopFade();
  // A form that is going destroys its components after its controls' part: nothing of it is left
  // to give the procedure back to.
  if (!ownerForm_->ComponentState().Contains(csDestroying)) ownerForm_->WindowProc = savedWndProc_;
  GiveBackShortCuts();
  UnHookApp();
  ClearObjects();
  // The window owns the region it was handed; it frees it with the window or the next region.
}

// Drops the pointers to a component that is being freed. The tests are separate rather than
// exclusive because one component can fill several roles, such as one skin serving both the form
// and the menus.
void TspSkinnedForm::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == skinData_) {
    // The objects draw from the going skin's pictures.
    ClearObjects();
    skinData_ = nullptr;
    skinActive_ = false;
    tray_.Menu()->SkinData = nullptr;
  }
  if (component == menusSkinData_) menusSkinData_ = nullptr;
  tray_.Forget(component);
  ForgetBars(component);
  systemMenu_.Forget(component);
  ForgetMainMenu(component);
  // Compared as a component: by now the going hint is no longer a hint window to a cast.
  if (component == skinHintComponent_) {
    SkinHint = nullptr;
    skinHintComponent_ = nullptr;
  }
}

// The hint is kept twice: as the hint window to call, and as a plain component that Notification
// can still compare while the hint is being destroyed.
void TspSkinnedForm::SetSkinHint(TspSkinHint* value) {
  SkinHint = value;
  skinHintComponent_ = value;
  if (value) value->FreeNotification(this);
}

// An MDI child keeps its own skinnableForm_; other forms take the skin's. The flag is set before
// ChangeSkinData because that method reads it. There is no test for an unchanged value, so setting
// the same skin again applies it again.
void TspSkinnedForm::SetSkinData(TspSkinData* value) {
  skinData_ = value;
  if (value) {
    value->FreeNotification(this);
    if (ownerForm_->FormStyle() != fsMDIChild) skinnableForm_ = value->SkinnableForm();
  }
  ChangeSkinData();
  tray_.Menu()->SkinData = value;
  CheckTrayMenuCaptions();
}

// Changes between the skinned and the plain look. An MDI form with open children keeps the look it
// has. A maximized form is first restored by the rules of the old look, then the flag changes and
// the skin is applied, and only then is it maximized by the rules of the new one.
void TspSkinnedForm::SetSkinnableForm(bool value) {
  // Stored before the early returns, so that formActive_ is fresh even when the look does not
  // change.
  formActive_ = GetFormActive();
  if (value == skinnableForm_) return;
  if (ownerForm_->FormStyle() == fsMDIForm && ownerForm_->MDIChildCount() > 0) return;
  // A maximized form comes back maximized in the other look.
  const bool shown = ownerForm_->Visible();
  bool remaximize = false;
  // Each look has its own way of maximizing: the skinned one goes through this component's
  // SetWindowState, the plain one through the form's.
  if (IsMaximized() && skinnableForm_) {
    if (shown) ownerForm_->Hide();
    SetWindowState(wsNormal);
    remaximize = true;
  } else if (ownerForm_->WindowState() == wsMaximized && !skinnableForm_) {
    ownerForm_->SetWindowState(wsNormal);
    if (shown) ownerForm_->Hide();
    remaximize = true;
  }
  skinnableForm_ = value;
  ChangeSkinData();
  UpDateSkinControls(nullptr, ownerForm_);
  // An MDI main form's client window: its own procedure and sunken edge while the form is not
  // skinned, the skin's again (frameless, the skin's background) when skinning comes back on.
  if (IsMDIForm()) {
    if (value) {
      SubclassClientWindow();
      UpDateForm();
    } else if (HWND client = mdi_.ClientWindow()) {
      UnhookClientWindow();
      SetWindowPos(client, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
  }
  if (ownerForm_->HandleAllocated()) {
    SetWindowPos(ownerForm_->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  if (remaximize) {
    if (shown) ownerForm_->Show();
    if (value)
      SetWindowState(wsMaximized);
    else
      ownerForm_->SetWindowState(wsMaximized);
  }
}

// With neither frame support nor an active skin the value is only stored, for CheckObjects and
// LoadBorderIcons to read later.
void TspSkinnedForm::SetBorderIcons(TspBorderIcons value) {
  borderIcons_ = value;
  if (supportNCArea_ || skinActive_) {
    CheckObjects();
    RepaintFrame();
  }
}

void TspSkinnedForm::SetShowIcon(bool value) {
  showIcon_ = value;
  RepaintFrame();
}

// The objects are updated before the repaint, or the frame would be drawn with the buttons' former
// visibility.
void TspSkinnedForm::SetHideCaptionButtons(bool value) {
  hideCaptionButtons_ = value;
  CheckObjects();
  RepaintFrame();
}

// Only the two non-MDI styles are taken; an MDI style is ignored without an error.
void TspSkinnedForm::SetFormStyle(TFormStyle value) {
  if (value != fsNormal && value != fsStayOnTop) return;
  ownerForm_->SetFormStyle(value);
}

void TspSkinnedForm::SetLogoBitMap(TBitmap* value) { logo_->Assign(value); }

// Used for the plain look, where Windows draws the caption. The minimize and maximize icons show
// only together with biSystemMenu, so leaving that one out hides the whole group.
void TspSkinnedForm::LoadBorderIcons() {
  TBorderIcons icons;
  if (!hideCaptionButtons_ && !skinnableForm_) icons.Include(biSystemMenu);
  if (borderIcons_ & kspBiMinimize) icons.Include(biMinimize);
  if (borderIcons_ & kspBiMaximize) icons.Include(biMaximize);
  ownerForm_->SetBorderIcons(icons);
}

// MDI forms and MDI children answer from the stored formActive_. Another form is active only if
// both the form itself and the screen say so, and AlwaysActive overrides all of it.
bool TspSkinnedForm::GetFormActive() const {
  if (AlwaysActive) return true;
  const TFormStyle style = ownerForm_->FormStyle();
  if (style == fsMDIChild || style == fsMDIForm) return formActive_;
  return ownerForm_->Active() && Screen && Screen->ActiveForm() == ownerForm_;
}

void TspSkinnedForm::UpDateForm() {
  // The frame is computed again and repainted without touching the size.
  if (!ownerForm_->HandleAllocated()) return;
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although nothing moves or changes size.
  SetWindowPos(ownerForm_->Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TspSkinnedForm::TakeFormSize() {
  // The window's own size: inside the window layer's size loop the form learns its new bounds
  // only after WM_SIZE.
  if (ownerForm_->HandleAllocated()) {
    RECT r{};
    GetWindowRect(ownerForm_->Handle(), &r);
    formWidth_ = r.right - r.left;
    formHeight_ = r.bottom - r.top;
    return;
  }
  formWidth_ = ownerForm_->Width();
  formHeight_ = ownerForm_->Height();
}

void TspSkinnedForm::StopTimers() {
  host_.StopTimers();
}

void TspSkinnedForm::RepaintFrame() {
  // A wParam of 1 stands for the whole frame. The message is sent, not posted, so it has been
  // handled when the call returns.
  if (ownerForm_->HandleAllocated()) SendMessage(ownerForm_->Handle(), WM_NCPAINT, 1, 0);
}

void TspSkinnedForm::ChangeSkinData() {
  // The indices refer to the object list, which is about to be loaded again or cleared, so they
  // are reset first.
  host_.ResetIndices();
  // A skin that is set but empty counts as no skin.
  skinActive_ = skinData_ && !skinData_->Empty;
  if (!supportNCArea_) {
    ChangeClientSkinData();
    return;
  }
  if (skinActive_ && skinnableForm_) {
    LoadObjects();
    CheckObjects();
  } else {
    ClearObjects();
    TakeFormSize();
    CreateNewRegion(true);
  }
  if (skinnableForm_)
    ownerForm_->SetBorderIcons(TBorderIcons{});
  else
    LoadBorderIcons();

  // While this flag is set, CaptionSetText uses SimpleSetTextValue. It stays set through
  // OnChangeSkinData, so captions set by that handler take this path too.
  applyingSkin_ = true;
  const int minW = GetMinWidth(), minH = GetMinHeight();
  const int w = ownerForm_->Width(), h = ownerForm_->Height();
  // One call corrects whatever is too small. With a minimum of 200 by 50, a form of 150 by 300
  // takes SetWidth(200) and keeps its height. When nothing is too small no size change would
  // refresh the frame, so UpDateForm has it computed again.
  if (w < minW && h < minH)
    ownerForm_->SetBounds(ownerForm_->Left(), ownerForm_->Top(), minW, minH);
  else if (h < minH)
    ownerForm_->SetHeight(minH);
  else if (w < minW)
    ownerForm_->SetWidth(minW);
  else
    UpDateForm();
  // A rolled-up or minimized form is as high as the new skin's minimum, which can differ from the
  // old skin's; a minimized one takes the minimum width as well.
  if (RolledUp() || IsMinimized()) ownerForm_->SetHeight(GetMinHeight());
  if (IsMinimized()) ownerForm_->SetWidth(GetMinWidth());

  // Measured again because the corrections above may have changed the size.
  TakeFormSize();
  if (skinActive_) CreateNewForm(true);
  if (ownerForm_->HandleAllocated())
    RedrawWindow(ownerForm_->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  FormChangeActive(true);
  // TestMouse may have put the poll to sleep, so it is started again to find the hover among the
  // new objects.
  host_.MouseTimer()->SetEnabled(true);
  if (OnChangeSkinData) OnChangeSkinData(this);
  applyingSkin_ = false;
  // Values above zero hold the client area at a fixed size while the frame around it changes with
  // the skin. A rolled-up form is left out because a client height would open it again.
  if (!RolledUp()) {
    if (ClientWidth > 0) ownerForm_->SetClientWidth(ClientWidth);
    if (ClientHeight > 0) ownerForm_->SetClientHeight(ClientHeight);
  }
}

// ---- The relay ----

namespace {
// A null skin matches each client; otherwise only clients that follow exactly this skin are told.
bool UsesSkin(TspSkinClient* client, TspSkinData* skin) { return !skin || client->ClientSkinData() == skin; }

// The container, then its controls in order, a windowed one with its whole tree before the next:
// depth first, parent before children.
void Walk(TWinControl* container, const std::function<void(TControl*)>& treat) {
  treat(container);
  for (int i = 0; i < container->ControlCount(); ++i) {
    TControl* control = container->Controls(i);
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      Walk(windowed, treat);
    else
      treat(control);
  }
}
}  // namespace

// The first half of a pair with UpDateSkinControls: it tells the controls before the skin changes,
// while that one tells them to take the change over. Both filter clients in the same way, but this
// one has no special case for frames.
void TspSkinnedForm::BeforeUpDateSkinControls(TspSkinData* skin, TWinControl* container) {
  Walk(container, [skin](TControl* control) {
    auto* client = dynamic_cast<TspSkinClient*>(control);
    if (client && client->ClientReachedByFormRelay() && UsesSkin(client, skin)) client->ClientBeforeChangeSkinData();
  });
}

void TspSkinnedForm::UpDateSkinControls(TspSkinData* skin, TWinControl* container) {
  Walk(container, [skin](TControl* control) {
    if (dynamic_cast<TFrame*>(control)) {
      // A frame's own skin component decides for the frame, whatever skin it follows.
      for (int i = 0; i < control->ComponentCount(); ++i)
        if (auto* frameSkin = dynamic_cast<TspSkinComponent*>(control->Components(i));
            frameSkin && frameSkin->IsFrameSkin()) {
          frameSkin->ChangeSkinData();
          break;
        }
      // This leaves only the callback. A frame is a windowed control, so Walk still goes on to the
      // controls inside it.
      return;
    }
    auto* client = dynamic_cast<TspSkinClient*>(control);
    if (client && client->ClientReachedByFormRelay() && UsesSkin(client, skin)) client->ClientChangeSkinData();
  });
}

// Covers the components that the form owns directly. Unlike the relay to controls there is no
// filter by skin, so each of them is called whichever skin it follows.
void TspSkinnedForm::BeforeUpDateSkinComponents() {
  for (int i = 0; i < ownerForm_->ComponentCount(); ++i)
    if (auto* component = dynamic_cast<TspSkinComponent*>(ownerForm_->Components(i))) component->BeforeChangeSkinData();
}

void TspSkinnedForm::UpDateSkinComponents() {
  for (int i = 0; i < ownerForm_->ComponentCount(); ++i)
    if (auto* component = dynamic_cast<TspSkinComponent*>(ownerForm_->Components(i))) component->ChangeSkinData();
}

void TspSkinnedForm::CheckControlsBackground() {
  // Only the form's direct children are told. The handle is tested first because asking a control
  // for its Handle would create a window that does not exist yet.
  for (int i = 0; i < ownerForm_->ControlCount(); ++i)
    if (auto* windowed = dynamic_cast<TWinControl*>(ownerForm_->Controls(i)); windowed && windowed->HandleAllocated())
      SendMessage(windowed->Handle(), WM_CHECKPARENTBG, 0, 0);
}

// ---- Objects ----

void TspSkinnedForm::ClearObjects() {
  host_.Clear();
  // The links hold rectangles copied from the skin being dropped. LoadObjects comes through here
  // too, so controls must be linked again after each load.
  areaLinks_.clear();
}

void TspSkinnedForm::LoadObjects() {
  ClearObjects();
  if (!skinData_) return;
  // A record for which MakeObject returns nothing is skipped, so an object's index need not match
  // its record's index in the skin.
  for (auto& record : skinData_->ObjectRecords)
    if (auto object = MakeObject(record.get())) host_.Objects().push_back(std::move(object));
  CreateMainMenu();
}

// Brings the buttons, and the animations that act as buttons, in line with the border icons, then
// makes sure that there is a default caption and refreshes the hints. It has to run after each
// load and each change of borderIcons_ or hideCaptionButtons_.
void TspSkinnedForm::CheckObjects() {
  if (host_.Empty()) return;
  for (auto& object : host_.Objects()) {
    auto* button = dynamic_cast<TspSkinStdButtonObject*>(object.get());
    auto* animate = dynamic_cast<TspSkinAnimateObject*>(object.get());
    if (!button && !animate) continue;
    // This comes before the test for button style, so it also takes in animations that are not
    // buttons.
    if (hideCaptionButtons_) {
      object->FIsEnabled = false;
      // An object with skinrectinapicture set can disappear. One without it is part of the frame's
      // picture, so it stays visible and is only switched off.
      object->FIsVisible = !object->skinrectinapicture;
      continue;
    }
    // An animation with button style follows the border icons as the caption buttons do.
    if (animate && (!animate->buttonstyle || animate->command == cmDefault)) continue;
    const TStdCommand command = button ? button->command : animate->command;
    TspBorderIcons bit = 0;
    switch (command) {
      case cmMaximize: bit = kspBiMaximize; break;
      case cmMinimize: bit = kspBiMinimize; break;
      case cmSysMenu: bit = kspBiSystemMenu; break;
      case cmRollUp: bit = kspBiRollUp; break;
      case cmMinimizeToTray: bit = kspBiMinimizeToTray; break;
      // Closing has no border icon bit, so the button keeps the state it was loaded with.
      case cmClose: break;
      // The button pointer is not null here, since an animation with cmDefault was passed over
      // above. Without a handler, or when the handler leaves the flag alone, the custom button is
      // hidden.
      case cmDefault: {
        bool visible = false;
        if (OnActivateCustomObject) OnActivateCustomObject(button->IDName, visible);
        button->FIsVisible = visible;
        break;
      }
    }
    if (bit) {
      // With kspBiMaximize missing from borderIcons_, for example, the maximize button is
      // disabled; it also vanishes if skinrectinapicture is set, and otherwise stays in view,
      // switched off.
      object->FIsEnabled = (borderIcons_ & bit) != 0;
      object->FIsVisible = object->skinrectinapicture ? object->FIsEnabled : true;
    }
    // Where nothing could give the window back (no window manager), minimizing does not happen:
    // the button would do nothing, so it is off, and gone where the frame does not hold it.
    if (command == cmMinimize && ownerForm_->HandleAllocated() && !CanMinimizeWindow(ownerForm_->Handle())) {
      object->FIsEnabled = false;
      if (object->skinrectinapicture) object->FIsVisible = false;
    }
  }
  // If the skin marks no caption as default, the first one is chosen and given the form's caption.
  // Without this SetDefaultCaptionText would find no object to write to.
  TspSkinCaptionObject* first = nullptr;
  bool anyDefault = false;
  for (auto& object : host_.Objects())
    if (auto* caption = dynamic_cast<TspSkinCaptionObject*>(object.get())) {
      if (!first) first = caption;
      anyDefault = anyDefault || caption->defaultcaption;
    }
  if (first && !anyDefault) {
    first->defaultcaption = true;
    first->SimpleSetTextValue(ownerForm_->Caption());
  }
  CheckObjectsHint();
}

// Replaces the hint of each object that has a standard command with the text found under its key
// in the skin's resource strings. Objects with cmDefault keep their own hint.
void TspSkinnedForm::CheckObjectsHint() {
  if (!UseDefaultObjectHint || !skinData_) return;
  for (auto& object : host_.Objects()) {
    auto* button = dynamic_cast<TspSkinStdButtonObject*>(object.get());
    auto* animate = dynamic_cast<TspSkinAnimateObject*>(object.get());
    if (!button && !animate) continue;
    const char* key = nullptr;
    switch (button ? button->command : animate->command) {
      case cmClose: key = "CLOSEBUTTON_HINT"; break;
      case cmMaximize: key = "MAXBUTTON_HINT"; break;
      case cmMinimize: key = "MINBUTTON_HINT"; break;
      case cmSysMenu: key = "MENUBUTTON_HINT"; break;
      case cmRollUp: key = "ROLLUPBUTTON_HINT"; break;
      case cmMinimizeToTray: key = "TRAYBUTTON_HINT"; break;
      case cmDefault: break;
    }
    if (key) object->hint = SkinData::SkinText(skinData_->ResourceStrData(), key);
  }
}

// In frame mode objects marked for the rolled-up state take no part at all. In client mode an
// object takes part only while its mark agrees with the form: one marked rollup is tested and
// drawn when the form is rolled up, an unmarked one when it is open.
bool TspSkinnedForm::CanObjectTest(bool rollUp) const { return supportNCArea_ ? !rollUp : rollUp == RolledUp(); }

int TspSkinnedForm::GetIndex(const std::string& idName) const {
  return host_.IndexOf(idName);
}

TspActiveSkinObject* TspSkinnedForm::ObjectByName(const std::string& idName) const {
  const int index = GetIndex(idName);
  return index < 0 ? nullptr : host_.At(index);
}

// An unknown name and an object that is not a button both give false, the same answer as a button
// that is up.
bool TspSkinnedForm::ButtonGetDown(const std::string& idName) const {
  auto* button = dynamic_cast<TspSkinButtonObject*>(ObjectByName(idName));
  return button && button->FIsDown;
}

void TspSkinnedForm::ButtonSetDown(const std::string& idName, bool value) {
  if (auto* button = dynamic_cast<TspSkinButtonObject*>(ObjectByName(idName))) button->SetDown(value);
}

void TspSkinnedForm::CaptionSetText(const std::string& idName, const std::string& text) {
  auto* caption = dynamic_cast<TspSkinCaptionObject*>(ObjectByName(idName));
  if (!caption) return;
  if (applyingSkin_)
    caption->SimpleSetTextValue(text);
  else
    caption->SetTextValue(text);
}

// ---- Areas ----

TRect TspSkinnedForm::GetAreaRect(const std::string& areaName) const {
  if (!skinData_ || skinData_->Empty) return TRect{};
  TRect found{};
  // The loop does not stop at a match, so of two areas with the same name the last one counts. An
  // unknown name leaves the empty rectangle.
  for (auto& area : skinData_->AreaRecords)
    if (area->IDName == areaName) found = area->AreaBounds;
  return found;
}

// Only records the link, with the area's rectangle as the skin gives it; ControlsToAreas does the
// moving. A missing skin, an unknown area or an empty rectangle leaves the control as it was.
void TspSkinnedForm::LinkControlToArea(const std::string& areaName, TControl* control) {
  if (!control || !skinData_ || skinData_->Empty) return;
  const int index = skinData_->GetAreaIndex(areaName);
  if (index < 0) return;
  const TRect r = skinData_->AreaRecords[size_t(index)]->AreaBounds;
  if (IsNullRect(r)) return;
  // An aligned control would be placed by its parent again, against the bounds that
  // ControlsToAreas sets.
  control->SetAlign(alNone);
  areaLinks_.push_back(AreaLink{control, r});
}

void TspSkinnedForm::UnLinkControlFromArea(TControl* control) {
  for (auto it = areaLinks_.begin(); it != areaLinks_.end(); ++it)
    if (it->control == control) {
      areaLinks_.erase(it);
      return;
    }
}

// Looks at direct children of the form only. The two skin control classes each have their own
// AreaName, hence the two casts; an empty name means that the control is not tied to an area.
void TspSkinnedForm::LinkControlsToAreas() {
  for (int i = 0; i < ownerForm_->ControlCount(); ++i) {
    TControl* control = ownerForm_->Controls(i);
    const std::string* name = nullptr;
    if (auto* windowed = dynamic_cast<TspSkinControl*>(control))
      name = &windowed->AreaName;
    else if (auto* graphic = dynamic_cast<TspGraphicSkinControl*>(control))
      name = &graphic->AreaName;
    if (name && !name->empty()) LinkControlToArea(*name, control);
  }
}

void TspSkinnedForm::ControlsToAreas() {
  const bool scale = CanScale();
  for (const AreaLink& link : areaLinks_) {
    // Scaling starts from the stored rectangle each time and never from the control's present
    // bounds, so rounding does not add up over repeated resizes.
    const TRect r = scale ? CalcRealObjectRect(link.rect) : link.rect;
    link.control->SetBoundsRect(r);
    if (auto* windowed = dynamic_cast<TWinControl*>(link.control)) windowed->Realign();
  }
}

// The two corner points must differ in both directions. If both have x = 10, the result is false
// however far apart their y values are.
bool TspSkinnedForm::CanScale() const {
  if (!skinData_ || skinData_->Empty) return false;
  const TspSkinData& s = *skinData_;
  return s.rightbottompoint.x != s.lefttoppoint.x && s.rightbottompoint.y != s.lefttoppoint.y;
}

// For an object whose command has a border icon the value lasts only until CheckObjects next sets
// it from borderIcons_.
void TspSkinnedForm::SetEnabled(const std::string& idName, bool value) {
  if (TspActiveSkinObject* object = ObjectByName(idName)) object->FIsEnabled = value;
}

void TspSkinnedForm::DrawSkinObject(TspActiveSkinObject* object) {
  if (!CanObjectTest(object->rollup) || !ownerForm_->HandleAllocated()) return;
  if (supportNCArea_ && !HasBorder()) return;
  // Frame-mode objects sit in the frame, client-mode ones on the face.
  HDC dc = supportNCArea_ ? GetWindowDC(ownerForm_->Handle()) : GetDC(ownerForm_->Handle());
  TCanvas canvas;
  canvas.SetHandle(dc);
  object->Draw(&canvas, true);
  // The canvas lets go of the device context before it is released, so that it is not left holding
  // a dead handle.
  canvas.SetHandle(nullptr);
  ReleaseDC(ownerForm_->Handle(), dc);
}

// Moves the captions to the look of the current activation state. With flag set they may animate;
// without it a morphing caption goes straight to its end state.
void TspSkinnedForm::FormChangeActive(bool flag) {
  const bool active = GetFormActive();
  for (auto& object : host_.Objects()) {
    auto* caption = dynamic_cast<TspSkinCaptionObject*>(object.get());
    if (!caption) continue;
    if (!flag || !CanObjectTest(caption->rollup)) {
      if (caption->morphing) caption->SetMorphKf(active ? 1.0 : 0.0);
      continue;
    }
    if (!supportNCArea_) caption->FIsActive = active;
    if (caption->EnableAnimation()) {
      caption->FAnimElapsed = 25;
      // Picks the starting frame. With a framecount of 8, an active caption starts at 1, an
      // inactive one at 8 if the skin has inactiveanimation, and otherwise at 0.
      caption->FAnimFrame = active ? 1 : caption->Record().inactiveanimation ? caption->Record().framecount : 0;
      host_.StartAnimateTimer();
    }
    if (!supportNCArea_ || !IsNullRect(caption->activeskinrect)) caption->Redraw();
  }
  // The events follow each call, not only a real change of state, so applying a skin raises one of
  // them as well.
  if (active) {
    if (OnActivate) OnActivate(this);
  } else if (OnDeActivate) {
    OnDeActivate(this);
  }
}

void TspSkinnedForm::SetDefaultCaptionText(const std::string& text) {
  if (!skinActive_) return;
  for (auto& object : host_.Objects())
    if (auto* caption = dynamic_cast<TspSkinCaptionObject*>(object.get()); caption && caption->defaultcaption)
      caption->SimpleSetTextValue(text);
}

// Finds the object under the point and makes it the hovered one. A miss, or active being false,
// passes -1 and so ends the hover; callers use the point (-1, -1) for a pointer that is over no
// object. In frame mode an inactive form keeps its hover unchanged.
void TspSkinnedForm::TestActive(int x, int y, bool active) {
  if (host_.Empty() || (!GetFormActive() && supportNCArea_)) return;
  const int found = host_.FindAt(x, y, [this](const TspHostedObject& object) {
    return CanObjectTest(static_cast<const TspActiveSkinObject&>(object).rollup) && object.FIsEnabled &&
           object.FIsVisible;
  });
  host_.MoveHover(active ? found : -1, [this](TspHostedObject& moved, bool entered) {
    const std::string& hint = static_cast<TspActiveSkinObject&>(moved).hint;
    if (!ShowObjectHint || !SkinHint || hint.empty()) return;
    // Hiding does not depend on activation, so a hint that is showing goes away even if the form
    // has lost the focus meanwhile; showing one needs an active form.
    if (!entered)
      SkinHint->HideHint();
    else if (GetFormActive())
      SkinHint->ActivateHint2(hint);
  });
}

void TspSkinnedForm::TestMouse() {
  if (!ownerForm_->HandleAllocated()) return;
  if (!supportNCArea_) {
    if (!skinActive_ || dragActive_) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint at{cursor.x, cursor.y};
    // Without an earlier reading the pointer never counts as still. Each place that stops the poll
    // for rest or leaving also resets the reading, so a restarted poll runs at least twice before
    // it sleeps again.
    const bool still = polledCursor_ && polledCursor_->x == at.x && polledCursor_->y == at.y;
    polledCursor_ = at;
    if (InForm(at)) {
      const TPoint p = ownerForm_->ScreenToClient(at);
      TestActive(p.x, p.y, true);
    } else {
      TestActive(-1, -1, false);
      hoverTracking_ = false;
      polledCursor_.reset();
      host_.MouseTimer()->SetEnabled(false);
    }
    if (UseSkinCursors) TestCursors();
    // A pointer at rest over the form changes nothing: instead of waking the program twenty times
    // a second, the poll sleeps until the pointer moves over the form again (the next hit-test
    // starts it) or leaves it (the leave notification starts it).
    if (still && host_.MouseTimer()->Enabled() && host_.CapturedIndex() == -1) {
      host_.MouseTimer()->SetEnabled(false);
      hoverTracking_ = false;
      polledCursor_.reset();
      // TrackMouseEvent gives a single WM_MOUSELEAVE for each request, so it is asked for each
      // time the poll goes to sleep.
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, ownerForm_->Handle(), 0};
      TrackMouseEvent(&track);
    }
    return;
  }
  if (inSizeMove_) {
    host_.MouseTimer()->SetEnabled(false);
    return;
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  const TPoint p = PointToNCPoint(TPoint{cursor.x, cursor.y});
  // Without an active skin the client area is worked out from a border of 3 and the default
  // caption. A form of 400 by 300 with a caption height of 20 gives left 3, top 23, right 397 and
  // bottom 297. A pointer inside it is off the frame, which ends the hover.
  const TRect client = skinActive_ ? geometry_.Frame.Client
                                   : TRect{3, GetDefCaptionHeight() + 3, formWidth_ - 3, formHeight_ - 3};
  if (!SPUtils::PointInRect(client, p))
    TestActive(p.x, p.y, true);
  else if (host_.ActiveIndex() != -1)
    TestActive(-1, -1, true);
  // As over the client: the poll runs while the pointer moves over a frame object. Over no object,
  // or at rest, it sleeps; the next hit-test over an object or off the hovered one starts it, and
  // so does the leave notification of the frame.
  const bool still = polledCursor_ && polledCursor_->x == cursor.x && polledCursor_->y == cursor.y;
  polledCursor_ = TPoint{cursor.x, cursor.y};
  if (host_.CapturedIndex() != -1 || (!still && host_.ActiveIndex() != -1)) return;
  host_.MouseTimer()->SetEnabled(false);
  polledCursor_.reset();
  if (host_.ActiveIndex() != -1) {
    // TME_NONCLIENT asks for the leave message of the frame. It is needed only while an object is
    // hovered, since otherwise there is no hover to end.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, ownerForm_->Handle(), 0};
    TrackMouseEvent(&track);
  }
}

void TspSkinnedForm::MouseMove(int x, int y) {
  if (!supportNCArea_ && dragActive_) return;
  // The index is read before the hover test, so the move goes to the captured object or to the one
  // hovered before this move. While an object is captured, the hover is not tested here at all.
  const int index = host_.CapturedIndex() != -1 ? host_.CapturedIndex() : host_.ActiveIndex();
  if (host_.CapturedIndex() == -1) TestActive(x, y, true);
  if (host_.Has(index)) host_.At(index)->MouseMove(x, y);
}

void TspSkinnedForm::MouseDown(TMouseButton button, int x, int y) {
  if (!supportNCArea_) {
    // In client mode a left press beside the objects starts dragging the form, unless it is
    // maximized or DraggAble is off. Other buttons do nothing there.
    dragActive_ = false;
    TestActive(x, y, true);
    if (host_.ActiveIndex() == -1) {
      if (button == mbLeft && !IsMaximized() && DraggAble) StartDragg(x, y);
      return;
    }
    // The face keeps the mouse until the button goes up, so a release off the object still comes here.
    if (ownerForm_->HandleAllocated()) SetCapture(ownerForm_->Handle());
    host_.CaptureActive();
    host_.At(host_.ActiveIndex())->MouseDown(x, y, button);
    return;
  }
  TestActive(x, y, true);
  if (host_.ActiveIndex() == -1) return;
  TspActiveSkinObject* object = host_.At(host_.ActiveIndex());
  // A caption does not take the mouse capture, and MouseUp makes the same test before it releases
  // one.
  if (!dynamic_cast<TspSkinCaptionObject*>(object)) SetCapture(ownerForm_->Handle());
  host_.CaptureActive();
  object->MouseDown(x, y, button);
}

void TspSkinnedForm::MouseUp(TMouseButton button, int x, int y) {
  // The release is judged where it happened, not by the hover the 50 ms poll last saw: a press
  // flicked off a button and released at once must not click it.
  if (host_.Has(host_.CapturedIndex()) && !(supportNCArea_ && inSizeMove_))
    TestActive(x, y, true);
  if (!supportNCArea_) {
    EndDragg();
    // Released only if this window holds the capture, so that another window's capture is not
    // taken away.
    if (ownerForm_->HandleAllocated() && GetCapture() == ownerForm_->Handle()) ReleaseCapture();
    // The index is saved first because ReleaseCaptured forgets it, and the object must no longer
    // count as captured when its own MouseUp runs.
    const int index = host_.CapturedIndex();
    host_.ReleaseCaptured();
    // The object may close the form; nothing of the component is touched afterwards.
    if (host_.Has(index)) host_.At(index)->MouseUp(x, y, button);
    return;
  }
  if (host_.Has(host_.CapturedIndex())) {
    TspActiveSkinObject* object = host_.At(host_.CapturedIndex());
    if (!dynamic_cast<TspSkinCaptionObject*>(object)) ReleaseCapture();
    host_.ReleaseCaptured();
    // The object may close the form; nothing of the component is touched afterwards.
    object->MouseUp(x, y, button);
    return;
  }
  host_.ReleaseCaptured();
}

void TspSkinnedForm::MouseDBlClick() {
  if (host_.Has(host_.ActiveIndex())) host_.At(host_.ActiveIndex())->DblClick();
}

// Returns the first visible button with the command, or null. Buttons without skinrectinapicture
// and animations that act as buttons are not found, while a disabled button still is.
TspSkinStdButtonObject* TspSkinnedForm::FindCaptionButton(TStdCommand command) const {
  for (auto& object : host_.Objects())
    if (auto* button = dynamic_cast<TspSkinStdButtonObject*>(object.get());
        button && button->command == command && button->FIsVisible && button->skinrectinapicture)
      return button;
  return nullptr;
}

// This and the four methods below pass mouse events on to the program under the object's name; an
// event without a handler is dropped.
void TspSkinnedForm::MouseDownEvent(const std::string& id, int x, int y, const TRect& r, TMouseButton b) {
  if (OnMouseDownEvent) OnMouseDownEvent(id, x, y, r, b);
}
void TspSkinnedForm::MouseUpEvent(const std::string& id, int x, int y, const TRect& r, TMouseButton b) {
  if (OnMouseUpEvent) OnMouseUpEvent(id, x, y, r, b);
}
void TspSkinnedForm::MouseMoveEvent(const std::string& id, int x, int y, const TRect& r) {
  if (OnMouseMoveEvent) OnMouseMoveEvent(id, x, y, r);
}
void TspSkinnedForm::MouseEnterEvent(const std::string& id) {
  if (OnMouseEnterEvent) OnMouseEnterEvent(id);
}
void TspSkinnedForm::MouseLeaveEvent(const std::string& id) {
  if (OnMouseLeaveEvent) OnMouseLeaveEvent(id);
}
