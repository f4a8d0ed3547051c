// The edits that open a file or folder dialog.
#include "skin/shell/DialogEdits.h"

#include <functional>

#include "skin/data/SkinData.h"
#include "skin/shell/SelectDirectoryDialog.h"
#include "skin/shell/SkinFileDialog.h"

namespace {

// Sets up edits whose button opens a folder or file dialog and puts the chosen path back into the
// edit's text. The dialog is made with the edit and reused: a click copies the current text and
// both skin references into it, runs it, and takes the path over when Execute returns true. The
// two skin references are followed by free notification, so Notification can empty them through
// Forget when a skin goes.
void PrepareEdit(TspSkinEdit& edit, std::function<void(TObject*)> click) {
  // The text is the user's, never the component's name.
  TControlStyle style = edit.ControlStyle();
  style.Exclude(csSetCaption);
  edit.SetControlStyle(style);
  edit.SetButtonMode(true);
  edit.OnButtonClick = std::move(click);
  edit.SkinDataName = "buttonedit";
}

}  // namespace

void TspDialogEditSkins::SetSkin(TComponent* self, TspSkinData*& field, TspSkinData* value) {
  TspSkinData* old = field;
  // Stored before the test below, which must see the slots as they are now. With skin A in both
  // slots and B put in one, the other slot still equals A, so A keeps its notification.
  field = value;
  // Still followed while the other reference names it.
  if (old && old != dlgSkinData_ && old != dlgCtrlSkinData_) old->RemoveFreeNotification(self);
  if (value) value->FreeNotification(self);
}

void TspDialogEditSkins::Forget(TComponent* component) {
  // Tested separately from the next slot, since one skin may fill both and then both must be
  // emptied.
  if (component == dlgSkinData_) dlgSkinData_ = nullptr;
  if (component == dlgCtrlSkinData_) dlgCtrlSkinData_ = nullptr;
}

// ---- The folder edit ----

TspSkinDirectoryEdit::TspSkinDirectoryEdit(TComponent* owner)
    : TspSkinEdit(owner), dialog_(new TspSkinSelectDirectoryDialog(nullptr)) {
  PrepareEdit(*this, [this](TObject* sender) { ButtonClick(sender); });
}

TspSkinDirectoryEdit::~TspSkinDirectoryEdit() = default;

void TspSkinDirectoryEdit::ButtonClick(TObject*) {
  dialog_->Directory = Text();
  // The skins are handed over at each click, so a change made since the last run takes effect.
  dialog_->SetSkinData(dlgSkinData_);
  dialog_->SetCtrlSkinData(dlgCtrlSkinData_);
  // When the run is given up, the edit's text stays as the user left it.
  if (dialog_->Execute()) SetText(dialog_->Directory);
}

void TspSkinDirectoryEdit::Notification(TComponent* component, TOperation operation) {
  TspSkinEdit::Notification(component, operation);
  if (operation == opRemove) Forget(component);
}

// ---- The file edits ----

TspSkinFileEdit::TspSkinFileEdit(TComponent* owner) : TspSkinFileEdit(owner, new TspSkinOpenDialog(nullptr)) {}

// Lets a derived edit bring its own dialog, as the save edit does, while the button and the skins
// work the same way.
TspSkinFileEdit::TspSkinFileEdit(TComponent* owner, TspSkinOpenDialog* dialog) : TspSkinEdit(owner), dialog_(dialog) {
  PrepareEdit(*this, [this](TObject* sender) { ButtonClick(sender); });
}

TspSkinFileEdit::~TspSkinFileEdit() = default;

TspSkinSaveFileEdit::TspSkinSaveFileEdit(TComponent* owner) : TspSkinFileEdit(owner, new TspSkinSaveDialog(nullptr)) {}

// The dialog holds the filter; the edit keeps no second copy that could differ.
std::string TspSkinFileEdit::Filter() const { return dialog_->Filter; }

void TspSkinFileEdit::SetFilter(const std::string& value) { dialog_->Filter = value; }

void TspSkinFileEdit::ButtonClick(TObject*) {
  dialog_->SetFileName(Text());
  dialog_->SetSkinData(dlgSkinData_);
  dialog_->SetCtrlSkinData(dlgCtrlSkinData_);
  dialog_->LVHeaderSkinDataName = LVHeaderSkinDataName;
  if (dialog_->Execute()) SetText(dialog_->FileName());
}

void TspSkinFileEdit::Notification(TComponent* component, TOperation operation) {
  TspSkinEdit::Notification(component, operation);
  if (operation == opRemove) Forget(component);
}
