#pragma once
// The databases a benchmark builds for itself, with the program's own table definitions.
#include <initializer_list>
#include <string>

#include "data/db/connection.h"

namespace tarvo::bench {

enum class DefaultRows { Without, Shipped };

// Drops and creates `name` with `tables` (and the program's own indexes), and selects it; with
// DefaultRows::Shipped each table also gets the rows a new company's table gets.
void createDatabase(db::Connection& connection, const std::string& name, std::initializer_list<const char*> tables,
                    DefaultRows rows = DefaultRows::Without);

}  // namespace tarvo::bench
