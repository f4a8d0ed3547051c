// The two drive combo boxes: the mount points of this system in place of drive letters, one with
// the program's drive-kind glyphs feeding a directory list, one with the shell's icons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "skin/boxctrls/ComboBox.h"
#include "vcl/Set.h"
#include "win32/ImageList.h"

class TBitmap;
class TspSkinDirectoryListBox;

enum TTextCase { tcLowerCase, tcUpperCase };

class TspSkinDriveComboBox : public TspSkinComboBox {
 public:
  explicit TspSkinDriveComboBox(TComponent* owner);
  ~TspSkinDriveComboBox() override;

  TspSkinDirectoryListBox* DirList() const { return dirList_; }
  void SetDirListBox(TspSkinDirectoryListBox* value);
  // tcUpperCase shows each mount point's path in capitals (letters A to Z); tcLowerCase shows it as
  // it is, since a path in other letters than its own would name another folder. The label and
  // the folder reached stay as they are.
  TTextCase TextCase() const { return textCase_; }
  void SetTextCase(TTextCase value);
  // The mount point shown.
  const std::string& Drive() const { return drive_; }
  // Selects the mount point's item and moves the linked directory list there; empty clears.
  void SetDrive(const std::string& mountPoint);
  // The mount point of each item, in item order.
  const std::vector<std::string>& DriveList() const { return drives_; }
  virtual void BuildList();

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;

 private:
  void NewChange(TObject* sender);
  void DrawItem(TCanvas* canvas, int index, int itemHeight, const TRect& textRect);

  TspSkinDirectoryListBox* dirList_ = nullptr;
  std::string drive_;
  TTextCase textCase_ = tcLowerCase;
  std::unique_ptr<TBitmap> floppyBitmap_, fixedBitmap_, networkBitmap_, cdromBitmap_, ramBitmap_;
  std::vector<std::string> drives_;
  std::vector<TBitmap*> glyphs_;
};

enum class TspDriveType { vdtUnknown, spdtNoDrive, spdtFloppy, spdtFixed, spdtNetwork, spdtCDROM, spdtRAM };
using TDriveTypes = TSet<TspDriveType>;

class TspSkinShellDriveComboBox : public TspSkinComboBox {
 public:
  explicit TspSkinShellDriveComboBox(TComponent* owner);
  ~TspSkinShellDriveComboBox() override;

  TDriveTypes DriveTypes() const { return driveTypes_; }
  void SetDriveTypes(TDriveTypes value);
  // The mount point of each item, in item order.
  const std::vector<std::string>& DriveLetters() const { return drives_; }
  int SelectedDriveIndex() const { return selectedDriveIndex_; }
  const std::string& CurrentDrive() const { return currentDrive_; }
  void SetDrive(const std::string& mountPoint);
  void UpdateDrives();
  virtual void BuildList();
  TNotifyEvent OnDriveChange;

  void Change() override;

 protected:
  void CreateWnd() override;

 private:
  void DrawItem(TCanvas* canvas, int index, int itemHeight, const TRect& textRect);

  std::vector<std::string> drives_;
  std::vector<int> icons_;
  HIMAGELIST images_ = nullptr;
  TDriveTypes driveTypes_{TspDriveType::spdtFloppy, TspDriveType::spdtFixed, TspDriveType::spdtNetwork,
                          TspDriveType::spdtCDROM, TspDriveType::spdtRAM};
  int selectedDriveIndex_ = 0;
  std::string currentDrive_;
};
