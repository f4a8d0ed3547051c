// Reading text/uri-list: which entries become paths, and how they decode.
#include <gtest/gtest.h>

#include <string_view>

#include "host/UriList.h"

namespace {

using platform::host::FilePathsFromUriList;
using Paths = std::vector<std::string>;
using namespace std::string_view_literals;

// `name` becomes the test's suffix, so it must be unique within the suite and hold only letters,
// digits or underscores. `list` is a view that owns nothing, which is sound here because string
// literals outlive the tests.
struct UriCase {
  const char* name;
  std::string_view list;
  Paths paths;
};

class UriList : public ::testing::TestWithParam<UriCase> {};

// Compares whole vectors, so order and count matter too: a skipped entry must leave no empty
// string behind.
TEST_P(UriList, GivesTheLocalFilePaths) { EXPECT_EQ(FilePathsFromUriList(GetParam().list), GetParam().paths); }

INSTANTIATE_TEST_SUITE_P(
    Cases, UriList,
    ::testing::Values(
        UriCase{"CrLfLines", "file:///a/b.avi\r\nfile:///c.mp4\r\n", Paths{"/a/b.avi", "/c.mp4"}},
        UriCase{"LfLinesAndNoFinalBreak", "file:///a\nfile:///b", Paths{"/a", "/b"}},
        UriCase{"PercentEscapes", "file:///x%20y/%C3%A4%2b%25.mkv", Paths{"/x y/ä+%.mkv"}},
        UriCase{"LocalhostAndEmptyHost", "file://localhost/l\r\nfile:///e", Paths{"/l", "/e"}},
        UriCase{"OtherHostsAndSchemesSkipped", "file://elsewhere.invalid/x\r\nhttp://h/y\r\nsmb://s/z", Paths{}},
        UriCase{"CommentsAndBlankLinesSkipped", "# from a file manager\r\n\r\nfile:///k", Paths{"/k"}},
        UriCase{"BadEscapesSkipTheirEntryOnly", "file:///bad%zz\r\nfile:///cut%4\r\nfile:///ok", Paths{"/ok"}},
        UriCase{"AnEncodedNulNeverBecomesAPath", "file:///a%00b\r\nfile:///c", Paths{"/c"}},
        UriCase{"ARawNulNeverBecomesAPath", "file:///a\0b\r\nfile:///c"sv, Paths{"/c"}},
        UriCase{"Empty", "", Paths{}}),
    [](const ::testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

}  // namespace
