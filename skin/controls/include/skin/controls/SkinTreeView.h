// The skinned tree view: the class library's tree view with the skin's font and colours, no frame
// or native bars, and two linked skinned scroll bars kept in step with it and scrolling it.
#pragma once

#include <string>

#include "skin/controls/SkinClient.h"
#include "skin/controls/SkinViewBinding.h"
#include "vcl/ComCtrls.h"

class TspSkinCustomTreeView : public TCustomTreeView, public TspSkinClient {
 public:
  explicit TspSkinCustomTreeView(TComponent* owner);
  ~TspSkinCustomTreeView() override;

  TspSkinData* SkinData() const { return binding_.SkinData(); }
  void SetSkinData(TspSkinData* value) { binding_.SetSkinData(value); }
  std::string SkinDataName = "treeview";
  TFont* DefaultFont() const { return binding_.DefaultFont(); }
  void SetDefaultFont(const TFont* value) { binding_.SetDefaultFont(value); }
  TColor DefaultColor() const { return binding_.DefaultColor(); }
  void SetDefaultColor(TColor value) { binding_.SetDefaultColor(value); }
  bool UseSkinFont = true;
  TspSkinScrollBar* VScrollBar() const { return binding_.VScrollBar(); }
  void SetVScrollBar(TspSkinScrollBar* value);
  TspSkinScrollBar* HScrollBar() const { return binding_.HScrollBar(); }
  void SetHScrollBar(TspSkinScrollBar* value);

  // Ignored while the control loads: Loaded applies the skin once.
  virtual void ChangeSkinData();
  int SkinRecordIndex() const { return binding_.RecordIndex(); }
  // Brings the linked bars in step with the window's scroll state.
  void SyncScrollBars();

  TspSkinData* ClientSkinData() const override { return binding_.SkinData(); }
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

  TspSkinViewBinding binding_;
};

class TspSkinTreeView : public TspSkinCustomTreeView {
 public:
  explicit TspSkinTreeView(TComponent* owner) : TspSkinCustomTreeView(owner) {}
};
