// The value controls (gauge, track bar, scroll bar, up/down) find records of their own class in
// the program's dialog skin, and the record check names one pointed at a record of another class.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "skin/boxctrls/CheckListBox.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/TrackBar.h"
#include "skin/data/SkinData.h"
#include "skintest/ControlTest.h"
#include "skintest/SkinnedControlsCheck.h"

namespace programskinrecords {

namespace fs = std::filesystem;

// Loads the dialog skin for each test, places controls that name their records, and lets
// ExpectSkinnedControlsResolve check the whole form. Most tests then point one control at a record
// of another class and expect the check to fail with that control's name. The skin path is built
// from the running executable's folder, so the working directory does not matter.
const fs::path kDialogSkin = fs::read_symlink("/proc/self/exe").parent_path() / "Skin" / "Tarnwick" / "Skin.ini";

class ProgramSkinRecords : public skintest::ControlTest {
 protected:
  // Name and record name are set before the skin, so the control already knows which record to
  // look up when the skin arrives.
  template <class T>
  T* Skinned(TRect bounds, const char* name, const char* record) {
    auto* c = Add<T>(bounds);
    c->SetName(name);
    c->SetSkinDataName(record);
    c->SetSkinData(&skin);
    return c;
  }
  TspSkinData skin{nullptr};
};

TEST_F(ProgramSkinRecords, TheValueControlsResolveOnTheDialogSkin) {
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  auto* gauge = Skinned<TspSkinGauge>(Bounds(10, 10, 200, 20), "Progress", "gauge");
  Skinned<TspSkinTrackBar>(Bounds(10, 40, 200, 20), "Preview", "htrackbar");
  auto* bar = Skinned<TspSkinScrollBar>(Bounds(10, 70, 200, 19), "Scroller", "hscrollbar");
  Skinned<TspSkinUpDown>(Bounds(10, 100, 40, 20), "Tabs", "hupdown");
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  // The bar is checked a second time in the state it has when a horizontal and a vertical bar meet
  // at a corner.
  bar->SetBoth(true);
  skintest::ExpectSkinnedControlsResolve(Form());
  gauge->SetSkinDataName("htrackbar");
  // Passes only if the check reports exactly one failure and its message holds the quoted control
  // name, so the other controls must still resolve.
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "\"Progress\"");
}

TEST_F(ProgramSkinRecords, TheListBoxesResolveOnTheDialogSkin) {
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  Skinned<TspSkinListBox>(Bounds(10, 10, 200, 100), "Supported", "listbox");
  auto* checks = Skinned<TspSkinCheckListBox>(Bounds(10, 120, 200, 100), "Streams", "listbox");
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  // A list box pointed at an edit's record: the name exists in the skin, but the class is wrong.
  checks->SetSkinDataName("edit");
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "\"Streams\"");
}

TEST_F(ProgramSkinRecords, TheEditsResolveOnTheDialogSkin) {
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  // Added without Skinned because it sets no record name; the edit has to resolve with its default
  // one.
  auto* edit = Add<TspSkinEdit>(Bounds(10, 10, 200, 20));
  edit->SetName("OutputFolder");
  edit->SetSkinData(&skin);
  Skinned<TspSkinSpinEdit>(Bounds(10, 40, 80, 20), "VideoWidth", "spinedit");
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
}

TEST_F(ProgramSkinRecords, TheComboBoxResolvesOnTheDialogSkin) {
  ASSERT_TRUE(skin.LoadFromFile(kDialogSkin.string()));
  auto* combo = Skinned<TspSkinComboBox>(Bounds(10, 10, 200, 20), "Codec", "combobox");
  Pump();
  skintest::ExpectSkinnedControlsResolve(Form());
  // Its drop-down follows the record's list-box name.
  EXPECT_EQ(combo->ListBox()->SkinDataName(), "listbox");
  // The list-box record is right for the drop-down but not for the combo box itself.
  combo->SetSkinDataName("listbox");
  EXPECT_NONFATAL_FAILURE(skintest::ExpectSkinnedControlsResolve(Form()), "\"Codec\"");
}

}  // namespace programskinrecords
