// The skinned tree view: the class library's tree view with the skin's font and colours, no frame
// or native bars, and two linked skinned scroll bars kept in step with it and scrolling it.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/SkinClient.h"
#include "vcl/ComCtrls.h"

class TspSkinData;
class TspSkinScrollBar;

class TspSkinCustomTreeView : public TCustomTreeView, public TspSkinClient {
 public:
  explicit TspSkinCustomTreeView(TComponent* owner);
  ~TspSkinCustomTreeView() override;

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "treeview";
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  bool UseSkinFont = true;
  TspSkinScrollBar* VScrollBar() const { return vScrollBar_; }
  void SetVScrollBar(TspSkinScrollBar* value);
  TspSkinScrollBar* HScrollBar() const { return hScrollBar_; }
  void SetHScrollBar(TspSkinScrollBar* value);

  // Ignored while the control loads: Loaded applies the skin once.
  virtual void ChangeSkinData();
  int SkinRecordIndex() const { return recordIndex_; }
  // Brings the linked bars in step with the window's scroll state.
  void SyncScrollBars();

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Change(TTreeNode* node) override;

 private:
  void ScrollFromBar(TspSkinScrollBar* bar, UINT message);
  bool ShowBar(TspSkinScrollBar* bar, bool show);

  // Set while the view changes a bar's visibility or realigns its parent.
  bool syncGuard_ = false;
  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  std::unique_ptr<TFont> defaultFont_;
  TColor defaultColor_ = clWindow;
  TspSkinScrollBar* vScrollBar_ = nullptr;
  TspSkinScrollBar* hScrollBar_ = nullptr;
};

class TspSkinTreeView : public TspSkinCustomTreeView {
 public:
  explicit TspSkinTreeView(TComponent* owner) : TspSkinCustomTreeView(owner) {}
};
