// The check combo box: a combo-shaped control whose drop-down is a check list; the face shows the
// checked items joined by commas, and the list stays open while the user ticks items.
#pragma once

#include <cstdint>
#include <string>

#include "skin/boxctrls/ComboBox.h"

class TspSkinCustomCheckComboBox : public TspSkinCustomControl {
 public:
  explicit TspSkinCustomCheckComboBox(TComponent* owner);
  ~TspSkinCustomCheckComboBox() override;

  TspPopupCheckListBox* ListBox() const { return listBox_; }
  TStrings* Items() const;
  void SetItems(const TStrings* value);
  bool Checked(int index) const;
  // Checks or unchecks item `index`; Text follows.
  void SetChecked(int index, bool value);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int value);
  // The open list's width; 0: the combo's.
  int ListBoxWidth = 0;
  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  bool Sorted() const;
  void SetSorted(bool value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* value);
  int ImageIndex() const;
  void SetImageIndex(int value);
  // With a skin, a captioned list takes the "captionchecklistbox" record, else "checklistbox".
  bool ListBoxCaptionMode() const;
  void SetListBoxCaptionMode(bool value);
  std::string ListBoxCaption() const;
  void SetListBoxCaption(const std::string& value);
  // Stored only: the drop-down is always opaque.
  bool AlphaBlend = false;
  std::uint8_t AlphaBlendValue = 0;
  bool AlphaBlendAnimation = false;

  TNotifyEvent OnChange;
  TNotifyEvent OnClick;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;
  const TspDrawSkinItemEvent& OnListBoxDrawItem() const { return onListBoxDrawItem_; }
  void SetOnListBoxDrawItem(TspDrawSkinItemEvent value);

  void DropDown();
  // Closes the list; accepted, OnCloseUp then OnClick fire. The ticks made while open stay either way.
  void CloseUp(bool AcceptChanges);
  bool IsPopupVisible() const;
  bool CanCancelDropDown();
  // Text := the checked items in item order joined by ",".
  void CheckText();
  virtual void Change();

  TRect ItemArea() const { return tracker_.ItemArea(); }
  TRect ButtonArea() const { return tracker_.ButtonArea(); }
  TColor GetDisabledFontColor() const;

  bool ClientRecordFits(const TspDataSkinControl& record) const override;
  // The skinned form closes the open list with CM_CANCELMODE when its menus open.
  bool ClientTakesCancelMode() const override { return true; }
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;
  void CalcRects();

 protected:
  void DefaultFontChange() override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  const TspDataSkinComboBox* Record() const { return SkinRecordIndex == -1 ? nullptr : record_; }
  void DrawDefaultItem(TCanvas* C);
  void DrawSkinItem(TCanvas* C);
  bool Hot() const;
  TFontCharset ItemCharset() const;
  void ToggleCurrent();
  // The list's record: a check-list record by the caption mode, else the combo's list record.
  std::string ListRecordName() const;
  // Keeps the face's text in step with the items however they change.
  void AfterListMessage(const TMessage& message);
  void MoveIndex(int index);
  int ListCount() const;
  int ListIndex() const;

  TspPopupCheckListBox* listBox_ = nullptr;  // owned as a component
  TspDropDownTracker tracker_{*this, [this] { DropDown(); }, [this] { CloseUp(false); }};
  const TspDataSkinComboBox* record_ = nullptr;
  int dropDownCount_ = 8;
  TColor defaultColor_ = clWindow;
  TspDrawSkinItemEvent onListBoxDrawItem_;
};

class TspSkinCheckComboBox : public TspSkinCustomCheckComboBox {
 public:
  explicit TspSkinCheckComboBox(TComponent* owner) : TspSkinCustomCheckComboBox(owner) {}
};
