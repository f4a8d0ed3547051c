// The image combo box's items and drawing, and the MRU combo's one operation.
#include "skin/boxctrls/ComboBoxEx.h"

#include "skin/data/Geometry.h"
#include "vcl/ImgList.h"

using SPUtils::RectHeight;

// ---------------------------------------------------------------------------------------------
// TspComboExItem

TspComboExItem::TspComboExItem(TCollection* collection) : TCollectionItem(collection) {}

// Copies another item's fields when the source is a TspComboExItem; anything else, null included,
// goes to the base Assign. The caption is copied last and through SetCaption, not straight into
// caption_, because the setter also refreshes the matching string in the combo's list.
void TspComboExItem::Assign(const TPersistent* source) {
  const auto* item = dynamic_cast<const TspComboExItem*>(source);
  if (!item) {
    TCollectionItem::Assign(source);
    return;
  }
  selectedImageIndex_ = item->selectedImageIndex_;
  Indent = item->Indent;
  imageIndex_ = item->imageIndex_;
  SetCaption(item->caption_);
}

// Stores the caption and then asks the owning collection to write it to the combo's string at the
// same index. An item outside a TspComboExItems only keeps the text, since the cast gives null.
void TspComboExItem::SetCaption(const std::string& value) {
  caption_ = value;
  if (auto* items = dynamic_cast<TspComboExItems*>(Collection())) items->SetComboBoxItem(Index());
}

// Moves the item and then its string, so both lists keep the same order. The position is read
// again after the base call because that, not the requested index, is where the string must go.
// Moving item 3 to 0 turns strings a, b, c, d into d, a, b, c.
void TspComboExItem::SetIndex(int index) {
  const int from = Index();
  TCollectionItem::SetIndex(index);
  const int to = Index();
  auto* items = dynamic_cast<TspComboExItems*>(Collection());
  if (!items || from == to) return;
  TStrings* strings = items->Combo()->Items();
  // Both positions must exist in the string list; while the list is shorter than the collection,
  // the move is left out.
  if (from < strings->Count() && to < strings->Count()) strings->Move(from, to);
}

// ---------------------------------------------------------------------------------------------
// TspComboExItems

TspComboExItems::TspComboExItems(TspSkinComboBoxEx* combo) : TCollection(ClassOf<TspComboExItem>()), combo_(combo) {}

TPersistent* TspComboExItems::GetOwner() const { return combo_; }

void TspComboExItems::SetItem(int index, const TspComboExItem* value) {
  TCollection::SetItem(index, value);
  // The caption is written again here because the string list is a separate copy that the combo
  // reads its text from.
  if (index < combo_->Items()->Count()) combo_->Items()->Put(index, value->Caption());
}

// Adds an item and its string as a pair, which keeps item i and string i together. The static_cast
// relies on the constructor having passed TspComboExItem as the collection's item class.
TspComboExItem* TspComboExItems::Add() {
  auto* item = static_cast<TspComboExItem*>(TCollection::Add());
  combo_->Items()->Add(item->Caption());
  return item;
}

TspComboExItem* TspComboExItems::Insert(int index) {
  auto* item = static_cast<TspComboExItem*>(TCollection::Insert(index));
  // Uses the index the item really received, not the argument, so the string lands beside its
  // item.
  combo_->Items()->Insert(item->Index(), item->Caption());
  return item;
}

void TspComboExItems::Delete(int index) {
  TCollection::Delete(index);
  // The range check covers an item that has no string yet: the item goes and the string list stays
  // as it is.
  if (index < combo_->Items()->Count()) combo_->Items()->Delete(index);
}

void TspComboExItems::Clear() {
  TCollection::Clear();
  combo_->Items()->Clear();
}

// Called from SetCaption. An index without a string is ignored, which covers a caption set before
// Add or Insert has put the item's string into the list.
void TspComboExItems::SetComboBoxItem(int index) {
  if (index >= 0 && index < combo_->Items()->Count()) combo_->Items()->Put(index, GetItem(index)->Caption());
}

// ---------------------------------------------------------------------------------------------
// TspSkinComboBoxEx

TspSkinComboBoxEx::TspSkinComboBoxEx(TComponent* owner)
    : TspSkinCustomComboBox(owner), itemsEx_(std::make_unique<TspComboExItems>(this)) {
  // The open list and the closed box have separate drawing hooks: DrawItem serves the rows of the
  // list, ComboDrawItem the selected item in the box. Both lambdas hold this, so the destructor
  // has to detach them.
  SetOnListBoxDrawItem([this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawItem(c, index, w, h, r, state);
  });
  OnComboBoxDrawItem = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    ComboDrawItem(c, index, w, h, r, state);
  };
}

TspSkinComboBoxEx::~TspSkinComboBoxEx() {
  // The items go before the list that mirrors them; their captions need no update then.
  SetOnListBoxDrawItem(nullptr);
  OnComboBoxDrawItem = nullptr;
  // The qualified call skips TspComboExItems::Clear, which would also empty the combo's string
  // list.
  itemsEx_->TCollection::Clear();
}

void TspSkinComboBoxEx::Loaded() {
  TspSkinCustomComboBox::Loaded();
  LoadItems();
}

// Rebuilds the strings from the items, from nothing, so that string i is the caption of item i
// again. The update bracket lets the list report one change instead of one for each caption.
void TspSkinComboBoxEx::LoadItems() {
  TStrings* strings = Items();
  strings->BeginUpdate();
  strings->Clear();
  for (int i = 0; i < itemsEx_->Count(); ++i) strings->Add(itemsEx_->GetItem(i)->Caption());
  strings->EndUpdate();
}

void TspSkinComboBoxEx::SetItemsEx(const TspComboExItems* value) { itemsEx_->Assign(value); }

void TspSkinComboBoxEx::ClearItemsEx() { itemsEx_->Clear(); }

// Draws the image centred in height and moves R.left past it, so the caller's caption starts 3
// pixels after the image. In a 20 pixel row a 16 pixel image starts 2 pixels down. Without an
// image list, or with index -1, R stays as it was and the caption takes the full width.
void TspSkinComboBoxEx::DrawImage(TCanvas* canvas, int image, TRect& R) {
  TCustomImageList* images = Images();
  if (!images || image == -1) return;
  images->Draw(canvas, R.left, R.top + (RectHeight(R) - images->Height()) / 2, image, true);
  R.left += images->Width() + 3;
}

void TspSkinComboBoxEx::DrawCaption(TCanvas* canvas, int index, const TRect& R) {
  if (index < 0 || index >= Items()->Count()) return;
  canvas->Brush()->SetStyle(bsClear);
  // The height of "Wg" stands for every caption, so the baseline does not jump between rows with
  // and without descenders.
  canvas->TextOut(R.left, R.top + RectHeight(R) / 2 - canvas->TextHeight("Wg") / 2, Items()->Get(index));
}

void TspSkinComboBoxEx::DrawItem(TCanvas* canvas, int index, int, int, const TRect& textRect, TOwnerDrawState) {
  if (index < 0 || index >= itemsEx_->Count()) return;
  const TspComboExItem* item = itemsEx_->GetItem(index);
  TRect R = textRect;
  // An indent of -1 means none. One step is half an image width, or 10 pixels without images:
  // Indent 2 gives 16 pixels with 16 pixel images and 20 without.
  if (item->Indent != -1) R.left += item->Indent * (Images() ? Images()->Width() / 2 : 10);
  int image = item->ImageIndex();
  // The row the list opened on shows its selected image.
  if (index == OldItemIndex() && image != -1 && item->SelectedImageIndex() != -1) image = item->SelectedImageIndex();
  DrawImage(canvas, image, R);
  DrawCaption(canvas, index, R);
}

void TspSkinComboBoxEx::ComboDrawItem(TCanvas* canvas, int index, int, int, const TRect& textRect,
                                      TOwnerDrawState) {
  if (index < 0 || index >= itemsEx_->Count()) return;
  const TspComboExItem* item = itemsEx_->GetItem(index);
  TRect R = textRect;
  R.left += 2;
  // The closed box prefers the selected image and falls back to the normal one when that is -1.
  // Indent is not applied here.
  DrawImage(canvas, item->SelectedImageIndex() != -1 ? item->SelectedImageIndex() : item->ImageIndex(), R);
  DrawCaption(canvas, index, R);
}

// ---------------------------------------------------------------------------------------------
// TspSkinMRUComboBox

void TspSkinMRUComboBox::AddMRUItem(const std::string& S) {
  // Puts the string at the front without duplicates: adding c to a, b, c gives c, a, b. An empty
  // string is ignored, and one already at index 0 needs no change. The list's length is not
  // limited here.
  if (S.empty()) return;
  TStrings* strings = Items();
  const int present = strings->IndexOf(S);
  if (present == -1) {
    strings->Insert(0, S);
  } else if (present > 0) {
    strings->Move(present, 0);
  }
}
