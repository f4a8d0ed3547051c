// TControl: geometry, constraints, anchors, state with its notifications, actions and messages.
#include <algorithm>
#include <cctype>

#include "ControlsInternal.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "win32/Gdi.h"
#include "win32/Input.h"

// Holds the behaviour shared by windowed and windowless controls. Property setters store a value,
// then announce it with a CM_ message that Perform sends through WindowProc, so subclasses can
// react. Size changes funnel into SetBounds, which applies constraints, invalidates the old and
// new areas and asks the parent to align. Values inherited from the parent carry a flag that an
// explicit set clears. Work that depends on final values, such as anchor baselines, waits until
// Loaded, and event handlers for clicks and resizing are held back once destruction begins.
TPopupMenuHandler& controls_internal::PopupHandler() {
  static TPopupMenuHandler handler;
  return handler;
}

void SetPopupMenuHandler(TPopupMenuHandler handler) { controls_internal::PopupHandler() = std::move(handler); }

TControlExceptionHandler& controls_internal::ExceptionHandler() {
  static TControlExceptionHandler handler;
  return handler;
}

void SetControlExceptionHandler(TControlExceptionHandler handler) {
  controls_internal::ExceptionHandler() = std::move(handler);
}

// The first single '&' decides, even when it does not match the key. In "A && &B" the doubled mark
// is skipped and B is the accelerator. A trailing '&' marks nothing, and a key with a non-zero
// high byte does not match.
bool IsAccel(WORD key, const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char mark = static_cast<unsigned char>(caption[i + 1]);
    return std::toupper(mark) == std::toupper(key & 0xFF) && (key & 0xFF00) == 0;
  }
  return false;
}

// Drops one '&' and keeps the character after it, so "Save && E&xit" gives "Save & Exit"; a lone
// '&' at the end vanishes.
std::string StripHotkey(const std::string& caption) {
  std::string plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == '&') continue;
    plain += caption[i];
  }
  return plain;
}

TShiftState KeysToShiftState(WPARAM keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift.Include(ssShift);
  if (keys & MK_CONTROL) shift.Include(ssCtrl);
  if (keys & MK_LBUTTON) shift.Include(ssLeft);
  if (keys & MK_RBUTTON) shift.Include(ssRight);
  if (keys & MK_MBUTTON) shift.Include(ssMiddle);
  // The mouse message flags have no bit for Alt, so the key state is asked; a negative value means
  // the key is down.
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

TShiftState KeyDataToShiftState(LPARAM keyData) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  // Alt counts as held when either the message data or the key state says so.
  if ((keyData & 0x20000000) != 0 || GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

// --- TSizeConstraints --------------------------------------------------------------------------

void TSizeConstraints::Assign(const TPersistent* source) {
  if (auto* other = dynamic_cast<const TSizeConstraints*>(source)) {
    // The fields are copied directly so that OnChange fires once, and no setter adjusts a limit
    // against half-copied values.
    minWidth_ = other->minWidth_;
    minHeight_ = other->minHeight_;
    maxWidth_ = other->maxWidth_;
    maxHeight_ = other->maxHeight_;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// A maximum below the minimum raises the minimum's partner, as the library keeps them ordered.
void TSizeConstraints::SetMinWidth(int value) {
  if (value == minWidth_) return;
  minWidth_ = std::max(value, 0);
  // Zero means no maximum, so only a real one is raised: a maximum of 100 with a new minimum of
  // 150 becomes 150.
  if (maxWidth_ > 0 && minWidth_ > maxWidth_) maxWidth_ = minWidth_;
  Changed();
}
void TSizeConstraints::SetMinHeight(int value) {
  if (value == minHeight_) return;
  minHeight_ = std::max(value, 0);
  if (maxHeight_ > 0 && minHeight_ > maxHeight_) maxHeight_ = minHeight_;
  Changed();
}
void TSizeConstraints::SetMaxWidth(int value) {
  if (value == maxWidth_) return;
  maxWidth_ = std::max(value, 0);
  // A lowered maximum pulls the minimum down with it: a minimum of 80 and a new maximum of 50
  // leave both at 50.
  if (maxWidth_ > 0 && minWidth_ > maxWidth_) minWidth_ = maxWidth_;
  Changed();
}
void TSizeConstraints::SetMaxHeight(int value) {
  if (value == maxHeight_) return;
  maxHeight_ = std::max(value, 0);
  if (maxHeight_ > 0 && minHeight_ > maxHeight_) minHeight_ = maxHeight_;
  Changed();
}
void TSizeConstraints::Changed() {
  if (OnChange) OnChange(this);
}

// --- TControlActionLink -------------------------------------------------------------------------

TControlActionLink::TControlActionLink(TControl* client) : TActionLink(client), client_(client) {}

// The link passes a changed action property on only while the control still follows the action for
// that property.
void TControlActionLink::SetCaption(const std::string& value) {
  if (IsCaptionLinked()) client_->SetCaption(value);
}
void TControlActionLink::SetEnabled(bool value) {
  if (IsEnabledLinked()) client_->SetEnabled(value);
}
void TControlActionLink::SetHint(const std::string& value) {
  if (IsHintLinked()) client_->SetHint(value);
}
void TControlActionLink::SetVisible(bool value) {
  if (IsVisibleLinked()) client_->SetVisible(value);
}

// --- TControl ------------------------------------------------------------------------------------

TControl::TControl(TComponent* owner)
    : TComponent(owner), constraints_(std::make_unique<TSizeConstraints>(this)), font_(std::make_unique<TFont>()) {
  // Messages go through this replaceable function object, so code can hook a control without
  // deriving from it.
  WindowProc = [this](TMessage& message) { WndProc(message); };
  font_->OnChange = [this](TObject* sender) { FontChangedEvent(sender); };
  constraints_->OnChange = [this](TObject* sender) { ConstraintsChangedEvent(sender); };
}

TControl::~TControl() {
  // Repeats what BeforeDestruction does, for a control whose destructor runs without that call.
  destroyingControl_ = true;
  controls_internal::ForgetControl(this);
  actionLink_.reset();
  // Leaves the parent's child list, which would otherwise keep a pointer to a dead control.
  if (parent_) parent_->RemoveControl(this);
}

void TControl::BeforeDestruction() {
  // Handlers must not run on a control that is going: events stop before the destructors run.
  Destroying();
  destroyingControl_ = true;
  controls_internal::ForgetControl(this);
  TComponent::BeforeDestruction();
}

TComponent* TControl::GetParentComponent() const { return parent_; }

// Only a windowed control can be a parent; another component, or null, leaves the current parent
// as it is.
void TControl::SetParentComponent(TComponent* parent) {
  if (auto* windowed = dynamic_cast<TWinControl*>(parent)) SetParent(windowed);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  // The old parent lets go before the new one takes the control, so it is not listed under both.
  // parent_ is not written here; that is left to the insert and remove calls.
  if (parent_) parent_->RemoveControl(this);
  if (parent) {
    parent->InsertControl(this);
    if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
  }
}

void TControl::Loaded() {
  TComponent::Loaded();
  if (parent_) {
    // SetColor clears the parent flag, so it is set again afterwards.
    if (parentColor_) SetColor(parent_->Color()), parentColor_ = true;
    if (parentFont_) ParentFontChanged();
  }
  // Anchor baselines are taken now because bounds set during loading may still change one by one.
  UpdateAnchorRules();
  RequestAlign();
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // The menu and the action are owned elsewhere, so references to them are dropped when they are
  // removed.
  if (component == popupMenu_) popupMenu_ = nullptr;
  if (actionLink_ && component == actionLink_->Action()) actionLink_.reset();
}

// A handler can veto the new size or alter it in place through the references.
bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, newWidth, newHeight, resize);
  return resize;
}

bool TControl::CanAutoSize(int& newWidth, int& newHeight) {
  (void)newWidth, (void)newHeight;
  return true;
}

// The base CanAutoSize leaves both sizes alone, so nothing happens until a subclass writes its
// preferred size into them.
void TControl::DoAutoSize() {
  int w = Width(), h = Height();
  if (CanAutoSize(w, h) && (w != Width() || h != Height())) SetBounds(Left(), Top(), w, h);
}

// Hook for subclasses to tighten the limits; it works on the local copies of ApplyConstraints, so
// the stored constraints stay unchanged.
void TControl::ConstrainedResize(int& minWidth, int& minHeight, int& maxWidth, int& maxHeight) {
  (void)minWidth, (void)minHeight, (void)maxWidth, (void)maxHeight;
}

void TControl::ApplyConstraints(int& width, int& height) {
  int minW = constraints_->MinWidth(), minH = constraints_->MinHeight();
  int maxW = constraints_->MaxWidth(), maxH = constraints_->MaxHeight();
  ConstrainedResize(minW, minH, maxW, maxH);
  if (maxW > 0 && width > maxW) width = maxW;
  // Checked after the maximum, so the minimum wins if a subclass makes them conflict: with a
  // maximum of 50 and a minimum of 80, a width of 100 goes to 50 and then to 80.
  if (minW > 0 && width < minW) width = minW;
  if (maxH > 0 && height > maxH) height = maxH;
  if (minH > 0 && height < minH) height = minH;
}

void TControl::ConstraintsChanged() {
  // Running the current bounds through SetBounds again lets the new limits take hold.
  SetBounds(left_, top_, width_, height_);
}

void TControl::ConstraintsChangedEvent(TObject*) { ConstraintsChanged(); }

void TControl::AdjustRequestedSize(int& width, int& height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  if (width != width_ || height != height_) {
    if (!CanResize(width, height)) {
      width = width_;
      height = height_;
    }
  }
  // Constraints come last, so they also bind a size that a CanResize handler chose.
  ApplyConstraints(width, height);
}

// The size is adjusted before the comparison, so a request that the constraints cancel causes no
// repaint, layout or Resize.
void TControl::SetBounds(int left, int top, int width, int height) {
  AdjustRequestedSize(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Marks the old area while the fields still describe it, and asks for the background to be
  // erased where the control used to be.
  InvalidateControl(visible_, false);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  // Moves made by the layout set anchorMove_; taking a new baseline from them would make the
  // anchors drift.
  if (!anchorMove_) UpdateAnchorRules();
  RequestAlign();
  if (!ComponentState().Contains(csLoading)) Resize();
}

void TControl::Resize() {
  if (OnResize && !destroyingControl_) OnResize(this);
}

// Records the bounds together with the parent's client size, the pair from which DoAnchors
// computes later moves.
void TControl::UpdateAnchorRules() {
  if (!parent_ || anchorMove_) return;
  TRect client = parent_->ClientRect();
  anchorBounds_ = BoundsRect();
  anchorParentSize_ = {client.right - client.left, client.bottom - client.top};
  anchorRulesValid_ = true;
}

TRect TControl::ClientRect() { return Rect(0, 0, width_, height_); }

void TControl::SetClientWidth(int value) {
  // Adds the frame to the wanted client size: width 110 with a client width of 100 and a request
  // for 200 gives 210.
  SetWidth(value + width_ - ClientWidth());
}
void TControl::SetClientHeight(int value) {
  SetHeight(value + height_ - ClientHeight());
}

// Adds up positions through the chain of parents; a control without a parent uses its own
// position.
TPoint TControl::ClientOrigin() {
  if (!parent_) return Point(left_, top_);
  TPoint origin = parent_->ClientOrigin();
  return Point(origin.x + left_, origin.y + top_);
}

TPoint TControl::ClientToScreen(TPoint point) {
  TPoint origin = ClientOrigin();
  return Point(point.x + origin.x, point.y + origin.y);
}

TPoint TControl::ScreenToClient(TPoint point) {
  TPoint origin = ClientOrigin();
  return Point(point.x - origin.x, point.y - origin.y);
}

void TControl::SetAlign(TAlign value) {
  if (value == align_) return;
  TAlign old = align_;
  align_ = value;
  // Leaving docked layout returns the anchors to top left; other alignments keep the anchors as
  // they are.
  anchors_ = (value == alNone || value == alCustom) ? TAnchors{akLeft, akTop} : anchors_;
  if (old == alNone && !ComponentState().Contains(csLoading)) {
    // The size along the docking edge is kept; the rest comes from the parent.
    if ((value == alLeft || value == alRight) && width_ == 0) width_ = 1;
    if ((value == alTop || value == alBottom) && height_ == 0) height_ = 1;
  }
  RequestAlign();
}

void TControl::SetAnchors(TAnchors value) {
  if (value == anchors_) return;
  anchors_ = value;
  if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (parent_) parent_->AlignControl(this);
}

void TControl::BringToFront() { SetZOrder(true); }
void TControl::SendToBack() { SetZOrder(false); }

// The end of the parent's graphic list is the front. A control that is not in that list is left
// where it is.
void TControl::SetZOrder(bool topMost) {
  if (!parent_) return;
  auto& list = parent_->graphicControls_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  if (topMost) list.push_back(this);
  else list.insert(list.begin(), this);
  InvalidateControl(visible_, controlStyle_.Contains(csOpaque));
}

// A control counts as visible only if its whole chain of parents is, unlike the visible_ flag
// alone.
bool TControl::IsVisible() const {
  if (!visible_) return false;
  return !parent_ || parent_->IsVisible();
}

void TControl::SetVisible(bool value) {
  if (value == visible_) return;
  // Called while the old state still holds; the message and the new layout follow once the flag
  // has changed.
  VisibleChanging();
  visible_ = value;
  Perform(CM_VISIBLECHANGED, value ? 1 : 0, 0);
  RequestAlign();
}

void TControl::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Equal text stops here, so neither TextChanged nor the message fires without a real change.
void TControl::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  TextChanged();
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::FontChangedEvent(TObject*) {
  // A change to the font object itself ends following the parent's font.
  parentFont_ = false;
  FontChanged();
}

void TControl::FontChanged() {
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  if (value && parent_) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // The handler is parked because Assign would trigger FontChangedEvent, which clears parentFont_.
  // FontChanged is then called by hand so that the message still goes out.
  auto keep = font_->OnChange;
  font_->OnChange = nullptr;
  font_->Assign(parent_->Font());
  font_->OnChange = keep;
  FontChanged();
}

void TControl::SetColor(TColor value) {
  if (value == color_) {
    // Setting a color explicitly ends inheritance even when it equals the current one.
    parentColor_ = false;
    return;
  }
  color_ = value;
  parentColor_ = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool value) {
  if (value == parentColor_) return;
  parentColor_ = value;
  if (value) ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  SetColor(parent_->Color());
  // SetColor has just cleared the flag, so it is restored to keep following the parent.
  parentColor_ = true;
}

void TControl::SetCursor(TCursor value) {
  if (value == cursor_) return;
  cursor_ = value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool value) {
  // An explicit value stops inheriting from the parent, even if it changes nothing.
  parentShowHint_ = false;
  if (value == showHint_) return;
  showHint_ = value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool value) {
  if (value == parentShowHint_) return;
  parentShowHint_ = value;
  // Turning inheritance on copies the parent's current value at once; turning it off keeps the
  // present one.
  if (value && parent_) {
    showHint_ = parent_->ShowHint();
    Perform(CM_SHOWHINTCHANGED, 0, 0);
  }
}

void TControl::SetPopupMenu(TPopupMenu* value) {
  popupMenu_ = value;
  if (value) FreeNotification(value);
}

void TControl::SetBiDiMode(TBiDiMode value) {
  parentBiDiMode_ = false;
  if (value == biDiMode_) return;
  biDiMode_ = value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool value) {
  if (value == parentBiDiMode_) return;
  parentBiDiMode_ = value;
  if (value && parent_) {
    biDiMode_ = parent_->BiDiMode();
    Perform(CM_BIDIMODECHANGED, 0, 0);
  }
}

bool TControl::UseRightToLeftAlignment() const { return biDiMode_ == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return biDiMode_ != bdLeftToRight; }

// DT_LEFT is zero, so toggling DT_RIGHT is enough to swap the two sides; the reading flag is added
// separately.
UINT TControl::DrawTextBiDiModeFlags(UINT flags) const {
  if (UseRightToLeftAlignment()) {
    // Left and right swap; centred text stays centred.
    if ((flags & DT_CENTER) == 0) flags ^= DT_RIGHT;
  }
  return flags | DrawTextBiDiModeFlagsReadingOnly();
}

UINT TControl::DrawTextBiDiModeFlagsReadingOnly() const {
  return UseRightToLeftReading() ? DT_RTLREADING : 0;
}

TBasicAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TBasicAction* value) {
  if (!value) {
    actionLink_.reset();
    ExcludeControlStyle(csActionClient);
    return;
  }
  // An existing link is reused, so switching actions keeps the link object and its type.
  if (!actionLink_) actionLink_ = CreateActionLink();
  actionLink_->SetAction(value);
  actionLink_->OnChange = [this](TObject* sender) { ActionChange(sender, false); };
  // During loading, checkDefaults keeps values the control was loaded with. Later changes come
  // through OnChange with false and overwrite them.
  ActionChange(value, ComponentState().Contains(csLoading));
  value->FreeNotification(this);
  IncludeControlStyle(csActionClient);
}

std::unique_ptr<TControlActionLink> TControl::CreateActionLink() {
  return std::make_unique<TControlActionLink>(this);
}

void TControl::ActionChange(TObject* sender, bool checkDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(sender);
  if (!action) return;
  // Text equal to the control's name counts as unset, so the action's caption may replace it.
  // While loading, a caption of "Open file" on a control named Button1 stays.
  if (!checkDefaults || text_.empty() || text_ == Name()) SetCaption(action->Caption());
  if (!checkDefaults || enabled_) SetEnabled(action->Enabled());
  if (!checkDefaults || hint_.empty()) SetHint(action->Hint());
  if (!checkDefaults || visible_) SetVisible(action->Visible());
}

void TControl::InitiateAction() {
  if (actionLink_) actionLink_->Update();
}

// A handler of the control's own wins over its action, as a handler set after the action does.
void TControl::Click() {
  if (destroyingControl_) return;
  if (OnClick) {
    // Calls a copy, so the running handler stays alive if it replaces OnClick.
    TNotifyEvent handler = OnClick;
    handler(this);
  } else if (actionLink_) {
    actionLink_->Execute(this);
  }
}

void TControl::DblClick() {
  if (OnDblClick && !destroyingControl_) OnDblClick(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

// Runs at once on the calling thread, without a message queue, and returns the result the handlers
// set.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  if (WindowProc) WindowProc(message);
  return message.Result;
}

void TControl::DefaultHandler(TMessage& message) {
  switch (message.Msg) {
    case WM_GETTEXT:
      if (message.WParam > 0 && message.LParam) {
        // One place is kept for the end mark: a buffer of 5 gets "Butt" from "Button", and the
        // result is 4.
        size_t count = std::min<size_t>(text_.size(), message.WParam - 1);
        auto* buffer = reinterpret_cast<char*>(message.LParam);
        std::copy_n(text_.data(), count, buffer);
        buffer[count] = '\0';
        message.Result = LRESULT(count);
      }
      return;
    case WM_GETTEXTLENGTH:
      message.Result = LRESULT(text_.size());
      return;
    case WM_SETTEXT:
      // Stores the text directly, without the change notifications that SetText sends; a null
      // pointer empties it.
      text_ = message.LParam ? reinterpret_cast<const char*>(message.LParam) : "";
      message.Result = 1;
      return;
    default:
      return;
  }
}

void TControl::InvalidateControl(bool isVisible, bool isOpaque) {
  // The area belongs to the parent's window, so without one there is nothing to mark.
  if (!parent_ || !parent_->HandleAllocated() || !isVisible) return;
  TRect bounds = BoundsRect();
  // An opaque control paints its whole area, so erasing the background first would only flicker.
  InvalidateRect(parent_->Handle(), &bounds, isOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() {
  InvalidateControl(visible_, controlStyle_.Contains(csOpaque));
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::Repaint() {
  if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
  Invalidate();
  // Forces the pending paint now, for the parent's window as a whole.
  parent_->Update();
}
