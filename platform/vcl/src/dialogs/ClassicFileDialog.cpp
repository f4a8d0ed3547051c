// The classic file dialog service: one modal form per question.
#include "vcl/ClassicFileDialog.h"

#include "FileDialogForm.h"

namespace platform {

FileDialogAnswer ClassicFileDialog::Ask(const FileDialogRequest& request) {
  // Owned here, not by the application: the answer is read after the loop ends.
  TOwnedComponent<dialogs::FileDialogForm> form(TForm::Create<dialogs::FileDialogForm>(nullptr, request));
  if (form->ShowModal() != mrOk) return {};
  return form->Answer();
}

void InstallClassicFileDialog() {
  if (dynamic_cast<UnavailableFileDialog*>(&Service<FileDialogService>())) {
    InstallService<FileDialogService>(std::make_unique<ClassicFileDialog>());
  }
}

}  // namespace platform
