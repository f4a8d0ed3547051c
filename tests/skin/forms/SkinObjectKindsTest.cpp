// Switches, track bars, gauges, frame gauges, regulators, labels, bitmap labels, animations and
// user objects on a skinned form: building, access by name, arithmetic, drawing and the timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "SkinObjectKindsSupport.h"
#include "SkinnedFormTestPeer.h"
#include "skin/forms/SkinLabelObjects.h"
#include "skin/forms/SkinSwitchObjects.h"
#include "skin/forms/SkinValueObjects.h"
#include "vcl/Menus.h"

namespace {

using formtest::SkinnedFormGui;

class SkinObjectKinds : public SkinnedFormGui {
 protected:
  template <typename Kind>
  Kind* Obj(const std::string& name) {
    auto* object = dynamic_cast<Kind*>(component->ObjectByName(name));
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  // The object drawn alone onto white.
  std::unique_ptr<TBitmap> Drawn(TspActiveSkinObject* object, bool update = true) {
    auto b = skintest::SolidBitmap(200, 100, clWhite);
    object->Draw(b->Canvas(), update);
    return b;
  }
  // Paints black over the object where the window shows it, to see whether it is drawn again.
  void Blacken(const TspActiveSkinObject* object) {
    HDC dc = GetWindowDC(form->Handle());
    RECT r{object->ObjectRect.left, object->ObjectRect.top, object->ObjectRect.right, object->ObjectRect.bottom};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(form->Handle(), dc);
  }
  std::uint32_t Shown(int x, int y) { return host().CaptureWindow(form->Handle())->Pixel(x, y) & 0xFFFFFF; }
  void Visible() {
    component->AlwaysActive = true;
    form->Show();
    Pump();
  }
};

TEST_F(SkinObjectKinds, EveryRecordKindMakesItsObjectInSkinOrder) {
  Skinned(formtest::KindsSkin());
  const std::vector<std::pair<const char*, std::type_index>> expected = {
      {"Caption", typeid(TspSkinCaptionObject)},   {"Close", typeid(TspSkinStdButtonObject)},
      {"Go", typeid(TspSkinButtonObject)},         {"Level", typeid(TspSkinGaugeObject)},
      {"Volume", typeid(TspSkinTrackBarObject)},   {"Power", typeid(TspSkinSwitchObject)},
      {"Title", typeid(TspSkinLabelObject)},       {"Spin", typeid(TspSkinAnimateObject)},
      {"Slow", typeid(TspSkinAnimateObject)},      {"Digits", typeid(TspSkinBitLabelObject)},
      {"Meter", typeid(TspSkinFrameGaugeObject)},  {"Knob", typeid(TspSkinFrameRegulatorObject)},
      {"Fader", typeid(TspSkinFrameRegulatorObject)}, {"Scope", typeid(TspUserObject)},
      {"Tip", typeid(TspSkinLabelObject)}};
  ASSERT_EQ(component->ObjectCount(), int(expected.size()));
  for (int i = 0; i < component->ObjectCount(); ++i) {
    TspActiveSkinObject* object = component->Object(i);
    EXPECT_EQ(object->IDName, expected[size_t(i)].first);
    EXPECT_EQ(std::type_index(typeid(*object)), expected[size_t(i)].second) << object->IDName;
  }
}

TEST_F(SkinObjectKinds, SettersAndGettersByNameReachTheirKindOnly) {
  Skinned(formtest::KindsSkin());
  std::vector<std::pair<std::string, int>> values;
  std::vector<std::pair<std::string, TSwitchState>> switched;
  component->OnTrackBarChangeValueEvent = [&](const std::string& id, int v) { values.emplace_back(id, v); };
  component->OnFrameRegulatorChangeValueEvent = [&](const std::string& id, int v) { values.emplace_back(id, v); };
  component->OnSwitchChangeStateEvent = [&](const std::string& id, TSwitchState s) { switched.emplace_back(id, s); };

  component->SwitchSetState("Power", swsOn);
  EXPECT_EQ(component->SwitchGetState("Power"), swsOn);
  EXPECT_TRUE(component->Object(SkinnedFormTestPeer::GetIndex(*component, "Power"))->FIsActive);
  component->TrackBarSetValue("Volume", 30);
  EXPECT_EQ(component->TrackBarGetValue("Volume"), 30);
  component->FrameRegulatorSetValue("Knob", 90);
  EXPECT_EQ(component->FrameRegulatorGetValue("Knob"), 90);
  component->GaugeSetValue("Level", 40);
  EXPECT_EQ(Obj<TspSkinGaugeObject>("Level")->FGaugeValue, 40);
  component->FrameGaugeSetValue("Meter", 70);
  EXPECT_EQ(Obj<TspSkinFrameGaugeObject>("Meter")->FGaugeValue, 70);
  component->LabelSetText("Title", "Bye");
  EXPECT_EQ(Obj<TspSkinLabelObject>("Title")->FShownText, "Bye");
  component->BitLabelSetText("Digits", "A7");
  EXPECT_EQ(Obj<TspSkinBitLabelObject>("Digits")->FShownText, "A7");
  EXPECT_EQ(values, (std::vector<std::pair<std::string, int>>{{"Volume", 30}, {"Knob", 90}}));
  EXPECT_EQ(switched, (std::vector<std::pair<std::string, TSwitchState>>{{"Power", swsOn}}));

  // Another kind or an unknown name: ignored, and getters answer their defaults.
  component->TrackBarSetValue("Level", 5);
  component->GaugeSetValue("Volume", 5);
  component->FrameGaugeSetValue("Knob", 5);
  component->SwitchSetState("Title", swsOn);
  component->LabelSetText("Digits", "x");
  component->AnimateStart("Power");
  EXPECT_EQ(Obj<TspSkinGaugeObject>("Level")->FGaugeValue, 40);
  EXPECT_EQ(component->TrackBarGetValue("Volume"), 30);
  EXPECT_EQ(Obj<TspSkinBitLabelObject>("Digits")->FShownText, "A7");
  EXPECT_EQ(component->SwitchGetState("Level"), swsOff);
  EXPECT_EQ(component->TrackBarGetValue("Knob"), 0);
  EXPECT_EQ(component->FrameRegulatorGetValue("Nothing"), 0);
  EXPECT_FALSE(component->ObjectHost().AnimateTimer()->Enabled());

  // The user object is painted by the application.
  Visible();
  std::vector<std::string> painted;
  TRect paintedRect{};
  component->OnPaintEvent = [&](const std::string& id, TCanvas*, const TRect& r) {
    painted.push_back(id);
    paintedRect = r;
  };
  component->UserObjectDraw("Scope");
  component->UserObjectDraw("Power");
  EXPECT_EQ(painted, std::vector<std::string>{"Scope"});
  EXPECT_EQ(paintedRect.left, 150);
  EXPECT_EQ(paintedRect.bottom, 84);
}

TEST_F(SkinObjectKinds, WhileTheSkinIsAppliedSettersChangeStateQuietly) {
  Skinned(formtest::KindsSkin());
  std::vector<std::string> events;
  component->OnSwitchChangeStateEvent = [&](const std::string& id, TSwitchState) { events.push_back(id); };
  component->OnChangeSkinData = [&](TObject*) {
    component->LabelSetText("Title", "Quiet");
    component->SwitchSetState("Power", swsOn);
  };
  SkinnedFormTestPeer::ChangeSkinData(*component);
  EXPECT_EQ(Obj<TspSkinLabelObject>("Title")->FShownText, "Quiet");
  auto* power = Obj<TspSkinSwitchObject>("Power");
  EXPECT_EQ(power->FSwitchState, swsOn);
  // "On" shows at once: no transition is started, and nobody is told.
  EXPECT_EQ(power->FMorphFactor, 1.0);
  EXPECT_FALSE(component->ObjectHost().MorphTimer()->Enabled());
  EXPECT_TRUE(events.empty());

  // Outside the skin change the same calls draw and tell.
  component->SwitchSetState("Power", swsOff);
  EXPECT_TRUE(component->ObjectHost().MorphTimer()->Enabled());
  EXPECT_EQ(events, std::vector<std::string>{"Power"});
}

TEST_F(SkinObjectKinds, TheBaseDrawRuleByStateAndPicture) {
  Skinned(formtest::KindsSkin());
  TspDataSkinSwitch record("Rule");
  record.skinrect = TRect{10, 56, 26, 72};
  record.activeskinrect = TRect{16, 0, 32, 16};
  record.inactiveskinrect = TRect{32, 0, 48, 16};
  constexpr std::uint32_t kNothing = 0xFFFFFF;
  const struct {
    int picture;
    bool enabled, formActive, hovered, update;
    std::uint32_t shown;
  } rows[] = {
      // A full paint of the normal look leaves it to the form picture; drawn alone it copies it.
      {0, true, true, false, false, kNothing},
      {0, true, true, false, true, formtest::kClient},
      {0, true, true, true, false, formtest::kCloseActive},
      {0, true, false, false, true, formtest::kCloseDown},
      // Disabled on an inactive form: the normal image, not the inactive one.
      {0, false, false, false, true, formtest::kClient},
      // No active picture: the normal image in every state.
      {-1, true, true, true, true, formtest::kClient},
      {-1, true, false, false, true, formtest::kClient},
      {5, true, true, true, true, formtest::kClient},
  };
  for (const auto& row : rows) {
    record.activepictureindex = row.picture;
    TspSkinSwitchObject object(component, &record);
    object.FIsEnabled = row.enabled;
    object.FIsActive = row.hovered;
    component->AlwaysActive = row.formActive;
    auto b = Drawn(&object, row.update);
    EXPECT_EQ(At(*b, 12, 58), row.shown) << row.picture << row.enabled << row.formActive << row.hovered << row.update;
  }
}

// ---- Track bars ----

TEST_F(SkinObjectKinds, TrackBarPlacesItsButtonByValueAndJumpsToAPress) {
  Skinned(formtest::KindsSkin());
  auto* t = Obj<TspSkinTrackBarObject>("Volume");
  ASSERT_EQ(t->FTrackOrientation, tkHorizontal);
  const struct {
    int value, x, stored;
  } rows[] = {{0, 10, 0}, {50, 60, 50}, {100, 110, 100}, {25, 35, 25}, {-5, 10, 0}, {130, 110, 100}};
  for (const auto& row : rows) {
    t->SimplySetValue(row.value);
    EXPECT_EQ(t->FButtonPoint.x, row.x) << row.value;
    EXPECT_EQ(t->FButtonPoint.y, 5);
    EXPECT_EQ(t->FTrackValue, row.stored);
  }

  std::vector<int> values;
  component->OnTrackBarChangeValueEvent = [&](const std::string&, int v) { values.push_back(v); };
  t->SimplySetValue(50);
  values.clear();
  const TRect r = t->ObjectRect;
  t->MouseDown(r.left + 200, r.top + 5, mbLeft);
  t->MouseUp(r.left + 200, r.top + 5, mbLeft);
  EXPECT_EQ(t->FButtonPoint.x, 110);
  EXPECT_EQ(t->FTrackValue, 100);
  EXPECT_EQ(values, std::vector<int>{100});

  // The current value again: nothing drawn, nothing told.
  component->TrackBarSetValue("Volume", 100);
  EXPECT_EQ(values, std::vector<int>{100});
}

TEST_F(SkinObjectKinds, DraggingPastTheEndLeavesTheButtonWhereItWas) {
  Skinned(formtest::KindsSkin());
  auto* t = Obj<TspSkinTrackBarObject>("Volume");
  t->SimplySetValue(90);
  const TRect r = t->ObjectRect;
  t->MouseDown(r.left + 100, r.top + 5, mbLeft);
  ASSERT_TRUE(t->FDragActive);
  t->MouseMove(r.left + 130, r.top + 5);
  EXPECT_EQ(t->FButtonPoint.x, 100);
  EXPECT_EQ(t->FTrackValue, 90);
  // The drag goes on from where the mouse is now.
  t->MouseMove(r.left + 110, r.top + 5);
  EXPECT_EQ(t->FButtonPoint.x, 80);
  EXPECT_EQ(t->FTrackValue, 70);
  t->MouseUp(r.left + 110, r.top + 5, mbLeft);
  EXPECT_FALSE(t->FDragActive);
  t->MouseMove(r.left + 60, r.top + 5);
  EXPECT_EQ(t->FTrackValue, 70);
}

TEST_F(SkinObjectKinds, AVerticalTrackRunsUpAndAnEmptyRangeStaysAtTheBeginning) {
  Skinned(formtest::KindsSkin());
  TspDataSkinTrackBar record("V");
  record.skinrect = TRect{0, 0, 10, 120};
  record.beginpoint = TPoint{5, 110};
  record.endpoint = TPoint{5, 10};
  record.maxvalue = 100;
  TspSkinTrackBarObject vertical(component, &record);
  ASSERT_EQ(vertical.FTrackOrientation, tkVertical);
  vertical.SimplySetValue(75);
  EXPECT_EQ(vertical.FButtonPoint.y, 35);
  vertical.SetButtonPos(TPoint{5, 60});
  EXPECT_EQ(vertical.FTrackValue, 50);

  record.minvalue = record.maxvalue = 5;
  record.endpoint = record.beginpoint;  // no length either
  TspSkinTrackBarObject empty(component, &record);
  empty.SimplySetValue(9);
  EXPECT_EQ(empty.FTrackValue, 5);
  EXPECT_EQ(empty.FButtonPoint.y, 110);
  empty.SetButtonPos(TPoint{5, 40});
  EXPECT_EQ(empty.FTrackValue, 5);
}

TEST_F(SkinObjectKinds, TrackBarDrawsTheLitPartTheRestAndItsButton) {
  Skinned(formtest::KindsSkin());
  auto* t = Obj<TspSkinTrackBarObject>("Volume");
  t->SimplySetValue(50);
  const TRect r = t->ObjectRect;
  auto b = Drawn(t);
  EXPECT_EQ(At(*b, r.left + 20, r.top + 2), formtest::kTrackLit);
  EXPECT_EQ(At(*b, r.left + 100, r.top + 2), formtest::kClient);
  EXPECT_EQ(At(*b, r.left + 60, r.top + 5), formtest::kKnob);
  t->MouseDown(r.left + 60, r.top + 5, mbLeft);
  b = Drawn(t);
  EXPECT_EQ(At(*b, r.left + 60, r.top + 5), formtest::kKnobDrag);
}

// ---- Gauges ----

TEST_F(SkinObjectKinds, GaugesClampFillAndRedrawEvenUnchanged) {
  Skinned(formtest::KindsSkin());
  auto* g = Obj<TspSkinGaugeObject>("Level");
  const TRect r = g->ObjectRect;
  // At its minimum the form picture already shows it: a full paint draws nothing.
  auto b = Drawn(g, false);
  EXPECT_EQ(At(*b, r.left + 1, r.top + 1), 0xFFFFFFu);
  component->GaugeSetValue("Level", 150);
  EXPECT_EQ(g->FGaugeValue, 100);
  component->GaugeSetValue("Level", 50);
  EXPECT_EQ(g->FProgressPoint.x, 25);
  b = Drawn(g, false);
  EXPECT_EQ(At(*b, r.left + 10, r.top + 5), formtest::kGaugeFill);
  EXPECT_EQ(At(*b, r.left + 40, r.top + 5), formtest::kClient);

  TspDataSkinGauge record("Flat");
  record.skinrect = TRect{10, 30, 60, 40};
  record.minvalue = record.maxvalue = 5;
  TspSkinGaugeObject flat(component, &record);
  flat.SimplySetValue(9);
  EXPECT_EQ(flat.FGaugeValue, 5);
  EXPECT_EQ(flat.FProgressPoint.x, 0);

  // The same value again: the gauge is drawn anyway, the track bar is not.
  Visible();
  auto* t = Obj<TspSkinTrackBarObject>("Volume");
  Blacken(g);
  Blacken(t);
  component->GaugeSetValue("Level", 50);
  component->TrackBarSetValue("Volume", t->FTrackValue);
  EXPECT_EQ(Shown(r.left + 10, r.top + 5), formtest::kGaugeFill);
  EXPECT_EQ(Shown(t->ObjectRect.left + 100, t->ObjectRect.top + 2), 0u);
}

TEST_F(SkinObjectKinds, AFrameGaugeShowsTheFrameItsValueSelects) {
  Skinned(formtest::KindsSkin());
  auto* m = Obj<TspSkinFrameGaugeObject>("Meter");
  const struct {
    int value, frame;
  } rows[] = {{0, 1}, {9, 1}, {10, 2}, {19, 2}, {55, 6}, {100, 11}};
  for (const auto& row : rows) {
    component->FrameGaugeSetValue("Meter", row.value);
    EXPECT_EQ(m->CalcFrame(), row.frame) << row.value;
    auto b = Drawn(m);
    EXPECT_EQ(At(*b, m->ObjectRect.left + 2, m->ObjectRect.top + 2), formtest::GaugeFrame(row.frame)) << row.value;
  }
  // Outside the range: ignored, not clamped.
  component->FrameGaugeSetValue("Meter", 150);
  EXPECT_EQ(m->FGaugeValue, 100);
  component->FrameGaugeSetValue("Meter", -1);
  EXPECT_EQ(m->FGaugeValue, 100);

  // Fewer than two frames: frame 1 whatever the value.
  TspDataSkinFrameGaugeObject record("One");
  record.skinrect = TRect{40, 74, 45, 79};
  record.activeskinrect = TRect{0, 30, 5, 35};
  record.activepictureindex = 1;
  record.maxvalue = 100;
  for (int frames : {0, 1}) {
    record.countframes = frames;
    TspSkinFrameGaugeObject one(component, &record);
    one.SimplySetValue(80);
    EXPECT_EQ(one.CalcFrame(), 1);
    Drawn(&one);
  }
}

// ---- Regulators ----

TEST_F(SkinObjectKinds, TheKnobAngleRunsClockwiseFromTheBottom) {
  Skinned(formtest::KindsSkin());
  auto* k = Obj<TspSkinFrameRegulatorObject>("Knob");
  ASSERT_EQ(k->Kind(), rkRound);
  const struct {
    int x, y, angle;
  } rows[] = {{10, 20, 0}, {0, 10, 90}, {10, 0, 180}, {20, 10, 270}, {30, 10, 270}, {10, 10, -1}};
  for (const auto& row : rows) EXPECT_EQ(k->GetRoundValue(row.x, row.y), row.angle) << row.x << "," << row.y;
}

TEST_F(SkinObjectKinds, ARoundRegulatorStepsPerTenDegreesAndCrossesTheBottom) {
  Skinned(formtest::KindsSkin());
  auto* k = Obj<TspSkinFrameRegulatorObject>("Knob");
  auto turnTo = [&](int degrees) {
    k->FCurrentPos = degrees;
    k->CalcRoundValue();
    k->FPrevPos = degrees;
  };
  auto start = [&](int value, int degrees) {
    k->SimplySetValue(value);
    k->FDragValue = value;
    k->FPressPos = k->FPrevPos = degrees;
  };
  start(100, 90);
  turnTo(95);
  EXPECT_EQ(k->FRegulatorValue, 100);
  turnTo(100);
  EXPECT_EQ(k->FRegulatorValue, 110);
  EXPECT_EQ(k->FValueStep, 10);
  turnTo(95);
  EXPECT_EQ(k->FRegulatorValue, 110);
  turnTo(85);
  EXPECT_EQ(k->FRegulatorValue, 100);

  start(100, 355);
  turnTo(5);
  EXPECT_EQ(k->FRegulatorValue, 110);
  turnTo(355);
  EXPECT_EQ(k->FRegulatorValue, 100);

  // Through the mouse: a press at the left, a move to the top is one step up.
  const TRect r = k->ObjectRect;
  k->SimplySetValue(100);
  k->MouseDown(r.left, r.top + 10, mbLeft);
  k->MouseMove(r.left + 10, r.top);
  EXPECT_EQ(k->FRegulatorValue, 110);
  // The exact centre has no angle: the previous one holds and nothing moves.
  k->MouseMove(r.left + 10, r.top + 10);
  EXPECT_EQ(k->FRegulatorValue, 110);
  EXPECT_EQ(k->FPrevPos, 180);
  k->MouseUp(r.left + 10, r.top, mbLeft);
  EXPECT_FALSE(k->FDragActive);
}

TEST_F(SkinObjectKinds, AVerticalRegulatorIncreasesUpwardsAndOneFrameHasNoSteps) {
  Skinned(formtest::KindsSkin());
  auto* f = Obj<TspSkinFrameRegulatorObject>("Fader");
  std::vector<int> values;
  component->OnFrameRegulatorChangeValueEvent = [&](const std::string&, int v) { values.push_back(v); };
  f->SimplySetValue(50);
  values.clear();
  const TRect r = f->ObjectRect;
  f->MouseDown(r.left + 5, r.top + 20, mbLeft);
  f->MouseMove(r.left + 5, r.top + 15);  // up by one pixel step (5)
  EXPECT_EQ(f->FRegulatorValue, 60);
  f->MouseMove(r.left + 5, r.top + 13);  // less than a step further
  EXPECT_EQ(f->FRegulatorValue, 60);
  f->MouseMove(r.left + 5, r.top + 25);  // down, at most one step per move
  EXPECT_EQ(f->FRegulatorValue, 50);
  f->MouseUp(r.left + 5, r.top + 25, mbLeft);
  EXPECT_EQ(values, (std::vector<int>{60, 50}));

  TspDataSkinFrameRegulatorObject record("Stuck");
  record.skinrect = TRect{90, 60, 100, 94};
  record.activeskinrect = TRect{100, 0, 101, 50};
  record.activepictureindex = 1;
  record.countframes = 1;
  record.maxvalue = 100;
  record.kind = rkVertical;
  TspSkinFrameRegulatorObject stuck(component, &record);
  stuck.MouseDown(95, 80, mbLeft);
  stuck.MouseMove(95, 40);
  EXPECT_EQ(stuck.FRegulatorValue, 0);
  EXPECT_EQ(stuck.CalcFrame(), 1);
  record.kind = rkRound;
  TspSkinFrameRegulatorObject round(component, &record);
  round.MouseDown(90, 70, mbLeft);
  round.MouseMove(99, 90);
  EXPECT_EQ(round.FRegulatorValue, 0);
}

// ---- Labels ----

TEST_F(SkinObjectKinds, ABitmapLabelDrawsGlyphCellsAndCutsAtTheEdge) {
  Skinned(formtest::KindsSkin());
  auto* d = Obj<TspSkinBitLabelObject>("Digits");
  const TRect r = d->ObjectRect;
  const struct {
    const char* text;
    std::uint32_t cells[3];
  } rows[] = {{"A7", {formtest::kGlyphA, formtest::kGlyph7, formtest::kClient}},
              {"AZ9", {formtest::kGlyphA, formtest::kClient, formtest::kGlyph9}},
              {"CB8", {formtest::kGlyphC, formtest::kGlyphB, formtest::kGlyph8}}};
  for (const auto& row : rows) {
    component->BitLabelSetText("Digits", row.text);
    auto b = Drawn(d);
    for (int cell = 0; cell < 3; ++cell)
      EXPECT_EQ(At(*b, r.left + 10 * cell + 2, r.top + 5), row.cells[cell]) << row.text << " cell " << cell;
    // The image is 25 wide: the third cell is cut at its edge.
    EXPECT_EQ(At(*b, r.left + 25, r.top + 5), 0xFFFFFFu);
  }

  // Without an active picture only the background shows.
  TspDataSkinBitLabel record("Plain");
  record.skinrect = TRect{10, 74, 35, 84};
  record.activepictureindex = -1;
  record.symbolwidth = record.symbolheight = 10;
  record.textvalue = "A";
  TspSkinBitLabelObject plain(component, &record);
  auto b = Drawn(&plain);
  EXPECT_EQ(At(*b, r.left + 2, r.top + 5), formtest::kClient);
}

// Pixels near the ink colour (black or red), whatever the font's smoothing leaves at the edges.
int InkCount(TBitmap& b, const TRect& r, std::uint32_t ink) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = formtest::Rgb(skintest::PixelOf(b, x, y));
      const int red = int(p >> 16), green = int((p >> 8) & 0xFF), blue = int(p & 0xFF);
      count += ink == 0xFF0000 ? red > 0xC0 && green < 0x40 && blue < 0x40 : red < 0x40 && green < 0x40 && blue < 0x40;
    }
  return count;
}

TEST_F(SkinObjectKinds, LabelsShowTheirTextAndAnEqualColouredOneKeepsItWhenHovered) {
  Skinned(formtest::KindsSkin());
  Visible();
  auto* title = Obj<TspSkinLabelObject>("Title");
  auto b = Drawn(title, false);
  EXPECT_GT(InkCount(*b, title->ObjectRect, 0x000000), 0);
  EXPECT_EQ(At(*b, title->ObjectRect.left + 1, title->ObjectRect.top + 1), formtest::kClient);
  // Hovered, the text takes the active colour (red).
  title->FIsActive = true;
  b = Drawn(title);
  EXPECT_GT(InkCount(*b, title->ObjectRect, 0xFF0000), 0);
  EXPECT_EQ(InkCount(*b, title->ObjectRect, 0x000000), 0);
  title->FIsActive = false;

  // Equal colours and no active image: hovering draws nothing new...
  auto* tip = Obj<TspSkinLabelObject>("Tip");
  Blacken(tip);
  SkinnedFormTestPeer::MouseMove(*component, 170, 35);
  ASSERT_EQ(component->ObjectHost().ActiveIndex(), SkinnedFormTestPeer::GetIndex(*component, "Tip"));
  EXPECT_EQ(Shown(tip->ObjectRect.left + 1, tip->ObjectRect.top + 1), 0u);
  // ...and a full repaint while hovered still shows the background and the text.
  b = Drawn(tip, false);
  EXPECT_EQ(At(*b, tip->ObjectRect.left + 1, tip->ObjectRect.top + 1), formtest::kClient);
  EXPECT_GT(InkCount(*b, tip->ObjectRect, 0x000000), 0);
}

// ---- Switch, morphing and animations on the clock ----

TEST_F(SkinObjectKinds, MorphFactorsStepByAFifthPerTickAndStopAtTheEnd) {
  Skinned(formtest::KindsSkin());
  auto* power = Obj<TspSkinSwitchObject>("Power");
  const struct {
    double set, stored;
  } clamps[] = {{1.3, 1.0}, {-0.2, 0.0}, {0.4, 0.4}};
  for (const auto& row : clamps) {
    power->SetMorphKf(row.set);
    EXPECT_DOUBLE_EQ(power->FMorphFactor, row.stored);
  }
  power->SetMorphKf(0);

  component->SwitchSetState("Power", swsOn);
  ASSERT_TRUE(component->ObjectHost().MorphTimer()->Enabled());
  for (double expected : {0.2, 0.4, 0.6, 0.8, 1.0}) {
    Advance(25);
    EXPECT_DOUBLE_EQ(power->FMorphFactor, expected);
  }
  Advance(25);
  EXPECT_FALSE(component->ObjectHost().MorphTimer()->Enabled());
  // Hovering a switch changes nothing of its look.
  power->MouseEnter();
  EXPECT_FALSE(component->ObjectHost().MorphTimer()->Enabled());
}

TEST_F(SkinObjectKinds, WithoutSkinEffectsASwitchShowsItsStateAtOnce) {
  Skinned(formtest::KindsSkin());
  skin->EnableSkinEffects = false;
  Visible();
  auto* power = Obj<TspSkinSwitchObject>("Power");
  const TRect r = power->ObjectRect;
  power->MouseDown(r.left + 2, r.top + 2, mbLeft);
  EXPECT_EQ(power->FSwitchState, swsOn);
  EXPECT_FALSE(component->ObjectHost().MorphTimer()->Enabled());
  EXPECT_EQ(Shown(r.left + 2, r.top + 2), formtest::kCloseActive);
  power->MouseDown(r.left + 2, r.top + 2, mbLeft);
  EXPECT_EQ(power->FSwitchState, swsOff);
  EXPECT_EQ(Shown(r.left + 2, r.top + 2), formtest::kClient);
}

TEST_F(SkinObjectKinds, AnimationsStepOnTheirIntervalAndWrapInTheirDirection) {
  Skinned(formtest::KindsSkin());
  Visible();
  auto* spin = Obj<TspSkinAnimateObject>("Spin");
  EXPECT_EQ(spin->TimerInterval(), 25);
  component->AnimateStart("Spin");
  EXPECT_TRUE(component->ObjectHost().AnimateTimer()->Enabled());
  for (int frame : {2, 3, 4}) {
    Advance(25);
    EXPECT_EQ(spin->FFrameIndex, frame);
    EXPECT_EQ(Shown(spin->ObjectRect.left + 2, spin->ObjectRect.top + 2), formtest::AnimFrame(frame));
  }
  // Without cycle it rests on the last frame and the timer stops.
  EXPECT_FALSE(spin->FIsActive);
  Advance(25);
  EXPECT_EQ(spin->FFrameIndex, 4);
  EXPECT_FALSE(component->ObjectHost().AnimateTimer()->Enabled());

  auto* slow = Obj<TspSkinAnimateObject>("Slow");
  component->AnimateStart("Slow");
  Advance(75);
  EXPECT_EQ(slow->FFrameIndex, 1);
  Advance(25);
  EXPECT_EQ(slow->FFrameIndex, 2);
  component->AnimateStop("Slow");
  EXPECT_EQ(slow->FFrameIndex, 1);
  EXPECT_FALSE(slow->FIsActive);

  slow->FForward = false;
  slow->SetFrame(0);
  EXPECT_EQ(slow->FFrameIndex, 4);
  slow->FForward = true;
  slow->SetFrame(5);
  EXPECT_EQ(slow->FFrameIndex, 1);

  // A strip of no frames stops at once instead of ticking for ever; the object reads its record.
  auto& spinRecord = *std::ranges::find(skin->ObjectRecords, "Spin", &TspDataSkinObject::IDName)->get();
  auto& strip = dynamic_cast<TspDataSkinAnimate&>(spinRecord);
  strip.countframes = 0;
  strip.cycle = true;
  spin->Start();
  Advance(25);
  Advance(25);
  EXPECT_FALSE(spin->FIsActive);
  EXPECT_FALSE(component->ObjectHost().AnimateTimer()->Enabled());
}

TEST_F(SkinObjectKinds, HoverIsFoundByTheMousePoll) {
  Skinned(formtest::KindsSkin());
  Visible();
  std::vector<std::string> entered, left;
  component->OnMouseEnterEvent = [&](const std::string& id) { entered.push_back(id); };
  component->OnMouseLeaveEvent = [&](const std::string& id) { left.push_back(id); };
  input().MoveMouse(Screen(100, 10));
  Advance(50);
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), SkinnedFormTestPeer::GetIndex(*component, "Caption"));
  EXPECT_EQ(entered, std::vector<std::string>{"Caption"});
  // Into the client piece: the poll lets the object go.
  input().MoveMouse(Screen(100, 60));
  Advance(50);
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), -1);
  EXPECT_EQ(left, std::vector<std::string>{"Caption"});
}

TEST_F(SkinObjectKinds, AButtonStyleAnimationFollowsTheBorderIconsAndTakesTheirHint) {
  skintest::SkinBuilder b = formtest::FrameSkin();
  auto animation = [](const std::string& command, bool buttonStyle) {
    return skintest::Keys{{"skinrect", "100,30,110,40"}, {"activeskinrect", "0,0,40,10"}, {"countframes", "4"},
                          {"activepictureindex", "0"}, {"command", command}, {"buttonstyle", buttonStyle ? "1" : "0"},
                          {"skinrectinapicture", "1"}, {"hint", "own"}};
  };
  b.Object("Max", "animate", animation("cmmaximize", true))
      .Object("Plain", "animate", animation("cmmaximize", false))
      .Object("Custom", "animate", animation("cmdefault", true));
  Skinned(b);
  component->SetBorderIcons(kspBiSystemMenu | kspBiMinimize);
  auto* max = Obj<TspSkinAnimateObject>("Max");
  EXPECT_FALSE(max->FIsEnabled);
  EXPECT_FALSE(max->FIsVisible);
  EXPECT_EQ(max->hint, "Maximize");
  EXPECT_TRUE(Obj<TspSkinAnimateObject>("Plain")->FIsEnabled);
  EXPECT_TRUE(Obj<TspSkinAnimateObject>("Custom")->FIsVisible);
  EXPECT_EQ(Obj<TspSkinAnimateObject>("Custom")->hint, "own");
}

// ---- Menus and cursors ----

TEST_F(SkinObjectKinds, AButtonWithALinkedMenuOpensItOnPress) {
  Skinned(formtest::KindsSkin());
  Visible();
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("One");
  menu->Items()->Add(item);
  component->LinkMenu("Go", menu, false);
  component->LinkMenu("Spin", menu, false);  // not a button-style animation: ignored
  auto* go = Obj<TspSkinButtonObject>("Go");
  EXPECT_EQ(go->FLinkedMenuItem, menu->Items());
  EXPECT_EQ(Obj<TspSkinAnimateObject>("Spin")->FLinkedMenuItem, nullptr);

  go->MouseDown(go->ObjectRect.left + 2, go->ObjectRect.top + 2, mbLeft);
  EXPECT_TRUE(go->FIsDown);
  ASSERT_NE(component->SkinMenu()->LastWindow(), nullptr);
  EXPECT_TRUE(component->SkinMenu()->Visible());
  // The menu stays down on release; closing the menu releases the button.
  go->MouseUp(go->ObjectRect.left + 2, go->ObjectRect.top + 2, mbLeft);
  EXPECT_TRUE(go->FIsDown);
  component->SkinMenu()->Hide();
  Pump();
  EXPECT_FALSE(go->FIsDown);
}

TEST_F(SkinObjectKinds, SkinCursorsFollowTheObjectUnderTheMouse) {
  skintest::SkinBuilder b = formtest::FrameSkin();
  b.File("a.cur", skintest::CursorFileBytes())
      .File("b.cur", skintest::CursorFileBytes())
      .Set("CURSORS", {{"startcursorindex", "20"}, {"cursorscount", "2"}, {"0", "a.cur"}, {"1", "b.cur"}})
      .Object("Pointer", "button", {{"skinrect", "160,30,190,46"}, {"activepictureindex", "-1"}, {"cursorindex", "1"}})
      .Object("Plain", "button", {{"skinrect", "100,30,110,40"}, {"activepictureindex", "-1"}});
  Skinned(b);
  component->AlwaysActive = true;
  component->UseSkinCursors = true;
  ASSERT_NE(::Screen->Cursors(21), nullptr);

  const struct {
    int x, y, formCursorIndex;
    TCursor expected;
  } rows[] = {{170, 35, -1, 21}, {105, 35, -1, crDefault}, {230, 60, -1, crDefault}, {105, 35, 0, 20}, {170, 35, 0, 21}};
  for (const auto& row : rows) {
    skin->cursorindex = row.formCursorIndex;
    SkinnedFormTestPeer::MouseMove(*component, row.x, row.y);
    SkinnedFormTestPeer::TestCursors(*component);
    EXPECT_EQ(form->Cursor(), row.expected) << row.x << "," << row.y;
  }
}

// Skin objects driven by the pointer through the window's messages, as a user drives them.
class SkinObjectPointer : public formtest::SkinnedFormGui {
 protected:
  // The kinds skin on a shown form, in frame mode or in client mode (the face is the picture).
  // The frame's client area starts below the track bar, so that the bar lies in the frame.
  // Client mode adds a push button "Play" clear of the caption object, which covers the corner
  // where the frame's Close would lie.
  void Visible(bool frameMode = true) {
    if (frameMode) {
      Skinned(formtest::KindsSkin().Set("FORMINFO", {{"clientrect", "4,60,196,96"},
                                                     {"lefttoppoint", "40,60"},
                                                     {"righttoppoint", "160,60"}}));
    } else {
      skintest::SkinBuilder kinds = formtest::KindsSkin();
      kinds.Object("Play", "button", {{"skinrect", "160,56,176,72"}, {"activepictureindex", "-1"}, {"groupindex", "-1"}});
      ASSERT_TRUE(Load(kinds, *skin));
      form->SetBorderStyle(bsNone);
      component = new TspSkinnedForm(form);
      component->SetSupportNCArea(false);
      component->SetSkinData(skin.get());
    }
    component->AlwaysActive = true;
    form->Show();
    Pump();
  }
  // A point of an object on the screen: objects lie in window coordinates in frame mode, in
  // client coordinates in client mode.
  POINT At(const TspActiveSkinObject* object, int dx, int dy) {
    const int x = object->ObjectRect.left + dx, y = object->ObjectRect.top + dy;
    if (component->SupportNCArea()) return Screen(x, y);
    const TPoint p = form->ClientToScreen(TPoint{x, y});
    return POINT{p.x, p.y};
  }
};

// The thumb follows a drag in both modes: in frame mode it lies in the frame, where the window's
// capture turns the moves into client messages.
class SkinObjectPointerModes : public SkinObjectPointer, public ::testing::WithParamInterface<bool> {};

TEST_P(SkinObjectPointerModes, ATrackBarsThumbFollowsADragAndReportsEachValue) {
  Visible(GetParam());
  auto* track = dynamic_cast<TspSkinTrackBarObject*>(component->ObjectByName("Volume"));
  ASSERT_NE(track, nullptr);
  track->SimplySetValue(50);  // the thumb's centre 60 pixels into the object
  std::vector<int> values;
  component->OnTrackBarChangeValueEvent = [&](const std::string&, int v) { values.push_back(v); };
  input().Press(At(track, 60, 5));
  Pump();
  ASSERT_TRUE(track->FDragActive);
  for (int dx : {10, 20, 30}) {
    input().MoveMouse(At(track, 60 + dx, 5));
    Pump();
  }
  input().Release(At(track, 90, 5));
  Pump();
  EXPECT_EQ(values, (std::vector<int>{60, 70, 80}));
  EXPECT_EQ(track->FTrackValue, 80);
  EXPECT_FALSE(track->FDragActive);
}

INSTANTIATE_TEST_SUITE_P(FrameAndClient, SkinObjectPointerModes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Frame" : "Client"; });

TEST_F(SkinObjectPointer, APressFlickedOffAButtonAndReleasedAtOnceDoesNotClickIt) {
  Visible();
  TspActiveSkinObject* close = component->ObjectByName("Close");
  ASSERT_NE(close, nullptr);
  // No clock tick between the move and the release: the hover poll never sees the pointer leave.
  input().Press(At(close, 8, 8));
  input().MoveMouse(Screen(100, 60));
  input().Release(Screen(100, 60));
  Pump();
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(close->FMouseInside);
  // Released on it, it closes the form.
  input().Press(At(close, 8, 8));
  input().Release(At(close, 8, 8));
  Pump();
  EXPECT_FALSE(form->Visible());
}

// The same in client mode, where the face keeps the mouse while an object is pressed: the release
// is judged where it happens.
TEST_F(SkinObjectPointer, InClientModeAPressFlickedOffAButtonRaisesNoMouseUp) {
  Visible(false);
  TspActiveSkinObject* play = component->ObjectByName("Play");
  ASSERT_NE(play, nullptr);
  std::vector<std::string> released;
  component->OnMouseUpEvent = [&](const std::string& id, int, int, const TRect&, TMouseButton) {
    released.push_back(id);
  };
  const TRect placed = form->BoundsRect();
  const POINT away = At(play, -120, 30);  // a free spot of the face
  input().MoveMouse(At(play, 8, 8));
  input().Press(At(play, 8, 8));
  input().MoveMouse(away);
  input().Release(away);
  Pump();
  EXPECT_TRUE(released.empty());
  EXPECT_FALSE(play->FMouseInside);
  EXPECT_EQ(form->BoundsRect(), placed) << "a press on an object never drags the form";
  input().Press(At(play, 8, 8));
  input().Release(At(play, 8, 8));
  Pump();
  EXPECT_EQ(released, std::vector<std::string>{"Play"});
}

}  // namespace
