// The skinned radio group and check group: group boxes that build one flat skinned radio or check
// box per line of Items and lay them out down 1 to 16 columns of their client area. The buttons
// are the group's own: built from Items, never streamed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Panel.h"
#include "vcl/Strings.h"

class TspSkinCustomButtonGroup;

// A box of a group: its keys go to the group too, and its commands only when the group may change.
class TspGroupItemButton : public TspSkinCheckRadioBox {
 public:
  TspGroupItemButton(TspSkinCustomButtonGroup* group, bool radio);
  ~TspGroupItemButton() override;

  TspSkinCustomButtonGroup* Group() const { return group_; }
  void Dispatch(TMessage& message) override;

 protected:
  void KeyPress(char32_t& key) override;
  void KeyDown(WORD& key, TShiftState shift) override;

 private:
  TspSkinCustomButtonGroup* group_;
  bool inCommand_ = false;
};

class TspGroupButton : public TspGroupItemButton {
 public:
  explicit TspGroupButton(TspSkinCustomButtonGroup* group);
};

class TspCheckGroupButton : public TspGroupItemButton {
 public:
  explicit TspCheckGroupButton(TspSkinCustomButtonGroup* group);
};

// What the radio and check groups share: items, buttons, columns, fonts, images and the layout.
class TspSkinCustomButtonGroup : public TspSkinGroupBox {
 public:
  ~TspSkinCustomButtonGroup() override;

  TStrings* Items() const { return items_.get(); }
  void SetItems(const TStrings* value) { items_->Assign(value); }
  int Columns() const { return columns_; }
  // 1 .. 16; re-lays the buttons out on a change.
  void SetColumns(int value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  const std::string& ButtonSkinDataName() const { return buttonSkinDataName_; }
  void SetButtonSkinDataName(const std::string& value);
  TFont* ButtonDefaultFont() const { return buttonDefaultFont_.get(); }
  void SetButtonDefaultFont(const TFont* value);
  int ItemIndex() const { return itemIndex_; }

  int ButtonCount() const { return int(buttons_.size()); }
  TspGroupItemButton* Button(int index) const { return buttons_[std::size_t(index)]; }
  // False makes the group read-only for its buttons' keys and commands.
  virtual bool CanModify() { return true; }
  void ArrangeButtons();
  void UpdateButtonsFont();

  void SetSkinData(TspSkinData* value) override;
  void ChangeSkinData() override;
  void Loaded() override;
  void ReadState(TReader& reader) override;
  void GetChildren(const TGetChildProc&, TComponent*) override {}
  void DefineProperties(TFiler& filer) override;
  void Dispatch(TMessage& message) override;

  // The group's own key handling, run after a button's.
  void GroupKeyPress(char32_t& key) { KeyPress(key); }
  void GroupKeyDown(WORD& key, TShiftState shift) { KeyDown(key, shift); }
  // A button's click (its OnClick).
  virtual void ButtonClicked(TspGroupItemButton* button);

 protected:
  TspSkinCustomButtonGroup(TComponent* owner, const std::string& buttonSkinDataName);
  virtual TspGroupItemButton* CreateButton() = 0;
  virtual void ItemsChanged();
  virtual void UpdateButtons();
  void SetButtonCount(int count);
  void Notification(TComponent* component, TOperation operation) override;
  void CreateParams(TCreateParams& params) override;
  int IndexOf(const TspGroupItemButton* button) const;
  bool Reading() const { return reading_; }

  int itemIndex_ = -1;

 private:
  friend class TspGroupItemButton;
  void Forget(TspGroupItemButton* button);

  std::vector<TspGroupItemButton*> buttons_;
  std::unique_ptr<TStringList> items_;
  bool reading_ = false;
  int columns_ = 1;
  TCustomImageList* images_ = nullptr;
  std::string buttonSkinDataName_;
  std::unique_ptr<TFont> buttonDefaultFont_;
};

// One radio box per item; ItemIndex is the selected one (-1: none).
class TspSkinCustomRadioGroup : public TspSkinCustomButtonGroup {
 public:
  explicit TspSkinCustomRadioGroup(TComponent* owner);

  // Clamped to -1 .. count - 1; a change fires OnClick once (through the checked button).
  void SetItemIndex(int value);
  void ButtonClicked(TspGroupItemButton* button) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  TspGroupItemButton* CreateButton() override;
  void ItemsChanged() override;
  void UpdateButtons() override;

 private:
  bool updating_ = false;
};

// One check box per item; ItemIndex is the last one clicked.
class TspSkinCustomCheckGroup : public TspSkinCustomButtonGroup {
 public:
  explicit TspSkinCustomCheckGroup(TComponent* owner);

  // False outside 0 .. count - 1.
  bool GetCheckedStatus(int index) const;
  // Nothing outside 0 .. count - 1.
  void SetCheckedStatus(int index, bool checked);

 protected:
  TspGroupItemButton* CreateButton() override;
};

class TspSkinRadioGroup : public TspSkinCustomRadioGroup {
 public:
  using TspSkinCustomRadioGroup::TspSkinCustomRadioGroup;
};

class TspSkinCheckGroup : public TspSkinCustomCheckGroup {
 public:
  using TspSkinCustomCheckGroup::TspSkinCustomCheckGroup;
};
