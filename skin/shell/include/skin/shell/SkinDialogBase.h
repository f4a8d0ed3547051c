// What the folder dialog and the file dialogs keep alike between their runs: the size, the tool
// buttons' look, the frame's blend, the form's and the controls' skins, the font the controls
// start with, the title and the change event.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/Component.h"

class TFont;
class TspSkinData;

class TspSkinDialogBase : public TComponent {
 public:
  ~TspSkinDialogBase() override;

  bool ToolButtonsTransparent = false;
  // The client size a run starts at (0 or less: the dialog's own), kept from the last run.
  int DialogWidth = 0;
  int DialogHeight = 0;
  int DialogMinWidth = 0;
  int DialogMinHeight = 0;
  bool AlphaBlend = false;
  std::uint8_t AlphaBlendValue;
  bool AlphaBlendAnimation = false;
  // The form's skin and the controls' skin; either is forgotten when it is freed.
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  TspSkinData* CtrlSkinData() const { return ctrlSkinData_; }
  void SetCtrlSkinData(TspSkinData* value);
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  const std::string& GetTitle() const { return title_; }
  void SetTitle(const std::string& value) { title_ = value; }
  TNotifyEvent OnChange;
  // A run ended with a choice: OnChange.
  virtual void Change();

 protected:
  TspSkinDialogBase(TComponent* owner, std::string title, std::uint8_t alphaBlendValue);

  void Notification(TComponent* component, TOperation operation) override;

  TspSkinData* skinData_ = nullptr;
  TspSkinData* ctrlSkinData_ = nullptr;
  std::unique_ptr<TFont> defaultFont_;
  std::string title_;
};
