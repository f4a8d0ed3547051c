// The skinned tool bar: a skinned panel holding a row of speed buttons, bevels and labels, which
// centres its children in its skin client area, scrolls them horizontally with two arrows in its
// non-client area, switches captions with its width, and hands its skin, image lists and flat look
// to its speed buttons and bevels.
#pragma once

#include "skin/controls/Panel.h"
#include "skin/controls/ScrollArrows.h"

class TspSkinToolBar : public TspSkinPanel, public TspCentringParent {
 public:
  explicit TspSkinToolBar(TComponent* owner);
  ~TspSkinToolBar() override;

  bool AdjustControls() const { return adjustControls_; }
  void SetAdjustControls(bool value);
  bool CanScroll() const { return canScroll_; }
  // Off: the content goes back to the origin and the arrows go.
  void SetCanScroll(bool value);
  bool HotScroll() const { return arrows_.HotScroll; }
  void SetHotScroll(bool value) { arrows_.HotScroll = value; }
  int ScrollOffset() const { return arrows_.ScrollOffset(); }
  void SetScrollOffset(int value) { arrows_.SetScrollOffset(value); }
  int ScrollTimerInterval() const { return arrows_.ScrollTimerInterval(); }
  void SetScrollTimerInterval(int value) { arrows_.SetScrollTimerInterval(value); }
  int WidthWithCaptions = 0;
  int WidthWithoutCaptions = 0;
  bool AutoShowHideCaptions = false;
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  TCustomImageList* HotImages() const { return hotImages_; }
  void SetHotImages(TCustomImageList* value);
  TCustomImageList* DisabledImages() const { return disabledImages_; }
  void SetDisabledImages(TCustomImageList* value);

  // The scroll state and the arrows.
  const SkinControls::TspScrollArrows& Scrolling() const { return arrows_; }
  // One step left or right, as a click on an arrow makes.
  void ScrollStep(bool right) { arrows_.Step(right); }
  // Centres every unaligned child that does not centre itself in the skin client area.
  void AdjustAllControls();
  bool CentringArea(TRect& area) const override;

  void SetSkinData(TspSkinData* value) override;
  void GetSkinData() override;
  void ChangeSkinData() override;
  void AdjustClientRect(TRect& R) override;
  void SetBounds(int left, int top, int width, int height) override;
  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateControlSkinImage(TBitmap* B) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void MoveContent(int delta);
  void Watch(TCustomImageList*& field, TCustomImageList* value);
  bool Scrolled() const { return (canScroll_ && arrows_.First.Visible) || arrows_.Second.Visible; }

  bool adjustControls_ = true;
  bool canScroll_ = false;
  bool showCaptions_ = false;
  bool flat_ = false;
  bool adjusting_ = false;
  TCustomImageList* images_ = nullptr;
  TCustomImageList* hotImages_ = nullptr;
  TCustomImageList* disabledImages_ = nullptr;
  SkinControls::TspScrollArrows arrows_{*this, [this](int delta) { MoveContent(delta); }};
};
