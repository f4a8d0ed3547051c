// The relay's operations answered by a control's own skin members, for the controls that keep
// them under their published names: SkinData, SetSkinData, SkinDataName and ChangeSkinData.
#pragma once

#include <string>

#include "skin/controls/SkinClient.h"

// `Control` derives from it; what a record of its name must be stays the control's own answer.
template <class Control>
class TspSkinClientOf : public TspSkinClient {
 public:
  TspSkinData* ClientSkinData() const override { return Self().SkinData(); }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { Self().ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { Self().SetSkinData(value); }
  std::string ClientRecordName() const override { return Self().SkinDataName; }

 private:
  Control& Self() { return static_cast<Control&>(*this); }
  const Control& Self() const { return static_cast<const Control&>(*this); }
};
