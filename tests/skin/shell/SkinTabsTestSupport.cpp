// The page and tab control tests' skin, builders and pixel readers.
#include "SkinTabsTestSupport.h"

#include <map>

namespace skintabstest {

// Builds a small tab skin in memory for the tests, puts page and tab controls on the test form and
// reads colours back from captures. SetUp paints one picture with a flat colour per skin piece and
// adds it first, so Record() can refer to it as picture 0. The mark is filled after the tab images
// because it overpaints their top three rows. A test that wants this skin calls Record() and
// changes keys before it hands the skin to PageControl() or TabControl(), which both pump messages
// before they return.
void TabsTest::SetUp() {
  ControlTest::SetUp();
  input_ = std::make_unique<platform::host::HeadlessInput>(host());
  auto picture = skintest::SolidBitmap(200, 40, kFrame);
  TCanvas* c = picture->Canvas();
  auto fill = [c](TRect r, TColor color) {
    c->Brush()->SetColor(color);
    c->FillRect(r);
  };
  fill(Rect(4, 4, 36, 36), kClient);
  fill(Rect(40, 0, 80, 16), kTab);
  fill(Rect(80, 0, 120, 16), kActive);
  fill(Rect(120, 0, 160, 16), kMouseIn);
  fill(Rect(160, 0, 176, 16), kStrip);
  // The orientation mark: the top rows of every tab image.
  fill(Rect(40, 0, 160, 3), kMark);
  skin.AddPicture(std::move(picture));
  bgPicture = skin.AddPicture(skintest::SolidBitmap(16, 16, kBG));
}

void TabsTest::TearDown() {
  // The input was built on host(), so it is released before the base class tears down.
  input_.reset();
  ControlTest::TearDown();
}

TspDataSkinTabControl* TabsTest::Record(const std::string& name) {
  auto* r = skin.AddControl<TspDataSkinTabControl>(name);
  r->pictureindex = 0;
  r->maskpictureindex = -1;
  r->cursorindex = -1;
  r->skinrect = Rect(0, 0, 40, 40);
  r->clientrect = Rect(4, 4, 36, 36);
  r->lefttoppoint = TPoint{4, 4};
  r->righttoppoint = TPoint{36, 4};
  r->leftbottompoint = TPoint{4, 36};
  r->rightbottompoint = TPoint{36, 36};
  r->tabrect = Rect(40, 0, 80, 16);
  r->activetabrect = Rect(80, 0, 120, 16);
  r->mouseintabrect = Rect(120, 0, 160, 16);
  r->tabsbgrect = Rect(160, 0, 176, 16);
  r->tableftoffset = r->tabrightoffset = 4;
  r->fontname = "Arial";
  r->fontheight = 14;
  r->fontstyle = {fsBold};
  r->fontcolor = kText;
  r->activefontcolor = kActiveText;
  r->focusfontcolor = kFocusText;
  r->mouseinfontcolor = kMouseInText;
  r->bgpictureindex = -1;
  return r;
}

TspSkinPageControl* TabsTest::PageControl(TRect bounds, const std::vector<std::string>& captions, TspSkinData* skin) {
  auto* pages = Add<TspSkinPageControl>(bounds);
  pages->SetName("pages");
  for (const std::string& caption : captions) {
    auto* sheet = new TspSkinTabSheet(Form());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  pages->SetSkinData(skin);
  // Without captions there is no page 0 to select, so the index is -1.
  pages->SetActivePageIndex(captions.empty() ? -1 : 0);
  Pump();
  return pages;
}

TspSkinTabControl* TabsTest::TabControl(TRect bounds, const std::vector<std::string>& tabs, TspSkinData* skin) {
  auto* control = Add<TspSkinTabControl>(bounds);
  control->SetName("tabs");
  for (const std::string& tab : tabs) control->Tabs()->Add(tab);
  control->SetSkinData(skin);
  control->SetTabIndex(tabs.empty() ? -1 : 0);
  Pump();
  return control;
}

TPoint TabsTest::TabCentre(TCustomTabControl* control, int tab) {
  const TRect r = control->TabRect(tab);
  return control->ClientToScreen(Point((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

// Gives one line of text per pixel row, each ended by a newline. The right and bottom edges are
// excluded, so a rectangle 3 wide and 2 high gives 8 characters.
std::string InkMap(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r, TColor ink) {
  std::string map;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) map += skintest::PixelAt(shot, x, y) == ink ? '#' : '.';
    map += '\n';
  }
  return map;
}

int CountInk(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r, TColor ink) {
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) count += skintest::PixelAt(shot, x, y) == ink;
  return count;
}

// Counts each colour, then takes the highest count. The map is walked in ascending colour order
// and only a larger count replaces the best, so a tie goes to the lower colour value. An empty
// rectangle gives clNone.
TColor Dominant(const std::shared_ptr<platform::gdi::Surface>& shot, const TRect& r) {
  std::map<TColor, int> counts;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) ++counts[skintest::PixelAt(shot, x, y)];
  TColor best = clNone;
  int most = -1;
  for (const auto& [color, n] : counts)
    if (n > most) best = color, most = n;
  return best;
}

}  // namespace skintabstest
