// TDockTree: the manager of a dock site, made by the site's factory while the site is a dock site
// using a dock manager. It docks controls into the site from code, lays them out a band each beside
// their grabbers, and paints the grabbers over the site. Nothing starts a dock by dragging.
#pragma once

#include <vector>

#include "vcl/Controls.h"

class TCanvas;

class TDockTree {
 public:
  explicit TDockTree(TWinControl* dockSite) : dockSite_(dockSite) {}
  virtual ~TDockTree() = default;
  TDockTree(const TDockTree&) = delete;
  TDockTree& operator=(const TDockTree&) = delete;

  TWinControl* DockSite() const { return dockSite_; }
  // The controls docked into the site, in docking order.
  const std::vector<TControl*>& DockClients() const { return clients_; }
  // Docks `control` into the site (the site becomes its parent, its alignment goes) and lays the
  // clients out again.
  void InsertControl(TControl* control);
  // Undocks `control`: it leaves the site without a parent, and the others share its room.
  void RemoveControl(TControl* control);
  // Forgets a client that left the site by any road; the site calls it from its own RemoveControl.
  void ControlLeft(TControl* control);
  // Cuts `area` (what the site's alignment left) into one band per visible client, side by side in
  // an area wider than high and stacked otherwise, each less its grabber. The site's alignment
  // calls it.
  void ResetBounds(const TRect& area);

  // Takes the grabber's room out of a client's band: on the left in a site aligned to the top or
  // the bottom, on top otherwise.
  virtual void AdjustDockRect(TControl* control, TRect& rect);
  // Paints the grabber of `control` whose band (grabber included) is `rect`: two raised bars.
  virtual void PaintDockFrame(TCanvas* canvas, TControl* control, const TRect& rect);
  // Where a control dropped onto the site would go, in screen coordinates: the site's client area.
  virtual void PositionDockRect(TControl* client, TControl* dropControl, TAlign dropAlign, TRect& dockRect);
  // Paints the grabber of every visible client onto the site's device context, after the site's
  // face and its graphic children.
  virtual void PaintSite(HDC dc);

  static constexpr int kGrabberSize = 12;

 protected:
  // A control's band: its bounds grown back by what AdjustDockRect takes.
  TRect GrabberBand(TControl* control);
  bool GrabberOnLeft() const { return dockSite_->Align() == alTop || dockSite_->Align() == alBottom; }

 private:
  TWinControl* dockSite_;
  std::vector<TControl*> clients_;
};
