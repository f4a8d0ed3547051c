// The program's start-up: the library start-up, the splash, the resource holder, the main window
// and the message loop, and their end in reverse order.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tarnwick {

class TMainForm;
class TResourceForm;

// The program-wide state of the graphics library and the Ex units, made before any form and undone
// in reverse order after the last one.
class LibraryStartUp {
 public:
  LibraryStartUp();
  ~LibraryStartUp();
  LibraryStartUp(const LibraryStartUp&) = delete;
  LibraryStartUp& operator=(const LibraryStartUp&) = delete;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Where tests look in while start-up runs on their host and clock.
struct StartUpHooks {
  // The holder exists, nothing loaded yet (a test puts stand-in encoder bindings in place).
  std::function<void(TResourceForm& holder)> holderCreated;
  // The main window exists and the splash is gone; the loop runs next (a test closes the window).
  std::function<void(TMainForm& mainForm)> loopStarting;
};

// Runs the program on the current host, with the skins of `skinFolder` (with a trailing "/"): the
// ten start-up steps behind the splash, then the loop until the main window closes. An exception
// that ends start-up or the loop is shown through the application's exception display. Returns the
// process's exit status: 0 after the main window closed, 1 after an exception.
int RunProgram(const std::string& skinFolder, const StartUpHooks& hooks = {});

// The program folder's skins: ProgramFolder() + "Skin/Tarnwick/".
std::string ProgramSkinFolder();

}  // namespace tarnwick
