/*
 * Builds a benchmark database from scratch: drops any earlier one of that name, creates it in utf8
 * and selects it, then creates each listed table with the program's own definition and indexes,
 * optionally adding the rows a new company's table gets.
 */
#include "bench_databases.h"

#include "data/schema/default_rows.h"
#include "data/schema/own_indexes.h"
#include "data/schema/table_definitions.h"

namespace tarvo::bench {

void createDatabase(db::Connection& connection, const std::string& name, std::initializer_list<const char*> tables,
                    DefaultRows rows) {
    connection.execute("drop database if exists " + name);
    connection.execute("create database " + name + " character set=utf8");
    connection.selectDatabase(name);
    for (const char* table : tables) {
        connection.execute(tableDefinition(table));
        addOwnIndexes(connection, name, table);
        if (rows == DefaultRows::Shipped) akoTrebaDodajDefaultZapise(connection, table, "PRED");
    }
}

}  // namespace tarvo::bench
