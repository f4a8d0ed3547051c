// The image grid menu: a drop-down picker showing an image list as a grid of cells and full-width rows.
#pragma once

#include <memory>
#include <string>

#include "skin/data/Forward.h"
#include "skin/forms/AppMessageHook.h"
#include "skin/forms/Forward.h"
#include "vcl/Collection.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"

// One entry: a cell showing an image, or a full-width row with a caption when Button is set.
class TspImagesMenuItem : public TCollectionItem {
 public:
  explicit TspImagesMenuItem(TCollection* Collection);
  // Copies image index, caption, button flag and hint.
  void Assign(const TPersistent* Source) override;

  int ImageIndex = -1;
  std::string Caption;
  std::string Hint;
  bool Button = false;
  TNotifyEvent OnClick;  // sender: the menu
  TColor ItemColor = clNone;  // kept for the colour buttons; the menu never reads it
  TRect ItemRect{};           // its place in the grid window
};

class TspImagesMenuItems : public TCollection {
 public:
  explicit TspImagesMenuItems(TspSkinImagesMenu* AOwner);
  TPersistent* GetOwner() const override;
  TspImagesMenuItem* Items(int Index) const { return ItemsAs<TspImagesMenuItem>(Index); }
  TspImagesMenuItem* Add() { return static_cast<TspImagesMenuItem*>(TCollection::Add()); }

 private:
  TspSkinImagesMenu* owner_;
};

// The open grid: a topmost window that never activates, holding the mouse capture and the application's
// message hook while it is open.
class TspSkinImagesMenuPopupWindow : public TCustomControl {
 public:
  explicit TspSkinImagesMenuPopupWindow(TComponent* Menu);
  ~TspSkinImagesMenuPopupWindow() override;

  void Show(const TRect& R);
  void Hide(bool Selected);
  void CreateMenu();
  void AssignItemRects();
  TRect GetItemRect(int Index) const;
  int GetItemFromPoint(TPoint P) const;
  void TestActive(int X, int Y);
  void HookApp();
  void UnHookApp();
  void NewAppMessage(MSG& Msg, bool& Handled);
  void SetMenuWindowRegion();
  void Dispatch(TMessage& message) override;

  bool IsSkinned() const;
  int HoverIndex() const { return hover_; }
  bool Hooked() const { return appHook_.Hooked(); }

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void DrawItems(int Hover, int Selected, TCanvas* C);
  void DrawActiveItem(const TRect& R, TCanvas* C, bool Pressed);
  void DrawItemCaption(const std::string& Text, TRect R, TCanvas* C, bool Active, bool Down);
  void LeaveWindow();

  TspSkinImagesMenu* menu_;
  bool skinned_ = false;
  TspAppMessageHook appHook_;
  TPoint newLT_{}, newRT_{}, newLB_{}, newRB_{};
  TRect itemsRect_{};
  TBitmap* picture_ = nullptr;
  TBitmap* mask_ = nullptr;
  int hover_ = -1;
  int oldHover_ = -1;
  bool mouseDown_ = false;       // a button went down inside the window
  bool mouseDownOnItem_ = false;  // ... on an entry
  int fadeAlpha_ = 0;
};

class TspSkinImagesMenu : public TComponent {
 public:
  explicit TspSkinImagesMenu(TComponent* AOwner);
  ~TspSkinImagesMenu() override;

  void Popup(int X, int Y);
  // Whether a grid opened: none without images or entries, and then no close notification follows.
  bool PopupFromRect(const TRect& R);
  // Closes an open grid without a choice.
  void Hide();
  TspImagesMenuItem* GetSelectedItem() const;
  // Frees the grid window and fires the close and choice events.
  void ProcessEvents(bool Selected);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* Value);
  TspImagesMenuItems* ImagesItems() const { return items_.get(); }
  void SetImagesItems(const TspImagesMenuItems* Value) { items_->Assign(Value); }
  int ColumnsCount() const { return columnsCount_; }
  // 1 to 50; other values are ignored.
  void SetColumnsCount(int Value);
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* Value);
  TspSkinHint* SkinHint() const { return skinHint_; }
  void SetSkinHint(TspSkinHint* Value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(TFont* Value) { defaultFont_->Assign(Value); }
  TspSkinImagesMenuPopupWindow* PopupWindow() const { return popupWindow_; }

  int ItemIndex = -1;
  bool ShowSelectedItem = true;
  bool ShowHints = true;
  bool UseSkinFont = true;
  bool AlphaBlend = false;
  BYTE AlphaBlendValue = 200;
  bool AlphaBlendAnimation = false;
  TNotifyEvent OnItemClick, OnChange, OnMenuPopup, OnMenuClose;
  // For the control that owns the menu: fired just before OnChange and OnMenuClose.
  TNotifyEvent OnInternalChange, OnInternalMenuClose;

 private:
  TCustomImageList* images_ = nullptr;
  std::unique_ptr<TspImagesMenuItems> items_;
  int columnsCount_ = 1;
  TspSkinData* skinData_ = nullptr;
  TspSkinHint* skinHint_ = nullptr;
  std::unique_ptr<TFont> defaultFont_;
  TspSkinImagesMenuPopupWindow* popupWindow_ = nullptr;
  int oldItemIndex_ = -1;
};
