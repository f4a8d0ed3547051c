// The skinned message dialogs: the button row with its default and cancel marks, texts from the
// text table or built in, the icon and the sizes, the "show again" box, keys, help, freeing, and
// the message-box service that the program's message boxes go through.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinnedFormTestSupport.h"
#include "skin/controls/Button.h"
#include "skin/controls/CheckRadioBox.h"
#include "skin/controls/StdLabel.h"
#include "skin/data/ResourceStrData.h"
#include "skin/forms/SkinMessage.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "win32/Gdi.h"
#include "win32/HelpService.h"
#include "win32/MessageBoxService.h"
#include "win32/Text.h"
#include "win32/Windows.h"

namespace {

using platform::host::HeadlessHost;

class SkinMessageGui : public formtest::SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    // Set before any dialog is made, because dialogs of the custom type take this title as their
    // caption.
    Application->SetTitle("Converter");
    message = std::make_unique<TspSkinMessage>(nullptr);
  }
  void TearDown() override {
    // The message component goes before the table and skin it may point to, and all three go
    // before the base class takes the application down.
    message.reset();
    table.reset();
    ctrlSkin.reset();
    SkinnedFormGui::TearDown();
  }

  // A control skin whose "button" record is `buttonHeight` high, optionally with a text table.
  void ControlSkin(int buttonHeight, const std::vector<std::string>& texts, bool withTable) {
    skintest::PictureSpec faces;
    faces.width = 80, faces.height = 30, faces.background = 0x4060A0;
    skintest::SkinBuilder b;
    // A height of 21 gives the skin rectangle "0,0,60,21" and the client rectangle "2,2,58,19".
    // The picture is 30 high, so larger values would reach beyond it.
    b.ActivePicture("faces.bmp", faces)
        .Control("button", "button",
                 {{"pictureindex", "0"}, {"skinrect", "0,0,60," + std::to_string(buttonHeight)},
                  {"clientrect", "2,2,58," + std::to_string(buttonHeight - 2)}, {"fontname", "Arial"},
                  {"fontheight", "14"}, {"fontcolor", "0"}});
    ctrlSkin = std::make_unique<TspSkinData>(nullptr);
    // A failed ASSERT leaves only this helper; the calling test carries on without the control
    // skin set.
    ASSERT_TRUE(Load(b, *ctrlSkin));
    // Without a table the skin has no text source, which is how tests get the built-in texts.
    if (withTable) {
      table = std::make_unique<TspResourceStrData>(nullptr);
      table->ResStrings()->Clear();  // a new table holds the default lines
      for (const std::string& line : texts) table->ResStrings()->Add(line);
      ctrlSkin->SetResourceStrData(table.get());
    }
    message->SetCtrlSkinData(ctrlSkin.get());
  }

  // Runs `call` with a script of steps for its modal loop; the script must be used up.
  int Run(const std::function<int()>& call, std::vector<HeadlessHost::Step> steps) {
    // The script is set first because `call` does not return until its dialog closes; the steps
    // run inside that modal loop. Steps left over mean that the dialog closed too early.
    host().SetScript(std::move(steps));
    const int answer = call();
    EXPECT_TRUE(host().ScriptDone());
    return answer;
  }
  // Gives null when no form is active or the active one is not a message dialog.
  static TspMessageForm* Shown() { return dynamic_cast<TspMessageForm*>(::Screen->ActiveForm()); }
  void ClickOn(TControl* control) {
    ASSERT_NE(control, nullptr);
    // Clicks the centre of the control through injected input instead of calling its handler, so
    // the click takes the same way as a user's.
    input().Click(control->ClientToScreen(Point(control->Width() / 2, control->Height() / 2)));
    Pump();
  }
  void Press(UINT key) {
    input().Key(key);
    Pump();
  }

  std::unique_ptr<TspSkinMessage> message;
  std::unique_ptr<TspSkinData> ctrlSkin;
  std::unique_ptr<TspResourceStrData> table;
};

// ---- The button row ----

struct RowCase {
  const char* name;
  TMsgDlgButtons buttons;
  std::vector<TMsgDlgBtn> inRow;  // left to right
  TMsgDlgBtn defaultButton;
  int cancelButton;  // -1: no button carries the cancel mark
};

class SkinMessageRow : public SkinMessageGui, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SkinMessageRow, DefaultAndCancelMarksAndTheRowCentred) {
  const RowCase& row = GetParam();
  auto form = message->CreateMessageForm("Go on?", mtConfirmation, row.buttons);
  const int count = int(row.inRow.size());
  // Buttons are 70 wide and 10 apart: three give 3 * 70 + 2 * 10 = 230, so in a client area 270
  // wide the row starts at 20.
  const int rowWidth = count * 70 + (count - 1) * 10;
  const int left = (form->ClientWidth() - rowWidth) / 2;
  for (int i = 0; i < count; ++i) {
    TspSkinButton* button = form->Button(row.inRow[size_t(i)]);
    ASSERT_NE(button, nullptr) << i;
    // The step of 80 is one button and one gap. Without a control skin the height is 25, and the
    // row ends 10 above the bottom of the client area.
    EXPECT_EQ(button->BoundsRect(), Bounds(left + 80 * i, form->ClientHeight() - 25 - 10, 70, 25)) << i;
    EXPECT_EQ(button->ModalResult, spMessages::ButtonModalResult(row.inRow[size_t(i)]));
    EXPECT_EQ(button->Default(), row.inRow[size_t(i)] == row.defaultButton) << i;
    // Compared as int so that -1 matches no button, and the row then demands that none has the
    // cancel mark.
    EXPECT_EQ(button->Cancel, int(row.inRow[size_t(i)]) == row.cancelButton) << i;
  }
  const TRect first = form->Button(row.inRow.front())->BoundsRect();
  const TRect last = form->Button(row.inRow.back())->BoundsRect();
  EXPECT_EQ(last.right - first.left, rowWidth);
}

// The cancel mark goes to Cancel, without it to No, and without either to OK; Abort, Retry and
// Ignore get none. The last row names its buttons in mixed order and expects the fixed order of
// the row.
INSTANTIATE_TEST_SUITE_P(
    Rows, SkinMessageRow,
    ::testing::Values(RowCase{"YesNoCancel", {mbYes, mbNo, mbCancel}, {mbYes, mbNo, mbCancel}, mbYes, mbCancel},
                      RowCase{"AbortRetryIgnore", {mbAbort, mbRetry, mbIgnore}, {mbAbort, mbRetry, mbIgnore}, mbRetry,
                              -1},
                      RowCase{"YesNoFallsToNoForEscape", {mbNo, mbYes}, {mbYes, mbNo}, mbYes, mbNo},
                      RowCase{"OkAloneIsBoth", {mbOK}, {mbOK}, mbOK, mbOK},
                      RowCase{"TableOrderWhateverTheSet", {mbHelp, mbYesToAll, mbOK, mbNoToAll, mbAll},
                              {mbOK, mbAll, mbNoToAll, mbYesToAll, mbHelp}, mbOK, mbOK}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(SkinMessageGui, YesNoCancelRowIs230Wide) {
  auto form = message->CreateMessageForm("?", mtConfirmation, {mbYes, mbNo, mbCancel});
  EXPECT_EQ(form->Button(mbCancel)->BoundsRect().right - form->Button(mbYes)->BoundsRect().left, 230);
  // A short message: the row sets the width.
  EXPECT_EQ(form->ClientWidth(), 230 + 40);
}

TEST_F(SkinMessageGui, TheButtonRecordSetsTheButtonHeight) {
  // 21 differs from the built-in 25, so a height that ignored the record would be noticed.
  ControlSkin(21, {}, false);
  auto form = message->CreateMessageForm("Hello", mtInformation, {mbOK});
  TspSkinButton* ok = form->Button(mbOK);
  EXPECT_EQ(ok->Height(), 21);
  EXPECT_EQ(ok->Top(), form->ClientHeight() - 21 - 10);
  // The 50 is made up of 15 above the label, 25 between label and buttons, and 10 below the
  // buttons.
  EXPECT_EQ(form->ClientHeight(), 21 + form->MessageLabel()->Height() + 50);
}

TEST_F(SkinMessageGui, AButtonRecordOfAnotherNameLeavesTheDefaultHeight) {
  ControlSkin(21, {}, false);
  // The skin still has its record of height 21, but the lookup goes by this name and finds
  // nothing, so 25 stays in force.
  message->ButtonSkinDataName = "missing";
  auto form = message->CreateMessageForm("Hello", mtInformation, {mbOK});
  EXPECT_EQ(form->Button(mbOK)->Top(), form->ClientHeight() - 25 - 10);
  EXPECT_EQ(form->ClientHeight(), 25 + form->MessageLabel()->Height() + 50);
}

// ---- Texts ----

TEST_F(SkinMessageGui, ATableLackingAKeyGivesAnEmptyCaptionButTheShowFlagFallsBack) {
  // The table lacks the OK button, the error caption and the show-flag text. An attached table
  // replaces the built-in button and title texts entirely, so its gaps show as empty; the show
  // flag alone falls back.
  ControlSkin(25, {"MSG_BTN_CANCEL=Abbrechen", "MSG_CAP_WARNING=Achtung"}, true);
  message->ShowAgainFlag = true;
  auto form = message->CreateMessageForm("Careful", mtWarning, {mbOK, mbCancel});
  EXPECT_EQ(form->Button(mbOK)->Caption(), "");
  EXPECT_EQ(form->Button(mbCancel)->Caption(), "Abbrechen");
  EXPECT_EQ(form->Caption(), "Achtung");
  ASSERT_NE(form->CheckBox(), nullptr);
  EXPECT_EQ(form->CheckBox()->Caption(), "Do not display this message again");
  // A type whose caption the table lacks is captioned with nothing.
  EXPECT_EQ(message->CreateMessageForm("x", mtError, {mbOK})->Caption(), "");
}

TEST_F(SkinMessageGui, TheTablesShowFlagTextIsTakenWhenItHasOne) {
  ControlSkin(25, {"MSG_CAP_SHOWFLAG=Nicht mehr zeigen"}, true);
  message->ShowAgainFlag = true;
  auto form = message->CreateMessageForm("x", mtWarning, {mbOK});
  EXPECT_EQ(form->CheckBox()->Caption(), "Nicht mehr zeigen");
}

struct TextCase {
  TMsgDlgType type;
  const char* caption;
};

TEST_F(SkinMessageGui, WithoutATableTheBuiltInTextsShow) {
  ControlSkin(25, {}, false);
  message->ShowAgainFlag = true;
  const TextCase types[] = {{mtWarning, "Warning"},
                            {mtError, "Error"},
                            {mtInformation, "Information"},
                            {mtConfirmation, "Confirm"},
                            {mtCustom, "Converter"}};  // the application's title
  for (const TextCase& row : types) {
    auto form = message->CreateMessageForm("x", row.type, {mbOK});
    EXPECT_EQ(form->Caption(), row.caption) << row.caption;
  }
  // All eleven buttons go into one dialog, so that each caption can be looked up in a single form.
  auto form = message->CreateMessageForm("x", mtWarning,
                                         {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll,
                                          mbYesToAll, mbHelp});
  const std::pair<TMsgDlgBtn, const char*> buttons[] = {
      {mbYes, "&Yes"},     {mbNo, "&No"},       {mbOK, "OK"},          {mbCancel, "Cancel"},
      {mbAbort, "&Abort"}, {mbRetry, "&Retry"}, {mbIgnore, "&Ignore"}, {mbAll, "&All"},
      {mbNoToAll, "N&oToAll"}, {mbYesToAll, "&YesToAll"}, {mbHelp, "&Help"}};
  for (const auto& [button, caption] : buttons) EXPECT_EQ(form->Button(button)->Caption(), caption) << caption;
  EXPECT_EQ(form->CheckBox()->Caption(), "Do not display this message again");
  // The given caption of MessageDlg2 stands as it is.
  EXPECT_EQ(message->CreateMessageForm2("x", "Mine", mtWarning, {mbOK})->Caption(), "Mine");
}

// ---- Icon, label and sizes ----

TEST_F(SkinMessageGui, TheTypesIconStandsBesideTheLabelNeverAboveTen) {
  auto form = message->CreateMessageForm("One line", mtError, {mbOK});
  TspSkinStdLabel* label = form->MessageLabel();
  // The 32-pixel icon stands at 5 and ends at 37, which leaves 13 pixels before the label.
  EXPECT_EQ(label->Left(), 50);
  EXPECT_EQ(label->Top(), 15);
  TImage* image = form->Image();
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->Picture()->Icon()->Empty());
  // System icons loaded with a null instance are shared, so comparing handles is enough to
  // identify the icon.
  EXPECT_EQ(image->Picture()->Icon()->Handle(), LoadIcon(nullptr, IDI_HAND));
  // The icon is centred on the label but never placed higher than 10: a label 16 high would give
  // 15 + 8 - 16 = 7, which is raised to 10.
  EXPECT_EQ(image->BoundsRect(), Bounds(5, std::max(10, 15 + label->Height() / 2 - 16), 32, 32));

  // A tall message puts the icon at its middle.
  auto tall = message->CreateMessageForm("1\n2\n3\n4\n5\n6", mtWarning, {mbOK});
  const int middle = 15 + tall->MessageLabel()->Height() / 2 - 16;
  // Makes sure the text is tall enough; at 10 or less this would only test the lower limit again.
  ASSERT_GT(middle, 10);
  EXPECT_EQ(tall->Image()->Top(), middle);

  // The custom type has an empty image.
  auto custom = message->CreateMessageForm("x", mtCustom, {mbOK});
  // The image control exists here but holds no icon, unlike a custom message without a list, which
  // has no image control at all.
  ASSERT_NE(custom->Image(), nullptr);
  EXPECT_TRUE(custom->Image()->Picture()->Icon()->Empty());
}

TEST_F(SkinMessageGui, ALongMessageWidensTheDialogToTheLabelsRightEdgePlus40) {
  const std::string longText(50, 'W');
  auto form = message->CreateMessageForm(longText, mtInformation, {mbOK});
  TspSkinStdLabel* label = form->MessageLabel();
  // Makes sure the label decides the width: beyond 230 it needs more than 50 + 230 + 40 = 320,
  // while the single button needs only 70 + 40 = 110.
  ASSERT_GT(label->Width(), 230);
  EXPECT_EQ(form->ClientWidth(), label->Left() + label->Width() + 40);
  EXPECT_EQ(form->ClientHeight(), 25 + label->Height() + 50);
  // The one button stands in the middle.
  EXPECT_EQ(form->Button(mbOK)->Left(), (form->ClientWidth() - 70) / 2);
}

// However long its one line, the dialog stays narrower than any screen: words wrap at 420 pixels
// and a word wider than that alone is broken over lines.
TEST_F(SkinMessageGui, AMessageOfOneLongLineWrapsAt420) {
  // The two texts need different breaks: the sentences can wrap at blanks, while the path is one
  // long word that has to be broken inside.
  std::string sentence;
  for (int i = 0; i < 40; ++i) sentence += "The output folder could not be written. ";
  std::string path = "Cannot open ";
  for (int i = 0; i < 30; ++i) path += "/a-rather-long-folder-name";
  path += "/clip.avi";
  auto oneLine = message->CreateMessageForm("One line", mtInformation, {mbOK});
  // Measured from a one-line dialog, so that the line checks do not depend on the height of the
  // font.
  const int lineHeight = oneLine->MessageLabel()->Height();
  const struct {
    const char* what;
    std::string text;
  } cases[] = {{"many words", sentence}, {"one long path", path}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = message->CreateMessageForm(c.text, mtError, {mbOK});
    TspSkinStdLabel* label = form->MessageLabel();
    EXPECT_LE(label->Width(), 420);
    // The lower bound shows that the lines use most of the allowed 420 pixels and do not break far
    // too early.
    EXPECT_GT(label->Width(), 300);
    EXPECT_LE(form->ClientWidth(), 50 + 420 + 40);
    EXPECT_EQ(form->ClientWidth(), label->Left() + label->Width() + 40);
    EXPECT_EQ(form->ClientHeight(), 25 + label->Height() + 50);
    EXPECT_EQ(form->Button(mbOK)->Left(), (form->ClientWidth() - 70) / 2);
    EXPECT_GE(label->Height(), 2 * lineHeight) << "the label keeps every line";
  }
}

// The messages that once made a dialog wider or taller than the screen: a profile name of 300
// characters with and without blanks, a long path, a report of many lines.
struct OversizedMessage {
  const char* what;
  std::string text;
  bool allShows;  // every line fits; else the lines that fit show
};

std::vector<OversizedMessage> OversizedMessages() {
  std::string spaced, solid(300, 'N'), path = "Unable to write to ", lines;
  while (spaced.size() < 300) spaced += "Named so ";
  for (int i = 0; i < 30; ++i) path += "/a-rather-long-folder-name";
  // Each entry begins with a line break, so with its heading the report has 401 lines, more than
  // any screen used here can show.
  for (int i = 0; i < 400; ++i) lines += "\n/home/user/Profiles/damaged " + std::to_string(i) + ".pf: it cannot be read";
  return {{"a 300-character name with blanks", "Profile:" + spaced + "\n has been modified ,Do you want to save it?", true},
          {"a 300-character name without blanks", "Profile:" + solid + "\n has been modified ,Do you want to save it?", true},
          {"a long path", path + "/LastSettings.ini", true},
          {"a report of 400 lines", "Some profile files were skipped and are not listed:" + lines, false}};
}

// `roomy`: the screen has room for every line of the texts that are not too long for any.
void ExpectEveryMessageFitsTheWorkArea(TspSkinMessage& message, const std::string& screen, bool roomy) {
  // The work area and not the whole screen is the limit.
  const TRect work = Screen->WorkAreaRect();
  auto oneLine = message.CreateMessageForm("One line", mtInformation, {mbOK});
  const int lineHeight = oneLine->MessageLabel()->Height();
  for (const OversizedMessage& row : OversizedMessages()) {
    SCOPED_TRACE(screen + ", " + row.what);
    auto form = message.CreateMessageForm2(row.text, "Tarnwick", mtInformation, {mbYes, mbNo});
    // These are the outer sizes, so the frame and title bar have to fit as well, not only the
    // client area.
    EXPECT_LE(form->Width(), work.right - work.left);
    EXPECT_LE(form->Height(), work.bottom - work.top);
    TspSkinStdLabel* label = form->MessageLabel();
    // A dialog that fits the screen could still cut off its contents, so the label and the
    // rightmost button are checked against the client area too.
    EXPECT_LE(label->Left() + label->Width(), form->ClientWidth());
    EXPECT_LE(form->Button(mbNo)->Left() + form->Button(mbNo)->Width(), form->ClientWidth());
    // All of a text that fits shows: measured again at the label's width, it needs no more room.
    TRect needed{0, 0, label->Width(), 0};
    // The DC serves only to measure. It gets the label's font so that lines break where the label
    // breaks them, and the old font goes back in before the DC is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, label->Canvas()->Font()->Handle());
    // DT_CALCRECT draws nothing: it wraps at the width passed in and extends the bottom.
    // DT_EDITCONTROL joins DT_WORDBREAK so that a word wider than the rectangle is broken instead
    // of widening it, and DT_NOPREFIX measures an ampersand as a character.
    DrawText(dc, row.text.c_str(), int(row.text.size()), &needed,
             DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_LE(needed.right - needed.left, label->Width()) << "no line is wider than the label";
    if (row.allShows && roomy) {
      EXPECT_GE(label->Height(), needed.bottom - needed.top) << "the label keeps every line";
      // A fixed minimum beside the computed one, so that a measurement that came out too small
      // cannot let a short label pass.
      EXPECT_GE(label->Height(), 3 * lineHeight);
    } else {
      // Here the text may be cut, but a label of five lines or fewer would mean that far too much
      // was dropped.
      EXPECT_GT(label->Height(), 5 * lineHeight) << "as many lines as fit";
    }
  }
}

TEST_F(SkinMessageGui, EveryMessageFitsTheWorkAreaAndBreaksLongWords) {
  ExpectEveryMessageFitsTheWorkArea(*message, "1024 x 768", true);
}

class SkinMessageOnASmallScreen : public SkinMessageGui {
 protected:
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig small;
    small.screen = SIZE{400, 300};
    return small;
  }
};

TEST_F(SkinMessageOnASmallScreen, EveryMessageFitsTheWorkAreaAndBreaksLongWords) {
  // With `roomy` false no text has to show completely; the label must only be higher than five
  // lines, while all the limits on size still hold.
  ExpectEveryMessageFitsTheWorkArea(*message, "400 x 300", false);
}

TEST_F(SkinMessageGui, TheMessageShowsAnAmpersandAsItStands) {
  auto form = message->CreateMessageForm("Tom & Jerry", mtInformation, {mbOK});
  // With accelerators on, the ampersand would be taken as a prefix and not be drawn.
  EXPECT_FALSE(form->MessageLabel()->ShowAccelChar());
  EXPECT_EQ(form->MessageLabel()->Caption(), "Tom & Jerry");
}

TEST_F(SkinMessageGui, ACustomMessageShowsTheListsImageOrNone) {
  // Without a list there is no image control, neither by accessor nor by name, yet the label keeps
  // its place at 50.
  auto none = message->CreateCustomMessageForm("No list", "Custom", nullptr, 0, {mbOK});
  EXPECT_EQ(none->Image(), nullptr);
  EXPECT_EQ(none->FindComponent("Image"), nullptr);
  EXPECT_EQ(none->MessageLabel()->Left(), 50);
  EXPECT_EQ(none->Caption(), "Custom");

  TImageList images(nullptr);
  images.SetWidth(24);
  images.SetHeight(24);
  auto picture = skintest::SolidBitmap(24, 24, clRed);
  images.Add(picture.get(), nullptr);
  // The list holds one image, so these are the nearest invalid indexes on either side of 0.
  for (int outside : {-1, 1}) {
    auto form = message->CreateCustomMessageForm("Outside", "Custom", &images, outside, {mbOK});
    EXPECT_EQ(form->Image(), nullptr) << outside;
  }
  auto form = message->CreateCustomMessageForm("Inside", "Custom", &images, 0, {mbOK});
  ASSERT_NE(form->Image(), nullptr);
  // Unlike the system icon, this image has no lower limit of 10: a label 16 high puts it at 7. The
  // offset of 16 applies to the 24-pixel image as well, while the size comes from the list.
  const int top = 15 + form->MessageLabel()->Height() / 2 - 16;
  EXPECT_EQ(form->Image()->BoundsRect(), Bounds(5, top, 24, 24));
  EXPECT_TRUE(form->Image()->Transparent());
  EXPECT_FALSE(form->Image()->Picture()->Icon()->Empty());
}

TEST_F(SkinMessageGui, TheFrameSkinsMinimumWidthHolds) {
  ASSERT_TRUE(Load(formtest::FrameSkin(), *skin));
  message->SetSkinData(skin.get());
  auto form = message->CreateMessageForm("x", mtInformation, {mbOK});
  EXPECT_EQ(form->SkinnedForm()->SkinData(), skin.get());
  // The skinned frame has no border icons and cannot be resized, so the dialog is closed through
  // its buttons or keys.
  EXPECT_EQ(form->SkinnedForm()->BorderIcons(), 0u);
  EXPECT_FALSE(form->SkinnedForm()->Sizeable);
  // 70 + 40 of client would be narrower than the 200-pixel picture.
  EXPECT_EQ(form->Width(), 200);
  // The row is centred in the widened client area, so the minimum width has to be applied before
  // the buttons are placed.
  EXPECT_EQ(form->Button(mbOK)->Left(), (form->ClientWidth() - 70) / 2);
}

// ---- The "show again" box ----

TEST_F(SkinMessageGui, TheShowAgainBoxIsMeasuredFromItsText) {
  message->ShowAgainFlag = true;
  auto form = message->CreateMessageForm("x", mtInformation, {mbOK});
  TspSkinCheckRadioBox* box = form->CheckBox();
  ASSERT_NE(box, nullptr);
  // A bitmap of one pixel is enough: it only supplies a canvas, and measuring text is not limited
  // by its size.
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(message->DefaultFont());
  const int w = measure.Canvas()->TextWidth("Do not display this message again");
  // The 30-pixel box starts 75 above the client bottom and so ends at 45 above it, 10 pixels over
  // the buttons, whose top is at 35.
  EXPECT_EQ(box->BoundsRect(), Bounds(5, form->ClientHeight() - 25 - 50, w + 55, 30));
  // The box starts at 5 and is w + 55 wide, so it ends at w + 60. The button row asks for 70 + 40
  // + 50 = 160 here, which would win only for a text narrower than 100.
  EXPECT_EQ(form->ClientWidth(), std::max(70 + 40 + 50, w + 60));
  // The box adds 40 to the usual height: its own 30 and a gap of 10.
  EXPECT_EQ(form->ClientHeight(), 25 + form->MessageLabel()->Height() + 50 + 40);
}

TEST_F(SkinMessageGui, TheShowAgainBoxIsMeasuredInItsRecordsFontWhenItUsesSkinFonts) {
  skintest::PictureSpec faces;
  faces.width = 80, faces.height = 30;
  // The record's large bold font is chosen to differ clearly from the default one, so the width
  // tells which font was used.
  skintest::SkinBuilder b;
  b.ActivePicture("faces.bmp", faces)
      .Control("checkbox", "checkradio",
               {{"pictureindex", "0"}, {"skinrect", "0,0,60,18"}, {"clientrect", "2,2,58,16"},
                {"fontname", "Arial"}, {"fontheight", "24"}, {"fontstyle", "fsbold"}});
  ctrlSkin = std::make_unique<TspSkinData>(nullptr);
  ASSERT_TRUE(Load(b, *ctrlSkin));
  message->SetCtrlSkinData(ctrlSkin.get());
  message->ShowAgainFlag = true;
  const std::string text = "Do not display this message again";
  TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->SetName("Arial");
  measure.Canvas()->Font()->SetHeight(24);
  measure.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
  const int skinWidth = measure.Canvas()->TextWidth(text);
  measure.Canvas()->Font()->Assign(message->DefaultFont());
  const int defaultWidth = measure.Canvas()->TextWidth(text);
  // If both fonts gave the same width, the checks below could not tell them apart.
  ASSERT_GT(skinWidth, defaultWidth);

  auto form = message->CreateMessageForm("x", mtInformation, {mbOK});
  EXPECT_EQ(form->CheckBox()->Width(), skinWidth + 55);
  EXPECT_EQ(form->ClientWidth(), skinWidth + 60);
  // Without skin fonts the default font measures it.
  message->UseSkinFont = false;
  EXPECT_EQ(message->CreateMessageForm("x", mtInformation, {mbOK})->CheckBox()->Width(), defaultWidth + 55);
}

TEST_F(SkinMessageGui, ShowAgainFlagValueTrueShowsTheBoxUncheckedAndCheckingItClearsTheFlag) {
  message->ShowAgainFlag = true;
  // Flag and box are opposites: true means "keep showing", so the box starts unchecked, and
  // checking it writes back false.
  message->ShowAgainFlagValue = true;
  // Starts as the opposite of the expected value, so a step that never ran would fail the check.
  bool checkedAtStart = true;
  const int answer = Run([&] { return message->MessageDlg("Saved.", mtInformation, {mbOK}, 0); },
                         {[&] {
                            TspSkinCheckRadioBox* box = Shown()->CheckBox();
                            checkedAtStart = box->Checked();
                            ClickOn(box);
                          },
                          [&] { ClickOn(Shown()->Button(mbOK)); }});
  EXPECT_EQ(answer, mrOk);
  EXPECT_FALSE(checkedAtStart);
  EXPECT_FALSE(message->ShowAgainFlagValue);

  // The next dialog starts checked and, left so, keeps the flag false; unchecking sets it again.
  bool checkedNext = false;
  Run([&] { return message->MessageDlg("Saved.", mtInformation, {mbOK}, 0); },
      {[&] {
        checkedNext = Shown()->CheckBox()->Checked();
        Press(VK_RETURN);
      }});
  EXPECT_TRUE(checkedNext);
  EXPECT_FALSE(message->ShowAgainFlagValue);
  // Escape counts as an answer too, since the lone OK also has the cancel mark, and the state of
  // the box is written back just the same.
  Run([&] { return message->MessageDlg("Saved.", mtInformation, {mbOK}, 0); },
      {[&] { ClickOn(Shown()->CheckBox()); }, [&] { Press(VK_ESCAPE); }});
  EXPECT_TRUE(message->ShowAgainFlagValue);
}

TEST_F(SkinMessageGui, AShowThatFailsStillTakesTheBoxsStateAndFreesTheDialog) {
  message->ShowAgainFlag = true;
  message->ShowAgainFlagValue = true;
  const int formsBefore = ::Screen->FormCount();
  auto form = message->CreateMessageForm("x", mtInformation, {mbOK});
  // Checked by hand, so that taking the box's state has a visible effect: the flag must go from
  // true to false.
  form->CheckBox()->SetChecked(true);
  // A visible form cannot be made modal.
  form->Show();
  // Ownership moves into the call, so the dialog has to be freed on the way out of the exception
  // as well; the form count below checks it.
  EXPECT_THROW(message->ShowMessageForm(std::move(form), 0, {}), EInvalidOperation);
  EXPECT_FALSE(message->ShowAgainFlagValue);
  EXPECT_EQ(::Screen->FormCount(), formsBefore);
}

// ---- Keys, freeing ----

struct KeyCase {
  const char* name;
  TMsgDlgButtons buttons;
  std::vector<UINT> keys;
  int expected;
};

class SkinMessageKeys : public SkinMessageGui, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SkinMessageKeys, CloseWithTheExpectedModalResult) {
  const KeyCase& row = GetParam();
  std::vector<HeadlessHost::Step> steps;
  // Each key is a step of its own. In the case of Escape without a cancel mark the dialog must
  // therefore survive the first key, or Run reports an unused step. The key is captured by value
  // because the step runs after the loop.
  for (UINT key : row.keys) steps.push_back([this, key] { Press(key); });
  EXPECT_EQ(Run([&] { return message->MessageDlg("Go on?", mtConfirmation, row.buttons, 0); }, std::move(steps)),
            row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SkinMessageKeys,
    ::testing::Values(KeyCase{"EnterIsYes", {mbYes, mbNo, mbCancel}, {VK_RETURN}, mrYes},
                      KeyCase{"EscapeIsCancel", {mbYes, mbNo, mbCancel}, {VK_ESCAPE}, mrCancel},
                      KeyCase{"EnterIsRetry", {mbAbort, mbRetry, mbIgnore}, {VK_RETURN}, mrRetry},
                      // No cancel mark: Escape does nothing, Enter still answers.
                      KeyCase{"EscapeWithoutCancelIsIgnored", {mbAbort, mbRetry, mbIgnore}, {VK_ESCAPE, VK_RETURN},
                              mrRetry},
                      KeyCase{"EscapeOnYesNoIsNo", {mbYes, mbNo}, {VK_ESCAPE}, mrNo},
                      KeyCase{"EscapeOnOkIsOk", {mbOK}, {VK_ESCAPE}, mrOk},
                      KeyCase{"EnterOnOkCancelIsOk", {mbOK, mbCancel}, {VK_RETURN}, mrOk}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(SkinMessageGui, AClickAnswersAndTheDialogIsFreedAfterItCloses) {
  const int formsBefore = ::Screen->FormCount();
  // Filled from inside the modal loop, because the dialog no longer exists when Run returns.
  HWND window = nullptr;
  std::string caption;
  const int answer = Run([&] { return message->MessageDlg("Delete?", mtWarning, {mbYes, mbNo}, 0); },
                         {[&] {
                            TspMessageForm* shown = Shown();
                            // Inside a lambda an ASSERT leaves only the lambda, so this guards the
                            // lines below it and does not end the test.
                            ASSERT_NE(shown, nullptr);
                            window = shown->Handle();
                            caption = shown->Caption();
                            EXPECT_EQ(::Screen->FormCount(), formsBefore + 1);
                            ClickOn(shown->Button(mbNo));
                          }});
  EXPECT_EQ(answer, mrNo);
  EXPECT_EQ(caption, "Warning");
  EXPECT_EQ(::Screen->FormCount(), formsBefore);
  // The window itself must be destroyed, not just hidden.
  EXPECT_FALSE(IsWindow(window));
}

// ---- Help ----

class SkinMessageHelp : public SkinMessageGui {
 protected:
  void SetUp() override {
    SkinMessageGui::SetUp();
    // InstallService hands back the service it replaces, which is kept for TearDown. The cast
    // below relies on the recording one having just been installed.
    previous_ = platform::InstallService<platform::HelpService>(std::make_unique<platform::RecordingHelp>());
    help = static_cast<platform::RecordingHelp*>(&platform::Service<platform::HelpService>());
  }
  void TearDown() override {
    // The original service returns before the base class tears down; `help` must not be used after
    // this.
    platform::InstallService<platform::HelpService>(std::move(previous_));
    SkinMessageGui::TearDown();
  }
  platform::RecordingHelp* help = nullptr;

 private:
  std::unique_ptr<platform::HelpService> previous_;
};

TEST_F(SkinMessageHelp, TheHelpButtonAsksForTheContextAndKeepsTheDialogOpen) {
  Application->HelpFile = "/opt/app/help.chm";
  bool openAfterHelp = false;
  const int answer = Run([&] { return message->MessageDlg("Stuck?", mtError, {mbOK, mbHelp}, 42); },
                         {[&] { ClickOn(Shown()->Button(mbHelp)); },
                          [&] {
                            // Help must not end the modal loop, so the dialog has to be still
                            // active in the second step.
                            openAfterHelp = Shown() != nullptr;
                            // The focus is on Help now: Enter would ask again.
                            ClickOn(Shown()->Button(mbOK));
                          }});
  EXPECT_EQ(answer, mrOk);
  EXPECT_TRUE(openAfterHelp);
  // An ASSERT, because calls[0] is read next. Exactly one call also shows that OK did not ask for
  // help.
  ASSERT_EQ(help->calls.size(), 1u);
  EXPECT_EQ(help->calls[0].helpFile, "/opt/app/help.chm");
  EXPECT_EQ(help->calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(help->calls[0].data, 42u);
}

TEST_F(SkinMessageHelp, TheHelpVariantsUseTheirOwnHelpFile) {
  // Set to another file, so the test shows that the one passed with the call takes precedence.
  Application->HelpFile = "/opt/app/help.chm";
  HWND window = nullptr;
  Run([&] { return message->MessageDlgHelp2("Stuck?", "Trouble", mtError, {mbOK, mbHelp}, 7, "/opt/app/own.chm"); },
      {[&] {
         // Kept for the comparison after Run: the help call must name the dialog's own window,
         // which is gone by then.
         window = Shown()->Handle();
         ClickOn(Shown()->Button(mbHelp));
       },
       [&] { Press(VK_ESCAPE); }});
  ASSERT_EQ(help->calls.size(), 1u);
  EXPECT_EQ(help->calls[0], (platform::RecordingHelp::Call{window, "/opt/app/own.chm", HELP_CONTEXT, 7}));
}

// ---- Skins that go ----

TEST_F(SkinMessageGui, ASkinThatGoesIsForgotten) {
  ControlSkin(25, {}, false);
  auto frame = std::make_unique<TspSkinData>(nullptr);
  message->SetSkinData(frame.get());
  // Both skins are destroyed while the message component still refers to them. It has to drop the
  // pointers by itself, or the dialog created below would use freed skins.
  frame.reset();
  ctrlSkin.reset();
  EXPECT_EQ(message->SkinData(), nullptr);
  EXPECT_EQ(message->CtrlSkinData(), nullptr);
  EXPECT_NE(message->CreateMessageForm("Still here", mtWarning, {mbOK}), nullptr);
}

// ---- The message-box service ----

class SkinMessageBoxService : public SkinMessageGui {
 protected:
  void TearDown() override {
    // The original service goes back before the base class frees the control skin that the
    // installed box was given. If a test installed nothing, previous_ is empty and the service is
    // left alone.
    if (previous_) platform::InstallService<platform::MessageBoxService>(std::move(previous_));
    SkinMessageGui::TearDown();
  }
  // Call ControlSkin first if the box is to be skinned: the pointer is read here, and it is null
  // when no control skin has been made.
  void InstallSkinned() {
    previous_ = platform::InstallService<platform::MessageBoxService>(
        std::make_unique<TspSkinMessageBox>(nullptr, ctrlSkin.get()));
  }
  std::unique_ptr<platform::MessageBoxService> previous_;
};

TEST_F(SkinMessageBoxService, TheServiceShowsASkinnedDialogWithTheCaptionGiven) {
  ControlSkin(25, {}, false);
  InstallSkinned();
  std::string caption, text;
  bool skinned = false, hasIcon = false;
  const UINT flags = MB_YESNO | MB_ICONQUESTION;
  // Goes through the installed service, the same way the program's message boxes take, and not
  // straight to the dialog class.
  const int answer = Run([&] { return platform::Service<platform::MessageBoxService>().Show("Invalid Aspect Ratio!", "Tarnwick", flags); },
                         {[&] {
                            TspMessageForm* shown = Shown();
                            ASSERT_NE(shown, nullptr);
                            skinned = shown->SkinnedForm() != nullptr;
                            caption = shown->Caption();
                            text = shown->MessageLabel()->Caption();
                            hasIcon = shown->Image() && !shown->Image()->Picture()->Icon()->Empty();
                            EXPECT_NE(shown->Button(mbYes), nullptr);
                            EXPECT_NE(shown->Button(mbNo), nullptr);
                            // Yes and No without OK shows that the button set came from MB_YESNO.
                            EXPECT_EQ(shown->Button(mbOK), nullptr);
                            // Enter presses the default button, here Yes, and the service turns
                            // its modal result into IDYES.
                            Press(VK_RETURN);
                          }});
  EXPECT_EQ(answer, IDYES);
  EXPECT_TRUE(skinned);
  EXPECT_EQ(caption, "Tarnwick");
  EXPECT_EQ(text, "Invalid Aspect Ratio!");
  EXPECT_TRUE(hasIcon);
}

struct FlagCase {
  const char* name;
  UINT flags;
  std::vector<UINT> keys;
  int expected;
};

class SkinMessageBoxFlags : public SkinMessageBoxService, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SkinMessageBoxFlags, AnswerWithTheButtonsId) {
  const FlagCase& row = GetParam();
  // ControlSkin is not called in these cases, so the dialogs run with a null control skin.
  InstallSkinned();
  std::vector<HeadlessHost::Step> steps;
  for (UINT key : row.keys) steps.push_back([this, key] { Press(key); });
  EXPECT_EQ(Run([&] { return platform::Service<platform::MessageBoxService>().Show("Go on?", "Tarnwick", row.flags); }, std::move(steps)), row.expected);
}

// MB_DEFBUTTON2 moves the default from Yes to No. Abort, Retry and Ignore start at Abort when
// shown through the service, whereas MessageDlg gives the same set Retry as its default.
INSTANTIATE_TEST_SUITE_P(
    Flags, SkinMessageBoxFlags,
    ::testing::Values(FlagCase{"OkEnter", MB_OK | MB_ICONERROR, {VK_RETURN}, IDOK},
                      FlagCase{"SecondDefaultIsNo", MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
                      FlagCase{"EscapeIsCancel", MB_YESNOCANCEL | MB_ICONWARNING, {VK_ESCAPE}, IDCANCEL},
                      FlagCase{"AbortRetryIgnoreFirstDefault", MB_ABORTRETRYIGNORE, {VK_RETURN}, IDABORT},
                      FlagCase{"RetryCancelEscape", MB_RETRYCANCEL, {VK_ESCAPE}, IDCANCEL}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST(SkinMessageBoxMapping, IconFlagsPickTheTypeAndButtonFlagsTheSet) {
  EXPECT_EQ(TspSkinMessageBox::TypeOf(MB_ICONERROR), mtError);
  EXPECT_EQ(TspSkinMessageBox::TypeOf(MB_ICONQUESTION), mtConfirmation);
  EXPECT_EQ(TspSkinMessageBox::TypeOf(MB_ICONWARNING), mtWarning);
  EXPECT_EQ(TspSkinMessageBox::TypeOf(MB_ICONINFORMATION), mtInformation);
  // MB_OK is zero and sets no icon bits, so the type falls to the custom one, which has no icon.
  EXPECT_EQ(TspSkinMessageBox::TypeOf(MB_OK), mtCustom);
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_OK), (TMsgDlgButtons{mbOK}));
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_OKCANCEL), (TMsgDlgButtons{mbOK, mbCancel}));
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_ABORTRETRYIGNORE), (TMsgDlgButtons{mbAbort, mbRetry, mbIgnore}));
  // The icon bits are added to show that they do not disturb the choice of buttons.
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_YESNOCANCEL | MB_ICONHAND), (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_YESNO), (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(TspSkinMessageBox::ButtonsOf(MB_RETRYCANCEL), (TMsgDlgButtons{mbRetry, mbCancel}));
}

TEST_F(SkinMessageBoxService, InstallingKeepsARecordingFakeAndTheHeadlessConsoleBox) {
  // Only this first install keeps the service it replaced; the later one drops its return value,
  // so that TearDown puts back the original.
  previous_ = platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::RecordingMessageBox>());
  // False means that nothing was installed, and the cast below confirms that the recording box is
  // still in place.
  EXPECT_FALSE(InstallSkinMessageBox(nullptr, nullptr));
  EXPECT_NE(dynamic_cast<platform::RecordingMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
  // No display on the headless host: the console answer stays.
  platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::ConsoleMessageBox>());
  EXPECT_FALSE(InstallSkinMessageBox(nullptr, nullptr));
  EXPECT_NE(dynamic_cast<platform::ConsoleMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
}

// Where someone watches the windows, the skinned dialog takes the place of the platform's own box.
class SkinMessageBoxOnAWatchedHost : public SkinMessageBoxService {
 protected:
  platform::host::HeadlessConfig config() const override {
    platform::host::HeadlessConfig watched;
    // The one setting that differs from the default host: with it the console box is replaced,
    // without it the test above keeps that box.
    watched.interactive = true;
    return watched;
  }
};

TEST_F(SkinMessageBoxOnAWatchedHost, InstallingReplacesTheConsoleBoxButKeepsARecordingFake) {
  previous_ = platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::ConsoleMessageBox>());
  // Both arguments may be null; the skinned box is installed even without skins.
  EXPECT_TRUE(InstallSkinMessageBox(nullptr, nullptr));
  EXPECT_NE(dynamic_cast<TspSkinMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
  platform::InstallService<platform::MessageBoxService>(std::make_unique<platform::RecordingMessageBox>());
  // A recording box stays in place even on an interactive host, so tests that record message boxes
  // keep working there.
  EXPECT_FALSE(InstallSkinMessageBox(nullptr, nullptr));
  EXPECT_NE(dynamic_cast<platform::RecordingMessageBox*>(&platform::Service<platform::MessageBoxService>()), nullptr);
}

}  // namespace
