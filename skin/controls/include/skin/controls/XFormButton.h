// The form-style button: a push button that, without a skin record, draws itself from pictures
// the form supplies (normal, active, pressed), takes the normal picture's size and its outline
// from a mask; with a record it is an ordinary skinned push button.
#pragma once

#include <memory>

#include "skin/controls/Button.h"

class TspSkinXFormButton : public TspSkinButton {
 public:
  explicit TspSkinXFormButton(TComponent* owner);
  ~TspSkinXFormButton() override;

  TBitmap* DefImage() const { return defImage_.get(); }
  // A non-empty picture also gives the button's default size.
  void SetDefImage(TBitmap* value);
  TBitmap* DefActiveImage() const { return defActiveImage_.get(); }
  void SetDefActiveImage(TBitmap* value) { defActiveImage_->Assign(value); }
  TBitmap* DefDownImage() const { return defDownImage_.get(); }
  void SetDefDownImage(TBitmap* value) { defDownImage_->Assign(value); }
  TBitmap* DefMask() const { return defMask_.get(); }
  void SetDefMask(TBitmap* value);
  TColor DefActiveFontColor = TColor(0);
  TColor DefDownFontColor = TColor(0);

  // No skin record and a normal picture: the button is drawn from the pictures.
  bool PictureMode();

  void SetBounds(int left, int top, int width, int height) override;
  void ChangeSkinData() override;
  void SetControlRegion() override;

 protected:
  void Loaded() override;
  void CreateControlDefaultImage(TBitmap* B) override;

 private:
  void DrawDefaultButton(TCanvas* C);

  std::unique_ptr<TBitmap> defImage_, defActiveImage_, defDownImage_, defMask_;
  // The window has a region cut from DefMask.
  bool maskRegion_ = false;
};
