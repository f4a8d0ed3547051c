// The window layer's clipboard functions: who may open it, text and pictures in global memory
// over the headless host's clipboard and over the one kept in the process without a host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "testsupport/GuiTest.h"
#include "win32/Clipboard.h"
#include "win32/LastError.h"

namespace {

// Makes a block of exactly these bytes, with no end mark added. Once SetClipboardData accepts the
// block it belongs to the clipboard; a refused one must be freed by the test.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Copies the whole block, end mark included. That is why expected texts are written with an
// explicit length, such as std::string("held", 5).
std::string BytesOf(HANDLE block) {
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  std::string copy(bytes, GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

// Appends the value's bytes as they lie in memory, which gives the little-endian order of BMP data
// on a little-endian machine.
void Put32(std::string& out, std::uint32_t value) { out.append(reinterpret_cast<const char*>(&value), 4); }
void Put16(std::string& out, std::uint16_t value) { out.append(reinterpret_cast<const char*>(&value), 2); }

// A 2 x 1 24-bit info header (40 bytes) with `used` colours claimed.
std::string InfoHeader(std::uint32_t used = 0) {
  // In order: header size, width, height, planes, bits per pixel, compression, image bytes, two
  // resolutions, colours used, colours that matter. Two pixels of 3 bytes make 6, padded to a
  // multiple of 4, hence the 8 image bytes.
  std::string header;
  Put32(header, 40);
  Put32(header, 2);
  Put32(header, 1);
  Put16(header, 1);
  Put16(header, 24);
  Put32(header, 0);
  Put32(header, 8);
  Put32(header, 2835);
  Put32(header, 2835);
  Put32(header, used);
  Put32(header, 0);
  return header;
}

// The explicit length is needed because the padding bytes are zeros, at which a plain literal
// would end.
const std::string kPixels("\x01\x02\x03\x04\x05\x06\x00\x00", 8);  // two pixels, a row padded to 8

using GuiClipboard = testsupport::GuiTest;

TEST_F(GuiClipboard, OnlyTheThreadThatOpenedItMayUseItAndCloseFreesWhatItHandedOut) {
  // Nobody has opened the clipboard yet, so emptying, setting, getting and closing must all be
  // refused.
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  HGLOBAL text = BlockOf(std::string("x", 2));
  EXPECT_EQ(SetClipboardData(CF_TEXT, text), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_NE(GlobalSize(text), 0u) << "a refused block stays the caller's";
  GlobalFree(text);
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_FALSE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(OpenClipboard(nullptr)) << "the same thread may open it again";
  bool otherOpened = true;
  DWORD otherError = 0;
  // The last error belongs to the thread that made the call, so it is read inside the thread. The
  // join makes both results ready before they are checked.
  std::thread([&] {
    otherOpened = OpenClipboard(nullptr) != FALSE;
    otherError = GetLastError();
  }).join();
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(otherError, DWORD(ERROR_ACCESS_DENIED));

  host().SetClipboardText("held");
  HANDLE handedOut = GetClipboardData(CF_TEXT);
  ASSERT_NE(handedOut, nullptr);
  EXPECT_EQ(BytesOf(handedOut), std::string("held", 5));
  // One close is enough after the two opens above: the second thread below can then open the
  // clipboard.
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalSize(handedOut), 0u) << "freed on closing";
  EXPECT_EQ(GlobalLock(handedOut), nullptr);

  std::thread([&] {
    otherOpened = OpenClipboard(nullptr) != FALSE;
    CloseClipboard();
  }).join();
  EXPECT_TRUE(otherOpened);
}

TEST_F(GuiClipboard, TextGoesToTheHostUpToItsEndMarkAndReplacesAPicture) {
  host().SetClipboardImage("BM...");
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  // Six bytes of text (the accented letter takes two), the end mark, then four bytes that must not
  // reach the host: 11 in all. The block holds 8-bit text even under CF_UNICODETEXT.
  HGLOBAL block = BlockOf(std::string("h\xC3\xA9llo\0rest", 11));
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
  EXPECT_EQ(host().ClipboardText().value_or("?"), "h\xC3\xA9llo");
  EXPECT_FALSE(host().ClipboardImage().has_value());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  // Text stored under one text format is handed out under the other, as 6 bytes and an end mark.
  EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), std::string("h\xC3\xA9llo", 7));
  EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(GuiClipboard, APictureTravelsAsAPackedDibAndReachesTheHostAsABmpFile) {
  // A file whose pixels stand apart from its header, as other programs may write it.
  std::string file = "BM";
  // The file size is 14 + 40 + 6 + 8 = 68, and the pixel offset written two lines on is 60. The 6
  // bytes between header and pixels can be skipped only by following that offset.
  Put32(file, 14 + 40 + 6 + 8);
  Put32(file, 0);
  Put32(file, 14 + 40 + 6);
  file += InfoHeader();
  file += std::string(6, '\xEE');
  file += kPixels;
  host().SetClipboardImage(file);
  // Asking which formats are there needs no open clipboard.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  // The 6 filler bytes are gone: in a packed DIB the pixels follow the header directly, 48 bytes
  // in all.
  EXPECT_EQ(BytesOf(dib), InfoHeader() + kPixels);

  ASSERT_TRUE(EmptyClipboard());
  EXPECT_NE(SetClipboardData(CF_DIB, BlockOf(InfoHeader() + kPixels)), nullptr);
  // The host must get the same DIB behind a new 14-byte file header, with size 62 and pixel offset
  // 54.
  std::string expected = "BM";
  Put32(expected, 14 + 40 + 8);
  Put32(expected, 0);
  Put32(expected, 14 + 40);
  EXPECT_EQ(host().ClipboardImage().value_or(""), expected + InfoHeader() + kPixels);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(CloseClipboard());
}

struct BadDib {
  const char* name;
  std::string bytes;
};
// Found by GoogleTest when it prints a parameter, so a failure shows the row's name and not a dump
// of its bytes.
void PrintTo(const BadDib& row, std::ostream* out) { *out << row.name; }

// GuiTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second testing::Test base.
class RefusedDib : public testsupport::GuiTest, public ::testing::WithParamInterface<BadDib> {};

TEST_P(RefusedDib, IsRefusedAndTheClipboardKeepsWhatItHeld) {
  host().SetClipboardText("kept");
  ASSERT_TRUE(OpenClipboard(nullptr));
  HGLOBAL block = BlockOf(GetParam().bytes);
  // The clipboard is deliberately not emptied first, so the text checked below survives only if
  // the refusal comes before anything is replaced.
  EXPECT_EQ(SetClipboardData(CF_DIB, block), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  GlobalFree(block);
  EXPECT_EQ(host().ClipboardText().value_or(""), "kept");
  ASSERT_TRUE(CloseClipboard());
}

// The rows cut the 40-byte header to 30, claim a header of 255 bytes in a block of 44, claim
// 0x40000000 colours, and claim a header of 8 bytes. At 4 bytes a colour the third needs 2^32
// bytes, which 32-bit arithmetic would wrap to 0 and accept.
INSTANTIATE_TEST_SUITE_P(
    Malformed, RefusedDib,
    ::testing::Values(BadDib{"shorter_than_its_header", InfoHeader().substr(0, 30)},
                      BadDib{"header_size_past_the_end", std::string("\xFF\x00\x00\x00", 4) + std::string(40, '\0')},
                      BadDib{"more_colours_than_bytes", InfoHeader(0x40000000u) + kPixels},
                      BadDib{"header_size_too_small", std::string("\x08\x00\x00\x00", 4) + std::string(40, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST without the GuiTest fixture, so no host is set up and the clipboard kept in the
// process answers.
TEST(Clipboard, WithoutAHostTextAndPictureStayInTheProcessOneAtATime) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_NE(SetClipboardData(CF_DIB, BlockOf(InfoHeader() + kPixels)), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(BytesOf(GetClipboardData(CF_DIB)), InfoHeader() + kPixels);
  // Set without emptying first: the text alone must push out the picture. Five bytes go in and six
  // come back, since the end mark is added.
  EXPECT_NE(SetClipboardData(CF_TEXT, BlockOf("local")), nullptr);  // no end mark: the block's end
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(BytesOf(GetClipboardData(CF_TEXT)), std::string("local", 6));
  // This clipboard lives as long as the process, so it is left empty for the tests that follow.
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(CloseClipboard());
}

}  // namespace
