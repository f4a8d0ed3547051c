// Fuzz target of the class library's binary filer. The first byte chooses what the rest is read
// as: 0, the properties of one object (every kind of value, binary data read as a bitmap, an icon,
// the slider's image flags or raw bytes, a collection, a list); otherwise, component data (a tree
// of components of registered classes, read into a root with the loading protocol).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin/controls/Slider.h"
#include "vcl/Bitmap.h"
#include "vcl/ClassRegistry.h"
#include "vcl/Collection.h"
#include "vcl/Filer.h"
#include "vcl/Icon.h"

namespace {

class TFuzzItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  std::int32_t Value = 0;
  std::string Text;
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Value", [this](TReader& r) { Value = r.ReadInteger(); }, [this](TWriter& w) { w.WriteInteger(Value); }, true);
    filer.DefineProperty(
        "Text", [this](TReader& r) { Text = r.ReadString(); }, [this](TWriter& w) { w.WriteString(Text); }, true);
  }
};

// Every kind of property the filer stores.
void DefineEverything(TFiler& filer, TCollection& items, std::vector<std::string>& lines) {
  filer.DefineProperty("Int", [](TReader& r) { r.ReadInteger(); }, nullptr, false);
  filer.DefineProperty("Big", [](TReader& r) { r.ReadInt64(); }, nullptr, false);
  filer.DefineProperty("Ratio", [](TReader& r) { r.ReadFloat(); }, nullptr, false);
  filer.DefineProperty("Caption", [](TReader& r) { r.ReadString(); }, nullptr, false);
  filer.DefineProperty("Flag", [](TReader& r) { r.ReadBoolean(); }, nullptr, false);
  filer.DefineProperty("Items", [&items](TReader& r) { r.ReadCollection(items); }, nullptr, false);
  filer.DefineProperty(
      "Lines",
      [&lines](TReader& r) {
        r.ReadListBegin();
        lines.clear();
        while (!r.EndOfList()) lines.push_back(r.ReadString());
        r.ReadListEnd();
      },
      nullptr, false);
  filer.DefineBinaryProperty(
      "Data",
      [](TStream& s) {
        std::vector<std::uint8_t> bytes(std::size_t(s.Remaining()));
        s.ReadBuffer(bytes.data(), std::int64_t(bytes.size()));
      },
      nullptr, false);
  filer.DefineBinaryProperty("Bitmap", [](TStream& s) { TBitmap().LoadFromStream(s); }, nullptr, false);
  filer.DefineBinaryProperty("Icon", [](TStream& s) { TIcon().LoadFromStream(s); }, nullptr, false);
  filer.DefineBinaryProperty("UserImages", [](TStream& s) { SkinControls::ReadSliderUserImages(s); }, nullptr, false);
}

class TFuzzObject : public TPersistent {
 public:
  TCollection Items{ClassOf<TFuzzItem>()};
  std::vector<std::string> Lines;
  void DefineProperties(TFiler& filer) override { DefineEverything(filer, Items, Lines); }
};

// A component that owns the components read below it.
class TFuzzNode : public TComponent {
 public:
  using TComponent::TComponent;
  TCollection Items{ClassOf<TFuzzItem>()};
  std::vector<std::string> Lines;
  void DefineProperties(TFiler& filer) override { DefineEverything(filer, Items, Lines); }
  void GetChildren(const TGetChildProc& proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
  }
  TComponent* GetChildOwner() override { return this; }
};

// A leaf that the root owns, as a form owns its controls.
class TFuzzLeaf : public TComponent {
 public:
  using TComponent::TComponent;
  std::int32_t Tag2 = 0;
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        "Tag2", [this](TReader& r) { Tag2 = r.ReadInteger(); }, [this](TWriter& w) { w.WriteInteger(Tag2); }, true);
  }
};

class TFuzzRoot : public TFuzzNode {
 public:
  using TFuzzNode::TFuzzNode;
  TComponent* GetChildOwner() override { return nullptr; }  // children belong to the root
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterClasses<TFuzzNode, TFuzzLeaf, TFuzzRoot>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TMemoryStream stream;
  stream.WriteBuffer(data + 1, std::int64_t(size - 1));
  stream.SetPosition(0);
  try {
    if (data[0] == 0) {
      TFuzzObject object;
      ReadPropertiesFromStream(stream, object);
    } else {
      TFuzzRoot root(nullptr);
      ReadComponentFromStream(stream, root);
      // What was read writes again.
      TMemoryStream out;
      WriteComponentToStream(out, root);
    }
  } catch (const Exception&) {
    // Malformed data is refused with an error.
  }
  return 0;
}
