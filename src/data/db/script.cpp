/*
 * Cuts SQL script text into statements as it arrives and hands each one to a sink, which either
 * collects it or runs it on a connection. feed appends each chunk to buffer_, and process walks it
 * with a four-state scanner (Normal, Quote, LineComment, BlockComment). Kept text is copied into
 * current_, and emit hands current_ on at each delimiter. The last few characters of the buffer
 * wait for the next chunk or for finish, so a comment opener or a delimiter split between chunks
 * is still seen whole. lineAt counts newlines lazily, so the sink can ask where its statement
 * began.
 */
#include "data/db/script.h"

#include <algorithm>
#include <cctype>

#include "data/db/connection.h"
#include "data/db/error.h"

namespace tarvo::db {
namespace {

bool isBlank(std::string_view text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

bool startsWithWord(std::string_view text, std::string_view word) {
    // The text must be longer than the word, so that the character after it can be checked for a
    // blank. The word must be given in lower case, since only the text is folded.
    if (text.size() <= word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return text[word.size()] == ' ' || text[word.size()] == '\t';
}

}  // namespace

void ScriptSplitter::feed(std::string_view chunk) {
    buffer_.append(chunk);
    if (!started_) {
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        // A buffer that is still a proper prefix of the byte-order mark returns unprocessed, so a
        // mark split across chunks is still found and removed.
        if (buffer_.size() < kByteOrderMark.size() && kByteOrderMark.substr(0, buffer_.size()) == buffer_) return;
        if (buffer_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) buffer_.erase(0, kByteOrderMark.size());
        started_ = true;
    }
    process(false);
}

void ScriptSplitter::finish() {
    started_ = true;
    process(true);
    // The text after the last delimiter is emitted with terminated false. Blank text emits
    // nothing.
    emit(false);
}

void ScriptSplitter::emit(bool terminated) {
    std::string statement = trimmed(current_);
    current_.clear();
    // terminated_ is set before the sink runs, so that statementTerminated reports on this
    // statement.
    terminated_ = terminated;
    if (!statement.empty()) sink_(std::move(statement));
}

// The count only moves forward. position must be at or past counted_, and process resets counted_
// to 0 after dropping text, carrying the count in line_.
size_t ScriptSplitter::lineAt(size_t position) {
    for (; counted_ < position; ++counted_)
        if (buffer_[counted_] == '\n') ++line_;
    return line_;
}

// Handles a DELIMITER line at the start of a statement. Returns false when the line is not complete yet.
bool ScriptSplitter::takeDelimiterLine(size_t& i, bool final) {
    size_t start = i;
    while (start < buffer_.size() && (buffer_[start] == ' ' || buffer_[start] == '\t')) ++start;
    size_t newline = buffer_.find('\n', start);
    if (newline == std::string::npos && !final) return false;
    std::string line = trimmed(std::string_view(buffer_).substr(start, newline == std::string::npos
                                                                            ? std::string::npos
                                                                            : newline - start));
    // Drops the nine letters of the word that startsWithWord matched, so "DELIMITER $$" gives
    // "$$". An empty remainder restores ";".
    std::string delimiter = trimmed(std::string_view(line).substr(9));
    delimiter_ = delimiter.empty() ? std::string(1, ';') : std::move(delimiter);
    // On the final pass, a DELIMITER line with no newline takes the rest of the buffer.
    i = newline == std::string::npos ? buffer_.size() : newline + 1;
    return true;
}

// Characters from `at` that need no look at their own: inside quotes anything but the quote and the
// backslash; in the middle of a statement's line anything that cannot start a quote, a comment, a line
// or the delimiter. Such runs make up most of a dump's rows.
size_t ScriptSplitter::plainRun(size_t at, size_t limit) const {
    size_t end = at;
    if (state_ == State::Quote && !escaped_) {
        while (end < limit && buffer_[end] != quote_ && buffer_[end] != '\\') ++end;
    } else if (state_ == State::Normal && !lineStart_ && !isBlank(current_)) {
        const char delimiter = delimiter_.front();
        for (; end < limit; ++end) {
            const char c = buffer_[end];
            if (c == '\'' || c == '"' || c == '`' || c == '#' || c == '-' || c == '/' || c == '\n' || c == '\r' ||
                c == delimiter)
                break;
        }
    }
    return end - at;
}

void ScriptSplitter::process(bool final) {
    const size_t lookahead = std::max<size_t>(3, delimiter_.size());
    // Plain text is taken in runs up to here; what follows waits for more text.
    const size_t runLimit = final ? buffer_.size() : buffer_.size() - std::min(buffer_.size(), lookahead);
    size_t i = 0;
    while (i < buffer_.size()) {
        // What is left stays in buffer_ for the next feed.
        if (!final && buffer_.size() - i < lookahead) break;
        if (size_t run = plainRun(i, runLimit)) {
            current_.append(buffer_, i, run);
            i += run;
            continue;
        }
        const char c = buffer_[i];
        const char next = i + 1 < buffer_.size() ? buffer_[i + 1] : '\0';
        switch (state_) {
            case State::Normal:
                // A DELIMITER line can only be recognised once its first word is complete.
                if (!final && lineStart_ && buffer_.size() - i < 10 && isBlank(current_)) goto done;
                if (lineStart_ && isBlank(current_) && c != '\n' &&
                    startsWithWord(std::string_view(buffer_).substr(i, 10), "delimiter")) {
                    if (!takeDelimiterLine(i, final)) goto done;
                    continue;
                }
                // Records the line of the statement's first visible character. Comments leave
                // current_ blank, so the next real character records it again.
                if (!std::isspace(static_cast<unsigned char>(c)) && isBlank(current_)) statementLine_ = lineAt(i);
                if (c == '\'' || c == '"' || c == '`') {
                    state_ = State::Quote;
                    quote_ = c;
                    current_ += c;
                    lineStart_ = false;
                    ++i;
                } else if (c == '#') {
                    state_ = State::LineComment;
                    ++i;
                } else if (c == '-' && next == '-' &&
                           (i + 2 >= buffer_.size() || std::isspace(static_cast<unsigned char>(buffer_[i + 2])))) {
                    state_ = State::LineComment;
                    i += 2;
                } else if (c == '/' && next == '*') {
                    state_ = State::BlockComment;
                    keepComment_ = i + 2 < buffer_.size() && buffer_[i + 2] == '!';
                    if (keepComment_) current_ += "/*";
                    i += 2;
                } else if (buffer_.compare(i, delimiter_.size(), delimiter_) == 0) {
                    emit(true);
                    i += delimiter_.size();
                } else {
                    if (c == '\n') lineStart_ = true;
                    else if (!std::isspace(static_cast<unsigned char>(c))) lineStart_ = false;
                    // Dropping CR turns CR LF line ends into LF.
                    if (c != '\r') current_ += c;
                    ++i;
                }
                break;
            case State::Quote:
                current_ += c;
                ++i;
                if (escaped_) {
                    escaped_ = false;
                } else if (c == '\\' && quote_ != '`') {
                    escaped_ = true;
                } else if (c == quote_) {
                    // A doubled quote stays inside the string, so 'it''s' is one string.
                    if (next == quote_) {
                        current_ += next;
                        ++i;
                    } else {
                        state_ = State::Normal;
                    }
                }
                break;
            case State::LineComment:
                if (c == '\n') {
                    state_ = State::Normal;
                    lineStart_ = true;
                    // The comment is replaced by its newline, which keeps line starts for
                    // DELIMITER detection.
                    current_ += '\n';
                }
                ++i;
                break;
            case State::BlockComment:
                if (c == '*' && next == '/') {
                    if (keepComment_) current_ += "*/";
                    state_ = State::Normal;
                    i += 2;
                } else {
                    if (keepComment_) current_ += c;
                    ++i;
                }
                break;
        }
    }
done:
    // Counts lines up to i before erasing, so line_ stays the line of the new buffer_[0].
    lineAt(i);
    buffer_.erase(0, i);
    counted_ = 0;
}

std::vector<std::string> splitScript(std::string_view script) {
    std::vector<std::string> statements;
    ScriptSplitter splitter([&](std::string statement) { statements.push_back(std::move(statement)); });
    splitter.feed(script);
    splitter.finish();
    return statements;
}

void feedScript(ScriptSplitter& splitter, std::istream& in) {
    // One 64 KiB buffer is reused for every read.
    std::string chunk(1 << 16, '\0');
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read fails on end of file but gcount still gives the bytes it got, so they are
        // fed before the loop ends.
        splitter.feed(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
    }
    // Only a read error throws. Reaching end of file is the normal way out.
    if (in.bad()) throw DbError("Greška pri čitanju fajla");
    splitter.finish();
}

namespace {

ScriptSplitter::Sink runner(Connection& connection, OnError onError, std::vector<ScriptError>& errors) {
    // The connection and errors are captured by reference, so both must outlive the splitter, as
    // the locals of runScript do.
    return [&connection, onError, &errors](std::string statement) {
        try {
            connection.execute(statement);
        } catch (const DbError& error) {
            // The rethrow passes out of feed or finish, and the statements after the failing one
            // are not run.
            if (onError == OnError::Stop) throw;
            errors.push_back({std::move(statement), error.serverMessage()});
        }
    };
}

}  // namespace

std::vector<ScriptError> runScript(Connection& connection, std::string_view script, OnError onError) {
    std::vector<ScriptError> errors;
    ScriptSplitter splitter(runner(connection, onError, errors));
    splitter.feed(script);
    splitter.finish();
    return errors;
}

std::vector<ScriptError> runScript(Connection& connection, std::istream& in, OnError onError) {
    std::vector<ScriptError> errors;
    ScriptSplitter splitter(runner(connection, onError, errors));
    feedScript(splitter, in);
    return errors;
}

}  // namespace tarvo::db
