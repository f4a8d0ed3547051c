// The class library's control bar and cool bar painted from a "controlbar" record: a skinned frame
// in the non-client area, the background, and a skinned frame (control bar) or grip, image and text
// (cool bar) for every band. Without a record of that class they are the plain bars.
#pragma once

#include <string>

#include "skin/controls/BarSkin.h"
#include "skin/controls/SkinClient.h"
#include "vcl/ControlBar.h"
#include "vcl/CoolBar.h"

// What the two bars share: the skin and its "controlbar" record, the skinned frame in the
// non-client area and the messages that size and paint it. Built for the two bars only.
template <class Base>
class TspSkinBarBinding : public Base, public TspSkinClient {
 public:
  TspSkinBarBinding(TComponent* owner, bool skinBevel);
  ~TspSkinBarBinding() override;

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "controlbar";
  bool SkinBevel() const { return skinBevel_; }
  // The frame is the non-client area: a bar with a record makes its window again.
  void SetSkinBevel(bool value);

  // Looks the record up again.
  void GetSkinData() { look_.Load(skinData_, SkinDataName); }
  virtual void ChangeSkinData() = 0;
  // Whether a record of the control-bar class is in use.
  bool Skinned() const { return look_.Record() != nullptr; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Notification(TComponent* component, TOperation operation) override;
  // The frame's messages (non-client size and paint, the size change, the relayed frame paint):
  // true when handled.
  bool DispatchFrame(TMessage& message);
  void PaintFrame(HDC dc);

  TspSkinData* skinData_ = nullptr;
  bool skinBevel_;
  SkinControls::TspBarSkin look_;
};

class TspSkinControlBar : public TspSkinBarBinding<TCustomControlBar> {
 public:
  explicit TspSkinControlBar(TComponent* owner);

  void ChangeSkinData() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect) override;
};

class TspSkinCoolBar : public TspSkinBarBinding<TCoolBar> {
 public:
  explicit TspSkinCoolBar(TComponent* owner);

  // Looks the record up and makes the window again, whatever SkinBevel says.
  void ChangeSkinData() override;
  // The grip of a band in `R`, in the skin's grip pictures or lines.
  void DrawGrip(TCanvas* canvas, const TRect& R) { look_.DrawGrip(canvas, R, Vertical()); }
  // A form's relay passes the cool bar over; a skinned frame's re-skins it.
  bool ClientReachedByFormRelay() const override { return false; }

  void Dispatch(TMessage& message) override;

 protected:
  void AlignControls(TControl* control, TRect& rect) override;

 private:
  void PaintBands(HDC dc);
};
