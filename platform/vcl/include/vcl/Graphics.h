// The class library's painting objects in one include: fonts, pens, brushes, canvases, pictures.
#pragma once

#include "vcl/Bitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Graphic.h"
#include "vcl/GraphicsObjects.h"
#include "vcl/Icon.h"
#include "vcl/Jpeg.h"
#include "vcl/Picture.h"
#include "vcl/PngImage.h"
#include "vcl/Types.h"
