// The decoders' input layer takes its test hook from the testing header.
#pragma once

#include "brisklet/BriskletTesting.h"

namespace brisklet::decode {

using testing::ReadFault;

}  // namespace brisklet::decode
