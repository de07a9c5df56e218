/*
 * Appends dated entries to a log file, each a "---- " line with the local time as day.month.year
 * hour:minute:second followed by the text. logEvent writes to tarvo_dnevnik.log in the folder
 * familyFolder returns.
 */
#include "util/event_log.h"

#include <fmt/chrono.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "util/paths.h"

namespace tarvo {

bool appendToLog(const std::filesystem::path& file, const std::string& text) {
    try {
        std::ofstream log(file, std::ios::binary | std::ios::app);
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        log << "---- " << fmt::format("{:%d.%m.%Y %H:%M:%S}", fmt::localtime(now)) << "\n" << text << "\n";
        // The stream's state after writing gives false when opening or writing failed; an
        // exception also gives false.
        return static_cast<bool>(log);
    } catch (const std::exception&) {
        return false;
    }
}

std::filesystem::path eventLogPath() { return familyFolder() / "tarvo_dnevnik.log"; }

bool logEvent(const std::string& text) { return appendToLog(eventLogPath(), text); }

}  // namespace tarvo
