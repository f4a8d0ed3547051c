// Drag and drop between the program's controls, over the drag properties and events of TControl
// (DragMode, DragCursor, OnStartDrag, OnDragOver, OnDragDrop, OnEndDrag).
//
// With dmAutomatic a left press on a control begins a drag once the pointer moves a few pixels;
// BeginDrag begins one from code (at once, or past `threshold` pixels, -1 for the usual 5). While
// it runs, the control under the pointer hears OnDragOver (entering, moving, leaving; it accepts
// unless its handler says otherwise, and a control without the handler refuses) and the pointer
// shows the source's DragCursor where the drop would be taken and crNoDrop elsewhere. The release
// drops on an accepting control (OnDragDrop), Escape or a lost capture cancels, and the source
// hears OnEndDrag with the target (null: none). OnStartDrag comes first; its drag object is not
// used: the source control is the dragged thing. Docking is kept and published only.
#pragma once

class TControl;

namespace vcl {

void BeginDrag(TControl& source, bool immediate, int threshold = -1);
// Whether `control` is the source of the drag that runs (or waits for the pointer to move).
bool Dragging(const TControl& control);

}  // namespace vcl
