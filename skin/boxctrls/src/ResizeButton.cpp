// The button record the edits' buttons draw their faces of any size from.
#include "skin/boxctrls/ResizeButton.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"

namespace SkinBoxCtrls {

const TspDataSkinButtonControl* EditButtonRecord(TspSkinData* skin) {
  for (const char* name : {"editbutton", "resizebutton"}) {
    const int index = SkinControls::LookupRecord(skin, name);
    if (index == -1) continue;
    return dynamic_cast<const TspDataSkinButtonControl*>(skin->ControlRecords[std::size_t(index)].get());
  }
  return nullptr;
}

}  // namespace SkinBoxCtrls
