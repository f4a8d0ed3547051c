// The layer collection: z-order, index clamping, change and GDI-update notifications, the mouse
// listener, and positioned layers following the image's scaling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Bitmap32TestSupport.h"
#include "bitmap32/Image.h"
#include "bitmap32/Layers.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace bmp32test {
namespace {

using namespace Bmp32;

// Drives a layer collection through its public calls: the tests add, move, restack, copy or
// destroy layers, then read back indices, the mouse listener, the painted rectangle or the event
// counters. Where no image takes part, the collection has a null owner; the scaling and cursor
// tests use the collection of a TImage32, because the transform and the fallback cursor come from
// there. Recorder takes over both collection events, so a test attaches it after the set-up whose
// notifications it does not want counted. Watcher plays the other side, a layer that hears of
// another layer's end, and writes into a log shared by several watchers so that their order shows.
struct Recorder {
  explicit Recorder(TLayerCollection& layers) {
    layers.OnChange = [this](TObject*) { ++changes; };
    layers.OnGDIUpdate = [this](TObject*) { ++gdiUpdates; };
  }
  int changes = 0;
  int gdiUpdates = 0;
};

// The rectangle is left, top, right, bottom, so {10, 10, 30, 30} is 20 wide. The layer belongs to
// the collection and the caller gets only a pointer to work with.
TPositionedLayer* Placed(TLayerCollection& layers, TFloatRect location) {
  auto* layer = layers.Add<TPositionedLayer>();
  layer->SetLocation(location);
  return layer;
}

TEST(LayersTest, PressesInAnOverlapGoToTheHigherIndex) {
  TLayerCollection layers(nullptr);
  TPositionedLayer* low = Placed(layers, {0, 0, 20, 20});
  TPositionedLayer* high = Placed(layers, {10, 10, 30, 30});
  // The point 15,15 lies in both rectangles, so only the index can decide; 5,5 lies in the first
  // alone and 50,50 in neither.
  EXPECT_EQ(layers.MouseDown(mbRight, {}, 15, 15), high);
  EXPECT_EQ(layers.MouseDown(mbRight, {}, 5, 5), low);
  EXPECT_EQ(layers.MouseDown(mbRight, {}, 50, 50), nullptr);
  EXPECT_EQ(layers.MouseListener(), nullptr) << "a right press makes no listener";
  // Sending the layer to the back gives it index 0 and lifts the other to 1, so the same point now
  // finds the other one.
  high->SendToBack();
  EXPECT_EQ(layers.FindLayerAtPos(15, 15, LOB_MOUSE_EVENTS), low);
}

TEST(LayersTest, ALeftPressMakesTheListenerUntilRelease) {
  TLayerCollection layers(nullptr);
  TPositionedLayer* layer = Placed(layers, {0, 0, 20, 20});
  std::vector<std::string> seen;
  layer->OnMouseMove = [&](TObject*, TShiftState, int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  EXPECT_EQ(layers.MouseDown(mbLeft, {}, 5, 5), layer);
  EXPECT_EQ(layers.MouseListener(), layer);
  // 100,100 is far outside the 20 x 20 layer, so nothing but its role as listener can bring the
  // move here.
  EXPECT_EQ(layers.MouseMove({}, 100, 100), layer) << "outside, the listener still hears";
  EXPECT_EQ(layers.MouseUp(mbLeft, {}, 100, 100), layer);
  EXPECT_EQ(layers.MouseListener(), nullptr);
  // The same move after the release reaches no layer, which is why the log holds a single entry.
  EXPECT_EQ(layers.MouseMove({}, 100, 100), nullptr);
  EXPECT_EQ(seen, std::vector<std::string>{"move 100,100"});

  // The bit is added to the present options, so the layer can still be hit: the press returns it
  // as before, and only the capture is missing.
  layer->SetLayerOptions(layer->LayerOptions() | LOB_NO_CAPTURE);
  EXPECT_EQ(layers.MouseDown(mbLeft, {}, 5, 5), layer);
  EXPECT_EQ(layers.MouseListener(), nullptr) << "the no-capture bit";
}

TEST(LayersTest, SetIndexClampsIntoTheList) {
  TLayerCollection layers(nullptr);
  auto* a = layers.Add<TCustomLayer>();
  auto* b = layers.Add<TCustomLayer>();
  auto* c = layers.Add<TCustomLayer>();
  // The list becomes c, a, b. The next call asks for 3 + 3 = 6, is cut to the last index 2 and
  // restores a, b, c, so the indices of a and b are back at 0 and 1.
  c->SetIndex(-5);
  EXPECT_EQ(c->Index(), 0);
  c->SetIndex(layers.Count() + 3);
  EXPECT_EQ(c->Index(), 2);
  EXPECT_EQ(a->Index(), 0);
  EXPECT_EQ(b->Index(), 1);
  // Insert clamps like SetIndex, while Delete below raises an error for an index outside the list
  // and removes nothing.
  auto* inserted = layers.Insert<TCustomLayer>(-1);
  EXPECT_EQ(inserted->Index(), 0);
  EXPECT_THROW(layers.Delete(9), EListError);
  EXPECT_EQ(layers.Count(), 4);
  layers.Delete(0);
  EXPECT_EQ(layers.Count(), 3);
  TCustomLayer loose(nullptr);
  EXPECT_EQ(loose.Index(), -1);
  loose.SetIndex(2);  // nothing without a collection
  // No BeginUpdate came before, so there is no open update to close and the call asserts.
  EXPECT_THROW(layers.EndUpdate(), EAssertionFailed);
}

TEST(LayersTest, ChangesRepaintOrUpdateTheOverlayByTheOptionBits) {
  TLayerCollection layers(nullptr);
  auto* layer = layers.Add<TPositionedLayer>();
  // Attached after Add, so the new layer's own notifications are not in the counts.
  Recorder record(layers);
  layer->SetLocation({1, 1, 5, 5});
  EXPECT_EQ(record.changes, 1);
  layer->SetLayerOptions(LOB_VISIBLE | LOB_NO_UPDATE);
  // Cleared after the option change, so that only the move below is measured.
  record.changes = 0;
  layer->SetLocation({2, 2, 5, 5});
  EXPECT_EQ(record.changes, 0) << "a no-update layer repaints nothing";
  // This replaces all the bits, so the visible and no-update bits set before are gone.
  layer->SetLayerOptions(LOB_GDI_OVERLAY);  // invisible overlay
  record.changes = 0;
  layer->SetLocation({3, 3, 5, 5});
  EXPECT_EQ(record.changes, 0);
  // This counter is not reset on the way, so 2 is the total since the recorder was attached.
  EXPECT_EQ(record.gdiUpdates, 2);
}

TEST(LayersTest, ScaledLocationFollowsTheImageTransform) {
  TImage32 image(nullptr);
  image.SetBounds(0, 0, 100, 100);
  image.Bitmap()->SetSize(20, 20);
  image.SetScaleMode(smScale);
  image.SetScale(2);
  image.SetBitmapAlign(baCustom);
  image.SetOffsetHorz(7);
  image.SetOffsetVert(3);
  image.BitmapToControl(TPoint{0, 0});  // brings the cached transform up to date
  auto* layer = image.Layers()->Add<TPositionedLayer>();
  layer->SetLocation({1, 2, 4, 6});
  layer->SetScaled(true);
  // Each edge is multiplied by the scale 2 and shifted by the offset 7,3: left 1 x 2 + 7 = 9, top
  // 2 x 2 + 3 = 7, right 4 x 2 + 7 = 15, bottom 6 x 2 + 3 = 15.
  EXPECT_EQ(layer->GetAdjustedLocation(), (TFloatRect{9, 7, 15, 15}));
  // Hits are tested in control coordinates. The left and top edges belong to the layer, the right
  // one does not, and a point near the unscaled rectangle, such as 4,6, misses.
  EXPECT_TRUE(layer->HitTest(9, 7));
  EXPECT_FALSE(layer->HitTest(15, 10));
  EXPECT_FALSE(layer->HitTest(4, 6));

  TRect painted{};
  // The adjusted location is read during the paint, because PaintTo may put another mapping in
  // force just for that time.
  layer->OnPaint = [&](TObject* sender, TBitmap32*) {
    painted = MakeRect(static_cast<TPositionedLayer*>(sender)->GetAdjustedLocation());
  };
  TBitmap32 target;
  target.SetSize(100, 100);
  // This is where the 20 x 20 bitmap stands on the control: from 7,3 and 40 pixels each way. The
  // layer therefore lands where it does on screen.
  image.PaintTo(&target, TRect{7, 3, 47, 43});
  EXPECT_EQ((std::vector<int>{painted.left, painted.top, painted.right, painted.bottom}),
            (std::vector<int>{9, 7, 15, 15}));
  // Into a rectangle of another scale the layer follows that rectangle, and the screen's mapping
  // comes back afterwards.
  image.PaintTo(&target, TRect{0, 0, 80, 80});
  // 80 pixels for 20 give a scale of 4 and no offset, so {1, 2, 4, 6} becomes {4, 8, 16, 24}.
  EXPECT_EQ((std::vector<int>{painted.left, painted.top, painted.right, painted.bottom}),
            (std::vector<int>{4, 8, 16, 24}));
  EXPECT_EQ(image.BitmapToControl(TPoint{1, 2}).x, 9);
}

// Records the layers it is told about.
class Watcher : public TCustomLayer {
 public:
  Watcher(TLayerCollection* collection, std::vector<std::string>& log, std::string name)
      : TCustomLayer(collection), log_(log), name_(std::move(name)) {}
  void Notification(TCustomLayer* layer) override {
    log_.push_back(name_ + " told");
    if (onNotify) onNotify(layer);
  }
  // Runs inside the notification, so a test can change the notify list while the round is still
  // going on.
  std::function<void(TCustomLayer*)> onNotify;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

TEST(LayersTest, DestructionTellsTheNotifyListLastFirstAndLeavesTheCollection) {
  TLayerCollection layers(nullptr);
  std::vector<std::string> log;
  auto* watched = layers.Add<TPositionedLayer>();
  // The watchers have no collection, so they do not show in the count checked below.
  Watcher first(nullptr, log, "first");
  Watcher second(nullptr, log, "second");
  Watcher dropped(nullptr, log, "dropped");
  watched->AddNotification(&first);
  watched->AddNotification(&second);
  watched->AddNotification(&second);  // held once
  watched->AddNotification(&dropped);
  watched->RemoveNotification(&dropped);
  watched->OnDestroy = [&](TObject*) { log.push_back("destroy event"); };
  watched->SetAsMouseListener();
  // Deleted directly and not through the collection, so the destructor itself has to raise the
  // event, tell the list, leave the collection and give up the mouse.
  delete watched;
  EXPECT_EQ(log, (std::vector<std::string>{"destroy event", "second told", "first told"}));
  EXPECT_EQ(layers.Count(), 0);
  EXPECT_EQ(layers.MouseListener(), nullptr) << "a destroyed listener gives up the mouse";

  // A told layer that takes the next one off the list ends the round there.
  log.clear();
  auto* other = layers.Add<TCustomLayer>();
  other->AddNotification(&first);
  other->AddNotification(&second);
  // The second watcher was added last and is told first, so the first one is still waiting when it
  // is taken off the list.
  second.onNotify = [&](TCustomLayer* layer) { layer->RemoveNotification(&first); };
  delete other;
  EXPECT_EQ(log, (std::vector<std::string>{"second told"}));
}

TEST(LayersTest, AssignCopiesEmptyCollectionsAndRefusesLayersItCannotCopy) {
  TLayerCollection target(nullptr);
  target.Add<TCustomLayer>();
  target.Add<TCustomLayer>();
  Recorder record(target);
  TLayerCollection empty(nullptr);
  // Two layers go, yet the recorder hears of one change, since the whole copy runs inside one
  // update.
  target.Assign(&empty);
  EXPECT_EQ(target.Count(), 0);
  EXPECT_EQ(record.changes, 1) << "one update round";

  // Layers define no assignment: the own layers are gone and one layer of the source's class
  // stands when the class library refuses the copy, and the update is closed again.
  TLayerCollection source(nullptr);
  source.Add<TPositionedLayer>();
  source.Add<TCustomLayer>();
  target.Add<TCustomLayer>();
  EXPECT_THROW(target.Assign(&source), EConvertError);
  ASSERT_EQ(target.Count(), 1);
  // The cast tells the new layer from the target's own one: the target held a plain TCustomLayer,
  // and the source's first layer is a TPositionedLayer.
  EXPECT_NE(dynamic_cast<TPositionedLayer*>(target.Items(0)), nullptr);
  EXPECT_THROW(target.SetItems(0, source.Items(1)), EConvertError);
  record.changes = 0;
  // Changed reports at once and the pair below reports once more, giving 2. With an update still
  // open after the failed Assign, these calls would not add up to that.
  target.Changed();
  target.BeginUpdate();
  target.EndUpdate();
  EXPECT_EQ(record.changes, 2) << "no update was left open";

  TImage32 image(nullptr);
  image.SetLayers(&empty);
  EXPECT_EQ(image.Layers()->Count(), 0);
  EXPECT_THROW(target.Assign(nullptr), EConvertError);
}

TEST(LayersTest, ScreenCursorFollowsTheLayerUnderTheMouseAndReturnsToTheOwners) {
  TImage32 image(nullptr);
  image.SetBounds(0, 0, 100, 100);
  image.SetCursor(crHandPoint);
  TPositionedLayer* layer = Placed(*image.Layers(), {0, 0, 20, 20});
  layer->SetCursor(crCross);
  TLayerCollection& layers = *image.Layers();
  layers.MouseMove({}, 5, 5);
  EXPECT_EQ(Screen->Cursor(), crCross);
  layers.MouseMove({}, 50, 50);
  EXPECT_EQ(Screen->Cursor(), crHandPoint) << "over no layer, the owner's cursor";
  layers.MouseDown(mbLeft, {}, 5, 5);
  // No mouse move follows; a layer that is the listener passes its new cursor on by itself.
  layer->SetCursor(crSizeAll);
  EXPECT_EQ(Screen->Cursor(), crSizeAll) << "the listener shows a new cursor at once";
  // The release outside the layer sets the default cursor, and the owner's cursor returns only
  // with the next move.
  layers.MouseUp(mbLeft, {}, 60, 60);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  layers.MouseMove({}, 60, 60);
  EXPECT_EQ(Screen->Cursor(), crHandPoint);
  // The screen's cursor is shared by the whole process, so it is put back for the tests that
  // follow.
  Screen->SetCursor(crDefault);
}

}  // namespace
}  // namespace bmp32test
