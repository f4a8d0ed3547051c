// skinviews_demo [seconds] [unskinned]: shows a skinned list view built like the program's job list
// (its columns, owner data, owner-drawn rows, a "HeadButton" header whose captions it draws itself,
// two linked skinned bars), a folder tree with its own two bars and a header control on the program's dialog skin (or the built-in look), on the display
// host for a while (30 seconds by default), for looking at it under Xvfb. Not a test.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/Start.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SkinHeaderControl.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTreeView.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "testsupport/DemoPalette.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/Text.h"

namespace {

// Builds one window by hand and keeps it open until a timer closes it. main starts an X11 session,
// loads a skin or settles for none, and hands the same skin pointer to the form, panels, bars,
// list, tree and header. The list is given a row count but no row text: CellText works out a cell
// from its row and column, and the list's handlers call it when a caption or a row is wanted. The
// session has to outlast the inner block, which holds the application scope, the skin data and the
// timer.
struct ColumnSpec {
  const char* caption;
  int width;
  TAlignment alignment;
};
const ColumnSpec kJobColumns[] = {{"Source File", 90, taLeftJustify},    {"Frame Size", 80, taCenter},
                                  {"Duration", 80, taCenter},            {"Target Format", 100, taCenter},
                                  {"Status", 80, taCenter},              {"Estimate Output File Size", 140, taLeftJustify},
                                  {"Output File", 200, taLeftJustify},   {"Profile", 250, taLeftJustify}};

// The text depends on nothing but the two indexes, so a repaint gives the same cell again without
// any stored rows. Row 23, for instance, has the duration "00:03:12" (23 % 10 is 3, 23 % 7 is 2).
// A column past 6 falls to the profile text.
std::string CellText(int row, int column) {
  switch (column) {
    case 0: return "clip" + std::to_string(row) + ".avi";
    case 1: return row % 2 ? "640x480" : "1280x720";
    case 2: return "00:0" + std::to_string(row % 10) + ":1" + std::to_string(row % 7);
    case 3: return row % 3 ? "MP4" : "FLV";
    case 4: return row % 5 ? "Waiting" : "Done";
    case 5: return std::to_string(10 + row % 90) + " MB";
    case 6: return "/home/user/Videos/clip" + std::to_string(row) + ".mp4";
    default: return "MP4 (H.264) - 720p";
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  testsupport::demo::ApplyDarkSystemColors();  // the classic parts in the program's dark colours
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  // The word counts only in second place, so a run without the skin has to give the seconds as
  // well. Any other second word keeps the skin.
  const bool unskinned = argc > 2 && std::strcmp(argv[2], "unskinned") == 0;
  // The skin is looked up beside the executable, not in the working directory, so the demo can be
  // started from anywhere. A binary in /opt/demo reads /opt/demo/Skin and the folder below it.
  // This form of read_symlink throws if the link cannot be read.
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick";
  {
    // Locals go in reverse order at the end of this block: the timer, then the skin data, then
    // this scope, and after the block the session.
    ApplicationScope scope;
    Application->Initialize();
    TspSkinData dialogData(nullptr);
    if (!unskinned && !dialogData.LoadFromFile((folder / "Skin.ini").string())) return 1;
    // A null skin goes through the same SetSkinData calls below, so both looks share one
    // construction path.
    TspSkinData* dialog = unskinned ? nullptr : &dialogData;

    // The application owns the form and the form owns the controls created with it as owner, which
    // is why nothing here is deleted by hand.
    auto* form = new TForm(Application);
    form->SetCaption("Skinned views");
    // The program's dialog frame, so the demo shows the program's look, not the built-in caption.
    (new TspSkinnedForm(form))->SetSkinData(dialog);
    form->SetBounds(40, 40, 760, 560);
    auto* back = new TspSkinPanel(form);
    back->SetParent(form);
    back->SetSkinData(dialog);
    back->SetAlign(alClient);
    back->SetBorderStyle(TspSkinBorderStyle::bvNone);

    // The job list: a panel holding the list and its two bars, as the main window lays them out.
    auto* holder = new TspSkinPanel(form);
    holder->SetParent(back);
    holder->SetSkinData(dialog);
    holder->SetBorderStyle(TspSkinBorderStyle::bvNone);
    holder->SetBounds(10, 10, 730, 300);
    auto* vbar = new TspSkinScrollBar(form);
    vbar->SetKind(sbVertical);
    vbar->SetSkinDataName("vscrollbar");
    vbar->SetParent(holder);
    vbar->SetSkinData(dialog);
    vbar->SetWidth(19);
    vbar->SetAlign(alRight);
    auto* hbar = new TspSkinScrollBar(form);
    hbar->SetParent(holder);
    hbar->SetSkinData(dialog);
    hbar->SetHeight(19);
    hbar->SetAlign(alBottom);
    auto* list = new TspSkinListView(form);
    list->SetParent(holder);
    list->SetAlign(alClient);
    list->SetViewStyle(vsReport);
    list->SetOwnerData(true);
    list->SetOwnerDraw(true);
    list->SetMultiSelect(true);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->SetHideSelection(false);
    list->UseSkinFont = false;
    list->HeaderSkinDataName = "HeadButton";
    for (const auto& spec : kJobColumns) {
      auto* column = static_cast<TListColumn*>(list->Columns()->Add());
      column->SetCaption(spec.caption);
      column->SetWidth(spec.width);
      column->SetAlignment(spec.alignment);
    }
    // This handler supplies column 0 alone. The other columns get their text in OnDrawItem, which
    // asks CellText directly.
    list->OnData = [](TObject*, TListItem* item) { item->SetCaption(CellText(item->Index(), 0)); };
    list->OnDrawItem = [list](TCustomListView*, TListItem* item, TRect rect, TOwnerDrawState state) {
      TCanvas* c = list->Canvas();
      const bool selected = state.Contains(odSelected);
      // The brush was left clear by the row drawn before, so it has to be solid again for the
      // fill. It goes back to clear afterwards so that the text does not paint boxes over the
      // row's background.
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(selected ? clHighlight : list->Color());
      c->FillRect(rect);
      c->Font()->Assign(list->Font());
      c->Font()->SetColor(selected ? clHighlightText : list->Font()->Color());
      c->Brush()->SetStyle(bsClear);
      // Cells are laid out by adding up the column widths from the row's left edge. With the
      // starting widths and a row at 0, "Frame Size" begins at 90 and its text may use 94 to 168;
      // "Duration" begins at 170.
      int x = rect.left;
      for (int k = 0; k < list->Columns()->Count(); ++k) {
        auto* column = list->Columns()->Items(k);
        RECT cell{x + 4, rect.top, x + column->Width() - 2, rect.bottom};
        const std::string text = CellText(item->Index(), k);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
        if (column->Alignment() == taCenter) format |= DT_CENTER;
        DrawText(c->Handle(), text.c_str(), int(text.size()), &cell, format);
        x += column->Width();
      }
    };
    // Uses the same insets as the rows, 4 on the left and 2 on the right, and the same centring
    // rule, so captions line up with the cells below them. A section that comes without a column
    // has no caption to read and is skipped.
    list->OnDrawHeaderSection = [list](TCanvas* c, TListColumn* column, bool, const TRect& r) {
      if (!column) return;
      c->Brush()->SetStyle(bsClear);
      c->Font()->SetColor(list->Font()->Color());
      RECT cell{r.left + 4, r.top, r.right - 2, r.bottom};
      const std::string text = column->Caption();
      UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
      if (column->Alignment() == taCenter) format |= DT_CENTER;
      DrawText(c->Handle(), text.c_str(), int(text.size()), &cell, format);
    };
    list->SetVScrollBar(vbar);
    list->SetHScrollBar(hbar);
    list->SetSkinData(dialog);
    // Set after the handlers are in place, so that rows asked for from here on have a source for
    // their text.
    list->Items()->SetCount(500);

    // A folder tree long enough to scroll, opened by clicks.
    auto* treeHolder = new TspSkinPanel(form);
    treeHolder->SetParent(back);
    treeHolder->SetSkinData(dialog);
    treeHolder->SetBorderStyle(TspSkinBorderStyle::bvNone);
    treeHolder->SetBounds(10, 320, 360, 200);
    auto* treeV = new TspSkinScrollBar(form);
    treeV->SetKind(sbVertical);
    treeV->SetSkinDataName("vscrollbar");
    treeV->SetParent(treeHolder);
    treeV->SetSkinData(dialog);
    treeV->SetWidth(19);
    treeV->SetAlign(alRight);
    auto* treeH = new TspSkinScrollBar(form);
    treeH->SetParent(treeHolder);
    treeH->SetSkinData(dialog);
    treeH->SetHeight(19);
    treeH->SetAlign(alBottom);
    auto* tree = new TspSkinTreeView(form);
    tree->SetParent(treeHolder);
    tree->SetAlign(alClient);
    tree->SetVScrollBar(treeV);
    tree->SetHScrollBar(treeH);
    tree->SetSkinData(dialog);
    for (int i = 0; i < 12; ++i) {
      // A null parent makes a top-level node. With six subfolders per folder and one "Clips" in
      // each, the tree ends up with 12 + 72 + 72 = 156 nodes.
      TTreeNode* folder = tree->Items()->Add(nullptr, "Folder " + std::to_string(i));
      for (int k = 0; k < 6; ++k) {
        TTreeNode* child = tree->Items()->AddChild(folder, "Videos of a rather long named subfolder " + std::to_string(k));
        tree->Items()->AddChild(child, "Clips");
      }
    }

    // A header control whose clicks show in the line under it.
    auto* header = new TspSkinHeaderControl(form);
    header->SetParent(back);
    header->SetSkinData(dialog);
    // The header is placed by hand; an alignment would override the bounds set next.
    header->SetAlign(alNone);
    header->SetBounds(380, 320, 360, 24);
    header->SetDragReorder(true);
    for (const char* text : {"Name", "Size", "Modified", "A section with a caption too long"}) {
      auto* section = static_cast<THeaderSection*>(header->Sections()->Add());
      section->SetText(text);
      section->SetWidth(80);
      section->SetAlignment(taCenter);
    }
    auto* status = new TLabel(form);
    status->SetParent(back);
    status->SetBounds(380, 360, 360, 20);
    status->SetTransparent(true);
    status->Font()->SetColor(unskinned ? clWindowText : TColor(0xE0E0E0));
    status->SetCaption("Click a section");
    // The label is captured by pointer, which holds because the form owns both the label and the
    // header.
    header->OnSkinSectionClick = [status](TCustomHeaderControl*, THeaderSection* section) {
      status->SetCaption("Clicked " + section->Text());
    };

    form->Show();
    // On the stack and without an owner, so it is destroyed on leaving the block. The interval is
    // in milliseconds: 30 seconds become 30000.
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(seconds) * 1000);
    // The form is not the main form: closing it alone would leave the loop running.
    quit.SetOnTimer([&](TObject*) {
      form->Close();
      Application->Terminate();
    });
    Application->Run();
  }
  return 0;
}
