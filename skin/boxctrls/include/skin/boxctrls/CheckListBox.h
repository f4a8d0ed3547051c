// The skinned check list box: the inner list TspCheckListBox with a check box before every item
// and its container TspSkinCheckListBox, the skinned list box's twin with check images.
#pragma once

#include <map>
#include <memory>

#include "skin/boxctrls/ListBox.h"

class TspSkinCheckListBox;

// What a check list holds per item in the item's data slot: its check state and the user's data.
class TspCheckListBoxDataWrapper : public TObject {
 public:
  LRESULT Data = 0;
  TCheckBoxState State = cbUnchecked;
  bool Checked() const { return State == cbChecked; }
  void SetChecked(bool value) { State = value ? cbChecked : cbUnchecked; }
};

// The inner list of a check list box. Items.Objects and GetItemData show the user's data; the
// wrappers holding the states stay inside, and go with their items across window recreation
// (sorting included).
class TspCheckListBox : public TspListBox {
 public:
  explicit TspCheckListBox(TComponent* owner);
  ~TspCheckListBox() override;

  // EListError "List index out of bounds (N)" for an index outside the items.
  bool Checked(int index);
  void SetChecked(int index, bool value);
  TCheckBoxState State(int index);
  void SetState(int index, TCheckBoxState value);
  // A user's toggle: unchecked and checked swap, grayed stays; OnClickCheck fires either way.
  void ToggleClickCheck(int index);
  TNotifyEvent OnClickCheck;
  // Fired after any item's state changed, by the user or by code.
  TNotifyEvent OnStateChange;

  // Where the check box of an item in `itemRect` (client coordinates) takes clicks.
  TRect CheckArea(const TRect& itemRect);

  LRESULT GetItemData(int index) override;
  void SetItemData(int index, LRESULT data) override;
  void DeleteString(int index) override;
  void ResetContent() override;
  void WndProc(TMessage& message) override;
  int ItemMarkWidth() const override;

 protected:
  void DrawItemCheck(TCanvas* c, int Index, const TRect& item, TRect& TR, ItemLook look) override;
  int CheckColumnWidth() const override { return kCheckColumn; }
  void CreateWnd() override;
  void DestroyWnd() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyPress(char32_t& key) override;

 private:
  TspCheckListBoxDataWrapper* ExtractWrapper(int index);
  TspCheckListBoxDataWrapper* GetWrapper(int index);
  void InvalidateCheck(int index);
  // The built-in box of 13 x 13 pixels at (x, y), with the mark when checked.
  static void DrawBuiltInCheck(TCanvas* c, int x, int y, TCheckBoxState state, TColor frame, TColor mark);

  static constexpr int kCheckColumn = 20;

  // The wrappers, by the value the items' data slots hold; a slot value found nowhere here is
  // no wrapper.
  std::map<LRESULT, std::unique_ptr<TspCheckListBoxDataWrapper>> wrappers_;
  // While the window goes or comes back, the slots carry the wrappers themselves.
  bool carrying_ = false;
};

// The skinned check list box: "checklistbox" records (a plain list-box record skins it with the
// built-in check boxes), no horizontal extent, and its check button toggles the selected item.
class TspSkinCheckListBox : public TspSkinCustomListBox {
 public:
  explicit TspSkinCheckListBox(TComponent* owner);

  TspCheckListBox* CheckList() const { return static_cast<TspCheckListBox*>(ListBox()); }
  bool Checked(int index) const { return CheckList()->Checked(index); }
  void SetChecked(int index, bool value) { CheckList()->SetChecked(index, value); }
  TCheckBoxState State(int index) const { return CheckList()->State(index); }
  void SetState(int index, TCheckBoxState value) { CheckList()->SetState(index, value); }
  // Fired after every toggle by the user: in the list, by Space, or by the check button.
  TNotifyEvent OnClickCheck;
  void ListBoxOnClickCheck(TObject* sender);

  // The inner window's Clear: the bar follows at the next erase or size change.
  void Clear();
  // The check keys of the record in force, when it is a check-list record.
  const TspDataSkinCheckListBox* CheckRecord() const;

 protected:
  void CheckButtonAction() override;
  bool ButtonEventOnAnyRelease() const override { return true; }
  bool CaptionTakesSkinCharset() const override { return false; }
  // The default font reaches Font at the next skin change.
  void DefaultFontChange() override {}

 private:
  // No horizontal extent here.
  using TspSkinCustomListBox::SetHorizontalExtent;
};
