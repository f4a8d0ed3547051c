// The preview and sound dialogs: the strip each adds to the file dialog's form, and how the
// components hand it the application's handlers.
#include "skin/shell/PreviewDialogs.h"

#include "DialogParts.h"
#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/ToolBar.h"

namespace {

// Builds the forms of the preview and sound dialogs, each the plain file dialog form with one more
// strip above its bottom panel, and the components that run them. A component creates its form in
// CreateForm, sizes it through DefaultHeight and passes the application's handlers to the strip in
// AfterFilter. Each save component derives from its open one and changes just saveMode_ and the
// title, so both share one form class.
constexpr int kPreviewDialogWidth = 450;
constexpr int kPreviewBaseHeight = 290;
constexpr int kSoundStripHeight = 25;

// A strip aligned to the bottom and placed above the bottom panel, so that it stays between that
// panel and the file list.
void PlaceAboveBottomPanel(TspOpenDlgForm& form, TControl* strip, int height) {
  // The base form's constructor must have made BottomPanel, as the strip is measured from its top:
  // with that top at 240 and a height of 40, the strip starts at 200. The bounds come before the
  // alignment because the position decides the order among bottom-aligned controls.
  strip->SetBounds(0, form.BottomPanel->Top() - height, form.ClientWidth(), height);
  strip->SetAlign(alBottom);
}

// The form owns the button and the bar shows it. left matters although the button is left-aligned,
// since it settles the order along the bar.
TspSkinSpeedButton* AddSoundButton(TspOpenDlgForm& form, TspSkinToolBar* bar, const char* glyph, bool flat,
                                   int left) {
  TspSkinSpeedButton* button = SkinDialogs::AddToolButton(&form, bar, glyph, "", flat);
  button->SetShowHint(false);
  button->SetBounds(left, 0, 25, kSoundStripHeight);
  button->SetAlign(alLeft);
  return button;
}

}  // namespace

TspOpenPreviewDlgForm::TspOpenPreviewDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData,
                                             bool flatToolButtons)
    : TspOpenDlgForm(owner, saveMode, ctrlSkinData, flatToolButtons) {
  PaintPanel = new TspSkinPaintPanel(this);
  PaintPanel->SetName("PaintPanel");
  PaintPanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  // The 40 holds only until AfterFilter sets the height to PaintPanelSize.
  PlaceAboveBottomPanel(*this, PaintPanel, 40);
  PaintPanel->SetParent(this);
}

TspOpenSoundDlgForm::TspOpenSoundDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData,
                                         bool flatToolButtons)
    : TspOpenDlgForm(owner, saveMode, ctrlSkinData, flatToolButtons) {
  SoundToolBar = new TspSkinToolBar(this);
  SoundToolBar->SetName("SoundToolBar");
  SoundToolBar->SetBorderStyle(TspSkinBorderStyle::bvNone);
  SoundToolBar->SetDefaultHeight(kSoundStripHeight);
  SoundToolBar->SetFlat(flatToolButtons);
  PlaceAboveBottomPanel(*this, SoundToolBar, kSoundStripHeight);
  SoundToolBar->SetParent(this);
  // Each button is 25 wide, so the lefts 0 and 25 put Stop directly to the right of Play.
  PlayButton = AddSoundButton(*this, SoundToolBar, "SP_PLAY", flatToolButtons, 0);
  StopButton = AddSoundButton(*this, SoundToolBar, "SP_STOP", flatToolButtons, 25);
}

// ---- The preview components ----

TspSkinOpenPreviewDialog::TspSkinOpenPreviewDialog(TComponent* owner)
    : TspSkinCustomFileDialog(owner, "Open file", kPreviewDialogWidth) {}

// The inherited constructor sets the title for opening, so it is replaced here. CreateForm reads
// saveMode_ later, when the form is made, so setting it in the body is early enough.
TspSkinSavePreviewDialog::TspSkinSavePreviewDialog(TComponent* owner) : TspSkinOpenPreviewDialog(owner) {
  saveMode_ = true;
  SetTitle("Save file");
}

TspOpenDlgForm* TspSkinOpenPreviewDialog::CreateForm() {
  return TForm::Create<TspOpenPreviewDlgForm>(Application, saveMode_, CtrlSkinData(), ToolButtonsTransparent);
}

// The panel's height is added to the base height: a PaintPanelSize of 200 gives 490.
int TspSkinOpenPreviewDialog::DefaultHeight() const { return PaintPanelSize + kPreviewBaseHeight; }

void TspSkinOpenPreviewDialog::AfterFilter(TspOpenDlgForm& base) {
  // The cast holds because CreateForm makes this form class; an override that creates another form
  // must replace this method too.
  auto& form = static_cast<TspOpenPreviewDlgForm&>(base);
  form.PaintPanel->SetHeight(PaintPanelSize);
  form.PaintPanel->OnPanelPaint = OnPreviewPanelPaint;
}

void TspSkinOpenPreviewDialog::PreviewPanelRePaint() {
  // Form() may be null, and the call then does nothing, so the application need not check first.
  if (TspOpenPreviewDlgForm* form = Form()) form->PaintPanel->Repaint();
}

// ---- The sound components ----

TspSkinOpenSoundDialog::TspSkinOpenSoundDialog(TComponent* owner)
    : TspSkinCustomFileDialog(owner, "Open sound", kPreviewDialogWidth) {}

TspSkinSaveSoundDialog::TspSkinSaveSoundDialog(TComponent* owner) : TspSkinOpenSoundDialog(owner) {
  saveMode_ = true;
  SetTitle("Save file");
}

TspOpenDlgForm* TspSkinOpenSoundDialog::CreateForm() {
  return TForm::Create<TspOpenSoundDlgForm>(Application, saveMode_, CtrlSkinData(), ToolButtonsTransparent);
}

int TspSkinOpenSoundDialog::DefaultHeight() const { return PaintPanelSize + kPreviewBaseHeight; }

void TspSkinOpenSoundDialog::AfterFilter(TspOpenDlgForm& base) {
  auto& form = static_cast<TspOpenSoundDlgForm&>(base);
  form.PlayButton->OnClick = OnPlayButtonClick;
  form.StopButton->OnClick = OnStopButtonClick;
}

void TspSkinOpenSoundDialog::AfterModal(TspOpenDlgForm&) {
  // Whatever ended the dialog, the application stops what it plays.
  if (OnStopButtonClick) OnStopButtonClick(this);
}
