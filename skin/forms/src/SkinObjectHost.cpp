// The one object host: hover and capture, the mouse, morph and animation timers, and the state
// every hosted object shares.
#include "skin/forms/SkinObjectHost.h"

#include "skin/data/Geometry.h"
#include "skin/data/ObjectRecords.h"
#include "win32/Gdi.h"

using SPUtils::IsNullRect;

TspHostedObject::TspHostedObject(TspSkinObjectHost* host, const TspDataSkinObject* record)
    : host_(host), record_(record) {
  if (!record) return;
  IDName = record->IDName;
  skinrect = record->skinrect;
  activeskinrect = record->activeskinrect;
  morphing = record->morphing;
  morphkind = record->morphkind;
  ObjectRect = skinrect;
}

void TspHostedObject::MouseEnter() {
  FMouseInside = true;
  FIsActive = true;
  Redraw();
}

void TspHostedObject::MouseLeave() {
  FMouseInside = false;
  FIsActive = false;
  Redraw();
}

// A morph still has work until FMorphFactor reaches the end that FIsActive points to: 1 when
// active, 0 when not. At 0.4 it is true either way; at 1.0 it is true only once the object is
// inactive.
bool TspHostedObject::CanMorphing() const {
  return (FIsActive && FMorphFactor < 1.0) || (!FIsActive && FMorphFactor > 0.0);
}

bool TspHostedObject::EnableMorphing() const {
  TspSkinData* skin = host_->Skin();
  return morphing && skin && !skin->Empty && skin->EnableSkinEffects;
}

void TspHostedObject::DoMorphing() {
  FMorphFactor.Step(FIsActive);
  host_->Draw(this);
}

// With morphing on, nothing is painted here: the next timer ticks step the factor and draw. A
// caller that needs the new look at once must also draw the object itself.
void TspHostedObject::Redraw() {
  if (EnableMorphing())
    host_->StartMorphTimer();
  else
    host_->Draw(this);
}

TspSkinObjectHost::TspSkinObjectHost(Links links)
    : links_(std::move(links)),
      mouseTimer_(std::make_unique<TTimer>(nullptr)),
      morphTimer_(std::make_unique<TTimer>(nullptr)),
      animateTimer_(std::make_unique<TTimer>(nullptr)) {
  const struct {
    TTimer* timer;
    unsigned interval;
    std::function<void()> tick;
  } timers[] = {{mouseTimer_.get(), 50, [this] { if (links_.pollMouse) links_.pollMouse(); }},
                {morphTimer_.get(), 25, [this] { TestMorph(); }},
                {animateTimer_.get(), 25, [this] { TestAnimate(); }}};
  for (const auto& t : timers) {
    t.timer->SetEnabled(false);
    t.timer->SetInterval(t.interval);
    // The handler holds its own copy of tick, because the timers array ends with the constructor.
    t.timer->SetOnTimer([tick = t.tick](TObject*) { tick(); });
  }
}

TspSkinObjectHost::~TspSkinObjectHost() { StopTimers(); }

void TspSkinObjectHost::StopTimers() {
  mouseTimer_->SetEnabled(false);
  morphTimer_->SetEnabled(false);
  animateTimer_->SetEnabled(false);
}

void TspSkinObjectHost::StartAnimateTimer(int interval) {
  // Zero or a negative interval keeps the one already set, which is 25 until a caller changes it.
  if (interval > 0) animateTimer_->SetInterval(unsigned(interval));
  animateTimer_->SetEnabled(true);
}

// The lowest index wins where objects overlap. Right and bottom edges are exclusive: a rectangle
// from 0 to 10 takes x = 9 but not x = 10. Returns -1 if nothing matches.
int TspSkinObjectHost::FindAt(int x, int y, const std::function<bool(const TspHostedObject&)>& hittable) const {
  for (int i = 0; i < Count(); ++i) {
    const TspHostedObject* object = At(i);
    const TRect& r = object->ObjectRect;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && hittable(*object)) return i;
  }
  return -1;
}

bool TspSkinObjectHost::MoveHover(int index, const std::function<void(TspHostedObject&, bool entered)>& after) {
  oldActiveIndex_ = activeIndex_;
  // While an object holds the capture, any other index counts as no object, so hover can only move
  // between the captured object and nothing.
  if (capturedIndex_ != -1 && index != capturedIndex_) index = -1;
  if (!Has(index)) index = -1;
  if (!Has(oldActiveIndex_)) oldActiveIndex_ = -1;
  // The new index is stored before the leave and enter calls, so code they run already sees it.
  // The old object is told first, then the new one.
  activeIndex_ = index;
  if (activeIndex_ == oldActiveIndex_) return false;
  const auto reachable = [](const TspHostedObject* object) { return object->FIsEnabled && object->FIsVisible; };
  if (oldActiveIndex_ != -1) {
    TspHostedObject* old = At(oldActiveIndex_);
    if (reachable(old)) {
      old->MouseLeave();
      if (after) after(*old, false);
    }
  }
  if (activeIndex_ != -1) {
    TspHostedObject* now = At(activeIndex_);
    if (reachable(now)) {
      now->MouseEnter();
      if (after) after(*now, true);
    }
  }
  return true;
}

void TspSkinObjectHost::TestMorph() {
  bool due = false;
  // Index loop: drawing adds no objects, but no iterator is held over the list while it draws.
  for (int i = 0; i < Count(); ++i) {
    TspHostedObject* object = At(i);
    if (object->EnableMorphing() && object->CanMorphing()) {
      object->DoMorphing();
      due = true;
    }
  }
  // The timer stops on the first pass that finds nothing to morph; Redraw starts it again.
  if (!due) morphTimer_->SetEnabled(false);
}

void TspSkinObjectHost::TestAnimate() {
  bool due = false;
  for (int i = 0; i < Count(); ++i)
    if (At(i)->AnimationStep()) due = true;
  if (!due) animateTimer_->SetEnabled(false);
}
