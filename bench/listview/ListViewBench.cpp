// An owner-data, owner-drawn report list of 100,000 rows (the job list's shape: texts fetched on
// demand, every row drawn by the program with an inverted progress block) repainted whole and
// paged through, against a plain copy of a surface of the same size measured in the same run.
#include <cstdio>
#include <string>

#include "../support/Timing.h"
#include "host/Session.h"
#include "vcl/ListView.h"
#include "win32/Fonts.h"
#include "win32/Gdi.h"
#include "win32/ListView.h"
#include "win32/MessageLoop.h"

namespace {

// Builds a virtual list inside a bare parent control, then times full repaints and page-down
// steps. The list stores no row texts: painting a row asks OnData for them and hands the item to
// OnDrawItem. A shared counter of OnData calls is zeroed before each measurement and divided by
// the number of runs, showing how many rows each paint or page really fetches.
template <typename Work>
double MillisecondsPerRun(Work&& work, int runs) { return bench::MedianMicrosecondsPerRun(work, 5, runs) / 1000; }

constexpr int kRows = 100000;

class Sheet : public TCustomControl {
 public:
  explicit Sheet(TComponent* owner) : TCustomControl(owner) { IncludeControlStyle(csAcceptsControls); }
};

}  // namespace

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Real);
  platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  constexpr int kWidth = 480, kHeight = 320;
  {
    // Lives in an inner block so that the sheet and its list are destroyed before the font
    // override changes and the session ends.
    TOwnedComponent<Sheet> sheet(new Sheet(nullptr));
    sheet->SetBounds(40, 40, kWidth, kHeight);
    auto* list = new TListView(sheet.get());
    list->SetBounds(0, 0, kWidth, kHeight);
    list->SetParent(sheet.get());
    list->SetViewStyle(vsReport);
    list->SetOwnerData(true);
    list->SetOwnerDraw(true);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    for (const char* caption : {"File", "Format", "Progress"}) list->Columns()->Add()->SetCaption(caption);
    for (int i = 0; i < 3; ++i) list->Columns()->Items(i)->SetWidth(150);
    long fetched = 0;
    list->OnData = [&](TObject*, TListItem* item) {
      ++fetched;
      item->SetCaption("clip" + std::to_string(item->Index()) + ".avi");
      item->SubItems()->Add("MPEG-4");
      // The remainder keeps progress within 0 to 100; row 250 gives 48%.
      item->SubItems()->Add(std::to_string(item->Index() % 101) + "%");
    };
    list->OnDrawItem = [](TCustomListView* sender, TListItem* item, TRect rect, TOwnerDrawState) {
      TCanvas* canvas = sender->Canvas();
      canvas->Brush()->SetColor(clWindow);
      // The background must be repainted first, because the progress block below inverts whatever
      // pixels are already there.
      canvas->FillRect(rect);
      canvas->TextOut(rect.left + 2, rect.top + 1, item->Caption());
      canvas->TextOut(rect.left + 152, rect.top + 1, item->SubItems()->Strings(0));
      // A full bar is 140 pixels, so 48% gives 67 after truncation. Starting at 305, it ends by
      // 445, inside the third column, which spans 300 to 450.
      const int done = (item->Index() % 101) * 140 / 100;
      PatBlt(canvas->Handle(), rect.left + 305, rect.top + 2, done, rect.bottom - rect.top - 4, DSTINVERT);
    };
    list->Items()->SetCount(kRows);
    // The window is created and its first messages handled before timing, so start-up work stays
    // out of the figures.
    sheet->HandleNeeded();
    platform::ProcessMessages();
    platform::PresentWindows();
    HWND window = list->Handle();
    const int page = list->VisibleRowCount();

    fetched = 0;
    long paints = 0;
    const double paint = MillisecondsPerRun(
        [&] {
          // Counted inside the work, so the average holds however many times the timing helper
          // calls it.
          ++paints;
          // RDW_UPDATENOW paints before the call returns; otherwise only the invalidation would be
          // timed.
          RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        },
        50);
    const double fetchedPerPaint = double(fetched) / double(paints);

    // Paging: one page down and its paint, wrapping to the top at the end.
    const TRect first = list->Items()->Item(0)->DisplayRect(drBounds);
    // Scroll distances are in pixels, so the row height turns rows into a distance.
    const int rowHeight = first.bottom - first.top;
    fetched = 0;
    long pages = 0;
    const double paging = MillisecondsPerRun(
        [&] {
          ++pages;
          // Goes back to the top when the next page would reach the end of the list, so each step
          // has a full page to move. With 18 rows to a page, that happens from top row 99,964. The
          // upward distance covers the whole list and so suffices from any position.
          if (ListView_GetTopIndex(window) + 2 * page >= kRows) list->Scroll(0, -kRows * rowHeight);
          list->Scroll(0, page * rowHeight);
          // Paints the area exposed by scrolling now, within the timed step.
          UpdateWindow(window);
        },
        50);
    const double fetchedPerPage = double(fetched) / double(pages);

    const double copy = bench::PlainCopyMicroseconds(kWidth, kHeight, 2000) / 1000;
    std::printf("%-62s %8.3f ms/frame\n", "paint 480 x 320 report list, 100,000 owner-data rows", paint);
    std::printf("%-62s %8.3f ms/page\n", "page down one page and paint it", paging);
    std::printf("%-62s %8.3f ms/frame\n", "plain copy of a 480 x 320 surface (reference)", copy);
    std::printf("  rows on a page: %d, OnData calls per paint: %.1f, per page down: %.1f\n", page, fetchedPerPaint,
                fetchedPerPage);
    std::printf("  ratio to the plain copy: paint %.1fx, page %.1fx\n", paint / copy, paging / copy);
  }
  platform::SetFontOverride("");
  return 0;
}
