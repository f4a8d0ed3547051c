// The list controls on Xvfb: a list box, an owner-drawn list box, a tree view and a drop-down
// combo box on a form take xdotool's clicks and keys, and the screen shows their rows and the dropped list;
// a second form edits a tree label in place and shows rows of measured heights, a simple combo and an
// owner-drawn combo. With TARNWICK_SCREENSHOT_DIR set, the forms' areas are saved there as
// list-controls.ppm and list-controls-2.ppm for a person to look at.
#include <cstdio>
#include <cstdlib>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/ListBox.h"

// Gives Xlib's Screen and Time types other names while the fixture's header is read, so they do
// not clash with the same names on the vcl side. This has to happen before any X header is
// included, and the names are freed again straight after.
#define Screen XlibScreen
#define Time XlibTime
#include "X11Fixture.h"
#undef Screen
#undef Time

namespace x11test {
namespace {

// The form's place on the screen, 600 x 320 pixels. The screenshot is cut out by the same
// rectangle, so the two stay in step.
constexpr TRect kBounds{160, 140, 760, 460};

// A form with four list controls, each in a state the test builds on: a list whose rows toggle, a
// drawn list with rows 22 high, a combo that starts at row 1 and a tree with a selected node.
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
    // Draws one row as a swatch with its name. The first FillRect uses the brush the canvas comes
    // with, so it has to run before the brush takes the swatch's colour.
    drawn->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState state) {
      // A TColor holds blue, green and red from the high byte down, so 0x0080FF is red 255 and
      // green 128, an orange.
      static const TColor kColours[] = {clRed, clGreen, clBlue, TColor(0x0080FF)};
      TCanvas* canvas = drawn->Canvas();
      canvas->FillRect(rect);
      canvas->Brush()->SetColor(kColours[index % 4]);
      canvas->FillRect(TRect{rect.left + 3, rect.top + 3, rect.left + 19, rect.bottom - 3});
      // With a clear brush the text leaves the row's background as it was painted.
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
    // Marks the node as having children although none are added, so it can show an expand button.
    music->SetHasChildren(true);
    tree->Items()->Add(nullptr, "Converted");
    // True opens the nodes below as well, so the selected holiday node's own children are visible
    // too.
    videos->Expand(true);
    // The list box starts with the focus, and the tree's selected row should stay visible all the
    // same.
    tree->SetHideSelection(false);
    tree->SetSelected(holiday);
  }
  TListBox* list = nullptr;
  TListBox* drawn = nullptr;
  TComboBox* combo = nullptr;
  TTreeView* tree = nullptr;

 private:
  // The form owns each control and frees it, so the raw pointers kept in the fields need no
  // delete. The parent is set last, when name and bounds are already in place.
  template <class T>
  T* Make(const char* name, TRect bounds) {
    T* control = new T(this);
    control->SetName(name);
    control->SetBoundsRect(bounds);
    control->SetParent(this);
    return control;
  }
};

constexpr TRect kMoreBounds{160, 140, 760, 480};
// Shared by the drawn list and the drawn combo, which pick by index % 5. Purple is index 4, and
// the test counts its pixels.
const TColor kSwatches[] = {clRed, clGreen, clBlue, TColor(0x0080FF), clPurple};

// Label editing, rows of their own heights, a simple combo and an owner-drawn combo.
class MoreListsForm : public TForm {
 public:
  explicit MoreListsForm(TComponent* owner) : TForm(owner) {
    BeginLoading();
    SetName("MoreListsForm");
    SetCaption("More list controls");
    SetBorderStyle(bsSingle);
    SetPosition(poDesigned);
    SetBoundsRect(kMoreBounds);
    tree = Make<TTreeView>("Folders", Rect(12, 12, 212, 200));
    tall = Make<TListBox>("Sizes", Rect(224, 12, 384, 200));
    simple = Make<TComboBox>("Presets", Rect(396, 12, 580, 200));
    drawnCombo = Make<TComboBox>("Colour", Rect(12, 212, 212, 236));
    SetActiveControl(tree);
    EndLoading();
    TTreeNode* videos = tree->Items()->Add(nullptr, "Videos");
    holiday = tree->Items()->AddChild(videos, "Holiday 2026");
    tree->Items()->AddChild(videos, "Family");
    tree->Items()->Add(nullptr, "Music");
    // False opens this node alone, which is enough to show the holiday node that the test edits.
    videos->Expand(false);
    tree->SetSelected(holiday);

    tall->SetStyle(lbOwnerDrawVariable);
    // Gives heights of 16, 24, 32 and then 16 again. The handler is set before the rows are added
    // because a list box of this style asks for a row's height when the row is inserted.
    tall->OnMeasureItem = [](TWinControl*, int index, int& height) { height = 16 + 8 * (index % 3); };
    tall->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
      TCanvas* canvas = tall->Canvas();
      canvas->FillRect(rect);
      canvas->Brush()->SetColor(kSwatches[index % 5]);
      canvas->FillRect(TRect{rect.left + 3, rect.top + 2, rect.left + 19, rect.bottom - 2});
      canvas->Brush()->SetStyle(bsClear);
      // Centres a line taken to be 14 pixels high: in a row of 32 the text starts 9 below the top.
      canvas->TextOut(rect.left + 26, rect.top + (rect.bottom - rect.top - 14) / 2, tall->Items()->Get(index));
    };
    for (const char* size : {"Small", "Medium", "Large", "Small again", "Medium again", "Large again", "Last"})
      tall->Items()->Add(size);

    // A simple combo shows its list permanently under the edit field, so the control's bounds have
    // to leave room for both.
    simple->SetStyle(csSimple);
    for (const char* preset : {"Phone", "Tablet", "Television", "Web", "Archive"}) simple->Items()->Add(preset);
    simple->SetItemIndex(2);

    drawnCombo->SetStyle(csOwnerDrawFixed);
    drawnCombo->SetItemHeight(20);
    drawnCombo->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
      TCanvas* canvas = drawnCombo->Canvas();
      canvas->FillRect(rect);
      canvas->Brush()->SetColor(kSwatches[index % 5]);
      canvas->FillRect(TRect{rect.left + 3, rect.top + 3, rect.left + 31, rect.bottom - 3});
      canvas->Brush()->SetStyle(bsClear);
      canvas->TextOut(rect.left + 38, rect.top + 2, drawnCombo->Items()->Get(index));
    };
    for (const char* colour : {"Red", "Green", "Blue", "Orange", "Purple"}) drawnCombo->Items()->Add(colour);
    drawnCombo->SetItemIndex(2);
  }
  TTreeView* tree = nullptr;
  TTreeNode* holiday = nullptr;
  TListBox* tall = nullptr;
  TComboBox* simple = nullptr;
  TComboBox* drawnCombo = nullptr;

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

// Fixture that runs one form inside an application scope and drives it with xdotool. Points are
// given in a control's client coordinates, and messages are pumped while the tool runs so that the
// form can respond.
class X11ListControls : public X11Test {
 protected:
  // The application scope has to end while the X fixture still works. Left to the destructor, it
  // would go after the base TearDown had run.
  void TearDown() override {
    scope_.reset();
    X11Test::TearDown();
  }
  // Starts the application, then creates and shows the form. The returned pointer is for use while
  // scope_ lives, so not after TearDown. Without a template argument it shows a ListForm.
  template <class Form = ListForm>
  Form* ShowForm() {
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    Form* form = nullptr;
    Application->CreateForm(form);
    form->Show();
    return form;
  }
  // Turns the client point into a screen point and clicks there with the modifiers held. For
  // "ctrl" the command ends in keydown ctrl click 1 keyup ctrl, so no modifier stays down for the
  // next step.
  void Click(TControl* control, int x, int y, const std::vector<std::string>& modifiers = {}) {
    const TPoint at = control->ClientToScreen(TPoint{x, y});
    std::vector<std::string> argv{"xdotool", "mousemove", "--sync", std::to_string(at.x), std::to_string(at.y)};
    for (const std::string& key : modifiers) argv.insert(argv.end(), {"keydown", key});
    argv.insert(argv.end(), {"click", "1"});
    for (const std::string& key : modifiers) argv.insert(argv.end(), {"keyup", key});
    WhilePumping([&] { Tool(argv); });
  }
  // The keys go to whatever has the focus, so the caller must have put it on the right control
  // first.
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> argv{"xdotool", "key", "--delay", "20"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    WhilePumping([&] { Tool(argv); });
  }
  // Keeps what the screen showed for a person to look at, when asked to.
  void Save(const std::vector<std::uint32_t>& shown, const RECT& area, const char* name) {
    const char* dir = std::getenv("TARNWICK_SCREENSHOT_DIR");
    // An unset or empty variable means that no picture is wanted.
    if (!dir || !*dir) return;
    std::FILE* file = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    // A failed ASSERT leaves just this method, so the test records the failure and carries on.
    ASSERT_NE(file, nullptr);
    // Header of a binary PPM: width, height and the largest value, then three bytes per pixel. The
    // area must be the one the pixels were taken from, or the size would not fit the data. A pixel
    // 0xFF8000 is written as FF 80 00.
    std::fprintf(file, "P6\n%d %d\n255\n", int(area.right - area.left), int(area.bottom - area.top));
    for (std::uint32_t pixel : shown) {
      const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                    static_cast<unsigned char>(pixel)};
      std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
  }
  std::unique_ptr<ApplicationScope> scope_;
};

TEST_F(X11ListControls, ClicksAndKeysChooseRowsAndTheComboDrops) {
  ListForm* form = ShowForm();
  ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
  const int row = form->list->ItemHeight();
  // Aims at the middle of row 1, one and a half row heights down; the next click does the same for
  // row 3. As extended selection is off, the second click adds its row and leaves the first one
  // selected.
  Click(form->list, 20, row * 1 + row / 2);
  Click(form->list, 20, row * 3 + row / 2);
  ASSERT_TRUE(PumpUntil([&] { return form->list->SelCount() == 2; })) << form->list->SelCount();
  EXPECT_TRUE(form->list->Selected(1));
  EXPECT_TRUE(form->list->Selected(3));

  // Rows are 22 high, so y = 55 is the middle of row 2, which spans 44 to 66.
  Click(form->drawn, 40, 22 * 2 + 11);
  ASSERT_TRUE(PumpUntil([&] { return form->drawn->ItemIndex() == 2; }));

  Click(form->combo, 20, 12);
  ASSERT_TRUE(PumpUntil([&] { return form->combo->DroppedDown(); }));
  // The combo starts at row 1, so two steps down reach row 3, which Return below accepts.
  Keys({"Down", "Down"});
  PumpFor(200);

  // Reaches 80 pixels below the form, as the dropped list can hang over its lower edge.
  const RECT area{kBounds.left, kBounds.top, kBounds.right, kBounds.bottom + 80};
  const std::vector<std::uint32_t> shown = Screenshot(area);
  std::size_t highlighted = 0;
  const std::uint32_t highlight = std::uint32_t(ColorToRGB(clHighlight));
  // ColorToRGB gives the system colour with blue in the high byte, while the screenshot has red
  // there, so the two are swapped: 0xD77800 would become 0x0078D7.
  const std::uint32_t highlightPixel = ((highlight & 0xFF) << 16) | (highlight & 0xFF00) | ((highlight >> 16) & 0xFF);
  for (std::uint32_t pixel : shown) highlighted += (pixel & 0xFFFFFF) == highlightPixel;
  EXPECT_GT(highlighted, 500u) << "selected rows and the dropped list's highlight show";
  Save(shown, area, "list-controls.ppm");
  Keys({"Return"});
  ASSERT_TRUE(PumpUntil([&] { return !form->combo->DroppedDown(); }));
  EXPECT_EQ(form->combo->ItemIndex(), 3);
  EXPECT_EQ(form->combo->Text(), "Web, low rate");
}

TEST_F(X11ListControls, ATreeLabelIsEditedInPlaceBesideMeasuredRowsAndSimpleAndDrawnCombos) {
  auto* form = ShowForm<MoreListsForm>();
  ASSERT_TRUE(PumpUntil([&] { return form->Active(); }));
  // Opens the editor on the label. The typed word ends up as the whole label, so it replaces the
  // old text and is not added to it.
  ASSERT_TRUE(form->holiday->EditText());
  ASSERT_TRUE(form->tree->IsEditing());
  Keys({"T", "r", "i", "p"});
  // Dropped by a call because a click on the combo would take the focus from the label's editor.
  form->drawnCombo->SetDroppedDown(true);
  PumpFor(300);
  const RECT area{kMoreBounds.left, kMoreBounds.top, kMoreBounds.right, kMoreBounds.bottom + 40};
  const std::vector<std::uint32_t> shown = Screenshot(area);
  Save(shown, area, "list-controls-2.ppm");
  // Purple is the swatch of the fifth row in both drawn lists. In the list of sizes that row is 24
  // high, which makes its swatch 16 x 20 pixels.
  std::size_t purple = 0;
  const std::uint32_t colour = std::uint32_t(ColorToRGB(clPurple));
  const std::uint32_t pixelOf = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
  for (std::uint32_t pixel : shown) purple += (pixel & 0xFFFFFF) == pixelOf;
  EXPECT_GT(purple, 100u) << "the drawn rows show their swatches";
  form->drawnCombo->SetDroppedDown(false);
  // Moving the focus from the editor to the tree ends the edit and keeps the typed text.
  form->tree->SetFocus();
  PumpFor(100);
  EXPECT_FALSE(form->tree->IsEditing()) << "losing the focus ended the edit";
  EXPECT_EQ(form->holiday->Text(), "Trip");

  // The simple combo's list takes a click without dropping.
  HWND list = GetWindow(form->simple->Handle(), GW_CHILD);
  while (list && SendMessage(list, LB_GETCOUNT, 0, 0) != 5) list = GetWindow(list, GW_HWNDNEXT);
  ASSERT_NE(list, nullptr);
  RECT row{};
  SendMessage(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&row));
  POINT at{row.left + 20, (row.top + row.bottom) / 2};
  // The row's rectangle is relative to the list, but Click expects a point relative to the combo,
  // so it is converted first.
  MapWindowPoints(list, form->simple->Handle(), &at, 1);
  Click(form->simple, at.x, at.y);
  ASSERT_TRUE(PumpUntil([&] { return form->simple->ItemIndex() == 4; }));
  EXPECT_EQ(form->simple->Text(), "Archive");
  EXPECT_FALSE(form->simple->DroppedDown());
}

}  // namespace
}  // namespace x11test
