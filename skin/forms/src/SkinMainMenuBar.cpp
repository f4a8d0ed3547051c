// TspSkinMainMenuBar: items from the main menu (merged with an MDI child's by group), the maximized
// child's buttons, layout with the overflow marker, painting, the mouse, the keyboard menu mode.
#include "skin/forms/SkinMainMenuBar.h"

#include <algorithm>

#include "skin/data/Geometry.h"
#include "skin/data/SkinMessages.h"
#include "skin/draw/Glyphs.h"
#include "skin/draw/ParentImage.h"
#include "skin/draw/SkinImage.h"
#include "vcl/ControlMessages.h"
#include "win32/Input.h"

using SPUtils::IsNullRect;
using SPUtils::RectHeight;
using SPUtils::RectWidth;

namespace {
// Posted to the bar when an item's menu closed without a form to tell it.
constexpr UINT kMenuClosedCheck = WM_APP + 0x184;
}  // namespace

// ---- TspSkinMainMenu ----

void TspSkinMainMenu::SetSkinData(TspSkinData* value) {
  skinData_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinMainMenu::Notification(TComponent* component, TOperation operation) {
  TMainMenu::Notification(component, operation);
  if (operation == opRemove && component == skinData_) skinData_ = nullptr;
}

// ---- Construction ----

TspSkinMainMenuBar::TspSkinMainMenuBar(TComponent* owner)
    : TspSkinControl(owner), defItemFont_(std::make_unique<TFont>()) {
  defItemFont_->SetName("Arial");
  defItemFont_->SetStyle(TFontStyles{});
  defItemFont_->SetHeight(14);
  defItemFont_->SetColor(clBtnText);
  skinDataName_ = "mainmenubar";
  SetAlign(alTop);
  SetHeight(22);
}

TspSkinMainMenuBar::~TspSkinMainMenuBar() {
  // Timers stop first, so no tick can reach objects the next line destroys.
  host_.StopTimers();
  host_.Clear();
}

void TspSkinMainMenuBar::Notification(TComponent* component, TOperation operation) {
  // Judged before the base class runs, since its handling may already have cleared skinData_.
  const bool skinGone = operation == opRemove && component && component == skinData_;
  TspSkinControl::Notification(component, operation);
  if (operation != opRemove) return;
  if (skinGone) DropSkin();
  if (component == skinnedForm_) skinnedForm_ = nullptr;
  if (component == mainMenu_) {
    mainMenu_ = nullptr;
    menuWatcher_.reset();
    // The items hold pointers into the menu that is going, so they are dropped before the bar
    // paints again.
    ClearObjects();
    PaintNow();
    return;
  }
  const bool shown = component == shownChildMenu_;
  if (component == mergedMenu_) mergedMenu_ = nullptr;
  if (shown) ShownMenuGone();
}

// ---- Properties ----

void TspSkinMainMenuBar::SetDefItemFont(TFont* value) {
  defItemFont_->Assign(value);
  if (!hasSkin_) PaintNow();
}

void TspSkinMainMenuBar::SetDefaultWidth(int value) {
  defaultWidth_ = value;
  if (value > 0 && !hasSkin_) SetWidth(value);
}

void TspSkinMainMenuBar::SetDefaultHeight(int value) {
  defaultHeight_ = value;
  if (value > 0 && !hasSkin_) SetHeight(value);
}

void TspSkinMainMenuBar::SetSkinnedForm(TspSkinnedForm* value) {
  skinnedForm_ = value;
  if (value) value->FreeNotification(this);
}

void TspSkinMainMenuBar::SetMainMenu(TMainMenu* value) {
  mainMenu_ = value;
  if (value) value->FreeNotification(this);
  CreateMenu();
  PaintNow();
}

// ---- Skin ----

const TspDataSkinMainMenuBar& TspSkinMainMenuBar::BarRecord() const {
  // Stands in when there is no skin or no matching record, so callers can read the fields without
  // a null check.
  static const TspDataSkinMainMenuBar blank("");
  const TspDataSkinMainMenuBar* record = hasSkin_ ? Record() : nullptr;
  return record ? *record : blank;
}

// Null when the index is out of range or the record is of another kind. It does not look at
// hasSkin_, because ChangeSkinData derives that flag from this result.
TspDataSkinMainMenuBar* TspSkinMainMenuBar::Record() const {
  if (!skinData_ || SkinRecordIndex < 0 || SkinRecordIndex >= int(skinData_->ControlRecords.size())) return nullptr;
  return dynamic_cast<TspDataSkinMainMenuBar*>(skinData_->ControlRecords[size_t(SkinRecordIndex)].get());
}

TBitmap* TspSkinMainMenuBar::ActivePicture(int index) const {
  if (!skinData_ || skinData_->Empty || index < 0 || index >= int(skinData_->ActivePictures.size())) return nullptr;
  TBitmap* picture = skinData_->ActivePictures[size_t(index)].get();
  return picture && !picture->Empty() ? picture : nullptr;
}

// Null means the items are built without a skin record. hasSkin_ has to be up to date before this
// is called, which is why ChangeSkinData and DropSkin set it ahead of CreateMenu.
TspDataSkinMainMenuBarItem* TspSkinMainMenuBar::ItemRecord() const {
  if (!skinData_ || skinData_->Empty || !hasSkin_) return nullptr;
  const int index = skinData_->GetIndex(BarRecord().menubaritem);
  if (index < 0) return nullptr;
  return dynamic_cast<TspDataSkinMainMenuBarItem*>(skinData_->ObjectRecords[size_t(index)].get());
}

TspDataSkinMainMenuBarButton* TspSkinMainMenuBar::ButtonRecord(const std::string& name) const {
  if (!skinData_ || skinData_->Empty || !hasSkin_) return nullptr;
  const int index = skinData_->GetIndex(name);
  if (index < 0) return nullptr;
  return dynamic_cast<TspDataSkinMainMenuBarButton*>(skinData_->ObjectRecords[size_t(index)].get());
}

void TspSkinMainMenuBar::GetSkinData() {
  TspSkinControl::GetSkinData();
  TspDataSkinMainMenuBar* record = Record();
  if (!record) {
    skinPicture_ = nullptr;
    return;
  }
  skinPicture_ = ActivePicture(record->pictureindex);
}

void TspSkinMainMenuBar::SetSkinData(TspSkinData* value) {
  TspSkinControl::SetSkinData(value);
  if (value) value->FreeNotification(this);
  if (!value || value->Empty) DropSkin();
}

// hasSkin_ goes first: CreateMenu then builds unskinned items, and SetBounds no longer forces the
// skin's height on the SetHeight call below.
void TspSkinMainMenuBar::DropSkin() {
  hasSkin_ = false;
  SkinRecordIndex = -1;
  skinPicture_ = nullptr;
  CreateMenu();
  if (defaultHeight_ > 0) SetHeight(defaultHeight_);
  PaintNow();
}

// The items were built from the old skin's records, so they go before the skin changes;
// ChangeSkinData builds new ones.
void TspSkinMainMenuBar::BeforeChangeSkinData() {
  hasSkin_ = false;
  TspSkinControl::BeforeChangeSkinData();
  ClearObjects();
}

void TspSkinMainMenuBar::ChangeSkinData() {
  GetSkinData();
  hasSkin_ = Record() != nullptr;
  CreateMenu();
  if (hasSkin_)
    SetHeight(RectHeight(BarRecord().skinrect));
  else if (defaultHeight_ > 0)
    SetHeight(defaultHeight_);
  PaintNow();
}

void TspSkinMainMenuBar::SetBounds(int left, int top, int width, int height) {
  // A skinned bar is as high as its picture piece whatever is asked for: with a skinrect 24 high,
  // a request for 40 becomes 24.
  if (const TRect& bar = BarRecord().skinrect; hasSkin_ && !IsNullRect(bar)) height = RectHeight(bar);
  TspSkinControl::SetBounds(left, top, width, height);
  PaintNow();
}

// ---- Items and the MDI merge ----

void TspSkinMainMenuBar::ClearObjects() {
  host_.Clear();
  // Item() adds buttonCount_ to its index, so the count must go to zero together with the list.
  buttonCount_ = 0;
}

TspSkinnedForm* TspSkinMainMenuBar::SkinnedFormOf(TCustomForm* form) {
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* skinned = dynamic_cast<TspSkinnedForm*>(form->Components(i))) return skinned;
  return nullptr;
}

TMainMenu* TspSkinMainMenuBar::GetChildMainMenu() const {
  // A menu given to Merge comes before the one found on the active MDI child.
  if (mergedMenu_) return mergedMenu_;
  TForm* main = Application ? Application->MainForm() : nullptr;
  TForm* child = main ? main->ActiveMDIChild() : nullptr;
  if (!child) return nullptr;
  for (int i = 0; i < child->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMainMenu*>(child->Components(i))) return menu;
  return nullptr;
}

TMainMenu* TspSkinMainMenuBar::ChildMenuForBar() const {
  if (!skinnedForm_ || childMenuGone_) return nullptr;
  TForm* form = skinnedForm_->OwnerForm();
  // Only an MDI main form looks for a child's menu by itself; other forms show one only after
  // Merge.
  if ((form && form->FormStyle() == fsMDIForm) || mergedMenu_) return GetChildMainMenu();
  return nullptr;
}

// Lists the top-level items in the order the bar shows them; mainMenu_ must be set. A child's
// group replaces the main menu's items of the same group, and the other groups stay.
std::vector<TMenuItem*> TspSkinMainMenuBar::MenuItems(TMainMenu* childMenu) const {
  std::vector<TMenuItem*> list;
  TMenuItem* top = mainMenu_->Items();
  if (!childMenu) {
    for (int i = 0; i < top->Count(); ++i) list.push_back(top->Items(i));
    return list;
  }
  TMenuItem* childTop = childMenu->Items();
  auto childHasGroup = [childTop](int group) {
    for (int i = 0; i < childTop->Count(); ++i)
      if (childTop->Items(i)->GroupIndex() == group) return true;
    return false;
  };
  for (int i = 0; i < top->Count(); ++i)
    if (!childHasGroup(top->Items(i)->GroupIndex())) list.push_back(top->Items(i));
  for (int i = 0; i < childTop->Count(); ++i) list.push_back(childTop->Items(i));
  // Sorting by group puts the two menus together, and the stable sort keeps the order inside a
  // group. Main groups 0, 1, 9 and child groups 1, 2 give main 0, child 1, child 2, main 9.
  std::stable_sort(list.begin(), list.end(),
                   [](const TMenuItem* a, const TMenuItem* b) { return a->GroupIndex() < b->GroupIndex(); });
  return list;
}

// Rebuilds the bar's objects from the menus and sets up the watcher that reports later changes. It
// does not paint; the callers do that afterwards.
void TspSkinMainMenuBar::CreateMenu() {
  ClearObjects();
  shownChildMenu_ = nullptr;
  if (!mainMenu_) {
    menuWatcher_.reset();
    return;
  }
  TMainMenu* childMenu = ChildMenuForBar();
  WatchMenus(childMenu);
  TspDataSkinMainMenuBarItem* record = ItemRecord();
  childMenuMode_ = childMenu != nullptr;
  // The marker lists the main menu's own items: with a merged menu it would list the wrong ones.
  if (childMenuMode_) ScrollMenu = false;
  for (TMenuItem* menuItem : MenuItems(childMenu)) {
    if (!menuItem->Visible()) continue;
    auto item = std::make_unique<TspSkinMainMenuBarItem>(this, record);
    item->IDName = menuItem->Name();
    // FSavedEnabled keeps the menu's own state, because layout may switch FIsEnabled off for lack
    // of room.
    item->FIsEnabled = item->FSavedEnabled = menuItem->Enabled();
    item->FLinkedMenuItem = menuItem;
    host_.Objects().push_back(std::move(item));
  }
  if (childMaximized_) {
    // ClearObjects took the buttons away too, so a rebuild while a child is maximized has to put
    // them back.
    AddButtons();
    if (TspSkinnedForm* child = SkinnedFormOf(MaximizedChild())) CheckButtons(child->BorderIcons());
  }
}

void TspSkinMainMenuBar::WatchMenus(TMainMenu* childMenu) {
  // A new watcher each time: the one the menus held before expires with the old pointer.
  menuWatcher_ = std::make_shared<TMenuChangeWatcher>(
      [this](TMenuItem* source, bool rebuild) { ShownMenuChanged(source, rebuild); });
  mainMenu_->WatchChanges(menuWatcher_);
  if (!childMenu) return;
  // Remembered so that Notification recognises the menu when it goes and ShownMenuChanged compares
  // against the same pair of menus.
  shownChildMenu_ = childMenu;
  childMenu->FreeNotification(this);
  childMenu->WatchChanges(menuWatcher_);
}

void TspSkinMainMenuBar::ShownMenuChanged(TMenuItem* source, bool rebuild) {
  // Only the menu roots and the items directly under them matter to the bar. File has the root as
  // parent and the root has none, so it passes; Open under File has a grandparent and is ignored.
  if (!source || (source->Parent() && source->Parent()->Parent())) return;
  std::vector<TMenuItem*> shown, wanted;
  for (int i = 0; i < ItemCount(); ++i) shown.push_back(Item(i)->FLinkedMenuItem);
  for (TMenuItem* item : MenuItems(shownChildMenu_))
    if (item->Visible()) wanted.push_back(item);
  if (rebuild && shown != wanted) {
    // Rebuilt only when the shown items differ, so that an open item's menu stays as it is.
    const bool menuMode = menuMode_;
    CreateMenu();
    menuMode_ = menuMode;
  }
  PaintNow();  // a caption changes the item's width
}

void TspSkinMainMenuBar::ShownMenuGone() {
  shownChildMenu_ = nullptr;
  // Makes ChildMenuForBar answer null for this one rebuild: the dying menu may still be listed
  // among the child form's components and would be found again.
  childMenuGone_ = true;
  CreateMenu();
  childMenuGone_ = false;
  PaintNow();
}

void TspSkinMainMenuBar::Merge(TMainMenu* menu) {
  mergedMenu_ = menu;
  if (menu) menu->FreeNotification(this);
  UpDateItems();
}

void TspSkinMainMenuBar::UnMerge() {
  mergedMenu_ = nullptr;
  UpDateItems();
}

void TspSkinMainMenuBar::UpDateItems() {
  CreateMenu();
  PaintNow();
  // The old hover index may name another object after the rebuild, so it is cleared and the mouse
  // timer is started to find the pointer's item anew.
  host_.ClearHover();
  host_.MouseTimer()->SetEnabled(true);
}

void TspSkinMainMenuBar::UpDateEnabledItems() {
  for (int i = 0; i < ItemCount(); ++i) {
    TspSkinMainMenuBarItem* item = Item(i);
    if (!item->FLinkedMenuItem) continue;
    item->FSavedEnabled = item->FLinkedMenuItem->Enabled();
    // An item past the layout limit stays disabled even if its menu item was just enabled; only
    // the saved state is updated.
    if (item->FFits) item->FIsEnabled = item->FSavedEnabled;
  }
  PaintNow();
}

// Buttons stand at the front of the object list and items follow, so with four buttons Item(0) is
// object 4. The cast relies on that order.
TspSkinMainMenuBarItem* TspSkinMainMenuBar::Item(int index) const {
  return static_cast<TspSkinMainMenuBarItem*>(host_.Objects()[size_t(buttonCount_ + index)].get());
}

// ---- The maximized child's buttons ----

TForm* TspSkinMainMenuBar::MaximizedChild() const {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return nullptr;
  for (int i = 0; i < main->MDIChildCount(); ++i) {
    TForm* child = main->MDIChildren(i);
    TspSkinnedForm* skinned = SkinnedFormOf(child);
    const TWindowState state = skinned ? skinned->WindowState() : child->WindowState();
    if (state == wsMaximized) return child;
  }
  return nullptr;
}

void TspSkinMainMenuBar::AddButtons() {
  buttonCount_ = 0;
  const bool named = hasSkin_;
  // Inserted at the front one after the other: the list ends as system menu, close, maximize, minimize.
  const struct {
    std::string name;
    const char* defaultName;
    TStdCommand command;
  } buttons[] = {{BarRecord().minbutton, "MinButton", cmMinimize},
                 {BarRecord().maxbutton, "MaxButton", cmMaximize},
                 {BarRecord().closebutton, "CloseButton", cmClose},
                 {BarRecord().sysmenubutton, "SysMenuButton", cmSysMenu}};
  for (const auto& b : buttons) {
    // Unskinned buttons get no record and a built-in name. A skin name that finds no record still
    // yields a button, so there are four in either case, the number CalcRects expects.
    TspDataSkinMainMenuBarButton* record = named ? ButtonRecord(b.name) : nullptr;
    auto button = std::make_unique<TspSkinMainMenuBarButton>(this, record, named ? b.name : b.defaultName, b.command);
    host_.Objects().insert(host_.Objects().begin(), std::move(button));
    ++buttonCount_;
  }
}

// Close and maximize stay enabled whatever the icons say; only minimize and the system menu follow
// the child's border icons.
void TspSkinMainMenuBar::CheckButtons(TspBorderIcons icons) {
  for (int i = 0; i < buttonCount_; ++i) {
    auto* button = static_cast<TspSkinMainMenuBarButton*>(host_.Objects()[size_t(i)].get());
    button->FIsEnabled = true;
    if (button->command == cmMinimize && !(icons & kspBiMinimize)) button->FIsEnabled = false;
    if (button->command == cmSysMenu && !(icons & kspBiSystemMenu)) button->FIsEnabled = false;
  }
}

void TspSkinMainMenuBar::DeleteButtons() {
  host_.Objects().erase(host_.Objects().begin(), host_.Objects().begin() + buttonCount_);
  // Hover and capture refer to positions in the list that has just become shorter, so both are
  // given up.
  host_.SetActiveIndex(-1);
  host_.ReleaseCaptured();
  buttonCount_ = 0;
}

void TspSkinMainMenuBar::MDIChildMaximize() {
  // A second call would otherwise add another four buttons.
  if (childMaximized_) return;
  childMaximized_ = true;
  // Inserting at the front moves the items along, so stored positions are dropped first.
  host_.ResetIndices();
  AddButtons();
  if (TspSkinnedForm* child = SkinnedFormOf(MaximizedChild())) CheckButtons(child->BorderIcons());
  PaintNow();
}

void TspSkinMainMenuBar::MDIChildRestore() {
  // Asks again for a maximized child: if another one is still maximized, the buttons stay and only
  // follow its border icons.
  TForm* maximized = MaximizedChild();
  if (!maximized && childMaximized_) {
    childMaximized_ = false;
    DeleteButtons();
    PaintNow();
  } else if (maximized) {
    if (TspSkinnedForm* child = SkinnedFormOf(maximized)) CheckButtons(child->BorderIcons());
  }
}

// ---- Layout and painting ----

void TspSkinMainMenuBar::CalcRects() {
  const int w = Width(), h = Height();
  if (hasSkin_) {
    const TRect& items = BarRecord().itemsrect;
    // Keeps the skin's right margin at the present width: a skinrect 200 wide with itemsrect.right
    // 190 has a margin of 10, so on a bar of 500 the items area ends at 490.
    itemsArea_ = TRect{items.left, items.top, w - (RectWidth(BarRecord().skinrect) - items.right), items.bottom};
  } else {
    itemsArea_ = TRect{2, 2, w - 2, h - 2};
  }
  if (childMaximized_ && buttonCount_ == 4) {
    auto place = [this](TspMenuBarObject* object, bool atLeft) {
      auto* button = static_cast<TspSkinMainMenuBarButton*>(object);
      int bw, bh;
      if (button->FHasSkin) {
        bw = RectWidth(button->skinrect), bh = RectHeight(button->skinrect);
      } else {
        bw = bh = RectHeight(itemsArea_);
      }
      const int top = itemsArea_.top + RectHeight(itemsArea_) / 2 - bh / 2;
      if (atLeft) {
        button->ObjectRect = TRect{itemsArea_.left, top, itemsArea_.left + bw, top + bh};
        // Each button takes its width plus a gap of 2 out of the area, so the next one and the
        // items start from what remains.
        itemsArea_.left += bw + 2;
      } else {
        button->ObjectRect = TRect{itemsArea_.right - bw, top, itemsArea_.right, top + bh};
        itemsArea_.right -= bw + 2;
      }
    };
    place(host_.Objects()[0].get(), true);
    // Close, maximize and minimize are placed inwards from the right edge, so close ends up
    // outermost.
    for (int i = 1; i < 4; ++i) place(host_.Objects()[size_t(i)].get(), false);
  }
  // Items follow one another from the area's left; those past the limit are hidden and disabled.
  const int limit = ScrollMenu ? itemsArea_.right - 5 : itemsArea_.right;
  int left = itemsArea_.left;
  for (int i = 0; i < ItemCount(); ++i) {
    TspSkinMainMenuBarItem* item = Item(i);
    const int iw = item->ItemWidth(), ih = item->ItemHeight();
    item->ObjectRect = TRect{left, itemsArea_.top, left + iw, itemsArea_.top + ih};
    // left moves on for hidden items too, so after the first that does not fit no later one is
    // shown, and the fitting items are the first ones of the list.
    left += iw;
    const bool fits = item->ObjectRect.right <= limit;
    item->SetFits(fits);
    item->FIsVisible = fits;
    if (!fits) overflow_ = true;
  }
}

TRect TspSkinMainMenuBar::GetMarkerRect() const {
  return TRect{itemsArea_.right - 5, itemsArea_.top, itemsArea_.right, itemsArea_.bottom};
}

void TspSkinMainMenuBar::DrawMarker(TCanvas* canvas) {
  TColor color;
  if (hasSkin_)
    color = markerHot_ ? BarRecord().trackmarkactivecolor : BarRecord().trackmarkcolor;
  else
    color = markerHot_ ? clBtnText : clBtnShadow;
  SPUtils::DrawArrowImage(canvas, GetMarkerRect(), color, 2);
}

// Paints the whole bar off-screen and copies it over in one step. The layout is worked out here as
// well, so object rectangles and overflow_ are as of the last paint.
void TspSkinMainMenuBar::PaintMenuBar(TCanvas* canvas) {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  ++barPaints_;
  GetSkinData();
  TBitmap image(w, h);
  if (!hasSkin_) {
    image.Canvas()->Brush()->SetColor(clBtnFace);
    image.Canvas()->FillRect(TRect{0, 0, w, h});
  } else if (skinData_ && skinData_->mainmenubartransparent) {
    SPUtils::GetParentImage(this, image.Canvas());
  } else if (skinPicture_) {
    const TspDataSkinMainMenuBar& rec = BarRecord();
    SPUtils::CreateHSkinImage(rec.itemsrect.left, RectWidth(rec.skinrect) - rec.itemsrect.right, &image, skinPicture_,
                              rec.skinrect, w, h, rec.stretcheffect);
  }
  // CalcRects only ever sets this flag, so it is cleared before each layout.
  overflow_ = false;
  CalcRects();
  for (auto& object : host_.Objects())
    if (object->FIsVisible) object->Draw(image.Canvas(), true);
  if (overflow_ && ScrollMenu) DrawMarker(image.Canvas());
  canvas->Draw(0, 0, &image);
}

void TspSkinMainMenuBar::PaintNow() {
  // The setters can run before the window exists, when there is nothing to paint yet. With a
  // window, Update paints at once instead of waiting for the message queue.
  if (!HandleAllocated()) return;
  Invalidate();
  Update();
}

void TspSkinMainMenuBar::DrawSkinObject(TspMenuBarObject* object) {
  if (!HandleAllocated()) return;
  if (hasSkin_ && ItemTransparent() && dynamic_cast<TspSkinMainMenuBarItem*>(object)) {
    // A transparent item shows the bar under it: only a whole paint composes both.
    PaintNow();
    return;
  }
  if (object->FIsVisible) object->Draw(Canvas(), true);
}

// ---- The mouse ----

void TspSkinMainMenuBar::TestActive(int x, int y) {
  if (host_.Empty()) return;
  // Disabled objects are passed over, so items that do not fit cannot become hot either.
  int found = host_.FindAt(x, y, [](const TspHostedObject& object) { return object.FIsEnabled; });
  // In menu mode the hot item stays hot while the mouse is off the items.
  const int hot = host_.ActiveIndex();
  if (found == -1 && menuMode_ && hot >= buttonCount_ && hot < ObjectCount()) found = hot;
  host_.MoveHover(found);
  if (overflow_ && ScrollMenu) {
    const TRect marker = GetMarkerRect();
    const bool markerHot = PtInRect(&marker, POINT{x, y});
    // The marker is no hosted object, so its hover is tracked here and redrawn only when it
    // changes.
    if (markerHot != markerHot_) {
      markerHot_ = markerHot;
      if (HandleAllocated()) DrawMarker(Canvas());
    }
  }
}

void TspSkinMainMenuBar::TestMouse(TObject*) {
  POINT screen{};
  GetCursorPos(&screen);
  const TPoint p = ScreenToClient(TPoint{screen.x, screen.y});
  if (p.x < 0 || p.y < 0 || p.x >= Width() || p.y >= Height()) {
    if (host_.MouseTimer()->Enabled()) {
      // Once the pointer is outside, the timer stops and the hover is cleared a single time;
      // MouseMove starts it again.
      host_.MouseTimer()->SetEnabled(false);
      TestActive(-1, -1);
    }
    return;
  }
  TestActive(p.x, p.y);
}

void TspSkinMainMenuBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TspSkinControl::MouseDown(button, shift, x, y);
  // The hover is brought up to date first, since the mouse timer may not have seen this position
  // yet.
  TestActive(x, y);
  if (host_.ActiveIndex() != -1) {
    if (!menuMode_) menuByMouse_ = true;
    host_.CaptureActive();
    TspMenuBarObject* object = Object(host_.ActiveIndex());
    object->MouseDown(x, y, button);
    // The press may have rebuilt the bar and destroyed the object, so its pointer is looked up
    // again before the double click is passed on.
    if (shift.Contains(ssDouble) && host_.IndexOf(object) != -1) object->DblClick();
    return;
  }
  const TRect marker = GetMarkerRect();
  if (overflow_ && ScrollMenu && PtInRect(&marker, POINT{x, y})) TrackScrollMenu();
}

void TspSkinMainMenuBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Judged where the release happened, not by the hover the mouse timer last saw.
  if (host_.CapturedIndex() != -1 && host_.CapturedIndex() < ObjectCount()) TestActive(x, y);
  if (host_.CapturedIndex() != -1 && host_.CapturedIndex() < ObjectCount()) Object(host_.CapturedIndex())->MouseUp(x, y, button);
  host_.ReleaseCaptured();
  TspSkinControl::MouseUp(button, shift, x, y);
}

void TspSkinMainMenuBar::MouseMove(TShiftState shift, int x, int y) {
  // No hit test happens here: the hover is left to the mouse timer.
  host_.MouseTimer()->SetEnabled(true);
  TspSkinControl::MouseMove(shift, x, y);
}

void TspSkinMainMenuBar::StartMorphTimer() { host_.StartMorphTimer(); }
void TspSkinMainMenuBar::StartAnimateTimer(int interval) { host_.StartAnimateTimer(interval); }
void TspSkinMainMenuBar::TestMorph(TObject*) { host_.TestMorph(); }
void TspSkinMainMenuBar::TestAnimate(TObject*) { host_.TestAnimate(); }

// ---- Messages ----

void TspSkinMainMenuBar::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND: {
      TCanvas canvas;
      canvas.SetHandle(reinterpret_cast<HDC>(message.WParam));
      PaintMenuBar(&canvas);
      // The device context came with the message and is not the canvas's own, so the canvas lets
      // go of it before its destructor runs.
      canvas.SetHandle(nullptr);
      // A non-zero result tells Windows that the background is done.
      message.Result = 1;
      return;
    }
    case WM_CHECKPARENTBG:
      if (hasSkin_ && skinData_ && skinData_->mainmenubartransparent) PaintNow();
      return;
    case WM_MOVE:
      TCustomControl::Dispatch(message);
      // A transparent bar carries a copy of what lies behind it, so a move makes that copy out of
      // date.
      if (Align() == alNone && hasSkin_ && skinData_ && skinData_->mainmenubartransparent) PaintNow();
      return;
    case kMenuClosedCheck:
      LeaveMenuModeAfterClose();
      return;
    case WM_CLOSESKINMENU:
      CloseSysMenu();
      TspSkinControl::Dispatch(message);
      return;
    case WM_SIZE:
      TspSkinControl::Dispatch(message);
      PaintNow();
      return;
    default: break;
  }
  TspSkinControl::Dispatch(message);
  const bool designing = ComponentState().Contains(csDesigning);
  if (message.Msg == CM_MOUSEENTER && !designing) host_.MouseTimer()->SetEnabled(true);
  if (message.Msg == CM_MOUSELEAVE) {
    host_.MouseTimer()->SetEnabled(false);
    TestActive(-1, -1);
  }
}

void TspSkinMainMenuBar::CloseSysMenu() {
  for (int i = 0; i < buttonCount_; ++i) {
    auto* button = static_cast<TspSkinMainMenuBarButton*>(host_.Objects()[size_t(i)].get());
    if (button->command != cmSysMenu || !button->FIsDown) continue;
    button->FIsDown = false;
    // If the pointer is still on the button, it keeps its hover look.
    if (host_.ActiveIndex() != i) button->FIsActive = button->FMouseInside = false;
    DrawSkinObject(button);
  }
}

void TspSkinMainMenuBar::ItemMenuClosed() {
  // Posted, not called, so the check runs only after the message now being handled, when MenuOpen
  // gives the settled answer.
  if (HandleAllocated()) PostMessage(Handle(), kMenuClosedCheck, 0, 0);
}

void TspSkinMainMenuBar::LeaveMenuModeAfterClose() {
  // The mode goes on while a menu is open, which includes one opened since the check was posted. A
  // form that has this bar as its MainMenuBar is left to end the mode itself.
  if (MenuOpen() || (skinnedForm_ && skinnedForm_->MainMenuBar() == this)) return;
  menuMode_ = false;
  menuByMouse_ = false;
  MenuBarNavigator::Exit(Entries());
  host_.ClearHover();
  formMainMenuActive_ = false;
}

// ---- The marker ----

int TspSkinMainMenuBar::FittingItemCount() const {
  int n = 0;
  for (int i = 0; i < ItemCount(); ++i)
    if (Item(i)->FFits) ++n;
  return n;
}

void TspSkinMainMenuBar::TrackScrollMenu() {
  if (!skinnedForm_ || !skinnedForm_->SkinMenu() || !mainMenu_) return;
  // The count of items already on the bar goes to the popup along with the complete item lists.
  const int n = FittingItemCount();
  const TRect marker = GetMarkerRect();
  const TPoint topLeft = ClientToScreen(TPoint{marker.left, marker.top});
  const TRect r{topLeft.x, topLeft.y, topLeft.x + 5, topLeft.y + RectHeight(marker)};
  TMainMenu* childMenu = ChildMenuForBar();
  skinnedForm_->SkinMenuOpen();
  if (!childMenu)
    skinnedForm_->SkinMenu()->Popup(nullptr, SkinData(), n, r, mainMenu_->Items(), false);
  else
    skinnedForm_->SkinMenu()->Popup2(nullptr, SkinData(), n, r, mainMenu_->Items(), childMenu->Items(), false);
}

// ---- The keyboard menu mode ----

TspMenuBarEntries TspSkinMainMenuBar::Entries() const {
  // Built afresh for each call: the entries are plain pointers to the items and would not survive
  // a CreateMenu. The maximized child's buttons are left out, so the keys skip them.
  TspMenuBarEntries entries;
  for (int i = 0; i < ItemCount(); ++i) entries.push_back(Item(i));
  return entries;
}

// Carries the navigator's current item over into the host's hover index. No current entry gives a
// null cast and so index -1.
void TspSkinMainMenuBar::FollowKeys() {
  auto* lit = dynamic_cast<TspSkinMainMenuBarItem*>(MenuBarNavigator::Current(Entries()));
  host_.SetActiveIndex(lit ? host_.IndexOf(lit) : -1);
}

bool TspSkinMainMenuBar::MenuOpen() const {
  return skinnedForm_ && skinnedForm_->SkinMenu() && skinnedForm_->SkinMenu()->Visible();
}

void TspSkinMainMenuBar::MenuEnter() {
  menuMode_ = true;
  // This entry does not come from a press on the bar; MouseDown sets the flag when a press finds
  // the bar outside the menu mode.
  menuByMouse_ = false;
  MenuBarNavigator::Enter(Entries());
  FollowKeys();
  FormHookApp();
  SetFormMainMenuActive(true);
  FormMainMenuEnter();
}

bool TspSkinMainMenuBar::FindHotKeyItem(int key) {
  if (!skinnedForm_ || host_.Empty()) return false;
  TForm* form = skinnedForm_->OwnerForm();
  // Keys are refused while the form is missing or hidden, and a key the navigator does not take
  // leaves the hover where it was.
  if (!form || !form->Visible()) return false;
  if (!MenuBarNavigator::AccessKey(Entries(), WORD(key), MenuOpen())) return false;
  FollowKeys();
  return true;
}

void TspSkinMainMenuBar::NextMainMenuItem() {
  MenuBarNavigator::Next(Entries());
  FollowKeys();
}

void TspSkinMainMenuBar::PriorMainMenuItem() {
  MenuBarNavigator::Prior(Entries());
  FollowKeys();
}

bool TspSkinMainMenuBar::CheckReturnKey() { return MenuBarNavigator::Return(Entries(), MenuOpen()); }

void TspSkinMainMenuBar::MenuClose() { MenuBarNavigator::MenuClosed(Entries()); }

// Ends the mode for the bar itself. Unlike LeaveMenuModeAfterClose, it does so without asking
// whether a menu is still open.
void TspSkinMainMenuBar::MenuExit() {
  menuMode_ = false;
  menuByMouse_ = false;
  MenuBarNavigator::Exit(Entries());
  host_.ClearHover();
}
