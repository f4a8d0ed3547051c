// The skinned notebook: an ordered set of pages of which exactly one shows, filling the client
// area; in buttons mode one speed button per page, stacked like an accordion (pages up to the
// current one docked at the top, the rest at the bottom). Pages stream inside the notebook.
#pragma once

#include <string>
#include <vector>

#include "skin/controls/Panel.h"
#include "skin/controls/SpeedButton.h"
#include "vcl/Strings.h"

class TspSkinNotebook;

class TspSkinPage : public TspSkinPanel {
 public:
  explicit TspSkinPage(TComponent* owner);
  int ImageIndex = -1;
  void ReadState(TReader& reader) override;
  void DefineProperties(TFiler& filer) override;
  void Dispatch(TMessage& message) override;
};

class TspPageButton : public TspSkinSpeedButton {
 public:
  TspPageButton(TComponent* owner, int pageIndex, TspSkinNotebook* notebook);
  int PageIndex() const { return pageIndex_; }
  void ButtonClick() override;
  void Paint() override;

 protected:
  // While the notebook has the focus, the button the keyboard is on shows the skin's hot face.
  bool ButtonFocused() override;

 private:
  int pageIndex_;
  TspSkinNotebook* notebook_;
};

// The notebook's Pages: the pages' captions as strings, the pages as objects.
class TspPageAccess : public TStrings {
 public:
  explicit TspPageAccess(TspSkinNotebook* notebook) : notebook_(notebook) {}
  int GetCount() const override;
  std::string Get(int index) const override;
  TObject* GetObject(int index) const override;
  void Put(int index, const std::string& text) override;
  int Add(const std::string& text) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override;
  // Swaps the two pages.
  void Move(int currentIndex, int newIndex) override;

 private:
  TspSkinNotebook* notebook_;
};

class TspSkinNotebook : public TspSkinPanel {
 public:
  explicit TspSkinNotebook(TComponent* owner);
  ~TspSkinNotebook() override;

  // The caption of the current page; reading it without one raises the page list's index error.
  std::string ActivePage() const;
  void SetActivePage(const std::string& value);
  bool ButtonsMode() const { return buttonsMode_; }
  void SetButtonsMode(bool value);
  std::string ButtonSkinDataName = "toolbutton";
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* value);
  int PageIndex() const { return pageIndex_; }
  void SetPageIndex(int value);
  // In buttons mode, the page whose button the keyboard is on: the shown page's when the notebook
  // takes the focus or the page changes, moved by the arrows, Home and End; Space and Enter show it.
  int KeyboardPage() const {
    return keyboardPage_ >= 0 && keyboardPage_ < PageCount() ? keyboardPage_ : pageIndex_;
  }
  TStrings* Pages() const { return access_.get(); }
  void SetPages(const TStrings* value);
  TNotifyEvent OnPageChanged;

  int PageCount() const { return int(pages_.size()); }
  TspSkinPage* Page(int index) const { return pages_[std::size_t(index)]; }
  int ButtonCount() const { return int(buttons_.size()); }
  TspPageButton* Button(int index) const { return buttons_[std::size_t(index)]; }

  void ShowControl(TControl* control) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  TComponent* GetChildOwner() override { return this; }
  void ReadState(TReader& reader) override;
  void DefineProperties(TFiler& filer) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Loaded() override;
  // In buttons mode the notebook is one Tab stop: the arrows, Home and End move among the page
  // buttons, Space and Enter show the page of the one the keyboard is on.
  void KeyDown(WORD& key, TShiftState shift) override;
  void Notification(TComponent* component, TOperation operation) override;
  void CreateParams(TCreateParams& params) override;

 private:
  friend class TspPageAccess;
  friend class TspSkinPage;
  void UpdateButtons();
  void UpdateButton(int index, const std::string& caption);
  void FreeButtons();
  void ShowPage(int index);
  void SetKeyboardPage(int index);

  std::unique_ptr<TspPageAccess> access_;
  int pageIndex_ = -1;
  int keyboardPage_ = -1;
  bool buttonsMode_ = false;
  std::vector<TspPageButton*> buttons_;
  TCustomImageList* images_ = nullptr;
  std::vector<TspSkinPage*> pages_;
};

namespace SkinControls {
// Creates the windows of the notebook's pages with their alignment held off meanwhile.
void NotebookHandlesNeeded(TspSkinNotebook* notebook);
}  // namespace SkinControls
