// The skinned filter combo box: entries of a "description|mask|..." filter, the chosen entry's
// mask handed to a linked file list.
#pragma once

#include <string>
#include <vector>

#include "skin/boxctrls/ComboBox.h"

class TspSkinFileListBox;

class TspSkinFilterComboBox : public TspSkinComboBox {
 public:
  explicit TspSkinFilterComboBox(TComponent* owner);
  ~TspSkinFilterComboBox() override;

  const std::string& Filter() const { return filter_; }
  // Nothing for the same text in other letter case; otherwise the entries are made again, the
  // first one selected.
  void SetFilter(const std::string& value);
  TspSkinFileListBox* FileList() const { return fileList_; }
  void SeTspSkinFileListBox(TspSkinFileListBox* value);
  void SetFileList(TspSkinFileListBox* value) { SeTspSkinFileListBox(value); }
  // The selected entry's mask; with none selected the last entry is selected first; "*.*"
  // without entries.
  std::string GetMask();
  void BuildList();

  void Change() override;

 protected:
  void Notification(TComponent* component, TOperation operation) override;
  void CreateWnd() override;

 private:
  std::string filter_ = "All files (*.*)|*.*";
  TspSkinFileListBox* fileList_ = nullptr;
  std::vector<std::string> masks_;
  bool built_ = false;
};
