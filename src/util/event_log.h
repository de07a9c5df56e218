#pragma once
// Logs in the family folder that keep what a message box showed only for a moment: what the program did
// on its own for the user (a voucher that moved to another id) and statements too long to show.
#include <filesystem>
#include <string>

namespace tarvo {

// Appends a dated entry; false when the file cannot be written.
bool appendToLog(const std::filesystem::path& file, const std::string& text);

// The log of what the program changed on its own.
std::filesystem::path eventLogPath();
bool logEvent(const std::string& text);

}  // namespace tarvo
