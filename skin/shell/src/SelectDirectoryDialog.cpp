// The skinned folder dialog: the form built in code, its path edit and New Folder, and the
// component that runs it.
#include "skin/shell/SelectDirectoryDialog.h"

#include "DialogParts.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinnedForm.h"
#include "skin/shell/ShellTreeView.h"
#include "vcl/ComCtrls.h"
#include "vcl/SysUtils.h"

namespace {
// Lets the user pick a folder in a tree, with an optional tool row that holds a path edit and a
// New Folder button. The form's constructor makes the controls and wires their events; Execute
// then skins them, applies the root and the starting folder, shows the form and reads the choice
// back. The tree holds the current folder: DirTreeChange copies its path to the edit, and
// EditKeyPress sends a typed path to the tree. Execute sets root_ before the form is shown,
// because typed paths are checked against it.
constexpr int kDefaultSize = 280;
}

// Without showToolBar the tool row's controls are not made, which is why DirTreeChange tests
// PathEdit and Execute tests ToolPanel before using them.
TspSelDirDlgForm::TspSelDirDlgForm(TComponent* owner, TspSkinData* ctrlSkinData, bool showToolBar,
                                   bool flatToolButtons)
    : TForm(owner, CreateNewTag{}), ctrlSkinData_(ctrlSkinData), showToolBar_(showToolBar) {
  using SkinDialogs::Text;
  DSF = SkinDialogs::StartForm(*this, kDefaultSize, kDefaultSize);
  const int width = ClientWidth();

  if (showToolBar) {
    const TRect toolBounds = Rect(0, 0, width, 25);
    ToolPanel = SkinDialogs::AddPanel(*this, "ToolPanel", TspSkinBorderStyle::bvNone, alTop, &toolBounds);
    ToolPanel->SetSkinDataName("toolpanel");
    ToolPanel->SetDefaultHeight(25);
    NewFolderToolButton = SkinDialogs::AddToolButton(this, ToolPanel, "SP_NEWFOLDER",
                                                     Text(ctrlSkinData, "MSG_BTN_NEWFOLDER_HINT"), flatToolButtons);
    // The row is laid out from the right edge: for a width of 280 the button starts at 253, the
    // spacer covers 248 to 253 and the edit 0 to 248. With these anchors the first two keep to the
    // right edge while the edit takes up the change in width.
    NewFolderToolButton->SetLeft(width - 27);
    NewFolderToolButton->SetAnchors(TAnchors{akTop, akRight});
    NewFolderToolButton->OnClick = [this](TObject* s) { NewFolderToolButtonClick(s); };
    ToolSpacer = new TspSkinBevel(this);
    ToolSpacer->SetShape(bsSpacer);
    ToolSpacer->SetBounds(width - 32, 0, 5, 25);
    ToolSpacer->SetAnchors(TAnchors{akTop, akRight});
    ToolSpacer->SetParent(ToolPanel);
    PathEdit = new TspSkinEdit(this);
    PathEdit->SkinDataName = "tooledit";
    PathEdit->SetDefaultHeight(25);
    PathEdit->SetParent(ToolPanel);
    PathEdit->SetBounds(0, 0, width - 32, 25);
    PathEdit->SetAnchors(TAnchors{akLeft, akTop, akRight});
    PathEdit->OnKeyPress = [this](TObject* s, char32_t& key) { EditKeyPress(s, key); };
  }

  // The bottom 50 pixels: for a client height of 280 the panel runs from 230 to 280.
  const TRect buttonBounds = Rect(0, ClientHeight() - 50, width, ClientHeight());
  ButtonPanel = SkinDialogs::AddPanel(*this, "ButtonPanel", TspSkinBorderStyle::bvNone, alBottom, &buttonBounds);
  OKButton = new TspSkinButton(this);
  OKButton->SetCaption(Text(ctrlSkinData, "MSG_BTN_OK"));
  OKButton->SetDefault(true);
  OKButton->SetCanFocused(true);
  OKButton->SetDefaultHeight(25);
  OKButton->SetBounds(20, 15, 70, 25);
  // The button gets no modal result of its own, so OKButtonClick alone decides whether a click
  // closes the dialog.
  OKButton->OnClick = [this](TObject* s) { OKButtonClick(s); };
  OKButton->SetParent(ButtonPanel);
  CancelButton = SkinDialogs::AddCancelButton(this, ButtonPanel, ctrlSkinData, Rect(100, 15, 170, 40));

  // Aligned to the client area, the tree's panel takes what the tool row and the button panel
  // leave, so it needs no bounds.
  TreePanel = SkinDialogs::AddPanel(*this, "TreePanel", TspSkinBorderStyle::bvFrame, alClient, nullptr);
  VScrollBar = SkinDialogs::AddScrollBar(this, TreePanel, true);
  HScrollBar = SkinDialogs::AddScrollBar(this, TreePanel, false);
  DirTree = new TspSkinDirTreeView(this);
  DirTree->SetParent(TreePanel);
  DirTree->SetAlign(alClient);
  DirTree->SetVScrollBar(VScrollBar);
  DirTree->SetHScrollBar(HScrollBar);
  // The chosen folder stays marked while the focus is in the path edit or on a button.
  DirTree->SetHideSelection(false);
  DirTree->OnChange = [this](TObject* s, TTreeNode* node) { DirTreeChange(s, node); };
}

TspSelDirDlgForm::~TspSelDirDlgForm() {
  // The tree tells of its last selection change while the windows go: nobody is to hear it.
  DirTree->OnChange = nullptr;
}

void TspSelDirDlgForm::DirTreeChange(TObject*, TTreeNode*) {
  // Neither parameter is used, so Execute can call this directly with a null node.
  if (PathEdit) PathEdit->SetText(DirTree->GetPath());
}

void TspSelDirDlgForm::EditKeyPress(TObject*, char32_t& key) {
  if (key != U'\r') return;
  // Clearing the key keeps the edit from handling Enter as a character as well.
  key = 0;
  const std::string text = PathEdit->Text();
  // An empty text, a missing folder or one outside root_ leaves both the tree and the typed text
  // as they are. An accepted path moves the tree, whose change event then writes the path back to
  // the edit.
  if (!text.empty() && DirectoryExists(text) && SkinDialogs::WithinFolder(text, root_)) DirTree->SetPath(text);
}

void TspSelDirDlgForm::NewFolderToolButtonClick(TObject*) {
  // Only a folder with a file-system path can hold a new folder.
  if (!DirTree->SelectedFolder()) return;
  const std::string path = DirTree->GetPath();
  if (path.empty() || path[0] != '/') return;
  // The selected node is read again only when a folder was made, so that the new one appears below
  // it.
  if (SkinDialogs::MakeNewFolder(path, SkinDialogs::Text(ctrlSkinData_, "MSG_NEWFOLDER")))
    DirTree->Refresh(DirTree->Selected());
}

void TspSelDirDlgForm::OKButtonClick(TObject*) {
  // "Computer" and other virtual folders are no folder to write into: the dialog stays open.
  if (SkinDialogs::IsFileSystemFolder(DirTree->GetPath())) ModalResult = mrOk;
}

// ---- The component ----

TspSkinSelectDirectoryDialog::TspSkinSelectDirectoryDialog(TComponent* owner)
    : TspSkinDialogBase(owner, "Select folder", 200) {}

TspSkinSelectDirectoryDialog::~TspSkinSelectDirectoryDialog() = default;

bool TspSkinSelectDirectoryDialog::Execute() {
  // The order of these locals matters, as they are destroyed in reverse: the form scope ends while
  // the form still exists, and the shell unit outlasts the form and its tree.
  SkinDialogs::ShellUnitForDialog shellUnit;
  TOwnedComponent<TspSelDirDlgForm> owned(
      TForm::Create<TspSelDirDlgForm>(Application, ctrlSkinData_, ShowToolBar, ToolButtonsTransparent));
  TspSelDirDlgForm& form = *owned;
  SkinDialogs::FormScope<TspSelDirDlgForm> running(form_, form);

  form.SetCaption(title_);
  TspSkinnedForm* skinned = form.DSF;
  SkinDialogs::SkinFrame(*skinned, {skinData_, ctrlSkinData_, AlphaBlend, AlphaBlendValue, AlphaBlendAnimation});
  skinned->MinWidth = DialogMinWidth;
  skinned->MinHeight = DialogMinHeight;

  form.TreePanel->SetSkinData(ctrlSkinData_);
  form.DirTree->SetDefaultFont(defaultFont_.get());
  form.DirTree->SetSkinData(ctrlSkinData_);
  // A root that is empty or does not exist counts as no root: root_ stays empty and the tree keeps
  // the root it was made with.
  form.root_ = !Root.empty() && DirectoryExists(Root) ? Root : std::string();
  if (!form.root_.empty()) form.DirTree->SetRoot(form.root_);
  form.DirTree->HandleNeeded();
  // Hidden folders too; the tree reads its root again, so only once its window exists.
  TShellObjectTypes types = form.DirTree->ObjectTypes();
  types.Include(TShellObjectType::otHidden);
  form.DirTree->SetObjectTypes(types);
  // There are three outcomes. A usable Directory inside the root is selected; without one, a tree
  // with no set root opens Computer; a tree with a set root is left as it is. With Root "/srv" and
  // Directory "/home", for instance, neither branch runs.
  if (!Directory.empty() && DirectoryExists(Directory) && SkinDialogs::WithinFolder(Directory, form.root_)) {
    form.DirTree->SetPath(Directory);
  } else if (form.root_.empty()) {
    form.DirTree->ExpandMyComputer();
  }
  // Fills the path edit for the first showing, whether or not the steps above raised a change
  // event.
  form.DirTreeChange(form.DirTree, nullptr);
  for (TspSkinScrollBar* bar : {form.VScrollBar, form.HScrollBar}) bar->SetSkinData(ctrlSkinData_);
  for (TspSkinButton* button : {form.OKButton, form.CancelButton}) {
    button->SetSkinData(ctrlSkinData_);
    button->SetDefaultFont(defaultFont_.get());
  }
  form.ButtonPanel->SetSkinData(ctrlSkinData_);
  // The tool row is skinned like the rest of the form.
  if (form.ToolPanel) {
    form.ToolPanel->SetSkinData(ctrlSkinData_);
    form.PathEdit->SetSkinData(ctrlSkinData_);
    form.NewFolderToolButton->SetSkinData(ctrlSkinData_);
  }

  SkinDialogs::SetOpeningSize(form, *skinned, skinData_, {DialogWidth, DialogHeight}, {kDefaultSize, kDefaultSize});

  const bool accepted = form.ShowModal() == mrOk;
  // The size is stored after Cancel too, and the next Execute passes it to SetOpeningSize.
  DialogWidth = form.ClientWidth();
  DialogHeight = form.ClientHeight();
  if (accepted) {
    // Directory is set before Change() so that a handler already reads the new folder. After
    // Cancel it keeps its old value.
    Directory = form.DirTree->GetPath();
    Change();
  }
  return accepted;
}
