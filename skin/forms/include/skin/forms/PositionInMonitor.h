// Where a skinned form places itself the first time it is shown.
#pragma once

enum TspPositionInMonitor { sppDefault = 0, sppScreenCenter = 1, sppDesktopCenter = 2 };
