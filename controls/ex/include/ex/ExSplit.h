// TExCustomSizePanel and TExSizePanel: a panel resized by dragging a bar along its inner edge;
// clicking the bar's optional middle spot folds the panel down to the bar and opens it again.
#pragma once

#include "ex/ExPanel.h"

enum TSplitterStyle { ssStandard, ssGroove, ssBump };

class TExCustomSizePanel : public TExCustomPanel {
  // Paints the size bar under the grabbers.
  friend class TExSizePanelDockManager;

 public:
  explicit TExCustomSizePanel(TComponent* owner);
  ~TExCustomSizePanel() override;

  int SizeBarWidth() const { return sizeBarWidth_; }
  void SetSizeBarWidth(int value);
  TSplitterStyle SizeBarStyle() const { return sizeBarStyle_; }
  void SetSizeBarStyle(TSplitterStyle value);
  int MarginMin() const { return marginMin_; }
  void SetMarginMin(int value);
  int MarginMax() const { return marginMax_; }
  void SetMarginMax(int value);
  bool LockBar = false;
  bool RealTimeDrag = false;
  bool HotSpotVisible() const { return hotSpotVisible_; }
  void SetHotSpotVisible(bool value);
  TColor HotSpotHighlight() const { return hotSpotHighlight_; }
  void SetHotSpotHighlight(TColor value);
  int HotSpotSizePercent() const { return hotSpotSizePercent_; }
  void SetHotSpotSizePercent(int value);
  bool HotSpotIgnoreMargins = false;
  TNotifyEvent OnHotSpotClick;

  // Collapsed by the hot spot, and the extent a click restores.
  bool HotSpotClosed() const { return hotSpotClosed_; }
  int HotSpotPosition() const { return hotSpotPosition_; }
  void ClearHotSpotClosed() { hotSpotClosed_ = false; }

  TRect ClientRect() override;
  TRect SizeBarRect();
  TRect HotSpotRect() const { return hotSpot_; }
  // The parent's client area less what its other edge-docked controls take; EInvalidOperation
  // "No parent specified" without a parent.
  TRect ParentFreeRect();
  int MaxPanelExtent();
  void ClampBarPosition(int& position);
  // Where the drag bar shows (screen coordinates) while a drag without RealTimeDrag runs.
  bool Dragging() const { return dragging_; }

  void Dispatch(TMessage& message) override;
  void DefineProperties(TFiler& filer) override;

 protected:
  void Paint() override;
  TRect PanelPaintRect() override;
  void RequestAlign() override;
  // A TExSizePanelDockManager, with double buffering, for a dock site using a dock manager.
  std::unique_ptr<TDockTree> CreateDockManager() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  virtual void XorDragBar(int position);
  virtual void ComputeHotSpotRect(TRect bar);
  enum class THighlight { Off, On };
  virtual void PaintHotSpot(THighlight highlight);
  virtual void PaintSizeBar();
  virtual void HotSpotClick();

 private:
  bool Horizontal() const { return Align() == alTop || Align() == alBottom; }
  // Repaints the hot spot when the pointer crossed its edge.
  void TrackHotSpot(TPoint client);
  void CollapseOrRestore();
  void ResizeTo(int extent);

  int sizeBarWidth_ = 4;
  TSplitterStyle sizeBarStyle_ = ssStandard;
  int marginMin_ = 0;
  int marginMax_ = 0;
  bool hotSpotVisible_ = false;
  TColor hotSpotHighlight_ = clWindow;
  int hotSpotSizePercent_ = 40;
  bool hotSpotClosed_ = false;
  int hotSpotPosition_ = 100;

  bool dragging_ = false;
  bool hotSpotPressed_ = false;
  TRect hotSpot_{};
  bool hotSpotDrawnPlain_ = true;
  int origin_ = 0;
  int downWidth_ = 0;
  int downHeight_ = 0;
  int grab_ = 0;
  int lastPosition_ = 0;
  HBITMAP patternBitmap_ = nullptr;
  HCURSOR horzCursor_ = nullptr;
  HCURSOR horzHotSpotCursor_ = nullptr;
  HCURSOR vertCursor_ = nullptr;
  HCURSOR vertHotSpotCursor_ = nullptr;
};

class TExSizePanel : public TExCustomSizePanel {
 public:
  explicit TExSizePanel(TComponent* owner) : TExCustomSizePanel(owner) {}
};
