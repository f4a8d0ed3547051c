// The program on the X11 host: the fixtures its checks share (a started program on a screen of its
// own, a user's conversion with clips and an output folder), shots kept as PNG files.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CoverFrm.h"
#include "app/MainFrm.h"
#include "app/MainFrmRows.h"
#include "app/OptionFrm.h"
#include "app/ResourceFrm.h"
#include "app/StartUp.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "engine/ProfileManager.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinMessage.h"
#include "skin/shell/SkinFileDialog.h"
#include "skin/shell/SkinFileDialogService.h"
#include "testsupport/Ffprobe.h"
#include "testsupport/Process.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/ListView.h"
#include "vcl/PngImage.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/Input.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/PowerOffService.h"
#include "win32/Service.h"

// Xlib names a type Screen and a type Time, which the class library has as its screen object
// and a function: Xlib's go by other names in this file.
#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#include "XdndSource.h"
#undef Screen
#undef Time

namespace x11app {


class X11Program : public x11test::X11Test {
 protected:
  void TearDown() override {
    tarnwick::TCoverForm::OnPainted() = nullptr;
    x11test::X11Test::TearDown();
  }
  // `job` in the list with the first stored profile and its target, the main window shown and
  // painted; the window's bounds on the screen.
  RECT ShowWithJob(tarnwick::TMainForm& form, std::unique_ptr<TConvertJob> job) {
    job->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    job->OutputPath = form.ConversionQueue().MakeTargetPath(*job);
    form.ConversionQueue().AddJob(std::move(job));
    form.RefreshFileList();
    form.Show();
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(form.Handle()) != FALSE; }));
    windows_ = {form.Handle()};
    UpdateAll();
    windows_.clear();
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    return bounds;
  }
  // The output settings dialog when it shows, found among the forms rather than as the active one:
  // on a busy machine it may show before it has the keyboard.
  static TForm* ShownOutputSettings() {
    for (int i = 0; i < ::Screen->FormCount(); ++i) {
      TForm* form = ::Screen->Forms(i);
      if (form && form->Caption() == "Output Settings" && form->HandleAllocated() && IsWindowVisible(form->Handle()))
        return form;
    }
    return nullptr;
  }
  // Drops `path` on the job list; the output settings are taken with Enter, as the user would. The
  // key is pressed again every two seconds while the dialog stays, the dialog brought forward first;
  // after 20 s it is cancelled, so that the check fails rather than waits for ever.
  void DropOnList(tarnwick::TMainForm& form, const std::string& path) {
    TTimer accept(nullptr);
    accept.SetInterval(300);
    TForm* seen = nullptr;
    DWORD shownAt = 0, pressedAt = 0;
    accept.SetOnTimer([&](TObject*) {
      TForm* shown = ShownOutputSettings();
      if (!shown) return;
      const DWORD now = GetTickCount();
      if (shown != seen) {
        seen = shown;
        shownAt = now;
      } else if (now - shownAt > 20000) {
        ADD_FAILURE() << "the output settings dialog did not take Enter";
        shown->ModalResult = mrCancel;
        return;
      } else if (now - pressedAt < 2000) {
        return;
      }
      pressedAt = now;
      SetForegroundWindow(shown->Handle());
      Tool({"xdotool", "key", "Return"});
    });
    auto* list = dynamic_cast<TControl*>(form.FindComponent("lvFileList"));
    ASSERT_NE(list, nullptr);
    const TPoint at = list->ClientToScreen(TPoint{200, 100});
    x11test::DropResult result;
    WhilePumping([&] { result = x11test::DragAndDrop(XOf(form.Handle()), POINT{at.x, at.y}, "file://" + path + "\r\n"); });
    // The analysis and the settings run inside the drop's handling.
    PumpUntil([&] { return !form.Jobs().empty() && form.Enabled(); }, 60000);
    EXPECT_TRUE(result.finishedAccepted) << "the drop was not accepted";
  }
  // The screen's colour at `point` (0x00RRGGBB).
  std::uint32_t ShownAt(POINT point) { return Screenshot(RECT{point.x, point.y, point.x + 1, point.y + 1}).at(0); }

  testsupport::DataFolderScope data_;
};

inline int Green(std::uint32_t colour) { return int((colour >> 8) & 0xFF); }

inline int Red(std::uint32_t colour) { return int((colour >> 16) & 0xFF); }
inline int Blue(std::uint32_t colour) { return int(colour & 0xFF); }

// Screenshots are kept for the developer to look at, in a temporary folder of their own.
inline std::string ShotPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tarnwick-app-x11-shots";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

inline void SavePng(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(width, height);
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000 | pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(path);
  std::printf("screenshot: %s\n", path.c_str());
}

// "Time Used" of the hint line in seconds: the ticks of the run so far; -1 without one.
inline int TimeUsed(const std::string& hint) {
  const std::size_t at = hint.find("Time Used: ");
  int h = 0, m = 0, sec = 0;
  if (at == std::string::npos || std::sscanf(hint.c_str() + at + 11, "%d:%d:%d", &h, &m, &sec) != 3) return -1;
  return h * 3600 + m * 60 + sec;
}

// The hint line's text; its Ex label's header clashes with the list view's names here.
inline std::string HintLine(tarnwick::TMainForm& form) {
  auto* label = dynamic_cast<TLabel*>(form.FindComponent("lblHintMessage"));
  return label ? label->Caption() : std::string();
}

class X11Conversion : public X11Program {
 protected:
  void SetUp() override {
    X11Program::SetUp();
    std::ofstream(data_ / "LastSettings.ini") << "[LastSettings]\nOutputFolder=" << output.path()
                                              << "\nPreviewMovie=1\n";
  }
  // A clip whose upper half is red and lower half blue, with sound.
  std::string RedOverBlue(int seconds) {
    const std::string path = clips / "red over blue.avi";
    std::string errors;
    EXPECT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i",
                                        "color=c=blue:s=640x480:r=25:d=" + std::to_string(seconds) +
                                            ",drawbox=x=0:y=0:w=640:h=240:color=red:t=fill",
                                        "-f", "lavfi", "-i", "sine=frequency=440:d=" + std::to_string(seconds),
                                        "-c:v", "mpeg4", "-q:v", "3", "-c:a", "mp3", "-shortest", path},
                                       &errors))
        << errors;
    return path;
  }
  RECT WindowRect(TForm& form) {
    RECT bounds;
    GetWindowRect(form.Handle(), &bounds);
    return bounds;
  }

  testsupport::TempDir output, clips;
  platform::ScopedService<platform::RecordingLauncher> launcher;
  platform::ScopedService<platform::RecordingPowerOff> power;
};

}  // namespace x11app
