// The dialogs' control table on the headless host: what each row makes, where it stands, which
// event its handler hears, and the Tab order the rows give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ControlTable.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ListBox.h"
#include "skin/boxctrls/SkinEdit.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/controls/Bevel.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/Panel.h"
#include "skin/controls/StdLabel.h"
#include "testsupport/GuiTest.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace tarnwick;

// A form with a field for each kind a row makes, and a log of the handlers it heard.
class TableForm : public TForm {
 public:
  // The rows' top-level rectangles stay within 400 by 300: the panel ends at 310 + 90 = 400
  // across, the button at 260 + 25 = 285 down.
  explicit TableForm(TComponent* owner) : TForm(owner, CreateNewTag{}) { SetBounds(0, 0, 400, 300); }

  void Heard(const std::string& what) { log.push_back(what); }
  void OkClick() { Heard("ok"); }
  // Tells the edit from another sender, so an event passed on with the wrong sender logs "other"
  // and fails the log comparison. Unlike OkClick it takes the sender; Handler() accepts both
  // shapes.
  void NameChange(TObject* sender) { Heard(sender == edtName ? "name" : "other"); }

  // The control fields start null and are filled through the rows, which name the field itself as
  // the target. The controls are owned by the form, so nothing here deletes them.
  TspSkinGroupBox* gbOptions = nullptr;
  TspSkinStdLabel* lblName = nullptr;
  TspSkinStdLabel* lblWide = nullptr;
  TLabel* lblPlain = nullptr;
  TspSkinEdit* edtName = nullptr;
  TspSkinSpinEdit* edtCount = nullptr;
  TspSkinComboBox* cbList = nullptr;
  TspSkinComboBox* cbTyped = nullptr;
  TspSkinCheckRadioBox* chkSure = nullptr;
  TspSkinCheckRadioBox* rbFirst = nullptr;
  TspSkinCheckRadioBox* rbSecond = nullptr;
  TspSkinBevel* Line = nullptr;
  TspSkinButton* btnOk = nullptr;
  TspSkinPanel* pnlMore = nullptr;
  TspSkinGauge* Progress = nullptr;
  TspSkinListBox* lbLines = nullptr;
  std::vector<std::string> log;
};

class ControlTable : public testsupport::GuiTest {
 protected:
  void SetUp() override {
    testsupport::GuiTest::SetUp();
    // Created without an owner, so TearDown has to free it.
    form = TForm::Create<TableForm>(nullptr);
    TableForm* f = form;
    // The parent column comes in three shapes: a name, a form pointer, or nullptr, which here also
    // ends up as the form. A named parent stands in an earlier row, as gbOptions and pnlMore do
    // before their children. Moving rows also changes the Tab order the last test checks.
    const ControlRow rows[] = {
        {ControlKind::GroupBox, "gbOptions", nullptr, {10, 10, 300, 200}, "Options", f->gbOptions},
        {ControlKind::Label, "lblName", "gbOptions", {8, 20}, "Name:", f->lblName},
        {ControlKind::Edit, "edtName", "gbOptions", {60, 18, 120, 21}, "", f->edtName,
         Handler(f, &TableForm::NameChange)},
        {ControlKind::SpinEdit, "edtCount", "gbOptions", {60, 44, 60, 21}, "", f->edtCount},
        {ControlKind::ListCombo, "cbList", "gbOptions", {60, 70, 120, 21}, "", f->cbList},
        {ControlKind::EditCombo, "cbTyped", "gbOptions", {60, 96, 120, 21}, "", f->cbTyped},
        {ControlKind::Check, "chkSure", "gbOptions", {8, 122, 120, 20}, "Sure", f->chkSure,
         [f](TObject*) { f->Heard("sure"); }},
        {ControlKind::Radio, "rbFirst", "gbOptions", {8, 146, 90, 20}, "First", f->rbFirst},
        {ControlKind::Radio, "rbSecond", "gbOptions", {100, 146, 90, 20}, "Second", f->rbSecond},
        {ControlKind::Bevel, "Line", f, {10, 220, 300, 4}, "", f->Line},
        {ControlKind::Label, "lblWide", f, {10, 230, 200, 16}, "Wide", f->lblWide},
        {ControlKind::PlainLabel, "lblPlain", f, {10, 250, 150, 16}, "Plain", f->lblPlain},
        {ControlKind::Button, "btnOk", nullptr, {320, 260, 70, 25}, "OK", f->btnOk, Handler(f, &TableForm::OkClick)},
        {ControlKind::Panel, "pnlMore", nullptr, {310, 10, 90, 240}, "", f->pnlMore},
        {ControlKind::Gauge, "Progress", "pnlMore", {4, 30, 80, 16}, "", f->Progress},
        {ControlKind::ListBox, "lbLines", "pnlMore", {4, 50, 80, 100}, "", f->lbLines},
    };
    BuildControls(form, nullptr, rows);
  }
  void TearDown() override {
    // Frees the form together with the controls it owns, while the host set up by the base fixture
    // is still there.
    form->Free();
    testsupport::GuiTest::TearDown();
  }

  TableForm* form = nullptr;
};

TEST_F(ControlTable, EachRowMakesItsKindNamedInItsParentAtItsPlace) {
  struct Expected {
    TControl* control;
    const char* name;
    TWinControl* parent;
    int left, top, width, height;
  };
  TableForm& f = *form;
  // Holds only rows with a full rectangle; lblName has no size in its row and is checked after the
  // loop. The parent is the form both for gbOptions, whose row gives nullptr, and for Line, whose
  // row gives the form. Positions are relative to the parent, so edtName stays at 60, 18 although
  // its group box starts at 10, 10.
  const Expected expected[] = {
      {f.gbOptions, "gbOptions", form, 10, 10, 300, 200},
      {f.edtName, "edtName", f.gbOptions, 60, 18, 120, 21},
      {f.edtCount, "edtCount", f.gbOptions, 60, 44, 60, 21},
      {f.chkSure, "chkSure", f.gbOptions, 8, 122, 120, 20},
      {f.rbSecond, "rbSecond", f.gbOptions, 100, 146, 90, 20},
      {f.Line, "Line", form, 10, 220, 300, 4},
      {f.lblWide, "lblWide", form, 10, 230, 200, 16},
      {f.lblPlain, "lblPlain", form, 10, 250, 150, 16},
      {f.btnOk, "btnOk", form, 320, 260, 70, 25},
      {f.pnlMore, "pnlMore", form, 310, 10, 90, 240},
      {f.Progress, "Progress", f.pnlMore, 4, 30, 80, 16},
      {f.lbLines, "lbLines", f.pnlMore, 4, 50, 80, 100},
  };
  for (const Expected& row : expected) {
    SCOPED_TRACE(row.name);
    // An ASSERT, because the lines below dereference the control; a row that made nothing ends the
    // test here instead of crashing it.
    ASSERT_NE(row.control, nullptr);
    EXPECT_EQ(row.control->Name(), row.name);
    EXPECT_EQ(row.control->Owner(), form);
    EXPECT_EQ(row.control->Parent(), row.parent);
    EXPECT_EQ(row.control->Left(), row.left);
    EXPECT_EQ(row.control->Top(), row.top);
    EXPECT_EQ(row.control->Width(), row.width);
    EXPECT_EQ(row.control->Height(), row.height);
  }
  // A label without a width sizes itself to its caption from the row's corner.
  EXPECT_TRUE(f.lblName->AutoSize());
  EXPECT_EQ(f.lblName->Left(), 8);
  EXPECT_EQ(f.lblName->Top(), 20);
  // The exact width depends on the font, so only a non-empty one is required.
  EXPECT_GT(f.lblName->Width(), 0);
  EXPECT_FALSE(f.lblWide->AutoSize());
  EXPECT_EQ(f.lblPlain->Caption(), "Plain");
  EXPECT_EQ(f.gbOptions->Caption(), "Options");
  // Both combo kinds make the same class and differ in style, so the style is what shows that the
  // right kind was built.
  EXPECT_EQ(f.cbList->Style(), spcbFixedStyle);
  EXPECT_EQ(f.cbTyped->Style(), spcbEditStyle);
  EXPECT_EQ(f.Line->Shape(), bsTopLine);
  // A panel row is a bare holder.
  EXPECT_EQ(f.pnlMore->BorderStyle(), TspSkinBorderStyle::bvNone);
  EXPECT_EQ(f.pnlMore->Caption(), "");
}

TEST_F(ControlTable, EachHandlerHearsItsKindsEvent) {
  TableForm& f = *form;
  f.btnOk->ButtonClick();
  f.edtName->SetText("clip");
  f.chkSure->SetChecked(true);
  // One list covers three different events: a click, a text change and a check. Comparing the
  // whole log also catches a handler that ran twice, ran out of turn or ran while SetUp was still
  // building the controls.
  EXPECT_EQ(f.log, (std::vector<std::string>{"ok", "name", "sure"}));
}

TEST_F(ControlTable, TheRowsRadiosAreOneGroup) {
  form->rbFirst->SetChecked(true);
  // Both radios sit in gbOptions, so checking the second has to clear the first without any call
  // on it.
  form->rbSecond->SetChecked(true);
  EXPECT_FALSE(form->rbFirst->Checked());
  EXPECT_TRUE(form->rbSecond->Checked());
  // The check box shares the radios' class and parent, yet must stay unchecked when they change.
  EXPECT_FALSE(form->chkSure->Checked());
}

TEST_F(ControlTable, TheRowsOrderIsTheTabOrderWithinEachParent) {
  TableForm& f = *form;
  // Listed in the order of their rows; lblName, also in the group, is left out.
  const std::vector<TWinControl*> inGroup = {f.edtName, f.edtCount, f.cbList, f.cbTyped, f.chkSure, f.rbFirst,
                                             f.rbSecond};
  for (std::size_t i = 1; i < inGroup.size(); ++i) {
    SCOPED_TRACE(inGroup[i]->Name());
    // Compares neighbours, so seven controls give six checks. Strictly less rules out equal
    // positions but allows gaps, so the test does not depend on the numbers starting at zero.
    EXPECT_LT(inGroup[i - 1]->TabOrder(), inGroup[i]->TabOrder());
  }
  // Tab positions count among the children of one parent, so the group box is compared with the
  // button beside it on the form, not with the controls inside the group.
  EXPECT_LT(f.gbOptions->TabOrder(), f.btnOk->TabOrder());
}

}  // namespace
