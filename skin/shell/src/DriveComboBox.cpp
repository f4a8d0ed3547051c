// The drive combo boxes: the browsable mount points with their kinds, labels and icons.
#include "skin/shell/DriveComboBox.h"

#include "ShellGlyphs.h"
#include "shell/MountTable.h"
#include "shell/ShellApi.h"
#include "skin/shell/FileCtrls.h"
#include "skin/shell/PathRoutines.h"
#include "vcl/Bitmap.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "win32/AsciiCase.h"

using SkinShell::LoadGlyph;

namespace {

// Fills two combo boxes with the current mount points and draws their rows with an icon and a
// text. Both keep lists parallel to the items, so one index gives the row, its mount point and its
// icon; a rebuild must fill them together. The first box passes the chosen drive to a linked
// directory list, while the second filters by drive type, takes names and icons from the shell and
// raises OnDriveChange. Both build their list once the window exists and then select a drive again
// through SetDrive.
void DrawText(TCanvas* canvas, int x, int itemHeight, const TRect& textRect, const std::string& text) {
  // A clear brush leaves the row's background, such as the selection colour, showing behind the
  // text.
  canvas->Brush()->SetStyle(bsClear);
  // Measured on "Wg" rather than on the text, so rows with and without descenders sit at the same
  // height. A row of 20 with a text height of 14 starts the text 3 below the top.
  canvas->TextOut(x, textRect.top + (itemHeight - canvas->TextHeight("Wg")) / 2, text);
}

}  // namespace

// ---- The drive combo of the directory list.

TspSkinDriveComboBox::TspSkinDriveComboBox(TComponent* owner)
    : TspSkinComboBox(owner),
      floppyBitmap_(LoadGlyph("SP_FLOPPY")),
      fixedBitmap_(LoadGlyph("SP_HARD")),
      networkBitmap_(LoadGlyph("SP_NETWORK")),
      cdromBitmap_(LoadGlyph("SP_CDROM")),
      ramBitmap_(LoadGlyph("SP_RAM")) {
  OnChange = [this](TObject* sender) { NewChange(sender); };
  // One routine draws both the rows of the open list and the closed box, so the two look alike.
  auto draw = [this](TCanvas* canvas, int index, int, int itemHeight, const TRect& textRect, TOwnerDrawState) {
    DrawItem(canvas, index, itemHeight, textRect);
  };
  SetOnListBoxDrawItem(draw);
  OnComboBoxDrawItem = draw;
}

TspSkinDriveComboBox::~TspSkinDriveComboBox() = default;

void TspSkinDriveComboBox::SetDirListBox(TspSkinDirectoryListBox* value) {
  if (value == dirList_) return;
  if (dirList_) dirList_->RemoveFreeNotification(this);
  dirList_ = value;
  if (dirList_) dirList_->FreeNotification(this);
}

void TspSkinDriveComboBox::Notification(TComponent* component, TOperation operation) {
  TspSkinComboBox::Notification(component, operation);
  // The directory list may go before this box; the pointer must not outlive it.
  if (operation == opRemove && component == dirList_) dirList_ = nullptr;
}

void TspSkinDriveComboBox::SetTextCase(TTextCase value) {
  textCase_ = value;
  // A copy, because drive_ is emptied before SetDrive is given the name.
  const std::string drive = drive_;
  BuildList();
  // Emptied so that SetDrive does not stop at its same-drive test but looks the drive up among the
  // rebuilt items.
  drive_.clear();
  SetDrive(drive);
}

// Rebuilds the rows and the two parallel lists but leaves drive_ and the selection to the caller,
// which must follow with SetDrive.
void TspSkinDriveComboBox::BuildList() {
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  drives_.clear();
  glyphs_.clear();
  using platform::shell::DriveKind;
  // The pointers are borrowed from the box's own bitmaps. Another kind gives null, and DrawItem
  // then draws the text alone.
  const auto glyphOf = [this](DriveKind kind) -> TBitmap* {
    switch (kind) {
      case DriveKind::Removable:
        return floppyBitmap_.get();
      case DriveKind::Fixed:
        return fixedBitmap_.get();
      case DriveKind::Remote:
        return networkBitmap_.get();
      case DriveKind::CDRom:
        return cdromBitmap_.get();
      case DriveKind::RamDisk:
        return ramBitmap_.get();
    }
    return nullptr;
  };
  for (const platform::shell::MountEntry& mount : platform::shell::CurrentMounts()) {
    const DriveKind kind = platform::shell::DriveKindOf(mount);
    // A removable medium is never touched; a remote drive names its share, the others their label.
    std::string text = textCase_ == tcUpperCase ? platform::AsciiUpperCase(mount.directory) : mount.directory;
    if (kind == DriveKind::Remote)
      text += " " + NetworkVolumeText(mount.directory);
    else if (kind != DriveKind::Removable)
      text += " " + VolumeLabelText(mount.directory);
    items->Add(text);
    // Kept in its real case whatever the row shows: "/mnt/data" may be listed as "/MNT/DATA", but
    // SetDrive compares with "/mnt/data".
    drives_.push_back(mount.directory);
    glyphs_.push_back(glyphOf(kind));
  }
  items->EndUpdate();
}

void TspSkinDriveComboBox::SetDrive(const std::string& mountPoint) {
  // The same drive is skipped when a row is selected; without a selection the search still runs.
  if (ItemIndex() >= 0 && mountPoint == drive_) return;
  drive_ = mountPoint;
  int found = -1;
  for (std::size_t i = 0; i < drives_.size() && found < 0; ++i)
    if (drives_[i] == mountPoint) found = int(i);
  // An unknown mount point leaves no drive and no selection, and the directory list is not told.
  if (mountPoint.empty() || found < 0) drive_.clear();
  if (ItemIndex() != found) {
    // The handler is set aside while the index changes, so a change event cannot come back here
    // through NewChange. It is emptied explicitly, since a moved-from handler need not be empty.
    TNotifyEvent saved = std::move(OnChange);
    OnChange = nullptr;
    SetItemIndex(found);
    OnChange = std::move(saved);
  }
  // The directory list ignores the call when its folder already lies on this mount point, so the
  // user's place in the tree is kept.
  if (dirList_ && !drive_.empty()) dirList_->SetDrive(drive_);
}

void TspSkinDriveComboBox::NewChange(TObject*) {
  const int index = ItemIndex();
  if (index >= 0 && index < int(drives_.size())) SetDrive(drives_[std::size_t(index)]);
}

void TspSkinDriveComboBox::DrawItem(TCanvas* canvas, int index, int itemHeight, const TRect& textRect) {
  if (index < 0 || index >= Items()->Count()) return;
  int x = textRect.left;
  TBitmap* glyph = index < int(glyphs_.size()) ? glyphs_[std::size_t(index)] : nullptr;
  if (glyph && !glyph->Empty()) {
    canvas->Draw(x, textRect.top + (itemHeight - glyph->Height()) / 2, glyph);
    x += glyph->Width();
  }
  // The gap of 6 applies without a glyph too; the text then starts 6 from the left edge.
  DrawText(canvas, x + 6, itemHeight, textRect, Items()->Strings(index));
}

void TspSkinDriveComboBox::CreateWnd() {
  TspSkinComboBox::CreateWnd();
  BuildList();
  std::string drive = drive_;
  // A window made again keeps its drive; with none set, the directory list's mount point is taken.
  if (drive.empty() && dirList_) drive = dirList_->GetDrive();
  drive_.clear();
  SetDrive(drive);
}

// ---- The shell's drive combo.

TspSkinShellDriveComboBox::TspSkinShellDriveComboBox(TComponent* owner) : TspSkinComboBox(owner) {
  SetStyle(spcbFixedStyle);
  auto draw = [this](TCanvas* canvas, int index, int, int itemHeight, const TRect& textRect, TOwnerDrawState) {
    DrawItem(canvas, index, itemHeight, textRect);
  };
  SetOnListBoxDrawItem(draw);
  OnComboBoxDrawItem = draw;
}

TspSkinShellDriveComboBox::~TspSkinShellDriveComboBox() = default;

void TspSkinShellDriveComboBox::SetDriveTypes(TDriveTypes value) {
  if (value == driveTypes_) return;
  driveTypes_ = value;
  BuildList();
}

void TspSkinShellDriveComboBox::UpdateDrives() { BuildList(); }

void TspSkinShellDriveComboBox::BuildList() {
  std::string remembered;
  // The selection is remembered by path, because a row's index shifts when a mount before it comes
  // or goes.
  if (Items()->Count() > 0 && ItemIndex() >= 0 && ItemIndex() < int(drives_.size()))
    remembered = drives_[std::size_t(ItemIndex())];
  SHFILEINFO info{};
  // Asked for the image list itself, not for the root's icon. The list belongs to the system and
  // must not be destroyed here.
  images_ = reinterpret_cast<HIMAGELIST>(SHGetFileInfo("/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  drives_.clear();
  icons_.clear();
  static constexpr std::pair<platform::shell::DriveKind, TspDriveType> kinds[] = {
      {platform::shell::DriveKind::Removable, TspDriveType::spdtFloppy},
      {platform::shell::DriveKind::Fixed, TspDriveType::spdtFixed},
      {platform::shell::DriveKind::Remote, TspDriveType::spdtNetwork},
      {platform::shell::DriveKind::CDRom, TspDriveType::spdtCDROM},
      {platform::shell::DriveKind::RamDisk, TspDriveType::spdtRAM}};
  for (const platform::shell::MountEntry& mount : platform::shell::CurrentMounts()) {
    const auto kind = platform::shell::DriveKindOf(mount);
    // A kind missing from the table stays vdtUnknown, and is listed when driveTypes_ contains that
    // type.
    TspDriveType type = TspDriveType::vdtUnknown;
    for (const auto& [driveKind, driveType] : kinds)
      if (driveKind == kind) type = driveType;
    if (!driveTypes_.Contains(type)) continue;
    SHFILEINFO drive{};
    // One query gives both the row's text and its icon's index in images_.
    SHGetFileInfo(mount.directory.c_str(), 0, &drive, sizeof drive, SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME | SHGFI_SMALLICON);
    items->Add(drive.szDisplayName);
    icons_.push_back(drive.iIcon);
    drives_.push_back(mount.directory);
  }
  items->EndUpdate();
  int index = -1;
  for (std::size_t i = 0; i < drives_.size(); ++i)
    if (!remembered.empty() && drives_[i] == remembered) index = int(i);
  if (index >= 0) {
    selectedDriveIndex_ = index;
    // Emptied so that SetDrive sees a different drive and selects the row in the new list.
    currentDrive_.clear();
    SetDrive(remembered);
  } else if (!drives_.empty()) {
    // The remembered drive is gone, so the old position is used, cut to the last row: index 3 with
    // two drives left becomes 1.
    selectedDriveIndex_ = std::min(selectedDriveIndex_, int(drives_.size()) - 1);
    currentDrive_.clear();
    SetDrive(drives_[std::size_t(selectedDriveIndex_)]);
  }
  Invalidate();
}

void TspSkinShellDriveComboBox::SetDrive(const std::string& mountPoint) {
  // A mount point that is not listed changes nothing here, neither the drive nor the selection.
  // For the current drive, the other branch just brings the selected row back in line.
  if (mountPoint != currentDrive_) {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
      if (drives_[i] != mountPoint) continue;
      currentDrive_ = mountPoint;
      selectedDriveIndex_ = int(i);
      if (ItemIndex() != int(i)) SetItemIndex(int(i));
      return;
    }
  } else if (ItemIndex() != std::max(selectedDriveIndex_, 0) && !drives_.empty()) {
    SetItemIndex(std::max(selectedDriveIndex_, 0));
  }
}

void TspSkinShellDriveComboBox::Change() {
  const int index = ItemIndex();
  if (index < 0 || index >= int(drives_.size())) return;
  // Set before SetDrive, which for an unchanged drive compares the selected row with this index.
  selectedDriveIndex_ = index;
  SetDrive(drives_[std::size_t(index)]);
  if (OnDriveChange) OnDriveChange(this);
}

void TspSkinShellDriveComboBox::DrawItem(TCanvas* canvas, int index, int itemHeight, const TRect& textRect) {
  if (index < 0 || index >= Items()->Count()) return;
  int x = textRect.left;
  if (images_ && index < int(icons_.size())) {
    // The size used if the image list does not give its own.
    int width = 16, height = 16;
    ImageList_GetIconSize(images_, &width, &height);
    ImageList_DrawEx(images_, icons_[std::size_t(index)], canvas->Handle(), x, textRect.top + (itemHeight - height) / 2,
                     width, height, CLR_NONE, CLR_NONE, ILD_NORMAL);
    x += width + 4;
  }
  DrawText(canvas, x, itemHeight, textRect, Items()->Strings(index));
}

void TspSkinShellDriveComboBox::CreateWnd() {
  TspSkinComboBox::CreateWnd();
  BuildList();
}
