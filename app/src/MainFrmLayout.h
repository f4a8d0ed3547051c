// The main window's layout table, shared by the files that build its controls.
#pragma once

class TControl;

namespace tarnwick {

// Gives `control` the place its name has in the table; a name the table lacks keeps its bounds.
void PlaceMainFormControl(TControl* control);

}  // namespace tarnwick
