// The windowless skinned bases: the same skin binding, off-screen paint, blending, cursor and
// nine-part geometry as the windowed ones, without a window region or children to relay to.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/NinePartGeometry.h"
#include "skin/controls/SkinBinding.h"
#include "vcl/Controls.h"

class TspGraphicSkinControl : public TspSkinBinding<TGraphicControl> {
 public:
  explicit TspGraphicSkinControl(TComponent* owner) : TspSkinBinding<TGraphicControl>(owner) {}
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
