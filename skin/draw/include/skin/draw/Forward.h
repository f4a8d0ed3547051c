// Forward declarations of the skin drawing helpers, for headers that only name them by pointer or
// reference.
#pragma once

class TspEffectBmp;
class TspMorphFactor;
struct TspNinePart;
struct TspNinePartFrame;
struct TspNinePartStretch;
class TspPNGImageList;
class TspPngImageItem;
class TspPngImageItems;
