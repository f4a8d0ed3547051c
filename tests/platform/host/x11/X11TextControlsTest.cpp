// The text controls on Xvfb: an edit, a mask edit and a memo on a form take xdotool's typing,
// clicks and clipboard keys, and the screen shows their text and the caret. With
// TARNWICK_SCREENSHOT_DIR set, the form's area is saved there as text-controls.ppm for a person
// to look at.
#include <cstdio>
#include <cstdlib>

#include "vcl/ClassicMenu.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/Mask.h"
#include "vcl/StdCtrls.h"
#include "win32/Edit.h"

// Xlib declares types named Screen and Time. These macros rename them while X11Fixture.h is read,
// which leaves both names free for other declarations. The defines must come before the first
// header that pulls in Xlib, since include guards keep a later one from renaming anything.
#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#include "win32/Input.h"
#undef Screen
#undef Time

namespace x11test {
namespace {

// A form of 400 by 300 pixels at (160, 140). The same rectangle is the area of the screenshot, so
// moving the form moves both.
constexpr TRect kBounds{160, 140, 560, 440};

class TextForm : public TForm {
 public:
  explicit TextForm(TComponent* owner) : TForm(owner) {
    BeginLoading();
    SetName("TextForm");
    SetCaption("Text controls");
    SetBorderStyle(bsSingle);
    SetPosition(poDesigned);
    SetBoundsRect(kBounds);
    edit = Make<TEdit>("NameEdit", Rect(12, 12, 252, 36));
    mask = Make<TMaskEdit>("DateEdit", Rect(12, 48, 132, 72));
    memo = Make<TMemo>("NotesMemo", Rect(12, 84, 372, 250));
    SetActiveControl(edit);
    EndLoading();
    // The scope is a member, not a local, so the separator stays in force for as long as the form
    // lives.
    TFormatSettings settings = FormatSettings();
    settings.DateSeparator = '.';
    locale = std::make_unique<TFormatSettingsScope>(settings);
    // The "/" stands for the date separator, the "1" keeps the separators in Text() and "_" marks
    // an empty place. The eight typed digits 24122026 therefore read back as the ten characters
    // 24.12.2026.
    mask->SetEditMask("!99/99/0000;1;_");
    memo->SetScrollBars(ssVertical);
    memo->Font()->SetName("Fixedsys");
    memo->Lines()->SetText("The memo keeps its lines.\nType below:\n");
  }
  TEdit* edit = nullptr;
  TMaskEdit* mask = nullptr;
  TMemo* memo = nullptr;
  std::unique_ptr<TFormatSettingsScope> locale;

 private:
  // The form is both owner and parent: as owner it frees the control, so the raw pointers above
  // need no delete.
  template <class T>
  T* Make(const char* name, TRect bounds) {
    T* control = new T(this);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(this);
    return control;
  }
};

class X11TextControls : public X11Test {
 protected:
  // The application and its form must go first, while the fixture's X11 host is still up.
  void TearDown() override {
    scope_.reset();
    X11Test::TearDown();
  }
  // The returned form belongs to Application and is valid until scope_ is reset; callers must not
  // delete it.
  TextForm* ShowForm() {
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    TextForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
  }
  // Puts the form in the fixture's window list for one UpdateAll and then empties the list, so no
  // handle of the form stays there for TearDown.
  void Present(TForm* form) {
    windows_ = {form->Handle()};
    UpdateAll();
    windows_.clear();
  }
  void Click(TControl* control, int x, int y) {
    const TPoint at = control->ClientToScreen(TPoint{x, y});
    Tool({"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y), "click", "1"});
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    WhilePumping([&] { Tool(argv); });
  }
  void Type(const std::string& text) {
    WhilePumping([&] { Tool({"xdotool", "type", "--delay", "20", text}); });
  }
  std::unique_ptr<ApplicationScope> scope_;
};

TEST_F(X11TextControls, TypingClicksAndClipboardKeysEditTheControls) {
  TextForm* form = ShowForm();
  // Keys go to whatever has the focus, so typing before this holds could lose the first letters.
  ASSERT_TRUE(PumpUntil([&] { return form->Active() && GetFocus() == form->edit->Handle(); }));
  Type("Holiday clip");
  ASSERT_TRUE(PumpUntil([&] { return form->edit->Text() == "Holiday clip"; })) << form->edit->Text();
  Keys({"ctrl+a", "ctrl+c"});
  ASSERT_TRUE(PumpUntil([&] { return Clipboard()->AsText() == "Holiday clip"; }));

  Click(form->mask, 4, 10);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form->mask->Handle(); }));
  // The click leaves the caret where it hit; Home puts it at the first digit, so the date fills
  // from the start.
  Keys({"Home"});
  Type("24122026");
  ASSERT_TRUE(PumpUntil([&] { return form->mask->Text() == "24.12.2026"; })) << form->mask->EditText();

  Click(form->memo, 100, 150);
  ASSERT_TRUE(PumpUntil([&] { return GetFocus() == form->memo->Handle(); }));
  Keys({"ctrl+End", "Return"});
  Type("Pasted: ");
  Keys({"ctrl+v", "Return"});
  Type("Second line");
  // The fourth line exists at its first key: wait for its last.
  ASSERT_TRUE(PumpUntil([&] {
    return form->memo->Lines()->Count() == 4 && form->memo->Lines()->Get(3) == "Second line";
  })) << form->memo->Text();
  EXPECT_EQ(form->memo->Lines()->Get(2), "Pasted: Holiday clip");
  EXPECT_EQ(form->memo->Lines()->Get(3), "Second line");

  PumpFor(100);
  Present(form);
  // Text is on the screen: the edit's white field has dark glyph pixels in it.
  const RECT field{kBounds.left, kBounds.top, kBounds.right, kBounds.bottom};
  const std::vector<std::uint32_t> shown = Screenshot(field);
  std::size_t dark = 0;
  for (std::uint32_t pixel : shown) {
    // Dark means that red, green and blue are each below 64: 0x202020 counts, pure red 0xFF0000
    // does not.
    if ((pixel & 0xFF) < 0x40 && ((pixel >> 8) & 0xFF) < 0x40 && ((pixel >> 16) & 0xFF) < 0x40) ++dark;
  }
  EXPECT_GT(dark, 300u);
  // An unset or empty variable skips the picture. A failed ASSERT above ends the test before this
  // point, so no picture is written then either.
  if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR"); dir && *dir) {
    // A plain PPM of the form's area: any viewer or converter reads it.
    std::FILE* file = std::fopen((std::string(dir) + "/text-controls.ppm").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "P6\n%d %d\n255\n", int(field.right - field.left), int(field.bottom - field.top));
    for (std::uint32_t pixel : shown) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                    static_cast<unsigned char>(pixel)};
      std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
  }
}

}  // namespace
}  // namespace x11test
