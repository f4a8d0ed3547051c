// What the program reads from the Windows Media encoder library's lists: the fixed codec names it
// looks for, the indexes it picks by name, and the two name lists the settings pages offer.
#pragma once

#include <string>
#include <vector>

class TStrings;
class WM9EncoderDllWarper;

// The 33 Windows Media Audio version names ("Windows Media Audio 10", "... 9", "... 8", each also
// followed by ".0" to ".9") that pick the audio codec.
const std::vector<std::string>& WMVAudioCodecNames();
// The 19 names of one Windows Media Video generation (7, 8 or 9): "Windows Media Video 8",
// "... 8.1" to "... 8.9", "... V8.1" to "... V8.9"; empty for any other generation.
const std::vector<std::string>& WMVVideoCodecNames(int generation);

// The first audio codec listed under one of WMVAudioCodecNames (exact match); 0 when none is.
int FindWMVAudioCodec(WM9EncoderDllWarper& binding);
// The first format of `codec` whose text, trimmed, equals `formatName` trimmed; 0 when none does.
int FindWMVAudioFormat(WM9EncoderDllWarper& binding, int codec, const std::string& formatName);
// The first video codec, trimmed, of a generation that profile version `version` accepts: 0 takes
// 7, 8 or 9, 1 takes 8 or 9, 2 only 9, any other version nothing. 0 when none is accepted, so a
// profile may get a later generation than it asks for but never an earlier one.
int FindWMVVideoCodec(WM9EncoderDllWarper& binding, int version);
// The first system profile whose name equals `profileName`, both trimmed; 0 when none does.
int FindWMVSystemProfile(WM9EncoderDllWarper& binding, const std::string& profileName);

// Add the library's system profile names, or the formats of its Windows Media Audio codec, to
// `list` (the resource holder's hidden lists until the windows exist), audio formats trimmed of
// blanks at both ends as the profiles store them. Nothing without a binding.
// Return the item to select: 0 when the list has items, else -1.
int FillWMVSystemProfiles(WM9EncoderDllWarper* binding, TStrings& list);
int FillWMVAudioFormats(WM9EncoderDllWarper* binding, TStrings& list);
