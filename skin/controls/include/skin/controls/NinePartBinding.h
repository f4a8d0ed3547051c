// What both nine-part skinned bases share over their skin binding: the copied face geometry, the
// default font and sizes of the unskinned look, sizes the face forces on SetBounds and on a skin
// change, and the face composed from the skin picture.
#pragma once

#include <memory>

#include "skin/controls/NinePartGeometry.h"
#include "skin/controls/SkinClient.h"
#include "skin/controls/SkinPaint.h"
#include "skin/data/Forward.h"
#include "vcl/Bitmap.h"
#include "vcl/GraphicsObjects.h"

template <class Base>
class TspNinePartBinding : public Base {
 public:
  explicit TspNinePartBinding(TComponent* owner) : Base(owner), defaultFont_(std::make_unique<TFont>()) {
    defaultFont_->SetName("Arial");
    defaultFont_->SetStyle({});
    defaultFont_->SetHeight(14);
    defaultFont_->OnChange = [this](TObject*) {
      DefaultFontChange();
      if (this->SkinRecordIndex == -1) this->Repaint();
    };
  }
  ~TspNinePartBinding() override { defaultFont_->OnChange = nullptr; }

  bool ClientRecordFits(const TspDataSkinControl& record) const override {
    return SkinControls::IsCustomControlRecord(record);
  }

  TFont* DefaultFont() const { return defaultFont_.get(); }
  void SetDefaultFont(const TFont* value) {
    defaultFont_->Assign(value);
    DefaultFontChange();
  }
  bool UseSkinFont = true;
  int DefaultWidth() const { return defaultWidth_; }
  // Stored always; applied only while unskinned.
  void SetDefaultWidth(int value) {
    defaultWidth_ = value;
    if (this->SkinRecordIndex == -1 && value > 0) this->SetWidth(value);
  }
  int DefaultHeight() const { return defaultHeight_; }
  void SetDefaultHeight(int value) {
    defaultHeight_ = value;
    if (this->SkinRecordIndex == -1 && value > 0) this->SetHeight(value);
  }

  void GetSkinData() override {
    Base::GetSkinData();
    if (this->SkinRecordIndex != -1) Face.Load(*this->skinData_, this->SkinRecordIndex, UsesMask(), this->SkinCursorIndex);
  }
  void ChangeSkinData() override {
    GetSkinData();
    this->ApplySkinCursor();
    const int oldW = this->Width(), oldH = this->Height();
    if (this->SkinRecordIndex == -1) {
      if (defaultWidth_ > 0) this->SetWidth(defaultWidth_);
      if (defaultHeight_ > 0) this->SetHeight(defaultHeight_);
    } else {
      int w = this->Width(), h = this->Height();
      CalcSize(w, h);
      if (w != this->Width()) this->SetWidth(w);
      if (h != this->Height()) this->SetHeight(h);
    }
    if (this->SkinRecordIndex == -1 || (this->Width() == oldW && this->Height() == oldH)) FaceChanged();
  }
  void SetBounds(int left, int top, int width, int height) override {
    GetSkinData();
    const bool changed = this->SkinRecordIndex != -1 && (width != this->Width() || height != this->Height());
    if (changed) {
      CalcSize(width, height);
      if (Face.SkinResizeMode == 0) Face.NewClientPartRect = Face.ClientPartRect;
    }
    top = SkinControls::CentredTop(this->Parent(), top, height);
    Base::SetBounds(left, top, width, height);
    if (changed) FaceChanged();
    if (this->SkinRecordIndex != -1 && Face.ClientStretch) ClientStretchResized();
  }
  virtual void DefaultFontChange() {}
  virtual void CalcSize(int& W, int& H) { Face.CalcSize(this->SkinRecordIndex != -1, W, H); }
  int GetResizeMode() const { return Face.GetResizeMode(); }
  TRect GetNewRect(const TRect& R) const { return Face.GetNewRect(R, this->Width(), this->Height()); }
  int GetRealClientLeft() const { return Face.NewClientPartRect.left; }
  int GetRealClientTop() const { return Face.NewClientPartRect.top; }
  int GetRealClientWidth() const { return Face.NewClientPartRect.right - Face.NewClientPartRect.left; }
  int GetRealClientHeight() const { return Face.NewClientPartRect.bottom - Face.NewClientPartRect.top; }

  SkinControls::TspNinePartGeometry Face;

 protected:
  // Whether the record's mask picture matters (only a window can take a region).
  virtual bool UsesMask() const { return false; }
  // The face's size or skin changed: repaint (and, with a window, cut the region again).
  virtual void FaceChanged() { this->Repaint(); }
  // A stretched client looks different at every size.
  virtual void ClientStretchResized() {}
  void CreateControlDefaultImage(TBitmap* B) override {
    B->Canvas()->Brush()->SetColor(clBtnFace);
    B->Canvas()->FillRect(Rect(0, 0, B->Width(), B->Height()));
  }
  // A record of another class, or one whose picture is missing, paints the default fill.
  void CreateControlSkinImage(TBitmap* B) override {
    if (!Face.SkinPicture) {
      CreateControlDefaultImage(B);
      return;
    }
    CreateSkinControlImage(B, Face.SkinPicture, Face.SkinPictureRect);
  }
  virtual void CreateSkinControlImage(TBitmap* B, TBitmap* picture, const TRect& R) {
    Face.Compose(B, picture, R, this->Width(), this->Height(), true);
  }

 private:
  int defaultWidth_ = 0;
  int defaultHeight_ = 0;
  std::unique_ptr<TFont> defaultFont_;
};
