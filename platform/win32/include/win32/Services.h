// All replaceable system services, and the start-up call that makes the real ones current.
#pragma once

#include "win32/CursorService.h"
#include "win32/HelpService.h"
#include "win32/LauncherService.h"
#include "win32/MessageBoxService.h"
#include "win32/PowerOffService.h"
#include "win32/Service.h"
#include "win32/TrayService.h"

namespace platform {

// Installs the real launcher and power-off. Only the program's start-up calls it; without it both
// refuse (and log), so tests that forget a fake still cannot open files or shut the machine down.
void InstallSystemServices();

}  // namespace platform
