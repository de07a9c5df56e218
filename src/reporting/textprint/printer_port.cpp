/*
 * Sends a finished text-print file to a printer. printToPort first checks that the file opens,
 * then decides by the trimmed port: a path starting with '/' is copied directly, anything else
 * goes to `lp`. Every failure returns a message starting with kPortBusy, except an unreadable
 * file, which gives kOutputFileBusy.
 */
#include "reporting/textprint/printer_port.h"

#include <fstream>

#include "util/process.h"
#include "util/strings.h"
#include "util/utf8.h"

namespace tarvo::textprint {

namespace {

bool isDefaultQueue(const std::string& port) {
  const std::string name = trimmed(port);
  // An empty port, or "LPT1" in any letter case, means the system's default queue, so no "-d" is
  // passed.
  return name.empty() || utf8Upper(name) == kDefaultPrinterPort;
}

PrintOutcome failed(std::string detail) {
  return {false, detail.empty() ? std::string(kPortBusy) : std::string(kPortBusy) + "\n" + detail};
}

PrintOutcome copyToDevice(std::ifstream& in, const std::string& port) {
  std::ofstream device(port, std::ios::binary | std::ios::trunc);
  if (!device) return failed(port);
  char block[128];
  // Reads until the stream fails; the last partial block is still written because gcount gives its
  // size.
  while (in) {
    in.read(block, sizeof block);
    if (in.gcount() > 0) device.write(block, in.gcount());
    if (!device) return failed(port);
  }
  device.close();
  if (!device) return failed(port);
  return {true, {}};
}

}  // namespace

std::vector<std::string> queueArguments(const std::string& port, const std::filesystem::path& file) {
  std::vector<std::string> arguments{"-o", "raw"};
  if (!isDefaultQueue(port)) {
    arguments.push_back("-d");
    arguments.push_back(trimmed(port));
  }
  arguments.push_back(file.string());
  return arguments;
}

PrintOutcome printToPort(const std::filesystem::path& file, const std::string& port) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {false, kOutputFileBusy};
  const std::string target = trimmed(port);
  if (!target.empty() && target.front() == '/') return copyToDevice(in, target);
  in.close();
  const ProgramRun run = runProgram("lp", queueArguments(target, file), true);
  if (!run.started) return failed(run.message);
  if (run.exitStatus != 0) return failed("lp: " + std::to_string(run.exitStatus));
  return {true, {}};
}

}  // namespace tarvo::textprint
