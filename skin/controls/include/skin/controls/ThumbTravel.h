// The thumb of the scroll bar and the track bar along its travel: where its centre runs, how far
// along it stands, the value a place on the travel stands for, and the drag that moves it.
#pragma once

namespace SkinControls {

class TspThumbTravel {
 public:
  // The centre runs from `start` to `end`.
  void SetEnds(int start, int end) {
    start_ = start;
    end_ = end;
  }
  // The same, with the centre `fraction` of the way along (rounded half to even).
  void Place(int start, int end, double fraction);
  int Start() const { return start_; }
  int End() const { return end_; }
  // How far the centre stands from the start.
  int Offset() const { return offset_; }
  // The value that `offset` along the travel stands for in the range low .. low + span: the ends
  // of the travel give the ends of the range, clamped; a travel of no length gives low.
  int ValueAt(int offset, int low, int span) const;

  bool Dragging() const { return dragging_; }
  // A drag starts with the pointer at `at` along the bar's axis.
  void StartDrag(int at);
  void EndDrag() { dragging_ = false; }
  // The offset that the pointer, now at `at`, drags the centre to; `againstAxis` for a travel that
  // runs up the screen.
  int DragOffset(int at, bool againstAxis) const {
    return (againstAxis ? dragFrom_ - at : at - dragFrom_) + dragFromOffset_;
  }

 private:
  int start_ = 0;
  int end_ = 0;
  int offset_ = 0;
  bool dragging_ = false;
  int dragFrom_ = 0;
  int dragFromOffset_ = 0;
};

}  // namespace SkinControls
