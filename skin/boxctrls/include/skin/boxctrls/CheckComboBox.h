// The check combo box: a combo-shaped control whose drop-down is a check list; the face shows the
// checked items joined by commas, and the list stays open while the user ticks items.
#pragma once

#include <cstdint>
#include <string>

#include "skin/boxctrls/ComboBox.h"

class TspSkinCustomCheckComboBox : public TspDropDownComboOf<TspPopupCheckListBox> {
 public:
  explicit TspSkinCustomCheckComboBox(TComponent* owner);
  ~TspSkinCustomCheckComboBox() override;

  void SetItems(const TStrings* value);
  bool Checked(int index) const;
  // Checks or unchecks item `index`; Text follows.
  void SetChecked(int index, bool value);
  void SetDefaultColor(TColor value);
  void SetSorted(bool value);
  // With a skin, a captioned list takes the "captionchecklistbox" record, else "checklistbox".
  bool ListBoxCaptionMode() const;
  void SetListBoxCaptionMode(bool value);
  std::string ListBoxCaption() const;
  void SetListBoxCaption(const std::string& value);
  // Stored only: the drop-down is always opaque.
  bool AlphaBlend = false;
  std::uint8_t AlphaBlendValue = 0;
  bool AlphaBlendAnimation = false;

  // Closes the list; accepted, OnCloseUp then OnClick fire. The ticks made while open stay either way.
  void CloseUp(bool AcceptChanges) override;
  // Text := the checked items in item order joined by ",".
  void CheckText();
  virtual void Change();

  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;
  void CalcRects() override;

 protected:
  // The keys and the wheel move the list's current item only.
  void MoveIndex(int index, bool setIndex) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void DrawDefaultItem(TCanvas* C);
  void DrawSkinItem(TCanvas* C);
  void ToggleCurrent();
  // The list's record: a check-list record by the caption mode, else the combo's list record.
  std::string ListRecordName() const;
  // Keeps the face's text in step with the items however they change.
  void AfterListMessage(const TMessage& message);
};

class TspSkinCheckComboBox : public TspSkinCustomCheckComboBox {
 public:
  explicit TspSkinCheckComboBox(TComponent* owner) : TspSkinCustomCheckComboBox(owner) {}
};
