#include "data/db/error.h"

#include "util/utf8.h"

namespace tarvo::db {

std::string statementExcerpt(std::string_view statement, size_t maxCharacters) {
    const size_t cut = utf8Offset(statement, maxCharacters);
    if (cut >= statement.size()) return std::string(statement);
    return std::string(statement.substr(0, cut)) + "...";
}

}  // namespace tarvo::db
