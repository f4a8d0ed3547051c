// Menus: TMenuItem trees (captions with access keys and "-" lines, check marks and radio groups,
// short cuts, images, action links, command ids), TMenu with short-cut lookup and command
// dispatch, TMainMenu, and TPopupMenu, which is shown by the replaceable menu presenter.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/ActnList.h"
#include "vcl/Component.h"
#include "vcl/Forward.h"
#include "vcl/MessageRecords.h"
#include "vcl/ShortCut.h"
#include "vcl/Types.h"

// The caption of a separator line, and the access-key prefix of captions.
inline constexpr const char* cLineCaption = "-";
inline constexpr char cHotkeyPrefix = '&';

// The caption without its access-key marks ("&&" stays one "&").
std::string CaptionWithoutHotkey(const std::string& caption);
// The access key of a caption (the character after a single "&"), or 0.
char GetHotkey(const std::string& caption);

enum TMenuAutoFlag { maAutomatic, maManual, maParent };
enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TTrackButton { tbRightButton, tbLeftButton };

// Owner drawing of an item: the sender is whoever draws (a skinned menu passes its own item
// object), then the canvas, the item's rectangle and whether the item is lit.
using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)>;
using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuChangeEvent = std::function<void(TObject* sender, TMenuItem* source, bool rebuild)>;
// How whoever shows a menu (a menu bar, say) follows its changes; OnChange stays the user's.
using TMenuChangeWatcher = std::function<void(TMenuItem* source, bool rebuild)>;

class EMenuError : public Exception {
 public:
  using Exception::Exception;
};

// A menu item's tie to its action: the item's properties follow the action's while they still
// hold the action's values.
class TMenuActionLink : public TActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* client);

  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsShortCutLinked() const override;
  bool IsVisibleLinked() const override;

  void SetCaption(const std::string& value) override;
  void SetChecked(bool value) override;
  void SetEnabled(bool value) override;
  void SetHint(const std::string& value) override;
  void SetImageIndex(int value) override;
  void SetShortCut(TShortCut value) override;
  void SetVisible(bool value) override;

 private:
  TCustomAction* CustomAction() const;
  TMenuItem* item_;
};

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  // Frees the sub-items and leaves the parent item.
  ~TMenuItem() override;

  // ---- tree ----
  int Count() const { return int(items_.size()); }
  // EMenuError "Menu index out of bounds" outside 0..Count-1.
  TMenuItem* Items(int index) const;
  TMenuItem* operator[](int index) const { return Items(index); }
  TMenuItem* Parent() const { return parent_; }
  // EMenuError "Menu inserted twice" for an item that already has a parent (or is this one or
  // one of its parents); EMenuError "Menu index out of bounds" outside 0..Count.
  void Insert(int index, TMenuItem* item);
  void Add(TMenuItem* item) { Insert(Count(), item); }
  void Add(const std::vector<TMenuItem*>& items);
  // Takes the item out of the tree; it is not freed (its owner still frees it).
  void Delete(int index);
  void Remove(TMenuItem* item);
  // Frees every sub-item.
  void Clear();
  int IndexOf(const TMenuItem* item) const;
  int MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }
  void SetMenuIndex(int index);
  // The sub-item whose caption is `caption` without regard to access keys and ASCII case.
  TMenuItem* Find(const std::string& caption) const;
  // The menu the tree belongs to, or null.
  TMenu* GetParentMenu() const;

  // ---- properties ----
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& value);
  // The caption is "-".
  bool IsLine() const { return caption_ == cLineCaption; }
  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the radio items of its group among its siblings.
  void SetChecked(bool value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool Default() const { return default_; }
  void SetDefault(bool value);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  // The item's own picture, made empty on first use and owned by the item.
  TBitmap* Bitmap();
  bool HasBitmap() const;
  void SetBitmap(const TBitmap* value);
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak value);
  bool AutoCheck = false;
  int HelpContext = 0;
  // Whether redundant lines among the sub-items are hidden: maParent asks the parent item, and
  // at the top the menu.
  TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag value);
  bool IsLineReduced() const;

  // The id that command messages carry; unique in the process while the item lives.
  WORD Command() const { return command_; }

  // ---- actions ----
  TBasicAction* Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }
  void SetAction(TBasicAction* action);
  TMenuActionLink* ActionLink() const { return actionLink_.get(); }
  // Lets the action update itself (and so this item) before the item is shown or used.
  void InitiateAction();

  // ---- events ----
  // An enabled item runs OnClick when it has one, else its action; AutoCheck flips the check
  // mark first (a radio item is only ever checked).
  virtual void Click();
  // Raises OnDrawItem / OnMeasureItem with `sender` (this item unless a skin passes its own).
  virtual void DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected);
  virtual void MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height);
  // Hides the lines at the start and the end of the sub-items and every line that follows
  // another visible line, and shows the others; true when a line changed.
  bool RethinkLines();

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

  void Notification(TComponent* component, TOperation operation) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

 protected:
  friend class TMenu;
  friend class TMenuActionLink;
  // Takes the action's properties; with checkDefaults only where this item still holds the
  // default value (an item without a caption shows the action's caption).
  virtual void ActionChange(TBasicAction* sender, bool checkDefaults);
  // Tells the menu that this item (or, with rebuild, its tree) changed.
  void MenuChanged(bool rebuild);
  void Loaded() override;

 private:
  void TurnSiblingsOff();
  void SetVisibleQuietly(bool value);

  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool default_ = false;
  bool radioItem_ = false;
  int groupIndex_ = 0;
  TShortCut shortCut_ = 0;
  std::string hint_;
  int imageIndex_ = -1;
  std::unique_ptr<TBitmap> bitmap_;
  TMenuBreak break_ = mbNone;
  TMenuAutoFlag autoLineReduction_ = maParent;
  WORD command_ = 0;
  std::unique_ptr<TMenuActionLink> actionLink_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on a menu's top item only
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* owner);
  ~TMenu() override;

  // The top item: its sub-items are the menu's entries.
  TMenuItem* Items() const { return items_; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* images);
  TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag value);

  // The first item in the tree (depth first, in order) whose command, or short cut, is `value`;
  // fkHandle finds nothing, as no item has a system menu handle.
  TMenuItem* FindItem(unsigned value, TFindItemKind kind) const;
  // A key message that is an item's short cut: the parents of the item first get their OnClick
  // (so that menus built on demand are current), the item's action updates it, and an enabled
  // item is clicked. True when the key is an item's short cut.
  bool IsShortCut(TWMKey& message);
  // Clicks the item with this command; false when the menu has none.
  bool DispatchCommand(WORD command);

  TMenuChangeEvent OnChange;

  // The watcher hears every change after OnChange for as long as the caller keeps it alive;
  // dropping it is all it takes to stop, so a watcher may outlive the menu or go before it.
  void WatchChanges(const std::shared_ptr<TMenuChangeWatcher>& watcher);

  void Notification(TComponent* component, TOperation operation) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  friend class TMenuItem;
  virtual void MenuChanged(TObject* sender, TMenuItem* source, bool rebuild);

 private:
  std::vector<std::weak_ptr<TMenuChangeWatcher>> watchers_;
  TMenuItem* items_ = nullptr;  // owned through the component list
  TCustomImageList* images_ = nullptr;
  TMenuAutoFlag autoLineReduction_ = maAutomatic;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* owner) : TMenu(owner) {}
  bool AutoMerge = false;
};

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* owner);
  ~TPopupMenu() override;

  // Raises OnPopup, hides redundant lines when the menu reduces them, lets the top items'
  // actions update them and hands the menu to the menu presenter at the screen point (x, y).
  // A chosen item is clicked later, from the message queue, through DispatchCommand.
  virtual void Popup(int x, int y);
  // The point of the last Popup.
  TPoint PopupPoint() const { return popupPoint_; }

  // The component whose context menu this is while it is shown; cleared when it goes.
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* component);

  bool AutoPopup = true;
  TPopupAlignment Alignment = paLeft;
  TTrackButton TrackButton = tbRightButton;
  TNotifyEvent OnPopup;

  void Notification(TComponent* component, TOperation operation) override;

 protected:
  virtual void DoPopup(TObject* sender);
  // Menus that replace Popup record their own point.
  void SetPopupPoint(TPoint point) { popupPoint_ = point; }

 private:
  TPoint popupPoint_;
  TComponent* popupComponent_ = nullptr;
};

// Chooses `item` as the user would in a shown menu: its command is posted to the calling
// thread's queue and the menu that holds it clicks it when the pump delivers the command (an
// item or menu freed meanwhile is not clicked). False for an item that belongs to no menu.
bool PostMenuCommand(const TMenuItem* item);
