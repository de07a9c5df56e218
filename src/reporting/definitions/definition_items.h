#pragma once

// The designer's actions on whole definitions and items of the pr database: copying one item into another
// report, taking over the items of another report, a new empty report, and a copy of a report under a new
// number. Items always get new ids from the database. Each action is one transaction.

#include <string>

namespace tarvo {
namespace db {
class Connection;
}

namespace reports {

// "kopiraj stavku": the item `itemId` copied into report `targetReport`; the new item's id.
long long kopirajStavku(db::Connection& connection, const std::string& database, long long itemId, int targetReport);
// "preuzmi stavke iz drugog izvještaja": every item of `fromReport` copied into `toReport`; the items copied.
unsigned long long preuzmiStavke(db::Connection& connection, const std::string& database, int fromReport, int toReport);
// "otvori novi izvještaj": a definition row with every column at its default; its number.
int otvoriNoviIzvjestaj(db::Connection& connection, const std::string& database);
// "kopiraj izvještaj u novi": the row and its items under a new number; that number.
int kopirajIzvjestajUNovi(db::Connection& connection, const std::string& database, int report);

}  // namespace reports
}  // namespace tarvo
