// How the GUI thread waits inside a conversion: until a decoder thread posts a wake-up or a short
// time-out passes, never spinning.
#pragma once

#include <cstdint>

// Returns when a wake-up was posted since the last wait, or after timeoutMs. GUI thread only.
void WaitForJobEvent(std::uint32_t timeoutMs);
// Ends the current or next WaitForJobEvent. Safe from any thread.
void PostJobWakeUp();
