// The tag editor, built in code.
#include "app/TagEditFrm.h"

#include <string>

#include "app/ControlTable.h"
#include "app/ResourceFrm.h"
#include "engine/ConvertJob.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Button.h"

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

  // Gives the top of a row: row 4, the last, starts at 12 + 4 * 30 = 132 and its field ends at
  // 154, clear of the buttons at 172.
  auto field = [](int row) { return kFirstRow + row * kRowHeight; };
  const int buttonsLeft = kTagEditClientWidth / 2;
  const ControlRow rows[] = {
      {ControlKind::Label, "lblTitle", nullptr, {12, field(0) + 4}, "Title:"},
      {ControlKind::Edit, "edtTitle", nullptr, {kTagFieldLeft, field(0), kTagFieldWidth, 22}, "", edtTitle},
      {ControlKind::Label, "lblAuthor", nullptr, {12, field(1) + 4}, "Author:"},
      {ControlKind::Edit, "edtAuthor", nullptr, {kTagFieldLeft, field(1), kTagFieldWidth, 22}, "", edtAuthor},
      {ControlKind::Label, "lblComment", nullptr, {12, field(2) + 4}, "Comment:"},
      {ControlKind::Edit, "edtComment", nullptr, {kTagFieldLeft, field(2), kTagFieldWidth, 22}, "", edtComment},
      {ControlKind::Label, "lblCopyright", nullptr, {12, field(3) + 4}, "Copyright:"},
      {ControlKind::Edit, "edtCopyright", nullptr, {kTagFieldLeft, field(3), kTagFieldWidth, 22}, "", edtCopyright},
      {ControlKind::Label, "lblYear", nullptr, {12, field(4) + 4}, "Year:"},
      {ControlKind::EditCombo, "edtYear", nullptr, {kTagFieldLeft, field(4), 100, 22}, "", edtYear},
      {ControlKind::Button, "btnOK", nullptr, {buttonsLeft - 100, 172, 90, 25}, "OK", btnOK,
       Handler(this, &TTagEditForm::btnOKClick)},
      {ControlKind::Button, "btnCancel", nullptr, {buttonsLeft + 10, 172, 90, 25}, "Cancel", btnCancel},
  };
  // The rows name the members that receive the new controls, so this has to run before edtYear and
  // the two buttons are used below.
  BuildControls(this, Skin(), rows);
  for (int year = 1980; year <= 2010; ++year) edtYear->Items()->Add(std::to_string(year));
  edtYear->SetText("2005");
  btnOK->SetDefault(true);
  btnCancel->ModalResult = mrCancel;
  btnCancel->Cancel = true;
  EndLoading();

  // Without a job the fields stay empty and the year stays at 2005; btnOKClick then writes
  // nothing.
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
  // Set with or without a job, so OK ends a modal showing either way.
  ModalResult = mrOk;
}

}  // namespace tarnwick
