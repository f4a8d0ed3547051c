// The main window's Ex controls and its preview image: the preview panel, the hint line.
#include "MainFrmLayout.h"
#include "app/MainFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "ex/ExLabel.h"
#include "ex/ExPanel.h"
#include "skin/forms/SkinnedForm.h"

namespace tarnwick {

using namespace Bmp32;

// Builds the preview panel with its image, and the hint label. The form passed as owner frees all
// three, so the members are plain pointers.
void TMainForm::CreateExControls(TspSkinData*) {
  PreviewPanel = new TExPanel(this);
  PreviewPanel->SetName("PreviewPanel");
  PreviewPanel->SetCaption("");
  PlaceMainFormControl(PreviewPanel);
  PreviewPanel->SetParent(this);
  PreviewImage = new TImage32(this);
  PreviewImage->SetName("PreviewImage");
  PreviewImage->SetAlign(alClient);
  PreviewImage->SetScaleMode(smResize);
  PreviewImage->SetBitmapAlign(baCenter);
  PreviewImage->SetColor(TColor(0x555555));
  // A frame assigned later brings its own filter with it.
  PreviewImage->Bitmap()->SetStretchFilter(sfMitchell);
  PreviewImage->SetParent(PreviewPanel);

  lblHintMessage = new TExLabel(this);
  lblHintMessage->SetName("lblHintMessage");
  // Captions vary from a short hint to a pair of full paths, so the label must not resize itself
  // to fit them.
  lblHintMessage->SetAutoSize(false);
  lblHintMessage->SetTransparent(true);
  lblHintMessage->Font()->SetColor(clWhite);
  PlaceMainFormControl(lblHintMessage);
  lblHintMessage->SetParent(this);
}

// Needs both controls to exist, so it must run after CreateExControls.
void TMainForm::LinkExControlsToAreas() {
  DSF->LinkControlToArea("PreviewArea", PreviewPanel);
  DSF->LinkControlToArea("HintMessageArea", lblHintMessage);
}

// The image is the panel's child and hides with it, keeping its bitmap.
void TMainForm::SetPreviewPanelVisible(bool visible) { PreviewPanel->SetVisible(visible); }

// GetLongHint takes the part after "|": a job row's hint gives its one-line source and output
// pair. During a run the next progress tick overwrites it.
void TMainForm::ShowApplicationHint() { lblHintMessage->SetCaption(GetLongHint(Application->Hint())); }

}  // namespace tarnwick
