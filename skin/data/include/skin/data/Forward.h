// Forward declarations of the skin data: the skin itself, its record kinds and its companions, for
// headers that only name them by pointer or reference.
#pragma once

#include "vcl/Forward.h"

class TspSkinData;
struct TspSkinModel;
class TspCompressedStoredSkin;
class TspResourceStrData;
class TspDataSkinArea;

// [SKINOBJECTS] records (ObjectRecords.h).
class TspDataSkinObject;
class TspDataSkinButton;
class TspDataSkinStdButton;
class TspDataSkinCaption;
class TspDataSkinLabel;
class TspDataSkinBitLabel;
class TspDataSkinAnimate;
class TspDataSkinSwitch;
class TspDataSkinGauge;
class TspDataSkinTrackBar;
class TspDataSkinFrameObject;
class TspDataSkinFrameGaugeObject;
class TspDataSkinFrameRegulatorObject;
class TspDataSkinMainMenuItem;
class TspDataSkinMenuItem;
class TspDataSkinMainMenuBarItem;
class TspDataUserObject;

// [SKINCONTROLS] records (ControlRecords.h).
class TspDataSkinControl;
class TspDataSkinCustomControl;

// Section records (WindowRecords.h).
class TspSkinColors;
class TspDataSkinPopupWindow;
class TspDataSkinHintWindow;

namespace SkinData {
using TspSkinBitmap = TBitmap;
struct RecordTable;
}  // namespace SkinData
