// The classic message box: a dialog form with its icon, text and push buttons, run modally.
#include "vcl/ClassicMessageBox.h"

#include "DialogControls.h"

#include <algorithm>
#include <vector>

#include "vcl/Forms.h"
#include "vcl/MessageTextLabel.h"
#include "vcl/StdCtrls.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Log.h"
#include "win32/Threads.h"

namespace {

using platform::dialogs::PushButton;

// Runs a message box as a modal form built afresh for each call. Show first hands the question to
// the console box when no form can appear, then builds a MessageForm, centres it and runs its
// loop. The form turns the flags into an icon, a wrapped label and a row of push buttons, sizing
// itself around them. A button's modal result is the answer. Escape and the close box share one
// precomputed answer, and Show falls back on the form's own choice when the loop ends with
// something that is no button.
const platform::Logger kClassicMessageBoxLog("message box");

// Layout in pixels.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 420;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

struct ButtonText {
  int id;
  const char* caption;
};
constexpr ButtonText kButtonTexts[] = {
    {IDOK, "OK"},          {IDCANCEL, "Cancel"}, {IDABORT, "&Abort"}, {IDRETRY, "&Retry"},
    {IDIGNORE, "&Ignore"}, {IDYES, "&Yes"},      {IDNO, "&No"},
};

const char* CaptionOf(int id) {
  for (const ButtonText& text : kButtonTexts) {
    if (text.id == id) return text.caption;
  }
  // An id outside the table gives a button without a caption rather than a null pointer.
  return "";
}

// Returns null when the flags name no standard icon; the form then makes no icon and starts the
// text at the left margin.
const char* IconOf(UINT flags) {
  switch (flags & MB_ICONMASK) {
    case MB_ICONHAND:
      return IDI_HAND;
    case MB_ICONQUESTION:
      return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
      return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
      return IDI_ASTERISK;
    default:
      return nullptr;
  }
}

// The answer of Escape and the close box: Cancel when the box has it, OK in an OK box, else none.
int EscapeAnswerOf(const std::vector<int>& buttons) {
  if (std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end()) return IDCANCEL;
  if (buttons.size() == 1 && buttons[0] == IDOK) return IDOK;
  // Yes/No and Abort/Retry/Ignore boxes end up here. Dispatch and Fallback both read 0 as "no such
  // answer".
  return 0;
}

// The box's icon, drawn from the standard icons.
class BoxIcon final : public TGraphicControl {
 public:
  BoxIcon(TComponent* owner, HICON icon) : TGraphicControl(owner), icon_(icon) {}

 protected:
  void Paint() override { DrawIcon(Canvas()->Handle(), 0, 0, icon_); }

 private:
  HICON icon_;
};

using MessageLabel = TMessageTextLabel<TLabel>;

// The fixed rectangle serves only when there is no Screen to ask.
TRect WorkArea() { return Screen ? Screen->WorkAreaRect() : Rect(0, 0, 1024, 768); }

// The controls are created with the form as owner, so label_ and default_ point to things the form
// deletes.
class MessageForm final : public TForm {
 public:
  MessageForm(const std::string& text, const std::string& caption, UINT flags)
      : TForm(nullptr, CreateNewTag{}), buttons_(platform::MessageBoxButtons(flags)) {
    // Needs buttons_, which the initializer list has filled by now.
    escapeAnswer_ = EscapeAnswerOf(buttons_);
    BeginLoading();
    SetName("MessageBox");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetCaption(caption);
    SetAutoScroll(false);
    SetPosition(poDesigned);
    KeyPreview = false;
    int textLeft = kMargin;
    int contentBottom = kMargin;
    if (const char* name = IconOf(flags)) {
      if (HICON icon = LoadIcon(nullptr, name)) {
        auto* image = new BoxIcon(this, icon);
        image->SetName("Icon");
        image->SetBounds(kMargin, kMargin, kIconSize, kIconSize);
        image->SetParent(this);
        // With an icon the text starts at 12 + 32 + 12 = 56 instead of 12.
        textLeft += kIconSize + kMargin;
        contentBottom = kMargin + kIconSize;
      }
    }
    label_ = new MessageLabel(this);
    label_->SetName("Text");
    // An ampersand in the message is shown as typed, not taken as an access key mark.
    label_->SetShowAccelChar(false);
    label_->SetWordWrap(true);
    label_->SetBounds(textLeft, kMargin, kMaxTextWidth, 13);
    label_->SetCaption(text);
    label_->SetParent(this);
    // default_ stays null when no button carries this id, so its users test it first.
    const int defaultId = platform::DefaultButtonFor(flags);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      auto* button = new PushButton(this);
      button->ModalResult = buttons_[i];
      button->SetCaption(CaptionOf(buttons_[i]));
      button->SetName("Button" + std::to_string(i + 1));
      button->Default = buttons_[i] == defaultId;
      button->SetParent(this);
      if (button->Default) default_ = button;
    }
    EndLoading();
    // However long the text, the box stays within the screen's work area.
    HandleNeeded();
    const TRect work = WorkArea();
    const int frameWidth = Width() - ClientWidth(), frameHeight = Height() - ClientHeight();
    // On a screen 320 wide with a 6-pixel frame and an icon, 320 - 6 - 56 - 12 gives 246; on a
    // wide one the limit of 420 holds. The floor of 40 keeps the width positive.
    label_->SetWidth(std::max(40, std::min(kMaxTextWidth, int(work.right - work.left) - frameWidth - textLeft - kMargin)));
    // The label measures its wrapped text once it is loaded.
    label_->AdjustBounds();
    // Too many lines for the screen: those that fit show, the rest is cut (and logged).
    const int textRoom = std::max(13, int(work.bottom - work.top) - frameHeight - 2 * kMargin - 4 - kButtonHeight - kMargin);
    // With a work area 768 high and a 26-pixel frame, 768 - 26 - 24 - 4 - 23 - 12 leaves 679 for
    // the text.
    if (label_->Height() > textRoom) {
      kClassicMessageBoxLog.printf("\"%s\": a message %d pixels high is cut to the %d the screen leaves", caption.c_str(), label_->Height(), textRoom);
      // Goes off before the height is set, since a label that sizes itself would go back to its
      // measured height.
      label_->SetAutoSize(false);
      label_->SetHeight(textRoom);
    }
    // A short text stands centred beside the icon.
    if (contentBottom > kMargin && label_->Height() < kIconSize) label_->SetTop(kMargin + (kIconSize - label_->Height()) / 2);
    contentBottom = std::max(contentBottom, label_->Top() + label_->Height());
    // Three buttons take 3 * 75 + 2 * 6 = 237 pixels, so the client area is at least 261 wide even
    // for a one-word text.
    const int buttonsWidth = int(buttons_.size()) * kButtonWidth + int(buttons_.size() - 1) * kButtonGap;
    const int clientWidth = std::max(label_->Left() + label_->Width() + kMargin, buttonsWidth + 2 * kMargin);
    int left = (clientWidth - buttonsWidth) / 2;
    const int buttonsTop = contentBottom + kMargin + 4;
    for (int i = 0; i < ControlCount(); ++i) {
      // The cast passes over the icon and the label, which are children of the same form.
      if (auto* button = dynamic_cast<PushButton*>(Controls(i))) {
        button->SetBounds(left, buttonsTop, kButtonWidth, kButtonHeight);
        left += kButtonWidth + kButtonGap;
      }
    }
    SetClientWidth(clientWidth);
    SetClientHeight(buttonsTop + kButtonHeight + kMargin);
  }

  // The answer the box gives when its loop ends without a button (the application ending).
  int Fallback() const { return escapeAnswer_ ? escapeAnswer_ : buttons_.front(); }
  // Tells a real button's id from other results the modal loop may end with.
  bool IsAnswer(int id) const { return std::find(buttons_.begin(), buttons_.end(), id) != buttons_.end(); }

  // Centred on the active form when one shows, else on the screen's work area.
  void PlaceCentred() {
    HandleNeeded();
    TRect area = Screen ? Screen->WorkAreaRect() : Rect(0, 0, 1024, 768);
    TForm* active = Screen ? Screen->ActiveForm() : nullptr;
    // A minimized form has no useful rectangle to centre on, so the work area stays in use.
    if (active && active != this && active->Visible() && active->WindowState() != wsMinimized) area = active->BoundsRect();
    int left = area.left + (area.right - area.left - Width()) / 2;
    int top = area.top + (area.bottom - area.top - Height()) / 2;
    if (Screen) {
      const TRect work = Screen->WorkAreaRect();
      // Taking the minimum first and the maximum last lets the left edge win when the box is wider
      // than the work area. A 400-wide box centred on a form spanning 900 to 1100 would start at
      // 800; a work area ending at 1024 pulls it to 624.
      left = std::max(int(work.left), std::min(left, int(work.right) - Width()));
      top = std::max(int(work.top), std::min(top, int(work.bottom) - Height()));
    }
    SetBounds(left, top, Width(), Height());
  }

  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case CM_DIALOGKEY:
        if (message.WParam == VK_RETURN) {
          auto* focused = dynamic_cast<PushButton*>(ActiveControl());
          // A focused button takes Enter ahead of the default one.
          if (PushButton* button = focused ? focused : default_) button->Click();
          message.Result = 1;
          return;
        }
        if (message.WParam == VK_ESCAPE) {
          if (escapeAnswer_) ModalResult = escapeAnswer_;
          // The key counts as handled even when the box has no answer for Escape.
          message.Result = 1;
          return;
        }
        break;
      case WM_CLOSE:
        // A box without Cancel can only be answered by its buttons.
        if (escapeAnswer_) ModalResult = escapeAnswer_;
        // Returning here keeps the message from TForm; only ModalResult ends the loop.
        message.Result = 0;
        return;
      default:
        break;
    }
    TForm::Dispatch(message);
  }

 protected:
  // The focus starts on the default button.
  void DoShow() override {
    if (default_ && default_->CanFocus()) SetActiveControl(default_);
    TForm::DoShow();
  }

 private:
  std::vector<int> buttons_;
  int escapeAnswer_ = 0;
  TLabel* label_ = nullptr;
  PushButton* default_ = nullptr;
};

}  // namespace

namespace platform {

int ClassicMessageBox::Show(const std::string& text, const std::string& caption, UINT flags) {
  // Without a host or a Screen no form can be shown, so this test precedes everything that touches
  // one.
  if (!CurrentHost() || !Screen) return ConsoleMessageBox().Show(text, caption, flags);
  // Forms belong to the application's thread; a box asked for elsewhere cannot show.
  if (Application && Application->ThreadId() && Application->ThreadId() != GetCurrentThreadId()) {
    kClassicMessageBoxLog("a box asked for outside the application's thread is answered with its default button");
    return ConsoleMessageBox().Show(text, caption, flags);
  }
  const std::string title = !caption.empty() ? caption : (Application && !Application->Title().empty() ? Application->Title() : "Error");
  TOwnedComponent<MessageForm> form(new MessageForm(text, title, flags));
  // Called by hand because a plain new runs the constructor only.
  form->AfterConstruction();
  form->PlaceCentred();
  // The icon bits double as the sound type.
  MessageBeep(flags & MB_ICONMASK);
  const int result = form->ShowModal();
  // Anything but a button of this box is replaced by Fallback, so the caller gets only ids it
  // offered.
  if (form->IsAnswer(result)) return result;
  kClassicMessageBoxLog.printf("\"%s\" ended without an answer; taken as %d", title.c_str(), form->Fallback());
  return form->Fallback();
}

}  // namespace platform
