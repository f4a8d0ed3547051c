// The classic colour table while the program runs: the dialog skin's colours, readable, and the
// table as it was once the program or its services end, whichever way they end.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "AppTestSupport.h"
#include "app/MainFrm.h"
#include "app/ProgramServices.h"
#include "app/ResourceFrm.h"
#include "app/StartUp.h"
#include "skin/data/SkinData.h"
#include "skin/data/SkinSystemColors.h"
#include "skin/data/WindowRecords.h"
#include "win32/SysColors.h"

namespace {

using namespace tarnwick;

constexpr int kTableSize = 31;

std::array<COLORREF, kTableSize> Table() {
  std::array<COLORREF, kTableSize> table{};
  for (int i = 0; i < kTableSize; ++i) table[std::size_t(i)] = GetSysColor(i);
  return table;
}

class ProgramColours : public apptest::ProgramDialog {};

TEST_F(ProgramColours, TheServicesSetTheDialogSkinsColoursReadablyAndPutTheTableBack) {
  const auto before = Table();
  TspSkinData& skin = *ResourceForm->FormSkinData;
  ASSERT_TRUE(skin.SkinColors);
  const COLORREF face = ColorToRGB(skin.SkinColors->cbtnface), field = ColorToRGB(skin.SkinColors->cwindow);
  ASSERT_TRUE(IsDarkColor(TColor(face))) << "the shipped dialog skin is dark";
  {
    ProgramServices services(&skin);
    for (const auto& [element, colour] : SkinData::SkinSystemColors(skin))
      EXPECT_EQ(GetSysColor(element), colour) << "the skin's table, COLOR_ index " << element;
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), face);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), field);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), ColorToRGB(skin.SkinColors->cbtntext));
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), ColorToRGB(skin.SkinColors->chighlight));
    // What the classic parts draw on the face and in the fields reads there.
    struct Reading {
      const char* name;
      int element;
      COLORREF ground;
      double least;
    };
    const Reading readings[] = {
        {"grey text on the face", COLOR_GRAYTEXT, face, 3.0},
        {"grey text in a field", COLOR_GRAYTEXT, field, 3.0},
        {"outline on the face", COLOR_WINDOWFRAME, face, 3.0},
        {"outline round a field", COLOR_3DDKSHADOW, field, 3.0},
        {"light bevel on the face", COLOR_BTNHIGHLIGHT, face, 4.5},
        {"text on the face", COLOR_BTNTEXT, face, 4.5},
        {"text in a field", COLOR_WINDOWTEXT, field, 4.5},
        {"selected text", COLOR_HIGHLIGHTTEXT, GetSysColor(COLOR_HIGHLIGHT), 4.5},
    };
    for (const Reading& r : readings)
      EXPECT_GE(ContrastRatio(TColor(GetSysColor(r.element)), TColor(r.ground)), r.least) << r.name;
  }
  EXPECT_EQ(Table(), before);
}

// A light skin's face already suits the classic table; a missing skin sets nothing.
TEST_F(ProgramColours, ALightOrMissingSkinLeavesTheTableAlone) {
  const auto before = Table();
  TspSkinData& skin = *ResourceForm->FormSkinData;
  const TColor darkFace = skin.SkinColors->cbtnface;
  skin.SkinColors->cbtnface = TColor(RGB(0xE0, 0xE0, 0xE0));
  EXPECT_TRUE(SkinData::SkinSystemColors(skin).empty());
  {
    ProgramServices services(&skin);
    EXPECT_EQ(Table(), before);
  }
  skin.SkinColors->cbtnface = darkFace;
  {
    ProgramServices services(nullptr);
    EXPECT_EQ(Table(), before);
  }
  EXPECT_EQ(Table(), before);
}

// The program's run, ended by closing its window or by a failure on the way, leaves the table as
// it found it for whatever runs next in the process.
class ProgramRunColours : public apptest::ProgramTest {};

TEST_F(ProgramRunColours, TheTableIsBackAfterAClosedRunAndAFailedOne) {
  struct Case {
    const char* name;
    bool fails;
  };
  for (const Case c : {Case{"closed", false}, Case{"a failure in the loop", true}}) {
    SCOPED_TRACE(c.name);
    const auto before = Table();
    COLORREF faceWhileRunning = 0;
    const int status = apptest::RunAndClose(ProgramSkinFolder(), [&](TMainForm&) {
      faceWhileRunning = GetSysColor(COLOR_BTNFACE);
      if (c.fails) throw std::runtime_error("failed on the way");
    });
    EXPECT_EQ(status, c.fails ? 1 : 0);
    EXPECT_NE(faceWhileRunning, before[COLOR_BTNFACE]) << "the run had the skin's colours";
    EXPECT_EQ(Table(), before);
  }
}

}  // namespace
