// The program's start-up on the X11 host: the splash and the main window on the screen, the
// skinned message box and file dialogs in place of the platform's own, and the main skin's close
// button ending it.
#include <memory>

#include "app/CoverFrm.h"
#include "app/MainFrm.h"
#include "app/StartUp.h"
#include "skin/forms/SkinMessage.h"
#include "skin/shell/SkinFileDialog.h"
#include "skin/shell/SkinFileDialogService.h"
#include "vcl/Dialogs.h"
#include "testsupport/TempDir.h"
#include "vcl/Forms.h"
#include "vcl/Timer.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

// Xlib names a type Screen and a type Time, which the class library has as its screen object
// and a function: Xlib's go by other names in this file.
#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#undef Screen
#undef Time

namespace {

class X11Program : public x11test::X11Test {
 protected:
  void TearDown() override {
    tarnwick::TCoverForm::OnPainted() = nullptr;
    x11test::X11Test::TearDown();
  }
  // The screen's colour at `point` (0x00RRGGBB).
  std::uint32_t ShownAt(POINT point) { return Screenshot(RECT{point.x, point.y, point.x + 1, point.y + 1}).at(0); }

  testsupport::DataFolderScope data_;
};

int Green(std::uint32_t colour) { return int((colour >> 8) & 0xFF); }

TEST_F(X11Program, StartUpShowsTheSplashThenTheMainSkinAndTheSkinnedMessageBox) {
  bool splashOnScreen = false;
  tarnwick::TCoverForm::OnPainted() = [&](tarnwick::TCoverForm& cover) {
    if (splashOnScreen || !cover.HandleAllocated()) return;
    platform::PresentWindows();
    RECT bounds;
    GetWindowRect(cover.Handle(), &bounds);
    // The SPLASH picture is no plain fill: two far corners differ from the middle.
    const std::uint32_t middle = ShownAt(POINT{(bounds.left + bounds.right) / 2, bounds.top + 100});
    const std::uint32_t corner = ShownAt(POINT{bounds.left + 5, bounds.top + 5});
    splashOnScreen = IsWindowVisible(cover.Handle()) && middle != corner;
  };
  bool checked = false;
  bool timedOut = false;
  std::unique_ptr<TTimer> safety;
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& mainForm) {
    checked = true;
    EXPECT_NE(dynamic_cast<TspSkinMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr)
        << "the skinned message box was not installed on the display";
    // A TOpenDialog shows the skinned open dialog; a timer ends whatever dialog shows.
    bool skinnedDialog = false;
    TTimer closeDialog(nullptr);
    closeDialog.SetInterval(1000);
    closeDialog.SetOnTimer([&](TObject*) {
      TCustomForm* shown = ::Screen->ActiveForm();
      if (!shown) return;
      skinnedDialog = dynamic_cast<TspOpenDlgForm*>(shown) && IsWindowVisible(shown->Handle());
      shown->ModalResult = mrCancel;
    });
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    closeDialog.SetEnabled(false);
    EXPECT_TRUE(skinnedDialog) << "TOpenDialog did not show the skinned dialog";
    // Should the click miss, the loop still ends.
    safety = std::make_unique<TTimer>(nullptr);
    safety->SetInterval(10000);
    safety->SetOnTimer([&](TObject*) {
      timedOut = true;
      mainForm.Close();
    });
    mainForm.Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(mainForm.Handle()) != FALSE; }));
    windows_ = {mainForm.Handle()};
    UpdateAll();
    windows_.clear();
    RECT bounds;
    GetWindowRect(mainForm.Handle(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 785);
    EXPECT_EQ(bounds.bottom - bounds.top, 521);
    // The main skin's face: the close button's light cross on the dark caption, the dark job list.
    const POINT close{bounds.left + 768, bounds.top + 16};
    EXPECT_GT(Green(ShownAt(close)), 0x70) << std::hex << ShownAt(close);
    EXPECT_LT(Green(ShownAt(POINT{bounds.left + 765, bounds.top + 10})), 0x50);
    EXPECT_LT(Green(ShownAt(POINT{bounds.left + 250, bounds.top + 250})), 0x40);
    Tool({"xdotool", "mousemove", "--sync", std::to_string(close.x), std::to_string(close.y), "click", "1"});
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  safety.reset();
  EXPECT_TRUE(splashOnScreen) << "the splash did not reach the screen";
  EXPECT_TRUE(checked);
  EXPECT_FALSE(timedOut) << "the close button's click did not end the program";
}

}  // namespace
