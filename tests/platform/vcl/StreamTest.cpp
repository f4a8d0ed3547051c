// Streams: memory and file streams, typed reads that never trust a length, and the zlib streams.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "testsupport/TempDir.h"
#include "vcl/Stream.h"
#include "vcl/ZLib.h"

namespace {

// Checks the stream classes by writing values and reading them back through the matching calls,
// moving the position in between. Memory and string streams carry most of the tests, file streams
// work in a temporary folder, and the zlib functions and classes sit on top of ordinary streams.
// The position ties it together: reads and writes start from it and move it on, so most tests
// rewind or seek before reading. Plain Read and Write report a short count, whereas the typed and
// exact calls raise an exception of the stream's own kind.
TEST(TMemoryStream, PositionSizeSeekAndTypedValues) {
  TMemoryStream s;
  s.WriteInteger(-2);
  s.WriteString("clip");
  s.WriteByte(7);
  // Four bytes for the integer, four for the string's length, four for its text and one for the
  // byte: 13.
  EXPECT_EQ(s.Size(), 4 + 4 + 4 + 1);
  EXPECT_EQ(s.Position(), s.Size());
  // -2 as a 32-bit two's complement number, lowest byte first.
  const std::uint8_t le[] = {0xFE, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(s.Memory(), le, 4), 0);
  s.Seek(-1, soEnd);
  EXPECT_EQ(s.ReadByte(), 7);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInteger(), -2);
  EXPECT_EQ(s.ReadString(), "clip");
  // The position is 12 here, so the target would be negative. The failed seek leaves it at 12,
  // which is why the next read still finds one byte.
  EXPECT_THROW(s.Seek(-100, soCurrent), EStreamError);
  char buffer[4];
  EXPECT_EQ(s.Read(buffer, 4), 1);  // a short read at the end
  EXPECT_THROW(s.ReadBuffer(buffer, 1), EReadError);
  s.SetSize(2);
  // Shrinking pulls a position beyond the new end back to that end.
  EXPECT_EQ(s.Position(), 2);
  s.Seek(10, soBeginning);  // past the end: a write fills the gap
  s.WriteByte(1);
  EXPECT_EQ(s.Size(), 11);
}

TEST(TStream, StringLengthIsNeverTrustedBeyondTheBytesThere) {
  struct Case {
    const char* name;
    std::int32_t length;
    std::string bytes;
  };
  const Case cases[] = {{"longer than the data", 100, "abc"},
                        {"negative", -1, "abc"},
                        {"huge", 0x7FFFFFFF, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s;
    // Imitates what WriteString produces, a four-byte length and then the text, but with a length
    // that does not match the bytes following it.
    s.WriteInteger(c.length);
    s.WriteBuffer(c.bytes.data(), std::int64_t(c.bytes.size()));
    s.SetPosition(0);
    EXPECT_THROW(s.ReadString(), EReadError);
  }
}

TEST(TStream, CopyFromWholeSourceOrCount) {
  TStringStream source("0123456789");
  // With count 0 the position is ignored: 10 bytes are copied, not the 3 left after 7.
  source.SetPosition(7);
  TMemoryStream all;
  EXPECT_EQ(all.CopyFrom(source, 0), 10);  // 0: the whole source from its start
  source.SetPosition(2);
  TStringStream part;
  part.CopyFrom(source, 3);
  EXPECT_EQ(part.DataString(), "234");
  // The source now stands at 5 with five bytes left, so a request for 50 cannot be met in full.
  EXPECT_THROW(part.CopyFrom(source, 50), EReadError);
}

TEST(TFileStream, CreateOpenAndErrors) {
  testsupport::TempDir dir;
  const std::string file = dir / "data.bin";
  {
    // The inner blocks destroy each stream, which closes the file before the next one opens it.
    TFileStream out(file, fmCreate);
    out.WriteString("first");
  }
  {
    TFileStream again(file, fmCreate);  // truncates
    again.WriteInteger(5);
  }
  {
    TFileStream in(file, fmOpenRead);
    // The first text took 4 + 5 = 9 bytes, so a size of 4 proves that the old content is gone.
    EXPECT_EQ(in.Size(), 4);
    EXPECT_EQ(in.ReadInteger(), 5);
    EXPECT_EQ(in.Write("x", 1), 0);  // opened for reading only
  }
  try {
    TFileStream missing(dir / "none.bin", fmOpenRead);
    FAIL() << "no exception";
  } catch (const EFOpenError& error) {
    // Only the start is compared, because the system's reason follows it.
    EXPECT_EQ(error.Message.rfind("Cannot open file \"" + (dir / "none.bin") + "\".", 0), 0u) << error.Message;
  }
  EXPECT_THROW(TFileStream(dir / "no/folder.bin", fmCreate), EFCreateError);

  TMemoryStream memory;
  memory.LoadFromFile(file);
  EXPECT_EQ(memory.Size(), 4);
  memory.SaveToFile(dir / "copy.bin");
  EXPECT_EQ(std::filesystem::file_size(dir / "copy.bin"), 4u);
}

// Compresses a text and returns the packed bytes. The default level matters to the format test,
// whose second header byte depends on it.
std::string Deflated(const std::string& text, TCompressionLevel level = TCompressionLevel::clMax) {
  TStringStream in(text);
  TStringStream out;
  ZCompressStream(in, out, level);
  return out.DataString();
}

TEST(ZLib, RoundTripAtLevelNineInTheZlibFormat) {
  std::string text;
  // The lines repeat after 37, which makes the tenfold reduction below easy to reach.
  for (int i = 0; i < 20000; ++i) text += "skin line " + std::to_string(i % 37) + "\n";
  const std::string packed = Deflated(text);
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);  // zlib header
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);  // ... of the best compression
  EXPECT_LT(packed.size(), text.size() / 10);

  TStringStream in(packed + "after");
  TStringStream out;
  ZDecompressStream(in, out);
  EXPECT_EQ(out.DataString(), text);
  EXPECT_EQ(in.Position(), std::int64_t(packed.size()));  // left just after the compressed data

  TStringStream again(packed);
  TDecompressionStream reader(again);
  char head[9];
  reader.ReadBuffer(head, 9);
  EXPECT_EQ(std::string(head, 9), "skin line");
  // Going back to 0 restarts decompression from the beginning. The forward seek then skips the
  // five characters of "skin ", so the next four are "line".
  EXPECT_EQ(reader.Seek(0, soBeginning), 0);
  reader.Seek(5, soCurrent);
  reader.ReadBuffer(head, 4);
  EXPECT_EQ(std::string(head, 4), "line");
}

TEST(ZLib, DamagedOrTruncatedDataRaises) {
  const std::string packed = Deflated(std::string(5000, 'a') + "end");
  struct Case {
    const char* name;
    std::string data;
  };
  std::string flipped = packed;
  flipped[packed.size() / 2] = char(flipped[packed.size() / 2] ^ 0x55);
  // Cutting six bytes removes the four-byte checksum and the end of the compressed data. Empty
  // input counts as damaged too, not as an empty result.
  const Case cases[] = {{"truncated", packed.substr(0, packed.size() - 6)},
                        {"not zlib", "plain text, not compressed"},
                        {"empty", ""},
                        {"damaged", flipped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringStream in(c.data);
    TStringStream out;
    EXPECT_THROW(ZDecompressStream(in, out), EZDecompressionError);
  }
}

TEST(ZLib, WrongDirectionIsRefused) {
  TMemoryStream sink;
  TCompressionStream compressor(sink);
  char c = 0;
  // The error class follows the stream: a compressor refuses reading with the compression error, a
  // decompressor refuses writing with its own.
  EXPECT_THROW(compressor.Read(&c, 1), EZCompressionError);
  TDecompressionStream decompressor(sink);
  EXPECT_THROW(decompressor.Write(&c, 1), EZDecompressionError);
}

}  // namespace
