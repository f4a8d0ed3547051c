// The bevel a windowed control draws in its non-client area (the control bar and the cool bar):
// inner and outer cuts, the edges they run along, their kind and width.
#pragma once

#include "vcl/Controls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Set.h"

enum TBevelKind { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;

struct TNonClientBevelSettings {
  TPanelBevel inner = bvRaised;
  TPanelBevel outer = bvLowered;
  TBevelEdges edges{beLeft, beTop, beRight, beBottom};
  TBevelKind kind = bkNone;
  int width = 1;

  // What the bevel takes from the proposed client rectangle (window coordinates).
  void CalcSize(RECT& client) const;
  // Draws the bevel inside the window's border on its window DC.
  void Paint(HWND window) const;
};

// Adds the non-client bevel to a windowed control: WM_NCCALCSIZE and WM_NCPAINT run the base's
// handling first, then the bevel's.
template <class Base>
class TNonClientBevelled : public Base {
 public:
  using Base::Base;
  TPanelBevel BevelInner() const { return bevel_.inner; }
  void SetBevelInner(TPanelBevel value) { Change(bevel_.inner, value); }
  TPanelBevel BevelOuter() const { return bevel_.outer; }
  void SetBevelOuter(TPanelBevel value) { Change(bevel_.outer, value); }
  TBevelEdges BevelEdges() const { return bevel_.edges; }
  void SetBevelEdges(TBevelEdges value) {
    if (value == bevel_.edges) return;
    bevel_.edges = value;
    FrameChanged();
  }
  TBevelKind BevelKind() const { return bevel_.kind; }
  void SetBevelKind(TBevelKind value) { Change(bevel_.kind, value); }
  int BevelWidth() const { return bevel_.width; }
  void SetBevelWidth(int value) { Change(bevel_.width, value < 1 ? 1 : value); }

  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_NCCALCSIZE:
        Base::Dispatch(message);
        if (message.LParam) bevel_.CalcSize(*reinterpret_cast<RECT*>(message.LParam));
        return;
      case WM_NCPAINT:
        Base::Dispatch(message);
        if (this->HandleAllocated()) bevel_.Paint(this->Handle());
        return;
      default:
        Base::Dispatch(message);
    }
  }

 private:
  template <class T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    FrameChanged();
  }
  // The client area follows the bevel: the window computes its frame again.
  void FrameChanged() {
    if (this->HandleAllocated())
      SetWindowPos(this->Handle(), nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  TNonClientBevelSettings bevel_;
};
