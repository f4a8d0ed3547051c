// The skinned tree view: the class library's tree view with the skin's font and colours, no frame
// or native bars, and two linked skinned scroll bars kept in step with it and scrolling it.
#pragma once

#include "skin/controls/SkinViewBinding.h"
#include "vcl/ComCtrls.h"

class TspSkinCustomTreeView : public TspSkinFramelessView<TspSkinCustomTreeView, TCustomTreeView> {
 public:
  explicit TspSkinCustomTreeView(TComponent* owner);
  ~TspSkinCustomTreeView() override;

  // Ignored while the control loads: Loaded applies the skin once.
  virtual void ChangeSkinData();
  // Brings the linked bars in step with the window's scroll state.
  void SyncScrollBars();

  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void WndProc(TMessage& message) override;

 protected:
  void Change(TTreeNode* node) override;

 private:
  void VScrolled() override { ScrollFromBar(VScrollBar(), WM_VSCROLL); }
  void HScrolled() override { ScrollFromBar(HScrollBar(), WM_HSCROLL); }
  void ScrollFromBar(TspSkinScrollBar* bar, UINT message);
};

class TspSkinTreeView : public TspSkinCustomTreeView {
 public:
  explicit TspSkinTreeView(TComponent* owner) : TspSkinCustomTreeView(owner) {}
};
