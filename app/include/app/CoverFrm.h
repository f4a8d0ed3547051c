// The splash of start-up: a borderless 553 x 260 form with the SPLASH picture, the version and the
// status line that each start-up step sets before it runs.
#pragma once

#include <functional>
#include <string>

#include "app/AppForm.h"

class TImage;
class TLabel;

namespace tarnwick {

class TCoverForm : public TAppForm {
 public:
  explicit TCoverForm(TComponent* owner);

  // Puts `text` into lblInfoText and repaints the splash at once, so that it shows while the next
  // step runs.
  void SetStatus(const std::string& text);
  // Paints the whole splash now, not when the queue is next idle.
  void RepaintNow();

  TImage* imgSplash = nullptr;
  TLabel* lblVersion = nullptr;
  TLabel* lblInfoText = nullptr;

  // Told after each repaint that RepaintNow made (tests record what the splash showed).
  static std::function<void(TCoverForm& cover)>& OnPainted();

 protected:
  void CreateParams(TCreateParams& params) override;
};

}  // namespace tarnwick
