// TGraphic: the base of every picture kind (bitmap, icon, JPEG, PNG): size, emptiness,
// transparency, drawing on a canvas, and files and streams.
#pragma once

#include <string>

#include "vcl/Object.h"
#include "vcl/Stream.h"
#include "vcl/SysUtils.h"
#include "vcl/Types.h"

class TCanvas;

// Raised for picture data that cannot be read or a picture kind that is not known.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};
// Raised for an operation a picture cannot do (a scan line outside the bitmap, saving a kind that
// has no writer).
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};

// Raised for a resource the program does not have.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

class TGraphic : public TPersistent {
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  virtual void SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
  }
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool transparent);
  bool Modified() const { return modified_; }
  void SetModified(bool modified);

  // EFOpenError for a file that cannot be opened; EInvalidGraphic for content that cannot be read,
  // in which case the picture is unchanged.
  virtual void LoadFromFile(const std::string& fileName);
  // Through a temporary file, so that a failed save leaves an existing file as it was.
  virtual void SaveToFile(const std::string& fileName);
  // Reads the picture starting at the stream's position.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;

  TNotifyEvent OnChange;

 protected:
  friend class TCanvas;
  // Draws the picture into `rect` of the canvas, scaled to it.
  virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
  // Into a bitmap: drawn at its own size. Otherwise as TPersistent.
  void AssignTo(TPersistent* dest) const override;
  // Marks the picture modified and fires OnChange.
  virtual void Changed();

 private:
  bool transparent_ = false;
  bool modified_ = false;
};
