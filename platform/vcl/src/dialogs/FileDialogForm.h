// The classic dialogs' form: built in code for an open, save or folder request, it browses
// folders and decides, with the request's options, whether what the user chose may be accepted.
#pragma once

#include <string>
#include <vector>

#include "DialogControls.h"
#include "vcl/FileDialogService.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace platform::dialogs {

class FileDialogForm : public TForm {
 public:
  FileDialogForm(TComponent* owner, const FileDialogRequest& request);

  // What the user accepted; meaningful once the modal result is mrOk.
  const FileDialogAnswer& Answer() const { return answer_; }
  // The folder shown, with a trailing "/".
  const std::string& Folder() const { return folder_; }

  TLabel* pathLabel = nullptr;
  PushButton* upButton = nullptr;
  EntryList* entryList = nullptr;
  NameEdit* nameEdit = nullptr;          // open and save
  FilterChoice* filterChoice = nullptr;  // open and save
  TLabel* chosenLabel = nullptr;         // folders
  PushButton* okButton = nullptr;
  PushButton* cancelButton = nullptr;

 private:
  template <class T>
  T* Make(const char* name);
  TLabel* MakeLabel(const char* name, const char* caption);

  void EnterFolder(const std::string& folder);
  void Refill();
  void GoUp();
  void OpenEntry();
  void SelectionChanged();
  void FilterChanged();
  // OK or Enter: enters a folder, takes a typed mask, or accepts files when the options allow.
  void Accept();
  void AcceptFolder();
  void AcceptFiles(const std::vector<std::string>& names);
  // The entry with the list's focus when it is selected and a folder, else null.
  const FolderEntry* FocusedFolder() const;
  std::string Masks() const;
  int ShowMessageBox(const std::string& text, UINT flags);

  FileDialogRequest request_;
  std::string folder_;
  std::string root_;  // the folder Up stops at, with a trailing "/"; empty: none
  std::string typedMasks_;
  FileDialogAnswer answer_;
};

}  // namespace platform::dialogs
