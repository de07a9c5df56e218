#include "journal/tables/table_script_check.h"

#include <cctype>

#include "util/utf8.h"

namespace tarvo::tables {
namespace {

enum class Verdict { Neutral, Target, Foreign };

// Reads words and table names from the start of one statement.
class StatementReader {
public:
    explicit StatementReader(std::string_view text) : text_(unwrapVersionComment(text)) {}

    std::string word() {
        skipSpace();
        std::string out;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
        return out;
    }
    // Takes the word when it is next.
    bool accept(std::string_view expected) {
        const size_t saved = pos_;
        if (word() == expected) return true;
        pos_ = saved;
        return false;
    }
    // A plain or `quoted` name; nothing when the next token is no name or is qualified by a database.
    std::optional<std::string> tableName() {
        skipSpace();
        std::string name;
        if (pos_ < text_.size() && text_[pos_] == '`') {
            for (++pos_; pos_ < text_.size(); ++pos_) {
                if (text_[pos_] == '`') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '`') {
                        name += '`';
                        ++pos_;
                        continue;
                    }
                    break;
                }
                name += text_[pos_];
            }
            if (pos_ >= text_.size()) return std::nullopt;
            ++pos_;
        } else {
            while (pos_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '$'))
                name += text_[pos_++];
        }
        skipSpace();
        if (name.empty() || (pos_ < text_.size() && text_[pos_] == '.')) return std::nullopt;
        return name;
    }
    // The rest of the statement lists further tables.
    bool restHasComma() const { return text_.find(',', pos_) != std::string_view::npos; }
    std::string_view rest() const { return text_.substr(pos_); }
    bool atEnd() {
        skipSpace();
        return pos_ >= text_.size();
    }
    // Skips a parenthesised list (columns of an INSERT, the definition of a CREATE); false when none is next.
    bool skipParentheses() {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '(') return false;
        int depth = 0;
        char quote = 0;
        for (; pos_ < text_.size(); ++pos_) {
            const char c = text_[pos_];
            if (quote) {
                if (c == '\\' && quote != '`') ++pos_;
                else if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"' || c == '`') {
                quote = c;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++pos_;
                return true;
            }
        }
        return false;
    }

private:
    // "/*!40101 SET NAMES utf8 */" (and MariaDB's "/*M!100616 ...*/") is run by the server as "SET NAMES utf8".
    static std::string_view unwrapVersionComment(std::string_view text) {
        const size_t open = text.substr(0, 3) == "/*!" ? 3 : text.substr(0, 4) == "/*M!" ? 4 : 0;
        if (open == 0 || text.size() < open + 2 || text.substr(text.size() - 2) != "*/") return text;
        text = text.substr(open, text.size() - open - 2);
        while (!text.empty() && std::isdigit(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        return text;
    }
    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// True when `upperWord` occurs as a word outside quoted text and quoted names (a SELECT hidden in an INSERT).
bool hasWordOutsideQuotes(std::string_view text, std::string_view upperWord) {
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == '\\' && quote != '`') ++i;
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            continue;
        }
        if (i > 0 && (std::isalnum(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == '_')) continue;
        if (text.size() - i < upperWord.size()) return false;
        size_t k = 0;
        while (k < upperWord.size() && std::toupper(static_cast<unsigned char>(text[i + k])) == upperWord[k]) ++k;
        const size_t end = i + k;
        if (k == upperWord.size() &&
            (end == text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')))
            return true;
    }
    return false;
}

// Session settings a dump writer emits and restores; anything else (autocommit, GLOBAL, passwords) could
// outlive the load or reach beyond the table.
bool isDumpSetting(std::string_view assignment) {
    std::string name;
    size_t i = 0;
    while (i < assignment.size() && std::isspace(static_cast<unsigned char>(assignment[i]))) ++i;
    if (assignment.substr(i, 1) == "@" && assignment.substr(i, 2) != "@@") return true;  // a user variable
    for (; i < assignment.size() && assignment[i] != '=' && !std::isspace(static_cast<unsigned char>(assignment[i])); ++i)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(assignment[i])));
    for (std::string_view prefix : {"@@SESSION.", "@@LOCAL.", "@@"})
        if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
    if (name == "SESSION" || name == "LOCAL") return isDumpSetting(assignment.substr(i));
    static constexpr std::string_view allowed[] = {
        "NAMES", "CHARACTER", "CHARACTER_SET_CLIENT", "CHARACTER_SET_RESULTS", "COLLATION_CONNECTION", "TIME_ZONE",
        "UNIQUE_CHECKS", "FOREIGN_KEY_CHECKS", "SQL_MODE", "SQL_NOTES", "NOTE_VERBOSITY", "SQL_QUOTE_SHOW_CREATE"};
    for (std::string_view known : allowed)
        if (name == known) return true;
    return false;
}

// SET a=1, @b=@@c, ...: every assignment must be a dump's own setting.
Verdict verdictOfSet(std::string_view rest) {
    char quote = 0;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
        const char c = i < rest.size() ? rest[i] : ',';
        if (quote) {
            if (c == '\\' && quote != '`') ++i;
            else if (c == quote) quote = 0;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') quote = c;
        else if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 0) {
            if (!isDumpSetting(rest.substr(start, i - start))) return Verdict::Foreign;
            start = i + 1;
        }
    }
    return Verdict::Neutral;
}

Verdict namedTable(StatementReader& reader, std::string_view table, bool single) {
    const std::optional<std::string> name = reader.tableName();
    if (!name || *name != table || (single && reader.restHasComma())) return Verdict::Foreign;
    return Verdict::Target;
}

Verdict verdictOf(std::string_view statement, std::string_view table) {
    StatementReader reader(statement);
    const std::string first = reader.word();
    if (first == "SET") return verdictOfSet(reader.rest());
    if (first == "UNLOCK") return reader.accept("TABLES") ? Verdict::Neutral : Verdict::Foreign;
    if (first == "LOCK") return reader.accept("TABLES") ? namedTable(reader, table, true) : Verdict::Foreign;
    if (first == "DROP") {
        if (!reader.accept("TABLE")) return Verdict::Foreign;
        if (reader.accept("IF") && !reader.accept("EXISTS")) return Verdict::Foreign;
        return namedTable(reader, table, true);
    }
    if (first == "CREATE") {
        if (!reader.accept("TABLE")) return Verdict::Foreign;
        if (reader.accept("IF") && !(reader.accept("NOT") && reader.accept("EXISTS"))) return Verdict::Foreign;
        // A definition of columns and table options; never a copy of another table (LIKE, SELECT).
        if (namedTable(reader, table, false) != Verdict::Target || !reader.skipParentheses() ||
            hasWordOutsideQuotes(reader.rest(), "SELECT"))
            return Verdict::Foreign;
        return Verdict::Target;
    }
    if (first == "ALTER") {
        // Only the key switches a dump wraps its inserts in.
        if (!reader.accept("TABLE") || namedTable(reader, table, true) != Verdict::Target) return Verdict::Foreign;
        if (!reader.accept("DISABLE") && !reader.accept("ENABLE")) return Verdict::Foreign;
        return reader.accept("KEYS") && reader.atEnd() ? Verdict::Target : Verdict::Foreign;
    }
    if (first == "INSERT" || first == "REPLACE") {
        for (const char* option : {"LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY", "IGNORE", "INTO"}) reader.accept(option);
        if (namedTable(reader, table, false) != Verdict::Target) return Verdict::Foreign;
        reader.skipParentheses();
        // Literal rows only: a SELECT would copy data of other tables into this one.
        if (!(reader.accept("VALUES") || reader.accept("VALUE")) || hasWordOutsideQuotes(reader.rest(), "SELECT"))
            return Verdict::Foreign;
        return Verdict::Target;
    }
    return Verdict::Foreign;
}

std::string excerpt(std::string_view statement) {
    constexpr size_t kShown = 120;
    return utf8Length(statement) <= kShown ? std::string(statement) : utf8Substr(statement, 0, kShown) + "...";
}

}  // namespace

std::optional<std::string> refusalForTableScript(const std::vector<std::string>& statements, std::string_view table) {
    bool touchesTable = false;
    for (const std::string& statement : statements) {
        switch (verdictOf(statement, table)) {
            case Verdict::Foreign:
                return "Fajl sadrži naredbu koja se ne odnosi samo na tabelu " + std::string(table) + ":\n" +
                       excerpt(statement);
            case Verdict::Target: touchesTable = true; break;
            case Verdict::Neutral: break;
        }
    }
    if (!touchesTable) return "Fajl ne sadrži podatke tabele " + std::string(table) + "!";
    // A dump ends by putting back the session settings; a file that stops earlier was cut.
    StatementReader last(statements.back());
    if (last.word() != "SET")
        return "Fajl nije potpun: završava naredbom\n" + excerpt(statements.back());
    return std::nullopt;
}

}  // namespace tarvo::tables
