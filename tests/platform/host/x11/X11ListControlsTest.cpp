// The list controls on Xvfb: a list box, an owner-drawn list box, a tree view and a drop-down
// combo box on a form take xdotool's clicks and keys, and the screen shows their rows and the dropped list. With
// TARNWICK_SCREENSHOT_DIR set, the form's area is saved there as list-controls.ppm for a person to
// look at.
#include <cstdio>
#include <cstdlib>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#undef Screen
#undef Time

namespace x11test {
namespace {

constexpr TRect kBounds{160, 140, 760, 460};

class ListForm : public TForm {
 public:
  explicit ListForm(TComponent* owner) : TForm(owner) {
    BeginLoading();
    SetName("ListForm");
    SetCaption("List controls");
    SetBorderStyle(bsSingle);
    SetPosition(poDesigned);
    SetBoundsRect(kBounds);
    list = Make<TListBox>("Formats", Rect(12, 12, 172, 200));
    drawn = Make<TListBox>("Swatches", Rect(184, 12, 344, 200));
    combo = Make<TComboBox>("Profile", Rect(12, 212, 252, 236));
    tree = Make<TTreeView>("Folders", Rect(356, 12, 580, 200));
    SetActiveControl(list);
    EndLoading();
    for (const char* format : {"MPEG", "AVI", "3GP", "MP4", "MOV", "FLV", "WMV", "RealMedia", "Ogg", "WebM", "MKV",
                               "GIF", "PNG sequence"})
      list->Items()->Add(format);
    list->SetMultiSelect(true);
    list->SetExtendedSelect(false);  // each click toggles a row
    drawn->SetStyle(lbOwnerDrawFixed);
    drawn->SetItemHeight(22);
    for (const char* colour : {"Red", "Green", "Blue", "Orange"}) drawn->Items()->Add(colour);
    drawn->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
      static const TColor kColours[] = {clRed, clGreen, clBlue, TColor(0x0080FF)};
      TCanvas* canvas = drawn->Canvas();
      canvas->FillRect(rect);
      canvas->Brush()->SetColor(kColours[index % 4]);
      canvas->FillRect(TRect(rect.left + 3, rect.top + 3, rect.left + 19, rect.bottom - 3));
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(rect.left + 26, rect.top + 3, drawn->Items()->Get(index));
      (void)state;
    };
    combo->SetStyle(csDropDownList);
    for (const char* profile : {"Phone, small", "Tablet", "Television", "Web, low rate", "Archive"})
      combo->Items()->Add(profile);
    combo->SetItemIndex(1);
    TTreeNode* videos = tree->Items()->Add(nullptr, "Videos");
    TTreeNode* holiday = tree->Items()->AddChild(videos, "Holiday 2026");
    tree->Items()->AddChild(holiday, "Beach");
    tree->Items()->AddChild(holiday, "Mountains");
    tree->Items()->AddChild(videos, "Family");
    TTreeNode* music = tree->Items()->Add(nullptr, "Music");
    music->SetHasChildren(true);
    tree->Items()->Add(nullptr, "Converted");
    videos->Expand(true);
    tree->SetHideSelection(false);
    tree->SetSelected(holiday);
  }
  TListBox* list = nullptr;
  TListBox* drawn = nullptr;
  TComboBox* combo = nullptr;
  TTreeView* tree = nullptr;

 private:
  template <class T>
  T* Make(const char* name, TRect bounds) {
    T* control = new T(this);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(this);
    return control;
  }
};

class X11ListControls : public X11Test {
 protected:
  void TearDown() override {
    scope_.reset();
    X11Test::TearDown();
  }
  ListForm* ShowForm() {
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    ListForm* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
  }
  void Click(TControl* control, int x, int y, const std::vector<std::string>& modifiers = {}) {
    const TPoint at = control->ClientToScreen(TPoint{x, y});
    std::vector<std::string> argv{"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)};
    for (const std::string& key : modifiers) argv.insert(argv.end(), {"keydown", key});
    argv.insert(argv.end(), {"click", "1"});
    for (const std::string& key : modifiers) argv.insert(argv.end(), {"keyup", key});
    WhilePumping([&] { Tool(argv); });
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    WhilePumping([&] { Tool(argv); });
  }
  std::unique_ptr<ApplicationScope> scope_;
};

TEST_F(X11ListControls, ClicksAndKeysChooseRowsAndTheComboDrops) {
  ListForm* form = ShowForm();
  ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
  const int row = form->list->ItemHeight();
  Click(form->list, 20, row * 1 + row / 2);
  Click(form->list, 20, row * 3 + row / 2);
  ASSERT_TRUE(PumpUntil([&] { return form->list->SelCount() == 2; })) << form->list->SelCount();
  EXPECT_TRUE(form->list->Selected(1));
  EXPECT_TRUE(form->list->Selected(3));

  Click(form->drawn, 40, 22 * 2 + 11);
  ASSERT_TRUE(PumpUntil([&] { return form->drawn->ItemIndex() == 2; }));

  Click(form->combo, 20, 12);
  ASSERT_TRUE(PumpUntil([&] { return form->combo->DroppedDown(); }));
  Keys({"Down", "Down"});
  PumpFor(200);

  const RECT area{kBounds.left, kBounds.top, kBounds.right, kBounds.bottom + 80};
  const std::vector<std::uint32_t> shown = Screenshot(area);
  std::size_t highlighted = 0;
  const std::uint32_t highlight = std::uint32_t(ColorToRGB(clHighlight));
  const std::uint32_t highlightPixel = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
  for (std::uint32_t pixel : shown) highlighted += (pixel & 0xFFFFFF) == highlightPixel;
  EXPECT_GT(highlighted, 500u) << "selected rows and the dropped list's highlight show";
  if (const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR"); dir && *dir) {
    std::FILE* file = std::fopen((std::string(dir) + "/list-controls.ppm").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fprintf(file, "P6\n%d %d\n255\n", int(area.right - area.left), int(area.bottom - area.top));
    for (std::uint32_t pixel : shown) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                    static_cast<unsigned char>(pixel)};
      std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
  }
  Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return !form->combo->DroppedDown(); }));
  EXPECT_EQ(form->combo->ItemIndex(), 3);
  EXPECT_EQ(form->combo->Text(), "Web, low rate");
}

}  // namespace
}  // namespace x11test
