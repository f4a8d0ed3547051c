// The preview and sound dialogs, which leave the selected file to the application: the preview
// dialogs (TspSkinOpenPreviewDialog, TspSkinSavePreviewDialog) add a strip that it paints, the sound
// dialogs (TspSkinOpenSoundDialog, TspSkinSaveSoundDialog) Play and Stop buttons whose clicks go to
// it, with one more Stop when the dialog closes.
#pragma once

#include "skin/controls/PaintPanel.h"
#include "skin/shell/SkinFileDialog.h"

class TspSkinToolBar;

class TspOpenPreviewDlgForm : public TspOpenDlgForm {
 public:
  TspOpenPreviewDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData, bool flatToolButtons);

  // Between the file list and the bottom panel.
  TspSkinPaintPanel* PaintPanel = nullptr;
};

class TspOpenSoundDlgForm : public TspOpenDlgForm {
 public:
  TspOpenSoundDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData, bool flatToolButtons);

  // Between the file list and the bottom panel, 25 high.
  TspSkinToolBar* SoundToolBar = nullptr;
  TspSkinSpeedButton* PlayButton = nullptr;
  TspSkinSpeedButton* StopButton = nullptr;
};

class TspSkinOpenPreviewDialog : public TspSkinCustomFileDialog {
 public:
  explicit TspSkinOpenPreviewDialog(TComponent* owner);

  using TspSkinCustomFileDialog::CheckFileExists;
  using TspSkinCustomFileDialog::MultiSelection;
  using TspSkinCustomFileDialog::OnFolderChange;
  using TspSkinCustomFileDialog::OverwritePromt;
  // Height of the painted strip; the default client height is this + 290.
  int PaintPanelSize = 40;
  // Paints the strip: its canvas and the rectangle to paint.
  TspPaintPanelEvent OnPreviewPanelPaint;

  // While Execute runs, repaints the strip at once (calling OnPreviewPanelPaint); else nothing.
  void PreviewPanelRePaint();
  TspOpenPreviewDlgForm* Form() const { return static_cast<TspOpenPreviewDlgForm*>(TspSkinCustomFileDialog::Form()); }

 protected:
  TspOpenDlgForm* CreateForm() override;
  int DefaultHeight() const override;
  void AfterFilter(TspOpenDlgForm& form) override;
};

class TspSkinSavePreviewDialog : public TspSkinOpenPreviewDialog {
 public:
  explicit TspSkinSavePreviewDialog(TComponent* owner);
};

class TspSkinOpenSoundDialog : public TspSkinCustomFileDialog {
 public:
  explicit TspSkinOpenSoundDialog(TComponent* owner);

  using TspSkinCustomFileDialog::CheckFileExists;
  using TspSkinCustomFileDialog::MultiSelection;
  using TspSkinCustomFileDialog::OnFolderChange;
  using TspSkinCustomFileDialog::OverwritePromt;
  // Only the default client height (this + 290); the button strip stays 25 high.
  int PaintPanelSize = 40;
  // Sender: the Play button.
  TNotifyEvent OnPlayButtonClick;
  // Sender: the Stop button, and the component once more right after the dialog closes.
  TNotifyEvent OnStopButtonClick;

  TspOpenSoundDlgForm* Form() const { return static_cast<TspOpenSoundDlgForm*>(TspSkinCustomFileDialog::Form()); }

 protected:
  TspOpenDlgForm* CreateForm() override;
  int DefaultHeight() const override;
  void AfterFilter(TspOpenDlgForm& form) override;
  void AfterModal(TspOpenDlgForm& form) override;
};

class TspSkinSaveSoundDialog : public TspSkinOpenSoundDialog {
 public:
  explicit TspSkinSaveSoundDialog(TComponent* owner);
};
