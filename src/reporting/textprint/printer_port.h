#pragma once

// Sending the text print's file to the printer named by "dosPrinterPort": a value starting with "/" is a
// device or file written directly; any other value is a printer queue printed raw ("LPT1": the default one).

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo::textprint {

inline constexpr const char* kDefaultPrinterPort = "LPT1";
inline constexpr const char* kOutputFileBusy = "Zauzet izlazni fajl?";
inline constexpr const char* kPortBusy = "Zauzet ili nepostojeći printerski port?";

struct PrintOutcome {
  bool ok = false;
  std::string message;  // why it failed, for the user
};

// The `lp` arguments for a queue port: "-o raw", the queue unless it is the default, the file.
std::vector<std::string> queueArguments(const std::string& port, const std::filesystem::path& file);

// Copies the file to the port in blocks of 128 bytes, or hands it to the queue and waits for `lp`.
PrintOutcome printToPort(const std::filesystem::path& file, const std::string& port);

}  // namespace tarvo::textprint
