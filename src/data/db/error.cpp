#include "data/db/error.h"

#include <fmt/chrono.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "util/paths.h"
#include "util/utf8.h"

namespace tarvo::db {
namespace {

// Appends the failure with its whole statement; false when the log cannot be written.
bool logStatement(const std::string& message, const std::string& statement) {
    try {
        std::ofstream log(errorLogPath(), std::ios::binary | std::ios::app);
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        log << "---- " << fmt::format("{:%d.%m.%Y %H:%M:%S}", fmt::localtime(now)) << "\n"
            << message << "\n" << statement << "\n";
        return static_cast<bool>(log);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string statementExcerpt(std::string_view statement, size_t maxCharacters) {
    const size_t cut = utf8Offset(statement, maxCharacters);
    if (cut >= statement.size()) return std::string(statement);
    return std::string(statement.substr(0, cut)) + "...";
}

std::filesystem::path errorLogPath() { return familyFolder() / "tarvo_greske.log"; }

std::string DbError::describe(const std::string& message, const std::string& statement) {
    if (statement.empty()) return message;
    const std::string shown = statementExcerpt(statement);
    std::string text = message + "\nKOMANDA: " + shown;
    if (shown.size() != statement.size() && logStatement(message, statement))
        text += "\nCijela komanda je zapisana u " + errorLogPath().string();
    return text;
}

}  // namespace tarvo::db
