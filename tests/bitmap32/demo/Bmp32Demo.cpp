// bmp32_demo [seconds [shot.png]]: shows the range and gauge bars in both looks and the scrolling
// image view on the display host for a while (5 seconds by default), for looking at them under
// Xvfb; with a file name, the screen as it is at the end goes there as PNG. Not a test.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "bitmap32/ImgView.h"
#include "bitmap32/Library.h"
#include "bitmap32/RangeBars.h"
#include "host/Start.h"
#include "testsupport/DemoFrame.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/PngImage.h"
#include "vcl/Timer.h"
#include "win32/Surface.h"

namespace {

using namespace Bmp32;
// The bars and views have no skin: the demo gives them the program skin's dark look, where they take
// a colour and, through the system colours, where the classic look paints its buttons and handles.
using namespace testsupport::demo;
// The tracks are the dark groove of the system colours' scroll bars, so that handles and thumbs
// stand out from them by their outline (the handle colour reads 3.4:1 on it).
constexpr TColor kGroove = kClient;

template <class Bar>
Bar* Add(TForm* form, TRect bounds, TRBStyle style) {
  auto* bar = new Bar(form);
  bar->SetBoundsRect(bounds);
  bar->SetStyle(style);
  bar->SetColor(kGroove);
  bar->SetHandleColor(kHandle);
  bar->SetParent(form);
  return bar;
}

// Rings of colour, so that the scrolled part is easy to tell.
void Picture(TBitmap32& bitmap) {
  bitmap.SetSize(240, 180);
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 240; ++x) {
      const double d = std::hypot(x - 120.0, y - 90.0);
      const auto wave = [d](double phase) { return std::uint8_t(127.5 + 127.5 * std::sin(d / 9.0 + phase)); };
      bitmap.SetPixel(x, y, Color32(wave(0), wave(2.1), wave(4.2)));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  ApplyDarkSystemColors();
  GraphicsLibrary library;
  {
    ApplicationScope scope;
    Application->Initialize();
    auto* form = new TForm(Application);
    form->SetCaption("Bars and image view");
    UseProgramFrame(form);
    form->SetBounds(40, 40, 660, 470);
    form->SetColor(kPanel);

    auto* range = Add<TRangeBar>(form, TRect{20, 20, 300, 36}, rbsDefault);
    range->SetParams(1000, 250);
    range->SetPosition(300);
    auto* flat = Add<TRangeBar>(form, TRect{20, 50, 300, 66}, rbsMac);
    flat->SetParams(1000, 250);
    flat->SetPosition(600);
    auto* empty = Add<TRangeBar>(form, TRect{20, 80, 300, 96}, rbsDefault);
    empty->SetParams(0, 0);
    auto* gauge = Add<TGaugeBar>(form, TRect{20, 110, 300, 126}, rbsDefault);
    gauge->SetPosition(40);
    auto* flatGauge = Add<TGaugeBar>(form, TRect{20, 140, 300, 156}, rbsMac);
    flatGauge->SetBackgnd(bgSolid);
    flatGauge->SetHandleSize(40);
    flatGauge->SetPosition(75);
    auto* vertical = Add<TRangeBar>(form, TRect{320, 20, 336, 200}, rbsDefault);
    vertical->SetKind(sbVertical);
    vertical->SetParams(500, 100);
    vertical->SetPosition(200);
    auto* verticalFlat = Add<TRangeBar>(form, TRect{350, 20, 366, 200}, rbsMac);
    verticalFlat->SetKind(sbVertical);
    verticalFlat->SetParams(500, 100);
    verticalFlat->SetPosition(50);

    auto* view = new TImgView32(form);
    view->SetBounds(20, 220, 360, 180);
    view->SetParent(form);
    view->SetColor(kClient);
    view->SetParentColor(false);
    view->SetSizeGrip(sgAlways);
    view->SetTabStop(true);  // a click focuses it, so that the wheel scrolls the picture
    view->SetScale(2);
    Picture(*view->Bitmap());

    auto* small = new TImgView32(form);
    small->SetBounds(400, 220, 220, 180);
    small->SetParent(form);
    small->SetColor(kClient);
    small->SetParentColor(false);
    small->ScrollBars()->SetStyle(rbsMac);
    for (TImgView32* each : {view, small}) {
      each->ScrollBars()->SetColor(kGroove);
      each->ScrollBars()->SetHandleColor(kHandle);
    }
    small->SetScale(0.5f);
    Picture(*small->Bitmap());

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 5) * 1000);
    quit.SetOnTimer([&](TObject*) {
      quit.SetEnabled(false);
      if (argc > 2) {
        auto screen = session->host().ReadScreen(RECT{0, 0, 720, 530});
        TBitmap32 shot;
        shot.SetSize(screen->width(), screen->height());
        for (int y = 0; y < shot.Height(); ++y) {
          for (int x = 0; x < shot.Width(); ++x) shot.SetPixel(x, y, 0xFF000000 | screen->Pixel(x, y));
        }
        TBitmap bitmap;
        bitmap.Assign(&shot);
        TPngImage png;
        png.Assign(&bitmap);
        png.SaveToFile(argv[2]);
      }
      Application->Terminate();
    });
    Application->Run();
  }
  return 0;
}
