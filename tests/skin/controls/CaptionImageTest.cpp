// The caption picture that the panel and the expandable panel share: what repaints, and a list
// that goes.
#include <gtest/gtest.h>

#include <memory>

#include "skin/controls/ExPanel.h"
#include "skin/controls/Panel.h"
#include "skintest/ControlTest.h"

namespace captionimagetest {

template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    Base::Paint();
  }
};

class CaptionImages : public skintest::ControlTest {
 protected:
  // A new list is only stored, drawn from at the next paint; the other properties repaint. A list
  // freed before the panel is forgotten.
  template <class Panel>
  void Check(const char* name) {
    SCOPED_TRACE(name);
    auto* panel = Add<Probe<Panel>>(Bounds(10, 10, 120, 80));
    auto images = std::make_unique<TImageList>(nullptr);
    Pump();
    const int before = panel->paints;
    panel->SetCaptionImageList(images.get());
    Pump();
    EXPECT_EQ(panel->paints, before) << "setting the list repaints nothing";
    EXPECT_EQ(panel->CaptionImageList(), images.get());
    panel->SetSpacing(6);
    Pump();
    EXPECT_GT(panel->paints, before) << "the spacing repaints";
    panel->SetNumGlyphs(5);
    EXPECT_EQ(panel->NumGlyphs(), 2);
    images.reset();
    EXPECT_EQ(panel->CaptionImageList(), nullptr);
  }
};

TEST_F(CaptionImages, AListIsOnlyStoredTheRestRepaintsAndAFreedListIsForgotten) {
  Check<TspSkinPanel>("panel");
  Check<TspSkinExPanel>("expandable panel");
}

}  // namespace captionimagetest
