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
#include "skin/shell/ShellListView.h"
#include "vcl/SysUtils.h"

namespace {

constexpr int kSkinDialogWidth = 580;
constexpr int kSamplePaneWidth = 230;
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
  // never reaches them.
  SampleForm = TForm::CreateNew(this);
  SampleForm->SetCaption(Text(ctrlSkinData, "MSG_PREVIEWSKIN"));
  SampleForm->SetEnabled(false);
  SampleForm->SetVisible(false);
  SampleForm->SetParent(SamplePanel);
  SampleForm->SetBounds(5, 5, kSamplePaneWidth - 10, 170);
  SampleSkinnedForm = new TspSkinnedForm(SampleForm);
  SampleSkinnedForm->AlwaysActive = true;
  SampleSkinnedForm->SetSkinData(SampleSkin);
  SampleButton = new TspSkinButton(SampleForm);
  SampleButton->SetCaption(Text(ctrlSkinData, "MSG_PREVIEWBUTTON"));
  SampleButton->SetBounds(20, 20, 100, SampleButton->Height());
  SampleButton->SetSkinData(SampleSkin);
  SampleButton->SetParent(SampleForm);
}

void TspOpenSkinDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
  FileNameEdit->SetText(ExtractFileName(FLV->GetSelectedFile()));
  const std::string name = FileNameEdit->Text();
  if (name.empty()) {
    SampleForm->Hide();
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
  SampleForm->SetVisible(!SampleSkin->Empty);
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
