// The image combo box TspSkinComboBoxEx, whose items (caption, image, selected image, indent, user
// data) live in the collection ItemsEx with their captions mirrored in Items, and the MRU combo
// TspSkinMRUComboBox, which keeps the strings used last at the top.
#pragma once

#include <string>

#include "skin/boxctrls/ComboBox.h"
#include "vcl/Collection.h"

class TspSkinComboBoxEx;

class TspComboExItem : public TCollectionItem {
 public:
  explicit TspComboExItem(TCollection* collection);

  // From another item: everything but Data.
  void Assign(const TPersistent* source) override;
  // The combo's strings follow the move.
  void SetIndex(int index) override;

  int ImageIndex() const { return imageIndex_; }
  virtual void SetImageIndex(int value) { imageIndex_ = value; }
  // Shown for the selected item; -1: ImageIndex.
  int SelectedImageIndex() const { return selectedImageIndex_; }
  virtual void SetSelectedImageIndex(int value) { selectedImageIndex_ = value; }
  // The row's indentation in the open list, in half image widths (10 pixels without images); -1 none.
  int Indent = -1;
  const std::string& Caption() const { return caption_; }
  // The combo's string of this item follows.
  virtual void SetCaption(const std::string& value);
  // The user's; never freed by the combo.
  void* Data() const { return data_; }
  virtual void SetData(void* value) { data_ = value; }

 private:
  int imageIndex_ = -1;
  int selectedImageIndex_ = -1;
  std::string caption_;
  void* data_ = nullptr;
};

// The image combo's items; its own Add, Insert, Delete, Clear and SetItem keep the combo's strings
// equal to the captions.
class TspComboExItems : public TCollection {
 public:
  explicit TspComboExItems(TspSkinComboBoxEx* combo);

  TspComboExItem* GetItem(int index) const { return ItemsAs<TspComboExItem>(index); }
  void SetItem(int index, const TspComboExItem* value);
  TspComboExItem* Add();
  TspComboExItem* Insert(int index);
  void Delete(int index);
  void Clear();
  // String `index` of the combo := the item's caption.
  void SetComboBoxItem(int index);
  TPersistent* GetOwner() const override;
  TspSkinComboBoxEx* Combo() const { return combo_; }

 private:
  TspSkinComboBoxEx* combo_;
};

class TspSkinComboBoxEx : public TspSkinCustomComboBox {
 public:
  explicit TspSkinComboBoxEx(TComponent* owner);
  ~TspSkinComboBoxEx() override;

  TspComboExItems* ItemsEx() const { return itemsEx_.get(); }
  // Copies the items; LoadItems brings the strings in line.
  void SetItemsEx(const TspComboExItems* value);
  void ClearItemsEx();
  // The combo's strings := the captions, in order.
  void LoadItems();

  // One row of the open list, and the selected item on the face.
  void DrawItem(TCanvas* canvas, int index, int itemWidth, int itemHeight, const TRect& textRect,
                TOwnerDrawState state);
  void ComboDrawItem(TCanvas* canvas, int index, int itemWidth, int itemHeight, const TRect& textRect,
                     TOwnerDrawState state);

 protected:
  void Loaded() override;

 private:
  // The image at the row's left, moving R's left edge past it.
  void DrawImage(TCanvas* canvas, int image, TRect& R);
  void DrawCaption(TCanvas* canvas, int index, const TRect& R);

  std::unique_ptr<TspComboExItems> itemsEx_;
};

class TspSkinMRUComboBox : public TspSkinComboBox {
 public:
  explicit TspSkinMRUComboBox(TComponent* owner) : TspSkinComboBox(owner) {}
  // Puts S at the top: a present entry (any letter case) moves up unchanged, a new one is inserted;
  // the selection, the text and the events are left alone. An empty S does nothing.
  void AddMRUItem(const std::string& S);
};
