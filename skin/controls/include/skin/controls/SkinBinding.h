// What the windowed and the windowless skinned bases share, over either class-library base: the
// skin and record name, lookup on every paint, the off-screen face blended over the parent, the
// skin cursor, mouse enter and leave events, and repaints when the parent's image changes.
#pragma once

#include <cstdint>
#include <string>

#include "skin/controls/SkinClient.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/Forward.h"
#include "skin/data/SkinMessages.h"
#include "vcl/ControlMessages.h"
#include "vcl/Controls.h"

template <class Base>
class TspSkinBinding : public Base, public TspSkinClient {
 public:
  explicit TspSkinBinding(TComponent* owner) : Base(owner) {}

  bool AlphaBlend() const { return alphaBlend_; }
  virtual void SetAlphaBlend(bool value) {
    alphaBlend_ = value;
    this->Repaint();
  }
  std::uint8_t AlphaBlendValue() const { return alphaBlendValue_; }
  virtual void SetAlphaBlendValue(std::uint8_t value) {
    alphaBlendValue_ = value;
    this->Repaint();
  }
  TspSkinData* SkinData() const { return skinData_; }
  // Applies a loaded skin at once; an empty one waits for its load. A skin freed first is
  // forgotten, and the control paints its own look.
  virtual void SetSkinData(TspSkinData* value) {
    SkinControls::FollowSkin(this, skinData_, value);
    if (SkinControls::IsLoaded(skinData_) && !this->ComponentState().Contains(csDesigning)) ChangeSkinData();
  }
  const std::string& SkinDataName() const { return skinDataName_; }
  // Stores only: the next lookup (every paint) uses the new name.
  virtual void SetSkinDataName(const std::string& value) { skinDataName_ = value; }
  bool UseSkinCursor = false;
  bool DrawDefault = true;
  std::string AreaName;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  virtual void GetSkinData() { SkinRecordIndex = SkinControls::LookupRecord(skinData_, skinDataName_); }
  virtual void ChangeSkinData() {
    GetSkinData();
    ApplySkinCursor();
    this->Repaint();
  }
  virtual void BeforeChangeSkinData() { SkinRecordIndex = -1; }
  // The parent's image changed: a blended control shows it anew.
  virtual void CheckParentBackground() {
    if (alphaBlend_) this->Repaint();
  }

  int SkinRecordIndex = -1;
  int SkinCursorIndex = -1;

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override { BeforeChangeSkinData(); }
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return skinDataName_; }

  void Dispatch(TMessage& message) override {
    switch (message.Msg) {
      case WM_CHECKPARENTBG:
        CheckParentBackground();
        return;
      case WM_ERASEBKGND:
        message.Result = 1;
        return;
      case WM_MOVE:
        Base::Dispatch(message);
        if (alphaBlend_) this->Repaint();
        return;
      default:
        break;
    }
    Base::Dispatch(message);
    const bool designing = this->ComponentState().Contains(csDesigning);
    if (message.Msg == CM_MOUSEENTER && !designing && OnMouseEnter) OnMouseEnter(this);
    if (message.Msg == CM_MOUSELEAVE && !designing && OnMouseLeave) OnMouseLeave(this);
  }

 protected:
  virtual void CreateControlDefaultImage(TBitmap*) {}
  virtual void CreateControlSkinImage(TBitmap*) {}
  void Paint() override {
    if (this->Width() <= 0 || this->Height() <= 0) return;
    GetSkinData();
    SkinControls::PaintOffscreen(
        this, this->Canvas(),
        [this](TBitmap* b) {
          if (SkinRecordIndex != -1) {
            CreateControlSkinImage(b);
          } else if (DrawDefault) {
            CreateControlDefaultImage(b);
          }
        },
        alphaBlend_, alphaBlendValue_);
  }
  void Notification(TComponent* component, TOperation operation) override {
    Base::Notification(component, operation);
    if (operation == opRemove && component == SkinControls::SkinComponent(skinData_)) {
      skinData_ = nullptr;
      SkinRecordIndex = -1;
    }
  }
  void ApplySkinCursor() {
    if (UseSkinCursor) this->SetCursor(SkinControls::SkinCursor(skinData_, SkinCursorIndex));
  }
  // The record the last lookup found when it is of class R, else null; owned by the skin.
  template <class R>
  const R* SkinRecordAs() const {
    return dynamic_cast<const R*>(SkinControls::ControlRecordAt(skinData_, SkinRecordIndex));
  }

  TspSkinData* skinData_ = nullptr;
  std::string skinDataName_;

 private:
  bool alphaBlend_ = false;
  std::uint8_t alphaBlendValue_ = 200;
};
