// Fixture of the skinned-menu tests: an application, a form carrying a fake skinned-form component, input injection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinMessages.h"
#include "skin/forms/SkinMenus.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"

namespace menutest {

using Log = std::vector<std::string>;

// Stands in for the skinned-form component: owns the manager and records the open state.
class FakeSkinnedForm : public TComponent, public TspSkinMenuHost {
 public:
  // The form owns this component and frees it. The log is only pointed to and must outlive it.
  FakeSkinnedForm(TCustomForm* form, Log* log) : TComponent(form), log_(log) {
    menu_ = new TspSkinMenu(this, form);
  }
  TspSkinMenu* SkinMenu() override { return menu_; }
  TspSkinData* MenusSkinData() override { return menusSkin; }
  TspSkinData* SkinData() override { return skin; }
  void SkinMenuOpen() override {
    open = true;
    log_->push_back("form.open");
  }
  void SkinMenuClose() override {
    open = false;
    log_->push_back("form.close");
  }
  // The state starts closed and both skins start null, so menus run unskinned until a test assigns
  // a skin.
  bool open = false;
  TspSkinData* skin = nullptr;
  TspSkinData* menusSkin = nullptr;

 private:
  Log* log_;
  TspSkinMenu* menu_;
};

// A control and a form that log the menu messages they receive.
class Control : public TCustomControl {
 public:
  Control(TComponent* owner, Log* log) : TCustomControl(owner), log_(log) {}
  void Dispatch(TMessage& message) override {
    // Logged before the message is passed on, so the entries keep the order of arrival.
    if (message.Msg == WM_CLOSESKINMENU) log_->push_back("control.1228");
    if (message.Msg == WM_AFTERDISPATCH) log_->push_back("control.1229");
    TCustomControl::Dispatch(message);
  }

 private:
  Log* log_;
};

class Form : public TForm {
 public:
  explicit Form(TComponent* owner) : TForm(owner) {}
  void Dispatch(TMessage& message) override {
    // The log is null until SetUp assigns it, after the form has been created, and messages that
    // come before that are not recorded.
    if (message.Msg == WM_CLOSESKINMENU && log) log->push_back("form.1228");
    TForm::Dispatch(message);
  }
  Log* log = nullptr;
};

// Pixels of a captured window as colour references.
inline COLORREF At(const platform::gdi::Surface& s, int x, int y) {
  // The surface keeps red in bits 16 to 23 and blue in the lowest byte, while a COLORREF has them
  // the other way round: pixel 0x000080 becomes RGB(0, 0, 128), which is 0x800000.
  const std::uint32_t p = s.Pixel(x, y);
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}
// How many pixels of `r` pass `test`.
template <class Test>
int CountIf(const platform::gdi::Surface& s, TRect r, Test test) {
  int n = 0;
  // Right and bottom are exclusive, so an empty rectangle counts 0.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += test(At(s, x, y)) ? 1 : 0;
  return n;
}
inline int Count(const platform::gdi::Surface& s, TRect r, COLORREF c) {
  return CountIf(s, r, [c](COLORREF p) { return p == c; });
}
// Text is smoothed: its darkest pixels tell a dark caption, its brightest a white one.
inline int Dark(const platform::gdi::Surface& s, TRect r) {
  // All three channels must be below 64, so a mid-grey such as RGB(128, 128, 128) does not count
  // as dark.
  return CountIf(s, r, [](COLORREF c) { return GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64; });
}
inline int Bright(const platform::gdi::Surface& s, TRect r) {
  return CountIf(s, r, [](COLORREF c) { return GetRValue(c) > 160 && GetGValue(c) > 160 && GetBValue(c) > 160; });
}

class MenuGui : public testsupport::GuiTest {
 protected:
  // The order matters: the base class provides the host that the input needs, the application must
  // exist before it creates the form, and the form owns the component, control and menu made after
  // it.
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    Application->CreateForm(form);  // the main form
    form->log = &log;
    form->SetBoundsRect(TRect{100, 100, 500, 400});
    form->Show();
    component = new FakeSkinnedForm(form, &log);
    control = new Control(form, &log);
    control->SetBoundsRect(TRect{10, 10, 110, 40});
    control->SetParent(form);
    // Creates the window handle now, so the control can receive menu messages from the start.
    control->HandleNeeded();
    menu = new TspSkinPopupMenu(form);
    host().PumpUntilIdle();
  }
  void TearDown() override {
    // Deferred work runs while the form and its menu still exist. Then the application scope goes,
    // and the host beneath it last.
    host().PumpUntilIdle();
    scope_.reset();
    testsupport::GuiTest::TearDown();
  }

  // The item is owned by `menu` whichever parent it is added to. Its click is logged under `tag`,
  // or under the caption if no tag is given; the name is captured by value because the handler
  // outlives this call.
  TMenuItem* AddItem(TMenuItem* parent, const std::string& caption, const std::string& tag = {}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    const std::string name = tag.empty() ? caption : tag;
    item->OnClick = [this, name](TObject*) { log.push_back("click." + name); };
    parent->Add(item);
    return item;
  }
  TspSkinMenu* manager() { return component->SkinMenu(); }
  TspSkinPopupWindow* window(int i) { return manager()->Window(i); }
  // Screen centre of item `index` of window `w`.
  POINT ItemPoint(int w, int index) {
    // ObjectRect is relative to the window, so the window's position is added: an item from y 3 to
    // 23 in a window shown at y 100 has its centre at 113.
    TspSkinPopupWindow* win = window(w);
    const TRect r = win->Item(index)->ObjectRect;
    return POINT{win->ShowPosition().x + (r.left + r.right) / 2, win->ShowPosition().y + (r.top + r.bottom) / 2};
  }
  // Moving the clock is not enough: the pump handles what has come due before the caller checks
  // anything.
  void Advance(DWORD ms) {
    host().AdvanceTime(ms);
    host().PumpUntilIdle();
  }
  void Pump() { host().PumpUntilIdle(); }
  platform::host::HeadlessInput& input() { return *input_; }

  Log log;
  Form* form = nullptr;
  FakeSkinnedForm* component = nullptr;
  Control* control = nullptr;
  TspSkinPopupMenu* menu = nullptr;

 private:
  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<platform::host::HeadlessInput> input_;
};

}  // namespace menutest
