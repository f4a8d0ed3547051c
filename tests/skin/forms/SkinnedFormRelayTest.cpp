// The skinned form's skin-change relay, a skin load on a shown dialog, the caption buttons and
// where the exceptions of handlers go.
#include "SkinnedFormTestPeer.h"
#include "SkinnedFormTestSupport.h"
#include "skin/controls/SkinClient.h"
#include "skin/forms/SkinHint.h"
#include "win32/MessageBoxService.h"
#include "win32/Service.h"

using namespace formtest;

namespace {
using Log = std::vector<std::string>;

// A skinned control that does nothing but write its name and the relay step to a shared log, so
// the order of entries is the order in which the relay reached the controls. Base decides whether
// it is a windowed or a graphic control. The skin and the log are borrowed pointers, and the
// parent also serves as owner.
template <class Base>
class FakeClient : public Base, public TspSkinClient {
 public:
  FakeClient(TWinControl* parent, std::string name, TspSkinData* skin, Log* log)
      : Base(parent), name_(std::move(name)), skin_(skin), log_(log) {
    // The this-> is required: Base is a template parameter, so a bare SetParent would not be
    // looked up in it.
    this->SetParent(parent);
  }
  TspSkinData* ClientSkinData() const override { return skin_; }
  void ClientBeforeChangeSkinData() override { log_->push_back(name_ + ".before"); }
  void ClientChangeSkinData() override { log_->push_back(name_ + ".change"); }
  // A control that answers false here is passed over by the form's relay even when its skin
  // matches; the fixture's R relies on this.
  bool ClientReachedByFormRelay() const override { return formRelay; }
  bool formRelay = true;

 private:
  std::string name_;
  TspSkinData* skin_;
  Log* log_;
};
using WinClient = FakeClient<TCustomControl>;
using GraphicClient = FakeClient<TGraphicControl>;

// The non-visual counterpart of FakeClient. With frame set it poses as the skin component of a
// TFrame, and onBefore lets a test look at the form in the middle of a skin change.
class FakeComponent : public TspSkinComponent {
 public:
  FakeComponent(TComponent* owner, std::string name, Log* log, bool frame = false)
      : TspSkinComponent(owner), name_(std::move(name)), log_(log), frame_(frame) {}
  void BeforeChangeSkinData() override {
    log_->push_back(name_ + ".before");
    if (onBefore) onBefore();
  }
  void ChangeSkinData() override { log_->push_back(name_ + ".change"); }
  bool IsFrameSkin() const override { return frame_; }
  std::function<void()> onBefore;

 private:
  std::string name_;
  Log* log_;
  bool frame_;
};
}  // namespace

// Builds a nested control tree over two skins, so that the log shows which controls a relay
// reaches, in which order, and whether it goes on below a control whose own skin does not match.
class Relay : public SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    Skinned();
    other = std::make_unique<TspSkinData>(nullptr);
    // form: B (graphic, skin), A (skin) { A1 (graphic, skin), A2 (other) { A2a (skin) } }, R (skin, frame relay only)
    auto* a = new WinClient(form, "A", skin.get(), &log);
    // B is created after A and yet stands before it in the expected logs, because a VCL parent
    // lists its graphic controls ahead of its windowed ones.
    new GraphicClient(form, "B", skin.get(), &log);
    new GraphicClient(a, "A1", skin.get(), &log);
    auto* a2 = new WinClient(a, "A2", other.get(), &log);
    // A2a uses the form's skin under a parent that uses the other one, so it is reached only if
    // the relay descends through controls it does not notify.
    new GraphicClient(a2, "A2a", skin.get(), &log);
    auto* r = new WinClient(form, "R", skin.get(), &log);
    r->formRelay = false;
    // Drops whatever the setup itself logged, so each test compares only its own entries.
    log.clear();
  }
  // The skin travels as a pointer in WParam. SendMessage returns after the form has handled the
  // message, so a test can read the log at once without pumping.
  void Send(UINT msg, TspSkinData* s) { SendMessage(form->Handle(), msg, reinterpret_cast<WPARAM>(s), kSkinMessageParam); }
  Log log;
};

// The before message empties the object list and makes the skin inactive, and the change message
// builds the three objects again. A2 is missing from both halves because its skin differs, while
// its child A2a is present; R is missing because it refuses the form relay.
TEST_F(Relay, OwnSkinChangeRunsBothRelaysDepthFirstParentBeforeChildren) {
  Send(WM_BEFORECHANGESKINDATA, skin.get());
  EXPECT_EQ(component->ObjectCount(), 0) << "objects dropped";
  EXPECT_FALSE(SkinnedFormTestPeer::SkinActive(*component));
  Send(WM_CHANGESKINDATA, skin.get());
  EXPECT_EQ(component->ObjectCount(), 3) << "objects rebuilt";
  EXPECT_EQ(log, (Log{"B.before", "A.before", "A1.before", "A2a.before", "B.change", "A.change", "A1.change",
                      "A2a.change"}));
}

// For a skin that is not the form's own, the before message leaves no entry at all, not even for
// A2. The unchanged Close pointer shows that the objects were not rebuilt.
TEST_F(Relay, ForeignSkinRunsOnlyTheAfterRelayAndKeepsTheObjects) {
  TspActiveSkinObject* close = component->ObjectByName("Close");
  Send(WM_BEFORECHANGESKINDATA, other.get());
  Send(WM_CHANGESKINDATA, other.get());
  EXPECT_EQ(log, (Log{"A2.change"}));
  EXPECT_EQ(component->ObjectByName("Close"), close);
  EXPECT_TRUE(SkinnedFormTestPeer::SkinActive(*component));
}

// A null skin matches whatever skin a control has, so A2 now appears between A1 and A2a. R still
// stays out, since its refusal does not depend on the skin.
TEST_F(Relay, RelayWithoutSkinReachesEverySkinnedControl) {
  SkinnedFormTestPeer::UpDateSkinControls(*component, nullptr, form);
  EXPECT_EQ(log, (Log{"B.change", "A.change", "A1.change", "A2.change", "A2a.change"}));
}

// The frame's skin component gets only the change step, just ahead of the frame's own controls,
// while a component owned by the form gets both steps, each after the last control.
TEST_F(Relay, FramesAndOwnedSkinComponentsAreTold) {
  auto* frame = new TFrame(form);
  frame->SetParent(form);
  new FakeComponent(frame, "frameSkin", &log, true);
  new GraphicClient(frame, "F1", skin.get(), &log);
  new FakeComponent(form, "owned", &log);
  Send(WM_BEFORECHANGESKINDATA, skin.get());
  Send(WM_CHANGESKINDATA, skin.get());
  const Log want{"B.before",  "A.before",  "A1.before", "A2a.before",    "F1.before",  "owned.before", "B.change",
                 "A.change",  "A1.change", "A2a.change", "frameSkin.change", "F1.change", "owned.change"};
  EXPECT_EQ(log, want);
}

// Switching the form skin off gives the same entries as the relay without a skin, A2 included and
// with no before step. Switching it on again must bring the three objects back.
TEST_F(Relay, SkinSwitchedOffReachesTheFormAndEveryControl) {
  skin->SetSkinnableForm(false);
  EXPECT_FALSE(SkinnedFormTestPeer::GetSkinnableForm(*component));
  EXPECT_EQ(component->ObjectCount(), 0);
  EXPECT_EQ(log, (Log{"B.change", "A.change", "A1.change", "A2.change", "A2a.change"}));
  log.clear();
  skin->SetSkinnableForm(true);
  EXPECT_TRUE(SkinnedFormTestPeer::GetSkinnableForm(*component));
  EXPECT_EQ(component->ObjectCount(), 3);
}

// Loads a second skin while the form is visible and checks three moments: during the load, after
// it, and after a load that fails.
TEST_F(SkinnedFormGui, SkinLoadOnAShownDialogSwapsTheFrame) {
  Skinned();
  component->AlwaysActive = true;
  form->Show();
  Pump();
  Log log;
  auto* watcher = new FakeComponent(form, "watch", &log);
  // Both start at values the later checks reject, so the test also fails if the watcher is never
  // called.
  bool paintedWhileLoading = true;
  int objectsWhileLoading = -1;
  // Runs inside the load, at the before step, when the old objects must be gone and the frame must
  // not paint: the sampled pixel has to stay white.
  watcher->onBefore = [&] {
    objectsWhileLoading = component->ObjectCount();
    paintedWhileLoading = At(*Frame(), 150, 20) != 0xFFFFFFu;
  };
  auto next = FrameSkin();
  skintest::PictureSpec frame;
  frame.width = 200, frame.height = 100, frame.background = 0x0000C0;
  next.Picture("frame.bmp", frame, "picture");
  ASSERT_TRUE(Load(next, *skin));
  EXPECT_EQ(objectsWhileLoading, 0);
  EXPECT_FALSE(paintedWhileLoading);
  EXPECT_EQ(At(*Frame(), 150, 20), 0x0000C0u) << "the new frame";

  // A path that does not exist must leave picture and objects as the last good load made them.
  EXPECT_FALSE(skin->LoadFromFile(dir / "missing/skin.ini"));
  EXPECT_EQ(At(*Frame(), 150, 20), 0x0000C0u) << "a failed load keeps the frame";
  EXPECT_EQ(component->ObjectCount(), 3);
}

// Shows an active skinned form and counts its OnClose calls; the point 288,8 used throughout lies
// on the Close button.
class CaptionButtons : public SkinnedFormGui {
 protected:
  void SetUp() override {
    SkinnedFormGui::SetUp();
    Skinned();
    form->OnClose = [this](TObject*, TCloseAction&) { ++closes; };
    form->Show();
    Pump();
    ASSERT_TRUE(component->GetFormActive());
  }
  int closes = 0;
};

TEST_F(CaptionButtons, PressAndReleaseOnCloseClosesTheForm) {
  input().MoveMouse(Screen(288, 8));
  Pump();
  input().Press(Screen(288, 8));
  Pump();
  // Close has index 1 in the object host. The press only captures it and shows the pressed image;
  // the close is counted after the release.
  EXPECT_EQ(component->ObjectHost().CapturedIndex(), 1);
  EXPECT_EQ(At(*Frame(), 288, 8), kCloseDown);
  input().Release(Screen(288, 8));
  Pump();
  EXPECT_EQ(closes, 1);
}

// The frame's pointer poll, like the client's, runs only while the pointer moves over an object; a
// dialog left open with the pointer at rest wakes nobody.
TEST_F(CaptionButtons, ThePollOverTheFrameRestsWithThePointerAndLetsTheButtonGoOnLeaving) {
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled()) << "no object under the pointer";
  input().MoveMouse(Screen(288, 8));
  Pump();
  EXPECT_TRUE(component->ObjectHost().MouseTimer()->Enabled());
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled()) << "a pointer at rest over the button";
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), 1) << "the button stays lit";

  input().MoveMouse(Screen(150, 80));
  Advance(60);
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), -1) << "moving into the client area lets the button go";
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled());

  // From rest on the button off the dialog in one jump: no hit-test reaches it, the leave does.
  input().MoveMouse(Screen(288, 8));
  Advance(200);
  ASSERT_EQ(component->ObjectHost().ActiveIndex(), 1);
  ASSERT_FALSE(component->ObjectHost().MouseTimer()->Enabled());
  input().MoveMouse(Screen(600, 400));
  Advance(60);
  EXPECT_EQ(component->ObjectHost().ActiveIndex(), -1) << "the button was let go";
  Advance(200);
  EXPECT_FALSE(component->ObjectHost().MouseTimer()->Enabled());
}

TEST_F(CaptionButtons, ObjectHintShowsOverTheButtonAndHidesOffIt) {
  // Records hint calls in place of a window. It lives on the stack, so the component must let go
  // of it before the test ends.
  struct Hints : TspObjectHintWindow {
    void ActivateHint2(const std::string& text) override { log.push_back("show " + text); }
    void HideHint() override { log.push_back("hide"); }
    Log log;
  } hints;
  component->SkinHint = &hints;
  input().MoveMouse(Screen(288, 8));
  Pump();
  EXPECT_TRUE(hints.log.empty()) << "object hints are off";
  // Leaves the button before hints are turned on, so that the next move onto it is a fresh entry.
  input().MoveMouse(Screen(150, 80));
  Advance(60);
  component->ShowObjectHint = true;
  input().MoveMouse(Screen(288, 8));
  Pump();
  input().MoveMouse(Screen(100, 12));
  Pump();
  EXPECT_EQ(hints.log, (Log{"show Close", "hide"})) << "the default hint in place of the record's";
  // The skin is loaded again before the hint is read, and the object then carries the text of its
  // record instead of the default one.
  component->UseDefaultObjectHint = false;
  ASSERT_TRUE(Load(FrameSkin(), *skin));
  EXPECT_EQ(component->ObjectByName("Close")->hint, "Close the dialog");
  component->SkinHint = nullptr;
}

TEST_F(CaptionButtons, AHintComponentThatGoesIsForgotten) {
  auto* hint = new TspSkinHint(form);
  component->SetSkinHint(hint);
  EXPECT_EQ(component->SkinHint, hint);
  delete hint;
  EXPECT_EQ(component->SkinHint, nullptr) << "a freed hint component would be called on the next hover";
}

TEST_F(CaptionButtons, DisabledButtonTakesNoPress) {
  component->SetEnabled("Close", false);
  component->SetEnabled("Nothing", false);
  input().MoveMouse(Screen(288, 8));
  Pump();
  input().Click(Screen(288, 8));
  Pump();
  EXPECT_EQ(closes, 0);
  component->SetEnabled("Close", true);
  // The pointer already rests at 288,8, so it goes to 280,8 first to give the frame a real move
  // after the button is enabled again.
  input().MoveMouse(Screen(280, 8));
  Pump();
  input().Click(Screen(288, 8));
  Pump();
  EXPECT_EQ(closes, 1);
}

// Letting go of the mouse away from the button cancels the press: the form stays open and the
// capture index returns to -1.
TEST_F(CaptionButtons, PressMoveOffAndReleaseDoesNothing) {
  input().MoveMouse(Screen(288, 8));
  Pump();
  input().Press(Screen(288, 8));
  Pump();
  input().MoveMouse(Screen(150, 80));
  Advance(60);
  input().Release(Screen(150, 80));
  Pump();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(component->ObjectHost().CapturedIndex(), -1);
}

TEST_F(CaptionButtons, CustomButtonsAskTheHandlerAndHideCaptionButtons) {
  auto builder = FrameSkin();
  builder.Object("Pin", "stdbutton",
                 {{"command", "cmdefault"}, {"skinrectinapicture", "1"}, {"skinrect", "0,0,16,16"},
                  {"activepictureindex", "0"}});
  ASSERT_TRUE(Load(builder, *skin));
  EXPECT_FALSE(component->ObjectByName("Pin")->FIsVisible) << "no handler: hidden";
  // Assigning the handler is followed by setting the border icons to the value they already have,
  // so that setter must not skip an unchanged value, or Pin would stay hidden.
  component->OnActivateCustomObject = [](const std::string& name, bool& visible) { visible = name == "Pin"; };
  // Setting the border icons asks again.
  component->SetBorderIcons(component->BorderIcons());
  EXPECT_TRUE(component->ObjectByName("Pin")->FIsVisible);
  // Painting the frame lays the buttons out, so the rectangle is read only afterwards: 16 wide,
  // from 264 to 280.
  Frame();
  EXPECT_EQ(component->ObjectByName("Pin")->ObjectRect, (TRect{264, 0, 280, 16})) << "left of the close button";

  component->SetHideCaptionButtons(true);
  TspActiveSkinObject* close = component->ObjectByName("Close");
  EXPECT_FALSE(close->FIsEnabled);
  EXPECT_FALSE(close->FIsVisible);
  EXPECT_EQ(Hit(288, 8), HTCAPTION) << "the caption runs under where the button was";
}

TEST_F(CaptionButtons, HandlerErrorOnNonClientButtonUpIsDroppedOthersReachTheDisplay) {
  // Collects message boxes so that the test can count them and read their text.
  platform::ScopedService<platform::RecordingMessageBox> boxes;
  component->OnMouseUpEvent = [](const std::string&, int, int, const TRect&, TMouseButton) {
    throw std::runtime_error("up failed");
  };
  const POINT go = Screen(68, 12);
  // Non-client mouse messages carry screen coordinates, x in the low word and y in the high word.
  const LPARAM at = MAKELPARAM(go.x, go.y);
  input().MoveMouse(go);
  Pump();
  // No down handler is set yet, so only the button-up can throw here, and its error must produce
  // no message box.
  SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTOBJECT, at);
  SendMessage(form->Handle(), WM_NCLBUTTONUP, HTOBJECT, at);
  Pump();
  EXPECT_TRUE(boxes->calls.empty());

  component->OnMouseDownEvent = [](const std::string&, int, int, const TRect&, TMouseButton) {
    throw std::runtime_error("down failed");
  };
  // The same press now throws from the down handler, and that error must appear in exactly one
  // message box.
  SendMessage(form->Handle(), WM_NCLBUTTONDOWN, HTOBJECT, at);
  Pump();
  ASSERT_EQ(boxes->calls.size(), 1u);
  EXPECT_NE(boxes->calls[0].text.find("down failed"), std::string::npos);
}
