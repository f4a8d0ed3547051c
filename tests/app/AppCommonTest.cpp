// The program's shared helpers: the message box, the hourglass guard and the help file.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppCommon.h"
#include "win32/CursorService.h"
#include "win32/MessageBoxService.h"
#include "win32/Paths.h"
#include "win32/Service.h"

namespace {

using namespace tarnwick;

TEST(AppMessageBox, GoesThroughTheMessageBoxService) {
  // The recorder takes the service's place only while `boxes` lives, so the call below is logged
  // and takes its result from `answers`.
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  boxes->answers = {IDNO};
  EXPECT_EQ(AppMessageBox("Set Decoding Mode Faild!", kProductName, MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_EQ(boxes->calls[0].text, "Set Decoding Mode Faild!");
  EXPECT_EQ(boxes->calls[0].caption, "Tarnwick");
  EXPECT_EQ(boxes->calls[0].flags, MB_YESNO | MB_ICONQUESTION);
}

TEST(MyCursor, InnerGuardRestoresTheDefaultWhileTheOuterLives) {
  platform::ScopedService<platform::RecordingCursor> cursor;
  {
    MyCursor outer;
    EXPECT_EQ(cursor->current, crHourGlass);
    {
      MyCursor inner(crAppStart);
      EXPECT_EQ(cursor->current, crAppStart);
    }
    EXPECT_EQ(cursor->current, crDefault);
  }
  // Each guard sets crDefault on leaving rather than the cursor it found, so the hourglass is not
  // restored after the inner one. The two entries come from the constructors, then two crDefault
  // from the destructors, inner first.
  EXPECT_EQ(cursor->history, (std::vector<TCursor>{crHourGlass, crAppStart, crDefault, crDefault}));
}

TEST(HelpFile, BesideTheProgramWithItsExactName) {
  // The name is appended with no separator, so ProgramFolder() has to end in one.
  EXPECT_EQ(GetHelpFileName(), platform::ProgramFolder() + "Tarnwick.html");
}

}  // namespace
