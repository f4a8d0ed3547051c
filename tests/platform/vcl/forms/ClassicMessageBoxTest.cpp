// The classic message box: shown modally and answered by a click, Enter, Escape and the focus
// keys with the right ids; its title, place and pixels; and when the application installs it.
#include <functional>
#include <string>
#include <thread>

#include "FormsGuiSupport.h"
#include "vcl/ClassicMessageBox.h"
#include "win32/Gdi.h"
#include "win32/Input.h"
#include "win32/Text.h"
#include "win32/Windows.h"

using namespace formtest;

namespace {

// Showing a box blocks until it is answered, so the tests act on it from script steps that the
// host runs in the meantime. Parts are found by component name, such as "Text", "Icon" or
// "Button2", with the buttons numbered from 1 in the order they are shown.
class ClassicBox : public FormsGui {
 protected:
  // The box while it shows (the active form) and one of its parts by name.
  static TForm* Box() { return Screen->ActiveForm(); }
  // Gives null when no form is active, when the name is unknown and when the component is not a
  // control, so callers can test one result for all three.
  static TControl* Part(const char* name) {
    TForm* box = Box();
    return box ? dynamic_cast<TControl*>(box->FindComponent(name)) : nullptr;
  }
  void ClickPart(const char* name) {
    TControl* part = Part(name);
    ASSERT_NE(part, nullptr) << name;
    // The middle of the part is turned into screen coordinates because the input takes screen
    // points. The click thus travels through the window as a user's would instead of calling the
    // button's handler.
    input().Click(part->ClientToScreen(Point(part->Width() / 2, part->Height() / 2)));
  }
  int Show(const std::string& text, UINT flags, std::vector<platform::host::HeadlessHost::Step> steps,
           const std::string& caption = "Tarnwick") {
    // The script has to be in place before the box opens, since the next call returns only once
    // the box is answered. The check of ScriptDone afterwards catches a box that closed before
    // every step had its turn.
    host().SetScript(std::move(steps));
    const int answer = box.Show(text, caption, flags);
    EXPECT_TRUE(host().ScriptDone());
    return answer;
  }
  platform::ClassicMessageBox box;
};

struct KeyCase {
  const char* name;
  UINT flags;
  std::vector<std::pair<UINT, unsigned>> keys;  // key and modifiers, pressed in order
  int expected;
};

class ClassicBoxKeys : public ClassicBox, public ::testing::WithParamInterface<KeyCase> {};

// Each key becomes a step of its own, pressed in the order of the row. The captures copy the key
// and its modifiers, because the steps run only after this loop has ended.
TEST_P(ClassicBoxKeys, AnswerWithTheRightId) {
  const KeyCase& row = GetParam();
  std::vector<platform::host::HeadlessHost::Step> steps;
  for (const auto& [key, modifiers] : row.keys) steps.push_back([this, key = key, modifiers = modifiers] { input().Key(key, modifiers); });
  EXPECT_EQ(Show("Go on?", row.flags, std::move(steps)), row.expected);
}

using platform::host::kNoModifier;
using platform::host::kShift;

// The expected id follows from where the focus starts and how the keys move it. With
// MB_ABORTRETRYIGNORE it starts on Abort, so Shift+Tab wraps to the last button and Enter gives
// IDIGNORE. With MB_RETRYCANCEL and MB_DEFBUTTON2 it starts on Cancel, so Left goes to Retry and
// Enter gives IDRETRY.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClassicBoxKeys,
    ::testing::Values(
        KeyCase{"EnterPressesTheDefault", MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN, kNoModifier}}, IDNO},
        KeyCase{"EnterOnAnOkBox", MB_OK, {{VK_RETURN, kNoModifier}}, IDOK},
        KeyCase{"EscapeIsCancel", MB_YESNOCANCEL, {{VK_ESCAPE, kNoModifier}}, IDCANCEL},
        KeyCase{"EscapeOnAnOkBoxIsOk", MB_OK | MB_ICONINFORMATION, {{VK_ESCAPE, kNoModifier}}, IDOK},
        // Without Cancel, Escape does nothing: Enter still answers.
        KeyCase{"EscapeWithoutCancelIsIgnored", MB_YESNO, {{VK_ESCAPE, kNoModifier}, {VK_RETURN, kNoModifier}}, IDYES},
        KeyCase{"TabMovesTheFocus", MB_YESNOCANCEL, {{VK_TAB, kNoModifier}, {VK_RETURN, kNoModifier}}, IDNO},
        KeyCase{"ShiftTabWrapsBack", MB_ABORTRETRYIGNORE, {{VK_TAB, kShift}, {VK_RETURN, kNoModifier}}, IDIGNORE},
        KeyCase{"ArrowsMoveTheFocus", MB_RETRYCANCEL | MB_DEFBUTTON2,
                {{VK_LEFT, kNoModifier}, {VK_RETURN, kNoModifier}}, IDRETRY},
        KeyCase{"SpacePressesTheFocusedButton", MB_OKCANCEL,
                {{VK_RIGHT, kNoModifier}, {VK_SPACE, kNoModifier}}, IDCANCEL},
        KeyCase{"AnAcceleratorPressesItsButton", MB_YESNO, {{'N', kNoModifier}}, IDNO}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ClassicBox, AClickAnswersWithTheButtonsIdAndTheOtherFormsWaitDisabled) {
  TForm* main = MakeForm("main", Bounds(100, 100, 400, 300));
  main->Show();
  Pump();
  // Starts as true so that the later check for false passes only if the step really ran and saw
  // the main form disabled.
  bool mainEnabled = true;
  std::string title;
  const int answer = Show("Delete the file?", MB_YESNOCANCEL | MB_ICONQUESTION,
                          {[&] {
                            mainEnabled = IsWindowEnabled(main->Handle());
                            title = Box()->Caption();
                            // The second of Yes, No and Cancel is No, hence IDNO below.
                            ClickPart("Button2");
                          }},
                          "Confirm");
  EXPECT_EQ(answer, IDNO);
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(IsWindowEnabled(main->Handle()));
  EXPECT_EQ(title, "Confirm");
  EXPECT_EQ(Screen->FormCount(), 1) << "the box is gone";
}

// WM_CLOSE is posted, not sent, so the step returns first and the box handles the message in its
// own loop. In the Yes/No case the second step needs the box to be still open: had the close been
// accepted, ClickPart would find no part and the answer would not come from the click on No.
TEST_F(ClassicBox, TheCloseBoxAnswersCancelAndIsRefusedWithoutOne) {
  EXPECT_EQ(Show("Stop?", MB_OKCANCEL, {[&] { PostMessage(Box()->Handle(), WM_CLOSE, 0, 0); }}), IDCANCEL);
  EXPECT_EQ(Show("Stop?", MB_YESNO,
                 {[&] { PostMessage(Box()->Handle(), WM_CLOSE, 0, 0); }, [&] { ClickPart("Button2"); }}),
            IDNO);
}

TEST_F(ClassicBox, ItIsCentredOnTheActiveFormAndShowsItsIconTextAndButtons) {
  TForm* main = MakeForm("main", Bounds(300, 200, 500, 400));
  main->Show();
  Pump();
  // The box is expected to be centred on the active form, so the comparison below means something
  // only if main is that form.
  ASSERT_EQ(Screen->ActiveForm(), main);
  // The places and pixels are copied out while the box shows, because the form is gone when Show
  // returns.
  TRect placed{};
  std::shared_ptr<platform::gdi::Surface> pixels;
  TRect textRect{}, iconRect{};
  int buttons = 0;
  Show("The file could not be read.", MB_OK | MB_ICONHAND,
       {[&] {
         TForm* shown = Box();
         placed = shown->BoundsRect();
         pixels = host().CaptureWindow(shown->Handle());
         TControl* text = Part("Text");
         TControl* icon = Part("Icon");
         const TPoint origin = shown->ClientOrigin();
         textRect = text->BoundsRect();
         iconRect = icon->BoundsRect();
         // A control's bounds count from the client area, but the captured picture starts at the
         // window's outer corner. Adding the distance between the two, which is the frame and
         // title bar, makes the rectangles index the picture directly.
         OffsetRect(&textRect, origin.x - placed.left, origin.y - placed.top);
         OffsetRect(&iconRect, origin.x - placed.left, origin.y - placed.top);
         // rfind with position 0 can match only at the start, so this adds one for each control
         // whose name begins with "Button".
         for (int i = 0; i < shown->ControlCount(); ++i) buttons += std::string(shown->Controls(i)->Name()).rfind("Button", 0) == 0;
         input().Key(VK_RETURN);
       }});
  const TRect mainRect = main->BoundsRect();
  // Halving whole numbers can drop half a pixel on either side, so a difference of one is
  // accepted.
  EXPECT_NEAR((placed.left + placed.right) / 2, (mainRect.left + mainRect.right) / 2, 1);
  EXPECT_NEAR((placed.top + placed.bottom) / 2, (mainRect.top + mainRect.bottom) / 2, 1);
  EXPECT_EQ(buttons, 1);
  ASSERT_TRUE(pixels);
  const std::uint32_t face = ColorToRGB(clBtnFace);
  // Counts the pixels in a rectangle that differ from the button face colour, with the right and
  // bottom edges left out. A part that was not drawn would leave only background and count as
  // zero.
  auto countNotFace = [&](const TRect& r) {
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const std::uint32_t bgr = pixels->Pixel(x, y) & 0xFFFFFF;
        // Swaps the lowest and the third byte so that the pixel has the byte order ColorToRGB
        // returns: 0x112233 becomes 0x332211. Without the swap any face colour with unequal red
        // and blue would never match.
        const std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
        count += rgb != face;
      }
    }
    return count;
  };
  EXPECT_GT(textRect.right - textRect.left, 100) << "one line wide";
  EXPECT_GT(countNotFace(textRect), 50) << "the text is drawn";
  EXPECT_GT(countNotFace(iconRect), 100) << "the icon is drawn";
}

// Forty times "word " makes 200 characters without a line break, so the limit on the width can
// hold only if the box wraps the text itself.
TEST_F(ClassicBox, LongTextWrapsWithinTheBox) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "word ";
  int textWidth = 0, textHeight = 0;
  Show(text, MB_OK, {[&] {
         textWidth = Part("Text")->Width();
         textHeight = Part("Text")->Height();
         input().Key(VK_RETURN);
       }});
  EXPECT_LE(textWidth, 420);
  EXPECT_GT(textHeight, 30) << "several lines";
}

// Messages that once made a box wider or taller than the screen: a profile name of 300
// characters with and without blanks, and a report of many lines. The box stays within the work
// area, and a word too wide for a line is broken so that all of it shows.
void ExpectEveryBoxFitsTheWorkArea(const std::function<int(const std::string&, std::function<void()>)>& show) {
  // The loop adds nine characters at a time and stops at the first length of 300 or more, which is
  // 306.
  std::string spaced, lines;
  while (spaced.size() < 300) spaced += "Named so ";
  for (int i = 0; i < 400; ++i) lines += "\n/home/user/Profiles/damaged " + std::to_string(i) + ".pf: it cannot be read";
  const struct {
    const char* what;
    std::string text;
    bool allShows;
  } rows[] = {{"a 300-character name with blanks", "Profile:" + spaced + "\n has been modified ,Do you want to save it?", true},
              {"a 300-character name without blanks", "Profile:" + std::string(300, 'N') + "\n has been modified", true},
              {"a report of 400 lines", "Some profile files were skipped:" + lines, false}};
  const TRect work = Screen->WorkAreaRect();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TRect box{}, text{};
    int neededHeight = 0;
    show(row.text, [&] {
      TForm* form = Screen->ActiveForm();
      // A failed ASSERT leaves only this lambda. The caller's step still goes on to press Enter,
      // so the box closes and the remaining rows are tried.
      ASSERT_NE(form, nullptr);
      box = form->BoundsRect();
      auto* label = dynamic_cast<TControl*>(form->FindComponent("Text"));
      ASSERT_NE(label, nullptr);
      text = label->BoundsRect();
      // The text is measured again at the label's own width. DT_CALCRECT draws nothing but changes
      // the rectangle: the bottom becomes the height needed, and the right edge would grow past
      // the label if a word could not be broken.
      TRect needed{0, 0, label->Width(), 0};
      HDC dc = GetDC(nullptr);
      // The measure counts only with the font the box uses, so that font is selected first. The
      // old one goes back before the device context is released.
      HGDIOBJ old = SelectObject(dc, form->Font()->Handle());
      DrawText(dc, row.text.c_str(), int(row.text.size()), &needed,
               DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
      EXPECT_LE(needed.right - needed.left, label->Width()) << "no line is wider than the text";
      neededHeight = needed.bottom - needed.top;
    });
    EXPECT_GE(box.left, work.left);
    EXPECT_GE(box.top, work.top);
    EXPECT_LE(box.right, work.right);
    EXPECT_LE(box.bottom, work.bottom);
    // 401 lines cannot fit on the screen, so for the report only the place of the box is checked,
    // not that all its text shows.
    if (row.allShows) {
      EXPECT_GE(text.bottom - text.top, neededHeight) << "every line shows";
    }
  }
}

// The shared check only looks at the box; the step presses Enter after it so that Show can return.
TEST_F(ClassicBox, EveryBoxFitsTheWorkAreaAndBreaksLongWords) {
  ExpectEveryBoxFitsTheWorkArea([this](const std::string& text, std::function<void()> look) {
    return Show(text, MB_OK, {[this, look] {
                  look();
                  input().Key(VK_RETURN);
                }});
  });
}

// Runs the same three texts on a screen of 400 by 300 pixels, where the box has less room than the
// 420 pixels its text may otherwise take.
class ClassicBoxOnASmallScreen : public ClassicBox {
 protected:
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig small;
    small.screen = SIZE{400, 300};
    return small;
  }
};

TEST_F(ClassicBoxOnASmallScreen, EveryBoxFitsTheWorkAreaAndBreaksLongWords) {
  ExpectEveryBoxFitsTheWorkArea([this](const std::string& text, std::function<void()> look) {
    return Show(text, MB_OK, {[this, look] {
                  look();
                  input().Key(VK_RETURN);
                }});
  });
}

TEST_F(ClassicBox, AnExceptionShowsInTheBoxThroughTheApplication) {
  platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::ClassicMessageBox>());
  std::string shown;
  host().SetScript({[&] {
    // The box here is made by the installed service, not by the fixture's member, but it is still
    // the active form, so Part finds its text.
    shown = Part("Text")->Caption();
    input().Key(VK_RETURN);
  }});
  Application->ShowException(std::runtime_error("The disk is full."));
  EXPECT_TRUE(host().ScriptDone());
  EXPECT_NE(shown.find("The disk is full"), std::string::npos) << shown;
}

// No script is set, so nothing could press a button; the answer has to come from the flags alone.
// MB_DEFBUTTON2 makes it No, which tells it apart from simply taking the first button. The join
// comes before the read, so the worker has finished writing the answer.
TEST_F(ClassicBox, ABoxAskedForOnAnotherThreadTakesItsDefaultButtonWithoutAForm) {
  int answer = 0;
  std::thread worker([&] { answer = box.Show("Overwrite?", "Tarnwick", MB_YESNO | MB_DEFBUTTON2); });
  worker.join();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(Screen->FormCount(), 0);
}

TEST_F(ClassicBox, TheHeadlessHostKeepsTheConsoleBox) {
  auto console = std::make_unique<platform::ConsoleMessageBox>();
  // The address is kept before ownership moves to the service, and comparing it later proves that
  // Initialize left this very object in place.
  auto* installed = console.get();
  auto previous = platform::InstallService<platform::MessageBoxService>(std::move(console));
  {
    // The inner block ends the application's scope before the previous service is put back.
    ApplicationScope scope;
    Application->Initialize();
    EXPECT_EQ(&platform::Service<platform::MessageBoxService>(), installed);
  }
  platform::InstallService<platform::MessageBoxService>(std::move(previous));
}

// A host that someone watches gets the box as a form in place of the console's answer.
class ClassicBoxOnAWatchedHost : public ClassicBox {
 protected:
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig watched;
    watched.interactive = true;
    return watched;
  }
};

TEST_F(ClassicBoxOnAWatchedHost, TheApplicationPutsTheClassicBoxInPlaceOfTheConsoleBox) {
  auto previous = platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::ConsoleMessageBox>());
  {
    ApplicationScope scope;
    Application->Initialize();
    // The application creates this box itself, so there is no address to compare and the type is
    // checked instead.
    EXPECT_NE(dynamic_cast<platform::ClassicMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
  }
  platform::InstallService<platform::MessageBoxService>(std::move(previous));
}

}  // namespace
