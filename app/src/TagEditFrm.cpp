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
    edtTitle->SetText(job_->Settings.Tags.Title);
    edtAuthor->SetText(job_->Settings.Tags.Author);
    edtCopyright->SetText(job_->Settings.Tags.Copyright);
    edtComment->SetText(job_->Settings.Tags.Comment);
    // An empty year shows empty, not the form's 2005.
    edtYear->SetText(job_->Settings.Tags.Year);
  }
}

void TTagEditForm::btnOKClick(TObject*) {
  if (job_) {
    job_->Settings.Tags.Title = edtTitle->Text();
    job_->Settings.Tags.Author = edtAuthor->Text();
    job_->Settings.Tags.Copyright = edtCopyright->Text();
    job_->Settings.Tags.Comment = edtComment->Text();
    job_->Settings.Tags.Year = edtYear->Text();
  }
  ModalResult = mrOk;
}

}  // namespace tarnwick
