// The skinned-control fixture, its stub relay, the event recorder and pixel readers.
#include "skintest/ControlTest.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace skintest {

// Builds the shown form that skinned controls are tested on and supplies the logging handlers, the
// skin-change relay and the pixel access used with it. SetUp starts the base, then the application
// scope, then the form; TearDown ends the scope before the base. Both captures pump first, so
// pending painting is in the pixels. A handler from Notify keeps a pointer to its recorder, which
// must outlive it.
TNotifyEvent EventRecorder::Notify(const std::string& name) {
  return [this, name](TObject* sender) {
    auto* component = dynamic_cast<TComponent*>(sender);
    Log(name + "(" + (component ? component->Name() : std::string("?")) + ")");
  };
}

// Clients are collected first, so a callback that changes the component list does not disturb the
// walk; the collected pointers must stay valid through both passes.
void StubSkinnedForm::RelaySkinChange(TspSkinData* skin) {
  std::vector<TspSkinClient*> clients;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* client = dynamic_cast<TspSkinClient*>(Components(i))) clients.push_back(client);
  for (auto* client : clients) client->ClientBeforeChangeSkinData();
  for (auto* client : clients)
    if (client->ClientSkinData() == skin) client->ClientChangeSkinData();
}

void ControlTest::SetUp() {
  GuiTest::SetUp();
  scope_ = std::make_unique<ApplicationScope>();
  Application->Initialize();
  form_ = new StubSkinnedForm(Application);
  form_->AfterConstruction();
  form_->SetBounds(20, 20, 320, 240);
  form_->SetColor(clWhite);
  // No frame: captured pixels are in client coordinates.
  form_->SetBorderStyle(bsNone);
  form_->Show();
  Pump();
}

void ControlTest::TearDown() {
  scope_.reset();
  GuiTest::TearDown();
}

std::shared_ptr<platform::gdi::Surface> ControlTest::Capture() {
  Pump();
  return host().CaptureWindow(form_->Handle());
}

std::shared_ptr<platform::gdi::Surface> ControlTest::Capture(TWinControl* control) {
  Pump();
  return host().CaptureWindow(control->Handle());
}

void ControlTest::SaveShot(const std::shared_ptr<platform::gdi::Surface>& pixels, const std::string& name) {
  const char* folder = std::getenv("TARNWICK_CONTROL_SHOTS");
  // A prefix test: "/tmp/shots" passes, "/tmp" alone does not.
  if (!folder || !pixels || std::string(folder).rfind("/tmp/", 0) != 0) return;
  std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n" << pixels->width() << " " << pixels->height() << "\n255\n";
  for (int y = 0; y < pixels->height(); ++y) {
    for (int x = 0; x < pixels->width(); ++x) {
      const TColor c = PixelAt(pixels, x, y);
      const char rgb[3] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF)};
      out.write(rgb, 3);
    }
  }
}

TColor PixelAt(const std::shared_ptr<platform::gdi::Surface>& surface, int x, int y) {
  // Four bytes a pixel, blue first: 0, 0, 255 becomes 0x0000FF, red. The fourth byte is dropped
  // and x and y are not range-checked.
  const std::uint8_t* p = surface->row(y) + std::size_t(x) * 4;
  return TColor(p[2] | (p[1] << 8) | (p[0] << 16));
}

}  // namespace skintest
