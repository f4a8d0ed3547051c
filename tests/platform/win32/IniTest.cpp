// INI files: the private-profile reading and writing rules, and the document model behind them.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/TempDir.h"
#include "win32/Ini.h"
#include "win32/IniDocument.h"
#include "win32/LogCapture.h"
#include "win32/StoredFile.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// Checks INI handling at two levels: the profile functions, which work on a file path and a
// caller's buffer, and IniDocument, which parses and serializes text in memory. Reading rules sit
// in a table whose rows run through both levels, so the two cannot drift apart unnoticed. Number
// parsing, writing, zero-separated lists and round trips follow in tests of their own. Files are
// written as raw bytes in temporary folders and compared whole, so line ends and dropped blank
// lines count as well.
struct ReadCase {
  const char* name;
  const char* file;
  const char* section;
  const char* key;
  std::optional<std::string> expected;  // nothing: the default is returned
};

// Each row isolates one rule. Case folding covers ASCII letters alone: "Größe" matches "größe"
// because just the G differs, while "GRÖSSE" and "grösse" differ in the bytes of Ö and ö and do
// not match. An empty expected string means the key is present without a value, which is not the
// same as nullopt.
const ReadCase kReadCases[] = {
    {"section and key ignore case", "[Sec]\r\nKey=v\r\n", "sEC", "KEY", "v"},
    {"blanks around names and value", "[ Sec ]\n \tKey \t=  some  value \t\n", "Sec", "Key", "some  value"},
    {"value keeps later equals signs", "[s]\nk=a=b\n", "s", "k", "a=b"},
    {"first of duplicate keys", "[s]\nk=first\nK=second\n", "s", "k", "first"},
    {"repeated section merged", "[a]\nx=1\n[b]\ny=0\n[A]\ny=2\n", "a", "y", "2"},
    {"comment line is no key", "[s]\n;k=v\n", "s", ";k", std::nullopt},
    {"line without equals is no key", "[s]\nlonely\n", "s", "lonely", std::nullopt},
    {"quotes kept", "[s]\nk=\"q\"\n", "s", "k", "\"q\""},
    {"empty value is present", "[s]\nk=\n", "s", "k", ""},
    {"missing section", "[s]\nk=v\n", "t", "k", std::nullopt},
    {"missing key", "[s]\nk=v\n", "s", "j", std::nullopt},
    {"key before any section", "k=v\n[s]\n", "s", "k", std::nullopt},
    {"line feeds only", "[s]\nk=v\nj=w", "s", "j", "w"},
    {"carriage returns only", "[s]\rk=v\rj=w\r", "s", "j", "w"},
    {"byte order mark skipped", "\xEF\xBB\xBF[s]\nk=v\n", "s", "k", "v"},
    {"section line without bracket end", "[s\nk=v\n", "s", "k", "v"},
    {"non-ASCII bytes pass through", "[Größe]\nBreite=1\n", "größe", "breite", "1"},
    {"non-ASCII letters keep their case", "[GRÖSSE]\nk=1\n", "grösse", "k", std::nullopt},
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, PrivateProfileStringFollowsTheRules) {
  const ReadCase& c = GetParam();
  testsupport::TempDir dir;
  const std::string file = dir / "t.ini";
  WriteFile(file, c.file);
  char buffer[256];
  DWORD length = GetPrivateProfileString(c.section, c.key, "<default>", buffer, sizeof buffer, file.c_str());
  // The returned length leaves out the final zero. No row has "<default>" as its value, so seeing
  // it proves that the key was not found.
  EXPECT_EQ(std::string(buffer, length), c.expected.value_or("<default>"));

  // The document has no default to fall back on: it reports a missing key as nullopt, which the
  // profile function turns into the caller's text.
  platform::IniDocument document;
  document.Parse(c.file);
  EXPECT_EQ(document.Value(c.section, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IniRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in these names, so
                           // "first of duplicate keys" becomes "first_of_duplicate_keys". Row
                           // names must still differ after the replacement.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

struct IntegerCase {
  const char* text;
  std::optional<int> expected;
};

TEST(IniInteger, DecimalAndHexadecimalOtherwiseDefault) {
  // Decimal text must fit a signed int: 2147483648 is refused, not wrapped. Hexadecimal may use
  // all 32 bits, so $FFFFFFFF reads as -1, while $100000000 needs a 33rd bit and is refused. A
  // sign goes before the prefix, as in -$10 for -16. Trailing characters refuse the whole text, so
  // 12abc does not give 12.
  const IntegerCase cases[] = {
      {"12", 12},           {"-7", -7},        {"+5", 5},           {"$1F", 31},
      {"0x1F", 31},         {"0X1f", 31},      {"-$10", -16},       {"$FFFFFFFF", -1},
      {"2147483647", INT_MAX}, {"-2147483648", INT_MIN}, {"2147483648", std::nullopt},
      {"$100000000", std::nullopt}, {"12abc", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
      {"1.5", std::nullopt}, {"0x", std::nullopt}, {"$", std::nullopt}, {"1e3", std::nullopt},
      {"- 1", std::nullopt},
  };
  testsupport::TempDir dir;
  const std::string file = dir / "int.ini";
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::ParseIniInteger(c.text), c.expected);
    WriteFile(file, std::string("[s]\r\nk=") + c.text + "\r\n");
    // -99 appears nowhere in the table, so it can only be the default coming back.
    EXPECT_EQ(int(GetPrivateProfileInt("s", "k", -99, file.c_str())), c.expected.value_or(-99));
  }
  EXPECT_EQ(int(GetPrivateProfileInt("s", "absent", 42, file.c_str())), 42);
  EXPECT_EQ(int(GetPrivateProfileInt("s", "k", 42, (dir / "none.ini").c_str())), 42);
}

TEST(IniFloat, ReadsPointOrCommaAndWritesPointExactly) {
  EXPECT_EQ(platform::ParseIniFloat("23.97"), 23.97);
  EXPECT_EQ(platform::ParseIniFloat("23,97"), 23.97);
  EXPECT_EQ(platform::ParseIniFloat("15"), 15.0);
  EXPECT_EQ(platform::ParseIniFloat("-0.5"), -0.5);
  // A comma counts as the decimal separator, not as a thousands separator, so "1,234.5" has two
  // separators and is refused.
  for (const char* bad : {"", "abc", "1,234.5", "nan", "inf", "1.5x", "12 3"}) {
    EXPECT_EQ(platform::ParseIniFloat(bad), std::nullopt) << bad;
  }
  for (double value : {23.97, 14.985, 11.988, 29.97, 0.1, 1e-7, 123456789.123}) {
    const std::string text = platform::FormatIniFloat(value);
    EXPECT_EQ(text.find(','), std::string::npos);
    // Compared without tolerance: the text must carry enough digits to give back the identical
    // double.
    EXPECT_EQ(platform::ParseIniFloat(text), value) << text;
  }
  // Exactness alone would also allow a long tail of digits; these two lines ask for the short
  // form, without a trailing ".0" for whole numbers.
  EXPECT_EQ(platform::FormatIniFloat(23.97), "23.97");
  EXPECT_EQ(platform::FormatIniFloat(15.0), "15");
}

class IniWrite : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  // Depends on dir, so it has to be declared after it. Each test gets a new fixture and with it an
  // empty folder.
  std::string file = dir / "w.ini";
};

TEST_F(IniWrite, KeepsOrderAppendsNewKeysAndSectionsWithCrLf) {
  WriteFile(file, "; settings\n[B]\nz=1\na=2\n\n[A]\nm=3\n");
  EXPECT_TRUE(WritePrivateProfileString("b", "A", "20", file.c_str()));   // existing key, other case
  EXPECT_TRUE(WritePrivateProfileString("B", "new", "x", file.c_str()));  // appended to its section
  EXPECT_TRUE(WritePrivateProfileString("C", "k", "v", file.c_str()));    // new section at the end
  // The whole file is rewritten with CRLF and the blank line goes, while the comment stays. The
  // changed key keeps its place and its spelling: writing "A" gives a=20, not A=20.
  EXPECT_EQ(ReadFile(file), "; settings\r\n[B]\r\nz=1\r\na=20\r\nnew=x\r\n[A]\r\nm=3\r\n[C]\r\nk=v\r\n");
}

TEST_F(IniWrite, CreatesTheFileAndDeletesKeysAndSections) {
  EXPECT_TRUE(WritePrivateProfileString("S", "a", "1", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("S", "b", "2", file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("T", "c", "3", file.c_str()));
  EXPECT_EQ(ReadFile(file), "[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3\r\n");
  // A null value deletes the key, and a null key deletes the whole section; both find their target
  // whatever its case.
  EXPECT_TRUE(WritePrivateProfileString("S", "A", nullptr, file.c_str()));
  EXPECT_TRUE(WritePrivateProfileString("t", nullptr, nullptr, file.c_str()));
  EXPECT_EQ(ReadFile(file), "[S]\r\nb=2\r\n");
  // With all three null there is nothing to change, and the call still has to report success.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file.c_str()));
}

TEST_F(IniWrite, RefusesWhatWouldBreakTheFileAndLeavesItUnchanged) {
  WriteFile(file, "[S]\r\nk=v\r\n");
  platform::LogCapture log;
  // Each refused text would read back as something else: a line break splits the value into two
  // lines, "a=b" would become key a with value "b=v", and "[k" would start a section.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "two\r\nlines", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S", "a=b", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S]x", "k", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S", "[k", "v", file.c_str()));
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir / "no/such/folder/f.ini").c_str()));
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=v\r\n");
  // Five refused calls give one log line each, the missing folder included.
  EXPECT_EQ(log.lines.size(), 5u);
}

TEST_F(IniWrite, ValuesAreTrimmedOnTheWayIn) {
  // Reading strips the same outer blanks, so the stored text matches what a later read returns.
  EXPECT_TRUE(WritePrivateProfileString("S", " k ", "  v  ", file.c_str()));
  EXPECT_EQ(ReadFile(file), "[S]\r\nk=v\r\n");
}

TEST(IniLists, NamesKeysAndSectionsAsZeroSeparatedLists) {
  testsupport::TempDir dir;
  const std::string file = dir / "l.ini";
  WriteFile(file, "[One]\nb=2\na=1\nb=3\n[Empty]\n[Two]\nx=9\n");
  char buffer[64];
  DWORD n = GetPrivateProfileString(nullptr, nullptr, nullptr, buffer, sizeof buffer, file.c_str());
  // The count includes the zero after each name but not the one that ends the list: 4 + 6 + 4 = 14
  // for these names. Reading n + 1 bytes takes in that last zero, hence 15.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("One\0Empty\0Two\0", 15));
  n = GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("One\0Empty\0Two\0", 15));
  n = GetPrivateProfileString("one", nullptr, nullptr, buffer, sizeof buffer, file.c_str());
  // A null key lists the section's keys in file order, and the duplicate b is listed twice
  // although a lookup finds just the first.
  EXPECT_EQ(std::string(buffer, n + 1), std::string("b\0a\0b\0", 7));
  n = GetPrivateProfileSection("ONE", buffer, sizeof buffer, file.c_str());
  EXPECT_EQ(std::string(buffer, n + 1), std::string("b=2\0a=1\0b=3\0", 13));
  n = GetPrivateProfileString("Empty", nullptr, nullptr, buffer, sizeof buffer, file.c_str());
  // An empty list still ends in two zeros, so a caller that walks the names stops at once.
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\0');

  // Too small: what fits, two final zeros, size - 2.
  char small[6];
  // Six bytes leave room for four of the list, "One" with its zero, before the two closing zeros.
  // A return of size - 2 is how a caller can tell that a list was cut.
  n = GetPrivateProfileString(nullptr, nullptr, nullptr, small, sizeof small, file.c_str());
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(small, 6), std::string("One\0\0\0", 6).substr(0, 4) + std::string("\0\0", 2));
  // A value longer than the buffer: size - 1 bytes.
  n = GetPrivateProfileString("Two", "x", "", small, 1, file.c_str());
  // With a size of 1 there is room for the final zero alone.
  EXPECT_EQ(n, 0u);
  WriteFile(file, "[s]\nk=abcdefghij\n");
  n = GetPrivateProfileString("s", "k", "", small, sizeof small, file.c_str());
  // Six bytes hold five of the ten letters and the zero; a single value ends in one zero, not two
  // as a list does.
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(small, "abcde");
}

TEST(IniLists, DefaultLosesTrailingBlanks) {
  testsupport::TempDir dir;
  char buffer[32];
  DWORD n = GetPrivateProfileString("s", "k", "dflt  ", buffer, sizeof buffer, (dir / "none.ini").c_str());
  // The file does not exist, so the default is returned, and its two trailing blanks are cut:
  // length 4, not 6.
  EXPECT_EQ(std::string(buffer, n), "dflt");
}

TEST(IniDocumentModel, SectionWithoutKeysCountsAsAbsent) {
  platform::IniDocument document;
  document.Parse("[Empty]\n; only a comment\n[Full]\nk=v\n");
  // The header alone makes the section exist, but the comment line under it does not count as a
  // key. Callers must pick the question they mean.
  EXPECT_TRUE(document.HasSection("empty"));
  EXPECT_FALSE(document.SectionHasKeys("empty"));
  EXPECT_TRUE(document.SectionHasKeys("FULL"));
  EXPECT_FALSE(document.SectionHasKeys("none"));
}

TEST(IniDocumentModel, SerializeParsesBackToTheSameDocument) {
  platform::IniDocument document;
  document.Parse("top line\n[A]\nk=v\n;c\nflag\n[B]\nx = y\n");
  const std::string once = document.Serialize();
  platform::IniDocument again;
  again.Parse(once);
  EXPECT_EQ(again.Serialize(), once);
  // Lines that are neither section nor key, such as "top line" and "flag", are kept in place. The
  // blanks around the equals sign are not, so the result is stable from the first serialization
  // on, not equal to the input.
  EXPECT_EQ(once, "top line\r\n[A]\r\nk=v\r\n;c\r\nflag\r\n[B]\r\nx=y\r\n");
}

TEST(IniDocumentModel, AByteOrderMarkAfterABlankLineSurvivesTheRoundTrip) {
  // The blank line is not kept, so the mark would start the file and be taken for the file's own.
  platform::IniDocument document;
  document.Parse("\n\xEF\xBB\xBFk=1\n");
  const std::string once = document.Serialize();
  platform::IniDocument again;
  again.Parse(once);
  EXPECT_EQ(again.Serialize(), once);
  // Compares with the document parsed first, because equal texts alone would not show that the key
  // name had kept its mark.
  EXPECT_EQ(again.KeyNames(""), document.KeyNames(""));
}

TEST(IniDocumentModel, DeletingASectionKeepsLookupsOfTheOthers) {
  platform::IniDocument document;
  document.Parse("[A]\na=1\n[B]\nb=2\n[C]\nc=3\n");
  // Removing the middle section moves C from third to second place, so a lookup by remembered
  // position would now miss it.
  EXPECT_TRUE(document.DeleteSection("b"));
  EXPECT_FALSE(document.DeleteSection("b"));
  EXPECT_EQ(document.Value("C", "c"), "3");
  document.SetValue("B", "b", "4");
  // A deleted section leaves no gap behind: setting a value in B creates it anew at the end.
  EXPECT_EQ(document.SectionNames(), (std::vector<std::string>{"A", "C", "B"}));
}

TEST(IniDocumentModel, UnreadableFileIsToldApartFromMissingOne) {
  testsupport::TempDir dir;
  platform::IniDocument document;
  EXPECT_EQ(document.LoadFile(dir / "none.ini"), platform::IniDocument::LoadStatus::NotFound);
  platform::FileRefusal error;
  // A folder exists but cannot be read as a file, so the status differs from NotFound, and the
  // optional second argument receives the reason.
  EXPECT_EQ(document.LoadFile(dir.path(), &error), platform::IniDocument::LoadStatus::Unreadable);
  EXPECT_EQ(error, platform::FileRefusal::OfKind(platform::FileKind::Folder));
}

}  // namespace
