#pragma once
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::db {

class Connection;

// Cuts an SQL script into statements: quotes and their escapes, "--", "#" and "/* */" comments (dropped),
// "/*! */" comments (kept: the server reads them), DELIMITER lines, CR LF line ends and a UTF-8 byte-order
// mark at the start. Text may arrive in chunks of any size, so that large files stream.
class ScriptSplitter {
public:
    using Sink = std::function<void(std::string statement)>;
    explicit ScriptSplitter(Sink sink) : sink_(std::move(sink)) {}
    void feed(std::string_view chunk);
    // Emits the text after the last delimiter, if any.
    void finish();
    // While the sink runs: the line (from 1) where the statement begins, and whether its delimiter was
    // there (false only for a last statement that the text ends in the middle of).
    size_t statementLine() const { return statementLine_; }
    bool statementTerminated() const { return terminated_; }

private:
    enum class State { Normal, Quote, LineComment, BlockComment };
    void process(bool final);
    size_t plainRun(size_t at, size_t limit) const;
    bool takeDelimiterLine(size_t& i, bool final);
    void emit(bool terminated);
    size_t lineAt(size_t position);

    Sink sink_;
    std::string delimiter_ = ";";
    std::string buffer_;   // text not examined yet (kept back for lookahead)
    std::string current_;  // the statement so far
    State state_ = State::Normal;
    char quote_ = 0;
    bool escaped_ = false;
    bool keepComment_ = false;
    bool lineStart_ = true;
    bool started_ = false;       // the byte-order mark has been looked for
    size_t line_ = 1;            // line of buffer_[counted_]
    size_t counted_ = 0;
    size_t statementLine_ = 1;
    bool terminated_ = true;
};

std::vector<std::string> splitScript(std::string_view script);
// Feeds the whole stream to the splitter and finishes it. Throws DbError when the stream cannot be read.
void feedScript(ScriptSplitter& splitter, std::istream& in);

struct ScriptError {
    std::string statement;
    std::string message;
};

enum class OnError { Stop, Continue };

// Runs every statement; with OnError::Stop the first failure throws DbError, otherwise failures are collected.
std::vector<ScriptError> runScript(Connection& connection, std::string_view script, OnError onError);
std::vector<ScriptError> runScript(Connection& connection, std::istream& in, OnError onError);

}  // namespace tarvo::db
