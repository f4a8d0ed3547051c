// The skinned bevel: colours from the record or the system, boxes, frames, lines and dividers.
#include "skin/controls/Bevel.h"

#include "skin/controls/SkinPaint.h"
#include "skin/data/ControlRecords.h"
#include "skin/data/SkinData.h"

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
  TCanvas* c = Canvas();
  const int w = Width(), h = Height();
  if (ComponentState().Contains(csDesigning) && Shape() == bsSpacer) return;
  c->Pen()->SetWidth(1);
  const TColor color1 = Style() == bsLowered ? dark_ : light_;
  const TColor color2 = Style() == bsLowered ? light_ : dark_;
  auto bevelRect = [c](const TRect& r, TColor first, TColor second) {
    c->Pen()->SetColor(first);
    const TPoint a[] = {{r.left, r.bottom}, {r.left, r.top}, {r.right, r.top}};
    c->Polyline(a);
    c->Pen()->SetColor(second);
    const TPoint b[] = {{r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    c->Polyline(b);
  };
  auto line = [c](TColor color, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(color);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  if (dividerMode_) {
    switch (Shape()) {
      case bsTopLine:
      case bsBottomLine:
        bevelRect(Rect(2, h / 2 - 1, w - 2, h / 2), color1, color2);
        break;
      case bsSpacer:
        break;
      default:
        bevelRect(Rect(w / 2 - 1, 2, w / 2, h - 2), color1, color2);
        break;
    }
    return;
  }
  switch (Shape()) {
    case bsBox:
      bevelRect(Rect(0, 0, w - 1, h - 1), color1, color2);
      break;
    case bsFrame:
      bevelRect(Rect(1, 1, w - 1, h - 1), color2, color2);
      bevelRect(Rect(0, 0, w - 2, h - 2), color1, color1);
      break;
    case bsTopLine:
      line(color1, 0, 0, w, 0);
      line(color2, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(color1, 0, h - 2, w, h - 2);
      line(color2, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(color1, 0, 0, 0, h);
      line(color2, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(color1, w - 2, 0, w - 2, h);
      line(color2, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      break;
  }
}
