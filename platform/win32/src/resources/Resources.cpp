// Lookup in the generated resource table and the loaders built on it.
#include "win32/Resources.h"

#include <cstdint>
#include <strings.h>

#include "ResourceTable.h"
#include "win32/Log.h"

namespace platform::resources {
namespace {

// Finds embedded pictures by name and kind in a table that ends with a null name, and decodes
// them. The loaders build a label such as: bitmap resource "logo", look up the row and pass its
// data to the matching decoder. A missing resource is logged and comes back as an empty result
// with the same message.
constexpr Logger kResourcesLog("resources");

const char* KindName(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::Bitmap: return "bitmap";
    case ResourceKind::Icon: return "icon";
    case ResourceKind::Cursor: return "cursor";
    case ResourceKind::Png: return "PNG picture";
  }
  return "resource";
}

// Ignores case. Lengths are compared first, so a mere prefix does not match and the view needs no
// terminator.
bool SameName(std::string_view a, const char* b) {
  return a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

std::string Label(std::string_view name, ResourceKind kind) {
  return std::string(KindName(kind)) + " resource \"" + std::string(name) + "\"";
}

}  // namespace

// The kind is part of the key, so a bitmap and an icon may share a name. Among equal rows the
// first wins.
std::optional<Resource> FindResource(std::string_view name, ResourceKind kind) {
  for (const ResourceRecord* row = kResourceTable; row->name; ++row)
    if (row->kind == kind && SameName(name, row->name)) return Resource{row->name, row->kind, {row->data, row->size}};
  return std::nullopt;
}

std::vector<Resource> AllResources() {
  std::vector<Resource> all;
  for (const ResourceRecord* row = kResourceTable; row->name; ++row)
    all.push_back(Resource{row->name, row->kind, {row->data, row->size}});
  return all;
}

namespace {

pictures::PictureResult LoadPicture(std::string_view name, ResourceKind kind) {
  const std::string label = Label(name, kind);
  auto found = FindResource(name, kind);
  if (!found) {
    kResourcesLog(label + " does not exist");
    return {std::nullopt, label + " does not exist"};
  }
  // Every kind but Png goes to the BMP decoder, so callers should pass only Bitmap or Png.
  return kind == ResourceKind::Png ? pictures::DecodePng(found->data, label) : pictures::DecodeBmp(found->data, label);
}

}  // namespace

pictures::PictureResult LoadResourceBitmap(std::string_view name) { return LoadPicture(name, ResourceKind::Bitmap); }

pictures::PictureResult LoadResourcePng(std::string_view name) { return LoadPicture(name, ResourceKind::Png); }

// Icons and cursors share one decoder; the kind only selects the table row and the wording of the
// label.
pictures::IconFileResult LoadResourceIcons(std::string_view name, ResourceKind kind) {
  const std::string label = Label(name, kind);
  auto found = FindResource(name, kind);
  if (!found) {
    kResourcesLog(label + " does not exist");
    return {std::nullopt, label + " does not exist"};
  }
  return pictures::DecodeIconFile(found->data, label);
}

}  // namespace platform::resources
