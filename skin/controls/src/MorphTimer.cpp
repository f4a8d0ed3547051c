// The morph timer of the buttons and the check and radio box.
#include "skin/controls/MorphTimer.h"

#include "vcl/Timer.h"

namespace SkinControls {

namespace {
constexpr unsigned kMorphInterval = 20;
}  // namespace

void TspMorphTimer::Start() {
  if (timer_) return;
  timer_ = new TTimer(host_.owner());
  timer_->SetInterval(kMorphInterval);
  timer_->SetOnTimer([this](TObject*) { Tick(); });
}

void TspMorphTimer::Stop() {
  TTimer* gone = timer_;
  timer_ = nullptr;
  if (gone) gone->Free();
}

void TspMorphTimer::Tick() {
  const bool hot = host_.hot();
  if (!host_.morphing()) {
    factor_ = hot ? 1 : 0;
    Stop();
    return;
  }
  if (factor_.Due(hot)) {
    factor_.Step(hot);
  } else {
    factor_ = hot ? 1 : 0;
    Stop();
  }
  host_.repaint();
}

}  // namespace SkinControls
