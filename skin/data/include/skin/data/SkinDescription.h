// The whole model of a skin as text, one "what: value" line each: version texts, picture names and
// sizes, cursors, form information, window records, colours, areas, and every record with its class
// and fields. Equal models give equal texts; the skin-dump tool prints it.
#pragma once

#include <string>

#include "skin/data/SkinData.h"

namespace SkinData {

std::string DescribeSkin(const TspSkinData& skin);

}  // namespace SkinData
