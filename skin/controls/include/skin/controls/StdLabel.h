// The standard label: the class library's label, taking font and colour from the skin's
// "stdlabel" record so that plain text matches the skin; a default font while unskinned; a
// caption too long ends in an ellipsis.
#pragma once

#include <string>

#include "skin/controls/LabelSkinClient.h"
#include "skin/data/Forward.h"
#include "vcl/StdCtrls.h"

enum TspEllipsType { spetNone, spetEndEllips, spetPathEllips };

class TspSkinStdLabel : public TCustomLabel, public SkinControls::TspLabelSkinClient {
 public:
  explicit TspSkinStdLabel(TComponent* owner);
  ~TspSkinStdLabel() override;

  TspEllipsType EllipsType() const { return ellipsType_; }
  void SetEllipsType(TspEllipsType value);
  bool UseSkinColor = true;

  void ChangeSkinData();

  void ClientChangeSkinData() override { ChangeSkinData(); }

 protected:
  void DoDrawText(TRect& rect, UINT flags) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TspEllipsType ellipsType_ = spetNone;
};
