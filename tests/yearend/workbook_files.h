/*
 * Runs the Python workbook tool through the shell and provides a fixture that gives every test a
 * fresh temporary folder holding a newly generated fixture workbook.
 */
#pragma once

// The fixture workbook and the independent checker, both in workbook_tool.py.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::workbook::testing {

inline std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's becomes
  // 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline int runTool(const std::vector<std::string>& args) {
  std::string command = "/usr/bin/python3 " + shellQuoted(WORKBOOK_TOOL);
  for (const auto& arg : args) command += " " + shellQuoted(arg);
  // Returns the raw std::system status. Callers only compare it with 0.
  return std::system(command.c_str());
}

class WorkbookFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep folders of parallel runs and of different tests apart.
    // remove_all clears anything left by an earlier run of the same test.
    folder_ = std::filesystem::temp_directory_path() /
              ("tarvo-workbook-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    fixture_ = folder_ / "fixture.xlsm";
    // An assertion in SetUp ends the test, so no test body runs without a fixture workbook.
    ASSERT_EQ(runTool({"make", fixture_.string()}), 0);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::filesystem::path fixture_;
};

}  // namespace tarvo::workbook::testing
