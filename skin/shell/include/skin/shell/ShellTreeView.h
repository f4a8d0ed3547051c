// The skinned folder tree: the shell namespace below a root, filled as nodes are first expanded,
// each node owning the folder object of its item; linked with a shell list view and combo box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/controls/SkinTreeView.h"
#include "skin/shell/Forward.h"
#include "skin/shell/ShellFolders.h"

// What the tree asks of a linked list view or combo box (both implement it).
class TspShellViewLink {
 public:
  virtual ~TspShellViewLink() = default;
  // Shows the folder of an absolute list; the tree is synchronising meanwhile.
  virtual void TreeUpdate(LPCITEMIDLIST absolute) = 0;
  virtual void LinkSetRoot(const std::string& root) = 0;
  virtual TspCustomShellTreeView* TreeLink() const = 0;
  virtual void SetTreeLink(TspCustomShellTreeView* tree) = 0;
  // The list view that links to it (a combo box follows one); none for a list view.
  virtual TspCustomShellListView* ListLink() const { return nullptr; }
  virtual void SetListLink(TspCustomShellListView*) {}
  virtual TComponent* LinkComponent() = 0;
};

using TAddFolderEvent = std::function<void(TObject* sender, TspShellFolder* folder, bool& canAdd)>;

class TspCustomShellTreeView : public TspSkinCustomTreeView, public IShellCommandVerb {
 public:
  explicit TspCustomShellTreeView(TComponent* owner);
  ~TspCustomShellTreeView() override;

  const TRoot& Root() const { return root_; }
  // Nothing for the same name in other letter case; a root that resolves to nothing raises
  // "Error setting path" after the tree was rebuilt from the previous one.
  void SetRoot(const TRoot& value);
  TShellObjectTypes ObjectTypes() const { return objectTypes_; }
  virtual void SetObjectTypes(TShellObjectTypes value);
  bool AutoRefresh() const { return autoRefresh_; }
  // True keeps a change notifier on the selected folder (or the root) that refreshes the selected
  // node on each change; false frees it. While loading it is only stored.
  void SetAutoRefresh(bool value);
  // The notifier while AutoRefresh runs one, else null.
  TspShellChangeNotifier* ChangeWatcher() const { return changeWatcher_.get(); }
  bool UseShellImages() const { return useShellImages_; }
  void SetUseShellImages(bool value);
  bool AutoContextMenus = true;
  TspShellViewLink* ShellListView() const { return listView_; }
  void SetShellListView(TspShellViewLink* value);
  TspShellViewLink* ShellComboBox() const { return comboBox_; }
  void SetShellComboBox(TspShellViewLink* value);
  TAddFolderEvent OnAddFolder;

  TspShellFolder* SelectedFolder();
  TspShellFolder* GetFolder(int index);
  std::string GetPath();
  // EInvalidPath "Error setting path" for a path the shell cannot parse; Path keeps its text.
  void SetPath(const std::string& value);
  void SetPathFromID(LPCITEMIDLIST absolute);
  void Refresh(TTreeNode* node);
  void RefreshEvent();
  void ExpandMyComputer();
  TTreeNode* NodeFromRelativeID(TTreeNode* parentNode, LPCITEMIDLIST relative);
  TTreeNode* NodeFromAbsoluteID(TTreeNode* startNode, LPCITEMIDLIST absolute);
  TTreeNode* FolderExists(LPCITEMIDLIST absolute, TTreeNode* inNode);
  void ClearItems();
  TspShellFolder* RootObject() const { return rootObject_.get(); }

  void ExecuteCommand(const std::string& verb, bool& handled) override;
  void CommandCompleted(const std::string& verb, bool succeeded) override;

  void WndProc(TMessage& message) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void GetImageIndex(TTreeNode* node) override;
  void GetSelectedIndex(TTreeNode* node) override;
  bool CanChange(TTreeNode* node) override;
  bool CanExpand(TTreeNode* node) override;
  void Edit(const TVITEM& item) override;
  void Delete(TTreeNode* node) override;
  void DoContextPopup(TPoint mousePos, bool& handled) override;
  virtual void WMDestroy();

 private:
  void CreateRoot();
  void RootChanged();
  void PopulateNode(TTreeNode* node);
  void InitNode(TTreeNode* node, LPCITEMIDLIST relative, TTreeNode* parentNode);
  void SetNodeImages(TTreeNode* node, TspShellFolder* folder);
  bool UsesShellImages() const { return useShellImages_ && !Images(); }
  static TspShellFolder* FolderOf(TTreeNode* node) { return node ? static_cast<TspShellFolder*>(node->Data()) : nullptr; }
  bool Loading() const { return ComponentState().Contains(csLoading); }

  std::string path_;
  TRoot root_ = "rfDesktop";
  TRoot oldRoot_;
  std::unique_ptr<TspShellFolder> rootObject_;
  TShellObjectTypes objectTypes_{TShellObjectType::otFolders};
  bool creatingRoot_ = false;
  bool synchronising_ = false;
  TspShellViewLink* listView_ = nullptr;
  TspShellViewLink* comboBox_ = nullptr;
  bool autoRefresh_ = false;
  std::unique_ptr<TspShellChangeNotifier> changeWatcher_;
  std::string monitoredPath_;  // the folder the selection last moved to
  bool inRefreshEvent_ = false;
  bool imageListGuard_ = false;
  bool useShellImages_ = true;
  HIMAGELIST systemImages_ = nullptr;
};

class TspSkinDirTreeView : public TspCustomShellTreeView {
 public:
  explicit TspSkinDirTreeView(TComponent* owner) : TspCustomShellTreeView(owner) {}
};
