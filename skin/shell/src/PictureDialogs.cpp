// The skinned picture dialogs: the preview pane added to the file dialog's form, the picture loaded
// for each selection, the stretch toggle, and what the components carry between calls.
#include "skin/shell/PictureDialogs.h"

#include <algorithm>

#include "DialogParts.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/controls/Bevel.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/controls/Splitters.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/PathRoutines.h"
#include "skin/shell/ShellComboBox.h"
#include "skin/shell/ShellListView.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kPictureDialogWidth = 550;
constexpr int kPicturePaneWidth = 200;
constexpr int kPictureToolButtonWidth = 27;
// Description and mask alternate between the bars, and a semicolon joins several patterns within
// one mask.
constexpr const char* kPictureFilter =
    "All (*.bmp;*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

}  // namespace

TspOpenPictureDlgForm::TspOpenPictureDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData,
                                             bool flatToolButtons)
    : TspOpenDlgForm(owner, saveMode, ctrlSkinData, flatToolButtons) {
  // The base constructor has already built the whole file dialog; everything below moves its
  // controls or adds to them, measured from this width.
  const int width = ClientWidth();

  // The stretch toggle takes the tool row's right end; the other buttons and the combo make room.
  for (TControl* control : std::initializer_list<TControl*>{ViewMenuButton, ToolSpacer2, NewFolderToolButton,
                                                            UpToolButton, BackToolButton})
    control->SetLeft(control->Left() - kPictureToolButtonWidth);
  FolderComboBox->SetWidth(std::max(20, FolderComboBox->Width() - kPictureToolButtonWidth));
  StretchButton = SkinDialogs::AddToolButton(this, ToolBar, "SP_STRETCH",
                                             SkinDialogs::Text(ctrlSkinData, "MSG_BTN_STRETCH_HINT"), flatToolButtons);
  StretchButton->SetLeft(width - kPictureToolButtonWidth);
  StretchButton->SetAnchors(TAnchors{akTop, akRight});
  // A group of its own together with AllowAllUp lets this single button stay down and be released
  // by a second click.
  StretchButton->SetGroupIndex(2);
  StretchButton->SetAllowAllUp(true);
  StretchButton->OnClick = [this](TObject* s) { StretchButtonClick(s); };

  // The bottom row keeps a fixed layout: only Cancel follows the right edge.
  FileNameEdit->SetBounds(70, 10, 280, FileNameEdit->Height());
  FileNameEdit->SetAnchors(TAnchors{akLeft, akTop});
  FilterComboBox->SetBounds(70, 45, 280, FilterComboBox->Height());
  FilterComboBox->SetAnchors(TAnchors{akLeft, akTop});
  OpenButton->SetAnchors(TAnchors{akLeft, akTop});
  OpenButton->SetLeft(370);
  // Left is set while the button is anchored to the left; the right anchor comes after it, so the
  // distance kept on resizing is the one that 370 leaves.
  CancelButton->SetAnchors(TAnchors{akLeft, akTop});
  CancelButton->SetLeft(370);
  CancelButton->SetAnchors(TAnchors{akTop, akRight});

  // The preview pane at the right edge, the splitter left of it.
  const int paneTop = ToolBar->Height();
  // The pane takes the height between tool bar and bottom row, held at zero if the form is too low
  // for both.
  const int paneHeight = std::max(0, ClientHeight() - paneTop - BottomPanel->Height());
  const TRect paneBounds = Rect(width - kPicturePaneWidth, paneTop, width, paneTop + paneHeight);
  PreviewPanel = SkinDialogs::AddPanel(*this, "PreviewPanel", TspSkinBorderStyle::bvFrame, alRight, &paneBounds);
  PreviewVScrollBar = SkinDialogs::AddScrollBar(this, PreviewPanel, true);
  PreviewHScrollBar = SkinDialogs::AddScrollBar(this, PreviewPanel, false);
  // The scroll box fills what the two bars leave of the panel and is linked to them, so the bars
  // scroll the image inside it.
  ScrollBox = new TspSkinScrollBox(this);
  ScrollBox->SetBorderStyle(TspSkinBorderStyle::bvNone);
  ScrollBox->SetAlign(alClient);
  ScrollBox->SetParent(PreviewPanel);
  ScrollBox->SetVScrollBar(PreviewVScrollBar);
  ScrollBox->SetHScrollBar(PreviewHScrollBar);
  Image = new TImage(this);
  Image->SetBounds(0, 0, 0, 0);
  Image->SetParent(ScrollBox);

  Splitter = new TspSkinSplitter(this);
  Splitter->DefaultSize = 10;
  Splitter->SetBeveled(false);
  // The splitter's right edge meets the pane's left edge: at a width of 550 it spans 340 to 350
  // and the pane begins at 350. Starting left of the pane makes right alignment dock it on that
  // side.
  Splitter->SetBounds(width - kPicturePaneWidth - 10, paneTop, 10, paneHeight);
  Splitter->SetAlign(alRight);
  Splitter->SetParent(this);
}

// A list can report several changes for one selection, so the picture is loaded only when the path
// differs from previewed_. An empty selection clears previewed_, and choosing the same file again
// then loads it anew.
void TspOpenPictureDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
  FileNameEdit->SetText(ExtractFileName(FLV->GetSelectedFile()));
  const std::string name = FileNameEdit->Text();
  if (name.empty()) {
    previewed_.clear();
    Image->SetBounds(Image->Left(), Image->Top(), 0, 0);
    return;
  }
  const std::string path = JoinPathPart(FLV->GetPath(), name);
  if (path != previewed_) LoadPreview(path);
}

void TspOpenPictureDlgForm::LoadPreview(const std::string& fileName) {
  // The name is noted before loading, so a file that fails is not tried again on each further
  // change of the same selection.
  previewed_ = fileName;
  try {
    Image->Picture()->LoadFromFile(fileName);
  } catch (...) {
    // The layout is brought in line with what the picture holds before the error goes on to the
    // caller.
    FitImage();
    throw;
  }
  FitImage();
}

void TspOpenPictureDlgForm::FitImage() {
  // A stretched image gets its size from its alignment, so only an unstretched one is set to the
  // picture's own size.
  if (!Image->Stretch()) {
    const TPicture* picture = Image->Picture();
    Image->SetBounds(Image->Left(), Image->Top(), picture->Width(), picture->Height());
  }
  ScrollBox->UpdateScrollRange();
}

// Brings the image in line with the button's state, so Down has to be set before the call. The
// image is hidden meanwhile, which keeps the steps in between off the screen.
void TspOpenPictureDlgForm::ApplyStretch() {
  Image->Hide();
  if (StretchButton->Down()) {
    // The range goes with the hidden picture, so that the stretched one fills the pane and not
    // the range the unstretched one left.
    ScrollBox->UpdateScrollRange();
    Image->SetStretch(true);
    Image->SetAlign(alClient);
  } else {
    // The alignment is dropped first, as alClient would override the bounds set next.
    Image->SetAlign(alNone);
    Image->SetBounds(Image->Left(), Image->Top(), Image->Picture()->Width(), Image->Picture()->Height());
    Image->SetStretch(false);
  }
  Image->Show();
}

void TspOpenPictureDlgForm::StretchButtonClick(TObject*) {
  ApplyStretch();
  // Unstretched again, the picture's own size sets the range.
  if (!StretchButton->Down()) ScrollBox->UpdateScrollRange();
}

// ---- The components ----

TspSkinOpenPictureDialog::TspSkinOpenPictureDialog(TComponent* owner)
    : TspSkinCustomFileDialog(owner, "Open picture", kPictureDialogWidth) {
  Filter = kPictureFilter;
}

TspSkinSavePictureDialog::TspSkinSavePictureDialog(TComponent* owner) : TspSkinOpenPictureDialog(owner) {
  // CreateForm passes this flag on, so saving uses the same form and the same hooks as opening.
  saveMode_ = true;
  SetTitle("Save file");
}

// The hooks below cast the form to TspOpenPictureDlgForm without a check, so an override has to
// create that class or one derived from it.
TspOpenDlgForm* TspSkinOpenPictureDialog::CreateForm() {
  return TForm::Create<TspOpenPictureDlgForm>(Application, saveMode_, CtrlSkinData(), ToolButtonsTransparent);
}

void TspSkinOpenPictureDialog::AfterFilter(TspOpenDlgForm& form) {
  // Restores the pane width that AfterModal kept from the last run.
  static_cast<TspOpenPictureDlgForm&>(form).PreviewPanel->SetWidth(previewWidth_);
}

void TspSkinOpenPictureDialog::BeforeShow(TspOpenDlgForm& base) {
  auto& form = static_cast<TspOpenPictureDlgForm&>(base);
  // Either the property or the state left by the last run opens the dialog stretched. This comes
  // before the loading, so FitImage already knows whether to size the image.
  if (StretchPicture || stretched_) {
    form.StretchButton->SetDown(true);
    form.ApplyStretch();
  }
  // A name that cannot be shown ends Execute with the picture's error before the form shows.
  if (!FileName().empty() && FileExists(FileName())) form.LoadPreview(FileName());
}

void TspSkinOpenPictureDialog::AfterModal(TspOpenDlgForm& base) {
  auto& form = static_cast<TspOpenPictureDlgForm&>(base);
  // Toggle and pane width are copied from the form into the component, where BeforeShow and
  // AfterFilter find them for the next form.
  stretched_ = form.StretchButton->Down();
  previewWidth_ = form.PreviewPanel->Width();
}
