// The skin file dialog: the sample pane added to the file dialog's form, its private skin loaded
// for each selection by the filter entry, and the open rules of a dialog without a save mode.
#include "skin/shell/SkinOpenSkinDialog.h"

#include <algorithm>

#include "DialogParts.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/PathRoutines.h"
#include "skin/data/SkinMessages.h"
#include "skin/shell/ShellListView.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"
#include "vcl/SysUtils.h"
#include "win32/Gdi.h"

namespace {

constexpr int kSkinDialogWidth = 580;
constexpr int kSamplePaneWidth = 230;
// Room left round the sample in its pane.
constexpr int kSampleMargin = 5;
constexpr int kSampleHeight = 170;
constexpr const char* kSkinFilter = "Compressed skin (*.skn)|*.skn|UnCompressed skin (*.ini)|*.ini";

}  // namespace

TspOpenSkinDlgForm::TspOpenSkinDlgForm(TComponent* owner, TspSkinData* ctrlSkinData, bool flatToolButtons)
    : TspOpenDlgForm(owner, false, ctrlSkinData, flatToolButtons) {
  using SkinDialogs::Text;
  const int width = ClientWidth();

  // The bottom row keeps a fixed layout.
  FileNameEdit->SetBounds(70, 10, 280, FileNameEdit->Height());
  FilterComboBox->SetBounds(70, 45, 280, FilterComboBox->Height());
  for (TControl* control : std::initializer_list<TControl*>{FileNameEdit, FilterComboBox, OpenButton, CancelButton})
    control->SetAnchors(TAnchors{akLeft, akTop});
  OpenButton->SetLeft(370);
  CancelButton->SetLeft(370);

  const int paneTop = ToolBar->Height();
  SamplePanel = new TspSkinPanel(this);
  SamplePanel->SetName("SamplePanel");
  SamplePanel->SetBorderStyle(TspSkinBorderStyle::bvNone);
  SamplePanel->SetBounds(width - kSamplePaneWidth, paneTop, kSamplePaneWidth,
                         std::max(0, ClientHeight() - paneTop - BottomPanel->Height()));
  SamplePanel->SetAlign(alRight);
  SamplePanel->SetParent(this);

  SampleSkin = new TspSkinData(this);
  if (ctrlSkinData && ctrlSkinData->ResourceStrData()) SampleSkin->SetResourceStrData(ctrlSkinData->ResourceStrData());

  // The sample window owns its button and skinning component, so that the dialog's control skin
  // never reaches them. It is never shown itself: a skin's frame may need more room than the pane
  // has, so the pane shows a picture of it, scaled down to fit.
  SampleForm = TForm::CreateNew(this);
  SampleForm->SetCaption(Text(ctrlSkinData, "MSG_PREVIEWSKIN"));
  SampleForm->SetEnabled(false);
  SampleForm->SetVisible(false);
  SampleForm->SetParent(SamplePanel);
  SampleForm->SetBounds(0, 0, kSamplePaneWidth - 2 * kSampleMargin, kSampleHeight);
  SampleSkinnedForm = new TspSkinnedForm(SampleForm);
  SampleSkinnedForm->AlwaysActive = true;
  SampleSkinnedForm->SetSkinData(SampleSkin);
  SampleButton = new TspSkinButton(SampleForm);
  SampleButton->SetCaption(Text(ctrlSkinData, "MSG_PREVIEWBUTTON"));
  SampleButton->SetBounds(20, 20, 100, SampleButton->Height());
  SampleButton->SetSkinData(SampleSkin);
  SampleButton->SetParent(SampleForm);

  SampleImage = new TImage(this);
  SampleImage->SetName("SampleImage");
  SampleImage->SetBounds(kSampleMargin, kSampleMargin, kSamplePaneWidth - 2 * kSampleMargin,
                         std::max(0, SamplePanel->Height() - 2 * kSampleMargin));
  SampleImage->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  SampleImage->SetVisible(false);
  SampleImage->SetParent(SamplePanel);
}

void TspOpenSkinDlgForm::PictureSample() {
  SampleForm->HandleNeeded();
  const int width = SampleForm->Width(), height = SampleForm->Height();
  const int roomWidth = SampleImage->Width(), roomHeight = SampleImage->Height();
  if (width <= 0 || height <= 0 || roomWidth <= 0 || roomHeight <= 0) return;
  TBitmap face;
  face.SetPixelFormat(pf32bit);
  face.SetSize(width, height);
  HDC dc = face.Canvas()->Handle();
  SendMessage(SampleForm->Handle(), CM_BENCPAINT, reinterpret_cast<WPARAM>(dc), kBeNcPaintParam);
  const TPoint client = SampleForm->ClientOrigin();
  const TRect bounds = SampleForm->BoundsRect();
  const TPoint corner = SamplePanel->ClientToScreen(TPoint{bounds.left, bounds.top});
  SampleForm->PaintTo(dc, client.x - corner.x, client.y - corner.y);

  // Scaled down to the room, the aspect kept; a sample that fits stays as it is.
  const double scale = std::min({1.0, double(roomWidth) / width, double(roomHeight) / height});
  const int shownWidth = std::max(1, int(width * scale)), shownHeight = std::max(1, int(height * scale));
  TBitmap shown;
  shown.SetPixelFormat(pf32bit);
  shown.SetSize(shownWidth, shownHeight);
  HDC target = shown.Canvas()->Handle();
  SetStretchBltMode(target, HALFTONE);
  StretchBlt(target, 0, 0, shownWidth, shownHeight, dc, 0, 0, width, height, SRCCOPY);
  SampleImage->Picture()->SetBitmap(&shown);
}

void TspOpenSkinDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
  FileNameEdit->SetText(ExtractFileName(FLV->GetSelectedFile()));
  const std::string name = FileNameEdit->Text();
  if (name.empty()) {
    SampleImage->Hide();
    sampled_.clear();
    return;
  }
  const std::string path = JoinPathPart(FLV->GetPath(), name);
  const int entry = FilterComboBox->ItemIndex() + 1;
  if (path == sampled_ && entry == sampledEntry_) return;
  sampled_ = path;
  sampledEntry_ = entry;
  LoadSample(path, entry);
}

void TspOpenSkinDlgForm::LoadSample(const std::string& fileName, int filterEntry) {
  if (filterEntry == CompressedFilterIndex) {
    SampleSkin->LoadFromCompressedFile(fileName);
  } else if (filterEntry == UnCompressedFilterIndex) {
    SampleSkin->LoadFromFile(fileName);
  }
  if (!SampleSkin->Empty) {
    // The pane's size where the skin allows it: its frame may need more, and then the picture
    // shrinks.
    SampleForm->SetBounds(0, 0, std::max(SampleImage->Width(), SampleSkinnedForm->GetMinWidth()),
                          std::max(kSampleHeight, SampleSkinnedForm->GetMinHeight()));
    PictureSample();
  }
  SampleImage->SetVisible(!SampleSkin->Empty);
}

void TspOpenSkinDlgForm::OpenButtonClick(TObject*) {
  const std::string text = FileNameEdit->Text();
  if (text.empty()) return;
  const std::string name = SkinDialogs::InFolder(FLV->GetPath(), text);
  if (FileExists(name)) {
    Accept(name);
  } else {
    FileName.clear();
  }
}

void TspOpenSkinDlgForm::FLVDBLClick(TObject*) {
  const std::string selected = FirstSelectedFile();
  if (!selected.empty()) Accept(selected);
}

// ---- The component ----

TspOpenSkinDialog::TspOpenSkinDialog(TComponent* owner) : TspSkinCustomFileDialog(owner, "Open skin", kSkinDialogWidth) {
  AlphaBlendValue = 200;
  Filter = kSkinFilter;
}

TspOpenDlgForm* TspOpenSkinDialog::CreateForm() {
  return TForm::Create<TspOpenSkinDlgForm>(Application, CtrlSkinData(), ToolButtonsTransparent);
}

void TspOpenSkinDialog::BeforeShow(TspOpenDlgForm& base) {
  auto& form = static_cast<TspOpenSkinDlgForm&>(base);
  form.CompressedFilterIndex = CompressedFilterIndex;
  form.UnCompressedFilterIndex = UnCompressedFilterIndex;
  if (!FileName().empty() && FileExists(FileName()))
    form.LoadSample(FileName(), form.FilterComboBox->ItemIndex() + 1);
}
