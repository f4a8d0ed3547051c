// The about box: product name, version, copyright and the web-site and support links.
#pragma once

#include <memory>

#include "app/AppForm.h"

class TExURLLabel;
class TspSkinPanel;
namespace SkinControls {
class TspBarKeyboard;
}

namespace tarnwick {

class TAboutForm : public TAppDialog {
 public:
  explicit TAboutForm(TComponent* owner);
  ~TAboutForm() override;

  TspSkinStdLabel* lblNameAndCopy = nullptr;
  TspSkinStdLabel* lblVersion = nullptr;
  TspSkinButton* btnClose = nullptr;
  TspSkinPanel* pnlInfo = nullptr;
  TspSkinStdLabel* lblCopyright = nullptr;
  TExURLLabel* lblSiteURL = nullptr;
  TExURLLabel* lblSupportMail = nullptr;

 private:
  // The links hold no focus: the panel that holds them is one Tab stop whose arrows walk them.
  std::unique_ptr<SkinControls::TspBarKeyboard> linkKeys_;
};

}  // namespace tarnwick
