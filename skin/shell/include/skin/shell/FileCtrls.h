// The classic folder and file pickers on the file system itself: a directory list of the current
// folder's ancestors, the folder and its subfolders, and a file list of the entries matching a
// mask, linked in a chain. Each keeps its folder as its own state and never moves the process's.
#pragma once

#include <memory>
#include <string>

#include "skin/boxctrls/ListBox.h"
#include "skin/controls/Forward.h"
#include "skin/data/Forward.h"
#include "skin/shell/Forward.h"
#include "vcl/Forward.h"
#include "vcl/Set.h"

class TspSkinDirectoryListBox : public TspSkinListBox {
 public:
  explicit TspSkinDirectoryListBox(TComponent* owner);
  ~TspSkinDirectoryListBox() override;

  const std::string& Directory() const { return directory_; }
  // Resolves Value against Directory; EInOutError when the folder cannot be entered, and then
  // Directory and the list stay as they were.
  void SetDirectory(const std::string& value);
  // The mount point holding Directory (the "drive" of this system).
  std::string GetDrive() const;
  void SetDrive(const std::string& mountPoint);
  TspSkinFileListBox* FileList() const { return fileList_; }
  void SetFileListBox(TspSkinFileListBox* value);
  TspSkinStdLabel* DirLabel() const { return dirLabel_; }
  void SetDirLabel(TspSkinStdLabel* value);
  TNotifyEvent OnChange;

  // The folder an item stands for; empty past the end.
  std::string GetItemPath(int index) const;
  // Moves to the selected item's folder.
  void OpenCurrent();
  // Builds the list again and tells the linked controls (not the control's repaint).
  void UpdateList();
  // The number of the folder's subfolder names added to `list`.
  static int ReadDirectoryNames(const std::string& parent, TStrings* list);
  // The index of the current folder's item (the ancestors come before it).
  int CurrentIndex() const { return currentIndex_; }
  // The left edge of an item's glyph: 4 pixels more per level.
  int ItemIndent(int index) const;

 protected:
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void ListBoxDblClick() override;
  void ListBoxKeyPress(char32_t& key) override;
  virtual void Change();
  virtual void BuildList();

 private:
  void DrawItem(TCanvas* canvas, int index, int itemWidth, int itemHeight, const TRect& textRect,
                TOwnerDrawState state);
  void SetDirLabelCaption();
  friend class TspSkinFileListBox;

  TspSkinFileListBox* fileList_ = nullptr;
  TspSkinStdLabel* dirLabel_ = nullptr;
  std::unique_ptr<TBitmap> closedBitmap_, openedBitmap_, currentBitmap_;
  std::string directory_;
  int currentIndex_ = 0;
};

enum class TspFileAttr { spftReadOnly, spftHidden, spftSystem, spftVolumeID, spftDirectory, spftArchive, spftNormal };
using TspFileType = TSet<TspFileAttr>;

class TspSkinFileListBox : public TspSkinListBox {
 public:
  explicit TspSkinFileListBox(TComponent* owner);
  ~TspSkinFileListBox() override;

  const std::string& Directory() const { return directory_; }
  // EInOutError when the folder cannot be entered; the list then stays as it was.
  void SetDirectory(const std::string& value);
  std::string GetDrive() const;
  void SetDrive(const std::string& mountPoint);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& value);
  TspFileType FileType() const { return fileType_; }
  void SetFileType(TspFileType value);
  TEdit* FileEdit() const { return fileEdit_; }
  void SetFileEdit(TEdit* value);
  TNotifyEvent OnChange;

  std::string GetFileName() const;
  void SetFileName(const std::string& name);
  std::string GetFilePath() const;
  // Typed text of the file edit: a folder to enter, a pattern to list, or a file to select.
  void ApplyFilePath(const std::string& text);
  // Reads the folder again (not the control's repaint).
  void UpdateList() { ReadFileNames(); }

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;
  void ListBoxClick() override;
  virtual void Change();
  virtual void ReadFileNames();

 private:
  friend class TspSkinDirectoryListBox;
  std::string directory_;
  std::string mask_ = "*.*";
  TspFileType fileType_{TspFileAttr::spftNormal};
  TEdit* fileEdit_ = nullptr;
  TspSkinDirectoryListBox* dirList_ = nullptr;
  int lastSelected_ = -1;
};
