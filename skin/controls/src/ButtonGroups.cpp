// The radio and check groups: their buttons, built from the items and laid out in columns with
// deferred window positioning, the selection, the checked states and the group's streaming.
#include "skin/controls/ButtonGroups.h"

#include <algorithm>
#include <exception>

#include "skin/data/Geometry.h"
#include "vcl/ControlMessages.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "win32/Windows.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
// Keeps a radio or check button for each item and lays the buttons out in columns inside the group
// box. A change to the items leads to UpdateButtons, which matches the number of buttons, sets the
// captions and calls ArrangeButtons; a click comes back through ButtonClicked, which stores the
// index and raises the group's events. Buttons enter buttons_ in their constructor and leave it in
// their destructor. While the group is read from a stream, reading_ holds this work back, and
// ReadState does it once at the end.
constexpr int kMaxColumns = 16;
}  // namespace

// ---- the buttons ----

TspGroupItemButton::TspGroupItemButton(TspSkinCustomButtonGroup* group, bool radio)
    : TspSkinCheckRadioBox(group), group_(group) {
  // The place in this list is the button's item index, so buttons must be created in item order.
  group->buttons_.push_back(this);
  // The button stays hidden until ArrangeButtons has placed it.
  SetVisible(false);
  SetEnabled(group->Enabled());
  SetParentShowHint(false);
  OnClick = [this](TObject*) { group_->ButtonClicked(this); };
  SetParent(group);
  SetCanFocused(true);
  SetFlat(true);
  SetRadio(radio);
  if (radio) {
    SetDefaultWidth(0);
    SetDefaultHeight(0);
    SetSkinDataName("radiobox");
    GroupIndex = 1;
  } else {
    SetSkinDataName("checkbox");
  }
}

TspGroupItemButton::~TspGroupItemButton() { group_->Forget(this); }

// The group sees the key first. Backspace (8) and Space are then swallowed when the group may not
// be modified.
void TspGroupItemButton::KeyPress(char32_t& key) {
  TspSkinCheckRadioBox::KeyPress(key);
  group_->GroupKeyPress(key);
  if ((key == 8 || key == U' ') && !group_->CanModify()) key = 0;
}

void TspGroupItemButton::KeyDown(WORD& key, TShiftState shift) {
  TspSkinCheckRadioBox::KeyDown(key, shift);
  group_->GroupKeyDown(key, shift);
}

// Clicks arrive as CN_COMMAND. A click that comes in while another is being handled is dropped, as
// is any click while the group may not be modified; other notification codes end here too.
void TspGroupItemButton::Dispatch(TMessage& message) {
  if (message.Msg != CN_COMMAND) {
    TspSkinCheckRadioBox::Dispatch(message);
    return;
  }
  if (inCommand_) return;
  const WORD code = HIWORD(message.WParam);
  if ((code != BN_CLICKED && code != BN_DOUBLECLICKED) || !group_->CanModify()) return;
  inCommand_ = true;
  try {
    TspSkinCheckRadioBox::Dispatch(message);
  } catch (const std::exception& error) {
    // A handler's failure is the application's to show; the button carries on.
    Application->HandleException(this, error);
  }
  inCommand_ = false;
}

TspGroupButton::TspGroupButton(TspSkinCustomButtonGroup* group) : TspGroupItemButton(group, true) {}

TspCheckGroupButton::TspCheckGroupButton(TspSkinCustomButtonGroup* group) : TspGroupItemButton(group, false) {}

// ---- the shared group ----

TspSkinCustomButtonGroup::TspSkinCustomButtonGroup(TComponent* owner, const std::string& buttonSkinDataName)
    : TspSkinGroupBox(owner),
      items_(std::make_unique<TStringList>()),
      buttonSkinDataName_(buttonSkinDataName),
      buttonDefaultFont_(std::make_unique<TFont>()) {
  SetControlStyle({csSetCaption, csDoubleClicks});
  items_->OnChange = [this](TObject*) { ItemsChanged(); };
  buttonDefaultFont_->SetName("Arial");
  buttonDefaultFont_->SetStyle({});
  buttonDefaultFont_->SetHeight(14);
}

TspSkinCustomButtonGroup::~TspSkinCustomButtonGroup() {
  // The buttons are deleted while the group's members still exist, because each button's
  // destructor calls Forget, which changes buttons_.
  SetButtonCount(0);
  items_->OnChange = nullptr;
}

void TspSkinCustomButtonGroup::Forget(TspGroupItemButton* button) { std::erase(buttons_, button); }

// The result is the item index, or -1 for a button that is not in the list.
int TspSkinCustomButtonGroup::IndexOf(const TspGroupItemButton* button) const {
  const auto it = std::find(buttons_.begin(), buttons_.end(), button);
  return it == buttons_.end() ? -1 : int(it - buttons_.begin());
}

// Buttons are added and deleted at the end, so the earlier ones keep their state. The loops end
// because a button adds itself to buttons_ when built and removes itself when deleted. The group's
// settings are then applied to all buttons, which brings new ones into line.
void TspSkinCustomButtonGroup::SetButtonCount(int count) {
  while (ButtonCount() < count) CreateButton();
  // The button's destructor takes it out of the list.
  while (ButtonCount() > count) delete buttons_.back();
  for (int i = 0; i < ButtonCount(); ++i) {
    TspGroupItemButton* button = Button(i);
    button->SetImageIndex(i);
    button->SetSkinData(SkinData());
    button->SetSkinDataName(buttonSkinDataName_);
    button->SetDefaultFont(buttonDefaultFont_.get());
    button->UseSkinFont = UseSkinFont;
    button->SetImages(images_);
  }
}

void TspSkinCustomButtonGroup::UpdateButtons() {
  SetButtonCount(items_->Count());
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->SetCaption(items_->Strings(i));
  ArrangeButtons();
  Invalidate();
}

void TspSkinCustomButtonGroup::UpdateButtonsFont() {
  for (TspGroupItemButton* button : buttons_) {
    button->SetDefaultFont(buttonDefaultFont_.get());
    button->UseSkinFont = UseSkinFont;
    button->Invalidate();
  }
}

void TspSkinCustomButtonGroup::ItemsChanged() {
  if (!reading_) UpdateButtons();
}

void TspSkinCustomButtonGroup::ArrangeButtons() {
  if (buttons_.empty() || reading_) return;
  TRect R = Rect(0, 0, Width(), Height());
  AdjustClientRect(R);
  const int count = ButtonCount();
  // Rounds up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (count + columns_ - 1) / columns_;
  // Each column gives up 2 pixels: a client width of 300 with 3 columns makes buttons 98 wide.
  const int bw = RectWidth(R) / columns_ - 2;
  const int bh = RectHeight(R) / rows;
  // Without windows yet the buttons take their bounds directly; their windows start there.
  HDWP positions = HandleAllocated() ? BeginDeferWindowPos(count) : nullptr;
  try {
    for (int i = 0; i < count; ++i) {
      TspGroupItemButton* button = Button(i);
      button->SetBiDiMode(BiDiMode());
      // Columns fill from top to bottom: with 3 rows, item 4 lands in column 1, row 1.
      const int column = i / rows, row = i % rows;
      int left = column * bw + R.left + 1;
      // Mirrors the column for right-to-left reading: in a client width of 300, a button 98 wide
      // at left 1 moves to 201.
      if (button->UseRightToLeftAlignment()) left = RectWidth(R) - left - bw;
      const int top = row * bh + R.top;
      if (positions) {
        button->HandleNeeded();
        // The call may return a different handle, which has to replace the old one for the next
        // button.
        positions = DeferWindowPos(positions, button->Handle(), nullptr, left, top, bw, bh, SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        button->SetBounds(left, top, bw, bh);
      }
      button->SetVisible(true);
    }
  } catch (...) {
    // The batch is closed before the exception travels on, so its structure is not left open.
    if (positions) EndDeferWindowPos(positions);
    throw;
  }
  if (positions) EndDeferWindowPos(positions);
}

void TspSkinCustomButtonGroup::SetColumns(int value) {
  // The lower limit of 1 also keeps the divisions by columns_ in ArrangeButtons defined.
  value = std::clamp(value, 1, kMaxColumns);
  if (value == columns_) return;
  columns_ = value;
  ArrangeButtons();
  Invalidate();
}

// The free notification moves from the old list to the new one, so Notification can drop the
// pointer when the list is destroyed first.
void TspSkinCustomButtonGroup::SetImages(TCustomImageList* value) {
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (value) value->FreeNotification(this);
  for (TspGroupItemButton* button : buttons_) button->SetImages(value);
}

void TspSkinCustomButtonGroup::SetButtonSkinDataName(const std::string& value) {
  buttonSkinDataName_ = value;
  for (TspGroupItemButton* button : buttons_) button->SetSkinDataName(value);
}

// The value is copied into the group's own font, and the buttons are handed that font, so the
// caller keeps its object.
void TspSkinCustomButtonGroup::SetButtonDefaultFont(const TFont* value) {
  buttonDefaultFont_->Assign(value);
  for (TspGroupItemButton* button : buttons_) button->SetDefaultFont(buttonDefaultFont_.get());
}

void TspSkinCustomButtonGroup::SetSkinData(TspSkinData* value) {
  TspSkinGroupBox::SetSkinData(value);
  for (TspGroupItemButton* button : buttons_) button->SetSkinData(value);
}

void TspSkinCustomButtonGroup::ChangeSkinData() {
  TspSkinGroupBox::ChangeSkinData();
  ArrangeButtons();
}

void TspSkinCustomButtonGroup::Loaded() {
  TspSkinGroupBox::Loaded();
  ArrangeButtons();
}

void TspSkinCustomButtonGroup::DefineProperties(TFiler& filer) {
  TspSkinGroupBox::DefineProperties(filer);
  filer.DefineProperty(
      "Items",
      [this](TReader& r) {
        r.ReadListBegin();
        // The update bracket is there to gather the clearing and the added strings into one
        // change.
        items_->BeginUpdate();
        items_->Clear();
        while (!r.EndOfList()) items_->Add(r.ReadString());
        items_->EndUpdate();
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int i = 0; i < items_->Count(); ++i) w.WriteString(items_->Strings(i));
        w.WriteListEnd();
      },
      items_->Count() > 0);
  // A single column is the default and is not written.
  filer.DefineProperty(
      "Columns", [this](TReader& r) { SetColumns(r.ReadInteger()); }, [this](TWriter& w) { w.WriteInteger(columns_); },
      columns_ != 1);
}

void TspSkinCustomButtonGroup::ReadState(TReader& reader) {
  reading_ = true;
  try {
    TspSkinGroupBox::ReadState(reader);
  } catch (...) {
    reading_ = false;
    throw;
  }
  // The flag has to drop before UpdateButtons, because ArrangeButtons returns at once while it is
  // set.
  reading_ = false;
  UpdateButtons();
}

void TspSkinCustomButtonGroup::CreateParams(TCreateParams& params) {
  TspSkinGroupBox::CreateParams(params);
  // The group takes no controls of the user's, but its own buttons must not be painted over.
  params.Style |= WS_CLIPCHILDREN;
}

void TspSkinCustomButtonGroup::Notification(TComponent* component, TOperation operation) {
  TspSkinGroupBox::Notification(component, operation);
  // Going through SetImages clears the pointer in the buttons as well as in the group.
  if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TspSkinCustomButtonGroup::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_FONTCHANGED:
    case WM_SIZE:
      TspSkinGroupBox::Dispatch(message);
      // The font and the size can both change the client rectangle, so the layout is worked out
      // again after the inherited handling.
      ArrangeButtons();
      return;
    case CM_ENABLEDCHANGED:
      TspSkinGroupBox::Dispatch(message);
      for (TspGroupItemButton* button : buttons_) button->SetEnabled(Enabled());
      return;
    default:
      break;
  }
  TspSkinGroupBox::Dispatch(message);
}

// The index is stored before the events, so handlers read the new one. In a check group it names
// the item clicked last, whether that click checked or cleared it.
void TspSkinCustomButtonGroup::ButtonClicked(TspGroupItemButton* button) {
  itemIndex_ = IndexOf(button);
  Changed();
  Click();
}

// ---- the radio group ----

TspSkinCustomRadioGroup::TspSkinCustomRadioGroup(TComponent* owner) : TspSkinCustomButtonGroup(owner, "radiobox") {}

TspGroupItemButton* TspSkinCustomRadioGroup::CreateButton() { return new TspGroupButton(this); }

void TspSkinCustomRadioGroup::SetItemIndex(int value) {
  if (Reading()) {
    // During reading the buttons may not exist yet, so the value is stored unchecked and
    // UpdateButtons limits it later.
    itemIndex_ = value;
    return;
  }
  // A value of -1 clears the selection, and with no buttons the range shrinks to -1 alone.
  value = std::clamp(value, -1, ButtonCount() - 1);
  if (value == itemIndex_) return;
  if (itemIndex_ >= 0 && itemIndex_ < ButtonCount()) Button(itemIndex_)->SetChecked(false);
  itemIndex_ = value;
  // Checking the button fires its click, which is the group's OnClick.
  if (value >= 0) Button(value)->SetChecked(true);
}

void TspSkinCustomRadioGroup::DefineProperties(TFiler& filer) {
  TspSkinCustomButtonGroup::DefineProperties(filer);
  filer.DefineProperty(
      "ItemIndex", [this](TReader& r) { SetItemIndex(r.ReadInteger()); },
      [this](TWriter& w) { w.WriteInteger(itemIndex_); }, itemIndex_ != -1);
}

void TspSkinCustomRadioGroup::ItemsChanged() {
  if (Reading()) return;
  // With item 2 of three selected, removing one moves the selection to 1; an empty list gives -1.
  if (itemIndex_ >= Items()->Count()) itemIndex_ = Items()->Count() - 1;
  UpdateButtons();
}

void TspSkinCustomRadioGroup::UpdateButtons() {
  SetButtonCount(Items()->Count());
  for (int i = 0; i < ButtonCount(); ++i) Button(i)->SetCaption(Items()->Strings(i));
  // A stored index beyond the items selects the last one.
  if (itemIndex_ >= ButtonCount()) itemIndex_ = ButtonCount() - 1;
  if (itemIndex_ >= 0) {
    // While this flag is set ButtonClicked ignores the click that SetChecked fires, so rebuilding
    // the buttons does not raise the group's OnClick.
    updating_ = true;
    try {
      Button(itemIndex_)->SetChecked(true);
    } catch (...) {
      updating_ = false;
      throw;
    }
    updating_ = false;
  }
  ArrangeButtons();
  Invalidate();
}

void TspSkinCustomRadioGroup::ButtonClicked(TspGroupItemButton* button) {
  if (updating_) return;
  TspSkinCustomButtonGroup::ButtonClicked(button);
}

// ---- the check group ----

TspSkinCustomCheckGroup::TspSkinCustomCheckGroup(TComponent* owner) : TspSkinCustomButtonGroup(owner, "checkbox") {}

TspGroupItemButton* TspSkinCustomCheckGroup::CreateButton() { return new TspCheckGroupButton(this); }

// An index outside the buttons reads as unchecked, and SetCheckedStatus ignores one.
bool TspSkinCustomCheckGroup::GetCheckedStatus(int index) const {
  return index >= 0 && index < ButtonCount() && Button(index)->Checked();
}

void TspSkinCustomCheckGroup::SetCheckedStatus(int index, bool checked) {
  if (index >= 0 && index < ButtonCount()) Button(index)->SetChecked(checked);
}
