// The demos' system colours: the table the program sets from its dialog skin while it runs, so the
// classic parts in a demo look as in the program (their legibility: SkinSystemColorsTest).
#include <gtest/gtest.h>

#include <array>

#include "skin/data/SkinData.h"
#include "skin/data/SkinSystemColors.h"
#include "testsupport/DemoPalette.h"
#include "win32/SysColors.h"

namespace {

TEST(DemoPalette, TheDemosSetTheTableTheProgramSetsFromItsDialogSkin) {
  constexpr int kTableSize = 31;
  std::array<int, kTableSize> indices{};
  std::array<COLORREF, kTableSize> saved{};
  for (int i = 0; i < kTableSize; ++i) indices[std::size_t(i)] = i, saved[std::size_t(i)] = GetSysColor(i);
  // Loaded whole, as the program loads it.
  TspSkinData skin(nullptr);
  ASSERT_TRUE(skin.LoadFromFile(testsupport::demo::DialogSkinFile()));
  const SkinData::SystemColorTable program = SkinData::SkinSystemColors(skin);
  ASSERT_FALSE(program.empty()) << "the dialog skin is dark";
  testsupport::demo::ApplyDarkSystemColors();
  for (const auto& [element, colour] : program) EXPECT_EQ(GetSysColor(element), colour) << "COLOR_ index " << element;
  SetSysColors(kTableSize, indices.data(), saved.data());
}

}  // namespace
