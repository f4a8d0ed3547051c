// The program's dialog frame for a demo of controls that have no skin of their own, so that they
// are seen in the frame they stand in within the program, not in the platform's classic one.
#pragma once

class TForm;

namespace testsupport::demo {

// Loads the dialog skin installed beside the demo (Skin/Tarnwick/Skin.ini) into a skin owned by
// `form` and frames the form with it. False, with the classic frame left, when the skin does not
// load: the demo still shows its controls.
bool UseProgramFrame(TForm* form);

}  // namespace testsupport::demo
