// FFmpeg's own log lines, routed through the platform log instead of straight to stderr.
#pragma once

namespace brisklet {

// Installs, once per process and from any thread, FFmpeg's log callback: warnings and errors
// reach platform::Log as whole lines under the subsystem "brisklet"; quieter levels are
// dropped. Each entry point that makes FFmpeg objects calls it first.
void RouteFfmpegLog();

}  // namespace brisklet
