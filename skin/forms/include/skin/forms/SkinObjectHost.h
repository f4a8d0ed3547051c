// The one object host of the skinned form and of the menu-bar control: their live objects, the
// object under the mouse and the one holding the capture, and the timers that poll the mouse and
// morph and animate the objects; TspHostedObject, what every hosted object shares.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/data/Forward.h"
#include "skin/data/SkinData.h"
#include "skin/draw/MorphFactor.h"
#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/Timer.h"

class TspSkinObjectHost;

// An object of a host: its place, its hover, enabled and visible state, and the morph step toward
// the look of its state.
class TspHostedObject : public TObject {
 public:
  TspHostedObject(TspSkinObjectHost* host, const TspDataSkinObject* record);
  ~TspHostedObject() override = default;

  // `update` false: the background under the object was just painted with its normal image.
  virtual void Draw(TCanvas*, bool /*update*/) {}
  virtual void DblClick() {}
  virtual void MouseDown(int, int, TMouseButton) {}
  virtual void MouseUp(int, int, TMouseButton) {}
  // Hot or not, and drawn in the new state.
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Whether a morph step is still due for the current state.
  virtual bool CanMorphing() const;
  // One step of the object's own animation; true while it has steps to go.
  virtual bool AnimationStep() { return false; }
  // With morphing the host's morph timer takes over; otherwise the host draws the object at once.
  virtual void Redraw();

  // Morphing on, with skin effects allowed by a skin that is not empty.
  bool EnableMorphing() const;
  void SetMorphKf(double value) { FMorphFactor = value; }
  // One 0.2 step toward the look of the current state, drawn at once.
  void DoMorphing();
  // The skin's record the object reads, or null for one made without; the host's owner drops its
  // objects before that skin goes or changes, so the record outlives them.
  const TspDataSkinObject* SkinRecord() const { return record_; }

  TspMorphFactor FMorphFactor;
  bool FMouseInside = false;
  TBitmap* FActiveBitmap = nullptr;
  std::string IDName;
  TRect skinrect{};
  TRect activeskinrect{};
  bool morphing = false;
  TMorphKind morphkind = mkDefault;
  TRect ObjectRect{};
  bool FIsActive = false;
  bool FIsEnabled = true;
  bool FIsVisible = true;

 protected:
  // The record as the kind the object was made from; a blank record stands in for none.
  template <typename Record>
  const Record& RecordAs() const {
    static const Record blank("");
    return record_ ? static_cast<const Record&>(*record_) : blank;
  }
  // For an object that builds its own record after its bases were made.
  void AdoptRecord(const TspDataSkinObject* record) { record_ = record; }

 private:
  TspSkinObjectHost* host_;
  const TspDataSkinObject* record_;
};

// The machinery a form and a bar share; the list itself is typed by TspObjectList below.
class TspSkinObjectHost {
 public:
  struct Links {
    // The skin the objects follow.
    std::function<TspSkinData*()> skin;
    // Draws one object where its container shows it.
    std::function<void(TspHostedObject*)> draw;
    // The mouse timer's poll of where the mouse is.
    std::function<void()> pollMouse;
  };
  explicit TspSkinObjectHost(Links links);
  virtual ~TspSkinObjectHost();
  TspSkinObjectHost(const TspSkinObjectHost&) = delete;
  TspSkinObjectHost& operator=(const TspSkinObjectHost&) = delete;

  virtual int Count() const = 0;
  virtual TspHostedObject* At(int index) const = 0;
  bool Has(int index) const { return index >= 0 && index < Count(); }

  TspSkinData* Skin() const { return links_.skin ? links_.skin() : nullptr; }
  void Draw(TspHostedObject* object) const { links_.draw(object); }

  // The object under the mouse and the one that holds the capture; -1 for none.
  int ActiveIndex() const { return activeIndex_; }
  int OldActiveIndex() const { return oldActiveIndex_; }
  int CapturedIndex() const { return capturedIndex_; }
  void SetActiveIndex(int index) { activeIndex_ = index; }
  void ResetIndices() { activeIndex_ = oldActiveIndex_ = capturedIndex_ = -1; }
  // No object is hot, and none was; the capture stays.
  void ClearHover() { activeIndex_ = oldActiveIndex_ = -1; }
  // The object under the mouse takes the capture.
  void CaptureActive() { capturedIndex_ = activeIndex_; }
  void ReleaseCaptured() { capturedIndex_ = -1; }
  // The first object at (x, y) that `hittable` admits, or -1.
  int FindAt(int x, int y, const std::function<bool(const TspHostedObject&)>& hittable) const;
  // The hover moves to `index` (-1: none), which an object under the capture keeps from the
  // others; the object left gets MouseLeave and the one entered MouseEnter when enabled and
  // visible, each followed by `after` (entered true for the one entered). True when it moved.
  bool MoveHover(int index, const std::function<void(TspHostedObject&, bool entered)>& after = {});

  // The timers: the mouse poll every 50 ms, morph and animation steps every 25 ms by default.
  TTimer* MouseTimer() const { return mouseTimer_.get(); }
  TTimer* MorphTimer() const { return morphTimer_.get(); }
  TTimer* AnimateTimer() const { return animateTimer_.get(); }
  void StartMorphTimer() { morphTimer_->SetEnabled(true); }
  // A positive interval replaces the animation timer's.
  void StartAnimateTimer(int interval = 0);
  void StopTimers();
  // One morph step for every object with one due; the timer stops when none is.
  void TestMorph();
  // One animation step for every object with one due; the timer stops when none is.
  void TestAnimate();

 private:
  Links links_;
  int activeIndex_ = -1, oldActiveIndex_ = -1, capturedIndex_ = -1;
  std::unique_ptr<TTimer> mouseTimer_, morphTimer_, animateTimer_;
};

// A host whose list holds objects of one kind, in order.
template <typename Object>
class TspObjectList : public TspSkinObjectHost {
 public:
  using TspSkinObjectHost::TspSkinObjectHost;
  ~TspObjectList() override { StopTimers(); }

  int Count() const override { return int(objects_.size()); }
  Object* At(int index) const override { return objects_[size_t(index)].get(); }
  bool Empty() const { return objects_.empty(); }
  std::vector<std::unique_ptr<Object>>& Objects() { return objects_; }
  const std::vector<std::unique_ptr<Object>>& Objects() const { return objects_; }
  // The list emptied; no index names a gone object.
  void Clear() {
    objects_.clear();
    ResetIndices();
  }
  int IndexOf(const TspHostedObject* object) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i].get() == object) return int(i);
    return -1;
  }
  // The first object of that name, or -1.
  int IndexOf(const std::string& idName) const {
    for (size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]->IDName == idName) return int(i);
    return -1;
  }

 private:
  std::vector<std::unique_ptr<Object>> objects_;
};
