// The skinned rich edit: the class library's rich edit without frame or room for its own bars,
// mirroring its scroll state into two linked skinned scroll bars, and with SkinSupport taking its
// font and colour from the skin's "richedit" record. Only a skinned frame's relay re-skins it.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/LinkedScrollBar.h"
#include "skin/controls/SkinClientOf.h"
#include "vcl/ComCtrls.h"

class TspSkinScrollBar;

class TspSkinRichEdit : public TCustomRichEdit, public TspSkinClientOf<TspSkinRichEdit> {
 public:
  explicit TspSkinRichEdit(TComponent* owner);
  ~TspSkinRichEdit() override;

  // Apply the record's font and colour, or DefaultFont and DefaultColor without one.
  bool SkinSupport = false;
  TspSkinData* SkinData() const { return skinData_; }
  // Applies a loaded skin at once; an empty one waits for its load.
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "richedit";
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  TColor DefaultColor() const { return defaultColor_; }
  void SetDefaultColor(TColor value);
  TspSkinScrollBar* VScrollBar() const { return vBar_.Bar(); }
  void SetVScrollBar(TspSkinScrollBar* value);
  TspSkinScrollBar* HScrollBar() const { return hBar_.Bar(); }
  void SetHScrollBar(TspSkinScrollBar* value);

  void ChangeSkinData();
  // Brings the linked bars in step with the window's own bars.
  void UpDateScrollBars();
  // Whether the window's own bar of that direction is hidden (or the platform cannot tell).
  bool HScrollDisabled();
  bool VScrollDisabled();
  int SkinRecordIndex() const { return recordIndex_; }

  bool ClientReachedByFormRelay() const override { return false; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void Change() override;

 private:
  void SyncBar(TspSkinScrollBar* bar, int which, bool hidden);
  void LineUp();
  void LineDown();

  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  std::unique_ptr<TFont> defaultFont_;
  TColor defaultColor_ = clWindow;
  TspLinkedScrollBar vBar_{*this};
  TspLinkedScrollBar hBar_{*this};
};
