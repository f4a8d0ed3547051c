// The screen object: forms in creation order whatever the activation, the active form and
// control, the cursor through the cursor service, the cursor slots, metrics, monitors and fonts.
#include "FormsGuiSupport.h"
#include "win32/CursorService.h"

using namespace formtest;

namespace {

class ScreenObject : public FormsGui {};

TEST_F(ScreenObject, FormsKeepTheirCreationOrderWhileActivationMoves) {
  TForm* first = MakeForm("first", Bounds(0, 0, 200, 100));
  TForm* second = MakeForm("second", Bounds(50, 50, 200, 100));
  TForm* third = MakeForm("third", Bounds(100, 100, 200, 100));
  Field* field = Add<Field>(second, "field", Bounds(5, 5, 50, 20));
  int changes = 0;
  // The fixture frees the remaining forms after this body has returned: the handler goes first.
  struct Unhook {
    ~Unhook() { Screen->OnActiveFormChange = nullptr; }
  } unhook;
  Screen->OnActiveFormChange = [&](TObject*) { ++changes; };
  third->Show();
  second->Show();
  first->Show();
  Pump();
  EXPECT_EQ(Screen->ActiveForm(), first);
  second->BringToFront();
  Pump();
  EXPECT_EQ(Screen->ActiveForm(), second);
  EXPECT_EQ(Screen->ActiveControl(), field);
  EXPECT_TRUE(second->Active());
  EXPECT_FALSE(first->Active());
  ASSERT_EQ(Screen->FormCount(), 3);
  EXPECT_EQ(Screen->Forms(0), first);
  EXPECT_EQ(Screen->Forms(1), second);
  EXPECT_EQ(Screen->Forms(2), third);
  EXPECT_GE(changes, 4);
  second->Free();
  ASSERT_EQ(Screen->FormCount(), 2);
  EXPECT_EQ(Screen->Forms(1), third);
  EXPECT_THROW(Screen->Forms(2), EListError);
}

TEST_F(ScreenObject, TheCursorGoesThroughTheCursorServiceAndSlotsHoldCursors) {
  auto recording = std::make_unique<platform::RecordingCursor>();
  platform::RecordingCursor* cursor = recording.get();
  auto previous = platform::InstallService<platform::CursorService>(std::move(recording));
  Screen->SetCursor(crHourGlass);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(cursor->history, (std::vector<TCursor>{crHourGlass, crDefault}));
  platform::InstallService<platform::CursorService>(std::move(previous));

  HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
  HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
  // Skins fill slots from their start index on.
  Screen->SetCursors(1000, beam);
  Screen->SetCursors(1001, arrow);
  EXPECT_EQ(Screen->Cursors(1000), beam);
  EXPECT_EQ(Screen->Cursors(1001), arrow);
  Screen->SetCursors(1000, arrow);
  EXPECT_EQ(Screen->Cursors(1000), arrow);
  EXPECT_EQ(Screen->Cursors(1005), arrow);  // a slot never filled: the arrow
}

TEST_F(ScreenObject, MetricsMonitorsAndFonts) {
  EXPECT_EQ(Screen->Width(), 1024);
  EXPECT_EQ(Screen->Height(), 768);
  EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1024, 728));
  EXPECT_EQ(Screen->PixelsPerInch(), 96);
  ASSERT_EQ(Screen->MonitorCount(), 1);
  EXPECT_TRUE(Screen->Monitors(0)->Primary());
  EXPECT_EQ(Screen->Monitors(0)->WorkareaRect(), Rect(0, 0, 1024, 728));
  EXPECT_GT(Screen->Fonts()->Count(), 0);
  EXPECT_GE(Screen->Fonts()->IndexOf("Liberation Sans"), 0);
  EXPECT_EQ(Screen->HintFont()->Color(), clInfoText);
}

}  // namespace
