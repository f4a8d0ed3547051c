// The skinned notebook: page switching and its guards, the page list's operations with exactly one
// page showing, page buttons docked as an accordion, and streaming through the loading protocol.
#include <filesystem>

#include <gtest/gtest.h>

#include "host/HeadlessInput.h"
#include "skin/controls/Button.h"
#include "skin/controls/Notebook.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/DrawSupport.h"
#include "vcl/Filer.h"
#include "vcl/Stream.h"

namespace {

using platform::host::HeadlessInput;

// Fixture for the skinned notebook. Book() builds one in a known state, and the static helpers
// read pages and buttons back as whole vectors, so one comparison checks count, order and content
// together.
class Notebooks : public skintest::ControlTest {
 protected:
  // A notebook on the form with the given pages (the constructor's "Default" page removed).
  TspSkinNotebook* Book(const std::vector<std::string>& captions, bool buttons = false) {
    // Clear() takes away the page the constructor made, so page indices in a test match the
    // positions in `captions`. The name "book" matters because it appears in the event log as
    // "changed(book)".
    auto* book = Add<TspSkinNotebook>(Bounds(10, 10, 200, 200));
    book->SetName("book");
    book->Pages()->Clear();
    for (const auto& c : captions) book->Pages()->Add(c);
    book->SetButtonsMode(buttons);
    // Attached last, so adding pages and switching the mode leave nothing in the log. A
    // SetPageIndex that a test makes afterwards is logged, and a test that counts events clears
    // the log first.
    book->OnPageChanged = events.Notify("changed");
    return book;
  }
  static std::vector<std::string> Captions(TspSkinNotebook* book) {
    std::vector<std::string> out;
    for (int i = 0; i < book->PageCount(); ++i) out.push_back(book->Page(i)->Caption());
    return out;
  }
  // Lists the index of each visible page. Comparing with a one-element vector proves two things at
  // once: that page shows, and no other page does.
  static std::vector<int> Visible(TspSkinNotebook* book) {
    std::vector<int> out;
    for (int i = 0; i < book->PageCount(); ++i)
      if (book->Page(i)->Visible()) out.push_back(i);
    return out;
  }
  static std::vector<std::string> ButtonCaptions(TspSkinNotebook* book) {
    std::vector<std::string> out;
    for (int i = 0; i < book->ButtonCount(); ++i) out.push_back(book->Button(i)->Caption());
    return out;
  }
};

TEST_F(Notebooks, ANewNotebookHasOneDefaultPage) {
  auto* book = Add<TspSkinNotebook>(Bounds(10, 10, 200, 200));
  EXPECT_EQ(Captions(book), std::vector<std::string>{"Default"});
  EXPECT_EQ(book->PageIndex(), 0);
  EXPECT_EQ(Visible(book), std::vector<int>{0});
}

TEST_F(Notebooks, PageIndexOutsideTheListOrUnchangedDoesNothing) {
  auto* book = Book({"A", "B", "C"});
  // Moves to page 1 and clears the log, so whatever the guarded writes below fire would stand out.
  book->SetPageIndex(1);
  events.Clear();
  // With three pages, -1 and 3 lie just outside the valid range 0..2, and 1 is the page already
  // showing.
  for (int index : {-1, 3, 1}) book->SetPageIndex(index);
  book->SetActivePage("Nowhere");
  EXPECT_EQ(book->PageIndex(), 1);
  EXPECT_EQ(Visible(book), std::vector<int>{1});
  EXPECT_TRUE(events.Entries().empty());
  book->SetActivePage("C");
  EXPECT_EQ(book->PageIndex(), 2);
  EXPECT_EQ(book->ActivePage(), "C");
  EXPECT_EQ(events.Entries(), std::vector<std::string>{"changed(book)"});
  // An empty notebook has index -1. There is no page to name then, so ActivePage throws instead of
  // returning an empty string.
  book->Pages()->Clear();
  EXPECT_EQ(book->PageIndex(), -1);
  EXPECT_THROW(book->ActivePage(), EStringListError);
}

// After a deletion page 0 shows, whichever page was current. With C showing at index 2, deleting A
// leaves B, C, D and shows B: the index does not follow C, unlike in a Move.
TEST_F(Notebooks, DeletingAPageShowsExactlyPageZero) {
  struct Case {
    const char* what;
    int current;
    int deleted;
    std::vector<std::string> left;
  } cases[] = {
      {"the current page 0", 0, 0, {"B", "C", "D"}},
      {"a page before the current one", 2, 0, {"B", "C", "D"}},
      {"a page after the current one", 1, 3, {"A", "B", "C"}},
      {"the last page, current", 3, 3, {"A", "B", "C"}},
      {"page 1 while page 0 shows", 0, 1, {"A", "C", "D"}},
  };
  // Each case gets a fresh notebook, so neither the index nor the buttons of one case carry over.
  // Buttons mode is on in order to check that the buttons are rebuilt along with the pages.
  for (const auto& c : cases) {
    auto* book = Book({"A", "B", "C", "D"}, true);
    book->SetPageIndex(c.current);
    book->Pages()->Delete(c.deleted);
    EXPECT_EQ(Captions(book), c.left) << c.what;
    EXPECT_EQ(book->PageIndex(), 0) << c.what;
    EXPECT_EQ(Visible(book), std::vector<int>{0}) << c.what;
    EXPECT_EQ(ButtonCaptions(book), c.left) << c.what;
    delete book;
  }
  // Removing the sole page has to end in the same state as Clear(): index -1 and no buttons.
  auto* book = Book({"A"}, true);
  book->Pages()->Delete(0);
  EXPECT_EQ(book->PageIndex(), -1);
  EXPECT_EQ(book->ButtonCount(), 0) << "no button outlives its page";
  delete book;
  book = Book({"A", "B"}, true);
  book->Pages()->Clear();
  EXPECT_EQ(book->ButtonCount(), 0);
  EXPECT_EQ(book->PageIndex(), -1);
}

TEST_F(Notebooks, MoveSwapsAndTheIndexFollowsTheShownPage) {
  auto* book = Book({"A", "B", "C"});
  book->SetPageIndex(0);
  // Move exchanges the two pages: A, B, C becomes C, B, A, where taking A out and inserting it at
  // 2 would give B, C, A. Page A stays the visible one, so the index goes from 0 to 2 with it.
  book->Pages()->Move(0, 2);
  EXPECT_EQ(Captions(book), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(book->PageIndex(), 2);
  EXPECT_EQ(Visible(book), std::vector<int>{2});
  EXPECT_EQ(book->ActivePage(), "A");
}

TEST_F(Notebooks, PageButtonsDockAsAnAccordion) {
  auto* book = Book({"A", "B", "C"}, true);
  book->SetPageIndex(1);
  // Lets the pending layout run, since the positions below are read from the docked controls.
  Pump();
  ASSERT_EQ(book->ButtonCount(), 3);
  auto* b0 = book->Button(0);
  auto* b1 = book->Button(1);
  auto* b2 = book->Button(2);
  // Buttons up to and including the shown page's dock at the top, later ones at the bottom. With
  // page 1 showing, buttons 0 and 1 are on top and button 2 is below.
  EXPECT_EQ(b0->Align(), alTop);
  EXPECT_EQ(b1->Align(), alTop);
  EXPECT_EQ(b2->Align(), alBottom);
  EXPECT_LT(b0->Top(), b1->Top());
  EXPECT_EQ(b2->Top() + b2->Height(), book->ClientHeight() - 1) << "inside the frame at the bottom";
  // The shown page fills the gap between the two stacks, from the bottom of its own button to the
  // top of the next one.
  const TRect page = book->Page(1)->BoundsRect();
  EXPECT_EQ(page.top, b1->Top() + b1->Height());
  EXPECT_EQ(page.bottom, b2->Top());
  HeadlessInput input(host());
  // The input takes screen coordinates, so the point inside the button is converted first. The
  // click selects page 2, and button 2 changes from bottom to top docking.
  input.Click(b2->ClientToScreen(Point(20, 10)));
  Pump();
  EXPECT_EQ(book->PageIndex(), 2);
  EXPECT_EQ(Visible(book), std::vector<int>{2});
  EXPECT_EQ(b2->Align(), alTop);
  EXPECT_EQ(b2->Top(), b1->Top() + b1->Height()) << "moved up below the others";
}

// The page buttons are one Tab stop: Tab reaches the notebook between its neighbours with the
// keyboard on the shown page's button; the arrows, Home and End move it among the buttons, Space and
// Enter show its page, and the focus stays on the buttons; Enter there is the notebook's, not the
// dialog's default button; a focus inside a page still moves into the page shown.
TEST_F(Notebooks, InButtonsModeTheNotebookIsOneTabStopWhoseArrowsMoveAndSpaceOrEnterChoose) {
  auto* before = Add<TspSkinButton>(Bounds(220, 10, 60, 24));
  // A default button would take an Enter that the notebook lets through; the counter shows whether
  // that happened.
  before->SetDefault(true);
  int defaultClicks = 0;
  before->OnClick = [&](TObject*) { ++defaultClicks; };
  auto* book = Book({"A", "B", "C"}, true);
  auto* inside = Add<TspSkinButton>(Bounds(10, 10, 60, 24));
  // Puts the button on page 0, which is hidden while page 1 shows. It serves the focus check at
  // the end.
  inside->SetParent(book->Page(0));
  book->SetTabOrder(1);
  before->SetTabOrder(0);
  book->SetPageIndex(1);
  Pump();
  HeadlessInput input(host());
  // The focus starts on the neighbour directly before the notebook in tab order, so a single Tab
  // must land on the notebook.
  before->SetFocus();
  Pump();
  input.Key(VK_TAB);
  Pump();
  ASSERT_TRUE(book->Focused()) << "Tab went to " << (FindControl(GetFocus()) ? FindControl(GetFocus())->Name() : "nothing");
  EXPECT_EQ(book->KeyboardPage(), 1) << "the keyboard starts on the shown page's button";
  // Each row gives a key, then the button the keyboard is on and the page shown afterwards.
  // Starting from 1 and 1, Down moves the keyboard to 2 while page 1 stays; Right stops at the
  // last button without wrapping; Enter then shows page 2. The rows build on each other, so their
  // order matters.
  const struct {
    UINT key;
    int keyboard;
    int shown;
  } steps[] = {{VK_DOWN, 2, 1},   {VK_RIGHT, 2, 1}, {VK_RETURN, 2, 2}, {VK_UP, 1, 2}, {VK_HOME, 0, 2},
               {VK_SPACE, 0, 0},  {VK_END, 2, 0},   {VK_LEFT, 1, 0},   {VK_SPACE, 1, 1}};
  for (const auto& step : steps) {
    input.Key(step.key);
    Pump();
    EXPECT_EQ(book->KeyboardPage(), step.keyboard) << "after key " << step.key;
    EXPECT_EQ(book->PageIndex(), step.shown) << "after key " << step.key;
    EXPECT_TRUE(book->Focused());
  }
  EXPECT_EQ(defaultClicks, 0) << "Enter reached the dialog's default button";
  // Page 0 must show before its button can take the focus. Switching to page 1 then hides the
  // focused control, and the focus has to leave it.
  book->SetPageIndex(0);
  inside->SetFocus();
  Pump();
  book->SetPageIndex(1);
  Pump();
  EXPECT_FALSE(inside->Focused()) << "the focus stayed on a hidden page";
  // Without page buttons there is nothing for the keyboard to stand on, so the notebook stops
  // being a tab stop.
  book->SetButtonsMode(false);
  EXPECT_FALSE(book->TabStop());
}

// On the program's dialog skin the button the keyboard is on shows the skin's hot face while the
// notebook has the focus, as a focused push button does: the mark follows the arrows and goes with
// the focus.
TEST_F(Notebooks, ThePageButtonTheKeyboardIsOnShowsTheSkinsHotFace) {
  TspSkinData skin(nullptr);
  // The skin is looked up beside the running executable, so the test does not depend on the
  // working directory. Reading /proc/self/exe ties it to Linux.
  ASSERT_TRUE(skin.LoadFromFile(
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini").string()));
  auto* other = Add<TspSkinButton>(Bounds(220, 10, 60, 24));
  auto* book = Book({"A", "B", "C"}, true);
  book->SetSkinData(&skin);
  // The buttons get the skin explicitly, so the test does not rely on the notebook handing it on.
  for (int i = 0; i < book->ButtonCount(); ++i) book->Button(i)->SetSkinData(&skin);
  book->SetPageIndex(0);
  other->SetFocus();
  // The baseline is taken with the focus elsewhere. Later captures are compared with it pixel by
  // pixel, so page and layout must stay the same until the end.
  const auto rest = Capture(book);
  // The pixels of button `index` that differ from the notebook at rest.
  auto changed = [&](const std::shared_ptr<platform::gdi::Surface>& now, int index) {
    // BoundsRect is relative to the notebook, and so are the pixels of a capture of it, so no
    // conversion is needed.
    const TRect r = book->Button(index)->BoundsRect();
    int count = 0;
    for (int y = int(r.top); y < int(r.bottom); ++y)
      for (int x = int(r.left); x < int(r.right); ++x) count += now->Pixel(x, y) != rest->Pixel(x, y);
    return count;
  };
  // More than half of the button must change, which a thin focus outline would not achieve.
  const int area = book->Button(0)->Width() * book->Button(0)->Height();
  book->SetFocus();
  auto shown = Capture(book);
  EXPECT_GT(changed(shown, 0), area / 2) << "the focused button shows no face of its own";
  EXPECT_EQ(changed(shown, 2), 0);
  HeadlessInput input(host());
  // End moves the keyboard to button 2 but leaves page 0 showing. The buttons therefore keep their
  // places, and the comparison with the baseline still holds.
  input.Key(VK_END);
  shown = Capture(book);
  EXPECT_EQ(changed(shown, 0), 0) << "the mark stayed behind";
  EXPECT_GT(changed(shown, 2), area / 2);
  other->SetFocus();
  shown = Capture(book);
  EXPECT_EQ(changed(shown, 2), 0) << "the mark stayed without the focus";
}

TEST_F(Notebooks, APageImageBeyondTheListGivesAButtonWithoutImage) {
  auto* images = new TImageList(Form());
  images->SetWidth(8);
  images->SetHeight(8);
  auto image = skintest::SolidBitmap(8, 8, clBlue);
  // The list holds a single image, so index 0 is valid and index 1 is just past its end.
  images->Add(image.get(), nullptr);
  auto* book = Book({"A", "B"});
  book->Page(0)->ImageIndex = 0;
  book->Page(1)->ImageIndex = 1;
  book->SetImages(images);
  // Switched on after the images are set. The button whose index is out of range must have neither
  // list nor index, instead of a list with an index it cannot draw.
  book->SetButtonsMode(true);
  EXPECT_EQ(book->Button(0)->ImageList, images);
  EXPECT_EQ(book->Button(0)->ImageIndex(), 0);
  EXPECT_EQ(book->Button(1)->ImageList, nullptr);
  EXPECT_EQ(book->Button(1)->ImageIndex(), -1);
}

TEST_F(Notebooks, ShowControlSelectsThePage) {
  auto* book = Book({"A", "B", "C"});
  auto* inner = Add<TspSkinPanel>(Bounds(5, 5, 20, 20), book->Page(2));
  inner->SetParent(book->Page(2));
  // The request goes to the page, and the notebook has to answer by making that page current.
  book->Page(2)->ShowControl(inner);
  EXPECT_EQ(book->PageIndex(), 2);
}

TEST_F(Notebooks, ALoadedNotebookRestoresItsPagesAndCurrentPage) {
  auto* source = Book({"Cropping", "Streams", "Tags"}, true);
  source->Page(1)->ImageIndex = 0;
  // Page 1 is chosen because a copy that ignored the stored index and showed page 0 would then
  // fail.
  source->SetPageIndex(1);
  TMemoryStream stream;
  WriteComponentToStream(stream, *source);
  // Writing leaves the stream at its end, so it must be rewound before reading.
  stream.Seek(0, soBeginning);
  delete source;
  // The copy starts with its own "Default" page. Loading has to replace that page, not append to
  // it, or four captions would come back.
  auto* copy = Add<TspSkinNotebook>(Bounds(220, 10, 90, 200));
  ReadComponentFromStream(stream, *copy);
  EXPECT_EQ(Captions(copy), (std::vector<std::string>{"Cropping", "Streams", "Tags"}));
  EXPECT_EQ(copy->PageIndex(), 1);
  EXPECT_EQ(Visible(copy), std::vector<int>{1});
  EXPECT_EQ(copy->Page(1)->ImageIndex, 0);
  EXPECT_EQ(ButtonCaptions(copy), (std::vector<std::string>{"Cropping", "Streams", "Tags"}));
  // Loaded pages must be complete controls: each has a window handle and belongs to the copy.
  for (int i = 0; i < copy->PageCount(); ++i) {
    EXPECT_TRUE(copy->Page(i)->HandleAllocated()) << "page " << i;
    EXPECT_EQ(copy->Page(i)->Owner(), copy);
  }
}

}  // namespace
