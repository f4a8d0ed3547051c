// tarnwick: the program. Starts the display host and the system services, then the start-up.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>

#include "app/StartUp.h"
#include "host/Start.h"
#include "win32/Services.h"

int main() {
  // A run's decoder, encoder and muxer threads would each get an allocator arena of their own,
  // whose pages outlive the run and which a trim cannot empty; two arenas serve them, and a
  // finished run then gives its memory back.
  mallopt(M_ARENA_MAX, 2);
  const char* display = std::getenv("DISPLAY");
  std::unique_ptr<platform::PlatformSession> session;
  if (display && *display) {
    platform::StartOptions options;
    options.host = platform::HostChoice::FromEnvironment;
    options.clock = platform::ClockChoice::Real;
    session = platform::Start(options);
  }
  // Headless, nobody could see or close the windows.
  if (!session || session->headless()) {
    std::fprintf(stderr,
                 "tarnwick: it needs an X11 display (Xorg, XWayland, Xvfb) named by DISPLAY; "
                 "build/bin/jobrun converts without windows\n");
    return 1;
  }
  platform::InstallSystemServices();
  return tarnwick::RunProgram(tarnwick::ProgramSkinFolder());
}
