// The skinned combo box: the drop-down lists TspPopupListBox and TspPopupCheckListBox (skinned
// list boxes shown as popups that never take the activation, faded in on a window timer), and
// TspSkinCustomComboBox, which paints its face, keeps its items in its drop-down list, tracks the
// mouse and the keyboard over it, and in the edit style lays an inner edit over its item area.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "skin/boxctrls/CheckListBox.h"
#include "skin/boxctrls/DropDownCombo.h"
#include "skin/boxctrls/ListBox.h"

class TspCustomEdit;
class TspSkinCustomComboBox;

// The window a drop-down list is, over the skinned list box `List`: a top-level tool window that
// answers MA_NOACTIVATE and shows at a screen point at its current size.
template <class List>
class TspDropDownListOf : public List {
 public:
  explicit TspDropDownListOf(TComponent* owner);

  void Show(const TPoint& P);
  void Hide();
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  // Show's halves, for a list that does more between them: placed at P with its window made, then
  // shown without taking the activation.
  void Place(const TPoint& P);
  void Reveal(const TPoint& P);
};

extern template class TspDropDownListOf<TspSkinListBox>;
extern template class TspDropDownListOf<TspSkinCheckListBox>;

// The drop-down list of a skinned combo box; a combo owner's ListBoxAlphaBlend settings make it
// translucent or fade it in from fully transparent.
class TspPopupListBox : public TspDropDownListOf<TspSkinListBox> {
 public:
  explicit TspPopupListBox(TComponent* owner) : TspDropDownListOf(owner) {}
  ~TspPopupListBox() override;

  void Show(const TPoint& P);
  void Hide();
  bool Fading() const { return fading_; }

  void Dispatch(TMessage& message) override;

 private:
  void StopFade();

  bool layeredApplied_ = false;
  BYTE currentAlpha_ = 0;
  bool fading_ = false;
  int fadeAlpha_ = 0;
  int fadeTarget_ = 0;
};

// The drop-down check list of the check combo box: the same window, always opaque.
class TspPopupCheckListBox : public TspDropDownListOf<TspSkinCheckListBox> {
 public:
  explicit TspPopupCheckListBox(TComponent* owner) : TspDropDownListOf(owner) {}
};

extern template class TspDropDownComboOf<TspPopupListBox>;
extern template class TspDropDownComboOf<TspPopupCheckListBox>;

enum TspSkinCustomComboBoxStyle { spcbEditStyle, spcbFixedStyle };

// The skinned combo box: "combobox" records or the built-in look; a fixed style that draws the
// selected item and searches as the user types, and an edit style with completion.
class TspSkinCustomComboBox : public TspDropDownComboOf<TspPopupListBox> {
 public:
  explicit TspSkinCustomComboBox(TComponent* owner);
  ~TspSkinCustomComboBox() override;

  // The inner edit of the edit style; null in the fixed style.
  TspCustomEdit* Edit() const { return edit_; }

  void SetItems(const TStrings* value);
  int ItemIndex() const;
  // Selects item `value` (-1: none, the text kept): the text follows, then OnClick and Change
  // (not while loading).
  void SetItemIndex(int value);
  TspSkinCustomComboBoxStyle Style() const { return style_; }
  void SetStyle(TspSkinCustomComboBoxStyle value);
  bool AutoComplete = true;
  bool HideSelection = true;
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase value);
  void SetDefaultColor(TColor value);
  // On: the face follows the skin's resize rules; off: it stretches to any size.
  bool UseSkinSize = true;
  void SetSorted(bool value);
  TStrings* TabWidths() const;
  // Copies the tab stops of the list and of the face's item.
  void SetTabWidths(const TStrings* value);
  bool HorizontalExtent() const { return ListBox()->HorizontalExtent(); }
  void SetHorizontalExtent(bool value) { ListBox()->SetHorizontalExtent(value); }
  bool ListBoxCaptionMode() const { return ListBox()->CaptionMode(); }
  void SetListBoxCaptionMode(bool value) { ListBox()->SetCaptionMode(value); }
  std::string ListBoxCaption() const { return ListBox()->Caption(); }
  void SetListBoxCaption(const std::string& value) { ListBox()->SetCaption(value); }
  bool ListBoxAlphaBlend = false;
  bool ListBoxAlphaBlendAnimation = false;
  BYTE ListBoxAlphaBlendValue = 200;

  // Draws the selected item on the face instead of its image and text.
  TspDrawSkinItemEvent OnComboBoxDrawItem;

  void CloseUp(bool AcceptChanges) override;
  int SelStart() const;
  void SetSelStart(int value);
  int SelLength() const;
  void SetSelLength(int value);
  // After the selection or the typed text changed; for descendants.
  virtual void Change() {}

  // The index the face shows while the list is open (the selection the list opened with).
  int OldItemIndex() const { return oldItemIndex_; }
  bool ButtonActive() const { return tracker_.ButtonActive(); }
  bool ButtonPressed() const { return tracker_.ButtonDown(); }
  // The auto-scroll of the open list under a drag: 0 none, 1 up, 2 down.
  int TimerMode() const { return tracker_.TimerMode(); }
  // The combo-box record in force, read in place (null while unskinned or on a record of another class).
  const TspDataSkinComboBox* ComboRecord() const { return record_; }

  void ChangeSkinData() override;
  void CalcSize(int& W, int& H) override;
  void SetControlRegion() override;
  void Invalidate() override;
  void Dispatch(TMessage& message) override;
  void CalcRects() override;

 protected:
  bool FaceIsFixed() const override { return style_ == spcbFixedStyle; }
  void ListOpening() override;
  void MoveIndex(int index, bool setIndex) override;
  void EraseInto(HDC dc) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void Notification(TComponent* component, TOperation operation) override;
  void KeyPress(char32_t& key) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  // Face (ComboBoxFace.cpp).
  void DrawResizeButton(TCanvas* C);
  void DrawDefaultItem(TCanvas* C);
  void DrawSkinItem(TCanvas* C, bool resized);
  void DrawItemContent(TCanvas* c, const TRect& textRect, int width, int height);
  void AdjustEditHeight();
  int ShownIndex() const;
  bool IsFocused();
  // The face under the transparent inner edit, into the edit's device context.
  void PaintEditBackground(HDC dc);

  // Behaviour (ComboBox.cpp).
  void FindLBItem(const std::string& S);
  void FindLBItemFromEdit();
  void EditWindowProcHook(TMessage& message);
  void EditCancelMode(TControl* sender);
  void EditChange(TObject* sender);
  void EditUp(bool setText);
  void EditDown(bool setText);
  void ShowEditor();
  void HideEditor();
  void ApplyEditFont();
  void SetEditFontColor(TColor color);
  HWND InnerList() const;
  void SetListIndex(int value);
  bool Loading() const;

  TspCustomEdit* edit_ = nullptr;  // owned as a component
  TWndMethod oldEditWindowProc_;
  // Enter or Escape just closed the list: the character the key makes is the list's too.
  bool listTookKey_ = false;
  // The edit part's text changed since the last completion: a key released after keys that changed
  // nothing (Ctrl+A, whichever of its keys comes up first) completes nothing.
  bool completionDue_ = false;
  TspSkinCustomComboBoxStyle style_ = spcbFixedStyle;
  TEditCharCase charCase_ = ecNormal;

  DWORD lastKeyTime_ = 0;
  std::string searchText_;
  int oldItemIndex_ = -1;
  TOwnerDrawState itemState_;
  bool editChanging_ = false;
};

class TspSkinComboBox : public TspSkinCustomComboBox {
 public:
  explicit TspSkinComboBox(TComponent* owner) : TspSkinCustomComboBox(owner) {}
};
