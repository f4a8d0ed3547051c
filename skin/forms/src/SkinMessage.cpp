// The skinned message dialogs: texts, the dialog built in code, showing it, and the message-box
// service over it.
#include "skin/forms/SkinMessage.h"

#include <algorithm>
#include <array>

#include "host/Host.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ClassicMessageBox.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Icon.h"
#include "vcl/MessageTextLabel.h"
#include "win32/HelpService.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/Threads.h"
#include "win32/Windows.h"

namespace {

const platform::Logger kLog("skin message");

// The enumerator's value is the index into the table, so a row moved or inserted without the same
// change to the enumeration gives buttons the wrong texts and results.
struct ButtonRow {
  // Also the component name: Build gives it to the button and TspMessageForm::Button finds the
  // button by it.
  const char* name;
  const char* key;
  // What ShowModal returns when the button is clicked. Help has mrNone, which does not end the
  // dialog, so it can be read and the question still answered.
  int modalResult;
};
// In TMsgDlgBtn order.
constexpr std::array<ButtonRow, 11> kButtons{{
    {"Yes", "MSG_BTN_YES", mrYes},
    {"No", "MSG_BTN_NO", mrNo},
    {"OK", "MSG_BTN_OK", mrOk},
    {"Cancel", "MSG_BTN_CANCEL", mrCancel},
    {"Abort", "MSG_BTN_ABORT", mrAbort},
    {"Retry", "MSG_BTN_RETRY", mrRetry},
    {"Ignore", "MSG_BTN_IGNORE", mrIgnore},
    {"All", "MSG_BTN_ALL", mrAll},
    {"NoToAll", "MSG_BTN_NOTOALL", mrNoToAll},
    {"YesToAll", "MSG_BTN_YESTOALL", mrYesToAll},
    {"Help", "MSG_BTN_HELP", mrNone},
}};

struct TypeRow {
  const char* key;  // none for the custom type
  const char* icon;
};
// In TMsgDlgType order. Made on first use: the icon names are initialised at start-up too, and
// Clang may run their initialisers after a table of another file's that reads them.
const TypeRow& TypeOf(TMsgDlgType type) {
  static const std::array<TypeRow, 5> types{{
      {"MSG_CAP_WARNING", IDI_EXCLAMATION},
      {"MSG_CAP_ERROR", IDI_HAND},
      {"MSG_CAP_INFORMATION", IDI_ASTERISK},
      {"MSG_CAP_CONFIRM", IDI_QUESTION},
      {nullptr, nullptr},
  }};
  // The index is not checked, so the type must be one of the five.
  return types[size_t(type)];
}

constexpr const char* kShowFlagKey = "MSG_CAP_SHOWFLAG";
constexpr int kButtonWidth = 70;
constexpr int kButtonGap = 10;
constexpr int kDefaultButtonHeight = 25;
// Leaves room for the icon, which starts at 5 and is 32 wide, so it ends at 37.
constexpr int kLabelLeft = 50;
constexpr int kLabelTop = 15;
constexpr int kIconLeft = 5;
constexpr int kImageSize = 32;
// A longer message wraps, as the plain message box's does; a word that alone is wider (a long
// path, a long name) is broken, so that all of it shows. A narrow screen narrows it further.
constexpr int kMaxTextWidth = 420;
// Used twice, and the two must agree: it limits the text's width to the screen and is then added
// again to the dialog's width.
constexpr int kLabelRightRoom = 40;

using MessageLabel = TMessageTextLabel<TspSkinStdLabel>;

// Without a screen object a fixed size stands in, so a dialog can still be measured.
TRect WorkArea() { return Screen ? Screen->WorkAreaRect() : TRect{0, 0, 1024, 768}; }

// Null stands for no skin as well as for a skin without a text table; the callers then use the
// built-in texts.
const TspResourceStrData* TextTable(const TspSkinData* skin) { return skin ? skin->ResourceStrData() : nullptr; }

std::string DefaultText(const char* key) { return SkinData::BuiltInText(key); }

void MakeFont(TFont& font) {
  font.SetName("Arial");
  font.SetHeight(14);
  font.SetStyle(TFontStyles{});
}

// The value and the animation flag go in first, so that they are in place when blending is
// switched on.
void PassAlphaBlend(TspSkinnedForm* form, bool alphaBlend, bool animation, std::uint8_t value) {
  form->SetAlphaBlendValue(value);
  form->AlphaBlendAnimation = animation;
  form->SetAlphaBlend(alphaBlend);
}

}  // namespace

// ---- Texts ----

namespace spMessages {

// The built-in text is used only if there is no table at all; with a table, its answer is returned
// as it comes.
std::string GetButtonCaption(const TspSkinData* ctrlSkin, TMsgDlgBtn button) {
  const char* key = kButtons[size_t(button)].key;
  if (const TspResourceStrData* table = TextTable(ctrlSkin)) return table->GetResStr(key);
  return DefaultText(key);
}

// The custom type has no key and gives an empty caption; CreateMessageForm uses the application's
// title for it instead.
std::string GetMessageCaption(const TspSkinData* ctrlSkin, TMsgDlgType type) {
  const char* key = TypeOf(type).key;
  if (!key) return {};
  if (const TspResourceStrData* table = TextTable(ctrlSkin)) return table->GetResStr(key);
  return DefaultText(key);
}

int ButtonModalResult(TMsgDlgBtn button) { return kButtons[size_t(button)].modalResult; }

}  // namespace spMessages

// ---- The dialog ----

TspMessageForm::TspMessageForm(TComponent* owner) : TForm(owner, CreateNewTag{}) {
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetAutoScroll(false);
  // Lets the form see key presses before the focused button does.
  KeyPreview = true;
  // Owned by the form and deleted with it, so the plain pointer needs no clean-up.
  skinnedForm_ = new TspSkinnedForm(this);
  skinnedForm_->SetBorderIcons(0);
  skinnedForm_->Sizeable = false;
}

// A dialog given its own help file opens that at the context number; otherwise the context goes to
// the application's help. With neither, the click does nothing.
void TspMessageForm::HelpButtonClick(TObject*) {
  if (!HelpFile.empty()) {
    WinHelp(Handle(), HelpFile.c_str(), HELP_CONTEXT, ULONGLONG(HelpContext));
  } else if (Application) {
    Application->HelpContext(HelpContext);
  }
}

// Null if the dialog was built without that button, so callers have to test the result.
TspSkinButton* TspMessageForm::Button(TMsgDlgBtn button) const {
  return dynamic_cast<TspSkinButton*>(FindComponent(kButtons[size_t(button)].name));
}

// Looks at the buttons as they are now, not at what Build chose, since Show may have moved the
// default in between.
TspSkinButton* TspMessageForm::DefaultButton() const {
  for (int i = 0; i < ControlCount(); ++i) {
    auto* button = dynamic_cast<TspSkinButton*>(Controls(i));
    if (button && button->Default()) return button;
  }
  return nullptr;
}

void TspMessageForm::DoShow() {
  TspSkinButton* button = DefaultButton();
  // Chosen before the base class shows the form, so the focus starts on the default button. A
  // button that cannot take the focus is left alone.
  if (button && button->CanFocus()) SetActiveControl(button);
  TForm::DoShow();
}

// ---- The component ----

struct TspSkinMessage::Icon {
  // A system icon always gets an image control, even an empty one. A custom icon gets one only if
  // the list exists and the index lies within it.
  enum Kind { kSystem, kCustom } kind = kSystem;
  const char* systemIcon = nullptr;  // none: an empty image
  TCustomImageList* images = nullptr;
  int index = -1;
};

TspSkinMessage::TspSkinMessage(TComponent* owner)
    : TComponent(owner), defaultFont_(std::make_unique<TFont>()), defaultButtonFont_(std::make_unique<TFont>()) {
  MakeFont(*defaultFont_);
  MakeFont(*defaultButtonFont_);
}

TspSkinMessage::~TspSkinMessage() = default;

void TspSkinMessage::SetSkinData(TspSkinData* value) {
  // One skin may serve both the dialog and its controls. The notification is withdrawn only if the
  // other pointer does not hold the same skin, or that pointer would no longer be cleared when the
  // skin goes.
  if (skinData_ && skinData_ != ctrlSkinData_) skinData_->RemoveFreeNotification(this);
  skinData_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinMessage::SetCtrlSkinData(TspSkinData* value) {
  if (ctrlSkinData_ && ctrlSkinData_ != skinData_) ctrlSkinData_->RemoveFreeNotification(this);
  ctrlSkinData_ = value;
  if (value) value->FreeNotification(this);
}

// Copies the settings into the component's own font; the caller keeps its object.
void TspSkinMessage::SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }

void TspSkinMessage::SetDefaultButtonFont(const TFont* value) { defaultButtonFont_->Assign(value); }

void TspSkinMessage::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  // Clears the pointer to a skin that is being destroyed, so that no later dialog uses it. Both
  // are tested, one after the other, because both may hold the same skin.
  if (component == skinData_) skinData_ = nullptr;
  if (component == ctrlSkinData_) ctrlSkinData_ = nullptr;
}

// The height comes from the button's picture in the skin: a rectangle from 10 to 32 gives 22. With
// no skin, an empty one, an unknown name or a record of another kind it is 25.
int TspSkinMessage::ButtonHeight() const {
  if (!ctrlSkinData_ || ctrlSkinData_->Empty) return kDefaultButtonHeight;
  const int index = ctrlSkinData_->GetControlIndex(ButtonSkinDataName);
  if (index < 0 || size_t(index) >= ctrlSkinData_->ControlRecords.size()) return kDefaultButtonHeight;
  auto* record = dynamic_cast<const TspDataSkinButtonControl*>(ctrlSkinData_->ControlRecords[size_t(index)].get());
  return record ? record->skinrect.bottom - record->skinrect.top : kDefaultButtonHeight;
}


// Builds the dialog from the text outwards: the label is measured first, the icon, check box and
// client size follow from it, and the buttons come last, when the final width is known. The
// controls have the form as owner, so they are deleted with it.
TOwnedComponent<TspMessageForm> TspSkinMessage::Build(const std::string& message, const std::string& caption,
                                                      const Icon& icon, TMsgDlgButtons buttons) {
  TOwnedComponent<TspMessageForm> owned(new TspMessageForm(nullptr));
  owned->AfterConstruction();
  TspMessageForm& form = *owned;
  form.skinnedForm_->SetSkinData(skinData_);
  form.skinnedForm_->SetMenusSkinData(ctrlSkinData_);
  PassAlphaBlend(form.skinnedForm_, AlphaBlend, AlphaBlendAnimation, AlphaBlendValue);
  // The frame is measured from here on, so client sizes hold.
  form.HandleNeeded();

  const int buttonHeight = ButtonHeight();
  // The buttons are counted before any exists, because the width of their row helps to decide the
  // width of the dialog.
  int count = 0;
  for (size_t b = 0; b < kButtons.size(); ++b)
    if (buttons.Contains(TMsgDlgBtn(b))) ++count;
  // Three buttons take 3 * 70 + 2 * 10 = 230; there is one gap fewer than buttons, and no buttons
  // give a width of 0.
  const int rowWidth = count > 0 ? count * kButtonWidth + (count - 1) * kButtonGap : 0;
  form.SetCaption(caption);

  // Whatever the message, the dialog stays within the screen's work area.
  const TRect work = WorkArea();
  const int frameWidth = form.Width() - form.ClientWidth(), frameHeight = form.Height() - form.ClientHeight();
  // On a screen 1024 wide with a frame of 6 there would be 928 for the text, so the limit of 420
  // applies; on one 400 wide it is 304. The floor of 40 keeps the width usable when hardly
  // anything is left.
  const int textWidth = std::max(40, std::min(kMaxTextWidth, int(work.right - work.left) - frameWidth - kLabelLeft - kLabelRightRoom));
  auto* label = new MessageLabel(&form);
  form.message_ = label;
  label->SetName("Message");
  // A message is shown as it stands: "&" is no accelerator here.
  label->SetShowAccelChar(false);
  label->SetFont(defaultFont_.get());
  label->SetDefaultFont(defaultFont_.get());
  label->UseSkinFont = UseSkinFont;
  label->SkinDataName = MessageLabelSkinDataName;
  label->SetSkinData(ctrlSkinData_);
  label->SetAutoSize(true);
  label->SetCaption(message);
  label->SetBounds(kLabelLeft, kLabelTop, label->Width(), label->Height());
  label->SetParent(&form);
  // Measured on one line first. Only if that is too wide is wrapping turned on, the width fixed
  // and the height measured again, so short messages keep a narrow dialog.
  label->AdjustBounds();
  if (label->Width() > textWidth) {
    label->SetWordWrap(true);
    label->SetWidth(textWidth);
    label->AdjustBounds();
  }
  // Too many lines for the screen: the lines that fit show, the rest is cut (and logged).
  const int textRoom = std::max(20, int(work.bottom - work.top) - frameHeight - buttonHeight - 50 - (ShowAgainFlag ? 40 : 0));
  if (label->Height() > textRoom) {
    kLog.printf("\"%s\": a message %d pixels high is cut to the %d the screen leaves", caption.c_str(), label->Height(), textRoom);
    // Automatic sizing has to go first, or the label could return to its full height.
    label->SetAutoSize(false);
    label->SetHeight(textRoom);
  }
  // Centres the icon on the text. A label 14 high at 15 gives 15 + 7 - 16 = 6, which the lower
  // limit for system icons raises to 10; beside a long message the icon moves down to its middle.
  const int iconTop = label->Top() + label->Height() / 2 - kImageSize / 2;

  if (icon.kind == Icon::kSystem) {
    auto* image = new TImage(&form);
    form.image_ = image;
    image->SetName("Image");
    if (icon.systemIcon) image->Picture()->Icon()->SetHandle(LoadIcon(nullptr, icon.systemIcon));
    image->SetBounds(kIconLeft, std::max(10, iconTop), kImageSize, kImageSize);
    image->SetParent(&form);
  } else if (icon.images && icon.index >= 0 && icon.index < icon.images->Count()) {
    auto* image = new TImage(&form);
    form.image_ = image;
    image->SetName("Image");
    image->SetTransparent(true);
    icon.images->GetIcon(icon.index, image->Picture()->Icon());
    image->SetBounds(kIconLeft, iconTop, icon.images->Width(), icon.images->Height());
    image->SetParent(&form);
  }

  // The 50 is made up of 15 above the label, 25 between label and buttons and 10 below them. A
  // label 14 high with buttons of 25 gives 89: the label ends at 29 and the buttons start at 54.
  int clientHeight = buttonHeight + label->Height() + 50;
  // The wider of button row and text decides. One button and a text 200 wide give 250 + 40 = 290.
  int clientWidth = std::max(rowWidth, label->Left() + label->Width()) + kLabelRightRoom;

  if (ShowAgainFlag) {
    clientHeight += 40;
    auto* box = new TspSkinCheckRadioBox(&form);
    form.checkBox_ = box;
    box->SetName("checkbox");
    box->SetDefaultHeight(30);
    // The box states the opposite of the flag: ticked means ShowAgainFlagValue is false.
    // ShowMessageForm turns it round again when it reads the box.
    box->SetChecked(!ShowAgainFlagValue);
    box->SetDefaultFont(defaultFont_.get());
    box->UseSkinFont = UseSkinFont;
    box->SetSkinData(ctrlSkinData_);
    std::string text;
    if (const TspResourceStrData* table = TextTable(ctrlSkinData_)) text = table->GetResStr(kShowFlagKey);
    // A table without this text gives an empty string, and the box would stand there unlabelled.
    if (text.empty()) text = DefaultText(kShowFlagKey);
    box->SetCaption(text);
    // Measured in the font the box draws with.
    TBitmap measure;
    measure.SetSize(1, 1);
    TFont* font = measure.Canvas()->Font();
    font->Assign(defaultFont_.get());
    // Brings SkinRecordIndex up to date, which the next test reads; the record's font then
    // replaces the default one for measuring.
    box->GetSkinData();
    if (box->SkinRecordIndex != -1 && box->UseSkinFont) {
      if (auto* record = dynamic_cast<const TspDataSkinCheckRadioControl*>(
              ctrlSkinData_->ControlRecords[size_t(box->SkinRecordIndex)].get())) {
        font->SetName(record->fontname);
        font->SetHeight(record->fontheight);
        font->SetStyle(record->fontstyle);
      }
    }
    const int textWidth = measure.Canvas()->TextWidth(text);
    clientWidth = std::max(clientWidth, textWidth + 60);
    // Takes the 40 added above. With a label of 14 and buttons of 25 the client height is 129, so
    // the box runs from 54 to 84 and the buttons start at 94.
    box->SetBounds(kIconLeft, clientHeight - buttonHeight - 50, textWidth + 55, 30);
    box->SetParent(&form);
  }

  form.SetClientWidth(clientWidth);
  form.SetClientHeight(clientHeight);
  const int minWidth = form.skinnedForm_->GetMinWidth(), maxWidth = form.skinnedForm_->GetMaxWidth();
  if (form.Width() < minWidth) form.SetWidth(minWidth);
  // A maximum below the minimum is ignored. The work area is applied last and so overrides even
  // the skin's minimum.
  if (form.Width() > maxWidth && maxWidth >= minWidth) form.SetWidth(maxWidth);
  if (form.Width() > work.right - work.left) form.SetWidth(int(work.right - work.left));

  // Enter answers OK, else Yes, else Retry; Escape Cancel, else No, else OK, each when present.
  const TMsgDlgBtn defaultButton = buttons.Contains(mbOK) ? mbOK : buttons.Contains(mbYes) ? mbYes : mbRetry;
  const TMsgDlgBtn cancelButton = buttons.Contains(mbCancel) ? mbCancel : buttons.Contains(mbNo) ? mbNo : mbOK;
  // Uses the width the form really got, which the limits above may have changed. With 290 and one
  // button the row starts at 110.
  int x = (form.ClientWidth() - rowWidth) / 2;
  // Buttons stand in the table's order from left to right, whatever order the caller named them
  // in.
  for (size_t b = 0; b < kButtons.size(); ++b) {
    const auto kind = TMsgDlgBtn(b);
    if (!buttons.Contains(kind)) continue;
    auto* button = new TspSkinButton(&form);
    button->SetName(kButtons[b].name);
    button->SetCanFocused(true);
    button->SetCaption(spMessages::GetButtonCaption(ctrlSkinData_, kind));
    button->ModalResult = kButtons[b].modalResult;
    button->SetDefault(kind == defaultButton);
    button->Cancel = kind == cancelButton;
    button->SetDefaultHeight(buttonHeight);
    button->SetBounds(x, clientHeight - buttonHeight - 10, kButtonWidth, buttonHeight);
    button->SetDefaultFont(defaultButtonFont_.get());
    button->UseSkinFont = UseSkinFont;
    button->SetSkinDataName(ButtonSkinDataName);
    button->SetSkinData(ctrlSkinData_);
    // The reference stays good when the owning handle is moved out to the caller: the form itself
    // does not move, and it owns the button.
    if (kind == mbHelp) button->OnClick = [&form](TObject* sender) { form.HelpButtonClick(sender); };
    button->SetParent(&form);
    x += kButtonWidth + kButtonGap;
  }
  return owned;
}

TOwnedComponent<TspMessageForm> TspSkinMessage::CreateMessageForm(const std::string& message, TMsgDlgType type,
                                                                  TMsgDlgButtons buttons) {
  // A message of the custom type has no caption of its own, so it carries the application's title,
  // or none if there is no application object.
  const std::string caption = type == mtCustom ? (Application ? Application->Title() : std::string())
                                               : spMessages::GetMessageCaption(ctrlSkinData_, type);
  return Build(message, caption, Icon{Icon::kSystem, TypeOf(type).icon}, buttons);
}

TOwnedComponent<TspMessageForm> TspSkinMessage::CreateMessageForm2(const std::string& message,
                                                                   const std::string& caption, TMsgDlgType type,
                                                                   TMsgDlgButtons buttons) {
  return Build(message, caption, Icon{Icon::kSystem, TypeOf(type).icon}, buttons);
}

// The image list is read only while the dialog is built and remains the caller's.
TOwnedComponent<TspMessageForm> TspSkinMessage::CreateCustomMessageForm(const std::string& message,
                                                                        const std::string& caption,
                                                                        TCustomImageList* images, int imageIndex,
                                                                        TMsgDlgButtons buttons) {
  return Build(message, caption, Icon{Icon::kCustom, nullptr, images, imageIndex}, buttons);
}

// Takes the form over, so the dialog is destroyed when this returns. Each of the dialog functions
// below ends here; they differ in where caption, icon and help file come from.
int TspSkinMessage::ShowMessageForm(TOwnedComponent<TspMessageForm> form, int helpContext,
                                    const std::string& helpFile) {
  form->HelpContext = helpContext;
  form->HelpFile = helpFile;
  // The box's state comes back however the dialog ends.
  struct TakeFlag {
    TspSkinMessage& self;
    TspMessageForm& form;
    // Runs before the form is destroyed, as locals go before parameters, so the check box can
    // still be read. It also runs if ShowModal throws. Without a check box the flag keeps its
    // value.
    ~TakeFlag() {
      if (form.CheckBox()) self.ShowAgainFlagValue = !form.CheckBox()->Checked();
    }
  } take{*this, *form};
  return form->ShowModal();
}

int TspSkinMessage::MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
                               int helpContext) {
  // The empty help file sends a click on Help to the application's help.
  return ShowMessageForm(CreateMessageForm(message, type, buttons), helpContext, {});
}

int TspSkinMessage::MessageDlgHelp(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
                                   int helpContext, const std::string& helpFile) {
  return ShowMessageForm(CreateMessageForm(message, type, buttons), helpContext, helpFile);
}

int TspSkinMessage::MessageDlg2(const std::string& message, const std::string& caption, TMsgDlgType type,
                                TMsgDlgButtons buttons, int helpContext) {
  return ShowMessageForm(CreateMessageForm2(message, caption, type, buttons), helpContext, {});
}

int TspSkinMessage::MessageDlgHelp2(const std::string& message, const std::string& caption, TMsgDlgType type,
                                    TMsgDlgButtons buttons, int helpContext, const std::string& helpFile) {
  return ShowMessageForm(CreateMessageForm2(message, caption, type, buttons), helpContext, helpFile);
}

int TspSkinMessage::CustomMessageDlg(const std::string& message, const std::string& caption,
                                     TCustomImageList* images, int imageIndex, TMsgDlgButtons buttons,
                                     int helpContext) {
  return ShowMessageForm(CreateCustomMessageForm(message, caption, images, imageIndex, buttons), helpContext, {});
}

int TspSkinMessage::CustomMessageDlgHelp(const std::string& message, const std::string& caption,
                                         TCustomImageList* images, int imageIndex, TMsgDlgButtons buttons,
                                         int helpContext, const std::string& helpFile) {
  return ShowMessageForm(CreateCustomMessageForm(message, caption, images, imageIndex, buttons), helpContext,
                         helpFile);
}

// ---- The message-box service ----

namespace {

struct IdButton {
  int id;
  TMsgDlgBtn button;
};
constexpr IdButton kIdButtons[] = {{IDOK, mbOK},         {IDCANCEL, mbCancel}, {IDABORT, mbAbort}, {IDRETRY, mbRetry},
                                   {IDIGNORE, mbIgnore}, {IDYES, mbYes},       {IDNO, mbNo}};

// Writes the button only when the id is found, so the caller must test the result before reading
// it.
bool ButtonOfId(int id, TMsgDlgBtn& button) {
  for (const IdButton& row : kIdButtons) {
    if (row.id == id) {
      button = row.button;
      return true;
    }
  }
  return false;
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Using the setters registers the component for the skins' free notification; a skin destroyed
// later is dropped and the dialogs go on without it.
TspSkinMessageBox::TspSkinMessageBox(TspSkinData* skinData, TspSkinData* ctrlSkinData)
    : message_(new TspSkinMessage(nullptr)) {
  message_->SetSkinData(skinData);
  message_->SetCtrlSkinData(ctrlSkinData);
}

TspSkinMessageBox::~TspSkinMessageBox() = default;

// Looks only at the icon bits of the flags. MB_YESNO | MB_ICONQUESTION gives mtConfirmation; flags
// without an icon give the custom type, whose table row has none either.
TMsgDlgType TspSkinMessageBox::TypeOf(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return mtError;
    case MB_ICONQUESTION:
      return mtConfirmation;
    case MB_ICONEXCLAMATION:
      return mtWarning;
    case MB_ICONASTERISK:
      return mtInformation;
    default:
      return mtCustom;
  }
}

TMsgDlgButtons TspSkinMessageBox::ButtonsOf(UINT flags) {
  TMsgDlgButtons buttons;
  for (int id : platform::MessageBoxButtons(flags)) {
    TMsgDlgBtn button;
    // An id without a row in the table is passed over.
    if (ButtonOfId(id, button)) buttons.Include(button);
  }
  return buttons;
}

int TspSkinMessageBox::Show(const std::string& text, const std::string& caption, UINT flags) {
  if (!platform::CurrentHost() || !Screen) return platform::ConsoleMessageBox().Show(text, caption, flags);
  // Forms belong to the application's thread; a box asked for elsewhere cannot show.
  if (Application && Application->ThreadId() && Application->ThreadId() != GetCurrentThreadId()) {
    kLog("a box asked for outside the application's thread is answered with its default button");
    return platform::ConsoleMessageBox().Show(text, caption, flags);
  }
  const std::vector<int> ids = platform::MessageBoxButtons(flags);
  const int defaultId = platform::DefaultButtonFor(flags);
  const std::string title =
      !caption.empty() ? caption : (Application && !Application->Title().empty() ? Application->Title() : "Error");
  // The icon is passed as a type, but the title is always given here, so the type's own caption is
  // not used.
  TOwnedComponent<TspMessageForm> form = message_->CreateMessageForm2(text, title, TypeOf(flags), ButtonsOf(flags));
  // The flags name the default button (MB_DEFBUTTON2...).
  for (int id : ids) {
    TMsgDlgBtn kind;
    if (!ButtonOfId(id, kind)) continue;
    // Each button is set, not just the chosen one, because Build has already picked a default. For
    // MB_YESNO | MB_DEFBUTTON2 it picked Yes; the loop takes that back and marks No. It must
    // happen before the dialog shows, since DoShow gives the default button the focus.
    if (TspSkinButton* button = form->Button(kind)) button->SetDefault(id == defaultId);
  }
  // Sounds before the dialog opens, as the next call returns only when it has been closed.
  MessageBeep(flags & MB_ICONMASK);
  const int result = message_->ShowMessageForm(std::move(form), 0, {});
  // Modal results have the same numbers as the Windows button ids, so an answer can be returned as
  // it is, provided the flags offered that button.
  if (Has(ids, result)) return result;
  // Ended without a button (the application ending): the answer Escape would have given.
  const int fallback = Has(ids, IDCANCEL) ? IDCANCEL : Has(ids, IDNO) ? IDNO : Has(ids, IDOK) ? IDOK : defaultId;
  kLog.printf("\"%s\" ended without an answer; taken as %d", title.c_str(), fallback);
  return fallback;
}

bool InstallSkinMessageBox(TspSkinData* skinData, TspSkinData* ctrlSkinData) {
  // Only the platform's own two services, or a skinned box installed earlier, may be replaced; a
  // service put in by someone else stays and the result is false. Calling this again with other
  // skins therefore works.
  platform::MessageBoxService& current = platform::Service<platform::MessageBoxService>();
  const bool platformOwn = dynamic_cast<platform::ConsoleMessageBox*>(&current) ||
                           dynamic_cast<platform::ClassicMessageBox*>(&current) ||
                           dynamic_cast<TspSkinMessageBox*>(&current);
  if (!platformOwn) return false;
  // Where nobody sees the windows, nobody could answer a dialog.
  platform::host::Host* host = platform::CurrentHost();
  if (!host || !host->Interactive()) return false;
  platform::InstallService<platform::MessageBoxService>(std::make_unique<TspSkinMessageBox>(skinData, ctrlSkinData));
  return true;
}
