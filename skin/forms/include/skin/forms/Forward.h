// Forward declarations of the skinned forms, menus, hints and form objects, for headers that only
// name them by pointer or reference.
#pragma once

#include <cstdint>

class TspSkinnedForm;
class TspSkinFrame;
class TspSkinMenu;
class TspSkinMenuHost;
class TspSkinPopupMenu;
class TspSkinMainMenu;
class TspSkinMainMenuBar;
class TspSkinMainMenuItem;
class TspSkinMDITabsBar;
class TspSkinImagesMenu;
class TspSkinHint;
class TspObjectHintWindow;
class TspSkinMessage;
class TspTrayIcon;
class TspActiveSkinObject;
class TspSkinStdButtonObject;

enum TSwitchState : std::uint8_t;
