// The common controls of the class library: the rich edit (TCustomRichEdit, TRichEdit) over the
// platform's rich-text class, plain text on the memo's engine, and the tree view (TTreeNode,
// TTreeNodes, TCustomTreeView, TTreeView) over the platform's tree class.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Forward.h"
#include "vcl/StdCtrls.h"
#include "win32/TreeView.h"

// A memo whose window bars behave as the rich-text control's: a bar whose content fits is not
// shown (GetScrollBarInfo reports it invisible). The text stays plain: PlainText is kept for
// the form description.
class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* owner) : TCustomMemo(owner) {}
  bool PlainText = false;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* owner) : TCustomRichEdit(owner) {}
};

// The caller's order of two nodes: negative, 0 or positive.
using TTVCompare = std::function<int(TTreeNode* first, TTreeNode* second, LPARAM data)>;

// One node of a tree view: text, data, image indexes and its children, kept by the class library
// (the window mirrors them, so recreating it loses nothing).
class TTreeNode : public TPersistent {
 public:
  explicit TTreeNode(TTreeNodes* owner) : owner_(owner) {}
  ~TTreeNode() override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& value);
  void* Data() const { return data_; }
  void SetData(void* value) { data_ = value; }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  int SelectedIndex() const { return selectedIndex_; }
  void SetSelectedIndex(int value);
  int StateIndex() const { return stateIndex_; }
  void SetStateIndex(int value);
  // Shows a button before there are children (the children are made on the first expansion).
  bool HasChildren() const { return hasChildren_ || !children_.empty(); }
  void SetHasChildren(bool value);
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool value);
  // Through CanExpand / CanCollapse, then Expand / Collapse (from the window's notifications when
  // there is a window, so expanding by the user and in code run the same way).
  void Expand(bool recurse);
  void Collapse(bool recurse);
  TTreeNode* Parent() const { return parent_; }
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node in tree order (children first, then siblings, then the parents' siblings).
  TTreeNode* GetNext() const;
  int Count() const { return int(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(std::size_t(index)).get(); }
  int Index() const;
  int Level() const;
  bool Selected() const;
  void SetSelected(bool value);
  // The node's row (or its text) in the window's client coordinates; empty when it does not show.
  TRect DisplayRect(bool textOnly) const;
  void MakeVisible();
  // Starts editing the label in place (false when the tree refuses); EndEdit commits or cancels.
  bool EditText();
  void EndEdit(bool cancel);
  void Delete();
  // Orders the children by `compare`.
  bool CustomSort(const TTVCompare& compare, LPARAM data);
  HTREEITEM ItemId() const { return item_; }
  TTreeNodes* Owner() const { return owner_; }

 private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  void UpdateItem(UINT mask);

  TTreeNodes* owner_;
  TTreeNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  HTREEITEM item_ = nullptr;
  std::string text_;
  void* data_ = nullptr;
  int imageIndex_ = -1;
  int selectedIndex_ = -1;
  int stateIndex_ = -1;
  bool hasChildren_ = false;
  bool expanded_ = false;
  bool deletionAnnounced_ = false;
};

// A tree view's nodes, in tree order for Item and Count.
class TTreeNodes : public TPersistent {
 public:
  explicit TTreeNodes(TCustomTreeView* owner) : owner_(owner) {}
  ~TTreeNodes() override;

  // As the last sibling of `sibling` (a root node for none).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
  // As the last child of `parent` (a root node for none).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text) { return AddChildObject(parent, text, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  // Before `sibling` (the last root node for none).
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text) { return InsertObject(sibling, text, nullptr); }
  TTreeNode* InsertObject(TTreeNode* sibling, const std::string& text, void* data);
  void Delete(TTreeNode* node);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
  int Count() const;
  TTreeNode* Item(int index) const;
  TCustomTreeView* Owner() const { return owner_; }

 private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* InsertAt(TTreeNode* parent, std::size_t at, const std::string& text, void* data);
  std::vector<std::unique_ptr<TTreeNode>>& Siblings(TTreeNode* parent) { return parent ? parent->children_ : roots_; }
  // Takes a node and its children out of the model (the window's items are gone already).
  std::unique_ptr<TTreeNode> Detach(TTreeNode* node);

  TCustomTreeView* owner_;
  std::vector<std::unique_ptr<TTreeNode>> roots_;
  int updateCount_ = 0;
};

using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allow)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVEditingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TObject* sender, TTreeNode* node, std::string& text)>;

// The tree view over the platform's "SysTreeView32" class. The dynamic checks run in the class
// library's order: CanChange (OnChanging) before Change (OnChange), CanExpand / CanCollapse before
// Expand / Collapse; a refused change leaves selection and expansion as they were. Images go to
// the window by TVM_SETIMAGELIST through the window procedure, so a subclass can put its own.
class TCustomTreeView : public TWinControl {
 public:
  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return items_.get(); }
  TTreeNode* Selected();
  // Null clears the selection.
  void SetSelected(TTreeNode* node);
  TTreeNode* TopItem();
  void SetTopItem(TTreeNode* node);
  TTreeNode* GetNodeAt(int x, int y);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* StateImages() const { return stateImages_; }
  void SetStateImages(TCustomImageList* value);
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool value) { SetStyleFlag(showButtons_, value); }
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool value) { SetStyleFlag(showLines_, value); }
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool value) { SetStyleFlag(showRoot_, value); }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { SetStyleFlag(readOnly_, value); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value) { SetStyleFlag(hideSelection_, value); }
  bool RightClickSelect = false;
  int Indent() const { return indent_; }
  void SetIndent(int value);
  // A label is being edited in place.
  bool IsEditing();

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVExpandingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandedEvent OnDeletion;
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;

  void Dispatch(TMessage& message) override;

 protected:
  friend class TTreeNode;
  friend class TTreeNodes;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual bool CanChange(TTreeNode* node);
  virtual void Change(TTreeNode* node);
  virtual bool CanExpand(TTreeNode* node);
  virtual void Expand(TTreeNode* node);
  virtual bool CanCollapse(TTreeNode* node);
  virtual void Collapse(TTreeNode* node);
  virtual bool CanEdit(TTreeNode* node);
  virtual void Edit(const TVITEM& item);
  virtual void Delete(TTreeNode* node);
  virtual void GetImageIndex(TTreeNode* node);
  virtual void GetSelectedIndex(TTreeNode* node);

 private:
  void SetStyleFlag(bool& flag, bool value);
  // Expands or collapses a node's item, the checks and events running once; false when refused.
  bool ExpandItem(TTreeNode* node, bool expand);
  // Delete (OnDeletion) once for a node that goes.
  void AnnounceDeletion(TTreeNode* node);
  void InsertItem(TTreeNode* node, HTREEITEM after);
  void InsertItems(TTreeNode* parent);
  void ForgetItems(std::vector<std::unique_ptr<TTreeNode>>& nodes);
  static TTreeNode* NodeOf(const TVITEM& item) { return reinterpret_cast<TTreeNode*>(item.lParam); }
  void CNNotify(TMessage& message);

  std::unique_ptr<TTreeNodes> items_;
  TCustomImageList* images_ = nullptr;
  TCustomImageList* stateImages_ = nullptr;
  bool showButtons_ = true;
  bool showLines_ = true;
  bool showRoot_ = true;
  bool readOnly_ = false;
  bool hideSelection_ = true;
  int indent_ = 19;
  bool rebuilding_ = false;
  TTreeNode* savedSelected_ = nullptr;
  TTreeNode* savedTop_ = nullptr;
};

class TTreeView : public TCustomTreeView {
 public:
  explicit TTreeView(TComponent* owner) : TCustomTreeView(owner) {}
};
