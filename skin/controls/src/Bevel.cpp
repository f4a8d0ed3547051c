// The skinned bevel: colours from the record or the system, boxes, frames, lines and dividers.
#include "skin/controls/Bevel.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"

// Paints a bevel in two colours, taken from the skin record when one is found and from the system
// otherwise. Assigning the skin data runs ChangeSkinData, which looks the record up, stores the
// colour pair and repaints. Paint reads the stored pair only in divider mode and leaves the normal
// look to TBevel.
TspSkinBevel::TspSkinBevel(TComponent* owner) : TBevel(owner) {}

void TspSkinBevel::SetSkinData(TspSkinData* value) {
  skinData_ = value;
  ChangeSkinData();
}

void TspSkinBevel::SetDividerMode(bool value) {
  dividerMode_ = value;
  Repaint();
}

void TspSkinBevel::ChangeSkinData() {
  recordIndex_ = SkinControls::LookupRecord(skinData_, SkinDataName);
  if (recordIndex_ == -1) {
    light_ = clBtnHighlight;
    // A record of another type matches neither branch, so both colours keep their earlier values.
    dark_ = clBtnShadow;
  } else if (auto* record = dynamic_cast<TspDataSkinBevel*>(skinData_->ControlRecords[std::size_t(recordIndex_)].get())) {
    light_ = record->lightcolor;
    dark_ = record->darkcolor;
  }
  Repaint();
}

void TspSkinBevel::Notification(TComponent* component, TOperation operation) {
  TBevel::Notification(component, operation);
  if (operation == opRemove && component == skinData_) skinData_ = nullptr;
}

void TspSkinBevel::SetBounds(int left, int top, int width, int height) {
  TBevel::SetBounds(left, SkinControls::CentredTop(Parent(), top, height), width, height);
}

void TspSkinBevel::Paint() {
  if (!dividerMode_) {
    TBevel::Paint();
    return;
  }
  const int w = Width(), h = Height();
  Canvas()->Pen()->SetWidth(1);
  Canvas()->Pen()->SetStyle(psSolid);
  const TColor color1 = Style() == bsLowered ? dark_ : light_;
  const TColor color2 = Style() == bsLowered ? light_ : dark_;
  switch (Shape()) {
    case bsTopLine:
    case bsBottomLine:
      // The strip is one pixel high and centred: at height 20 it runs from y 9 to y 10, with 2
      // pixels left free at each end.
      DrawBevelRect(Rect(2, h / 2 - 1, w - 2, h / 2), color1, color2);
      break;
    case bsSpacer:
      break;
    default:
      DrawBevelRect(Rect(w / 2 - 1, 2, w / 2, h - 2), color1, color2);
      break;
  }
}

bool TspSkinBevel::ClientRecordFits(const TspDataSkinControl& record) const {
  return dynamic_cast<const TspDataSkinBevel*>(&record) != nullptr;
}
