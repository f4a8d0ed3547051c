// The skinned picture dialogs: TspSkinOpenPictureDialog and TspSkinSavePictureDialog, whose
// TspOpenPictureDlgForm shows the selected picture in a pane beside the file list, scrolled or
// stretched, and remember the stretch state and the pane's width from one Execute to the next.
#pragma once

#include <string>

#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/shell/SkinFileDialog.h"
#include "vcl/Forward.h"

class TspOpenPictureDlgForm : public TspOpenDlgForm {
 public:
  TspOpenPictureDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData, bool flatToolButtons);

  // The name edit follows the selection (empty for a folder or none) and the preview loads it.
  void FLVChange(TObject* sender, TListItem* item, TItemChange change) override;
  void StretchButtonClick(TObject* sender);
  // Shows `fileName` in the preview. The picture's error (EInvalidGraphic for a format it cannot
  // read, the file's error otherwise) passes on, and the previous picture stays.
  void LoadPreview(const std::string& fileName);
  // The stretch button's state applied to the image.
  void ApplyStretch();

  TspSkinPanel* PreviewPanel = nullptr;
  TspSkinScrollBar* PreviewVScrollBar = nullptr;
  TspSkinScrollBar* PreviewHScrollBar = nullptr;
  TspSkinScrollBox* ScrollBox = nullptr;
  TImage* Image = nullptr;
  TspSkinSplitter* Splitter = nullptr;
  TspSkinSpeedButton* StretchButton = nullptr;

 private:
  // Unstretched, the image takes the picture's size and the box its scroll range.
  void FitImage();
  // The file last shown or tried, so that one selection loads (and fails) once.
  std::string previewed_;
};

class TspSkinOpenPictureDialog : public TspSkinCustomFileDialog {
 public:
  explicit TspSkinOpenPictureDialog(TComponent* owner);

  using TspSkinCustomFileDialog::CheckFileExists;
  using TspSkinCustomFileDialog::MultiSelection;
  using TspSkinCustomFileDialog::OverwritePromt;
  // The preview starts stretched.
  bool StretchPicture = false;

  TspOpenPictureDlgForm* Form() const { return static_cast<TspOpenPictureDlgForm*>(TspSkinCustomFileDialog::Form()); }
  // Carried from one Execute to the next.
  bool StretchState() const { return stretched_; }
  int PreviewWidth() const { return previewWidth_; }

 protected:
  TspOpenDlgForm* CreateForm() override;
  void AfterFilter(TspOpenDlgForm& form) override;
  void BeforeShow(TspOpenDlgForm& form) override;
  void AfterModal(TspOpenDlgForm& form) override;

 private:
  bool stretched_ = false;
  int previewWidth_ = 190;
};

class TspSkinSavePictureDialog : public TspSkinOpenPictureDialog {
 public:
  explicit TspSkinSavePictureDialog(TComponent* owner);
};
