// The cursor fake of the tests.
#include "win32/CursorService.h"

namespace platform {

void RecordingCursor::SetCursor(TCursor cursor) {
  current = cursor;
  history.push_back(cursor);
}

}  // namespace platform
