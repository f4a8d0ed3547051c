// The "Add Folder" dialog: a folder from the folder tree, a file type and whether subfolders count;
// "&Add Folder" searches on a worker thread, shows what it finds and closes when the search ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AppForm.h"
#include "app/FolderSearch.h"
#include "app/Forward.h"
#include "skin/boxctrls/Forward.h"
#include "skin/controls/Forward.h"
#include "skin/shell/Forward.h"

namespace tarnwick {

// Shows the search's reports in the dialog.
class SearchCallBackImp : public SearchCallBackBase {
 public:
  explicit SearchCallBackImp(TAddFolderForm* form) : form_(form) {}
  void FileFound(const std::string& path) override;
  void FolderEntered(const std::string& path) override;

 private:
  TAddFolderForm* form_;
};

class TAddFolderForm : public TAppDialog {
 public:
  explicit TAddFolderForm(TComponent* owner);
  // Ends the search (its thread joined, its late reports dropped) and writes IncludedSubdir.
  ~TAddFolderForm() override;

  // A search was started.
  bool Accepted() const { return accepted_; }
  int FoundCount() const { return int(foundFiles_.size()); }
  // The found paths in the order found.
  const std::vector<std::string>& FoundFiles() const { return foundFiles_; }

  void btnAddFolderClick(TObject* sender);
  void DirTreeViewChange(TObject* sender);

  TspSkinPanel* TreePanel = nullptr;
  TspSkinDirTreeView* DirTreeView = nullptr;
  TspSkinScrollBar* TreeVScrollBar = nullptr;
  TspSkinScrollBar* TreeHScrollBar = nullptr;
  TspSkinComboBox* cbFileType = nullptr;
  TspSkinCheckRadioBox* chkIncludedSubdir = nullptr;
  TspSkinButton* btnAddFolder = nullptr;
  TspSkinPanel* InfoPanel = nullptr;
  TspSkinStdLabel* lblFoundFilesCount = nullptr;
  TspSkinStdLabel* lblCurrentFolder = nullptr;

 protected:
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  friend class SearchCallBackImp;
  void StopSearch();

  std::vector<std::string> foundFiles_;
  std::vector<SearchResultItem> results_;
  SearchCallBackImp callback_{this};
  std::unique_ptr<SearchFileMultithread> search_;
  bool accepted_ = false;
};

}  // namespace tarnwick
