// The list view of the class library (TCustomListView, TListView) over the platform's
// "SysListView32" class: columns, items kept by the control or fetched on demand (owner data),
// rows drawn by the program (owner drawing), selection and label-editing events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Alignment.h"
#include "vcl/Canvas.h"
#include "vcl/Collection.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"
#include "vcl/Set.h"
#include "vcl/StdCtrls.h"
#include "vcl/Strings.h"

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TItemRequestFlag { irText, irImage, irParam, irState, irIndent };
using TItemRequest = TSet<TItemRequestFlag>;
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };
enum TItemChange { ctText, ctImage, ctState };
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
enum TItemStateFlag { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
using TItemStates = TSet<TItemStateFlag>;

// Column widths that follow the content: the widest text, or that and the caption.
inline constexpr int ColumnTextWidth = -1;
inline constexpr int ColumnHeaderWidth = -2;

class TListColumn : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // The width on show (asked of the window when it exists).
  int Width() const;
  void SetWidth(int value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  std::string GetDisplayName() const override { return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_; }

 private:
  friend class TCustomListView;
  TCustomListView* ListView() const;
  void Apply(UINT mask);
  std::string caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  int imageIndex_ = -1;
};

class TListColumns : public TCollection {
 public:
  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add();
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }
  TCustomListView* Owner() const { return owner_; }
  TPersistent* GetOwner() const override;

 protected:
  void Update(TCollectionItem* item) override;

 private:
  TCustomListView* owner_;
  bool adding_ = false;  // a new column is not whole until Add returns
};

class TListItem : public TPersistent {
 public:
  explicit TListItem(TListItems* owner);
  ~TListItem() override;

  TListItems* Owner() const { return owner_; }
  TCustomListView* ListView() const;
  int Index() const;
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // The texts of the columns after the first.
  TStrings* SubItems() const { return subItems_.get(); }
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  void* Data = nullptr;
  bool Selected() const;
  void SetSelected(bool value);
  bool Focused() const;
  void SetFocused(bool value);
  TRect DisplayRect(TDisplayCode code) const;
  void MakeVisible(bool partialOk);
  bool EditCaption();
  // Sends the item's texts to the window again (after SubItems changed).
  void Update();

 private:
  friend class TListItems;
  friend class TCustomListView;
  TListItems* owner_;
  std::string caption_;
  std::unique_ptr<TStringList> subItems_;
  int imageIndex_ = -1;
  int index_ = -1;  // an owner-data list's stand-in item: the index it stands for
  bool deletionAnnounced_ = false;
};

class TListItems : public TPersistent {
 public:
  explicit TListItems(TCustomListView* owner) : owner_(owner) {}
  ~TListItems() override;
  TCustomListView* Owner() const { return owner_; }
  // An owner-data list has no items of its own: Count is what the window is told, and Item
  // answers one stand-in item filled by OwnerDataFetch.
  int Count() const;
  void SetCount(int value);
  TListItem* Item(int index);
  TListItem* Add();
  TListItem* Insert(int index);
  // Each item going is announced once (Delete, OnDeletion), from the window's LVN_DELETEITEM or,
  // without a window, here; freeing the control clears its items so.
  void Delete(int index);
  void Clear();
  int IndexOf(const TListItem* item) const;
  void BeginUpdate();
  void EndUpdate();

 private:
  friend class TCustomListView;
  friend class TListItem;
  TCustomListView* owner_;
  std::vector<std::unique_ptr<TListItem>> items_;
  std::unique_ptr<TListItem> standIn_;
  int count_ = 0;
  int updateCount_ = 0;
};

using TLVNotifyEvent = std::function<void(TObject* sender, TListItem* item)>;
using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVChangeEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change)>;
using TLVChangingEvent = std::function<void(TObject* sender, TListItem* item, TItemChange change, bool& allow)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
using TLVEditingEvent = std::function<void(TObject* sender, TListItem* item, bool& allowEdit)>;
using TLVEditedEvent = std::function<void(TObject* sender, TListItem* item, std::string& text)>;
using TLVOwnerDataEvent = std::function<void(TObject* sender, TListItem* item)>;
using TLVOwnerDataFindEvent =
    std::function<void(TObject* sender, TItemFind find, const std::string& findString, const TPoint& findPosition,
                       void* findData, int startIndex, TSearchDirection direction, bool wrap, int& index)>;
using TLVDrawItemEvent = std::function<void(TCustomListView* sender, TListItem* item, TRect rect, TOwnerDrawState state)>;

class TCustomListView : public TWinControl {
 public:
  explicit TCustomListView(TComponent* owner);
  ~TCustomListView() override;

  TViewStyle ViewStyle() const { return viewStyle_; }
  virtual void SetViewStyle(TViewStyle value);
  TListColumns* Columns() const { return columns_.get(); }
  TListItems* Items() const { return items_.get(); }
  bool ShowColumnHeaders() const { return showColumnHeaders_; }
  void SetShowColumnHeaders(bool value);
  TCustomImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TCustomImageList* value);
  TCustomImageList* LargeImages() const { return largeImages_; }
  void SetLargeImages(TCustomImageList* value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool value);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool value);
  bool FullDrag() const { return fullDrag_; }
  void SetFullDrag(bool value);
  bool OwnerData() const { return ownerData_; }
  void SetOwnerData(bool value);
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool value);
  TCanvas* Canvas() const { return canvas_.get(); }

  TListItem* Selected();
  void SetSelected(TListItem* item);
  int SelCount();
  int ItemIndex();
  void SetItemIndex(int index);
  TListItem* ItemFocused();
  void SetItemFocused(TListItem* item);
  // The next item after `start` (null: from the top) with all of `states` (isSelected, isFocused).
  TListItem* GetNextItem(TListItem* start, TSearchDirection direction, TItemStates states);
  void SelectAll();
  void ClearSelection();
  void UpdateItems(int first, int last);
  TListItem* TopItem();
  int VisibleRowCount();
  TListItem* GetItemAt(int x, int y);
  bool IsEditing();
  void Scroll(int dx, int dy);
  TListItem* FindCaption(int startIndex, const std::string& value, bool partial, bool inclusive, bool wrap);

  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVColumnClickEvent OnColumnClick;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVOwnerDataEvent OnData;
  TLVOwnerDataFindEvent OnDataFind;
  TLVDrawItemEvent OnDrawItem;
  // An item is going (once for each): the place to free what its Data points to.
  TLVNotifyEvent OnDeletion;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual bool OwnerDataFetch(TListItem* item, TItemRequest request);
  virtual int OwnerDataFind(TItemFind find, const std::string& findString, const TPoint& findPosition, void* findData,
                            int startIndex, TSearchDirection direction, bool wrap);
  virtual void Edit(TListItem* item, std::string& text);
  virtual bool CanEdit(TListItem* item);
  virtual void ColClick(TListColumn* column);
  virtual void DrawItem(TListItem* item, TRect rect, TOwnerDrawState state);
  virtual void Delete(TListItem* item);

 private:
  friend class TListColumn;
  friend class TListColumns;
  friend class TListItem;
  friend class TListItems;
  void InsertWindowItem(int index, TListItem* item);
  // Gives the window the control's colour and font colour.
  void SendWindowColours();
  void SendItemTexts(int index, TListItem* item);
  void SendColumn(int index, UINT mask);
  void ColumnsChanged();
  void InsertWindowColumns();
  void CNNotify(TMessage& message);
  void AnnounceDeletion(TListItem* item);
  LRESULT ImageListHandle(TCustomImageList* list) const;

  TViewStyle viewStyle_ = vsIcon;
  std::unique_ptr<TListColumns> columns_;
  std::unique_ptr<TListItems> items_;
  std::unique_ptr<TCanvas> canvas_;
  bool showColumnHeaders_ = true;
  TCustomImageList* smallImages_ = nullptr;
  TCustomImageList* largeImages_ = nullptr;
  bool readOnly_ = false;
  bool rowSelect_ = false;
  bool multiSelect_ = false;
  bool hideSelection_ = true;
  bool fullDrag_ = false;
  bool ownerData_ = false;
  bool ownerDraw_ = false;
  // Selection kept across a recreation of the window, by index.
  std::vector<int> savedSelection_;
  int savedFocus_ = -1;
};

class TListView : public TCustomListView {
 public:
  explicit TListView(TComponent* owner) : TCustomListView(owner) {}
};
