// Readers and writers of the properties that older form descriptions store for the Ex controls
// but that no longer appear as published properties: the frame sides of the first frame design
// and the size panel's collapsed state.
#pragma once

#include "ex/ExCommon.h"
#include "vcl/Forward.h"

// A set of sides stored as a list of names ("sdLeft", "sdTop", "sdRight", "sdBottom"); any other
// name or value raises EReadError "Invalid property value".
TSides ReadLegacyFrameSides(TReader& reader);
void WriteLegacyFrameSides(TWriter& writer, TSides sides);
// "HotSpotClosed": a Boolean.
bool ReadLegacyHotSpotClosed(TReader& reader);
// "HotSpotPosition": the extent to restore; a negative one raises EReadError "Invalid property value".
int ReadLegacyHotSpotPosition(TReader& reader);
