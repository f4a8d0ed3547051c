// TspSkinData and the compressed stored skin: reading a payload into a new model and swapping it
// in with the skin-change messages, the .skn file in both directions, and the published reference.

#include <span>

#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/IniValues.h"
#include "skin/data/SkinData.h"
#include "vcl/Bitmap.h"
#include "vcl/IniFiles.h"
#include "win32/Log.h"
#include "win32/Pictures.h"

using namespace SkinData;

namespace {

const platform::Logger kSkinDataStoredLog("skin");

// A BMP file image is at least its file header and the smallest information header.
constexpr std::int64_t kSmallestBmpImage = 14 + 12;

// Reads the payload's fields in order; every read is checked against the bytes that remain and a
// failure raises EReadError naming the source, the field and the cause.
class PayloadReader {
 public:
  PayloadReader(const TMemoryStream& payload, std::string source)
      : data_(payload.Memory(), std::size_t(const_cast<TMemoryStream&>(payload).Size())), source_(std::move(source)) {}

  [[noreturn]] void Fail(const std::string& cause) const { throw EReadError(source_ + ": " + cause); }

  std::int64_t Remaining() const { return std::int64_t(data_.size() - position_); }

  std::int32_t Integer(const std::string& what) {
    if (Remaining() < 4) Fail("the data ends inside " + what);
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t(data_[position_ + std::size_t(i)]) << (8 * i);
    position_ += 4;
    return std::int32_t(value);
  }

  // The empty flag (1 = empty; the writer writes 0 before a picture), then the picture.
  std::unique_ptr<TspSkinBitmap> Picture(const std::string& what) {
    if (Remaining() < 1) Fail("the data ends before " + what);
    if (data_[position_++] != 0) return std::make_unique<TspSkinBitmap>();
    return Bitmap(what);
  }

  // One BMP file image, sized by its own file header.
  std::unique_ptr<TspSkinBitmap> Bitmap(const std::string& what) {
    const platform::pictures::PictureResult result = platform::pictures::DecodeBmpAt(data_, position_, what);
    if (!result) Fail(result.error);
    auto bitmap = std::make_unique<TspSkinBitmap>();
    bitmap->LoadFromPicture(*result.picture);
    return bitmap;
  }

  std::string Rest() {
    std::string text(reinterpret_cast<const char*>(data_.data() + position_), data_.size() - position_);
    position_ = data_.size();
    return text;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
  std::string source_;
};

// Which single pictures a payload version holds, in PictureSlots order: version 0 (and below)
// picture and mask, 1 adds the roll-up pair, 3 the inactive picture, 2 holds all five.
bool VersionHolds(std::int32_t version, const std::string& key) {
  if (key == "inactivepicture") return version == 2 || version == 3;
  if (key == "rolluppicture" || key == "rollupmask") return version == 1 || version == 2;
  return true;
}

std::unique_ptr<TMemoryStream> Inflated(const TspCompressedStoredSkin& stored, const std::string& source) {
  auto payload = std::make_unique<TMemoryStream>();
  try {
    stored.DeCompressToStream(*payload);
  } catch (const EReadError& error) {
    throw EReadError(source + ": " + error.Message);
  }
  payload->SetPosition(0);
  return payload;
}

std::string SourceName(const TspCompressedStoredSkin& stored) {
  if (!stored.CompressedFileName().empty()) return stored.CompressedFileName();
  return stored.Name().empty() ? std::string("stored skin") : "stored skin " + stored.Name();
}

}  // namespace

bool TspSkinData::LoadStoredSkinPayload(const TMemoryStream& payload, const std::string& source) {
  PayloadReader reader(payload, source);
  const std::int32_t version = reader.Integer("its version");
  if (version > kStoredSkinMaxVersion) {
    kSkinDataStoredLog.printf("%s not loaded: its payload version %d is above %d", source.c_str(), version, kStoredSkinMaxVersion);
    return false;
  }
  // Read everything first: an error leaves this skin, its flags and the cursor slots untouched.
  auto staged = std::make_unique<TspSkinData>(nullptr);
  staged->staging_ = true;
  for (const PictureSlot& slot : PictureSlots())
    if (VersionHolds(version, slot.key)) staged.get()->*slot.bitmap = reader.Picture(std::string("the ") + slot.key);
  const std::int32_t count = reader.Integer("the active picture count");
  if (count < 0 || count > reader.Remaining() / kSmallestBmpImage)
    reader.Fail("an active picture count of " + std::to_string(count) + " does not fit the " +
                std::to_string(reader.Remaining()) + " bytes that remain");
  for (std::int32_t i = 0; i < count; ++i)
    staged->ActivePictures.push_back(reader.Bitmap("active picture " + std::to_string(i)));

  TStringList lines;
  lines.SetText(reader.Rest());
  TMemIniFile ini(source, TMemIniStart::Empty);
  ini.SetStrings(lines);
  // Every packer writes the required sections: without them the text was cut short or damaged.
  if (!IsSkinIniFile(ini)) reader.Fail("its INI text lacks a required section");
  staged->ReadVersionAndPictureNames(ini);
  SPUtils::ReadStrings1(ini, "PICTURES", "activepictures", *staged->ActivePictureNames);
  staged->ReadRecords(ini);
  // No cursors come with a stored skin: the slots keep this skin's cursors, and where they start.
  staged->startcursorindex = startcursorindex;
  SwapIn(*staged);
  return true;
}

bool TspSkinData::LoadCompressedStoredSkin(const TspCompressedStoredSkin* stored) {
  if (!stored || stored->GetEmpty()) return false;
  const std::string source = SourceName(*stored);
  return LoadStoredSkinPayload(*Inflated(*stored, source), source);
}

bool TspSkinData::LoadFromCompressedFile(const std::string& fileName) {
  TspCompressedStoredSkin stored(nullptr);
  stored.LoadFromCompressFile(fileName);
  if (stored.GetEmpty()) return false;
  return LoadStoredSkinPayload(*Inflated(stored, fileName), fileName);
}

void TspSkinData::SaveToCompressedFile(const std::string& fileName) {
  TspCompressedStoredSkin stored(nullptr);
  stored.LoadFromSkinData(*this);
  stored.SaveToCompressFile(fileName);
}

void TspSkinData::SetCompressedStoredSkin(TspCompressedStoredSkin* value) {
  if (compressedStoredSkin_ != value) {
    if (compressedStoredSkin_) compressedStoredSkin_->RemoveFreeNotification(this);
    if (value) value->FreeNotification(this);
  }
  compressedStoredSkin_ = value;
  if (value) LoadCompressedStoredSkin(value);
}
