// The skinned open and save dialogs: the form built in code, its navigation and choice, and the
// components that run it.
#include "skin/shell/SkinFileDialog.h"

#include <algorithm>
#include <filesystem>

#include "DialogParts.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/BarKeyboard.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinMessage.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/FilterComboBox.h"
#include "skin/shell/PathRoutines.h"
#include "skin/shell/ShellComboBox.h"
#include "skin/shell/ShellListView.h"
#include "vcl/Menus.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "win32/Paths.h"

namespace {

// Builds the open or save form in code and runs it modally for a component that holds the
// settings. Execute makes a new form for each run, copies the settings in, and afterwards copies
// size, filter entry, view style and an accepted choice back. Inside the form the list and the
// name edit share the choice: a selection fills the edit, and OpenButtonClick weighs the two by
// mode. A choice ends in Accept, which stores the name and closes the modal loop. Visited folders
// are kept in history_ for the Back button.
constexpr int kDefaultWidth = 450;
constexpr int kDefaultHeight = 290;
constexpr int kToolHeight = 25;
constexpr int kBottomHeight = 80;

// The extension of a pattern ("*.avi" gives ".avi"), empty when it names none.
std::string PatternExtension(const std::string& pattern) {
  // A lone dot or a wildcard extension counts as none, because neither could be appended to a
  // name: "*.*" has the extension ".*" and gives an empty string.
  const std::string ext = ExtractFileExt(pattern);
  return ext.size() > 1 && ext.find_first_of("*?") == std::string::npos ? ext : std::string();
}

void SetMenuBlend(TspSkinnedForm* form, bool blend, std::uint8_t value, bool animation) {
  form->SetMenusAlphaBlend(blend);
  form->SetMenusAlphaBlendValue(value);
  form->SetMenusAlphaBlendAnimation(animation);
}

}  // namespace

// Releases a list with FreeIdList, so an owner using this deleter must hold a list of its own,
// such as CopyIdList makes, and not one borrowed from a folder.
void IdListFree::operator()(ITEMIDLIST* list) const { FreeIdList(list); }

// Adds an extension only to a name that has none, so a second pass with the same mask changes
// nothing. With the mask "*.avi;*.mpg", "clip" becomes "clip.avi" while "clip.mpg" is kept. A ".*"
// anywhere in the mask skips this step, so "*.*" with the default "txt" gives "clip.txt".
// defaultExt must come without its dot, since one is put before it.
std::string CompleteSaveName(const std::string& name, const std::string& mask, const std::string& defaultExt) {
  std::string result = name;
  if (mask.find(".*") == std::string::npos) {
    const std::string first = mask.substr(0, mask.find(';'));
    const std::string ext = PatternExtension(first);
    if (!ext.empty() && ExtractFileExt(result).empty()) result += ext;
  }
  // Also the fallback when the first pattern names no usable extension. With no default either,
  // the name stays bare.
  if (ExtractFileExt(result).empty() && !defaultExt.empty()) result += "." + defaultExt;
  return result;
}

// ---- The form ----

TspOpenDlgForm::TspOpenDlgForm(TComponent* owner, bool saveMode, TspSkinData* ctrlSkinData, bool flatToolButtons)
    : TForm(owner, CreateNewTag{}), saveMode_(saveMode), ctrlSkinData_(ctrlSkinData) {
  using SkinDialogs::Text;
  // The bounds below are worked out from this starting client size. Alignments and anchors then
  // carry the layout along when Execute gives the form its opening size.
  DSF = SkinDialogs::StartForm(*this, kDefaultWidth, kDefaultHeight);
  const int width = ClientWidth();

  // The tool row: spacer, look-in label, folder combo, Back, Up, New Folder, spacer, view menu.
  const TRect toolBounds = Rect(0, 0, width, kToolHeight);
  ToolBar = SkinDialogs::AddPanel(*this, "ToolBar", TspSkinBorderStyle::bvNone, alTop, &toolBounds);
  ToolBar->SetSkinDataName("toolpanel");
  ToolBar->SetDefaultHeight(kToolHeight);

  ToolSpacer1 = new TspSkinBevel(this);
  ToolSpacer1->SetShape(bsSpacer);
  ToolSpacer1->SetBounds(0, 0, 10, kToolHeight);
  ToolSpacer1->SetParent(ToolBar);
  LookInLabel = new TspSkinStdLabel(this);
  LookInLabel->SetAutoSize(true);
  LookInLabel->SetCaption(Text(ctrlSkinData, "FLV_LOOKIN"));
  LookInLabel->SetParent(ToolBar);
  LookInLabel->SetLeft(10);
  LookInLabel->SetTop((kToolHeight - LookInLabel->Height()) / 2);

  // From the right edge: view menu, spacer, New Folder, Up, Back.
  int right = width;
  // right holds the left edge of the control placed last and is lowered before each use. At a
  // client width of 450 the view button starts at 413, the spacer at 403, New Folder at 376, Up at
  // 349 and Back at 322. A control added to this group must take its width off right too, because
  // the folder combo ends where Back begins.
  ViewMenuButton = new TspSkinMenuSpeedButton(this);
  SkinDialogs::SetUpToolButton(ViewMenuButton, ToolBar, "SP_LVSTYLE", Text(ctrlSkinData, "MSG_BTN_VIEWMENU_HINT"),
                               flatToolButtons);
  ViewMenuButton->SetSkinDataName("toolmenubutton");
  ViewMenuButton->SetBounds(right -= 37, 0, 37, kToolHeight);
  ToolSpacer2 = new TspSkinBevel(this);
  ToolSpacer2->SetShape(bsSpacer);
  ToolSpacer2->SetBounds(right -= 10, 0, 10, kToolHeight);
  ToolSpacer2->SetParent(ToolBar);
  NewFolderToolButton = SkinDialogs::AddToolButton(this, ToolBar, "SP_NEWFOLDER",
                                                   Text(ctrlSkinData, "MSG_BTN_NEWFOLDER_HINT"), flatToolButtons);
  NewFolderToolButton->SetLeft(right -= 27);
  NewFolderToolButton->OnClick = [this](TObject* s) { NewFolderToolButtonClick(s); };
  UpToolButton =
      SkinDialogs::AddToolButton(this, ToolBar, "SP_UP", Text(ctrlSkinData, "MSG_BTN_UP_HINT"), flatToolButtons);
  UpToolButton->SetLeft(right -= 27);
  UpToolButton->OnClick = [this](TObject* s) { UpToolButtonClick(s); };
  BackToolButton =
      SkinDialogs::AddToolButton(this, ToolBar, "SP_BACK", Text(ctrlSkinData, "MSG_BTN_BACK_HINT"), flatToolButtons);
  BackToolButton->SetLeft(right -= 27);
  BackToolButton->OnClick = [this](TObject* s) { BackToolButtonClick(s); };
  for (TControl* control : std::initializer_list<TControl*>{ViewMenuButton, ToolSpacer2, NewFolderToolButton,
                                                            UpToolButton, BackToolButton})
    control->SetAnchors(TAnchors{akTop, akRight});

  FolderComboBox = new TspSkinShellComboBox(this);
  FolderComboBox->SetDropDownCount(10);
  FolderComboBox->SetParent(ToolBar);
  const int comboLeft = LookInLabel->Left() + LookInLabel->Width() + 2;
  // The combo fills the gap between the label and Back. A long translated label narrows it, but
  // never below 20 pixels.
  FolderComboBox->SetBounds(comboLeft, 2, std::max(20, right - comboLeft - 2), 21);
  // Centred by the height the combo really has, which its font or skin may make different from the
  // 21 asked for.
  FolderComboBox->SetTop(std::max(0, (kToolHeight - FolderComboBox->Height()) / 2));
  FolderComboBox->SetAnchors(TAnchors{akLeft, akTop, akRight});

  ViewMenu = new TspSkinPopupMenu(this);
  // Each row ties the member that will hold the item to its caption key and click handler, so the
  // order of the rows is the order of the menu. The shared group index and the radio flag make the
  // entries exclude one another.
  const struct {
    TMenuItem** item;
    const char* key;
    void (TspOpenDlgForm::*click)(TObject*);
  } views[] = {{&IconItem, "MSG_LV_ICON", &TspOpenDlgForm::IconItemClick},
               {&SmallIconItem, "MSG_LV_SMALLICON", &TspOpenDlgForm::SmallIconItemClick},
               {&ListItem, "MSG_LV_LIST", &TspOpenDlgForm::ListItemClick},
               {&ReportItem, "MSG_LV_DETAILS", &TspOpenDlgForm::ReportItemClick}};
  for (const auto& view : views) {
    auto* item = new TMenuItem(this);
    item->SetCaption(Text(ctrlSkinData, view.key));
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    // The handler pointer is captured by value, because the table is gone once the constructor
    // returns while the menu item lives on.
    item->OnClick = [this, click = view.click](TObject* s) { (this->*click)(s); };
    ViewMenu->Items()->Add(item);
    *view.item = item;
  }
  ViewMenuButton->SetSkinPopupMenu(ViewMenu);
  // The tool buttons hold no focus: the row is one Tab stop whose arrows walk them.
  toolKeys_ = SkinControls::SpeedButtonKeyboard(*ToolBar);

  // The bottom panel: name and type, Open or Save and Cancel.
  const TRect bottomBounds = Rect(0, ClientHeight() - kBottomHeight, width, ClientHeight());
  BottomPanel = SkinDialogs::AddPanel(*this, "BottomPanel", TspSkinBorderStyle::bvNone, alBottom, &bottomBounds);
  FileNameLabel = new TspSkinStdLabel(this);
  FileNameLabel->SetAutoSize(true);
  FileNameLabel->SetCaption(Text(ctrlSkinData, "MSG_FILENAME"));
  FileNameLabel->SetLeft(10);
  FileNameLabel->SetTop(10);
  FileNameLabel->SetParent(BottomPanel);
  FileTypeLabel = new TspSkinStdLabel(this);
  FileTypeLabel->SetAutoSize(true);
  FileTypeLabel->SetCaption(Text(ctrlSkinData, "MSG_FILETYPE"));
  FileTypeLabel->SetLeft(10);
  FileTypeLabel->SetTop(45);
  FileTypeLabel->SetParent(BottomPanel);
  FileNameEdit = new TspSkinEdit(this);
  FileNameEdit->SetDefaultHeight(21);
  FileNameEdit->SetParent(BottomPanel);
  FileNameEdit->SetBounds(70, 10, width - 160, 21);
  FileNameEdit->SetAnchors(TAnchors{akLeft, akTop, akRight});
  FileNameEdit->OnKeyPress = [this](TObject* s, char32_t& key) { EditKeyPress(s, key); };
  FilterComboBox = new TspSkinFilterComboBox(this);
  FilterComboBox->SetDefaultHeight(21);
  FilterComboBox->SetParent(BottomPanel);
  FilterComboBox->SetBounds(70, 45, width - 160, 21);
  FilterComboBox->SetAnchors(TAnchors{akLeft, akTop, akRight});
  FilterComboBox->OnChange = [this](TObject* s) { FCBChange(s); };
  OpenButton = new TspSkinButton(this);
  OpenButton->SetCaption(Text(ctrlSkinData, saveMode ? "MSG_BTN_SAVE" : "MSG_BTN_OPEN"));
  OpenButton->SetCanFocused(true);
  OpenButton->SetDefaultHeight(25);
  OpenButton->SetBounds(width - 80, 10, 70, 25);
  OpenButton->SetAnchors(TAnchors{akTop, akRight});
  OpenButton->OnClick = [this](TObject* s) { OpenButtonClick(s); };
  OpenButton->SetParent(BottomPanel);
  CancelButton = SkinDialogs::AddCancelButton(this, BottomPanel, ctrlSkinData, Rect(width - 80, 45, width - 10, 70));
  CancelButton->SetAnchors(TAnchors{akTop, akRight});

  // The client panel: the file list between its two scroll bars.
  const TRect clientBounds = Rect(0, kToolHeight, width, ClientHeight() - kBottomHeight);
  ClientPanel = SkinDialogs::AddPanel(*this, "ClientPanel", TspSkinBorderStyle::bvFrame, alClient, &clientBounds);
  HScrollBar = SkinDialogs::AddScrollBar(this, ClientPanel, false);
  VScrollBar = SkinDialogs::AddScrollBar(this, ClientPanel, true);
  FLV = new TspSkinFileListView(this);
  FLV->SetParent(ClientPanel);
  FLV->SetAlign(alClient);
  FLV->SetViewStyle(vsList);
  FLV->SetShowColumnHeaders(true);
  FLV->SetHideSelection(false);
  FLV->SetHScrollBar(HScrollBar);
  FLV->SetVScrollBar(VScrollBar);
  FLV->OnKeyPress = [this](TObject* s, char32_t& key) { FLVKeyPress(s, key); };
  FLV->OnChange = [this](TObject* s, TListItem* item, TItemChange change) { FLVChange(s, item, change); };
  FLV->OnDblClick = [this](TObject* s) { FLVDBLClick(s); };
  // The link is made from both sides, and only here, where both controls exist.
  FLV->SetShellComboBox(FolderComboBox);
  FolderComboBox->SetShellListView(FLV);
}

TspOpenDlgForm::~TspOpenDlgForm() {
  // The list and the combo tell of their last changes while the windows go: nobody is to hear it.
  FLV->OnChange = nullptr;
  // Execute hooks this with a reference to the form. The child controls are freed by the base
  // class after history_ is already destroyed, so a late call would reach a dead member.
  FLV->OnPathChange = nullptr;
  FilterComboBox->OnChange = nullptr;
}

void TspOpenDlgForm::DoShow() {
  // The name edit takes the keys from the start.
  if (FileNameEdit->CanFocus()) SetActiveControl(FileNameEdit);
  TForm::DoShow();
}

// Empty for a place that is no folder on disk. OpenButtonClick uses this to refuse a bare name
// that would have nowhere to be saved.
std::string TspOpenDlgForm::CurrentFolder() {
  const std::string path = FLV->GetPath();
  return SkinDialogs::IsFileSystemFolder(path) ? path : std::string();
}

// Records the folder now shown, unless Back led to it, and focuses its first item. Showing the
// same folder again adds no second entry, since the id lists are compared with the last one. A
// copy is stored because the shown folder keeps its own list.
void TspOpenDlgForm::FLVPathChange(TObject*) {
  if (!goingBack_ && FLV->ShownFolder()) {
    LPCITEMIDLIST shown = FLV->ShownFolder()->AbsoluteIdList();
    if (history_.empty() || !SameIdLists(history_.back().get(), shown)) history_.emplace_back(CopyIdList(shown));
  }
  if (FLV->Items()->Count() > 0) FLV->SetItemFocused(FLV->Items()->Item(0));
  if (OnFolderChange) OnFolderChange(this);
}

void TspOpenDlgForm::BackToolButtonClick(TObject*) {
  // Two recorded visits are needed. The starting folder is not among them, as Execute sets it
  // before it hooks the path change.
  if (history_.size() < 2) return;
  // The entry before the last is shown and dropped; the last stays, so Back walks on backwards.
  OwnedIdList target = std::move(history_[history_.size() - 2]);
  // The target was moved out first, so it stays owned here while the list uses it. From A, B, C
  // the first Back shows B and leaves A, C; the second shows A and leaves C; a third does nothing.
  history_.erase(history_.end() - 2);
  // The flag must be up while TreeUpdate runs, or FLVPathChange would record the folder as a new
  // visit. The guard lowers it even if TreeUpdate throws; if it stayed up, no later visit would be
  // recorded.
  goingBack_ = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{goingBack_};
  FLV->TreeUpdate(target.get());
}

// The list's own Back serves the Up button and has nothing to do with history_, which belongs to
// the Back button.
void TspOpenDlgForm::UpToolButtonClick(TObject*) { FLV->Back(); }

void TspOpenDlgForm::NewFolderToolButtonClick(TObject*) {
  // A virtual folder ("Computer") holds no folders of ours.
  const std::string path = FLV->GetPath();
  if (path.empty() || path[0] != '/') return;
  // The list is read again only when a folder was made, so otherwise the selection stays as it
  // was.
  if (SkinDialogs::MakeNewFolder(path, SkinDialogs::Text(ctrlSkinData_, "MSG_NEWFOLDER"))) FLV->Refresh();
}

// Changes the style and the marks together. Execute reads the style back from the list after the
// modal loop, so a view chosen here also opens the next run.
void TspOpenDlgForm::CheckViewItem(TMenuItem* item, TViewStyle style) {
  FLV->SetViewStyle(style);
  for (TMenuItem* each : {IconItem, SmallIconItem, ListItem, ReportItem}) each->SetChecked(each == item);
}

void TspOpenDlgForm::IconItemClick(TObject*) { CheckViewItem(IconItem, vsIcon); }
void TspOpenDlgForm::SmallIconItemClick(TObject*) { CheckViewItem(SmallIconItem, vsSmallIcon); }
void TspOpenDlgForm::ListItemClick(TObject*) { CheckViewItem(ListItem, vsList); }
void TspOpenDlgForm::ReportItemClick(TObject*) {
  CheckViewItem(ReportItem, vsReport);
  if (FLV->MultiSelect()) FLV->EnumColumns();
}

void TspOpenDlgForm::FCBChange(TObject*) { FLV->SetMask(FilterComboBox->GetMask()); }

// With no selected file the edit keeps its text, so a name typed for saving survives a cleared
// selection.
void TspOpenDlgForm::FLVChange(TObject*, TListItem*, TItemChange) {
  const std::string selected = FLV->GetSelectedFile();
  if (!selected.empty()) FileNameEdit->SetText(ExtractFileName(selected));
  // Called for selection changes as well as for a new folder, so a handler may run many times
  // within one folder.
  if (OnFolderChange) OnFolderChange(this);
}

// Return is taken only when a file is selected. Otherwise the key passes on unchanged and the list
// can act on it, as for a folder.
void TspOpenDlgForm::FLVKeyPress(TObject*, char32_t& key) {
  if (key != U'\r' || FirstSelectedFile().empty()) return;
  key = 0;
  OpenAfterKey();
}

// Only posts a message, so OpenButtonClick runs later from WndProc. It reads the edit and the
// selection at that time, and both must already be in their final state when this is called.
void TspOpenDlgForm::OpenAfterKey() {
  // The rest of the key (its release) must not reach the overwrite question's default button.
  PostMessage(Handle(), kOpenAfterKey, 0, 0);
}

void TspOpenDlgForm::WndProc(TMessage& message) {
  if (message.Msg == kOpenAfterKey) {
    OpenButtonClick(this);
    return;
  }
  TForm::WndProc(message);
}

// Return is judged by the text, in this order. A "*" makes it a mask for the list. A "/" makes it
// a path, joined to the shown folder and normalised, so "../b" typed in "/home/a" means "/home/b".
// Other text goes the way of the Open button. A path that leads nowhere does nothing and stays in
// the edit for correction.
void TspOpenDlgForm::EditKeyPress(TObject*, char32_t& key) {
  if (key != U'\r') return;
  key = 0;
  const std::string text = FileNameEdit->Text();
  if (text.find('*') != std::string::npos) {
    // Changes the list alone. The filter combo keeps its entry, and CompleteSaveName goes on using
    // that entry's mask.
    FLV->SetMask(text);
  } else if (text.find('/') != std::string::npos) {
    const std::string path =
        std::filesystem::path(SkinDialogs::InFolder(FLV->GetPath(), text)).lexically_normal().string();
    if (SkinDialogs::IsFileSystemFolder(path)) {
      FLV->SetPath(path);
      // The path has been used up. Another Return finds an empty edit, on which OpenButtonClick
      // does nothing.
      FileNameEdit->SetText("");
    } else if (saveMode_ ? SkinDialogs::IsFileSystemFolder(ExtractFileDir(path)) : FileExists(path)) {
      // A path to a file is what the user chose, as the Open button takes it.
      if (!saveMode_) SelectTypedFile(path);
      // Saving gets here when the path's folder exists, even if the file does not; opening gets
      // here only for an existing file.
      OpenAfterKey();
    }
  } else {
    OpenAfterKey();
  }
}

// Needed because OpenButtonClick prefers the list's selected file to the typed text when opening.
// The path must be absolute and normalised, as it is compared with the entries' path names
// character by character.
void TspOpenDlgForm::SelectTypedFile(const std::string& path) {
  // Shown and selected alone in its folder, so that the list's choice is the typed file.
  const std::string folder = ExtractFileDir(path);
  // Setting the path only when it differs spares a reload and a needless path change.
  if (FLV->GetPath() != folder) FLV->SetPath(folder);
  FLV->ClearSelection();
  // The folder index doubles as the item index, so entry i of the folder must be row i of the
  // list.
  for (int i = 0; i < FLV->FolderCount(); ++i) {
    if (FLV->GetFolder(i)->PathName() == path) {
      FLV->SetItemIndex(i);
      break;
    }
  }
  // Written last, because the changes of path and selection above can run FLVChange, which writes
  // to the edit too. The bare name is enough now that its folder is shown.
  FileNameEdit->SetText(ExtractFileName(path));
}

std::string TspOpenDlgForm::FirstSelectedFile() {
  TStringList files;
  FLV->GetSelectedFiles(&files);
  return files.Count() > 0 ? files.Strings(0) : std::string();
}

// True only for OK; Cancel or any other way out counts as a refusal. If the skin supplies no
// question text, the file name alone is shown.
bool TspOpenDlgForm::AskOverwrite(const std::string& name) {
  auto* message = new TspSkinMessage(this);
  // Deletes the message component on each way out, also when the dialog throws.
  struct Free {
    TspSkinMessage* message;
    ~Free() { delete message; }
  } free{message};
  message->SetSkinData(DSF->SkinData());
  message->SetCtrlSkinData(ctrlSkinData_);
  const std::string question = SkinDialogs::Text(ctrlSkinData_, "MSG_OVERWRITE");
  return message->MessageDlg(question.empty() ? name : question, mtWarning, TMsgDlgButtons{mbOK, mbCancel}, 0) ==
         mrOk;
}

// Ends the modal loop, after which Execute reads FileName, so callers must have finished their
// checks and questions before this.
void TspOpenDlgForm::Accept(const std::string& name) {
  FileName = name;
  ModalResult = mrOk;
}

// Saving goes by the typed name. Opening with CheckFileExists goes by the list's file alone, and
// opening without it prefers that file but accepts a typed name. A refusal simply returns, which
// leaves the dialog open.
void TspOpenDlgForm::OpenButtonClick(TObject*) {
  // Of several selected items the first file counts, folders before it aside.
  const std::string selected = FirstSelectedFile();
  if (CheckFileExists && !saveMode_ && selected.empty()) return;
  const std::string text = FileNameEdit->Text();
  if (text.empty()) return;
  const std::string folder = FLV->GetPath();
  if (saveMode_) {
    // A "*" marks a pattern, not a name. A bare name needs a real folder to go into, while one
    // starting with "/" brings its own and is accepted even over a virtual folder. Empty text has
    // been turned away above, so text[0] can be read.
    if (text.find('*') != std::string::npos || (CurrentFolder().empty() && text[0] != '/')) return;
    // The name is completed before the question, so that the file asked about is the one returned.
    const std::string name = CompleteSaveName(SkinDialogs::InFolder(folder, text), FilterComboBox->GetMask(), DefaultExt);
    if (OverwritePromt && FileExists(name) && !AskOverwrite(name)) return;
    Accept(name);
  } else if (CheckFileExists) {
    // The file may have vanished since the list was read. Then the name is cleared and the dialog
    // stays open.
    if (FileExists(selected)) {
      Accept(selected);
    } else {
      FileName.clear();
    }
  } else {
    Accept(!selected.empty() ? selected : SkinDialogs::InFolder(folder, text));
  }
}

// Without a selected file, as on a folder, this does nothing and leaves the double click to the
// list.
void TspOpenDlgForm::FLVDBLClick(TObject*) {
  const std::string selected = FirstSelectedFile();
  if (selected.empty()) return;
  if (saveMode_ && OverwritePromt && !AskOverwrite(selected)) return;
  Accept(selected);
}

// ---- The components ----

TspSkinCustomFileDialog::TspSkinCustomFileDialog(TComponent* owner, const std::string& title, int defaultWidth)
    : TspSkinDialogBase(owner, title, 225),
      defaultWidth_(defaultWidth),
      files_(std::make_unique<TStringList>()) {}

// Defined where TStringList is a complete type, which the unique_ptr in files_ needs in order to
// delete it.
TspSkinCustomFileDialog::~TspSkinCustomFileDialog() = default;

TspSkinOpenDialog::TspSkinOpenDialog(TComponent* owner) : TspSkinCustomFileDialog(owner, "Open file", kDefaultWidth) {}

TspSkinSaveDialog::TspSkinSaveDialog(TComponent* owner) : TspSkinOpenDialog(owner) {
  // This flag is all that turns the open dialog into a save dialog. CreateForm hands it to the
  // form, so it must be set before Execute.
  saveMode_ = true;
  SetTitle("Save file");
}

// Outside a run the name is only stored, and Execute later takes both the starting folder and the
// edit's text from it. During a run the edit is updated at once.
void TspSkinCustomFileDialog::SetFileName(const std::string& value) {
  fileName_ = value;
  if (form_) form_->FileNameEdit->SetText(value);
}

// Answers only while Execute is running, since form_ is null at other times; the lasting result is
// in fileName_ and files_.
std::string TspSkinCustomFileDialog::GetSelectedFile() {
  return form_ ? form_->FLV->GetSelectedFile() : std::string();
}

// Execute takes ownership of the result and uses it as a TspOpenDlgForm, so a derived dialog may
// return a form derived from that.
TspOpenDlgForm* TspSkinCustomFileDialog::CreateForm() {
  return TForm::Create<TspOpenDlgForm>(Application, saveMode_, ctrlSkinData_, ToolButtonsTransparent);
}

int TspSkinCustomFileDialog::DefaultHeight() const { return kDefaultHeight; }

bool TspSkinCustomFileDialog::Execute() {
  // These locals are released in reverse order: first the link in form_, then the form, and last
  // the shell unit, which so outlives the list and combo.
  SkinDialogs::ShellUnitForDialog shellUnit;
  TOwnedComponent<TspOpenDlgForm> owned(CreateForm());
  TspOpenDlgForm& form = *owned;
  SkinDialogs::FormScope<TspOpenDlgForm> running(form_, form);
  form.OnFolderChange = OnFolderChange;
  form.CheckFileExists = CheckFileExists;
  form.OverwritePromt = OverwritePromt;
  form.DefaultExt = DefaultExt;

  form.SetCaption(title_);
  TspSkinnedForm* skinned = form.DSF;
  SkinDialogs::SkinFrame(*skinned, {skinData_, ctrlSkinData_, AlphaBlend, AlphaBlendValue, AlphaBlendAnimation});
  skinned->MinWidth = DialogMinWidth;
  skinned->MinHeight = DialogMinHeight;
  SetMenuBlend(skinned, CtrlAlphaBlend, CtrlAlphaBlendValue, CtrlAlphaBlendAnimation);
  for (TspSkinCustomComboBox* combo : {static_cast<TspSkinCustomComboBox*>(form.FolderComboBox),
                                       static_cast<TspSkinCustomComboBox*>(form.FilterComboBox)}) {
    combo->ListBoxAlphaBlend = CtrlAlphaBlend;
    combo->ListBoxAlphaBlendValue = CtrlAlphaBlendValue;
    combo->ListBoxAlphaBlendAnimation = CtrlAlphaBlendAnimation;
  }
  form.ViewMenu->SkinData = ctrlSkinData_;

  form.OpenButton->SetDefaultFont(defaultFont_.get());
  form.CancelButton->SetDefaultFont(defaultFont_.get());
  form.FolderComboBox->SetDefaultFont(defaultFont_.get());
  form.FLV->SetDefaultFont(defaultFont_.get());

  // The menu items are new and unchecked, so marking one is enough.
  switch (viewStyle_) {
    case vsIcon:
      form.IconItem->SetChecked(true);
      break;
    case vsSmallIcon:
      form.SmallIconItem->SetChecked(true);
      break;
    case vsList:
      form.ListItem->SetChecked(true);
      break;
    case vsReport:
      form.ReportItem->SetChecked(true);
      break;
  }
  form.FLV->SetViewStyle(viewStyle_);

  // The starting folder: the name's folder, else an existing InitialDir, else the program's.
  std::string start = ExtractFileDir(fileName_);
  if (start.empty() || !DirectoryExists(start))
    start = !InitialDir.empty() && DirectoryExists(InitialDir) ? InitialDir : platform::ProgramFolder();
  form.FLV->HandleNeeded();
  form.FLV->SetPath(start);

  form.FLV->HeaderSkinDataName = LVHeaderSkinDataName;
  form.FLV->SetMultiSelect(MultiSelection);
  form.FilterComboBox->SetFilter(Filter);
  // FilterIndex counts from 1 and the combo from 0, so 1 picks the first entry and 0 picks none.
  form.FilterComboBox->SetItemIndex(FilterIndex - 1);
  // Set directly, so that the list matches the entry whether or not changing the index in code
  // raises OnChange.
  form.FLV->SetMask(form.FilterComboBox->GetMask());
  AfterFilter(form);

  // Reaches only components the form itself owns. One owned by an inner window keeps its own skin.
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* client = dynamic_cast<TspSkinClient*>(form.Components(i))) client->ClientSetSkinData(ctrlSkinData_);
  }
  form.FolderComboBox->SetSkinDataName("combobox");

  SkinDialogs::SetOpeningSize(form, *skinned, skinData_, {DialogWidth, DialogHeight}, {defaultWidth_, DefaultHeight()});

  if (form.FLV->Items()->Count() > 0) form.FLV->SetItemFocused(form.FLV->Items()->Item(0));
  // Comes after folder, mask and focus, whose changes can run FLVChange and overwrite the edit.
  form.FileNameEdit->SetText(ExtractFileName(fileName_));
  // Only navigation from here on is a visit.
  form.FLV->OnPathChange = [&form](TObject* s) { form.FLVPathChange(s); };
  // Derived dialogs get the form here with folder, filter, skin and name in place, just before the
  // modal loop.
  BeforeShow(form);

  const bool accepted = form.ShowModal() == mrOk;
  AfterModal(form);

  // Copied back after a cancel too, so filter, size and view last into the next run; only the
  // chosen names depend on acceptance.
  FilterIndex = form.FilterComboBox->ItemIndex() + 1;
  DialogWidth = form.ClientWidth();
  DialogHeight = form.ClientHeight();
  viewStyle_ = form.FLV->ViewStyle();
  if (accepted) {
    fileName_ = form.FileName;
    // Filled from the list's selection, not from FileName. A name that was only typed may be
    // missing here, so callers need FileName as a fallback.
    form.FLV->GetSelectedFiles(files_.get());
    // A name that OpenButtonClick has already completed passes through unchanged.
    if (saveMode_) fileName_ = CompleteSaveName(fileName_, form.FilterComboBox->GetMask(), DefaultExt);
    Change();
  }
  return accepted;
}
