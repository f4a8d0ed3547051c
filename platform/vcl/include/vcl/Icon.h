// TIcon: an icon handle owned as a picture: loaded from icon files and streams, drawn through its
// mask, assigned to bitmaps.
#pragma once

#include <string>

#include "vcl/Graphic.h"
#include "win32/Icons.h"

class TIcon : public TGraphic {
 public:
  TIcon();
  ~TIcon() override;

  // From another icon: a copy of its handle.
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return handle_ == nullptr; }
  // The image's size; the size wanted from the next file when empty (32 by default).
  int Width() const override;
  int Height() const override;
  // The size to pick from a file that holds several; the loaded image keeps its own.
  void SetWidth(int width) override { requestedWidth_ = width; }
  void SetHeight(int height) override { requestedHeight_ = height; }
  // Icons always draw through their mask.
  bool Transparent() const override { return true; }

  HICON Handle() const { return handle_; }
  // Adopts the icon, which the TIcon then destroys.
  void SetHandle(HICON icon);
  // Gives the handle to the caller, who destroys it; the icon becomes empty.
  HICON ReleaseHandle();

  // An icon file from the stream's position to its end: the image of the wanted size with the
  // most colours, else the largest. EInvalidGraphic for data that is not an icon file.
  void LoadFromStream(TStream& stream) override;
  // An icon file with this one image.
  void SaveToStream(TStream& stream) override;
  // One of the program's own icons by name; EResNotFound when there is none.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);

 protected:
  void Draw(TCanvas* canvas, const TRect& rect) override;
  // Into a bitmap: 32 bits of the icon's size, transparent pixels with alpha 0.
  void AssignTo(TPersistent* dest) const override;

 private:
  void AdoptFile(const platform::pictures::IconFile& file);
  HICON handle_ = nullptr;
  int requestedWidth_ = kIconSize;
  int requestedHeight_ = kIconSize;
};
