// The platform checks over a table of versions and at run time, and the fallbacks reached by
// taking entry points out of the built-in "user32.dll" module.
#include <gtest/gtest.h>

#include <memory>

#include "skin/draw/PlatformChecks.h"
#include "skintest/DrawSupport.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"

namespace {

// The version checks do not simply rise with the number. 5.2 has layered windows but fails the XP
// check, 5.3 passes none of the four, and from 6.0 on the XP and layered checks hold again.
TEST(PlatformChecks, VersionTable) {
  const struct {
    int major, minor;
    bool vista, nine, xp, layered;
  } table[] = {
      {4, 0, false, true, false, false}, {4, 90, false, true, false, false}, {5, 0, false, false, false, true},
      {5, 1, false, false, true, true},  {5, 2, false, false, false, true},  {5, 3, false, false, false, false},
      {6, 0, true, false, true, true},   {6, 1, true, false, true, true},    {10, 0, true, false, true, true},
  };
  for (const auto& row : table) {
    // The checks below carry no message of their own; this adds the version to a failure in this
    // row.
    SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor));
    EXPECT_EQ(SPUtils::IsVistaOs(row.major, row.minor), row.vista);
    EXPECT_EQ(SPUtils::Is9XOS(row.major, row.minor), row.nine);
    EXPECT_EQ(SPUtils::CheckWXP(row.major, row.minor), row.xp);
    EXPECT_EQ(SPUtils::CheckW2KWXP(row.major, row.minor), row.layered);
  }
}

TEST(PlatformChecks, AtRunTimeLayeredWindowsAndUnicodeAreAvailable) {
  int major = 0, minor = 0;
  // Writes both numbers through references. The checks without arguments must then agree with the
  // 6.1 row of the table above.
  SPUtils::GetWindowsVersion(major, minor);
  EXPECT_EQ(major, 6);
  EXPECT_EQ(minor, 1);
  EXPECT_TRUE(SPUtils::IsVistaOs());
  EXPECT_TRUE(SPUtils::CheckWXP());
  EXPECT_TRUE(SPUtils::CheckW2KWXP());
  EXPECT_FALSE(SPUtils::Is9XOS());
  EXPECT_TRUE(SPUtils::SP_PlatformIsUnicode);
  EXPECT_NE(SPUtils::GetScrollBarInfoFunc, nullptr);
}

// Takes one function out of the built-in module and binds the entry points again without it; puts
// everything back at the end.
class WithoutExport {
 public:
  // The order matters. The entry points are released first, then the function is replaced by null,
  // and the new start looks it up and finds nothing. Replacing it without a restart would leave
  // the pointer bound earlier in use. `name` is kept as a pointer for the destructor, so it must
  // outlive the object; the tests pass literals.
  explicit WithoutExport(const char* name) : name_(name) {
    SPUtils::SPUtilsUnitExit();
    old_ = platform::SetBuiltinExport("user32.dll", name_, nullptr);
    SPUtils::SPUtilsUnitStart();
  }
  // The same three steps with the old function put back, so that the code after the block runs
  // with the entry point bound again.
  ~WithoutExport() {
    SPUtils::SPUtilsUnitExit();
    platform::SetBuiltinExport("user32.dll", name_, old_);
    SPUtils::SPUtilsUnitStart();
  }

 private:
  const char* name_;
  FARPROC old_;
};

class PlatformServices : public testsupport::GuiTest {
 protected:
  // Two monitors next to each other: 800 x 600 with 40 pixels taken from its work area, and to its
  // right one of 640 x 480.
  platform::host::HeadlessConfig config() const override {
    return testsupport::SideBySideMonitors(SIZE{800, 600}, 40, SIZE{640, 480});
  }
  void SetUp() override {
    GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    form_ = new TForm(Application);
    form_->AfterConstruction();
    // The left edge at 900 is past the first monitor's 800 columns, so the nearest monitor is the
    // second.
    form_->SetBounds(900, 100, 300, 200);
    form_->Show();
    host().PumpUntilIdle();
  }
  void TearDown() override {
    scope_.reset();
    GuiTest::TearDown();
  }
  TForm* form_ = nullptr;

 private:
  std::unique_ptr<ApplicationScope> scope_;
};

// `info` is not initialised, so the check of rgstate shows that the fallback writes it even though
// it returns false. A caller that reads the state without looking at the result sees an invisible
// scroll bar.
TEST_F(PlatformServices, ScrollBarInformationFallsBackToInvisible) {
  SCROLLBARINFO info;
  {
    WithoutExport missing("GetScrollBarInfo");
    EXPECT_EQ(SPUtils::GetScrollBarInfoFunc, nullptr);
    EXPECT_FALSE(SPUtils::MyGetScrollBarInfo(form_->Handle(), OBJID_VSCROLL, info));
    EXPECT_EQ(info.rgstate[0], STATE_SYSTEM_INVISIBLE);
  }
  EXPECT_NE(SPUtils::GetScrollBarInfoFunc, nullptr);
  SCROLLBARINFO bound;
  // With the function bound, the wrapper's answer must be that of the system call, whichever it is
  // for this form.
  EXPECT_EQ(SPUtils::MyGetScrollBarInfo(form_->Handle(), OBJID_VSCROLL, bound),
            GetScrollBarInfo(form_->Handle(), OBJID_VSCROLL, &info) != FALSE);
}

TEST_F(PlatformServices, AlphaBlendNeedsTheLayeredAttributesCall) {
  HWND window = form_->Handle();
  // Layered attributes apply only to a window with this style, so it is set before either attempt.
  SetWindowLong(window, GWL_EXSTYLE, GetWindowLong(window, GWL_EXSTYLE) | WS_EX_LAYERED);
  BYTE alpha = 0;
  {
    WithoutExport missing("SetLayeredWindowAttributes");
    SPUtils::SetAlphaBlendTransparent(window, 40);
    // Without the entry point the window must stay opaque. Either no attributes were ever set and
    // the query fails, or they still say 255.
    const BOOL known = GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
    EXPECT_TRUE(!known || alpha == 255) << int(alpha);
  }
  SPUtils::SetAlphaBlendTransparent(window, 40);
  ASSERT_TRUE(GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr));
  EXPECT_EQ(alpha, 40);
}

TEST_F(PlatformServices, WorkAreasOfTheNearestOrThePrimaryMonitor) {
  const TRect primaryWork = SPUtils::GetPrimaryMonitorWorkArea(true);
  // 600 - 40 = 560 for the primary monitor. The second has nothing taken off, so its work area
  // runs from 800 to 800 + 640 = 1440 over the full 480 rows.
  const RECT primaryExpected = Rect(0, 0, 800, 560), rightExpected = Rect(800, 0, 1440, 480);
  EXPECT_TRUE(EqualRect(&primaryWork, &primaryExpected));
  const TRect primaryWhole = SPUtils::GetPrimaryMonitorWorkArea(false);
  EXPECT_EQ(primaryWhole.right, GetSystemMetrics(SM_CXSCREEN));
  const TRect nearest = SPUtils::GetMonitorWorkArea(form_->Handle(), true);
  EXPECT_TRUE(EqualRect(&nearest, &rightExpected));
  {
    // Without the monitor information the primary monitor's area is answered, always written.
    WithoutExport missing("GetMonitorInfoA");
    // The form is still on the second monitor, so getting the primary area shows that the fallback
    // was taken.
    const TRect fallback = SPUtils::GetMonitorWorkArea(form_->Handle(), true);
    EXPECT_TRUE(EqualRect(&fallback, &primaryWork));
  }
}

TEST_F(PlatformServices, ScreenImageReadsWhatTheScreenShows) {
  auto bitmap = skintest::SolidBitmap(4, 4, TColor(0x00FF00));
  RECT client;
  GetClientRect(form_->Handle(), &client);
  // The middle of the client area, far enough from the edges for a 4 x 4 copy to stay within the
  // form.
  POINT centre{client.right / 2, client.bottom / 2};
  ClientToScreen(form_->Handle(), &centre);
  SPUtils::GetScreenImage(centre.x, centre.y, bitmap.get());
  // The bitmap started green, so a call that copied nothing would fail here.
  EXPECT_EQ(skintest::PixelOf(*bitmap, 3, 3), TColor(ColorToRGB(form_->Color())));
}

}  // namespace
