// The windowless skinned bases: the same skin binding, off-screen paint, blending, cursor and
// nine-part geometry as the windowed ones, without a window region or children to relay to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/NinePartGeometry.h"
#include "skin/controls/SkinClient.h"
#include "vcl/Controls.h"

class TspGraphicSkinControl : public TGraphicControl, public TspSkinClient {
 public:
  explicit TspGraphicSkinControl(TComponent* owner);

  bool AlphaBlend() const { return alphaBlend_; }
  virtual void SetAlphaBlend(bool value);
  std::uint8_t AlphaBlendValue() const { return alphaBlendValue_; }
  virtual void SetAlphaBlendValue(std::uint8_t value);
  TspSkinData* SkinData() const { return skinData_; }
  virtual void SetSkinData(TspSkinData* value);
  std::string SkinDataName;
  bool UseSkinCursor = false;
  bool DrawDefault = true;
  std::string AreaName;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  virtual void GetSkinData();
  virtual void ChangeSkinData();
  virtual void BeforeChangeSkinData() { SkinRecordIndex = -1; }

  int SkinRecordIndex = -1;
  int SkinCursorIndex = -1;

  TspSkinData* ClientSkinData() const override { return skinData_; }
  void ClientBeforeChangeSkinData() override { BeforeChangeSkinData(); }
  void ClientChangeSkinData() override { ChangeSkinData(); }

  void Dispatch(TMessage& message) override;

 protected:
  virtual void CreateControlDefaultImage(TBitmap*) {}
  virtual void CreateControlSkinImage(TBitmap*) {}
  void Paint() override;
  void Notification(TComponent* component, TOperation operation) override;
  void ApplySkinCursor();

  TspSkinData* skinData_ = nullptr;

 private:
  bool alphaBlend_ = false;
  std::uint8_t alphaBlendValue_ = 200;
};

class TspGraphicSkinCustomControl : public TspGraphicSkinControl {
 public:
  explicit TspGraphicSkinCustomControl(TComponent* owner);

  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value);
  bool UseSkinFont = true;
  int DefaultWidth() const { return defaultWidth_; }
  void SetDefaultWidth(int value);
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value);

  void GetSkinData() override;
  void ChangeSkinData() override;
  void SetBounds(int left, int top, int width, int height) override;
  virtual void DefaultFontChange() {}
  virtual void CalcSize(int& W, int& H);
  int GetResizeMode() const { return Face.GetResizeMode(); }
  TRect GetNewRect(const TRect& R) const { return Face.GetNewRect(R, Width(), Height()); }
  int GetRealClientLeft() const { return Face.NewClientPartRect.left; }
  int GetRealClientTop() const { return Face.NewClientPartRect.top; }
  int GetRealClientWidth() const { return Face.NewClientPartRect.right - Face.NewClientPartRect.left; }
  int GetRealClientHeight() const { return Face.NewClientPartRect.bottom - Face.NewClientPartRect.top; }

  SkinControls::TspNinePartGeometry Face;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R);

 private:
  int defaultWidth_ = 0;
  int defaultHeight_ = 0;
  std::unique_ptr<TFont> defaultFont_;
};
