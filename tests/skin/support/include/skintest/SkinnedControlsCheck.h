// The check every built form passes: each skinned control on it finds a record of its own class
// under its record name in the skin it uses.
#pragma once

class TComponent;

namespace skintest {

// Adds a test failure for every skinned control owned (directly or through owned components) by
// `form` whose record name has no record, or a record of a class the control does not read, in
// its skin. Controls without a skin or without a record name draw their own look and pass.
void ExpectSkinnedControlsResolve(TComponent* form);

}  // namespace skintest
