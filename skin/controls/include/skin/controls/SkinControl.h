// The windowed skinned control bases: TspSkinControl binds a control to a skin record by name and
// paints it off-screen (blended over its parent when asked); TspSkinCustomControl draws a
// nine-part face, sizes the control to what the face allows and cuts its window region.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/controls/NinePartGeometry.h"
#include "skin/controls/SkinBinding.h"
#include "vcl/Controls.h"

class TspSkinData;

class TspSkinControl : public TspSkinBinding<TCustomControl> {
 public:
  explicit TspSkinControl(TComponent* owner) : TspSkinBinding<TCustomControl>(owner) {}

  // A blended control also passes the change on to its children.
  void CheckParentBackground() override;
  // Sends WM_CHECKPARENTBG to every child, creating the windows of windowed children first.
  void CheckControlsBackground();

  bool InWMPaint = false;

  void Dispatch(TMessage& message) override;
};

class TspSkinCustomControl : public TspSkinControl {
 public:
  explicit TspSkinCustomControl(TComponent* owner);
  ~TspSkinCustomControl() override;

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
  virtual void SetControlRegion();
  int GetResizeMode() const { return Face.GetResizeMode(); }
  TRect GetNewRect(const TRect& R) const { return Face.GetNewRect(R, Width(), Height()); }
  int GetRealClientLeft() const { return Face.NewClientPartRect.left; }
  int GetRealClientTop() const { return Face.NewClientPartRect.top; }
  int GetRealClientWidth() const { return Face.NewClientPartRect.right - Face.NewClientPartRect.left; }
  int GetRealClientHeight() const { return Face.NewClientPartRect.bottom - Face.NewClientPartRect.top; }
  // The window region that the control last gave its window (the window owns it), or null.
  HRGN WindowRegion() const { return windowRegion_; }

  SkinControls::TspNinePartGeometry Face;
  bool BorderStripPaint = false;
  bool DrawSkinClient = true;

 protected:
  void CreateControlDefaultImage(TBitmap* B) override;
  void CreateControlSkinImage(TBitmap* B) override;
  void CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R);
  void CreateControlRegion();
  void Paint() override;
  void CreateWnd() override;

 private:
  void PaintBorderStrips();
  void DefaultFontChanged(TObject*);

  int defaultWidth_ = 0;
  int defaultHeight_ = 0;
  std::unique_ptr<TFont> defaultFont_;
  HRGN windowRegion_ = nullptr;
};
