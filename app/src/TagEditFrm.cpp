// The tag editor, built in code.
#include "app/TagEditFrm.h"

#include <string>

#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"
#include "skin/controls/StdLabel.h"

namespace tarnwick {

namespace {

constexpr int kTagEditClientWidth = 380, kTagEditClientHeight = 210;
constexpr int kTagFieldLeft = 90, kTagFieldWidth = 275, kRowHeight = 30, kFirstRow = 12;

}  // namespace

TTagEditForm::TTagEditForm(TComponent* owner, TConvertJob* job) : TAppDialog(owner, DialogSkin()), job_(job) {
  BeginLoading();
  SetName("TagEditForm");
  SetCaption("Edit Metadata");
  HandleNeeded();
  SetClientWidth(kTagEditClientWidth);
  SetClientHeight(kTagEditClientHeight);

  struct Row {
    const char* label;
    const char* caption;
    TspSkinEdit** edit;
    const char* name;
  };
  const Row rows[] = {{"lblTitle", "Title:", &edtTitle, "edtTitle"},
                      {"lblAuthor", "Author:", &edtAuthor, "edtAuthor"},
                      {"lblComment", "Comment:", &edtComment, "edtComment"},
                      {"lblCopyright", "Copyright:", &edtCopyright, "edtCopyright"}};
  int top = kFirstRow;
  for (const Row& row : rows) {
    AddLabel(row.label, row.caption, 12, top + 4);
    auto* edit = new TspSkinEdit(this);
    edit->SetName(row.name);
    edit->SetSkinData(Skin());
    edit->SetBounds(kTagFieldLeft, top, kTagFieldWidth, 22);
    edit->SetParent(this);
    *row.edit = edit;
    top += kRowHeight;
  }
  AddLabel("lblYear", "Year:", 12, top + 4);
  edtYear = new TspSkinComboBox(this);
  edtYear->SetName("edtYear");
  edtYear->SetStyle(spcbEditStyle);
  edtYear->SetSkinData(Skin());
  edtYear->SetBounds(kTagFieldLeft, top, 100, 22);
  for (int year = 1980; year <= 2010; ++year) edtYear->Items()->Add(std::to_string(year));
  edtYear->SetText("2005");
  edtYear->SetParent(this);

  btnOK = AddButton("btnOK", "OK", mrNone, Bounds(kTagEditClientWidth / 2 - 100, 172, 90, 25));
  btnOK->SetDefault(true);
  btnOK->OnClick = [this](TObject* sender) { btnOKClick(sender); };
  btnCancel = AddButton("btnCancel", "Cancel", mrCancel, Bounds(kTagEditClientWidth / 2 + 10, 172, 90, 25));
  btnCancel->Cancel = true;
  EndLoading();

  if (job_) {
    edtTitle->SetText(job_->Title);
    edtAuthor->SetText(job_->Author);
    edtCopyright->SetText(job_->Copyright);
    edtComment->SetText(job_->Comment);
    // An empty year shows empty, not the form's 2005.
    edtYear->SetText(job_->Year);
  }
}

void TTagEditForm::btnOKClick(TObject*) {
  if (job_) {
    job_->Title = edtTitle->Text();
    job_->Author = edtAuthor->Text();
    job_->Copyright = edtCopyright->Text();
    job_->Comment = edtComment->Text();
    job_->Year = edtYear->Text();
  }
  ModalResult = mrOk;
}

}  // namespace tarnwick
