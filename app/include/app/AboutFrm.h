// The about box: product name, version, copyright and the web-site and support links.
#pragma once

#include "app/AppForm.h"

class TExURLLabel;
class TspSkinPanel;

namespace tarnwick {

class TAboutForm : public TAppDialog {
 public:
  explicit TAboutForm(TComponent* owner);

  TspSkinStdLabel* lblNameAndCopy = nullptr;
  TspSkinStdLabel* lblVersion = nullptr;
  TspSkinButton* btnClose = nullptr;
  TspSkinPanel* pnlInfo = nullptr;
  TspSkinStdLabel* lblCopyright = nullptr;
  TExURLLabel* lblSiteURL = nullptr;
  TExURLLabel* lblSupportMail = nullptr;
};

}  // namespace tarnwick
