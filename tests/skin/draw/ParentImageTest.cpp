// What a transparent control captures of its parent: which parent is erased or painted, which
// windowless siblings are painted with their paint-copy flag, where the origin lies, and that a
// painter that throws leaves no flag set and the device context as it was.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/draw/ParentImage.h"
#include "skintest/DrawSupport.h"
#include "testsupport/GuiTest.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

using Log = std::vector<std::string>;

// The flag is read at the moment of the call. The painters below call this while they paint, and
// the tests call it again afterwards to see that the flag is gone.
bool Copying(const TControl* control) { return control->ControlState().Contains(csPaintCopy); }

// Logs its erase and paint, whether it was painting a copy, and fills its client in `fill`.
template <class Base>
class Recording : public Base {
 public:
  // The log is borrowed from the fixture and shared by the controls of a test, so its order is the
  // order of painting across controls.
  Recording(TComponent* owner, Log* log, std::string name, TColor fill)
      : Base(owner), log_(log), name_(std::move(name)), fill_(fill) {}
  // Handles the erase completely and does not pass it on, so the colour on the target is `fill_`
  // and not the base class's own. The device context comes in WParam, and the fill starts at (0,
  // 0) of whatever origin the caller has set.
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) {
      log_->push_back(name_ + ".erase" + (Copying(this) ? "(copy)" : ""));
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      HBRUSH brush = CreateSolidBrush(ColorToRGB(fill_));
      RECT r{0, 0, this->Width(), this->Height()};
      FillRect(dc, &r, brush);
      DeleteObject(brush);
      // A result other than 0 tells the sender that the background has been erased.
      message.Result = 1;
      return;
    }
    Base::Dispatch(message);
  }
  void PaintWindow(HDC dc) override {
    log_->push_back(name_ + ".paint" + (Copying(this) ? "(copy)" : ""));
    Base::PaintWindow(dc);
  }

 private:
  Log* log_;
  std::string name_;
  TColor fill_;
};

// A windowless control has no window of its own to erase, so a copy of it shows up in the log as a
// single paint entry. Filling its whole area makes its place on the target visible.
class Sibling : public TGraphicControl {
 public:
  Sibling(TComponent* owner, Log* log, std::string name, TColor fill)
      : TGraphicControl(owner), log_(log), name_(std::move(name)), fill_(fill) {}
  bool throwOnPaint = false;

 protected:
  void Paint() override {
    log_->push_back(name_ + ".paint" + (Copying(this) ? "(copy)" : ""));
    // Thrown after the entry is logged and while the copy flag is still set, which is the state
    // the caller has to clean up.
    if (throwOnPaint) throw std::runtime_error("sibling failed");
    Canvas()->Brush()->SetColor(fill_);
    Canvas()->FillRect(Rect(0, 0, Width(), Height()));
  }

 private:
  Log* log_;
  std::string name_;
  TColor fill_;
};

// A parent that paints its own background, as the skinned tab control does.
class FakeTab : public TCustomControl, public SPUtils::TspParentBackgroundPainter {
 public:
  FakeTab(TComponent* owner, Log* log) : TCustomControl(owner), log_(log) {}
  // Logs the viewport origin it is given. That origin is how the painter learns which part of the
  // parent is wanted.
  void PaintBG(HDC dc) override {
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    log_->push_back("tab.bg at " + std::to_string(origin.x) + "," + std::to_string(origin.y) +
                    (Copying(this) ? " (copy)" : ""));
    if (throwOnPaint) throw std::runtime_error("painter failed");
  }
  // Logged so that a test can see the absence of an erase: a parent that paints its own background
  // must be asked through PaintBG instead.
  void Dispatch(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) log_->push_back("tab.erase");
    TCustomControl::Dispatch(message);
  }
  bool throwOnPaint = false;

 private:
  Log* log_;
};

// Holds an application, a 20 x 20 green target the size of most of the controls, and the shared
// log. The application must exist before a form is made, since MakeForm gives it the ownership.
class ParentImage : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    target_ = skintest::SolidBitmap(20, 20, TColor(0x00FF00));
  }
  void TearDown() override {
    scope_.reset();
    GuiTest::TearDown();
  }
  template <class T, class... Args>
  T* Add(TWinControl* parent, TRect bounds, Args&&... args) {
    // The parent is also the owner, which frees the control. The order of the Add calls matters to
    // the tests: a control added later lies above the ones added before it.
    T* control = new T(parent, std::forward<Args>(args)...);
    control->SetBoundsRect(bounds);
    control->SetParent(parent);
    return control;
  }
  template <class T = TForm, class... Args>
  T* MakeForm(Args&&... args) {
    T* form = new T(Application, std::forward<Args>(args)...);
    form->AfterConstruction();
    form->SetBounds(50, 50, 300, 200);
    return form;
  }
  TCanvas* canvas() { return target_->Canvas(); }
  // The target's viewport origin, (0, 0) unless a capture has left it moved.
  POINT Origin() {
    POINT origin{};
    GetViewportOrgEx(canvas()->Handle(), &origin);
    return origin;
  }

  Log log;
  std::unique_ptr<TBitmap> target_;

 private:
  std::unique_ptr<ApplicationScope> scope_;
};

// The form's erase is enough for a plain form: the log has no "form.paint". The control itself is
// not painted either, as it is the one asking for what lies behind it.
TEST_F(ParentImage, APlainFormIsErasedButNotAskedToPaint) {
  auto* form = MakeForm<Recording<TForm>>(&log, "form", TColor(0x0000FF));
  auto* control = Add<Sibling>(form, Rect(10, 10, 30, 30), &log, "control", TColor(0));
  SPUtils::GetParentImage(control, canvas());
  EXPECT_EQ(log, (Log{"form.erase(copy)"}));
  EXPECT_FALSE(Copying(form));
  EXPECT_EQ(skintest::PixelOf(*target_, 5, 5), TColor(0x0000FF));
}

// Four siblings test the choice. "below" overlaps the control and was added earlier, "apart" does
// not touch it, "hidden" overlaps but is not visible, and "above" overlaps but was added later.
TEST_F(ParentImage, APanelIsErasedAndPaintedAndOnlySiblingsBeneathAreCopied) {
  auto* form = MakeForm();
  auto* panel = Add<Recording<TPanel>>(form, Rect(0, 0, 200, 100), &log, "panel", TColor(0xFFFFFF));
  panel->SetColor(TColor(0xFFFFFF));
  auto* below = Add<Sibling>(panel, Rect(0, 0, 20, 20), &log, "below", TColor(0x0000FF));
  Add<Sibling>(panel, Rect(100, 50, 120, 70), &log, "apart", TColor(0));
  auto* hidden = Add<Sibling>(panel, Rect(5, 5, 25, 25), &log, "hidden", TColor(0));
  hidden->SetVisible(false);
  auto* control = Add<Sibling>(panel, Rect(10, 10, 30, 30), &log, "control", TColor(0));
  Add<Sibling>(panel, Rect(12, 12, 40, 40), &log, "above", TColor(0));
  // Drops what may have been logged while the controls were being added.
  log.clear();
  SPUtils::GetParentImage(control, canvas());
  EXPECT_EQ(log, (Log{"panel.erase(copy)", "panel.paint(copy)", "below.paint(copy)"}));
  EXPECT_FALSE(Copying(panel));
  EXPECT_FALSE(Copying(below));
  // The sibling lands at its place relative to the control; the rest shows the panel.
  EXPECT_EQ(skintest::PixelOf(*target_, 9, 9), TColor(0x0000FF));
  // The control begins at (10, 10) and "below" ends at column and row 19 of the panel. On the
  // target that is 19 - 10 = 9, so (9, 9) is its last pixel and (10, 10) is already panel.
  EXPECT_EQ(skintest::PixelOf(*target_, 10, 10), TColor(0xFFFFFF));
  EXPECT_EQ(Origin().x, 0);
}

TEST_F(ParentImage, AnMdiFormsClientWindowIsErasedInstead) {
  auto* frame = MakeForm<Recording<TForm>>(&log, "frame", TColor(0x0000FF));
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  host().PumpUntilIdle();
  // The client window is there once the form has been shown as an MDI form; without it the test
  // would prove nothing.
  ASSERT_NE(frame->ClientHandle(), nullptr);
  auto* control = Add<Sibling>(frame, Rect(10, 10, 30, 30), &log, "control", TColor(0));
  log.clear();
  SPUtils::GetParentImage(control, canvas());
  // The frame logs its own erase, so an empty log shows that it was passed over. The colour below
  // then comes from the client window.
  EXPECT_EQ(log, Log{});
  EXPECT_EQ(skintest::PixelOf(*target_, 5, 5), TColor(GetSysColor(COLOR_APPWORKSPACE)));
}

TEST_F(ParentImage, ABackgroundPainterPaintsWithTheOriginMoved) {
  auto* form = MakeForm();
  auto* tab = Add<FakeTab>(form, Rect(0, 0, 200, 100), &log);
  auto* control = Add<Sibling>(tab, Rect(5, 7, 25, 27), &log, "control", TColor(0));
  log.clear();
  // The control lies at (5, 7) in the tab, so the origin moves to (-5, -7) and the tab's pixel (5,
  // 7) lands on (0, 0).
  SPUtils::GetParentImage(control, canvas());
  // The rectangle's corner (3, 4) is added to the control's place: -(5 + 3) and -(7 + 4) give (-8,
  // -11).
  SPUtils::GetParentImageRect(control, Rect(3, 4, 10, 10), canvas());
  EXPECT_EQ(log, (Log{"tab.bg at -5,-7 (copy)", "tab.bg at -8,-11 (copy)"}));
}

// The exception is thrown at two depths. First the tab fails while painting its background, then
// the tab succeeds and the sibling beneath the control fails, when flags have been set on both.
TEST_F(ParentImage, APainterThatThrowsLeavesNoFlagAndTheContextRestored) {
  auto* form = MakeForm();
  auto* tab = Add<FakeTab>(form, Rect(0, 0, 200, 100), &log);
  auto* below = Add<Sibling>(tab, Rect(0, 0, 20, 20), &log, "below", TColor(0));
  auto* control = Add<Sibling>(tab, Rect(5, 7, 25, 27), &log, "control", TColor(0));
  RECT clipBefore{};
  GetClipBox(canvas()->Handle(), &clipBefore);
  // SaveDC returns the level of the saved state, and the next line takes that state off again. If
  // a capture left a state behind, the same call at the end would return a higher number.
  const int levelBefore = SaveDC(canvas()->Handle());
  RestoreDC(canvas()->Handle(), levelBefore);

  tab->throwOnPaint = true;
  EXPECT_THROW(SPUtils::GetParentImage(control, canvas()), std::runtime_error);
  EXPECT_FALSE(Copying(tab));
  tab->throwOnPaint = false;
  below->throwOnPaint = true;
  EXPECT_THROW(SPUtils::GetParentImage(control, canvas()), std::runtime_error);
  EXPECT_FALSE(Copying(tab));
  EXPECT_FALSE(Copying(below));

  // Read after both failures, so one check covers the two ways out.
  EXPECT_EQ(Origin().x, 0);
  EXPECT_EQ(Origin().y, 0);
  RECT clipAfter{};
  GetClipBox(canvas()->Handle(), &clipAfter);
  EXPECT_TRUE(EqualRect(&clipBefore, &clipAfter));
  const int levelAfter = SaveDC(canvas()->Handle());
  RestoreDC(canvas()->Handle(), levelAfter);
  EXPECT_EQ(levelAfter, levelBefore);
}

TEST_F(ParentImage, NothingWithoutAParent) {
  // Has neither owner nor parent and lives on the stack, so nothing else frees it.
  Sibling orphan(nullptr, &log, "orphan", TColor(0));
  SPUtils::GetParentImage(&orphan, canvas());
  SPUtils::GetParentImage(nullptr, canvas());
  EXPECT_TRUE(log.empty());
}

}  // namespace
