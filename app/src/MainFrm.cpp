// The main window in its first form: the main skin's face in client mode.
#include "app/MainFrm.h"

#include <filesystem>
#include <system_error>

#include "app/ResourceFrm.h"
#include "app/Settings.h"
#include "engine/Common.h"
#include "engine/LastSettings.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/IniFiles.h"
#include "win32/Log.h"

namespace tarnwick {

namespace {

const platform::Logger kLog("app");
// The main skin's picture.
constexpr int kWidth = 785, kHeight = 521;

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TAppForm(owner) {
  BeginLoading();
  SetName("MainForm");
  SetCaption("Tarnwick");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetAutoScroll(false);
  SetClientWidth(kWidth);
  SetClientHeight(kHeight);
  skinnedForm_ = new TspSkinnedForm(this);
  skinnedForm_->SetName("spSkinnedForm");
  skinnedForm_->SetSupportNCArea(false);
  skinnedForm_->SetSkinData(ResourceForm ? ResourceForm->MainSkinData : nullptr);
  EndLoading();

  TIniFile ini(LastSettingsFileName());
  CurrentOutputFolder = ReadLastText(ini, "OutputFolder");
  previewMovie_ = ReadLastYesNo(ini, "PreviewMovie");
  // A remembered folder that went away is made again.
  std::error_code error;
  if (!CurrentOutputFolder.empty() && !std::filesystem::create_directories(CurrentOutputFolder, error) && error)
    kLog.printf("output folder %s could not be made: %s", CurrentOutputFolder.c_str(), error.message().c_str());
}

TMainForm::~TMainForm() {
  WriteLastSettingsGuarded([this](TIniFile& ini) {
    WriteLastText(ini, "OutputFolder", CurrentOutputFolder);
    WriteLastYesNo(ini, "PreviewMovie", previewMovie_);
  });
}

}  // namespace tarnwick
