// What the skinned combo box and the check combo box share over their drop-down list `Popup`: the
// list they own and its item properties, the drop-down tracker, the "combobox" record read in
// place, opening and closing the list, the keys and the wheel that move through it, hover and focus
// on the face, and the face's frame and button.
#pragma once

#include "skin/boxctrls/DropDownTracker.h"
#include "skin/boxctrls/ListBox.h"

namespace SkinBoxCtrls::ComboFace {
struct TspSkinItemLook;
}

template <class Popup>
class TspDropDownComboOf : public TspSkinCustomControl {
 public:
  Popup* ListBox() const { return listBox_; }
  TStrings* Items() const { return listBox_->Items(); }
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value);
  // The open list's width; 0: the combo's.
  int ListBoxWidth = 0;
  TColor DefaultColor() const { return defaultColor_; }
  bool Sorted() const { return listBox_->Sorted(); }
  TCustomImageList* Images() const { return listBox_->Images(); }
  void SetImages(TCustomImageList* value);
  int ImageIndex() const { return listBox_->ImageIndex(); }
  void SetImageIndex(int value);
  // The list's own look, set through the combo (the fonts are copied).
  bool ListBoxUseSkinFont() const { return listBox_->UseSkinFont; }
  void SetListBoxUseSkinFont(bool value) { listBox_->UseSkinFont = value; }
  bool ListBoxUseSkinItemHeight() const { return listBox_->UseSkinItemHeight; }
  void SetListBoxUseSkinItemHeight(bool value) { listBox_->UseSkinItemHeight = value; }
  TFont* ListBoxDefaultFont() const { return listBox_->DefaultFont(); }
  void SetListBoxDefaultFont(const TFont* value) { listBox_->SetDefaultFont(value); }
  TFont* ListBoxDefaultCaptionFont() const { return listBox_->DefaultCaptionFont(); }
  void SetListBoxDefaultCaptionFont(const TFont* value) { listBox_->DefaultCaptionFont()->Assign(value); }
  int ListBoxDefaultItemHeight() const { return listBox_->DefaultItemHeight(); }
  void SetListBoxDefaultItemHeight(int value) { listBox_->SetDefaultItemHeight(value); }
  TAlignment ListBoxCaptionAlignment() const { return listBox_->Alignment(); }
  void SetListBoxCaptionAlignment(TAlignment value) { listBox_->SetAlignment(value); }

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  // Draws the rows of the open list (also set as the list's OnDrawItem).
  const TspDrawSkinItemEvent& OnListBoxDrawItem() const { return onListBoxDrawItem_; }
  void SetOnListBoxDrawItem(TspDrawSkinItemEvent value);
  // How an owner-drawn list measures its items, so that the open list shows them whole.
  void SetOnListBoxMeasureItemWidth(TspMeasureSkinItemEvent value);

  // Opens the list below the combo, or above it where the work area ends; not without items.
  virtual void DropDown();
  virtual void CloseUp(bool AcceptChanges) = 0;
  bool IsPopupVisible() const { return tracker_.IsPopupVisible(); }
  bool CanCancelDropDown() { return tracker_.CanCancelDropDown(); }
  virtual void CalcRects() = 0;

  TRect ItemArea() const { return tracker_.ItemArea(); }
  TRect ButtonArea() const { return tracker_.ButtonArea(); }
  // The colour of a disabled combo's text: the skin's "edit" record's, else clGrayText.
  TColor GetDisabledFontColor() const;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  // The skinned form closes the open list with CM_CANCELMODE when its menus open.
  bool ClientTakesCancelMode() const override { return true; }
  void GetSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  // Sets up the face (Arial 14 in clWindowText, 120 x 20, a tab stop) and owns a new hidden list.
  TspDropDownComboOf(TComponent* owner, TControlStyle style);
  ~TspDropDownComboOf() override;

  // The face shows the item itself (no inner edit): a press on the item area opens the list, a
  // press takes the focus, and losing the focus closes the list.
  virtual bool FaceIsFixed() const { return true; }
  // Just before an opening list shows, placed and sized.
  virtual void ListOpening() {}
  // Moves the list's current item to `index` (in range); `setIndex`: as the selection, with its events.
  virtual void MoveIndex(int index, bool setIndex) = 0;
  // Paints the face into a caller's device context (WM_ERASEBKGND outside painting).
  virtual void EraseInto(HDC dc) { PaintWindow(dc); }

  // The open list hides and its auto-scroll stops; false when it was not open.
  bool HideList();
  // Enter takes and Escape drops the open list's current item.
  void CloseOnKey(WORD key);
  // One row up or down, or the drop-down count's page, from the list's current item.
  void EditUp1(bool setIndex);
  void EditDown1(bool setIndex);
  void EditPageUp1(bool setIndex);
  void EditPageDown1(bool setIndex);

  const TspDataSkinComboBox* Record() const { return SkinRecordIndex == -1 ? nullptr : record_; }
  // Skinned with an "activeskinrect": hover and focus change the face.
  bool HasActiveFace() const;
  bool Hot() const { return HasActiveFace() && tracker_.MouseIn(); }
  TFontCharset ItemCharset() const;
  int ListCount() const { return listBox_ ? listBox_->Items()->Count() : 0; }
  int ListIndex() const { return listBox_ ? listBox_->ItemIndex() : -1; }

  // The built-in face's ground: clBtnFace in a one-pixel clBtnShadow frame; `R` ends inside the frame.
  void DrawDefaultFrame(TCanvas* c, TRect& R);
  // What the skinned item area is drawn from at the skin's size, with the focus as `focused`.
  SkinBoxCtrls::ComboFace::TspSkinItemLook SkinItemLook(bool focused) const;
  // The button for its state, built-in or from the record.
  void DrawButton(TCanvas* C);
  // The face at the skin's size: the "activeskinrect" face while hot or `focused`, its middle
  // stretched or tiled by `stretchMiddle`, else the inherited face; then the button.
  void DrawSkinSizedFace(TBitmap* B, bool focused, bool stretchMiddle);

  void Notification(TComponent* component, TOperation operation) override;
  void DefaultFontChange() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

  Popup* listBox_ = nullptr;  // owned as a component
  TspDropDownTracker tracker_{*this, [this] { DropDown(); }, [this] { CloseUp(false); }};
  const TspDataSkinComboBox* record_ = nullptr;
  int dropDownCount_ = 8;
  TColor defaultColor_ = clWindow;
  TspDrawSkinItemEvent onListBoxDrawItem_;
};
