#pragma once
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvo::db {

// A failure of the server or of the data layer: carries the server's own text and the statement that failed.
// Its text, the one a message box shows, holds the statement cut to a readable length; a longer statement is
// written whole to the error log in the family folder, which the text names.
class DbError : public std::runtime_error {
public:
    DbError(std::string message, std::string statement = {}, unsigned code = 0)
        : std::runtime_error(describe(message, statement)),
          message_(std::move(message)), statement_(std::move(statement)), code_(code) {}

    const std::string& serverMessage() const { return message_; }
    const std::string& statement() const { return statement_; }
    unsigned code() const { return code_; }

private:
    static std::string describe(const std::string& message, const std::string& statement);

    std::string message_;
    std::string statement_;
    unsigned code_;
};

inline constexpr size_t kShownStatementLength = 300;

// A statement cut to a length a message can show, with "..." when it was longer.
std::string statementExcerpt(std::string_view statement, size_t maxCharacters = kShownStatementLength);
// The file in the family folder that keeps failed statements too long to show.
std::filesystem::path errorLogPath();

}  // namespace tarvo::db
