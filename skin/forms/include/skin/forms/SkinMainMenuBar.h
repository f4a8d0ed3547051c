// TspSkinMainMenuBar: a skinned control showing a main menu's top items as a menu bar, with the
// overflow marker, the merge of an MDI child's menu and the maximized child's buttons;
// TspSkinMainMenu, a main menu carrying the skin of its popups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/controls/SkinControl.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/ObjectRecords.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/Menus.h"
#include "vcl/Timer.h"

class TspSkinMainMenuBar;

// A main menu whose popups follow their own skin.
class TspSkinMainMenu : public TMainMenu {
 public:
  explicit TspSkinMainMenu(TComponent* owner) : TMainMenu(owner) {}
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspSkinData* skinData_ = nullptr;
};

using TMainMenuItemClick = std::function<void(const std::string& idName)>;
using TspItemEnterEvent = std::function<void(TMenuItem* menuItem)>;
using TspItemLeaveEvent = std::function<void(TMenuItem* menuItem)>;

// One object on the bar: the base of its items and of the maximized child's buttons. Every image
// comes from the active picture the record names.
class TspMenuBarObject : public TspHostedObject {
 public:
  TspMenuBarObject(TspSkinMainMenuBar* bar, const TspDataSkinObject* record);
  ~TspMenuBarObject() override = default;

  // A pressed object with a down image does not morph.
  bool CanMorphing() const override;

  bool FIsDown = false;

 protected:
  TspSkinMainMenuBar* bar_;
  // The pressed image: the record's down rectangle.
  TRect downRect_{};

  // Copies `source` of the active picture onto ObjectRect.
  void CopyImage(TCanvas* canvas, const TRect& source) const;
  // The normal image morphed toward `active` by the morph factor, drawn on ObjectRect.
  void DrawMorph(TCanvas* canvas, const TRect& normal, const TRect& active) const;
};

// A button of the maximized MDI child: system menu, close, restore or minimize.
class TspSkinMainMenuBarButton : public TspMenuBarObject {
 public:
  // Without a record the button has the built-in look of `command`, named `name`.
  TspSkinMainMenuBarButton(TspSkinMainMenuBar* bar, TspDataSkinMainMenuBarButton* record, const std::string& name,
                           TStdCommand defaultCommand);
  void Draw(TCanvas* canvas, bool update) override;
  void DblClick() override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseUp(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Runs the command on the maximized child; nothing when none is maximized.
  void DoCommand();
  void DefaultDraw(TCanvas* canvas);

  bool FHasSkin = false;
  TStdCommand command = cmClose;
};

// A top item of the menu.
class TspSkinMainMenuBarItem : public TspMenuBarObject, public TspMenuBarEntry {
 public:
  // Without a record the item has the built-in look.
  TspSkinMainMenuBarItem(TspSkinMainMenuBar* bar, const TspDataSkinMainMenuBarItem* record);
  void Redraw() override;
  void Draw(TCanvas* canvas, bool update) override;
  // The frame strip steps toward the hot or the cold end; drawn at each step.
  bool AnimationStep() override;
  void MouseDown(int x, int y, TMouseButton button) override;
  void MouseEnter() override;
  void MouseLeave() override;

  // Pressed opens the item's menu; released lets the animation or morph run back.
  void SetDown(bool value);
  // Opens the item's children under it through the form's menu engine.
  void TrackMenu();
  bool EnableAnimation() const;
  // The item's size at the bar's fonts: the text width plus the frame of the look.
  int ItemWidth() const;
  int ItemHeight() const;
  bool HasChildren() const { return FLinkedMenuItem && FLinkedMenuItem->Count() > 0; }
  // Records whether the item fits; an item that stops fitting is disabled until it fits again.
  void SetFits(bool value);

  // The keyboard walk of the bar's items.
  bool EntryHot() const override { return FIsActive; }
  bool EntryPressed() const override { return FIsDown; }
  bool EntryUsable() const override { return FIsEnabled && FFits; }
  bool EntryHasChildren() const override { return HasChildren(); }
  std::string EntryCaption() const override { return FLinkedMenuItem ? FLinkedMenuItem->Caption() : std::string{}; }
  void EntryEnter() override { MouseEnter(); }
  void EntryLeave() override { MouseLeave(); }
  void EntryChoose() override;
  void EntryRelease() override;
  void EntryDrop() override;

  bool FHasSkin = false;
  bool FSavedEnabled = true;
  bool FFits = true;
  TMenuItem* FLinkedMenuItem = nullptr;
  int FAnimFrame = 0;

 private:
  const TspDataSkinMainMenuItem& ItemRecord() const { return RecordAs<TspDataSkinMainMenuItem>(); }
  const TRect& DownRect() const;
  void SetItemFont(TFont* font) const;
  int TextWidth() const;
  void DefaultDraw(TCanvas* canvas);
  TRect AnimationFrameRect() const;
};

class TspSkinMainMenuBar : public TspSkinControl {
 public:
  explicit TspSkinMainMenuBar(TComponent* owner);
  ~TspSkinMainMenuBar() override;

  // Published state.
  bool UseSkinFont = true;
  bool ScrollMenu = true;
  TFont* DefItemFont() const { return defItemFont_.get(); }
  void SetDefItemFont(TFont* value);
  int DefaultWidth() const { return defaultWidth_; }
  void SetDefaultWidth(int value);
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value);
  bool PopupToUp = false;
  TspSkinnedForm* SkinnedForm() const { return skinnedForm_; }
  void SetSkinnedForm(TspSkinnedForm* value);
  TMainMenu* MainMenu() const { return mainMenu_; }
  void SetMainMenu(TMainMenu* value);
  TMainMenuItemClick OnMainMenuItemClick;
  TspItemEnterEvent OnItemMouseEnter;
  TspItemLeaveEvent OnItemMouseLeave;

  // Items and the MDI merge.
  void Merge(TMainMenu* menu);
  void UnMerge();
  void UpDateItems();
  void UpDateEnabledItems();
  void CreateMenu();
  void ClearObjects();
  // The merged menu, else the main form's active MDI child's first main menu, else none.
  TMainMenu* GetChildMainMenu() const;

  // The maximized MDI child's buttons.
  void AddButtons();
  void DeleteButtons();
  void CheckButtons(TspBorderIcons icons);
  void MDIChildMaximize();
  void MDIChildRestore();
  // The maximized MDI child of the main form, or none.
  TForm* MaximizedChild() const;

  // Keyboard menu mode, driven by the form.
  void MenuEnter();
  void MenuClose();
  void MenuExit();
  bool FindHotKeyItem(int key);
  void NextMainMenuItem();
  void PriorMainMenuItem();
  bool CheckReturnKey();

  // Opens the items that do not fit, from the marker.
  void TrackScrollMenu();
  // Releases a pressed system-menu button once its menu has closed.
  void CloseSysMenu();
  // An item's menu closed while no form walks the bar: once the close has been handled, the bar
  // leaves menu mode and no item stays lit, unless a menu is open again (it moved to another item).
  void ItemMenuClosed();
  // Expires with the bar, for callbacks that may come after it.
  std::weak_ptr<int> LifeToken() const { return lifeToken_; }

  // Layout and drawing.
  void CalcRects();
  TRect GetMarkerRect() const;
  void DrawMarker(TCanvas* canvas);
  void DrawSkinObject(TspMenuBarObject* object);
  void PaintMenuBar(TCanvas* canvas);

  // Hit-testing and the three timers.
  void TestActive(int x, int y);
  void TestMouse(TObject* sender);
  void TestMorph(TObject* sender);
  void TestAnimate(TObject* sender);
  void StartMorphTimer();
  void StartAnimateTimer(int interval);

  void SetBounds(int left, int top, int width, int height) override;
  // No skin, or an empty one, gives the built-in look at once: nothing keeps the old skin's pictures.
  void SetSkinData(TspSkinData* value) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void BeforeChangeSkinData() override;
  void Dispatch(TMessage& message) override;

  // State the objects and tests read.
  int ObjectCount() const { return host_.Count(); }
  TspMenuBarObject* Object(int index) const { return host_.At(index); }
  TspSkinObjectHost& ObjectHost() { return host_; }
  int ButtonCount() const { return buttonCount_; }
  int ItemCount() const { return ObjectCount() - buttonCount_; }
  TspSkinMainMenuBarItem* Item(int index) const;
  bool HasSkin() const { return hasSkin_; }
  bool ChildMaximized() const { return childMaximized_; }
  bool MenuMode() const { return menuMode_; }
  // The menu mode began with a click on an item, not with the keyboard: Escape ends it at once.
  bool MenuByMouse() const { return menuByMouse_; }
  void MenuModeOn() { menuMode_ = true; }
  bool Overflow() const { return overflow_; }
  bool MarkerHot() const { return markerHot_; }
  bool ChildMenuMode() const { return childMenuMode_; }
  int ActiveIndex() const { return host_.ActiveIndex(); }
  int CapturedIndex() const { return host_.CapturedIndex(); }
  TRect ItemsArea() const { return itemsArea_; }
  bool ItemTransparent() const { return BarRecord().itemtransparent; }
  TTimer* MouseTimer() const { return host_.MouseTimer(); }
  TTimer* MorphTimer() const { return host_.MorphTimer(); }
  TTimer* AnimateTimer() const { return host_.AnimateTimer(); }
  // How many times the whole bar was painted: hovering a transparent item paints it all.
  int BarPaintCount() const { return barPaints_; }
  // The skin's menu-bar item record, or none.
  TspDataSkinMainMenuBarItem* ItemRecord() const;
  // The active picture numbered `index` of the bar's skin, or none.
  TBitmap* ActivePicture(int index) const;
  // The skinned-form component of `form`, or none.
  static TspSkinnedForm* SkinnedFormOf(TCustomForm* form);

  // The form's menu state; each goes through the form's keyboard menu handling once it is merged.
  bool FormMainMenuActive() const;
  void SetFormMainMenuActive(bool value);
  void FormSkinMainMenuClose();
  void FormMainMenuEnter();
  void FormHookApp();
  void FormSkinMenuOpenOff();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void Paint() override {}
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  TspDataSkinMainMenuBar* Record() const;
  // The bar's record while the bar has a skin; a blank record stands in otherwise.
  const TspDataSkinMainMenuBar& BarRecord() const;
  TspDataSkinMainMenuBarButton* ButtonRecord(const std::string& name) const;
  void PaintNow();
  // Back to the built-in look, the items rebuilt without the skin's records and pictures.
  void DropSkin();
  // The items the bar shows, in order: the main menu's, or merged with the child menu's by group.
  std::vector<TMenuItem*> MenuItems(TMainMenu* childMenu) const;
  TMainMenu* ChildMenuForBar() const;
  int FittingItemCount() const;
  TspMenuBarEntries Entries() const;
  // The hot index follows the item the keys lit.
  void FollowKeys();
  bool MenuOpen() const;
  void LeaveMenuModeAfterClose();
  // Items follow changes of the menus they show: a top item added, removed or hidden rebuilds them.
  void WatchMenus(TMainMenu* childMenu);
  void ShownMenuChanged(TMenuItem* source, bool rebuild);
  // A shown menu went: the items are rebuilt without it at once, so none keeps its freed items.
  void ShownMenuGone();

  std::unique_ptr<TFont> defItemFont_;
  int defaultWidth_ = 0;
  int defaultHeight_ = 22;
  TspSkinnedForm* skinnedForm_ = nullptr;
  TMainMenu* mainMenu_ = nullptr;

  bool hasSkin_ = false;
  int buttonCount_ = 0;
  bool childMaximized_ = false;
  bool menuMode_ = false;
  bool menuByMouse_ = false;
  bool overflow_ = false;
  bool markerHot_ = false;
  TRect itemsArea_{};
  TMainMenu* mergedMenu_ = nullptr;
  TBitmap* skinPicture_ = nullptr;
  // The buttons, then the items; the hover and capture and the mouse, morph and animation timers.
  TspObjectList<TspMenuBarObject> host_{TspSkinObjectHost::Links{
      [this] { return SkinData(); },
      [this](TspHostedObject* object) { DrawSkinObject(static_cast<TspMenuBarObject*>(object)); },
      [this] { TestMouse(nullptr); }}};
  bool childMenuMode_ = false;
  TMainMenu* shownChildMenu_ = nullptr;
  bool childMenuGone_ = false;
  std::shared_ptr<TMenuChangeWatcher> menuWatcher_;
  int barPaints_ = 0;
  std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
  // Stands in for the form's main-menu-active flag until the form's menu keyboard is merged.
  bool formMainMenuActive_ = false;
};
