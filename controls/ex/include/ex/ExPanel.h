// TExCustomPanel and TExPanel: a container with frames of the shared styles on chosen sides, a
// grid, a vertically placed caption, a transparent mode and an enable switch that disables the
// children and later restores each to what it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ex/ExCommon.h"
#include "ex/ExFrameController.h"
#include "vcl/ExtCtrls.h"

enum TAlignmentVertical { avTop, avCenter, avBottom };
enum TExGridStyle { gsDots, gsDottedLines, gsSolidLines };

// Paints the parent of `control` into `dc` (its background, face and graphic children) as the
// control's own background. With `invalidateOther`, a parent that paints no face of its own (not a
// custom control or form) is also invalidated.
enum class TParentRefresh { None, InvalidateOther };
void PaintParentBackground(TControl* control, HDC dc, TParentRefresh refresh);

class TExCustomPanel : public TCustomPanel, public TExBorderSettings, public IFrameSettingsNotify {
 public:
  explicit TExCustomPanel(TComponent* owner);
  ~TExCustomPanel() override;

  TAlignmentVertical AlignmentVertical() const { return alignmentVertical_; }
  void SetAlignmentVertical(TAlignmentVertical value);
  void SetBorderColor(TColor value);
  void SetBorderInner(TFrameStyle value);
  void SetBorderOuter(TFrameStyle value);
  void SetBorderSides(TSides value);
  void SetBorderHighlight(TColor value);
  void SetBorderShadow(TColor value);
  void SetFlatColor(TColor value);
  int FlatColorAdjustment() const { return flatColorAdjustment_; }
  void SetFlatColorAdjustment(int value);
  TColor GridColor() const { return gridColor_; }
  void SetGridColor(TColor value);
  TExGridStyle GridStyle() const { return gridStyle_; }
  void SetGridStyle(TExGridStyle value);
  std::uint16_t GridXSize() const { return gridXSize_; }
  void SetGridXSize(std::uint16_t value);
  std::uint16_t GridYSize() const { return gridYSize_; }
  void SetGridYSize(std::uint16_t value);
  bool ShowGrid() const { return showGrid_; }
  void SetShowGrid(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  TExFrameController* FrameController() const { return frameController_; }
  void SetFrameController(TExFrameController* value);
  // Takes the controller's frame, sides and colour, when the controller shows frames at all.
  void ApplyFrameSettings(TExFrameController* controller) override;
  // Kept for the grabbers of docked clients.
  bool ShowDockClientCaptions = true;

  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnPaint;

  void SetBounds(int left, int top, int width, int height) override;
  void Dispatch(TMessage& message) override;
  void DefineProperties(TFiler& filer) override;
  // `rect` less the frames on the framed sides, and less the border band when asked.
  virtual TRect InsetForFrames(TRect rect, TBorderBand band);

 protected:
  void AlignControls(TControl* control, TRect& rect) override;
  // A TExPanelDockManager, with double buffering, for a dock site using a dock manager.
  std::unique_ptr<TDockTree> CreateDockManager() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Paint() override;
  virtual TPoint MouseClientPos();
  virtual TRect PanelPaintRect();
  virtual void PaintCaptionText(TRect rect);
  virtual void PaintGridPattern(TRect rect);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Realigns the children and repaints after a frame setting changed.
  void FramesChanged();

 private:
  TExFrames Frames();
  void EnabledChanged();
  void InvalidateStrips(int oldWidth, int oldHeight);

  TAlignmentVertical alignmentVertical_ = avCenter;
  int flatColorAdjustment_ = 30;
  TColor gridColor_ = clBtnShadow;
  TExGridStyle gridStyle_ = gsDots;
  std::uint16_t gridXSize_ = 8;
  std::uint16_t gridYSize_ = 8;
  bool showGrid_ = false;
  bool transparent_ = false;
  TExFrameController* frameController_ = nullptr;
  // While disabled: "1" or "0" for each child, in child order, by whether it was enabled.
  std::vector<std::string> childrenEnabled_;

 protected:
  // The size the last position change left (the strips to repaint are measured from it).
  int knownWidth_ = 0;
  int knownHeight_ = 0;
};

class TExPanel : public TExCustomPanel {
 public:
  explicit TExPanel(TComponent* owner) : TExCustomPanel(owner) {}
};
