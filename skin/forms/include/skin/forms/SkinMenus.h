// Skinned popup menus: the menu manager, its chain of popup windows, their drawn items and the popup-menu component.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/data/Forward.h"
#include "skin/draw/MorphFactor.h"
#include "skin/forms/Forward.h"
#include "vcl/Controls.h"
#include "vcl/Forward.h"
#include "vcl/Menus.h"
#include "vcl/Timer.h"

class TspSkinPopupWindow;

namespace SkinMenus {
// The window messages that close an open skinned menu when its form receives them.
bool CanMenuClose(unsigned Msg);
}  // namespace SkinMenus

// What a menu needs of the skinned-form component of its form. The skinned form implements it;
// popup menus find it as the first component of a form that offers it.
class TspSkinMenuHost {
 public:
  virtual ~TspSkinMenuHost() = default;
  virtual TspSkinMenu* SkinMenu() = 0;
  virtual TspSkinData* MenusSkinData() = 0;
  virtual TspSkinData* SkinData() = 0;
  // The form's menu-open state: taken when a menu opens, given back when it closes.
  virtual void SkinMenuOpen() = 0;
  virtual void SkinMenuClose() = 0;
};

// The first component of `form` that is a skinned-form component, or none.
TspSkinMenuHost* FindSkinMenuHost(TComponent* form);

// One drawn entry of a popup window.
class TspSkinMenuItem : public TObject {
 public:
  TspSkinMenuItem(TspSkinPopupWindow* Window, TMenuItem* MenuItem, TspDataSkinMenuItem* Record);

  bool EnableAnimation() const;
  bool EnableMorphing() const;
  virtual bool CanMorphing();
  void DoMorphing();
  void SetMorphKf(double Value);
  double MorphKf() const { return morphKf_; }
  int CurrentFrame() const { return curFrame_; }
  void SetCurrentFrame(int Value) { curFrame_ = Value; }
  void MouseEnter(bool Kb);
  void MouseLeave();
  void MouseDown(int X, int Y);
  void Redraw();
  void Draw(TCanvas* C);
  void DefaultDraw(TCanvas* C);

  TMenuItem* MenuItem() const { return menuItem_; }
  TspSkinPopupWindow* Window() const { return window_; }
  TspDataSkinMenuItem* Record() const { return record_; }
  // False for an item of a skin whose record names no usable active picture: it takes no height.
  bool HasActivePicture() const { return activePicture_ != nullptr; }
  bool IsSeparator() const { return menuItem_->IsLine(); }
  bool Selectable() const { return menuItem_->Enabled() && !IsSeparator(); }
  int Height() const;

  TRect ObjectRect{};
  bool Active = false;
  bool Down = false;  // pressed: its submenu is open
  bool Visible = true;
  bool KbPreselection = false;

 private:
  TRect FrameRect(int Frame) const;
  void DrawSkinFace(TBitmap* B, bool Lit, const TRect* Frame);
  // Caption, short cut, submenu arrow and image or glyph inside `area`, with `gap` kept free on the right; the
  // image centred in `imageRect` when there is one; check marks `markDx` right of the glyph place.
  void DrawContent(TCanvas* C, const TRect& area, int glyphColumn, int gap, TColor color, TColor glyphColor,
                   const TRect* imageRect, int markDx);

  TspSkinPopupWindow* window_;
  TspDataSkinMenuItem* record_;
  TBitmap* activePicture_ = nullptr;
  TspMorphFactor morphKf_;
  TMenuItem* menuItem_;
  int curFrame_ = 0;
};

// One level of an open skinned menu: a topmost tool window that never activates.
class TspSkinPopupWindow : public TCustomControl {
 public:
  TspSkinPopupWindow(TComponent* Owner, TspSkinMenu* Menu, TspDataSkinPopupWindow* Record);
  ~TspSkinPopupWindow() override;

  void Show(const TRect& R, TMenuItem* Item, int StartIndex, bool PopupByItem, bool PopupUp);
  void Show2(const TRect& R, TMenuItem* Item, TMenuItem* Item2, int StartIndex, bool PopupByItem, bool PopupUp);
  void Hide();
  void PopupKeyDown(int Key);
  void UpDatePW();
  void TestActive(int X, int Y);
  int GetActive(int X, int Y) const;
  bool CanScroll(int Code) const;
  void ScrollUp(bool Cycle);
  void ScrollDown(bool Cycle);
  int GetEndStartVisibleIndex() const;

  TspSkinMenu* OwnerMenu() const { return menu_; }
  TCustomImageList* Images() const { return images_; }
  int GlyphWidth() const { return glyphWidth_; }
  int ItemCount() const { return int(items_.size()); }
  TspSkinMenuItem* Item(int index) const { return items_[size_t(index)].get(); }
  int ActiveItem() const { return activeItem_; }
  int StartIndex() const { return startIndex_; }
  int VisibleCount() const { return visibleCount_; }
  bool Scroll() const { return scroll_; }
  bool IsSkinned() const { return record_ != nullptr; }
  // The skin's menu-item record when the window is skinned and the skin has one.
  TspDataSkinMenuItem* MenuItemRecord() const { return itemRecord_; }
  TspSkinData* Skin() const { return skin_; }
  TTimer* MorphTimer() const { return morphTimer_.get(); }
  void TestMorph(TObject* Sender);
  TRect ItemsRect() const { return itemsRect_; }
  TPoint ShowPosition() const { return showPos_; }
  void RepaintItem(TspSkinMenuItem* item);

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  void CreateMenu(TMenuItem* Item, TMenuItem* Item2, int StartIndex);
  void Place(const TRect& R, bool PopupByItem, bool PopupUp);
  void ShowBuilt(const TRect& R, bool PopupByItem, bool PopupUp);
  void CalcItemRects();
  void TestMouse(TObject* Sender);
  void StartScroll();
  void StopScroll();
  void PaintMenu(HDC DC);
  void DrawMarker(TCanvas* C, bool Up);
  void ChangeActive(int newActive, bool kb);

  TspSkinMenu* menu_;
  void SetMenuWindowRegion();
  bool Skinned() const { return record_ != nullptr; }

  TspDataSkinPopupWindow* record_ = nullptr;  // set only for a skinned window
  TspDataSkinMenuItem* itemRecord_ = nullptr;
  TspSkinData* skin_ = nullptr;
  TBitmap* picture_ = nullptr;
  TBitmap* mask_ = nullptr;
  TPoint newLT_{}, newRT_{}, newLB_{}, newRB_{};
  std::vector<std::unique_ptr<TspSkinMenuItem>> items_;
  TCustomImageList* images_ = nullptr;
  int glyphWidth_ = 16;
  int visibleCount_ = 0;
  int startIndex_ = 0;
  bool scroll_ = false;
  bool limited_ = false;
  int scrollCode_ = 0;
  TRect itemsRect_{};
  TPoint showPos_{};
  TPoint lastPointer_{-1, -1};
  int activeItem_ = -1;
  int oldActiveItem_ = -1;
  std::unique_ptr<TTimer> mouseTimer_;
  std::unique_ptr<TTimer> morphTimer_;
  bool alphaBlend_ = false;
  BYTE alphaBlendValue_ = 200;
  bool alphaBlendAnimation_ = false;
  bool fading_ = false;
  int fadeAlpha_ = 0;
};

// The menu manager of a skinned form: owns the chain of open windows.
class TspSkinMenu : public TComponent {
 public:
  TspSkinMenu(TComponent* Owner, TCustomForm* Form);
  ~TspSkinMenu() override;

  void Popup(TControl* OpeningControl, TspSkinData* SkinData, int StartIndex, const TRect& R, TMenuItem* Item,
             bool PopupUp);
  void Popup2(TControl* OpeningControl, TspSkinData* SkinData, int StartIndex, const TRect& R, TMenuItem* Item,
              TMenuItem* Item2, bool PopupUp);
  void PopupSub(const TRect& R, TMenuItem* Item, int StartIndex, bool PopupByItem, bool PopupUp);
  void PopupSub2(const TRect& R, TMenuItem* Item, TMenuItem* Item2, int StartIndex, bool PopupByItem, bool PopupUp);
  void CheckItem(TspSkinPopupWindow* Window, TspSkinMenuItem* Item, bool Down, bool Kb);
  void CloseMenu(int Index);
  void Hide();
  int GetPWIndex(const TspSkinPopupWindow* Window) const;
  TRect GetWorkArea() const;
  void WaitItem(TObject* Sender);
  void SetDefaultMenuItemFont(TFont* Value);
  void Notification(TComponent* component, TOperation operation) override;

  bool Visible() const { return visible_; }
  int Count() const { return int(popupList_.size()); }
  TspSkinPopupWindow* Window(int index) const { return popupList_[size_t(index)]; }
  TspSkinPopupWindow* LastWindow() const { return popupList_.empty() ? nullptr : popupList_.back(); }
  TspSkinData* Skin() const { return skin_; }
  TRect WorkArea() const { return workArea_; }
  bool FirstWindow() const { return firstWindow_; }
  TspSkinMenuItem* WaitingItem() const { return waitingItem_; }
  void StopWaiting(TspSkinMenuItem* item);
  TFont* DefaultMenuItemFont() const { return defaultFont_.get(); }

  bool UseSkinFont = true;
  int DefaultMenuItemHeight = 20;
  bool AlphaBlend = false;
  BYTE AlphaBlendValue = 200;
  bool AlphaBlendAnimation = false;
  int MaxMenuItemsInWindow = 0;
  TNotifyEvent OnMenuClose;  // the close event: fired once when the chain closes

 private:
  void Tell(TControl* control, UINT msg);
  void SetPopupControl(TControl* control);

  bool firstWindow_ = false;
  std::unique_ptr<TFont> defaultFont_;
  TControl* popupControl_ = nullptr;
  TControl* dispatchControl_ = nullptr;
  TCustomForm* form_;
  std::unique_ptr<TTimer> waitTimer_;
  TspSkinMenuItem* waitingItem_ = nullptr;
  TRect workArea_{};
  bool visible_ = false;
  TspSkinData* skin_ = nullptr;
  std::vector<TspSkinPopupWindow*> popupList_;
};

// A popup menu shown as a skinned chain by its form's skinned-form component.
class TspSkinPopupMenu : public TPopupMenu {
 public:
  explicit TspSkinPopupMenu(TComponent* AOwner);

  void Popup(int X, int Y) override;
  // Each returns whether a window opened: a menu without a skinned-form component, or whose items
  // are all hidden, opens none, and its control then gets no close message.
  bool Popup2(TControl* OpeningControl, int X, int Y);
  bool PopupFromRect(const TRect& R, bool PopupUp);
  bool PopupFromRect2(TControl* OpeningControl, const TRect& R, bool PopupUp);
  void Notification(TComponent* component, TOperation operation) override;

  TspSkinData* SkinData = nullptr;
  TCustomForm* HostForm = nullptr;
  TNotifyEvent OnMenuClose;

 private:
  bool Open(TControl* OpeningControl, const TRect& R, bool PopupUp, bool NeedSkin);
  TspSkinMenuHost* FindHost() const;
};
