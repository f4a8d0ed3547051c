// The colour list box and colour combo box: filling from the named colour table, selection with
// the custom entry, the custom colour through the skinned colour dialog, and the swatch rows.
#include "skin/shell/ColorBoxes.h"

#include <algorithm>
#include <cstdint>

#include "Scopes.h"
#include "skin/data/ResourceStrData.h"
#include "skin/data/SkinData.h"
#include "skin/draw/SkinText.h"
#include "skin/shell/ColorDialog.h"
#include "vcl/Canvas.h"
#include "vcl/Colors.h"
#include "win32/Input.h"

namespace {

// Positions in the order in which GetColorValues lists the names: 0 to 15 are the standard
// colours, 16 to 19 the extended ones, and the system colours start at 20. FillColorItems cuts its
// blocks by these numbers.
constexpr int kExtendedFirst = 16;
constexpr int kSystemFirst = 20;

// The colour itself is kept in the item's object slot; no object stands behind the pointer. Going
// through uint32_t fills the upper half of a 64-bit pointer with zeros, and ItemColor cuts the
// value back to 32 bits.
TObject* AsObject(TColor color) {
  return reinterpret_cast<TObject*>(std::uintptr_t(std::uint32_t(color)));
}

std::string CustomText(const TspSkinData* skin) {
  return SkinData::SkinText(skin ? skin->ResourceStrData() : nullptr, "CUSTOMCOLOR");
}

void DeleteRange(TStrings& items, int first, int last) {
  // Runs from the end, so a deletion does not move the items still to go. A last beyond the list
  // is cut to the final item, and a range that starts past the end deletes nothing.
  for (int i = std::min(last, items.Count() - 1); i >= first; --i) items.Delete(i);
}

void DeleteColor(TStrings& items, TColor color) {
  for (int i = 0; i < items.Count(); ++i) {
    if (spColorBoxes::ItemColor(items, i) == color) {
      items.Delete(i);
      return;
    }
  }
}

int IndexOfColor(const TStrings& items, TColor color) {
  for (int i = 0; i < items.Count(); ++i)
    if (spColorBoxes::ItemColor(items, i) == color) return i;
  return -1;
}

// The item that shows `value`: the first of that colour, else the custom entry (which takes it on)
// when the style has one, else none.
int ColorItemFor(TStrings& items, TspColorBoxStyle style, TColor value) {
  int index = IndexOfColor(items, value);
  // kNoColor is kept out, as a request for no selection must not overwrite the colour stored in
  // the custom entry.
  if (index == -1 && style.Contains(spcbCustomColor) && value != spColorBoxes::kNoColor && items.Count() > 0) {
    spColorBoxes::SetItemColor(items, 0, value);
    index = 0;
  }
  return index;
}

TColor ColorAt(const TStrings& items, int index) {
  return index == -1 ? spColorBoxes::kNoColor : spColorBoxes::ItemColor(items, index);
}

// Asks the colour dialog for the custom entry's colour; true when it was accepted and stored.
bool AskCustomColor(TStrings& items, TspSkinData* skin) {
  // The custom entry is item 0, so an empty list has nowhere to store an answer.
  if (items.Count() == 0) return false;
  TOwnedComponent<TspSkinColorDialog> dialog(new TspSkinColorDialog(nullptr));
  dialog->SetSkinData(skin);
  dialog->SetCtrlSkinData(skin);
  // The entry may hold a system colour, which ColorToRGB turns into the plain RGB value that the
  // dialog splits into its edits.
  dialog->Color = TColor(ColorToRGB(spColorBoxes::ItemColor(items, 0)));
  if (!dialog->Execute()) return false;
  spColorBoxes::SetItemColor(items, 0, dialog->Color);
  return true;
}

// The swatch `inset` pixels in (a square as high as the row with names), then the name beside it.
void DrawSwatchRow(TCanvas* canvas, const TRect& R, TColor color, const std::string& name, bool showNames,
                   int inset) {
  // With names, a row 20 high at left 0 and an inset of 2 gives a swatch from 2 to 18, 16 wide.
  // The name then starts at 16 + 5 = 21. Without names the swatch takes the whole row less the
  // inset.
  const TRect swatch = showNames ? Rect(R.left + inset, R.top + inset, R.left + (R.bottom - R.top) - inset,
                                        R.bottom - inset)
                                 : Rect(R.left + inset, R.top + inset, R.right - inset, R.bottom - inset);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(swatch);
  // A clear brush lets the text be drawn without a filled box behind it, and it is set even when
  // no name follows.
  canvas->Brush()->SetStyle(bsClear);
  if (!showNames) return;
  const TRect text = Rect(R.left + (swatch.right - swatch.left) + 5, R.top, R.right - 2, R.bottom);
  SPUtils::SPDrawText2(canvas, name, text);
}

}  // namespace

namespace spColorBoxes {

// Drops a leading "cl" and puts a space before every capital but the first character: clBtnFace
// becomes "Btn Face". Digits get no space, yet a capital after one does, so cl3DDkShadow becomes
// "3 D Dk Shadow".
std::string PrettyName(const std::string& name) {
  const std::string rest = name.rfind("cl", 0) == 0 ? name.substr(2) : name;
  std::string result;
  for (char c : rest) {
    if (c >= 'A' && c <= 'Z' && !result.empty()) result += ' ';
    result += c;
  }
  return result;
}

TColor ItemColor(const TStrings& items, int index) {
  return TColor(std::uint32_t(reinterpret_cast<std::uintptr_t>(items.Objects(index))));
}

void SetItemColor(TStrings& items, int index, TColor color) { items.PutObject(index, AsObject(color)); }

// The pretty-name, none and default options do not count here, since they bring no block of
// colours of their own. SetExStyle disables the control when this is false.
bool ListsColors(TspColorBoxStyle style) {
  return style.Contains(spcbStandardColors) || style.Contains(spcbExtendedColors) ||
         style.Contains(spcbSystemColors) || style.Contains(spcbCustomColor);
}

// Starts from the full table and cuts away what the style leaves out. With spcbExtendedColors
// alone, items from 20 on go first, 16 to 19 stay, and 0 to 15 go last, which leaves four items at
// 0 to 3.
void FillColorItems(TStrings& items, TspColorBoxStyle style, const std::string& customText, TColor customColor) {
  items.Clear();
  GetColorValues([&](const std::string& name) {
    items.AddObject(style.Contains(spcbPrettyNames) ? PrettyName(name) : name, AsObject(StringToColor(name)));
  });
  // Searched by colour and not by position. Both lie above the lower blocks, so removing them
  // leaves items 0 to 19 where they were.
  if (!style.Contains(spcbIncludeNone)) DeleteColor(items, clNone);
  if (!style.Contains(spcbIncludeDefault)) DeleteColor(items, clDefault);
  // The ranges count the items as they stand: none and default lie in the system block.
  if (!style.Contains(spcbSystemColors)) DeleteRange(items, kSystemFirst, items.Count() - 1);
  // The blocks go from the highest to the lowest, so the fixed positions of those still to be cut
  // stay right.
  if (!style.Contains(spcbExtendedColors)) DeleteRange(items, kExtendedFirst, kSystemFirst - 1);
  if (!style.Contains(spcbStandardColors)) DeleteRange(items, 0, kExtendedFirst - 1);
  // Inserted last, because it moves every other item down by one. Index 0 is where the custom
  // entry is looked for everywhere else.
  if (style.Contains(spcbCustomColor)) items.InsertObject(0, customText, AsObject(customColor));
}

}  // namespace spColorBoxes

// ---- What both share ----

template <class Box>
void TspColorBoxOf<Box>::PopulateList() {
  if (!HasList()) return;
  TStrings& items = *this->Items();
  SkinShell::UpdateScope<TStrings> update(&items);
  // Read before the refill clears the list, so a colour picked earlier survives it; an empty list
  // starts with black.
  const TColor custom =
      exStyle_.Contains(spcbCustomColor) && items.Count() > 0 ? spColorBoxes::ItemColor(items, 0) : TColor(0);
  spColorBoxes::FillColorItems(items, exStyle_, CustomText(this->SkinData()), custom);
  // The refill loses the selected index, so it is found again from the remembered colour.
  SetSelected(selectedColor_);
}

template <class Box>
void TspColorBoxOf<Box>::SetExStyle(TspColorBoxStyle value) {
  exStyle_ = value;
  // The state is set even while there is no list, whereas PopulateList returns at once in that
  // case.
  this->SetEnabled(spColorBoxes::ListsColors(value));
  PopulateList();
  // When the remembered colour is not in the new list, the first item is selected.
  if (this->Items()->Count() > 0 && this->ItemIndex() == -1) this->SetItemIndex(0);
}

template <class Box>
void TspColorBoxOf<Box>::SetSelected(TColor value) {
  // Before the list exists the colour is just remembered, and PopulateList applies it later. With
  // a list, a colour it lacks can end up in the custom entry, as ColorItemFor describes.
  if (HasList()) this->SetItemIndex(ColorItemFor(*this->Items(), exStyle_, value));
  selectedColor_ = value;
}

template <class Box>
TColor TspColorBoxOf<Box>::Selected() const {
  // Once there is a list, its current item decides, and no selection gives kNoColor. Before that
  // the remembered colour is the answer.
  return HasList() ? ColorAt(*this->Items(), this->ItemIndex()) : selectedColor_;
}

template <class Box>
void TspColorBoxOf<Box>::SetDefaultColorColor(TColor value) {
  if (value == defaultColorColor_) return;
  defaultColorColor_ = value;
  RedrawList(false);
}

template <class Box>
void TspColorBoxOf<Box>::SetNoneColorColor(TColor value) {
  if (value == noneColorColor_) return;
  noneColorColor_ = value;
  RedrawList(false);
}

template <class Box>
void TspColorBoxOf<Box>::SetShowNames(bool value) {
  showNames_ = value;
  RedrawList(true);
}

template <class Box>
bool TspColorBoxOf<Box>::PickCustomColor() {
  // A cancelled dialog changes nothing and tells nobody. After an accepted one the colour is
  // already stored when CustomColorPicked runs the handlers, so they can read it.
  if (!AskCustomColor(*this->Items(), this->SkinData())) return false;
  RedrawList(false);
  CustomColorPicked();
  return true;
}

template <class Box>
void TspColorBoxOf<Box>::DrawColorItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect, TOwnerDrawState) {
  // An index outside the list, such as -1 for no selection, draws nothing.
  if (Index < 0 || Index >= this->Items()->Count()) return;
  DrawSwatchRow(Cnvs, TxtRect, GetColor(Index), GetColorName(Index), showNames_, swatchInset_);
}

template <class Box>
bool TspColorBoxOf<Box>::CustomItemSelected() const {
  return exStyle_.Contains(spcbCustomColor) && this->ItemIndex() == 0;
}

// The member bodies stand in this source file, so the two versions in use are instantiated here
// for other files to link against.
template class TspColorBoxOf<TspSkinListBox>;
template class TspColorBoxOf<TspSkinCustomComboBox>;

// ---- The list box ----

TspSkinColorListBox::TspSkinColorListBox(TComponent* owner) : TspColorBoxOf(owner, 2) {
  OnDrawItem = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawColorItem(c, index, w, h, r, state);
  };
}

// The items count as present once the inner list box has its window. Until then PopulateList does
// nothing, and ListBoxCreateWnd fills the list when the window comes.
bool TspSkinColorListBox::HasList() const { return ListBox() && ListBox()->HandleAllocated(); }

void TspSkinColorListBox::RedrawList(bool now) {
  if (!ListBox()) return;
  if (now)
    ListBox()->Repaint();
  else
    ListBox()->Invalidate();
}

void TspSkinColorListBox::CustomColorPicked() {
  if (OnListBoxClick) OnListBoxClick(this);
}

void TspSkinColorListBox::Loaded() {
  TspColorBoxOf::Loaded();
  PopulateList();
}

void TspSkinColorListBox::ListBoxCreateWnd() {
  TspColorBoxOf::ListBoxCreateWnd();
  // Runs after the base call, since HasList asks for the window handle.
  PopulateList();
}

void TspSkinColorListBox::ListBoxDblClick() {
  TspColorBoxOf::ListBoxDblClick();
  if (CustomItemSelected()) PickCustomColor();
}

void TspSkinColorListBox::ListBoxKeyDown(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && CustomItemSelected()) {
    PickCustomColor();
    // The key is cleared before the base sees it, so Enter on the custom entry opens the dialog
    // and does nothing more, even when the dialog was cancelled.
    key = 0;
  }
  TspColorBoxOf::ListBoxKeyDown(key, shift);
}

// ---- The combo box ----

TspSkinColorComboBox::TspSkinColorComboBox(TComponent* owner) : TspColorBoxOf(owner, 1) {
  SetStyle(spcbFixedStyle);
  // One function draws both the rows of the open list and the closed box, so the two look alike.
  auto draw = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawColorItem(c, index, w, h, r, state);
  };
  SetOnListBoxDrawItem(draw);
  OnComboBoxDrawItem = draw;
  // The swatch is as wide as the row is high, and the name stands 5 pixels after it.
  SetOnListBoxMeasureItemWidth([this](TCanvas* c, int index) {
    if (!ShowNames()) return 0;
    // A row 16 high with a name 40 wide asks for 16 + 5 + 40 + 2 = 63 pixels.
    return ListBox()->ItemHeight() + 5 + c->TextWidth(GetColorName(index)) + 2;
  });
  OnCloseUp = [this](TObject* sender) { OnLBCloseUp(sender); };
}

void TspSkinColorComboBox::RedrawList(bool now) {
  if (now)
    Repaint();
  else
    Invalidate();
}

void TspSkinColorComboBox::CustomColorPicked() {
  if (OnClick) OnClick(this);
  if (OnChange) OnChange(this);
}

void TspSkinColorComboBox::OnLBCloseUp(TObject*) {
  // Closing the list on the custom entry opens the dialog, also when that entry was selected
  // before.
  if (CustomItemSelected()) PickCustomColor();
}

void TspSkinColorComboBox::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && CustomItemSelected()) {
    PickCustomColor();
    key = 0;
  }
  TspColorBoxOf::KeyDown(key, shift);
}

void TspSkinColorComboBox::Loaded() {
  TspColorBoxOf::Loaded();
  if (!ExStyle().Contains(spcbCustomColor) || Items()->Count() == 0 || !SkinData() || !SkinData()->ResourceStrData())
    return;
  std::string text = SkinData()->ResourceStrData()->GetResStr("CUSTOMCOLOR");
  // The entry keeps a readable caption when the skin's string table has no text for it.
  if (text.empty()) text = SkinData::BuiltInText("CUSTOMCOLOR");
  Items()->Put(0, text);
}

void TspSkinColorComboBox::CreateWnd() {
  TspColorBoxOf::CreateWnd();
  // The base call comes first, so the items are filled into a window that exists.
  PopulateList();
}
