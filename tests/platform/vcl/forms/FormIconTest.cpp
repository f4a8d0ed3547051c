// Form and application icons reaching the window (WM_SETICON) and the host: a form's own icon,
// else the application's, also when the window comes after the icon.
#include "FormsGuiSupport.h"

using namespace formtest;

namespace {

HICON SolidIcon(std::uint32_t rgb) {
  platform::pictures::IconImage image;
  image.width = image.height = 32;
  image.color.assign(32 * 32, 0xFF000000u | rgb);
  image.mask.assign(32 * 32, 0);
  image.hasAlpha = true;
  return platform::CreateIconFromImage(image, false);
}

class FormIcons : public FormsGui {
 protected:
  // The colour of the icon the host shows for the form's window; 0 for none.
  std::uint32_t HostIcon(TForm* form) {
    const platform::host::HostWindowState* state = host().HostStateOf(form->Handle());
    return state && state->icon ? state->icon->Pixel(0, 0) & 0xFFFFFF : 0;
  }
  static HICON WindowIcon(TForm* form) {
    return reinterpret_cast<HICON>(SendMessage(form->Handle(), WM_GETICON, ICON_BIG, 0));
  }
};

TEST_F(FormIcons, AFormShowsItsOwnIconElseTheApplications) {
  Application->Icon()->SetHandle(SolidIcon(0x0000FF));
  TForm* plain = MakeForm("plain", Bounds(10, 10, 200, 150));
  TForm* own = MakeForm("own", Bounds(250, 10, 200, 150));
  // Given before the window exists: it comes with the window.
  own->Icon()->SetHandle(SolidIcon(0x00FF00));
  plain->Show();
  own->Show();
  Pump();
  EXPECT_EQ(WindowIcon(plain), Application->Icon()->Handle());
  EXPECT_EQ(WindowIcon(own), own->Icon()->Handle());
  EXPECT_EQ(HostIcon(plain), 0x0000FFu);
  EXPECT_EQ(HostIcon(own), 0x00FF00u);

  own->Icon()->SetHandle(nullptr);
  EXPECT_EQ(HostIcon(own), 0x0000FFu) << "without its own icon the form falls back";
}

TEST_F(FormIcons, ANewApplicationIconReachesTheFormsThatUseIt) {
  TForm* plain = MakeForm("plain", Bounds(10, 10, 200, 150));
  TForm* own = MakeForm("own", Bounds(250, 10, 200, 150));
  own->Icon()->SetHandle(SolidIcon(0x00FF00));
  plain->Show();
  own->Show();
  Pump();
  EXPECT_EQ(HostIcon(plain), 0u);
  Application->Icon()->SetHandle(SolidIcon(0xFF0000));
  EXPECT_EQ(HostIcon(plain), 0xFF0000u);
  EXPECT_EQ(HostIcon(own), 0x00FF00u);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(Application->Handle(), WM_GETICON, ICON_BIG, 0)),
            Application->Icon()->Handle());

  TIcon replacement;
  replacement.SetHandle(SolidIcon(0x123456));
  plain->SetIcon(&replacement);
  EXPECT_EQ(HostIcon(plain), 0x123456u);
}

}  // namespace
