/*
 * Runs all tests between Initialize and Finalize, with Qt's offscreen platform chosen first so
 * that no display is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  vcl::Application->Initialize();
  const int result = RUN_ALL_TESTS();
  vcl::Application->Finalize();
  return result;
}
