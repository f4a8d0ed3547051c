// The record check over a form's skinned controls.
#include "skintest/SkinnedControlsCheck.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "skin/controls/SkinClient.h"
#include "skin/data/SkinData.h"
#include "vcl/Component.h"

namespace skintest {
namespace {

// Walks a component and, recursively, the components it owns, and tests each one that is a skin
// client. The record is looked up by name first, then the control itself judges whether its class
// fits. Failures are added without stopping, so one run reports every mismatch.
void Check(TComponent* component) {
  if (auto* client = dynamic_cast<TspSkinClient*>(component)) {
    const TspSkinData* skin = client->ClientSkinData();
    const std::string name = client->ClientRecordName();
    if (skin && !name.empty()) {
      const int index = skin->GetControlIndex(name);
      if (index == -1) {
        ADD_FAILURE() << "skinned control \"" << component->Name() << "\" (" << typeid(*component).name()
                      << ") names record \"" << name << "\", which its skin lacks";
      } else if (!client->ClientRecordFits(*skin->ControlRecords[std::size_t(index)])) {
        ADD_FAILURE() << "skinned control \"" << component->Name() << "\" (" << typeid(*component).name()
                      << ") names record \"" << name << "\", which is of a class it does not read";
      }
    }
  }
  for (int i = 0; i < component->ComponentCount(); ++i) Check(component->Components(i));
}

}  // namespace

void ExpectSkinnedControlsResolve(TComponent* form) {
  // A fatal assertion returns from this function, so Check is never entered with a null form.
  ASSERT_NE(form, nullptr);
  Check(form);
}

}  // namespace skintest
