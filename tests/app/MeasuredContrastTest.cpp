// Every window of the program read for legibility as it is drawn, at rest and in the states a user
// meets (a run under way, a long list scrolled, a button under the pointer and held down, an open
// drop-down, the hint of a row and of a tool button): each run of text that reaches a window (the
// text calls' glyphs and the captions painted into the skin's pictures, followed through the
// copies that put them there) against the finished frame around its glyphs; the edges of check
// and radio boxes, fields, lists and drop-downs against their panel and scroll thumbs against
// their groove; the mark of the row that holds the keys in a list against what it replaced; and
// any light patch left on the dark panels. Text needs 4.5:1, large or disabled text, edges and
// marks 3:1. The worst readings are printed; with
// TARNWICK_CONTRAST_SHOTS set to a folder, each window is kept there as a PNG for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "FakeCodecEngine.h"
#include "MainFormTestPeer.h"
#include "app/AboutFrm.h"
#include "app/AddFolderFrm.h"
#include "app/AppCommon.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/AnalysisVideoInfoFrm.h"
#include "app/EditProfileFrm.h"
#include "app/OptionFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/ResourceFrm.h"
#include "app/SelectStreamFrm.h"
#include "app/StopPromptFrm.h"
#include "app/TagEditFrm.h"
#include "bitmap32/Bitmap32.h"
#include "bitmap32/Image.h"
#include "engine/ConvertJob.h"
#include "engine/ProfileFormats.h"
#include "engine/ProfileManager.h"
#include "engine/VideoInfoReader.h"
#include "host/HeadlessHost.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/Notebook.h"
#include "skin/data/WindowRecords.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMessage.h"
#include "skin/shell/SkinOpenSkinDialog.h"
#include "skin/shell/SkinTabs.h"
#include "testsupport/MeasuredContrast.h"
#include "testsupport/MediaFixtures.h"
#include "testsupport/TempDir.h"
#include "vcl/Dialogs.h"
#include "vcl/ListView.h"
#include "win32/Gdi.h"
#include "win32/ListBox.h"
#include "win32/ListView.h"
#include "win32/TreeView.h"
#include "win32/Pictures.h"
#include "win32/Text.h"
#include "win32/TextTrace.h"
#include "win32/Windows.h"

namespace {

using measured::Reading;

// ---- the reading, on a window whose answer is known ----

class MeasuredReading : public testsupport::GuiTest {
 protected:
  // A 200x60 window that only the test paints.
  HWND PlainWindow() {
    WNDCLASS plain;
    plain.lpszClassName = "MeasuredPlain";
    plain.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      // Painted by the test alone: an empty paint that leaves what was drawn.
      if (m == WM_PAINT) {
        ValidateRect(w, nullptr);
        return 0;
      }
      if (m == WM_ERASEBKGND) return 1;
      return DefWindowProc(w, m, wp, lp);
    };
    RegisterClass(&plain);
    HWND window = CreateWindowEx(0, "MeasuredPlain", "", WS_POPUP | WS_VISIBLE, 10, 10, 200, 60, nullptr, nullptr, nullptr, nullptr);
    host().PumpUntilIdle();
    return window;
  }
  // The runs of text on `window` as the screen shows them once the queue is idle.
  std::vector<Reading> ReadWindow(HWND window) {
    host().PumpUntilIdle();
    std::vector<Reading> readings;
    measured::ReadText("window", window, measured::Frame(host().CaptureScreen()), {}, readings);
    return readings;
  }
};

// Grey text drawn into a memory bitmap and copied onto a window reads at its own ratio against the
// window's face; a label painted over afterwards is no text any more.
TEST_F(MeasuredReading, TextCopiedOntoAWindowReadsAtItsRatioAndOverpaintedTextIsGone) {
  platform::gdi::TextTrace trace;
  HWND window = PlainWindow();
  ASSERT_NE(window, nullptr);
  constexpr COLORREF kFace = 0xF0F0F0, kGrey = 0x8A8A8A, kPanel = 0x404040;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 200, 60);
  HGDIOBJ old = SelectObject(memory, picture);
  HBRUSH face = CreateSolidBrush(kFace);
  RECT all{0, 0, 200, 60};
  FillRect(memory, &all, face);
  SetBkMode(memory, TRANSPARENT);
  SetTextColor(memory, kGrey);
  RECT line{4, 4, 196, 24};
  DrawText(memory, "Grey words", -1, &line, DT_SINGLELINE);
  BitBlt(screen, 0, 0, 200, 60, memory, 0, 0, SRCCOPY);
  SetTextColor(screen, 0x000000);
  TextOut(screen, 4, 34, "Hidden", 6);
  HBRUSH panel = CreateSolidBrush(kPanel);
  RECT cover{0, 30, 200, 60};
  FillRect(screen, &cover, panel);
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  DeleteObject(face);
  DeleteObject(panel);

  const std::vector<Reading> readings = ReadWindow(window);
  ASSERT_EQ(readings.size(), 1u) << "the painted-over run was read";
  EXPECT_NE(readings[0].what.find("Grey words"), std::string::npos) << readings[0].what;
  EXPECT_NEAR(readings[0].ratio, measured::Ratio(0x8A8A8A, 0xF0F0F0), 0.05);
  DestroyWindow(window);
}

// Text painted into a picture before any trace (a skin's caption, made with the skin) reads by what
// its pixels show wherever the picture is copied, not by the colour it was asked in; painted as a
// disabled control's, it needs 3:1.
TEST_F(MeasuredReading, TextPaintedIntoAPictureReadsByItsPixelsWhereverItIsCopied) {
  HWND window = PlainWindow();
  ASSERT_NE(window, nullptr);
  constexpr COLORREF kFace = 0x271F1C, kPainted = 0x6A625E, kAsked = 0xE6DDD8;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen), mask = CreateCompatibleDC(screen);
  HBITMAP picture = CreateCompatibleBitmap(screen, 200, 60), maskPicture = CreateCompatibleBitmap(screen, 200, 60);
  HGDIOBJ oldPicture = SelectObject(memory, picture), oldMask = SelectObject(mask, maskPicture);
  HBRUSH face = CreateSolidBrush(kFace);
  RECT all{0, 0, 200, 60};
  FillRect(memory, &all, face);
  FillRect(mask, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  const char* const texts[] = {"Painted words", "Dimmed words"};
  for (HDC dc : {memory, mask}) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, dc == mask ? 0xFFFFFF : kPainted);
    TextOut(dc, 4, 4, texts[0], 13);
    TextOut(dc, 4, 34, texts[1], 12);
  }
  // Only now the trace: the text is in the picture's pixels, as a skin's is when it loads.
  platform::gdi::TextTrace trace;
  for (int line = 0; line < 2; ++line) {
    platform::gdi::TracedGlyph glyph;
    glyph.box = RECT{0, 30 * line, 200, 30 * line + 30};
    for (int y = glyph.box.top; y < glyph.box.bottom; ++y)
      for (int x = 0; x < 200; ++x) glyph.coverage.push_back(GetGValue(GetPixel(mask, x, y)));
    glyph.color = kAsked;
    glyph.run = texts[line];
    glyph.emPixels = 13;
    glyph.disabled = line == 1;
    platform::gdi::TextTrace::Painted(memory, std::move(glyph));
  }
  BitBlt(screen, 0, 0, 200, 60, memory, 0, 0, SRCCOPY);
  SelectObject(memory, oldPicture);
  SelectObject(mask, oldMask);
  DeleteObject(picture);
  DeleteObject(maskPicture);
  DeleteDC(memory);
  DeleteDC(mask);
  ReleaseDC(window, screen);
  DeleteObject(face);

  const std::vector<Reading> readings = ReadWindow(window);
  ASSERT_EQ(readings.size(), 2u);
  for (const Reading& r : readings) {
    const bool dimmed = r.what.find("Dimmed") != std::string::npos;
    SCOPED_TRACE(r.what);
    EXPECT_NE(r.what.find("(painted)"), std::string::npos);
    EXPECT_EQ(r.back, 0x1C1F27u);
    EXPECT_LE(measured::Ratio(r.ink, r.back), measured::Ratio(0x5E626A, 0x1C1F27) + 0.01) << "no brighter than painted";
    EXPECT_LT(r.ratio, 4.5);
    EXPECT_EQ(r.needed, dimmed ? 3.0 : 4.5);
  }
  DestroyWindow(window);
}

// Raised text is drawn twice: a faint copy a pixel off, then the text on top. The text reads by
// the copy on top; the same faint colour as text of its own still fails.
TEST_F(MeasuredReading, AShadowCopyUnderItsTextIsNotReadButFaintTextIs) {
  platform::gdi::TextTrace trace;
  HWND window = PlainWindow();
  ASSERT_NE(window, nullptr);
  constexpr COLORREF kPanel = 0x332924, kFaint = 0x4E413A, kInk = 0xE6DDD8;
  HDC dc = GetDC(window);
  HBRUSH panel = CreateSolidBrush(kPanel);
  RECT all{0, 0, 200, 60};
  FillRect(dc, &all, panel);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kFaint);
  TextOut(dc, 5, 5, "Raised", 6);
  SetTextColor(dc, kInk);
  TextOut(dc, 4, 4, "Raised", 6);
  SetTextColor(dc, kFaint);
  TextOut(dc, 4, 34, "Faint", 5);
  ReleaseDC(window, dc);
  DeleteObject(panel);

  const std::vector<Reading> readings = ReadWindow(window);
  ASSERT_EQ(readings.size(), 2u);
  for (const Reading& r : readings) {
    const bool faint = r.what.find("Faint") != std::string::npos;
    EXPECT_EQ(r.ink, faint ? 0x3A414Eu : 0xD8DDE6u) << r.what;
    EXPECT_EQ(r.ratio < r.needed, faint) << r.what;
  }
  DestroyWindow(window);
}

// ---- the program's windows ----

class MeasuredContrast : public apptest::ProgramTest {
 protected:
  // Reads `topLevel` as the screen shows it now; `form` (when given) for its control edges and
  // light patches. `pictures` (screen coordinates) show video, whose light blocks are no patch.
  void Read(const std::string& name, HWND topLevel, TWinControl* form = nullptr, const std::vector<RECT>& pictures = {}) {
    UpdateWindow(topLevel);
    host().PumpUntilIdle();
    const auto screen = host().CaptureScreen();
    const measured::Frame frame(screen);
    std::vector<RECT> inFront;
    for (const platform::host::WindowInfo& info : host().TopLevelWindows()) {
      if (info.window == topLevel) break;
      if (info.visible) inFront.push_back(info.bounds);
    }
    ++windowsRead;
    measured::ReadText(name, topLevel, frame, inFront, readings);
    if (form) {
      measured::ReadBoxes(name, *form, frame, readings);
      measured::ReadEdges(name, *form, frame, readings);
      std::vector<RECT> hidden = inFront;
      hidden.insert(hidden.end(), pictures.begin(), pictures.end());
      measured::ReadPatches(name, topLevel, frame, SkinPanel(), hidden, readings);
    }
    if (const char* folder = std::getenv("TARNWICK_CONTRAST_SHOTS")) Save(screen, topLevel, std::string(folder) + "/" + name + ".png");
  }

  // The dialogs' panel colour, which the main window's panels share.
  static std::uint32_t SkinPanel() {
    const TColor face = tarnwick::DialogSkin()->SkinColors->cbtnface;
    return std::uint32_t(GetRValue(face)) << 16 | std::uint32_t(GetGValue(face)) << 8 | GetBValue(face);
  }

  // The row that holds the keys in the focused list, list box or tree (screen coordinates).
  static bool KeyRow(HWND focus, RECT& row) {
    if (auto* list = dynamic_cast<TCustomListView*>(FindControl(focus))) {
      TListItem* item = list->ItemFocused() ? list->ItemFocused() : list->Selected();
      if (!item) return false;
      const TRect r = item->DisplayRect(drBounds);
      row = RECT{r.left, r.top, r.right, r.bottom};
    } else {
      char kind[64] = {};
      GetClassName(focus, kind, int(sizeof kind));
      const std::string name = kind;
      bool found = false;
      if (name == kListBoxClassName) {
        const auto item = SendMessage(focus, LB_GETCARETINDEX, 0, 0);
        found = item >= 0 && SendMessage(focus, LB_GETITEMRECT, WPARAM(item), LPARAM(&row)) != LB_ERR;
      } else if (name == kTreeViewClassName) {
        const auto item = SendMessage(focus, TVM_GETNEXTITEM, TVGN_CARET, 0);
        *reinterpret_cast<LPARAM*>(&row) = item;
        found = item && SendMessage(focus, TVM_GETITEMRECT, TRUE, LPARAM(&row));
      }
      if (!found) return false;
    }
    // A row wider than its list (columns reached sideways) shows only its visible part's mark.
    RECT client;
    GetClientRect(focus, &client);
    IntersectRect(&row, &row, &client);
    POINT corners[2] = {{row.left, row.top}, {row.right, row.bottom}};
    MapWindowPoints(focus, nullptr, corners, 2);
    row = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return row.right > row.left && row.bottom > row.top;
  }

  // Tabs once round the active window and reads, where a stop is a list, the mark of the row that
  // holds the keys: a selected row looks the same whether or not its list has the focus, so that
  // mark alone tells where the keys go. (That every stop's own mark reads is FocusMarkTest's.)
  void ReadFocus(const std::string& name) {
    std::set<HWND> seen;
    for (int step = 0; step < 80; ++step) {
      host().PumpUntilIdle();
      const measured::Frame before(host().CaptureScreen());
      input().Key(VK_TAB);
      host().PumpUntilIdle();
      const measured::Frame after(host().CaptureScreen());
      HWND focus = GetFocus();
      if (!focus || !seen.insert(focus).second) break;
      TControl* control = FindControl(focus);
      const std::string what = control ? (control->Name().empty() ? control->ClassName() : control->Name()) : "?";
      RECT row;
      Reading mark;
      mark.window = name;
      if (KeyRow(focus, row) &&
          measured::ReadFocusMark(before, after, row, 2 * ((row.right - row.left) + (row.bottom - row.top)), mark)) {
        mark.what = what + " mark on the row with the keys";
        readings.push_back(mark);
        ++rowMarksRead;
      }
    }
  }

  // Rests the pointer on `at` (screen coordinates) over `form` as a user would, long enough for
  // the hint to come and not to go, and reads the hint window that shows. Its text.
  std::string ReadHint(const std::string& name, HWND form, POINT at) {
    input().MoveMouse(POINT{at.x - 3, at.y});
    host().AdvanceTime(100);
    input().MoveMouse(at);
    host().AdvanceTime(std::max(Application->HintPause, 1) + 200);
    std::string text;
    for (HWND shown : Others(form))
      if (auto* hint = dynamic_cast<THintWindow*>(FindControl(shown))) {
        Read(name, shown);
        text = hint->Caption();
      }
    EXPECT_FALSE(text.empty()) << name << ": no hint window showed";
    input().MoveMouse(POINT{at.x, at.y + 400});
    host().AdvanceTime(100);
    return text;
  }

  // Every visible top-level window but `form`'s, front to back.
  std::vector<HWND> Others(HWND form) {
    std::vector<HWND> shown;
    for (const platform::host::WindowInfo& info : host().TopLevelWindows())
      if (info.visible && info.window != form) shown.push_back(info.window);
    return shown;
  }

  static void Save(const std::shared_ptr<platform::gdi::Surface>& screen, HWND window, const std::string& path) {
    RECT r;
    GetWindowRect(window, &r);
    platform::pictures::Picture picture;
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    picture.pixels.resize(std::size_t(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const long sx = r.left + x, sy = r.top + y;
        const bool in = sx >= 0 && sy >= 0 && sx < screen->width() && sy < screen->height();
        picture.pixels[std::size_t(y * picture.width + x)] = 0xFF000000 | (in ? screen->Pixel(int(sx), int(sy)) : 0);
      }
    if (auto bytes = platform::pictures::EncodePng(picture)) {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    }
  }

  // Shows `form` modally; once it shows, `read` reads it and the dialog is cancelled.
  void WhileModal(const std::function<void()>& show, const std::function<void(TForm&)>& read) {
    bool seen = false;
    host().SetScript({[&] {
      TForm* shown = Screen->ActiveForm();
      ASSERT_NE(shown, nullptr);
      seen = true;
      read(*shown);
      ReadFocus(shown->Name().empty() ? shown->ClassName() : shown->Name());
      shown->ModalResult = mrCancel;
    }});
    show();
    EXPECT_TRUE(seen) << "a dialog did not show";
    host().ClearScript();
  }

  void Report() {
    measured::SortWorstFirst(readings);
    std::printf("measured contrast: %zu runs of text and box edges in %d windows; the worst twenty:\n", readings.size(),
                windowsRead);
    for (std::size_t i = 0; i < readings.size() && i < 20; ++i)
      std::printf("  %s\n", measured::Describe(readings[i]).c_str());
    std::fflush(stdout);
    if (const char* folder = std::getenv("TARNWICK_CONTRAST_SHOTS")) {
      std::ofstream all(std::string(folder) + "/readings.txt");
      for (const Reading& r : readings) all << measured::Describe(r) << "\n";
    }
    for (const Reading& r : readings)
      EXPECT_GE(r.ratio, r.needed) << r.window << ": " << r.what << std::hex << " #" << r.ink << " on #" << r.back;
  }

  platform::gdi::TextTrace trace;
  // Made once the host is up.
  platform::host::HeadlessInput& input() {
    if (!input_) input_ = std::make_unique<platform::host::HeadlessInput>(host());
    return *input_;
  }
  std::unique_ptr<platform::host::HeadlessInput> input_;
  std::vector<Reading> readings;
  int windowsRead = 0, rowMarksRead = 0;
};

TEST_F(MeasuredContrast, EveryWindowsTextAndBoxEdgesReadAgainstWhatIsBehindThem) {
  const std::string clip = testsupport::Fixture(testsupport::MediaFixture::kAvi);
  ASSERT_FALSE(clip.empty());
  tarnwick::StartUpHooks hooks;
  hooks.loopStarting = [&](tarnwick::TMainForm& form) {
    // The tool buttons' captions are painted into the skin's pictures: read from there too.
    ASSERT_NE(tarnwick::ResourceForm, nullptr);
    ASSERT_GT(measured::TracePaintedText(*tarnwick::ResourceForm->MainSkinData, "MainSkin.ini"), 0);
    ASSERT_GE(measured::TracePaintedText(*tarnwick::DialogSkin(), "Skin.ini"), 0);
    form.Show();
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    host().PumpUntilIdle();
    Read("main-idle", form.Handle(), &form);
    // Each tool button's caption as the window shows it, "Clear" among them.
    const auto painted = std::count_if(readings.begin(), readings.end(), [](const Reading& r) {
      return r.window == "main-idle" && r.what.find("(painted)") != std::string::npos;
    });
    EXPECT_GE(painted, 10) << "the tool buttons' captions were not read";
    ReadFocus("main-idle");

    // The "Menu" button's pop-up with its first item highlighted.
    bool menuRead = false;
    tarnwick::MainFormTestPeer::actShowMenuExecute(form);
    host().PumpUntilIdle();
    input().Key(VK_DOWN);
    host().PumpUntilIdle();
    for (const platform::host::WindowInfo& info : host().TopLevelWindows())
      if (info.visible && info.window != form.Handle() && info.zOrder == 0) {
        Read("menu-highlighted", info.window);
        menuRead = true;
      }
    input().Key(VK_ESCAPE);
    host().PumpUntilIdle();
    EXPECT_TRUE(menuRead) << "the pop-up did not show";

    WhileModal([&] { form.actAbout->Execute(); }, [&](TForm& f) { Read("about", f.Handle(), &f); });
    WhileModal([&] { form.actOption->Execute(); }, [&](TForm& f) { Read("options", f.Handle(), &f); });
    for (int format = 0; format < 8; ++format) {
      TOwnedComponent<tarnwick::TOutputSettingsForm> dialog(TForm::Create<tarnwick::TOutputSettingsForm>(Application));
      dialog->Radio(TProfileFormat(format))->SetChecked(true);
      WhileModal([&] { dialog->ShowModal(); }, [&](TForm& f) {
        Read(std::string("output-settings-") + FormatInfo(TProfileFormat(format)).section, f.Handle(), &f);
      });
    }
    for (int sheet = 0; sheet < 8; ++sheet) {
      TOwnedComponent<tarnwick::TEditProfileForm> editor(TForm::Create<tarnwick::TEditProfileForm>(Application));
      editor->pcFormats->SetActivePageIndex(sheet);
      editor->pcFormatsChange(editor->pcFormats);
      WhileModal([&] { editor->ShowModal(); },
                 [&](TForm& f) { Read("profile-editor-" + std::to_string(sheet), f.Handle(), &f); });
    }
    {
      TOwnedComponent<tarnwick::TAddFolderForm> folder(TForm::Create<tarnwick::TAddFolderForm>(Application));
      WhileModal([&] { folder->ShowModal(); }, [&](TForm& f) { Read("add-folder", f.Handle(), &f); });
    }
    {
      TspOpenSkinDialog skins(nullptr);
      skins.SetSkinData(tarnwick::DialogSkin());
      skins.SetCtrlSkinData(tarnwick::DialogSkin());
      skins.InitialDir = tarnwick::ProgramSkinFolder();
      skins.FilterIndex = skins.UnCompressedFilterIndex;
      skins.SetFileName(tarnwick::ProgramSkinFolder() + "Skin.ini");
      WhileModal([&] { skins.Execute(); }, [&](TForm& f) { Read("skin-dialog", f.Handle(), &f); });
    }
    WhileModal([&] { form.OpenDialog->Execute(); }, [&](TForm& f) { Read("open-file", f.Handle(), &f); });
    {
      TOwnedComponent<tarnwick::TStopPromptForm> stop(TForm::Create<tarnwick::TStopPromptForm>(Application));
      WhileModal([&] { stop->ShowModal(); }, [&](TForm& f) { Read("stop-question", f.Handle(), &f); });
    }
    {
      TVideoInfoReader source(clip);
      ASSERT_TRUE(source.Read());
      TOwnedComponent<tarnwick::TSelectStreamForm> streams(TForm::Create<tarnwick::TSelectStreamForm>(Application, &source));
      WhileModal([&] { streams->ShowModal(); }, [&](TForm& f) { Read("stream-choice", f.Handle(), &f); });
    }
    {
      tarnwick::TJobBatch batch;
      batch.push_back(std::make_unique<TConvertJob>(clip));
      std::unique_ptr<tarnwick::TAnalysisVideoInfoForm> analysis(new tarnwick::TAnalysisVideoInfoForm(Application, batch));
      WhileModal([&] { analysis->ShowModal(); }, [&](TForm& f) { Read("analysis", f.Handle(), &f); });
    }
    {
      // The program's message box, as the program installs it where windows show.
      auto previous = platform::InstallService<platform::MessageBoxService>(
          std::make_unique<TspSkinMessageBox>(tarnwick::DialogSkin(), tarnwick::DialogSkin()));
      WhileModal([&] { tarnwick::AppMessageBox("All tasks will clear, Are you sure?", "Clear Tasks", MB_YESNO | MB_ICONINFORMATION); },
                 [&](TForm& f) { Read("message-box", f.Handle(), &f); });
      platform::InstallService<platform::MessageBoxService>(std::move(previous));
    }

    auto job = std::make_unique<TConvertJob>(clip);
    ASSERT_TRUE(job->AnalyseSource());
    TConvertJob& added = *job;
    job->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(0)->Clone());
    job->OutputPath = form.ConversionQueue().MakeTargetPath(*job);
    form.ConversionQueue().AddJob(std::move(job));
    form.RefreshFileList();
    form.lvFileList->Items()->Item(0)->SetSelected(true);
    host().PumpUntilIdle();
    Read("main-with-a-job", form.Handle(), &form);
    ReadFocus("main-with-a-job");

    // The hints of the job's row and of a tool button, the pointer resting on each.
    {
      const TRect row = form.lvFileList->Items()->Item(0)->DisplayRect(drBounds);
      const TPoint on = form.lvFileList->ClientToScreen(TPoint{row.left + 40, (row.top + row.bottom) / 2});
      const std::string hint = ReadHint("hint-job-row", form.Handle(), POINT{on.x, on.y});
      EXPECT_NE(hint.find("Source File: " + clip), std::string::npos) << hint;
      EXPECT_NE(hint.find("Output File: " + added.OutputPath), std::string::npos) << hint;
      const TPoint tool = form.ClientToScreen(TPoint{33, 60});
      EXPECT_EQ(ReadHint("hint-tool-button", form.Handle(), POINT{tool.x, tool.y}), "Add video files");
    }
    {
      TOwnedComponent<tarnwick::TTagEditForm> tags(TForm::Create<tarnwick::TTagEditForm>(Application, &added));
      WhileModal([&] { tags->ShowModal(); }, [&](TForm& f) { Read("tag-editor", f.Handle(), &f); });
    }
    {
      TOwnedComponent<tarnwick::TAdvanceForm> advance(TForm::Create<tarnwick::TAdvanceForm>(&form, nullptr, &added));
      WhileModal([&] { advance->ShowModal(); }, [&](TForm&) {
        // A frame as the preview shows it, smaller than the area: the rest is the surround.
        Bmp32::TBitmap32 picture;
        picture.SetSize(64, 48);
        picture.Clear(0xFFC03020);
        advance->DrawPreview(&picture);
        for (int pane = 0; pane < 2; ++pane) {
          advance->spSkinNotebook->SetPageIndex(pane);
          host().PumpUntilIdle();
          Read("per-job-edit-" + std::to_string(pane), advance->Handle(), advance.get());
        }
        for (int page = 1; page < advance->PageControl->PageCount(); ++page) {
          advance->PageControl->SetActivePageIndex(page);
          advance->PageControlChange();
          host().PumpUntilIdle();
          Read("per-job-page-" + std::to_string(page), advance->Handle(), advance.get());
        }
      });
    }

    // A tool button under the pointer, then held down (released off it: no click).
    const TPoint client = form.ClientToScreen(TPoint{0, 0});
    input().MoveMouse(POINT{client.x + 33, client.y + 60});
    host().PumpUntilIdle();
    host().AdvanceTime(Application->HintPause + 10);
    host().PumpUntilIdle();
    Read("main-hover", form.Handle(), &form);
    input().Press(POINT{client.x + 33, client.y + 60});
    host().PumpUntilIdle();
    Read("main-pressed", form.Handle(), &form);
    input().MoveMouse(POINT{client.x + 300, client.y + 505});
    input().Release(POINT{client.x + 300, client.y + 505});
    host().PumpUntilIdle();

    // The profile list opened under its box.
    form.cbOutputProfile->DropDown();
    host().PumpUntilIdle();
    const std::vector<HWND> lists = Others(form.Handle());
    EXPECT_FALSE(lists.empty()) << "the profile list did not open";
    for (HWND list : lists) Read("profile-list", list, FindControl(list));
    form.cbOutputProfile->CloseUp(false);
    host().PumpUntilIdle();

    // A run under way: the live picture, the run's panel and the progress cell, the job held
    // before its twentieth frame.
    {
      enginetest::FakeCodecEngine engine;
      engine.source.holdBefore = 20;
      testsupport::TempDir sources;
      testsupport::WriteFile(sources / "fake.avi", "read by the fake engine only");
      added.State = jsCompleted;
      auto running = std::make_unique<TConvertJob>(sources / "fake.avi");
      ASSERT_TRUE(running->AnalyseSourceWithDecoder(dkBuiltIn));
      running->Analysed = true;
      running->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(1)->Clone());
      running->OutputPath = form.ConversionQueue().MakeTargetPath(*running);
      form.ConversionQueue().AddJob(std::move(running));
      form.RefreshFileList();
      form.chkPreviewMovie->SetChecked(true);
      bool readRunning = false;
      host().SetScript({[&] {
        enginetest::FakeDecoder* decoder = engine.WaitForRun();
        ASSERT_TRUE(decoder && decoder->WaitHeld());
        host().AdvanceTime(1000);
        host().PumpUntilIdle();
        Read("main-converting", form.Handle(), &form);
        readRunning = true;
        decoder->Release();
      }});
      form.actGo->Execute();
      host().ClearScript();
      EXPECT_TRUE(readRunning) << "the run was not read";
      host().PumpUntilIdle();
    }

    // A list longer than its window, scrolled to its end.
    for (int i = 0; i < 40; ++i) {
      auto more = std::make_unique<TConvertJob>(clip);
      ASSERT_TRUE(more->AnalyseSource());
      more->SetProfile(tarnwick::ResourceForm->ProfileManager()->GetProfile(0)->Clone());
      more->OutputPath = form.ConversionQueue().MakeTargetPath(*more);
      form.ConversionQueue().AddJob(std::move(more));
    }
    form.RefreshFileList();
    form.lvFileList->Items()->Item(form.lvFileList->Items()->Count() - 1)->MakeVisible(false);
    host().PumpUntilIdle();
    EXPECT_TRUE(form.spSkinScrollBarV->Visible()) << "the long list shows no scroll bar";
    Read("main-scrolled", form.Handle(), &form);
    form.Close();
  };
  EXPECT_EQ(tarnwick::RunProgram(tarnwick::ProgramSkinFolder(), hooks), 0);
  EXPECT_EQ(windowsRead, 40) << "a window did not show";
  EXPECT_GE(rowMarksRead, 2) << "the marks of the keys' rows were not read";
  Report();
}

}  // namespace
