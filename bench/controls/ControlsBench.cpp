// A form-less 320 x 200 window built in code (a panel on top with a caption, three labels, a
// bevel, a 32 x 32 image and a paint box) repainted whole, against a plain copy of a surface of
// the same size measured in the same run; and an auto-sized label taking new captions.
#include <cstdio>

#include "../support/Timing.h"
#include "host/Session.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "win32/Fonts.h"
#include "win32/MessageLoop.h"

namespace {

template <typename Work>
double MillisecondsPerRun(Work&& work, int runs) { return bench::MedianMicrosecondsPerRun(work, 10, runs) / 1000; }

class Sheet : public TCustomControl {
 public:
  explicit Sheet(TComponent* owner) : TCustomControl(owner) {
    IncludeControlStyle(csAcceptsControls);
    SetColor(clWhite);
  }
};

template <class T>
T* Place(TWinControl* parent, TRect bounds) {
  auto* control = new T(parent);
  control->SetBoundsRect(bounds);
  control->SetParent(parent);
  return control;
}

}  // namespace

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Real);
  platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  constexpr int kWidth = 320, kHeight = 200;
  {
    TOwnedComponent<Sheet> sheet(new Sheet(nullptr));
    sheet->SetBounds(40, 40, kWidth, kHeight);
    auto* panel = Place<TPanel>(sheet.get(), Bounds(0, 0, kWidth, 32));
    panel->SetAlign(alTop);
    panel->SetCaption("Converting 3 of 12 files");
    const char* captions[] = {"&Output folder:", "Profile: MPEG-4 (640 x 480)", "Time left: 00:01:12"};
    for (int i = 0; i < 3; ++i) Place<TLabel>(sheet.get(), Bounds(10, 44 + i * 20, 10, 10))->SetCaption(captions[i]);
    Place<TBevel>(sheet.get(), Bounds(10, 110, 300, 2))->SetShape(bsTopLine);
    auto* image = Place<TImage>(sheet.get(), Bounds(270, 44, 32, 32));
    TBitmap picture;
    picture.SetSize(32, 32);
    picture.Canvas()->Brush()->SetColor(clNavy);
    picture.Canvas()->Ellipse(0, 0, 32, 32);
    image->Picture()->SetBitmap(&picture);
    auto* box = Place<TPaintBox>(sheet.get(), Bounds(10, 120, 300, 70));
    box->OnPaint = [box](TObject*) {
      box->Canvas()->Brush()->SetColor(clSkyBlue);
      box->Canvas()->FillRect(Rect(0, 0, 123, 12));
      box->Canvas()->Pen()->SetColor(clGray);
      box->Canvas()->Rectangle(0, 0, 300, 12);
    };
    sheet->HandleNeeded();
    platform::ProcessMessages();
    platform::PresentWindows();
    HWND window = sheet->Handle();

    const double paint = MillisecondsPerRun(
        [&] { RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW); },
        50);
    const double copy = bench::PlainCopyMicroseconds(kWidth, kHeight, 2000) / 1000;
    std::printf("%-62s %8.3f ms/frame\n", "paint 320 x 200: panel, 3 labels, bevel, image, paint box", paint);
    std::printf("%-62s %8.3f ms/frame\n", "plain copy of a 320 x 200 surface (reference)", copy);
    std::printf("  ratio to the plain copy: %.1fx\n", paint / copy);

    // Each caption of an auto-sized label is measured on the screen's device context.
    auto* sized = Place<TLabel>(sheet.get(), Bounds(10, 180, 10, 10));
    int captions_set = 0;
    const double measure = MillisecondsPerRun(
        [&] { sized->SetCaption(++captions_set % 2 ? "Time left: 00:01:12" : "Time left: 00:01:13"); }, 200);
    std::printf("%-62s %8.3f ms/caption\n", "an auto-sized label taking a new caption", measure);
  }
  platform::SetFontOverride("");
  return 0;
}
