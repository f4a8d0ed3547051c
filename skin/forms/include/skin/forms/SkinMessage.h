// Skinned message dialogs: TspSkinMessage builds a TspMessageForm in code for each question (icon,
// message, a row of skinned buttons, an optional "show again" box), shows it modally and frees it;
// TspSkinMessageBox puts it behind the message-box service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/forms/Forward.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"
#include "win32/MessageBoxService.h"

// The dialog of one message: a frame-mode skinned form without border icons, centred on the screen.
class TspMessageForm : public TForm {
 public:
  explicit TspMessageForm(TComponent* owner);

  // Help on the form's help context: from its own help file when it has one, else the application's.
  void HelpButtonClick(TObject* sender);

  TspSkinnedForm* SkinnedForm() const { return skinnedForm_; }
  // Parts of the dialog; none where the dialog has no such part.
  TspSkinStdLabel* MessageLabel() const { return message_; }
  TImage* Image() const { return image_; }
  TspSkinCheckRadioBox* CheckBox() const { return checkBox_; }
  TspSkinButton* Button(TMsgDlgBtn button) const;
  TspSkinButton* DefaultButton() const;

 protected:
  // Enter answers the default button: the focus starts there.
  void DoShow() override;

 private:
  friend class TspSkinMessage;
  TspSkinnedForm* skinnedForm_ = nullptr;
  TspSkinStdLabel* message_ = nullptr;
  TImage* image_ = nullptr;
  TspSkinCheckRadioBox* checkBox_ = nullptr;
};

namespace spMessages {
// The caption of a button and of a message type: the text table of `ctrlSkin` when it has one (an
// absent key gives an empty text), else the built-in text; the custom type has none.
std::string GetButtonCaption(const TspSkinData* ctrlSkin, TMsgDlgBtn button);
std::string GetMessageCaption(const TspSkinData* ctrlSkin, TMsgDlgType type);
// The modal result a button gives (Help gives none).
int ButtonModalResult(TMsgDlgBtn button);
}  // namespace spMessages

class TspSkinMessage : public TComponent {
 public:
  explicit TspSkinMessage(TComponent* owner);
  ~TspSkinMessage() override;

  // The skin of the dialog's frame.
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  // The skin of its label, buttons and check box, and the source of its texts.
  TspSkinData* CtrlSkinData() const { return ctrlSkinData_; }
  void SetCtrlSkinData(TspSkinData* value);
  // Adds the "do not display this message again" box.
  bool ShowAgainFlag = false;
  // Whether the message should show next time. The box starts ticked when this is false, and each
  // dialog writes the box back here, so that the caller keeps the answer between calls.
  bool ShowAgainFlagValue = false;
  bool AlphaBlend = false;
  bool AlphaBlendAnimation = false;
  std::uint8_t AlphaBlendValue = 200;
  std::string ButtonSkinDataName = "button";
  std::string MessageLabelSkinDataName = "stdlabel";
  // Fonts of the message and the box, and of the buttons; copied on assignment.
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  TFont* DefaultButtonFont() const { return defaultButtonFont_.get(); }
  void SetDefaultButtonFont(const TFont* value);
  bool UseSkinFont = true;

  // Each shows a modal dialog and returns the pressed button's modal result.
  int MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
  int MessageDlgHelp(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                     const std::string& helpFile);
  int MessageDlg2(const std::string& message, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons,
                  int helpContext);
  int MessageDlgHelp2(const std::string& message, const std::string& caption, TMsgDlgType type,
                      TMsgDlgButtons buttons, int helpContext, const std::string& helpFile);
  // The icon is image `imageIndex` of `images`; none without a list or with an index outside it.
  int CustomMessageDlg(const std::string& message, const std::string& caption, TCustomImageList* images,
                       int imageIndex, TMsgDlgButtons buttons, int helpContext);
  int CustomMessageDlgHelp(const std::string& message, const std::string& caption, TCustomImageList* images,
                           int imageIndex, TMsgDlgButtons buttons, int helpContext, const std::string& helpFile);

  // The dialogs of those calls, built and not shown: the caption of the type (the custom type takes
  // the application's title), the given caption, and the custom icon.
  TOwnedComponent<TspMessageForm> CreateMessageForm(const std::string& message, TMsgDlgType type,
                                                    TMsgDlgButtons buttons);
  TOwnedComponent<TspMessageForm> CreateMessageForm2(const std::string& message, const std::string& caption,
                                                     TMsgDlgType type, TMsgDlgButtons buttons);
  TOwnedComponent<TspMessageForm> CreateCustomMessageForm(const std::string& message, const std::string& caption,
                                                          TCustomImageList* images, int imageIndex,
                                                          TMsgDlgButtons buttons);
  // Shows a built dialog modally with its help context and file, takes the box's state into
  // ShowAgainFlagValue (also when showing failed) and frees the dialog; the modal result.
  int ShowMessageForm(TOwnedComponent<TspMessageForm> form, int helpContext, const std::string& helpFile);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct Icon;
  TOwnedComponent<TspMessageForm> Build(const std::string& message, const std::string& caption, const Icon& icon,
                                        TMsgDlgButtons buttons);
  int ButtonHeight() const;

  TspSkinData* skinData_ = nullptr;
  TspSkinData* ctrlSkinData_ = nullptr;
  std::unique_ptr<TFont> defaultFont_;
  std::unique_ptr<TFont> defaultButtonFont_;
};

// The message-box service over a skinned message dialog: the icon flags pick the type, the button
// flags the buttons and the default one; the answer is the pressed button's id. Shown only on the
// application's thread with a host; otherwise answered as ConsoleMessageBox does.
class TspSkinMessageBox final : public platform::MessageBoxService {
 public:
  // The two skins are followed until they go.
  TspSkinMessageBox(TspSkinData* skinData, TspSkinData* ctrlSkinData);
  ~TspSkinMessageBox() override;
  int Show(const std::string& text, const std::string& caption, UINT flags) override;
  TspSkinMessage* Message() const { return message_.get(); }

  // The dialog type of the icon flags (none: the custom type) and the buttons of the button flags.
  static TMsgDlgType TypeOf(UINT flags);
  static TMsgDlgButtons ButtonsOf(UINT flags);

 private:
  TOwnedComponent<TspSkinMessage> message_;
};

// Puts a skinned message box with these skins in place of the platform's own (the console answer
// or the classic box) where a display shows windows; a box someone else installed (a test's
// recording fake) stays. True when it was installed.
bool InstallSkinMessageBox(TspSkinData* skinData, TspSkinData* ctrlSkinData);
