// Skin picture files: safe names inside the skin's folder, loading by content, writing as BMP.

#include "skin/data/SkinPictures.h"

#include <filesystem>
#include <system_error>

#include "vcl/Bitmap.h"
#include "vcl/IniFiles.h"
#include "vcl/Jpeg.h"
#include "vcl/Stream.h"
#include "vcl/SysUtils.h"
#include "win32/AtomicFile.h"
#include "win32/Log.h"

namespace SkinData {

namespace {

// Turns a picture name from a skin into a bitmap. The name is checked and resolved to a path in
// the skin's folder, the file is read whole, and its leading bytes rather than its extension
// choose the decoder. LoadNamedPicture chains these steps and puts the INI file, section and key
// in front of a failure's message. Saving runs the other way, from bitmap to BMP bytes to an
// atomic file write. The SPUtils functions are a separate path that fills a plain TBitmap from
// JPEG data.
const platform::Logger kSkinPicturesLog("skin");

// Skins may use either separator; after this the checks and the component walk look for '/' alone.
std::string Slashed(const std::string& name) {
  std::string result = name;
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

}  // namespace

// These three queries accept null: no bitmap reads as empty and 0 x 0.
bool BitmapEmpty(const TspSkinBitmap* bitmap) { return !bitmap || bitmap->Empty(); }
int BitmapWidth(const TspSkinBitmap* bitmap) { return bitmap ? bitmap->Width() : 0; }
int BitmapHeight(const TspSkinBitmap* bitmap) { return bitmap ? bitmap->Height() : 0; }

// Judges the text alone and does not touch the disk. A component that is exactly ".." is refused
// wherever it stands, so "a/../b" fails although it would end inside the folder, while "..a" and
// "a..b" pass.
bool IsSafeSkinName(const std::string& name) {
  const std::string slashed = Slashed(name);
  if (slashed.empty() || slashed.front() == '/') return false;
  // "C:" and the like are absolute names on the platform the skins come from.
  if (slashed.size() >= 2 && slashed[1] == ':') return false;
  std::size_t start = 0;
  // For "a/.." the first pass compares "a" (0 to 1) and the second ".." (2 to 4), which refuses
  // the name. After a trailing slash start equals size(), where compare is still valid and sees an
  // empty component.
  while (start <= slashed.size()) {
    std::size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    if (slashed.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string ResolveSkinFile(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  // IsSafeSkinName would refuse an empty name too; testing it first gives the error its real
  // reason.
  if (name.empty()) throw EFOpenError("Cannot open file \"" + folder + "\": the name is empty");
  if (!IsSafeSkinName(name)) {
    kSkinPicturesLog.printf("refused picture name \"%s\": it leaves the skin's folder", name.c_str());
    throw EFOpenError("Cannot open file \"" + name + "\": the name leaves the skin's folder");
  }
  const std::string relative = Slashed(name);
  // The folder is joined as it stands, so this exact test needs it to end in a separator; the walk
  // further down adds its own.
  const std::string exact = folder + relative;
  // Shared by the lambdas and the directory walk, so that a failing file-system call answers false
  // instead of throwing. Each call overwrites it.
  std::error_code error;
  // Whatever stands under a picture's name is its file: the reader refuses a pipe or a device with
  // the reason, where passing it over would call it missing.
  const auto isEntry = [&error](const fs::path& path) {
    // The link itself is tested for existence, so a dangling link counts as an entry and the
    // reader gets to report it. is_directory follows links, so a link to a folder does not count.
    return fs::exists(fs::symlink_status(path, error)) && !fs::is_directory(path, error);
  };
  if (isEntry(exact)) return exact;

  // Skins written on a case-insensitive file system name their files in any case: each component
  // is the exact entry when there is one, else the one entry that matches without regard to case.
  fs::path current = folder.empty() ? fs::path(".") : fs::path(folder);
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string component = relative.substr(start, end - start);
    const bool last = end == relative.size();
    start = end + 1;
    if (component.empty() || component == ".") continue;
    // In "Pics/A.BMP" the component "Pics" has to be a directory and "A.BMP" anything but one, so
    // a folder and a file whose names differ only in case do not compete.
    const auto fits = [&](const fs::path& path) {
      return last ? isEntry(path) : fs::is_directory(path, error);
    };
    if (fits(current / component)) {
      current /= component;
      continue;
    }
    fs::path found;
    int matches = 0;
    // An unreadable directory sets error, ends the loop and counts as no match. fits writes to the
    // same error, but increment overwrites it before the condition reads it again.
    for (fs::directory_iterator it(current, error), stop; !error && it != stop; it.increment(error)) {
      if (!SameText(it->path().filename().string(), component) || !fits(it->path())) continue;
      found = it->path();
      ++matches;
    }
    // Directory order is unspecified, so taking the first match could load different pictures on
    // different machines. With "a.bmp" and "A.BMP" present, the name "A.bmp" gives two matches and
    // throws.
    if (matches > 1)
      throw EFOpenError("Cannot open file \"" + exact + "\": several files match the name without regard to case");
    if (matches == 0) throw EFOpenError("Cannot open file \"" + exact + "\". No such file or directory");
    current = found;
  }
  return current.string();
}

std::unique_ptr<TspSkinBitmap> LoadSkinBitmap(const std::string& path, SkinPictureFormats formats) {
  std::vector<std::uint8_t> bytes;
  platform::FileRefusal why;
  if (!platform::pictures::ReadWholeFile(path, bytes, why))
    throw EFOpenError("Cannot open file \"" + path + "\". " + why.Sentence());
  const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
  const bool bmp = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
  platform::pictures::PictureResult result;
  // BMP comes first because both format settings accept it. Under BmpOnly the JPEG test merely
  // chooses the wording of the error.
  if (bmp) {
    result = platform::pictures::DecodeBmp(bytes, path);
  } else if (formats == SkinPictureFormats::BmpOnly) {
    throw EInvalidGraphic(path + (jpeg ? ": a JPEG picture, and a stored skin carries BMP pictures only"
                                       : ": not a BMP picture"));
  } else if (jpeg) {
    result = platform::pictures::DecodeJpeg(bytes, path);
  } else {
    throw EInvalidGraphic(path + ": neither a BMP nor a JPEG picture");
  }
  if (!result) throw EInvalidGraphic(result.error.empty() ? path + ": the picture does not decode" : result.error);
  auto bitmap = std::make_unique<TspSkinBitmap>();
  bitmap->LoadFromPicture(*result.picture);
  return bitmap;
}

// Stream errors leave as EFOpenError and decoding errors as EInvalidGraphic, so a caller can still
// tell an unreadable file from a bad picture. Other exceptions pass through unchanged.
std::unique_ptr<TspSkinBitmap> LoadNamedPicture(const TCustomIniFile& ini, const std::string& folder,
                                                const std::string& section, const std::string& key,
                                                const std::string& name, SkinPictureFormats formats) {
  try {
    // ResolveSkinFile tests this as well, but its message would quote the folder as the file.
    if (name.empty()) throw EFOpenError("Cannot open file \"\": the name is empty");
    return LoadSkinBitmap(ResolveSkinFile(folder, name), formats);
  } catch (const EStreamError& error) {
    throw EFOpenError(ini.FileName() + ": [" + section + "] " + key + ": " + error.Message);
  } catch (const EInvalidGraphic& error) {
    throw EInvalidGraphic(ini.FileName() + ": [" + section + "] " + key + ": " + error.Message);
  }
}

void SaveBitmapAsBmp(TspSkinBitmap& bitmap, const std::string& path) {
  std::string error;
  // Encoding finishes before the path is touched, so a picture that cannot be encoded leaves an
  // existing file as it was.
  const auto bytes = platform::pictures::EncodeBmp(bitmap.ToPicture(), 24, &error);
  if (!bytes) throw EFCreateError("Cannot create file \"" + path + "\". " + error);
  const auto saved = platform::SaveFileAtomically(path, std::string(bytes->begin(), bytes->end()));
  if (!saved) throw EFCreateError("Cannot create file \"" + path + "\". " + saved.error);
}

}  // namespace SkinData

namespace SPUtils {

bool IsJpegFile(const std::string& fileName) {
  return fileName.find(".jpg") != std::string::npos || fileName.find(".jpeg") != std::string::npos;
}

void LoadFromJPegImage(TBitmap& bitmap, const TJPEGImage& image) { bitmap.LoadFromPicture(image.Picture()); }

void LoadFromJpegStream(TBitmap& bitmap, TStream& stream) {
  // Remembered so that a failed decode puts the stream back where the caller had it and another
  // reader can try the same bytes. The bitmap is assigned only after decoding succeeds.
  const std::int64_t start = stream.Position();
  TJPEGImage image;
  try {
    image.LoadFromStream(stream);
  } catch (...) {
    stream.Seek(start, soBeginning);
    throw;
  }
  LoadFromJPegImage(bitmap, image);
}

void LoadFromJpegFile(TBitmap& bitmap, const std::string& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromJpegStream(bitmap, stream);
}

}  // namespace SPUtils
