// The text table component and the built-in texts.

#include <gtest/gtest.h>

#include "skin/data/ResourceStrData.h"

TEST(ResourceStrData, DefaultLinesInOrder) {
  TspResourceStrData table(nullptr);
  ASSERT_EQ(120, table.ResStrings()->Count());
  EXPECT_EQ("MI_MINCAPTION=Mi&nimize", (*table.ResStrings())[0]);
  EXPECT_EQ("CUSTOMCOLOR=Custom...", (*table.ResStrings())[119]);
  EXPECT_EQ(1, table.CharSet);
  EXPECT_EQ("OK", table.GetResStr("MSG_BTN_OK"));
  EXPECT_EQ("OK", table.GetResStr("msg_btn_ok"));
  EXPECT_EQ("Look in: ", table.GetResStr("FLV_LOOKIN"));
  EXPECT_EQ("", table.GetResStr("NO_SUCH_KEY"));
}

TEST(ResourceStrData, TextsKeepLaterEqualsSignsAndReplacingCopiesLines) {
  TspResourceStrData table(nullptr);
  TStringList lines;
  lines.Add("A=b=c");
  lines.Add("MI_MAXCAPTION=Groß");
  table.SetResStrs(&lines);
  EXPECT_EQ(2, table.ResStrings()->Count());
  EXPECT_EQ("b=c", table.GetResStr("a"));
  lines.Clear();
  EXPECT_EQ("Groß", table.GetResStr("MI_MAXCAPTION"));
}

TEST(ResourceStrData, BuiltInTextsAndTheCallersRule) {
  EXPECT_EQ(142u, SkinData::BuiltInTexts().size());
  EXPECT_EQ("Ma&ximize", SkinData::SkinText(nullptr, "MI_MAXCAPTION"));
  EXPECT_EQ("Undo", SkinData::BuiltInText("EDIT_UNDO"));
  EXPECT_EQ("Printing: %d document(s) waiting", SkinData::BuiltInText("PRNSTATUS_PrintingAndWaiting"));
  // No built-in text for these three default lines.
  EXPECT_EQ("", SkinData::BuiltInText("FIND_REPLACE_CLOSE"));
  TspResourceStrData table(nullptr);
  TStringList lines;
  lines.Add("MI_MINCAPTION=Small");
  table.SetResStrs(&lines);
  // A key missing from an attached table gives an empty text, not the built-in one.
  EXPECT_EQ("", SkinData::SkinText(&table, "MI_MAXCAPTION"));
  EXPECT_EQ("Small", SkinData::SkinText(&table, "MI_MINCAPTION"));
  // Every default line with a built-in text carries the same text.
  TspResourceStrData defaults(nullptr);
  int matched = 0;
  for (int i = 0; i < defaults.ResStrings()->Count(); ++i) {
    const std::string key = defaults.ResStrings()->Names(i);
    const std::string builtIn = SkinData::BuiltInText(key);
    if (builtIn.empty()) continue;
    EXPECT_EQ(defaults.GetResStr(key), builtIn) << key;
    ++matched;
  }
  EXPECT_EQ(117, matched);
}
