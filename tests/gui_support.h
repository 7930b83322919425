#pragma once
// The application object of test programs that draw without widgets: the
// pictures and the report need Qt's fonts, on the offscreen platform.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <memory>

namespace kerunda::testing {

class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kerunda_tests";
    static char* argv[] = {name, nullptr};
    application_ = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { application_.reset(); }

 private:
  std::unique_ptr<QGuiApplication> application_;
};

}  // namespace kerunda::testing
