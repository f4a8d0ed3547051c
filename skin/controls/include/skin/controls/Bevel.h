// The bevel whose two edge colours come from a "bevel" record, with a centred two-line divider.
#pragma once

#include <string>

#include "skin/controls/SkinClient.h"
#include "vcl/ExtCtrls.h"

// Supplies the base bevel's edge colours through two overridden getters that return the stored
// light and dark values. As a skin client it forwards the skin's change and assignment calls to
// its own ChangeSkinData and SetSkinData. The skin pointer, record index and two colours are the
// state these paths share.
class TspSkinBevel : public TBevel, public TspSkinClient {
 public:
  explicit TspSkinBevel(TComponent* owner);

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  // A plain field: assigning another name runs no code, so the assignment alone changes neither
  // the record index nor the colours.
  std::string SkinDataName = "bevel";
  bool DividerMode() const { return dividerMode_; }
  void SetDividerMode(bool value);

  void ChangeSkinData();
  void SetBounds(int left, int top, int width, int height) override;
  TColor LightColor() const { return light_; }
  TColor DarkColor() const { return dark_; }
  int SkinRecordIndex() const { return recordIndex_; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  // Empty because the bevel keeps only an index and two colour values, no pointer to a record.
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void Paint() override;
  TColor HighlightColor() const override { return light_; }
  TColor ShadowColor() const override { return dark_; }
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspSkinData* skinData_ = nullptr;
  bool dividerMode_ = false;
  int recordIndex_ = -1;
  // These system colours are what HighlightColor and ShadowColor return until others are stored.
  TColor light_ = clBtnHighlight;
  TColor dark_ = clBtnShadow;
};
