// The filter combo box: its entries from the filter text and the linked file list's mask.
#include "skin/shell/FilterComboBox.h"

#include <strings.h>

#include "skin/shell/FileCtrls.h"
#include "vcl/Strings.h"

TspSkinFilterComboBox::TspSkinFilterComboBox(TComponent* owner) : TspSkinComboBox(owner) { BuildList(); }

TspSkinFilterComboBox::~TspSkinFilterComboBox() = default;

void TspSkinFilterComboBox::SetFilter(const std::string& value) {
  if (strcasecmp(value.c_str(), filter_.c_str()) == 0) return;
  filter_ = value;
  BuildList();
  Change();
}

void TspSkinFilterComboBox::SeTspSkinFileListBox(TspSkinFileListBox* value) {
  if (value == fileList_) return;
  if (fileList_) fileList_->RemoveFreeNotification(this);
  fileList_ = value;
  if (fileList_) fileList_->FreeNotification(this);
}

void TspSkinFilterComboBox::Notification(TComponent* component, TOperation operation) {
  TspSkinComboBox::Notification(component, operation);
  if (operation == opRemove && component == fileList_) fileList_ = nullptr;
}

void TspSkinFilterComboBox::BuildList() {
  TStrings* items = Items();
  items->BeginUpdate();
  items->Clear();
  masks_.clear();
  // Description and mask pairs; a description left without its mask is dropped.
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = filter_.find('|', start);
    if (bar == std::string::npos) break;
    std::size_t end = filter_.find('|', bar + 1);
    if (end == std::string::npos) end = filter_.size();
    items->Add(filter_.substr(start, bar - start));
    masks_.push_back(filter_.substr(bar + 1, end - bar - 1));
    if (end >= filter_.size()) break;
    start = end + 1;
  }
  items->EndUpdate();
  built_ = true;
  if (!masks_.empty()) SetItemIndex(0);
}

std::string TspSkinFilterComboBox::GetMask() {
  if (masks_.empty()) return "*.*";
  if (ItemIndex() < 0) SetItemIndex(int(masks_.size()) - 1);
  const int index = ItemIndex();
  return index >= 0 && index < int(masks_.size()) ? masks_[std::size_t(index)] : std::string("*.*");
}

void TspSkinFilterComboBox::Change() {
  if (fileList_) fileList_->SetMask(GetMask());
}

void TspSkinFilterComboBox::CreateWnd() {
  TspSkinComboBox::CreateWnd();
  // The entries are made with the filter, so an entry chosen before the window exists stays chosen.
  if (!built_) BuildList();
}
