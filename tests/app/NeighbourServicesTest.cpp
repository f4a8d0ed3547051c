// What the program's windows rely on of the conversion core and the skin library, one row per
// promise: the common routines, the skinned form and menus, the standard skinned controls (the tool
// bar panel and the menu speed button among them) and the edit, list and combo controls (the
// extended combo box and the scroll box among them).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Common.h"
#include "engine/RealEncoderDllWarper.h"
#include "host/HeadlessInput.h"
#include "skin/boxctrls/ComboBox.h"
#include "skin/boxctrls/ComboBoxEx.h"
#include "skin/boxctrls/ScrollBox.h"
#include "skin/boxctrls/SpinEdit.h"
#include "skin/boxctrls/TrackEdit.h"
#include "skin/boxctrls/UpDown.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/Gauge.h"
#include "skin/controls/PaintPanel.h"
#include "skin/controls/Panel.h"
#include "skin/controls/ScrollBar.h"
#include "skin/controls/SpeedButton.h"
#include "skin/controls/Splitters.h"
#include "skin/controls/ToolBar.h"
#include "skin/controls/TrackBar.h"
#include "skin/forms/SkinImagesMenu.h"
#include "skin/forms/SkinMenuButtons.h"
#include "skin/forms/SkinMenus.h"
#include "skin/forms/SkinnedForm.h"
#include "vcl/ImgList.h"
#include "testsupport/GuiTest.h"
#include "vcl/Bitmap.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win32/CursorService.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

namespace {

// One promise: its words, and the check that it holds.
struct Row {
  const char* promise;
  std::function<void(TForm& form)> check;
};

class NeighbourServices : public testsupport::GuiTest {
 protected:
  void Run(const std::vector<Row>& rows) {
    ApplicationScope application;
    Application->Initialize();
    for (const Row& row : rows) {
      SCOPED_TRACE(row.promise);
      TOwnedComponent<TForm> form(TForm::CreateNew(nullptr));
      form->SetBounds(10, 10, 400, 300);
      form->Show();
      row.check(*form);
    }
  }
  template <class T>
  static T* Place(TForm& form) {
    auto* control = new T(&form);
    control->SetBounds(10, 10, 150, 24);
    control->SetParent(&form);
    return control;
  }
};

TEST_F(NeighbourServices, TheConversionCoresCommonRoutines) {
  Run({
      {"AppMessageBox goes through the message-box service with the caption and flags given",
       [](TForm&) {
         platform::ScopedService<platform::RecordingMessageBox> boxes;
         boxes->answers.push_back(IDYES);
         EXPECT_EQ(AppMessageBox("Go on?", kProductName, 68), IDYES);
         ASSERT_EQ(boxes->calls.size(), 1u);
         EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
         EXPECT_EQ(boxes->calls[0].flags, 68u);
       }},
      {"MyCursor shows the hourglass for its lifetime, then the default cursor",
       [](TForm&) {
         platform::ScopedService<platform::RecordingCursor> cursor;
         {
           MyCursor busy;
           EXPECT_EQ(cursor->GetCursor(), crHourGlass);
         }
         EXPECT_EQ(cursor->GetCursor(), crDefault);
       }},
      {"the RealMedia binding of a missing module is unbound and answers nothing",
       [](TForm&) {
         RealEncoderDllWarper binding("NoSuchRealModule.dll");
         EXPECT_FALSE(binding.Loaded());
         EXPECT_EQ(binding.GetAudioCodecCount(), 0);
       }},
  });
}

TEST_F(NeighbourServices, TheSkinnedForm) {
  Run({
      {"LinkControlToArea with an area the skin lacks leaves the control where it is",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         auto* edit = Place<TEdit>(form);
         edit->SetAlign(alTop);
         const TRect before = edit->BoundsRect();
         skinned->LinkControlToArea("NoSuchArea", edit);
         EXPECT_EQ(edit->Align(), alTop);
         EXPECT_EQ(edit->BoundsRect().left, before.left);
         EXPECT_EQ(edit->BoundsRect().top, before.top);
       }},
      {"SetEnabled of an unknown IDName does nothing",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         EXPECT_NO_THROW(skinned->SetEnabled("NoSuchButton", false));
       }},
      {"the menus' blending settings reach the form's skinned menus",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         skinned->SetMenusAlphaBlend(true);
         skinned->SetMenusAlphaBlendValue(150);
         skinned->SetMenusAlphaBlendAnimation(true);
         EXPECT_TRUE(skinned->SkinMenu()->AlphaBlend);
         EXPECT_EQ(skinned->SkinMenu()->AlphaBlendValue, 150);
         EXPECT_TRUE(skinned->SkinMenu()->AlphaBlendAnimation);
       }},
      {"the images menu accepts 1 to 50 columns and ignores other counts",
       [](TForm& form) {
         auto* grid = new TspSkinImagesMenu(&form);
         for (const auto& [asked, kept] : {std::pair{3, 3}, {0, 3}, {51, 3}, {50, 50}, {-1, 50}, {1, 1}}) {
           grid->SetColumnsCount(asked);
           EXPECT_EQ(grid->ColumnsCount(), kept) << asked;
         }
       }},
      {"the images menu's selected item is the entry at ItemIndex, none out of range",
       [](TForm& form) {
         auto* grid = new TspSkinImagesMenu(&form);
         TspImagesMenuItem* first = grid->ImagesItems()->Add();
         TspImagesMenuItem* second = grid->ImagesItems()->Add();
         for (const auto& [index, item] : {std::pair<int, TspImagesMenuItem*>{1, second}, {0, first}, {2, nullptr}, {-1, nullptr}}) {
           grid->ItemIndex = index;
           EXPECT_EQ(grid->GetSelectedItem(), item) << index;
         }
       }},
      {"a form's BorderIcons can be emptied, as the dialogs built in code do",
       [](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         skinned->SetBorderIcons(0);
         EXPECT_EQ(skinned->BorderIcons(), TspBorderIcons(0));
       }},
  });
}

TEST_F(NeighbourServices, TheStandardSkinnedControls) {
  Run({
      {"a radio's SetChecked fires OnClick only when it becomes checked",
       [](TForm& form) {
         auto* radio = Place<TspSkinCheckRadioBox>(form);
         radio->SetRadio(true);
         int clicks = 0;
         radio->OnClick = [&](TObject*) { ++clicks; };
         radio->SetChecked(true);
         radio->SetChecked(false);
         EXPECT_EQ(clicks, 1) << "unchecking is silent";
         EXPECT_FALSE(radio->Checked());
       }},
      {"checking a radio unchecks the others of its group",
       [](TForm& form) {
         auto* first = Place<TspSkinCheckRadioBox>(form);
         auto* second = Place<TspSkinCheckRadioBox>(form);
         for (auto* radio : {first, second}) {
           radio->SetRadio(true);
           radio->GroupIndex = 1;
         }
         first->SetChecked(true);
         second->SetChecked(true);
         EXPECT_FALSE(first->Checked());
       }},
      {"a check box's SetChecked fires OnClick on every change",
       [](TForm& form) {
         auto* box = Place<TspSkinCheckRadioBox>(form);
         int clicks = 0;
         box->OnClick = [&](TObject*) { ++clicks; };
         box->SetChecked(true);
         box->SetChecked(false);
         EXPECT_EQ(clicks, 2);
       }},
      {"the track bar's SetValue clamps and fires OnChange only on a change",
       [](TForm& form) {
         auto* bar = Place<TspSkinTrackBar>(form);
         bar->SetMinValue(0);
         bar->SetMaxValue(10);
         bar->SetValue(5);
         int changes = 0;
         bar->OnChange = [&](TObject*) { ++changes; };
         bar->SetValue(25);
         EXPECT_EQ(bar->Value(), 10);
         bar->SetValue(10);
         EXPECT_EQ(changes, 1);
       }},
      {"the gauge clamps its value to its maximum",
       [](TForm& form) {
         auto* gauge = Place<TspSkinGauge>(form);
         gauge->SetMaxValue(50);
         gauge->SetValue(80);
         EXPECT_EQ(gauge->Value(), 50);
         gauge->SetValue(-3);
         EXPECT_EQ(gauge->Value(), gauge->MinValue());
       }},
      {"a speed button in colour mode fills its face inset by 2 with ColorValue, or bars it under its caption",
       [](TForm& form) {
         auto* button = Place<TspSkinSpeedButton>(form);
         button->SetBounds(10, 10, 60, 30);
         button->ColorMarker = true;
         button->ColorValue = clRed;
         TBitmap face;
         const auto paint = [&] {
           face.SetSize(button->Width(), button->Height());
           button->Perform(WM_PAINT, reinterpret_cast<WPARAM>(face.Canvas()->Handle()), 0);
         };
         const auto redInRow = [&](int y) {
           int count = 0;
           for (int x = 0; x < face.Width(); ++x) count += face.Canvas()->Pixels(x, y) == clRed;
           return count;
         };
         paint();
         EXPECT_EQ(face.Canvas()->Pixels(30, 15), clRed);
         EXPECT_NE(face.Canvas()->Pixels(1, 1), clRed) << "inset by 2";
         EXPECT_EQ(face.Canvas()->Pixels(2, 2), clRed);
         button->SetCaption("Text");
         paint();
         int barRows = 0;
         for (int y = 0; y < face.Height(); ++y) barRows += redInRow(y) > 10;
         EXPECT_EQ(barRows, 3) << "a three-pixel bar";
       }},
      {"a held speed button in repeat mode clicks once per RepeatInterval",
       [this](TForm& form) {
         auto* button = Place<TspSkinSpeedButton>(form);
         button->SetRepeatMode(true);
         button->SetRepeatInterval(100);
         int clicks = 0;
         button->OnClick = [&](TObject*) { ++clicks; };
         platform::host::HeadlessInput input(host());
         const TPoint centre = button->ClientToScreen(Point(button->Width() / 2, button->Height() / 2));
         input.MoveMouse(centre);
         input.Press(centre);
         host().PumpUntilIdle();
         host().AdvanceTime(500);
         host().PumpUntilIdle();
         const int early = clicks;
         host().AdvanceTime(500);
         host().PumpUntilIdle();
         EXPECT_EQ(clicks - early, 5);
         input.Release(centre);
         host().PumpUntilIdle();
       }},
      {"the panel's client area lies inside its border and below its caption bar",
       [](TForm& form) {
         auto* panel = Place<TspSkinPanel>(form);
         panel->SetBounds(10, 10, 200, 100);
         panel->SetBorderStyle(TspSkinBorderStyle::bvFrame);
         panel->SetCaptionMode(true);
         panel->SetDefaultCaptionHeight(20);
         TRect area = panel->ClientRect();
         panel->AdjustClientRect(area);
         EXPECT_EQ(area.left, 1);
         EXPECT_EQ(area.top, 21);
         EXPECT_EQ(area.right, 199);
         EXPECT_EQ(area.bottom, 99);
       }},
      {"the paint panel calls OnPanelPaint with its canvas whenever it paints",
       [this](TForm& form) {
         auto* panel = Place<TspSkinPaintPanel>(form);
         int paints = 0;
         panel->OnPanelPaint = [&](TCanvas* canvas, const TRect& r) {
           ++paints;
           EXPECT_NE(canvas, nullptr);
           EXPECT_LE(r.right, panel->Width());
         };
         host().PumpUntilIdle();
         const int shown = paints;
         EXPECT_GT(shown, 0);
         panel->Repaint();
         EXPECT_GT(paints, shown) << "Repaint paints at once";
       }},
      {"the splitter's default size is 10",
       [](TForm& form) { EXPECT_EQ((new TspSkinSplitter(&form))->DefaultSize, 10); }},
      {"the tool bar is a skinned panel of the toolpanel record, 25 pixels high",
       [](TForm& form) {
         auto* bar = new TspSkinToolBar(&form);
         EXPECT_EQ(bar->SkinDataName(), "toolpanel");
         EXPECT_EQ(bar->Height(), 25);
         EXPECT_NE(dynamic_cast<TspSkinPanel*>(bar), nullptr);
       }},
      {"the tool bar aligns to the top or the bottom with the border style and height its caller sets",
       [](TForm& form) {
         for (const TAlign align : {alTop, alBottom}) {
           auto* bar = new TspSkinToolBar(&form);
           bar->SetParent(&form);
           bar->SetAlign(align);
           bar->SetBorderStyle(TspSkinBorderStyle::bvFrame);
           bar->SetHeight(30);
           EXPECT_EQ(bar->BorderStyle(), TspSkinBorderStyle::bvFrame);
           EXPECT_EQ(bar->Width(), form.ClientWidth());
           EXPECT_EQ(bar->Height(), 30);
           EXPECT_EQ(bar->Top(), align == alTop ? 0 : form.ClientHeight() - 30);
           bar->Free();
         }
       }},
      {"the menu speed button is a speed button of the toolmenubutton record",
       [](TForm& form) {
         auto* button = new TspSkinMenuSpeedButton(&form);
         EXPECT_EQ(button->SkinDataName(), "toolmenubutton");
         EXPECT_NE(dynamic_cast<TspSkinSpeedButton*>(button), nullptr);
       }},
      {"the menu speed button's drop-down part opens its popup menu, the rest clicks",
       [this](TForm& form) {
         auto* skinned = new TspSkinnedForm(&form);
         auto* popup = new TspSkinPopupMenu(&form);
         auto* item = new TMenuItem(popup);
         item->SetCaption("Red");
         popup->Items()->Add(item);
         auto* button = Place<TspSkinMenuSpeedButton>(form);
         button->SetTrackButtonMode(true);
         button->SetSkinPopupMenu(popup);
         int clicks = 0, shown = 0;
         button->OnClick = [&](TObject*) { ++clicks; };
         button->OnShowTrackMenu = [&](TObject*) { ++shown; };
         platform::host::HeadlessInput input(host());
         const auto click = [&](int x) {
           input.Click(button->ClientToScreen(Point(x, button->Height() / 2)));
           host().PumpUntilIdle();
         };
         click(20);
         EXPECT_EQ(clicks, 1);
         EXPECT_EQ(shown, 0);
         click(button->Width() - 5);
         EXPECT_EQ(shown, 1);
         EXPECT_TRUE(button->MenuOpen());
         EXPECT_GT(skinned->SkinMenu()->Count(), 0) << "the popup shows";
         EXPECT_EQ(clicks, 1);
         skinned->SkinMenu()->Hide();
         host().PumpUntilIdle();
         EXPECT_FALSE(button->MenuOpen());
       }},
      {"the menu speed button forgets a freed popup menu and images menu",
       [](TForm& form) {
         auto* popup = new TspSkinPopupMenu(&form);
         auto* grid = new TspSkinImagesMenu(&form);
         auto* button = Place<TspSkinMenuSpeedButton>(form);
         button->SetSkinPopupMenu(popup);
         button->SetSkinImagesMenu(grid);
         popup->Free();
         grid->Free();
         EXPECT_EQ(button->SkinPopupMenu(), nullptr);
         EXPECT_EQ(button->SkinImagesMenu(), nullptr);
       }},
  });
}

TEST_F(NeighbourServices, TheSkinnedEditListAndComboControls) {
  Run({
      {"a spin edit clamps only when MinValue or MaxValue is not 0",
       [](TForm& form) {
         auto* spin = Place<TspSkinSpinEdit>(form);
         spin->SetValue(1234);
         EXPECT_EQ(spin->Value(), 1234) << "both ends 0: no range";
         spin->SetMaxValue(100);
         spin->SetValue(1234);
         EXPECT_EQ(spin->Value(), 100);
       }},
      {"the up/down ignores a position outside its range and fires on any other",
       [](TForm& form) {
         auto* upDown = Place<TspSkinUpDown>(form);
         upDown->SetMin(0);
         upDown->SetMax(10);
         int changes = 0;
         upDown->OnChange = [&](TObject*) { ++changes; };
         upDown->SetPosition(11);
         EXPECT_EQ(changes, 0);
         upDown->SetPosition(4);
         upDown->SetPosition(4);
         EXPECT_EQ(upDown->Position(), 4);
         EXPECT_EQ(changes, 2) << "also when unchanged";
       }},
      {"the up/down's Max lowers a Position above it",
       [](TForm& form) {
         auto* upDown = Place<TspSkinUpDown>(form);
         upDown->SetMin(0);
         upDown->SetMax(10);
         upDown->SetPosition(8);
         upDown->SetMax(5);
         EXPECT_EQ(upDown->Position(), 5);
         upDown->SetMax(9);
         EXPECT_EQ(upDown->Position(), 5) << "raising it leaves the position";
       }},
      {"a combo's SetItemIndex fires OnChange only when the text changes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBox>(form);
         combo->Items()->Add("same");
         combo->Items()->Add("same");
         combo->Items()->Add("other");
         int changes = 0;
         combo->OnChange = [&](TObject*) { ++changes; };
         combo->SetItemIndex(0);
         combo->SetItemIndex(1);
         EXPECT_EQ(changes, 1);
         combo->SetItemIndex(2);
         EXPECT_EQ(changes, 2);
         EXPECT_EQ(combo->Text(), "other");
       }},
      {"a track edit clamps its value unless both ends are equal",
       [](TForm& form) {
         auto* edit = Place<TspSkinTrackEdit>(form);
         edit->MinValue = 0;
         edit->MaxValue = 20;
         edit->SetValue(30);
         EXPECT_EQ(edit->Value(), 20);
         edit->MaxValue = 0;
         edit->SetValue(30);
         EXPECT_EQ(edit->Value(), 30);
       }},
      {"the extended combo's items keep a caption, an image index and a data pointer, its strings the captions",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         int payload[2] = {};
         const char* captions[] = {"MP4", "AVI"};
         for (int i = 0; i < 2; ++i) {
           TspComboExItem* item = combo->ItemsEx()->Add();
           item->SetCaption(captions[i]);
           item->SetImageIndex(i + 3);
           item->SetData(&payload[i]);
         }
         ASSERT_EQ(combo->Items()->Count(), 2);
         for (int i = 0; i < 2; ++i) {
           EXPECT_EQ(combo->Items()->Strings(i), captions[i]);
           EXPECT_EQ(combo->ItemsEx()->GetItem(i)->ImageIndex(), i + 3);
           EXPECT_EQ(combo->ItemsEx()->GetItem(i)->Data(), &payload[i]);
         }
         combo->ItemsEx()->GetItem(1)->SetCaption("FLV");
         EXPECT_EQ(combo->Items()->Strings(1), "FLV");
       }},
      {"the extended combo's ItemIndex shows the item's caption and fires OnChange when the text changes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         for (const char* caption : {"MP4", "AVI"}) combo->ItemsEx()->Add()->SetCaption(caption);
         int changes = 0;
         combo->OnChange = [&](TObject*) { ++changes; };
         combo->SetItemIndex(1);
         EXPECT_EQ(combo->ItemIndex(), 1);
         EXPECT_EQ(combo->Text(), "AVI");
         combo->SetItemIndex(1);
         EXPECT_EQ(changes, 1);
       }},
      {"the extended combo keeps its image list, forgets a freed one, and tells OnCloseUp after its list closes",
       [](TForm& form) {
         auto* combo = Place<TspSkinComboBoxEx>(form);
         for (const char* caption : {"MP4", "AVI"}) combo->ItemsEx()->Add()->SetCaption(caption);
         auto* images = new TCustomImageList(&form);
         combo->SetImages(images);
         EXPECT_EQ(combo->Images(), images);
         images->Free();
         EXPECT_EQ(combo->Images(), nullptr);
         int closed = 0;
         combo->OnCloseUp = [&](TObject*) { ++closed; };
         combo->DropDown();
         EXPECT_TRUE(combo->IsPopupVisible());
         EXPECT_EQ(closed, 0);
         combo->CloseUp(true);
         EXPECT_FALSE(combo->IsPopupVisible());
         EXPECT_EQ(closed, 1);
       }},
      {"the scroll box takes its ranges from its children and shows a linked bar only when they overflow",
       [](TForm& form) {
         auto* box = Place<TspSkinScrollBox>(form);
         box->SetBounds(10, 10, 150, 100);
         box->SetBorderStyle(TspSkinBorderStyle::bvNone);
         auto* vertical = Place<TspSkinScrollBar>(form);
         vertical->SetKind(sbVertical);
         auto* horizontal = Place<TspSkinScrollBar>(form);
         box->SetVScrollBar(vertical);
         box->SetHScrollBar(horizontal);
         EXPECT_EQ(box->BorderStyle(), TspSkinBorderStyle::bvNone);
         auto* child = new TPanel(&form);
         child->SetParent(box);
         child->SetBounds(0, 0, 100, 300);
         box->UpdateScrollRange();
         EXPECT_TRUE(vertical->Visible());
         EXPECT_EQ(vertical->Max(), 299);
         EXPECT_FALSE(horizontal->Visible()) << "the width fits";
         child->SetHeight(50);
         box->UpdateScrollRange();
         EXPECT_FALSE(vertical->Visible());
       }},
  });
}

}  // namespace
