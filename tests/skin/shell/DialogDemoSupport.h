// What the dialog demos share: saving the screen as a PNG picture, and a timer that shoots and
// closes whatever dialog is on top once it has been up for a while.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "host/Start.h"
#include "vcl/Bitmap.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"

namespace dialogdemo {

inline void SaveScreen(platform::PlatformSession& session, const std::string& name) {
  if (name.empty()) return;
  auto screen = session.host().ReadScreen(RECT{0, 0, 1280, 1024});
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(screen->width(), screen->height());
  for (int y = 0; y < screen->height(); ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < screen->width(); ++x) row[x] = 0xFF000000 | screen->Pixel(x, y);
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToFile(name);
}

// The dialog on top is saved as name-N.png (with a shot name ending in ".png") and closed with
// Cancel once it has been on top for the given time, counted from when it came (building a
// dialog may take a while). `WhenShown` runs once when a dialog comes.
class DialogCloser {
 public:
  DialogCloser(platform::PlatformSession& session, unsigned seconds, std::string shotName)
      : session_(session), milliseconds_(seconds * 1000), shotName_(std::move(shotName)), timer_(nullptr) {
    timer_.SetInterval(250);
    timer_.SetOnTimer([this](TObject*) { Tick(); });
  }
  std::function<void(TCustomForm*)> WhenShown;

 private:
  void Tick() {
    TCustomForm* shown = Screen->ActiveForm();
    if (shown != onTop_) {
      onTop_ = shown;
      shownFor_ = 0;
    }
    if (!shown || !shown->HandleAllocated() || !IsWindowVisible(shown->Handle())) return;
    if (shownFor_ == 0 && WhenShown) WhenShown(shown);
    if ((shownFor_ += 250) < milliseconds_) return;
    ++shot_;
    if (!shotName_.empty())
      SaveScreen(session_, shotName_.substr(0, shotName_.size() - 4) + "-" + std::to_string(shot_) + ".png");
    shown->ModalResult = mrCancel;
    onTop_ = nullptr;
  }

  platform::PlatformSession& session_;
  unsigned milliseconds_;
  std::string shotName_;
  TTimer timer_;
  TCustomForm* onTop_ = nullptr;
  unsigned shownFor_ = 0;
  int shot_ = 0;
};

}  // namespace dialogdemo
