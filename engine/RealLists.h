// The RealMedia audio formats as the program offers them: the module's codec names without the
// voice and multichannel codecs and without the "(music)" marker.
#pragma once

#include <optional>
#include <string>

class RealEncoderDllWarper;
class TStrings;

// The name a profile stores for the module's codec name `moduleName`: the first "(music)"
// removed (case counts) and blanks trimmed; none for a name holding "(voice)" or "Multichannel".
std::optional<std::string> RealAudioFormatName(const std::string& moduleName);

// The index of the first module codec whose offered name equals `audioFormatName` (both
// trimmed); 0 when none does or there is no binding.
int FindRealAudioCodec(RealEncoderDllWarper* binding, const std::string& audioFormatName);

// Replaces the items of `list` by the offered names of the module's codecs, each with its codec
// index as the item's object. Returns the item to select: 0, or -1 when the list is empty (as
// always without a binding). GUI thread only.
int FillRealAudioFormats(RealEncoderDllWarper* binding, TStrings& list);
