// TPicture: holds one picture of any registered kind, chosen by file extension when loading, and
// hands out its graphic as a bitmap or an icon on demand.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "vcl/Graphic.h"

class TBitmap;
class TIcon;

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;

  // A picture (a copy of its graphic), any registered graphic (copied likewise), or null (empty).
  void Assign(const TPersistent* source) override;

  // The graphic held; null when empty.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of `graphic` (of the same class); null empties the picture. EInvalidGraphic for a
  // graphic class that is not registered.
  void SetGraphic(const TGraphic* graphic);
  // The graphic as a bitmap: an empty one replaces a graphic of another kind.
  TBitmap* Bitmap();
  void SetBitmap(const TBitmap* bitmap);
  // The graphic as an icon: an empty one replaces a graphic of another kind.
  TIcon* Icon();
  void SetIcon(const TIcon* icon);

  int Width() const;
  int Height() const;

  // The kind comes from the extension (case ignored): EInvalidGraphic "Unknown picture file
  // extension (.<ext>)" for one that is not registered. A file that cannot be read leaves the
  // picture as it was.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  // Adds a picture kind for an extension ("png"); a later registration of the same extension wins.
  template <class T>
  static void RegisterFileFormat(const std::string& extension, const std::string& description) {
    RegisterFormat(extension, description, typeid(T), [] { return std::unique_ptr<TGraphic>(new T()); });
  }
  // "All (*.bmp;*.ico;...)|..." filter text of the registered kinds.
  static std::string GraphicFilter();

  TNotifyEvent OnChange;

 protected:
  // Into a bitmap or any graphic: the held graphic assigned to it.
  void AssignTo(TPersistent* dest) const override;
  virtual void Changed();

 private:
  using Factory = std::unique_ptr<TGraphic> (*)();
  static void RegisterFormat(const std::string& extension, const std::string& description,
                             const std::type_info& type, Factory factory);
  static std::unique_ptr<TGraphic> NewGraphicLike(const TGraphic& graphic);
  void Hold(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> graphic_;
};
