// Fixture of the shared-utility tests: a private settings directory and a message-box recorder.
#pragma once

#include <gtest/gtest.h>

#include "model/util/System.h"
#include "platform/MessageBox.h"
#include "platform/TestSupport.h"

class UtilTest : public ::testing::Test {
protected:
  // System keeps program-wide state, so it is reset both before and after each test to stop one
  // test leaking into the next.
  UtilTest() { System::ResetState(); }
  ~UtilTest() override { System::ResetState(); }

  // The settings file lies under the directory that the environment variable points at.
  std::string IniPath() const { return dir.Path() + "/config/tessary.ini"; }
  std::string Ini() const { return ReadFile(IniPath()); }
  void WriteIni(const std::string& bytes) {
    std::filesystem::create_directories(dir.Path() + "/config");
    // ASSERT in a void helper leaves only the helper, so a failed write marks the test failed
    // while the caller goes on.
    ASSERT_TRUE(WriteFileAtomically(IniPath(), bytes));
  }

  TempDir dir;
  // Members start in declaration order, so dir exists before its path is used here.
  ScopedEnv env{"TESSARY_CONFIG_DIR", dir.Path() + "/config"};
  MessageBoxRecorder boxes;
};
