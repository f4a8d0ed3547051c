// The main window's commands: the action table with captions and shortcuts, the three skinned
// popup menus, the skin buttons, the enabling rules and the commands that only open a window.
#include <memory>

#include "app/AboutFrm.h"
#include "app/AdvanceSettingsFrm.h"
#include "app/AppCommon.h"
#include "app/EditProfileFrm.h"
#include "app/OutputSettingsFrm.h"
#include "app/MainFrm.h"
#include "app/OptionFrm.h"
#include "app/ProductInfo.h"
#include "app/ResourceFrm.h"
#include "app/ShutDownFrm.h"
#include "app/TagEditFrm.h"
#include "engine/ConvertJob.h"
#include "engine/Decoder.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "win32/LauncherService.h"
#include "win32/Service.h"

namespace tarnwick {

// Builds the main window's commands and decides when each may run. A key, a menu item and most
// skin buttons lead to the same TAction, whose OnExecute calls a private handler of the form; the
// remaining skin buttons pop up one of the menus. CreateActions has to run before CreateMenus,
// because the menu items read the action members it fills. UpdateControls then works out what is
// enabled from the run, the selection and the preview, so it is called again after one of these
// changes. Larger dialogs are reached through the replaceable calls in MainDialogs, which callers
// test before use.
MainFormDialogs& MainDialogs() {
  // Made on the first call and kept until the program ends. The caller gets a reference to this
  // one set, so a call replaced or emptied in one place is seen by the others that ask for it.
  static MainFormDialogs dialogs = [] {
    MainFormDialogs made;
    made.outputSettings = [](TComponent* owner, MainFormDialogs::OutputChoice& choice) {
      return TOutputSettingsForm::Execute(owner, choice);
    };
    made.profileEditor = [](TComponent* owner) { TEditProfileForm::Execute(owner); };
    made.shutDown = [](TComponent*) { ShowShutDownForm(); };
    made.options = [](TComponent* owner) { ShowOptionForm(owner); };
    made.advance = [](TComponent* owner, DecoderBase* decoder, TConvertJob* job,
                      MainFormDialogs::FramePainter& openPainter) {
      // A local holds the dialog, so it lasts through ShowModal and the lines after it but not
      // beyond this call.
      TOwnedComponent<TAdvanceForm> form(TForm::Create<TAdvanceForm>(owner, decoder, job));
      // The owner is passed as a plain component, so the cast decides: under a main form the
      // dialog takes the queue's output folder, under another owner its OutputFolder is left as
      // created.
      if (auto* main = dynamic_cast<TMainForm*>(owner)) form->OutputFolder = main->ConversionQueue().OutputFolder();
      // Hands the caller a way to draw frames into the dialog while it is open. The lambda holds a
      // bare pointer to the dialog and does not keep it alive.
      openPainter = [dialog = form.get()](Bmp32::TBitmap32* frame) { dialog->DrawPreview(frame); };
      form->ShowModal();
      // Emptied while the dialog still exists. Left set, the caller's painter would point at a
      // dialog that is gone once this call returns.
      openPainter = nullptr;
    };
    return made;
  }();
  return dialogs;
}

namespace {

// One action: its member, name, caption as stored, shortcut text and handler (none for commands
// whose work comes with their own windows).
struct ActionSpec {
  // A pointer to member rather than to an action: the table is static and shared, and
  // CreateActions applies it to the form being built to find where the new action is stored.
  TAction* TMainForm::*member;
  const char* name;
  const char* caption;
  // Read by TextToShortCut; an empty text leaves the action without a key.
  const char* shortCut;
  void (TMainForm::*handler)();
};
// A skin button and the action its release runs; a null action pops up a menu instead.
struct SkinButton {
  // The skin object's id, compared letter for letter, spaces and case included. An id that differs
  // from the skin's makes the button do nothing.
  const char* idName;
  TAction* TMainForm::*action;
  // Read only when action is null, so a row without an action must name a menu here.
  TspSkinPopupMenu* TMainForm::*menu;
};
const SkinButton kSkinButtons[] = {
    {"Add Files", &TMainForm::actAddFiles, nullptr},
    {"Add Folder", &TMainForm::actAddFolder, nullptr},
    {"Clear Jobs", &TMainForm::actClearTasks, nullptr},
    {"Menu", nullptr, &TMainForm::HelpPopupMenu},
    {"iPodMenu", nullptr, &TMainForm::iPodMenuPopupMenu},
    {"Browse", &TMainForm::actBrowse, nullptr},
    {"Setting", &TMainForm::actSetting, nullptr},
    {"EditProfile", &TMainForm::actEditProfile, nullptr},
    {"Preview", &TMainForm::actPreview, nullptr},
    {"StopPreview", &TMainForm::actStopPreview, nullptr},
    {"PausePreview", &TMainForm::actPausePreview, nullptr},
    {"StartPoint", &TMainForm::actSetStartTime, nullptr},
    {"EndPoint", &TMainForm::actSetEndTime, nullptr},
    {"DeleteFiles", &TMainForm::actDelete, nullptr},
    {"Up", &TMainForm::actUp, nullptr},
    {"Down", &TMainForm::actDown, nullptr},
    {"Jump", &TMainForm::actAdvance, nullptr},
    {"Go", &TMainForm::actGo, nullptr},
    {"Stop", &TMainForm::actStop, nullptr},
    {"Option", &TMainForm::actOption, nullptr},
};

// A menu item: its caption (empty: the action's), action, shortcut text; a null action and
// empty caption is a separator.
struct MenuSpec {
  const char* caption;
  // Separators in a list count as items, which matters to code that picks items out by index.
  TAction* TMainForm::*action;
  // Overrides the action's key for this item only; empty keeps the action's. It is ignored in a
  // row without an action.
  const char* shortCut;
};

}  // namespace

// Needs one row per action. Handlers, menus and UpdateControls use the members directly, so an
// action member without a row here would never be set. The constructor later fills in the captions
// of actWeb and actAbout, which are empty in the table, and gives them to their menu items as
// well.
void TMainForm::CreateActions() {
  // Kept inside a member of the form: the handlers are private to it.
  static const ActionSpec kActions[] = {
      {&TMainForm::actHelp, "actHelp", "&Help Topics", "F1", &TMainForm::actHelpExecute},
      {&TMainForm::actWeb, "actWeb", "", "", &TMainForm::actWebExecute},
      {&TMainForm::actSupport, "actSupport", "Technical Support...", "", &TMainForm::actSupportExecute},
      {&TMainForm::actAbout, "actAbout", "", "", &TMainForm::actAboutExecute},
      {&TMainForm::actAddFiles, "actAddFiles", "", "Alt+A", &TMainForm::actAddFilesExecute},
      {&TMainForm::actAddFolder, "actAddFolder", "", "Ctrl+F", &TMainForm::actAddFolderExecute},
      {&TMainForm::actClearTasks, "actClearTasks", "Clear Tasks", "Ctrl+Del", &TMainForm::actClearTasksExecute},
      {&TMainForm::actBrowse, "actBrowse", "", "Ctrl+B", &TMainForm::actBrowseExecute},
      {&TMainForm::actSetting, "actSetting", "actSetting", "Ctrl+S", &TMainForm::actSettingExecute},
      {&TMainForm::actDelete, "actDelete", "Remove Selected Tasks", "Del", &TMainForm::actDeleteExecute},
      {&TMainForm::actSetStartTime, "actSetStartTime", "", "Alt+B", &TMainForm::actSetStartTimeExecute},
      {&TMainForm::actSetEndTime, "actSetEndTime", "actSetEndTime", "Alt+E", &TMainForm::actSetEndTimeExecute},
      {&TMainForm::actUp, "actUp", "", "Ctrl+Up", &TMainForm::actUpExecute},
      {&TMainForm::actDown, "actDown", "", "Ctrl+Down", &TMainForm::actDownExecute},
      // The dialogs and the menu a skin button opens get keys of their own, so that the keyboard
      // reaches them too.
      {&TMainForm::actAdvance, "actAdvance", "actDetailInput", "Ctrl+D", &TMainForm::actAdvanceExecute},
      {&TMainForm::actGo, "actGo", "Start Convert", "F9", &TMainForm::actGoExecute},
      {&TMainForm::actStop, "actStop", "Stop Convert", "F10", &TMainForm::actStopExecute},
      {&TMainForm::actSelectAll, "actSelectAll", "Select All", "Ctrl+A", &TMainForm::actSelectAllExecute},
      {&TMainForm::actEditTitleInfo, "actEditTitleInfo", "Edit Title Info", "Ctrl+T", &TMainForm::actEditTitleInfoExecute},
      {&TMainForm::actEditProfile, "actEditProfile", "actEditProfile", "Ctrl+P", &TMainForm::actEditProfileExecute},
      {&TMainForm::actPreview, "actPreview", "", "F5", &TMainForm::actPreviewExecute},
      {&TMainForm::actStopPreview, "actStopPreview", "Stop Preview", "F7", &TMainForm::actStopPreviewExecute},
      {&TMainForm::actPausePreview, "actPausePreview", "Pause Preview", "F6", &TMainForm::actPausePreviewExecute},
      {&TMainForm::actDirectShowMode, "actDirectShowMode", "DirectShow Decoder", "", &TMainForm::actDirectShowModeExecute},
      {&TMainForm::actBuiltInDecoderMode, "actBuiltInDecoderMode", "Built-in Decoder", "",
       &TMainForm::actBuiltInDecoderModeExecute},
      {&TMainForm::actAllProfile, "actAllProfile", "测试所有Profiles", "Ctrl+Alt+A", &TMainForm::actAllProfileExecute},
      {&TMainForm::actOption, "actOption", "Option", "Ctrl+O", &TMainForm::actOptionExecute},
      {&TMainForm::actShowMenu, "actShowMenu", "Menu", "Alt+M", &TMainForm::actShowMenuExecute},
  };

  ActionList = new TActionList(this);
  ActionList->SetName("ActionList");
  for (const ActionSpec& spec : kActions) {
    auto* action = new TAction(this);
    action->SetName(spec.name);
    action->SetCaption(spec.caption);
    if (*spec.shortCut) action->SetShortCut(TextToShortCut(spec.shortCut));
    action->SetActionList(ActionList);
    // The handler pointer is copied into the lambda, which calls it on this form. An action
    // without a handler gets no OnExecute.
    if (spec.handler) action->OnExecute = [this, handler = spec.handler](TObject*) { (this->*handler)(); };
    this->*spec.member = action;
  }
}

// Each list's order is the order on screen. The constructor sets the product captions on mnuWeb
// and mnuAbout after this has run, so both must be set here.
void TMainForm::CreateMenus() {
  // Without a resource form the menus are still made, with null skin data.
  TspSkinData* mainSkin = ResourceForm ? ResourceForm->MainSkinData : nullptr;
  auto makeMenu = [&](const char* name) {
    auto* menu = new TspSkinPopupMenu(this);
    menu->SetName(name);
    menu->SkinData = mainSkin;
    return menu;
  };
  // Appends one item per row to the parent and returns them in row order. It can be called
  // repeatedly on the same menu, which is how the file list's menu gets items after its submenu.
  auto fill = [this](TMenuItem* parent, std::initializer_list<MenuSpec> items) {
    std::vector<TMenuItem*> made;
    for (const MenuSpec& spec : items) {
      auto* item = new TMenuItem(this);
      if (spec.action) {
        // The action goes in first, then the row's own caption and key replace what the item took
        // from it. "Add Video Files" thus shows F2, while actAddFiles itself keeps Alt+A. In the
        // other order the action's values could overwrite the row's.
        item->SetAction(this->*spec.action);
        if (*spec.caption) item->SetCaption(spec.caption);
        if (*spec.shortCut) item->SetShortCut(TextToShortCut(spec.shortCut));
      } else {
        // A caption of a single dash is how a menu marks a separator line.
        item->SetCaption(*spec.caption ? spec.caption : "-");
      }
      parent->Add(item);
      made.push_back(item);
    }
    return made;
  };

  FileListPopupMenu = makeMenu("FileListPopupMenu");
  TMenuItem* files = FileListPopupMenu->Items();
  fill(files, {{"Add Video Files", &TMainForm::actAddFiles, "F2"},
               {"Add Folder", &TMainForm::actAddFolder, "F3"},
               {"", nullptr, ""},
               {"", &TMainForm::actGo, ""},
               {"", &TMainForm::actStop, ""},
               {"", nullptr, ""},
               {"", &TMainForm::actSelectAll, ""},
               {"", &TMainForm::actClearTasks, ""},
               {"", &TMainForm::actDelete, ""},
               {"", nullptr, ""},
               {"Setting", &TMainForm::actSetting, ""},
               {"", nullptr, ""},
               {"Preview", &TMainForm::actPreview, ""},
               {"", &TMainForm::actPausePreview, ""},
               {"", &TMainForm::actStopPreview, ""},
               {"", nullptr, ""}});
  // Relies on "Add Video Files" being the first row above; a row put before it would become the
  // default item instead.
  files->Items(0)->SetDefault(true);
  // Kept in a member because the submenu's parent has no action: UpdateControls must enable and
  // disable it by itself, apart from the two decoder actions inside it.
  mnuDecoderMode = new TMenuItem(this);
  mnuDecoderMode->SetName("mnuDecoderMode");
  mnuDecoderMode->SetCaption("Decoding Mode...");
  files->Add(mnuDecoderMode);
  fill(mnuDecoderMode, {{"", &TMainForm::actDirectShowMode, ""}, {"", &TMainForm::actBuiltInDecoderMode, ""}});
  fill(files, {{"", nullptr, ""}, {"Edit Metadata", &TMainForm::actEditTitleInfo, ""}});

  HelpPopupMenu = makeMenu("HelpPopupMenu");
  // The options lead the "Menu" button's commands: a menu is where the program shows a key.
  const std::vector<TMenuItem*> help = fill(HelpPopupMenu->Items(), {{"Options...", &TMainForm::actOption, ""},
                                                                     {"Profile Editor...", &TMainForm::actEditProfile, ""},
                                                                     {"", nullptr, ""},
                                                                     {"", &TMainForm::actHelp, ""},
                                                                     {"", nullptr, ""},
                                                                     {"", &TMainForm::actWeb, ""},
                                                                     {"", &TMainForm::actSupport, ""},
                                                                     {"", nullptr, ""},
                                                                     {"", &TMainForm::actAbout, ""}});
  // Indexes into the list above with separators counted: 0 options, 1 profile editor, 2 separator,
  // 3 help, 4 separator, 5 web, 6 support, 7 separator, 8 about. A row added or removed before
  // these shifts both numbers.
  mnuWeb = help[5];
  mnuAbout = help[8];

  iPodMenuPopupMenu = makeMenu("iPodMenuPopupMenu");
  fill(iPodMenuPopupMenu->Items(), {{"Preview / Stop", &TMainForm::actPreview, ""},
                                    {"Set Start Time", &TMainForm::actSetStartTime, ""},
                                    {"Set End Time", &TMainForm::actSetEndTime, ""},
                                    {"Accurate Settings", &TMainForm::actAdvance, ""},
                                    {"", &TMainForm::actEditTitleInfo, ""}});
}

// Runs on release of the left button over a skin object. The first row with the same id decides
// and ends the search; an id without a row is ignored.
void TMainForm::DSFMouseUpEvent(const std::string& idName, int x, int y, TMouseButton button) {
  if (button != mbLeft) return;
  for (const SkinButton& entry : kSkinButtons) {
    if (idName != entry.idName) continue;
    if (entry.action) {
      (this->*entry.action)->Execute();
    } else {
      // The event gives window coordinates, while Popup takes screen ones. The menu opens at the
      // point of release, unlike actShowMenuExecute, which places it under the button.
      const TPoint screen = ClientToScreen(TPoint{x, y});
      (this->*entry.menu)->Popup(int(screen.x), int(screen.y));
    }
    return;
  }
}

// Attaches or detaches the list's reactions to the user as one group. UpdateControls calls it on
// each pass, so it must stay harmless to repeat: it only assigns the same handlers again. The data
// and drawing handlers are set in CreateJobList and left alone here, so rows can still be drawn
// during a run. FormDestroy also uses it to cut the list off from the form.
void TMainForm::SetListEvents(bool on) {
  if (on) {
    lvFileList->OnSelectItem = [this](TObject*, TListItem* item, bool selected) { lvFileListSelectItem(item, selected); };
    lvFileList->OnDblClick = [this](TObject*) { lvFileListDblClick(); };
    lvFileList->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { lvFileListMouseMove(x, y); };
    lvFileList->OnResize = [this](TObject*) { FitJobListColumns(); };
    lvFileList->OnEnter = [this](TObject*) { ShowEmptyListFocus(); };
    lvFileList->OnExit = [this](TObject*) { ShowEmptyListFocus(); };
    lvFileList->SetPopupMenu(FileListPopupMenu);
  } else {
    lvFileList->OnSelectItem = nullptr;
    lvFileList->OnDblClick = nullptr;
    lvFileList->OnMouseMove = nullptr;
    lvFileList->OnResize = nullptr;
    lvFileList->OnEnter = nullptr;
    lvFileList->OnExit = nullptr;
    // Detached with the handlers, so a right click on the list brings up no menu of commands
    // meanwhile.
    lvFileList->SetPopupMenu(nullptr);
  }
}

// Sets the state from scratch, without relying on the previous one. Whatever the converting branch
// turns off must be turned on again, or given a condition, in the other branch, or it stays off
// after the first run. Actions named in neither branch, such as actSelectAll and actHelp, keep the
// state they have.
void TMainForm::UpdateControls() {
  const bool empty = Jobs().empty();
  ShowEmptyListLook();

  // A skin button has an enabled state of its own, found by id, apart from that of its action. A
  // command with a button therefore usually needs an entry in both kinds of list.
  auto skin = [this](std::initializer_list<const char*> ids, bool on) {
    for (const char* id : ids) DSF->SetEnabled(id, on);
  };
  auto actions = [](std::initializer_list<TAction*> list, bool on) {
    for (TAction* action : list) action->SetEnabled(on);
  };

  if (IsConverting()) {
    // Stop is the one command switched on for the run; the other branch switches it off again.
    skin({"Stop"}, true);
    actStop->SetEnabled(true);
    skin({"Go", "DeleteFiles", "Up", "Down", "StartPoint", "EndPoint", "Jump", "Preview", "Add Files", "Add Folder",
          "Clear Jobs", "Browse", "EditProfile", "StopPreview", "PausePreview", "Setting", "Option"},
         false);
    // The keys and menus must not change the list, a job or the preview while a job converts.
    actions({actAdvance, actStopPreview, actPausePreview, actAddFiles, actAddFolder, actDelete, actClearTasks, actUp,
             actDown, actBrowse, actSetting, actEditTitleInfo, actEditProfile, actOption, actPreview, actSetStartTime,
             actSetEndTime, actDirectShowMode, actBuiltInDecoderMode, actAllProfile, actGo},
            false);
    mnuDecoderMode->SetEnabled(false);
    // The chooser and the folder box are controls with no action behind them, so disabling the
    // actions does not reach them.
    cbOutputProfile->SetEnabled(false);
    edtOutputFolder->SetEnabled(false);
    SetPreviewPanelVisible(false);
    tbPreview->SetEnabled(false);
    imgStartTime->SetVisible(false);
    imgEndTime->SetVisible(false);
    StartEndTimeShape->SetVisible(false);
    // Selecting, double-clicking and the popup menu are cut off during the run. The first call
    // after it ends attaches them again below.
    SetListEvents(false);
  } else {
    // The number of selected rows drives most of what follows. With two of three jobs selected,
    // removing and the profile chooser are on, while the Up, Down, Preview and Jump buttons are
    // off because they need exactly one row.
    const int selected = lvFileList->SelCount();
    skin({"StartPoint", "EndPoint", "Add Files", "Add Folder", "Clear Jobs", "Browse", "EditProfile", "Setting", "Option"},
         true);
    // Removing and moving stay enabled here whatever is selected, though their skin buttons follow
    // the selection. Their keys can therefore reach the handlers with no row selected.
    actions({actAddFiles, actAddFolder, actClearTasks, actBrowse, actSetting, actEditProfile, actOption, actAllProfile,
             actDelete, actUp, actDown},
            true);
    edtOutputFolder->SetEnabled(true);
    skin({"DeleteFiles"}, selected >= 1);
    cbOutputProfile->SetEnabled(selected >= 1);
    skin({"Up", "Down", "Preview", "Jump"}, selected == 1);
    actions({actEditTitleInfo, actAdvance, actPreview, actDirectShowMode, actBuiltInDecoderMode}, selected == 1);
    mnuDecoderMode->SetEnabled(selected == 1);
    // A job is looked up only when exactly one row is selected. Otherwise it is null and both
    // decoder marks below are cleared, so no mark is left from an earlier selection.
    TConvertJob* job = selected == 1 ? Job(lvFileList->ItemIndex()) : nullptr;
    actDirectShowMode->SetChecked(job && job->Source.GetDecoderKind() == dkDirectShow);
    actBuiltInDecoderMode->SetChecked(job && job->Source.GetDecoderKind() == dkBuiltIn);
    // Starting needs a list that is not empty, but no selection.
    skin({"Go"}, !empty);
    actGo->SetEnabled(!empty);
    skin({"Stop"}, false);
    actStop->SetEnabled(false);
    // Panel, track bar, trim points and the stop and pause commands follow whether a preview is
    // open. The markers below go by the decoder's state instead.
    const bool previewing = preview_.IsOpen();
    SetPreviewPanelVisible(previewing);
    tbPreview->SetEnabled(previewing);
    actions({actSetStartTime, actSetEndTime, actStopPreview, actPausePreview}, previewing);
    skin({"StopPreview", "PausePreview"}, previewing);
    const TDecoderState state = preview_.State();
    // A preview that failed has stopped.
    if (state == dsStopped || state == dsFailed) {
      // The markers are only ever hidden in this method. In other states they are left as they
      // are, so showing them is up to the code that sets the trim points.
      imgStartTime->SetVisible(false);
      imgEndTime->SetVisible(false);
      StartEndTimeShape->SetVisible(false);
    }
    SetListEvents(true);
  }
  // The skin buttons are drawn on the form's own face and are not child controls, so the form is
  // asked to paint again.
  Invalidate();
}

// ---- commands that open a window ----

void TMainForm::actHelpExecute() { platform::Service<platform::LauncherService>().Open(GetHelpFileName()); }

void TMainForm::actWebExecute() { platform::Service<platform::LauncherService>().Open(kWebSite); }

void TMainForm::actSupportExecute() {
  // The prefix turns the bare address into a mailto URI, which the system opens in the mail
  // program.
  platform::Service<platform::LauncherService>().Open(std::string("mailto:") + kSupportAddress);
}

void TMainForm::actAboutExecute() {
  TOwnedComponent<TAboutForm> about(TForm::Create<TAboutForm>(this));
  about->ShowModal();
}

// The preview is stopped before the editor opens. The lines after the editor run even when the
// call is emptied or the user changed nothing.
void TMainForm::actEditProfileExecute() {
  StopPreview();
  if (MainDialogs().profileEditor) MainDialogs().profileEditor(this);
  // The chooser lists what the editor left, not copies of profiles since deleted or changed.
  FillProfileCombo();
  // Comes after the refill, since the chooser's entry for the selected job has to be found among
  // the new entries. The job list is refreshed last.
  ShowChooserForSelection();
  RefreshFileList();
}

// UpdateControls enables this action for a single selected row only, but the count and the job are
// tested again here, so a stale state ends in a quiet return. The preview has been stopped by then
// in either case.
void TMainForm::actEditTitleInfoExecute() {
  StopPreview();
  if (lvFileList->SelCount() != 1) return;
  TConvertJob* job = Job(lvFileList->ItemIndex());
  if (!job) return;
  TOwnedComponent<TTagEditForm> tags(TForm::Create<TTagEditForm>(this, job));
  tags->ShowModal();
}

// Does nothing when the options call is emptied. Unlike the two editors above, it does not stop
// the preview itself.
void TMainForm::actOptionExecute() {
  if (MainDialogs().options) MainDialogs().options(this);
}

void TMainForm::actShowMenuExecute() {
  // Where a click on the button opens it: under the button, or at the window's corner in a skin
  // without one.
  const TspActiveSkinObject* button = DSF ? DSF->ObjectByName("Menu") : nullptr;
  // The fallback is a rectangle without size at the form's corner, so its bottom equals Top(). A
  // form at 200, 100 without the button opens the menu at 200, 100; a button spanning 210 to 250
  // across and 110 to 130 down on screen opens it at 210, 130.
  const TRect under = button ? DSF->ObjectRectToScreen(button->ObjectRect) : TRect{Left(), Top(), Left(), Top()};
  HelpPopupMenu->Popup(int(under.left), int(under.bottom));
}

}  // namespace tarnwick
