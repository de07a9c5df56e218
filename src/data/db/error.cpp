/*
 * Builds the text shown for a failed statement: the message, an excerpt of the statement, and,
 * when the excerpt is shortened, a note pointing to the log that received the whole statement.
 */
#include "data/db/error.h"

#include "util/event_log.h"
#include "util/paths.h"
#include "util/utf8.h"

namespace tarvo::db {
namespace {

// Appends the failure with its whole statement; false when the log cannot be written.
bool logStatement(const std::string& message, const std::string& statement) {
    return appendToLog(errorLogPath(), message + "\n" + statement);
}

}  // namespace

std::string statementExcerpt(std::string_view statement, size_t maxCharacters) {
    const size_t cut = utf8Offset(statement, maxCharacters);
    // The statement is returned whole when it fits; otherwise it is cut at the byte offset
    // utf8Offset gives and marked with "...".
    if (cut >= statement.size()) return std::string(statement);
    return std::string(statement.substr(0, cut)) + "...";
}

std::filesystem::path errorLogPath() { return familyFolder() / "tarvo_greske.log"; }

std::string DbError::describe(const std::string& message, const std::string& statement) {
    if (statement.empty()) return message;
    const std::string shown = statementExcerpt(statement);
    std::string text = message + "\nKOMANDA: " + shown;
    // The log note is added only when the statement was shortened and appending to the log
    // succeeded.
    if (shown.size() != statement.size() && logStatement(message, statement))
        text += "\nCijela komanda je zapisana u " + errorLogPath().string();
    return text;
}

}  // namespace tarvo::db
