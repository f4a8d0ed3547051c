// The tag editor: title, author, comment, copyright and year of one job.
#pragma once

#include "app/AppForm.h"
#include "engine/Forward.h"
#include "skin/boxctrls/Forward.h"

namespace tarnwick {

class TTagEditForm : public TAppDialog {
 public:
  // Shows the job's five tags; the job is not owned and must outlive the form.
  TTagEditForm(TComponent* owner, TConvertJob* job);

  // OK: the job takes the five fields as they stand, the year too, typed or picked (unchecked).
  void btnOKClick(TObject* sender);

  TspSkinEdit* edtTitle = nullptr;
  TspSkinEdit* edtAuthor = nullptr;
  TspSkinEdit* edtComment = nullptr;
  TspSkinEdit* edtCopyright = nullptr;
  // Editable: the years 1980 to 2010 to choose from, or any text.
  TspSkinComboBox* edtYear = nullptr;
  TspSkinButton* btnOK = nullptr;
  TspSkinButton* btnCancel = nullptr;

 private:
  TConvertJob* job_;
};

}  // namespace tarnwick
