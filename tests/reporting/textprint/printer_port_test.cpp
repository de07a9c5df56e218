/*
 * Tests `printToPort` and `queueArguments`. Each test gets a folder named after the process id
 * with a 1000-byte Tarvo.txt to print, and the folder is removed afterwards. The tests cover
 * copying to a path, failure messages that start with `kPortBusy` or equal `kOutputFileBusy`, an
 * unknown queue name, and how a port name becomes arguments for a raw print queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "reporting/textprint/printer_port.h"

namespace tarvo::textprint {
namespace {

namespace fs = std::filesystem;

class PrinterPort : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("textprint-port-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // `i % 251` cycles through bytes 0 to 250. 1000 bytes are seven 128-byte blocks (896) plus a
    // rest of 104.
    for (int i = 0; i < 1000; ++i) content += static_cast<char>(i % 251);  // several 128-byte blocks and a rest
    std::ofstream(folder / "Tarvo.txt", std::ios::binary) << content;
  }
  void TearDown() override { fs::remove_all(folder); }

  static std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
  std::string content;
};

TEST_F(PrinterPort, APathReceivesTheFileByteForByte) {
  const fs::path port = folder / "lp0";
  // The port already holds other text, and the exact-content check below requires it to be
  // replaced, not appended to.
  std::ofstream(port) << "an older print that must go";
  const PrintOutcome outcome = printToPort(folder / "Tarvo.txt", port.string());
  EXPECT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(read(port), content);
}

TEST_F(PrinterPort, APathThatCannotBeOpenedIsReported) {
  const PrintOutcome outcome = printToPort(folder / "Tarvo.txt", (folder / "nema" / "lp0").string());
  EXPECT_FALSE(outcome.ok);
  // `rfind(prefix, 0) == 0` is a starts-with test: the message begins with `kPortBusy` and may
  // carry more detail after it.
  EXPECT_EQ(outcome.message.rfind(kPortBusy, 0), 0u) << outcome.message;
}

TEST_F(PrinterPort, AMissingOutputFileIsReported) {
  const PrintOutcome outcome = printToPort(folder / "nema.txt", (folder / "lp0").string());
  EXPECT_FALSE(outcome.ok);
  // A missing source gives exactly `kOutputFileBusy`, and nothing is created at the port path.
  EXPECT_EQ(outcome.message, kOutputFileBusy);
  EXPECT_FALSE(fs::exists(folder / "lp0"));
}

// "LPT1" is the default queue, never a file of that name.
TEST_F(PrinterPort, AQueueThatDoesNotExistIsReportedAndNoFileAppears) {
  const fs::path before = fs::current_path();
  // With the working directory set to the folder, a queue name mistaken for a relative file would
  // appear there, which the last check looks for. The directory is restored before the assertions.
  fs::current_path(folder);
  const PrintOutcome outcome = printToPort(folder / "Tarvo.txt", "tarvo_nepostojeci_red_42");
  fs::current_path(before);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message.rfind(kPortBusy, 0), 0u) << outcome.message;
  EXPECT_FALSE(fs::exists(folder / "tarvo_nepostojeci_red_42"));
}

TEST(QueueArguments, TheDefaultQueueHasNoName) {
  const fs::path file = "/tmp/Tarvo.txt";
  using Args = std::vector<std::string>;
  // "LPT1" in any case, or an empty name, means the default queue and gets no "-d". Other names
  // are trimmed and passed with "-d", LPT2 included.
  EXPECT_EQ(queueArguments("LPT1", file), (Args{"-o", "raw", "/tmp/Tarvo.txt"}));
  EXPECT_EQ(queueArguments("lpt1", file), (Args{"-o", "raw", "/tmp/Tarvo.txt"}));
  EXPECT_EQ(queueArguments("", file), (Args{"-o", "raw", "/tmp/Tarvo.txt"}));
  EXPECT_EQ(queueArguments(" Epson_LX ", file), (Args{"-o", "raw", "-d", "Epson_LX", "/tmp/Tarvo.txt"}));
  EXPECT_EQ(queueArguments("LPT2", file), (Args{"-o", "raw", "-d", "LPT2", "/tmp/Tarvo.txt"}));
}

}  // namespace
}  // namespace tarvo::textprint
