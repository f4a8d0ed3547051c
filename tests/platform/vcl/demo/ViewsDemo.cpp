// vclviews_demo [seconds]: a lazily filled folder tree (three levels, each made when it first
// opens) and a single-selection report list whose items own heap data, with a log of the events,
// on the display host for a while (30 seconds by default), for trying them by hand under Xvfb.
// Not a test.
#include <cstdlib>
#include <memory>
#include <string>

#include "host/Start.h"
#include "testsupport/DemoFrame.h"
#include "testsupport/DemoPalette.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"
#include "win32/WindowFrame.h"

namespace {

// The views have no skin: the demo gives them the program skin's dark look.
using namespace testsupport::demo;

struct Clip {
  std::string format;
};

}  // namespace

int main(int argc, char** argv) {
  platform::StartOptions options;
  options.host = platform::HostChoice::X11;
  auto session = platform::Start(options);
  if (!session) return 1;
  ApplyDarkSystemColors();  // the header, tree boxes and scroll bars
  {
    ApplicationScope scope;
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);  // the main form: closing it ends the loop
    form->SetCaption("Tree and list views");
    UseProgramFrame(form);
    form->SetBounds(40, 40, 660, 420);
    form->SetColor(kPanel);
    form->Font()->SetColor(kInk);

    auto* log = new TMemo(form);
    log->SetParent(form);
    log->SetColor(kClient);
    log->SetBounds(8, 272, 636, 108);
    log->SetReadOnly(true);
    auto say = [log](const std::string& line) {
      log->Lines()->Add(line);
      SendMessage(log->Handle(), WM_VSCROLL, SB_BOTTOM, 0);  // the latest line in view
    };

    auto* tree = new TTreeView(form);
    tree->SetParent(form);
    tree->SetColor(kClient);
    tree->SetBounds(8, 8, 260, 256);
    tree->SetHideSelection(false);
    tree->OnExpanding = [tree, say](TObject*, TTreeNode* node, bool& allow) {
      allow = node->Text() != "Locked";
      say("OnExpanding " + node->Text() + (!allow ? " (refused)" : node->Count() ? "" : " (filled now)"));
      if (!allow || node->Count() > 0) return;
      for (int i = 1; i <= 3; ++i) {
        TTreeNode* child = tree->Items()->AddChild(node, node->Text() + " / part " + std::to_string(i));
        child->SetHasChildren(node->Level() < 1);
      }
    };
    tree->OnExpanded = [say](TObject*, TTreeNode* node) { say("OnExpanded " + node->Text()); };
    tree->OnCollapsed = [say](TObject*, TTreeNode* node) { say("OnCollapsed " + node->Text()); };
    for (const char* text : {"Videos", "Music", "Pictures", "Locked"}) tree->Items()->Add(nullptr, text)->SetHasChildren(true);

    auto* list = new TListView(form);
    list->SetParent(form);
    list->SetColor(kClient);
    list->SetBounds(276, 8, 368, 256);
    list->SetViewStyle(vsReport);
    list->SetRowSelect(true);
    list->SetReadOnly(true);
    list->SetHideSelection(false);
    for (const char* caption : {"File", "Format"}) list->Columns()->Add()->SetCaption(caption);
    list->Columns()->Items(0)->SetWidth(200);
    list->OnDeletion = [](TObject*, TListItem* item) { delete static_cast<Clip*>(item->Data); };
    list->OnSelectItem = [say](TObject*, TListItem* item, bool selected) {
      say(std::string(selected ? "selected " : "deselected ") + item->Caption());
    };
    for (int i = 0; i < 8; ++i) {
      TListItem* item = list->Items()->Add();
      item->SetCaption("holiday-" + std::to_string(i + 1) + ".avi");
      auto clip = std::make_unique<Clip>(Clip{i % 2 ? "MPEG-4" : "Windows Media"});
      item->SubItems()->Add(clip->format);
      item->Data = clip.release();
    }
    list->Columns()->Items(1)->SetWidth(-2);  // the rest of the width

    form->Show();
    TTimer quit(nullptr);
    quit.SetInterval(unsigned(argc > 1 ? std::atoi(argv[1]) : 30) * 1000);
    quit.SetOnTimer([&](TObject*) { form->Close(); });
    Application->Run();
  }
  return 0;
}
