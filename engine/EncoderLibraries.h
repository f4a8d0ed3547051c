// The one holder of the two encoder-library bindings (Windows Media and RealMedia): created at
// start-up, dropped at the end, read by the encoder objects of those two formats.
#pragma once

#include <memory>

class WM9EncoderDllWarper;
class RealEncoderDllWarper;

// Creates the bindings whose libraries load; a binding whose library is missing, lacks an entry
// point or does not initialise is dropped (with a log line) and reads as null. GUI thread only;
// the program's resource holder, jobrun and tests call it once before converting.
void CreateEncoderLibraries();
// Releases both bindings; safe without a CreateEncoderLibraries before.
void FreeEncoderLibraries();

// The bindings, or null when the library is not available.
WM9EncoderDllWarper* WM9Encoder();
RealEncoderDllWarper* RealEncoder();

// Puts `binding` in the Windows Media place and hands back the one it held, as it is (not
// uninitialised): tests run the encoder object over a stand-in library this way. A later
// CreateEncoderLibraries keeps what was put in place (until FreeEncoderLibraries).
std::unique_ptr<WM9EncoderDllWarper> ReplaceWM9Encoder(std::unique_ptr<WM9EncoderDllWarper> binding);
// The same for the RealMedia place.
std::unique_ptr<RealEncoderDllWarper> ReplaceRealEncoder(std::unique_ptr<RealEncoderDllWarper> binding);
