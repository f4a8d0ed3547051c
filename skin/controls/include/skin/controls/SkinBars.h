// The class library's control bar and cool bar painted from a "controlbar" record: a skinned frame
// in the non-client area, the background, and a skinned frame (control bar) or grip, image and text
// (cool bar) for every band. Without a record of that class they are the plain bars.
#pragma once

#include <string>

#include "skin/controls/BarSkin.h"
#include "skin/controls/SkinClient.h"
#include "vcl/ControlBar.h"
#include "vcl/CoolBar.h"

class TspSkinControlBar : public TCustomControlBar, public TspSkinClient {
 public:
  explicit TspSkinControlBar(TComponent* owner);
  ~TspSkinControlBar() override;

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "controlbar";
  bool SkinBevel() const { return skinBevel_; }
  // The frame is the non-client area: a bar with a record makes its window again.
  void SetSkinBevel(bool value);

  // Looks the record up again.
  void GetSkinData();
  void ChangeSkinData();
  // Whether a record of the control-bar class is in use.
  bool Skinned() const { return look_.Record() != nullptr; }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void PaintControlFrame(TCanvas* canvas, TControl* control, const TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PaintFrame(HDC dc);

  TspSkinData* skinData_ = nullptr;
  bool skinBevel_ = false;
  SkinControls::TspBarSkin look_;
};

class TspSkinCoolBar : public TCoolBar, public TspSkinClient {
 public:
  explicit TspSkinCoolBar(TComponent* owner);
  ~TspSkinCoolBar() override;

  TspSkinData* SkinData() const { return skinData_; }
  void SetSkinData(TspSkinData* value);
  std::string SkinDataName = "controlbar";
  bool SkinBevel() const { return skinBevel_; }
  void SetSkinBevel(bool value);

  void GetSkinData();
  // Looks the record up and makes the window again, whatever SkinBevel says.
  void ChangeSkinData();
  bool Skinned() const { return look_.Record() != nullptr; }
  // The grip of a band in `R`, in the skin's grip pictures or lines.
  void DrawGrip(TCanvas* canvas, const TRect& R) { look_.DrawGrip(canvas, R, Vertical()); }

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override {}
  void ClientChangeSkinData() override { ChangeSkinData(); }
  void ClientSetSkinData(TspSkinData* value) override { SetSkinData(value); }
  // A form's relay passes the cool bar over; a skinned frame's re-skins it.
  bool ClientReachedByFormRelay() const override { return false; }
  std::string ClientRecordName() const override { return SkinDataName; }
  bool ClientRecordFits(const TspDataSkinControl& record) const override;

  void Dispatch(TMessage& message) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void PaintFrame(HDC dc);
  void PaintBands(HDC dc);

  TspSkinData* skinData_ = nullptr;
  bool skinBevel_ = true;
  SkinControls::TspBarSkin look_;
};
