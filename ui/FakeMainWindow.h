#pragma once

// The window loaded from its description on the backend without a toolkit, shown, with error
// boxes answered: for tests of the window's logic.

#include <gtest/gtest.h>

#include <memory>

#include "ui/FMain.h"
#include "ui/ScratchSettings.h"
#include "vcl/fake/Fake.h"
#include "vcl/testing/ErrorBoxes.h"

class FakeMainWindow : public ::testing::Test {
 protected:
  FakeMainWindow() {
    vcl::fake::AddResourceFile("TFRMMAIN", MAIN_FORM_PATH);
    vcl::fake::SetWorkArea({0, 0, 1024, 768});
    vcl::Application->Initialize();
    form = vcl::LoadForm<TfrmMain>();
    form->Show();
  }

  vcl::fake::FakeEditor& Editor() { return vcl::fake::Of(*form->reMain); }

  ScratchSettings settings;
  vcl::testing::ErrorBoxes boxes;
  std::unique_ptr<TfrmMain> form;
};
