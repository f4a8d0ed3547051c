// The standard label: the class library's label whose font and colour come from a "stdlabel"
// record of the skin, with a default font while unskinned and captions cut with an ellipsis.
#pragma once

#include <memory>
#include <string>

#include "skin/controls/SkinClient.h"
#include "skin/data/ControlRecords.h"
#include "vcl/StdCtrls.h"

enum TspEllipsType { spetNone, spetEndEllips, spetPathEllips };

class TspSkinStdLabel : public TCustomLabel, public TspSkinClient {
 public:
  explicit TspSkinStdLabel(TComponent* owner);
  ~TspSkinStdLabel() override;

  TspEllipsType EllipsType() const { return ellipsType_; }
  void SetEllipsType(TspEllipsType value);
  bool UseSkinFont = true;
  bool UseSkinColor = true;
  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value) { defaultFont_->Assign(value); }
  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "stdlabel";

  void GetSkinData();
  void ChangeSkinData();
  int SkinRecordIndex() const { return recordIndex_; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void DoDrawText(TRect& rect, UINT flags) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspEllipsType ellipsType_ = spetNone;
  std::unique_ptr<TFont> defaultFont_;
  TspSkinData* skinData_ = nullptr;
  int recordIndex_ = -1;
  // The record's font, copied by GetSkinData.
  std::string fontName_;
  TFontStyles fontStyle_;
  int fontHeight_ = 0;
  TColor fontColor_ = clBlack;
  bool haveRecordFont_ = false;
};
