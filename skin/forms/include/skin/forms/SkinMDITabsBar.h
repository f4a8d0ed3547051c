// TspSkinMDITabsBar: one tab per MDI child of the main form, drawn from the skin's tab record (or
// as buttons, or in the built-in look), with hover, activation, drag reordering and the child's
// system menu on a right click. The main form's skinned-form component keeps the tabs in step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/controls/SkinControl.h"
#include "skin/forms/Forward.h"
#include "vcl/Forms.h"
#include "vcl/Forward.h"

enum TspSkinMDITabKind { sptkTab, sptkButton };

// One tab: its child form and where it is drawn on the bar.
class TspMDITab : public TObject {
 public:
  TspMDITab(TspSkinMDITabsBar* bar, TCustomForm* child) : TabsBar(bar), Child(child), childComponent_(child) {}

  // Draws the tab at its rectangle on `C`; nothing for a tab without width.
  void Draw(TCanvas* C);
  void ButtonDraw(TCanvas* C);
  void ResizeDraw(TCanvas* C);

  TspSkinMDITabsBar* TabsBar;
  bool Active = false;
  bool MouseIn = false;
  TRect ObjectRect{};
  TCustomForm* Child;

 private:
  friend class TspSkinMDITabsBar;
  // The child as a component, taken while it is whole: a going child is matched by this.
  TComponent* childComponent_;
  enum class State { normal, pointer, active };
  State TabState() const { return MouseIn && !Active ? State::pointer : Active ? State::active : State::normal; }
  // The caption shortened to `textRect`'s width and drawn centred in it on `canvas`.
  void DrawCaption(TCanvas* canvas, TRect textRect, bool growToText);
};

using TspMDITabEvent = std::function<void(TspMDITab* MDITab)>;
using TspMDITabMouseEvent = std::function<void(TMouseButton Button, TShiftState Shift, TspMDITab* MDITab)>;

class TspSkinMDITabsBar : public TspSkinControl {
 public:
  explicit TspSkinMDITabsBar(TComponent* owner);
  ~TspSkinMDITabsBar() override;

  TspSkinMDITabKind TabKind() const { return tabKind_; }
  void SetTabKind(TspSkinMDITabKind value);
  TspSkinnedForm* SkinnedForm() const { return skinnedForm_; }
  void SetSkinnedForm(TspSkinnedForm* value);
  bool SupportChildMenus = true;
  bool UseSkinSize = true;
  bool UseSkinFont = true;
  bool MoveTabs = true;
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  int DefaultTabWidth = 100;
  TspMDITabEvent OnTabMouseEnter, OnTabMouseLeave;
  TspMDITabMouseEvent OnTabMouseDown, OnTabMouseUp;

  // Bookkeeping by the main form's skinned-form component.
  void AddTab(TCustomForm* Child);
  // Removes the first tab of the child; a drag in progress ends without a move.
  void DeleteTab(TCustomForm* Child);
  // Marks the tab of the main form's active MDI child; nothing without an active child.
  void CheckActive();
  void ClearObjects();
  // The tabs in display order; the bar owns them.
  int TabCount() const { return int(tabs_.size()); }
  TspMDITab* Tab(int index) const { return tabs_[size_t(index)].get(); }
  // The tab of `child`, or none.
  TspMDITab* TabOf(TCustomForm* child) const;

  // The first tab containing the point, edges included: its index (-1) or itself (none).
  int GetTabIndex(int X, int Y) const;
  TspMDITab* GetTab(int X, int Y) const;
  void TestActive(int X, int Y);
  void CalcObjectRects();
  // Where the dragged tab would land, on the last layout; -1 for none.
  int GetMoveIndex() const;

  // Skinned: the skin's record is a tab record naming a picture.
  bool Skinned() const { return skinned_; }
  bool Dragging() const { return dragging_; }

  // Also forgets the skin when it goes.
  void SetSkinData(TspSkinData* value) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  friend class TspMDITab;
  // Removes the first tab of that child; false when it has none. A child that is being destroyed
  // (`going`) is not shown to OnTabMouseLeave.
  bool RemoveTabOf(TComponent* child, bool going);
  void DrawTabs(TBitmap* B);
  void DrawMoveMarker(TCanvas* C);
  void EndDrag();
  bool Transparent() const;

  TspSkinMDITabKind tabKind_ = sptkTab;
  TspSkinnedForm* skinnedForm_ = nullptr;
  int defaultHeight_ = 21;
  std::unique_ptr<TFont> defaultFont_;

  bool dragging_ = false;
  int pressX_ = 0, dragOffset_ = 0;
  bool pressed_ = false;
  int dragIndex_ = -1;
  std::vector<std::unique_ptr<TspMDITab>> tabs_;
  int activeIndex_ = -1, oldActiveIndex_ = -1;

  // The tab record as last looked up.
  bool skinned_ = false;
  TBitmap* picture_ = nullptr;
  TRect tabRect_{}, activeTabRect_{}, mouseInTabRect_{}, bgRect_{};
  int tabLeftOffset_ = 0, tabRightOffset_ = 0;
  std::string fontName_;
  TFontStyles fontStyle_{};
  int fontHeight_ = 0;
  TColor fontColor_ = clBlack, activeFontColor_ = clBlack, mouseInFontColor_ = clBlack;
  bool tabStretchEffect_ = false;
};
