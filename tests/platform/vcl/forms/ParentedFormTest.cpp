// A form placed on another control: a child window of that control's window, shown inside it and
// moving with it, as a sample window inside a dialog needs.
#include "FormsGuiSupport.h"
#include "vcl/ExtCtrls.h"

namespace formtest {
namespace parentedform {
namespace {

class ParentedForm : public FormsGui {};

TEST_F(ParentedForm, IsAChildWindowOfItsParentControl) {
  TForm* host = MakeForm("HostForm", Rect(100, 100, 500, 400));
  auto* panel = Add<TPanel>(host, "Pane", Rect(200, 10, 380, 250));
  TForm* inner = TForm::CreateNew(host);
  inner->SetCaption("Inner");
  inner->SetParent(panel);
  inner->SetBounds(5, 5, 150, 120);
  inner->Show();
  host->Show();
  Pump();
  ASSERT_TRUE(inner->HandleAllocated());
  EXPECT_TRUE(GetWindowLong(inner->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(GetParent(inner->Handle()), panel->Handle());
  EXPECT_TRUE(IsWindowVisible(inner->Handle()));
  RECT onScreen{};
  GetWindowRect(inner->Handle(), &onScreen);
  const TPoint paneOrigin = panel->ClientToScreen(Point(0, 0));
  EXPECT_EQ(onScreen.left, paneOrigin.x + 5);
  EXPECT_EQ(onScreen.top, paneOrigin.y + 5);

  // A form of its own stays a top-level window.
  TForm* alone = MakeForm("Alone", Rect(0, 0, 100, 100));
  alone->HandleNeeded();
  EXPECT_FALSE(GetWindowLong(alone->Handle(), GWL_STYLE) & WS_CHILD);
}

}  // namespace
}  // namespace parentedform
}  // namespace formtest
