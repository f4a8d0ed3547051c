// The Ex panels' dock managers, which give each docked client a grabber (a strip with a close
// glyph, at its side or top): TExPanelDockManager for a TExCustomPanel, TExSizePanelDockManager
// for a TExCustomSizePanel, whose grabbers stay off its size bar. A panel makes one only while it
// is a dock site using a dock manager.
#pragma once

#include <memory>

#include "vcl/DockTree.h"

class TExCustomPanel;
class TExCustomSizePanel;

class TExPanelDockManager : public TDockTree {
 public:
  static constexpr int kGrabberSize = 14;

  // Outside design time, takes over the panel's window procedure until it goes.
  explicit TExPanelDockManager(TExCustomPanel* panel);
  ~TExPanelDockManager() override;

  TFont* CaptionFont() const { return captionFont_.get(); }
  TFont* CloseFont() const { return closeFont_.get(); }

  void AdjustDockRect(TControl* control, TRect& rect) override;
  void PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) override;

 protected:
  // Where the caption grabber draws its close glyph, so that a click there hides the client.
  TRect CloseButtonRect(TControl* control, const TRect& band) override;
  // The grabber filling `strip` above a client, the caption written across, the close glyph in `glyph`.
  void PaintTopGrabber(TCanvas* canvas, TControl* control, const TRect& strip, const TRect& glyph);
  // The grabber filling `strip` beside a client, the caption written upward, the close glyph in `glyph`.
  void PaintLeftGrabber(TCanvas* canvas, TControl* control, const TRect& strip, const TRect& glyph);

 private:
  void HookedWndProc(TMessage& message);
  void GrabberColours(TControl* control, TColor& brush, TColor& text) const;
  void PaintCloseGlyph(TCanvas* canvas, const TRect& glyph, TColor text);

  TExCustomPanel* panel_;
  std::unique_ptr<TFont> captionFont_;
  std::unique_ptr<TFont> closeFont_;
  TWndMethod savedWndProc_;
  bool hooked_ = false;
};

class TExSizePanelDockManager : public TExPanelDockManager {
 public:
  explicit TExSizePanelDockManager(TExCustomSizePanel* panel);

  void PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect) override;
  void PositionDockRect(TControl* client, TControl* dropControl, TAlign dropAlign, TRect& dockRect) override;
  // Nothing while the panel is collapsed; else its size bar, then each child's grabber.
  void PaintSite(HDC dc) override;

 protected:
  TRect CloseButtonRect(TControl* control, const TRect& band) override;

 private:
  TExCustomSizePanel* sizePanel_;
};
