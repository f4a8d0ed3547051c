// Inserting into a shown tree view with redraw on: 1,000, 4,000 and 10,000 roots, 10,000 children
// of an expanded root and of a collapsed one through the window class, deleting 10,000 roots one
// by one, and 10,000 nodes through the class library's tree; the time per item shows whether
// inserting stays linear.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/Session.h"
#include "vcl/ComCtrls.h"
#include "win32/Fonts.h"
#include "win32/MessageLoop.h"
#include "win32/TreeView.h"

namespace {

// Measures how the cost of filling and emptying a tree view grows with its item count. A bare
// parent control hosts one TTreeView, and most cases send messages straight to its window, while
// the last goes through the Items() wrapper. Each case hands BestMilliseconds an untimed step that
// resets the tree and a timed step that changes it. The cases share that single tree, so each
// reset must remove what the case before left behind.
class Sheet : public TCustomControl {
 public:
  explicit Sheet(TComponent* owner) : TCustomControl(owner) { IncludeControlStyle(csAcceptsControls); }
};

// Appends after the last child of the parent, or as the last root for TVI_ROOT, and returns the
// new item's handle. The mask limits what the control reads from the item to its text, so the
// other item fields can stay unset.
HTREEITEM Insert(HWND tree, HTREEITEM parent, const std::string& text) {
  TVINSERTSTRUCT insert;
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<char*>(text.c_str());
  return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The best of three runs, in milliseconds; each run starts from an empty tree.
double BestMilliseconds(const std::function<void()>& prepare, const std::function<void()>& work) {
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    // Runs before the clock starts, so refilling or clearing the tree is not counted.
    prepare();
    const auto start = std::chrono::steady_clock::now();
    work();
    platform::ProcessMessages();  // the paint that follows belongs to the insert
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    best = std::min(best, spent.count());
  }
  return best;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("Folder " + std::to_string(i));
  return names;
}

}  // namespace

int main() {
  auto session = platform::StartHeadless({}, platform::ClockChoice::Real);
  platform::SetFontOverride("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf");
  {
    // The inner block ends the sheet's life before the font override is changed again.
    TOwnedComponent<Sheet> sheet(new Sheet(nullptr));
    sheet->SetBounds(40, 40, 320, 480);
    auto* view = new TTreeView(sheet.get());
    view->SetBounds(0, 0, 320, 480);
    view->SetParent(sheet.get());
    sheet->HandleNeeded();
    platform::ProcessMessages();
    // Fetched once and captured by the lambdas below, so the view's window must not be recreated
    // while they are in use.
    HWND tree = view->Handle();
    // Built up front to keep string building out of the timings; roots() indexes this list, so its
    // count must not exceed 10,000.
    const std::vector<std::string> names = Names(10000);
    auto clear = [&] {
      SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
      // Handles the repaint caused by the deletion here, so that it does not fall into the timed
      // step.
      platform::ProcessMessages();
    };
    auto roots = [&](int count) {
      return BestMilliseconds(clear, [&] {
        for (int i = 0; i < count; ++i) Insert(tree, TVI_ROOT, names[std::size_t(i)]);
      });
    };
    auto children = [&](bool expanded) {
      // Shared by both lambdas: each reset deletes the old root, so the handle has to be set again
      // before the timed step inserts under it.
      HTREEITEM root = nullptr;
      return BestMilliseconds(
          [&] {
            clear();
            root = Insert(tree, TVI_ROOT, "Videos");
            // An item without children cannot be expanded, so the root needs one before
            // TVM_EXPAND.
            Insert(tree, root, "first");
            if (expanded) SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
          },
          [&] {
            for (const std::string& name : names) Insert(tree, root, name);
          });
    };
    const double roots1k = roots(1000), roots4k = roots(4000), roots10k = roots(10000);
    const double shownChildren = children(true), hiddenChildren = children(false);
    const double deleteRoots = BestMilliseconds(
        [&] {
          // The tree is filled again for each run, since the timed loop empties it and stops when
          // no root is left.
          clear();
          for (const std::string& name : names) Insert(tree, TVI_ROOT, name);
          platform::ProcessMessages();
        },
        [&] {
          // From the first: every row below moves up.
          while (HTREEITEM first = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)))
            SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(first));
        });
    const double nodes = BestMilliseconds(
        [&] {
          view->Items()->Clear();
          platform::ProcessMessages();
        },
        [&] {
          // A null sibling makes each node a root.
          for (const std::string& name : names) view->Items()->Add(nullptr, name);
        });
    view->Items()->Clear();

    // Milliseconds per 1,000 items equal microseconds per item, so the same value is printed
    // twice; the larger cases scale by 1000 / count, as 40 ms for 10,000 items gives 4 us.
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "1,000 roots, TVM_INSERTITEM", roots1k, roots1k);
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "4,000 roots, TVM_INSERTITEM", roots4k, roots4k * 1000 / 4000);
    std::printf("%-58s %9.2f ms  %6.2f us/item   (goal: under 50 ms)\n", "10,000 roots, TVM_INSERTITEM", roots10k,
                roots10k * 1000 / 10000);
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "10,000 children of an expanded root", shownChildren,
                shownChildren * 1000 / 10000);
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "10,000 children of a collapsed root", hiddenChildren,
                hiddenChildren * 1000 / 10000);
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "10,000 roots deleted one by one, TVM_DELETEITEM", deleteRoots,
                deleteRoots * 1000 / 10000);
    std::printf("%-58s %9.2f ms  %6.2f us/item\n", "10,000 root nodes through TTreeNodes::Add", nodes,
                nodes * 1000 / 10000);
    // With 2 ms for 1,000 roots and 30 ms for 10,000 this gives 0.003 / 0.002 = 1.50x; purely
    // quadratic growth would give 10x.
    std::printf("  per item, 10,000 roots against 1,000: %.2fx (1.0 is linear)\n", (roots10k / 10000) / (roots1k / 1000));
  }
  platform::SetFontOverride("");
  return 0;
}
