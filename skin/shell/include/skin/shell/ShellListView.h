// The skinned file list: the items of one shell folder as an owner-data list view of folder
// objects the control owns, with masks, sorting by column, navigation, type-ahead, renaming, the
// shell's context menu and links to a folder tree and a shell combo box.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/controls/SkinListView.h"
#include "skin/shell/ShellTreeView.h"

class TStrings;

class TspCustomShellListView : public TspSkinCustomListView, public IShellCommandVerb, public TspShellViewLink {
 public:
  explicit TspCustomShellListView(TComponent* owner);
  ~TspCustomShellListView() override;

  const TRoot& Root() const { return root_; }
  // Nothing for the same name in other letter case; raises "Error setting path" and keeps the old
  // root when the new one resolves to nothing.
  void SetRoot(const TRoot& value);
  TShellObjectTypes ObjectTypes() const { return objectTypes_; }
  void SetObjectTypes(TShellObjectTypes value);
  // Patterns separated by ";" or "|"; folders are listed whatever it says.
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& value);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value);
  bool AutoContextMenus = true;
  bool AutoNavigate = true;
  bool AutoRefresh() const { return autoRefresh_; }
  // True keeps a change notifier on the shown folder that reads the list again on each change;
  // false frees it. While loading it is only stored.
  void SetAutoRefresh(bool value);
  // The notifier while AutoRefresh runs one, else null.
  TspShellChangeNotifier* ChangeWatcher() const { return changeWatcher_.get(); }
  TspCustomShellTreeView* ShellTreeView() const { return treeView_; }
  void SetShellTreeView(TspCustomShellTreeView* value);
  TspShellViewLink* ShellComboBox() const { return comboBox_; }
  void SetShellComboBox(TspShellViewLink* value);
  TAddFolderEvent OnAddFolder;
  // After every navigation to another folder (not after a change of Root).
  TNotifyEvent OnPathChange;

  void SetViewStyle(TViewStyle value) override;
  TspShellFolder* ShownFolder() const { return shownFolder_.get(); }
  TspShellFolder* SelectedFolder();
  TspShellFolder* GetFolder(int index);
  int FolderCount() const { return int(folders_.size()); }
  std::string GetPath();
  // EInvalidPath "Error setting path" for a path the shell cannot parse.
  void SetPath(const std::string& value);
  void SetPathFromID(LPCITEMIDLIST absolute);
  void Back();
  void Refresh();
  void EditText();
  void ClearItems();
  virtual void Populate();
  void EnumColumns();
  // The selected file's path, empty for a folder or no selection.
  std::string GetSelectedFile();
  // The paths of the selected files (not folders), in list order.
  void GetSelectedFiles(TStrings* list);
  // The sort state: the column last clicked (-1: none) and whether it runs backwards.
  int SortColumn() const { return sortColumn_; }
  bool SortDescending() const { return descending_; }

  void ExecuteCommand(const std::string& verb, bool& handled) override;
  void CommandCompleted(const std::string& verb, bool succeeded) override;
  void TreeUpdate(LPCITEMIDLIST absolute) override;
  void LinkSetRoot(const std::string& root) override { SetRoot(root); }
  TspCustomShellTreeView* TreeLink() const override { return treeView_; }
  void SetTreeLink(TspCustomShellTreeView* tree) override;
  TComponent* LinkComponent() override { return this; }

  void WndProc(TMessage& message) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  bool OwnerDataFetch(TListItem* item, TItemRequest request) override;
  int OwnerDataFind(TItemFind find, const std::string& findString, const TPoint& findPosition, void* findData,
                    int startIndex, TSearchDirection direction, bool wrap) override;
  void Edit(TListItem* item, std::string& text) override;
  void ColClick(TListColumn* column) override;
  void DblClick() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void DoContextPopup(TPoint mousePos, bool& handled) override;

 private:
  void CreateRoot();
  void RootChanged();
  void FollowShownFolder();
  void SynchPaths();
  bool MaskAccepts(TspShellFolder* folder) const;
  // Folders first, then the shell's order; by a clicked column when `byColumn`.
  int Compare(TspShellFolder* a, TspShellFolder* b, bool byColumn);
  void SortFolders(bool byColumn);
  bool Loading() const { return ComponentState().Contains(csLoading); }

  int previousSortColumn_ = -1;
  int sortColumn_ = -1;
  bool descending_ = false;
  TRoot oldRoot_;
  TRoot root_ = "rfDesktop";
  std::unique_ptr<TspShellFolder> shownFolder_;
  HIMAGELIST largeImages_ = nullptr;
  HIMAGELIST smallImages_ = nullptr;
  std::vector<std::unique_ptr<TspShellFolder>> folders_;
  TspCustomShellTreeView* treeView_ = nullptr;
  TspShellViewLink* comboBox_ = nullptr;
  bool synchronising_ = false;
  bool rootChanged_ = false;
  bool autoRefresh_ = false;
  std::unique_ptr<TspShellChangeNotifier> changeWatcher_;
  bool destroying_ = false;
  std::string mask_ = "*.*|*.*";
  TShellObjectTypes objectTypes_{TShellObjectType::otFolders, TShellObjectType::otNonFolders};
  bool sorted_ = true;
};

class TspSkinFileListView : public TspCustomShellListView {
 public:
  explicit TspSkinFileListView(TComponent* owner) : TspCustomShellListView(owner) {}
};
