// The one object host of forms and menu bars: hover and capture, the morph and animation timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/GuiTest.h"
#include "skin/forms/SkinObjectHost.h"

namespace objecthosttest {

// An object that notes what the host made of it.
class Probe : public TspHostedObject {
 public:
  // The base gets a null second argument, so the name and rectangle that the tests look up are set
  // here by hand.
  Probe(TspSkinObjectHost* host, const TRect& r, std::vector<std::string>* log, std::string name)
      : TspHostedObject(host, nullptr), log_(log) {
    IDName = std::move(name);
    ObjectRect = r;
  }
  void MouseEnter() override {
    TspHostedObject::MouseEnter();
    log_->push_back("enter " + IDName);
  }
  void MouseLeave() override {
    TspHostedObject::MouseLeave();
    log_->push_back("leave " + IDName);
  }
  // Answers true exactly framesLeft times, then false. With 2 it goes true, true, false. The first
  // test keeps the count from dropping below zero, however often it is called.
  bool AnimationStep() override { return framesLeft > 0 && framesLeft-- > 0; }
  int framesLeft = 0;

 private:
  // Not owned. It points at the fixture's log, which is declared before the list and so outlives
  // the probes.
  std::vector<std::string>* log_;
};

class ObjectHost : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    skin.EnableSkinEffects = true;
    skin.Empty = false;
    // Three touching squares: a covers x 0 to 20, b 20 to 40, c 40 to 60.
    for (int i = 0; i < 3; ++i)
      list.Objects().push_back(
          std::make_unique<Probe>(&list, TRect{i * 20, 0, i * 20 + 20, 20}, &log, std::string(1, char('a' + i))));
  }
  Probe* At(int i) { return list.At(i); }
  int Hit(int x, int y) { return list.FindAt(x, y, [](const TspHostedObject& o) { return o.FIsEnabled; }); }

  TspSkinData skin{nullptr};
  std::vector<std::string> log;
  std::vector<std::string> drawn;
  // Declared last, so it is destroyed first, while the skin and vectors its callbacks use still
  // exist.
  TspObjectList<Probe> list{TspSkinObjectHost::Links{
      [this] { return &skin; }, [this](TspHostedObject* o) { drawn.push_back(o->IDName); }, {}}};
};

TEST_F(ObjectHost, TheHoverMovesFromObjectToObjectAndTheCapturedObjectKeepsItFromOthers) {
  EXPECT_EQ(Hit(25, 5), 1);
  EXPECT_EQ(Hit(20, 20), -1) << "the bottom edge is outside";
  EXPECT_TRUE(list.MoveHover(Hit(5, 5)));
  EXPECT_FALSE(list.MoveHover(Hit(6, 6))) << "still on the same object";
  list.CaptureActive();
  // The hit is c, index 2, but a holds the capture, so the hover becomes -1. That is still a
  // change, hence true.
  EXPECT_TRUE(list.MoveHover(Hit(45, 5))) << "off the captured object the hover goes to none";
  EXPECT_EQ(list.ActiveIndex(), -1);
  EXPECT_TRUE(list.MoveHover(Hit(5, 5)));
  list.ReleaseCaptured();
  EXPECT_TRUE(list.MoveHover(Hit(45, 5)));
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "leave a", "enter a", "leave a", "enter c"}));
}

TEST_F(ObjectHost, ADisabledOrHiddenObjectNeitherEntersNorLeaves) {
  At(1)->FIsVisible = false;
  // The index is passed directly, without Hit, so MoveHover itself must refuse the object.
  list.MoveHover(1);
  At(1)->FIsVisible = true;
  At(1)->FIsEnabled = false;
  list.MoveHover(1);
  list.MoveHover(7);
  EXPECT_EQ(list.ActiveIndex(), -1) << "an index past the list is none";
  EXPECT_TRUE(log.empty());
}

TEST_F(ObjectHost, TheMorphTimerStepsEveryMorphingObjectToItsStateAndThenStops) {
  At(0)->morphing = At(2)->morphing = true;
  At(0)->MouseEnter();
  EXPECT_TRUE(list.MorphTimer()->Enabled());
  EXPECT_TRUE(drawn.empty()) << "a morphing object is drawn by the timer";
  At(1)->MouseEnter();
  EXPECT_EQ(drawn, std::vector<std::string>{"b"}) << "one without morphing is drawn at once";
  drawn.clear();
  // Ten ticks of 25, twice what the five steps need, so the timer has time to stop.
  host().AdvanceTime(25 * 10);
  EXPECT_FALSE(list.MorphTimer()->Enabled());
  EXPECT_EQ(double(At(0)->FMorphFactor), 1.0);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "a"), 5) << "five 0.2 steps";
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "c"), 0) << "nothing due for a cold object at rest";
  skin.EnableSkinEffects = false;
  // Object a stands at factor 1 and would otherwise have to morph back.
  At(0)->MouseLeave();
  EXPECT_FALSE(list.MorphTimer()->Enabled()) << "without skin effects nothing morphs";
}

TEST_F(ObjectHost, TheAnimationTimerRunsWhileAnyObjectHasFramesLeft) {
  At(0)->framesLeft = 2;
  At(2)->framesLeft = 4;
  list.StartAnimateTimer(40);
  // Object c uses its last frame on the fourth tick but still answers true. Only a later tick
  // finds no frames anywhere and stops the timer, although a ran out long before.
  host().AdvanceTime(40 * 4);
  EXPECT_TRUE(list.AnimateTimer()->Enabled());
  host().AdvanceTime(40 * 2);
  EXPECT_FALSE(list.AnimateTimer()->Enabled());
  EXPECT_EQ(At(2)->framesLeft, 0);
}

}  // namespace objecthosttest
