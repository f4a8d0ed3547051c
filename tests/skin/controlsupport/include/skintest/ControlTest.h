// The fixture of skinned-control tests: the headless host on the virtual clock, a shown test form
// whose stub relay re-skins its skinned controls as the skinned form does, builders of controls on
// it, an event recorder and readers of the composed pixels.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "skin/controls/SkinClient.h"
#include "testsupport/GuiTest.h"
#include "testsupport/RectCompare.h"
#include "vcl/Forms.h"
#include "win32/Surface.h"

namespace skintest {

// Logs handler names with their arguments, in the order they fire.
class EventRecorder {
 public:
  // A handler that logs "name(sender's Name)".
  TNotifyEvent Notify(const std::string& name);
  void Log(const std::string& entry) { entries_.push_back(entry); }
  const std::vector<std::string>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

// A form standing in for the skinned form: its relay calls every skinned child's skin operations
// around a skin change, the way the real form does.
class StubSkinnedForm : public TForm {
 public:
  explicit StubSkinnedForm(TComponent* owner) : TForm(owner) {}
  // BeforeChange on every skinned control, then Change on those that use `skin`.
  void RelaySkinChange(TspSkinData* skin);
};

class ControlTest : public testsupport::GuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A control of type T on `parent` (the form when null) at `bounds`.
  template <class T, class... Args>
  T* Add(TRect bounds, TWinControl* parent = nullptr, Args&&... args) {
    T* control = new T(form_, std::forward<Args>(args)...);
    control->SetParent(parent ? parent : form_);
    control->SetBoundsRect(bounds);
    return control;
  }
  StubSkinnedForm* Form() const { return form_; }
  // Paints everything pending.
  void Pump() { host().PumpUntilIdle(); }
  // The form's composed pixels after painting everything pending.
  std::shared_ptr<platform::gdi::Surface> Capture();
  // The composed pixels of a windowed control alone.
  std::shared_ptr<platform::gdi::Surface> Capture(TWinControl* control);
  // When TARNWICK_CONTROL_SHOTS names a folder below /tmp, writes the surface there as a PPM.
  static void SaveShot(const std::shared_ptr<platform::gdi::Surface>& pixels, const std::string& name);

  EventRecorder events;

 private:
  std::unique_ptr<ApplicationScope> scope_;
  StubSkinnedForm* form_ = nullptr;
};

// A composed pixel as a TColor (0x00BBGGRR).
TColor PixelAt(const std::shared_ptr<platform::gdi::Surface>& surface, int x, int y);
// A colour as the screen shows it (system colours resolved).
inline TColor Rgb(TColor color) { return TColor(ColorToRGB(color)); }

}  // namespace skintest
