// The skinned check list box: per-item check states kept beside the user's item data, toggled by
// a click in the check area or Space, and drawn as the built-in box or the skin's check images.
#include "skin/boxctrls/CheckListBox.h"

#include <algorithm>

#include "skin/draw/Glyphs.h"
#include "vcl/SysUtils.h"
#include "win32/ListBox.h"
#include "BoxGeometry.h"

using SPUtils::RectHeight;
using SPUtils::RectWidth;
using SkinBoxCtrls::detail::Contains;
using SkinBoxCtrls::detail::Empty;

namespace {

// LB_ERR: the list box's answer for an index outside its items.
constexpr LRESULT kItemError = -1;
// The built-in box is 13 pixels; on a plain list-box record it takes this much of the text.
constexpr int kBuiltInBox = 13;
constexpr int kBuiltInBoxStep = 16;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TspCheckListBox

TspCheckListBox::TspCheckListBox(TComponent* owner) : TspListBox(owner) {}

TspCheckListBox::~TspCheckListBox() = default;

TspCheckListBoxDataWrapper* TspCheckListBox::ExtractWrapper(int index) {
  const LRESULT raw = TspListBox::GetItemData(index);
  if (raw == kItemError) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  const auto found = wrappers_.find(raw);
  return found == wrappers_.end() ? nullptr : found->second.get();
}

TspCheckListBoxDataWrapper* TspCheckListBox::GetWrapper(int index) {
  if (TspCheckListBoxDataWrapper* wrapper = ExtractWrapper(index)) return wrapper;
  auto wrapper = std::make_unique<TspCheckListBoxDataWrapper>();
  TspCheckListBoxDataWrapper* raw = wrapper.get();
  const LRESULT key = reinterpret_cast<LRESULT>(raw);
  // The slot may have held something else; it now holds the wrapper alone.
  TspListBox::SetItemData(index, key);
  wrappers_[key] = std::move(wrapper);
  return raw;
}

bool TspCheckListBox::Checked(int index) {
  const TspCheckListBoxDataWrapper* wrapper = ExtractWrapper(index);
  return wrapper && wrapper->Checked();
}

void TspCheckListBox::SetChecked(int index, bool value) {
  if (Checked(index) == value) return;
  GetWrapper(index)->SetChecked(value);
  InvalidateCheck(index);
  if (OnStateChange) OnStateChange(this);
}

TCheckBoxState TspCheckListBox::State(int index) {
  const TspCheckListBoxDataWrapper* wrapper = ExtractWrapper(index);
  return wrapper ? wrapper->State : cbUnchecked;
}

void TspCheckListBox::SetState(int index, TCheckBoxState value) {
  if (State(index) == value) return;
  GetWrapper(index)->State = value;
  InvalidateCheck(index);
  if (OnStateChange) OnStateChange(this);
}

void TspCheckListBox::ToggleClickCheck(int index) {
  if (index < 0 || index >= Count()) return;
  const TCheckBoxState state = State(index);
  if (state != cbGrayed) SetState(index, state == cbChecked ? cbUnchecked : cbChecked);
  if (OnClickCheck) OnClickCheck(this);
}

void TspCheckListBox::InvalidateCheck(int index) {
  if (!HandleAllocated()) return;
  const TRect r = ItemRect(index);
  const RECT rect{r.left, r.top, r.right, r.bottom};
  // The items are opaque: no erase.
  InvalidateRect(Handle(), &rect, FALSE);
  UpdateWindow(Handle());
}

LRESULT TspCheckListBox::GetItemData(int index) {
  if (carrying_) return TspListBox::GetItemData(index);
  const LRESULT raw = TspListBox::GetItemData(index);
  if (raw == kItemError) return kItemError;
  const auto found = wrappers_.find(raw);
  return found == wrappers_.end() ? 0 : found->second->Data;
}

void TspCheckListBox::SetItemData(int index, LRESULT data) {
  if (carrying_) {
    TspListBox::SetItemData(index, data);
    return;
  }
  GetWrapper(index)->Data = data;
}

void TspCheckListBox::DeleteString(int index) {
  const LRESULT raw = TspListBox::GetItemData(index);
  TspListBox::DeleteString(index);
  if (raw != kItemError) wrappers_.erase(raw);
}

void TspCheckListBox::ResetContent() {
  TspListBox::ResetContent();
  wrappers_.clear();
}

void TspCheckListBox::DestroyWnd() {
  // The slots keep the wrappers themselves while the window goes, so that each item finds its
  // own state and data again however the new window orders the items.
  carrying_ = true;
  try {
    TspListBox::DestroyWnd();
  } catch (...) {
    carrying_ = false;
    throw;
  }
  carrying_ = false;
}

void TspCheckListBox::CreateWnd() {
  carrying_ = true;
  try {
    TspListBox::CreateWnd();
  } catch (...) {
    carrying_ = false;
    throw;
  }
  carrying_ = false;
}

void TspCheckListBox::WndProc(TMessage& message) {
  // A window that goes without keeping its items frees their wrappers.
  if (message.Msg == WM_DESTROY && !carrying_) wrappers_.clear();
  TspListBox::WndProc(message);
}

TRect TspCheckListBox::CheckArea(const TRect& R) {
  if (!OwnerListBox || !OwnerListBox->ItemsSkinned()) return Rect(R.left, R.top, R.left + kCheckColumn, R.bottom);
  const TspDataSkinListBox& rec = *OwnerListBox->ListRecord();
  const auto* check = dynamic_cast<const TspDataSkinCheckListBox*>(&rec);
  if (!check) {
    const int left = R.left + rec.itemtextrect.left;
    return Rect(left, R.top, left + kBuiltInBoxStep, R.bottom);
  }
  TRect CA = check->itemcheckrect;
  if (Empty(CA)) return TRect{};
  if (CA.left >= check->itemtextrect.right) {
    const int DX = RectWidth(R) - RectWidth(check->itemrect);
    CA.left += DX;
    CA.right += DX;
  }
  if (!OwnerListBox->UseSkinItemHeight) CA.bottom += RectHeight(R) - RectHeight(check->itemrect);
  return Rect(CA.left + R.left, CA.top + R.top, CA.right + R.left, CA.bottom + R.top);
}

void TspCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TListBox::MouseDown(button, shift, x, y);
  const int index = ItemAtPos(TPoint{x, y}, true);
  // Any button toggles.
  if (index != -1 && Contains(CheckArea(ItemRect(index)), x, y)) ToggleClickCheck(index);
  if (OwnerListBox) OwnerListBox->ListBoxMouseDown(button, shift, x, y);
}

void TspCheckListBox::KeyPress(char32_t& key) {
  TListBox::KeyPress(key);
  if (key == U' ') ToggleClickCheck(ItemIndex());
  if (OwnerListBox) OwnerListBox->ListBoxKeyPress(key);
}

void TspCheckListBox::DrawBuiltInCheck(TCanvas* c, int x, int y, TCheckBoxState state, TColor frame, TColor mark) {
  TRect box = Rect(x, y, x + kBuiltInBox, y + kBuiltInBox);
  Frame3D(c, box, frame, frame, 1);
  // A grayed item shows the empty box.
  if (state == cbChecked) SPUtils::DrawCheckImage(c, x + 3, y + 2, mark);
}

int TspCheckListBox::ItemMarkWidth() const {
  if (!OwnerListBox || !OwnerListBox->ItemsSkinned()) return kCheckColumn;
  // A check list record's item rectangle holds its box; a plain one gets the built-in box.
  return dynamic_cast<const TspDataSkinCheckListBox*>(OwnerListBox->ListRecord()) ? 0 : kBuiltInBoxStep;
}

void TspCheckListBox::DrawItemCheck(TCanvas* c, int Index, const TRect& item, TRect& TR, ItemLook look) {
  const TCheckBoxState state = State(Index);
  const int H = RectHeight(item);
  if (look == ItemLook::Default) {
    DrawBuiltInCheck(c, 3, H / 2 - 6, state, clBtnShadow, clWindowText);
    return;
  }
  const TspDataSkinListBox* rec = OwnerListBox ? OwnerListBox->ListRecord() : nullptr;
  if (!rec) return;
  const auto* check = dynamic_cast<const TspDataSkinCheckListBox*>(rec);
  if (!check) {
    // A plain list-box record has no check images: the built-in box in the item's font colour.
    DrawBuiltInCheck(c, TR.left, H / 2 - 6, state, c->Font()->Color(), c->Font()->Color());
    TR.left += kBuiltInBoxStep;
    return;
  }
  const TRect picture = state == cbChecked ? check->checkimagerect : check->uncheckimagerect;
  TBitmap* skin = OwnerListBox->Face.SkinPicture;
  if (Empty(picture) || Empty(check->itemcheckrect) || !skin) return;
  TRect CA = check->itemcheckrect;
  if (CA.left >= check->itemtextrect.right) {
    const int DX = RectWidth(item) - RectWidth(check->itemrect);
    CA.left += DX;
    CA.right += DX;
  }
  if (look == ItemLook::Stretch) CA.bottom += H - RectHeight(check->itemrect);
  const int CW = RectWidth(check->checkimagerect), CH = RectHeight(check->checkimagerect);
  TBitmap image;
  image.SetSize(RectWidth(picture), RectHeight(picture));
  image.Canvas()->CopyRect(Rect(0, 0, image.Width(), image.Height()), skin->Canvas(), picture);
  image.SetTransparent(true);
  c->Draw(CA.left + RectWidth(CA) / 2 - CW / 2, CA.top + RectHeight(CA) / 2 - CH / 2, &image);
}

// ---------------------------------------------------------------------------------------------
// TspSkinCheckListBox

TspSkinCheckListBox::TspSkinCheckListBox(TComponent* owner)
    : TspSkinCustomListBox(owner, [](TspSkinCustomListBox* self) -> TspListBox* { return new TspCheckListBox(self); }) {
  SetSkinDataName("checklistbox");
  CheckList()->OnClickCheck = [this](TObject* sender) { ListBoxOnClickCheck(sender); };
}

void TspSkinCheckListBox::ListBoxOnClickCheck(TObject*) {
  if (OnClickCheck) OnClickCheck(this);
}

void TspSkinCheckListBox::Clear() { CheckList()->Clear(); }

const TspDataSkinCheckListBox* TspSkinCheckListBox::CheckRecord() const {
  return dynamic_cast<const TspDataSkinCheckListBox*>(ListRecord());
}

void TspSkinCheckListBox::CheckButtonAction() {
  const int index = ItemIndex();
  if (index < 0) return;
  SetChecked(index, !Checked(index));
  ListBoxOnClickCheck(this);
}
