// TDockTree: the manager of a dock site, made by the site's factory while the site is a dock site
// using a dock manager. It docks controls into the site from code, lays them out a band each beside
// their grabbers, paints the grabbers over the site, and takes the site's mouse on them: a click on
// a grabber's close glyph hides its client, a drag of a grabber undocks the client into a floating
// window. Nothing docks a control by dragging it onto a site.
#pragma once

#include <vector>

#include "vcl/Controls.h"

class TCanvas;
class TForm;

class TDockTree {
 public:
  // Puts its procedure in front of the site's (outside design time); the destructor gives it back.
  explicit TDockTree(TWinControl* dockSite);
  virtual ~TDockTree();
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

  // Undocks `control` into a floating tool window of the size of its band, owned by the control's
  // owner, with its client area's top left at `screen`; the control fills it. The window, or null
  // when `control` is no client.
  TForm* Float(TControl* control, TPoint screen);
  // The window a drag of a grabber floated and still moves with the pointer, or null.
  HWND DraggedWindow() const { return dragged_; }

  static constexpr int kGrabberSize = 12;
  // How far a pressed grabber moves before its client undocks.
  static constexpr int kDragThreshold = 4;

 protected:
  // A control's band: its bounds grown back by what AdjustDockRect takes.
  TRect GrabberBand(TControl* control);
  bool GrabberOnLeft() const { return dockSite_->Align() == alTop || dockSite_->Align() == alBottom; }
  // The close glyph's box in the grabber of a band: at the strip's right end on top, at its top on
  // the left.
  virtual TRect CloseButtonRect(TControl* control, const TRect& band);
  // The visible client whose grabber (its band less its own area) holds `point` of the site.
  TControl* GrabberAt(TPoint point);

 private:
  void SiteWindowProc(TMessage& message);
  // The press on a grabber ends: no drag, no close.
  void EndPress();
  // The floated window's drag ends where it is.
  void EndDrag();

  TWinControl* dockSite_;
  std::vector<TControl*> clients_;
  TWndMethod previousWndProc_;
  bool hooked_ = false;
  // The client whose grabber is pressed, where, and whether on its close glyph.
  TControl* pressed_ = nullptr;
  TPoint pressPoint_{};
  bool pressedClose_ = false;
  // The floated window that follows the pointer until the button comes up (the site keeps the
  // capture), and the pointer's place in it, from its top left.
  HWND dragged_ = nullptr;
  TPoint dragGrip_{};
};
