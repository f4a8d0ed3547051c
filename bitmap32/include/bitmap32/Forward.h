// Forward declarations of the 32-bit bitmap library's classes, for headers that only name them by
// pointer or reference.
#pragma once

namespace Bmp32 {
class ETransformError;
class GraphicsLibrary;
class TAffineTransformation;
class TArrowBar;
class TArrowBarAccess;
class TBitmap32;
class TBitmap32Collection;
class TBitmap32Item;
class TBitmap32List;
class TBitmapLayer;
struct TBitmapTransform;
struct TBlendSet;
class TCustomGaugeBar;
class TCustomImage32;
class TCustomImgView32;
class TCustomLayer;
class TCustomMap;
class TCustomPaintBox32;
class TCustomRangeBar;
struct TFixedPoint;
struct TFixedRect;
struct TFloatPoint;
struct TFloatRect;
class TGaugeBar;
class TIVScrollProperties;
class TImage32;
class TImgView32;
class TLayerCollection;
class TPaintBox32;
struct TPaintStage;
class TPaintStages;
struct TPointRec;
class TPositionedLayer;
class TProjectiveTransformation;
class TRangeBar;
class TRubberbandLayer;
class TThemeNexus;
class TThreadPersistent;
class TTransformation;
}  // namespace Bmp32
