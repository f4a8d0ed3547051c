// TComponent: ownership and destroy order, notifications across owners, names, the loading
// protocol, and the class registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/ClassRegistry.h"
#include "vcl/Component.h"

namespace {

// Shared by all probes in order of events. It outlives a single test, so the fixture empties it
// before each one.
std::vector<std::string> gLog;

// Records its destruction, its notifications and its Loaded call; may hold a reference to
// another component that it drops when that one goes.
class TProbe : public TComponent {
 public:
  explicit TProbe(TComponent* owner, std::string label = "") : TComponent(owner), label_(std::move(label)) {}
  // This body runs before the TComponent destructor that frees the owned components, so an owner's
  // entry comes before those of its children.
  ~TProbe() override { gLog.push_back("~" + label_); }

  // Without asking, a sibling still hears of the buddy's removal through their common owner.
  void SetBuddy(TComponent* buddy, bool askFreeNotification = true) {
    buddy_ = buddy;
    if (buddy && askFreeNotification) buddy->FreeNotification(this);
  }
  TComponent* Buddy() const { return buddy_; }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Compares addresses only. When the notice comes through a common owner, the component's own
    // destructor body has already run, so it must not be used as a TProbe here.
    if (operation == opRemove && component == buddy_) {
      gLog.push_back(label_ + " lost buddy");
      buddy_ = nullptr;
    }
  }
  void Loaded() override {
    TComponent::Loaded();
    gLog.push_back("Loaded " + label_);
  }
  const std::string& Label() const { return label_; }

 private:
  std::string label_;
  TComponent* buddy_ = nullptr;
};

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
};

TEST_F(ComponentTest, OwnerFreesWhatItOwnsLastCreatedFirst) {
  auto* owner = new TProbe(nullptr, "owner");
  auto* a = new TProbe(owner, "a");
  new TProbe(owner, "b");
  new TProbe(a, "a1");
  new TProbe(a, "a2");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(a->Owner(), owner);
  EXPECT_EQ(a->ComponentIndex(), 0);
  EXPECT_EQ(owner->Components(1)->ComponentIndex(), 1);
  EXPECT_THROW(owner->Components(2), EListError);
  owner->Free();
  // Each level logs itself first and then its children from last to first: b goes before a, and a2
  // before a1, which were created in the opposite order.
  EXPECT_EQ(gLog, (std::vector<std::string>{"~owner", "~b", "~a", "~a2", "~a1"}));
}

TEST_F(ComponentTest, FreeingAnOwnedComponentLeavesItsOwner) {
  TComponent owner(nullptr);
  auto* a = new TProbe(&owner, "a");
  auto* b = new TProbe(&owner, "b");
  // Freeing the child takes it off the owner's list; otherwise the owner, destroyed at the end of
  // the test, would free it a second time.
  a->Free();
  ASSERT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.Components(0), b);
  // Removal only ends the ownership. The component lives on, and whoever removed it has to free
  // it.
  owner.RemoveComponent(b);
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(owner.ComponentCount(), 0);
  TOwnedComponent<TProbe> keep(b);  // unowned now: the test frees it
}

TEST_F(ComponentTest, SiblingsAreToldOfRemovalThroughTheOwner) {
  TComponent form(nullptr);
  auto* user = new TProbe(&form, "user");
  auto* images = new TProbe(&form, "images");
  // The false skips FreeNotification, so the common owner is the only route by which the removal
  // can reach user.
  user->SetBuddy(images, false);
  images->Free();
  EXPECT_EQ(user->Buddy(), nullptr);
  // The destructor body comes first and the notice after it, the reverse of what a
  // FreeNotification across owners gives in the next test.
  EXPECT_EQ(gLog, (std::vector<std::string>{"~images", "user lost buddy"}));
}

TEST_F(ComponentTest, FreeNotificationAcrossOwnersBothWays) {
  struct Case {
    const char* name;
    bool freeTargetFirst;
  };
  // Both orders matter: the first needs the target to tell the watcher, the second needs the
  // watcher to take itself off the target's list.
  for (const Case& c : {Case{"target goes first", true}, Case{"watcher goes first", false}}) {
    SCOPED_TRACE(c.name);
    gLog.clear();
    auto* formA = new TComponent(nullptr);
    auto* formB = new TComponent(nullptr);
    auto* watcher = new TProbe(formA, "watcher");
    auto* target = new TProbe(formB, "target");
    watcher->SetBuddy(target);
    if (c.freeTargetFirst) {
      formB->Free();
      EXPECT_EQ(watcher->Buddy(), nullptr);
      // Told before the target's destructor ran.
      EXPECT_EQ(gLog, (std::vector<std::string>{"watcher lost buddy", "~target"}));
      // Frees the watcher only after the check above has read its buddy pointer.
      formA->Free();
    } else {
      formA->Free();
      // The target no longer knows the watcher: freeing it now touches nothing that is gone.
      formB->Free();
      EXPECT_EQ(gLog, (std::vector<std::string>{"~watcher", "~target"}));
    }
  }
}

TEST_F(ComponentTest, RemoveFreeNotificationStopsTheNotice) {
  auto* formA = new TComponent(nullptr);
  auto* formB = new TComponent(nullptr);
  auto* watcher = new TProbe(formA, "watcher");
  auto* target = new TProbe(formB, "target");
  watcher->SetBuddy(target);
  // From here on nobody clears the watcher's pointer, so after formB is freed it holds a stale
  // address and the test must not follow it.
  target->RemoveFreeNotification(watcher);
  formB->Free();
  EXPECT_EQ(gLog, (std::vector<std::string>{"~target"}));
  formA->Free();
}

TEST_F(ComponentTest, OwnedComponentsSeeDestroyingWhileTheOwnerGoes) {
  // Looks at its own state while being destroyed and passes the result out through a pointer,
  // since the object itself is gone when the test checks.
  class TCheck : public TComponent {
   public:
    TCheck(TComponent* owner, bool* seen) : TComponent(owner), seen_(seen) {}
    // The TComponent part is still whole while this body runs, so its state can be read.
    ~TCheck() override { *seen_ = ComponentState().Contains(csDestroying); }

   private:
    bool* seen_;
  };
  bool destroyingSeen = false;
  auto* owner = new TComponent(nullptr);
  auto* child = new TCheck(owner, &destroyingSeen);
  EXPECT_FALSE(child->ComponentState().Contains(csDestroying));
  owner->Free();
  EXPECT_TRUE(destroyingSeen);
}

TEST_F(ComponentTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("btnOk");
  EXPECT_EQ(owner.FindComponent("BTNOK"), a);
  EXPECT_EQ(owner.FindComponent("none"), nullptr);
  try {
    // Differs from "btnOk" only in case and still counts as a duplicate. The message below quotes
    // the spelling asked for, not the one already there.
    b->SetName("BtnOK");
    FAIL() << "no exception";
  } catch (const EComponentError& error) {
    EXPECT_EQ(error.Message, "A component named BtnOK already exists");
  }
  // In turn: a leading digit, a space, a hyphen and bytes outside ASCII. A leading underscore and
  // later digits are accepted, as "_Cancel2" shows.
  for (const char* bad : {"1abc", "a b", "a-b", "\xC3\xA9"}) {
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  }
  b->SetName("_Cancel2");
  EXPECT_EQ(b->Name(), "_Cancel2");
  a->SetName("");  // unnamed is allowed, and any number of them
  b->SetName("");
  // Two unnamed components exist at this point, yet an empty name finds neither of them.
  EXPECT_EQ(owner.FindComponent(""), nullptr);
  EXPECT_FALSE(TComponent(nullptr).ComponentState().Contains(csDesigning));
}

// A component whose setters act differently while loading, as the skin data's do: one sends its
// change message only outside loading, the other always.
class TSkinLike : public TProbe {
 public:
  using TProbe::TProbe;
  void SetSkinnable(bool value) {
    // Setting the current value does nothing. The field starts as true, so the test has to begin
    // with false to cause a change.
    if (value == skinnable_) return;
    skinnable_ = value;
    // Only the message is held back while loading; the value has been stored already.
    if (!ComponentState().Contains(csLoading)) messages.push_back("skinnable changed");
  }
  void SetTexts(int texts) {
    texts_ = texts;
    messages.push_back("texts changed");
  }
  std::vector<std::string> messages;

 private:
  bool skinnable_ = true;
  int texts_ = 0;
};

TEST_F(ComponentTest, LoadingProtocolCallsLoadedInCreationOrder) {
  TProbe form(nullptr, "form");
  auto* before = new TProbe(&form, "before");
  // Has to come before the children are created: they take over the loading state from their owner
  // at creation, which is why before stays out of it.
  form.BeginLoading();
  EXPECT_TRUE(form.ComponentState().Contains(csLoading));
  auto* skin = new TSkinLike(&form, "skin");
  auto* panel = new TProbe(&form, "panel");
  auto* button = new TProbe(panel, "button");  // owned by a loading component: loading too
  EXPECT_FALSE(before->ComponentState().Contains(csLoading));
  EXPECT_TRUE(button->ComponentState().Contains(csLoading));
  skin->SetSkinnable(false);
  skin->SetTexts(1);
  EXPECT_EQ(skin->messages, std::vector<std::string>{"texts changed"});
  form.EndLoading();
  // The root comes first, then the others as they were created, across owners: button belongs to
  // panel but is listed with the rest. before is absent because it never entered loading.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Loaded form", "Loaded skin", "Loaded panel", "Loaded button"}));
  for (TComponent* c : std::vector<TComponent*>{&form, skin, panel, button}) {
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
  }
  skin->SetSkinnable(true);
  EXPECT_EQ(skin->messages, (std::vector<std::string>{"texts changed", "skinnable changed"}));
  gLog.clear();
  new TProbe(&form, "late");  // after loading: not loading
  EXPECT_TRUE(gLog.empty());
}

TEST_F(ComponentTest, LaterComponentsAreStillLoadingDuringAnEarlierLoaded) {
  // Samples the state of another component from inside its own Loaded. The pointer other must be
  // set before EndLoading, as Loaded follows it without a null check.
  class TLooker : public TProbe {
   public:
    using TProbe::TProbe;
    TComponent* other = nullptr;
    bool otherLoading = false;
    void Loaded() override {
      TProbe::Loaded();
      otherLoading = other->ComponentState().Contains(csLoading);
    }
  };
  TProbe form(nullptr, "form");
  form.BeginLoading();
  auto* looker = new TLooker(&form, "looker");
  looker->other = new TProbe(&form, "other");
  form.EndLoading();
  // The loading state is lifted component by component. If it were cleared for all up front, an
  // early Loaded would take later components for finished.
  EXPECT_TRUE(looker->otherLoading);
}

TEST_F(ComponentTest, ComponentFreedDuringLoadingGetsNoLoaded) {
  // Frees a component that is still waiting for its own Loaded, so EndLoading has to cope with its
  // list shrinking while it works through it.
  class TKiller : public TProbe {
   public:
    using TProbe::TProbe;
    TComponent* victim = nullptr;
    void Loaded() override {
      TProbe::Loaded();
      FreeAndNil(victim);
    }
  };
  TProbe form(nullptr, "form");
  form.BeginLoading();
  auto* doomed = new TProbe(&form, "doomed");
  auto* killer = new TKiller(&form, "killer");
  new TProbe(&form, "last");
  // Freed while merely queued, so its label appears in the log with "~" but without "Loaded".
  doomed->Free();  // gone before EndLoading
  // Created last, so its turn would come after killer and last; killer's Loaded frees it before
  // that.
  killer->victim = new TProbe(&form, "victim");
  form.EndLoading();
  EXPECT_EQ(gLog, (std::vector<std::string>{"~doomed", "Loaded form", "Loaded killer", "~victim", "Loaded last"}));
}

class TRegisteredPage : public TComponent {
 public:
  using TComponent::TComponent;
};

TEST_F(ComponentTest, ClassRegistryFindsByNameWithoutRegardToCase) {
  // GetClass answers an unknown name with null, while FindClass throws. The check relies on the
  // class not being registered yet, so the test unregisters it again at its end.
  EXPECT_EQ(GetClass("TRegisteredPage"), nullptr);
  try {
    FindClass("TRegisteredPage");
    FAIL() << "no exception";
  } catch (const EClassNotFound& error) {
    EXPECT_EQ(error.Message, "Class TRegisteredPage not found");
  }
  RegisterClasses<TRegisteredPage>();
  RegisterClass(ClassOf<TRegisteredPage>());  // a second time is harmless
  TClass cls = FindClass("tregisteredpage");
  ASSERT_EQ(cls, ClassOf<TRegisteredPage>());
  TComponent owner(nullptr);
  // Creates the component through the class reference alone; the owner passed in frees it when the
  // test ends.
  TComponent* made = cls->CreateComponent(&owner);
  EXPECT_TRUE(made->InheritsFrom<TComponent>());
  EXPECT_TRUE(made->InheritsFrom(cls));
  // The relation holds one way only: a plain TComponent does not inherit from the class derived
  // from it.
  EXPECT_FALSE(owner.InheritsFrom(cls));
  EXPECT_TRUE(made->ClassNameIs("TREGISTEREDPAGE"));
  EXPECT_EQ(made->Owner(), &owner);
  UnRegisterClass(cls);
  EXPECT_EQ(GetClass("TRegisteredPage"), nullptr);
}

}  // namespace
