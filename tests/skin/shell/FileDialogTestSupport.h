// The fixture of the skinned file and folder dialog tests: the headless host on the virtual clock,
// the application, a temporary home with the shell's mount table, the program's dialog skin and
// scripted input for the modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "host/HeadlessInput.h"
#include "skin/data/SkinData.h"
#include "skin/forms/SkinMessage.h"
#include "skin/shell/ShellFolders.h"
#include "skin/shell/ShellListView.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"

namespace filedialogtest {

inline const std::filesystem::path kDialogSkin =
    std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

class DialogTest : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    scope_ = std::make_unique<ApplicationScope>();
    Application->Initialize();
    input_ = std::make_unique<platform::host::HeadlessInput>(host());
    skin = std::make_unique<TspSkinData>(nullptr);
    ASSERT_TRUE(skin->LoadFromFile(kDialogSkin.string()));
    unit_ = std::make_unique<ShellControlsUnit>();
  }
  void TearDown() override {
    input_.reset();
    unit_.reset();
    scope_.reset();
    skin.reset();
    GuiTest::TearDown();
  }

  // The topmost shown form of type T; fails the test without one.
  template <class T>
  static T* Shown() {
    for (int i = Screen->FormCount() - 1; i >= 0; --i) {
      if (auto* form = dynamic_cast<T*>(Screen->Forms(i)); form && form->Visible()) return form;
    }
    std::string forms;
    for (int i = 0; i < Screen->FormCount(); ++i)
    {
      TCustomForm* form = Screen->Forms(i);
      forms += std::string(typeid(*form).name()) + (form->Visible() ? "+ " : "- ");
    }
    ADD_FAILURE() << "no such form shown among " << forms;
    return nullptr;
  }
  static POINT Centre(TControl* control) {
    return control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2));
  }
  // Selects the list's item of that name (added to the selection when `add`).
  static bool SelectItem(TspCustomShellListView* list, const std::string& name, bool add = false) {
    for (int i = 0; i < list->FolderCount(); ++i) {
      if (list->GetFolder(i)->DisplayName() != name) continue;
      if (add) {
        list->Items()->Item(i)->SetSelected(true);
      } else {
        list->SetItemIndex(i);
      }
      return true;
    }
    ADD_FAILURE() << name << " is not listed";
    return false;
  }
  static std::vector<std::string> Listed(TspCustomShellListView* list) {
    std::vector<std::string> names;
    for (int i = 0; i < list->FolderCount(); ++i) names.push_back(list->GetFolder(i)->DisplayName());
    return names;
  }
  // Focuses `edit`, replaces its text and presses Enter.
  void TypeInto(TWinControl* edit, const std::string& text) {
    edit->SetFocus();
    edit->SetText("");
    input().Type(text);
    input().Key(VK_RETURN);
  }
  // Answers the shown message dialog with its OK (true) or Cancel button.
  void AnswerMessage(bool ok) {
    TspMessageForm* message = Shown<TspMessageForm>();
    ASSERT_NE(message, nullptr);
    ++questions;
    message->ModalResult = ok ? mrOk : mrCancel;
  }
  platform::host::HeadlessInput& input() { return *input_; }

  shelltest::ShellTree tree;
  std::unique_ptr<TspSkinData> skin;
  int questions = 0;

 private:
  std::unique_ptr<ApplicationScope> scope_;
  std::unique_ptr<platform::host::HeadlessInput> input_;
  std::unique_ptr<ShellControlsUnit> unit_;
};

}  // namespace filedialogtest
