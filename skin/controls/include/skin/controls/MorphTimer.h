// TspMorphTimer: the timer that moves a control's morph factor a step toward its current look
// every 20 ms, shared by the push and speed buttons' state machine and the check and radio box.
#pragma once

#include <functional>
#include <utility>

#include "skin/draw/MorphFactor.h"

class TComponent;
class TTimer;

namespace SkinControls {

class TspMorphTimer {
 public:
  // What the timer asks of the control that holds it.
  struct Host {
    // The owner of the timer.
    std::function<TComponent*()> owner;
    // The look the factor moves toward is the hot one.
    std::function<bool()> hot;
    // The control still morphs; when it no longer does, a tick puts the factor at its end.
    std::function<bool()> morphing;
    std::function<void()> repaint;
  };

  // `factor` is the control's own, which lives as long as the timer.
  TspMorphTimer(TspMorphFactor& factor, Host host) : factor_(factor), host_(std::move(host)) {}
  ~TspMorphTimer() { Stop(); }
  TspMorphTimer(const TspMorphTimer&) = delete;
  TspMorphTimer& operator=(const TspMorphTimer&) = delete;

  // Nothing when the timer already runs.
  void Start();
  void Stop();
  bool Running() const { return timer_ != nullptr; }
  // One step and a repaint; at the end of the way the factor stays there and the timer stops.
  // Public for the timer and tests.
  void Tick();

 private:
  TspMorphFactor& factor_;
  Host host_;
  TTimer* timer_ = nullptr;
};

}  // namespace SkinControls
