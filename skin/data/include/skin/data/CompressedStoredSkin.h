// TspCompressedStoredSkin: a whole skin (pictures as BMP images and the INI text) packed into one
// zlib stream, held by a component, read from and written to a compressed skin file (.skn).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vcl/Component.h"
#include "vcl/Stream.h"

class TspSkinData;
class TCustomIniFile;

namespace SkinData {

// The .skn file: int32 version, int32 N, then N bytes of zlib data (all little-endian).
inline constexpr std::int32_t kStoredSkinFileVersion = 2;
// The inflated payload starts with its own version; both versions above this are not read, nor
// a file version below kStoredSkinMinVersion (a payload version below 0 reads as 0).
inline constexpr std::int32_t kStoredSkinPayloadVersion = 2;
inline constexpr std::int32_t kStoredSkinMinVersion = 0;
inline constexpr std::int32_t kStoredSkinMaxVersion = 3;
// A payload never inflates beyond this: a small file must not fill the memory.
inline constexpr std::int64_t kStoredSkinMaxPayload = std::int64_t(256) << 20;

// The binary property CompressedData: exactly the zlib bytes, no header. The reader replaces
// `data` by every byte of `stream` from its position; the writer writes all of `data`.
void ReadCompressedData(TStream& stream, TMemoryStream& data);
void WriteCompressedData(TStream& stream, const TMemoryStream& data);

}  // namespace SkinData

class TspCompressedStoredSkin : public TComponent {
 public:
  explicit TspCompressedStoredSkin(TComponent* owner);
  ~TspCompressedStoredSkin() override;

  // True when it holds no compressed data.
  bool GetEmpty() const;
  // The zlib data of the payload, without the file header.
  const TMemoryStream& CompressedStream() const { return *compressed_; }

  // Packs a loaded skin: its five pictures, its active pictures and the INI text that
  // SaveToCustomIniFile writes. Raises EInvalidGraphicOperation for an empty active picture (a
  // stored skin cannot carry one); the component then keeps what it held.
  void LoadFromSkinData(TspSkinData& skinData);
  // Packs a skin folder: its BMP pictures and the INI file's own lines. Returns false, keeping
  // what it held, when the file is not a skin INI file (a required section is missing). A picture
  // that is missing, unsafe, not a BMP file or does not decode raises EFOpenError or
  // EInvalidGraphic naming the INI file, the key and the picture; the component keeps what it held.
  bool LoadFromIniFile(const std::string& fileName);

  // Appends the inflated payload to `stream`. EReadError when the data is damaged or truncated
  // or inflates beyond kStoredSkinMaxPayload; `stream` then holds what it held before.
  void DeCompressToStream(TMemoryStream& stream) const;
  // Reads the compressed-file layout from the start of `stream`. A version above 3 leaves the
  // component empty. A length that is not positive or runs past the end raises EReadError naming
  // the cause, and the component keeps what it held.
  void LoadFromCompressStream(TStream& stream);
  // The same from a file; errors name the file (EFOpenError when it cannot be opened).
  void LoadFromCompressFile(const std::string& fileName);
  // Writes version 2, the length and the data through a temporary file and a rename (a failed
  // write raises EFCreateError and keeps the old file). Writes nothing when empty.
  void SaveToCompressFile(const std::string& fileName) const;

  // Free text for whoever places the component.
  std::string Description;
  // The INI file the skin was packed from and the .skn file it was read from. Packing or
  // reading when they are set is a designer's convenience: at run time the setters only store.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& value) { fileName_ = value; }
  const std::string& CompressedFileName() const { return compressedFileName_; }
  void SetCompressedFileName(const std::string& value) { compressedFileName_ = value; }

  // The published data: CompressedData (always written), Description, FileName and
  // CompressedFileName.
  void DefineProperties(TFiler& filer) override;
  void ReadData(TStream& stream);
  void WriteData(TStream& stream);

 private:
  // Reads the file layout; `source` names the stream in errors.
  void ReadCompressFile(TStream& stream, const std::string& source);

  std::unique_ptr<TMemoryStream> compressed_;
  std::string fileName_;
  std::string compressedFileName_;
};
