// The fixture of classic-menu tests: the classic popup presenter installed on top of the form
// fixture, a form, items that log their caption when chosen, and the menu windows on screen.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FormsGuiSupport.h"
#include "vcl/ClassicMenu.h"

namespace formtest {

// Rows of the classic menu: 1 pixel of border, 2 of margin, 20 per item and 8 per line.
inline POINT RowPoint(const RECT& window, int items, int lines = 0) {
  return POINT{window.left + 30, window.top + 1 + 2 + 20 * items + 8 * lines + 10};
}

class MenusGui : public FormsGui {
 protected:
  void SetUp() override {
    FormsGui::SetUp();
    previous_ = platform::InstallService<platform::MenuPresenter>(std::make_unique<platform::ClassicMenuPresenter>());
  }
  void TearDown() override {
    FormsGui::TearDown();
    platform::InstallService<platform::MenuPresenter>(std::move(previous_));
  }
  // An item of `form` under `parent` whose click logs its caption without the access-key mark.
  TMenuItem* AddItem(TMenuItem* parent, const char* caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    const std::string name = StripHotkey(caption);
    item->OnClick = [this, name](TObject*) { log.push_back(name); };
    parent->Add(item);
    return item;
  }
  // The shown menu windows (tool windows other than the form), left to right.
  std::vector<RECT> MenuWindows() {
    std::vector<RECT> levels;
    for (const auto& info : host().TopLevelWindows()) {
      if (info.visible && (info.exStyle & WS_EX_TOOLWINDOW) && info.window != form->Handle()) levels.push_back(info.bounds);
    }
    std::sort(levels.begin(), levels.end(), [](const RECT& a, const RECT& b) { return a.left < b.left; });
    return levels;
  }

  TForm* form = nullptr;
  Log log;

 private:
  std::unique_ptr<platform::MenuPresenter> previous_;
};

}  // namespace formtest
