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

namespace {

constexpr int kExtendedFirst = 16;
constexpr int kSystemFirst = 20;

TObject* AsObject(TColor color) {
  return reinterpret_cast<TObject*>(std::uintptr_t(std::uint32_t(color)));
}

std::string CustomText(const TspSkinData* skin) {
  return SkinData::SkinText(skin ? skin->ResourceStrData() : nullptr, "CUSTOMCOLOR");
}

void DeleteRange(TStrings& items, int first, int last) {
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

// Refills the box for `style`, keeping the custom entry's colour and the selection.
template <class Box>
void RefillColorBox(Box& box, TspColorBoxStyle style, TColor selected) {
  TStrings& items = *box.Items();
  SkinShell::UpdateScope<TStrings> update(&items);
  const TColor custom =
      style.Contains(spcbCustomColor) && items.Count() > 0 ? spColorBoxes::ItemColor(items, 0) : TColor(0);
  spColorBoxes::FillColorItems(items, style, CustomText(box.SkinData()), custom);
  box.SetSelected(selected);
}

// A new style: enabled only when it lists something, refilled, the first item selected when none is.
template <class Box>
void RestyleColorBox(Box& box, TspColorBoxStyle style) {
  box.SetEnabled(spColorBoxes::ListsColors(style));
  box.PopulateList();
  if (box.Items()->Count() > 0 && box.ItemIndex() == -1) box.SetItemIndex(0);
}

// The item that shows `value`: the first of that colour, else the custom entry (which takes it on)
// when the style has one, else none.
int ColorItemFor(TStrings& items, TspColorBoxStyle style, TColor value) {
  int index = IndexOfColor(items, value);
  if (index == -1 && style.Contains(spcbCustomColor) && value != spColorBoxes::kNoColor && items.Count() > 0) {
    spColorBoxes::SetItemColor(items, 0, value);
    index = 0;
  }
  return index;
}

TColor ColorAt(const TStrings& items, int index) {
  return index == -1 ? spColorBoxes::kNoColor : spColorBoxes::ItemColor(items, index);
}

bool OnCustomColorItem(TspColorBoxStyle style, int index) { return style.Contains(spcbCustomColor) && index == 0; }

// Asks the colour dialog for the custom entry's colour; true when it was accepted and stored.
bool AskCustomColor(TStrings& items, TspSkinData* skin) {
  if (items.Count() == 0) return false;
  TOwnedComponent<TspSkinColorDialog> dialog(new TspSkinColorDialog(nullptr));
  dialog->SetSkinData(skin);
  dialog->SetCtrlSkinData(skin);
  dialog->Color = TColor(ColorToRGB(spColorBoxes::ItemColor(items, 0)));
  if (!dialog->Execute()) return false;
  spColorBoxes::SetItemColor(items, 0, dialog->Color);
  return true;
}

// The swatch `inset` pixels in (a square as high as the row with names), then the name beside it.
void DrawSwatchRow(TCanvas* canvas, const TRect& R, TColor color, const std::string& name, bool showNames,
                   int inset) {
  const TRect swatch = showNames ? Rect(R.left + inset, R.top + inset, R.left + (R.bottom - R.top) - inset,
                                        R.bottom - inset)
                                 : Rect(R.left + inset, R.top + inset, R.right - inset, R.bottom - inset);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(swatch);
  canvas->Brush()->SetStyle(bsClear);
  if (!showNames) return;
  const TRect text = Rect(R.left + (swatch.right - swatch.left) + 5, R.top, R.right - 2, R.bottom);
  SPUtils::SPDrawText2(canvas, name, text);
}

}  // namespace

namespace spColorBoxes {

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

bool ListsColors(TspColorBoxStyle style) {
  return style.Contains(spcbStandardColors) || style.Contains(spcbExtendedColors) ||
         style.Contains(spcbSystemColors) || style.Contains(spcbCustomColor);
}

void FillColorItems(TStrings& items, TspColorBoxStyle style, const std::string& customText, TColor customColor) {
  items.Clear();
  GetColorValues([&](const std::string& name) {
    items.AddObject(style.Contains(spcbPrettyNames) ? PrettyName(name) : name, AsObject(StringToColor(name)));
  });
  if (!style.Contains(spcbIncludeNone)) DeleteColor(items, clNone);
  if (!style.Contains(spcbIncludeDefault)) DeleteColor(items, clDefault);
  // The ranges count the items as they stand: none and default lie in the system block.
  if (!style.Contains(spcbSystemColors)) DeleteRange(items, kSystemFirst, items.Count() - 1);
  if (!style.Contains(spcbExtendedColors)) DeleteRange(items, kExtendedFirst, kSystemFirst - 1);
  if (!style.Contains(spcbStandardColors)) DeleteRange(items, 0, kExtendedFirst - 1);
  if (style.Contains(spcbCustomColor)) items.InsertObject(0, customText, AsObject(customColor));
}

}  // namespace spColorBoxes

// ---- The list box ----

TspSkinColorListBox::TspSkinColorListBox(TComponent* owner) : TspSkinListBox(owner) {
  OnDrawItem = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawColorItem(c, index, w, h, r, state);
  };
}

bool TspSkinColorListBox::HasWindow() const { return ListBox() && ListBox()->HandleAllocated(); }

void TspSkinColorListBox::PopulateList() {
  if (HasWindow()) RefillColorBox(*this, exStyle_, selectedColor_);
}

void TspSkinColorListBox::SetExStyle(TspColorBoxStyle value) {
  exStyle_ = value;
  RestyleColorBox(*this, value);
}

void TspSkinColorListBox::SetSelected(TColor value) {
  if (HasWindow()) SetItemIndex(ColorItemFor(*Items(), exStyle_, value));
  selectedColor_ = value;
}

TColor TspSkinColorListBox::Selected() const { return HasWindow() ? ColorAt(*Items(), ItemIndex()) : selectedColor_; }

void TspSkinColorListBox::SetDefaultColorColor(TColor value) {
  if (value == defaultColorColor_) return;
  defaultColorColor_ = value;
  if (ListBox()) ListBox()->Invalidate();
}

void TspSkinColorListBox::SetNoneColorColor(TColor value) {
  if (value == noneColorColor_) return;
  noneColorColor_ = value;
  if (ListBox()) ListBox()->Invalidate();
}

void TspSkinColorListBox::SetShowNames(bool value) {
  showNames_ = value;
  if (ListBox()) ListBox()->Repaint();
}

bool TspSkinColorListBox::PickCustomColor() {
  if (!AskCustomColor(*Items(), SkinData())) return false;
  ListBox()->Invalidate();
  if (OnListBoxClick) OnListBoxClick(this);
  return true;
}

void TspSkinColorListBox::DrawColorItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect, TOwnerDrawState) {
  if (Index < 0 || Index >= Items()->Count()) return;
  DrawSwatchRow(Cnvs, TxtRect, GetColor(Index), GetColorName(Index), showNames_, 2);
}

void TspSkinColorListBox::Loaded() {
  TspSkinListBox::Loaded();
  PopulateList();
}

void TspSkinColorListBox::ListBoxCreateWnd() {
  TspSkinListBox::ListBoxCreateWnd();
  PopulateList();
}

void TspSkinColorListBox::ListBoxDblClick() {
  TspSkinListBox::ListBoxDblClick();
  if (OnCustomColorItem(exStyle_, ItemIndex())) PickCustomColor();
}

void TspSkinColorListBox::ListBoxKeyDown(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && OnCustomColorItem(exStyle_, ItemIndex())) {
    PickCustomColor();
    key = 0;
  }
  TspSkinListBox::ListBoxKeyDown(key, shift);
}

// ---- The combo box ----

TspSkinColorComboBox::TspSkinColorComboBox(TComponent* owner) : TspSkinCustomComboBox(owner) {
  SetStyle(spcbFixedStyle);
  auto draw = [this](TCanvas* c, int index, int w, int h, const TRect& r, TOwnerDrawState state) {
    DrawColorItem(c, index, w, h, r, state);
  };
  SetOnListBoxDrawItem(draw);
  OnComboBoxDrawItem = draw;
  OnCloseUp = [this](TObject* sender) { OnLBCloseUp(sender); };
}

void TspSkinColorComboBox::PopulateList() {
  if (HandleAllocated()) RefillColorBox(*this, exStyle_, selectedColor_);
}

void TspSkinColorComboBox::SetExStyle(TspColorBoxStyle value) {
  exStyle_ = value;
  RestyleColorBox(*this, value);
}

void TspSkinColorComboBox::SetSelected(TColor value) {
  if (HandleAllocated()) SetItemIndex(ColorItemFor(*Items(), exStyle_, value));
  selectedColor_ = value;
}

TColor TspSkinColorComboBox::Selected() const { return HandleAllocated() ? ColorAt(*Items(), ItemIndex()) : selectedColor_; }

void TspSkinColorComboBox::SetDefaultColorColor(TColor value) {
  if (value == defaultColorColor_) return;
  defaultColorColor_ = value;
  Invalidate();
}

void TspSkinColorComboBox::SetNoneColorColor(TColor value) {
  if (value == noneColorColor_) return;
  noneColorColor_ = value;
  Invalidate();
}

void TspSkinColorComboBox::SetShowNames(bool value) {
  showNames_ = value;
  Repaint();
}

bool TspSkinColorComboBox::PickCustomColor() {
  if (!AskCustomColor(*Items(), SkinData())) return false;
  Invalidate();
  if (OnClick) OnClick(this);
  if (OnChange) OnChange(this);
  return true;
}

void TspSkinColorComboBox::DrawColorItem(TCanvas* Cnvs, int Index, int, int, const TRect& TxtRect,
                                         TOwnerDrawState) {
  if (Index < 0 || Index >= Items()->Count()) return;
  DrawSwatchRow(Cnvs, TxtRect, GetColor(Index), GetColorName(Index), showNames_, 1);
}

void TspSkinColorComboBox::OnLBCloseUp(TObject*) {
  if (OnCustomColorItem(exStyle_, ItemIndex())) PickCustomColor();
}

void TspSkinColorComboBox::KeyDown(WORD& key, TShiftState shift) {
  if (key == VK_RETURN && OnCustomColorItem(exStyle_, ItemIndex())) {
    PickCustomColor();
    key = 0;
  }
  TspSkinCustomComboBox::KeyDown(key, shift);
}

void TspSkinColorComboBox::Loaded() {
  TspSkinCustomComboBox::Loaded();
  if (!exStyle_.Contains(spcbCustomColor) || Items()->Count() == 0 || !SkinData() || !SkinData()->ResourceStrData())
    return;
  std::string text = SkinData()->ResourceStrData()->GetResStr("CUSTOMCOLOR");
  if (text.empty()) text = SkinData::BuiltInText("CUSTOMCOLOR");
  Items()->Put(0, text);
}

void TspSkinColorComboBox::CreateWnd() {
  TspSkinCustomComboBox::CreateWnd();
  PopulateList();
}
