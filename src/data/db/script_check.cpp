#include "data/db/script_check.h"

#include <algorithm>
#include <cctype>

#include "data/db/error.h"

namespace tarvo::db {
namespace {

struct Token {
    enum class Kind { Word, Name, String, Number, Symbol, OpenQuote, End };
    Kind kind = Kind::End;
    std::string text;  // as written; a quoted name or text without its quotes
    std::string word;  // of a word, upper-cased

    bool is(std::string_view upperWord) const { return kind == Kind::Word && word == upperWord; }
    bool isSymbol(char symbol) const { return kind == Kind::Symbol && text[0] == symbol; }
};

bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The whole statement as tokens. The server runs the text of a "/*!NNNNN ... */" comment, so its markers
// are dropped and its text read as any other. A plain comment becomes a symbol no rule accepts; a quote
// left open, the end of a file that was cut.
std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (text.substr(i, 3) == "/*!" || text.substr(i, 4) == "/*M!") {
            i += text[i + 2] == '!' ? 3 : 4;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        } else if (text.substr(i, 2) == "*/") {
            i += 2;
        } else if (c == '\'' || c == '"' || c == '`') {
            std::string content;
            bool closed = false;
            for (++i; i < text.size(); ++i) {
                if (text[i] == '\\' && c != '`' && i + 1 < text.size()) {
                    content += text[i];
                    content += text[++i];
                } else if (text[i] == c) {
                    if (i + 1 < text.size() && text[i + 1] == c) {
                        content += text[++i];
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                } else {
                    content += text[i];
                }
            }
            if (!closed) {
                tokens.push_back({Token::Kind::OpenQuote, {}, {}});
                break;
            }
            tokens.push_back({c == '`' ? Token::Kind::Name : Token::Kind::String, std::move(content), {}});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            const size_t start = i;
            for (; i < text.size(); ++i) {
                const char d = text[i];
                const bool exponentSign = (d == '+' || d == '-') && (text[i - 1] == 'e' || text[i - 1] == 'E');
                if (!(isWordByte(d) || d == '.' || exponentSign)) break;
            }
            tokens.push_back({Token::Kind::Number, std::string(text.substr(start, i - start)), {}});
        } else if (isWordByte(c)) {
            const size_t start = i;
            while (i < text.size() && isWordByte(text[i])) ++i;
            const std::string_view word = text.substr(start, i - start);
            tokens.push_back({Token::Kind::Word, std::string(word), upper(word)});
        } else if (c == '/' && text.substr(i, 2) == "/*") {
            tokens.push_back({Token::Kind::Symbol, "\x01", {}});
            break;
        } else {
            tokens.push_back({Token::Kind::Symbol, std::string(1, c), {}});
            ++i;
        }
    }
    return tokens;
}

class Reader {
public:
    explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token& peek(size_t ahead = 0) const {
        static const Token end;
        return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : end;
    }
    const Token& take() {
        const Token& token = peek();
        if (pos_ < tokens_.size()) ++pos_;
        return token;
    }
    bool atEnd() const { return pos_ >= tokens_.size(); }
    size_t position() const { return pos_; }
    void seek(size_t position) { pos_ = position; }
    bool accept(std::string_view upperWord) {
        if (!peek().is(upperWord)) return false;
        ++pos_;
        return true;
    }
    bool acceptSymbol(char symbol) {
        if (!peek().isSymbol(symbol)) return false;
        ++pos_;
        return true;
    }
    // A plain or quoted table name; nothing when it is qualified by a database.
    std::optional<std::string> tableName() {
        const Token& name = peek();
        if (name.kind != Token::Kind::Word && name.kind != Token::Kind::Name) return std::nullopt;
        if (peek(1).isSymbol('.')) return std::nullopt;
        ++pos_;
        return name.text;
    }

private:
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

enum class Verdict { Neutral, Target, Foreign, Cut };

// Session settings a dump writer emits and restores; anything else (autocommit, GLOBAL, passwords) could
// outlive the load or reach beyond the table.
bool isDumpSetting(const std::string& name) {
    static constexpr std::string_view allowed[] = {
        "NAMES", "CHARACTER", "CHARACTER_SET_CLIENT", "CHARACTER_SET_RESULTS", "COLLATION_CONNECTION", "TIME_ZONE",
        "UNIQUE_CHECKS", "FOREIGN_KEY_CHECKS", "SQL_MODE", "SQL_NOTES", "NOTE_VERBOSITY", "SQL_QUOTE_SHOW_CREATE"};
    return std::find(std::begin(allowed), std::end(allowed), name) != std::end(allowed);
}

// "@name" or "@@[SESSION.|LOCAL.|GLOBAL.]name".
bool acceptVariable(Reader& reader) {
    if (!reader.acceptSymbol('@')) return false;
    if (reader.acceptSymbol('@') && (reader.accept("SESSION") || reader.accept("LOCAL") || reader.accept("GLOBAL")) &&
        !reader.acceptSymbol('.'))
        return false;
    const Token& name = reader.take();
    return name.kind == Token::Kind::Word || name.kind == Token::Kind::Name || name.kind == Token::Kind::String;
}

// A character set (or collation) in which every quote and backslash byte is one, as the check reads them.
bool keepsQuotes(const std::string& upperName) {
    return upperName.starts_with("UTF8") || upperName.starts_with("LATIN1") || upperName == "BINARY" ||
           upperName == "DEFAULT";
}

// The value of one setting. The check reads strings as the server does only while backslashes escape and
// quotes stay quotes, so neither may change: no SQL mode with NO_BACKSLASH_ESCAPES or ANSI quotes, no
// character set but UTF-8 and Latin-1. A user variable (no setting) only keeps a setting to put back.
bool acceptSettingValue(Reader& reader, const std::string& setting) {
    const size_t start = reader.position();
    if (acceptVariable(reader)) return true;
    reader.seek(start);
    if (setting.empty()) return false;
    if (setting == "CHARACTER" && !reader.accept("SET")) return false;
    const Token& value = reader.take();
    const std::string text = upper(value.text);
    if (setting == "SQL_MODE")
        return value.kind == Token::Kind::String && text.find("BACKSLASH") == std::string::npos &&
               text.find("ANSI") == std::string::npos;
    if (setting == "NAMES" || setting == "CHARACTER" || setting.starts_with("CHARACTER_SET") ||
        setting == "COLLATION_CONNECTION") {
        if (!keepsQuotes(text)) return false;
        return !reader.accept("COLLATE") || keepsQuotes(upper(reader.take().text));
    }
    return value.kind == Token::Kind::Word || value.kind == Token::Kind::Number || value.kind == Token::Kind::String;
}

// SET a=1, @b=@@c, ...: every assignment a dump's own setting, every value a constant or a variable.
Verdict verdictOfSet(Reader& reader) {
    do {
        std::string setting;
        const size_t start = reader.position();
        if (reader.acceptSymbol('@') && !reader.peek().isSymbol('@')) {
            reader.seek(start);
            if (!acceptVariable(reader)) return Verdict::Foreign;
        } else {
            reader.acceptSymbol('@');
            if (reader.accept("SESSION") || reader.accept("LOCAL")) reader.acceptSymbol('.');
            setting = reader.take().word;
            if (!isDumpSetting(setting)) return Verdict::Foreign;
        }
        const bool bare = setting == "NAMES" || setting == "CHARACTER";
        if (!bare && !reader.acceptSymbol('=') && !(reader.acceptSymbol(':') && reader.acceptSymbol('=')))
            return Verdict::Foreign;
        if (!acceptSettingValue(reader, setting)) return Verdict::Foreign;
    } while (reader.acceptSymbol(','));
    return reader.atEnd() ? Verdict::Neutral : Verdict::Foreign;
}

Verdict namedTable(Reader& reader, const std::string& table) {
    const std::optional<std::string> name = reader.tableName();
    if (!name || (!table.empty() && *name != table)) return Verdict::Foreign;
    return Verdict::Target;
}

// A value of a row: a number, a text (with its character set or as hex), NULL or a constant word.
bool acceptLiteral(Reader& reader) {
    reader.acceptSymbol('-') || reader.acceptSymbol('+');
    const Token& token = reader.peek();
    if (token.kind == Token::Kind::Number || token.kind == Token::Kind::String) {
        reader.take();
        return true;
    }
    if (token.kind != Token::Kind::Word) return false;
    const bool introducer = token.word[0] == '_' || token.is("X") || token.is("B") || token.is("N");
    if (introducer && reader.peek(1).kind == Token::Kind::String) {
        reader.take();
        reader.take();
        return true;
    }
    if (token.is("NULL") || token.is("TRUE") || token.is("FALSE") || token.is("DEFAULT")) {
        reader.take();
        return true;
    }
    return false;
}

Verdict verdictOfInsert(Reader& reader, const std::string& table) {
    for (const char* option : {"LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY", "IGNORE", "INTO"}) reader.accept(option);
    if (namedTable(reader, table) != Verdict::Target) return Verdict::Foreign;
    if (reader.acceptSymbol('(')) {
        do {
            if (!reader.tableName()) return Verdict::Foreign;
        } while (reader.acceptSymbol(','));
        if (!reader.acceptSymbol(')')) return Verdict::Foreign;
    }
    // Literal rows only: a function could read a file of the server, a SELECT other tables.
    if (!reader.accept("VALUES") && !reader.accept("VALUE")) return Verdict::Foreign;
    do {
        if (!reader.acceptSymbol('(')) return Verdict::Foreign;
        if (!reader.acceptSymbol(')')) {
            do {
                if (!acceptLiteral(reader)) return Verdict::Foreign;
            } while (reader.acceptSymbol(','));
            if (!reader.acceptSymbol(')')) return Verdict::Foreign;
        }
    } while (reader.acceptSymbol(','));
    return reader.atEnd() ? Verdict::Target : Verdict::Foreign;
}

// Words that may stand before "(" in a table definition: types, keys and the defaults a dump writes.
bool mayOpenParenthesis(const Token& token) {
    if (token.kind == Token::Kind::Name) return true;  // a key's name before its columns
    static constexpr std::string_view allowed[] = {
        "TINYINT", "SMALLINT", "MEDIUMINT", "INT", "INTEGER", "BIGINT", "DECIMAL", "DEC", "NUMERIC", "FIXED",
        "FLOAT", "DOUBLE", "REAL", "BIT", "CHAR", "VARCHAR", "BINARY", "VARBINARY", "TEXT", "BLOB", "ENUM", "SET",
        "DATETIME", "TIMESTAMP", "TIME", "YEAR", "KEY", "INDEX", "CURRENT_TIMESTAMP", "NOW", "CHECK", "JSON_VALID"};
    return token.kind == Token::Kind::Word &&
           std::find(std::begin(allowed), std::end(allowed), token.word) != std::end(allowed);
}

// The column and key list of a CREATE TABLE: no call but those of a definition, no name of another
// database, no copy of another table.
bool acceptDefinition(Reader& reader) {
    if (!reader.acceptSymbol('(')) return false;
    int depth = 1;
    const Token* previous = nullptr;
    while (depth > 0) {
        const Token& token = reader.take();
        if (token.kind == Token::Kind::End) return false;
        if (token.is("SELECT") || token.is("REFERENCES")) return false;
        if (token.isSymbol('(')) {
            if (!previous || !mayOpenParenthesis(*previous)) return false;
            ++depth;
        } else if (token.isSymbol(')')) {
            --depth;
        } else if (token.kind == Token::Kind::Symbol && !token.isSymbol(',') && !token.isSymbol('-') &&
                   !token.isSymbol('+')) {
            return false;  // a qualified name among them
        }
        previous = &token;
    }
    return true;
}

// ENGINE=InnoDB AUTO_INCREMENT=5 DEFAULT CHARSET=utf8mb3 ...: only options that keep the table an ordinary
// one of this server (no other engine, directory or connection).
bool acceptTableOptions(Reader& reader) {
    static constexpr std::string_view options[] = {
        "AUTO_INCREMENT", "CHARSET", "COLLATE", "COMMENT", "ROW_FORMAT", "PACK_KEYS", "CHECKSUM", "DELAY_KEY_WRITE",
        "AVG_ROW_LENGTH", "KEY_BLOCK_SIZE", "PAGE_CHECKSUM", "TRANSACTIONAL", "STATS_PERSISTENT",
        "STATS_AUTO_RECALC", "STATS_SAMPLE_PAGES", "MAX_ROWS", "MIN_ROWS"};
    static constexpr std::string_view engines[] = {"INNODB", "MYISAM", "ARIA", "MEMORY"};
    while (!reader.atEnd()) {
        reader.acceptSymbol(',');
        reader.accept("DEFAULT");
        const Token& name = reader.take();
        if (name.kind != Token::Kind::Word) return false;
        const bool engine = name.is("ENGINE");
        if (name.is("CHARACTER")) {
            if (!reader.accept("SET")) return false;
        } else if (!engine && std::find(std::begin(options), std::end(options), name.word) == std::end(options)) {
            return false;
        }
        reader.acceptSymbol('=');
        const Token& value = reader.take();
        if (engine) {
            if (value.kind != Token::Kind::Word ||
                std::find(std::begin(engines), std::end(engines), value.word) == std::end(engines))
                return false;
        } else if (value.kind != Token::Kind::Word && value.kind != Token::Kind::Number &&
                   value.kind != Token::Kind::String) {
            return false;
        }
    }
    return true;
}

Verdict verdictOf(std::vector<Token> tokens, const std::string& table) {
    if (!tokens.empty() && tokens.back().kind == Token::Kind::OpenQuote) return Verdict::Cut;
    Reader reader(std::move(tokens));
    const Token first = reader.take();
    if (first.is("SET")) return verdictOfSet(reader);
    if (first.is("UNLOCK")) return reader.accept("TABLES") && reader.atEnd() ? Verdict::Neutral : Verdict::Foreign;
    if (first.is("LOCK")) {
        if (!reader.accept("TABLES") || namedTable(reader, table) != Verdict::Target) return Verdict::Foreign;
        reader.accept("LOW_PRIORITY");
        if (!reader.accept("WRITE") && !reader.accept("READ")) return Verdict::Foreign;
        reader.accept("LOCAL");
        return reader.atEnd() ? Verdict::Target : Verdict::Foreign;
    }
    if (first.is("DROP")) {
        if (!reader.accept("TABLE")) return Verdict::Foreign;
        if (reader.accept("IF") && !reader.accept("EXISTS")) return Verdict::Foreign;
        return namedTable(reader, table) == Verdict::Target && reader.atEnd() ? Verdict::Target : Verdict::Foreign;
    }
    if (first.is("CREATE")) {
        if (!reader.accept("TABLE")) return Verdict::Foreign;
        if (reader.accept("IF") && !(reader.accept("NOT") && reader.accept("EXISTS"))) return Verdict::Foreign;
        // A definition of columns and table options; never a copy of another table (LIKE, SELECT).
        if (namedTable(reader, table) != Verdict::Target || !acceptDefinition(reader) || !acceptTableOptions(reader))
            return Verdict::Foreign;
        return Verdict::Target;
    }
    if (first.is("ALTER")) {
        // Only the key switches a dump wraps its inserts in.
        if (!reader.accept("TABLE") || namedTable(reader, table) != Verdict::Target) return Verdict::Foreign;
        if (!reader.accept("DISABLE") && !reader.accept("ENABLE")) return Verdict::Foreign;
        return reader.accept("KEYS") && reader.atEnd() ? Verdict::Target : Verdict::Foreign;
    }
    if (first.is("INSERT") || first.is("REPLACE")) return verdictOfInsert(reader, table);
    return Verdict::Foreign;
}

}  // namespace

DumpCheck DumpCheck::ofTable(std::string table) { return DumpCheck(std::move(table), {}); }

DumpCheck DumpCheck::ofDatabase(std::string database) { return DumpCheck({}, std::move(database)); }

std::optional<std::string> DumpCheck::refusal(std::string_view statement) {
    std::vector<Token> tokens = tokenize(statement);
    const bool setting = !tokens.empty() && tokens.front().is("SET");
    switch (verdictOf(std::move(tokens), table_)) {
        case Verdict::Foreign:
            return (table_.empty() ? "Fajl sadrži naredbu koja ne obnavlja samo tabele baze " + database_
                                   : "Fajl sadrži naredbu koja se ne odnosi samo na tabelu " + table_) +
                   ":\n" + statementExcerpt(statement, 120);
        case Verdict::Cut: return "Fajl nije potpun: završava naredbom\n" + statementExcerpt(statement, 120);
        case Verdict::Target: touchesTable_ = true; break;
        case Verdict::Neutral: break;
    }
    lastIsSetting_ = setting;
    last_ = statementExcerpt(statement, 120);
    return std::nullopt;
}

std::optional<std::string> DumpCheck::refusalAtEnd() const {
    if (!touchesTable_)
        return table_.empty() ? "Fajl ne sadrži nijednu tabelu baze " + database_ + "!"
                              : "Fajl ne sadrži podatke tabele " + table_ + "!";
    // A dump ends by putting back the session settings; a file that stops earlier was cut.
    if (!lastIsSetting_) return "Fajl nije potpun: završava naredbom\n" + last_;
    return std::nullopt;
}

std::optional<std::string> refusalForScript(const std::vector<std::string>& statements, DumpCheck check) {
    for (const std::string& statement : statements)
        if (auto refusal = check.refusal(statement)) return refusal;
    return check.refusalAtEnd();
}

}  // namespace tarvo::db
