// Malformed skins: each ends in a clean error or a clean load, never a crash, a hang or a half-changed
// skin.

#include <gtest/gtest.h>

#include <random>

#include "skin/data/SkinDescription.h"
#include "skintest/SkinBuilder.h"
#include "testsupport/TempDir.h"
#include "win32/Log.h"

using skintest::PictureSpec;
using skintest::SkinBuilder;

namespace {

// Loads a table of damaged skins over a good one and checks how each load ends. A case pairs a
// writer, which puts its files into a temporary folder, with the outcome expected: Loads when
// LoadFromFile gives true, Refused when it gives false, Raises when it throws an Exception.
// Writers go through Builder, which alters a SkinBuilder skin, or Raw, which stores INI text as
// given. Whatever the outcome, the skin must end neither loading nor empty, and a load that fails
// must leave its description as it was.
enum class Outcome { Loads, Refused, Raises };

struct Case {
  const char* name;
  std::function<std::string(const std::string& folder)> write;  // returns the INI path
  Outcome outcome;
};

// The same size and seed give the same bytes on every run, since the standard fixes mt19937's
// sequence, so a failing case can be repeated.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = char(random() & 0xFF);
  return bytes;
}

std::string Builder(const std::string& folder, const std::function<void(SkinBuilder&)>& change) {
  SkinBuilder builder;
  change(builder);
  return builder.Write(folder);
}

// The name is appended directly, so the folder must end in a separator.
std::string Raw(const std::string& folder, const std::string& text) {
  testsupport::WriteFile(folder + "skin.ini", text);
  return folder + "skin.ini";
}

// Enough for a load to succeed, as the garbage case below relies on. It ends in a newline, so
// appended text starts on a line of its own.
const std::string kRequired =
    "[VERSION]\nskinname=x\n[PICTURES]\nactivepicturescount=0\n[FORMINFO]\nborderwidth=1\n[SKINOBJECTS]\ncount=0\n"
    "[SKINCONTROLS]\ncount=0\n";

// Only the 54 header bytes of a BMP, a 14-byte file header and a 40-byte info header, with no
// pixels after them. Numbers are written low byte first whatever the host's byte order.
std::string BmpHeader(std::uint32_t width, std::uint32_t height, std::uint16_t bits) {
  std::string out = "BM";
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](std::uint16_t v) {
    out += char(v & 0xFF);
    out += char(v >> 8);
  };
  put32(0);
  put32(0);
  // Where the pixels would start: 14 + 40 = 54, right behind the headers.
  put32(54);
  put32(40);
  put32(width);
  put32(height);
  put16(1);
  put16(bits);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  put32(0);
  return out;
}

std::vector<Case> Cases() {
  return {
      {"truncated lines",
       [](const std::string& f) {
         return Raw(f, kRequired + "[edit1\nskinrect\n=1,2,3,4\n[SKINAREAS]\ncount=1\n0=a:1,2");
       },
       Outcome::Raises},
      {"truncated rectangle in a record",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Control("e", "edit", {{"skinrect", "1,2,3"}}); });
       },
       Outcome::Raises},
      {"rectangle digits beyond an integer",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Object("o", "button", {{"skinrect", "99999999999999,1,1,1"}}); });
       },
       Outcome::Raises},
      {"bad numbers take defaults",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           // Unlike a broken rectangle, an unreadable number does not stop the load: plain
           // letters, a hex prefix without digits and a $ prefix with non-hex digits are all
           // tolerated.
           b.Control("e", "edit", {{"fontheight", "abc"}, {"pictureindex", "0x"}, {"fontcolor", "$zz"}});
         });
       },
       Outcome::Loads},
      {"huge record counts",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           // The counts promise records that do not exist. The load has to finish and succeed all
           // the same, so a count cannot be taken as the number of entries to expect.
           b.Set("SKINOBJECTS", "count", "2147483647").Set("SKINCONTROLS", "count", "999999999");
           b.Set("CURSORS", "cursorscount", "2147483647");
         });
       },
       Outcome::Loads},
      {"huge area count",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Set("SKINAREAS", "count", "2147483647"); });
       },
       Outcome::Loads},
      {"huge line list",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Object("s", "bitlabel", {{"symbolslinecount", "2147483647"}}); });
       },
       Outcome::Loads},
      {"huge active picture count",
       [](const std::string& f) {
         // The picture count is stricter than the record counts above: the same 2147483647 raises
         // here, yet -1 in the next case loads.
         return Builder(f, [](SkinBuilder& b) { b.Set("PICTURES", "activepicturescount", "2147483647"); });
       },
       Outcome::Raises},
      {"negative counts",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           b.Set("SKINOBJECTS", "count", "-5").Set("PICTURES", "activepicturescount", "-1");
         });
       },
       Outcome::Loads},
      {"missing picture",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Set("PICTURES", "picture", "nowhere.bmp"); });
       },
       Outcome::Raises},
      {"picture that is a folder",
       [](const std::string& f) {
         // Writing a file inside dir.bmp makes dir.bmp itself a folder, so the picture's name
         // exists but cannot be read as a file.
         return Builder(f, [](SkinBuilder& b) { b.File("dir.bmp/x", "x").Set("PICTURES", "picture", "dir.bmp"); });
       },
       Outcome::Raises},
      {"bitmap header claiming a giant picture",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           // At 24 bits a row takes 300000 bytes, so the header claims 30000000000 bytes of
           // pixels, more than 32 bits can count, in a file of 54 bytes.
           b.File("big.bmp", BmpHeader(100000, 100000, 24)).Set("PICTURES", "picture", "big.bmp");
         });
       },
       Outcome::Raises},
      {"truncated bitmap",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           // 64 rows of 192 bytes need 12288 bytes and only 3 follow. This one is set as the mask,
           // so the mask's reading is covered as well as the picture's.
           b.File("short.bmp", BmpHeader(64, 64, 24) + "abc").Set("PICTURES", "mask", "short.bmp");
         });
       },
       Outcome::Raises},
      {"JPEG signature then garbage",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           b.File("bad.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + Garbage(300, 7))
               .Set("PICTURES", "picture", "bad.jpg");
         });
       },
       Outcome::Raises},
      {"truncated JPEG",
       [](const std::string& f) {
         PictureSpec spec;
         spec.format = PictureSpec::Format::Jpeg;
         const std::string jpeg = skintest::EncodePicture(spec);
         return Builder(f, [&](SkinBuilder& b) {
           // Half of a properly encoded JPEG: its beginning is valid and the data runs out later,
           // unlike the garbage straight after the signature above.
           b.File("cut.jpg", jpeg.substr(0, jpeg.size() / 2)).Set("PICTURES", "picture", "cut.jpg");
         });
       },
       Outcome::Raises},
      {"absolute picture name",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) { b.Set("PICTURES", "picture", "/etc/passwd"); });
       },
       Outcome::Raises},
      {"picture name climbing out",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           b.Set("PICTURES", {{"activepicturescount", "1"}, {"0", "..\\..\\x.bmp"}});
         });
       },
       Outcome::Raises},
      {"cursor name climbing out is skipped",
       [](const std::string& f) {
         return Builder(f, [](SkinBuilder& b) {
           // A cursor name that climbs out costs only that cursor, while a picture name that does
           // so raises.
           b.Set("CURSORS", {{"cursorscount", "1"}, {"0", "../../etc/passwd"}});
         });
       },
       Outcome::Loads},
      {"binary garbage", [](const std::string& f) { return Raw(f, Garbage(4096, 1)); }, Outcome::Refused},
      {"garbage after the required sections", [](const std::string& f) { return Raw(f, kRequired + Garbage(4096, 2)); },
       Outcome::Loads},
      {"NUL bytes and very long values",
       [](const std::string& f) {
         return Raw(f, kRequired + "[SKINAREAS]\ncount=1\n0=" + std::string(5000, 'a') + ":" + std::string(3000, '1') +
                           "\n[x]\nk=\0\0\0\n" + std::string(1, '\0'));
       },
       Outcome::Loads},  // the value is cut before its colon: an area with an empty name
      {"empty file", [](const std::string& f) { return Raw(f, ""); }, Outcome::Refused},
      {"record name that is not a valid section",
       [](const std::string& f) { return Raw(f, kRequired + "[SKINCONTROLS]\ncount=2\n0=]:edit\n1=[x]:button\n"); },
       Outcome::Loads},
  };
}

}  // namespace

TEST(MalformedSkins, EachEndsInACleanErrorOrACleanLoad) {
  // Rejected entries leave log lines (thousands for the huge counts): keep them off the output.
  int logLines = 0;
  // Puts the former sink back when the test function is left, also when a failed ASSERT returns
  // early. The temporary sink refers to logLines, which is declared first and so outlives it.
  struct RestoreSink {
    platform::LogSink previous;
    ~RestoreSink() { platform::SetLogSink(previous); }
  } restore{platform::SetLogSink([&](std::string_view, std::string_view) { ++logLines; })};
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    TspSkinData skin(nullptr);
    SkinBuilder good;
    good.Control("keep", "button");
    // The good skin gives every case a state that could be damaged. It has its own file name,
    // good.ini, apart from the skin.ini that Raw writes.
    ASSERT_TRUE(skin.LoadFromFile(good.Write(dir.path(), "good.ini")));
    const std::string before = SkinData::DescribeSkin(skin);
    const std::string path = c.write(dir.path());
    // Stays Raises if LoadFromFile throws, because the assignment below is then never reached.
    // Anything thrown that is not an Exception passes the handler and fails the test.
    Outcome outcome = Outcome::Raises;
    try {
      outcome = skin.LoadFromFile(path) ? Outcome::Loads : Outcome::Refused;
    } catch (const Exception& e) {
      EXPECT_FALSE(e.Message.empty());
    }
    // Compared as integers so that a failure prints numbers: 0 is Loads, 1 Refused, 2 Raises.
    EXPECT_EQ(int(c.outcome), int(outcome));
    EXPECT_FALSE(skin.Loading);
    // Holds after a failed load too, because the good skin is still in place.
    EXPECT_FALSE(skin.Empty);
    if (outcome != Outcome::Loads) {
      EXPECT_EQ(before, SkinData::DescribeSkin(skin));
    }
  }
  // Shows that the sink really was in use and that rejected entries are reported, not dropped
  // silently.
  EXPECT_GT(logLines, 0);
}
