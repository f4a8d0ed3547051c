// The skinned shell combo box: the namespace path as a drop-down of the root, its children,
// Computer's mount points under a desktop root and the chain down to the current folder; rows are
// indented by depth and carry their shell icons. It follows and drives a linked folder tree and
// file list.
#pragma once

#include <string>

#include "skin/boxctrls/ComboBox.h"
#include "skin/shell/ShellTreeView.h"
#include "vcl/Collection.h"

class TspCustomShellListView;

class TspItemEx : public TCollectionItem {
 public:
  explicit TspItemEx(TCollection* collection) : TCollectionItem(collection) {}
  void Assign(const TPersistent* source) override;

  std::string Caption;
  TspShellFolder* Folder = nullptr;  // owned by the combo box
  int Indent = 0;
  int ImageIndex = -1;
  int SelectedImageIndex = -1;
};

class TspItemsEx : public TCollection {
 public:
  TspItemsEx() : TCollection(ClassOf<TspItemEx>()) {}
  TspItemEx* Add() { return static_cast<TspItemEx*>(TCollection::Add()); }
  TspItemEx* Insert(int index) { return static_cast<TspItemEx*>(TCollection::Insert(index)); }
  TspItemEx* GetItem(int index) const { return ItemsAs<TspItemEx>(index); }
  void SetItem(int index, const TspItemEx* value) { TCollection::SetItem(index, value); }
  TspItemEx* AddItem(const std::string& caption, int imageIndex, int selectedImageIndex, int indent,
                     TspShellFolder* folder);
};

class TspCustomShellComboBox : public TspSkinCustomComboBox, public TspShellViewLink {
 public:
  explicit TspCustomShellComboBox(TComponent* owner);
  ~TspCustomShellComboBox() override;

  const TRoot& Root() const { return root_; }
  void SetRoot(const TRoot& value);
  TShellObjectTypes ObjectTypes() const { return objectTypes_; }
  virtual void SetObjectTypes(TShellObjectTypes value);
  bool UseShellImages() const { return useShellImages_; }
  void SetUseShellImages(bool value);
  TspCustomShellTreeView* ShellTreeView() const { return treeView_; }
  void SetShellTreeView(TspCustomShellTreeView* value);
  TspCustomShellListView* ShellListView() const { return listView_; }
  void SetShellListView(TspCustomShellListView* value);
  TspItemsEx* ItemsEx() const { return itemsEx_.get(); }

  std::string GetPath();
  // EInvalidPath "Error setting path" for a path the shell cannot parse.
  void SetPath(const std::string& value);
  // Rebuilds the list as the root, its children and the chain down to `absolute`, and selects it.
  void SetPathFromID(LPCITEMIDLIST absolute);
  TspShellFolder* GetFolder(int index);
  int IndexFromID(LPCITEMIDLIST absolute);
  int GetShellImageIndex(TspShellFolder* folder);
  void CheckItems();
  void ClearItemsEx();

  void TreeUpdate(LPCITEMIDLIST absolute) override;
  void LinkSetRoot(const std::string& root) override { SetRoot(root); }
  TspCustomShellTreeView* TreeLink() const override { return treeView_; }
  void SetTreeLink(TspCustomShellTreeView* tree) override;
  TComponent* LinkComponent() override { return this; }
  TspCustomShellListView* ListLink() const override { return listView_; }
  void SetListLink(TspCustomShellListView* list) override;

  void Change() override;
  void Click() override;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void Init();

 private:
  void CreateRoot();
  void RootChanged();
  void AddItemsEx(int index, TspShellFolder* parent);
  void DrawRow(TCanvas* canvas, int index, int itemHeight, const TRect& textRect, bool indented);
  // What an open list's row of item `index` takes: its indent, icon and caption.
  int RowWidth(TCanvas* canvas, int index) const;
  // A folder in the open list stands half an icon right of its parent.
  int RowIndent(const TspItemEx& item) const { return item.Indent * iconWidth_ / 2; }
  static constexpr int kIconGap = 4;
  bool Loading() const { return ComponentState().Contains(csLoading); }

  std::unique_ptr<TspItemsEx> itemsEx_;
  HIMAGELIST systemImages_ = nullptr;
  int iconHeight_ = 16;
  int iconWidth_ = 16;
  TRoot oldRoot_;
  TRoot root_ = "rfDesktop";
  std::unique_ptr<TspShellFolder> rootObject_;
  TspCustomShellTreeView* treeView_ = nullptr;
  TspCustomShellListView* listView_ = nullptr;
  TShellObjectTypes objectTypes_{TShellObjectType::otFolders};
  bool useShellImages_ = true;
  bool synchronising_ = false;
};

class TspSkinShellComboBox : public TspCustomShellComboBox {
 public:
  explicit TspSkinShellComboBox(TComponent* owner) : TspCustomShellComboBox(owner) {}
};
