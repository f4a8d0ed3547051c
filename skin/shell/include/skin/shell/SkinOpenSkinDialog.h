// The skin file dialog: TspOpenSkinDialog lets the user choose a compressed (".skn") or INI skin,
// and its TspOpenSkinDlgForm shows a small skinned window with one button in the chosen skin,
// loaded into a private skin so that the caller's skins are never touched.
#pragma once

#include <string>

#include "skin/shell/SkinFileDialog.h"

class TImage;
class TspSkinButton;
class TspSkinnedForm;

class TspOpenSkinDlgForm : public TspOpenDlgForm {
 public:
  TspOpenSkinDlgForm(TComponent* owner, TspSkinData* ctrlSkinData, bool flatToolButtons);

  // The name edit follows the selection and the sample shows the selected skin.
  void FLVChange(TObject* sender, TListItem* item, TItemChange change) override;
  void OpenButtonClick(TObject* sender) override;
  void FLVDBLClick(TObject* sender) override;
  // Loads `fileName` into the sample's skin by the filter entry (counted from 1): compressed for
  // CompressedFilterIndex, INI for UnCompressedFilterIndex, nothing for any other. Then shows the
  // sample exactly when that skin is loaded. A load error passes on and leaves the sample as it was.
  void LoadSample(const std::string& fileName, int filterEntry);

  TspSkinPanel* SamplePanel = nullptr;
  // The sample window, never shown: SampleImage shows its picture, scaled down to fit the pane
  // with its aspect kept.
  TForm* SampleForm = nullptr;
  TImage* SampleImage = nullptr;
  // Owned by the form, apart from the caller's skins.
  TspSkinData* SampleSkin = nullptr;
  TspSkinButton* SampleButton = nullptr;
  TspSkinnedForm* SampleSkinnedForm = nullptr;
  int CompressedFilterIndex = 1;
  int UnCompressedFilterIndex = 2;

 private:
  void PictureSample();
  // The file and entry last loaded or tried, so that one selection loads (and fails) once.
  std::string sampled_;
  int sampledEntry_ = 0;
};

class TspOpenSkinDialog : public TspSkinCustomFileDialog {
 public:
  explicit TspOpenSkinDialog(TComponent* owner);

  // Filter entries (from 1) whose files are compressed skins and skin INI files.
  int CompressedFilterIndex = 1;
  int UnCompressedFilterIndex = 2;

  TspOpenSkinDlgForm* Form() const { return static_cast<TspOpenSkinDlgForm*>(TspSkinCustomFileDialog::Form()); }

 protected:
  TspOpenDlgForm* CreateForm() override;
  void BeforeShow(TspOpenDlgForm& form) override;
};
