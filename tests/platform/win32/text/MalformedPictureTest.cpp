// Malformed pictures fail cleanly: an error naming the picture, no crash, no read past the data (the
// address sanitizer build checks that) and no allocation the data cannot justify.
#include <functional>

#include "PictureTestSupport.h"
#include "win32/LogCapture.h"

namespace {

using namespace picturetest;
namespace pictures = platform::pictures;

// One way to spoil a valid file. The name also becomes part of the picture's name, so it must turn
// up in the decoder's error, and `damage` edits the bytes in place.
struct Case {
  const char* name;
  std::function<void(Bytes&)> damage;
};

// Runs a decoder on damaged data and requires three things: no picture, an error containing the
// picture's name and at least one log line. The decoder comes in as a function so that BMP, JPEG
// and PNG share the checks. The capture has to exist before the decoder runs.
void ExpectRefused(const Bytes& data, const std::string& name,
                   const std::function<pictures::PictureResult(const Bytes&, const std::string&)>& decode) {
  platform::LogCapture log;
  auto result = decode(data, name);
  EXPECT_FALSE(result) << name;
  EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
  EXPECT_FALSE(log.lines.empty()) << "a rejected picture leaves a log line";
}

// Makes a 4 x 4 file to damage. Up to 8 bits the picture needs few enough colours for the depth: 1
// << min(bits, 4) gives 2 colours at 1 bit and 16 at both 4 and 8 bits.
Bytes ValidBmp(int bits) {
  return *pictures::EncodeBmp(bits <= 8 ? PalettePicture(4, 4, 1 << std::min(bits, 4)) : CoordinatePicture(4, 4), bits);
}

// Wraps raw run-length data in an otherwise proper 8-bit BMP, where compression 1 is RLE8. Index 0
// is black and index 1 white, and the runs are taken as given, so they may contradict the size.
Bytes RleBmp(std::int32_t width, std::int32_t height, Bytes runs) {
  DibSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitCount = 8;
  spec.compression = 1;
  spec.colorsUsed = 2;
  spec.palette = {0, 0xFFFFFF};
  spec.pixels = std::move(runs);
  return MakeBmp(spec);
}

TEST(MalformedBmp, EveryDamagedFileIsRefused) {
  // The offsets count from the start of the file: 10 is where the pixels begin, 14 the header
  // size, 18 the width, 22 the height, 26 the planes, 28 the bit count and 30 the compression. The
  // most negative height, 0x80000000, matters because its sign cannot be flipped in 32 bits.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"signature only", [](Bytes& b) { b.resize(2); }},
      {"wrong magic", [](Bytes& b) { b[0] = 'X'; }},
      {"cut in the header", [](Bytes& b) { b.resize(30); }},
      {"truncated pixels", [](Bytes& b) { b.resize(b.size() - 10); }},
      {"huge width", [](Bytes& b) { Put32(b, 18, 100000); }},
      {"huge area", [](Bytes& b) { Put32(b, 18, 30000), Put32(b, 22, 30000); }},
      {"more pixels than data", [](Bytes& b) { Put32(b, 18, 1000), Put32(b, 22, 1000); }},
      {"zero height", [](Bytes& b) { Put32(b, 22, 0); }},
      {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFF0); }},
      {"most negative height", [](Bytes& b) { Put32(b, 22, 0x80000000); }},
      {"two planes", [](Bytes& b) { Put16(b, 26, 2); }},
      {"seven bits", [](Bytes& b) { Put16(b, 28, 7); }},
      {"unknown header size", [](Bytes& b) { Put32(b, 14, 20); }},
      {"huge header size", [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0); }},
      {"jpeg compression", [](Bytes& b) { Put32(b, 30, 4); }},
      {"run-length at 24 bits", [](Bytes& b) { Put32(b, 30, 1); }},
      {"pixels beyond the file", [](Bytes& b) { Put32(b, 10, 0x7FFFFFFF); }},
      {"pixels inside the headers", [](Bytes& b) { Put32(b, 10, 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new valid file for each case, so that damage does not add up and a refusal can be put down
    // to one change.
    Bytes file = ValidBmp(24);
    c.damage(file);
    ExpectRefused(file, std::string(c.name) + ".bmp",
                  [](const Bytes& d, const std::string& n) { return pictures::DecodeBmp(d, n); });
  }
}

// A size can break either of two limits, and the message must name the right one. 40000 is wider
// than 32768, while 30000 x 30000 keeps both sides within that but has 900,000,000 pixels against
// 67,108,864.
TEST(MalformedBmp, ASizeRefusedSaysWhichLimitItPasses) {
  const struct {
    const char* name;
    std::uint32_t width, height;
    const char* says;
  } cases[] = {
      {"wide", 40000, 4, "is larger than the 32768 x 32768 pixels accepted"},
      {"large area", 30000, 30000, "holds more than the 67108864 pixels accepted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The pixel data stays that of a 4 x 4 picture, so these files are also far too short. The
    // message must still speak of the size limit.
    Bytes file = ValidBmp(24);
    Put32(file, 18, c.width);
    Put32(file, 22, c.height);
    platform::LogCapture log;
    const auto result = pictures::DecodeBmp(file, c.name);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
}

TEST(MalformedBmp, PalettesAndRunsThatLie) {
  Bytes palette = ValidBmp(8);
  Put32(palette, 10, 0);  // pixels follow the colour table...
  // Offset 46 holds the number of colours used. At four bytes an entry, 0x40000000 entries take
  // 2^32 bytes, a product that becomes 0 in 32-bit arithmetic and would make the table look empty.
  Put32(palette, 46, 0x40000000);  // ...of a billion entries
  ExpectRefused(palette, "palette.bmp", [](const Bytes& d, const std::string& n) { return pictures::DecodeBmp(d, n); });

  // The two runs fill the 4 x 2 picture completely, but the closing 0, 1 is absent, and that alone
  // is enough for a refusal.
  ExpectRefused(RleBmp(4, 2, {4, 1, 0, 0, 4, 1}), "no end mark.bmp",
                [](const Bytes& d, const std::string& n) { return pictures::DecodeBmp(d, n); });
  // 30000 x 2000 is 60,000,000 pixels, below the area limit, so the refusal has to come from
  // weighing the size against two bytes of runs.
  ExpectRefused(RleBmp(30000, 2000, {0, 1}), "tiny runs.bmp",
                [](const Bytes& d, const std::string& n) { return pictures::DecodeBmp(d, n); });
  // A negative height means rows stored from the top, which BMP does not allow together with
  // run-length compression.
  Bytes topDown = RleBmp(4, -2, {4, 1, 0, 1});
  ExpectRefused(topDown, "top-down runs.bmp", [](const Bytes& d, const std::string& n) { return pictures::DecodeBmp(d, n); });

  // Indexes beyond a short colour table and runs past the edges are clipped, not read or written.
  DibSpec spec;
  spec.width = 2;
  spec.bitCount = 8;
  spec.colorsUsed = 1;
  spec.palette = {0x123456};
  // Index 200 points past a table of one colour and must come out as opaque black. The last two
  // bytes pad the row to four.
  spec.pixels = {0, 200, 0, 0};
  auto clipped = pictures::DecodeBmp(MakeBmp(spec), "short palette.bmp");
  ASSERT_TRUE(clipped) << clipped.error;
  EXPECT_EQ(clipped.picture->at(1, 0), 0xFF000000u);
  // The run of 200 is cut to the row's two pixels, then 0, 2, 100, 100 moves far outside the
  // picture before the end mark. The file is still accepted and the second pixel stays white.
  auto runs = pictures::DecodeBmp(RleBmp(2, 1, {200, 1, 0, 2, 100, 100, 0, 1}), "wide runs.bmp");
  ASSERT_TRUE(runs) << runs.error;
  EXPECT_EQ(runs.picture->at(1, 0), 0xFFFFFFFFu);
}

// Offset 2 holds the file size that DecodeBmpAt uses to find the end of an image in a stream. It
// is tried one byte past the data, below the 14 + 40 bytes of headers, and four bytes short of the
// last pixels.
TEST(MalformedBmp, StreamImagesWhoseHeaderLiesAboutTheirSize) {
  const Bytes valid = ValidBmp(24);
  struct Row {
    const char* name;
    std::uint32_t size;
  } rows[] = {{"longer than the stream", std::uint32_t(valid.size() + 1)},
              {"shorter than its headers", 20},
              {"shorter than its pixels", std::uint32_t(valid.size() - 4)}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes stream = valid;
    Put32(stream, 2, row.size);
    std::size_t position = 0;
    platform::LogCapture log;
    auto result = pictures::DecodeBmpAt(stream, position, row.name);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(row.name), std::string::npos);
    // A failed read must leave the position alone, so that the caller still knows where the bad
    // image starts.
    EXPECT_EQ(position, 0u);
  }
  // A starting position past the end of the data has to be refused before anything is read from
  // there.
  std::size_t beyond = valid.size() + 10;
  EXPECT_FALSE(pictures::DecodeBmpAt(valid, beyond, "beyond"));
}

// Shares one valid JPEG and one valid PNG among the tests of the suite, because running ffmpeg for
// each test would be slow. Tests damage copies and leave the shared bytes as they are.
class MalformedCompressed : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The results come back in the order of the
  // requested names, and copying them to the heap lets them outlive the temporary directory.
  static void SetUpTestSuite() {
    testsupport::TempDir dir;
    const auto files = FfmpegEncode(dir, CoordinatePicture(64, 48), {{"good.jpg", {"-q:v", "3"}}, {"good.png", {}}});
    jpeg_ = new Bytes(files[0]);
    png_ = new Bytes(files[1]);
  }
  static void TearDownTestSuite() {
    delete jpeg_;
    delete png_;
  }
  static Bytes* jpeg_;
  static Bytes* png_;
};
Bytes* MalformedCompressed::jpeg_ = nullptr;
Bytes* MalformedCompressed::png_ = nullptr;

// Gives the position of the first match, or data.size() when there is none, so callers must
// compare the result with the size before using it as an offset.
std::size_t Find(const Bytes& data, std::initializer_list<std::uint8_t> marker) {
  auto it = std::search(data.begin(), data.end(), marker.begin(), marker.end());
  return std::size_t(it - data.begin());
}

// JPEG stores its numbers with the high byte first, the opposite of the little-endian Put16 used
// for BMP and icon files. 60000 is written as 0xEA, 0x60.
void PutBigEndian16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}

TEST_F(MalformedCompressed, JpegFilesThatAreCutOrLie) {
  ASSERT_TRUE(pictures::DecodeJpeg(*jpeg_, "good.jpg"));
  // FF C0 starts the baseline frame header. After the marker come two bytes of length and one of
  // precision, so the height is at frame + 5 and the width at frame + 7. With three components the
  // header takes 19 bytes, so a cut at frame + 20 leaves it whole but drops the image data.
  const std::size_t frame = Find(*jpeg_, {0xFF, 0xC0});
  ASSERT_LT(frame, jpeg_->size());
  const Case cases[] = {
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"cut after the header", [frame](Bytes& b) { b.resize(frame + 20); }},
      {"wrong magic", [](Bytes& b) { b[1] = 0x00; }},
      {"huge frame", [frame](Bytes& b) { PutBigEndian16(b, frame + 5, 60000), PutBigEndian16(b, frame + 7, 60000); }},
      {"more pixels than data", [frame](Bytes& b) { PutBigEndian16(b, frame + 5, 30000), PutBigEndian16(b, frame + 7, 2000); }},
      {"zero width", [frame](Bytes& b) { PutBigEndian16(b, frame + 7, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = *jpeg_;
    c.damage(file);
    ExpectRefused(file, std::string(c.name) + ".jpg",
                  [](const Bytes& d, const std::string& n) { return pictures::DecodeJpeg(d, n); });
  }
}

// Computes the CRC-32 that PNG uses, one bit at a time. `0u - (crc & 1)` is all ones when the low
// bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// Rewrites the header's size and its check sum, so that only the size lies.
void PatchPngSize(Bytes& b, std::uint32_t width, std::uint32_t height) {
  // Writes a 32-bit number with the high byte first, as PNG wants: i = 0 shifts by 24, i = 3 by 0.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  // The check sum covers the chunk's type and its 13 bytes of data, 17 bytes from offset 12, and
  // is stored right behind them at 29. It has to be computed after both sizes are in place.
  put(29, Crc32(&b[12], 17));
}

TEST_F(MalformedCompressed, PngFilesThatAreCutOrLie) {
  ASSERT_TRUE(pictures::DecodePng(*png_, "good.png"));
  // Flipping a bit at 16 without renewing the check sum tests the check sum itself. The patched
  // sizes pass that test, so something later must refuse them; 640 x 48 is a modest size, but ten
  // times wider than the 64 pixels the compressed data holds.
  const Case cases[] = {
      {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }},
      {"cut in the header", [](Bytes& b) { b.resize(20); }},
      {"wrong magic", [](Bytes& b) { b[1] = 'X'; }},
      {"bad header check sum", [](Bytes& b) { b[16] ^= 1; }},
      {"huge size", [](Bytes& b) { PatchPngSize(b, 60000, 60000); }},
      {"more pixels than data", [](Bytes& b) { PatchPngSize(b, 30000, 2000); }},
      {"wider than its data", [](Bytes& b) { PatchPngSize(b, 640, 48); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = *png_;
    c.damage(file);
    ExpectRefused(file, std::string(c.name) + ".png",
                  [](const Bytes& d, const std::string& n) { return pictures::DecodePng(d, n); });
  }
}

TEST(MalformedIcon, DirectoriesAndImagesThatLie) {
  pictures::IconFile icon;
  pictures::IconImage image;
  image.width = image.height = 4;
  image.color.assign(16, 0xFF112233);
  image.mask.assign(16, 0);
  icon.images.push_back(image);
  const Bytes valid = *pictures::EncodeIconFile(icon);
  ASSERT_TRUE(pictures::DecodeIconFile(valid, "good.ico"));
  // The directory takes 6 bytes and its single entry 16, so the image's size is at 14, its offset
  // at 18 and the DIB begins at 22. "size beyond" keeps that offset but claims the whole file's
  // length, ending 22 bytes too far. "dib cut short" corrects the entry after cutting, so that the
  // directory is truthful and the DIB alone is too short.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }},
      {"reserved set", [](Bytes& b) { Put16(b, 0, 1); }},
      {"type three", [](Bytes& b) { Put16(b, 2, 3); }},
      {"no images", [](Bytes& b) { Put16(b, 4, 0); }},
      {"huge count", [](Bytes& b) { Put16(b, 4, 65535); }},
      {"offset beyond", [](Bytes& b) { Put32(b, 18, 0x7FFFFFF0); }},
      {"size beyond", [](Bytes& b) { Put32(b, 14, std::uint32_t(b.size())); }},
      {"tiny image", [](Bytes& b) { Put32(b, 14, 4); }},
      {"odd dib height", [](Bytes& b) { Put32(b, 22 + 8, 1); }},
      {"dib cut short", [](Bytes& b) { b.resize(b.size() - 70), Put32(b, 14, std::uint32_t(b.size() - 22)); }},
      {"run-length dib", [](Bytes& b) { Put16(b, 22 + 14, 8), Put32(b, 22 + 16, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = valid;
    c.damage(file);
    // The log lines are only collected here. These cases check the result and the name in the
    // error.
    platform::LogCapture log;
    auto result = pictures::DecodeIconFile(file, std::string(c.name) + ".ico");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.name), std::string::npos) << result.error;
  }
  // An 8-bit image needs its AND mask; a 32-bit one with alpha may leave it out.
  DibSpec eight;
  eight.width = 2;
  // A DIB inside an icon counts image and mask together, so 4 means two rows of each. The eight
  // pixel bytes below are the two padded image rows, which leaves nothing for the mask.
  eight.height = 4;
  eight.bitCount = 8;
  eight.colorsUsed = 1;
  eight.palette = {0};
  eight.pixels = {0, 0, 0, 0, 0, 0, 0, 0};
  // 6 bytes of directory and one entry of 16. Type 1 marks an icon, and the remaining entry fields
  // stay zero apart from the size and the offset, which point at the DIB appended after them.
  Bytes file(22, 0);
  Put16(file, 2, 1);
  Put16(file, 4, 1);
  const Bytes dib = MakeDib(eight);
  Put32(file, 14, std::uint32_t(dib.size()));
  Put32(file, 18, 22);
  file.insert(file.end(), dib.begin(), dib.end());
  EXPECT_FALSE(pictures::DecodeIconFile(file, "maskless.ico"));
}

}  // namespace
