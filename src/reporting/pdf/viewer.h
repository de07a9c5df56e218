#pragma once

#include <filesystem>
#include <functional>

namespace tarvo {

// Starts the desktop's opener (xdg-open) on the file without a shell and without waiting;
// false when it could not be started. `exited`, when given, receives the opener's exit status (0 when
// it found a program for the file) on a thread of its own, once the opener ends.
bool startViewer(const std::filesystem::path& file, std::function<void(int status)> exited = {});

}  // namespace tarvo
