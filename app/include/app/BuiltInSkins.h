// The program's own copy of its two skins, painted by the build like those it installs beside the
// program and packed as compressed stored skins (the .skn file's bytes): what the windows wear when
// the skin files cannot be used.
#pragma once

#include <cstdint>
#include <span>

namespace tarnwick {

std::span<const std::uint8_t> BuiltInMainSkin();
std::span<const std::uint8_t> BuiltInDialogSkin();

}  // namespace tarnwick
