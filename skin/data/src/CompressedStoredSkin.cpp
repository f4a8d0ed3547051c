// TspCompressedStoredSkin: packing a loaded skin or a skin folder into one zlib stream, the .skn
// file layout, and the binary property that carries the stream in a form description.

#include "skin/data/CompressedStoredSkin.h"

#include <limits>
#include <vector>

#include "skin/data/IniValues.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinPictures.h"
#include "vcl/Bitmap.h"
#include "vcl/Filer.h"
#include "vcl/Graphic.h"
#include "vcl/IniFiles.h"
#include "vcl/ZLib.h"
#include "win32/Log.h"

using namespace SkinData;

namespace {

// Packs a skin into one zlib stream held in compressed_, and moves that stream to and from files
// and form descriptions. Both packers build the same payload: a version, the single pictures in
// PictureSlots order behind their flags, the count of active pictures, their images, and last the
// INI text. The new stream replaces the old one only once the payload is complete, so a failed
// packing keeps the previous skin. DeCompressToStream gives the payload back, while files add a
// version and a length in front of the compressed bytes.
const platform::Logger kCompressedStoredSkinLog("skin");

constexpr const char* kPackedPictures = "PICTURES";

// The flag before each single picture: 1 for none, 0 when a BMP image follows.
constexpr std::uint8_t kNoPicture = 1;
constexpr std::uint8_t kPictureFollows = 0;

// Adds no length of its own, so a reader must find the end of the image from the BMP data itself.
void WritePicture(TStream& payload, TspSkinBitmap& bitmap) {
  if (bitmap.Empty()) {
    payload.WriteByte(kNoPicture);
    return;
  }
  payload.WriteByte(kPictureFollows);
  bitmap.SaveToStream(payload);
}

// Active pictures have no empty flag: an empty one would write nothing and shift every later
// field of the payload.
void WriteActivePicture(TStream& payload, TspSkinBitmap* bitmap, int index) {
  // Checked before a byte is written; the exception leaves through the packer, whose payload is a
  // local, so compressed_ stays as it was.
  if (BitmapEmpty(bitmap))
    throw EInvalidGraphicOperation("Active picture " + std::to_string(index) +
                                   " is empty: a stored skin cannot carry an empty picture");
  bitmap->SaveToStream(payload);
}

// Writes neither length nor terminator, so the text must stay the last part of the payload, where
// it runs to the end.
void WriteText(TStream& payload, const std::string& text) {
  payload.WriteBuffer(text.data(), std::int64_t(text.size()));
}

std::unique_ptr<TMemoryStream> Compressed(TMemoryStream& payload) {
  auto compressed = std::make_unique<TMemoryStream>();
  ZCompressStream(payload, *compressed, TCompressionLevel::clMax);
  compressed->SetPosition(0);
  return compressed;
}

}  // namespace

namespace SkinData {

// Takes everything up to the end of the stream as data, since no length is stored. The bytes are
// read into a buffer before `data` is cleared, so a read that raises leaves the old content.
void ReadCompressedData(TStream& stream, TMemoryStream& data) {
  // A negative remainder counts as 0, as it would turn into a huge size in the cast below.
  const std::int64_t remaining = std::max<std::int64_t>(stream.Remaining(), 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
  stream.ReadBuffer(bytes.data(), remaining);
  data.Clear();
  data.WriteBuffer(bytes.data(), remaining);
  data.SetPosition(0);
}

void WriteCompressedData(TStream& stream, const TMemoryStream& data) {
  stream.WriteBuffer(data.Memory(), const_cast<TMemoryStream&>(data).Size());
}

}  // namespace SkinData

// The stream exists from the start and is only ever replaced by another one, so the methods use
// compressed_ without a null check.
TspCompressedStoredSkin::TspCompressedStoredSkin(TComponent* owner)
    : TComponent(owner), compressed_(std::make_unique<TMemoryStream>()) {}

TspCompressedStoredSkin::~TspCompressedStoredSkin() = default;

bool TspCompressedStoredSkin::GetEmpty() const { return compressed_->Size() == 0; }

// Each slot's pointer is dereferenced, so every slot must hold a bitmap object, though that bitmap
// may be empty.
void TspCompressedStoredSkin::LoadFromSkinData(TspSkinData& skinData) {
  TMemoryStream payload;
  payload.WriteInteger(kStoredSkinPayloadVersion);
  for (const TspSkinModel::PictureSlot& slot : TspSkinModel::PictureSlots())
    WritePicture(payload, *(skinData.*slot.bitmap));
  payload.WriteInteger(std::int32_t(skinData.ActivePictures.size()));
  for (std::size_t i = 0; i < skinData.ActivePictures.size(); ++i)
    WriteActivePicture(payload, skinData.ActivePictures[i].get(), int(i));
  TMemIniFile ini(std::string(), TMemIniStart::Empty);
  skinData.SaveToCustomIniFile(ini);
  TStringList lines;
  ini.GetStrings(lines);
  WriteText(payload, lines.Text());
  compressed_ = Compressed(payload);
}

// Packs straight from the files without building a TspSkinData. False means that the INI file was
// refused; a picture that is missing or not a BMP raises instead.
bool TspCompressedStoredSkin::LoadFromIniFile(const std::string& fileName) {
  TMemIniFile ini(fileName);
  if (!IsSkinIniFile(ini)) {
    kCompressedStoredSkinLog.printf("skin not packed: %s lacks a required section", fileName.c_str());
    return false;
  }
  // Everything goes into a payload of its own: a picture that fails leaves the old data in place.
  const std::string folder = ExtractFilePath(fileName);
  TMemoryStream payload;
  payload.WriteInteger(kStoredSkinPayloadVersion);
  for (const TspSkinModel::PictureSlot& slot : TspSkinModel::PictureSlots()) {
    const std::string name = ini.ReadString(kPackedPictures, slot.key, "");
    if (name.empty())
      payload.WriteByte(kNoPicture);
    else
      WritePicture(payload, *LoadNamedPicture(ini, folder, kPackedPictures, slot.key, name, SkinPictureFormats::BmpOnly));
  }
  TStringList names;
  SPUtils::ReadStrings1(ini, kPackedPictures, "activepictures", names);
  // Active pictures carry no flags, so this count alone tells a reader where they stop: three
  // names give a 3 followed by three images.
  payload.WriteInteger(names.Count());
  for (int i = 0; i < names.Count(); ++i)
    WriteActivePicture(
        payload,
        LoadNamedPicture(ini, folder, kPackedPictures, std::to_string(i), names[i], SkinPictureFormats::BmpOnly).get(), i);
  TStringList lines;
  // Packs the lines of the file itself, not the parsed sections.
  lines.LoadFromFile(fileName);
  WriteText(payload, lines.Text());
  compressed_ = Compressed(payload);
  return true;
}

// Appends to `stream` and leaves its position after the last byte, so a caller must seek back
// before reading. On failure the stream is cut back to the size it came with.
void TspCompressedStoredSkin::DeCompressToStream(TMemoryStream& stream) const {
  const std::int64_t start = stream.Size();
  try {
    // An earlier call leaves the position at the end of the compressed data.
    compressed_->SetPosition(0);
    TDecompressionStream inflater(*compressed_);
    stream.Seek(0, soEnd);
    std::uint8_t buffer[4096];
    for (;;) {
      const std::int64_t count = inflater.Read(buffer, sizeof buffer);
      if (count == 0) break;
      // Tested before the write and counted from `start`: with 1000 bytes already there, a size of
      // 5096 and a count of 4096, the sum compared is 8192.
      if (stream.Size() - start + count > kStoredSkinMaxPayload)
        throw EReadError("the compressed data inflates beyond " + std::to_string(kStoredSkinMaxPayload >> 20) +
                         " MB");
      stream.WriteBuffer(buffer, count);
    }
  } catch (const EZLibError& error) {
    stream.SetSize(start);
    throw EReadError("the compressed data does not inflate: " + error.Message);
  } catch (...) {
    stream.SetSize(start);
    throw;
  }
}

// Expects a 32-bit version, a 32-bit length and that many bytes; anything after them is ignored.
// Damaged data raises EReadError and keeps the old skin, but a version out of range is only logged
// and leaves the stored skin empty, so callers must check for that.
void TspCompressedStoredSkin::ReadCompressFile(TStream& stream, const std::string& source) {
  const auto fail = [&](const std::string& cause) { throw EReadError(source + ": " + cause); };
  stream.SetPosition(0);
  if (stream.Remaining() < 4) fail("the data ends inside its version");
  const std::int32_t version = stream.ReadInteger();
  if (version < kStoredSkinMinVersion || version > kStoredSkinMaxVersion) {
    kCompressedStoredSkinLog.printf("%s not read: its version %d is not one of %d to %d", source.c_str(), version, kStoredSkinMinVersion,
                kStoredSkinMaxVersion);
    compressed_ = std::make_unique<TMemoryStream>();
    return;
  }
  if (stream.Remaining() < 4) fail("the data ends inside the length of its compressed data");
  const std::int32_t length = stream.ReadInteger();
  if (length <= 0) fail("the length of its compressed data is " + std::to_string(length));
  const std::int64_t remaining = stream.Remaining();
  if (length > remaining)
    fail("its compressed data is said to be " + std::to_string(length) + " bytes long but only " +
         std::to_string(remaining) + " follow");
  auto data = std::make_unique<TMemoryStream>();
  data->CopyFrom(stream, length);
  data->SetPosition(0);
  compressed_ = std::move(data);
}

void TspCompressedStoredSkin::LoadFromCompressStream(TStream& stream) {
  ReadCompressFile(stream, Name().empty() ? std::string("compressed skin stream") : Name());
}

void TspCompressedStoredSkin::LoadFromCompressFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  ReadCompressFile(file, fileName);
}

// An empty skin writes nothing, so a file already there keeps its content.
void TspCompressedStoredSkin::SaveToCompressFile(const std::string& fileName) const {
  if (GetEmpty()) {
    kCompressedStoredSkinLog.printf("%s not written: the stored skin is empty", fileName.c_str());
    return;
  }
  const std::int64_t size = compressed_->Size();
  // The length field is a signed 32-bit number.
  if (size > std::numeric_limits<std::int32_t>::max())
    throw EWriteError("Cannot write \"" + fileName + "\": the compressed skin is too large");
  TMemoryStream file;
  file.WriteInteger(kStoredSkinFileVersion);
  file.WriteInteger(std::int32_t(size));
  WriteCompressedData(file, *compressed_);
  file.SaveToFile(fileName);
}

void TspCompressedStoredSkin::ReadData(TStream& stream) { ReadCompressedData(stream, *compressed_); }

void TspCompressedStoredSkin::WriteData(TStream& stream) { WriteCompressedData(stream, *compressed_); }

void TspCompressedStoredSkin::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  // The last argument has the property written even when there is no data.
  filer.DefineBinaryProperty(
      "CompressedData", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
  // An empty text is left out of the form description. The callbacks refer to the member itself,
  // so they stay valid after this helper returns.
  const auto text = [&filer](const char* name, std::string& value) {
    filer.DefineProperty(
        name, [&value](TReader& reader) { value = reader.ReadString(); },
        [&value](TWriter& writer) { writer.WriteString(value); }, !value.empty());
  };
  text("Description", Description);
  text("FileName", fileName_);
  text("CompressedFileName", compressedFileName_);
}
