// The compressed stored skin: packing a loaded skin or a skin folder, the .skn file and the
// component's binary data in both directions, the payload versions, malformed files (a clean error,
// the previous skin kept, nothing sent), saves that never lose the old file, and the reference on
// the skin data.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "skin/data/CompressedStoredSkin.h"
#include "skin/data/SkinDescription.h"
#include "skin/data/SkinMessages.h"
#include "skintest/RecordingCursorSlots.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "vcl/Bitmap.h"
#include "vcl/Colors.h"
#include "vcl/Filer.h"
#include "vcl/Graphic.h"
#include "vcl/Strings.h"
#include "vcl/ZLib.h"
#include "win32/AtomicFile.h"

using skintest::MarkedPicture;
using skintest::PictureSpec;
using skintest::SkinBuilder;

namespace {

// All five pictures, three active pictures (one named in another case than its file), objects,
// controls and areas.
SkinBuilder FullSkin() {
  // Entry 2 names the file of a2.bmp in capitals. Packing has to find it regardless of case and
  // still keep the name as written.
  SkinBuilder builder = skintest::RichSkin();
  builder.Picture("inactive.bmp", MarkedPicture(30, 20, 0x808000), "inactivepicture")
      .Picture("Roll Up.bmp", MarkedPicture(30, 6, 0x0000FF), "rolluppicture")
      .Picture("rollmask.bmp", MarkedPicture(30, 6, 0xFFFFFF), "rollupmask")
      .ActivePicture("a1.bmp", MarkedPicture(5, 9, 0x123456))
      .ActivePicture("a2.bmp", MarkedPicture(7, 3, 0xABCDEF))
      .Set("PICTURES", "2", "A2.BMP");
  return builder;
}

std::vector<std::uint32_t> Pixels(TBitmap* bitmap) {
  // An empty bitmap gives an empty list without being converted, so a picture absent from both
  // skins compares as equal.
  return bitmap->Empty() ? std::vector<std::uint32_t>{} : bitmap->ToPicture().pixels;
}

// The pixels of the five pictures, then of the active pictures in order.
std::vector<std::vector<std::uint32_t>> AllPixels(const TspSkinData& skin) {
  std::vector<std::vector<std::uint32_t>> all;
  // The slots hold pointers to members, so this loop follows the model's own list of pictures and
  // its order.
  for (const auto& slot : TspSkinModel::PictureSlots()) all.push_back(Pixels((skin.*slot.bitmap).get()));
  for (const auto& bitmap : skin.ActivePictures) all.push_back(Pixels(bitmap.get()));
  return all;
}

// Descriptions and pixels are compared separately, so a failure tells whether the records or the
// pictures differ.
void ExpectSameSkin(const TspSkinData& expected, const TspSkinData& actual) {
  EXPECT_EQ(SkinData::DescribeSkin(expected), SkinData::DescribeSkin(actual));
  EXPECT_EQ(AllPixels(expected), AllPixels(actual));
}

// Lowest byte first: 2 becomes 02 00 00 00 and -1 becomes four bytes of FF. The cast to unsigned
// keeps the sign out of the shift.
std::string Int32(std::int32_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out += char((std::uint32_t(value) >> (8 * i)) & 0xFF);
  return out;
}

// Gives the bare zlib stream, without the version and length that a file puts before it.
std::string Deflated(const std::string& payload) {
  TStringStream in(payload), out;
  ZCompressStream(in, out, TCompressionLevel::clMax);
  return out.DataString();
}

// A file is a version, the byte count of the compressed data, and then the data. The count is
// taken from the real size here, so tests that need a wrong one put the file together themselves.
std::string SknFile(const std::string& zlib, std::int32_t version = 2) {
  return Int32(version) + Int32(std::int32_t(zlib.size())) + zlib;
}

// An empty flag, then the picture unless there is none.
std::string Flagged(const PictureSpec* spec) {
  // An absent picture takes a single byte and has no length or name, so a reader can find the next
  // field only by reading this flag.
  return spec ? std::string(1, '\0') + skintest::EncodePicture(*spec) : std::string(1, '\1');
}

// The width serves as a label: it tells the tests which picture ended up in which slot.
PictureSpec Sized(int width) { return MarkedPicture(width, 5, 0x336699); }

// Names the form picture, the mask and one active picture but no inactive or roll-up one, even
// when the payload holds them. The pictures are thus found by their place in the payload, not by
// this text.
const std::string kIniText =
    "[VERSION]\r\nskinname=hand made\r\n[PICTURES]\r\npicture=p.bmp\r\nmask=m.bmp\r\nactivepicturescount=1\r\n"
    "0=a.bmp\r\n[FORMINFO]\r\nborderwidth=1\r\n[SKINOBJECTS]\r\ncount=0\r\n[SKINCONTROLS]\r\ncount=1\r\n"
    "0=b:button\r\n";

// A payload written by hand: the pictures a version holds (widths 10 to 14), one active picture
// of width 4, then `ini`.
std::string Payload(std::int32_t version, const std::string& ini = kIniText) {
  // Widths 10, 11, 12, 13 and 14 in the order in which version 2 stores them.
  const PictureSpec picture = Sized(10), inactive = Sized(11), mask = Sized(12), rollUp = Sized(13),
                    rollUpMask = Sized(14);
  std::string payload = Int32(version) + Flagged(&picture);
  // Version 3 adds the inactive picture, version 1 the two roll-up pictures, version 2 all three;
  // other numbers hold just the form picture and the mask. The fields carry no tags, so leaving
  // one out moves everything after it.
  if (version == 2 || version == 3) payload += Flagged(&inactive);
  payload += Flagged(&mask);
  if (version == 1 || version == 2) payload += Flagged(&rollUp) + Flagged(&rollUpMask);
  // The active pictures follow their count and have no empty flag. The INI text has no length of
  // its own and runs to the end.
  return payload + Int32(1) + skintest::EncodePicture(Sized(4)) + ini;
}

// A BMP file header and information header claiming a size, and no pixels.
std::string BmpHeader(std::uint32_t width, std::uint32_t height) {
  // Both the file size and the pixel offset say 54, which is 14 bytes of file header plus 40 of
  // information header, whatever size the picture claims.
  std::string out = "BM" + Int32(54) + Int32(0) + Int32(54) + Int32(40) + Int32(std::int32_t(width)) +
                    Int32(std::int32_t(height));
  // One plane and 24 bits per pixel. The length is given because the literal contains zero bytes,
  // at the first of which the string would otherwise end.
  out += std::string("\x01\x00\x18\x00", 4);
  return out + std::string(24, '\0');
}

std::string Bytes(const TMemoryStream& stream) {
  // Memory and Size are called through a non-const reference, but the bytes are only copied out,
  // so a stream handed out as const is left unchanged.
  auto& s = const_cast<TMemoryStream&>(stream);
  return std::string(reinterpret_cast<const char*>(s.Memory()), std::size_t(s.Size()));
}

// Records messages as a compact text, such as "1225EL " for one seen while the skin is empty and
// loading. The registration is the last member and so the first to be destroyed, which keeps its
// handler from running after the text is gone.
class StoredSkin : public ::testing::Test {
 protected:
  StoredSkin()
      : form_(nullptr, [this](UINT message, WPARAM wParam, LPARAM) {
          auto* skin = reinterpret_cast<TspSkinData*>(wParam);
          messages += std::to_string(message) + (skin->Empty ? "E" : "") + (skin->Loading ? "L" : "") + " ";
        }) {}

  // A skin loaded from an INI file, holding one control "keep", and the messages cleared.
  void LoadKeptSkin(TspSkinData& skin) {
    SkinBuilder good;
    good.Control("keep", "button").Picture("keep.bmp", MarkedPicture(6, 6, 0x00FFFF), "picture");
    // A fatal assertion in a helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(skin.LoadFromFile(good.Write(dir.path(), "keep.ini")));
    messages.clear();
  }

  testsupport::TempDir dir;
  skintest::RecordingCursorSlots slots;
  std::string messages;

 private:
  SkinData::ScopedSkinForm form_;
};

}  // namespace

// Takes a skin through a compressed file and then back to a folder, comparing with the original
// after each stage.
TEST_F(StoredSkin, SavedSkinLoadsIntoAnotherWithEqualPicturesAndRecords) {
  bool loaded = false;
  auto original = skintest::LoadSkin(FullSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(3u, original->ActivePictures.size());
  original->SaveToCompressedFile(dir / "full.skn");
  // The first four bytes are the file version, written as 2.
  EXPECT_EQ(Int32(2), testsupport::ReadFile(dir / "full.skn").substr(0, 4));

  TspSkinData copy(nullptr);
  // The form also heard the original being loaded, so the text is cleared to leave the copy's
  // messages alone.
  messages.clear();
  EXPECT_TRUE(copy.LoadFromCompressedFile(dir / "full.skn"));
  EXPECT_EQ("1225EL 1226L 1227 ", messages);
  ExpectSameSkin(*original, copy);
  // The name is the one written in the INI text, not the name of the file found for it.
  EXPECT_EQ("A2.BMP", (*copy.ActivePictureNames)[2]);
  // Entry 2 leads to the picture that is 7 wide and 3 high, the same one as a2.bmp.
  EXPECT_EQ(7, copy.ActivePictures[2]->Width());

  // Stored again as a folder, every picture is written under its name and the folder reloads.
  testsupport::TempDir target;
  copy.StoreToDisk(target.path());
  for (const char* name : {"form.bmp", "inactive.bmp", "mask.bmp", "Roll Up.bmp", "rollmask.bmp", "a1.bmp"})
    EXPECT_TRUE(std::filesystem::is_regular_file(target / name)) << name;
  auto reloaded = skintest::LoadSkin(target / "skin.ini", &loaded);
  ASSERT_TRUE(loaded);
  // Also covers the active picture that the list of files above does not mention.
  ExpectSameSkin(*original, *reloaded);
}

// The same INI file is taken along two routes, packed and loaded directly, and both must give the
// same skin.
TEST_F(StoredSkin, PackedFolderLoadsAsTheFolderItselfDoes) {
  const std::string ini = FullSkin().Write(dir.path());
  TspCompressedStoredSkin stored(nullptr);
  ASSERT_TRUE(stored.LoadFromIniFile(ini));
  stored.SaveToCompressFile(dir / "folder.skn");

  bool loaded = false;
  auto fromFolder = skintest::LoadSkin(ini, &loaded);
  ASSERT_TRUE(loaded);
  TspSkinData fromFile(nullptr);
  EXPECT_TRUE(fromFile.LoadFromCompressedFile(dir / "folder.skn"));
  ExpectSameSkin(*fromFolder, fromFile);

  // The payload ends with the INI file's own lines, CR LF ended.
  TMemoryStream payload;
  stored.DeCompressToStream(payload);
  std::string text = FullSkin().Text(), crlf;
  // The builder's text ends its lines with LF, so each one is widened to the CR LF that the
  // payload uses.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string bytes = Bytes(payload);
  // The sizes are unsigned, so a payload shorter than the text would make the subtraction below
  // wrap around.
  ASSERT_GE(bytes.size(), crlf.size());
  EXPECT_EQ(crlf, bytes.substr(bytes.size() - crlf.size()));
}

TEST_F(StoredSkin, ComponentDataRoundTripsThroughTheBinaryProperty) {
  bool loaded = false;
  auto original = skintest::LoadSkin(FullSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  TspCompressedStoredSkin stored(nullptr);
  stored.LoadFromSkinData(*original);
  stored.Description = "the program's own skin";
  stored.SetFileName("skin.ini");
  TMemoryStream description;
  WritePropertiesToStream(description, stored);

  TspCompressedStoredSkin read(nullptr);
  // Writing left the position at the end, so the stream has to be rewound before it can be read.
  description.SetPosition(0);
  ReadPropertiesFromStream(description, read);
  // Comparing compressed bytes shows that the data was carried over as it stood.
  EXPECT_EQ(Bytes(stored.CompressedStream()), Bytes(read.CompressedStream()));
  EXPECT_EQ("the program's own skin", read.Description);
  EXPECT_EQ("skin.ini", read.FileName());

  TspSkinData copy(nullptr);
  messages.clear();
  // Setting the reference loads the skin at once, with the usual three messages and no separate
  // call.
  copy.SetCompressedStoredSkin(&read);
  EXPECT_EQ("1225EL 1226L 1227 ", messages);
  ExpectSameSkin(*original, copy);

  // Cut inside the data, the description raises and the component keeps what it held.
  TspCompressedStoredSkin other(nullptr);
  // The component is filled first, so that the failed read has something it could lose.
  ASSERT_TRUE(other.LoadFromIniFile(skintest::SkinBuilder().Write(dir.path(), "other.ini")));
  const std::string before = Bytes(other.CompressedStream());
  // Half of the description ends before all the data that its length announces, so the read runs
  // out of bytes.
  TStringStream cut(Bytes(description).substr(0, std::size_t(description.Size()) / 2));
  EXPECT_THROW(ReadPropertiesFromStream(cut, other), EReadError);
  EXPECT_EQ(before, Bytes(other.CompressedStream()));
}

TEST(StoredSkinData, ReaderAndWriterCarryExactlyTheBytes) {
  const std::string zlib = Deflated("payload");
  TMemoryStream data;
  TStringStream source("xyz" + zlib);
  // Reading begins at the current position and goes to the end, so the three bytes in front are
  // not taken.
  source.SetPosition(3);
  SkinData::ReadCompressedData(source, data);
  EXPECT_EQ(zlib, Bytes(data));
  TStringStream shorter("ab");
  SkinData::ReadCompressedData(shorter, data);  // replaces, never appends
  EXPECT_EQ("ab", Bytes(data));

  TStringStream written("head:");
  // A string stream starts at position 0, where the write would overwrite "head:" instead of
  // following it.
  written.Seek(0, soEnd);
  SkinData::WriteCompressedData(written, data);
  EXPECT_EQ("head:ab", written.DataString());  // no header of its own
}

// One payload layout is tried for each version. A field read in the wrong version would shift the
// rest, so the widths of the later pictures and the control from the INI text check the whole
// walk.
TEST_F(StoredSkin, PayloadVersionsHoldTheirPictures) {
  struct Case {
    std::int32_t version;
    int inactiveWidth;
    int rollUpWidth;
  };
  // A width of 0 means that the version lacks the picture. Zero and negative versions are accepted
  // and hold the form picture and the mask alone.
  for (const Case& c : std::vector<Case>{{3, 11, 0}, {2, 11, 13}, {1, 0, 13}, {0, 0, 0}, {-7, 0, 0}}) {
    SCOPED_TRACE(c.version);
    testsupport::WriteFile(dir / "v.skn", SknFile(Deflated(Payload(c.version))));
    TspSkinData skin(nullptr);
    ASSERT_TRUE(skin.LoadFromCompressedFile(dir / "v.skn"));
    EXPECT_EQ(10, skin.PictureBitmap->Width());
    EXPECT_EQ(c.inactiveWidth, skin.InActivePictureBitmap->Width());
    EXPECT_EQ(12, skin.MaskBitmap->Width());
    EXPECT_EQ(c.rollUpWidth, skin.RollUpPictureBitmap->Width());
    // The roll-up mask comes and goes together with the roll-up picture.
    EXPECT_EQ(c.rollUpWidth ? 14 : 0, skin.RollUpMaskBitmap->Width());
    ASSERT_EQ(1u, skin.ActivePictures.size());
    EXPECT_EQ(4, skin.ActivePictures[0]->Width());
    EXPECT_EQ(0, skin.GetControlIndex("b"));
    EXPECT_EQ("hand made", skin.skinname);

    // The hand-made INI text names no inactive or roll-up picture: storing leaves those out
    // rather than writing a file under an empty name.
    testsupport::TempDir target;
    skin.StoreToDisk(target.path());
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(target.path())) {
      EXPECT_NE("", entry.path().filename().string());
      ++files;
    }
    // The count is the same for each version, because storing goes by the names in the INI text
    // and not by the pictures held.
    EXPECT_EQ(4, files);  // skin.ini, p.bmp, m.bmp, a.bmp
  }
}

// A version that is not supported gives false, as opposed to damaged data, which raises. The file
// version is refused below 0, while a negative payload version is still read.
TEST_F(StoredSkin, VersionAboveThreeOrFileVersionBelowZeroChangesAndSendsNothing) {
  TspSkinData skin(nullptr);
  LoadKeptSkin(skin);
  const std::string before = SkinData::DescribeSkin(skin);
  struct Case {
    const char* what;
    std::string file;
  };
  // File version 3 is within the accepted range, so in the third case it is the payload's own
  // version 9 that causes the refusal.
  const std::vector<Case> cases = {{"file version 4", SknFile(Deflated(Payload(2)), 4)},
                                   {"payload version 4", SknFile(Deflated(Payload(4)))},
                                   {"file version 3, payload version 9", SknFile(Deflated(Payload(9)), 3)},
                                   {"file version -1", SknFile(Deflated(Payload(2)), -1)},
                                   {"most negative file version", SknFile(Deflated(Payload(2)), INT_MIN)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFile(dir / "new.skn", c.file);
    EXPECT_FALSE(skin.LoadFromCompressedFile(dir / "new.skn"));
    EXPECT_EQ("", messages);
    EXPECT_EQ(before, SkinData::DescribeSkin(skin));
    EXPECT_FALSE(skin.Empty);
    EXPECT_FALSE(skin.Loading);
  }
  // A file version above 3 or below 0 leaves the component empty.
  for (const std::int32_t version : {4, -1}) {
    TspCompressedStoredSkin stored(nullptr);
    // Filled beforehand, so that being empty at the end shows the old content was dropped and not
    // that there never was any.
    stored.LoadFromSkinData(skin);
    TStringStream refused(SknFile(Deflated(Payload(2)), version));
    // This call does not raise for a refused version; the caller has to look at GetEmpty.
    stored.LoadFromCompressStream(refused);
    EXPECT_TRUE(stored.GetEmpty()) << version;
  }
}

// The loader reports damage by an exception naming both the cause and the file. It has to read the
// complete payload into something separate first, since damage can turn up as late as the INI
// text.
TEST_F(StoredSkin, MalformedFileRaisesItsCauseKeepsTheSkinAndSendsNothing) {
  const std::string payload = Payload(2);
  const std::string zlib = Deflated(payload);
  std::string flipped = zlib;
  // Exclusive or with a value other than zero is certain to change the byte, whatever it was.
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
  // The version followed by five empty flags, so the next thing read is the count of active
  // pictures.
  const std::string noPictures = Int32(2) + std::string(5, '\1');
  // Everything in the payload before the INI text, so that a cut text can be put behind intact
  // pictures.
  const std::string iniStart = payload.substr(0, payload.find("[VERSION]"));
  // Adds a section for control b, which the text already lists, so the bad rectangle does get
  // read.
  std::string badRectangle = kIniText + "[b]\r\nskinrect=1,2\r\n";
  struct Case {
    const char* what;
    std::string file;
    const char* cause;
  };
  // Cases built with SknFile have a correct version and length, so they fail further in; the first
  // ones break those two fields themselves. "N past the end" asks for one byte more than there is.
  // The picture of 100000 by 100000 pixels would need about 30 GB at three bytes each, so its size
  // must be refused before memory is taken for it.
  const std::vector<Case> cases = {
      {"N of 0", Int32(2) + Int32(0) + zlib, "length of its compressed data is 0"},
      {"negative N", Int32(2) + Int32(-5) + zlib, "length of its compressed data is -5"},
      {"N past the end", Int32(2) + Int32(std::int32_t(zlib.size()) + 1) + zlib, "bytes long but only"},
      {"three bytes", std::string("\x02\x00\x00", 3), "ends inside its version"},
      {"no length", Int32(2) + "\x01", "ends inside the length"},
      {"zlib stream cut in half", SknFile(zlib.substr(0, zlib.size() / 2)), "does not inflate"},
      {"flipped byte in the stream", SknFile(flipped), "does not inflate"},
      {"garbage instead of zlib", SknFile("this is not compressed at all"), "does not inflate"},
      {"payload ends inside its version", SknFile(Deflated("\x02")), "ends inside its version"},
      {"payload ends before the mask", SknFile(Deflated(Int32(2) + "\x01\x01")), "ends before the mask"},
      {"BMP header of 100000 x 100000 pixels",
       SknFile(Deflated(Int32(2) + std::string(1, '\0') + BmpHeader(100000, 100000) + payload.substr(4))),
       "larger than"},
      {"BMP whose size runs past the payload",
       SknFile(Deflated(Int32(2) + std::string(1, '\0') + skintest::EncodePicture(Sized(10)).substr(0, 60))),
       "but only"},
      {"active picture count of 2^31 - 1", SknFile(Deflated(noPictures + Int32(INT_MAX) + kIniText)),
       "active picture count of 2147483647"},
      {"negative active picture count", SknFile(Deflated(noPictures + Int32(-1) + kIniText)),
       "active picture count of -1"},
      {"active picture that is no BMP", SknFile(Deflated(noPictures + Int32(1) + std::string(40, 'x') + kIniText)),
       "active picture 0"},
      {"payload cut inside the INI text's first line", SknFile(Deflated(iniStart + "[VERS")),
       "lacks a required section"},
      {"value that does not parse", SknFile(Deflated(Payload(2, badRectangle))), "[b] skinrect"},
  };
  TspSkinData skin(nullptr);
  LoadKeptSkin(skin);
  const std::string before = SkinData::DescribeSkin(skin);
  const auto pixels = AllPixels(skin);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFile(dir / "bad.skn", c.file);
    try {
      skin.LoadFromCompressedFile(dir / "bad.skn");
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(std::string::npos, e.Message.find(c.cause)) << e.Message;
      // The path has to be in the message as well, since the cause by itself does not say which
      // file is damaged.
      EXPECT_NE(std::string::npos, e.Message.find(dir / "bad.skn")) << e.Message;
    }
    EXPECT_EQ("", messages);
    EXPECT_FALSE(skin.Empty);
    EXPECT_FALSE(skin.Loading);
    EXPECT_EQ(before, SkinData::DescribeSkin(skin));
    // The description alone might not show a picture that was replaced, so the pixels are compared
    // too.
    EXPECT_EQ(pixels, AllPixels(skin));
  }
  // Here a file that cannot be opened raises, while LoadFromFile returns false for a missing INI
  // file.
  EXPECT_THROW(skin.LoadFromCompressedFile(dir / "missing.skn"), EFOpenError);
}

TEST_F(StoredSkin, DamagedDataLeavesTheDecompressionTargetAsItWas) {
  std::string zlib = Deflated(Payload(2));
  // A zlib stream ends with a checksum of four bytes, and this changes one of them. All the data
  // inflates correctly and the error appears at the very end, when a direct copy would already
  // have written to the target.
  zlib[zlib.size() - 3] = char(zlib[zlib.size() - 3] ^ 0x01);
  TStringStream file(SknFile(zlib));
  TspCompressedStoredSkin stored(nullptr);
  // Loading takes the compressed bytes without inflating them, so the damage is not noticed until
  // the data is asked for.
  stored.LoadFromCompressStream(file);
  TMemoryStream target;
  target.WriteBuffer("abc", 3);
  EXPECT_THROW(stored.DeCompressToStream(target), EReadError);
  // The earlier three bytes are still there and nothing follows them, so the output must be held
  // back until the checksum has matched.
  EXPECT_EQ("abc", Bytes(target));
}

// Loading from an INI file installs cursors, while loading a stored skin leaves the slots alone,
// even when its text names some.
TEST_F(StoredSkin, LoadKeepsTheScreenCursorSlotsAndWhereTheSkinsCursorsStart) {
  SkinBuilder withCursor = FullSkin();
  withCursor.File("arrow.cur", skintest::CursorFileBytes())
      .Set("CURSORS", {{"startcursorindex", "3"}, {"cursorscount", "1"}, {"0", "arrow.cur"}});
  const std::string ini = withCursor.Write(dir.path());
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(ini));
  const HCURSOR installed = slots.Get(3);
  ASSERT_NE(nullptr, installed);
  // The number of slots is kept too, so that a cursor put into some other slot would also be
  // noticed.
  const std::size_t slotCount = slots.slots.size();

  // The packed folder's INI text names the cursor; the stored skin carries none and loads none.
  TspCompressedStoredSkin stored(nullptr);
  ASSERT_TRUE(stored.LoadFromIniFile(ini));
  messages.clear();
  EXPECT_TRUE(skin.LoadCompressedStoredSkin(&stored));
  EXPECT_EQ("1225EL 1226L 1227 ", messages);
  EXPECT_EQ(installed, slots.Get(3));
  EXPECT_EQ(slotCount, slots.slots.size());
  // The names are emptied although the text lists one, because no file came along for it; the
  // start index is still taken from the text.
  EXPECT_EQ(0, skin.CursorNames->Count());
  EXPECT_EQ(3, skin.startcursorindex);
}

TEST_F(StoredSkin, SaveCutShortKeepsTheOldFile) {
  bool loaded = false;
  auto skin = skintest::LoadSkin(FullSkin().Write(dir.path()), &loaded);
  ASSERT_TRUE(loaded);
  const std::string path = dir / "kept.skn";
  testsupport::WriteFile(path, "the old file");
  // The save is stopped once the new content is in the temporary file and before it takes the
  // place of the old one. The earlier hook is kept so that it can be put back.
  const auto previous = platform::SetAtomicSaveHook(
      [](platform::AtomicSaveStage stage, const std::string&) { return stage == platform::AtomicSaveStage::TempFileWritten; });
  EXPECT_THROW(skin->SaveToCompressedFile(path), EFCreateError);
  platform::SetAtomicSaveHook(previous);
  EXPECT_EQ("the old file", testsupport::ReadFile(path));

  // An empty component writes no file at all.
  TspCompressedStoredSkin empty(nullptr);
  // Saving an empty component does nothing and raises no error.
  empty.SaveToCompressFile(dir / "none.skn");
  EXPECT_FALSE(std::filesystem::exists(dir / "none.skn"));
}

// A missing section returns false and anything else raises, but in both cases the bytes held
// before must be unchanged. The new data therefore has to be complete before it replaces the old.
TEST_F(StoredSkin, WhatCannotBePackedLeavesTheComponentAsItWas) {
  TspCompressedStoredSkin stored(nullptr);
  ASSERT_TRUE(stored.LoadFromIniFile(FullSkin().Write(dir.path())));
  const std::string before = Bytes(stored.CompressedStream());

  for (const char* section : {"VERSION", "PICTURES", "FORMINFO", "SKINOBJECTS", "SKINCONTROLS"}) {
    SkinBuilder missing;
    missing.Remove(section);
    EXPECT_FALSE(stored.LoadFromIniFile(missing.Write(dir.path(), "missing.ini"))) << section;
    EXPECT_EQ(before, Bytes(stored.CompressedStream())) << section;
  }

  PictureSpec jpeg = MarkedPicture(8, 8, 0x112233);
  // A folder skin may contain JPEG files, but packing refuses them, because the payload holds its
  // pictures as BMP.
  jpeg.format = PictureSpec::Format::Jpeg;
  struct Case {
    const char* what;
    SkinBuilder builder;
    const char* cause;
  };
  std::vector<Case> cases;
  cases.push_back({"JPEG picture", SkinBuilder().Picture("photo.jpg", jpeg, "picture"), "photo.jpg"});
  // The file is called a.bmp but contains a JPEG, so the refusal goes by content and not by
  // extension.
  cases.push_back({"JPEG active picture", SkinBuilder().ActivePicture("a.bmp", jpeg), "a.bmp"});
  // A backslash counts as a folder separator here, just like a slash.
  cases.push_back({"name climbing out", SkinBuilder().Set("PICTURES", "mask", "..\\form.bmp"), "leaves the skin's folder"});
  cases.push_back({"missing picture", SkinBuilder().Set("PICTURES", "picture", "gone.bmp"), "gone.bmp"});
  // A separate folder, so the cases cannot pick up pictures written for the good skin.
  testsupport::TempDir sub;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      stored.LoadFromIniFile(c.builder.Write(sub.path(), "bad.ini"));
      ADD_FAILURE() << "packed";
    } catch (const Exception& e) {
      EXPECT_NE(std::string::npos, e.Message.find(c.cause)) << e.Message;
      EXPECT_NE(std::string::npos, e.Message.find("bad.ini")) << e.Message;
    }
    EXPECT_EQ(before, Bytes(stored.CompressedStream()));
  }

  // An empty active picture would write nothing and shift every later field.
  TspSkinData skin(nullptr);
  // The picture and its name are added together to keep the lists equal in length, which leaves
  // the empty bitmap as the one thing wrong.
  skin.ActivePictures.push_back(std::make_unique<TBitmap>());
  skin.ActivePictureNames->Add("empty.bmp");
  EXPECT_THROW(stored.LoadFromSkinData(skin), EInvalidGraphicOperation);
  EXPECT_EQ(before, Bytes(stored.CompressedStream()));
}

TEST_F(StoredSkin, ReferenceLoadsWhenSetAndIsClearedWhenTheComponentGoes) {
  TspSkinData skin(nullptr);
  LoadKeptSkin(skin);
  const std::string before = SkinData::DescribeSkin(skin);
  TspCompressedStoredSkin empty(nullptr);
  // The reference is stored although the component is empty, but nothing is loaded and the skin
  // keeps its content.
  skin.SetCompressedStoredSkin(&empty);
  EXPECT_EQ(&empty, skin.CompressedStoredSkin());
  EXPECT_EQ("", messages);
  EXPECT_EQ(before, SkinData::DescribeSkin(skin));
  // A null component is answered with false and not with an exception.
  EXPECT_FALSE(skin.LoadCompressedStoredSkin(nullptr));

  auto stored = std::make_unique<TspCompressedStoredSkin>(nullptr);
  ASSERT_TRUE(stored->LoadFromIniFile(FullSkin().Write(dir.path())));
  // Replaces the reference to the empty component, and this time there is data, so the load
  // happens at once.
  skin.SetCompressedStoredSkin(stored.get());
  EXPECT_EQ("1225EL 1226L 1227 ", messages);
  EXPECT_EQ("Rich", skin.skinname);
  // The component goes first here, so it has to make the skin drop its pointer; the content
  // already loaded does not depend on it.
  stored.reset();
  EXPECT_EQ(nullptr, skin.CompressedStoredSkin());
}

TEST(StoredSkinHeaders, CompressionLevelsAndColourConstantsLiveSideBySide) {
  // Both headers in one unit: the colour constants keep their names, the levels are scoped.
  EXPECT_EQ(0x1FFFFFFF, clNone);
  // The levels have to be written with their enum's name and converted explicitly. This keeps the
  // level clNone, which is 0, apart from the colour clNone above.
  EXPECT_EQ(9, int(TCompressionLevel::clMax));
  EXPECT_EQ(0, int(TCompressionLevel::clNone));
}
