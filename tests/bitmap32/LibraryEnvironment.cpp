// Starts the graphics library once for the whole test run, as the program's start-up does.
#include <gtest/gtest.h>

#include <memory>

#include "bitmap32/Library.h"

namespace {

class LibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { library_ = std::make_unique<Bmp32::GraphicsLibrary>(); }
  void TearDown() override { library_.reset(); }

 private:
  std::unique_ptr<Bmp32::GraphicsLibrary> library_;
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

}  // namespace
