// Linked into every demo by tarnwick_demo(): the demo measures itself when TARNWICK_DEMO_CONTRAST
// names a report, with no line in its own main.
#include "testsupport/DemoContrastCheck.h"

namespace {

testsupport::DemoContrastCheck g_contrastCheck;

}  // namespace
